/*
 * Checks the polygon hull against Boost.Geometry, then the outlines drawn from a dredge head
 * model. A model reaches the outline code as records: MakeModel writes header and cell records,
 * HeadModelOutlineInput takes them with the head and trunnion offsets, and OutlineFromHeadModel
 * returns a shape list, or a false value after a question to the scripted prompt. The tests
 * address shapes by index: top, side, aft, with a ladder shape following the top hull and another
 * following the side hull when a ladder is drawn.
 */
#include "objects/outline/HeadModelOutline.h"
#include "objects/outline/RealPolygon.h"

#include "platform/Prompt.h"

// Boost.Geometry, the oracle: g++ 12 at -O2 takes the convex hull's leftmost point, set before
// it is read, for maybe uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using namespace Zel::Objects;
using namespace Zel::Dredging;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;

namespace {

// A set drops start point, direction and repeats, so Boost's ring, which ends on its first point
// again, can equal a hull that stores that point once. Heights are ignored.
std::set<std::pair<double, double>> VertexSet(const CRealPolygon& p)
{
    std::set<std::pair<double, double>> s;
    for (const auto& v : p.points)
        s.emplace(v.x, v.y);
    return s;
}

// Projects the shape onto the plane of the view before measuring: y and z for starboard, x and y
// for top, x and z for aft.
double ShapeArea(const CShape& s, int view)
{
    BPolygon poly;
    for (const sVertex& v : s.Vertices()) {
        const double a = view == ViewStarboard ? v.y : v.x;
        const double b = view == ViewTop ? v.y : v.z;
        bg::append(poly.outer(), BPoint(a, b));
    }
    // Closes the ring and makes it clockwise; a counter-clockwise shape would otherwise give a
    // negative area.
    bg::correct(poly);
    return bg::area(poly);
}

struct Model {
    std::vector<std::uint8_t> header = std::vector<std::uint8_t>(112, 0);
    std::vector<sH951n> cells;
};

Model MakeModel(const CDredgeHeadModel& m)
{
    Model out;
    m.ToHeaderRecord(out.header, 3);
    m.ToCellRecords(out.cells, 3);
    return out;
}

}  // namespace

TEST(ConvexHull, AgainstBoostGeometry)
{
    // The fixed seed repeats the same clouds on each run with a given standard library, so the
    // round number printed on failure is enough to find the case again.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-50, 50);
    for (int round = 0; round < 50; ++round) {
        CRealPolygon cloud;
        bg::model::multi_point<BPoint> mp;
        for (int i = 0; i < 40; ++i) {
            // Quarter steps are exact in binary, so corners can be compared without a tolerance.
            // The coarse grid also makes equal and collinear points likely, which are the hard
            // cases for a hull.
            const double x = coord(rng) / 4.0, y = coord(rng) / 4.0;
            cloud.AddPoint(x, y, 0);
            bg::append(mp, BPoint(x, y));
        }
        CRealPolygon hull;
        cloud.ConvexHull(hull);
        BPolygon expected;
        bg::convex_hull(mp, expected);
        CRealPolygon ring;
        for (const auto& p : expected.outer())
            ring.AddPoint(bg::get<0>(p), bg::get<1>(p), 0);
        // Leaves only true corners in the expected ring, so that a point lying on an edge cannot
        // make the two sets differ.
        ring.RemoveCollinearPoints();
        EXPECT_EQ(VertexSet(hull), VertexSet(ring)) << round;
        // Start point: smallest y, ties by the largest x; counter-clockwise.
        const auto& s = hull.points.front();
        for (const auto& p : hull.points)
            EXPECT_TRUE(p.y > s.y || (p.y == s.y && p.x <= s.x));
        BPolygon ours;
        for (const auto& p : hull.points)
            bg::append(ours.outer(), BPoint(p.x, p.y));
        // Boost's default polygon is closed, so the first point is repeated by hand. Calling
        // bg::correct here would turn the ring clockwise and hide the direction that the next
        // check relies on.
        bg::append(ours.outer(), BPoint(s.x, s.y));
        EXPECT_NEAR(-bg::area(ours), bg::area(expected), 1e-9);  // counter-clockwise: negative for boost
    }
    // Three points on one line come back from ConvexHull as three; it is RemoveCollinearPoints
    // that drops the middle one.
    CRealPolygon three;
    three.AddPoint(0, 0, 0);
    three.AddPoint(1, 1, 0);
    three.AddPoint(2, 2, 0);
    CRealPolygon copy;
    three.ConvexHull(copy);
    EXPECT_EQ(copy.points.size(), 3u);
    three.RemoveCollinearPoints();
    EXPECT_EQ(three.points.size(), 3u - 1u);
}

// The first call has a head node but an empty header, the second a header but no head node. Each
// refusal puts one question to the prompt, hence two in total.
TEST(HeadModelOutline, NoModelOrNoHeadNode)
{
    Zel::ScriptedPrompt prompt;
    HeadModelOutlineInput in;
    in.head = NodeOffsets{};
    EXPECT_FALSE(OutlineFromHeadModel(in, prompt));
    const Model m = MakeModel(CDredgeHeadModel());
    in.header = m.header;
    in.head.reset();
    EXPECT_FALSE(OutlineFromHeadModel(in, prompt));
    ASSERT_EQ(prompt.Questions().size(), 2u);
    EXPECT_EQ(prompt.Questions()[0].text, "Dredging System does not contain a dredge head model");
    EXPECT_EQ(prompt.Questions()[0].style, Zel::MB_OK);
}

TEST(HeadModelOutline, ViewsAndSpanPoints)
{
    Zel::ScriptedPrompt prompt;
    CDredgeHeadModel below;
    // A flat head 2 wide and 4 long with its cells at -1. With the head node at (1, 10, -5) it
    // covers x 0 to 2 and y 8 to 12 at z = -6.
    below.FillDefaultShape(ShapeFlat, 2.0, 4.0, -1.0, 3, 3, 0);
    const Model m = MakeModel(below);
    HeadModelOutlineInput in;
    in.header = m.header;
    in.cells = m.cells;
    in.head = NodeOffsets{1, 10, -5};
    auto list = OutlineFromHeadModel(in, prompt);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 3u);
    const CShape& top = list->At(0);
    EXPECT_TRUE(top.IsPlanarZ());
    EXPECT_TRUE(top.m_bClosed);
    EXPECT_NEAR(ShapeArea(top, ViewTop), 2.0 * 4.0, 1e-6);
    const CShape& side = list->At(1);
    EXPECT_TRUE(side.IsPlanarX());
    // Cells all below z = 0: the side and aft hulls reach up to 0.
    float hiZ = -100;
    for (const sVertex& v : side.Vertices())
        hiZ = std::max(hiZ, v.z);
    EXPECT_EQ(hiZ, 0.0f);
    // From z = -6 up to 0 is 6, times the length of 4 here and the width of 2 in the aft view.
    EXPECT_NEAR(ShapeArea(side, ViewStarboard), 4.0 * 6.0, 1e-5);
    const CShape& aft = list->At(2);
    EXPECT_TRUE(aft.IsPlanarY());
    EXPECT_NEAR(ShapeArea(aft, ViewAft), 2.0 * 6.0, 1e-5);

    // The hull's vertices are the footprint's positions rounded to 2 decimals: a head at
    // x 1.234567 gives an edge at 0.23, one at y 10.004 an edge at 12.00.
    in.head = NodeOffsets{1.234567f, 10.004f, -5.0f};
    list = OutlineFromHeadModel(in, prompt);
    ASSERT_TRUE(list);
    float lowX = 100, highY = -100;
    for (const sVertex& v : list->At(0).Vertices()) {
        lowX = std::min(lowX, v.x);
        highY = std::max(highY, v.y);
    }
    EXPECT_EQ(lowX, 0.23f);
    EXPECT_EQ(highY, 12.0f);

    // A model spanning z = 0 gets no extra points: its side view is a line.
    in.head = NodeOffsets{0, 0, 1};
    // The cells end up at -1 + 1 = 0, so the hull already touches the water level and has no
    // height.
    list = OutlineFromHeadModel(in, prompt);
    ASSERT_TRUE(list);
    EXPECT_NEAR(ShapeArea(list->At(1), ViewStarboard), 0.0, 1e-9);
}

TEST(HeadModelOutline, CutterLadder)
{
    Zel::ScriptedPrompt prompt;
    CDredgeHeadModel head;
    head.FillDefaultShape(ShapeFlat, 2.0, 2.0, -1.0, 3, 3, 0);
    const Model m = MakeModel(head);
    HeadModelOutlineInput in;
    in.header = m.header;
    in.cells = m.cells;
    in.head = NodeOffsets{0, 20, -3};
    in.trunnion = NodeOffsets{0, 0, 0};
    in.cutterLadder = true;
    auto list = OutlineFromHeadModel(in, prompt);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 5u);
    // The ladder is 1 wide, centred on x = 0, and runs from the trunnion at y = 0 to the head at y
    // = 20. Corner order matters to the loop below; the fifth vertex is only counted.
    const CShape& ladder = list->At(1);
    ASSERT_EQ(ladder.GetVertexCount(), 5);
    const float corners[4][2] = {{-0.5f, 0}, {-0.5f, 20}, {0.5f, 20}, {0.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ladder.GetVertex(i).x, corners[i][0], 1e-5) << i;
        EXPECT_NEAR(ladder.GetVertex(i).y, corners[i][1], 1e-5) << i;
    }
    const CShape& ladderSide = list->At(3);
    EXPECT_TRUE(ladderSide.IsPlanarX());
    // 20 forward times 1 measured vertically. A thickness of 1 across the slope would give
    // sqrt(20² + 3²), about 20.22, and fail.
    EXPECT_NEAR(ShapeArea(ladderSide, ViewStarboard), 20.0, 1e-4);

    // Trunnion at the head: no ladder shapes.
    in.trunnion = NodeOffsets{0, 20, 0};
    list = OutlineFromHeadModel(in, prompt);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCount(), 3u);

    // Both options: the side view pitched, the aft view not.
    in.trunnion = NodeOffsets{0, 0, 0};
    in.pitch90 = true;
    list = OutlineFromHeadModel(in, prompt);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetCount(), 5u);
    // A flat head pitched by 90 degrees stands upright in the side view (one y);
    // unpitched in the aft view it lies flat at its depth (one z, no span points).
    float yLo = 1e9f, yHi = -1e9f, zLo = 1e9f, zHi = -1e9f;
    // Pitching turns the head's y range of ±1 into z, from -4 to -2 around the node at -3. The
    // points added at z = 0 stretch the hull to a height of 4.
    for (const sVertex& v : list->At(2).Vertices()) {
        yLo = std::min(yLo, v.y);
        yHi = std::max(yHi, v.y);
        zLo = std::min(zLo, v.z);
        zHi = std::max(zHi, v.z);
    }
    EXPECT_NEAR(yHi - yLo, 0.0, 1e-5);
    EXPECT_NEAR(zHi - zLo, 4.0, 1e-5);
    EXPECT_TRUE(list->At(4).IsPlanarZ());
    // Node depth -3 plus cell height -1.
    EXPECT_EQ(list->At(4).GetVertex(0).z, -4.0f);
}
