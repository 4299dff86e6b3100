#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "database/codesets/HeaderRecordIds.h"
#include "database/records/HdrList.h"
#include "geodesy/HeaderRecordIndex.h"
#include "geodesy/RecordIndex.h"
#include "RecordTestSupport.h"

using namespace classictest;

namespace {

// A header with a truncated record 246 (the datum pair cut off after 6 bytes) ahead of
// two whole ones, and two datums out of number order.
CHdrList PairHeader()
{
    CHdrList header;
    const auto add = [&](HeaderRecordId id, const Bytes& r) {
        header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
    };
    Bytes truncated = ShiftRecord(1, 2, 0, 0);
    truncated.resize(6);
    add(recDatumEpoch, truncated);
    add(recDatumEpoch, ShiftRecord(3, 1, 30, 0));
    add(recDatumEpoch, ShiftRecord(1, 2, 12, 0));
    add(recDatum, DatumRecord(2, "ED50", "International 1924", 6378388.0, 297.0));
    add(recDatum, DatumRecord(1, "WGS 84", "WGS 84", 6378137.0, 298.257223563));
    return header;
}

TEST(RecordIndex, IndexOfAHeaderKeepsEveryEntryInListOrder)
{
    const CHdrList header = PairHeader();
    const RecordIndex index = HeaderRecordIndex(header);
    ASSERT_EQ(RecordsOf(index, recDatumEpoch).size(), 3u);
    EXPECT_EQ(RecordsOf(index, recDatumEpoch)[0].size(), 6u);
    EXPECT_EQ(RecordsOf(index, recDatumEpoch)[2].data(), header.EntriesOf(recDatumEpoch)[2]->data.data());
    EXPECT_EQ(FirstRecordOf(index, recDatum).data(), header.EntriesOf(recDatum)[0]->data.data());
    EXPECT_TRUE(RecordsOf(index, recProjection).empty());
    EXPECT_TRUE(FirstRecordOf(index, recProjection).empty());
}

TEST(RecordIndex, LookUpsByPairAndByValue)
{
    const CHdrList header = PairHeader();
    const RecordIndex index = HeaderRecordIndex(header);
    const std::vector<RecordView>& rates = index.at(recDatumEpoch);
    struct Case {
        std::int32_t a, b;
        const std::uint8_t* expected;
    };
    // The truncated record is passed over, not read beyond its end; either order finds a pair.
    for (const Case& c : {Case{1, 2, rates[2].data()}, Case{2, 1, rates[2].data()}, Case{1, 3, rates[1].data()},
                          Case{3, 1, rates[1].data()}, Case{2, 3, nullptr}}) {
        const RecordView found = FindRecordByPair(index, recDatumEpoch, c.a, c.b);
        EXPECT_EQ(found.empty() ? nullptr : found.data(), c.expected) << c.a << "-" << c.b;
    }
    const std::vector<RecordView>& datums = index.at(recDatum);
    EXPECT_EQ(FindRecordWithInt(index, recDatum, 0, 1).data(), datums[1].data());
    EXPECT_EQ(FindRecordWithInt(index, recDatum, 0, 2).data(), datums[0].data());
    EXPECT_TRUE(FindRecordWithInt(index, recDatum, 0, 3).empty());
    // The truncated record has no int at 4: the first record with one of 2 there is the whole one.
    EXPECT_EQ(FindRecordWithInt(index, recDatumEpoch, 4, 2).data(), rates[2].data());
}

}  // namespace
