#pragma once
// A point shifted by the Helmert parameters of a record (no centre): T + s·R·X forward, and
// back by the kind's inverse rotation, scale and translation. The tests' own application,
// to check records against; the product applies shifts through the geodesy library.
#include <array>
#include <cstddef>

#include "database/codecs/HelmertParameters.h"

namespace TamsoraTest {

inline std::array<double, 3> HelmertShifted(const Zel::geo2::codecs::HelmertParameters& p,
                                            const std::array<double, 3>& xyz, bool back = false)
{
    const auto r = back ? p.InverseRotation() : p.Rotation();
    const auto t = back ? p.InverseTranslation() : p.translation;
    const double s = back ? p.InverseScale() : p.scale;
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = t[i] + s * (r[i][0] * xyz[0] + r[i][1] * xyz[1] + r[i][2] * xyz[2]);
    return out;
}

}  // namespace TamsoraTest
