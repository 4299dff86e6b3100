#pragma once
// Attitude matrix: roll about axis 2, pitch about axis 1, heading about axis 3, with
// H = R3(h), P = R1(-p), R = R2(-r) (passive elementary rotations) multiplied in one of
// four orders: 0 "HPR" = H P R, 1 "HRP" = H R P, 2 "RPH" = R P H, 3 "PRH" = P R H.
// With axis 1 starboard, 2 forward, 3 up the matrix maps vessel vectors to the level
// frame (east, north, up). Angles are degrees unless `radians` is set; the static angle
// helpers that take no flag work in radians.
#include "foundation/geometry/RotMat3D.h"

class CAttMat3D : public CRotMat3D {
public:
    CAttMat3D() = default;
    CAttMat3D(double roll, double pitch, double heading, int order, bool radians = false);

    // Orders outside 0..3 leave the matrix unchanged.
    void SetAngles(double roll, double pitch, double heading, int order, bool radians = false);
    void SetAnglesInverse(double roll, double pitch, double heading, int order, bool radians = false);
    void SetAnglesByProduct(int unused, double roll, double pitch, double heading, int order, bool radians = false);
    void SetAnglesInverseByProduct(int unused, double roll, double pitch, double heading, int order,
                                   bool radians = false);
    // Partial derivative with respect to pitch (axis 1), roll (2) or heading (3) in radians.
    void SetAngleDerivative(int axis, double roll, double pitch, double heading, int order, bool radians = false);
    void SetAngleDerivativeInverse(int axis, double roll, double pitch, double heading, int order,
                                   bool radians = false);

    void RotateVector(double v[3], double roll, double pitch, double heading, int order, bool radians = false);
    void RotateVector(double* x, double* y, double* z, double roll, double pitch, double heading, int order,
                      bool radians = false);
    // Leaves the transposed matrix in the object.
    void RotateVectorInverse(double v[3], double roll, double pitch, double heading, int order, bool radians = false);
    void RotateVectorInverse(double* x, double* y, double* z, double roll, double pitch, double heading, int order,
                             bool radians = false);

    // Recovers the angles of this matrix. The variables hold the starting values (the
    // heading kept in gimbal lock); the first non-null preference picks between the two
    // equivalent triples.
    void GetAngles(double* roll, double* pitch, double* heading, const double* prefRoll, const double* prefPitch,
                   const double* prefHeading, int order, bool radians = false) const;
    void GetAngles(double* roll, double* pitch, double* heading, const double* prefHeading, int order,
                   bool radians = false) const;
    void GetAngles(double* roll, double* pitch, double* heading, int order, bool radians = false) const;
    // The same for a matrix that holds the transpose.
    void GetAnglesInverse(double* roll, double* pitch, double* heading, const double* prefRoll, const double* prefPitch,
                          const double* prefHeading, int order, bool radians = false) const;
    void GetAnglesInverse(double* roll, double* pitch, double* heading, const double* prefHeading, int order,
                          bool radians = false) const;
    void GetAnglesInverse(double* roll, double* pitch, double* heading, int order, bool radians = false) const;

    static void ConvertAngles(double* roll, double* pitch, double* heading, const double* prefRoll,
                              const double* prefPitch, const double* prefHeading, int fromOrder, int toOrder,
                              bool radians = false);
    static void ConvertAngles(double* roll, double* pitch, double* heading, const double* prefHeading, int fromOrder,
                              int toOrder, bool radians = false);
    static void ConvertAngles(double* roll, double* pitch, double* heading, int fromOrder, int toOrder,
                              bool radians = false);
    // Roll and pitch between "HPR" and "HRP", keeping the tilt and the heading.
    static void ConvertTiltAngles(double* roll, double* pitch, double* heading, int fromOrder, int toOrder,
                                  bool radians = false);
    // Tilt of axis 3 and the azimuth of its tilt direction.
    void GetTilt(double* tilt, double* direction, bool radians = false) const;

    static void NormalizeDegrees360(double* a);
    static void NormalizeDegrees180(double* a);
    static void NormalizeRadiansPi(double* a);
    static void NormalizeRadians2Pi(double* a);
    static void NormalizeHalfTurn(double* a, bool radians);
    static void NormalizeAngle(int axis, double* a, bool radians);
    static void NormalizeAngles(double* a, double* b, double* c, bool radians);
    static void NormalizeAttitude(int unused, double* roll, double* pitch, double* heading, bool radians);
    // The equivalent triple (radians) that gives the same matrix.
    static void UseAlternativeSolution(double* roll, double* pitch, double* heading, int order);
    static void FlipIfRollBeyondQuarter(double* roll, double* pitch, double* heading, int order);
    static void FlipIfPitchBeyondQuarter(double* roll, double* pitch, double* heading, int order);
    static void PreferRoll(double* roll, double* pitch, double* heading, double preferred, int order);
    static void PreferPitch(double* roll, double* pitch, double* heading, double preferred, int order);
    static void PreferHeading(double* roll, double* pitch, double* heading, double preferred, int order);
    static double AlternativeRoll(double roll, int order);
    static double AlternativePitch(double pitch, int order);
    static double AlternativeHeading(double heading);
    static int ClassifyUnit(double x);
    static int ClassifyQuarterTurn(double x);
};
