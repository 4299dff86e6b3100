/*
 * Runs a boolean operation as one pass over two areas, with the operation fixed at construction
 * and the work started by run. The records refer to one another through raw pointers and own
 * nothing. The sweep holds them in pools, and separate head pointers such as m_aet and m_out give
 * entry to the lists threaded through them.
 */
#pragma once
// The scanbeam sweep of the boolean operations on areas (AreaOperations.cpp): its edge,
// bound and contour records, and the sweep that owns them. Used by the cad library only.
#include "cad/geometry/Area.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace Zel::cg::area_sweep {

// Does not scale with the coordinates: from 2^23 (8388608) up, neighbouring doubles lie about
// 1.9e-9 apart, so there only equal values fall within it.
inline constexpr double EPS = 1e-9;  // absolute: bundling and the crossing test only
inline constexpr const char* kMalformed = "malformed area given as input to area binary operation";

// Unscoped, so the values here and below convert to int and can index two-element arrays directly.
enum { ABOVE = 0, BELOW = 1 };
enum { CLIP = 0, SUBJ = 1 };
enum { LEFT = 0, RIGHT = 1 };
enum bundle_state { ALONE = 0, HEAD = 1, TAIL = 2 };
// Row of the table below; exists must be 1 to 3, as 0 would give a negative column. From BOTTOM
// with exists 3 and parity 0 the column is (3 - 1) * 2 + 0 = 4, which gives TOP.
enum horizontal_state { NONE = 0, BOTTOM = 1, TOP = 2 };

// [state][(exists - 1) * 2 + parity]
inline constexpr int next_horizontal_state[3][6] = {
    {BOTTOM, TOP, TOP, BOTTOM, NONE, NONE},
    {NONE, NONE, NONE, NONE, TOP, TOP},
    {NONE, NONE, NONE, NONE, BOTTOM, BOTTOM},
};

struct output_contour;

struct contour_vertex {
    double x;
    double y;
    contour_vertex* next;
};

struct output_contour {
    contour_vertex* v[2];
    output_contour* next;
    output_contour* proxy;
    bool hole;
    bool active;
};

// Several independent sets of links let one edge sit in more than one list at once; relinking one
// set leaves the others as they were.
struct sweep_edge {
    vertex<double> bot, top;
    double xb = 0, xt = 0, dx = 0;
    int type = 0;
    bool bundle[2][2] = {{false, false}, {false, false}};
    bool bside[2] = {false, false};
    int bstate[2] = {ALONE, ALONE};
    output_contour* outp[2] = {nullptr, nullptr};
    sweep_edge* prev = nullptr;
    sweep_edge* next = nullptr;
    sweep_edge* pred = nullptr;
    sweep_edge* succ = nullptr;
    sweep_edge* next_bound = nullptr;
    std::size_t order = 0;  // place among the edges that take part in crossings
};

struct local_minimum {
    double y;
    sweep_edge* first_bound;
    local_minimum* next;
};

struct crossing {
    sweep_edge* e0;
    sweep_edge* e1;
    double x, y;
    crossing* next;
};

// Keeps its own xb, xt and dx, so changing them here leaves the edge untouched.
struct sorted_edge {
    sweep_edge* edge;
    double xb, xt, dx;
    sorted_edge* prev;
};

// Everything one sweep allocates; released together when the call returns.
class sweep {
public:
    sweep(area_operation op) : m_op(op) {}

    bool run(const area& subject, const area& clip, area& out);

private:
    void build_local_minima(const area& a, int type);
    local_minimum* add_new_bounds(local_minimum* lm, double yb);
    void mark_bundles(double yb);
    // parity is passed as a pointer, so writes to it reach the caller's array.
    void add_bottom_vertices(double yb, bool parity[2]);
    void advance_edges(double yb, double yt, bool last);
    std::vector<crossing*> ordered_crossings(double dy);
    void add_crossing_vertices(const std::vector<crossing*>& crossings, double yb);
    void hand_over(double yt);
    void collect_rings(area& out) const;
    void insert_bound(sweep_edge* bound);
    void add_to_aet(sweep_edge* edge);
    void add_sorted_edge(sweep_edge* edge, double dy);
    void add_crossing(sweep_edge* e0, sweep_edge* e1, double x, double y);
    void swap_in_aet(sweep_edge* e0, sweep_edge* e1);

    output_contour* start_contour(sweep_edge* edge, double x, double y);
    void add_left(output_contour* p, double x, double y);
    void add_right(output_contour* p, double x, double y);
    void join_left(output_contour* p, output_contour* q);
    void join_right(output_contour* p, output_contour* q);
    contour_vertex* new_vertex(double x, double y, contour_vertex* next);

    area_operation m_op;
    // A deque because growth at the end leaves earlier elements where they are; a vector could
    // move them and break the links.
    std::deque<sweep_edge> m_edges;
    std::deque<local_minimum> m_minima_pool;
    local_minimum* m_minima = nullptr;
    // Plain values that nothing points to, so reallocating or sorting is harmless.
    std::vector<double> m_scanbeams;
    sweep_edge* m_aet = nullptr;
    // Clearing this pool ends the life of its records, so m_crossings must be reset with it.
    std::deque<crossing> m_crossing_pool;
    crossing* m_crossings = nullptr;
    std::deque<sorted_edge> m_sorted_pool;
    sorted_edge* m_sorted = nullptr;
    std::deque<output_contour> m_contours;
    output_contour* m_out = nullptr;
    std::deque<contour_vertex> m_vertices;
};

}  // namespace Zel::cg::area_sweep
