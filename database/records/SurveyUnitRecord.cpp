#include "database/records/SurveyUnitRecord.h"

#include "foundation/bytes/LittleEndian.h"
#include "foundation/charset/Charset.h"

namespace le = Zel::le;

namespace SurveyUnitRecord {

std::string Name(std::span<const std::uint8_t> record)
{
    le::CheckRange(record.size(), 0, kSize);
    return AnsiToUtf8(le::RawText(record, OffName, kNameCapacity));
}

double Factor(std::span<const std::uint8_t> record)
{
    le::CheckRange(record.size(), 0, kSize);
    return le::F64(record, OffFactor);
}

std::vector<std::uint8_t> Make(const std::string& name, double factorToMeters)
{
    std::vector<std::uint8_t> record(kSize, 0);
    le::SetRawText(record, OffName, kNameCapacity, Utf8ToAnsi(name));
    le::SetF64(record, OffFactor, factorToMeters);
    return record;
}

}  // namespace SurveyUnitRecord
