// System ids (1 or more) shared by several systems: reported on open, mended on save.
#include <map>
#include <set>

#include "document/TamsoraDoc.h"
#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"

namespace {

constexpr std::int32_t kHighestSystemId = 999999;

// Every system record of the items as the save writes them: the further records of an
// item that has them, else its own.
template <typename Visit>
void ForEachSystemRecord(CItemDataArray& items, Visit visit)
{
    for (sItemData& item : items) {
        const bool keptSystem = item.type == typeUndefined && (item.sys.SystemType() != stUndefined ||
                                                               (item.sysEntries && !item.sysEntries->empty()));
        if (!item.IsSystemItem() && !keptSystem)
            continue;
        visit(item);
    }
}

}  // namespace

void CTamsoraDoc::ReportDuplicateSystemIds()
{
    std::map<std::int32_t, std::vector<std::string>> names;
    for (std::size_t i = 0; i < sysDefs.GetCount(); ++i)
        names[sysDefs[i].SystemId()].push_back(sysDefs[i].Name());
    std::string list;
    for (const auto& [id, shared] : names) {
        if (id < 1 || shared.size() < 2)  // ids start at 1; 0 and below name no system
            continue;
        std::string who;
        for (const std::string& name : shared)
            who += (who.empty() ? "'" : ", '") + name + "'";
        list += FormatString("\nid %d: %s", static_cast<int>(id), who.c_str());
        m_loadWarnings.push_back(FormatString("System id %d is used by %s", static_cast<int>(id), who.c_str()));
        ZLog::LogMessage(ZLog::Warning, "%s", m_loadWarnings.back().c_str());
    }
    if (!list.empty())
        ShowDocMessage("Several systems share a system id:" + list +
                           "\n\nWhen the template is saved, the first system keeps the id and the others get new ones.",
                       Zel::MB_OK | Zel::MB_ICONWARNING);
}

void CTamsoraDoc::RenumberDuplicateSystemIds()
{
    std::set<std::int32_t> used;
    ForEachSystemRecord(items, [&](sItemData& item) {
        used.insert(item.sys.SystemId());
        if (item.sysEntries)
            for (const sSysEntry& s : *item.sysEntries)
                used.insert(s.SystemId());
    });
    std::int32_t candidate = 1;
    auto freeId = [&]() -> std::int32_t {
        while (candidate <= kHighestSystemId && used.count(candidate))
            ++candidate;
        if (candidate > kHighestSystemId)
            return 0;
        used.insert(candidate);
        return candidate;
    };

    std::set<std::int32_t> seen;
    std::string renumbered;
    auto renumber = [&](sSysEntry& s) {
        const std::int32_t id = s.SystemId();
        if (id < 1 || seen.insert(id).second)
            return false;
        const std::int32_t fresh = freeId();
        if (fresh == 0)
            return false;
        s.SetSystemId(fresh);
        seen.insert(fresh);
        renumbered += FormatString("\n'%s': %d to %d", s.Name().c_str(), static_cast<int>(id), static_cast<int>(fresh));
        return true;
    };
    ForEachSystemRecord(items, [&](sItemData& item) {
        if (!item.sysEntries || item.sysEntries->empty()) {
            if (renumber(item.sys))
                SetModifiedFlag();
            return;
        }
        // The item's own record is a copy of one of its channels: the first channel of that id.
        auto entries = std::make_shared<SysEntryArray>(*item.sysEntries);
        bool ownFollowed = false, changed = false;
        for (sSysEntry& s : *entries) {
            const std::int32_t before = s.SystemId();
            const bool own = !ownFollowed && before == item.sys.SystemId();
            ownFollowed = ownFollowed || own;
            if (renumber(s)) {
                changed = true;
                if (own)
                    item.sys.SetSystemId(s.SystemId());
            }
        }
        if (changed) {
            item.sysEntries = std::move(entries);
            SetModifiedFlag();
        }
    });
    if (!renumbered.empty())
        ShowDocMessage("Systems that shared a system id got new ids:" + renumbered, Zel::MB_OK | Zel::MB_ICONINFORMATION);
}
