/*
 * Builds rotation matrices from roll, pitch and heading in four multiplication orders and recovers
 * the angles from a matrix. SetAngles writes the elements out directly, while the ByProduct and
 * derivative variants multiply single-axis factors in BuildProduct. The GetAngles family ends in
 * RecoverAngles, which reads the matrix or its transpose, handles gimbal lock and may then switch
 * to the equivalent second triple that lies nearer to a preferred angle. ConvertAngles chains the
 * two directions. Angles are radians inside; only methods with a radians flag accept degrees.
 */
#include "foundation/geometry/AttMat3D.h"

#include "foundation/geometry/NumericFunctions.h"

#include <algorithm>
#include <cmath>

using namespace geometry_constants;

namespace {

// Compared with sines, cosines and angles, with different reach. Against a sine near 1 it covers
// angles within about 0.81 degrees of the quarter turn; against a cosine near 0 or an angle in
// radians, only about 0.0057 degrees.
constexpr double kSingularTolerance = 1e-4;
// Radians, about 5.7 degrees. The alternative must be nearer by more than this, so a near tie
// keeps the solution already found.
constexpr double kPreferenceMargin = 0.1;

// The order names the matrix product: 0 is heading * pitch * roll, 1 is heading * roll * pitch, 2
// is roll * pitch * heading and 3 is pitch * roll * heading. The middle factor decides where
// gimbal lock occurs.
bool ValidOrder(int order) { return order >= 0 && order <= 3; }

double WrapPi(double x) { return NormalizePi(x); }

double Wrap2Pi(double x) { return Normalize2Pi(x); }

struct Angles {
    // Radians, whatever unit the caller uses.
    double roll, pitch, heading;
};

// The three factors of an order, each either the rotation or its derivative.
void BuildProduct(CRotMat3D& out, double roll, double pitch, double heading, int order, bool radians,
                  int derivativeAxis)
{
    // derivativeAxis is 1 for pitch, 2 for roll, 3 for heading and 0 for none. Each angle occurs
    // in one factor only, so replacing that factor by its derivative differentiates the whole
    // product.
    CRotMat3D h, p, r;
    if (derivativeAxis == 3)
        h.SetRotationDerivative(3, heading, radians);
    else
        h.SetRotation(3, heading, radians);
    if (derivativeAxis == 1)
        p.SetRotationDerivative(-1, pitch, radians);
    else
        p.SetRotation(-1, pitch, radians);
    if (derivativeAxis == 2)
        r.SetRotationDerivative(-2, roll, radians);
    else
        r.SetRotation(-2, roll, radians);

    const CRotMat3D* f[3] = {nullptr, nullptr, nullptr};
    // The default case means order 3, because callers have already refused unknown orders.
    switch (order) {
    case 0:
        f[0] = &h;
        f[1] = &p;
        f[2] = &r;
        break;
    case 1:
        f[0] = &h;
        f[1] = &r;
        f[2] = &p;
        break;
    case 2:
        f[0] = &r;
        f[1] = &p;
        f[2] = &h;
        break;
    default:
        f[0] = &p;
        f[1] = &r;
        f[2] = &h;
        break;
    }
    CRotMat3D first;
    first.SetProduct(*f[0], *f[1]);
    out.SetProduct(first, *f[2]);
}

void ChooseByPreference(Angles& a, const double* prefRoll, const double* prefPitch, const double* prefHeading,
                        int order)
{
    // Only the first preference present counts, roll before pitch before heading; the others are
    // then ignored.
    if (prefRoll != nullptr)
        CAttMat3D::PreferRoll(&a.roll, &a.pitch, &a.heading, *prefRoll, order);
    else if (prefPitch != nullptr)
        CAttMat3D::PreferPitch(&a.roll, &a.pitch, &a.heading, *prefPitch, order);
    else if (prefHeading != nullptr)
        CAttMat3D::PreferHeading(&a.roll, &a.pitch, &a.heading, *prefHeading, order);
}

// Replaces the triple by its alternative when that brings `current` nearer to `preferred`.
void PreferAlternative(double* roll, double* pitch, double* heading, double current, double alternative,
                       double preferred, int order)
{
    // Distances are taken on the circle. With heading 10 degrees, alternative 190 and preferred
    // 185, they are 175 and 5, so the alternative wins.
    const double d1 = WrapPi(current - preferred);
    const double d2 = WrapPi(alternative - preferred);
    if (std::fabs(d1) - std::fabs(d2) > kPreferenceMargin)
        CAttMat3D::UseAlternativeSolution(roll, pitch, heading, order);
}

// Element (i, j) of M, read from the matrix itself or from its transpose.
class Elements {
public:
    // Keeps a reference, so the matrix must outlive this object. The inverse of a rotation is its
    // transpose, so swapping the indices gives access to the inverse without a copy.
    Elements(const double (&m)[3][3], bool transposed) : m_(m), transposed_(transposed) {}
    double operator()(int i, int j) const { return transposed_ ? m_[j][i] : m_[i][j]; }

private:
    const double (&m_)[3][3];
    bool transposed_;
};

// The three angles are inputs as well as outputs and must be set on entry: the incoming heading
// decides the solution in gimbal lock, and an unknown order starts from all three.
void RecoverAngles(const Elements& e, double* roll, double* pitch, double* heading, const double* prefRoll,
                   const double* prefPitch, const double* prefHeading, int order, bool radians)
{
    const double toRad = radians ? 1.0 : kDegToRad;
    Angles a{*roll * toRad, *pitch * toRad, *heading * toRad};
    double pr, pp, ph;
    // The converted preferences live in pr, pp and ph; a null pointer stays null and means no
    // preference.
    const double* prefR = prefRoll ? (pr = *prefRoll * toRad, &pr) : nullptr;
    const double* prefP = prefPitch ? (pp = *prefPitch * toRad, &pp) : nullptr;
    const double* prefH = prefHeading ? (ph = *prefHeading * toRad, &ph) : nullptr;

    bool keptHeading = false;
    if (ValidOrder(order)) {
        // Position, for each order, of the element that holds the sine of the middle angle:
        // sin(pitch), -sin(roll), -sin(pitch) and sin(roll), as SetAngles writes them. Near 1 or
        // -1 the outer two axes line up, and only the sum or difference of their angles can be
        // recovered.
        static constexpr int kTest[4][2] = {{2, 1}, {2, 0}, {1, 2}, {0, 2}};
        const double test = e(kTest[order][0], kTest[order][1]);
        // In order 0 a pitch of 89.5 degrees gives 0.99996, within 1e-4 of 1, and counts as
        // locked; 89 degrees gives 0.99985 and does not.
        const int lock = CAttMat3D::ClassifyUnit(test);
        const double h0 = a.heading;
        if (lock == 0) {
            switch (order) {
            case 0:
                // The factor cos(pitch) is common to both arguments and cancels: they are
                // cos(pitch)*sin(roll) and cos(pitch)*cos(roll). The other orders divide out the
                // cosine of their middle angle in the same way.
                a.roll = std::atan2(-e(2, 0), e(2, 2));
                a.heading = std::atan2(e(0, 1), e(1, 1));
                // Needs the roll just computed: the second argument recombines two elements into
                // the absolute value of cos(pitch). The middle angle therefore comes out between
                // -90 and 90 degrees, and no asin is needed that would fail on an element rounded
                // past 1.
                a.pitch = std::atan2(e(2, 1), std::cos(a.roll) * e(2, 2) - std::sin(a.roll) * e(2, 0));
                break;
            case 1:
                a.pitch = std::atan2(e(2, 1), e(2, 2));
                a.heading = std::atan2(-e(1, 0), e(0, 0));
                a.roll = std::atan2(-e(2, 0), std::sin(a.pitch) * e(2, 1) + std::cos(a.pitch) * e(2, 2));
                break;
            case 2:
                a.roll = std::atan2(e(0, 2), e(2, 2));
                a.heading = std::atan2(-e(1, 0), e(1, 1));
                a.pitch = std::atan2(-e(1, 2), std::sin(a.roll) * e(0, 2) + std::cos(a.roll) * e(2, 2));
                break;
            default:
                a.pitch = std::atan2(-e(1, 2), e(2, 2));
                a.heading = std::atan2(e(0, 1), e(0, 0));
                a.roll = std::atan2(e(0, 2), std::cos(a.pitch) * e(2, 2) - std::sin(a.pitch) * e(1, 2));
                break;
            }
            a.heading = Wrap2Pi(a.heading);
        } else {
            // Heading keeps the value the caller passed in, and the other outer angle takes up the
            // rest of the rotation.
            keptHeading = true;
            const bool up = lock > 0;
            switch (order) {
            case 0:
                a.pitch = up ? kHalfPi : -kHalfPi;
                // At pitch 90 degrees the matrix holds only roll - heading. Built from roll 10 and
                // heading 30, the atan2 gives -20; with an incoming heading of 50 the roll becomes
                // 30, which is the same orientation. At -90 degrees it holds the sum, so h0 is
                // subtracted.
                a.roll = std::atan2(e(0, 2), e(0, 0)) + (up ? h0 : -h0);
                break;
            case 1:
                // The tested element is -sin(roll), so a value near 1 means a roll of -90 degrees.
                // Order 2 has the same reversal for pitch.
                a.roll = up ? -kHalfPi : kHalfPi;
                a.pitch = up ? std::atan2(-e(0, 1), e(1, 1)) + h0 : std::atan2(e(0, 1), e(1, 1)) - h0;
                break;
            case 2:
                a.pitch = up ? -kHalfPi : kHalfPi;
                a.roll = up ? std::atan2(-e(0, 1), e(0, 0)) + h0 : std::atan2(e(0, 1), e(0, 0)) - h0;
                break;
            default:
                a.roll = up ? kHalfPi : -kHalfPi;
                a.pitch = std::atan2(e(2, 1), e(1, 1)) + (up ? h0 : -h0);
                break;
            }
            // Adding or subtracting h0 can carry the angle out of range; the middle angle is
            // exactly a quarter turn and needs no wrapping.
            if (order == 0 || order == 2)
                a.roll = WrapPi(a.roll);
            else
                a.pitch = WrapPi(a.pitch);
        }
    }
    const Angles before = a;
    ChooseByPreference(a, prefR, prefP, prefH, order);
    // Exact comparison is enough, because without a switch these are the same doubles.
    const bool replaced = a.roll != before.roll || a.pitch != before.pitch || a.heading != before.heading;

    // Values that were not recomputed are handed back as they came (no round trip
    // through radians): all three for an unknown order, the heading in gimbal lock.
    const double fromRad = radians ? 1.0 : kRadToDeg;
    if (!ValidOrder(order) && !replaced)
        return;
    *roll = a.roll * fromRad;
    *pitch = a.pitch * fromRad;
    if (!(keptHeading && !replaced))
        *heading = a.heading * fromRad;
}

}  // namespace

CAttMat3D::CAttMat3D(double roll, double pitch, double heading, int order, bool radians)
{
    SetAngles(roll, pitch, heading, order, radians);
}

void CAttMat3D::SetAngles(double roll, double pitch, double heading, int order, bool radians)
{
    if (!ValidOrder(order))
        return;
    const double f = radians ? 1.0 : kDegToRad;
    const double r = roll * f, p = pitch * f, h = heading * f;
    const double cr = std::cos(r), sr = std::sin(r);
    const double cp = std::cos(p), sp = std::sin(p);
    const double ch = std::cos(h), sh = std::sin(h);
    // Each case is the product of the three single-axis factors written out. RecoverAngles depends
    // on the positions and signs of these elements, so the two must change together.
    switch (order) {
    case 0:
        m[0][0] = ch * cr + sh * sp * sr;
        m[0][1] = sh * cp;
        m[0][2] = ch * sr - sh * sp * cr;
        m[1][0] = -sh * cr + ch * sp * sr;
        m[1][1] = ch * cp;
        m[1][2] = -sh * sr - ch * sp * cr;
        m[2][0] = -cp * sr;
        m[2][1] = sp;
        m[2][2] = cp * cr;
        break;
    case 1:
        m[0][0] = ch * cr;
        m[0][1] = ch * sr * sp + sh * cp;
        m[0][2] = ch * sr * cp - sh * sp;
        m[1][0] = -sh * cr;
        m[1][1] = -sh * sr * sp + ch * cp;
        m[1][2] = -sh * sr * cp - ch * sp;
        m[2][0] = -sr;
        m[2][1] = cr * sp;
        m[2][2] = cr * cp;
        break;
    case 2:
        m[0][0] = cr * ch - sr * sp * sh;
        m[0][1] = cr * sh + sr * sp * ch;
        m[0][2] = sr * cp;
        m[1][0] = -cp * sh;
        m[1][1] = cp * ch;
        m[1][2] = -sp;
        m[2][0] = -sr * ch - cr * sp * sh;
        m[2][1] = -sr * sh + cr * sp * ch;
        m[2][2] = cr * cp;
        break;
    default:
        m[0][0] = cr * ch;
        m[0][1] = cr * sh;
        m[0][2] = sr;
        m[1][0] = sp * sr * ch - cp * sh;
        m[1][1] = sp * sr * sh + cp * ch;
        m[1][2] = -sp * cr;
        m[2][0] = -cp * sr * ch - sp * sh;
        m[2][1] = -cp * sr * sh + sp * ch;
        m[2][2] = cp * cr;
        break;
    }
}

void CAttMat3D::SetAnglesInverse(double roll, double pitch, double heading, int order, bool radians)
{
    // Checked here as well, because SetAngles would return without a change and Transpose would
    // then flip the previous matrix.
    if (!ValidOrder(order))
        return;
    SetAngles(roll, pitch, heading, order, radians);
    Transpose();
}

// Multiplies the factors in BuildProduct instead of using the written-out elements. The first
// argument is not used.
void CAttMat3D::SetAnglesByProduct(int, double roll, double pitch, double heading, int order, bool radians)
{
    if (ValidOrder(order))
        BuildProduct(*this, roll, pitch, heading, order, radians, 0);
}

void CAttMat3D::SetAnglesInverseByProduct(int, double roll, double pitch, double heading, int order, bool radians)
{
    if (!ValidOrder(order))
        return;
    BuildProduct(*this, roll, pitch, heading, order, radians, 0);
    Transpose();
}

void CAttMat3D::SetAngleDerivative(int axis, double roll, double pitch, double heading, int order, bool radians)
{
    // An axis outside 1 to 3 must stop here: BuildProduct would match no factor and deliver the
    // plain rotation instead of a derivative.
    if (ValidOrder(order) && axis >= 1 && axis <= 3)
        BuildProduct(*this, roll, pitch, heading, order, radians, axis);
}

void CAttMat3D::SetAngleDerivativeInverse(int axis, double roll, double pitch, double heading, int order, bool radians)
{
    if (!ValidOrder(order) || axis < 1 || axis > 3)
        return;
    BuildProduct(*this, roll, pitch, heading, order, radians, axis);
    // Transposing is linear, so the transpose of the derivative is the derivative of the inverse
    // rotation.
    Transpose();
}

void CAttMat3D::RotateVector(double v[3], double roll, double pitch, double heading, int order, bool radians)
{
    RotateVector(&v[0], &v[1], &v[2], roll, pitch, heading, order, radians);
}

void CAttMat3D::RotateVector(double* x, double* y, double* z, double roll, double pitch, double heading, int order,
                             bool radians)
{
    // Overwrites the matrix of this object, which keeps the new rotation after the call.
    SetAngles(roll, pitch, heading, order, radians);
    Transform(x, y, z);
}

void CAttMat3D::RotateVectorInverse(double v[3], double roll, double pitch, double heading, int order, bool radians)
{
    RotateVectorInverse(&v[0], &v[1], &v[2], roll, pitch, heading, order, radians);
}

void CAttMat3D::RotateVectorInverse(double* x, double* y, double* z, double roll, double pitch, double heading,
                                    int order, bool radians)
{
    SetAngles(roll, pitch, heading, order, radians);
    // The object is left holding the transposed matrix.
    Transpose();
    Transform(x, y, z);
}

void CAttMat3D::GetAngles(double* roll, double* pitch, double* heading, const double* prefRoll, const double* prefPitch,
                          const double* prefHeading, int order, bool radians) const
{
    RecoverAngles(Elements(m, false), roll, pitch, heading, prefRoll, prefPitch, prefHeading, order, radians);
}

void CAttMat3D::GetAngles(double* roll, double* pitch, double* heading, const double* prefHeading, int order,
                          bool radians) const
{
    GetAngles(roll, pitch, heading, nullptr, nullptr, prefHeading, order, radians);
}

void CAttMat3D::GetAngles(double* roll, double* pitch, double* heading, int order, bool radians) const
{
    GetAngles(roll, pitch, heading, nullptr, nullptr, nullptr, order, radians);
}

void CAttMat3D::GetAnglesInverse(double* roll, double* pitch, double* heading, const double* prefRoll,
                                 const double* prefPitch, const double* prefHeading, int order, bool radians) const
{
    // Counterpart of SetAnglesInverse: that method stores the transpose, and reading through the
    // transpose undoes it.
    RecoverAngles(Elements(m, true), roll, pitch, heading, prefRoll, prefPitch, prefHeading, order, radians);
}

void CAttMat3D::GetAnglesInverse(double* roll, double* pitch, double* heading, const double* prefHeading, int order,
                                 bool radians) const
{
    GetAnglesInverse(roll, pitch, heading, nullptr, nullptr, prefHeading, order, radians);
}

void CAttMat3D::GetAnglesInverse(double* roll, double* pitch, double* heading, int order, bool radians) const
{
    GetAnglesInverse(roll, pitch, heading, nullptr, nullptr, nullptr, order, radians);
}

void CAttMat3D::ConvertAngles(double* roll, double* pitch, double* heading, const double* prefRoll,
                              const double* prefPitch, const double* prefHeading, int fromOrder, int toOrder,
                              bool radians)
{
    // With equal orders the angles stay exactly as given; they are neither normalised nor compared
    // with a preference.
    if (fromOrder == toOrder)
        return;
    CAttMat3D matrix;
    matrix.SetAngles(*roll, *pitch, *heading, fromOrder, radians);
    // The outputs still hold the source angles at this point, so in gimbal lock the converted
    // triple starts from the source heading.
    matrix.GetAngles(roll, pitch, heading, prefRoll, prefPitch, prefHeading, toOrder, radians);
}

void CAttMat3D::ConvertAngles(double* roll, double* pitch, double* heading, const double* prefHeading, int fromOrder,
                              int toOrder, bool radians)
{
    ConvertAngles(roll, pitch, heading, nullptr, nullptr, prefHeading, fromOrder, toOrder, radians);
}

void CAttMat3D::ConvertAngles(double* roll, double* pitch, double* heading, int fromOrder, int toOrder, bool radians)
{
    ConvertAngles(roll, pitch, heading, nullptr, nullptr, nullptr, fromOrder, toOrder, radians);
}

void CAttMat3D::ConvertTiltAngles(double* roll, double* pitch, double* heading, int fromOrder, int toOrder,
                                  bool radians)
{
    if (fromOrder == toOrder)
        return;
    const double toRad = radians ? 1.0 : kDegToRad;
    // Preserves the third matrix row, which in orders 0 and 1 depends on roll and pitch alone, and
    // not the whole orientation as ConvertAngles does. The row is (-cos p sin r, sin p, cos p cos
    // r) in order 0 and (-sin r, cos r sin p, cos r cos p) in order 1; equating the two gives the
    // formulas below.
    const double r = *roll * toRad, p = *pitch * toRad;
    double r2 = r, p2 = p;
    bool changed = false;
    if (fromOrder == 0 && toOrder == 1) {
        changed = true;
        // Here both arguments of the general roll formula would go to zero, so the angles are read
        // from the row directly. Roll 90 and pitch 20 degrees become roll 70 and pitch 90.
        if (std::fabs(std::cos(r)) < kSingularTolerance) {
            p2 = kHalfPi;
            r2 = std::sin(r) > 0.0 ? kHalfPi - p : p - kHalfPi;
        } else if (std::fabs(std::cos(p)) < kSingularTolerance) {
            // With cos(p) near 0 the row is close to (0, 1, 0) or (0, -1, 0) whatever the roll, so
            // roll is set to 0.
            r2 = 0.0;
            p2 = std::sin(p) > 0.0 ? kHalfPi : -kHalfPi;
        } else {
            // Pitch comes first because the roll formula uses p2. Roll 45 and pitch 45 degrees
            // give p2 = atan2(0.707, 0.5) = 54.7 and r2 = atan2(0.408, 0.707) = 30.
            p2 = std::atan2(std::sin(p), std::cos(p) * std::cos(r));
            r2 = std::atan2(std::sin(r) * std::cos(p2), std::cos(r));
        }
    } else if (fromOrder == 1 && toOrder == 0) {
        changed = true;
        if (std::fabs(std::cos(p)) < kSingularTolerance) {
            r2 = kHalfPi;
            p2 = std::sin(p) > 0.0 ? kHalfPi - r : r - kHalfPi;
        } else if (std::fabs(std::cos(r)) < kSingularTolerance) {
            p2 = 0.0;
            r2 = std::sin(r) > 0.0 ? kHalfPi : -kHalfPi;
        } else {
            // The reverse formulas, with the roles of roll and pitch exchanged, so r2 must now
            // come first. Roll 30 and pitch 54.7 degrees return to 45 and 45.
            r2 = std::atan2(std::sin(r), std::cos(r) * std::cos(p));
            p2 = std::atan2(std::sin(p) * std::cos(r2), std::cos(p));
        }
    }
    double h2 = *heading * toRad;
    bool flipped = false;
    // Brings roll back within a quarter turn by taking the equivalent triple. This is the one case
    // in which the heading changes, by half a turn.
    if (std::fabs(r2) > kHalfPi) {
        UseAlternativeSolution(&r2, &p2, &h2, toOrder);
        flipped = true;
    }
    const double fromRad = radians ? 1.0 : kRadToDeg;
    // Values that did not change are not written back, which spares them the rounding of a trip
    // through radians.
    if (changed || flipped) {
        *roll = r2 * fromRad;
        *pitch = p2 * fromRad;
    }
    if (flipped)
        *heading = h2 * fromRad;
}

void CAttMat3D::GetTilt(double* tilt, double* direction, bool radians) const
{
    // m[2][2] is cos(pitch)*cos(roll) in all four orders, the cosine of the tilt. Rounding can
    // push it just past 1, where acos would return NaN, hence the clamp.
    const double t = std::acos(std::clamp(m[2][2], -1.0, 1.0));
    // Order 0 with roll 0, pitch 10 and heading 30 degrees gives the arguments sin 10 * sin 30 and
    // sin 10 * cos 30, so the direction is 30 and the tilt 10. Without tilt both arguments are
    // zero and the direction has no meaning.
    const double d = Wrap2Pi(std::atan2(-m[0][2], -m[1][2]));
    const double f = radians ? 1.0 : kRadToDeg;
    *tilt = t * f;
    *direction = d * f;
}

void CAttMat3D::NormalizeDegrees360(double* a) { *a = Normalize360(*a); }

void CAttMat3D::NormalizeDegrees180(double* a) { *a = Normalize180(*a); }

void CAttMat3D::NormalizeRadiansPi(double* a) { *a = WrapPi(*a); }

void CAttMat3D::NormalizeRadians2Pi(double* a) { *a = Wrap2Pi(*a); }

void CAttMat3D::NormalizeHalfTurn(double* a, bool radians)
{
    if (radians)
        NormalizeRadiansPi(a);
    else
        NormalizeDegrees180(a);
}

void CAttMat3D::NormalizeAngle(int axis, double* a, bool radians)
{
    // Axis 3, the heading, goes to the full-turn functions and other axes to the half-turn ones,
    // the same split UseAlternativeSolution makes.
    if (axis != 3)
        NormalizeHalfTurn(a, radians);
    else if (radians)
        NormalizeRadians2Pi(a);
    else
        NormalizeDegrees360(a);
}

// Treats all three values alike, so a heading belongs in NormalizeAttitude, which gives it the
// full-turn range.
void CAttMat3D::NormalizeAngles(double* a, double* b, double* c, bool radians)
{
    NormalizeHalfTurn(a, radians);
    NormalizeHalfTurn(b, radians);
    NormalizeHalfTurn(c, radians);
}

// The first argument is not used.
void CAttMat3D::NormalizeAttitude(int, double* roll, double* pitch, double* heading, bool radians)
{
    NormalizeHalfTurn(roll, radians);
    NormalizeHalfTurn(pitch, radians);
    NormalizeAngle(3, heading, radians);
}

void CAttMat3D::UseAlternativeSolution(double* roll, double* pitch, double* heading, int order)
{
    // Works in radians. The outer two angles turn by 180 degrees and the middle one is mirrored,
    // which leaves every matrix element unchanged. In order 0, roll 100, pitch 20 and heading 10
    // degrees become -80, 160 and 190. Applying it twice leads back to the same angles.
    if (order == 0 || order == 2) {
        *roll += kPi;
        *heading += kPi;
        *pitch = -(*pitch + kPi);
    } else if (order == 1 || order == 3) {
        *pitch += kPi;
        *heading += kPi;
        *roll = -(*roll + kPi);
    }
    *roll = WrapPi(*roll);
    *pitch = WrapPi(*pitch);
    *heading = Wrap2Pi(*heading);
}

void CAttMat3D::FlipIfRollBeyondQuarter(double* roll, double* pitch, double* heading, int order)
{
    // Takes radians; exactly a quarter turn is left alone. Roll 100 degrees becomes -80 in orders
    // 0 and 2 and 80 in orders 1 and 3.
    if (std::fabs(*roll) > kHalfPi)
        UseAlternativeSolution(roll, pitch, heading, order);
}

void CAttMat3D::FlipIfPitchBeyondQuarter(double* roll, double* pitch, double* heading, int order)
{
    if (std::fabs(*pitch) > kHalfPi)
        UseAlternativeSolution(roll, pitch, heading, order);
}

void CAttMat3D::PreferRoll(double* roll, double* pitch, double* heading, double preferred, int order)
{
    PreferAlternative(roll, pitch, heading, *roll, AlternativeRoll(*roll, order), preferred, order);
}

void CAttMat3D::PreferPitch(double* roll, double* pitch, double* heading, double preferred, int order)
{
    PreferAlternative(roll, pitch, heading, *pitch, AlternativePitch(*pitch, order), preferred, order);
}

void CAttMat3D::PreferHeading(double* roll, double* pitch, double* heading, double preferred, int order)
{
    PreferAlternative(roll, pitch, heading, *heading, AlternativeHeading(*heading), preferred, order);
}

// Must give the same roll as UseAlternativeSolution, because PreferRoll bases its choice on this
// value before the triple is changed. Roll is the middle angle in orders 1 and 3 and is mirrored
// there.
double CAttMat3D::AlternativeRoll(double roll, int order)
{
    const double a = roll + kPi;
    return WrapPi(order == 1 || order == 3 ? -a : a);
}

// Pitch is the middle angle in orders 0 and 2, so there 20 degrees becomes 160; in orders 1 and 3
// it becomes -160.
double CAttMat3D::AlternativePitch(double pitch, int order)
{
    const double a = pitch + kPi;
    return WrapPi(order == 0 || order == 2 ? -a : a);
}

// Needs no order, since heading is the first or last factor in all four and simply turns by 180
// degrees.
double CAttMat3D::AlternativeHeading(double heading) { return Wrap2Pi(heading + kPi); }

// Expects a sine or cosine, not an angle; the sign of the result tells which end was reached.
int CAttMat3D::ClassifyUnit(double x)
{
    if (std::fabs(x - 1.0) < kSingularTolerance)
        return 1;
    if (std::fabs(x + 1.0) < kSingularTolerance)
        return -1;
    return 0;
}

// Expects an angle in radians and does not wrap it, so 270 degrees gives 0 although it points the
// same way as -90.
int CAttMat3D::ClassifyQuarterTurn(double x)
{
    if (std::fabs(x - kHalfPi) < kSingularTolerance)
        return 1;
    if (std::fabs(x + kHalfPi) < kSingularTolerance)
        return -1;
    return 0;
}
