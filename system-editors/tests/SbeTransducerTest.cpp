#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <QTreeWidget>

#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardSheet.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "database/codesets/Units.h"
#include "platform/units/SurveyUnits.h"
#include "system-editors/core/EssdRules.h"
#include "system-editors/core/SbeTransducerRules.h"
#include "system-editors/core/SbpRules.h"
#include "system-editors/core/SensorPageRules.h"
#include "system-editors/sheet/SystemPageDialogs.h"
#include "system-editors/sounders/SystemPageParamSBETD.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

namespace sbe_transducer_test {

using namespace Zel::SystemEditors;
using svc::Blk;
using svc::Item;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;

namespace {

using pagetest::DeclineRelatedSystems;
using pagetest::F32;
using pagetest::I32;

TEST(SbeTransducerRules, ChannelNumbersSlotsAndRemoval)
{
    // Channels 1 and 3 of object 7 in other systems: new ones take 2, then 4 (never a duplicate key).
    CItemDataArray items;
    items.push_back(Item(typeObjectSystem, {Blk(219, 352).W(1, 7).W(2, 1)}));
    items.push_back(Item(typeObjectSystem, {Blk(219, 352).W(1, 7).W(2, 3)}));
    CItemData item(typeObjectSystem);
    item.Record().sys.SetName("Echo");
    EXPECT_EQ(NextSbeChannel(item, items, 7), 2);
    AddSbeTransducer(item, 7, 2, 71, 41);
    EXPECT_EQ(NextSbeChannel(item, items, 7), 4);
    AddSbeTransducer(item, 7, 4, 72, 42);
    EXPECT_EQ(NextSbeChannel(item, items, 8), 1);  // this item's numbers are taken whatever the object
    ASSERT_EQ(item.Record().sysEntries->size(), 2u);
    EXPECT_EQ((*item.Record().sysEntries)[1].SystemId(), 42);
    EXPECT_EQ((*item.Record().sysEntries)[1].SystemKey(1), 4);

    struct SlotCase {
        std::vector<std::string> texts;
        std::int32_t count;
        SlotCheck result;
    } cases[] = {{{}, 1, SlotCheck::NoChannel},        {{""}, 0, SlotCheck::Ok},
                 {{"A", ""}, 1, SlotCheck::EmptySlot}, {{"a", "A"}, 1, SlotCheck::Duplicate},
                 {{"1", "23"}, 2, SlotCheck::Ok},      {{"A", "B"}, 1, SlotCheck::Ok}};
    for (const SlotCase& c : cases)
        EXPECT_EQ(CheckSbeSlots(c.texts, c.count), c.result) << c.texts.size() << c.count;

    // Store: calibration block, cut slot and label, channel name in block and entry.
    SbeTransducerValues v;
    v.slot = "ABCDEFGHIJKL";
    v.label = "Low";
    v.roll = 1.5f;
    v.beamWidth = 12.0f;
    v.rawSamples = true;
    v.calFactor = 2.5f;
    StoreSbeTransducer(item, 2, v);
    const std::uint8_t* b = item.GetBlock(kTransducerBlock, 2);
    EXPECT_EQ(Zel::le::RawText({b, kTransducerSize}, 64, 12), "ABCDEFGHIJ");
    EXPECT_EQ(Zel::le::RawText({b, kTransducerSize}, 32, 32), "Echo [Low]");
    EXPECT_EQ((*item.Record().sysEntries)[1].Name(), "Echo [Low]");
    ASSERT_EQ(item.CountBlocks(kRawCalibrationBlock), 1);
    EXPECT_EQ(I32(item.GetBlock(kRawCalibrationBlock, 1), 8), 4);
    EXPECT_FLOAT_EQ(F32(item.GetBlock(kRawCalibrationBlock, 1), 12), 2.5f);
    SbeTransducerValues back = LoadSbeTransducer(item, 2, 10.0f, true);
    EXPECT_TRUE(back.rawSamples);
    EXPECT_EQ(back.label, "Low");
    EXPECT_FLOAT_EQ(back.beamWidth, 12.0f);
    EXPECT_FALSE(LoadSbeTransducer(item, 2, 10.0f, false).rawSamples);  // driver without raw samples
    EXPECT_FLOAT_EQ(LoadSbeTransducer(item, 1, 10.0f, true).beamWidth, 10.0f);
    // A label longer than 10 characters in the entry's name shows empty.
    (*item.Record().sysEntries)[1].SetName("Echo [Much too long]");
    EXPECT_EQ(LoadSbeTransducer(item, 2, 10.0f, true).label, "");

    // The calibration channels, and their factors stored back.
    std::vector<SbeCalibrationChannel> channels = SbeCalibrationChannels(item);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Echo [Low]");
    channels[0].factor = 3.0f;
    StoreSbeCalibration(item, channels);
    EXPECT_FLOAT_EQ(F32(item.GetBlock(kRawCalibrationBlock, 1), 12), 3.0f);

    // Removing a channel takes its system entry and calibration block with it.
    RemoveSbeTransducer(item, 2);
    EXPECT_EQ(item.CountBlocks(kTransducerBlock), 1);
    EXPECT_EQ(item.CountBlocks(kRawCalibrationBlock), 0);
    ASSERT_EQ(item.Record().sysEntries->size(), 1u);
    EXPECT_EQ((*item.Record().sysEntries)[0].SystemId(), 41);
}

constexpr const char* kDrivers = R"({"drivers": [
    {"id": 10011, "description": "Raw Sounder", "executable": "DrvSbe.exe", "driver_type": "serial",
     "number_of_slots": 1, "raw_samples_supported": true},
    {"id": 10012, "description": "Plain Sounder", "executable": "DrvSbe.exe", "driver_type": "serial",
     "number_of_slots": 0},
    {"id": 440001, "description": "Profiler", "executable": "DrvSbe.exe", "driver_type": "serial",
     "number_of_slots": 1, "possible_slot_values": ["S1", "S2", "S3"]}]})";

class Dialogs : public ISystemPageDialogs {
public:
    bool SelectNodes(QWidget*, const EditorContext&, int, const std::vector<std::int32_t>&,
                     std::vector<std::int32_t>& chosen) override
    {
        chosen = nodes;
        return true;
    }
    std::vector<std::int32_t> nodes;
};

class Wizard : public ICalibrationWizard {
public:
    bool Run(std::vector<SbeCalibrationChannel>& channels) override
    {
        seen = channels.size();
        for (SbeCalibrationChannel& c : channels)
            c.factor = 4.0f;
        return true;
    }
    std::size_t seen = 0;
};

class SbeTransducerPageTest : public pagetest::SheetFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvSbe.exe"}, {1, 2}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Bow")}));
        doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(72, 7, "Aft")}));
        doc->items.push_back(Item(typeObjectSystem, {Blk(219, 352).W(1, 7).W(2, 1)}));
        doc->items.push_back(Item(typeObjectSystem, {Blk(219, 352).W(1, 7).W(2, 3)}));
        SetSystemPageDialogs(dialogs);
    }
    void TearDown() override
    {
        SetSystemPageDialogs(nullptr);
        SetCalibrationWizard(nullptr);
        SheetFixture::TearDown();
    }
    static void Define(SheetHarness& h, int driver)
    {
        ASSERT_TRUE(h.selectData("type", 1));
        ASSERT_TRUE(h.selectData("driver", driver));
        ASSERT_TRUE(h.setText("name", "Echo"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamSBETD));
    }
    static void SelectRow(SheetHarness& h, int row)
    {
        auto* list = h.control<QTreeWidget>("transducers");
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
    }
    std::shared_ptr<Dialogs> dialogs = std::make_shared<Dialogs>();
};

TEST_F(SbeTransducerPageTest, NewSingleBeamSystemEndToEnd)
{
    dialogs->nodes = {71, 72};
    auto wizard = std::make_shared<Wizard>();
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 10011));
        EXPECT_FALSE(h.next());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid object");
        ASSERT_TRUE(h.selectData("object", 7));
        EXPECT_FALSE(h.next());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid transducer.");
        h.control<QPushButton>("add")->click();
        EXPECT_FALSE(h.control("object")->isEnabled());
        auto* list = h.control<QTreeWidget>("transducers");
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(1)->text(0), "Aft");
        EXPECT_TRUE(list->topLevelItem(1)->isSelected());
        ASSERT_TRUE(h.setText("slotEdit", "B"));
        ASSERT_TRUE(h.setText("roll", "1.5"));
        ASSERT_TRUE(h.setText("beamWidth", "20"));
        ASSERT_TRUE(h.setChecked("rawSamples", true));
        h.control<QCheckBox>("rawSamples")->clicked(true);
        ASSERT_TRUE(h.setText("calFactor", "2"));
        SelectRow(h, 0);
        ASSERT_TRUE(h.setText("slotEdit", "b"));
        ASSERT_TRUE(h.setText("pitch", "abc"));
        EXPECT_FALSE(h.next());  // a bad number is refused, never stored as 0
        EXPECT_EQ(prompt->Questions().back().text, "Pitch offset: please enter a number.");
        ASSERT_TRUE(h.setText("pitch", "-2"));
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(h.next());  // "b" and "B" name one channel for the driver
        EXPECT_NE(prompt->Questions().back().text.find("same slot ID"), std::string::npos);
        ASSERT_TRUE(h.setText("slotEdit", "A"));
        // The stand-in wizard changes nothing; an installed one stores its factors.
        EXPECT_TRUE(h.control("calibrate")->isEnabled());
        h.control<QPushButton>("calibrate")->click();
        EXPECT_NE(prompt->Questions().back().text.find("not available"), std::string::npos);
        SetCalibrationWizard(wizard);
        h.control<QPushButton>("calibrate")->click();
        EXPECT_EQ(wizard->seen, 1u);
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamSBE));
        ASSERT_TRUE(h.back());  // the channels are kept
        EXPECT_EQ(h.control<QTreeWidget>("transducers")->topLevelItemCount(), 2);
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.next());
        EXPECT_TRUE(h.finish());
    });
    DeclineRelatedSystems decline;
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_GE(index, 0);
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    CItemData view(&item);
    ASSERT_EQ(view.CountBlocks(kTransducerBlock), 2);
    const std::uint8_t* first = view.GetBlock(kTransducerBlock, 1);
    const std::uint8_t* second = view.GetBlock(kTransducerBlock, 2);
    EXPECT_EQ(I32(first, 8), 2);
    EXPECT_EQ(I32(first, 12), 71);
    EXPECT_FLOAT_EQ(F32(first, 80), -2.0f);
    EXPECT_EQ(Zel::le::RawText({first, kTransducerSize}, 32, 32), "Echo [A]");
    EXPECT_EQ(I32(second, 8), 4);
    EXPECT_EQ(I32(second, 12), 72);
    EXPECT_FLOAT_EQ(F32(second, 76), 1.5f);
    EXPECT_FLOAT_EQ(F32(second, 96), 20.0f);
    EXPECT_EQ(Zel::le::RawText({second, kTransducerSize}, 64, 12), "B");
    ASSERT_EQ(view.CountBlocks(kRawCalibrationBlock), 1);
    EXPECT_EQ(I32(view.GetBlock(kRawCalibrationBlock, 1), 8), 4);
    EXPECT_FLOAT_EQ(F32(view.GetBlock(kRawCalibrationBlock, 1), 12), 4.0f);
    ASSERT_TRUE(item.sysEntries);
    ASSERT_EQ(item.sysEntries->size(), 2u);
    EXPECT_EQ((*item.sysEntries)[0].Name(), "Echo [A]");
    EXPECT_EQ((*item.sysEntries)[1].SystemKey(1), 4);
    EXPECT_NE((*item.sysEntries)[0].SystemId(), (*item.sysEntries)[1].SystemId());
}

TEST_F(SbeTransducerPageTest, DriverWithoutSlotsTakesOneTransducerAndRemoveFreesObject)
{
    dialogs->nodes = {71};
    const std::size_t before = doc->items.size();
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_NO_FATAL_FAILURE(Define(h, 10012));
        ASSERT_TRUE(h.selectData("object", 7));
        h.control<QPushButton>("add")->click();
        EXPECT_FALSE(h.control("add")->isEnabled());
        EXPECT_FALSE(h.control("rawSamples")->isEnabled());
        SelectRow(h, 0);
        h.control<QPushButton>("remove")->click();
        EXPECT_EQ(h.control<QTreeWidget>("transducers")->topLevelItemCount(), 0);
        EXPECT_TRUE(h.control("object")->isEnabled());
        EXPECT_TRUE(h.control("add")->isEnabled());
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_EQ(doc->EditSystem(1, -1, -1), -1);
    EXPECT_EQ(doc->items.size(), before);
}

}  // namespace

namespace {

TEST(EssdRules, FrequencyTypeDefaultsAndStabilisation)
{
    Zel::SurveyUnits units;
    // A single-beam channel in survey units at 1500 units/s without heave compensation.
    std::vector<std::uint8_t> b(kTransducerSize, 0);
    Zel::le::SetI32(b, 24, 25);
    Zel::le::SetF32(b, 16, 1500.0f);
    Zel::le::SetI32(b, 88, 1);  // roll stabilised
    EssdValues e = LoadEssd(b, 1, 10.0f, units);
    EXPECT_EQ(e.sdType, 2);  // never edited
    EXPECT_FLOAT_EQ(e.c, 1500.0f);
    EXPECT_FLOAT_EQ(e.edits.first, 1.0f);  // pulse length default
    SwitchEssdType(e, 3, 1, units);
    e.edits.second = 30.0f;   // kHz
    e.values.rollOffset = 0;  // takes its default
    e.values.heaveComp = 0.5f;
    StoreEssd(b, 1, e, units);
    const std::uint8_t* r = b.data() + 104;
    EXPECT_EQ(SdTypeOf(I32(r, 0)), 3);
    EXPECT_FLOAT_EQ(F32(r, 16), 0.025f);  // sampling length at index 3
    EXPECT_EQ(F32(r, 4), 0.0f);           // beam angle empty for this type
    EXPECT_GT(F32(r, 20), 0.0f);          // roll offset default
    EXPECT_EQ(F32(r, 4 + 4 * 9), 0.0f);   // no heave compensation: 0
    EXPECT_GT(F32(r, 4 + 4 * 7), 0.0f);   // roll stabilisation default kept
    const EssdValues again = LoadEssd(b, 1, 10.0f, units);
    EXPECT_EQ(again.sdType, 3);
    EXPECT_NEAR(again.edits.second, 30.0f, 1e-3);
}

TEST(EssdRules, BlocksShorterThanTheirLayoutAreNeitherReadNorWritten)
{
    Zel::SurveyUnits units;
    for (const std::int32_t type : {1, 20, 26}) {
        SCOPED_TRACE(type);
        const std::size_t size = EssdLayoutFor(type)->size;
        std::vector<std::uint8_t> b(size - 1, 0x5A);
        const EssdValues e = LoadEssd(b, type, 10.0f, units);
        EXPECT_EQ(e.typeWord, EssdValues{}.typeWord);
        EXPECT_NO_THROW(StoreEssd(b, type, e, units));
        EXPECT_EQ(b, std::vector<std::uint8_t>(size - 1, 0x5A));
    }
}

TEST_F(SbeTransducerPageTest, AccuracySameForAllTransducers)
{
    sItemData sbe;
    sbe.type = typeObjectSystem;
    sbe.sys.StampHeader();
    sbe.sys.SetSystemType(1);
    sbe.sys.SetDriverId(10012);
    sbe.sys.SetSystemId(45);
    sbe.sys.SetName("Echo");
    sbe.sys.SetPort(1);
    for (int channel : {1, 2, 3}) {
        Blk blk(219, 352);
        blk.W(0, 1).W(1, 7).W(2, channel + 10).W(3, 71).W(6, 25);
        const std::vector<std::uint8_t>& bytes = blk.Bytes();
        AddItemRecordBlock(&sbe, 219, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    doc->items.push_back(sbe);
    const int index = static_cast<int>(doc->items.size()) - 1;
    ScriptedSheetRun run([](SheetHarness& h) {
        while (h.activePage() != static_cast<int>(SystemPage::ParamESSD))
            ASSERT_TRUE(h.next());
        EXPECT_TRUE(h.control<QRadioButton>("different")->isChecked());
        EXPECT_TRUE(h.control("transducers")->isEnabled());
        ASSERT_TRUE(h.setText("sdValue1", "abc"));
        EXPECT_FALSE(h.finish());  // a bad entry is refused
        ASSERT_TRUE(h.setText("sdValue1", "2"));
        h.control<QRadioButton>("same")->click();
        EXPECT_TRUE(h.finish());
    });
    ASSERT_EQ(doc->EditSystem(3, index, -1), index);
    CItemData view(&doc->items[static_cast<std::size_t>(index)]);
    const std::uint8_t* first = view.GetBlock(kTransducerBlock, 1);
    EXPECT_FLOAT_EQ(F32(first, 104 + 12), 2.0f);  // pulse length
    for (int i = 2; i <= 3; ++i)
        EXPECT_EQ(std::memcmp(first + 104, view.GetBlock(kTransducerBlock, i) + 104, kAccuracySize), 0) << i;
}

}  // namespace

namespace {

TEST_F(SbeTransducerPageTest, SubBottomProfilerChannelsEndToEnd)
{
    doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(73, 7, "Mid")}));
    doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(74, 7, "Keel")}));
    dialogs->nodes = {71, 72, 99, 73};  // node 99 does not exist
    ScriptedSheetRun run([&](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 44));
        ASSERT_TRUE(h.selectData("driver", 440001));
        ASSERT_TRUE(h.setText("name", "Chirp [Old]"));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), static_cast<int>(SystemPage::ParamSBP));
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text, "Please select a valid object");
        ASSERT_TRUE(h.selectData("object", 7));
        EXPECT_FALSE(h.control("object")->isEnabled());
        h.control<QPushButton>("add")->click();
        auto* list = h.control<QTreeWidget>("transducers");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(2)->text(1), "S3");
        EXPECT_FALSE(h.control("add")->isEnabled());  // one channel per slot value
        SelectRow(h, 0);
        h.control<QPushButton>("remove")->click();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        SelectRow(h, 1);
        ASSERT_TRUE(h.selectIndex("slot", 1));  // "S2": the same slot as the first channel
        h.control<QComboBox>("slot")->activated(1);
        prompt->Push(Zel::IDNO);
        EXPECT_FALSE(h.finish());
        EXPECT_EQ(prompt->Questions().back().text,
                  "The same slot id is used more than once.\nDo you want to continue?");
        ASSERT_TRUE(h.selectIndex("slot", 0));
        h.control<QComboBox>("slot")->activated(0);
        EXPECT_TRUE(h.finish());
    });
    DeclineRelatedSystems decline;
    const int index = doc->EditSystem(1, -1, -1);
    ASSERT_GE(index, 0);
    const sItemData& item = doc->items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.type, typeObjectSystem);
    EXPECT_EQ(item.sys.Name(), "Chirp");
    EXPECT_EQ(item.sys.SystemKey(0), 7);
    const std::uint8_t* p = GetItemRecordBlock(item, kProfilerBlock, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(I32(p, 12), 2);
    EXPECT_EQ(I32(p, 4), item.sys.SystemId());
    // The two channels reached the document with indexes 0 and 1.
    std::vector<const std::uint8_t*> channels;
    for (std::size_t i = 0; i < doc->items.size(); ++i)
        if (const std::uint8_t* c = GetItemRecordBlock(doc->items[i], kSbpChannelBlock, 1))
            channels.push_back(c);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(I32(channels[0], 0), 72);
    EXPECT_EQ(I32(channels[0], 8), 0);
    EXPECT_EQ(Zel::le::RawText({channels[0], kSbpChannelSize}, 12, 12), "S2");
    EXPECT_EQ(I32(channels[1], 0), 73);
    EXPECT_EQ(I32(channels[1], 8), 1);
    EXPECT_EQ(Zel::le::RawText({channels[1], kSbpChannelSize}, 12, 12), "S1");
}

}  // namespace

}  // namespace sbe_transducer_test
