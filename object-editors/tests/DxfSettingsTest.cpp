#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "foundation/settings/Registry.h"
#include "object-editors/DxfSettingsDialog.h"
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/core/DxfSettingsModel.h"
#include "object-editors/core/OutlineEditorModel.h"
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
    for (const Case& c : {Case{1, 1, "0.50 [m]", "0.00 [m]"}, Case{1, 1, "1.5", "1.50 [m]"},
                          Case{2, 3, "90", "90.0000 [deg]"}, Case{0, 1, "2 x", "2 x"}, Case{5, 0, "abc", "abc"},
                          Case{4, 0, "zz", "zz"}, Case{5, 2, "Yes", "Yes"}})
        EXPECT_EQ(m.Edit(c.section, c.item, c.text, rebuild), c.after) << c.text;
    EXPECT_EQ(m.settings.views[0].shift1, 1.5);
    EXPECT_EQ(m.settings.views[1].rotation, 90.0);
    EXPECT_EQ(m.settings.scaleFactor, 1.0);
    EXPECT_EQ(m.settings.skipThreshold, 0.1);
    EXPECT_EQ(m.settings.midOrdinateDistance, 0.0);
    EXPECT_TRUE(m.settings.excludeYOnly);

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
    e.Edit(1, 0, "[001]  Profile", rebuild);
    EXPECT_EQ(e.settings.views[0].layerName, "[001]  Profile");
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

TEST(OutlineDxf, PolylinesInTwoPlanesAreNudgedOutOfOne)
{
    auto line = [](std::initializer_list<std::array<float, 3>> points, int filled = 0) {
        std::vector<OutlinePoint> l;
        for (const auto& p : points) {
            OutlinePoint q;
            q.x = p[0];
            q.y = p[1];
            q.z = p[2];
            q.filled = filled;
            q.colour = Rgb(1, 2, 3);
            l.push_back(q);
        }
        return l;
    };
    const CShapeList shapes = ShapesFromPolylines({line({{0, 5, 0}, {0, 8, 0}}), line({{0, 5, 1}, {0, 8, 1}}),
                                                   line({{1, 5, 0}, {1, 8, 0}}),
                                                   line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1)});
    ASSERT_EQ(shapes.GetCount(), 4u);
    EXPECT_EQ(shapes.At(0).GetVertex(0).x, 0.f);
    EXPECT_EQ(shapes.At(0).GetVertex(0).z, 0.f);
    EXPECT_FLOAT_EQ(shapes.At(1).GetVertex(0).z, 1.001f);
    EXPECT_TRUE(shapes.At(1).IsPlanarX());
    EXPECT_FALSE(shapes.At(1).IsPlanarZ());
    EXPECT_FLOAT_EQ(shapes.At(2).GetVertex(0).x, 1.001f);
    EXPECT_TRUE(shapes.At(2).IsPlanarZ());
    EXPECT_TRUE(shapes.At(3).m_bFilled);
    EXPECT_EQ(shapes.At(3).GetVertexCount(), 4);
    EXPECT_EQ(shapes.At(3).m_crFill, Rgb(1, 2, 3));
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
        CObjectWizSheet::setFileChooser(nullptr);
        setGenerateShapeAnswer(nullptr);
        Zel::SetPrompt(nullptr);
        std::filesystem::remove_all(folder);
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("outline_dxf_" + std::to_string(::getpid()));
    Zel::Doc::DocumentHost host;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

TEST_F(OutlinePageDxf, OutlineExportedToDxfAndImportedAgain)
{
    const std::string path = (folder / "boat").string();
    CObjectWizSheet sheet(1, *doc, -1);
    Zel::Controls::SheetHarness h(sheet);
    ASSERT_TRUE(h.setText("name", "Boat"));
    ASSERT_TRUE(h.next());
    while (h.activePage() != static_cast<int>(ObjectPage::Shape))
        ASSERT_TRUE(h.next());
    QTest::qWait(400);
    auto* page = static_cast<VesselPageShape*>(h.page());
    ASSERT_EQ(page->shapes().GetCount(), 1u);
    const int points = page->shapes().GetVertexCount();

    // Export: the file chosen without its extension; the layer names typed.
    CObjectWizSheet::setFileChooser([&](bool save, const QString& filter, const QString&) {
        EXPECT_TRUE(save);
        EXPECT_EQ(filter, "AutoCAD Files (*.dxf)");
        return path;
    });
    VesselPageShape::setDxfDialogHook([](DxfSettingsDialog& d) {
        d.model().settings.fileName.clear();
        d.start();  // no layers: the file choice opens
        EXPECT_EQ(d.model().settings.fileName.substr(d.model().settings.fileName.size() - 4), ".dxf");
        d.accept();  // no layer names yet
        EXPECT_EQ(d.result(), QDialog::Rejected);
        for (int section = 1; section <= 3; ++section) {
            bool rebuild = false;
            d.model().Edit(section, 0, section == 1 ? "Top" : section == 2 ? "Side" : "Aft", rebuild);
        }
        d.fill();
        d.accept();
        return d.result();
    });
    page->exportDxfFile();
    EXPECT_EQ(prompt->Questions().back().text, "Please fill in the layer names.");
    ASSERT_TRUE(std::filesystem::exists(path + ".dxf"));

    // Import: the stored file's layers are listed; each view takes its own.
    CObjectWizSheet::setFileChooser(nullptr);
    VesselPageShape::setDxfDialogHook([&](DxfSettingsDialog& d) {
        EXPECT_EQ(d.model().settings.fileName, path + ".dxf");
        d.start();
        // Layer 0 is in every DXF file.
        EXPECT_EQ(d.model().layerTexts,
                  (std::vector<std::string>{"[000]  0", "[001]  Top", "[002]  Side", "[003]  Aft"}));
        auto* side = d.grid()->findChild<QComboBox*>("layer2");
        EXPECT_NE(side, nullptr);
        for (int v = 0; v < 3; ++v)
            d.model().settings.views[static_cast<std::size_t>(v)].layerIndex = v + 1;
        d.fill();
        d.accept();
        return d.result();
    });
    page->setShapes(CShapeList{});
    page->importDxfFile();
    ASSERT_EQ(page->shapes().GetCount(), 1u);
    EXPECT_EQ(page->shapes().GetVertexCount(), points);
    EXPECT_TRUE(page->shapes().At(0).IsPlanarZ());
}

}  // namespace
