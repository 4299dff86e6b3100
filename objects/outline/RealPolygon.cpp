/*
 * Keeps a list of double-precision points, derives a convex hull or a ring without collinear
 * points from it, and carries it through an archive. One cross product drives both geometric
 * operations; z plays no part in either and simply travels with its point. Reading and writing
 * must keep the same field order, since the stream holds no field names.
 */
#include "objects/outline/RealPolygon.h"

#include <algorithm>
#include <cstdint>

namespace Zel::Objects {

void CRealPolygon::sRealPoint::serialize_to(Zel::IArchive& a) const
{
    a.write_double(x).write_double(y).write_double(z);
}

void CRealPolygon::sRealPoint::serialize_from(Zel::IArchive& a) { a.read_double(x).read_double(y).read_double(z); }

CRealPolygon::sRealPoint& CRealPolygon::AddPoint(double x, double y, double z)
{
    points.emplace_back(x, y, z);
    return points.back();
}

namespace {

// Positive when o, a, b turn left, negative when they turn right, zero when they are in line or
// coincide: (0,0), (1,0), (1,1) gives 1*1 - 0*1 = 1.
double Cross(const CRealPolygon::sRealPoint& o, const CRealPolygon::sRealPoint& a, const CRealPolygon::sRealPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

void CRealPolygon::ConvexHull(CRealPolygon& hull) const
{
    if (points.size() < 4) {
        hull.points = points;
        return;
    }
    // Sorting a copy leaves this polygon's order alone.
    std::vector<sRealPoint> p = points;
    std::sort(p.begin(), p.end(),
              [](const sRealPoint& a, const sRealPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<sRealPoint> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // Lower chain, left to right: a middle point that does not turn left is dropped, so (0,0),
        // (1,0), (2,0) keeps only the ends.
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // Upper chain, right to left; t stops the popping from eating into the finished lower chain.
    for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    // The upper chain ends on the point the lower one began with, so the last entry is dropped.
    h.resize(k > 1 ? k - 1 : k);
    // Start at the smallest y, ties by the largest x.
    const auto start = std::min_element(h.begin(), h.end(), [](const sRealPoint& a, const sRealPoint& b) {
        return a.y < b.y || (a.y == b.y && a.x > b.x);
    });
    std::rotate(h.begin(), start, h.end());
    hull.points = std::move(h);
}

void CRealPolygon::RemoveCollinearPoints()
{
    if (points.size() < 3)
        return;
    // The test is for exact zero, without tolerance. An erase gives the neighbours new neighbours
    // and invalidates prev and next, so the scan restarts until a pass removes nothing.
    bool removed = true;
    while (removed && points.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
            const sRealPoint& prev = points[(i + points.size() - 1) % points.size()];
            const sRealPoint& next = points[(i + 1) % points.size()];
            if (Cross(prev, points[i], next) == 0) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
}

void CRealPolygon::serialize_to(Zel::IArchive& a) const
{
    a.write_int32(1);
    const std::size_t n = points.size();
    // 0xFFFF is reserved as the marker, so 65534 points still fit the short form and 65535 take
    // the long one.
    if (n <= 0xFFFE) {
        a.write_uint16(static_cast<std::uint16_t>(n));
    } else {
        a.write_uint16(0xFFFF);
        a.write_uint32(static_cast<std::uint32_t>(n));
    }
    for (const sRealPoint& p : points)
        p.serialize_to(a);
}

void CRealPolygon::serialize_from(Zel::IArchive& a)
{
    std::int32_t version = 0;
    a.read_int32(version);
    if (version != 1)
        a.raise_error(Zel::kArchiveErrorRead, "Real Polygon");
    std::uint16_t shortCount = 0;
    a.read_uint16(shortCount);
    std::uint32_t count = shortCount;
    if (shortCount == 0xFFFF)
        a.read_uint32(count);
    // Grown point by point: a count larger than the data fails at the end of
    // the data, not with an allocation the data cannot justify.
    std::vector<sRealPoint> read;
    read.reserve(std::min<std::uint32_t>(count, 4096));
    for (std::uint32_t i = 0; i < count; ++i)
        read.emplace_back().serialize_from(a);
    // Assigned only after the last point is read, so an exception on the way leaves the old
    // points.
    points = std::move(read);
}

}  // namespace Zel::Objects
