/*
 * Watches one observed value and decides when it sets off a dredge cycle event. Init or FromRecord
 * sets the rule, then Update is fed the successive values and compares each with the one before
 * it, so the calls must come in time order. The event code and parameter play no part in that
 * test; they are carried for the caller and for GetEventText. ToRecord saves the rule but not the
 * history.
 */
#include "objects/dredging/Trigger.h"

#include "database/codecs/DredgeRecords.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Zel::Dredging {

std::string GetEventText(std::int32_t code, std::int32_t parameter)
{
    switch (code) {
    case EventGrabOpened: return "Grab Opened";
    case EventGrabClosed: return "Grab Closed";
    case EventUpdateExcavation: return "Update Excavation";
    case EventStartIntake: return "Start Intake";
    case EventStopIntake: return "Stop Intake";
    case EventStartDumping: return "Start Dumping";
    case EventStopDumping: return "Stop Dumping";
    case EventStartIntakeHead2: return "Start Intake Head 2";
    case EventStopIntakeHead2: return "Stop Intake Head 2";
    case EventOpenBayDoors: return "Open Bay Doors " + std::to_string(parameter);
    case EventCloseBayDoors: return "Close Bay Doors " + std::to_string(parameter);
    default: return {};
    }
}

std::string GetTriggerTypeText(std::int32_t type)
{
    switch (type) {
    case TriggerChangesTo: return "Changes To";
    case TriggerChangesFrom: return "Changes From";
    default: return {};
    }
}

void CTrigger::Init(std::int32_t code, std::int32_t parameter, std::int32_t owner, std::int32_t spareValue,
                    double reference, std::int32_t triggerType)
{
    eventCode = code;
    eventParameter = parameter;
    ownerId = owner;
    spare = spareValue;
    referenceValue = reference;
    type = triggerType;
    // The history starts over with the rule, so a trigger loaded through FromRecord treats its
    // next value as the first.
    lastValue = 0;
    hasLastValue = 0;
    lastFiringTime = CZELTime();
}

void CTrigger::ToRecord(std::span<std::uint8_t> r) const
{
    if (r.size() < kRecordSize)
        throw std::out_of_range("A trigger record of " + std::to_string(r.size()) + " bytes, " +
                                std::to_string(kRecordSize) + " expected");
    // Zeroed first, so that a byte WriteTo leaves alone holds 0 and not what the caller's buffer
    // held.
    std::fill_n(r.begin(), kRecordSize, std::uint8_t{0});
    Codecs::DredgeTrigger t;
    t.ownerId = ownerId;
    t.eventCode = eventCode;
    t.eventParameter = eventParameter;
    t.type = type;
    t.spare = spare;
    t.referenceValue = referenceValue;
    t.WriteTo(r);
}

void CTrigger::FromRecord(std::span<const std::uint8_t> r)
{
    const Codecs::DredgeTrigger t = Codecs::DredgeTrigger::Read(r);
    Init(t.eventCode, t.eventParameter, t.ownerId, t.spare, t.referenceValue, t.type);
}

bool CTrigger::Update(double value)
{
    const bool first = hasLastValue == 0;
    if (first) {
        lastValue = value;
        hasLastValue = 1;
        // One value shows no rise, fall or departure, so the first is just remembered; a change to
        // the reference may fire at once if the value equals it.
        if (type != TriggerChangesTo)
            return false;
    }
    bool fires = false;
    switch (type) {
    // The crossing includes the reference itself: with reference 5, the values 4, 5, 6 fire at 5
    // and not again at 6.
    case TriggerRisesThrough: fires = value >= referenceValue && lastValue < referenceValue; break;
    case TriggerFallsThrough: fires = value <= referenceValue && lastValue > referenceValue; break;
    case TriggerChangesTo: fires = value == referenceValue && (first || value != lastValue); break;
    case TriggerChangesFrom: fires = lastValue == referenceValue && value != lastValue; break;
    default: break;
    }
    if (fires)
        lastFiringTime = GetCurrentUtcTime();
    lastValue = value;
    return fires;
}

}  // namespace Zel::Dredging
