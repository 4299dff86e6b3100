// The sweep's bookkeeping: its local minima and scanbeams, the active edge table, the
// crossings of a scanbeam and the result contours (see AreaSweep.h).
#include "cad/geometry/AreaSweep.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zel::cg::area_sweep {

// Builds and maintains the linked structures that run works on. Rings are cut at their lowest
// points into bounds, chains of rising edges linked by succ, which wait in m_minima until
// add_to_aet brings them into the active list. Per scanbeam, add_sorted_edge finds the crossings
// and swap_in_aet carries out each exchange, while contours grow at both ends and are joined
// through proxy. Nodes point into the pools, so a pool must not move its elements when it grows. A
// ring's inner flag is not read; edge parity alone decides what is inside.
void sweep::build_local_minima(const area& a, int type)
{
    std::vector<vertex<double>> kept;
    for (const area_ring& ring : a) {
        const std::size_t n = ring.size();
        kept.clear();
        // Drop the points inside horizontal runs.
        for (std::size_t i = 0; i < n; ++i) {
            const double yp = ring[(i + n - 1) % n].y;
            const double y = ring[i].y;
            const double yn = ring[(i + 1) % n].y;
            if (!(yp == y && yn == y)) {
                kept.push_back(ring[i]);
                m_scanbeams.push_back(y);
            }
        }
        const std::size_t v = kept.size();
        // A ring lying entirely on one height keeps no points and bounds no area.
        if (v == 0)
            continue;
        auto nx = [v](std::size_t i) { return (i + 1) % v; };
        auto pv = [v](std::size_t i) { return (i + v - 1) % v; };

        auto make_bound = [&](std::size_t min, bool forward) {
            auto step = [&](std::size_t i) { return forward ? nx(i) : pv(i); };
            std::size_t count = 1;
            std::size_t max = step(min);
            // The climb must be strict: it ends at the top or at a horizontal edge, so the
            // division for dx below never has a zero height.
            while (kept[step(max)].y > kept[max].y) {
                ++count;
                max = step(max);
            }
            sweep_edge* first = nullptr;
            sweep_edge* last = nullptr;
            std::size_t at = min;
            for (std::size_t k = 0; k < count; ++k) {
                sweep_edge& e = m_edges.emplace_back();
                e.bot = kept[at];
                e.xb = e.bot.x;
                at = step(at);
                e.top = kept[at];
                e.dx = (e.top.x - e.bot.x) / (e.top.y - e.bot.y);
                e.type = type;
                e.bside[CLIP] = m_op == op_difference;
                e.bside[SUBJ] = false;
                e.pred = last;
                if (last)
                    last->succ = &e;
                else
                    first = &e;
                last = &e;
            }
            first->bstate[BELOW] = ALONE;
            first->bundle[BELOW][CLIP] = first->bundle[BELOW][SUBJ] = false;
            insert_bound(first);
        };
        // The two loops place the equality on opposite sides, so a flat bottom gives one bound per
        // end. With heights 5, 2, 2, 6 the second 2 starts the forward bound and the first 2 the
        // backward one; a pointed minimum starts both.
        for (std::size_t i = 0; i < v; ++i)
            if (kept[pv(i)].y >= kept[i].y && kept[nx(i)].y > kept[i].y)
                make_bound(i, true);
        for (std::size_t i = 0; i < v; ++i)
            if (kept[pv(i)].y > kept[i].y && kept[nx(i)].y >= kept[i].y)
                make_bound(i, false);
    }
}

void sweep::insert_bound(sweep_edge* bound)
{
    const double y = bound->bot.y;
    local_minimum** slot = &m_minima;
    while (*slot && (*slot)->y < y)
        slot = &(*slot)->next;
    if (!*slot || (*slot)->y != y) {
        local_minimum& node = m_minima_pool.emplace_back(local_minimum{y, nullptr, *slot});
        *slot = &node;
    }
    sweep_edge** b = &(*slot)->first_bound;
    // Bounds of one height are ordered by x at the bottom, then by slope, so edges leaving a
    // common point are listed as they fan out.
    while (*b && ((*b)->bot.x < bound->bot.x || ((*b)->bot.x == bound->bot.x && (*b)->dx <= bound->dx)))
        b = &(*b)->next_bound;
    bound->next_bound = *b;
    *b = bound;
}

void sweep::add_to_aet(sweep_edge* edge)
{
    sweep_edge* prev = nullptr;
    sweep_edge* at = m_aet;
    while (at && !(at->xb > edge->xb || (at->xb == edge->xb && at->dx > edge->dx))) {
        prev = at;
        at = at->next;
    }
    edge->prev = prev;
    edge->next = at;
    if (prev)
        prev->next = edge;
    else
        m_aet = edge;
    if (at)
        at->prev = edge;
}

void sweep::add_crossing(sweep_edge* e0, sweep_edge* e1, double x, double y)
{
    crossing** slot = &m_crossings;
    // Crossings stay sorted by height, equal ones in the order found.
    while (*slot && (*slot)->y <= y)
        slot = &(*slot)->next;
    crossing& c = m_crossing_pool.emplace_back(crossing{e0, e1, x, y, *slot});
    *slot = &c;
}

void sweep::add_sorted_edge(sweep_edge* edge, double dy)
{
    sorted_edge** slot = &m_sorted;
    // An insertion sort by x at the scanbeam top, from the rightmost edge leftwards. Every edge
    // passed was left of the new one at the bottom and is right of it at the top, so the two
    // cross.
    while (*slot) {
        sorted_edge* st = *slot;
        const double den = (st->xt - st->xb) - (edge->xt - edge->xb);
        // Parallel or nearly parallel edges stop the walk, which also keeps den away from zero.
        if (edge->xt >= st->xt || edge->dx == st->dx || std::fabs(den) <= EPS)
            break;
        // r is the fraction of the scanbeam height. Edges running from 0 to 10 and from 4 to 2
        // give den 12 and r = 1/3, so they meet at x = 3.33.
        const double r = (edge->xb - st->xb) / den;
        add_crossing(st->edge, edge, st->xb + r * (st->xt - st->xb), r * dy);
        slot = &st->prev;
    }
    sorted_edge& node = m_sorted_pool.emplace_back(sorted_edge{edge, edge->xb, edge->xt, edge->dx, *slot});
    *slot = &node;
}

// The run from the start of e0's bundle through e0 and the run after e0 through e1 exchange places.
void sweep::swap_in_aet(sweep_edge* e0, sweep_edge* e1)
{
    sweep_edge* first = e0;
    if (e0->bstate[ABOVE] == HEAD)
        while (first->prev && first->prev->bstate[ABOVE] == TAIL)
            first = first->prev;
    // The crossing order makes e1 follow e0 (see the order fix-up in run()); check it all the
    // same, since relinking any other pair would break the list.
    sweep_edge* walk = e0->next;
    while (walk && walk != e1)
        walk = walk->next;
    if (!walk)
        throw std::runtime_error(kMalformed);
    // With T a tail of e0 and U one of e1, the order A T e0 U e1 B becomes A U e1 T e0 B.
    sweep_edge* before = first->prev;
    sweep_edge* after = e1->next;
    sweep_edge* run_start = e0->next;
    if (before)
        before->next = run_start;
    else
        m_aet = run_start;
    run_start->prev = before;
    e1->next = first;
    first->prev = e1;
    e0->next = after;
    if (after)
        after->prev = e0;
}

contour_vertex* sweep::new_vertex(double x, double y, contour_vertex* next)
{
    return &m_vertices.emplace_back(contour_vertex{x, y, next});
}

output_contour* sweep::start_contour(sweep_edge* edge, double x, double y)
{
    output_contour& c = m_contours.emplace_back();
    contour_vertex* v = new_vertex(x, y, nullptr);
    // A single vertex serves as both ends until the contour grows.
    c.v[LEFT] = c.v[RIGHT] = v;
    c.next = m_out;
    c.proxy = &c;
    c.hole = false;
    c.active = true;
    m_out = &c;
    edge->outp[ABOVE] = &c;
    return &c;
}

void sweep::add_left(output_contour* p, double x, double y)
{
    if (!p)
        return;
    // Edges may still refer to a contour that was joined to another, so its ends are reached
    // through proxy.
    p->proxy->v[LEFT] = new_vertex(x, y, p->proxy->v[LEFT]);
}

void sweep::add_right(output_contour* p, double x, double y)
{
    if (!p)
        return;
    contour_vertex* v = new_vertex(x, y, nullptr);
    p->proxy->v[RIGHT]->next = v;
    p->proxy->v[RIGHT] = v;
}

void sweep::join_left(output_contour* p, output_contour* q)
{
    if (!p || !q)
        throw std::runtime_error(kMalformed);
    q->proxy->hole = true;
    if (p->proxy == q->proxy)
        return;
    output_contour* target = p->proxy;
    // p's vertices go before q's: 1-2 and 3-4 become 1-2-3-4. join_right appends them instead,
    // giving 3-4-1-2.
    target->v[RIGHT]->next = q->proxy->v[LEFT];
    q->proxy->v[LEFT] = target->v[LEFT];
    // Contours joined to p earlier are redirected too, so a proxy is always a surviving contour
    // and one step reaches it.
    for (output_contour* c = m_out; c; c = c->next)
        if (c->proxy == target) {
            c->active = false;
            c->proxy = q->proxy;
        }
}

void sweep::join_right(output_contour* p, output_contour* q)
{
    if (!p || !q)
        throw std::runtime_error(kMalformed);
    q->proxy->hole = false;
    if (p->proxy == q->proxy)
        return;
    // Held in a local because the loop changes p->proxy when it reaches p.
    output_contour* target = p->proxy;
    q->proxy->v[RIGHT]->next = target->v[LEFT];
    q->proxy->v[RIGHT] = target->v[RIGHT];
    for (output_contour* c = m_out; c; c = c->next)
        if (c->proxy == target) {
            c->active = false;
            c->proxy = q->proxy;
        }
}

}  // namespace Zel::cg::area_sweep
