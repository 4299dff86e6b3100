#include "cad/dxf/DrawingWriter.h"

#include "cad/dxf/Parallel.h"
#include "cad/dxf/TagWriter.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/zgf/ZgfFileType.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <mutex>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace Zel::cad::dxf {

namespace {

constexpr double kPi = std::numbers::pi;

// Handles of the fixed objects.
enum : std::uint64_t {
    h_block_record_table = 0x1,
    h_layer_table = 0x2,
    h_style_table = 0x3,
    h_ltype_table = 0x5,
    h_view_table = 0x6,
    h_ucs_table = 0x7,
    h_vport_table = 0x8,
    h_appid_table = 0x9,
    h_dimstyle_table = 0xA,
    h_root_dictionary = 0xC,
    h_group_dictionary = 0xD,
    h_ltype_byblock = 0x10,
    h_ltype_bylayer = 0x11,
    h_ltype_continuous = 0x12,
    h_style_standard = 0x13,
    h_appid_acad = 0x14,
    h_appid_url = 0x15,
    h_dimstyle_standard = 0x16,
    h_vport_active = 0x17,
    h_record_model = 0x18,
    h_record_paper = 0x19,
    h_block_model = 0x1A,
    h_endblk_model = 0x1B,
    h_block_paper = 0x1C,
    h_endblk_paper = 0x1D,
    h_layout_dictionary = 0x1E,
    h_layout_model = 0x1F,
    h_layout_paper = 0x20,
    h_layer_zero = 0x21,
    h_appid_annotative = 0x22,
    h_scale_list = 0x23,
    h_scale_one = 0x24,
};

constexpr std::array<int, 24> kLineWeights{0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                           53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

struct rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

rgb to_rgb(const color& c)
{
    const auto v = ToRgba8(c);
    return {v[0], v[1], v[2]};
}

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

// An entity's colour: by layer, or a true colour with its nearest index.
struct entity_colour_value {
    bool by_layer = true;
    rgb value;
};

entity_colour_value true_colour(const color& c)
{
    return {false, to_rgb(c)};
}

struct layer_entry {
    std::string name;
    rgb colour;
    int index = 7;
    std::uint64_t handle = 0;
};

class has_meshes : public visitor {
public:
    bool found = false;
    void visit(const triangle_mesh&) override { found = true; }
};

// The end points of an arc: its cached ones unless all four coordinates are zero.
std::pair<vertex<double>, vertex<double>> arc_points(const geom::arc& a)
{
    if (a.start_point.x == 0 && a.start_point.y == 0 && a.end_point.x == 0 && a.end_point.y == 0)
        return {{a.centre.x + a.radius * std::sin(a.start_angle), a.centre.y + a.radius * std::cos(a.start_angle)},
                {a.centre.x + a.radius * std::sin(a.end_angle), a.centre.y + a.radius * std::cos(a.end_angle)}};
    return {a.start_point, a.end_point};
}

geom::arc plane_arc(const geom::arc_3d& a)
{
    return geom::arc(a.start_angle, a.end_angle, a.radius, {a.centre.x, a.centre.y}, a.reversed);
}

class vertices_2d : public geom::visitor {
public:
    std::vector<polyline_vertex> out;
    std::vector<vertex<double>> points;

    void visit(const geom::line& l) override
    {
        for (const auto& v : l.vertices) {
            points.push_back(v);
            out.push_back({v.x, v.y, 0});
        }
    }
    void visit(const geom::line_3d& l) override
    {
        for (const auto& v : l.vertices) {
            points.push_back({v.x, v.y});
            out.push_back({v.x, v.y, 0});
        }
    }
    void visit(const geom::arc& a) override
    {
        const auto [start, end] = arc_points(a);
        points.push_back(start);
        const double sweep = arc_sweep(a.start_angle, a.end_angle, a.reversed);
        if (!(a.radius > 0) || !std::isfinite(sweep) || sweep == 0) {
            out.push_back({start.x, start.y, 0});
            out.push_back({end.x, end.y, 0});
            return;
        }
        // Bearings turn clockwise; a bulge is positive counter-clockwise.
        // Near-full and full circles in two halves: their bulge grows without bound.
        if (std::fabs(sweep) > 1.9 * kPi) {
            const double mid_angle = a.start_angle + sweep / 2;
            const double b = -std::tan(sweep / 8);
            out.push_back({start.x, start.y, b});
            out.push_back({a.centre.x + a.radius * std::sin(mid_angle), a.centre.y + a.radius * std::cos(mid_angle), b});
        } else {
            out.push_back({start.x, start.y, -std::tan(sweep / 4)});
        }
        out.push_back({end.x, end.y, 0});
    }
    void visit(const geom::arc_3d& a) override { visit(plane_arc(a)); }
};

class vertices_3d : public geom::visitor {
public:
    double elevation = 0;
    std::vector<vertex3d<double, double>> out;
    std::vector<vertex<double>> points;

    void add(double x, double y, double z)
    {
        points.push_back({x, y});
        out.push_back({x, y, z});
    }
    void visit(const geom::line& l) override
    {
        for (const auto& v : l.vertices)
            add(v.x, v.y, elevation);
    }
    void visit(const geom::line_3d& l) override
    {
        for (const auto& v : l.vertices)
            add(v.x, v.y, v.z);
    }
    void visit(const geom::arc& a) override
    {
        const auto [start, end] = arc_points(a);
        add(start.x, start.y, elevation);
        add(end.x, end.y, elevation);
    }
    void visit(const geom::arc_3d& a) override
    {
        add(a.start_point.x, a.start_point.y, a.start_point.z);
        add(a.end_point.x, a.end_point.y, a.end_point.z);
    }
};

class drawing_builder;

// Writes the primitives of one top-level group on its layer.
class write_primitive : public visitor {
public:
    write_primitive(drawing_builder& b, const layer_entry& layer, const dwg_write_options& options, const group& g)
        : m_b(b), m_layer(layer), m_options(options), m_group(g)
    {
    }
    void visit(const triangle_mesh& m) override;
    void visit(const area& a) override;
    void visit(const line& l) override;
    void visit(const point_3d& p) override;
    void visit(const point_cloud& c) override;

private:
    drawing_builder& m_b;
    const layer_entry& m_layer;
    const dwg_write_options& m_options;
    const group& m_group;
};

class drawing_builder {
public:
    drawing_builder(std::string version) : m_version(std::move(version)), m_w(m_version >= "AC1021") {}

    tag_writer& w() { return m_w; }

    const layer_entry& layer(const std::string& name, const color& c)
    {
        for (const auto& l : m_layers)
            if (iequal(l.name, name))
                return l;
        layer_entry e;
        e.name = name;
        e.colour = to_rgb(c);
        e.index = static_cast<int>(nearest_vga_index(c));
        if (e.index == 0)
            e.index = 7;
        e.handle = m_w.next_handle();
        m_layers.push_back(e);
        return m_layers.back();
    }

    // The common part of an entity: type, handle, owner, layer, colour, line weight.
    void begin_entity(std::string_view type, std::uint64_t handle, const layer_entry& layer,
                      const entity_colour_value& colour, std::optional<int> weight, std::uint64_t owner = h_record_model,
                      std::uint64_t reactor = 0, std::uint64_t extension_dictionary = 0)
    {
        m_w.raw(0, type);
        m_w.handle(5, handle);
        if (reactor) {
            m_w.raw(102, "{ACAD_REACTORS");
            m_w.handle(330, reactor);
            m_w.raw(102, "}");
        }
        if (extension_dictionary) {
            m_w.raw(102, "{ACAD_XDICTIONARY");
            m_w.handle(360, extension_dictionary);
            m_w.raw(102, "}");
        }
        m_w.handle(330, owner);
        m_w.raw(100, "AcDbEntity");
        m_w.text(8, layer.name);
        if (colour.by_layer) {
            m_w.integer(62, 256);
        } else {
            const color c{colour.value.r / 255.0f, colour.value.g / 255.0f, colour.value.b / 255.0f, 1};
            auto index = nearest_vga_index(c);
            m_w.integer(62, index == 0 ? 7 : index);
            m_w.integer(420, (colour.value.r << 16) | (colour.value.g << 8) | colour.value.b);
        }
        if (weight)
            m_w.integer(370, *weight);
    }

    void hyperlink(const primitive& p)
    {
        const auto it = p.strings.find(four_cc("hlnk"));
        if (it == p.strings.end())
            return;
        const std::string& text = it->second;
        const auto bar = text.find('|');
        const std::string url = text.substr(0, bar);
        const std::string description = bar == std::string::npos ? "Web link" : text.substr(bar + 1);
        m_w.raw(1001, "PE_URL");
        m_w.text(1000, url);
        m_w.raw(1002, "{");
        m_w.text(1000, description);
        m_w.raw(1002, "{");
        m_w.integer(1071, 0);
        m_w.raw(1002, "}");
        m_w.raw(1002, "}");
    }

    void lw_polyline(std::uint64_t handle, const layer_entry& layer, const entity_colour_value& colour,
                     std::optional<int> weight, const std::vector<polyline_vertex>& v, bool closed,
                     std::optional<double> elevation, const primitive& source, std::uint64_t reactor = 0)
    {
        begin_entity("LWPOLYLINE", handle, layer, colour, weight, h_record_model, reactor);
        m_w.raw(100, "AcDbPolyline");
        m_w.integer(90, static_cast<std::int64_t>(v.size()));
        m_w.integer(70, closed ? 1 : 0);
        if (elevation)
            m_w.real(38, *elevation);
        for (const auto& p : v) {
            m_w.point(10, p.x, p.y);
            if (p.bulge != 0)
                m_w.real(42, p.bulge);
        }
        hyperlink(source);
    }

    void text(const layer_entry& layer, const entity_colour_value& colour, const std::string& value, double x,
              double y, double z, double height, double rotation)
    {
        // Texts are annotative: the application data marks them, and their
        // extension dictionary holds the representation at the drawing's one
        // annotation scale (1:1).
        annotative_text a;
        a.text = m_w.next_handle();
        a.dictionary = m_w.next_handle();
        a.manager = m_w.next_handle();
        a.scales = m_w.next_handle();
        a.context = m_w.next_handle();
        a.x = x;
        a.y = y;
        a.rotation = rotation;
        m_annotative.push_back(a);
        begin_entity("TEXT", a.text, layer, colour, std::nullopt, h_record_model, 0, a.dictionary);
        m_w.raw(100, "AcDbText");
        m_w.point(10, x, y, z);
        m_w.real(40, height);
        m_w.text(1, value);
        if (rotation != 0)
            m_w.real(50, rotation * 180.0 / kPi);
        m_w.raw(100, "AcDbText");
        m_w.raw(1001, "AcadAnnotative");
        m_w.raw(1000, "AnnotativeData");
        m_w.raw(1002, "{");
        m_w.integer(1070, 1);
        m_w.integer(1070, 1);
        m_w.raw(1002, "}");
    }

    void point(const layer_entry& layer, double x, double y, double z, const primitive* source)
    {
        begin_entity("POINT", m_w.next_handle(), layer, entity_colour_value{}, std::nullopt);
        m_w.raw(100, "AcDbPoint");
        m_w.point(10, x, y, z);
        if (source)
            hyperlink(*source);
    }

    // The file in order: everything before the entities (once the entities' handles are
    // taken), and after them the rest (once their texts are known).
    std::string finish_head();
    std::string finish_tail();

    std::vector<layer_entry>& layers() { return m_layers; }

    struct annotative_text {
        std::uint64_t text, dictionary, manager, scales, context;
        double x, y, rotation;
    };
    std::vector<annotative_text>& annotative() { return m_annotative; }

private:
    void table(std::string_view name, std::uint64_t handle, std::size_t count)
    {
        m_w.raw(0, "TABLE");
        m_w.raw(2, name);
        m_w.handle(5, handle);
        m_w.handle(330, 0);
        m_w.raw(100, "AcDbSymbolTable");
        m_w.integer(70, static_cast<std::int64_t>(count));
    }
    void record(std::string_view type, std::uint64_t handle, std::uint64_t owner, std::string_view subclass)
    {
        m_w.raw(0, type);
        m_w.handle(type == "DIMSTYLE" ? 105 : 5, handle);
        m_w.handle(330, owner);
        m_w.raw(100, "AcDbSymbolTableRecord");
        m_w.raw(100, subclass);
    }
    void dictionary(std::uint64_t handle, std::uint64_t owner,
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
    void layout(std::uint64_t handle, std::string_view name, int order, std::uint64_t record)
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
        m_w.point(14, 1e20, 1e20, 1e20);
        m_w.point(15, -1e20, -1e20, -1e20);
        m_w.real(146, 0);
        m_w.point(13, 0, 0, 0);
        m_w.point(16, 1, 0, 0);
        m_w.point(17, 0, 1, 0);
        m_w.integer(76, 0);
        m_w.handle(330, record);
    }

    // The start of an object that its owner also watches as a reactor.
    void owned_object(std::string_view type, std::uint64_t handle, std::uint64_t owner)
    {
        m_w.raw(0, type);
        m_w.handle(5, handle);
        m_w.raw(102, "{ACAD_REACTORS");
        m_w.handle(330, owner);
        m_w.raw(102, "}");
        m_w.handle(330, owner);
    }
    void annotation_objects(const annotative_text& a)
    {
        auto owned_dictionary = [this](std::uint64_t handle, std::uint64_t owner, std::string_view key,
                                       std::uint64_t value, int pointer_code) {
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
        m_w.handle(340, h_scale_one);
        m_w.raw(100, "AcDbTextObjectContextData");
        m_w.integer(70, 0);
        m_w.real(50, a.rotation);
        m_w.point(10, a.x, a.y);
        m_w.point(11, a.x, a.y);
    }

    std::string m_version;
    tag_writer m_w;
    std::vector<layer_entry> m_layers;
    std::vector<annotative_text> m_annotative;
};

std::string drawing_builder::finish_head()
{
    m_w.data().clear();
    auto& w = m_w;
    // Header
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
    w.integer(70, 6);
    w.raw(9, "$MEASUREMENT");
    w.integer(70, 1);
    w.raw(9, "$CLAYER");
    w.raw(8, "0");
    const auto now = std::chrono::system_clock::now();
    const double days = std::chrono::duration<double>(now.time_since_epoch()).count() / 86400.0 + 2440587.5;
    for (const char* name : {"$TDCREATE", "$TDUCREATE", "$TDUPDATE", "$TDUUPDATE"}) {
        w.raw(9, name);
        w.real(40, days);
    }
    w.raw(9, "$HANDSEED");
    w.handle(5, w.handle_seed() + 1);
    w.raw(0, "ENDSEC");
    w.raw(0, "SECTION");
    w.raw(2, "CLASSES");
    for (const auto& [name, cpp_name] :
         {std::pair<const char*, const char*>{"SCALE", "AcDbScale"},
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

    // Tables
    w.raw(0, "SECTION");
    w.raw(2, "TABLES");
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
    w.point(16, 0, 0, 1);
    w.point(17, 0, 0, 0);
    w.real(40, 100);
    w.real(41, 1.5);
    w.real(42, 50);
    w.raw(0, "ENDTAB");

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

    table("LAYER", h_layer_table, m_layers.size());
    for (const auto& l : m_layers) {
        record("LAYER", l.handle, h_layer_table, "AcDbLayerTableRecord");
        w.text(2, l.name);
        w.integer(70, 0);
        w.integer(62, l.index);
        w.integer(420, (l.colour.r << 16) | (l.colour.g << 8) | l.colour.b);
        w.raw(6, "Continuous");
        w.integer(370, -3);
    }
    w.raw(0, "ENDTAB");

    table("STYLE", h_style_table, 1);
    record("STYLE", h_style_standard, h_style_table, "AcDbTextStyleTableRecord");
    w.raw(2, "Standard");
    w.integer(70, 0);
    w.real(40, 0);
    w.real(41, 1);
    w.real(50, 0);
    w.integer(71, 0);
    w.real(42, 2.5);
    w.raw(3, "txt");
    w.raw(4, "");
    w.raw(0, "ENDTAB");

    table("VIEW", h_view_table, 0);
    w.raw(0, "ENDTAB");
    table("UCS", h_ucs_table, 0);
    w.raw(0, "ENDTAB");

    table("APPID", h_appid_table, 3);
    for (const auto& [handle, name] : {std::pair<std::uint64_t, const char*>{h_appid_acad, "ACAD"},
                                       {h_appid_url, "PE_URL"},
                                       {h_appid_annotative, "AcadAnnotative"}}) {
        record("APPID", handle, h_appid_table, "AcDbRegAppTableRecord");
        w.raw(2, name);
        w.integer(70, 0);
    }
    w.raw(0, "ENDTAB");

    table("DIMSTYLE", h_dimstyle_table, 1);
    w.raw(100, "AcDbDimStyleTable");
    w.integer(71, 1);
    w.handle(340, h_dimstyle_standard);
    record("DIMSTYLE", h_dimstyle_standard, h_dimstyle_table, "AcDbDimStyleTableRecord");
    w.raw(2, "Standard");
    w.integer(70, 0);
    w.raw(0, "ENDTAB");

    table("BLOCK_RECORD", h_block_record_table, 2);
    for (const auto& [handle, name, layout_handle] :
         {std::tuple<std::uint64_t, const char*, std::uint64_t>{h_record_model, "*Model_Space", h_layout_model},
          {h_record_paper, "*Paper_Space", h_layout_paper}}) {
        record("BLOCK_RECORD", handle, h_block_record_table, "AcDbBlockTableRecord");
        w.raw(2, name);
        w.handle(340, layout_handle);
        w.integer(70, 0);
        w.integer(280, 1);
        w.integer(281, 0);
    }
    w.raw(0, "ENDTAB");
    w.raw(0, "ENDSEC");

    // Blocks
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

    w.raw(0, "SECTION");
    w.raw(2, "ENTITIES");
    std::string head;
    head.swap(w.data());
    return head;
}

std::string drawing_builder::finish_tail()
{
    auto& w = m_w;
    w.raw(0, "ENDSEC");

    // Objects: the root dictionary, the groups, the two layouts, the scale
    // list and the annotation data of the texts.
    w.raw(0, "SECTION");
    w.raw(2, "OBJECTS");
    dictionary(h_root_dictionary, 0,
               {{"ACAD_GROUP", h_group_dictionary}, {"ACAD_LAYOUT", h_layout_dictionary},
                {"ACAD_SCALELIST", h_scale_list}});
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
    for (const annotative_text& a : m_annotative)
        annotation_objects(a);
    w.raw(0, "ENDSEC");
    w.raw(0, "EOF");
    std::string tail;
    tail.swap(w.data());
    return tail;
}

// The line colour of `apply_line_style`.
entity_colour_value line_colour(const line& l, const group& layer_group)
{
    const auto lcol = l.colours.find(four_cc("lcol"));
    const auto comd = l.doubles.find(four_cc("comd"));
    const auto cscl = layer_group.strings.find(four_cc("cscl"));
    if (lcol == l.colours.end() && comd != l.doubles.end() && cscl != layer_group.strings.end()) {
        const auto ramp = ParseColorRamp(cscl->second);
        return true_colour(ramp.at(static_cast<float>(comd->second)));
    }
    if (lcol != l.colours.end())
        return true_colour(lcol->second);
    if (layer_group.colours.contains(four_cc("lcol")))
        return {};
    return true_colour(color{1, 1, 1, 1});
}

std::optional<int> weight_of(const primitive& p, const primitive* fallback)
{
    auto it = p.doubles.find(four_cc("lwid"));
    if (it != p.doubles.end())
        return line_weight(it->second);
    if (fallback) {
        it = fallback->doubles.find(four_cc("lwid"));
        if (it != fallback->doubles.end())
            return line_weight(it->second);
    }
    return std::nullopt;
}

double text_height(const primitive& p)
{
    const double h = p.doubles.get(four_cc("lbas"), 0.0);
    return h > 0 ? h : 2.0;
}

void write_primitive::visit(const area& a)
{
    auto& w = m_b.w();
    const auto lcol = a.colours.find(four_cc("lcol"));
    const entity_colour_value colour = lcol == a.colours.end() ? entity_colour_value{} : true_colour(lcol->second);
    const auto weight = weight_of(a, nullptr);
    const auto comd = a.doubles.find(four_cc("comd"));
    const std::optional<double> elevation =
        comd == a.doubles.end() ? std::nullopt : std::optional<double>(comd->second);
    const bool filled = a.colours.contains(four_cc("fcol"));
    const std::uint64_t hatch = filled ? w.next_handle() : 0;

    std::vector<std::pair<std::uint64_t, std::vector<polyline_vertex>>> rings;
    for (const auto& edge : a.edges) {
        std::vector<vertex<double>> points;
        auto v = polyline_vertices(edge.geometry, points);
        // A ring repeating its first vertex at the end: the closing segment is implied.
        if (v.size() > 1 && v.back().bulge == 0 && v.back().x == v.front().x && v.back().y == v.front().y)
            v.pop_back();
        const auto handle = w.next_handle();
        m_b.lw_polyline(handle, m_layer, colour, weight, v, true, elevation, a, hatch);
        rings.emplace_back(handle, std::move(v));
    }
    if (!filled)
        return;
    m_b.begin_entity("HATCH", hatch, m_layer, colour, std::nullopt);
    w.raw(100, "AcDbHatch");
    w.point(10, 0, 0, elevation.value_or(0.0));
    w.point(210, 0, 0, 1);
    w.raw(2, "SOLID");
    w.integer(70, 1);
    w.integer(71, 1);
    w.integer(91, static_cast<std::int64_t>(rings.size()));
    for (const auto& [handle, v] : rings) {
        const bool bulges = std::any_of(v.begin(), v.end(), [](const polyline_vertex& p) { return p.bulge != 0; });
        w.integer(92, 3);  // external, polyline
        w.integer(72, bulges ? 1 : 0);
        w.integer(73, 1);
        w.integer(93, static_cast<std::int64_t>(v.size()));
        for (const auto& p : v) {
            w.point(10, p.x, p.y);
            if (bulges)
                w.real(42, p.bulge);
        }
        w.integer(97, 1);
        w.handle(330, handle);
    }
    w.integer(75, 1);
    w.integer(76, 1);
    w.integer(98, 0);
}

void write_primitive::visit(const line& l)
{
    auto& w = m_b.w();
    const bool three_d = std::any_of(l.geometry.begin(), l.geometry.end(), [](const auto& p) {
        return dynamic_cast<const geom::line_3d*>(p.get()) != nullptr;
    });
    const entity_colour_value colour = line_colour(l, m_group);
    const auto weight = weight_of(l, &m_group);
    const auto comd = l.doubles.find(four_cc("comd"));
    std::vector<vertex<double>> points;
    if (three_d) {
        const auto v = polyline_vertices_3d(l.geometry, comd == l.doubles.end() ? 0.0 : comd->second, points);
        const auto handle = w.next_handle();
        m_b.begin_entity("POLYLINE", handle, m_layer, colour, weight);
        w.raw(100, "AcDb3dPolyline");
        w.integer(66, 1);
        w.point(10, 0, 0, 0);
        w.integer(70, 8);
        m_b.hyperlink(l);
        for (const auto& p : v) {
            m_b.begin_entity("VERTEX", w.next_handle(), m_layer, colour, weight, handle);
            w.raw(100, "AcDbVertex");
            w.raw(100, "AcDb3dPolylineVertex");
            w.point(10, p.x, p.y, p.z);
            w.integer(70, 32);
        }
        m_b.begin_entity("SEQEND", w.next_handle(), m_layer, colour, weight, handle);
    } else {
        const auto v = polyline_vertices(l.geometry, points);
        const std::optional<double> elevation =
            comd == l.doubles.end() ? std::nullopt : std::optional<double>(comd->second);
        m_b.lw_polyline(w.next_handle(), m_layer, colour, weight, v, false, elevation, l);
    }
    const auto text = l.strings.find(four_cc("text"));
    if (points.empty() || text == l.strings.end() || l.ints.get(four_cc("lbhd"), 0) != 0)
        return;
    double angle = 0;
    if (points.size() > 1) {
        angle = std::atan2(points[1].y - points[0].y, points[1].x - points[0].x);
        if (angle < -kPi / 2)
            angle += kPi;
        if (angle > kPi / 2)
            angle -= kPi;
    }
    m_b.text(m_layer, colour, text->second, points[0].x, points[0].y, 0, text_height(l), angle);
}

void write_primitive::visit(const point_3d& p)
{
    m_b.point(m_layer, p.position.x, p.position.y, p.position.z, &p);
    const auto text = p.strings.find(four_cc("text"));
    if (text == p.strings.end())
        return;
    const color c = p.colours.get(four_cc("fncl"), color{1, 1, 1, 1});
    m_b.text(m_layer, true_colour(c), text->second, p.position.x, p.position.y, p.position.z, text_height(p), 0);
}

void write_primitive::visit(const triangle_mesh& m)
{
    auto& w = m_b.w();
    const color none{0, 0, 0, 0};
    const color c = m.colours.get(four_cc("lcol"), m_group.colours.get(four_cc("lcol"), none));
    const auto bytes = ToRgba8(c);
    const bool coloured = bytes != std::array<std::uint8_t, 4>{0, 0, 0, 0};
    m_b.begin_entity("MESH", w.next_handle(), m_layer, coloured ? true_colour(c) : entity_colour_value{},
                     std::nullopt);
    w.raw(100, "AcDbSubDMesh");
    w.integer(71, 2);
    w.integer(72, 0);
    w.integer(91, 0);
    w.integer(92, static_cast<std::int64_t>(m.vertices.size()));
    for (const auto& v : m.vertices)
        w.point(10, v.x, v.y, v.z);
    // Triangles naming a vertex the mesh lacks are left out.
    std::vector<std::array<std::uint32_t, 3>> faces;
    for (const auto& t : m.triangles)
        if (t[0] < m.vertices.size() && t[1] < m.vertices.size() && t[2] < m.vertices.size())
            faces.push_back(t);
    w.integer(93, static_cast<std::int64_t>(faces.size() * 4));
    for (const auto& t : faces) {
        w.integer(90, 3);
        w.integer(90, t[0]);
        w.integer(90, t[1]);
        w.integer(90, t[2]);
    }
    w.integer(94, 0);
    w.integer(95, 0);
    w.integer(90, 0);
}

// Soundings: a point per height, and unless the cloud asks for points only, the whole
// metres right-aligned to the point and the decimals as a smaller subscript.
void write_primitive::visit(const point_cloud& cloud)
{
    const int decimals = std::clamp(cloud.ints.get(1024, 1), 0, 9);
    const bool points_only = cloud.ints.contains(1021);
    const double h = text_height(cloud);
    std::string ramp_text = cloud.get_string_property(four_cc("cscl"), "");
    if (ramp_text.empty())
        ramp_text = m_group.get_string_property(four_cc("cscl"), "");
    const color plain = cloud.colours.get(four_cc("fncl"), m_group.colours.get(four_cc("fncl"), color{1, 1, 1, 1}));
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double scale_d = static_cast<double>(scale);
    std::optional<color_ramp> ramp;
    if (!ramp_text.empty())
        ramp = ParseColorRamp(ramp_text);
    const int mode = m_options.sign_mode;

    for (const auto& p : cloud.points) {
        const entity_colour_value colour = true_colour(ramp ? ramp->at(static_cast<float>(p.z)) : plain);
        m_b.point(m_layer, p.x, p.y, p.z, nullptr);
        if (points_only)
            continue;
        // Rounded once, so the whole and decimal parts agree.
        const double units = std::round(std::fabs(p.z) * scale_d);
        if (!std::isfinite(units) || units > 9e15)
            continue;
        const auto n = static_cast<std::int64_t>(units);
        std::string whole = mode == 0 ? (p.z < 0 ? "-" : "") : mode == 1 ? (p.z < 0 ? "-" : "+") : "";
        whole += std::to_string(n / scale);
        double width = 0;
        for (char c : whole)
            width += c == '1' ? 0.666 : 1.0;
        m_b.text(m_layer, colour, whole, p.x - width * h, p.y, p.z, h, 0);
        if (mode == 2 && p.z > 0)
            m_b.text(m_layer, colour, "_", p.x - width * h, p.y, p.z, h, 0);
        if (decimals > 0) {
            std::string digits = std::to_string(n % scale);
            if (digits.size() < static_cast<std::size_t>(decimals))
                digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
            m_b.text(m_layer, colour, digits, p.x, p.y - 0.4 * h, p.z, 0.66 * h, 0);
        }
    }
}

}  // namespace

std::string requested_version(int version_index)
{
    static constexpr std::array<const char*, 7> names{"AC1012", "AC1014", "AC1015", "AC1018",
                                                      "AC1021", "AC1024", "AC1027"};
    if (version_index >= 0 && version_index < static_cast<int>(names.size()))
        return names[static_cast<std::size_t>(version_index)];
    return "AC1032";
}

std::string written_version(int version_index, bool meshes)
{
    std::string v = std::max(requested_version(version_index), std::string("AC1018"));
    if (meshes)
        v = std::max(v, std::string("AC1024"));
    return v;
}

int line_weight(double width)
{
    const double v = width * 100000.0;
    if (!(v > 0))
        return 0;
    int best = kLineWeights.back();
    double best_distance = std::fabs(v - best);
    for (int w : kLineWeights) {
        const double d = std::fabs(v - w);
        if (d < best_distance) {
            best = w;
            best_distance = d;
        }
    }
    return best;
}

std::vector<polyline_vertex> polyline_vertices(const geom::primitive_vector& parts, std::vector<vertex<double>>& points)
{
    vertices_2d v;
    for (const auto& p : parts)
        p->accept(v);
    points.insert(points.end(), v.points.begin(), v.points.end());
    return v.out;
}

std::vector<vertex3d<double, double>> polyline_vertices_3d(const geom::primitive_vector& parts, double elevation,
                                                           std::vector<vertex<double>>& points)
{
    vertices_3d v;
    v.elevation = elevation;
    for (const auto& p : parts)
        p->accept(v);
    points.insert(points.end(), v.points.begin(), v.points.end());
    return v.out;
}

namespace {

// The primitives of the top-level groups are written in units of this many, and on several
// threads from kParallelPrimitives on. Handles are those of a single pass in order.
constexpr std::size_t kUnitPrimitives = 256;
constexpr std::size_t kParallelPrimitives = 2048;

struct write_unit {
    const group* g = nullptr;
    std::size_t layer = 0;  // in the builder's layers
    std::size_t from = 0, to = 0;
    std::uint64_t first_handle = 0;
    std::uint64_t handles = 0;
    std::size_t tags = 0;  // counted before the text is written
    std::string text;
    std::vector<drawing_builder::annotative_text> annotative;
};

// Writes (or only counts the handles of) the unit's primitives on a builder of its own.
void write_part(const std::string& version, write_unit& u, const layer_entry& layer, const dwg_write_options& options,
                bool count_only)
{
    drawing_builder b(version);
    b.w().set_handle_seed(u.first_handle);
    if (count_only) {
        b.w().count_handles_only();
    } else {
        // The unit's text goes into the memory the unit brings along (a buffer used before).
        b.w().data().swap(u.text);
        b.w().data().clear();
        // A little more than the average tag, in whole megabytes so that buffers fit
        // other units too.
        constexpr std::size_t megabyte = std::size_t{1} << 20;
        if (u.tags > 0)
            b.w().data().reserve((u.tags * 20 + megabyte) / megabyte * megabyte);
    }
    write_primitive writer(b, layer, options, *u.g);
    for (std::size_t i = u.from; i < u.to; ++i)
        u.g->children[i]->accept(writer);
    u.handles = b.w().handle_seed() - u.first_handle;
    u.tags = b.w().tags_counted();
    if (!count_only) {
        u.text = std::move(b.w().data());
        u.annotative = std::move(b.annotative());
    }
}

// Writes the drawing in file order to `put`.
void write_drawing_to(const group& root, const dwg_write_options& options, int version_index,
                      const std::function<void(const std::string&)>& put)
{
    has_meshes meshes;
    root.accept(meshes);
    const std::string version = written_version(version_index, meshes.found);
    drawing_builder b(version);
    b.layer("0", color{1, 1, 1, 1});
    // Layer "0" takes the fixed handle.
    b.layers().front().handle = h_layer_zero;
    std::uint64_t next = b.w().handle_seed();

    // The layers in order and the units of their groups. A step is a unit, or (-1 - i)
    // for layer i taking its handle where a single pass would.
    std::vector<write_unit> units;
    std::vector<std::ptrdiff_t> steps;
    std::size_t primitives = 0;
    int position = 0;
    for (const auto& child : root.children) {
        ++position;
        const auto* g = dynamic_cast<const group*>(child.get());
        if (!g)
            continue;
        const std::string name = g->get_string_property(four_cc("name"), "Layer " + std::to_string(position));
        const std::size_t known = b.layers().size();
        const layer_entry& entry = b.layer(name, g->get_colour_property(four_cc("lcol"), color{0, 0, 1, 1}));
        const auto layer = static_cast<std::size_t>(&entry - b.layers().data());
        if (b.layers().size() > known)
            steps.push_back(-1 - static_cast<std::ptrdiff_t>(layer));
        for (std::size_t from = 0; from < g->children.size(); from += kUnitPrimitives) {
            write_unit& u = units.emplace_back();
            u.g = g;
            u.layer = layer;
            u.from = from;
            u.to = std::min(g->children.size(), from + kUnitPrimitives);
            steps.push_back(static_cast<std::ptrdiff_t>(units.size() - 1));
        }
        primitives += g->children.size();
    }

    const auto& layers = b.layers();
    // Texts put out give their memory to the units written next, so that few fresh pages
    // are touched.
    std::mutex spare_mutex;
    std::vector<std::string> spare;
    const auto put_unit = [&](write_unit& u) {
        put(u.text);
        {
            const std::lock_guard<std::mutex> lock(spare_mutex);
            spare.push_back(std::move(u.text));
        }
        u.text = std::string();
        std::move(u.annotative.begin(), u.annotative.end(), std::back_inserter(b.annotative()));
    };
    const auto take_spare = [&](write_unit& u) {
        const std::lock_guard<std::mutex> lock(spare_mutex);
        if (!spare.empty()) {
            u.text = std::move(spare.back());
            spare.pop_back();
        }
    };
    // The handles in the order of a single pass: each new layer's where it is met, each
    // unit's from its first on. Units are written here when `write`, else their handles
    // were counted before.
    const auto take_handles = [&](bool write) {
        for (const std::ptrdiff_t step : steps) {
            if (step < 0) {
                b.layers()[static_cast<std::size_t>(-1 - step)].handle = next++;
                continue;
            }
            write_unit& u = units[static_cast<std::size_t>(step)];
            u.first_handle = next;
            if (write)
                write_part(version, u, layers[u.layer], options, false);
            next += u.handles;
        }
        b.w().set_handle_seed(next);
    };
    if (primitives < kParallelPrimitives || detail::worker_count() < 2) {
        take_handles(true);
        put(b.finish_head());
        for (write_unit& u : units)
            put_unit(u);
        put(b.finish_tail());
        return;
    }

    // On several threads: the handles each unit takes are counted first, so that every
    // unit knows its first handle; then the units are written, and each one is put out
    // as soon as those before it are.
    const auto failures = detail::run_jobs(units.size(), [&](std::size_t i) {
        write_part(version, units[i], layers[units[i].layer], options, true);
    });
    for (const auto& f : failures)
        if (f)
            std::rethrow_exception(f);
    take_handles(false);
    put(b.finish_head());
    detail::run_jobs_in_order(
        units.size(),
        [&](std::size_t i) {
            take_spare(units[i]);
            write_part(version, units[i], layers[units[i].layer], options, false);
        },
        [&](std::size_t i) { put_unit(units[i]); });
    put(b.finish_tail());
}

}  // namespace

std::string write_drawing_text(const group& root, const dwg_write_options& options, int version_index)
{
    std::string text;
    write_drawing_to(root, options, version_index, [&text](const std::string& piece) { text += piece; });
    return text;
}

void write_drawing(const std::filesystem::path& path, const group& root, const dwg_write_options& options,
                   int version_index, bool as_dxf)
{
    if (!as_dxf)
        throw std::runtime_error(kDwgOutputNotSupported);
    // Pieces are collected up to a buffer's worth so the temporary file sees few, large writes.
    constexpr std::size_t kChunk = 256 * 1024;
    FileReplacement replacement(path.string());
    std::string pending;
    write_drawing_to(root, options, version_index, [&](const std::string& piece) {
        pending += piece;
        if (pending.size() >= kChunk) {
            replacement.Write(pending);
            pending.clear();
        }
    });
    replacement.Write(pending);
    replacement.Commit();
}

}  // namespace Zel::cad::dxf
