#pragma once
// A list of 3-D vertices (easting, northing, height) with plane measures and
// tests on easting and northing: area and orientation, bounding box,
// perimeter, centroid, point-in-polygon and segment tests, convex hull,
// collinear-vertex removal, thinning and buffering.
#include <cstddef>
#include <vector>

#include "foundation/archive/Archive.h"

class CRealPolygon : public Zel::ISerializable {
public:
    struct sRealPoint : public Zel::ISerializable {
        sRealPoint() = default;
        sRealPoint(double e, double n, double h = 0.0) : easting(e), northing(n), height(h) {}
        double easting = 0.0;
        double northing = 0.0;
        double height = 0.0;
        bool operator==(const sRealPoint& o) const
        {
            return easting == o.easting && northing == o.northing && height == o.height;
        }
        void serialize_to(Zel::IArchive& archive) const override;
        void serialize_from(Zel::IArchive& archive) override;
    };

    CRealPolygon() = default;
    CRealPolygon(std::initializer_list<sRealPoint> points) : m_points(points) {}

    std::vector<sRealPoint>& Points() { return m_points; }
    const std::vector<sRealPoint>& Points() const { return m_points; }
    std::size_t Size() const { return m_points.size(); }
    void Add(double easting, double northing, double height = 0.0) { m_points.emplace_back(easting, northing, height); }
    bool operator==(const CRealPolygon& o) const { return m_points == o.m_points; }

    void Clear() { m_points.clear(); }
    // False for an index outside the list.
    bool SetPoint(std::ptrdiff_t index, double easting, double northing, double height);
    void Append(const CRealPolygon& other, bool reverse);
    void SetRectangle(double e1, double n1, double e2, double n2);
    // False for an empty polygon.
    bool GetBoundingBox(double& minE, double& minN, double& maxE, double& maxN) const;
    // max - min; 0 for an empty polygon.
    double GetHeightRange(double& minH, double& maxH) const;
    // Mean of the vertices; 0 for an empty polygon.
    void GetCentroid(double& e, double& n, double& h) const;
    // Signed area of the closed ring, positive anticlockwise; 0 below three vertices.
    double GetArea() const;
    bool IsClockwise() const { return GetArea() < 0.0; }
    // Length of the open chain.
    double GetPerimeter() const;
    // Whether any vertex of `other` lies inside (even-odd rule, half-open in
    // northing); false below three vertices and against itself.
    bool ContainsAnyPointOf(const CRealPolygon& other) const;
    // Whether the point lies inside by the same rule.
    bool ContainsPoint(double e, double n) const;
    // Whether the segment crosses an edge of the open chain (ends included).
    bool IntersectsSegment(double e1, double n1, double e2, double n2) const;
    // Graham scan: anticlockwise from the pivot (lowest northing, then largest
    // easting). Below four vertices a copy.
    void GetConvexHull(CRealPolygon& hull) const;
    // Returns the number of vertices removed.
    int RemoveCollinearPoints();
    // Replaces each block of n vertices by its mean; nothing for n <= 1.
    void Thin(int n);
    // Moves every edge by d along its normal (outwards for d > 0) and takes
    // the intersections of neighbouring moved edges. Parallel neighbours move
    // their shared vertex along the common normal. Nothing below three vertices.
    void Buffer(double d);

    void serialize_to(Zel::IArchive& archive) const override;
    // Reads into a new list that replaces this one only when the whole record was read.
    void serialize_from(Zel::IArchive& archive) override;

private:
    std::vector<sRealPoint> m_points;
};
