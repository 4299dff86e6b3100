/*
 * Turns a parsed WKT 1 tree into the datums, projection, vertical datums, grids and transformation
 * definitions of a coordinate_manager. Control runs from read() into read_top_level(), which picks
 * a handler by keyword; the compound and fitted handlers call the projected, geographic and
 * vertical ones in turn. The survey string carries the name of the latest geographic datum between
 * handlers, so a GEOGCS has to be read before a PROJCS or VERT_CS that leans on it. A failing
 * handler answers false, usually with text appended to errors, and whatever it had already added
 * to the manager stays there. Callers that need all or nothing go through read_into_copy().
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

// --- entry ---------------------------------------------------------------------------------------

bool wkt_reader::read_text(const std::string& text, coordinate_manager& manager, bool build_graph)
{
    // A refused text gives a node without children, so a syntax error reaches the caller as
    // read()'s "WKT object is empty." and carries no position.
    const wkt_object root(text);
    return read(root, manager, build_graph);
}

// Reads into a fresh manager and hands it over only after success, so a failed read leaves the
// caller's manager as it was. The fresh one starts empty, which also means the text cannot refer
// to datums the caller's manager already holds.
bool wkt_reader::read_into_copy(const wkt_object& root, coordinate_manager& manager, bool build_graph)
{
    if (!root.keyword.empty())
        return false;
    coordinate_manager fresh;
    if (!read(root, fresh, build_graph))
        return false;
    // The assignment replaces the whole manager; earlier contents are not merged with the new
    // ones, unlike a direct call of read(), which adds to the manager it is given.
    manager = fresh;
    return true;
}

bool wkt_reader::read_into_copy(const std::string& text, coordinate_manager& manager, bool build_graph)
{
    const wkt_object root(text);
    // Tested here because read() has not run yet. The message is assigned and not appended, so
    // text left over from an earlier read goes away.
    if (root.children.empty()) {
        errors = "WKT object is empty.";
        return false;
    }
    return read_into_copy(root, manager, build_graph);
}

// Changes the manager in place, even when the answer is false. Exceptions derived from
// std::exception that leave the handlers, the graph building or prepare() end up as text in errors
// and a false result.
bool wkt_reader::read(const wkt_object& root, coordinate_manager& manager, bool build_graph)
{
    // State of the previous read is reset first, so one reader can serve several texts.
    // unit_defaulted starts true and turns false once a SPHEROID with a UNIT of its own is read.
    errors.clear();
    unit_defaulted = true;
    read_metadata_values = wkt_metadata();
    if (root.children.empty()) {
        errors += "WKT object is empty.";
        return false;
    }
    // The root must be the keyword-less node that wkt_object(text) produces. A bare PROJCS node is
    // refused; it has to be the child of such a root.
    if (!root.keyword.empty()) {
        errors += "Incorrect root WKT object submitted";
        return false;
    }
    bool result = false;
    try {
        // The graph is built whatever read_top_level() answers, so a partly read text still gets
        // one. It is skipped only when the reading itself throws, and an exception from the
        // building turns a good result into false.
        result = read_top_level(root, manager);
        if (build_graph)
            manager.build_operation_graph();
    } catch (const std::exception& e) {
        errors += e.what();
        errors += ' ';
        result = false;
    }
    // A separate try block, so prepare() also runs after a failed or aborted read, and its message
    // is appended behind the first one instead of hiding it.
    try {
        manager.prepare();
    } catch (const std::exception& e) {
        errors += e.what();
        errors += ' ';
        result = false;
    }
    return result;
}

// Handles the top nodes in text order. One failure makes the result false but does not stop the
// loop, so errors can list several problems from a single pass. Nodes with another keyword are
// passed over and count as read.
bool wkt_reader::read_top_level(const wkt_object& root, coordinate_manager& manager)
{
    // METADATA is optional, so the answer is ignored; without the node the values stay at the
    // defaults set in read().
    if (!skip_metadata)
        read_metadata(root);
    std::string survey;
    // Holds the vertical datum of a TRANSFORM node until the loop ends, because that node may
    // stand before the GEOGCS it must refer to. There is one slot, so several such nodes still
    // lead to a single added datum.
    vertical_datum kept;
    bool vertical_read = false;
    bool result = true;
    for (const wkt_object& node : root.children) {
        bool ok = true;
        if (node.is_keyword("FITTED_CS")) {
            ok = read_fitted_cs(node, survey, manager);
            if (!ok)
                errors += "Creation of Local Survey CRS failed. ";
        } else if (node.is_keyword("COMPD_CS")) {
            ok = read_compound_cs(node, survey, manager);
            if (!ok)
                errors += "Creation of Compound Survey CRS failed. ";
        } else if (node.is_keyword("PROJCS")) {
            ok = read_projected_cs(node, survey, manager);
            if (!ok)
                errors += "Creation of Projected Survey CRS failed. ";
        } else if (node.is_keyword("GEOGCS")) {
            unit_of_measure angular(1.0, 0);
            ok = read_geographic_cs(node, survey, angular, manager);
            if (!ok)
                errors += "Creation of Geographic Survey CRS failed. ";
        } else if (node.is_keyword("TRANSFORM")) {
            // TRANSFORM comes in three forms, told apart by content and tested in this order: one
            // with a VERT_CS child, one whose first child is named "engineering", and anything
            // else, which is read as a general transformation definition.
            if (reader_nodes::first_child(node, "VERT_CS")) {
                ok = read_vertical_transformation(node, kept, manager);
                vertical_read = vertical_read || ok;
            } else if (!node.children.empty() && node.children.front().name() == "engineering") {
                engineering_grid grid;
                ok = read_engineering_grid(node.children.front(), grid);
                // The grid is a local of this block, so the manager may use the address during the
                // call but must not keep it.
                if (ok)
                    manager.set_engineering_grid(&grid, true);
            } else {
                transformation_definition definition;
                ok = read_transformation_definition(node, definition, &manager);
                if (ok)
                    manager.add_transformation_definition(definition);
            }
        }
        result = result && ok;
    }
    // Runs only when every node was read. Datum 0 becomes the survey datum, and a vertical datum
    // from a TRANSFORM is tied to it by the same name and index. With no datum in the manager,
    // that vertical datum is not added here.
    if (result && manager.datum_count() > 0) {
        const std::string name = manager.get_datum(0)->name();
        manager.set_survey_datum_name(name);
        if (vertical_read) {
            kept.reference = index_item(name, 0);
            manager.add_vertical_datum(kept);
        }
        // read_projected_cs() has already put the PROJCS name here, so the datum name is used only
        // when nothing has named the manager.
        if (manager.name().empty())
            manager.set_name(name);
        manager.set_item_name(setup_item_survey_datum, name);
    }
    return result;
}

bool wkt_reader::read_metadata(const wkt_object& root)
{
    const wkt_object* node = reader_nodes::find_below(root, "METADATA");
    if (!node)
        return false;
    wkt_metadata& m = read_metadata_values;
    m.name = reader_nodes::name_of(*node);
    if (reader_nodes::first_child(*node, "AREA"))
        read_area_of_use(*node, m.area);
    const parameter_values list = reader_nodes::parameters_of(*node);
    m.comment = reader_nodes::text_value(list, "comment");
    m.timestamp = reader_nodes::text_value(list, "timestamp");
    m.source = reader_nodes::text_value(list, "source");
    m.version = reader_nodes::number(list, "version");
    m.t = reader_nodes::number(list, "t");
    // Passing through the unsigned type makes room for codes above 2147483647, which wrap to
    // negative numbers: 4294967295 is stored as -1. The text is first read as a double, which
    // holds every 32-bit integer exactly.
    m.code =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(leading_double(reader_nodes::text_value(list, "code"))));
    return true;
}

// Looks at the first AUTHORITY child and wants exactly two values, name and code; with one or
// three the node counts as having no authority. On false, out is untouched, so callers test the
// answer before using it.
bool wkt_reader::read_authority_of(const wkt_object& node, authority& out)
{
    const wkt_object* a = reader_nodes::first_child(node, "AUTHORITY");
    if (!a || a->values.size() != 2)
        return false;
    out.set_name(unescape_quotes(a->get_string(0)));
    out.set_code(a->get_int(1));
    return true;
}

bool wkt_reader::read_spheroid_by_authority(const std::vector<std::string>& texts, const std::string& name, int code,
                                            datum_ellipsoid& out)
{
    // Parses the texts one by one until a SPHEROID agrees in both authority name and code. That
    // first match settles the answer: if read_spheroid() refuses it, later texts are not tried.
    // Finding no match adds nothing to errors.
    for (const std::string& text : texts) {
        const wkt_object root(text);
        const wkt_object& node = reader_nodes::unwrap(root);
        authority a;
        if (node.is_keyword("SPHEROID") && read_authority_of(node, a) && a.name() == name && a.code() == code)
            return read_spheroid(node, out);
    }
    return false;
}

bool wkt_reader::read_prime_meridian_by_authority(const std::vector<std::string>& texts, const std::string& name,
                                                  int code, datum_meridian& out)
{
    for (const std::string& text : texts) {
        const wkt_object root(text);
        const wkt_object& node = reader_nodes::unwrap(root);
        authority a;
        // A PRIMEM text standing alone has no GEOGCS around it to supply a unit, so degrees are
        // passed.
        if (node.is_keyword("PRIMEM") && read_authority_of(node, a) && a.name() == name && a.code() == code)
            return read_prime_meridian(node, out, unit_of_measure::degree());
    }
    return false;
}

// --- geographic systems --------------------------------------------------------------------------

bool wkt_reader::read_geographic_cs(const wkt_object& node, std::string& survey, unit_of_measure& angular,
                                    coordinate_manager& manager)
{
    geodetic_datum datum;
    std::unique_ptr<transformation> shift;
    if (!read_geodetic_datum(node, datum, angular, shift)) {
        errors += "Could not construct Geographic CRS";
        return false;
    }
    // The datum goes in before its shift is dealt with, because the transformation added below
    // names both of its ends, and this datum is one of them.
    manager.add_geodetic_datum(datum);
    // Later PROJCS and VERT_CS nodes find their datum through this name.
    survey = datum.name();
    manager.angular_unit() = unit_of_measure::user_defined(angular, unit_kind_angle);
    if (shift) {
        std::string wgs84;
        // A shift read from TOWGS84 or CONCAT_MT needs WGS 84 as its target. The datum is created
        // only if the manager has none, so reading several shifted systems does not add it again.
        if (manager.find_wgs84_datum_index(true) < 0) {
            geodetic_datum w(datum_ellipsoid::wgs_84(), datum_meridian::greenwich());
            w.set_name("WGS 84");
            w.datum.set_name("WGS_1984");
            w.authorized_item::set_authority("EPSG", 4326);
            manager.add_geodetic_datum(w);
        }
        const int w = manager.find_wgs84_datum_index(true);
        // The local unique_ptr keeps ownership and destroys the shift on return, so the manager
        // must not hold on to this pointer.
        if (w >= 0)
            manager.add_grid_transformation(datum.name(), manager.get_datum(w)->name(), shift.get(), true);
    }
    return true;
}

// Accepts the GEOGCS itself or a node wrapped around it. The datum is filled as the children are
// read, so after a false answer it can be half complete and should be dropped, as
// read_geographic_cs() does.
bool wkt_reader::read_geodetic_datum(const wkt_object& given, geodetic_datum& datum, unit_of_measure& angular,
                                     std::unique_ptr<transformation>& shift)
{
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("GEOGCS")) {
        errors += "Not of type geog_cs. ";
        return false;
    }
    authority a;
    if (read_authority_of(node, a))
        datum.authorized_item::set_authority(a);
    // A name on the wrapping node wins over the name of the GEOGCS inside it.
    if (!given.values.empty())
        datum.set_name(reader_nodes::name_of(given));
    else if (!node.values.empty())
        datum.set_name(reader_nodes::name_of(node));
    // The unit is looked up ahead of the loop because a GEOGCS normally lists UNIT after PRIMEM,
    // while read_prime_meridian() needs it as an argument. Without a usable UNIT the system is in
    // degrees.
    if (!reader_nodes::read_unit_child(node, angular))
        angular = unit_of_measure::degree();
    bool ok = true;
    for (const wkt_object& c : node.children) {
        if (!ok)
            break;
        if (c.is_keyword("DATUM")) {
            ok = read_datum(c, datum, shift);
        } else if (c.is_keyword("PRIMEM")) {
            datum_meridian m = datum_meridian::greenwich();
            ok = read_prime_meridian(c, m, angular);
            if (ok)
                datum.meridian = m;
        }
    }
    datum.set_unit(angular);
    return ok;
}

bool wkt_reader::read_datum(const wkt_object& given, geodetic_datum& datum, std::unique_ptr<transformation>& shift)
{
    // Cleared first, so a DATUM without TOWGS84 or CONCAT_MT leaves the caller with an empty
    // pointer, which means that no transformation to WGS 84 is added.
    shift.reset();
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("DATUM")) {
        errors += "Not of type datum";
        return false;
    }
    authority a;
    if (read_authority_of(node, a))
        datum.datum.set_authority(a);
    if (!node.values.empty())
        datum.datum.set_name(reader_nodes::name_of(node));
    for (const wkt_object& c : node.children) {
        bool ok = true;
        if (c.is_keyword("SPHEROID")) {
            datum_ellipsoid e;
            ok = read_spheroid(c, e);
            if (ok)
                datum.ellipsoid = e;
        } else if (c.is_keyword("TOWGS84")) {
            ok = read_towgs84(c, shift);
        } else if (c.is_keyword("CONCAT_MT")) {
            ok = read_grid_transformation(c, shift);
        }
        // Any child that fails ends the reading and drops a shift found earlier in the same DATUM,
        // so a false answer never comes with a transformation.
        if (!ok) {
            shift.reset();
            return false;
        }
    }
    return true;
}

// Builds the result in locals and assigns target at the very end, so a failure leaves target as it
// was.
bool wkt_reader::read_spheroid(const wkt_object& given, datum_ellipsoid& target)
{
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("SPHEROID")) {
        errors += "Not of type spheroid. ";
        return false;
    }
    // Three values are needed: the name, the semi-major axis, and either the inverse flattening or
    // the semi-minor axis.
    if (node.values.size() <= 2) {
        errors += "Not enough parameters in ellipsoid. ";
        return false;
    }
    authority a;
    const bool found = read_authority_of(node, a);
    unit_of_measure linear = unit_of_measure::meter();
    if (const wkt_object* u = reader_nodes::first_child(node, "UNIT")) {
        read_unit(*u, linear);
        unit_defaulted = false;
    }
    // A UNIT whose factor is zero, negative or below the tolerance would collapse the axes, so
    // such lengths are taken as meters.
    const double f = linear.factor > factor_tolerance ? linear.factor : 1.0;
    const double axis = node.get_double(1);
    const double second = node.get_double(2);
    // The size of the third value decides its meaning. 298.257 is an inverse flattening, has no
    // unit and is not scaled. 6356.752 is above 1000 and so a semi-minor axis: with a kilometer
    // unit, f is 1000 and it becomes 6356752 m, beside 6378.137 becoming 6378137 m. The test uses
    // the value as written, before scaling.
    const ellipsoid value =
        second > 1000.0 ? ellipsoid::from_semi_axes(axis * f, second * f) : ellipsoid(axis * f, second);
    datum_ellipsoid result(reader_nodes::name_of(node), value);
    result.set_unit(linear);
    if (found)
        result.set_authority(a);
    target = result;
    return true;
}

bool wkt_reader::read_prime_meridian(const wkt_object& given, datum_meridian& target, const unit_of_measure& angular)
{
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("PRIMEM")) {
        errors += "Not of type meridian. ";
        return false;
    }
    // Both the name and the longitude must be there; target is assigned only after everything has
    // been read.
    if (node.values.size() <= 1) {
        errors += "Not enough parameters in meridian. ";
        return false;
    }
    authority a;
    const bool found = read_authority_of(node, a);
    datum_meridian result(reader_nodes::name_of(node), node.get_double(1) / reader_nodes::degrees_per_radian);
    result.set_unit(angular);
    if (found)
        result.set_authority(a);
    target = result;
    return true;
}

// --- projected, compound, vertical and fitted systems --------------------------------------------

bool wkt_reader::read_projected_cs(const wkt_object& node, std::string& survey, coordinate_manager& manager)
{
    if (!node.is_keyword("PROJCS")) {
        errors += "Not of type proj_cs. ";
        return false;
    }
    // Kind 0 marks the unit as not read yet; the test further down relies on it.
    unit_of_measure angular(1.0, 0);
    if (const wkt_object* g = reader_nodes::first_child(node, "GEOGCS")) {
        if (!read_geographic_cs(*g, survey, angular, manager)) {
            errors += "Geographic CRS failure inside a Projected CRS. ";
            return false;
        }
    }
    // A PROJCS without its own GEOGCS falls back on the datum an earlier node left in survey. If
    // there is none either, the projection has no ellipsoid to work on and the read fails.
    const geodetic_datum* datum = survey.empty() ? nullptr : manager.find_datum(survey);
    if (!datum) {
        errors += "Not of type proj_cs. ";
        return false;
    }
    // Still the placeholder when no GEOGCS was read in this node, so the unit comes from the datum
    // found by name.
    if (!(angular.factor > factor_tolerance) || angular.kind == 0)
        angular = datum->angular_unit();
    std::unique_ptr<map_projection> p = read_projection(node, datum->ellipsoid, angular);
    if (!p) {
        errors += "Projection could not be created. ";
        return false;
    }
    // Fetched before release(), after which p is null. From the release on, the projection belongs
    // to the manager.
    const unit_of_measure linear = p->get_linear_unit();
    manager.set_map_projection(p.release(), false);
    manager.linear_unit() = unit_of_measure::user_defined(linear, unit_kind_length);
    grid_shift_description grid;
    // Separates a PROJCS without a correction grid from one whose grid could not be read. The
    // second case only leaves a message in errors; the projected system still counts as read.
    bool present = false;
    if (find_correction_grid(node, grid, present)) {
        correction_grid_file file(grid);
        manager.get_projection().set_grid(&file, true);
    } else if (present) {
        errors += "Correction grid shift was present, but could not be created.";
    }
    const std::string name = reader_nodes::name_of(node);
    manager.set_name(name);
    manager.set_item_name(setup_item_projection, name);
    authority a;
    if (manager.get_map_projection() && read_authority_of(node, a))
        manager.set_item_authority(setup_item_projection, a);
    return true;
}

std::unique_ptr<map_projection> wkt_reader::read_projection(const wkt_object& projcs, const datum_ellipsoid& ellipsoid,
                                                            const unit_of_measure& angular)
{
    const parameter_values parameters = reader_nodes::parameters_of(projcs);
    // A PROJCS without parameters or without a named PROJECTION gives null, and the caller turns
    // that into a failure.
    if (parameters.empty())
        return nullptr;
    const wkt_object* method = reader_nodes::first_child(projcs, "PROJECTION");
    if (!method || reader_nodes::name_of(*method).empty())
        return nullptr;
    // Meters apply when the PROJCS has no UNIT child.
    unit_of_measure linear = unit_of_measure::meter();
    reader_nodes::read_unit_child(projcs, linear);
    std::unique_ptr<map_projection> p =
        create_projection(ellipsoid, reader_nodes::name_of(*method), parameters, angular, linear);
    if (!p)
        return nullptr;
    authority a;
    if (read_authority_of(*method, a))
        p->set_method_authority(a);
    // PROJECTION_NAME is optional and names the projection itself, with its own authority. The
    // authority of the PROJECTION node above belongs to the method, so the two are stored apart.
    if (const wkt_object* display = reader_nodes::first_child(projcs, "PROJECTION_NAME")) {
        p->set_name(reader_nodes::name_of(*display));
        if (read_authority_of(*display, a))
            p->authorized_item::set_authority(a);
    }
    return p;
}

std::unique_ptr<map_projection> wkt_reader::create_projection(const datum_ellipsoid& ellipsoid,
                                                              const std::string& method,
                                                              const parameter_values& parameters,
                                                              const unit_of_measure& angular,
                                                              const unit_of_measure& linear)
{
    std::unique_ptr<map_projection> p;
    // The factory may throw or return null. Both become a message and a null pointer, so one bad
    // projection does not abort the reading of the remaining nodes.
    try {
        const projection_request request(ellipsoid, method, parameters, angular, linear, unit_of_measure::unity());
        p = request.create();
    } catch (const std::exception& e) {
        errors += std::string("Projection could not be created: ") + e.what() + ". ";
        return nullptr;
    }
    if (!p) {
        errors += "Projection could not be created. ";
        return nullptr;
    }
    // The method name as read, so that it is written back the same.
    p->set_method_name(method);
    p->method_units_item::set_linear_unit(linear);
    return p;
}

bool wkt_reader::find_correction_grid(const wkt_object& projcs, grid_shift_description& grid, bool& present)
{
    present = false;
    for (const wkt_object& c : projcs.children) {
        if (!c.is_keyword("PARAM_MT"))
            continue;
        const std::string name = reader_nodes::name_of(c);
        if (is_horizontal_offset_name(name)) {
            // Set before the attempt to read, so the caller can tell a broken grid from an absent
            // one. The first PARAM_MT with a horizontal offset name decides; later ones are not
            // tried.
            present = true;
            return read_grid_shift(c, grid);
        }
    }
    return false;
}

bool wkt_reader::read_compound_cs(const wkt_object& node, std::string& survey, coordinate_manager& manager)
{
    if (!node.is_keyword("COMPD_CS")) {
        errors += "Not of type compound";
        return false;
    }
    unit_of_measure angular(1.0, 0);
    bool result = true;
    // Children are read in text order and a failure does not stop the loop. The horizontal system
    // has to come before VERT_CS, because the vertical datum is tied to whatever survey names at
    // that moment.
    for (const wkt_object& c : node.children) {
        if (c.is_keyword("PROJCS")) {
            if (!read_projected_cs(c, survey, manager)) {
                errors += "Projected CRS failure inside a Compound CRS. ";
                result = false;
            }
        } else if (c.is_keyword("GEOGCS")) {
            if (!read_geographic_cs(c, survey, angular, manager)) {
                errors += "Geographic CRS failure inside a Compound CRS. ";
                result = false;
            }
        } else if (c.is_keyword("VERT_CS")) {
            if (!read_vertical_crs(c, survey, manager)) {
                errors += "Vertical CRS failure inside a Compound CRS. ";
                result = false;
            }
        }
    }
    // The compound name and authority are stored even if a child failed. The name goes to the
    // manager item, apart from the projection item that a PROJCS child has filled.
    const std::string name = reader_nodes::name_of(node);
    manager.set_item_name(setup_item_manager, name);
    authority a;
    if (read_authority_of(node, a))
        manager.set_authority(a.name(), a.code());
    return result;
}

bool wkt_reader::read_vertical_crs(const wkt_object& node, const std::string& survey, coordinate_manager& manager)
{
    vertical_datum v;
    if (!read_vertical_datum(node, v))
        return false;
    // The reference keeps both name and index of the horizontal datum, so the index is looked up
    // in the same manager that receives the vertical datum.
    v.reference = index_item(survey, manager.find_datum_index(survey));
    manager.add_vertical_datum(v);
    return true;
}

// Fills v step by step, so after a false answer it may already carry a name or a unit;
// read_vertical_crs() throws it away in that case.
bool wkt_reader::read_vertical_datum(const wkt_object& node, vertical_datum& v)
{
    if (!node.is_keyword("VERT_CS")) {
        errors += "Not of type vertical_cs";
        return false;
    }
    if (node.values.empty()) {
        errors += "Not enough parameters in vertical_cs parameter list. ";
        return false;
    }
    v.set_name(reader_nodes::name_of(node));
    for (const wkt_object& c : node.children) {
        if (c.is_keyword("VERT_DATUM")) {
            if (c.values.empty()) {
                errors += "Not enough parameters in vertical datum parameter list. ";
                return false;
            }
            v.datum.set_name(reader_nodes::name_of(c));
            authority a;
            if (read_authority_of(c, a))
                v.datum.set_authority(a);
        } else if (c.is_keyword("UNIT")) {
            unit_of_measure u(1.0, 0);
            // A UNIT that cannot be read is not an error here: v keeps the unit it had.
            if (read_unit(c, u)) {
                v.unit = u;
                v.check_unit();
            }
        }
    }
    // The authority of the VERT_CS belongs to the system as a whole; the one inside VERT_DATUM was
    // stored on v.datum.
    authority a;
    if (read_authority_of(node, a))
        v.authorized_item::set_authority(a);
    return true;
}

bool wkt_reader::read_fitted_cs(const wkt_object& node, std::string& survey, coordinate_manager& manager)
{
    if (!node.is_keyword("FITTED_CS"))
        return false;
    unit_of_measure angular(1.0, 0);
    // In the loop each handler is called on the left of &&, so a child is still read after an
    // earlier one has failed.
    bool result = true;
    // The engineering PARAM_MT and the DATUM are only remembered in the loop and used after it, so
    // their order in the text does not matter. If one occurs twice, the last counts.
    const wkt_object* engineering = nullptr;
    const wkt_object* datum_node = nullptr;
    for (const wkt_object& c : node.children) {
        if (c.is_keyword("PROJCS"))
            result = read_projected_cs(c, survey, manager) && result;
        else if (c.is_keyword("COMPD_CS"))
            result = read_compound_cs(c, survey, manager) && result;
        else if (c.is_keyword("GEOGCS"))
            result = read_geographic_cs(c, survey, angular, manager) && result;
        else if (c.is_keyword("VERT_CS"))
            result = read_vertical_crs(c, survey, manager) && result;
        else if (c.is_keyword("PARAM_MT") && c.name() == "engineering")
            engineering = &c;
        else if (c.is_keyword("DATUM"))
            datum_node = &c;
    }
    // Without an engineering node the base system alone is kept and the read can still succeed.
    // After a failed child the grid is not read at all.
    if (engineering && result) {
        engineering_grid grid;
        if (!read_engineering_grid(*engineering, grid))
            return false;
        const std::string name = reader_nodes::name_of(node);
        grid.set_name(name);
        engineering_datum e;
        e.set_name(name);
        e.set_grid(&grid, true);
        // This DATUM is a direct child of the FITTED_CS and names the engineering datum; the DATUM
        // inside a GEOGCS is handled by read_datum().
        if (datum_node) {
            e.datum.set_name(reader_nodes::name_of(*datum_node));
            authority a;
            if (read_authority_of(*datum_node, a))
                e.datum.set_authority(a);
        }
        manager.set_engineering_datum(e);
    }
    return result;
}

bool wkt_reader::read_engineering_grid(const wkt_object& node, engineering_grid& grid)
{
    if (!node.is_keyword("PARAM_MT") || node.name() != "engineering") {
        errors += "Not of type param_mt and name of engineering grid. ";
        return false;
    }
    const parameter_values list = reader_nodes::parameters_of(node);
    if (list.size() < 2) {
        errors += "Not enough parameters in engineering grid. ";
        return false;
    }
    const point3d local{reader_nodes::number(list, "x_local"), reader_nodes::number(list, "y_local"),
                        reader_nodes::number(list, "z_local")};
    const point3d global{reader_nodes::number(list, "x_global"), reader_nodes::number(list, "y_global"),
                         reader_nodes::number(list, "z_global")};
    // The presence of x_local_to picks the form. With it, the grid is defined by two points given
    // in both systems; without it, by one common point, scales and a rotation.
    if (!reader_nodes::has(list, "x_local_to")) {
        const point3d scales{reader_nodes::number(list, "x_scale"), reader_nodes::number(list, "y_scale"), 1.0};
        double first = 0.0;
        double second = 0.0;
        // A single local_rotation is passed as the second angle with the first left at 0. A
        // rotation of 30 thus gives the same call as azimuth_local 0 with azimuth_global 30: 0 and
        // about 0.5236 radians.
        if (!reader_nodes::has(list, "local_rotation")) {
            first = reader_nodes::number(list, "azimuth_local");
            second = reader_nodes::number(list, "azimuth_global");
        } else {
            second = reader_nodes::number(list, "local_rotation");
        }
        grid.define(local, global, scales, point3d{1.0, 1.0, 1.0}, first / reader_nodes::degrees_per_radian,
                    second / reader_nodes::degrees_per_radian);
    } else {
        // The second points carry x and y only and get z 0, so heights come from the first pair.
        grid.define(
            local, point3d{reader_nodes::number(list, "x_local_to"), reader_nodes::number(list, "y_local_to"), 0.0},
            global, point3d{reader_nodes::number(list, "x_global_to"), reader_nodes::number(list, "y_global_to"), 0.0});
    }
    authority a;
    if (read_authority_of(node, a))
        grid.set_authority(a);
    return true;
}

bool wkt_reader::read_grid_shift(const wkt_object& node, grid_shift_description& out)
{
    if (!is_horizontal_offset_name(reader_nodes::name_of(node)))
        return false;
    const parameter_values list = reader_nodes::parameters_of(node);
    if (list.empty())
        return false;
    // Collected in a local and copied to out at the end, so a refused parameter leaves out
    // unchanged.
    grid_shift_description d;
    d.grid.dimensions = 0;
    d.grid.coordinate_kind = 0;
    d.grid.file_format = 0;
    std::string interpolation;
    std::string format;
    for (const parameter_value& p : list) {
        const std::string& n = p.name;
        // The value is compared without regard to case; any word other than these two refuses the
        // whole grid.
        if (reader_nodes::trimmed_prefix(n, "coordinates")) {
            const std::string v = text::lower_ascii(p.value);
            if (v == "topocentric")
                d.grid.coordinate_kind = kind_projected;
            else if (v == "geographic")
                d.grid.coordinate_kind = kind_geographic_degrees;
            else
                return false;
        } else if (n.find("difference_file") != std::string::npos) {
            if (p.value.empty())
                return false;
            d.grid_type = 15;
            // One file holding both components fills both slots. With separate files, easting or
            // longitude goes to the first slot and northing or latitude to the second.
            if (reader_nodes::trimmed_prefix(n, "easting_northing_difference_file") ||
                reader_nodes::trimmed_prefix(n, "latitude_longitude_difference_file")) {
                d.grid.first_file = d.grid.second_file = p.value;
            } else if (reader_nodes::trimmed_prefix(n, "easting_difference_file") ||
                       reader_nodes::trimmed_prefix(n, "longitude_difference_file")) {
                d.grid.first_file = p.value;
            } else if (reader_nodes::trimmed_prefix(n, "northing_difference_file") ||
                       reader_nodes::trimmed_prefix(n, "latitude_difference_file")) {
                d.grid.second_file = p.value;
            }
        } else if (reader_nodes::trimmed_prefix(n, "geoid_model_file")) {
            if (p.value.empty())
                return false;
            // The difference files set grid_type too, so if both sorts are listed, the later
            // parameter decides it.
            d.grid_type = 240;
            d.geoid_file = p.value;
        } else if (reader_nodes::trimmed_prefix(n, "interpolation_method")) {
            if (p.value.empty())
                return false;
            interpolation = p.value;
        } else if (reader_nodes::trimmed_prefix(n, "file_format")) {
            if (p.value.empty())
                return false;
            format = p.value;
        } else if (reader_nodes::trimmed_prefix(n, "x_factor") || reader_nodes::trimmed_prefix(n, "y_factor") ||
                   reader_nodes::trimmed_prefix(n, "z_factor")) {
            if (p.value.empty())
                return false;
            // The first letter gives the index: 'x' - 'x' is 0, 'y' - 'x' is 1 and 'z' - 'x' is 2.
            // This relies on the name beginning with that letter.
            d.grid.scales[static_cast<std::size_t>(n[0] - 'x')] = leading_double(p.value);
        }
    }
    // Set after the loop, so it agrees with the final grid_type whatever the order of the
    // parameters.
    d.grid.dimensions = d.grid_type;
    // A name that the lookup answers with a negative code becomes 0 and does not refuse the grid;
    // the file format below is treated the same way.
    const int interpolation_code = interpolation_from_name(interpolation);
    d.grid.interpolation = interpolation_code < 0 ? 0 : interpolation_code;
    const int format_code = grid_file_format_from_name(format);
    d.grid.file_format = format_code < 0 ? 0 : format_code;
    out = d;
    return true;
}

}  // namespace Zel::geo2::wkt
