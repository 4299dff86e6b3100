#pragma once
// Visitors over a CAD tree that call a function on every primitive, the id passes, and the
// cursor: a path of child indices from a root to one primitive.
#include "cad/geometry/model/Primitives.h"

#include <deque>
#include <functional>
#include <list>
#include <utility>
#include <vector>

namespace Zel::cad {

// Calls `call` once per primitive, groups included, in pre-order.
class function_visitor : public visitor {
public:
    virtual void call(const primitive& p) = 0;
    void visit(const triangle_mesh& p) override { call(p); }
    void visit(const text_label& p) override { call(p); }
    void visit(const area& p) override { call(p); }
    void visit(const line& p) override { call(p); }
    void visit(const point_3d& p) override { call(p); }
    void visit(const point_cloud& p) override { call(p); }
    bool descend(const group& g) override
    {
        call(g);
        return true;
    }
};

class modifying_function_visitor : public modifying_visitor {
public:
    virtual void call(primitive& p) = 0;
    void visit(triangle_mesh& p) override { call(p); }
    void visit(text_label& p) override { call(p); }
    void visit(area& p) override { call(p); }
    void visit(line& p) override { call(p); }
    void visit(point_3d& p) override { call(p); }
    void visit(point_cloud& p) override { call(p); }
    bool descend(group& g) override
    {
        call(g);
        return true;
    }
};

// An empty function throws std::bad_function_call on the first call.
class function_call_visitor : public function_visitor {
public:
    explicit function_call_visitor(std::function<void(const primitive&)> f) : m_function(std::move(f)) {}
    void call(const primitive& p) override { m_function(p); }

private:
    std::function<void(const primitive&)> m_function;
};

class modifying_function_call_visitor : public modifying_function_visitor {
public:
    explicit modifying_function_call_visitor(std::function<void(primitive&)> f) : m_function(std::move(f)) {}
    void call(primitive& p) override { m_function(p); }

private:
    std::function<void(primitive&)> m_function;
};

class find_highest_id : public function_visitor {
public:
    std::uint32_t highest = 0;
    void call(const primitive& p) override { highest = std::max(highest, p.id); }
};

// Gives every primitive of id 0 the next counter value.
class fill_unassigned_ids : public modifying_function_visitor {
public:
    std::uint32_t counter;
    explicit fill_unassigned_ids(std::uint32_t start) : counter(start) {}
    void call(primitive& p) override
    {
        if (p.id == 0)
            p.id = ++counter;
    }
};

// Collects the paths of the primitives the predicate holds for; the root's path is empty.
class find_visitor : public function_visitor {
public:
    std::function<bool(const primitive&)> predicate;
    std::deque<std::uint32_t> path;
    std::list<std::vector<std::uint32_t>> matches;

    explicit find_visitor(std::function<bool(const primitive&)> p) : predicate(std::move(p)) {}
    bool descend(const group& g) override;
    void call(const primitive& p) override;
    void leave(const group& g) override;
};

// Numbers every primitive of id 0 above the highest id, in pre-order; sets the root's integer
// 1500 to the next free id; returns the highest id.
std::uint32_t assign_missing_ids(primitive& root);

// The integer key of the next free id on a root group.
inline constexpr std::uint32_t next_free_id_key = 1500;

class cursor : public std::vector<std::uint32_t> {
public:
    cursor() = default;
    // The path of the one primitive with `id` below `root`. Throws std::runtime_error
    // "cad::cursor: id not found" or "cad::cursor: id found multiple times".
    cursor(const primitive& root, std::uint32_t id);
    // The path of `target` itself below `root`; the same errors.
    cursor(const primitive& root, const primitive& target);

    // The group holding the cursor's primitive and its index there; for the empty cursor (or a
    // last index of -1) the position after the group's last child. Throws std::logic_error
    // "cad::cursor::find: cursor does not point to a group" when a step does not reach a group
    // or an index lies beyond a group's children.
    std::pair<group*, std::uint32_t> find(primitive& root) const;
    std::pair<const group*, std::uint32_t> find(const primitive& root) const;
};

}  // namespace Zel::cad
