// The main window's toolbars: built from their definitions with the frame's own actions, a
// stored layout in the settings, the button sizes and the geodetic button.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolBar>

#include "foundation/settings/Registry.h"
#include "views/core/Commands.h"
#include "views/core/tests/SurveyTemplateFixture.h"
#include "views/qt/MainFrame.h"

using namespace Zel::Views;

namespace {

// The object names of a toolbar's actions, "-" for a separator.
QStringList Names(const QToolBar* bar)
{
    QStringList names;
    for (QAction* a : bar->actions())
        names << (a->isSeparator() ? QString("-") : a->objectName());
    return names;
}

struct StoredLayouts {
    StoredLayouts() { DeleteProductSettingsKey("Tamsora", 2, 1); }
    ~StoredLayouts() { DeleteProductSettingsKey("Tamsora", 2, 1); }
};

}  // namespace

TEST(MainFrameToolbars, BuiltFromTheDefinitionsWithTheFramesActions)
{
    const StoredLayouts clean;
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    MainFrame frame(*t.doc);
    frame.show();
    QApplication::processEvents();

    const struct {
        int id;
        const char* title;
        QStringList actions;
    } bars[] = {
        {kToolbarWizards,
         "Wizards",
         {"action32811", "action32788", "-", "action32777", "action32778", "action32833", "action32792",
          "action32838"}},
        {kToolbarTools, "Tools", {"action32801", "-", "action32805", "-", "action32808"}},
        {kToolbarHelp, "Help", {"action57609", "-", "action32834", "-", "action57664", "action57667"}},
    };
    QToolBar* previous = nullptr;
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.title);
        QToolBar* toolbar = frame.Toolbar(bar.id);
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->objectName(), QString("toolbar%1").arg(bar.id));
        EXPECT_EQ(toolbar->windowTitle(), bar.title);
        EXPECT_EQ(Names(toolbar), bar.actions);
        EXPECT_EQ(frame.toolBarArea(toolbar), Qt::TopToolBarArea);
        EXPECT_FALSE(toolbar->isAreaAllowed(Qt::BottomToolBarArea));
        // Medium buttons by default.
        EXPECT_EQ(toolbar->iconSize(), QSize(24, 24));
        if (previous) {
            EXPECT_GT(toolbar->x(), previous->x()) << "docked after the one before";
        }
        previous = toolbar;
    }
    // A button is the menu's action: one enabled state for both.
    QAction* link = frame.Action(cmdNewLink);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(frame.Toolbar(kToolbarWizards)->actions().contains(link));
    EXPECT_EQ(link->toolTip(), "New link");
    EXPECT_FALSE(link->icon().isNull());
    // The geodetic configuration has a button in the geodetic editing mode only.
    const bool geodeticMode = t.doc->IsGeodeticEditMode();
    QAction* geodetic = frame.Action(cmdGeodeticConfiguration);
    ASSERT_NE(geodetic, nullptr);
    EXPECT_EQ(frame.Toolbar(kToolbarWizards)->widgetForAction(geodetic)->isVisible(), geodeticMode);

    // View > Toolbars shows and checks each toolbar.
    QAction* tools = frame.Action(cmdToolbarTools);
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->isChecked());
    frame.RunCommand(cmdToolbarTools);
    EXPECT_FALSE(frame.Toolbar(kToolbarTools)->isVisible());
    EXPECT_FALSE(tools->isChecked());
    frame.RunCommand(cmdToolbarTools);
    EXPECT_TRUE(tools->isChecked());

    // Large buttons: built again in that size, the geodetic button as before.
    frame.RunCommand(cmdButtonLarge);
    QApplication::processEvents();
    EXPECT_EQ(frame.Toolbar(kToolbarHelp)->iconSize(), QSize(32, 32));
    EXPECT_EQ(Names(frame.Toolbar(kToolbarTools)), bars[1].actions);
    EXPECT_TRUE(frame.Action(cmdButtonLarge)->isChecked());
    EXPECT_EQ(frame.Toolbar(kToolbarWizards)->widgetForAction(geodetic)->isVisible(), geodeticMode);
}

// A layout stored by an earlier run is shown; one naming a command the set lacks gives the default.
TEST(MainFrameToolbars, StoredLayoutsAreShownWhenAllTheirCommandsAreKnown)
{
    const StoredLayouts clean;
    {
        CZELRegistry settings("Tamsora", 2, 1);
        ASSERT_TRUE(settings.Write("Toolbar_134", EncodeToolbarLayout({cmdIoPorts, -1, cmdRotationAngles})));
        ASSERT_TRUE(settings.Write("Toolbar_128", EncodeToolbarLayout({cmdAbout, 32999})));
        ASSERT_TRUE(settings.Write("Toolbar_131", EncodeToolbarLayout({})));
    }
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    MainFrame frame(*t.doc);
    EXPECT_EQ(Names(frame.Toolbar(kToolbarTools)), (QStringList{"action32806", "-", "action32802"}));
    EXPECT_EQ(Names(frame.Toolbar(kToolbarHelp)),
              (QStringList{"action57609", "-", "action32834", "-", "action57664", "action57667"}));
    EXPECT_TRUE(frame.Toolbar(kToolbarWizards)->actions().isEmpty());
    // The stored values are read, never rewritten.
    CZELRegistry settings("Tamsora", 2, 1);
    std::vector<std::uint8_t> stored;
    ASSERT_TRUE(settings.Read("Toolbar_128", stored));
    EXPECT_EQ(stored, EncodeToolbarLayout({cmdAbout, 32999}));
}
