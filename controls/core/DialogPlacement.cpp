#include "controls/core/DialogPlacement.h"

#include "foundation/settings/SettingsProvider.h"

#include <array>
#include <cstdint>

namespace Zel::Controls {

namespace {
std::int32_t Int32At(const std::array<std::uint8_t, 16>& b, int at)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
                                     static_cast<std::uint32_t>(b[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void PutInt32(std::array<std::uint8_t, 16>& b, int at, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}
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
    std::array<std::uint8_t, 16> zeros{}, ones{};
    ones.fill(0xFF);
    if (!settings->Read("Dialog Rectangle", zeros.data(), 16) || !settings->Read("Dialog Rectangle", ones.data(), 16) ||
        zeros != ones)
        return out;
    out.found = true;
    ScreenRect rect{Int32At(zeros, 0), Int32At(zeros, 4), Int32At(zeros, 8), Int32At(zeros, 12)};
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
    std::array<std::uint8_t, 16> bytes{};
    PutInt32(bytes, 0, rect.left);
    PutInt32(bytes, 4, rect.top);
    PutInt32(bytes, 8, rect.right);
    PutInt32(bytes, 12, rect.bottom);
    settings.Write("Version", kDialogPlacementVersion);
    settings.Write("Dialog Rectangle", bytes.data(), 16);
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
