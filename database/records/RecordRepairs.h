#pragma once
// Record ratings and repairs the header list applies while loading: datum
// classification and axis-factor repair (record 13), height-level repair
// (record 228), packed model codes, and the default standard deviations given
// to converted variable nodes.
#include <cstdint>
#include <span>

namespace Zel {
class SurveyUnits;
}

namespace HdrRepair {

// -1 without a record, 0 other ellipsoid, 1 the ellipsoid, 2 ellipsoid and names.
std::int32_t ClassifyWgs84(std::span<const std::uint8_t> datum);
std::int32_t ClassifyItrf(std::span<const std::uint8_t> datum);
bool RepairDatumAxisFactor(std::span<std::uint8_t> datum);
void RepairHeightLevelRecord(std::span<std::uint8_t> record);
std::int32_t PackModelCodes(std::int32_t geoidCode, std::int32_t levelCode);
// Default standard deviations of variable-node observations: kinds 37 to 39 in
// survey units, and kind 8 in degrees.
float DefaultNodeSd(std::int32_t observationType, const Zel::SurveyUnits* units);

}  // namespace HdrRepair
