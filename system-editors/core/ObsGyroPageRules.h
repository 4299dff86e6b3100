#pragma once
// The rules of the gyro observation page, without widgets: the gyro's
// observation sub-item (blocks 65 and 68) found, created, read and written,
// the corrections in the order they apply, and the slot questions of Finish.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CItemData;

namespace Zel {
class SurveyUnits;
}

namespace Zel::SystemEditors {

// What the page edits of the gyro observation.
struct GyroValues {
    std::int32_t type = 11;  // 11 Bearing (True), 13 Bearing (Grid)
    std::int32_t unit = 3;
    std::string name;  // UTF-8, at most 16 bytes in the record
    std::int32_t nodeId = 0;
    double scale = 1.0;
    double fixed = 0.0;     // as entered
    double variable = 0.0;  // as entered
    float sd = 0.5f;
    std::int32_t order = 0;  // 0 corrections first, 1 scale factor first
    std::string slot1, slot2;
};

// The index in `items` of the gyro observation: the first observation item
// whose block 65 holds type 11 or 13 and which has a block 68; -1 when none.
int FindGyroObservation(const std::vector<std::unique_ptr<CItemData>>& items);

// A new gyro observation item: type 11 with `observationId`, unit degrees,
// scale 1, the type's default SD in that unit, the system's id and name.
std::unique_ptr<CItemData> NewGyroObservation(std::int32_t observationId, std::int32_t systemId,
                                              const std::string& systemName, const Zel::SurveyUnits& units);

// Reads the values of an observation item. Corrections held in the
// offsets-first form are shown as entered: with the scale factor first they
// are multiplied by the scale, unless the scale is 0 (then they were stored
// as entered). An SD of 0 or below becomes the default of type 11 (0.5).
GyroValues ReadGyroObservation(const CItemData& observation);

// Writes the values into the observation item (the system's name at 48).
// `slot1`/`slot2` empty optionals leave the stored slot texts alone.
void WriteGyroObservation(CItemData& observation, const GyroValues& values, const std::string& systemName,
                          const std::optional<std::string>& slot1, const std::optional<std::string>& slot2);

// A unit chosen: the SD and both corrections are converted from the old unit
// into `unit` (between units without a factor they become 0); the scale stays.
void ChangeGyroUnit(GyroValues& values, std::int32_t unit, const Zel::SurveyUnits& units);

// The first typed number that cannot be, as (position in sd, fixed, variable,
// scale; the refusal): an SD outside (0, 9999], a scale factor of 0 or below, a correction
// beyond a full turn in the values' unit. Empty when all pass.
struct GyroRefusal {
    int field = -1;
    std::string message;
};
std::optional<GyroRefusal> CheckGyroNumbers(const GyroValues& values, const Zel::SurveyUnits& units);

// The questions Finish asks about slot identifiers, in order (each a Yes/No).
// `listWithoutSelection`: the driver offers slot values and none is chosen.
// `edits`: the slot edits that are in use, with their texts.
std::vector<std::string> SlotQuestions(std::int32_t slotCount, bool listWithoutSelection,
                                       const std::vector<std::string>& edits);

inline constexpr const char* kGyroSdMessage = "Please enter a value between 0 and 9999";
inline constexpr const char* kNoSlotQuestion = "No Slot value was entered.\nDo you wish to proceed anyway?";
inline constexpr const char* kSameSlotQuestion = "The same slot id is used more than once.\nDo you want to continue?";
inline constexpr const char* kReferenceNodeMessage =
    "Could not find the reference node!\r\n\r\nPlease create a node with X=0 Y=0 Z=0 and try again.";

}  // namespace Zel::SystemEditors
