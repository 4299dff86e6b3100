#include "controls/common/FieldName.h"

#include "controls/core/SheetFields.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>

namespace Zel::Controls {

namespace {

// True when the layout item is the control or a layout that lays it out.
bool InItem(QLayoutItem* item, const QWidget* control)
{
    if (const QWidget* w = item->widget())
        return w == control;
    if (const QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (InItem(layout->itemAt(i), control))
                return true;
    return false;
}

}  // namespace

std::string FieldNameOf(const QWidget* control)
{
    const QWidget* window = control->window();
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == control)
            return FieldNameFromLabel(label->text().toStdString());
    for (const QFormLayout* form : window->findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            const QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            const auto* text = label ? qobject_cast<const QLabel*>(label->widget()) : nullptr;
            if (text && field && InItem(field, control))
                return FieldNameFromLabel(text->text().toStdString());
        }
    // A grid row: the label just left of the control.
    for (QGridLayout* grid : window->findChildren<QGridLayout*>())
        for (int i = 0; i < grid->count(); ++i) {
            if (!InItem(grid->itemAt(i), control))
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            for (int left = column - 1; left >= 0; --left)
                if (QLayoutItem* item = grid->itemAtPosition(row, left)) {
                    const auto* text = qobject_cast<const QLabel*>(item->widget());
                    return text ? FieldNameFromLabel(text->text().toStdString()) : std::string{};
                }
            return {};
        }
    return {};
}

std::string FieldMessage(const QWidget* control, const std::string& message)
{
    return NamedFieldMessage(control ? FieldNameOf(control) : std::string{}, message);
}

}  // namespace Zel::Controls
