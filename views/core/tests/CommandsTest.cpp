#include <gtest/gtest.h>

#include "views/core/Commands.h"

using namespace Zel::Views;

TEST(Commands, EnableRules)
{
    struct Case {
        int id;
        CommandState state;
        bool enabled;
    };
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
        {cmdFileSave, none, false},          {cmdFileSave, modified, true},     {cmdFileSave, fresh, true},
        {cmdFileSaveAs, none, true},         {cmdNewObject, none, false},       {cmdNewObject, valid, true},
        {cmdExportXml, valid, true},         {cmdGeodeticConfiguration, none, false},
        {cmdGeodeticConfiguration, legacy, true}, {cmdDtmHeightLevel, legacy, false},
        {cmdDtmHeightLevel, none, true},     {cmdNewVelocityProfile, none, true},
        {cmdNewVelocityProfile, profile, false}, {cmdNewVelocityProfileContext, valid, true},
        {cmdIoPorts, none, false},           {cmdIoPorts, systems, true},       {cmdSortNodes, none, false},
        {cmdSortSystems, systems, false},    {cmdSortAuxiliary, modified, false},
        {cmdExpandTree, none, true},         {cmdUtcToGps, none, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCommandEnabled(c.id, c.state), c.enabled) << c.id;
}

TEST(Commands, ChecksAndTreeFlagToggles)
{
    CommandState s;
    s.treeFlags = 0xFFF7;
    EXPECT_EQ(IsCommandChecked(cmdExpandTree, s), true);
    EXPECT_EQ(IsCommandChecked(cmdSortAuxiliary, s), false);
    EXPECT_FALSE(IsCommandChecked(cmdFileSave, s).has_value());
    EXPECT_EQ(ToggleTreeFlag(0xFFF7, 1), 0xFFF6);
    EXPECT_EQ(ToggleTreeFlag(0xFFF6, 1), 0xFFF7);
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
    const std::vector<int> layout{cmdNewObject, -1, cmdAbout};
    EXPECT_EQ(DecodeToolbarLayout(EncodeToolbarLayout(layout)), layout);
    EXPECT_EQ(DecodeToolbarLayout(EncodeToolbarLayout({})), std::vector<int>{});
    EXPECT_FALSE(DecodeToolbarLayout(EncodeToolbarLayout({cmdNewObject, 12345})).has_value());
    EXPECT_EQ(IconStyleForProjectStyle(0), 2);
    EXPECT_EQ(IconStyleForProjectStyle(1), 0);
    EXPECT_EQ(IconStyleForProjectStyle(2), 1);
    EXPECT_EQ(IconStyleForProjectStyle(3), 3);
    EXPECT_EQ(ToolbarButtonGeometry(0).imageWidth, 16);
    EXPECT_EQ(ToolbarButtonGeometry(3).buttonWidth, 55);
}
