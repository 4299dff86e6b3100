/*
 * Checks the binary station records by writing through a record keeper and reading the raw bytes
 * back at fixed offsets. Both block types, simplified and full harmonics, share one header and
 * differ in the arrays that follow it. The later tests cover how the factories pick a keeper from
 * an item, a record or an array of items, and how sizes and indexes are limited. A change of
 * layout has to show here, because the offsets are written out as numbers.
 */
#include "survey/tides/TideStationRecords.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Zel::Tides;

namespace {

// Copies the bytes instead of casting the pointer, since a byte buffer promises no alignment for
// wider types. The value is read in the byte order of the machine.
std::int32_t I32At(const std::uint8_t* p, std::size_t o)
{
    std::int32_t v;
    std::memcpy(&v, p + o, 4);
    return v;
}

double F64At(const std::uint8_t* p, std::size_t o)
{
    double v;
    std::memcpy(&v, p + o, 8);
    return v;
}

}  // namespace

TEST(TideStationRecordsTest, NewRecordsAndTheHeaderFieldsAtTheirOffsets)
{
    // The header offsets are the same in both block types, so one set of checks serves both.
    for (ItemBlockType type : {kSimplifiedAttBlock, kFullHarmonicsBlock}) {
        SCOPED_TRACE(type);
        CItemData item(42);
        auto k = CreateStationRecord(item, type, 17);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->GetBlockType(), type);
        // Taken once, before the setters run: they must write into this same record for the reads
        // below to see the values.
        const std::uint8_t* r = k->Record();
        EXPECT_EQ(I32At(r, 4), 1);  // Chart Datum
        EXPECT_EQ(k->GetFixedNodeId(), 17);

        k->SetStationRecordId(5);
        // The name is 20 characters long and the field keeps 16, "A name of twenty". It starts at
        // offset 20, so the closing zero is at 36.
        k->SetName("A name of twenty chr");
        k->SetComment(std::string(70, 'c'));
        k->SetStationNumber(1234);
        k->SetLetter('b');
        k->SetUnit(3);
        k->SetTimeZone(-3);
        k->SetMeanLevel(2.5);
        k->SetDate(CZELTime(2021, 3, 2, 0, 0, 0.0));
        EXPECT_EQ(I32At(r, 16), 5);
        EXPECT_EQ(k->GetName(), "A name of twenty");
        EXPECT_EQ(r[20 + 16], 0);
        EXPECT_EQ(k->GetComment(), std::string(62, 'c'));
        EXPECT_EQ(I32At(r, 152), 1234);
        EXPECT_EQ(r[156], 'b');
        EXPECT_EQ(I32At(r, 148), 3);
        EXPECT_EQ(I32At(r, 144), -3);
        EXPECT_EQ(F64At(r, 160), 2.5);
        EXPECT_EQ(I32At(r, 132), 2021);
        EXPECT_EQ(I32At(r, 136), 3);
        EXPECT_EQ(I32At(r, 140), 2);
        // A default time is not a date and is stored with year 0.
        k->SetDate(CZELTime());
        EXPECT_EQ(k->GetDate().year, 0);

        // The sign goes into the letter and only the size into the numbers: 10.5 becomes 10
        // degrees 30 minutes 'N', and -1.25 becomes 1 degree 15 minutes 'W'. The flag chooses
        // between latitude and longitude letters. Each position takes 16 bytes, so the second
        // starts at 116.
        k->SetPosition(StationDms(10.5, true), StationDms(-1.25, false));
        EXPECT_EQ(I32At(r, 100), 10);
        EXPECT_EQ(I32At(r, 104), 30);
        EXPECT_EQ(r[112], 'N');
        EXPECT_EQ(I32At(r, 116), 1);
        EXPECT_EQ(I32At(r, 120), 15);
        EXPECT_EQ(r[128], 'W');
        // The three bytes that fill up the position after its letter must be zero, not leftovers.
        EXPECT_EQ(r[113] | r[114] | r[115], 0);
    }

    CItemData none(42);
    // A block type that is not one of the two station types gives no keeper.
    EXPECT_FALSE(CreateStationRecord(none, 100, 1));
    auto minusOne = CreateStationRecord(none, kSimplifiedAttBlock, -1);
    // A node id of -1 is stored as 0.
    EXPECT_EQ(minusOne->GetFixedNodeId(), 0);
}

TEST(TideStationRecordsTest, SecondsCarryAtTheThreshold)
{
    // 59.9999999 seconds carries into a whole minute and then a whole degree.
    const DmsRecord dms = StationDms(10.0 + 59.0 / 60.0 + 59.9999999 / 3600.0, true);
    EXPECT_EQ(dms.degrees, 11);
    EXPECT_EQ(dms.minutes, 0);
    EXPECT_EQ(dms.seconds, 0.0f);
}

TEST(TideStationRecordsTest, ArraysAndNamesOfBothKinds)
{
    CItemData item(42);
    auto simple = CreateStationRecord(item, kSimplifiedAttBlock, 1);
    simple->SetConstituent(3, 40.0, 0.4);
    simple->SetShallowWater(1, 6.0, 66.0);
    simple->SetSeasonalCorrection(11, -0.1);
    // An element lies at the array's base plus index times 8. The two main arrays hold 4 doubles
    // each, 32 bytes, which puts them at 168 and 200; the two shallow-water arrays hold 2 each, at
    // 232 and 248, and the seasonal values start at 264.
    EXPECT_EQ(F64At(simple->Record(), 168 + 24), 40.0);
    EXPECT_EQ(F64At(simple->Record(), 200 + 24), 0.4);
    EXPECT_EQ(F64At(simple->Record(), 232 + 8), 6.0);
    EXPECT_EQ(F64At(simple->Record(), 248 + 8), 66.0);
    EXPECT_EQ(F64At(simple->Record(), 264 + 88), -0.1);
    EXPECT_EQ(simple->GetConstituentName(0), "M2");
    EXPECT_EQ(simple->GetConstituentName(3), "O1");
    // Asking for a name past the end gives an empty string, whereas reading or setting a value
    // there throws.
    EXPECT_EQ(simple->GetConstituentName(4), "");
    EXPECT_EQ(simple->GetShallowWaterName(1), "1/6");
    EXPECT_EQ(simple->GetShallowWaterName(2), "");

    auto full = CreateStationRecord(item, kFullHarmonicsBlock, 1);
    full->SetConstituent(53, 1.0, 2.0);
    full->SetShallowWater(25, 3.0, 4.0);
    full->SetSeasonalCorrection(0, 5.0);
    // The main arrays of this type start 456 bytes apart, at 168 and 624, and the shallow-water
    // arrays 208 bytes apart, room for 26 doubles.
    EXPECT_EQ(F64At(full->Record(), 168 + 53 * 8), 1.0);
    EXPECT_EQ(F64At(full->Record(), 624 + 53 * 8), 2.0);
    EXPECT_EQ(F64At(full->Record(), 1080 + 25 * 8), 3.0);
    EXPECT_EQ(F64At(full->Record(), 1288 + 25 * 8), 4.0);
    EXPECT_EQ(F64At(full->Record(), 1496), 5.0);
    EXPECT_EQ(full->GetConstituentName(0), "Sa");
    EXPECT_EQ(full->GetConstituentName(40), "M2");
    EXPECT_EQ(full->GetConstituentName(53), "M3");
    EXPECT_EQ(full->GetConstituentName(54), "");
    EXPECT_EQ(full->GetShallowWaterName(8), "M4");
    EXPECT_EQ(full->GetShallowWaterName(26), "");
    // This free function has its own numbering: 0 is "M0S0 (Z0)" here but "Sa" for the full
    // keeper, and it answers "N/A" past its end.
    EXPECT_EQ(ConstituentNames(0), "M0S0 (Z0)");
    EXPECT_EQ(ConstituentNames(56), "M6");
    EXPECT_EQ(ConstituentNames(57), "N/A");
}

TEST(TideStationRecordsTest, LetterValidity)
{
    CItemData item(42);
    auto simple = CreateStationRecord(item, kSimplifiedAttBlock, 1);
    EXPECT_FALSE(simple->HasValidLetter());
    // In a simplified record the letter counts only once the format flag is set; a full record
    // needs no flag.
    simple->SetFormatFlag(1);
    EXPECT_TRUE(simple->HasValidLetter());
    auto full = CreateStationRecord(item, kFullHarmonicsBlock, 1);
    EXPECT_TRUE(full->HasValidLetter());
}

TEST(TideStationRecordsTest, FactoriesPreferTheSimplifiedRecord)
{
    CItemData both(42);
    // The full block is added first, so the simplified one cannot win merely by standing first in
    // the item.
    CreateStationRecord(both, kFullHarmonicsBlock, 1)->SetStationRecordId(8);
    CreateStationRecord(both, kSimplifiedAttBlock, 1)->SetStationRecordId(8);
    CItemData fullOnly(42);
    CreateStationRecord(fullOnly, kFullHarmonicsBlock, 2)->SetStationRecordId(9);

    auto k = MakeTideStationKeeperFromItem(both);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->GetKind(), TideStationRecordKeeper::kSimplifiedAtt);
    EXPECT_EQ(MakeTideStationKeeperFromRecord(both.Record())->GetKind(), TideStationRecordKeeper::kSimplifiedAtt);
    EXPECT_EQ(MakeTideStationKeeperFromItem(fullOnly)->GetKind(), TideStationRecordKeeper::kFullHarmonics);
    CItemData empty(42);
    EXPECT_FALSE(MakeTideStationKeeperFromItem(empty));

    // Index 0 holds an item without a station block, 1 the item with both blocks and 2 the one
    // with only the full block. Index 0 therefore gives no keeper although the item exists, and
    // index 7 is past the end.
    CItemDataArray items;
    items.push_back(empty.Record());
    sItemData copy;
    both.DetachRecord(copy);
    items.push_back(copy);
    sItemData copy2;
    fullOnly.DetachRecord(copy2);
    items.push_back(copy2);
    // The lookup goes by station record id, here 8 and 9, and not by position or node id.
    EXPECT_EQ(MakeTideStationKeeperById(items, 8)->GetKind(), TideStationRecordKeeper::kSimplifiedAtt);
    EXPECT_EQ(MakeTideStationKeeperById(items, 9)->GetKind(), TideStationRecordKeeper::kFullHarmonics);
    EXPECT_FALSE(MakeTideStationKeeperById(items, 10));
    EXPECT_EQ(MakeTideStationKeeperByIndex(items, 1)->GetKind(), TideStationRecordKeeper::kSimplifiedAtt);
    EXPECT_EQ(MakeTideStationKeeperByIndex(items, 2)->GetFixedNodeId(), 2);
    EXPECT_FALSE(MakeTideStationKeeperByIndex(items, 0));
    EXPECT_FALSE(MakeTideStationKeeperByIndex(items, 7));
    EXPECT_FALSE(MakeTideStationKeeperForKind(
        246, std::span(items.FindBlock(kSimplifiedAttBlock, 1), kSimplifiedAttRecordSize)));

    // A keeper appends a copy of its record to another item.
    CItemData target(42);
    MakeTideStationKeeperById(items, 9)->AddToItem(target);
    EXPECT_EQ(target.CountBlocks(kFullHarmonicsBlock), 1);
    EXPECT_EQ(MakeFullHarmonicsKeeperFromItem(target)->GetStationRecordId(), 9);
}

TEST(TideStationRecordsTest, ShortRecordsGetNoKeeperAndIndexesOutsideTheArraysThrow)
{
    // The least size follows from the last array, 14 seasonal doubles of 112 bytes: 264 + 112 =
    // 376 and 1496 + 112 = 1608. One byte less gives no keeper, and 376 bytes are not enough for
    // the full type.
    const struct {
        ItemBlockType type;
        std::size_t size;
        bool keeper;
    } cases[] = {{kSimplifiedAttBlock, 375, false},
                 {kSimplifiedAttBlock, 376, true},
                 {kFullHarmonicsBlock, 376, false},
                 {kFullHarmonicsBlock, 1607, false},
                 {kFullHarmonicsBlock, 1608, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " of " << c.size << " bytes");
        // Zero bytes will do, as type and size alone decide here.
        std::vector<std::uint8_t> record(c.size, 0);
        EXPECT_EQ(MakeTideStationKeeperForKind(c.type, record) != nullptr, c.keeper);
    }

    CItemData item(42);
    auto simple = CreateStationRecord(item, kSimplifiedAttBlock, 1);
    // Valid main indexes of the simplified type are 0 to 3. Below, 25 is the last shallow-water
    // index of the full type and 14 is one past its seasonal values.
    EXPECT_THROW(simple->SetConstituent(4, 1.0, 2.0), std::out_of_range);
    EXPECT_THROW(simple->GetShallowWaterFirst(-1), std::out_of_range);
    auto full = CreateStationRecord(item, kFullHarmonicsBlock, 1);
    EXPECT_NO_THROW(full->SetShallowWater(25, 1.0, 2.0));
    EXPECT_THROW(full->GetSeasonalCorrection(14), std::out_of_range);
}
