#include "cad/dxf/DrawingWriter.h"

#include "cad/dxf/DrawingBuilder.h"
#include "cad/dxf/Parallel.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/zgf/ZgfFileType.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace Zel::cad::dxf {

namespace {

constexpr std::array<int, 24> kLineWeights{0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                           53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

}  // namespace

std::string requested_version(int version_index)
{
    static constexpr std::array<const char*, 7> names{"AC1012", "AC1014", "AC1015", "AC1018",
                                                      "AC1021", "AC1024", "AC1027"};
    if (version_index >= 0 && version_index < static_cast<int>(names.size()))
        return names[static_cast<std::size_t>(version_index)];
    return "AC1032";
}

std::string written_version(int version_index) { return requested_version(version_index); }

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

namespace drawing {

namespace {

// The most vertices and faces of one polyface mesh: its counts and indices are 16-bit values.
constexpr std::size_t kPolyfaceMost = 32767;

// Writes the primitives of one top-level group on its layer.
class write_primitive : public visitor {
public:
    using visitor::visit;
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
    // A line of one spline or elliptical arc: SPLINE or ELLIPSE.
    void curve(const line& l, const geom::primitive& part);
    // A polyface mesh (POLYLINE of flags 64) of the vertices and triangles (0-based indices).
    void polyface(const std::vector<vertex3d<double, double>>& vertices,
                  const std::vector<std::array<std::uint32_t, 3>>& faces, const entity_colour_value& colour);
    drawing_builder& m_b;
    const layer_entry& m_layer;
    const dwg_write_options& m_options;
    const group& m_group;
};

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

// Whether a piece is a curve that a polyline cannot hold.
bool free_curve(const geom::primitive& p)
{
    return dynamic_cast<const geom::spline*>(&p) || dynamic_cast<const geom::elliptical_arc*>(&p);
}

// The pieces with their splines and elliptical arcs replaced by polylines that deviate by at
// most a millionth of their size (the others unchanged).
geom::primitive_vector with_curves_flattened(const geom::primitive_vector& parts)
{
    geom::primitive_vector out;
    for (const auto& p : parts) {
        out.push_back(p->clone());
        double size = 0;
        if (const auto* s = dynamic_cast<const geom::spline*>(p.get())) {
            for (const auto& c : s->control_points)
                size = std::max(
                    {size, std::fabs(c.x - s->control_points.front().x), std::fabs(c.y - s->control_points.front().y)});
        } else if (const auto* e = dynamic_cast<const geom::elliptical_arc*>(p.get())) {
            size = std::max(e->semi_axis_x, e->semi_axis_y);
        } else {
            continue;
        }
        geom::primitive_vector one;
        one.push_back(p->clone());
        curves_to_polylines(one, std::max(1e-9, 1e-6 * size));
        if (!one.empty())
            out.replace(out.size() - 1, std::move(one[0]));
    }
    return out;
}

const geom::primitive_vector& plain_pieces(const geom::primitive_vector& parts, geom::primitive_vector& storage)
{
    if (std::none_of(parts.begin(), parts.end(), [](const auto& p) { return free_curve(*p); }))
        return parts;
    storage = with_curves_flattened(parts);
    return storage;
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
    const auto fcol = a.colours.find(four_cc("fcol"));

    std::vector<std::vector<polyline_vertex>> rings;
    std::vector<bool> inner;
    for (const auto& edge : a.edges) {
        inner.push_back(edge.inner);
        std::vector<vertex<double>> points;
        geom::primitive_vector storage;
        auto v = polyline_vertices(plain_pieces(edge.geometry, storage), points);
        // A ring repeating its first vertex at the end: the closing segment is implied.
        if (v.size() > 1 && v.back().bulge == 0 && v.back().x == v.front().x && v.back().y == v.front().y)
            v.pop_back();
        rings.push_back(std::move(v));
    }
    if (fcol == a.colours.end()) {
        // Without a fill: the rings as closed polylines, nothing else.
        for (const auto& v : rings)
            m_b.lw_polyline(w.next_handle(), m_layer, colour, weight, v, true, elevation, a);
        return;
    }
    // Filled: one solid hatch holding its rings, the first outside and the islands as holes
    // (odd parity). Its boundary is its own, so that it is read back as the one area it is.
    m_b.begin_entity("HATCH", w.next_handle(), m_layer, true_colour(fcol->second), std::nullopt);
    w.raw(100, "AcDbHatch");
    w.point(10, 0, 0, elevation.value_or(0.0));
    w.point(210, 0, 0, 1);
    w.raw(2, "SOLID");
    w.integer(70, 1);
    w.integer(71, 0);
    w.integer(91, static_cast<std::int64_t>(rings.size()));
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const auto& v = rings[i];
        const bool outer = i == 0 || !inner[i];
        const bool bulges = std::any_of(v.begin(), v.end(), [](const polyline_vertex& p) { return p.bulge != 0; });
        w.integer(92, outer ? 2 | 1 | 16 : 2);  // polyline; the outer ones external and outermost
        w.integer(72, bulges ? 1 : 0);
        w.integer(73, 1);
        w.integer(93, static_cast<std::int64_t>(v.size()));
        for (const auto& p : v) {
            w.point(10, p.x, p.y);
            if (bulges)
                w.real(42, p.bulge);
        }
        w.integer(97, 0);
    }
    w.integer(75, 0);
    w.integer(76, 1);
    w.integer(98, 0);
    m_b.hyperlink(a);
}

void write_primitive::visit(const line& l)
{
    auto& w = m_b.w();
    if (l.geometry.size() == 1 && free_curve(*l.geometry.front())) {
        curve(l, *l.geometry.front());
        return;
    }
    const entity_colour_value colour = line_colour(l, m_group);
    const auto weight = weight_of(l, &m_group);
    const auto comd = l.doubles.find(four_cc("comd"));
    // A 3-D polyline only when the heights vary: a plane line keeps its arcs as bulges at its
    // one height.
    std::optional<double> height;
    bool three_d = false;
    const auto at = [&](double z) {
        if (!height)
            height = z;
        else if (*height != z)
            three_d = true;
    };
    for (const auto& p : l.geometry) {
        if (const auto* l3 = dynamic_cast<const geom::line_3d*>(p.get()))
            for (const auto& v : l3->vertices)
                at(v.z);
        else
            at(comd == l.doubles.end() ? 0.0 : comd->second);
    }
    std::vector<vertex<double>> points;
    geom::primitive_vector storage;
    const geom::primitive_vector& pieces = plain_pieces(l.geometry, storage);
    if (three_d) {
        const auto v = polyline_vertices_3d(pieces, comd == l.doubles.end() ? 0.0 : comd->second, points);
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
        const auto v = polyline_vertices(pieces, points);
        // The elevation as a value with a flag: g++ 12 at -O2 takes a copied std::optional<double>
        // built by a conditional for maybe uninitialised.
        double level = 0.0;
        bool elevated = false;
        if (comd != l.doubles.end()) {
            level = comd->second;
            elevated = true;
        } else if (height && *height != 0) {
            level = *height;
            elevated = true;
        }
        m_b.lw_polyline(w.next_handle(), m_layer, colour, weight, v, false,
                        elevated ? std::optional<double>(level) : std::nullopt, l);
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

void write_primitive::curve(const line& l, const geom::primitive& part)
{
    auto& w = m_b.w();
    const entity_colour_value colour = line_colour(l, m_group);
    const auto weight = weight_of(l, &m_group);
    const double z = l.doubles.get(four_cc("comd"), 0.0);
    if (const auto* e = dynamic_cast<const geom::elliptical_arc*>(&part)) {
        // The model's C + a sin(s) X + b cos(s) Y as C + M cos(t) + m sin(t), m a quarter turn
        // counter-clockwise from the major axis M, t running counter-clockwise.
        const double c = std::cos(e->rotation), sn = std::sin(e->rotation);
        const vertex<double> X{c, sn}, Y{-sn, c};
        const bool x_major = e->semi_axis_x >= e->semi_axis_y;
        const double major = x_major ? e->semi_axis_x : e->semi_axis_y;
        const double minor = x_major ? e->semi_axis_y : e->semi_axis_x;
        const vertex<double> M =
            x_major ? vertex<double>{X.x * major, X.y * major} : vertex<double>{Y.x * major, Y.y * major};
        // t = pi/2 - s with X major, t = -s with Y major; decreasing s is increasing t.
        const auto t_of = [&](double s) { return x_major ? kPi / 2 - s : -s; };
        double t0 = e->reversed ? t_of(e->start_parameter) : t_of(e->end_parameter);
        double t1 = e->reversed ? t_of(e->end_parameter) : t_of(e->start_parameter);
        if (std::fabs(e->end_parameter - e->start_parameter) >= 2 * kPi - 1e-12) {
            t0 = 0;
            t1 = 2 * kPi;
        } else {
            t0 = std::fmod(std::fmod(t0, 2 * kPi) + 2 * kPi, 2 * kPi);
            t1 = std::fmod(std::fmod(t1, 2 * kPi) + 2 * kPi, 2 * kPi);
            if (t1 <= t0)
                t1 += 2 * kPi;
        }
        m_b.begin_entity("ELLIPSE", w.next_handle(), m_layer, colour, weight);
        w.raw(100, "AcDbEllipse");
        w.point(10, e->centre.x, e->centre.y, z);
        w.point(11, M.x, M.y, 0);
        w.point(210, 0, 0, 1);
        w.real(40, major > 0 ? minor / major : 1.0);
        w.real(41, t0);
        w.real(42, t1);
        m_b.hyperlink(l);
        return;
    }
    const auto& s = dynamic_cast<const geom::spline&>(part);
    double first = 0, last = 0;
    if (!s.domain(first, last) || s.degree <= 0) {
        // A spline its knots cannot carry: its control polygon, never an empty entity.
        auto polygon = std::make_unique<geom::line>();
        for (const auto& c : s.control_points)
            polygon->vertices.push_back({c.x, c.y});
        std::vector<vertex<double>> points;
        geom::primitive_vector pieces;
        pieces.push_back(std::move(polygon));
        m_b.lw_polyline(w.next_handle(), m_layer, colour, weight, polyline_vertices(pieces, points), false,
                        z != 0 ? std::optional<double>(z) : std::nullopt, l);
        return;
    }
    const bool rational = std::any_of(s.control_points.begin(), s.control_points.end(),
                                      [](const auto& c) { return c.z > 0 && c.z != 1; });
    m_b.begin_entity("SPLINE", w.next_handle(), m_layer, colour, weight);
    w.raw(100, "AcDbSpline");
    w.point(210, 0, 0, 1);
    w.integer(70, 8 | (rational ? 4 : 0));  // planar
    w.integer(71, s.degree);
    w.integer(72, static_cast<std::int64_t>(s.knots.size()));
    w.integer(73, static_cast<std::int64_t>(s.control_points.size()));
    w.integer(74, 0);
    w.real(42, 1e-10);
    w.real(43, 1e-10);
    for (const double k : s.knots)
        w.real(40, k);
    for (const auto& c : s.control_points) {
        w.point(10, c.x, c.y, z);
        if (rational)
            w.real(41, c.z > 0 ? c.z : 1.0);
    }
    m_b.hyperlink(l);
}

void write_primitive::visit(const point_3d& p)
{
    const auto text = p.strings.find(four_cc("text"));
    // A point read from a text is written as that text alone, so it is read back as one
    // point; a marked point (POINT) keeps its point beside the text.
    if (text == p.strings.end() || p.ints.contains(four_cc("icid")))
        m_b.point(m_layer, p.position.x, p.position.y, p.position.z, &p);
    if (text == p.strings.end())
        return;
    const color c = p.colours.get(four_cc("fncl"), color{1, 1, 1, 1});
    m_b.text(m_layer, true_colour(c), text->second, p.position.x, p.position.y, p.position.z, text_height(p),
             -p.doubles.get(four_cc("lbag"), 0.0), p.ints.get(four_cc("lbal"), 6));
}

void write_primitive::visit(const triangle_mesh& m)
{
    const color none{0, 0, 0, 0};
    const color c = m.colours.get(four_cc("lcol"), m_group.colours.get(four_cc("lcol"), none));
    const auto bytes = ToRgba8(c);
    const bool coloured = bytes != std::array<std::uint8_t, 4>{0, 0, 0, 0};
    const entity_colour_value colour = coloured ? true_colour(c) : entity_colour_value{};
    // Triangles naming a vertex the mesh lacks are left out.
    const std::size_t n = m.vertices.size();
    std::vector<std::array<std::uint32_t, 3>> faces;
    faces.reserve(m.triangles.size());
    for (const auto& t : m.triangles)
        if (t[0] < n && t[1] < n && t[2] < n)
            faces.push_back(t);
    if (n <= kPolyfaceMost && faces.size() <= kPolyfaceMost) {
        // One polyface of all the vertices in their order.
        polyface(m.vertices, faces, colour);
        return;
    }
    // Several polyfaces, each taking triangles in order while its vertices and faces fit; a
    // vertex shared by two of them is written in both.
    std::vector<std::uint32_t> local(n, UINT32_MAX);
    std::vector<std::uint32_t> used;
    std::vector<vertex3d<double, double>> part_vertices;
    std::vector<std::array<std::uint32_t, 3>> part_faces;
    const auto flush = [&] {
        part_vertices.clear();
        for (const auto i : used) {
            part_vertices.push_back(m.vertices[i]);
            local[i] = UINT32_MAX;
        }
        polyface(part_vertices, part_faces, colour);
        used.clear();
        part_faces.clear();
    };
    for (const auto& t : faces) {
        std::size_t fresh = 0;
        for (int k = 0; k < 3; ++k)
            fresh += local[t[k]] == UINT32_MAX && (k == 0 || t[k] != t[0]) && (k < 2 || t[2] != t[1]) ? 1 : 0;
        if (used.size() + fresh > kPolyfaceMost || part_faces.size() + 1 > kPolyfaceMost)
            flush();
        std::array<std::uint32_t, 3> f{};
        for (int k = 0; k < 3; ++k) {
            if (local[t[k]] == UINT32_MAX) {
                local[t[k]] = static_cast<std::uint32_t>(used.size());
                used.push_back(t[k]);
            }
            f[k] = local[t[k]];
        }
        part_faces.push_back(f);
    }
    if (!part_faces.empty())
        flush();
}

void write_primitive::polyface(const std::vector<vertex3d<double, double>>& vertices,
                               const std::vector<std::array<std::uint32_t, 3>>& faces,
                               const entity_colour_value& colour)
{
    auto& w = m_b.w();
    const auto handle = w.next_handle();
    m_b.begin_entity("POLYLINE", handle, m_layer, colour, std::nullopt);
    w.raw(100, "AcDbPolyFaceMesh");
    w.integer(66, 1);
    w.point(10, 0, 0, 0);
    w.integer(70, 64);
    w.integer(71, static_cast<std::int64_t>(vertices.size()));
    w.integer(72, static_cast<std::int64_t>(faces.size()));
    for (const auto& v : vertices) {
        m_b.begin_entity("VERTEX", w.next_handle(), m_layer, colour, std::nullopt, handle);
        w.raw(100, "AcDbVertex");
        w.raw(100, "AcDbPolyFaceMeshVertex");
        w.point(10, v.x, v.y, v.z);
        w.integer(70, 192);
    }
    for (const auto& f : faces) {
        m_b.begin_entity("VERTEX", w.next_handle(), m_layer, colour, std::nullopt, handle);
        w.raw(100, "AcDbFaceRecord");
        w.point(10, 0, 0, 0);
        w.integer(70, 128);
        // 1-based; all edges visible.
        w.integer(71, static_cast<std::int64_t>(f[0]) + 1);
        w.integer(72, static_cast<std::int64_t>(f[1]) + 1);
        w.integer(73, static_cast<std::int64_t>(f[2]) + 1);
    }
    m_b.begin_entity("SEQEND", w.next_handle(), m_layer, colour, std::nullopt, handle);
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
    const std::string version = written_version(version_index);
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
    const auto failures = detail::run_jobs(
        units.size(), [&](std::size_t i) { write_part(version, units[i], layers[units[i].layer], options, true); });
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

}  // namespace drawing

std::string write_drawing_text(const group& root, const dwg_write_options& options, int version_index)
{
    std::string text;
    drawing::write_drawing_to(root, options, version_index, [&text](const std::string& piece) { text += piece; });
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
    drawing::write_drawing_to(root, options, version_index, [&](const std::string& piece) {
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
