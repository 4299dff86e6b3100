/*
 * Corrects heights by a triangulated model: the operation loads the mesh on first use, finds the
 * triangle under a point and subtracts the offset of that triangle's plane, or adds it on the way
 * back. A tin_shift remembers the triangle found last, and forward works on that one, so
 * prepare_point must succeed for the same point first. Changes to the mesh or its areas must end
 * in rebuild_index, which renews the extent, the remembered triangle and the search index
 * together. Points that find no triangle go through the area policy and are marked in their state.
 */
#include "geodesy-lib/operations/grids/TinShift.h"
#include "geodesy-lib/operations/Coordinate.h"

#include "cad/geometry/AreaMeasures.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "platform/Error.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Zel::geo2 {

tin_shift::tin_shift() { source_flags = target_flags = kind_projected; }

// The search index is not copied but built anew from the copied mesh, which also sets the
// remembered triangle back to the first.
tin_shift::tin_shift(const tin_shift& other) : bounded_shift(other), model(other.model), areas(other.areas)
{
    rebuild_index();
}

// The corners are fetched before the number changes, so if the fetch throws, corners and number
// still belong together.
void tin_shift::make_current(std::size_t triangle)
{
    current = triangle_corners(model, triangle);
    current_index = static_cast<int>(triangle);
}

// Intersects the vertical through the point with the plane of the current triangle, using the
// normal n = u x v. With corners (0,0,40), (10,0,41) and (0,10,42), n is (-10,-20,100); at x 5, y
// 2 the offset is (4000 + 50 + 40) / 100 = 40.9, so a height of 50 becomes 9.1. Nothing here tests
// that the point lies inside: outside, the plane is simply extended.
point3d tin_shift::forward(const point3d& p) const
{
    const auto& [a, b, c] = current;
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    // Written as a negation so that a NaN is refused as well. A shift without triangles has all
    // corners at zero and ends here too.
    if (!(std::abs(nz) > 0.0))
        throw undefined_result(p, result_reason::outside_grid);
    const double offset = (nx * a.x + ny * a.y + nz * a.z - nx * p.x - ny * p.y) / nz;
    return {p.x, p.y, p.z - offset};
}

void tin_shift::negate_offsets()
{
    for (auto& v : model.vertices)
        v.z = -v.z;
    // The current corners are a copy of model values, so they must change sign with the model, or
    // the next forward would use the old sign.
    for (auto& corner : current)
        corner.z = -corner.z;
    second_value = -second_value;
}

std::unique_ptr<transform> tin_shift::inverse() const { return std::make_unique<reverse_tin_shift>(*this); }

// Since forward subtracts the offset, negated offsets make the same code add it. Copying a reverse
// shift uses the implicit copy constructor, so clone_shift does not negate a second time.
reverse_tin_shift::reverse_tin_shift(const tin_shift& forward_shift) : tin_shift(forward_shift) { negate_offsets(); }

std::unique_ptr<transform> reverse_tin_shift::inverse() const
{
    // Copies only the tin_shift part, whose offsets are still negated; negating them again
    // restores the original model.
    auto plain = std::make_unique<tin_shift>(*this);
    plain->negate_offsets();
    return plain;
}

bool tin_shift::contains(const point3d& p) const
{
    if (!bounded_shift::contains(p))
        return false;
    // Without areas the extent alone decides here, and gaps between the triangles show up only in
    // locate.
    if (areas.empty())
        return true;
    const vertex<double> v{p.x, p.y};
    return std::any_of(areas.begin(), areas.end(),
                       [&](const cg::area& a) { return cg::point_in_area(v, a, false, true); });
}

bool tin_shift::contains_strictly(const point3d& p) const
{
    if (!bounded_shift::contains_strictly(p))
        return false;
    if (areas.empty())
        return true;
    const vertex<double> v{p.x, p.y};
    return std::any_of(areas.begin(), areas.end(),
                       [&](const cg::area& a) { return cg::point_in_area(v, a, true, false); });
}

// Makes the triangle under the point current for the forward call that follows. The cheap tests
// come first, before the search; the point itself is not changed.
bool tin_shift::prepare_point(point3d& p, int kind)
{
    if (!has_triangles() || !index_ok || !contains(p))
        return false;
    return locate(p, kind);
}

namespace {

// A triangle whose corners lie on one vertical plane has no offset plane: it holds no point.
bool holds(const vertex<double>& v, const triangle_points& t, double tolerance)
{
    // This is the same product as nz in forward, so a triangle whose product is zero is never
    // handed on to the division there.
    const double cross = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
    return cross != 0.0 && point_in_triangle(v, t, tolerance);
}

}  // namespace

bool tin_shift::locate(const point3d& p, int kind)
{
    const double tolerance = coordinate::tolerance_for(to_kind(kind));
    const vertex<double> v{p.x, p.y};
    // Neighbouring points often share a triangle, so the last one is tried before any search.
    if (current_index >= 0 && holds(v, current, tolerance))
        return true;
    if (index) {
        for (std::uint32_t t : index->candidates(v)) {
            make_current(t);
            if (holds(v, current, tolerance))
                return true;
        }
    } else {
        for (std::size_t t = 0; t < model.triangles.size(); ++t) {
            make_current(t);
            if (holds(v, current, tolerance))
                return true;
        }
    }
    // The search leaves the last triangle tried as current; the first one is put back so that the
    // state after a miss does not depend on the search order.
    if (has_triangles())
        make_current(0);
    return false;
}

void tin_shift::set_mesh(const cg::mesh3d& m, const tin_areas& a)
{
    // The mesh passed in may be the shift's own, as mesh() hands out a reference to it; then there
    // is nothing to copy.
    if (&m != &model)
        model = m;
    areas = a;
    rebuild_index();
}

void tin_shift::filter_links(bool filter)
{
    try {
        cg::triangulate(model);
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The TIN model cannot be triangulated", e);
        model.triangles.clear();
    }
    if (filter && has_triangles()) {
        const grid_settings& g = current_grid_settings();
        const double distance = get_setting_double("tin_link_distance_m", g.tin_link_distance_m);
        const double angle = get_setting_double("tin_link_angle_deg", g.tin_link_angle_deg);
        // The limit is passed squared. Should it remove all the triangles, the vertices are
        // triangulated again, which brings back the unfiltered mesh for the angle test.
        if (distance > 0.0)
            cg::remove_long_links(model, distance * distance);
        if (!has_triangles())
            cg::triangulate(model);
        // The limit is passed as a cosine, after division by the degrees in a radian: 120 degrees
        // become -0.5. Limits of 0 or of 180 and more switch the test off.
        if (angle > 0.0 && angle < 180.0)
            cg::remove_wide_angles(model, std::cos(angle / 57.29577951308232));
    }
    // The areas outlined the earlier triangles; kept, they would still decide in contains what
    // belongs to the model.
    areas.clear();
    rebuild_index();
}

// The extent covers all vertices, also those no triangle uses. Without triangles the current
// number becomes -1, which tells locate that there is no triangle to try first.
void tin_shift::compute_extent()
{
    if (!has_triangles() || model.vertices.empty()) {
        current_index = -1;
        current = triangle_points{};
        x_min = y_min = x_max = y_max = 0.0;
        return;
    }
    make_current(0);
    x_min = x_max = model.vertices.front().x;
    y_min = y_max = model.vertices.front().y;
    for (const auto& v : model.vertices) {
        x_min = std::min(x_min, v.x);
        x_max = std::max(x_max, v.x);
        y_min = std::min(y_min, v.y);
        y_max = std::max(y_max, v.y);
    }
}

void tin_shift::rebuild_index()
{
    index.reset();
    index_ok = true;
    try {
        compute_extent();
    } catch (const std::out_of_range&) {
        // A triangle naming a vertex the mesh lacks.
        index_ok = false;
        return;
    }
    if (!has_triangles())
        return;
    // Share of the extent that the triangles cover, used to size the cells; 0.75 is assumed where
    // no areas tell more.
    double coverage = 0.75;
    const double box = (y_max - y_min) * (x_max - x_min);
    if (!areas.empty() && box > 0.0) {
        double surface = 0.0;
        for (const cg::area& a : areas)
            surface += cg::net_area(a);
        coverage = surface / box;
    }
    // Degenerate or empty areas would divide by zero: at least one triangle in ten per cell.
    if (!(coverage > 0.01) || !std::isfinite(coverage))
        coverage = coverage > 0.01 ? 0.75 : 0.01;
    // Aims at about ten triangles per covered cell. 7500 triangles at a coverage of 0.75 give
    // sqrt(7500 / 7.5) = 31.6, so 32 cells a side; of the 1024 cells some 768 are covered. The
    // bound of 4096 is applied before the cast, so k is at most 4097.
    const double cells = std::sqrt(static_cast<double>(model.triangles.size()) / (coverage * 10.0));
    const int k = static_cast<int>(std::min(cells, 4096.0)) + 1;
    try {
        // The box is one unit wider on each side, so vertices on the edge of the extent lie inside
        // it and a model of no width still gives a box with an area.
        index =
            std::make_unique<spatial_grid>(model, spatial_grid::box{x_min - 1, y_min - 1, x_max + 1, y_max + 1}, k, k);
    } catch (const std::exception& e) {
        // The triangles are searched one by one.
        Zel::LogHandledError(Zel::LogLevel::warning, "The TIN model has no search index", e);
        index_ok = false;
    }
}

// --- tin_height_operation ------------------------------------------------------------------------

tin_height_operation::tin_height_operation(int kind, const std::string& format, const std::array<double, 3>& s,
                                           double no_data, const std::string& tin_file)
    : operation(kind, kind, std::string(), std::string(), operation_tin_height),
      format_name(format),
      file_name(tin_file),
      scales(s),
      no_data_value(no_data)
{
}

// The load state is copied along with the model, so a copy neither reads the file again nor
// retries a failed load. The shift is a deep copy because locate changes its current triangle with
// each point.
tin_height_operation::tin_height_operation(const tin_height_operation& other)
    : operation(other),
      format_name(other.format_name),
      file_name(other.file_name),
      scales(other.scales),
      no_data_value(other.no_data_value),
      load_tried(other.load_tried),
      load_failure(other.load_failure),
      shift(other.shift ? std::make_unique<tin_shift>(*other.shift) : nullptr)
{
}

void tin_height_operation::load()
{
    if (load_tried)
        return;
    // Set before the attempt: a model that cannot be read is tried once and not again for each
    // point.
    load_tried = true;
    const loader* prototype = find_tin_loader(format_name);
    if (!prototype) {
        load_failure = "no reader of terrain models of format '" + format_name + "'";
        return;
    }
    // The registered prototype is shared, so the file name is set on a clone of it.
    std::unique_ptr<loader> copy = prototype->clone_loader();
    auto* reader = dynamic_cast<tin_loader*>(copy.get());
    if (!reader) {
        load_failure = "no reader of terrain models of format '" + format_name + "'";
        return;
    }
    reader->set_file(file_name);
    cg::mesh3d mesh;
    tin_areas areas;
    // The points are then flagged as outside the model; the reason is kept for the caller.
    try {
        if (!reader->read(mesh, areas)) {
            load_failure = reader->error_text().empty() ? "terrain model '" + file_name + "' cannot be read"
                                                        : reader->error_text();
            return;
        }
    } catch (const std::exception& e) {
        load_failure = e.what();
        return;
    }
    // One empty area left in the list would keep it from being empty, and contains would then ask
    // areas that enclose nothing instead of accepting the whole extent.
    areas.erase(std::remove_if(areas.begin(), areas.end(), [](const cg::area& a) { return a.empty(); }), areas.end());
    shift = std::make_unique<tin_shift>();
    shift->set_mesh(mesh, areas);
    // Some models bring only vertices; their triangles are made here, with the link limits
    // applied.
    if (!shift->has_triangles())
        shift->filter_links(true);
}

bool tin_height_operation::shift_point(coordinate& working, bool reverse)
{
    load();
    point3d p = working.position;
    if (shift && shift->prepare_point(p, working.kind)) {
        try {
            const point3d shifted = shift->forward(p);
            // The offset is taken as the height difference. It depends on x and y only, so the
            // inverse needs no iteration: with an offset of 40.9, 50 becomes 9.1 forward, and 9.1
            // becomes 50 in reverse.
            const double n = p.z - shifted.z;
            working.position.z = reverse ? working.position.z + n : working.position.z - n;
            working.state = static_cast<std::uint16_t>(working.state | 0xf);
            return true;
        } catch (const geo_error&) {
        }
    }
    // Reached when there is no model, when no triangle holds the point and when forward throws.
    // Bit 0x200 in the state tells these results from shifted ones.
    point3d out = working.position;
    apply_area_policy(out, working.position, true);
    working.position = out;
    working.state = static_cast<std::uint16_t>(working.state | 0x200 | 0xf);
    return false;
}

// Works on scratch, so the caller's value stays as it is. The result is a reference to
// target_value, which the next call may overwrite.
const coordinate& tin_height_operation::apply_forward(const coordinate& value)
{
    scratch.assign_values(value);
    scratch.name = value.name;
    if (!resolve(scratch, source_value)) {
        target_value.set_position(reject_input(value, source_value));
        target_value.state = static_cast<std::uint16_t>(target_value.state | 0x200);
        return target_value;
    }
    // When no new calculation is needed, target_value is returned as it stands.
    if (!forward_needed(scratch.position))
        return target_value;
    store_source(scratch.position);
    // Cleared so that the state returned carries only the bits shift_point sets for this point;
    // its return value can be ignored because the state tells the outcome.
    scratch.state = 0;
    shift_point(scratch, false);
    target_value.position = scratch.position;
    target_value.state = scratch.state;
    return target_value;
}

// Mirrors apply_forward with the two ends exchanged: the input is resolved against target_value,
// the offset is added and the result is left in source_value.
const coordinate& tin_height_operation::apply_inverse(const coordinate& value)
{
    scratch.assign_values(value);
    scratch.name = value.name;
    if (!resolve(scratch, target_value)) {
        source_value.set_position(reject_input(value, target_value));
        source_value.state = static_cast<std::uint16_t>(source_value.state | 0x200);
        return source_value;
    }
    if (!inverse_needed(scratch.position))
        return source_value;
    store_target(scratch.position);
    scratch.state = 0;
    shift_point(scratch, true);
    source_value.position = scratch.position;
    source_value.state = scratch.state;
    return source_value;
}

}  // namespace Zel::geo2
