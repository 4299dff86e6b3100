#pragma once
// The framing of the template database block file: the file opens with an
// int32 block count; each block is an 8-byte header {int32 id, int32 size of the
// data behind it} followed by its data. A lone int32 of the file (the count, the
// link of a chained record, the version of block 26) is a FileWord.
#include <cstddef>
#include <cstdint>
#include <span>

// In-memory block header, in file order.
struct sBlockHeader {
    static constexpr std::size_t kSize = 8;

    std::int32_t id = 0;
    std::int32_t size = 0;
    // The size as the unsigned distance to the next block.
    std::uint32_t DataSize() const { return static_cast<std::uint32_t>(size); }

    static sBlockHeader Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

namespace Zel::BlockFile {

struct FileWord {
    static constexpr std::size_t kSize = 4;

    std::int32_t value = 0;

    static FileWord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::BlockFile
