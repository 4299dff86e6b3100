#pragma once
// Dredge cycle triggers: a rule that raises a dredge cycle event when an
// observed value reaches a reference value in a given way. Stored as item
// sub-block 212.
#include "foundation/text/ZelTime.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Dredging {

enum TriggerType : std::int32_t {
    TriggerRisesThrough = 0,
    TriggerFallsThrough = 1,
    TriggerChangesTo = 2,
    TriggerChangesFrom = 3,
};

enum DredgeEvent : std::int32_t {
    EventGrabOpened = 1,
    EventGrabClosed = 2,
    EventUpdateExcavation = 4,
    EventStartIntake = 8,
    EventStopIntake = 16,
    EventStartDumping = 64,
    EventStopDumping = 128,
    EventStartIntakeHead2 = 256,
    EventStopIntakeHead2 = 512,
    EventOpenBayDoors = 1024,
    EventCloseBayDoors = 2048,
};

// The text of an event ("Open Bay Doors 2" with the bay door number); empty for unknown codes.
std::string GetEventText(std::int32_t eventCode, std::int32_t eventParameter);
// "Changes To" and "Changes From" for types 2 and 3; empty otherwise.
std::string GetTriggerTypeText(std::int32_t type);

class CTrigger {
public:
    static constexpr std::size_t kRecordSize = 112;  // Codecs::DredgeTrigger::kSize

    CTrigger() = default;
    virtual ~CTrigger() = default;

    void Init(std::int32_t eventCode, std::int32_t eventParameter, std::int32_t ownerId, std::int32_t spare,
              double referenceValue, std::int32_t type);
    // `record` must hold kRecordSize bytes.
    void ToRecord(std::span<std::uint8_t> record) const;
    void FromRecord(std::span<const std::uint8_t> record);
    void Reset() { *this = CTrigger(); }
    bool Update(double value);

    std::int32_t eventCode = 0;
    std::int32_t eventParameter = 0;
    std::int32_t ownerId = -1;
    std::int32_t spare = -1;
    std::int32_t type = 0;
    double referenceValue = 0;
    double lastValue = 0;
    std::int32_t hasLastValue = 0;
    CZELTime lastFiringTime;
};

}  // namespace Zel::Dredging
