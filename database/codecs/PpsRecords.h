#pragma once
// Codecs of a PPS pulse system's sub-blocks and its recorded event (242): the PPS adapter (251), time
// synchronisation (241) and PPS options (249). Read takes the named fields;
// WriteTo writes them into an existing record and leaves every other byte as
// it is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

// Block 251, present when an adapter is used: it links the adapter's system record.
struct PpsAdapterLinkRecord {
    static constexpr std::int32_t kId = 251;
    static constexpr std::size_t kSize = 80;

    std::int32_t word0 = 0;      // 0
    std::int32_t adapterId = 0;  // system identifier of the adapter's system record
    std::int32_t systemId = 0;

    static PpsAdapterLinkRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // The adapter identifier alone, from at least 8 bytes.
    static std::int32_t ReadAdapterId(std::span<const std::uint8_t> b);
};

// Block 241.
struct TimeSyncRecord {
    static constexpr std::int32_t kId = 241;
    static constexpr std::size_t kSize = 72;

    std::int32_t word0 = 0;  // 0
    std::int32_t systemId = 0;
    std::int32_t adapterId = 0;  // 0 without adapter

    static TimeSyncRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 242, a recorded PPS event, as far as these fields go.
struct PpsEventRecord {
    static constexpr std::int32_t kId = 242;
    static constexpr std::size_t kSize = 8;

    std::int32_t word0 = 0;
    std::int32_t timeKind = 0;  // 0: the time stamp is a calendar record

    static PpsEventRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 249.
struct PpsOptionsRecord {
    static constexpr std::int32_t kId = 249;
    static constexpr std::size_t kSize = 80;

    std::int32_t word0 = 0;  // 0
    std::int32_t systemId = 0;
    std::int32_t adapterId = 0;  // 0 without adapter
    std::int32_t method = 0;     // time tag matching (1 to 3); 0 without adapter
    std::int32_t clockSyncDisabled = 0;

    static PpsOptionsRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // The system identifier alone, from at least 8 bytes.
    static std::int32_t ReadSystemId(std::span<const std::uint8_t> b);
};

}  // namespace Zel::Codecs
