/*
 * Both entry points end in draw_group, which passes draw_via_bitmap a callback that draws the
 * model; they differ in whether the model is read from a file or already in memory.
 */
#include "canvas/ZgfDrawing.h"

#include "cad/geometry/zgf/ZgfReader.h"
#include "canvas/QtCanvas.h"
#include "drawing/QuickDraw.h"
#include "survey/zgfmodel/ZgfFile.h"

namespace Zel::canvas {

namespace {

void draw_group(const cad::group& model, QPainter& target, const QRect& rectangle, const color& background,
                bool hide_texts)
{
    // The box is the bitmap's size in metres, not the device pixels of the rectangle.
    draw_via_bitmap(target, rectangle, [&](base& canvas, double width, double height) {
        cad::draw2d::draw_cad_group(model, canvas, {0, 0, width, height}, background, hide_texts);
    });
}

}  // namespace

void draw_zgf_file(const std::filesystem::path& path, QPainter& target, const QRect& rectangle, const color& background,
                   bool hide_texts)
{
    cad::group model;
    // Read before any drawing, so an error leaves the painter untouched.
    zgf::read_file(path, model);
    draw_group(model, target, rectangle, background, hide_texts);
}

void draw_zgf_model(const CZgfFile& file, QPainter& target, const QRect& rectangle, const color& background,
                    bool hide_texts)
{
    draw_group(file.Root(), target, rectangle, background, hide_texts);
}

}  // namespace Zel::canvas
