#pragma once
// An affine map of space: p -> L p + t with a 3 x 3 matrix L (row major) and a translation t.
// Maps compose as matrices: (a * b)(p) = a(b(p)).
#include "cad/geometry/Vertex.h"

#include <array>
#include <cmath>

namespace Zel::cad {

struct affine_3d {
    using point = vertex3d<double, double>;

    std::array<double, 9> l{1, 0, 0, 0, 1, 0, 0, 0, 1};
    point t{};

    point apply(const point& p) const
    {
        return {l[0] * p.x + l[1] * p.y + l[2] * p.z + t.x, l[3] * p.x + l[4] * p.y + l[5] * p.z + t.y,
                l[6] * p.x + l[7] * p.y + l[8] * p.z + t.z};
    }
    // The linear part alone, for directions.
    point linear(const point& v) const
    {
        return {l[0] * v.x + l[1] * v.y + l[2] * v.z, l[3] * v.x + l[4] * v.y + l[5] * v.z,
                l[6] * v.x + l[7] * v.y + l[8] * v.z};
    }

    friend affine_3d operator*(const affine_3d& a, const affine_3d& b)
    {
        affine_3d r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.l[3 * i + j] = a.l[3 * i] * b.l[j] + a.l[3 * i + 1] * b.l[3 + j] + a.l[3 * i + 2] * b.l[6 + j];
        r.t = a.apply(b.t);
        return r;
    }

    static affine_3d translation(const point& d)
    {
        affine_3d r;
        r.t = d;
        return r;
    }
    static affine_3d scaling(double sx, double sy, double sz)
    {
        affine_3d r;
        r.l = {sx, 0, 0, 0, sy, 0, 0, 0, sz};
        return r;
    }
    // The turn by `angle` (radians, counter-clockwise seen from +z) about the z axis.
    static affine_3d rotation_z(double angle)
    {
        const double c = std::cos(angle), s = std::sin(angle);
        affine_3d r;
        r.l = {c, -s, 0, s, c, 0, 0, 0, 1};
        return r;
    }
    // The map taking the unit axes to x, y and z (the columns of L).
    static affine_3d from_axes(const point& x, const point& y, const point& z)
    {
        affine_3d r;
        r.l = {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
        return r;
    }
};

}  // namespace Zel::cad
