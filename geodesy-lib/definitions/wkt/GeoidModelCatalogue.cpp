/*
 * Turns WKT TRANSFORM entries into geoid model records and looks them up. Entries come from two
 * sources: .wkt files in the geoid folders and texts generated from the EPSG dataset; both pass
 * through geoid_model_info::read, which accepts or rejects a whole entry. geoid_model_list
 * searches the folders first and the dataset after them, while reading the dataset in turn asks
 * the folder catalogue which codes to skip. A record can then be converted to grid parameters or
 * written back as WKT. Files that are left out are noted under a mutex until
 * take_geoid_catalogue_problems collects them.
 */
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/TextHelpers.h"

#include "geodesy-lib/definitions/wkt/EpsgDatasetResource.h"
#include "geodesy-lib/definitions/wkt/WktDialect.h"
#include "geodesy-lib/definitions/wkt/GeoidModelTransforms.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/epsg/dataset/EpsgPredefinedSources.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/definitions/wkt/WktReading.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "platform/Error.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <optional>
#include <mutex>

namespace Zel::geo2::wkt {

namespace fs = std::filesystem;

namespace {

// A terrain-model TIN, as the geoid factory tells one without an interpolation: by its format or file.
bool is_tin_model(const std::string& format, const std::string& file)
{
    for (const char* tin : {"zgf", "pro"})
        if (text::contains_no_case(format, tin))
            return true;
    for (const char* tin : {".zgf", ".pro"})
        if (text::contains_no_case(file, tin))
            return true;
    return false;
}

// Searches depth first from the node itself and returns the first match, or null. The depth limit
// bounds the recursion on deeply nested input.
const wkt_object* find_below(const wkt_object& node, const char* keyword, int depth = 0)
{
    if (node.keyword == keyword)
        return &node;
    if (depth > max_wkt_depth)
        return nullptr;
    for (const wkt_object& c : node.children)
        if (const wkt_object* hit = find_below(c, keyword, depth + 1))
            return hit;
    return nullptr;
}

wkt_object* find_below(wkt_object& node, const char* keyword)
{
    // The cast only takes away the const added for the call, since the node came in as modifiable.
    return const_cast<wkt_object*>(find_below(static_cast<const wkt_object&>(node), keyword));
}

// Removes the node's own AUTHORITY["ZEL",…] children; the authorities of nested systems stay.
void remove_own_zel_authorities(wkt_object& node)
{
    std::erase_if(node.children, [](const wkt_object& c) {
        return c.keyword == "AUTHORITY" && unescape_quotes(c.get_string(0)) == "ZEL";
    });
}

// The node's own AUTHORITY whose authority name is `authority` (not one that merely holds the
// word among its values).
const wkt_object* authority_of(const wkt_object& node, const char* authority)
{
    for (const wkt_object& c : node.children)
        if (c.keyword == "AUTHORITY" && unescape_quotes(c.get_string(0)) == authority)
            return &c;
    return nullptr;
}

// 0 stands for no node as well as for no EPSG authority, so callers may pass the result of a
// failed search.
std::int32_t epsg_code_of(const wkt_object* node)
{
    if (!node)
        return 0;
    const wkt_object* a = authority_of(*node, "EPSG");
    return a ? a->get_int(1) : 0;
}

std::string name_of(const wkt_object* node) { return node ? unescape_quotes(node->name()) : std::string(); }

// Looks at direct children only. The parameter's name is its value 0 and its content value 1,
// which is why callers read index 1.
const wkt_object* parameter(const wkt_object& method, const char* name)
{
    for (const wkt_object& c : method.children)
        if (c.keyword == "PARAMETER" && unescape_quotes(c.name()) == name)
            return &c;
    return nullptr;
}

// Unlike parameter, this searches all levels below the node, but does not test the node itself.
const wkt_object* parameter_below(const wkt_object& node, const char* name, int depth = 0)
{
    if (depth > max_wkt_depth)
        return nullptr;
    for (const wkt_object& c : node.children) {
        if (c.keyword == "PARAMETER" && unescape_quotes(c.name()) == name)
            return &c;
        if (const wkt_object* hit = parameter_below(c, name, depth + 1))
            return hit;
    }
    return nullptr;
}

std::string parameter_text(const wkt_object& method, const char* name)
{
    const wkt_object* p = parameter(method, name);
    return p ? unescape_quotes(p->get_string(1)) : std::string();
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A decimal code of up to 8 characters: leading blanks and a sign allowed.
bool decimal_code(const std::string& code, model_id& id)
{
    std::size_t at = code.find_first_not_of(' ');
    if (at == std::string::npos)
        return false;
    bool negative = false;
    // The sign is taken here because std::from_chars does not accept a leading plus.
    if (code[at] == '+' || code[at] == '-') {
        negative = code[at] == '-';
        ++at;
    }
    std::int64_t v = 0;
    const auto [end, error] = std::from_chars(code.data() + at, code.data() + code.size(), v);
    if (error != std::errc() || end == code.data() + at)
        return false;
    // Only blanks may follow the digits: " 12 " gives 12, while "12a" is refused and leaves id
    // untouched.
    for (const char* rest = end; rest != code.data() + code.size(); ++rest)
        if (*rest != ' ')
            return false;
    if (negative)
        v = -v;
    id = id_of_code(v);
    return true;
}

}  // namespace

// Gives the PARAM_MT text for the two local model ids and an empty string for any other id. The
// parameter names must match those geoid_model_info::read looks for, as the text is parsed by it
// later.
std::string local_model_method_wkt(const std::string& file_name, int id)
{
    if (id != local_geoid_height_model && id != local_height_level_model)
        return {};
    const bool geoid = id == local_geoid_height_model;
    const std::string metre = R"(UNIT["meter",1,AUTHORITY["EPSG","9001"]])";
    wkt_object method(std::string("PARAM_MT[\"") + (geoid ? "Geoid_Height_Model" : "Height_Correction_Model") +
                      "\",PARAMETER[\"geoid_model_name\",\"" + (geoid ? "Geoid Height" : "Height Level") +
                      "\"],PARAMETER[\"geoid_model_file\",\"" + escape_quotes(file_name) +
                      "\"],PARAMETER[\"file_format\",\"ZGF\"],"
                      "PARAMETER[\"file_type\",\"binary\"],PARAMETER[\"file_unit\"," +
                      metre +
                      "],PARAMETER[\"interpolation_method\",\"tin\"],PARAMETER[\"transformation_accuracy\",0.05," +
                      metre + "],PARAMETER[\"zel_id\",\"" + std::to_string(id) + "\"]," + metre + "]");
    // Parsing the pieces and writing them again gives the same layout as other texts written by
    // to_text.
    return method.to_text(false);
}

// Builds a complete TRANSFORM in the child order that geoid_model_info::read expects: method,
// horizontal system, vertical systems, then the ZEL authority. It is empty when the id is not one
// of the two local models.
std::string make_local_model_transform_wkt(epsg_dataset_reader& reader, const std::string& file_name, int id,
                                           std::int32_t horizontal_code, std::int32_t vertical_code)
{
    const std::string method = local_model_method_wkt(file_name, id);
    if (method.empty())
        return {};
    wkt_object transform;
    transform.keyword = "TRANSFORM";
    transform.add_quoted(escape_quotes(
        (id == local_geoid_height_model ? "Local Geoid Height Model - " : "Local Height Level Model - ") + file_name));
    transform.add_child(wkt_object(method));
    std::string error;
    transform.add_child(wkt_object(reader.crs_to_wkt(horizontal_code, false, 0, error)));
    // A height level model leads from one height system to another, so a local VERT_CS is put
    // before the target. read takes the last VERT_CS as the target and the one before it as the
    // source.
    if (id == local_height_level_model)
        transform.add_child(wkt_object(
            R"(VERT_CS["Local Height Level",VERT_DATUM["Local Height Level Model",2005],AXIS["height",UP],UNIT["meter",1,AUTHORITY["EPSG","9001"]]])"));
    transform.add_child(wkt_object(reader.crs_to_wkt(vertical_code, false, 0, error)));
    wkt_object zel;
    zel.keyword = "AUTHORITY";
    zel.add_quoted("ZEL");
    zel.add_quoted(std::to_string(id));
    transform.add_child(zel);
    return transform.to_text(false);
}

// Takes the first run of digits as a year: "geoid2012b" gives 2012, "egm96" gives 1996 and
// "geoid09" gives 2009. A name without digits gives -1, which ranks below any year found this way.
std::int32_t year_of_file_name(const std::string& file_name)
{
    const std::size_t first = file_name.find_first_of("0123456789");
    if (first == std::string::npos)
        return -1;
    std::int64_t value = 0;
    // Capping at each digit keeps a long run of digits from overflowing and lets the result fit
    // into 32 bits.
    for (std::size_t i = first; i < file_name.size() && std::isdigit(static_cast<unsigned char>(file_name[i])); ++i)
        value = std::min<std::int64_t>(value * 10 + (file_name[i] - '0'), 2147483647);
    if (value < 20)
        value += 2000;
    else if (value < 100)
        value += 1900;
    return static_cast<std::int32_t>(value);
}

// Fills the record from a WKT text, or leaves it reset and returns false. The previous content is
// dropped first, except source_file, which is not part of the text and so survives success and
// failure alike.
bool geoid_model_info::read(const std::string& given)
{
    const std::string kept_source = source_file;
    *this = geoid_model_info();
    source_file = kept_source;
    const auto fail = [&] {
        *this = geoid_model_info();
        source_file = kept_source;
        return false;
    };
    // The pointers taken below refer into this member tree, so it must not be assigned again
    // before the last of them is used.
    wkt = wkt_object(given);
    const wkt_object* transform = find_below(wkt, "TRANSFORM");
    if (!transform)
        return fail();
    transform_name = name_of(transform);
    name = display_name = transform_name;

    const wkt_object* method = nullptr;
    const wkt_object* horizontal = nullptr;
    const wkt_object* geographic = nullptr;
    const wkt_object* source_vertical = nullptr;
    const wkt_object* vertical = nullptr;
    for (const wkt_object& c : transform->children) {
        // A concatenated method counts as the geoid method followed by a vertical offset; the
        // first PARAM_MT inside it describes the model.
        if (c.keyword == "CONCAT_MT") {
            method = c.find_child("PARAM_MT");
            has_vertical_offset = true;
        } else if (c.keyword == "PARAM_MT") {
            method = &c;
        } else if (c.keyword == "PROJCS" || c.keyword == "FITTED_CS") {
            horizontal = &c;
            // Without an earlier VERT_CS the heights start from the geographic system, so it
            // stands in as the vertical source.
            geographic = source_vertical = c.find_child("GEOGCS");
        } else if (c.keyword == "GEOGCS") {
            horizontal = geographic = source_vertical = &c;
        } else if (c.keyword == "VERT_CS") {
            // With two VERT_CS children the first becomes the source and the second the target.
            if (vertical)
                source_vertical = vertical;
            vertical = &c;
        }
    }
    // An entry lacking any of these parts is rejected whole, so no half-filled record gets into a
    // catalogue.
    if (!method || !geographic || !horizontal || !source_vertical || !vertical)
        return fail();

    vertical_epsg_code = epsg_code_of(vertical);
    geographic_epsg_code = epsg_code_of(geographic);
    horizontal_epsg_code = epsg_code_of(horizontal);
    transform_epsg_code = epsg_code_of(transform);
    method_epsg_code = epsg_code_of(method);
    vertical_crs_name = name_of(vertical);
    geographic_crs_name = name_of(geographic);
    method_name = name_of(method);
    display_name = transform_name + " - " + vertical_crs_name + " - " + vertical_crs_name;

    if (const wkt_object* zel = authority_of(*transform, "ZEL")) {
        const std::string code = unescape_quotes(zel->get_string(1));
        // The length tells the two forms apart: more than 8 characters is read as a hexadecimal
        // id, anything shorter as a decimal code. One that cannot be parsed rejects the entry.
        if (code.size() > 8) {
            const std::optional<model_id> parsed = hex_authority_id(code);
            if (!parsed)
                return fail();
            zel_id = *parsed;
            id_is_code = false;
        } else {
            if (!decimal_code(code, zel_id))
                return fail();
            id_is_code = true;
        }
    } else if (const wkt_object* p = parameter_below(*transform, "zel_id")) {
        decimal_code(unescape_quotes(p->get_string(1)), zel_id);
    }

    geoid_model_file = parameter_text(*method, "geoid_model_file");
    if (const wkt_object* model_name = parameter(*method, "geoid_model_name")) {
        // Builds the display name from both names, using the last pair of parentheses in each.
        // Model "Geoid 99 (Conus)" and transform "NAD83 to NAVD88 (1)" give the area "Conus" and
        // the display name "Conus - Geoid 99 - NAD83 to NAVD88". The member name keeps its
        // parentheses, so find_by_name needs the full form.
        name = unescape_quotes(model_name->get_string(1));
        std::string t = transform_name;
        const std::size_t open_t = t.rfind('('), close_t = t.rfind(')');
        if (open_t != std::string::npos && close_t != std::string::npos && open_t < close_t)
            t.erase(open_t, close_t - open_t + 1);
        t = trimmed(t);
        std::string m = name;
        const std::size_t open_m = m.rfind('('), close_m = m.rfind(')');
        if (open_m != std::string::npos && close_m != std::string::npos && open_m < close_m) {
            area_name = m.substr(open_m + 1, close_m - open_m - 1);
            m.erase(open_m, close_m - open_m + 1);
            m = area_name + " - " + trimmed(m);
        }
        display_name = m;
        if (!t.empty())
            display_name += " - " + t;
        if (has_vertical_offset)
            display_name += " + Vertical Offset";
    } else {
        name = geoid_model_file;
    }
    file_format = parameter_text(*method, "file_format");
    file_type = parameter_text(*method, "file_type");
    interpolation_method = parameter_text(*method, "interpolation_method");
    // The unit of the file is a child node of its parameter, whereas the model's unit is a direct
    // child of the method.
    if (const wkt_object* p = parameter(*method, "file_unit"); p && !p->children.empty())
        read_unit(p->children.front(), file_unit);
    if (const wkt_object* u = method->find_child("UNIT"))
        read_unit(*u, model_unit);
    if (const wkt_object* p = parameter(*method, "data_mask")) {
        has_data_mask = true;
        data_mask = leading_double(unescape_quotes(p->get_string(1)));
    }
    if (const wkt_object* p = parameter(*method, "transformation_accuracy")) {
        has_transformation_accuracy = true;
        transformation_accuracy = leading_double(unescape_quotes(p->get_string(1)));
    }
    // A year stated in the entry wins; otherwise it is derived from the digits in the model's file
    // name. find_vertical ranks entries by it.
    if (const wkt_object* p = parameter(*method, "reference_year"))
        reference_year = static_cast<std::int32_t>(leading_double(unescape_quotes(p->get_string(1))));
    else
        reference_year = year_of_file_name(geoid_model_file);
    text = given;
    return true;
}

// Converts the record to grid parameters. An entry without an id yields parameters with an unset
// code and none of its other data.
grid_model_parameters geoid_model_info::to_grid_model_parameters() const
{
    if (zel_id == 0)
        return grid_model_parameters::construct_with_unset_code();
    grid_model_parameters p;
    p.set_model_code(id_to_code(zel_id), false);
    p.set_name(name);
    if (transform_epsg_code != 0)
        p.set_authority(authority("EPSG", transform_epsg_code));
    if (method_epsg_code != 0)
        p.set_method_authority(authority("EPSG", method_epsg_code));
    p.set_model_kind(method_name == "Geoid_Height_Model"        ? 11
                     : method_name == "Height_Correction_Model" ? 12
                                                                : 1,
                     false);
    p.set_geoid_model_file(geoid_model_file, false);
    // Passes the folder of the .wkt file the entry came from, or an empty string for entries that
    // did not come from a file.
    p.set_grid_file(source_file.empty() ? std::string() : fs::path(source_file).parent_path().string(), false);
    p.set_file_format(file_format, false);
    // An entry that names no interpolation (as PROJ's own EPSG entries) is a grid read bilinearly,
    // as PROJ reads it; terrain-model TINs are told by their format or file.
    const std::string interpolation = interpolation_method.empty() && !is_tin_model(file_format, geoid_model_file)
                                          ? "bilinear"
                                          : interpolation_method;
    p.set_shift_kind(interpolation, false);
    p.set_interpolation_method(interpolation, false);
    // A factor at or below the tolerance means that no usable unit was read, so the parameters
    // keep what they had.
    if (file_unit.factor > factor_tolerance)
        p.set_unit(file_unit, false);
    if (model_unit.factor > factor_tolerance)
        p.set_model_unit_of_model(model_unit);
    if (has_data_mask)
        p.set_data_mask(data_mask, false);
    if (has_transformation_accuracy)
        p.set_parameter26_value(transformation_accuracy, false);

    // The ellipsoid of the horizontal system's geographic part.
    const wkt_object* geographic = nullptr;
    if (const wkt_object* transform = find_below(wkt, "TRANSFORM"))
        for (const wkt_object& c : transform->children) {
            if (c.keyword == "GEOGCS")
                geographic = &c;
            else if (c.keyword == "PROJCS" || c.keyword == "FITTED_CS")
                geographic = c.find_child("GEOGCS");
            if (geographic)
                break;
        }
    const wkt_object* spheroid = geographic ? find_below(*geographic, "SPHEROID") : nullptr;
    datum_ellipsoid e;
    wkt_reader reader;
    // The ellipsoid of the entry is used only if it could be read with a positive axis and a
    // flattening that is not negative. Otherwise the name of the geographic system has to select
    // one.
    if (spheroid && reader.read_spheroid(*spheroid, e) && e.semi_major_axis > 0.0 && e.flattening >= 0.0) {
        p.set_ellipsoid_as_parameter_8(e, false);
        if (!geographic_crs_name.empty())
            p.set_source_datum_name(geographic_crs_name, false);
    } else if (!geographic_crs_name.empty()) {
        p.set_ellipsoid_by_name(geographic_crs_name, false);
        p.set_source_datum_name(geographic_crs_name, false);
    }
    if (!vertical_crs_name.empty())
        p.set_target_datum_name(vertical_crs_name, false);
    if (!area_name.empty()) {
        // The entry knows its area by name only, so the area from epsg_world_area is taken and
        // given that name.
        radian_area world = epsg_world_area();
        world.set_name(area_name);
        p.set_area(world);
    }
    return p;
}

// An entry without an EPSG code returns the text it was read from unchanged. One with a code is
// written again without the transform's own ZEL authority; this works on a copy, so wkt itself
// keeps it.
std::string geoid_model_info::wkt_text() const
{
    if (transform_epsg_code == 0)
        return text;
    wkt_object copy = wkt;
    if (wkt_object* transform = find_below(copy, "TRANSFORM"))
        remove_own_zel_authorities(*transform);
    return copy.to_text(false);
}

namespace {

// Notes gathered while catalogues are read. The mutex guards both lists: pending is emptied
// whenever the notes are taken, while said only grows, so a file is reported once per run even if
// its catalogue is read again.
struct CatalogueProblems {
    std::mutex mutex;
    std::vector<std::string> pending;
    std::vector<std::string> said;  // the files named before
};

CatalogueProblems& catalogue_problems()
{
    static CatalogueProblems problems;
    return problems;
}

void note_catalogue_problem(const std::string& file, const std::string& reason)
{
    CatalogueProblems& p = catalogue_problems();
    std::lock_guard lock(p.mutex);
    if (std::find(p.said.begin(), p.said.end(), file) != p.said.end())
        return;
    p.said.push_back(file);
    p.pending.push_back(file + ": " + reason);
}

}  // namespace

// Swapping hands over the notes and empties the pending list under one lock, so a note added
// meanwhile is neither lost nor given out twice.
std::vector<std::string> take_geoid_catalogue_problems()
{
    CatalogueProblems& p = catalogue_problems();
    std::lock_guard lock(p.mutex);
    std::vector<std::string> out;
    out.swap(p.pending);
    return out;
}

// Reads each regular file with the extension ".wkt", compared exactly, in the given folders but
// not in their subfolders. A file that cannot be used is noted and passed over, whereas a folder
// that cannot be opened throws out of the whole call.
std::vector<geoid_model_entry> read_geoid_catalogue(const std::vector<std::string>& folders)
{
    std::vector<geoid_model_entry> out;
    for (const std::string& folder : folders) {
        for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
            if (!file.is_regular_file() || file.path().extension() != ".wkt")
                continue;
            const std::string path = file.path().string();
            std::string problem;
            const std::optional<std::string> text = text::read_model_entry(path, &problem);
            if (!text) {
                note_catalogue_problem(path, "left out: " + problem);
                continue;
            }
            auto entry = std::make_shared<geoid_model_info>();
            if (!entry->read(*text)) {
                note_catalogue_problem(path, "left out: it is no geoid model entry (a TRANSFORM with a method, a "
                                             "horizontal and a vertical system)");
                continue;
            }
            entry->source_file = path;
            out.push_back(std::move(entry));
        }
    }
    return out;
}

// Reads the folders one at a time so that an exception costs only the folder it came from; the
// entries of the others are kept and the error is logged.
std::vector<geoid_model_entry> read_geoid_folders(const std::vector<std::string>& folders)
{
    std::vector<geoid_model_entry> out;
    for (const std::string& folder : folders) {
        try {
            std::vector<geoid_model_entry> read = read_geoid_catalogue({folder});
            out.insert(out.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        } catch (const std::exception& e) {
            Zel::LogHandledError(Zel::LogLevel::error, "The geoid folder " + folder + " is not read", e);
        }
    }
    return out;
}

void geoid_model_list::clear()
{
    folder_catalogue.clear();
    dataset_catalogue.clear();
}

std::vector<geoid_model_entry> geoid_model_list::get_all() const
{
    std::vector<geoid_model_entry> all = folder_catalogue.get_all();
    const std::vector<geoid_model_entry> more = dataset_catalogue.get_all();
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// A model in the folders takes precedence over one in the dataset. The dataset is loaded only
// after the folders gave no match, which spares that work for the lookups they can answer.
geoid_model_entry geoid_model_list::find_first(const std::function<bool(const geoid_model_info&)>& predicate) const
{
    if (geoid_model_entry hit = folder_catalogue.find_first(predicate))
        return hit;
    dataset_catalogue.load();
    return dataset_catalogue.find_first(predicate);
}

geoid_model_entry geoid_model_list::find_by_id(model_id id) const
{
    return find_first([id](const geoid_model_info& e) { return e.zel_id == id; });
}

geoid_model_entry geoid_model_list::find_by_name(const std::string& name) const
{
    return find_first([&name](const geoid_model_info& e) { return e.name == name; });
}

geoid_model_entry geoid_model_list::find_by_epsg_code(std::int32_t code) const
{
    return find_first([code](const geoid_model_info& e) { return e.transform_epsg_code == code; });
}

// Compares with the file name as written in the entry, not with the path of the .wkt file it was
// read from.
geoid_model_entry geoid_model_list::find_by_file(const std::string& file) const
{
    return find_first([&file](const geoid_model_info& e) { return e.geoid_model_file == file; });
}

std::string geoid_model_list::model_file(model_id id) const
{
    const geoid_model_entry hit = find_by_id(id);
    return hit ? hit->geoid_model_file : std::string();
}

// Looks up ordinary ids in the catalogues, but makes a new entry for the two local model ids,
// which depend on the file given. Such an entry is not added to any catalogue. The reader comes
// through a function so that it is fetched only when an entry has to be made.
geoid_model_entry geoid_model_list::find_or_make(model_id id, const std::string& path,
                                                 const std::function<epsg_dataset_reader&()>& reader_source) const
{
    if (id != local_geoid_height_model && id != local_height_level_model)
        return find_by_id(id);
    std::string file = path;
    // Reduces the path to its last part, with either kind of slash: "C:\geo\local.zgf" becomes
    // "local.zgf". Slashes at the end go first, or the last part would be empty.
    std::replace(file.begin(), file.end(), '\\', '/');
    while (!file.empty() && file.back() == '/')
        file.pop_back();
    file = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
    auto entry = std::make_shared<geoid_model_info>();
    entry->read(make_local_model_transform_wkt(reader_source(), file, static_cast<int>(id), 4326, 5714));
    return entry;
}

// Picks the newest model that leads to the given vertical system and covers the point, or null
// when there is none.
geoid_model_entry geoid_model_list::find_vertical(epsg_dataset_reader& reader, std::int32_t vertical_code,
                                                  double longitude, double latitude) const
{
    const auto matches = [&](const geoid_model_info& e) {
        if (e.vertical_epsg_code != vertical_code)
            return false;
        // -999 in either coordinate means that no position is given, so the area is not tested.
        if (longitude == -999.0 || latitude == -999.0)
            return true;
        epsg_area area;
        return reader.area_contains_point(e.area_name, area, longitude, latitude);
    };
    std::vector<geoid_model_entry> found;
    for (const geoid_model_entry& e : folder_catalogue.get_all())
        if (matches(*e))
            found.push_back(e);
    dataset_catalogue.load();
    for (const geoid_model_entry& e : dataset_catalogue.get_all())
        if (matches(*e))
            found.push_back(e);
    geoid_model_entry best;
    for (const geoid_model_entry& e : found)
        if (!best || e->reference_year > best->reference_year)
            best = e;
    return best;
}

// One list for the whole process, made on the first call and given the function that reads the
// geoid folders.
model_info_list<geoid_model_info>& default_geoid_folder_catalogue()
{
    static model_info_list<geoid_model_info> list([] { return read_geoid_folders(get_data_folders(directory_geoid)); });
    return list;
}

std::vector<geoid_model_entry> read_geoid_dataset()
{
    model_info_list<geoid_model_info>& folders = default_geoid_folder_catalogue();
    // Tells whether a folder entry already has this code as its id, so that the dataset does not
    // offer the same model again. The folder catalogue is therefore consulted whenever the dataset
    // is read.
    const auto in_folders = [&folders](int code) {
        return folders.find_first([code](const geoid_model_info& e) { return e.zel_id == id_of_code(code); }) !=
               nullptr;
    };
    epsg_predefined_sources dataset(default_epsg_dataset());
    return read_geoid_dataset(dataset, in_folders);
}

std::vector<geoid_model_entry> read_geoid_dataset(predefined_sources& dataset, const std::function<bool(int)>& skip)
{
    std::vector<geoid_model_entry> entries;
    for (const std::string& text : geoid_model_transform_wkts(dataset, skip)) {
        auto entry = std::make_shared<geoid_model_info>();
        // A generated text that does not form a complete entry is dropped without a note, unlike a
        // file in the folders.
        if (entry->read(text))
            entries.push_back(std::move(entry));
    }
    return entries;
}

model_info_list<geoid_model_info>& default_geoid_dataset_catalogue()
{
    static model_info_list<geoid_model_info> list([] { return read_geoid_dataset(); });
    return list;
}

geoid_model_list& default_geoid_model_list()
{
    // Evaluating the arguments creates both catalogues before the list, so at exit the list is
    // destroyed before them.
    static geoid_model_list list(default_geoid_folder_catalogue(), default_geoid_dataset_catalogue());
    return list;
}

}  // namespace Zel::geo2::wkt
