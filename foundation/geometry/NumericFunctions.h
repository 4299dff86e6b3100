#pragma once
// Small numeric helpers: bit flags, rounding, nice axis steps, means, interpolation,
// normalisation of directions (degrees, gon, radians), degrees-minutes-seconds and sinc.
// Angles are degrees unless a name or flag says radians.
#include <cstdint>

// Flags and bits.
bool HasAllFlags(uint32_t value, uint32_t mask);
void SetOrClearFlags(uint32_t* word, uint32_t mask, bool set);
void SetOrClearByteFlags(uint8_t* byte, uint8_t mask, bool set);
// Clears `mask` when all its bits are set, otherwise sets them; returns HasAllFlags(word, mask).
bool ToggleFlags(uint32_t* word, uint32_t mask);
int CountBitsInByte(uint32_t value);
int CountBitsInWord(uint32_t value);

// Rounding. RoundToInt rounds halves away from zero and saturates at the int32 range.
int32_t RoundToInt(double x);
double RoundToResolution(double x, double scale);
double RoundToStep(double x, double step);
double RoundToDecimals(double x, int n);
// The double of the shortest decimal that reads back as `x`: a single-precision value as it
// was typed (2.18f gives 2.18, not 2.180000066757202). Infinities and NaN pass unchanged.
double FloatAsDecimal(float x);
// A tidy axis step near x: 2, 5 or 10 times a power of ten, with 2 or 5 subdivisions.
void GetNiceStep(double x, double* step, int32_t* subdivisions);

// Statistics and vectors.
double Mean(int n, const double* v);
double WeightedMean(int n, const double* v, const double* w);
double InverseVarianceMean(int n, const double* v, const double* sd, double* mean, double* sdOfMean);
double NormalizeVector(double* v, int n);
// Approximately normal noise: (sum of 12 uniform values in [0, 1] - 6) * sigma.
double GaussianNoise(double sigma);
double Lerp(double t, double a, double b);
double MidValue(double a, double b);
double Difference(double a, double b);
double SimpsonMean(double a, double b, double c);
double EllipseRadius(double angle, double a, double b);

// Interpolation between (x1, y1) and (x2, y2) at x.
double InterpolateLinear(double x1, double x2, double y1, double y2, double x, bool extrapolate);
double InterpolateLinearClamped(double x1, double x2, double y1, double y2, double x);
double InterpolateLinearUnclamped(double x1, double x2, double y1, double y2, double x);
bool InterpolateChecked(double x1, double x2, double y1, double y2, double x, double* y);
bool InterpolateInRange(double x1, double x2, double y1, double y2, double x, double* y);
double InterpolateCosine(double x1, double x2, double y1, double y2, double x);
double InterpolateAngle180(double x1, double x2, double y1, double y2, double x);
double InterpolateAngle360(double x1, double x2, double y1, double y2, double x);
// y1, y2 are angles of period 360/|scale| (360 for scale 0); -1 means none.
double InterpolateAngleScaled(double x1, double x2, double y1, double y2, double x, double scale);
double CosineTaper(double width, double d);

// Normalisation.
double Normalize360(double x);     // [0, 360)
double Normalize180(double x);     // (-180, 180]
double NormalizeGon400(double x);  // [0, 400)
double NormalizeGon200(double x);  // (-200, 200]
double Normalize2Pi(double x);     // [0, 2pi)
double NormalizePi(double x);      // (-pi, pi]
double FmodTwoPi(double x);        // (-2pi, 2pi), sign of x
double WrapIntoPeriod(double x, double period);

// Angles in degrees.
double AngleMean180(double a, double b);
double AngleMean360(double a, double b);
// a - b, corrected once by 360 into [-180, 180].
double AngleDifference(double a, double b);
double InterpolateAngleFraction(double t, double a, double b);
double AngleRate(double a, double b, double k);
bool AngleWithinTolerance(double a, double b, double tolerance);
double WrapOnceIntoRange(double x, double lo, double hi, double invalid);

// Degrees, minutes and seconds.
void DecimalToDms(double value, bool latitude, int32_t* degrees, int32_t* minutes, double* seconds, char* hemisphere);
void DecimalToDm(double value, bool latitude, int32_t* degrees, double* minutes, char* hemisphere);
double DmsToDecimal(int32_t degrees, int32_t minutes, double seconds, char hemisphere);

// Quarter turns and rotation in the plane, in place.
void RotateQuarterRight(double* x, double* y);
void RotateQuarterLeft(double* x, double* y);
void RotateHalfTurn(double* x, double* y);
void RotatePoint2D(double* x, double* y, double angle);

// sin(z)/z with z = x, or pi*x when timesPi; and its derivative with respect to z.
double Sinc(double x, bool timesPi = false);
double SincDerivative(double x, bool timesPi = false);
