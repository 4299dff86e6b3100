#pragma once
// DXF group codes: the value type each code carries, and the entity types the drawing
// import dispatches on with the class name under which a drawing database knows them.
#include <cstdint>
#include <string_view>

namespace Zel::cad::dxf {

enum class value_type : std::uint8_t { string, real, int16, int32, int64, boolean, binary, handle, unknown };

// The type of the value following a group code (unknown for codes DXF does not define).
value_type type_of_code(int code);

// Entity kinds the import tells apart.
enum class entity_kind : std::uint8_t {
    polyline_2d,
    polyline_3d,
    lw_polyline,
    mpolygon,
    line,
    text,
    mtext,
    circle,
    ellipse,
    arc,
    point,
    spline,
    block_reference,
    hatch,
    solid,
    rotated_dimension,
    aligned_dimension,
    attribute_definition,
    face,
    subd_mesh,
    other
};

struct entity_type_row {
    std::string_view dxf_name;    // the name after group code 0
    std::string_view class_name;  // the database class name
    entity_kind kind;
};

// The kind of an entity from its DXF name and, for POLYLINE and DIMENSION, the flags that
// choose the class (POLYLINE code 70; DIMENSION code 70 with the low three bits).
entity_kind kind_of_entity(std::string_view dxf_name, int flags);
// The class name of a kind ("AcDbPolyline" for a lightweight polyline); empty for `other`.
std::string_view class_name(entity_kind kind);

}  // namespace Zel::cad::dxf
