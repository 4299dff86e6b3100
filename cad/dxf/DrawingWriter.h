#pragma once
// Writing the CAD model as a DXF drawing: every group among the root's direct children
// becomes a layer, and everything inside it, at any depth, is written on that layer: areas
// without a fill as closed polylines, filled ones as a solid hatch of their rings (the first
// outside, the islands holes), lines of one spline or elliptical arc as SPLINE or ELLIPSE, other lines
// as 2-D polylines (3-D ones when their heights vary) with an optional label and their
// splines and elliptical arcs flattened, points as points with an optional text (a point
// read from a text as that text alone), triangle meshes as polyface meshes (POLYLINE of flags
// 64, which GDAL's OGR reads too; a mesh of more than 32,767 vertices or faces in several, each
// triangle in one of them), point clouds as
// soundings. Text labels are not written. DWG is not written. The reader reads each of
// these back as the kind it was written from, an area without a fill as closed lines.
#include "cad/geometry/model/Primitives.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Zel::cad::dxf {

// Options of the writer. Only the sign convention of sounding labels is read.
struct dwg_write_options {
    double unused_scale = 1.0;
    double unused_tolerance = 0.001;
    std::int16_t unused_flag = 1;
    std::int32_t unused_mode = 1;
    double unused_offset = 0.0;
    // 0: "-" below zero; 1: "-" below zero, "+" otherwise; other: no sign, positive heights
    // (drying heights) underlined.
    std::int32_t sign_mode = 2;
};

// The message when DWG output is asked for.
inline constexpr const char* kDwgOutputNotSupported = "DWG output is not supported; write the drawing as DXF";

// The release a version index asks for (0..6: R13, R14, 2000, 2004, 2007, 2010, 2013; any
// other: 2018), as its $ACADVER name.
std::string requested_version(int version_index);
// The release written for a request: the one asked for. Before 2004 colours are palette
// indexes only, before 2000 without line weights, before R14 polylines are POLYLINE entities.
std::string written_version(int version_index);

// The drawing as DXF text.
std::string write_drawing_text(const group& root, const dwg_write_options& options, int version_index);

// Replaces `path` with the drawing through Zel::FileReplacement, so a failed write keeps
// the file that was there. `as_dxf` false throws std::runtime_error kDwgOutputNotSupported.
// Coordinates are written as they are. Failures to write throw Zel::FileException (a
// std::runtime_error) naming the file, the step and the reason.
void write_drawing(const std::filesystem::path& path, const group& root, const dwg_write_options& options,
                   int version_index, bool as_dxf);

// One vertex of a lightweight polyline.
struct polyline_vertex {
    double x = 0, y = 0;
    double bulge = 0;
    friend bool operator==(const polyline_vertex&, const polyline_vertex&) = default;
};

// The vertices of a drawing polyline from the pieces of a line or ring: every vertex of
// straight pieces, arcs as their start and end with the bulge tan(sweep / 4) on the start
// (arcs of more than 1.9 pi, full circles among them, in two halves). `points` receives every vertex of straight pieces and the
// start of every arc. Splines and elliptical arcs add nothing.
std::vector<polyline_vertex> polyline_vertices(const geom::primitive_vector& parts,
                                               std::vector<vertex<double>>& points);
// The 3-D vertices: plane pieces at `elevation`, arcs as chords from start to end.
std::vector<vertex3d<double, double>> polyline_vertices_3d(const geom::primitive_vector& parts, double elevation,
                                                           std::vector<vertex<double>>& points);

// DXF line weight (hundredths of a millimetre, one of the standard values) of a width in
// metres: the nearest standard value to width x 100000.
int line_weight(double width);

}  // namespace Zel::cad::dxf
