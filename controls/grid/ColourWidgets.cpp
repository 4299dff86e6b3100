/*
 * Provides the colour swatches and two combo boxes for choosing a colour. Each entry keeps its
 * value as item data, and the boxes read the choice back from there, so the order of entries is
 * free to differ from the values. ColourComboBox is refilled by fill for the cell being edited,
 * while S52ColourSelector builds its list once in the constructor for a given palette.
 */
#include "controls/grid/ColourWidgets.h"

#include "foundation/misc/ColorPalettes.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

// Red is in the lowest byte, the reverse of Qt's own QRgb: 0x00FF8000 gives red 0, green 128 and
// blue 255. The top byte is ignored.
QColor ColourFromRef(uint32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

namespace {

QIcon Swatch(const QBrush& fill, int size)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined contents, so it is cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(0, 0, size, size), fill);
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the given width and height, so size - 1 keeps
    // the right and bottom edges inside the pixmap.
    p.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pm);
}

// Draws the dotted line under the item with data -1.
class ColourItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // An item without data reads as 0 and gets no line. The standard painting comes first, or
        // the item's background would cover the line.
        if (index.data(Qt::UserRole).toInt() == -1) {
            painter->save();
            painter->setPen(QPen(QColor(30, 144, 255), 1, Qt::DotLine));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->restore();
        }
    }
};

}  // namespace

QIcon ColourSwatchIcon(uint32_t colour, int size) { return Swatch(QBrush(ColourFromRef(colour)), size); }

QIcon ExtraItemSwatchIcon(int size)
{
    QPixmap pm(size, size);
    // The cross pattern paints just its lines, so this grey shows between them.
    pm.fill(QColor(128, 128, 128));
    QPainter p(&pm);
    p.fillRect(QRect(0, 0, size, size), QBrush(Qt::black, Qt::DiagCrossPattern));
    p.setPen(Qt::black);
    p.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pm);
}

ColourComboBox::ColourComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("colourCombo"));
    setMaxVisibleItems(8);
    // A view does not take ownership of its delegate, so the combo box is made its parent and
    // deletes it.
    view()->setItemDelegate(new ColourItemDelegate(this));
}

void ColourComboBox::fill(const ColourCellSetup& setup, int32_t value)
{
    // Clearing and adding items changes the current index. Blocking the signals keeps a refill
    // from looking like a choice by the user.
    const QSignalBlocker block(this);
    clear();
    int selected = -1;
    for (const ColourListItem& item : ColourEditorList(setup.set, setup.extras, value, selected)) {
        const QString name = QString::fromStdString(item.name);
        // Negative data marks an extra entry with no colour of its own, so it must not reach
        // ValueColor.
        if (item.data < 0) {
            if (setup.noSwatch)
                addItem(name, item.data);
            else
                addItem(ExtraItemSwatchIcon(), name, item.data);
        } else {
            addItem(ColourSwatchIcon(setup.set.ValueColor(item.data)), name, item.data);
        }
    }
    // If selected is still -1, the box shows no choice and value returns its fallback.
    setCurrentIndex(selected);
}

int32_t ColourComboBox::value(int32_t fallback) const { return currentIndex() < 0 ? fallback : currentData().toInt(); }

S52ColourSelector::S52ColourSelector(unsigned palette, QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("s52ColourSelector"));
    for (int index : S52SelectorOrder())
        addItem(ColourSwatchIcon(GetDefaultObjectColor(static_cast<unsigned>(index), palette)),
                QString::fromStdString(S52SelectorName(index)), index);
    setCurrentIndex(0);
}

void S52ColourSelector::selectValue(int32_t value)
{
    // Searches from the end, so the last of several equal values wins. A value not in the list
    // leaves the selection as it was.
    for (int i = count() - 1; i >= 0; --i)
        if (itemData(i).toInt() == value) {
            setCurrentIndex(i);
            return;
        }
}

int32_t S52ColourSelector::value() const { return currentIndex() < 0 ? 0 : currentData().toInt(); }
