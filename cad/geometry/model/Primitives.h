#pragma once
// The CAD model: a tree of primitives. Groups own their children; the leaves are areas,
// lines, points, point clouds, triangle meshes and text labels. Every primitive has an id (0:
// not assigned) and five property maps keyed by four-character tags (FourCC.h) or, for the
// custom list, by name; each map is kept sorted by its key with one entry per key.
#include "cad/geometry/Color.h"
#include "cad/geometry/TriangleMesh.h"
#include "cad/geometry/Vertex.h"
#include "cad/geometry/model/Geometry.h"
#include "cad/geometry/model/OwnedVector.h"
#include "cad/geometry/model/VisitorOf.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zel::cad {

class group;
class area;
class line;
class point_3d;
class point_cloud;
class triangle_mesh;
class text_label;

// Visitors of a CAD tree. A group calls descend before its children and leave after them; when
// descend answers false neither the children nor leave are visited.
using primitive_visitors = tree_visitors<group, triangle_mesh, text_label, area, line, point_3d, point_cloud>;
using visitor = primitive_visitors::reading;
using modifying_visitor = primitive_visitors::modifying;

// A vector of (key, value) pairs sorted by key, one entry per key.
template <typename K, typename V>
class sorted_property_map : public std::vector<std::pair<K, V>> {
    using base = std::vector<std::pair<K, V>>;

public:
    using typename base::const_iterator;
    using typename base::iterator;

    iterator find(const K& key)
    {
        auto it = lower(key);
        return it != this->end() && it->first == key ? it : this->end();
    }
    const_iterator find(const K& key) const
    {
        auto it = const_cast<sorted_property_map*>(this)->lower(key);
        return it != this->end() && it->first == key ? const_iterator(it) : this->end();
    }
    bool contains(const K& key) const { return find(key) != this->end(); }
    // The value under `key`, inserted (zero, empty) at its sorted place when absent.
    V& get_or_insert(const K& key)
    {
        auto it = lower(key);
        if (it == this->end() || it->first != key)
            it = this->insert(it, {key, V{}});
        return it->second;
    }
    V get(const K& key, const V& fallback) const
    {
        const auto it = find(key);
        return it == this->end() ? fallback : it->second;
    }

private:
    iterator lower(const K& key)
    {
        return std::lower_bound(this->begin(), this->end(), key,
                                [](const std::pair<K, V>& e, const K& k) { return e.first < k; });
    }
};

using int_property_map = sorted_property_map<std::uint32_t, std::int32_t>;
using double_property_map = sorted_property_map<std::uint32_t, double>;
using vec4_property_map = sorted_property_map<std::uint32_t, color>;
using string_property_map = sorted_property_map<std::uint32_t, std::string>;
using custom_property_map = sorted_property_map<std::string, std::string>;

// Kind codes of the primitives.
enum primitive_kind : int {
    kind_base = 0,
    kind_group = 1,
    kind_point_3d = 2,
    kind_line = 3,
    kind_area = 4,
    kind_point_cloud = 5,
    kind_triangle_mesh = 6,
    kind_text_label = 8
};

class primitive : public visited<primitive, primitive_visitors> {
public:
    int_property_map ints;
    double_property_map doubles;
    vec4_property_map colours;
    string_property_map strings;
    custom_property_map customs;
    std::uint32_t id = 0;

    primitive() = default;
    primitive(const primitive&) = default;
    primitive& operator=(const primitive&) = default;
    virtual ~primitive() = default;

    virtual int kind() const { return kind_base; }

    bool has_int(std::uint32_t tag) const { return ints.contains(tag); }
    bool has_double(std::uint32_t tag) const { return doubles.contains(tag); }
    bool has_colour(std::uint32_t tag) const { return colours.contains(tag); }
    std::string get_string_property(std::uint32_t tag, const std::string& fallback) const
    {
        return strings.get(tag, fallback);
    }
    color get_colour_property(std::uint32_t tag, const color& fallback) const { return colours.get(tag, fallback); }
};

template <typename Derived, int Kind, typename Base = primitive>
class leaf : public visited_as<Derived, Base> {
public:
    int kind() const override { return Kind; }
};

using primitive_list = owned_vector<primitive>;

class group : public primitive {
public:
    primitive_list children;

    std::unique_ptr<primitive> clone() const override;
    void accept(visitor& v) const override;
    void accept(modifying_visitor& v) override;
    int kind() const override { return kind_group; }

    area& add_area();
    group& add_group();
    // The first child whose "name" is `name`, or children.end().
    primitive_list::iterator find_by_name(const std::string& name);
    primitive_list::const_iterator find_by_name(const std::string& name) const;
};

// One closed ring of an area, made of geometric primitives; `inner` marks a hole.
struct area_edge {
    geom::primitive_vector geometry;
    bool inner = false;

    area_edge() = default;
    // The ring holds a clone of `part`.
    area_edge(const geom::primitive& part, bool inner_ring);
};

class area : public leaf<area, kind_area> {
public:
    std::list<area_edge> edges;
};

class line : public leaf<line, kind_line> {
public:
    geom::primitive_vector geometry;

    // Whether a polyline part ends where it starts (squared distance below 1e-8).
    virtual bool is_closed() const;
};

class point_3d : public leaf<point_3d, kind_point_3d> {
public:
    vertex3d<double, double> position;
};

// Per-point tables of one value type: (tag, one value per point).
template <typename T>
using point_attribute_table = std::vector<std::pair<std::uint32_t, std::vector<T>>>;

struct point_attribute_tables {
    point_attribute_table<std::uint8_t> bytes;
    point_attribute_table<std::int32_t> ints;
    point_attribute_table<std::uint32_t> words;
    point_attribute_table<double> doubles;
    point_attribute_table<std::string> strings;
};

class point_cloud : public leaf<point_cloud, kind_point_cloud> {
public:
    std::vector<vertex3d<double, double>> points;
    point_attribute_tables point_attributes;

    point_cloud() = default;
    // Copies the points and the primitive part; the attribute tables start empty.
    point_cloud(const point_cloud& other);
    point_cloud& operator=(const point_cloud& other);
};

class triangle_mesh : public cg::mesh3d, public leaf<triangle_mesh, kind_triangle_mesh> {};

class text_label : public leaf<text_label, kind_text_label> {
public:
    vertex3d<double, double> position;
    std::string text;
    std::uint32_t font_style_1 = 0;
    std::uint32_t font_style_2 = 0;
    float font_size = 10.0f;
    std::uint32_t alignment = 0;
    float angle = 0;
    vertex<double> offset;
    bool flag_1 = false;
    bool flag_2 = true;
    double height = 0;  // meaningful when above 0
};

// Instantiated once, in Primitives.cpp.
extern template class visited_as<area, primitive>;
extern template class visited_as<line, primitive>;
extern template class visited_as<point_3d, primitive>;
extern template class visited_as<point_cloud, primitive>;
extern template class visited_as<triangle_mesh, primitive>;
extern template class visited_as<text_label, primitive>;

}  // namespace Zel::cad
