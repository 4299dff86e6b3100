#include "controls/common/BitmapMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <set>

#include "controls/core/MenuRules.h"

namespace Zel::Controls {

namespace {

// The application's style with the sizes of the bitmap menus and no highlight
// for disabled items. One for all bitmap menus, deleted with the application.
class BitmapMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            if (const auto* menu = qobject_cast<const BitmapMenu*>(widget))
                return menu->BitmapSize().width();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled && qobject_cast<const BitmapMenu*>(widget))
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* menu = qobject_cast<const BitmapMenu*>(widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !menu || !item)
            return size;
        // The menu font's line height and room stand for the system's menu height.
        const QSize bitmap = menu->BitmapSize();
        const MenuItemMetrics m = MenuMetrics(bitmap.width(), bitmap.height(), menu->fontMetrics().height() + 6);
        if (item->menuItemType == QStyleOptionMenuItem::Separator)
            size.setHeight(m.separatorHeight);
        else
            size.setHeight(std::max(size.height(), m.itemHeight));
        return size;
    }
};

QStyle* MenuStyle()
{
    static QPointer<BitmapMenuStyle> style;
    if (!style) {
        style = new BitmapMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

void Relayout(QMenu* menu)
{
    QEvent change(QEvent::StyleChange);
    QApplication::sendEvent(menu, &change);
}

}  // namespace

BitmapMenu::BitmapMenu(const QString& title, QWidget* parent) : QMenu(title, parent) { setStyle(MenuStyle()); }

template <typename F>
void BitmapMenu::ForEachItem(F&& visit) const
{
    std::set<const QMenu*> seen;
    bool stop = false;
    const auto walk = [&](auto&& self, const QMenu* menu) -> void {
        if (!seen.insert(menu).second)
            return;
        for (QAction* action : menu->actions()) {
            if (stop || (stop = visit(action, const_cast<QMenu*>(menu))))
                return;
            if (action->menu())
                self(self, action->menu());
        }
    };
    walk(walk, this);
}

void BitmapMenu::SetBitmapSize(const QSize& size)
{
    m_bitmapSize = size;
    for (QAction* action : actions())
        if (auto* sub = qobject_cast<BitmapMenu*>(action->menu()); sub && sub != this)
            sub->SetBitmapSize(size);
    Relayout(this);
}

QAction* BitmapMenu::InsertItem(int position, int id, const QString& text, const QIcon& icon)
{
    auto* action = new QAction(icon, text, this);
    action->setData(id);
    action->setObjectName(QString("command%1").arg(id));
    insertAction(actions().value(position, nullptr), action);
    return action;
}

QAction* BitmapMenu::AppendItem(int id, const QString& text, const QIcon& icon)
{
    return InsertItem(static_cast<int>(actions().size()), id, text, icon);
}

QAction* BitmapMenu::AppendSeparator() { return addSeparator(); }

BitmapMenu* BitmapMenu::InsertPopup(int position, const QString& text)
{
    auto* sub = new BitmapMenu(text, this);
    sub->SetBitmapSize(m_bitmapSize);
    insertMenu(actions().value(position, nullptr), sub);
    return sub;
}

BitmapMenu* BitmapMenu::AppendPopup(const QString& text)
{
    return InsertPopup(static_cast<int>(actions().size()), text);
}

QAction* BitmapMenu::FindItemData(int id) const
{
    QAction* found = nullptr;
    ForEachItem([&](QAction* action, QMenu*) {
        if (!action->menu() && !action->isSeparator() && action->data().isValid() && action->data().toInt() == id)
            found = action;
        return found != nullptr;
    });
    return found;
}

bool BitmapMenu::ModifyItem(int id, const QString& text, const QIcon& icon)
{
    QAction* action = FindItemData(id);
    if (!action)
        return false;
    action->setText(text);
    action->setIcon(icon);
    return true;
}

bool BitmapMenu::RemoveItem(int id)
{
    QAction* found = nullptr;
    QMenu* owner = nullptr;
    ForEachItem([&](QAction* action, QMenu* menu) {
        if (!action->menu() && !action->isSeparator() && action->data().isValid() && action->data().toInt() == id) {
            found = action;
            owner = menu;
        }
        return found != nullptr;
    });
    if (!found)
        return false;
    owner->removeAction(found);
    if (found->parent() == owner)
        delete found;
    return true;
}

bool BitmapMenu::RemoveItemAt(int position)
{
    QAction* action = actions().value(position, nullptr);
    if (!action)
        return false;
    QMenu* sub = action->menu();
    removeAction(action);
    if (sub && sub->parent() == this)
        delete sub;
    else if (action->parent() == this)
        delete action;
    return true;
}

BitmapMenu* BitmapMenu::FindSubMenu(const QString& text) const
{
    BitmapMenu* found = nullptr;
    ForEachItem([&](QAction* action, QMenu*) {
        if (action->menu() && action->text() == text)
            found = qobject_cast<BitmapMenu*>(action->menu());
        return found != nullptr;
    });
    return found;
}

int BitmapMenu::SetItemImage(const std::optional<QString>& text, int id, const QIcon& icon)
{
    int changed = 0;
    std::set<QAction*> done;
    ForEachItem([&](QAction* action, QMenu* menu) {
        if (action->menu() || action->isSeparator() || !action->data().isValid() || action->data().toInt() != id ||
            !done.insert(action).second)
            return false;
        action->setIcon(icon);
        if (text)
            action->setText(*text);
        if (auto* owner = qobject_cast<BitmapMenu*>(menu); owner && owner->m_bitmapSize != m_bitmapSize) {
            owner->m_bitmapSize = m_bitmapSize;
            Relayout(owner);
        }
        ++changed;
        return false;
    });
    return changed;
}

int BitmapMenu::SetItemBitmap(int id, const QPixmap& bitmap)
{
    if (bitmap.isNull())
        return SetItemImage(std::nullopt, id, QIcon());
    QPixmap image(m_bitmapSize);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.drawPixmap((m_bitmapSize.width() - bitmap.width()) / 2, (m_bitmapSize.height() - bitmap.height()) / 2,
                           bitmap);
    }
    return SetItemImage(std::nullopt, id, QIcon(image));
}

void BitmapMenu::SetMenuImages(const std::vector<int>& ids, const std::vector<QIcon>& icons,
                               std::optional<QSize> imageSize)
{
    if (!imageSize && !icons.empty() && !icons.front().availableSizes().isEmpty())
        imageSize = icons.front().availableSizes().front();
    if (imageSize)
        SetBitmapSize(*imageSize);
    const std::size_t count = std::min(ids.size(), icons.size());
    for (std::size_t i = 0; i < count; ++i)
        SetItemImage(std::nullopt, ids[i], icons[i]);
}

void BitmapMenu::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && text[0].isPrint()) {
        std::vector<MenuCharItem> items;
        std::vector<QAction*> shown;
        for (QAction* action : actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            items.push_back({action->text().toStdString(), action->isEnabled()});
            shown.push_back(action);
        }
        const int index = FindMenuCharItem(items, static_cast<char32_t>(text[0].unicode()));
        if (index >= 0) {
            // Qt's own keys then open the submenu or run the command and close the menus.
            QAction* action = shown[static_cast<std::size_t>(index)];
            setActiveAction(action);
            QKeyEvent go(QEvent::KeyPress, action->menu() ? Qt::Key_Right : Qt::Key_Return, Qt::NoModifier);
            QMenu::keyPressEvent(&go);
            event->accept();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

}  // namespace Zel::Controls
