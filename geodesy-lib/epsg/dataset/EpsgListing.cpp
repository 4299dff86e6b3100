/*
 * Exports the coordinate systems of the open database as a nested text listing, and edits WKT
 * trees in place so that their nodes carry EPSG codes and names. The export runs a statement for
 * each pair of section and area, turns the rows into WKT-like lines, gathers them by region and
 * writes the finished text in one step. The set of used names lasts through the whole export, so
 * the order of the sections decides which system keeps its plain name. In the WKT part,
 * use_epsg_names finds nodes by their authority codes, so the codes must be present before names
 * can be replaced.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include "geodesy-lib/definitions/wkt/WktObject.h"
#include "geodesy-lib/epsg/dataset/EpsgText.h"
#include "platform/FileReplace.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace Zel::geo2 {

using wkt::wkt_object;

namespace {

// Depth first, with the node itself tested before its children, so a match near the root hides
// those below it. The result points into the tree, and adding siblings to that node can make it
// stale.
wkt_object* find_mutable(wkt_object* node, const std::string& keyword)
{
    if (!node)
        return nullptr;
    if (node->keyword == keyword)
        return node;
    for (wkt_object& child : node->children)
        if (wkt_object* hit = find_mutable(&child, keyword))
            return hit;
    return nullptr;
}

// The region of an area name: its first piece before "-" or "("; USA keeps its state.
std::string region_of(const std::string& area_name)
{
    std::vector<std::string> pieces(1);
    for (char c : area_name) {
        if (c == '-' || c == '(')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    std::string region = epsg_text::trimmed(pieces[0]);
    // "USA - Texas (west)" splits into "USA ", " Texas " and "west)" and gives "USA - Texas",
    // while "Canada - Quebec" gives just "Canada". A second piece that does not begin with a
    // capital A to Z, as in "USA - onshore", leaves plain "USA".
    if (region == "USA" && pieces.size() > 1) {
        const std::string state = epsg_text::trimmed(pieces[1]);
        if (!state.empty() && state[0] >= 'A' && state[0] <= 'Z')
            region = "USA - " + state;
    }
    return region;
}

}  // namespace

// The column numbers follow the SELECT in write_coordinate_system_file, so both must change
// together. The statement arrives prepared and bound, and the caller finalizes it.
void epsg_dataset_reader::crs_listing_lines(std::vector<std::string>& lines, sqlite3_stmt* statement,
                                            const std::string& kind, std::multiset<std::string>& used)
{
    if (!connection || !statement)
        return;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const epsg_row r(statement);
        const epsg_code code = r.code(0);
        std::string name = r.text(1);
        const epsg_code base = r.code(6);
        // A conversion code missing from the map counts as method 0, so such rows pass only while
        // 0 is not among the unsupported methods.
        const auto method = conversion_method_by_code.find(r.code(7));
        if (unsupported_methods.count(method == conversion_method_by_code.end() ? 0 : method->second))
            continue;
        // Later holders of a name are stored under the suffixed form, so the plain name stays in
        // the set once and the test for exactly 1 also catches a third holder. A projected "X"
        // with code 2100 that comes second becomes "X_2100".
        if (used.count(name) == 1)
            name += kind == "geographic 3D" ? std::string("_3D") : "_" + std::to_string(code);
        used.insert(name);
        // A 3D system is listed under the code of its geographic base, so the 3D form of WGS 84
        // refers to 4326 and not to 4979.
        const std::string authority = authority_text(kind == "geographic 3D" ? base : code);
        if (code == 0)
            continue;
        std::string line;
        // When make_name_key refuses the name, the line stays empty and the row is not listed.
        const auto make = [&](const char* keyword, const std::string& prefix) {
            if (make_name_key(prefix, name, 0))
                line = keyword + quote(name) + "," + authority + "]";
        };
        if (kind == "geographic 2D")
            make("GEOGCS[", name_prefixes[0]);
        else if (kind == "projected")
            make("PROJCS[", name_prefixes[1]);
        else if (kind == "vertical")
            make("VERT_CS[", name_prefixes[2]);
        else if (kind == "compound")
            make("COMPD_CS[", name_prefixes[3]);
        else if (kind == "geographic 3D" && base != 0)
            make("GEOGCS[", "");
        if (!line.empty())
            lines.push_back(line);
    }
}

bool epsg_dataset_reader::add_epsg_authority(wkt_object* node, epsg_code code)
{
    // A code already on the node is kept, even if it differs from the given one, and counts as
    // success.
    if (node && authority_code_of(node) != 0)
        return true;
    if (!node || code == 0)
        return false;
    wkt_object authority;
    authority.keyword = "AUTHORITY";
    authority.add_quoted("EPSG");
    authority.add_quoted(std::to_string(code));
    node->add_child(authority);
    return true;
}

bool epsg_dataset_reader::add_epsg_authority_to_kind(wkt_object* object, const std::string& keyword, epsg_code code)
{
    if (!object || code == 0)
        return false;
    wkt_object* first = find_mutable(object, keyword);
    if (!first)
        return false;
    // Direct children of the object with the same keyword and name are taken for the same system
    // and receive the code too, unless they have one. Copies deeper in the tree are not reached.
    const std::string name = first->name();
    const bool result = add_epsg_authority(first, code);
    if (result)
        for (wkt_object& child : object->children)
            if (&child != first && child.keyword == keyword && child.name() == name)
                add_epsg_authority(&child, code);
    return result;
}

// A code of 0 skips its kind. The result is true whatever happened, so it does not tell whether a
// node was changed.
bool epsg_dataset_reader::add_epsg_authorities(wkt_object* object, epsg_code geographic, epsg_code projected,
                                               epsg_code compound, epsg_code vertical)
{
    add_epsg_authority_to_kind(object, "GEOGCS", geographic);
    add_epsg_authority_to_kind(object, "PROJCS", projected);
    add_epsg_authority_to_kind(object, "COMPD_CS", compound);
    add_epsg_authority_to_kind(object, "VERT_CS", vertical);
    return true;
}

bool epsg_dataset_reader::epsg_name_of_node(wkt_object* object, const std::string& keyword, std::string& old_name,
                                            std::string& new_name) const
{
    wkt_object* node = find_mutable(object, keyword);
    const epsg_code code = authority_code_of(node);
    const auto it = crs_name_by_code.find(code);
    if (!node || code == 0 || it == crs_name_by_code.end())
        return false;
    // The old name has to be read before the node is overwritten. When the method returns false,
    // both output strings are as the caller passed them.
    old_name = node->name();
    new_name = it->second;
    node->set_quoted_value(0, new_name);
    return true;
}

// Renames just the first node found for a keyword; further nodes with the old name are left to
// apply_names, which takes a map of this form. A name that was already right enters the map as
// well, mapped to itself.
void epsg_dataset_reader::use_epsg_names(wkt_object* object, std::map<std::string, std::string>& renames) const
{
    renames.clear();
    for (const char* keyword : {"GEOGCS", "PROJCS", "COMPD_CS", "VERT_CS"}) {
        std::string old_name;
        std::string new_name;
        if (epsg_name_of_node(object, keyword, old_name, new_name))
            renames[old_name] = new_name;
    }
}

bool epsg_dataset_reader::apply_names(wkt_object* node, const std::map<std::string, std::string>& renames)
{
    if (!node)
        return false;
    static const std::set<std::string> systems{"GEOGCS",   "GEOCCS",    "PROJCS",  "VERT_CS",
                                               "COMPD_CS", "FITTED_CS", "LOCAL_CS"};
    // A node is looked up once, by its present name: with A to B and B to C in the map, an A ends
    // as B after one pass.
    const auto named = node->values.empty() ? renames.end() : renames.find(node->name());
    if (named != renames.end() && systems.count(node->keyword)) {
        node->set_quoted_value(0, named->second);
    } else if (node->keyword == "PARAMETER" && !node->values.empty() && node->name() == "model_datum_name" &&
               node->values.size() > 1) {
        // This parameter holds a system's name in its second value, so it must follow the renaming
        // or it would refer to a name no longer in the tree.
        const auto value = renames.find(node->get_string(1));
        if (value != renames.end())
            node->set_quoted_value(1, value->second);
    }
    for (wkt_object& child : node->children)
        apply_names(&child, renames);
    return true;
}

// Entries are added to the parameters without clearing them first, and both outputs stay untouched
// when PROJCS or PROJECTION is missing.
void epsg_dataset_reader::projection_of_wkt(const wkt_object* object, std::string& name,
                                            std::map<std::string, double>& parameters)
{
    const wkt_object* projcs = object ? object->find("PROJCS") : nullptr;
    const wkt_object* projection = object ? object->find("PROJECTION") : nullptr;
    if (!projcs || !projection)
        return;
    name = projection->name();
    for (const wkt_object& child : projcs->children)
        if (child.keyword == "PARAMETER")
            parameters[child.get_string(0)] = child.get_double(1);
}

void epsg_dataset_reader::write_coordinate_system_file(const std::string& path)
{
    if (!connection)
        return;
    // Built in memory and put in place by one replacement, so a failed export leaves the old file.
    std::ostringstream out;
    out << "<Kornwalder Coordinate System File Version - Version 2.0>\n";
    static const char* const sections[][2] = {{"Geographic Coordinate Systems", "geographic 2D"},
                                              {"Projected Coordinate Systems", "projected"},
                                              {"Compound Coordinate Systems", "compound"},
                                              {"Vertical Coordinate Systems", "vertical"},
                                              {"Geographic 3D Coordinate Systems", "geographic 3D"}};
    std::vector<std::pair<epsg_code, std::string>> areas;
    const bool areas_read = query("SELECT area_code,area_name FROM epsg_area ORDER BY area_name;", {},
                                  [&](const epsg_row& r) { areas.emplace_back(r.code(0), r.text(1)); });
    // Shared by the sections: geographic 2D is written first, so a 2D system keeps the plain name
    // and a 3D system of the same name gets "_3D".
    std::multiset<std::string> used;
    for (const auto& [title, kind] : sections) {
        out << "<dir=\"" << title << "\">\n";
        std::map<std::string, std::vector<std::string>> groups;
        // If the areas could not be read, the section headings are still written, with nothing
        // between them.
        if (areas_read) {
            for (const auto& [code, name] : areas) {
                sqlite3_stmt* statement = nullptr;
                if (sqlite3_prepare_v2(connection,
                                       "SELECT coord_ref_sys_code,coord_ref_sys_name,area_of_use_code,"
                                       "coord_ref_sys_kind,coord_sys_code,datum_code,source_geogcrs_code,"
                                       "projection_conv_code,cmpd_horizcrs_code,cmpd_vertcrs_code FROM "
                                       "epsg_coordinatereferencesystem WHERE coord_ref_sys_kind=? AND "
                                       "area_of_use_code=? AND coord_ref_sys_code<32767 AND deprecated=0;",
                                       -1, &statement, nullptr) != SQLITE_OK) {
                    // A failed prepare leaves the statement null, and finalizing null does
                    // nothing. The area is left out of this section and the export goes on.
                    sqlite3_finalize(statement);
                    continue;
                }
                // SQLITE_STATIC makes SQLite use the pointer without copying the text. That holds
                // here because the text lives in the static table and outlasts the statement.
                sqlite3_bind_text(statement, 1, kind, -1, SQLITE_STATIC);
                sqlite3_bind_int64(statement, 2, code);
                // Areas of one region share a list, so its lines follow the area names while the
                // regions follow the map's order. The lookup creates the entry even if no line is
                // added, which is why empty groups are skipped on output.
                crs_listing_lines(groups[region_of(name)], statement, kind, used);
                sqlite3_finalize(statement);
            }
        }
        for (const auto& [region, lines] : groups) {
            if (lines.empty())
                continue;
            out << "\t<dir=\"" << region << "\">\n";
            for (const std::string& line : lines)
                out << "\t\t" << line << "\n";
            out << "\t</dir>\n";
        }
        out << "</dir>\n";
    }
    try {
        ReplaceFileContent(path, out.str());
    } catch (const FileException& e) {
        // The method returns nothing, so a failed replacement shows up in the stored last error.
        set_last_error(1000, nullptr, e.what());
    }
}

}  // namespace Zel::geo2
