#include "geodesy-lib/definitions/wkt/WktReader.h"

#include "geodesy-lib/definitions/NullTransformation.h"
#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/wkt/ProjectionFactory.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"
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

constexpr double epsilon = std::numeric_limits<double>::epsilon();
constexpr double degrees_per_radian = 57.29577951308232;

// A polynomial coefficient as the text names it: the powers of u and v, and its value.
struct polynomial_term {
    std::size_t i;
    std::size_t j;
    double value;
};

// The coefficient tables of the named terms. The square table (OSi/OSNI) puts (i, j) at
// dim * i + j. The triangular table (general and reversible) holds its terms by total degree,
// (i, j) at d (d + 1) / 2 + j with d = i + j, up to the degree max(dim - 1, the highest i + j
// of a non-zero coefficient); a term with a power of dim or more is ignored there.
void coefficient_tables(int variant, std::size_t dim, const std::vector<polynomial_term>& a_terms,
                        const std::vector<polynomial_term>& b_terms, std::vector<double>& a, std::vector<double>& b)
{
    a.clear();
    b.clear();
    if (dim == 0)
        return;
    if (variant == polynomial_osi_osni) {
        a.assign(dim * dim, 0.0);
        b.assign(dim * dim, 0.0);
        for (auto [terms, table] : {std::pair{&a_terms, &a}, std::pair{&b_terms, &b}})
            for (const polynomial_term& t : *terms)
                if (dim * t.i + t.j < table->size())
                    (*table)[dim * t.i + t.j] = t.value;
        return;
    }
    std::size_t degree = dim - 1;
    for (const auto* terms : {&a_terms, &b_terms})
        for (const polynomial_term& t : *terms)
            if (t.i < dim && t.j < dim && t.value != 0.0)
                degree = std::max(degree, t.i + t.j);
    const std::size_t count = (degree + 1) * (degree + 2) / 2;
    a.assign(count, 0.0);
    b.assign(count, 0.0);
    for (auto [terms, table] : {std::pair{&a_terms, &a}, std::pair{&b_terms, &b}})
        for (const polynomial_term& t : *terms)
            if (t.i < dim && t.j < dim) {
                const std::size_t d = t.i + t.j;
                (*table)[d * (d + 1) / 2 + t.j] = t.value;
            }
}

std::mutex& check_mutex()
{
    static std::mutex m;
    return m;
}

geoid_model_check& installed_check()
{
    static geoid_model_check check;
    return check;
}

// The geoid the factory makes of a record, when the grid machinery can load its file format: a
// TIN loader for TIN geoids (the TIN formats register at library start-up), a grid loader for the
// others. Null otherwise.
std::unique_ptr<geoid> make_checked_geoid(const height_model& m)
{
    if (!m.file_format.empty() && grid_file_format_from_name(m.file_format) < 0)
        return nullptr;
    std::unique_ptr<geoid> g = create_geoid(geoid_model_description(m));
    if (!g)
        return nullptr;
    const std::string format = g->file_format >= 0 ? text::lower_ascii(g->get_file_format_name()) : std::string();
    if (format.empty())
        return g;
    if (dynamic_cast<const geoid_tin*>(g.get()))
        return format == "zgf" || format == "pro" || find_tin_loader(format) ? std::move(g) : nullptr;
    return find_grid_loader(format) ? std::move(g) : nullptr;
}

// A container node (no keyword, no values) stands for its first child.
const wkt_object& unwrap(const wkt_object& node)
{
    if (node.keyword.empty() && node.values.empty() && !node.children.empty())
        return node.children.front();
    return node;
}

bool trimmed_prefix(const std::string& value, const std::string& prefix)
{
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r')))
        ++i;
    return value.compare(i, prefix.size(), prefix) == 0;
}

// Case ignored, blanks and underscores alike.
bool normalised_equal(const std::string& value, const std::string& text)
{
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

std::string name_of(const wkt_object& node)
{
    return unescape_quotes(node.name());
}

parameter_values parameters_of(const wkt_object& node)
{
    parameter_values list = read_parameters(children_of(node));
    for (parameter_value& p : list)
        p.value = unescape_quotes(p.value);
    return list;
}

bool has(const parameter_values& list, const std::string& name)
{
    return find_parameter(list, name) != list.end();
}

double number(const parameter_values& list, const std::string& name)
{
    const auto it = find_parameter(list, name);
    return it == list.end() ? 0.0 : leading_double(it->value);
}

std::string text_value(const parameter_values& list, const std::string& name)
{
    const auto it = find_parameter(list, name);
    return it == list.end() ? std::string() : it->value;
}

bool unit_usable(const unit_of_measure& u)
{
    return u.factor > factor_tolerance && !u.name().empty();
}

const wkt_object* first_child(const wkt_object& node, const char* keyword)
{
    for (const wkt_object& c : node.children)
        if (c.is_keyword(keyword))
            return &c;
    return nullptr;
}

// Nodes of a kind anywhere below (the node itself first), depth first.
const wkt_object* find_below(const wkt_object& node, const char* keyword)
{
    if (node.is_keyword(keyword))
        return &node;
    for (const wkt_object& c : node.children)
        if (const wkt_object* hit = find_below(c, keyword))
            return hit;
    return nullptr;
}

int count_below(const wkt_object& node, const char* keyword)
{
    int n = node.is_keyword(keyword) ? 1 : 0;
    for (const wkt_object& c : node.children)
        n += count_below(c, keyword);
    return n;
}

bool read_unit_child(const wkt_object& node, unit_of_measure& unit)
{
    const wkt_object* u = first_child(node, "UNIT");
    return u && read_unit(*u, unit);
}

// The gathered values of a matrix PARAM_MT.
struct matrix_groups {
    point3d translation;
    point3d rotation;
    point3d centre;
    double scale = 0.0;
    // The matrix the text names: 0 exact rotation, 1 linearised, 2 linearised with the scale on
    // the diagonal; -1 when it names none.
    int variant = -1;
    unit_of_measure linear = unit_of_measure::meter();
    unit_of_measure angular = unit_of_measure::arcsecond();
    unit_of_measure scale_unit = unit_of_measure::part_per_million();
    point3d translation_rate;
    point3d rotation_rate;
    double scale_rate = 0.0;
    unit_of_measure rate_linear = unit_of_measure::meter();
    unit_of_measure rate_angular = unit_of_measure::arcsecond();
    unit_of_measure rate_scale = unit_of_measure::part_per_million();
    bool rates = false;
    double t0 = 0.0;
    double t_trans = 0.0;

    int variant_or(int fallback) const { return variant < 0 ? fallback : variant; }
};

// EPSG defines its Helmert methods (and TOWGS84, a position-vector Helmert) with the linearised
// rotation matrix; the exact rotation is read only where the text names it ("affine_zyx").
constexpr int epsg_helmert_matrix = 1;

bool read_matrix_parameter(const parameter_value& p, matrix_groups& g)
{
    const double v = leading_double(p.value);
    const bool own_unit = unit_usable(p.unit);
    const std::string& n = p.name;
    if (n == "dx" || n == "dy" || n == "dz" || n == "cx" || n == "cy" || n == "cz") {
        point3d& target = n[0] == 'd' ? g.translation : g.centre;
        (n[1] == 'x' ? target.x : n[1] == 'y' ? target.y : target.z) = v;
        if (own_unit)
            g.linear = p.unit;
        return true;
    }
    if (n == "ex" || n == "ey" || n == "ez") {
        (n[1] == 'x' ? g.rotation.x : n[1] == 'y' ? g.rotation.y : g.rotation.z) = v;
        if (own_unit)
            g.angular = p.unit;
        return true;
    }
    if (n == "ppm") {
        g.scale = v;
        if (own_unit)
            g.scale_unit = p.unit;
        return true;
    }
    if (n == "matrix") {
        const std::string m = text::lower_ascii(p.value);
        g.variant = m == "affine_zyx" ? 0 : m == "helmert_ra" ? 1 : m == "variant_rc" ? 2 : -1;
        return true;
    }
    return false;
}

bool read_rate_parameter(const parameter_value& p, matrix_groups& g)
{
    const double v = leading_double(p.value);
    const bool own_unit = unit_usable(p.unit);
    const std::string& n = p.name;
    if (n == "t_0") {
        g.t0 = v;
        return true;
    }
    if (n == "t_trans") {
        g.t_trans = v;
        return true;
    }
    if (n == "rate_dx" || n == "rate_dy" || n == "rate_dz") {
        (n[6] == 'x' ? g.translation_rate.x : n[6] == 'y' ? g.translation_rate.y : g.translation_rate.z) = v;
        if (own_unit)
            g.rate_linear = p.unit;
        g.rates = true;
        return true;
    }
    if (n == "rate_ex" || n == "rate_ey" || n == "rate_ez") {
        (n[6] == 'x' ? g.rotation_rate.x : n[6] == 'y' ? g.rotation_rate.y : g.rotation_rate.z) = v;
        if (own_unit)
            g.rate_angular = p.unit;
        g.rates = true;
        return true;
    }
    if (n == "rate_ppm") {
        g.scale_rate = v;
        if (own_unit)
            g.rate_scale = p.unit;
        g.rates = true;
        return true;
    }
    return false;
}

point3d scaled(const point3d& p, double k)
{
    return point3d{p.x * k, p.y * k, p.z * k};
}

}  // namespace

void install_geoid_model_check(geoid_model_check check)
{
    std::lock_guard lock(check_mutex());
    installed_check() = std::move(check);
}

// --- entry ---------------------------------------------------------------------------------------

bool wkt_reader::read_text(const std::string& text, coordinate_manager& manager, bool build_graph)
{
    const wkt_object root(text);
    return read(root, manager, build_graph);
}

bool wkt_reader::read_into_copy(const wkt_object& root, coordinate_manager& manager, bool build_graph)
{
    if (!root.keyword.empty())
        return false;
    coordinate_manager fresh;
    if (!read(root, fresh, build_graph))
        return false;
    manager = fresh;
    return true;
}

bool wkt_reader::read_into_copy(const std::string& text, coordinate_manager& manager, bool build_graph)
{
    const wkt_object root(text);
    if (root.children.empty()) {
        errors = "WKT object is empty.";
        return false;
    }
    return read_into_copy(root, manager, build_graph);
}

bool wkt_reader::read(const wkt_object& root, coordinate_manager& manager, bool build_graph)
{
    errors.clear();
    unit_defaulted = true;
    read_metadata_values = wkt_metadata();
    if (root.children.empty()) {
        errors += "WKT object is empty.";
        return false;
    }
    if (!root.keyword.empty()) {
        errors += "Incorrect root WKT object submitted";
        return false;
    }
    bool result = false;
    try {
        result = read_top_level(root, manager);
        if (build_graph)
            manager.build_operation_graph();
    } catch (const std::exception& e) {
        errors += e.what();
        errors += ' ';
        result = false;
    }
    try {
        manager.prepare();
    } catch (const std::exception& e) {
        errors += e.what();
        errors += ' ';
        result = false;
    }
    return result;
}

bool wkt_reader::read_top_level(const wkt_object& root, coordinate_manager& manager)
{
    if (!skip_metadata)
        read_metadata(root);
    std::string survey;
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
            if (first_child(node, "VERT_CS")) {
                ok = read_vertical_transformation(node, kept, manager);
                vertical_read = vertical_read || ok;
            } else if (!node.children.empty() && node.children.front().name() == "engineering") {
                engineering_grid grid;
                ok = read_engineering_grid(node.children.front(), grid);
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
    if (result && manager.datum_count() > 0) {
        const std::string name = manager.get_datum(0)->name();
        manager.set_survey_datum_name(name);
        if (vertical_read) {
            kept.reference = index_item(name, 0);
            manager.add_vertical_datum(kept);
        }
        if (manager.name().empty())
            manager.set_name(name);
        manager.set_item_name(setup_item_survey_datum, name);
    }
    return result;
}

bool wkt_reader::read_metadata(const wkt_object& root)
{
    const wkt_object* node = find_below(root, "METADATA");
    if (!node)
        return false;
    wkt_metadata& m = read_metadata_values;
    m.name = name_of(*node);
    if (first_child(*node, "AREA"))
        read_area_of_use(*node, m.area);
    const parameter_values list = parameters_of(*node);
    m.comment = text_value(list, "comment");
    m.timestamp = text_value(list, "timestamp");
    m.source = text_value(list, "source");
    m.version = number(list, "version");
    m.t = number(list, "t");
    m.code = static_cast<std::int32_t>(static_cast<std::uint32_t>(leading_double(text_value(list, "code"))));
    return true;
}

bool wkt_reader::read_authority_of(const wkt_object& node, authority& out)
{
    const wkt_object* a = first_child(node, "AUTHORITY");
    if (!a || a->values.size() != 2)
        return false;
    out.set_name(unescape_quotes(a->get_string(0)));
    out.set_code(a->get_int(1));
    return true;
}

bool wkt_reader::read_spheroid_by_authority(const std::vector<std::string>& texts, const std::string& name, int code,
                                            datum_ellipsoid& out)
{
    for (const std::string& text : texts) {
        const wkt_object root(text);
        const wkt_object& node = unwrap(root);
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
        const wkt_object& node = unwrap(root);
        authority a;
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
    manager.add_geodetic_datum(datum);
    survey = datum.name();
    manager.angular_unit() = unit_of_measure::user_defined(angular, unit_kind_angle);
    if (shift) {
        std::string wgs84;
        if (manager.find_wgs84_datum_index(true) < 0) {
            geodetic_datum w(datum_ellipsoid::wgs_84(), datum_meridian::greenwich());
            w.set_name("WGS 84");
            w.datum.set_name("WGS_1984");
            w.authorized_item::set_authority("EPSG", 4326);
            manager.add_geodetic_datum(w);
        }
        const int w = manager.find_wgs84_datum_index(true);
        if (w >= 0)
            manager.add_grid_transformation(datum.name(), manager.get_datum(w)->name(), shift.get(), true);
    }
    return true;
}

bool wkt_reader::read_geodetic_datum(const wkt_object& given, geodetic_datum& datum, unit_of_measure& angular,
                                     std::unique_ptr<transformation>& shift)
{
    const wkt_object& node = unwrap(given);
    if (!node.is_keyword("GEOGCS")) {
        errors += "Not of type geog_cs. ";
        return false;
    }
    authority a;
    if (read_authority_of(node, a))
        datum.authorized_item::set_authority(a);
    if (!given.values.empty())
        datum.set_name(name_of(given));
    else if (!node.values.empty())
        datum.set_name(name_of(node));
    if (!read_unit_child(node, angular))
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
    shift.reset();
    const wkt_object& node = unwrap(given);
    if (!node.is_keyword("DATUM")) {
        errors += "Not of type datum";
        return false;
    }
    authority a;
    if (read_authority_of(node, a))
        datum.datum.set_authority(a);
    if (!node.values.empty())
        datum.datum.set_name(name_of(node));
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
        if (!ok) {
            shift.reset();
            return false;
        }
    }
    return true;
}

bool wkt_reader::read_spheroid(const wkt_object& given, datum_ellipsoid& target)
{
    const wkt_object& node = unwrap(given);
    if (!node.is_keyword("SPHEROID")) {
        errors += "Not of type spheroid. ";
        return false;
    }
    if (node.values.size() <= 2) {
        errors += "Not enough parameters in ellipsoid. ";
        return false;
    }
    authority a;
    const bool found = read_authority_of(node, a);
    unit_of_measure linear = unit_of_measure::meter();
    if (const wkt_object* u = first_child(node, "UNIT")) {
        read_unit(*u, linear);
        unit_defaulted = false;
    }
    const double f = linear.factor > factor_tolerance ? linear.factor : 1.0;
    const double axis = node.get_double(1);
    const double second = node.get_double(2);
    const ellipsoid value =
        second > 1000.0 ? ellipsoid::from_semi_axes(axis * f, second * f) : ellipsoid(axis * f, second);
    datum_ellipsoid result(name_of(node), value);
    result.set_unit(linear);
    if (found)
        result.set_authority(a);
    target = result;
    return true;
}

bool wkt_reader::read_prime_meridian(const wkt_object& given, datum_meridian& target, const unit_of_measure& angular)
{
    const wkt_object& node = unwrap(given);
    if (!node.is_keyword("PRIMEM")) {
        errors += "Not of type meridian. ";
        return false;
    }
    if (node.values.size() <= 1) {
        errors += "Not enough parameters in meridian. ";
        return false;
    }
    authority a;
    const bool found = read_authority_of(node, a);
    datum_meridian result(name_of(node), node.get_double(1) / degrees_per_radian);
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
    unit_of_measure angular(1.0, 0);
    if (const wkt_object* g = first_child(node, "GEOGCS")) {
        if (!read_geographic_cs(*g, survey, angular, manager)) {
            errors += "Geographic CRS failure inside a Projected CRS. ";
            return false;
        }
    }
    const geodetic_datum* datum = survey.empty() ? nullptr : manager.find_datum(survey);
    if (!datum) {
        errors += "Not of type proj_cs. ";
        return false;
    }
    if (!(angular.factor > factor_tolerance) || angular.kind == 0)
        angular = datum->angular_unit();
    std::unique_ptr<map_projection> p = read_projection(node, datum->ellipsoid, angular);
    if (!p) {
        errors += "Projection could not be created. ";
        return false;
    }
    const unit_of_measure linear = p->get_linear_unit();
    manager.set_map_projection(p.release(), false);
    manager.linear_unit() = unit_of_measure::user_defined(linear, unit_kind_length);
    grid_shift_description grid;
    bool present = false;
    if (find_correction_grid(node, grid, present)) {
        correction_grid_file file(grid);
        manager.get_projection().set_grid(&file, true);
    } else if (present) {
        errors += "Correction grid shift was present, but could not be created.";
    }
    const std::string name = name_of(node);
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
    const parameter_values parameters = parameters_of(projcs);
    if (parameters.empty())
        return nullptr;
    const wkt_object* method = first_child(projcs, "PROJECTION");
    if (!method || name_of(*method).empty())
        return nullptr;
    unit_of_measure linear = unit_of_measure::meter();
    read_unit_child(projcs, linear);
    std::unique_ptr<map_projection> p = create_projection(ellipsoid, name_of(*method), parameters, angular, linear);
    if (!p)
        return nullptr;
    authority a;
    if (read_authority_of(*method, a))
        p->set_method_authority(a);
    if (const wkt_object* display = first_child(projcs, "PROJECTION_NAME")) {
        p->set_name(name_of(*display));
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
        const std::string name = name_of(c);
        if (is_horizontal_offset_name(name)) {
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
    const std::string name = name_of(node);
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
    v.reference = index_item(survey, manager.find_datum_index(survey));
    manager.add_vertical_datum(v);
    return true;
}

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
    v.set_name(name_of(node));
    for (const wkt_object& c : node.children) {
        if (c.is_keyword("VERT_DATUM")) {
            if (c.values.empty()) {
                errors += "Not enough parameters in vertical datum parameter list. ";
                return false;
            }
            v.datum.set_name(name_of(c));
            authority a;
            if (read_authority_of(c, a))
                v.datum.set_authority(a);
        } else if (c.is_keyword("UNIT")) {
            unit_of_measure u(1.0, 0);
            if (read_unit(c, u)) {
                v.unit = u;
                v.check_unit();
            }
        }
    }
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
    bool result = true;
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
    if (engineering && result) {
        engineering_grid grid;
        if (!read_engineering_grid(*engineering, grid))
            return false;
        const std::string name = name_of(node);
        grid.set_name(name);
        engineering_datum e;
        e.set_name(name);
        e.set_grid(&grid, true);
        if (datum_node) {
            e.datum.set_name(name_of(*datum_node));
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
    const parameter_values list = parameters_of(node);
    if (list.size() < 2) {
        errors += "Not enough parameters in engineering grid. ";
        return false;
    }
    const point3d local{number(list, "x_local"), number(list, "y_local"), number(list, "z_local")};
    const point3d global{number(list, "x_global"), number(list, "y_global"), number(list, "z_global")};
    if (!has(list, "x_local_to")) {
        const point3d scales{number(list, "x_scale"), number(list, "y_scale"), 1.0};
        double first = 0.0;
        double second = 0.0;
        if (!has(list, "local_rotation")) {
            first = number(list, "azimuth_local");
            second = number(list, "azimuth_global");
        } else {
            second = number(list, "local_rotation");
        }
        grid.define(local, global, scales, point3d{1.0, 1.0, 1.0}, first / degrees_per_radian,
                    second / degrees_per_radian);
    } else {
        grid.define(local, point3d{number(list, "x_local_to"), number(list, "y_local_to"), 0.0}, global,
                    point3d{number(list, "x_global_to"), number(list, "y_global_to"), 0.0});
    }
    authority a;
    if (read_authority_of(node, a))
        grid.set_authority(a);
    return true;
}

bool wkt_reader::read_grid_shift(const wkt_object& node, grid_shift_description& out)
{
    if (!is_horizontal_offset_name(name_of(node)))
        return false;
    const parameter_values list = parameters_of(node);
    if (list.empty())
        return false;
    grid_shift_description d;
    d.grid.dimensions = 0;
    d.grid.coordinate_kind = 0;
    d.grid.file_format = 0;
    std::string interpolation;
    std::string format;
    for (const parameter_value& p : list) {
        const std::string& n = p.name;
        if (trimmed_prefix(n, "coordinates")) {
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
            if (trimmed_prefix(n, "easting_northing_difference_file") ||
                trimmed_prefix(n, "latitude_longitude_difference_file")) {
                d.grid.first_file = d.grid.second_file = p.value;
            } else if (trimmed_prefix(n, "easting_difference_file") ||
                       trimmed_prefix(n, "longitude_difference_file")) {
                d.grid.first_file = p.value;
            } else if (trimmed_prefix(n, "northing_difference_file") ||
                       trimmed_prefix(n, "latitude_difference_file")) {
                d.grid.second_file = p.value;
            }
        } else if (trimmed_prefix(n, "geoid_model_file")) {
            if (p.value.empty())
                return false;
            d.grid_type = 240;
            d.geoid_file = p.value;
        } else if (trimmed_prefix(n, "interpolation_method")) {
            if (p.value.empty())
                return false;
            interpolation = p.value;
        } else if (trimmed_prefix(n, "file_format")) {
            if (p.value.empty())
                return false;
            format = p.value;
        } else if (trimmed_prefix(n, "x_factor") || trimmed_prefix(n, "y_factor") || trimmed_prefix(n, "z_factor")) {
            if (p.value.empty())
                return false;
            d.grid.scales[static_cast<std::size_t>(n[0] - 'x')] = leading_double(p.value);
        }
    }
    d.grid.dimensions = d.grid_type;
    const int interpolation_code = interpolation_from_name(interpolation);
    d.grid.interpolation = interpolation_code < 0 ? 0 : interpolation_code;
    const int format_code = grid_file_format_from_name(format);
    d.grid.file_format = format_code < 0 ? 0 : format_code;
    out = d;
    return true;
}

// --- transformations -----------------------------------------------------------------------------

bool wkt_reader::is_projection_method(const std::string& name)
{
    const std::string n = text::lower_ascii(name);
    for (const char* word : {"mercator", "lambert", "stereographic", "new zealand", "cassini", "tangent"})
        if (n.find(word) != std::string::npos)
            return true;
    return false;
}

bool wkt_reader::read_transformation_definition(const wkt_object& given, transformation_definition& definition,
                                                coordinate_manager* manager)
{
    const wkt_object& node = unwrap(given);
    if (!node.is_keyword("TRANSFORM") || node.children.empty()) {
        errors += "Not of type transform.";
        return false;
    }
    geodetic_datum sides[2];
    bool by_name[2] = {false, false};
    bool found[2] = {false, false};
    int side = 0;
    for (const wkt_object& c : node.children) {
        if (!c.is_keyword("GEOGCS") || side > 1)
            continue;
        if (c.children.empty()) {
            sides[side].set_name(name_of(c));
            by_name[side] = true;
            found[side] = !name_of(c).empty();
        } else {
            unit_of_measure angular(1.0, 0);
            std::unique_ptr<transformation> discarded;
            found[side] = read_geodetic_datum(c, sides[side], angular, discarded);
        }
        ++side;
    }
    std::unique_ptr<transformation> t;
    bool result = true;
    for (const wkt_object& c : node.children) {
        std::unique_ptr<transformation> made;
        if (c.is_keyword("PARAM_MT"))
            result = read_transformation_method(c, made, sides[0], sides[1]) && result;
        else if (c.is_keyword("CONCAT_MT"))
            result = read_grid_transformation(c, made) && result;
        else
            continue;
        if (made)
            t = std::move(made);
    }
    if (!found[0] || !found[1]) {
        errors += "Transformation definition does not have both from and to datum (geog_cs). ";
        return false;
    }
    if (!result || !t)
        return false;
    if (manager) {
        for (int i = 0; i < 2; ++i) {
            if (manager->find_datum(sides[i].name()))
                continue;
            if (by_name[i]) {
                geodetic_datum named;
                named.set_name(sides[i].name());
                manager->add_geodetic_datum(named);
            } else {
                manager->add_geodetic_datum(sides[i]);
            }
        }
    }
    definition.set_item_names(sides[0].name(), sides[1].name());
    definition.set_name(name_of(node));
    authority a;
    if (read_authority_of(node, a))
        definition.set_authority(a);
    definition.set_transformation(t.get(), true);
    return true;
}

bool wkt_reader::read_transformation_method(const wkt_object& given, std::unique_ptr<transformation>& out,
                                            const geodetic_datum& source, const geodetic_datum& target)
{
    out.reset();
    const wkt_object& node = unwrap(given);
    const parameter_values list = parameters_of(node);
    const std::string raw = name_of(node);
    if (!node.is_keyword("PARAM_MT") || raw.empty() || (list.empty() && text::lower_ascii(raw) != "null")) {
        errors += "Transformation not of param_mt type.";
        return false;
    }
    int code = 0;
    authority a;
    if (read_authority_of(node, a) && text::equals_no_case(a.name(), "EPSG"))
        code = a.code();
    const std::string name = text::lower_ascii(raw);
    if (list.empty()) {
        out = std::make_unique<null_transformation>(4113);
        return true;
    }
    const auto contains = [&](const char* word) { return name.find(text::lower_ascii(word)) != std::string::npos; };
    const bool badekas_code = code == 1034 || code == 1061 || code == 1063 || code == 9636;
    bool ok = false;
    if (name == "nadcon" || code == 9613) {
        ok = read_nadcon_shift(list, out);
    } else if (name == "ntv2" || code == 9615) {
        ok = read_ntv2_shift(list, out);
    } else if ((contains("molodensky") && contains("badekas")) || badekas_code) {
        const bool pv = contains("position_vector") || contains("pv") || code == 1061 || code == 1063;
        ok = read_matrix_transformation(node, out,
                                        pv ? "molodensky_badekas_position_vector"
                                           : "molodensky_badekas_coordinate_frame");
    } else if (name == "helmert") {
        ok = read_matrix_transformation(node, out, "coordinate_frame");
    } else if (name == "coordinate_frame" || code == 1032 || code == 9607) {
        ok = read_matrix_transformation(node, out, "coordinate_frame");
    } else if (name == "position_vector" || code == 1033 || code == 9606) {
        ok = read_matrix_transformation(node, out, "position_vector");
    } else if (name == "geocentric_translation") {
        ok = read_matrix_transformation(node, out, "geocentric_translation");
    } else if (name == "time_dependent_coordinate_frame" || code == 1056 || code == 1057) {
        ok = read_time_dependent_transformation(node, out, "coordinate_frame");
    } else if (name == "time_dependent_position_vector" || code == 1053 || code == 1054) {
        ok = read_time_dependent_transformation(node, out, "position_vector");
    } else if (name == "time_specific_coordinate_frame" || code == 1066 || name == "time_specific_position_vector" ||
               code == 1065) {
        ok = read_time_specific_transformation();
    } else if (name == "polynomial_transformation" || (code >= 9645 && code <= 9648)) {
        ok = read_polynomial_transformation(node, out);
    } else if (name == "abridged" || name == "iterative" || name == "abridged_molodensky" ||
               name == "iterative_molodensky" || name == "standard_molodensky" || name == "geographic_offset_2d" ||
               name == "geographic_offset_3d" || code == 9604 || code == 9605 || code == 9619 || code == 9660) {
        matrix_groups g;
        g.angular = unit_of_measure::degree();
        for (const parameter_value& p : list)
            read_matrix_parameter(p, g);
        if (name == "geographic_offset_2d" || name == "geographic_offset_3d" || code == 9619 || code == 9660) {
            const double k = g.angular.factor;
            auto made = std::make_unique<transformation_geographic>(g.rotation.x * k, g.rotation.y * k,
                                                                    g.translation.z * g.linear.factor);
            made->set_angle_unit(g.angular);
            made->set_linear_unit(g.linear);
            out = std::move(made);
        } else {
            const bool standard = name == "standard_molodensky";
            const bool iterative = name == "iterative" || name == "iterative_molodensky";
            auto made = std::make_unique<transformation_geographic>(
                source.ellipsoid, target.ellipsoid, scaled(g.translation, g.linear.factor), !standard, iterative);
            made->set_linear_unit(g.linear);
            out = std::move(made);
        }
        ok = true;
    } else if (is_horizontal_offset_name(raw)) {
        // A grid shift without projections, as the writer writes it.
        grid_shift_description grid;
        if (!read_grid_shift(node, grid)) {
            errors += "Grid shift was present, but could not be created.";
            return false;
        }
        auto made = std::make_unique<transformation_grid>(0);
        made->set_shift(grid.grid);
        out = std::move(made);
        ok = true;
    } else if (name == "norway_offshore_interpolation" || code == 9620) {
        int model = 2;
        if (!list.empty() && list.front().name == "option")
            model = leading_int(list.front().value);
        out = std::make_unique<norway_offshore_transformation>(model);
        ok = true;
    } else {
        errors += "Transformation not supported.";
        return false;
    }
    if (!ok || !out) {
        out.reset();
        return false;
    }
    if (has(list, "transformation_accuracy"))
        out->set_extra_length(number(list, "transformation_accuracy"), false);
    if (code != 0)
        out->set_method_authority(authority(a.name(), code));
    return true;
}

bool wkt_reader::read_matrix_transformation(const wkt_object& given, std::unique_ptr<transformation>& out,
                                            const std::string& method)
{
    out.reset();
    const wkt_object& node = unwrap(given);
    const parameter_values list = parameters_of(node);
    if (node.is_keyword("PARAM_MT") && !list.empty()) {
        matrix_groups g;
        for (const parameter_value& p : list)
            if (!read_matrix_parameter(p, g))
                errors += "Warning: unidentified parameter in matrix value list. ";
        const int conv = method.find("position_vector") != std::string::npos ? position_vector : coordinate_frame;
        const int variant = g.variant_or(epsg_helmert_matrix);
        if (method == "geocentric_translation")
            out = std::make_unique<transformation_matrix>(g.translation, point3d{}, 0.0, g.linear, g.angular,
                                                          g.scale_unit, conv, variant);
        else if (method == "position_vector" || method == "helmert" || method == "coordinate_frame")
            out = std::make_unique<transformation_matrix>(g.translation, g.rotation, g.scale, g.linear, g.angular,
                                                          g.scale_unit, conv, variant);
        else
            out = std::make_unique<transformation_matrix>(g.translation, g.rotation, g.centre, g.scale, g.linear,
                                                          g.angular, g.scale_unit, conv, variant);
    }
    if (!out) {
        errors += "Failed to create parameterized transformation. ";
        return false;
    }
    return true;
}

bool wkt_reader::read_time_dependent_transformation(const wkt_object& given, std::unique_ptr<transformation>& out,
                                                    const std::string& method)
{
    out.reset();
    const wkt_object& node = unwrap(given);
    const parameter_values list = parameters_of(node);
    if (node.is_keyword("PARAM_MT") && !list.empty()) {
        matrix_groups g;
        for (const parameter_value& p : list) {
            if (read_matrix_parameter(p, g))
                continue;
            errors += "Warning: unidentified parameter in matrix value list. ";
            if (!read_rate_parameter(p, g))
                errors += "Warning: unidentified parameter in matrix rates list. ";
        }
        // Epoch types of the matrix: 0 none, 1 at the transformation epoch, 2 at the coordinate
        // epoch of the set-up (today without one).
        int type = 0;
        double epoch = 0.0;
        if (g.t0 != 0.0) {
            if (g.t_trans == 0.0) {
                type = 2;
                epoch = read_metadata_values.t;
            } else {
                type = 1;
                epoch = g.t_trans;
            }
        }
        const int conv = method.find("position_vector") != std::string::npos ? position_vector : coordinate_frame;
        // Rates in the units of their values.
        const double kt = g.rate_linear.factor / g.linear.factor;
        const double kr = g.rate_angular.factor / g.angular.factor;
        const double ks = g.rate_scale.factor / g.scale_unit.factor;
        out = std::make_unique<transformation_matrix_epoch>(
            type, g.t0, epoch, g.translation, g.rotation, g.scale, scaled(g.translation_rate, kt),
            scaled(g.rotation_rate, kr), g.scale_rate * ks, g.linear, g.angular, g.scale_unit, conv,
            g.variant_or(epsg_helmert_matrix));
    }
    if (!out) {
        errors += "Failed to create parameterized transformation. ";
        return false;
    }
    return true;
}

bool wkt_reader::read_time_specific_transformation()
{
    errors += "Time specific transformations not yet implemented. ";
    return false;
}

bool wkt_reader::read_polynomial_transformation(const wkt_object& given, std::unique_ptr<transformation>& out)
{
    out.reset();
    const wkt_object& node = unwrap(given);
    if (!node.is_keyword("PARAM_MT") || name_of(node) != "polynomial_transformation") {
        errors += "Failed to create poly transformation. ";
        return false;
    }
    degree_area area(std::string(), -180.0, 180.0, -90.0, 90.0);
    if (first_child(node, "AREA"))
        read_area_of_use(node, area);
    int variant = text::contains_no_case(area.name(), "Ireland") ? polynomial_osi_osni : polynomial_general;
    // The reversible polynomials are named by their method.
    authority method;
    if (variant == polynomial_general && read_authority_of(node, method) && text::equals_no_case(method.name(), "EPSG") &&
        ((method.code() >= 9649 && method.code() <= 9651) || method.code() == 9654))
        variant = polynomial_reversible;
    const parameter_values list = parameters_of(node);
    matrix_groups g;
    bool has_matrix = false;
    point3d origin;
    double k = 1.0;
    double m = 1.0;
    std::size_t dim = 0;
    std::vector<polynomial_term> a_terms;
    std::vector<polynomial_term> b_terms;
    constexpr std::size_t max_dim = 64;
    for (const parameter_value& p : list) {
        const bool matrix_known = read_matrix_parameter(p, g);
        has_matrix = has_matrix || matrix_known;
        const std::string& n = p.name;
        const double v = leading_double(p.value);
        bool known = true;
        if (n == "x_offset" || n == "y_offset" || n == "z_offset") {
            (n[0] == 'x' ? origin.x : n[0] == 'y' ? origin.y : origin.z) = v;
        } else if (n == "factor" || n == "src_factor") {
            k = v;
        } else if (n == "tgt_factor") {
            m = v;
        } else if (n == "dim") {
            const int d = leading_int(p.value);
            // A dimension from outside data: bounded before the tables are sized.
            dim = d > 0 && static_cast<std::size_t>(d) <= max_dim ? static_cast<std::size_t>(d) : 0;
        } else if (!n.empty() && (n[0] == 'a' || n[0] == 'b')) {
            std::vector<polynomial_term>& terms = n[0] == 'a' ? a_terms : b_terms;
            if (n.size() == 2) {
                terms.push_back({0, 0, v});
            } else {
                const std::size_t u = n.find('u');
                const std::size_t w = u == std::string::npos ? u : n.find('v', u + 1);
                if (u == 1 && w != std::string::npos && w > u + 1 && w + 1 < n.size()) {
                    const std::string i = n.substr(u + 1, w - u - 1);
                    const std::string j = n.substr(w + 1);
                    const bool digits = i.find_first_not_of("0123456789") == std::string::npos &&
                                        j.find_first_not_of("0123456789") == std::string::npos && i.size() < 4 &&
                                        j.size() < 4;
                    if (digits)
                        terms.push_back({static_cast<std::size_t>(std::stoi(i)), static_cast<std::size_t>(std::stoi(j)), v});
                }
            }
        } else {
            known = false;
        }
        if (!known && !matrix_known)
            errors += "Warning: unidentified parameter in poly list. ";
    }
    std::vector<double> a;
    std::vector<double> b;
    coefficient_tables(variant, dim, a_terms, b_terms, a, b);
    std::unique_ptr<transformation_matrix> matrix;
    if (has_matrix)
        matrix = std::make_unique<transformation_matrix>(g.translation, g.rotation, g.scale, g.linear, g.angular,
                                                         g.scale_unit, position_vector, g.variant_or(0));
    out = std::make_unique<transformation_polynomial>(variant, a, b, origin, k, m, area, matrix.get());
    if (!out) {
        errors += "Failed to create poly transformation. ";
        return false;
    }
    return true;
}

bool wkt_reader::read_towgs84(const wkt_object& given, std::unique_ptr<transformation>& out)
{
    out.reset();
    const wkt_object& node = unwrap(given);
    if (!node.is_keyword("TOWGS84")) {
        errors += "Not of type towgs84. ";
        return false;
    }
    if (node.values.size() != 7) {
        errors += "Construction of matrix transformation from towgs84 failed. ";
        return false;
    }
    double v[7];
    for (int i = 0; i < 7; ++i)
        v[i] = node.get_double(i);
    out = std::make_unique<transformation_matrix>(point3d{v[0], v[1], v[2]}, point3d{v[3], v[4], v[5]}, v[6],
                                                  unit_of_measure::meter(), unit_of_measure::arcsecond(),
                                                  unit_of_measure::part_per_million(), position_vector,
                                                  epsg_helmert_matrix);
    return true;
}

bool wkt_reader::read_grid_transformation(const wkt_object& given, std::unique_ptr<transformation>& out)
{
    out.reset();
    const wkt_object& node = unwrap(given);
    if (node.is_keyword("CONCAT_MT")) {
        std::unique_ptr<map_projection> projections[2];
        int made = 0;
        bool grid_present = false;
        grid_shift_description grid;
        double accuracy = 0.0;
        bool has_accuracy = false;
        authority kept;
        bool has_authority = false;
        unit_of_measure linear(1.0, 0);
        read_unit_child(node, linear);
        for (const wkt_object& c : node.children) {
            if (!(c.is_keyword("PARAM_MT") || c.is_keyword("INVERSE_MT")) || c.values.empty())
                continue;
            const std::string name = name_of(c);
            const parameter_values list = parameters_of(c);
            bool projection_name = is_projection_method(name);
            if (!projection_name && !is_horizontal_offset_name(name)) {
                const projection_request probe(datum_ellipsoid(), name, list, unit_of_measure::degree(), linear,
                                               unit_of_measure::unity());
                projection_name = !probe.projection_kind().empty();
            }
            if (projection_name) {
                const double a = number(list, "semi_major");
                const double b = number(list, "semi_minor");
                const double f = a > 0.0 ? (a - b) / a : 0.0;
                const datum_ellipsoid e(name, a, f == 0.0 ? 0.0 : 1.0 / f);
                std::unique_ptr<map_projection> p = create_projection(e, name, list, unit_of_measure::degree(),
                                                                      unit_usable(linear) ? linear
                                                                                          : unit_of_measure::meter());
                if (p) {
                    authority pa;
                    if (read_authority_of(c, pa))
                        p->authorized_item::set_authority(pa);
                    if (made < 2)
                        projections[made++] = std::move(p);
                }
            } else if (is_horizontal_offset_name(name)) {
                if (read_grid_shift(c, grid)) {
                    grid_present = true;
                    if (has(list, "transformation_accuracy")) {
                        accuracy = number(list, "transformation_accuracy");
                        has_accuracy = true;
                    }
                    has_authority = read_authority_of(c, kept);
                } else {
                    errors += "Grid shift was present, but could not be created.";
                }
            }
        }
        if (made == 2 && grid_present) {
            const auto both = [&](const char* word) {
                return text::contains_no_case(grid.grid.first_file, word) &&
                       text::contains_no_case(grid.grid.second_file, word);
            };
            const int variant = both("ostn15") ? grid_ostn15 : both("ostn02") ? grid_ostn02 : 0;
            auto t = std::make_unique<transformation_grid>(variant);
            t->set_shift(grid.grid);
            t->set_source_projection(std::move(projections[0]));
            t->set_target_projection(std::move(projections[1]));
            if (has_accuracy)
                t->set_extra_length(accuracy, false);
            if (has_authority)
                t->set_method_authority(kept);
            out = std::move(t);
        }
    }
    if (!out) {
        errors += "Construction of grid transformation failed. ";
        return false;
    }
    return true;
}

namespace {

// A file-named geographic grid shift (NADCON, NTv2) with its accuracy when that is not 0.
shift_grid geographic_file_shift(int format)
{
    shift_grid g;
    g.dimensions = 15;
    g.coordinate_kind = kind_geographic_degrees;
    g.file_format = format;
    g.interpolation = 0;
    return g;
}

std::unique_ptr<transformation> file_shift_transformation(int variant, const shift_grid& g, double accuracy)
{
    auto t = std::make_unique<transformation_grid>(variant);
    t->set_shift(g);
    if (std::fabs(accuracy) > epsilon)
        t->set_extra_length(accuracy, false);
    return t;
}

}  // namespace

bool wkt_reader::read_nadcon_shift(const parameter_values& list, std::unique_ptr<transformation>& out)
{
    out.reset();
    if (list.empty()) {
        errors += "Not enough parameters in NADCON shift. ";
        return false;
    }
    shift_grid g = geographic_file_shift(format_nadcon);
    g.scales = {1.0 / 3600.0, -1.0 / 3600.0, 1.0 / 3600.0};
    double accuracy = 0.0;
    for (const parameter_value& p : list) {
        if (p.name == "latitude_difference_file")
            g.second_file = p.value;
        else if (p.name == "longitude_difference_file")
            g.first_file = p.value;
        else if (p.name == "transformation_accuracy")
            accuracy = leading_double(p.value);
    }
    if (g.first_file.empty() || g.second_file.empty()) {
        errors += "Empty or no files specified in NADCON shift. ";
        return false;
    }
    const bool hpgn = is_hpgn_file(g.first_file) && is_hpgn_file(g.second_file);
    out = file_shift_transformation(hpgn ? grid_nadcon_hpgn : grid_nadcon, g, accuracy);
    return true;
}

bool wkt_reader::read_ntv2_shift(const parameter_values& list, std::unique_ptr<transformation>& out)
{
    out.reset();
    if (list.empty()) {
        errors += "Not enough parameters in NTv2 shift. ";
        return false;
    }
    shift_grid g = geographic_file_shift(format_ntv2);
    double accuracy = 0.0;
    for (const parameter_value& p : list) {
        // Texts written before the names were aligned carry "latitude_and_longitude_difference_file".
        if (p.name == "latitude_longitude_difference_file" || p.name == "latitude_and_longitude_difference_file")
            g.first_file = p.value;
        else if (p.name == "transformation_accuracy")
            accuracy = leading_double(p.value);
    }
    if (g.first_file.empty()) {
        errors += "Empty or no file specified in NTv2 shift. ";
        return false;
    }
    out = file_shift_transformation(grid_ntv2, g, accuracy);
    return true;
}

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
    return normalised_equal(name, "Horizontal_Offset_Model") || trimmed_prefix(name, "grid_shift");
}

int wkt_reader::find_child_index(const std::string& keyword, const std::vector<wkt_object>& children, int start)
{
    for (int i = start < 0 ? 0 : start; i < static_cast<int>(children.size()); ++i)
        if (children[static_cast<std::size_t>(i)].is_keyword(keyword))
            return i;
    return -1;
}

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
    degree_area result(name_of(*node), box->get_double(0), box->get_double(1), box->get_double(2),
                       box->get_double(3));
    authority a;
    if (read_authority_of(*node, a))
        result.set_authority(a);
    area = result;
    return true;
}

bool wkt_reader::read_vertical_transformation(const wkt_object& given, vertical_datum& v, coordinate_manager& manager)
{
    const wkt_object& node = unwrap(given);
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
    if (const wkt_object* projcs = find_below(node, "PROJCS")) {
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
    } else if (const wkt_object* geogcs = find_below(node, "GEOGCS")) {
        datum_name = name_of(*geogcs);
        datum_index = manager.find_datum(datum_name) ? manager.find_datum_index(datum_name) : -1;
        if (datum_index < 0) {
            geodetic_datum d;
            unit_of_measure angular(1.0, 0);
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
    for (const wkt_object& c : node.children) {
        bool ok = true;
        if (c.is_keyword("PARAM_MT")) {
            ok = read_vertical_model(c, datum_name, datum_index, v, manager);
        } else if (c.is_keyword("CONCAT_MT")) {
            if (c.children.empty()) {
                errors += "No models in concat_mt list of vertical transformation. ";
                ok = false;
            }
            for (const wkt_object& m : c.children)
                ok = ok && read_vertical_model(m, datum_name, datum_index, v, manager);
        } else if (c.is_keyword("VERT_CS")) {
            ok = read_vertical_datum(c, v);
        } else if (c.is_keyword("AUTHORITY") && c.values.size() == 2) {
            transformation_authority = authority(unescape_quotes(c.get_string(0)), c.get_int(1));
            has_authority = !transformation_authority.name().empty() && transformation_authority.code() >= 0;
        }
        if (!ok)
            return false;
    }
    if (has_authority)
        v.height_transformation.set_authority(transformation_authority);
    if (!node.values.empty())
        v.height_transformation.set_name(name_of(node));
    return true;
}

bool wkt_reader::read_vertical_model(const wkt_object& given, const std::string& datum_name, int datum_index,
                                     vertical_datum& v, coordinate_manager& manager)
{
    const wkt_object& node = unwrap(given);
    if (!node.is_keyword("PARAM_MT")) {
        errors += "Vertical model not of type param_mt.";
        return false;
    }
    const std::string name = name_of(node);
    if (name.empty()) {
        errors += "Vertical model does not have enough parameters.";
        return false;
    }
    const parameter_values list = parameters_of(node);
    // The accuracy and method authority the node gives, for either kind of model.
    const auto read_model_details = [&](height_model& model) {
        if (has(list, "transformation_accuracy"))
            model.accuracy = number(list, "transformation_accuracy");
        authority a;
        if (read_authority_of(node, a))
            model.method = a;
    };
    const vertical_model* added = nullptr;
    if (is_fixed_height_offset_name(name)) {
        if (!has(list, "vertical_offset"))
            return false;
        unit_of_measure unit = unit_of_measure::meter();
        read_unit_child(node, unit);
        const double factor = unit.factor > factor_tolerance ? unit.factor : 1.0;
        // The offset refers to the horizontal datum the transformation names.
        height_model model;
        model.kind = height_model_fixed_offset;
        model.datum = index_item(datum_name, datum_index);
        model.offset = leading_double(text_value(list, "vertical_offset")) * factor;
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
        const int found = manager.find_datum(model_datum) ? manager.find_datum_index(model_datum) : -1;
        if (found >= 0)
            index = found;
        model.kind = kind;
        model.datum = index_item(model_datum, index);
        read_model_details(model);
        geoid_model candidate(made.get(), model_datum, index, kind);
        candidate.record = model;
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

bool wkt_reader::read_geoid_model(const wkt_object& given, height_model& model, int& kind, std::string& datum_name,
                                  std::unique_ptr<geoid>* made)
{
    model = height_model();
    if (made)
        made->reset();
    kind = height_model_geoid_grid;
    datum_name.clear();
    const wkt_object& node = unwrap(given);
    const std::string node_name = name_of(node);
    if (!node.is_keyword("PARAM_MT") || node_name.empty()) {
        errors += "Geoid not of PARAM_MT type. ";
        return false;
    }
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
    for (const parameter_value& p : parameters_of(node)) {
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
            if (p.unit.factor > factor_tolerance)
                model.file_unit = p.unit;
            break;
        case 26: model.accuracy = leading_double(p.value); break;
        default: break;
        }
    }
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
    read_unit_child(node, unit);
    model.model_unit = unit;
    // Model files are looked up in the library's geoid folder: a name must not lead out of it.
    const std::string& file = model.file_name;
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
        std::lock_guard lock(check_mutex());
        check = installed_check();
    }
    model.kind = kind;
    std::unique_ptr<geoid> g = check && !check(model) ? nullptr : make_checked_geoid(model);
    if (!g) {
        errors += "Could not construct geoid object - file type or interpolation method not supported. ";
        return false;
    }
    if (made)
        *made = std::move(g);
    return true;
}

}  // namespace Zel::geo2::wkt
