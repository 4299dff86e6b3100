/*
 * Gives an executable step its default behaviour around two cached coordinates, one for the source
 * side and one for the target. A value that matches a side goes to apply_forward or apply_inverse,
 * which derived classes supply to fill the opposite side. The cached pair lets a repeated point be
 * answered without computing, and lets get_value work out a missing side on demand. Node numbers
 * place the steps in order, and a borrowed owner gives access to other operations, such as datum
 * steps, and to overriding error policies. References to the cached sides show whatever the latest
 * computation stored there.
 */
#include "geodesy-lib/operations/Operation.h"

#include "geodesy-lib/operations/Transform.h"

#include <iterator>

namespace Zel::geo2 {

namespace {
// Indexed by the operation_type value, so the order has to follow that enum: entry 14 is
// operation_norway_offshore. A new code needs its name at the matching position.
const char* const type_names[] = {
    "operation_null",
    "operation_geodetic_datum",
    "operation_vertical_datum",
    "operation_engineering_datum",
    "operation_transformation_matrix",
    "operation_transformation_poly",
    "operation_transformation_grid",
    "operation_transformation_geo",
    "operation_map_projection",
    "operation_grid_position",
    "operation_grid_height",
    "operation_tin_position",
    "operation_tin_height",
    "operation_fixed_shift",
    "operation_norway_offshore",
};

// The zero point says nothing about the failed request. The noreturn mark lets functions that
// return a value end with this call.
[[noreturn]] void throw_undefined() { throw undefined_result(point3d{0.0, 0.0, 0.0}); }
}  // namespace

std::string operation::type_name(int type)
{
    // The bound comes from the table itself, so a code below 0 or above 14 yields the question
    // marks instead of reading outside it.
    if (type < 0 || type >= static_cast<int>(std::size(type_names)))
        return "??";
    return type_names[type];
}

operation::operation(int source_kind, int target_kind, const std::string& source_name, const std::string& target_name,
                     int type)
    : operation_kind(type), area_error_policy(error_policy::defer), input_error_policy(error_policy::defer)
{
    // Index -1 stands for no index; until one is set, the sides are identified by name and kind.
    source_value.assign_reference(source_name, -1, source_kind);
    target_value.assign_reference(target_name, -1, target_kind);
    area_error_policy.set_mode(error_policy::pass_through);
    // Input in the wrong system becomes NaN rather than passing through as if converted.
    input_error_policy.set_mode(error_policy::not_a_number);
}

// The copy keeps the cached values and points to the same owner, which it does not own. The
// members scratch and result are not copied and start fresh. A new member has to be added both
// here and in the assignment operator.
operation::operation(const operation& other)
    : operation_kind(other.operation_kind),
      operation_owner_ptr(other.operation_owner_ptr),
      source_node_number(other.source_node_number),
      target_node_number(other.target_node_number),
      source_value(other.source_value),
      target_value(other.target_value),
      area_error_policy(other.area_error_policy),
      input_error_policy(other.input_error_policy)
{
}

operation& operation::operator=(const operation& other)
{
    if (this != &other) {
        operation_kind = other.operation_kind;
        operation_owner_ptr = other.operation_owner_ptr;
        source_node_number = other.source_node_number;
        target_node_number = other.target_node_number;
        source_value = other.source_value;
        target_value = other.target_value;
        area_error_policy = other.area_error_policy;
        input_error_policy = other.input_error_policy;
    }
    return *this;
}

operation::~operation()
{
    // The owner is only borrowed, so the pointer is dropped and nothing is deleted.
    operation_owner_ptr = nullptr;
    source_node_number = target_node_number = -1;
}

bool operation::set_value(const coordinate& value)
{
    if (matches_source(value))
        source_value.set_position(value.position);
    if (matches_target(value)) {
        target_value.set_position(value.position);
        return true;
    }
    return false;
}

bool operation::set_value(const point3d& p, int index, int kind)
{
    // Identifies the system by index alone, with an empty name; the overload below does the
    // reverse, with a name and index -1.
    return set_value(coordinate(std::string(), index, kind, p));
}

bool operation::set_value(const point3d& p, const std::string& name, int kind)
{
    return set_value(coordinate(name, -1, kind, p));
}

// Returns the position of the side accepted by the predicate, computing it from the other side if
// it is not cached. The source is tested first, so it wins when both sides match. Throws
// undefined_result when neither side matches or neither holds a value.
template <typename Matches>
point3d operation::value_of_side(Matches matches)
{
    if (matches(source_value)) {
        if (!source_value.has_value()) {
            if (!target_value.has_value())
                throw_undefined();
            apply_inverse(target_value);
        }
        return source_value.position;
    }
    if (matches(target_value)) {
        if (!target_value.has_value()) {
            if (!source_value.has_value())
                throw_undefined();
            // The returned coordinate is ignored because the call leaves its result in
            // target_value, which is read below.
            apply_forward(source_value);
        }
        return target_value.position;
    }
    throw_undefined();
}

point3d operation::get_value(int index, int kind)
{
    return value_of_side([&](const coordinate& side) { return side.matches_kind(index, kind); });
}

point3d operation::get_value(const std::string& name, int kind)
{
    return value_of_side([&](const coordinate& side) { return side.matches(name, kind); });
}

void operation::set_owner(operation_owner* owner) { operation_owner_ptr = owner; }

operation* operation::find(int type, int kind, int index)
{
    // After the type test this goes through the virtual overload without a type, so overriding
    // that one affects this search too.
    return type == operation_kind ? find(kind, index) : nullptr;
}

operation* operation::find(int type, int kind, const std::string& name)
{
    return type == operation_kind ? find(kind, name) : nullptr;
}

operation* operation::find(int kind, int index) { return touches(index, kind) ? this : nullptr; }

operation* operation::find(int kind, const std::string& name) { return touches(name, kind) ? this : nullptr; }

operation* operation::find_node(int node)
{
    // Both numbers are -1 until number_nodes has run, so searching for -1 finds an unnumbered
    // step.
    return (node == source_node_number || node == target_node_number) ? this : nullptr;
}

operation* operation::find_by_index(int type, int idx)
{
    return (type == operation_kind && index() == idx) ? this : nullptr;
}

bool operation::is_linked_to(const operation* other) const
{
    if (!other)
        return false;
    // One shared system is enough, in whichever pairing: source or target of the other step
    // against source or target of this one.
    return other->source_value.same_reference_and_kind(target_value) ||
           other->target_value.same_reference_and_kind(target_value) ||
           other->source_value.same_reference_and_kind(source_value) ||
           other->target_value.same_reference_and_kind(source_value);
}

// Gives the two sides consecutive numbers and returns the next free one for the following step.
// With first = 4 the source becomes 4, the target 5, and 6 is returned.
int operation::number_nodes(int first)
{
    source_node_number = first;
    target_node_number = first + 1;
    return first + 2;
}

std::size_t operation::collect_nodes(int index, int kind, std::vector<int>& nodes) const
{
    if (source_value.matches_kind(index, kind))
        nodes.push_back(source_node_number);
    if (target_value.matches_kind(index, kind))
        nodes.push_back(target_node_number);
    // This is the total length of the list, including entries it held before the call. Compare
    // collect_value_nodes, which returns only the number it added.
    return nodes.size();
}

std::size_t operation::collect_nodes(const std::string& name, int kind, std::vector<int>& nodes) const
{
    if (source_value.matches(name, kind))
        nodes.push_back(source_node_number);
    if (target_value.matches(name, kind))
        nodes.push_back(target_node_number);
    return nodes.size();
}

// Picks the direction from the side the value belongs to, preferring forward when it fits both. A
// value of neither system comes back untouched, and the returned reference is then the argument
// itself, so it must not outlive that argument.
const coordinate& operation::apply(const coordinate& value)
{
    if (matches_source(value))
        return apply_forward(value);
    if (matches_target(value))
        return apply_inverse(value);
    return value;
}

bool operation::apply_from_node(coordinate& value, int node, int index, int kind)
{
    // Skips the step only when both of its nodes lie before the given one. For node 5, a step with
    // nodes 3 and 4 is skipped, while one with 4 and 5 runs.
    if (source_node_number < node && target_node_number < node)
        return false;
    // The result may refer to the cache or to value itself, so a separate copy is made before
    // value is overwritten. The method then reports whether the wanted system has been reached,
    // not whether anything was computed.
    value = coordinate(apply(value));
    return value.matches_kind(index, kind);
}

bool operation::apply_from_node(coordinate& value, int node, const std::string& name, int kind)
{
    if (source_node_number < node && target_node_number < node)
        return false;
    value = coordinate(apply(value));
    return value.matches(name, kind);
}

bool operation::apply_to_node(coordinate& value, int node, int index, int kind)
{
    // The call below adds the opposite test, so the step runs only if the node lies within its own
    // two numbers. A step with nodes 4 and 5 runs for node 4 or 5, but not for 3 or 6.
    if (source_node_number > node && target_node_number > node)
        return false;
    return apply_from_node(value, node, index, kind);
}

bool operation::apply_to_node(coordinate& value, int node, const std::string& name, int kind)
{
    if (source_node_number > node && target_node_number > node)
        return false;
    return apply_from_node(value, node, name, kind);
}

bool operation::has_value(int index, int kind) const
{
    // Value and match have to be found on the same side; a value on one side and a match on the
    // other do not count.
    return (source_value.has_value() && source_value.matches_kind(index, kind)) ||
           (target_value.has_value() && target_value.matches_kind(index, kind));
}

bool operation::has_value(const std::string& name, int kind) const
{
    return (source_value.has_value() && source_value.matches(name, kind)) ||
           (target_value.has_value() && target_value.matches(name, kind));
}

bool operation::has_any_value() const { return source_value.has_value() || target_value.has_value(); }

bool operation::touches(int index, int kind) const
{
    return source_value.matches_kind(index, kind) || target_value.matches_kind(index, kind);
}

bool operation::touches(const std::string& name, int kind) const
{
    return source_value.matches(name, kind) || target_value.matches(name, kind);
}

void operation::clear_values()
{
    // With both sides empty, forward_needed and inverse_needed return true, so the next matching
    // input is computed again.
    source_value.clear_state();
    target_value.clear_state();
}

std::size_t operation::collect_value_nodes(std::vector<int>& nodes) const
{
    std::size_t added = 0;
    if (source_value.has_value()) {
        nodes.push_back(source_node_number);
        ++added;
    }
    if (target_value.has_value()) {
        nodes.push_back(target_node_number);
        ++added;
    }
    return added;
}

// Unlike get_value, this computes nothing: a matching side without a value is passed over, and the
// call throws if the other side does not qualify either. The reference points into the cache and
// follows later changes.
const coordinate& operation::get_coordinate(int index, int kind) const
{
    if (source_value.has_value() && source_value.matches_kind(index, kind))
        return source_value;
    if (target_value.has_value() && target_value.matches_kind(index, kind))
        return target_value;
    throw_undefined();
}

bool operation::forward_needed(const point3d& p) const
{
    // Both conditions are needed. A nearby source point alone does not prove that a result exists,
    // because store_source empties the target before the computation writes it.
    return !(target_value.has_value() && source_value.is_near(p));
}

bool operation::inverse_needed(const point3d& p) const
{
    return !(source_value.has_value() && target_value.is_near(p));
}

// Default answers, whatever the datum pair: the step counts as forward and never as reverse. Steps
// that depend on the pair override both methods.
bool operation::is_forward_for(int, int) const { return true; }

bool operation::is_reverse_for(int, int) const { return false; }

void operation::set_names(const std::string& name)
{
    // Goes through the virtual setters, so an override of either one also takes effect here.
    set_source_name(name);
    set_target_name(name);
}

void operation::set_indices(int index)
{
    set_source_index(index);
    set_target_index(index);
}

void operation::set_source_index(int index) { source_value.index = index; }

void operation::set_source_name(const std::string& name) { source_value.name = name; }

void operation::set_target_index(int index) { target_value.index = index; }

void operation::set_target_name(const std::string& name) { target_value.name = name; }

bool operation::matches_source(const coordinate& value) const { return source_value.same_reference_and_kind(value); }

bool operation::matches_target(const coordinate& value) const { return target_value.same_reference_and_kind(value); }

bool operation::matches(const coordinate& value, const coordinate& wanted) const
{
    return wanted.same_reference_and_kind(value);
}

// Tries to bring value into the wanted system, replacing it in place. Bit 2 of the kind is tested
// before bit 1, so a kind with both bits takes the geographic path. A kind with neither bit can
// succeed only through the direct match above.
bool operation::resolve(coordinate& value, const coordinate& wanted)
{
    if (matches(value, wanted))
        return true;
    if (wanted.kind & 2)
        return resolve_geographic(value, wanted);
    if (wanted.kind & 1)
        return resolve_geocentric(value, wanted);
    return false;
}

namespace {
operation* datum_operation_for(const operation& self, const coordinate& wanted)
{
    // A negative index means the reference is known only by name. The result is null when the step
    // has no owner, and both callers test for that.
    return wanted.index >= 0 ? self.find_owner_operation(operation_geodetic_datum, wanted.kind, wanted.index)
                             : self.find_owner_operation(operation_geodetic_datum, wanted.kind, wanted.name);
}
}  // namespace

bool operation::resolve_geographic(coordinate& value, const coordinate& wanted)
{
    if (matches(value, wanted))
        return true;
    // A wanted kind without the geographic bit counts as nothing to do, so true is returned with
    // value unchanged.
    if (!(wanted.kind & 2))
        return true;
    operation* datum = datum_operation_for(*this, wanted);
    if (!datum)
        return false;
    // Geographic coordinates are the source side of a datum operation, hence the inverse here and
    // apply_forward in resolve_geocentric.
    value = coordinate(datum->apply_inverse(value));
    return true;
}

bool operation::resolve_geocentric(coordinate& value, const coordinate& wanted)
{
    if (matches(value, wanted))
        return true;
    if (!(wanted.kind & 1))
        return true;
    operation* datum = datum_operation_for(*this, wanted);
    if (!datum)
        return false;
    value = coordinate(datum->apply_forward(value));
    return true;
}

int operation::index() const
{
    // The source index takes precedence. Zero is a valid index, and only negative ones are treated
    // as unset.
    if (source_value.index >= 0)
        return source_value.index;
    if (target_value.index >= 0)
        return target_value.index;
    return -1;
}

// Falls back to the target name when the source has none. The reference points into this object,
// so renaming that side changes it.
const std::string& operation::name() const { return source_value.name.empty() ? target_value.name : source_value.name; }

void operation::require_source_value() const
{
    if (!source_value.has_value())
        throw_undefined();
}

void operation::require_target_value() const
{
    if (!target_value.has_value())
        throw_undefined();
}

// The owner's policy takes precedence as long as its mode is not 0; otherwise, or without an
// owner, the step's own policy decides. This lets one setting on the owner govern all steps
// attached to it.
void operation::apply_area_policy(point3d& out, const point3d& in, bool height_only)
{
    const error_policy& policy = (operation_owner_ptr && operation_owner_ptr->area_policy().mode() != 0)
                                     ? operation_owner_ptr->area_policy()
                                     : area_error_policy;
    out = policy.apply(in, height_only);
}

void operation::apply_input_policy(point3d& out, const point3d& in, bool height_only)
{
    const error_policy& policy = (operation_owner_ptr && operation_owner_ptr->input_policy().mode() != 0)
                                     ? operation_owner_ptr->input_policy()
                                     : input_error_policy;
    out = policy.apply(in, height_only);
}

operation* operation::find_owner_operation(int type, int kind, int datum_index) const
{
    // Without an owner the lookup yields null instead of failing, so callers have to test the
    // result. The same holds for the four lookups that follow.
    return operation_owner_ptr ? operation_owner_ptr->find_operation(type, kind, datum_index) : nullptr;
}

operation* operation::find_owner_operation(int type, int kind, const std::string& datum_name) const
{
    return operation_owner_ptr ? operation_owner_ptr->find_operation(type, kind, datum_name) : nullptr;
}

operation* operation::find_owner_operation(int kind, int datum_index) const
{
    return operation_owner_ptr ? operation_owner_ptr->find_operation_for(kind, datum_index) : nullptr;
}

operation* operation::find_owner_operation(int kind, const std::string& datum_name) const
{
    return operation_owner_ptr ? operation_owner_ptr->find_operation_for(kind, datum_name) : nullptr;
}

operation* operation::find_owner_operation_of_type(int type, int datum_index) const
{
    return operation_owner_ptr ? operation_owner_ptr->find_operation_of_type(type, datum_index) : nullptr;
}

void operation::store_source(const point3d& p)
{
    source_value.set_position(p);
    // Emptied so that a computation that throws leaves no old result behind. Otherwise a second
    // call with the same point would pass forward_needed's test and get the result of an earlier
    // point.
    target_value.clear_state();
}

void operation::store_target(const point3d& p)
{
    target_value.set_position(p);
    source_value.clear_state();
}

point3d operation::reject_input(const coordinate& value, const coordinate& expected)
{
    error_policy& policy = (operation_owner_ptr && operation_owner_ptr->input_policy().mode() != 0)
                               ? operation_owner_ptr->input_policy()
                               : input_error_policy;
    // The policy has to learn the value, the expected system and the step's name before apply
    // produces the answer. That is why the reference above is not const, unlike in
    // apply_input_policy.
    policy.prepare(value, expected, type_name(type()));
    return policy.apply(value.position, false);
}

// --- transformation_operation ----------------------------------------------------------------

transformation_operation::transformation_operation(int type, int kind, const std::string& source_name,
                                                   const std::string& target_name)
    : operation(kind, kind, source_name, target_name, type)
{
}

// Both sides of such a step have the same kind, so a geographic value is not converted here. Only
// its index is used, to fetch the point that the datum step already holds; its position is
// ignored.
const coordinate& transformation_operation::apply(const coordinate& value)
{
    if (value.kind & 2)
        return apply_via_geocentric(value.index);
    return operation::apply(value);
}

const coordinate& transformation_operation::apply_via_geocentric(int index)
{
    operation* datum = find_owner_operation_of_type(operation_geodetic_datum, index);
    if (!datum)
        throw_undefined();
    // The datum step must already hold a geocentric value for this index, because get_coordinate
    // throws rather than computing it. The qualified call bypasses the override of apply, which
    // would otherwise be entered again.
    return operation::apply(datum->get_coordinate(index, kind_geocentric));
}

// Counterpart for steps that work on geographic coordinates: it takes the datum step's cached
// geographic side instead. The apply method above does not call it, so a derived class has to
// choose it.
const coordinate& transformation_operation::apply_via_geographic(int index)
{
    operation* datum = find_owner_operation_of_type(operation_geodetic_datum, index);
    if (!datum)
        throw_undefined();
    return operation::apply(datum->get_coordinate(index, kind_geographic));
}

}  // namespace Zel::geo2
