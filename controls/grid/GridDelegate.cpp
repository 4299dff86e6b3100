#include "controls/grid/GridDelegate.h"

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

const GridCell* GridDelegate::cellOf(const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GridModel*>(index.model());
    return model ? model->cell(index.row(), index.column()) : nullptr;
}

std::vector<QRect> GridDelegate::buttonRects(const QRect& cell, const std::vector<GridCellButton>& buttons,
                                             const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int smallWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget) + 1;
    std::vector<QRect> rects(buttons.size());
    int left = cell.left();
    int right = cell.right() + 1;
    int shared = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const GridCellButton& b = buttons[i];
        if (b.align == GridCellButton::Align::Centre) {
            rects[i] = cell;
            continue;
        }
        const int w = b.smallWidth ? smallWidth : b.width;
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
        const int w = std::max(0, right - left) / shared;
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
        if (m_pressed == index && m_pressedButton == static_cast<int>(i))
            opt.state = (opt.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
        if (b.face == GridCellButton::Face::Push)
            opt.text = QString::fromStdString(b.label);
        style->drawControl(QStyle::CE_PushButton, &opt, painter, widget);
        if (b.face != GridCellButton::Face::Push) {
            QStyleOption arrow = opt;
            arrow.rect = rects[i].adjusted(3, 3, -3, -3);
            style->drawPrimitive(b.face == GridCellButton::Face::ScrollUp ? QStyle::PE_IndicatorArrowUp
                                                                         : QStyle::PE_IndicatorArrowDown,
                                 &arrow, painter, widget);
        }
    }
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridCell* cell = cellOf(index);
    QStyleOptionViewItem opt = option;
    if (cell && cell->margin && cell->cls == GridCellClass::Check)
        opt.rect.adjust(*cell->margin, 0, 0, 0);
    if (cell && cell->cls == GridCellClass::Check && !cell->checkEnabled)
        opt.state &= ~QStyle::State_Enabled;  // the box is drawn inactive
    QStyledItemDelegate::paint(painter, opt, index);
    if (cell && !cell->buttons.empty())
        paintButtons(painter, option, *cell, index);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const GridCell* cell = cellOf(index);
    if (cell && !cell->buttons.empty()) {
        const auto rects = buttonRects(option.rect, cell->buttons, option.widget);
        auto hit = [&](const QPoint& p) {
            for (size_t i = 0; i < rects.size(); ++i)
                if (rects[i].contains(p) && !cell->buttons[i].inactive)
                    return static_cast<int>(i);
            return -1;
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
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
            const bool single = cell->buttons.size() == 1 &&
                                cell->buttons[0].align == GridCellButton::Align::Centre &&
                                !cell->buttons[0].inactive;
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
        default:
            break;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const GridCell* cell = cellOf(index);
    if (!cell)
        return nullptr;
    switch (cell->cls) {
    case GridCellClass::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("gridCombo"));
        for (int i = 0; i < cell->options.size(); ++i)
            combo->addItem(cell->options[i], cell->optionData.value(i));
        if (cell->sorted)
            combo->model()->sort(0);
        return combo;
    }
    case GridCellClass::DateTime:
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
    case GridCellClass::Text:
    case GridCellClass::Masked: {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("gridEdit"));
        edit->setFrame(false);
        return edit;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const GridCell* cell = cellOf(index);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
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
    if (auto* e = qobject_cast<QLineEdit*>(editor); e && cell) {
        e->setText(cell->text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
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

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
