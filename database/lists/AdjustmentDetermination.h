#pragma once
// Determination analysis of an adjustment definition: which of the position, height
// and heading of each object the observations in use fix, directly or through node
// links and relative observations from other objects.
#include <cstdint>
#include <vector>

class CAdjustDef;
class CHdrList;
class CNodeDefList;
class CObjDefList;

struct ObjectDetermination {
    std::int32_t objectId = 0;
    bool position = false;
    bool height = false;
    bool heading = false;

    bool IsComplete() const { return position && height && heading; }
};

// One result per object of `objects`, in list order. Entries count when they are
// linked and in use or used as a partner. Directly on an object (the observation's
// node belongs to it):
// - a GPS observation (types 20 to 23) fixes position and height;
// - latitude with longitude (30, 31) or easting with northing (68, 69) at one node fix
//   position;
// - height (32) and height aiding (40) fix height;
// - a heading observation (10 to 13 or 57 without a target node, or 94) fixes heading;
// - positions fixed directly at two different nodes fix heading.
// From another object A (the observation's node) to the object (its second node):
// - USBL dX with dY (43, 44) fix position when A's position and heading are fixed;
// - USBL dZ (45) fixes height when A's height is fixed.
// Through a node link (header record 230, `header` may be null): the position of the
// object at one end follows from the other's when that one's heading is fixed too or
// the linked node is its reference node; its height follows from the other's height.
// The links and relative observations are followed until nothing changes, so cycles of
// linked objects end.
std::vector<ObjectDetermination> AnalyseDetermination(const CAdjustDef& definition, const CObjDefList& objects,
                                                      const CNodeDefList& nodes, const CHdrList* header);

// The result for one object; all false when the object is not in `objects`.
ObjectDetermination GetObjectDetermination(const CAdjustDef& definition, std::int32_t objectId,
                                           const CObjDefList& objects, const CNodeDefList& nodes,
                                           const CHdrList* header);
