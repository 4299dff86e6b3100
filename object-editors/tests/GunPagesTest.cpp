/*
 * Checks the functions behind the gun pages and the status translation, which work on an item's
 * blocks or on a raw record and need no widgets. Guns and depth sensors are blocks numbered from 1
 * without gaps, so a count is changed by adding or removing blocks at the top. The translation
 * test loads, changes and stores the table, then reads the record's words directly.
 */
#include <gtest/gtest.h>

#include "database/items/ItemData.h"
#include "object-editors/core/GunPages.h"
#include "object-editors/core/StatusTranslation.h"
#include "objects/dredging/DredgeTypes.h"

#include <cstring>

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;

namespace {

TEST(GunPages, CountsGrowWithNumberedBlocksAndShrinkFromTheTop)
{
    CItemData item(24);
    sGunArrayParameters p = LoadGunParameters(item);  // adds block 54
    ASSERT_NE(item.GetBlock(BlockGunArrayParameters, 1), nullptr);
    p.towingObjectId = 7;
    p.arrayId = 9;
    // Stored before the count is raised, because new guns take the towing object and array from
    // these parameters: gun 2 reads back 7 and 9.
    StoreGunParameters(item, p);
    AdjustGunCount(item, 5);
    AdjustDepthSensorCount(item, 2);
    ASSERT_EQ(CountConsecutiveBlocks(item, BlockGunDefinition), 5);
    sGunDefinition gun;
    ASSERT_TRUE(ReadGun(item, 2, gun));
    EXPECT_EQ(gun.towingObjectId, 7);
    EXPECT_EQ(gun.arrayId, 9);
    EXPECT_EQ(gun.gunNumber, 2);
    gun.x = 1.25f;
    gun.volume = 150;
    WriteGun(item, 2, gun);

    // Rows count from 0 and guns from 1, so gun 2 is rows[1].
    const std::vector<GunListRow> rows = GunRows(item);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].texts, (std::array<std::string, 5>{"1", "0.000", "0.000", "0.000", "0"}));
    EXPECT_EQ(rows[1].texts[1], "1.250");  // every decimal of the survey's resolution
    EXPECT_EQ(rows[1].texts[4], "150");
    EXPECT_EQ(GunRows(item, 2)[1].texts[1], "1.25");

    AdjustGunCount(item, 2);  // guns 5, 4 and 3 go
    ASSERT_EQ(CountConsecutiveBlocks(item, BlockGunDefinition), 2);
    ASSERT_TRUE(ReadGun(item, 2, gun));
    EXPECT_EQ(gun.volume, 150);
    EXPECT_FALSE(ReadGun(item, 3, gun));
    // A negative count is treated as 0 and removes the guns that are left.
    AdjustGunCount(item, -1);
    EXPECT_EQ(CountConsecutiveBlocks(item, BlockGunDefinition), 0);

    sDepthSensorDefinition sensor;
    // The sensors are still there after the last gun went: the two counts run over different
    // blocks.
    ASSERT_TRUE(ReadDepthSensor(item, 2, sensor));
    sensor.serialNumber = "AB12";
    sensor.depthCorrection = 0.5f;
    WriteDepthSensor(item, 2, sensor);
    const std::vector<GunListRow> sensors = DepthSensorRows(item);
    ASSERT_EQ(sensors.size(), 2u);
    EXPECT_EQ(sensors[1].texts, (std::array<std::string, 5>{"2", "AB12", "0.000", "0.000", "0.500"}));
    EXPECT_EQ(LoweredCountQuestion("guns", 48, 10),
              "The number of guns goes down from 48 to 10: guns 11 to 48 and what was entered for them are "
              "removed.\nDo you want to continue?");
    // A raised count loses nothing, so the text is empty and there is nothing to ask.
    EXPECT_EQ(LoweredCountQuestion("guns", 10, 48), "");
    EXPECT_EQ(LoweredCountQuestion("depth sensors", 4, 0).substr(0, 40), "The number of depth sensors goes down fr");
    EXPECT_EQ(sensors[1].number, 2);
}

TEST(StatusTranslation, StoresTheTickedStatusesInCodeOrder)
{
    std::vector<std::uint8_t> record(Zel::Dredging::kDredgingMainRecordSize, 0);
    // An empty table: every status shows its own code, none ticked.
    StatusTranslationFields f = LoadStatusTranslation(record);
    EXPECT_EQ(f.values, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(f.AnyTicked());
    // A table with no status ticked is refused.
    EXPECT_FALSE(StoreStatusTranslation(record, f));

    Zel::Dredging::SetDefaultStatusTranslation(record);
    f = LoadStatusTranslation(record);
    EXPECT_TRUE(f.ticked[1] && f.ticked[3]);
    f.ticked[1] = f.ticked[3] = false;  // Dredging and Dumping not supported
    f.values[4] = 50;
    ASSERT_TRUE(StoreStatusTranslation(record, f));
    auto word = [&](std::size_t at) {
        std::int32_t v;
        std::memcpy(&v, record.data() + at, 4);
        return v;
    };
    EXPECT_EQ(word(Zel::Dredging::kStatusCountOffset), 3);
    // The ticked statuses 1, 3 and 5 are packed to the front, with 50 as the external code of 5.
    // The two entries past the count of 3 still hold 4 and 5, so a reader has to stop at the
    // count.
    const std::int32_t external[5] = {1, 3, 50, 4, 5}, internal[5] = {1, 3, 5, 4, 5};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(word(Zel::Dredging::kStatusExternalOffset + 4 * k), external[k]) << k;
        EXPECT_EQ(word(Zel::Dredging::kStatusInternalOffset + 4 * k), internal[k]) << k;
    }
    f = LoadStatusTranslation(record);
    EXPECT_FALSE(f.ticked[1]);
    EXPECT_EQ(f.values[4], 50);
}

}  // namespace
