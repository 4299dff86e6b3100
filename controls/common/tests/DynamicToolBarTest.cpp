/*
 * Follows the path from commands to a toolbar: the command set and the definition feed
 * ToolbarBuilder, which asks an icon function for the buttons' images and fills a DynamicToolBar
 * with actions. The icon function notes its arguments in asked, so the tests can see which size
 * class and palette were requested. Other tests rebuild a bar with a new layout, or derive from
 * the builder to supply actions of their own.
 */
#include "controls/common/DynamicToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Zel::Controls;

namespace {
constexpr std::uint32_t S = kToolbarSeparator;

// Members are built in the order written: definition is given commands and builder is given
// definition, so this order has to stay. gtest makes a new fixture for each test, so a layout
// changed in one does not reach the next.
struct DynamicToolBars : ::testing::Test {
    CommandSetBase commands;
    ToolbarDefinitionBase definition{commands};
    std::vector<std::tuple<std::int32_t, int, int>> asked;  // icon id, size class, palette
    ToolbarBuilder builder{definition, [this](std::int32_t icon, int sizeClass, int palette) {
                               asked.emplace_back(icon, sizeClass, palette);
                               const int side = ToolbarSizesFor(sizeClass).imageWidth;
                               QPixmap pixmap(side, side);
                               pixmap.fill(Qt::blue);
                               return QIcon(pixmap);
                           }};
    void SetUp() override
    {
        commands.AddCommand(100, "Open", 7001, 1);
        commands.AddCommand(101, "Save", 7002, 1);
        commands.AddCommand(102, "Print", 7003, 3);
        // The 0 ends the list and makes no button; S stands for a separator.
        definition.DefineToolbar(1, {S, 100, S, 102, 0});
        definition.DefineToolbar(2, {101, 0});
    }
    // Separators come out as "-", so order and gaps are compared in one list.
    static QStringList Names(QToolBar* toolbar)
    {
        QStringList names;
        for (QAction* action : toolbar->actions())
            names << (action->isSeparator() ? QString("-") : action->objectName());
        return names;
    }
};
}  // namespace

TEST_F(DynamicToolBars, BuildsActionsInLayoutOrderWithIconsOfTheSizeClass)
{
    QMainWindow frame;
    // No toolbar 9 is defined, so there is nothing to build.
    EXPECT_EQ(builder.createToolBar(&frame, 9, 0), nullptr);
    DynamicToolBar* toolbar = builder.createToolBar(&frame, 1, 2);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->objectName(), "toolbar1");
    EXPECT_EQ(Names(toolbar), (QStringList{"-", "command100", "-", "command102"}));
    EXPECT_EQ(toolbar->iconSize(), QSize(32, 32));
    EXPECT_EQ(toolbar->imageWidth(), 32);
    EXPECT_EQ(toolbar->buttonCommands(), (std::vector<std::uint32_t>{100, 102}));
    // One request for each button in layout order, none for the separators, with the size class
    // passed in and palette 0.
    EXPECT_EQ(asked, (std::vector<std::tuple<std::int32_t, int, int>>{{7001, 2, 0}, {7003, 2, 0}}));
    auto* print = toolbar->findChild<QAction*>("command102");
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->menu());  // kind 3: a drop-down button
    EXPECT_EQ(print->toolTip(), "Print");

    QSignalSpy triggered(toolbar, &DynamicToolBar::commandTriggered);
    toolbar->findChild<QAction*>("command100")->trigger();
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered[0][0].toInt(), 100);

    // The vector goes in with one bar and comes back with two, not three: what it held does not
    // add to the result.
    std::vector<DynamicToolBar*> all{toolbar};
    ASSERT_TRUE(builder.createAllToolBars(&frame, 0, all));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->toolbarId(), 1);
    EXPECT_EQ(all[1]->toolbarId(), 2);
}

TEST_F(DynamicToolBars, RefreshAndApplyKeepTheSizeClassOfTheImagesInUse)
{
    QMainWindow frame;
    DynamicToolBar* toolbar = builder.createToolBar(&frame, 1, 3);
    // Creating the bar has already asked for icons; the list is emptied so that only the refresh
    // counts.
    asked.clear();
    EXPECT_FALSE(builder.refreshToolBarImages(nullptr, 1));
    EXPECT_TRUE(builder.refreshToolBarImages(toolbar, 1));
    // The refresh is given no size class: the 3 comes from the bar itself, and only the palette
    // changes to 1.
    EXPECT_EQ(asked, (std::vector<std::tuple<std::int32_t, int, int>>{{7001, 3, 1}, {7003, 3, 1}}));

    toolbar->setIconSize(QSize(20, 20));  // 20-pixel images: size class 0
    asked.clear();
    builder.refreshToolBarImages(toolbar, 0);
    EXPECT_EQ(std::get<1>(asked.at(0)), 0);

    // Toolbar 7 is not defined; passing an existing bar does not make up for that.
    EXPECT_FALSE(builder.applyLayout(7, {100}, toolbar));
    toolbar->setIconSize(QSize(48, 48));
    EXPECT_TRUE(builder.applyLayout(1, {101, S, 100}, toolbar));
    EXPECT_EQ(Names(toolbar), (QStringList{"command101", "-", "command100"}));
    EXPECT_EQ(toolbar->iconSize(), QSize(48, 48));
    // The new layout has to be stored in the definition as well, not only shown on the bar.
    ToolbarLayout layout;
    definition.GetLayout(1, layout);
    EXPECT_EQ(layout, (ToolbarLayout{101, S, 100}));
}

TEST_F(DynamicToolBars, CustomizeMenuOnlyWhenEnabled)
{
    DynamicToolBar toolbar(4);
    EXPECT_EQ(toolbar.createCustomizeMenu(), nullptr);
    toolbar.setCustomizeEnabled(true);
    // The caller owns the menu. Declared after the toolbar, it is also deleted before it.
    std::unique_ptr<QMenu> menu(toolbar.createCustomizeMenu());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Customize this toolbar");
    QSignalSpy customize(&toolbar, &DynamicToolBar::customizeRequested);
    menu->actions()[0]->trigger();
    ASSERT_EQ(customize.count(), 1);
    EXPECT_EQ(customize[0][0].toInt(), 4);
}

TEST_F(DynamicToolBars, DockBarBesideUsesTheNeighboursArea)
{
    QMainWindow frame;
    auto* left = new QToolBar(&frame);
    frame.addToolBar(Qt::LeftToolBarArea, left);
    auto* toolbar = new QToolBar(&frame);
    // The toolbar has not been added to the frame yet. It has to end up on the left like its
    // neighbour, not at the top, where QMainWindow puts bars by default.
    DockBarBeside(&frame, toolbar, left);
    EXPECT_EQ(frame.toolBarArea(toolbar), Qt::LeftToolBarArea);
}

// An owner's own actions (shared with its menus) go on the toolbar: kept, not deleted, by a
// rebuild, and each press reported once however often the toolbar was rebuilt.
TEST_F(DynamicToolBars, AnOwnersActionsSurviveRebuildsAndTriggerOnce)
{
    struct OwnActions : ToolbarBuilder {
        using ToolbarBuilder::ToolbarBuilder;
        QObject owner;
        std::map<std::uint32_t, QAction*> actions;
        // The map entry is null at the first request for a command, so the action is made once and
        // handed out again at each rebuild. Its parent is owner, not the toolbar, so it does not
        // go with the bar.
        QAction* commandAction(DynamicToolBar*, const ToolbarButtonPlan& button, const QIcon&) override
        {
            QAction*& a = actions[button.commandId];
            if (!a) {
                a = new QAction(QString::fromStdString(button.name), &owner);
                a->setObjectName(QString("own%1").arg(button.commandId));
            }
            return a;
        }
    } own{definition, {}};
    // Declared after own, so the frame and its toolbar are destroyed first and the shared actions
    // outlive them.
    QMainWindow frame;
    DynamicToolBar* toolbar = own.createToolBar(&frame, 1, 0);
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(Names(toolbar), (QStringList{"-", "own100", "-", "own102"}));
    QAction* open = own.actions.at(100);
    EXPECT_TRUE(own.applyLayout(1, {100, 101}, toolbar));
    EXPECT_TRUE(own.applyLayout(1, {101, 100}, toolbar));
    EXPECT_EQ(Names(toolbar), (QStringList{"own101", "own100"}));
    EXPECT_EQ(own.actions.at(100), open);
    QSignalSpy triggered(toolbar, &DynamicToolBar::commandTriggered);
    // Action 100 has been placed three times by now, once at creation and once by each
    // applyLayout. A connection added each time would report this press three times.
    open->trigger();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(toolbar->buttonCommands(), (std::vector<std::uint32_t>{101, 100}));
}
