/*
 * Drives three system parameter pages through a harness and checks the raw blocks they store, plus
 * the plain rule functions behind two of them. A page test first loads a driver table, then builds
 * a sheet cut down to one page around a prepared system record, and only then creates the harness.
 * It sets controls by name and calls finish. When finish is refused, the reason is read from the
 * scripted prompt; when it succeeds, the fields are read back from the block at fixed byte
 * offsets.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "controls/wizard/SheetHarness.h"
#include "database/items/ItemData.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/ObservationItems.h"
#include "system-editors/core/SmallParamRules.h"
#include "system-editors/sheet/SystemWizSheet.h"
#include "system-editors/tests/PageTestSupport.h"

namespace small_param_pages_test {

using namespace Zel::SystemEditors;
using pagetest::F32;
using pagetest::F64;
using pagetest::I32;
using Zel::Controls::SheetHarness;
using Zel::Controls::SystemPage;

namespace {

TEST(SmallParamRules, SlotQuestionsAndPorts)
{
    // The result lists the questions to ask. An empty id in a slot that is in use gives 2, and two
    // ids that match apart from case give 4. With one slot, "A" and an empty second id ask
    // nothing, because the second slot does not count.
    EXPECT_EQ(PseudoRangeSlotQuestions(0, false, false, "", ""), std::vector<int>{});
    EXPECT_EQ(PseudoRangeSlotQuestions(1, true, false, "", ""), std::vector<int>{2});
    EXPECT_EQ(PseudoRangeSlotQuestions(1, true, false, "A", ""), std::vector<int>{});
    EXPECT_EQ(PseudoRangeSlotQuestions(2, true, true, "A", ""), std::vector<int>{2});
    EXPECT_EQ(PseudoRangeSlotQuestions(2, true, true, "a1", "A1"), std::vector<int>{4});  // without case
    EXPECT_EQ(PseudoRangeSlotQuestions(2, true, true, "a1", "a2"), std::vector<int>{});
    // The first argument is the number of ports, the second a port counted from 1. Port 3 of 3 is
    // enabled and port 4 of 3 is not; a count above 8, such as 12, still enables port 8.
    EXPECT_TRUE(ClosurePortEnabled(3, 3));
    EXPECT_FALSE(ClosurePortEnabled(3, 4));
    EXPECT_FALSE(ClosurePortEnabled(0, 1));
    EXPECT_TRUE(ClosurePortEnabled(8, 8));
    EXPECT_TRUE(ClosurePortEnabled(12, 8));
}

constexpr const char* kDrivers = R"({"drivers": [
  {"id": 119901, "description": "Gnss Two Slots", "executable": "DrvGnss.exe", "driver_type": "serial",
   "number_of_slots": 2},
  {"id": 339901, "description": "Radar", "executable": "DrvArpa.exe", "driver_type": "serial"}]})";

class SmallParamPages : public pagetest::SheetFixture {
protected:
    // Fills the record before any harness exists, so the page meets a complete system when it is
    // shown. The last constructor argument makes object 7 the preselected one, and system id 5
    // comes back as the first word of blocks 185 and 138 below.
    std::unique_ptr<CSystemWizSheet> Sheet(std::int32_t systemType, std::int32_t driver, SystemPage page)
    {
        auto sheet = std::make_unique<CSystemWizSheet>(1, *doc, -1, 7);
        sSysEntry& sys = sheet->model().item.Record().sys;
        sys.StampHeader();
        sys.SetSystemType(systemType);
        sys.SetDriverId(driver);
        sys.SetSystemId(5);
        sys.SetName("Sys");
        sheet->setPages({static_cast<int>(page)});
        return sheet;
    }
};

TEST_F(SmallParamPages, PseudoRangePageMakesAndStoresTheObservation)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvGnss.exe", "DrvArpa.exe"}));
    auto sheet = Sheet(11, 119901, SystemPage::ObsPseudoRange);
    SheetHarness h(*sheet);
    EXPECT_EQ(h.title(), "GNSS Pseudo Range Observation Parameters");
    auto& items = sheet->model().items;
    // The observation and its 32 blocks of type 129 exist as soon as the page is open, before any
    // input or save.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->CountBlocks(129), 32);
    EXPECT_EQ(h.text("name"), "GPS Pseudo-Range");
    // Enabled because driver 119901 is listed with two slots.
    EXPECT_TRUE(h.control("slot2")->isEnabled());

    // The wizard's object is chosen, as on the other observation pages, and can still be changed;
    // without one the page refuses by name.
    auto* object = h.control<QComboBox>("object");
    EXPECT_EQ(object->currentData().toInt(), 7);
    EXPECT_TRUE(object->isEnabled());
    EXPECT_GT(h.control<QComboBox>("antenna")->count(), 0);  // the object's nodes are offered
    // Finish checks the object before the node, so each refusal names the first choice that is
    // still absent.
    object->setCurrentIndex(-1);
    EXPECT_FALSE(h.finish());
    EXPECT_EQ(prompt->Questions().back().text, "Please select a valid object");
    ASSERT_TRUE(h.selectData("object", 7));
    EXPECT_FALSE(h.finish());
    EXPECT_EQ(prompt->Questions().back().text, "Please select a valid node");
    ASSERT_TRUE(h.selectData("antenna", 70));
    h.setText("slot1", "a1");
    h.setText("slot2", "A1");
    // Drops the two earlier refusals, so the count of one below belongs to this finish alone. The
    // queued No turns the duplicate warning into a refusal.
    prompt->Clear();
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(h.finish());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "The same slot id is used more than once.\nDo you want to continue?");

    // Back with SD 0 is allowed; Finish is not.
    h.setText("slot2", "B2");
    h.setText("sd", "0");
    prompt->Clear();
    EXPECT_FALSE(h.finish());
    EXPECT_EQ(prompt->Questions().back().text, "A-priori SD: please enter a value between 0 and 9999");
    h.setText("sd", "2.5");
    EXPECT_TRUE(h.finish());
    // Block 65 holds the node id at byte 28 and the slot ids as terminated strings at 79 and 90.
    // The SD goes to a different block, 68, as a float at byte 56.
    const std::uint8_t* d = items[0]->GetBlock(65, 1);
    EXPECT_EQ(I32(d, 28), 70);
    EXPECT_STREQ(reinterpret_cast<const char*>(d + 79), "a1");
    EXPECT_STREQ(reinterpret_cast<const char*>(d + 90), "B2");
    EXPECT_FLOAT_EQ(F32(items[0]->GetBlock(68, 1), 56), 2.5f);
    EXPECT_EQ(sheet->model().item.Record().type, typeObjectSystem);
}

TEST_F(SmallParamPages, ArpaPageShowsOrientationAtFixedLocationOnly)
{
    ASSERT_NO_FATAL_FAILURE(Start(kDrivers, {"DrvGnss.exe", "DrvArpa.exe"}));
    // The fixed node has to be in the document before it can be picked as antenna 90 below.
    doc->items.push_back(svc::Item(typeFixedNode, {svc::FixedNode(90, "Mast")}));
    auto sheet = Sheet(33, 339901, SystemPage::ParamARPA);
    // Drops the preselected object 7 before the page opens, so that the test makes the choice
    // itself. Entry 0 of the object box is the fixed location.
    sheet->model().objectSelection = -1;
    SheetHarness h(*sheet);
    EXPECT_EQ(h.title(), "ARPA Target System Parameters");
    ASSERT_TRUE(h.selectData("object", 0));
    EXPECT_FALSE(h.control("fixedLocation")->isHidden());
    ASSERT_TRUE(h.selectData("antenna", 90));
    h.setText("orientation", "180");
    EXPECT_TRUE(h.finish());
    // The layout is system id at 0, object at 4, node at 8 and the orientation as a double at 16,
    // which gives the 24 bytes copied further down.
    const std::uint8_t* b = sheet->model().item.GetBlock(185, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(I32(b, 0), 5);
    EXPECT_EQ(I32(b, 4), 0);
    EXPECT_EQ(I32(b, 8), 90);
    EXPECT_DOUBLE_EQ(F64(b, 16), 180.0);

    auto again = Sheet(33, 339901, SystemPage::ParamARPA);
    // The block is added before the second harness opens the page, so the page loads it as stored
    // data. The pointer b belongs to the first sheet's item, so that sheet must still be alive
    // here.
    again->model().item.AddBlock(185, b, 24);
    SheetHarness h2(*again);
    EXPECT_EQ(h2.text("orientation"), "180.00");
    EXPECT_FALSE(h2.control("object")->isEnabled());
}

TEST_F(SmallParamPages, TriggerBoxDisablesPortsBeyondTheDriver)
{
    // A legacy driver with three closure ports: the five-digit field 11-15 holds 3.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"drivers": [{"id": 179901, "description": "Box", "executable": "DrvBox.exe",
        "driver_type": "serial", "number_of_available_ports": 3}]})",
                                  {"DrvBox.exe"}));
    auto sheet = Sheet(17, 179901, SystemPage::ParamClosure);
    // A block of another type is planted so that its removal can be seen once the page has opened.
    sheet->model().item.AddBlock(73, "x", 1);
    SheetHarness h(*sheet);
    EXPECT_EQ(h.title(), "Trigger Box Parameters");
    EXPECT_EQ(sheet->model().item.CountBlocks(73), 0);  // the record replaces the other blocks
    ASSERT_NE(sheet->model().item.GetBlock(138, 1), nullptr);
    EXPECT_TRUE(h.control("port3")->isEnabled());
    EXPECT_FALSE(h.control("port4")->isEnabled());
    h.setChecked("port3", true);
    EXPECT_TRUE(h.finish());
    // The test ticks port3 only, yet the words at 4, 8 and 12 all read 1, while the word at 16
    // stays 0.
    const std::uint8_t* b = sheet->model().item.GetBlock(138, 1);
    EXPECT_EQ(I32(b, 0), 5);
    EXPECT_EQ(I32(b, 4), 1);
    EXPECT_EQ(I32(b, 8), 1);
    EXPECT_EQ(I32(b, 12), 1);
    EXPECT_EQ(I32(b, 16), 0);
    EXPECT_EQ(sheet->model().item.Record().type, typeSystem);
}

}  // namespace

}  // namespace small_param_pages_test
