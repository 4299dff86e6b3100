/*
 * Backs the dialog that edits user-defined layouts: it hands out cell texts and option lists and
 * writes the user's edits back into the layouts. The constructor builds the option lists, Load
 * then reads the file and splits its layouts into those that fit the caller's categories and
 * hidden ones, and Ok checks the former and writes both groups. Nearly all methods in between act
 * on the layout that m_current selects through CurrentLayout and do nothing when there is none.
 * Edits stay in memory until Ok. A separation of 0 or less means fixed columns, which decides
 * whether the column cells of a field can be edited.
 */
#include "soundvelocity/ascii/LayoutEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "soundvelocity/ascii/LayoutFile.h"

namespace Zel::Format::ASCII {

namespace {

// The pattern must consume exactly one double. Output beyond 63 characters is cut, as snprintf
// keeps the terminating zero inside the buffer.
std::string Printf(const char* pattern, double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, v);
    return buffer;
}

std::string Int(int32_t v) { return std::to_string(v); }

// Reads the leading number: "12ab" gives 12, and text without a number gives 0, which for the
// start and end row means no limit.
int32_t Atoi(const std::string& text) { return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10)); }

// A layout fits when its first category that is not Skip has the index and
// the value type of one of the caller's categories: names are texts of the
// user interface and change with its language.
bool Fits(const CLayout& layout, const CCategoryContainer& categories)
{
    for (const auto& [index, info] : layout.categories) {
        if (info.valueType == Skip)
            continue;
        // This first category settles the matter: if index 3 is a Date in the layout and a Real
        // with the caller, the layout does not fit, whatever categories follow.
        const CategoryInfo* own = categories.Find(index);
        return own != nullptr && own->valueType == info.valueType;
    }
    return false;
}

}  // namespace

// texts and data run in parallel, so both must be filled in step. The first match wins, and an
// unknown value gives an empty text.
std::string OptionList::TextOf(int32_t value) const
{
    for (size_t i = 0; i < data.size(); ++i)
        if (data[i] == value)
            return texts[i];
    return std::string();
}

// The given index is taken unchecked; Load brings it into range once the number of fitting layouts
// is known.
CLayoutEditorModel::CLayoutEditorModel(LayoutEditorRequest& request, int current, IPrompt& prompt)
    : m_request(request), m_prompt(prompt), m_import(request.exportLayouts == 0), m_current(current)
{
    BuildOptionLists();
}

void CLayoutEditorModel::BuildOptionLists()
{
    m_categoryOptions = {};
    bool hasSkip = false;
    for (const auto& [index, info] : m_request.categories) {
        m_categoryOptions.texts.push_back(info.description);
        // The data of an option is the category index, which EditField stores in the field as it
        // is.
        m_categoryOptions.data.push_back(index);
        hasSkip = hasSkip || info.valueType == Skip;
    }
    if (!hasSkip) {
        m_categoryOptions.texts.push_back("[Skip]");
        m_categoryOptions.data.push_back(static_cast<int32_t>(m_request.categories.size()));
        m_request.categories.SetCategory(-1, {Skip, "[Skip]"});
    }
    m_separators = {{"[None]", "TAB", "SPACE", "COMMA"}, {0, 9, 32, 44}};
    for (int c = 33; c <= 126; ++c) {
        // Digits and letters are not offered as separators, and the comma is already in the list
        // by name.
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 44)
            continue;
        m_separators.texts.push_back(std::string(" ") + static_cast<char>(c));
        m_separators.data.push_back(c);
    }
    // Code order: 0, 9, 32, then 33 to 126 with 44 among them.
    std::vector<size_t> order(m_separators.data.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts positions instead of the lists themselves, so that each text stays with its code when
    // both lists are rebuilt below.
    std::sort(order.begin(), order.end(),
              [this](size_t a, size_t b) { return m_separators.data[a] < m_separators.data[b]; });
    OptionList sorted;
    for (size_t i : order) {
        sorted.texts.push_back(m_separators.texts[i]);
        sorted.data.push_back(m_separators.data[i]);
    }
    m_separators = sorted;
    m_alignments = {{"Left", "Center", "Right"}, {1, 2, 3}};
    m_headers = {{"[None]", "All in one row", "Each field one row", "Cyclone (Total Number of Lines)"}, {0, 1, 2, 3}};
}

// Starts afresh from the file, dropping edits not yet written by Ok.
void CLayoutEditorModel::Load()
{
    std::vector<CLayout> all;
    CLayoutFile(all).Read(m_request.layoutsFile);
    m_layouts.clear();
    m_hidden.clear();
    for (CLayout& layout : all) {
        if (Fits(layout, m_request.categories)) {
            // The caller's categories replace those from the file, so descriptions appear in the
            // caller's wording.
            layout.categories = m_request.categories;
            m_layouts.push_back(layout);
        } else {
            // Kept aside so that Ok can write it back; otherwise saving would delete layouts that
            // belong to other categories.
            m_hidden.push_back(layout);
        }
    }
    // The index counts the fitting layouts, not those in the file. Out of range, it falls back to
    // the first one, or to -1 when none fits.
    if (m_current < 0 || m_current >= static_cast<int>(m_layouts.size()))
        m_current = m_layouts.empty() ? -1 : 0;
}

// The asterisk marks a read-only layout in the list; the description itself does not change.
std::vector<std::string> CLayoutEditorModel::LayoutNames() const
{
    std::vector<std::string> names;
    for (const CLayout& layout : m_layouts)
        names.push_back(layout.description + (layout.readOnly ? "*" : ""));
    return names;
}

// An index out of range clears the selection.
void CLayoutEditorModel::SetCurrent(int index)
{
    m_current = (index >= 0 && index < static_cast<int>(m_layouts.size())) ? index : -1;
}

// The pointer leads into m_layouts, so adding or erasing a layout can invalidate it.
CLayout* CLayoutEditorModel::CurrentLayout()
{
    return m_current >= 0 && m_current < static_cast<int>(m_layouts.size()) ? &m_layouts[static_cast<size_t>(m_current)]
                                                                            : nullptr;
}

std::string CLayoutEditorModel::Title() const
{
    return std::string(m_import ? "Import" : "Export") + " User-Defined ASCII Layout (" + m_request.layoutsFile + ")";
}

// Export shows the header row, and the alignment rows too if the columns are fixed; import shows
// the start and end row instead.
bool CLayoutEditorModel::SettingsRowShown(int row) const
{
    const auto* self = const_cast<CLayoutEditorModel*>(this)->CurrentLayout();
    if (self == nullptr)
        return false;
    const bool fixed = self->separation <= 0;
    switch (row) {
    case RowAlignment:
    case 7: return !m_import && fixed;
    case RowStartRow:
    case RowEndRow: return m_import;
    case RowHeader: return !m_import;
    default: return row >= 0 && row <= 9;
    }
}

// The flag beside the text tells whether the cell can be edited. A read-only layout locks its name
// and separator here, while alignment, row window and header stay open.
Cell CLayoutEditorModel::SettingsCell(int row) const
{
    const CLayout* layout = const_cast<CLayoutEditorModel*>(this)->CurrentLayout();
    if (layout == nullptr)
        return {};
    const bool ro = layout->readOnly;
    switch (row) {
    case RowName: return {layout->description, !ro};
    case RowDelimited: return {m_separators.TextOf(layout->separation), !ro};
    case RowAlignment: return {m_alignments.TextOf(layout->alignment), true};
    case RowStartRow: return {Int(layout->startRow), true};
    case RowEndRow: return {Int(layout->endRow), true};
    case RowHeader: return {m_headers.TextOf(layout->header), true};
    default: return {};
    }
}

// Does not test readOnly itself; that is expressed by the flag from SettingsCell. Rows with a list
// take the option and ignore the text, and an empty name is ignored so that the old one stays.
void CLayoutEditorModel::EditSettings(int row, const std::string& text, std::optional<int32_t> option)
{
    CLayout* layout = CurrentLayout();
    if (layout == nullptr)
        return;
    switch (row) {
    case RowName:
        if (!text.empty())
            layout->description = text;
        break;
    case RowDelimited:
        if (option)
            layout->separation = *option;
        break;
    case RowAlignment:
        if (option)
            layout->alignment = *option;
        break;
    case RowHeader:
        if (option)
            layout->header = *option;
        break;
    case RowStartRow: layout->startRow = Atoi(text); break;
    case RowEndRow: layout->endRow = Atoi(text); break;
    default: break;
    }
}

void CLayoutEditorModel::StepRow(int row, int delta)
{
    CLayout* layout = CurrentLayout();
    if (layout == nullptr || (row != RowStartRow && row != RowEndRow))
        return;
    int32_t& value = row == RowStartRow ? layout->startRow : layout->endRow;
    // Stops at 0, which means no limit: stepping down from 0 stays there.
    value = std::max(0, value + delta);
}

int CLayoutEditorModel::FieldCount() const
{
    const CLayout* layout = const_cast<CLayoutEditorModel*>(this)->CurrentLayout();
    return layout == nullptr ? 0 : static_cast<int>(layout->fields.size());
}

OptionList CLayoutEditorModel::FormatChoices(int32_t category) const
{
    OptionList choices;
    const CategoryInfo* info = m_request.categories.Find(category);
    if (info == nullptr)
        return choices;
    const int32_t type = info->valueType;
    // Of these types Real alone has a format table, so in effect import offers no real formats,
    // while export offers codes 30 to 35.
    if (m_import && (type == Skip || type == Integer || type == Real || type == Text))
        return choices;
    std::map<int32_t, std::string> names;
    GetFormatNames(type, names);
    for (const auto& [code, name] : names) {
        int32_t converted = 0;
        // Old codes are left out because their successors are in the same table. For dates this
        // drops 22 and 23 and leaves 24 and 50 to 58.
        if (ConvertLegacyFormatType(code, converted))
            continue;
        choices.texts.push_back(name);
        choices.data.push_back(code);
    }
    return choices;
}

Cell CLayoutEditorModel::FieldCell(int row, int column) const
{
    const CLayout* layout = const_cast<CLayoutEditorModel*>(this)->CurrentLayout();
    if (layout == nullptr || row < 0 || row >= static_cast<int>(layout->fields.size()))
        return {};
    const CField& f = layout->fields[static_cast<size_t>(row)];
    const bool ro = layout->readOnly;
    const bool fixed = layout->separation <= 0;
    switch (column) {
    case ColField: return {Printf("%2.0f", row + 1), false};
    case ColCategory: return {m_categoryOptions.TextOf(f.category), !ro};
    case ColStart:
    case ColEnd:
    case ColLength: {
        const int32_t v = column == ColStart ? f.start : column == ColEnd ? f.end : f.length;
        // Column positions have no meaning in a layout with a separator.
        return {fixed ? Int(v) : "n/a", fixed && !ro};
    }
    case ColScale: {
        const CategoryInfo* info = m_request.categories.Find(f.category);
        const bool numeric = info != nullptr && (info->valueType == Integer || info->valueType == Real);
        return {numeric ? Printf("%.5lf", f.scaleFactor) : "n/a", numeric && !ro};
    }
    case ColFormat: {
        int32_t code = f.formatType;
        // code keeps the field's own value unless it is an old one. A date field with 22 is shown
        // under the name of 50, "DD/MM/YYYY", while the stored code stays 22.
        ConvertLegacyFormatType(f.formatType, code);
        std::map<int32_t, std::string> names;
        GetFormatNames(f.valueType, names);
        const OptionList choices = FormatChoices(f.category);
        // With fewer than two choices there is nothing to select, so the cell is locked.
        return {names.count(code) ? names[code] : std::string(), !ro && choices.data.size() >= 2};
    }
    default: return {};
    }
}

// Applies the edit to one field, then brings the dependent values back in line. As in
// EditSettings, readOnly is left to the flag from FieldCell.
void CLayoutEditorModel::EditField(int row, int column, const std::string& text, std::optional<int32_t> option)
{
    CLayout* layout = CurrentLayout();
    if (layout == nullptr || row < 0 || row >= static_cast<int>(layout->fields.size()))
        return;
    CField& f = layout->fields[static_cast<size_t>(row)];
    const bool fixed = layout->separation <= 0;
    switch (column) {
    case ColCategory:
        if (option) {
            f.category = *option;
            // The value type is a copy and must follow the category, as the format lookup and
            // normalisation go by it.
            f.valueType = layout->categories[f.category].valueType;
        }
        break;
    case ColStart:
        if (fixed)
            f.start = Atoi(text);
        break;
    case ColEnd:
        if (fixed)
            f.end = Atoi(text);
        break;
    case ColLength:
        if (fixed)
            f.length = Atoi(text);
        break;
    case ColScale: f.scaleFactor = std::atof(text.c_str()); break;
    case ColFormat:
        if (option)
            f.formatType = *option;
        break;
    default: break;
    }
    for (CField& field : layout->fields) {
        // A field moved from a Real to a Date category with code 32 gets 56 here; a code the new
        // type knows as well, such as 24 for times and dates, survives.
        if (column == ColCategory)
            field.formatType = NormalizeFormatType(field.valueType, field.formatType);
        if (!fixed)
            continue;
        if (column == ColStart || column == ColEnd) {
            // Keeps end equal to start plus length. From start 10, end 15, length 5, a new start
            // of 12 shortens the length to 3. A new start of 20 lies beyond the end, so the length
            // is kept and the end moves to 25.
            if (field.end < field.start)
                field.end = field.start + field.length;
            else
                field.length = field.end - field.start;
        } else if (column == ColLength) {
            // A new length moves the end and leaves the start. A length of 0 is accepted here but
            // makes Ok refuse the layout.
            field.end = field.start + field.length;
        }
    }
}

void CLayoutEditorModel::New()
{
    CLayout layout;
    layout.description = m_import ? "NEW IMPORT LAYOUT" : "NEW EXPORT LAYOUT";
    // EditField looks up value types in the layout's own categories; without this copy any
    // category chosen would count as Skip.
    layout.categories = m_request.categories;
    m_layouts.push_back(layout);
    m_current = static_cast<int>(m_layouts.size()) - 1;
}

bool CLayoutEditorModel::DeleteLayout()
{
    CLayout* layout = CurrentLayout();
    if (layout == nullptr || layout->readOnly)
        return false;
    const std::string text = "Are you sure you want to remove current layout \"" + layout->description + "\"";
    if (m_prompt.Show(text, "User-Defined ASCII", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    m_layouts.erase(m_layouts.begin() + m_current);
    // The layout after the erased one moves into its place and becomes current. After erasing the
    // last of three, index 2 becomes 1; after erasing the sole layout it becomes -1.
    m_current = std::min(m_current, static_cast<int>(m_layouts.size()) - 1);
    return true;
}

// Works on a read-only layout too, as this is the way to unlock it.
void CLayoutEditorModel::ToggleReadOnly()
{
    if (CLayout* layout = CurrentLayout())
        layout->readOnly = !layout->readOnly;
}

void CLayoutEditorModel::CreateDuplicate()
{
    CLayout* layout = CurrentLayout();
    if (layout == nullptr)
        return;
    // Copied before push_back, which may move the layouts and leave the pointer dangling. The
    // fields keep their IDs, as these need to be unique only within one layout.
    CLayout copy = *layout;
    copy.description = "Copy of " + layout->description;
    copy.readOnly = false;
    m_layouts.push_back(copy);
    m_current = static_cast<int>(m_layouts.size()) - 1;
}

// The default field has the ID -1, so the layout assigns the next free one.
void CLayoutEditorModel::AddField()
{
    CLayout* layout = CurrentLayout();
    if (layout != nullptr && !layout->readOnly)
        layout->AddField(CField());
}

int CLayoutEditorModel::InsertField(int row)
{
    CLayout* layout = CurrentLayout();
    if (layout == nullptr || layout->readOnly || row < 0 || row >= static_cast<int>(layout->fields.size()))
        return -1;
    // The row is turned into an ID because the layout inserts by ID. The result is the row of the
    // new field, equal to the given row.
    return layout->InsertField(CField(), layout->fields[static_cast<size_t>(row)].id);
}

void CLayoutEditorModel::DeleteField(int row)
{
    CLayout* layout = CurrentLayout();
    if (layout != nullptr && !layout->readOnly && row >= 0 && row < static_cast<int>(layout->fields.size()))
        layout->fields.erase(layout->fields.begin() + row);
}

// Returns the row where the field now stands, so the caller can keep the focus on it; a refused
// move returns the row unchanged.
int CLayoutEditorModel::MoveUp(int row)
{
    CLayout* layout = CurrentLayout();
    if (layout == nullptr || layout->readOnly || row <= 0 || row >= static_cast<int>(layout->fields.size()))
        return row;
    std::swap(layout->fields[static_cast<size_t>(row)], layout->fields[static_cast<size_t>(row - 1)]);
    return row - 1;
}

int CLayoutEditorModel::MoveDown(int row)
{
    CLayout* layout = CurrentLayout();
    if (layout == nullptr || layout->readOnly || row < 0 || row + 1 >= static_cast<int>(layout->fields.size()))
        return row;
    std::swap(layout->fields[static_cast<size_t>(row)], layout->fields[static_cast<size_t>(row + 1)]);
    return row + 1;
}

// Without an editable layout, only the flag for the layout list is set. The row buttons also need
// a focused row that exists, and the first and last row cannot move further out.
LayoutEditorButtons CLayoutEditorModel::Buttons(int focusedRow) const
{
    LayoutEditorButtons b;
    b.layouts = !m_layouts.empty();
    const CLayout* layout = const_cast<CLayoutEditorModel*>(this)->CurrentLayout();
    if (layout == nullptr || layout->readOnly)
        return b;
    b.deleteLayout = true;
    b.addField = true;
    const int count = static_cast<int>(layout->fields.size());
    if (focusedRow >= 0 && focusedRow < count) {
        b.insertField = true;
        b.deleteField = true;
        b.up = focusedRow > 0;
        b.down = focusedRow < count - 1;
    }
    return b;
}

std::string SettingsTip(int row)
{
    switch (row) {
    case RowDelimited: return "Set Delimited to [None] if the required fields have fixed column width";
    case RowAlignment: return "Alignment between the given Start and End column";
    case RowStartRow: return "Set Start Row to zero to import from the start";
    case RowEndRow: return "Set End Row to zero to import all the way to the end";
    case RowHeader: return "Exported data may be proceeded by a header (with column/field explanation)";
    default: return std::string();
    }
}

// The shares add up to 6.78 of 7, and fractions are cut off, so the columns stay within the width:
// 700 gives 50, 170, 66, 66, 66, 90 and 170, together 678.
std::vector<int> FieldColumnWidths(int width)
{
    const double w = width / 7.0;
    const double share[7] = {0.5, 1.7, 0.66, 0.66, 0.66, 0.9, 1.7};
    std::vector<int> widths;
    for (double s : share)
        widths.push_back(static_cast<int>(s * w));
    return widths;
}

// An empty text means success. A column error is just returned, and nothing is written; a failed
// write is also shown in a prompt.
std::string CLayoutEditorModel::Ok()
{
    for (const CLayout& layout : m_layouts)
        if (!layout.CheckColumns())
            return "The columns of layout \"" + layout.description + "\" overlap or have no length.";
    // Joined in a copy, so a second Ok does not add the hidden layouts twice. In the file they
    // follow the shown ones.
    std::vector<CLayout> all = m_layouts;
    all.insert(all.end(), m_hidden.begin(), m_hidden.end());
    if (!CLayoutFile(all).Write(m_request.layoutsFile)) {
        const std::string text = "The layouts could not be written to " + m_request.layoutsFile + ".";
        m_prompt.Show(text, "User-Defined ASCII", MB_OK | MB_ICONERROR);
        return text;
    }
    return std::string();
}

}  // namespace Zel::Format::ASCII
