/*
 * Checks the main window's command rules: when commands are enabled or ticked, what the start-up
 * menu keeps, and how toolbar layouts are encoded. The first four tests pass plain state, menu and
 * layout values to free functions. The last one puts a command set and a settings section behind
 * the toolbar definitions and follows layouts from stored bytes to commands and back. That section
 * outlives the objects that open it, so the test deletes it before, between and after its steps.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "foundation/settings/Registry.h"
#include "views/core/Commands.h"

using namespace Zel::Views;

TEST(Commands, EnableRules)
{
    struct Case {
        int id;
        CommandState state;
        bool enabled;
    };
    // Each state below differs from the default in one flag, so a failing row points at the flag
    // that decided it.
    CommandState none;
    CommandState valid;
    valid.geodesyValid = true;
    CommandState legacy;
    legacy.geodeticEditMode = true;
    CommandState modified;
    modified.modified = true;
    CommandState fresh;
    fresh.newDocument = true;
    CommandState profile;
    profile.hasVelocityProfile = true;
    CommandState systems;
    systems.hasSystemDefinitions = true;
    const Case cases[] = {
        {cmdFileSave, none, false},
        {cmdFileSave, modified, true},
        {cmdFileSave, fresh, true},
        {cmdFileSaveAs, none, true},
        {cmdNewObject, none, false},
        {cmdNewObject, valid, true},
        {cmdExportXml, valid, true},
        {cmdGeodeticConfiguration, none, false},
        {cmdGeodeticConfiguration, legacy, true},
        {cmdDtmHeightLevel, legacy, false},
        {cmdDtmHeightLevel, none, true},
        {cmdNewVelocityProfile, none, true},
        {cmdNewVelocityProfile, profile, false},
        {cmdNewVelocityProfileContext, valid, true},
        {cmdIoPorts, none, false},
        {cmdIoPorts, systems, true},
        {cmdSortNodes, none, false},
        {cmdSortSystems, systems, false},
        {cmdSortAuxiliary, modified, false},
        {cmdExpandTree, none, true},
        {cmdUtcToGps, none, true},
    };
    // The command id is printed on failure, because the loop gives every row the same source line.
    for (const auto& c : cases)
        EXPECT_EQ(IsCommandEnabled(c.id, c.state), c.enabled) << c.id;
}

TEST(Commands, ChecksAndTreeFlagToggles)
{
    CommandState s;
    // 0xFFF7 has the lowest bit set and bit 3 (0x8) clear, which is why the first command reads as
    // ticked and the second as not.
    s.treeFlags = 0xFFF7;
    EXPECT_EQ(IsCommandChecked(cmdExpandTree, s), true);
    EXPECT_EQ(IsCommandChecked(cmdSortAuxiliary, s), false);
    // A command without a tick gives an empty optional, which is different from an unticked false.
    EXPECT_FALSE(IsCommandChecked(cmdFileSave, s).has_value());
    EXPECT_EQ(ToggleTreeFlag(0xFFF7, 1), 0xFFF6);
    EXPECT_EQ(ToggleTreeFlag(0xFFF6, 1), 0xFFF7);
    // This is not a plain XOR, which would give 0x2. A mask that is only partly set is first set
    // in full: 0x1 with mask 0x3 becomes 0x3.
    EXPECT_EQ(ToggleTreeFlag(0x1, 0x3), 0x3);
}

TEST(Commands, StartUpMenuHasNoNewOrOpenAndNoTheirShortcuts)
{
    for (bool legacy : {false, true}) {
        auto menu = BuildMainMenu();
        TrimMainMenu(menu, legacy);
        const auto ids = MenuCommandIds(menu);
        EXPECT_FALSE(ids.count(cmdFileNew));
        EXPECT_FALSE(ids.count(cmdFileOpen));
        EXPECT_TRUE(MenuShortcut(menu, cmdFileNew).empty());
        EXPECT_TRUE(MenuShortcut(menu, cmdFileOpen).empty());
        // The surviving shortcut shows that trimming drops the shortcuts of the removed commands
        // and not the whole set.
        EXPECT_EQ(MenuShortcut(menu, cmdFileSave), "Ctrl+S");
        EXPECT_TRUE(ids.count(cmdNewObject));
        EXPECT_EQ(ids.count(cmdGeodeticConfiguration), legacy ? 1u : 0u);
        for (int id : {cmdDtmHeightLevel, cmdMeanWaterLevel, cmdChartDatum})
            EXPECT_EQ(ids.count(id), legacy ? 0u : 1u);
    }
}

TEST(Commands, ToolbarLayouts)
{
    const auto bars = DefaultToolbars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].id, kToolbarWizards);
    for (const auto& bar : bars)
        for (int id : bar.commands)
            EXPECT_TRUE(id == -1 || FindCommand(id)) << id;
    // -1 stands for a separator and has to survive the round trip in its place between the
    // commands.
    const std::vector<int> layout{cmdNewObject, -1, cmdAbout};
    EXPECT_EQ(DecodeToolbarLayout(EncodeToolbarLayout(layout)), layout);
    // An empty layout decodes to a present but empty list; an absent result is kept for layouts
    // that are refused.
    EXPECT_EQ(DecodeToolbarLayout(EncodeToolbarLayout({})), std::vector<int>{});
    // One unknown id refuses the whole layout, known commands included.
    EXPECT_FALSE(DecodeToolbarLayout(EncodeToolbarLayout({cmdNewObject, 12345})).has_value());
    EXPECT_EQ(IconStyleForProjectStyle(0), 2);
    EXPECT_EQ(IconStyleForProjectStyle(1), 0);
    EXPECT_EQ(IconStyleForProjectStyle(2), 1);
    EXPECT_EQ(IconStyleForProjectStyle(3), 3);
    EXPECT_EQ(ToolbarButtonGeometry(0).imageWidth, 16);
    EXPECT_EQ(ToolbarButtonGeometry(3).buttonWidth, 55);
}

// Every toolbar command is a plain button named by its tool tip; the toolbars take a stored
// "Toolbar_<id>" layout when all its commands are known, else their default.
TEST(Commands, ToolbarDefinitionsReadTheStoredLayouts)
{
    const CommandSet commands;
    std::vector<std::int32_t> ids;
    ASSERT_TRUE(commands.GetCommandIds(ids));
    EXPECT_EQ(ids.size(), 21u);
    std::string name;
    std::int32_t icon = 0, kind = 0;
    ASSERT_TRUE(commands.GetCommand(cmdUtcToGps, name, icon, kind));
    EXPECT_EQ(std::tie(name, icon, kind), std::make_tuple(std::string("UTC to GPS Correction"), 7061, 1));
    for (std::int32_t id : ids)
        EXPECT_EQ(commands.Find(id)->kind, 1) << id;

    constexpr const char* kSection = "ViewsToolbarTest";
    // Removes what an interrupted earlier run may have left, so that only the layouts written
    // below are read.
    DeleteProductSettingsKey(kSection, 2, 1);
    CZELRegistry settings(kSection, 2, 1);
    using Zel::Controls::ToolbarLayout;
    // The definitions mark separators with this constant, while the encoded form is built from -1.
    // The expectations below therefore also check the translation in both directions.
    const std::uint32_t S = Zel::Controls::kToolbarSeparator;
    // Tools: a layout of known commands; Help: one naming an unknown command; Wizards: only the 0.
    ASSERT_TRUE(settings.Write("Toolbar_134", EncodeToolbarLayout({cmdResolution, -1, cmdIoPorts})));
    ASSERT_TRUE(settings.Write("Toolbar_128", EncodeToolbarLayout({cmdAbout, 4242})));
    ASSERT_TRUE(settings.Write("Toolbar_131", EncodeToolbarLayout({})));
    {
        ToolbarDefinitions definitions(commands, settings);
        std::vector<int> bars;
        ASSERT_TRUE(definitions.GetToolbarIds(bars));
        // The ids come in ascending order (128, 131, 134 in the stored names), not in the order of
        // the default toolbars, which begin with the wizards.
        EXPECT_EQ(bars, (std::vector<int>{kToolbarHelp, kToolbarWizards, kToolbarTools}));
        ToolbarLayout layout;
        ASSERT_TRUE(definitions.GetLayout(kToolbarTools, layout));
        EXPECT_EQ(layout, (ToolbarLayout{cmdResolution, S, cmdIoPorts}));
        ASSERT_TRUE(definitions.GetLayout(kToolbarHelp, layout));
        // The known command stored beside 4242 is not kept on its own: the complete default layout
        // replaces the stored one.
        EXPECT_EQ(layout, (ToolbarLayout{cmdPrintPreview, S, cmdDriversManual, S, cmdAbout, cmdHelpIndex}));
        ASSERT_TRUE(definitions.GetLayout(kToolbarWizards, layout));
        // A stored empty layout counts as a choice and stays empty. The default of eight entries
        // is still available through its own call.
        EXPECT_TRUE(layout.empty());
        ASSERT_TRUE(definitions.GetDefaultLayout(kToolbarWizards, layout));
        EXPECT_EQ(layout.size(), 8u);

        // Stored as it is read: the ids and a 0.
        ASSERT_TRUE(definitions.ApplyLayout(kToolbarWizards, {cmdNewLink, S}));
        std::vector<std::uint8_t> stored;
        ASSERT_TRUE(settings.Read("Toolbar_131", stored));
        EXPECT_EQ(stored, EncodeToolbarLayout({cmdNewLink, -1}));
    }
    // Nothing stored: the defaults.
    DeleteProductSettingsKey(kSection, 2, 1);
    CZELRegistry empty(kSection, 2, 1);
    ToolbarDefinitions definitions(commands, empty);
    ToolbarLayout layout;
    ASSERT_TRUE(definitions.GetLayout(kToolbarTools, layout));
    EXPECT_EQ(layout, (ToolbarLayout{cmdTestGeodetic, S, cmdIoParameters, S, cmdResolution}));
    // Leaves no test section behind in the settings.
    DeleteProductSettingsKey(kSection, 2, 1);
}
