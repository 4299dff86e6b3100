/*
 * Checks the position system page on two levels: through the wizard sheet, driven by a harness
 * that fills controls by name, and through its rules and model alone. The fixture builds a
 * document and a sheet that shows this single page, so finishing the sheet runs the page's checks
 * and writes the receiver record, block 258. The tests then read that record by byte offset.
 * Datums and nodes have to be in the document before the sheet is created, since the page offers
 * them for selection.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "controls/core/SheetFields.h"
#include "controls/wizard/SheetHarness.h"
#include "database/items/ItemData.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/PositionPageRules.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

namespace position_page_test {

using namespace Zel::SystemEditors;
using pagetest::F32;
using pagetest::I32;
using svc::Blk;
using svc::Item;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;

namespace {

TEST(PositionRules, ReceiverNumberFromSlotText)
{
    // Each character counts as its code less 32 and the values are added: "A1" is 33 + 17 = 50.
    // Since it is a sum, the order of the characters is lost, and "AB" and "BA" both give 67.
    EXPECT_EQ(ReceiverNumberFromText("A1"), (65 - 32) + (49 - 32));
    EXPECT_EQ(ReceiverNumberFromText("AB"), ReceiverNumberFromText("BA"));  // kept as stored templates use it
    EXPECT_EQ(ReceiverNumberFromText(""), 0);
}

// The first driver brings default deviations and no slots, so its receiver is typed in. The second
// has slot values, which turns the receiver into a list of "A1" and "B2".
constexpr const char* kDrivers = R"({"drivers": [
  {"id": 129901, "description": "Gnss Receiver", "executable": "DrvPos.exe", "driver_type": "serial",
   "sd_horizontal": 0.05, "sd_vertical": 0.1},
  {"id": 129902, "description": "Two Outputs", "executable": "DrvPos.exe", "driver_type": "serial",
   "number_of_slots": 1, "possible_slot_values": ["A1", "B2"]}]})";

// Adds to the common sheet fixture a sheet that holds the position page alone.
class PositionPage : public pagetest::SheetFixture {
protected:
    // Builds a sheet for a new system on object 7, the ship that Start() adds. The record is
    // filled in here because the pages that would normally ask for type, driver and name are not
    // shown. Start() must have run, as the document is used at once.
    std::unique_ptr<CSystemWizSheet> Sheet(std::int32_t driver)
    {
        auto sheet = std::make_unique<CSystemWizSheet>(1, *doc, -1, 7);
        sSysEntry& sys = sheet->model().item.Record().sys;
        sys.StampHeader();
        sys.SetSystemType(12);
        sys.SetDriverId(driver);
        // The id 5 and the name "Gnss" come back in the written record, at offsets 4 and 632.
        sys.SetSystemId(5);
        sys.SetName("Gnss");
        sheet->setPages({static_cast<int>(SystemPage::ParamPOS)});
        return sheet;
    }
    void AddDatum()
    {
        doc->items.push_back(Item(typeDatum, {svc::Datum(1, "WGS 84", "WGS 84", 6378137.0, 298.257223563)}));
    }
};

TEST_F(PositionPage, NewRecordDefaultsChecksAndWrite)
{
    // A failed ASSERT inside Start() leaves Start() only. This wrapper ends the test as well,
    // which would otherwise go on with a null document.
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvPos.exe"}));
    AddDatum();
    // The offsets 1.5, -2 and 12 of the node are expected again in the receiver record at 608, 612
    // and 616, once node 71 has been selected.
    doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Mast", 1.5f, -2.0f, 12.0f)}));
    auto sheet = Sheet(129901);
    SheetHarness h(*sheet);
    EXPECT_EQ(h.title(), "Position System Parameters");
    CItemData& item = sheet->model().item;
    // Showing the page is enough to create the block; nothing has been entered yet.
    ASSERT_NE(item.GetBlock(258, 1), nullptr);
    EXPECT_EQ(I32(item.GetBlock(258, 1), 0), 1);
    // The driver's SDs on the first activation of a new system.
    EXPECT_EQ(h.text("sdHorizontal"), "0.050");
    EXPECT_EQ(h.text("sdVertical"), "0.100");
    // Visibility is asked relative to the page, which gives the right answer even while the sheet
    // itself is not on screen.
    EXPECT_TRUE(h.control("receiver")->isVisibleTo(h.page()));
    EXPECT_FALSE(h.control("receiverList")->isVisibleTo(h.page()));

    EXPECT_FALSE(h.finish());
    EXPECT_EQ(prompt->Questions().back().text, "Please select a valid node");  // the sheet's object is chosen
    ASSERT_TRUE(h.selectData("antenna", 71));
    h.setText("sdHorizontal", "0");
    // The earlier question is cleared so that the check after Back can only be met by a new one,
    // about the deviation of 0.
    prompt->Clear();
    EXPECT_FALSE(h.back());  // Back checks as well
    ASSERT_FALSE(prompt->Questions().empty());
    h.setText("sdHorizontal", "0.02");
    h.setText("receiver", "3");
    ASSERT_GT(h.control<QComboBox>("datum")->count(), 0);
    prompt->Clear();
    EXPECT_TRUE(h.finish()) << (prompt->Questions().empty() ? "" : prompt->Questions().back().text);
    const std::uint8_t* r = item.GetBlock(258, 1);
    EXPECT_EQ(I32(r, 4), 5);
    // Node 71, receiver 3 and object 7 are stored as numbers; the receiver is also kept as text at
    // 669.
    EXPECT_EQ(I32(r, 12), 71);
    EXPECT_EQ(I32(r, 16), 3);
    EXPECT_EQ(I32(r, 20), 7);
    EXPECT_FLOAT_EQ(F32(r, 608), 1.5f);
    EXPECT_FLOAT_EQ(F32(r, 612), -2.0f);
    EXPECT_FLOAT_EQ(F32(r, 616), 12.0f);
    EXPECT_FLOAT_EQ(F32(r, 620), 0.02f);
    // Offsets 620 and 624 both hold the horizontal deviation of 0.02; the vertical one was left at
    // 0.100.
    EXPECT_FLOAT_EQ(F32(r, 624), 0.02f);
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 632), "Gnss");
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 669), "3");
    // Node and receiver number are repeated as keys of the system entry, so both places must agree
    // after writing.
    EXPECT_EQ(item.Record().sys.SystemKey(1), 71);
    EXPECT_EQ(item.Record().sys.SystemKey(2), 3);
    EXPECT_EQ(item.Record().type, typeObjectSystem);
}

// A new template's datums carry their keys in their items only: the receiver on the WGS 84
// datum (id 2, key 5) stores that key, not the bare number 2, which reading the template takes
// for the survey datum's key (4, ED50).
TEST_F(PositionPage, TheDatumIsStoredByTheKeyOfItsItem)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvPos.exe"}));
    // Key and id differ on purpose: id 1 gets key 4 and id 2 gets key 5, so the value stored tells
    // which of the two was written.
    for (const auto& [id, name] : {std::pair{1, "ED50"}, std::pair{2, "WGS 84"}})
        doc->items.push_back(Item(typeDatum, {svc::Datum(id, name, name, 6378137.0, 298.257223563),
                                              Blk(71, 84).W(0, id + 3).T(4, name).W(4, id)}));
    doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Mast")}));
    auto sheet = Sheet(129901);
    SheetHarness h(*sheet);
    ASSERT_TRUE(h.selectData("antenna", 71));
    h.setText("receiver", "3");
    auto* datum = h.control<QComboBox>("datum");
    ASSERT_NE(datum, nullptr);
    // Only the start is compared, so the list may show more than the datum's name.
    const int wgs84 = datum->findText("WGS 84", Qt::MatchStartsWith);
    ASSERT_GE(wgs84, 0);
    ASSERT_TRUE(h.selectIndex("datum", wgs84));
    prompt->Clear();
    EXPECT_TRUE(h.finish()) << (prompt->Questions().empty() ? "" : prompt->Questions().back().text);
    EXPECT_EQ(I32(sheet->model().item.GetBlock(258, 1), 8), 5);
}

TEST_F(PositionPage, DuplicateReceiverOnTheSameNodeIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvPos.exe"}));
    AddDatum();
    doc->items.push_back(Item(typeVariableNode, {svc::VariableNode(71, 7, "Mast")}));
    auto sheet = Sheet(129902);
    SheetHarness h(*sheet);
    auto* list = h.control<QComboBox>("receiverList");
    EXPECT_TRUE(list->isVisibleTo(h.page()));
    ASSERT_EQ(list->count(), 2);
    ASSERT_TRUE(h.selectData("antenna", 71));
    ASSERT_TRUE(h.selectIndex("receiverList", 0));
    ASSERT_GT(h.control<QComboBox>("datum")->count(), 0);
    prompt->Clear();
    ASSERT_TRUE(h.finish()) << (prompt->Questions().empty() ? "" : prompt->Questions().back().text);
    const std::uint8_t* r = sheet->model().item.GetBlock(258, 1);
    // The number is the character sum of "A1", 33 + 17, while the text itself is stored next to
    // it.
    EXPECT_EQ(I32(r, 16), 50);  // from the slot name "A1"
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 669), "A1");

    // A second system on that node with the same receiver and datum.
    doc->items.push_back(Item(typeObjectSystem, {}));
    // The first system is put into the document as a stored item, complete with its receiver
    // record, so that the second sheet finds it when it looks for duplicates.
    CItemData copy(sheet->model().item.Record());
    copy.Record().type = typeObjectSystem;
    doc->items.back() = copy.Record();
    auto second = Sheet(129902);
    SheetHarness h2(*second);
    ASSERT_TRUE(h2.selectData("antenna", 71));
    // Node 71, slot "A1" and the one datum of the document are the same as before. The check must
    // therefore refuse the page and name the receiver field.
    ASSERT_TRUE(h2.selectIndex("receiverList", 0));
    prompt->Clear();
    EXPECT_FALSE(h2.finish());
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_EQ(prompt->Questions().back().text,
              Zel::Controls::NamedFieldMessage("Receiver number", kDuplicateReceiverMessage));
}

TEST_F(PositionPage, UnitChangeScalesTheDeviationsAndOldRecordsHaveNoHeights)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvPos.exe"}));
    // A system without any blocks loads in the current form, which has a unit.
    CItemData system(typeObjectSystem);
    PositionModel model(*doc, system, -1);
    PositionValues v = model.Load(false);
    EXPECT_TRUE(v.hasUnit);
    v.unit = 0;
    v.sdHorizontal = 0.3048f;
    v.sdVertical = 0.6096f;
    // Going from unit 0 to unit 1 divides by 0.3048: 0.3048 becomes 1 and 0.6096 becomes 2. The
    // values are changed in place.
    model.ChangeUnit(v, 1);
    EXPECT_NEAR(v.sdHorizontal, 1.0, 1e-6);
    EXPECT_NEAR(v.sdVertical, 2.0, 1e-6);

    CItemData old(typeObjectSystem);
    // An older system has block 73 in place of 258. The model reports this form and turns off
    // heights and unit, which that record does not have.
    std::vector<std::uint8_t> record73(69, 0);
    Zel::le::SetI32(record73, 0, 7);
    Zel::le::SetI32(record73, 8, 4);
    old.AddBlock(73, record73.data(), static_cast<std::int32_t>(record73.size()));
    PositionModel oldModel(*doc, old, -1);
    const PositionValues o = oldModel.Load(false);
    EXPECT_EQ(o.form, 73);
    EXPECT_FALSE(o.heightsEnabled);
    EXPECT_FALSE(o.hasUnit);
    EXPECT_EQ(o.datumIndex, 3);
    EXPECT_EQ(o.receiver, 4);
}

}  // namespace

}  // namespace position_page_test
