#pragma once
// Codec of a motion sensor's parameter block (226). Read takes the named fields;
// WriteTo writes them into an existing record and leaves every other byte as it
// is (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

// Block 226, keyed by object id and sensor number.
struct MotionSensorRecord {
    static constexpr std::int32_t kId = 226;
    static constexpr std::size_t kSize = 312;
    static constexpr std::size_t kSystemNameCapacity = 22;
    static constexpr std::size_t kSlotCapacity = 11;
    static constexpr std::size_t kDescriptionCapacity = 73;

    std::int32_t created = 0;  // 1 when the page made the block
    std::int32_t objectId = 0;
    std::int32_t number = 0;            // from 1 on its object
    std::int32_t nodeId = 0;            // lever-arm node
    std::int32_t pitchConvention = 0;   // 0 bow up, 1 bow down
    std::int32_t rollConvention = 0;    // 0 heeling to starboard, 1 to port
    std::int32_t heaveSign = 0;         // 0 upwards, 1 downwards
    std::int32_t rotationSequence = 0;  // 0 HPR, 1 HRP, 2 RPH, 3 PRH
    std::int32_t rotationUnit = 0;      // unit code
    std::int32_t heaveUnit = 0;         // unit code
    double rotationFactor = 0;          // degrees per rotation unit
    double heaveFactor = 0;             // metres per heave unit
    float heaveFilterLength = 0;        // seconds
    float heaveDelay = 0;               // seconds
    std::int32_t qualityRollPitch = 0;  // 0 to 4
    std::int32_t qualityHeave = 0;      // 0 to 4
    std::string systemName;
    std::string slot;
    std::string description;                    // of the quality indicator
    float sdRollPitchCopy = 0;                  // written equal to sdRollPitch
    float sdRollPitch = 0;                      // rotation unit
    float sdHeaveFixed = 0;                     // heave unit
    float sdHeaveVariable = 0;                  // a fraction (percent / 100)
    float pitchOffset = 0, rollOffset = 0;      // rotation unit
    float heaveOffset = 0;                      // heave unit
    float sdPitchOffset = 0, sdRollOffset = 0;  // rotation unit
    float sdHeaveOffset = 0;                    // heave unit
    float headingOffset = 0;                    // rotation unit

    static MotionSensorRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
