#pragma once
// Codecs of a multibeam echo sounder's sub-blocks: parameters (220) and range
// correction (248). Read takes the named fields; WriteTo writes them into an
// existing record and leaves every other byte as it is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

// Block 220, keyed by the system identifier.
struct MultibeamRecord {
    static constexpr std::int32_t kId = 220;
    static constexpr std::size_t kSize = 360;
    static constexpr std::size_t kSlotCapacity = 11;
    static constexpr std::int32_t kOneAcousticCentre = 1;
    static constexpr std::int32_t kSeparateTxRx = 2;
    // The offset of the accuracy record (AccuracyRecord) inside the block.
    static constexpr std::size_t kAccuracyOffset = 116;

    std::int32_t created = 0;  // 1 when the page made the block
    std::int32_t systemId = 0;
    std::uint16_t maxBeams = 0;  // per ping
    std::string slot;            // decimal text
    std::int32_t setup = 0;      // kOneAcousticCentre, kSeparateTxRx
    std::int32_t txNode = 0, rxNode = 0;
    float txHeading = 0, rxHeading = 0, txRoll = 0, rxRoll = 0, txPitch = 0, rxPitch = 0;  // degrees
    std::int32_t pitchStabilised = 0, rollStabilised = 0, heaveCompensated = 0;
    std::int32_t velocitySource = 0;      // 0 the unit's, 1 `velocity`
    float velocity = 0;                   // survey units per second
    float beamAlong = 0, beamAcross = 0;  // beam widths, degrees
    float minSteering = 0;                // degrees; 180 no beam steering
    // Observations that correct the data at run time (-1 or 0: none).
    std::int32_t rangeObservation = 0;
    std::int32_t headingObservation = 0, rollObservation = 0, pitchObservation = 0;
    std::int32_t velocityObservation = 0;
    float beamCorrection = 0, tiltCorrection = 0;  // C-O, degrees
    std::int32_t rangeCorrectionMode = 0;          // 0 none, 1 one correction, 2 table
    std::int32_t manufacturer = 0, model = 0;

    static MultibeamRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 248, keyed by the system identifier.
struct MultibeamRangeRecord {
    static constexpr std::int32_t kId = 248;
    static constexpr std::size_t kSize = 72;

    std::int32_t systemId = 0;
    double rangeCorrection = 0;  // C-O, metres
    double scale = 0;

    static MultibeamRangeRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
