// The drawing's layers and the sections before and after its entities.
#include "cad/dxf/DrawingBuilder.h"

#include <chrono>
#include <tuple>

namespace Zel::cad::dxf::drawing {

namespace {

// Compares names as DXF treats layer names, ignoring case, but only for a to z: 'a' (97) becomes
// 'A' (65) by taking off 32. Other bytes, such as accented letters, must match exactly. Two empty
// names are equal.
bool iequal(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

// Finds a layer by name without regard to case, or adds it. The first call decides both spelling
// and colour: after "Walls" in red, a call with "WALLS" in blue returns the red entry. The
// reference points into m_layers, and finish_head writes the layer table from that list, so layers
// must be requested before it runs.
const layer_entry& drawing_builder::layer(const std::string& name, const color& c)
{
    for (const auto& l : m_layers)
        if (iequal(l.name, name))
            return l;
    layer_entry e;
    e.name = name;
    e.colour = to_rgb(c);
    e.index = static_cast<int>(nearest_vga_index(c));
    // In DXF, colour index 0 means "by block", which is no colour for a layer, so 7 takes its
    // place. The exact RGB value in `colour` is unaffected.
    if (e.index == 0)
        e.index = 7;
    e.handle = m_w.next_handle();
    m_layers.push_back(e);
    return m_layers.back();
}

// Writes only the table's opening. The caller then writes as many records as `count` announces and
// closes the table with ENDTAB, even when the count is 0. Owner 0 marks the table as a top-level
// object.
void drawing_builder::table(std::string_view name, std::uint64_t handle, std::size_t count)
{
    m_w.raw(0, "TABLE");
    m_w.raw(2, name);
    m_w.handle(5, handle);
    m_w.handle(330, 0);
    m_w.raw(100, "AcDbSymbolTable");
    m_w.integer(70, static_cast<std::int64_t>(count));
}

void drawing_builder::record(std::string_view type, std::uint64_t handle, std::uint64_t owner,
                             std::string_view subclass)
{
    m_w.raw(0, type);
    // DIMSTYLE is the one record type whose handle goes under group code 105 instead of 5.
    m_w.handle(type == "DIMSTYLE" ? 105 : 5, handle);
    m_w.handle(330, owner);
    m_w.raw(100, "AcDbSymbolTableRecord");
    m_w.raw(100, subclass);
}

// Entries are written as pairs, the key (3) directly followed by the handle of its object (350).
// The objects themselves are written separately and must carry these same handles and name this
// dictionary as their owner. An empty list gives a valid empty dictionary.
void drawing_builder::dictionary(std::uint64_t handle, std::uint64_t owner,
                                 const std::vector<std::pair<std::string_view, std::uint64_t>>& entries)
{
    m_w.raw(0, "DICTIONARY");
    m_w.handle(5, handle);
    m_w.handle(330, owner);
    m_w.raw(100, "AcDbDictionary");
    m_w.integer(281, 1);
    for (const auto& [key, value] : entries) {
        m_w.raw(3, key);
        m_w.handle(350, value);
    }
}

// Group codes 1, 70 and 76 each occur twice here with different meanings, told apart only by the
// subclass marker (100) before them. Lines must therefore not move across the "AcDbLayout" marker.
void drawing_builder::layout(std::uint64_t handle, std::string_view name, int order, std::uint64_t record)
{
    m_w.raw(0, "LAYOUT");
    m_w.handle(5, handle);
    m_w.handle(330, h_layout_dictionary);
    m_w.raw(100, "AcDbPlotSettings");
    m_w.raw(1, "");
    m_w.raw(4, "");
    m_w.raw(6, "");
    for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49})
        m_w.real(c, 0);
    m_w.real(140, 0);
    m_w.real(141, 0);
    m_w.real(142, 1);
    m_w.real(143, 1);
    m_w.integer(70, 688);
    m_w.integer(72, 0);
    m_w.integer(73, 0);
    m_w.integer(74, 5);
    m_w.raw(7, "");
    m_w.integer(75, 16);
    m_w.integer(76, 0);
    m_w.integer(77, 2);
    m_w.integer(78, 300);
    m_w.real(147, 1);
    m_w.real(148, 0);
    m_w.real(149, 0);
    m_w.raw(100, "AcDbLayout");
    m_w.raw(1, name);
    m_w.integer(70, 1);
    m_w.integer(71, order);
    m_w.point(10, 0, 0);
    m_w.point(11, 420, 297);
    m_w.point(12, 0, 0, 0);
    // Empty extents: the minimum lies above the maximum, so the first real point would replace
    // both.
    m_w.point(14, 1e20, 1e20, 1e20);
    m_w.point(15, -1e20, -1e20, -1e20);
    m_w.real(146, 0);
    m_w.point(13, 0, 0, 0);
    m_w.point(16, 1, 0, 0);
    m_w.point(17, 0, 1, 0);
    m_w.integer(76, 0);
    // Unlike the 330 near the top, which names the owning dictionary, this one names the block
    // record the layout shows. That record points back with its 340, so both sides must use the
    // same pair of handles.
    m_w.handle(330, record);
}

// The start of an object that its owner also watches as a reactor.
void drawing_builder::owned_object(std::string_view type, std::uint64_t handle, std::uint64_t owner)
{
    m_w.raw(0, type);
    m_w.handle(5, handle);
    m_w.raw(102, "{ACAD_REACTORS");
    // Inside the braces 330 names a reactor; the 330 after the closing brace names the owner. The
    // same code is told apart by position alone.
    m_w.handle(330, owner);
    m_w.raw(102, "}");
    m_w.handle(330, owner);
}

// Writes four linked objects for one text: its extension dictionary, the manager, the list of
// scales and the context data. Each one is owned by the one before it, starting from the text
// itself. The handles come ready in `a`, so the text entity can refer to the dictionary before it
// is written here.
void drawing_builder::annotation_objects(const annotative_text& a)
{
    auto owned_dictionary = [this](std::uint64_t handle, std::uint64_t owner, std::string_view key, std::uint64_t value,
                                   int pointer_code) {
        owned_object("DICTIONARY", handle, owner);
        m_w.raw(100, "AcDbDictionary");
        m_w.integer(280, 1);
        m_w.integer(281, 1);
        m_w.raw(3, key);
        m_w.handle(pointer_code, value);
    };
    owned_dictionary(a.dictionary, a.text, "AcDbContextDataManager", a.manager, 360);
    owned_dictionary(a.manager, a.dictionary, "ACDB_ANNOTATIONSCALES", a.scales, 360);
    owned_dictionary(a.scales, a.manager, "*A1", a.context, 350);
    owned_object("ACDB_TEXTOBJECTCONTEXTDATA_CLASS", a.context, a.scales);
    m_w.raw(100, "AcDbObjectContextData");
    m_w.integer(70, 4);
    m_w.integer(290, 1);
    m_w.raw(100, "AcDbAnnotScaleObjectContextData");
    // Ties the context data to the 1:1 scale object that finish_tail writes.
    m_w.handle(340, h_scale_one);
    m_w.raw(100, "AcDbTextObjectContextData");
    m_w.integer(70, a.horizontal);
    m_w.real(50, a.rotation);
    m_w.point(10, a.x, a.y);
    m_w.point(11, a.x, a.y);
}

// The HEADER section: version, code page, units, dates and the handle seed.
void drawing_builder::write_header_section()
{
    auto& w = m_w;
    w.raw(0, "SECTION");
    w.raw(2, "HEADER");
    w.raw(9, "$ACADVER");
    w.raw(1, m_version);
    w.raw(9, "$DWGCODEPAGE");
    w.raw(3, "ANSI_1252");
    w.raw(9, "$LASTSAVEDBY");
    w.raw(1, "Tamsora");
    w.raw(9, "$INSBASE");
    w.point(10, 0, 0, 0);
    w.raw(9, "$INSUNITS");
    // Code 6 is metres, so drawing_reader applies a scale of 1 to such a file, and the zero
    // $INSBASE above moves nothing.
    w.integer(70, 6);
    w.raw(9, "$MEASUREMENT");
    w.integer(70, 1);
    w.raw(9, "$CLAYER");
    w.raw(8, "0");
    const auto now = std::chrono::system_clock::now();
    // DXF dates are Julian days with a fraction. 2440587.5 is the Julian date of 1 January 1970,
    // 00:00 UTC. Noon UTC on 1 January 2000 is 946728000 s, or 10957.5 days, which gives
    // 2451545.0.
    const double days = std::chrono::duration<double>(now.time_since_epoch()).count() / 86400.0 + 2440587.5;
    for (const char* name : {"$TDCREATE", "$TDUCREATE", "$TDUPDATE", "$TDUUPDATE"}) {
        w.raw(9, name);
        w.real(40, days);
    }
    w.raw(9, "$HANDSEED");
    // The seed is read while the head is written and so covers only handles given out by then.
    // Calls to next_handle must come before finish_head, or a program editing the file could hand
    // out a handle already in use.
    w.handle(5, w.handle_seed() + 1);
    w.raw(0, "ENDSEC");
}

// Declares the object types in OBJECTS that are not built into DXF. The names must match the type
// strings given to owned_object in finish_tail and annotation_objects.
void drawing_builder::write_classes_section()
{
    auto& w = m_w;
    w.raw(0, "SECTION");
    w.raw(2, "CLASSES");
    for (const auto& [name, cpp_name] : {std::pair<const char*, const char*>{"SCALE", "AcDbScale"},
                                         {"ACDB_TEXTOBJECTCONTEXTDATA_CLASS", "AcDbTextObjectContextData"}}) {
        w.raw(0, "CLASS");
        w.raw(1, name);
        w.raw(2, cpp_name);
        w.raw(3, "ObjectDBX Classes");
        w.integer(90, 1153);
        w.integer(91, 0);
        w.integer(280, 0);
        w.integer(281, 0);
    }
    w.raw(0, "ENDSEC");
}

void drawing_builder::write_viewport_table()
{
    auto& w = m_w;
    table("VPORT", h_vport_table, 1);
    record("VPORT", h_vport_active, h_vport_table, "AcDbViewportTableRecord");
    w.raw(2, "*Active");
    w.integer(70, 0);
    w.point(10, 0, 0);
    w.point(11, 1, 1);
    w.point(12, 0, 0);
    w.point(13, 0, 0);
    w.point(14, 10, 10);
    w.point(15, 10, 10);
    // The view direction is along +Z, a plan view from above.
    w.point(16, 0, 0, 1);
    w.point(17, 0, 0, 0);
    // View height 100 with the aspect ratio 1.5 below shows an area 150 wide and 100 high around
    // the origin.
    w.real(40, 100);
    w.real(41, 1.5);
    w.real(42, 50);
    w.raw(0, "ENDTAB");
}

// "ByBlock" and "ByLayer" are records of their own although they only stand for inherited line
// types. "Continuous" has to be present because the layer records refer to it by name. None of the
// three has dash elements, hence the zero count and pattern length.
void drawing_builder::write_line_type_table()
{
    auto& w = m_w;
    table("LTYPE", h_ltype_table, 3);
    for (const auto& [handle, name] : {std::pair<std::uint64_t, const char*>{h_ltype_byblock, "ByBlock"},
                                       {h_ltype_bylayer, "ByLayer"},
                                       {h_ltype_continuous, "Continuous"}}) {
        record("LTYPE", handle, h_ltype_table, "AcDbLinetypeTableRecord");
        w.raw(2, name);
        w.integer(70, 0);
        w.raw(3, handle == h_ltype_continuous ? "Solid line" : "");
        w.integer(72, 65);
        w.integer(73, 0);
        w.real(40, 0);
    }
    w.raw(0, "ENDTAB");
}

// Writes what layer() has gathered. The header's $CLAYER and both blocks name layer "0", so it
// must be among these entries.
void drawing_builder::write_layer_table()
{
    auto& w = m_w;
    table("LAYER", h_layer_table, m_layers.size());
    for (const auto& l : m_layers) {
        record("LAYER", l.handle, h_layer_table, "AcDbLayerTableRecord");
        w.text(2, l.name);
        w.integer(70, 0);
        w.integer(62, l.index);
        // The true colour packs RGB into 24 bits: (255, 128, 0) becomes 0xFF8000, or 16744448. It
        // supplements the index above, which is the only colour written when true colours are off.
        if (true_colours())
            w.integer(420, (l.colour.r << 16) | (l.colour.g << 8) | l.colour.b);
        w.raw(6, "Continuous");
        if (line_weights())
            w.integer(370, -3);
    }
    w.raw(0, "ENDTAB");
}

void drawing_builder::write_style_table()
{
    auto& w = m_w;
    table("STYLE", h_style_table, 1);
    record("STYLE", h_style_standard, h_style_table, "AcDbTextStyleTableRecord");
    w.raw(2, "Standard");
    w.integer(70, 0);
    // Height 0 means the style fixes no height, so each text brings its own.
    w.real(40, 0);
    w.real(41, 1);
    w.real(50, 0);
    w.integer(71, 0);
    w.real(42, 2.5);
    w.raw(3, "txt");
    w.raw(4, "");
    w.raw(0, "ENDTAB");
}

// Extended data may only be attached under an application name registered in this table.
void drawing_builder::write_app_id_table()
{
    auto& w = m_w;
    table("APPID", h_appid_table, 3);
    for (const auto& [handle, name] : {std::pair<std::uint64_t, const char*>{h_appid_acad, "ACAD"},
                                       {h_appid_url, "PE_URL"},
                                       {h_appid_annotative, "AcadAnnotative"}}) {
        record("APPID", handle, h_appid_table, "AcDbRegAppTableRecord");
        w.raw(2, name);
        w.integer(70, 0);
    }
    w.raw(0, "ENDTAB");
}

void drawing_builder::write_dimension_style_table()
{
    auto& w = m_w;
    table("DIMSTYLE", h_dimstyle_table, 1);
    // This table alone has a subclass part of its own after the common opening, listing the
    // handles of its styles. The count and handle here must follow the records written below.
    w.raw(100, "AcDbDimStyleTable");
    w.integer(71, 1);
    w.handle(340, h_dimstyle_standard);
    record("DIMSTYLE", h_dimstyle_standard, h_dimstyle_table, "AcDbDimStyleTableRecord");
    w.raw(2, "Standard");
    w.integer(70, 0);
    w.raw(0, "ENDTAB");
}

void drawing_builder::write_block_record_table()
{
    auto& w = m_w;
    table("BLOCK_RECORD", h_block_record_table, 2);
    for (const auto& [handle, name, layout_handle] :
         {std::tuple<std::uint64_t, const char*, std::uint64_t>{h_record_model, "*Model_Space", h_layout_model},
          {h_record_paper, "*Paper_Space", h_layout_paper}}) {
        record("BLOCK_RECORD", handle, h_block_record_table, "AcDbBlockTableRecord");
        w.raw(2, name);
        // Must name the layout whose own 330 names this record, as finish_tail pairs them.
        w.handle(340, layout_handle);
        w.integer(70, 0);
        w.integer(280, 1);
        w.integer(281, 0);
    }
    w.raw(0, "ENDTAB");
}

// The model and paper space blocks, empty: the entities follow in ENTITIES.
void drawing_builder::write_blocks_section()
{
    auto& w = m_w;
    w.raw(0, "SECTION");
    w.raw(2, "BLOCKS");
    for (const auto& [begin, end, record_handle, name] :
         {std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, const char*>{h_block_model, h_endblk_model,
                                                                               h_record_model, "*Model_Space"},
          {h_block_paper, h_endblk_paper, h_record_paper, "*Paper_Space"}}) {
        w.raw(0, "BLOCK");
        w.handle(5, begin);
        w.handle(330, record_handle);
        w.raw(100, "AcDbEntity");
        // Group 67 set to 1 places an entity in paper space; model space is the default and needs
        // no mark.
        if (record_handle == h_record_paper)
            w.integer(67, 1);
        w.raw(8, "0");
        w.raw(100, "AcDbBlockBegin");
        w.raw(2, name);
        w.integer(70, 0);
        w.point(10, 0, 0, 0);
        w.raw(3, name);
        w.raw(1, "");
        w.raw(0, "ENDBLK");
        w.handle(5, end);
        w.handle(330, record_handle);
        w.raw(100, "AcDbEntity");
        if (record_handle == h_record_paper)
            w.integer(67, 1);
        w.raw(8, "0");
        w.raw(100, "AcDbBlockEnd");
    }
    w.raw(0, "ENDSEC");
}

// Returns everything up to the opening of ENTITIES, which is left open. It has to run after all
// layers and handles are known, although its text comes first in the file.
std::string drawing_builder::finish_head()
{
    // Drops whatever the writer still holds, so entity text must have been taken out before this
    // call.
    m_w.data().clear();
    auto& w = m_w;
    write_header_section();
    write_classes_section();

    w.raw(0, "SECTION");
    w.raw(2, "TABLES");
    write_viewport_table();
    write_line_type_table();
    write_layer_table();
    write_style_table();
    table("VIEW", h_view_table, 0);
    w.raw(0, "ENDTAB");
    table("UCS", h_ucs_table, 0);
    w.raw(0, "ENDTAB");
    write_app_id_table();
    write_dimension_style_table();
    write_block_record_table();
    w.raw(0, "ENDSEC");

    write_blocks_section();
    w.raw(0, "SECTION");
    w.raw(2, "ENTITIES");
    std::string head;
    // Hands the text over without copying and leaves the writer empty for what follows.
    head.swap(w.data());
    return head;
}

// Returns the end of the file, to be placed after the entities. Its first line closes the ENTITIES
// section that finish_head opened.
std::string drawing_builder::finish_tail()
{
    auto& w = m_w;
    w.raw(0, "ENDSEC");

    // Objects: the root dictionary, the groups, the two layouts, the scale
    // list and the annotation data of the texts.
    w.raw(0, "SECTION");
    w.raw(2, "OBJECTS");
    // The root dictionary comes first in OBJECTS and has no owner. Its three entries are the
    // dictionaries written below under the same handles.
    dictionary(
        h_root_dictionary, 0,
        {{"ACAD_GROUP", h_group_dictionary}, {"ACAD_LAYOUT", h_layout_dictionary}, {"ACAD_SCALELIST", h_scale_list}});
    dictionary(h_group_dictionary, h_root_dictionary, {});
    dictionary(h_layout_dictionary, h_root_dictionary, {{"Layout1", h_layout_paper}, {"Model", h_layout_model}});
    layout(h_layout_model, "Model", 0, h_record_model);
    layout(h_layout_paper, "Layout1", 1, h_record_paper);
    dictionary(h_scale_list, h_root_dictionary, {{"A0", h_scale_one}});
    owned_object("SCALE", h_scale_one, h_scale_list);
    w.raw(100, "AcDbScale");
    w.integer(70, 0);
    w.raw(300, "1:1");
    w.real(140, 1.0);
    w.real(141, 1.0);
    w.integer(290, 1);
    // Adds four objects per annotative text, so three texts give twelve; without such texts only
    // the fixed objects remain.
    for (const annotative_text& a : m_annotative)
        annotation_objects(a);
    w.raw(0, "ENDSEC");
    w.raw(0, "EOF");
    std::string tail;
    tail.swap(w.data());
    return tail;
}

}  // namespace Zel::cad::dxf::drawing
