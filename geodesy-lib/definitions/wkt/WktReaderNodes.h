/*
 * Small helpers walk a parsed WKT tree and turn its nodes into names, parameter lists, numbers and
 * units. Lookups of nodes hand back references or pointers into the tree passed in, so that tree
 * must outlive them. An absent parameter or child yields 0.0, an empty string, a null pointer or
 * false rather than an error.
 */
#pragma once

// Node and parameter helpers shared by the parts of the WKT reader.

#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktReading.h"

#include <mutex>
#include <string>

namespace Zel::geo2::wkt::reader_nodes {

inline constexpr double degrees_per_radian = 57.29577951308232;

inline std::mutex& check_mutex()
{
    // A static inside an inline function is one object for the whole program, however many source
    // files include this header, and its first construction is thread-safe.
    static std::mutex m;
    return m;
}

inline geoid_model_check& installed_check()
{
    static geoid_model_check check;
    return check;
}

// A container node (no keyword, no values) stands for its first child.
inline const wkt_object& unwrap(const wkt_object& node)
{
    // Only one level is removed: a container inside a container comes back still wrapped.
    if (node.keyword.empty() && node.values.empty() && !node.children.empty())
        return node.children.front();
    return node;
}

inline bool trimmed_prefix(const std::string& value, const std::string& prefix)
{
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r')))
        ++i;
    // i cannot exceed value.size(), so compare does not throw; a value shorter than the prefix
    // simply compares unequal.
    return value.compare(i, prefix.size(), prefix) == 0;
}

inline std::string name_of(const wkt_object& node) { return unescape_quotes(node.name()); }

inline parameter_values parameters_of(const wkt_object& node)
{
    parameter_values list = read_parameters(children_of(node));
    for (parameter_value& p : list)
        p.value = unescape_quotes(p.value);
    return list;
}

inline bool has(const parameter_values& list, const std::string& name)
{
    return find_parameter(list, name) != list.end();
}

// A missing parameter and a written 0 both give 0.0; call has() where the difference matters.
inline double number(const parameter_values& list, const std::string& name)
{
    const auto it = find_parameter(list, name);
    return it == list.end() ? 0.0 : leading_double(it->value);
}

inline std::string text_value(const parameter_values& list, const std::string& name)
{
    const auto it = find_parameter(list, name);
    return it == list.end() ? std::string() : it->value;
}

inline const wkt_object* first_child(const wkt_object& node, const char* keyword)
{
    for (const wkt_object& c : node.children)
        if (c.is_keyword(keyword))
            return &c;
    return nullptr;
}

// Nodes of a kind anywhere below (the node itself first), depth first.
inline const wkt_object* find_below(const wkt_object& node, const char* keyword)
{
    if (node.is_keyword(keyword))
        return &node;
    for (const wkt_object& c : node.children)
        if (const wkt_object* hit = find_below(c, keyword))
            return hit;
    return nullptr;
}

// Without a UNIT child the caller's unit is left as it was, so set a default first.
inline bool read_unit_child(const wkt_object& node, unit_of_measure& unit)
{
    const wkt_object* u = first_child(node, "UNIT");
    return u && read_unit(*u, unit);
}

}  // namespace Zel::geo2::wkt::reader_nodes
