/*
 * Drives GridView and its GridModel from outside: cells are set up by kind flags, then clicked,
 * typed into or edited, and the outcome is read from the model and the view's signals. The fixture
 * gives each test a shown grid of four rows and two columns whose first row and first column are
 * fixed, so most tests work in column 1 from row 1 down. Open editors are found by object name,
 * which makes names such as gridCombo and gridEdit part of what the tests rely on.
 */
#include "controls/grid/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

struct Grid : ::testing::Test {
    GridView view;
    // Must stay declared after view, because members are initialised in that order and the
    // reference is taken from the view.
    GridModel& model = *view.gridModel();
    void SetUp() override
    {
        view.resize(400, 300);
        view.show();  // offscreen
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a
        // grid of the wrong size.
        ASSERT_TRUE(view.initGrid(4, 2, 1, 1, nullptr, false));
    }
    // visualRect answers in viewport coordinates, which is why the mouse events below go to
    // view.viewport() and not to the view.
    QPoint centreOf(int row, int column) { return view.visualRect(model.index(row, column)).center(); }
    QRect rectOf(int row, int column) { return view.visualRect(model.index(row, column)); }
};

}  // namespace

TEST_F(Grid, CellsOutsideTheGridAreRefused)
{
    // Row 4 and column 2 are each one past the end. The call refuses them and does not grow the
    // grid.
    EXPECT_FALSE(view.setCellEx(4, 0, GCK_TEXT, "x"));
    EXPECT_FALSE(view.setCellEx(0, 2, GCK_TEXT, "x"));
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(Grid, FixedCellsTakeTheirBackgroundAndStayReadOnly)
{
    view.setCellEx(0, 1, GCK_FIXED_INFO | GCK_TEXT, "Header");
    view.setCellEx(2, 0, GCK_FIXED_INFO, "Name");
    view.setCellEx(3, 0, GCK_LABEL, "Other");
    // GCK_FIXED_INFO changes the background in the fixed column only: the header cell in row 0
    // carries the flag too and still gets InactiveBorder. Being in the fixed row also outweighs
    // GCK_TEXT, so the header cannot be edited.
    EXPECT_EQ(model.cell(0, 1)->background, GridColor::InactiveBorder);
    EXPECT_EQ(model.cell(2, 0)->background, GridColor::InfoBk);
    EXPECT_EQ(model.cell(3, 0)->background, GridColor::InactiveBorder);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "Header");
}

TEST_F(Grid, KindsGiveEditabilityAndColoursFromThePalette)
{
    view.setCellEx(1, 1, GCK_TEXT, "12");
    view.setCellEx(2, 1, GCK_LABEL, "fixed");
    EXPECT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(2, 1)) & Qt::ItemIsEditable);
    // Colours are looked up when asked, so a new palette needs no rebuild.
    QPalette p = QApplication::palette();
    // The palette belongs to the whole application, so it is put back for the tests that follow.
    // The check in between is an EXPECT, which lets the restoring line run even when it fails.
    const QPalette old = p;
    p.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
    QApplication::setPalette(p);
    EXPECT_EQ(model.data(model.index(2, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(1, 2, 3));
    QApplication::setPalette(old);
    EXPECT_EQ(model.data(model.index(1, 1), Qt::AccessibleTextRole).toString(), "Row1Col1");
}

TEST_F(Grid, ImageCellsTakeTheImageFromTheirNumber)
{
    view.setCellEx(1, 1, GCK_IMAGE, "-35");
    // The text -35 selects image 3. Empty text carries no number and leaves the image chosen
    // before.
    EXPECT_EQ(model.cell(1, 1)->image, 3);
    view.setCellEx(1, 1, GCK_IMAGE, "");
    EXPECT_EQ(model.cell(1, 1)->image, 3);
}

TEST_F(Grid, ButtonCellsReportClicksOfActiveControls)
{
    QSignalSpy clicks(&view, &GridView::cellButtonClicked);
    // A browse button alone fills its cell, so a click in the centre hits it. Together with a
    // label it shrinks to the right end, and the rest of the cell belongs to the text.
    view.setCellEx(1, 1, GCK_BROWSE, "");
    view.setCellEx(2, 1, GCK_LABEL | GCK_BROWSE, "value");
    view.setCellEx(3, 1, GCK_BROWSE | GCK_DISABLED, "");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(1, 1));
    ASSERT_EQ(clicks.count(), 1);
    // The signal carries row, column and the number of the control within the cell.
    EXPECT_EQ(clicks[0], (QList<QVariant>{1, 1, 0}));
    // The small "..." sits on the right: a click on the text is no button click.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(rectOf(2, 1).left() + 3, centreOf(2, 1).y()));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(rectOf(2, 1).right() - 3, centreOf(2, 1).y()));
    EXPECT_EQ(clicks.count(), 2);
    // An inactive control ignores the mouse.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(3, 1));
    EXPECT_EQ(clicks.count(), 2);
    // A press released outside the control sends nothing.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centreOf(1, 1));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centreOf(3, 0));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(Grid, SpinCellsReportWhichArrow)
{
    QSignalSpy clicks(&view, &GridView::cellButtonClicked);
    view.setCellEx(1, 1, GCK_TEXT | GCK_SPIN, "5");
    const QRect r = rectOf(1, 1);
    // Four pixels from the right edge lies in the outer arrow and twenty pixels in the inner one,
    // so these offsets depend on the width of the arrows.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.right() - 20, r.center().y()));
    ASSERT_EQ(clicks.count(), 2);
    // Right-aligned controls stack from the right: control 0 outermost.
    EXPECT_EQ(clicks[0][2].toInt(), 0);
    EXPECT_EQ(clicks[1][2].toInt(), 1);
}

TEST_F(Grid, SpaceOnAFillingButtonClicksIt)
{
    QSignalSpy clicks(&view, &GridView::cellButtonClicked);
    view.setCellEx(1, 1, GCK_BUTTON, "Go");
    // The key acts on the current cell, so the cell has to be made current first.
    view.setCurrentIndex(model.index(1, 1));
    QTest::keyClick(view.viewport(), Qt::Key_Space);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0], (QList<QVariant>{1, 1, 0}));
}

TEST_F(Grid, DisabledCheckBoxesIgnoreClicks)
{
    view.setCellEx(1, 1, GCK_CHECK, "on");
    view.setCellEx(2, 1, GCK_CHECK | GCK_DISABLED, "off");
    EXPECT_TRUE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.cell(1, 1)->checked);
    EXPECT_TRUE(model.cell(1, 1)->modified);
    // The model itself turns the change down, so code that calls setData without looking at the
    // flags cannot tick a disabled box either.
    EXPECT_FALSE(model.setData(model.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_FALSE(model.cell(2, 1)->checked);
    EXPECT_FALSE(model.flags(model.index(2, 1)) & Qt::ItemIsUserCheckable);
}

TEST_F(Grid, ComboEditorOffersTheOptionsAndReportsTheEnd)
{
    QSignalSpy edited(&view, &GridView::cellEdited);
    const QStringList options{"Zeta", "Alpha"};
    const QList<quint32> data{7, 9};
    // The last argument asks for sorting. Each number moves with its option: Alpha comes first and
    // keeps 9, and Zeta, now at index 1, stays the selected one.
    view.setCellEx(1, 1, GCK_COMBO, "Zeta", Qt::AlignLeft, 0, -1, &options, &data, nullptr, true);
    view.setCurrentIndex(model.index(1, 1));
    view.edit(model.index(1, 1));
    auto* combo = view.findChild<QComboBox*>("gridCombo");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Alpha");  // sorted
    EXPECT_EQ(combo->itemData(0).toUInt(), 9u);
    EXPECT_EQ(combo->currentText(), "Zeta");
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0], (QList<QVariant>{1, 1}));
    EXPECT_EQ(model.text(1, 1), "Alpha");
}

TEST_F(Grid, TimeCellsEditWithATimeEditor)
{
    const QDateTime start(QDate(2024, 5, 6), QTime(12, 30, 15));
    // The text is left empty and comes from the date and time passed in: a time cell shows the
    // clock part of it, a date cell the day.
    view.setCellEx(1, 1, GCK_TIME, "", Qt::AlignLeft, 0, -1, nullptr, nullptr, &start);
    view.setCellEx(2, 1, GCK_DATE, "", Qt::AlignLeft, 0, -1, nullptr, nullptr, &start);
    EXPECT_EQ(model.text(1, 1), "12:30:15");
    EXPECT_EQ(model.text(2, 1), "2024-05-06");
    view.edit(model.index(1, 1));
    auto* edit = view.findChild<QTimeEdit*>("gridTime");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->time(), QTime(12, 30, 15));
    edit->setTime(QTime(8, 0, 0));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.text(1, 1), "08:00:00");
    // The editor replaces only the clock part. The day set at the start must survive the edit.
    EXPECT_EQ(model.cell(1, 1)->time.date(), QDate(2024, 5, 6));
}

TEST_F(Grid, TextEditEndsWithCellEdited)
{
    QSignalSpy edited(&view, &GridView::cellEdited);
    view.setCellEx(1, 1, GCK_TEXT, "a");
    view.edit(model.index(1, 1));
    auto* edit = view.findChild<QLineEdit*>("gridEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText("b");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.text(1, 1), "b");
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(Grid, SharedSetUpDiffers)
{
    // The same flags give different backgrounds on the two paths: InfoBk through the shared
    // set-up, BtnFace through setCellEx. Moving a caller from one to the other therefore changes
    // how its cells look.
    view.setGridCellShared(1, 1, GCK_LABEL | GCK_TEXT_FACE, "n");
    EXPECT_EQ(model.cell(1, 1)->background, GridColor::InfoBk);
    view.setCellEx(2, 1, GCK_LABEL | GCK_TEXT_FACE, "n");
    EXPECT_EQ(model.cell(2, 1)->background, GridColor::BtnFace);
    view.setGridCellShared(3, 1, GCK_CHECK, "c");
    EXPECT_EQ(model.cell(3, 1)->margin, 20);
    // The filled form keeps the old text when given none.
    model.configureCell(1, 1, GCK_LABEL, "", false, nullptr, GridSetup::Shared);
    EXPECT_EQ(model.text(1, 1), "n");
}
