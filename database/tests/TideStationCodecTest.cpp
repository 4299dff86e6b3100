/*
 * Describes each field of two tide station records as a table row with its name and byte offset,
 * and hands the finished table to Check. The rows of the shared header are written once and
 * carried over to either record type, then the rows of the five arrays are added with the offsets
 * of that record.
 */
#include <gtest/gtest.h>

#include "database/codecs/TideStationRecords.h"
#include "database/tests/CodecCases.h"

namespace {

using namespace codec_cases;
using Zel::Codecs::FullHarmonicsStationRecord;
using Zel::Codecs::SimplifiedAttStationRecord;
using Zel::Codecs::TideStationHeader;

// The rows of the shared header, which opens both records.
template <typename R>
std::vector<Field<R>> HeaderRows()
{
    using H = TideStationHeader;
    const std::vector<Field<H>> header{
        Number("formatFlag", 0, &H::formatFlag),
        Number("referenceLevel", 4, &H::referenceLevel),
        Number("fixedNodeId", 12, &H::fixedNodeId),
        Number("stationRecordId", 16, &H::stationRecordId),
        Text("name", 20, H::kNameCapacity, &H::name),
        Text("comment", 37, H::kCommentCapacity, &H::comment),
        AngleField("latitude", 100, &H::latitude),
        AngleField("longitude", 116, &H::longitude),
        Number("year", 132, &H::year),
        Number("month", 136, &H::month),
        Number("day", 140, &H::day),
        Number("timeZone", 144, &H::timeZone),
        Number("unit", 148, &H::unit),
        Number("number", 152, &H::number),
        Number("letter", 156, &H::letter),
        Number("meanLevel", 160, &H::meanLevel),
    };
    std::vector<Field<R>> rows;
    // Each lambda copies f, because the rows are used after the local header table is gone. Both
    // reach the field through r.header, and the offsets need no shift since the header starts the
    // record.
    for (const Field<H>& f : header)
        rows.push_back({f.name, f.offset, f.width,
                        [f](const R& r, Zel::le::ConstBytes b) { return f.readsOwnBytes(r.header, b); },
                        [f](R& r) { f.change(r.header); }});
    return rows;
}

// Both record types name their arrays alike, so one template serves them and only the starting
// offsets differ.
template <typename R>
std::vector<Field<R>> StationRows(std::size_t phase, std::size_t amplitude, std::size_t shallowFirst,
                                  std::size_t shallowSecond, std::size_t seasonal)
{
    auto rows = HeaderRows<R>();
    Append(rows, Elements("phase", phase, &R::phase));
    Append(rows, Elements("amplitude", amplitude, &R::amplitude));
    Append(rows, Elements("shallowFirst", shallowFirst, &R::shallowFirst));
    Append(rows, Elements("shallowSecond", shallowSecond, &R::shallowSecond));
    Append(rows, Elements("seasonal", seasonal, &R::seasonal));
    return rows;
}

}  // namespace

TEST(TideStationCodec, SimplifiedAdmiraltyRecordFields)
{
    Check<SimplifiedAttStationRecord>(StationRows<SimplifiedAttStationRecord>(168, 200, 232, 248, 264));
}

TEST(TideStationCodec, FullHarmonicsRecordFields)
{
    // Phase starts at 168 as in the simplified record, but has 456 bytes up to amplitude at 624,
    // against 32 there.
    Check<FullHarmonicsStationRecord>(StationRows<FullHarmonicsStationRecord>(168, 624, 1080, 1288, 1496));
}
