#pragma once
// Header record 153, the survey unit (48 bytes): the unit's name in the legacy
// code page, zero-terminated in a 36-byte field at 0, and its factor to metres
// as a float64 at 40. Unit sub-blocks of items hold the same record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/units/SurveyUnits.h"

namespace SurveyUnitRecord {

constexpr std::size_t kSize = 48;
constexpr std::size_t OffName = 0;
constexpr std::size_t kNameCapacity = Zel::SurveyUnits::kMaxUnitNameLength + 1;
constexpr std::size_t OffFactor = 40;

// Whether `record` is long enough to hold the record; the readers below
// throw std::out_of_range for a shorter one.
inline bool Holds(std::span<const std::uint8_t> record) { return record.size() >= kSize; }
// The name as UTF-8.
std::string Name(std::span<const std::uint8_t> record);
double Factor(std::span<const std::uint8_t> record);
// A record of that name (UTF-8, cut to the field) and factor.
std::vector<std::uint8_t> Make(const std::string& name, double factorToMeters);

}  // namespace SurveyUnitRecord
