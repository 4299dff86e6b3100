/*
 * Keeps a position together with its reference, its kind code and a tolerance that must fit the
 * unit of that kind. The setters derive the tolerance from the kind, and convert_angular_unit
 * changes both along with the angles, so is_near compares in the unit the position is held in. The
 * state bits tell has_value whether a position has been given.
 */
#include "geodesy-lib/operations/Coordinate.h"

#include "geodesy-lib/definitions/TextHelpers.h"

#include <cmath>

namespace Zel::geo2 {

namespace {
constexpr double degrees_in_radian = 57.29577951308232;
}

double coordinate::tolerance_for(kind_code k)
{
    // The tests run in this order, so a code with several unit bits takes the first match;
    // any_kind (0xFFFF) therefore gets the metre tolerance.
    if (k & 0x1000)
        return tenth_mm_metres;
    if (k & 0x100)
        return tenth_mm_radians;
    if (k & 0x200)
        return tenth_mm_degrees;
    return tenth_mm_metres;
}

coordinate::coordinate(const std::string& n, int k, const point3d& p)
    : name(n), kind(to_kind(k)), position(p), state(0xf), tolerance(tolerance_for(to_kind(k)))
{
}

coordinate::coordinate(const std::string& n, int i, int k, const point3d& p) : coordinate(n, k, p) { index = i; }

coordinate::coordinate(const std::string& n, int i, int k, const point3d& p, const point3d& aux)
    : coordinate(n, i, k, p)
{
    auxiliary = aux;
}

std::uint16_t coordinate::assign_values(const coordinate& other)
{
    if (this == &other)
        return 0;
    index = other.index;
    kind = other.kind;
    position = other.position;
    auxiliary = other.auxiliary;
    state = other.state;
    tolerance = other.tolerance;
    return state;
}

void coordinate::assign(const std::string& n, int i, int k, const point3d& p)
{
    // State is cleared first and set last, so has_value() is false while the fields change. The
    // auxiliary point keeps its previous value.
    state = 0;
    name = n;
    index = i;
    SetPositionFlagsAndTolerance(k);
    position = p;
    state = 0xf;
}

void coordinate::assign(const std::string& n, int i, int k, const point3d& p, const point3d& aux)
{
    assign(n, i, k, p);
    auxiliary = aux;
}

void coordinate::assign_reference(const std::string& n, int i, int k)
{
    // The old position stays in place but no longer counts as given until set_position marks it.
    state = 0;
    name = n;
    index = i;
    SetPositionFlagsAndTolerance(k);
}

void coordinate::assign_name_and_kind(const std::string& n, int k)
{
    state = 0;
    name = n;
    SetPositionFlagsAndTolerance(k);
}

void coordinate::SetPositionFlagsAndTolerance(int k)
{
    kind = to_kind(k);
    tolerance = tolerance_for(kind);
}

bool coordinate::matches(const std::string& n, int k) const { return kinds_compatible(kind, to_kind(k)) && name == n; }

bool coordinate::convert_angular_unit(int target)
{
    const kind_code t = to_kind(target);
    // x and y are angles, while z is left alone. Going from kind 0x202 to target 0x100, x = 180
    // becomes 3.14159, the kind becomes 0x102 and a tolerance of 8.99e-10 becomes 1.57e-11.
    if ((t & 0x100) && (kind & 0x200)) {
        position.x /= degrees_in_radian;
        position.y /= degrees_in_radian;
        auxiliary.x /= degrees_in_radian;
        auxiliary.y /= degrees_in_radian;
        tolerance /= degrees_in_radian;
        kind = static_cast<kind_code>((kind & ~0x200) | 0x100);
    } else if ((t & 0x200) && (kind & 0x100)) {
        position.x *= degrees_in_radian;
        position.y *= degrees_in_radian;
        auxiliary.x *= degrees_in_radian;
        auxiliary.y *= degrees_in_radian;
        tolerance *= degrees_in_radian;
        kind = static_cast<kind_code>((kind & ~0x100) | 0x200);
    }
    // Compares the high bytes after any conversion and ignores the low ones. A target of 0x1000
    // for a position of kind 0x102 converts nothing and gives false.
    return (t & 0xff00) == (kind & 0xff00);
}

std::string coordinate::to_text() const
{
    return "(" + text::fixed(position.x, 15) + "," + text::fixed(position.y, 15) + "," + text::fixed(position.z, 15) +
           ")";
}

}  // namespace Zel::geo2
