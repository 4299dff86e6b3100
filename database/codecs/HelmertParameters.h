#pragma once
// The seven (or ten) Helmert parameters of a datum shift record (206) in working
// units, and the one rotation matrix every path forms from them.
//
// Rotations come in radians in the position-vector sense: a coordinate-frame record
// has them negated. The matrix kind says how the three angles form the rotation R
// and its inverse; with scale factor s, translation T and (for ten parameters) the
// centre C, a point X goes to C + T + s·R·(X − C).
//   0 exact: R = Rz(rz)·Ry(ry)·Rx(rx), the axis rotations applied x first; the
//     inverse is its transpose and 1/s, so a shift there and back is the identity.
//   1 small-angle: R = I + W with W the skew matrix of (rx, ry, rz)
//     ([[1, −rz, ry], [rz, 1, −rx], [−ry, rx, 1]]); the inverse is the exact
//     inverse of that matrix, (I − W + w·wᵀ)/(1 + |w|²), and 1/s.
//   2 small-angle, reversed by negating the parameters: the same R forward; back
//     with Rᵀ = I − W, 2 − s and −T (the sign change of every parameter).
// Kinds 1 and 2 forward are EPSG's position-vector and coordinate-frame
// transformations (methods 9606, 9607, 1033, 1032; IOGP Guidance Note 7-2); kind 0
// applies the same three axis rotations without linearising them.
#include <array>
#include <cstdint>

namespace Zel::geo2::codecs {

struct DatumShiftRecord;

// The rotation unit codes of a record 206.
inline constexpr std::int32_t kRotationArcSeconds = 0, kRotationMicroradians = 1;
// The matrix kinds (the record's field at byte 24).
inline constexpr std::int32_t kMatrixExact = 0, kMatrixSmallAngle = 1, kMatrixSmallAngleNegated = 2;

// Radians per unit of a rotation unit code: 1 microradian; 0 and every other code
// arc-second.
double RadiansPerRotationUnit(std::int32_t unit);
// Arc-seconds per unit of a rotation unit code (what the editors and reports show).
double ArcSecondsPerRotationUnit(std::int32_t unit);

using Matrix3 = std::array<std::array<double, 3>, 3>;

struct HelmertParameters {
    std::array<double, 3> translation{};     // the record's length unit
    std::array<double, 3> rotation{};        // radians, position-vector sense
    double scale = 1.0;                      // 1 + ppm·1e-6
    std::int32_t matrixKind = kMatrixExact;  // 0, 1 or 2 (any other stored value reads as 0)

    static HelmertParameters From(const DatumShiftRecord& record);

    Matrix3 Rotation() const;         // R of the forward direction
    Matrix3 InverseRotation() const;  // the R of the way back, by the kind
    double InverseScale() const;      // the s of the way back, by the kind
    // The translation of the way back: −s⁻¹·R⁻¹·T (kinds 0 and 1) or −T (kind 2).
    std::array<double, 3> InverseTranslation() const;
};

// The rotation of a kind from position-vector angles in radians.
Matrix3 HelmertRotation(const std::array<double, 3>& rotation, std::int32_t kind);
Matrix3 HelmertInverseRotation(const std::array<double, 3>& rotation, std::int32_t kind);

}  // namespace Zel::geo2::codecs
