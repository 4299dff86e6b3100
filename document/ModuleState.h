#pragma once
// Module state shared by the program's parts: the platform levels that the
// classic controls ask for, and the classes that archives may name, with
// the schema numbers written beside their names.
#include <cstdint>
#include <span>
#include <string_view>

// 0 to 2; the level of the embedded HTML support the file dialogs may rely on.
inline constexpr std::int32_t g_internetExplorerLevel = 0;
// 0 to 8; 8 is the newest shell generation, which every control here may assume.
inline constexpr std::int32_t g_shellPlatform = 8;

struct RuntimeClassInfo {
    std::string_view name;
    std::uint16_t schema;
};

// The classes registered for archives, in registration order.
std::span<const RuntimeClassInfo> RegisteredClasses();
// The class of that name; null when none is registered.
const RuntimeClassInfo* FindRuntimeClass(std::string_view name);
