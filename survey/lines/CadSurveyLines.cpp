/*
 * Turns CAD primitives into survey lines and back. On the way in, collect sends the primitives of
 * a line or ring through one visitor, which reduces them to a single running list of points, and
 * make_survey_line then pairs neighbouring points into sections. A point's radius describes the
 * section that starts there, so the result depends on the order of the visits. On the way out,
 * cad_line_from_survey_line gathers straight sections into a run and writes that run when an arc
 * follows or the line ends.
 */
#include "survey/lines/CadSurveyLines.h"

#include "cad/geometry/FourCC.h"

#include <cmath>

namespace Zel::cad::geom {

namespace {

constexpr std::uint32_t kVxmp = four_cc("vxmp");
constexpr std::uint32_t kZga1 = four_cc("zga1");
constexpr std::uint32_t kZga2 = four_cc("zga2");

// A missing tag or a list shorter than the vertex count yields 0.0, so primitives without these
// values still give points.
double attribute(const vertex_attributes& element, std::uint32_t tag, std::size_t i)
{
    const auto it = element.double_attributes.find(tag);
    return it != element.double_attributes.end() && i < it->second.size() ? it->second[i] : 0.0;
}

template <typename L>
void add_vertices(surveyline_visitor& v, const L& l)
{
    for (std::size_t i = 0; i < l.vertices.size(); ++i) {
        double z = 0;
        // Compiled in only for vertex types that have a z member; plane vertices keep z = 0.
        if constexpr (requires { l.vertices[i].z; })
            z = l.vertices[i].z;
        v.add_survey_point({l.vertices[i].x, l.vertices[i].y, z, attribute(l, kVxmp, i), 0.0, attribute(l, kZga1, i),
                            attribute(l, kZga2, i)});
    }
}

// The angles are in radians clockwise from north, hence sin for x and cos for y. The start point
// carries the radius, negative when reversed is 1. The end point carries 0, so whatever follows is
// straight unless the next primitive replaces that point with an arc start.
template <typename A>
void add_arc(surveyline_visitor& v, const A& a, double z1, double z2)
{
    const double r = a.radius;
    const double signed_radius = a.reversed == 1 ? -r : r;
    v.add_survey_point({a.centre.x + r * std::sin(a.start_angle), a.centre.y + r * std::cos(a.start_angle), z1,
                        attribute(a, kVxmp, 0), signed_radius, attribute(a, kZga1, 0), attribute(a, kZga2, 0)});
    v.add_survey_point({a.centre.x + r * std::sin(a.end_angle), a.centre.y + r * std::cos(a.end_angle), z2,
                        attribute(a, kVxmp, 1), 0.0, attribute(a, kZga1, 1), attribute(a, kZga2, 1)});
}

}  // namespace

void surveyline_visitor::visit(const line& l) { add_vertices(*this, l); }
void surveyline_visitor::visit(const line_3d& l) { add_vertices(*this, l); }
void surveyline_visitor::visit(const arc& a) { add_arc(*this, a, 0.0, 0.0); }
void surveyline_visitor::visit(const arc_3d& a) { add_arc(*this, a, a.start_point.z, a.end_point.z); }

void surveyline_visitor::add_survey_point(const survey_point& p)
{
    if (!points.empty()) {
        const survey_point& last = points.back();
        const double dx = p.x - last.x, dy = p.y - last.y, dz = p.z - last.z;
        // The newer point wins because it may carry the radius of an arc. A polyline ending at
        // (10, 0) followed by an arc starting there leaves one point with the arc's radius. The
        // limit is on the squared distance, so it is about 0.003 in drawing units.
        if (dx * dx + dy * dy + dz * dz < 1e-5) {
            points.back() = p;
            return;
        }
    }
    points.push_back(p);
}

CSurveyLine surveyline_visitor::make_survey_line(bool closed) const
{
    CSurveyLine result;
    if (points.size() < 2)
        return result;
    std::vector<survey_point> run = points;
    // The closing section starts at the last point and takes its radius and attributes from there.
    if (closed)
        run.push_back(run.front());
    std::vector<SectionRecord> records;
    records.reserve(run.size() - 1);
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        const survey_point& a = run[i];
        const survey_point& b = run[i + 1];
        // Radius, zga1 and zga2 come from the section's start point, while vxmp is taken from both
        // ends. Four points give three sections, or four when closed.
        records.push_back({a.x, a.y, a.z, b.x, b.y, b.z, a.radius, a.vxmp, b.vxmp, a.zga1, a.zga2});
    }
    result.SetSections(records);
    return result;
}

}  // namespace Zel::cad::geom

namespace Zel::cad {

namespace {

constexpr std::uint32_t kVxmp = four_cc("vxmp");
constexpr std::uint32_t kZga1 = four_cc("zga1");
constexpr std::uint32_t kZga2 = four_cc("zga2");

// One visitor serves all the parts, so a gap between two of them becomes a straight section.
geom::surveyline_visitor collect(const geom::primitive_vector& parts)
{
    geom::surveyline_visitor v;
    for (const auto& part : parts)
        part->accept(v);
    return v;
}

using point3 = vertex3d<double, double>;

}  // namespace

CSurveyLine survey_line_from_cad_line(const line& l) { return collect(l.geometry).make_survey_line(false); }

std::vector<CSurveyLine> survey_lines_from_cad_area(const area& a)
{
    std::vector<CSurveyLine> result;
    for (const area_edge& edge : a.edges) {
        CSurveyLine l = collect(edge.geometry).make_survey_line(true);
        l.SetAttributes("", edge.inner ? "inner edge" : "outer edge", 0, 0);
        result.push_back(std::move(l));
    }
    return result;
}

std::unique_ptr<line> cad_line_from_survey_line(const CSurveyLine& survey_line)
{
    auto result = std::make_unique<line>();
    geom::line_3d run;
    auto& vxmp = run.double_attributes[kVxmp];
    auto& zga1 = run.double_attributes[kZga1];
    auto& zga2 = run.double_attributes[kZga2];
    // Index i in each of the three lists belongs to vertex i, so add, flush and the removal of a
    // shared vertex must change all four together.
    const auto add = [&](const point3& p, double m, double q, double w) {
        run.vertices.push_back(p);
        vxmp.push_back(m);
        zga1.push_back(q);
        zga2.push_back(w);
    };
    const auto flush = [&] {
        result->geometry.push_back(run.clone());
        run.vertices.clear();
        vxmp.clear();
        zga1.clear();
        zga2.clear();
    };

    for (const CSection& section : survey_line.Sections()) {
        const SectionRecord& r = section.GetRecord();
        const point3 s{r.x1, r.y1, r.z1};
        const point3 e{r.x2, r.y2, r.z2};
        if (r.radius == 0.0) {
            bool joined = false;
            // The start is left out when the run, or the arc just written, already ends exactly
            // there. After an arc ending at (10, 0, 0), a straight section to (20, 0, 0) adds only
            // (20, 0, 0); reading back, the visitor joins the arc's end to it.
            if (!run.vertices.empty()) {
                joined = run.vertices.back() == s;
            } else if (!result->geometry.empty()) {
                const auto* previous = dynamic_cast<const geom::arc_3d*>(result->geometry.back().get());
                joined = previous && previous->end_point == s;
            }
            if (!joined)
                add(s, r.kp1, r.attribute1, r.attribute2);
            add(e, r.kp2, r.attribute1, r.attribute2);
            continue;
        }
        // Coinciding ends give no chord to lay an arc on, so the section is passed over and the
        // current run goes on.
        if (s == e)
            continue;
        if (!run.vertices.empty()) {
            if (run.vertices.back() == s) {
                run.vertices.pop_back();
                vxmp.pop_back();
                zga1.pop_back();
                zga2.pop_back();
            }
            flush();
        }
        const geom::arc plane({s.x, s.y}, {e.x, e.y}, r.radius);
        auto a = std::make_unique<geom::arc_3d>();
        a->start_angle = plane.start_angle;
        a->end_angle = plane.end_angle;
        a->radius = plane.radius;
        a->reversed = plane.reversed;
        // The centre gets the mean height of the ends, 3 for heights 2 and 4. The heights
        // themselves survive in start_point and end_point, which is where the visitor reads them.
        a->centre = {plane.centre.x, plane.centre.y, (s.z + e.z) / 2};
        a->start_point = s;
        a->end_point = e;
        a->double_attributes[kVxmp] = {r.kp1, r.kp2};
        a->double_attributes[kZga1] = {r.attribute1};
        a->double_attributes[kZga2] = {r.attribute2};
        result->geometry.push_back(std::move(a));
    }
    if (!run.vertices.empty())
        flush();
    return result;
}

}  // namespace Zel::cad
