/*
 * Holds the grid's cells in one row-major vector and serves them to Qt views. The grid is sized by
 * reset, then cells are set up by setCell, setColourCell and setMaskedCell; edits by the user come
 * in through setData, or through setColourValue for colour cells. Class, buttons, margins and
 * colours are worked out by shared rule functions from the kind bits and the GridSetup, and the
 * results are kept in the cell. Drawing reads them back through data() and flags(), and changes
 * that show are announced with dataChanged.
 */
#include "controls/grid/GridModel.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The model is a flat table, so a valid parent, being a cell, has no rows or columns below it.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

// Drops the old cells and makes a new grid; negative sizes count as 0. Pointers got from cell()
// and persistent indexes do not survive this. The fixed counts may exceed the size, as isFixed
// merely compares with them.
void GridModel::reset(int rows, int columns, int fixedRows, int fixedColumns)
{
    beginResetModel();
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    m_fixedRows = std::max(fixedRows, 0);
    m_fixedColumns = std::max(fixedColumns, 0);
    // Both factors are widened before the multiplication, so the product of two large int values
    // does not overflow.
    m_cells.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns), GridCell{});
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (isFixed(r, c)) {
                GridCell& cl = *cell(r, c);
                cl.fixed = true;
                cl.readOnly = true;
                cl.background = FixedCellBackground(0, r < m_fixedRows);
            }
    endResetModel();
}

bool GridModel::isFixed(int row, int column) const { return row < m_fixedRows || column < m_fixedColumns; }

// Gives null outside the grid, which the other methods rely on as their range check. With 5
// columns, row 2 and column 3 lie at 2 * 5 + 3 = 13.
const GridCell* GridModel::cell(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    return &m_cells[static_cast<size_t>(row) * m_columns + column];
}

GridCell* GridModel::cell(int row, int column)
{
    // Reuses the range check of the const version; the cast is allowed because this object itself
    // is not const.
    return const_cast<GridCell*>(static_cast<const GridModel*>(this)->cell(row, column));
}

void GridModel::touch(int row, int column)
{
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
}

QString GridModel::timeText(uint32_t kind, const QDateTime& time)
{
    if (kind & GCK_TIME)
        return time.time().toString(QStringLiteral("HH:mm:ss"));
    return time.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Sets up a cell from its kind bits and fails only outside the grid. When the class stays the
// same, earlier properties that are not set here, such as tool tip, item data and custom colours,
// remain; a change of class clears them, apart from the fixed mark.
bool GridModel::setCell(int row, int column, uint32_t kind, const QString& text, Qt::Alignment alignment, int margin,
                        int image, const QStringList* options, const QList<quint32>* optionData, const QDateTime* time,
                        bool sorted, GridSetup setup)
{
    GridCell* c = cell(row, column);
    if (!c)
        return false;
    const GridCellClass cls = ChooseCellClass(kind, c->cls, setup);
    if (cls != c->cls) {
        // A new cell of the chosen class, as the kit replaces the cell object.
        const bool fixed = c->fixed;
        *c = GridCell{};
        c->fixed = fixed;
        c->cls = cls;
    }
    // Only the horizontal part of the caller's alignment counts; cells are always centred
    // vertically.
    c->alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    c->kind = kind;
    // Fixed cells take just text, image and background. They return before the editing properties,
    // so they get no buttons, options or time, and they stay read-only.
    if (c->fixed) {
        c->background = FixedCellBackground(kind, row < m_fixedRows);
        c->readOnly = true;
        c->text = text;
        if (image != -1)
            c->image = image;
        touch(row, column);
        return true;
    }
    if (auto m = CellMargin(kind, margin, setup))
        c->margin = *m;
    if (kind & GCK_CHECK)
        c->checkEnabled = !(kind & GCK_DISABLED);
    if (kind & GCK_COMBO) {
        // A missing or empty list leaves the earlier options in place. Under GridSetup::Own the
        // sort flag is still taken over, even without a list.
        const bool haveOptions = options && !options->isEmpty();
        if (haveOptions || setup == GridSetup::Own)
            c->sorted = sorted;
        if (haveOptions) {
            c->options = *options;
            c->optionData = optionData ? *optionData : QList<quint32>{};
            // Fills up with zeros so that each option has a datum: three options with the data {7}
            // end up with {7, 0, 0}.
            while (c->optionData.size() < c->options.size())
                c->optionData.append(0);
        }
    }
    // The buttons must exist before configureCell runs, because it marks them inactive for a
    // disabled kind.
    c->buttons = CellButtonsFor(kind, text.toStdString(), setup);
    if (kind & (GCK_TIME | GCK_DATE))
        c->time = QDateTime::currentDateTime();
    // Starts from the present time set above; a time from the caller replaces it only under
    // GridSetup::Own and if it is valid. The false means that a check cell comes out unchecked
    // each time it is set up.
    configureCell(row, column, kind, text, false, setup == GridSetup::Own ? time : nullptr, setup);
    // Comes after configureCell, which may take an image index from the text, so that an explicit
    // image wins. -1 stands for no explicit image.
    if (image != -1)
        c->image = image;
    touch(row, column);
    return true;
}

// Applies the content and the look that follow from the kind. An empty text clears the cell's text
// under GridSetup::Own, while the other setups keep the old one.
void GridModel::configureCell(int row, int column, uint32_t kind, const QString& text, bool checked,
                              const QDateTime* time, GridSetup setup)
{
    GridCell* c = cell(row, column);
    if (!c)
        return;
    if (setup == GridSetup::Own || !text.isEmpty())
        c->text = text;
    if ((kind & GCK_IMAGE) && !text.isEmpty())
        if (auto i = ImageIndexFromText(text.toStdString()))
            c->image = *i;
    if (kind & GCK_CHECK)
        c->checked = checked;
    if ((kind & (GCK_TIME | GCK_DATE)) && time && time->isValid())
        c->time = *time;
    if (kind & (GCK_TIME | GCK_DATE)) {
        if (!c->time.isValid())
            c->time = QDateTime::currentDateTime();
        // A date or time cell shows its formatted time, so the text passed in is replaced here.
        c->text = timeText(kind, c->time);
    }
    const GridCellStyle style = CellStyleFor(kind, setup);
    c->foreground = style.text;
    // Default means that the style has no background of its own, and the cell then keeps the one
    // it had.
    if (style.background != GridColor::Default)
        c->background = style.background;
    c->readOnly = style.readOnly;
    if (setup == GridSetup::Shared && (kind & GCK_CHECK))
        c->checkEnabled = style.checkEnabled;
    for (GridCellButton& b : c->buttons)
        b.inactive = (kind & GCK_DISABLED) != 0;
    touch(row, column);
}

// Turns a cell into a colour cell and replaces its whole content, including text and tool tip.
// Fixed cells and a null setup are refused. The setup is shared and const, so many cells can use
// one list.
bool GridModel::setColourCell(int row, int column, std::shared_ptr<const ColourCellSetup> setup, int32_t value)
{
    GridCell* c = cell(row, column);
    if (!c || c->fixed || !setup)
        return false;
    *c = GridCell{};
    c->cls = GridCellClass::Colour;
    c->colour = std::move(setup);
    c->background = GridColor::BtnHighlight;
    // Needs c->colour in place, since it takes the cell's text from the setup, and it also
    // announces the change.
    setColourValue(row, column, value);
    return true;
}

// The cell must already be of the masked class, so setCell comes first; a later setCell that
// changes the class discards the mask. An editor that is already open keeps the settings it
// copied.
bool GridModel::setMaskedCell(int row, int column, const std::string& mask, int32_t valueKind, bool precision)
{
    GridCell* c = cell(row, column);
    if (!c || c->fixed || c->cls != GridCellClass::Masked)
        return false;
    c->masked = MaskedCellSettings{mask, valueKind, precision};
    return true;
}

int32_t GridModel::colourValue(int row, int column) const
{
    const GridCell* c = cell(row, column);
    return c ? c->colourValue : 0;
}

// Stores the value and derives the text from it, so the name shown always belongs to the value.
// Cells without a colour setup are left alone.
void GridModel::setColourValue(int row, int column, int32_t value)
{
    GridCell* c = cell(row, column);
    if (!c || !c->colour)
        return;
    c->colourValue = value;
    c->text = QString::fromStdString(ColourCellName(c->colour->set, c->colour->extras, value));
    touch(row, column);
}

// A direct write by the program: unlike setData it also reaches fixed cells and does not mark the
// cell as modified.
void GridModel::setText(int row, int column, const QString& text)
{
    if (GridCell* c = cell(row, column)) {
        c->text = text;
        touch(row, column);
    }
}

QString GridModel::text(int row, int column) const
{
    const GridCell* c = cell(row, column);
    return c ? c->text : QString();
}

void GridModel::setItemData(int row, int column, qint64 data)
{
    if (GridCell* c = cell(row, column))
        c->itemData = data;
}

// The tip appears only if it is switched on for the cell and, through setToolTipsShown, for the
// whole grid.
void GridModel::setToolTip(int row, int column, const QString& tip, bool on)
{
    if (GridCell* c = cell(row, column)) {
        c->toolTip = tip;
        c->tipOn = on;
    }
}

void GridModel::setToolTipsShown(bool shown) { m_tips = shown; }

// An empty optional returns the cell to its style colour. Fixed cells store these colours, but
// data() does not use them.
void GridModel::setCustomColors(int row, int column, std::optional<QColor> background, std::optional<QColor> foreground)
{
    if (GridCell* c = cell(row, column)) {
        c->customBackground = background;
        c->customForeground = foreground;
        touch(row, column);
    }
}

// Looks the colour up in the application palette on each request, so a changed palette takes
// effect at the next painting and no cell has to be updated.
QColor GridModel::resolve(GridColor color)
{
    const QPalette p = QApplication::palette();
    switch (color) {
    case GridColor::Default:
    case GridColor::BtnHighlight: return p.color(QPalette::Base);
    case GridColor::BtnFace: return p.color(QPalette::Button);
    case GridColor::InfoBk: return p.color(QPalette::ToolTipBase);
    case GridColor::InactiveCaption: return p.color(QPalette::Inactive, QPalette::Highlight);
    case GridColor::InactiveBorder: return p.color(QPalette::Window);
    case GridColor::BtnText: return p.color(QPalette::ButtonText);
    case GridColor::GrayText: return p.color(QPalette::Disabled, QPalette::Text);
    }
    return p.color(QPalette::Base);
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    const GridCell* c = index.isValid() ? cell(index.row(), index.column()) : nullptr;
    if (!c)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (c->cls == GridCellClass::Button && c->buttons.size() == 1 &&
            c->buttons[0].align == GridCellButton::Align::Centre)
            return {};  // the button carries the label
        return c->text;
    case Qt::EditRole:
        // Gives a QTime or QDate and not the text, so an editor receives a typed value; setData
        // accepts the same two types back.
        if (c->cls == GridCellClass::DateTime)
            return (c->kind & GCK_TIME) ? QVariant(c->time.time()) : QVariant(c->time.date());
        return c->text;
    case Qt::CheckStateRole:
        // An empty result, as other classes get, makes the view draw no check box at all.
        if (c->cls == GridCellClass::Check && !c->fixed)
            return c->checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        // An index without an image, negative or past the end of the list, simply shows none.
        if (c->image >= 0 && c->image < m_images.size())
            return m_images[c->image];
        return {};
    case Qt::ToolTipRole:
        if (m_tips && c->tipOn && !c->toolTip.isEmpty())
            return c->toolTip;
        return {};
    case Qt::BackgroundRole:
        if (c->customBackground && !c->fixed)
            return QBrush(*c->customBackground);
        return QBrush(resolve(c->background));
    case Qt::ForegroundRole:
        // The custom colour comes first, then the link colour of an active link, then the style
        // colour. A disabled link is drawn in its style colour but stays underlined.
        if (c->customForeground && !c->fixed)
            return QBrush(*c->customForeground);
        if (c->cls == GridCellClass::Url && !c->fixed && !(c->kind & GCK_DISABLED))
            return QBrush(QApplication::palette().color(QPalette::Link));
        return QBrush(resolve(c->foreground));
    case Qt::FontRole:
        if (c->cls == GridCellClass::Url && !c->fixed) {
            QFont underlined;  // only the underline: the rest is the view's font
            underlined.setUnderline(true);
            return underlined;
        }
        return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(c->alignment);
    case Qt::AccessibleTextRole:
        // Names a cell by its headers: a row text "Depth" and a column text "Max" give "Depth,
        // Max". Cells in the first column or row use that one header alone. When both are empty
        // the name is made from the position.
        if (m_namedByLabels) {
            const QString row = text(index.row(), 0), column = text(0, index.column());
            if (!row.isEmpty() || !column.isEmpty())
                return index.column() == 0 ? row : index.row() == 0 ? column : row + ", " + column;
        }
        return QString::fromStdString(GridCellAccessibleName(index.row(), index.column()));
    case Qt::AccessibleDescriptionRole: return QString::fromLatin1(kGridCellDescription);
    case KindRole: return c->kind;
    case ItemDataRole: return c->itemData;
    case OptionsRole: return c->options;
    case OptionDataRole: return QVariant::fromValue(c->optionData);
    default: return {};
    }
}

// Takes edits from the view and the delegate. Fixed cells, other roles and unsuitable values give
// false and change nothing. The read-only mark is not looked at here; it works through flags(),
// which keeps the view from opening an editor.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    GridCell* c = index.isValid() ? cell(index.row(), index.column()) : nullptr;
    if (!c || c->fixed)
        return false;
    if (role == Qt::CheckStateRole) {
        if (c->cls != GridCellClass::Check || !c->checkEnabled)
            return false;
        // Anything other than Checked, including the partial state, is stored as unchecked.
        c->checked = value.toInt() == Qt::Checked;
        c->modified = true;
    } else if (role == Qt::EditRole) {
        if (c->cls == GridCellClass::DateTime) {
            // Only the matching part of the stored moment changes: a new time keeps the date and a
            // new date keeps the time. The text is then formatted again so that it agrees.
            if (value.typeId() == QMetaType::QTime)
                c->time.setTime(value.toTime());
            else if (value.typeId() == QMetaType::QDate)
                c->time.setDate(value.toDate());
            else
                return false;
            c->text = timeText(c->kind, c->time);
        } else {
            c->text = value.toString();
        }
        c->modified = true;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

// Fixed cells are enabled but can be neither selected nor edited. A check box stays usable when
// the grid is not editable, since it depends on the cell's own checkEnabled and not on m_editable.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    const GridCell* c = index.isValid() ? cell(index.row(), index.column()) : nullptr;
    if (!c)
        return Qt::NoItemFlags;
    if (c->fixed)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (c->cls == GridCellClass::Check && c->checkEnabled)
        f |= Qt::ItemIsUserCheckable;
    const bool edgeReadOnly = !m_editable && (index.row() == 0 || index.column() == 0);
    // The classes for which the delegate has an editor. Button and link cells are not among them;
    // they act on clicks in GridDelegate::editorEvent.
    const bool editor = c->cls == GridCellClass::Text || c->cls == GridCellClass::Combo ||
                        c->cls == GridCellClass::Masked || c->cls == GridCellClass::DateTime ||
                        c->cls == GridCellClass::Colour;
    if (editor && !c->readOnly && m_editable && !edgeReadOnly)
        f |= Qt::ItemIsEditable;
    return f;
}
