#include "foundation/text/CompactEncoding.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Zel {

void WriteArchiveString(IArchive& archive, const std::string& value)
{
    const std::size_t length = value.size();
    if (length > std::numeric_limits<uint32_t>::max())
        archive.raise_error(kArchiveErrorRead, "String too long to serialize");
    if (length < 255) {
        archive.write_uint8(static_cast<uint8_t>(length));
    } else {
        archive.write_uint8(255);
        if (length < 65534) {
            archive.write_uint16(static_cast<uint16_t>(length));
        } else {
            archive.write_uint16(65535);
            archive.write_uint32(static_cast<uint32_t>(length));
        }
    }
    archive.write_bytes(value.data(), length);
}

void ReadArchiveString(IArchive& archive, std::string& value)
{
    value.clear();
    uint8_t shortLength = 0;
    archive.read_uint8(shortLength);
    uint32_t length = shortLength;
    if (shortLength == 255) {
        uint16_t mediumLength = 0;
        archive.read_uint16(mediumLength);
        length = mediumLength;
        if (mediumLength == 65535)
            archive.read_uint32(length);
    }
    // Read in pieces, so that a damaged length cannot make us allocate more
    // than the archive actually holds.
    std::string text;
    std::array<char, 4096> chunk{};
    bool ended = false;
    while (length > 0) {
        const std::size_t piece = std::min<std::size_t>(length, chunk.size());
        archive.read_bytes(chunk.data(), piece);
        length -= static_cast<uint32_t>(piece);
        if (!ended) {
            const char* end = std::find(chunk.data(), chunk.data() + piece, '\0');
            text.append(chunk.data(), static_cast<std::size_t>(end - chunk.data()));
            ended = end != chunk.data() + piece;
        }
    }
    value = std::move(text);
}

void WriteArchiveCount(IArchive& archive, uint32_t count)
{
    if (count < 65535) {
        archive.write_uint16(static_cast<uint16_t>(count));
    } else {
        archive.write_uint16(65535);
        archive.write_uint32(count);
    }
}

uint32_t ReadArchiveCount(IArchive& archive)
{
    uint16_t shortCount = 0;
    archive.read_uint16(shortCount);
    if (shortCount != 65535)
        return shortCount;
    uint32_t count = 0;
    archive.read_uint32(count);
    return count;
}

}  // namespace Zel
