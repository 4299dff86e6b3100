#pragma once
// Codecs of the history slots of a template (block 35, 564 bytes a slot) and of
// the older history records (block 8, 104 bytes), with the 16-byte system time
// both hold. Texts are the legacy code page's bytes; Read takes the named fields,
// WriteTo writes them into an existing record and leaves every other byte as it
// is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/ZelTime.h"

namespace Zel::Codecs {

// Year, month, day of week, day, hour, minute, second and milliseconds, each uint16.
struct SystemTimeRecord {
    static constexpr std::size_t kSize = 16;
    SYSTEMTIME time{};
    static SystemTimeRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

struct HistorySlotRecord {
    static constexpr std::int32_t kId = 35;
    static constexpr std::size_t kSize = 564;
    static constexpr std::size_t kTextCapacity = 260;  // 259 bytes and the terminator

    std::int32_t version = 0;      // 1 once used
    std::int32_t action = 0;       // the slot's action; slot 0: the header
    std::int32_t key = 0;          // slot 0: the number of used slots
    SystemTimeRecord first, last;  // UTC
    std::string user, comment;

    static HistorySlotRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

struct OldHistoryRecord {
    static constexpr std::int32_t kId = 8;
    static constexpr std::size_t kSize = 104;
    static constexpr std::size_t kCommentCapacity = 76;

    std::int32_t action = 0;
    SystemTimeRecord time;
    std::int32_t key = 0;
    std::string comment;

    static OldHistoryRecord Read(std::span<const std::uint8_t> b);
};

}  // namespace Zel::Codecs
