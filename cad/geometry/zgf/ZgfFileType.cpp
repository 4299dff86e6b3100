/*
 * Reads, stores and infers the file type of a cad group. The stored type is a name in the group's
 * customs, translated to and from a number; the inferred type comes from the primitives and named
 * child groups found in it. detect_file_type collects a bit for each kind of content, while
 * guess_file_type settles on one value by a fixed precedence. Both rest on over_primitives, which
 * searches nested groups, and their path overloads read the group from the file first.
 */
#include "cad/geometry/zgf/ZgfFileType.h"

#include "cad/CadDataNames.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/zgf/ZgfReader.h"
#include "foundation/misc/Hex.h"
#include "platform/Error.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace Zel::zgf {

namespace {

const std::string kFileType = "FileType";

bool equal_no_case(const std::string& a, const std::string& b)
{
    // The size test must come first: std::equal reads as many characters of b as a has. The casts
    // keep negative char values out of toupper, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Whether `test` holds for every (all = true) or some (all = false) non-group primitive below g.
template <typename Test>
bool over_primitives(const cad::group& g, bool all, Test test)
{
    // Stops at the first primitive that decides the answer. Empty groups decide nothing, so with
    // no primitives at all the result is `all` itself: true for the all_ tests, false for the any_
    // tests.
    for (const auto& child : g.children) {
        if (const auto* sub = dynamic_cast<const cad::group*>(child.get())) {
            if (over_primitives(*sub, all, test) != all)
                return !all;
        } else if (test(*child) != all) {
            return !all;
        }
    }
    return all;
}

bool is_line_or_point(const cad::primitive& p) { return p.kind() == cad::kind_line || p.kind() == cad::kind_point_3d; }

bool closed_3d_ring(const cad::geom::primitive& part)
{
    const auto* l = dynamic_cast<const cad::geom::line_3d*>(&part);
    // Closed means that the first and last vertices are equal; their z values play no part.
    return l && !l->vertices.empty() && l->vertices.front() == l->vertices.back();
}

bool raised_3d(const cad::geom::primitive& part)
{
    const auto* l = dynamic_cast<const cad::geom::line_3d*>(&part);
    return l && std::any_of(l->vertices.begin(), l->vertices.end(), [](const auto& v) { return v.z != 0; });
}

bool carries_heights(const cad::primitive& p)
{
    // A mesh counts whatever its z values are, a line when one of its parts is a closed 3D ring,
    // and an area when it has a "comd" value or an edge vertex with nonzero z.
    if (p.kind() == cad::kind_triangle_mesh)
        return true;
    if (const auto* l = dynamic_cast<const cad::line*>(&p))
        return std::any_of(l->geometry.begin(), l->geometry.end(), [](const auto& g) { return closed_3d_ring(*g); });
    if (const auto* a = dynamic_cast<const cad::area*>(&p)) {
        if (a->has_double(four_cc("comd")))
            return true;
        for (const auto& edge : a->edges)
            if (std::any_of(edge.geometry.begin(), edge.geometry.end(), [](const auto& g) { return raised_3d(*g); }))
                return true;
    }
    return false;
}

bool has_child(const cad::group& g, std::string_view name)
{
    return g.find_by_name(std::string(name)) != g.children.end();
}

bool has_contours(const cad::group& g)
{
    return has_child(g, CadDataNames::kContoursGroup) || has_child(g, CadDataNames::kSpotSoundingsGroup);
}

}  // namespace

std::string file_type_name(const file_type& type)
{
    return std::string(CadDataNames::kind_name(static_cast<std::uint32_t>(type) & 0xFFu));
}

file_type file_type_from_name(const std::string& name)
{
    // Names depend on the low byte only, and the scan runs upwards, so the lowest value bearing
    // the name is returned. An unknown name gives kind_plain.
    for (file_type v = 0; v < 4096; ++v)
        if (equal_no_case(file_type_name(v), name))
            return v;
    return kind_plain;
}

file_type file_type_of_group(const cad::group& g)
{
    const auto it = g.customs.find(kFileType);
    // A group without the entry is treated as if it stored "Background".
    return file_type_from_name(it == g.customs.end() ? std::string("Background") : it->second);
}

file_type file_type_of_file(const std::filesystem::path& path) { return file_type_of_group(cad::read_group(path)); }

bool is_file_kind_consistent(const std::filesystem::path& path)
{
    std::error_code missing;
    if (!std::filesystem::exists(path, missing))
        return false;
    try {
        const file_kind kind = file_kind_from_path(path);
        // A path of kind_plain answers false before the file is read.
        return kind != kind_plain && kind == file_type_of_file(path);
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The file type of " + path.string() + " cannot be checked", e);
        return false;
    }
}

bool set_file_type(cad::group& g, const file_type& type)
{
    const std::string name = file_type_name(type);
    // The reference points into the customs, so assigning to it changes the group. The result
    // tells whether that happened; a difference in case alone is not rewritten.
    std::string& stored = g.customs.get_or_insert(kFileType);
    if (equal_no_case(stored, name))
        return false;
    stored = name;
    return true;
}

bool all_lines_or_points(const cad::group& g) { return over_primitives(g, true, is_line_or_point); }

bool any_line_or_point(const cad::group& g) { return over_primitives(g, false, is_line_or_point); }

bool all_areas(const cad::group& g)
{
    return over_primitives(g, true, [](const cad::primitive& p) { return p.kind() == cad::kind_area; });
}

bool any_area(const cad::group& g)
{
    return over_primitives(g, false, [](const cad::primitive& p) { return p.kind() == cad::kind_area; });
}

bool any_triangle_mesh(const cad::group& g)
{
    return over_primitives(g, false, [](const cad::primitive& p) { return p.kind() == cad::kind_triangle_mesh; });
}

bool has_heights(const cad::group& g) { return over_primitives(g, false, carries_heights); }

bool has_geoid_points_mesh(const cad::group& g)
{
    const auto it = g.find_by_name(std::string(CadDataNames::kGeoidPointsGroup));
    if (it == g.children.end())
        return false;
    // A child of that name that is not a group gives null here and counts as having no mesh.
    const auto* points = dynamic_cast<const cad::group*>(it->get());
    return points && std::any_of(points->children.begin(), points->children.end(),
                                 [](const auto& c) { return c->kind() == cad::kind_triangle_mesh; });
}

file_type detect_file_type(const cad::group& g)
{
    // 18 is 16 + 2. Example: a single triangle mesh in a group whose stored type reads as 16
    // starts at 18, gains 4 from has_heights to make 22, and loses 2 below, ending at 20.
    std::uint8_t bits = (has_geoid_points_mesh(g) || any_triangle_mesh(g)) ? 18 : 2;
    if (has_contours(g))
        bits |= 128;
    if (file_type_of_group(g) == 8)
        bits |= 8;
    // The all_ test adds only the case of a group without primitives, which therefore gets bit 64
    // and, by the next test, bit 1.
    if (all_areas(g) || any_area(g))
        bits |= 64;
    if (all_lines_or_points(g) || any_line_or_point(g))
        bits |= 1;
    if (has_heights(g))
        bits |= 4;
    if (const auto it = g.customs.find(kFileType); it != g.customs.end()) {
        const file_type stored = file_type_from_name(it->second);
        if (stored == 4 || stored == 16)
            bits = static_cast<std::uint8_t>(bits & ~2u);
    }
    // Zero is possible only when bit 2 was removed above and no other content was found.
    return bits != 0 ? bits : kind_plain;
}

file_type detect_file_type(const std::filesystem::path& path) { return detect_file_type(cad::read_group(path)); }

file_type guess_file_type(const cad::group& g)
{
    // The order is the precedence. A group of areas alone that also has heights gives 64, not 4,
    // unless an earlier test matches; lines mixed with areas, without heights, give 2.
    if (has_geoid_points_mesh(g))
        return 16;
    if (has_contours(g))
        return 128;
    if (file_type_of_group(g) == 8)
        return 8;
    if (all_areas(g))
        return 64;
    if (all_lines_or_points(g))
        return 1;
    return has_heights(g) ? 4 : 2;
}

file_type guess_file_type(const std::filesystem::path& path) { return guess_file_type(cad::read_group(path)); }

void make_layer_names_unique(cad::group& g)
{
    std::map<std::string, int> counts;
    for (auto& child : g.children) {
        std::string& name = child->strings.get_or_insert(four_cc("name"));
        // Counted under the name held before renaming: three direct children called "road" become
        // "road", "road_1" and "road_2". Nested groups are not entered.
        const auto [it, first] = counts.try_emplace(name, 0);
        if (!first)
            name = name + "_" + std::to_string(++it->second);
    }
}

}  // namespace Zel::zgf

namespace Zel {

namespace {

color hex_colour(const std::string& text)
{
    const std::uint32_t v = hex_to_uint(text);
    // Bits 16 to 23 are red, 8 to 15 green and 0 to 7 blue: 0xFF8000 gives 1, about 0.502 and 0.
    // Higher bits are ignored and alpha is fixed at 1.
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, 1.0f};
}

}  // namespace

color_ramp ParseColorRamp(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = text.find('|', from);
        parts.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    color_ramp ramp;
    // The first and last parts are the colours below and above the ramp, so without a part between
    // them there is no stop and the ramp stays empty.
    if (parts.size() <= 2)
        return ramp;
    const color below = hex_colour(parts.front());
    const color above = hex_colour(parts.back());
    bool any = false;
    float lowest = 0, highest = 0;
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
        // A stop is a number, one separator character and a hex colour, as in "10;FF0000".
        std::istringstream in(parts[i]);
        float value = 0;
        char separator = 0;
        std::string colour;
        in >> value >> separator >> colour;
        const color c = hex_colour(colour);
        // A repeated value makes a sharp step: stops at 5 and 5 get the keys 5 and 5.00001, where
        // assigning to the same key would lose the first colour.
        if (ramp.contains(value))
            ramp[value + 0.00001f] = c;
        else
            ramp[value] = c;
        // The first stop replaces the initial 0; otherwise a ramp from 10 to 20 would seem to
        // begin at 0.
        lowest = any ? std::min(lowest, value) : value;
        highest = any ? std::max(highest, value) : value;
        any = true;
    }
    if (any) {
        // The outer colours go just outside the stops: for stops at 0 and 10 they lie at -0.00001
        // and 10.00001.
        ramp[lowest - 0.00001f] = below;
        ramp[highest + 0.00001f] = above;
    }
    return ramp;
}

}  // namespace Zel
