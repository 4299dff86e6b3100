/*
 * Builds the table view over its own model and delegate and adds to Qt's editing a separate path
 * for masked cells. A masked cell's editor is opened by Qt as usual, fetched from the delegate and
 * then given a caret or selection that suits the key or click behind it. When such an edit ends
 * with an arrow or page key, the view moves the current cell and opens the next editor through the
 * same path. Two members carry the cause of an opening across calls: one for a delayed click, one
 * for the key that moved on. The rest sets up, fills, clears and stretches the grid.
 */
#include "controls/grid/GridView.h"

#include "controls/common/MaskedLineEdit.h"
#include "controls/core/MaskedCell.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {

// Return, Enter and F2 count as one key, as do Tab and Backtab. A key not listed here counts as
// Character.
CellEditKey EditKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2: return CellEditKey::Enter;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return CellEditKey::Tab;
    case Qt::Key_Space: return CellEditKey::Space;
    case Qt::Key_PageUp: return CellEditKey::PageUp;
    case Qt::Key_PageDown: return CellEditKey::PageDown;
    case Qt::Key_End: return CellEditKey::End;
    case Qt::Key_Home: return CellEditKey::Home;
    case Qt::Key_Up: return CellEditKey::Up;
    case Qt::Key_Down: return CellEditKey::Down;
    case Qt::Key_Left: return CellEditKey::Left;
    case Qt::Key_Right: return CellEditKey::Right;
    case Qt::Key_Backspace: return CellEditKey::Backspace;
    default: return CellEditKey::Character;
    }
}

// What opened a masked cell's editor: a click, a key, or the grid itself
// (moving on after Tab, or asked in code), which selects the whole text.
CellEditKey OpeningKey(const QEvent* event, bool clickOpens)
{
    // An event of its own decides first. The flag matters only without one, as when the view's
    // delayed click editing calls back with a null event.
    if (event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return CellEditKey::MouseClick;
        case QEvent::KeyPress: return EditKeyOf(static_cast<const QKeyEvent*>(event)->key());
        default: break;
        }
    }
    return clickOpens ? CellEditKey::MouseClick : CellEditKey::Tab;
}

}  // namespace

GridView::GridView(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this)), m_delegate(new GridDelegate(this))
{
    setObjectName(QStringLiteral("grid"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setAccessibleName(QString::fromLatin1(kGridAccessibleName));
    setAccessibleDescription(QString::fromLatin1(kGridDescription));
    connect(m_delegate, &GridDelegate::cellButtonClicked, this, &GridView::cellButtonClicked);
    connect(m_delegate, &GridDelegate::cellEdited, this, &GridView::cellEdited);
    // Qt runs these two connections in the order they are made, so directly connected listeners of
    // the view's own cellEditEnded finish before the view moves on. A listener may therefore
    // change the current cell, which continueAfterMaskedEdit checks for.
    connect(m_delegate, &GridDelegate::cellEditEnded, this, &GridView::cellEditEnded);
    connect(m_delegate, &GridDelegate::cellEditEnded, this, &GridView::continueAfterMaskedEdit);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);  // the hand over link cells
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Cells of other classes, and invalid indexes, keep Qt's standard editing untouched.
    const GridCell* cell = index.isValid() ? m_model->cell(index.row(), index.column()) : nullptr;
    if (!cell || cell->cls != GridCellClass::Masked)
        return QTableView::edit(index, trigger, event);
    if (trigger == SelectedClicked)
        m_clickOpens = true;  // the view opens the editor once no double click came
    // A key that moved editing here wins over the event and the click flag, since continued
    // editing passes no event and would otherwise be taken for a Tab or a click.
    const CellEditKey key = m_continuingKey ? EditKeyOf(*m_continuingKey) : OpeningKey(event, m_clickOpens);
    // Taken once before and once after the base call, so that an editor found afterwards is one
    // this call opened and not a leftover.
    m_delegate->takeOpenedMaskedEditor();
    // The opening key is not handed on by the view: it reaches the editor once
    // the editor's start is set.
    const bool result = QTableView::edit(index, trigger, nullptr);
    MaskedLineEdit* editor = m_delegate->takeOpenedMaskedEditor();
    // No editor means that editing was refused or only scheduled, as after a click on a selected
    // cell. The click flag stays set in that case, so the delayed call still knows its cause.
    if (!editor)
        return result;
    m_clickOpens = false;
    m_continuingKey.reset();
    switch (CellEditStartFor(key)) {
    case CellEditStart::CaretAtStart: editor->setCursorPosition(0); break;
    case CellEditStart::CaretAtEnd: editor->setCursorPosition(static_cast<int>(editor->text().size())); break;
    case CellEditStart::SelectAll: editor->selectAll(); break;
    case CellEditStart::Unchanged: break;
    }
    // Sent last because a typed key acts on the selection or caret just set: with the whole text
    // selected it replaces the text, with a bare caret it inserts there.
    if (CellEditKeyIsTyped(key) && event && event->type() == QEvent::KeyPress)
        QCoreApplication::sendEvent(editor, event);
    return result;
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    // Enter opens a masked cell's editor with the caret at the end.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one modifier is let through. Enter with
    // Shift, Ctrl or Alt, or during an edit, goes to the base class.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && state() != EditingState) {
        const QModelIndex current = currentIndex();
        const GridCell* cell = current.isValid() ? m_model->cell(current.row(), current.column()) : nullptr;
        if (cell && cell->cls == GridCellClass::Masked && (m_model->flags(current) & Qt::ItemIsEditable) &&
            edit(current, EditKeyPressed, event)) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    QTableView::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The general option knows no cell, so its rectangle is filled in here before the delegate
    // tests the position against the link.
    option.rect = visualRect(index);
    if (index.isValid() && m_delegate->overLink(option, index, pos))
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void GridView::continueAfterMaskedEdit(int row, int column, int key)
{
    // Ctrl with an arrow or Page Up/Down moves on and goes on editing there.
    CursorAction action;
    switch (key) {
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_Left: action = MoveLeft; break;
    case Qt::Key_Right: action = MoveRight; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    default: return;
    }
    // Continues only if the cell whose edit ended is still current; otherwise something else has
    // moved the focus and that choice stands.
    if (currentIndex() != m_model->index(row, column))
        return;
    // At the edge of the grid the cursor has nowhere to go, for example Down in the last row, and
    // editing simply ends.
    const QModelIndex next = moveCursor(action, Qt::NoModifier);
    if (!next.isValid() || next == currentIndex())
        return;
    // Selecting by rows needs the Rows flag to keep whole rows selected. NoUpdate is zero and adds
    // nothing to the other flags.
    selectionModel()->setCurrentIndex(
        next, QItemSelectionModel::ClearAndSelect |
                  (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    if (m_model->flags(next) & Qt::ItemIsEditable) {
        // Set only around this call. edit() clears it once a masked editor opens; the reset below
        // covers a next cell of another class or an editor that did not open.
        m_continuingKey = key;
        edit(next, AllEditTriggers, nullptr);
        m_continuingKey.reset();
    }
}

bool GridView::initGrid(int rows, int columns, int fixedRows, int fixedColumns, const QList<QIcon>* images,
                        bool listMode)
{
    clearFocusCell(true);
    m_model->setEditable(true);
    setSortingEnabled(false);
    setShowGrid(true);
    // Rows are one pixel higher than a scroll bar is thick: an extent of 17 gives rows of 18. The
    // minimum of 1 keeps the header's own minimum from getting in the way.
    const int height = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 1;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    viewport()->setBackgroundRole(QPalette::Button);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    if (listMode) {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
    } else {
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // Without a list, the images given earlier are not replaced here.
    if (images)
        m_model->setImages(*images);
    m_model->reset(rows, columns, fixedRows, fixedColumns);
    // Zero rows or columns make a valid empty grid; a negative count gives false, though the
    // set-up above has already run.
    return rows >= 0 && columns >= 0;
}

bool GridView::setCellEx(int row, int column, uint32_t kind, const QString& text, Qt::Alignment alignment, int margin,
                         int image, const QStringList* options, const QList<quint32>* optionData, const QDateTime* time,
                         bool sorted)
{
    return m_model->setCell(row, column, kind, text, alignment, margin, image, options, optionData, time, sorted,
                            GridSetup::Own);
}

// Differs from setCellEx in using the shared set-up and in taking no time, so date and time cells
// start at the current time.
bool GridView::setGridCellShared(int row, int column, uint32_t kind, const QString& text, Qt::Alignment alignment,
                                 int margin, int image, const QStringList* options, const QList<quint32>* optionData,
                                 bool sorted)
{
    return m_model->setCell(row, column, kind, text, alignment, margin, image, options, optionData, nullptr, sorted,
                            GridSetup::Shared);
}

void GridView::clearFocusCell(bool clearSelection)
{
    if (selectionModel()) {
        // NoUpdate moves the current index without touching the selection, which is why clearing
        // it is a separate step.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        if (clearSelection)
            selectionModel()->clearSelection();
    }
}

void GridView::stretchColumns()
{
    const int columns = m_model->columnCount();
    if (columns == 0)
        return;
    int used = 0;
    for (int c = 0; c < columns; ++c)
        used += columnWidth(c);
    const int extra = viewport()->width() - used;
    // Columns only grow; when they already fill or exceed the view they stay as they are. The last
    // one also takes the remainder: three columns of 100 in a view of 305 leave 5, so they become
    // 101, 101 and 103.
    if (extra > 0) {
        for (int c = 0; c < columns; ++c)
            setColumnWidth(c, columnWidth(c) + extra / columns + (c == columns - 1 ? extra % columns : 0));
    }
}
