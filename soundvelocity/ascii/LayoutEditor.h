#pragma once
// The logic of the ASCII layout editor: the caller's request, the layouts that
// fit its categories, the option lists, the cells of the Settings and Fields
// grids, the commands and OK. The dialog is a view over it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prompt.h"
#include "soundvelocity/ascii/Layout.h"

namespace Zel::Format::ASCII {

struct LayoutEditorRequest {
    int exportLayouts = 0;
    CCategoryContainer categories;
    std::string layoutsFile;
    std::string dataFile;
};

struct OptionList {
    std::vector<std::string> texts;
    std::vector<int32_t> data;
    // The text of the option with that item data, empty when none.
    std::string TextOf(int32_t value) const;
};

enum SettingsRow { RowName = 0, RowDelimited = 2, RowAlignment = 4, RowStartRow = 5, RowEndRow = 6, RowHeader = 8 };
enum FieldColumn { ColField = 0, ColCategory, ColStart, ColEnd, ColLength, ColScale, ColFormat };

struct Cell {
    std::string text;
    bool editable = false;
};

// What the editor's buttons allow.
struct LayoutEditorButtons {
    bool layouts = false;  // the layout combo
    bool deleteLayout = false;
    bool addField = false;
    bool insertField = false;
    bool deleteField = false;
    bool up = false;
    bool down = false;

    bool operator==(const LayoutEditorButtons&) const = default;
};

// The hint of a Settings row's label, empty for none.
std::string SettingsTip(int row);
// Widths of the Fields grid's seven columns in a grid `width` wide.
std::vector<int> FieldColumnWidths(int width);

class CLayoutEditorModel {
public:
    CLayoutEditorModel(LayoutEditorRequest& request, int current, IPrompt& prompt);

    bool Import() const { return m_import; }
    // Reads the layouts file and keeps the layouts that fit the categories.
    void Load();
    // Entries of the layout combo: description, "*" when read-only.
    std::vector<std::string> LayoutNames() const;
    int Current() const { return m_current; }
    void SetCurrent(int index);
    CLayout* CurrentLayout();
    const std::vector<CLayout>& Layouts() const { return m_layouts; }
    std::string Title() const;

    const OptionList& Categories() const { return m_categoryOptions; }
    const OptionList& Separators() const { return m_separators; }
    const OptionList& Alignments() const { return m_alignments; }
    const OptionList& Headers() const { return m_headers; }

    bool SettingsRowShown(int row) const;
    Cell SettingsCell(int row) const;
    // The text typed or the option's item data chosen in a Settings value cell.
    void EditSettings(int row, const std::string& text, std::optional<int32_t> option);
    void StepRow(int row, int delta);

    int FieldCount() const;
    Cell FieldCell(int row, int column) const;
    // Format choices (item data, text) of a category index.
    OptionList FormatChoices(int32_t category) const;
    void EditField(int row, int column, const std::string& text, std::optional<int32_t> option);

    // `focusedRow` is the Fields grid's focused row, -1 for none.
    LayoutEditorButtons Buttons(int focusedRow) const;

    void New();
    // Asks first; true when removed.
    bool DeleteLayout();
    void ToggleReadOnly();
    void CreateDuplicate();
    void AddField();
    int InsertField(int row);
    void DeleteField(int row);
    int MoveUp(int row);
    int MoveDown(int row);

    // Checks every layout's columns and writes the list (the layouts of other
    // callers included). Empty on success, else the reason: the dialog stays open.
    std::string Ok();

private:
    void BuildOptionLists();

    LayoutEditorRequest& m_request;
    IPrompt& m_prompt;
    bool m_import;
    int m_current;
    std::vector<CLayout> m_layouts;
    std::vector<CLayout> m_hidden;  // layouts of other categories, written back untouched
    OptionList m_categoryOptions, m_separators, m_alignments, m_headers;
};

}  // namespace Zel::Format::ASCII
