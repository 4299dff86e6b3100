#include "database/records/SurveyUnitRecord.h"

#include "database/codecs/GeodeticRecords.h"

namespace SurveyUnitRecord {

using Zel::geo2::codecs::UnitConventionRecord;
static_assert(UnitConventionRecord::kSize == kSize && UnitConventionRecord::kMaxName + 1 == kNameCapacity);

std::string Name(std::span<const std::uint8_t> record) { return UnitConventionRecord::Read(record).name; }

double Factor(std::span<const std::uint8_t> record) { return UnitConventionRecord::Read(record).metresPerUnit; }

std::vector<std::uint8_t> Make(const std::string& name, double factorToMeters)
{
    UnitConventionRecord r;
    r.name = name;
    r.metresPerUnit = factorToMeters;
    return r.ToImage();
}

}  // namespace SurveyUnitRecord
