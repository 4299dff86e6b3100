#pragma once
// The dredging lines of a dredge record, as the pane and the report show them.
#include <string>
#include <vector>

#include "views/records/RecordSources.h"

struct sP2Block;

namespace Zel::Views {

// One line of the dredging section, for the pane (separators included) and the report (without them).
struct DredgeLine {
    std::string label;
    std::string value;
    std::string unit;
    bool separator = false;
};
// The dredging lines of a dredge record (sub-block 207).
std::vector<DredgeLine> DredgingLines(const RecordSources& sources, const sP2Block* dredge, int lengthDecimals,
                                      int angleDecimals, bool report);

}  // namespace Zel::Views
