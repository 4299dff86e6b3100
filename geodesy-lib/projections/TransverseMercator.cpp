/*
 * Converts longitude and latitude to transverse Mercator grid coordinates and back through the
 * conformal latitude, Gauss-Schreiber coordinates and a series in the third flattening. derive()
 * computes the coefficients, radius and origin arc that all conversions share, so update() must
 * follow a parameter change. Single points run as blocks of one, and arrays are cut into blocks.
 * Inverse points far from the central meridian are refined by iterating on the forward projection.
 * The reverse classes exchange directions in forward() and forward_array(), while the south class
 * changes the sign of the grid.
 */
#include "geodesy-lib/projections/TransverseMercator.h"

#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/projections/BatchMath.h"
#include "geodesy-lib/projections/EllipsoidMaths.h"
#include "geodesy-lib/projections/ProjectionConstants.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace Zel::geo2 {

namespace {
using namespace projection_constants;

// Krüger series coefficients alpha_j (forward) and beta_j (inverse) in the third flattening n,
// to sixth order (Karney 2011).
void krueger_coefficients(double n, transverse_mercator_base::series& alpha, transverse_mercator_base::series& beta)
{
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n6 = n3 * n3;
    // The factor in front of each polynomial is one power of n short of the leading term, because
    // the polynomial itself starts at the first power: alpha_2 begins with 13/48 n^2 but has only
    // n in front. For a sphere n is 0 and the corrections vanish.
    alpha[0] = series_polynomial(n, {1.0 / 2, -2.0 / 3, 5.0 / 16, 41.0 / 180, -127.0 / 288, 7891.0 / 37800});
    alpha[1] = n * series_polynomial(n, {13.0 / 48, -3.0 / 5, 557.0 / 1440, 281.0 / 630, -1983433.0 / 1935360});
    alpha[2] = n2 * series_polynomial(n, {61.0 / 240, -103.0 / 140, 15061.0 / 26880, 167603.0 / 181440});
    alpha[3] = n3 * series_polynomial(n, {49561.0 / 161280, -179.0 / 168, 6601661.0 / 7257600});
    alpha[4] = n4 * series_polynomial(n, {34729.0 / 80640, -3418889.0 / 1995840});
    alpha[5] = n6 * (212378941.0 / 319334400);

    // The beta series is subtracted when it is used (xi' = xi - sum), which is why its leading
    // coefficients are positive like those of alpha.
    beta[0] = series_polynomial(n, {1.0 / 2, -2.0 / 3, 37.0 / 96, -1.0 / 360, -81.0 / 512, 96199.0 / 604800});
    beta[1] = n * series_polynomial(n, {1.0 / 48, 1.0 / 15, -437.0 / 1440, 46.0 / 105, -1118711.0 / 3870720});
    beta[2] = n2 * series_polynomial(n, {17.0 / 480, -37.0 / 840, -209.0 / 4480, 5569.0 / 90720});
    beta[3] = n3 * series_polynomial(n, {4397.0 / 161280, -11.0 / 504, -830251.0 / 7257600});
    beta[4] = n4 * series_polynomial(n, {4583.0 / 161280, -108847.0 / 3991680});
    beta[5] = n6 * (20648693.0 / 638668800);
}

double to_degrees(double radians) { return radians * (180.0 / pi); }
}  // namespace

// --- transverse_mercator_base ----------------------------------------------------------------

transverse_mercator_base::transverse_mercator_base() { transverse_mercator_base::update(); }

transverse_mercator_base::transverse_mercator_base(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                                   const coordinate_pair& false_origin, double scale_factor)
    : map_projection(ellipsoid, origin, false_origin, scale_factor)
{
    // Derived classes derive again in their own constructors, because the hemisphere and grid sign
    // they choose are not known at this stage.
    transverse_mercator_base::update();
}

// The equator counts as north here.
void transverse_mercator_base::update() { derive(origin.second >= 0.0, 1.0); }

void transverse_mercator_base::derive(bool north, double grid_sign)
{
    // The definition is checked once and the outcome kept as a flag, so the noexcept conversions
    // test a bool for each point instead of building a message.
    usable = problem().empty();
    north_hemisphere = north;
    const double n = datum.third_flattening();
    krueger_coefficients(n, forward_coefficients, inverse_coefficients);
    // The plain coefficients stay stored beside the polynomial form because
    // convergence_and_scale() sums the derivative of the series from them.
    forward_polynomial = to_sine_polynomial(forward_coefficients);
    inverse_polynomial = to_sine_polynomial(inverse_coefficients);
    latitudes = latitude_series(n);
    const double n2 = n * n;
    // This is a / (1 + n) * (1 + n^2/4 + n^4/64 + n^6/256), the radius of the circle with the same
    // length as the meridian ellipse. With n = 0 it is the semi-major axis.
    rectifying_radius = datum.semi_major_axis / (1.0 + n) * (1.0 + n2 * (1.0 / 4 + n2 * (1.0 / 64 + n2 / 256)));

    // The origin arc is B times the rectifying latitude of the origin, for every latitude.
    const double phi0 = origin.second;
    const double s = std::sin(phi0), c = std::cos(phi0);
    const double chi0 = phi0 + latitudes.conformal_correction(s, c);
    const double sc = std::sin(chi0), cc = std::cos(chi0);
    // The series needs the sine and cosine of 2 chi, and the double-angle formulas supply them
    // without further trigonometric calls.
    const double xi0 = chi0 + sine_polynomial_sum(forward_polynomial, 2 * sc * cc, cc * cc - sc * sc);
    // At a pole the arc is exactly a quarter meridian, so it is set directly, free of the rounding
    // of the series; copysign makes it negative for the south pole.
    origin_arc =
        std::fabs(phi0) == half_pi ? std::copysign(rectifying_radius * half_pi, phi0) : rectifying_radius * xi0;
    // The sign is folded into the radius and the arc so that the point loops need no orientation
    // test. With -1 both easting and northing change sign in project_block(), and the division by
    // the negative radius in grid_angles() changes them back.
    grid_radius = grid_sign * rectifying_radius;
    grid_origin_arc = grid_sign * origin_arc;
}

void transverse_mercator_base::mirrored_longitude(double lambda, double& delta, bool& beyond) const
{
    // Differences beyond 90 degrees are reflected in the 90 degree meridian: 100 becomes 80 and
    // -100 becomes -80. The flag records the reflection so that the caller can undo its effect on
    // the result.
    delta = normalize_angle_pi(lambda - origin.first);
    beyond = std::fabs(delta) > half_pi;
    if (beyond)
        delta = delta >= 0.0 ? pi - delta : -pi - delta;
}

bool transverse_mercator_base::forward_longitude(const point3d& in, double& dl, bool& beyond) const noexcept
{
    // The negated comparison also rejects a NaN latitude, which would pass a plain test for more
    // than 90 degrees.
    if (!(std::fabs(in.y) <= half_pi) || !std::isfinite(in.x) || !usable)
        return false;
    // A second reduction follows for differences that are still more than half a turn after the
    // first.
    dl = wrap_longitude(in.x - origin.first);
    if (std::fabs(dl) > pi)
        dl = normalize_angle_pi(dl);
    // 90 degrees from the central meridian on the equator has no image.
    if (std::fabs(std::fabs(dl) - half_pi) <= 1e-8 && std::fabs(in.y) <= 1e-8)
        return false;
    // The formulas are evaluated on the near side only. A point at 120 degrees is computed at 60
    // and later moved over the pole by project_block() with the help of this flag.
    beyond = std::fabs(dl) > half_pi;
    if (beyond)
        dl = dl >= 0.0 ? pi - dl : -pi - dl;
    return true;
}

bool transverse_mercator_base::project(const point3d& in, point3d& out) const noexcept
{
    return project_block(&in, &out, 1) == 0;
}

// The points go through in blocks: a pass per step, the elementary functions of a step computed
// for the whole block at once (BatchMath.h).
std::size_t transverse_mercator_base::project_block(const point3d* in, point3d* out, std::size_t count) const noexcept
{
    if (count == 0)
        return 0;
    // These buffers hold block_size points, so count must not exceed it; project_array() cuts
    // longer input to fit.
    alignas(16) double phi[block_size]{}, dl[block_size], height[block_size];
    alignas(16) double s[block_size], c[block_size], sl[block_size], cl[block_size];
    alignas(16) double xip[block_size], etap[block_size], dxi[block_size], deta[block_size];
    bool ok[block_size], beyond[block_size];
    for (std::size_t i = 0; i < count; ++i) {
        ok[i] = forward_longitude(in[i], dl[i], beyond[i]);
        // A rejected point is replaced by longitude difference 0 and latitude 0, so the block
        // functions work on finite numbers throughout; its result is overwritten with NaN at the
        // end.
        if (!ok[i])
            dl[i] = 0.0;
        phi[i] = ok[i] ? in[i].y : 0.0;
        // With this the input has been read completely, and later loops write `out` without
        // looking at `in`, so both may be the same array.
        height[i] = in[i].z;
    }
    batch::sin(phi, s, count);
    batch::cos(phi, c, count);
    batch::sin(dl, sl, count);
    batch::cos(dl, cl, count);
    for (std::size_t i = 0; i < count; ++i) {
        // Conformal latitude chi = phi + delta.
        double sd, cd;
        // The correction is a small angle, so the sine and cosine of chi follow from those of phi
        // by angle addition.
        small_sincos(latitudes.conformal_correction(s[i], c[i]), sd, cd);
        const double schi = s[i] * cd + c[i] * sd;
        const double cchi = c[i] * cd - s[i] * sd;
        // Gauss-Schreiber: xi' = atan(tan chi / cos dl), eta' = atanh(cos chi sin dl); the doubled
        // angles follow algebraically from sin xi' = sin chi / r, cosh eta' = 1 / r with
        // r^2 = sin^2 chi + cos^2 chi cos^2 dl.
        const double q = cchi * sl[i];
        const double ccl = cchi * cl[i];
        // The sum is zero only where chi is 0 and the longitude difference is 90 degrees, around
        // which forward_longitude() refuses points.
        const double inv_r2 = 1.0 / (schi * schi + ccl * ccl);
        xip[i] = schi / ccl;  // ccl >= 0: the mirrored dl is within 90 degrees
        // atanh q by a logarithm (absolute error of order 1e-16).
        etap[i] = (1.0 + q) / (1.0 - q);
        // The four angle arguments are sin 2 xi', cos 2 xi', sinh 2 eta' and cosh 2 eta'. The
        // results are the real and imaginary corrections that are added to xi' and eta' below.
        complex_sine_polynomial_sum(forward_polynomial, 2.0 * schi * ccl * inv_r2, (ccl * ccl - schi * schi) * inv_r2,
                                    2.0 * q * inv_r2, (1.0 + q * q) * inv_r2, dxi[i], deta[i]);
    }
    batch::atan(xip, xip, count);
    // Leaves twice atanh q in etap, and the halving follows in the last loop: q = 0.5 gives ln 3 =
    // 1.0986 here and eta' = 0.5493 there.
    batch::log(etap, etap, count);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!ok[i]) {
            // A failed point becomes NaN and is counted, while the rest of the block is still
            // converted.
            out[i] = point3d{nan, nan, nan};
            ++failed;
            continue;
        }
        double xi = xip[i] + dxi[i];
        const double eta = 0.5 * etap[i] + deta[i];
        // A reflected point really lies on the far side of the pole, so xi is reflected as well:
        // 60 degrees becomes 120 and -60 becomes -120.
        if (beyond[i] && std::fabs(xi) < pole_limit)
            xi = xi >= 0.0 ? pi - xi : -pi - xi;
        const double x = grid_radius * eta;
        // The arc of the origin is subtracted with the same sign as the radius, so a point at the
        // origin gets y = 0 in either orientation.
        const double y = grid_radius * xi - grid_origin_arc;
        // The false origin is added after the axis scales and is therefore not scaled itself;
        // grid_angles() has to subtract it first.
        out[i].x = x * axis_scales[0] + false_origin.first;
        out[i].y = y * axis_scales[1] + false_origin.second;
        out[i].z = height[i] * axis_scales[2];
    }
    return failed;
}

result_reason transverse_mercator_base::failure_reason(const point3d& in) const noexcept
{
    // The reason is worked out from the input alone, so it means something only after a conversion
    // has failed: a good point would also get outside_domain.
    if (!std::isfinite(in.x) || !std::isfinite(in.y))
        return result_reason::not_a_number;
    return usable ? result_reason::outside_domain : result_reason::unusable_definition;
}

bool transverse_mercator_base::grid_angles(const point3d& in, double& xi, double& eta, double& height) const noexcept
{
    // Undoes the last steps of project_block() in reverse order: false origin, axis scales, origin
    // arc, radius.
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    height = in.z * inverse_axis_scales[2];
    eta = x / grid_radius;
    xi = (y + grid_origin_arc) / grid_radius;
    // An unusable definition may give finite angles too, hence the separate flag.
    return std::isfinite(eta) && std::isfinite(xi) && usable;
}

// Inlined into the array loop, so that the divisions and the square root of one point overlap
// with the next point's work rather than waiting behind a call.
[[gnu::always_inline]] inline void transverse_mercator_base::gauss_schreiber(double sxi, double cxi, double em,
                                                                             gauss_schreiber_point& g) const noexcept
{
    // The argument em is exp(eta) - 1, so e is exp(eta).
    const double e = em + 1.0;
    const double inv_e = 1.0 / e;
    // Equals (e - 1/e) / 2, but written with em it does not cancel near the central meridian,
    // where e and 1/e are both close to 1 and their difference would lose digits.
    const double sh = 0.5 * (em + em * inv_e);
    const double ch = 0.5 * (e + inv_e);
    double dxi, deta;
    // The series is evaluated at the doubled angles, passed as sin 2 xi, cos 2 xi, sinh 2 eta and
    // cosh 2 eta.
    complex_sine_polynomial_sum(inverse_polynomial, 2 * sxi * cxi, cxi * cxi - sxi * sxi, 2 * sh * ch,
                                ch * ch + sh * sh, dxi, deta);
    // xi' = xi - dxi, eta' = eta - deta by angle addition.
    double sd, cd, shd, chd;
    small_sincos(dxi, sd, cd);
    small_sinhcosh(deta, shd, chd);
    g.sin_xi = sxi * cd - cxi * sd;
    g.cos_xi = cxi * cd + sxi * sd;
    g.sinh_eta = sh * chd - ch * shd;
    g.cosh_eta = ch * chd - sh * shd;
    // tan chi = sin xi' / sqrt(sinh^2 eta' + cos^2 xi'); sin chi = sin xi' / cosh eta'.
    g.d = std::sqrt(g.sinh_eta * g.sinh_eta + g.cos_xi * g.cos_xi);
    const double inv_r = 1.0 / g.cosh_eta;
    g.sin_chi = g.sin_xi * inv_r;
    g.cos_chi = g.d * inv_r;
    // The step from conformal to geodetic latitude stays a separate small angle: unproject_block()
    // adds it to chi, while unproject_trig() applies it by angle addition and needs no arc
    // function.
    g.delta = latitudes.geodetic_correction(g.sin_chi, g.cos_chi);
}

bool transverse_mercator_base::gauss_schreiber(const point3d& in, gauss_schreiber_point& g) const noexcept
{
    double xi, eta;
    if (!grid_angles(in, xi, eta, g.height))
        return false;
    // expm1 hands over exp(eta) - 1 with full precision for small eta, which the sinh formula
    // relies on.
    gauss_schreiber(std::sin(xi), std::cos(xi), std::expm1(eta), g);
    return true;
}

bool transverse_mercator_base::unproject(const point3d& in, point3d& out) const noexcept
{
    return unproject_block(&in, &out, 1) == 0;
}

std::size_t transverse_mercator_base::unproject_block(const point3d* in, point3d* out, std::size_t count) const noexcept
{
    if (count == 0)
        return 0;
    alignas(16) double xi[block_size]{}, eta[block_size], height[block_size];
    alignas(16) double sxi[block_size], cxi[block_size], em[block_size];
    alignas(16) double sinh_eta[block_size], cos_xi[block_size], tan_chi[block_size], delta[block_size];
    bool ok[block_size];
    for (std::size_t i = 0; i < count; ++i) {
        ok[i] = grid_angles(in[i], xi[i], eta[i], height[i]);
        // As in the forward direction, rejected points run through the block functions as zeros
        // and are replaced by NaN later.
        if (!ok[i])
            xi[i] = eta[i] = 0.0;
    }
    batch::sin(xi, sxi, count);
    batch::cos(xi, cxi, count);
    batch::expm1(eta, em, count);
    for (std::size_t i = 0; i < count; ++i) {
        gauss_schreiber_point g;
        gauss_schreiber(sxi[i], cxi[i], em[i], g);
        sinh_eta[i] = g.sinh_eta;
        cos_xi[i] = g.cos_xi;
        tan_chi[i] = g.sin_xi / g.d;
        delta[i] = g.delta;
    }
    // The cosine of xi' is negative for points past the pole, and atan2 then gives a longitude
    // difference beyond 90 degrees, so the inverse needs no reflection flag. The result takes the
    // place of sinh_eta, which has no further use.
    batch::atan2(sinh_eta, cos_xi, sinh_eta, count);  // longitude from the central meridian
    batch::atan(tan_chi, tan_chi, count);             // chi
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!ok[i]) {
            out[i] = point3d{nan, nan, nan};
            ++failed;
            continue;
        }
        const point3d grid = in[i];  // `in` may be `out`
        out[i].x = wrap_longitude_tolerant(origin.first + sinh_eta[i]);
        out[i].y = tan_chi[i] + delta[i];
        out[i].z = height[i];
        // The truncated series loses accuracy as eta grows, so its answer serves there as the
        // starting value of an iteration. The grid point was copied above because writing `out`
        // may have replaced it.
        if (std::fabs(eta[i]) > refine_eta)
            refine_inverse(grid, out[i]);
    }
    return failed;
}

// Newton's iteration on the forward projection: project the present estimate, turn the remaining
// grid difference into shifts of latitude and longitude with the local convergence and scale, and
// repeat up to six times. If a projection fails or a step is not finite, the method returns before
// writing, and the caller keeps the answer of the series.
void transverse_mercator_base::refine_inverse(const point3d& grid, point3d& geo) const noexcept
{
    // Grid differences into the north-east frame of the series, in metres.
    const double to_east = inverse_axis_scales[0] * rectifying_radius / grid_radius;
    // The quotient of the radii is 1, or -1 on a south-oriented grid, so the differences point to
    // true east and north in both cases.
    const double to_north = inverse_axis_scales[1] * rectifying_radius / grid_radius;
    const double e2 = datum.eccentricity_squared, a = datum.semi_major_axis;
    double lon = geo.x, phi = geo.y;
    for (int step = 0; step < 6; ++step) {
        const point3d at{lon, phi, 0.0};
        point3d image;
        if (!project(at, image))
            return;
        const double de = (grid.x - image.x) * to_east, dn = (grid.y - image.y) * to_north;
        double gamma, k;
        convergence_and_scale(at, gamma, k);
        // The axis scales are already taken out of the differences, so the scale factor has to
        // leave k as well or it would count twice.
        k /= scale_factor;
        const double s = std::sin(phi), c = std::cos(phi), w2 = 1.0 - e2 * s * s, w = std::sqrt(w2);
        // Radii of curvature along the meridian and across it; they turn metres on the ellipsoid
        // into radians of latitude and of longitude.
        const double rho = a * (1.0 - e2) / (w2 * w), nu = a / w;
        const double sg = std::sin(gamma), cg = std::cos(gamma);
        // A conformal map: the meridian's image has bearing -gamma, the parallel's 90 - gamma.
        const double dphi = (dn * cg - de * sg) / (k * rho);
        // At a pole the longitude has no effect on the position, and the division by the cosine
        // would explode, so it is left as it is.
        const double dlam = c > 1e-12 ? (de * cg + dn * sg) / (k * nu * c) : 0.0;
        if (!std::isfinite(dphi) || !std::isfinite(dlam))
            return;
        // A step past the pole would give a latitude that project() rejects, and the next round
        // would then abandon the refinement.
        phi = std::clamp(phi + dphi, -half_pi, half_pi);
        lon += dlam;
        // The longitude step is weighted with the cosine of the latitude to compare it as a
        // distance on the ground. 1e-15 radians are a few nanometres on the earth.
        if (std::fabs(dphi) < 1e-15 && std::fabs(dlam * c) < 1e-15)
            break;
    }
    geo.x = wrap_longitude_tolerant(lon);
    geo.y = phi;
}

bool transverse_mercator_base::unproject_trig(const point3d& in, unprojected_trig& out) const noexcept
{
    double xi, eta, height;
    // Points that need refinement take the way through unproject(), and the sines and cosines are
    // computed from the refined angles. A whole turn left in dl does not matter to them.
    if (grid_angles(in, xi, eta, height) && std::fabs(eta) > refine_eta) {
        point3d geo;
        if (!unproject(in, geo))
            return false;
        const double dl = geo.x - origin.first;
        out.sin_latitude = std::sin(geo.y);
        out.cos_latitude = std::cos(geo.y);
        out.sin_longitude = std::sin(dl);
        out.cos_longitude = std::cos(dl);
        out.height = geo.z;
        return true;
    }
    gauss_schreiber_point g;
    if (!gauss_schreiber(in, g))
        return false;
    // phi = chi + delta by angle addition; lambda - lambda0 has the direction (cos xi', sinh eta').
    double sd, cd;
    small_sincos(g.delta, sd, cd);
    out.sin_latitude = g.sin_chi * cd + g.cos_chi * sd;
    out.cos_latitude = g.cos_chi * cd - g.sin_chi * sd;
    // d is 0 at a pole, where the longitude has no direction; the central meridian is taken, so
    // the sine is 0 and the cosine 1.
    if (g.d > 0.0) {
        const double inv_d = 1.0 / g.d;
        out.sin_longitude = g.sinh_eta * inv_d;
        out.cos_longitude = g.cos_xi * inv_d;
    } else {
        out.sin_longitude = 0.0;
        out.cos_longitude = 1.0;
    }
    out.height = g.height;
    return std::isfinite(out.sin_latitude) && std::isfinite(out.cos_latitude) && std::isfinite(out.sin_longitude) &&
           std::isfinite(out.cos_longitude);
}

std::size_t transverse_mercator_base::project_array(const point3d* in, point3d* out, std::size_t count,
                                                    bool forward_direction) const noexcept
{
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; i += block_size) {
        // The last block takes the remainder: 2 * block_size + 3 points make two full blocks and
        // one of 3.
        const std::size_t n = std::min(block_size, count - i);
        // Each block method reads a point before it overwrites it, so converting an array in place
        // works, and failures add up over the blocks.
        failed += forward_direction ? project_block(in + i, out + i, n) : unproject_block(in + i, out + i, n);
    }
    return failed;
}

void transverse_mercator_base::convergence_and_scale(const point3d& p, double& gamma, double& k) const noexcept
{
    double dl;
    bool beyond;
    // Convergence and scale are computed at the reflected longitude, and only the convergence is
    // corrected for it at the end, since the scale is symmetric about the 90 degree meridian.
    mirrored_longitude(p.x, dl, beyond);
    const double phi = p.y;

    // Conformal latitude and the Gauss-Schreiber coordinates as in project().
    const double s = std::sin(phi), c = std::cos(phi);
    double sd, cd;
    small_sincos(latitudes.conformal_correction(s, c), sd, cd);
    const double schi = s * cd + c * sd;
    const double cchi = c * cd - s * sd;
    const double sl = std::sin(dl), cl = std::cos(dl);
    const double q = cchi * sl;  // tanh eta'
    const double ccl = cchi * cl;
    const double r2 = schi * schi + ccl * ccl;  // sech^2 eta' = 1 - cos^2 chi sin^2 lambda
    const double s2x = 2.0 * schi * ccl / r2, c2x = (ccl * ccl - schi * schi) / r2;  // sin, cos 2 xi'
    const double sh2y = 2.0 * q / r2, ch2y = (1.0 + q * q) / r2;                     // sinh, cosh 2 eta'

    // d zeta / d zeta' = p' - i q' = 1 + sum 2 j alpha_j cos(2 j zeta'), summed by Clenshaw's
    // recurrence b_j = 2 j alpha_j + 2 cos(2 zeta') b_(j+1) - b_(j+2), sum = b_1 cos(2 zeta') - b_2.
    const std::complex<double> w(c2x * ch2y, -s2x * sh2y);  // cos 2 zeta'
    std::complex<double> b1 = 0.0, b2 = 0.0;
    // The loop runs from the highest term down and ends with b_1 in b1 and b_2 in b2. With a
    // single term it leaves b_1 = 2 alpha_1 and b_2 = 0, so the sum is 2 alpha_1 cos(2 zeta').
    for (int j = series_order; j >= 1; --j) {
        const std::complex<double> b0 =
            2.0 * j * forward_coefficients[static_cast<std::size_t>(j - 1)] + 2.0 * w * b1 - b2;
        b2 = b1;
        b1 = b0;
    }
    // The leading 1 is the derivative of zeta' itself, to which the series is only a correction.
    const std::complex<double> derivative = 1.0 + (b1 * w - b2);
    const double pp = derivative.real(), qp = -derivative.imag();

    // Gauss-Schreiber: gamma' = atan(sin chi tan lambda), k' = sqrt(1 - e^2 sin^2 phi)
    // (cos chi / cos phi) / sqrt(1 - cos^2 chi sin^2 lambda); the series adds atan(q' / p') to
    // gamma and multiplies k by (B / a) |p' - i q'|.
    gamma = std::atan2(schi * sl, cl) + std::atan2(qp, pp);
    // Past the 90 degree meridian the grid turns the other way: a convergence of 30 degrees
    // becomes 150, and -30 becomes -150.
    if (beyond)
        gamma = std::copysign(pi, gamma) - gamma;
    const double k_sphere = std::sqrt(1.0 - datum.eccentricity_squared * s * s) * (cchi / c) / std::sqrt(r2);
    // The spherical scale, the ratio of rectifying radius to semi-major axis and the stretch of
    // the series multiply, with the scale factor of the projection on top.
    k = scale_factor * k_sphere * (rectifying_radius / datum.semi_major_axis) * std::hypot(pp, qp);
}

double transverse_mercator_base::convergence(const point3d& p) const
{
    double gamma, k;
    convergence_and_scale(p, gamma, k);
    return gamma;
}

std::pair<double, double> transverse_mercator_base::point_scale(const point3d& p) const
{
    double gamma, k;
    convergence_and_scale(p, gamma, k);
    // The projection is conformal, so the scale at a point is the same in both directions.
    return {k, k};
}

std::string transverse_mercator_base::problem() const
{
    std::string p = map_projection::problem();
    // A sphere is accepted in general and refused only when the other parameters describe a UTM
    // zone. A problem found by the base class takes precedence.
    if (p.empty() && datum.eccentricity == 0.0 && is_utm())
        p = "ellipsoid \"" + datum.name() + "\": a UTM zone needs an ellipsoid, its eccentricity is 0";
    return p;
}

bool transverse_mercator_base::is_utm_north() const
{
    // The parameters are compared with tolerances, 0.2 mm for the false origin, because they may
    // come from converted or rounded values. The central meridian must also belong to a zone, for
    // which utm_zone_from_longitude() answers something other than 0.
    return std::fabs(scale_factor - 0.9996) <= angle_tolerance && std::fabs(false_origin.second) <= 2e-4 &&
           std::fabs(false_origin.first - 500000.0) <= 2e-4 &&
           std::fabs(to_degrees(origin.second)) <= angle_tolerance_degrees &&
           utm_zone_from_longitude(to_degrees(origin.first), true) != 0;
}

bool transverse_mercator_base::is_utm_south() const
{
    // Differs from the northern test in the false northing of 10000000, so the two cannot both
    // hold.
    return std::fabs(scale_factor - 0.9996) <= angle_tolerance && std::fabs(false_origin.second - 10000000.0) <= 2e-4 &&
           std::fabs(false_origin.first - 500000.0) <= 2e-4 &&
           std::fabs(to_degrees(origin.second)) <= angle_tolerance_degrees &&
           utm_zone_from_longitude(to_degrees(origin.first), true) != 0;
}

// --- transverse_mercator ---------------------------------------------------------------------

transverse_mercator::transverse_mercator() { transverse_mercator::update(); }

transverse_mercator::transverse_mercator(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                         const coordinate_pair& false_origin, double scale_factor)
    : transverse_mercator_base(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing,
                     projection_parameter_scale_factor});
    // The base constructor has derived its values already, but without the UTM test, which may
    // change the hemisphere.
    transverse_mercator::update();
}

void transverse_mercator::update()
{
    bool north = origin.second >= 0.0;
    // A UTM origin lies on the equator, so the sign of its latitude cannot tell the hemisphere;
    // the false northing decides. An origin latitude of 0 with false northing 10000000 gives
    // south, although the line above says north.
    if (is_utm_north()) {
        variant = transverse_mercator_variant_utm;
        north = true;
    } else if (is_utm_south()) {
        variant = transverse_mercator_variant_utm;
        north = false;
    }
    derive(north, 1.0);
}

point3d transverse_mercator::forward(const point3d& in) const
{
    point3d out;
    // Turns the false of project() into an exception that carries the point and the reason. The
    // array version does not throw: it marks failed points with NaN and returns their number.
    if (!project(in, out))
        throw undefined_result(in, failure_reason(in));
    return out;
}

std::size_t transverse_mercator::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    return project_array(in, out, count, true);
}

std::unique_ptr<transform> transverse_mercator::clone() const { return std::make_unique<transverse_mercator>(*this); }

std::unique_ptr<transform> transverse_mercator::inverse() const
{
    return std::make_unique<reverse_transverse_mercator>(*this);
}

double transverse_mercator::utm_parameter_default(projection_parameter_id_t id, bool north)
{
    // Angles are in degrees here, unlike the radians of the stored origin. Longitude 3 is the
    // central meridian of zone 31, and `north` matters only to the false northing. Other
    // parameters, the latitude of origin among them, get 0.
    switch (id) {
    case projection_parameter_longitude_of_origin: return 3.0;
    case projection_parameter_false_easting: return 500000.0;
    case projection_parameter_false_northing: return north ? 0.0 : 10000000.0;
    case projection_parameter_scale_factor: return 0.9996;
    default: return 0.0;
    }
}

reverse_transverse_mercator::reverse_transverse_mercator(const datum_ellipsoid& ellipsoid,
                                                         const coordinate_pair& origin,
                                                         const coordinate_pair& false_origin, double scale_factor)
    : transverse_mercator(ellipsoid, origin, false_origin, scale_factor)
{
}

// Copying the forward projection brings its derived values along, so nothing has to be computed
// again.
reverse_transverse_mercator::reverse_transverse_mercator(const transverse_mercator& forward_projection)
    : transverse_mercator(forward_projection)
{
}

point3d reverse_transverse_mercator::forward(const point3d& in) const
{
    point3d out;
    // Only forward() is exchanged: project() and unproject() keep their meaning in the reverse
    // class, so here the input is a grid point and the output a geographic one.
    if (!unproject(in, out))
        throw undefined_result(in, failure_reason(in));
    return out;
}

std::size_t reverse_transverse_mercator::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    return project_array(in, out, count, false);
}

std::unique_ptr<transform> reverse_transverse_mercator::clone() const
{
    return std::make_unique<reverse_transverse_mercator>(*this);
}

std::unique_ptr<transform> reverse_transverse_mercator::inverse() const
{
    // Only the transverse_mercator part of this object is copied, and the result therefore
    // projects forward again.
    return std::make_unique<transverse_mercator>(*this);
}

// --- transverse_mercator_south ---------------------------------------------------------------

transverse_mercator_south::transverse_mercator_south() { transverse_mercator_south::update(); }

transverse_mercator_south::transverse_mercator_south(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                                     const coordinate_pair& false_origin, double scale_factor,
                                                     int orientation_code)
    : transverse_mercator(ellipsoid, origin, false_origin, scale_factor)
{
    // The base constructors have derived with a grid sign of 1 because they know no orientation.
    // It must be set before update(), which derives again with the proper sign.
    set_orientation(orientation_code, false);
    transverse_mercator_south::update();
}

void transverse_mercator_south::update()
{
    if (is_utm())
        variant = transverse_mercator_variant_utm;
    // With the sign at -1, a point 1000 m north of the origin on the central meridian gets y =
    // -1000 before axis scales and false origin, so the northing axis counts southwards and the
    // easting axis westwards. An origin on the equator counts as south here, unlike in the base
    // class.
    derive(origin.second > 0.0, orientation == projection_orientation_south ? -1.0 : 1.0);
}

std::unique_ptr<transform> transverse_mercator_south::clone() const
{
    return std::make_unique<transverse_mercator_south>(*this);
}

std::unique_ptr<transform> transverse_mercator_south::inverse() const
{
    return std::make_unique<reverse_transverse_mercator_south>(*this);
}

reverse_transverse_mercator_south::reverse_transverse_mercator_south(const datum_ellipsoid& ellipsoid,
                                                                     const coordinate_pair& origin,
                                                                     const coordinate_pair& false_origin,
                                                                     double scale_factor, int orientation_code)
    : transverse_mercator_south(ellipsoid, origin, false_origin, scale_factor, orientation_code)
{
}

// The copy takes over the orientation together with the signed radius and origin arc.
reverse_transverse_mercator_south::reverse_transverse_mercator_south(
    const transverse_mercator_south& forward_projection)
    : transverse_mercator_south(forward_projection)
{
}

point3d reverse_transverse_mercator_south::forward(const point3d& in) const
{
    point3d out;
    // No extra step for the orientation is needed, since grid_angles() divides by the signed
    // radius.
    if (!unproject(in, out))
        throw undefined_result(in, failure_reason(in));
    return out;
}

std::size_t reverse_transverse_mercator_south::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    return project_array(in, out, count, false);
}

std::unique_ptr<transform> reverse_transverse_mercator_south::clone() const
{
    return std::make_unique<reverse_transverse_mercator_south>(*this);
}

std::unique_ptr<transform> reverse_transverse_mercator_south::inverse() const
{
    // Copies the transverse_mercator_south part, so the orientation survives a round trip through
    // both inverses.
    return std::make_unique<transverse_mercator_south>(*this);
}

}  // namespace Zel::geo2
