/*
 * Keeps command entries in a map by id and answers lookups for one or many ids. The lookups by id
 * go through Find, and the list queries append to the caller's vector without clearing it.
 */
#include "controls/core/CommandSet.h"

namespace Zel::Controls {

bool CommandSetBase::AddCommand(std::int32_t id, const std::string& name, std::int32_t iconId, std::int32_t kind,
                                std::uint32_t flags)
{
    // The whole entry is overwritten, so adding an id again without flags makes a hidden command
    // visible.
    m_commands[id] = CommandEntry{id, name, iconId, kind, flags};
    return true;
}

const CommandEntry* CommandSetBase::Find(std::int32_t id) const
{
    // The pointer leads into the map, so a later AddCommand for the same id changes the entry it
    // shows.
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : &it->second;
}

bool CommandSetBase::GetCommand(std::int32_t id, std::string& name, std::int32_t& iconId, std::int32_t& kind) const
{
    const CommandEntry* entry = Find(id);
    if (!entry)
        return false;
    name = entry->name;
    iconId = entry->iconId;
    kind = entry->kind;
    return true;
}

bool CommandSetBase::GetCommandIds(std::vector<std::int32_t>& ids) const
{
    for (const auto& [id, entry] : m_commands)
        if (!(entry.flags & kCommandHidden))
            ids.push_back(id);
    // A set of hidden commands alone appends nothing and still returns true.
    return !m_commands.empty();
}

bool CommandSetBase::GetCommands(const std::vector<std::int32_t>& ids,
                                 std::vector<std::optional<CommandEntry>>& entries) const
{
    bool all = true;
    for (std::int32_t id : ids) {
        const CommandEntry* entry = Find(id);
        all = all && entry;
        // Unknown ids get a placeholder, which keeps the appended entries in step with ids.
        entries.push_back(entry ? std::optional<CommandEntry>(*entry) : std::nullopt);
    }
    return all;
}

bool CommandSetBase::GetCommandNames(const std::vector<std::int32_t>& ids, std::vector<std::string>& names) const
{
    bool all = true;
    for (std::int32_t id : ids) {
        const CommandEntry* entry = Find(id);
        all = all && entry;
        names.push_back(entry ? entry->name : std::string());
    }
    return all;
}

}  // namespace Zel::Controls
