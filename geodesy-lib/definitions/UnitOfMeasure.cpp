/*
 * Builds units of measure as a factor plus a kind code, and finds or invents a unit for a bare
 * factor. The named factories all end in make(), the length ones by way of length(), which takes
 * name, abbreviation and factor from the length-unit table. find_builtin() calls those factories
 * one after another and compares factors, and user_defined() falls back on it before it makes up a
 * unit. factor_tolerance, about 1.57e-11, is the shared limit for telling a usable factor from an
 * unset one.
 */
#include "geodesy-lib/definitions/UnitOfMeasure.h"

#include <cmath>
#include <iterator>
#include <string>

#include "platform/units/LengthUnits.h"

namespace Zel::geo2 {

// A factor of zero, NaN or one within the tolerance becomes 1.0, so later divisions by it stay
// finite. Negative factors pass, since the test is on the magnitude.
unit_of_measure::unit_of_measure(double f, int k) : kind(k), factor(std::fabs(f) > factor_tolerance ? f : 1.0) {}

unit_of_measure& unit_of_measure::operator=(const unit_of_measure& other)
{
    if (this == &other)
        return *this;
    authorized_alias_item::operator=(other);
    factor = other.factor;
    // Assigning a named unit of kind 0 and factor 0.3048 to a length unit gives factor 0.3048 and
    // leaves kind 1 in place.
    if (other.kind != 0)
        kind = other.kind;
    return *this;
}

unit_of_measure& unit_of_measure::operator=(unit_of_measure&& other) noexcept
{
    if (this == &other)
        return *this;
    authorized_alias_item::operator=(std::move(other));
    factor = other.factor;
    // Assigning from a temporary, as in unit = meter(), lands here and takes the kind even when it
    // is 0.
    kind = other.kind;
    return *this;
}

void unit_of_measure::set_factor(double x)
{
    // An unusable x leaves the old factor standing, whereas the constructor would put 1.0.
    if (std::fabs(x) > factor_tolerance)
        factor = x;
}

// Stricter than the constructor: a factor of -1.0 can be stored but does not count as defined.
bool unit_of_measure::is_defined() const { return factor > factor_tolerance && !name().empty(); }

bool unit_of_measure::equals(const unit_of_measure& other) const
{
    auto any = [](int k) { return k == 0 || k == 10; };
    if (!any(kind) && !any(other.kind) && kind != other.kind)
        return false;
    // The tolerance is absolute, not relative: for factors near 1e-9, a difference of 1e-11 still
    // counts as equal.
    return std::fabs(factor - other.factor) < factor_tolerance;
}

unit_of_measure unit_of_measure::make(const char* name, const char* alias, double f, int k, int code,
                                      const char* authority_name)
{
    unit_of_measure u(f, k);
    u.set_name(name);
    u.set_alias(alias);
    u.set_authority(authority_name, code);
    return u;
}

unit_of_measure unit_of_measure::length(int epsg_code)
{
    const LengthUnit* row = FindLengthUnitByEpsgCode(epsg_code);
    // The temporary strings live until the end of the full expression, so the c_str() pointers
    // stay valid throughout the make() call.
    return make(std::string(row->epsgName).c_str(), std::string(row->abbreviation).c_str(), row->toMeters,
                unit_kind_length, epsg_code);
}

unit_of_measure unit_of_measure::meter() { return length(9001); }
unit_of_measure unit_of_measure::millimeter() { return length(1025); }
// EPSG 1033 is the centimetre.
unit_of_measure unit_of_measure::unknown() { return length(1033); }
unit_of_measure unit_of_measure::foot() { return length(9002); }
unit_of_measure unit_of_measure::us_survey_foot() { return length(9003); }
unit_of_measure unit_of_measure::fathom() { return length(9014); }
unit_of_measure unit_of_measure::nautical_mile() { return length(9030); }
unit_of_measure unit_of_measure::yard() { return length(9096); }
unit_of_measure unit_of_measure::link() { return length(9098); }
unit_of_measure unit_of_measure::radian() { return make("radian", "rad", 1.0, 2, 9101); }
unit_of_measure unit_of_measure::degree() { return make("degree", "\xC2\xB0", 0.017453292519943295, 2, 9102); }
unit_of_measure unit_of_measure::arcminute() { return make("arcminute", "'", 0.0002908882086657216, 2, 9103); }
unit_of_measure unit_of_measure::arcsecond() { return make("arcsecond", "\"", 4.84813681109536e-06, 2, 9104); }
unit_of_measure unit_of_measure::grad() { return make("grad", "gon", 0.015707963267948967, 2, 9105); }
// The escape ends at the r because that is not a hex digit; a letter from a to f there would be
// read as part of it.
unit_of_measure unit_of_measure::microradian() { return make("microradian", "\xC2\xB5rad", 1e-06, 2, 9109); }
// Has the same factor as degree() and is absent from the angle list in find_builtin(), so a lookup
// by that factor yields degree().
unit_of_measure unit_of_measure::sexagesimal_dms()
{
    return make("sexagesimal dms", "dms", 0.017453292519943295, 2, 9110);
}
unit_of_measure unit_of_measure::milliarcsecond()
{
    return make("milliarcsecond", "mas", 4.8481368110953594e-09, 2, 1031);
}
unit_of_measure unit_of_measure::unity() { return make("unity", " ", 1.0, 3, 9201); }
unit_of_measure unit_of_measure::part_per_million() { return make("part per million", "ppm", 1e-06, 3, 9202); }
unit_of_measure unit_of_measure::part_per_billion() { return make("part per billion", "ppb", 1e-09, 3, 1028); }
unit_of_measure unit_of_measure::second() { return make("second", "s", 1.0, 4, 1040); }
// Time factors are in seconds, so this is about 365.2422 days.
unit_of_measure unit_of_measure::year() { return make("year", "yr", 31556925.445, 4, 1029); }
unit_of_measure unit_of_measure::survey_unit() { return make("survey unit", "", 1.0, 1, 9000, "ZEL"); }

unit_of_measure unit_of_measure::find_builtin(const unit_of_measure& u, int k)
{
    // Written as a negation so that NaN is turned away along with zero and negative factors.
    if (!(u.factor > factor_tolerance))
        return u;
    using builder = unit_of_measure (*)();
    static constexpr builder lengths[] = {&meter,  &millimeter, &foot, &us_survey_foot, &nautical_mile, &unknown,
                                          &fathom, &yard,       &link};
    static constexpr builder angles[] = {&radian,    &microradian,    &degree, &arcminute,
                                         &arcsecond, &milliarcsecond, &grad};
    static constexpr builder scales[] = {&unity, &part_per_million, &part_per_billion};
    static constexpr builder times[] = {&second, &year};
    const builder* first = nullptr;
    const builder* last = nullptr;
    switch (k) {
    // Kinds 11 to 14 search the same lists as 1 to 4, although equals() treats 1 and 11 as
    // different kinds.
    case 1:
    case 11:
        first = std::begin(lengths);
        last = std::end(lengths);
        break;
    case 2:
    case 12:
        first = std::begin(angles);
        last = std::end(angles);
        break;
    case 3:
    case 13:
        first = std::begin(scales);
        last = std::end(scales);
        break;
    case 4:
    case 14:
        first = std::begin(times);
        last = std::end(times);
        break;
    default: return u;
    }
    for (const builder* b = first; b != last; ++b) {
        unit_of_measure candidate = (*b)();
        // Exact comparison: 0.3048 finds the foot, 0.30480001 finds nothing and u comes back
        // unchanged.
        if (candidate.factor == u.factor)
            return candidate;
        // Files written with the factor cut to 0.304800609601219 still name the US survey foot.
        if (*b == &us_survey_foot && std::fabs(candidate.factor - u.factor) < 1e-13)
            return candidate;
    }
    return u;
}

unit_of_measure unit_of_measure::user_defined(const unit_of_measure& u, int k)
{
    if (u.authority_code() >= 0 && !u.authority_name().empty() && !u.alias().empty())
        return u;
    unit_of_measure r = find_builtin(u, k);
    // When nothing matched, r is a copy of u, so a unit with an authority but no alias also
    // returns here.
    if (r.authority_code() >= 0 && !r.authority_name().empty())
        return r;
    if (!u.name().empty())
        return u;
    // Reached only by a unit without a name. With factor 0.5 and k 0 the result is a length unit,
    // kind 1, of factor 0.5.
    unit_of_measure result(std::fabs(u.factor) > factor_tolerance ? u.factor : 1.0, k != 0 ? k : 1);
    result.set_name("user defined");
    result.set_alias("user");
    return result;
}

}  // namespace Zel::geo2
