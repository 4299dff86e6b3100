#pragma once
// Codecs of the point records of the geodetic dialogs: the 128-byte point
// record, the control point (60 bytes), the polar observation (56 bytes) and
// the position record (496 bytes). The field places are those of
// ClassicRecord::Point and of PointRecords.h. Read takes a record of at least
// kSize bytes (std::out_of_range for a shorter one); WriteTo writes the named
// fields and leaves every other byte as it is. Texts are in the legacy code
// page, as stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/LatLonFormat.h"

namespace ClassicCodecs {

struct PointRecord {
    static constexpr std::size_t kSize = 128;

    std::int32_t firstWord = 0;  // becomes the id of a position made from the point
    std::int32_t id = 0;
    std::string name;
    std::uint8_t marker = 0;
    std::uint8_t origin = 0;  // 25: written by a conversion
    std::uint8_t kind = 0;    // coordinate kind of the values
    std::int32_t cls = 0;     // PointRecordClass
    std::int32_t reference = 0;
    std::int32_t datum = 0;
    double first = 0.0, second = 0.0, third = 0.0;
    float firstSd = 0.0f, secondSd = 0.0f;
    std::uint32_t observationWord = 0;

    static PointRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

struct ControlPointRecord {
    static constexpr std::size_t kSize = 60;

    std::int32_t id = 0;
    std::string name;
    std::int32_t datumNumber = 0;  // 1-based
    DmsRecord latitude{};
    DmsRecord longitude{};
    float height = 0.0f;

    static ControlPointRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

struct PolarObservationRecord {
    static constexpr std::size_t kSize = 56;

    std::int32_t id = 0;
    std::string name;
    std::int32_t reference = 0;
    float range = 0.0f;
    float bearing = 0.0f;  // degrees
    float height = 0.0f;
    float rangeSd = 0.0f;
    float bearingSd = 0.0f;  // degrees
    std::uint32_t word = 0;

    static PolarObservationRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

struct PositionRecord {
    static constexpr std::size_t kSize = 496;

    std::int32_t recordSize = 0;
    std::int16_t tag = 0;
    std::int32_t id = 0;
    std::array<std::int32_t, 3> sourceWords{};
    float convergence = 0.0f;  // degrees
    std::int16_t flag = 0;
    double latitudeCopy = 0.0, longitudeCopy = 0.0, eastingCopy = 0.0, northingCopy = 0.0;
    std::array<double, 9> localLevel{};  // 3 x 3, row by row
    double latitude = 0.0, longitude = 0.0, easting = 0.0, northing = 0.0;
    std::array<double, 9> orientation{};  // 3 x 3, row by row
    double reducedHeight = 0.0;
    double wgs84Latitude = 0.0, wgs84Longitude = 0.0, wgs84Height = 0.0;
    double chartHeight = 0.0, ellipsoidalHeight = 0.0, gridHeight = 0.0;
    double scaleEast = 0.0, scaleNorth = 0.0;
    float offsetDistance = 0.0f;
    float offsetBearing = 0.0f;  // degrees

    static PositionRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace ClassicCodecs
