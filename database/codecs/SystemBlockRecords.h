#pragma once
// Codecs of the small sub-blocks of system items: the one-word presence blocks
// (143, 147, 155, 187), eventing (254), raw data (238), ARPA (185), closure output (138),
// device control (231), the system description (69) and the optical corrections of a
// total station (140, 141). Read takes the named fields; WriteTo writes them into
// an existing record and leaves every other byte as it is (FieldTable.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

// Blocks 143 (P5/94 generator), 147 (gun controller), 155 (side-scan, old) and
// 187 (sound velocity profile system), and the cycle record 126 of every system:
// the system identifier alone.
struct SystemPresenceRecord {
    static constexpr std::size_t kSize = 4;

    std::int32_t systemId = 0;

    static SystemPresenceRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 254 of an eventing system.
struct EventingRecord {
    static constexpr std::int32_t kId = 254;
    static constexpr std::size_t kSize = 88;

    std::int32_t created = 0;  // 1
    std::int32_t systemId = 0;

    static EventingRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 238 of a raw data system, keyed as block 254. The water column (240,
// 88 bytes) and snippet (243, 208 bytes) records begin alike.
struct RawDataRecord {
    static constexpr std::int32_t kId = 238;
    static constexpr std::size_t kSize = 88;

    std::int32_t created = 0;  // 1
    std::int32_t systemId = 0;

    static RawDataRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 185 of an ARPA target or AIS system.
struct ArpaRecord {
    static constexpr std::int32_t kId = 185;
    static constexpr std::size_t kSize = 24;

    std::int32_t systemId = 0;
    std::int32_t objectId = 0;  // -1 none
    std::int32_t nodeId = 0;    // -1 none
    double orientation = 0;

    static ArpaRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 138 of a closure output system.
struct ClosureRecord {
    static constexpr std::int32_t kId = 138;
    static constexpr std::size_t kSize = 100;
    static constexpr std::size_t kPorts = 8;

    std::int32_t systemId = 0;
    std::array<std::int32_t, kPorts> ports{};  // 0/1: output on that port

    static ClosureRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 231, for drivers whose device can be controlled.
struct DeviceControlRecord {
    static constexpr std::int32_t kId = 231;
    static constexpr std::size_t kSize = 12;

    std::int32_t word0 = 0;  // 0
    std::int32_t systemId = 0;
    std::int32_t controlled = 0;  // 0/1

    static DeviceControlRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 69, the description of a system, keyed by the system identifier.
struct SystemDescriptionRecord {
    static constexpr std::int32_t kId = 69;
    static constexpr std::size_t kSize = 76;
    static constexpr std::size_t kDescriptionSize = 72;  // may fill its bytes without a terminator

    std::int32_t systemId = 0;
    std::string description;  // legacy code page

    static SystemDescriptionRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 140 as the optical corrections of a total station system (driver
// 100081), keyed by the system identifier. The load-time conversion of old
// templates reads the three words after the key as observation ids instead
// (ObservationLinksRecord).
struct OpticalCorrectionsRecord {
    static constexpr std::int32_t kId = 140;
    static constexpr std::size_t kSize = 40;
    static constexpr std::size_t kCorrections = 6;

    std::int32_t systemId = 0;
    // Metres: H0 optical axis over the station node, H1 and C3 between the two
    // instruments' axes, C2 the prism delay, C4 and H5 prism to spot.
    std::array<float, kCorrections> corrections{};

    static OpticalCorrectionsRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 141, the prism-to-spot corrections of one reflector node of a total
// station system.
struct ReflectorCorrectionRecord {
    static constexpr std::int32_t kId = 141;
    static constexpr std::size_t kSize = 16;

    std::int32_t systemId = 0;
    std::int32_t node = 0;  // the reflector's node id
    float length = 0;       // metres, along the line of sight
    float height = 0;       // metres

    static ReflectorCorrectionRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
