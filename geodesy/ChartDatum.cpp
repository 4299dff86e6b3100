#include "geodesy/ChartDatum.h"

#include "database/file/LittleEndian.h"
#include "database/records/HdrList.h"
#include "geodesy/ClassicRecords.h"

namespace le = Zel::le;
using namespace ClassicRecord;

bool CChartDatum::SetupChartDatum(const CHdrList& header, bool hasGnssSystem, int primary, int secondary,
                                  int reportLevel)
{
    m_state = kModelsNotBuilt;
    if (!Setup(header, hasGnssSystem, primary, secondary, reportLevel))
        return false;
    m_state = 0;
    const sHdrEntry* e = header.FirstEntry(recHeightLevel);
    if (!e || e->data.size() < HeightReference::kSize)
        return true;
    const auto part = std::span<const std::uint8_t>(e->data).subspan(HeightReference::kFirst, HeightReference::kPartSize);
    const std::int32_t geoid = le::I32(part, HeightReference::kGeoidId);
    const std::int32_t level = le::I32(part, HeightReference::kLevelId);
    if (geoid >= 2 && geoid <= 999)
        m_state |= kGeoidModelMissing;
    if (level > 1000)
        m_state |= kLevelModelMissing;
    return true;
}
