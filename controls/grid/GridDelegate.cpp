/*
 * Draws grid cells, runs their mouse and key handling, and opens, fills, reads and closes their
 * editors, looking each cell up in the GridModel behind the index. Ordinary editors take the usual
 * path of the view: createEditor, setEditorData, setModelData. A masked edit also has an entry in
 * m_masked, made in createEditor and removed when the editor is destroyed, that carries its cell,
 * starting text and end state. Its end comes either from an end key through eventFilter and
 * endMaskedEdit, or from the view committing on focus loss. Both reach commitMasked, where the
 * entry's ended mark lets the text be stored once.
 */
#include "controls/grid/GridDelegate.h"

#include "controls/common/Labels.h"
#include "controls/common/MaskedLineEdit.h"
#include "controls/core/MaskedCell.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeEdit>
#include <QTimer>

GridDelegate::GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

namespace {

// Folds Qt keys into the few kinds the cell rules know: Return and keypad Enter become one, and so
// do Tab and Backtab. Code that needs the direction of a Tab must therefore look at the Qt key
// itself, as endMaskedEdit does.
CellEndKey EndKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Escape: return CellEndKey::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return CellEndKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return CellEndKey::Enter;
    case Qt::Key_PageUp: return CellEndKey::PageUp;
    case Qt::Key_PageDown: return CellEndKey::PageDown;
    case Qt::Key_Left: return CellEndKey::Left;
    case Qt::Key_Right: return CellEndKey::Right;
    case Qt::Key_Up: return CellEndKey::Up;
    case Qt::Key_Down: return CellEndKey::Down;
    default: return CellEndKey::None;
    }
}

// Shared by the KeyPress and ShortcutOverride branches of eventFilter, so that a key claimed from
// the window's shortcuts is the same key that later ends the edit. The Ctrl state is passed along
// because it takes part in the decision.
bool EndsMaskedEdit(const QKeyEvent* event)
{
    return EndsCellEdit(EndKeyOf(event->key()), (event->modifiers() & Qt::ControlModifier) != 0);
}

// The editor's text as the cell takes it: with the sign moved next to the
// number as the masked edit does on leaving, when that gives a value.
QString SettledText(const MaskedLineEdit* editor, const MaskedCellSettings& settings)
{
    // Leaving is tried on a copy of the engine, since the edit may go on afterwards and the
    // editor's own state must not move.
    MaskedEditEngine probe = editor->engine();
    probe.setWindowText(editor->text().toStdString());
    probe.Leave();
    const QString settled = QString::fromStdString(probe.text());
    if (settled != editor->text() && MaskedCellTextIsValue(settings, probe.text()))
        return settled;
    // Without a usable settled form the typed text is returned unchanged, so the caller's value
    // check and its warning deal with what the user sees.
    return editor->text();
}

}  // namespace

// Hands an editor out once: the pointer is cleared here, and a second call gives null until
// createEditor opens another masked cell. If two were opened in between, the later one is
// returned. An editor destroyed meanwhile also gives null, because m_opened is a QPointer.
MaskedLineEdit* GridDelegate::takeOpenedMaskedEditor()
{
    MaskedLineEdit* editor = m_opened;
    m_opened = nullptr;
    return editor;
}

// Rebuilds the place of the text from the style, so that the empty part of a link cell does not
// count as the link. Fixed, disabled and empty link cells have no active text.
bool GridDelegate::overLink(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& pos) const
{
    const GridCell* cell = cellOf(index);
    if (!cell || cell->cls != GridCellClass::Url || cell->fixed || (cell->kind & GCK_DISABLED) || cell->text.isEmpty())
        return false;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // Item views indent their text by this margin on both sides, so the area is narrowed likewise
    // before the text is aligned in it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    area.adjust(margin, 0, -margin, 0);
    const QFontMetrics metrics(opt.font);
    const QSize text(metrics.horizontalAdvance(opt.text), metrics.height());
    // The text size is cut to the area, so a long text fills it and no more. A centred text 40
    // wide in an area 100 wide starting at 0 is hit from x = 30 to 69.
    return QStyle::alignedRect(opt.direction, opt.displayAlignment, text.boundedTo(area.size()), area).contains(pos);
}

// Gives null for an index of another model, such as a proxy, and for an invalid index. The callers
// then fall back to the plain delegate behaviour or do nothing.
const GridCell* GridDelegate::cellOf(const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GridModel*>(index.model());
    return model ? model->cell(index.row(), index.column()) : nullptr;
}

// Painting and hit testing both use this layout, so a click lands on the control that was drawn
// there. The result has one rectangle per button, in the same order, and its indexes are the
// button numbers reported by cellButtonClicked.
std::vector<QRect> GridDelegate::buttonRects(const QRect& cell, const std::vector<GridCellButton>& buttons,
                                             const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int smallWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget) + 1;
    std::vector<QRect> rects(buttons.size());
    int left = cell.left();
    // QRect::right() is the last column inside the rectangle; one more makes this an exclusive
    // edge, so right - left is the free width.
    int right = cell.right() + 1;
    int shared = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const GridCellButton& b = buttons[i];
        if (b.align == GridCellButton::Align::Centre) {
            rects[i] = cell;
            continue;
        }
        const int w = b.smallWidth ? smallWidth : b.width;
        // A width of 0 asks for a share of what the other controls leave. Its size is known after
        // the first pass, so the rectangle stays null for now.
        if (w == 0) {
            ++shared;
            continue;
        }
        if (b.align == GridCellButton::Align::Right) {
            right -= w;
            rects[i] = QRect(right, cell.top(), w, cell.height());
        } else {
            rects[i] = QRect(left, cell.top(), w, cell.height());
            left += w;
        }
    }
    if (shared > 0) {
        // In a cell 100 wide with one right button of 20 and two buttons of width 0, right ends at
        // 80 and each of the two gets 40. The max keeps the width from going negative when the
        // fixed widths exceed the cell.
        const int w = std::max(0, right - left) / shared;
        // The null rectangles mark what the first pass left open. These are placed from the left
        // in list order, after the left-aligned buttons of fixed width, whichever side they ask
        // for.
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].align != GridCellButton::Align::Centre && rects[i].isNull()) {
                rects[i] = QRect(left, cell.top(), w, cell.height());
                left += w;
            }
    }
    return rects;
}

void GridDelegate::paintButtons(QPainter* painter, const QStyleOptionViewItem& option, const GridCell& cell,
                                const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const auto rects = buttonRects(option.rect, cell.buttons, widget);
    for (size_t i = 0; i < cell.buttons.size(); ++i) {
        const GridCellButton& b = cell.buttons[i];
        QStyleOptionButton opt;
        opt.rect = rects[i];
        opt.palette = option.palette;
        opt.state = QStyle::State_Raised;
        if (!b.inactive)
            opt.state |= QStyle::State_Enabled;
        // The sunken look follows m_pressed and m_pressedButton, which editorEvent sets on a press
        // and clears on release or, for the Space key, after a short delay.
        if (m_pressed == index && m_pressedButton == static_cast<int>(i))
            opt.state = (opt.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
        if (b.face == GridCellButton::Face::Push)
            opt.text = QString::fromStdString(b.label);
        style->drawControl(QStyle::CE_PushButton, &opt, painter, widget);
        // Scroll faces carry no label; their arrow goes on top of the button, 3 pixels in from its
        // edges, and so must be drawn after it.
        if (b.face != GridCellButton::Face::Push) {
            QStyleOption arrow = opt;
            arrow.rect = rects[i].adjusted(3, 3, -3, -3);
            style->drawPrimitive(b.face == GridCellButton::Face::ScrollUp ? QStyle::PE_IndicatorArrowUp
                                                                          : QStyle::PE_IndicatorArrowDown,
                                 &arrow, painter, widget);
        }
    }
}

// Paints the whole cell itself, without the base class: drop button, background, swatch, name and
// focus frame. The button is placed first because it decides how much width is left for the rest.
// The caller has checked that cell.colour is set.
void GridDelegate::paintColour(QPainter* painter, const QStyleOptionViewItem& option, const GridCell& cell) const
{
    const QRect all = option.rect;
    if (all.height() < 3)
        return;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QRect rest = all;
    // The drop button, always shown, at the top right when it fits.
    const int bw = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget) + 2;
    // With a cell from 0 to 99 and a scroll bar extent of 16, bw is 18, the button covers 82 to 99
    // and rest ends at 81. A cell no wider than the button does without it. The height is capped
    // at bw, so a tall row does not stretch the button.
    if (bw < all.width()) {
        QStyleOptionButton button;
        button.rect = QRect(all.right() - bw + 1, all.top(), bw, std::min(all.height(), bw));
        button.palette = option.palette;
        button.state = QStyle::State_Raised;
        if (!cell.readOnly)
            button.state |= QStyle::State_Enabled;
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        QStyleOption arrow = button;
        arrow.rect = button.rect.adjusted(3, 3, -3, -3);
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
        rest.setRight(button.rect.left() - 1);
    }
    const bool highlighted = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) && !cell.fixed;
    const QPalette& pal = option.palette;
    painter->fillRect(rest, highlighted ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
    painter->setPen(highlighted ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    // Negative values stand for the extra items, which have no colour in the set; ValueColor is
    // therefore asked for the others only.
    const bool extra = cell.colourValue < 0;
    int textLeft = rest.left() + 4;
    if (!(extra && cell.colour->noSwatch)) {
        // The swatch takes a quarter of the remaining width, less 2 pixels on each side. With rest
        // from 0 to 81 that is 20 wide, so the swatch covers 2 to 17 and the name starts at 20.
        const QRect swatch = QRect(rest.left(), rest.top(), rest.width() / 4, rest.height()).adjusted(2, 2, -2, -2);
        if (extra) {
            painter->fillRect(swatch, QColor(128, 128, 128));
            painter->fillRect(swatch, QBrush(Qt::black, Qt::DiagCrossPattern));
        } else {
            painter->fillRect(swatch, ColourFromRef(cell.colour->set.ValueColor(cell.colourValue)));
        }
        painter->save();
        painter->setPen(Qt::black);
        // An outline drawn with a one pixel pen reaches one pixel past the rectangle's width and
        // height, so it is shrunk by one to fall on the swatch's own edge.
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        painter->restore();
        textLeft = swatch.right() + 1 + 2;
    }
    const QRect textRect(textLeft, rest.top() + 2, std::max(0, rest.right() - textLeft), rest.height() - 2);
    painter->drawText(textRect, static_cast<int>(cell.alignment), cell.text);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.rect = rest;
        focus.palette = pal;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// A colour cell is measured by the longest name it could show, not by its present one, so choosing
// another colour does not call for a wider column. The height stays that of the base class.
QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridCell* cell = cellOf(index);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (cell && cell->cls == GridCellClass::Colour) {
        // The widest entry name + 32, and the drop button.
        int widest = 0;
        std::vector<std::string> names = cell->colour->set.MeasureNames();
        for (const ColourExtraItem& x : cell->colour->extras)
            names.push_back(x.name);
        for (const std::string& n : names)
            widest = std::max(widest, option.fontMetrics.horizontalAdvance(QString::fromStdString(n)));
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        size.setWidth(widest + 32 + style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, option.widget));
    }
    return size;
}

// Connected in setEditorData to both signals of the colour combo, which is found through sender().
// The value has to be committed before the close, since closing gives the editor up.
void GridDelegate::colourChosen()
{
    if (auto* combo = qobject_cast<ColourComboBox*>(sender())) {
        emit commitData(combo);
        emit closeEditor(combo);
    }
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridCell* cell = cellOf(index);
    if (cell && cell->cls == GridCellClass::Colour && cell->colour) {
        paintColour(painter, option, *cell);
        return;
    }
    QStyleOptionViewItem opt = option;
    // The margin moves the left edge only, which shifts the check box and its text while the right
    // edge stays at the cell border.
    if (cell && cell->margin && cell->cls == GridCellClass::Check)
        opt.rect.adjust(*cell->margin, 0, 0, 0);
    if (cell && cell->cls == GridCellClass::Check && !cell->checkEnabled)
        opt.state &= ~QStyle::State_Enabled;  // the box is drawn inactive
    QStyledItemDelegate::paint(painter, opt, index);
    if (cell && !cell->buttons.empty())
        paintButtons(painter, option, *cell, index);
}

// Handles links and button cells, and leaves the other events to the base class, which also
// toggles the check boxes. A button click needs a press and a release on the same control; the
// state between the two is kept in m_pressed and m_pressedButton.
bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const GridCell* cell = cellOf(index);
    if (cell && cell->cls == GridCellClass::Url && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && overLink(option, index, me->position().toPoint())) {
            OpenLinkTarget(cell->text.toStdString());
            return true;
        }
    }
    if (cell && !cell->buttons.empty()) {
        const auto rects = buttonRects(option.rect, cell->buttons, option.widget);
        // Gives the index of the control under the point, or -1. Inactive controls are passed
        // over, so they can be neither pressed nor clicked.
        auto hit = [&](const QPoint& p) {
            for (size_t i = 0; i < rects.size(); ++i)
                if (rects[i].contains(p) && !cell->buttons[i].inactive)
                    return static_cast<int>(i);
            return -1;
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a quick pair arrives as a double click; it is taken as a press so
        // that rapid clicking counts each time.
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            const int b = me->button() == Qt::LeftButton ? hit(me->position().toPoint()) : -1;
            if (b >= 0) {
                m_pressed = index;
                m_pressedButton = b;
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (m_pressed == index && m_pressedButton >= 0) {
                const int b = m_pressedButton;
                const bool over = hit(me->position().toPoint()) == b;
                // The pressed state is cleared before the signal goes out, so a slot that rebuilds
                // the grid does not meet a stale press. A release away from the control clears it
                // too, but reports no click.
                m_pressed = QPersistentModelIndex();
                m_pressedButton = -1;
                if (over)
                    emit cellButtonClicked(index.row(), index.column(), b);
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            const bool single = cell->buttons.size() == 1 && cell->buttons[0].align == GridCellButton::Align::Centre &&
                                !cell->buttons[0].inactive;
            // The keyboard can name no particular control, so Space works just for a cell with a
            // single, centred, active button. The click is reported at once; the timer merely
            // keeps the button sunken for 200 ms so that the press can be seen.
            if (ke->key() == Qt::Key_Space && single) {
                m_pressed = index;
                m_pressedButton = 0;
                QTimer::singleShot(200, this, [this] {
                    m_pressed = QPersistentModelIndex();
                    m_pressedButton = -1;
                });
                emit cellButtonClicked(index.row(), index.column(), 0);
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Makes the editor that fits the cell's class; its contents follow in setEditorData. An index
// without a grid cell gets no editor.
QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridCell* cell = cellOf(index);
    if (!cell)
        return nullptr;
    switch (cell->cls) {
    case GridCellClass::Colour: {
        auto* combo = new ColourComboBox(parent);
        return combo;
    }
    case GridCellClass::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("gridCombo"));
        // The datum is stored with its item, so it moves along when the list is sorted. An option
        // without a datum gets 0, the default of QList::value.
        for (int i = 0; i < cell->options.size(); ++i)
            combo->addItem(cell->options[i], cell->optionData.value(i));
        // After sorting, positions no longer match cell->options; this is why the combo is filled
        // and read back by text and not by index.
        if (cell->sorted)
            combo->model()->sort(0);
        return combo;
    }
    case GridCellClass::DateTime:
        // The time bit decides: with it the editor shows a time, otherwise a date, the same choice
        // that GridModel::timeText makes.
        if (cell->kind & GCK_TIME) {
            auto* edit = new QTimeEdit(parent);
            edit->setObjectName(QStringLiteral("gridTime"));
            edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            return edit;
        } else {
            auto* edit = new QDateEdit(parent);
            edit->setObjectName(QStringLiteral("gridDate"));
            edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            edit->setCalendarPopup(true);
            return edit;
        }
    case GridCellClass::Masked: {
        auto* edit = new MaskedLineEdit(parent, MaskedEditEngine::Variant::Cell);
        edit->setObjectName(QStringLiteral("gridMaskedEdit"));
        edit->setAlignment((cell->alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        // The entry takes copies of the text and the settings, so a later change of the cell
        // alters neither what this edit puts back nor the mask it checks against.
        MaskedEditing editing;
        editing.index = index;
        editing.initial = cell->text;
        editing.settings = cell->masked;
        m_masked.insert(edit, editing);
        auto* self = const_cast<GridDelegate*>(this);
        // The entry goes with its editor. The pointer serves as a key only, since the object is
        // already being destroyed when this signal arrives.
        connect(edit, &QObject::destroyed, self, [self](QObject* gone) { self->m_masked.remove(gone); });
        connect(edit, &QLineEdit::textChanged, self, [self, edit] { self->growMaskedEditor(edit); });
        m_opened = edit;
        return edit;
    }
    case GridCellClass::Text: {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("gridEdit"));
        edit->setFrame(false);
        return edit;
    }
    default: return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

// The order of the casts matters: ColourComboBox is also a QComboBox, and MaskedLineEdit also a
// QLineEdit, so the derived types must be tried first. The view may call this again while an
// editor is open, whenever the cell's data changes.
void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const GridCell* cell = cellOf(index);
    if (auto* colour = qobject_cast<ColourComboBox*>(editor); colour && cell && cell->colour) {
        // Any change of the selection ends the edit with it.
        disconnect(colour, nullptr, this, nullptr);
        colour->fill(*cell->colour, cell->colourValue);
        // Connected after the fill, which would otherwise count as a choice and close the editor
        // at once. The activated signal is needed as well, because picking the item that is
        // already selected does not change the index.
        connect(colour, &QComboBox::currentIndexChanged, this, &GridDelegate::colourChosen);
        connect(colour, &QComboBox::activated, this, &GridDelegate::colourChosen);
        // The popup waits for the event loop, by which time the view has placed and shown the
        // editor. With the combo as context the call is dropped if the editor is gone by then.
        QTimer::singleShot(0, colour, [colour] {
            if (colour->isVisible())
                colour->showPopup();
        });
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A text that is not among the options gives index -1, thus no selection; setModelData
        // then writes nothing and the cell keeps its text.
        combo->setCurrentIndex(combo->findText(cell ? cell->text : QString(), Qt::MatchExactly));
        return;
    }
    if (auto* t = qobject_cast<QTimeEdit*>(editor); t && cell) {
        t->setTime(cell->time.time());
        return;
    }
    if (auto* d = qobject_cast<QDateEdit*>(editor); d && cell) {
        d->setDate(cell->time.date());
        return;
    }
    if (auto* m = qobject_cast<MaskedLineEdit*>(editor)) {
        // Prepared once: later updates of the cell do not overwrite the typing.
        auto it = m_masked.find(m);
        if (it == m_masked.end() || it->prepared)
            return;
        it->prepared = true;
        PrepareMaskedCellEditor(m->engine(), it->settings, it->initial.toStdString());
        // The prepared text as it stands (SetMaskedText would read it again).
        m->setText(QString::fromStdString(m->engine().text()));
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(editor); e && cell) {
        e->setText(cell->text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

// Stores the editor's value, again trying derived types first. Masked editors leave early because
// commitMasked checks the text and reports the end itself. For the others cellEdited is sent after
// each commit, even when the value is the same as before.
void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* masked = qobject_cast<MaskedLineEdit*>(editor)) {
        commitMasked(masked, model, index);
        return;
    }
    if (auto* colour = qobject_cast<ColourComboBox*>(editor)) {
        auto* grid = qobject_cast<GridModel*>(model);
        if (grid && colour->currentIndex() >= 0)
            grid->setColourValue(index.row(), index.column(), colour->value());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto* t = qobject_cast<QTimeEdit*>(editor)) {
        model->setData(index, t->time(), Qt::EditRole);
    } else if (auto* d = qobject_cast<QDateEdit*>(editor)) {
        model->setData(index, d->date(), Qt::EditRole);
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, e->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    emit const_cast<GridDelegate*>(this)->cellEdited(index.row(), index.column());
}

// The view calls this whenever it lays out the cell, which would undo the growth of a masked
// editor; the stored width is applied again here. It is limited to the parent's right edge: a cell
// at 50 that is 80 wide, grown to 200 in a parent 220 wide, gets 170.
void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QRect rect = option.rect;
    const auto it = m_masked.constFind(editor);
    if (it != m_masked.cend() && it->grownWidth > rect.width() && editor->parentWidget())
        rect.setWidth(std::max(rect.width(), std::min(it->grownWidth, editor->parentWidget()->width() - rect.left())));
    editor->setGeometry(rect);
}

// Runs on each text change of a masked editor and widens it to the right when the text needs room.
void GridDelegate::growMaskedEditor(MaskedLineEdit* editor) const
{
    const auto it = m_masked.find(editor);
    const QWidget* area = editor->parentWidget();
    if (it == m_masked.end() || !area)
        return;
    // The text plus two blanks, and what the edit needs around its text.
    const int frame =
        editor->hasFrame() ? editor->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, editor) : 0;
    const QMargins margins = editor->textMargins();
    const int needed = editor->fontMetrics().horizontalAdvance(editor->text() + QStringLiteral("  ")) + 2 * frame + 4 +
                       margins.left() + margins.right();
    const QRect g = editor->geometry();
    const int right = GrownCellEditorRight(g.left(), g.left() + g.width(), needed, area->width());
    // Only a larger width is taken, so the editor does not shrink while text is being deleted.
    if (right > g.left() + g.width()) {
        it->grownWidth = right - g.left();
        editor->resize(it->grownWidth, g.height());
    }
}

// Reached through setModelData, either from the commit that endMaskedEdit sends or from the view's
// own commit, such as on focus loss. In the second case an invalid text is warned about and
// dropped, and the edit ends all the same.
void GridDelegate::commitMasked(MaskedLineEdit* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto it = m_masked.find(editor);
    if (it == m_masked.end() || it->ended)
        return;
    // Marked before anything else, since the warning below can take the focus and bring a second
    // commit, which must find the edit finished.
    it->ended = true;
    if (!it->restore) {
        const QString text = SettledText(editor, it->settings);
        if (!MaskedCellTextIsValue(it->settings, text.toStdString())) {
            // The cell keeps its text: an invalid entry is never read as a number.
            m_warning = true;
            WarnInvalidMaskedValue(text.toStdString());
            m_warning = false;
        } else if (text != model->data(index, Qt::EditRole).toString()) {
            model->setData(index, text, Qt::EditRole);
        }
    }
    // While an end key is being handled endMaskedEdit sends these signals after closing the
    // editor; sending them here too would report one end twice. Otherwise endKey is still 0, the
    // sign of an end without a key.
    if (!m_ending) {
        auto* self = const_cast<GridDelegate*>(this);
        emit self->cellEditEnded(index.row(), index.column(), it->endKey);
        emit self->cellEdited(index.row(), index.column());
    }
}

// Ends the edit for a key. With restore the starting text comes back unchecked; without it the
// text must be a value, or the user is warned and stays in the editor. Nothing is marked as ended
// before that check, so a refused key can be tried again.
void GridDelegate::endMaskedEdit(MaskedLineEdit* editor, int key, bool restore)
{
    const auto it = m_masked.find(editor);
    if (it == m_masked.end() || it->ended)
        return;
    if (restore) {
        it->restore = true;
        editor->setText(it->initial);
    } else {
        const QString text = SettledText(editor, it->settings);
        if (!MaskedCellTextIsValue(it->settings, text.toStdString())) {
            // Editing goes on until the text is a value or Escape puts the old one back.
            m_warning = true;
            WarnInvalidMaskedValue(text.toStdString());
            m_warning = false;
            editor->setFocus();
            return;
        }
        if (text != editor->text())
            editor->setText(text);
    }
    it->endKey = key;
    // Copied because closing the editor can remove the entry that `it` refers to. A persistent
    // index also follows its cell if a slot changes the model during the commit.
    const QPersistentModelIndex index = it->index;
    // The hint moves the view for Tab and Backtab. Arrow and page keys close without a hint;
    // listeners learn the key from cellEditEnded and can move the current cell themselves.
    EndEditHint hint = NoHint;
    if (key == Qt::Key_Tab)
        hint = EditNextItem;
    else if (key == Qt::Key_Backtab)
        hint = EditPreviousItem;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        hint = SubmitModelCache;
    m_ending = true;
    emit commitData(editor);
    m_ending = false;
    // An editor the view did not take (no commit) still ends here.
    if (auto left = m_masked.find(editor); left != m_masked.end())
        left->ended = true;
    emit closeEditor(editor, hint);
    if (index.isValid()) {
        emit cellEditEnded(index.row(), index.column(), key);
        emit cellEdited(index.row(), index.column());
    }
}

// Sees the events of an open editor before the editor does. Masked editors get their own rules for
// keys and focus; the base class keeps handling other editors, and also masked events not named
// here.
bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* masked = qobject_cast<MaskedLineEdit*>(object);
    if (!masked || !m_masked.contains(masked))
        return QStyledItemDelegate::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning false directly, without asking the base class, keeps the base delegate's own
        // handling of keys such as Tab and Enter away from masked editors.
        if (!EndsMaskedEdit(key))
            return false;  // the editor's own key
        endMaskedEdit(masked, key->key(), RestoresCellText(EndKeyOf(key->key())));
        return true;
    }
    case QEvent::ShortcutOverride:
        if (EndsMaskedEdit(static_cast<QKeyEvent*>(event))) {
            event->accept();  // the editor's key, not a shortcut of the window
            return true;
        }
        return false;
    case QEvent::FocusOut:
        if (m_warning)
            return false;  // the warning took the focus: editing goes on
        // The base class answers a real focus loss by committing and closing, which leads to
        // commitMasked with endKey 0.
        return QStyledItemDelegate::eventFilter(object, event);
    default: return QStyledItemDelegate::eventFilter(object, event);
    }
}
