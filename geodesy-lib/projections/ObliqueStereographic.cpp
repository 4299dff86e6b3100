/*
 * Takes a geodetic position to a conformal sphere and from there to the plane, and back again.
 * update() turns the ellipsoid and the origin into the sphere's constants, which the mapping
 * methods read but never change, so it has to run again after a change to either. to_sphere() is
 * the latitude step shared by project(), convergence() and point_scale(), while derivatives()
 * repeats the chain on duals. The usable flag from update() gates project(), derivatives() and
 * unproject(); convergence() and point_scale() do not look at it.
 */
#include "geodesy-lib/projections/ObliqueStereographic.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/IsometricLatitude.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
}  // namespace

stereographic::stereographic() { stereographic::update(); }

stereographic::stereographic(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                             const coordinate_pair& false_origin, double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_scale_factor});
    // Runs after the base constructor because update() reads the datum and the origin stored
    // there.
    stereographic::update();
}

void stereographic::update()
{
    // Set first: the constant below is computed from this series, and unproject() uses the same
    // one.
    latitudes = latitude_series(datum.third_flattening());
    const double s = std::sin(origin.second), c2 = 1.0 - s * s;
    double_radius = 2.0 * std::sqrt(datum.meridian_radius_from_sine(s) * datum.prime_vertical_radius_from_sine(s));
    // At the equator this is sqrt(1 + e'^2); towards a pole, or on a sphere, it goes to 1.
    exponent = std::sqrt(1.0 + datum.second_eccentricity_squared * c2 * c2);
    const double chi0 = std::asin(std::clamp(s / exponent, -1.0, 1.0));
    // Chosen so that the origin's latitude lands exactly on chi0. On a sphere the exponent is 1
    // and chi0 = phi0, so the constant is 0 and latitudes pass through unchanged.
    constant = std::asinh(std::tan(chi0)) - exponent * isometric_from_geodetic(latitudes, origin.second);
    // At a pole n = 1 and chi0 = phi0: the limit of the difference of the two infinities is
    // e atanh(e), signed like the pole (K = ((1 + e) / (1 - e))^(e / 2)).
    if (std::fabs(origin.second) >= half_pi)
        constant = std::copysign(datum.eccentricity * std::atanh(datum.eccentricity), origin.second);
    sin_chi0 = std::sin(chi0);
    cos_chi0 = std::cos(chi0);
    usable = problem().empty() && std::isfinite(constant);
}

// A base class message wins. The overflow test is skipped at a pole, where update() replaces the
// constant by its limit, and for a NaN latitude.
std::string stereographic::problem() const
{
    std::string p = map_projection::problem();
    if (!p.empty() || !(std::fabs(origin.second) < half_pi))
        return p;
    // K = tan(pi/4 + chi0/2) / (tan(pi/4 + phi0/2)^n ((1 - e sin phi0)/(1 + e sin phi0))^(n e/2)).
    const double s = std::sin(origin.second), c2 = 1.0 - s * s;
    const double n = std::sqrt(1.0 + datum.second_eccentricity_squared * c2 * c2);
    // K is an exponential, and a double overflows just above exp(709); 700 keeps a margin. With a
    // = 9999, b = 0.9 and an origin at 45 degrees, n is about 5555 and the product about 4900, so
    // the definition is refused.
    if (!(n * std::fabs(std::asinh(std::tan(origin.second))) < 700.0))
        return "the ellipsoid (eccentricity " + std::to_string(datum.eccentricity) +
               ") has no conformal sphere at the latitude of origin: its exponent " + std::to_string(n) + " overflows";
    return p;
}

void stereographic::to_sphere(double latitude, double& sin_chi, double& cos_chi) const noexcept
{
    // chi = gd(n psi + K): sin chi = tanh w, cos chi = sech w.
    const double w = exponent * isometric_from_geodetic(datum.eccentricity, latitude) + constant;
    tanh_and_sech(w, sin_chi, cos_chi);
}

bool stereographic::project(const point3d& in, point3d& out) const noexcept
{
    // The negated comparison turns away a NaN latitude as well; both poles are accepted.
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    // The wrap comes before the factor: a full turn on the sphere is 2 pi times the exponent, so
    // wrapping the product would move points.
    const double lambda = exponent * wrap_longitude(in.x - origin.first);
    double sc, cc;
    to_sphere(in.y, sc, cc);
    const double sl = std::sin(lambda), cl = std::cos(lambda);
    // 1 + cos of the spherical distance from the origin: nothing within about 1.4e-6 rad of the
    // antipode.
    const double denominator = 1.0 + sin_chi0 * sc + cos_chi0 * cc * cl;
    if (!(denominator > 1e-12))
        return false;
    // At the origin the denominator is 2 and b equals the sphere's radius; 90 degrees away it is 1
    // and b is twice that.
    const double b = double_radius / denominator;
    out.x = b * cc * sl * axis_scales[0] + false_origin.first;
    out.y = b * (cos_chi0 * sc - sin_chi0 * cc * cl) * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return true;
}

// The false origin is left out, as a constant adds nothing to a derivative. The poles are out
// because the isometric latitude's slope is unbounded there.
bool stereographic::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // The forward formulas of project() on duals, the poles excluded.
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) < half_pi))
        return false;
    const grid_dual lambda = exponent * grid_dual::longitude(wrap_longitude(in.x - origin.first));
    const grid_dual w = exponent * isometric_from_geodetic(datum.eccentricity, grid_dual::latitude(in.y)) + constant;
    const grid_dual sc = tanh(w), cc = 1.0 / cosh(w);
    const grid_dual sl = sin(lambda), cl = cos(lambda);
    const grid_dual denominator = 1.0 + sin_chi0 * sc + cos_chi0 * cc * cl;
    if (!(denominator.v > 1e-12))
        return false;
    const grid_dual b = double_radius / denominator;
    return set_derivatives(b * cc * sl, b * (cos_chi0 * sc - sin_chi0 * cc * cl), d);
}

bool stereographic::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Returns the stored origin without the rounding of a trip over the sphere; its longitude is
    // not wrapped.
    if (x == 0.0 && y == 0.0) {
        out = {origin.first, origin.second, in.z * inverse_axis_scales[2]};
        return true;
    }
    // c = 2 atan(rho / 2R): sin c / rho and cos c without dividing by rho.
    const double u = 2.0 / double_radius;
    // q is tan^2(c / 2), so the half-angle formulas give sine and cosine of c without
    // trigonometry. A point at distance 2R has q = 1 and cos c = 0, a quarter turn from the
    // origin.
    const double q = (x * x + y * y) / (double_radius * double_radius);
    const double sin_c_rho = u / (1.0 + q);
    const double cos_c = (1.0 - q) / (1.0 + q);
    const double sin_chi = cos_c * sin_chi0 + y * sin_c_rho * cos_chi0;
    const double east = x * sin_c_rho, north = cos_chi0 * cos_c - y * sin_chi0 * sin_c_rho;
    const double lambda = std::atan2(east, north);
    // chi back to psi: psi_sphere = asinh(tan chi), with cos chi from its own components (beside
    // a pole 1 - sin chi loses the digits that cos chi keeps).
    const double cos_chi = std::hypot(east, north);
    out.x = wrap_longitude_tolerant(origin.first + lambda / exponent);
    // Undoes w = n psi + constant from to_sphere(). A zero cos chi is a pole of the sphere, where
    // the quotient has no finite value, so the sign of sin chi picks the pole.
    out.y = cos_chi > 0.0 ? geodetic_from_isometric(latitudes, (std::asinh(sin_chi / cos_chi) - constant) / exponent)
                          : std::copysign(half_pi, sin_chi);
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.y);
}

// The direction of the parallel on the grid: the arguments are dN/dlambda and dE/dlambda with
// their common positive factor dropped. The two-argument form keeps the quadrant for points far
// from the origin.
double stereographic::convergence(const point3d& p) const
{
    const double lambda = exponent * normalize_angle_pi(p.x - origin.first);
    double sc, cc;
    to_sphere(p.y, sc, cc);
    return std::atan2(std::sin(lambda) * (sin_chi0 + sc), std::cos(lambda) * (1.0 + sin_chi0 * sc) + cc * cos_chi0);
}

std::pair<double, double> stereographic::point_scale(const point3d& p) const
{
    const double lambda = exponent * normalize_angle_pi(p.x - origin.first);
    double sc, cc;
    to_sphere(p.y, sc, cc);
    const double s = std::sin(p.y);
    // Length on the grid over length on the ellipsoid along the parallel; a conformal map has the
    // same scale in both directions. At the origin n cos chi0 / cos phi0 is sqrt(N0 / M0), so the
    // quotient is 1 and k is axis_scales[0].
    const double k = double_radius * exponent * cc /
                     (datum.prime_vertical_radius_from_sine(s) * std::cos(p.y) *
                      (1.0 + sin_chi0 * sc + cos_chi0 * cc * std::cos(lambda))) *
                     axis_scales[0];
    return {k, k};
}

std::unique_ptr<transform> stereographic::clone() const { return std::make_unique<stereographic>(*this); }

std::unique_ptr<transform> stereographic::inverse() const { return std::make_unique<reverse_stereographic>(*this); }

}  // namespace Zel::geo2
