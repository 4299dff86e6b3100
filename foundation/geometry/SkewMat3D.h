#pragma once
// A rotation about the vertical axis coupled with a horizontal offset t of length
// distance * factor in the direction `azimuth` (clockwise from the second axis):
// the matrix is R3(azimuth) and t = R3(azimuth) (0, distance * factor, 0).
#include "foundation/geometry/AttMat3D.h"

class CSkewMat3D : public CRotMat3D {
public:
    CSkewMat3D();
    CSkewMat3D(double distance, double factor, double azimuth, bool radians = false);
    CSkewMat3D(const CSkewMat3D& other) = default;
    CSkewMat3D& operator=(const CSkewMat3D& other);

    void Set(double distance, double factor, double azimuth, bool radians = false);
    void Set(int unused, double distance, double factor, double azimuth, bool radians = false);
    // Copies matrix (row-major) and offset, then recovers the parameters as SetDistance.
    void SetFromMatrix(const double m[9], const double t[3], const double* distance);
    // Sets the distance and recovers factor and azimuth from the offset.
    void SetDistance(const double* distance);
    void GetParameters(double* distance, double* factor, double* azimuth, bool radians = false) const;

    void AddOffset(double v[3]) const;
    void AddOffset(double* x, double* y, double* z) const;
    void SubtractOffset(double v[3]) const;
    void SubtractOffset(double* x, double* y, double* z) const;
    void SetAndAddOffset(double v[3], double distance, double factor, double azimuth, bool radians = false);
    void SetAndAddOffset(double* x, double* y, double* z, double distance, double factor, double azimuth,
                         bool radians = false);
    void SetNegatedAndAddOffset(double v[3], double distance, double factor, double azimuth, bool radians = false);
    void SetNegatedAndAddOffset(double* x, double* y, double* z, double distance, double factor, double azimuth,
                                bool radians = false);

    // out = A v + base, A the attitude matrix of the angles in the given order.
    static void RotateAndOffset(double out[3], const double base[3], const double v[3], double roll, double pitch,
                                double heading, int order, bool radians = false);
    // Moves base by the offset of distance x2 - x1, factor and azimuth and by the height
    // difference z2 - z1 (the caller keeps the moved base), then out = A v + base.
    static void RotateAndOffsetShifted(double out[3], double base[3], const double v[3], double x1, double x2,
                                       double z1, double z2, double factor, double azimuth, double roll, double pitch,
                                       double heading, int order, bool radians = false);

    double offset[3];
    double distance;
    double factor;
    double azimuth;  // radians
};
