/*
 * Checks the item record and its inline system entry mostly through their bytes. The tests fill a
 * record with setters and attached blocks, then read it back as little-endian words by index or as
 * bytes by offset, so a field that moves in the layout shows up here. Block and system entry
 * arrays hang off the record as pointers, and the tests follow them through attaching, imaging and
 * release.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "database/records/ItemRecord.h"

#include <gtest/gtest.h>

TEST(ItemRecord, TypeNamesFollowTheCodes)
{
    EXPECT_EQ(GetItemTypeName(typeUndefined), "typeUndefined");
    EXPECT_EQ(GetItemTypeName(typeObjectSystem), "typeObjectSystem");
    EXPECT_EQ(GetItemTypeName(typeSystem), "typeSystem");
    EXPECT_EQ(GetItemTypeName(typeDoNotUse), "typeDoNotUse");
    EXPECT_EQ(GetItemTypeName(44), "");
    EXPECT_EQ(GetItemTypeName(-1), "");
    // Runs over the whole code range, so a type added inside it counts as a non-system type until
    // this expectation is widened.
    for (int t = 0; t < kItemTypeCount; ++t)
        EXPECT_EQ(IsSystemItemType(t), t == 26 || t == 37) << t;
}

TEST(ItemRecord, ResetRecordHasTheResetValues)
{
    sItemData item;
    item.type = typeSystem;
    item.sys.SetSystemId(5);
    item.word199 = 9;
    AddItemRecordBlock(&item, 12, "abcd", 4);
    ResetItemRecord(item);

    EXPECT_EQ(item.type, 0);
    EXPECT_EQ(GetItemWord(item, 1), 0);
    EXPECT_EQ(GetItemWord(item, 2), -1);
    EXPECT_EQ(item.blocks, nullptr);
    EXPECT_EQ(item.sysEntries, nullptr);
    for (int w = 6; w <= 10; ++w)
        EXPECT_EQ(GetItemWord(item, w), -1) << w;
    for (int w : {4, 5, 11, 20, 197, 199})
        EXPECT_EQ(GetItemWord(item, w), 0) << w;
    EXPECT_EQ(item.sys.IoParam(0), -1);
    EXPECT_EQ(item.sys.Port(), -1);

    // A new record is a reset record.
    const sItemData fresh;
    // Comparing whole images also covers the words not checked one by one above.
    EXPECT_EQ(fresh.Image(), item.Image());
}

TEST(ItemRecord, ImageHoldsTheWordsAndNeverThePointers)
{
    sItemData item;
    item.type = typeSystem;
    item.treeItem = 0x1234;
    item.parent = 7;
    item.sys.SetSystemType(11);
    item.sys.SetDriverId(110001);
    item.sys.SetSystemId(42);
    item.sys.SetName("Gyro");
    item.word199 = -5;
    AddItemRecordBlock(&item, 12, "abcd", 4);
    CItemData(&item).AddSysEntry(item.sys);

    const auto image = item.Image();
    auto word = [&](int i) { return Zel::le::I32(image, 4 * static_cast<std::size_t>(i)); };
    EXPECT_EQ(word(0), typeSystem);
    EXPECT_EQ(word(1), 0x1234);
    EXPECT_EQ(word(2), 7);
    EXPECT_EQ(word(3), 0);
    EXPECT_EQ(word(11), 11);
    EXPECT_EQ(word(12), 110001);
    EXPECT_EQ(word(20), 42);
    // The inline entry starts at byte 16 of the image and its name at byte 80 of the entry, hence
    // 16 + 80 = 96.
    EXPECT_EQ(image[96], 'G');
    EXPECT_EQ(word(198), 0);
    EXPECT_EQ(word(199), -5);

    sItemData back;
    back.SetImage(image);
    EXPECT_EQ(back.Image(), image);
    EXPECT_EQ(back.sys.Name(), "Gyro");
    EXPECT_EQ(back.blocks, nullptr);
}

TEST(ItemRecord, FreeReleasesArraysAndIsRepeatable)
{
    sItemData item;
    item.type = typeSystem;
    AddItemRecordBlock(&item, 12, "abcd", 4);
    CItemData view(&item);
    view.AddSysEntry(sSysEntry{});
    // Taken over from the view's record, so that FreeItemRecord has an entry array to release as
    // well as a block array.
    item.sysEntries = view.Record().sysEntries;

    FreeItemRecord(item);
    EXPECT_EQ(item.blocks, nullptr);
    EXPECT_EQ(item.sysEntries, nullptr);
    EXPECT_EQ(item.parent, -1);
    FreeItemRecord(item);  // second call harmless
    EXPECT_EQ(item.type, 0);
}

TEST(SysEntry, FieldsAndTextsAtTheirOffsets)
{
    sSysEntry e;
    EXPECT_EQ(e.Version(), 0);
    e.StampHeader();
    EXPECT_EQ(e.Size(), 776);
    EXPECT_EQ(e.Version(), 2);
    EXPECT_EQ(e.bytes[4], 2);

    // UTF-8 in memory, Windows-1252 in the record.
    e.SetName("Sonde \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(e.bytes[80 + 6], 0xE9);
    EXPECT_EQ(e.Name(), "Sonde \xC3\xA9t\xC3\xA9");
    e.SetName(std::string(100, 'x'));
    // The name field runs from 80 to 155: 75 characters and the terminator.
    EXPECT_EQ(e.Name().size(), 75u);
    EXPECT_EQ(e.bytes[155], 0);
    EXPECT_EQ(e.bytes[156], 0);  // first text untouched

    e.SetText1(std::string(300, 'a'));
    // The first text starts at 156, so 260 characters put its terminator at 416 and the second
    // text at 417.
    EXPECT_EQ(e.Text1().size(), 260u);
    EXPECT_EQ(e.bytes[416], 0);
    e.SetText2("second");
    EXPECT_EQ(e.Text2(), "second");
    EXPECT_EQ(e.bytes[417], 's');
}
