#pragma once
// Display names of the projection type codes of the projection record (16)
// and of the local grid kinds.
#include <cstdint>
#include <string>

// Empty for a code without a name.
std::string GetProjectionTypeName(std::int32_t type);
