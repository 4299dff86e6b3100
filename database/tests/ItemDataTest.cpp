#include "database/items/ItemData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/records/HdrList.h"

namespace item_data_test {

namespace {

std::uint8_t* Block(CItemData& item, ItemBlockType type, int ordinal) { return item.GetBlock(type, ordinal); }

std::string Text(const std::uint8_t* data) { return data ? reinterpret_cast<const char*>(data) : "<null>"; }

// A 152-byte driver setting block.
std::vector<std::uint8_t> DriverSetting(std::int32_t key, const std::string& name, const std::string& value)
{
    std::vector<std::uint8_t> b(152, 0);
    std::memcpy(b.data(), &key, 4);
    std::memcpy(b.data() + 8, name.data(), name.size());
    std::memcpy(b.data() + 68, value.data(), value.size());
    return b;
}

sSysEntry SysEntry(std::int32_t id, const std::string& name, std::int32_t type = 5)
{
    sSysEntry e;
    e.StampHeader();
    e.SetSystemId(id);
    e.SetSystemType(type);
    e.SetRawName(name);
    return e;
}

}  // namespace

TEST(ItemData, BlocksAreFoundByTypeAndOrdinal)
{
    CItemData item(typeObject);
    item.AddBlock(10, "t1", 3);
    item.AddBlock(20, "u1", 3);
    item.AddBlock(10, "t2", 3);

    EXPECT_EQ(Text(Block(item, 10, 1)), "t1");
    EXPECT_EQ(Text(Block(item, 10, 2)), "t2");
    EXPECT_EQ(Block(item, 10, 3), nullptr);
    EXPECT_EQ(Block(item, 10, 0), nullptr);
    EXPECT_EQ(Block(item, 10, -1), nullptr);
    EXPECT_EQ(item.CountBlocks(10), 2);
    EXPECT_EQ(item.CountBlocks(30), 0);
    EXPECT_EQ(Text(GetItemRecordBlockEither(item.Record(), 30, 20, 1)), "u1");
    EXPECT_EQ(Text(GetItemRecordBlockEither(item.Record(), 10, 20, 2)), "t2");
}

TEST(ItemData, AddIgnoresEmptyTypeAndNullData)
{
    CItemData item;
    item.AddBlock(0, "x", 2);
    item.AddBlock(12, nullptr, 2);
    item.AddBlock(12, "x", -1);
    EXPECT_EQ(item.Record().blocks, nullptr);

    item.AddBlock(12, "abc", 4);
    sP2Block first;
    item.GetFirstBlockEntry(first);
    EXPECT_EQ(first.type, 12);
    EXPECT_EQ(first.length, 4);
    EXPECT_EQ(first.link, -1);
    EXPECT_EQ(first.secondLink, -1);
    EXPECT_EQ(first.filePosition, -1);
    EXPECT_EQ(first.flag, 0);
    EXPECT_EQ(first.Data(), Block(item, 12, 1));  // shared, not copied

    const BlockLinks links{7, 8, 9};
    item.AddBlock(13, "z", 2, &links);
    const sP2Block* linked = GetItemRecordBlockEntry(item.Record(), 13, 1);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->link, 7);
    EXPECT_EQ(linked->secondLink, 8);
    EXPECT_EQ(linked->filePosition, 9);

    CItemData empty;
    empty.GetFirstBlockEntry(first);
    EXPECT_EQ(first.type, 0);
    EXPECT_EQ(first.link, 0);
    EXPECT_EQ(first.Data(), nullptr);
}

TEST(ItemData, HeaderEntryBecomesABlock)
{
    sHdrEntry entry;
    entry.recordId = 201;
    entry.data = {1, 2, 3, 4};
    entry.link = 11;
    entry.secondLink = 12;
    entry.filePosition = 13;
    entry.flag = 1;
    CItemData item;
    item.AddBlockCopy(&entry);
    item.AddBlockCopy(nullptr);
    const sP2Block* block = GetItemRecordBlockEntry(item.Record(), 201, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->length, 4);
    EXPECT_EQ(block->Data()[3], 4);
    EXPECT_NE(block->Data(), entry.data.data());
    EXPECT_EQ(block->link, 11);
    EXPECT_EQ(block->secondLink, 12);
    EXPECT_EQ(block->filePosition, 13);
    EXPECT_EQ(block->flag, 0);
}

TEST(ItemData, DeletionsKeepTheOrderOfTheSurvivors)
{
    CItemData item;
    for (const char* s : {"a1", "b1", "a2", "c1", "b2"})
        item.AddBlock(s[0], s, 3);

    item.DeleteBlock('a', 2);
    item.DeleteBlock('a', 5);  // no such block
    EXPECT_EQ(item.CountBlocks('a'), 1);
    EXPECT_EQ(Text(Block(item, 'b', 2)), "b2");

    CItemData copy(item.Record());
    copy.DeleteBlocksExceptTypes('a', 'c');
    EXPECT_EQ(copy.CountBlocks('b'), 0);
    EXPECT_EQ(Text(Block(copy, 'a', 1)), "a1");
    EXPECT_EQ(Text(Block(copy, 'c', 1)), "c1");

    CItemData only(item.Record());
    only.DeleteBlocksExceptType('b');
    sP2Block first;
    only.GetFirstBlockEntry(first);
    EXPECT_EQ(Text(first.Data()), "b1");
    EXPECT_EQ(only.CountBlocks('b'), 2);

    item.DeleteBlocksOfType('b');
    EXPECT_EQ(item.CountBlocks('b'), 0);
    EXPECT_EQ(item.CountBlocks('a') + item.CountBlocks('c'), 2);
    item.DeleteBlocksOfType('a');
    item.DeleteBlocksOfType('c');
    ASSERT_NE(item.Record().blocks, nullptr);  // the single item keeps an empty array
    item.DeleteAllBlocks();
    EXPECT_EQ(item.Record().blocks, nullptr);
}

TEST(ItemData, ViewsAndOwningCopiesLeaveTheElementIntact)
{
    sItemData element;
    AddItemRecordBlock(&element, 12, "data", 5);
    std::uint8_t* original = GetItemRecordBlock(element, 12, 1);

    {
        CItemData view(&element);
        EXPECT_FALSE(view.Owns());
        EXPECT_EQ(view.GetBlock(12, 1), original);
    }
    {
        CItemData copy(element);
        EXPECT_TRUE(copy.Owns());
        EXPECT_NE(copy.GetBlock(12, 1), original);
        EXPECT_EQ(Text(copy.GetBlock(12, 1)), "data");
        copy.GetBlock(12, 1)[0] = 'X';
    }
    EXPECT_EQ(GetItemRecordBlock(element, 12, 1), original);
    EXPECT_EQ(Text(original), "data");
}

TEST(ItemData, DetachHandsTheArraysOver)
{
    sItemData out;
    std::uint8_t* data = nullptr;
    {
        CItemData item(typeObject);
        item.AddBlock(12, "abc", 4);
        data = item.GetBlock(12, 1);
        item.DetachRecord(out);
        EXPECT_FALSE(item.Owns());
    }
    EXPECT_EQ(out.type, typeObject);
    EXPECT_EQ(GetItemRecordBlock(out, 12, 1), data);
    EXPECT_EQ(Text(data), "abc");

    // Assigning deep-copies and keeps ownership as it was.
    CItemData other;
    other.AssignRecord(out);
    EXPECT_TRUE(other.Owns());
    EXPECT_NE(other.GetBlock(12, 1), data);
    other.AssignRecord(other.Record());  // onto itself
    EXPECT_EQ(Text(other.GetBlock(12, 1)), "abc");
    EXPECT_EQ(other.CountBlocks(12), 1);
}

TEST(ItemData, DriverSettings)
{
    CItemData item(typeSystem);
    EXPECT_EQ(item.GetDriverSettingsText(), "");
    const auto a = DriverSetting(1, "Baud", "9600");
    const auto b = DriverSetting(2, "Port", "COM1");
    const auto c = DriverSetting(3, "Baud", "19200");
    for (const auto* s : {&a, &b, &c})
        item.AddBlock(256, s->data(), static_cast<std::int32_t>(s->size()));
    item.AddBlock(12, "x", 2);

    EXPECT_EQ(item.GetDriverSettingsText(), "Baud=9600;Port=COM1;Baud=19200;");
    EXPECT_EQ(item.GetDriverSetting("Baud"), "9600");
    EXPECT_EQ(item.GetDriverSetting("baud"), "");
    EXPECT_EQ(item.GetDriverSetting("Parity"), "");

    // A short block gives what it holds and no more.
    CItemData shortItem(typeSystem);
    shortItem.AddBlock(256, a.data(), 12);  // key cut after four bytes, no value
    EXPECT_EQ(shortItem.GetDriverSettingsText(), "Baud=;");
}

TEST(ItemData, SysEntriesAddOnceAndDeleteById)
{
    CItemData item(typeSystem);
    const sSysEntry e = SysEntry(3, "Gyro");
    item.AddSysEntry(e);
    item.AddSysEntry(e);
    ASSERT_NE(item.Record().sysEntries, nullptr);
    EXPECT_EQ(item.Record().sysEntries->size(), 1u);
    sSysEntry f = e;
    f.bytes[700] = 1;
    item.AddSysEntry(f);
    EXPECT_EQ(item.Record().sysEntries->size(), 2u);

    item.DeleteSysEntryById(3);
    EXPECT_EQ(item.Record().sysEntries->size(), 1u);
    EXPECT_EQ(item.Record().sysEntries->front().bytes[700], 1);
    item.DeleteSysEntryById(99);
    EXPECT_EQ(item.Record().sysEntries->size(), 1u);
    item.DeleteSysEntries();
    EXPECT_EQ(item.Record().sysEntries, nullptr);

    // Deep copies of an item with further records own their own.
    item.AddSysEntry(e);
    CItemData copy(item.Record());
    EXPECT_NE(copy.Record().sysEntries, item.Record().sysEntries);
    EXPECT_EQ(*copy.Record().sysEntries, *item.Record().sysEntries);
}

TEST(ItemData, UpdateSysEntriesKeepsIdsAndSuffixes)
{
    CItemData item(typeSystem);
    item.Record().sys = SysEntry(1, "Old");
    item.AddSysEntry(SysEntry(10, "Old [Port A]"));
    item.AddSysEntry(SysEntry(11, "Other"));
    item.AddSysEntry(SysEntry(12, "[x] at start"));

    sSysEntry& inl = item.Record().sys;
    inl.SetRawName("New Gyro");
    inl.SetInt32(40, 123);
    inl.SetInt32(68, 555);
    item.UpdateSysEntriesFromRecord();

    const SysEntryArray& all = *item.Record().sysEntries;
    EXPECT_EQ(all[0].RawName(), "New Gyro [Port A]");
    EXPECT_EQ(all[0].SystemId(), 10);
    EXPECT_EQ(all[0].GetInt32(68), 0);  // its own key kept
    EXPECT_EQ(all[0].GetInt32(40), 123);
    EXPECT_EQ(all[1].RawName(), "New Gyro");
    EXPECT_EQ(all[1].SystemId(), 11);
    EXPECT_EQ(all[2].RawName(), "New Gyro");  // " [" only counts after the first character

    // The suffixed name is cut to 75 characters.
    inl.SetRawName(std::string(74, 'n'));
    item.UpdateSysEntriesFromRecord();
    EXPECT_EQ(all[0].RawName().size(), 75u);
}

TEST(ItemData, SelectSysEntryCopiesBackWithoutSuffix)
{
    CItemData item(typeSystem);
    item.Record().sys = SysEntry(1, "Inline", 5);
    item.SelectSysEntry(7);  // no array: nothing
    EXPECT_EQ(item.Record().sys.RawName(), "Inline");

    sSysEntry a = SysEntry(10, "Gyro [Port A]", 11);
    a.SetInt32(72, 99);
    item.AddSysEntry(a);
    item.AddSysEntry(SysEntry(11, "Second", 12));

    item.SelectSysEntry(11);
    EXPECT_EQ(item.Record().sys.RawName(), "Second");
    EXPECT_EQ(item.Record().sys.SystemType(), 12);
    EXPECT_EQ(item.Record().sys.SystemId(), 1);

    item.SelectSysEntry(-1);
    EXPECT_EQ(item.Record().sys.RawName(), "Gyro");
    EXPECT_EQ(item.Record().sys.SystemType(), 11);
    EXPECT_EQ(item.Record().sys.SystemId(), 1);
    EXPECT_EQ(item.Record().sys.GetInt32(72), 0);

    item.SelectSysEntry(99);
    EXPECT_EQ(item.Record().sys.RawName(), "Gyro");
}

namespace {

std::vector<std::uint8_t> Pattern(std::size_t size, int seed)
{
    std::vector<std::uint8_t> b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(seed * 31 + static_cast<int>(i));
    return b;
}

}  // namespace

// Sub-block buffers share slabs: blocks of every size (empty, small, past a slab's part limit),
// more than one slab holds, keep their own bytes at their own addresses while the items around
// them are freed and others made; a shallow copy shares a buffer, a deep copy does not.
TEST(ItemData, SubBlockBuffersKeepTheirBytesAsItemsComeAndGo)
{
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 100, 1024, 1025, 3000};
    std::vector<sItemData> items(400);
    auto fill = [&](std::size_t n) {
        for (int k = 0; k < 6; ++k) {
            const auto data =
                Pattern(sizes[(n + static_cast<std::size_t>(k)) % std::size(sizes)], static_cast<int>(n) * 6 + k);
            const std::uint8_t none = 0;  // an empty block still needs a source
            AddItemRecordBlock(&items[n], 65, data.empty() ? &none : data.data(),
                               static_cast<std::int32_t>(data.size()));
        }
    };
    auto check = [&](std::size_t n) {
        ASSERT_TRUE(items[n].blocks) << n;
        ASSERT_EQ(items[n].blocks->size(), 6u) << n;
        for (int k = 0; k < 6; ++k) {
            const sP2Block& b = (*items[n].blocks)[static_cast<std::size_t>(k)];
            const auto want =
                Pattern(sizes[(n + static_cast<std::size_t>(k)) % std::size(sizes)], static_cast<int>(n) * 6 + k);
            ASSERT_EQ(std::vector<std::uint8_t>(b.Bytes().begin(), b.Bytes().end()), want) << n << " " << k;
        }
    };
    for (std::size_t n = 0; n < items.size(); ++n)
        fill(n);
    std::vector<const std::uint8_t*> addresses;
    for (const sItemData& item : items)
        for (const sP2Block& b : *item.blocks)
            addresses.push_back(b.Data());
    std::sort(addresses.begin(), addresses.end());
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());

    // Every other item freed, then made again.
    for (std::size_t n = 0; n < items.size(); n += 2)
        FreeItemRecord(items[n]);
    for (std::size_t n = 1; n < items.size(); n += 2)
        check(n);
    for (std::size_t n = 0; n < items.size(); n += 2)
        fill(n);
    for (std::size_t n = 0; n < items.size(); ++n)
        check(n);

    const sItemData shallow = items[3];
    CItemData deep(items[3]);
    deep.GetBlock(65, 2)[0] ^= 0xFF;
    check(3);
    (*items[3].blocks)[1].Data()[0] ^= 0xFF;
    EXPECT_EQ((*shallow.blocks)[1].Data()[0], (*items[3].blocks)[1].Data()[0]);
    (*items[3].blocks)[1].Data()[0] ^= 0xFF;
    for (sItemData& item : items)
        FreeItemRecord(item);
    // The shallow copy keeps its buffers after the items are gone.
    EXPECT_EQ((*shallow.blocks)[5].length, static_cast<std::int32_t>(sizes[(3 + 5) % std::size(sizes)]));
    EXPECT_EQ(std::vector<std::uint8_t>((*shallow.blocks)[5].Bytes().begin(), (*shallow.blocks)[5].Bytes().end()),
              Pattern(sizes[(3 + 5) % std::size(sizes)], 3 * 6 + 5));
}
}  // namespace item_data_test
