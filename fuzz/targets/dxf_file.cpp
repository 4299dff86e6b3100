// DXF drawings opened by path, as the drawing import opens them: the units check, the
// layer list and the whole drawing read into the CAD model.
#include "FuzzTarget.h"

#include "cad/dxf/DrawingReader.h"

#include <stdexcept>
#include <string>

TAMSORA_FUZZ_TARGET(dxf_file)
{
    const TamsoraFuzz::InputFile file(data, size, ".dxf");
    Zel::cad::dxf::drawing_reader reader;
    const auto odd = [](int layer) { return layer % 2 == 1; };
    try {
        std::string message;
        (void)reader.check_units(file.Path(), message);
        Zel::cad::group layers;
        reader.read_layers(file.Path(), layers, true, odd);
        Zel::cad::group root;
        const Zel::cad::dxf::vertex_transform shift = [](const Zel::cad::dxf::point& p) {
            return Zel::cad::dxf::point{p.x + 1000, p.y - 1000, p.z};
        };
        reader.read_drawing(
            file.Path(), root, shift, true, [](int) { return true; }, false);
    } catch (const std::runtime_error&) {
        // "DXF error: ..." and the refused DWG
    }
    return 0;
}
