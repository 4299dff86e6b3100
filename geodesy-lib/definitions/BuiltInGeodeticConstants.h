#pragma once
// Numbers the geodesy code relies on before any definition is read: the
// seven-parameter frame transformations of the Norway offshore models and
// the sets of EPSG coordinate-operation method codes the EPSG reader uses.
#include <array>
#include <cstdint>

namespace Zel::geo2::builtin {

// Translations in metres, rotations in radians, scale difference as a pure
// number (parts per million times 1e-6).
struct HelmertParameters {
    double tx, ty, tz;
    double rx, ry, rz;
    double scale;
};

// The four Norway offshore sets. The affine transformations are built with
// the rotations' signs reversed and composition mode 0.
inline constexpr HelmertParameters kNorwayOffshoreSet1{-82.981,   -99.719,   -110.709,  -5.076e-07,
                                                       1.503e-07, 3.898e-07, -3.143e-07};
inline constexpr HelmertParameters kNorwayOffshoreSet2{-1.51, -0.84, -3.5, -1.893e-06, -6.87e-07, -2.764e-06, 6.09e-07};
inline constexpr HelmertParameters kNorwayOffshoreSet3{-116.641,   -56.931,     -110.559, 4.3294e-06,
                                                       4.4651e-06, -4.4457e-06, -3.52e-06};
inline constexpr HelmertParameters kNorwayOffshoreSet4{-90.365,   -101.13,    -123.384, 1.6144e-06,
                                                       3.733e-07, 4.3342e-06, 1.994e-06};

// The sets each model applies, in order.
inline constexpr std::array<const HelmertParameters*, 2> kNorwayOffshore1991{&kNorwayOffshoreSet2,
                                                                             &kNorwayOffshoreSet1};
inline constexpr std::array<const HelmertParameters*, 3> kNorwayOffshore2001{&kNorwayOffshoreSet1, &kNorwayOffshoreSet3,
                                                                             &kNorwayOffshoreSet4};

// EPSG method codes, ascending.
inline constexpr std::array<std::int32_t, 3> kGridShiftMethodCodes{9613, 9614, 9615};
inline constexpr std::array<std::int32_t, 7> kGeographicDomainMethodCodes{1063, 9603, 9606, 9607, 9619, 9620, 9636};
inline constexpr std::array<std::int32_t, 7> kGeocentricDomainMethodCodes{1031, 1032, 1033, 1034, 1053, 1056, 1061};
inline constexpr std::array<std::int32_t, 6> kHelmertMethodCodes{1031, 1032, 1033, 9603, 9606, 9607};

}  // namespace Zel::geo2::builtin
