#pragma once
// One-call drawing: fits a drawing tree into a rectangle of a canvas and renders it.

#include "cad/geometry/model/Primitives.h"
#include "drawing/Canvas.h"
#include "drawing/Draw2d.h"
#include "drawing/IconImages.h"

#include <functional>
#include <string>

namespace Zel::cad::draw2d {

// Throws std::logic_error for an empty rectangle or a tree without a bounding box.
void quick_draw(const primitive& drawing, canvas::base& target, const box2d& rectangle, const color& background,
                bool hide_texts);

// Projects a CAD group (through the default Mercator when it carries "wkte", its longitudes
// and latitudes in radians), computes the boxes and draws it with quick_draw.
void draw_cad_group(const cad::group& group, canvas::base& target, const box2d& rectangle, const color& background,
                    bool hide_texts);

}  // namespace Zel::cad::draw2d
