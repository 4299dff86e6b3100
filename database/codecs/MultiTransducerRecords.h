#pragma once
// Codecs of a multi-transducer echo sounder's parameter block (221), its arm
// bending correction points (253) and its transducer nodes (171). Read takes the
// named fields; WriteTo writes them into an existing record and leaves every
// other byte as it is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

// Block 221, keyed by the system identifier.
struct MultiTransducerRecord {
    static constexpr std::int32_t kId = 221;
    static constexpr std::size_t kSize = 336;
    // The offset of the accuracy record (AccuracyRecord) inside the block.
    static constexpr std::size_t kAccuracyOffset = 92;
    static constexpr std::size_t kSlotCapacity = 11;

    std::int32_t created = 0;  // 1 when the page made the block
    std::int32_t systemId = 0;
    std::int32_t objectId = 0;  // -1 none
    std::int32_t transducers = 0;
    std::string slot;
    double headingOffset = 0, rollOffset = 0, pitchOffset = 0;  // degrees
    std::int32_t pitchStabilised = 0, rollStabilised = 0, heaveCompensated = 0;
    std::int32_t velocitySource = 0;   // 0 the unit's, 1 `velocity`
    double velocity = 0;               // survey units per second
    std::int32_t draftCorrection = 0;  // 0 none, 1 from node offsets
    float beamWidth = 0;               // degrees
    // Arm bending correction.
    std::int32_t bendingMode = 0;  // 0 none, 1 absolute input, 2 delta input
    std::int32_t bendingObservation1 = 0, bendingObservation2 = 0;
    std::int32_t bendingUnit = 0;  // unit code

    static MultiTransducerRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 253, one per correction point.
struct BendingPointRecord {
    static constexpr std::int32_t kId = 253;
    static constexpr std::size_t kSize = 48;

    std::int32_t systemId = 0;
    std::int32_t node = 0;   // transducer node
    std::int32_t index = 0;  // row, from 0
    float input = 0;
    float correction = 0;

    static BendingPointRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 171 of a transducer item.
struct TransducerNodeRecord {
    static constexpr std::int32_t kId = 171;
    static constexpr std::size_t kSize = 32;
    static constexpr std::size_t kSlotCapacity = 11;

    // The bytes that hold the node: a shorter block gives its node alone.
    static constexpr std::size_t kNodeEnd = 8;

    std::int32_t systemId = 0;  // of the multi-transducer system
    std::int32_t node = 0;
    std::string slot;

    static TransducerNodeRecord Read(std::span<const std::uint8_t> b);
    // The node of a block of at least kNodeEnd bytes.
    static std::int32_t ReadNode(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
