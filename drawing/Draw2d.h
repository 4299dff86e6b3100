#pragma once
// The drawing tree: CAD geometries (sampled polylines, full-turn arcs, areas, anchors, point
// sets, meshes) in drawing coordinates, each under a display record of resolved colours,
// widths, fonts, label and icon settings and a cached box.

#include "cad/geometry/Area.h"
#include "cad/geometry/Color.h"
#include "cad/geometry/InterpolateMap.h"
#include "cad/geometry/TriangleMesh.h"
#include "cad/geometry/Vertex.h"
#include "cad/geometry/model/Geometry.h"
#include "cad/geometry/model/OwnedVector.h"
#include "cad/geometry/model/VisitorOf.h"
#include "drawing/Canvas.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zel::cad::draw2d {

struct box2d {
    double min_x = 0;
    double min_y = 0;
    double max_x = 0;
    double max_y = 0;

    // max below min: what the primitives without a box of their own report
    static box2d empty()
    {
        constexpr double big = std::numeric_limits<double>::max();
        return {big, big, -big, -big};
    }
    // The all-zero box counts as "not set" for the bounding-box walk and the renderer.
    bool is_unset() const { return min_x == 0 && min_y == 0 && max_x == 0 && max_y == 0; }
    friend bool operator==(const box2d&, const box2d&) = default;
};

class group;
struct text_attributes;
struct path_style;
struct area_style;
struct point_style;
struct icon_style;
struct cloud_style;
struct mesh_style;
template <class Geometry, class Style>
class drawn;

using line = drawn<geom::line, path_style>;   // the sampled path as one polyline
using circle = drawn<geom::arc, path_style>;  // a full turn
using area = drawn<cg::area, area_style>;
using point = drawn<vertex<double>, point_style>;  // the geometry is the anchor
using text_label = drawn<vertex<double>, text_attributes>;
using icon_predefined = drawn<vertex<double>, icon_style>;
using point_cloud = drawn<std::vector<vertex3d<double, float>>, cloud_style>;
using triangle_mesh = drawn<cg::mesh3d, mesh_style>;

using drawn_visitors =
    tree_visitors<group, triangle_mesh, text_label, point_cloud, icon_predefined, area, circle, line, point>;
using visitor = drawn_visitors::reading;
using modifying_visitor = drawn_visitors::modifying;

class primitive : public visited<primitive, drawn_visitors> {
public:
    virtual box2d bounding_box() const { return box2d::empty(); }

    double scam = 0;
    bool hidden = false;
    std::uint32_t id = 0;

protected:
    primitive() = default;
    primitive(const primitive&) = default;
    primitive& operator=(const primitive&) = default;
};

// "???" for text that is not valid UTF-8; code points above U+FFFF become surrogate pairs.
std::u16string label_text_from_utf8(const std::string& utf8);
// Folds an angle so that a label reads upright.
float fold_upright(float angle);

struct text_attributes {
    virtual ~text_attributes() = default;
    std::u16string text;
    double offset_x = 0;
    double offset_y = 0;
    canvas::font font;
    int alignment = 6;
    color colour;
    float angle = 0;
    bool angle_follows_map = false;
    bool upright = false;
    double map_height = 0;
    bool hidden = false;
};

struct icon_attributes {
    std::string image_name;
    double offset_x = 0;
    double offset_y = 0;
    float angle = 0;
    bool angle_follows_map = false;
    bool label_beside_icon = false;
    int icon_number = -1;
    color colour;
};

// Owns its children, in order; a copy clones each of them.
class group : public primitive, public owned_vector<primitive> {
public:
    group() = default;
    group(const group&) = default;
    std::unique_ptr<primitive> clone() const override { return std::make_unique<group>(*this); }
    void accept(visitor& v) const override;
    void accept(modifying_visitor& v) override;
    box2d bounding_box() const override { return bbox; }

    box2d bbox;
};

// The display records of the drawn kinds: resolved colours, widths, styles, label and icon
// settings, and the cached box of those that keep one.
struct path_style : text_attributes, icon_attributes {
    path_style() { alignment = 10; }

    color stroke_colour;
    double stroke_width = 0.0003;
    int stroke_style = 0;
    box2d bbox;
    int label_placement = 1;
    int icon_placement = 2;
};

struct area_style : text_attributes, icon_attributes {
    area_style() { alignment = 10; }

    color fill_colour;
    color stroke_colour;
    double stroke_width = 0.0003;
    int stroke_style = 0;
    box2d bbox;
};

struct point_style : text_attributes, icon_attributes {};

struct icon_style {
    int icon_number = 0;
    color colour;
    float angle = 0;
    bool follows_map = false;
};

struct cloud_style {
    color colour{0, 0, 0, 1};
    float point_size = 8;
    float map_size = 0;
    interpolate_map<float, color> colour_ramp;
    std::vector<std::pair<std::uint32_t, std::int32_t>> int_properties;
    box2d bbox;
};

struct mesh_style {
    color colour{0, 0, 0, 1};
    box2d bbox = box2d::empty();
    interpolate_map<float, color> colour_ramp;
};

// A drawn leaf: a CAD geometry in drawing coordinates under its display record. The kinds
// without a box of their own report the base's empty box.
template <class Geometry, class Style>
class drawn : public visited_as<drawn<Geometry, Style>, primitive>, public Style {
public:
    box2d bounding_box() const override
    {
        if constexpr (requires(const Style& s) { s.bbox; })
            return this->bbox;
        else
            return primitive::bounding_box();
    }

    Geometry geometry;
};

// Computes and stores the boxes of a tree: call the root's modifying accept with it.
class boundingbox_visitor : public modifying_visitor {
public:
    using modifying_visitor::visit;
    void visit(triangle_mesh& m) override;
    void visit(text_label& t) override { merge_point(t.geometry); }
    void visit(point_cloud& c) override;
    void visit(area& a) override;
    void visit(circle& c) override;
    void visit(line& l) override;
    void visit(point& p) override { merge_point(p.geometry); }
    bool descend(group&) override;
    void leave(group& g) override;

private:
    void merge_box(const box2d& b);
    void merge_point(const vertex<double>& p);

    std::deque<box2d> stack_;
};

}  // namespace Zel::cad::draw2d
