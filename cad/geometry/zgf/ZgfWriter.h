#pragma once
// The zgf writer: a CAD tree as a zgf file, stream or byte string. Write a group as the root:
// readers keep only top-level groups.
#include "cad/geometry/model/Primitives.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace Zel::zgf {

// Writes to a temporary file beside `path` and renames it over `path`, so a failed write
// leaves an existing file as it was. Throws file_open_error when the temporary file cannot be
// created, std::ios_base::failure on a write error.
void write_file(const std::filesystem::path& path, const cad::primitive& root);
// Throws std::runtime_error "cannot open stream for writing" when the stream is not good.
void write_to_stream(std::ostream& out, const cad::primitive& root);
std::string write_to_string(const cad::primitive& root);

}  // namespace Zel::zgf
