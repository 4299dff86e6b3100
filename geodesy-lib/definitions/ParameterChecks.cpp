/*
 * Turns a numeric value into either an empty string or a sentence saying why it is refused. The
 * check functions test the value and build the sentence through shared helpers, and raise()
 * converts a non-empty sentence into an exception. Callers can therefore collect a problem as text
 * or pass a check straight to raise().
 */
#include "geodesy-lib/definitions/ParameterChecks.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/GeoErrors.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2::checks {

namespace {
constexpr double degrees_per_radian = 180.0 / std::numbers::pi;
constexpr double half_pi = std::numbers::pi / 2;

// The unit is appended as it stands, so it must bring its own leading space, as in " m". Infinity
// and NaN get no unit.
std::string value_text(double value, const char* unit)
{
    std::string s = text::general(value, 12);
    if (std::isfinite(value))
        s += unit;
    return s;
}

std::string angle_text(double radians) { return value_text(radians * degrees_per_radian, "\xC2\xB0"); }

std::string refused(const char* parameter, const std::string& value, const std::string& range)
{
    return std::string(parameter) + " " + value + " is not accepted: it must be " + range;
}
}  // namespace

std::string finite(const char* parameter, double value, const char* unit)
{
    if (std::isfinite(value))
        return std::string();
    return refused(parameter, value_text(value, unit), "finite");
}

std::string positive(const char* parameter, double value, const char* unit)
{
    if (std::isfinite(value) && value > 0.0)
        return std::string();
    // With the unit " m" the range reads "finite and greater than 0 m".
    return refused(parameter, value_text(value, unit), std::string("finite and greater than 0") + unit);
}

std::string not_negative(const char* parameter, double value, const char* unit)
{
    if (std::isfinite(value) && value >= 0.0)
        return std::string();
    return refused(parameter, value_text(value, unit), std::string("finite and 0") + unit + " or greater");
}

std::string finite_angle(const char* parameter, double radians)
{
    if (std::isfinite(radians))
        return std::string();
    return refused(parameter, angle_text(radians), "finite");
}

// The slack of 1e-12 radians is a few micrometres on the ground. An angle of 2.0 radians is
// refused and reported as about 114.59 degrees.
std::string latitude(const char* parameter, double radians)
{
    // A pole written in degrees and read with WKT's rounded degree factor lands a few 1e-16
    // beyond it.
    if (std::fabs(radians) <= half_pi + 1e-12)
        return std::string();
    // A hex escape takes in each hex digit that follows it, so the degree sign's bytes must be
    // followed by a character such as a space.
    return refused(parameter, angle_text(radians), "from -90\xC2\xB0 to 90\xC2\xB0");
}

std::string latitude_off_the_poles(const char* parameter, double radians)
{
    // No slack here, unlike latitude(): an angle equal to half_pi is refused.
    if (std::fabs(radians) < half_pi)
        return std::string();
    return refused(parameter, angle_text(radians), "between -90\xC2\xB0 and 90\xC2\xB0, the poles excluded");
}

void raise(const std::string& problem)
{
    if (!problem.empty())
        throw geo_error("geo2::error: " + problem);
}

}  // namespace Zel::geo2::checks
