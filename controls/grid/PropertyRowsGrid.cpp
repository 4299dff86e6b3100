/*
 * Maps the visible rows of a container onto grid rows by position: the nth visible row is grid row
 * n, with its name in column 0 and its value in column 1. Filling builds that layout, refreshing
 * rewrites column 1 in place, and reading passes the texts of column 1 back to the rows. The
 * latter two rely on the layout of the last fill and check it by the number of visible rows alone,
 * so exchanging one visible row for another calls for a new fill.
 */
#include "controls/grid/PropertyRowsGrid.h"

#include "controls/core/GridCellKinds.h"
#include "controls/core/GridRows.h"

#include <QHeaderView>

namespace {

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// An ID that does not parse as a number becomes 0.
qint64 IdData(const ZGridRowBase& row) { return ParseGridInt(row.ID).value_or(0); }

void ApplyCustomColors(GridModel& model, int gridRow, const ZGridRowBase& row)
{
    // A colour not in use is passed on as an empty optional, not skipped, so the model is told of
    // that too.
    std::optional<QColor> bg, fg;
    if (row.UseCustomBckColor)
        bg = FromColorRef(row.CustomBckColor);
    if (row.UseCustomTextColor)
        fg = FromColorRef(row.CustomTextColor);
    model.setCustomColors(gridRow, 1, bg, fg);
}

}  // namespace

void FillGridFromRowContainer(GridView& grid, const CGridRowContainer& rows)
{
    const std::vector<ZGridRowBase*> visible = rows.VisibleRows();
    grid.setUpdatesEnabled(false);
    grid.initGrid(static_cast<int>(visible.size()), 2, 0, 0, nullptr, false);
    grid.setShowCellToolTips(true);
    GridModel& model = *grid.gridModel();
    for (int n = 0; n < static_cast<int>(visible.size()); ++n) {
        const ZGridRowBase& row = *visible[n];
        grid.setCellEx(n, 0, GCK_LABEL, QString::fromStdString(row.Name));
        model.setItemData(n, 0, IdData(row));
        QStringList names;
        QList<quint32> values;
        // Names and values are paired by index, so OptionValues must be at least as long as
        // OptionNames. Other rows leave both lists empty and pass null.
        if (const auto* e = dynamic_cast<const ZGridRowEnum*>(&row))
            for (size_t i = 0; i < e->OptionNames.size(); ++i) {
                names << QString::fromStdString(e->OptionNames[i]);
                values << static_cast<quint32>(e->OptionValues[i]);
            }
        grid.setCellEx(n, 1, GetValueCellKind(row), QString::fromStdString(row.GetDisplayText()), Qt::AlignLeft, 0, -1,
                       names.isEmpty() ? nullptr : &names, names.isEmpty() ? nullptr : &values);
        model.setItemData(n, 1, IdData(row));
        ApplyCustomColors(model, n, row);
        if (!row.Tooltip.empty())
            model.setToolTip(n, 0, QString::fromStdString(row.Tooltip), true);
    }
    grid.setUpdatesEnabled(true);
    // Column 0 is fitted first because stretching shares out the width that is left; the other way
    // round the total would no longer match the view.
    grid.resizeColumnToContents(0);
    grid.stretchColumns();
}

void RefreshValueCell(int gridRow, GridView& grid, const ZGridRowBase& row)
{
    if (!row.ShowUI)
        return;
    GridModel& model = *grid.gridModel();
    // This call applies a text as well, here an empty one, so the real text has to be set after
    // it.
    model.configureCell(gridRow, 1, GetValueCellKind(row), QString(), false);
    ApplyCustomColors(model, gridRow, row);
    QString text = QString::fromStdString(row.GetDisplayText());
    // A choice without display text shows its first option. The row itself is not changed here,
    // but a later read hands that text to it.
    if (const auto* e = dynamic_cast<const ZGridRowEnum*>(&row); e && text.isEmpty() && !e->OptionNames.empty())
        text = QString::fromStdString(e->OptionNames.front());
    model.setText(gridRow, 1, text);
}

void RefreshGridFromRowContainer(GridView& grid, const CGridRowContainer& rows)
{
    if (rows.Rows.empty() || grid.gridModel()->rowCount() != rows.GetVisibleRowCount())
        return;
    grid.setUpdatesEnabled(false);
    int n = 0;
    for (const ZGridRowBase* row : rows.VisibleRows())
        RefreshValueCell(n++, grid, *row);
    grid.setUpdatesEnabled(true);
}

bool ReadGridIntoRowContainer(const GridView& grid, CGridRowContainer& rows)
{
    const GridModel& model = *grid.gridModel();
    if (model.rowCount() != rows.GetVisibleRowCount())
        return false;
    // Visibility is judged on this copy because a value taken over may show or hide other rows. If
    // the first row's new value hid the second, a live check would skip it and give its text to
    // the third.
    const CGridRowContainer before(rows);
    bool changed = false;
    int n = 0;
    for (size_t i = 0; i < rows.Rows.size(); ++i) {
        if (!before.IsRowVisible(*before.Rows[i]))
            continue;
        // Each visible row is read even after a change was found; the flag only collects the
        // result.
        if (rows.Rows[i]->SetValueFromGridText(model.text(n, 1).toStdString()))
            changed = true;
        ++n;
    }
    return changed;
}
