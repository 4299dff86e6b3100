#pragma once
// The rules of the gun array pages, free of Qt: the geometry and parameters
// in block 54, the gun (55) and depth sensor (57) blocks numbered from 1, the
// count adjustment and the list rows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/wizard/ObjectRecords.h"

class CItemData;

namespace Zel::ObjectEditors {

// Block 54; a block of zeros is added to the item when it has none.
Zel::Objects::sGunArrayParameters LoadGunParameters(CItemData& item);
void StoreGunParameters(CItemData& item, const Zel::Objects::sGunArrayParameters& parameters);

// Gun (block 55) or sensor (block 57) count to `count`: new blocks numbered on
// with the array's words 0 and 1; the highest-numbered ones removed.
void AdjustGunCount(CItemData& item, int count);
void AdjustDepthSensorCount(CItemData& item, int count);

// The list rows: item data (the number) and the five column texts.
struct GunListRow {
    std::int32_t number = 0;
    std::array<std::string, 5> texts;
};
// The list rows, lengths with `decimals` decimals (the survey's length resolution).
std::vector<GunListRow> GunRows(const CItemData& item, int decimals = 3);
std::vector<GunListRow> DepthSensorRows(const CItemData& item, int decimals = 3);
GunListRow GunRow(const Zel::Objects::sGunDefinition& gun, int decimals = 3);
GunListRow DepthSensorRow(const Zel::Objects::sDepthSensorDefinition& sensor, int decimals = 3);
// The question before a lower count removes entries ("guns", "depth sensors"); empty when none go.
std::string LoweredCountQuestion(const char* things, int from, int to);

// The block of a row number; false when there is none.
bool ReadGun(const CItemData& item, int number, Zel::Objects::sGunDefinition& gun);
void WriteGun(CItemData& item, int number, const Zel::Objects::sGunDefinition& gun);
bool ReadDepthSensor(const CItemData& item, int number, Zel::Objects::sDepthSensorDefinition& sensor);
void WriteDepthSensor(CItemData& item, int number, const Zel::Objects::sDepthSensorDefinition& sensor);

}  // namespace Zel::ObjectEditors
