#include "database/file/LittleEndian.h"
#include "database/file/ZelFile.h"
#include "database/lists/FiltDefList.h"
#include "database/lists/NodeDefList.h"
#include "database/tests/FixtureBuilder.h"

#include <gtest/gtest.h>

namespace {

namespace le = Zel::le;
using fixture::Bytes;

PosFilterRecord Defaults()
{
    PosFilterRecord r;
    InitPositionFilter(r);
    return r;
}

Bytes CurrentRecord(std::int32_t k1, std::int32_t k2, std::uint8_t major = 3, std::uint8_t minor = 1)
{
    PosFilterRecord r = Defaults();
    le::SetI32(r.bytes, 8, k1);
    le::SetI32(r.bytes, 12, k2);
    r.bytes[4] = major;
    r.bytes[5] = minor;
    return Bytes(r.bytes.begin(), r.bytes.end());
}

CFiltDefList ReadBlock(const Bytes& data, bool peek, bool* ok = nullptr)
{
    CZELFile file;
    file.OpenMemory(fixture::Builder().Block(32, data).Build());
    EXPECT_TRUE(file.FindBlock(32));
    CFiltDefList list;
    const bool result = list.ReadBlock(file, peek);
    if (ok)
        *ok = result;
    return list;
}

TEST(PositionFilters, DefaultsAreNormalisedAndValid)
{
    const PosFilterRecord r = Defaults();
    EXPECT_EQ(le::I32(r.bytes, 0), 264);
    EXPECT_EQ(le::U32(r.bytes, 20), 0x1100u);
    // Second flags: repaired to 0x1100, then both nibbles of 1 become 2 for a record
    // without components and without level settings.
    EXPECT_EQ(le::U32(r.bytes, 220), 0x2200u);
    EXPECT_EQ(le::I32(r.bytes, 120), -2);
    EXPECT_EQ(le::I32(r.bytes, 260), 10);
    EXPECT_DOUBLE_EQ(le::F64(r.bytes, 136), 0.1);
    EXPECT_FALSE(IsValidPositionFilter(&r));  // keys not set
    PosFilterRecord keyed = r;
    le::SetI32(keyed.bytes, 8, 1);
    le::SetI32(keyed.bytes, 12, 2);
    EXPECT_TRUE(IsValidPositionFilter(&keyed));
}

TEST(PositionFilters, VersionsByPeek)
{
    bool ok = false;
    CFiltDefList l = ReadBlock(fixture::Concat({CurrentRecord(1, 2), CurrentRecord(3, 4, 3, 2)}), true, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(l.GetCount(), 2u);
    EXPECT_NE(l.FindByKeys(3, 4), nullptr);
    EXPECT_EQ(l[1].bytes[5], 1);  // stored as 3.1 after conversion

    ReadBlock(CurrentRecord(1, 2, 4, 0), true, &ok);
    EXPECT_FALSE(ok);

    // Without the peek flag a current record is read as the 136-byte version 0 layout.
    l = ReadBlock(fixture::Concat({CurrentRecord(1, 2), Bytes(8, 0)}), false, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(l.GetCount(), 2u);
    EXPECT_EQ(le::I32(l[0].bytes, 8), 264);  // its first int32 (the size) taken as the first key
}

TEST(PositionFilters, Version0Conversion)
{
    fixture::Record old(136);
    old.I32(0, 7).I32(4, 8).U32(8, 3).F64(16, 0.3).I32(24, 1).F64(64, 0.7).I32(40, 0).I32(72, 5).I32(96, 20);
    old.F64(88, 0.2).F64(104, 6.0).F64(112, 40.0).F64(120, 2.0);
    bool ok = false;
    CFiltDefList l = ReadBlock(old.bytes(), false, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(l.GetCount(), 1u);
    const auto& r = l[0].bytes;
    EXPECT_EQ(le::I32(r, 8), 7);
    EXPECT_EQ(le::I32(r, 12), 8);
    EXPECT_EQ(le::U32(r, 16), 3u);
    EXPECT_DOUBLE_EQ(le::F64(r, 24), 0.3);
    EXPECT_EQ(le::U32(r, 20) & 1u, 1u);
    EXPECT_DOUBLE_EQ(le::F64(r, 48), 0.7);
    EXPECT_EQ(le::I32(r, 120), -2);  // int32 at 40 is 0: references stay none
    EXPECT_EQ(le::I32(r, 124), -2);
    EXPECT_EQ(le::I32(r, 128), -2);
    EXPECT_EQ(le::I32(r, 196), 20);
    EXPECT_EQ(le::I32(r, 216), 10);
    EXPECT_DOUBLE_EQ(le::F64(r, 232), 40.0);
}

TEST(PositionFilters, NormalisationLimits)
{
    PosFilterRecord r = Defaults();
    le::SetI32(r.bytes, 196, 5000);
    le::SetF64(r.bytes, 224, 5.0);
    le::SetF64(r.bytes, 232, 2.0);
    le::SetF64(r.bytes, 160, 400.0);
    le::SetI32(r.bytes, 256, 4);
    le::SetU32(r.bytes, 20, 0x0200 | 2);
    le::SetU32(r.bytes, 16, 5);
    le::SetU32(r.bytes, 20, le::U32(r.bytes, 20) | 1);
    NormalizePositionFilter(r);
    EXPECT_EQ(le::I32(r.bytes, 196), 3600);
    EXPECT_DOUBLE_EQ(le::F64(r.bytes, 232), 30.0);
    EXPECT_DOUBLE_EQ(le::F64(r.bytes, 160), 0.0);
    EXPECT_EQ(le::I32(r.bytes, 252), 4);
    EXPECT_EQ(le::U32(r.bytes, 20), 0x1100u | 2u);  // nibble repaired, bit 0 cleared by bit 1
}

TEST(PositionFilters, ListOperations)
{
    CFiltDefList a;
    PosFilterRecord r = Defaults();
    le::SetI32(r.bytes, 8, 1);
    le::SetI32(r.bytes, 12, 2);
    a.Add(r);
    EXPECT_EQ(a.FindByKeys(0, 2), nullptr);
    EXPECT_NE(a.FindByKeys(1, 2), nullptr);
    CFiltDefList b = a;
    EXPECT_EQ(a.Compare(b), 0);
    le::SetI32(b[0].bytes, 12, 3);
    EXPECT_EQ(a.Compare(b), 999);
    b.Add(r);
    EXPECT_EQ(a.Compare(b), -1);

    CNodeDefList nodes;
    NodeRecord n{};
    le::SetI32(n.bytes, NodeField::Number, 11);
    le::SetI32(n.bytes, NodeField::ObjectId, 2);
    nodes.Add(n);
    EXPECT_NE(a.FindForNode(1, 11, nodes), nullptr);
    EXPECT_EQ(a.FindForNode(1, 12, nodes), nullptr);

    CZELFile file;
    file.OpenMemory();
    ASSERT_TRUE(a.WriteBlock(file));
    file.SeekToBegin();
    CFiltDefList back;
    ASSERT_TRUE(back.ReadBlock(file, true));
    EXPECT_EQ(back.Compare(a), 0);
}

TEST(PositionFilters, LevelsAndComponents)
{
    EXPECT_EQ(GetFilterLevelA(0.05), 0);
    EXPECT_EQ(GetFilterLevelA(0.06), 1);
    EXPECT_EQ(GetFilterLevelA(0.0), 2);
    EXPECT_EQ(GetFilterLevelA(5.0), 4);
    EXPECT_EQ(GetFilterLevelB(1.5), 3);
    EXPECT_DOUBLE_EQ(GetFilterLevelValueB(4), 2.5);
    EXPECT_TRUE(IsComponentAllowed(1, 0, 0));
    EXPECT_FALSE(IsComponentAllowed(1, 1, 5));
    EXPECT_FALSE(IsComponentAllowed(9, 1, 0));
    EXPECT_TRUE(IsComponentAllowed(13, 3, 3));
    EXPECT_FALSE(IsComponentAllowed(12, 2, 1));
    PosFilterRecord r = Defaults();
    le::SetU32(r.bytes, 16, 13);
    EXPECT_TRUE(UsesLevelSettings(&r));
    EXPECT_TRUE(HasComponent2(&r));
    EXPECT_FALSE(HasComponent1Or3Only(&r));
    EXPECT_FALSE(UsesLevelSettings(nullptr));
}

TEST(PositionFilters, ClearReferences)
{
    PosFilterRecord r = Defaults();
    le::SetU32(r.bytes, 20, le::U32(r.bytes, 20) | 14);
    for (std::size_t o : {120u, 124u, 128u, 184u, 188u, 192u})
        le::SetI32(r.bytes, o, 3);
    le::SetF64(r.bytes, 176, 1.0);
    ClearFilterReferences(r, 8);
    EXPECT_EQ(le::U32(r.bytes, 20) & 14u, 6u);
    EXPECT_EQ(le::I32(r.bytes, 128), -2);
    EXPECT_EQ(le::I32(r.bytes, 120), 3);
    ClearFilterReferences(r, 14);
    EXPECT_EQ(le::U32(r.bytes, 20) & 14u, 0u);
    EXPECT_EQ(le::I32(r.bytes, 184), 0);
    EXPECT_EQ(le::I32(r.bytes, 124), -2);
}

TEST(ObservationFilters, BlockAndQueries)
{
    CObsFiltDefList l;
    ObsFilterRecord r{};
    le::SetI32(r.bytes, 0, 1);
    le::SetI32(r.bytes, 4, 77);
    l.Add(r);
    le::SetI32(r.bytes, 0, 2);
    l.Add(r);
    l.SetEnabled(77, true);
    EXPECT_EQ(le::U32(l[1].bytes, 12), 1u);
    EXPECT_EQ(l.FindByObservation(0), nullptr);
    EXPECT_EQ(l.FindByKeys(2, 77), &l[1]);

    CZELFile file;
    file.OpenMemory();
    l.WriteBlock(file);
    EXPECT_EQ(le::I32(file.MemoryContent(), 0), 19);
    EXPECT_EQ(file.MemoryContent().size(), 8u + 144);
    file.SeekToBegin();
    CObsFiltDefList back;
    ASSERT_TRUE(back.ReadBlock(file));
    EXPECT_EQ(back.Compare(l), 0);

    auto cut = file.MemoryContent();
    cut.resize(cut.size() - 10);
    CZELFile damaged;
    damaged.OpenMemory(cut);
    CObsFiltDefList partial;
    EXPECT_FALSE(partial.ReadBlock(damaged));
    EXPECT_EQ(partial.GetCount(), 1u);
}

}  // namespace
