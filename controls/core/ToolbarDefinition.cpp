/*
 * Keeps a current and a default layout per toolbar id and turns a layout into the buttons and
 * icons a toolbar is built from. DefineToolbar has to run first for an id, as it fills both maps;
 * the getters and ApplyLayout report false for an id it has not seen. Storage comes from a derived
 * class that overrides LoadLayout and SaveLayout. PlanToolbar works apart from the maps and
 * resolves each entry through the command set.
 */
#include "controls/core/ToolbarDefinition.h"

#include <algorithm>

namespace Zel::Controls {

ToolButtonStyle ButtonStyleForKind(std::int32_t kind)
{
    switch (kind) {
    case 1: return ToolButtonStyle::Button;
    case 3:
    case 5: return ToolButtonStyle::DropDown;
    default: return ToolButtonStyle::Separator;
    }
}

ToolbarSizes ToolbarSizesFor(int sizeClass)
{
    switch (sizeClass) {
    // In every class the button is 7 pixels larger than its image each way, as in 31 and 24 or 22
    // and 15.
    case 1: return {31, 31, 24, 24};
    case 2: return {39, 39, 32, 32};
    case 3: return {55, 55, 48, 48};
    case 4: return {71, 71, 64, 64};
    default: return {23, 22, 16, 15};
    }
}

int SizeClassFromImageWidth(int imageWidth)
{
    // Tested from the largest down, so the first hit is the highest class reached: 40 gives 2.
    if (imageWidth >= 64)
        return 4;
    if (imageWidth >= 48)
        return 3;
    if (imageWidth >= 32)
        return 2;
    if (imageWidth >= 24)
        return 1;
    return 0;
}

ToolbarPlan PlanToolbar(const ToolbarLayout& layout, const CommandSetBase& commands)
{
    ToolbarPlan plan;
    for (std::uint32_t entry : layout) {
        if (entry == kToolbarSeparator) {
            plan.buttons.push_back({0, "Separator", 0, ToolButtonStyle::Separator, 0});
            continue;
        }
        const CommandEntry* command = commands.Find(static_cast<std::int32_t>(entry));
        if (!command)
            continue;
        // The image index is the size of iconIds before this icon is appended, so the button must
        // be made before the push below. For command, separator, command the indexes are 0, 0, 1;
        // the separator's 0 is a filler and refers to no image.
        ToolbarButtonPlan button{entry, command->name, static_cast<int>(plan.iconIds.size()),
                                 ButtonStyleForKind(command->kind), command->iconId};
        plan.iconIds.push_back(command->iconId);
        plan.drawDropArrows = plan.drawDropArrows || command->kind == 5;
        plan.buttons.push_back(std::move(button));
    }
    return plan;
}

ToolbarLayout LayoutFromTerminated(const std::vector<std::uint32_t>& entries)
{
    // Without a 0 the search ends at the end of the list and every entry is taken; 5, 0, 7 gives
    // just 5.
    return ToolbarLayout(entries.begin(), std::find(entries.begin(), entries.end(), 0u));
}

std::vector<std::uint32_t> LayoutToTerminated(const ToolbarLayout& layout)
{
    std::vector<std::uint32_t> out(layout);
    out.push_back(0);
    return out;
}

// Without an override nothing is ever loaded, so DefineToolbar uses the default.
bool ToolbarDefinitionBase::LoadLayout(int, ToolbarLayout&) { return false; }

bool ToolbarDefinitionBase::SaveLayout(int, const ToolbarLayout&) { return false; }

void ToolbarDefinitionBase::DefineToolbar(int toolbarId, const std::vector<std::uint32_t>& defaultList)
{
    const ToolbarLayout defaults = LayoutFromTerminated(defaultList);
    ToolbarLayout stored;
    // LoadLayout must fill the list before it is checked, which the order of the && ensures. One
    // unknown command rejects the whole stored layout, while an empty one passes and gives a
    // toolbar without buttons.
    const bool usable =
        LoadLayout(toolbarId, stored) && std::all_of(stored.begin(), stored.end(), [&](std::uint32_t entry) {
            return entry == kToolbarSeparator || m_commands.Find(static_cast<std::int32_t>(entry));
        });
    m_layouts[toolbarId] = usable ? stored : defaults;
    m_defaultLayouts[toolbarId] = defaults;
}

bool ToolbarDefinitionBase::GetToolbarIds(std::vector<int>& ids) const
{
    for (const auto& entry : m_layouts)
        ids.push_back(entry.first);
    return !m_layouts.empty();
}

bool ToolbarDefinitionBase::GetLayout(int toolbarId, ToolbarLayout& layout) const
{
    layout.clear();
    const auto it = m_layouts.find(toolbarId);
    if (it == m_layouts.end())
        return false;
    layout = it->second;
    return true;
}

bool ToolbarDefinitionBase::GetDefaultLayout(int toolbarId, ToolbarLayout& layout) const
{
    layout.clear();
    const auto it = m_defaultLayouts.find(toolbarId);
    if (it == m_defaultLayouts.end())
        return false;
    layout = it->second;
    return true;
}

bool ToolbarDefinitionBase::ApplyLayout(int toolbarId, const ToolbarLayout& layout)
{
    const auto it = m_layouts.find(toolbarId);
    if (it == m_layouts.end())
        return false;
    // Just the current layout changes; GetDefaultLayout still gives what DefineToolbar was passed.
    it->second = layout;
    SaveLayout(toolbarId, layout);
    return true;
}

}  // namespace Zel::Controls
