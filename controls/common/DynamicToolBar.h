#pragma once
// Toolbars built from toolbar definitions (controls/core/ToolbarDefinition.h):
// a QToolBar with one QAction per command, icons from an icon source in the
// toolbar's size class. Qt draws the frame, the gripper and the disabled and
// hot images itself, so one icon per command replaces the three image lists.
#include <QToolBar>

#include <functional>

#include "controls/core/ToolbarDefinition.h"

class QAction;
class QMainWindow;
class QMenu;

// Object name "toolbar<id>"; its actions "command<id>" (item data the id), separators unnamed.
class DynamicToolBar : public QToolBar {
    Q_OBJECT
public:
    DynamicToolBar(int toolbarId, QWidget* parent = nullptr);
    int toolbarId() const { return m_toolbarId; }
    // Width of the images in use, 0 before any button was built.
    int imageWidth() const;
    // The command ids of the buttons that are not separators, in button order.
    std::vector<std::uint32_t> buttonCommands() const;
    // Offers "Customize this toolbar" on a right click (off: a right click shows nothing).
    void setCustomizeEnabled(bool on) { m_customize = on; }
    // The right-click menu, or none when customising is off (the caller owns it).
    QMenu* createCustomizeMenu();

signals:
    void commandTriggered(int commandId);
    // A drop-down button's arrow: the owner fills `menu` before it shows.
    void dropDownRequested(int commandId, QMenu* menu);
    void customizeRequested(int toolbarId);
    // The toolbar floated and was hidden.
    void hiddenWhileFloating(int toolbarId);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_toolbarId;
    bool m_customize = false;
};

// Builds toolbars from a definition. `icons` gives the image of an icon id in a size class and palette.
class ToolbarBuilder {
public:
    using IconSource = std::function<QIcon(std::int32_t iconId, int sizeClass, int palette)>;
    ToolbarBuilder(Zel::Controls::ToolbarDefinitionBase& definition, IconSource icons);
    virtual ~ToolbarBuilder() = default;

    // The toolbar of `toolbarId` (built into `existing`, or a new one on `parent`); none for an undefined id.
    DynamicToolBar* createToolBar(QWidget* parent, int toolbarId, int sizeClass, DynamicToolBar* existing = nullptr,
                                  int palette = 0);
    // Every defined toolbar in id order; whether any was made. `toolbars` is cleared first.
    bool createAllToolBars(QWidget* parent, int sizeClass, std::vector<DynamicToolBar*>& toolbars, int palette = 0);
    // New images in `palette`, in the size class of the images in use; false without a toolbar.
    bool refreshToolBarImages(DynamicToolBar* toolbar, int palette);
    // Makes and saves the layout, then rebuilds `toolbar` (if any) in its size class; false for an undefined id.
    bool applyLayout(int toolbarId, const Zel::Controls::ToolbarLayout& layout, DynamicToolBar* toolbar);

protected:
    virtual void beforeRebuild(DynamicToolBar*) {}
    virtual void onToolBarCreated(int, DynamicToolBar*) {}
    // The action of a command's button: by default a new one of the toolbar named "command<id>"
    // with the name as text and tool tip. An owner that keeps its own actions returns one of them.
    virtual QAction* commandAction(DynamicToolBar* toolbar, const Zel::Controls::ToolbarButtonPlan& button,
                                   const QIcon& icon);

private:
    Zel::Controls::ToolbarDefinitionBase& m_definition;
    IconSource m_icons;
};

// Docks `toolbar` in the main window's area of `neighbour`, after it.
void DockBarBeside(QMainWindow* frame, QToolBar* toolbar, QToolBar* neighbour);
