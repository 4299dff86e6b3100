#pragma once
// The rows of objects as the properties pane and the printed report show them: the
// object record with its squat model, standard deviations, time corrections, pipe
// bundle and dredge head model, and the gun array with its guns and depth sensors.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "views/records/RecordRows.h"

class ItemQueries;
struct TemplateModel;
struct sItemData;
struct sP2Block;

namespace Zel::Views {

// "Survey Vessel", "Gun Array" ... of an object type code; "Vessel" for the rest.
std::string ObjectTypeName(std::int32_t type);

// Where the rows find an object's records: the pane in the object's own item, the
// report among all items by the object's id. Null when the object has none.
using ObjectBlockFinder = std::function<const sP2Block*(std::int32_t blockType)>;

// The number of consecutive squat table entries (sub-block 214) of an object's item, from the first.
int SquatTableEntries(const sItemData& item);

// Hooks of the object table, where the pane writes rows of its own.
enum ObjectTableHook : int { HookBundleNodes = 1 };

// The object record's rows (sub-block 197) and those of its squat model (213, 214),
// time corrections (33), pipe bundle (229) and dredge head model (208, 210).
// `squatEntries`: the number of consecutive squat table entries. The rows the
// report writes in its own heading block (reference number and type, texts,
// height, time corrections) are the pane's only.
RecordTable ObjectTable(const TemplateModel& model, const ObjectBlockFinder& find, int squatEntries,
                        const std::string& unit);

// A gun array (sub-block 168) with its tow geometry (54), guns (55) and depth sensors
// (57); `counts` as CTamsoraDoc::CountGunArrayContents gives them. Lengths to
// `lengthDecimals` in the gun and sensor rows.
RecordTable GunArrayTable(const ItemQueries& queries, const sP2Block& array, const std::array<std::int32_t, 4>& counts,
                          const std::string& unit, int lengthDecimals);

}  // namespace Zel::Views
