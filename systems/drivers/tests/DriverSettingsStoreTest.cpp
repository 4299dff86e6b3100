/*
 * Checks how the settings of one system travel from the 152-byte blocks of type 256 in an item
 * into a store and back. The tests append raw blocks to the fixture's item, build a store on it,
 * change the store and look at the item's blocks after Save. A store takes its pairs from the item
 * when it is built, so the blocks have to be added first.
 */
#include "systems/drivers/DriverSettingsStore.h"

#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

constexpr std::int32_t kSystemId = 12;

// The array starts zeroed and at most 59 characters are copied, so the key at bytes 8 to 67 ends
// in a zero byte. Bytes 4 to 7, where Save puts the driver number, stay 0.
std::array<std::uint8_t, 152> Block(std::int32_t systemId, const std::string& key, const std::string& value)
{
    std::array<std::uint8_t, 152> block{};
    Zel::le::Put<std::int32_t>(block, 0, systemId);
    std::memcpy(block.data() + 8, key.data(), std::min<std::size_t>(key.size(), 59));
    std::memcpy(block.data() + 68, value.data(), std::min<std::size_t>(value.size(), 59));
    return block;
}

class SettingsStore : public ::testing::Test {
protected:
    SettingsStore()
    {
        item.Record().sys.SetSystemId(kSystemId);
        item.Record().sys.SetDriverId(200010);
    }
    void Add(std::int32_t systemId, const std::string& key, const std::string& value)
    {
        const auto block = Block(systemId, key, value);
        item.AddBlock(256, block.data(), 152);
    }
    std::string KeyOf(int n) const { return reinterpret_cast<const char*>(item.GetBlock(256, n) + 8); }

    CItemData item{37};
};

}  // namespace

TEST_F(SettingsStore, LoadKeepsTheOwnSystemsPairsLastOneWins)
{
    Add(kSystemId, "SYSTEM", "first");
    Add(99, "RAW_BATHY", "1");
    Add(kSystemId, "SYSTEM", "second");
    Add(kSystemId, "RAW_WCD", "0");
    DriverSpecificSettingsStore store(item);
    // Of the four blocks, the one of system 99 is dropped and the two SYSTEM blocks make one pair,
    // which leaves 2.
    EXPECT_EQ(store.Settings().size(), 2u);
    EXPECT_EQ(store.Get("SYSTEM"), "second");
    EXPECT_FALSE(store.Get("RAW_BATHY").has_value());

    store.Save();
    ASSERT_EQ(item.CountBlocks(256), 2);
    EXPECT_EQ(KeyOf(1), "RAW_WCD");
    EXPECT_EQ(KeyOf(2), "SYSTEM");
    const std::uint8_t* block = item.GetBlock(256, 2);
    EXPECT_EQ(Zel::le::I32(std::span<const std::uint8_t>(block, 152), 0), kSystemId);
    EXPECT_EQ(Zel::le::I32(std::span<const std::uint8_t>(block, 152), 4), 200010);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 68), "second");
    for (int i = 128; i < 152; ++i)
        EXPECT_EQ(block[i], 0);
}

TEST_F(SettingsStore, AValueAsLongAsItsFieldSurvivesLoadAndSave)
{
    // The value field holds 84 bytes: a value of 83 characters written by the driver is
    // neither cut on load nor on save.
    const std::string value(83, 'v');
    // Filled by hand because Block() would cut the value to 59 characters; 68 + 83 = 151 leaves
    // the last byte as the terminator.
    std::array<std::uint8_t, 152> block{};
    Zel::le::Put<std::int32_t>(block, 0, kSystemId);
    std::memcpy(block.data() + 8, "SYSTEM", 6);
    std::memcpy(block.data() + 68, value.data(), value.size());
    item.AddBlock(256, block.data(), 152);
    DriverSpecificSettingsStore store(item);
    EXPECT_EQ(store.Get("SYSTEM"), value);
    store.Save();
    EXPECT_EQ(item.GetDriverSetting("SYSTEM"), value);
}

TEST_F(SettingsStore, EmptyStoreRemovesEveryBlock)
{
    DriverSpecificSettingsStore empty(item);
    EXPECT_TRUE(empty.Settings().empty());
    Add(99, "OTHER", "x");
    DriverSpecificSettingsStore store(item);
    EXPECT_TRUE(store.Settings().empty());
    store.Save();
    // The block of system 99 goes too, though the store did not take it in.
    EXPECT_EQ(item.CountBlocks(256), 0);
}

TEST_F(SettingsStore, EditsReachTheItemOnlyOnSaveInKeyOrder)
{
    DriverSpecificSettingsStore store(item);
    const std::string longKey(70, 'K');
    store.Set("SYSTEM", "7125");
    store.Set("RAW_BATHY", "1");
    store.Set("MAX_SNIP_WINDOW", "64");
    store.Set("MANUAL", "yes");
    store.Set(longKey, std::string(80, 'v'));
    EXPECT_EQ(item.CountBlocks(256), 0);
    // Set cuts key and value to 59 characters, and Get still finds the pair by the uncut
    // 70-character key.
    EXPECT_EQ(store.Get(longKey), std::string(59, 'v'));
    store.Set("SYSTEM", "7150");
    store.RetainOnly({"SYSTEM", "RAW_BATHY", "MAX_SNIP_WINDOW", "MANUAL", std::string(59, 'K')});
    store.Save();
    ASSERT_EQ(item.CountBlocks(256), 5);
    EXPECT_EQ(KeyOf(1), std::string(59, 'K'));
    EXPECT_EQ(KeyOf(2), "MANUAL");
    EXPECT_EQ(KeyOf(3), "MAX_SNIP_WINDOW");
    EXPECT_EQ(KeyOf(4), "RAW_BATHY");
    EXPECT_EQ(KeyOf(5), "SYSTEM");

    DriverSpecificSettingsStore again(item);
    EXPECT_EQ(again.Get("SYSTEM"), "7150");
    EXPECT_EQ(again.Get(longKey), std::string(59, 'v'));
    again.RetainOnly({"SYSTEM"});
    EXPECT_EQ(again.Settings().size(), 1u);
}
