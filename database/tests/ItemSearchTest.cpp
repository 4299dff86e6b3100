/*
 * Checks how record blocks and system records are searched, counted, collected and deleted across
 * an array of items. Helpers build zeroed records with keys at chosen offsets and attach them to
 * items, and the fixture sets up three items with known blocks. Many tests then compare a result
 * of the array with a direct lookup in a single item. Block numbers count from 1 and item indexes
 * from 0, and -1 as a key matches any value. Items that a test appends start at index 3.
 */
#include "database/items/ItemSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/bytes/LittleEndian.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"

namespace {

// A zeroed record of `size` bytes with int32 values at the given offsets.
std::vector<std::uint8_t> Record(std::size_t size, std::initializer_list<std::pair<std::size_t, std::int32_t>> fields)
{
    std::vector<std::uint8_t> r(size, 0);
    for (const auto& [offset, value] : fields)
        Zel::le::SetI32(r, offset, value);
    return r;
}

void Add(sItemData& item, ItemBlockType type, const std::vector<std::uint8_t>& data, std::int32_t link = -1)
{
    const BlockLinks links{link, -1, -1};
    AddItemRecordBlock(&item, type, data.data(), static_cast<std::int32_t>(data.size()), &links);
}

// Fills the inline system record whatever the item type is, which lets a test put a matching
// system id into an item whose type must keep it from being found.
sItemData SystemItem(std::int32_t itemType, std::int32_t systemType, std::int32_t systemId)
{
    sItemData item;
    item.type = itemType;
    item.sys.StampHeader();
    item.sys.SetSystemType(systemType);
    item.sys.SetSystemId(systemId);
    return item;
}

}  // namespace

TEST(RecordKeys, FollowTheKeyTable)
{
    // An expected value tells the offset of the key: 104 means offset 4, and -1 means that the
    // type has no such key. Type 200, for example, has its keys at 4 and 20, while type 244 takes
    // key 1 from 16 and key 2 from 8.
    struct Case {
        ItemBlockType type;
        std::int32_t k1, k2, k3;
    } cases[] = {
        {12, 100, -1, -1},  {39, 100, 104, -1}, {134, 100, 108, -1},  {71, 100, 116, -1},  {73, 100, 104, 108},
        {201, 104, -1, -1}, {70, 104, 108, -1}, {200, 104, 120, -1},  {65, 104, 144, -1},  {260, 104, 108, 112},
        {228, 108, -1, -1}, {78, 108, 112, -1}, {258, 108, 112, 116}, {244, 116, 108, -1}, {245, 116, 108, -1},
        {267, 140, -1, -1}, {166, 140, -1, -1}, {1, -1, -1, -1},      {999, -1, -1, -1},
    };
    // Each int32 at offset o holds 100 + o.
    std::vector<std::uint8_t> data(200, 0);
    for (std::int32_t o = 0; o + 4 <= 200; o += 4) {
        Zel::le::SetI32(data, static_cast<std::size_t>(o), 100 + o);
    }
    for (const Case& c : cases) {
        // No row expects 0, so an output that is left unwritten fails.
        std::int32_t k1 = 0, k2 = 0, k3 = 0;
        GetRecordKeys(c.type, data, &k1, &k2, &k3);
        EXPECT_EQ(k1, c.k1) << c.type;
        EXPECT_EQ(k2, c.k2) << c.type;
        EXPECT_EQ(k3, c.k3) << c.type;
    }
    // Type 204 reports its field at 32 plus one as key 2; null outputs are skipped.
    const auto node = Record(40, {{0, 3}, {32, 6}});
    std::int32_t k2 = 0;
    GetRecordKeys(204, node, nullptr, &k2, nullptr);
    EXPECT_EQ(k2, 7);
    // A record too short for a key reads it as missing, never past its end.
    std::int32_t k1 = 0;
    // Type 267 has its key at offset 40, beyond the 20 bytes given here.
    GetRecordKeys(267, std::span<const std::uint8_t>(node.data(), 20), &k1, nullptr, nullptr);
    EXPECT_EQ(k1, -1);
}

class ItemSearch : public ::testing::Test {
protected:
    // Items 0 and 2 hold the same two block types with different keys, and item 1 holds none, so a
    // search has to get past an item without blocks. Type 201 is found by its second int32 (11 or
    // 22), type 12 by its first (5 or 6).
    void SetUp() override
    {
        items.resize(3);
        items[0].type = typeObject;
        Add(items[0], 201, Record(56, {{0, 1}, {4, 11}}));
        Add(items[0], 12, Record(64, {{0, 5}}));
        items[1].type = typeGeneral;
        items[2].type = typeObject;
        Add(items[2], 201, Record(56, {{0, 2}, {4, 22}}), 77);
        Add(items[2], 12, Record(64, {{0, 6}}));
    }
    CItemDataArray items;
};

TEST_F(ItemSearch, FindsBlocksByKeys)
{
    // With three wildcards the first block of the type in item order is found.
    EXPECT_EQ(items.FindBlockByKeys(201, -1, -1, -1), GetItemRecordBlock(items[0], 201, 1));
    EXPECT_EQ(items.FindBlockByKeys(201, 22, -1, -1), GetItemRecordBlock(items[2], 201, 1));
    EXPECT_EQ(items.FindBlockByKeys(201, 33, -1, -1), nullptr);
    EXPECT_EQ(items.FindItemIndexByKeys(12, 6, -1, -1), 2);
    EXPECT_EQ(items.FindItemIndexByKeys(12, 7, -1, -1), -1);
    EXPECT_EQ(items.FindBlockInItemByKeys(0, 201, 22, -1, -1), nullptr);
    EXPECT_EQ(items.FindBlockInItemByKeys(2, 201, 22, -1, -1), GetItemRecordBlock(items[2], 201, 1));
    // Item 1 has no blocks, 3 is one past the last item and -1 lies before the first; none of them
    // may yield a block.
    EXPECT_EQ(items.FindBlockInItemByKeys(1, 201, -1, -1, -1), nullptr);
    EXPECT_EQ(items.FindBlockInItemByKeys(3, 201, -1, -1, -1), nullptr);
    EXPECT_EQ(items.FindBlockInItemByKeys(-1, 201, -1, -1, -1), nullptr);

    // A type without keys matches only the all-wildcard search.
    Add(items[1], 1, Record(56, {}));
    EXPECT_NE(items.FindBlockByKeys(1, -1, -1, -1), nullptr);
    // 0 is a real key value and not a wildcard, and a type without keys reads as -1, so the two
    // differ.
    EXPECT_EQ(items.FindBlockByKeys(1, 0, -1, -1), nullptr);
}

TEST_F(ItemSearch, FindBlockCountsAcrossItems)
{
    // The count runs on from item to item: item 0 holds the first block of type 201, so number 2
    // is the first one inside item 2.
    EXPECT_EQ(items.FindBlock(201, 2), GetItemRecordBlock(items[2], 201, 1));
    EXPECT_EQ(items.FindBlock(201, 3), nullptr);
    EXPECT_EQ(items.FindBlock(201, 0), nullptr);

    sP2Block first;
    items.GetFirstBlockEntry(first, 2);
    EXPECT_EQ(first.type, 201);
    EXPECT_EQ(first.link, 77);
    // The entry still holds the values of item 2, so an item without blocks has to clear it and
    // not just leave it alone.
    items.GetFirstBlockEntry(first, 1);
    EXPECT_EQ(first.type, 0);
    items.GetFirstBlockEntry(first, -1);
    EXPECT_EQ(first.Data(), nullptr);
}

TEST_F(ItemSearch, SystemItemsOnlyOfTheTwoSystemTypes)
{
    sItemData object = SystemItem(typeObject, 5, 9);  // non-system item with a filled inline record
    items.push_back(object);
    items.push_back(SystemItem(typeObjectSystem, 5, 3));
    items.push_back(SystemItem(typeSystem, 11, 4));

    // The three fixture items and the object item come first, so the system items are at 4 and 5.
    EXPECT_EQ(items.FindSystemItemByType(5), &items[4]);
    EXPECT_EQ(items.FindSystemItemByType(11), &items[5]);
    EXPECT_EQ(items.FindSystemItemByType(12), nullptr);
    EXPECT_EQ(items.FindSystemItemById(9), nullptr);
    EXPECT_EQ(items.FindSystemItemById(4), &items[5]);
    EXPECT_EQ(items.FindSystemItemIndexById(3), 4);
    EXPECT_EQ(items.FindSystemItemIndexById(9), -1);
}

TEST_F(ItemSearch, CollectsSystemRecords)
{
    items.push_back(SystemItem(typeSystem, 5, 3));
    sItemData withFurther = SystemItem(typeObjectSystem, 11, 4);
    {
        CItemData view(&withFurther);
        sSysEntry a = withFurther.sys;
        a.SetSystemId(40);
        sSysEntry b = withFurther.sys;
        b.SetSystemId(41);
        b.SetSystemType(12);
        view.AddSysEntry(a);
        view.AddSysEntry(b);
        withFurther.sysEntries = view.Record().sysEntries;
    }
    items.push_back(withFurther);

    // Starts with two entries and ends with three, which shows that the old content is replaced:
    // one inline record from the first item and two further records from the second.
    SysEntryArray entries(2);
    items.CollectSystemEntries(entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].SystemId(), 3);
    EXPECT_EQ(entries[1].SystemId(), 40);
    EXPECT_EQ(entries[2].SystemId(), 41);  // the further records, not the inline one

    // This call appends, unlike the one before, and only the record with system type 12 is added.
    items.CollectSystemEntriesOf(entries, 12);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3].SystemId(), 41);
}

TEST_F(ItemSearch, CollectsBlocksIntoHeaderEntries)
{
    CHdrList list;
    // This entry must be gone after collecting; the four entries expected below are the fixture's
    // blocks alone.
    list.AddEntry(99, 4);
    items.CollectBlocks(list);
    ASSERT_EQ(list.GetCount(), 4u);
    const auto& e = list.Entries();
    EXPECT_EQ(e[0]->recordId, 201);
    EXPECT_EQ(e[1]->recordId, 12);
    EXPECT_EQ(e[2]->recordId, 201);
    EXPECT_EQ(e[2]->link, 77);
    EXPECT_EQ(e[2]->Size(), 56);
    EXPECT_EQ(std::memcmp(e[3]->data.data(), GetItemRecordBlock(items[2], 12, 1), 64), 0);

    std::vector<std::vector<std::uint8_t>> buffers(1);
    items.CollectBlocksOfType(buffers, 12);
    // The buffer present beforehand is dropped: two blocks of type 12 give two buffers, not three.
    // The first byte of the second is the low byte of its key, 6.
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_EQ(buffers[1][0], 6);
}

TEST_F(ItemSearch, DeleteBlocksOfTypeDropsEmptyArrays)
{
    sItemData only;
    Add(only, 12, Record(64, {}));
    items.push_back(only);
    // Item 3 loses its only block and with it the array, while item 0 keeps its array for the
    // block of type 201.
    items.DeleteBlocksOfType(12);
    EXPECT_EQ(items[3].blocks, nullptr);
    ASSERT_NE(items[0].blocks, nullptr);
    EXPECT_EQ(items[0].blocks->size(), 1u);
    EXPECT_EQ(items.FindBlock(12, 1), nullptr);

    items.FreeAll();
    EXPECT_TRUE(items.empty());
}

TEST_F(ItemSearch, CollectsIntoTheSystemDefinitionList)
{
    items.push_back(SystemItem(typeSystem, 5, 3));
    items.push_back(SystemItem(typeSystem, 7, 4));
    CSysDefList list;
    list.Add(sSysEntry{});
    // Replaces the entry added above, whereas CollectSystemEntriesOf below adds to the list, as
    // with the plain array.
    items.CollectSystemEntries(list);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list[0].SystemId(), 3);
    items.CollectSystemEntriesOf(list, 7);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list[2].SystemId(), 4);
}

TEST_F(ItemSearch, BlocksRoundTripThroughHeaderEntries)
{
    CHdrList list;
    items.CollectBlocks(list);
    CItemData rebuilt(typeObject);
    for (const auto& entry : list.Entries())
        rebuilt.AddBlockCopy(entry.get());
    ASSERT_EQ(rebuilt.CountBlocks(201), 2);
    // The second block of type 201 came from item 2, so its link 77 must have passed through the
    // header entry along with the data.
    const sP2Block* second = GetItemRecordBlockEntry(rebuilt.Record(), 201, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->link, 77);
    EXPECT_EQ(std::memcmp(second->Data(), GetItemRecordBlock(items[2], 201, 1), 56), 0);
}
