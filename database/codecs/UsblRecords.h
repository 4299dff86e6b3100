#pragma once
// Codecs of a USBL system's sub-blocks: parameters (202), transducer (195) and
// quality description (39). Read takes the named fields; WriteTo writes them into
// an existing record and leaves every other byte as it is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

// Block 202, keyed by object id and USBL number.
struct UsblSystemRecord {
    static constexpr std::int32_t kId = 202;
    static constexpr std::size_t kSize = 52;
    // The corrections already applied (offsets 36, 40, 44): a kind in the bits of
    // kCorrectionKindMask (0 none, 1 raw, 2 corrected, 8 the driver's computation
    // setting) and kNotAppliedFlag when the alignment corrections are not applied.
    static constexpr std::int32_t kCorrectionKindMask = 0xb;
    static constexpr std::int32_t kNotAppliedFlag = 4;

    std::int32_t objectId = 0;
    std::int32_t number = 0;            // from 1 on its object
    std::int32_t qualityIndicator = 0;  // 0 to 4
    std::int32_t zSign = 0;             // 1 positive downward, 0 positive upward
    // 1: the transducer's offset of that angle is stored negated.
    std::int32_t headingOffsetNegated = 0;
    std::int32_t pitchOffsetNegated = 0;
    std::int32_t rollOffsetNegated = 0;
    std::int32_t delaysApplied = 0;       // turn-around delays already applied (0/1)
    std::int32_t velocityCalibrated = 0;  // 1: the calibrated velocity of propagation
    std::int32_t headingCorrections = 0;
    std::int32_t pitchCorrections = 0;
    std::int32_t rollCorrections = 0;
    std::int32_t referenceNode = 0;  // node id

    static UsblSystemRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 195, keyed as block 202.
struct UsblTransducerRecord {
    static constexpr std::int32_t kId = 195;
    static constexpr std::size_t kSize = 72;
    static constexpr std::int32_t kSdHorizontalVertical = 1;
    static constexpr std::int32_t kSdAngleRange = 2;

    std::int32_t objectId = 0;
    std::int32_t number = 0;
    std::int32_t transducerNode = 0;                           // node id
    std::int32_t sdKind = 0;                                   // kSdHorizontalVertical, kSdAngleRange; 0 until set
    float sdHorizontalOrAngle = 0;                             // USBL unit, or degrees for kSdAngleRange
    float sdHorizontalCopy = 0;                                // written equal to sdHorizontalOrAngle
    float sdVerticalOrRange = 0;                               // USBL unit
    float headingOffset = 0, pitchOffset = 0, rollOffset = 0;  // degrees
    float sdHeadingOffset = 0, sdPitchOffset = 0, sdRollOffset = 0;  // degrees
    float usedVelocity = 0;                                          // USBL units per second
    float calibratedVelocity = 0;                                    // USBL units per second
    std::int32_t unit = 0;                                           // 0 metres, 1 feet, 25 survey unit
    float turnAroundDelay = 0;                                       // milliseconds
    std::int32_t usblKind = 0;                                       // the driver's USBL kind at the last store

    static UsblTransducerRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 39, keyed as block 202.
struct UsblQualityRecord {
    static constexpr std::int32_t kId = 39;
    static constexpr std::size_t kSize = 84;
    static constexpr std::size_t kDescriptionCapacity = 73;

    std::int32_t objectId = 0;
    std::int32_t number = 0;
    std::string description;  // legacy code page

    static UsblQualityRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 260 of a USBL target item.
struct UsblTargetRecord {
    static constexpr std::int32_t kId = 260;
    static constexpr std::size_t kSize = 72;
    static constexpr std::size_t kSlotCapacity = 11;

    std::int32_t created = 0;   // 1 when the page made the block
    std::int32_t objectId = 0;  // of the USBL system (block 202)
    std::int32_t number = 0;    // of the USBL system (block 202)
    std::int32_t node = 0;
    std::string slot1, slot2;

    static UsblTargetRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 128, the older form of a USBL target, read and edited but not made.
struct UsblTargetOldRecord {
    static constexpr std::int32_t kId = 128;
    static constexpr std::size_t kSlotCapacity = 11;
    // The fields this codec names; the block may be longer.
    static constexpr std::size_t kSize = 34;

    std::int32_t objectId = 0;  // of the USBL system (block 202)
    std::int32_t number = 0;    // of the USBL system (block 202)
    std::int32_t node = 0;
    std::string slot1, slot2;

    static UsblTargetOldRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
