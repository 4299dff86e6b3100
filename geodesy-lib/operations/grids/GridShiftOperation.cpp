/*
 * Applies height or position grids to coordinates, forward and in reverse. The constructors find a
 * loader by format name, and build_shifts turns each readable sub-grid into a shift that add_shift
 * files at the top level or beneath its parent. An apply call copies its input to scratch, selects
 * a shift, computes there and returns a reference to target_value or source_value, which later
 * calls overwrite. Position grids are inverted by iteration, height grids by subtracting the shift
 * found at the target. State bits 0xf are set on shifted and outside points alike; 0x100 or 0x200
 * marks the refused ones.
 */
#include "geodesy-lib/operations/grids/GridShiftOperation.h"

#include "geodesy-lib/definitions/GeodeticDatum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zel::geo2 {

namespace {

// Threshold below which a height loader's no-data value counts as not given, so that the
// operation's own value is used instead.
constexpr double shift_epsilon = 2.220446049250313e-16;

// Degrees in the kind become radians on the operation's sides.
int side_kind(int kind) { return (kind & 0x200) ? ((kind & ~0x200) | 0x100) : kind; }

// Any value other than 0 or 1 gives -1, the same number that apply_interpolation uses for no
// fallback.
int method_of(int interpolation) { return interpolation == 0 ? 0 : interpolation == 1 ? 1 : -1; }

// Depth-first search that tests a shift before its children, so the outermost match on a branch
// wins. On failure found keeps its old value, so callers set it to null first or rely on the
// result alone.
bool find_named(const bounded_shift& s, const std::string& name, const bounded_shift*& found)
{
    if (s.name == name) {
        found = &s;
        return true;
    }
    for (const auto& child : s.children)
        if (find_named(*child, name, found))
            return true;
    return false;
}

// Null when no operation is found for the datum or when it is not a geodetic_datum_operation;
// is_reverse_for then gives up on comparing ellipsoids.
const ellipsoid* datum_ellipsoid_of(const operation& self, int datum)
{
    const operation* op = self.find_owner_operation(operation_geodetic_datum, kind_geographic, datum);
    const auto* d = dynamic_cast<const geodetic_datum_operation*>(op);
    return d ? &d->get_ellipsoid() : nullptr;
}

}  // namespace

// Both sides of the base get the kind in radians, while flags is built from the kind as passed in.
// The low byte of flags records the sort of grid: 0x0F for positions, 0xF0 for heights. A kind of
// 0x1FF thus gives 0x10F or 0x1F0, and mark_outside later tells the two apart by these bits.
grid_shift_operation::grid_shift_operation(int kind, int type, int interpolation_value, int second_value,
                                           std::string format, const std::array<double, 3>& scales, double no_data)
    : operation(side_kind(kind), side_kind(kind), std::string(), std::string(), type),
      format_name(std::move(format)),
      interpolation(interpolation_value),
      second_interpolation(second_value),
      flags(type == operation_grid_position ? ((kind & 0xFF0F) | 0x000F) : ((kind & 0xFFF0) | 0x00F0)),
      x_scale(scales[0]),
      y_scale(scales[1]),
      z_scale(scales[2]),
      no_data_value(no_data)
{
}

// Leaves shifts empty: unique pointers cannot be copied, so the derived copy constructors clone
// them one by one. The problems are copied because a copy does not run build_shifts, which would
// collect them again.
grid_shift_operation::grid_shift_operation(const grid_shift_operation& other)
    : operation(other),
      format_name(other.format_name),
      interpolation(other.interpolation),
      second_interpolation(other.second_interpolation),
      flags(other.flags),
      x_scale(other.x_scale),
      y_scale(other.y_scale),
      z_scale(other.z_scale),
      no_data_value(other.no_data_value),
      problems(other.problems)
{
}

// A fallback is set only beside method 1 and only when it differs from it. Interpolation 1 with
// second 0 gives method 1 and fallback 0; interpolation 1 with second 1, or interpolation 0 with
// any second value, gives fallback -1.
void grid_shift_operation::apply_interpolation(grid_interpolate<offset_height>& g) const
{
    g.method = method_of(interpolation);
    g.fallback_method = (g.method == 1 && second_interpolation != 1) ? method_of(second_interpolation) : -1;
}

void grid_shift_operation::apply_interpolation(grid_interpolate<shift_pair>& g) const
{
    g.method = method_of(interpolation);
    g.fallback_method = (g.method == 1 && second_interpolation != 1) ? method_of(second_interpolation) : -1;
}

// Stores a clone, so the caller's shift must be fully configured before the call; later changes to
// it do not reach the tree. A parent is found only if it was added earlier.
void grid_shift_operation::add_shift(const bounded_shift& shift, const std::string& parent)
{
    if (!parent.empty()) {
        for (const auto& top : shifts) {
            const bounded_shift* found = nullptr;
            if (!find_named(*top, parent, found))
                continue;
            // The cast is sound because find_named only hands back nodes of the tree that this
            // operation owns through non-const pointers.
            auto* holder = const_cast<bounded_shift*>(found);
            // A name already present below the parent is dropped without a message, so the first
            // sub-grid of that name stays. The search starts at the holder itself, hence the test
            // against holder: a child that bears its parent's name is still added.
            const bounded_shift* same = nullptr;
            if (!find_named(*holder, shift.name, same) || same == holder)
                holder->children.push_back(shift.clone_shift());
            return;
        }
        // The orphan is reported but not lost: control falls through to the end, where it becomes
        // a top-level shift.
        problems.push_back("sub-grid '" + shift.name + "' names the parent '" + parent +
                           "', which the file does not hold");
    }
    shifts.push_back(shift.clone_shift());
}

bounded_shift* grid_shift_operation::select_shift(const point3d& p) const
{
    // A lone top-level shift is returned without looking at the point, so a non-null result does
    // not mean that the point is covered. The callers find that out through prepare_point.
    if (shifts.size() == 1)
        return shifts.front().get();
    if (shifts.empty())
        return nullptr;
    // Candidates in list order: the first strictly inside, else the first inside. No list is
    // kept, so concurrent operations share nothing.
    bounded_shift* chosen = nullptr;
    for (const auto& s : shifts) {
        if (!s->contains(p))
            continue;
        if (!chosen)
            chosen = s.get();
        // A point on the common border of two neighbours is inside both but strictly inside
        // neither, so the first in the list takes it. A shift that holds the point strictly
        // replaces such a border match and ends the search.
        if (s->contains_strictly(p)) {
            chosen = s.get();
            break;
        }
    }
    if (!chosen)
        return nullptr;
    // Goes down one level per pass until no child holds the point strictly. A point on a child's
    // border therefore stays with the parent. The break is needed because chosen, whose children
    // are being walked, has just changed.
    for (bool descended = true; descended;) {
        descended = false;
        for (const auto& child : chosen->children)
            if (child->contains_strictly(p)) {
                chosen = child.get();
                descended = true;
                break;
            }
    }
    return chosen;
}

bounded_shift* grid_shift_operation::shift_at(std::size_t index) const
{
    return index < shifts.size() ? shifts[index].get() : nullptr;
}

// Gives the point to the area policy and flags it. The high byte names the sort of grid, 0x100 for
// positions and 0x200 for heights, so an outside point normally ends with 0x10F or 0x20F where a
// shifted one has 0x0F. apply_inverse relies on an empty high byte to recognise success.
void grid_shift_operation::mark_outside(coordinate& working, const point3d& p)
{
    point3d out = p;
    if (flags & 0x0F) {
        working.state = static_cast<std::uint16_t>(working.state | 0x100);
        apply_area_policy(out, p, false);
    } else if ((flags & 0xFF) > 15) {
        working.state = static_cast<std::uint16_t>(working.state | 0x200);
        apply_area_policy(out, p, true);
    }
    working.position = out;
    working.state = static_cast<std::uint16_t>(working.state | 0xf);
}

// prepare_point may move p into the shift's frame, for instance by a whole turn, and the same
// displacement is added back to the result. A source at x = 3.5 prepared as -2.783 and shifted to
// -2.782 comes out as 3.501, so the caller's turn is kept.
void grid_shift_operation::compute_forward(coordinate& working, bounded_shift* shift)
{
    const point3d saved = working.position;
    point3d p = saved;
    if (shift && shift->prepare_point(p, working.kind)) {
        try {
            const point3d shifted = shift->forward(p);
            working.position = {shifted.x + (saved.x - p.x), shifted.y + (saved.y - p.y), shifted.z + (saved.z - p.z)};
            working.state = static_cast<std::uint16_t>(working.state | 0xf);
            // Returning here keeps the success path away from mark_outside. A failed preparation,
            // a null shift and a geo_error all end there instead, with the untouched input
            // position.
            return;
        } catch (const geo_error&) {
        }
    }
    mark_outside(working, saved);
}

namespace {

// The shift's forward at an estimate of the inverse: on the grid already loaded when it covers
// the estimate, else after preparing it; beyond the grid's border the border's shift.
point3d forward_near(bounded_shift& shift, const point3d& e, int kind)
{
    // Tried first because successive estimates lie close together and mostly need the same nodes,
    // which saves preparing the grid for each one.
    point3d direct;
    if (shift.forward_if_defined(e, direct))
        return direct;
    point3d q = e;
    if (!shift.prepare_point(q, kind)) {
        q.x = std::clamp(e.x, shift.x_min, shift.x_max);
        q.y = std::clamp(e.y, shift.y_min, shift.y_max);
        if (!shift.prepare_point(q, kind))
            throw undefined_result(e, result_reason::outside_grid);
    }
    // The shift found at q is carried over to e by taking off the displacement between them. With
    // x_max = 0.5 and e.x = 0.502, q.x is 0.5; if g.x is 0.501 the result is 0.501 + 0.002 =
    // 0.503, which is e.x plus the border's shift of 0.001.
    const point3d g = shift.forward(q);
    return {g.x - (q.x - e.x), g.y - (q.y - e.y), g.z};
}

// The target in the shift's frame: wrapped by whole turns as the forward prepares a source, but
// not snapped onto the border, so that the iteration solves for the target itself. A target just
// beyond the border may still come from a source inside: it is kept when the border next to it
// can be prepared.
bool prepare_target(bounded_shift& shift, point3d& t, int kind)
{
    // p serves only to count turns; t itself changes by multiples of two_pi and nothing else. With
    // t.x = 6.2 and p.x = -0.083 the difference rounds to one turn and t.x becomes about -0.083.
    // With t.x = 0.501 and p.x = 0.5 it rounds to zero and t.x stays beyond the border.
    point3d p = t;
    if (!shift.prepare_point(p, kind)) {
        p = t;
        wrap_longitude(p, shift.x_min, shift.x_max, kind);
        p = {std::clamp(p.x, shift.x_min, shift.x_max), std::clamp(p.y, shift.y_min, shift.y_max), p.z};
        if (!shift.prepare_point(p, kind))
            return false;
    }
    // Equal non-zero values leave t as it is (no turn to take off).
    if (t.x != p.x || t.x == 0.0)
        t.x -= two_pi * std::round((t.x - p.x) / two_pi);
    return true;
}

}  // namespace

// Compares squared distances to each rectangle in plain coordinate units, without narrowing
// longitudes by latitude. The point is wrapped afresh for each shift because their longitude
// ranges differ. A containing shift has distance 0, and the strict comparison lets the first of
// several equals win. Null when there are no shifts or the point is not a number.
bounded_shift* grid_shift_operation::nearest_shift(const point3d& p) const
{
    bounded_shift* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& s : shifts) {
        point3d q = p;
        wrap_longitude(q, s->x_min, s->x_max, s->source_flags);
        const double dx = q.x - std::clamp(q.x, s->x_min, s->x_max), dy = q.y - std::clamp(q.y, s->y_min, s->y_max);
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = s.get();
        }
    }
    return nearest;
}

// Makes the same selection and preparation as the forward path, then asks defined_at instead of
// computing. The kind must be the one the forward would use, or the two answers could differ.
bool grid_shift_operation::forward_defined(const point3d& p, int kind) const
{
    bounded_shift* s = select_shift(p);
    point3d q = p;
    return s && s->prepare_point(q, kind) && s->defined_at(q);
}

// Iterates the source whose forward gives the target, then refuses exactly where the forward of
// that source would be refused (or where the iteration found none).
void grid_shift_operation::compute_inverse(coordinate& working, bounded_shift* shift)
{
    // Kept for two uses: the turns removed from the target are measured against it, and
    // mark_outside receives it when no source is found.
    const point3d saved = working.position;
    // A target can lie outside every shift while its source lies inside one, so the nearest shift
    // is tried before giving up.
    if (!shift)
        shift = nearest_shift(saved);
    point3d t = saved;
    if (shift && prepare_target(*shift, t, working.kind)) {
        try {
            // d holds the whole turns that prepare_target took off; adding it to the solution
            // returns the answer to the caller's frame.
            const point3d d{saved.x - t.x, saved.y - t.y, saved.z - t.z};
            const double tolerance = working.tolerance;
            point3d e = t;
            const point3d g0 = forward_near(*shift, e, working.kind);
            // f is the miss: where the forward of the estimate lands, minus the target.
            // Subtracting it from the estimate is the whole iteration step. z takes no part, and
            // the answer keeps the target's z.
            point3d f{g0.x - t.x, g0.y - t.y, 0.0};
            double step = std::max(std::abs(f.x), std::abs(f.y));
            bool converged = step <= tolerance;
            // At most 20 steps; without convergence by then the target is refused. For a constant
            // shift of 0.001 the first miss is 0.001, the estimate moves back by that much and the
            // next miss is 0.
            for (int n = 0; n < 20 && !converged; ++n) {
                e.x -= f.x;
                e.y -= f.y;
                const point3d g = forward_near(*shift, e, working.kind);
                f = {g.x - t.x, g.y - t.y, 0.0};
                // Each step shrinks the next by about next / step (the shift's gradient); when the
                // step after this one is below the tolerance, this one is the last: take it without
                // the shift's value at its end.
                const double next = std::max(std::abs(f.x), std::abs(f.y));
                converged = next <= tolerance;
                // With step 1e-4, next 1e-8 and tolerance 1e-11 the predicted miss is 1e-8 * 1e-4
                // = 1e-12, so the loop ends here and saves one grid evaluation. The factor 0.5
                // bars this shortcut while the misses shrink slowly, when the prediction is poor.
                if (!converged && next < 0.5 * step && next * (next / step) <= tolerance) {
                    e.x -= f.x;
                    e.y -= f.y;
                    converged = true;
                }
                step = next;
            }
            // Refused exactly where the forward of the answer would be refused.
            const point3d answer{e.x + d.x, e.y + d.y, t.z + d.z};
            if (converged && forward_defined(answer, working.kind)) {
                working.position = answer;
                working.state = static_cast<std::uint16_t>(working.state | 0xf);
                return;
            }
        } catch (const geo_error&) {
        }
    }
    mark_outside(working, saved);
}

// scratch, source_value and target_value belong to the object, so one operation must not serve two
// threads at once, and a caller who needs the result after the next call has to copy it.
const coordinate& grid_shift_operation::apply_forward(const coordinate& value)
{
    scratch.assign_values(value);
    scratch.name = value.name;
    if (!resolve(scratch, source_value)) {
        target_value.set_position(reject_input(value, source_value));
        target_value.state =
            static_cast<std::uint16_t>(target_value.state | (type() == operation_grid_position ? 0x100 : 0x200));
        return target_value;
    }
    // When the point needs no new computation, target_value still holds the earlier result and is
    // returned as it is.
    if (!forward_needed(scratch.position))
        return target_value;
    // The source has to be stored before compute_forward, which overwrites scratch.position with
    // the result. Clearing the state keeps flags of the input out of the result.
    store_source(scratch.position);
    scratch.state = 0;
    compute_forward(scratch, select_shift(scratch.position));
    target_value.position = scratch.position;
    target_value.state = scratch.state;
    return target_value;
}

// Mirrors apply_forward with the two sides exchanged, including the early return of the earlier
// result.
const coordinate& grid_shift_operation::apply_inverse(const coordinate& value)
{
    scratch.assign_values(value);
    scratch.name = value.name;
    if (!resolve(scratch, target_value)) {
        source_value.set_position(reject_input(value, target_value));
        source_value.state =
            static_cast<std::uint16_t>(source_value.state | (type() == operation_grid_position ? 0x100 : 0x200));
        return source_value;
    }
    if (!inverse_needed(scratch.position))
        return source_value;
    const point3d q = scratch.position;
    store_target(q);
    scratch.state = 0;
    bounded_shift* shift = select_shift(q);
    if (type() == operation_grid_position) {
        // The shift may be null here; compute_inverse then looks for the nearest one itself.
        compute_inverse(scratch, shift);
    } else {
        // The forward is taken at the target and its shift subtracted, with no iteration. If z =
        // 100 goes forward to 145, the shift is 45 and the inverse is 55. The state test leaves
        // out refused points, whose position comes from the area policy and must not be mirrored.
        compute_forward(scratch, shift);
        if (scratch.state != 0 && (scratch.state & 0xff00) == 0)
            scratch.position = {q.x - (scratch.position.x - q.x), q.y - (scratch.position.y - q.y),
                                q.z - (scratch.position.z - q.z)};
    }
    source_value.position = scratch.position;
    source_value.state = static_cast<std::uint16_t>(scratch.state | 0xf);
    return source_value;
}

// Compares both ellipsoids' axes with the grid's, within 0.001. If either datum has no known
// ellipsoid the answer is false, and is_forward_for, its exact negation, then reports forward as
// the default.
bool grid_shift_operation::is_reverse_for(int source_datum, int target_datum) const
{
    const ellipsoid* a = datum_ellipsoid_of(*this, source_datum);
    const ellipsoid* b = datum_ellipsoid_of(*this, target_datum);
    if (!a || !b)
        return false;
    // A grid between two datums on the same ellipsoid matches both ways: keep its direction.
    const bool reverse = matches_target_ellipsoid(a->semi_major_axis, a->semi_minor_axis, 0.001) &&
                         matches_source_ellipsoid(b->semi_major_axis, b->semi_minor_axis, 0.001);
    const bool forward = matches_source_ellipsoid(a->semi_major_axis, a->semi_minor_axis, 0.001) &&
                         matches_target_ellipsoid(b->semi_major_axis, b->semi_minor_axis, 0.001);
    return reverse && !forward;
}

bool grid_shift_operation::is_forward_for(int source_datum, int target_datum) const
{
    return !is_reverse_for(source_datum, target_datum);
}

// Asks the first top-level shift alone. With no shifts both casts yield null and the answer is
// false.
bool grid_shift_operation::check_node_value(const std::vector<double>& values) const
{
    const bounded_shift* s = shift_at(0);
    if (const auto* h = dynamic_cast<const grid_height_shift*>(s))
        return h->check_node_value(values);
    if (const auto* p = dynamic_cast<const grid_position_shift*>(s))
        return p->check_node_value(values);
    return false;
}

bool grid_shift_operation::node_record(int index, int column, int row, std::vector<double>& out)
{
    // The index counts top-level shifts. A negative or too large index falls back to the first
    // shift rather than failing, so a true result does not prove that the index was valid.
    bounded_shift* s = shift_at(index >= 0 && static_cast<std::size_t>(index) < shifts.size() ? index : 0);
    if (auto* h = dynamic_cast<grid_height_shift*>(s))
        return h->node_record(column, row, out);
    if (auto* p = dynamic_cast<grid_position_shift*>(s))
        return p->node_record(column, row, out);
    return false;
}

// When no shift is selected the four outputs are not written, so the caller should give them
// values beforehand.
void grid_shift_operation::interpolation_window(const point3d& p, int& column_from, int& column_to, int& row_from,
                                                int& row_to)
{
    bounded_shift* s = select_shift(p);
    if (auto* h = dynamic_cast<grid_height_shift*>(s))
        h->interpolation_window(p, column_from, column_to, row_from, row_to);
    else if (auto* q = dynamic_cast<grid_position_shift*>(s))
        q->interpolation_window(p, column_from, column_to, row_from, row_to);
}

void grid_shift_operation::node_values(int index, int column, int row, std::vector<double>& out)
{
    node_record(index, column, row, out);
}

// --- grid_height_operation -----------------------------------------------------------------------

grid_height_operation::grid_height_operation(int kind, int interpolation_value, int second_value,
                                             const std::string& format, const std::array<double, 3>& scales,
                                             double no_data, const std::string& height_file)
    : grid_shift_operation(kind, operation_grid_height, interpolation_value, second_value, format, scales, no_data)
{
    // An unknown format ends construction with no shifts, and points are then refused as outside.
    const auto* prototype = dynamic_cast<const grid_loader*>(find_grid_loader(format_name));
    if (!prototype)
        return;
    // The registered loader is const and acts as a pattern, so a clone is reset, configured and
    // given its file. prepare comes last because it needs these settings.
    std::unique_ptr<grid_loader> l = prototype->clone();
    l->reset();
    l->configure_single(flags, z_scale, no_data_value);
    l->set_file(height_file);
    l->prepare();
    build_shifts(*l);
}

grid_height_operation::grid_height_operation(const grid_height_operation& other) : grid_shift_operation(other)
{
    // Shifts are copied with their grids, so a copy never reads the files again.
    for (const auto& s : other.shifts)
        shifts.push_back(s->clone_shift());
}

// Rebuilds the tree from scratch, which invalidates pointers handed out by select_shift or
// shift_at. A header that was not read gives n = 0; a single bad sub-grid is reported and skipped
// while the others still load.
void grid_height_operation::build_shifts(const grid_loader& l)
{
    shifts.clear();
    std::unique_ptr<grid_loader> prepared = l.clone();
    prepared->prepare();
    if (!prepared->error_text().empty())
        problems.push_back(prepared->error_text());
    const int n = prepared->header_read ? prepared->subgrid_count : 0;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<grid_loader> copy = prepared->clone();
        copy->select_subgrid(i);
        if (!copy->error_text().empty()) {
            problems.push_back(copy->error_text());
            continue;
        }
        grid_height_shift shift(*copy);
        // Without a usable value range, bad nodes must be recognised by the no-data value. A
        // loader value of about 0 means none, so the operation's value serves. Otherwise the
        // loader's value also replaces the operation's, and later sub-grids without one inherit
        // it. A mask of 0 installs no check, since 0 may be a real shift.
        if (!(copy->value_range[1] > copy->value_range[0])) {
            double mask = copy->no_data_value;
            if (std::abs(mask) <= shift_epsilon)
                mask = no_data_value;
            else
                no_data_value = mask;
            if (mask != 0.0) {
                shift.mask_value = mask;
                shift.grid_values().set_check(std::make_unique<grid_mask_check>(1.0, mask));
            }
        }
        // Has to come before add_shift, which stores a clone of the shift as it is at that moment.
        apply_interpolation(shift.grid_values());
        add_shift(shift, copy->parent_name);
    }
}

void grid_height_operation::set_dynamic_cell_edge(unsigned cells)
{
    for (const auto& s : shifts)
        if (auto* h = dynamic_cast<grid_height_shift*>(s.get()))
            h->set_dynamic_cell_edge(cells);
}

// The first top-level shift speaks for the whole model; without a shift or a loader nothing
// matches.
bool grid_height_operation::matches_source_ellipsoid(double a, double b, double tolerance) const
{
    const auto* h = dynamic_cast<const grid_height_shift*>(shift_at(0));
    return h && h->height_loader() && h->height_loader()->source_ellipsoid.matches(a, b, tolerance);
}

bool grid_height_operation::matches_target_ellipsoid(double a, double b, double tolerance) const
{
    const auto* h = dynamic_cast<const grid_height_shift*>(shift_at(0));
    return h && h->height_loader() && h->height_loader()->target_ellipsoid.matches(a, b, tolerance);
}

// --- grid_position_operation ---------------------------------------------------------------------

grid_position_operation::grid_position_operation(int kind, int interpolation_value, int second_value,
                                                 const std::string& format, const std::array<double, 3>& scales,
                                                 double no_data, const std::string& first_file,
                                                 const std::string& second_file)
    : grid_shift_operation(kind, operation_grid_position, interpolation_value, second_value, format, scales, no_data)
{
    grid_2d_loader front;
    front.create(format_name, first_file, second_file);
    // Without a loader for the format the operation stays empty, as with height grids.
    if (!front.has_loader())
        return;
    front.initialize(flags, {x_scale, y_scale, z_scale}, no_data_value);
    build_shifts(front);
}

grid_position_operation::grid_position_operation(const grid_position_operation& other) : grid_shift_operation(other)
{
    for (const auto& s : other.shifts)
        shifts.push_back(s->clone_shift());
}

// Follows the same steps as for heights, but each sub-grid is read through a grid_2d_loader, and
// errors are taken from its first loader.
void grid_position_operation::build_shifts(const grid_2d_loader& l)
{
    shifts.clear();
    grid_2d_loader prepared(l);
    prepared.read_headers();
    if (prepared.first_loader() && !prepared.first_loader()->error_text().empty())
        problems.push_back(prepared.first_loader()->error_text());
    const bool header = prepared.first_loader() && prepared.first_loader()->header_read;
    const int n = header ? prepared.subgrid_count() : 0;
    for (int i = 0; i < n; ++i) {
        grid_2d_loader copy(prepared);
        copy.select_subgrid(i);
        if (!copy.first_loader()->error_text().empty()) {
            problems.push_back(copy.first_loader()->error_text());
            continue;
        }
        grid_position_shift shift(copy);
        // Unlike the height case, the loader says outright whether it has a no-data value, so a
        // declared 0 is taken over too and then switches the check off. The mask is stored twice
        // because each node carries two values.
        if (!copy.has_value_range()) {
            double mask = no_data_value;
            if (copy.has_no_data_value())
                no_data_value = mask = copy.no_data_value();
            if (mask != 0.0) {
                shift.mask_value = {mask, mask};
                shift.grid_values().set_check(std::make_unique<grid_mask_check>(1.0, mask));
            }
        }
        apply_interpolation(shift.grid_values());
        add_shift(shift, copy.parent_name());
    }
}

void grid_position_operation::set_dynamic_cell_edge(unsigned cells)
{
    for (const auto& s : shifts)
        if (auto* p = dynamic_cast<grid_position_shift*>(s.get()))
            p->set_dynamic_cell_edge(cells);
}

bool grid_position_operation::matches_source_ellipsoid(double a, double b, double tolerance) const
{
    const auto* p = dynamic_cast<const grid_position_shift*>(shift_at(0));
    return p && p->front().matches_source_ellipsoid(a, b, tolerance);
}

bool grid_position_operation::matches_target_ellipsoid(double a, double b, double tolerance) const
{
    const auto* p = dynamic_cast<const grid_position_shift*>(shift_at(0));
    return p && p->front().matches_target_ellipsoid(a, b, tolerance);
}

// Null when no shift is selected. The pointer remains owned by this operation and ends with
// release_steps.
grid_position_shift* grid_position_operation::find_position_shift(const point3d& p) const
{
    return dynamic_cast<grid_position_shift*>(select_shift(p));
}

}  // namespace Zel::geo2
