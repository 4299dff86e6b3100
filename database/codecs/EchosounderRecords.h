#pragma once
// Codec of the echosounder definition record: the current 768-byte layout,
// the fields the definition list repairs on load, and the conversions from
// and to the old 568-byte layout of templates before database version 15.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

struct EchosounderDefinition {
    static constexpr std::size_t kSize = 768;
    static constexpr std::size_t kOldSize = 568;
    static constexpr std::int16_t kVersion = 1;

    // Offsets of the current layout.
    static constexpr std::size_t kSizeOffset = 0;                // int32 kSize
    static constexpr std::size_t kVersionOffset = 4;             // int16 kVersion
    static constexpr std::size_t kRgbOffset = 408;               // three int32, each at most 255
    static constexpr std::size_t kFactorOffset = 424;            // float64, above 0 and at most 10000 (1.0 else)
    static constexpr std::size_t kValueOffset = 432;             // float64, above 0 and at most 1000 (0.5 else)
    static constexpr std::size_t kFlagsOffset = 760;             // uint32 switches
    static constexpr std::uint32_t kFlagSoundVelocity = 0x8000;  // needs a sound velocity profile

    // Offsets of the old layout that the reader repairs.
    static constexpr std::size_t kOldTextEnds[2] = {60, 426};  // forced to 0
    static constexpr std::size_t kOldModeOffset = 8;           // int32 0 or 1
    static constexpr std::size_t kOldFlagsOffset = 12;         // int32, 0 when above 1000000
};

using EchosounderRecord = std::array<std::uint8_t, EchosounderDefinition::kSize>;

// The fields of the current record that the definition list keys on and repairs;
// WriteTo leaves every other byte as it is.
struct EchosounderListFields {
    static constexpr std::size_t kSize = EchosounderDefinition::kSize;

    std::int32_t size = 0;  // kSize
    std::int32_t key = 0;
    std::array<std::int32_t, 3> rgb{};
    double factor = 0;
    double value = 0;
    std::uint32_t flags = 0;

    static EchosounderListFields Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    static std::int32_t ReadKey(std::span<const std::uint8_t> b);
};

// The default current record: size and version, every other byte 0.
EchosounderRecord InitEchosounderRecord();
// The current record from an old one.
EchosounderRecord ConvertEchosounderRecord(std::span<const std::uint8_t, EchosounderDefinition::kOldSize> old);
// Writes the old layout of a record of kVersion; leaves `old` unchanged for other versions.
void ConvertEchosounderToOld(std::span<const std::uint8_t, EchosounderDefinition::kSize> record,
                             std::span<std::uint8_t, EchosounderDefinition::kOldSize> old);
// The old reader's repairs of a record before it is converted.
void RepairOldEchosounderRecord(std::span<std::uint8_t, EchosounderDefinition::kOldSize> old);

}  // namespace Zel::Codecs
