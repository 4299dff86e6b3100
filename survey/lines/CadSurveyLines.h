#pragma once
// Survey lines from the geometry of CAD lines and area rings, and CAD lines from survey lines.
// The per-vertex values "vxmp", "zga1" and "zga2" travel with the points; splines and
// elliptical arcs give no points (flatten them first).
#include "cad/geometry/model/Geometry.h"
#include "cad/geometry/model/Primitives.h"
#include "survey/lines/SurveyLine.h"

#include <cstdint>
#include <vector>

namespace Zel::cad::geom {

struct survey_point {
    double x = 0, y = 0, z = 0;
    double vxmp = 0;
    double radius = 0;  // signed radius of the arc starting here; 0 before a straight section
    double zga1 = 0, zga2 = 0;
};

class surveyline_visitor : public visitor {
public:
    using visitor::visit;
    std::vector<survey_point> points;

    void visit(const line& l) override;
    void visit(const line_3d& l) override;
    void visit(const arc& a) override;
    void visit(const arc_3d& a) override;

    // Appends p, or replaces the last point when p lies within a squared distance of 1e-5.
    void add_survey_point(const survey_point& p);
    // Sections between consecutive points (back to the first when closed); empty below 2 points.
    CSurveyLine make_survey_line(bool closed) const;
};

}  // namespace Zel::cad::geom

namespace Zel::cad {

CSurveyLine survey_line_from_cad_line(const line& l);
// One closed line per ring, in ring order, named "inner edge" or "outer edge".
std::vector<CSurveyLine> survey_lines_from_cad_area(const area& a);
// Straight runs become 3-D polylines and curved sections 3-D arcs; a vertex shared by a
// polyline and the following arc is kept once, as the arc's start.
std::unique_ptr<line> cad_line_from_survey_line(const CSurveyLine& survey_line);

}  // namespace Zel::cad
