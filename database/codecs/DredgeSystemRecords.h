#pragma once
// Codecs of a dredging system's sub-blocks: the main dredging block (207), the
// bays (217), production (209), the Gaussian model of a fall-pipe ROV (264) and
// the tons-dry-solid block (225). Read takes the named fields; WriteTo writes
// them into an existing record and leaves every other byte as it is
// (FieldTable.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Codecs {

// Block 207, keyed by the system identifier.
struct DredgeMainRecord {
    static constexpr std::int32_t kId = 207;
    static constexpr std::size_t kSize = 552;
    static constexpr std::size_t kMaxTriggers = 40;
    static constexpr std::size_t kMaxStatusPairs = 9;

    std::int32_t systemId = 0;
    std::int32_t created = 0;    // 1
    std::int32_t headNode = 0;   // dredge head, or fall pipe; 0 none
    std::int32_t head2Node = 0;  // second dredge head; 0 none
    std::int32_t type = 0;       // Zel::Dredging dredger type
    std::int32_t spudPoleNode = 0;
    std::int32_t densityVelocity = 0;  // sensors on (0/1)
    std::int32_t tds = 0;              // tons dry solid computed (0/1)
    std::int32_t pmo = 0;              // poor mixture overboard computed (0/1)
    std::int32_t backfillObservation = 0;
    std::int32_t grabSwitchObservation = 0;
    std::int32_t bays = 0;
    // 0 none; > 0 a status observation; < 0 minus an eventing system's identifier.
    std::int32_t statusSource = 0;
    std::int32_t triggers = 0;
    std::array<std::int32_t, kMaxTriggers> triggerWords{};
    float headHeading = 0, headPitch = 0, headRoll = 0;        // offsets
    std::int32_t cleared = 0;                                  // 0 at every store of the main page
    std::int32_t statusPairs = 0;                              // 0: no translation table yet
    std::array<std::int32_t, kMaxStatusPairs> statusValues{};  // as sent
    std::array<std::int32_t, kMaxStatusPairs> statusStates{};  // dredge cycle states
    float backfillArea = 0;
    std::int32_t currentVelocityObservation = 0;
    std::int32_t currentDirectionObservation = 0;

    static DredgeMainRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 217, one per bay.
struct DredgeBayRecord {
    static constexpr std::int32_t kId = 217;
    static constexpr std::size_t kSize = 200;

    std::int32_t number = 0;  // from 1
    std::int32_t systemId = 0;
    std::int32_t centreNode = 0;
    double volume = 0, length = 0, width = 0;  // survey units
    double spareLength = 0;                    // survey units; not set by the bay pages
    std::int32_t dumpShape = 0;                // 0 triangle, 1 rectangle, 2 heap
    std::int32_t switchObservation = 0;

    static DredgeBayRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 209. Two sensor sets, each density, velocity, pipe diameter and PMO valve.
struct DredgeProductionRecord {
    static constexpr std::int32_t kId = 209;
    static constexpr std::size_t kSize = 296;
    std::int32_t systemId = 0;
    // Observations of the sensor sets and their pipe diameters (survey units).
    std::int32_t density1 = 0, velocity1 = 0;
    double pipeDiameter1 = 0;
    std::int32_t pmoValve1 = 0;
    std::int32_t density2 = 0, velocity2 = 0;
    double pipeDiameter2 = 0;
    std::int32_t pmoValve2 = 0;

    static DredgeProductionRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 264.
struct DredgeGaussianRecord {
    static constexpr std::int32_t kId = 264;
    static constexpr std::size_t kSize = 72;

    std::int32_t created = 0;  // 1
    std::int32_t systemId = 0;
    // Observations: height, X offset, Y offset, X width, Y width, rotation, grid size.
    std::array<std::int32_t, 7> observations{};
    float cellSize = 0;

    static DredgeGaussianRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

// Block 225.
struct DredgeTdsRecord {
    static constexpr std::int32_t kId = 225;
    static constexpr std::size_t kSize = 368;
    static constexpr std::size_t kMaxLevelSensors = 12;
    static constexpr std::size_t kMaxDraftSensors = 6;

    std::int32_t systemId = 0;
    std::int32_t objectId = 0;  // carrying the hopper; -1 none
    std::int32_t mode = 0;      // 0 computed by the suite, 1 by the dredge computer
    std::int32_t tdsObservation = 0;
    std::int32_t volumeMode = 0;        // 0 volume observation, 1 level sensors, 2 load observation
    std::int32_t displacementMode = 0;  // 0 none, 1 draft sensors, 2 displacement observation
    std::int32_t volumeObservation = 0;
    std::int32_t loadObservation = 0;
    std::int32_t displacementObservation = 0;
    std::int32_t levelSensors = 0;
    std::array<std::int32_t, kMaxLevelSensors> levelObservations{};
    std::int32_t draftSensors = 0;
    std::array<std::int32_t, kMaxDraftSensors> draftObservations{};

    static DredgeTdsRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
