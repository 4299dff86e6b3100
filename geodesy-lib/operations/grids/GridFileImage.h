#pragma once

// Grid file bytes read once and shared between the loaders of the same unchanged file.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Zel::geo2 {

// The bytes of a file, shared between every reader of the same unchanged file while one holds
// them. Null when the file cannot be read.
std::shared_ptr<const std::vector<unsigned char>> shared_file_image(const std::string& path);
// Number of times a file was read from disk by shared_file_image (tests).
std::size_t file_image_reads();

}  // namespace Zel::geo2
