/*
 * Turns TRANSFORM, PARAM_MT, CONCAT_MT and TOWGS84 nodes into transformation objects. A definition
 * is read datums first, then its method node, whose name or EPSG code picks a specialised reader.
 * The matrix-based readers gather parameters into a matrix_groups before building anything,
 * because values and units may arrive in any order. Readers with an output pointer reset it first,
 * and on failure they append a message to the shared errors string and return false. That string
 * also receives warnings, so the return value, not an empty errors, tells whether a read
 * succeeded.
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

constexpr double epsilon = std::numeric_limits<double>::epsilon();

// A polynomial coefficient as the text names it: the powers of u and v, and its value.
struct polynomial_term {
    std::size_t i;
    std::size_t j;
    double value;
};

// The coefficient tables of the named terms. The square table (OSi/OSNI) puts (i, j) at
// dim * i + j. The triangular table (general and reversible) holds its terms by total degree,
// (i, j) at d (d + 1) / 2 + j with d = i + j, up to the degree max(dim - 1, the highest i + j
// of a non-zero coefficient); a term with a power of dim or more, or a zero term past that
// degree, is ignored there.
void coefficient_tables(int variant, std::size_t dim, const std::vector<polynomial_term>& a_terms,
                        const std::vector<polynomial_term>& b_terms, std::vector<double>& a, std::vector<double>& b)
{
    a.clear();
    b.clear();
    // With dim 0 both tables stay empty, whatever terms were named. Leaving here also keeps dim -
    // 1 further down from wrapping round, as dim is unsigned.
    if (dim == 0)
        return;
    if (variant == polynomial_osi_osni) {
        a.assign(dim * dim, 0.0);
        b.assign(dim * dim, 0.0);
        // With dim = 3 the term (1, 2) goes to slot 3 * 1 + 2 = 5. A slot past the end of the
        // table is dropped, and a term given twice keeps its last value.
        for (auto [terms, table] : {std::pair{&a_terms, &a}, std::pair{&b_terms, &b}})
            for (const polynomial_term& t : *terms)
                if (dim * t.i + t.j < table->size())
                    (*table)[dim * t.i + t.j] = t.value;
        return;
    }
    // Both tables share one degree, so it is taken over a and b together. With dim = 3 it starts
    // at 2; a non-zero (2, 2) raises it to 4, while a zero there leaves it at 2.
    std::size_t degree = dim - 1;
    for (const auto* terms : {&a_terms, &b_terms})
        for (const polynomial_term& t : *terms)
            if (t.i < dim && t.j < dim && t.value != 0.0)
                degree = std::max(degree, t.i + t.j);
    // Degree 2 needs 3 * 4 / 2 = 6 slots, degree 4 needs 5 * 6 / 2 = 15.
    const std::size_t count = (degree + 1) * (degree + 2) / 2;
    a.assign(count, 0.0);
    b.assign(count, 0.0);
    // The term (1, 2) has d = 3 and goes to 3 * 4 / 2 + 2 = 8. The test against degree keeps the
    // index inside the table: at degree 4 the last slot is 10 + 4 = 14 of 15.
    for (auto [terms, table] : {std::pair{&a_terms, &a}, std::pair{&b_terms, &b}})
        for (const polynomial_term& t : *terms)
            if (t.i < dim && t.j < dim && t.i + t.j <= degree) {
                // A zero term past the degree (a full square written out) holds nothing to store.
                const std::size_t d = t.i + t.j;
                (*table)[d * (d + 1) / 2 + t.j] = t.value;
            }
}

// A unit from the text replaces a default only when it has a name and a factor above the
// tolerance. This also keeps zero factors out of the divisions made for the rates.
bool unit_usable(const unit_of_measure& u) { return u.factor > factor_tolerance && !u.name().empty(); }

// The gathered values of a matrix PARAM_MT.
struct matrix_groups {
    // Components are kept as the text writes them, not converted. For the geographic offset
    // methods, rotation.x and rotation.y hold the two angular shifts.
    point3d translation;
    point3d rotation;
    point3d centre;
    double scale = 0.0;
    // The matrix the text names: 0 exact rotation, 1 linearised, 2 linearised with the scale on
    // the diagonal; -1 when it names none.
    int variant = -1;
    // One unit serves a whole group: if dx and dy carry different usable units, the later one
    // applies to both, and to the centre as well. The defaults hold when the text gives no usable
    // unit.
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

    // The fallback differs by caller: the Helmert readers pass epsg_helmert_matrix, the polynomial
    // reader passes 0.
    int variant_or(int fallback) const { return variant < 0 ? fallback : variant; }
};

// EPSG defines its Helmert methods (and TOWGS84, a position-vector Helmert) with the linearised
// rotation matrix; the exact rotation is read only where the text names it ("affine_zyx").
constexpr int epsg_helmert_matrix = 1;

// Returns false for a name it does not know and then leaves g untouched, so the caller can try
// another reader, warn or ignore it.
bool read_matrix_parameter(const parameter_value& p, matrix_groups& g)
{
    const double v = leading_double(p.value);
    const bool own_unit = unit_usable(p.unit);
    const std::string& n = p.name;
    if (n == "dx" || n == "dy" || n == "dz" || n == "cx" || n == "cy" || n == "cz") {
        // The first letter picks the vector and the second the axis, so "cy" sets centre.y.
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
        // An unknown matrix name sets -1, which acts as if no matrix had been named; the parameter
        // still counts as recognised.
        g.variant = m == "affine_zyx" ? 0 : m == "helmert_ra" ? 1 : m == "variant_rc" ? 2 : -1;
        return true;
    }
    return false;
}

// Rates keep units of their own, apart from those of the values;
// read_time_dependent_transformation brings the two together once everything has been read.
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
    // In "rate_dx" the axis letter stands at index 6, and the same holds for the rotation rates.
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

point3d scaled(const point3d& p, double k) { return point3d{p.x * k, p.y * k, p.z * k}; }

}  // namespace

// --- transformations -----------------------------------------------------------------------------

bool wkt_reader::is_projection_method(const std::string& name)
{
    const std::string n = text::lower_ascii(name);
    // This is a substring test, so "Lambert_Conformal_Conic_2SP" matches on "lambert". A false
    // result does not rule a projection out: read_grid_transformation then asks
    // projection_request.
    for (const char* word : {"mercator", "lambert", "stereographic", "new zealand", "cassini", "tangent"})
        if (n.find(word) != std::string::npos)
            return true;
    return false;
}

// This function writes nothing to the definition or the manager until both datums and the
// transformation have been read, so a failure leaves the two as they were.
bool wkt_reader::read_transformation_definition(const wkt_object& given, transformation_definition& definition,
                                                coordinate_manager* manager)
{
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("TRANSFORM") || node.children.empty()) {
        errors += "Not of type transform.";
        return false;
    }
    geodetic_datum sides[2];
    bool by_name[2] = {false, false};
    bool found[2] = {false, false};
    int side = 0;
    for (const wkt_object& c : node.children) {
        // The first GEOGCS is the source and the second the target; further ones are skipped.
        if (!c.is_keyword("GEOGCS") || side > 1)
            continue;
        // A GEOGCS without children is only a reference by name. Its side gets no ellipsoid from
        // the text, and an empty name counts as not found.
        if (c.children.empty()) {
            sides[side].set_name(reader_nodes::name_of(c));
            by_name[side] = true;
            found[side] = !reader_nodes::name_of(c).empty();
        } else {
            // read_geodetic_datum also fills an angular unit and a transformation; neither is used
            // for a TRANSFORM node.
            unit_of_measure angular(1.0, 0);
            std::unique_ptr<transformation> discarded;
            found[side] = read_geodetic_datum(c, sides[side], angular, discarded);
        }
        ++side;
    }
    std::unique_ptr<transformation> t;
    bool result = true;
    // The methods need a second pass because the Molodensky ones take the ellipsoids of both
    // sides, and a GEOGCS may follow the method node in the text.
    for (const wkt_object& c : node.children) {
        std::unique_ptr<transformation> made;
        // The call stands before "&& result" so that a later node is still read, and its messages
        // collected, after an earlier one failed. With several method nodes the last one made is
        // kept, but a single failure fails the whole definition.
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
        // A datum the manager already knows by this name is left alone; the version in the text
        // does not replace it.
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
    definition.set_name(reader_nodes::name_of(node));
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
    const wkt_object& node = reader_nodes::unwrap(given);
    const parameter_values list = reader_nodes::parameters_of(node);
    const std::string raw = reader_nodes::name_of(node);
    // An empty parameter list gets past this test only under the name "null", which is why
    // list.empty() alone is enough further down to build the null transformation.
    if (!node.is_keyword("PARAM_MT") || raw.empty() || (list.empty() && text::lower_ascii(raw) != "null")) {
        errors += "Transformation not of param_mt type.";
        return false;
    }
    // The code stays 0 unless the authority is EPSG, so an equal number from another authority
    // cannot select a method.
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
    // The order of the branches matters, because a code in an earlier branch beats a name in a
    // later one: "helmert" with EPSG code 9615 is read as NTv2. An unfamiliar name still works
    // when its code is listed.
    if (name == "nadcon" || code == 9613) {
        ok = read_nadcon_shift(list, out);
    } else if (name == "ntv2" || code == 9615) {
        ok = read_ntv2_shift(list, out);
    } else if ((contains("molodensky") && contains("badekas")) || badekas_code) {
        // Codes 1034 and 9636 give the coordinate frame form unless the name itself asks for the
        // position vector.
        const bool pv = contains("position_vector") || contains("pv") || code == 1061 || code == 1063;
        ok = read_matrix_transformation(
            node, out, pv ? "molodensky_badekas_position_vector" : "molodensky_badekas_coordinate_frame");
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
        // Angles without a unit count as degrees here, not arcseconds. The default has to be
        // replaced before the loop, since doing it afterwards would wipe out a unit read from the
        // text. Names that read_matrix_parameter does not know pass without a warning.
        matrix_groups g;
        g.angular = unit_of_measure::degree();
        for (const parameter_value& p : list)
            read_matrix_parameter(p, g);
        if (name == "geographic_offset_2d" || name == "geographic_offset_3d" || code == 9619 || code == 9660) {
            const double k = g.angular.factor;
            // The offsets are handed over already multiplied by their unit factors: a dz of 500 in
            // a unit with factor 0.001 arrives as 0.5.
            auto made = std::make_unique<transformation_geographic>(g.rotation.x * k, g.rotation.y * k,
                                                                    g.translation.z * g.linear.factor);
            made->set_angle_unit(g.angular);
            made->set_linear_unit(g.linear);
            out = std::move(made);
        } else {
            const bool standard = name == "standard_molodensky";
            const bool iterative = name == "iterative" || name == "iterative_molodensky";
            // This is the one branch that uses source and target, so callers must have read both
            // datums before they come here.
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
        // Variant 0 is also what read_grid_transformation gives a grid whose files it does not
        // recognise; the difference is that no source or target projection is set here.
        auto made = std::make_unique<transformation_grid>(0);
        made->set_shift(grid.grid);
        out = std::move(made);
        ok = true;
    } else if (name == "norway_offshore_interpolation" || code == 9620) {
        // The model is 2 unless the very first parameter is named "option"; later parameters are
        // not searched for it.
        int model = 2;
        if (!list.empty() && list.front().name == "option")
            model = leading_int(list.front().value);
        out = std::make_unique<norway_offshore_transformation>(model);
        ok = true;
    } else {
        errors += "Transformation not supported.";
        return false;
    }
    // A reader may fail with an object already in out. Clearing it means that a false result comes
    // with an empty pointer.
    if (!ok || !out) {
        out.reset();
        return false;
    }
    // Presence is tested, not the value, so a written accuracy of 0 is passed on as well.
    if (reader_nodes::has(list, "transformation_accuracy"))
        out->set_extra_length(reader_nodes::number(list, "transformation_accuracy"), false);
    // A non-zero code implies that a was filled from an EPSG authority, so its name can be used. A
    // method found by name alone gets no authority.
    if (code != 0)
        out->set_method_authority(authority(a.name(), code));
    return true;
}

bool wkt_reader::read_matrix_transformation(const wkt_object& given, std::unique_ptr<transformation>& out,
                                            const std::string& method)
{
    out.reset();
    const wkt_object& node = reader_nodes::unwrap(given);
    const parameter_values list = reader_nodes::parameters_of(node);
    if (node.is_keyword("PARAM_MT") && !list.empty()) {
        matrix_groups g;
        // An unidentified parameter only adds a warning; reading goes on and can still return
        // true.
        for (const parameter_value& p : list)
            if (!read_matrix_parameter(p, g))
                errors += "Warning: unidentified parameter in matrix value list. ";
        // The substring test covers "position_vector" as well as
        // "molodensky_badekas_position_vector". Every other method gets coordinate_frame,
        // including geocentric_translation, which passes an empty rotation anyway.
        const int conv = method.find("position_vector") != std::string::npos ? position_vector : coordinate_frame;
        const int variant = g.variant_or(epsg_helmert_matrix);
        // The method decides which gathered values count. A geocentric translation drops any
        // rotation and scale in the text, the Helmert methods ignore the centre, and the
        // Molodensky-Badekas names left for the last branch pass the centre too.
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
    const wkt_object& node = reader_nodes::unwrap(given);
    const parameter_values list = reader_nodes::parameters_of(node);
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
        // With t_0 = 2010 and t_trans = 2020 the type is 1 at epoch 2020; without t_trans it is 2
        // at the epoch in read_metadata_values. Without t_0 the type stays 0, even if rates were
        // given. A written 0 counts as absent.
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
        // The ratios are formed after the loop, when both units are final. A rotation rate of 2 in
        // a unit a thousandth of the angular unit gives kr = 0.001 and a stored rate of 0.002.
        // unit_usable keeps zero factors from the text out of the divisors.
        const double kr = g.rate_angular.factor / g.angular.factor;
        const double ks = g.rate_scale.factor / g.scale_unit.factor;
        // The constructor receives the units of the values only, so an unconverted rate would be
        // taken in the wrong unit.
        out = std::make_unique<transformation_matrix_epoch>(type, g.t0, epoch, g.translation, g.rotation, g.scale,
                                                            scaled(g.translation_rate, kt), scaled(g.rotation_rate, kr),
                                                            g.scale_rate * ks, g.linear, g.angular, g.scale_unit, conv,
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
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("PARAM_MT") || reader_nodes::name_of(node) != "polynomial_transformation") {
        errors += "Failed to create poly transformation. ";
        return false;
    }
    // Without an AREA child the area spans the whole globe and has no name, so the test for
    // Ireland fails.
    degree_area area(std::string(), -180.0, 180.0, -90.0, 90.0);
    if (reader_nodes::first_child(node, "AREA"))
        read_area_of_use(node, area);
    // The area's name, not the method, selects the square coefficient table; letter case does not
    // matter.
    int variant = text::contains_no_case(area.name(), "Ireland") ? polynomial_osi_osni : polynomial_general;
    // The reversible polynomials are named by their method.
    authority method;
    // The codes are looked at only when the area has not already chosen the OSi/OSNI form. They
    // lie outside the range 9645 to 9648 that read_transformation_method accepts, so such nodes
    // get here by their name.
    if (variant == polynomial_general && read_authority_of(node, method) &&
        text::equals_no_case(method.name(), "EPSG") &&
        ((method.code() >= 9649 && method.code() <= 9651) || method.code() == 9654))
        variant = polynomial_reversible;
    const parameter_values list = reader_nodes::parameters_of(node);
    matrix_groups g;
    bool has_matrix = false;
    point3d origin;
    double k = 1.0;
    double m = 1.0;
    std::size_t dim = 0;
    // Terms are collected first and placed after the loop, because dim may follow the coefficients
    // in the text and a term's slot can depend on it.
    std::vector<polynomial_term> a_terms;
    std::vector<polynomial_term> b_terms;
    // At 64 the square table has 64 * 64 = 4096 values. The triangular one can reach degree 63 +
    // 63 = 126, which is 127 * 128 / 2 = 8128 values.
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
            // A dimension outside 1 to 64 becomes 0, which leads to empty coefficient tables and
            // not to a failed read.
            const int d = leading_int(p.value);
            // A dimension from outside data: bounded before the tables are sized.
            dim = d > 0 && static_cast<std::size_t>(d) <= max_dim ? static_cast<std::size_t>(d) : 0;
        } else if (!n.empty() && (n[0] == 'a' || n[0] == 'b')) {
            std::vector<polynomial_term>& terms = n[0] == 'a' ? a_terms : b_terms;
            // A two-character name such as "a0" is the constant term; the second character is not
            // checked.
            if (n.size() == 2) {
                terms.push_back({0, 0, v});
            } else {
                // For "au1v2" u is 1 and w is 3, so i is "1" and j is "2". The 'u' must follow the
                // first letter directly, and there must be text on both sides of the 'v'.
                const std::size_t u = n.find('u');
                const std::size_t w = u == std::string::npos ? u : n.find('v', u + 1);
                if (u == 1 && w != std::string::npos && w > u + 1 && w + 1 < n.size()) {
                    const std::string i = n.substr(u + 1, w - u - 1);
                    const std::string j = n.substr(w + 1);
                    // With one to three characters, all of them digits, std::stoi can neither
                    // throw nor overflow. A name that begins with a or b but does not fit this
                    // form is dropped without a warning, since known stays true.
                    const bool digits = i.find_first_not_of("0123456789") == std::string::npos &&
                                        j.find_first_not_of("0123456789") == std::string::npos && i.size() < 4 &&
                                        j.size() < 4;
                    if (digits)
                        terms.push_back(
                            {static_cast<std::size_t>(std::stoi(i)), static_cast<std::size_t>(std::stoi(j)), v});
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
    // One recognised matrix parameter is enough to make a matrix; otherwise the polynomial gets a
    // null pointer. Unlike the Helmert readers, this one falls back to variant 0, the exact
    // rotation, and its convention is fixed to position_vector.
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
    const wkt_object& node = reader_nodes::unwrap(given);
    if (!node.is_keyword("TOWGS84")) {
        errors += "Not of type towgs84. ";
        return false;
    }
    // All seven values are needed, in the order translation x, y, z, rotation x, y, z, scale; a
    // node with only three translations is refused.
    if (node.values.size() != 7) {
        errors += "Construction of matrix transformation from towgs84 failed. ";
        return false;
    }
    double v[7];
    for (int i = 0; i < 7; ++i)
        v[i] = node.get_double(i);
    out = std::make_unique<transformation_matrix>(
        point3d{v[0], v[1], v[2]}, point3d{v[3], v[4], v[5]}, v[6], unit_of_measure::meter(),
        unit_of_measure::arcsecond(), unit_of_measure::part_per_million(), position_vector, epsg_helmert_matrix);
    return true;
}

bool wkt_reader::read_grid_transformation(const wkt_object& given, std::unique_ptr<transformation>& out)
{
    out.reset();
    const wkt_object& node = reader_nodes::unwrap(given);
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
        // The unit is read before the loop because the projections need it, wherever UNIT stands
        // among the children.
        reader_nodes::read_unit_child(node, linear);
        for (const wkt_object& c : node.children) {
            // PARAM_MT and INVERSE_MT are handled alike; the order of the children, not the
            // keyword, tells source from target.
            if (!(c.is_keyword("PARAM_MT") || c.is_keyword("INVERSE_MT")) || c.values.empty())
                continue;
            const std::string name = reader_nodes::name_of(c);
            const parameter_values list = reader_nodes::parameters_of(c);
            bool projection_name = is_projection_method(name);
            if (!projection_name && !is_horizontal_offset_name(name)) {
                // A name that neither test knows may still be a projection. The probe gets a
                // default ellipsoid because it is only asked whether it finds a kind for the name,
                // and is then thrown away.
                const projection_request probe(datum_ellipsoid(), name, list, unit_of_measure::degree(), linear,
                                               unit_of_measure::unity());
                projection_name = !probe.projection_kind().empty();
            }
            if (projection_name) {
                const double a = reader_nodes::number(list, "semi_major");
                const double b = reader_nodes::number(list, "semi_minor");
                // For semi-axes 6378137 and 6356752.314, f is about 0.0033528 and the inverse
                // passed on is about 298.257. A sphere, or a missing semi_major, gives f = 0 and
                // passes 0, which avoids dividing by zero.
                const double f = a > 0.0 ? (a - b) / a : 0.0;
                const datum_ellipsoid e(name, a, f == 0.0 ? 0.0 : 1.0 / f);
                std::unique_ptr<map_projection> p = create_projection(
                    e, name, list, unit_of_measure::degree(), unit_usable(linear) ? linear : unit_of_measure::meter());
                if (p) {
                    authority pa;
                    // The qualified name calls the version in authorized_item, even if a class
                    // derived from it declares a set_authority of its own.
                    if (read_authority_of(c, pa))
                        p->authorized_item::set_authority(pa);
                    // The first projection becomes the source and the second the target; a third
                    // is built and then discarded.
                    if (made < 2)
                        projections[made++] = std::move(p);
                }
            } else if (is_horizontal_offset_name(name)) {
                if (read_grid_shift(c, grid)) {
                    grid_present = true;
                    if (reader_nodes::has(list, "transformation_accuracy")) {
                        accuracy = reader_nodes::number(list, "transformation_accuracy");
                        has_accuracy = true;
                    }
                    has_authority = read_authority_of(c, kept);
                } else {
                    errors += "Grid shift was present, but could not be created.";
                }
            }
        }
        // With fewer than two projections, or no grid, out stays empty and the call ends in the
        // error below.
        if (made == 2 && grid_present) {
            const auto both = [&](const char* word) {
                return text::contains_no_case(grid.grid.first_file, word) &&
                       text::contains_no_case(grid.grid.second_file, word);
            };
            // Both files must carry the same mark: one OSTN15 file paired with one OSTN02 file
            // gives variant 0.
            const int variant = both("ostn15") ? grid_ostn15 : both("ostn02") ? grid_ostn02 : 0;
            auto t = std::make_unique<transformation_grid>(variant);
            t->set_shift(grid.grid);
            t->set_source_projection(std::move(projections[0]));
            t->set_target_projection(std::move(projections[1]));
            // The accuracy and authority of the grid child are applied here because
            // read_transformation_definition calls this reader directly, without the closing steps
            // of read_transformation_method.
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
    // second_file and scales keep the defaults of shift_grid unless the caller sets them: the
    // NADCON reader sets both, the NTv2 reader neither.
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
    // An accuracy of 0 counts as not given and sets nothing here.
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
    // The shifts are in arcseconds and the grid works in degrees, hence 1 / 3600: a shift of 1.8
    // becomes 0.0005. The second component also changes sign.
    g.scales = {1.0 / 3600.0, -1.0 / 3600.0, 1.0 / 3600.0};
    double accuracy = 0.0;
    // Files are matched by name, so their order in the text is free: longitude goes to first_file
    // and latitude to second_file. A repeated name keeps its last value, and unknown names are
    // ignored.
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
    // A pair with only one HPGN file is read as plain NADCON.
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
    // One NTv2 file holds both the latitude and longitude shifts, so only first_file is filled and
    // checked.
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

}  // namespace Zel::geo2::wkt
