/*
 * Turns a stored datum shift into working parameters and derives the forward and backward
 * transformation from them. From settles units, rotation sign and matrix kind once, so the later
 * methods choose their formula by the kind alone. The inverse rotation, scale and translation
 * belong together: taking one of them from another kind would give a way back that matches
 * neither.
 */
#include "database/codecs/HelmertParameters.h"

#include <cmath>
#include <numbers>

#include "database/codecs/GeodeticRecords.h"

namespace Zel::geo2::codecs {

// An arc-second is π / (180 · 3600), about 4.848e-6 radians.
double RadiansPerRotationUnit(std::int32_t unit)
{
    // Every code but microradians is arc-seconds.
    return unit == kRotationMicroradians ? 1e-6 : std::numbers::pi / 648000.0;
}

double ArcSecondsPerRotationUnit(std::int32_t unit)
{
    // Arc-seconds return exactly 1.0 without a division; a microradian gives about 0.2063.
    return unit == kRotationArcSeconds ? 1.0
                                       : RadiansPerRotationUnit(unit) / RadiansPerRotationUnit(kRotationArcSeconds);
}

HelmertParameters HelmertParameters::From(const DatumShiftRecord& record)
{
    HelmertParameters p;
    p.translation = record.translation;
    double factor = RadiansPerRotationUnit(record.rotationUnit);
    // Only bit 0 decides the sense. The sign sits in the factor, so it reaches the three rotations
    // but neither translation nor scale.
    if (record.convention & 1)  // coordinate frame
        factor = -factor;
    for (std::size_t i = 0; i < 3; ++i)
        p.rotation[i] = factor * record.rotation[i];
    // For example, 2.5 ppm gives 1.0000025.
    p.scale = 1.0 + record.scalePpm * 1e-6;
    // The record's inversion field holds the matrix kind; a stored 7, say, becomes kMatrixExact.
    const std::int32_t kind = record.inversion;
    p.matrixKind = kind == kMatrixSmallAngle || kind == kMatrixSmallAngleNegated ? kind : kMatrixExact;
    return p;
}

Matrix3 HelmertRotation(const std::array<double, 3>& r, std::int32_t kind)
{
    const double x = r[0], y = r[1], z = r[2];
    // Kinds 1 and 2 share the forward matrix and differ only on the way back.
    if (kind == kMatrixSmallAngle || kind == kMatrixSmallAngleNegated)
        return Matrix3{{{1.0, -z, y}, {z, 1.0, -x}, {-y, x, 1.0}}};
    const double cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
                 sz = std::sin(z);
    // Rz·Ry·Rx
    return Matrix3{{{cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
                    {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
                    {-sy, cy * sx, cy * cx}}};
}

Matrix3 HelmertInverseRotation(const std::array<double, 3>& r, std::int32_t kind)
{
    // I + W is not orthogonal, so its transpose is not its inverse. The divisor n is at least 1,
    // so the division cannot fail on zero angles.
    if (kind == kMatrixSmallAngle) {
        // (I − W + w·wᵀ) / (1 + |w|²), the exact inverse of I + W
        const double n = 1.0 + r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
        const double skew[3][3] = {{0, -r[2], r[1]}, {r[2], 0, -r[0]}, {-r[1], r[0], 0}};
        Matrix3 inv{};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j)
                inv[i][j] = ((i == j ? 1.0 : 0.0) - skew[i][j] + r[i] * r[j]) / n;
        return inv;
    }
    // The transpose is the true inverse for kind 0, a pure rotation. For kind 2 it equals I − W,
    // the same as negating the angles.
    const Matrix3 m = HelmertRotation(r, kind);
    Matrix3 t{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            t[j][i] = m[i][j];
    return t;
}

Matrix3 HelmertParameters::Rotation() const { return HelmertRotation(rotation, matrixKind); }
Matrix3 HelmertParameters::InverseRotation() const { return HelmertInverseRotation(rotation, matrixKind); }
double HelmertParameters::InverseScale() const
{
    // With a scale of 1.000001, kind 2 gives 0.999999 and the reciprocal 0.999999000001.
    return matrixKind == kMatrixSmallAngleNegated ? 2.0 - scale : 1.0 / scale;
}

namespace {
std::array<double, 3> Times(const Matrix3& m, const std::array<double, 3>& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}
}  // namespace

std::array<double, 3> HelmertParameters::InverseTranslation() const
{
    if (matrixKind == kMatrixSmallAngleNegated)
        return {-translation[0], -translation[1], -translation[2]};
    // Solving Y = T + s·R·X for X leaves −s⁻¹·R⁻¹·T as the constant part, so the translation must
    // pass through the inverse rotation and scale as well.
    const std::array<double, 3> back = Times(InverseRotation(), translation);
    const double s = InverseScale();
    return {-s * back[0], -s * back[1], -s * back[2]};
}

}  // namespace Zel::geo2::codecs
