#include "canvas/ZgfDrawing.h"

#include "cad/geometry/zgf/ZgfReader.h"
#include "canvas/QtCanvas.h"
#include "drawing/QuickDraw.h"

namespace Zel::canvas {

void draw_zgf_file(const std::filesystem::path& path, QPainter& target, const QRect& rectangle,
                   const color& background, bool hide_texts)
{
    cad::group model;
    zgf::read_file(path, model);
    draw_via_bitmap(target, rectangle, [&](base& canvas, double width, double height) {
        cad::draw2d::draw_cad_group(model, canvas, {0, 0, width, height}, background, hide_texts);
    });
}

}  // namespace Zel::canvas
