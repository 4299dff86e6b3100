#pragma once
// Projection of a CAD tree into a drawing tree: decides what is drawn, resolves attributes
// from the primitives or from defaults inherited from their groups, transforms every vertex
// and samples curves into points.

#include "cad/geometry/model/Primitives.h"
#include "drawing/Draw2d.h"

#include <functional>
#include <memory>
#include <string>

namespace Zel::cad::draw2d {

using vertex_transform = std::function<vertex3d<double, double>(const vertex3d<double, double>&)>;

struct projection_defaults {
    color line_colour{0, 0, 0, 1};
    double line_width = 0.0003;
    int line_style = 0;
    int label_placement = 1;
    int icon_placement = 2;
    color fill_colour{0, 0, 0, 0};
    float font_size = 8;
    color font_colour{0, 0, 0, 1};
    std::string colour_ramp_text;
    int label_hidden = 0;
    int icon_number = -1;
};

// Told of each area, circle and line the projection makes, with its CAD source.
class tandem_visitor {
public:
    virtual ~tandem_visitor() = default;
    virtual void on_area(const cad::area&, area&) {}
    virtual void on_circle(const cad::line&, circle&) {}
    virtual void on_line(const cad::line&, line&) {}
};

// Empty when the root is hidden. An empty transform is the identity. Curves are sampled with
// the chord tolerance `tolerance` (drawing units).
std::unique_ptr<primitive> make_projection(const cad::primitive& root, vertex_transform transform, double tolerance,
                                           bool include_hidden, bool geodesic, const std::string& unit);
std::unique_ptr<primitive> make_projection(const cad::primitive& root, vertex_transform transform, double tolerance,
                                           tandem_visitor& tandem, bool geodesic, const std::string& unit);
std::unique_ptr<primitive> make_projection(const cad::primitive& root, vertex_transform transform, double tolerance,
                                           int icon_placement, bool include_hidden, bool geodesic,
                                           const std::string& unit);

// Label and icon records of a CAD primitive, with the creator's defaults.
void read_text_attributes(const cad::primitive& p, text_attributes& out, const color& colour, float font_size,
                          int alignment);
void read_icon_attributes(const cad::primitive& p, icon_attributes& out, const color& colour);

}  // namespace Zel::cad::draw2d
