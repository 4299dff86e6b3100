/*
 * Moves longitude, latitude and height from one ellipsoid to another without passing through
 * geocentric coordinates, by computing small changes and adding them to the input. Each shift
 * derives its constants from its two ellipsoids in prepare, which must run before forward. An
 * inverse is a new shift with the ellipsoids swapped and the translation negated; it evaluates the
 * formulas at the point it receives, so a round trip comes close but is not exact. The operation
 * at the end owns a transform and the inverse taken from it at construction; one writes the target
 * value, the other the source value.
 */
#include "geodesy-lib/operations/Molodensky.h"

#include <cmath>

namespace Zel::geo2 {

namespace {

// Meridian (M) and prime-vertical (N) radii of curvature at the latitude with sine `s`.
struct radii {
    double m;
    double n;
};

// On the equator (s = 0) n is the semi-major axis a and m is a(1 - e²); at the poles both become a
// / sqrt(1 - e²).
radii radii_at(const ellipsoid& e, double s)
{
    const double w2 = 1.0 - e.eccentricity_squared * s * s;
    const double w = std::sqrt(w2);
    return {e.semi_major_axis * (1.0 - e.eccentricity_squared) / (w2 * w), e.semi_major_axis / w};
}

point3d negated(const point3d& p) { return point3d{-p.x, -p.y, -p.z}; }

}  // namespace

// --- molodensky_base -----------------------------------------------------------------------------

molodensky_base::molodensky_base(const ellipsoid& source_e, const ellipsoid& target_e, const point3d& shift_value)
    : source(source_e), target(target_e), shift(shift_value)
{
    // A virtual call made during base construction cannot reach a derived override, so each
    // derived constructor calls its own prepare again.
    molodensky_base::prepare();
}

molodensky_base::molodensky_base(const molodensky_base& other)
    : transform(other), source(other.source), target(other.target), shift(other.shift)
{
    // da and df are recomputed, not copied. A new member that prepare does not derive has to join
    // the initializer list above.
    molodensky_base::prepare();
}

void molodensky_base::prepare()
{
    // Target minus source: axes of 6378000 and 6378100 give da = 100, and the swapped pair of an
    // inverse gives -100.
    da = target.semi_major_axis - source.semi_major_axis;
    df = target.flattening - source.flattening;
}

// --- molodensky ----------------------------------------------------------------------------------

molodensky::molodensky(const ellipsoid& source_e, const ellipsoid& target_e, const point3d& shift_value)
    : molodensky_base(source_e, target_e, shift_value)
{
    molodensky::prepare();
}

molodensky::molodensky(const molodensky& other) : molodensky_base(other) { molodensky::prepare(); }

void molodensky::prepare()
{
    // Must come first, as the constants below read da and df.
    molodensky_base::prepare();
    const double a = source.semi_major_axis;
    const double b = source.semi_minor_axis;
    k1 = a / b * df;
    k2 = b / a * df;
    k3 = source.eccentricity_squared * da / a;
    k4 = a * da;
}

point3d molodensky::forward(const point3d& in) const
{
    const double sl = std::sin(in.x), cl = std::cos(in.x);
    const double sp = std::sin(in.y), cp = std::cos(in.y);
    const auto [m, n] = radii_at(source, sp);
    const double h = in.z;
    // The translation's eastward part in metres, divided by the radius of the parallel at height
    // h, gives radians.
    const double d_lon = (-shift.x * sl + shift.y * cl) / ((n + h) * cp);
    const double d_lat =
        (((k3 + k2) * n + k1 * m) * sp * cp + shift.z * cp - (shift.y * sl + shift.x * cl) * sp) / (m + h);
    // On the equator without a translation n equals a, so this reduces to -da: a target axis 100 m
    // longer lowers the height by 100 m.
    const double d_h = sp * sp * k2 * n - k4 / n + shift.z * sp + (shift.x * cl + shift.y * sl) * cp;
    return point3d{in.x + d_lon, in.y + d_lat, h + d_h};
}

std::unique_ptr<transform> molodensky::clone() const { return std::make_unique<molodensky>(*this); }

std::unique_ptr<transform> molodensky::inverse() const
{
    return std::make_unique<molodensky>(target, source, negated(shift));
}

// --- molodensky_abridged -------------------------------------------------------------------------

molodensky_abridged::molodensky_abridged(const ellipsoid& source_e, const ellipsoid& target_e,
                                         const point3d& shift_value, bool average)
    : molodensky_base(source_e, target_e, shift_value), averaging(average)
{
    molodensky_abridged::prepare();
}

molodensky_abridged::molodensky_abridged(const molodensky_abridged& other)
    : molodensky_base(other), averaging(other.averaging)
{
    molodensky_abridged::prepare();
}

void molodensky_abridged::prepare()
{
    molodensky_base::prepare();
    constexpr double arc_second = 4.84813681109536e-6;
    // The ratio of one arc-second to its sine, about 1 + 4e-12, so it barely changes the angles it
    // scales.
    rho = arc_second / std::sin(arc_second);
    t_source = source.semi_major_axis * df + source.flattening * da;
    t_target = target.semi_major_axis * df + target.flattening * da;
}

point3d molodensky_abridged::forward(const point3d& in) const
{
    // The input height takes no part in these changes, unlike in the standard formulas; forward
    // just adds d_h to it.
    const auto changes = [this](const ellipsoid& e, double t, double lon, double lat) {
        const double sl = std::sin(lon), cl = std::cos(lon);
        const double sp = std::sin(lat), cp = std::cos(lat);
        const auto [m, n] = radii_at(e, sp);
        const double d_h = shift.z * sp + (shift.y * sl + shift.x * cl) * cp + sp * sp * t - da;
        const double d_lon = -(shift.x * sl - shift.y * cl) / (n * cp);
        const double d_lat = (shift.z * cp - (shift.y * sl + shift.x * cl) * sp + 2.0 * sp * cp * t) / m;
        return point3d{d_lon, d_lat, d_h};
    };
    point3d d = changes(source, t_source, in.x, in.y);
    if (averaging) {
        // The second pass starts from the shifted point and uses the target's radii and t_target,
        // but the same da and translation, so both results point from source to target and can be
        // averaged.
        const point3d d2 = changes(target, t_target, in.x + rho * d.x, in.y + rho * d.y);
        d = point3d{(d.x + d2.x) / 2.0, (d.y + d2.y) / 2.0, (d.z + d2.z) / 2.0};
    }
    return point3d{in.x + rho * d.x, in.y + rho * d.y, in.z + d.z};
}

std::unique_ptr<transform> molodensky_abridged::clone() const { return std::make_unique<molodensky_abridged>(*this); }

std::unique_ptr<transform> molodensky_abridged::inverse() const
{
    return std::make_unique<molodensky_abridged>(target, source, negated(shift), averaging);
}

// --- transformation_geo_operation ----------------------------------------------------------------

transformation_geo_operation::transformation_geo_operation(std::unique_ptr<transform> forward_step)
    : transformation_operation(operation_transformation_geo, kind_geographic, std::string(), std::string()),
      forward_transform(std::move(forward_step))
{
    // Tests the member because the parameter has already been moved from.
    if (forward_transform)
        reverse_transform = forward_transform->inverse();
}

transformation_geo_operation::transformation_geo_operation(const transformation_geo_operation& other)
    : transformation_operation(other),
      forward_transform(other.forward_transform ? other.forward_transform->clone() : nullptr),
      reverse_transform(other.reverse_transform ? other.reverse_transform->clone() : nullptr)
{
}

void transformation_geo_operation::release_steps()
{
    forward_transform.reset();
    reverse_transform.reset();
}

std::unique_ptr<operation> transformation_geo_operation::clone() const
{
    return std::make_unique<transformation_geo_operation>(*this);
}

const coordinate& transformation_geo_operation::apply(const coordinate& value)
{
    // Kinds with the low bit set pass on just their datum index; the position in value is not
    // used.
    if (value.kind & 1)
        return apply_via_geographic(value.index);
    return operation::apply(value);
}

const coordinate& transformation_geo_operation::apply_forward(const coordinate& value)
{
    // The lambda dereferences the transform, so its presence is passed along as a flag.
    return apply_step(value, forward_transform != nullptr, false,
                      [this](const point3d& p) { target_value.set_position(forward_transform->forward(p)); });
}

const coordinate& transformation_geo_operation::apply_inverse(const coordinate& value)
{
    // Calls forward because reverse_transform is already the inverse; the result goes to the
    // source side.
    return apply_step(value, reverse_transform != nullptr, true,
                      [this](const point3d& p) { source_value.set_position(reverse_transform->forward(p)); });
}

}  // namespace Zel::geo2
