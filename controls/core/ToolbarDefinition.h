#pragma once
// Toolbars described by definitions: per toolbar id an ordered list of command
// ids with separators, built at run time from the command set. This is the
// Qt-free half: the layouts, the fallback when a stored layout is unusable, and
// the plan of buttons and images a toolbar is built from.
#include "controls/core/CommandSet.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zel::Controls {

// A command id, or kToolbarSeparator. Stored lists end with an entry 0; in memory there is no terminator.
using ToolbarLayout = std::vector<std::uint32_t>;
inline constexpr std::uint32_t kToolbarSeparator = 0xFFFFFFFFu;

// Command kinds: 1 button, 3 drop-down, 5 drop-down that also asks for the drop arrows; others separators.
enum class ToolButtonStyle { Separator, Button, DropDown };
ToolButtonStyle ButtonStyleForKind(std::int32_t kind);

struct ToolbarSizes {
    int buttonWidth, buttonHeight, imageWidth, imageHeight;
};
// Size classes 1..4: 24, 32, 48 and 64-pixel images; any other: 16 x 15 images on 23 x 22 buttons.
ToolbarSizes ToolbarSizesFor(int sizeClass);
// The size class of a toolbar whose images are `imageWidth` pixels wide (64+ 4, 48+ 3, 32+ 2, 24+ 1, else 0).
int SizeClassFromImageWidth(int imageWidth);

struct ToolbarButtonPlan {
    std::uint32_t commandId = 0;  // 0 for a separator
    std::string name;             // "Separator" for a separator
    int imageIndex = 0;           // counted over commands only
    ToolButtonStyle style = ToolButtonStyle::Separator;
    std::int32_t iconId = 0;
};
struct ToolbarPlan {
    std::vector<ToolbarButtonPlan> buttons;  // in layout order
    std::vector<std::int32_t> iconIds;       // one per command button, in image-index order
    bool drawDropArrows = false;             // a kind-5 command is on the toolbar
};
// What a toolbar of `layout` holds. A command the set does not know (possible
// only in a default layout) gets no button and no image.
ToolbarPlan PlanToolbar(const ToolbarLayout& layout, const CommandSetBase& commands);

// The stored form: the entries followed by 0; decoding stops at the first 0.
ToolbarLayout LayoutFromTerminated(const std::vector<std::uint32_t>& entries);
std::vector<std::uint32_t> LayoutToTerminated(const ToolbarLayout& layout);

// The definitions of all toolbars: the current and the default layout per toolbar id.
class ToolbarDefinitionBase {
public:
    explicit ToolbarDefinitionBase(const CommandSetBase& commands) : m_commands(commands) {}
    virtual ~ToolbarDefinitionBase() = default;

    // A stored layout of the toolbar (an empty one counts); false when there is none.
    virtual bool LoadLayout(int toolbarId, ToolbarLayout& layout);
    virtual bool SaveLayout(int toolbarId, const ToolbarLayout& layout);

    // The stored layout becomes current when every command in it is known, else the
    // default (up to its terminating 0, when it has one); the default is always kept as default.
    void DefineToolbar(int toolbarId, const std::vector<std::uint32_t>& defaultList);
    // Whether any toolbar is defined; the ids ascending (appended).
    bool GetToolbarIds(std::vector<int>& ids) const;
    // Whether the id is defined; `layout` is emptied first.
    bool GetLayout(int toolbarId, ToolbarLayout& layout) const;
    bool GetDefaultLayout(int toolbarId, ToolbarLayout& layout) const;
    // Makes `layout` current and saves it; false (and nothing changed) for an undefined id.
    bool ApplyLayout(int toolbarId, const ToolbarLayout& layout);

    const CommandSetBase& Commands() const { return m_commands; }

private:
    const CommandSetBase& m_commands;
    std::map<int, ToolbarLayout> m_layouts;
    std::map<int, ToolbarLayout> m_defaultLayouts;
};

}  // namespace Zel::Controls
