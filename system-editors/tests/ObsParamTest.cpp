#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/wizard/SheetHarness.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"
#include "system-editors/core/ObsParamRules.h"
#include "system-editors/core/ObservationItems.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace Zel::SystemEditors;
using pagetest::F32;
using pagetest::F64;
using pagetest::I32;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;

namespace {

using Items = std::vector<std::unique_ptr<CItemData>>;

std::unique_ptr<CItemData> Observation(std::int32_t type, std::int32_t unit, double scale, double fixed,
                                       std::uint8_t order, const Zel::SurveyUnits& units)
{
    ObservationValues v;
    v.type = type;
    v.id = 1;
    v.name = "Obs";
    v.atNode = 4;
    v.unit = unit;
    v.scale = scale;
    auto item = MakeObservationItem(v, units);
    std::uint8_t* p = item->GetBlock(68, 1);
    std::span<std::uint8_t> param(p, 64);
    Zel::le::SetF64(param, 40, fixed);
    param[63] = order;
    return item;
}

ComboList AnyUnit(std::int32_t) { return {{"Meters", 0}, {"Feet", 1}, {"Lanes", 2}, {"Other", 26}}; }

TEST(ObsParamRules, CorrectionOrderShownAndStored)
{
    Zel::SurveyUnits units;
    Items items;
    items.push_back(Observation(1, 0, 2.0, 1.0, 1, units));
    ObsParamModel m(units, AnyUnit);
    m.ReadSelection(items, {0}, false);
    EXPECT_EQ(m.values.order, 1);
    EXPECT_DOUBLE_EQ(m.values.fixed, 2.0);  // shown multiplied by the scale
    m.values.fixed = 4.0;
    m.Modify(ObsBits::Fixed);
    EXPECT_EQ(m.Apply(items, {0}, false), "");
    EXPECT_DOUBLE_EQ(F64(items[0]->GetBlock(68, 1), 40), 2.0);
    EXPECT_EQ(m.modified(), 0u);

    // Scale 0 with the scale first: typed offsets are stored as typed.
    items.push_back(Observation(1, 0, 0.0, 0.0, 1, units));
    m.ReadSelection(items, {1}, false);
    m.values.fixed = 3.0;
    m.values.variable = 0.5;
    m.Modify(ObsBits::Fixed | ObsBits::Variable);
    m.Apply(items, {1}, false);
    EXPECT_DOUBLE_EQ(F64(items[1]->GetBlock(68, 1), 40), 3.0);
    EXPECT_DOUBLE_EQ(F64(items[1]->GetBlock(68, 1), 48), 0.5);

    // Offsets first: stored as shown, the order byte follows the choice.
    m.ReadSelection(items, {0}, false);
    m.SetOrder(0);
    m.Apply(items, {0}, false);
    EXPECT_EQ(items[0]->GetBlock(68, 1)[63], 0);
    EXPECT_DOUBLE_EQ(F64(items[0]->GetBlock(68, 1), 40), 4.0);
}

TEST(ObsParamRules, LanesScaleComesFromSpeedAndFrequency)
{
    Zel::SurveyUnits units;
    Items items;
    items.push_back(Observation(1, 2, 7.0, 0.0, 0, units));
    std::span<std::uint8_t> param(items[0]->GetBlock(68, 1), 64);
    Zel::le::SetF64(param, 8, 300000000.0);
    Zel::le::SetF64(param, 16, 1000000.0);
    Zel::le::SetI32(param, 28, 1);
    ObsParamModel m(units, AnyUnit);
    m.ReadSelection(items, {0}, false);
    EXPECT_DOUBLE_EQ(F64(param.data(), 32), 7.0);  // reading leaves the record alone
    EXPECT_DOUBLE_EQ(m.values.frequency, 1000000.0);
    EXPECT_DOUBLE_EQ(m.values.squared, 0.0);
    m.values.name = "Lane";
    m.Modify(ObsBits::Name);
    m.Apply(items, {0}, false);
    EXPECT_DOUBLE_EQ(F64(param.data(), 32), 150.0);
    EXPECT_EQ(I32(param.data(), 28), 1);
}

TEST(ObsParamRules, SelectionEditableSetAndUnitChange)
{
    Zel::SurveyUnits units;
    Items items;
    items.push_back(Observation(1, 0, 1.0, 0.0, 0, units));
    items.push_back(Observation(1, 1, 1.0, 0.0, 0, units));
    items.push_back(Observation(61, 26, 1.0, 0.0, 0, units));
    ObsParamModel m(units, AnyUnit);
    m.ReadSelection(items, {0, 1}, false);
    EXPECT_TRUE(m.unitsDiffer());
    for (std::uint32_t bit :
         {ObsBits::Name, ObsBits::Unit, ObsBits::Sd, ObsBits::Fixed, ObsBits::Variable, ObsBits::Scale})
        EXPECT_FALSE(m.editable() & bit) << bit;
    EXPECT_TRUE(m.editable() & ObsBits::Speed);

    m.ReadSelection(items, {2}, false);
    EXPECT_EQ(m.values.unit, 26);
    EXPECT_FLOAT_EQ(m.values.sd, 0.0f);
    EXPECT_FALSE(m.editable() & ObsBits::Unit);
    EXPECT_FALSE(m.editable() & ObsBits::Sd);
    EXPECT_TRUE(m.editable() & ObsBits::Name);
    m.ReadSelection(items, {2}, true);
    EXPECT_FALSE(m.editable() & ObsBits::Name);  // driver-defined names stay

    m.ReadSelection({}, {}, false);
    EXPECT_EQ(m.editable(), 0u);

    m.ReadSelection(items, {0}, false);
    m.ClearModified();
    m.values.sd = 0.3048f;
    m.values.fixed = 3.048;
    m.ChangeUnit(1);
    EXPECT_NEAR(m.values.sd, 1.0, 1e-6);
    EXPECT_NEAR(m.values.fixed, 10.0, 1e-9);
    EXPECT_EQ(m.modified() & (ObsBits::Unit | ObsBits::Sd | ObsBits::Fixed | ObsBits::Variable | ObsBits::Scale),
              ObsBits::Unit | ObsBits::Sd | ObsBits::Fixed | ObsBits::Variable | ObsBits::Scale);
    // A unit without a metre factor gives zeros.
    m.ChangeUnit(999);
    EXPECT_FLOAT_EQ(m.values.sd, 0.0f);
}

TEST(ObsParamRules, FinishChecksUnitsAndVisibility)
{
    Zel::SurveyUnits units;
    Items items;
    items.push_back(Observation(61, 0, 1.0, 0.0, 0, units));
    items.push_back(Observation(1, -1, 1.0, 0.0, 0, units));
    ObsParamModel m(units, AnyUnit);
    EXPECT_EQ(m.Apply(items, {}, true), kNoUnitMessage);
    EXPECT_EQ(I32(items[0]->GetBlock(65, 1), 40), 26);  // generic observations take "Other"
    Zel::le::SetI32(std::span<std::uint8_t>(items[1]->GetBlock(65, 1), 104), 40, 0);
    EXPECT_EQ(m.Apply(items, {}, true), "");

    struct Case {
        std::int32_t unit, type;
        bool squared, speed, frequency, speedUnit, level;
    } cases[] = {
        {0, 1, true, false, false, false, false}, {2, 1, false, true, true, false, false},
        {8, 1, false, true, false, true, false},  {9, 51, false, true, false, false, true},
        {0, 20, false, true, true, false, false}, {0, 51, true, false, false, false, true},
        {2, 51, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        const ObsParamVisibility v = ObsParamVisible(c.unit, c.type);
        EXPECT_EQ(v.squared, c.squared) << c.unit << "/" << c.type;
        EXPECT_EQ(v.speed, c.speed) << c.unit << "/" << c.type;
        EXPECT_EQ(v.frequency, c.frequency) << c.unit << "/" << c.type;
        EXPECT_EQ(v.speedUnit, c.speedUnit) << c.unit << "/" << c.type;
        EXPECT_EQ(v.referenceLevel, c.level) << c.unit << "/" << c.type;
        EXPECT_FALSE(v.laneWidth);
    }
    EXPECT_EQ(ReferenceLevelChoices(51), (ComboList{{"Water Level", 1}, {"Tide Corrected", 2}}));
    EXPECT_EQ(SpeedUnitChoices(20, units).front().text, GetUnitKindName(0) + " / Second");
}

class ObsParamPage : public pagetest::SheetFixture {
protected:
    // A new tide gauge sheet on its parameter page with one observation for each name.
    std::unique_ptr<CSystemWizSheet> TideSheet(const std::vector<const char*>& names)
    {
        auto sheet = std::make_unique<CSystemWizSheet>(1, *doc, -1, 7);
        sSysEntry& sys = sheet->model().item.Record().sys;
        sys.StampHeader();
        sys.SetSystemType(22);
        std::int32_t id = 31, node = 4;
        for (const char* name : names)
            sheet->model().items.push_back(MakeObservationItem(TideObservation(id++, node++, name, 0), doc->units));
        sheet->setPages({static_cast<int>(SystemPage::ObsParam)});
        return sheet;
    }
};

TEST_F(ObsParamPage, AppliesOnSelectionChangeAfterTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(Start(R"({"drivers": []})", {}));
    const auto sheet = TideSheet({"North", "South"});
    auto& items = sheet->model().items;
    SheetHarness h(*sheet);
    EXPECT_EQ(h.title(), "Observation Parameters");
    auto* list = h.control<QTreeWidget>("observations");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_EQ(h.text("name"), "North");
    EXPECT_FALSE(h.control("apply")->isEnabled());

    auto* name = h.control<QLineEdit>("name");
    name->setText("Renamed");
    emit name->textEdited("Renamed");
    EXPECT_TRUE(h.control("apply")->isEnabled());
    prompt->Push(Zel::IDNO);
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(items[0]->GetBlock(65, 1) + 8), "North");
    EXPECT_EQ(h.text("name"), "South");

    auto* sd = h.control<QLineEdit>("sd");
    sd->setText("0.25");
    emit sd->textEdited("0.25");
    h.control<QPushButton>("apply")->click();
    EXPECT_FLOAT_EQ(F32(items[1]->GetBlock(68, 1), 56), 0.25f);
    EXPECT_FALSE(h.control("apply")->isEnabled());

    // A text that is not a number is refused and nothing is stored.
    sd->setText("abc");
    emit sd->textEdited("abc");
    prompt->Clear();
    h.control<QPushButton>("apply")->click();
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "A-priori SD: please enter a number.");
    EXPECT_FLOAT_EQ(F32(items[1]->GetBlock(68, 1), 56), 0.25f);
    sd->setText("0.5");
    emit sd->textEdited("0.5");
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(h.finish());
    EXPECT_FLOAT_EQ(F32(items[1]->GetBlock(68, 1), 56), 0.5f);
}

// A refusal after Finish keeps the sheet on the page with every entry as typed; the
// accepted entries are applied with the rest once the refused one is put right.
TEST_F(ObsParamPage, ARefusalOnFinishKeepsTheSheetAndEveryEntry)
{
    ASSERT_NO_FATAL_FAILURE(Start(R"({"drivers": []})", {}));
    const auto sheet = TideSheet({"North"});
    auto& items = sheet->model().items;
    SheetHarness h(*sheet);
    struct Case {
        const char* scale;
        const char* message;
    } cases[] = {{"abc", "Scale factor: please enter a number."},
                 {"0", "Scale factor: please enter a number greater than 0."},
                 {"-2", "Scale factor: please enter a number greater than 0."}};
    ASSERT_TRUE(h.setText("fixed", "0.5"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ASSERT_TRUE(h.setText("scale", c.scale));
        prompt->Clear();
        prompt->Push(Zel::IDYES);  // apply the modified properties
        EXPECT_FALSE(h.finish());
        EXPECT_FALSE(h.closed());
        ASSERT_EQ(prompt->Questions().size(), 2u);
        EXPECT_EQ(prompt->Questions()[0].text, kObsUnappliedQuestion);
        EXPECT_EQ(prompt->Questions()[1].text, c.message);
        EXPECT_EQ(h.text("fixed"), "0.5");
        EXPECT_EQ(h.text("scale"), c.scale);
        EXPECT_DOUBLE_EQ(F64(items[0]->GetBlock(68, 1), 40), 0.0);  // nothing stored yet
    }
    ASSERT_TRUE(h.setText("scale", "2"));
    prompt->Clear();
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(h.finish());
    EXPECT_DOUBLE_EQ(F64(items[0]->GetBlock(68, 1), 40), 0.5);
    EXPECT_DOUBLE_EQ(F64(items[0]->GetBlock(68, 1), 32), 2.0);
}

}  // namespace
