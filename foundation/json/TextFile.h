#pragma once
// Reading whole text files and streams as UTF-8. A byte-order mark, when
// present, is removed; UTF-16 (either byte order) is converted to UTF-8;
// UTF-32 is refused. Text without a mark is returned byte for byte.
#include <cstdint>
#include <istream>
#include <string>

namespace Zel {

enum class TextEncoding : int32_t {
    None = 0,
    Utf8 = 1,
    Utf16LE = 2,
    Utf16BE = 3,
    Utf32LE = 4,
    Utf32BE = 5,
};

// The most a text file read whole may hold.
inline constexpr std::uintmax_t kTextFileLimit = 256u << 20;
// Throws Zel::file_open_error when the file cannot be opened or is no regular file,
// Zel::whole_file_error when it holds more than kTextFileLimit, otherwise as ReadTextStream.
std::string ReadTextFile(const std::string& path);
// The rest of the stream. Throws std::runtime_error for a stream in a failed
// state or UTF-32 text, Zel::utf_encoding_error for malformed UTF-16.
std::string ReadTextStream(std::istream& input);

}  // namespace Zel
