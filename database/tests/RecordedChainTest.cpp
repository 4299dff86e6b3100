#include "database/file/BlockFileQueries.h"
#include "database/codecs/ZelFile.h"

#include <gtest/gtest.h>

#include "database/tests/FixtureBuilder.h"

namespace {

using fixture::Bytes;
using ChainRecord = fixture::Record;

// A 16-byte calendar time of 2021-05-day hh:mm:ss.
ChainRecord& CalendarAt(ChainRecord& r, std::size_t at, int day, int hour, int minute, int second)
{
    return r.I16(at, 2021)
        .I16(at + 2, 5)
        .I16(at + 6, static_cast<std::int16_t>(day))
        .I16(at + 8, static_cast<std::int16_t>(hour))
        .I16(at + 10, static_cast<std::int16_t>(minute))
        .I16(at + 12, static_cast<std::int16_t>(second));
}

// A file of the given blocks {id, data}.
Bytes ChainImage(const std::vector<std::pair<std::int32_t, Bytes>>& blocks)
{
    CZELFile f;
    f.OpenMemory();
    f.WriteInt32(static_cast<std::int32_t>(blocks.size()));
    for (const auto& [id, data] : blocks) {
        const std::uint64_t start = f.BeginBlock();
        f.Write(data.data(), data.size());
        f.EndBlock(start, data.size(), id);
    }
    return f.MemoryContent();
}

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Fix events of 24 bytes: the link to the next record, the calendar time at 4, the fix
// number at 20. The first record has no time yet, so the second one counts.
TEST(RecordedChains, FixEventsGiveTheirFirstAndLastTimesAndNumbers)
{
    ChainRecord none(24), first(24), last(24);
    none.I32(0, 24);
    CalendarAt(first.I32(0, 48), 4, 7, 10, 20, 30).I32(20, 501);
    CalendarAt(last.I32(0, -1), 4, 8, 11, 21, 31).I32(20, 509);
    const Bytes head = ChainRecord(8).I32(0, 0).I32(4, 48);
    CZELFile f;
    f.OpenMemory(ChainImage({{blockFixDefinition, head}, {blockFixEvents, Joined({none, first, last})}}));
    std::int32_t n1 = 0, n2 = 0;
    SYSTEMTIME t1{}, t2{};
    ASSERT_TRUE(GetFixEventTimeRange(f, n1, t1, n2, t2));
    EXPECT_EQ(n1, 501);
    EXPECT_EQ(n2, 509);
    EXPECT_EQ(t1.wDay, 7);
    EXPECT_EQ(t1.wSecond, 30);
    EXPECT_EQ(t2.wHour, 11);

    // A backward link from a record without a time fails.
    ChainRecord back(24);
    back.I32(0, 0);
    f.OpenMemory(ChainImage({{blockFixDefinition, head}, {blockFixEvents, Joined({back, first, last})}}));
    EXPECT_FALSE(GetFixEventTimeRange(f, n1, t1, n2, t2));
}

// Node events of 152 bytes: the link, then the calendar time at 4; the node
// definitions block holds the offset of the first event at 8.
TEST(RecordedChains, NodeEventsGiveTheirFirstAndLastTimes)
{
    ChainRecord a(152), b(152);
    CalendarAt(a.I32(0, 152), 4, 3, 1, 2, 3);
    CalendarAt(b.I32(0, -1), 4, 4, 5, 6, 7);
    CZELFile f;
    f.OpenMemory(ChainImage({{blockNodeDefinitions12, ChainRecord(20).I32(8, 0)}, {blockNodeEvents, Joined({a, b})}}));
    SYSTEMTIME t1{}, t2{};
    ASSERT_TRUE(GetNodeEventTimeRange(f, t1, t2));
    EXPECT_EQ(t1.wDay, 3);
    EXPECT_EQ(t2.wMinute, 6);
    f.OpenMemory(ChainImage({{blockNodeDefinitions12, ChainRecord(20).I32(8, -1)}, {blockNodeEvents, Joined({a, b})}}));
    EXPECT_FALSE(GetNodeEventTimeRange(f, t1, t2));
}

}  // namespace
