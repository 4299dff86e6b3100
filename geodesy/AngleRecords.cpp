#include "geodesy/AngleRecords.h"

#include <cmath>

#include "database/file/LittleEndian.h"

namespace le = Zel::le;

double DmsDegrees(std::span<const std::uint8_t> r, std::size_t at)
{
    const double value = std::abs(le::I32(r, at)) + std::abs(le::I32(r, at + 4)) / 60.0 +
                         std::fabs(static_cast<double>(le::F32(r, at + 8))) / 3600.0;
    const char hemisphere = static_cast<char>(le::U8(r, at + 12));
    return (hemisphere == 'S' || hemisphere == 's' || hemisphere == 'W' || hemisphere == 'w') ? -value : value;
}

// Degrees to an angle record; seconds that round to 60 carry into the minutes and degrees.
void PutDmsDegrees(std::span<std::uint8_t> r, std::size_t at, double degrees, bool latitude)
{
    const double v = std::fabs(degrees);
    auto d = static_cast<std::int32_t>(std::floor(v));
    auto m = static_cast<std::int32_t>(std::floor((v - d) * 60.0));
    double s = ((v - d) * 60.0 - m) * 60.0;
    if (s >= 59.999996185302734) {
        s = 0.0;
        if (++m == 60) {
            m = 0;
            ++d;
        }
    }
    le::SetI32(r, at, d);
    le::SetI32(r, at + 4, m);
    le::SetF32(r, at + 8, static_cast<float>(s));
    le::SetU8(r, at + 12, static_cast<std::uint8_t>(latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E')));
}

