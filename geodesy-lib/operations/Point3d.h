#pragma once

// The three-component point every transform maps.

namespace Zel::geo2 {

// The argument and result of every transform: (x, y, z), for example (longitude, latitude, height).
struct point3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const point3d&, const point3d&) = default;
};

}  // namespace Zel::geo2
