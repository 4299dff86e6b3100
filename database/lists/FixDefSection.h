#pragma once
// The per-user settings section in which the fix-definition values ("Mode"
// and the others of CFixDef) are stored.
#include <string_view>

inline constexpr std::string_view kFixDefSection = "FixDef";
