#include "system-editors/dredging/DredgeGridPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/core/GridCellKinds.h"
#include "controls/core/SheetFields.h"
#include "controls/grid/GridView.h"
#include "database/items/ItemData.h"
#include "objects/dredging/DredgeTypes.h"
#include "system-editors/core/DredgeMainRules.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/sheet/SystemWizSheet.h"

namespace Zel::SystemEditors {

DredgeGridPage::DredgeGridPage(Zel::Controls::SystemPage page, CSystemWizSheet& sheet, const QString& text,
                               bool parametersLabel)
    : WizardPage(static_cast<int>(page), QString::fromStdString(Zel::Controls::SystemPageCaption(page))), m_sheet(sheet)
{
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(text, this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    if (parametersLabel)
        layout->addWidget(new QLabel("Parameters:", this));
    m_grid = new GridView(this);
    m_grid->setObjectName("valueGrid");
    // Assistive tools name the grid after its page and each cell after its row's label and column.
    m_grid->setAccessibleName(QString::fromStdString(Zel::Controls::SystemPageCaption(page)));
    m_grid->gridModel()->setCellsNamedByLabels(true);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &GridView::cellEdited, this, [this](int row, int column) {
        if (row > 0 && column == 1 && row <= static_cast<int>(m_rowCells.size()))
            edited(row);
    });
}

std::span<std::uint8_t> DredgeGridPage::block(std::int32_t type, std::size_t size) const
{
    const sP2Block* entry = GetItemRecordBlockEntry(m_sheet.model().item.Record(), type, 1);
    return entry && entry->length >= static_cast<std::int32_t>(size) ? entry->Bytes() : std::span<std::uint8_t>();
}

std::span<std::uint8_t> DredgeGridPage::mainBlock() const
{
    return block(recDredge, Zel::Dredging::kDredgingMainRecordSize);
}

std::span<std::uint8_t> DredgeGridPage::ensureBlock(std::int32_t type, const std::vector<std::uint8_t>& fresh)
{
    if (!GetItemRecordBlockEntry(m_sheet.model().item.Record(), type, 1))
        m_sheet.model().item.AddBlock(type, fresh.data(), static_cast<std::int32_t>(fresh.size()));
    return block(type, fresh.size());
}

void DredgeGridPage::buildGrid(const std::vector<ValueRow>& rows)
{
    m_rowCells = rows;
    m_shown.assign(rows.size() + 1, QString());
    m_grid->setUpdatesEnabled(false);
    m_grid->initGrid(static_cast<int>(rows.size()) + 1, 2, 1, 0, nullptr, true);
    m_grid->setCellEx(0, 0, GCK_LABEL, "Description");
    m_grid->setCellEx(0, 1, GCK_LABEL, "Value");
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        const ValueRow& row = rows[static_cast<std::size_t>(r - 1)];
        switch (row.cell) {
        case ValueRow::Separator:
            m_grid->setRowHeight(r, 4);
            m_grid->setCellEx(r, 0, GCK_CAPTION, QString());
            m_grid->setCellEx(r, 1, GCK_CAPTION, QString());
            break;
        case ValueRow::List:
            m_grid->setCellEx(r, 0, GCK_LABEL, row.label);
            SetComboCell(*m_grid, r, 1, GCK_COMBO, row.list, 0, nullptr, false);
            break;
        case ValueRow::Number:
            m_grid->setCellEx(r, 0, GCK_LABEL, row.label);
            m_grid->setCellEx(r, 1, GCK_TEXT, QString());
            break;
        }
    }
    m_grid->stretchColumns();
    m_grid->setUpdatesEnabled(true);
}

std::int32_t DredgeGridPage::showChoice(int row, std::int32_t stored, bool last)
{
    const ComboList& list = m_rowCells[static_cast<std::size_t>(row - 1)].list;
    std::int32_t data = stored;
    const bool present = std::any_of(list.begin(), list.end(), [&](const ComboItem& i) { return i.data == stored; });
    if (!present && stored == 0 && !list.empty())
        data = last ? list.back().data : list.front().data;
    std::int32_t shown = -1;
    SetComboCell(*m_grid, row, 1, GCK_COMBO, list, data, &shown, false);
    return shown == -1 ? stored : shown;
}

std::optional<std::int32_t> DredgeGridPage::choice(int row) const
{
    const GridCell* cell = m_grid->gridModel()->cell(row, 1);
    if (!cell)
        return std::nullopt;
    const qsizetype at = cell->options.indexOf(cell->text);
    if (at < 0 || cell->text.isEmpty())
        return std::nullopt;
    return static_cast<std::int32_t>(cell->optionData.value(at));
}

void DredgeGridPage::showNumber(int row, const QString& text)
{
    m_grid->setCellEx(row, 1, GCK_TEXT, text);
    m_shown[static_cast<std::size_t>(row)] = text;
}

namespace {

std::string BareNumber(const QString& text)
{
    const qsizetype unit = text.indexOf('[');
    return (unit < 0 ? text : text.left(unit)).trimmed().toStdString();
}

}  // namespace

std::optional<double> DredgeGridPage::number(int row, double shown) const
{
    const QString text = m_grid->gridModel()->text(row, 1);
    if (text == m_shown[static_cast<std::size_t>(row)] && !text.isEmpty())
        return shown;
    return Zel::Controls::ParseFieldReal(BareNumber(text));
}

std::optional<std::int32_t> DredgeGridPage::integer(int row) const
{
    return Zel::Controls::ParseFieldInteger(BareNumber(m_grid->gridModel()->text(row, 1)));
}

void DredgeGridPage::refuse(int row, const std::string& text) { RefuseCell(*m_grid, row, 1, text); }

bool DredgeGridPage::finishDredging()
{
    if (!save(true))
        return false;
    m_sheet.model().RemoveSwitchedOffDredgeBlocks();
    return true;
}

CSystemPageParamDredgeTrig::CSystemPageParamDredgeTrig(CSystemWizSheet&)
    : WizardPage(static_cast<int>(Zel::Controls::SystemPage::ParamDredgeTrig),
                 QString::fromStdString(Zel::Controls::SystemPageCaption(Zel::Controls::SystemPage::ParamDredgeTrig)))
{
    setObjectName("dredgeEventsPage");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("The dredging process will be driven by an eventing system. Based on the events that "
                            "occur the dredging process will perform its actions. For example,  the sounding grid "
                            "will be updated when the hopper bay doors are opened.\nPlease assign the events below:",
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addWidget(new QLabel("Required Events:", this));
    auto* grid = new GridView(this);
    grid->setObjectName("eventGrid");
    layout->addWidget(grid, 1);
}

}  // namespace Zel::SystemEditors
