/*
 * Drives the object wizard's outline, gun array, squat and dredge head model pages, and the
 * dialogs they open, through their Qt widgets with nobody at the screen. A test puts text into
 * fields found by object name, calls the page's or dialog's own command, and then checks the
 * widgets, the recorded questions and the item blocks or settings that were stored. Dialogs are
 * answered by hooks, which get the open dialog, fill it in and return the result code their caller
 * sees. Questions are answered by a scripted prompt, so an answer has to be pushed before the step
 * that asks. Hooks and prompt are shared by the whole process, and the fixture sets them back
 * after a test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>

#include "controls/core/FileDialogRules.h"
#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "foundation/misc/ColorPalettes.h"
#include "object-editors/DredgeStatusDialog.h"
#include "object-editors/GunArrayPages.h"
#include "object-editors/GunDialogs.h"
#include "object-editors/HeadModelPage.h"
#include "objects/outline/Shape.h"
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/OutlineEditorDialog.h"
#include "object-editors/DialogParts.h"
#include "controls/common/tests/StoredDialogRect.h"
#include "object-editors/ShapeToolDialogs.h"
#include "object-editors/SquatPage.h"
#include "foundation/settings/ProjectSettings.h"
#include "foundation/settings/Registry.h"
#include "objects/dredging/DredgeTypes.h"
#include "objects/squat/Squat.h"
#include "objects/wizard/ObjectRecords.h"
#include "platform/Prompt.h"

namespace outline_editor_and_gun_pages_test {

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;
using Zel::Controls::SheetHarness;

namespace {

// The harness and the sheet give page ids as int, so page constants pass through this cast before
// they are compared.
constexpr int Id(ObjectPage p) { return static_cast<int>(p); }

// Copies the bytes of the block with that type and ordinal, the ordinal counting from 1 within the
// type. A block that is not there gives an empty vector, which is how the gun array test shows
// that gun 3 is gone; a stored block of length zero would look the same.
std::vector<std::uint8_t> Block(const CItemData& item, std::int32_t type, int ordinal = 1)
{
    const sP2Block* b = GetItemRecordBlockEntry(item.Record(), type, ordinal);
    return b ? std::vector<std::uint8_t>(b->data.get(), b->data.get() + b->length) : std::vector<std::uint8_t>{};
}

// Finds a child widget by type and object name. A missing one records a failure that names it and
// gives null. EXPECT is used because gtest's ASSERT macros return without a value, which a
// function returning a pointer cannot do.
template <typename W>
W* Child(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Gives each test a fresh document with one miscellaneous item in it and a scripted prompt that
// takes the place of message boxes.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the document is built, so that a question asked from here on reaches
        // the script and does not wait for a user.
        Zel::SetPrompt(prompt);
        doc = std::make_unique<CTamsoraDoc>(host);
        doc->items.push_back(svc::Item(typeMiscellaneous, {svc::Blk(151, 8).W(0, 700).W(1, 18)}));
    }
    void TearDown() override
    {
        // The hooks are static and outlive the test that set them, and several capture its local
        // variables by reference. One left in place would reach into a dead stack frame when a
        // later test opens a dialog. gtest calls TearDown after a failed ASSERT too, so the hooks
        // are cleared on that way out as well.
        ToolDialog::setHook(nullptr);
        setGunDialogHook(nullptr);
        VesselPageShape::setEditorHook(nullptr);
        setGenerateShapeAnswer(nullptr);
        Zel::SetPrompt(nullptr);
    }
    // A new vessel named Boat, walked to its outline page (a generated outline on it).
    static VesselPageShape* ShapePageOfANewBoat(SheetHarness& h)
    {
        // Says yes to the generator and leaves both sizes as they were passed in, so the page gets
        // an outline of the offered size without a dialog to fill in.
        setGenerateShapeAnswer([](double&, double&) { return true; });
        EXPECT_TRUE(h.setText("name", "Boat"));
        EXPECT_TRUE(h.next());
        // The limit of 8 steps ends the walk when the outline page does not turn up, so a changed
        // page order gives a failure and not an endless loop.
        for (int i = 0; i < 8 && h.activePage() != Id(ObjectPage::Shape); ++i)
            EXPECT_TRUE(h.next());
        // The page id is checked before the static_cast, which itself checks nothing. Another page
        // gives null, and callers must assert on the result before they use it.
        return h.activePage() == Id(ObjectPage::Shape) ? static_cast<VesselPageShape*>(h.page()) : nullptr;
    }
    // The outline editor's OK after a second polygon of one point was added.
    static void EditorAddsAPolygon()
    {
        // The hook stays installed after this returns and runs once the test calls editOutline().
        // It returns Accepted, and that is what makes the page take over the editor's outline.
        VesselPageShape::setEditorHook([](OutlineEditorDialog& d) {
            d.model().SelectRow(0);
            d.addShape();
            d.model().AddPoint();
            return int(QDialog::Accepted);
        });
    }

    // The document is built on host, so host is declared first and destroyed last. The prompt is
    // shared with SetPrompt(); the fixture keeps its own pointer to push answers and read the
    // questions.
    Zel::Doc::DocumentHost host;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

}  // namespace

// Generate Shape refuses a size that gives no outline at the field that holds it, and keeps
// the dialog's values until both are accepted.
TEST_F(Dialogs, GenerateShapeRefusesSizesOfZeroOrLess)
{
    struct Case {
        const char *length, *width;
        const char* refusal;  // null: accepted
        const char* field;
    };
    // In the first case both sizes are bad and the length is the one named, which fixes the order
    // of the checks: length, then width. The last case is one step of the third decimal, the
    // smallest size above zero that three decimals can show, and it must pass.
    const Case cases[] = {
        {"-20", "0", "Please enter a length greater than zero", "length"},
        {"0", "5", "Please enter a length greater than zero", "length"},
        {"20", "0", "Please enter a width greater than zero", "width"},
        {"20", "-0.5", "Please enter a width greater than zero", "width"},
        {"0.001", "0.001", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.length) + " x " + c.width);
        GenerateShapeDialog generate(3, "m");
        generate.length = 20;
        generate.width = 5;
        // The prompt keeps its questions from one case to the next, so the count before the run is
        // the base: a refusal adds exactly one, an accepted size adds none.
        const std::size_t asked = prompt->Questions().size();
        ToolDialog::setHook([&](ToolDialog& d) {
            d.findChild<QLineEdit*>("length")->setText(c.length);
            d.findChild<QLineEdit*>("width")->setText(c.width);
            // A refused accept() leaves the dialog open with its result still at Rejected, which
            // is 0, and the hook passes that on as the outcome of run().
            d.accept();
            if (c.refusal) {
                // focusWidget() gives the child that last received the focus within this dialog,
                // so the check does not need the window to be active on the desktop.
                EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit*>(c.field));
            }
            return d.result();
        });
        const int result = generate.run();
        if (c.refusal) {
            EXPECT_EQ(result, QDialog::Rejected);
            ASSERT_EQ(prompt->Questions().size(), asked + 1);
            EXPECT_EQ(prompt->Questions().back().text, c.refusal);
            // For 20 x 0 the length typed was good and the width was not. Neither is taken over:
            // the members stay at the 20 and 5 set before the run.
            EXPECT_EQ(generate.length, 20.0);
            EXPECT_EQ(generate.width, 5.0);
        } else {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(prompt->Questions().size(), asked);
            EXPECT_EQ(generate.length, 0.001);
        }
    }
}

// Follows values both ways: run() puts the members into the fields, accept() reads the fields
// back, and a refused entry leaves the dialog open for another try within the same hook.
TEST_F(Dialogs, ToolDialogsShowAndCheckTheirValues)
{
    GenerateShapeDialog generate(3, "m");
    generate.length = 20;
    ToolDialog::setHook([](ToolDialog& d) {
        auto* length = d.findChild<QLineEdit*>("length");
        EXPECT_EQ(length->text(), "20.000");
        length->setText("7.5");
        // setText() from code does not send editingFinished, so it is sent by hand. It is this
        // signal that turns 7.5 into 7.500, three decimals as given to the constructor.
        emit length->editingFinished();
        EXPECT_EQ(length->text(), "7.500");
        d.findChild<QLineEdit*>("width")->setText("wide");
        d.accept();  // not a number: stays open
        EXPECT_EQ(d.result(), QDialog::Rejected);
        d.findChild<QLineEdit*>("width")->setText("3");
        d.accept();
        return d.result();
    });
    ASSERT_EQ(generate.run(), QDialog::Accepted);
    EXPECT_EQ(generate.length, 7.5);
    EXPECT_EQ(generate.width, 3.0);

    ScaleFactorDialog scale(3);
    scale.factor = 1;
    ToolDialog::setHook([](ToolDialog& d) {
        d.findChild<QLineEdit*>("factor")->setText("0.0");
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // A negative factor is allowed and zero is the value refused. The second accept() asks
        // nothing, so the last question checked below is still the one about 0.0.
        d.findChild<QLineEdit*>("factor")->setText("-1");
        d.accept();
        return d.result();
    });
    ASSERT_EQ(scale.run(), QDialog::Accepted);
    EXPECT_EQ(scale.factor, -1.0);
    EXPECT_EQ(prompt->Questions().back().text, "Please enter a valid scale factor");

    // Each axis value closes one of the three offset fields: 1 closes z, 2 closes x and 3 closes
    // y, which leaves the two offsets that lie in the plane being edited.
    for (auto [axis, disabled] : {std::pair{1, "z"}, {2, "x"}, {3, "y"}}) {
        ShiftShapeDialog shift(2, axis);
        EXPECT_FALSE(shift.findChild<QLineEdit*>(disabled)->isEnabled()) << axis;
    }

    CsvOptionsDialog csv;
    csv.format = 7;  // not offered: the first entry
    csv.penMode = 1;
    ToolDialog::setHook([](ToolDialog& d) {
        EXPECT_EQ(d.findChild<QComboBox*>("format")->currentIndex(), 0);
        EXPECT_EQ(d.findChild<QComboBox*>("penMode")->currentIndex(), 1);
        d.accept();
        return d.result();
    });
    ASSERT_EQ(csv.run(), QDialog::Accepted);
    // The unknown format 7 was shown as entry 0, and on OK that entry is written back, so the 7 is
    // gone. The pen mode, which was on offer, comes back unchanged.
    EXPECT_EQ(csv.format, 0);
    EXPECT_EQ(csv.penMode, 1);
}

// One outline goes through the whole editor here, and later steps build on earlier ones: the point
// moved, copied and removed, the scaling and the change of view all act on the same hull.
TEST_F(Dialogs, EditorEditsTheOutlineThroughItsControls)
{
    OutlineEditorDialog dialog(3, "m");
    CShapeList& shapes = dialog.model().shapes;
    CShape& hull = shapes.AddNew();
    // A closed piece 4 wide and 20 long around the origin. Its third point, (2, 10), is the one
    // followed through the test: row 2 of the point grid, then (4, 20) once the outline is scaled
    // by 2.
    for (auto [x, y] : {std::pair{-2.f, -10.f}, {2.f, -10.f}, {2.f, 10.f}, {-2.f, 10.f}})
        hull.AddVertex(x, y, 0);
    hull.m_crPen = Rgb(255, 0, 0);
    dialog.resize(800, 400);
    dialog.start();
    EXPECT_EQ(dialog.shapeGrid()->rowCount(), 1);
    // The first column shows the shape's number and, in brackets, how many points it has.
    EXPECT_EQ(dialog.shapeGrid()->item(0, 0)->text(), "1 (4)");
    EXPECT_EQ(dialog.pointGrid()->rowCount(), 4);
    EXPECT_EQ(dialog.pointGrid()->horizontalHeaderItem(2)->text(), "Y-offset");
    EXPECT_EQ(dialog.pointGrid()->item(2, 2)->text(), "10.000");
    // The pen colour became the nearest palette colour.
    EXPECT_EQ(shapes.At(0).m_crPen, GetNamedColor(static_cast<unsigned>(FindClosestNamedColor(Rgb(255, 0, 0)))));

    // Choosing a pen style in the grid's combo box.
    auto* pen = qobject_cast<QComboBox*>(dialog.shapeGrid()->cellWidget(0, 1));
    ASSERT_NE(pen, nullptr);
    pen->setCurrentIndex(2);
    // Qt sends activated for a choice made by the user and not for setCurrentIndex(), so the test
    // sends it itself. The wait then lets the event loop run, and the combo box is fetched from
    // its cell again, so the check does not count on the old widget still being there.
    emit pen->activated(2);
    QTest::qWait(20);
    EXPECT_EQ(shapes.At(0).m_nPenStyle, 2);
    EXPECT_EQ(qobject_cast<QComboBox*>(dialog.shapeGrid()->cellWidget(0, 1))->currentText(), "Dot");
    // A white pen (a drawing's colour 7), drawn black on the preview, is listed as CAD programs name it.
    {
        // A second editor, so that the white piece does not disturb the hull's rows and point
        // counts, which the steps below rely on.
        OutlineEditorDialog white(3, "m");
        CShape& piece = white.model().shapes.AddNew();
        for (auto [x, y] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}})
            piece.AddVertex(x, y, 0);
        piece.m_crPen = Rgb(255, 255, 255);
        white.start();
        auto* colour = qobject_cast<QComboBox*>(white.shapeGrid()->cellWidget(0, 2));
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->currentText().toStdString(), kContrastingWhiteName);
        // The colour appears under the contrasting name alone; a plain White entry beside it would
        // offer the same colour twice.
        EXPECT_EQ(colour->findText("White"), -1);
    }

    // Typing a coordinate moves the point.
    dialog.pointGrid()->setCurrentCell(1, 1);
    // Changing the item's text sends the same change signal as an edit typed in the cell. Row 1 is
    // the second point and column 1 its x, so (2, -10) becomes (3.5, -10).
    dialog.pointGrid()->item(1, 1)->setText("3.5");
    EXPECT_EQ(shapes.At(0).GetVertex(1).x, 3.5f);
    // What is not a number a coordinate holds is refused, naming the field; the cell shows the point again.
    for (const char* refused : {"abc", "-5,5", "1e400", "1e30"}) {
        prompt->Clear();
        dialog.pointGrid()->item(1, 2)->setText(refused);
        EXPECT_EQ(shapes.At(0).GetVertex(1).y, -10.f) << refused;
        ASSERT_EQ(prompt->Questions().size(), 1u) << refused;
        // rfind(text, 0) looks at position 0 alone, so a result of 0 means "starts with". The
        // message may go on after this part without failing the test.
        EXPECT_EQ(prompt->Questions()[0].text.rfind("Y-offset of point 2: please enter a number between -100000 and "
                                                    "100000",
                                                    0),
                  0u)
            << prompt->Questions()[0].text;
        QTest::qWait(20);
        EXPECT_EQ(dialog.pointGrid()->item(1, 2)->text(), "-10.000") << refused;
    }
    // Add inserts a copy of the selected point; a second click at once is ignored.
    auto* addPoint = Child<QPushButton>(&dialog, "addPoint");
    QTest::mouseClick(addPoint, Qt::LeftButton);
    QTest::mouseClick(addPoint, Qt::LeftButton);
    EXPECT_EQ(shapes.At(0).GetVertexCount(), 5);
    EXPECT_EQ(dialog.pointGrid()->rowCount(), 5);
    // Outlasts the time in which a repeated click is ignored, so that the click on Remove counts.
    // It takes one of the five points away, and four are left for the scaling.
    QTest::qWait(300);
    QTest::mouseClick(Child<QPushButton>(&dialog, "removePoint"), Qt::LeftButton);
    EXPECT_EQ(shapes.At(0).GetVertexCount(), 4);

    // Scale through the options menu's dialog.
    ToolDialog::setHook([](ToolDialog& d) {
        d.findChild<QLineEdit*>("factor")->setText("2");
        d.accept();
        return d.result();
    });
    dialog.scaleShapes();
    EXPECT_EQ(shapes.At(0).GetVertex(2).y, 20.f);
    // The preview fits the outline: the hull's corner lies inside the picture.
    QImage image(dialog.preview()->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    dialog.preview()->render(painter, image.size());
    painter.end();
    // The corner is the hull's third point after scaling, mapped with the preview's own transform.
    // Its pixel must differ from white, which shows that the outline was painted at the place
    // where the transform puts it and not merely that the place lies inside the image.
    const QPointF corner = dialog.preview()->transform().map(QPointF(4, 20));
    EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(image.size())).contains(corner));
    EXPECT_NE(image.pixel(corner.toPoint()), qRgb(255, 255, 255));

    // Starboard view: no shape listed; a new polygon then is.
    dialog.setView(ViewStarboard);
    // The grid lists the shapes of the current view, while the list holds those of all views. That
    // is why one row here goes with a count of 2 below: the top view hull is still there, just not
    // shown.
    EXPECT_EQ(dialog.shapeGrid()->rowCount(), 0);
    QTest::mouseClick(Child<QPushButton>(&dialog, "addShape"), Qt::LeftButton);
    EXPECT_EQ(dialog.shapeGrid()->rowCount(), 1);
    EXPECT_EQ(shapes.GetCount(), 2u);

    // Clear asks; Yes empties the outline.
    prompt->Push(Zel::IDYES);
    dialog.clearShapes();
    EXPECT_TRUE(shapes.IsEmpty());
}

TEST_F(Dialogs, EditorWithAnEmptyOutlineOpensTheGeneratorByItself)
{
    auto editor = std::make_unique<OutlineEditorDialog>(3, "m");
    int asked = 0;
    // The hook stays in place for the whole test, so a generator opened wrongly by one of the
    // later editors would raise the counter above 1.
    ToolDialog::setHook([&](ToolDialog& d) {
        ++asked;
        EXPECT_EQ(d.findChild<QLineEdit*>("length")->text(), "20.000");
        d.accept();
        return d.result();
    });
    editor->start();
    editor->show();
    // Longer than the delay after which the editor opens the generator. The later checks wait just
    // as long, since a shorter wait would pass without proving that nothing opens.
    QTest::qWait(700);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor->model().shapes.GetCount(), 1u);
    EXPECT_EQ(editor->model().view, ViewTop);
    EXPECT_TRUE(prompt->Questions().empty());
    // A dialog closed before the delay never gets the command.
    auto closed = std::make_unique<OutlineEditorDialog>(3, "m");
    closed->start();
    closed.reset();
    QTest::qWait(700);
    EXPECT_EQ(asked, 1);
    // Nor does one hidden (Cancel, Escape) before it ends, nor one that another window covers
    // then: the generator would stand alone, or over a window it does not belong to.
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "covered" : "hidden");
        OutlineEditorDialog later(3, "m");
        later.start();
        later.show();
        // Declared after its parent so that it is destroyed first and leaves the parent's list of
        // children. In the other order the parent would try to delete an object that lives on the
        // stack.
        QDialog other(&later);
        if (covered) {
            // A modal dialog shown with show() covers the editor and returns at once; exec() would
            // hold the test here until somebody closed it.
            other.setModal(true);
            other.show();
        } else {
            later.hide();
        }
        QTest::qWait(700);
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(later.model().shapes.IsEmpty());
    }
}

TEST_F(Dialogs, OutlinePageTakesTheEditorsOutlineOnOk)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    VesselPageShape* page = ShapePageOfANewBoat(h);
    ASSERT_NE(page, nullptr);
    // The page generates its first outline with a delay. Without the wait the list might still be
    // empty, and the counts of 1 and then 2 would not hold.
    QTest::qWait(400);
    ASSERT_EQ(page->shapes().GetCount(), 1u);
    EditorAddsAPolygon();
    page->editOutline();
    EXPECT_EQ(page->shapes().GetCount(), 2u);
    // The editor empties its outline, with the pushed Yes answering its question, and is then
    // cancelled. The page still has two shapes afterwards, so the editor works on its own copy and
    // hands it over on OK.
    VesselPageShape::setEditorHook([](OutlineEditorDialog& d) {
        d.clearShapes();
        return int(QDialog::Rejected);
    });
    prompt->Push(Zel::IDYES);
    page->editOutline();
    EXPECT_EQ(page->shapes().GetCount(), 2u);  // Cancel keeps the page's outline
}

// The outline shows only in the preview: an outline taken from the editor, generated or
// imported is a change the sheet asks about before discarding it.
TEST_F(Dialogs, AnOutlineChangedThroughADialogCountsAsAChange)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    VesselPageShape* page = ShapePageOfANewBoat(h);
    ASSERT_NE(page, nullptr);
    // What was entered so far taken as applied: the outline's change alone is left.
    sheet.pressApply();
    // An ASSERT because the last check means nothing otherwise: a change left over from typing the
    // name would make hasChanges() true with or without the new outline.
    ASSERT_FALSE(sheet.hasChanges());
    EditorAddsAPolygon();
    page->editOutline();
    EXPECT_TRUE(sheet.hasChanges());
}

// Walks forward, back and forward again through the gun array pages, and at the end compares the
// stored blocks byte for byte with records built in the test.
TEST_F(Dialogs, NewGunArrayThroughItsPagesToFinish)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.selectData("type", 2));
    ASSERT_TRUE(h.setText("name", "Array"));
    ASSERT_TRUE(h.setText("gunMask", "101"));
    ASSERT_TRUE(h.next());
    // The type chosen on the first page decides which pages follow, so the list is checked after
    // the first Next.
    EXPECT_EQ(sheet.pages(),
              (std::vector<int>{Id(ObjectPage::Definition), Id(ObjectPage::GunGeometry), Id(ObjectPage::GunParameters),
                                Id(ObjectPage::GunDefinitions), Id(ObjectPage::DepthDefinitions)}));
    EXPECT_EQ(h.text("vesselX"), "0.0");
    ASSERT_TRUE(h.setText("seaY", "-25.5"));
    ASSERT_TRUE(h.setText("centreX", "x"));
    EXPECT_FALSE(h.next());  // not a number: the page stays
    EXPECT_EQ(h.activePage(), Id(ObjectPage::GunGeometry));
    ASSERT_TRUE(h.setText("centreX", "1.5"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.text("gunCount"), "0");
    ASSERT_TRUE(h.setText("pressure", "2000.5"));
    ASSERT_TRUE(h.selectData("volumeUnit", 1));
    // No array has a negative count or 99,999 guns: refused by name, nothing made.
    for (const char* count : {"-3", "99999", "99,999"}) {
        // Cleared for each count, so that the question read below belongs to this entry and not to
        // the one before.
        prompt->Clear();
        ASSERT_TRUE(h.setText("gunCount", count));
        EXPECT_FALSE(h.next()) << count;
        ASSERT_FALSE(prompt->Questions().empty()) << count;
        EXPECT_EQ(
            prompt->Questions().back().text.rfind("Number of guns in array: please enter an integer between 0 and "
                                                  "999",
                                                  0),
            0u)
            << prompt->Questions().back().text;
    }
    ASSERT_TRUE(h.setText("gunCount", "3"));
    ASSERT_TRUE(h.setText("sensorCount", "1"));
    ASSERT_TRUE(h.next());
    auto* list = Child<QTreeWidget>(h.page(), "list");
    // Asking for three guns makes three rows, numbered from 1, with position and volume at zero
    // until they are edited.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(0), "3");
    EXPECT_EQ(list->topLevelItem(2)->text(1), "0.000");
    EXPECT_EQ(list->topLevelItem(2)->text(4), "0");
    auto* edit = Child<QPushButton>(h.page(), "edit");
    // Edit works on one gun: with two rows selected the button is off, and with one it is on.
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    EXPECT_FALSE(edit->isEnabled());
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(edit->isEnabled());
    setGunDialogHook([](QDialog& d) {
        d.findChild<QLineEdit*>("x")->setText("4.25");
        d.findChild<QLineEdit*>("volume")->setText("150");
        d.accept();
        return d.result();
    });
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(list->topLevelItem(1)->text(1), "4.250");  // every decimal of the survey's resolution
    EXPECT_EQ(list->topLevelItem(1)->text(4), "150");
    // The Volume column is as wide as its texts.
    EXPECT_GE(list->header()->sectionSize(4), list->fontMetrics().horizontalAdvance("Volume"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.activePage(), Id(ObjectPage::DepthDefinitions));
    EXPECT_FALSE(h.buttons().next);
    // Back to the parameters: the pressure shows three decimals.
    ASSERT_TRUE(h.back());
    ASSERT_TRUE(h.back());
    EXPECT_EQ(h.text("pressure"), "2000.500");
    ASSERT_TRUE(h.setText("gunCount", "2"));
    // Fewer guns remove gun 3: asked first; No keeps it and the page.
    prompt->Clear();
    // No does more than stay on the page: it puts the count back to 3. The 2 therefore has to be
    // typed again before the second try, which is answered with Yes.
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(h.next());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text,
              "The number of guns goes down from 3 to 2: gun 3 and what was entered for it is removed.\n"
              "Do you want to continue?");
    EXPECT_EQ(h.text("gunCount"), "3");
    ASSERT_TRUE(h.setText("gunCount", "2"));
    prompt->Push(Zel::IDYES);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(Child<QTreeWidget>(h.page(), "list")->topLevelItemCount(), 2);
    ASSERT_TRUE(h.finish());

    // The expected records start from their defaults and get just the values entered above, so the
    // comparison also fails when a field nobody touched has changed. The numbers used, such as
    // -25.5 and 4.25, are exact in binary, so the bytes can be compared without a tolerance.
    const CItemData& item = sheet.model().item;
    sGunArrayParameters p;
    p.towPointSea[1] = -25.5f;
    p.centreOffset[0] = 1.5f;
    p.pressure = 2000.5f;
    p.volumeUnit = 1;
    EXPECT_EQ(Block(item, BlockGunArrayParameters), p.Write());
    sGunDefinition gun;
    gun.gunNumber = 2;
    gun.x = 4.25f;
    gun.volume = 150;
    EXPECT_EQ(Block(item, BlockGunDefinition, 2), gun.Write());
    // Gun 3 was removed by the Yes, and its block must be gone from the item, not just its row
    // from the list.
    EXPECT_TRUE(Block(item, BlockGunDefinition, 3).empty());
    sDepthSensorDefinition sensor;
    sensor.sensorNumber = 1;
    EXPECT_EQ(Block(item, BlockDepthSensor), sensor.Write());
}

// Two dialogs are opened on the same empty record: the first shows how the ticks control the OK
// button and the value fields, the second fills in the defaults and stores them.
TEST_F(Dialogs, StatusTranslationDialogEditsTheTable)
{
    std::vector<std::uint8_t> record(Zel::Dredging::kDredgingMainRecordSize, 0);
    DredgeStatusDialog empty(record, true);
    EXPECT_EQ(Child<QLabel>(&empty, "valueColumn")->text(), "Event ID:");
    // Each value field offers the status's own number beforehand, even while its box is not ticked
    // and the field is closed.
    EXPECT_EQ(Child<QLineEdit>(&empty, "value4")->text(), "4");
    auto* ok = empty.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    Child<QCheckBox>(&empty, "status2")->setChecked(true);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(&empty, "value2")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(&empty, "value3")->isEnabled());

    DredgeStatusDialog dialog(record, false);
    prompt->Push(Zel::IDYES);
    QTest::mouseClick(Child<QPushButton>(&dialog, "defaults"), Qt::LeftButton);
    EXPECT_EQ(prompt->Questions().back().text, "Are you sure?");
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "status5")->isChecked());
    // Two of the default statuses are unticked before OK. The stored count must drop to 3 with
    // them, and status 2 must no longer be translated while 5 still is.
    Child<QCheckBox>(&dialog, "status2")->setChecked(false);
    Child<QCheckBox>(&dialog, "status4")->setChecked(false);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    std::int32_t count;
    // The count sits at a byte offset inside a plain byte vector. memcpy reads it whatever its
    // alignment, where a cast to an int32 pointer would not be allowed.
    std::memcpy(&count, dialog.record().data() + Zel::Dredging::kStatusCountOffset, 4);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(Zel::Dredging::IsStatusTranslated(5, dialog.record()));
    EXPECT_FALSE(Zel::Dredging::IsStatusTranslated(2, dialog.record()));
}

TEST_F(Dialogs, PolynomialSquatTableIsSavedToTheSupportFolder)
{
    doc->projectSettings = std::make_unique<CProjectSettings>(0, 0);
    // The process id in the name keeps test programs that run side by side out of each other's
    // folder.
    const auto project = std::filesystem::temp_directory_path() / ("squat_project_" + std::to_string(::getpid()));
    try {
        // No settings file there: only the project folder is taken.
        doc->projectSettings->Load((project / "p.zcn").string().c_str(), false);
    } catch (const std::exception&) {
    }
    std::filesystem::create_directories(doc->projectSettings->GetFolderPath(64, false));
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.setText("name", "Poly"));
    ASSERT_TRUE(h.selectData("squatMethod", 3));
    ASSERT_TRUE(h.next());
    ASSERT_EQ(h.activePage(), Id(ObjectPage::Squat));
    ASSERT_TRUE(h.setText("factor1", "0.0021"));
    ASSERT_TRUE(h.setText("factor2", "0.0006"));
    std::vector<std::string> opened;
    // Collects the paths where a viewer would otherwise be started. The opener refers to a local
    // vector and TearDown does not clear it, so it is reset before the first ASSERT that could
    // leave the test; keep ASSERTs out of the lines between.
    VesselPageSquat::setReportOpener([&](const std::string& path) { opened.push_back(path); });
    auto* page = static_cast<VesselPageSquat*>(h.page());
    page->saveTable();
    // Saved twice on purpose: the file must then hold the report two times over, since a save
    // appends to the table and does not replace it.
    page->saveTable();
    VesselPageSquat::setReportOpener(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(std::filesystem::path(opened[0]).filename(), "SquatTable.txt");
    EXPECT_EQ(prompt->Questions().back().text,
              "Table with current settings saved to SquatTable.txt in the project's support folder");
    std::ifstream in(opened[0]);
    // The extra brackets around the first iterator are needed. Without them the compiler would
    // read the line as the declaration of a function named text.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, SquatReportText(3, 0.0021, 0.0006) + SquatReportText(3, 0.0021, 0.0006));
    std::filesystem::remove_all(project);
}

TEST_F(Dialogs, RevolutionTableRowsAreAddedEditedAndRemoved)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.setText("name", "Rev"));
    ASSERT_TRUE(h.setText("height", "2"));
    ASSERT_TRUE(h.selectData("squatMethod", 1));
    ASSERT_TRUE(h.next());
    ASSERT_EQ(h.activePage(), Id(ObjectPage::Squat));
    auto* page = static_cast<VesselPageSquat*>(h.page());
    ASSERT_TRUE(h.setText("b0", "12"));
    ASSERT_TRUE(h.setText("l0", "60"));
    ASSERT_TRUE(h.setChecked("byTable", true));
    EXPECT_FALSE(h.control("conversion")->isEnabled());
    // With the table chosen, Next asks for at least two rows; none has been entered yet.
    EXPECT_FALSE(h.next());
    EXPECT_EQ(prompt->Questions().back().text, "Please define at least 2 items in the table");

    // One pair for each dialog opened, in order: two additions, then the edit. They are added as
    // 120 and 60 so that the sorting shows, and the edit turns 120 into 90. A fourth dialog would
    // read past the end.
    std::vector<std::pair<double, double>> answers{{120, 5}, {60, 2.5}, {90, 4}};
    std::size_t next = 0;
    ToolDialog::setHook([&](ToolDialog& d) {
        d.findChild<QLineEdit*>("revolution")->setText(QString::number(answers[next].first));
        d.findChild<QLineEdit*>("speed")->setText(QString::number(answers[next].second));
        ++next;
        d.accept();
        return d.result();
    });
    page->addRevolution();
    page->addRevolution();
    auto* list = Child<QTreeWidget>(page, "conversionTable");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "60.00");  // by revolution
    EXPECT_EQ(list->topLevelItem(0)->text(1), "2.50");
    // Edit the row of 120 rpm.
    list->setCurrentItem(list->topLevelItem(1));
    list->topLevelItem(1)->setSelected(true);
    page->editRevolution();
    EXPECT_EQ(list->topLevelItem(1)->text(0), "90.00");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "4.00");
    ASSERT_TRUE(h.next());
    const CItemData& item = sheet.model().item;
    ASSERT_EQ(item.CountBlocks(BlockSquatTable), 2);
    sQ10n2 q;
    // The first stored block is the row of 90, although the list shows 60 first. The order of the
    // blocks must not be taken for the order of the rows.
    ASSERT_TRUE(q.Read(std::span<const std::uint8_t>(item.GetBlock(BlockSquatTable, 1), sQ10n2::kSize)));
    EXPECT_EQ(q.kind, 1);
    EXPECT_EQ(q.revolution, 90.0);
    EXPECT_DOUBLE_EQ(q.speed, 4.0);
    sSquatParameters p;
    ASSERT_TRUE(p.Read(std::span<const std::uint8_t>(item.GetBlock(BlockSquatParameters, 1), sSquatParameters::kSize)));
    // Method 1 with the table ticked is stored as 101, so one number holds both choices.
    EXPECT_EQ(p.method, 101);
    ASSERT_TRUE(h.back());
    list = Child<QTreeWidget>(h.page(), "conversionTable");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    list->topLevelItem(0)->setSelected(true);
    static_cast<VesselPageSquat*>(h.page())->removeRevolutions();
    EXPECT_EQ(list->topLevelItemCount(), 1);
    // The block goes as soon as the row is removed, without a Next. item refers to the sheet's own
    // model, so it shows the change.
    EXPECT_EQ(item.CountBlocks(BlockSquatTable), 1);
}

namespace {

// A new dredging tool of that name, through the wizard to its head model page.
void ToDredgeModelPage(SheetHarness& h, const QString& name)
{
    // A failed ASSERT leaves this function and not the test. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE, as they would otherwise go on to cast whatever page is showing to a
    // DredgeModelPage.
    ASSERT_TRUE(h.selectData("type", 12));
    ASSERT_TRUE(h.setText("name", name));
    ASSERT_TRUE(h.next());
    while (h.activePage() != Id(ObjectPage::DredgeModel))
        ASSERT_TRUE(h.next());
}

}  // namespace

// Builds a head model of 3 rows by 5 columns step by step, then loads it from the stored blocks
// into a separate page model to see that nothing was lost on the way.
TEST_F(Dialogs, DredgeHeadModelPageSizesEditsAndStoresTheModel)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_NO_FATAL_FAILURE(ToDredgeModelPage(h, "Cutter"));
    auto* page = static_cast<DredgeModelPage*>(h.page());
    // The zgf reader is installed: both imports are offered.
    const QList<QAction*> imports = Child<QToolButton>(page, "import")->menu()->actions();
    ASSERT_EQ(imports.size(), 2);
    EXPECT_EQ(imports[0]->text(), "From Mapping File...");
    EXPECT_EQ(imports[1]->text(), "From Cutter Definition File...");
    // A new dredge: a header at once, a 1 x 1 grid, zero dimensions.
    EXPECT_NE(sheet.model().item.GetBlock(BlockHeadModelHeader, 1), nullptr);
    EXPECT_EQ(page->grid()->rowCount(), 1);
    EXPECT_FALSE(h.next());
    EXPECT_EQ(prompt->Questions().back().text, "The Overall Length value is set to zero.\nThis is not allowed.");

    auto* columns = Child<QSpinBox>(page, "columns");
    columns->setValue(4);
    // Setting the spin box alone does not change the grid; this call does. An even count has no
    // middle cell and goes up by one, here from 4 to 5.
    page->resizeToCounts();
    EXPECT_EQ(columns->value(), 5);
    EXPECT_EQ(page->grid()->columnCount(), 5);
    // The raised count is said on the page.
    EXPECT_EQ(Child<QLabel>(page, "countNote")->text(), "The grid needs a middle cell: 4 columns became 5.");
    EXPECT_NE(Child<QLabel>(page, "sizesNote")->text().indexOf("between the centres of the outer cells"), -1);
    Child<QSpinBox>(page, "rows")->setValue(3);
    page->resizeToCounts();
    EXPECT_EQ(Child<QLabel>(page, "countNote")->text(), "");
    ASSERT_TRUE(h.setText("width", "2"));
    ASSERT_TRUE(h.setText("length", "1"));
    ASSERT_TRUE(h.setText("description", "Head"));
    ASSERT_TRUE(h.setText("heightOffset", "0.5"));

    ToolDialog::setHook([](ToolDialog& d) {
        auto* shape = d.findChild<QComboBox*>("shape");
        EXPECT_EQ(shape->currentText(), "Rectangle");
        auto* rotate = d.findChild<QCheckBox*>("rotate");
        // Rotation is open for the shape with data 0 and closed for the one with data 2. Changing
        // to the latter must also take the tick away, or a setting the user can no longer reach
        // would remain.
        shape->setCurrentIndex(shape->findData(0));
        EXPECT_TRUE(rotate->isEnabled());
        rotate->setChecked(true);
        shape->setCurrentIndex(shape->findData(2));
        EXPECT_FALSE(rotate->isEnabled());
        EXPECT_FALSE(rotate->isChecked());
        shape->setCurrentIndex(shape->findData(1));
        d.findChild<QLineEdit*>("maxZ")->setText("-1");
        d.accept();
        return d.result();
    });
    page->defaultShape();
    EXPECT_EQ(page->grid()->item(0, 0)->text(), "-1.00");
    // Of 3 rows and 5 columns the middle is row 1, column 2, counted from 0.
    EXPECT_EQ(page->grid()->item(1, 2)->background().color(), QColor(0, 255, 0));  // the middle cell

    // Exclude two cells, status only: their texts stay.
    page->grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    ToolDialog::setHook([](ToolDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Cell Properties - multiple selection");
        d.findChild<QComboBox*>("status")->setCurrentIndex(d.findChild<QComboBox*>("status")->findData(1));
        d.findChild<QCheckBox*>("statusOnly")->setChecked(true);
        // Status only closes the depth field, so cells of different depth can be excluded together
        // without getting the same depth.
        EXPECT_FALSE(d.findChild<QLineEdit*>("z")->isEnabled());
        d.accept();
        return d.result();
    });
    page->cellProperties();
    EXPECT_EQ(page->grid()->item(0, 1)->text(), "-1.00");
    EXPECT_EQ(page->grid()->item(0, 1)->background().color(), QColor(255, 0, 0));

    // A cell that is not a number stops Next and is selected.
    page->grid()->item(1, 2)->setText("deep");
    EXPECT_FALSE(h.next());
    // The message counts from 1 and the grid from 0: item (1, 2) is Row 2, Column 3.
    EXPECT_EQ(prompt->Questions().back().text, "Error reading cell  - Row 2, Column 3");
    EXPECT_EQ(page->grid()->currentRow(), 1);
    EXPECT_EQ(page->grid()->currentColumn(), 2);
    page->grid()->item(1, 2)->setText("-2");

    ToolDialog::setHook([](ToolDialog& d) {
        // 3 x 5 gives 15 cells, of which two were excluded. The width of 2 runs between the
        // centres of the outer cells, so five columns share four gaps and a cell is 2 / 4 = 0.50
        // wide, not 2 / 5 = 0.40.
        EXPECT_EQ(d.findChild<QLineEdit*>("cellCount")->text(), "15");
        EXPECT_EQ(d.findChild<QLineEdit*>("excludedCount")->text(), "2");
        EXPECT_EQ(d.findChild<QLineEdit*>("cellStarboard")->text(), "0.50");
        return int(QDialog::Accepted);
    });
    page->info();
    ASSERT_TRUE(h.next());

    // The stored blocks give the same model back, height offset included.
    HeadModelPageModel stored;
    stored.Load(sheet.model().item);
    EXPECT_EQ(stored.model.matrix.GetRowCount(), 3);
    EXPECT_EQ(stored.model.matrix.GetColumnCount(), 5);
    EXPECT_EQ(stored.model.description, "Head");
    EXPECT_EQ(stored.model.heightOffset, 0.5);
    EXPECT_EQ(stored.model.matrix.At(1, 2).z, -2.0);
    EXPECT_EQ(stored.model.matrix.At(0, 1).status, 1);
    // Excluded cells are stored as well, with their status, so the number of blocks is the full
    // 15.
    EXPECT_EQ(sheet.model().item.CountBlocks(BlockHeadModelCell), 15);
}

// A stored model with even counts (written by another program) gets its middle cell, and
// the page says so; odd counts say nothing.
TEST_F(Dialogs, DredgeHeadModelOfEvenCountsIsRaisedWithANote)
{
    struct Case {
        std::int32_t rows, columns;
        const char* note;
    } cases[] = {
        {3, 4, "The stored grid needs a middle cell: 4 columns became 5."},
        {2, 4, "The stored grid needs a middle cell: 4 columns became 5, 2 rows became 3."},
        {3, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CItemData item(typeObject);
        Zel::Dredging::sHeadModelHeader header;
        header.objectId = 4;
        header.rows = c.rows;
        header.columns = c.columns;
        header.cellLengthForward = header.cellLengthStarboard = 0.5f;
        std::vector<std::uint8_t> bytes(Zel::Dredging::sHeadModelHeader::kSize, 0);
        header.WriteTo(bytes);
        // Just the header is added and no cells, so the size of the loaded grid comes from the two
        // counts.
        item.AddBlock(BlockHeadModelHeader, bytes.data(), static_cast<std::int32_t>(bytes.size()));
        HeadModelPageModel page;
        page.Load(item);
        // Setting the lowest bit raises an even count by one and leaves an odd one alone: 4
        // becomes 5, 5 stays 5.
        EXPECT_EQ(page.model.matrix.GetColumnCount(), c.columns | 1);
        EXPECT_EQ(page.countNote.substr(0, std::strlen(c.note)), c.note);
        // An empty text is the beginning of any text, so the comparison above proves nothing for
        // the odd counts. They need this check of their own.
        if (*c.note == '\0') {
            EXPECT_TRUE(page.countNote.empty());
        }
    }
}

// A cutter file gives the cells; the description and the height offset stay the page's.
TEST_F(Dialogs, CutterImportKeepsTheDescriptionAndHeightOffset)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_NO_FATAL_FAILURE(ToDredgeModelPage(h, "Cutter"));
    auto* page = static_cast<DredgeModelPage*>(h.page());
    ASSERT_TRUE(h.setText("width", "2"));
    ASSERT_TRUE(h.setText("length", "1"));
    ASSERT_TRUE(h.setText("description", "Head"));
    ASSERT_TRUE(h.setText("heightOffset", "0.5"));
    const auto cutter = std::filesystem::temp_directory_path() / ("cutter-" + std::to_string(::getpid()) + ".txt");
    // The stream is a temporary that is closed at the end of this statement, so the two lines are
    // on disk before the import reads them.
    std::ofstream(cutter) << "0.5,-1.0\n1.0,-0.2\n";
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    chooser->PushFile(cutter.string());
    // The chooser is shared by the whole process and TearDown does not reset it, so it is taken
    // out again right after the import, with no ASSERT in between.
    Zel::Controls::SetFileChooser(chooser);
    ToolDialog::setHook([](ToolDialog& d) { return static_cast<int>(d.result()); });
    page->importCutterFile();
    Zel::Controls::SetFileChooser(nullptr);
    std::filesystem::remove(cutter);
    EXPECT_EQ(page->grid()->columnCount(), 27);
    EXPECT_EQ(h.text("description"), "Head");
    EXPECT_EQ(h.text("heightOffset"), "0.500");
}

TEST_F(Dialogs, DredgingToolOutlineFromItsOwnHeadModel)
{
    // Declines the generator, so the outline page starts empty and the three shapes counted at the
    // end come from the import alone.
    setGenerateShapeAnswer([](double&, double&) { return false; });
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_NO_FATAL_FAILURE(ToDredgeModelPage(h, "Digger"));
    auto* model = static_cast<DredgeModelPage*>(h.page());
    Child<QSpinBox>(model, "columns")->setValue(3);
    Child<QSpinBox>(model, "rows")->setValue(3);
    model->resizeToCounts();
    ASSERT_TRUE(h.setText("width", "2"));
    ASSERT_TRUE(h.setText("length", "4"));
    ASSERT_TRUE(h.setText("description", "Head"));
    ToolDialog::setHook([](ToolDialog& d) {
        d.accept();
        return d.result();
    });
    model->defaultShape();  // a rectangle 2.5 down
    ASSERT_TRUE(h.next());
    // Lets the page's delayed generator be asked and declined before the import, so that it cannot
    // come in between.
    QTest::qWait(400);
    auto* page = static_cast<VesselPageShape*>(h.page());
    ToolDialog::setHook([](ToolDialog& d) {
        auto* object = d.findChild<QComboBox*>("object");
        EXPECT_EQ(object->currentText(), "Digger <own>");
        EXPECT_EQ(d.findChild<QComboBox*>("headNode")->currentText(), "<Object reference point>");
        EXPECT_FALSE(d.findChild<QComboBox*>("trunnionNode")->isEnabled());
        d.accept();
        return d.result();
    });
    page->importFromDredgeHeadModel();
    // Top, side and aft hulls; the side and aft ones reach up to z = 0.
    const CShapeList& shapes = page->shapes();
    ASSERT_EQ(shapes.GetCount(), 3u);
    EXPECT_TRUE(shapes.At(0).IsPlanarZ());
    // The hulls keep the head's measures: 4 along y as entered for the length, and 2.5 in z from
    // the depth of the rectangle up to zero. The small tolerance allows for rounding in single
    // precision.
    EXPECT_NEAR(shapes.GetExtentY(), 4.0, 1e-3);
    EXPECT_TRUE(shapes.At(1).IsPlanarX());
    EXPECT_NEAR(shapes.GetExtentZ(), 2.5, 1e-3);
    EXPECT_TRUE(shapes.At(2).IsPlanarY());
}

TEST_F(Dialogs, OutlinePageAndEditorKeepTheirSettingsForTheNextRun)
{
    // What an earlier run left in the settings would change the defaults checked first. They are
    // deleted at the end too, but a failed ASSERT skips that, so the test does not rely on it.
    DeleteProductSettingsKey("CVesselPageShapeNew", 0, 0);
    const std::string app = QCoreApplication::applicationName().toStdString();
    DeleteSettingsKeyTree(app.c_str(), "CDiaEditObjectShape", 2, 1);
    setGenerateShapeAnswer([](double&, double&) { return true; });
    auto openShapePage = [](SheetHarness& h) {
        EXPECT_TRUE(h.setText("name", "Boat"));
        EXPECT_TRUE(h.next());
        while (h.activePage() != Id(ObjectPage::Shape))
            EXPECT_TRUE(h.next());
        QTest::qWait(400);
        return static_cast<VesselPageShape*>(h.page());
    };
    {
        // The inner block ends the first sheet's life before the settings are read, as closing the
        // program would; the second sheet then has to get its state from what was stored.
        CObjectWizSheet sheet(1, *doc, -1);
        SheetHarness h(sheet);
        VesselPageShape* page = openShapePage(h);
        EXPECT_EQ(Child<QComboBox>(page, "view")->currentData().toInt(), ViewTop);
        EXPECT_TRUE(Child<QCheckBox>(page, "showCoG")->isChecked());
        VesselPageShape::setEditorHook([](OutlineEditorDialog& d) {
            EXPECT_FALSE(d.model().autoZoom);
            // Each setting is moved away from its default, and the window gets a rectangle of its
            // own, so a value found again later must have been stored and cannot be a default.
            d.toggleAutoZoom();
            d.setView(ViewStarboard);
            d.toggleCoG();
            d.toggleNodes();
            d.show();
            d.setGeometry(100, 60, 650, 400);
            d.accept();
            return int(QDialog::Accepted);
        });
        page->editOutline();
    }
    CZELRegistry stored("CVesselPageShapeNew");
    std::int32_t value = -1;
    ASSERT_TRUE(stored.Read("ViewMode", value));
    // The view was chosen in the editor but is found under the page's key: on OK the page takes
    // over the editor's view and keeps it as its own.
    EXPECT_EQ(value, ViewStarboard);
    EXPECT_EQ(StoredDialogRect("CDiaEditObjectShape", 2, 1), QRect(100, 60, 650, 400));

    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    VesselPageShape* page = openShapePage(h);
    EXPECT_EQ(Child<QComboBox>(page, "view")->currentData().toInt(), ViewStarboard);
    EXPECT_FALSE(Child<QCheckBox>(page, "showCoG")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(page, "showNodes")->isChecked());
    QRect opened;
    VesselPageShape::setEditorHook([&opened](OutlineEditorDialog& d) {
        EXPECT_TRUE(d.model().autoZoom);
        EXPECT_EQ(d.model().view, ViewStarboard);
        // Read while the editor is open, as the dialog is gone once editOutline() returns.
        // Rejected leaves the outline alone; the restored rectangle is all that is wanted here.
        opened = d.geometry();
        return int(QDialog::Rejected);
    });
    page->editOutline();
    EXPECT_EQ(opened, QRect(100, 60, 650, 400));
    DeleteProductSettingsKey("CVesselPageShapeNew", 0, 0);
    DeleteSettingsKeyTree(app.c_str(), "CDiaEditObjectShape", 2, 1);
}

TEST_F(Dialogs, DredgeHeadModelPageKeepsWhatWasTypedWhenLeftByBack)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_NO_FATAL_FAILURE(ToDredgeModelPage(h, "Cutter"));
    auto* page = static_cast<DredgeModelPage*>(h.page());
    Child<QSpinBox>(page, "columns")->setValue(3);
    page->resizeToCounts();
    ASSERT_TRUE(h.setText("width", "1.111"));
    ASSERT_TRUE(h.setText("length", "1234.567"));
    ASSERT_TRUE(h.setText("description", "Head"));
    // The one entry that cannot be read, beside four that can. It must not block Back and must not
    // cost the others their values.
    ASSERT_TRUE(h.setText("heightOffset", "abc"));
    prompt->Clear();
    // Back checks nothing: it goes, keeps what can be read and the old offset for the entry that cannot.
    ASSERT_TRUE(h.back());
    EXPECT_TRUE(prompt->Questions().empty());
    while (h.activePage() != Id(ObjectPage::DredgeModel))
        ASSERT_TRUE(h.next());
    // The lengths as typed, though the model holds them in single precision.
    EXPECT_EQ(h.text("width"), "1.111");
    // A float near 1234 has steps of about 0.00012, well below half a unit of the third decimal,
    // 0.0005, so rounding to three decimals gives back 1234.567.
    EXPECT_EQ(h.text("length"), "1234.567");
    EXPECT_EQ(h.text("description"), "Head");
    EXPECT_EQ(h.text("heightOffset"), "0.000");
    EXPECT_EQ(page->grid()->columnCount(), 3);
}

}  // namespace outline_editor_and_gun_pages_test
