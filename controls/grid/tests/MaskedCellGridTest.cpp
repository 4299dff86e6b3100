#include "controls/grid/GridView.h"

#include "controls/common/Labels.h"
#include "controls/common/MaskedLineEdit.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct MaskedGrid : ::testing::Test {
    GridView view;
    GridModel& model = *view.gridModel();
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
    void SetUp() override
    {
        previous = Zel::SetPrompt(prompt);
        view.resize(400, 300);
        view.show();  // offscreen
        ASSERT_TRUE(view.initGrid(4, 2, 1, 1, nullptr, false));
        view.setColumnWidth(0, 60);
        view.setColumnWidth(1, 120);
    }
    void TearDown() override { Zel::SetPrompt(previous); }
    void masked(int row, const QString& text, const std::string& mask, int kind, bool precision = false)
    {
        ASSERT_TRUE(view.setCellEx(row, 1, GCK_MASKED, text));
        ASSERT_TRUE(model.setMaskedCell(row, 1, mask, kind, precision));
    }
    MaskedLineEdit* editor()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed ones
        return view.findChild<MaskedLineEdit*>("gridMaskedEdit");
    }
    void select(int row)
    {
        view.setCurrentIndex(model.index(row, 1));
        view.setFocus();
    }
    void deleteClosedEditors() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    bool editing()
    {
        deleteClosedEditors();
        return editor() != nullptr;
    }
    std::vector<std::string> warnings() const
    {
        std::vector<std::string> texts;
        for (const auto& q : prompt->Questions())
            texts.push_back(q.text);
        return texts;
    }
};

}  // namespace

TEST_F(MaskedGrid, NumbersTypedIntoTheCellReachIt)
{
    QSignalSpy edited(&view, &GridView::cellEdited);
    QSignalSpy ended(&view, &GridView::cellEditEnded);
    masked(1, "1.5", "###.##", 3);
    ASSERT_TRUE(view.setCellEx(2, 1, GCK_MASKED, "12", Qt::AlignRight));
    ASSERT_TRUE(model.setMaskedCell(2, 1, "####", 2));
    EXPECT_FALSE(model.setMaskedCell(3, 1, "####", 2));  // not a masked cell

    // A typed character replaces the whole text; the decimal key keeps the mask's decimals.
    select(1);
    QTest::keyClick(&view, Qt::Key_7);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "7");
    QTest::keyClicks(editor(), ".25");
    EXPECT_EQ(editor()->text(), "7.25");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(model.text(1, 1), "7.25");
    EXPECT_TRUE(model.cell(1, 1)->modified);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0], (QList<QVariant>{1, 1}));
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0], (QList<QVariant>{1, 1, int(Qt::Key_Return)}));
    deleteClosedEditors();
    EXPECT_EQ(editor(), nullptr);

    // F2 shows the cell in the mask's format with the caret at the end.
    select(2);
    QTest::keyClick(&view, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), " 12");
    EXPECT_EQ(editor()->cursorPosition(), 3);
    EXPECT_FALSE(editor()->hasSelectedText());
    EXPECT_TRUE(editor()->alignment() & Qt::AlignRight);  // as the cell's text
    QTest::keyClick(editor(), Qt::Key_A);                 // no digit position takes it
    EXPECT_EQ(editor()->text(), " 12");
    QTest::keyClick(editor(), Qt::Key_4, Qt::AltModifier);  // swallowed
    EXPECT_EQ(editor()->text(), " 12");
    QTest::keyClicks(editor(), "4");
    EXPECT_EQ(editor()->text(), " 124");
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(model.text(2, 1), " 124");
    EXPECT_EQ(ended.count(), 2);
    EXPECT_EQ(ended[1][2].toInt(), int(Qt::Key_Tab));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(MaskedGrid, CoordinateCellFollowsItsLayoutAndCtrlArrowMovesOn)
{
    QSignalSpy ended(&view, &GridView::cellEditEnded);
    masked(1, "", "N", 5, true);
    masked(2, "", "E", 8, false);
    select(1);
    // A click on the selected cell puts the caret at the start of the zero latitude.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(1, 1)).center());
    for (int i = 0; i < 100 && !editor(); ++i)
        QTest::qWait(20);  // the view waits for a double click first
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), " 0;00;00.00000 N");
    EXPECT_EQ(editor()->cursorPosition(), 0);
    QTest::keyClicks(editor(), "1230");  // the caret steps over ";"
    EXPECT_EQ(editor()->text(), "12;30;00.00000 N");
    editor()->setCursorPosition(15);
    QTest::keyClicks(editor(), "E");  // not a latitude's letter
    EXPECT_EQ(editor()->text(), "12;30;00.00000 N");
    QTest::keyClicks(editor(), "s");
    EXPECT_EQ(editor()->text(), "12;30;00.00000 s");
    // Down alone stays in the editor; Ctrl+Down ends it and reports Down.
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(view.currentIndex(), model.index(1, 1));
    EXPECT_EQ(ended.count(), 0);
    QTest::keyClick(editor(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(model.text(1, 1), "12;30;00.00000 s");
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0], (QList<QVariant>{1, 1, int(Qt::Key_Down)}));
    // Editing goes on in the cell below, its whole text selected.
    EXPECT_EQ(view.currentIndex(), model.index(2, 1));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "000.0000000 E");
    EXPECT_EQ(editor()->selectedText(), editor()->text());
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(model.text(2, 1), "");
}

TEST_F(MaskedGrid, EscapePutsTheCellsTextBack)
{
    QSignalSpy edited(&view, &GridView::cellEdited);
    QSignalSpy ended(&view, &GridView::cellEditEnded);
    masked(1, "1.5", "###.##", 3);
    select(1);
    QTest::keyClick(&view, Qt::Key_9);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "9");
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(model.text(1, 1), "1.5");
    EXPECT_FALSE(model.cell(1, 1)->modified);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0], (QList<QVariant>{1, 1, int(Qt::Key_Escape)}));
    EXPECT_EQ(edited.count(), 1);  // the end is reported like any other
    EXPECT_FALSE(editing());
}

TEST_F(MaskedGrid, InvalidTextIsNeverTakenAsZero)
{
    QSignalSpy edited(&view, &GridView::cellEdited);
    masked(1, "abc", "###.##", 3);
    masked(2, "1.5", "###.##", 3);

    // A cell text that is no number is shown as it is, not as 0.00 ...
    select(1);
    QTest::keyClick(&view, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "abc");
    // ... and cannot be confirmed: the editor stays, the cell keeps its text.
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Invalid value abc. Please check"}));
    EXPECT_TRUE(editing());
    EXPECT_EQ(edited.count(), 0);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(model.text(1, 1), "abc");

    // A sign typed into the middle of a number: refused on Tab, and when
    // editing ends by moving elsewhere the cell keeps its number.
    prompt->Clear();
    select(2);
    QTest::keyClick(&view, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "1.50");
    editor()->setCursorPosition(1);
    QTest::keyClicks(editor(), "-");
    EXPECT_EQ(editor()->text(), "1-50");
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_TRUE(editing());
    view.setCurrentIndex(model.index(3, 1));
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{"Invalid value 1-50. Please check", "Invalid value 1-50. Please check"}));
    EXPECT_EQ(model.text(2, 1), "1.5");
    EXPECT_FALSE(model.cell(2, 1)->modified);
    EXPECT_EQ(edited.count(), 2);  // the Escape above and this end
}

TEST_F(MaskedGrid, EditorGrowsWithItsTextUpToTheGridsEdge)
{
    masked(1, "", "", 1);  // plain text
    select(1);
    const QRect cell = view.visualRect(model.index(1, 1));
    QTest::keyClick(&view, Qt::Key_X);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->geometry().width(), cell.width());
    QTest::keyClicks(editor(), QString(20, 'w'));
    const int grown = editor()->geometry().right();
    EXPECT_GT(grown, cell.right());
    EXPECT_LT(grown, view.viewport()->width() - 1);
    QTest::keyClicks(editor(), QString(100, 'w'));
    EXPECT_EQ(editor()->geometry().right(), view.viewport()->width() - 1);
    EXPECT_EQ(editor()->geometry().left(), cell.left());
}

TEST_F(MaskedGrid, LinkCellsOpenTheirTextThroughTheLinkOpener)
{
    std::vector<std::string> opened;
    SetLinkOpener([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    view.setCellEx(1, 1, GCK_URL, "http://a.nl");
    view.setCellEx(2, 1, GCK_URL, "rm -rf x");
    view.setCellEx(3, 1, GCK_URL | GCK_DISABLED, "http://b.nl");
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.data(model.index(1, 1), Qt::FontRole).value<QFont>().underline());
    auto textStart = [this](int row) {
        const QRect r = view.visualRect(model.index(row, 1));
        return QPoint(r.left() + 8, r.center().y());
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, textStart(1));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://a.nl"}));
    // Beside the text, on a target that is no link, on a disabled link: nothing.
    const QRect r = view.visualRect(model.index(1, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.right() - 2, r.center().y()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, textStart(2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, textStart(3));
    EXPECT_EQ(opened.size(), 1u);
    // The hand shows over the text only.
    QTest::mouseMove(view.viewport(), textStart(1));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(view.viewport(), textStart(3));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
    SetLinkOpener(nullptr);
}
