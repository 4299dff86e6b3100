#pragma once
// Codecs of an observation item's sub-blocks: the observation definition (65),
// the observation parameters (68), the composite (66) and the satellite
// channels (129). Read takes the named fields; WriteTo
// writes them into an existing record and leaves every other byte as it is
// (FieldTable.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

// Block 65, keyed by the observation identifier.
struct ObservationDefinitionRecord {
    static constexpr std::int32_t kId = 65;
    static constexpr std::size_t kSize = 104;
    // The name holds at most 16 characters, without a terminator when full; the
    // four bytes behind it are not the name's.
    static constexpr std::size_t kNameSize = 16;
    static constexpr std::size_t kSystemNameCapacity = 31;  // 30 characters
    static constexpr std::size_t kSlotCapacity = 11;        // 10 characters

    std::int32_t type = 0;  // observation type code
    std::int32_t id = 0;    // > 0 for a defined observation
    std::string name;
    std::int32_t node = 0;  // from node (-1 none)
    std::int32_t toNode = 0;
    std::int32_t link = 0;
    std::int32_t unit = 0;  // unit code
    std::int32_t systemId = 0;
    std::string systemName;
    std::string slot1;  // slot identifier texts
    std::string slot2;

    static ObservationDefinitionRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // Read but for the four texts, left empty.
    static ObservationDefinitionRecord ReadNumbers(std::span<const std::uint8_t> b);
    // The identifier alone, from at least 8 bytes.
    static std::int32_t ReadId(std::span<const std::uint8_t> b);
    // Puts the system name alone (its first 30 characters, zero-filled); false, and
    // nothing written, when the bytes end before the name's field does.
    static bool WriteSystemName(std::span<std::uint8_t> b, const std::string& name);
};

// Block 68, keyed by the observation identifier.
struct ObservationParametersRecord {
    static constexpr std::int32_t kId = 68;
    static constexpr std::size_t kSize = 64;
    static constexpr std::uint8_t kCorrectionsFirst = 0;
    static constexpr std::uint8_t kScaleFirst = 1;

    std::int32_t type = 0;
    std::int32_t id = 0;
    double speed = 0;            // propagation speed of a range observation
    double extra = 0;            // by extraKind: 0 lane width, 1 frequency, 2 squared term factor
    std::int32_t speedUnit = 0;  // unit code (a layback keeps its length unit here)
    std::int32_t extraKind = 0;
    double scale = 0;
    double fixedCorrection = 0;     // C-O, in the observation's unit
    double variableCorrection = 0;  // C-O, in the observation's unit
    float sd = 0;                   // a-priori standard deviation, in the observation's unit
    std::uint8_t qualityIndicator = 0;
    std::uint8_t referenceLevel = 0;
    std::uint8_t order = 0;  // kCorrectionsFirst, kScaleFirst

    static ObservationParametersRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 66, a composite of two observations.
struct CompositeObservationRecord {
    static constexpr std::int32_t kId = 66;
    static constexpr std::size_t kSize = 72;
    static constexpr std::size_t kDescriptionCapacity = 60;
    std::int32_t id = 0;                 // of the composite observation, the key of the block
    std::int32_t first = 0, second = 0;  // observation ids
    std::string description;
    static CompositeObservationRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 129, one per satellite channel of an observation.
struct ObservationChannelRecord {
    static constexpr std::int32_t kId = 129;
    static constexpr std::size_t kSize = 8;

    std::int32_t id = 0;       // of the observation
    std::int32_t channel = 0;  // from 1

    static ObservationChannelRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
