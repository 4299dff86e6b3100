/*
 * Exercises the layout editor's model without a window: layouts are loaded or created, their
 * settings and fields edited by cell, and everything is written back by Ok(). Ok() returns an
 * empty string on success and otherwise the text of the problem. The request says which file to
 * use and which categories the caller offers; confirmations go through the scripted prompt.
 */
#include "soundvelocity/ascii/LayoutEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "soundvelocity/ascii/LayoutFile.h"

namespace {

using namespace Zel::Format::ASCII;

struct LayoutEditorTest : ::testing::Test {
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("layout-editor-" + std::to_string(::getpid()));
        request.layoutsFile = (folder / "layouts.xml").string();
        request.categories.SetCategory(0, {Date, "Date"});
        request.categories.SetCategory(2, {Real, "Depth"});
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    CLayout Layout(const std::string& name, CCategoryContainer categories)
    {
        CLayout l;
        l.description = name;
        l.categories = categories;
        return l;
    }

    std::filesystem::path folder;
    // The editor works on this object, not on a copy: it adds a category to it, and a file name
    // changed after construction still takes effect in Ok(). It must outlive the editor.
    LayoutEditorRequest request;
    Zel::ScriptedPrompt prompt;
};

TEST_F(LayoutEditorTest, KeepsLayoutsOfOtherCategoriesInTheFile)
{
    CCategoryContainer translated;  // same index and type, other language
    translated.SetCategory(0, {Date, "Datum"});
    CCategoryContainer other;
    other.SetCategory(0, {Text, "Name"});
    std::vector<CLayout> file{Layout("Mine", translated), Layout("Theirs", other)};
    ASSERT_TRUE(CLayoutFile(file).Write(request.layoutsFile));

    CLayoutEditorModel editor(request, 0, prompt);
    editor.Load();
    // A layout belongs to the request when category index and type agree; the description may
    // differ. "Theirs" has Text where the request has Date at index 0, so it is hidden.
    ASSERT_EQ(editor.LayoutNames(), (std::vector<std::string>{"Mine"}));
    // On loading, the request's own wording replaces the "Datum" of the file.
    EXPECT_EQ(editor.Layouts()[0].categories.Find(0)->description, "Date");
    EXPECT_EQ(editor.Ok(), "");
    std::vector<CLayout> back;
    ASSERT_TRUE(CLayoutFile(back).Read(request.layoutsFile));
    // Ok() writes the hidden layouts back too. Saving just the visible ones would delete those of
    // other callers.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].description, "Theirs");
}

TEST_F(LayoutEditorTest, OptionListsAndSettingsRows)
{
    CLayoutEditorModel editor(request, -1, prompt);
    EXPECT_EQ(editor.Categories().texts.back(), "[Skip]");
    EXPECT_EQ(editor.Categories().data.back(), 2);
    EXPECT_TRUE(request.categories.Contains(-1));
    const OptionList& seps = editor.Separators();
    EXPECT_EQ(seps.data[0], 0);
    EXPECT_EQ(seps.data[1], 9);
    EXPECT_EQ(seps.data[2], 32);
    EXPECT_EQ(seps.TextOf(44), "COMMA");
    EXPECT_EQ(seps.TextOf(59), " ;");
    EXPECT_EQ(seps.TextOf(65), "");
    // The first four are 0, 9, 32 and 44. The range 33 to 126 has 94 characters, 62 of them
    // letters and digits, which leaves 32; without the comma the total is 35.
    EXPECT_EQ(seps.data.size(), 4u + 32u - 1u);  // punctuation of 33..126 without the comma

    editor.New();
    EXPECT_EQ(editor.LayoutNames().back(), "NEW IMPORT LAYOUT");
    EXPECT_TRUE(editor.SettingsRowShown(RowStartRow));
    EXPECT_FALSE(editor.SettingsRowShown(RowHeader));
    EXPECT_FALSE(editor.SettingsRowShown(RowAlignment));
    editor.StepRow(RowStartRow, -1);
    EXPECT_EQ(editor.SettingsCell(RowStartRow).text, "0");
    EXPECT_EQ(editor.SettingsCell(RowDelimited).text, "SPACE");
}

TEST_F(LayoutEditorTest, FieldCellsAndColumnArithmetic)
{
    CLayoutEditorModel editor(request, -1, prompt);
    editor.New();
    editor.AddField();
    editor.EditField(0, ColCategory, "", 2);
    // A new layout is separated by spaces, so column positions do not apply and the cell cannot be
    // edited.
    EXPECT_EQ(editor.FieldCell(0, ColStart).text, "n/a");
    EXPECT_FALSE(editor.FieldCell(0, ColStart).editable);
    EXPECT_EQ(editor.FieldCell(0, ColScale).text, "1.00000");
    EXPECT_EQ(editor.FieldCell(0, ColFormat).text, "x.xx");
    EXPECT_FALSE(editor.FieldCell(0, ColFormat).editable);  // no choices for Real on import
    // Separator 0 switches to fixed columns, which makes the start cell editable.
    editor.EditSettings(RowDelimited, "", 0);
    EXPECT_TRUE(editor.FieldCell(0, ColStart).editable);
    editor.EditField(0, ColStart, "5", std::nullopt);
    editor.EditField(0, ColLength, "4", std::nullopt);
    // Start stays put while length and end follow each other: 5 with end 10 gives length 5, and
    // length 3 then gives end 8.
    editor.EditField(0, ColEnd, "10", std::nullopt);
    EXPECT_EQ(editor.FieldCell(0, ColLength).text, "5");
    editor.EditField(0, ColLength, "3", std::nullopt);
    EXPECT_EQ(editor.FieldCell(0, ColEnd).text, "8");

    editor.AddField();  // length 0 in a fixed-column layout
    // The layout is checked before anything is written, so a refused Ok() leaves no file behind.
    EXPECT_NE(editor.Ok(), "");
    EXPECT_FALSE(std::filesystem::exists(request.layoutsFile));
    editor.DeleteField(1);
    EXPECT_EQ(editor.Ok(), "");  // the folder is created
    EXPECT_TRUE(std::filesystem::exists(request.layoutsFile));
}

TEST_F(LayoutEditorTest, ReadOnlyDuplicateAndDelete)
{
    CLayoutEditorModel editor(request, -1, prompt);
    editor.New();
    editor.AddField();
    editor.ToggleReadOnly();
    EXPECT_EQ(editor.LayoutNames()[0], "NEW IMPORT LAYOUT*");
    EXPECT_FALSE(editor.SettingsCell(RowName).editable);
    EXPECT_FALSE(editor.FieldCell(0, ColCategory).editable);
    // Ignored on a read-only layout: the count stays at 1. Deleting is refused as well, without a
    // question.
    editor.AddField();
    EXPECT_EQ(editor.FieldCount(), 1);
    EXPECT_FALSE(editor.DeleteLayout());
    // The copy becomes the current layout and does not inherit the read-only mark, so it can be
    // deleted below.
    editor.CreateDuplicate();
    EXPECT_EQ(editor.Current(), 1);
    EXPECT_EQ(editor.LayoutNames()[1], "Copy of NEW IMPORT LAYOUT");
    prompt.Push(Zel::IDYES);
    EXPECT_TRUE(editor.DeleteLayout());
    EXPECT_EQ(prompt.Questions()[0].text,
              "Are you sure you want to remove current layout \"Copy of NEW IMPORT LAYOUT\"");
    EXPECT_EQ(editor.Current(), 0);

    // A write that fails is reported and keeps the dialog open.
    request.layoutsFile = "/proc/version/layouts.xml";
    EXPECT_NE(editor.Ok(), "");
    // The first question was the deletion; the second is the report of the failed write.
    EXPECT_EQ(prompt.Questions().size(), 2u);
}

TEST_F(LayoutEditorTest, ButtonsFollowReadOnlyAndTheFocusedRow)
{
    CLayoutEditorModel editor(request, -1, prompt);
    EXPECT_EQ(editor.Buttons(-1), LayoutEditorButtons{});
    editor.New();
    for (int i = 0; i < 3; ++i)
        editor.AddField();
    const LayoutEditorButtons none{true, true, true, false, false, false, false};
    EXPECT_EQ(editor.Buttons(-1), none);
    // Row 3 is past the three fields and counts as no row, like -1.
    EXPECT_EQ(editor.Buttons(3), none);
    EXPECT_EQ(editor.Buttons(0), (LayoutEditorButtons{true, true, true, true, true, false, true}));
    // The last two flags depend on the row's place: the sixth is off on the first row, the seventh
    // on the last.
    EXPECT_EQ(editor.Buttons(1), (LayoutEditorButtons{true, true, true, true, true, true, true}));
    EXPECT_EQ(editor.Buttons(2), (LayoutEditorButtons{true, true, true, true, true, true, false}));
    editor.ToggleReadOnly();
    // A read-only layout leaves the first button alone enabled, whatever row has the focus.
    EXPECT_EQ(editor.Buttons(1), (LayoutEditorButtons{true, false, false, false, false, false, false}));

    EXPECT_EQ(FieldColumnWidths(700), (std::vector<int>{50, 170, 66, 66, 66, 90, 170}));
    EXPECT_EQ(SettingsTip(RowStartRow), "Set Start Row to zero to import from the start");
    EXPECT_EQ(SettingsTip(RowName), "");
}

}  // namespace
