#pragma once
// The outline page's view settings kept from one run to the next in the
// section "CVesselPageShapeNew" of the user's settings.
#include "objects/outline/Shape.h"

class ISettingsProvider;

namespace Zel::ObjectEditors {

struct OutlinePageSettings {
    int viewMode = Zel::Objects::ViewTop;
    bool showCoG = true;
    bool showNodes = false;
    bool autoZoom = false;
};

inline constexpr const char* kOutlinePageSettingsSection = "CVesselPageShapeNew";

// Missing values keep their defaults; a stored view other than top,
// starboard or aft gives the top view. A null provider reads nothing.
OutlinePageSettings LoadOutlinePageSettings(ISettingsProvider* store);
void SaveOutlinePageSettings(const OutlinePageSettings& settings, ISettingsProvider* store);

}  // namespace Zel::ObjectEditors
