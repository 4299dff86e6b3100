/*
 * Gives the CAD tree its behaviour: groups lead a visitor through their children, copy themselves
 * with their descendants and create new children in place. It also defines how point clouds are
 * copied and when a line counts as closed.
 */
#include "cad/geometry/model/Primitives.h"

#include "cad/geometry/FourCC.h"

namespace Zel::cad {

// Copying `children` clones each child, and a child group comes back here, so the whole subtree is
// duplicated.
std::unique_ptr<primitive> group::clone() const { return std::make_unique<group>(*this); }

point_cloud::point_cloud(const point_cloud& other) : leaf(other), points(other.points) {}

point_cloud& point_cloud::operator=(const point_cloud& other)
{
    primitive::operator=(other);
    points = other.points;
    // The tables hold one value per point, so the old ones would not fit the new points.
    point_attributes = {};
    return *this;
}

void group::accept(visitor& v) const
{
    if (!v.descend(*this))
        return;
    for (const auto& child : children)
        child->accept(v);
    v.leave(*this);
}

void group::accept(modifying_visitor& v)
{
    if (!v.descend(*this))
        return;
    // Iterates over the live vector: a visitor must not add, remove or replace children of this
    // group during the loop. Changes made in descend come before it.
    for (auto& child : children)
        child->accept(v);
    v.leave(*this);
}

area& group::add_area()
{
    auto a = std::make_unique<area>();
    // The reference outlives the move and later growth of `children`, since only the pointer
    // moves; it ends when the child is removed or replaced.
    area& ref = *a;
    children.push_back(std::move(a));
    return ref;
}

group& group::add_group()
{
    auto g = std::make_unique<group>();
    group& ref = *g;
    children.push_back(std::move(g));
    return ref;
}

primitive_list::iterator group::find_by_name(const std::string& name)
{
    // Looks at direct children only, not at those of nested groups; a child without a name is
    // passed over.
    return std::find_if(children.begin(), children.end(), [&](const std::unique_ptr<primitive>& p) {
        const auto it = p->strings.find(four_cc("name"));
        return it != p->strings.end() && it->second == name;
    });
}

primitive_list::const_iterator group::find_by_name(const std::string& name) const
{
    return const_cast<group*>(this)->find_by_name(name);
}

area_edge::area_edge(const geom::primitive& part, bool inner_ring) : inner(inner_ring)
{
    geometry.push_back(part.clone());
}

namespace {

template <typename V>
bool ends_meet(const std::vector<V>& v, bool& found)
{
    if (v.empty())
        return false;
    found = true;
    const V& a = v.front();
    const V& b = v.back();
    if (a == b)
        return true;
    double d = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    if constexpr (requires { a.z; })
        d += (a.z - b.z) * (a.z - b.z);
    return d < 1e-8;
}

}  // namespace

// Judges each part by itself: one closed polyline is enough, parts that only close together are
// not, and arcs and splines are ignored.
bool line::is_closed() const
{
    for (const auto& part : geometry) {
        bool found = false;
        bool closed = false;
        if (const auto* l = dynamic_cast<const geom::line*>(part.get()))
            closed = ends_meet(l->vertices, found);
        else if (const auto* l3 = dynamic_cast<const geom::line_3d*>(part.get()))
            closed = ends_meet(l3->vertices, found);
        if (found && closed)
            return true;
    }
    return false;
}

template class visited_as<area, primitive>;
template class visited_as<line, primitive>;
template class visited_as<point_3d, primitive>;
template class visited_as<point_cloud, primitive>;
template class visited_as<triangle_mesh, primitive>;
template class visited_as<text_label, primitive>;

}  // namespace Zel::cad
