/*
 * Runs coordinates through ordered chains of borrowed operations and keeps those chains in maps
 * keyed by system index. A datum_conversion moves a value between kinds inside one system, while a
 * datum_transformation passes it from operation to operation towards another system. Conversions
 * are linked and numbered by a prepare step, which may insert cloned bridges that the container
 * owns. Both kinds of chain report their steps to a per-thread recorder when one is set. The plain
 * operations must outlive every chain that lists them.
 */
#include "geodesy-lib/operations/OperationSequence.h"

#include <algorithm>

namespace Zel::geo2 {

// Copied bridge pointers stay valid because the copied shared pointers keep the clones alive.
// Dropping nulls can shift positions, so operation_at may answer differently on the copy.
operation_sequence_container::operation_sequence_container(const operation_sequence_container& other)
    : bridges(other.bridges)
{
    for (operation* op : other.operations)
        if (op)
            operations.push_back(op);
}

operation_sequence_container& operation_sequence_container::operator=(const operation_sequence_container& other)
{
    if (this != &other) {
        // The full copy is made before the swap, so an exception while copying leaves this list
        // unchanged.
        operation_sequence_container copy(other);
        operations.swap(copy.operations);
        bridges.swap(copy.bridges);
    }
    return *this;
}

void operation_sequence_container::clear()
{
    operations.clear();
    bridges.clear();
}

operation* operation_sequence_container::operation_at(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < operations.size() ? operations[static_cast<std::size_t>(i)]
                                                                     : nullptr;
}

operation* operation_sequence_container::find_entry(int type, int index) const
{
    for (operation* op : operations)
        if (op && op->type() == type && op->index() == index)
            return op;
    return nullptr;
}

// Unlike find_entry, this leaves the match to each operation's own find; the first non-null answer
// in list order wins.
operation* operation_sequence_container::find(int type, int kind, int index) const
{
    for (operation* op : operations)
        if (op)
            if (operation* hit = op->find(type, kind, index))
                return hit;
    return nullptr;
}

operation* operation_sequence_container::find(int kind, int index) const
{
    for (operation* op : operations)
        if (op)
            if (operation* hit = op->find(kind, index))
                return hit;
    return nullptr;
}

namespace {

// Picks the operation type for a bridge from the flags of the two kinds that fail to meet. With
// 0x100 in k2 the low bits of k1 decide: 0x1001 gives the geodetic datum, 0x1004 the map
// projection. Otherwise k2 decides, and there bit 4 is tested before bit 1, so 0x1005 gives the
// projection in k2 but the datum in k1.
int bridging_kind(int k1, int k2)
{
    if (k2 & 0x100) {
        if (!(k1 & 0x1000))
            throw invalid_sequence();
        if (k1 & 1)
            return operation_geodetic_datum;
        if (k1 & 4)
            return operation_map_projection;
        throw invalid_sequence();
    }
    if (!(k2 & 0x1000))
        throw invalid_sequence();
    if (k2 & 4)
        return operation_map_projection;
    if (k2 & 1)
        return operation_geodetic_datum;
    throw invalid_sequence();
}

}  // namespace

// Walks neighbouring pairs by position, because the insertion would invalidate iterators. For an
// unlinked pair A, B the list becomes A, bridge, B; the loop's increment then lands on B again,
// which is now tested against the bridge. An exception leaves bridges inserted earlier in place.
void operation_sequence_container::link_sequence()
{
    operation* previous = nullptr;
    bool bridged = false;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        operation* next = operations[i];
        if (previous && !previous->is_linked_to(next)) {
            // A bridge that still does not reach its neighbour would be bridged forever.
            if (!next || bridged)
                throw invalid_sequence();
            const int k1 = previous->target().kind;
            const int k2 = next->source().kind;
            // Unlinked neighbours of equal kind are accepted as they are, without a bridge.
            if (k1 != k2) {
                // The model comes from this same list, so the chain must already hold a fitting
                // operation with the index of `next`.
                operation* model = find_entry(bridging_kind(k1, k2), next->index());
                if (!model)
                    throw invalid_sequence();
                std::shared_ptr<operation> bridge(model->clone());
                bridges.push_back(bridge);
                operations.insert(operations.begin() + static_cast<std::ptrdiff_t>(i), bridge.get());
                previous = bridge.get();
                bridged = true;
                continue;
            }
        }
        bridged = false;
        previous = next;
    }
}

// Returns a reference to the pointer itself, so a caller starts recording by assigning a list and
// stops by assigning null. The list must stay alive while it is set.
std::vector<applied_step>*& step_recorder()
{
    thread_local std::vector<applied_step>* recorder = nullptr;
    return recorder;
}

namespace {

void record_step(operation* op, applied_step::direction way)
{
    if (std::vector<applied_step>* r = step_recorder())
        r->push_back(applied_step{op, way, true});
}

}  // namespace

// --- datum_conversion ----------------------------------------------------------------------------

bool datum_conversion::prepare()
{
    // Linking comes first so that inserted bridges are numbered too; each operation continues from
    // the number the one before it returned.
    link_sequence();
    int number = 0;
    for (operation* op : operations)
        if (op)
            number = op->number_nodes(number);
    return number > 0;
}

void datum_conversion::clear_values()
{
    for (operation* op : operations)
        if (op)
            op->clear_values();
}

void datum_conversion::set_value(const coordinate& c)
{
    // A value of another system is ignored without notice.
    if (c.index != index)
        return;
    for (operation* op : operations)
        if (op) {
            // Clearing first keeps values of an earlier input from standing beside the new one.
            op->clear_values();
            op->set_value(c);
        }
}

void datum_conversion::set_value(const point3d& p, int system, int kind)
{
    set_value(coordinate(std::string(), system, kind, p));
}

namespace {

// The kind bits (0x3c) an operation adds on its way forward.
int added_kinds(const operation& op) { return ~op.source().kind & op.target().kind & 0x3c; }

}  // namespace

// Applies an operation when it adds a kind bit that the value lacks and the wanted kind has. With
// source kind 2 and target kind 4 the added bit is 4, so a value of kind 2 steps forward when 4 is
// wanted. If no step fits, the value stays as it is.
void datum_conversion::convert_up(coordinate& c, int wanted)
{
    for (operation* op : operations) {
        if (!op)
            continue;
        const int e = c.kind;
        if (e == to_kind(wanted))
            continue;
        const int f = added_kinds(*op);
        if (f != 0 && (f & e) == 0 && (f & wanted) != 0) {
            record_step(op, applied_step::forward);
            c = op->apply_forward(c);
            if (c.matches_kind(index, wanted))
                return;
        }
    }
}

// The mirror of convert_up: it undoes an operation whose added bit the value has and the wanted
// kind lacks. Reverse order takes off the last addition first.
void datum_conversion::convert_down(coordinate& c, int wanted)
{
    for (auto it = operations.rbegin(); it != operations.rend(); ++it) {
        operation* op = *it;
        if (!op)
            continue;
        const int e = c.kind;
        if (e == to_kind(wanted))
            continue;
        const int f = added_kinds(*op);
        if (f != 0 && (f & e) != 0 && (f & wanted) == 0) {
            record_step(op, applied_step::inverse);
            c = op->apply_inverse(c);
            if (c.matches_kind(index, wanted))
                return;
        }
    }
}

void datum_conversion::convert(coordinate& c, int wanted)
{
    const int b = c.kind;
    if ((b & 1) || operations.empty())
        return;
    // The 0xc bits choose the direction unless they agree, in which case the 0x30 bits do. From 2
    // to 4 the difference is 4, so up; from 4 to 2 it is -4, so down; from 0x14 to 0x24 it is
    // 0x10, so up. Equal bits change nothing.
    const int mask = (b & 0xc) == (wanted & 0xc) ? 0x30 : 0xc;
    const int d = (wanted & mask) - (b & mask);
    if (d > 3)
        convert_up(c, wanted);
    else if (d < 0)
        convert_down(c, wanted);
}

coordinate datum_conversion::convert(const point3d& p, int system, int kind, int wanted)
{
    coordinate c(std::string(), system, kind, p);
    c.set_position(p);
    c.SetPositionFlagsAndTolerance(kind);
    convert(c, wanted);
    return c;
}

// --- datum_transformation ------------------------------------------------------------------------

void datum_transformation::transform(coordinate& c, int index, int kind)
{
    // If no operation holds the wanted coordinate, the loop runs out and `c` keeps the last
    // answer; callers get no other sign of it.
    for (operation* op : operations) {
        if (!op)
            continue;
        if (step_recorder()) {
            // A transformation given a geographic value takes its geocentric one from the datum
            // operation's cache: not a step that can be replayed alone.
            const bool cached = (c.kind & 2) && dynamic_cast<const transformation_operation*>(op);
            record_step(op, cached                  ? applied_step::none
                            : op->matches_source(c) ? applied_step::forward
                            : op->matches_target(c) ? applied_step::inverse
                                                    : applied_step::none);
        }
        // The address is kept because the check below compares objects, not values, to tell
        // whether the held coordinate is the one this step answered.
        const coordinate* answer = &op->apply(c);
        c = *answer;
        int stopped = -1;
        if (op->has_value(index, kind))
            stopped = kind;
        else if (!(kind & 1) && op->has_value(index, kind_geographic))
            stopped = kind_geographic;
        if (stopped >= 0) {
            const coordinate& held = op->get_coordinate(index, stopped);
            if (std::vector<applied_step>* r = step_recorder(); r && &held != answer)
                r->back().answered = false;
            c = held;
            return;
        }
    }
}

coordinate datum_transformation::transform(const point3d& p, int kind, int index, int wanted_kind)
{
    operation* first = operations.empty() ? nullptr : operations.front();
    if (!first)
        throw invalid_sequence();
    // Copying the source keeps the first operation's other settings; only kind and position are
    // replaced.
    coordinate c = first->source();
    c.kind = to_kind(kind);
    c.set_position(p);
    transform(c, index, wanted_kind);
    return c;
}

// --- maps ----------------------------------------------------------------------------------------

void add_conversion_operation(conversion_map& map, int index, operation* op)
{
    if (index < 0 || !op)
        return;
    datum_conversion& entry = map[index];
    // A new entry starts with index -1, and set_value would ignore every coordinate of this system
    // if that stayed.
    entry.index = index;
    entry.add(op);
}

namespace {

const datum_conversion* entry_of(const conversion_map& map, int index)
{
    const auto it = map.find(index);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

operation* find_conversion_operation(const conversion_map& map, int kind, int index)
{
    const datum_conversion* e = entry_of(map, index);
    return e ? e->find(kind, index) : nullptr;
}

operation* find_conversion_entry(const conversion_map& map, int type, int index)
{
    const datum_conversion* e = entry_of(map, index);
    return e ? e->find_entry(type, index) : nullptr;
}

operation* find_conversion_typed(const conversion_map& map, int type, int kind, int index)
{
    const datum_conversion* e = entry_of(map, index);
    return e ? e->find(type, kind, index) : nullptr;
}

void set_conversion_value(conversion_map& map, const coordinate& c)
{
    // Looking up with find avoids creating an empty conversion, which would make
    // prepare_conversions fail.
    const auto it = map.find(c.index);
    if (it != map.end())
        it->second.set_value(c);
}

void set_conversion_value(conversion_map& map, const point3d& p, int index, int kind)
{
    set_conversion_value(map, coordinate(std::string(), index, kind, p));
}

void clear_conversion_values(conversion_map& map)
{
    for (auto& [key, conversion] : map)
        conversion.clear_values();
}

void convert_in_system(conversion_map& map, coordinate& c, int wanted_kind)
{
    const auto it = map.find(c.index);
    if (it != map.end())
        it->second.convert(c, wanted_kind);
}

// Stops at the first conversion that is empty or numbers no node above 0, leaving later ones
// unlinked; an empty map succeeds. A failed link raises invalid_sequence instead of returning
// false.
bool prepare_conversions(conversion_map& map)
{
    for (auto& [key, conversion] : map) {
        conversion.link_sequence();
        if (conversion.empty())
            return false;
        int number = 0;
        for (operation* op : conversion.list())
            if (op)
                number = op->number_nodes(number);
        if (number < 1)
            return false;
    }
    return true;
}

void clear_operation_sequence_map(conversion_map& map)
{
    for (auto& [key, conversion] : map)
        conversion.clear();
    map.clear();
}

void add_transformation(transformation_map& map, int index, const datum_transformation& t)
{
    if (index < 0)
        return;
    // Stores a copy that shares the bridges. Growing this vector can invalidate pointers obtained
    // from find_operation_entry for the same source.
    map[index].push_back(t);
}

datum_transformation* find_operation_entry(transformation_map& map, int source, int target)
{
    if (source < 0 || target < 0)
        return nullptr;
    const auto it = map.find(source);
    if (it == map.end())
        return nullptr;
    // Several chains can carry the same target, as those of unreached datums do with the source
    // itself; the first is returned.
    for (datum_transformation& t : it->second)
        if (t.target_index == target)
            return &t;
    return nullptr;
}

void clear_operation_vector_map(transformation_map& map)
{
    for (auto& [key, vector] : map)
        for (datum_transformation& t : vector)
            t.clear();
    map.clear();
}

transformation_map copy_operation_vector_map(const transformation_map& map)
{
    transformation_map copy;
    // Bridges stay shared between both maps, so clearing one does not destroy those the other
    // still uses.
    for (const auto& [key, vector] : map)
        if (key >= 0)
            copy[key] = vector;
    return copy;
}

}  // namespace Zel::geo2
