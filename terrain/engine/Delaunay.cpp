#include "terrain/engine/Delaunay.h"

#include "cad/geometry/DelaunayTriangulation.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

namespace Zel::terrain {

int Orient2d(double ax, double ay, double bx, double by, double cx, double cy)
{
    return cg::orient2d(ax, ay, bx, by, cx, cy);
}

int InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    return cg::in_circle(ax, ay, bx, by, cx, cy, dx, dy);
}

void Delaunay::Build(const std::vector<double>& xy)
{
    const int n = static_cast<int>(xy.size() / 2);
    m_x.resize(n);
    m_y.resize(n);
    m_out.clear();
    m_constrained.clear();
    m_triangleOf.clear();
    m_rep.resize(n);
    std::iota(m_rep.begin(), m_rep.end(), 0);
    m_cx = m_cy = 0;
    if (n == 0)
        return;
    double xmin = xy[0], xmax = xy[0], ymin = xy[1], ymax = xy[1];
    for (int i = 0; i < n; ++i) {
        m_x[i] = xy[2 * i];
        m_y[i] = xy[2 * i + 1];
        xmin = std::min(xmin, m_x[i]);
        xmax = std::max(xmax, m_x[i]);
        ymin = std::min(ymin, m_y[i]);
        ymax = std::max(ymax, m_y[i]);
    }
    m_cx = 0.5 * (xmin + xmax);
    m_cy = 0.5 * (ymin + ymax);
    if (n < 3) {
        BuildCellIndex();
        return;
    }
    {
        const cg::delaunay_triangulation d(xy.data(), static_cast<std::size_t>(n));
        const auto& tris = d.triangles();
        m_out.resize(tris.size());
        for (std::size_t t = 0; t < tris.size(); ++t)
            for (int i = 0; i < 3; ++i) {
                m_out[t].v[i] = static_cast<int>(tris[t].v[i]);
                m_out[t].nb[i] = tris[t].n[i] == cg::delaunay_triangulation::none ? -1 : static_cast<int>(tris[t].n[i]);
            }
        const auto& rep = d.representative();
        for (int i = 0; i < n; ++i)
            m_rep[i] = static_cast<int>(rep[i]);
    }
    BuildCellIndex();
}

void Delaunay::BuildCellIndex()
{
    m_cells.clear();
    m_cellCount = 0;
    if (m_out.size() < 64)
        return;
    double xmin = m_x[0], xmax = m_x[0], ymin = m_y[0], ymax = m_y[0];
    for (std::size_t i = 0; i < m_x.size(); ++i) {
        xmin = std::min(xmin, m_x[i]);
        xmax = std::max(xmax, m_x[i]);
        ymin = std::min(ymin, m_y[i]);
        ymax = std::max(ymax, m_y[i]);
    }
    m_cellCount = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(m_out.size()) / 4.0)), 1, 2048);
    m_cellSize = std::max({(xmax - xmin) / m_cellCount, (ymax - ymin) / m_cellCount, 1e-300});
    m_cellX0 = xmin;
    m_cellY0 = ymin;
    m_cells.assign(static_cast<std::size_t>(m_cellCount) * static_cast<std::size_t>(m_cellCount), -1);
    // The corners of a triangle lie anywhere in the point arrays: ask for those of a later
    // triangle ahead, so that the reads overlap.
    constexpr std::size_t ahead = 16;
    for (std::size_t t = 0; t < m_out.size(); ++t) {
        if (t + ahead < m_out.size())
            for (const int k : m_out[t + ahead].v) {
                __builtin_prefetch(&m_x[static_cast<std::size_t>(k)]);
                __builtin_prefetch(&m_y[static_cast<std::size_t>(k)]);
            }
        const auto& v = m_out[t].v;
        const double cx = (m_x[v[0]] + m_x[v[1]] + m_x[v[2]]) / 3.0;
        const double cy = (m_y[v[0]] + m_y[v[1]] + m_y[v[2]]) / 3.0;
        const int i = std::clamp(static_cast<int>((cx - m_cellX0) / m_cellSize), 0, m_cellCount - 1);
        const int j = std::clamp(static_cast<int>((cy - m_cellY0) / m_cellSize), 0, m_cellCount - 1);
        m_cells[static_cast<std::size_t>(j) * static_cast<std::size_t>(m_cellCount) + static_cast<std::size_t>(i)] =
            static_cast<int>(t);
    }
}

int Delaunay::Locate(double x, double y, int& hint) const
{
    if (m_out.empty())
        return -1;
    int t = hint >= 0 && hint < static_cast<int>(m_out.size()) ? hint : 0;
    if (m_cellCount > 0 && std::isfinite(x) && std::isfinite(y)) {
        const double fi = (x - m_cellX0) / m_cellSize, fj = (y - m_cellY0) / m_cellSize;
        if (fi >= 0 && fj >= 0 && fi < m_cellCount && fj < m_cellCount) {
            const int cell = m_cells[static_cast<std::size_t>(fj) * static_cast<std::size_t>(m_cellCount) +
                                     static_cast<std::size_t>(fi)];
            if (cell >= 0)
                t = cell;
        }
    }
    std::uint32_t random = 2463534242u;
    for (std::size_t steps = 0; steps < m_out.size() + 16; ++steps) {
        const Triangle& w = m_out[t];
        random ^= random << 13;
        random ^= random >> 17;
        random ^= random << 5;
        const int first = static_cast<int>(random % 3);
        int next = -2;
        for (int k = 0; k < 3; ++k) {
            const int i = (first + k) % 3;
            const int a = w.v[(i + 1) % 3], b = w.v[(i + 2) % 3];
            if (Orient2d(m_x[a], m_y[a], m_x[b], m_y[b], x, y) < 0) {
                next = w.nb[i];
                break;
            }
        }
        if (next == -2) {
            hint = t;
            return t;
        }
        if (next < 0)
            return -1;  // left the hull
        t = next;
    }
    return -1;
}

// --- constrained edges ---------------------------------------------------------------------

std::uint64_t EdgeKey(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

bool Delaunay::IsConstrained(int a, int b) const { return m_constrained.count(EdgeKey(a, b)) != 0; }

void Delaunay::Star(int a, std::vector<int>& out) const
{
    out.clear();
    if (a < 0 || a >= static_cast<int>(m_triangleOf.size()) || m_triangleOf[a] < 0)
        return;
    const int start = m_triangleOf[a];
    const auto corner = [&](int t) {
        const auto& v = m_out[t].v;
        return v[0] == a ? 0 : v[1] == a ? 1 : 2;
    };
    // Anticlockwise round a, then clockwise from the start when the hull stops the turn.
    int t = start;
    do {
        out.push_back(t);
        t = m_out[t].nb[(corner(t) + 1) % 3];
    } while (t >= 0 && t != start && out.size() <= m_out.size());
    if (t == start)
        return;
    t = m_out[start].nb[(corner(start) + 2) % 3];
    while (t >= 0 && t != start && out.size() <= m_out.size()) {
        out.push_back(t);
        t = m_out[t].nb[(corner(t) + 2) % 3];
    }
}

int Delaunay::FindEdge(int a, int b, int& index) const
{
    std::vector<int> star;
    Star(a, star);
    for (const int t : star) {
        const auto& v = m_out[t].v;
        for (int k = 0; k < 3; ++k)
            if (v[k] != a && v[k] != b && (v[(k + 1) % 3] == b || v[(k + 2) % 3] == b)) {
                index = k;
                return t;
            }
    }
    return -1;
}

void Delaunay::Flip(int t, int k)
{
    Triangle& a = m_out[t];
    const int t2 = a.nb[k];
    Triangle& b = m_out[t2];
    const int w1 = a.v[k], u = a.v[(k + 1) % 3], v = a.v[(k + 2) % 3];
    const int iu = b.v[0] == u ? 0 : b.v[1] == u ? 1 : 2;
    const int iv = b.v[0] == v ? 0 : b.v[1] == v ? 1 : 2;
    const int w2 = b.v[3 - iu - iv];
    const int nA = a.nb[(k + 1) % 3], nB = a.nb[(k + 2) % 3];
    const int nC = b.nb[iu], nD = b.nb[iv];
    a.v = {w1, u, w2};
    a.nb = {nD, t2, nB};
    b.v = {w2, v, w1};
    b.nb = {nA, t, nC};
    const auto repoint = [this](int n, int from, int to) {
        if (n < 0)
            return;
        for (int& x : m_out[n].nb)
            if (x == from)
                x = to;
    };
    repoint(nD, t2, t);
    repoint(nA, t, t2);
    m_triangleOf[w1] = m_triangleOf[u] = t;
    m_triangleOf[w2] = m_triangleOf[v] = t2;
}

bool Delaunay::InsertConstraints(const std::vector<std::pair<int, int>>& segments)
{
    if (m_out.empty())
        return segments.empty();
    m_triangleOf.assign(m_rep.size(), -1);
    for (std::size_t t = 0; t < m_out.size(); ++t)
        for (const int v : m_out[t].v)
            if (v < static_cast<int>(m_triangleOf.size()))
                m_triangleOf[v] = static_cast<int>(t);
    bool all = true;
    for (auto [a, b] : segments) {
        if (a < 0 || b < 0 || a >= static_cast<int>(m_rep.size()) || b >= static_cast<int>(m_rep.size()))
            continue;
        a = m_rep[a], b = m_rep[b];
        if (a != b && !InsertConstraint(a, b))
            all = false;
    }
    BuildCellIndex();
    return all;
}

bool Delaunay::InsertConstraint(int a, int b)
{
    const auto orient = [this](int p, int q, int r) {
        return Orient2d(m_x[p], m_y[p], m_x[q], m_y[q], m_x[r], m_y[r]);
    };
    std::vector<int> star;
    int guard = 0;
    while (a != b && ++guard < 1 << 20) {
        int edgeIndex = 0;
        if (FindEdge(a, b, edgeIndex) >= 0) {
            m_constrained.insert(EdgeKey(a, b));
            return true;
        }
        // The first edge the segment crosses, or a point on the segment.
        Star(a, star);
        int cur = -1, p = -1, q = -1, through = -1;
        const double dx = m_x[b] - m_x[a], dy = m_y[b] - m_y[a];
        for (const int t : star) {
            const auto& v = m_out[t].v;
            const int i = v[0] == a ? 0 : v[1] == a ? 1 : 2;
            const int vp = v[(i + 1) % 3], vq = v[(i + 2) % 3];
            for (const int c : {vp, vq})
                if (orient(a, b, c) == 0 && (m_x[c] - m_x[a]) * dx + (m_y[c] - m_y[a]) * dy > 0)
                    through = c;
            if (orient(a, b, vp) < 0 && orient(a, b, vq) > 0) {
                cur = t, p = vp, q = vq;
                break;
            }
        }
        if (through >= 0 && cur < 0) {
            m_constrained.insert(EdgeKey(a, through));
            a = through;
            continue;
        }
        if (cur < 0)
            return false;
        // Walk along the segment, collecting the crossed edges, up to b or a point on the way.
        std::vector<std::pair<int, int>> crossed{{p, q}};
        int end = b;
        int opposite = m_out[cur].v[0] == a ? 0 : m_out[cur].v[1] == a ? 1 : 2;
        while (true) {
            if (IsConstrained(p, q))
                return false;
            const int next = m_out[cur].nb[opposite];
            if (next < 0)
                return false;
            const auto& v = m_out[next].v;
            const int r = v[0] != p && v[0] != q ? v[0] : v[1] != p && v[1] != q ? v[1] : v[2];
            if (r == b)
                break;
            const int side = orient(a, b, r);
            if (side == 0) {
                end = r;
                break;
            }
            const int replaced = side < 0 ? p : q;
            (side < 0 ? p : q) = r;
            crossed.emplace_back(p, q);
            cur = next;
            opposite = v[0] == replaced ? 0 : v[1] == replaced ? 1 : 2;
            if (crossed.size() > m_out.size())
                return false;
        }
        // Flip the crossed edges away (each flip of a convex quadrilateral removes a crossing).
        std::deque<std::pair<int, int>> queue(crossed.begin(), crossed.end());
        std::vector<std::pair<int, int>> created;
        std::size_t budget = 64 * crossed.size() * crossed.size() + 1024;
        while (!queue.empty()) {
            if (budget-- == 0)
                return false;
            const auto [u, w] = queue.front();
            queue.pop_front();
            int k = 0;
            const int t = FindEdge(u, w, k);
            if (t < 0 || m_out[t].nb[k] < 0)
                return false;
            const int t2 = m_out[t].nb[k];
            const int w1 = m_out[t].v[k];
            const auto& v2 = m_out[t2].v;
            const int w2 = v2[0] != u && v2[0] != w ? v2[0] : v2[1] != u && v2[1] != w ? v2[1] : v2[2];
            const int su = orient(w1, w2, u), sw = orient(w1, w2, w);
            if (su == 0 || sw == 0 || su == sw) {
                queue.emplace_back(u, w);  // not convex yet
                continue;
            }
            Flip(t, k);
            const int s1 = orient(a, end, w1), s2 = orient(a, end, w2);
            if (s1 != 0 && s2 != 0 && s1 != s2 && w1 != end && w2 != end && w1 != a && w2 != a)
                queue.emplace_back(w1, w2);
            else
                created.emplace_back(w1, w2);
        }
        m_constrained.insert(EdgeKey(a, end));
        // Restore the Delaunay property on the new edges, the constraints kept.
        for (bool swapped = true; swapped && budget > 0;) {
            swapped = false;
            for (auto& [u, w] : created) {
                if (IsConstrained(u, w) || budget-- == 0)
                    continue;
                int k = 0;
                const int t = FindEdge(u, w, k);
                if (t < 0 || m_out[t].nb[k] < 0)
                    continue;
                const int t2 = m_out[t].nb[k];
                const auto& v = m_out[t].v;
                const auto& v2 = m_out[t2].v;
                const int w2 = v2[0] != u && v2[0] != w ? v2[0] : v2[1] != u && v2[1] != w ? v2[1] : v2[2];
                if (InCircle(m_x[v[0]], m_y[v[0]], m_x[v[1]], m_y[v[1]], m_x[v[2]], m_y[v[2]], m_x[w2], m_y[w2]) > 0) {
                    const int w1 = v[k];
                    Flip(t, k);
                    u = w1, w = w2;
                    swapped = true;
                }
            }
        }
        a = end;
    }
    return a == b;
}

}  // namespace Zel::terrain
