/*
 * Checks how toolbars are built from a set of known commands and from layouts, which are lists of
 * command ids and separators. CommandSetBase answers what a command is called, which icon it has
 * and what kind it is. ToolbarDefinitionBase holds the default layouts and asks its virtual
 * LoadLayout and SaveLayout for the user's own, while PlanToolbar turns a layout into buttons and
 * an icon list. A toolbar must be defined before a layout can be read or applied for it.
 */
#include "controls/core/CommandSet.h"
#include "controls/core/ToolbarDefinition.h"

#include <gtest/gtest.h>

using namespace Zel::Controls;

namespace {
constexpr std::uint32_t S = kToolbarSeparator;

// The numbers after the name are the icon id and the kind. The kinds 1, 3 and 5 are the ones that
// give real buttons, and command 104 is there for the hidden case.
CommandSetBase Commands()
{
    CommandSetBase set;
    set.AddCommand(100, "Open", 7001, 1);
    set.AddCommand(101, "Save", 7002, 1);
    set.AddCommand(102, "Print", 7003, 3);
    set.AddCommand(103, "Zoom", 7004, 5);
    set.AddCommand(104, "Hidden", 7005, 1, kCommandHidden);
    return set;
}

// A definition whose stored layouts are a map (the registry of a derived class).
struct StoredDefinition : ToolbarDefinitionBase {
    using ToolbarDefinitionBase::ToolbarDefinitionBase;
    // Public so that a test can plant a layout directly, without going through ApplyLayout and its
    // checks.
    std::map<int, ToolbarLayout> stored;
    bool LoadLayout(int id, ToolbarLayout& layout) override
    {
        // A false return leaves layout untouched and tells the caller that nothing is stored,
        // which is different from a stored layout that is empty.
        const auto it = stored.find(id);
        if (it == stored.end())
            return false;
        layout = it->second;
        return true;
    }
    bool SaveLayout(int id, const ToolbarLayout& layout) override
    {
        stored[id] = layout;
        return true;
    }
};
}  // namespace

TEST(CommandSet, ReplacingHidingAndLookingUp)
{
    CommandSetBase set = Commands();
    // Adding an id that exists replaces its entry. The id list below therefore holds 101 once, in
    // its usual place.
    set.AddCommand(101, "Save all", 7010, 3, 0);
    std::string name;
    std::int32_t icon = 0, kind = 0;
    ASSERT_TRUE(set.GetCommand(101, name, icon, kind));
    EXPECT_EQ(name, "Save all");
    EXPECT_EQ(icon, 7010);
    EXPECT_EQ(kind, 3);
    EXPECT_FALSE(set.GetCommand(999, name, icon, kind));

    std::vector<std::int32_t> ids{1};  // appended to
    EXPECT_TRUE(set.GetCommandIds(ids));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 100, 101, 102, 103}));  // 104 hidden
    // Hiding keeps a command out of the id list, but a lookup by id still finds it.
    EXPECT_TRUE(set.GetCommand(104, name, icon, kind));
    std::vector<std::int32_t> none;
    EXPECT_FALSE(CommandSetBase().GetCommandIds(none));

    std::vector<std::string> names;
    // An unknown id makes the result false but still fills its place with an empty name, so names
    // and ids stay aligned by position.
    EXPECT_FALSE(set.GetCommandNames({100, 999, 102}, names));
    EXPECT_EQ(names, (std::vector<std::string>{"Open", "", "Print"}));
    names.clear();
    // An empty request succeeds, since no id in it was unknown.
    EXPECT_TRUE(set.GetCommandNames({}, names));
    std::vector<std::optional<CommandEntry>> entries;
    // Here the unknown id leaves an empty optional in its place, and the entry for 103 keeps
    // position 1.
    EXPECT_FALSE(set.GetCommands({999, 103}, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0]);
    EXPECT_EQ(entries[1]->iconId, 7004);
}

TEST(ToolbarDefinition, SizesAndKinds)
{
    // The four sizes are button width, button height, image width and image height. Classes
    // outside 0 to 4 fall back to the sizes of class 0.
    struct Case {
        int sizeClass;
        ToolbarSizes sizes;
    } cases[] = {{0, {23, 22, 16, 15}}, {1, {31, 31, 24, 24}}, {2, {39, 39, 32, 32}}, {3, {55, 55, 48, 48}},
                 {4, {71, 71, 64, 64}}, {5, {23, 22, 16, 15}}, {-1, {23, 22, 16, 15}}};
    for (const auto& c : cases) {
        const ToolbarSizes s = ToolbarSizesFor(c.sizeClass);
        EXPECT_EQ(std::tie(s.buttonWidth, s.buttonHeight, s.imageWidth, s.imageHeight),
                  std::tie(c.sizes.buttonWidth, c.sizes.buttonHeight, c.sizes.imageWidth, c.sizes.imageHeight))
            << c.sizeClass;
        // An image of the class's own width gives the class back (0 for the odd ones).
        EXPECT_EQ(SizeClassFromImageWidth(s.imageWidth), c.sizeClass >= 1 && c.sizeClass <= 4 ? c.sizeClass : 0);
    }
    // Widths on both sides of each step: a class begins at its own image width, 24, 32, 48 or 64,
    // and lasts until the next one, so 47 is still class 2.
    struct Width {
        int width, sizeClass;
    } widths[] = {{0, 0}, {20, 0}, {23, 0}, {24, 1}, {31, 1}, {32, 2}, {47, 2}, {48, 3}, {63, 3}, {64, 4}, {200, 4}};
    for (const auto& w : widths)
        EXPECT_EQ(SizeClassFromImageWidth(w.width), w.sizeClass) << w.width;

    EXPECT_EQ(ButtonStyleForKind(1), ToolButtonStyle::Button);
    EXPECT_EQ(ButtonStyleForKind(3), ToolButtonStyle::DropDown);
    EXPECT_EQ(ButtonStyleForKind(5), ToolButtonStyle::DropDown);
    // Any other kind is treated as a separator, not refused.
    for (int kind : {0, 2, 4, 6, -1})
        EXPECT_EQ(ButtonStyleForKind(kind), ToolButtonStyle::Separator) << kind;
}

TEST(ToolbarDefinition, PlanCountsImagesOverCommandsOnly)
{
    const CommandSetBase set = Commands();
    // Six entries give five buttons, because 999 is dropped. Separators keep their place among the
    // buttons but use no image, so Print is button 3 with image 1.
    const ToolbarPlan plan = PlanToolbar({S, 100, S, 102, 999, 103}, set);
    ASSERT_EQ(plan.buttons.size(), 5u);  // the unknown 999 gets no button
    EXPECT_EQ(plan.buttons[0].style, ToolButtonStyle::Separator);
    EXPECT_EQ(plan.buttons[0].name, "Separator");
    EXPECT_EQ(plan.buttons[0].commandId, 0u);
    EXPECT_EQ(plan.buttons[1].commandId, 100u);
    EXPECT_EQ(plan.buttons[1].imageIndex, 0);
    EXPECT_EQ(plan.buttons[1].name, "Open");
    EXPECT_EQ(plan.buttons[3].imageIndex, 1);
    EXPECT_EQ(plan.buttons[3].style, ToolButtonStyle::DropDown);
    EXPECT_EQ(plan.buttons[4].imageIndex, 2);
    // The icon list is in image index order: image 1 is icon 7003. A separator counted here would
    // shift the pictures of the buttons after it.
    EXPECT_EQ(plan.iconIds, (std::vector<std::int32_t>{7001, 7003, 7004}));
    // The arrows come from 103, which is of kind 5. Command 102 of kind 3 is also a drop-down
    // button, but the plan below shows that it does not ask for arrows.
    EXPECT_TRUE(plan.drawDropArrows);
    EXPECT_FALSE(PlanToolbar({100, 102}, set).drawDropArrows);
}

TEST(ToolbarDefinition, StoredLayoutFallsBackToTheDefaultWhenAnyCommandIsUnknown)
{
    const CommandSetBase set = Commands();
    StoredDefinition def(set);
    def.stored[1] = {101, S, 100};  // usable
    def.stored[2] = {101, 555};     // names an unknown command: ignored as a whole
    def.stored[3] = {};             // an empty stored layout counts
    def.stored[4] = {104};          // hidden commands are still known
    def.DefineToolbar(1, {100, S, 101, 0});
    def.DefineToolbar(2, {100, S, 101, 0, 102});  // the default ends at its 0
    def.DefineToolbar(3, {100, 0});
    def.DefineToolbar(4, {100, 0});
    def.DefineToolbar(5, {102, 103});  // nothing stored, no terminator

    // Starts with an entry of its own to show that GetLayout replaces the contents and does not
    // append to them.
    ToolbarLayout layout{42};
    ASSERT_TRUE(def.GetLayout(1, layout));
    EXPECT_EQ(layout, (ToolbarLayout{101, S, 100}));
    ASSERT_TRUE(def.GetLayout(2, layout));
    EXPECT_EQ(layout, (ToolbarLayout{100, S, 101}));
    ASSERT_TRUE(def.GetLayout(3, layout));
    EXPECT_TRUE(layout.empty());
    ASSERT_TRUE(def.GetLayout(4, layout));
    EXPECT_EQ(layout, (ToolbarLayout{104}));
    ASSERT_TRUE(def.GetLayout(5, layout));
    EXPECT_EQ(layout, (ToolbarLayout{102, 103}));
    ASSERT_TRUE(def.GetDefaultLayout(1, layout));
    EXPECT_EQ(layout, (ToolbarLayout{100, S, 101}));
    // A toolbar that was never defined fails and also clears the output, so a caller cannot go on
    // with the layout of another toolbar.
    layout = {7};
    EXPECT_FALSE(def.GetLayout(9, layout));
    EXPECT_TRUE(layout.empty());
    EXPECT_FALSE(def.GetDefaultLayout(9, layout));

    std::vector<int> ids;
    EXPECT_TRUE(def.GetToolbarIds(ids));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<int> noIds;
    EXPECT_FALSE(StoredDefinition(set).GetToolbarIds(noIds));
}

TEST(ToolbarDefinition, ApplyLayoutSavesOnlyForDefinedToolbars)
{
    const CommandSetBase set = Commands();
    StoredDefinition def(set);
    def.DefineToolbar(1, {100, 0});
    // Toolbar 2 has no definition, so the call fails before SaveLayout is reached and nothing is
    // stored for it.
    EXPECT_FALSE(def.ApplyLayout(2, {101}));
    EXPECT_FALSE(def.stored.count(2));
    EXPECT_TRUE(def.ApplyLayout(1, {101, S, 102}));
    EXPECT_EQ(def.stored[1], (ToolbarLayout{101, S, 102}));
    ToolbarLayout layout;
    def.GetLayout(1, layout);
    EXPECT_EQ(layout, (ToolbarLayout{101, S, 102}));
    // Applying a layout leaves the default as it was, so the user's changes can still be undone.
    def.GetDefaultLayout(1, layout);
    EXPECT_EQ(layout, (ToolbarLayout{100}));

    // The base keeps nothing: a later definition starts from the default again.
    ToolbarDefinitionBase plain(set);
    plain.DefineToolbar(1, {100, 0});
    // The base class reports success although it stores nothing, so the result does not prove that
    // the layout will outlast a new definition.
    EXPECT_TRUE(plain.ApplyLayout(1, {101}));
    plain.DefineToolbar(1, {100, 0});
    plain.GetLayout(1, layout);
    EXPECT_EQ(layout, (ToolbarLayout{100}));
}

TEST(ToolbarDefinition, TerminatedForm)
{
    // The terminated form ends with a 0, so 0 cannot serve as a command id in a layout. Reading
    // stops at the first 0, which drops the 7 below, and a list with no 0 is read to its end.
    EXPECT_EQ(LayoutToTerminated({100, S}), (std::vector<std::uint32_t>{100, S, 0}));
    EXPECT_EQ(LayoutFromTerminated({100, S, 0, 7}), (ToolbarLayout{100, S}));
    EXPECT_EQ(LayoutFromTerminated({}), ToolbarLayout{});
}
