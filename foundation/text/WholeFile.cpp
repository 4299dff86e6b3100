/*
 * Reads regular files into memory in two ways. ReadWholeFile sizes its buffer from the file's
 * length and tolerates a short read, while ReadLimitedFile enforces a byte limit and reports
 * failures as whole_file_error with a readable message. Both open through
 * OpenRegularFileForReading and retry reads that a signal interrupted.
 */
#include "foundation/text/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "foundation/text/FileOpenError.h"
#include "platform/PathStatus.h"

namespace Zel {

std::uint32_t ReadWholeFile(const std::string& name, std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path path(name);
    std::string problem;
    const int fd = OpenRegularFileForReading(path.string(), problem);
    if (fd < 0)
        throw file_open_error(path);
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0;
    // The length is a 32-bit value: a larger file is read up to that.
    const std::uint64_t size = sized ? static_cast<std::uint64_t>(st.st_size) : 0;
    const std::uint32_t length = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
    // Assigned only after the open succeeded, and zeroed so that bytes a short read does not reach
    // are defined.
    bytes.assign(length, 0);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::read(fd, bytes.data() + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        // An error or an early end stops the loop, yet the length returned is still the one
        // measured before reading.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return length;
}

namespace {

// "12 MiB", "800 KiB" or "100 bytes".
std::string SizeText(std::uintmax_t bytes)
{
    // Only exact multiples get a larger unit, so no limit is rounded: 2048 gives "2 KiB", 1572864
    // gives "1536 KiB" and 1536 stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

[[noreturn]] void TooLarge(const std::filesystem::path& path, const std::string& what, std::uintmax_t limit,
                           std::string_view kind)
{
    throw whole_file_error(path.string() + what + " the " + SizeText(limit) + " of " + std::string(kind));
}

}  // namespace

std::string ReadLimitedFile(const std::string& name, std::uintmax_t limit, std::string_view kind)
{
    const std::filesystem::path path(name);
    std::string problem;
    const int fd = OpenRegularFileForReading(path.string(), problem);
    if (fd < 0) {
        // Compares the exact wording that OpenRegularFileForReading reports, so the two texts must
        // change together.
        if (problem == "it is a folder")
            throw whole_file_error(path.string() + " is a folder");
        throw whole_file_error(path.string() + " cannot be read: " + problem);
    }
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > limit)
        TooLarge(path, " holds " + std::to_string(st.st_size) + " bytes, more than", limit, kind);
    // In pieces, so that a file that grows while read stops at the limit.
    std::string content;
    std::vector<char> piece(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw whole_file_error(path.string() + " cannot be read: " + std::strerror(errno));
        if (n == 0)
            break;
        content.append(piece.data(), static_cast<std::size_t>(n));
        // Tested after appending, so the content can pass the limit by at most one 64 KiB piece
        // before the throw. A file of exactly the limit is accepted.
        if (content.size() > limit)
            TooLarge(path, " is larger than", limit, kind);
    }
    return content;
}

}  // namespace Zel
