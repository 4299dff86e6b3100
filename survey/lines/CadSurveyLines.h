#pragma once
// Survey lines from the geometry of CAD lines and areas, and CAD lines from survey lines.
// The per-vertex values "vxmp" (KP), "zga1" and "zga2" (the two attributes) travel with the
// points.
#include "cad/geometry/model/Primitives.h"
#include "survey/lines/SurveyLine.h"

#include <memory>
#include <vector>

namespace Zel::cad::geom {

// x, y, z, KP, signed radius of the arc starting here (0: straight; negative: decreasing
// bearing), and the two attributes.
struct survey_point {
    double x = 0, y = 0, z = 0, vxmp = 0, radius = 0, zga1 = 0, zga2 = 0;
};

// Collects the points of polylines and arcs; splines and elliptical arcs give none.
class surveyline_visitor : public visitor {
public:
    std::vector<survey_point> points;

    void visit(const line& l) override;
    void visit(const line_3d& l) override;
    void visit(const arc& a) override;
    void visit(const arc_3d& a) override;

    // Appends the point, or replaces the last one when they lie closer than 1e-5 squared.
    void add_survey_point(const survey_point& p);
    // A survey line of the points (closed: back to the first); empty below two points.
    std::unique_ptr<CSurveyLine> make_survey_line(bool closed) const;
};

}  // namespace Zel::cad::geom

namespace Zel::cad {

std::unique_ptr<CSurveyLine> survey_line_from_cad_line(const line& l);
// One closed survey line per ring, named "outer edge" or "inner edge".
std::vector<std::unique_ptr<CSurveyLine>> survey_lines_from_cad_area(const area& a);
// Straight sections become 3-D polylines, arc sections 3-D arcs.
std::unique_ptr<line> cad_line_from_survey_line(const CSurveyLine& s);

}  // namespace Zel::cad
