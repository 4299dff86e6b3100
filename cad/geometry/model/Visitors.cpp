/*
 * Finds primitives by their path of child indices and numbers those without an id. find_visitor
 * keeps the path of the current position while the tree is walked, the cursor constructors demand
 * exactly one match, and find_in walks such a path down again to the holding group.
 */
#include "cad/geometry/model/Visitors.h"

#include <stdexcept>

namespace Zel::cad {

bool find_visitor::descend(const group& g)
{
    if (predicate(g))
        matches.emplace_back(path.begin(), path.end());
    // The new last entry is the index of the next child. A group at path {2} sees its first child
    // at {2, 0}; leave drops the entry and advances the parent's to {3}.
    path.push_back(0);
    return true;
}

void find_visitor::call(const primitive& p)
{
    if (predicate(p))
        matches.emplace_back(path.begin(), path.end());
    if (!path.empty())
        ++path.back();
}

void find_visitor::leave(const group&)
{
    path.pop_back();
    if (!path.empty())
        ++path.back();
}

std::uint32_t assign_missing_ids(primitive& root)
{
    find_highest_id highest;
    // The highest id must be known before filling starts, or new ids could collide with ones met
    // later in the walk.
    std::as_const(root).accept(highest);
    fill_unassigned_ids fill(highest.highest);
    root.accept(fill);
    root.ints.get_or_insert(next_free_id_key) = static_cast<std::int32_t>(fill.counter + 1);
    return fill.counter;
}

namespace {

std::vector<std::uint32_t> only_match(const primitive& root, std::function<bool(const primitive&)> predicate)
{
    find_visitor finder(std::move(predicate));
    root.accept(finder);
    if (finder.matches.empty())
        throw std::runtime_error("cad::cursor: id not found");
    if (finder.matches.size() > 1)
        throw std::runtime_error("cad::cursor: id found multiple times");
    return finder.matches.front();
}

template <typename G, typename P>
std::pair<G*, std::uint32_t> find_in(const std::vector<std::uint32_t>& path, P& root)
{
    G* current = dynamic_cast<G*>(&root);
    const auto fail = [] { throw std::logic_error("cad::cursor::find: cursor does not point to a group"); };
    // Follows all but the last index, which is returned as the position inside the group reached.
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        if (!current || path[k] >= current->children.size())
            fail();
        current = dynamic_cast<G*>(current->children[path[k]].get());
        if (!current)
            fail();
    }
    if (!path.empty() && path.back() != static_cast<std::uint32_t>(-1))
        return {current, path.back()};
    return {current, current ? static_cast<std::uint32_t>(current->children.size()) : 0u};
}

}  // namespace

cursor::cursor(const primitive& root, std::uint32_t id)
    : std::vector<std::uint32_t>(only_match(root, [id](const primitive& p) { return p.id == id; }))
{
}

cursor::cursor(const primitive& root, const primitive& target)
    : std::vector<std::uint32_t>(only_match(root, [&target](const primitive& p) { return &p == &target; }))
{
}

std::pair<group*, std::uint32_t> cursor::find(primitive& root) const { return find_in<group>(*this, root); }

std::pair<const group*, std::uint32_t> cursor::find(const primitive& root) const
{
    return find_in<const group>(*this, root);
}

}  // namespace Zel::cad
