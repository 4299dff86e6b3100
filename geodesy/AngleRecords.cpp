/*
 * Converts between signed decimal degrees and angle records; the span versions wrap the record
 * versions with the codec's read or write.
 */
#include "geodesy/AngleRecords.h"

#include <cmath>

#include "database/codecs/GeodeticRecords.h"

namespace codecs = Zel::geo2::codecs;

double DmsDegrees(std::span<const std::uint8_t> r, std::size_t at) { return SignedDegrees(codecs::ReadDms(r, at)); }

void PutDmsDegrees(std::span<std::uint8_t> r, std::size_t at, double degrees, bool latitude)
{
    codecs::WriteDms(r, at, DmsFromDegrees(degrees, latitude));
}

double SignedDegrees(const DmsRecord& a)
{
    // Stored signs are dropped and only the hemisphere letter decides: -10 degrees 30 minutes with
    // 'N' gives 10.5, with 'S' -10.5.
    const double value =
        std::abs(a.degrees) + std::abs(a.minutes) / 60.0 + std::fabs(static_cast<double>(a.seconds)) / 3600.0;
    const char hemisphere = a.hemisphere;
    return (hemisphere == 'S' || hemisphere == 's' || hemisphere == 'W' || hemisphere == 'w') ? -value : value;
}

DmsRecord DmsFromDegrees(double degrees, bool latitude)
{
    const double v = std::fabs(degrees);
    auto d = static_cast<std::int32_t>(std::floor(v));
    auto m = static_cast<std::int32_t>(std::floor((v - d) * 60.0));
    double s = ((v - d) * 60.0 - m) * 60.0;
    // This is the largest float below 60, so seconds stored as float never reach 60. 9.9999999999
    // splits into 9, 59, 59.99999964 and becomes 10, 0, 0.
    if (s >= 59.999996185302734) {
        s = 0.0;
        if (++m == 60) {
            m = 0;
            ++d;
        }
    }
    return {d, m, static_cast<float>(s), latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E')};
}
