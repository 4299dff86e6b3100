// The coordinate manager's conversions: input and output, conversion lanes, the survey-to-WGS 84
// matrix and the coordinate epoch.

#include "geodesy-lib/definitions/CoordinateManager.h"
#include "platform/Error.h"
#include "geodesy-lib/definitions/ConversionLane.h"
#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/OperationGraph.h"
#include "geodesy-lib/operations/TransformationMatrix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace Zel::geo2 {

namespace {

// True for a nonzero kind with no bit of 0xff00 set, on a coordinate that has a value. A kind of
// 0x130 fails because its 0x100 bit still names a unit.
bool holds_internal_units(const coordinate& c) { return c.kind != 0 && (c.kind & 0xff00) == 0 && c.has_value(); }

// The kind with its unit bits replaced by internal ones.
int internal_kind(int k)
{
    // The 0x0f00 digit is tested first, so it wins when both unit digits are set: 0x2310 becomes
    // 0x110. With the upper digit alone, 0x2010 becomes 0x1010, and 0x0030 passes through
    // unchanged.
    if (k & 0x0f00)
        return (k & 0xff) | 0x100;
    if (k & 0xf000)
        return (k & 0xff) | 0x1000;
    return k;
}

}  // namespace

// --- input and output ----------------------------------------------------------------------------

void coordinate_manager::convert_to(const point3d& p, int datum_index, int kind, int wanted_kind)
{
    // Returning before set_input leaves the previous input and output as they were.
    if (datum_index < 0)
        return;
    set_input(p, datum_index, kind);
    const int k = internal_kind(effective_kind(datum_index, wanted_kind));
    // set_input clears last_output when it takes a new point, so an output that still matches here
    // belongs to this same point and the walk can be skipped.
    if (!holds_internal_units(last_output) || !last_output.matches_kind(datum_index, k)) {
        last_output = last_input;
        convert(last_output, datum_index, k);
    }
}

// Stores the point in internal units and makes it the starting value of the operations. The other
// set_input overloads end here.
void coordinate_manager::set_input(const point3d& point, int i, int k)
{
    point3d p = point;
    k = to_internal_units(effective_kind(i, k), p);
    // A repeated point keeps the operations' values and the finished output. While reseed is set
    // this shortcut is barred: run_lane has changed last_input without giving the operations the
    // point, so a match would prove nothing about them.
    if (!reseed && holds_internal_units(last_input) && last_input.is_near(p) && last_input.matches_kind(i, k))
        return;
    reseed = false;
    const coordinate c(std::string(), i, k, p);
    seed_operations(c);
    last_input = c;
    // The output and the cached convergence and scale factors belong to the previous point and
    // must go together with it.
    last_output.clear_state();
    cached_convergence = nan;
    cached_scale_factors = {nan, nan};
}

// Drops each operation's old values before giving it the new point, so that results of two points
// are not mixed. Slots can be null, since the vectors keep one place per datum and per definition,
// whether or not it has an operation.
void coordinate_manager::seed_operations(const coordinate& c)
{
    for (operation* op : datum_operations)
        if (op) {
            op->clear_values();
            op->set_value(c);
        }
    for (operation* op : transformation_operations)
        if (op) {
            op->clear_values();
            op->set_value(c);
        }
    set_conversion_value(conversions, c);
}

std::uint16_t coordinate_manager::not_shifted_flags() const
{
    // A replayed conversion runs no grid: nothing was left unshifted.
    if (reseed)
        return 0;
    // The flags are a union over the operations of both vectors: 0x1 from one and 0x4 from another
    // give 0x5. The cast is needed because the OR is computed as int.
    std::uint16_t flags = 0;
    for (const operation* op : transformation_operations)
        if (op)
            flags = static_cast<std::uint16_t>(flags | op->not_shifted_flags());
    for (const operation* op : datum_operations)
        if (op)
            flags = static_cast<std::uint16_t>(flags | op->not_shifted_flags());
    return flags;
}

void coordinate_manager::set_input(const point3d& p, const std::string& datum_name, int kind)
{
    set_input(p, datum_index_of(datum_name), kind);
}

void coordinate_manager::set_input(const coordinate& c)
{
    // A valid index takes precedence; the name is looked up just when the index is negative.
    set_input(c.position, c.index >= 0 ? c.index : datum_index_of(c.name), c.kind);
}

// Answers from last_output when it already has the wanted datum and kind, and otherwise walks
// again from last_input. The stored output stays in internal units; only the caller's copy is
// scaled.
point3d coordinate_manager::get_output(point3d& out, int i, int k, int& out_kind)
{
    const int wanted = internal_kind(effective_kind(i, k));
    if (!holds_internal_units(last_output) || !last_output.matches_kind(i, wanted)) {
        // After a compiled conversion the operations still hold an earlier point's values.
        if (reseed && last_input.has_value()) {
            // Seeding has to come before the walk below, and clearing reseed afterwards records
            // that the operations and last_input agree again.
            seed_operations(last_input);
            reseed = false;
        }
        last_output = last_input;
        convert(last_output, i, wanted);
    }
    out_kind = last_output.kind;
    out = last_output.position;
    // Uses the caller's k, whose unit bits name the units asked for; wanted has had them replaced
    // by internal ones.
    from_internal_units(k, out);
    return out;
}

point3d coordinate_manager::get_output(point3d& out, const std::string& datum_name, int kind, int& out_kind)
{
    return get_output(out, datum_index_of(datum_name), kind, out_kind);
}

void coordinate_manager::get_output(coordinate& c)
{
    int k = 0;
    point3d p;
    get_output(p, c.index >= 0 ? c.index : datum_index_of(c.name), c.kind, k);
    c.position = p;
    // The OR keeps the unit bits of the request and adds the bits of the answer: 0x230 with 0x30
    // stays 0x230.
    c.kind = static_cast<kind_code>(c.kind | k);
}

bool coordinate_manager::make_conversion(const std::string& source_name, int source_index, int source_kind,
                                         const std::string& target_name, int target_index, int target_kind,
                                         conversion_request& r)
{
    r = conversion_request();
    if (source_index >= 0 && target_index >= 0) {
        int sk = effective_kind(source_index, source_kind);
        int tk = effective_kind(target_index, target_kind);
        // Splitting comes before assign_reference, so the references receive the kinds without
        // their units while the unit words keep them for convert and convert_array.
        r.source_code = static_cast<std::uint16_t>(coordinate_units::split_unit_kind(sk));
        r.target_code = static_cast<std::uint16_t>(coordinate_units::split_unit_kind(tk));
        r.source.assign_reference(source_name, source_index, sk);
        r.target.assign_reference(target_name, target_index, tk);
    }
    return r.source.index >= 0 && r.target.index >= 0;
}

bool coordinate_manager::make_conversion_by_name(const std::string& source_name, int source_kind,
                                                 const std::string& target_name, int target_kind, conversion_request& r)
{
    // An unknown name gives a negative index, which makes make_conversion return false with the
    // request reset.
    return make_conversion(source_name, datum_index_of(source_name), source_kind, target_name,
                           datum_index_of(target_name), target_kind, r);
}

bool coordinate_manager::make_conversion_by_index(int source_index, int source_kind, int target_index, int target_kind,
                                                  conversion_request& r)
{
    const int s = resolve_datum_index(source_index);
    const int t = resolve_datum_index(target_index);
    // The names are taken from the resolved indices, so name and index of each side describe the
    // same datum.
    return make_conversion(builtin_datum_name(s), s, source_kind, builtin_datum_name(t), t, target_kind, r);
}

bool coordinate_manager::conversion_lane::serves(const conversion_request& r) const
{
    // The unit words are not compared. The lane works on internal units, so one lane serves
    // requests that differ just in their units.
    return ready && source.index == r.source.index && source.kind == r.source.kind && target.index == r.target.index &&
           target.kind == r.target.kind;
}

namespace {

// Records the operations a conversion applies while it lives.
class recording {
public:
    explicit recording(std::vector<applied_step>& steps) : previous(step_recorder()) { step_recorder() = &steps; }
    ~recording() { step_recorder() = previous; }
    recording(const recording&) = delete;
    recording& operator=(const recording&) = delete;

private:
    std::vector<applied_step>* previous;
};

// Steps that depend on nothing but their input: datum, matrix and projection operations.
bool replayable(const applied_step& s)
{
    if (!s.op || s.way == applied_step::none || !s.answered)
        return false;
    const int t = s.op->type();
    return t == operation_geodetic_datum || t == operation_transformation_matrix || t == operation_map_projection;
}

}  // namespace

// Compiles the recorded steps into a lane for later points of the same request. One step that
// cannot be replayed rejects the whole lane, and the caller goes on walking the operations.
void coordinate_manager::adopt_lane(std::vector<applied_step>& steps, const conversion_request& r)
{
    lane.reset();
    // The emptiness test is needed because all_of is true for an empty range.
    if (steps.empty() || !std::all_of(steps.begin(), steps.end(), replayable))
        return;
    auto program = std::make_shared<conversion_lane_program>();
    if (!program->compile(steps, r.source, r.target))
        return;
    lane.program = std::move(program);
    lane.source = r.source;
    lane.target = r.target;
    // Set last: serves refuses the lane until program, source and target are all in place.
    lane.ready = true;
}

// Runs the compiled program and leaves last_input and last_output as a conversion of this point
// would, but without touching the operations. Callers check serves first, since the program is
// used here without a null test.
bool coordinate_manager::run_lane(const point3d& internal, const conversion_request& r)
{
    // The position is in internal units already; the kind the set-up gives it, in those units.
    const int k = coordinate_units::internal_unit_kind(effective_kind(r.source.index, r.source.kind));
    // When datum, kind, name and tolerance are those of the previous point, just the position is
    // replaced, which spares building a new coordinate for each point.
    if (last_input.index == r.source.index && last_input.kind == k && last_input.name.empty() &&
        last_input.tolerance == coordinate::tolerance_for(to_kind(k))) {
        last_input.clear_state();
        last_input.set_position(internal);
    } else {
        last_input = coordinate(std::string(), r.source.index, k, internal);
    }
    // The operations still hold an earlier point. The flag makes set_input or get_output seed them
    // before they are used, and it stays set when the program fails below, so the fallback in
    // convert starts from fresh values.
    reseed = true;
    cached_convergence = nan;
    cached_scale_factors = {nan, nan};
    point3d out;
    if (!lane.program->run(internal, out)) {
        last_output.clear_state();
        return false;
    }
    const coordinate& answer = lane.program->answer_reference();
    if (last_output.index != answer.index || last_output.kind != answer.kind || !last_output.name.empty() ||
        last_output.tolerance != answer.tolerance)
        last_output = answer;
    last_output.clear_state();
    last_output.set_position(out);
    return true;
}

// Converts a batch through the lane alone and returns false when the lane does not fit or fails.
// The output is written after both runs have succeeded, so on false it is untouched, and since the
// work is done on a copy, in and out may be the same array.
bool coordinate_manager::convert_array(point3d* out, const point3d* in, std::size_t count, const conversion_request& r)
{
    if (count == 0 || !lane.serves(r))
        return false;
    // Joins the unit word with the low byte of the kind: 0x200 and 0x30 give 0x230.
    const int source_units = r.source_code | (r.source.kind & 0xff);
    std::vector<point3d> internal(in, in + count);
    for (point3d& p : internal)
        to_internal_units(source_units, p);
    // Must be copied before run_array, which replaces the inputs in the vector with the results.
    const point3d last = internal.back();
    if (!lane.program->run_array(internal.data(), count))
        return false;
    // The manager's state as after the last point's own conversion: its steps answer from their
    // held values.
    if (!run_lane(last, r))
        return false;
    const int target_units = r.target_code | (r.target.kind & 0xff);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = internal[i];
        from_internal_units(target_units, out[i]);
    }
    return true;
}

// Tries the lane first, then walks the operations and records the steps to compile a lane for the
// next points. Throws undefined_result when the target datum and kind are not reached.
point3d coordinate_manager::convert(point3d& out, const point3d& in, const conversion_request& r)
{
    point3d p = in;
    // The request's kinds are internal; the unit words carry the units of the two sides.
    const int source_units = r.source_code | (r.source.kind & 0xff);
    to_internal_units(source_units, p);
    if (lane.serves(r) && run_lane(p, r)) {
        out = last_output.position;
        from_internal_units(r.target_code | (r.target.kind & 0xff), out);
        return out;
    }
    // The point is already in internal units and the request's kind carries no others, so it is
    // not scaled twice.
    set_input(p, r.source.index, r.source.kind);
    if (!holds_internal_units(last_output) || !last_output.matches_kind(r.target.index, r.target.kind)) {
        last_output = last_input;
        std::vector<applied_step> steps;
        {
            // The inner braces end the recording before run_lane is called, so steps holds this
            // one walk.
            const recording guard(steps);
            convert(last_output, r.target.index, r.target.kind);
        }
        // A walk that stopped short of the target must not become a lane, as the lane would repeat
        // it for later points.
        if (last_output.index == r.target.index && (last_output.kind & 0xff) == (r.target.kind & 0xff) &&
            last_output.has_value()) {
            adopt_lane(steps, r);
            // The walked point answers as the next points of the request will: through the lane.
            if (lane.serves(r)) {
                // run_lane overwrites last_output even when it fails, so the walked result is kept
                // aside for restoring.
                const coordinate walked = last_output;
                bool ran = false;
                try {
                    ran = run_lane(p, r);
                } catch (const std::exception& e) {
                    // The walked result stands; the request goes on without the lane.
                    Zel::LogHandledError(Zel::LogLevel::warning, "The compiled conversion is not used", e);
                    ran = false;
                }
                if (!ran) {
                    lane.reset();
                    last_output = walked;
                }
            }
        } else {
            lane.reset();
        }
    }
    // Without a path the value would still belong to the source datum.
    if (last_output.index != r.target.index || (last_output.kind & 0xff) != (r.target.kind & 0xff)) {
        // Cleared so that a later call cannot take the unfinished value for an answer. The
        // exception carries the point in the caller's units, not the scaled copy.
        last_output.clear_state();
        throw undefined_result(in, "geo2::error: no path between the two coordinate systems",
                               result_reason::no_transformation);
    }
    out = last_output.position;
    from_internal_units(r.target_code | (r.target.kind & 0xff), out);
    return out;
}

// When the datum has no vertical operation, out is left as the caller passed it.
void coordinate_manager::convert_through_vertical_datum(const coordinate& in, coordinate& out)
{
    operation* op = find_operation_of_type(operation_vertical_datum, in.index);
    if (!op)
        return;
    coordinate c = in;
    const int k = effective_kind(in.index, in.kind);
    c.position = in.position;
    // The conversion scales the position and returns the matching kind; the tolerance depends on
    // that kind and therefore follows it.
    c.kind = to_kind(to_internal_units(k, c.position));
    c.tolerance = coordinate::tolerance_for(c.kind);
    out = op->apply(c);
    from_internal_units(in.kind, out.position);
}

// Describes the path from survey datum to WGS 84 as a single matrix owned by the caller. A
// default-constructed matrix is returned when the two are the same datum or no step counts as a
// non-identity matrix. Null means a missing datum or path, a step of another type, or more than
// one such matrix.
std::unique_ptr<transformation_matrix> coordinate_manager::survey_to_wgs84_matrix()
{
    if (!has_survey_datum())
        return nullptr;
    const int w = find_wgs84_datum_index(true);
    if (w < 0)
        return nullptr;
    if (w == survey_datum_index)
        return std::make_unique<transformation_matrix>();
    datum_transformation* path =
        find_operation_entry(paths, survey_datum_index, datum_index_of(datums[static_cast<std::size_t>(w)].name()));
    if (!path)
        return nullptr;
    std::vector<std::string> names;
    for (operation* op : path->list()) {
        if (!op)
            return nullptr;
        if (op->type() == operation_geodetic_datum)
            names.push_back(op->name());
        else if (op->type() != operation_null && op->type() != operation_transformation_matrix)
            return nullptr;
    }
    const transformation_matrix* kept = nullptr;
    bool kept_reversed = false;
    int count = 0;
    // Neighbouring datum names form the steps: three names give two pairs. With fewer than two
    // names the loop does not run and count stays 0.
    for (std::size_t i = 1; i < names.size(); ++i) {
        bool reversed = false;
        transformation_definition* def = find_transformation_definition(names[i - 1], names[i]);
        if (!def) {
            // The definition may be stored in the opposite direction; the flag remembers that its
            // matrix has to be turned round.
            def = find_transformation_definition(names[i], names[i - 1]);
            reversed = true;
        }
        const transformation* t = def ? def->get_transformation() : nullptr;
        if (t && t->get_method_kind() == transformation_method_matrix && !t->is_identity()) {
            kept = dynamic_cast<const transformation_matrix*>(t);
            kept_reversed = reversed;
            ++count;
        }
    }
    if (count == 0)
        return std::make_unique<transformation_matrix>();
    if (count > 1 || !kept)
        return nullptr;
    std::unique_ptr<transformation> copy = kept->clone();
    // The cast relies on clone giving an object of the same type as kept, which the dynamic_cast
    // above has established as a matrix. Ownership passes through release.
    std::unique_ptr<transformation_matrix> result(static_cast<transformation_matrix*>(copy.release()));
    // Turns the copy, so the definition's own matrix keeps its direction.
    if (kept_reversed)
        result->swap_direction();
    return result;
}

// Applies the epoch to the matrices that have both an epoch type and a reference epoch, and
// returns how many were changed.
int coordinate_manager::set_coordinate_epoch(double value)
{
    int count = 0;
    for (transformation_definition& def : transformations) {
        auto* t = dynamic_cast<transformation_matrix_epoch*>(def.get_transformation());
        if (!t || t->epoch_type == 0 || t->reference_epoch == 0.0)
            continue;
        // Type 3 takes the value at both ends. For other types with reference 2010.0, a value of
        // 2020.5 sets type 1 with 2010.0 and 2020.5, while 0 sets type 2 with 2010.0 and 0.0.
        if (t->epoch_type == 3)
            t->set_epochs(3, value, value);
        else if (value != 0.0)
            t->set_epochs(1, t->reference_epoch, value);
        else
            t->set_epochs(2, t->reference_epoch, 0.0);
        ++count;
    }
    // Operations built for the old parameters are gone; the graph must point at the new ones.
    if (count > 0 && has_operation_graph())
        build_operation_graph();
    return count;
}

int coordinate_manager::datum_order(const std::string& a, const std::string& b) const
{
    return datum_order(find_datum_index(a), find_datum_index(b));
}

int coordinate_manager::datum_order(int a, int b) const
{
    // Tested first because -1 would otherwise count as the neighbour below datum 0. For a = 2, b =
    // 3 gives 1, b = 1 gives -1 and b = 5 gives 0.
    if (b == -1)
        return 0;
    if (b == a + 1)
        return 1;
    if (b == a - 1)
        return -1;
    return 0;
}

}  // namespace Zel::geo2
