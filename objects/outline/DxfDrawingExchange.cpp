/*
 * Translates between the polylines of the DXF reader and writer and the plain Drawing that the
 * outline import and export work on. ReadUnits looks at the header, so that the caller can pick a
 * curve tolerance before Read applies it. Read repeats the first vertex of a closed line and Write
 * takes it off again, as the two sides mark closure differently: a flag there, an equal last
 * vertex here.
 */
#include "objects/outline/DxfDrawingExchange.h"

#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/Polylines.h"
#include "cad/geometry/model/Palette.h"

namespace Zel::Objects {

namespace {

ColorRef to_colour_ref(const color& c)
{
    // The fourth component, the opacity, is dropped, as a ColorRef holds three; from_colour_ref
    // puts it back as 1.
    const auto b = ToRgba8(c);
    return Rgb(b[0], b[1], b[2]);
}

color from_colour_ref(ColorRef c)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 / 255 = 0.502 and blue 1.
    return {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, 1.0f};
}

}  // namespace

int DxfDrawingExchange::ReadUnits(const std::string& path)
{
    try {
        // The header alone: the units are asked before the drawing is read.
        return cad::dxf::read_header(path).insertion_units;
    } catch (const cad::dxf::dxf_error& e) {
        throw std::runtime_error(std::string("DXF error: ") + e.what());
    }
}

Drawing DxfDrawingExchange::Read(const std::string& path, const std::function<bool(int)>& acceptLayer,
                                 bool ignoreScaling)
{
    Drawing drawing;
    std::vector<cad::dxf::polyline_layer> layers =
        cad::dxf::read_polylines(path, m_curveTolerance, ignoreScaling, acceptLayer, &drawing.messages, readProgress);
    // The read's polylines become the drawing's lines, each freed once taken; the hook is asked
    // on the way as the reader asks it.
    cad::dxf::detail::progress_monitor monitor(&readProgress);
    monitor.span(1, 1, 1);
    for (auto& layer : layers) {
        DrawingLayer out;
        out.name = layer.name;
        out.id = layer.index;
        out.lines.reserve(layer.lines.size());
        for (auto& pl : layer.lines) {
            monitor.check();
            DrawingLine line;
            for (const auto& p : pl.points)
                line.vertices.push_back({p.x, p.y, p.z});
            // A triangle A B C flagged closed comes out as A B C A, the form that the import's
            // IsClosed looks for; one without points stays empty.
            if (pl.closed && !pl.points.empty())
                line.vertices.push_back({pl.points.front().x, pl.points.front().y, pl.points.front().z});
            line.lineColour = to_colour_ref(pl.has_colour ? pl.colour : layer.colour);
            if (pl.filled)
                line.fillColour = to_colour_ref(pl.fill_colour);
            line.style = pl.style;
            out.lines.push_back(std::move(line));
            pl = {};
        }
        drawing.layers.push_back(std::move(out));
    }
    return drawing;
}

void DxfDrawingExchange::Write(const std::string& path, const Drawing& drawing)
{
    std::vector<cad::dxf::polyline_layer> layers;
    for (const auto& layer : drawing.layers) {
        cad::dxf::polyline_layer out;
        out.name = layer.name;
        out.index = layer.id;
        out.colour = {0, 0, 1, 1};
        for (const auto& line : layer.lines) {
            cad::dxf::polyline pl;
            for (const auto& v : line.vertices)
                pl.points.push_back({v[0], v[1], v[2]});
            // A filled line is closed whatever its ends, as a fill needs a boundary; an unfilled
            // one needs more than two points, so two equal points alone stay an open line.
            pl.closed = line.fillColour.has_value() || (pl.points.size() > 2 && pl.points.front() == pl.points.back());
            // A B C A goes out as A B C with the flag set; left in, the repeated point would add
            // an edge of no length.
            if (pl.closed && pl.points.size() > 1 && pl.points.front() == pl.points.back())
                pl.points.pop_back();
            pl.has_colour = true;
            pl.colour = from_colour_ref(line.lineColour);
            pl.filled = line.fillColour.has_value();
            if (pl.filled)
                pl.fill_colour = from_colour_ref(*line.fillColour);
            for (const auto& hole : line.holes) {
                auto& ring = pl.holes.emplace_back();
                for (const auto& v : hole)
                    ring.push_back({v[0], v[1], v[2]});
                // The rings of holes leave out the repeated point too.
                if (ring.size() > 1 && ring.front() == ring.back())
                    ring.pop_back();
            }
            pl.style = line.style;
            out.lines.push_back(std::move(pl));
        }
        layers.push_back(std::move(out));
    }
    cad::dxf::write_polylines(path, layers);
}

}  // namespace Zel::Objects
