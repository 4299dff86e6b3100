/*
 * Splits the absolute value of a packed angle into degree, minute and second groups and puts the
 * sign back at the end, so -1.3 reads as -1.5 degrees; the Helmert helper only reorders its
 * arguments for invert_helmert_parameters.
 */
#include "geodesy-lib/projections/Sexagesimal.h"

#include "geodesy-lib/operations/Affine.h"

#include <cmath>

namespace Zel::geo2 {

double sexagesimal_to_degrees(double value)
{
    if (!std::isfinite(value))
        return value;
    const double a = std::fabs(value);
    const double degrees = std::floor(a + 1e-12);
    const double minutes_and_seconds = std::fmax(0.0, (a - degrees) * 100.0);
    // In binary 0.29 * 100 comes out just below 29; without the allowance floor would give 28
    // minutes and almost 100 seconds.
    const double minutes = std::floor(minutes_and_seconds + 1e-8);
    // A group lifted by the allowance leaves a tiny negative remainder, which is cut to zero.
    const double seconds = std::fmax(0.0, (minutes_and_seconds - minutes) * 100.0);
    const double result = degrees + minutes / 60.0 + seconds / 3600.0;
    return value < 0.0 ? -result : result;
}

double packed_dms_to_degrees(double value)
{
    if (!std::isfinite(value))
        return value;
    const double a = std::fabs(value);
    const double degrees = std::trunc(a / 10000.0);
    // For 123456.7 this is 1234 - 1200 = 34 minutes, leaving 56.7 seconds.
    const double minutes = std::trunc(a / 100.0) - 100.0 * degrees;
    const double seconds = a - (100.0 * minutes + 10000.0 * degrees);
    const double result = degrees + minutes / 60.0 + seconds / 3600.0;
    return value < 0.0 ? -result : result;
}

point3d convert_matrix_parameters_scaled(point3d& evaluation_point, point3d& translation, point3d& rotation,
                                         double& scale_difference, double linear_factor, double angle_factor,
                                         double scale_factor, int rotation_convention, int mode)
{
    invert_helmert_parameters(evaluation_point, translation, rotation, scale_difference, rotation_convention, mode,
                              linear_factor, angle_factor, scale_factor);
    return evaluation_point;
}

}  // namespace Zel::geo2
