#pragma once
// One-call drawing: fits a drawing tree into a rectangle of a canvas and renders it;
// and the process-wide cache of named icon images.

#include "cad/geometry/model/Primitives.h"
#include "drawing/Canvas.h"
#include "drawing/Draw2d.h"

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

using icon_provider = std::function<canvas::pattern(const std::string& name, canvas::base& target)>;

// Providers are asked in registration order; one that throws is skipped.
void register_icon_provider(icon_provider provider);
// Each name is looked up once; the answer (empty or not) is kept for the rest of the run.
canvas::pattern find_icon_image(const std::string& name, canvas::base& target);

}  // namespace Zel::cad::draw2d
