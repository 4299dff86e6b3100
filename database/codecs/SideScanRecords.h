#pragma once
// Codecs of a side-scan sonar's sub-blocks: general (173) and channel (174).
// Read takes the named fields; WriteTo writes them into an existing record and
// leaves every other byte as it is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

// Block 173, keyed by the system identifier.
struct SideScanRecord {
    static constexpr std::int32_t kId = 173;
    static constexpr std::size_t kSize = 40;

    std::int32_t systemId = 0;
    std::int32_t objectId = 0;        // -1 none
    std::int32_t velocitySource = 0;  // 0 the unit's, 1 `velocity`
    float velocity = 0;               // survey units per second
    std::int32_t manufacturer = 0;
    std::int32_t model = 0;         // -1 not specified
    std::int32_t sidescanType = 0;  // the driver's, at the last store
    std::int32_t multibeam = 0;     // system identifier, -1 none
    std::int32_t channels = 0;
    std::int32_t maxBeams = 0;  // the most beams of a channel

    static SideScanRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 174, one per channel.
struct SideScanChannelRecord {
    static constexpr std::int32_t kId = 174;
    static constexpr std::size_t kSize = 52;

    std::int32_t node = 0;
    std::int32_t systemId = 0;
    std::int32_t index = 0;  // from 0
    std::int32_t slot = 0;
    float heading = 0, roll = 0, pitch = 0;  // offsets, degrees
    std::int32_t orientation = 0;            // 0 port, 1 starboard, 2 forward, 3 backward
    std::int32_t beams = 0;
    float frequency = 0;       // kHz
    float horizontalBeam = 0;  // degrees
    float verticalBeam = 0;    // degrees
    float tilt = 0;            // degrees

    static SideScanChannelRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
