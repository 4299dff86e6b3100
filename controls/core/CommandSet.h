#pragma once
// The table of commands that toolbars and menus may show: a name, an icon id
// and a button kind per command id. The program's command set fills one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zel::Controls {

inline constexpr std::uint32_t kCommandHidden = 0x1;  // flag bit 0: not offered for toolbars

struct CommandEntry {
    std::int32_t id = 0;
    std::string name;
    std::int32_t iconId = 0;
    std::int32_t kind = 1;  // 1: a plain button (see ToolbarDefinition.h for the others)
    std::uint32_t flags = 0;
};

class CommandSetBase {
public:
    virtual ~CommandSetBase() = default;

    // Inserts the entry, or replaces every field of an existing one; always true.
    bool AddCommand(std::int32_t id, const std::string& name, std::int32_t iconId, std::int32_t kind,
                    std::uint32_t flags = 0);
    // False for an id that is not in the set.
    bool GetCommand(std::int32_t id, std::string& name, std::int32_t& iconId, std::int32_t& kind) const;
    const CommandEntry* Find(std::int32_t id) const;
    // Appends the ids of the commands that are not hidden, ascending; whether the set holds any command.
    bool GetCommandIds(std::vector<std::int32_t>& ids) const;
    // Appends each id's entry (none for an unknown id); whether every id was found.
    bool GetCommands(const std::vector<std::int32_t>& ids, std::vector<std::optional<CommandEntry>>& entries) const;
    // Appends each id's name (empty for an unknown id); whether every id was found.
    bool GetCommandNames(const std::vector<std::int32_t>& ids, std::vector<std::string>& names) const;

private:
    std::map<std::int32_t, CommandEntry> m_commands;
};

}  // namespace Zel::Controls
