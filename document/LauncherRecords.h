#pragma once
// Record fields shared by the document's launchers.
#include <cstddef>
#include <cstdint>

#include "database/items/ItemSearch.h"
#include "document/EditModes.h"

namespace launch {

// Names of nodes and observations the launchers write: at most 16 characters.
constexpr std::size_t kNodeNameChars = 16;

}  // namespace launch
