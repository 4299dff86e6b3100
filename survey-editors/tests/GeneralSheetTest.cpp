/*
 * Drives the general sheet through CTamsoraDoc::EditGeneral and reads the outcome from the raw
 * blocks of the document's general item. The fixture starts with an item that has just a line
 * block, so the blocks of the other pages first appear when the sheet is used. A script is set up
 * before EditGeneral is called and runs while the sheet is open. Finish must store what was
 * entered, Cancel must store nothing, and refused input must keep the page open with a message
 * recorded by the scripted prompt.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <QLineEdit>
#include <QTest>

#include "controls/common/MaskedLineEdit.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "survey-editors/GeneralSheet.h"

using namespace Zel::SurveyEditors;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::Controls::WizardButtons;

namespace {

class GeneralSheetTest : public ::testing::Test {
protected:
    // Builds the smallest item the sheet accepts here: one general item with block 176. The name
    // fills bytes 0 to 11 and is terminated by the zero fill; the sequence number 1 lies at byte
    // 84.
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        Zel::Doc::DocumentHost host;
        host.itemEditors = std::make_shared<QtSurveyItemEditors>();
        doc = std::make_unique<CTamsoraDoc>(host);
        sItemData general;
        general.type = typeGeneral;
        std::vector<std::uint8_t> line(120, 0);
        std::memcpy(line.data(), "No line name", 12);
        const std::uint32_t one = 1;
        std::memcpy(line.data() + 84, &one, 4);
        AddItemRecordBlock(&general, 176, line.data(), 120);
        doc->items.push_back(std::move(general));
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }

    // Fetches the item anew on each call, so checks made after an edit see what the document holds
    // now.
    const sItemData& General() const { return doc->items[0]; }
    std::string BlockText(ItemBlockType type, std::size_t offset) const
    {
        const std::uint8_t* b = GetItemRecordBlock(General(), type, 1);
        return b ? std::string(reinterpret_cast<const char*>(b + offset)) : std::string("<none>");
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

}  // namespace

TEST_F(GeneralSheetTest, FinishStoresWhatThePagesHold)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        EXPECT_EQ(h.activePage(), kLinePage);
        // The flags are back, next and finish: the first page has no way back, and the last page,
        // checked further down, has no next. Finish is offered on both.
        EXPECT_EQ(h.buttons(), (WizardButtons{false, true, true}));
        EXPECT_EQ(h.text("lineName"), "No line name");
        EXPECT_EQ(h.text("lineSequence"), "1");
        ASSERT_TRUE(h.setText("lineName", "Line 7"));
        // One above the upper limit of 9999, so Next must refuse it. The valid 42 then lets the
        // same script go on.
        ASSERT_TRUE(h.setText("lineSequence", "10000"));
        EXPECT_FALSE(h.next());  // refused: stays
        EXPECT_EQ(h.activePage(), kLinePage);
        ASSERT_TRUE(h.setText("lineSequence", "42"));
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.activePage(), kProjectPage);
        ASSERT_TRUE(h.setText("projectIdentifier", "P1"));
        ASSERT_TRUE(h.setText("projectStart", "2024-03-15"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.setText("client", "Client Ltd"));
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.activePage(), kMediaPage);
        EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
        ASSERT_TRUE(h.setText("mediaLabel", "LABEL678901"));
        ASSERT_TRUE(h.setText("mediaPreparedBy", "Me"));
        // Not a number, yet it doesn't block Finish: the revision is stored as 0, unlike the
        // sequence number, which is refused.
        ASSERT_TRUE(h.setText("mediaRevision", "x"));
        EXPECT_TRUE(h.finish());
    });
    doc->EditGeneral();
    ASSERT_TRUE(run.ran());
    // The refused sequence was told once (the document's follow-up editors may ask further).
    ASSERT_GE(prompt->Questions().size(), 1u);
    // Only the first question is compared, because later ones may come from editors that follow
    // the sheet.
    EXPECT_EQ(prompt->Questions()[0].text, "Sequence: please enter an integer between 0 and 9999.");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(BlockText(176, 0), "Line 7");
    std::uint32_t sequence = 0;
    // The block is a plain byte array, so numbers are copied out with memcpy instead of being read
    // through a cast pointer.
    std::memcpy(&sequence, GetItemRecordBlock(General(), 176, 1) + 84, 4);
    EXPECT_EQ(sequence, 42u);
    EXPECT_EQ(BlockText(2, 0), "P1");
    std::int32_t year = 0;
    // A date is three 32-bit integers in the order year, month, day. The start date is at byte 36,
    // so the end date follows 12 bytes later at 48.
    std::memcpy(&year, GetItemRecordBlock(General(), 2, 1) + 36, 4);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(BlockText(5, 0), "Client Ltd");
    EXPECT_EQ(BlockText(4, 23), "Me");
    // Starts at 1 so that the check for 0 cannot pass on the variable's initial value.
    float revision = 1;
    std::memcpy(&revision, GetItemRecordBlock(General(), 4, 1) + 52, 4);
    EXPECT_EQ(revision, 0.0f);  // not a number
}

// Goes through all four pages and one step back before cancelling, so each page has been active
// and has had the chance to touch the model's copy.
TEST_F(GeneralSheetTest, CancelAfterEveryPageChangesNothing)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.setText("lineName", "Changed"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.back());
        EXPECT_TRUE(h.cancel());
    });
    doc->EditGeneral();
    ASSERT_TRUE(run.ran());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(BlockText(176, 0), "No line name");
    EXPECT_EQ(BlockText(2, 0), "<none>");  // blocks added on activation are discarded too
}

TEST_F(GeneralSheetTest, BackMovesEvenWhenAValueIsRefused)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.setText("projectIdentifier", "P2"));
        ASSERT_TRUE(h.next());
        ASSERT_TRUE(h.back());
        // The identifier survives going on to the company page and returning, so leaving the page
        // kept it in the model.
        EXPECT_EQ(h.text("projectIdentifier"), "P2");
        ASSERT_TRUE(h.back());
        // Letters are no integer, so Next is refused. Cancel must still close the sheet with the
        // bad text in the field.
        ASSERT_TRUE(h.setText("lineSequence", "abc"));
        ASSERT_TRUE(h.next() == false);
        EXPECT_TRUE(h.cancel());
    });
    doc->EditGeneral();
    ASSERT_TRUE(run.ran());
}

// Impossible dates are refused with a message naming the field: the page stays,
// the field keeps the text and the block keeps its date.
TEST_F(GeneralSheetTest, ImpossibleDatesAreRefusedNamingTheirField)
{
    // One input with its expected outcome. For refused input the expected date is 0, 0, 0, the
    // state of a date that was not given.
    struct Case {
        int page;
        const char* field;
        const char* typed;
        const char* message;  // empty: stored
        ItemBlockType block;
        std::size_t offset;  // of the stored date
        std::int32_t year, month, day;
    };
    // The order matters because the cases share one document. The refused start date expects zeros
    // at byte 36, so it must come before the row that stores 2024-02-29 there; the same holds for
    // the two issue dates. The accepted rows cover eight digits without separators, a leap day,
    // and a month and day of one digit each.
    const Case cases[] = {
        {kProjectPage, "projectStart", "20261345",
         "Start Date: \"20261345\" is not a valid date. Please enter the date as YYYY-MM-DD.", 2, 36, 0, 0, 0},
        {kProjectPage, "projectEnd", "2026-02-30",
         "End Date: \"2026-02-30\" is not a valid date. Please enter the date as YYYY-MM-DD.", 2, 48, 0, 0, 0},
        {kMediaPage, "mediaIssued", "2026-00-00",
         "Date of Issue: \"2026-00-00\" is not a valid date. Please enter the date as YYYY-MM-DD.", 4, 0, 0, 0, 0},
        {kProjectPage, "projectStart", "20240229", "", 2, 36, 2024, 2, 29},
        {kMediaPage, "mediaIssued", "2024-3-5", "", 4, 0, 2024, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // Drops the questions of the case before, so that entry 0 below belongs to this one.
        prompt->Clear();
        ScriptedSheetRun run([&](SheetHarness& h) {
            // A refused Next makes the ASSERT return from the script, so the loop cannot run
            // forever on one page.
            while (h.activePage() != c.page)
                ASSERT_TRUE(h.next());
            ASSERT_TRUE(h.setText(c.field, c.typed));
            if (*c.message) {
                EXPECT_FALSE(h.finish());
                EXPECT_EQ(h.activePage(), c.page);
                EXPECT_EQ(h.text(c.field), c.typed);
                // The refused Finish left the sheet open, so the script has to close it itself.
                EXPECT_TRUE(h.cancel());
            } else {
                EXPECT_TRUE(h.finish());
            }
        });
        doc->EditGeneral();
        ASSERT_TRUE(run.ran());
        if (*c.message) {
            ASSERT_FALSE(prompt->Questions().empty());
            EXPECT_EQ(prompt->Questions()[0].text, c.message);
        }
        const std::uint8_t* b = GetItemRecordBlock(General(), c.block, 1);
        // Starts at zeros so that a block that doesn't exist compares like a date not given, which
        // is what a refused case expects.
        std::int32_t date[3] = {0, 0, 0};
        if (b)
            std::memcpy(date, b + c.offset, sizeof date);
        EXPECT_EQ(date[0], c.year);
        EXPECT_EQ(date[1], c.month);
        EXPECT_EQ(date[2], c.day);
    }
}

// Texts longer than their field stop at its limit while being typed.
TEST_F(GeneralSheetTest, NamesStopAtTheirFieldWhileTyped)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        ASSERT_TRUE(h.next());
        auto* name = h.page()->findChild<QLineEdit*>("projectName");
        ASSERT_NE(name, nullptr);
        // Sends single key presses to the widget, since the limit is meant to act during typing.
        QTest::keyClicks(name, "A project name far longer than its field");
        EXPECT_EQ(name->text(), "A project name far longer");
        EXPECT_TRUE(h.finish());
    });
    doc->EditGeneral();
    ASSERT_TRUE(run.ran());
    // The 25 characters kept fill bytes 9 to 33 of the block, and the terminator at 34 still lies
    // before the start date at 36.
    EXPECT_EQ(BlockText(2, 9), "A project name far longer");
}

// A date not given shows the mask's blanks, without a length sign; digits are typed over the date shown,
// the separators kept, and the record stores year, month and day.
TEST_F(GeneralSheetTest, DatesAreTypedOverTheirMask)
{
    struct Case {
        const char* label;
        int page;
        const char* field;
        const char* first;  // typed into the empty field
        const char* over;   // typed from the start over what the first gave
        const char* shown;  // after both
        ItemBlockType block;
        std::size_t offset;
        std::int32_t year, month, day;
    };
    // Each row uses a different date field, so each starts empty although the document is shared.
    // In the first row 2028 replaces just the year of 2027-01-15. In the second, 202912 runs on
    // past the separator and changes year and month, giving 2029-12-01.
    const Case cases[] = {
        {"start", kProjectPage, "projectStart", "20270115", "2028", "2028-01-15", 2, 36, 2028, 1, 15},
        {"end, separators typed", kProjectPage, "projectEnd", "2027-02-01", "202912", "2029-12-01", 2, 48, 2029, 12, 1},
        {"issue", kMediaPage, "mediaIssued", "20270120", "20270203", "2027-02-03", 4, 0, 2027, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prompt->Clear();
        ScriptedSheetRun run([&](SheetHarness& h) {
            while (h.activePage() != c.page)
                ASSERT_TRUE(h.next());
            auto* edit = h.page()->findChild<QLineEdit*>(c.field);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), "    -  -  ") << "a date not given: the mask's blanks";
            auto* masked = qobject_cast<MaskedLineEdit*>(edit);
            ASSERT_NE(masked, nullptr);
            EXPECT_FALSE(masked->current().invalid()) << "no date is no invalid date";
            EXPECT_FALSE(edit->testAttribute(Qt::WA_SetPalette)) << "not shown red";
            EXPECT_EQ(edit->findChild<QWidget*>("fieldLengthSign"), nullptr);
            edit->setFocus();
            // Typing begins at the cursor, so it is set to the start before each round. Without
            // that, the second text would begin where the first one ended.
            edit->setCursorPosition(0);
            QTest::keyClicks(edit, c.first);
            edit->setCursorPosition(0);
            QTest::keyClicks(edit, c.over);
            EXPECT_EQ(edit->text(), c.shown);
            // Emptied, the field shows the blanks again and takes a date anew.
            edit->clear();
            EXPECT_EQ(edit->text(), "    -  -  ");
            edit->setCursorPosition(0);
            // Only the eight digits are typed, and the mask has to supply the separators for the
            // text to match again.
            QTest::keyClicks(edit, QString(c.shown).remove('-'));
            EXPECT_EQ(edit->text(), c.shown);
            // If Finish is refused, the failure output shows how many questions the prompt had
            // recorded.
            EXPECT_TRUE(h.finish()) << prompt->Questions().size();
        });
        doc->EditGeneral();
        ASSERT_TRUE(run.ran());
        const std::uint8_t* b = GetItemRecordBlock(General(), c.block, 1);
        // Finish succeeded, so the block has to exist here, unlike in the test of impossible
        // dates.
        ASSERT_NE(b, nullptr);
        std::int32_t date[3] = {0, 0, 0};
        std::memcpy(date, b + c.offset, sizeof date);
        EXPECT_EQ(date[0], c.year);
        EXPECT_EQ(date[1], c.month);
        EXPECT_EQ(date[2], c.day);
        // Shown again as stored.
        ScriptedSheetRun again([&](SheetHarness& h) {
            while (h.activePage() != c.page)
                ASSERT_TRUE(h.next());
            EXPECT_EQ(h.text(c.field), c.shown);
            // Only the display is of interest in this second run; Cancel leaves the stored date as
            // it is for the next case.
            EXPECT_TRUE(h.cancel());
        });
        doc->EditGeneral();
        ASSERT_TRUE(again.ran());
    }
}
