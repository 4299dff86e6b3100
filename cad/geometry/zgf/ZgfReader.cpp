#include "cad/geometry/zgf/ZgfReader.h"

#include "cad/geometry/sd/SdContainer.h"
#include "cad/geometry/zgf/ZgfProperties.h"
#include "foundation/bytes/LittleEndian.h"
#include "foundation/text/FileOpenError.h"

#include <cmath>
#include <fstream>
#include <span>
#include <sstream>

namespace Zel::zgf {

namespace {

constexpr int max_depth = 256;

// Little-endian values from a payload, for fixed-width blocks: a payload shorter than the
// value is a structure error.
class payload {
public:
    explicit payload(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::size_t size() const { return m_bytes.size(); }
    std::size_t left() const { return m_bytes.size() - m_at; }
    template <typename T>
    T get()
    {
        if (left() < sizeof(T))
            throw structure_error();
        const T v = le::Get<T>(bytes(), m_at);
        m_at += sizeof(T);
        return v;
    }
    vertex<double> get_vertex()
    {
        const double x = get<double>();
        return {x, get<double>()};
    }
    vertex3d<double, double> get_vertex3d()
    {
        const double x = get<double>();
        const double y = get<double>();
        return {x, y, get<double>()};
    }
    // `count` elements of `width` bytes; the size must be a whole multiple of it.
    std::size_t elements(std::size_t width) const
    {
        if (m_bytes.size() % width != 0)
            throw structure_error();
        return m_bytes.size() / width;
    }

private:
    std::span<const std::uint8_t> bytes() const
    {
        return {reinterpret_cast<const std::uint8_t*>(m_bytes.data()), m_bytes.size()};
    }
    std::string m_bytes;
    std::size_t m_at = 0;
};

payload fixed(file_iterator& it, std::size_t width)
{
    payload p(read_payload(it));
    if (p.size() < width)
        throw structure_error();
    return p;
}

// Spline payloads: counted arrays checked against the bytes left.
std::unique_ptr<cad::geom::spline> read_spline(file_iterator& it)
{
    payload p(read_payload(it));
    if (p.left() < 4)
        throw end_of_buffer_read_error();
    const std::uint32_t n = p.get<std::uint32_t>();
    if (n > p.left() / 24)
        throw end_of_buffer_read_error();
    std::vector<vertex3d<double, double>> points(n);
    for (auto& v : points)
        v = p.get_vertex3d();
    if (p.left() < 4)
        throw end_of_buffer_read_error();
    const std::uint32_t m = p.get<std::uint32_t>();
    if (m > p.left() / 8)
        throw array_read_error();
    std::vector<double> knots(m);
    for (auto& k : knots)
        k = p.get<double>();
    return std::make_unique<cad::geom::spline>(std::move(points), std::move(knots));
}

// A geometry block, or null for another tag.
std::unique_ptr<cad::geom::primitive> read_geometry(file_iterator& it, std::uint32_t t)
{
    using namespace cad::geom;
    if (t == tag("glin")) {
        payload p(read_payload(it));
        auto l = std::make_unique<line>();
        l->vertices.resize(p.elements(16));
        for (auto& v : l->vertices)
            v = p.get_vertex();
        return l;
    }
    if (t == tag("gl3d")) {
        payload p(read_payload(it));
        auto l = std::make_unique<line_3d>();
        l->vertices.resize(p.elements(24));
        for (auto& v : l->vertices)
            v = p.get_vertex3d();
        return l;
    }
    if (t == tag("garc")) {
        payload p(read_payload(it));
        if (p.size() != 41 && p.size() != 57)
            throw structure_error();
        const double start = p.get<double>();
        const double end = p.get<double>();
        const vertex<double> c = p.get_vertex();
        const double r = p.get<double>();
        const std::int32_t reversed = p.get<std::uint8_t>() != 0 ? 1 : 0;
        if (p.size() == 41)
            return std::make_unique<arc>(start, end, r, c, reversed);
        const double z0 = p.get<double>();
        const double z1 = p.get<double>();
        auto a = std::make_unique<arc_3d>();
        a->start_angle = start;
        a->end_angle = end;
        a->centre = {c.x, c.y, (z0 + z1) / 2};
        a->radius = r;
        a->reversed = reversed;
        a->start_point = {c.x + r * std::sin(start), c.y + r * std::cos(start), z0};
        a->end_point = {c.x + r * std::sin(end), c.y + r * std::cos(end), z1};
        return a;
    }
    if (t == tag("gela")) {
        payload p = fixed(it, 57);
        auto e = std::make_unique<elliptical_arc>();
        e->start_parameter = p.get<double>();
        e->end_parameter = p.get<double>();
        e->centre = p.get_vertex();
        e->semi_axis_x = p.get<double>();
        e->semi_axis_y = p.get<double>();
        e->rotation = p.get<double>();
        e->reversed = p.get<std::uint8_t>() != 0 ? 1 : 0;
        return e;
    }
    if (t == tag("gnur"))
        return read_spline(it);
    return nullptr;
}

[[noreturn]] void missing_attributes() { throw std::runtime_error("zgf::read_line: missing vertex attributes"); }

// On 'glat': reads the attribute and its values block into the last geometry, leaving the
// cursor on the values block.
void read_vertex_attribute(file_iterator& it, const file_iterator& end, cad::geom::primitive_vector* geometry)
{
    const std::uint32_t attribute = fixed(it, 4).get<std::uint32_t>();
    it.next();
    if (it == end || !geometry || geometry->empty())
        missing_attributes();
    auto* target = dynamic_cast<cad::geom::vertex_attributes*>(geometry->back().get());
    const std::uint32_t t = it.header().tag;
    if (!target || (t != tag("glvi") && t != tag("glvd")))
        missing_attributes();
    payload p(read_payload(it));
    if (t == tag("glvi")) {
        auto& values = target->int_attributes[attribute];
        if (p.size() != 0) {
            values.resize(p.elements(4));
            for (auto& v : values)
                v = p.get<std::int32_t>();
        }
    } else {
        auto& values = target->double_attributes[attribute];
        if (p.size() != 0) {
            values.resize(p.elements(8));
            for (auto& v : values)
                v = p.get<double>();
        }
    }
}

void read_children(file_iterator it, cad::group& g, int depth);
void read_primitive_block(file_iterator& it, cad::primitive& p, int depth);

void read_area(file_iterator it, cad::area& a)
{
    const file_iterator end = it.end();
    for (; !(it == end); it.next()) {
        const std::uint32_t t = it.header().tag;
        if (t == tag("Colr")) {
            a.colours.get_or_insert(tag("lcol")) = unpack_block_colour(fixed(it, 4).get<std::uint32_t>());
        } else if (t == tag("Size")) {
            a.doubles.get_or_insert(tag("lwid")) = static_cast<double>(fixed(it, 4).get<float>()) / 1000;
        } else if (t == tag("edge")) {
            a.edges.emplace_back().inner = fixed(it, 1).get<std::uint8_t>() != 0;
        } else if (t == tag("glat")) {
            read_vertex_attribute(it, end, a.edges.empty() ? nullptr : &a.edges.back().geometry);
        } else if (auto g = read_geometry(it, t)) {
            if (a.edges.empty())
                throw structure_error();
            a.edges.back().geometry.push_back(std::move(g));
        } else if (t != tag("fill")) {
            apply_property_block(it, a);
        }
    }
}

void read_line(file_iterator it, cad::line& l)
{
    const file_iterator end = it.end();
    for (; !(it == end); it.next()) {
        const std::uint32_t t = it.header().tag;
        if (t == tag("Colr"))
            l.colours.get_or_insert(tag("lcol")) = unpack_block_colour(fixed(it, 4).get<std::uint32_t>());
        else if (t == tag("Size"))
            l.doubles.get_or_insert(tag("lwid")) = static_cast<double>(fixed(it, 4).get<float>()) / 1000;
        else if (t == tag("glat"))
            read_vertex_attribute(it, end, &l.geometry);
        else if (auto g = read_geometry(it, t))
            l.geometry.push_back(std::move(g));
        else
            apply_property_block(it, l);
    }
}

void read_point(file_iterator it, cad::point_3d& p)
{
    for (const file_iterator end = it.end(); !(it == end); it.next()) {
        const std::uint32_t t = it.header().tag;
        if (t == tag("Colr")) {
            p.colours.get_or_insert(tag("lcol")) = unpack_block_colour(fixed(it, 4).get<std::uint32_t>());
        } else if (t == tag("pos3")) {
            p.position = fixed(it, 24).get_vertex3d();
        } else if (t == tag("pos2")) {
            const auto v = fixed(it, 16).get_vertex();
            p.position = {v.x, v.y, 0};
        } else if (t == tag("rad1") || t == tag("rad2")) {
            p.doubles.get_or_insert(t) = fixed(it, 8).get<double>();
        } else {
            apply_property_block(it, p);
        }
    }
}

void read_cloud(file_iterator it, cad::point_cloud& c, std::uint16_t flags)
{
    if (flags & 2)
        c.ints.get_or_insert(1021) = 1;
    for (const file_iterator end = it.end(); !(it == end); it.next()) {
        const std::uint32_t t = it.header().tag;
        if (t == tag("Colr")) {
            c.colours.get_or_insert(tag("fncl")) = unpack_block_colour(fixed(it, 4).get<std::uint32_t>());
        } else if (t == tag("Size")) {
            c.doubles.get_or_insert(tag("fsiz")) = fixed(it, 4).get<float>();
        } else if (t == tag("data")) {
            payload p(read_payload(it));
            if (const std::size_t n = p.elements(24)) {
                c.points.resize(n);
                for (auto& v : c.points)
                    v = p.get_vertex3d();
            }
        } else if (t == tag("decm")) {
            c.ints.get_or_insert(1024) = fixed(it, 4).get<std::int32_t>();
        } else {
            apply_property_block(it, c);
        }
    }
}

void read_label(file_iterator it, cad::text_label& l)
{
    for (const file_iterator end = it.end(); !(it == end); it.next()) {
        const block_header h = it.header();
        const std::uint32_t t = h.tag;
        if (t == tag("Colr")) {
            l.colours.get_or_insert(tag("fncl")) = unpack_block_colour(fixed(it, 4).get<std::uint32_t>());
        } else if (t == tag("Font")) {
            payload p = fixed(it, 6);
            l.font_size = p.get<float>();
            l.font_style_1 = p.get<std::uint8_t>();
            l.font_style_2 = p.get<std::uint8_t>();
        } else if (t == tag("absh")) {
            l.height = fixed(it, 8).get<double>();
        } else if (t == tag("flag")) {
            l.flag_1 = (h.flags & 1) != 0;
            l.flag_2 = (h.flags & 2) != 0;
        } else if (t == tag("angl")) {
            l.angle = fixed(it, 4).get<float>();
        } else if (t == tag("pofs")) {
            l.offset = fixed(it, 16).get_vertex();
        } else if (t == tag("algn")) {
            l.alignment = fixed(it, 1).get<std::uint8_t>();
        } else if (t == tag("pos3")) {
            l.position = fixed(it, 24).get_vertex3d();
        } else if (t == tag("pos2")) {
            const auto v = fixed(it, 16).get_vertex();
            l.position.x = v.x;
            l.position.y = v.y;
        } else if (t == tag("text")) {
            l.text = read_payload(it);
        } else {
            apply_property_block(it, l);
        }
    }
}

void read_mesh(file_iterator it, cad::triangle_mesh& m)
{
    for (const file_iterator end = it.end(); !(it == end); it.next()) {
        const std::uint32_t t = it.header().tag;
        if (t == tag("Colr")) {
            m.colours.get_or_insert(tag("lcol")) = unpack_block_colour(fixed(it, 4).get<std::uint32_t>());
        } else if (t == tag("vtcs")) {
            payload p(read_payload(it));
            if (const std::size_t n = p.elements(24)) {
                m.vertices.resize(n);
                for (auto& v : m.vertices)
                    v = p.get_vertex3d();
            }
        } else if (t == tag("trgs")) {
            payload p(read_payload(it));
            if (const std::size_t n = p.elements(12)) {
                m.triangles.resize(n);
                for (auto& tri : m.triangles)
                    for (auto& i : tri)
                        i = p.get<std::uint32_t>();
            }
        } else {
            apply_property_block(it, m);
        }
    }
    // Every later user indexes the vertices by these.
    for (const auto& tri : m.triangles)
        for (const auto i : tri)
            if (i >= m.vertices.size())
                throw structure_error();
}

// A new, empty primitive for a primitive block's tag; null for other tags.
std::unique_ptr<cad::primitive> make_primitive(std::uint32_t t)
{
    if (t == tag("grup"))
        return std::make_unique<cad::group>();
    if (t == tag("area"))
        return std::make_unique<cad::area>();
    if (t == tag("line"))
        return std::make_unique<cad::line>();
    if (t == tag("icon"))
        return std::make_unique<cad::point_3d>();
    if (t == tag("pcld"))
        return std::make_unique<cad::point_cloud>();
    if (t == tag("labl"))
        return std::make_unique<cad::text_label>();
    if (t == tag("tmsh"))
        return std::make_unique<cad::triangle_mesh>();
    return nullptr;
}

// Reads the primitive block the cursor stands on into `p`, made by make_primitive.
void read_primitive_block(file_iterator& it, cad::primitive& p, int depth)
{
    const block_header h = it.header();
    file_iterator payload = it.descend();
    switch (p.kind()) {
    case cad::kind_group:
        if (depth >= max_depth)
            throw structure_error();
        read_children(payload, static_cast<cad::group&>(p), depth + 1);
        break;
    case cad::kind_area: read_area(payload, static_cast<cad::area&>(p)); break;
    case cad::kind_line: read_line(payload, static_cast<cad::line&>(p)); break;
    case cad::kind_point_3d: read_point(payload, static_cast<cad::point_3d&>(p)); break;
    case cad::kind_point_cloud: read_cloud(payload, static_cast<cad::point_cloud&>(p), h.flags); break;
    case cad::kind_text_label: read_label(payload, static_cast<cad::text_label&>(p)); break;
    case cad::kind_triangle_mesh: read_mesh(payload, static_cast<cad::triangle_mesh&>(p)); break;
    default: break;
    }
}

// The blocks of a group: its own, its properties, and its children in file order. A child
// is appended before it is read, so an error leaves it in the tree as far as it was read.
void read_children(file_iterator it, cad::group& g, int depth)
{
    for (const file_iterator end = it.end(); !(it == end); it.next()) {
        const std::uint32_t t = it.header().tag;
        if (auto child = make_primitive(t)) {
            cad::primitive& p = *child;
            g.children.push_back(std::move(child));
            read_primitive_block(it, p, depth);
        } else if (t == tag("rout") || t == tag("lyid")) {
            continue;
        } else if (t == tag("lwid")) {
            g.doubles.get_or_insert(t) = fixed(it, 8).get<double>();
        } else if (t == tag("layr")) {
            g.strings.get_or_insert(tag("name")) = read_payload(it);
        } else if (t == tag("wkte") || t == tag("wktp")) {
            g.strings.get_or_insert(t) = read_payload(it);
        } else {
            apply_property_block(it, g);
        }
    }
}

}  // namespace

void read_stream(std::istream& stream, std::int64_t offset, std::int64_t length, cad::group& target)
{
    file_iterator it(stream, offset, length);
    try {
        for (const file_iterator end = it.end(); !(it == end); it.next()) {
            const block_header h = it.header();
            if (h.tag == tag("grup") && file_iterator::is_hierarchical(h))
                read_children(it.descend_unchecked(), target, 1);
        }
    } catch (...) {
        // What was read stays usable; the error passes on unchanged.
        cad::repair_duplicate_ids(target);
        throw;
    }
    // Only groups stand at the top; the ids are repaired over what is kept, so that an erased
    // primitive's id does not raise the next free one.
    std::erase_if(target.children, [](const std::unique_ptr<cad::primitive>& p) {
        return dynamic_cast<const cad::group*>(p.get()) == nullptr;
    });
    cad::repair_duplicate_ids(target);
}

void read_file(const std::filesystem::path& path, cad::group& target)
{
    std::int64_t start = 0;
    std::int64_t length = 0;
    {
        SdContainer container(true);
        if (container.Open(path.string(), "rb") == 0) {
            const int status = container.ReadHeader(false, false);
            if (status != 1 && status != 2) {
                std::int64_t size = 0;
                if (container.NextRecord(&size) != SdContainer::SD_GEOMODEL)
                    return;
                container.SkipRecord();
                if (container.NextRecord(&size) != SdContainer::SD_GEOMODEL_DATA)
                    return;
                start = container.DataOffset();
                length = size;
                if (length <= 0)
                    return;  // nothing to read: an empty record
            }
        }
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw file_open_error(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size < static_cast<std::uintmax_t>(in_memory_limit)) {
        std::string bytes;
        read_file_to_string(path, bytes, static_cast<std::size_t>(in_memory_limit));
        std::istringstream memory(std::move(bytes));
        read_stream(memory, start, length, target);
    } else {
        read_stream(file, start, length, target);
    }
}

std::unique_ptr<cad::primitive> read_primitive(std::istream& stream)
{
    std::unique_ptr<cad::primitive> current;
    file_iterator it(stream, 0, 0);
    for (const file_iterator end = it.end(); !(it == end); it.next()) {
        const block_header h = it.header();
        if (auto next = make_primitive(h.tag)) {
            current = std::move(next);
            read_primitive_block(it, *current, 0);
        } else if (current) {
            apply_property_block(it, *current);
        }
    }
    return current;
}

}  // namespace Zel::zgf

namespace Zel::cad {

std::uint32_t fix_duplicate_ids::fresh_id()
{
    std::uint32_t id = 0;
    if (counter < max_id) {
        id = ++counter;
    } else {
        while (taken.contains(lowest_free))
            ++lowest_free;
        id = lowest_free++;
    }
    taken.insert(id);
    return id;
}

void fix_duplicate_ids::call(primitive& p)
{
    if (p.id > max_id || seen.contains(p.id)) {
        p.id = fresh_id();
        ++repairs;
    }
    seen.insert(p.id);
}

std::int32_t repair_duplicate_ids(group& root)
{
    fix_duplicate_ids fix;
    function_call_visitor find_taken([&fix](const primitive& p) {
        if (p.id <= fix_duplicate_ids::max_id) {
            fix.counter = std::max(fix.counter, p.id);
            fix.taken.insert(p.id);
        }
    });
    std::as_const(root).accept(find_taken);
    root.accept(fix);
    // counter + 1 is at most max_id + 1, which a signed 32-bit integer still holds.
    root.ints.get_or_insert(next_free_id_key) = static_cast<std::int32_t>(fix.counter + 1);
    return fix.repairs;
}

group read_group(const std::filesystem::path& path)
{
    group g;
    zgf::read_file(path, g);
    return g;
}

}  // namespace Zel::cad

namespace Zel {

bool read_file_to_string(const std::filesystem::path& path, std::string& out, std::size_t max_bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw file_open_error(path);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw file_read_error(path);
    const auto n = std::min(static_cast<std::size_t>(size), max_bytes);
    in.seekg(0);
    out.resize(n);
    in.read(out.data(), static_cast<std::streamsize>(n));
    if (!in)
        throw file_read_error(path);
    return static_cast<std::size_t>(size) >= max_bytes;
}

}  // namespace Zel
