/*
 * Turns a velocity profile into integer line segments and the window that holds them.
 * ComputeChartGeometry first picks the vertical quantity, then takes origin and extent from the
 * smallest and largest values, and last joins neighbouring samples in item order. Coordinates pass
 * through Window and spans through Extent, so both stay within int range.
 */
#include "soundvelocity/ProfileChart.h"

#include <algorithm>
#include <cmath>

namespace Zel::Svp {

namespace {

// Saturates instead of overflowing the cast; NaN also fails the range test and gives INT32_MIN.
int Window(double value)
{
    const double v = kChartScale * value;
    if (!(v > -2147483648.0 && v < 2147483647.0))
        return v > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int>(v);
}

int Extent(double span)
{
    const double v = std::ceil(kChartScale * span);
    if (!(v >= 1.0))
        return 1;
    return v < 2147483647.0 ? static_cast<int>(v) : INT32_MAX;
}

}  // namespace

ChartGeometry ComputeChartGeometry(const CVelocityProfile& profile, int32_t horizontal, bool usePressure)
{
    ChartGeometry g;
    const auto& items = profile.Items();
    if (items.empty())
        return g;
    g.empty = false;
    // Pressure replaces depth only when smallest and largest depth are both zero, that is, when
    // the profile carries no depths.
    g.pressureMode = usePressure && profile.GetStatistic(SvpDepth, kSvpStatMin) == 0.0 &&
                     profile.GetStatistic(SvpDepth, kSvpStatMax) == 0.0;
    auto vertical = [&](const CVelocityProfileItem& item) {
        return g.pressureMode ? item.pressure * kChartPressureToDepth : item.depth;
    };
    double minV = vertical(items.front());
    double maxV = minV;
    for (const auto& item : items) {
        minV = std::min(minV, vertical(item));
        maxV = std::max(maxV, vertical(item));
    }
    const double minH = profile.GetStatistic(horizontal, kSvpStatMin);
    const double maxH = profile.GetStatistic(horizontal, kSvpStatMax);
    g.originX = Window(minH);
    g.originY = Window(minV);
    g.extentX = Extent(maxH - minH);
    g.extentY = Extent(maxV - minV);

    int split = -1;
    if (profile.HasUpcast())
        split = g.pressureMode ? profile.IndexOfMaxPressure() : profile.IndexOfMaxDepth();
    for (size_t i = 1; i < items.size(); ++i) {
        ChartSegment s{};
        s.x1 = Window(items[i - 1].Value(horizontal));
        s.y1 = Window(vertical(items[i - 1]));
        s.x2 = Window(items[i].Value(horizontal));
        s.y2 = Window(vertical(items[i]));
        // Segment i ends at sample i: with split 3, segments 1 to 3 are down-cast and 4 onwards
        // up-cast.
        s.colourKind = split < 0 ? kChartUpcastColourKind
                                 : (static_cast<int>(i) <= split ? kChartDowncastColourKind : kChartUpcastColourKind);
        g.segments.push_back(s);
    }
    return g;
}

}  // namespace Zel::Svp
