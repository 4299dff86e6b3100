#include "database/codecs/RecordedLayouts.h"

#include <algorithm>
#include <iterator>

#include "foundation/bytes/LittleEndian.h"

namespace Zel::Codecs {

namespace {

using Count = RecordedLayout::Count;
constexpr std::nullopt_t kNone = std::nullopt;

// Fixed records: id, size, stamp, calendar copy, second stamp.
RecordedLayout Fixed(std::int32_t id, std::int32_t size, std::size_t timeAt,
                     std::optional<std::size_t> calendarAt = kNone, std::optional<std::size_t> secondaryAt = kNone)
{
    return {id, size, timeAt, calendarAt, secondaryAt, false, 0, {}};
}

// Variable records: as above, then the base length and the counts.
RecordedLayout Variable(std::int32_t id, std::int32_t size, std::size_t timeAt, std::optional<std::size_t> calendarAt,
                        std::optional<std::size_t> secondaryAt, std::int64_t base, Count count, Count second = {})
{
    return {id, size, timeAt, calendarAt, secondaryAt, true, base, {count, second}};
}

const RecordedLayout kLayouts[] = {
    Fixed(83, 64, 8),
    Fixed(85, 24, 8),
    Fixed(86, 64, 48),
    Fixed(87, 64, 48),
    Fixed(94, 40, 24),
    Fixed(96, 64, 48),
    Fixed(98, 104, 72, kNone, 88),
    Fixed(102, 72, 56),
    Fixed(104, 24, 8),
    Fixed(115, 256, 240),
    Fixed(116, 120, 104),
    Fixed(117, 40, 24),
    Variable(145, 40, 24, kNone, kNone, 40, {20, 2, 32}),
    Fixed(146, 216, 200),
    Variable(148, 136, 8, 24, 120, 136, {80, 4, 36}, {76, 4, 4}),
    Fixed(150, 24, 8),
    Fixed(152, 48, 32),
    Fixed(156, 24, 8),
    Variable(158, 32, 8, kNone, kNone, 32, {24, 4, 1}),
    Fixed(165, 160, 128, kNone, 144),
    Variable(172, 40, 24, kNone, kNone, 40, {18, 2, 24}),
    Variable(175, 32, 8, kNone, kNone, 32, {28, 4, 1}),
    Fixed(178, 312, 296),
    Variable(186, 32, 8, kNone, kNone, 32, {28, 4, 1}),
    Fixed(211, 152, 8, 34),
    Fixed(216, 56, 32),
    Fixed(222, 112, 8, 34),
    Variable(223, 112, 8, 34, kNone, 32, {28, 4, 1}),
    Variable(224, 112, 8, 34, kNone, 32, {28, 4, 1}),
    Fixed(227, 152, 8, 32, 136),
    Fixed(232, 112, 8),
    Variable(235, 320, 8, 42, kNone, 40, {32, 4, 1}),
    Variable(239, 88, 8, kNone, kNone, 88, {80, 4, 1}),
    Fixed(242, 152, 48),
    Fixed(250, 216, 40),
    Fixed(252, 96, 24),
    Variable(255, 40, 8, kNone, kNone, 40, {32, 4, 1}),
    Fixed(259, 288, 8, 32, 48),
    Fixed(261, 128, 8, 32, 112),
    Variable(263, 92, 8, 34, kNone, 32, {28, 4, 1}),
};

std::int64_t CountAt(std::span<const std::uint8_t> record, const Count& c)
{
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
    std::int64_t length = base;
    for (const Count& c : counts)
        if (c.width != 0)
            length += CountAt(record, c) * c.unit;
    return length;
}

const RecordedLayout* RecordedLayoutOf(std::int32_t id)
{
    const auto* found =
        std::find_if(std::begin(kLayouts), std::end(kLayouts), [id](const RecordedLayout& l) { return l.id == id; });
    return found == std::end(kLayouts) ? nullptr : found;
}

std::optional<std::size_t> HeaderRecordTextAt(std::int32_t id)
{
    switch (id) {
    case 39: case 58: case 65: case 72: case 200: case 201: return 8;
    case 56: case 66: case 128: return 12;
    case 69: case 204: return 4;
    case 71: return 39;
    case 73: return 28;
    case 77: return 27;
    case 193: return 100;
    case 205: return 616;
    case 219: return 32;
    case 220: case 260: return 16;
    case 221: case 244: case 245: return 20;
    case 226: return 72;
    case 258: return 632;
    default: return std::nullopt;
    }
}

std::string RecordTextFrom(std::span<const std::uint8_t> record, std::size_t at)
{
    if (at >= record.size())
        return {};
    return le::RawText(record, at, record.size() - at);
}

}  // namespace Zel::Codecs
