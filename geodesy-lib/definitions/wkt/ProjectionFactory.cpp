/*
 * Turns a WKT projection name and its parameters into a projection object. The constructor
 * normalises the name, projection_kind() matches words in it, at times also checking which
 * parameters are given, and the resulting key leads find_projection_builder() to a builder.
 * create() passes the request itself to that builder, which reads its numbers back through
 * angle(), length() and scale(). Those three share value(), where the unit conversion happens. The
 * methods change nothing, so they may be called in any order, but the request refers to the
 * caller's parameter records and must not outlive them.
 */
#include "geodesy-lib/definitions/wkt/ProjectionFactory.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/wkt/WktNumber.h"
#include "geodesy-lib/projections/MapProjection.h"

namespace Zel::geo2::wkt {

namespace {
// Matches anywhere in the text, not whole words, so the order of the tests in projection_kind()
// decides when a name holds several of the words.
bool contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }
}  // namespace

// The ellipsoid and the units are copied; the records are kept by reference.
projection_request::projection_request(const datum_ellipsoid& e, const std::string& name,
                                       const parameter_values& records, const unit_of_measure& angle,
                                       const unit_of_measure& linear, const unit_of_measure& scale_default)
    : ellipsoid(e),
      parameters(records),
      angle_unit(angle),
      linear_unit(linear),
      scale_unit(scale_default),
      method_name(text::lower_ascii(name))
{
    // Makes "Transverse_Mercator" and "transverse mercator" the same name, and lets tests with a
    // space, such as "new zealand", match names written with underscores.
    for (char& c : method_name)
        if (c == '_')
            c = ' ';
}

// Tells a parameter given as 0 from one left out, which angle() and length() both answer with 0.
bool projection_request::has(const std::string& name) const
{
    return find_parameter(parameters, name) != parameters.end();
}

double projection_request::value(const std::string& name, const unit_of_measure& default_unit,
                                 const unit_of_measure& target, double absent) const
{
    const auto it = find_parameter(parameters, name);
    // The absent value is returned unconverted, so callers give it in the target unit.
    if (it == parameters.end())
        return absent;
    // Factors lead to a common base: 500000 in a foot of factor 0.3048 becomes 500000 * 0.3048 / 1
    // = 152400 metres.
    const double number = leading_double(it->value);
    // A unit of the parameter's own counts when it is defined (named, with a factor); the
    // anonymous unit of a parameter without UNIT leaves the choice to the default unit.
    if (it->unit.is_defined())
        return number * it->unit.factor / target.factor;
    // Multiplying by a default unit without a usable factor would wipe out the number, so it is
    // then returned as written.
    if (default_unit.factor > factor_tolerance)
        return number * default_unit.factor / target.factor;
    return number;
}

double projection_request::angle(const std::string& name) const
{
    return value(name, angle_unit, unit_of_measure::radian(), 0.0);
}

double projection_request::length(const std::string& name) const
{
    return value(name, linear_unit, unit_of_measure::meter(), 0.0);
}

double projection_request::scale() const { return value("scale_factor", scale_unit, unit_of_measure::unity(), 1.0); }

std::string projection_request::variant_letter() const
{
    const std::size_t at = method_name.find("variant");
    if (at == std::string::npos)
        return std::string();
    // The 7 skips the word "variant" itself, whose own "a" would otherwise match. In "mercator
    // (variant b)" the word starts at 10, the search at 17, and "b" is found at 18.
    const std::size_t letter = method_name.find_first_of("abc", at + 7);
    return letter == std::string::npos ? std::string() : std::string(1, method_name[letter]);
}

coordinate_pair projection_request::false_origin() const { return {length("false_easting"), length("false_northing")}; }

// Longitude comes first: builders read .first as the meridian and .second as the latitude.
coordinate_pair projection_request::origin() const { return {angle("central_meridian"), angle("latitude_of_origin")}; }

coordinate_pair projection_request::centre() const
{
    return {angle("longitude_of_center"), angle("latitude_of_center")};
}

std::string projection_request::projection_kind() const
{
    namespace k = projection_kinds;
    const std::string& n = method_name;
    const std::string v = variant_letter();
    auto kind = [](std::string_view s) { return std::string(s); };

    // Specific words are tested before general ones. "hotine oblique mercator" also contains
    // "oblique", and "transverse mercator" would otherwise fall through to the plain Mercator
    // kinds at the end of this block.
    if (contains(n, "mercator")) {
        if (contains(n, "hotine")) {
            if (v == "c")
                return kind(k::hotine_right_angle);
            if (contains(n, "center") || v == "b")
                return kind(k::hotine_centre);
            return kind(k::hotine_two_angle);
        }
        if (contains(n, "oblique"))
            return kind(k::hotine_centre);
        if (contains(n, "pseudo") || contains(n, "web") || contains(n, "auxiliary") || contains(n, "spherical"))
            return kind(k::pseudo_mercator);
        if (contains(n, "transverse"))
            return kind(contains(n, "south") && contains(n, "orientated") ? k::transverse_mercator_south
                                                                          : k::transverse_mercator);
        if (contains(n, "1sp") || v == "a") {
            // Absent parameters read as 0 here, so a 1SP name with only central_meridian = 0
            // becomes pseudo_mercator. A latitude_of_origin that is present, even as 0, keeps it
            // at mercator_scale.
            if (!has("latitude_of_origin") && angle("central_meridian") == 0.0 && length("false_easting") == 0.0 &&
                length("false_northing") == 0.0)
                return kind(k::pseudo_mercator);
            return kind(k::mercator_scale);
        }
        if (contains(n, "2sp") || v == "b")
            return kind(has("latitude_of_false_origin") ? k::mercator_false_origin : k::mercator_standard_parallel);
        if (v == "c")
            return kind(k::mercator_false_origin);
        if (has("standard_parallel_1"))
            return kind(has("latitude_of_false_origin") ? k::mercator_false_origin : k::mercator_standard_parallel);
        return kind(has("latitude_of_false_origin") ? k::mercator_false_origin : k::mercator_scale);
    }
    if (contains(n, "lambert")) {
        auto one = [&] { return kind(contains(n, "west") ? k::lambert_1sp_west : k::lambert_1sp); };
        auto two = [&] {
            if (contains(n, "belgium"))
                return kind(k::lambert_2sp_belgium);
            if (contains(n, "michigan"))
                return kind(k::lambert_2sp_michigan);
            return kind(k::lambert_2sp);
        };
        if (contains(n, "1sp") || contains(n, "one"))
            return one();
        if (contains(n, "2sp") || contains(n, "two"))
            return two();
        if (contains(n, "azimuthal"))
            return kind(k::lambert_azimuthal_equal_area);
        // The name does not say how many parallels there are, so the parameters decide: both
        // standard parallels must be given for the two-parallel form.
        if (contains(n, "conformal") && contains(n, "conic"))
            return has("standard_parallel_1") && has("standard_parallel_2") ? two() : one();
        // Other Lambert names, such as "lambert cylindrical equal area", end here as unrecognised
        // and make create() return null.
        return std::string();
    }
    if (n == "laea")
        return kind(k::lambert_azimuthal_equal_area);
    if (contains(n, "albers"))
        return kind(k::albers_equal_area);
    if (contains(n, "stereographic")) {
        if (contains(n, "polar") || (contains(n, "pole") && (contains(n, "north") || contains(n, "south")))) {
            if (v == "c")
                return kind(k::polar_stereographic_false_origin);
            if (v == "b" || has("standard_parallel_1") || has("latitude_of_standard_parallel"))
                return kind(k::polar_stereographic_standard_parallel);
            return kind(k::polar_stereographic_scale);
        }
        return kind(k::stereographic);
    }
    if (contains(n, "new zealand"))
        return kind(k::new_zealand_map_grid);
    // Names with "mercator" have already returned above, so this serves names like "swiss oblique
    // cylindrical".
    if (contains(n, "swiss") && contains(n, "oblique"))
        return kind(k::hotine_right_angle);
    if ((contains(n, "equidistant") && contains(n, "cylindrical")) || contains(n, "equirectangular"))
        return kind(contains(n, "spherical") ? k::equidistant_cylindrical_spherical : k::equidistant_cylindrical);
    if (contains(n, "cassini"))
        return kind(k::cassini_soldner);
    if (contains(n, "polyconic"))
        return kind(k::american_polyconic);
    if (contains(n, "bonne"))
        return kind(contains(n, "south") ? k::bonne_south : k::bonne);
    if (contains(n, "carree"))
        return kind(k::plate_carree);
    if (contains(n, "tangent"))
        return kind(k::tangent_plane);
    if (contains(n, "gauss") && (contains(n, "kruger") || contains(n, "boaga")))
        return kind(k::transverse_mercator);
    if (contains(n, "google") || contains(n, "openstreetmap") || contains(n, "popular") || contains(n, "visualization"))
        return kind(k::pseudo_mercator);
    return std::string();
}

std::unique_ptr<map_projection> projection_request::create() const
{
    // The string from projection_kind() is a temporary that lives to the end of this statement,
    // long enough for the lookup to view it.
    const projection_builder build = find_projection_builder(projection_kind());
    return build ? build(*this) : nullptr;
}

projection_builder find_projection_builder(std::string_view kind)
{
    if (kind.empty())
        return nullptr;
    // Compares the text of the keys, not their addresses; the first match wins.
    for (const projection_table_entry& e : projection_table())
        if (e.kind == kind)
            return e.build;
    return nullptr;
}

}  // namespace Zel::geo2::wkt
