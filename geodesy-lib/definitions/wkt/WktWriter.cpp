#include "geodesy-lib/definitions/wkt/WktWriter.h"

#include "geodesy-lib/definitions/wkt/WktNumber.h"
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

namespace {

constexpr double epsilon = std::numeric_limits<double>::epsilon();
constexpr double degrees_per_radian = 57.29577951308232;

bool near_zero(double v)
{
    return std::fabs(v) <= epsilon;
}

bool has_code(const authority& a)
{
    return a.code() >= 0 && !a.name().empty();
}

int abs_code(int code)
{
    return code < 0 ? -code : code;
}

std::string upper_ascii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string integer_text(long long v)
{
    return std::to_string(v);
}

std::uint32_t fnv1a(const std::string& text)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

void erase_all(std::string& text, const std::string& what)
{
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p))
        text.erase(p, what.size());
}

// The EPSG method codes of the Helmert family by convention.
bool is_position_vector_code(int code)
{
    return code == 1033 || code == 9606 || code == 1061 || code == 1063;
}

}  // namespace

// --- small nodes ---------------------------------------------------------------------------------

void wkt_writer::add_quoted_name(wkt_object& node, const std::string& text)
{
    node.add_quoted(escape_quotes(text));
}

std::string wkt_writer::format_number(double value, int decimals) const
{
    return wkt::format_number(value, decimals, extra_decimals);
}

std::string wkt_writer::text_of(const wkt_object& node) const
{
    return node.to_text(formatted);
}

bool wkt_writer::add_authority(const authority& a, wkt_object& target)
{
    target.clear();
    if (a.code() <= 0 || a.name().empty())
        return false;
    target.keyword = "AUTHORITY";
    add_quoted_name(target, a.name());
    target.add_quoted(integer_text(a.code()));
    return true;
}

bool wkt_writer::add_unit(const unit_of_measure& unit, wkt_object& target)
{
    target.clear();
    std::string name = unit.name();
    if (name.empty() && unit.factor == 1.0)
        return false;
    if (name == "metre")
        name = "meter";
    if (name.empty())
        name = "***UNKNOWN NAME***";
    target.keyword = "UNIT";
    add_quoted_name(target, name);
    target.add_unquoted(number_text(unit.factor, fixed_precision(16)));
    wkt_object a;
    if (add_authority(unit.get_authority(), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_axis(const std::string& name, const std::string& direction, wkt_object& target)
{
    target.clear();
    target.keyword = "AXIS";
    add_quoted_name(target, name);
    target.add_unquoted(direction);
    return true;
}

void wkt_writer::add_text_parameter(const std::string& name, const std::string& text, wkt_object& parent)
{
    wkt_object p;
    p.keyword = "PARAMETER";
    add_quoted_name(p, name);
    add_quoted_name(p, text);
    parent.add_child(p);
}

void wkt_writer::add_number_parameter(const std::string& name, double value, wkt_object& parent)
{
    wkt_object p;
    p.keyword = "PARAMETER";
    add_quoted_name(p, name);
    p.add_unquoted(number_text(value, balanced_precision(extra_decimals)));
    parent.add_child(p);
}

void wkt_writer::add_measured_parameter(const std::string& name, double value, const unit_of_measure& unit,
                                        wkt_object& parent, int more_decimals)
{
    wkt_object p;
    p.keyword = "PARAMETER";
    add_quoted_name(p, name);
    p.add_unquoted(number_text(value, unit_based_precision(unit, extra_decimals + more_decimals)));
    wkt_object u;
    if (add_unit(unit, u))
        p.add_child(u);
    parent.add_child(p);
}

void wkt_writer::add_rate_parameter(const std::string& name, double value, const unit_of_measure& unit,
                                    wkt_object& parent)
{
    add_measured_parameter(name, value, unit, parent, 3);
}

void wkt_writer::add_accuracy(double accuracy, const unit_of_measure& unit, wkt_object& parent)
{
    if (!(accuracy >= 0.0))
        return;
    wkt_object p;
    p.keyword = "PARAMETER";
    p.add_quoted("transformation_accuracy");
    p.add_unquoted(number_text(accuracy, balanced_precision(extra_decimals)));
    wkt_object u;
    if (add_unit(unit, u))
        p.add_child(u);
    parent.add_child(p);
}

bool wkt_writer::add_area_of_use(const degree_area& area, wkt_object& target)
{
    target.clear();
    if (!(area.east >= area.west && area.north >= area.south))
        return false;
    target.keyword = "AREA";
    add_quoted_name(target, area.name().empty() ? std::string("Area") : area.name());
    wkt_object box;
    box.keyword = "BBOX";
    for (double v : {area.west, area.east, area.south, area.north})
        box.add_unquoted(number_text(v, balanced_precision(extra_decimals)));
    target.add_child(box);
    wkt_object a;
    if (add_authority(area.get_authority(), a))
        target.add_child(a);
    return true;
}

// --- metadata ------------------------------------------------------------------------------------

bool wkt_writer::add_metadata(const wkt_metadata& data, wkt_object& target)
{
    target.clear();
    if (data.name.empty() || data.version == 0.0)
        return false;
    target.keyword = "METADATA";
    add_quoted_name(target, data.name);
    add_number_parameter("version", data.version, target);
    if (!data.source.empty()) {
        add_text_parameter("source", data.source, target);
        // All ten digits: the balanced policy would cut a large code to eight.
        wkt_object code;
        code.keyword = "PARAMETER";
        code.add_quoted("code");
        code.add_unquoted(std::to_string(static_cast<std::uint32_t>(data.code)));
        target.add_child(code);
    }
    add_text_parameter("timestamp", data.timestamp.empty() ? local_iso_timestamp() : data.timestamp, target);
    if (data.t != 0.0)
        add_measured_parameter("t", data.t, unit_of_measure::year(), target);
    if (!data.area.name().empty()) {
        wkt_object area;
        if (add_area_of_use(data.area, area))
            target.add_child(area);
    }
    if (!data.comment.empty())
        add_text_parameter("comment", data.comment, target);
    return true;
}

// --- datum parts ---------------------------------------------------------------------------------

bool wkt_writer::add_ellipsoid(const datum_ellipsoid& e, wkt_object& target)
{
    target.clear();
    target.keyword = "SPHEROID";
    add_quoted_name(target, e.name());
    const double f = e.flattening;
    const double inverse = f == 0.0 ? 0.0 : 1.0 / f;
    if (extended) {
        const unit_of_measure unit = select_unit(e.unit(), unit_of_measure::meter());
        target.add_unquoted(number_text(e.semi_major_axis / unit.factor, fixed_precision(6)));
        target.add_unquoted(number_text(inverse, fixed_precision(10)));
        wkt_object u;
        if (add_unit(unit, u))
            target.add_child(u);
    } else {
        target.add_unquoted(number_text(e.semi_major_axis, fixed_precision(4)));
        target.add_unquoted(number_text(inverse, fixed_precision(10)));
    }
    wkt_object a;
    if (add_authority(e.get_authority(), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_prime_meridian(const datum_meridian& m, wkt_object& target)
{
    target.clear();
    target.keyword = "PRIMEM";
    add_quoted_name(target, m.name());
    target.add_unquoted(number_text(m.longitude * degrees_per_radian, balanced_precision(extra_decimals)));
    wkt_object a;
    if (add_authority(m.get_authority(), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_datum(const geodetic_datum& datum, const transformation* shift, wkt_object& target)
{
    target.clear();
    target.keyword = "DATUM";
    add_quoted_name(target, datum.datum.name());
    wkt_object e;
    if (add_ellipsoid(datum.ellipsoid, e))
        target.add_child(e);
    if (shift) {
        wkt_object t;
        if (add_transformation(shift, true, t))
            target.add_child(t);
    }
    wkt_object a;
    if (add_authority(datum.datum.get_authority(), a))
        target.add_child(a);
    return true;
}

// --- coordinate systems --------------------------------------------------------------------------

bool wkt_writer::add_geographic_crs(const geodetic_datum& datum, const transformation* shift, wkt_object& target)
{
    target.clear();
    target.keyword = "GEOGCS";
    add_quoted_name(target, datum.name());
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
    const std::string own = p.method_item::method_name();
    add_quoted_name(target, own.empty() ? p.method_name() : own);
    const authority method = p.method_authority();
    wkt_object a;
    if (has_code(method) && !own.empty() ? add_authority(method, a)
                                         : add_authority(authority("EPSG", abs_code(p.method_code())), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_projection_parameter(const map_projection& p, int id, wkt_object& parent)
{
    if (!p.is_present(id))
        return false;
    const int code = abs_code(p.method_code());
    const bool hotine = code == 9812 || code == 9815 || code == 9814;
    const bool mercator = code == 9804 || code == 9805 || code == 1044;
    const int mercator_variant = code == 9804 ? 1 : code == 9805 ? 2 : 3;
    const bool lambert_1sp = code == 9801 || code == 9826;
    std::string name;
    int kind = 0;  // 1 angle, 2 length, 3 scale
    double value = p.get_parameter(id);
    switch (id) {
    case projection_parameter_latitude_of_origin:
        name = hotine ? "latitude_of_center"
                      : (mercator && mercator_variant == 3 ? "latitude_of_false_origin" : "latitude_of_origin");
        kind = 1;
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
        if (mercator && mercator_variant != 1)
            return false;
        if ((code == 9820 || code == 9802 || code == 9803 || code == 1051) && std::fabs(value - 1.0) <= epsilon)
            return false;
        name = "scale_factor";
        kind = 3;
        break;
    case projection_parameter_standard_parallel_1:
        if ((mercator && mercator_variant == 1) || lambert_1sp)
            return false;
        name = "standard_parallel_1";
        kind = 1;
        break;
    case projection_parameter_standard_parallel_2: name = "standard_parallel_2"; kind = 1; break;
    case projection_parameter_azimuth: name = "azimuth"; kind = 1; break;
    case projection_parameter_rectified_grid_angle: name = "rectified_grid_angle"; kind = 1; break;
    case projection_parameter_zone_width: name = "zone_width"; kind = 1; break;
    case projection_parameter_sphere_radius: name = "radius_of_auxiliary_sphere"; kind = 2; break;
    case projection_parameter_vertical_offset: name = "vertical_offset"; kind = 2; break;
    case projection_parameter_accuracy: name = "accuracy"; kind = 2; break;
    default: return false;
    }
    const unit_of_measure unit = kind == 1   ? select_unit(p.get_angle_unit(), unit_of_measure::degree())
                                 : kind == 2 ? select_unit(p.get_linear_unit(), unit_of_measure::meter())
                                             : unit_of_measure::unity();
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
    for (int id = projection_parameter_latitude_of_origin; id <= projection_parameter_accuracy; ++id)
        any = add_projection_parameter(p, id, parent) || any;
    return any;
}

bool wkt_writer::add_projected_crs(coordinate_manager& manager, const geodetic_datum& datum,
                                   const transformation* shift, wkt_object& target)
{
    target.clear();
    projection* setup = manager.projection_for(manager.find_datum_index(datum.name()));
    const map_projection* p = setup ? setup->get_map_projection() : nullptr;
    if (!p)
        return false;
    std::string name = manager.get_item_name(setup_item_projection, false);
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
                                            const transformation* shift, const vertical_datum& v,
                                            wkt_object& target)
{
    target.clear();
    const map_projection* p = manager.map_projection_for(manager.find_datum_index(datum.name()));
    std::string name = manager.name();
    if (name.empty()) {
        name = datum.name();
        if (p)
            name += " / " + (p->name().empty() ? p->method_name() : p->name());
        if (!v.name().empty())
            name += " + " + v.name();
        manager.set_item_name(setup_item_manager, name);
    }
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
                                             const transformation* shift, const vertical_datum& v,
                                             wkt_object& target)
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

std::string wkt_writer::local_grid_name(const engineering_grid& grid)
{
    wkt_object node;
    if (!add_engineering_grid(grid, node))
        return std::string();
    std::string text = node.to_text(false);
    for (const char* s : {"PARAMETER", "PARAM_MT", "[", "]", "local", "global", "scale", "rotation", "_",
                          "engineering", "\"", ","})
        erase_all(text, s);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(fnv1a(text)));
    return std::string("Local Grid ") + hex;
}

bool wkt_writer::add_fitted_crs(coordinate_manager& manager, const wkt_object& inner, wkt_object& target)
{
    target.clear();
    engineering_datum& e = manager.get_engineering_datum();
    const engineering_grid* grid = e.get_grid();
    if (!grid)
        return false;
    wkt_object parameters;
    if (!add_engineering_grid(*grid, parameters))
        return false;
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
    return index < 0 ? nullptr : manager.find_vertical_datum_by_key(index);
}

bool wkt_writer::add_datum_crs(coordinate_manager& manager, const geodetic_datum& given,
                               const transformation* matrix, wkt_object& target, bool not_survey)
{
    target.clear();
    geodetic_datum datum(given);
    datum.set_unit(unit_of_measure::user_defined(manager.angular_unit(), unit_kind_angle));
    const int index = manager.find_datum_index(datum.name());
    const bool projected = index >= 0 && manager.map_projection_for(index) != nullptr;
    const vertical_datum* v = vertical_datum_of(manager, datum);
    bool written = false;
    if (projected)
        written = v ? add_projected_compound_crs(manager, datum, matrix, *v, target)
                    : add_projected_crs(manager, datum, matrix, target);
    else
        written = v ? add_geographic_compound_crs(manager, datum, matrix, *v, target)
                    : add_geographic_crs(datum, matrix, target);
    if (!written)
        return false;
    if (!not_survey && manager.engineering_grid_object()) {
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
    if (index != survey)
        return (kind_mask & 2) != 0 && add_datum_crs(manager, *d, nullptr, target, true);
    geodetic_datum datum(*d);
    datum.set_unit(unit_of_measure::user_defined(manager.angular_unit(), unit_kind_angle));
    if (kind_mask == (manager.default_kind(false) & 0x6))
        return add_datum_crs(manager, datum, nullptr, target, false);
    if ((kind_mask & 4) != 0 && manager.map_projection_for(index))
        return add_projected_crs(manager, datum, nullptr, target);
    if ((kind_mask & 2) != 0)
        return add_geographic_crs(datum, nullptr, target);
    return false;
}

// --- the set-up ----------------------------------------------------------------------------------

bool wkt_writer::add_coordinate_manager(coordinate_manager& manager, wkt_object& target, bool towgs84_only)
{
    target.clear();
    const geodetic_datum* survey = manager.get_survey_datum();
    if (!survey)
        return false;
    const geodetic_datum survey_copy(*survey);
    std::unique_ptr<transformation_matrix> matrix;
    if (towgs84_only) {
        try {
            manager.ensure_operation_graph();
            matrix = manager.survey_to_wgs84_matrix();
        } catch (const std::exception& e) {
            // Written without TOWGS84.
            Zel::LogHandledError(Zel::LogLevel::warning, "The set-up's TOWGS84 matrix cannot be made", e);
            matrix.reset();
        }
    }
    if (matrix && towgs84_only) {
        if (!add_datum_crs(manager, survey_copy, matrix.get(), target, false))
            return false;
    } else {
        wkt_object node;
        if (add_datum_crs(manager, survey_copy, nullptr, node, false))
            target.add_child(node);
        const int survey_index = manager.get_survey_datum_index();
        for (unsigned i = 0; i < manager.datum_count(); ++i) {
            if (static_cast<int>(i) == survey_index)
                continue;
            const geodetic_datum d(*manager.get_datum(static_cast<int>(i)));
            if (add_datum_crs(manager, d, nullptr, node, true))
                target.add_child(node);
        }
        for (unsigned i = 0; i < manager.transformation_count(); ++i) {
            const transformation_definition* def = manager.get_transformation_definition(i);
            if (def && add_datum_transformation(manager, *def, node))
                target.add_child(node);
        }
        if (const vertical_datum* v = manager.survey_vertical_datum())
            if (add_vertical_transformation(*v, manager, node))
                target.add_child(node);
    }
    matrix.reset();
    if (!metadata.name.empty()) {
        // The name the set-up gets when the text is read back.
        std::string name = manager.name();
        if (name.empty() && manager.map_projection_for(manager.get_survey_datum_index()))
            name = manager.get_item_name(setup_item_projection, false);
        metadata.name = name.empty() ? survey_copy.name() : name;
        wkt_object node;
        if (add_metadata(metadata, node)) {
            if (target.keyword.empty()) {
                target.add_child(node);
            } else {
                wkt_object container;
                container.children.push_back(target);
                container.children.push_back(node);
                target = container;
            }
        }
    }
    return !target.children.empty() || !target.keyword.empty();
}

std::string wkt_writer::write_coordinate_manager(coordinate_manager& manager, bool towgs84_only)
{
    wkt_object tree;
    if (!add_coordinate_manager(manager, tree, towgs84_only))
        return std::string();
    return text_of(tree);
}

// --- transformations -----------------------------------------------------------------------------

void wkt_writer::add_method_authority(const transformation& t, int fallback_code, wkt_object& parent)
{
    const authority own = t.method_authority();
    wkt_object a;
    if (has_code(own) ? add_authority(own, a) : add_authority(authority("EPSG", fallback_code), a))
        parent.add_child(a);
}

bool wkt_writer::add_transformation_accuracy(const transformation& t, wkt_object& parent)
{
    if (!t.is_present(transformation_parameter_extra_length))
        return false;
    add_accuracy(t.get_extra_length(), select_unit(t.get_linear_unit(), unit_of_measure::meter()), parent);
    return true;
}

bool wkt_writer::add_transformation(const transformation* t, bool towgs84, wkt_object& target)
{
    target.clear();
    if (!t)
        return false;
    if (const auto* epoch = dynamic_cast<const transformation_matrix_epoch*>(t))
        return add_time_dependent_transformation(*epoch, target);
    if (const auto* m = dynamic_cast<const transformation_matrix*>(t)) {
        if (towgs84 && near_zero(m->get_pivot().x) && near_zero(m->get_pivot().y) && near_zero(m->get_pivot().z))
            return add_towgs84(*m, target);
        return add_matrix_transformation(*m, target, false, false);
    }
    if (const auto* g = dynamic_cast<const transformation_grid*>(t)) {
        const shift_grid* grid = g->get_shift();
        if (!grid)
            return false;
        const std::string format = grid_file_format_name(grid->file_format);
        if (format == "nadcon")
            return add_nadcon_transformation(*g, target);
        if (format == "ntv2")
            return add_ntv2_transformation(*g, target);
        return add_grid_transformation(*g, target);
    }
    if (const auto* p = dynamic_cast<const transformation_polynomial*>(t))
        return add_polynomial_transformation(*p, target);
    if (const auto* o = dynamic_cast<const transformation_geographic*>(t))
        return add_geographic_offset(*o, target);
    if (dynamic_cast<const norway_offshore_transformation*>(t))
        return add_norway_offshore(*t, target);
    if (t->get_method_kind() == transformation_method_null) {
        target.keyword = "PARAM_MT";
        target.add_quoted("null");
        return true;
    }
    return false;
}

bool wkt_writer::add_towgs84(const transformation_matrix& m, wkt_object& target)
{
    target.clear();
    const double linear = select_unit(m.get_linear_unit(), unit_of_measure::meter()).factor;
    const double angle = select_unit(m.get_angle_unit(), unit_of_measure::arcsecond()).factor /
                         unit_of_measure::arcsecond().factor;
    const double scale = select_unit(m.get_scale_unit(), unit_of_measure::part_per_million()).factor /
                         unit_of_measure::part_per_million().factor;
    const double sign = m.rotation_conv() == position_vector ? 1.0 : -1.0;
    const point3d& t = m.get_translation();
    const point3d& r = m.get_rotation();
    double ppm = m.get_scale_difference() * scale;
    if (std::fabs(ppm) <= epsilon)
        ppm = 0.0;
    target.keyword = "TOWGS84";
    const balanced_precision policy(extra_decimals);
    for (double v : {t.x * linear, t.y * linear, t.z * linear, sign * r.x * angle, sign * r.y * angle,
                     sign * r.z * angle, ppm})
        target.add_unquoted(number_text(v, policy));
    return true;
}

bool wkt_writer::add_matrix_transformation(const transformation_matrix& m, wkt_object& target,
                                           bool inside_polynomial, bool three_dimensional)
{
    const point3d& c = m.get_pivot();
    const point3d& r = m.get_rotation();
    const double d = m.get_scale_difference();
    const bool pv = m.rotation_conv() == position_vector;
    std::string method;
    int code = 0;
    const authority own = m.method_authority();
    bool position = pv;
    if (has_code(own)) {
        switch (own.code()) {
        case 1031:
        case 9603: method = "geocentric_translation"; break;
        case 1032:
        case 9607: method = "coordinate_frame"; position = false; break;
        case 1033:
        case 9606: method = "position_vector"; position = true; break;
        case 1034:
        case 1061:
        case 1063:
        case 9636:
            method = "molodensky_badekas";
            position = is_position_vector_code(own.code());
            break;
        default:
            if (!inside_polynomial) {
                target.clear();
                return false;
            }
        }
        code = own.code();
    } else if (c.x * c.x + c.y * c.y + c.z * c.z > epsilon) {
        method = "molodensky_badekas";
        // Read back by the code: position-vector rotations under their own code.
        code = pv ? 1061 : (three_dimensional ? 1034 : 9636);
    } else if (r.x * r.x <= epsilon && r.y * r.y <= epsilon && r.z * r.z <= epsilon && d * d <= epsilon) {
        method = "geocentric_translation";
        code = three_dimensional ? 1031 : 9603;
    } else if (pv) {
        method = "position_vector";
        code = three_dimensional ? 1033 : 9606;
    } else {
        method = "coordinate_frame";
        code = three_dimensional ? 1032 : 9607;
    }
    const unit_of_measure linear = select_unit(m.get_linear_unit(), unit_of_measure::meter());
    const unit_of_measure angle = select_unit(m.get_angle_unit(), unit_of_measure::arcsecond());
    const unit_of_measure scale = select_unit(m.get_scale_unit(), unit_of_measure::part_per_million());
    wkt_object& node = target;
    if (!inside_polynomial) {
        target.clear();
        target.keyword = "PARAM_MT";
        target.add_quoted(method);
    }
    // Translations alone need no matrix; the reader's default is EPSG's linearised one.
    if (inside_polynomial || method != "geocentric_translation") {
        if (m.matrix_variant() == 1)
            add_text_parameter("matrix", "helmert_ra", node);
        else if (m.matrix_variant() == 2)
            add_text_parameter("matrix", "variant_rc", node);
        else if (!inside_polynomial)
            add_text_parameter("matrix", "affine_zyx", node);
    }
    if (!inside_polynomial && method == "molodensky_badekas") {
        add_measured_parameter("cx", c.x, linear, node);
        add_measured_parameter("cy", c.y, linear, node);
        add_measured_parameter("cz", c.z, linear, node);
    }
    const point3d& t = m.get_translation();
    add_measured_parameter("dx", t.x, linear, node);
    add_measured_parameter("dy", t.y, linear, node);
    add_measured_parameter("dz", t.z, linear, node);
    if (method != "geocentric_translation" || inside_polynomial) {
        // Rotations as the method name or code reads them back.
        const bool wanted_pv = inside_polynomial ? true : position;
        const double sign = wanted_pv == pv ? 1.0 : -1.0;
        add_measured_parameter("ex", sign * r.x, angle, node);
        add_measured_parameter("ey", sign * r.y, angle, node);
        add_measured_parameter("ez", sign * r.z, angle, node);
        add_measured_parameter("ppm", d, scale, node);
    }
    if (!inside_polynomial) {
        add_transformation_accuracy(m, node);
        wkt_object a;
        if (has_code(own) ? add_authority(own, a) : add_authority(authority("EPSG", code), a))
            node.add_child(a);
    }
    return true;
}

bool wkt_writer::add_time_dependent_transformation(const transformation_matrix_epoch& m, wkt_object& target)
{
    target.clear();
    const bool pv = m.rotation_conv() == position_vector;
    target.keyword = "PARAM_MT";
    target.add_quoted(pv ? "time_dependent_position_vector" : "time_dependent_coordinate_frame");
    const unit_of_measure linear = select_unit(m.get_linear_unit(), unit_of_measure::meter());
    const unit_of_measure angle = select_unit(m.get_angle_unit(), unit_of_measure::arcsecond());
    const unit_of_measure scale = select_unit(m.get_scale_unit(), unit_of_measure::part_per_million());
    if (m.matrix_variant() == 1)
        add_text_parameter("matrix", "helmert_ra", target);
    else if (m.matrix_variant() == 2)
        add_text_parameter("matrix", "variant_rc", target);
    else
        add_text_parameter("matrix", "affine_zyx", target);
    const point3d& t = m.reference_translation;
    const point3d& r = m.reference_rotation;
    add_measured_parameter("dx", t.x, linear, target);
    add_measured_parameter("dy", t.y, linear, target);
    add_measured_parameter("dz", t.z, linear, target);
    add_measured_parameter("ex", r.x, angle, target);
    add_measured_parameter("ey", r.y, angle, target);
    add_measured_parameter("ez", r.z, angle, target);
    add_measured_parameter("ppm", m.reference_scale, scale, target);
    add_rate_parameter("rate_dx", m.translation_rate.x, linear, target);
    add_rate_parameter("rate_dy", m.translation_rate.y, linear, target);
    add_rate_parameter("rate_dz", m.translation_rate.z, linear, target);
    add_rate_parameter("rate_ex", m.rotation_rate.x, angle, target);
    add_rate_parameter("rate_ey", m.rotation_rate.y, angle, target);
    add_rate_parameter("rate_ez", m.rotation_rate.z, angle, target);
    add_rate_parameter("rate_ppm", m.scale_rate, scale, target);
    const bool any = m.epoch_type != 0;
    add_measured_parameter("t_0", any ? m.reference_epoch : 0.0, unit_of_measure::year(), target);
    if (m.epoch_type == 1 || m.epoch_type == 3)
        add_measured_parameter("t_trans", m.epoch, unit_of_measure::year(), target);
    add_transformation_accuracy(m, target);
    add_method_authority(m, pv ? 1053 : 1056, target);
    metadata.t = any ? m.epoch : 0.0;
    if (metadata.name.empty())
        metadata.name = "time_dep";
    return true;
}

bool wkt_writer::add_grid_correction(const grid_shift_description& d, wkt_object& target)
{
    target.clear();
    const shift_grid& g = d.grid;
    std::string coordinates;
    const bool geographic = (g.coordinate_kind & 0x2) != 0;
    if (geographic)
        coordinates = "geographic";
    else if ((g.coordinate_kind & 0x4) != 0)
        coordinates = "topocentric";
    else
        return false;
    // Only bilinear and spline grids are written.
    const std::string interpolation =
        g.interpolation == 0 || g.interpolation == 1 ? interpolation_name(g.interpolation) : std::string();
    if (interpolation.empty())
        return false;
    if (g.first_file.empty() && d.geoid_file.empty())
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted("grid_shift");
    add_text_parameter("coordinates", coordinates, target);
    add_text_parameter("interpolation_method", interpolation, target);
    const std::string format = grid_file_format_name(g.file_format);
    if (!format.empty())
        add_text_parameter("file_format", format, target);
    const char* factor_names[3] = {"x_factor", "y_factor", "z_factor"};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(g.scales[static_cast<std::size_t>(i)] - 1.0) > epsilon)
            add_number_parameter(factor_names[i], g.scales[static_cast<std::size_t>(i)], target);
    if (!g.first_file.empty()) {
        add_text_parameter(geographic ? "longitude_difference_file" : "easting_difference_file", g.first_file,
                           target);
        if (!g.second_file.empty())
            add_text_parameter(geographic ? "latitude_difference_file" : "northing_difference_file",
                               g.second_file, target);
    } else {
        add_text_parameter("geoid_model_file", d.geoid_file, target);
    }
    return true;
}

bool wkt_writer::add_grid_shift_node(const transformation_grid& g, const grid_shift_description& d,
                                     wkt_object& target)
{
    if (!add_grid_correction(d, target))
        return false;
    add_transformation_accuracy(g, target);
    add_method_authority(g, abs_code(g.method_code()), target);
    return true;
}

bool wkt_writer::add_nadcon_transformation(const transformation_grid& g, wkt_object& target)
{
    target.clear();
    const shift_grid* s = g.get_shift();
    if (!s || s->first_file.empty() || s->second_file.empty())
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted("NADCON");
    add_text_parameter("latitude_difference_file", s->second_file, target);
    add_text_parameter("longitude_difference_file", s->first_file, target);
    add_transformation_accuracy(g, target);
    add_method_authority(g, 9613, target);
    return true;
}

bool wkt_writer::add_ntv2_transformation(const transformation_grid& g, wkt_object& target)
{
    target.clear();
    const shift_grid* s = g.get_shift();
    if (!s || s->first_file.empty())
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted("NTV2");
    // The name the reader looks for.
    add_text_parameter("latitude_longitude_difference_file", s->first_file, target);
    add_transformation_accuracy(g, target);
    add_method_authority(g, 9615, target);
    return true;
}

bool wkt_writer::add_grid_transformation(const transformation_grid& g, wkt_object& target)
{
    target.clear();
    const shift_grid* s = g.get_shift();
    if (!s)
        return false;
    grid_shift_description d;
    copy_grid_settings(d.grid, *s);
    const map_projection* source = g.get_source_projection();
    const map_projection* destination = g.get_target_projection();
    if (!source || !destination)
        return add_grid_shift_node(g, d, target);
    wkt_object shift;
    if (!add_grid_shift_node(g, d, shift))
        return false;
    const auto projection_node = [this](const map_projection& p, const char* keyword) {
        wkt_object node;
        node.keyword = keyword;
        const std::string own = p.method_item::method_name();
        // The method name, so that the reader knows the projection again.
        add_quoted_name(node, own.empty() ? p.method_name() : own);
        add_projection_parameters(p, node);
        const datum_ellipsoid& e = p.get_ellipsoid();
        const unit_of_measure unit = select_unit(e.unit(), unit_of_measure::meter());
        add_measured_parameter("semi_major", e.semi_major_axis / unit.factor, unit, node);
        add_measured_parameter("semi_minor", e.semi_minor_axis / unit.factor, unit, node);
        return node;
    };
    target.keyword = "CONCAT_MT";
    target.add_child(projection_node(*source, "PARAM_MT"));
    target.add_child(shift);
    target.add_child(projection_node(*destination, "INVERSE_MT"));
    return true;
}

bool wkt_writer::add_polynomial_coefficients(const transformation_polynomial& p, wkt_object& parent)
{
    const std::vector<double>& a = p.get_a();
    const std::vector<double>& b = p.get_b();
    if (a.size() != b.size())
        return false;
    // Each coefficient is named by the powers (i, j) of its term u^i v^j; "dim" is one more than
    // the highest power. The square table holds (i, j) at i * dim + j; the triangular one (the
    // general and reversible polynomials) holds its terms by total degree, so a table of degree N
    // is written with dim N + 1 and only the terms of i + j <= N.
    std::vector<std::pair<int, int>> powers;
    const int variant = p.get_variant();
    if (variant == polynomial_osi_osni) {
        const auto dim = static_cast<int>(std::llround(std::floor(std::sqrt(static_cast<double>(a.size())))));
        if (static_cast<std::size_t>(dim) * static_cast<std::size_t>(dim) != a.size())
            return false;
        for (int i = 0; i < dim; ++i)
            for (int j = 0; j < dim; ++j)
                powers.emplace_back(i, j);
    } else if (variant == polynomial_general || variant == polynomial_reversible) {
        for (int degree = 0; powers.size() < a.size(); ++degree)
            for (int j = 0; j <= degree && powers.size() < a.size(); ++j)
                powers.emplace_back(degree - j, j);
    } else {
        return false;
    }
    int dim = 0;
    for (const auto& [i, j] : powers)
        dim = std::max({dim, i + 1, j + 1});
    const point3d& o = p.get_origin();
    if (std::fabs(o.x) > epsilon)
        add_measured_parameter("x_offset", o.x, unit_of_measure::degree(), parent);
    if (std::fabs(o.y) > epsilon)
        add_measured_parameter("y_offset", o.y, unit_of_measure::degree(), parent);
    if (std::fabs(o.z) > epsilon)
        add_measured_parameter("z_offset", o.z, unit_of_measure::meter(), parent);
    add_number_parameter("src_factor", p.get_k(), parent);
    add_number_parameter("tgt_factor", p.get_m(), parent);
    add_number_parameter("dim", static_cast<double>(dim), parent);
    // Row by row in both layouts: i from 0, j from 0 within the row.
    std::vector<std::size_t> order(powers.size());
    for (std::size_t t = 0; t < order.size(); ++t)
        order[t] = t;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return powers[x] < powers[y]; });
    for (const auto& [letter, table] : {std::pair<char, const std::vector<double>*>{'A', &a}, {'B', &b}}) {
        for (const std::size_t t : order) {
            const auto [i, j] = powers[t];
            std::string name(1, letter);
            if (i == 0 && j == 0)
                name += "0";
            else
                name += "u" + std::to_string(i) + "v" + std::to_string(j);
            add_number_parameter(name, (*table)[t], parent);
        }
    }
    return true;
}

bool wkt_writer::add_polynomial_transformation(const transformation_polynomial& p, wkt_object& target)
{
    target.clear();
    target.keyword = "PARAM_MT";
    target.add_quoted("polynomial_transformation");
    if (const auto* m = dynamic_cast<const transformation_matrix*>(p.get_companion()))
        add_matrix_transformation(*m, target, true, false);
    if (!add_polynomial_coefficients(p, target)) {
        target.clear();
        return false;
    }
    wkt_object area;
    if (add_area_of_use(p.get_area(), area))
        target.add_child(area);
    add_transformation_accuracy(p, target);
    const authority own = p.method_authority();
    wkt_object a;
    if (own.code() >= 1 && add_authority(own, a))
        target.add_child(a);
    else if (!has_code(own) && p.method_code() >= 1 && add_authority(authority("EPSG", p.method_code()), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_geographic_offset(const transformation_geographic& g, wkt_object& target)
{
    target.clear();
    const int variant = g.get_variant();
    if (variant < 0 || variant > 3)
        return false;
    const unit_of_measure linear = select_unit(g.get_linear_unit(), unit_of_measure::meter());
    const unit_of_measure angle = select_unit(g.get_angle_unit(), unit_of_measure::degree());
    const point3d o = g.get_offsets();
    target.keyword = "PARAM_MT";
    if (variant == 0) {
        target.add_quoted(std::fabs(o.z) <= epsilon ? "geographic_offset_2d" : "geographic_offset_3d");
        add_measured_parameter("ex", o.x / angle.factor, angle, target);
        add_measured_parameter("ey", o.y / angle.factor, angle, target);
        add_measured_parameter("dz", o.z / linear.factor, linear, target);
    } else {
        target.add_quoted(variant == 1 ? "standard_molodensky"
                                       : (variant == 2 ? "abridged_molodensky" : "iterative_molodensky"));
        add_measured_parameter("dx", o.x / linear.factor, linear, target);
        add_measured_parameter("dy", o.y / linear.factor, linear, target);
        add_measured_parameter("dz", o.z / linear.factor, linear, target);
    }
    add_transformation_accuracy(g, target);
    wkt_object a;
    if (add_authority(authority("EPSG", abs_code(g.method_code())), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_norway_offshore(const transformation& t, wkt_object& target)
{
    target.clear();
    target.keyword = "PARAM_MT";
    target.add_quoted("norway_offshore_interpolation");
    add_number_parameter("option", t.get_variant(), target);
    add_transformation_accuracy(t, target);
    wkt_object a;
    if (add_authority(authority("EPSG", 9620), a))
        target.add_child(a);
    return true;
}

bool wkt_writer::add_datum_transformation(coordinate_manager& manager, const transformation_definition& d,
                                          wkt_object& target)
{
    target.clear();
    const geodetic_datum* source = manager.find_datum(d.source_item.name());
    const geodetic_datum* destination = manager.find_datum(d.target_item.name());
    if (!source || !destination)
        return false;
    wkt_object method;
    if (!add_transformation(d.get_transformation(), false, method))
        return false;
    const unit_of_measure angular = unit_of_measure::user_defined(manager.angular_unit(), unit_kind_angle);
    geodetic_datum s(*source);
    geodetic_datum t(*destination);
    s.set_unit(angular);
    t.set_unit(angular);
    target.keyword = "TRANSFORM";
    add_quoted_name(target, d.name());
    wkt_object node;
    add_geographic_crs(s, nullptr, node);
    target.add_child(node);
    add_geographic_crs(t, nullptr, node);
    target.add_child(node);
    target.add_child(method);
    if (add_authority(d.get_authority(), node))
        target.add_child(node);
    return true;
}

bool wkt_writer::add_geoid_model(const height_model& m, wkt_object& target)
{
    target.clear();
    if (m.kind != height_model_geoid && m.kind != height_model_geoid_grid && m.kind != height_model_geoid_grid_2)
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted(m.kind == height_model_geoid_grid_2 ? "Height_Correction_Model" : "Geoid_Height_Model");
    add_text_parameter("geoid_model_name", m.name, target);
    add_text_parameter("geoid_model_file", m.file_name, target);
    add_text_parameter("model_datum_name", m.datum.name(), target);
    add_text_parameter("file_format", upper_ascii(m.file_format), target);
    add_text_parameter("file_type", "binary", target);
    wkt_object unit_parameter;
    unit_parameter.keyword = "PARAMETER";
    unit_parameter.add_quoted("file_unit");
    wkt_object u;
    if (add_unit(m.file_unit, u))
        unit_parameter.add_child(u);
    target.add_child(unit_parameter);
    add_text_parameter("interpolation_method", m.interpolation, target);
    if (m.data_mask)
        add_number_parameter("data_mask", *m.data_mask, target);
    if (m.accuracy)
        add_accuracy(*m.accuracy, m.model_unit, target);
    add_text_parameter("zel_id", std::to_string(m.code), target);
    if (add_unit(m.model_unit, u))
        target.add_child(u);
    if (add_authority(m.method, u))
        target.add_child(u);
    return true;
}

bool wkt_writer::add_vertical_offset(const height_model& m, wkt_object& target)
{
    target.clear();
    if (m.kind != height_model_fixed_offset)
        return false;
    const unit_of_measure unit = select_unit(m.model_unit, unit_of_measure::meter());
    target.keyword = "PARAM_MT";
    target.add_quoted("Vertical_Offset");
    add_measured_parameter("vertical_offset", m.offset / unit.factor, unit, target);
    if (m.accuracy)
        add_accuracy(*m.accuracy, unit, target);
    wkt_object node;
    if (add_unit(unit, node))
        target.add_child(node);
    if (add_authority(m.method, node) || add_authority(authority("EPSG", 9616), node))
        target.add_child(node);
    return true;
}

bool wkt_writer::add_vertical_transformation(const vertical_datum& v, coordinate_manager& manager,
                                             wkt_object& target)
{
    target.clear();
    if (!v.has_models())
        return false;
    std::vector<wkt_object> models;
    for (const auto& held : v.models()) {
        const height_model m = describe_vertical_model(*held);
        wkt_object node;
        const bool written = m.kind == height_model_fixed_offset ? add_vertical_offset(m, node)
                                                                  : add_geoid_model(m, node);
        if (!written)
            return false;
        models.push_back(std::move(node));
    }
    target.keyword = "TRANSFORM";
    const std::string first_datum = v.models().front()->reference_name;
    // An unnamed height transformation is named after its two systems, as EPSG names them.
    std::string name = v.height_transformation.name();
    if (name.empty() && !first_datum.empty() && !(v.name().empty() && v.datum.name().empty()))
        name = first_datum + " to " + (v.name().empty() ? v.datum.name() : v.name());
    add_quoted_name(target, name);
    if (models.size() == 1) {
        target.add_child(models.front());
    } else {
        wkt_object chain;
        chain.keyword = "CONCAT_MT";
        for (const wkt_object& m : models)
            chain.add_child(m);
        target.add_child(chain);
    }
    const unit_of_measure angular = unit_of_measure::user_defined(manager.angular_unit(), unit_kind_angle);
    const geodetic_datum* horizontal = manager.find_datum(first_datum);
    if (!horizontal && manager.datum_count() > 0)
        horizontal = manager.get_datum(0);
    if (horizontal) {
        geodetic_datum d(*horizontal);
        d.set_unit(angular);
        wkt_object node;
        add_geographic_crs(d, nullptr, node);
        target.add_child(node);
    }
    wkt_object node;
    add_vertical_crs(v, node);
    target.add_child(node);
    if (add_authority(v.height_transformation.get_authority(), node))
        target.add_child(node);
    return true;
}

bool wkt_writer::add_engineering_grid(const engineering_grid& grid, wkt_object& target)
{
    target.clear();
    const int kind = grid.get_parameter_49();
    if (kind != local_grid_one_point && kind != local_grid_two_points)
        return false;
    target.keyword = "PARAM_MT";
    target.add_quoted("engineering");
    const point3d& l = grid.get_local_point();
    const point3d& g = grid.get_global_point();
    add_number_parameter("x_local", l.x, target);
    add_number_parameter("y_local", l.y, target);
    add_number_parameter("z_local", l.z, target);
    add_number_parameter("x_global", g.x, target);
    add_number_parameter("y_global", g.y, target);
    add_number_parameter("z_global", g.z, target);
    if (kind == local_grid_one_point) {
        add_measured_parameter("azimuth_local", grid.get_local_rotation() * degrees_per_radian,
                               unit_of_measure::degree(), target);
        add_measured_parameter("azimuth_global", grid.get_global_rotation() * degrees_per_radian,
                               unit_of_measure::degree(), target);
        const point3d k = grid.get_scales();
        add_number_parameter("x_scale", k.x, target);
        add_number_parameter("y_scale", k.y, target);
    } else {
        const point3d& lt = grid.get_local_point_to();
        const point3d& gt = grid.get_global_point_to();
        add_number_parameter("x_local_to", lt.x, target);
        add_number_parameter("y_local_to", lt.y, target);
        add_number_parameter("x_global_to", gt.x, target);
        add_number_parameter("y_global_to", gt.y, target);
    }
    return true;
}

// --- text twins ----------------------------------------------------------------------------------

namespace {
template <typename F>
std::string text_when(const wkt_writer& w, F&& build)
{
    wkt_object node;
    return build(node) ? w.text_of(node) : std::string();
}
}  // namespace

std::string wkt_writer::write_metadata(const wkt_metadata& data)
{
    return text_when(*this, [&](wkt_object& n) { return add_metadata(data, n); });
}
std::string wkt_writer::write_datum(const geodetic_datum& datum)
{
    return text_when(*this, [&](wkt_object& n) { return add_datum(datum, nullptr, n); });
}
std::string wkt_writer::write_ellipsoid(const datum_ellipsoid& e)
{
    return text_when(*this, [&](wkt_object& n) { return add_ellipsoid(e, n); });
}
std::string wkt_writer::write_prime_meridian(const datum_meridian& m)
{
    return text_when(*this, [&](wkt_object& n) { return add_prime_meridian(m, n); });
}
std::string wkt_writer::write_unit(const unit_of_measure& unit)
{
    return text_when(*this, [&](wkt_object& n) { return add_unit(unit, n); });
}
std::string wkt_writer::write_authority(const authority& a)
{
    return text_when(*this, [&](wkt_object& n) { return add_authority(a, n); });
}
std::string wkt_writer::write_projection(const map_projection& p)
{
    return text_when(*this, [&](wkt_object& n) { return add_projection(p, n); });
}
std::string wkt_writer::write_geographic_crs(const geodetic_datum& datum)
{
    return text_when(*this, [&](wkt_object& n) { return add_geographic_crs(datum, nullptr, n); });
}
std::string wkt_writer::write_vertical_crs(const vertical_datum& v)
{
    return text_when(*this, [&](wkt_object& n) { return add_vertical_crs(v, n); });
}
std::string wkt_writer::write_area_of_use(const degree_area& area)
{
    return text_when(*this, [&](wkt_object& n) { return add_area_of_use(area, n); });
}
std::string wkt_writer::write_transformation(const transformation* t, bool towgs84)
{
    return text_when(*this, [&](wkt_object& n) { return add_transformation(t, towgs84, n); });
}
std::string wkt_writer::write_datum_transformation(coordinate_manager& manager, const transformation_definition& d)
{
    return text_when(*this, [&](wkt_object& n) { return add_datum_transformation(manager, d, n); });
}
std::string wkt_writer::write_vertical_transformation(const vertical_datum& v, coordinate_manager& manager)
{
    return text_when(*this, [&](wkt_object& n) { return add_vertical_transformation(v, manager, n); });
}
std::string wkt_writer::write_geoid_model(const height_model& model)
{
    return text_when(*this, [&](wkt_object& n) { return add_geoid_model(model, n); });
}
std::string wkt_writer::write_vertical_offset(const height_model& model)
{
    return text_when(*this, [&](wkt_object& n) { return add_vertical_offset(model, n); });
}
std::string wkt_writer::write_engineering_grid(const engineering_grid& grid)
{
    return text_when(*this, [&](wkt_object& n) { return add_engineering_grid(grid, n); });
}

}  // namespace Zel::geo2::wkt
