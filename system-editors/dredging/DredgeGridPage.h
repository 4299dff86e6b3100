#pragma once
// The grid pages of a dredging system (positions, production, TDS): a text,
// a two-column "Description"/"Value" grid whose rows are drop-down lists,
// numbers or separators, and the blocks of the working item they edit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "controls/core/SystemWizardPages.h"
#include "controls/wizard/WizardPage.h"
#include "systems/drivers/ComboList.h"

class GridView;

namespace Zel::SystemEditors {

class CSystemWizSheet;

// One value row: a list of choices, a number, or a thin separator.
struct ValueRow {
    enum Cell { List, Number, Separator };
    Cell cell = Separator;
    QString label;
    ComboList list;
};

class DredgeGridPage : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    DredgeGridPage(Zel::Controls::SystemPage page, CSystemWizSheet& sheet, const QString& text, bool parametersLabel);

protected:
    // A block of the working item at least `size` bytes long; empty otherwise.
    std::span<std::uint8_t> block(std::int32_t type, std::size_t size) const;
    // Block 207.
    std::span<std::uint8_t> mainBlock() const;
    // Adds a block unless one is there; the block.
    std::span<std::uint8_t> ensureBlock(std::int32_t type, const std::vector<std::uint8_t>& fresh);
    // Rebuilds the grid with `rows` below the header (grid row r shows rows[r - 1]).
    void buildGrid(const std::vector<ValueRow>& rows);
    // Shows the entry of `stored` in a list row. A stored 0 (nothing chosen
    // yet) shows the first entry, or the last with `last`; a stored choice
    // that is gone shows nothing and has to be chosen again. The data shown, or `stored`.
    std::int32_t showChoice(int row, std::int32_t stored, bool last = false);
    // The item data of a list row's entry; empty when it shows none.
    std::optional<std::int32_t> choice(int row) const;
    // Shows a number row's text; a later read gives the stored value back while the text is unchanged.
    void showNumber(int row, const QString& text);
    // The number at the start of a number row (a unit in brackets after it is
    // ignored): `shown` while the text was not edited; empty when it is not a number.
    std::optional<double> number(int row, double shown) const;
    std::optional<std::int32_t> integer(int row) const;
    // Selects the value cell of `row` and shows the message.
    void refuse(int row, const std::string& text);
    // Finish of the dredging pages: checks and stores, then drops the blocks of switched-off computations.
    bool finishDredging();
    // After an edit of a value cell.
    virtual void edited(int row) = 0;

    CSystemWizSheet& m_sheet;
    GridView* m_grid = nullptr;
    std::vector<ValueRow> m_rowCells;
    std::vector<QString> m_shown;
};

// The events page: kept in the page list (the other dredging pages jump over
// it), it loads and stores nothing.
class CSystemPageParamDredgeTrig : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageParamDredgeTrig(CSystemWizSheet& sheet);
};

}  // namespace Zel::SystemEditors
