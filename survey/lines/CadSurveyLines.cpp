#include "survey/lines/CadSurveyLines.h"

#include "cad/geometry/FourCC.h"

#include <cmath>

namespace Zel::cad::geom {

namespace {

double attribute(const vertex_attributes& e, const char (&tag)[5], std::size_t i)
{
    const auto it = e.double_attributes.find(four_cc(tag));
    if (it == e.double_attributes.end() || i >= it->second.size())
        return 0;
    return it->second[i];
}

}  // namespace

void surveyline_visitor::visit(const line& l)
{
    for (std::size_t i = 0; i < l.vertices.size(); ++i)
        add_survey_point({l.vertices[i].x, l.vertices[i].y, 0, attribute(l, "vxmp", i), 0, attribute(l, "zga1", i),
                          attribute(l, "zga2", i)});
}

void surveyline_visitor::visit(const line_3d& l)
{
    for (std::size_t i = 0; i < l.vertices.size(); ++i)
        add_survey_point({l.vertices[i].x, l.vertices[i].y, l.vertices[i].z, attribute(l, "vxmp", i), 0,
                          attribute(l, "zga1", i), attribute(l, "zga2", i)});
}

void surveyline_visitor::visit(const arc& a)
{
    const double r = a.radius;
    add_survey_point({a.centre.x + r * std::sin(a.start_angle), a.centre.y + r * std::cos(a.start_angle), 0,
                      attribute(a, "vxmp", 0), a.reversed == 1 ? -r : r, attribute(a, "zga1", 0),
                      attribute(a, "zga2", 0)});
    add_survey_point({a.centre.x + r * std::sin(a.end_angle), a.centre.y + r * std::cos(a.end_angle), 0,
                      attribute(a, "vxmp", 1), 0, attribute(a, "zga1", 1), attribute(a, "zga2", 1)});
}

void surveyline_visitor::visit(const arc_3d& a)
{
    const double r = a.radius;
    add_survey_point({a.centre.x + r * std::sin(a.start_angle), a.centre.y + r * std::cos(a.start_angle),
                      a.start_point.z, attribute(a, "vxmp", 0), a.reversed == 1 ? -r : r, attribute(a, "zga1", 0),
                      attribute(a, "zga2", 0)});
    add_survey_point({a.centre.x + r * std::sin(a.end_angle), a.centre.y + r * std::cos(a.end_angle), a.end_point.z,
                      attribute(a, "vxmp", 1), 0, attribute(a, "zga1", 1), attribute(a, "zga2", 1)});
}

void surveyline_visitor::add_survey_point(const survey_point& p)
{
    if (!points.empty()) {
        const auto& q = points.back();
        const double d = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z);
        if (d < 1e-5) {
            points.back() = p;
            return;
        }
    }
    points.push_back(p);
}

std::unique_ptr<CSurveyLine> surveyline_visitor::make_survey_line(bool closed) const
{
    auto line = std::make_unique<CSurveyLine>();
    if (points.size() < 2)
        return line;
    std::vector<survey_point> p = points;
    if (closed)
        p.push_back(p.front());
    std::vector<SectionRecord> records;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const auto& a = p[i - 1];
        const auto& b = p[i];
        records.push_back({a.x, a.y, a.z, b.x, b.y, b.z, a.radius, a.vxmp, b.vxmp, a.zga1, a.zga2});
    }
    line->SetSections(records);
    return line;
}

}  // namespace Zel::cad::geom

namespace Zel::cad {

std::unique_ptr<CSurveyLine> survey_line_from_cad_line(const line& l)
{
    geom::surveyline_visitor v;
    for (const auto& part : l.geometry)
        part->accept(v);
    return v.make_survey_line(false);
}

std::vector<std::unique_ptr<CSurveyLine>> survey_lines_from_cad_area(const area& a)
{
    std::vector<std::unique_ptr<CSurveyLine>> out;
    for (const auto& edge : a.edges) {
        geom::surveyline_visitor v;
        for (const auto& part : edge.geometry)
            part->accept(v);
        auto s = v.make_survey_line(true);
        s->SetAttributes("", edge.inner ? "inner edge" : "outer edge", 0, 0);
        out.push_back(std::move(s));
    }
    return out;
}

std::unique_ptr<line> cad_line_from_survey_line(const CSurveyLine& s)
{
    using v3 = vertex3d<double, double>;
    auto result = std::make_unique<line>();
    geom::line_3d p;
    auto& vxmp = p.double_attributes[four_cc("vxmp")];
    auto& zga1 = p.double_attributes[four_cc("zga1")];
    auto& zga2 = p.double_attributes[four_cc("zga2")];
    const auto add = [&](const v3& v, double kp, double q, double w) {
        p.vertices.push_back(v);
        vxmp.push_back(kp);
        zga1.push_back(q);
        zga2.push_back(w);
    };
    const auto flush = [&]() {
        result->geometry.push_back(std::make_unique<geom::line_3d>(p));
        p.vertices.clear();
        vxmp.clear();
        zga1.clear();
        zga2.clear();
    };
    for (const auto& section : s.Sections()) {
        const SectionRecord& r = section.GetRecord();
        const v3 start{r.x1, r.y1, r.z1};
        const v3 end{r.x2, r.y2, r.z2};
        if (r.radius == 0) {
            bool skip_start = false;
            if (!p.vertices.empty()) {
                skip_start = p.vertices.back() == start;
            } else if (!result->geometry.empty()) {
                const auto* last = dynamic_cast<const geom::arc_3d*>(result->geometry.back().get());
                skip_start = last && last->end_point == start;
            }
            if (!skip_start)
                add(start, r.kp1, r.attribute1, r.attribute2);
            add(end, r.kp2, r.attribute1, r.attribute2);
            continue;
        }
        if (start == end)
            continue;
        if (!p.vertices.empty()) {
            if (p.vertices.back() == start) {
                p.vertices.pop_back();
                vxmp.pop_back();
                zga1.pop_back();
                zga2.pop_back();
            }
            flush();
        }
        const geom::arc plane({start.x, start.y}, {end.x, end.y}, r.radius);
        auto a = std::make_unique<geom::arc_3d>();
        a->start_angle = plane.start_angle;
        a->end_angle = plane.end_angle;
        a->radius = plane.radius;
        a->reversed = plane.reversed;
        a->centre = {plane.centre.x, plane.centre.y, (start.z + end.z) / 2};
        a->start_point = start;
        a->end_point = end;
        a->double_attributes[four_cc("vxmp")] = {r.kp1, r.kp2};
        a->double_attributes[four_cc("zga1")] = {r.attribute1};
        a->double_attributes[four_cc("zga2")] = {r.attribute2};
        result->geometry.push_back(std::move(a));
    }
    if (!p.vertices.empty())
        flush();
    return result;
}

}  // namespace Zel::cad
