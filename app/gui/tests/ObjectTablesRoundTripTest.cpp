// The tables that the object wizard's pages edit, through the real main window
// offscreen: typed in a new object, kept through Finish, shown in the pane before
// saving, and found again in the pane and the pages after save and reopen.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/gui/TamsoraApp.h"
#include "app/gui/tests/ProgramTestSupport.h"
#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/SquatPage.h"
#include "platform/Prompt.h"
#include "views/core/Commands.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"
#include "views/qt/PropertiesPane.h"

namespace fs = std::filesystem;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
using Zel::ObjectEditors::ObjectPage;
using namespace Zel::Views;

namespace objecttables {

class ObjectTablesRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        Zel::SetPrompt(prompt);
        folder = fs::temp_directory_path() / ("tamsora-tables-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        Zel::ObjectEditors::setGenerateShapeAnswer([](double&, double&) { return false; });
    }
    void TearDown() override
    {
        Zel::ObjectEditors::setGenerateShapeAnswer(nullptr);
        Zel::SetPrompt(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    static Zel::Doc::DocumentHost Host() { return Zel::AppTests::CatalogueHost(); }

    std::string MakeTemplate()
    {
        const std::string path = (folder / "tables.db").string();
        Zel::AppTests::WriteTemplateWithQuay(path);
        return path;
    }

    bool Open(Zel::App::TamsoraApp& app, const std::string& path)
    {
        ScriptedSheetRun cancel([](SheetHarness& h) { h.cancel(); });
        return app.InitInstance(path, Host());
    }

    static QTreeWidgetItem* Find(Zel::App::TamsoraApp& app, const QString& text)
    {
        const auto found = app.Frame().Tree().findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    // The value of the properties pane's row `label` for the named tree item ("(none)" without one).
    static std::string PaneRow(Zel::App::TamsoraApp& app, const QString& item, const std::string& label)
    {
        QTreeWidgetItem* node = Find(app, item);
        if (!node)
            return "(no tree item \"" + item.toStdString() + "\")";
        app.Frame().Tree().setCurrentItem(node);
        for (const auto& row : app.Frame().Properties().Sheet().rows)
            if (QString::fromStdString(row.label).trimmed().remove(':') == QString::fromStdString(label))
                return QString::fromStdString(row.value).trimmed().toStdString();
        return "(none)";
    }

    std::string Asked() const
    {
        std::string all;
        for (const auto& q : prompt->Questions())
            all += q.text + "\n";
        return all;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    fs::path folder;
};

// Types the rows into the squat page's table through its Add button and cells.
void TypeSquatRows(SheetHarness& h, const std::vector<std::pair<const char*, const char*>>& rows)
{
    auto* table = h.control<QTableWidget>("squatTable");
    auto* add = h.control<QPushButton>("addRow");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(add, nullptr);
    for (const auto& [speed, squat] : rows) {
        QTest::mouseClick(add, Qt::LeftButton);
        const int row = table->rowCount() - 1;
        table->item(row, 0)->setText(speed);
        table->item(row, 1)->setText(squat);
    }
}

std::vector<std::pair<std::string, std::string>> SquatRowsShown(SheetHarness& h)
{
    std::vector<std::pair<std::string, std::string>> rows;
    if (auto* table = h.control<QTableWidget>("squatTable"))
        for (int r = 0; r < table->rowCount(); ++r)
            rows.emplace_back(table->item(r, 0)->text().toStdString(), table->item(r, 1)->text().toStdString());
    return rows;
}

}  // namespace objecttables

using objecttables::ObjectTablesRoundTrip;
using objecttables::SquatRowsShown;
using objecttables::TypeSquatRows;

TEST_F(ObjectTablesRoundTrip, ASquatTableIsKeptThroughFinishSaveAndReopen)
{
    const std::string path = MakeTemplate();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"0.000", "0.000"}, {"4.000", "0.050"}, {"8.000", "0.150"}, {"12.000", "0.350"}};
    {
        Zel::App::TamsoraApp app;
        ASSERT_TRUE(Open(app, path));
        ScriptedSheetRun run([&](SheetHarness& h) {
            ASSERT_TRUE(h.setText("name", "Squatter"));
            ASSERT_TRUE(h.selectData("squatMethod", 4));
            ASSERT_TRUE(h.next()) << Asked();
            ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::Squat));
            TypeSquatRows(h, {{"0", "0"}, {"4", "0.05"}, {"8", "0.15"}, {"12", "0.35"}});
            EXPECT_EQ(SquatRowsShown(h), expected);
            while (!h.buttons().finish)
                ASSERT_TRUE(h.next()) << Asked();
            EXPECT_TRUE(h.finish()) << Asked();
        });
        app.Frame().RunCommand(cmdNewObject);
        ASSERT_TRUE(run.ran()) << Asked();
        EXPECT_EQ(PaneRow(app, "Squatter", "Squat model"), "Speed versus Squat (Table)");
        app.Frame().RunCommand(cmdFileSave);
        EXPECT_FALSE(app.Document().IsModified());
        app.Frame().close();
    }
    Zel::App::TamsoraApp again;
    ASSERT_TRUE(Open(again, path));
    EXPECT_EQ(PaneRow(again, "Squatter", "Squat model"), "Speed versus Squat (Table)");
    std::vector<std::pair<std::string, std::string>> shown;
    ScriptedSheetRun edit([&](SheetHarness& h) {
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_EQ(h.activePage(), static_cast<int>(ObjectPage::Squat));
        shown = SquatRowsShown(h);
        h.cancel();
    });
    again.Frame().Tree().HandleCommand(cmdEdit);
    ASSERT_TRUE(edit.ran());
    EXPECT_EQ(shown, expected);
    prompt->Push(Zel::IDNO);
    again.Frame().close();
}
