// System ids (1 or more) shared by several systems of an opened template.
#include <set>

#include "document/TamsoraDoc.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"

namespace {
constexpr std::int32_t kHighestSystemId = 999999;
}  // namespace

bool CTamsoraDoc::RenumberSharedSystemIds()
{
    std::set<std::int32_t> used;
    for (std::size_t i = 0; i < sysDefs.GetCount(); ++i)
        used.insert(sysDefs[i].SystemId());
    std::int32_t candidate = 1;
    std::set<std::int32_t> seen;
    std::string renumbered;
    for (std::size_t i = 0; i < sysDefs.GetCount(); ++i) {
        sSysEntry& s = sysDefs[i];
        const std::int32_t id = s.SystemId();
        if (id < 1 || seen.insert(id).second)  // ids start at 1; 0 and below name no system
            continue;
        while (candidate <= kHighestSystemId && used.count(candidate))
            ++candidate;
        if (candidate > kHighestSystemId)
            break;
        used.insert(candidate);
        s.SetSystemId(candidate);
        const std::string line = FormatString("'%s': %d to %d", s.Name().c_str(), static_cast<int>(id),
                                              static_cast<int>(candidate));
        renumbered += "\n" + line;
        m_loadWarnings.push_back("System id renumbered: " + line);
        ZLog::LogMessage(ZLog::Warning, "%s", m_loadWarnings.back().c_str());
    }
    if (renumbered.empty())
        return false;
    ShowDocMessage("Several systems share a system id. The first system of each id keeps it; the others get new "
                   "ids, which the next save stores:" +
                       renumbered,
                   Zel::MB_OK | Zel::MB_ICONWARNING);
    return true;
}
