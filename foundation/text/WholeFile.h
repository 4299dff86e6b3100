#pragma once
// Reading a whole file into memory.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Zel {

// Reads the file into `bytes` and returns its length. Throws file_open_error
// when the file cannot be opened (then `bytes` is untouched). A short read
// leaves the rest zero-filled.
std::uint32_t ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

} // namespace Zel
