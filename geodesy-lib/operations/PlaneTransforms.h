#pragma once
// The two plane transforms of the drawing import (a scale per axis; the plane part of a block
// placement), and the bridges from the transform interface to the point functions of the
// CAD library.
#include "cad/dxf/EntityConversion.h"
#include "cad/geometry/model/Primitives.h"
#include "cad/geometry/model/Reprojection.h"
#include "geodesy-lib/operations/Transform.h"

namespace Zel::geo2 {

class coordinate_transform;

// (x fx, y fy, z fz).
class multiply : public transform {
public:
    double factor_x, factor_y, factor_z;

    explicit multiply(double s) : factor_x(s), factor_y(s), factor_z(s) {}
    multiply(double fx, double fy, double fz) : factor_x(fx), factor_y(fy), factor_z(fz) {}
    point3d forward(const point3d& p) const override { return {p.x * factor_x, p.y * factor_y, p.z * factor_z}; }
    std::unique_ptr<transform> clone() const override { return std::make_unique<multiply>(*this); }
    // The reciprocal factors, without a test: a zero factor gives an infinite one.
    std::unique_ptr<transform> inverse() const override
    {
        return std::make_unique<multiply>(1.0 / factor_x, 1.0 / factor_y, 1.0 / factor_z);
    }
    std::uint32_t type_code() const override { return four_cc("mult"); }
};

// (m00 x + m01 y + tx, m10 x + m11 y + ty, z).
class conformal_2d : public transform {
public:
    double m00, m10, m01, m11, tx, ty;

    conformal_2d(double a00, double a10, double a01, double a11, double x, double y)
        : m00(a00), m10(a10), m01(a01), m11(a11), tx(x), ty(y)
    {
    }
    point3d forward(const point3d& p) const override
    {
        return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty, p.z};
    }
    std::unique_ptr<transform> clone() const override { return std::make_unique<conformal_2d>(*this); }
    // Throws std::runtime_error "conformal_matrix::inverse: determinant is 0".
    std::unique_ptr<transform> inverse() const override;
    std::uint32_t type_code() const override { return four_cc("con2"); }
};

// A point function running `t.forward` on a copy of `t`.
cad::vertex_transform vertex_function(const transform& t);

// Reprojects the "WGS84" layers of a CAD file (cad::reproject_cad_file). A point the
// transform cannot convert (an invalid path, or the (0, 0, 0) of a failed conversion of
// another point) fails its layer, which keeps its coordinates.
void reproject_cad_file(cad::group& root, const coordinate_transform& t);

}  // namespace Zel::geo2
