/*
 * Implements prime meridians as longitudes in radians, together with a built-in catalogue and
 * lookups by code or name. The factory functions build complete entries, built_in_meridians()
 * gathers them, and both lookups search that list. A lookup without a match returns a meridian
 * with the undefined longitude instead of throwing, so callers test is_undefined(). The unit of an
 * entry describes how its longitude is customarily written; the stored number stays in radians.
 */
#include "geodesy-lib/definitions/PrimeMeridian.h"

#include "geodesy-lib/definitions/CoordinateKinds.h"
#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/projections/Sexagesimal.h"

#include <cmath>

namespace Zel::geo2 {

// Longitude alone decides; names, codes and units do not count. The other value goes to degrees
// and back, so it picks up the rounding of such a conversion, and the tolerance then absorbs the
// small difference. A NaN longitude equals nothing.
bool prime_meridian::operator==(const prime_meridian& other) const
{
    const double other_longitude = other.longitude * degrees_per_radian / degrees_per_radian;
    return std::fabs(longitude - other_longitude) < factor_tolerance;
}

// The comparison is strict, so a tolerance of 0 gives false even for longitude 0.
bool prime_meridian::is_greenwich(double tolerance) const { return tolerance > std::fabs(longitude - 0.0); }

datum_meridian::datum_meridian() : datum_meridian("Greenwich", 0.0) { set_authority("EPSG", 8901); }

datum_meridian::datum_meridian(const std::string& name, double longitude_radians)
    : prime_meridian(longitude_radians), geodetic_item(name)
{
    // A virtual call in a constructor runs this class's own version, so a class derived from this
    // one does not get its override called here.
    reset_unit();
}

datum_meridian::datum_meridian(const std::string& name, const prime_meridian& value)
    : prime_meridian(value), geodetic_item(name)
{
    reset_unit();
}

datum_meridian::datum_meridian(const std::string& name) : datum_meridian(name, undefined_longitude) {}

datum_meridian& datum_meridian::operator=(const datum_meridian& other)
{
    if (this != &other) {
        prime_meridian::operator=(other);
        geodetic_item::operator=(other);
    }
    return *this;
}

void datum_meridian::reset_unit()
{
    item_unit = unit_of_measure::degree();
    check_unit();
}

void datum_meridian::reset_area()
{
    item_area = epsg_world_area();
    check_area();
}

// The longitude is written in radians whatever the unit is; a reader who wants the customary
// notation must apply the unit itself.
std::string datum_meridian::get_text(int parameter) const
{
    switch (parameter) {
    case 2: return authority_name();
    case 3: return text::integer(authority_code());
    case 12: return name();
    case 13: return text::fixed(longitude, 10);
    case 14: return unit().name();
    case 15: return text::fixed(unit().factor, 15);
    default: return "unknown parameter";
    }
}

namespace {
// The value packs degrees before the point, then two digits of minutes, then seconds. For Madrid,
// -3.411455 means 3 degrees 41 minutes 14.55 seconds west, which is -3.687375 degrees or about
// -0.0643568 radians.
datum_meridian sexagesimal_entry(const char* name, double dms, const char* authority_name, int code)
{
    datum_meridian result(name, prime_meridian(sexagesimal_to_degrees(dms) / degrees_per_radian));
    result.set_unit(unit_of_measure::sexagesimal_dms());
    result.set_authority(authority_name, code);
    return result;
}
}  // namespace

datum_meridian datum_meridian::greenwich()
{
    datum_meridian result("Greenwich", 0.0);
    result.set_authority("EPSG", 8901);
    return result;
}

datum_meridian datum_meridian::paris()
{
    // Already in radians: about 2.33722917 degrees, which is 2.5969213 grads. Setting the unit to
    // grad does not convert it.
    datum_meridian result("Paris", 0.04079234439015428);
    result.set_unit(unit_of_measure::grad());
    result.set_authority("EPSG", 8903);
    return result;
}

datum_meridian datum_meridian::lisbon() { return sexagesimal_entry("Lisbon", -9.0754862, "EPSG", 8902); }
datum_meridian datum_meridian::bogota() { return sexagesimal_entry("Bogota", -74.04513, "EPSG", 8904); }
// The EPSG value 3 41 14.55 W (the older 3 41 16.58 W lies about 45 m off).
datum_meridian datum_meridian::madrid() { return sexagesimal_entry("Madrid", -3.411455, "EPSG", 8905); }
datum_meridian datum_meridian::rome() { return sexagesimal_entry("Rome", 12.27084, "EPSG", 8906); }
datum_meridian datum_meridian::bern() { return sexagesimal_entry("Bern", 7.26225, "EPSG", 8907); }
datum_meridian datum_meridian::jakarta() { return sexagesimal_entry("Jakarta", 106.482779, "EPSG", 8908); }
datum_meridian datum_meridian::ferro() { return sexagesimal_entry("Ferro", -17.4, "EPSG", 8909); }
datum_meridian datum_meridian::brussels() { return sexagesimal_entry("Brussels", 4.220471, "EPSG", 8910); }
datum_meridian datum_meridian::stockholm() { return sexagesimal_entry("Stockholm", 18.03298, "EPSG", 8911); }
datum_meridian datum_meridian::athens() { return sexagesimal_entry("Athens", 23.4258815, "EPSG", 8912); }
datum_meridian datum_meridian::oslo() { return sexagesimal_entry("Oslo", 10.43225, "EPSG", 8913); }
datum_meridian datum_meridian::paris_rgs() { return sexagesimal_entry("Paris RGS", 2.201395, "EPSG", 8914); }
datum_meridian datum_meridian::amsterdam() { return sexagesimal_entry("Amsterdam", 4.530195, "ZEL", 8920); }

// Builds a fresh list per call, so callers may change or keep their copy.
std::vector<datum_meridian> datum_meridian::built_in_meridians()
{
    return {greenwich(), lisbon(),   paris(),     bogota(), madrid(), rome(),      bern(),     jakarta(),
            ferro(),     brussels(), stockholm(), athens(), oslo(),   paris_rgs(), amsterdam()};
}

datum_meridian datum_meridian::from_epsg_code(int code)
{
    // The range test avoids building the catalogue for codes that cannot match. The authority name
    // is not compared, so 8920 finds the ZEL entry Amsterdam, while 8915 passes the test, matches
    // nothing and ends as undefined.
    if (code >= 8901 && code <= 8920)
        for (auto& entry : built_in_meridians())
            if (entry.authority_code() == code)
                return entry;
    return datum_meridian(std::string());
}

datum_meridian datum_meridian::from_name(const std::string& name)
{
    if (name.empty())
        return datum_meridian(name);
    // The longest contained entry name wins, so "Paris RGS" is not taken for "Paris".
    const datum_meridian* best = nullptr;
    // Must outlive the loop, because best points into it until the copy is returned.
    const auto catalogue = built_in_meridians();
    // For "Paris RGS" the entry "Paris" matches first with 5 characters and is then replaced by
    // "Paris RGS" with 9. Between equal lengths the earlier entry stays.
    for (auto& entry : catalogue)
        if (text::contains_no_case(name, entry.name()) && (!best || entry.name().size() > best->name().size()))
            best = &entry;
    if (best)
        return *best;
    // The unknown name is kept, so the caller can still show it beside the undefined longitude.
    return datum_meridian(name);
}

}  // namespace Zel::geo2
