/*
 * Keeps a fixed table of class names with their schema numbers, which is handed out whole or
 * searched by exact, case-sensitive name.
 */
#include "document/ModuleState.h"

namespace {

constexpr RuntimeClassInfo kClasses[] = {
    {"CDIB", 0}, {"CProjectSettings", 11}, {"CFixDef", 1}, {"CSnippetSettings", 1}, {"CSnippetSettingsArray", 1},
};

}  // namespace

std::span<const RuntimeClassInfo> RegisteredClasses() { return kClasses; }

const RuntimeClassInfo* FindRuntimeClass(std::string_view name)
{
    for (const RuntimeClassInfo& c : kClasses)
        if (c.name == name)
            return &c;
    return nullptr;
}
