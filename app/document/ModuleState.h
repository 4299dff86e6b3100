#pragma once
// Module state read by the controls: the platform levels the classic
// controls asked of the system. On this platform they are constants.
#include <cstdint>

// 0 to 2; the level of the embedded HTML support the file dialogs may rely on.
inline constexpr std::int32_t g_internetExplorerLevel = 0;
// 0 to 8; 8 is the newest shell generation, which every control here may assume.
inline constexpr std::int32_t g_shellPlatform = 8;
