#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/TestPaths.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <memory>
#include <unistd.h>

#include "controls/common/tests/StoredDialogRect.h"
#include "controls/core/FileDialogRules.h"
#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "foundation/settings/Registry.h"
#include "object-editors/DxfSettingsDialog.h"
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/core/DxfSettingsModel.h"
#include "object-editors/core/OutlineEditorModel.h"
#include "objects/outline/DxfDrawingExchange.h"
#include "platform/Prompt.h"

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;

namespace {

Drawing ThreeLayers()
{
    Drawing d;
    for (const char* name : {"Hull", "Profile", "Stern"}) {
        DrawingLayer l;
        l.name = name;
        l.id = static_cast<int>(d.layers.size());
        d.layers.push_back(l);
    }
    return d;
}

// An outline polyline through `points`, its first point flagged `firstFlag` (a view's own flag).
std::vector<OutlinePoint> OutlineLine(std::initializer_list<std::array<float, 3>> points, int firstFlag = 0,
                                      int filled = 0)
{
    std::vector<OutlinePoint> l;
    for (const auto& p : points) {
        OutlinePoint q;
        q.x = p[0];
        q.y = p[1];
        q.z = p[2];
        q.first = l.empty() ? firstFlag : 0;
        q.filled = filled;
        q.colour = Rgb(1, 2, 3);
        l.push_back(q);
    }
    return l;
}

TEST(DxfSettingsModel, RowsSectionsAndLayerEntries)
{
    DxfSettingsModel import(DxfSettingsModel::Import);
    std::vector<DxfSettingsModel::Row> rows = import.FillRows();
    EXPECT_EQ(rows.size(), 25u);
    EXPECT_EQ(import.RowCount(), 25);
    EXPECT_EQ(rows[0].label, "[-] General Settings");
    EXPECT_EQ(rows[2].value, "1.0000");
    EXPECT_EQ(rows[4].value, "[#] No Layers Found");
    EXPECT_EQ(rows[5].label, "Shift X");
    EXPECT_EQ(rows[5].value, "0.00 [m]");
    EXPECT_EQ(rows[7].value, "0.0000 [deg]");
    EXPECT_EQ(rows[24].label, "Exclude points only on Z axis ");
    EXPECT_FALSE(import.OkEnabled());

    // Double click on "Shift Y" of the top view collapses it; on "Layer" nothing.
    EXPECT_FALSE(import.Toggle(rows[4]));
    EXPECT_TRUE(import.Toggle(rows[6]));
    rows = import.FillRows();
    EXPECT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[3].label, "[+] Top View");

    DxfSettingsModel exportModel(DxfSettingsModel::Export);
    EXPECT_EQ(exportModel.FillRows().size(), 18u);
    EXPECT_EQ(exportModel.FillRows()[4].value, "");

    // A stored layer index outside the list shows the first entry.
    import.settings.views[0].layerIndex = 7;
    import.expanded[1] = true;
    ASSERT_TRUE(import.SetLayers(ThreeLayers()));
    EXPECT_FALSE(import.SetLayers(Drawing{}));  // no layers: the list stays
    EXPECT_EQ(import.layerTexts.size(), 3u);
    ASSERT_TRUE(import.SetLayers(ThreeLayers()));
    import.FillRows();
    EXPECT_EQ(import.settings.views[0].layerIndex, 0);
    EXPECT_EQ(import.settings.views[0].layerName, "[000]  Hull");
    EXPECT_TRUE(import.OkEnabled());
    import.settings.views[1].layerIndex = 1;
    import.settings.views[2].layerIndex = 1;
    import.CollectChosenLayers();
    EXPECT_EQ(import.settings.chosenLayers, (std::set<int>{0, 1}));

    EXPECT_EQ(DxfSettingsModel::WithDxfExtension("/tmp/ship"), "/tmp/ship.dxf");
    EXPECT_EQ(DxfSettingsModel::WithDxfExtension("/tmp/ship.DxF"), "/tmp/ship.DxF");
    EXPECT_EQ(DxfSettingsModel::WithDxfExtension("/tmp/a.b/ship"), "/tmp/a.b/ship.dxf");
}

TEST(DxfSettingsModel, CellEdits)
{
    DxfSettingsModel m(DxfSettingsModel::Import);
    bool rebuild = false;
    struct Case {
        int section, item;
        const char* text;
        const char* after;
    };
    for (const Case& c :
         {Case{1, 1, "0.50 [m]", "0.00 [m]"}, Case{1, 1, "1.5", "1.50 [m]"}, Case{2, 3, "90", "90.0000 [deg]"},
          Case{5, 0, "abc", "abc"}, Case{4, 0, "zz", "zz"}, Case{5, 2, "Yes", "Yes"}})
        EXPECT_EQ(m.Edit(c.section, c.item, c.text, rebuild), c.after) << c.text;
    EXPECT_EQ(m.settings.views[0].shift1, 1.5);
    EXPECT_EQ(m.settings.views[1].rotation, 90.0);
    EXPECT_EQ(m.settings.scaleFactor, 1.0);
    EXPECT_EQ(m.settings.skipThreshold, 0.1);
    EXPECT_EQ(m.settings.midOrdinateDistance, 0.0);
    EXPECT_TRUE(m.settings.excludeYOnly);

    // The scale factor is taken whole or refused by name: the cell then shows the factor kept.
    for (const char* bad :
         {"1,5", "abc", "0", "-2", "2 x", "inf", "nan", " 2", "", "12345678901234567890", "1000001"}) {
        EXPECT_EQ(m.Edit(0, 1, bad, rebuild), "1.0000") << bad;
        EXPECT_EQ(m.refusal, std::string("Scale Factor: \"") + bad +
                                 "\" is not a number greater than 0 and at most 1000000 (a point is the decimal "
                                 "separator); the scale factor stays 1.0000.");
        EXPECT_EQ(m.settings.scaleFactor, 1.0) << bad;
    }
    EXPECT_EQ(m.Edit(0, 1, "1000000", rebuild), "1000000.0000");
    EXPECT_TRUE(m.refusal.empty());
    EXPECT_EQ(m.Edit(0, 1, "1.5", rebuild), "1.5000");
    EXPECT_TRUE(m.refusal.empty());
    EXPECT_EQ(m.settings.scaleFactor, 1.5);
    EXPECT_EQ(m.Edit(0, 1, "abc", rebuild), "1.5000");  // the factor typed before stays, and shows
    EXPECT_EQ(m.settings.scaleFactor, 1.5);

    // Export: a typed layer name joins the list with the next id, without a prefix.
    DxfSettingsModel e(DxfSettingsModel::Export);
    Drawing two = ThreeLayers();
    two.layers.pop_back();
    e.SetLayers(two);
    e.Edit(2, 0, "Side", rebuild);
    EXPECT_TRUE(rebuild);
    EXPECT_EQ(e.layerTexts.back(), "Side");
    EXPECT_EQ(e.layerIds.back(), 2);
    EXPECT_EQ(e.settings.views[1].layerIndex, 2);
    EXPECT_EQ(e.settings.views[1].layerName, "Side");
    // A listed layer is written under its own name, without the list's number.
    e.Edit(1, 0, "[001]  Profile", rebuild);
    EXPECT_EQ(e.settings.views[0].layerIndex, 1);
    EXPECT_EQ(e.settings.views[0].layerName, "Profile");
    e.settings.views[2].layerIndex = 0;
    EXPECT_EQ(e.FillRows()[14].value, "[000]  Hull");
    EXPECT_EQ(e.settings.views[2].layerName, "Hull");
}

// A drawing read from memory: one per file name; others cannot be read.
class FilesInMemory : public IDrawingExchange {
public:
    int ReadUnits(const std::string&) override { return 6; }
    Drawing Read(const std::string& path, const std::function<bool(int)>&, bool) override
    {
        const auto it = files.find(path);
        if (it == files.end())
            throw std::runtime_error("no such drawing");
        return it->second;
    }
    void Write(const std::string&, const Drawing&) override {}
    std::map<std::string, Drawing> files;
};

// The layer list, the views' layers, shifts and rotations belong to the file they were set for.
TEST(DxfSettingsModel, SettingsBelongToTheirFile)
{
    FilesInMemory io;
    Drawing hull = ThreeLayers();
    DrawingLine line;
    line.vertices = {{0, 0, 0}, {1, 0, 0}};
    hull.layers[2].lines.push_back(line);
    io.files["a.dxf"] = hull;
    Drawing other;
    other.layers.push_back({"0", 0, {}});
    other.layers.push_back({"HULL", 1, {line}});
    io.files["b.dxf"] = other;

    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    DxfSettingsModel m(DxfSettingsModel::Import);
    ASSERT_TRUE(m.ChangeFile("a.dxf", io));
    m.settings.views[0].shift1 = -512345.68;
    m.settings.views[1].layerIndex = 2;
    m.settings.views[2].rotation = 90;
    // The same file again keeps them.
    ASSERT_TRUE(m.ChangeFile("a.dxf", io));
    EXPECT_EQ(m.settings.views[0].shift1, -512345.68);
    EXPECT_EQ(m.settings.views[1].layerIndex, 2);

    // A typed name is read as a chosen one: the new file's layers, nothing of the old file's views.
    bool rebuild = false;
    m.Edit(0, 0, "b.dxf", rebuild);
    EXPECT_TRUE(m.fileTyped);
    EXPECT_TRUE(rebuild);
    ASSERT_TRUE(m.ChangeFile("b.dxf", io));
    EXPECT_FALSE(m.fileTyped);
    EXPECT_EQ(m.layerTexts, (std::vector<std::string>{"[000]  0", "[001]  HULL"}));
    for (const DxfViewSettings& v : m.settings.views) {
        EXPECT_EQ(v.shift1, 0.0);
        EXPECT_EQ(v.rotation, 0.0);
    }
    // The views keep their layers' positions (the side view's 2 is beyond this file's list:
    // its first entry); every view needs a layer to import.
    EXPECT_EQ(m.settings.views[0].layerIndex, 0);
    EXPECT_EQ(m.settings.views[1].layerIndex, 2);
    const std::vector<DxfSettingsModel::Row> rows = m.FillRows();
    EXPECT_EQ(rows[9].value, "[000]  0");  // the side view's layer
    EXPECT_EQ(m.settings.views[1].layerIndex, 0);
    EXPECT_TRUE(m.LayerNamesFilled());
    m.CollectChosenLayers();
    EXPECT_EQ(m.settings.chosenLayers, (std::set<int>{0}));
    bool again = false;
    m.Edit(1, 0, "[001]  HULL", again);
    m.CollectChosenLayers();
    EXPECT_EQ(m.settings.chosenLayers, (std::set<int>{0, 1}));
    m.settings.views[2].layerName.clear();
    EXPECT_FALSE(m.LayerNamesFilled());

    // The stored file chosen again takes its stored views back.
    m.stored = m.settings;
    m.stored.fileName = "a.dxf";
    m.stored.views[0] = {2, "", 7.5, 0, 0};
    m.stored.views[1].layerIndex = 1;
    ASSERT_TRUE(m.ChangeFile("a.dxf", io));
    EXPECT_EQ(m.settings.views[0].layerIndex, 2);
    EXPECT_EQ(m.settings.views[0].shift1, 7.5);
    EXPECT_EQ(m.settings.views[1].layerIndex, 1);
    ASSERT_TRUE(m.ChangeFile("b.dxf", io));
    EXPECT_EQ(m.settings.views[0].shift1, 0.0);

    // A file that cannot be read leaves no list of another file to import from.
    EXPECT_FALSE(m.ChangeFile("gone.dxf", io));
    EXPECT_TRUE(m.layerTexts.empty());
    EXPECT_FALSE(m.OkEnabled());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Unable to read from file: gone.dxf\nno such drawing");
    // Read quietly (the stored file when the dialog opens): no message.
    EXPECT_FALSE(m.ReadLayers(io, true));
    EXPECT_EQ(prompt->Questions().size(), 1u);
    Zel::SetPrompt(nullptr);
}

// An export never puts two views on one layer unless the user gave that layer to each:
// a view left on its stored position shares the entry there with the others only after a
// question; the views keep their layer names through a change of file.
TEST(DxfSettingsModel, ExportViewsShareALayerOnlyWhenGivenItEach)
{
    FilesInMemory io;
    io.files["a.dxf"] = ThreeLayers();
    bool rebuild = false;
    struct Case {
        const char* what;
        const char* file;  // nullptr: a new file
        std::vector<std::pair<int, const char*>> edits;
        std::string shared;
    };
    // Views left on one position take distinct names: the entry, then their own defaults.
    const Case cases[] = {
        {"only the top view named in a new file", nullptr, {{1, "TOP"}}, ""},
        {"stored positions 0 in a listed file", "a.dxf", {}, ""},
        {"the side view given a layer", "a.dxf", {{2, "[001]  Profile"}}, ""},
        {"each view named", nullptr, {{1, "TOP"}, {2, "SIDE"}, {3, "AFT"}}, ""},
        {"one layer given to each view", "a.dxf", {{1, "[000]  Hull"}, {2, "[000]  Hull"}, {3, "[000]  Hull"}}, ""},
        {"the side view given the layer the top view was left on",
         "a.dxf",
         {{2, "[000]  Hull"}},
         "The top and side views would share the layer \"Hull\".\nPlease give each view a layer of its own."},
    };
    for (const Case& c : cases) {
        DxfSettingsModel e(DxfSettingsModel::Export);
        if (c.file)
            ASSERT_TRUE(e.ChangeFile(c.file, io)) << c.what;
        else
            EXPECT_FALSE(e.ChangeFile("new.dxf", io)) << c.what;
        e.FillRows();
        for (const auto& [section, text] : c.edits) {
            e.Edit(section, 0, text, rebuild);
            e.FillRows();
        }
        EXPECT_EQ(e.SharedLayers(), c.shared) << c.what;
    }

    // Another file keeps the views' names: listed where the file has them, typed entries otherwise.
    DxfSettingsModel e(DxfSettingsModel::Export);
    e.ChangeFile("new.dxf", io);
    e.FillRows();
    for (const auto& [section, text] : {std::pair{1, "Hull"}, std::pair{2, "SIDE"}, std::pair{3, "AFT"}}) {
        e.Edit(section, 0, text, rebuild);
        e.FillRows();
    }
    for (const char* file : {"other.dxf", "a.dxf"}) {
        e.ChangeFile(file, io);
        const std::vector<DxfSettingsModel::Row> rows = e.FillRows();
        EXPECT_TRUE(e.OkEnabled()) << file;
        EXPECT_EQ(rows[4].value, file == std::string("a.dxf") ? "[000]  Hull" : "Hull") << file;
        EXPECT_EQ(rows[9].value, "SIDE") << file;
        EXPECT_EQ(rows[14].value, "AFT") << file;
        EXPECT_EQ(e.settings.views[0].layerName, "Hull") << file;
        EXPECT_EQ(e.SharedLayers(), "") << file;
    }
}

// The dimensions of a view count only the shapes in its plane.
TEST(OutlineDimensions, OnlyTheViewsOwnShapesCount)
{
    CShapeList shapes;
    CShape& plan = shapes.AddNew();  // a 100 x 100 triangle in the top view
    for (auto [x, y] : {std::pair{0.f, 0.f}, {100.f, 0.f}, {0.f, 100.f}, {0.f, 0.f}})
        plan.AddVertex(x, y, 0);
    CShape& profile = shapes.AddNew();  // the same on the side layer: y 200..300, z 0..100 at x = 0
    for (auto [y, z] : {std::pair{200.f, 0.f}, {300.f, 0.f}, {200.f, 100.f}, {200.f, 0.f}})
        profile.AddVertex(0, y, z);
    struct Case {
        int view;
        bool any;
        double first, second;
    };
    for (const Case& c :
         {Case{ViewTop, true, 100, 100}, Case{ViewStarboard, true, 100, 100}, Case{ViewAft, false, 0, 0}}) {
        double first = 0, second = 0;
        EXPECT_EQ(ViewDimensions(shapes, c.view, first, second), c.any) << c.view;
        EXPECT_EQ(first, c.first) << c.view;
        EXPECT_EQ(second, c.second) << c.view;
    }
    shapes.At(1).SetVertex(1, {0, 300, 40});
    double length = 0, height = 0;
    ASSERT_TRUE(ViewDimensions(shapes, ViewStarboard, length, height));
    EXPECT_EQ(height, 100.0);
}

TEST(DxfSettingsModel, SettingsKeepTheirValuesInTheStore)
{
    CZELRegistry store("DxfSettingsModelTest");
    DxfSettings s;
    s.fileName = "/data/ship.dxf";
    s.scaleFactor = 0.5;
    s.excludeZOnly = true;
    s.views[2].layerIndex = 3;
    s.views[2].shift2 = -4.25;
    s.views[1].rotation = 12.5;
    SaveDxfSettings(s, &store);
    DxfSettings back;
    LoadDxfSettings(back, &store);
    EXPECT_EQ(back.fileName, s.fileName);
    EXPECT_EQ(back.scaleFactor, 0.5);
    EXPECT_TRUE(back.excludeZOnly);
    EXPECT_EQ(back.views[2].layerIndex, 3);
    EXPECT_EQ(back.views[2].shift2, -4.25);
    EXPECT_EQ(back.views[1].rotation, 12.5);
    LoadDxfSettings(back, nullptr);  // nothing happens
    EXPECT_EQ(back.scaleFactor, 0.5);
}

// A straight piece lying in the planes of two views keeps to the plane whose coordinate is
// zero: its first point moves 1 mm off the other plane. Stored, every shape's first flag is 1.
TEST(OutlineDxf, PolylinesInTwoPlanesKeepToThePlaneAtZero)
{
    struct Case {
        const char* what;
        std::vector<OutlinePoint> polyline;
        std::array<float, 3> first;  // the first point after the import
        bool top, starboard, aft;
    };
    const Case cases[] = {
        {"x and z zero: both views", OutlineLine({{0, 5, 0}, {0, 8, 0}}, 1), {0, 5, 0}, true, true, false},
        {"x zero, z 1: starboard", OutlineLine({{0, 5, 1}, {0, 8, 1}}, 1), {0, 5, 1.001f}, false, true, false},
        {"x 1, z zero: top", OutlineLine({{1, 5, 0}, {1, 8, 0}}, 1), {1.001f, 5, 0}, true, false, false},
        {"y zero, z 2: aft", OutlineLine({{1, 0, 2}, {4, 0, 2}}, 1), {1, 0, 2.001f}, false, false, true},
        {"x 6 and z 0 from any layer: top",
         OutlineLine({{6, -5, 0}, {6, 5, 0}}, 1),
         {6.001f, -5, 0},
         true,
         false,
         false},
        {"a filled plan triangle", OutlineLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 1), {0, 0, 0}, true, false, false},
    };
    std::vector<std::vector<OutlinePoint>> polylines;
    for (const Case& c : cases)
        polylines.push_back(c.polyline);
    const CShapeList shapes = ShapesFromPolylines(polylines);
    ASSERT_EQ(shapes.GetCount(), std::size(cases));
    const std::vector<OutlinePoint> records = shapes.ToOutlinePoints();
    CShapeList stored;
    stored.FromOutlinePoints(records);
    ASSERT_EQ(stored.GetCount(), shapes.GetCount());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        for (const CShapeList* list : std::array<const CShapeList*, 2>{&shapes, &stored}) {
            const CShape& s = list->At(i);
            EXPECT_EQ(s.GetVertex(0).x, c.first[0]);
            EXPECT_EQ(s.GetVertex(0).y, c.first[1]);
            EXPECT_EQ(s.GetVertex(0).z, c.first[2]);
            for (std::size_t k = 1; k < c.polyline.size(); ++k)
                EXPECT_EQ(s.GetVertex(static_cast<int>(k)).y, c.polyline[k].y);
            EXPECT_EQ(s.LiesInView(ViewTop), c.top);
            EXPECT_EQ(s.LiesInView(ViewStarboard), c.starboard);
            EXPECT_EQ(s.LiesInView(ViewAft), c.aft);
        }
    }
    const CShape& filled = shapes.At(std::size(cases) - 1);
    EXPECT_TRUE(filled.m_bFilled);
    EXPECT_EQ(filled.GetVertexCount(), 4);
    EXPECT_EQ(filled.m_crFill, Rgb(1, 2, 3));
    for (std::size_t i = 0, shape = 0, k = 0; i < records.size(); ++i, ++k) {
        if (k == static_cast<std::size_t>(shapes.At(shape).GetVertexCount())) {
            ++shape;
            k = 0;
        }
        EXPECT_EQ(records[i].first, k == 0 ? 1 : 0) << i;
    }
}

// Outlines of the last release flag a piece's own view 2 (top), 3 (starboard) or 4 (aft): read,
// such a piece shows in its view only, and is stored again with the flag 1.
TEST(OutlineDxf, OutlinesFlaggedWithAViewOpenInThatView)
{
    struct Case {
        int flag;
        bool top, starboard, aft;
    };
    for (const Case& c : {Case{2, true, false, false}, Case{3, false, true, false}, Case{1, true, true, false}}) {
        SCOPED_TRACE(c.flag);
        CShapeList old;
        old.FromOutlinePoints(OutlineLine({{0, 5, 0}, {0, 8, 0}}, c.flag));
        ASSERT_EQ(old.GetCount(), 1u);
        EXPECT_EQ(old.At(0).LiesInView(ViewTop), c.top);
        EXPECT_EQ(old.At(0).LiesInView(ViewStarboard), c.starboard);
        EXPECT_EQ(old.At(0).LiesInView(ViewAft), c.aft);
        EXPECT_EQ(old.At(0).GetVertex(1).y, 8.0f);
        EXPECT_EQ(old.ToOutlinePoints()[0].first, 1);
    }
    // Aft: the piece across the ship at y 0, in the top plane too.
    CShapeList aft;
    aft.FromOutlinePoints(OutlineLine({{-3, 0, 0}, {3, 0, 0}, {3, 0, 2}}, 4));
    EXPECT_FALSE(aft.At(0).LiesInView(ViewTop));
    EXPECT_TRUE(aft.At(0).LiesInView(ViewAft));
}

// The dialog has a size grip and keeps its rectangle under product kind 2, group 1.
// A Scale Factor typed into its cell's editor and refused: the cell shows the factor kept once
// the editor has closed, and the refusal names the field.
TEST(DxfSettingsDialog, ARefusedScaleFactorLeavesTheFactorKeptInItsCell)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    DxfDrawingExchange io;
    DxfSettingsDialog dialog(DxfSettingsModel::Import, io, std::make_unique<CZELRegistry>("DxfSettingsDialogTest"));
    dialog.model().settings.scaleFactor = 2.0;
    dialog.fill();
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTableWidget* grid = dialog.grid();
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == "Scale Factor")
            row = r;
    ASSERT_GE(row, 0);
    for (const char* typed : {"1,5", "abc", "0", "-2"}) {
        SCOPED_TRACE(typed);
        prompt->Clear();
        grid->setCurrentCell(row, 1);
        grid->editItem(grid->item(row, 1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The refusal comes once the editor has closed.
        for (int waited = 0; waited < 5000 && prompt->Questions().empty(); waited += 10)
            QTest::qWait(10);
        QTest::qWait(10);
        EXPECT_EQ(grid->item(row, 1)->text().toStdString(), "2.0000");
        EXPECT_EQ(dialog.model().settings.scaleFactor, 2.0);
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text.rfind(std::string("Scale Factor: \"") + typed + "\"", 0), 0u)
            << prompt->Questions()[0].text;
    }
    Zel::SetPrompt(nullptr);
}

// The layers of a chosen file are read with a progress hook in place (a large drawing takes a
// while); a read stopped there leaves no layers of that file and says nothing.
TEST(DxfSettingsDialog, TheLayerReadAsksItsProgressAndCanBeStopped)
{
    struct Hooked : IDrawingExchange {
        int ReadUnits(const std::string&) override { return 6; }
        Drawing Read(const std::string& path, const std::function<bool(int)>&, bool) override
        {
            hooked.push_back(static_cast<bool>(hook));
            if (path == "stopped.dxf")
                throw DxfDrawingExchange::ReadCancelled();
            Drawing d;
            d.layers.push_back({"HULL", 0, {}});
            return d;
        }
        void Write(const std::string&, const Drawing&) override {}
        void SetReadProgress(std::function<bool(double)> h) override { hook = std::move(h); }
        std::function<bool(double)> hook;
        std::vector<bool> hooked;
    } io;
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    Zel::Controls::SetFileChooser(chooser);
    DxfSettingsDialog dialog(DxfSettingsModel::Import, io, std::make_unique<CZELRegistry>("DxfSettingsDialogTest"));
    chooser->PushFile("hull.dxf");
    dialog.browse();
    EXPECT_EQ(dialog.model().layerTexts, std::vector<std::string>{"[000]  HULL"});
    chooser->PushFile("stopped.dxf");
    dialog.browse();
    EXPECT_TRUE(dialog.model().layerTexts.empty());
    EXPECT_FALSE(dialog.model().OkEnabled());
    EXPECT_TRUE(prompt->Questions().empty());
    EXPECT_EQ(io.hooked, (std::vector<bool>{true, true}));
    EXPECT_FALSE(io.hook);  // taken away after the read
    Zel::Controls::SetFileChooser(nullptr);
    Zel::SetPrompt(nullptr);
}

TEST(DxfSettingsDialog, KeepsItsRectangleForTheNextRun)
{
    const std::string app = QCoreApplication::applicationName().toStdString();
    DeleteSettingsKeyTree(app.c_str(), "DXF Settings Dialog", 2, 1);
    DxfDrawingExchange io;
    const QRect placed(110, 70, 520, 540);
    {
        DxfSettingsDialog dialog(DxfSettingsModel::Import, io, std::make_unique<CZELRegistry>("DxfSettingsDialogTest"));
        EXPECT_TRUE(dialog.isSizeGripEnabled());
        dialog.show();
        dialog.setGeometry(placed);
        dialog.reject();
    }
    EXPECT_EQ(StoredDialogRect("DXF Settings Dialog", 2, 1), placed);
    DxfSettingsDialog again(DxfSettingsModel::Export, io, std::make_unique<CZELRegistry>("DxfSettingsDialogTest"));
    EXPECT_EQ(again.geometry(), placed);
    DeleteSettingsKeyTree(app.c_str(), "DXF Settings Dialog", 2, 1);
}

// A file name typed into the grid and followed at once by Import or Export (Enter, or a
// click before the edit's queued read has run) is the file imported or written, with its own layers.
TEST(DxfSettingsDialog, AFileNameTypedJustBeforeImportOrExportIsTheFileUsed)
{
    const auto folder = std::filesystem::temp_directory_path() / ("dxf_typed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    DxfDrawingExchange io;
    const std::string typed = (folder / "typed.dxf").string();
    {
        Drawing d;
        DrawingLine line;
        line.vertices = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
        d.layers.push_back({"HULL", 1, {line}});
        io.Write(typed, d);
    }
    {
        DxfSettingsDialog dialog(DxfSettingsModel::Import, io, std::make_unique<CZELRegistry>("DxfSettingsDialogTest"));
        dialog.fill();
        dialog.editCell(1, QString::fromStdString(typed));  // the Filename row
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.model().settings.fileName, typed);
        EXPECT_EQ(dialog.model().layerNames, (std::vector<std::string>{"0", "HULL"}));
    }
    {
        const std::string proposed = (folder / "Boat.dxf").string();
        const std::string other = (folder / "other.dxf").string();
        DxfSettingsDialog dialog(DxfSettingsModel::Export, io, std::make_unique<CZELRegistry>("DxfSettingsDialogTest"));
        dialog.model().settings.fileName = proposed;
        for (int section = 1; section <= 3; ++section) {
            bool rebuild = false;
            dialog.model().Edit(section, 0, "TOP", rebuild);
        }
        dialog.fill();
        dialog.editCell(1, QString::fromStdString(other));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.model().settings.fileName, other);
        EXPECT_EQ(dialog.model().settings.views[0].layerName, "TOP");
    }
    std::filesystem::remove_all(folder);
}

// Return in an export layer cell takes the typed name and leaves the dialog open; a file
// chosen with "..." keeps the names the views have; Export refuses views on one layer
// that was not given to each of them.
TEST(DxfSettingsDialog, ReturnInALayerCellNamesTheLayerWithoutExporting)
{
    const auto folder = std::filesystem::temp_directory_path() / ("dxf_return_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    Zel::Controls::SetFileChooser(chooser);
    DxfDrawingExchange io;
    {
        DxfSettingsDialog dialog(DxfSettingsModel::Export, io, std::make_unique<CZELRegistry>("DxfSettingsDialogTest"));
        dialog.model().settings.fileName = (folder / "new.dxf").string();
        dialog.fill();
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const auto typeLayer = [&](int view, const char* name) {
            QComboBox* combo = nullptr;  // the grid's own, not one a rebuild left for deletion
            for (int row = 0; row < dialog.grid()->rowCount() && !combo; ++row)
                if (auto* cell = qobject_cast<QComboBox*>(dialog.grid()->cellWidget(row, 1));
                    cell && cell->objectName() == QString("layer%1").arg(view)) {
                    combo = cell;
                    dialog.grid()->scrollToItem(dialog.grid()->item(row, 0));
                }
            if (!combo || !combo->lineEdit())
                return false;
            QCoreApplication::processEvents();
            combo->lineEdit()->setFocus();
            if (!combo->lineEdit()->hasFocus())
                return false;
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), name);
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
            QCoreApplication::processEvents();  // the queued rebuild
            return true;
        };
        ASSERT_TRUE(typeLayer(1, "TOP"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(prompt->Questions().empty());
        EXPECT_EQ(dialog.model().settings.views[0].layerName, "TOP");

        // The side and aft views, left on the only entry, take names of their own.
        EXPECT_EQ(dialog.model().settings.views[1].layerName, "SIDE");
        EXPECT_EQ(dialog.model().settings.views[2].layerName, "AFT");
        EXPECT_TRUE(dialog.model().SharedLayers().empty());

        ASSERT_TRUE(typeLayer(2, "SIDE"));
        ASSERT_TRUE(typeLayer(3, "AFT"));
        EXPECT_TRUE(dialog.isVisible());
        // Another file chosen with "...": the names stay and Export stays enabled.
        chooser->PushFile((folder / "other").string());
        dialog.browse();
        EXPECT_EQ(dialog.model().settings.fileName, (folder / "other.dxf").string());
        EXPECT_TRUE(dialog.model().OkEnabled());
        const char* names[3] = {"TOP", "SIDE", "AFT"};
        for (int row = 0; row < dialog.grid()->rowCount(); ++row)
            if (auto* combo = qobject_cast<QComboBox*>(dialog.grid()->cellWidget(row, 1))) {
                const int view = combo->objectName().mid(5).toInt();
                ASSERT_TRUE(view >= 1 && view <= 3) << row;
                EXPECT_EQ(combo->currentText().toStdString(), names[view - 1]);
            }
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(prompt->Questions().empty());
    }
    Zel::Controls::SetFileChooser(nullptr);
    Zel::SetPrompt(nullptr);
    std::filesystem::remove_all(folder);
}

// An outline in the top, side and aft views, exported through the settings dialog and
// imported again, comes back with each view's own shapes only.
TEST(DxfSettingsDialog, AnExportImportedAgainGivesEachViewItsOwnShapes)
{
    const auto folder = std::filesystem::temp_directory_path() / ("dxf_views_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    const CShapeList outline = ShapesFromPolylines({
        OutlineLine({{5.5f, -15, 0}, {5.5f, 10, 0}, {0, 15, 0}, {-5.5f, 10, 0}, {-5.5f, -15, 0}}, 2),  // top
        OutlineLine({{0, -15, 1}, {0, 15, 1}, {0, 15, 4}, {0, -15, 3}}, 3),                            // side
        OutlineLine({{-5.5f, 0, 1}, {5.5f, 0, 1}, {5.5f, 0, 4}, {-5.5f, 0, 4}}, 4),                    // aft
    });
    ASSERT_EQ(outline.GetCount(), 3u);
    const int views[3] = {ViewTop, ViewStarboard, ViewAft};
    // Per view: the vertices of the shapes lying in it.
    const auto perView = [&](const CShapeList& shapes) {
        std::array<std::vector<std::array<float, 3>>, 3> seen;
        for (int v = 0; v < 3; ++v)
            for (std::size_t i = 0; i < shapes.GetCount(); ++i)
                if (shapes.At(i).LiesInView(views[v]))
                    for (int k = 0; k < shapes.At(i).GetVertexCount(); ++k) {
                        const sVertex p = shapes.At(i).GetVertex(k);
                        seen[static_cast<std::size_t>(v)].push_back({p.x, p.y, p.z});
                    }
        return seen;
    };

    DxfDrawingExchange io;
    const std::string path = (folder / "views.dxf").string();
    DxfSettings written;
    {
        DxfSettingsDialog dialog(DxfSettingsModel::Export, io, std::make_unique<CZELRegistry>("DxfSettingsDialogTest"));
        dialog.model().settings.fileName = path;
        dialog.fill();
        bool rebuild = false;
        dialog.model().Edit(1, 0, "TOP", rebuild);
        dialog.fill();
        dialog.model().Edit(2, 0, "SIDE", rebuild);
        dialog.model().Edit(3, 0, "AFT", rebuild);
        dialog.fill();
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        written = dialog.model().settings;
    }
    DxfOutlineExchange out(io, *prompt, 1.0, "Meters");
    out.SetFromShapes(outline);
    ASSERT_TRUE(out.ExportToDxf(written));

    DxfSettingsModel m(DxfSettingsModel::Import);
    ASSERT_TRUE(m.ChangeFile(path, io));
    const char* names[3] = {"TOP", "SIDE", "AFT"};
    for (std::size_t v = 0; v < 3; ++v)
        for (std::size_t i = 0; i < m.layerNames.size(); ++i)
            if (m.layerNames[i] == names[v])
                m.settings.views[v].layerIndex = m.layerIds[i];
    m.CollectChosenLayers();
    DxfOutlineExchange in(io, *prompt, 1.0, "Meters");
    ASSERT_EQ(in.ImportFromDxf(m.settings), 3);
    const CShapeList back = ShapesFromPolylines(in.polylines);
    EXPECT_EQ(back.GetCount(), 3u);
    const auto before = perView(outline);
    const auto after = perView(back);
    for (std::size_t v = 0; v < 3; ++v)
        EXPECT_EQ(after[v], before[v]) << names[v];
    Zel::SetPrompt(nullptr);
    std::filesystem::remove_all(folder);
}

// Names the layers of the top, side and aft views as the grid's layer cells do, then Export.
int NameLayersAndAccept(DxfSettingsDialog& d, const std::array<const char*, 3>& names)
{
    for (int section = 1; section <= 3; ++section) {
        bool rebuild = false;
        d.model().Edit(section, 0, names[static_cast<std::size_t>(section - 1)], rebuild);
    }
    d.fill();
    d.accept();
    return d.result();
}

class OutlinePageDxf : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        doc = std::make_unique<CTamsoraDoc>(host);
        doc->items.push_back(svc::Item(typeMiscellaneous, {svc::Blk(151, 8).W(0, 700).W(1, 18)}));
        std::filesystem::create_directories(folder);
        setGenerateShapeAnswer([](double&, double&) { return true; });
    }
    void TearDown() override
    {
        VesselPageShape::setDxfDialogHook(nullptr);
        Zel::Controls::SetFileChooser(nullptr);
        setGenerateShapeAnswer(nullptr);
        Zel::SetPrompt(nullptr);
        std::filesystem::remove_all(folder);
    }
    // The outline page of a new vessel "Boat" with its generated outline; null when it did not come.
    static VesselPageShape* ShapePage(Zel::Controls::SheetHarness& h)
    {
        if (!h.setText("name", "Boat"))
            return nullptr;
        while (h.activePage() != static_cast<int>(ObjectPage::Shape))
            if (!h.next())
                return nullptr;
        auto* page = static_cast<VesselPageShape*>(h.page());
        // The page generates its outline shortly after it is shown; a loaded machine takes longer.
        for (int waited = 0; waited < 20000 && page->shapes().GetCount() == 0; waited += 50)
            QTest::qWait(50);
        return page->shapes().GetCount() == 1 ? page : nullptr;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("outline_dxf_" + std::to_string(::getpid()));
    Zel::Doc::DocumentHost host;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

// The settings kept for an exported file hold each view's layer as the written file lists it
// (layer 0 first), so the file chosen again for an import reads every view from its own layer.
TEST_F(OutlinePageDxf, AnExportedFileImportsEachViewFromItsOwnLayer)
{
    const std::string path = (folder / "views").string();
    CObjectWizSheet sheet(1, *doc, -1);
    Zel::Controls::SheetHarness h(sheet);
    VesselPageShape* page = ShapePage(h);
    ASSERT_NE(page, nullptr);
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    chooser->PushFile(path);
    Zel::Controls::SetFileChooser(chooser);
    VesselPageShape::setDxfDialogHook([](DxfSettingsDialog& d) {
        d.model().settings.fileName.clear();
        d.start();
        return NameLayersAndAccept(d, {"Top", "Side", "Aft"});
    });
    page->exportDxfFile();
    ASSERT_TRUE(std::filesystem::exists(path + ".dxf"));
    DxfSettingsModel m(DxfSettingsModel::Import);
    CZELRegistry store("DXF Settings Dialog");
    LoadDxfSettings(m.stored, &store);
    ASSERT_EQ(m.stored.fileName, path + ".dxf");
    ASSERT_TRUE(m.ChangeFile(path + ".dxf", VesselPageShape::Drawings()));
    const char* names[3] = {"Top", "Side", "Aft"};
    for (std::size_t v = 0; v < 3; ++v) {
        const int at = m.settings.views[v].layerIndex;
        ASSERT_GE(at, 0) << names[v];
        ASSERT_LT(static_cast<std::size_t>(at), m.layerNames.size()) << names[v];
        EXPECT_EQ(m.layerNames[static_cast<std::size_t>(at)], names[v]);
    }
}

TEST_F(OutlinePageDxf, OutlineExportedToDxfAndImportedAgain)
{
    const std::string path = (folder / "boat").string();
    CObjectWizSheet sheet(1, *doc, -1);
    Zel::Controls::SheetHarness h(sheet);
    ASSERT_TRUE(h.setText("name", "Boat"));
    ASSERT_TRUE(h.next());
    while (h.activePage() != static_cast<int>(ObjectPage::Shape))
        ASSERT_TRUE(h.next());
    auto* page = static_cast<VesselPageShape*>(h.page());
    // The page generates its outline shortly after it is shown; a loaded machine takes longer.
    for (int waited = 0; waited < 20000 && page->shapes().GetCount() == 0; waited += 50)
        QTest::qWait(50);
    ASSERT_EQ(page->shapes().GetCount(), 1u);
    const int points = page->shapes().GetVertexCount();

    // Export: the file chosen without its extension; the layer names typed.
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    chooser->PushFile(path);
    Zel::Controls::SetFileChooser(chooser);
    VesselPageShape::setDxfDialogHook([](DxfSettingsDialog& d) {
        d.model().settings.fileName.clear();
        d.start();  // no layers: the file choice opens
        EXPECT_EQ(d.model().settings.fileName.substr(d.model().settings.fileName.size() - 4), ".dxf");
        d.accept();  // no layer names yet
        EXPECT_EQ(d.result(), QDialog::Rejected);
        return NameLayersAndAccept(d, {"Top", "Side", "Aft"});
    });
    page->exportDxfFile();
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_FALSE(chooser->FileRequests()[0].open);
    EXPECT_EQ(chooser->FileRequests()[0].filter, "AutoCAD Files (*.dxf)|*.dxf|");
    const auto& asked = prompt->Questions();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[asked.size() - 2].text, "Please fill in the layer names.");
    EXPECT_EQ(asked.back().text, "Exported 1 shape(s) to " + path + ".dxf (layers Top, Side, Aft).");
    ASSERT_TRUE(std::filesystem::exists(path + ".dxf"));

    // Import: the dialog reopens the file just written with its stored settings, each view on
    // its own layer; no file is asked for.
    VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& d) {
        EXPECT_EQ(d.model().settings.fileName, path + ".dxf");
        d.start();
        EXPECT_EQ(chooser->FileRequests().size(), 1u);
        // Layer 0 is in every DXF file.
        EXPECT_EQ(d.model().layerTexts,
                  (std::vector<std::string>{"[000]  0", "[001]  Top", "[002]  Side", "[003]  Aft"}));
        auto* side = d.grid()->findChild<QComboBox*>("layer2");
        EXPECT_NE(side, nullptr);
        if (side) {
            EXPECT_EQ(side->count(), 4);
            EXPECT_EQ(side->currentText().toStdString(), "[002]  Side");
        }
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(d.model().settings.views[static_cast<std::size_t>(v)].layerIndex, v + 1);
        d.accept();
        return d.result();
    });
    page->setShapes(CShapeList{});
    page->importDxfFile();
    ASSERT_EQ(page->shapes().GetCount(), 1u);
    EXPECT_EQ(page->shapes().GetVertexCount(), points);
    EXPECT_TRUE(page->shapes().At(0).IsPlanarZ());
}

// A 3-D polyline comes in its plan view; loose pieces whose ends meet become one closed
// outline through the drawing's own points; a hull in map coordinates is shifted by the
// import, which stores the shift with the file's settings; each import says what it brought.
TEST_F(OutlinePageDxf, DrawnHullsArriveWholeAndWhereTheyBelong)
{
    CObjectWizSheet sheet(1, *doc, -1);
    Zel::Controls::SheetHarness h(sheet);
    VesselPageShape* page = ShapePage(h);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(h.selectData("view", ViewTop));

    const std::vector<std::array<double, 3>> hull{{0, -15, 0}, {5.5, -15, 0}, {5.5, 10, 0},
                                                  {0, 15, 0},  {-5.5, 10, 0}, {-5.5, -15, 0}};
    Drawing d;
    DrawingLine threeD;
    for (std::size_t i = 0; i < hull.size(); ++i)
        threeD.vertices.push_back({hull[i][0], hull[i][1], 1.0 + static_cast<double>(i % 4)});
    threeD.vertices.push_back(threeD.vertices.front());
    d.layers.push_back({"HULL3D", 1, {threeD}});
    DrawingLayer pieces{"PIECES", 2, {}};
    for (std::size_t i : {3u, 0u, 5u, 1u, 4u, 2u}) {
        DrawingLine l;
        l.vertices = {hull[i], hull[(i + 1) % hull.size()]};
        if (i % 2)
            std::reverse(l.vertices.begin(), l.vertices.end());
        pieces.lines.push_back(l);
    }
    d.layers.push_back(pieces);
    DrawingLine far;
    for (const auto& v : hull)
        far.vertices.push_back({v[0] + 512345.678, v[1] + 5812345.432, 0});
    far.vertices.push_back(far.vertices.front());
    d.layers.push_back({"MAP", 3, {far}});
    const std::string path = (folder / "hulls.dxf").string();
    VesselPageShape::Drawings().Write(path, d);

    auto importLayer = [&](int layer) {
        VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& dialog) {
            dialog.model().ChangeFile(path, VesselPageShape::Drawings());
            for (DxfViewSettings& v : dialog.model().settings.views)
                v.layerIndex = 0;
            dialog.model().settings.views[0].layerIndex = layer;
            dialog.fill();
            dialog.accept();
            return dialog.result();
        });
        prompt->Clear();
        page->importDxfFile();
        return prompt->Questions().empty() ? std::string() : prompt->Questions().back().text;
    };
    const auto layerIndex = [&](const char* name) {
        const Drawing read = VesselPageShape::Drawings().Read(path, nullptr, true);
        for (const DrawingLayer& l : read.layers)
            if (l.name == name)
                return l.id;
        return -1;
    };

    std::string said = importLayer(layerIndex("HULL3D"));
    ASSERT_EQ(page->shapes().GetCount(), 1u) << said;
    EXPECT_TRUE(page->shapes().At(0).IsPlanarZ());
    EXPECT_EQ(page->shapes().At(0).GetVertexCount(), 7);
    EXPECT_NE(said.find("1 closed and 0 open outline(s)"), std::string::npos) << said;
    EXPECT_NE(said.find("taken in plan view"), std::string::npos) << said;
    EXPECT_EQ(page->findChild<QLabel*>("dimension1")->text(), "30.000");
    EXPECT_EQ(page->findChild<QLabel*>("dimension2")->text(), "11.000");

    said = importLayer(layerIndex("PIECES"));
    ASSERT_EQ(page->shapes().GetCount(), 1u) << said;
    const CShape& joined = page->shapes().At(0);
    EXPECT_TRUE(joined.m_bClosed);
    ASSERT_EQ(joined.GetVertexCount(), 7);
    for (const sVertex& v : joined.Vertices())
        EXPECT_TRUE(std::any_of(hull.begin(), hull.end(),
                                [&](const auto& p) {
                                    return static_cast<float>(p[0]) == v.x && static_cast<float>(p[1]) == v.y &&
                                           v.z == 0;
                                }))
            << v.x << ", " << v.y << ", " << v.z;
    EXPECT_NE(said.find("6 line and arc piece(s) whose ends meet were joined into 1 outline(s)"), std::string::npos)
        << said;
    EXPECT_EQ(page->findChild<QLabel*>("dimension2")->text(), "11.000");
    // The aft view has no shape of its own.
    ASSERT_TRUE(h.selectData("view", ViewAft));
    EXPECT_EQ(page->findChild<QLabel*>("dimension1")->text(), "N/A");
    ASSERT_TRUE(h.selectData("view", ViewTop));

    said = importLayer(layerIndex("MAP"));
    ASSERT_EQ(page->shapes().GetCount(), 1u) << said;
    EXPECT_NE(said.find("shifted by X -512346.00 m, Y -5812345.00 m"), std::string::npos) << said;
    // Held to 1 mm: the drawing's point less the shift.
    EXPECT_NEAR(page->shapes().At(0).GetVertex(1).x, 5.5 + 512345.678 - 512346, 1e-3);
    EXPECT_NEAR(page->shapes().At(0).GetVertex(1).y, -15 + 5812345.432 - 5812345, 1e-3);
    DxfSettings stored;
    CZELRegistry store("DXF Settings Dialog");
    LoadDxfSettings(stored, &store);
    EXPECT_EQ(stored.fileName, path);
    EXPECT_EQ(stored.views[0].shift1, -512346.0);
    EXPECT_EQ(stored.views[0].shift2, -5812345.0);

    // A file name typed into the grid is read as a chosen one: its own layers, none of the old shift.
    const std::string other = (folder / "other.dxf").string();
    Drawing second;
    second.layers.push_back({"STERN", 1, {threeD}});
    VesselPageShape::Drawings().Write(other, second);
    // A second import reopens the last file with its stored settings, asking for no file.
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    Zel::Controls::SetFileChooser(chooser);
    DxfSettingsDialog dialog(DxfSettingsModel::Import, VesselPageShape::Drawings(), nullptr, page);
    EXPECT_EQ(dialog.model().settings.fileName, path);
    dialog.start();
    EXPECT_TRUE(chooser->FileRequests().empty());
    EXPECT_EQ(dialog.model().settings.fileName, path);
    EXPECT_FALSE(dialog.model().layerTexts.empty());
    EXPECT_EQ(dialog.model().settings.views[0].shift1, -512346.0);
    dialog.editCell(1, QString::fromStdString(other));  // the Filename row
    QTest::qWait(20);
    EXPECT_EQ(dialog.model().settings.fileName, other);
    const auto& texts = dialog.model().layerTexts;
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("STERN") != std::string::npos; }),
              texts.end());
    EXPECT_EQ(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("HULL3D") != std::string::npos; }),
              texts.end());
    EXPECT_EQ(dialog.model().settings.views[0].shift1, 0.0);

    // A loose line in the planes of the top and starboard views keeps to the top view (z 0):
    // its first end moves 1 mm off the starboard view's plane.
    {
        const std::string loose = (folder / "loose.dxf").string();
        Drawing one;
        DrawingLine piece;
        piece.vertices = {{6, -5, 0}, {6, 5, 0}};
        one.layers.push_back({"LOOSE", 1, {piece}});
        VesselPageShape::Drawings().Write(loose, one);
        VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& dialog) {
            dialog.model().ChangeFile(loose, VesselPageShape::Drawings());
            for (DxfViewSettings& v : dialog.model().settings.views)
                v.layerIndex = -1;
            dialog.model().settings.views[0].layerIndex = 1;
            dialog.fill();
            dialog.accept();
            return dialog.result();
        });
        page->importDxfFile();
        ASSERT_EQ(page->shapes().GetCount(), 1u);
        EXPECT_EQ(page->shapes().At(0).GetVertex(0).x, 6.001f);
        EXPECT_EQ(page->shapes().At(0).GetVertex(1).x, 6.0f);
        EXPECT_EQ(page->findChild<QLabel*>("dimension1")->text(), "10.000");
        EXPECT_EQ(page->findChild<QLabel*>("dimension2")->text(), "0.001");
        ASSERT_TRUE(h.selectData("view", ViewStarboard));
        EXPECT_EQ(page->findChild<QLabel*>("dimension1")->text(), "N/A");
        ASSERT_TRUE(h.selectData("view", ViewTop));
    }
}

// A view keeps its stored layer whether that layer holds lines or not: no layer with lines is
// given to a view by itself; a position beyond the list shows the first entry.
TEST(DxfSettingsModel, ViewsKeepTheirStoredLayers)
{
    Drawing d = ThreeLayers();  // Hull, Profile, Stern
    DrawingLine line;
    line.vertices = {{0, 0, 0}, {1, 0, 0}};
    d.layers[1].lines.push_back(line);
    d.layers[2].lines.push_back(line);
    struct Case {
        std::array<int, 3> stored, imported, exported;
    };
    // An export's views on one position take their default names (appended as typed entries 3, 4).
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}, {0, 3, 4}}, Case{{2, 0, 1}, {2, 0, 1}, {2, 0, 1}},
                          Case{{1, 2, 7}, {1, 2, 0}, {1, 2, 0}}})
        for (int mode : {DxfSettingsModel::Import, DxfSettingsModel::Export}) {
            DxfSettingsModel m(mode);
            for (std::size_t v = 0; v < 3; ++v)
                m.settings.views[v].layerIndex = c.stored[v];
            ASSERT_TRUE(m.SetLayers(d));
            m.FillRows();
            const auto& expected = mode == DxfSettingsModel::Import ? c.imported : c.exported;
            for (std::size_t v = 0; v < 3; ++v)
                EXPECT_EQ(m.settings.views[v].layerIndex, expected[v])
                    << "mode " << mode << " view " << v << " stored " << c.stored[v];
            if (mode == DxfSettingsModel::Export && c.stored[1] == 0 && c.stored[2] == 0) {
                EXPECT_EQ(m.settings.views[1].layerName, "SIDE");
                EXPECT_EQ(m.settings.views[2].layerName, "AFT");
            }
        }
}

TEST(DxfSettingsModel, TheExportProposesANewFileBesideTheTemplate)
{
    const auto folder = std::filesystem::temp_directory_path() / ("dxf_propose_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "drawings");
    const std::string source = (folder / "drawings" / "Boat.dxf").string();
    std::ofstream(source) << "0\nEOF\n";
    const std::string db = (folder / "survey1.db").string();
    struct Case {
        std::string templatePath, objectName, source, proposed;
    };
    const Case cases[] = {
        {db, "Boat", source, (folder / "Boat.dxf").string()},
        {"", "Boat", source, (folder / "drawings" / "Boat-2.dxf").string()},  // never the source
        {db, "", source, (folder / "Outline.dxf").string()},
        {db, "a/b", "", (folder / "a_b.dxf").string()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DxfSettingsModel::ProposeExportFile(c.templatePath, c.objectName, c.source), c.proposed)
            << c.templatePath << " " << c.objectName;
    std::ofstream(folder / "Boat.dxf") << "0\nEOF\n";  // an earlier export is not replaced either
    EXPECT_EQ(DxfSettingsModel::ProposeExportFile(db, "Boat", source), (folder / "Boat-2.dxf").string());
    std::filesystem::remove_all(folder);
}

// Imports that bring nothing leave the outline as it was and say why; the
// export proposes a new file and writes the layers' own names.
TEST_F(OutlinePageDxf, ImportsThatBringNothingKeepTheOutline)
{
    doc->databasePath = (folder / "survey1.db").string();
    CObjectWizSheet sheet(1, *doc, -1);
    Zel::Controls::SheetHarness h(sheet);
    VesselPageShape* page = ShapePage(h);
    ASSERT_NE(page, nullptr);
    const int points = page->shapes().GetVertexCount();

    // A drawing with an empty layer "0" and the hull on "HULL".
    const std::string source = (folder / "source.dxf").string();
    {
        DxfSettings s;
        s.fileName = source;
        s.views[0].layerName = "HULL";
        s.views[1].layerName = s.views[2].layerName = "";
        Zel::ScriptedPrompt quiet;
        DxfOutlineExchange write(VesselPageShape::Drawings(), quiet, 1.0, "Meters");
        write.SetFromShapes(page->shapes());
        ASSERT_TRUE(write.ExportToDxf(s));
    }
    const std::string garbage = (folder / "garbage.dxf").string();
    std::ofstream(garbage) << "this is not a drawing\n";

    // Export: a new file beside the template is proposed; the chosen entry's own name is written.
    std::string proposed;
    VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& d) {
        d.model().settings.fileName = source;
        d.start();
        proposed = d.model().settings.fileName;
        const auto& texts = d.model().layerTexts;
        const auto hull = std::find(texts.begin(), texts.end(), "[001]  HULL");
        EXPECT_NE(hull, texts.end());
        return NameLayersAndAccept(d, {"[001]  HULL", "SIDE", "AFT"});
    });
    prompt->Clear();
    page->exportDxfFile();
    EXPECT_EQ(std::filesystem::path(proposed).parent_path(), folder);
    EXPECT_EQ(std::filesystem::path(proposed).extension(), ".dxf");
    EXPECT_NE(proposed, source);
    ASSERT_TRUE(std::filesystem::exists(proposed));
    {
        Drawing written = VesselPageShape::Drawings().Read(proposed, nullptr, true);
        std::vector<std::string> names;
        for (const DrawingLayer& l : written.layers)
            names.push_back(l.name);
        EXPECT_NE(std::find(names.begin(), names.end(), "HULL"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "[001]  HULL"), names.end());
    }
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_EQ(prompt->Questions().back().text, "Exported 1 shape(s) to " + proposed + " (layers HULL, SIDE, AFT).");

    // Bad imports: each says why, and the outline stays.
    struct Case {
        const char* what;
        std::function<void(DxfSettingsDialog&)> choose;
        std::string message;
    };
    const Case cases[] = {
        {"an empty layer",
         [&](DxfSettingsDialog& d) {
             d.model().settings.fileName = source;
             d.start();
             for (DxfViewSettings& v : d.model().settings.views)
                 v.layerIndex = 0;  // layer "0" holds nothing
             d.fill();
         },
         "Nothing to import: the chosen layers ([000]  0) of " + source +
             " hold no lines.\nThe current outline is kept."},
        {"a garbage file after a good one",
         [&](DxfSettingsDialog& d) {
             d.model().settings.fileName = source;
             d.start();
             d.model().settings.fileName = garbage;  // as a file choice does
             d.model().ReadLayers(VesselPageShape::Drawings());
             d.fill();
         },
         "Unable to read from file: " + garbage + "\n"},  // and the reader's reason
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& d) {
            c.choose(d);
            d.accept();
            return d.result();
        });
        prompt->Clear();
        page->importDxfFile();
        ASSERT_FALSE(prompt->Questions().empty());
        const std::string shown = prompt->Questions().back().text;
        if (c.message.back() == '\n') {
            EXPECT_EQ(shown.rfind(c.message, 0), 0u) << shown;
            EXPECT_GT(shown.size(), c.message.size()) << "no reason given";
        } else {
            EXPECT_EQ(shown, c.message);
        }
        ASSERT_EQ(page->shapes().GetCount(), 1u);
        EXPECT_EQ(page->shapes().GetVertexCount(), points);
    }

    // No layer is preselected: the views stay on the stored (empty) layer until the hull's is chosen.
    VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& d) {
        d.model().settings.fileName = source;
        for (DxfViewSettings& v : d.model().settings.views)
            v.layerIndex = 0;
        d.start();
        EXPECT_EQ(d.model().settings.views[0].layerIndex, 0);
        d.model().settings.views[0].layerIndex = 1;
        d.fill();
        d.accept();
        return d.result();
    });
    page->setShapes(CShapeList{});
    page->importDxfFile();
    ASSERT_EQ(page->shapes().GetCount(), 1u);
    EXPECT_EQ(page->shapes().GetVertexCount(), points);
}

}  // namespace

namespace {

// Figures of a closed outline in the top view, metres.
struct Figures {
    double area = 0, perimeter = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
};

Figures FiguresOf(const CShape& shape)
{
    Figures f{0, 0, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    const std::vector<sVertex>& v = shape.Vertices();
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        const double x0 = v[i].x, y0 = v[i].y, x1 = v[i + 1].x, y1 = v[i + 1].y;
        f.area += (x0 * y1 - x1 * y0) / 2;
        f.perimeter += std::hypot(x1 - x0, y1 - y0);
    }
    f.area = std::fabs(f.area);
    for (const sVertex& p : v) {
        f.minX = std::min(f.minX, double(p.x));
        f.maxX = std::max(f.maxX, double(p.x));
        f.minY = std::min(f.minY, double(p.y));
        f.maxY = std::max(f.maxY, double(p.y));
    }
    return f;
}

}  // namespace

// Hulls drawn by ezdxf at test time (a bulged polyline, shuffled lines, a 3-D polyline, a hatch
// with an island, a hull in a rotated block, one far from the origin, drawings in feet and in
// inches) imported through the page, each closed outline's area, perimeter and extents and the
// page's Length and Width compared with shapely's figures of ezdxf's own flattening, to 1 mm
// (the area to 1 mm times the perimeter). The import's curve tolerance is 0.1 mm.
// Oracle: ezdxf 0.18 and shapely 1.8 (object-editors/tests/outline-hulls.py).
TEST_F(OutlinePageDxf, DrawnHullsMatchShapely)
{
    const std::filesystem::path drawings = folder / "hulls";
    int code = -1;
    const std::string made = TamsoraTest::RunOracleCommand(TamsoraTest::OraclePython() + " '" + TAMSORA_SOURCE_DIR +
                                                               "/object-editors/tests/outline-hulls.py' make '" +
                                                               drawings.string() + "' 2>&1",
                                                           code);
    if (code == 77)
        TAMSORA_ORACLE_MISSING("ezdxf or shapely (python3-ezdxf, python3-shapely) is not installed");
    ASSERT_EQ(code, 0) << made;
    std::vector<std::string> files;
    std::map<std::string, std::vector<Figures>> expected;
    std::istringstream lines(made);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string kind, name;
        in >> kind >> name;
        if (kind == "file") {
            files.push_back(name);
        } else if (kind == "outline") {
            Figures f;
            in >> f.area >> f.perimeter >> f.minX >> f.minY >> f.maxX >> f.maxY;
            expected[name].push_back(f);
        }
    }
    ASSERT_EQ(files.size(), 10u) << made;

    CObjectWizSheet sheet(1, *doc, -1);
    Zel::Controls::SheetHarness h(sheet);
    VesselPageShape* page = ShapePage(h);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(h.selectData("view", ViewTop));
    constexpr double mm = 0.001;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string path = (drawings / name).string();
        VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& dialog) {
            DxfSettingsModel& m = dialog.model();
            m.ChangeFile(path, VesselPageShape::Drawings());
            const auto hull = std::find_if(m.layerTexts.begin(), m.layerTexts.end(),
                                           [](const std::string& t) { return t.find("HULL") != std::string::npos; });
            EXPECT_NE(hull, m.layerTexts.end());
            for (DxfViewSettings& v : m.settings.views)
                v.layerIndex = -1;
            m.settings.views[0].layerIndex = m.layerIds[static_cast<std::size_t>(hull - m.layerTexts.begin())];
            m.settings.midOrdinateDistance = 0.0001;
            m.settings.skipThreshold = 0.001;
            dialog.fill();
            dialog.accept();
            return dialog.result();
        });
        prompt->Clear();
        prompt->Push(Zel::IDYES);  // feet and inches converted
        page->importDxfFile();
        const std::string said = prompt->Questions().empty() ? std::string() : prompt->Questions().back().text;
        // The shift the import added for a far drawing, kept with the file's settings.
        DxfSettings stored;
        CZELRegistry store("DXF Settings Dialog");
        LoadDxfSettings(stored, &store);
        const double shiftX = stored.views[0].shift1, shiftY = stored.views[0].shift2;

        const std::vector<Figures>& want = expected[name];
        ASSERT_EQ(page->shapes().GetCount(), want.size()) << said;
        std::vector<bool> taken(want.size(), false);
        double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
        for (std::size_t i = 0; i < page->shapes().GetCount(); ++i) {
            const CShape& shape = page->shapes().At(i);
            EXPECT_TRUE(shape.m_bClosed) << said;
            const Figures got = FiguresOf(shape);
            // The outline it is: the one of the nearest extents.
            std::size_t best = want.size();
            double bestDistance = HUGE_VAL;
            for (std::size_t k = 0; k < want.size(); ++k) {
                const Figures& w = want[k];
                const double d = std::fabs(got.minX - (w.minX + shiftX)) + std::fabs(got.maxY - (w.maxY + shiftY)) +
                                 std::fabs(got.maxX - (w.maxX + shiftX)) + std::fabs(got.minY - (w.minY + shiftY));
                if (!taken[k] && d < bestDistance) {
                    best = k;
                    bestDistance = d;
                }
            }
            ASSERT_LT(best, want.size());
            taken[best] = true;
            const Figures& w = want[best];
            EXPECT_NEAR(got.area, w.area, mm * w.perimeter) << "outline " << i;
            EXPECT_NEAR(got.perimeter, w.perimeter, mm) << "outline " << i;
            EXPECT_NEAR(got.minX, w.minX + shiftX, mm) << "outline " << i;
            EXPECT_NEAR(got.maxX, w.maxX + shiftX, mm) << "outline " << i;
            EXPECT_NEAR(got.minY, w.minY + shiftY, mm) << "outline " << i;
            EXPECT_NEAR(got.maxY, w.maxY + shiftY, mm) << "outline " << i;
            // A hatch comes once: its outer ring filled, its island an unfilled outline.
            if (name.find("hatch") != std::string::npos) {
                EXPECT_EQ(shape.m_bFilled, best == 0) << "outline " << i;
            }
            lo[0] = std::min(lo[0], w.minX), hi[0] = std::max(hi[0], w.maxX);
            lo[1] = std::min(lo[1], w.minY), hi[1] = std::max(hi[1], w.maxY);
        }
        if (name.find("hatch") != std::string::npos) {
            EXPECT_NE(said.find("1 island(s) of hatches or filled areas came as unfilled outlines"), std::string::npos)
                << said;
        }
        if (name == "hatched-loose.dxf") {
            EXPECT_NE(said.find("2 hatch or filled area boundary(ies) drawn also as lines were taken once"),
                      std::string::npos)
                << said;
        }
        // Top view: Length (y) and Width (x) as the page shows them.
        EXPECT_NEAR(std::stod(page->findChild<QLabel*>("dimension1")->text().toStdString()), hi[1] - lo[1], mm);
        EXPECT_NEAR(std::stod(page->findChild<QLabel*>("dimension2")->text().toStdString()), hi[0] - lo[0], mm);
    }
}
