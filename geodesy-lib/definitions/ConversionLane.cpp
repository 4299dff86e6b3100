/*
 * Turns the operations recorded for one converted point into a list of steps that can be run on
 * bare positions for further points. Compiling walks the record in order, hands each step's output
 * reference to the next as its input, and gives up as a whole when one does not fit. Running sends
 * a position through the steps in that same order, either one point at a time or a whole array
 * step by step. Each step that bypasses its operation holds its last input and answer, so single
 * and array runs share that state and the order of the points matters. A successful compile has to
 * come before a run, because without steps a position comes back unchanged.
 */
#include "geodesy-lib/definitions/ConversionLane.h"

#include "geodesy-lib/definitions/GeodeticDatum.h"
#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

namespace Zel::geo2 {

namespace {

// Compares the dynamic type itself, where dynamic_cast would also accept derived classes. A class
// derived from T may override behaviour that the compiled step would bypass, so it gets nullptr
// here and stays on the route through its operation. A null operation also gives nullptr.
template <typename T>
const T* exactly(const operation* op)
{
    return op && typeid(*op) == typeid(T) ? static_cast<const T*>(op) : nullptr;
}

// A projection operation whose projection runs alone: no shift in the projected plane.
const projection_operation* plain_projection(const operation* op)
{
    const projection_operation* p = exactly<projection_operation>(op);
    return p && p->projection() && !p->grid_shift() ? p : nullptr;
}

// The transverse Mercator of a plain projection operation, when its inverse is the series inverse.
const transverse_mercator_base* mercator_of(const projection_operation* p)
{
    if (!p)
        return nullptr;
    const map_projection& m = *p->projection();
    if (typeid(m) != typeid(transverse_mercator) && typeid(m) != typeid(transverse_mercator_south))
        return nullptr;
    return static_cast<const transverse_mercator_base*>(&m);
}

// The comparison is strict, so a zero tolerance matches nothing, not even equal points, and
// neither does a NaN ordinate. Longitudes are compared as plain numbers: values just either side
// of the ±pi seam count as far apart.
bool near(const point3d& a, const point3d& b, double tolerance)
{
    return tolerance > std::fabs(a.x - b.x) && tolerance > std::fabs(a.y - b.y) && tolerance > std::fabs(a.z - b.z);
}

}  // namespace

// Fills `out` for one recorded step and sets `output` to the reference its answer is in, which the
// caller passes as `input` of the following step. False means the input is not in the reference
// this direction of the operation expects, or that the fused projection could not be set up.
// `fused` tells the caller that `next` is already contained in `out`.
bool conversion_lane_program::compile_step(const applied_step& s, const applied_step* next, const coordinate& input,
                                           step& out, bool& fused, coordinate& output)
{
    const bool forward = s.way == applied_step::forward;
    operation* op = s.op;
    if (forward ? !op->matches_source(input) : !op->matches_target(input))
        return false;
    out.op = op;
    out.input = input;
    out.input.clear_state();
    out.tolerance = forward ? op->source().tolerance : op->target().tolerance;
    output = forward ? op->target() : op->source();
    fused = false;

    if (const auto* datum = exactly<geodetic_datum_operation>(op)) {
        out.meridian = datum->meridian();
        if (forward) {
            out.kind = step_kind::to_geocentric;
            out.to_xyz.emplace(datum->get_ellipsoid());
        } else {
            out.kind = step_kind::to_geographic;
            out.to_llh.emplace(datum->get_ellipsoid());
        }
        return true;
    }
    if (const auto* matrix = exactly<transformation_matrix_operation>(op)) {
        // A matrix operation that offers no transform for this direction keeps the operation kind
        // chosen below, and its points run through apply_forward or apply_inverse instead.
        // Otherwise the step owns a clone and no longer depends on the operation's transform.
        const transform* t = forward ? matrix->forward_step() : matrix->reverse_step();
        out.kind = forward ? step_kind::operation_forward : step_kind::operation_inverse;
        if (t) {
            out.kind = step_kind::transform_step;
            out.owned = t->clone();
        }
        return true;
    }
    if (const projection_operation* projection = plain_projection(op)) {
        const auto* datum =
            next && next->way == applied_step::forward ? exactly<geodetic_datum_operation>(next->op) : nullptr;
        const transverse_mercator_base* mercator = forward ? nullptr : mercator_of(projection);
        // Fusing needs the inverse projection to deliver just what the datum step takes, hence the
        // check of the projection's source reference against the datum.
        if (mercator && datum && datum->matches_source(projection->source())) {
            out.kind = step_kind::unproject_to_geocentric;
            out.owned = projection->projection()->clone();
            out.mercator = dynamic_cast<const transverse_mercator_base*>(out.owned.get());
            out.to_xyz.emplace(datum->get_ellipsoid());
            // Both meridians are constant for the step, so the sine and cosine of their sum are
            // taken once here, and run_step adds the point's own longitude difference with the
            // addition formulas.
            const double offset = mercator->get_origin().first + datum->meridian();
            out.sin_offset = std::sin(offset);
            out.cos_offset = std::cos(offset);
            // The answer is already geocentric, so the chain continues from the datum's target and
            // the geographic reference in between never shows up.
            output = datum->target();
            fused = true;
            return out.mercator != nullptr;
        }
        out.kind = step_kind::transform_step;
        out.owned = forward ? projection->projection()->clone() : projection->projection()->inverse();
        return true;
    }
    out.kind = forward ? step_kind::operation_forward : step_kind::operation_inverse;
    return true;
}

bool conversion_lane_program::compile(const std::vector<applied_step>& recorded, const coordinate& source,
                                      const coordinate& target)
{
    steps.clear();
    coordinate reference = source;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        const applied_step& s = recorded[i];
        if (!s.op || s.way == applied_step::none) {
            steps.clear();
            return false;
        }
        const applied_step* next = i + 1 < recorded.size() ? &recorded[i + 1] : nullptr;
        step compiled;
        bool fused = false;
        coordinate output;
        if (!compile_step(s, next, reference, compiled, fused, output)) {
            steps.clear();
            return false;
        }
        steps.push_back(std::move(compiled));
        reference = output;
        // The next record was compiled into this step. For example, a transverse Mercator inverse,
        // its datum forward and a matrix are three records but give two steps.
        if (fused)
            ++i;
    }
    // Only the index and the low byte of the kind have to agree with the target. The unit bits
    // above them are not compared, and the answer carries the unit bits of the last step's
    // reference.
    if (steps.empty() || reference.index != target.index || (reference.kind & 0xff) != (target.kind & 0xff)) {
        steps.clear();
        return false;
    }
    answer = coordinate(std::string(), reference.index, reference.kind, point3d{});
    answer.clear_state();
    return true;
}

bool conversion_lane_program::run_step(step& s, point3d& p)
{
    switch (s.kind) {
    case step_kind::operation_forward:
    case step_kind::operation_inverse: {
        // The operation keeps its own cache.
        s.input.set_position(p);
        const coordinate& r =
            s.kind == step_kind::operation_forward ? s.op->apply_forward(s.input) : s.op->apply_inverse(s.input);
        if (!r.has_value())
            return false;
        p = r.position;
        return true;
    }
    default: break;
    }
    // The comparison is with the last computed input, not the last one seen, so small moves cannot
    // add up. With a tolerance of 1e-4 and x running 0, 0.00006, 0.00012, the second point takes
    // the answer of the first, while the third is 0.00012 away from 0 and is computed.
    if (s.held && near(s.last_in, p, s.tolerance)) {
        p = s.last_out;
        return true;
    }
    const point3d in = p;
    switch (s.kind) {
    case step_kind::to_geocentric: {
        point3d q = p;
        if (s.meridian != 0.0)
            q.x += s.meridian;
        p = s.to_xyz->forward(q);
        break;
    }
    case step_kind::to_geographic:
        p = s.to_llh->forward(p);
        // The remainder brings the longitude back into -pi to pi after the shift: 3.0 with a
        // meridian of -0.5 gives 3.5, which becomes about -2.783.
        if (s.meridian != 0.0)
            p.x = std::remainder(p.x - s.meridian, 2 * std::numbers::pi);
        break;
    case step_kind::transform_step: p = s.owned->forward(p); break;
    case step_kind::unproject_to_geocentric: {
        transverse_mercator_base::unprojected_trig t;
        // A point the fused step cannot take goes the walked way, under the operations' error policies.
        if (!s.mercator->unproject_trig(p, t))
            return false;
        // lambda = (central meridian + prime meridian) + (lambda - central meridian).
        const double sl = s.sin_offset * t.cos_longitude + s.cos_offset * t.sin_longitude;
        const double cl = s.cos_offset * t.cos_longitude - s.sin_offset * t.sin_longitude;
        if (!s.to_xyz->to_geocentric(t.sin_latitude, t.cos_latitude, sl, cl, t.height, p))
            return false;
        break;
    }
    default: break;
    }
    // Reached only after a successful computation, so a step that returned false or threw still
    // holds its earlier pair.
    s.last_in = in;
    s.last_out = p;
    s.held = true;
    return true;
}

// Overwrites `p` as it goes, and after a false return its contents are of no use. The caller
// therefore passes a scratch array. It leaves updating the held answer to the caller, except on
// the default route, where run_step does so itself.
bool conversion_lane_program::compute(step& s, point3d* p, std::size_t count)
{
    switch (s.kind) {
    case step_kind::to_geocentric:
        if (s.meridian != 0.0)
            for (std::size_t i = 0; i < count; ++i)
                p[i].x += s.meridian;
        return s.to_xyz->forward_array(p, p, count) == 0;
    case step_kind::to_geographic:
        if (s.to_llh->forward_array(p, p, count) != 0)
            return false;
        if (s.meridian != 0.0)
            for (std::size_t i = 0; i < count; ++i)
                p[i].x = std::remainder(p[i].x - s.meridian, 2 * std::numbers::pi);
        return true;
    case step_kind::transform_step: return s.owned->forward_array(p, p, count) == 0;
    // The caller passes only points that are not near the one computed before them, so run_step
    // finds no match in its held answer and computes each of them.
    default:
        for (std::size_t i = 0; i < count; ++i)
            if (!run_step(s, p[i]))
                return false;
        return true;
    }
}

bool conversion_lane_program::run_array_steps(point3d* p, std::size_t count)
{
    std::vector<point3d> computed;
    std::vector<std::size_t> source;  // per point: its answer in `computed`, or none (the held one)
    constexpr std::size_t held_answer = static_cast<std::size_t>(-1);
    for (step& s : steps) {
        if (s.kind == step_kind::operation_forward || s.kind == step_kind::operation_inverse) {
            for (std::size_t i = 0; i < count; ++i)
                if (!run_step(s, p[i]))
                    return false;
            continue;
        }
        // An input within the tolerance of the last computed one takes its answer, as run_step does.
        computed.clear();
        // Points keep this mark as long as they match the answer held from before the call. With a
        // tolerance of 1e-4, nothing held and x values 0, 0.00005 and 5, `computed` receives 0 and
        // 5 and `source` becomes 0, 0, 1.
        source.assign(count, held_answer);
        bool have = s.held;
        point3d reference = s.last_in;
        std::size_t answer = held_answer;
        for (std::size_t i = 0; i < count; ++i) {
            if (!have || !near(reference, p[i], s.tolerance)) {
                reference = p[i];
                answer = computed.size();
                computed.push_back(p[i]);
                have = true;
            }
            source[i] = answer;
        }
        if (!computed.empty() && !compute(s, computed.data(), computed.size()))
            return false;
        for (std::size_t i = 0; i < count; ++i)
            p[i] = source[i] == held_answer ? s.last_out : computed[source[i]];
        // `computed` now contains answers instead of inputs, so the input belonging to the last
        // one comes from `reference`. If no point was computed, the held pair stays as it was.
        if (answer != held_answer) {
            s.last_in = reference;
            s.last_out = computed[answer];
            s.held = true;
        }
    }
    return true;
}

// Saves the held pair of each step first and puts them back if the run fails, so that a rerun
// point by point starts from the same state. The points themselves are not restored: a caller that
// falls back needs its own copy of the inputs.
bool conversion_lane_program::run_array(point3d* p, std::size_t count)
{
    struct held_state {
        point3d in, out;
        bool held;
    };
    std::vector<held_state> before;
    before.reserve(steps.size());
    for (const step& s : steps)
        before.push_back({s.last_in, s.last_out, s.held});
    bool ran = false;
    try {
        ran = run_array_steps(p, count);
    } catch (const std::exception&) {
        ran = false;
    }
    if (!ran)
        for (std::size_t k = 0; k < steps.size(); ++k) {
            steps[k].last_in = before[k].in;
            steps[k].last_out = before[k].out;
            steps[k].held = before[k].held;
        }
    return ran;
}

// Works on a copy, so `out` is written only when all steps succeeded, and `in` and `out` may be
// the same object.
bool conversion_lane_program::run(const point3d& in, point3d& out)
{
    point3d p = in;
    for (step& s : steps)
        if (!run_step(s, p))
            return false;
    out = p;
    return true;
}

}  // namespace Zel::geo2
