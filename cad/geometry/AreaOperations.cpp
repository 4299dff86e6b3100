// Boolean operations on areas by a scanbeam sweep (see Area.h).
#include "cad/geometry/Area.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>

namespace Zel::cg {

double ring_signed_area(const area_ring& ring)
{
    const std::size_t n = ring.size();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const vertex<double>& prev = ring[(i + n - 1) % n];
        const vertex<double>& next = ring[(i + 1) % n];
        sum += ring[i].x * (next.y - prev.y);
    }
    return sum / 2;
}

namespace {

constexpr double EPS = 1e-9;  // absolute: bundling and the crossing test only
constexpr const char* kMalformed = "malformed area given as input to area binary operation";

enum { ABOVE = 0, BELOW = 1 };
enum { CLIP = 0, SUBJ = 1 };
enum { LEFT = 0, RIGHT = 1 };
enum bundle_state { ALONE = 0, HEAD = 1, TAIL = 2 };
enum horizontal_state { NONE = 0, BOTTOM = 1, TOP = 2 };

// [state][(exists - 1) * 2 + parity]
constexpr int next_horizontal_state[3][6] = {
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
    std::deque<sweep_edge> m_edges;
    std::deque<local_minimum> m_minima_pool;
    local_minimum* m_minima = nullptr;
    std::vector<double> m_scanbeams;
    sweep_edge* m_aet = nullptr;
    std::deque<crossing> m_crossing_pool;
    crossing* m_crossings = nullptr;
    std::deque<sorted_edge> m_sorted_pool;
    sorted_edge* m_sorted = nullptr;
    std::deque<output_contour> m_contours;
    output_contour* m_out = nullptr;
    std::deque<contour_vertex> m_vertices;
};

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
        if (v == 0)
            continue;
        auto nx = [v](std::size_t i) { return (i + 1) % v; };
        auto pv = [v](std::size_t i) { return (i + v - 1) % v; };

        auto make_bound = [&](std::size_t min, bool forward) {
            auto step = [&](std::size_t i) { return forward ? nx(i) : pv(i); };
            std::size_t count = 1;
            std::size_t max = step(min);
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
    while (*slot && (*slot)->y <= y)
        slot = &(*slot)->next;
    crossing& c = m_crossing_pool.emplace_back(crossing{e0, e1, x, y, *slot});
    *slot = &c;
}

void sweep::add_sorted_edge(sweep_edge* edge, double dy)
{
    sorted_edge** slot = &m_sorted;
    while (*slot) {
        sorted_edge* st = *slot;
        const double den = (st->xt - st->xb) - (edge->xt - edge->xb);
        if (edge->xt >= st->xt || edge->dx == st->dx || std::fabs(den) <= EPS)
            break;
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
    target->v[RIGHT]->next = q->proxy->v[LEFT];
    q->proxy->v[LEFT] = target->v[LEFT];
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
    output_contour* target = p->proxy;
    q->proxy->v[RIGHT]->next = target->v[LEFT];
    q->proxy->v[RIGHT] = target->v[RIGHT];
    for (output_contour* c = m_out; c; c = c->next)
        if (c->proxy == target) {
            c->active = false;
            c->proxy = q->proxy;
        }
}

// Quadrant flags of a result vertex: which of its four quadrants lie inside the result.
struct quadrants {
    bool tl, tr, bl, br;
    int code() const { return (tl << 3) | (tr << 2) | (bl << 1) | static_cast<int>(br); }
};

enum vertex_class {
    EMPTY = 0, ERI = 1, EMN = 2, BED = 3, EMX = 4, RED = 5, EMM = 6, IRI = 7,
    ELI = 8, IMM = 9, LED = 10, IMX = 11, TED = 12, IMN = 13, ILI = 14, FUL = 15,
};

bool combine(area_operation op, bool c, bool s)
{
    switch (op) {
    case op_intersection:
    case op_difference:
        return c && s;
    case op_exclusive_or:
        return c != s;
    case op_union:
        return c || s;
    }
    return false;
}

bool sweep::run(const area& subject, const area& clip, area& out)
{
    build_local_minima(clip, CLIP);
    build_local_minima(subject, SUBJ);
    if (!m_minima)
        return false;
    std::sort(m_scanbeams.begin(), m_scanbeams.end());
    m_scanbeams.erase(std::unique(m_scanbeams.begin(), m_scanbeams.end()), m_scanbeams.end());

    bool parity[2] = {m_op == op_difference, false};
    local_minimum* lm = m_minima;

    for (std::size_t sb = 0; sb < m_scanbeams.size(); ++sb) {
        const double yb = m_scanbeams[sb];
        const bool last = sb + 1 == m_scanbeams.size();
        const double yt = last ? yb : m_scanbeams[sb + 1];
        const double dy = yt - yb;

        // 1. New bounds.
        if (lm && lm->y == yb) {
            for (sweep_edge* b = lm->first_bound; b;) {
                sweep_edge* nb = b->next_bound;
                add_to_aet(b);
                b = nb;
            }
            lm = lm->next;
        }

        // 2. Bundles of coincident edges.
        for (sweep_edge* e = m_aet; e; e = e->next) {
            e->bundle[ABOVE][e->type] = e->top.y != yb;
            e->bundle[ABOVE][!e->type] = false;
            e->bstate[ABOVE] = ALONE;
        }
        if (m_aet) {
            sweep_edge* e0 = m_aet;
            for (sweep_edge* e = m_aet->next; e; e = e->next) {
                if (!e->bundle[ABOVE][e->type])
                    continue;
                if (std::fabs(e0->xb - e->xb) <= EPS && std::fabs(e0->dx - e->dx) <= EPS && e0->top.y != yb) {
                    const int t = e->type;
                    e->bundle[ABOVE][t] = e->bundle[ABOVE][t] != e0->bundle[ABOVE][t];
                    e->bundle[ABOVE][!t] = e0->bundle[ABOVE][!t];
                    e->bstate[ABOVE] = HEAD;
                    e0->bundle[ABOVE][CLIP] = e0->bundle[ABOVE][SUBJ] = false;
                    e0->bstate[ABOVE] = TAIL;
                }
                e0 = e;
            }
        }

        // 3. Result vertices on the scanbeam bottom.
        int horiz[2] = {NONE, NONE};
        double px = std::numeric_limits<double>::lowest();
        output_contour* cf = nullptr;
        for (sweep_edge* e = m_aet; e; e = e->next) {
            int exists[2];
            for (int k = 0; k < 2; ++k)
                exists[k] = e->bundle[ABOVE][k] + 2 * e->bundle[BELOW][k];
            if (!exists[CLIP] && !exists[SUBJ])
                continue;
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
                contributing = (exists[CLIP] && (ps || hs)) || (exists[SUBJ] && (pc || hc)) ||
                               (exists[CLIP] && exists[SUBJ] && pc == ps);
                break;
            case op_exclusive_or:
                contributing = exists[CLIP] || exists[SUBJ];
                break;
            default:
                contributing = (exists[CLIP] && (!ps || hs)) || (exists[SUBJ] && (!pc || hc)) ||
                               (exists[CLIP] && exists[SUBJ] && pc == ps);
                break;
            }
            const quadrants q{combine(m_op, (pc != hc) != wc, (ps != hs) != ws), combine(m_op, pc != hc, ps != hs),
                              combine(m_op, pc != ac, ps != as), combine(m_op, pc, ps)};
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
                if (e->bot.y == yb) {
                    if (q.code() == LED)
                        add_left(e->outp[BELOW], x, yb);
                    else
                        add_right(e->outp[BELOW], x, yb);
                }
                e->outp[ABOVE] = e->outp[BELOW];
                px = x;
                break;
            default:
                break;
            }
        }

        // 4. Edges ending here leave; the others get their x at the scanbeam top.
        for (sweep_edge* e = m_aet; e;) {
            sweep_edge* next = e->next;
            if (e->top.y == yb) {
                sweep_edge* prev = e->prev;
                if (prev)
                    prev->next = next;
                else
                    m_aet = next;
                if (next)
                    next->prev = prev;
                if (e->bstate[BELOW] == HEAD && prev && prev->bstate[BELOW] == TAIL) {
                    prev->outp[BELOW] = e->outp[BELOW];
                    prev->bstate[BELOW] = ALONE;
                    if (prev->prev && prev->prev->bstate[BELOW] == TAIL)
                        prev->bstate[BELOW] = HEAD;
                }
            } else if (!last) {
                e->xt = e->top.y == yt ? e->top.x : e->bot.x + e->dx * (yt - e->bot.y);
            }
            e = next;
        }
        if (last)
            break;

        // 6. Crossings inside the scanbeam.
        m_sorted = nullptr;
        m_crossings = nullptr;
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
            if (!neighbours(crossings[i])) {
                std::size_t j = i + 1;
                while (j < crossings.size() && !neighbours(crossings[j]))
                    ++j;
                if (j == crossings.size())
                    throw std::runtime_error(kMalformed);
                std::swap(crossings[i], crossings[j]);
            }
            std::swap(order[crossings[i]->e0->order], order[crossings[i]->e1->order]);
            std::swap(crossings[i]->e0->order, crossings[i]->e1->order);
        }

        // 7. Result vertices at the crossings.
        for (crossing* c : crossings) {
            sweep_edge* e0 = c->e0;
            sweep_edge* e1 = c->e1;
            const bool a0[2] = {e0->bundle[ABOVE][CLIP], e0->bundle[ABOVE][SUBJ]};
            const bool a1[2] = {e1->bundle[ABOVE][CLIP], e1->bundle[ABOVE][SUBJ]};
            if ((a0[CLIP] || a0[SUBJ]) && (a1[CLIP] || a1[SUBJ])) {
                output_contour* p = e0->outp[ABOVE];
                output_contour* qc = e1->outp[ABOVE];
                const double x = c->x;
                const double y = c->y + yb;
                bool in[2];
                for (int k = 0; k < 2; ++k)
                    in[k] = (a0[k] && !e0->bside[k]) || (a1[k] && e1->bside[k]) ||
                            (!a0[k] && !a1[k] && e0->bside[k] && e1->bside[k]);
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
                default:
                    break;
                }
            }
            for (int k = 0; k < 2; ++k) {
                if (a0[k])
                    e1->bside[k] = !e1->bside[k];
                if (a1[k])
                    e0->bside[k] = !e0->bside[k];
            }
            swap_in_aet(e0, e1);
        }

        // 8. The next scanbeam: finished edges hand over to their successors.
        for (sweep_edge* e = m_aet; e;) {
            sweep_edge* next = e->next;
            sweep_edge* succ = e->succ;
            if (e->top.y == yt && succ) {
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

    // 5. The result's rings, outer clockwise and holes counter-clockwise.
    out.clear();
    for (output_contour* c = m_out; c; c = c->next) {
        if (!c->active)
            continue;
        area_ring ring;
        ring.inner = c->proxy->hole;
        for (contour_vertex* v = c->proxy->v[LEFT]; v; v = v->next)
            ring.push_back({v->x, v->y});
        if (ring.size() < 3)
            continue;
        const double a = ring_signed_area(ring);
        if ((a < 0 && ring.inner) || (a >= 0 && !ring.inner))
            std::reverse(ring.points.begin(), ring.points.end());
        out.push_back(std::move(ring));
    }
    return true;
}

// Splits rings that pass twice through one point, then drops rings of fewer than 3 points.
void split_touching_rings(area& a)
{
    for (std::size_t r = 0; r < a.size(); ++r) {
        for (std::size_t i = 0; i < a[r].size(); ++i) {
            for (std::size_t j = i + 1; j < a[r].size(); ++j) {
                if (!(a[r][j] == a[r][i]))
                    continue;
                area_ring piece;
                piece.points.assign(a[r].points.begin() + static_cast<std::ptrdiff_t>(i),
                                    a[r].points.begin() + static_cast<std::ptrdiff_t>(j));
                a[r].points.erase(a[r].points.begin() + static_cast<std::ptrdiff_t>(i),
                                  a[r].points.begin() + static_cast<std::ptrdiff_t>(j));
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
    if ((subject.empty() && (clip.empty() || operation == op_intersection || operation == op_difference)) ||
        (clip.empty() && operation == op_intersection)) {
        result.clear();
        return;
    }
    area out;
    sweep s(operation);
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
    if (a.empty() || b.empty())
        return false;
    return !intersect_areas(a, b).empty();
}

}  // namespace Zel::cg
