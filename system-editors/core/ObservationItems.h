#pragma once
// The observation items of a system held by the system wizard, without
// widgets: new items with their definition (block 65) and parameter (block 68)
// records, the rows the list pages show, emptied items dropped, and the check
// of the list run on Next.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/codecs/ObservationRecords.h"
#include "system-editors/core/DefineObservationRules.h"

class CItemData;

namespace Zel {
class SurveyUnits;
}

namespace Zel::SystemEditors {

inline constexpr std::int32_t kObsDefinitionBlock = Zel::Codecs::ObservationDefinitionRecord::kId;
inline constexpr std::int32_t kObsParametersBlock = Zel::Codecs::ObservationParametersRecord::kId;
inline constexpr std::int32_t kObsChannelBlock = Zel::Codecs::ObservationChannelRecord::kId;
inline constexpr std::int32_t kGenericObservation = 61;
inline constexpr std::int32_t kTideObservation = 59;
inline constexpr std::int32_t kPseudoRangeObservation = 20;
inline constexpr std::int32_t kOtherUnit = 26;

// The slot identifiers of the definition record hold at most 10 characters.
inline constexpr std::size_t kObsSlotMax = Zel::Codecs::ObservationDefinitionRecord::kSlotCapacity - 1;

// What a new observation item starts with; the default SD of the type in
// `unit` goes into the parameter record.
struct ObservationValues {
    std::int32_t type = 0;
    std::int32_t id = 0;
    std::string name;  // UTF-8, cut to 16 bytes
    std::int32_t atNode = -1, toNode = -1, toNode2 = -1;
    std::int32_t unit = -1;
    std::int32_t systemId = 0;
    std::string systemName;  // UTF-8, cut to 30 bytes
    std::string slot1, slot2;
    double speed = 0.0;
    double extra = 0.0;
    std::int32_t speedUnit = 0;
    std::int32_t extraKind = 0;
    double scale = 1.0;
    bool channels = false;  // 32 channel records (pseudo-range)
};

std::unique_ptr<CItemData> MakeObservationItem(const ObservationValues& values, const Zel::SurveyUnits& units);

// A generic observation (type 61, unit 26, no nodes).
ObservationValues GenericObservation(std::int32_t id, const std::string& name, const std::string& slot1,
                                     const std::string& slot2, double scale);
// A tide observation at a fixed node or station node; `unit` < 0 takes the
// type's default unit kind.
ObservationValues TideObservation(std::int32_t id, std::int32_t node, const std::string& nodeName, std::int32_t unit);
// A record of the Define Observations dialog numbered `id`; the speed unit is
// the survey's length unit, the extra parameter a squared term factor.
ObservationValues DefinedObservation(const ObsRecordBytes& record, std::int32_t id, std::int32_t lengthUnit);
// The pseudo-range observation with its 32 channels.
ObservationValues PseudoRangeObservation(std::int32_t id);

// One row of an observation list: the item's index and what the list and the
// check read of its definition.
struct ObservationRow {
    int index = -1;
    std::int32_t type = 0;
    std::int32_t id = 0;
    std::string name;
    std::int32_t atNode = -1;
    std::int32_t unit = -1;
    std::string slot1, slot2;
    double scale = 1.0;  // 1 when the item has no parameter record
};
// The rows of the items that have a definition record, in list order.
std::vector<ObservationRow> ObservationRows(const std::vector<std::unique_ptr<CItemData>>& items);

// The definition record of an item as bytes (empty when it has none).
ObsRecordBytes DefinitionOf(const CItemData& item);
// Replaces the item's definition record; the parameter record takes its type.
void ReplaceDefinition(CItemData& item, const ObsRecordBytes& record);
void SetObservationName(CItemData& item, const std::string& name);
void SetObservationSlots(CItemData& item, const std::string& slot1, const std::string& slot2);
void SetObservationAtNode(CItemData& item, std::int32_t node);
void SetObservationScale(CItemData& item, double scale);
// The a-priori standard deviation of the parameter record; 0 when the item has none.
float ObservationSd(const CItemData& item);
void SetObservationSd(CItemData& item, float sd);

// Empties an item (its record freed; item type 0).
void EmptyItem(CItemData& item);
// Drops the emptied items, keeping the order of the others.
void DropEmptiedItems(std::vector<std::unique_ptr<CItemData>>& items);

// The check of a list on Next. `ask(kind)` shows validation message `kind`
// (1 empty list, 2 no slot, 4 same slots, 6 no node) and gives its answer.
bool CheckObservationList(const std::vector<ObservationRow>& rows, std::int32_t slotCount,
                          const std::function<bool(int)>& ask);

}  // namespace Zel::SystemEditors
