#pragma once
// Codecs of the survey data records: the line data (9) with its waypoints (10)
// and the sound velocity profile (193) with its depth and velocity pairs (194).
// Read takes the named fields; WriteTo writes them into an existing record and
// leaves every other byte as it is (FieldTable.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/text/LatLonFormat.h"

namespace Zel::Codecs {

// Record 9, as far as these fields go.
struct LineDataRecord {
    static constexpr std::int32_t kId = 9;
    static constexpr std::size_t kSize = 80;

    std::int32_t coordinateKind = 0;   // 1 or 9 grid coordinates, else geographical
    double easting = 0, northing = 0;  // survey unit
    std::int32_t lengthUnit = 0;       // unit code of the grid coordinates

    static LineDataRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 10, one waypoint of the line data, as far as these fields go.
struct WaypointRecord {
    static constexpr std::int32_t kId = 10;
    static constexpr std::size_t kSize = 56;

    double easting = 0, northing = 0;  // survey unit

    static WaypointRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 193, the header of a sound velocity profile.
struct VelocityProfileHeader {
    static constexpr std::int32_t kId = 193;
    static constexpr std::size_t kSize = 136;

    std::int32_t profileId = 0;
    std::array<std::int32_t, 3> date{};  // year, month, day
    std::int32_t hour = 0, minute = 0;
    double seconds = 0;
    DmsRecord latitude{}, longitude{};
    std::int32_t depthUnit = 0;     // unit code (25: survey unit)
    std::int32_t velocityUnit = 0;  // unit code (19: survey unit per second)
    float sdDepth = 0;              // depth unit
    float sdVelocity = 0;           // velocity unit

    static VelocityProfileHeader Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 194, one depth and velocity of a profile.
struct VelocityProfilePoint {
    static constexpr std::int32_t kId = 194;
    static constexpr std::size_t kSize = 32;

    std::int32_t profileId = 0;
    float depth = 0;     // depth unit of the header
    float velocity = 0;  // velocity unit of the header

    static VelocityProfilePoint Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
