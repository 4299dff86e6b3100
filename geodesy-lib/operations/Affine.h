#pragma once

// General 3-D affine transforms held as 4x4 column-major matrices, and the Helmert matrices built
// from them.

#include "geodesy-lib/operations/Transform.h"

#include <array>

namespace Zel::geo2 {

// Column-major 4x4: element (row r, column c) at r + 4c; rows 0-2 of column 3 are the translation.
using matrix4 = std::array<double, 16>;

inline constexpr matrix4 identity_matrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class affine : public transform {
public:
    affine() : matrix(identity_matrix4) {}
    explicit affine(const matrix4& m) : matrix(m) {}
    // An affine whose way back is `back` rather than the inverse of `m` (a Helmert
    // transformation of matrix variant 2 is reversed by negating its parameters).
    affine(const matrix4& m, const matrix4& back) : matrix(m), reverse(back), has_reverse(true) {}

    point3d forward(const point3d& in) const override
    {
        const double* a = matrix.data();
        return point3d{a[0] * in.x + a[4] * in.y + a[8] * in.z + a[12], a[1] * in.x + a[5] * in.y + a[9] * in.z + a[13],
                       a[2] * in.x + a[6] * in.y + a[10] * in.z + a[14]};
    }
    std::unique_ptr<transform> clone() const override
    {
        return has_reverse ? std::make_unique<affine>(matrix, reverse) : std::make_unique<affine>(matrix);
    }
    // The given way back, else the inverse matrix; raises geo_error when the linear part is singular.
    std::unique_ptr<transform> inverse() const override;
    int method_code() const override { return 9624; }
    std::string method_name() const override { return "Affine Parametric"; }
    std::uint32_t type_code() const override { return four_cc("affp"); }
    std::size_t forward_array(const point3d* in, point3d* out, std::size_t count) const override;

    const matrix4& get_matrix() const { return matrix; }

private:
    alignas(16) matrix4 matrix;
    alignas(16) matrix4 reverse = identity_matrix4;
    bool has_reverse = false;
};

inline constexpr const char* zero_determinant_message = "geo2::inverse matrix has zero determinant";

// The inverse of an affine matrix (cofactors of the linear part); geo_error when its determinant is 0.
matrix4 affine_inverse(const matrix4& m);
// A·B: B is applied first.
matrix4 affine_product(const matrix4& a, const matrix4& b);
matrix4 translation_matrix(const point3d& t);

// T(p)·T(t)·S·R·T(-p) with rotations in the coordinate-frame sense (radians), scale difference d and
// the matrix variant of a datum shift record (codecs::HelmertRotation): 0 exact rotation
// R3(rz)·R2(ry)·R1(rx), 1 and 2 linearised (2 differs only in how it is reversed).
matrix4 build_helmert_affine(const point3d& pivot, const point3d& translation, const point3d& rotation,
                             double scale_difference, int variant);

// Inverts Helmert parameters in place; values are in the given units and come back in them. With a
// pivot or in variant 2 the parameters are negated (a pivot moves by the translation), otherwise the
// translation is the exact inverse's.
void invert_helmert_parameters(point3d& pivot, point3d& translation, point3d& rotation, double& scale_difference,
                               int rotation_convention, int variant, double linear_factor, double angle_factor,
                               double scale_factor);

}  // namespace Zel::geo2
