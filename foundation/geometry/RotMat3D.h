#pragma once
// 3x3 rotation matrix of doubles, row-major, acting on column vectors (v' = M v).
// Axis numbers 1, 2, 3 name the coordinate axes; a negative axis number means the
// same axis with the angle negated. Angles are degrees unless `radians` is set.
#include "foundation/geometry/GeometryConstants.h"

class CRotMat3D {
public:
    CRotMat3D();
    CRotMat3D(const CRotMat3D& other) = default;
    CRotMat3D& operator=(const CRotMat3D& other);
    virtual ~CRotMat3D() = default;

    void SetFromArray(const double a[9]);
    void SetFromArrayTransposed(const double a[9]);
    void SetTransposeOf(const CRotMat3D& other);
    CRotMat3D& SetZero();
    CRotMat3D& SetOnes();
    CRotMat3D& SetIdentity();
    // Rows [0 1 0], [1 0 0], [0 0 -1].
    CRotMat3D& SetAxisSwap();
    bool ResetToZero();
    void Scale(double f);

    // Frame rotation (passive form); the identity for a zero angle or an unknown axis.
    void SetRotation(int axis, double angle, bool radians = false);
    // Vector rotation (active form): the transpose of SetRotation.
    void SetRotationActive(int axis, double angle, bool radians = false);
    // Derivatives with respect to the angle in radians; zero matrix for an unknown axis.
    void SetRotationDerivative(int axis, double angle, bool radians = false);
    void SetRotationActiveDerivative(int axis, double angle, bool radians = false);
    // Earth-centred earth-fixed axes to local east, north, up.
    void SetEcefToLocal(double latitude, double longitude, bool radians = false);
    // As SetEcefToLocal, then the horizontal axes turned by `angle`.
    void SetEcefToLocalRotated(double latitude, double longitude, double angle, bool radians = false);

    void SetProduct(const CRotMat3D& a, const CRotMat3D& b);  // M = a b
    void MultiplyRight(const CRotMat3D& b);                   // M = M b
    void MultiplyLeft(const CRotMat3D& b);                    // M = b M
    void MultiplyRightTransposed(const CRotMat3D& b);         // M = M bT
    void MultiplyLeftTransposed(const CRotMat3D& b);          // M = bT M
    void Transpose();
    void Transform(double v[3]) const;
    void Transform(double* x, double* y, double* z) const;
    // Every element within 1e-12 of the other's.
    bool IsEqual(const CRotMat3D& other) const;

    double m[3][3];

private:
    void Fill(const double a[9], bool transposed);
};
