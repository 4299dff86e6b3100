// System ids (1 or more) shared by several systems of an opened template.
#include <algorithm>
#include <utility>
#include <vector>

#include "document/TamsoraDoc.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"

namespace {
constexpr std::int32_t kHighestSystemId = 999999;
}  // namespace

bool CTamsoraDoc::RenumberSharedSystemIds()
{
    const std::size_t count = sysDefs.GetCount();
    // The ids by value (ties in record order): the ids in use, and which
    // records repeat the id of an earlier one.
    std::vector<std::pair<std::int32_t, std::size_t>> byId(count);
    for (std::size_t i = 0; i < count; ++i)
        byId[i] = {sysDefs[i].SystemId(), i};
    std::sort(byId.begin(), byId.end());
    std::vector<std::int32_t> used(count);
    std::vector<bool> repeated(count, false);
    for (std::size_t k = 0; k < count; ++k) {
        used[k] = byId[k].first;
        if (k > 0 && byId[k].first == byId[k - 1].first)
            repeated[byId[k].second] = true;
    }
    std::int32_t candidate = 1;
    std::string renumbered;
    for (std::size_t i = 0; i < count; ++i) {
        sSysEntry& s = sysDefs[i];
        const std::int32_t id = s.SystemId();
        if (id < 1 || !repeated[i])  // ids start at 1; 0 and below name no system
            continue;
        while (candidate <= kHighestSystemId && std::binary_search(used.begin(), used.end(), candidate))
            ++candidate;
        if (candidate > kHighestSystemId)
            break;
        s.SetSystemId(candidate);
        const std::string line =
            FormatString("'%s': %d to %d", s.Name().c_str(), static_cast<int>(id), static_cast<int>(candidate));
        // The ids handed out lie below the next candidate: only the ids read can be in its way.
        ++candidate;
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
