#pragma once
// Draws the model of a zgf file into a rectangle of a painter (device pixels), through an
// offscreen bitmap, fitted and centred, y up.

#include "cad/geometry/Color.h"

#include <filesystem>

class CZgfFile;
class QPainter;
class QRect;

namespace Zel::canvas {

// Throws the zgf read errors; an empty model (no bounding box) draws the background only.
void draw_zgf_file(const std::filesystem::path& path, QPainter& target, const QRect& rectangle, const color& background,
                   bool hide_texts);
// The same for the model a zgf model file holds in memory.
void draw_zgf_model(const CZgfFile& file, QPainter& target, const QRect& rectangle, const color& background,
                    bool hide_texts);

}  // namespace Zel::canvas
