#include "drawing/QuickDraw.h"

#include "cad/geometry/FourCC.h"
#include "drawing/Projection.h"
#include "drawing/Renderer.h"
#include "geodesy-lib/projections/Mercator.h"

#include <algorithm>
#include <stdexcept>

namespace Zel::cad::draw2d {

void quick_draw(const primitive& drawing, canvas::base& target, const box2d& r, const color& background,
                bool hide_texts)
{
    const double rw = r.max_x - r.min_x;
    const double rh = r.max_y - r.min_y;
    if (!(rw > 0) || !(rh > 0))
        throw std::logic_error("invalid width/height passed to quick_draw()");
    const box2d b = drawing.bounding_box();
    if (b.min_x > b.max_x || b.min_y > b.max_y)
        throw std::logic_error("'drawing' does not have a bounding box defined.");
    cg::area viewport(1);
    viewport[0].points = {{r.min_x, r.min_y}, {r.max_x, r.min_y}, {r.max_x, r.max_y}, {r.min_x, r.max_y}};
    const auto& corners = viewport[0].points;
    target.fill_polygon(corners.data(), corners.data() + corners.size(), background);
    const double bw = b.max_x - b.min_x;
    const double bh = b.max_y - b.min_y;
    if (bw == 0 || bh == 0)
        return;
    const double s = 0.95 * std::min(rw / bw, rh / bh);
    const double rcx = (r.min_x + r.max_x) / 2, rcy = (r.min_y + r.max_y) / 2;
    const double bcx = (b.min_x + b.max_x) / 2, bcy = (b.min_y + b.max_y) / 2;
    const conformal_matrix m{{s, 0}, {0, -s}, {rcx - s * bcx, rcy + s * bcy}};
    renderer draw(target, m, viewport);
    draw.hide_texts = hide_texts;
    drawing.accept(draw);
}

void draw_cad_group(const cad::group& group, canvas::base& target, const box2d& rectangle, const color& background,
                    bool hide_texts)
{
    const bool geographic = group.strings.contains(four_cc("wkte"));
    vertex_transform transform;
    if (geographic) {
        const geo2::mercator projection;
        transform = [projection](const vertex3d<double, double>& v) {
            const geo2::point3d p = projection.forward({v.x, v.y, v.z});
            return vertex3d<double, double>{p.x, p.y, p.z};
        };
    }
    const std::unique_ptr<primitive> tree = make_projection(group, transform, 0.1, false, geographic, "m");
    if (!tree)
        return;
    boundingbox_visitor boxes;
    tree->accept(boxes);
    quick_draw(*tree, target, rectangle, background, hide_texts);
}

}  // namespace Zel::cad::draw2d
