/*
 * Turns a CAD tree into zgf blocks in memory, then hands the finished bytes to a string, a stream
 * or a file replacement. file_write_visitor gathers each primitive's colour, property and data
 * blocks in a buffer of its own, and finish() wraps that buffer in one tagged block.
 * geometry_writer adds the shapes of lines and areas to such a buffer. Open groups form a stack
 * between descend() and leave(), so finished children land inside their group and a group lands
 * inside its parent. Encoding ends before output begins, so an exception while encoding leaves the
 * stream or file untouched.
 */
#include "cad/geometry/zgf/ZgfWriter.h"

#include "cad/geometry/zgf/ZgfProperties.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace Zel::zgf {

namespace {

using bytes = std::vector<unsigned char>;

// Writes the blocks of one geometric primitive and its vertex attributes.
class geometry_writer : public cad::geom::visitor {
public:
    // Keeps a reference: the payload writer must outlive this visitor, and every shape visited is
    // appended to it in turn.
    explicit geometry_writer(payload_writer& out) : m_out(out) {}

    void visit(const cad::geom::spline& s) override
    {
        // Both arrays share one block, so each carries its own count; without it the end of the
        // control points could not be told from the first knot. No attributes() call follows,
        // unlike for the other shapes here.
        bytes b;
        payload_writer w(b);
        w.write_counted(s.control_points);
        w.write_counted(s.knots);
        m_out.write_block_bytes(tag("gnur"), 0, b);
    }
    void visit(const cad::geom::elliptical_arc& e) override
    {
        bytes b;
        payload_writer w(b);
        // The values carry no names, so their position alone gives them meaning: reordering this
        // list would change the format.
        for (double d :
             {e.start_parameter, e.end_parameter, e.centre.x, e.centre.y, e.semi_axis_x, e.semi_axis_y, e.rotation})
            w.write(d);
        w.write(static_cast<std::uint8_t>(e.reversed != 0 ? 1 : 0));
        m_out.write_block_bytes(tag("gela"), 0, b);
        attributes(e);
    }
    void visit(const cad::geom::arc_3d& a) override
    {
        // Both kinds of arc use the tag garc with flags 0. The two heights come after the flat
        // arc's fields, so the longer payload is what tells a 3D arc from a flat one.
        bytes b = arc_fields(a);
        // The buffer already holds the flat fields, so the writer is given its current size, as in
        // finish() and encode().
        payload_writer w(b, b.size());
        w.write(a.start_point.z);
        w.write(a.end_point.z);
        m_out.write_block_bytes(tag("garc"), 0, b);
        attributes(a);
    }
    void visit(const cad::geom::arc& a) override
    {
        m_out.write_block_bytes(tag("garc"), 0, arc_fields(a));
        attributes(a);
    }
    void visit(const cad::geom::line_3d& l) override
    {
        bytes b;
        payload_writer w(b);
        // Vertices go out without the count a spline's arrays have; their number has to follow
        // from the length of the block.
        w.write_raw(l.vertices.data(), l.vertices.size());
        m_out.write_block_bytes(tag("gl3d"), 0, b);
        attributes(l);
    }
    void visit(const cad::geom::line& l) override
    {
        bytes b;
        payload_writer w(b);
        w.write_raw(l.vertices.data(), l.vertices.size());
        m_out.write_block_bytes(tag("glin"), 0, b);
        attributes(l);
    }

private:
    // Start and end angle, centre x and y, radius, direction byte.
    template <typename Arc>
    static bytes arc_fields(const Arc& a)
    {
        bytes b;
        payload_writer w(b);
        for (double d : {a.start_angle, a.end_angle, a.centre.x, a.centre.y, a.radius})
            w.write(d);
        // Any non-zero value is stored as 1.
        w.write(static_cast<std::uint8_t>(a.reversed != 0 ? 1 : 0));
        return b;
    }

    // Hash tables iterate in no set order: the attributes go out by tag, so the same tree always
    // gives the same bytes.
    template <typename Table>
    static std::vector<const typename Table::value_type*> by_tag(const Table& table)
    {
        // Holds pointers into the table, which spares copying the values; they are valid only
        // while the table is unchanged.
        std::vector<const typename Table::value_type*> entries;
        for (const auto& e : table)
            if (!e.second.empty())
                entries.push_back(&e);
        std::sort(entries.begin(), entries.end(), [](const auto* x, const auto* y) { return x->first < y->first; });
        return entries;
    }

    // An attribute is a pair of blocks: glat with the key, then the values. The value block does
    // not repeat the key, so nothing may come between the two. Sorting is per table, integers
    // first: integer key 7 and double key 3 give glat 7, glvi, glat 3, glvd.
    void attributes(const cad::geom::vertex_attributes& a)
    {
        for (const auto* e : by_tag(a.int_attributes)) {
            const auto& [key, values] = *e;
            m_out.write_block(tag("glat"), 0, key);
            m_out.write_block_array(tag("glvi"), 0, values.data(), values.size());
        }
        for (const auto* e : by_tag(a.double_attributes)) {
            const auto& [key, values] = *e;
            m_out.write_block(tag("glat"), 0, key);
            bytes b;
            payload_writer w(b);
            for (double d : values)
                w.write(d);
            m_out.write_block_bytes(tag("glvd"), 0, b);
        }
    }

    payload_writer& m_out;
};

// Writes a CAD tree as blocks. Each group's payload is gathered until the group is left.
class file_write_visitor : public cad::visitor {
public:
    explicit file_write_visitor(payload_writer& base) : m_base(base) {}

    void visit(const cad::triangle_mesh& m) override
    {
        bytes b;
        payload_writer w(b);
        write_property_blocks(w, m);
        colour_block(w, m, "lcol");
        bytes v;
        payload_writer vw(v);
        vw.write_raw(m.vertices.data(), m.vertices.size());
        w.write_block_bytes(tag("vtcs"), 0, v);
        bytes t;
        payload_writer tw(t);
        // Triangles are flattened without separators: {0,1,2} and {0,2,3} become 0 1 2 0 2 3. The
        // reader rejects indices beyond the vertices.
        for (const auto& tri : m.triangles)
            for (const auto i : tri)
                tw.write(i);
        w.write_block_bytes(tag("trgs"), 0, t);
        finish("tmsh", 1, b);
    }
    void visit(const cad::text_label& l) override
    {
        bytes b;
        payload_writer w(b);
        colour_block(w, l, "fncl");
        // The size and the two style bytes are this block's payload, so they must follow the
        // header directly.
        w.write_block_header(tag("Font"), 0);
        w.write(l.font_size);
        w.write(static_cast<std::uint8_t>(l.font_style_1));
        w.write(static_cast<std::uint8_t>(l.font_style_2));
        // A height of zero or less is left out, as are a zero angle and an offset with both parts
        // zero.
        if (l.height > 0)
            w.write_block(tag("absh"), 0, l.height);
        // Written even when both are clear: a label without the block reads as flag 2 alone.
        const std::uint16_t flags = static_cast<std::uint16_t>((l.flag_1 ? 1 : 0) | (l.flag_2 ? 2 : 0));
        // The bits travel in the block's flags field and the payload stays empty: flag_1 alone
        // gives 1, both give 3.
        w.write_block_bytes(tag("flag"), flags, bytes{});
        if (l.angle != 0)
            w.write_block(tag("angl"), 0, l.angle);
        if (l.offset.x != 0 || l.offset.y != 0)
            w.write_block(tag("pofs"), 0, l.offset);
        w.write_block_bytes(tag("algn"), 0, bytes{static_cast<unsigned char>(l.alignment)});
        w.write_block(tag("pos3"), 0, l.position);
        w.write_block_bytes(tag("text"), 0, l.text);
        write_property_blocks(w, l);
        finish("labl", 1, b);
    }
    void visit(const cad::area& a) override
    {
        bytes b;
        payload_writer w(b);
        colour_block(w, a, "lcol");
        width_block(w, a);
        if (const auto it = a.colours.find(tag("fcol")); it != a.colours.end())
            w.write_block(tag("fill"), 0, pack_block_colour(it->second));
        write_property_blocks(w, a);
        geometry_writer g(w);
        for (const auto& edge : a.edges) {
            // The edge block holds only the inner byte. Its shapes follow as sibling blocks and
            // belong to it until the next edge block, so it must be written before them.
            w.write_block_bytes(tag("edge"), 0, bytes{static_cast<unsigned char>(edge.inner ? 1 : 0)});
            for (const auto& part : edge.geometry)
                part->accept(g);
        }
        finish("area", 1, b);
    }
    void visit(const cad::line& l) override
    {
        bytes b;
        payload_writer w(b);
        colour_block(w, l, "lcol");
        width_block(w, l);
        write_property_blocks(w, l);
        geometry_writer g(w);
        for (const auto& part : l.geometry)
            part->accept(g);
        finish("line", 1, b);
    }
    void visit(const cad::point_3d& p) override
    {
        bytes b;
        payload_writer w(b);
        w.write_block(tag("pos3"), 0, p.position);
        colour_block(w, p, "lcol");
        for (const std::uint32_t t : {tag("rad1"), tag("rad2")}) {
            if (const auto it = p.doubles.find(t); it != p.doubles.end())
                w.write_block(t, 0, it->second);
        }
        write_property_blocks(w, p);
        finish("icon", 1, b);
    }
    void visit(const cad::point_cloud& c) override
    {
        bytes b;
        payload_writer w(b);
        colour_block(w, c, "fncl");
        // The tag Size holds fsiz unscaled here, but a width times 1000 in width_block().
        if (const auto it = c.doubles.find(tag("fsiz")); it != c.doubles.end())
            w.write_block(tag("Size"), 0, static_cast<float>(it->second));
        bytes d;
        payload_writer dw(d);
        dw.write_raw(c.points.data(), c.points.size());
        w.write_block_bytes(tag("data"), 0, d);
        write_property_blocks(w, c);
        if (const auto it = c.ints.find(1024); it != c.ints.end())
            w.write_block(tag("decm"), 0, it->second);
        // The mere presence of integer 1021 selects flags 3; its value, even 0, plays no part.
        finish("pcld", c.ints.contains(1021) ? 3 : 1, b);
    }
    bool descend(const cad::group& g) override
    {
        // The group's own blocks go in now and its children are appended by finish() as they end,
        // so properties precede children. Each descend() needs its leave(), which takes this
        // buffer off again.
        m_open.emplace_back();
        payload_writer w(m_open.back().data);
        if (const auto it = g.ints.find(tag("idnr")); it != g.ints.end())
            w.write_block(tag("lyid"), 0, it->second);
        if (const auto it = g.strings.find(tag("name")); it != g.strings.end())
            w.write_block_bytes(tag("layr"), 0, it->second);
        for (const std::uint32_t t : {tag("wktp"), tag("wkte")}) {
            if (const auto it = g.strings.find(t); it != g.strings.end())
                w.write_block_bytes(t, 0, it->second);
        }
        // A group's width keeps its own tag and stays an unscaled double, unlike in width_block().
        if (const auto it = g.doubles.find(tag("lwid")); it != g.doubles.end())
            w.write_block(tag("lwid"), 0, it->second);
        write_property_blocks(w, g);
        return true;
    }
    void leave(const cad::group&) override
    {
        // The buffer is moved out and popped before finish() runs; otherwise the group's block
        // would be appended to the group itself instead of its parent.
        bytes b = std::move(m_open.back().data);
        m_open.pop_back();
        finish("grup", 1, b);
    }

private:
    struct open_block {
        bytes data;
    };

    // The key differs by primitive (lcol or fncl) but the block is Colr for both. The array type
    // admits only four-character literals.
    static void colour_block(payload_writer& w, const cad::primitive& p, const char (&key)[5])
    {
        if (const auto it = p.colours.find(tag(key)); it != p.colours.end())
            w.write_block(tag("Colr"), 0, pack_block_colour(it->second));
    }
    static void width_block(payload_writer& w, const cad::primitive& p)
    {
        // Stored in thousandths as a float: a width of 0.25 is written as 250.
        if (const auto it = p.doubles.find(tag("lwid")); it != p.doubles.end())
            w.write_block(tag("Size"), 0, static_cast<float>(it->second * 1000));
    }
    // The finished block goes into the innermost open group, or to the output.
    void finish(const char (&t)[5], std::uint16_t flags, const bytes& payload)
    {
        if (m_open.empty()) {
            m_base.write_block_bytes(tag(t), flags, payload);
        } else {
            payload_writer w(m_open.back().data, m_open.back().data.size());
            w.write_block_bytes(tag(t), flags, payload);
        }
    }

    payload_writer& m_base;
    // Innermost group last; empty outside any group, when blocks go to m_base.
    std::deque<open_block> m_open;
};

bytes encode(const cad::primitive& root)
{
    // The signature must come first, so the writer starts behind it.
    bytes out(signature_v1, signature_v1 + signature_size);
    payload_writer w(out, out.size());
    file_write_visitor v(w);
    root.accept(v);
    return out;
}

}  // namespace

std::string write_to_string(const cad::primitive& root)
{
    const bytes b = encode(root);
    // The string holds binary data that may contain zero bytes, so use its size and not a C string
    // length.
    return {b.begin(), b.end()};
}

void write_to_stream(std::ostream& out, const cad::primitive& root)
{
    if (!out.good())
        throw std::runtime_error("cannot open stream for writing");
    const bytes b = encode(root);
    // A failed write is not turned into an exception here; it shows in the stream's state, which
    // the caller has to check.
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void write_file(const std::filesystem::path& path, const cad::primitive& root)
{
    const bytes b = encode(root);
    // The view points into b, which lives until the call has returned.
    ReplaceFileContent(path.string(), std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

}  // namespace Zel::zgf
