#pragma once
// A double-precision point list that serialises through the byte archive.
#include "foundation/archive/Archive.h"

#include <vector>

namespace Zel::Objects {

class CRealPolygon : public Zel::ISerializable {
public:
    struct sRealPoint : public Zel::ISerializable {
        sRealPoint() = default;
        sRealPoint(double x, double y, double z) : x(x), y(y), z(z) {}
        void serialize_to(Zel::IArchive& archive) const override;
        void serialize_from(Zel::IArchive& archive) override;
        double x = 0, y = 0, z = 0;
    };

    sRealPoint& AddPoint(double x, double y, double z);

    // The convex hull of the points in x and y, counter-clockwise, without
    // collinear points and without a closing point, starting at the point of
    // smallest y (ties: largest x). Fewer than 4 points are copied unchanged.
    void ConvexHull(CRealPolygon& hull) const;
    // Removes every point on the straight line between its neighbours (the
    // polygon read as a ring); fewer than 3 points are left alone.
    void RemoveCollinearPoints();

    // Version 1, a compact count (16 bits, or 0xFFFF and 32 bits), x y z per point.
    void serialize_to(Zel::IArchive& archive) const override;
    // Another version raises archive error 7 "Real Polygon"; on any error the
    // points stay as they were.
    void serialize_from(Zel::IArchive& archive) override;

    std::vector<sRealPoint> points;
};

}  // namespace Zel::Objects
