#pragma once

// The path search of a set-up's operation graph: datums are vertices, transformation
// definitions edges usable in both directions; one breadth-first search per source datum.

#include "geodesy-lib/operations/OperationSequence.h"

#include <map>
#include <utility>
#include <vector>

namespace Zel::geo2 {

// One step of a path: from datum `from` to datum `to` through definition `definition` (the first
// definition, in definition order, that joins the two datums in either direction).
struct path_step {
    int from = -1;
    int to = -1;
    int definition = -1;
    friend bool operator==(const path_step&, const path_step&) = default;
};

using datum_path = std::vector<path_step>;

struct datum_paths {
    // paths[s][v]: the steps from datum s to datum v; empty for v == s and for a datum not reached.
    std::map<int, std::vector<datum_path>> paths;
    // Positions of definitions left out because a datum index is negative or not below the
    // datum count.
    std::vector<int> skipped;
};

// `definitions` holds each definition's (source, target) datum indices in definition order.
// Neighbours are visited in the order their definitions were added, so among equally short paths
// the first found wins; cycles end the search like any visited datum.
datum_paths find_datum_paths(int datum_count, const std::vector<std::pair<int, int>>& definitions);

// The datum transformations of every path: datum operation of s, then for each step the
// definition's operation and the datum operation of its end; the target is the last datum
// reached. A step whose operation is missing (null) ends its path there, so the look-up of a
// datum behind it fails as for an unreachable datum.
transformation_map build_datum_transformations(const datum_paths& found,
                                               const std::vector<operation*>& datum_operations,
                                               const std::vector<operation*>& transformation_operations);

}  // namespace Zel::geo2
