#pragma once
// The rules of the dredging main page, without widgets: the main dredging
// block (207), the dredger type list, the status sources, the status
// translation edits and storing with the dependent blocks it invalidates.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "database/codesets/HeaderRecordIds.h"
#include "systems/drivers/ComboList.h"

class CItemData;
class CItemDataArray;

namespace Zel::SystemEditors {

// A fresh block 207: system id, 1 at offset 4, type Cutter.
std::vector<std::uint8_t> NewDredgeMainBlock(std::int32_t systemId);
// On opening: the default translation table when none was set, a back fill area of 2.0 for 0.
// Blocks hold at least the record (std::out_of_range otherwise).
void PrepareDredgeMain(std::span<std::uint8_t> block);

// The nine dredger types, sorted by name, codes as data.
ComboList DredgeTypeChoices();
bool DredgeTdsAllowed(std::int32_t type);
bool DredgePmoAllowed(std::int32_t type);
// "Not Used" (types other than split barge and grab), the status
// observations (type 84) and the eventing systems (type 28, negated ids).
ComboList DredgeStatusSources(const CItemDataArray& items, std::int32_t type);
// The update rates per second.
ComboList DredgeUpdateRates();

// The status value of each dredge cycle state 1 to 5 (0 when no pair holds
// the state; the state itself while no table is set).
std::array<std::int32_t, 5> StatusTranslationValues(std::span<const std::uint8_t> block);
// Rewrites the table from the values of states 1 to 5 (a value of 0 leaves the state out).
void SetStatusTranslation(std::span<std::uint8_t> block, const std::array<std::int32_t, 5>& values);

struct DredgeMainValues {
    std::int32_t type = 1;
    std::int32_t statusSource = 0;
    bool densityVelocity = true, tds = false, pmo = false;
    std::int32_t rate = 3;  // per second
};
DredgeMainValues ReadDredgeMain(std::span<const std::uint8_t> block, float interval);
// Writes block 207 (translation pairs from `copy`), deletes the event,
// production and TDS blocks the changes invalidate, and sets the system
// record's interval, type, head count and item type.
void StoreDredgeMain(CItemData& item, const DredgeMainValues& values, std::span<const std::uint8_t> copy);

}  // namespace Zel::SystemEditors
