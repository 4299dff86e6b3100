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

void CRealPolygon::serialize_to(Zel::IArchive& a) const
{
    a.write_int32(1);
    const std::size_t n = points.size();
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
    points = std::move(read);
}

} // namespace Zel::Objects
