#pragma once

// Range checks of definition values. Each answers the problem a value gives as one sentence that
// names the parameter, the value and the accepted range, for example "scale factor 0 is not
// accepted: it must be finite and greater than 0", or an empty string for an accepted value.
// Every check is written so that NaN fails. Angles are taken in radians and reported in degrees;
// `unit` follows a finite value ("6378137 m").

#include <string>

namespace Zel::geo2::checks {

std::string finite(const char* parameter, double value, const char* unit = "");
std::string positive(const char* parameter, double value, const char* unit = "");
std::string not_negative(const char* parameter, double value, const char* unit = "");
std::string finite_angle(const char* parameter, double radians);
// A latitude from -90 to 90 degrees, both included.
std::string latitude(const char* parameter, double radians);
// A latitude strictly between -90 and 90 degrees (where a projection has no pole on the grid).
std::string latitude_off_the_poles(const char* parameter, double radians);

// Throws geo_error("geo2::error: " + problem) for a non-empty problem.
void raise(const std::string& problem);

}  // namespace Zel::geo2::checks
