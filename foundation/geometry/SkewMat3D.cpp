/*
 * Keeps a rotation about the third axis together with the horizontal offset it implies, and the
 * distance, factor and azimuth behind both. Set derives matrix and offset from the parameters;
 * SetFromMatrix and SetDistance go the other way and recover factor and azimuth from a given
 * offset. The inherited matrix methods change only the matrix, so after them the offset and
 * parameters still describe the earlier state. The two static functions apply a full attitude to a
 * vector and add a base point.
 */
#include "foundation/geometry/SkewMat3D.h"

#include <cmath>

using namespace geometry_constants;

CSkewMat3D::CSkewMat3D() : offset{0.0, 0.0, 0.0}, distance(0.0), factor(0.0), azimuth(0.0) {}

CSkewMat3D::CSkewMat3D(double distance_, double factor_, double azimuth_, bool radians) : CSkewMat3D()
{
    Set(distance_, factor_, azimuth_, radians);
}

CSkewMat3D& CSkewMat3D::operator=(const CSkewMat3D& other)
{
    // Matrix, offset and parameters are copied together, as they describe one state.
    if (&other != this) {
        CRotMat3D::operator=(other);
        for (int i = 0; i < 3; ++i)
            offset[i] = other.offset[i];
        distance = other.distance;
        factor = other.factor;
        azimuth = other.azimuth;
    }
    return *this;
}

void CSkewMat3D::Set(double distance_, double factor_, double azimuth_, bool radians)
{
    // The matrix must be in place before Transform turns the offset. Distance 10, factor 0.5 and
    // azimuth 90 degrees give (0, 5, 0), then (5, 0, 0) up to rounding.
    SetRotation(3, azimuth_, radians);
    offset[0] = 0.0;
    offset[1] = distance_ * factor_;
    offset[2] = 0.0;
    Transform(offset);
    distance = distance_;
    factor = factor_;
    azimuth = radians ? azimuth_ : azimuth_ * kDegToRad;
}

void CSkewMat3D::Set(int, double distance_, double factor_, double azimuth_, bool radians)
{
    Set(distance_, factor_, azimuth_, radians);
}

void CSkewMat3D::SetFromMatrix(const double m_[9], const double t[3], const double* distance_)
{
    // The offset must be stored before SetDistance reads it. The azimuth comes from that offset,
    // not from the matrix.
    SetFromArray(m_);
    for (int i = 0; i < 3; ++i)
        offset[i] = t[i];
    SetDistance(distance_);
}

void CSkewMat3D::SetDistance(const double* distance_)
{
    // A null pointer counts as distance 0, which leaves factor and azimuth at 0 and avoids the
    // division. Matrix and offset stay untouched.
    distance = distance_ != nullptr ? *distance_ : 0.0;
    factor = 0.0;
    azimuth = 0.0;
    if (distance != 0.0) {
        // Only the horizontal part counts. Offset (3, 4, 0) with distance 10 gives factor 0.5 and
        // azimuth atan2(3, 4), about 36.87 degrees, held in radians.
        factor = std::hypot(offset[0], offset[1]) / std::fabs(distance);
        double a = std::atan2(offset[0], offset[1]);
        if (a < 0.0)
            a += 2.0 * kPi;
        // A tiny negative angle plus 2 pi can round to 2 pi itself; this keeps the range [0, 2
        // pi).
        if (a >= 2.0 * kPi)
            a = 0.0;
        azimuth = a;
    }
}

void CSkewMat3D::GetParameters(double* distance_, double* factor_, double* azimuth_, bool radians) const
{
    *distance_ = distance;
    *factor_ = factor;
    *azimuth_ = radians ? azimuth : azimuth * kRadToDeg;
}

void CSkewMat3D::AddOffset(double v[3]) const { AddOffset(&v[0], &v[1], &v[2]); }

void CSkewMat3D::AddOffset(double* x, double* y, double* z) const
{
    *x += offset[0];
    *y += offset[1];
    *z += offset[2];
}

void CSkewMat3D::SubtractOffset(double v[3]) const { SubtractOffset(&v[0], &v[1], &v[2]); }

void CSkewMat3D::SubtractOffset(double* x, double* y, double* z) const
{
    *x -= offset[0];
    *y -= offset[1];
    *z -= offset[2];
}

void CSkewMat3D::SetAndAddOffset(double v[3], double distance_, double factor_, double azimuth_, bool radians)
{
    SetAndAddOffset(&v[0], &v[1], &v[2], distance_, factor_, azimuth_, radians);
}

void CSkewMat3D::SetAndAddOffset(double* x, double* y, double* z, double distance_, double factor_, double azimuth_,
                                 bool radians)
{
    // Replaces the whole state of this object; the point is shifted but not rotated.
    Set(distance_, factor_, azimuth_, radians);
    AddOffset(x, y, z);
}

void CSkewMat3D::SetNegatedAndAddOffset(double v[3], double distance_, double factor_, double azimuth_, bool radians)
{
    SetNegatedAndAddOffset(&v[0], &v[1], &v[2], distance_, factor_, azimuth_, radians);
}

void CSkewMat3D::SetNegatedAndAddOffset(double* x, double* y, double* z, double distance_, double factor_,
                                        double azimuth_, bool radians)
{
    // The negated distance is also what stays stored, while the matrix is the same as for the
    // positive one.
    Set(-distance_, factor_, azimuth_, radians);
    AddOffset(x, y, z);
}

void CSkewMat3D::RotateAndOffset(double out[3], const double base[3], const double v[3], double roll, double pitch,
                                 double heading, int order, bool radians)
{
    CAttMat3D attitude;
    attitude.SetAngles(roll, pitch, heading, order, radians);
    // Working on copies of v and base lets out overlap either of them.
    double r[3] = {v[0], v[1], v[2]};
    attitude.Transform(r);
    const double b[3] = {base[0], base[1], base[2]};
    for (int i = 0; i < 3; ++i)
        out[i] = r[i] + b[i];
}

void CSkewMat3D::RotateAndOffsetShifted(double out[3], double base[3], const double v[3], double x1, double x2,
                                        double z1, double z2, double factor_, double azimuth_, double roll,
                                        double pitch, double heading, int order, bool radians)
{
    const CSkewMat3D shift(x2 - x1, factor_, azimuth_, radians);
    // With x1 = 100, x2 = 130, factor 0.5 and azimuth 90 degrees, base moves by 15 along the first
    // axis. Repeated calls on the same base add up.
    base[0] += shift.offset[0];
    base[1] += shift.offset[1];
    base[2] += (z2 - z1) + shift.offset[2];
    RotateAndOffset(out, base, v, roll, pitch, heading, order, radians);
}
