#pragma once
// The rows of a satellite receiver's position record (Codecs::PositionRecord,
// blocks 258, 205 and 73).
#include <cstdint>

#include "views/records/RecordRows.h"
#include "views/records/RecordSources.h"

struct sP2Block;

namespace Zel::Views {

// Where the pane writes the antenna's node.
inline constexpr int kReceiverNode = 0;

// The receiver of `block`: the report first names it, its node, object and
// the node's offsets (from the record), the pane last (its description only
// when given, its slot when the system has slots, `slots`, then the hook for
// the node). The pane writes the height reference (258, 205) or the position
// datum (73) before the SDs and the measurement unit, the report after them;
// the report gives the SDs and the height offset of a 258 in the unit of its
// code as the current unit names it, and no measurement unit for a 205.
RecordTable PositionTable(const RecordSources& sources, const sP2Block& block, std::int32_t slots);

}  // namespace Zel::Views
