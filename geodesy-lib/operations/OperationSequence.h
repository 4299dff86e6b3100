#pragma once

// Chains of operations: within one coordinate system (datum conversions) and from one system to
// another (datum transformations), and the maps in which a coordinate manager keeps them.

#include "geodesy-lib/operations/Operation.h"
#include "geodesy-lib/operations/Transform.h"

#include <map>
#include <memory>
#include <vector>

namespace Zel::geo2 {

inline constexpr const char* invalid_sequence_message = "geo2::error: Cannot link two unrelated operations";

class invalid_sequence : public geo_error {
public:
    invalid_sequence() : geo_error(invalid_sequence_message) {}
};

// One operation a conversion applied, and in which direction (none: it passed the value on).
struct applied_step {
    enum direction : unsigned char { forward, inverse, none };
    operation* op = nullptr;
    direction way = none;
    // False when the chain then took another value than the one this step answered.
    bool answered = true;
};

// While set (per thread), the sequences append every operation they apply to this list.
std::vector<applied_step>*& step_recorder();

// An ordered list of operations it does not own, except the bridges link_sequence inserts.
class operation_sequence_container {
public:
    operation_sequence_container() = default;
    // The other's non-null operations in order; inserted bridges are shared.
    operation_sequence_container(const operation_sequence_container& other);
    operation_sequence_container& operator=(const operation_sequence_container& other);
    virtual ~operation_sequence_container() = default;
    // Empties the list; no operation is deleted (bridges go when no copy holds them).
    virtual void clear();

    void add(operation* op) { operations.push_back(op); }
    operation* operation_at(int i) const;
    std::size_t size() const { return operations.size(); }
    bool empty() const { return operations.empty(); }
    const std::vector<operation*>& list() const { return operations; }
    // The first operation of kind `type` whose index is `index`.
    operation* find_entry(int type, int index) const;
    operation* find(int type, int kind, int index) const;
    operation* find(int kind, int index) const;
    // Inserts a clone of the system's datum or projection operation between neighbours that share
    // no coordinate; raises invalid_sequence when none fits.
    void link_sequence();

protected:
    std::vector<operation*> operations;
    // The inserted clones, owned here and shared between copies.
    std::vector<std::shared_ptr<operation>> bridges;
};

// The operations that change only the kind of a coordinate within one system.
class datum_conversion : public operation_sequence_container {
public:
    explicit datum_conversion(int index = -1) : index(index) {}

    // link_sequence, then numbers the nodes from 0; true when the last number is above 0.
    bool prepare();
    void clear_values();
    void set_value(const coordinate& c);
    void set_value(const point3d& p, int index, int kind);
    // Steps up (forward, list order) or down (inverse, reverse order) to the wanted kind.
    void convert(coordinate& c, int wanted_kind);
    coordinate convert(const point3d& p, int index, int kind, int wanted_kind);
    void convert_up(coordinate& c, int wanted_kind);
    void convert_down(coordinate& c, int wanted_kind);

    int index;
};

// The operations that lead from one system to another.
class datum_transformation : public operation_sequence_container {
public:
    datum_transformation(int source_index = -1, int target_index = -1)
        : source_index(source_index), target_index(target_index)
    {
    }

    // Applies the chain until an operation holds the wanted (index, kind), or the target system's
    // geographic coordinate when a non-geocentric kind is wanted.
    void transform(coordinate& c, int index, int kind);
    // The input is a copy of the first operation's source with `p` and `kind`; the chain must not
    // be empty (geo_error otherwise).
    coordinate transform(const point3d& p, int kind, int index, int wanted_kind);

    int source_index;
    int target_index;
};

using conversion_map = std::map<int, datum_conversion>;
using transformation_map = std::map<int, std::vector<datum_transformation>>;

void add_conversion_operation(conversion_map& map, int index, operation* op);
operation* find_conversion_operation(const conversion_map& map, int kind, int index);
operation* find_conversion_entry(const conversion_map& map, int type, int index);
operation* find_conversion_typed(const conversion_map& map, int type, int kind, int index);
void set_conversion_value(conversion_map& map, const coordinate& c);
void set_conversion_value(conversion_map& map, const point3d& p, int index, int kind);
void clear_conversion_values(conversion_map& map);
void convert_in_system(conversion_map& map, coordinate& c, int wanted_kind);
bool prepare_conversions(conversion_map& map);
void clear_operation_sequence_map(conversion_map& map);

void add_transformation(transformation_map& map, int index, const datum_transformation& t);
datum_transformation* find_operation_entry(transformation_map& map, int source, int target);
void clear_operation_vector_map(transformation_map& map);
// Copies every entry with a non-negative key.
transformation_map copy_operation_vector_map(const transformation_map& map);

}  // namespace Zel::geo2
