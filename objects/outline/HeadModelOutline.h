#pragma once
// An outline computed from a dredge head model placed at the dredge head node:
// the convex hulls of its footprint in the top, side and aft views, with an
// optional cutter ladder from the trunnion node to the head.
#include "objects/dredging/HeadModel.h"
#include "objects/outline/Shape.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Zel {
class IPrompt;
}

namespace Zel::Objects {

// Offsets of a node from the object's reference point (survey units).
struct NodeOffsets {
    double x = 0, y = 0, z = 0;
};
// x, y and z of a node record (float32 at 32, 36 and 40).
NodeOffsets NodeOffsetsFromRecord(std::span<const std::uint8_t> nodeRecord);

struct HeadModelOutlineInput {
    std::span<const std::uint8_t> header;  // block 208 of the model; empty: none
    std::vector<Dredging::sH951n> cells;   // blocks 210 of the same model
    std::optional<NodeOffsets> head;       // dredge head node
    std::optional<NodeOffsets> trunnion;   // trunnion node
    bool cutterLadder = false;             // "Create a cutter ladder shape:"
    bool pitch90 = false;                  // "Dredge Head Pitch Offset 90°"
};

// The outline, or no value after "Dredging System does not contain a dredge
// head model" when there is no header record or no head node.
std::optional<CShapeList> OutlineFromHeadModel(const HeadModelOutlineInput& input, IPrompt& prompt);

}  // namespace Zel::Objects
