#include <gtest/gtest.h>

#include "controls/wizard/SheetHarness.h"
#include "document/EditModes.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/FixedNodePage.h"
#include "system-editors/FixedNodeRules.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace Zel::SystemEditors;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::WizardButtons;
using pagetest::F64;
using pagetest::I32;

namespace {

class FixedNode : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        doc.items.push_back(svc::Item(typeDatum, {svc::Datum(1, "ED50", "International", 6378388.0, 297.0)}));
        doc.items.push_back(svc::Item(typeDatum, {svc::Datum(2, "WGS 84", "WGS 84", 6378137.0, 298.257223563)}));
        nodeIndex = static_cast<int>(doc.items.size());
        doc.items.push_back(svc::Item(typeFixedNode, {svc::FixedNode(90, "Sixteen chars ok").B(608 + 12, 'N').B(624 + 12, 'E')}));
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }
    FixedNodeModel::Entry Geographic()
    {
        FixedNodeModel::Entry e;
        e.name = "Pier";
        e.latitude = "51;7;30N";
        e.longitude = "1;19;0E";
        e.easting = e.northing = "0";
        e.datum = 0;
        e.stationHeight = "2.5";
        e.instrumentHeight = "1.25";
        e.vertical = 0;
        e.level = 1000;
        e.heightOffset = "0";
        return e;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    CTamsoraDoc doc;
    int nodeIndex = -1;
};

TEST_F(FixedNode, GeographicNodeNeedsNoGridSystem)
{
    FixedNodeModel model(doc, kModeNew, -1);
    EXPECT_TRUE(model.GridSystems().items.empty());  // neither a local grid nor a projection
    const FixedNodeModel::Entry shown = model.Shown();
    EXPECT_FALSE(shown.grid);
    EXPECT_EQ(shown.latitude.back(), 'N');
    EXPECT_EQ(shown.datum, 1);  // the WGS 84 datum's index
    FixedNodeModel::Entry e = Geographic();
    EXPECT_FALSE(model.Store(e, true));
    const std::uint8_t* b = model.Item().GetBlock(204, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 4), "Pier");
    EXPECT_EQ(I32(b, 24), 0);
    EXPECT_EQ(I32(b, 608), 51);
    EXPECT_EQ(I32(b, 612), 7);
    EXPECT_EQ(b[624 + 12], 'E');
    EXPECT_DOUBLE_EQ(F64(b, 656), 3.75);
    EXPECT_EQ(I32(b, 32 + 280), 1000);

    e.grid = true;
    e.gridSystem = -1;
    const auto refused = model.Store(e, true);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field, FixedNodeModel::Field::GridSystem);
}

TEST_F(FixedNode, ChecksAndGridStore)
{
    using F = FixedNodeModel::Field;
    struct Case {
        void (*change)(FixedNodeModel::Entry&);
        F field;
    } cases[] = {
        {[](FixedNodeModel::Entry& e) { e.name.clear(); }, F::Name},
        {[](FixedNodeModel::Entry& e) { e.latitude = "91;0;0N"; }, F::Latitude},
        {[](FixedNodeModel::Entry& e) { e.longitude = "10;0;0N"; }, F::Longitude},
        {[](FixedNodeModel::Entry& e) { e.datum = -1; }, F::Datum},
        {[](FixedNodeModel::Entry& e) { e.vertical = -1; }, F::Vertical},
        {[](FixedNodeModel::Entry& e) { e.vertical = 5, e.level = -1; }, F::Level},
        {[](FixedNodeModel::Entry& e) { e.stationHeight = "high"; }, F::StationHeight},
    };
    for (const Case& c : cases) {
        FixedNodeModel model(doc, kModeEdit, nodeIndex);
        FixedNodeModel::Entry e = Geographic();
        c.change(e);
        const auto refused = model.Store(e, true);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->field, c.field) << refused->message;
        EXPECT_STREQ(reinterpret_cast<const char*>(model.Item().GetBlock(204, 1) + 4), "Sixteen chars ok");
    }

    // Grid coordinates are kept as entered, on the first datum; a model file entry is stored as 900.
    FixedNodeModel model(doc, kModeEdit, nodeIndex);
    FixedNodeModel::Entry e = Geographic();
    e.grid = true;
    e.gridSystem = 9;
    e.datum = 1;
    e.easting = "500000.5";
    e.northing = "5700000.25";
    e.vertical = 999;
    e.level = 1999;
    e.heightOffset = "0.5";
    EXPECT_FALSE(model.Store(e, true));
    const std::uint8_t* b = model.Item().GetBlock(204, 1);
    EXPECT_EQ(I32(b, 24), 9);
    EXPECT_DOUBLE_EQ(F64(b, 648), 500000.5);
    EXPECT_DOUBLE_EQ(F64(b, 640), 5700000.25);
    EXPECT_EQ(I32(b, 32), 0);
    EXPECT_EQ(I32(b, 32 + 8), 900);
    EXPECT_EQ(I32(b, 32 + 280), 1900);
    EXPECT_DOUBLE_EQ(F64(b, 32 + 552), 0.5);
}

TEST_F(FixedNode, CopyAndAttStation)
{
    FixedNodeModel copy(doc, kModeCopy, nodeIndex);
    EXPECT_EQ(copy.Shown().name, "Copy of Sixteen ");

    FixedNodeModel att(doc, kModeEdit, nodeIndex);
    att.SetAttStation(true);
    EXPECT_FALSE(att.Store(Geographic(), true));
    const std::uint8_t* b = att.Item().GetBlock(204, 1);
    EXPECT_DOUBLE_EQ(F64(b, 664), 0.0);  // not entered on a station's page
    EXPECT_DOUBLE_EQ(F64(b, 656), 0.0);
}

TEST_F(FixedNode, SheetFinishesWithTheNode)
{
    {
        ScriptedSheetRun run([](SheetHarness& h) {
            h.setText("name", "");
            EXPECT_FALSE(h.finish());
            h.cancel();
        });
        EXPECT_FALSE(RunFixedNodeSheet(doc, kModeEdit, nodeIndex).Finished());
    }
    EXPECT_EQ(prompt->Questions().back().text, "Please enter a name");
    ScriptedSheetRun run([](SheetHarness& h) {
        EXPECT_EQ(h.buttons(), (WizardButtons{false, false, true}));
        h.setText("name", "Jetty");
        h.setText("stationHeight", "4");
        EXPECT_TRUE(h.finish());
    });
    prompt->Clear();
    Zel::Doc::EditedItem edit = RunFixedNodeSheet(doc, kModeEdit, nodeIndex);
    ASSERT_TRUE(edit.Finished()) << (prompt->Questions().empty() ? "" : prompt->Questions().back().text);
    const std::uint8_t* b = edit.item->GetBlock(204, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 4), "Jetty");
    EXPECT_DOUBLE_EQ(F64(b, 656), 4.0);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetItemRecordBlock(doc.items[nodeIndex], 204, 1) + 4),
                 "Sixteen chars ok");
}

}  // namespace

TEST_F(FixedNode, TheTideTableSheetsNodeIsEditedInPlace)
{
    // The ATT station's node belongs to the tide-table sheet: the page stores into it and keeps nothing.
    CItemData node(doc.items[static_cast<std::size_t>(nodeIndex)]);
    FixedNodeModel model(doc, node);
    EXPECT_TRUE(model.AttStation());
    EXPECT_EQ(model.Shown().name, "Sixteen chars ok");
    EXPECT_FALSE(model.Store(Geographic(), true));
    EXPECT_STREQ(reinterpret_cast<const char*>(node.GetBlock(204, 1) + 4), "Pier");
    EXPECT_EQ(model.TakeItem(), nullptr);
    std::unique_ptr<Zel::Controls::WizardPage> page(MakeAttFixedNodePage(doc, node));
    EXPECT_NE(page, nullptr);
}

namespace {

// A chart datum that turns whole degrees into grid metres and back.
class ToyGeodesy : public Zel::Doc::IGeodesyServices {
public:
    std::uint32_t ChartDatumState() const override { return 1; }
    bool ConvertFixedNode(std::uint8_t* r, std::size_t size) const override
    {
        if (size < 688)
            return false;
        std::int32_t grid, degrees;
        std::memcpy(&grid, r + 24, 4);
        ++calls;
        if (grid == 0) {
            std::memcpy(&degrees, r + 608, 4);
            const double northing = degrees * 1000.0;
            std::memcpy(r + 640, &northing, 8);
        } else {
            double northing;
            std::memcpy(&northing, r + 640, 8);
            degrees = static_cast<std::int32_t>(northing / 1000.0);
            std::memcpy(r + 608, &degrees, 4);
            r[608 + 12] = 'N';
        }
        return true;
    }
    mutable int calls = 0;
};

TEST(FixedNodeConversion, SwitchAndStoreConvertThroughTheChartDatum)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    auto geodesy = std::make_shared<ToyGeodesy>();
    Zel::Doc::DocumentHost host;
    host.geodesy = geodesy;
    CTamsoraDoc doc(host);
    doc.items.push_back(svc::Item(typeDatum, {svc::Datum(2, "WGS 84", "WGS 84", 6378137.0, 298.257223563)}));
    FixedNodeModel model(doc, 1, -1, 0);
    EXPECT_TRUE(model.CanConvert());
    FixedNodeModel::Entry e = model.Shown();
    e.name = "Pier";
    e.latitude = "51;0;0N";
    e.longitude = "3;0;0E";
    const auto converted = model.ConvertForSwitch(e);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->northing.substr(0, 5), "51000");
    // The working record is not changed by a switch.
    EXPECT_EQ(model.Shown().name, "");
    EXPECT_FALSE(model.Store(e, true));
    EXPECT_TRUE(model.ConvertStored());
    const std::uint8_t* b = model.Item().GetBlock(204, 1);
    EXPECT_DOUBLE_EQ(F64(b, 640), 51000.0);

    // A chart datum that is not set up converts nothing; the coordinates stay as entered.
    CTamsoraDoc plain;
    FixedNodeModel unconverted(plain, 1, -1, 0);
    EXPECT_FALSE(unconverted.ConvertForSwitch(e));
    EXPECT_FALSE(unconverted.Store(e, true));
    EXPECT_FALSE(unconverted.ConvertStored());
    EXPECT_DOUBLE_EQ(F64(unconverted.Item().GetBlock(204, 1), 640), 0.0);
    Zel::SetPrompt(nullptr);
}

}  // namespace
