/*
 * Fills toolbars with one action per planned button and passes clicks on as signals carrying the
 * command id, so that a toolbar knows nothing of what its commands do. createToolBar turns a
 * layout into a plan and the plan into actions; applyLayout empties a toolbar and runs it again on
 * the same object. An action's data holds its command id, which buttonCommands and
 * refreshToolBarImages read back. The size class isn't stored but worked out from the width of the
 * images in use.
 */
#include "controls/common/DynamicToolBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

using namespace Zel::Controls;

DynamicToolBar::DynamicToolBar(int toolbarId, QWidget* parent) : QToolBar(parent), m_toolbarId(toolbarId)
{
    setObjectName(QString("toolbar%1").arg(toolbarId));
}

int DynamicToolBar::imageWidth() const
{
    for (QAction* action : actions())
        if (!action->isSeparator())
            return iconSize().width();
    return 0;
}

std::vector<std::uint32_t> DynamicToolBar::buttonCommands() const
{
    std::vector<std::uint32_t> ids;
    for (QAction* action : actions())
        if (!action->isSeparator())
            ids.push_back(action->data().toUInt());
    return ids;
}

QMenu* DynamicToolBar::createCustomizeMenu()
{
    if (!m_customize)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName("customizeMenu");
    QAction* item = menu->addAction(tr("Customize this toolbar"));
    item->setObjectName("customize");
    menu->setDefaultAction(item);
    connect(item, &QAction::triggered, this, [this] { emit customizeRequested(m_toolbarId); });
    return menu;
}

void DynamicToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();  // never the main window's toolbar menu
    if (QMenu* menu = createCustomizeMenu()) {
        menu->exec(event->globalPos());
        delete menu;
    }
}

void DynamicToolBar::closeEvent(QCloseEvent* event)
{
    event->ignore();  // a floating toolbar's close button does nothing
}

void DynamicToolBar::hideEvent(QHideEvent* event)
{
    QToolBar::hideEvent(event);
    if (isFloating())
        emit hiddenWhileFloating(m_toolbarId);
}

ToolbarBuilder::ToolbarBuilder(ToolbarDefinitionBase& definition, IconSource icons)
    : m_definition(definition), m_icons(std::move(icons))
{
}

DynamicToolBar* ToolbarBuilder::createToolBar(QWidget* parent, int toolbarId, int sizeClass, DynamicToolBar* existing,
                                              int palette)
{
    ToolbarLayout layout;
    if (!m_definition.GetLayout(toolbarId, layout))
        return nullptr;
    const ToolbarPlan plan = PlanToolbar(layout, m_definition.Commands());
    // An existing toolbar keeps its parent and its old buttons, and new ones are appended, so
    // applyLayout clears it before coming here.
    DynamicToolBar* toolbar = existing ? existing : new DynamicToolBar(toolbarId, parent);
    const ToolbarSizes sizes = ToolbarSizesFor(sizeClass);
    toolbar->setIconSize(QSize(sizes.imageWidth, sizes.imageHeight));
    for (const ToolbarButtonPlan& button : plan.buttons) {
        if (button.style == ToolButtonStyle::Separator) {
            toolbar->addSeparator();
            continue;
        }
        // Copied for the lambdas below, which run long after the local plan and its buttons are
        // gone.
        const int id = static_cast<int>(button.commandId);
        QAction* action =
            commandAction(toolbar, button, m_icons ? m_icons(button.iconId, sizeClass, palette) : QIcon());
        action->setData(button.commandId);
        toolbar->addAction(action);
        // With the toolbar as context, the connection ends with it and applyLayout can cut it by
        // receiver.
        QObject::connect(action, &QAction::triggered, toolbar, [toolbar, id] { emit toolbar->commandTriggered(id); });
        if (button.style == ToolButtonStyle::DropDown) {
            auto* menu = new QMenu(toolbar);
            menu->setObjectName(QString("dropDown%1").arg(id));
            QObject::connect(menu, &QMenu::aboutToShow, toolbar, [toolbar, id, menu] {
                menu->clear();
                emit toolbar->dropDownRequested(id, menu);
            });
            action->setMenu(menu);
            // A tool button exists for the action only once addAction has run. MenuButtonPopup
            // lets the arrow open the menu while the rest of the button still triggers the
            // command.
            if (auto* tool = qobject_cast<QToolButton*>(toolbar->widgetForAction(action)))
                tool->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    // Runs after a rebuild by applyLayout too, with the buttons in place.
    onToolBarCreated(toolbarId, toolbar);
    return toolbar;
}

QAction* ToolbarBuilder::commandAction(DynamicToolBar* toolbar, const ToolbarButtonPlan& button, const QIcon& icon)
{
    const QString name = QString::fromStdString(button.name);
    auto* action = new QAction(icon, name, toolbar);
    action->setObjectName(QString("command%1").arg(button.commandId));
    action->setToolTip(name);
    return action;
}

bool ToolbarBuilder::createAllToolBars(QWidget* parent, int sizeClass, std::vector<DynamicToolBar*>& toolbars,
                                       int palette)
{
    toolbars.clear();
    std::vector<int> ids;
    m_definition.GetToolbarIds(ids);
    for (int id : ids)
        if (DynamicToolBar* toolbar = createToolBar(parent, id, sizeClass, nullptr, palette))
            toolbars.push_back(toolbar);
    return !toolbars.empty();
}

bool ToolbarBuilder::refreshToolBarImages(DynamicToolBar* toolbar, int palette)
{
    if (!toolbar)
        return false;
    const int sizeClass = SizeClassFromImageWidth(toolbar->imageWidth());
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator())
            continue;
        // An action whose id has no command entry loses its icon but keeps its place.
        const CommandEntry* command = m_definition.Commands().Find(action->data().toInt());
        action->setIcon(command && m_icons ? m_icons(command->iconId, sizeClass, palette) : QIcon());
    }
    toolbar->update();
    return true;
}

bool ToolbarBuilder::applyLayout(int toolbarId, const ToolbarLayout& layout, DynamicToolBar* toolbar)
{
    if (!m_definition.ApplyLayout(toolbarId, layout))
        return false;
    if (toolbar) {
        // Read before clear(): an empty toolbar gives an image width of 0, and the size class
        // would be lost.
        const int sizeClass = SizeClassFromImageWidth(toolbar->imageWidth());
        beforeRebuild(toolbar);
        const auto old = toolbar->actions();
        toolbar->clear();
        for (QAction* action : old) {
            // clear() only takes actions off the toolbar, so its own are deleted here. An action
            // kept by an owner survives with its connection; left in place, that would make one
            // click emit commandTriggered twice after the first rebuild and three times after the
            // second.
            if (action->parent() == toolbar)
                delete action;
            else
                QObject::disconnect(action, nullptr, toolbar, nullptr);  // an owner's action is added again
        }
        createToolBar(toolbar->parentWidget(), toolbarId, sizeClass, toolbar, 0);
    }
    return true;
}

void DockBarBeside(QMainWindow* frame, QToolBar* toolbar, QToolBar* neighbour)
{
    if (!frame || !toolbar)
        return;
    // A neighbour outside the main window's docking areas gives NoToolBarArea, which falls back to
    // the top, as no neighbour does.
    const Qt::ToolBarArea area = neighbour ? frame->toolBarArea(neighbour) : Qt::TopToolBarArea;
    frame->addToolBar(area == Qt::NoToolBarArea ? Qt::TopToolBarArea : area, toolbar);
}
