#pragma once
// The process-wide cache of named icon images and the providers that make them.

#include "drawing/Canvas.h"

#include <functional>
#include <string>

namespace Zel::cad::draw2d {

using icon_provider = std::function<canvas::pattern(const std::string& name, canvas::base& target)>;

// Providers are asked in registration order; one that throws is skipped.
void register_icon_provider(icon_provider provider);
// Each name is looked up once; the answer (empty or not) is kept for the rest of the run.
canvas::pattern find_icon_image(const std::string& name, canvas::base& target);

}  // namespace Zel::cad::draw2d
