/*
 * Builds the nodes of geographic, projected, vertical, compound and fitted systems, the larger
 * ones by nesting the smaller. Control enters at add_named_datum_crs or add_datum_crs, which
 * choose the form from the projection and vertical datum that the manager holds for the datum,
 * then wrap the survey datum's system in the local grid if there is one. A name the set-up lacks
 * is composed here and stored in the manager, so writing can change the manager and later writes
 * reuse that name.
 */
#include "geodesy-lib/definitions/wkt/WktWriter.h"

#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/definitions/wkt/WktWriterNodes.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/operations/GeographicTransformation.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/NorwayOffshore.h"
#include "geodesy-lib/operations/Polynomial.h"
#include "geodesy-lib/operations/TransformationMatrix.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "platform/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numbers>
#include <utility>

namespace Zel::geo2::wkt {

// --- coordinate systems --------------------------------------------------------------------------

bool wkt_writer::add_geographic_crs(const geodetic_datum& datum, const transformation* shift, wkt_object& target)
{
    target.clear();
    target.keyword = "GEOGCS";
    add_quoted_name(target, datum.name());
    // One scratch node serves every child, which works because each add_ operation clears its
    // target first. The order of the children is that of WKT 1: datum, prime meridian, unit,
    // authority.
    wkt_object node;
    if (add_datum(datum, shift, node))
        target.add_child(node);
    if (add_prime_meridian(datum.meridian, node))
        target.add_child(node);
    if (add_unit(datum.angular_unit(), node))
        target.add_child(node);
    if (add_authority(datum.get_authority(), node))
        target.add_child(node);
    return true;
}

bool wkt_writer::add_projection(const map_projection& p, wkt_object& target)
{
    target.clear();
    target.keyword = "PROJECTION";
    // The qualified call bypasses any override and reads the name stored in the item itself; the
    // plain call below is the fallback when that is empty.
    const std::string own = p.method_item::method_name();
    add_quoted_name(target, own.empty() ? p.method_name() : own);
    const authority method = p.method_authority();
    wkt_object a;
    // The method's own authority is used when it has a code and the item has its own name.
    // Otherwise the method code is written as an EPSG one without its sign, so -9807 becomes EPSG
    // 9807.
    if (writer_nodes::has_code(method) && !own.empty()
            ? add_authority(method, a)
            : add_authority(authority("EPSG", writer_nodes::abs_code(p.method_code())), a))
        target.add_child(a);
    return true;
}

// Besides a parameter that is not present, those the projection method implies or does not use are
// left out, and the result is false for them too.
bool wkt_writer::add_projection_parameter(const map_projection& p, int id, wkt_object& parent)
{
    if (!p.is_present(id))
        return false;
    const int code = writer_nodes::abs_code(p.method_code());
    const bool hotine = code == 9812 || code == 9815 || code == 9814;
    const bool mercator = code == 9804 || code == 9805 || code == 1044;
    // The variant is meaningful only together with the mercator flag, since every other method
    // also ends up as 3.
    const int mercator_variant = code == 9804 ? 1 : code == 9805 ? 2 : 3;
    const bool lambert_1sp = code == 9801 || code == 9826;
    // A Mercator 1SP whose latitude of origin is its parallel of true scale (scale 1) is written as
    // the same projection in the form every reader takes: origin on the equator, scaled there.
    const double origin_latitude = p.get_parameter(projection_parameter_latitude_of_origin);
    // This flag changes two parameters that must stay in step: the latitude of origin is written
    // as 0 and the scale factor as the value computed for the real latitude. Changing one without
    // the other would describe a different projection.
    const bool true_scale_origin =
        mercator && mercator_variant == 1 && origin_latitude != 0.0 &&
        std::fabs(p.get_parameter(projection_parameter_scale_factor) - 1.0) <= writer_nodes::epsilon;
    std::string name;
    int kind = 0;  // 1 angle, 2 length, 3 scale
    double value = p.get_parameter(id);
    switch (id) {
    case projection_parameter_latitude_of_origin:
        name = hotine ? "latitude_of_center"
                      : (mercator && mercator_variant == 3 ? "latitude_of_false_origin" : "latitude_of_origin");
        kind = 1;
        if (true_scale_origin)
            value = 0.0;
        break;
    case projection_parameter_longitude_of_origin:
        name = hotine ? "longitude_of_center" : "central_meridian";
        kind = 1;
        break;
    case projection_parameter_false_easting:
        name = "false_easting";
        kind = 2;
        break;
    case projection_parameter_false_northing:
        name = "false_northing";
        kind = 2;
        break;
    case projection_parameter_scale_factor:
        // The other two Mercator variants take their scale from a parallel, so a scale factor is
        // not written for them.
        if (mercator && mercator_variant != 1)
            return false;
        // For these methods a scale of 1 is taken as implied and left out; any other scale, such
        // as 0.9996, is still written.
        if ((code == 9820 || code == 9802 || code == 9803 || code == 1051) &&
            std::fabs(value - 1.0) <= writer_nodes::epsilon)
            return false;
        name = "scale_factor";
        kind = 3;
        // The scale comes from the original latitude of origin, not from the 0 written in its
        // place, and depends on the ellipsoid's eccentricity.
        if (true_scale_origin)
            value = compute_m(origin_latitude, p.get_ellipsoid().eccentricity);
        break;
    case projection_parameter_standard_parallel_1:
        // These methods are defined by a latitude of origin and a scale factor, so a standard
        // parallel would be redundant.
        if ((mercator && mercator_variant == 1) || lambert_1sp)
            return false;
        name = "standard_parallel_1";
        kind = 1;
        break;
    case projection_parameter_standard_parallel_2:
        name = "standard_parallel_2";
        kind = 1;
        break;
    case projection_parameter_azimuth:
        name = "azimuth";
        kind = 1;
        break;
    case projection_parameter_rectified_grid_angle:
        name = "rectified_grid_angle";
        kind = 1;
        break;
    case projection_parameter_zone_width:
        name = "zone_width";
        kind = 1;
        break;
    case projection_parameter_sphere_radius:
        name = "radius_of_auxiliary_sphere";
        kind = 2;
        break;
    case projection_parameter_vertical_offset:
        name = "vertical_offset";
        kind = 2;
        break;
    case projection_parameter_accuracy:
        name = "accuracy";
        kind = 2;
        break;
    default: return false;
    }
    // Angles fall back to degrees and lengths to metres through select_unit; a scale is a pure
    // number.
    const unit_of_measure unit = kind == 1   ? select_unit(p.get_angle_unit(), unit_of_measure::degree())
                                 : kind == 2 ? select_unit(p.get_linear_unit(), unit_of_measure::meter())
                                             : unit_of_measure::unity();
    // Brings the value into the unit it is written in: with a factor of 0.3048, a false easting of
    // 304.8 is written as 1000. A factor of 0 is skipped to avoid dividing by it, and a factor of
    // 1 changes nothing.
    if (unit.factor != 0.0 && unit.factor != 1.0)
        value /= unit.factor;
    wkt_object node;
    node.keyword = "PARAMETER";
    add_quoted_name(node, name);
    node.add_unquoted(number_text(value, unit_based_precision(unit, extra_decimals)));
    if (extended) {
        wkt_object u;
        if (add_unit(unit, u))
            node.add_child(u);
    }
    parent.add_child(node);
    return true;
}

bool wkt_writer::add_projection_parameters(const map_projection& p, wkt_object& parent)
{
    bool any = false;
    // Walks the ids as a contiguous range, so a new parameter must lie between these two
    // enumerators to be written, and the order of the ids is the order in the text. The call
    // stands left of the || so that an earlier success does not short-circuit it away.
    for (int id = projection_parameter_latitude_of_origin; id <= projection_parameter_accuracy; ++id)
        any = add_projection_parameter(p, id, parent) || any;
    return any;
}

bool wkt_writer::add_projected_crs(coordinate_manager& manager, const geodetic_datum& datum,
                                   const transformation* shift, wkt_object& target)
{
    target.clear();
    // The projection is looked up by the datum's name. Without one the result is false and the
    // target stays cleared.
    projection* setup = manager.projection_for(manager.find_datum_index(datum.name()));
    const map_projection* p = setup ? setup->get_map_projection() : nullptr;
    if (!p)
        return false;
    std::string name = manager.get_item_name(setup_item_projection, false);
    // For example, datum "ED50" with projection "UTM zone 31N" gives "ED50 / UTM zone 31N". A
    // projection without a name contributes its method name instead.
    if (name.empty()) {
        name = datum.name() + " / " + (p->name().empty() ? p->method_name() : p->name());
        manager.set_item_name(setup_item_projection, name);
    }
    target.keyword = "PROJCS";
    add_quoted_name(target, name);
    wkt_object node;
    if (add_geographic_crs(datum, shift, node))
        target.add_child(node);
    if (extended && !p->name().empty()) {
        // Cleared by hand because this node is filled directly, not by an add_ operation, and
        // still holds the GEOGCS.
        node.clear();
        node.keyword = "PROJECTION_NAME";
        add_quoted_name(node, p->name());
        wkt_object a;
        if (add_authority(p->get_authority(), a))
            node.add_child(a);
        target.add_child(node);
    }
    if (add_projection(*p, node))
        target.add_child(node);
    add_projection_parameters(*p, target);
    // A correction grid file brings its full description, while a plain grid object brings just
    // three file names, which are put into a default description. With no grid, or one of another
    // type, both casts give null and nothing is written.
    if (const auto* grid = dynamic_cast<const correction_grid_file*>(setup->get_grid())) {
        if (add_grid_correction(grid->description, node))
            target.add_child(node);
    } else if (const auto* files = dynamic_cast<const grid_object*>(setup->get_grid())) {
        grid_shift_description d;
        d.grid.first_file = files->first;
        d.grid.second_file = files->second;
        d.geoid_file = files->third;
        if (add_grid_correction(d, node))
            target.add_child(node);
    }
    if (add_unit(unit_of_measure::user_defined(manager.linear_unit(), unit_kind_length), node))
        target.add_child(node);
    if (add_authority(manager.get_item_authority(setup_item_projection, false), node))
        target.add_child(node);
    return true;
}

bool wkt_writer::add_vertical_crs(const vertical_datum& v, wkt_object& target)
{
    target.clear();
    // A system and its datum named alike when only one of them has a name.
    const std::string& system = v.name().empty() ? v.datum.name() : v.name();
    const std::string& datum = v.datum.name().empty() ? v.name() : v.datum.name();
    target.keyword = "VERT_CS";
    add_quoted_name(target, system);
    wkt_object node;
    node.keyword = "VERT_DATUM";
    add_quoted_name(node, datum);
    node.add_unquoted("2005");
    wkt_object a;
    if (add_authority(v.datum.get_authority(), a))
        node.add_child(a);
    target.add_child(node);
    // The match is case-sensitive and looks at the datum's own name, not at the fallback chosen
    // above: "Chart depth" gives an axis pointing DOWN, "Chart height" one pointing UP.
    const bool depth = v.datum.name().find("depth") != std::string::npos;
    add_axis(depth ? "depth" : "height", depth ? "DOWN" : "UP", node);
    target.add_child(node);
    if (add_unit(v.unit, node))
        target.add_child(node);
    if (add_authority(v.get_authority(), node))
        target.add_child(node);
    return true;
}

bool wkt_writer::add_projected_compound_crs(coordinate_manager& manager, const geodetic_datum& datum,
                                            const transformation* shift, const vertical_datum& v, wkt_object& target)
{
    target.clear();
    const map_projection* p = manager.map_projection_for(manager.find_datum_index(datum.name()));
    std::string name = manager.name();
    // The parts are joined as datum, projection and vertical system, for example "ED50 / UTM zone
    // 31N + NAP height"; a missing projection or vertical name is dropped along with its
    // separator.
    if (name.empty()) {
        name = datum.name();
        if (p)
            name += " / " + (p->name().empty() ? p->method_name() : p->name());
        if (!v.name().empty())
            name += " + " + v.name();
        manager.set_item_name(setup_item_manager, name);
    }
    // Both parts are built in nodes of their own, so the target stays empty if either fails. In
    // the compound node the horizontal system must come before the vertical one.
    wkt_object projected;
    wkt_object vertical;
    if (!add_projected_crs(manager, datum, shift, projected) || !add_vertical_crs(v, vertical))
        return false;
    target.keyword = "COMPD_CS";
    add_quoted_name(target, name);
    target.add_child(projected);
    target.add_child(vertical);
    wkt_object a;
    if (add_authority(manager.get_authority(), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_geographic_compound_crs(coordinate_manager& manager, const geodetic_datum& datum,
                                             const transformation* shift, const vertical_datum& v, wkt_object& target)
{
    target.clear();
    std::string name = manager.name();
    if (name.empty()) {
        name = datum.name() + " + " + v.name();
        manager.set_item_name(setup_item_manager, name);
    }
    wkt_object geographic;
    wkt_object vertical;
    if (!add_geographic_crs(datum, shift, geographic) || !add_vertical_crs(v, vertical))
        return false;
    target.keyword = "COMPD_CS";
    add_quoted_name(target, name);
    target.add_child(geographic);
    target.add_child(vertical);
    wkt_object a;
    if (add_authority(manager.get_authority(), a))
        target.add_child(a);
    return true;
}

// Gives a nameless grid a repeatable name: equal parameter text yields an equal fingerprint. The
// result is empty when the grid cannot be written.
std::string wkt_writer::local_grid_name(const engineering_grid& grid)
{
    wkt_object node;
    if (!add_engineering_grid(grid, node))
        return std::string();
    std::string text = node.to_text(false);
    // Strips keywords and punctuation so that mainly the values feed the hash. The order matters:
    // removing "_" before "PARAM_MT" would leave "PARAMMT", which no longer matches. Changing this
    // list changes the names generated for existing grids.
    for (const char* s :
         {"PARAMETER", "PARAM_MT", "[", "]", "local", "global", "scale", "rotation", "_", "engineering", "\"", ","})
        writer_nodes::erase_all(text, s);
    char hex[16];
    // Zero-padded to eight digits, so a hash of 0x1a2b gives "Local Grid 00001a2b".
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(writer_nodes::fnv1a(text)));
    return std::string("Local Grid ") + hex;
}

bool wkt_writer::add_fitted_crs(coordinate_manager& manager, const wkt_object& inner, wkt_object& target)
{
    // The inner node must not be the target itself, because this would empty it before it is added
    // below.
    target.clear();
    engineering_datum& e = manager.get_engineering_datum();
    const engineering_grid* grid = e.get_grid();
    if (!grid)
        return false;
    wkt_object parameters;
    if (!add_engineering_grid(*grid, parameters))
        return false;
    // The set-up's name comes first, then the grid's own, then the fingerprint name; either of the
    // last two is stored in the manager.
    std::string name = manager.get_item_name(setup_item_engineering_datum, false);
    if (name.empty()) {
        name = grid->name().empty() ? local_grid_name(*grid) : grid->name();
        manager.set_item_name(setup_item_engineering_datum, name);
    }
    target.keyword = "FITTED_CS";
    add_quoted_name(target, name);
    if (extended) {
        wkt_object d;
        d.keyword = "DATUM";
        add_quoted_name(d, e.datum.name().empty() ? e.name() : e.datum.name());
        wkt_object a;
        if (add_authority(e.datum.get_authority(), a))
            d.add_child(a);
        target.add_child(d);
    }
    target.add_child(parameters);
    target.add_child(inner);
    return true;
}

const vertical_datum* wkt_writer::vertical_datum_of(coordinate_manager& manager, const geodetic_datum& datum)
{
    const int index = manager.find_datum_index(datum.name());
    // Vertical datums are keyed by the index of their geodetic datum; an unknown datum has none.
    return index < 0 ? nullptr : manager.find_vertical_datum_by_key(index);
}

bool wkt_writer::add_datum_crs(coordinate_manager& manager, const geodetic_datum& given, const transformation* matrix,
                               wkt_object& target, bool not_survey)
{
    target.clear();
    // Works on a copy so that the set-up's angular unit can be applied without touching the
    // caller's datum.
    geodetic_datum datum(given);
    datum.set_unit(unit_of_measure::user_defined(manager.angular_unit(), unit_kind_angle));
    const int index = manager.find_datum_index(datum.name());
    const bool projected = index >= 0 && manager.map_projection_for(index) != nullptr;
    const vertical_datum* v = vertical_datum_of(manager, datum);
    bool written = false;
    // A projection makes the system projected, otherwise it is geographic; a vertical datum turns
    // either into a compound one.
    if (projected)
        written = v ? add_projected_compound_crs(manager, datum, matrix, *v, target)
                    : add_projected_crs(manager, datum, matrix, target);
    else
        written = v ? add_geographic_compound_crs(manager, datum, matrix, *v, target)
                    : add_geographic_crs(datum, matrix, target);
    if (!written)
        return false;
    if (!not_survey && manager.engineering_grid_object()) {
        // The copy is needed because add_fitted_crs clears the target before it adds the inner
        // system.
        const wkt_object inner = target;
        if (!add_fitted_crs(manager, inner, target)) {
            target.clear();
            return false;
        }
    }
    return true;
}

bool wkt_writer::add_named_datum_crs(coordinate_manager& manager, const std::string& datum_name, int kind_mask,
                                     wkt_object& target)
{
    target.clear();
    const geodetic_datum* d = manager.find_datum(datum_name);
    if (!d)
        return false;
    const int survey = manager.get_survey_datum_index();
    const int index = manager.find_datum_index(datum_name);
    // A datum other than the survey datum is written only if the mask contains 2, and never with
    // the local grid.
    if (index != survey)
        return (kind_mask & 2) != 0 && add_datum_crs(manager, *d, nullptr, target, true);
    geodetic_datum datum(*d);
    // The direct calls below do not set the angular unit themselves, so the copy must carry it.
    datum.set_unit(unit_of_measure::user_defined(manager.angular_unit(), unit_kind_angle));
    // When the mask equals the set-up's default kind, reduced to bits 2 and 4, the full system is
    // written, with its vertical part and local grid. Any other mask gets a bare one: with a
    // default of 4, mask 2 yields just the GEOGCS.
    if (kind_mask == (manager.default_kind(false) & 0x6))
        return add_datum_crs(manager, datum, nullptr, target, false);
    // Projected is tried before geographic, so a mask of 6 that reaches this point falls back to
    // geographic when the datum has no projection.
    if ((kind_mask & 4) != 0 && manager.map_projection_for(index))
        return add_projected_crs(manager, datum, nullptr, target);
    if ((kind_mask & 2) != 0)
        return add_geographic_crs(datum, nullptr, target);
    return false;
}

}  // namespace Zel::geo2::wkt
