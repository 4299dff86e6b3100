#pragma once
// Codecs of a single-beam echo sounder's (and a magnetometer's) transducer block
// (219), its raw-sample calibration (234) and the ADCP block (262). Read takes
// the named fields; WriteTo writes them into an existing record and leaves every
// other byte as it is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

// Block 219, one per channel, keyed by object id and channel number.
struct TransducerRecord {
    static constexpr std::int32_t kId = 219;
    static constexpr std::size_t kSize = 352;
    static constexpr std::size_t kNameCapacity = 32;
    static constexpr std::size_t kSlotCapacity = 12;  // 10 characters written
    // The offset of the accuracy record (AccuracyRecord) inside the block.
    static constexpr std::size_t kAccuracyOffset = 104;
    // draftCorrection
    static constexpr std::int32_t kNotDraftCorrected = 0;
    static constexpr std::int32_t kDraftFromNodes = 1;
    static constexpr std::int32_t kDraftManual = 3;
    // reprocessing
    static constexpr std::int32_t kNoReprocessing = 1;
    static constexpr std::int32_t kNoReprocessingSquat = 2;

    std::int32_t created = 0;  // 1 when the page made the block
    std::int32_t objectId = 0;
    std::int32_t channel = 0;  // unique on its object
    std::int32_t nodeId = 0;
    float usedVelocity = 0;        // depth unit per second
    float calibratedVelocity = 0;  // depth unit per second
    std::int32_t unit = 0;         // depth unit code
    std::int32_t draftCorrection = 0;
    std::string name;  // the system name and " [label]"
    std::string slot;
    float roll = 0, pitch = 0;            // offsets, degrees
    std::int32_t footprintBelow = 0;      // vertically below, no exception
    std::int32_t footprintBelowCopy = 0;  // written equal to footprintBelow
    std::int32_t heaveCompensated = 0;
    float beamWidth = 0;                  // degrees; 0 or less: not set
    std::int32_t footprintException = 0;  // below unless pitch or roll leaves the beam
    float manualDraft = 0;                // depth unit
    std::int32_t reprocessing = 0;        // 0 required, kNoReprocessing, kNoReprocessingSquat

    static TransducerRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 234, at most one per channel.
struct RawCalibrationRecord {
    static constexpr std::int32_t kId = 234;
    static constexpr std::size_t kSize = 176;

    std::int32_t objectId = 0;
    std::int32_t channel = 0;
    float factor = 0;

    static RawCalibrationRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 262.
struct AdcpRecord {
    static constexpr std::int32_t kId = 262;
    static constexpr std::size_t kSize = 112;

    std::int32_t systemId = 0;
    std::int32_t objectId = 0;               // -1 none
    std::int32_t nodeId = 0;                 // -1 none
    float heading = 0, pitch = 0, roll = 0;  // offsets, degrees
    std::int32_t maxCells = 0;
    std::uint8_t cleared = 0;  // 0 at every store

    static AdcpRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
