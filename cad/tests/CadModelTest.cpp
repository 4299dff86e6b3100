/*
 * Checks the CAD drawing model on small hand-built trees and curves: property maps, copies,
 * visitors, ids, cursors, curve flattening and palette lookups. Expected values are worked out by
 * hand from the inputs beside them. The helpers polyline and id_tree return a new object on each
 * call, so the tests share no state and can run in any order. Arc angles here are bearings: 0
 * points along +y and pi/2 along +x, which explains the sines and cosines that seem swapped.
 */
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/model/Primitives.h"
#include "cad/geometry/model/Visitors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace cad_model_test {

using namespace Zel;
using namespace Zel::cad;

namespace {

constexpr double pi = std::numbers::pi;

// Takes the vertices by value and moves them in, so callers can pass a braced list without a
// second copy.
std::unique_ptr<geom::line> polyline(std::vector<vertex<double>> v)
{
    auto l = std::make_unique<geom::line>();
    l->vertices = std::move(v);
    return l;
}

}  // namespace

TEST(CadModel, PropertyMapsStaySortedByUnsignedTag)
{
    point_3d p;
    p.ints.get_or_insert(four_cc("name")) = 3;
    p.ints.get_or_insert(1500) = 9;
    // As a signed number this tag would be negative and sort first. The order is unsigned, so it
    // must end up last, behind 1500 and the letter tag.
    p.ints.get_or_insert(0xFFFFFFF0u) = 1;
    // Asking again for a tag that exists returns the stored 9 and adds no entry, which is why the
    // size stays 3.
    EXPECT_EQ(p.ints.get_or_insert(1500), 9);
    ASSERT_EQ(p.ints.size(), 3u);
    EXPECT_EQ(p.ints[0].first, 1500u);
    EXPECT_EQ(p.ints[2].first, 0xFFFFFFF0u);
    EXPECT_TRUE(p.has_int(four_cc("name")));
    EXPECT_FALSE(p.has_double(four_cc("name")));
    // The tag holds an int and no string, so the lookup gives the default "x". Reading must not
    // insert an entry, hence the check that strings is still empty.
    EXPECT_EQ(p.get_string_property(four_cc("name"), "x"), "x");
    EXPECT_TRUE(p.strings.empty());
    p.customs.get_or_insert("b") = "2";
    p.customs.get_or_insert("ab") = "1";
    // Keys go in backwards and come out as a, ab, b: a prefix sorts before the longer key.
    p.customs.get_or_insert("a") = "0";
    EXPECT_EQ(p.customs[0].first, "a");
    EXPECT_EQ(p.customs[1].first, "ab");
}

TEST(CadModel, CopiesAreDeepAndPointCloudAttributesAreNotCopied)
{
    group root;
    group& layer = root.add_group();
    layer.strings.get_or_insert(four_cc("name")) = "L";
    auto l = std::make_unique<line>();
    auto g = polyline({{0, 0}, {1, 1}});
    g->int_attributes[four_cc("abcd")] = {1, 2};
    l->geometry.push_back(std::move(g));
    layer.children.push_back(std::move(l));
    auto copy = root.clone();
    auto& copied_layer = static_cast<group&>(*static_cast<group&>(*copy).children[0]);
    auto& copied_geom = static_cast<geom::line&>(*static_cast<line&>(*copied_layer.children[0]).geometry[0]);
    // Both writes go through the copy. A clone that shared geometry or attribute arrays with its
    // source would show 5 and 7 in the checks below instead of 0 and 1.
    copied_geom.vertices[0].x = 5;
    copied_geom.int_attributes[four_cc("abcd")][0] = 7;
    const auto& source_geom = static_cast<const geom::line&>(*static_cast<line&>(*layer.children[0]).geometry[0]);
    EXPECT_EQ(source_geom.vertices[0].x, 0);
    EXPECT_EQ(source_geom.int_attributes.at(four_cc("abcd"))[0], 1);
    // The search matches the string stored under the "name" tag and returns an iterator into
    // children, with end() for no match.
    EXPECT_NE(root.find_by_name("L"), root.children.end());
    EXPECT_EQ(root.find_by_name("M"), root.children.end());

    point_cloud cloud;
    cloud.points = {{1, 2, 3}};
    cloud.point_attributes.doubles.push_back({four_cc("zga1"), {1.0}});
    point_cloud cloud_copy(cloud);
    EXPECT_EQ(cloud_copy.points.size(), 1u);
    EXPECT_TRUE(cloud_copy.point_attributes.doubles.empty());

    // A null child is refused at insertion with an exception instead of being stored.
    EXPECT_THROW(root.children.push_back(nullptr), std::invalid_argument);
    text_label label;
    EXPECT_EQ(label.font_size, 10.0f);
    EXPECT_TRUE(label.flag_2);
    EXPECT_EQ(label.kind(), kind_text_label);
    EXPECT_EQ(triangle_mesh().kind(), kind_triangle_mesh);
}

TEST(CadModel, LineClosedWithinTolerance)
{
    line l;
    // A line without geometry counts as open.
    EXPECT_FALSE(l.is_closed());
    l.geometry.push_back(std::make_unique<geom::arc>());
    // The end points are 1e-5 apart, which still counts as closed; the 1e-3 gap set below does
    // not. The tolerance therefore lies between those two.
    l.geometry.push_back(polyline({{0, 0}, {1, 0}, {1e-5, 0}}));
    EXPECT_TRUE(l.is_closed());
    static_cast<geom::line&>(*l.geometry[1]).vertices.back() = {1e-3, 0};
    EXPECT_FALSE(l.is_closed());
    // With one vertex the first and last points are the same, so the gap is zero and the line is
    // closed.
    static_cast<geom::line&>(*l.geometry[1]).vertices = {{4, 4}};
    EXPECT_TRUE(l.is_closed());
}

TEST(GeomPrimitives, ArcFromChordAndSplineDegree)
{
    // The chord of 2 equals the diameter, so the centre is its midpoint (1, 0). The sign of the
    // radius picks the direction: positive gives reversed 0, and the negative radius of b gives 1.
    geom::arc a({0, 0}, {2, 0}, 1);
    EXPECT_NEAR(a.centre.x, 1, 1e-12);
    EXPECT_NEAR(a.centre.y, 0, 1e-12);
    EXPECT_EQ(a.reversed, 0);
    // Bearings of the end points; the start may come out as -pi/2 or 3pi/2 by rounding.
    EXPECT_NEAR(std::remainder(a.start_angle + pi / 2, 2 * pi), 0, 1e-12);
    EXPECT_NEAR(std::remainder(a.end_angle - pi / 2, 2 * pi), 0, 1e-12);
    geom::arc b({0, 0}, {2, 0}, -1);
    EXPECT_NEAR(b.centre.x, 1, 1e-12);
    EXPECT_EQ(b.reversed, 1);
    // No circle of radius 1 passes through both points: radius squared minus half chord squared is
    // 1 - 25, and its root would be NaN. The expected centre is finite, one radius from the start
    // along the chord.
    geom::arc far({0, 0}, {10, 0}, 1);  // chord longer than the diameter
    EXPECT_NEAR(far.centre.x, 1, 1e-12);
    EXPECT_NEAR(far.centre.y, 0, 1e-12);
    // From centre (10, 20) with radius 2, bearing 0 leads to (10, 22) and bearing pi/2 to (12,
    // 20).
    geom::arc c(0, pi / 2, 2, {10, 20}, 0);
    EXPECT_NEAR(c.start_point.x, 10, 1e-12);
    EXPECT_NEAR(c.start_point.y, 22, 1e-12);
    EXPECT_NEAR(c.end_point.x, 12, 1e-12);

    const std::vector<vertex3d<double, double>> four = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    // The degree follows from the counts: 8 knots - 4 points - 1 = 3. At 0.5 the Bezier weights
    // are 1, 3, 3, 1 over 8, so x = (0 + 3 + 9 + 4) / 8 = 2 and y = (6 + 6) / 8 = 1.5.
    geom::spline s(four, {0, 0, 0, 0, 1, 1, 1, 1});
    EXPECT_EQ(s.degree, 3);
    EXPECT_NEAR(s.point_at(1).x, 4, 1e-12);
    EXPECT_NEAR(s.point_at(0).y, 0, 1e-12);
    EXPECT_NEAR(s.point_at(0.5).x, 2, 1e-12);  // symmetric Bezier
    EXPECT_NEAR(s.point_at(0.5).y, 1.5, 1e-12);
    // Fields set one by one, as a drawing file gives them: a degree the points cannot carry
    // gives no curve, at every parameter.
    geom::spline bad;
    bad.control_points = {{0, 0, 0}, {1, 1, 0}};
    bad.knots = std::vector<double>(12, 0.0);
    bad.knots.back() = 1;
    // Degree 5 needs six control points and there are two.
    bad.degree = 5;
    // -1 and 2 lie outside the knot range, 0 and 1 on its ends. The second control point is (1,
    // 1), so clamping to the last point would show up as 1 here.
    for (const double u : {-1.0, 0.0, 0.5, 1.0, 2.0}) {
        EXPECT_EQ(bad.point_at(u).x, 0) << u;
        EXPECT_EQ(bad.point_at(u).y, 0) << u;
    }
    try {
        // 4 knots - 4 points - 1 = -1, so the degree itself is refused. FAIL() returns from the
        // test and does not throw, so the handler sees only the constructor's exception.
        geom::spline(four, {0, 0, 1, 1});
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "spline degree must be positive");
    }
    try {
        // 8 knots - 3 points - 1 gives degree 4, a valid degree, but one that needs five points.
        geom::spline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "spline does not have enough control points for the given polynomial degree");
    }
}

namespace {

// Builds root(id 0) -> [a(7), g(0) -> [b(3)]] in pre-order ids 0, 7, 0, 3.
std::unique_ptr<group> id_tree()
{
    auto root = std::make_unique<group>();
    auto a = std::make_unique<point_3d>();
    a->id = 7;
    root->children.push_back(std::move(a));
    // This group and the root keep the id 0 they were created with, which assign_missing_ids
    // treats as missing and the cursor test uses as a duplicate.
    group& g = root->add_group();
    auto b = std::make_unique<point_3d>();
    b->id = 3;
    g.children.push_back(std::move(b));
    return root;
}

// Overriding one visit overload hides the others by name, so the using declaration brings them
// back.
class counting_visitor : public visitor {
public:
    using visitor::visit;
    int visits = 0, leaves = 0;
    bool enter = false;
    void visit(const point_3d&) override { ++visits; }
    // Returns the old value of enter and then sets it, so the first group asked is refused and
    // later ones are entered.
    bool descend(const group&) override
    {
        const bool r = enter;
        enter = true;
        return r;
    }
    void leave(const group&) override { ++leaves; }
};

}  // namespace

TEST(CadVisitors, DescendFalseSkipsChildrenAndLeave)
{
    auto root = id_tree();
    counting_visitor v;  // refuses the root
    std::as_const(*root).accept(v);
    EXPECT_EQ(v.visits, 0);
    EXPECT_EQ(v.leaves, 0);
    int calls = 0;
    // The callback runs for groups as well as leaves: root, a, g and b make four calls.
    function_call_visitor f([&](const primitive&) { ++calls; });
    std::as_const(*root).accept(f);
    EXPECT_EQ(calls, 4);
    // An empty std::function throws as soon as it is called for the first primitive.
    function_call_visitor empty(nullptr);
    EXPECT_THROW(std::as_const(*root).accept(empty), std::bad_function_call);
}

TEST(CadVisitors, AssignMissingIdsContinuesAboveHighest)
{
    auto root = id_tree();
    // The highest id present is 7, so in pre-order the root gets 8 and the inner group 9. The
    // return value is the highest id in use, and the root's int property 1500 holds the next one,
    // 10.
    EXPECT_EQ(assign_missing_ids(*root), 9u);
    EXPECT_EQ(root->id, 8u);
    EXPECT_EQ(root->children[1]->id, 9u);
    EXPECT_EQ(root->ints.get(1500, 0), 10);
    EXPECT_EQ(assign_missing_ids(*root), 9u);  // nothing left to fill
    EXPECT_EQ(root->ints.get(1500, 0), 10);
}

TEST(CadVisitors, CursorsFindPathsAndPositions)
{
    auto root = id_tree();
    group& third = root->add_group();
    third.id = 11;
    auto child = std::make_unique<group>();
    child->id = 12;
    third.children.push_back(std::move(child));
    // A cursor is a path of child indexes from the root: id 11 is child 2 of the root, and id 12
    // is child 0 of that group. The root itself has the empty path.
    EXPECT_EQ(cursor(*root, 11u), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(cursor(*root, 12u), (std::vector<std::uint32_t>{2, 0}));
    EXPECT_EQ(cursor(*root, 3u), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_TRUE(cursor(*root, *root).empty());
    EXPECT_EQ(cursor(*root, *third.children[0]), (std::vector<std::uint32_t>{2, 0}));
    try {
        cursor(*root, 99u);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cad::cursor: id not found");
    }
    try {
        cursor(*root, 0u);  // root and the second child
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cad::cursor: id found multiple times");
    }
    // find returns the parent group and an index in it. An empty path has no index to give, so it
    // yields the root with its child count, 3, as the position after the last child.
    const auto end = cursor().find(*root);
    EXPECT_EQ(end.first, root.get());
    EXPECT_EQ(end.second, 3u);
    const auto inner = cursor(*root, 12u).find(*root);
    EXPECT_EQ(inner.first, &third);
    EXPECT_EQ(inner.second, 0u);
    cursor bad;
    bad.assign({0, 0});  // the first child is a point
    EXPECT_THROW(bad.find(*root), std::logic_error);
    // Index 9 is past the root's three children, so the path fails before its last step.
    bad.assign({9, 0});
    EXPECT_THROW(bad.find(*root), std::logic_error);
}

TEST(CurveFlattening, CirclesArcsEllipsesAndSplines)
{
    geom::primitive_vector parts;
    parts.push_back(std::make_unique<geom::arc>(0, 2 * pi, 1, vertex<double>{0, 0}, 1));
    // Equal start and end angles give a sweep of zero, which turns into a line without vertices.
    parts.push_back(std::make_unique<geom::arc>(1, 1, 1, vertex<double>{0, 0}, 0));
    auto ea = std::make_unique<geom::elliptical_arc>();
    ea->start_parameter = 1;
    // A sweep of only 1e-8 is not flattened: the elliptical arc must stay in the vector as it was.
    ea->end_parameter = 1 + 1e-8;
    parts.push_back(std::move(ea));
    // 4 knots - 2 points - 1 gives degree 1, a straight segment, so two vertices are enough
    // whatever the tolerance.
    parts.push_back(std::make_unique<geom::spline>(std::vector<vertex3d<double, double>>{{0, 0, 0}, {3, 4, 0}},
                                                   std::vector<double>{0, 0, 1, 1}));
    curves_to_polylines(parts, 0.01);
    const auto& circle = dynamic_cast<const geom::line&>(*parts[0]);
    ASSERT_GT(circle.vertices.size(), 10u);
    EXPECT_NEAR(circle.vertices.front().y, 1, 1e-12);
    EXPECT_NEAR(circle.vertices.back().x, circle.vertices.front().x, 1e-12);
    EXPECT_NEAR(circle.vertices.back().y, 1, 1e-12);
    // The middle of a chord is where it strays furthest from the unit circle. Keeping 1 - cos(step
    // / 2) below 0.01 allows steps of about 0.283 rad, so a full circle needs at least 23
    // segments.
    for (std::size_t i = 1; i < circle.vertices.size(); ++i) {
        const double mx = (circle.vertices[i].x + circle.vertices[i - 1].x) / 2;
        const double my = (circle.vertices[i].y + circle.vertices[i - 1].y) / 2;
        EXPECT_LT(1 - std::hypot(mx, my), 0.01);
    }
    EXPECT_TRUE(dynamic_cast<const geom::line&>(*parts[1]).vertices.empty());
    EXPECT_NE(dynamic_cast<const geom::elliptical_arc*>(parts[2].get()), nullptr);
    const auto& straight = dynamic_cast<const geom::line&>(*parts[3]);
    ASSERT_EQ(straight.vertices.size(), 2u);
    EXPECT_EQ(straight.vertices[1], (vertex<double>{3, 4}));

    // Bearing 0 to pi/2 reversed: the long way round, through 3pi/2 and pi.
    EXPECT_NEAR(arc_sweep(0, pi / 2, 1), -1.5 * pi, 1e-15);
    // A full turn stays a full turn: it is not reduced to zero, and it stays positive although
    // reversed is set.
    EXPECT_NEAR(arc_sweep(0, 2 * pi, 1), 2 * pi, 1e-15);
    EXPECT_NEAR(arc_sweep(3, 1, 0), 1 - 3 + 2 * pi, 1e-12);
    geom::primitive_vector rev;
    rev.push_back(std::make_unique<geom::arc>(0, pi / 2, 1, vertex<double>{0, 0}, 1));
    curves_to_polylines(rev, 0.01);
    // The short way from bearing 0 to pi/2 has no negative x, so a vertex near (-1, 0) proves that
    // the long way was taken.
    bool passes_west = false;
    for (const auto& v : dynamic_cast<const geom::line&>(*rev[0]).vertices)
        passes_west = passes_west || v.x < -0.99;
    EXPECT_TRUE(passes_west);

    geom::elliptical_arc e;
    e.semi_axis_x = 2;
    e.semi_axis_y = 1;
    e.end_parameter = pi;
    // The parameter also starts at +y: 0 gives (0, 1), pi/2 gives (2, 0) and pi gives (0, -1). The
    // middle vertex therefore lies near x = 2.
    const auto half = flatten_elliptical_arc(e, 0.01);
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->vertices.front().y, 1, 1e-12);
    EXPECT_NEAR(half->vertices.back().y, -1, 1e-12);
    EXPECT_NEAR(half->vertices[half->vertices.size() / 2].x, 2, 1e-2);
}

TEST(Palette, ConversionsAndLookups)
{
    // Channels are clamped to 0..1 and then truncated: 0.5 * 255 = 127.5 becomes 127, not 128.
    EXPECT_EQ(ToRgba8({1.5f, -0.2f, 0.5f, 1.0f}), (std::array<std::uint8_t, 4>{255, 0, 127, 255}));
    EXPECT_EQ(RgbaFromPackedColor(0xFF0000FFu), (color{1, 0, 0, 1}));
    try {
        vga_color(256);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "vga_color: palette index must be 0..255");
    }
    // With a second argument an index out of range returns that fallback instead of throwing; -1
    // converts to 0xFFFFFFFF and is handled the same way.
    EXPECT_EQ(vga_color(256, color{0.5f, 0, 0, 0}), (color{0.5f, 0, 0, 0}));
    EXPECT_EQ(vga_packed_color(static_cast<std::uint32_t>(-1), 7u), 7u);
    try {
        ega_color(16);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "ega_color: palette index must be 0..15");
    }
    EXPECT_EQ(nearest_ega_index({1, 1, 1, 1}), 15u);
    EXPECT_EQ(nearest_ega_index({0.6f, 0.6f, 0.6f, 1}), 7u);
    // Index 10 is pure red too, as the table below shows, so among equal matches the lowest index
    // wins.
    EXPECT_EQ(nearest_vga_index({1, 0, 0, 1}), 1u);
    // A palette of zero entries gives index 0.
    EXPECT_EQ(nearest_palette_index({1, 0, 0, 1}, 0, [](std::uint32_t) { return color{}; }), 0u);

    struct row {
        std::uint32_t index, rgb;
    };
    const row rows[] = {{0, 0x000000},   {7, 0xFFFFFF},   {8, 0x414141},   {9, 0x808080},   {10, 0xFF0000},
                        {11, 0xFFAAAA},  {12, 0xBD0000},  {13, 0xBD7E7E},  {14, 0x810000},  {15, 0x815656},
                        {16, 0x680000},  {17, 0x684545},  {18, 0x4F0000},  {19, 0x4F3535},  {20, 0xFF3F00},
                        {21, 0xFFBFAA},  {30, 0xFF7F00},  {40, 0xFFBF00},  {50, 0xFFFF00},  {90, 0x00FF00},
                        {130, 0x00FFFF}, {170, 0x0000FF}, {210, 0xFF00FF}, {249, 0x4F353B}, {250, 0x333333},
                        {251, 0x505050}, {252, 0x696969}, {253, 0x828282}, {254, 0xBEBEBE}, {255, 0xFFFFFF}};
    for (const auto& r : rows)
        EXPECT_EQ(vga_packed_color(r.index), r.rgb) << r.index;
    EXPECT_EQ(ega_packed_color(6), 0xAA5500u);
    EXPECT_EQ(ega_color(1).blue, 170.0f / 255.0f);
}

}  // namespace cad_model_test
