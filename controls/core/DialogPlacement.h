#pragma once
// The window rectangle a resizable dialog keeps from one run to the next, in
// its settings section: "Version" (dword, 1) and "Dialog Rectangle" (16 bytes:
// left, top, right, bottom as signed 32-bit little-endian integers).
#include "foundation/settings/OsUtils.h"

#include <optional>
#include <vector>

class ISettingsProvider;

namespace Zel::Controls {

inline constexpr std::uint32_t kDialogPlacementVersion = 1;

struct RestoredPlacement {
    bool found = false;                // stored settings of the current version were read
    std::optional<ScreenRect> moveTo;  // where to move the dialog; none: stay where it is
};

// The restore rule: nothing without settings, a version other than 1 or a
// rectangle shorter than 16 bytes; an empty rectangle is found but moves nothing;
// otherwise the rectangle kept on the screens (size unchanged).
RestoredPlacement RestoreDialogRect(ISettingsProvider* settings, const std::vector<ScreenRect>& monitors,
                                    int primaryWidth, int primaryHeight);
// Stores the rectangle unless the dialog is minimised or maximised; write
// failures are ignored. False when nothing was written.
bool SaveDialogRect(ISettingsProvider& settings, const ScreenRect& rect, bool minimisedOrMaximised);

// Where a window opens: its rectangle (frame included) no larger than `area`
// (the screen's available area) and moved by the least amount that puts it
// inside; a window inside already stays.
ScreenRect KeepRectInside(const ScreenRect& rect, const ScreenRect& area);

}  // namespace Zel::Controls
