/*
 * Reads a drawing into layers of plain polylines and writes such layers back as a drawing. Both
 * directions go through a tree of groups, one per layer, whose primitives carry colours, style and
 * height under four-character keys. Reading flattens curves to the tolerance, extracts points and
 * frees each primitive as it goes; writing builds the whole tree and then hands it over in one
 * call. The keys and the way closed shapes are stored must match between the two functions.
 */
#include "cad/dxf/Polylines.h"

#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/DrawingWriter.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"

namespace Zel::cad::dxf {

namespace {

// The points of flattened pieces in order, plane pieces at height `z`.
std::vector<vertex3d<double, double>> points_of(const geom::primitive_vector& parts, double z)
{
    std::vector<vertex3d<double, double>> out;
    // Counted first so that the list is allocated once; the count is an upper bound, since
    // repeated points are dropped below.
    std::size_t count = 0;
    for (const auto& part : parts) {
        if (const auto* l = dynamic_cast<const geom::line*>(part.get()))
            count += l->vertices.size();
        else if (const auto* l3 = dynamic_cast<const geom::line_3d*>(part.get()))
            count += l3->vertices.size();
    }
    out.reserve(count);
    const auto add = [&out](const vertex3d<double, double>& p) {
        // Adjoining pieces share an end point, which is kept once: (0,0)-(1,0) followed by
        // (1,0)-(1,1) gives three points. The comparison is exact and includes the height.
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    };
    // Pieces other than the two line kinds add nothing here, so curves must have been flattened
    // before.
    for (const auto& part : parts) {
        if (const auto* l = dynamic_cast<const geom::line*>(part.get()))
            for (const auto& v : l->vertices)
                add({v.x, v.y, z});
        else if (const auto* l3 = dynamic_cast<const geom::line_3d*>(part.get()))
            for (const auto& v : l3->vertices)
                add(v);
    }
    return out;
}

// The presence of the key decides, not its value: a fully transparent fill colour still counts as
// filled.
bool filled(const primitive& p) { return p.colours.contains(four_cc("fcol")); }

}  // namespace

std::vector<polyline_layer> read_polylines(const std::filesystem::path& path, double tolerance, bool ignore_units,
                                           const std::function<bool(int)>& accept_layer,
                                           std::vector<std::string>* messages, const read_progress& progress)
{
    group root;
    // An empty function accepts every layer.
    const auto filter = accept_layer ? accept_layer : [](int) { return true; };
    drawing_reader reader;
    reader.progress = progress;
    if (reader.read_drawing(path, root, {}, false, filter, ignore_units) == read_outcome::cancelled)
        throw read_cancelled();
    // Replaces what the caller's list held; a cancelled read throws before this and leaves it as
    // it was.
    if (messages)
        *messages = reader.messages();
    // The model becomes polylines, each primitive freed once converted; the hook is asked on
    // the way (the read itself is done: fraction 1).
    detail::progress_monitor monitor(&progress);
    monitor.span(1, 1, 1);
    std::vector<polyline_layer> out;
    for (auto& child : root.children) {
        // The cast to a reference throws std::bad_cast if a child of the root is not a group.
        auto& g = dynamic_cast<group&>(*child);
        polyline_layer layer;
        layer.name = g.get_string_property(four_cc("name"), "");
        layer.index = g.ints.get(four_cc("idnr"), 0);
        layer.colour = g.get_colour_property(four_cc("lcol"), color{0, 0, 0, 1});
        for (auto& p : g.children) {
            const double z = p->doubles.get(four_cc("comd"), 0.0);
            // The iterator points into the primitive's own colours, so it may be used only until p
            // is reset at the end of the loop body.
            const auto lcol = p->colours.find(four_cc("lcol"));
            const auto add = [&](std::vector<vertex3d<double, double>> points, bool closed) {
                // The closed flag already implies the last segment, so a square given as five
                // points is stored as four. A ring of one point keeps it.
                if (closed && points.size() > 1 && points.front() == points.back())
                    points.pop_back();
                if (points.empty())
                    return;
                polyline pl;
                pl.points = std::move(points);
                pl.closed = closed;
                pl.filled = filled(*p);
                if (pl.filled)
                    pl.fill_colour = p->colours.get(four_cc("fcol"), color{});
                pl.style = p->ints.get(four_cc("styl"), 0);
                // False leaves the choice of colour to the layer, except for filled areas below.
                pl.has_colour = lcol != p->colours.end();
                if (pl.has_colour) {
                    pl.colour = lcol->second;
                } else if (pl.filled && dynamic_cast<const area*>(p.get())) {
                    // A hatch's own colour is its fill's.
                    pl.has_colour = true;
                    pl.colour = pl.fill_colour;
                    // Only the fill keeps its transparency; the line colour derived from it is
                    // made opaque.
                    pl.colour.alpha = 1;
                }
                layer.lines.push_back(std::move(pl));
            };
            if (auto* l = dynamic_cast<line*>(p.get())) {
                // Works on the geometry in place and has to come before points_of, which reads
                // only line pieces.
                curves_to_polylines(l->geometry, tolerance);
                auto points = points_of(l->geometry, z);
                // Closure is recognised by equal first and last points. The size test keeps a
                // single point, which equals itself, from counting as closed.
                const bool closed = points.size() > 2 && points.front() == points.back();
                add(std::move(points), closed);
            } else if (auto* a = dynamic_cast<area*>(p.get())) {
                // Each edge becomes a closed polyline of its own with the area's colours and
                // style: an area with one outer edge and two inner ones gives three.
                for (auto& edge : a->edges) {
                    curves_to_polylines(edge.geometry, tolerance);
                    add(points_of(edge.geometry, z), true);
                }
            }
            p.reset();
            monitor.check();
        }
        out.push_back(std::move(layer));
    }
    return out;
}

void write_polylines(const std::filesystem::path& path, const std::vector<polyline_layer>& layers)
{
    group root;
    for (const auto& layer : layers) {
        auto& g = root.add_group();
        g.strings.get_or_insert(four_cc("name")) = layer.name;
        g.colours.get_or_insert(four_cc("lcol")) = layer.colour;
        for (const auto& pl : layer.lines) {
            // The code below reads the first point, so an empty polyline must be left out here.
            if (pl.points.empty())
                continue;
            // Flat means that all heights equal the first one exactly; the slightest difference
            // selects the 3D form.
            bool flat = true;
            for (const auto& p : pl.points)
                flat = flat && p.z == pl.points.front().z;
            geom::primitive_vector parts;
            if (flat) {
                auto l = std::make_unique<geom::line>();
                l->vertices.reserve(pl.points.size());
                for (const auto& p : pl.points)
                    l->vertices.push_back({p.x, p.y});
                parts.push_back(std::move(l));
            } else {
                auto l = std::make_unique<geom::line_3d>();
                l->vertices.reserve(pl.points.size() + 1);
                l->vertices.assign(pl.points.begin(), pl.points.end());
                // A 3D line has no closed flag here, so the first point is repeated at the end,
                // which read_polylines takes as closed and removes again.
                if (pl.closed)
                    l->vertices.push_back(pl.points.front());
                parts.push_back(std::move(l));
            }
            primitive* target = nullptr;
            // A closed flat polyline is stored as an area whose edge does not repeat the first
            // point; reading treats every area edge as closed.
            if (pl.closed && flat) {
                auto& a = g.add_area();
                area_edge edge;
                edge.geometry = std::move(parts);
                a.edges.push_back(std::move(edge));
                if (pl.filled) {
                    a.colours.get_or_insert(four_cc("fcol")) = pl.fill_colour;
                    for (const auto& hole : pl.holes) {
                        auto ring = std::make_unique<geom::line>();
                        for (const auto& p : hole)
                            ring->vertices.push_back({p.x, p.y});
                        area_edge inner;
                        inner.inner = true;
                        inner.geometry.push_back(std::move(ring));
                        a.edges.push_back(std::move(inner));
                    }
                }
                target = &a;
            } else {
                auto l = std::make_unique<line>();
                l->geometry = std::move(parts);
                // The pointer is taken before ownership moves to the group; the object itself
                // stays where it is, so the attributes below can still be set through it.
                target = l.get();
                g.children.push_back(std::move(l));
            }
            // Plane pieces hold only x and y, so their common height goes here: a flat ring at 5
            // is stored with the value 5. Zero is left out, as it is the default when reading.
            if (flat && pl.points.front().z != 0)
                target->doubles.get_or_insert(four_cc("comd")) = pl.points.front().z;
            if (pl.has_colour)
                target->colours.get_or_insert(four_cc("lcol")) = pl.colour;
            if (pl.style != 0)
                target->ints.get_or_insert(four_cc("styl")) = pl.style;
        }
    }
    write_drawing(path, root, dwg_write_options(), 7, true);
}

}  // namespace Zel::cad::dxf
