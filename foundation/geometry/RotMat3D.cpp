/*
 * Builds and combines 3x3 matrices in place: elementary axis rotations with their angle
 * derivatives, the turn from earth-fixed to local axes, products, transposes and the mapping of
 * vectors. The setters overwrite all nine elements, while Scale, Transpose and the Multiply
 * methods work on what is already stored, so a setter comes first in a chain. Products go through
 * one helper and array copies through Fill; both buffer, so a matrix may be its own operand.
 * Orthogonality is not checked, and a transpose equals the inverse only while the contents are a
 * pure rotation.
 */
#include "foundation/geometry/RotMat3D.h"

#include <cmath>
#include <cstdlib>

using namespace geometry_constants;

namespace {

double ToRadians(double angle, bool radians) { return radians ? angle : angle * kDegToRad; }

// r = a b, summed in a fixed order; the result is computed before it is stored, so
// either argument may be the target.
void Product(const double a[3][3], const double b[3][3], double r[3][3])
{
    double t[3][3];
    // The leading 0.0 turns a sum of negative zeros into +0.0 in the default rounding mode.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t[i][j] = 0.0 + a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = t[i][j];
}

// r must not share storage with a, or elements would be overwritten before they are read; the
// callers pass a local array.
void Transposed(const double a[3][3], double r[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[j][i];
}

}  // namespace

void CRotMat3D::Fill(const double a[9], bool transposed)
{
    double t[9];  // the source may be this matrix
    for (int i = 0; i < 9; ++i)
        t[i] = a[i];
    // Transposing swaps the index roles: source element 1 lands in row 1, column 0 instead of row
    // 0, column 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = transposed ? t[3 * c + r] : t[3 * r + c];
}

CRotMat3D::CRotMat3D() { SetIdentity(); }

CRotMat3D& CRotMat3D::operator=(const CRotMat3D& other)
{
    if (&other != this)
        SetFromArray(&other.m[0][0]);
    return *this;
}

void CRotMat3D::SetFromArray(const double a[9]) { Fill(a, false); }

void CRotMat3D::SetFromArrayTransposed(const double a[9]) { Fill(a, true); }

void CRotMat3D::SetTransposeOf(const CRotMat3D& other) { SetFromArrayTransposed(&other.m[0][0]); }

CRotMat3D& CRotMat3D::SetZero()
{
    for (auto& row : m)
        for (double& e : row)
            e = 0.0;
    return *this;
}

CRotMat3D& CRotMat3D::SetOnes()
{
    for (auto& row : m)
        for (double& e : row)
            e = 1.0;
    return *this;
}

CRotMat3D& CRotMat3D::SetIdentity()
{
    SetZero();
    m[0][0] = m[1][1] = m[2][2] = 1.0;
    return *this;
}

// Maps (1, 2, 3) to (2, 1, -3). The negated third axis keeps the determinant at +1, and applying
// the matrix twice gives the identity.
CRotMat3D& CRotMat3D::SetAxisSwap()
{
    SetZero();
    m[0][1] = 1.0;
    m[1][0] = 1.0;
    m[2][2] = -1.0;
    return *this;
}

bool CRotMat3D::ResetToZero()
{
    SetZero();
    return false;
}

void CRotMat3D::Scale(double f)
{
    for (auto& row : m)
        for (double& e : row)
            e *= f;
}

void CRotMat3D::SetRotation(int axis, double angle, bool radians)
{
    SetIdentity();
    const int k = std::abs(axis);
    // Leaving early for a zero angle keeps exact zeros off the diagonal; the general path would
    // store -s as -0.0.
    if (angle == 0.0 || k < 1 || k > 3)
        return;
    const double a = ToRadians(angle, radians);
    const double c = std::cos(a);
    const double s = axis < 0 ? -std::sin(a) : std::sin(a);
    // The two axes other than k, in cyclic order: (1,2) for axis 1, (2,0) for 2, (0,1) for 3.
    const int i = k % 3;
    const int j = (k + 1) % 3;
    // Axis 3 at 90 degrees gives m[0][1] = 1 and m[1][0] = -1, so (0, 1, 0) becomes (1, 0, 0).
    m[i][i] = c;
    m[i][j] = s;
    m[j][i] = -s;
    m[j][j] = c;
}

void CRotMat3D::SetRotationActive(int axis, double angle, bool radians)
{
    SetRotation(axis, angle, radians);
    Transpose();
}

void CRotMat3D::SetRotationDerivative(int axis, double angle, bool radians)
{
    // Starts from zero, not the identity, because the constant 1 on the rotation axis
    // differentiates to 0. A zero angle gets no shortcut: its derivative is not zero.
    SetZero();
    const int k = std::abs(axis);
    if (k < 1 || k > 3)
        return;
    const double a = ToRadians(angle, radians);
    const double s = std::sin(a);
    // For a negative axis the sine term is -sin a, whose derivative is -cos a; the diagonal -sin a
    // is the same for both signs.
    const double c = axis < 0 ? -std::cos(a) : std::cos(a);
    const int i = k % 3;
    const int j = (k + 1) % 3;
    m[i][i] = -s;
    m[i][j] = c;
    m[j][i] = -c;
    m[j][j] = -s;
}

void CRotMat3D::SetRotationActiveDerivative(int axis, double angle, bool radians)
{
    SetRotationDerivative(axis, angle, radians);
    Transpose();
}

void CRotMat3D::SetEcefToLocal(double latitude, double longitude, bool radians)
{
    const double phi = ToRadians(latitude, radians);
    const double lambda = ToRadians(longitude, radians);
    const double sp = std::sin(phi), cp = std::cos(phi);
    const double sl = std::sin(lambda), cl = std::cos(lambda);
    // At latitude 0 and longitude 0 the rows are (0, 1, 0), (0, 0, 1) and (1, 0, 0).
    m[0][0] = -sl;
    m[0][1] = cl;
    m[0][2] = 0.0;
    m[1][0] = -sp * cl;
    m[1][1] = -sp * sl;
    m[1][2] = cp;
    m[2][0] = cp * cl;
    m[2][1] = cp * sl;
    m[2][2] = sp;
}

void CRotMat3D::SetEcefToLocalRotated(double latitude, double longitude, double angle, bool radians)
{
    // The unrotated matrix needs its own object because SetRotation overwrites this one. With
    // angle 90 the second axis points east and the first south.
    CRotMat3D local;
    local.SetEcefToLocal(latitude, longitude, radians);
    SetRotation(3, -angle, radians);
    MultiplyRight(local);
}

void CRotMat3D::SetProduct(const CRotMat3D& a, const CRotMat3D& b) { Product(a.m, b.m, m); }

void CRotMat3D::MultiplyRight(const CRotMat3D& b) { Product(m, b.m, m); }

void CRotMat3D::MultiplyLeft(const CRotMat3D& b) { Product(b.m, m, m); }

void CRotMat3D::MultiplyRightTransposed(const CRotMat3D& b)
{
    double bt[3][3];
    Transposed(b.m, bt);
    Product(m, bt, m);
}

void CRotMat3D::MultiplyLeftTransposed(const CRotMat3D& b)
{
    double bt[3][3];
    Transposed(b.m, bt);
    Product(bt, m, m);
}

void CRotMat3D::Transpose()
{
    double t = m[0][1];
    m[0][1] = m[1][0];
    m[1][0] = t;
    t = m[0][2];
    m[0][2] = m[2][0];
    m[2][0] = t;
    t = m[1][2];
    m[1][2] = m[2][1];
    m[2][1] = t;
}

void CRotMat3D::Transform(double v[3]) const { Transform(&v[0], &v[1], &v[2]); }

void CRotMat3D::Transform(double* x, double* y, double* z) const
{
    // All three inputs are read before the first output is stored, since each output depends on
    // all of them.
    const double a = *x, b = *y, c = *z;
    *x = 0.0 + m[0][0] * a + m[0][1] * b + m[0][2] * c;
    *y = 0.0 + m[1][0] * a + m[1][1] * b + m[1][2] * c;
    *z = 0.0 + m[2][0] * a + m[2][1] * b + m[2][2] * c;
}

bool CRotMat3D::IsEqual(const CRotMat3D& other) const
{
    // The negated comparison makes a NaN element count as different, so a matrix holding one is
    // not even equal to itself.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(m[r][c] - other.m[r][c]) <= 1e-12))
                return false;
    return true;
}
