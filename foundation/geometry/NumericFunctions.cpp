/*
 * Small numeric helpers that work on plain doubles, integers and caller-supplied arrays: bit
 * flags, rounding, means, interpolation, angle wrapping, sexagesimal conversion, planar rotation
 * and sinc. The angle normalisers share one modulo routine, and the two normalised angle
 * interpolators first unwrap their end values, then run the clamped linear interpolation, then
 * wrap the result. Degenerate input such as a zero step or coincident abscissas mostly gets a
 * fixed fallback value instead of an error. The random engine behind the noise generator is the
 * only state that changes between calls. Output pointers are written without a null check, except
 * the two optional results of the inverse-variance mean.
 */
#include "foundation/geometry/NumericFunctions.h"

#include "foundation/geometry/GeometryConstants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using namespace geometry_constants;

namespace {

// Absolute, not relative: two abscissas or ordinates closer than this count as equal, whatever
// their magnitude.
constexpr double kTolerance = 1e-10;
constexpr double kInt32Limit = 2147483647.0;

constexpr int kBitsInNibble[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// Fractional part of x/period with the sign of x, times the period, plus one period when
// negative. The result stays below the period even when a tiny negative x rounds up to it.
double ModfForm(double x, double period)
{
    // Values already in range skip the divide and multiply, so they come back bit for bit.
    // Otherwise -90 with period 360 gives -0.25 * 360 = -90 and then 270. An infinite x ends as
    // zero, because modf reports no fraction for it.
    if (x >= 0.0 && x < period)
        return x;
    double whole = 0.0;
    double r = std::modf(x / period, &whole) * period;
    if (r < 0.0)
        r += period;
    if (r >= period)
        r = 0.0;
    return r;
}

double ToRadians(double degrees) { return degrees * kDegToRad; }

double Sign(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }

// Limits at which the sinc functions change formula: about 2.2e-16, 1.5e-8 and 1.2e-4. Members
// initialise in declaration order, so each must stay below the one it is computed from.
struct SincThresholds {
    double eps = std::numeric_limits<double>::epsilon();
    double t1 = std::sqrt(eps);
    double t2 = std::sqrt(t1);
};

const SincThresholds& Thresholds()
{
    static const SincThresholds t;
    return t;
}

}  // namespace

// ---- Flags and bits ------------------------------------------------------------------

bool HasAllFlags(uint32_t value, uint32_t mask)
{
    // A zero mask matches only a zero value, so value 5 with mask 0 is false although a plain mask
    // test would be true.
    if (value != 0 && mask != 0)
        return (value & mask) == mask;
    return value == mask;
}

void SetOrClearFlags(uint32_t* word, uint32_t mask, bool set)
{
    if (set)
        *word |= mask;
    else
        *word &= ~mask;
}

void SetOrClearByteFlags(uint8_t* byte, uint8_t mask, bool set)
{
    if (set)
        *byte = static_cast<uint8_t>(*byte | mask);
    else
        *byte = static_cast<uint8_t>(*byte & ~mask);
}

bool ToggleFlags(uint32_t* word, uint32_t mask)
{
    // A partly set mask is completed, not inverted: word 01 with mask 11 becomes 11 and returns
    // true, and the next call clears it to 00 and returns false.
    SetOrClearFlags(word, mask, (*word & mask) != mask);
    return HasAllFlags(*word, mask);
}

// Only the low eight bits are counted; higher bits are ignored.
int CountBitsInByte(uint32_t value) { return kBitsInNibble[value & 0xF] + kBitsInNibble[(value >> 4) & 0xF]; }

int CountBitsInWord(uint32_t value) { return CountBitsInByte(value & 0xFF) + CountBitsInByte((value >> 8) & 0xFF); }

// ---- Rounding ------------------------------------------------------------------------

int32_t RoundToInt(double x)
{
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    const double r = x >= 0.0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
    if (std::isnan(r))
        return 0;
    // Saturate before the cast, since converting a double outside the int32 range is undefined
    // behaviour.
    if (r >= kInt32Limit)
        return std::numeric_limits<int32_t>::max();
    if (r <= -kInt32Limit - 1.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// The scale is the number of steps per unit: 1.26 with scale 10 becomes 12.6, then 13, then 1.3.
double RoundToResolution(double x, double scale)
{
    if (scale == 0.0)
        return x;
    const double y = x * scale;
    // Written as a negated comparison so that NaN also takes this exit. Products too large for
    // int32 return x unrounded instead of a saturated value.
    if (!(std::fabs(y) < kInt32Limit))
        return x;
    return RoundToInt(y) / scale;
}

double RoundToStep(double x, double step)
{
    // A zero step yields 0, unlike the zero scale above, which returns x unchanged.
    if (step == 0.0)
        return 0.0;
    const double f = 1.0 / step;
    const double y = f * x;
    if (!(std::fabs(y) < kInt32Limit))
        return x;
    return RoundToInt(y) / f;
}

double RoundToDecimals(double x, int n)
{
    const double p = n == 2 ? 100.0 : std::pow(10.0, n);
    // Rounding the magnitude and restoring the sign afterwards sends halves away from zero. The
    // count stays a double, so the int32 limit of the other rounding functions does not apply
    // here.
    const double k = std::floor(std::fabs(x) * p + 0.5);
    // Keeps a small negative x from coming back as negative zero.
    if (k == 0.0)
        return 0.0;
    return x < 0.0 ? -k / p : k / p;
}

double FloatAsDecimal(float x)
{
    if (!std::isfinite(x))
        return x;
    char text[32];
    // to_chars writes no terminator, so the returned end pointer has to bound the parse.
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    double out = x;
    std::from_chars(text, end, out);
    return out;
}

// Rounds the magnitude up to 2, 5 or 10 times a power of ten and keeps the sign. For 0.03 the
// exponent is -2 and q is 3, so the step is 0.05 with 5 subdivisions. An exact 1 gives 2, as 1 is
// not a candidate.
void GetNiceStep(double x, double* step, int32_t* subdivisions)
{
    const double a = std::fabs(x);
    if (a == 0.0 || !std::isfinite(a)) {
        *step = a == 0.0 ? 0.0 : x;
        *subdivisions = 2;
        return;
    }
    // The decade of x: a = q * 10^e with 1 <= q < 10. Negative powers divide, so that
    // steps like 0.05 come out as the nearest double.
    int e = static_cast<int>(std::floor(std::log10(a)));
    auto scaled = [&](double v, int exponent) {
        return exponent >= 0 ? v * std::pow(10.0, exponent) : v / std::pow(10.0, -exponent);
    };
    double q = scaled(a, -e);
    // log10 can round across an integer near a power of ten, leaving q just outside [1, 10); one
    // shift of the exponent repairs that.
    if (q >= 10.0) {
        ++e;
        q = scaled(a, -e);
    } else if (q < 1.0) {
        --e;
        q = scaled(a, -e);
    }
    double chosen = 2.0;
    for (double candidate : {2.0, 5.0, 10.0}) {
        if (candidate >= q) {
            chosen = candidate;
            break;
        }
    }
    *step = Sign(x) * scaled(chosen, e);
    *subdivisions = chosen == 2.0 ? 2 : 5;
}

// ---- Statistics and vectors -----------------------------------------------------------

double Mean(int n, const double* v)
{
    if (n <= 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += v[i];
    return sum / n;
}

double WeightedMean(int n, const double* v, const double* w)
{
    double sum = 0.0, weights = 0.0;
    for (int i = 0; i < n; ++i) {
        // A missing or negative weight counts as 1, while a zero weight really excludes the value.
        const double wi = (w == nullptr || w[i] < 0.0) ? 1.0 : w[i];
        sum += wi * v[i];
        weights += wi;
    }
    // With finite values this also catches an empty input and all-zero weights before the
    // division.
    if (sum == 0.0)
        return 0.0;
    if (weights <= 0.0)
        weights = std::max(n, 1);
    return sum / weights;
}

// Values 10 and 20 with deviations 1 and 2 get weights 1 and 0.25, so the mean is 15 / 1.25 = 12
// and its deviation sqrt(0.8), about 0.894. A null array or a non-positive deviation means weight
// 1; no values at all give mean 0 and deviation 1.
double InverseVarianceMean(int n, const double* v, const double* sd, double* mean, double* sdOfMean)
{
    double sum = 0.0, weights = 0.0;
    for (int i = 0; i < n; ++i) {
        const double wi = (sd == nullptr || sd[i] <= 0.0) ? 1.0 : 1.0 / (sd[i] * sd[i]);
        sum += wi * v[i];
        weights += wi;
    }
    if (n <= 0 || weights <= 0.0)
        weights = std::max(n, 1);
    const double result = sum / weights;
    if (mean != nullptr)
        *mean = result;
    if (sdOfMean != nullptr)
        *sdOfMean = std::sqrt(1.0 / weights);
    return result;
}

double NormalizeVector(double* v, int n)
{
    if (n <= 0)
        return 0.0;
    // A single element becomes 1 and its signed value is returned, so -3 returns -3 and not a
    // length of 3.
    if (n < 2) {
        const double value = v[0];
        v[0] = 1.0;
        return value;
    }
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += v[i] * v[i];
    const double length = std::sqrt(sum);
    // A vector this short is left unscaled, and the returned 0 tells the caller so.
    if (length < 1e-6)
        return 0.0;
    for (int i = 0; i < n; ++i)
        v[i] /= length;
    return length;
}

double GaussianNoise(double sigma)
{
    // One engine per thread, seeded on that thread's first call, so no locking is needed.
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    double sum = 0.0;
    // Twelve uniform values have a sum of mean 6 and variance 1, which makes the result roughly
    // normal but bounded to six sigma either way.
    for (int i = 0; i < 12; ++i)
        sum += uniform(engine);
    return (sum - 6.0) * sigma;
}

double Lerp(double t, double a, double b) { return (b - a) * t + a; }

double MidValue(double a, double b) { return (a + b) * 0.5; }

double Difference(double a, double b) { return a - b; }

double SimpsonMean(double a, double b, double c) { return (a + 4.0 * b + c) / 6.0; }

double EllipseRadius(double angle, double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return 1.0;
    const double c2 = std::cos(2.0 * ToRadians(angle));
    // Equals sqrt(a² sin² + b² cos²) of the angle, so 0 degrees gives the size of b and 90 degrees
    // that of a.
    return std::sqrt(((b * b - a * a) * c2 + a * a + b * b) / 2.0);
}

// ---- Interpolation ----------------------------------------------------------------------

double InterpolateLinear(double x1, double x2, double y1, double y2, double x, bool extrapolate)
{
    // Tested before the abscissas, so equal ordinates win even when x1 and x2 coincide.
    if (std::fabs(y2 - y1) < kTolerance)
        return y1;
    if (std::fabs(x2 - x1) < kTolerance)
        return (y1 + y2) / 2.0;
    const double y = (x - x1) / (x2 - x1) * (y2 - y1) + y1;
    if (extrapolate)
        return y;
    // Clamping y instead of x works for rising and falling data and for either order of x1 and x2.
    return std::clamp(y, std::min(y1, y2), std::max(y1, y2));
}

double InterpolateLinearClamped(double x1, double x2, double y1, double y2, double x)
{
    return InterpolateLinear(x1, x2, y1, y2, x, false);
}

double InterpolateLinearUnclamped(double x1, double x2, double y1, double y2, double x)
{
    return InterpolateLinear(x1, x2, y1, y2, x, true);
}

bool InterpolateChecked(double x1, double x2, double y1, double y2, double x, double* y)
{
    double value;
    // Near an end point the exact ordinate is used, so rounding cannot push it outside the range
    // tested below.
    if (std::fabs(x - x1) < kTolerance)
        value = y1;
    else if (std::fabs(x - x2) < kTolerance)
        value = y2;
    else
        value = InterpolateLinear(x1, x2, y1, y2, x, true);
    *y = value;
    // The value has been stored even when this returns false.
    return value >= std::min(y1, y2) && value <= std::max(y1, y2);
}

bool InterpolateInRange(double x1, double x2, double y1, double y2, double x, double* y)
{
    // This exit leaves *y untouched.
    if (x < std::min(x1, x2) || x > std::max(x1, x2))
        return false;
    return InterpolateChecked(x1, x2, y1, y2, x, y);
}

double InterpolateCosine(double x1, double x2, double y1, double y2, double x)
{
    if (std::fabs(y2 - y1) < kTolerance)
        return y1;
    if (std::fabs(x2 - x1) < kTolerance)
        return (y1 + y2) / 2.0;
    // The end tests assume x1 < x2. Between them the weight eases in and out: a quarter of the way
    // along it is about 0.146, not 0.25.
    if (x <= x1)
        return y1;
    if (x >= x2)
        return y2;
    const double w = (1.0 - std::cos(kPi * (x - x1) / (x2 - x1))) / 2.0;
    return (1.0 - w) * y1 + w * y2;
}

namespace {

double InterpolateDirection(double x1, double x2, double y1, double y2, double x)
{
    // Raises the smaller end by a turn so the path takes the short way: 350 to 10 becomes 350 to
    // 370, halfway 360. The result may exceed 360, so callers must wrap it.
    if (y1 - y2 > 180.0)
        y2 += 360.0;
    else if (y1 - y2 < -180.0)
        y1 += 360.0;
    return InterpolateLinearClamped(x1, x2, y1, y2, x);
}

}  // namespace

double InterpolateAngle180(double x1, double x2, double y1, double y2, double x)
{
    return Normalize180(InterpolateDirection(x1, x2, y1, y2, x));
}

double InterpolateAngle360(double x1, double x2, double y1, double y2, double x)
{
    return Normalize360(InterpolateDirection(x1, x2, y1, y2, x));
}

double InterpolateAngleScaled(double x1, double x2, double y1, double y2, double x, double scale)
{
    // The value -1 marks a missing angle: the other end is used alone, and 0 is returned if both
    // are missing.
    if (y1 == -1.0)
        return y2 == -1.0 ? 0.0 : y2;
    if (y2 == -1.0 || std::fabs(y2 - y1) < kTolerance)
        return y1;
    // The scale is degrees per unit, so 0.1 gives a period of 3600 units.
    const double period = scale == 0.0 ? 360.0 : 360.0 / std::fabs(scale);
    double difference = y2 - y1;
    if (difference > period / 2.0)
        difference -= period;
    else if (difference < -period / 2.0)
        difference += period;
    if (std::fabs(x2 - x1) < kTolerance)
        return y1 + difference / 2.0;
    // Neither clamped nor wrapped: 350 to 10 gives 360 halfway, and x outside the interval
    // extrapolates.
    return y1 + (x - x1) / (x2 - x1) * difference;
}

double CosineTaper(double width, double d)
{
    if (std::fabs(width) < kTolerance)
        return 0.5;
    if (d <= 0.0)
        return 1.0;
    if (d >= width)
        return 0.0;
    return 0.5 * std::cos(kPi * d / width) + 0.5;
}

// ---- Normalisation ------------------------------------------------------------------------

double Normalize360(double x) { return ModfForm(x, 360.0); }

double Normalize180(double x)
{
    if (x > -180.0 && x <= 180.0)
        return x;  // already in range: no rounding through a full turn
    // Maps to [0, 360) and then moves the upper half down: 190 becomes -170, and -180 becomes 180
    // because the lower bound is excluded.
    const double r = ModfForm(x, 360.0);
    return r > 180.0 ? r - 360.0 : r;
}

double NormalizeGon400(double x) { return ModfForm(x, 400.0); }

double NormalizeGon200(double x)
{
    if (x > -200.0 && x <= 200.0)
        return x;
    const double r = ModfForm(x, 400.0);
    return r > 200.0 ? r - 400.0 : r;
}

double Normalize2Pi(double x) { return ModfForm(x, kTwoPi); }

double NormalizePi(double x)
{
    if (x > -kPi && x <= kPi)
        return x;
    const double r = ModfForm(x, kTwoPi);
    return r > kPi ? r - kTwoPi : r;
}

double FmodTwoPi(double x) { return std::fmod(x, kTwoPi); }

// Shifts by at most one period down, so x should lie within a period of the range: 800 with period
// 360 gives 440. The second test is not an else, since a tiny negative x can round up to exactly
// the period.
double WrapIntoPeriod(double x, double period)
{
    if (period != 0.0) {
        if (x < 0.0)
            x += period;
        if (x >= period)
            x -= period;
    }
    return x;
}

// ---- Angles in degrees ---------------------------------------------------------------------

double AngleMean180(double a, double b)
{
    double m = (a + b) / 2.0;
    // More than half a turn apart, the plain mean points the opposite way: 350 and 10 average to
    // 180, which becomes 0.
    if (std::fabs(a - b) > 180.0)
        m -= 180.0;
    return Normalize180(m);
}

double AngleMean360(double a, double b)
{
    double m = (a + b) / 2.0;
    if (std::fabs(a - b) > 180.0)
        m -= 180.0;
    return Normalize360(m);
}

// A single correction, enough for angles less than a full turn apart: 10 minus 350 is -340 and
// becomes 20. Exactly 180 either way keeps its sign.
double AngleDifference(double a, double b)
{
    double d = a - b;
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return d;
}

double InterpolateAngleFraction(double t, double a, double b)
{
    double r = a + t * AngleDifference(b, a);
    if (r < 0.0)
        r += 360.0;
    else if (r >= 360.0)
        r -= 360.0;
    return r;
}

double AngleRate(double a, double b, double k)
{
    if (k == 0.0)
        return 0.0;
    return Normalize180(AngleDifference(a, b) / k);
}

bool AngleWithinTolerance(double a, double b, double tolerance) { return std::fabs(Normalize180(b - a)) < tolerance; }

double WrapOnceIntoRange(double x, double lo, double hi, double invalid)
{
    // The sign of lo selects the open end: [0, 360) for a non-negative range, (-180, 180]
    // otherwise. Only one shift is tried, so 800 in 0 to 360 returns the invalid value.
    const auto inRange = [&](double v) { return lo >= 0.0 ? (v >= lo && v < hi) : (v > lo && v <= hi); };
    const double span = hi - lo;
    if (inRange(x))
        return x;
    if (inRange(x + span))
        return x + span;
    if (inRange(x - span))
        return x - span;
    return invalid;
}

// ---- Degrees, minutes and seconds -------------------------------------------------------

namespace {

char Hemisphere(double value, bool latitude)
{
    if (latitude)
        return value < 0.0 ? 'S' : 'N';
    return value >= 0.0 ? 'E' : 'W';
}

}  // namespace

void DecimalToDms(double value, bool latitude, int32_t* degrees, int32_t* minutes, double* seconds, char* hemisphere)
{
    // The split uses the magnitude, and the sign survives only in the letter: latitude -12.5125
    // gives 12, 30, 45 and S.
    const double a = std::fabs(value);
    const double d = std::floor(a);
    const double f = (a - d) * 60.0;
    const double m = std::floor(f);
    *degrees = RoundToInt(d);
    *minutes = RoundToInt(m);
    *seconds = (f - m) * 60.0;
    *hemisphere = Hemisphere(value, latitude);
}

void DecimalToDm(double value, bool latitude, int32_t* degrees, double* minutes, char* hemisphere)
{
    const double a = std::fabs(value);
    const double d = std::floor(a);
    *degrees = RoundToInt(d);
    *minutes = (a - d) * 60.0;
    *hemisphere = Hemisphere(value, latitude);
}

double DmsToDecimal(int32_t degrees, int32_t minutes, double seconds, char hemisphere)
{
    // Any letter other than S or W, in either case, counts as positive.
    const bool negative = hemisphere == 's' || hemisphere == 'S' || hemisphere == 'w' || hemisphere == 'W';
    return (negative ? -1.0 : 1.0) * (degrees + minutes / 60.0 + seconds / 3600.0);
}

// ---- Planar turns ----------------------------------------------------------------------------

void RotateQuarterRight(double* x, double* y)
{
    const double t = *x;
    *x = *y;
    *y = -t;
}

void RotateQuarterLeft(double* x, double* y)
{
    const double t = *x;
    *x = -*y;
    *y = t;
}

void RotateHalfTurn(double* x, double* y)
{
    *x = -*x;
    *y = -*y;
}

void RotatePoint2D(double* x, double* y, double angle)
{
    const double a = ToRadians(angle);
    const double c = std::cos(a), s = std::sin(a);
    // Both coordinates are copied first because each output needs both. With x right and y up,
    // positive degrees turn counterclockwise: (1, 0) by 90 becomes (0, 1).
    const double x0 = *x, y0 = *y;
    *x = x0 * c - y0 * s;
    *y = y0 * c + x0 * s;
}

// ---- Sinc ---------------------------------------------------------------------------------------

double Sinc(double x, bool timesPi)
{
    const SincThresholds& t = Thresholds();
    const double z = timesPi ? kPi * x : x;
    const double a = std::fabs(z);
    // Direct division is used above about 1.2e-4. Below that a short Taylor series takes over, and
    // values next to zero return 1, avoiding 0/0.
    if (a > t.t2)
        return std::sin(a) / a;
    if (a < t.eps)
        return 1.0;
    double r = 1.0 - a * a / 6.0;
    if (a >= t.t1)
        r += a * a * a * a / 120.0;
    return r;
}

// The derivative is taken with respect to z, so with timesPi set it carries no extra factor of pi.
double SincDerivative(double x, bool timesPi)
{
    const SincThresholds& t = Thresholds();
    const double z = timesPi ? kPi * x : x;
    const double z2 = z * z;
    // The limits apply to z squared here, so the series starts below |z| of about 0.011, wider
    // than in Sinc. Near zero the closed form subtracts two large, nearly equal terms and would
    // lose precision.
    if (z2 > t.t2)
        return std::cos(z) / z - std::sin(z) / z2;
    if (z2 < t.eps)
        return 0.0;
    if (z2 < t.t1)
        return -z / 3.0;
    return z * z * z / 30.0 - z / 3.0;
}
