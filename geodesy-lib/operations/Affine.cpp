/*
 * Applies, inverts and composes 3-D affine maps, and turns Helmert datum shift parameters into
 * such maps. build_helmert_affine chains rotation_scale, translation_matrix and affine_product
 * into one matrix, which an affine object can then apply to points. The way back comes from
 * affine_inverse or, when the object carries its own reverse matrix, from that one.
 * invert_helmert_parameters works on the parameters instead of the matrix and writes them back in
 * the caller's units.
 */
#include "geodesy-lib/operations/Affine.h"

#include "database/codecs/HelmertParameters.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <cmath>

namespace Zel::geo2 {

std::unique_ptr<transform> affine::inverse() const
{
    // Swapping the two matrices keeps the pair together, so inverting twice gives back the
    // original map without any numerical inversion.
    if (has_reverse)
        return std::make_unique<affine>(reverse, matrix);
    return std::make_unique<affine>(affine_inverse(matrix));
}

std::size_t affine::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    const double* a = matrix.data();
    for (std::size_t i = 0; i < count; ++i) {
        // The point is copied before out[i] is written, so in and out may be the same array.
        const point3d p = in[i];
        out[i] = point3d{a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12], a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
                         a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14]};
    }
    return 0;
}

matrix4 affine_inverse(const matrix4& m)
{
    auto at = [&m](int r, int c) { return m[r + 4 * c]; };
    // Cofactors of the linear part.
    const double c00 = at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
    // The sign of each cofactor is folded into the order of its two products, so no minus has to
    // be applied where they are used.
    const double c01 = at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2);
    const double c02 = at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0);
    const double det = at(0, 0) * c00 + at(0, 1) * c01 + at(0, 2) * c02;
    if (det == 0.0)
        throw geo_error(zero_determinant_message);
    const double c10 = at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2);
    const double c11 = at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0);
    const double c12 = at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1);
    const double c20 = at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1);
    const double c21 = at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2);
    const double c22 = at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0);
    matrix4 r{};
    auto set = [&r](int row, int col, double v) { r[row + 4 * col] = v; };
    // Inverse = adjugate / det; the adjugate is the transposed cofactor matrix.
    set(0, 0, c00 / det), set(0, 1, c10 / det), set(0, 2, c20 / det);
    set(1, 0, c01 / det), set(1, 1, c11 / det), set(1, 2, c21 / det);
    set(2, 0, c02 / det), set(2, 1, c12 / det), set(2, 2, c22 / det);
    // The new translation is the old one sent through the inverted linear part and negated, so the
    // nine elements above must be set first. Scaling by 2 with a shift of 10 inverts to scaling by
    // 0.5 with a shift of -5.
    for (int row = 0; row < 3; ++row)
        set(row, 3, -(r[row] * m[12] + r[row + 4] * m[13] + r[row + 8] * m[14]));
    r[15] = 1.0;
    return r;
}

matrix4 affine_product(const matrix4& a, const matrix4& b)
{
    matrix4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[row + 4 * k] * b[k + 4 * c];
            r[row + 4 * c] = s;
        }
    return r;
}

matrix4 translation_matrix(const point3d& t)
{
    matrix4 m = identity_matrix4;
    m[12] = t.x, m[13] = t.y, m[14] = t.z;
    return m;
}

namespace {

// Row-major rows to the column-major linear part of an affine.
matrix4 linear_matrix(const double (&rows)[3][3])
{
    matrix4 m = identity_matrix4;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r + 4 * c] = rows[r][c];
    return m;
}

// m·R with R the record's rotation of the variant; the coordinate-frame angles are the
// position-vector ones negated.
matrix4 rotation_scale(const point3d& rot, double d, int variant)
{
    const double m = 1.0 + d;
    const codecs::Matrix3 r = codecs::HelmertRotation({-rot.x, -rot.y, -rot.z}, variant);
    double rows[3][3];
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            rows[i][j] = m * r[i][j];
    return linear_matrix(rows);
}

}  // namespace

matrix4 build_helmert_affine(const point3d& pivot, const point3d& translation, const point3d& rotation,
                             double scale_difference, int variant)
{
    const matrix4 sr = rotation_scale(rotation, scale_difference, variant);
    // The pivot is moved to the origin, the rotation and scale act there, and the way back adds
    // the translation, so the pivot itself lands on pivot + translation.
    const point3d shift{pivot.x + translation.x, pivot.y + translation.y, pivot.z + translation.z};
    return affine_product(translation_matrix(shift),
                          affine_product(sr, translation_matrix(point3d{-pivot.x, -pivot.y, -pivot.z})));
}

void invert_helmert_parameters(point3d& pivot, point3d& translation, point3d& rotation, double& scale_difference,
                               int rotation_convention, int variant, double linear_factor, double angle_factor,
                               double scale_factor)
{
    // The work is done on the scaled values and the factors are divided out again at the end, so
    // none of them may be zero.
    point3d p{pivot.x * linear_factor, pivot.y * linear_factor, pivot.z * linear_factor};
    point3d t{translation.x * linear_factor, translation.y * linear_factor, translation.z * linear_factor};
    point3d r{-rotation.x * angle_factor, -rotation.y * angle_factor, -rotation.z * angle_factor};
    double d = scale_difference * scale_factor;
    const bool pivoted = p.x != 0.0 || p.y != 0.0 || p.z != 0.0;
    if (pivoted || variant == 2) {
        // Negated parameters; a pivot moves by the translation (variant 2 about the origin stays there,
        // as the classic shift reverses it).
        if (pivoted)
            p = point3d{p.x + t.x, p.y + t.y, p.z + t.z};
        t = point3d{-t.x, -t.y, -t.z};
        d = -d;
    } else {
        // The inverse scale is 1 / (1 + d), and its difference from 1 is -d / (1 + d): 0.25
        // becomes -0.2, as 1.25 · 0.8 = 1.
        d = -d / (1.0 + d);
        // The matrix is formed in the coordinate-frame sense.
        const point3d cf = rotation_convention == 1 ? point3d{-r.x, -r.y, -r.z} : r;
        const matrix4 m = rotation_scale(cf, d, variant);
        // m already holds the reversed rotation and scale, so the reverse shift is -(m·t). With no
        // rotation, d = 0.25 and t.x = 10 it is -8: x = 0 goes to 10 and returns as 0.8 · 10 - 8 =
        // 0.
        t = point3d{-(m[0] * t.x + m[4] * t.y + m[8] * t.z), -(m[1] * t.x + m[5] * t.y + m[9] * t.z),
                    -(m[2] * t.x + m[6] * t.y + m[10] * t.z)};
    }
    // Rounding residue, and the -0.0 left by negating a zero, become plain 0.0. The limits are
    // applied before the factors are divided out, so they do not vary with the caller's units.
    auto tiny = [](double& v, double limit) {
        if (std::fabs(v) < limit)
            v = 0.0;
    };
    tiny(r.x, 1e-9), tiny(r.y, 1e-9), tiny(r.z, 1e-9), tiny(d, 1e-9);
    tiny(t.x, 1e-6), tiny(t.y, 1e-6), tiny(t.z, 1e-6), tiny(p.x, 1e-6), tiny(p.y, 1e-6), tiny(p.z, 1e-6);
    pivot = point3d{p.x / linear_factor, p.y / linear_factor, p.z / linear_factor};
    translation = point3d{t.x / linear_factor, t.y / linear_factor, t.z / linear_factor};
    rotation = point3d{r.x / angle_factor, r.y / angle_factor, r.z / angle_factor};
    scale_difference = d / scale_factor;
}

}  // namespace Zel::geo2
