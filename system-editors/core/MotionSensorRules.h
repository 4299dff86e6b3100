#pragma once
// The rules of the two motion sensor pages, without widgets: the motion
// sensor block (226, 312 bytes) read and written, its conversion factors,
// the sensor's number on its object, and its standard deviations.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/codecs/MotionRecords.h"

class CItemData;
class CItemDataArray;

namespace Zel {
class SurveyUnits;
}

namespace Zel::SystemEditors {

inline constexpr std::int32_t kMotionSensorBlock = Zel::Codecs::MotionSensorRecord::kId;
inline constexpr std::size_t kMotionSensorSize = Zel::Codecs::MotionSensorRecord::kSize;

// What the parameters page edits.
struct MotionSensorValues {
    std::int32_t objectId = -1;
    std::int32_t number = 0;
    std::int32_t nodeId = -1;
    std::int32_t pitchConvention = 0;
    std::int32_t rollConvention = 0;
    std::int32_t heaveSign = 0;
    std::int32_t rotationSequence = 0;
    std::int32_t rotationUnit = 3;
    std::int32_t heaveUnit = 0;
    double rotationFactor = 1.0;
    double heaveFactor = 1.0;
    float pitchOffset = 0, rollOffset = 0, heaveOffset = 0, headingOffset = 0;
    std::string slot;
};

// A new block: offset 0 = 1, filter length 20 s, the rest zero.
std::vector<std::uint8_t> NewMotionSensorBlock();
// The item's motion sensor block; empty without one or for one shorter than the record.
std::span<std::uint8_t> MotionSensorBlock(const CItemData& item);
// The block holds at least kMotionSensorSize bytes (std::out_of_range otherwise).
MotionSensorValues ReadMotionSensor(std::span<const std::uint8_t> block);
// Writes the parameters page's fields; the system name (22 bytes) and the
// slot (10) are cut on a character boundary and touch no other field.
void WriteMotionSensor(std::span<std::uint8_t> block, const MotionSensorValues& values, const std::string& systemName);

// Decimal degrees per rotation unit: 1, 0.9 or 180/pi; for "Other" (9) the
// entered factor unless it is 0 (then the current one). A current factor of 0 counts as 1.
double RotationFactor(std::int32_t unit, double entered, double current);
// Metres per heave unit: 1, the foot, the survey unit; "Other" as above.
double HeaveFactor(std::int32_t unit, double entered, double current, const Zel::SurveyUnits& units);

// The smallest number from 1 that no motion sensor block of the object uses.
std::int32_t FreeMotionSensorNumber(const CItemDataArray& items, std::int32_t objectId);

// What the settings page edits.
struct MotionSdValues {
    std::int32_t filterLength = 20;  // seconds, 5 to 60
    float delay = 0;                 // seconds, -0.2 to 2.0
    float rollPitch = 0, heaveFixed = 0;
    std::int32_t heaveVariable = 0;  // percent
    float rollOffset = 0, pitchOffset = 0, heaveOffset = 0;
    std::int32_t qualityRollPitch = 0, qualityHeave = 0;
    std::string description;
};

MotionSdValues ReadMotionSd(std::span<const std::uint8_t> block);
// Replaces every deviation of 0 or below by its observation type's default
// in the sensor's units.
void ApplyMotionSdDefaults(MotionSdValues& values, std::int32_t rotationUnit, std::int32_t heaveUnit,
                           const Zel::SurveyUnits& units);
// The stored fraction as the percent the page shows, rounded to nearest.
std::int32_t HeaveVariablePercent(float fraction);

struct MotionSdFailure {
    std::string message;
    std::string control;
};
// The first failed check, in the page's order.
std::optional<MotionSdFailure> CheckMotionSd(const MotionSdValues& values);
void WriteMotionSd(std::span<std::uint8_t> block, const MotionSdValues& values);

}  // namespace Zel::SystemEditors
