#pragma once
// What the conversions of entities share: reading tags in order, bulge vertices, and the
// context of one entity's conversion.
#include "cad/dxf/EntityConversion.h"
#include "cad/dxf/GroupCodes.h"
#include "cad/geometry/FourCC.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace Zel::cad::dxf::conversion {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

inline vertex<double> xy(const point& p) { return {p.x, p.y}; }

// The vertices of a polyline-type path or LWPOLYLINE: (x, y, bulge) from 10/20/42, each 42
// belonging to the vertex before it.
struct bulge_vertex {
    double x = 0, y = 0, bulge = 0;
};

std::vector<bulge_vertex> read_bulge_vertices(tag_span tags, std::size_t first, std::size_t end, std::size_t limit);

// Reads tags in order from a position.
class tag_cursor {
public:
    tag_cursor(tag_span tags, std::size_t pos) : m_tags(tags), m_pos(pos) {}
    bool done() const { return m_pos >= m_tags.size(); }
    const tag& peek() const { return m_tags[m_pos]; }
    std::size_t pos() const { return m_pos; }
    void skip() { ++m_pos; }
    void seek(std::size_t pos) { m_pos = pos; }
    // The value of the next tag of `code`, skipping none: throws when the next tag differs.
    double real(int code)
    {
        expect(code);
        return to_double(m_tags[m_pos++].value);
    }
    std::int64_t integer(int code)
    {
        expect(code);
        return to_int(m_tags[m_pos++].value);
    }
    // The value of `code` when the next tag has it, else the fallback.
    double optional_real(int code, double fallback)
    {
        if (!done() && peek().code == code)
            return to_double(m_tags[m_pos++].value);
        return fallback;
    }
    std::int64_t optional_integer(int code, std::int64_t fallback)
    {
        if (!done() && peek().code == code)
            return to_int(m_tags[m_pos++].value);
        return fallback;
    }

private:
    void expect(int code) const
    {
        if (done() || m_tags[m_pos].code != code)
            throw dxf_error("DXF: group code " + std::to_string(code) + " expected in a boundary path");
    }
    tag_span m_tags;
    std::size_t m_pos;
};

// A count of a file, limited to what the remaining tags can hold.
inline std::size_t bounded_count(std::int64_t n, const tag_cursor& c, std::size_t total)
{
    if (n < 0)
        throw dxf_error("DXF: negative count in a boundary path");
    const std::size_t left = total - std::min(total, c.pos());
    if (static_cast<std::uint64_t>(n) > left)
        throw dxf_error("DXF: count beyond the entity's data in a boundary path");
    return static_cast<std::size_t>(n);
}

}  // namespace Zel::cad::dxf::conversion

namespace Zel::cad::dxf {

struct read_primitive::context {
    group& layer_group;
    const chain& c;
    face_list& faces;

    point map(const point& p) const { return c.forward(p); }
    vertex<double> map2(const point& p) const { return conversion::xy(map(p)); }
    color layer_colour() const { return layer_group.get_colour_property(four_cc("lcol"), color{0, 0, 0, 1}); }
};

namespace conversion {

// The map of an object coordinate system (the arbitrary-axis algorithm) to the world, with
// the plane lifted to `elevation`.
affine_3d ocs_map(const point& normal, double elevation = 0);

// The plan view of the curve p(t) = centre + u cos t + v sin t of a plane, t from t0 to t1
// (either way), where `plane` maps the curve's coordinates to the entity's: a circular arc
// when the chain keeps it circular, else an elliptical arc.
std::unique_ptr<geom::primitive> mapped_conic(const chain& c, const affine_3d& plane, const point& centre,
                                              const point& u, const point& v, double t0, double t1);
// The arc of a bulge b != 0 from q1 to q2 of the plane, through the chain.
std::unique_ptr<geom::primitive> mapped_bulge(const chain& c, const affine_3d& plane, const vertex<double>& q1,
                                              const vertex<double>& q2, double b);
// The plan-view direction (radians from +x) and length of a vector of the plane.
double plan_angle(const chain& c, const affine_3d& plane, const point& v);
double plan_length(const chain& c, const affine_3d& plane, const point& v);

}  // namespace conversion

}  // namespace Zel::cad::dxf
