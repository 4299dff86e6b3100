#pragma once
// Codecs of a reference station item's station record (block 200), its administration record
// (block 77) and its channel records (block 134), and of a satellite system's station (72).
// Read takes the named fields; WriteTo writes them into an existing record and leaves every
// other byte as it is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/text/LatLonFormat.h"

namespace Zel::Codecs {

// Block 200, keyed by the owning system and the station identifier.
struct ReferenceStationRecord {
    static constexpr std::int32_t kId = 200;
    static constexpr std::size_t kSize = 112;
    static constexpr std::size_t kNameCapacity = 12;  // the page writes at most 8 characters
    static constexpr std::size_t kSlotCapacity = 11;  // 10 characters
    static constexpr std::size_t kModelCapacity = 20;

    std::int32_t systemId = 0;  // the owning differential corrections system
    std::int32_t stationId = 0;
    std::string name;  // legacy code page
    std::int32_t datumId = 0;
    DmsRecord latitude{}, longitude{};
    float height = 0;          // spheroidal, survey unit
    float separation = 0;      // geoid-ellipsoid
    std::string geoidModel;    // legacy code page
    float sd = 0;              // a priori
    std::string slot1, slot2;  // legacy code page

    static ReferenceStationRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 72, a reference station of a satellite system, keyed by the system.
struct DgpsStationRecord {
    static constexpr std::int32_t kId = 72;
    static constexpr std::size_t kSize = 84;
    static constexpr std::size_t kNameCapacity = 12;
    static constexpr std::size_t kModelCapacity = 20;

    std::int32_t systemKey = 0;
    std::string name;  // legacy code page
    DmsRecord latitude{}, longitude{};
    float height = 0;      // spheroidal, metres
    float separation = 0;  // geoid-ellipsoid, metres
    std::string geoidModel;

    static DgpsStationRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 77, keyed by the station identifier.
struct ReferenceStationAdminRecord {
    static constexpr std::int32_t kId = 77;
    static constexpr std::size_t kSize = 84;
    static constexpr std::size_t kOperatorCapacity = 19;     // 18 characters
    static constexpr std::size_t kComponentCapacity = 19;    // 18 characters
    static constexpr std::size_t kDescriptionCapacity = 38;  // 37 characters

    std::int32_t systemId = 0;
    std::int32_t stationId = 0;
    std::string systemOperator, componentName, description;  // legacy code page

    static ReferenceStationAdminRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 134, keyed by the station identifier and the channel number; a new
// station has channels 1 to 32.
struct ReferenceStationChannelRecord {
    static constexpr std::int32_t kId = 134;
    static constexpr std::size_t kSize = 12;
    static constexpr std::uint8_t kGps = 'G';

    std::int32_t stationId = 0;
    std::uint8_t satelliteSystem = kGps;  // letter of the constellation
    std::int32_t channel = 0;

    static ReferenceStationChannelRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
