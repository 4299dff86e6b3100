// DXF drawings as the outline import reads them: units, layers and polylines,
// then written again and read back.
#include "FuzzTarget.h"

#include "objects/outline/SimpleDxf.h"

#include <cstdlib>
#include <stdexcept>

using namespace Zel::Objects;

TAMSORA_FUZZ_TARGET(dxf_drawing)
{
    const std::string_view text = TamsoraFuzz::AsText(data, size);
    Drawing drawing;
    try {
        ParseDxfUnits(text);
        drawing = ParseDxf(text, [](int id) { return id % 2 == 0; }, false);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const Drawing again = ParseDxf(FormatDxf(drawing), nullptr, true);
    if (again.layers.size() < drawing.layers.size())
        std::abort();
    return 0;
}
