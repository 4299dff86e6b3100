#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "controls/wizard/SheetHarness.h"
#include "document/EditModes.h"
#include "document/FixedNodeHeights.h"
#include "document/GeodeticCatalogueTexts.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "geodesy/HeightReference.h"
#include "heights/geoid/GeoidFiles.h"
#include "platform/Prompt.h"
#include "system-editors/items/FixedNodePage.h"
#include "system-editors/core/FixedNodeRules.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace Zel::SystemEditors;
using pagetest::F64;
using pagetest::I32;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::WizardButtons;

namespace {

// ED50 comes first and so has datum index 0, the survey datum; WGS 84 has index 1. The tests
// depend on this order, because blocks store datums by index.
class FixedNode : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        doc.items.push_back(svc::Item(typeDatum, {svc::Datum(1, "ED50", "International", 6378388.0, 297.0)}));
        doc.items.push_back(svc::Item(typeDatum, {svc::Datum(2, "WGS 84", "WGS 84", 6378137.0, 298.257223563)}));
        // Read before the node is added, so it is the index the node is about to get.
        nodeIndex = static_cast<int>(doc.items.size());
        // The name fills 16 characters exactly, which the copy test needs to show the cut. The two
        // letters are the hemispheres that follow the latitude at 608 and the longitude at 624.
        doc.items.push_back(
            svc::Item(typeFixedNode, {svc::FixedNode(90, "Sixteen chars ok").B(608 + 12, 'N').B(624 + 12, 'E')}));
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }
    // An entry that passes every check. Tests change single fields of it, so a refusal can be
    // traced to the changed field.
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
    // Store returns the refusal, so a false result means the entry was accepted and written.
    EXPECT_FALSE(model.Store(e, true));
    const std::uint8_t* b = model.Item().GetBlock(204, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 4), "Pier");
    // Offset 24 holds the grid system; 0 marks a geographic node.
    EXPECT_EQ(I32(b, 24), 0);
    EXPECT_EQ(I32(b, 608), 51);
    EXPECT_EQ(I32(b, 612), 7);
    EXPECT_EQ(b[624 + 12], 'E');
    // The node height is station height plus instrument height: 2.5 + 1.25 = 3.75.
    EXPECT_DOUBLE_EQ(F64(b, 656), 3.75);
    // The datum part of the block starts at 32: datum index at +0, vertical datum at +8, height
    // level at +280. Tests keep the 32 visible in their offsets for this reason.
    EXPECT_EQ(I32(b, 32 + 280), 1000);

    e.grid = true;
    // With no grid system to choose, a grid entry has nothing to refer to and must be refused on
    // that field.
    e.gridSystem = -1;
    const auto refused = model.Store(e, true);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field, FixedNodeModel::Field::GridSystem);
}

TEST_F(FixedNode, ChecksAndGridStore)
{
    using F = FixedNodeModel::Field;
    // Each case spoils one part of a valid entry and names the field that must be reported. The
    // longitude case has a number in range but a latitude letter; the level case also sets a geoid
    // model, so the missing level is what gets refused.
    struct Case {
        void (*change)(FixedNodeModel::Entry&);
        F field;
    } cases[] = {
        {[](FixedNodeModel::Entry& e) { e.name.clear(); }, F::Name},
        {[](FixedNodeModel::Entry& e) { e.latitude = "91;0;0N"; }, F::Latitude},
        {[](FixedNodeModel::Entry& e) { e.longitude = "10;0;0N"; }, F::Longitude},
        {[](FixedNodeModel::Entry& e) { e.datum = -1; }, F::Datum},
        {[](FixedNodeModel::Entry& e) { e.vertical = FixedNodeModel::kNoVertical; }, F::Vertical},
        {[](FixedNodeModel::Entry& e) { e.vertical = 5, e.level = -1; }, F::Level},
        {[](FixedNodeModel::Entry& e) { e.stationHeight = "high"; }, F::StationHeight},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps one case from influencing the next.
        FixedNodeModel model(doc, kModeEdit, nodeIndex);
        FixedNodeModel::Entry e = Geographic();
        c.change(e);
        const auto refused = model.Store(e, true);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->field, c.field) << refused->message;
        // The entry's name is not "Sixteen chars ok", so finding that name still in the block
        // shows that a refused Store changes nothing.
        EXPECT_STREQ(reinterpret_cast<const char*>(model.Item().GetBlock(204, 1) + 4), "Sixteen chars ok");
    }

    // A node on the second datum takes the first datum's ellipsoid as its vertical datum (-1).
    {
        FixedNodeModel onSecond(doc, kModeEdit, nodeIndex);
        FixedNodeModel::Entry e = Geographic();
        e.datum = 1;
        // Negative values name the ellipsoid of another datum as -(index + 1), so -1 stands for
        // datum index 0.
        e.vertical = -1;
        EXPECT_FALSE(onSecond.Store(e, true));
        EXPECT_EQ(I32(onSecond.Item().GetBlock(204, 1), 32 + 8), -1);
    }

    // Grid coordinates are kept as entered, on the first datum; a model file entry is stored as 900.
    FixedNodeModel model(doc, kModeEdit, nodeIndex);
    FixedNodeModel::Entry e = Geographic();
    e.grid = true;
    e.gridSystem = 9;
    e.datum = 1;
    e.easting = "500000.5";
    e.northing = "5700000.25";
    // 999 and 1999 are the codes of a chosen file in the entry; the block gets 900 and 1900
    // instead.
    e.vertical = 999;
    e.level = 1999;
    e.heightOffset = "0.5";
    EXPECT_FALSE(model.Store(e, true));
    const std::uint8_t* b = model.Item().GetBlock(204, 1);
    EXPECT_EQ(I32(b, 24), 9);
    // Northing comes before easting in the block, at 640 and 648.
    EXPECT_DOUBLE_EQ(F64(b, 648), 500000.5);
    EXPECT_DOUBLE_EQ(F64(b, 640), 5700000.25);
    // Datum 1 was entered, but a grid position belongs to the survey datum, so index 0 is stored.
    EXPECT_EQ(I32(b, 32), 0);
    EXPECT_EQ(I32(b, 32 + 8), 900);
    EXPECT_EQ(I32(b, 32 + 280), 1900);
    EXPECT_DOUBLE_EQ(F64(b, 32 + 552), 0.5);
}

TEST_F(FixedNode, CopyAndAttStation)
{
    FixedNodeModel copy(doc, kModeCopy, nodeIndex);
    // The prefix takes 8 characters, which leaves room for the first 8 of the old name, its
    // trailing space included, within 16.
    EXPECT_EQ(copy.Shown().name, "Copy of Sixteen ");

    FixedNodeModel att(doc, kModeEdit, nodeIndex);
    // Has to be set before Store. The entry still carries heights of 2.5 and 1.25, and Store must
    // ignore them.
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
            // A refused finish leaves the sheet open, so the script has to close it with cancel.
            EXPECT_FALSE(h.finish());
            h.cancel();
        });
        EXPECT_FALSE(RunFixedNodeSheet(doc, kModeEdit, nodeIndex).Finished());
    }
    EXPECT_EQ(prompt->Questions().back().text, "Name: please enter a name");
    ScriptedSheetRun run([](SheetHarness& h) {
        // The flags stand for back, next and finish; a sheet with one page offers just finish.
        EXPECT_EQ(h.buttons(), (WizardButtons{false, false, true}));
        h.setText("name", "Jetty");
        h.setText("stationHeight", "4");
        EXPECT_TRUE(h.finish());
    });
    // Drops the question left by the first run, so that the failure text below can show only a new
    // one.
    prompt->Clear();
    Zel::Doc::EditedItem edit = RunFixedNodeSheet(doc, kModeEdit, nodeIndex);
    ASSERT_TRUE(edit.Finished()) << (prompt->Questions().empty() ? "" : prompt->Questions().back().text);
    const std::uint8_t* b = edit.item->GetBlock(204, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 4), "Jetty");
    EXPECT_DOUBLE_EQ(F64(b, 656), 4.0);
    // The sheet returns an edited item of its own and leaves the document's node as it was;
    // putting the result into the document is up to the caller.
    EXPECT_STREQ(reinterpret_cast<const char*>(GetItemRecordBlock(doc.items[nodeIndex], 204, 1) + 4),
                 "Sixteen chars ok");
}

}  // namespace

TEST_F(FixedNode, TheTideTableSheetsNodeIsEditedInPlace)
{
    // The ATT station's node belongs to the tide-table sheet: the page stores into it and keeps nothing.
    CItemData node(doc.items[static_cast<std::size_t>(nodeIndex)]);
    // This constructor works on the caller's item instead of an own copy and marks the node as an
    // ATT station. Store therefore shows up in "node" directly, and TakeItem has nothing to hand
    // over.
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
    // The grid system at 24 picks the direction. With 0, latitude degrees become a northing (51
    // gives 51000.0); otherwise the northing becomes degrees (52000 gives 52). Minutes, seconds,
    // longitude and easting are not touched, so tests can rely on whole degrees of latitude only.
    bool ConvertFixedNode(std::uint8_t* r, std::size_t size) const override
    {
        if (size < 688)
            return false;
        std::int32_t grid, degrees;
        // Copied with memcpy because the record is a plain byte buffer, with no promise of
        // alignment for wider types.
        std::memcpy(&grid, r + 24, 4);
        ++calls;
        if (grid == 0) {
            std::memcpy(&degrees, r + 608, 4);
            const double northing = degrees * 1000.0;
            std::memcpy(r + 640, &northing, 8);
        } else {
            double northing;
            std::memcpy(&northing, r + 640, 8);
            // The cast cuts off the fraction, so 51999.0 would give 51.
            degrees = static_cast<std::int32_t>(northing / 1000.0);
            std::memcpy(r + 608, &degrees, 4);
            // A node entered on a grid may have no hemisphere letter yet, and without one the
            // degrees are no complete latitude.
            r[608 + 12] = 'N';
        }
        return true;
    }
    // Moves a geographic node onto datum index 0.
    bool MoveFixedNodeToSurveyDatum(std::uint8_t* r, std::size_t size) const override
    {
        if (size < 688)
            return false;
        const std::int32_t survey = 0;
        std::memcpy(r + 32, &survey, 4);
        ++moves;
        return true;
    }
    // Mutable because the interface methods that count are const.
    mutable int calls = 0;
    mutable int moves = 0;
};

// A template on a survey datum and WGS 84 whose chart datum is the toy, the prompt scripted.
struct ToyTemplate {
    ToyTemplate()
    {
        Zel::SetPrompt(prompt);
        // The host must know the geodesy service before the document is built from it, which is
        // why the document is created here and not in its member initialiser.
        host.geodesy = geodesy;
        doc = std::make_unique<CTamsoraDoc>(host);
        doc->items.push_back(svc::Item(typeDatum, {svc::Datum(2, "WGS 84", "WGS 84", 6378137.0, 298.257223563)}));
    }
    ~ToyTemplate() { Zel::SetPrompt(nullptr); }
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<ToyGeodesy> geodesy = std::make_shared<ToyGeodesy>();
    Zel::Doc::DocumentHost host;
    std::unique_ptr<CTamsoraDoc> doc;
};

TEST(FixedNodeConversion, SwitchAndStoreConvertThroughTheChartDatum)
{
    ToyTemplate toy;
    const auto& geodesy = toy.geodesy;
    CTamsoraDoc& doc = *toy.doc;
    FixedNodeModel model(doc, 1, -1, 0);
    EXPECT_TRUE(model.CanConvert());
    FixedNodeModel::Entry e = model.Shown();
    e.name = "Pier";
    e.latitude = "51;0;0N";
    e.longitude = "3;0;0E";
    e.vertical = 0;  // the ellipsoid of the node's own datum
    const auto converted = model.ConvertForSwitch(e);
    ASSERT_TRUE(converted);
    // Just the first five characters are compared, so the number of decimals shown does not
    // matter.
    EXPECT_EQ(converted->northing.substr(0, 5), "51000");
    // On the survey datum the height keeps the ellipsoid it was typed on, now a second datum.
    EXPECT_EQ(converted->vertical, -(e.datum + 1));
    // A new node is on the WGS 84 datum: it is moved onto the survey datum before it gets grid
    // coordinates; one on the survey datum is not.
    EXPECT_NE(e.datum, 0);
    EXPECT_EQ(geodesy->moves, 1);
    FixedNodeModel::Entry onSurvey = e;
    onSurvey.datum = 0;
    ASSERT_TRUE(model.ConvertForSwitch(onSurvey));
    EXPECT_EQ(geodesy->moves, 1);
    // The working record is not changed by a switch.
    EXPECT_EQ(model.Shown().name, "");
    EXPECT_FALSE(model.Store(e, true));
    // Store writes the position as typed; this second step fills in the other form, here the
    // northing for 51 degrees. It must come after Store, since it works on the stored record.
    EXPECT_TRUE(model.ConvertStored());
    const std::uint8_t* b = model.Item().GetBlock(204, 1);
    EXPECT_DOUBLE_EQ(F64(b, 640), 51000.0);

    // On a map grid without a local grid the node is stored with the grid kind the chart datum
    // converts (1), and its grid position is converted back.
    doc.items.push_back(svc::Item(typeProjection, {svc::Blk(16, 80).W(0, 1)}));
    FixedNodeModel onGrid(doc, 1, -1, 0);
    const ComboFill grids = onGrid.GridSystems();
    ASSERT_EQ(grids.items.size(), 1u);
    EXPECT_EQ(grids.items[0].data, 1);
    FixedNodeModel::Entry g = onGrid.Shown();
    g.name = "Tide Pole";
    g.grid = true;
    g.gridSystem = grids.items[0].data;
    g.easting = "452000";
    g.northing = "52000";
    EXPECT_FALSE(onGrid.Store(g, true));
    EXPECT_TRUE(onGrid.ConvertStored());
    EXPECT_EQ(I32(onGrid.Item().GetBlock(204, 1), 24), 1);
    // The toy turns the northing 52000 into 52 degrees; the easting plays no part in it.
    EXPECT_EQ(I32(onGrid.Item().GetBlock(204, 1), 608), 52);

    // A chart datum that is not set up converts nothing; the coordinates stay as entered.
    CTamsoraDoc plain;
    FixedNodeModel unconverted(plain, 1, -1, 0);
    EXPECT_FALSE(unconverted.ConvertForSwitch(e));
    EXPECT_FALSE(unconverted.Store(e, true));
    EXPECT_FALSE(unconverted.ConvertStored());
    EXPECT_DOUBLE_EQ(F64(unconverted.Item().GetBlock(204, 1), 640), 0.0);
    Zel::SetPrompt(nullptr);
}

// A position typed on WGS 84 in a template on another survey datum goes onto that datum for its
// grid coordinates; switching back with the grid position untouched gives the position and the
// datum as typed, a changed grid position stays on the survey datum and the page says so.
TEST(FixedNodeConversion, SwitchingBackReturnsToTheDatumTyped)
{
    ToyTemplate toy;
    const auto& prompt = toy.prompt;
    const auto& geodesy = toy.geodesy;
    CTamsoraDoc& doc = *toy.doc;
    ScriptedSheetRun run([&](SheetHarness& h) {
        auto* datum = h.control<QComboBox>("datum");
        auto* vertical = h.control<QComboBox>("verticalDatum");
        ASSERT_TRUE(datum && vertical);
        // Index and label are both remembered: the index shows which datum is selected, the label
        // is needed for the text of the notice.
        const int typedDatum = datum->currentData().toInt();
        ASSERT_NE(typedDatum, 0);  // a new node is on WGS 84, not on the survey datum
        const QString typedDatumText = datum->currentText();
        ASSERT_TRUE(h.setText("name", "Pier"));
        ASSERT_TRUE(h.setText("latitude", "52;27;45.0000N"));
        ASSERT_TRUE(h.setText("longitude", "4;34;41.0000E"));
        const int typedVertical = vertical->currentData().toInt();
        // Read back from the fields instead of reusing the literals, because a field may pad what
        // was typed; the check below trims for the same reason.
        const QString typedLatitude = h.text("latitude"), typedLongitude = h.text("longitude");
        EXPECT_EQ(typedLatitude.trimmed(), "52;27;45.0000N");
        // Later checks compare against this count to tell whether a switch raised a notice.
        const std::size_t asked = prompt->Questions().size();

        h.control<QRadioButton>("grid")->click();
        EXPECT_EQ(h.text("northing").left(5), "52000");
        EXPECT_EQ(geodesy->moves, 1);
        h.control<QRadioButton>("geographic")->click();
        EXPECT_EQ(h.text("latitude"), typedLatitude);
        EXPECT_EQ(h.text("longitude"), typedLongitude);
        // The toy's conversion back does not touch the datum, so this index can return only if the
        // page remembered what was typed.
        EXPECT_EQ(datum->currentData().toInt(), typedDatum);
        EXPECT_EQ(datum->currentText(), typedDatumText);
        EXPECT_EQ(vertical->currentData().toInt(), typedVertical);
        EXPECT_EQ(prompt->Questions().size(), asked);  // nothing to say

        h.control<QRadioButton>("grid")->click();
        // Changing 52000 to 53000 makes the remembered position stale. The page must now convert
        // the new one, which leaves the node on datum 0 and needs exactly one notice.
        ASSERT_TRUE(h.setText("northing", "53000"));
        h.control<QRadioButton>("geographic")->click();
        EXPECT_EQ(datum->currentData().toInt(), 0);
        ASSERT_EQ(prompt->Questions().size(), asked + 1);
        const std::string note = prompt->Questions().back().text;
        EXPECT_NE(note.find("now given on"), std::string::npos) << note;
        EXPECT_NE(note.find("not on " + typedDatumText.toStdString() + " as it was typed"), std::string::npos) << note;
        prompt->Push(Zel::IDYES);
        h.cancel();
    });
    EXPECT_FALSE(RunFixedNodeSheet(doc, kModeNew, -1).Finished());
    Zel::SetPrompt(nullptr);
}

}  // namespace

namespace {

// A chart datum whose height models give `correction` at every node.
class HeightGeodesy : public Zel::Doc::IGeodesyServices, public Zel::Doc::IFixedNodeHeights {
public:
    bool ChartDatumReady() const override { return true; }
    // Writes the node height at 656 as the heights at 664 and 672 plus the correction, and returns
    // the correction. -999.0 means the models have no value at the node; the height is then left
    // alone. A record of another size than 688 bytes also reports no value.
    std::optional<double> CorrectFixedNodeHeight(std::uint8_t* r, std::size_t size, const std::string& project,
                                                 const std::string&) override
    {
        ++calls;
        projectFolder = project;
        if (correction != -999.0) {
            const double height = F64(r, 664) + F64(r, 672) + correction;
            std::memcpy(r + 656, &height, 8);
        }
        return size == 688 ? correction : -999.0;
    }
    double correction = 0.0;
    int calls = 0;
    std::string projectFolder;
};

// Geoid model 5 (3 cm) and level model 1005 (4 cm).
class Accuracies : public IHeightModelCatalogue {
public:
    std::string File(std::int32_t) const override { return {}; }
    std::int32_t FileDatum(std::int32_t) const override { return 0; }
    // Chosen so that the combined deviation comes out even: the root of 0.03² + 0.04² is 0.05.
    double Accuracy(std::int32_t id) const override { return id == 5 ? 0.03 : id == 1005 ? 0.04 : 0.0; }
    std::string DatumName(std::int32_t) const override { return {}; }
    std::string ShortName(std::int32_t) const override { return {}; }
    bool FileIsValid(std::int32_t, std::string&) const override { return false; }
};

class FixedNodeHeights : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        // The catalogue is global, so TearDown must remove it, or later tests would see these
        // accuracies.
        SetHeightModelCatalogue(std::make_shared<Accuracies>());
        host.geodesy = geodesy;
        doc = std::make_unique<CTamsoraDoc>(host);
        doc->items.push_back(svc::Item(typeDatum, {svc::Datum(2, "WGS 84", "WGS 84", 6378137.0, 298.257223563)}));
    }
    void TearDown() override
    {
        SetHeightModelCatalogue(nullptr);
        Zel::SetPrompt(nullptr);
    }
    // Starts from what the model shows, so that the datum and other preset fields stay valid, and
    // then sets a position, heights, geoid model 5 and level model 1005.
    FixedNodeModel::Entry Entry(const FixedNodeModel& model) const
    {
        FixedNodeModel::Entry e = model.Shown();
        e.name = "Quay";
        e.latitude = "52;0;0N";
        e.longitude = "4;0;0E";
        e.stationHeight = "2.5";
        e.instrumentHeight = "1.25";
        e.vertical = 5;
        e.level = 1005;
        e.heightOffset = "0.5";
        return e;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<HeightGeodesy> geodesy = std::make_shared<HeightGeodesy>();
    Zel::Doc::DocumentHost host;
    std::unique_ptr<CTamsoraDoc> doc;
};

TEST_F(FixedNodeHeights, NodeHeightAndModelDeviation)
{
    FixedNodeModel model(*doc, kModeNew, -1, 0);
    geodesy->correction = 1.5;
    EXPECT_FALSE(model.Store(Entry(model), true));
    const std::uint8_t* b = model.Item().GetBlock(204, 1);
    EXPECT_DOUBLE_EQ(F64(b, 656), 2.5 + 1.25 + 1.5);
    EXPECT_NEAR(F64(b, 32 + 560), 0.05, 1e-12) << "root-sum-square of the two models";
    EXPECT_DOUBLE_EQ(F64(b, 32 + 552), 0.5);
    EXPECT_TRUE(prompt->Questions().empty());

    // In feet the deviation is stored in feet; file models keep their files.
    doc->units.SetUnit("Feet", 0.3048);
    FixedNodeModel::Entry e = Entry(model);
    e.vertical = 999;
    e.verticalFile = "/data/Geoid/local.gtx";
    e.level = 1999;
    e.levelFile = "/data/Geoid/river.gtx";
    EXPECT_FALSE(model.Store(e, true));
    // "b" was fetched before this Store; the checks rely on Store writing into the same block
    // rather than replacing it.
    EXPECT_EQ(I32(b, 32 + 8), 900);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 32 + 12), "/data/Geoid/local.gtx");
    EXPECT_EQ(I32(b, 32 + 280), 1900);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 32 + 284), "/data/Geoid/river.gtx");
    EXPECT_EQ(model.Shown().verticalFile, "/data/Geoid/local.gtx");
    // The entry still carries both file names here. Going back to a catalogue model must clear the
    // stored name all the same.
    e.vertical = 5;
    e.level = 1005;
    EXPECT_FALSE(model.Store(e, true));
    EXPECT_NEAR(F64(b, 32 + 560), 0.05 / 0.3048, 1e-12);
    EXPECT_EQ(b[32 + 12], 0) << "a catalogue model keeps no file of the page";

    // A switch of the coordinate form stores without checks: no correction.
    const int calls = geodesy->calls;
    model.ConvertForSwitch(e);
    EXPECT_EQ(geodesy->calls, calls);
}

TEST_F(FixedNodeHeights, ModelsWithoutValueAtTheNodeAsk)
{
    FixedNodeModel model(*doc, kModeNew, -1, 0);
    geodesy->correction = -999.0;
    // Answers are queued before the call that asks, since the prompt is answered from inside
    // Store. Yes means the user wants other models, so Store refuses and points at the height
    // models.
    prompt->Push(Zel::IDYES);
    const auto refused = model.Store(Entry(model), true);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->field, FixedNodeModel::Field::HeightModels);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text,
              "Selected geoid model could not be initialized\nor node position lies outside geoid model area.\n"
              "Do you want to select another height datum combination?");

    // No keeps the models; the node height is station + instrument height.
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(model.Store(Entry(model), true));
    const std::uint8_t* b = model.Item().GetBlock(204, 1);
    EXPECT_EQ(I32(b, 32 + 8), 5);
    EXPECT_DOUBLE_EQ(F64(b, 656), 3.75);

    // The page answers Yes by going back to the survey datum.
    prompt->Push(Zel::IDYES);
    ScriptedSheetRun run([](SheetHarness& h) {
        h.setText("name", "Quay");
        // The correction is still -999.0, so finishing asks again, and the queued Yes keeps the
        // sheet open with the vertical datum set back to 0.
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(h.control<QComboBox>("verticalDatum")->currentData().toInt(), 0);
        h.cancel();
    });
    EXPECT_FALSE(RunFixedNodeSheet(*doc, kModeNew, -1).Finished());
}

// The geoid catalogue with a file model of each kind.
class FileModels : public MinimalGeodeticCatalogueTexts {
public:
    // One method serves both lists: first id 1000 asks for height levels, and other values get the
    // geoid models.
    ComboList GeoidModels(std::int32_t firstId, int, bool) const override
    {
        if (firstId == 1000)
            return {{"No height level", 1000}, {"Level model from file", 1900}};
        return {{"Geoid model from file", 900}};
    }
};

class ModelFileChoice : public ISystemPageDialogs {
public:
    // An empty result stands for cancel. Each call is logged as current file and extensions,
    // joined by a bar, so the test can check what the page passed.
    std::optional<std::string> ChooseHeightModelFile(QWidget*, const std::string& current, const std::string& ext,
                                                     const std::string&) override
    {
        offered.push_back(current + "|" + ext);
        return chosen;
    }
    std::optional<std::string> chosen;
    std::vector<std::string> offered;
};

TEST_F(FixedNodeHeights, FileModelsComeFromTheLineDatabase)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path data = fs::temp_directory_path() / ("tamsora_fixed_node_" + std::to_string(::getpid()));
    fs::create_directories(data / "Geoid");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // sheet looks for it.
    std::ofstream(data / "Geoid" / "local.gtx") << "grid";
    SetGeoidDataFolders({data.string()});
    FileModels catalogue;
    doc->SetGeodeticCatalogueTexts(&catalogue);
    auto dialogs = std::make_shared<ModelFileChoice>();
    SetSystemPageDialogs(dialogs);
    // Zero counts as a valid correction, unlike -999.0, so finishing raises no question.
    geodesy->correction = 0.0;

    dialogs->chosen = (data / "Geoid" / "local.gtx").string();
    ScriptedSheetRun run([](SheetHarness& h) {
        h.setText("name", "Quay");
        // Selecting the file model opens the dialog at once, and the chosen file then appears as
        // entry 999, while the block still gets 900.
        EXPECT_TRUE(h.selectData("verticalDatum", 900));
        // The found file is shown as its own entry.
        EXPECT_EQ(h.control<QComboBox>("verticalDatum")->currentData().toInt(), 999);
        EXPECT_TRUE(h.finish());
    });
    Zel::Doc::EditedItem edit = RunFixedNodeSheet(*doc, kModeNew, -1);
    ASSERT_TRUE(edit.Finished());
    const std::uint8_t* b = edit.item->GetBlock(204, 1);
    EXPECT_EQ(I32(b, 32 + 8), 900);
    // A file in a geoid folder is stored by its name alone.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 32 + 12)), "local.gtx");
    ASSERT_EQ(dialogs->offered.size(), 1u);
    // Nothing stands before the bar because a new node has no model file yet.
    EXPECT_EQ(dialogs->offered[0], "|zgfvom");

    // Cancel still makes the code the file model's.
    dialogs->chosen.reset();
    ScriptedSheetRun second([](SheetHarness& h) {
        h.setText("name", "Quay");
        EXPECT_TRUE(h.selectData("heightLevel", 1900));
        // Without a file there is no entry 1999 to move to, so the selection stays on 1900 and is
        // stored as such.
        EXPECT_EQ(h.control<QComboBox>("heightLevel")->currentData().toInt(), 1900);
        EXPECT_TRUE(h.finish());
    });
    // Edit mode opens a node by its index, so the first result has to be in the document, here as
    // its last item.
    doc->items.push_back(edit.item->Record());
    edit = RunFixedNodeSheet(*doc, kModeEdit, static_cast<int>(doc->items.size()) - 1);
    ASSERT_TRUE(edit.Finished());
    // Assigning the second result replaced the item "b" pointed into, so the block must be fetched
    // again.
    b = edit.item->GetBlock(204, 1);
    EXPECT_EQ(I32(b, 32 + 8), 900) << "the stored file model is shown and kept";
    EXPECT_EQ(I32(b, 32 + 280), 1900);

    SetSystemPageDialogs(nullptr);
    // The catalogue is a local object while the document lives in the fixture, so the document
    // must let go of it before this function ends.
    doc->SetGeodeticCatalogueTexts(nullptr);
    SetGeoidDataFolders({});
    fs::remove_all(data);
}

}  // namespace
