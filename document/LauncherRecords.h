#pragma once
// Record fields shared by the document's launchers.
#include <cstddef>
#include <cstdint>

#include "database/items/ItemSearch.h"
#include "document/EditModes.h"

namespace launch {

// Words of the id counters (the first record recIdCounters).
constexpr int kObjectCounterWord = 0;
constexpr int kNodeCounterWord = 1;
constexpr int kStationCounterWord = 4;

// Object record 197: name from byte 32 in a 70-byte field.
constexpr std::size_t kObjectNameOffset = 32;
constexpr std::size_t kObjectNameField = 70;

// Names of nodes and observations: 16 characters in a 17-byte field.
constexpr std::size_t kNodeNameChars = 16;
constexpr std::size_t kNodeNameField = 17;
// Variable node record 201: 56 bytes, name from byte 8.
constexpr std::int32_t kNodeRecordSize = 56;
constexpr std::size_t kNodeNameOffset = 8;

}  // namespace launch
