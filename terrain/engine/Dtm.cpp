#include "terrain/engine/Dtm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace Zel::terrain {

namespace {

bool InsideRing(const std::vector<Vertex3>& ring, double x, double y)
{
    bool inside = false;
    const std::size_t n = ring.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vertex3& a = ring[i];
        const Vertex3& b = ring[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double LargestAngle(const DtmPoint& a, const DtmPoint& b, const DtmPoint& c)
{
    const auto angle = [](const DtmPoint& p, const DtmPoint& q, const DtmPoint& r) {
        const double ux = q.x - p.x, uy = q.y - p.y, vx = r.x - p.x, vy = r.y - p.y;
        return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
    };
    return std::max({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
}

}  // namespace

void Dtm::Build(std::vector<DtmPoint> points, double maxAngle, double maxDistance, const std::vector<Vertex3>& outline)
{
    Build(std::move(points), maxAngle, maxDistance, outline, {});
}

void Dtm::Build(std::vector<DtmPoint> points, double maxAngle, double maxDistance, const std::vector<Vertex3>& outline,
                const std::vector<std::pair<int, int>>& breaklines)
{
    m_points = std::move(points);
    std::vector<double> xy(m_points.size() * 2);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        xy[2 * i] = m_points[i].x;
        xy[2 * i + 1] = m_points[i].y;
    }
    m_delaunay.Build(xy);
    m_breaklinesKept = true;
    if (!breaklines.empty()) {
        std::unordered_map<int, int> vertexOf;
        for (std::size_t i = 0; i < m_points.size(); ++i)
            vertexOf.emplace(m_points[i].number, static_cast<int>(i));
        std::vector<std::pair<int, int>> segments;
        for (const auto& [a, b] : breaklines) {
            const auto ia = vertexOf.find(a), ib = vertexOf.find(b);
            if (ia != vertexOf.end() && ib != vertexOf.end())
                segments.emplace_back(ia->second, ib->second);
        }
        m_breaklinesKept = m_delaunay.InsertConstraints(segments);
    }
    const auto& tris = m_delaunay.Triangles();
    m_active.assign(tris.size(), 1);

    const auto edgeLength = [&](int a, int b) {
        return std::hypot(m_points[a].x - m_points[b].x, m_points[a].y - m_points[b].y);
    };
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const auto& v = tris[t].v;
        if (maxDistance > 0 && (edgeLength(v[0], v[1]) > maxDistance || edgeLength(v[1], v[2]) > maxDistance ||
                                edgeLength(v[2], v[0]) > maxDistance))
            m_active[t] = 0;
        else if (outline.size() >= 3) {
            const double cx = (m_points[v[0]].x + m_points[v[1]].x + m_points[v[2]].x) / 3.0;
            const double cy = (m_points[v[0]].y + m_points[v[1]].y + m_points[v[2]].y) / 3.0;
            if (!InsideRing(outline, cx, cy))
                m_active[t] = 0;
        }
    }
    if (maxAngle > 0) {
        // Peel flat triangles off the boundary until none is left there.
        const auto onBoundary = [&](std::size_t t) {
            for (const int nb : tris[t].nb)
                if (nb < 0 || !m_active[nb])
                    return true;
            return false;
        };
        std::deque<int> queue;
        for (std::size_t t = 0; t < tris.size(); ++t)
            if (m_active[t] && onBoundary(t))
                queue.push_back(static_cast<int>(t));
        while (!queue.empty()) {
            const int t = queue.front();
            queue.pop_front();
            if (!m_active[t])
                continue;
            const auto& v = tris[t].v;
            if (LargestAngle(m_points[v[0]], m_points[v[1]], m_points[v[2]]) > maxAngle) {
                m_active[t] = 0;
                for (const int nb : tris[t].nb)
                    if (nb >= 0 && m_active[nb])
                        queue.push_back(nb);
            }
        }
    }

    m_triangleCount = 0;
    m_links.assign(m_points.size(), {});
    for (std::size_t t = 0; t < tris.size(); ++t) {
        if (!m_active[t])
            continue;
        ++m_triangleCount;
        const auto& v = tris[t].v;
        for (int i = 0; i < 3; ++i) {
            const int a = v[i], b = v[(i + 1) % 3];
            auto& la = m_links[a];
            if (std::find(la.begin(), la.end(), m_points[b].number) == la.end())
                la.push_back(m_points[b].number);
            auto& lb = m_links[b];
            if (std::find(lb.begin(), lb.end(), m_points[a].number) == lb.end())
                lb.push_back(m_points[a].number);
        }
    }
    m_numbers.clear();
    m_start = 0;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        m_numbers.emplace_back(m_points[i].number, static_cast<int>(i));
        if (!m_links[i].empty() && (m_start == 0 || m_points[i].number < m_start))
            m_start = m_points[i].number;
    }
    std::sort(m_numbers.begin(), m_numbers.end());
    m_hint = 0;
}

int Dtm::VertexOf(int number) const
{
    const auto it = std::lower_bound(m_numbers.begin(), m_numbers.end(), std::pair<int, int>{number, -1});
    return it != m_numbers.end() && it->first == number ? it->second : -1;
}

bool Dtm::IsBreakline(int number1, int number2) const
{
    const int a = VertexOf(number1), b = VertexOf(number2);
    return a >= 0 && b >= 0 && m_delaunay.IsConstrained(m_delaunay.Representative()[a], m_delaunay.Representative()[b]);
}

bool Dtm::HasPoint(int number) const
{
    const int v = VertexOf(number);
    return v >= 0 && !m_links[v].empty();
}

const std::vector<int>* Dtm::Links(int number) const
{
    const int v = VertexOf(number);
    return v >= 0 ? &m_links[v] : nullptr;
}

bool Dtm::Elevation(double x, double y, double& z, std::array<int, 3>& corners) const
{
    int hint = m_hint;
    const int t = m_delaunay.Locate(x, y, hint);
    if (t < 0 || !m_active[t])
        return false;
    m_hint = hint;
    const auto& v = m_delaunay.Triangles()[t].v;
    const DtmPoint& a = m_points[v[0]];
    const DtmPoint& b = m_points[v[1]];
    const DtmPoint& c = m_points[v[2]];
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (det == 0)
        return false;
    const double l1 = ((b.x - x) * (c.y - y) - (c.x - x) * (b.y - y)) / det;
    const double l2 = ((c.x - x) * (a.y - y) - (a.x - x) * (c.y - y)) / det;
    const double l3 = 1.0 - l1 - l2;
    z = l1 * a.z + l2 * b.z + l3 * c.z;
    corners = {a.number, b.number, c.number};
    return true;
}

std::vector<ContourLine> Dtm::Contours(double level) const
{
    struct Segment {
        std::uint64_t from, to;
        Vertex3 a, b;
    };
    const auto crossing = [&](int u, int v) {
        if (u > v)
            std::swap(u, v);
        const DtmPoint& p = m_points[u];
        const DtmPoint& q = m_points[v];
        const double t = (level - p.z) / (q.z - p.z);
        return Vertex3{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), level};
    };
    std::vector<Segment> segments;
    const auto& tris = m_delaunay.Triangles();
    for (std::size_t t = 0; t < tris.size(); ++t) {
        if (!m_active[t])
            continue;
        const auto& v = tris[t].v;
        int down = -1, up = -1;
        for (int i = 0; i < 3; ++i) {
            const bool above_i = m_points[v[i]].z >= level;
            const bool above_j = m_points[v[(i + 1) % 3]].z >= level;
            if (above_i && !above_j)
                down = i;
            else if (!above_i && above_j)
                up = i;
        }
        if (down < 0 || up < 0)
            continue;
        const int a0 = v[down], a1 = v[(down + 1) % 3];
        const int b0 = v[up], b1 = v[(up + 1) % 3];
        segments.push_back({EdgeKey(a0, a1), EdgeKey(b0, b1), crossing(a0, a1), crossing(b0, b1)});
    }
    std::unordered_map<std::uint64_t, std::size_t> byStart;
    for (std::size_t i = 0; i < segments.size(); ++i)
        byStart.emplace(segments[i].from, i);
    std::vector<char> hasPrevious(segments.size(), 0), used(segments.size(), 0);
    for (const Segment& s : segments) {
        const auto it = byStart.find(s.to);
        if (it != byStart.end())
            hasPrevious[it->second] = 1;
    }
    std::vector<ContourLine> lines;
    const auto follow = [&](std::size_t first) {
        ContourLine line;
        line.level = level;
        line.vertices.push_back(segments[first].a);
        std::size_t i = first;
        while (!used[i]) {
            used[i] = 1;
            line.vertices.push_back(segments[i].b);
            const auto it = byStart.find(segments[i].to);
            if (it == byStart.end())
                break;
            if (it->second == first) {
                line.closed = true;
                break;
            }
            i = it->second;
        }
        lines.push_back(std::move(line));
    };
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!used[i] && !hasPrevious[i])
            follow(i);
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (!used[i])
            follow(i);
    // A level through a vertex gives zero-length pieces there: drop repeated vertices and
    // lines that keep fewer than two.
    std::vector<ContourLine> kept;
    for (ContourLine& line : lines) {
        std::vector<Vertex3> v;
        for (const Vertex3& q : line.vertices)
            if (v.empty() || v.back().x != q.x || v.back().y != q.y)
                v.push_back(q);
        if (v.size() < 2 || (line.closed && v.size() < 4))
            continue;
        line.vertices = std::move(v);
        kept.push_back(std::move(line));
    }
    return kept;
}

void Dtm::Range(double& zmin, double& zmax) const
{
    zmin = zmax = 0;
    bool first = true;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        if (m_links[i].empty())
            continue;
        if (first || m_points[i].z < zmin)
            zmin = m_points[i].z;
        if (first || m_points[i].z > zmax)
            zmax = m_points[i].z;
        first = false;
    }
}

std::vector<std::vector<ProfileVertex>> Dtm::Profile(double x1, double y1, double x2, double y2) const
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    std::vector<ProfileVertex> cuts;
    std::array<int, 3> corners{};
    double z = 0;
    if (Elevation(x1, y1, z, corners))
        cuts.push_back({x1, y1, z, 0});
    if (length > 0 && Elevation(x2, y2, z, corners))
        cuts.push_back({x2, y2, z, length});
    const auto& tris = m_delaunay.Triangles();
    for (std::size_t t = 0; t < tris.size() && length > 0; ++t) {
        if (!m_active[t])
            continue;
        for (int i = 0; i < 3; ++i) {
            const int nb = tris[t].nb[i];
            if (nb >= 0 && m_active[nb] && nb < static_cast<int>(t))
                continue;  // each edge once
            const DtmPoint& p = m_points[tris[t].v[(i + 1) % 3]];
            const DtmPoint& q = m_points[tris[t].v[(i + 2) % 3]];
            const double ex = q.x - p.x, ey = q.y - p.y;
            const double den = dx * ey - dy * ex;
            if (den == 0)
                continue;
            const double s = ((p.x - x1) * ey - (p.y - y1) * ex) / den;  // along the profile
            const double u = ((p.x - x1) * dy - (p.y - y1) * dx) / den;  // along the edge
            if (s < 0 || s > 1 || u < 0 || u > 1)
                continue;
            cuts.push_back({x1 + s * dx, y1 + s * dy, p.z + u * (q.z - p.z), s * length});
        }
    }
    std::sort(cuts.begin(), cuts.end(),
              [](const ProfileVertex& a, const ProfileVertex& b) { return a.station < b.station; });
    std::vector<std::vector<ProfileVertex>> parts;
    std::vector<ProfileVertex> part;
    for (const ProfileVertex& c : cuts) {
        if (!part.empty()) {
            const ProfileVertex& last = part.back();
            if (c.station - last.station < 1e-9 * std::max(1.0, length))
                continue;
            double zm = 0;
            if (!Elevation(0.5 * (c.x + last.x), 0.5 * (c.y + last.y), zm, corners)) {
                parts.push_back(std::move(part));
                part.clear();
            }
        }
        part.push_back(c);
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

std::vector<std::vector<int>> Dtm::Boundary() const
{
    std::unordered_map<int, int> next;  // vertex -> next vertex along the boundary
    const auto& tris = m_delaunay.Triangles();
    for (std::size_t t = 0; t < tris.size(); ++t) {
        if (!m_active[t])
            continue;
        for (int i = 0; i < 3; ++i) {
            const int nb = tris[t].nb[i];
            if (nb < 0 || !m_active[nb])
                next[tris[t].v[(i + 1) % 3]] = tris[t].v[(i + 2) % 3];
        }
    }
    std::vector<std::vector<int>> rings;
    while (!next.empty()) {
        const int first = next.begin()->first;
        std::vector<int> ring;
        int v = first;
        while (true) {
            ring.push_back(m_points[v].number);
            const auto it = next.find(v);
            if (it == next.end())
                break;
            const int w = it->second;
            next.erase(it);
            if (w == first) {
                ring.push_back(m_points[first].number);
                break;
            }
            v = w;
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

std::vector<std::array<int, 3>> Dtm::Triangles() const
{
    std::vector<std::array<int, 3>> out;
    out.reserve(m_triangleCount);
    const auto& tris = m_delaunay.Triangles();
    for (std::size_t t = 0; t < tris.size(); ++t)
        if (m_active[t])
            out.push_back(tris[t].v);
    return out;
}

}  // namespace Zel::terrain
