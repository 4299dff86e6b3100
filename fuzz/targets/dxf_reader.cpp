// DXF drawings: the tags, sections, tables and blocks, then the conversion of every
// model-space entity into the CAD model, as the drawing import reads a file.
#include "FuzzTarget.h"

#include "cad/dxf/DrawingReader.h"

#include <string>

TAMSORA_FUZZ_TARGET(dxf_reader)
{
    try {
        const Zel::cad::dxf::document doc = Zel::cad::dxf::parse(std::string(TamsoraFuzz::AsText(data, size)));
        Zel::cad::group root;
        Zel::cad::dxf::convert_document(
            doc, root, {}, [](int) { return true; }, false);
        Zel::cad::dxf::fill_missing_ids(root);
    } catch (const Zel::cad::dxf::dxf_error&) {
    } catch (const Zel::cad::dxf::dwg_not_supported&) {
    }
    return 0;
}
