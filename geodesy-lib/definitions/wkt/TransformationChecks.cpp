/*
 * Builds WKT texts for the dataset's transformations, tries each as a coordinate manager, and
 * writes the codes that fail, with the reason, to a text list that can be read back as a set of
 * codes. A text comes from the shift or geoid models when one of them has the code, otherwise from
 * the dataset reader; vertical transformations are first joined to a compound system. The other
 * functions edit a WKT tree in place or parse texts to compare or search them. Nothing is kept
 * between calls: the reader and the model lists belong to the caller.
 */
#include "geodesy-lib/definitions/wkt/TransformationChecks.h"

#include "geodesy-lib/definitions/GeodeticKeywords.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/ManagerWkt.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/WktUtilities.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "foundation/text/WholeFile.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Zel::geo2 {

using wkt::wkt_object;

namespace {

// A tree without a keyword is treated as a wrapper, and its first child is the node wanted. The
// pointer leads into root; it is null when there is neither a keyword nor a child.
const wkt_object* first_node(const wkt_object& root)
{
    if (!root.keyword.empty())
        return &root;
    return root.children.empty() ? nullptr : &root.children.front();
}

std::int64_t epsg_code_of(const wkt_object& node)
{
    const wkt_object* authority = node.find_child_with_value("AUTHORITY", "EPSG");
    return authority ? authority->get_int(1) : 0;
}

// Removes at most one node, the match that find_child_with_value returns, even if several
// authorities have the name.
bool remove_first_authority(wkt_object& node, const std::string& name)
{
    if (node.children.empty())
        return false;
    const wkt_object* authority = node.find_child_with_value("AUTHORITY", name);
    return authority && node.remove_child(authority);
}

// A node with a name has at least that value, so PROJCS["x",...] never qualifies, even with
// METADATA as its last child.
bool has_trailing_metadata(const wkt_object& node)
{
    return node.values.empty() && !node.children.empty() && node.children.back().keyword == "METADATA";
}

// WKT writes a quote inside a quoted string as two, so a"b becomes a""b and does not end the name
// early.
std::string quoted_name(const std::string& name)
{
    std::string out;
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

}  // namespace

std::string exclusion_list_output_path()
{
    return get_setting(
        "exclusion_list_output_path",
        data_file_path(path_public, directory_other, std::string(keywords::kTransformationExclusionFile)));
}

bool write_transformation_exclusion_list(epsg_dataset_reader& reader, const wkt::geoid_model_list& geoids,
                                         const wkt::shift_model_list& shifts)
{
    const std::string path = exclusion_list_output_path();
    try {
        // Refuse early, leaving any old list as it was, when the place cannot be written:
        // a replacement that is never committed creates and removes only its temporary file.
        FileReplacement probe(path);
    } catch (const FileException&) {
        return false;
    }
    // The header starts with "#", which makes the parser skip it like any other comment line.
    std::string list = std::string(exclusion_list_header) + "\n";
    const auto add = [&list](epsg_code code, const std::string& reason) {
        // The code stands before the first comma and the parser reads no further, so a reason may
        // contain commas itself.
        list += std::to_string(code) + ", " + reason + "\n";
    };
    try {
        std::vector<epsg_code> horizontal, vertical;
        // When the reader cannot list the transformations, the file is still written, with the
        // header alone.
        if (reader.list_transformations(horizontal, vertical)) {
            for (epsg_code k : horizontal) {
                const wkt_object tree =
                    wkt_object::read(transformation_wkt(reader, geoids, shifts, static_cast<std::int32_t>(k)));
                const std::string result = check_coordinate_manager(tree);
                if (!result.empty())
                    add(k, result);
            }
            for (epsg_code k : vertical) {
                const wkt_object tree =
                    wkt_object::read(vertical_transformation_wkt(reader, geoids, static_cast<std::int32_t>(k)));
                // A vertical transformation is checked as part of a full system. Its VERT_CS
                // supplies the code of the height system, which is paired with WGS 84 (EPSG 4326)
                // below; without that code there is nothing to pair, and this is recorded as the
                // reason.
                const wkt_object* vert = tree.find("VERT_CS");
                const std::int64_t v = vert ? epsg_code_of(*vert) : 0;
                if (v == 0) {
                    add(k, "No vertical CRS found");
                    continue;
                }
                wkt_object compound = compound_crs_wkt(reader, 4326, static_cast<std::int32_t>(v));
                // The children are appended rather than the tree itself, so the transformation's
                // nodes stand directly in the compound tree.
                for (const wkt_object& c : tree.children)
                    compound.children.push_back(c);
                const std::string result = check_coordinate_manager(compound);
                if (!result.empty())
                    add(k, result);
            }
        }
    } catch (...) {
        // The findings so far are written; the error passes on unchanged.
        wkt::write_text_file(list, path);
        throw;
    }
    return wkt::write_text_file(list, path);
}

void parse_transformation_exclusion_list(const std::string& text, std::set<std::int32_t>& codes)
{
    codes.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // std::getline removes only the line feed, so a list with Windows line ends leaves a
        // carriage return on each line; an otherwise empty line would then not count as empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        // "1234, No vertical CRS found" gives 1234. Without a comma find returns npos and the
        // whole line is taken, so a bare code works too.
        codes.insert(wkt::to_int(line.substr(0, line.find(','))));
    }
}

void read_transformation_exclusion_list(std::set<std::int32_t>& codes)
{
    // Cleared before the first early return, so a missing list does not leave the caller with
    // codes from an earlier call.
    codes.clear();
    // The output setting is not consulted here: a list written to another place has no effect
    // until it lies in this folder.
    const std::string path =
        data_file_path(path_public, directory_other, std::string(keywords::kTransformationExclusionFile));
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    try {
        // The file is read completely before parsing starts, so a failed or oversized read leaves
        // the set empty rather than half filled.
        parse_transformation_exclusion_list(
            ReadLimitedFile(path, max_exclusion_list_bytes, "a transformation exclusion list"), codes);
    } catch (const whole_file_error& e) {
        LogHandledError(LogLevel::warning, "The transformation exclusion list is not used", e);
    }
}

std::string transformation_wkt(epsg_dataset_reader& reader, const wkt::geoid_model_list& geoids,
                               const wkt::shift_model_list& shifts, std::int32_t code,
                               std::pair<std::int32_t, std::int32_t> new_old)
{
    // A shift model with this code settles the matter: its text is returned even when empty, and
    // neither the geoid models nor the dataset are asked. The pair is ordered new, then old, so
    // {4258, 4326} puts 4258 in place of 4326; it affects shift model texts only.
    if (const wkt::shift_model_entry shift = shifts.find_by_code(code)) {
        const std::string& text = shift->texts[9];
        if (new_old.first != 0 && new_old.second != 0)
            return replace_geographic_crs(text, reader, new_old.first, new_old.second);
        return text;
    }
    if (const wkt::geoid_model_entry geoid = geoids.find_by_epsg_code(code))
        return geoid->wkt_text();
    // The reader's message is dropped; an empty text is the caller's only sign of failure.
    std::string error;
    return reader.transformation_to_wkt(code, 0, error);
}

std::string vertical_transformation_wkt(epsg_dataset_reader& reader, const wkt::geoid_model_list& geoids,
                                        std::int32_t code)
{
    if (const wkt::geoid_model_entry geoid = geoids.find_by_epsg_code(code))
        return geoid->wkt_text();
    std::string error;
    return reader.vertical_transformation_to_wkt(code, 0, false, error);
}

wkt_object compound_crs_wkt(epsg_dataset_reader& reader, std::int32_t horizontal, std::int32_t vertical)
{
    // Takes the messages of all the calls below and is not read; an empty text is what marks a
    // missing part.
    std::string error;
    if (const epsg_code compound = reader.compound_crs_code(horizontal, vertical); compound != 0)
        return wkt_object(reader.crs_to_wkt(compound, false, 0, error));
    const std::string h = reader.crs_to_wkt(horizontal, false, 0, error);
    const std::string v = reader.vertical_crs_to_wkt(vertical, error);
    if (h.empty() || v.empty())
        return wkt_object();
    const wkt_object h_tree(h), v_tree(v);
    const wkt_object* h_node = first_node(h_tree);
    const wkt_object* v_node = first_node(v_tree);
    if (!h_node || !v_node)
        return wkt_object();
    const std::string name = h_node->name() + " + " + v_node->name();
    // Systems named "A" and "B" become COMPD_CS["A + B",...] with both texts inserted as the
    // reader gave them. The result is written out and parsed once more, so the returned tree is
    // the one the library's own output yields.
    const wkt_object once("COMPD_CS[\"" + quoted_name(name) + "\"," + h + "," + v + "]");
    return wkt_object(once.to_text(false));
}

std::string replace_geographic_crs(const std::string& text, epsg_dataset_reader& reader, std::int32_t new_code,
                                   std::int32_t old_code)
{
    wkt_object tree(text);
    wkt_object* transform = nullptr;
    // A lambda cannot call itself by name, so it gets itself as the argument self. The search is
    // depth first and stops at the first TRANSFORM; the pointer is not const because that node is
    // edited below.
    const auto find_transform = [&transform](auto& self, wkt_object& node) -> void {
        for (wkt_object& c : node.children) {
            if (transform)
                return;
            if (c.keyword == "TRANSFORM")
                transform = &c;
            else
                self(self, c);
        }
    };
    if (tree.keyword == "TRANSFORM")
        transform = &tree;
    else
        find_transform(find_transform, tree);
    if (!transform)
        return std::string();
    std::string error;
    const wkt_object replacement(reader.crs_to_wkt(new_code, false, 0, error));
    const wkt_object* system = first_node(replacement);
    // Only direct children of the TRANSFORM are replaced, each as a whole with its datum, units
    // and authority. If the reader has no system for the new code, nothing is replaced and the
    // text comes back merely rewritten by to_text.
    for (wkt_object& c : transform->children)
        if (c.keyword == "GEOGCS" && epsg_code_of(c) == old_code && system)
            c = *system;
    return tree.to_text(false);
}

std::string check_coordinate_manager(const wkt_object& tree) { return wkt::try_create_manager(tree.to_text(false)); }

bool remove_zel_authority(wkt_object& node) { return remove_first_authority(node, "ZEL"); }

bool remove_epsg_authority(wkt_object& node) { return remove_first_authority(node, "EPSG"); }

// Names no authority, so unlike the two functions above it does not stop at EPSG or ZEL nodes.
bool remove_authorities(wkt_object& node) { return node.remove_all("AUTHORITY"); }

bool remove_nodes(wkt_object& node, const std::string& keyword) { return node.remove_all(keyword); }

bool remove_name_only_nodes(wkt_object& node, const std::string& keyword) { return node.remove_all_bare(keyword); }

bool remove_trailing_metadata(wkt_object& node)
{
    if (!has_trailing_metadata(node))
        return false;
    node.children.pop_back();
    return true;
}

bool take_trailing_metadata(wkt_object& node, wkt_object& taken)
{
    if (!has_trailing_metadata(node))
        return false;
    // Moving out before pop_back saves copying the subtree. When the answer is false, taken keeps
    // its former value.
    taken = std::move(node.children.back());
    node.children.pop_back();
    return true;
}

// Appends the metadata when there was none to replace, and refuses a node that has values of its
// own. The argument must not refer to the node's own last child, which may be destroyed before it
// is copied.
bool replace_trailing_metadata(wkt_object& node, const wkt_object& metadata)
{
    if (!node.values.empty())
        return false;
    remove_trailing_metadata(node);
    node.children.push_back(metadata);
    return true;
}

// Decided by the name of the method node alone; whether rate parameters are present is not looked
// at.
bool is_time_dependent_transformation(const wkt_object& node)
{
    return node.find_named("PARAM_MT", "time_dependent_coordinate_frame") ||
           node.find_named("PARAM_MT", "time_dependent_position_vector");
}

bool is_geocentric(const wkt_object& node) { return node.find("GEOCCS") != nullptr; }

bool wkt_equal(const std::string& a, const std::string& b, bool names_matter)
{
    return wkt_object(a).is_equivalent(wkt_object(b), names_matter);
}

bool wkt_equal_ignoring(const std::string& a, const std::string& b, const std::vector<std::string>& keywords,
                        bool strict)
{
    wkt_object ta(a), tb(b);
    // Loops over addresses because a braced list of the trees themselves would hold copies, and
    // the removals would miss ta and tb.
    for (wkt_object* t : {&ta, &tb}) {
        for (const std::string& k : keywords)
            t->remove_all(k);
        if (!strict) {
            t->remove_all("PROJECTION_NAME");
            t->remove_all_bare("DATUM");
        }
    }
    // strict also decides whether names count: a lenient comparison accepts two systems that
    // differ only in the names of their nodes.
    return ta.is_equivalent(tb, strict);
}

bool wkt_equal_ignoring_metadata(const std::string& a, const std::string& b)
{
    // With UNIT nodes removed, two texts that differ only in their units compare as equal.
    return wkt_equal_ignoring(a, b, {"METADATA", "AUTHORITY", "UNIT"}, false);
}

std::vector<std::string> model_files_in_wkt(const std::string& text)
{
    std::vector<wkt_object> parameters;
    wkt_object(text).collect_with_value("PARAMETER", "geoid_model_file", parameters);
    std::vector<std::string> files;
    // One entry for each parameter, so a file named twice appears twice.
    for (const wkt_object& p : parameters)
        files.push_back(p.get_string(1));
    return files;
}

std::string find_matching_geographic_crs(const std::string& a, const std::string& b, epsg_dataset_reader& reader)
{
    const wkt_object ta(a);
    const wkt_object* first = first_node(ta);
    if (!first || first->keyword != "GEOGCS")
        return std::string();
    std::int64_t code = epsg_code_of(*first);
    // The dataset is asked to identify the text only when A carries no EPSG code of its own.
    if (code == 0)
        code = reader.identify_wkt(a);
    if (code == 0)
        return std::string();
    std::vector<wkt_object> systems;
    const wkt_object tb(b);
    // A root that is itself a GEOGCS goes in first. Should collect add it again, the result is the
    // same, because the first match is returned.
    if (tb.keyword == "GEOGCS")
        systems.push_back(tb);
    tb.collect("GEOGCS", systems);
    for (const wkt_object& s : systems)
        if (epsg_code_of(s) == code)
            return s.to_text(false);
    return std::string();
}

}  // namespace Zel::geo2
