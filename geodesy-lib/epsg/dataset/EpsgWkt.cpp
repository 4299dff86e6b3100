/*
 * Turns a coordinate reference system code into WKT, together with its datum, ellipsoid, axes,
 * units and projection parameters. crs_to_wkt is the cached entry; build_crs_wkt behind it reads
 * the kind of the system and picks a writer. The writers nest: a compound system contains a
 * projected or geographic one plus a vertical one, and a projected system contains its geographic
 * base. Inner pieces return an empty string when they cannot be built, and the outer writer
 * decides whether to leave the piece out or give up. Messages collect in error_text on the way.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/epsg/dataset/EpsgText.h"

#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace Zel::geo2 {

using epsg_text::number;
using epsg_text::trimmed;

namespace {

// The values index name_prefixes in prefixed, so their order must match that array.
enum prefix_kind { geographic_prefix, projected_prefix, vertical_prefix, compound_prefix, datum_prefix };

// Which codes matter depends on kind: base and conversion serve projected systems, horizontal and
// vertical serve compound ones. found must be checked, since a missing row leaves the codes at 0.
struct crs_row {
    bool found = false;
    std::string name;
    epsg_code area = 0;
    std::string kind;
    epsg_code coordinate_system = 0;
    epsg_code datum = 0;
    epsg_code base = 0;
    epsg_code conversion = 0;
    epsg_code horizontal = 0;
    epsg_code vertical = 0;
};

struct datum_row {
    bool found = false;
    std::string name;
    epsg_code ellipsoid = 0;
    epsg_code meridian = 0;
    std::string scope;
};

// Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part, so the
// result has at least one element.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        // After a trailing separator start equals the length of the text, which find and substr
        // accept; the next round then adds an empty last part.
        start = end + 1;
    }
}

}  // namespace

// kind is used as an index without a range check, so it must be one of the prefix_kind values.
std::string epsg_dataset_reader::prefixed(int kind, const std::string& name) const
{
    return name_key(name_prefixes[static_cast<std::size_t>(kind)], name, name_case);
}

namespace {

// Takes the query as a function object because it is not a member. A query that yields no row, for
// whatever reason, shows up as found being false.
crs_row read_crs(const std::function<bool(const char*, std::initializer_list<epsg_code>,
                                          const std::function<void(const epsg_row&)>&)>& run,
                 epsg_code code)
{
    crs_row row;
    run("SELECT coord_ref_sys_code,coord_ref_sys_name,area_of_use_code,coord_ref_sys_kind,coord_sys_code,datum_code,"
        "source_geogcrs_code,projection_conv_code,cmpd_horizcrs_code,cmpd_vertcrs_code FROM "
        "epsg_coordinatereferencesystem WHERE coord_ref_sys_code=?;",
        {code}, [&](const epsg_row& r) {
            row.found = true;
            row.name = r.text(1);
            row.area = r.code(2);
            row.kind = r.text(3);
            row.coordinate_system = r.code(4);
            row.datum = r.code(5);
            row.base = r.code(6);
            row.conversion = r.code(7);
            row.horizontal = r.code(8);
            row.vertical = r.code(9);
        });
    return row;
}

// Works like read_crs; scope is read because vertical_datum_to_wkt derives the datum type from it.
datum_row read_datum(const std::function<bool(const char*, std::initializer_list<epsg_code>,
                                              const std::function<void(const epsg_row&)>&)>& run,
                     epsg_code code)
{
    datum_row row;
    run("SELECT datum_code,datum_name,ellipsoid_code,prime_meridian_code,datum_scope FROM epsg_datum WHERE "
        "datum_code=?;",
        {code}, [&](const epsg_row& r) {
            row.found = true;
            row.name = r.text(1);
            row.ellipsoid = r.code(2);
            row.meridian = r.code(3);
            row.scope = r.text(4);
        });
    return row;
}

}  // namespace

#define EPSG_RUN                                                                                                       \
    [this](const char* sql, std::initializer_list<epsg_code> codes, const std::function<void(const epsg_row&)>& h) {   \
        return query(sql, codes, h);                                                                                   \
    }

std::string epsg_dataset_reader::crs_to_wkt(epsg_code code, bool towgs84, int name_mode, std::string& error_text)
{
    // The key holds what the caller chose plus the member style, so a changed style does not
    // return a text stored under another one.
    const std::array<epsg_code, 4> key{code, towgs84 ? 1 : 0, name_mode, style};
    const auto cached = crs_wkt_cache.find(key);
    if (cached != crs_wkt_cache.end()) {
        // The stored messages are repeated on a hit, so a caller sees the same diagnostics whether
        // or not the text came from the cache.
        error_text += cached->second.second;
        return cached->second.first;
    }
    // Collected apart from error_text, which may already hold messages of earlier calls; those
    // must not be stored with this system.
    std::string messages;
    std::string text = build_crs_wkt(code, towgs84, name_mode, messages);
    error_text += messages;
    // Results are kept just while the dataset is open. Otherwise an empty text built without data
    // would still be returned after opening it.
    if (is_open())
        crs_wkt_cache.emplace(key, std::pair{text, std::move(messages)});
    return text;
}

// A missing row or an unlisted kind gives an empty text without a message.
std::string epsg_dataset_reader::build_crs_wkt(epsg_code code, bool towgs84, int name_mode, std::string& error_text)
{
    const crs_row row = read_crs(EPSG_RUN, code);
    if (!row.found)
        return "";
    if (row.kind == "compound")
        return compound_crs_to_wkt(code, towgs84, name_mode, error_text);
    if (row.kind == "vertical")
        return vertical_crs_to_wkt(code, error_text);
    if (row.kind == "projected")
        return projected_crs_to_wkt(code, towgs84, name_mode, error_text);
    if (row.kind == "geographic 2D")
        return geographic_crs_to_wkt(code, 0, towgs84, name_mode, false, error_text);
    // Geocentric systems share the geographic writer; the flag true makes it write axes and choose
    // the unit differently.
    if (row.kind == "geographic 3D" || row.kind == "geocentric")
        return geographic_crs_to_wkt(code, 0, towgs84, name_mode, true, error_text);
    return "";
}

std::string epsg_dataset_reader::geographic_crs_to_wkt(epsg_code code, epsg_code area, bool towgs84, int name_mode,
                                                       bool three_d, std::string& error_text)
{
    const crs_row row = read_crs(EPSG_RUN, code);
    if (!row.found)
        return "";
    // A 2D system gets the plain dataset name unless name mode 1 asks for the prefixed form; the
    // 3D kinds are prefixed in either mode.
    const std::string name = (name_mode == 1 || three_d) ? prefixed(geographic_prefix, row.name) : row.name;
    std::string text = "GEOGCS[" + epsg_text::quoted(name) + ",";
    const datum_row datum = read_datum(EPSG_RUN, row.datum);
    if (datum.found) {
        text += datum_to_wkt(row.datum, code, area, towgs84, error_text) + ",";
        datum_meridian meridian;
        if (find_prime_meridian(datum.meridian, "", meridian)) {
            // The longitude is held in radians and written in degrees: 57.29577951308232 is 180 /
            // pi.
            text += "PRIMEM[" + epsg_text::quoted(meridian.name()) + "," +
                    number(meridian.longitude * 57.29577951308232) + "," + authority_text(meridian.authority_code()) +
                    "],";
        } else {
            error_text += "No prime m found. ";
        }
        epsg_code unit = 0;
        // Called for 2D systems too, although their axes are not written, because the call also
        // delivers the unit.
        const std::string axes = axes_to_wkt(coordinate_system_name(row.coordinate_system), unit, error_text);
        const bool geocentric = row.kind == "geocentric";
        // A geographic 3D system gets unit 9102 whatever its axes say. Geocentric and 2D systems
        // keep the unit found in the axis description and fall back to 9001 and 9102.
        if (three_d) {
            text += axes;
            unit = geocentric ? (unit == 0 ? 9001 : unit) : 9102;
        } else if (unit == 0) {
            unit = 9102;
        }
        const std::string unit_text = unit_to_wkt(unit, error_text);
        if (!unit_text.empty())
            text += unit_text + ",";
    }
    return text + authority_text(code) + "]";
}

// crs and area serve only the TOWGS84 search. The datum row is not checked here;
// geographic_crs_to_wkt calls this after it has found that row.
std::string epsg_dataset_reader::datum_to_wkt(epsg_code datum, epsg_code crs, epsg_code area, bool towgs84,
                                              std::string& error_text)
{
    const datum_row row = read_datum(EPSG_RUN, datum);
    std::string text = "DATUM[" + epsg_text::quoted(prefixed(datum_prefix, row.name)) + ",";
    if (towgs84) {
        // The search uses the system that rotated_crs_by_source maps this one to, if there is an
        // entry; the rest of the datum text is unaffected.
        const auto rotated = rotated_crs_by_source.find(crs);
        const std::string clause =
            towgs84_to_wkt(rotated == rotated_crs_by_source.end() ? crs : rotated->second, area, error_text);
        if (!clause.empty())
            text += clause + ",";
    }
    datum_ellipsoid e;
    if (find_ellipsoid(row.ellipsoid, "", e))
        text += "SPHEROID[" + epsg_text::quoted(e.name()) + "," + number(e.semi_major_axis) + "," +
                number(e.inverse_flattening()) + "," + authority_text(e.authority_code()) + "],";
    else
        error_text += "No spheroid found. ";
    return text + authority_text(datum) + "]";
}

std::string epsg_dataset_reader::towgs84_to_wkt(epsg_code crs, epsg_code area, std::string& error_text)
{
    std::string version;
    std::string text;
    // Looks for a transformation to system 4326 that suits the area; 0 means that there is none.
    const epsg_code transformation = find_transformation(crs, 4326, area, 2, version);
    if (transformation != 0) {
        // Starting from zeros lets a transformation with three parameters fill the first three
        // places and leave the other four at 0.
        double values[7] = {0, 0, 0, 0, 0, 0, 0};
        const bool ran = query("SELECT coord_op_method_code,parameter_code,parameter_value,uom_code FROM "
                               "epsg_coordoperationparamvalue WHERE coord_op_code=?;",
                               {transformation}, [&](const epsg_row& r) {
                                   const epsg_code parameter = r.code(1);
                                   // Codes 8605 to 8611 map to places 0 to 6, so 8608 goes to
                                   // place 3. The test also keeps the write below inside the
                                   // array.
                                   if (parameter < 8605 || parameter > 8611)
                                       return;
                                   double v = r.real(2);
                                   // The clause follows the position-vector convention.
                                   if (r.code(0) == 9607 && parameter >= 8608 && parameter <= 8610)
                                       v = -v;
                                   values[parameter - 8605] = v;
                               });
        if (ran) {
            char buffer[256];
            // "%g" needs at most 13 characters, as in -1.23457e-100, so seven numbers, six commas
            // and the nine fixed characters come to 106 and fit the buffer.
            std::snprintf(buffer, sizeof buffer, "TOWGS84[%g,%g,%g,%g,%g,%g,%g]", values[0], values[1], values[2],
                          values[3], values[4], values[5], values[6]);
            text = buffer;
        }
    }
    if (text.empty())
        error_text += "No TOWGS84 found. ";
    return text;
}

// Needs the base system, the conversion's method and a supported projection. If one is missing,
// the whole text is dropped and an empty string returned, because a PROJCS without them would be
// incomplete.
std::string epsg_dataset_reader::projected_crs_to_wkt(epsg_code code, bool towgs84, int name_mode,
                                                      std::string& error_text)
{
    const crs_row row = read_crs(EPSG_RUN, code);
    const crs_row base = read_crs(EPSG_RUN, row.base);
    std::string text = "PROJCS[" + epsg_text::quoted(prefixed(projected_prefix, row.name)) + ",";
    if (!base.found) {
        error_text += "Geographic system not found.";
        return "";
    }
    // The projected system's own area is passed down, so the TOWGS84 search fits the region where
    // the projection is used.
    const std::string geographic = geographic_crs_to_wkt(row.base, row.area, towgs84, name_mode, false, error_text);
    if (geographic.empty()) {
        error_text += "Error in Geographic system. ";
        return "";
    }
    text += geographic + ",";
    const auto method = conversion_method_by_code.find(row.conversion);
    if (method == conversion_method_by_code.end()) {
        error_text += "projection conversion has no matching method. ";
        return "";
    }
    // A method listed in unsupported_methods is refused even if a projection name exists for it.
    const std::string projection = unsupported_methods.count(method->second) ? "" : wkt_projection_name(method->second);
    if (projection.empty()) {
        error_text += "projection not supported. ";
        return "";
    }
    text += "PROJECTION[" + epsg_text::quoted(projection) + "," + authority_text(method->second) + "],";
    // Here the unit is requested, and it follows the parameters. An empty table adds a message but
    // does not stop the text.
    text += parameters_to_wkt(operation_parameters(row.conversion), error_text, true);
    return text + authority_text(code) + "]";
}

// The horizontal part is required and its absence empties the result; a vertical part that cannot
// be built is just left out.
std::string epsg_dataset_reader::compound_crs_to_wkt(epsg_code code, bool towgs84, int name_mode,
                                                     std::string& error_text)
{
    const crs_row row = read_crs(EPSG_RUN, code);
    std::string text = "COMPD_CS[" + epsg_text::quoted(prefixed(compound_prefix, row.name)) + ",";
    const crs_row horizontal = read_crs(EPSG_RUN, row.horizontal);
    std::string part;
    // For a geographic part the area of the compound system is passed on, while a projected part
    // uses its own.
    if (!horizontal.found)
        error_text += "Horizontal system not found.";
    else if (horizontal.kind == "projected")
        part = projected_crs_to_wkt(row.horizontal, towgs84, name_mode, error_text);
    else if (horizontal.kind == "geographic 2D")
        part = geographic_crs_to_wkt(row.horizontal, row.area, towgs84, name_mode, false, error_text);
    else
        error_text += "No horizontal system added - may be an unsupported 3D CRS.";
    if (part.empty())
        return "";
    text += part;
    const std::string vertical = vertical_crs_to_wkt(row.vertical, error_text);
    if (!vertical.empty())
        text += "," + vertical;
    return text + "," + authority_text(code) + "]";
}

std::string epsg_dataset_reader::vertical_crs_to_wkt(epsg_code code, std::string& error_text)
{
    const crs_row row = read_crs(EPSG_RUN, code);
    if (!row.found) {
        error_text += "Vertical system not found.";
        return "";
    }
    // Without a datum or a coordinate system nothing useful can be written; this case adds no
    // message, unlike a missing row.
    if (row.datum == 0 || row.coordinate_system == 0)
        return "";
    std::string text = "VERT_CS[" + epsg_text::quoted(prefixed(vertical_prefix, row.name)) + ",";
    const std::string datum = vertical_datum_to_wkt(row.datum, error_text);
    if (!datum.empty())
        text += datum + ",";
    epsg_code unit = 0;
    text += axes_to_wkt(coordinate_system_name(row.coordinate_system), unit, error_text);
    // Heights fall back to unit 9001 when the axis description names no known unit.
    const std::string unit_text = unit_to_wkt(unit == 0 ? 9001 : unit, error_text);
    if (!unit_text.empty())
        text += unit_text + ",";
    return text + authority_text(code) + "]";
}

std::string epsg_dataset_reader::vertical_datum_to_wkt(epsg_code datum, std::string&)
{
    const datum_row row = read_datum(EPSG_RUN, datum);
    if (!row.found)
        return "";
    // rfind with position 0 is a prefix test: a scope beginning with "Hydrography" gives type
    // 2006, and other scopes, including an empty one, give 2005.
    const char* type = row.scope.rfind("Hydrography", 0) == 0 ? "2006" : "2005";
    return "VERT_DATUM[" + epsg_text::quoted(prefixed(vertical_prefix, row.name)) + "," + type + "," +
           authority_text(datum) + "]";
}

// An unknown code gives an empty text and a message, so callers test the result before they add a
// comma.
std::string epsg_dataset_reader::unit_to_wkt(epsg_code unit, std::string& error_text) const
{
    const auto it = unit_by_code.find(unit);
    if (it == unit_by_code.end()) {
        error_text += "Could not find units code. ";
        return "";
    }
    return "UNIT[" + epsg_text::quoted(it->second.name()) + "," + number(it->second.factor) + "," +
           authority_text(unit) + "]";
}

// Parses a description made of sentences. "Axes: latitude, longitude. Orientations: north, east.
// UoM: degree." gives AXIS["latitude",NORTH],AXIS["longitude",EAST], and looks up the unit for
// "degree". unit_code is reset first, so 0 tells the caller that no unit was recognised.
std::string epsg_dataset_reader::axes_to_wkt(const std::string& description, epsg_code& unit_code, std::string&)
{
    unit_code = 0;
    std::vector<std::string> names;
    std::vector<std::string> orientations;
    for (const std::string& sentence : split(description, '.')) {
        if (trimmed(sentence).empty())
            continue;
        // A sentence counts only with exactly one colon; free text is skipped.
        const std::vector<std::string> parts = split(sentence, ':');
        if (parts.size() != 2)
            continue;
        const std::string key = trimmed(parts[0]);
        std::string value = trimmed(parts[1]);
        if (key == "Axes" || key == "Axis") {
            // Cuts off abbreviations before the list is split: "latitude, longitude (Lat, Lon)"
            // would otherwise give extra names from the commas in the bracket.
            const std::size_t bracket = value.find('(');
            if (bracket != std::string::npos)
                value = trimmed(value.substr(0, bracket));
            for (const std::string& n : split(value, ','))
                names.push_back(trimmed(n));
        } else if (key == "Orientation" || key == "Orientations") {
            for (const std::string& o : split(value, ','))
                orientations.push_back(trimmed(o));
        } else if (key == "UoM") {
            unit_code = unit_code_of_word(value);
            // The word is tried as written first, then without a final s, so "degrees" can match
            // "degree".
            if (unit_code == 0)
                unit_code = unit_code_of_word(!value.empty() && value.back() == 's' ? value.substr(0, value.size() - 1)
                                                                                    : value);
        }
    }
    std::string text;
    // Names and orientations pair up by position, and the surplus of the longer list is ignored.
    for (std::size_t i = 0; i < names.size() && i < orientations.size(); ++i) {
        std::string upper = orientations[i];
        // toupper is undefined for negative values other than EOF, so the character passes through
        // unsigned char.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        text += "AXIS[" + epsg_text::quoted(names[i]) + "," + upper + "],";
    }
    return text;
}

// Entries come out sorted by name, each followed by a comma, so the caller can append directly.
// The key "UNIT" is reserved: its number is a unit code and not a parameter.
std::string epsg_dataset_reader::parameters_to_wkt(const std::map<std::string, double>& table, std::string& error_text,
                                                   bool with_unit) const
{
    if (table.empty()) {
        error_text += "No parameters. ";
        return "";
    }
    std::string text;
    for (const auto& [name, value] : table) {
        if (name == "UNIT")
            continue;
        // A name containing "file" gets an empty quoted string, because the table can hold only
        // numbers.
        text += "PARAMETER[" + epsg_text::quoted(name) + "," +
                (name.find("file") != std::string::npos ? std::string("\"\"") : number(value)) + "],";
    }
    const auto unit = table.find("UNIT");
    if (with_unit && unit != table.end()) {
        // The code was stored as a double like the other entries, so 9001.0 becomes 9001 again. An
        // unknown unit is left out here without a message.
        const auto code = static_cast<epsg_code>(unit->second);
        if (unit_by_code.count(code))
            text += unit_to_wkt(code, error_text) + ",";
    }
    return text;
}

#undef EPSG_RUN

}  // namespace Zel::geo2
