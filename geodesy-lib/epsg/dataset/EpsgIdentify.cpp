/*
 * Finds the EPSG codes behind a coordinate system given as WKT, and answers related questions
 * about codes already known, such as their datum, geocentric base or unit. identify_wkt parses the
 * text and passes its GEOGCS, GEOCCS, PROJCS and COMPD_CS nodes, in that order, to the identify_
 * methods, which share one wkt_identification. The order matters because the projected step reads
 * the geographic code and the compound step reads both. The steps start from an AUTHORITY code,
 * then try the name, then slower evidence such as datum or projection parameters. A code of 0
 * means "not found" and lets the next attempt run. The geographic, 3D and geocentric helpers walk
 * the source_geogcrs_code links of the dataset up or down.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"

#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Zel::geo2 {

namespace {

using wkt::wkt_object;

// The search resumes after the inserted text, so a replacement that itself contains the pattern
// cannot loop. The pattern must not be empty, since an empty one matches at every position.
void replace_all(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
        text.replace(p, from.size(), to);
}

std::string upper(std::string text)
{
    // The cast to unsigned char is required: std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string lower_case(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// SQL condition for the datum lookup in identify_geographic. One datum can carry several systems,
// so the kind and the deprecation flag narrow the choice to a current 2D one.
const char* const geographic_2d_live = "COORD_REF_SYS_KIND='geographic 2D' AND DEPRECATED=0";

}  // namespace

// Accepts a null node, so callers can pass the result of a search directly. The number is taken as
// written and is not checked against the dataset.
epsg_code epsg_dataset_reader::authority_code_of(const wkt_object* node)
{
    if (!node)
        return 0;
    const wkt_object* authority = node->find_child_with_value("AUTHORITY", "EPSG");
    if (!authority || authority->get_string(0) != "EPSG")
        return 0;
    // strtoll gives 0 when the text does not start with a number, which callers read as no
    // authority code.
    return std::strtoll(authority->get_string(1).c_str(), nullptr, 10);
}

// Last resort for a unit with an unfamiliar name: compares conversion factors. When several units
// share a factor, the first one in the iteration order of unit_by_code is returned.
epsg_code epsg_dataset_reader::unit_code_by_factor(double factor, const wkt_object* node) const
{
    // The keyword of the node passed in selects the code range, 9101 to 9199 for a GEOGCS and 9001
    // to 9099 for anything else, including null. Without the split, a linear and an angular unit
    // with equal factors could be confused.
    const bool angular = node && node->keyword == "GEOGCS";
    for (const auto& [code, unit] : unit_by_code) {
        const bool in_range = angular ? (code > 9100 && code < 9200) : (code > 9000 && code < 9100);
        if (in_range && std::fabs(unit.factor - factor) < 1e-9)
            return code;
    }
    return 0;
}

// Tries the evidence from most to least specific: authority code, lower-case name, catalogue name,
// then factor. The original node, not the UNIT, goes to the factor search, because its keyword
// decides between angular and linear units.
epsg_code epsg_dataset_reader::unit_code_of_wkt(const wkt_object* node) const
{
    const wkt_object* unit = node ? node->find("UNIT") : nullptr;
    if (!unit)
        return 0;
    if (const epsg_code code = authority_code_of(unit))
        return code;
    if (const epsg_code code = unit_code_from_name(lower_case(unit->name())))
        return code;
    if (const epsg_code code = code_for_name(name_catalogue::unit, unit->name()))
        return code;
    return unit_code_by_factor(unit->get_double(1), node);
}

// Rewrites an abbreviated datum name in place into the long form used for a second catalogue
// lookup. "ED50" becomes "ED1950" and then "European Datum 1950". The steps depend on their order:
// years are completed first, then prefixes and underscores go, then abbreviations are expanded.
void epsg_dataset_reader::translate_datum_name(std::string& name) const
{
    // An exact match in either table is final, so the general rules below cannot alter a name that
    // has its own entry.
    if (const auto alias = name_aliases.find(name); alias != name_aliases.end()) {
        name = alias->second;
        return;
    }
    if (const auto d = d_datum_names.find(name); d != d_datum_names.end()) {
        name = d->second;
        return;
    }
    const auto digit = [&name](std::size_t i) {
        return i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]));
    };
    // Only the first run of two or more digits is considered. "WGS84" becomes "WGS1984", while
    // "GDA2020" keeps its year because a third digit follows.
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        if (digit(i) && digit(i + 1)) {
            // A two-digit year gets its century; a longer run of digits is left alone.
            if (!digit(i + 2))
                name.insert(i, "19");
            break;
        }
    // Strips the prefix only when something remains after it, so the name never becomes empty
    // here.
    if (name.size() > 2 && name.rfind("D_", 0) == 0)
        name.erase(0, 2);
    if (name.size() > 3 && name.rfind("KD_", 0) == 0)
        name.erase(0, 3);
    for (char& c : name)
        if (c == '_')
            c = ' ';
    // These rows must run before the NAD test below, which looks for the expanded wording, not for
    // "CSRS", "NSRS" or "HARN". Each replacement ends in a space to separate it from a year that
    // follows directly.
    static const char* const first[][2] = {{"ED", "European Datum "},
                                           {"WGS", "World Geodetic System "},
                                           {"CSRS", "Canadian Spatial Reference System "},
                                           {"NSRS", "National Spatial Reference System "},
                                           {"HARN", "High Accuracy Reference Network "}};
    for (const auto& row : first)
        replace_all(name, row[0], row[1]);
    // For these realisations NAD stays abbreviated with a two-digit year, undoing the century
    // added above. "NAD83(CSRS)" is by now "NAD1983(Canadian Spatial Reference System )" and goes
    // back to "NAD83(...)". A plain "NAD27" takes the first branch and ends as "North American
    // Datum 1927".
    if (!contains(name, "Canadian Spatial Reference System") && !contains(name, "National Spatial Reference System") &&
        !contains(name, "High Accuracy Reference Network") && !contains(name, "Michigan")) {
        replace_all(name, "NAD", "North American Datum ");
    } else if (contains(name, "NAD")) {
        replace_all(name, "1927", "27");
        replace_all(name, "1983", "83");
    }
    static const char* const further[][2] = {{"SAD", "South American Datum "},
                                             {"ATS", "Average Terrestrial System "},
                                             {"AGD", "Australian Geodetic Datum "},
                                             {"GDA", "Geocentric Datum of Australia "},
                                             {"RGF", "Reseau Geodesique Francais "},
                                             {"NTF", "Nouvelle Triangulation Francaise "},
                                             {"MGI", "Militar-Geographische Institut "},
                                             {"NGN", "National Geodetic Network "},
                                             {"QND", "Qatar National Datum "},
                                             {"JGD", "Japanese Geodetic Datum "},
                                             {"CSG", "Centre Spatial Guyanais "},
                                             {"TWD", "Taiwan Datum "},
                                             {"GDM", "Geodetic Datum of Malaysia "},
                                             {"ITRF", "International Terrestrial Reference Frame "},
                                             {"ETRS", "European Terrestrial Reference System "},
                                             {"ETRF", "European Terrestrial Reference System "},
                                             {"DHDN", "Deutsches Hauptdreiecksnetz "},
                                             {"RSRGD", "Ross Sea Region Geodetic Datum "},
                                             {"NZGD", "New Zealand Geodetic Datum "},
                                             {"IGM", "Istituto Geografico Militaire "},
                                             {"RGSPM", "Reseau Geodesique de Saint Pierre et Miquelon "},
                                             {"POSGAR", "Posiciones Geodesicas Argentinas "},
                                             {"REGVEN", "Red Geodesica Venezolana "},
                                             {"S-JTSK", "System Jednotne Trigonometricke Site Katastralni "}};
    for (const auto& row : further)
        replace_all(name, row[0], row[1]);
}

// Climbs from a system to the geocentric one it rests on; the caller supplies the kind that
// matches the code. A 2D system needs two steps, through its 3D base: 4326 leads to 4979 and then
// to 4978. Unlisted kinds, such as vertical, give 0.
epsg_code epsg_dataset_reader::geocentric_crs_of(epsg_code code, const std::string& kind)
{
    const auto base = [this](epsg_code c) {
        return select_single_code("coord_ref_sys_code", c, "source_geogcrs_code", epsg_table::crs, "");
    };
    if (kind == "geocentric")
        return code;
    if (kind == "geographic 3D")
        return base(code);
    if (kind == "geographic 2D")
        return base(base(code));
    if (kind == "projected" || kind == "compound") {
        // A projected system continues from its base, a compound one from its horizontal part, so
        // a compound over a projected system is resolved by repeated calls.
        const epsg_code under = kind == "projected" ? base(code)
                                                    : select_single_code("coord_ref_sys_code", code,
                                                                         "cmpd_horizcrs_code", epsg_table::crs, "");
        if (under == 0)
            return 0;
        const std::string under_kind = get_crs_kind(under);
        // Stops when the underlying system has the same kind as the one above it, which would
        // otherwise recurse without getting nearer to a geocentric system.
        return under_kind == kind ? 0 : geocentric_crs_of(under, under_kind);
    }
    return 0;
}

// The downward counterpart of geocentric_crs_of: it searches for systems that name the given code
// as their base. From geocentric it goes through a 3D system first, then reuses its own 3D branch.
// Projected and compound kinds give 0.
epsg_code epsg_dataset_reader::geographic_2d_crs_of(epsg_code code, const std::string& kind)
{
    if (kind == "geocentric") {
        // Several systems can rest on one geocentric base, so the condition keeps to 3D ones with
        // a code below 32767. If none qualifies, the result is 0 and the 2D step is not tried.
        const epsg_code three_d = select_single_code("source_geogcrs_code", code, "coord_ref_sys_code", epsg_table::crs,
                                                     "COORD_REF_SYS_KIND='geographic 3D' AND COORD_REF_SYS_CODE<32767");
        return three_d == 0 ? 0 : geographic_2d_crs_of(three_d, "geographic 3D");
    }
    if (kind == "geographic 3D")
        return select_single_code("source_geogcrs_code", code, "coord_ref_sys_code", epsg_table::crs,
                                  "COORD_REF_SYS_KIND='geographic 2D'");
    if (kind == "geographic 2D")
        return code;
    return 0;
}

// Reads the second value of the AXIS, the direction after the axis name, in upper case so that
// callers can compare it without regard to spelling. An empty string means no node or no axis.
std::string epsg_dataset_reader::axis_direction_of_wkt(const wkt_object* node)
{
    const wkt_object* axis = node ? node->find_child("AXIS") : nullptr;
    return axis ? upper(axis->get_string(1)) : std::string();
}

// The lookup compares normalised keys, not raw names. The name_key arguments here must stay in
// step with those used to fill the map, or known names would no longer be found.
epsg_code epsg_dataset_reader::meridian_code_of_name(const std::string& name) const
{
    const auto it = meridian_code_by_key.find(name_key("", name, 2));
    return it == meridian_code_by_key.end() ? 0 : it->second;
}

epsg_code epsg_dataset_reader::ellipsoid_code_of_name(const std::string& name) const
{
    const auto it = ellipsoid_code_by_key.find(name_key("", name, 2));
    return it == ellipsoid_code_by_key.end() ? 0 : it->second;
}

// Unlike the datum lookup in identify_geographic, the condition does not look at DEPRECATED, so a
// deprecated system can be the answer.
epsg_code epsg_dataset_reader::geographic_2d_crs_of_datum(epsg_code datum)
{
    return select_single_code("datum_code", datum, "coord_ref_sys_code", epsg_table::crs,
                              "COORD_REF_SYS_KIND='geographic 2D'");
}

// A system may hold its datum itself, inherit it from its base, or have it only in its horizontal
// part. Each round tries the first two and then steps to the horizontal part of a compound.
epsg_code epsg_dataset_reader::datum_code_of_crs(epsg_code code)
{
    // For a system that is not compound the step yields 0 and ends the loop. The limit of four
    // rounds also ends it should the links form a cycle.
    for (int depth = 0; code != 0 && depth < 4; ++depth) {
        if (const epsg_code datum = select_single_code("coord_ref_sys_code", code, "datum_code", epsg_table::crs, ""))
            return datum;
        const epsg_code base =
            select_single_code("coord_ref_sys_code", code, "source_geogcrs_code", epsg_table::crs, "");
        if (const epsg_code datum = select_single_code("coord_ref_sys_code", base, "datum_code", epsg_table::crs, ""))
            return datum;
        code = select_single_code("coord_ref_sys_code", code, "cmpd_horizcrs_code", epsg_table::crs, "");
    }
    return 0;
}

// The outputs are written only when a row arrives, so on false they keep what the caller had in
// them.
bool epsg_dataset_reader::projection_conversion_of(epsg_code code, epsg_code& conversion, std::string& name)
{
    bool found = false;
    query("SELECT B.coord_op_code,B.coord_op_name FROM epsg_coordinatereferencesystem A JOIN epsg_coordoperation B ON "
          "A.projection_conv_code = B.coord_op_code WHERE A.coord_ref_sys_code=?;",
          {code}, [&](const epsg_row& r) {
              conversion = r.code(0);
              name = r.text(1);
              found = true;
          });
    return found;
}

// Walks down from base to dependent like geographic_2d_crs_of, but without a condition on kind or
// code range. The result is whatever system the dataset links to the code, so use the other method
// where the kind must be certain.
epsg_code epsg_dataset_reader::related_geographic_2d_crs(epsg_code code, const std::string& kind)
{
    const auto on = [this](epsg_code c) {
        return select_single_code("source_geogcrs_code", c, "coord_ref_sys_code", epsg_table::crs, "");
    };
    if (kind == "geocentric")
        return on(on(code));
    if (kind == "geographic 3D")
        return on(code);
    if (kind == "geographic 2D")
        return code;
    return 0;
}

// Looks for transformations between the geocentric bases of two systems. Both lists are cleared
// first, and empty lists on return mean that no path was found or that neither system is
// geocentric or geographic 3D.
void epsg_dataset_reader::geocentric_transformation_chain(epsg_code first, epsg_code second, epsg_code area,
                                                          std::vector<epsg_code>& transformations,
                                                          std::vector<std::pair<epsg_code, epsg_code>>& pairs)
{
    transformations.clear();
    pairs.clear();
    const std::string k1 = get_crs_kind(first);
    const std::string k2 = get_crs_kind(second);
    const auto spatial = [](const std::string& k) { return k == "geocentric" || k == "geographic 3D"; };
    if (!spatial(k1) && !spatial(k2))
        return;
    const epsg_code g1 = geocentric_crs_of(first, k1);
    const epsg_code g2 = geocentric_crs_of(second, k2);
    std::string version;
    // A transformation is stored in one direction only, so both are tried. Only its code is
    // returned; the caller is not told which direction matched.
    const auto either = [&](epsg_code a, epsg_code b) {
        const epsg_code t = find_transformation(a, b, area, 1, version);
        return t != 0 ? t : find_transformation(b, a, area, 1, version);
    };
    if (const epsg_code t = either(g1, g2)) {
        transformations.push_back(t);
        // When one of the systems given is 5332 itself, the direct hit is extended by 7666 and its
        // pair, so that the chain ends the same way as the one through 5332 below.
        if (first == 5332 || second == 5332) {
            transformations.push_back(7666);
            pairs.emplace_back(7664, 4326);
        }
        return;
    }
    // Without a direct transformation, 5332 serves as the common hub. Both legs must exist; a
    // single leg leads nowhere, so nothing is added then.
    const epsg_code t1 = either(5332, g1);
    const epsg_code t2 = either(5332, g2);
    if (t1 != 0 && t2 != 0) {
        transformations.insert(transformations.end(), {t1, t2, 7666});
        pairs.emplace_back(7664, 4326);
    }
}

// The datum of a GEOGCS or GEOCCS: its authority code, else its name, as given or translated.
epsg_code epsg_dataset_reader::wkt_datum_code(const wkt_object* system)
{
    const wkt_object* datum = system->find_child("DATUM");
    if (!datum)
        return 0;
    if (const epsg_code code = authority_code_of(datum))
        return code;
    if (const epsg_code code = code_for_name(name_catalogue::geodetic_datum, datum->name()))
        return code;
    // The name is tried as given first, because translation could spoil one that already matches.
    // It works on a copy, since the parsed tree is const.
    std::string translated = datum->name();
    translate_datum_name(translated);
    return code_for_name(name_catalogue::geodetic_datum, translated);
}

// Goes from the system to its conversion and from there to the method. A system without a
// conversion carries 0 into the second lookup.
epsg_code epsg_dataset_reader::projection_method_of(epsg_code projected)
{
    const epsg_code conversion =
        select_single_code("coord_ref_sys_code", projected, "projection_conv_code", epsg_table::crs, "");
    return select_single_code("coord_op_code", conversion, "coord_op_method_code", epsg_table::coordinate_operation,
                              "");
}

// Fills the geographic code first and derives the geocentric one from it, unless the name itself
// turned out to be geocentric. The datum is looked up only when code and name both fail, so
// geodetic_datum often stays 0 for a system that was identified.
void epsg_dataset_reader::identify_geographic(const wkt_object& geogcs, wkt_identification& id)
{
    id.geographic_crs = authority_code_of(&geogcs);
    if (id.geographic_crs == 0)
        id.geographic_crs = code_for_name(name_catalogue::geographic_2d, geogcs.name());
    // A GEOGCS may bear the name of a geocentric system; its code is kept and the 2D system is
    // found by walking down from it.
    if (id.geographic_crs == 0) {
        id.geocentric_crs = code_for_name(name_catalogue::geocentric, geogcs.name());
        if (id.geocentric_crs != 0)
            id.geographic_crs = geographic_2d_crs_of(id.geocentric_crs, "geocentric");
    }
    if (id.geographic_crs == 0) {
        id.geodetic_datum = wkt_datum_code(&geogcs);
        id.geographic_crs = select_single_code("datum_code", id.geodetic_datum, "coord_ref_sys_code", epsg_table::crs,
                                               geographic_2d_live);
    }
    // The authority code may belong to a 3D system. Treating 4979 as 2D climbs one step too far,
    // past 4978, and gives 0; the second attempt as 3D then finds 4978.
    if (id.geographic_crs != 0 && id.geocentric_crs == 0) {
        id.geocentric_crs = geocentric_crs_of(id.geographic_crs, "geographic 2D");
        if (id.geocentric_crs == 0)
            id.geocentric_crs = geocentric_crs_of(id.geographic_crs, "geographic 3D");
    }
}

// Assigns geocentric_crs outright, so where the text also has a GEOGCS this replaces the value
// identify_geographic derived.
void epsg_dataset_reader::identify_geocentric(const wkt_object& geoccs, wkt_identification& id)
{
    id.geocentric_crs = authority_code_of(&geoccs);
    if (id.geocentric_crs == 0)
        id.geocentric_crs = code_for_name(name_catalogue::geocentric, geoccs.name());
    if (id.geocentric_crs == 0) {
        id.geodetic_datum = wkt_datum_code(&geoccs);
        id.geocentric_crs = select_single_code("datum_code", id.geodetic_datum, "coord_ref_sys_code", epsg_table::crs,
                                               "COORD_REF_SYS_KIND='geocentric'");
    }
    if (id.geocentric_crs != 0)
        id.geographic_crs = geographic_2d_crs_of(id.geocentric_crs, "geocentric");
}

// Without a code or a known name: the projected system of the geographic one (or of its rotated
// form) whose conversion parameters are equivalent to the PROJCS's, the shortest name first
// and a UTM name before others.
void epsg_dataset_reader::match_projected_crs(const wkt_object& projcs, const wkt_object& projection,
                                              wkt_identification& id)
{
    // A projection name can stand for several EPSG methods, so all candidates are kept for the
    // normalisation and the search.
    const std::vector<epsg_code> methods = candidate_method_codes(projection.name());
    std::map<std::string, double> table;
    // Only direct children are read, which keeps the angular UNIT inside the nested GEOGCS out of
    // the table.
    for (const wkt_object& child : projcs.children) {
        if (child.keyword == "PARAMETER") {
            std::string key = name_key("", child.get_string(0), 2);
            rename_xy_plane_rotation(key);
            table[key] = child.get_double(1);
        } else if (child.keyword == "UNIT") {
            id.horizontal_unit = unit_code_of_wkt(&child);
            // The unit takes part in the comparison as a parameter of its own. An unrecognised
            // unit counts as 9001, the EPSG metre, in the table only; id.horizontal_unit keeps 0
            // so that identify_wkt can still look for it.
            table["UNIT"] = id.horizontal_unit != 0 ? static_cast<double>(id.horizontal_unit) : 9001.0;
        }
    }
    // The parameters from the text and those of each candidate go through the same normalisation
    // and the same conversion to WKT. Any change must be made to both sides, or equal projections
    // would stop comparing as equivalent.
    normalise_projection_parameters(methods, table);
    wkt_object definition;
    projcs_from_parameters(table, &definition);
    auto candidates = projected_crs_candidates(id.geographic_crs, methods);
    if (const auto rotated = rotated_crs_by_source.find(id.geographic_crs); rotated != rotated_crs_by_source.end()) {
        const auto more = projected_crs_candidates(rotated->second, methods);
        candidates.insert(candidates.end(), more.begin(), more.end());
    }
    epsg_code chosen = 0;
    std::string chosen_name;
    for (const auto& [crs, conversion] : candidates) {
        std::map<std::string, double> theirs = operation_parameters(conversion);
        normalise_projection_parameters(methods, theirs);
        wkt_object candidate;
        projcs_from_parameters(theirs, &candidate);
        if (!candidate.is_equivalent(definition, true))
            continue;
        const std::string name = cached_crs_name(crs);
        // A name of equal length does not replace the earlier choice, so the order of candidates
        // settles ties, with those of the rotated system last. A UTM name replaces one without UTM
        // even when it is longer: "WGS 84 / UTM zone 33N", at 21 characters, displaces a
        // 12-character name.
        if (chosen == 0 || name.size() < chosen_name.size() ||
            (contains(name, "UTM") && !contains(chosen_name, "UTM"))) {
            chosen = crs;
            chosen_name = name;
        }
    }
    if (chosen != 0) {
        id.projected_crs = chosen;
        id.projection_method = projection_method_of(chosen);
    }
}

// Must run after identify_geographic, because the parameter search only looks among the systems of
// a known geographic one.
void epsg_dataset_reader::identify_projected(const wkt_object& projcs, wkt_identification& id)
{
    id.projected_crs = authority_code_of(&projcs);
    if (id.projected_crs == 0)
        id.projected_crs = code_for_name(name_catalogue::projected, projcs.name());
    const wkt_object* projection = projcs.find("PROJECTION");
    if (id.projected_crs == 0 && id.geographic_crs != 0 && projection)
        match_projected_crs(projcs, *projection, id);
    // The reverse help: if the GEOGCS was not recognised but the projected system was, its base in
    // the dataset supplies the geographic code.
    if (id.geographic_crs == 0 && id.projected_crs != 0)
        id.geographic_crs =
            select_single_code("coord_ref_sys_code", id.projected_crs, "source_geogcrs_code", epsg_table::crs, "");
}

void epsg_dataset_reader::identify_compound(const wkt_object& compd, const wkt_object* vert, const wkt_object* geogcs,
                                            const wkt_object* projcs, wkt_identification& id)
{
    id.compound_crs = authority_code_of(&compd);
    if (id.compound_crs == 0)
        id.compound_crs = code_for_name(name_catalogue::compound, compd.name());
    // With a known compound code the dataset decides the vertical part, whatever the VERT_CS says.
    // The horizontal part only fills codes that are still 0 and does not override what the earlier
    // steps found.
    if (id.compound_crs != 0) {
        id.vertical_crs =
            select_single_code("coord_ref_sys_code", id.compound_crs, "cmpd_vertcrs_code", epsg_table::crs, "");
        const epsg_code horizontal =
            select_single_code("coord_ref_sys_code", id.compound_crs, "cmpd_horizcrs_code", epsg_table::crs, "");
        const std::string kind = get_crs_kind(horizontal);
        if (kind == "geographic 2D" && id.geographic_crs == 0) {
            id.geographic_crs = horizontal;
        } else if (kind == "projected" && id.projected_crs == 0) {
            id.projected_crs = horizontal;
            if (id.geographic_crs == 0)
                id.geographic_crs =
                    select_single_code("coord_ref_sys_code", horizontal, "source_geogcrs_code", epsg_table::crs, "");
        }
    } else {
        // The pointers are reduced to flags because the vertical step only needs to know which
        // horizontal nodes the text contains.
        identify_vertical(vert, geogcs != nullptr, projcs != nullptr, id);
    }
}

// A vertical system beside the horizontal one, without a compound code of its own: the
// vertical code by authority, name or datum, and the compound system of the two.
void epsg_dataset_reader::identify_vertical(const wkt_object* vert, bool geographic, bool projected,
                                            wkt_identification& id)
{
    if (vert) {
        id.vertical_crs = authority_code_of(vert);
        if (id.vertical_crs == 0)
            id.vertical_crs = code_for_name(name_catalogue::vertical, vert->name());
        const wkt_object* vert_datum = vert->find("VERT_DATUM");
        // The datum search needs the direction and the unit too, since one vertical datum can have
        // both height and depth systems in different units. Datum and unit stay recorded even if
        // no system fits them.
        if (id.vertical_crs == 0 && vert_datum) {
            id.vertical_datum = authority_code_of(vert_datum);
            if (id.vertical_datum == 0)
                id.vertical_datum = find_vertical_datum_code_by_name(vert_datum->name());
            if (id.vertical_datum != 0) {
                id.vertical_unit = unit_code_of_wkt(vert);
                const wkt_object* axis = vert->find("AXIS");
                id.vertical_crs = vertical_crs_code(
                    id.vertical_datum, axis ? upper(axis->get_string(1)) : std::string(), id.vertical_unit);
            }
        }
        if (id.vertical_crs == 0)
            id.vertical_crs = find_vertical_crs_code_by_name(vert->name());
    }
    // A horizontal code counts only if the text has the matching node, so a code without its
    // GEOGCS or PROJCS does not lead to a compound system.
    const bool horizontal_known = (geographic && id.geographic_crs != 0) || (projected && id.projected_crs != 0);
    if (id.vertical_crs != 0 && horizontal_known) {
        // The projected system takes precedence, as the geographic code is then merely its base.
        const epsg_code horizontal = id.projected_crs != 0 ? id.projected_crs : id.geographic_crs;
        id.compound_crs = compound_crs_code(horizontal, id.vertical_crs);
        if (id.compound_crs == 0)
            if (const auto rotated = rotated_crs_by_source.find(id.geographic_crs);
                rotated != rotated_crs_by_source.end())
                id.compound_crs = compound_crs_code(rotated->second, id.vertical_crs);
    }
}

// Returns whether the whole system was identified. On false, id can still hold useful partial
// results, which the overload returning a code relies on.
bool epsg_dataset_reader::identify_wkt(const std::string& text, wkt_identification& id)
{
    id = wkt_identification();
    const wkt_object tree(text);
    if (tree.children.empty())
        return false;
    const wkt_object* root = &tree.children.front();
    const std::string& top = root->keyword;
    // Any other keyword at the top is treated as a wrapper, and the search moves to its first
    // child. A lone VERT_CS is unwrapped too and yields nothing here, which is why the overload
    // below handles it separately.
    if (top != "GEOCCS" && top != "GEOGCS" && top != "PROJCS" && top != "COMPD_CS" && top != "FITTED_CS") {
        if (root->children.empty())
            return false;
        root = &root->children.front();
    }
    const wkt_object* geogcs = root->find("GEOGCS");
    const wkt_object* geoccs = root->find("GEOCCS");
    const wkt_object* projcs = root->find("PROJCS");
    const wkt_object* compd = root->find("COMPD_CS");
    const wkt_object* vert = root->find("VERT_CS");

    if (geogcs)
        identify_geographic(*geogcs, id);
    if (geoccs)
        identify_geocentric(*geoccs, id);
    if (projcs)
        identify_projected(*projcs, id);
    if (compd)
        identify_compound(*compd, vert, geogcs, projcs, id);
    id.vertical_identified = vert && id.vertical_crs != 0;
    // The unit in the text comes first; the axes of the identified system are asked only if the
    // text gives none that is known.
    if (vert && id.vertical_unit == 0) {
        id.vertical_unit = unit_code_of_wkt(vert);
        if (id.vertical_unit == 0 && id.vertical_crs != 0)
            id.vertical_unit = unit_of_crs_axes(id.vertical_crs);
    }
    // A PROJCS needs both codes, a bare GEOGCS just its own. A text with only a GEOCCS is
    // therefore never marked identified, though its codes are filled in.
    if (projcs)
        id.horizontal_identified = geogcs && id.geographic_crs != 0 && id.projected_crs != 0;
    else
        id.horizontal_identified = geogcs && id.geographic_crs != 0;
    id.identified =
        compd ? (id.horizontal_identified && id.vertical_identified && id.compound_crs != 0) : id.horizontal_identified;
    // The unit is already set if match_projected_crs recognised it. Otherwise it comes from the
    // outermost horizontal node, then from the axes of the identified system.
    if (id.horizontal_unit == 0) {
        const wkt_object* system = projcs ? projcs : geogcs;
        if (const wkt_object* unit = system ? system->find_child("UNIT") : nullptr)
            id.horizontal_unit = unit_code_of_wkt(unit);
        if (id.horizontal_unit == 0 && id.horizontal_identified)
            id.horizontal_unit = unit_of_crs_axes(id.projected_crs != 0 ? id.projected_crs : id.geographic_crs);
    }
    // The area belongs to the most specific system found: compound before projected before
    // geographic.
    if (id.identified)
        id.area = get_crs_area_code(id.compound_crs != 0    ? id.compound_crs
                                    : id.projected_crs != 0 ? id.projected_crs
                                                            : id.geographic_crs);
    // Still 0 unless the parameter search succeeded. An identified projected system gives the
    // exact method through its conversion; otherwise the first candidate for the projection name
    // is taken.
    if (id.projection_method == 0) {
        if (const wkt_object* projection = root->find("PROJECTION")) {
            if (id.projected_crs != 0 && id.horizontal_identified) {
                id.projection_method = projection_method_of(id.projected_crs);
            } else {
                const std::vector<epsg_code> methods = candidate_method_codes(projection->name());
                if (!methods.empty())
                    id.projection_method = methods.front();
            }
        }
    }
    // A fitted system adds its own transformation to the base system, so the codes found describe
    // only the base. They are kept, but the result counts as not identified.
    if (root->find("FITTED_CS")) {
        id.fitted = true;
        id.identified = false;
    }
    return id.identified;
}

// axes_to_wkt delivers the unit through its second argument; the axis text it also produces is not
// needed here.
epsg_code epsg_dataset_reader::unit_of_crs_axes(epsg_code crs)
{
    const epsg_code system = select_single_code("coord_ref_sys_code", crs, "coord_sys_code", epsg_table::crs, "");
    if (system == 0)
        return 0;
    epsg_code unit = 0;
    std::string ignored;
    axes_to_wkt(coordinate_system_name(system), unit, ignored);
    return unit;
}

// Ignores the success flag on purpose of the partial codes: the first non-zero one is returned,
// from compound down to geocentric. A fitted system thus gives the code of its base, and a
// geocentric one gives its geographic 2D code if that was derived.
epsg_code epsg_dataset_reader::identify_wkt(const std::string& text)
{
    wkt_identification id;
    identify_wkt(text, id);
    if (id.compound_crs != 0)
        return id.compound_crs;
    if (id.projected_crs != 0)
        return id.projected_crs;
    if (id.geographic_crs != 0)
        return id.geographic_crs;
    if (id.geocentric_crs != 0)
        return id.geocentric_crs;
    // A height system on its own.
    const wkt_object tree(text);
    const wkt_object* vert = tree.children.empty() ? nullptr : &tree.children.front();
    if (!vert || vert->keyword != "VERT_CS")
        return 0;
    if (const epsg_code code = authority_code_of(vert))
        return code;
    return find_vertical_crs_code_by_name(vert->name());
}

}  // namespace Zel::geo2
