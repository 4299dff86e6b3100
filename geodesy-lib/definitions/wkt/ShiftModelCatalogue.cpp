/*
 * Turns the text of a model-information WKT file into a shift_model_info entry and answers
 * look-ups over a shared list of such entries. Folder reading parses one file at a time and keeps
 * the entries whose text reads; a list takes whatever its loader returns on the first load() and
 * searches it in list order through predicates. The best-match look-ups collect their candidates
 * under the shared lock, then rank them by area and priority after that lock is released. An entry
 * can also hand its fields on as grid-model parameters, which needs a ZEL identifier other than 0.
 */
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/wkt/WktDialect.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>

namespace Zel::geo2::wkt {

namespace fs = std::filesystem;

namespace {

// Depth first, testing the node itself before its children, so a TRANSFORM is found both as the
// root and nested in another node. The pointer leads into the caller's tree and is valid only as
// long as that tree.
const wkt_object* find_shift_below(const wkt_object& node, const char* keyword)
{
    if (node.keyword == keyword)
        return &node;
    for (const wkt_object& c : node.children)
        if (const wkt_object* hit = find_shift_below(c, keyword))
            return hit;
    return nullptr;
}

// Value 0 of an AUTHORITY is its name and value 1 its code. A result of 0 means "no EPSG code"
// throughout this code.
int shift_epsg_code_of(const wkt_object& node)
{
    const wkt_object* a = node.find_child_with_value("AUTHORITY", "EPSG");
    return a ? a->get_int(1) : 0;
}

std::string stem_of(const std::string& path)
{
    // On POSIX systems std::filesystem takes a backslash as an ordinary character, so
    // "grids\abc.las" would keep its folder in the stem. With slashes it gives "abc" on every
    // platform.
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return fs::path(p).stem().string();
}

bool ends_with(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Brings the two component files of one grid to a common key: "gridX2C" and "gridY2C" both become
// "grid", as do "gridE" and "gridN". The comparison is case-sensitive. The suffix in three must be
// exactly three characters long, because that many are cut off.
std::string without_component(std::string stem, const char* three, const char* first, const char* second)
{
    if (ends_with(stem, three))
        stem.resize(stem.size() - 3);
    else if (!stem.empty() && (stem.back() == *first || stem.back() == *second))
        stem.pop_back();
    return stem;
}

// The numbers of the SPHEROID node come first; its name is looked up only when read_spheroid
// rejects them.
datum_ellipsoid ellipsoid_below(const wkt_object& geogcs)
{
    const wkt_object* spheroid = find_shift_below(geogcs, "SPHEROID");
    if (!spheroid)
        return datum_ellipsoid_from_name(std::string());
    wkt_reader reader;
    datum_ellipsoid e;
    if (reader.read_spheroid(*spheroid, e))
        return e;
    return datum_ellipsoid_from_name(unescape_quotes(spheroid->name()));
}

}  // namespace

std::optional<model_id> hex_authority_id(const std::string& text)
{
    try {
        return parse_hex_id(text);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

void shift_model_info::reset()
{
    datum_ellipsoid source = source_ellipsoid;
    datum_ellipsoid target = target_ellipsoid;
    *this = shift_model_info();
    source_ellipsoid = source;
    target_ellipsoid = target;
}

// Nothing is reset first: an entry used for a second text keeps each field that text does not set,
// so call reset() in between. A false result can leave the name and the transformation code
// already changed.
bool shift_model_info::read(const std::string& text)
{
    const wkt_object root(text);
    const wkt_object* transform = find_shift_below(root, "TRANSFORM");
    if (!transform)
        return false;
    name = unescape_quotes(transform->name());
    texts[4] = name;
    transformation_code = shift_epsg_code_of(*transform);
    if (const wkt_object* zel = transform->find_child_with_value("AUTHORITY", "ZEL")) {
        const std::string code = zel->get_string(1);
        // The length decides the notation: up to 8 characters are decimal, longer codes
        // hexadecimal. "12345678" is therefore a decimal code while "123456789" is read as
        // hexadecimal digits. Eight decimal digits always fit the 32-bit value.
        if (code.size() < 9) {
            std::int32_t v = 0;
            const char* first = code.data();
            // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped
            // over here.
            if (!code.empty() && code.front() == '+')
                ++first;
            const auto [end, error] = std::from_chars(first, code.data() + code.size(), v);
            // The whole code must be consumed: "12a" stops at the "a" and fails, and so does an
            // empty code or a lone "+".
            if (error != std::errc() || end != code.data() + code.size() || first == code.data() + code.size())
                return false;
            id = id_of_code(v);
            id_is_code = true;
        } else {
            const std::optional<model_id> parsed = hex_authority_id(code);
            if (!parsed)
                return false;
            id = *parsed;
            id_is_code = false;
        }
    }
    // Order gives the roles: the first GEOGCS is the source and a later one the target. With a
    // single GEOGCS target_code keeps its 0, which leads to the PROJCS case further down.
    bool first_system = true;
    for (const wkt_object& c : transform->children) {
        if (c.keyword == "GEOGCS") {
            if (first_system) {
                source_code = shift_epsg_code_of(c);
                texts[6] = unescape_quotes(c.name());
                source_ellipsoid = ellipsoid_below(c);
                first_system = false;
            } else {
                target_code = shift_epsg_code_of(c);
                texts[8] = unescape_quotes(c.name());
                target_ellipsoid = ellipsoid_below(c);
            }
            continue;
        }
        // A PARAM_MT directly below the TRANSFORM is taken whatever its name; inside a CONCAT_MT
        // only the one named grid_shift counts.
        const wkt_object* shift = nullptr;
        if (c.keyword == "PARAM_MT")
            shift = &c;
        else if (c.keyword == "CONCAT_MT")
            shift = c.find_child_with_value("PARAM_MT", "grid_shift");
        if (!shift)
            continue;
        method_code = shift_epsg_code_of(*shift);
        for (const wkt_object& p : shift->children) {
            if (p.keyword != "PARAMETER")
                continue;
            const std::string parameter = text::lower_ascii(unescape_quotes(p.name()));
            const std::string value = unescape_quotes(p.get_string(1));
            if (parameter == "transformation_accuracy") {
                // The flag, not the value, records that an accuracy was given, so an accuracy of 0
                // still reaches to_grid_model_parameters.
                has_accuracy = true;
                accuracy = leading_double(value);
                if (const wkt_object* u = p.find_child("UNIT"))
                    read_unit(*u, accuracy_unit);
            } else if (parameter.find("_file") != std::string::npos) {
                // Split grids name one file per component, and both files should lead to one key.
                // "a/shift.las" and "a/shift.los" both give "shift", so it does not matter which
                // parameter comes last. Any other "_file" parameter keeps its value whole, with
                // folder and extension.
                if (parameter == "latitude_difference_file" || parameter == "longitude_difference_file")
                    file_key = stem_of(value);
                else if (parameter == "easting_difference_file")
                    file_key = without_component(stem_of(value), "X2C", "E", "X");
                else if (parameter == "northing_difference_file")
                    file_key = without_component(stem_of(value), "Y2C", "N", "Y");
                else
                    file_key = value;
            }
        }
    }
    // Text 9 is the WKT that transformation_wkt hands out. With a target code it is the file's
    // text unchanged; otherwise it is built from the PROJCS, and it is not set when there is no
    // PROJCS or no PARAM_MT.
    if (target_code != 0) {
        texts[9] = text;
    } else if (const wkt_object* projcs = find_shift_below(root, "PROJCS")) {
        texts[5] = unescape_quotes(projcs->name());
        projected_code = shift_epsg_code_of(*projcs);
        // This is the first PARAM_MT of the whole document, which need not be the grid_shift
        // picked above when a CONCAT_MT holds several.
        if (const wkt_object* param = find_shift_below(root, "PARAM_MT")) {
            // Works on a copy, since the parsed tree is const. A PROJCS "P" below a TRANSFORM "T"
            // is renamed "P - T", loses its EPSG authority because it is no longer the plain
            // system of that code, and gains the shift method and the ZEL authority.
            wkt_object tree = *projcs;
            tree.set_quoted_value(0, escape_quotes(texts[5] + " - " + name));
            tree.remove_all_with_value("AUTHORITY", "EPSG");
            tree.add_child(*param);
            if (const wkt_object* zel = transform->find_child_with_value("AUTHORITY", "ZEL"))
                tree.add_child(*zel);
            texts[9] = tree.to_text(false);
        }
    }
    return true;
}

grid_model_parameters shift_model_info::to_grid_model_parameters() const
{
    grid_model_parameters p;
    // An id of 0 is what an entry without a ZEL authority has; a ZEL code of "0" is treated the
    // same way.
    if (id == 0)
        return p;
    p.set_model_code(id_to_code(id), false);
    p.set_name(name);
    if (transformation_code != 0)
        p.set_authority(authority("EPSG", transformation_code));
    if (method_code != 0)
        p.set_method_authority(authority("EPSG", method_code));
    p.set_model_kind(3, false);
    p.set_geoid_model_file(file_key, false);
    // The grid folder is the folder of the model-information file: "/data/a/m.wkt" gives
    // "/data/a", and a path without a separator gives an empty folder.
    std::string folder = texts[10];
    const std::size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    p.set_grid_file(folder, false);
    p.set_file_format(texts[0], false);
    p.set_shift_kind(texts[2], false);
    if (file_unit.factor > factor_tolerance && !file_unit.name().empty())
        p.set_unit(file_unit, false);
    if (accuracy_unit.factor > factor_tolerance && !accuracy_unit.name().empty())
        p.set_model_unit_of_model(accuracy_unit);
    if (has_accuracy)
        p.set_parameter26_value(accuracy, false);
    // A flattening of 0, a sphere, passes this test. Only without usable numbers does the name of
    // the source GEOGCS stand in for them.
    if (source_ellipsoid.semi_major_axis > 0.0 && source_ellipsoid.flattening >= 0.0)
        p.set_ellipsoid_as_parameter_8(source_ellipsoid, false);
    else if (!texts[6].empty())
        p.set_ellipsoid_by_name(texts[6], false);
    if (target_ellipsoid.semi_major_axis > 0.0 && target_ellipsoid.flattening >= 0.0)
        p.set_second_ellipsoid(target_ellipsoid, false);
    else if (!texts[8].empty())
        p.set_ellipsoid_by_name(texts[8], false);
    if (!texts[6].empty())
        p.set_source_datum_name(texts[6], false);
    if (!texts[8].empty())
        p.set_target_datum_name(texts[8], false);
    if (!texts[5].empty())
        p.set_text_12(texts[5], false);
    if (!area_name.empty()) {
        // Only the name belongs to the entry; the limits stay those of the whole world.
        radian_area world = epsg_world_area();
        world.set_name(area_name);
        p.set_area(world);
    }
    return p;
}

// --- the list ------------------------------------------------------------------------------------

void shift_model_list::set_loader(loader l)
{
    std::unique_lock lock(mutex);
    load_entries = std::move(l);
}

void shift_model_list::load()
{
    std::unique_lock lock(mutex);
    if (loaded)
        return;
    // Set before the loader runs, so a loader that throws is not tried again until clear(). A
    // load() without a loader counts as loaded too: a loader set afterwards also waits for
    // clear(). The loader must not call this list, whose exclusive lock is held meanwhile.
    loaded = true;
    if (load_entries) {
        ++loads;
        entries = load_entries();
    }
}

std::size_t shift_model_list::times_loaded() const
{
    std::shared_lock lock(mutex);
    return loads;
}

void shift_model_list::clear()
{
    // Only the list's own pointers go, and the next load() runs the loader again. The count of
    // times_loaded is kept.
    std::unique_lock lock(mutex);
    loaded = false;
    entries.clear();
}

bool shift_model_list::empty() const
{
    std::shared_lock lock(mutex);
    return entries.empty();
}

// The predicate runs under the shared lock and must not call this list's members, which would lock
// the same mutex again. Null entries are skipped, so the predicate can take a reference.
shift_model_entry shift_model_list::find_first(const std::function<bool(const shift_model_info&)>& predicate) const
{
    std::shared_lock lock(mutex);
    for (const shift_model_entry& e : entries)
        if (e && predicate(*e))
            return e;
    return nullptr;
}

std::vector<shift_model_entry>
shift_model_list::find_all(const std::function<bool(const shift_model_info&)>& predicate) const
{
    std::shared_lock lock(mutex);
    std::vector<shift_model_entry> out;
    for (const shift_model_entry& e : entries)
        if (e && predicate(*e))
            out.push_back(e);
    return out;
}

shift_model_entry shift_model_list::find(model_id id) const
{
    return find_first([id](const shift_model_info& e) { return e.id == id; });
}

// Entries without an EPSG code hold 0, so asking for 0 returns the first of those. The same goes
// for find() with id 0.
shift_model_entry shift_model_list::find_by_code(int code) const
{
    return find_first([code](const shift_model_info& e) { return e.transformation_code == code; });
}

shift_model_entry shift_model_list::find_by_name(const std::string& name) const
{
    return find_first([&name](const shift_model_info& e) { return e.name == name; });
}

shift_model_entry shift_model_list::find_by_file(const std::string& file_key) const
{
    return find_first([&file_key](const shift_model_info& e) { return e.file_key == file_key; });
}

std::string shift_model_list::file_of(model_id id) const
{
    const shift_model_entry e = find(id);
    return e ? e->file_key : std::string();
}

bool shift_model_list::inside(const shift_model_info& e, double longitude, double latitude) const
{
    if (longitude == -999.0 || latitude == -999.0)
        return true;
    // The test is copied under the lock and called after its release, so a slow test holds up no
    // load() or clear(). Without a test no position is inside.
    area_test test;
    {
        std::shared_lock lock(mutex);
        test = contains;
    }
    return test && test(e.area_name, longitude, latitude);
}

shift_model_entry shift_model_list::best_of(const std::vector<shift_model_entry>& found, double longitude,
                                            double latitude) const
{
    shift_model_entry best;
    // The strict comparison keeps the earlier entry on a tie: priorities 2, 5, 5 give the second
    // entry. The entries come from find_all and are not null.
    for (const shift_model_entry& e : found)
        if (inside(*e, longitude, latitude) && (!best || e->priority > best->priority))
            best = e;
    return best;
}

// A request for 4326 to 4258 also finds an entry stored as 4258 to 4326, so the caller has to
// compare source_code to learn the direction.
shift_model_entry shift_model_list::find_best(int source_code, int target_code, double longitude, double latitude) const
{
    return best_of(find_all([=](const shift_model_info& e) {
                       return (e.source_code == source_code && e.target_code == target_code) ||
                              (e.source_code == target_code && e.target_code == source_code);
                   }),
                   longitude, latitude);
}

// Both fields default to 0, so a code of 0 matches each entry that leaves either one unset.
shift_model_entry shift_model_list::find_best_projected(int projected_code, double longitude, double latitude) const
{
    return best_of(find_all([=](const shift_model_info& e) {
                       return e.projected_code == projected_code || e.second_projected_code == projected_code;
                   }),
                   longitude, latitude);
}

std::vector<shift_model_entry> read_shift_model_folders(const std::vector<std::string>& folders)
{
    std::vector<shift_model_entry> out;
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::vector<fs::path> files;
        // A folder that cannot be opened adds nothing, and an error while stepping on ends that
        // folder but keeps the files already gathered. An error from is_regular_file only skips
        // that entry, because increment sets ec anew before the loop tests it.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && text::equals_no_case(it->path().extension().string(), ".wkt"))
                files.push_back(it->path());
        // The order of a directory iteration is unspecified. Sorting makes the first match, and
        // the winner among equal priorities, the same on every run; between folders, the order of
        // the argument decides.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::optional<std::string> text = text::read_model_entry(file.string());
            auto entry = std::make_shared<shift_model_info>();
            if (text && entry->read(*text)) {
                // to_grid_model_parameters takes the grid folder from this path, so it has to be
                // set before the entry goes into the list as const.
                entry->texts[10] = file.string();
                out.push_back(std::move(entry));
            }
        }
    }
    return out;
}

shift_model_list& default_shift_model_list()
{
    static shift_model_list list;
    return list;
}

}  // namespace Zel::geo2::wkt
