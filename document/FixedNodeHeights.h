#pragma once
// What the fixed node editor asks of a geodesy service beyond IGeodesyServices:
// whether its chart datum converts fixed nodes and the node height by the
// node's own height models.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "document/GeodesyHooks.h"

namespace Zel::Doc {

class IFixedNodeHeights {
public:
    virtual ~IFixedNodeHeights() = default;
    // True when the chart datum's datum transformation is set up.
    virtual bool ChartDatumReady() const = 0;
    // The height correction at a fixed node record (204) by the node's own
    // height reference; the node height becomes station height + instrument
    // height + correction. Afterwards the chart datum holds the template's
    // height reference again. -999 when the models cannot be set up or give no
    // value at the node (record unchanged); none without a chart datum. Model
    // files are sought in the data folders, then in the "Geoid" folders of
    // `projectFolder` and `dataFolder`.
    virtual std::optional<double> CorrectFixedNodeHeight(std::uint8_t* record204, std::size_t size,
                                                         const std::string& projectFolder,
                                                         const std::string& dataFolder) = 0;
};

// True when `geodesy` converts fixed nodes between their geographic and grid forms.
inline bool ConvertsFixedNodes(const IGeodesyServices* geodesy)
{
    if (const auto* heights = dynamic_cast<const IFixedNodeHeights*>(geodesy))
        return heights->ChartDatumReady();
    return geodesy && geodesy->ChartDatumState() != 0;
}

}  // namespace Zel::Doc
