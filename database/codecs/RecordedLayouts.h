#pragma once
// The layouts of the recorded data records as far as the database reads them:
// each record's fixed size, how a variable record gives its length, and where
// its time stamps stand; and the text each header record is shown by.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Zel::Codecs {

struct RecordedLayout {
    // A count of the record's variable part: `width` bytes (2 or 4) at `at`,
    // each counted item `unit` bytes.
    struct Count {
        std::size_t at = 0, width = 0;
        std::int64_t unit = 0;
    };

    std::int32_t id = 0;
    std::int32_t size = 0;                   // the fixed part
    std::size_t timeAt = 0;                  // the day-and-seconds stamp (the calendar form for some records 242)
    std::optional<std::size_t> calendarAt;   // a calendar copy of the stamp
    std::optional<std::size_t> secondaryAt;  // a second stamp
    // A variable record: base + the counts times their units.
    bool variable = false;
    std::int64_t base = 0;
    Count counts[2]{};

    // The length the record gives itself; its fixed size for a fixed record or
    // a record shorter than its fixed part.
    std::int64_t LengthOf(std::span<const std::uint8_t> record) const;
};

// The layout of recorded record `id`; null for a record the database does not read.
const RecordedLayout* RecordedLayoutOf(std::int32_t id);

// Where the text a header record is shown by starts; none for records shown by name.
std::optional<std::size_t> HeaderRecordTextAt(std::int32_t id);
// The zero-terminated text from `at` to the end of the record at most; empty
// when the record is shorter.
std::string RecordTextFrom(std::span<const std::uint8_t> record, std::size_t at);

}  // namespace Zel::Codecs
