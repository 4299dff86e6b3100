#pragma once
// The rules of the bundle sensor page, without widgets: the mode of a bundle
// system, the default sensor names, the order of the sensors along the object,
// the grid rows and the copy of the grid cells into the records.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system-editors/core/ObservationItems.h"

class CItemData;

namespace Zel::SystemEditors {

// 0 compasses (37), 1 depth sensors (38), 2 auxiliary sensors (39); -1 otherwise.
int BundleMode(std::int32_t systemType);
std::string BundleTitle(int mode);
std::int32_t BundleObservationType(int mode);
// The first of "Compass 1", "Compass 2" ... (by mode) that `names` does not hold, ignoring case.
std::string DefaultSensorName(int mode, const std::vector<std::string>& names);
// A new sensor at `referenceNode` with to-nodes 0.
ObservationValues BundleSensor(int mode, std::int32_t id, const std::string& name, std::int32_t referenceNode);

// The sensors of system `systemId` in list order: each goes before the first
// listed one whose node lies further aft (smaller second offset); sensors
// whose node has no offset (`nodeY` empty) come last, in item order.
std::vector<int> BundleSensorOrder(const std::vector<std::unique_ptr<CItemData>>& items, std::int32_t systemId,
                                   const std::function<std::optional<float>(std::int32_t)>& nodeY);

enum class BundleRow { Name = 1, Node, Type, Unit, Co, Scale, Sd, Slot1, Slot2 };
std::vector<BundleRow> BundleRows(int mode, std::int32_t slotCount);
const char* BundleRowLabel(BundleRow row);

// The cell values the page copies into the records; numbers are read as far
// as they go ("0.5 [m]" is 0.5).
struct BundleCells {
    std::optional<std::string> name;
    std::optional<std::int32_t> node, type, unit;
    std::optional<std::string> co, scale, sd;
    std::optional<std::string> slot1, slot2;
};
// The number cells are read first: a cell without a number, a scale factor of 0
// or below or a negative SD gives its refusal, led by the row's label ("Scale
// Factor: please enter a number."), and the records stay as they were. Empty
// when the cells were copied.
std::string CopyBundleCells(CItemData& sensor, const BundleCells& cells);
// The number a text starts with ("0.5 [m]" gives 0.5); empty when it starts with none.
std::optional<double> LeadingNumber(const std::string& text);

}  // namespace Zel::SystemEditors
