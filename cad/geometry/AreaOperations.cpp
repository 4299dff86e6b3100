// Boolean operations on areas by a scanbeam sweep (see Area.h).
#include "cad/geometry/Area.h"
#include "cad/geometry/AreaSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Zel::cg {

// Combines two areas by sweeping upwards in y. apply_area_operation screens the input, sweep::run
// walks the scanbeams between consecutive vertex heights, and the contours it builds become rings
// that are split where they touch themselves. The steps of a scanbeam share the active edge list
// m_aet and the ABOVE and BELOW states of its edges, so their order in run is fixed. Vertices are
// added at scanbeam bottoms and at the crossings inside. The signed area computed here sets the
// orientation of the result's rings and decides whether a split-off piece is a hole.
double ring_signed_area(const area_ring& ring)
{
    const std::size_t n = ring.size();
    if (n < 3)
        return 0.0;
    // Counter-clockwise rings come out positive with y up: for (0,0), (2,0), (2,2), (0,2) the
    // terms are 0, 4, 4 and 0, so the area is 4.
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const vertex<double>& prev = ring[(i + n - 1) % n];
        const vertex<double>& next = ring[(i + 1) % n];
        sum += ring[i].x * (next.y - prev.y);
    }
    return sum / 2;
}

namespace area_sweep {
namespace {

// Quadrant flags of a result vertex: which of its four quadrants lie inside the result.
struct quadrants {
    bool tl, tr, bl, br;
    // This bit order must match vertex_class: with only tl and bl inside the code is 8 + 2 = 10,
    // which is LED.
    int code() const { return (tl << 3) | (tr << 2) | (bl << 1) | static_cast<int>(br); }
};

// Each value is a possible result of quadrants::code(), so the numbers cannot be rearranged.
// EMPTY, FUL, BED and TED fall to the default branch of both switches: no boundary, or one running
// straight on horizontally, needs no vertex.
enum vertex_class {
    EMPTY = 0,
    ERI = 1,
    EMN = 2,
    BED = 3,
    EMX = 4,
    RED = 5,
    EMM = 6,
    IRI = 7,
    ELI = 8,
    IMM = 9,
    LED = 10,
    IMX = 11,
    TED = 12,
    IMN = 13,
    ILI = 14,
    FUL = 15,
};

bool combine(area_operation op, bool c, bool s)
{
    // Difference shares the test of intersection because run starts the clip parity as inside. c
    // therefore arrives inverted, and a point in the subject but outside the clip area has c and s
    // both true.
    switch (op) {
    case op_intersection:
    case op_difference: return c && s;
    case op_exclusive_or: return c != s;
    case op_union: return c || s;
    }
    return false;
}

}  // namespace

// New bounds: the local minimum at the scanbeam bottom enters the active edges.
local_minimum* sweep::add_new_bounds(local_minimum* lm, double yb)
{
    // Exact comparison works because both heights are unchanged copies of a vertex y. insert_bound
    // keeps one node per height, so at most one node can match.
    if (lm && lm->y == yb) {
        for (sweep_edge* b = lm->first_bound; b;) {
            sweep_edge* nb = b->next_bound;
            add_to_aet(b);
            b = nb;
        }
        lm = lm->next;
    }
    return lm;
}

// Bundles of coincident edges.
void sweep::mark_bundles(double yb)
{
    for (sweep_edge* e = m_aet; e; e = e->next) {
        // An edge that ends at yb has no part in the scanbeam above, so its flag is false. The
        // flag for the other area is set only by merging coincident edges below.
        e->bundle[ABOVE][e->type] = e->top.y != yb;
        e->bundle[ABOVE][!e->type] = false;
        e->bstate[ABOVE] = ALONE;
    }
    if (m_aet) {
        sweep_edge* e0 = m_aet;
        for (sweep_edge* e = m_aet->next; e; e = e->next) {
            // Edges that end here are passed over without becoming e0, so they do not separate two
            // coincident edges that go on upwards.
            if (!e->bundle[ABOVE][e->type])
                continue;
            // The first e0 is taken unchecked from the list head and may end at yb, hence the last
            // condition.
            if (std::fabs(e0->xb - e->xb) <= EPS && std::fabs(e0->dx - e->dx) <= EPS && e0->top.y != yb) {
                const int t = e->type;
                // The later edge becomes HEAD and speaks for the whole bundle, while the earlier
                // one is cleared to TAIL. Flags combine by parity: two coincident subject edges
                // give true != true, so they cancel, while a subject and a clip edge leave both
                // flags set.
                e->bundle[ABOVE][t] = e->bundle[ABOVE][t] != e0->bundle[ABOVE][t];
                e->bundle[ABOVE][!t] = e0->bundle[ABOVE][!t];
                e->bstate[ABOVE] = HEAD;
                e0->bundle[ABOVE][CLIP] = e0->bundle[ABOVE][SUBJ] = false;
                e0->bstate[ABOVE] = TAIL;
            }
            e0 = e;
        }
    }
}

// Result vertices on the scanbeam bottom; `parity` is the inside state left of the next edge.
void sweep::add_bottom_vertices(double yb, bool parity[2])
{
    int horiz[2] = {NONE, NONE};
    // px is the x of the last vertex placed on this scanline. It starts at the lowest double so
    // that it differs from ordinary coordinates.
    double px = std::numeric_limits<double>::lowest();
    // cf carries the contour whose boundary runs along the scanline from one edge to the next.
    output_contour* cf = nullptr;
    for (sweep_edge* e = m_aet; e; e = e->next) {
        int exists[2];
        // 1 means the edge only goes up from yb, 2 that it only comes from below, 3 both, and 0
        // that this area has no edge here.
        for (int k = 0; k < 2; ++k)
            exists[k] = e->bundle[ABOVE][k] + 2 * e->bundle[BELOW][k];
        if (!exists[CLIP] && !exists[SUBJ])
            continue;
        // Kept for add_crossing_vertices, which needs the state left of each edge and flips it as
        // edges change places.
        e->bside[CLIP] = parity[CLIP];
        e->bside[SUBJ] = parity[SUBJ];
        const bool pc = parity[CLIP], ps = parity[SUBJ];
        const bool hc = horiz[CLIP] != NONE, hs = horiz[SUBJ] != NONE;
        const bool ac = e->bundle[ABOVE][CLIP], as = e->bundle[ABOVE][SUBJ];
        const bool wc = e->bundle[BELOW][CLIP], ws = e->bundle[BELOW][SUBJ];
        bool contributing;
        switch (m_op) {
        case op_intersection:
        case op_difference:
            // An edge of one area can bound the intersection only where the other area is inside
            // or has a horizontal edge on this line. Where both have an edge, equal parity also
            // counts. The union case below tests for outside instead.
            contributing = (exists[CLIP] && (ps || hs)) || (exists[SUBJ] && (pc || hc)) ||
                           (exists[CLIP] && exists[SUBJ] && pc == ps);
            break;
        case op_exclusive_or: contributing = exists[CLIP] || exists[SUBJ]; break;
        default:
            contributing = (exists[CLIP] && (!ps || hs)) || (exists[SUBJ] && (!pc || hc)) ||
                           (exists[CLIP] && exists[SUBJ] && pc == ps);
            break;
        }
        // parity describes the scanbeam above yb, so br and bl are the states there before and
        // after this edge, and tr and tl are those below the line. A horizontal edge in progress
        // makes above and below differ. A lone subject edge rising from outside sets only bl in a
        // union: code 2, EMN.
        const quadrants q{combine(m_op, (pc != hc) != wc, (ps != hs) != ws), combine(m_op, pc != hc, ps != hs),
                          combine(m_op, pc != ac, ps != as), combine(m_op, pc, ps)};
        // The parity moves past the edge only after q has used its old value, and before the table
        // lookup, which takes the new one. The column runs from 0 (exists 1, parity 0) to 5
        // (exists 3, parity 1).
        parity[CLIP] = parity[CLIP] != ac;
        parity[SUBJ] = parity[SUBJ] != as;
        for (int k = 0; k < 2; ++k)
            if (exists[k])
                horiz[k] = next_horizontal_state[horiz[k]][(exists[k] - 1) * 2 + parity[k]];
        if (!contributing)
            continue;

        const double x = e->xb;
        switch (q.code()) {
        case EMN:
        case IMN:
            start_contour(e, x, yb);
            px = x;
            cf = e->outp[ABOVE];
            break;
        case ERI:
            // At a pointed minimum both edges have the same x and start_contour has already placed
            // the vertex; without this test it would appear twice.
            if (x != px) {
                add_right(cf, x, yb);
                px = x;
            }
            e->outp[ABOVE] = cf;
            cf = nullptr;
            break;
        case ELI:
            if (!e->outp[BELOW])
                throw std::runtime_error(kMalformed);
            add_left(e->outp[BELOW], x, yb);
            px = x;
            cf = e->outp[BELOW];
            break;
        case EMX:
            if (x != px) {
                add_left(cf, x, yb);
                px = x;
            }
            // Two contours meet at a maximum: the one carried along the line and the one coming up
            // this edge. If they are already one, the ring closes.
            join_right(cf, e->outp[BELOW]);
            cf = nullptr;
            break;
        case ILI:
            if (x != px) {
                add_left(cf, x, yb);
                px = x;
            }
            e->outp[ABOVE] = cf;
            cf = nullptr;
            break;
        case IRI:
            if (!e->outp[BELOW])
                throw std::runtime_error(kMalformed);
            add_right(e->outp[BELOW], x, yb);
            px = x;
            cf = e->outp[BELOW];
            e->outp[BELOW] = nullptr;
            break;
        case IMX:
        case IMM:
            if (x != px) {
                add_right(cf, x, yb);
                px = x;
            }
            join_left(cf, e->outp[BELOW]);
            cf = nullptr;
            e->outp[BELOW] = nullptr;
            // The area closes below and opens again above at the same point, so a second contour
            // starts there with its own vertex.
            if (q.code() == IMM) {
                start_contour(e, x, yb);
                cf = e->outp[ABOVE];
            }
            break;
        case EMM:
            if (x != px) {
                add_left(cf, x, yb);
                px = x;
            }
            join_right(cf, e->outp[BELOW]);
            e->outp[BELOW] = nullptr;
            start_contour(e, x, yb);
            cf = e->outp[ABOVE];
            break;
        case LED:
        case RED:
            if (!e->outp[BELOW])
                throw std::runtime_error(kMalformed);
            // The boundary simply passes through. A vertex is needed only where a new edge begins;
            // if the line is just the height of some other vertex, the edge goes straight on.
            if (e->bot.y == yb) {
                if (q.code() == LED)
                    add_left(e->outp[BELOW], x, yb);
                else
                    add_right(e->outp[BELOW], x, yb);
            }
            e->outp[ABOVE] = e->outp[BELOW];
            px = x;
            break;
        default: break;
        }
    }
}

// Edges ending at the scanbeam bottom leave; the others get their x at the top (unless `last`).
void sweep::advance_edges(double yb, double yt, bool last)
{
    for (sweep_edge* e = m_aet; e;) {
        sweep_edge* next = e->next;
        // hand_over has already replaced ending edges that have a successor, so the ones found
        // here are the tops of their bounds. They stay in the list until now because
        // add_bottom_vertices needs their BELOW state.
        if (e->top.y == yb) {
            sweep_edge* prev = e->prev;
            if (prev)
                prev->next = next;
            else
                m_aet = next;
            if (next)
                next->prev = prev;
            // The HEAD of a bundle holds its contour. When it leaves, the neighbouring TAIL
            // inherits the contour, and becomes HEAD itself if another TAIL stands before it.
            if (e->bstate[BELOW] == HEAD && prev && prev->bstate[BELOW] == TAIL) {
                prev->outp[BELOW] = e->outp[BELOW];
                prev->bstate[BELOW] = ALONE;
                if (prev->prev && prev->prev->bstate[BELOW] == TAIL)
                    prev->bstate[BELOW] = HEAD;
            }
        } else if (!last) {
            // An edge that ends at yt takes its exact end point, so edges sharing that vertex get
            // the same x with no rounding difference.
            e->xt = e->top.y == yt ? e->top.x : e->bot.x + e->dx * (yt - e->bot.y);
        }
        e = next;
    }
}

// Crossings inside the scanbeam, in an order that meets each pair as neighbours.
std::vector<crossing*> sweep::ordered_crossings(double dy)
{
    m_sorted = nullptr;
    m_crossings = nullptr;
    // A HEAD takes part even when its flags have cancelled, since its bundle must still change
    // places with others. TAIL edges are left out and move along with their HEAD.
    for (sweep_edge* e = m_aet; e; e = e->next)
        if (e->bstate[ABOVE] == HEAD || e->bundle[ABOVE][CLIP] || e->bundle[ABOVE][SUBJ])
            add_sorted_edge(e, dy);

    // Where several edges cross in (nearly) one point, rounding can list their crossings in
    // an order that meets a pair before the edges between them have moved aside. Take the
    // crossings so that each pair is neighbours in the current order when it comes up
    // (the fix-up the Clipper library describes for its sweep).
    std::vector<sweep_edge*> order;
    for (sweep_edge* e = m_aet; e; e = e->next)
        if (e->bstate[ABOVE] == HEAD || e->bundle[ABOVE][CLIP] || e->bundle[ABOVE][SUBJ]) {
            e->order = order.size();
            order.push_back(e);
        }
    std::vector<crossing*> crossings;
    for (crossing* c = m_crossings; c; c = c->next)
        crossings.push_back(c);
    auto neighbours = [](const crossing* c) { return c->e1->order == c->e0->order + 1; };
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        // A pair that is not yet adjacent is exchanged with the first later crossing whose pair
        // is. If there is none, no valid sequence can be found and the operation is abandoned by
        // an exception.
        if (!neighbours(crossings[i])) {
            std::size_t j = i + 1;
            while (j < crossings.size() && !neighbours(crossings[j]))
                ++j;
            if (j == crossings.size())
                throw std::runtime_error(kMalformed);
            std::swap(crossings[i], crossings[j]);
        }
        std::swap(order[crossings[i]->e0->order], order[crossings[i]->e1->order]);
        // The positions are updated at once, because the neighbour test for the next crossing
        // depends on them.
        std::swap(crossings[i]->e0->order, crossings[i]->e1->order);
    }
    return crossings;
}

// Result vertices at the crossings; the crossing edges swap places.
void sweep::add_crossing_vertices(const std::vector<crossing*>& crossings, double yb)
{
    for (crossing* c : crossings) {
        sweep_edge* e0 = c->e0;
        sweep_edge* e1 = c->e1;
        const bool a0[2] = {e0->bundle[ABOVE][CLIP], e0->bundle[ABOVE][SUBJ]};
        const bool a1[2] = {e1->bundle[ABOVE][CLIP], e1->bundle[ABOVE][SUBJ]};
        // A bundle whose edges cancelled out bounds nothing, so its crossing adds no vertex, but
        // the edges still change places below.
        if ((a0[CLIP] || a0[SUBJ]) && (a1[CLIP] || a1[SUBJ])) {
            output_contour* p = e0->outp[ABOVE];
            output_contour* qc = e1->outp[ABOVE];
            const double x = c->x;
            // Crossing heights are measured from the scanbeam bottom.
            const double y = c->y + yb;
            bool in[2];
            // in[k] is the state of area k in the wedge between e0 and e1 just below the crossing:
            // right of e0 if e0 carries an edge of k, else left of e1, else the state common to
            // both.
            for (int k = 0; k < 2; ++k)
                in[k] = (a0[k] && !e0->bside[k]) || (a1[k] && e1->bside[k]) ||
                        (!a0[k] && !a1[k] && e0->bside[k] && e1->bside[k]);
            // Starting from that wedge (tr), passing e1 gives the region to the right (tl),
            // passing e0 the region to the left (br), and passing both the wedge above (bl). If
            // only the wedge above is inside, the code is 2 and a contour starts.
            const quadrants q{combine(m_op, in[CLIP] != a1[CLIP], in[SUBJ] != a1[SUBJ]),
                              combine(m_op, in[CLIP], in[SUBJ]),
                              combine(m_op, (in[CLIP] != a1[CLIP]) != a0[CLIP], (in[SUBJ] != a1[SUBJ]) != a0[SUBJ]),
                              combine(m_op, in[CLIP] != a0[CLIP], in[SUBJ] != a0[SUBJ])};
            switch (q.code()) {
            case EMN:
            case IMN:
                start_contour(e0, x, y);
                e1->outp[ABOVE] = e0->outp[ABOVE];
                break;
            case ERI:
            case ILI:
                if (p) {
                    if (q.code() == ERI)
                        add_right(p, x, y);
                    else
                        add_left(p, x, y);
                    // The contour does not follow its edge through the crossing. It continues on
                    // the other edge, which bounds the region from here on.
                    e1->outp[ABOVE] = p;
                    e0->outp[ABOVE] = nullptr;
                }
                break;
            case ELI:
            case IRI:
                if (qc) {
                    if (q.code() == ELI)
                        add_left(qc, x, y);
                    else
                        add_right(qc, x, y);
                    e0->outp[ABOVE] = qc;
                    e1->outp[ABOVE] = nullptr;
                }
                break;
            case EMX:
            case EMM:
                if (p && qc) {
                    add_left(p, x, y);
                    join_right(p, qc);
                    e0->outp[ABOVE] = e1->outp[ABOVE] = nullptr;
                    if (q.code() == EMM) {
                        start_contour(e0, x, y);
                        e1->outp[ABOVE] = e0->outp[ABOVE];
                    }
                }
                break;
            case IMX:
            case IMM:
                if (p && qc) {
                    add_right(p, x, y);
                    join_left(p, qc);
                    e0->outp[ABOVE] = e1->outp[ABOVE] = nullptr;
                    if (q.code() == IMM) {
                        start_contour(e0, x, y);
                        e1->outp[ABOVE] = e0->outp[ABOVE];
                    }
                }
                break;
            default: break;
            }
        }
        // Each edge now has the other on its opposite side, so its stored left-hand state flips
        // for every area of which the other carries an edge.
        for (int k = 0; k < 2; ++k) {
            if (a0[k])
                e1->bside[k] = !e1->bside[k];
            if (a1[k])
                e0->bside[k] = !e0->bside[k];
        }
        swap_in_aet(e0, e1);
    }
}

// The next scanbeam: finished edges hand over to their successors.
void sweep::hand_over(double yt)
{
    for (sweep_edge* e = m_aet; e;) {
        sweep_edge* next = e->next;
        sweep_edge* succ = e->succ;
        if (e->top.y == yt && succ) {
            // The successor takes over the contour, bundle state and list position of the finished
            // edge. Its xb was already set to its own bottom point when the bound was built.
            succ->outp[BELOW] = e->outp[ABOVE];
            succ->bstate[BELOW] = e->bstate[ABOVE];
            succ->bundle[BELOW][CLIP] = e->bundle[ABOVE][CLIP];
            succ->bundle[BELOW][SUBJ] = e->bundle[ABOVE][SUBJ];
            sweep_edge* prev = e->prev;
            if (prev)
                prev->next = succ;
            else
                m_aet = succ;
            if (next)
                next->prev = succ;
            succ->prev = prev;
            succ->next = next;
        } else {
            // An edge without a successor also comes here when it ends at yt; it is removed in the
            // next scanbeam.
            e->outp[BELOW] = e->outp[ABOVE];
            e->bstate[BELOW] = e->bstate[ABOVE];
            e->bundle[BELOW][CLIP] = e->bundle[ABOVE][CLIP];
            e->bundle[BELOW][SUBJ] = e->bundle[ABOVE][SUBJ];
            e->xb = e->xt;
        }
        e->outp[ABOVE] = nullptr;
        e = next;
    }
}

// The result's rings, outer clockwise and holes counter-clockwise.
void sweep::collect_rings(area& out) const
{
    out.clear();
    for (output_contour* c = m_out; c; c = c->next) {
        // Joined contours have handed their vertices to another one; skipping them keeps each ring
        // from being output more than once.
        if (!c->active)
            continue;
        area_ring ring;
        ring.inner = c->proxy->hole;
        for (contour_vertex* v = c->proxy->v[LEFT]; v; v = v->next)
            ring.push_back({v->x, v->y});
        if (ring.size() < 3)
            continue;
        const double a = ring_signed_area(ring);
        // A hole with negative area and an outer ring with positive or zero area are turned round,
        // whatever order the vertices were collected in.
        if ((a < 0 && ring.inner) || (a >= 0 && !ring.inner))
            std::reverse(ring.points.begin(), ring.points.end());
        out.push_back(std::move(ring));
    }
}

bool sweep::run(const area& subject, const area& clip, area& out)
{
    // Both areas must be entered before the heights are sorted, since each call appends to
    // m_scanbeams.
    build_local_minima(clip, CLIP);
    build_local_minima(subject, SUBJ);
    if (!m_minima)
        return false;
    std::sort(m_scanbeams.begin(), m_scanbeams.end());
    m_scanbeams.erase(std::unique(m_scanbeams.begin(), m_scanbeams.end()), m_scanbeams.end());

    // For a difference the far left counts as inside the clip area, which inverts that area
    // throughout the sweep.
    bool parity[2] = {m_op == op_difference, false};
    local_minimum* lm = m_minima;

    for (std::size_t sb = 0; sb < m_scanbeams.size(); ++sb) {
        const double yb = m_scanbeams[sb];
        const bool last = sb + 1 == m_scanbeams.size();
        const double yt = last ? yb : m_scanbeams[sb + 1];

        lm = add_new_bounds(lm, yb);
        mark_bundles(yb);
        add_bottom_vertices(yb, parity);
        advance_edges(yb, yt, last);
        // The highest line has no scanbeam above it, so it only closes contours and drops the
        // edges that end there.
        if (last)
            break;
        add_crossing_vertices(ordered_crossings(yt - yb), yb);
        hand_over(yt);
    }
    collect_rings(out);
    return true;
}

}  // namespace area_sweep

namespace {

// Splits rings that pass twice through one point, then drops rings of fewer than 3 points.
void split_touching_rings(area& a)
{
    // The size is read afresh each time round, so pieces appended below are examined for repeated
    // points as well.
    for (std::size_t r = 0; r < a.size(); ++r) {
        for (std::size_t i = 0; i < a[r].size(); ++i) {
            for (std::size_t j = i + 1; j < a[r].size(); ++j) {
                if (!(a[r][j] == a[r][i]))
                    continue;
                // The loop from the first occurrence up to the second is cut out. In A Q B C Q D,
                // with i = 1 and j = 4, the piece is Q B C and A Q D remains.
                area_ring piece;
                piece.points.assign(a[r].points.begin() + static_cast<std::ptrdiff_t>(i),
                                    a[r].points.begin() + static_cast<std::ptrdiff_t>(j));
                a[r].points.erase(a[r].points.begin() + static_cast<std::ptrdiff_t>(i),
                                  a[r].points.begin() + static_cast<std::ptrdiff_t>(j));
                // Outer rings are clockwise at this point, so a piece with negative area is an
                // outer ring and any other is marked as a hole.
                piece.inner = !(ring_signed_area(piece) < 0);
                a.push_back(std::move(piece));
                j = i;  // the same position now holds Q: look again from it
            }
        }
    }
    a.erase(std::remove_if(a.begin(), a.end(), [](const area_ring& r) { return r.size() < 3; }), a.end());
}

}  // namespace

void apply_area_operation(area_operation operation, const area& subject, const area& clip, area& result)
{
    // A NaN would leave the scanbeam sort without an order.
    for (const area* a : {&subject, &clip})
        for (const area_ring& ring : *a)
            for (const vertex<double>& p : ring)
                if (!std::isfinite(p.x) || !std::isfinite(p.y))
                    throw std::runtime_error("area coordinates not finite");
    // These are the combinations that are empty whatever the other operand holds; a union or
    // exclusive or with one empty side still goes through the sweep.
    if ((subject.empty() && (clip.empty() || operation == op_intersection || operation == op_difference)) ||
        (clip.empty() && operation == op_intersection)) {
        result.clear();
        return;
    }
    // The result is built apart and moved over at the end, so `result` may be the same object as
    // an operand, and it is unchanged if the sweep throws.
    area out;
    area_sweep::sweep s(operation);
    s.run(subject, clip, out);
    split_touching_rings(out);
    result = std::move(out);
}

area intersect_areas(const area& a, const area& b)
{
    area r;
    apply_area_operation(op_intersection, a, b, r);
    return r;
}

area subtract_areas(const area& a, const area& b)
{
    area r;
    apply_area_operation(op_difference, a, b, r);
    return r;
}

area exclusive_or_areas(const area& a, const area& b)
{
    area r;
    apply_area_operation(op_exclusive_or, a, b, r);
    return r;
}

area unite_areas(const area& a, const area& b)
{
    area r;
    apply_area_operation(op_union, a, b, r);
    return r;
}

bool areas_intersect(const area& a, const area& b)
{
    // Returning early also skips the check for finite coordinates that apply_area_operation would
    // make.
    if (a.empty() || b.empty())
        return false;
    return !intersect_areas(a, b).empty();
}

}  // namespace Zel::cg
