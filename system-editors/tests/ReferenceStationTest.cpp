/*
 * Checks the reference station editor, first its model and then the wizard around it. The model is
 * given the last station number in use and the count of slots, checks an entry and writes it to
 * the station and admin records, which the tests read by byte offset. A refused entry comes back
 * with the field at fault, and an empty result means it was stored. In the wizard tests the script
 * object is created before the call, because the wizard runs inside that call and returns when the
 * script has finished or cancelled it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "controls/common/MaskedLineEdit.h"
#include "controls/wizard/SheetHarness.h"
#include "database/codesets/ObservationTypes.h"
#include "document/EditModes.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "platform/Prompt.h"
#include "system-editors/core/ReferenceStationRules.h"
#include "system-editors/items/ReferenceStationWizard.h"
#include "system-editors/tests/PageTestSupport.h"

using namespace Zel::SystemEditors;
using pagetest::F32;
using pagetest::I32;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;

namespace {

// Needs no drivers: a plain document with one datum, id 1, and the scripted prompt.
class ReferenceStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        doc.items.push_back(svc::Item(typeDatum, {svc::Datum(1, "WGS 84", "WGS 84", 6378137.0, 298.257223563)}));
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }
    // An entry that passes the checks: name, latitude, longitude, height, datum id, standard
    // deviation and two slots. Positions are degrees, minutes and seconds separated by semicolons,
    // with the hemisphere letter last.
    ReferenceStationModel::Entry Valid() { return {"Dover", "51;7;30N", "1;19;0E", "12.5", 1, "0.5", "A", "B"}; }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    CTamsoraDoc doc;
};

TEST_F(ReferenceStation, NewStationRecords)
{
    ReferenceStationModel model(doc, kModeNew, -1, 500, 7, 2);
    // The last number in use was 7, so the new station gets 8, and the admin record and all
    // channel blocks carry the same number.
    EXPECT_EQ(model.StationId(), 8);
    const std::uint8_t* station = model.Item().GetBlock(200, 1);
    EXPECT_EQ(I32(station, 0), 500);
    // Latitude starts at byte 24 and longitude at 40. Each has three values of four bytes, so the
    // letter follows 12 bytes after the start, at 36 and 52.
    EXPECT_EQ(station[24 + 12], 'N');
    EXPECT_EQ(station[40 + 12], 'E');
    EXPECT_EQ(F32(station, 84), GetDefaultObservationSd(33));
    const std::uint8_t* admin = model.Item().GetBlock(77, 1);
    EXPECT_EQ(I32(admin, 4), 8);
    // A new station gets one block per channel, numbered from 1 to 32; block 33 must not exist.
    for (int channel = 1; channel <= 32; ++channel) {
        const std::uint8_t* c = model.Item().GetBlock(134, channel);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(I32(c, 0), 8);
        EXPECT_EQ(c[4], 'G');
        EXPECT_EQ(I32(c, 8), channel);
    }
    EXPECT_EQ(model.Item().GetBlock(134, 33), nullptr);
    EXPECT_EQ(model.Shown().latitude.back(), 'N');
}

TEST_F(ReferenceStation, ParameterChecks)
{
    using F = ReferenceStationModel::Field;
    // The cases sit on the limits: 90;0;0S and 180;0;0W are accepted, one second more is refused.
    // A letter of the other axis is refused too, such as E in a latitude. A datum of -1 and a
    // deviation that is 0 or no number fail as well.
    struct Case {
        const char* name;
        const char* latitude;
        const char* longitude;
        std::int32_t datum;
        const char* sd;
        F field;  // Name .. Sd, or Slot2 for "accepted"
    } cases[] = {
        {"", "1;0;0N", "1;0;0E", 1, "1", F::Name},         {"A", "90;0;1N", "1;0;0E", 1, "1", F::Latitude},
        {"A", "10;0;0E", "1;0;0E", 1, "1", F::Latitude},   {"A", "90;0;0S", "180;0;1W", 1, "1", F::Longitude},
        {"A", "90;0;0S", "12;0;0N", 1, "1", F::Longitude}, {"A", "90;0;0S", "180;0;0W", -1, "1", F::Datum},
        {"A", "90;0;0S", "180;0;0W", 1, "0", F::Sd},       {"A", "90;0;0S", "180;0;0W", 1, "x", F::Sd},
        {"A", "90;0;0S", "180;0;0W", 1, "1", F::Slot2},
    };
    for (const Case& c : cases) {
        // A new model for each case, so that nothing stored by one entry can affect the next.
        ReferenceStationModel model(doc, kModeNew, -1, 500, 0, 0);
        const auto refused = model.Store({c.name, c.latitude, c.longitude, "0", c.datum, c.sd, "", ""});
        if (c.field == F::Slot2) {
            EXPECT_FALSE(refused) << c.latitude;
        } else {
            ASSERT_TRUE(refused) << c.name << c.latitude << c.longitude;
            EXPECT_EQ(refused->field, c.field) << refused->message;
        }
    }
    EXPECT_TRUE(prompt->Questions().empty());  // no slots: no slot question
}

TEST_F(ReferenceStation, SlotQuestionAndStore)
{
    // One slot: an empty first slot leads to a question, and the second is ignored.
    ReferenceStationModel model(doc, kModeNew, -1, 500, 0, 1);
    ReferenceStationModel::Entry e = Valid();
    e.slot1.clear();
    prompt->Push(Zel::IDNO);
    const auto refused = model.Store(e);
    ASSERT_TRUE(refused);
    // Answering No turns the question into a refusal that points at the slot field.
    EXPECT_EQ(refused->field, ReferenceStationModel::Field::Slot1);
    EXPECT_EQ(prompt->Questions().back().text, "No Slot value was entered.\nDo you wish to proceed anyway?");
    // The slot field runs from byte 88 to 98, ten characters and the closing zero, so the text is
    // cut to "A very lon". Slot 2 starts at 99 and must not be overrun.
    e.slot1 = "A very long slot";
    EXPECT_FALSE(model.Store(e));
    const std::uint8_t* s = model.Item().GetBlock(200, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(s + 8), "Dover");
    EXPECT_EQ(I32(s, 20), 1);
    EXPECT_EQ(I32(s, 24), 51);
    EXPECT_EQ(I32(s, 28), 7);
    EXPECT_NEAR(F32(s, 32), 30.0f, 1e-3f);
    EXPECT_EQ(F32(s, 56), 12.5f);
    EXPECT_EQ(F32(s, 84), 0.5f);
    EXPECT_STREQ(reinterpret_cast<const char*>(s + 88), "A very lon");
    // The entry does contain "B" for slot 2, but with one slot it is not written.
    EXPECT_EQ(s[99], 0);  // slot 2 is not shown with one slot
}

TEST_F(ReferenceStation, StoreKeepsBytesOutsideTheNamedFields)
{
    // The three padding bytes behind each hemisphere letter, the reserved block
    // and the record's tail are nobody's field: an edit leaves them as they were.
    const std::size_t unnamed[] = {37, 38, 39, 53, 54, 55, 60, 71, 83, 110, 111};
    svc::Blk station(200, kStationRecordSize);
    // W counts in values of four bytes and B in single bytes: W(1, 8) lies at byte 4, B(36, 'N')
    // at byte 36.
    station.W(0, 500).W(1, 8).B(36, 'N').B(52, 'E').T(88, "S1");
    for (const std::size_t at : unnamed)
        station.B(at, 0xA5);
    svc::Blk admin(77, kStationAdminSize);
    // "Op" and its closing zero take bytes 8 to 10. The mark at 11 lies in the same text field,
    // behind the end of the text, and would be lost if the unchanged text were written again with
    // zero filling.
    admin.W(0, 500).W(1, 8).T(8, "Op").B(11, 0xA5);
    const sItemData record = svc::Item(typeDCS, {station, admin});
    ReferenceStationModel model(doc, kModeEdit, -1, 500, 7, 1, &record);
    ReferenceStationModel::Entry e = Valid();
    // Both letters change, N to S and E to W. Writing a letter as a value of four bytes would
    // clear the three bytes behind it.
    e.latitude = "12;0;0S";
    e.longitude = "3;0;0W";
    ASSERT_FALSE(model.Store(e));
    model.StoreAdmin("Op", "Component", "Description");
    const std::uint8_t* s = model.Item().GetBlock(200, 1);
    for (const std::size_t at : unnamed)
        EXPECT_EQ(s[at], 0xA5) << "byte " << at;
    EXPECT_EQ(I32(s, 24), 12);
    EXPECT_EQ(s[36], 'S');
    EXPECT_EQ(I32(s, 40), 3);
    EXPECT_EQ(s[52], 'W');
    EXPECT_STREQ(reinterpret_cast<const char*>(s + 88), "A");
    EXPECT_STREQ(reinterpret_cast<const char*>(s + 99), "") << "slot 2 is not shown with one slot";
    EXPECT_EQ(model.AdminText(0), "Op");
    EXPECT_EQ(model.AdminText(1), "Component");
    EXPECT_EQ(model.AdminText(2), "Description");
    EXPECT_EQ(model.Item().GetBlock(77, 1)[11], 0xA5) << "an unchanged text keeps its bytes";
}

TEST_F(ReferenceStation, WizardTakesTheNumberOnlyOnFinish)
{
    std::int32_t last = 7;
    {
        // The inner block ends this script before the second one is set up.
        ScriptedSheetRun run([](SheetHarness& h) { h.cancel(); });
        EXPECT_FALSE(RunReferenceStationWizard(kModeNew, doc, -1, 500, last, 2).Finished());
    }
    // The number is passed by reference, and a cancelled wizard must leave it alone, or numbers
    // would be used up without a station.
    EXPECT_EQ(last, 7);

    ScriptedSheetRun run([&](SheetHarness& h) {
        EXPECT_EQ(h.title(), "Reference Station Parameters");
        h.setText("name", "Dover");
        h.setText("latitude", "51;7;30N");
        h.setText("longitude", "1;19;0W");
        h.selectData("datum", 1);
        h.setText("slot1", "A");
        h.setText("slot2", "B");
        EXPECT_TRUE(h.next());
        // Next leads to the second page, which holds the operator and the description; the fields
        // set above are on the first.
        EXPECT_EQ(h.activePage(), 2);
        h.setText("operator", "Harbour");
        h.setText("description", "Pier head");
        EXPECT_TRUE(h.finish());
    });
    Zel::Doc::EditedItem edit = RunReferenceStationWizard(kModeNew, doc, -1, 500, last, 2);
    // Checked with ASSERT because the edited item is read right after it.
    ASSERT_TRUE(edit.Finished());
    EXPECT_EQ(last, 8);
    const std::uint8_t* s = edit.item->GetBlock(200, 1);
    EXPECT_EQ(s[40 + 12], 'W');
    EXPECT_STREQ(reinterpret_cast<const char*>(s + 99), "B");
    const std::uint8_t* admin = edit.item->GetBlock(77, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(admin + 8), "Harbour");
    EXPECT_STREQ(reinterpret_cast<const char*>(admin + 46), "Pier head");
}

// The position edits are coordinate masks with three decimals of seconds, five when the template
// shows geographic positions with more than three decimals; an unchanged edit keeps what it shows.
TEST_F(ReferenceStation, PositionEditsFollowTheCoordinatePrecision)
{
    svc::Blk station(200, kStationRecordSize);
    station.W(0, 500).W(1, 8).T(8, "Dover").W(5, 1);
    // Values are placed by index: 6, 7 and 8 are the latitude at bytes 24, 28 and 32, and 10, 11
    // and 12 the longitude from byte 40.
    station.W(6, 51).W(7, 7).F(8, 30.12345f).B(36, 'N');
    station.W(10, 1).W(11, 19).F(12, 5.5f).B(52, 'W');
    station.F(21, 0.5f);
    const sItemData record = svc::Item(typeDCS, {station, svc::Blk(77, kStationAdminSize)});
    struct Case {
        std::int32_t angleDecimals;
        const char* latitudeMask;
        const char* latitude;
        const char* longitude;
        float seconds;
    } cases[] = {
        {-1, "##;##;##.### N", "51;07;30.123 N", "  1;19;05.500 W", 30.123f},
        {3, "##;##;##.### N", "51;07;30.123 N", "  1;19;05.500 W", 30.123f},
        {4, "##;##;##.##### N", "51;07;30.12345 N", "  1;19;05.50000 W", 30.12345f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angleDecimals);
        // The second resolution is the one for angles. Unset (-1) and 3 both give three decimals
        // of seconds, while 4 switches to five.
        doc.settings.formats.resolutions = {-1, c.angleDecimals, -1, -1};
        std::int32_t last = 8;
        ScriptedSheetRun run([&](SheetHarness& h) {
            // The mask and text are compared before Next, while the edits still show what was
            // loaded.
            auto* latitude = h.control<MaskedLineEdit>("latitude");
            auto* longitude = h.control<MaskedLineEdit>("longitude");
            ASSERT_NE(latitude, nullptr);
            ASSERT_NE(longitude, nullptr);
            EXPECT_EQ(latitude->engine().mask(), c.latitudeMask);
            EXPECT_EQ(latitude->text().toStdString(), c.latitude);
            EXPECT_EQ(longitude->text().toStdString(), c.longitude);
            EXPECT_TRUE(h.next());
            EXPECT_TRUE(h.finish());
        });
        // Edit mode with no slots, so no slot question can come up. Each case starts again from
        // the same stored record.
        Zel::Doc::EditedItem edit = RunReferenceStationWizard(kModeEdit, doc, -1, 500, last, 0, &record);
        ASSERT_TRUE(edit.Finished());
        const std::uint8_t* s = edit.item->GetBlock(200, 1);
        EXPECT_EQ(I32(s, 24), 51);
        EXPECT_EQ(I32(s, 28), 7);
        // Finishing stores the seconds as shown: 30.12345 becomes 30.123 with three decimals and
        // stays 30.12345 with five. The 5.5 seconds of the longitude fit either mask and do not
        // change.
        EXPECT_NEAR(F32(s, 32), c.seconds, 1e-5f);
        EXPECT_EQ(s[52], 'W');
        EXPECT_NEAR(F32(s, 48), 5.5f, 1e-5f);
    }
}

}  // namespace
