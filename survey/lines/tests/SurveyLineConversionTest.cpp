/*
 * Checks the conversion between CAD lines, made of polylines and arcs, and survey lines, made of
 * sections. In one direction surveyline_visitor gathers points from each geometry part, merges
 * those that nearly coincide and turns each pair of neighbours into a section. In the other, runs
 * of straight sections become polylines and curved sections become arcs. A point's radius
 * describes the section that starts there, which is why the junction between a polyline and an arc
 * needs care both ways.
 */
#include "cad/geometry/FourCC.h"
#include "survey/lines/CadSurveyLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel;
using namespace Zel::cad;

namespace {

std::unique_ptr<geom::line> polyline(std::vector<vertex<double>> points)
{
    auto l = std::make_unique<geom::line>();
    l->vertices = std::move(points);
    return l;
}

// Uses one height for both ends and leaves the last four fields at zero; a radius of 0 means a
// straight section.
SectionRecord section(double x1, double y1, double x2, double y2, double radius, double z = 0)
{
    return {x1, y1, z, x2, y2, z, radius, 0, 0, 0, 0};
}

}  // namespace

TEST(SurveyLineConversion, PolylineFollowedByArcSharesTheJunction)
{
    line l;
    auto p = polyline({{0, 0}, {10, 0}});
    // Attribute values go with the vertices by index, so the first vertex gets vxmp 1 and zga1 5.
    // The zga1 list is shorter than the vertex list.
    p->double_attributes[four_cc("vxmp")] = {1, 2};
    p->double_attributes[four_cc("zga1")] = {5};
    l.geometry.push_back(std::move(p));
    // Quarter circle from (10,0) around (10,-10) to (20,-10), clockwise (growing bearing).
    l.geometry.push_back(std::make_unique<geom::arc>(0.0, std::numbers::pi / 2, 10.0, vertex<double>{10, -10}, 0));

    geom::surveyline_visitor v;
    for (const auto& part : l.geometry)
        part->accept(v);
    // Two polyline points and two arc ends make four, less one for the shared junction at (10, 0).
    ASSERT_EQ(v.points.size(), 3u);
    EXPECT_EQ(v.points[0].vxmp, 1);
    EXPECT_EQ(v.points[0].zga1, 5);
    EXPECT_NEAR(v.points[1].x, 10, 1e-12);
    EXPECT_EQ(v.points[1].radius, 10);  // the arc's start took the polyline's last point
    EXPECT_NEAR(v.points[2].x, 20, 1e-12);
    EXPECT_NEAR(v.points[2].y, -10, 1e-12);
    // No section starts at the last point, so it carries no radius.
    EXPECT_EQ(v.points[2].radius, 0);

    const CSurveyLine s = survey_line_from_cad_line(l);
    ASSERT_EQ(s.Sections().size(), 2u);
    EXPECT_EQ(s.Sections()[0].GetRecord().radius, 0);
    EXPECT_EQ(s.Sections()[1].GetRecord().radius, 10);
}

TEST(SurveyLineConversion, MergesOnlyPointsCloserThanTheThreshold)
{
    geom::surveyline_visitor v;
    v.add_survey_point({0, 0, 0, 0, 0, 0, 0});
    // Merging keeps one point but takes the later values, here vxmp 7. The arc's radius reaches a
    // shared junction in the same way.
    v.add_survey_point({0.001, 0, 0, 7, 0, 0, 0});
    ASSERT_EQ(v.points.size(), 1u);
    EXPECT_EQ(v.points[0].vxmp, 7);
    // This point is at least 0.01 from the stored one, whichever of the two merged positions was
    // kept, so it stays separate.
    v.add_survey_point({0.011, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(v.points.size(), 2u);

    // A single point has no neighbour to form a section with.
    line single;
    single.geometry.push_back(polyline({{1, 1}}));
    EXPECT_TRUE(survey_line_from_cad_line(single).Sections().empty());

    geom::surveyline_visitor triangle;
    for (const auto& p : {vertex<double>{0, 0}, {10, 0}, {0, 10}})
        triangle.add_survey_point({p.x, p.y, 0, 0, 0, 0, 0});
    // Passing true adds the section from (0, 10) back to (0, 0), making three sections from three
    // points.
    const CSurveyLine closed = triangle.make_survey_line(true);
    ASSERT_EQ(closed.Sections().size(), 3u);
    EXPECT_EQ(closed.Sections()[2].GetRecord().x2, 0);
    EXPECT_EQ(closed.Sections()[2].GetRecord().y2, 0);
}

TEST(SurveyLineConversion, AreaRingsBecomeNamedClosedLines)
{
    area a;
    // The flag marks an inner ring: false gives "outer edge", true gives "inner edge".
    a.edges.emplace_back(*polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), false);
    a.edges.emplace_back(*polyline({{2, 2}, {4, 2}, {4, 4}}), true);
    const auto lines = survey_lines_from_cad_area(a);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Name(), "outer edge");
    EXPECT_EQ(lines[0].Sections().size(), 4u);
    EXPECT_EQ(lines[1].Name(), "inner edge");
    EXPECT_EQ(lines[1].Sections().size(), 3u);
}

TEST(SurveyLineConversion, SurveyLineToPolylinesAndArcs)
{
    CSurveyLine s;
    s.SetSections({section(0, 0, 10, 0, 0), section(10, 0, 20, -10, 10), section(20, -10, 30, -10, 0),
                   section(30, -10, 40, -10, 0)});
    const auto l = cad_line_from_survey_line(s);
    // The two straight sections at the end share one polyline, so four sections give three parts.
    ASSERT_EQ(l->geometry.size(), 3u);
    const auto* first = dynamic_cast<const geom::line_3d*>(l->geometry[0].get());
    ASSERT_TRUE(first);
    ASSERT_EQ(first->vertices.size(), 1u);  // the junction went to the arc
    EXPECT_EQ(first->vertices[0].x, 0);
    const auto* arc = dynamic_cast<const geom::arc_3d*>(l->geometry[1].get());
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->start_point.x, 10);
    EXPECT_EQ(arc->end_point.x, 20);
    EXPECT_NEAR(arc->radius, 10, 1e-9);
    EXPECT_EQ(arc->reversed, 0);
    // Circles of radius 10 through both ends can be centred at (10, -10) or (20, 0). A positive
    // radius curves to the right of travel, which picks the first.
    EXPECT_NEAR(arc->centre.x, 10, 1e-9);
    EXPECT_NEAR(arc->centre.y, -10, 1e-9);
    const auto* last = dynamic_cast<const geom::line_3d*>(l->geometry[2].get());
    ASSERT_TRUE(last);
    ASSERT_EQ(last->vertices.size(), 2u);  // continues from the arc's end without repeating it
    EXPECT_EQ(last->vertices[0].x, 30);
    EXPECT_EQ(last->vertices[1].x, 40);

    // And back: the same run of points and radii.
    const CSurveyLine again = survey_line_from_cad_line(*l);
    ASSERT_EQ(again.Sections().size(), 4u);
    EXPECT_NEAR(again.Sections()[1].GetRecord().radius, 10, 1e-9);
    EXPECT_NEAR(again.Sections()[1].GetRecord().x2, 20, 1e-9);
}

TEST(SurveyLineConversion, ArcSectionOfCoincidentEndsIsDropped)
{
    CSurveyLine s;
    // The second section has a radius but no chord, so no arc centre can be worked out from it.
    std::vector<SectionRecord> records{section(0, 0, 10, 0, 0), section(10, 0, 10, 0, -5)};
    s.SetSections(records);
    const auto l = cad_line_from_survey_line(s);
    ASSERT_EQ(l->geometry.size(), 1u);
    EXPECT_TRUE(dynamic_cast<const geom::line_3d*>(l->geometry[0].get()));
}
