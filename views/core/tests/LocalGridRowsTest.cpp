/*
 * Checks the derived azimuth, angle, distance and scale rows that the property pane adds to a
 * two-point grid item. They need both the advanced-user flag in the pane context and a local grid
 * supplied by the host's geodesy service, so the test builds the pane without each in turn, then
 * with both, and finally in feet.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "geodesy/ClassicProjection.h"
#include "views/core/PropertySheet.h"
#include "views/core/tests/ViewsFixture.h"

using namespace Zel::Views;

namespace {

struct LocalGridGeodesy : Zel::Doc::IGeodesyServices {
    // Held by value and handed out by address, so the pointer stays valid only while the service
    // lives. The host's shared pointer keeps it alive during the test.
    CLocalGrid grid{nullptr};
    LocalGridGeodesy()
    {
        // Construction grid: north over 100; projection grid: east over 200 (rotation 90°, scale 0.5).
        const std::array<double, 12> points = {0, 0, 0, 0, 100, 0, 1000, 2000, 0, 1200, 2000, 0};
        // Four points of three coordinates each: the first two span the construction grid, the
        // last two the projection grid. Scale is 100 / 200 = 0.5, and rotation is 90 - 0 = 90
        // degrees.
        grid.SetCommonPoints(points);
    }
    const CProjection* ChartDatumProjection() const override { return &grid; }
};

int AddTwoPointGrid(CTamsoraDoc& doc)
{
    // The block has the declared record size but never less than 176 bytes. Apart from the leading
    // type it is all zeros, so the distances checked later cannot come from the item itself.
    const int size = GetHeaderRecordSize(236);
    std::vector<std::uint8_t> g(static_cast<std::size_t>(size > 176 ? size : 176), 0);
    const std::int32_t type = 1002;
    std::memcpy(g.data(), &type, 4);
    CItemData item(18);
    item.AddBlock(236, g.data(), static_cast<std::int32_t>(g.size()));
    sItemData record;
    item.DetachRecord(record);
    doc.items.push_back(std::move(record));
    return static_cast<int>(doc.items.size()) - 1;
}

}  // namespace

TEST(LocalGridRows, TwoPointGridShowsDerivedValuesOnlyForAdvancedUsersWithALocalGrid)
{
    auto doc = viewstest::NewTemplate();
    const int index = AddTwoPointGrid(*doc);
    PaneContext advanced;
    advanced.advancedUserSupport = true;

    const std::string plain = BuildPropertySheet(*doc, index, advanced).Dump();
    EXPECT_EQ(plain.find("Distance"), std::string::npos) << plain;  // no chart datum projection

    doc->Host().geodesy = std::make_shared<LocalGridGeodesy>();
    // The default context lacks the advanced flag, so the rows stay hidden although a grid is now
    // available.
    const std::string basic = BuildPropertySheet(*doc, index).Dump();
    EXPECT_EQ(basic.find("Distance"), std::string::npos) << basic;

    const std::string dump = BuildPropertySheet(*doc, index, advanced).Dump();
    const auto construction = dump.find("Common Point: Construction Grid");
    const auto projection = dump.find("Common Point: Projection Grid");
    ASSERT_NE(construction, std::string::npos) << dump;
    ASSERT_NE(projection, std::string::npos) << dump;
    // The dump is cut in two at the second heading, so that a value found in one section cannot
    // satisfy a check meant for the other.
    const std::string local = dump.substr(construction, projection - construction);
    const std::string global = dump.substr(projection);
    EXPECT_NE(local.find("Azimuth: 0.000000"), std::string::npos) << local;
    EXPECT_NE(local.find("Angle: 90.000000"), std::string::npos) << local;
    EXPECT_NE(local.find("Distance: 100.000"), std::string::npos) << local;
    EXPECT_NE(local.find("Scale Easting: 0.500000000000"), std::string::npos) << local;
    EXPECT_NE(global.find("Azimuth: 90.000000"), std::string::npos) << global;
    EXPECT_NE(global.find("Distance: 200.000"), std::string::npos) << global;
    // Scale rows belong to the construction section only.
    EXPECT_EQ(global.find("Scale"), std::string::npos) << global;
    EXPECT_EQ(dump.substr(dump.size() - 5), "----\n");

    // The set-up's grid works in metres: in a feet template the distances show in feet.
    viewstest::UseSurveyUnit(*doc, "International Feet", 0.3048);
    const std::string feet = BuildPropertySheet(*doc, index, advanced).Dump();
    // 100 / 0.3048 = 328.084 and 200 / 0.3048 = 656.168.
    EXPECT_NE(feet.find("Distance: 328.084"), std::string::npos) << feet;
    EXPECT_NE(feet.find("Distance: 656.168"), std::string::npos) << feet;
}
