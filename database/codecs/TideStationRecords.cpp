/*
 * Maps the two tide station record sizes onto structs through tables that pair a byte offset with
 * a member. The header has one fixed table; the station template builds its own from the header
 * table's type plus array offsets chosen per record type. Read and WriteTo of a type go through
 * the same table, so both directions agree on every position.
 */
#include "database/codecs/TideStationRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using TideHeader = TideStationHeader;
// Bytes 8 to 11 and the three behind the letter are kept as read.
const auto kTideHeaderFields = std::tuple{
    Fields::Number{0, &TideHeader::formatFlag},
    Fields::Number{4, &TideHeader::referenceLevel},
    Fields::Number{12, &TideHeader::fixedNodeId},
    Fields::Number{16, &TideHeader::stationRecordId},
    Fields::Text{20, TideHeader::kNameCapacity, &TideHeader::name},
    Fields::Text{37, TideHeader::kCommentCapacity, &TideHeader::comment},
    Fields::Angle{100, &TideHeader::latitude},
    Fields::Angle{116, &TideHeader::longitude},
    Fields::Number{132, &TideHeader::year},
    Fields::Number{136, &TideHeader::month},
    Fields::Number{140, &TideHeader::day},
    Fields::Number{144, &TideHeader::timeZone},
    Fields::Number{148, &TideHeader::unit},
    Fields::Number{152, &TideHeader::number},
    Fields::Number{156, &TideHeader::letter},
    Fields::Number{160, &TideHeader::meanLevel},
};

// Where the arrays behind the phases (from 168, behind the header) begin.
struct TideArrayOffsets {
    // Byte offsets from the start of the record, not from the end of the header.
    std::size_t amplitude, shallowFirst, shallowSecond, seasonal;
};
// The primary template holds only zeros. A new record type needs its own specialisation, or its
// four arrays would land on the header at offset 0.
template <typename R>
constexpr TideArrayOffsets kTideArrayOffsets{};
// With 4 constituents and 2 rows of 8-byte doubles: phases 168 to 199, amplitudes from 200, rows
// from 232 and 248, then 14 corrections from 264 end at 376, the record size.
template <>
constexpr TideArrayOffsets kTideArrayOffsets<SimplifiedAttStationRecord>{200, 232, 248, 264};
// 57 doubles take 456 bytes, so 168 + 456 = 624 and 624 + 456 = 1080; 26 rows take 208 each, and
// the corrections run from 1496 to 1608.
template <>
constexpr TideArrayOffsets kTideArrayOffsets<FullHarmonicsStationRecord>{624, 1080, 1288, 1496};

template <typename R>
auto TideStationFields()
{
    constexpr TideArrayOffsets at = kTideArrayOffsets<R>;
    return std::tuple{
        Fields::SubRecord{0, &R::header},
        Fields::Array{TideHeader::kSize, &R::phase},
        Fields::Array{at.amplitude, &R::amplitude},
        Fields::Array{at.shallowFirst, &R::shallowFirst},
        Fields::Array{at.shallowSecond, &R::shallowSecond},
        Fields::Array{at.seasonal, &R::seasonal},
    };
}

}  // namespace

TideHeader TideHeader::Read(std::span<const std::uint8_t> b) { return Fields::Read<TideHeader>(b, kTideHeaderFields); }
void TideHeader::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTideHeaderFields); }

template <std::int32_t Id, std::size_t Size, std::size_t C, std::size_t S>
TideStationRecord<Id, Size, C, S> TideStationRecord<Id, Size, C, S>::Read(std::span<const std::uint8_t> b)
{
    // Built on the first call and kept, one table per instantiation.
    static const auto fields = TideStationFields<TideStationRecord>();
    return Fields::Read<TideStationRecord>(b, fields);
}

template <std::int32_t Id, std::size_t Size, std::size_t C, std::size_t S>
void TideStationRecord<Id, Size, C, S>::WriteTo(std::span<std::uint8_t> b) const
{
    static const auto fields = TideStationFields<TideStationRecord>();
    Fields::Write(*this, b, fields);
}

// The member bodies live in this source file, so each record shape used elsewhere must be
// instantiated here, with the same arguments as its alias in the header.
template struct TideStationRecord<244, 376, 4, 2>;
template struct TideStationRecord<245, 1608, 57, 26>;

}  // namespace Zel::Codecs
