// The object wizard's pages through the real main window offscreen: the tables they
// edit, typed in a new object, kept through Finish, shown in the pane before saving and
// found again in the pane and the pages after save and reopen; and the impossible values
// they refuse at their fields.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/gui/TamsoraApp.h"
#include "app/gui/tests/ProgramTestSupport.h"
#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "foundation/text/StringFunctions.h"
#include "object-editors/GunDialogs.h"
#include "object-editors/HeadModelPage.h"
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/ShapeToolDialogs.h"
#include "object-editors/SquatPage.h"
#include "document/SubBlockFields.h"
#include "views/records/RecordRead.h"
#include "platform/Prompt.h"
#include "views/core/Commands.h"
#include "views/core/ReportWriter.h"
#include "views/core/TemplateReport.h"
#include "views/core/tests/ViewsFixture.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"
#include "views/qt/PropertiesPane.h"

namespace fs = std::filesystem;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::ObjectEditors::ObjectPage;
using namespace Zel::Views;

namespace objecttables {

// Drives the real main window through the object wizard and checks that what is typed survives
// Finish, save and reopen. The usual path is to write a template into a folder of this process,
// open a program on it, create objects through a scripted wizard, and compare the properties pane.
// The program is then saved and closed, and a second one is opened on the same path, so that what
// it shows can only have come from the file. A scripted prompt collects the questions asked, which
// serve as failure messages and as expected refusals. Hooks for dialogs are process-wide, so they
// are set before the click that opens a dialog and cleared afterwards.
class ObjectTablesRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes the variable from the process environment, so that a value inherited from the
        // shell cannot reach the tests.
        unsetenv("Database");
        // A fresh prompt for each test: answers left over and questions recorded by an earlier
        // test would otherwise mix in, and the refusals test compares the whole list of questions.
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        Zel::SetPrompt(prompt);
        // The process id keeps test programs that run side by side out of each other's folder.
        // Tests within one process use the same name one after another, which works because
        // TearDown removes the folder.
        folder = fs::temp_directory_path() / ("tamsora-tables-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // By default the question for the shape's size is declined, so a plain vessel needs no
        // shape to get through the wizard. Tests that want a shape replace this answer, or take it
        // away to get the real dialog.
        Zel::ObjectEditors::setGenerateShapeAnswer([](double&, double&) { return false; });
    }
    void TearDown() override
    {
        // These hooks outlive the test object. The refusals test leaves a ToolDialog hook in place
        // that refers to its local variables, so it has to be gone before another test opens such
        // a dialog.
        Zel::ObjectEditors::ToolDialog::setHook(nullptr);
        Zel::ObjectEditors::setGenerateShapeAnswer(nullptr);
        Zel::SetPrompt(nullptr);
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    static Zel::Doc::DocumentHost Host() { return Zel::AppTests::CatalogueHost(); }

    std::string MakeTemplate()
    {
        // The file name is fixed, so repeated calls in one test give the same path; the latency
        // test relies on this call at the start of each of its rounds.
        const std::string path = (folder / "tables.db").string();
        Zel::AppTests::WriteTemplateWithQuay(path);
        return path;
    }

    bool Open(Zel::App::TamsoraApp& app, const std::string& path)
    {
        // Cancels a wizard that opens while the program starts. Unlike NewObject, nothing here
        // demands that one did open. The run has to be alive while InitInstance works, hence its
        // place before the call.
        ScriptedSheetRun cancel([](SheetHarness& h) { h.cancel(); });
        return app.InitInstance(path, Host());
    }

    static QTreeWidgetItem* Find(Zel::App::TamsoraApp& app, const QString& text)
    {
        // Searches all levels of the tree for the exact text and takes the first match, so the
        // objects of a test need names that no other tree item carries. Without a match the result
        // is null.
        const auto found = app.Frame().Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // The value of the properties pane's row `label` for the named tree item ("(none)" without one).
    static std::string PaneRow(Zel::App::TamsoraApp& app, const QString& item, const std::string& label)
    {
        QTreeWidgetItem* node = Find(app, item);
        // A missing item comes back as a text rather than as a failure here, so the caller's
        // comparison fails with the item's name in its message.
        if (!node)
            return "(no tree item \"" + item.toStdString() + "\")";
        // The pane shows the current tree item, so the item has to be made current before the rows
        // are read.
        app.Frame().Tree().setCurrentItem(node);
        // The row's label is trimmed and loses its colons, while the wanted label is compared as
        // given: pass it without a colon. When two rows share a label, the first one answers.
        for (const auto& row : app.Frame().Properties().Sheet().rows)
            if (QString::fromStdString(row.label).trimmed().remove(':') == QString::fromStdString(label))
                return QString::fromStdString(row.value).trimmed().toStdString();
        return "(none)";
    }

    // Object > New, driven by `script`; false when no wizard ran.
    bool NewObject(Zel::App::TamsoraApp& app, std::function<void(SheetHarness&)> script)
    {
        // The script must be installed before the command, because the wizard opens and is worked
        // through inside RunCommand.
        ScriptedSheetRun run(std::move(script));
        app.Frame().RunCommand(cmdNewObject);
        EXPECT_TRUE(run.ran()) << Asked();
        // True means only that a wizard opened and the script was started. An ASSERT that fails in
        // the script leaves just the script's lambda; the test still fails, but its code goes on
        // after NewObject.
        return run.ran();
    }
    // Object > New: a plain vessel of that name.
    void NewVessel(Zel::App::TamsoraApp& app, const QString& name)
    {
        NewObject(app, [&](SheetHarness& h) {
            ASSERT_TRUE(h.setText("name", name));
            FinishFromHere(h);
        });
    }
    void FinishFromHere(SheetHarness& h)
    {
        // Presses Next until the page offers Finish, accepting what the pages in between already
        // hold. The assertion also ends the loop: if a page refused Next, the active page would
        // stay the same and the loop would not end.
        while (!h.buttons().finish)
            ASSERT_TRUE(h.next()) << Asked();
        EXPECT_TRUE(h.finish()) << Asked();
    }
    static void SaveAndClose(Zel::App::TamsoraApp& app)
    {
        app.Frame().RunCommand(cmdFileSave);
        // An unmodified document shows that the save was carried out, so a later comparison with
        // the file does not run against an old state.
        EXPECT_FALSE(app.Document().IsModified());
        app.Frame().close();
    }
    // Opens the template again, lets `pane` look at the program, then edits the named object with
    // `read` (the wizard is cancelled after it) and closes the program.
    void ReopenAndEdit(const std::string& path, const QString& name,
                       const std::function<void(Zel::App::TamsoraApp&)>& pane,
                       const std::function<void(SheetHarness&)>& read)
    {
        // The caller must have let its first program go out of scope by now, which the tests do
        // with an inner block. This one starts from the file alone.
        Zel::App::TamsoraApp again;
        ASSERT_TRUE(Open(again, path));
        // The pane is looked at before the edit, so what it shows comes from loading and not from
        // the wizard. Callers with nothing to look at pass null.
        if (pane)
            pane(again);
        QTreeWidgetItem* object = Find(again, name);
        ASSERT_NE(object, nullptr) << name.toStdString();
        // The edit command is given to the tree without naming an object, so the selection decides
        // which object the wizard opens.
        again.Frame().Tree().setCurrentItem(object);
        ScriptedSheetRun edit([&](SheetHarness& h) {
            read(h);
            // Reached even when an assertion inside `read` fails, since that returns only from
            // `read`; the wizard is therefore closed in either case and the document stays as
            // loaded.
            h.cancel();
        });
        again.Frame().Tree().HandleCommand(cmdEdit);
        EXPECT_TRUE(edit.ran());
        // Queues a No in case closing asks whether to save, so the file is left as it was.
        prompt->Push(Zel::IDNO);
        again.Frame().close();
    }

    std::string Asked() const
    {
        // Joins the questions so far, one a line. Used as a failure message it tells which refusal
        // kept a page from moving on.
        std::string all;
        for (const auto& q : prompt->Questions())
            all += q.text + "\n";
        return all;
    }

    // Shared with the program through SetPrompt: the tests push answers in and read the questions
    // back from the same object.
    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    fs::path folder;
};

// Types the rows into the squat page's table through its Add button and cells.
void TypeSquatRows(SheetHarness& h, const std::vector<std::pair<const char*, const char*>>& rows)
{
    // The rows are read back from the table after each click, so the function works on an empty
    // table as well as on one that already has rows.
    auto* table = h.control<QTableWidget>("squatTable");
    auto* add = h.control<QPushButton>("addRow");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(add, nullptr);
    for (const auto& [speed, squat] : rows) {
        QTest::mouseClick(add, Qt::LeftButton);
        // The new row is taken to be the last one: on an empty table the first click gives a row
        // count of 1 and so row 0. The row number must be read after the click, and Add must have
        // filled both cells with items, as their text is set directly.
        const int row = table->rowCount() - 1;
        table->item(row, 0)->setText(speed);
        table->item(row, 1)->setText(squat);
    }
}

std::vector<std::pair<std::string, std::string>> SquatRowsShown(SheetHarness& h)
{
    // Returns the texts as displayed, so a typed 4 is compared as "4.000". If the page has no such
    // table the result is empty, which fails against a non-empty expectation.
    std::vector<std::pair<std::string, std::string>> rows;
    if (auto* table = h.control<QTableWidget>("squatTable"))
        for (int r = 0; r < table->rowCount(); ++r)
            rows.emplace_back(table->item(r, 0)->text().toStdString(), table->item(r, 1)->text().toStdString());
    return rows;
}

// The texts of a gun page's list, one row a line.
std::vector<std::string> ListShown(SheetHarness& h)
{
    std::vector<std::string> rows;
    if (auto* list = h.control<QTreeWidget>("list"))
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            std::string row;
            // Columns are joined with a bar and empty ones keep their place: a sensor without a
            // serial number reads "2||0.000|0.000|0.000".
            for (int c = 0; c < list->columnCount(); ++c)
                row += (c ? "|" : "") + list->topLevelItem(r)->text(c).trimmed().toStdString();
            rows.push_back(row);
        }
    return rows;
}

// Opens the dialog of row `row` of a gun page's list, types `texts` into its edits by name and accepts it.
void EditListRow(SheetHarness& h, int row, const std::vector<std::pair<const char*, const char*>>& texts)
{
    // The checks on the list and the row come before the hook is set, so leaving early here does
    // not leave a hook behind.
    auto* list = h.control<QTreeWidget>("list");
    ASSERT_NE(list, nullptr);
    ASSERT_LT(row, list->topLevelItemCount());
    bool shown = false;
    // The hook stands in for the user while the click below is being handled; `shown` records that
    // a dialog really came up.
    Zel::ObjectEditors::setGunDialogHook([&](QDialog& d) {
        shown = true;
        // A field name that is not found is reported, but the dialog is still filled and accepted,
        // so the wizard can go on and the test ends with a readable failure.
        for (const auto& [name, text] : texts)
            if (auto* edit = d.findChild<QLineEdit*>(name))
                edit->setText(text);
            else
                ADD_FAILURE() << "no field " << name;
        d.accept();
        return d.result();
    });
    // Only the wanted row may be selected, because the Edit button takes its row from the
    // selection. Rows count from 0, so row 1 is the gun numbered 2.
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
    QTest::mouseClick(h.control<QPushButton>("edit"), Qt::LeftButton);
    // The hook refers to `shown` and `texts`, which end with this function, so it must be cleared
    // before returning.
    Zel::ObjectEditors::setGunDialogHook(nullptr);
    EXPECT_TRUE(shown);
}

}  // namespace objecttables

using objecttables::EditListRow;
using objecttables::ListShown;
using objecttables::ObjectTablesRoundTrip;
using objecttables::SquatRowsShown;
using objecttables::TypeSquatRows;

TEST_F(ObjectTablesRoundTrip, ASquatTableIsKeptThroughFinishSaveAndReopen)
{
    const std::string path = MakeTemplate();
    // The texts as the table displays them, with three decimals: 0.05 typed below is expected as
    // "0.050". The same list serves before Finish and after reopening.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"0.000", "0.000"}, {"4.000", "0.050"}, {"8.000", "0.150"}, {"12.000", "0.350"}};
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Open(app, path));
        ASSERT_TRUE(NewObject(app, [&](SheetHarness& h) {
            ASSERT_TRUE(h.setText("name", "Squatter"));
            // Choice 4 is the table method, which the pane later names "Speed versus Squat
            // (Table)"; it puts the squat page directly after the first page.
            ASSERT_TRUE(h.selectData("squatMethod", 4));
            ASSERT_TRUE(h.next()) << Asked();
            ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::Squat));
            TypeSquatRows(h, {{"0", "0"}, {"4", "0.05"}, {"8", "0.15"}, {"12", "0.35"}});
            // Checked before Finish, so a cell that does not take its text is told apart from one
            // that is lost on saving.
            EXPECT_EQ(SquatRowsShown(h), expected);
            FinishFromHere(h);
        }));
        EXPECT_EQ(PaneRow(app, "Squatter", "Squat model"), "Speed versus Squat (Table)");
        SaveAndClose(app);
    }
    // Filled by the script and compared outside it: should the script stop early, the list stays
    // empty and the comparison fails.
    std::vector<std::pair<std::string, std::string>> shown;
    ReopenAndEdit(
        path, "Squatter",
        [](Zel::App::TamsoraApp& app) {
            EXPECT_EQ(PaneRow(app, "Squatter", "Squat model"), "Speed versus Squat (Table)");
        },
        [&](SheetHarness& h) {
            ASSERT_TRUE(h.next()) << Asked();
            ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::Squat));
            shown = SquatRowsShown(h);
        });
    EXPECT_EQ(shown, expected);
}

// The Froude method with propeller revolutions converted by a table: the revolution entries are squat
// table entries of their own kind.
TEST_F(ObjectTablesRoundTrip, ARevolutionTableIsKeptThroughFinishSaveAndReopen)
{
    using Zel::ObjectEditors::ToolDialog;
    const std::string path = MakeTemplate();
    // In ascending order of revolution, although 120 is entered before 60 below: the list has to
    // sort its entries, and the order has to hold after reopening.
    const std::vector<std::string> expected = {"60.00|2.00", "120.00|4.50"};
    auto revolutions = [](SheetHarness& h) {
        std::vector<std::string> rows;
        if (auto* list = h.control<QTreeWidget>("conversionTable"))
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                rows.push_back(list->topLevelItem(r)->text(0).toStdString() + "|" +
                               list->topLevelItem(r)->text(1).toStdString());
        return rows;
    };
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Open(app, path));
        ASSERT_TRUE(NewObject(app, [&](SheetHarness& h) {
            ASSERT_TRUE(h.setText("name", "Froude One"));
            ASSERT_TRUE(h.setText("height", "3"));
            // Choice 1 is the Froude method, as the pane row checked after reopening shows.
            ASSERT_TRUE(h.selectData("squatMethod", 1));
            ASSERT_TRUE(h.next()) << Asked();
            ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::Squat));
            for (auto [name, text] : {std::pair{"b0", "12"}, std::pair{"l0", "60"}, std::pair{"draught", "3"}})
                ASSERT_TRUE(h.setText(name, text));
            ASSERT_TRUE(h.setChecked("byTable", true));
            for (auto [revolution, speed] : {std::pair{"120", "4.5"}, std::pair{"60", "2"}}) {
                // Set anew for each entry, because the lambda refers to the loop's own
                // `revolution` and `speed`. It must be in place before the click on the Add
                // button, which opens the dialog.
                ToolDialog::setHook([&](ToolDialog& d) {
                    d.findChild<QLineEdit*>("revolution")->setText(revolution);
                    d.findChild<QLineEdit*>("speed")->setText(speed);
                    d.accept();
                    return d.result();
                });
                QTest::mouseClick(h.control<QPushButton>("revolutionAdd"), Qt::LeftButton);
            }
            ToolDialog::setHook(nullptr);
            EXPECT_EQ(revolutions(h), expected);
            FinishFromHere(h);
        }));
        SaveAndClose(app);
    }
    std::vector<std::string> shown;
    ReopenAndEdit(
        path, "Froude One",
        [](Zel::App::TamsoraApp& app) {
            EXPECT_EQ(PaneRow(app, "Froude One", "Squat model"), "Froude (Dutch RWS Method)");
            EXPECT_EQ(PaneRow(app, "Froude One", "Squat table"), "Conversion from Revolution to Speed");
            // Two entries, one for each pass of the loop above: the pane counts the conversion
            // entries although the squat itself is not computed from a table.
            EXPECT_EQ(PaneRow(app, "Froude One", "Number of entries"), "2");
        },
        [&](SheetHarness& h) {
            ASSERT_TRUE(h.next()) << Asked();
            ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::Squat));
            shown = revolutions(h);
        });
    EXPECT_EQ(shown, expected);
}

TEST_F(ObjectTablesRoundTrip, TheGunsAndDepthSensorsOfAGunArrayAreKeptThroughFinishSaveAndReopen)
{
    const std::string path = MakeTemplate();
    // Only the second gun is edited; the first and third show that untouched rows keep their zeros
    // and that the edit did not land on a neighbour. The columns are number, x, y, z and volume.
    const std::vector<std::string> guns = {"1|0.000|0.000|0.000|0", "2|1.500|-2.000|-6.000|250",
                                           "3|0.000|0.000|0.000|0"};
    // The second sensor stays as created, with an empty serial number between the two bars.
    const std::vector<std::string> sensors = {"1|DS-7|3.000|0.000|0.400", "2||0.000|0.000|0.000"};
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Open(app, path));
        // The gun array has to name an object that tows it, so the vessel must exist before the
        // array's wizard opens.
        NewVessel(app, "Tug");
        ASSERT_TRUE(NewObject(app, [&](SheetHarness& h) {
            ASSERT_TRUE(h.selectData("type", 2));
            ASSERT_TRUE(h.setText("name", "Array A"));
            auto* towing = h.control<QComboBox>("towing");
            ASSERT_NE(towing, nullptr);
            // Matched by its beginning, so the entry may carry more text after the vessel's name.
            // findText gives -1 when there is no such entry.
            ASSERT_TRUE(h.selectIndex("towing", towing->findText("Tug", Qt::MatchStartsWith)));
            ASSERT_TRUE(h.setText("gunMask", "101"));
            ASSERT_TRUE(h.next()) << Asked();
            ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::GunGeometry));
            ASSERT_TRUE(h.next()) << Asked();
            // The counts must be set before the next two pages are reached, as they decide how
            // many rows the gun list and the sensor list have.
            ASSERT_TRUE(h.setText("gunCount", "3"));
            ASSERT_TRUE(h.setText("sensorCount", "2"));
            ASSERT_TRUE(h.next()) << Asked();
            ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::GunDefinitions));
            // Index 1 is the second row, whose expected text is "2|1.500|-2.000|-6.000|250".
            EditListRow(h, 1, {{"x", "1.5"}, {"y", "-2"}, {"z", "-6"}, {"volume", "250"}});
            EXPECT_EQ(ListShown(h), guns);
            ASSERT_TRUE(h.next()) << Asked();
            EditListRow(h, 0, {{"x", "3"}, {"depthCorrection", "0.4"}, {"serialNumber", "DS-7"}});
            EXPECT_EQ(ListShown(h), sensors);
            EXPECT_TRUE(h.finish()) << Asked();
        }));
        SaveAndClose(app);
    }
    std::vector<std::string> gunsShown, sensorsShown;
    std::string count;
    // The steps repeat the order of entry: the second Next leads to the page with the counts, the
    // third to the guns and the fourth to the sensors.
    ReopenAndEdit(path, "Array A", nullptr, [&](SheetHarness& h) {
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_TRUE(h.next()) << Asked();
        count = h.text("gunCount").toStdString();
        ASSERT_TRUE(h.next()) << Asked();
        gunsShown = ListShown(h);
        ASSERT_TRUE(h.next()) << Asked();
        sensorsShown = ListShown(h);
    });
    EXPECT_EQ(count, "3");
    EXPECT_EQ(gunsShown, guns);
    EXPECT_EQ(sensorsShown, sensors);
}

TEST_F(ObjectTablesRoundTrip, ThePipeBundleTableIsKeptThroughFinishSaveAndReopen)
{
    const std::string path = MakeTemplate();
    const char* typed[4] = {"0.8", "12", "30.5", "2.25"};
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Open(app, path));
        ASSERT_TRUE(NewObject(app, [&](SheetHarness& h) {
            ASSERT_TRUE(h.selectData("type", 13));
            ASSERT_TRUE(h.setText("name", "Pipe"));
            ASSERT_TRUE(h.setText("description", "Pipe CRP"));
            ASSERT_TRUE(h.next()) << Asked();
            ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::Bundle));
            auto* grid = h.control<QTableWidget>("bundleGrid");
            ASSERT_NE(grid, nullptr);
            // The values go into column 1 of the four rows, and the reading after reopening uses
            // the same cells.
            for (int r = 0; r < 4; ++r)
                grid->item(r, 1)->setText(typed[r]);
            EXPECT_TRUE(h.finish()) << Asked();
        }));
        SaveAndClose(app);
    }
    std::vector<double> shown;
    ReopenAndEdit(path, "Pipe", nullptr, [&](SheetHarness& h) {
        ASSERT_TRUE(h.next()) << Asked();
        // Read as numbers, so the comparison does not depend on how many decimals the grid shows:
        // "0.8" and "0.800" are equal.
        if (auto* grid = h.control<QTableWidget>("bundleGrid"))
            for (int r = 0; r < 4; ++r)
                shown.push_back(std::atof(grid->item(r, 1)->text().toStdString().c_str()));
    });
    // Guards the index below: without the grid the list would be empty and reading it would go out
    // of bounds.
    ASSERT_EQ(shown.size(), 4u);
    for (int r = 0; r < 4; ++r)
        EXPECT_DOUBLE_EQ(shown[static_cast<std::size_t>(r)], std::atof(typed[r])) << "row " << r;
}

// Generate Shape with a length of -20 and a width of 0, a time correction to UTC of 99 hours:
// each refused at its field with the page or dialog kept open, then the values typed again taken.
TEST_F(ObjectTablesRoundTrip, ImpossibleSizesAndTimeCorrectionsAreRefusedAtTheirFields)
{
    using Zel::ObjectEditors::ToolDialog;
    using Zel::ObjectEditors::VesselPageShape;
    const std::string path = MakeTemplate();
    // Takes away the declining answer from SetUp, so the shape page opens its real dialog and the
    // hook below gets to fill it.
    Zel::ObjectEditors::setGenerateShapeAnswer(nullptr);
    std::vector<std::string> refusals;
    int generatorRuns = 0;
    // Runs once for the one dialog and presses OK three times in it. With -20 and 0 entered, the
    // first press is refused for the length, the second for the width, and the third, with 20 and
    // 5, is taken.
    ToolDialog::setHook([&](ToolDialog& d) {
        ++generatorRuns;
        auto* length = d.findChild<QLineEdit*>("length");
        auto* width = d.findChild<QLineEdit*>("width");
        length->setText("-20");
        width->setText("0");
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // The refused field must hold the focus. Both values are wrong at this point, so this also
        // fixes the order: length is checked before width, with one message at a time.
        EXPECT_EQ(d.focusWidget(), length);
        // Only the length is put right, so the next accept gets past it and meets the width of 0,
        // which must be refused too.
        length->setText("20");
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(d.focusWidget(), width);
        width->setText("5");
        d.accept();
        return d.result();
    });
    Zel::App::TamsoraApp app;
    ASSERT_TRUE(Open(app, path));
    float length = 0, width = 0;
    ASSERT_TRUE(NewObject(app, [&](SheetHarness& h) {
        ASSERT_TRUE(h.setText("name", "Clocked"));
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::VesselParameters));
        ASSERT_TRUE(h.setText("hoursToUtc", "99"));
        // 99 lies outside -14 to 14, so Next must fail and leave the same page active; 5.5 is
        // within the range and shows that fractions of an hour are accepted.
        EXPECT_FALSE(h.next());
        EXPECT_EQ(h.activePage(), static_cast<int>(ObjectPage::VesselParameters));
        ASSERT_TRUE(h.setText("hoursToUtc", "5.5"));
        ASSERT_TRUE(h.next()) << Asked();
        // The checked cast gives null if Next led to some other page, which the assertion then
        // reports.
        auto* shape = dynamic_cast<VesselPageShape*>(h.page());
        ASSERT_NE(shape, nullptr);
        // The shape need not be there when the page opens, so the event loop is kept running until
        // it is, for at most 10 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shape->shapes().IsEmpty(); }, 10000));
        // The length lies along Y and the width along X, so 20 and 5 are expected in that order.
        length = shape->shapes().GetExtentY();
        width = shape->shapes().GetExtentX();
        EXPECT_TRUE(h.finish()) << Asked();
    }));
    // The questions are in the order asked: the vessel page comes before the shape page, so the
    // time correction stands first.
    for (const auto& q : prompt->Questions())
        refusals.push_back(q.text);
    EXPECT_EQ(refusals, (std::vector<std::string>{"Please enter a time correction to UTC between -14 and 14 hours",
                                                  "Please enter a length greater than zero",
                                                  "Please enter a width greater than zero"}));
    // Three accepts but one run: a refusal must keep the same dialog open instead of opening it
    // again.
    EXPECT_EQ(generatorRuns, 1);
    EXPECT_FLOAT_EQ(length, 20.0f);
    EXPECT_FLOAT_EQ(width, 5.0f);
    EXPECT_EQ(PaneRow(app, "Clocked", "Time correction to GMT (UTC)"), "5.500 h");
    // The object was finished but not saved, so No is queued for the question on closing.
    prompt->Push(Zel::IDNO);
    app.Frame().close();
}

namespace objecttables {

// What one object type is given on its pages, and what the pane and the report show of it.
struct TypeCase {
    // The data value of the entry in the wizard's "type" list, not its position there.
    std::int32_t type;
    // Also the text by which the pane check finds the object in the tree, so it must differ from
    // case to case.
    const char* name;
    // A value of "(none)" demands that the row is missing, as with "SD draft" for the pipe.
    std::vector<std::pair<std::string, std::string>> pane;  // label, value
    // Searched as pieces of the whole report text, so they prove that a line is there, not which
    // object it stands under.
    std::vector<std::string> report;                        // lines of the report
};

// Fills every page the wizard shows for the object, by page, with the values the cases expect.
void FillEveryPage(SheetHarness& h, const TypeCase& c, const std::function<std::string()>& asked)
{
    ASSERT_TRUE(h.selectData("type", c.type));
    ASSERT_TRUE(h.setText("name", c.name));
    // A gun array is given a towing object and no description. "Survey vessel" must already exist
    // in the document, so the test creates it before working through the cases.
    if (c.type == 2) {
        auto* towing = h.control<QComboBox>("towing");
        ASSERT_NE(towing, nullptr);
        ASSERT_TRUE(h.selectIndex("towing", towing->findText("Survey vessel", Qt::MatchStartsWith)));
        ASSERT_TRUE(h.setText("gunMask", "11"));
    } else {
        ASSERT_TRUE(h.setText("description", QString("Ref ") + c.name));
    }
    // Types 0 and 10 share the vessel rows of the pane, and this entry is what "Height above draft
    // reference" shows as "1.250 m".
    if (c.type == 0 || c.type == 10) {
        ASSERT_TRUE(h.setText("height", "1.25"));
    }
    if (c.type == 10) {
        ASSERT_TRUE(h.selectData("squatMethod", 1));
    }
    ASSERT_TRUE(h.next()) << asked();
    // Goes by the page that is active instead of a fixed list, since the pages differ from type to
    // type. The limit of 12 steps stops a wizard that keeps offering Next; Finish is then tried
    // from wherever it stands.
    for (int step = 0; step < 12; ++step) {
        switch (static_cast<ObjectPage>(h.activePage())) {
        case ObjectPage::Squat:
            // Some of these come back with other formatting: b0 as "11.500 m", draught as "2.500
            // m" in the report and factor2 as "0.500000000000".
            for (const auto& [field, text] : {std::pair{"b0", "11.5"},
                                              {"l0", "30.25"},
                                              {"draught", "2.5"},
                                              {"factor1", "1.75"},
                                              {"factor2", "0.5"},
                                              {"conversion", "1.2"}})
                ASSERT_TRUE(h.setText(field, text)) << field;
            break;
        case ObjectPage::VesselParameters:
            for (const auto& [field, text] : {std::pair{"sdDraft", "0.11"},
                                              {"sdSquat", "0.12"},
                                              {"sdLoad", "0.13"},
                                              {"sdTide", "0.14"},
                                              {"latency", "0.032"},
                                              {"steeredPoint", "Bow"},
                                              {"navigationSystems", "GNSS"},
                                              {"hoursToUtc", "2"},
                                              {"secondsToMaster", "0.5"}})
                ASSERT_TRUE(h.setText(field, text)) << field;
            break;
        case ObjectPage::DredgeModel: {
            // The unchecked cast relies on the case label, which has just identified the active
            // page.
            auto* page = static_cast<Zel::ObjectEditors::DredgeModelPage*>(h.page());
            h.control<QSpinBox>("columns")->setValue(7);
            h.control<QSpinBox>("rows")->setValue(5);
            // Applies the two counts to the grid. This has to come before the default shape, which
            // fills the cells that exist by then: 7 x 5 gives the "35 of 35" included cells.
            page->resizeToCounts();
            ASSERT_TRUE(h.setText("width", "3.5"));
            ASSERT_TRUE(h.setText("length", "2"));
            ASSERT_TRUE(h.setText("description", "Drag head"));
            // The expected volume follows from these entries. The width of 3.5 spans 6 gaps
            // between cell centres and the length of 2 spans 4, so a cell covers 0.58333 x 0.5 =
            // 0.29167; 35 cells at a depth of 2.5 give 25.521.
            Zel::ObjectEditors::ToolDialog::setHook([](Zel::ObjectEditors::ToolDialog& d) {
                auto* shape = d.findChild<QComboBox*>("shape");
                shape->setCurrentIndex(shape->findData(1));  // flat
                d.findChild<QLineEdit*>("maxZ")->setText("-2.5");
                d.accept();
                return d.result();
            });
            page->defaultShape();
            // Cleared at once, so a dialog opened by a later page or object is not filled in as a
            // dredge head.
            Zel::ObjectEditors::ToolDialog::setHook(nullptr);
            break;
        }
        case ObjectPage::Shape: {
            auto* page = static_cast<Zel::ObjectEditors::VesselPageShape*>(h.page());
            // Looks up to 400 times at intervals of 50 ms. qWait keeps the event loop running,
            // without which a shape delivered by events could not arrive.
            for (int waited = 0; waited < 20000 && page->shapes().GetCount() == 0; waited += 50)
                QTest::qWait(50);
            ASSERT_EQ(page->shapes().GetCount(), 1u);
            break;
        }
        case ObjectPage::GunGeometry:
            for (const auto& [field, text] : {std::pair{"vesselX", "1.5"}, {"seaY", "-25.5"}, {"centreX", "0.75"}})
                ASSERT_TRUE(h.setText(field, text)) << field;
            break;
        case ObjectPage::GunParameters:
            ASSERT_TRUE(h.setText("pressure", "2000"));
            ASSERT_TRUE(h.selectData("volumeUnit", 1));
            // Two guns and one sensor: the lists on the following pages get their rows from these
            // counts, and row 0 of each is edited there.
            ASSERT_TRUE(h.setText("gunCount", "2"));
            ASSERT_TRUE(h.setText("sensorCount", "1"));
            break;
        case ObjectPage::GunDefinitions:
            // Row 0 is reported as "Gun 1", with the numbers in three decimals and the volume in
            // the unit chosen on the parameters page.
            EditListRow(h, 0, {{"x", "-8.25"}, {"y", "1"}, {"z", "-6"}, {"volume", "150"}});
            break;
        case ObjectPage::DepthDefinitions:
            EditListRow(h, 0, {{"x", "3"}, {"depthCorrection", "0.4"}, {"serialNumber", "DS-7"}});
            break;
        case ObjectPage::Bundle: {
            auto* grid = h.control<QTableWidget>("bundleGrid");
            ASSERT_NE(grid, nullptr);
            const char* typed[4] = {"0.8", "12", "30.5", "2.25"};
            for (int r = 0; r < 4; ++r)
                grid->item(r, 1)->setText(typed[r]);
            break;
        }
        default: break;
        }
        // Finish alone does not end the walk, because a page may offer it while further pages
        // follow. Stopping only when Next is gone makes sure that those are filled as well.
        if (h.buttons().finish && !h.buttons().next)
            break;
        ASSERT_TRUE(h.next()) << asked();
    }
    EXPECT_TRUE(h.finish()) << asked();
}

}  // namespace objecttables

// A navigation latency typed on a vessel's page comes back as typed after Finish, save and reopen:
// in the pane, in the page of the reopened object, in its stored record and as the default a
// new vessel of the reopened template starts with.
TEST_F(ObjectTablesRoundTrip, ANavigationLatencyComesBackAsTypedAfterSaveAndReopen)
{
    for (const char* typed : {"0.032", "0.033", "0.999", "1.5"}) {
        SCOPED_TRACE(typed);
        // Converted to float, the precision in which the record's value is compared, so the checks
        // below can ask for exact equality.
        const float expected = std::strtof(typed, nullptr);
        // The pane's form with three decimals: "0.032" stays the same and "1.5" becomes "1.500".
        const std::string shown = FormatString("%.3f", static_cast<double>(expected));
        const std::string path = MakeTemplate();
        // Finds the parameters page by its number, however many pages lie before it. The assertion
        // ends the loop if a page refuses Next.
        const auto toParameters = [&](SheetHarness& h) {
            while (h.activePage() != static_cast<int>(ObjectPage::VesselParameters))
                ASSERT_TRUE(h.next()) << Asked();
        };
        {
            Zel::App::TamsoraApp app;
            ASSERT_TRUE(Open(app, path));
            ASSERT_TRUE(NewObject(app, [&](SheetHarness& h) {
                ASSERT_TRUE(h.setText("name", "Lat"));
                // The mark by which the stored record is found again below, so no other object of
                // the template may have a description that starts with it.
                ASSERT_TRUE(h.setText("description", "Ref"));
                toParameters(h);
                ASSERT_TRUE(h.setText("latency", typed));
                FinishFromHere(h);
            }));
            EXPECT_EQ(PaneRow(app, "Lat", "Time latency navigation"), shown + " s");
            SaveAndClose(app);
        }
        Zel::App::TamsoraApp again;
        ASSERT_TRUE(Open(again, path));
        EXPECT_EQ(PaneRow(again, "Lat", "Time latency navigation"), shown + " s");
        // None of the typed values is negative, so -1 left standing means that no matching record
        // was found.
        float stored = -1;
        // Looks at the stored record itself, past the pane and the wizard, so a wrong value can be
        // placed in storage or in display. Objects without a parameter block are skipped.
        for (const sItemData& item : again.Document().items)
            if (item.type == typeObject)
                if (const sP2Block* b = subblockfields::Block(item, recObjectParameters)) {
                    const auto o = ReadRecord<Zel::Codecs::ObjectRecord>(*b);
                    // rfind from position 0 matches only at the start of the text, so a
                    // description with "Ref" further on does not count.
                    if (o.description.rfind("Ref", 0) == 0)
                        stored = o.latency;
                }
        // Compared without tolerance: the file must give back the very float that the typed text
        // stands for.
        EXPECT_EQ(stored, expected);
        QTreeWidgetItem* object = Find(again, "Lat");
        ASSERT_NE(object, nullptr);
        again.Frame().Tree().setCurrentItem(object);
        std::string onPage;
        {
            ScriptedSheetRun edit([&](SheetHarness& h) {
                toParameters(h);
                if (auto* field = h.control<QLineEdit>("latency"))
                    onPage = field->text().toStdString();
                h.cancel();
            });
            again.Frame().Tree().HandleCommand(cmdEdit);
            EXPECT_TRUE(edit.ran());
        }
        // The page may write the number in its own way, as long as the text reads back as the same
        // float. An empty text would give 0 and fail.
        EXPECT_EQ(std::strtof(onPage.c_str(), nullptr), expected) << onPage;
        std::string byDefault;
        // This wizard is cancelled after its default has been read, so the vessel "Next" does not
        // enter the document.
        ASSERT_TRUE(NewObject(again, [&](SheetHarness& h) {
            ASSERT_TRUE(h.setText("name", "Next"));
            toParameters(h);
            if (auto* field = h.control<QLineEdit>("latency"))
                byDefault = field->text().toStdString();
            h.cancel();
        }));
        // A vessel's latency is its own: the next object starts from the template's default,
        // not from the last vessel's.
        EXPECT_EQ(std::strtof(byDefault.c_str(), nullptr), again.Document().GetNavLatencySeconds()) << byDefault;
        prompt->Push(Zel::IDNO);
        again.Frame().close();
    }
}

// Every object type through the real window: every page filled, Finish, the pane's rows and
// the report's lines compared with what was typed; saved, reopened, the same again.
TEST_F(ObjectTablesRoundTrip, EveryObjectTypeShowsWhatWasTypedBeforeAndAfterSaving)
{
    using objecttables::TypeCase;
    // Answers the shape page with a size instead of declining as SetUp does, because FillEveryPage
    // waits for exactly one shape on that page.
    Zel::ObjectEditors::setGenerateShapeAnswer([](double& length, double& width) {
        length = 30;
        width = 11;
        return true;
    });
    // Shared by the plain vessel and the hopper, whose own rows are appended to a copy. They match
    // the entries that FillEveryPage makes on the vessel pages, so the two must be changed
    // together.
    const std::vector<std::pair<std::string, std::string>> vesselRows = {{"Description of steered point", "Bow"},
                                                                         {"Onboard navigation systems", "GNSS"},
                                                                         {"Height above draft reference", "1.250 m"},
                                                                         {"SD draft", "0.110 m"},
                                                                         {"SD tide", "0.140 m"},
                                                                         {"Time latency navigation", "0.032 s"},
                                                                         {"Time correction to GMT (UTC)", "2.000 h"}};
    // Expected texts for the entries in FillEveryPage, one case for each type. For example, the
    // gun's x of -8.25 is expected as "X -8.250".
    const std::vector<TypeCase> cases = {
        {0, "Plain", vesselRows, {"Plain\n", "SD draft : 0.110  m", "Time latency navigation : 0.032  s"}},
        {10,
         "Hopper",
         [&] {
             auto rows = vesselRows;
             rows.insert(rows.end(), {{"Object type", "Survey Vessel"},
                                      {"Squat model", "Froude (Dutch RWS Method)"},
                                      {"Width on water line (B0)", "11.500 m"},
                                      {"Froude scaling factor (Kf)", "0.500000000000"}});
             return rows;
         }(),
         {"Squat model : Froude (Dutch RWS Method)", "Nominal draft : 2.500  m", "SD squat : 0.120  m"}},
        {11,
         "Rover",
         {{"Object type", "ROV, AUV, Towhead"}, {"Description of reference point", "Ref Rover"}},
         {"Rover\n"}},
        {14, "Fish", {{"Object type", "Towed Fish"}, {"Description of reference point", "Ref Fish"}}, {"Fish\n"}},
        {12,
         "Dredger",
         {{"Object type", "Dredging Tool"},
          {"Dredge head model", "Drag head"},
          {"Overall width (outer cell centres)", "3.500 m"},
          {"Included cells", "35 of 35"},
          {"Volume", "25.521 m\u00b3"}},
         {"Dredge head model : Drag head", "Volume : 25.521  m\u00b3"}},
        {15, "Linker", {{"Object type", "Link Tool"}}, {"Linker\n"}},
        {20, "Mark", {{"Object type", "Benchmark"}}, {"Mark\n"}},
        {2,
         "Guns",
         {{"Towed by", "Survey vessel"},
          {"Number of guns", "2"},
          {"Gun 1", "X -8.250, Y 1.000, Z -6.000 m, volume 150 in3"},
          {"Depth sensor 1", "serial DS-7, X 3.000, Y 0.000 m, depth correction 0.400 m"},
          {"Working pressure", "2000.00 kgf/cm2"},
          {"Offset A to towpoint on towing body", "1.500 m"}},
         {"Guns\nTowed by : Survey vessel", "Gun 1 : X -8.250, Y 1.000, Z -6.000 m, volume 150 in3",
          "Number of guns :   2"}},
        {13,
         "Pipe",
         {{"Bundle Diameter", "0.800 m"}, {"Length Before CRP", "12.000 m"}, {"SD draft", "(none)"}},
         {"Pipe\n", "Bundle Diameter : 0.800  m", "Paired Node Distance : 2.250  m"}},
    };
    // One check for both programs, so the state after Finish and the state read from the file are
    // held to the same expectations; `when` tells them apart in a failure.
    const auto check = [&](Zel::App::TamsoraApp& app, const char* when) {
        for (const TypeCase& c : cases)
            for (const auto& [label, value] : c.pane)
                EXPECT_EQ(PaneRow(app, c.name, label), value) << when << ": " << c.name << " " << label << "\n"
                                                              << app.Frame().Properties().Sheet().Dump();
        // The report is built from the document and not from the pane, so an error in one of the
        // two displays does not hide behind the other.
        const std::string text =
            Zel::Views::ReportText(Zel::Views::BuildTemplateReport(app.Document(), viewstest::MonoMetrics(3000)));
        for (const TypeCase& c : cases)
            for (const std::string& line : c.report)
                EXPECT_NE(text.find(line), std::string::npos) << when << ": " << c.name << " \"" << line << "\"\n"
                                                              << text;
        // Survey vessels or objects: the objects of ids below 300 (not the gun array).
        int objects = 0, all = 0;
        for (const sItemData& item : app.Document().items)
            if (item.type == typeObject) {
                ++all;
                // Counts just the ids below 300, the rule by which the gun array is left out of
                // the report's total.
                objects += CTamsoraDoc::GetObjectIdOfRecord(item) < 300 ? 1 : 0;
            }
        // Makes sure that at least one object is left out. Otherwise the next check would also
        // pass for a report that counted all objects.
        EXPECT_LT(objects, all) << when;
        // The number is padded to three places, so 7 would be looked for as "  7"; the spaces are
        // part of the comparison.
        EXPECT_NE(text.find(FormatString("Number of survey vessels or objects : %3d", objects)), std::string::npos)
            << when;
    };
    const std::string path = MakeTemplate();
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Open(app, path));
        // Must come first: the gun array's case picks this vessel as its towing object.
        NewVessel(app, "Survey vessel");
        // All cases go into one document, so the check afterwards also shows that objects of
        // different types do not disturb each other's rows.
        for (const TypeCase& c : cases)
            ASSERT_TRUE(NewObject(app, [&](SheetHarness& h) {
                objecttables::FillEveryPage(h, c, [&] { return Asked(); });
            })) << c.name;
        check(app, "after Finish");
        SaveAndClose(app);
    }
    Zel::App::TamsoraApp again;
    ASSERT_TRUE(Open(again, path));
    check(again, "after reopening");
    // Only looking took place in this program; the queued No keeps the file unchanged if closing
    // asks.
    prompt->Push(Zel::IDNO);
    again.Frame().close();
}
