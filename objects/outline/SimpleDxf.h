#pragma once
// A small ASCII DXF reader and writer behind IDrawingExchange, enough for
// vessel outlines: the layer table, LWPOLYLINE, POLYLINE/VERTEX and LINE
// entities, $INSUNITS; written back as 3-D POLYLINEs in metres. Reading
// throws std::runtime_error on a damaged file.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "objects/outline/DxfOutline.h"

namespace Zel::Objects {

inline constexpr std::size_t kMaxDxfBytes = 64u * 1024u * 1024u;

// $INSUNITS of the header, 0 when unset.
int ParseDxfUnits(std::string_view text);
// Layers in table order with ids 0, 1, ...; a layer used by an entity but
// missing from the table is added after them. Only the layers whose id
// `acceptLayer` accepts get their lines.
Drawing ParseDxf(std::string_view text, const std::function<bool(int)>& acceptLayer, bool ignoreScaling);
std::string FormatDxf(const Drawing& drawing);

class SimpleDxfExchange : public IDrawingExchange {
public:
    int ReadUnits(const std::string& path) override;
    Drawing Read(const std::string& path, const std::function<bool(int)>& acceptLayer, bool ignoreScaling) override;
    // Written to a temporary file beside the target, then renamed over it.
    void Write(const std::string& path, const Drawing& drawing) override;
};

} // namespace Zel::Objects
