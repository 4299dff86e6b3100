/*
 * Answers two kinds of lookup from constant tables: what type of value follows a group code, and
 * which entity kind and database class name belong together. Both tables are scanned from the top
 * and the first match wins, while input that matches nothing yields a neutral result instead of an
 * exception. POLYLINE and DIMENSION are settled from their flags before the entity table is
 * consulted, because one DXF name covers several classes there. Nothing is modified after compile
 * time, so calls need no particular order.
 */
#include "cad/dxf/GroupCodes.h"

#include <array>

namespace Zel::cad::dxf {

namespace {

// Both bounds are inclusive, so a single code such as 5 is written {5, 5}. The ranges must stay
// disjoint for the order of the rows not to matter.
struct code_range {
    int first;
    int last;
    value_type type;
};

// Value types of the group-code ranges of the DXF reference.
constexpr std::array<code_range, 37> kCodeRanges{{
    {0, 4, value_type::string},       {5, 5, value_type::handle},       {6, 9, value_type::string},
    {10, 59, value_type::real},       {60, 79, value_type::int16},      {90, 99, value_type::int32},
    {100, 102, value_type::string},   {105, 105, value_type::handle},   {110, 149, value_type::real},
    {160, 169, value_type::int64},    {170, 179, value_type::int16},    {210, 239, value_type::real},
    {270, 289, value_type::int16},    {290, 299, value_type::boolean},  {300, 309, value_type::string},
    {310, 319, value_type::binary},   {320, 369, value_type::handle},   {370, 389, value_type::int16},
    {390, 399, value_type::handle},   {400, 409, value_type::int16},    {410, 419, value_type::string},
    {420, 429, value_type::int32},    {430, 439, value_type::string},   {440, 449, value_type::int32},
    {450, 459, value_type::int32},    {460, 469, value_type::real},     {470, 479, value_type::string},
    {480, 481, value_type::handle},   {999, 999, value_type::string},   {1000, 1003, value_type::string},
    {1004, 1004, value_type::binary}, {1005, 1005, value_type::handle}, {1006, 1009, value_type::string},
    {1010, 1059, value_type::real},   {1060, 1070, value_type::int16},  {1071, 1071, value_type::int32},
    {-5, -1, value_type::string},  // application-defined markers of R13 and later
}};

// Each kind has exactly one row, which lets the table be read in both directions. The array size
// must grow with a new row.
constexpr std::array<entity_type_row, 20> kEntityTypes{{
    {"LWPOLYLINE", "AcDbPolyline", entity_kind::lw_polyline},
    {"MPOLYGON", "AcDbMPolygon", entity_kind::mpolygon},
    {"LINE", "AcDbLine", entity_kind::line},
    {"TEXT", "AcDbText", entity_kind::text},
    {"MTEXT", "AcDbMText", entity_kind::mtext},
    {"CIRCLE", "AcDbCircle", entity_kind::circle},
    {"ELLIPSE", "AcDbEllipse", entity_kind::ellipse},
    {"ARC", "AcDbArc", entity_kind::arc},
    {"POINT", "AcDbPoint", entity_kind::point},
    {"SPLINE", "AcDbSpline", entity_kind::spline},
    {"INSERT", "AcDbBlockReference", entity_kind::block_reference},
    {"HATCH", "AcDbHatch", entity_kind::hatch},
    {"SOLID", "AcDbSolid", entity_kind::solid},
    {"ATTDEF", "AcDbAttributeDefinition", entity_kind::attribute_definition},
    {"3DFACE", "AcDbFace", entity_kind::face},
    {"MESH", "AcDbSubDMesh", entity_kind::subd_mesh},
    // POLYLINE and DIMENSION: the class follows from the flags.
    {"POLYLINE", "AcDb2dPolyline", entity_kind::polyline_2d},
    {"POLYLINE", "AcDb3dPolyline", entity_kind::polyline_3d},
    {"DIMENSION", "AcDbRotatedDimension", entity_kind::rotated_dimension},
    {"DIMENSION", "AcDbAlignedDimension", entity_kind::aligned_dimension},
}};

}  // namespace

value_type type_of_code(int code)
{
    for (const auto& r : kCodeRanges)
        if (code >= r.first && code <= r.last)
            return r.type;
    // Codes in the gaps between ranges end here, for example 85, which lies between 60-79 and
    // 90-99.
    return value_type::unknown;
}

entity_kind kind_of_entity(std::string_view dxf_name, int flags)
{
    if (dxf_name == "POLYLINE") {
        // The mesh bits are tested first, so they win over bit 8: flags 24 (16 + 8) give other,
        // flags 9 (8 + 1) polyline_3d and flags 1 polyline_2d.
        if (flags & (16 | 64))  // polygon mesh, polyface mesh
            return entity_kind::other;
        return (flags & 8) ? entity_kind::polyline_3d : entity_kind::polyline_2d;
    }
    if (dxf_name == "DIMENSION") {
        // Higher bits are masked off before the choice: 33 & 7 is 1, an aligned dimension, and 160
        // & 7 is 0, a rotated one.
        switch (flags & 7) {
        case 0: return entity_kind::rotated_dimension;
        case 1: return entity_kind::aligned_dimension;
        default: return entity_kind::other;
        }
    }
    // Names are compared exactly, including case.
    for (const auto& row : kEntityTypes)
        if (row.dxf_name == dxf_name)
            return row.kind;
    return entity_kind::other;
}

std::string_view class_name(entity_kind kind)
{
    for (const auto& row : kEntityTypes)
        if (row.kind == kind)
            return row.class_name;
    // The views returned above refer to string literals, so they stay valid for the whole run.
    return {};
}

}  // namespace Zel::cad::dxf
