#pragma once
// Header record 153, the survey unit (48 bytes): the unit's name in the legacy
// code page and its factor to metres (Zel::geo2::codecs::UnitConventionRecord).
// Unit sub-blocks of items hold the same record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/units/SurveyUnits.h"

namespace SurveyUnitRecord {

constexpr std::size_t kSize = 48;
constexpr std::size_t kNameCapacity = Zel::SurveyUnits::kMaxUnitNameLength + 1;

// Whether `record` is long enough to hold the record; the readers below
// throw std::out_of_range for a shorter one.
inline bool Holds(std::span<const std::uint8_t> record) { return record.size() >= kSize; }
// The name as UTF-8.
std::string Name(std::span<const std::uint8_t> record);
double Factor(std::span<const std::uint8_t> record);
// A record of that name (UTF-8, cut to the field) and factor.
std::vector<std::uint8_t> Make(const std::string& name, double factorToMeters);

}  // namespace SurveyUnitRecord
