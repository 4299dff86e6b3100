/*
 * Stores the parameters of a map projection and keeps values, presence bits and derived data in
 * step. Setters check a value, store it, mark it present and then refresh derived data if the
 * caller asked for it and the projection needs it. A refused value raises an error before anything
 * is stored. Constructors skip these checks, so problem() and check() exist to test a whole
 * definition afterwards. Parameters are addressed by id, and the same ids drive numeric access,
 * text access and the choice of unit kind.
 */
#include "geodesy-lib/definitions/ProjectionItem.h"

#include "geodesy-lib/definitions/ParameterChecks.h"
#include "geodesy-lib/definitions/TextHelpers.h"

#include <cmath>

namespace Zel::geo2 {

namespace {
// The numeric parameters after the five every projection uses, checked by problem() when present.
constexpr projection_parameter_id_t further_parameters[] = {
    projection_parameter_standard_parallel_1,
    projection_parameter_standard_parallel_2,
    projection_parameter_azimuth,
    projection_parameter_rectified_grid_angle,
    projection_parameter_zone_width,
    projection_parameter_sphere_radius,
    projection_parameter_vertical_offset,
    projection_parameter_accuracy,
};
}  // namespace

projection_item::projection_item() : parameter_item(projection_parameter_count) {}

// Takes the values as they come: nothing is checked, marked present or refreshed here. Call
// check() before relying on a definition built from outside data.
projection_item::projection_item(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin_lon_lat,
                                 const coordinate_pair& easting_northing, double k0)
    : parameter_item(projection_parameter_count),
      datum(ellipsoid),
      origin(origin_lon_lat),
      false_origin(easting_northing),
      scale_factor(k0)
{
    // Assigns directly instead of calling set_scale_factors(), so a k0 of 0 or less does not throw
    // in the constructor and is left for problem() to report.
    assign_axis_scales(k0, k0, 1.0);
}

// The sphere is stored as an ellipsoid with the same name and radius, so the other methods deal
// with one kind of figure.
projection_item::projection_item(const datum_sphere& sphere, const coordinate_pair& origin_lon_lat,
                                 const coordinate_pair& easting_northing, double k0)
    : projection_item(datum_ellipsoid(sphere.name(), sphere.radius, 0.0), origin_lon_lat, easting_northing, k0)
{
}

// The one table of accepted ranges, used by set_parameter() before storing and by problem() on
// stored values, so both judge alike. An id without an entry, such as the variant, gives an empty
// string, which means accepted.
std::string projection_item::parameter_problem(int id, double value)
{
    switch (id) {
    case projection_parameter_latitude_of_origin: return checks::latitude("latitude of origin", value);
    case projection_parameter_longitude_of_origin: return checks::finite_angle("longitude of origin", value);
    case projection_parameter_false_easting: return checks::finite("false easting", value);
    case projection_parameter_false_northing: return checks::finite("false northing", value);
    case projection_parameter_scale_factor: return checks::positive("scale factor", value);
    case projection_parameter_standard_parallel_1: return checks::latitude("standard parallel 1", value);
    case projection_parameter_standard_parallel_2: return checks::latitude("standard parallel 2", value);
    case projection_parameter_azimuth: return checks::finite_angle("azimuth", value);
    case projection_parameter_rectified_grid_angle: return checks::finite_angle("rectified grid angle", value);
    case projection_parameter_zone_width: return checks::positive("zone width", value);
    case projection_parameter_sphere_radius: return checks::positive("sphere radius", value);
    case projection_parameter_vertical_offset: return checks::finite("vertical offset", value);
    case projection_parameter_accuracy: return checks::not_negative("accuracy", value);
    default: return std::string();
    }
}

// Returns the first problem found: the ellipsoid, then the five common parameters, then the
// further ones. The common five are tested even when they are not marked present, because their
// values are used regardless.
std::string projection_item::problem() const
{
    const std::string figure = datum.problem();
    if (!figure.empty())
        return "ellipsoid \"" + datum.name() + "\": " + figure;
    for (const projection_parameter_id_t id :
         {projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
          projection_parameter_false_easting, projection_parameter_false_northing, projection_parameter_scale_factor}) {
        std::string p = parameter_problem(id, get_parameter(id));
        if (!p.empty())
            return p;
    }
    for (const projection_parameter_id_t id : further_parameters) {
        // A parameter that was not given may hold a default outside its range, and that must not
        // make the definition fail.
        if (!is_present(id))
            continue;
        std::string p = parameter_problem(id, get_parameter(id));
        if (!p.empty())
            return p;
    }
    return std::string();
}

void projection_item::check() const { checks::raise(problem()); }

void projection_item::set_ellipsoid(const datum_ellipsoid& ellipsoid, bool notify_change)
{
    const std::string figure = ellipsoid.problem();
    // This test cannot be left to raise(): with the prefix added the text would never be empty,
    // and a good ellipsoid would be refused as well.
    if (!figure.empty())
        checks::raise("ellipsoid \"" + ellipsoid.name() + "\": " + figure);
    datum = ellipsoid;
    mark_present(projection_parameter_ellipsoid);
    // Comes after the assignment, since a refresh recomputes from the stored ellipsoid.
    notify(projection_parameter_ellipsoid, notify_change);
}

void projection_item::set_origin(const coordinate_pair& lon_lat, bool notify_change)
{
    // Both values are tested before either is stored. Otherwise a good longitude followed by a
    // latitude of 2.0 radians would leave the new longitude beside the old latitude.
    checks::raise(parameter_problem(projection_parameter_longitude_of_origin, lon_lat.first));
    checks::raise(parameter_problem(projection_parameter_latitude_of_origin, lon_lat.second));
    // Passing false holds the refresh back until the latitude is stored too, so derived data is
    // computed once and from a complete pair.
    set_parameter(projection_parameter_longitude_of_origin, lon_lat.first, false);
    set_parameter(projection_parameter_latitude_of_origin, lon_lat.second, notify_change);
}

void projection_item::set_false_origin(const coordinate_pair& easting_northing, bool notify_change)
{
    // Same order as in set_origin(): test both, store both, refresh once at the end.
    checks::raise(parameter_problem(projection_parameter_false_easting, easting_northing.first));
    checks::raise(parameter_problem(projection_parameter_false_northing, easting_northing.second));
    set_parameter(projection_parameter_false_easting, easting_northing.first, false);
    set_parameter(projection_parameter_false_northing, easting_northing.second, notify_change);
}

// Like the setters below that take one number, this relies on set_parameter() for the range check,
// the presence bit and the refresh.
void projection_item::set_standard_parallel_1(double latitude, bool notify_change)
{
    set_parameter(projection_parameter_standard_parallel_1, latitude, notify_change);
}

void projection_item::set_standard_parallel_2(double latitude, bool notify_change)
{
    set_parameter(projection_parameter_standard_parallel_2, latitude, notify_change);
}

void projection_item::set_azimuth(double angle, bool notify_change)
{
    set_parameter(projection_parameter_azimuth, angle, notify_change);
}

void projection_item::set_rectified_grid_angle(double angle, bool notify_change)
{
    set_parameter(projection_parameter_rectified_grid_angle, angle, notify_change);
}

void projection_item::set_auxiliary_sphere_radius(double radius, bool notify_change)
{
    set_parameter(projection_parameter_sphere_radius, radius, notify_change);
}

void projection_item::set_vertical_offset(double offset, bool notify_change)
{
    set_parameter(projection_parameter_vertical_offset, offset, notify_change);
}

void projection_item::set_variant(int value, bool notify_change)
{
    // Setting the value already held does nothing at all: no presence bit, no refresh.
    if (value == variant)
        return;
    // Any integer is stored; get_parameter_text() shows values other than 1, 2 and 3 as "default".
    variant = value;
    mark_present(projection_parameter_variant);
    notify(projection_parameter_variant, notify_change);
}

void projection_item::set_orientation(int value, bool notify_change)
{
    if (value == orientation)
        return;
    orientation = value;
    mark_present(projection_parameter_orientation);
    notify(projection_parameter_orientation, notify_change);
}

// Sets separate scales per axis and leaves scale_factor as it was. It marks nothing present and
// starts no refresh. The three checks come first, so a refused value changes none of the scales.
void projection_item::set_scale_factors(double kx, double ky, double kz)
{
    checks::raise(checks::positive("scale factor along easting", kx));
    checks::raise(checks::positive("scale factor along northing", ky));
    checks::raise(checks::positive("scale factor of heights", kz));
    assign_axis_scales(kx, ky, kz);
}

// Writes the scales and their reciprocals together, so that one never goes stale against the
// other: a kx of 0.5 stores an inverse of 2. It does not check its input, and a 0 would give an
// infinite inverse, so the public setters test for positive values first.
void projection_item::assign_axis_scales(double kx, double ky, double kz)
{
    axis_scales[0] = kx;
    axis_scales[1] = ky;
    axis_scales[2] = kz;
    inverse_axis_scales[0] = 1.0 / kx;
    inverse_axis_scales[1] = 1.0 / ky;
    inverse_axis_scales[2] = 1.0 / kz;
}

void projection_item::set_parameter(int id, double value, bool notify_change)
{
    // A scale factor within 2^-52 of zero counts as not given and is dropped silently, keeping the
    // old one. Other bad values still reach the check: -1 and NaN both throw.
    if (id == projection_parameter_scale_factor && std::fabs(value) <= 0x1p-52)
        return;
    // Must stay ahead of the switch, so that a refused value leaves the item untouched.
    checks::raise(parameter_problem(id, value));
    switch (id) {
    case projection_parameter_latitude_of_origin: origin.second = value; break;
    case projection_parameter_longitude_of_origin: origin.first = value; break;
    case projection_parameter_false_easting: false_origin.first = value; break;
    case projection_parameter_false_northing: false_origin.second = value; break;
    case projection_parameter_scale_factor:
        // Overwrites separate axis scales set earlier through set_scale_factors() and puts the
        // height scale back to 1.
        assign_axis_scales(value, value, 1.0);
        scale_factor = value;
        break;
    case projection_parameter_standard_parallel_1: standard_parallel_1 = value; break;
    case projection_parameter_standard_parallel_2: standard_parallel_2 = value; break;
    case projection_parameter_azimuth: azimuth = value; break;
    case projection_parameter_rectified_grid_angle: rectified_grid_angle = value; break;
    case projection_parameter_zone_width: zone_width = value; break;
    case projection_parameter_sphere_radius: auxiliary_sphere_radius = value; break;
    case projection_parameter_vertical_offset: vertical_offset = value; break;
    case projection_parameter_accuracy: accuracy = value; break;
    // Returns before the marking below, so an id not stored here gets no presence bit. The
    // ellipsoid, variant and orientation end up here and have setters of their own.
    default: return;
    }
    // One of a pair marks both and refreshes with the second.
    if (id == projection_parameter_latitude_of_origin || id == projection_parameter_longitude_of_origin)
        mark_present_and_refresh(projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                                 projection_parameter_longitude_of_origin, notify_change);
    else if (id == projection_parameter_false_easting || id == projection_parameter_false_northing)
        mark_present_and_refresh(projection_parameter_false_easting, projection_parameter_false_northing,
                                 projection_parameter_false_northing, notify_change);
    else
        mark_present_and_refresh(id, id, id, notify_change);
}

// Also gives the variant and orientation as numbers, although set_parameter() ignores those two
// ids. An unknown id gives 0, which cannot be told from a stored 0.
double projection_item::get_parameter(int id) const
{
    switch (id) {
    case projection_parameter_latitude_of_origin: return origin.second;
    case projection_parameter_longitude_of_origin: return origin.first;
    case projection_parameter_false_easting: return false_origin.first;
    case projection_parameter_false_northing: return false_origin.second;
    case projection_parameter_scale_factor: return scale_factor;
    case projection_parameter_standard_parallel_1: return standard_parallel_1;
    case projection_parameter_standard_parallel_2: return standard_parallel_2;
    case projection_parameter_azimuth: return azimuth;
    case projection_parameter_rectified_grid_angle: return rectified_grid_angle;
    case projection_parameter_zone_width: return zone_width;
    case projection_parameter_sphere_radius: return auxiliary_sphere_radius;
    case projection_parameter_vertical_offset: return vertical_offset;
    case projection_parameter_accuracy: return accuracy;
    case projection_parameter_variant: return variant;
    case projection_parameter_orientation: return orientation;
    default: return 0.0;
    }
}

// Replaces the whole set of presence bits and does not add to it. The stored values stay, and
// repeated ids do no harm.
void projection_item::mark_parameters(std::initializer_list<projection_parameter_id_t> ids)
{
    clear_present();
    for (const projection_parameter_id_t id : ids)
        mark_present(id);
}

projection_item& projection_item::operator=(const projection_item& other)
{
    if (this == &other)
        return *this;
    geodetic_method_item::operator=(other);
    // Brings over the presence bits along with the parameter count.
    parameter_item::operator=(other);
    datum = other.datum;
    origin = other.origin;
    false_origin = other.false_origin;
    scale_factor = other.scale_factor;
    // The axis scales are copied, not rebuilt from scale_factor, because set_scale_factors() can
    // make them differ from it.
    std::copy(std::begin(other.axis_scales), std::end(other.axis_scales), axis_scales);
    std::copy(std::begin(other.inverse_axis_scales), std::end(other.inverse_axis_scales), inverse_axis_scales);
    standard_parallel_1 = other.standard_parallel_1;
    standard_parallel_2 = other.standard_parallel_2;
    azimuth = other.azimuth;
    rectified_grid_angle = other.rectified_grid_angle;
    zone_width = other.zone_width;
    auxiliary_sphere_radius = other.auxiliary_sphere_radius;
    vertical_offset = other.vertical_offset;
    accuracy = other.accuracy;
    variant = other.variant;
    orientation = other.orientation;
    // Has to be last: derived data is recomputed here from the parameters copied above, so a new
    // field must be copied before this call.
    update();
    return *this;
}

// Compares numbers exactly, without a tolerance, so values that differ in the last bit make two
// items unequal, and a NaN makes an item unequal even to itself. The ellipsoid must agree in name
// as well as in figure. Presence bits are not compared here.
bool projection_item::operator==(const projection_item& other) const
{
    return same_method_item(other) && datum.equals_ellipsoid(other.datum) && datum.name() == other.datum.name() &&
           origin == other.origin && false_origin == other.false_origin && scale_factor == other.scale_factor &&
           std::equal(std::begin(axis_scales), std::end(axis_scales), other.axis_scales) &&
           std::equal(std::begin(inverse_axis_scales), std::end(inverse_axis_scales), other.inverse_axis_scales) &&
           standard_parallel_1 == other.standard_parallel_1 && standard_parallel_2 == other.standard_parallel_2 &&
           azimuth == other.azimuth && rectified_grid_angle == other.rectified_grid_angle &&
           zone_width == other.zone_width && auxiliary_sphere_radius == other.auxiliary_sphere_radius &&
           vertical_offset == other.vertical_offset && accuracy == other.accuracy && variant == other.variant &&
           orientation == other.orientation;
}

// Reads a component within 2^-52 of zero as "not given" and fills it in before the checks run. For
// (0.9996, 0, 0) the scales become 0.9996, 0.9996 and 1. A negative component is not replaced and
// is refused by set_scale_factors().
void projection_item::set_axis_scales(const point3d& p)
{
    const double x = std::fabs(p.x) <= 0x1p-52 ? 1.0 : p.x;
    // Falls back on the x already resolved above, so (0, 0, 0) gives 1 for the three axes.
    const double y = std::fabs(p.y) <= 0x1p-52 ? x : p.y;
    const double z = std::fabs(p.z) <= 0x1p-52 ? 1.0 : p.z;
    set_scale_factors(x, y, z);
}

// Decides how get_parameter_text() formats a number and what is_linear(), is_angular() and
// is_scale() answer. A new numeric parameter needs an entry here, or its text comes out as
// "unknown parameter".
int projection_item::value_kind(int id) const
{
    switch (id) {
    case projection_parameter_latitude_of_origin:
    case projection_parameter_longitude_of_origin:
    case projection_parameter_standard_parallel_1:
    case projection_parameter_standard_parallel_2:
    case projection_parameter_azimuth:
    case projection_parameter_rectified_grid_angle:
    case projection_parameter_zone_width: return parameter_kind_angular;
    case projection_parameter_false_easting:
    case projection_parameter_false_northing:
    case projection_parameter_sphere_radius:
    case projection_parameter_vertical_offset:
    case projection_parameter_accuracy: return parameter_kind_linear;
    case projection_parameter_scale_factor: return parameter_kind_scale;
    default: return parameter_kind_none;
    }
}

void projection_item::set_parameter_text(int id, const std::string& value, bool notify_change)
{
    set_method_parameter_text(*this, id, value, notify_change, projection_parameter_linear_unit_name);
}

bool projection_item::is_present(int id) const
{
    // A negative answer means the id is not a shared one, and the presence bit decides. Otherwise
    // 1 means present and other values mean absent.
    const int shared = shared_presence(id, projection_parameter_linear_unit_name);
    return shared >= 0 ? shared == 1 : parameter_item::is_present(id);
}

std::string projection_item::get_parameter_text(int id) const
{
    std::string out;
    // Shared ids are answered first; the switches below deal with the projection's own ids.
    if (shared_parameter_text(id, projection_parameter_linear_unit_name, out))
        return out;
    switch (id) {
    case projection_parameter_ellipsoid: return datum.name();
    case projection_parameter_variant: return variant == 1 ? "A" : variant == 2 ? "B" : variant == 3 ? "C" : "default";
    case projection_parameter_orientation:
        return orientation == 1 ? "E N" : orientation == 2 ? "W S" : orientation == 3 ? "W N" : "default";
    default: break;
    }
    // The number of decimals follows the unit kind, and values stay in working units: a latitude
    // is written in radians with 16 decimals, and a false easting of 500000 as 500000.0000.
    switch (value_kind(id)) {
    case parameter_kind_angular: return text::fixed(get_parameter(id), 16);
    case parameter_kind_linear: return text::fixed(get_parameter(id), 4);
    case parameter_kind_scale: return text::fixed(get_parameter(id), 15);
    default: return "unknown parameter";
    }
}

}  // namespace Zel::geo2
