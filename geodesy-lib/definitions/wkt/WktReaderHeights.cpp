/*
 * Turns the height side of a WKT text into candidate height models on a vertical datum, each tied
 * to a horizontal datum by name and index. read_vertical_transformation settles that horizontal
 * datum first, then passes the model nodes to read_vertical_model, which builds a fixed offset
 * itself or gets a geoid record from read_geoid_model. Datums go into the shared coordinate
 * manager and candidates into the caller's vertical datum while reading goes on, so a failure
 * part-way leaves earlier additions in place. Areas of use are read independently of this path.
 */
#include "geodesy-lib/definitions/wkt/WktReader.h"

#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/wkt/ProjectionFactory.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/definitions/wkt/WktReaderNodes.h"
#include "geodesy-lib/operations/GeographicTransformation.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/NorwayOffshore.h"
#include "geodesy-lib/operations/Polynomial.h"
#include "geodesy-lib/operations/grids/GridLoader.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>

namespace Zel::geo2::wkt {

namespace {

// The geoid the factory makes of a record, when the grid machinery can load its file format: a
// TIN loader for TIN geoids (the TIN formats register at library start-up), a grid loader for the
// others. Null otherwise.
std::unique_ptr<geoid> make_checked_geoid(const height_model& m)
{
    // A format that is given but unknown is refused before the factory runs; an empty one passes,
    // leaving the factory to settle the format.
    if (!m.file_format.empty() && grid_file_format_from_name(m.file_format) < 0)
        return nullptr;
    std::unique_ptr<geoid> g = create_geoid(geoid_model_description(m));
    if (!g)
        return nullptr;
    // From here the format of the geoid itself counts, not the text in the record. A negative
    // file_format means the geoid has none to look up, and it is returned without a loader test.
    const std::string format = g->file_format >= 0 ? text::lower_ascii(g->get_file_format_name()) : std::string();
    if (format.empty())
        return g;
    // "zgf" and "pro" are accepted for a TIN geoid without a registered loader; other TIN formats
    // need one.
    if (dynamic_cast<const geoid_tin*>(g.get()))
        return format == "zgf" || format == "pro" || find_tin_loader(format) ? std::move(g) : nullptr;
    return find_grid_loader(format) ? std::move(g) : nullptr;
}

// Case ignored, blanks and underscores alike.
bool normalised_equal(const std::string& value, const std::string& text)
{
    // Leading whitespace is skipped in the value only, and trailing blanks still count: " Vertical
    // offset" equals "Vertical_Offset", but "Vertical_Offset " becomes "vertical_offset_" and does
    // not.
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r')))
        ++i;
    const auto norm = [](std::string s) {
        s = text::lower_ascii(std::move(s));
        for (char& c : s)
            if (c == ' ')
                c = '_';
        return s;
    };
    return norm(value.substr(i)) == norm(text);
}

// Counts the node itself as well as every descendant, at any depth.
int count_below(const wkt_object& node, const char* keyword)
{
    int n = node.is_keyword(keyword) ? 1 : 0;
    for (const wkt_object& c : node.children)
        n += count_below(c, keyword);
    return n;
}

}  // namespace

// --- vertical transformations, height models, areas ----------------------------------------------

bool wkt_reader::is_fixed_height_offset_name(const std::string& name)
{
    return normalised_equal(name, "Fixed_Height_Offset") || normalised_equal(name, "Vertical_Offset");
}

bool wkt_reader::is_geoid_model_name(const std::string& name)
{
    return normalised_equal(name, "Geoid_Height_Model") || normalised_equal(name, "Height_Correction_Model");
}

bool wkt_reader::is_horizontal_offset_name(const std::string& name)
{
    return normalised_equal(name, "Horizontal_Offset_Model") || reader_nodes::trimmed_prefix(name, "grid_shift");
}

// Looks at direct children only. A caller can walk through repeated keywords by passing the last
// result plus one; a start past the end gives -1, and a negative start counts as 0.
int wkt_reader::find_child_index(const std::string& keyword, const std::vector<wkt_object>& children, int start)
{
    for (int i = start < 0 ? 0 : start; i < static_cast<int>(children.size()); ++i)
        if (children[static_cast<std::size_t>(i)].is_keyword(keyword))
            return i;
    return -1;
}

// Maps a parameter name to the number read_geoid_model switches on; 26 is also the number
// read_vertical_model marks present for the accuracy. Geoid and shift spellings share a number, so
// "geoid_model_file" and "shift_model_file" both give 14. The match is exact, case included, and
// -1 means the name is not known.
int wkt_reader::grid_model_parameter_id(const std::string& name)
{
    if (name == "zel_id")
        return 0;
    if (name == "geoid_model_name" || name == "shift_model_name")
        return 1;
    if (name == "model_datum_name" || name == "ellipsoid")
        return 7;
    if (name == "geoid_model_file" || name == "shift_model_file")
        return 14;
    if (name == "file_format")
        return 15;
    if (name == "file_type")
        return 17;
    if (name == "interpolation_method")
        return 18;
    if (name == "data_mask")
        return 20;
    if (name == "file_unit")
        return 22;
    if (name == "transformation_accuracy")
        return 26;
    return -1;
}

// Accepts either the AREA node itself or a node with AREA as a direct child; the first AREA and
// its first BBOX are used. The caller's area is assigned only at the end, so a missing box leaves
// it unchanged.
bool wkt_reader::read_area_of_use(const wkt_object& given, degree_area& area)
{
    const wkt_object* node = given.keyword == "AREA" ? &given : nullptr;
    if (!node)
        for (const wkt_object& c : given.children)
            if (c.keyword == "AREA") {
                node = &c;
                break;
            }
    const wkt_object* box = nullptr;
    if (node)
        for (const wkt_object& c : node->children)
            if (c.keyword == "BBOX") {
                box = &c;
                break;
            }
    if (!box) {
        errors += "Failed to create area of use. ";
        return false;
    }
    // A box is only ever found inside an AREA, so node cannot be null here. The four BBOX values
    // are passed on in the order they are written.
    degree_area result(reader_nodes::name_of(*node), box->get_double(0), box->get_double(1), box->get_double(2),
                       box->get_double(3));
    authority a;
    if (read_authority_of(*node, a))
        result.set_authority(a);
    area = result;
    return true;
}

// The horizontal datum must be known before any model is read, because each candidate stores its
// name and index. It comes from a PROJCS below the node, else from a GEOGCS, else from the
// set-up's datum 0.
bool wkt_reader::read_vertical_transformation(const wkt_object& given, vertical_datum& v, coordinate_manager& manager)
{
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("TRANSFORM")) {
        errors += "Vertical transformation not of type transform. ";
        return false;
    }
    if (node.children.empty()) {
        errors += "No elements in vertical transformation. ";
        return false;
    }
    static const std::string no_horizontal =
        "No geographic CRS found - Vertical to vertical transformations are not currently supported. ";
    std::string datum_name;
    int datum_index = -1;
    // PROJCS is tried first because a projected system has its own GEOGCS nested inside, which the
    // next branch would otherwise pick up.
    if (const wkt_object* projcs = reader_nodes::find_below(node, "PROJCS")) {
        // A set-up that already has a projection keeps it: the PROJCS in the transformation is not
        // read, and datum 0 stands for it.
        if (manager.get_map_projection()) {
            datum_name = manager.builtin_datum_name(0);
            datum_index = 0;
        } else {
            std::string survey;
            if (!read_projected_cs(*projcs, survey, manager))
                return false;
            datum_name = survey;
            datum_index = manager.find_datum_index(survey);
            if (datum_index < 0) {
                errors += no_horizontal;
                return false;
            }
        }
    } else if (const wkt_object* geogcs = reader_nodes::find_below(node, "GEOGCS")) {
        datum_name = reader_nodes::name_of(*geogcs);
        datum_index = manager.find_datum(datum_name) ? manager.find_datum_index(datum_name) : -1;
        // An unknown datum is added to the manager from its definition. A GEOGCS without children
        // is a mere reference by name, so it works only for a datum the manager already has.
        if (datum_index < 0) {
            geodetic_datum d;
            unit_of_measure angular(1.0, 0);
            // Only the datum is wanted here; a shift read along with it is dropped, as is the
            // angular unit.
            std::unique_ptr<transformation> discarded;
            if (geogcs->children.empty() || !read_geodetic_datum(*geogcs, d, angular, discarded)) {
                errors += "Vertical transformation referred to a non-existent horizontal CRS. ";
                return false;
            }
            datum_index = manager.add_geodetic_datum(d);
            if (datum_index < 0) {
                errors += no_horizontal;
                return false;
            }
        }
    } else if (count_below(node, "VERT_CS") == 1 && manager.datum_count() > 0) {
        datum_name = manager.builtin_datum_name(0);
        datum_index = 0;
    } else {
        errors += no_horizontal;
        return false;
    }
    authority transformation_authority;
    bool has_authority = false;
    // Children are handled in text order, so candidates are added in that order, and the first
    // failing child ends the read.
    for (const wkt_object& c : node.children) {
        bool ok = true;
        if (c.is_keyword("PARAM_MT")) {
            ok = read_vertical_model(c, datum_name, datum_index, v, manager);
        } else if (c.is_keyword("CONCAT_MT")) {
            if (c.children.empty()) {
                errors += "No models in concat_mt list of vertical transformation. ";
                ok = false;
            }
            // Once one model fails, ok keeps the remaining ones from being read.
            for (const wkt_object& m : c.children)
                ok = ok && read_vertical_model(m, datum_name, datum_index, v, manager);
        } else if (c.is_keyword("VERT_CS")) {
            ok = read_vertical_datum(c, v);
        } else if (c.is_keyword("AUTHORITY") && c.values.size() == 2) {
            transformation_authority = authority(unescape_quotes(c.get_string(0)), c.get_int(1));
            // An authority with an empty name or a negative code is ignored rather than treated as
            // an error.
            has_authority = !transformation_authority.name().empty() && transformation_authority.code() >= 0;
        }
        if (!ok)
            return false;
    }
    // Name and authority are set only after every child has been read, so a failed read does not
    // get this far.
    if (has_authority)
        v.height_transformation.set_authority(transformation_authority);
    if (!node.values.empty())
        v.height_transformation.set_name(reader_nodes::name_of(node));
    return true;
}

// Adds one candidate to v, from either a fixed offset or a geoid model. The datum name and index
// passed in are the fallback for a geoid that names no datum of its own.
bool wkt_reader::read_vertical_model(const wkt_object& given, const std::string& datum_name, int datum_index,
                                     vertical_datum& v, coordinate_manager& manager)
{
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("PARAM_MT")) {
        errors += "Vertical model not of type param_mt.";
        return false;
    }
    const std::string name = reader_nodes::name_of(node);
    if (name.empty()) {
        errors += "Vertical model does not have enough parameters.";
        return false;
    }
    const parameter_values list = reader_nodes::parameters_of(node);
    // The accuracy and method authority the node gives, for either kind of model.
    const auto read_model_details = [&](height_model& model) {
        if (reader_nodes::has(list, "transformation_accuracy"))
            model.accuracy = reader_nodes::number(list, "transformation_accuracy");
        authority a;
        if (read_authority_of(node, a))
            model.method = a;
    };
    const vertical_model* added = nullptr;
    if (is_fixed_height_offset_name(name)) {
        if (!reader_nodes::has(list, "vertical_offset"))
            return false;
        unit_of_measure unit = unit_of_measure::meter();
        reader_nodes::read_unit_child(node, unit);
        // A unit whose factor is zero, negative or below the tolerance would wipe out or flip the
        // offset, so 1 is used instead. An offset of 10 with a unit factor of 0.3048 is stored as
        // 3.048, while model_unit still records the unit as given.
        const double factor = unit.factor > factor_tolerance ? unit.factor : 1.0;
        // The offset refers to the horizontal datum the transformation names.
        height_model model;
        model.kind = height_model_fixed_offset;
        model.datum = index_item(datum_name, datum_index);
        model.offset = leading_double(reader_nodes::text_value(list, "vertical_offset")) * factor;
        model.model_unit = unit;
        read_model_details(model);
        added = v.add_candidate(*make_vertical_model(model));
    } else {
        height_model model;
        int kind = height_model_geoid_grid;
        std::string model_datum;
        std::unique_ptr<geoid> made;
        if (!read_geoid_model(node, model, kind, model_datum, &made) || !made)
            return false;
        if (model_datum.empty())
            model_datum = datum_name;
        int index = datum_index;
        // A geoid may name a datum the manager does not hold; the candidate then keeps the model's
        // datum name with the index of the transformation's datum.
        const int found = manager.find_datum(model_datum) ? manager.find_datum_index(model_datum) : -1;
        if (found >= 0)
            index = found;
        model.kind = kind;
        model.datum = index_item(model_datum, index);
        // Must follow read_geoid_model, which resets the record it is given and would erase these
        // details.
        read_model_details(model);
        geoid_model candidate(made.get(), model_datum, index, kind);
        candidate.record = model;
        // The accuracy lives both in the record and in the candidate's own item, where it also has
        // to be marked present under its parameter number, 26.
        if (model.accuracy) {
            candidate.grid_model_item::accuracy = *model.accuracy;
            candidate.mark_present(26);
        }
        if (!model.method.name().empty())
            candidate.set_method_authority(model.method);
        added = v.add_candidate(candidate);
    }
    return added != nullptr;
}

// Outputs are reset first, so nothing from an earlier call survives; after a failure model may be
// partly filled, but made is null.
bool wkt_reader::read_geoid_model(const wkt_object& given, height_model& model, int& kind, std::string& datum_name,
                                  std::unique_ptr<geoid>* made)
{
    model = height_model();
    if (made)
        made->reset();
    kind = height_model_geoid_grid;
    datum_name.clear();
    const wkt_object& node = reader_nodes::unwrap(given);
    const std::string node_name = reader_nodes::name_of(node);
    if (!node.is_keyword("PARAM_MT") || node_name.empty()) {
        errors += "Geoid not of PARAM_MT type. ";
        return false;
    }
    // Stays true when the node name is neither of the two model names and no parameter gives a
    // model name. The node name is then taken as the file format.
    bool named_by_file = false;
    if (node_name == "Geoid_Height_Model")
        kind = height_model_geoid_grid;
    else if (node_name == "Height_Correction_Model")
        kind = height_model_geoid_grid_2;
    else
        named_by_file = true;
    model.kind = kind;
    model.name = node_name;
    model.file_unit = unit_of_measure::meter();
    for (const parameter_value& p : reader_nodes::parameters_of(node)) {
        switch (grid_model_parameter_id(p.name)) {
        case 0: model.code = leading_int(p.value); break;
        case 1:
            model.name = p.value;
            named_by_file = false;
            break;
        case 7: datum_name = p.value; break;
        case 14: model.file_name = p.value; break;
        case 15: model.file_format = text::lower_ascii(p.value); break;
        case 18: model.interpolation = p.value; break;
        case 20: model.data_mask = leading_double(p.value); break;
        case 22:
            // A unit with a factor at or below the tolerance is ignored, leaving the metre set
            // above.
            if (p.unit.factor > factor_tolerance)
                model.file_unit = p.unit;
            break;
        case 26: model.accuracy = leading_double(p.value); break;
        default: break;
        }
    }
    // Runs after the loop on purpose, as it needs the file name and interpolation and overrides
    // the format, datum name and file unit given as parameters. A node named "ZGF" with
    // interpolation "TIN" gets format "zgf", code 900 and metres; with another interpolation the
    // file name becomes the datum name and the file unit is degrees.
    if (named_by_file) {
        model.file_format = text::lower_ascii(node_name);
        const std::string interpolation = text::lower_ascii(model.interpolation);
        if (interpolation == "pro" || interpolation == "tin") {
            datum_name = "Local Geoid Height Model";
            model.code = 900;
            model.file_unit = unit_of_measure::meter();
        } else {
            datum_name = model.file_name;
            model.file_unit = unit_of_measure::degree();
        }
    }
    unit_of_measure unit = unit_of_measure::meter();
    reader_nodes::read_unit_child(node, unit);
    model.model_unit = unit;
    // Model files are looked up in the library's geoid folder: a name must not lead out of it.
    const std::string& file = model.file_name;
    // Has to come before the file lookup below. "sub/model.bin" passes, while "/model.bin",
    // "C:model.bin" and "../model.bin" are refused; so is "model..bin", since two dots in a row
    // are rejected anywhere in the name.
    if (file.empty() || file.front() == '/' || file.front() == '\\' || file.find("..") != std::string::npos ||
        (file.size() > 1 && file[1] == ':')) {
        errors += "Geoid model file name is missing or names a folder outside the geoid folder. ";
        return false;
    }
    // The file as found in the geoid data folder; a missing file is not an error here (the grid is
    // loaded on first use).
    if (!resolve_data_file_path(file, directory_geoid).empty())
        model.grid_path = find_data_file(file, directory_geoid);
    geoid_model_check check;
    {
        // The check is copied under the lock and called after it is released, so a slow check does
        // not hold up other threads and one that takes the same mutex does not deadlock.
        std::lock_guard lock(reader_nodes::check_mutex());
        check = reader_nodes::installed_check();
    }
    model.kind = kind;
    // An installed check can only refuse: a model it accepts must still get through
    // make_checked_geoid, and without a check that is the sole test.
    std::unique_ptr<geoid> g = check && !check(model) ? nullptr : make_checked_geoid(model);
    if (!g) {
        errors += "Could not construct geoid object - file type or interpolation method not supported. ";
        return false;
    }
    // A caller that passes no target still has the geoid built, as a test that the record can be
    // used, and then discarded.
    if (made)
        *made = std::move(g);
    return true;
}

}  // namespace Zel::geo2::wkt
