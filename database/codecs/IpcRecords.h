#pragma once
// Codecs of the records the lists exchange through the IPC buffers: the image of
// a header entry in front of its data (the data pointer at 0 is never shared and
// stays 0), and an output definition of four int32 values. Read takes the named
// fields; WriteTo writes them into an existing record and leaves every other byte
// as it is (FieldTable.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

struct IpcHeaderEntry {
    static constexpr std::size_t kSize = 28;

    std::int32_t recordId = 0;
    std::int32_t size = 0;  // of the data behind the image
    std::int32_t link = 0, secondLink = 0;
    std::int32_t filePosition = 0;
    std::uint8_t flag = 0;

    static IpcHeaderEntry Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

struct IpcOutputDefinition {
    static constexpr std::size_t kSize = 16;

    std::array<std::int32_t, 4> values{};

    static IpcOutputDefinition Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
