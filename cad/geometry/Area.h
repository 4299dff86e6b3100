#pragma once
// Planar areas: sets of closed rings, each marked outer or inner (a hole), and the boolean
// operations on two of them.
//
// The boolean operations sweep the plane by scanbeams as in Vatti's polygon clipping (B. R.
// Vatti, "A generic solution to polygon clipping", Communications of the ACM 35(7), 1992,
// doi:10.1145/129902.129906), with coincident edges bundled within an absolute tolerance of
// 1e-9 and every vertex of the result classified by which of its four quadrants lie inside.
// Input rings are read by the even-odd rule, so self-intersecting rings and overlapping rings
// are allowed and `inner` is ignored on input. The result's rings do not cross; outer rings
// run clockwise and holes counter-clockwise (x right, y up), rings that touch themselves are
// split at the touching point, and rings of fewer than 3 points are dropped.
//
// Errors: std::runtime_error "malformed area given as input to area binary operation" when
// the sweep meets an inconsistent contour (for example from coordinates so large or so close
// that the sweep's arithmetic cannot order them), "area coordinates not finite" for a NaN or
// infinite coordinate; the result is then left as it was.
#include "cad/geometry/Vertex.h"

#include <cstddef>
#include <vector>

namespace Zel::cg {

// One closed ring: the closing segment from the last point to the first is implied.
struct area_ring {
    std::vector<vertex<double>> points;
    bool inner = false;

    void push_back(const vertex<double>& p) { points.push_back(p); }
    std::size_t size() const { return points.size(); }
    bool empty() const { return points.empty(); }
    vertex<double>& operator[](std::size_t i) { return points[i]; }
    const vertex<double>& operator[](std::size_t i) const { return points[i]; }
    auto begin() { return points.begin(); }
    auto end() { return points.end(); }
    auto begin() const { return points.begin(); }
    auto end() const { return points.end(); }
};

class area : public std::vector<area_ring> {
public:
    using edge = area_ring;
    using std::vector<area_ring>::vector;
};

enum area_operation { op_intersection = 0, op_difference = 1, op_exclusive_or = 2, op_union = 3 };

// Replaces `result` with subject (op) clip; `result` may be the subject or the clip itself.
void apply_area_operation(area_operation operation, const area& subject, const area& clip, area& result);

area intersect_areas(const area& a, const area& b);
area subtract_areas(const area& a, const area& b);  // a minus b
area exclusive_or_areas(const area& a, const area& b);
area unite_areas(const area& a, const area& b);
// False when either is empty; otherwise whether their intersection has a ring.
bool areas_intersect(const area& a, const area& b);

// Half the sum of x_i (y_{i+1} - y_{i-1}), cyclic: positive counter-clockwise, 0 below 3 points.
double ring_signed_area(const area_ring& ring);

}  // namespace Zel::cg
