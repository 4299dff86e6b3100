/*
 * Builds datums from an ellipsoid and a prime meridian, compares them with reference datums, and
 * converts between geographic and geocentric coordinates. The tests for known datums go through
 * matches(), which works out a name result, and mode_test(), which combines it with the ellipsoid
 * comparison. create_operation() hands the name, ellipsoid and meridian longitude to a
 * geodetic_datum_operation. That operation keeps its source and target positions as state and
 * returns references to them, so a later call can overwrite an earlier result.
 */
#include "geodesy-lib/definitions/GeodeticDatum.h"

#include "geodesy-lib/definitions/TextHelpers.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace Zel::geo2 {

// Parses with std::from_chars, which skips no spaces and takes no plus sign: "6326" gives 6326,
// while " 6326" and an empty text give -1.
void datum_item::set_authority(const std::string& authority_name, const std::string& code_text)
{
    int code = -1;
    const char* first = code_text.data();
    const char* last = first + code_text.size();
    const auto [end, ec] = std::from_chars(first, last, code);
    // The end check rejects trailing characters: for "63x" the parse itself succeeds with 63 and
    // stops at the x. A number too large for int fails through ec instead.
    if (ec != std::errc() || end != last)
        code = -1;
    datum.set_authority(authority_name, code);
}

geodetic_datum::geodetic_datum() : geodetic_datum(default_ellipsoid(), default_meridian()) {}

geodetic_datum::geodetic_datum(const std::string& name, const datum_ellipsoid& e, const datum_meridian& m)
    : geodetic_item(name), datum_item(name), ellipsoid(e), meridian(m)
{
    // reset_unit() is virtual, but called from a constructor it runs this class's version, even
    // for a derived object.
    item_area = world_area();
    reset_unit();
}

geodetic_datum::geodetic_datum(const datum_ellipsoid& e, const datum_meridian& m) : geodetic_datum(e.name(), e, m) {}

// operation_builder is default-constructed rather than copied. The attached operation is cloned,
// so the two datums never own the same object.
geodetic_datum::geodetic_datum(const geodetic_datum& other)
    : operation_builder(),
      geodetic_item(other),
      datum_item(other),
      ellipsoid(other.ellipsoid),
      meridian(other.meridian),
      attached_operation(other.attached_operation ? other.attached_operation->clone() : nullptr)
{
}

geodetic_datum& geodetic_datum::operator=(const geodetic_datum& other)
{
    if (this == &other)
        return *this;
    // Cloned before any member changes, so a clone that throws leaves this datum as it was.
    std::unique_ptr<operation> attached = other.attached_operation ? other.attached_operation->clone() : nullptr;
    operation_builder::operator=(other);
    geodetic_item::operator=(other);
    datum = other.datum;
    ellipsoid = other.ellipsoid;
    meridian = other.meridian;
    attached_operation = std::move(attached);
    return *this;
}

std::unique_ptr<operation> geodetic_datum::create_operation()
{
    // The longitude goes in by value, so an operation already built does not follow later changes
    // to the meridian.
    return std::make_unique<geodetic_datum_operation>(name(), ellipsoid, meridian.longitude);
}

void geodetic_datum::reset_unit()
{
    item_unit = unit_of_measure::degree();
    check_unit();
}

void geodetic_datum::reset_area()
{
    // Takes epsg_world_area(), while the constructor starts from world_area().
    item_area = epsg_world_area();
    check_area();
}

bool geodetic_datum::equals(const geodetic_datum& other) const
{
    return ellipsoid.equals_ellipsoid(other.ellipsoid) && meridian.equals_meridian(other.meridian);
}

bool geodetic_datum::mode_test(bool name_matches, const geodetic_datum& reference, int mode, double tolerance) const
{
    // The tolerance reaches only the ellipsoid comparison: modes 0 and 1 ignore it, and the
    // Greenwich check uses factor_tolerance. Negative modes and those above 3 land in the default
    // case.
    switch (mode) {
    case 0: return equals(reference);
    case 1: return name_matches;
    case 2: return ellipsoid.equals(reference.ellipsoid, tolerance);
    case 3: return name_matches && ellipsoid.equals(reference.ellipsoid, tolerance);
    default:
        return name_matches && ellipsoid.equals(reference.ellipsoid, tolerance) &&
               meridian.is_greenwich(factor_tolerance);
    }
}

bool geodetic_datum::matches(const std::string& fragment, const geodetic_datum& reference, int mode,
                             double tolerance) const
{
    // Modes 0 and 2 ignore the name result, so the text search is skipped for them. This overload
    // searches the datum's own name, the word-list overload the ellipsoid's name.
    const bool named = mode != 0 && mode != 2 && text::contains_no_case(name(), fragment);
    return mode_test(named, reference, mode, tolerance);
}

bool geodetic_datum::matches(const std::vector<std::string>& words, const geodetic_datum& reference, int mode,
                             double tolerance) const
{
    const bool named = mode != 0 && mode != 2 && text::contains_all_no_case(ellipsoid.name(), words);
    return mode_test(named, reference, mode, tolerance);
}

bool geodetic_datum::is_wgs84(int mode, double tolerance) const
{
    return matches(std::vector<std::string>{"WGS", "84"}, wgs_84(), mode, tolerance);
}

bool geodetic_datum::is_grs80(int mode, double tolerance) const
{
    return matches(std::vector<std::string>{"GRS", "80"}, grs_1980(), mode, tolerance);
}

bool geodetic_datum::is_itrf(int mode, double tolerance) const
{
    // The reference is the same as in is_grs80(), so modes 0 and 2 give equal answers for both;
    // the name test tells them apart in the other modes.
    return matches(std::string("ITRF"), grs_1980(), mode, tolerance);
}

geodetic_datum geodetic_datum::wgs_84()
{
    geodetic_datum d("WGS 84", datum_ellipsoid::wgs_84(), datum_meridian::greenwich());
    // Two base classes offer set_authority, so the call names its base: 4326 goes to the
    // coordinate system, 6326 to its datum.
    d.authorized_item::set_authority("EPSG", 4326);
    d.datum.set_name("World Geodetic System 1984");
    d.datum_item::set_authority("EPSG", "6326");
    return d;
}

geodetic_datum geodetic_datum::grs_1980()
{
    geodetic_datum d(datum_ellipsoid::grs_1980(), datum_meridian());
    // Replaces the name that the constructor took from the ellipsoid.
    d.set_name("GRS 1980");
    d.authorized_item::set_authority("EPSG", text::to_int("4019", 0));
    d.datum.set_name("Geodetic Reference System 1980");
    d.datum_item::set_authority("EPSG", "6019");
    return d;
}

const datum_ellipsoid& geodetic_datum::default_ellipsoid()
{
    // A function-local static is built on the first call, so other static initialisers can use it
    // whatever their order.
    static const datum_ellipsoid value = datum_ellipsoid::wgs_84();
    return value;
}

const datum_meridian& geodetic_datum::default_meridian()
{
    static const datum_meridian value = datum_meridian::greenwich();
    return value;
}

const geodetic_datum& geodetic_datum::default_datum()
{
    // Named after the ellipsoid; the EPSG codes that wgs_84() assigns are not set here.
    static const geodetic_datum value(default_ellipsoid(), default_meridian());
    return value;
}

// --- geodetic_datum_operation --------------------------------------------------------------------

geodetic_datum_operation::geodetic_datum_operation(const std::string& name, const Zel::geo2::ellipsoid& e,
                                                   double meridian_longitude)
    : operation(kind_geographic, kind_geocentric, name, name, operation_geodetic_datum),
      to_geocentric(e),
      to_geographic(e),
      meridian_longitude(meridian_longitude)
{
}

std::unique_ptr<operation> geodetic_datum_operation::clone() const
{
    return std::make_unique<geodetic_datum_operation>(*this);
}

const coordinate& geodetic_datum_operation::apply_forward(const coordinate& value)
{
    if (!matches_source(value)) {
        // On a mismatch the caller receives the position reject_input() returns, held in
        // target_value like a normal result.
        target_value.set_position(reject_input(value, source_value));
        return target_value;
    }
    point3d p = value.position;
    // When no new computation is needed, the target already held is returned unchanged.
    if (!forward_needed(p))
        return target_value;
    // Stored before the shift, so the remembered source stays relative to the datum's own
    // meridian, as the caller passed it.
    store_source(p);
    if (meridian_longitude != 0.0)
        p.x += meridian_longitude;
    target_value.set_position(to_geocentric.forward(p));
    return target_value;
}

const coordinate& geodetic_datum_operation::apply_inverse(const coordinate& value)
{
    if (!matches_target(value)) {
        source_value.set_position(reject_input(value, target_value));
        return source_value;
    }
    const point3d p = value.position;
    if (!inverse_needed(p))
        return source_value;
    store_target(p);
    // The way back uses the forward direction of a second converter. Longitudes are in radians:
    // -3.1 less a meridian of 0.2 is -3.3, and the remainder turns that into about 2.983.
    point3d g = to_geographic.forward(p);
    // Greenwich longitudes near the antimeridian leave [-pi, pi] once the meridian is taken off.
    if (meridian_longitude != 0.0)
        g.x = std::remainder(g.x - meridian_longitude, 2 * std::numbers::pi);
    source_value.set_position(g);
    return source_value;
}

}  // namespace Zel::geo2
