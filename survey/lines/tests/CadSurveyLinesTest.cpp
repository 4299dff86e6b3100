/*
 * Checks the conversion between CAD geometry and survey lines in both directions. A visitor walks
 * lines and arcs and collects points, which make_survey_line joins into sections; an area gives
 * one named line per edge, and cad_line_from_survey_line goes back to polylines and 3-D arcs. A
 * visitor accumulates its points, so separate cases use separate visitors.
 */
#include "cad/geometry/FourCC.h"
#include "survey/lines/CadSurveyLines.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace Zel;
using namespace Zel::cad;

TEST(CadSurveyLines, PointsSectionsAndBack)
{
    // A polyline (0,0)-(10,0) followed by a quarter arc from (10,0): three points.
    line l;
    auto run = std::make_unique<geom::line>();
    run->vertices = {{0, 0}, {10, 0}};
    l.geometry.push_back(std::move(run));
    // The angles count clockwise from north: with radius 10 about the origin, pi / 2 is (10, 0)
    // and pi is (0, -10). The arc starts on the polyline's last vertex, so that point counts once:
    // 2 + 2 - 1 = 3.
    l.geometry.push_back(
        std::make_unique<geom::arc>(std::numbers::pi / 2, std::numbers::pi, 10.0, vertex<double>{0, 0}, 0));
    geom::surveyline_visitor v;
    for (const auto& p : l.geometry)
        p->accept(v);
    ASSERT_EQ(v.points.size(), 3u);
    // The radius belongs to the point where the arc begins, so the end point has 0.
    EXPECT_DOUBLE_EQ(v.points[1].radius, 10);
    EXPECT_DOUBLE_EQ(v.points[2].radius, 0);
    EXPECT_NEAR(v.points[2].y, -10, 1e-12);

    // Merging: 0.001 apart merges into the later point, 0.01 apart not.
    geom::surveyline_visitor m;
    m.add_survey_point({0, 0, 0, 1});
    m.add_survey_point({0.001, 0, 0, 2});
    ASSERT_EQ(m.points.size(), 1u);
    EXPECT_EQ(m.points[0].vxmp, 2);
    m.add_survey_point({0.011, 0, 0, 3});
    EXPECT_EQ(m.points.size(), 2u);

    // One vertex: an empty survey line. Closed three points: three sections.
    geom::surveyline_visitor one;
    one.add_survey_point({1, 1, 0});
    EXPECT_TRUE(one.make_survey_line(false).Sections().empty());
    geom::surveyline_visitor three;
    three.add_survey_point({0, 0, 0});
    three.add_survey_point({10, 0, 0});
    three.add_survey_point({10, 10, 0});
    // Closing adds the section from (10, 10) back to (0, 0).
    EXPECT_EQ(three.make_survey_line(true).Sections().size(), 3u);

    area a;
    auto outer = std::make_unique<geom::line>();
    outer->vertices = {{0, 0}, {10, 0}, {10, 10}};
    a.edges.emplace_back(*outer, false);
    a.edges.emplace_back(*outer, true);
    const auto lines = survey_lines_from_cad_area(a);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Name(), "outer edge");
    EXPECT_EQ(lines[1].Name(), "inner edge");

    // Straight a->b then arc b->c: a polyline [a] and a 3-D arc b->c; a zero arc is dropped.
    CSurveyLine s;
    s.SetSections({{0, 0, 0, 10, 0, 0, 0, 0, 10, 0, 0},
                   {10, 0, 0, 20, 10, 1, 10, 10, 25, 0, 0},
                   {20, 10, 1, 20, 10, 1, 5, 0, 0, 0, 0}});
    const auto back = cad_line_from_survey_line(s);
    ASSERT_EQ(back->geometry.size(), 2u);
    const auto& p = dynamic_cast<const geom::line_3d&>(*back->geometry[0]);
    EXPECT_EQ(p.vertices, (std::vector<vertex3d<double, double>>{{0, 0, 0}}));
    const auto& arc = dynamic_cast<const geom::arc_3d&>(*back->geometry[1]);
    EXPECT_EQ(arc.start_point, (vertex3d<double, double>{10, 0, 0}));
    EXPECT_EQ(arc.end_point, (vertex3d<double, double>{20, 10, 1}));
    // The centre takes the mean of the end heights 0 and 1, and vxmp carries the KPs at both ends.
    EXPECT_DOUBLE_EQ(arc.centre.z, 0.5);
    EXPECT_EQ(arc.double_attributes.at(four_cc("vxmp")), (std::vector<double>{10, 25}));
}
