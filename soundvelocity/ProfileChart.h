#pragma once
// The geometry of a profile chart: a quantity across against depth (or a depth
// derived from pressure) downwards, the down-cast and the up-cast in their own
// colours. Values are scaled by 100 into integer window units.
#include <cstdint>
#include <vector>

#include "soundvelocity/VelocityProfile.h"

namespace Zel::Svp {

inline constexpr int kChartBackgroundColourKind = 19;
inline constexpr int kChartDowncastColourKind = 14;
inline constexpr int kChartUpcastColourKind = 11;
inline constexpr double kChartPressureToDepth = 9.7976432222;
inline constexpr double kChartScale = 100.0;

struct ChartSegment {
    int x1, y1, x2, y2;
    int colourKind;
};

struct ChartGeometry {
    bool empty = true;
    bool pressureMode = false;
    int originX = 0;
    int originY = 0;
    int extentX = 1;
    int extentY = 1;
    std::vector<ChartSegment> segments;
};

// `horizontal` is the eSvpField drawn across.
ChartGeometry ComputeChartGeometry(const CVelocityProfile& profile, int32_t horizontal, bool usePressure);

}  // namespace Zel::Svp
