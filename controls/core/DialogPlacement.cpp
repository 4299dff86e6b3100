#include "controls/core/DialogPlacement.h"

#include "foundation/bytes/FieldTable.h"
#include "foundation/settings/SettingsProvider.h"

#include <array>
#include <cstdint>
#include <tuple>

namespace Zel::Controls {

namespace {

// The "Dialog Rectangle" value: left, top, right and bottom, little-endian int32.
constexpr std::size_t kRectangleSize = 16;
const auto kRectangleFields = std::tuple{
    Codecs::Fields::Number{0, &ScreenRect::left},
    Codecs::Fields::Number{4, &ScreenRect::top},
    Codecs::Fields::Number{8, &ScreenRect::right},
    Codecs::Fields::Number{12, &ScreenRect::bottom},
};

}  // namespace

RestoredPlacement RestoreDialogRect(ISettingsProvider* settings, const std::vector<ScreenRect>& monitors,
                                    int primaryWidth, int primaryHeight)
{
    RestoredPlacement out;
    if (!settings)
        return out;
    std::uint32_t version = 0;
    if (!settings->Read("Version", version) || version != kDialogPlacementVersion)
        return out;
    // A shorter value fills only its own bytes: read twice over different
    // fillings and take the rectangle only when both agree.
    std::array<std::uint8_t, kRectangleSize> zeros{}, ones{};
    ones.fill(0xFF);
    if (!settings->Read("Dialog Rectangle", zeros.data(), kRectangleSize) ||
        !settings->Read("Dialog Rectangle", ones.data(), kRectangleSize) || zeros != ones)
        return out;
    out.found = true;
    ScreenRect rect = Codecs::Fields::Read<ScreenRect>(zeros, kRectangleFields);
    if (rect.right == rect.left || rect.bottom == rect.top)
        return out;
    KeepRectOnScreen(rect, monitors, primaryWidth, primaryHeight);
    out.moveTo = rect;
    return out;
}

bool SaveDialogRect(ISettingsProvider& settings, const ScreenRect& rect, bool minimisedOrMaximised)
{
    if (minimisedOrMaximised)
        return false;
    std::array<std::uint8_t, kRectangleSize> bytes{};
    Codecs::Fields::Write(rect, bytes, kRectangleFields);
    settings.Write("Version", kDialogPlacementVersion);
    settings.Write("Dialog Rectangle", bytes.data(), kRectangleSize);
    return true;
}

ScreenRect KeepRectInside(const ScreenRect& rect, const ScreenRect& area)
{
    // One axis: the extent cut to the area's, then shifted in from the far side and the near side.
    auto fit = [](std::int32_t& low, std::int32_t& high, std::int32_t areaLow, std::int32_t areaHigh) {
        if (high - low > areaHigh - areaLow)
            high = low + (areaHigh - areaLow);
        if (high > areaHigh) {
            low -= high - areaHigh;
            high = areaHigh;
        }
        if (low < areaLow) {
            high += areaLow - low;
            low = areaLow;
        }
    };
    ScreenRect out = rect;
    if (area.right <= area.left || area.bottom <= area.top)
        return out;
    fit(out.left, out.right, area.left, area.right);
    fit(out.top, out.bottom, area.top, area.bottom);
    return out;
}

}  // namespace Zel::Controls
