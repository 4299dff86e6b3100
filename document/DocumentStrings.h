#pragma once
// Texts of the document services from the program's string table.
#include <cstdint>
#include <string>

#include "resources/strings/StringTable.h"

inline std::string DocString(std::int32_t id) { return Zel::Strings::GetString(id); }
