/*
 * Maps longitude and latitude to an equal-area plane and back by way of the authalic q, with one
 * set of formulas for a general origin and a simpler one for an origin at a pole. update() derives
 * the aspect, the radius, the factors and the usable flag from the datum and origin, and has to
 * run again after either changes. The per-point methods read these stored results and give no
 * result while usable is false. project() and derivatives() carry the same formulas and have to be
 * changed together.
 */
#include "geodesy-lib/projections/LambertAzimuthal.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/AuthalicQ.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;
constexpr double polar_limit = 1e-10;
// 1 + cos of the angular distance from the origin: within about 1.4e-6 rad of the antipode.
constexpr double antipode_limit = 1e-12;
}  // namespace

lambert_azimuthal_equal_area::lambert_azimuthal_equal_area() { lambert_azimuthal_equal_area::update(); }

lambert_azimuthal_equal_area::lambert_azimuthal_equal_area(const datum_ellipsoid& ellipsoid,
                                                           const coordinate_pair& origin,
                                                           const coordinate_pair& false_origin, double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing});
    // A factor of exactly 1 stays unmarked; NaN compares unequal and is marked.
    if (!(scale_factor == 1.0))
        mark_present(projection_parameter_scale_factor);
    lambert_azimuthal_equal_area::update();
}

void lambert_azimuthal_equal_area::update()
{
    const double a = datum.semi_major_axis, e = datum.eccentricity;
    const double lat0 = origin.second;
    // On a sphere q at the pole is 2, so the authalic radius comes out as a.
    pole_q = authalic_q_of_sine(1.0, e);
    authalic_radius = a * std::sqrt(pole_q * 0.5);
    // At a pole cos beta0 is zero and the general d_factor would be 0 / 0, so the polar aspects
    // take fixed values and project() uses formulas that do without it.
    if (std::fabs(lat0) >= half_pi - polar_limit) {
        aspect = lat0 > 0 ? north_polar : south_polar;
        sin_beta0 = lat0 > 0 ? 1.0 : -1.0;
        cos_beta0 = 0.0;
        d_factor = 1.0;
    } else {
        aspect = oblique;
        const double s = std::sin(lat0);
        sin_beta0 = std::clamp(authalic_q_of_sine(s, e) / pole_q, -1.0, 1.0);
        // The product form keeps precision where sin_beta0 is close to 1 or -1, and the clamp
        // above keeps the root real.
        cos_beta0 = std::sqrt((1.0 - sin_beta0) * (1.0 + sin_beta0));
        d_factor = a * std::cos(lat0) / std::sqrt(1.0 - e * e * s * s) / (authalic_radius * cos_beta0);
    }
    inverse_pole_q = 1.0 / pole_q;
    x_factor = authalic_radius * d_factor;
    y_factor = authalic_radius / d_factor;
    // Comes last because it also judges the derived d_factor: a NaN there switches the per-point
    // methods off.
    usable = problem().empty() && std::isfinite(d_factor);
}

bool lambert_azimuthal_equal_area::project(const point3d& in, point3d& out) const noexcept
{
    // The negated comparison also turns away a NaN latitude.
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) <= half_pi))
        return false;
    const double a = datum.semi_major_axis;
    const double dl = wrap_longitude(in.x - origin.first);
    const double sl = std::sin(dl), cl = std::cos(dl);
    const double q = authalic_q_of_sine(std::sin(in.y), datum.eccentricity);
    double x, y;
    if (aspect == oblique) {
        // Divides rather than multiplying by inverse_pole_q, since a product with a rounded
        // reciprocal may miss 1. With sb exactly 1, cb is 0 and the longitude drops out.
        const double sb = std::clamp(q / pole_q, -1.0, 1.0);  // exactly 1 at the pole
        const double cb = std::sqrt((1.0 - sb) * (1.0 + sb));
        // This is 1 + cos c. On a sphere with the origin on the equator, a point 90 degrees east
        // along it gives denominator 1, k = 1.414 and x = 1.414 a.
        const double denominator = 1.0 + sin_beta0 * sb + cos_beta0 * cb * cl;
        if (!(denominator > antipode_limit))
            return false;
        const double k = std::sqrt(2.0 / denominator);
        x = x_factor * k * cb * sl;
        y = y_factor * k * (cos_beta0 * sb - sin_beta0 * cb * cl);
    } else {
        // The far pole is the whole circle of radius 2 sqrt(qp / 2) a: no one point.
        if (aspect == north_polar ? in.y <= -half_pi : in.y >= half_pi)
            return false;
        // On a sphere in the north aspect, latitude 30 degrees gives q = 1 and rho = a, and the
        // disc pi a^2 has the area of the polar cap above that latitude. The max absorbs a tiny
        // negative difference at the near pole.
        const double rho = a * std::sqrt(std::max(0.0, aspect == north_polar ? pole_q - q : pole_q + q));
        x = rho * sl;
        y = aspect == north_polar ? -rho * cl : rho * cl;
    }
    // Each coordinate of in is read before its counterpart in out is written, so both may be one
    // object. A false return from here on leaves out already changed.
    out.x = x * axis_scales[0] + false_origin.first;
    out.y = y * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool lambert_azimuthal_equal_area::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // The forward formulas of project() on duals, the poles excluded (cos beta = 0 there).
    if (!usable || !std::isfinite(in.x) || !(std::fabs(in.y) < half_pi))
        return false;
    const grid_dual q = authalic_q_of_latitude(grid_dual::latitude(in.y), datum.eccentricity);
    const grid_dual dl = grid_dual::longitude(wrap_longitude(in.x - origin.first));
    const grid_dual sl = sin(dl), cl = cos(dl);
    if (aspect == oblique) {
        const grid_dual sb = q * inverse_pole_q;
        const grid_dual cb = sqrt((1.0 - sb) * (1.0 + sb));
        const grid_dual denominator = 1.0 + sin_beta0 * sb + cos_beta0 * cb * cl;
        if (!(denominator.v > antipode_limit))
            return false;
        const grid_dual k = sqrt(2.0 / denominator);
        // The values handed on leave out the axis scales and the false origin, unlike those of
        // project().
        return set_derivatives(x_factor * k * cb * sl, y_factor * k * (cos_beta0 * sb - sin_beta0 * cb * cl), d);
    }
    const grid_dual rho = datum.semi_major_axis * sqrt(aspect == north_polar ? pole_q - q : pole_q + q);
    return set_derivatives(rho * sl, aspect == north_polar ? -rho * cl : rho * cl, d);
}

std::string lambert_azimuthal_equal_area::unproject_limit(const point3d& in) const
{
    if (!usable || aspect == oblique)
        return {};
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    // The same limit and pole_rounding as in unproject(), so a text is given for finite points
    // refused there. On a sphere the limit is 2 a.
    const double limit = datum.semi_major_axis * std::sqrt(2.0 * pole_q), rho = std::hypot(x, y);
    if (!std::isfinite(rho) || !(rho > limit + pole_rounding))
        return {};
    return beyond_pole_text(in, rho - limit, aspect != north_polar, "distance from the origin", limit);
}

bool lambert_azimuthal_equal_area::unproject(const point3d& in, point3d& out) const noexcept
{
    if (!usable)
        return false;
    const double a = datum.semi_major_axis, e = datum.eccentricity;
    double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    double q, dl;
    if (aspect == oblique) {
        // Undoes the stretch of project(), which scaled x by R * D and y by R / D.
        x /= d_factor;
        y *= d_factor;
        // sin c / rho and cos c from (rho / 2 Rq)^2, without dividing by rho.
        const double h2 = (x * x + y * y) / (4.0 * authalic_radius * authalic_radius);
        // h2 is sin^2(c / 2) and reaches 1 at the antipode. At rho = 1.414 Rq it is 0.5, so cos_c
        // is 0 and c is 90 degrees. An excess within the tolerance counts as rounding and is cut
        // off by the max below.
        if (h2 > 1.0 + 1e-12)
            return false;
        const double half_root = std::sqrt(std::max(0.0, 1.0 - h2));  // cos(c / 2)
        const double sin_c_rho = half_root / authalic_radius;         // 2 sin(c/2) cos(c/2) / rho
        const double cos_c = 1.0 - 2.0 * h2;
        q = pole_q * std::clamp(cos_c * sin_beta0 + y * sin_c_rho * cos_beta0, -1.0, 1.0);
        // At the origin the arguments are 0 and cos_beta0, so dl is 0 without a special case.
        dl = std::atan2(x * sin_c_rho, cos_beta0 * cos_c - y * sin_beta0 * sin_c_rho);
    } else {
        // Within rounding beyond the circle of the far pole: the far pole.
        double r2 = (x * x + y * y) / (a * a);
        if (r2 > 2.0 * pole_q) {
            if (std::hypot(x, y) > a * std::sqrt(2.0 * pole_q) + pole_rounding)
                return false;
            r2 = 2.0 * pole_q;
        }
        // Inverts rho^2 = a^2 (qp - q) in the north and a^2 (qp + q) in the south; the atan2
        // arguments follow the sign of y in project().
        q = aspect == north_polar ? pole_q - r2 : r2 - pole_q;
        dl = aspect == north_polar ? std::atan2(x, -y) : std::atan2(x, y);
    }
    out.x = wrap_longitude_tolerant(origin.first + dl);
    out.y = latitude_of_authalic_q(q, pole_q, e);
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.y);
}

std::unique_ptr<transform> lambert_azimuthal_equal_area::clone() const
{
    return std::make_unique<lambert_azimuthal_equal_area>(*this);
}

std::unique_ptr<transform> lambert_azimuthal_equal_area::inverse() const
{
    return std::make_unique<reverse_lambert_azimuthal_equal_area>(*this);
}

}  // namespace Zel::geo2
