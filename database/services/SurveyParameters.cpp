#include "database/services/SurveyParameters.h"

namespace Zel {

void CArchivedSettings::serialize_to(IArchive& archive) const
{
    if (!m_bytes.empty())
        archive.write_bytes(m_bytes.data(), m_bytes.size());
}

void CArchivedSettings::serialize_from(IArchive& archive)
{
    m_bytes.clear();
    if (auto* bytes = dynamic_cast<ByteVectorArchive*>(&archive)) {
        m_bytes.resize(bytes->Remaining());
        if (!m_bytes.empty())
            bytes->read_bytes(m_bytes.data(), m_bytes.size());
    }
}

namespace Tides {

std::unique_ptr<CTideStrategyBase> CreateTideStrategy(std::int32_t type)
{
    switch (type) {
    case strategyGauge:
    case strategyClosest:
    case strategyFile: return std::make_unique<CTideStrategyGauge>(type);
    case strategyDisabled:
    case strategyComputed:
    case strategyMwlm: return std::make_unique<CTideStrategyBase>(type);
    default: return nullptr;
    }
}

const TideStation* CTideStationList::Find(std::int32_t id) const
{
    for (const auto& s : stations)
        if (s.id == id)
            return &s;
    return nullptr;
}

}  // namespace Tides
}  // namespace Zel
