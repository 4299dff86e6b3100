/*
 * Holds what is known about the shape of stored records by their id: where the time stamps of
 * recorded data lie, how long a record is, and where the text of a header record starts. A caller
 * looks up a layout with RecordedLayoutOf and then asks it for the length of a concrete record,
 * which for variable records is computed from counts stored in the record itself. The text
 * functions work apart from that table: HeaderRecordTextAt gives the offset that RecordTextFrom
 * then takes.
 */
#include "database/codecs/RecordedLayouts.h"

#include <algorithm>
#include <iterator>

#include "foundation/bytes/LittleEndian.h"

namespace Zel::Codecs {

namespace {

using RecordedCount = RecordedLayout::Count;
constexpr std::nullopt_t kNoStamp = std::nullopt;

// Fixed records: id, size, stamp, calendar copy, second stamp.
RecordedLayout FixedLayout(std::int32_t id, std::int32_t size, std::size_t timeAt,
                           std::optional<std::size_t> calendarAt = kNoStamp,
                           std::optional<std::size_t> secondaryAt = kNoStamp)
{
    // With the variable flag false, LengthOf returns size and never looks at the base or the
    // counts.
    return {id, size, timeAt, calendarAt, secondaryAt, false, 0, {}};
}

// Variable records: as above, then the base length and the counts.
RecordedLayout VariableLayout(std::int32_t id, std::int32_t size, std::size_t timeAt,
                              std::optional<std::size_t> calendarAt, std::optional<std::size_t> secondaryAt,
                              std::int64_t base, RecordedCount count, RecordedCount second = {})
{
    // Most variable records have one count; the second is then left at its default, and LengthOf
    // skips a count whose width is 0.
    return {id, size, timeAt, calendarAt, secondaryAt, true, base, {count, second}};
}

// A count is its offset, its width in bytes and the bytes each unit adds. Record 148 with 2 at
// offset 80 and 3 at offset 76 is 136 + 2 * 36 + 3 * 4 = 220 bytes long. Size and base may differ:
// record 223 needs 112 bytes to be measured but counts from byte 32, so a count of 80 gives 112.
const RecordedLayout kRecordedLayouts[] = {
    FixedLayout(83, 64, 8),
    FixedLayout(85, 24, 8),
    FixedLayout(86, 64, 48),
    FixedLayout(87, 64, 48),
    FixedLayout(94, 40, 24),
    FixedLayout(96, 64, 48),
    FixedLayout(98, 104, 72, kNoStamp, 88),
    FixedLayout(102, 72, 56),
    FixedLayout(104, 24, 8),
    FixedLayout(115, 256, 240),
    FixedLayout(116, 120, 104),
    FixedLayout(117, 40, 24),
    VariableLayout(145, 40, 24, kNoStamp, kNoStamp, 40, {20, 2, 32}),
    FixedLayout(146, 216, 200),
    VariableLayout(148, 136, 8, 24, 120, 136, {80, 4, 36}, {76, 4, 4}),
    FixedLayout(150, 24, 8),
    FixedLayout(152, 48, 32),
    FixedLayout(156, 24, 8),
    VariableLayout(158, 32, 8, kNoStamp, kNoStamp, 32, {24, 4, 1}),
    FixedLayout(165, 160, 128, kNoStamp, 144),
    VariableLayout(172, 40, 24, kNoStamp, kNoStamp, 40, {18, 2, 24}),
    VariableLayout(175, 32, 8, kNoStamp, kNoStamp, 32, {28, 4, 1}),
    FixedLayout(178, 312, 296),
    VariableLayout(186, 32, 8, kNoStamp, kNoStamp, 32, {28, 4, 1}),
    FixedLayout(211, 152, 8, 34),
    FixedLayout(216, 56, 32),
    FixedLayout(222, 112, 8, 34),
    VariableLayout(223, 112, 8, 34, kNoStamp, 32, {28, 4, 1}),
    VariableLayout(224, 112, 8, 34, kNoStamp, 32, {28, 4, 1}),
    FixedLayout(227, 152, 8, 32, 136),
    FixedLayout(232, 112, 8),
    VariableLayout(235, 320, 8, 42, kNoStamp, 40, {32, 4, 1}),
    VariableLayout(239, 88, 8, kNoStamp, kNoStamp, 88, {80, 4, 1}),
    FixedLayout(242, 152, 48),
    FixedLayout(250, 216, 40),
    FixedLayout(252, 96, 24),
    VariableLayout(255, 40, 8, kNoStamp, kNoStamp, 40, {32, 4, 1}),
    FixedLayout(259, 288, 8, 32, 48),
    FixedLayout(261, 128, 8, 32, 112),
    VariableLayout(263, 92, 8, 34, kNoStamp, 32, {28, 4, 1}),
};

std::int64_t RecordedCountAt(std::span<const std::uint8_t> record, const RecordedCount& c)
{
    // Two-byte counts are unsigned and reach 65535; any other width is read as a signed four-byte
    // number. The 64-bit result keeps the later product with the unit from overflowing: 100000000
    // units of 36 bytes already exceed 32 bits.
    if (c.width == 2)
        return le::Get<std::uint16_t>(record, c.at);
    return le::Get<std::int32_t>(record, c.at);
}

}  // namespace

std::int64_t RecordedLayout::LengthOf(std::span<const std::uint8_t> record) const
{
    // The counts lie inside the fixed part; a record shorter than that cannot be measured.
    if (!variable || record.size() < static_cast<std::size_t>(size))
        return size;
    // Starts from base, not size, because the counted part can begin inside the fixed part.
    std::int64_t length = base;
    for (const RecordedCount& c : counts)
        if (c.width != 0)
            length += RecordedCountAt(record, c) * c.unit;
    return length;
}

const RecordedLayout* RecordedLayoutOf(std::int32_t id)
{
    const auto* found = std::find_if(std::begin(kRecordedLayouts), std::end(kRecordedLayouts),
                                     [id](const RecordedLayout& l) { return l.id == id; });
    // The pointer refers to an entry of the static table, so the caller does not own it; null
    // means the id is not listed.
    return found == std::end(kRecordedLayouts) ? nullptr : found;
}

std::optional<std::size_t> HeaderRecordTextAt(std::int32_t id)
{
    // The offsets for 65, 66, 73, 205 and 258 equal those of the name or description fields in the
    // codec tables, so a layout change there has to be repeated here.
    switch (id) {
    case 39:
    case 58:
    case 65:
    case 72:
    case 200:
    case 201: return 8;
    case 56:
    case 66:
    case 128: return 12;
    case 69:
    case 204: return 4;
    case 71: return 39;
    case 73: return 28;
    case 77: return 27;
    case 193: return 100;
    case 205: return 616;
    case 219: return 32;
    case 220:
    case 260: return 16;
    case 221:
    case 244:
    case 245: return 20;
    case 226: return 72;
    case 258: return 632;
    default: return std::nullopt;
    }
}

std::string RecordTextFrom(std::span<const std::uint8_t> record, std::size_t at)
{
    // Also keeps the subtraction below from wrapping around, as both values are unsigned. An
    // offset equal to the size yields an empty text too.
    if (at >= record.size())
        return {};
    // The limit is the rest of the record, not the capacity of the field: for a 712-byte block 258
    // with its text at 632, that is 80 bytes.
    return le::RawText(record, at, record.size() - at);
}

}  // namespace Zel::Codecs
