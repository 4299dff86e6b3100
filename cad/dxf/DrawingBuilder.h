#pragma once
// The DXF text of a drawing as the writer builds it: the fixed objects' handles, the layers,
// the common part of entities, and the sections around the entities.
#include "cad/dxf/DrawingWriter.h"
#include "cad/dxf/TagWriter.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Palette.h"

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zel::cad::dxf::drawing {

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

struct rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

inline rgb to_rgb(const color& c)
{
    const auto v = ToRgba8(c);
    return {v[0], v[1], v[2]};
}

// An entity's colour: by layer, or a true colour with its nearest index.
struct entity_colour_value {
    bool by_layer = true;
    rgb value;
};

inline entity_colour_value true_colour(const color& c) { return {false, to_rgb(c)}; }

struct layer_entry {
    std::string name;
    rgb colour;
    int index = 7;
    std::uint64_t handle = 0;
};

class drawing_builder {
public:
    drawing_builder(std::string version) : m_version(std::move(version)), m_w(m_version >= "AC1021") {}

    tag_writer& w() { return m_w; }

    // What the release holds: true colours from 2004 (AC1018), line weights from 2000
    // (AC1015), lightweight polylines from R14 (AC1014).
    bool true_colours() const { return m_version >= "AC1018"; }
    bool line_weights() const { return m_version >= "AC1015"; }
    bool lightweight_polylines() const { return m_version >= "AC1014"; }

    // The layer of that name (case aside), added with the colour when new.
    const layer_entry& layer(const std::string& name, const color& c);

    // The common part of an entity: type, handle, owner, layer, colour, line weight.
    void begin_entity(std::string_view type, std::uint64_t handle, const layer_entry& layer,
                      const entity_colour_value& colour, std::optional<int> weight,
                      std::uint64_t owner = h_record_model, std::uint64_t reactor = 0,
                      std::uint64_t extension_dictionary = 0)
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
            if (true_colours())
                m_w.integer(420, (colour.value.r << 16) | (colour.value.g << 8) | colour.value.b);
        }
        if (weight && line_weights())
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

    // A plane polyline; releases before R14 get a POLYLINE with its VERTEX entities.
    void lw_polyline(std::uint64_t handle, const layer_entry& layer, const entity_colour_value& colour,
                     std::optional<int> weight, const std::vector<polyline_vertex>& v, bool closed,
                     std::optional<double> elevation, const primitive& source, std::uint64_t reactor = 0)
    {
        if (!lightweight_polylines()) {
            begin_entity("POLYLINE", handle, layer, colour, weight, h_record_model, reactor);
            m_w.raw(100, "AcDb2dPolyline");
            m_w.integer(66, 1);
            m_w.point(10, 0, 0, elevation.value_or(0.0));
            m_w.integer(70, closed ? 1 : 0);
            hyperlink(source);
            for (const auto& p : v) {
                begin_entity("VERTEX", m_w.next_handle(), layer, colour, weight, handle);
                m_w.raw(100, "AcDbVertex");
                m_w.raw(100, "AcDb2dVertex");
                m_w.point(10, p.x, p.y, elevation.value_or(0.0));
                if (p.bulge != 0)
                    m_w.real(42, p.bulge);
                m_w.integer(70, 0);
            }
            begin_entity("SEQEND", m_w.next_handle(), layer, colour, weight, handle);
            return;
        }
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

    // A text at (x, y, z); `alignment` is the model's code (row times 3 plus column: rows top,
    // middle, base line, bottom; columns left, centre, right), written as the justification
    // with the point as the alignment point when it is not left on the base line (6).
    void text(const layer_entry& layer, const entity_colour_value& colour, const std::string& value, double x, double y,
              double z, double height, double rotation, int alignment = 6)
    {
        if (alignment < 0 || alignment > 11)
            alignment = 6;
        const int horizontal = alignment % 3;
        static constexpr int vertical_of_row[4] = {3, 2, 0, 1};
        const int vertical = vertical_of_row[alignment / 3];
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
        a.horizontal = horizontal;
        m_annotative.push_back(a);
        begin_entity("TEXT", a.text, layer, colour, std::nullopt, h_record_model, 0, a.dictionary);
        m_w.raw(100, "AcDbText");
        m_w.point(10, x, y, z);
        m_w.real(40, height);
        m_w.text(1, value);
        if (rotation != 0)
            m_w.real(50, rotation * 180.0 / kPi);
        if (horizontal != 0 || vertical != 0) {
            m_w.integer(72, horizontal);
            m_w.point(11, x, y, z);
        }
        m_w.raw(100, "AcDbText");
        if (vertical != 0)
            m_w.integer(73, vertical);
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
        int horizontal = 0;
    };
    std::vector<annotative_text>& annotative() { return m_annotative; }

private:
    void table(std::string_view name, std::uint64_t handle, std::size_t count);
    void write_header_section();
    void write_classes_section();
    void write_viewport_table();
    void write_line_type_table();
    void write_layer_table();
    void write_style_table();
    void write_app_id_table();
    void write_dimension_style_table();
    void write_block_record_table();
    void write_blocks_section();
    void record(std::string_view type, std::uint64_t handle, std::uint64_t owner, std::string_view subclass);
    void dictionary(std::uint64_t handle, std::uint64_t owner,
                    const std::vector<std::pair<std::string_view, std::uint64_t>>& entries);
    void layout(std::uint64_t handle, std::string_view name, int order, std::uint64_t record);
    // The start of an object that its owner also watches as a reactor.
    void owned_object(std::string_view type, std::uint64_t handle, std::uint64_t owner);
    void annotation_objects(const annotative_text& a);

    std::string m_version;
    tag_writer m_w;
    std::vector<layer_entry> m_layers;
    std::vector<annotative_text> m_annotative;
};

}  // namespace Zel::cad::dxf::drawing
