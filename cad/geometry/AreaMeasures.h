#pragma once
// Operations on areas besides the boolean ones: point tests with boundary options, measures,
// orientation, splitting into polygons, mitre offsets, and a clean-up that snaps vertices onto
// nearby edges. Coordinates are compared exactly unless a tolerance is given. None of these
// reports errors, except that offset_area and clean_area end with the union of Area.h and
// pass on its error.
#include "cad/geometry/Area.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace Zel::cg {

double distance(const vertex<double>& a, const vertex<double>& b);

// Sum of |signed area| over outer rings minus the same over inner rings.
double net_area(const area& a);
bool has_non_negative_net_area(const area& a);

// True when the point lies exactly on the ring (a vertex or an edge).
bool point_on_ring(const vertex<double>& p, const area_ring& ring);
// Even-odd rule with a ray towards -x; false for a point on the ring.
bool point_strictly_inside_ring(const vertex<double>& p, const area_ring& ring);
// Crossing parity over all rings; a point on a ring's rim counts as crossing it unless the
// option for that kind of ring says to ignore rims.
bool point_in_area_parity(const vertex<double>& p, const area& a, bool ignore_outer_boundary,
                          bool ignore_inner_boundary);
// The parity, inverted when the area's net area is negative (an area of holes only).
bool point_in_area(const vertex<double>& p, const area& a, bool ignore_outer_boundary, bool ignore_inner_boundary);

// Flips every ring's `inner` and reverses its points.
void invert(area& a);
area inverted(const area& a);
// Outer rings counter-clockwise, inner rings clockwise (x right, y up).
void normalize_orientation(area& a);
// One area per outer ring, largest first, each followed by the holes that fall in it.
std::vector<area> split_into_polygons(const area& a);

// Moves every point of a ring by `distance` along its mitre (outward for a counter-clockwise
// ring and a positive distance); rings below 3 points are left as they are.
void offset_ring(std::vector<vertex<double>>& points, double distance);
// normalize_orientation, offset_ring on every ring, then the union of the area with itself.
void offset_area(area& a, double distance);
// Inserts into each edge the area's vertices that lie within `tolerance` of it.
void insert_nearby_vertices(area& a, double tolerance);
// insert_nearby_vertices, removal of vertices on a straight line, then the self-union.
void clean_area(area& a, double tolerance);

}  // namespace Zel::cg

namespace Zel::cad::draw2d {

// Walks all points of an area, ring after ring, skipping empty rings.
class area_point_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = vertex<double>;
    using difference_type = std::ptrdiff_t;
    using pointer = const vertex<double>*;
    using reference = const vertex<double>&;

    area_point_iterator() = default;
    area_point_iterator(cg::area::const_iterator ring, cg::area::const_iterator end);

    reference operator*() const { return m_ring->points[m_point]; }
    pointer operator->() const { return &m_ring->points[m_point]; }
    area_point_iterator& operator++();
    area_point_iterator operator++(int)
    {
        area_point_iterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const area_point_iterator& a, const area_point_iterator& b)
    {
        return a.m_ring == b.m_ring && (a.m_ring == a.m_end || a.m_point == b.m_point);
    }

private:
    void skip_empty();

    cg::area::const_iterator m_ring{};
    cg::area::const_iterator m_end{};
    std::size_t m_point = 0;
};

area_point_iterator points_begin(const cg::area& a);
area_point_iterator points_end(const cg::area& a);

}  // namespace Zel::cad::draw2d
