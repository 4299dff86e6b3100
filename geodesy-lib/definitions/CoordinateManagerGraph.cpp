// The coordinate manager's operation graph: its building, its paths and the operations it owns.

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

// --- graph ---------------------------------------------------------------------------------------

void coordinate_manager::rebuild_name_map()
{
    datum_index_by_name.clear();
    // Where two datums share a name, the later index replaces the earlier one.
    for (std::size_t i = 0; i < datums.size(); ++i)
        datum_index_by_name[datums[i].name()] = static_cast<int>(i);
}

// Rebuilds everything derived from the definitions: operations, names and indices, conversions,
// then paths. The order matters, since each stage reads what the earlier ones stored. False means
// that there are no datums, no usable survey datum, or that preparing the conversions failed.
bool coordinate_manager::build_operation_graph()
{
    find_or_create_wgs84_datum(true);
    prepare();
    clear_operation_vectors();
    clear_paths();
    clear_conversions();
    // Must precede the datum_index_of calls below, which need the indices of the current datum
    // list.
    rebuild_name_map();
    // A failed lookup keeps the former index; it is checked against the number of datums further
    // down.
    if (const int s = lookup_survey_datum_index(); s >= 0)
        survey_datum_index = s;
    if (datums.empty())
        return false;

    // get_operation is called on each datum before the vectors are refilled, because refilling
    // collects the operations through built_operation.
    for (std::size_t i = 0; i < datums.size(); ++i)
        if (operation* op = datums[i].get_operation())
            wire_datum_operation(op, datums[i].name(), static_cast<int>(i));
    // The datum operations are found from here on (grid definitions test their direction).
    refill_operation_vectors();

    for (transformation_definition& def : transformations) {
        int s = datum_index_of(def.source_item.name());
        int t = datum_index_of(def.target_item.name());
        if (s < 0 || t < 0) {
            // Stale indices would join the wrong datums: leave the definition out of the paths.
            def.set_item_indices(-1, -1);
            continue;
        }
        operation* op = def.get_operation();
        if (!op)
            continue;
        // Grid operations look the two datums' ellipsoids up through the owner.
        op->set_owner(this);
        // When the operation runs against the definition, the definition is swapped, the local
        // indices follow, and the operation is fetched again because the swap may have replaced
        // it. Names and indices wired below then agree with its direction.
        if (op->is_reverse_for(s, t)) {
            def.swap_direction();
            std::swap(s, t);
            op = def.get_operation();
        }
        def.set_item_indices(s, t);
        wire_transformation_operation(op, def.source_item.name(), s, def.target_item.name(), t);
    }

    if (survey_datum_index == -1)
        survey_datum_index = lookup_survey_datum_index();
    if (survey_datum_index < 0 || static_cast<std::size_t>(survey_datum_index) >= datums.size()) {
        // Without a survey datum there is nothing to attach the projection or engineering grid to.
        // The vectors are still refilled, so the transformation operations wired above can be
        // found, but no paths are built.
        prepared = false;
        refill_operation_vectors();
        return false;
    }
    const int d = survey_datum_index;
    const std::string name = datums[static_cast<std::size_t>(d)].name();
    const bool has_projection = setup_projection.get_map_projection() != nullptr;
    if (has_projection)
        if (operation* op = setup_projection.get_operation()) {
            wire_datum_operation(op, name, d);
            // Operations enter the conversions in a fixed order: projection, an engineering grid
            // without ordering, vertical datums, and last an engineering grid with ordering.
            add_conversion_operation(conversions, d, op);
        }
    if (!setup_engineering_datum.ordering)
        if (operation* op = setup_engineering_datum.get_operation()) {
            wire_datum_operation(op, name, d);
            add_conversion_operation(conversions, d, op);
        }
    bool vertical_on_survey = false;
    for (vertical_datum& v : vertical_datums) {
        const int h = datum_index_of(v.reference.name());
        v.reference.set_index(h);
        operation* op = v.get_operation();
        if (!op || h < 0)
            continue;
        // Heights follow the projection in the survey datum, the geographic system elsewhere.
        const int base = h == d && has_projection ? kind_projected : kind_geographic;
        // The XOR flips the two bits of 0x30 and leaves the rest: a base with 0x10 set and 0x20
        // clear is paired with a kind that has 0x20 set and 0x10 clear.
        if (auto* vop = dynamic_cast<vertical_datum_operation*>(op))
            vop->set_kinds(base, base ^ 0x30);
        vertical_on_survey = vertical_on_survey || h == d;
        wire_datum_operation(op, v.reference.name(), h);
        add_conversion_operation(conversions, h, op);
    }
    // Has to wait until the vertical datums are done, because vertical_on_survey is known just
    // then.
    if (setup_engineering_datum.ordering)
        if (operation* op = setup_engineering_datum.get_operation()) {
            if (auto* eop = dynamic_cast<engineering_grid_operation*>(op)) {
                const int height = vertical_on_survey ? 0x20 : 0;
                // The 0x20 bit is removed from both kinds and put back in both or in neither, so
                // the grid's two sides agree on it.
                eop->set_kinds((kind_projected & ~0x20) | height, (kind_engineering & ~0x20) | height);
            }
            wire_datum_operation(op, name, d);
            add_conversion_operation(conversions, d, op);
        }
    refill_operation_vectors();
    // Needs the vectors refilled just before and the indices stored in the definitions by the loop
    // above.
    build_paths();
    return prepare_conversions(conversions);
}

// Builds a graph when there is none, whereas refresh_operation_graph rebuilds one that exists and
// otherwise does nothing. After a change of definitions, refreshing thus avoids building a graph
// that nobody has asked for yet.
void coordinate_manager::ensure_operation_graph()
{
    if (!has_operation_graph())
        build_operation_graph();
}

void coordinate_manager::refresh_operation_graph()
{
    if (has_operation_graph())
        build_operation_graph();
}

void coordinate_manager::build_paths()
{
    std::vector<std::pair<int, int>> ends;
    ends.reserve(transformations.size());
    // One pair per definition, including those with -1, so a position in ends is also the position
    // in transformations. The skipped loop below relies on this.
    for (const transformation_definition& t : transformations)
        ends.emplace_back(t.source_item.index(), t.target_item.index());
    clear_paths();
    // Definitions with invalid indices and missing operations are left out of the paths.
    const datum_paths found = find_datum_paths(static_cast<int>(datums.size()), ends);
    skipped = found.skipped;
    for (int i : skipped)
        warnings.push_back("Transformation " + transformations[static_cast<std::size_t>(i)].name() +
                           " left out of the paths: unknown datum");
    // Takes the operations from the two vectors, so the paths must be built again whenever those
    // operations change.
    paths = build_datum_transformations(found, datum_operations, transformation_operations);
}

// For operations that work inside one datum: a single name and index are set, where
// wire_transformation_operation sets source and target separately.
void coordinate_manager::wire_datum_operation(operation* op, const std::string& name, int index)
{
    if (!op)
        return;
    op->set_names(name);
    op->set_indices(index);
    op->set_owner(this);
}

void coordinate_manager::wire_transformation_operation(operation* op, const std::string& source, int source_index,
                                                       const std::string& target, int target_index)
{
    if (!op)
        return;
    op->set_source_name(source);
    op->set_source_index(source_index);
    op->set_target_name(target);
    op->set_target_index(target_index);
    op->set_owner(this);
}

// The first operation in vector order that reports a match wins; empty slots are skipped.
operation* coordinate_manager::find_in(int kind, int index, const std::vector<operation*>& ops) const
{
    for (operation* op : ops)
        if (op)
            if (operation* found = op->find(kind, index))
                return found;
    return nullptr;
}

void coordinate_manager::refill_operation_vectors()
{
    // The lane was compiled from steps of the earlier operations, so it is dropped here and in the
    // clearing methods below. The next convert that walks the operations can compile a new one.
    lane.reset();
    // Sizing with nulls first keeps slot i tied to datum i, also where a datum has no built
    // operation.
    datum_operations.assign(datums.size(), nullptr);
    for (std::size_t i = 0; i < datums.size(); ++i)
        datum_operations[i] = datums[i].built_operation();
    transformation_operations.assign(transformations.size(), nullptr);
    for (std::size_t i = 0; i < transformations.size(); ++i)
        transformation_operations[i] = transformations[i].built_operation();
}

void coordinate_manager::clear_operation_vectors()
{
    lane.reset();
    datum_operations.clear();
    transformation_operations.clear();
}

void coordinate_manager::clear_paths()
{
    lane.reset();
    clear_operation_vector_map(paths);
}

void coordinate_manager::clear_conversions()
{
    lane.reset();
    clear_operation_sequence_map(conversions);
}

// Forgets the values but keeps operations, paths, conversions and lane, so no rebuild is needed.
void coordinate_manager::reset_operations()
{
    for (operation* op : datum_operations)
        if (op)
            op->clear_values();
    for (operation* op : transformation_operations)
        if (op)
            op->clear_values();
    clear_conversion_values(conversions);
    // With its state cleared, the input can no longer be matched by set_input, so entering the
    // same point again seeds the operations anew.
    last_input.clear_state();
    last_output.clear_state();
    cached_convergence = nan;
    cached_scale_factors = {nan, nan};
}

// --- operation_owner -----------------------------------------------------------------------------

operation* coordinate_manager::find_operation(int type, int kind, int datum_index)
{
    switch (type) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 7:
    case 14:
        for (operation* op : transformation_operations)
            if (op)
                if (operation* f = op->find(type, kind, datum_index))
                    return f;
        return nullptr;
    case 1:
        for (operation* op : datum_operations)
            if (op)
                if (operation* f = op->find(type, kind, datum_index))
                    return f;
        return nullptr;
    default: return find_conversion_typed(conversions, type, kind, datum_index);
    }
}

operation* coordinate_manager::find_operation(int type, int kind, const std::string& datum_name)
{
    const int i = datum_index_of(datum_name);
    return i < 0 ? nullptr : find_operation(type, kind, i);
}

// Without a type to choose by, the collections are tried in turn: datums, transformations,
// conversions. The first hit is returned, so this order decides between several matches.
operation* coordinate_manager::find_operation_for(int kind, int datum_index)
{
    if (operation* f = find_in(kind, datum_index, datum_operations))
        return f;
    if (operation* f = find_in(kind, datum_index, transformation_operations))
        return f;
    return find_conversion_operation(conversions, kind, datum_index);
}

operation* coordinate_manager::find_operation_for(int kind, const std::string& datum_name)
{
    const int i = datum_index_of(datum_name);
    return i < 0 ? nullptr : find_operation_for(kind, i);
}

// Chooses the collection by type as find_operation does, but matches on type and datum index with
// no kind.
operation* coordinate_manager::find_operation_of_type(int type, int datum_index)
{
    switch (type) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 7:
    case 14:
        for (operation* op : transformation_operations)
            if (op)
                if (operation* f = op->find_by_index(type, datum_index))
                    return f;
        return nullptr;
    case 1:
        for (operation* op : datum_operations)
            if (op)
                if (operation* f = op->find_by_index(type, datum_index))
                    return f;
        return nullptr;
    default: return find_conversion_entry(conversions, type, datum_index);
    }
}

operation* coordinate_manager::find_operation_of_type(int type, const std::string& datum_name)
{
    const int i = datum_index_of(datum_name);
    return i < 0 ? nullptr : find_operation_of_type(type, i);
}

void coordinate_manager::convert_own_system(coordinate& c, int kind) { convert_in_system(conversions, c, kind); }

// Takes the stored path when the datum differs. Within one datum it is taken when the low digits
// of the kinds differ and c has one of its two lowest bits set: 0x31 towards 0x34 qualifies, 0x30
// towards 0x34 does not. If no path is stored, c stays unchanged and no error is raised.
void coordinate_manager::follow_path(coordinate& c, int a, int b)
{
    const bool geo = (c.kind & 3) != 0;
    if (c.index != a || ((c.kind & 0xf) != (b & 0xf) && geo)) {
        if (datum_transformation* path = find_operation_entry(paths, c.index, a))
            path->transform(c, a, b);
    }
}

// Works in three stages: within the source datum, across to datum a, then within the datum reached
// to kind b. The result tells just whether the datum was reached, so a caller that depends on the
// kind has to check it, as the request-based convert does.
bool coordinate_manager::convert(coordinate& c, int a, int b)
{
    if (a < 0)
        return false;
    // A coordinate already in datum a heads straight for the wanted kind; one that must change
    // datum is first brought to the geographic kind, from which the path is followed.
    convert_own_system(c, c.index == a ? b : kind_geographic);
    follow_path(c, a, b);
    convert_own_system(c, b);
    return c.index == a;
}

bool coordinate_manager::convert(coordinate& c, const std::string& datum_name, int kind)
{
    // An unknown name yields a negative index, which the overload above answers with false,
    // leaving c untouched.
    return convert(c, datum_index_of(datum_name), kind);
}

void coordinate_manager::set_area_policy(int mode) { area_error_policy.set_mode(mode); }

void coordinate_manager::set_input_policy(int mode) { input_error_policy.set_mode(mode); }

}  // namespace Zel::geo2
