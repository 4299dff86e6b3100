/*
 * Supplies both ends of the picture test: its input and the readable form of its output.
 * picture_fixture() builds the tree from fixed numbers and hangs attributes on the nodes under
 * short keys; after the drawing code has run, dump_calls() turns what the recording_canvas
 * collected into text. That text is compared with a stored one, so a change to the values here, to
 * their order or to the dump format can call for a new stored file.
 */
#pragma once
// A CAD tree with one of every drawn kind (polylines, arcs, splines, ellipses, a circle, an
// area with a hole, points with rings and icons, a label, a point cloud and a triangle mesh
// coloured by ramps), and a text dump of a recorded drawing, for pictures compared whole.

#include "RecordingCanvas.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Geometry.h"
#include "cad/geometry/model/Primitives.h"

#include <cstdio>
#include <memory>
#include <string>

namespace drawing_test {

inline Zel::cad::group picture_fixture()
{
    using Zel::four_cc;
    namespace geom = Zel::cad::geom;
    Zel::cad::group root;
    Zel::cad::group& layer = root.add_group();
    layer.strings.get_or_insert(four_cc("name")) = "layer";
    layer.colours.get_or_insert(four_cc("lcol")) = {0.2f, 0.4f, 0.6f, 1};
    layer.doubles.get_or_insert(four_cc("lwid")) = 0.0008;

    // The reference is taken before the move and stays valid after it: the move passes on the
    // pointer while the line stays where it is on the heap. For the same reason it survives later
    // growth of g.children.
    auto add_line = [&](Zel::cad::group& g) -> Zel::cad::line& {
        auto l = std::make_unique<Zel::cad::line>();
        Zel::cad::line& out = *l;
        g.children.push_back(std::move(l));
        return out;
    };

    Zel::cad::line& edge = add_line(layer);
    auto poly = std::make_unique<geom::line>();
    poly->vertices = {{0, 0}, {40, 0}, {40, 10}};
    edge.geometry.push_back(std::move(poly));
    // The arc's first point (40, 10) is the last vertex of the polyline, so the two parts make one
    // continuous line.
    edge.geometry.push_back(std::make_unique<geom::arc>(Zel::vertex<double>{40, 10}, Zel::vertex<double>{30, 20}, 10));
    edge.strings.get_or_insert(four_cc("text")) = "Edge";
    edge.ints.get_or_insert(four_cc("styl")) = 1;
    edge.ints.get_or_insert(four_cc("lbpl")) = 2;
    edge.ints.get_or_insert(four_cc("icid")) = 4;
    edge.ints.get_or_insert(four_cc("icpl")) = 1;

    Zel::cad::line& curve = add_line(layer);
    // Four control points and eight knots make a cubic (4 + 3 + 1 = 8). The knots repeated four
    // times at both ends make the curve start at the first control point and end at the last.
    curve.geometry.push_back(std::make_unique<geom::spline>(
        std::vector<Zel::vertex3d<double, double>>{{0, 30, 1}, {10, 45, 1}, {20, 25, 2}, {30, 40, 1}},
        std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    curve.colours.get_or_insert(four_cc("lcol")) = {0.9f, 0.1f, 0.1f, 1};

    Zel::cad::line& oval = add_line(layer);
    auto ellipse = std::make_unique<geom::elliptical_arc>();
    ellipse->centre = {60, 40};
    ellipse->semi_axis_x = 8;
    ellipse->semi_axis_y = 4;
    ellipse->rotation = 0.5;
    // The parameter runs over 5.0 - 0.3 = 4.7, less than a full turn of about 6.28, so the ellipse
    // stays open.
    ellipse->start_parameter = 0.3;
    ellipse->end_parameter = 5.0;
    oval.geometry.push_back(std::move(ellipse));
    auto rise = std::make_unique<geom::line_3d>();
    // This part starts about 14 units from the ellipse's centre, beyond its larger half axis of 8,
    // so the line has a gap between its two parts.
    rise->vertices = {{70, 30, 1}, {75, 20, 2}};
    oval.geometry.push_back(std::move(rise));

    Zel::cad::line& ring = add_line(layer);
    // The end angle is a full turn to double precision. A rounded value such as 6.28 would count
    // as an open arc, which the projection samples into a line instead of keeping a circle.
    ring.geometry.push_back(std::make_unique<geom::arc>(0.0, 6.283185307179586, 5, Zel::vertex<double>{20, 60}, 0));
    ring.strings.get_or_insert(four_cc("text")) = "Ring";
    ring.doubles.get_or_insert(four_cc("lwid")) = 0.0015;

    Zel::cad::line& ramped = add_line(layer);
    auto lead = std::make_unique<geom::line>();
    lead->vertices = {{0, 80}, {30, 85}, {50, 75}};
    ramped.geometry.push_back(std::move(lead));
    ramped.doubles.get_or_insert(four_cc("comd")) = 2.5;
    ramped.strings.get_or_insert(four_cc("cscl")) = "0000FF|0 #0000FF|5 #FF0000|FF0000";

    Zel::cad::area& field = layer.add_area();
    auto outer = std::make_unique<geom::line>();
    // Both rings repeat their first vertex at the end. The flag given with an edge marks a hole,
    // and the hole's square from 60 to 70 lies well inside the outer ring.
    outer->vertices = {{50, 50}, {90, 50}, {90, 80}, {50, 80}, {50, 50}};
    field.edges.emplace_back(*outer, false);
    auto hole = std::make_unique<geom::line>();
    hole->vertices = {{60, 60}, {70, 60}, {70, 70}, {60, 70}, {60, 60}};
    field.edges.emplace_back(*hole, true);
    field.colours.get_or_insert(four_cc("fcol")) = {0.1f, 0.8f, 0.2f, 0.6f};
    field.strings.get_or_insert(four_cc("text")) = "Field";

    Zel::cad::group& marks = layer.add_group();
    auto mark = std::make_unique<Zel::cad::point_3d>();
    mark->position = {80, 10, 3};
    // The two radii become rings around the point, drawn as lines with the radius as their text,
    // and icid adds an icon. One CAD point thus turns into several primitives.
    mark->doubles.get_or_insert(four_cc("rad1")) = 4;
    mark->doubles.get_or_insert(four_cc("rad2")) = 7;
    mark->ints.get_or_insert(four_cc("icid")) = 3;
    mark->strings.get_or_insert(four_cc("text")) = "P1";
    mark->colours.get_or_insert(four_cc("fncl")) = {0.5f, 0, 0.5f, 1};
    marks.children.push_back(std::move(mark));
    // The second point has neither radii nor an icon, so the picture also holds a point with just
    // its text.
    auto plain = std::make_unique<Zel::cad::point_3d>();
    plain->position = {10, 15, 0};
    plain->strings.get_or_insert(four_cc("text")) = "P2";
    plain->doubles.get_or_insert(four_cc("lbag")) = 0.7;
    marks.children.push_back(std::move(plain));

    auto label = std::make_unique<Zel::cad::text_label>();
    label->position = {45, 95, 0};
    label->strings.get_or_insert(four_cc("text")) = "North";
    label->doubles.get_or_insert(four_cc("fsiz")) = 12;
    label->doubles.get_or_insert(four_cc("lbar")) = 0.3;
    layer.children.push_back(std::move(label));

    auto soundings = std::make_unique<Zel::cad::point_cloud>();
    // The heights differ in sign and size so that the ramp below gives the points different
    // colours. The next cloud has one fixed colour instead.
    soundings->points = {{5, 100, 1.25}, {15, 102, -3.5}, {25, 98, 7.75}, {35, 101, 0}};
    soundings->strings.get_or_insert(four_cc("cscl")) = "00FF00|-5 #0000FF|10 #FF0000|FFFFFF";
    // This key is a plain integer, not a four_cc code, and so is 1021 below.
    soundings->ints.get_or_insert(1024) = 2;
    layer.children.push_back(std::move(soundings));

    auto dots = std::make_unique<Zel::cad::point_cloud>();
    dots->points = {{60, 100, 1}, {65, 104, 2}};
    dots->ints.get_or_insert(1021) = 1;
    dots->colours.get_or_insert(four_cc("fncl")) = {0, 0, 1, 1};
    layer.children.push_back(std::move(dots));

    auto mesh = std::make_unique<Zel::cad::triangle_mesh>();
    mesh->vertices = {{95, 0, 0}, {110, 0, 5}, {110, 20, 10}, {95, 20, 2}};
    // The triangles share the diagonal from vertex 0 to vertex 2 and together cover the rectangle
    // without overlapping.
    mesh->triangles = {{0, 1, 2}, {0, 2, 3}};
    mesh->strings.get_or_insert(four_cc("cscl")) = "000000|0 #0000FF|10 #FF0000|FFFFFF";
    layer.children.push_back(std::move(mesh));
    return root;
}

// One line per call: the operation, its colour, widths, geometry and text, numbers in full.
inline std::string dump_calls(const recording_canvas& canvas)
{
    std::string out;
    char buf[96];
    // Seventeen significant digits identify a double exactly, so a difference in the last bit
    // shows up in the text. The price is long output: 0.1 is written as 0.10000000000000001.
    auto number = [&](double v) {
        std::snprintf(buf, sizeof buf, " %.17g", v);
        out += buf;
    };
    for (const call& c : canvas.calls) {
        out += c.op;
        for (const float f : {c.colour.red, c.colour.green, c.colour.blue, c.colour.alpha})
            number(f);
        for (const double v : {c.width, c.w, c.h, c.start, c.end, c.rotation})
            number(v);
        out += " dash " + std::to_string(c.dash) + " align " + std::to_string(c.alignment);
        out += " font " + std::to_string(c.font.family) + " " + std::to_string(c.font.style);
        number(c.font.size);
        // Text is written as the numbers of its UTF-16 units, so Edge gives 69 100 103 101. A line
        // break inside a text cannot split the record, which the comparison reads line by line.
        out += " text";
        for (const char16_t u : c.text)
            out += " " + std::to_string(static_cast<int>(u));
        out += " points";
        for (const auto& p : c.points) {
            number(p.x);
            number(p.y);
        }
        // The word before each ring keeps the boundaries visible; without it, points moving from
        // one ring to the next would give the same text.
        for (const auto& r : c.rings) {
            out += " ring";
            for (const auto& p : r) {
                number(p.x);
                number(p.y);
            }
        }
        out += "\n";
    }
    return out;
}

}  // namespace drawing_test
