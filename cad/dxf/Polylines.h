#pragma once
// A plain interface to drawings as polylines by layer, for importers and exporters that need
// no more than outlines: curves are flattened, areas become closed polylines.
#include "cad/dxf/ReadProgress.h"
#include "cad/geometry/Color.h"
#include "cad/geometry/Vertex.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Zel::cad::dxf {

struct polyline {
    std::vector<vertex3d<double, double>> points;
    bool closed = false;  // the last point joins the first
    bool filled = false;  // an area with a fill colour, or a polyline followed by a hatch
    bool has_colour = false;
    color colour;            // the entity's own colour when has_colour
    color fill_colour;       // when filled
    std::int32_t style = 0;  // the line style ("styl")
    // Written: the islands of a filled closed polyline (rings of its hatch left unfilled).
    std::vector<std::vector<vertex3d<double, double>>> holes;
};

struct polyline_layer {
    std::string name;
    int index = 0;  // position in the drawing's layer table
    color colour;
    std::vector<polyline> lines;
};

// The layers of a drawing in table order with their model-space lines, areas and curves as
// polylines; curves flattened with the chord deviation `tolerance` (drawing units after the
// scale). Coordinates in metres for drawings in millimetres or centimetres unless
// `ignore_units`. Throws std::runtime_error as the drawing reader does.
// Only the layers whose index `accept_layer` accepts (all when it is empty) are read.
// `messages`, when given, receives what the read left out (drawing_reader::messages).
// `progress` is told how far the read has come; a read it stops throws read_cancelled.
std::vector<polyline_layer> read_polylines(const std::filesystem::path& path, double tolerance = 0.01,
                                           bool ignore_units = false, const std::function<bool(int)>& accept_layer = {},
                                           std::vector<std::string>* messages = nullptr,
                                           const read_progress& progress = {});

// Writes the layers as a DXF drawing (release 2018): each polyline as a lightweight polyline
// (with its elevation when all its points share one height) or a 3-D polyline; a filled
// closed plane polyline is a solid hatch of its fill colour with its holes as islands. The file is replaced only when the write succeeds.
void write_polylines(const std::filesystem::path& path, const std::vector<polyline_layer>& layers);

}  // namespace Zel::cad::dxf
