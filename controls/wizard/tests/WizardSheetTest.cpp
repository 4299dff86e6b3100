#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "controls/common/Mnemonics.h"
#include "controls/wizard/Bindings.h"
#include "controls/wizard/SheetHarness.h"
#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "controls/wizard/tests/LaptopScreen.h"
#include "platform/Prompt.h"

using namespace Zel::Controls;

namespace {

// The working copy the test pages edit.
struct Record {
    std::int32_t count = 5;
    std::string name = "abc";
    double depth = 1.5;
    std::int32_t kind = -1;
};

// A page with a count (1 to 10), a name of 5 bytes, a depth and a kind list.
class FieldsPage : public WizardPage {
public:
    FieldsPage(int id, Record& record, bool saveOnBack = false)
        : WizardPage(id, QString("Page %1").arg(id)), m_record(record), m_saveOnBack(saveOnBack)
    {
        auto* form = new QFormLayout(this);
        m_count = new QLineEdit(this);
        m_count->setObjectName("count");
        m_name = new QLineEdit(this);
        m_name->setObjectName("name");
        m_depth = new QLineEdit(this);
        m_depth->setObjectName("depth");
        m_kind = new QComboBox(this);
        m_kind->setObjectName("kind");
        m_kind->addItem("A", 7);
        m_kind->addItem("B", 9);
        form->addRow("Count", m_count);
        form->addRow("Name", m_name);
        form->addRow("Depth", m_depth);
        form->addRow("Kind", m_kind);
        m_bind.integer(m_count, m_state.count, 1, 10);
        m_bind.text(m_name, m_state.name, 5);
        m_bind.real(m_depth, m_state.depth, 0.0, 100.0, 2);
        m_bind.comboData(m_kind, m_state.kind, "Please select a valid kind");
    }
    int inits = 0;
    int activations = 0;
    int jumpTo = -1;  // Next goes to this page instead of the next one
    void initOnce() override { ++inits; }
    void activate() override
    {
        ++activations;
        setStandardButtons();
        m_state = m_record;
        m_bind.toView();
    }
    Leave back() override
    {
        if (m_saveOnBack)
            save(false);
        return Leave::go();
    }
    Leave next() override
    {
        if (!save(true))
            return Leave::stay();
        return jumpTo >= 0 ? Leave::goTo(jumpTo) : Leave::go();
    }
    bool save(bool validate) override
    {
        if (!m_bind.toModel(validate))
            return false;
        m_record = m_state;
        return true;
    }

private:
    Record& m_record;
    Record m_state;
    bool m_saveOnBack;
    Bindings m_bind;
    QLineEdit* m_count;
    QLineEdit* m_name;
    QLineEdit* m_depth;
    QComboBox* m_kind;
};

class WizardSheetTest : public ::testing::Test {
protected:
    void SetUp() override { Zel::SetPrompt(prompt); }
    void TearDown() override { Zel::SetPrompt(nullptr); }

    // A sheet of pages 1, 2 and 3 over one record.
    std::unique_ptr<WizardSheet> ThreePages(bool saveOnBack = false)
    {
        auto sheet = std::make_unique<WizardSheet>();
        for (int id : {1, 2, 3}) {
            auto* page = new FieldsPage(id, record, saveOnBack);
            pages[id] = page;
            sheet->addPage(page);
        }
        return sheet;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    Record record;
    std::map<int, FieldsPage*> pages;
};

TEST_F(WizardSheetTest, PagesSetTheButtonsAndTheTitle)
{
    auto sheet = ThreePages();
    record.kind = 7;
    SheetHarness h(*sheet);
    EXPECT_EQ(h.activePage(), 1);
    EXPECT_EQ(h.title(), "Page 1");
    EXPECT_EQ(h.buttons(), (WizardButtons{false, true, false}));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.buttons(), (WizardButtons{true, true, false}));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.title(), "Page 3");
    EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
    // A disabled button does nothing.
    EXPECT_FALSE(h.next());
    // A page may set any buttons, Finish on a page that is not the last among them.
    EnableWizardButtons(*sheet, true, false, true);
    ArrangeWizardButtonsWithFinish(*sheet);
    EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
    EXPECT_TRUE(h.control("finish")->isVisibleTo(sheet.get()));
    EXPECT_TRUE(h.control("next")->isVisibleTo(sheet.get()));
    EXPECT_TRUE(h.finish());
    EXPECT_TRUE(h.finished());
}

TEST_F(WizardSheetTest, NextRefusesAnInvalidEntryAndChangesNothing)
{
    auto sheet = ThreePages();
    record.kind = 9;
    SheetHarness h(*sheet);
    ASSERT_TRUE(h.setText("name", "xyz"));
    struct Case {
        const char* count;
        const char* depth;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "2", "Count: please enter an integer between 1 and 10."},
        {"11", "2", "Count: please enter an integer between 1 and 10."},
        {"", "2", "Count: please enter an integer between 1 and 10."},
        {"3", "1,5", "Depth: please enter a number between 0 and 100, with \".\" as the decimal separator."},
        {"3", "-1", "Depth: please enter a number between 0 and 100."},
    };
    for (const Case& c : cases) {
        prompt->Clear();
        h.setText("count", c.count);
        h.setText("depth", c.depth);
        EXPECT_FALSE(h.next()) << c.count << " " << c.depth;
        EXPECT_EQ(h.activePage(), 1);
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text, c.message);
        // Not even the valid name was taken, and nothing became 0.
        EXPECT_EQ(record.name, "abc");
        EXPECT_EQ(record.count, 5);
        EXPECT_EQ(record.depth, 1.5);
    }
    EXPECT_EQ(h.setText("count", "abc"), true);
    h.next();
    EXPECT_EQ(sheet->focusWidget(), h.control("count"));

    prompt->Clear();
    h.setText("count", "4");
    h.setText("depth", "2.25");
    ASSERT_TRUE(h.next());
    EXPECT_TRUE(prompt->Questions().empty());
    EXPECT_EQ(record.count, 4);
    EXPECT_EQ(record.name, "xyz");
    EXPECT_EQ(record.depth, 2.25);
    EXPECT_EQ(record.kind, 9);
}

TEST_F(WizardSheetTest, ARequiredListWithoutSelectionFailsWithItsMessage)
{
    auto sheet = ThreePages();
    record.kind = 42;  // not in the list: nothing selected
    SheetHarness h(*sheet);
    EXPECT_FALSE(h.next());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Kind: please select a valid kind");
    EXPECT_EQ(sheet->focusWidget(), h.control("kind"));
}

TEST_F(WizardSheetTest, TextIsLimitedToTheBytesOfItsField)
{
    auto sheet = ThreePages();
    record.kind = 7;
    record.name = "\xC3\xA9t\xC3\xA9s-long";  // longer than the field: shown cut
    SheetHarness h(*sheet);
    EXPECT_EQ(h.text("name"), QString::fromUtf8("\xC3\xA9t\xC3\xA9s-"));
    h.setText("name", QString::fromUtf8("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(record.name, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");

    // A character without a Windows-1252 byte is refused by name and nothing is taken; a tab
    // is stored as a blank.
    ASSERT_TRUE(h.back());
    prompt->Clear();
    h.setText("count", "7");
    h.setText("name", QString::fromUtf8("\xCE\xA9-1"));
    EXPECT_FALSE(h.next());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Name: \xCE\xA9 is not in Windows-1252 and cannot be stored here");
    EXPECT_EQ(record.name, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(record.count, 5);
    h.setText("name", "a\tb");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(record.name, "a b");
}

TEST_F(WizardSheetTest, BackSavesWithoutValidatingAndNeverTakesAnUnreadableEntry)
{
    auto sheet = ThreePages(true);
    record.kind = 7;
    SheetHarness h(*sheet);
    ASSERT_TRUE(h.next());
    h.setText("count", "99");    // outside its limits: kept without checks
    h.setText("depth", "deep");  // not a number: the old value stays
    h.setText("name", "q");
    ASSERT_TRUE(h.back());
    EXPECT_TRUE(prompt->Questions().empty());
    EXPECT_EQ(h.activePage(), 1);
    EXPECT_EQ(record.count, 99);
    EXPECT_EQ(record.depth, 1.5);
    EXPECT_EQ(record.name, "q");
    // The page reloads from the working copy when it is shown again.
    EXPECT_EQ(h.text("count"), "99");
}

TEST_F(WizardSheetTest, BackOfAPageWithoutSavingLeavesTheCopyAlone)
{
    auto sheet = ThreePages(false);
    record.kind = 7;
    SheetHarness h(*sheet);
    ASSERT_TRUE(h.next());
    h.setText("count", "8");
    ASSERT_TRUE(h.back());
    EXPECT_EQ(record.count, 5);
}

TEST_F(WizardSheetTest, APageJumpsOverOthers)
{
    auto sheet = ThreePages();
    record.kind = 7;
    pages[1]->jumpTo = 3;
    SheetHarness h(*sheet);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.activePage(), 3);
    EXPECT_EQ(pages[2]->activations, 0);
    // A jump to a page that is not shown goes nowhere.
    ASSERT_TRUE(h.back());
    pages[2]->jumpTo = 77;
    sheet->setActivePage(2);
    EXPECT_FALSE(h.next());
    EXPECT_EQ(h.activePage(), 2);
}

TEST_F(WizardSheetTest, RebuiltListSetsThePagesUpAgain)
{
    auto sheet = ThreePages();
    record.kind = 7;
    auto* extra = new FieldsPage(4, record);
    sheet->registerPage(extra);
    SheetHarness h(*sheet);
    h.next();
    h.next();
    EXPECT_EQ(pages[2]->inits, 1);
    sheet->setActivePage(1);
    sheet->setPages({1, 4, 2});
    EXPECT_EQ(h.activePage(), 1);
    EXPECT_EQ(sheet->pages(), (std::vector<int>{1, 4, 2}));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.activePage(), 4);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.activePage(), 2);
    EXPECT_EQ(pages[2]->inits, 2);  // set up again after the rebuild
    EXPECT_EQ(pages[1]->inits, 1);  // the active page kept its set-up
    EXPECT_EQ(h.buttons(), (WizardButtons{true, false, true}));
    // Page 3 is no longer reachable.
    EXPECT_FALSE(sheet->setActivePage(3));
}

// A sheet that makes each page when a list first holds it.
class MakingSheet : public WizardSheet {
public:
    explicit MakingSheet(Record& record) : m_record(record) {}
    std::vector<int> made;

protected:
    WizardPage* makePage(int id) override
    {
        if (id > 5)
            return nullptr;
        made.push_back(id);
        return new FieldsPage(id, m_record);
    }

private:
    Record& m_record;
};

TEST_F(WizardSheetTest, PagesAreMadeWhenAListFirstHoldsThemAndKept)
{
    record.kind = 7;
    MakingSheet sheet(record);
    sheet.setPages({1, 2});
    EXPECT_EQ(sheet.made, (std::vector<int>{1, 2}));
    EXPECT_EQ(sheet.page(3), nullptr);
    WizardPage* first = sheet.page(1);
    SheetHarness h(sheet);
    h.setText("count", "3");
    ASSERT_TRUE(h.next());
    // Made once: a page listed again is the same page, with what was entered on it; an id
    // nothing makes is left out.
    sheet.setPages({1, 3, 9, 2});
    EXPECT_EQ(sheet.made, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sheet.pages(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(sheet.page(1), first);
    EXPECT_EQ(record.count, 3);
    EXPECT_EQ(first->findChild<QLineEdit*>("count")->text(), "3");
}

TEST_F(WizardSheetTest, CancelClosesWithoutSaving)
{
    auto sheet = ThreePages();
    record.kind = 7;
    SheetHarness h(*sheet);
    h.setText("count", "2");
    EXPECT_TRUE(h.cancel());
    EXPECT_FALSE(h.finished());
    EXPECT_EQ(record.count, 5);
}

TEST_F(WizardSheetTest, ScriptedRunDrivesAModalSheet)
{
    auto sheet = ThreePages();
    record.kind = 7;
    ScriptedSheetRun run([](SheetHarness& h) {
        h.setText("count", "6");
        h.next();
        h.next();
        h.finish();
    });
    EXPECT_EQ(sheet->exec(), QDialog::Accepted);
    EXPECT_TRUE(run.ran());
    EXPECT_FALSE(run.leftOpen());
    EXPECT_EQ(record.count, 6);

    // A script that leaves the sheet open has it cancelled.
    auto other = ThreePages();
    ScriptedSheetRun idle([](SheetHarness&) {});
    EXPECT_EQ(other->exec(), QDialog::Rejected);
    EXPECT_TRUE(idle.leftOpen());
}

TEST_F(WizardSheetTest, TabModeAppliesEveryShownPageWithChecks)
{
    WizardSheet sheet(WizardSheet::Mode::Tabs);
    Record second;
    second.kind = 7;
    record.kind = 7;
    auto* a = new FieldsPage(1, record);
    auto* b = new FieldsPage(2, second);
    sheet.addPage(a);
    sheet.addPage(b);
    SheetHarness h(sheet);
    EXPECT_TRUE(h.control("ok"));
    EXPECT_TRUE(h.control("apply"));
    EXPECT_FALSE(h.control("next"));
    h.setText("count", "x");
    // Leaving a tab with an invalid entry keeps it.
    sheet.findChild<QTabWidget*>("pages")->setCurrentIndex(1);
    EXPECT_EQ(h.activePage(), 1);
    h.setText("count", "2");
    sheet.findChild<QTabWidget*>("pages")->setCurrentIndex(1);
    EXPECT_EQ(h.activePage(), 2);
    h.setText("count", "3");
    qobject_cast<QPushButton*>(h.control("ok"))->click();
    EXPECT_TRUE(sheet.finished());
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(second.count, 3);
}

// A page taller than a laptop's screen, as the echo sounder pages are.
class TallPage : public WizardPage {
public:
    explicit TallPage(int id) : WizardPage(id, "Tall")
    {
        auto* layout = new QVBoxLayout(this);
        auto* depth = new QLineEdit(this);
        depth->setObjectName("tallDepth");
        layout->addWidget(depth);
        auto* body = new QWidget(this);
        body->setMinimumSize(700, 995);
        layout->addWidget(body);
    }
};

bool InsideScreen(const QWidget& w, const QRect& area)
{
    const QRect r(w.mapToGlobal(QPoint(0, 0)), w.size());
    return area.contains(r);
}

// Every page at 1366 x 768: the sheet, its buttons and the frame lie inside the screen's
// available area; a taller page scrolls inside the sheet, wherever the sheet was put.
TEST_F(WizardSheetTest, ASheetFitsALaptopScreenAndScrollsATallPage)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(Zel::TestSupport::kLaptopWidth, Zel::TestSupport::kLaptopHeight));
    record.kind = 7;
    WizardSheet sheet;
    auto* first = new FieldsPage(1, record);
    sheet.addPage(first);
    sheet.addPage(new TallPage(2));
    sheet.move(200, -400);  // where a dialog centred on a tall parent would open
    SheetHarness h(sheet);
    auto* scroll = sheet.findChild<QScrollArea*>("pageScroll");
    ASSERT_TRUE(scroll);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(sheet.frameGeometry())) << sheet.frameGeometry().y() << " " << sheet.height();
        for (const char* name : {"back", "next", "finish", "cancel"})
            EXPECT_TRUE(InsideScreen(*h.control(name), area)) << name;
        if (step == 0) {
            ASSERT_TRUE(h.next());
        }
    }
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // The focused field is scrolled into view, and the page's end can be reached.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_EQ(h.activePage(), 2);
}

// Focus: each page's first input when it comes, the last page's too, and Enter there presses
// the default button: Next while there is one, Finish on the last page.
TEST_F(WizardSheetTest, TheFirstInputHasTheFocusAndEnterPressesTheDefault)
{
    auto sheet = ThreePages();
    record.kind = 7;
    SheetHarness h(*sheet);
    EXPECT_EQ(sheet->focusWidget(), h.control("count"));
    EXPECT_EQ(h.control<QLineEdit>("count")->selectedText(), "5") << "typing replaces what the field holds";
    auto* next = qobject_cast<QPushButton*>(h.control("next"));
    auto* finish = qobject_cast<QPushButton*>(h.control("finish"));
    EXPECT_TRUE(next->isDefault());
    QTest::keyClick(h.control("count"), Qt::Key_Return);
    ASSERT_EQ(h.activePage(), 2);
    EXPECT_EQ(sheet->focusWidget(), h.control("count"));
    next->setFocus();
    ASSERT_TRUE(h.next());
    EXPECT_EQ(sheet->focusWidget(), h.control("count")) << "the last page too";
    EXPECT_TRUE(finish->isDefault());
    EXPECT_FALSE(next->isDefault());
    // Typed text lands in the field; Enter finishes.
    QTest::keyClicks(h.control("name"), "xy");
    EXPECT_EQ(h.text("name"), "abcxy");
    QTest::keyClick(h.control("name"), Qt::Key_Enter);
    EXPECT_TRUE(h.closed());
    EXPECT_TRUE(h.finished());
    EXPECT_EQ(record.name, "abcxy");
}

// The sheet's buttons keep their mnemonics: a page's "&Name" gives way to "&Next >".
TEST_F(WizardSheetTest, ThePagesMnemonicsGiveWayToTheSheetsButtons)
{
    auto sheet = ThreePages();
    record.kind = 7;
    for (auto& [id, page] : pages)
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text() == "Name")
                label->setText("&Name:");
    SheetHarness h(*sheet);
    EXPECT_TRUE(Zel::Controls::SharedMnemonics(sheet.get()).isEmpty())
        << Zel::Controls::SharedMnemonics(sheet.get()).join("|").toStdString();
    EXPECT_EQ(h.text("next"), "&Next >");
    // A button of a page with the letter of Back, once renamed for it, gets its own letter back
    // when the next page comes.
    qobject_cast<QPushButton*>(h.control("back"))->setText("< Ba&ck");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.text("back"), "< &Back");
    ASSERT_TRUE(h.back());
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    QTest::keyClick(h.control("count"), Qt::Key_N, Qt::AltModifier);
    // A button's mnemonic clicks it once its press is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.activePage() == 2; })) << "Alt+N is Next";
    // Finish has its letter too: on the last page Alt+F finishes.
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.text("finish"), "&Finish");
    EXPECT_TRUE(Zel::Controls::SharedMnemonics(sheet.get()).isEmpty())
        << Zel::Controls::SharedMnemonics(sheet.get()).join("|").toStdString();
    QTest::keyClick(h.control("count"), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.finished(); })) << "Alt+F is Finish";
}

// Escape, on a field or a closed list, and the close button ask before discarding
// what was entered; nothing entered, or Cancel, closes without a question.
TEST_F(WizardSheetTest, EscapeAsksBeforeDiscardingChanges)
{
    struct Case {
        const char* label;
        bool change;        // type into a field first
        const char* where;  // the control Escape is pressed on; null: the close button
        int answer;         // to the question, when one comes
        bool closes;
    };
    const Case cases[] = {
        {"nothing entered", false, "name", 0, true},
        {"nothing entered, close button", false, nullptr, 0, true},
        {"entered, kept", true, "name", Zel::IDNO, false},
        {"entered, on a closed list", true, "kind", Zel::IDYES, true},
        {"entered, close button, kept", true, nullptr, Zel::IDNO, false},
        {"entered, close button, discarded", true, nullptr, Zel::IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prompt->Clear();
        record = Record{};
        record.kind = 7;
        auto sheet = ThreePages();
        SheetHarness h(*sheet);
        if (c.change)
            h.setText("name", "pier");
        if (c.answer)
            prompt->Push(c.answer);
        if (c.where)
            QTest::keyClick(h.control(c.where), Qt::Key_Escape);
        else
            sheet->close();
        EXPECT_EQ(prompt->Questions().size(), c.change ? 1u : 0u);
        if (c.change) {
            ASSERT_FALSE(prompt->Questions().empty());
            EXPECT_EQ(prompt->Questions()[0].text, "Discard the changes entered here?");
        }
        EXPECT_EQ(h.closed(), c.closes);
        EXPECT_EQ(h.text("name"), c.change ? "pier" : "abc");
        EXPECT_FALSE(h.finished());
    }
    // A value typed and typed back is no change.
    prompt->Clear();
    auto sheet = ThreePages();
    SheetHarness h(*sheet);
    h.setText("name", "pier");
    h.setText("name", "abc");
    EXPECT_FALSE(sheet->hasChanges());
    EXPECT_TRUE(h.cancel());
    EXPECT_FALSE(h.discardAsked());
    EXPECT_TRUE(prompt->Questions().empty());
}

// Cancel, pressed by the mouse or by Space on the button Tab reached, asks like Escape; the
// entries of every page shown count.
TEST_F(WizardSheetTest, CancelAsksBeforeDiscardingChanges)
{
    struct Case {
        const char* label;
        bool byKey;  // Space on the focused button
        int answer;
        bool closes;
    };
    for (const Case c :
         {Case{"click, kept", false, Zel::IDNO, false}, Case{"click, discarded", false, Zel::IDYES, true},
          Case{"space, kept", true, Zel::IDNO, false}}) {
        SCOPED_TRACE(c.label);
        prompt->Clear();
        record = Record{};
        record.kind = 7;
        auto sheet = ThreePages();
        SheetHarness h(*sheet);
        h.setText("name", "pier");
        ASSERT_TRUE(h.next());
        prompt->Push(c.answer);
        auto* cancel = qobject_cast<QPushButton*>(h.control("cancel"));
        if (c.byKey) {
            cancel->setFocus();
            QTest::keyClick(cancel, Qt::Key_Space);
        } else {
            cancel->click();
        }
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text, "Discard the changes entered here?");
        EXPECT_EQ(h.closed(), c.closes);
        EXPECT_FALSE(h.finished());
        EXPECT_EQ(h.activePage(), 2) << "the page stays when kept";
    }
    // The harness's Cancel confirms.
    prompt->Clear();
    record = Record{};
    auto sheet = ThreePages();
    SheetHarness h(*sheet);
    h.setText("name", "pier");
    EXPECT_TRUE(h.cancel());
    EXPECT_TRUE(h.discardAsked());
    EXPECT_EQ(record.name, "abc");
}

}  // namespace
