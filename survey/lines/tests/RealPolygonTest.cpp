/*
 * Checks CRealPolygon against small shapes with known results, against Boost.Geometry on random
 * rings, and through its stored byte form. Point lists are compared in order through ExpectPoints,
 * so the starting vertex and direction of a result matter as well as its shape. Anticlockwise
 * rings have positive area, and the area checks depend on that sign. The storage test writes with
 * Store, reads the bytes back, then alters them to see that a refused read leaves the polygon as
 * it was.
 */
#include "survey/lines/RealPolygon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <random>

using ::testing::HasSubstr;
using P = CRealPolygon::sRealPoint;

namespace {

std::vector<std::uint8_t> Store(const CRealPolygon& polygon)
{
    std::vector<std::uint8_t> bytes;
    Zel::ByteVectorArchive archive(bytes);
    polygon.serialize_to(archive);
    return bytes;
}

// A size mismatch leaves this helper before the loop can index past the end, but the calling test
// carries on.
void ExpectPoints(const CRealPolygon& polygon, const std::vector<P>& expected)
{
    ASSERT_EQ(polygon.Size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(polygon.Points()[i].easting, expected[i].easting, 1e-9) << i;
        EXPECT_NEAR(polygon.Points()[i].northing, expected[i].northing, 1e-9) << i;
    }
}

}  // namespace

TEST(RealPolygonTest, AreaOrientationAndContainmentOfTheUnitSquare)
{
    CRealPolygon square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_DOUBLE_EQ(square.GetArea(), 1.0);
    EXPECT_FALSE(square.IsClockwise());
    // Appending with true adds the points in reverse order, which turns the area from 1 to -1.
    CRealPolygon reversed;
    reversed.Append(square, true);
    EXPECT_DOUBLE_EQ(reversed.GetArea(), -1.0);
    EXPECT_TRUE(reversed.IsClockwise());

    // The edge rule is half open: a point on the bottom edge counts as inside, one on the top edge
    // does not. That way a point on an edge shared by two stacked polygons is not counted twice.
    EXPECT_TRUE(square.ContainsAnyPointOf(CRealPolygon{{0.5, 0}}));
    EXPECT_FALSE(square.ContainsAnyPointOf(CRealPolygon{{0.5, 1}}));
    // One contained point is enough; (5, 5) lies outside but (0.5, 0.5) decides the result.
    EXPECT_TRUE(square.ContainsAnyPointOf(CRealPolygon{{5, 5}, {0.5, 0.5}}));
    EXPECT_FALSE(square.ContainsAnyPointOf(square));
    EXPECT_FALSE((CRealPolygon{{0, 0}, {1, 0}}).ContainsAnyPointOf(CRealPolygon{{0.5, 0}}));
    EXPECT_DOUBLE_EQ(square.GetPerimeter(), 3.0);  // open chain
    EXPECT_EQ((CRealPolygon{{0, 0}, {1, 0}}).GetArea(), 0.0);
}

TEST(RealPolygonTest, AreaAndPointInPolygonAgreeWithBoostGeometry)
{
    namespace bg = boost::geometry;
    using BPoint = bg::model::d2::point_xy<double>;
    using BPolygon = bg::model::polygon<BPoint, false, false>;  // anticlockwise, open
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        // A star-shaped ring around (100, 200), anticlockwise.
        const int n = 3 + trial % 20;
        // The vertex count runs from 3 to 22, each size coming up ten times in the 200 trials.
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(unit(random) * 2 * M_PI);
        // Sorting makes the vertices go round the centre in one direction; unsorted angles would
        // let edges jump back and forth across it.
        std::sort(angles.begin(), angles.end());
        CRealPolygon polygon;
        BPolygon oracle;
        for (double a : angles) {
            // The radius lies between 1 and 10, so the ring stays within 90 to 110 east and 190 to
            // 210 north.
            const double r = 1.0 + 9.0 * unit(random);
            const double e = 100 + r * std::cos(a), no = 200 + r * std::sin(a);
            polygon.Add(e, no, 0);
            bg::append(oracle.outer(), BPoint(e, no));
        }
        EXPECT_NEAR(polygon.GetArea(), bg::area(oracle), 1e-9);
        CRealPolygon clockwise;
        clockwise.Append(polygon, true);
        EXPECT_NEAR(clockwise.GetArea(), -bg::area(oracle), 1e-9);
        for (int k = 0; k < 20; ++k) {
            // The sampled window of 88 to 112 by 188 to 212 reaches 2 units beyond the largest
            // ring, so points outside are tried too.
            const double e = 88 + 24 * unit(random), no = 188 + 24 * unit(random);
            const bool inside = bg::within(BPoint(e, no), oracle);
            EXPECT_EQ(polygon.ContainsPoint(e, no), inside) << trial << " " << k;
            // Direction changes the sign of the area but must not change containment.
            EXPECT_EQ(clockwise.ContainsPoint(e, no), inside);
        }
    }
}

TEST(RealPolygonTest, ConvexHull)
{
    CRealPolygon hull;
    CRealPolygon{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}}.GetConvexHull(hull);
    // The hull starts at the lowest point, the one furthest east when two tie, and runs
    // anticlockwise. Here (0, 0) and (2, 0) tie, so (2, 0) comes first.
    ExpectPoints(hull, {{2, 0}, {2, 2}, {0, 2}, {0, 0}});

    // (1, 0) and (0, 0) have the same pseudo-angle from the pivot (2, 0): only the farther stays.
    CRealPolygon{{0, 0}, {1, 0}, {2, 0}, {1, 1}}.GetConvexHull(hull);
    // hull still held four points from the call before, so a result replaces the old contents.
    ExpectPoints(hull, {{2, 0}, {1, 1}, {0, 0}});

    // A vertex on an edge away from the pivot stays; one on an edge from the pivot does not.
    CRealPolygon{{0, 0}, {4, 0}, {4, 4}, {2, 4}, {4, 2}, {0, 4}}.GetConvexHull(hull);
    // From the pivot (4, 0), the vertex (4, 2) lies on the way to (4, 4) and goes, while (2, 4)
    // between (4, 4) and (0, 4) stays.
    ExpectPoints(hull, {{4, 0}, {4, 4}, {2, 4}, {0, 4}, {0, 0}});

    // The lowest point is already first and the order anticlockwise, so the hull equals the input
    // point for point.
    const CRealPolygon triangle{{0, 0}, {5, 1}, {1, 1}};
    triangle.GetConvexHull(hull);
    EXPECT_EQ(hull, triangle);

    // The output may be the polygon itself, so the input must not be overwritten while it is still
    // needed.
    CRealPolygon self{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}};
    self.GetConvexHull(self);
    EXPECT_EQ(self.Size(), 4u);
}

TEST(RealPolygonTest, CollinearPointsThinningAndEdits)
{
    CRealPolygon p{{0, 0}, {1, 0}, {2, 0}, {2, 1}};
    EXPECT_EQ(p.RemoveCollinearPoints(), 1);
    ExpectPoints(p, {{0, 0}, {2, 0}, {2, 1}});
    CRealPolygon two{{0, 0}, {1, 0}};
    EXPECT_EQ(two.RemoveCollinearPoints(), 0);

    // Thin(2) averages each pair, heights included: (0, 0, 1) and (2, 0, 3) give (1, 0, 2). The
    // odd fifth point is kept as it is.
    CRealPolygon thin{{0, 0, 1}, {2, 0, 3}, {4, 4, 5}, {6, 6, 0}, {9, 9, 9}};
    thin.Thin(2);
    ExpectPoints(thin, {{1, 0}, {5, 5}, {9, 9}});
    EXPECT_DOUBLE_EQ(thin.Points()[0].height, 2.0);
    thin.Thin(1);
    EXPECT_EQ(thin.Size(), 3u);

    CRealPolygon r;
    r.SetRectangle(1, 2, 3, 5);
    ExpectPoints(r, {{1, 2}, {3, 2}, {3, 5}, {1, 5}});
    EXPECT_FALSE(r.SetPoint(4, 0, 0, 0));
    EXPECT_FALSE(r.SetPoint(-1, 0, 0, 0));
    // The other three corners have height 0, so a 7 here makes the height range 7 - 0. Moving the
    // corner to (0, 0) also pulls the smallest easting down to 0.
    EXPECT_TRUE(r.SetPoint(0, 0, 0, 7));
    double lo = 0, hi = 0;
    EXPECT_DOUBLE_EQ(r.GetHeightRange(lo, hi), 7.0);
    double minE, minN, maxE, maxN;
    ASSERT_TRUE(r.GetBoundingBox(minE, minN, maxE, maxN));
    EXPECT_EQ(minE, 0);
    EXPECT_EQ(maxN, 5);
    EXPECT_FALSE(CRealPolygon().GetBoundingBox(minE, minN, maxE, maxN));
    // These start without a value, so the check below needs GetCentroid to write zeros for an
    // empty polygon.
    double ce, cn, ch;
    CRealPolygon().GetCentroid(ce, cn, ch);
    EXPECT_EQ(ce, 0.0);

    // Source and target are the same object: the four points must be doubled to eight, not
    // followed as the list grows.
    r.Append(r, false);
    EXPECT_EQ(r.Size(), 8u);
}

TEST(RealPolygonTest, SegmentTestUsesTheOpenChain)
{
    CRealPolygon square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(square.IntersectsSegment(0.5, -1, 0.5, 0.5));
    EXPECT_TRUE(square.IntersectsSegment(1, -1, 1, 0));         // touches an end: included
    EXPECT_FALSE(square.IntersectsSegment(-1, 0.5, 0.5, 0.5));  // crosses only the closing edge
    EXPECT_FALSE(square.IntersectsSegment(0, -1, 1, -1));       // parallel
}

TEST(RealPolygonTest, BufferMovesEdgesOutwardsAndHandlesStraightVertices)
{
    CRealPolygon square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Each edge moves out by 1 and the new vertices are where the moved edges meet, so (0, 0)
    // becomes (-1, -1).
    square.Buffer(1);
    ExpectPoints(square, {{-1, -1}, {2, -1}, {2, 2}, {-1, 2}});

    CRealPolygon clockwise{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // In a clockwise ring the outside is on the other hand, yet a positive distance must still
    // enlarge it.
    clockwise.Buffer(1);
    ExpectPoints(clockwise, {{-1, 2}, {2, 2}, {2, -1}, {-1, -1}});

    // (1, 0) sits between two collinear edges: it moves straight out, no division by zero.
    CRealPolygon straight{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
    straight.Buffer(-0.5);
    ExpectPoints(straight, {{0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}});
    for (const auto& p : straight.Points())
        EXPECT_TRUE(std::isfinite(p.easting) && std::isfinite(p.northing));
}

TEST(RealPolygonTest, StoredFormAndItsCount)
{
    CRealPolygon p{{1, 2, 3}, {4, 5, 6}};
    auto bytes = Store(p);
    // Four bytes of version, two of count, then three doubles for each point: 4 + 2 + 48 = 54.
    ASSERT_EQ(bytes.size(), 4u + 2 + 2 * 24);
    EXPECT_EQ(bytes[4], 2);
    CRealPolygon back;
    Zel::ByteVectorArchive in(bytes);
    back.serialize_from(in);
    EXPECT_EQ(back, p);

    CRealPolygon large;
    // 70000 does not fit in 16 bits, so the short count holds the marker 0xFFFF and the real count
    // follows in four bytes.
    large.Points().resize(70000);
    const auto big = Store(large);
    EXPECT_EQ(big[4], 0xFF);
    EXPECT_EQ(big[5], 0xFF);
    std::uint32_t count = 0;
    std::memcpy(&count, &big[6], 4);
    EXPECT_EQ(count, 70000u);
    EXPECT_EQ(big.size(), 4u + 6 + 70000u * 24);

    auto wrong = bytes;
    wrong[0] = 2;
    Zel::ByteVectorArchive wrongIn(wrong);
    try {
        back.serialize_from(wrongIn);
        ADD_FAILURE();
    } catch (const Zel::IArchiveException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Real Polygon"));
        EXPECT_EQ(e.code(), 7);
    }
    EXPECT_EQ(back, p);

    // A count far beyond the bytes fails without allocating for it and keeps the polygon.
    std::vector<std::uint8_t> lying = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    // These bytes read as version 1, the marker, then 0x0FFFFFFF = 268435455 points, about 6.4 GB
    // at 24 bytes each, with no point data behind them.
    Zel::ByteVectorArchive lyingIn(lying);
    EXPECT_THROW(back.serialize_from(lyingIn), Zel::IArchiveException);
    EXPECT_EQ(back, p);
}
