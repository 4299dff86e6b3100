#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "controls/wizard/SheetHarness.h"
#include "database/codecs/ObservationRecords.h"
#include "database/items/ItemData.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"
#include "system-editors/core/BundleRules.h"
#include "system-editors/sheet/SystemPages.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace Zel::SystemEditors;
using pagetest::F64;
using pagetest::I32;
using svc::Item;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;

namespace {

TEST(BundleRules, NamesOrderAndRows)
{
    EXPECT_EQ(DefaultSensorName(0, {}), "Compass 1");
    EXPECT_EQ(DefaultSensorName(0, {"Compass 1", "Compass 3"}), "Compass 2");
    EXPECT_EQ(DefaultSensorName(0, {"compass 1"}), "Compass 2");  // ignoring case
    EXPECT_EQ(DefaultSensorName(1, {}), "Depth 1");
    EXPECT_EQ(DefaultSensorName(2, {"Generic 1"}), "Generic 2");

    Zel::SurveyUnits units;
    std::vector<std::unique_ptr<CItemData>> items;
    const std::int32_t nodes[] = {1, 2, 3, 4};  // y offsets 10, -5, 3 and none
    for (int k = 0; k < 4; ++k) {
        ObservationValues v = BundleSensor(0, k + 1, "S", nodes[k]);
        v.systemId = 9;
        items.push_back(MakeObservationItem(v, units));
    }
    ObservationValues other = BundleSensor(0, 5, "Other", 1);
    other.systemId = 8;
    items.push_back(MakeObservationItem(other, units));
    const auto order = BundleSensorOrder(items, 9, [](std::int32_t node) -> std::optional<float> {
        switch (node) {
        case 1: return 10.0f;
        case 2: return -5.0f;
        case 3: return 3.0f;
        default: return std::nullopt;
        }
    });
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));

    using R = BundleRow;
    EXPECT_EQ(BundleRows(0, 0), (std::vector<R>{R::Name, R::Node, R::Type, R::Unit, R::Co, R::Sd}));
    EXPECT_EQ(BundleRows(2, 2),
              (std::vector<R>{R::Name, R::Node, R::Type, R::Unit, R::Co, R::Scale, R::Slot1, R::Slot2}));
    EXPECT_EQ(LeadingNumber("0.5 [m]"), 0.5);
    EXPECT_EQ(LeadingNumber("abc"), std::nullopt);  // text without a number is no 0
}

// A number cell that cannot be taken is refused by its row's label and nothing is copied.
TEST(BundleRules, CellsWithoutANumberOrAnImpossibleOneChangeNothing)
{
    Zel::SurveyUnits units;
    auto sensor = MakeObservationItem(BundleSensor(2, 1, "S", 4), units);
    BundleCells good;
    good.name = "Depth 1";
    good.scale = "2.5 [-]";
    good.co = "0.25";
    ASSERT_EQ(CopyBundleCells(*sensor, good), "");
    struct Case {
        const char* co;
        const char* scale;
        const char* sd;
        const char* refusal;
    } cases[] = {
        {"xyz", "1", "0.1", "(C-O): please enter a number."},
        {"0", "0", "0.1", "Scale Factor: please enter a number greater than 0."},
        {"0", "-1", "0.1", "Scale Factor: please enter a number greater than 0."},
        {"0", "1", "-0.1", "A priori SD: please enter a number of at least 0."},
        {"0", "", "0.1", "Scale Factor: please enter a number."},
    };
    for (const Case& c : cases) {
        BundleCells cells;
        cells.name = "Renamed";
        cells.co = c.co;
        cells.scale = c.scale;
        cells.sd = c.sd;
        EXPECT_EQ(CopyBundleCells(*sensor, cells), c.refusal) << c.co << " " << c.scale << " " << c.sd;
        const auto d = Zel::Codecs::ObservationDefinitionRecord::Read({sensor->GetBlock(65, 1), 104});
        const auto p = Zel::Codecs::ObservationParametersRecord::Read({sensor->GetBlock(68, 1), 64});
        EXPECT_EQ(d.name, "Depth 1");
        EXPECT_DOUBLE_EQ(p.scale, 2.5);
        EXPECT_DOUBLE_EQ(p.fixedCorrection, 0.25);
    }
}

TEST(BundlePage, AddsNamedSensorsAndFinishes)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    RestoreBuiltSystemPages();
    Zel::Doc::DocumentHost host;
    CTamsoraDoc doc(host);
    doc.items.push_back(Item(typeLastIdentifiers, {svc::Blk(159, 20).W(2, 30)}));
    doc.items.push_back(Item(typeObject, {svc::Blk(166).W(10, 7).T(4, "Streamer"), svc::Blk(197).W(0, 7).W(1, 1)}));
    doc.items.push_back(Item(typeVariableNode, {svc::VariableNode(70, 7, "Head")}));
    {
        CSystemWizSheet sheet(1, doc, -1, 7);
        sSysEntry& sys = sheet.model().item.Record().sys;
        sys.StampHeader();
        sys.SetSystemType(37);
        sys.SetSystemId(5);
        sys.SetName("Compasses");
        sheet.setPages({static_cast<int>(SystemPage::ParamBundle)});
        SheetHarness h(sheet);
        EXPECT_EQ(h.title(), "Bundle Compass Definitions");
        EXPECT_FALSE(h.control("add")->isEnabled());
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid object");
        ASSERT_TRUE(h.selectData("object", 7));
        auto* add = h.control<QPushButton>("add");
        add->click();
        add->click();
        add->click();
        auto* list = h.control<QListWidget>("sensors");
        ASSERT_EQ(list->count(), 3);
        auto& items = sheet.model().items;
        ASSERT_EQ(items.size(), 3u);
        EXPECT_STREQ(reinterpret_cast<const char*>(items[1]->GetBlock(65, 1) + 8), "Compass 2");
        EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 0), 11);
        EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 4), 31);
        EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 28), 70);  // the reference node
        EXPECT_FALSE(h.control("object")->isEnabled());

        // Remove Compass 2: the next one is Compass 2 again.
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(list->item(i)->text() == "Compass 2");
        h.control<QPushButton>("remove")->click();
        ASSERT_EQ(items.size(), 2u);
        add->click();
        EXPECT_STREQ(reinterpret_cast<const char*>(items[2]->GetBlock(65, 1) + 8), "Compass 2");

        // A grid edit goes into the records at once.
        auto* grid = h.control<QTableWidget>("grid");
        ASSERT_EQ(grid->rowCount(), 6);
        EXPECT_EQ(grid->item(4, 0)->text(), "(C-O)");
        grid->item(4, 1)->setText("1.25");
        EXPECT_DOUBLE_EQ(F64(items[2]->GetBlock(68, 1), 40), 1.25);
        grid->item(0, 1)->setText("Aft compass");
        EXPECT_STREQ(reinterpret_cast<const char*>(items[2]->GetBlock(65, 1) + 8), "Aft compass");

        EXPECT_TRUE(h.finish());
        for (const auto& item : items) {
            EXPECT_STREQ(reinterpret_cast<const char*>(item->GetBlock(65, 1) + 48), "Compasses");
            EXPECT_EQ(I32(item->GetBlock(65, 1), 32), 0);
            EXPECT_EQ(I32(item->GetBlock(65, 1), 36), 0);
        }
        EXPECT_EQ(sheet.model().item.Record().type, typeObjectSystem);
    }
    Zel::SetPrompt(nullptr);
}

}  // namespace
