#pragma once
// Codecs of small header records of the template: the leading words most
// keyed records share, the magnetic variation grid (11) and its points (12), GPS minus UTC (139), the
// geodetic set-up text (272), the summary (24), the GNSS height (78), the
// instrument correction (70) and the observation links of a system (140). Read takes the named fields; WriteTo
// writes them into an existing record and leaves every other byte as it is
// (FieldTable.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/LatLonFormat.h"

namespace Zel::Codecs {

// The first two int32 of a keyed record: for most kinds a created flag, count
// or type, then a key.
struct RecordHead {
    static constexpr std::size_t kSize = 8;

    std::int32_t first = 0;
    std::int32_t second = 0;

    static RecordHead Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // The first int32 alone, from at least 4 bytes.
    static std::int32_t ReadFirst(std::span<const std::uint8_t> b);
};

// Record 139.
struct UtcToGpsRecord {
    static constexpr std::int32_t kId = 139;
    static constexpr std::size_t kSize = 4;

    float gpsMinusUtc = 0;  // seconds

    static UtcToGpsRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 272: the object blob that holds the geodetic set-up text.
struct SettingsTextRecord {
    static constexpr std::int32_t kId = 272;
    static constexpr std::size_t kSize = 4;

    std::int32_t blobObjectId = 0;

    static SettingsTextRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 24 (seven words), as far as these fields go: the offset convention
// of the variable nodes.
struct SummaryRecord {
    static constexpr std::int32_t kId = 24;
    static constexpr std::size_t kSize = 28;
    static constexpr std::int32_t kCartesian = 1;  // else polar: the second offset is an angle

    std::int32_t objectCount = 0;       // object items of ids below 300, counted at each save
    std::int32_t relayCount = 0;        // relay vessels or buoys
    std::int32_t networkNodeCount = 0;  // external network nodes
    std::int32_t datumCount = 0;        // datum items, counted at each save
    std::int32_t offsetConvention = kCartesian;
    std::int32_t angleUnit = 0;  // of polar offsets: 0 degrees, else grads

    static SummaryRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 78, the antenna height of a variable node used by a positioning system,
// keyed by the node and the system (words 2 and 3). Word 0 is kept as read.
struct GnssHeightRecord {
    static constexpr std::int32_t kId = 78;
    static constexpr std::size_t kSize = 104;
    static constexpr std::size_t kNodeNameCapacity = 58;
    static constexpr std::size_t kSourceCapacity = 22;

    std::int32_t objectId = 0;  // the node's object (word 0 of its record 201)
    std::int32_t nodeId = 0;
    std::int32_t systemId = 0;
    double antennaHeight = 0;  // ellipsoidal, metres
    std::string nodeName;
    std::string source;  // where the height comes from

    static GnssHeightRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 11, the magnetic variation grid.
struct MagneticVariationGrid {
    static constexpr std::int32_t kId = 11;
    static constexpr std::size_t kSize = 84;
    static constexpr std::size_t kSourceCapacity = 64;

    std::array<std::int32_t, 3> date{};  // year, month, day
    std::int32_t pointCount = 0;
    std::int32_t coordinateKind = 0;  // 1 or 9 grid coordinates, else geographical
    std::string source;               // legacy code page

    static MagneticVariationGrid Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 12, one point of the magnetic variation grid.
struct MagneticVariationRecord {
    static constexpr std::int32_t kId = 12;
    static constexpr std::size_t kSize = 64;

    std::int32_t point = 0;
    DmsRecord latitude{}, longitude{};
    double easting = 0, northing = 0;
    float variation = 0;      // degrees, added to gyro observations
    float secularChange = 0;  // degrees per year

    static MagneticVariationRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 70, keyed by system and node.
struct InstrumentCorrectionRecord {
    static constexpr std::int32_t kId = 70;
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kDescriptionCapacity = 56;

    std::int32_t node = 0;
    std::int32_t systemId = 0;
    double correction = 0;  // added to the second calibration constant
    std::string description;

    static InstrumentCorrectionRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 140: the heading, speed and distance observations a system names.
struct ObservationLinksRecord {
    static constexpr std::int32_t kId = 140;
    static constexpr std::size_t kSize = 16;

    std::int32_t systemId = 0;
    std::array<std::int32_t, 3> observations{};  // observation ids; -1 none

    static ObservationLinksRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 159: the last identifiers handed out; editors take the next one by
// incrementing a counter.
struct IdCountersRecord {
    static constexpr std::int32_t kId = 159;
    static constexpr std::size_t kSize = 20;

    std::int32_t objects = 0;  // object ids 1 to 99
    std::int32_t nodes = 0;    // fixed, variable and ATT nodes
    std::int32_t observations = 0;
    std::int32_t systems = 0;
    std::int32_t stations = 0;  // reference stations (200)

    static IdCountersRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 161: the last object numbers handed out per numbered object kind.
struct NumberCountersRecord {
    static constexpr std::int32_t kId = 161;
    static constexpr std::size_t kSize = 20;

    std::int32_t streamers = 0;   // 200 to 299
    std::int32_t gunArrays = 0;   // 300 to 399
    std::int32_t towedBuoys = 0;  // 400 to 499

    static NumberCountersRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Record 131, one per GNSS satellite, keyed by its number.
struct SatelliteRecord {
    static constexpr std::int32_t kId = 131;
    static constexpr std::size_t kSize = 8;
    static constexpr std::uint8_t kGps = 'G';

    std::uint8_t constellation = kGps;  // letter of the satellite system
    std::int32_t number = 0;            // from 1

    static SatelliteRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
