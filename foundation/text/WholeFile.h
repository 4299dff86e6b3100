#pragma once
// Reading a whole file into memory.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Zel {

// Reads the file into `bytes` and returns its length. Throws file_open_error
// when the file cannot be opened or is no regular file (then `bytes` is
// untouched). A short read leaves the rest zero-filled.
std::uint32_t ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Why ReadLimitedFile gave up; the message names the file and the cause.
class whole_file_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a file of at most `limit` bytes. The size is checked first and the file is
// read in pieces, so one that grows stops at the limit; a pipe or device is refused before
// it is read. Throws whole_file_error for a folder ("<file> is a folder"), a file that cannot
// be opened or read and one that is no regular file ("<file> cannot be read: <cause>") and one past the limit ("<file> holds <n> bytes, more
// than the 4 MiB of <kind>", kind e.g. "a layout file"; "<file> is larger than ..." when it
// grew while read).
std::string ReadLimitedFile(const std::string& path, std::uintmax_t limit, std::string_view kind);

}  // namespace Zel
