#include "geodesy-lib/projections/Sexagesimal.h"

#include <cmath>

namespace Zel::geo2 {

double sexagesimal_to_degrees(double value)
{
    if (!std::isfinite(value))
        return value;
    const double a = std::fabs(value);
    const double degrees = std::floor(a + 1e-12);
    const double minutes_and_seconds = std::fmax(0.0, (a - degrees) * 100.0);
    const double minutes = std::floor(minutes_and_seconds + 1e-8);
    const double seconds = std::fmax(0.0, (minutes_and_seconds - minutes) * 100.0);
    const double result = degrees + minutes / 60.0 + seconds / 3600.0;
    return value < 0.0 ? -result : result;
}

}  // namespace Zel::geo2
