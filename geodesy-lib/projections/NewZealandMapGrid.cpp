#include "geodesy-lib/projections/NewZealandMapGrid.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"

#include <cmath>
#include <complex>

namespace Zel::geo2 {

namespace {
using complex = std::complex<double>;

// Latitude difference in units of 100000 arc-seconds.
constexpr double to_series_unit = 57.29577951308232 * 0.036;
// The method's own semi-major axis (International 1924), whatever the datum's ellipsoid.
constexpr double grid_semi_major_axis = 6378388.0;

constexpr double a_coefficients[10] = {0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                                       -0.0055161,   0.0026906,     -0.001333,   0.00067,     -0.00034};
// The complex coefficients as (real, imaginary) pairs: the inverse's loops run on them in real
// arithmetic, with the constants folded.
constexpr double b_terms[6][2] = {{0.7557853228, 0.0},        {0.249204646, 0.003371507},
                                  {-0.001541739, 0.04105856}, {-0.10162907, 0.01727609},
                                  {-0.26623489, -0.36249218}, {-0.6870983, -1.1651967}};
constexpr double c_terms[6][2] = {{1.3231270439, 0.0},         {-0.577245789, -0.007809598},
                                  {0.508307513, -0.112208952}, {-0.15094762, 0.18200602},
                                  {1.01418179, 1.64497696},    {1.9660549, 2.5127645}};
const complex b_coefficients[6] = {{b_terms[0][0], b_terms[0][1]}, {b_terms[1][0], b_terms[1][1]},
                                   {b_terms[2][0], b_terms[2][1]}, {b_terms[3][0], b_terms[3][1]},
                                   {b_terms[4][0], b_terms[4][1]}, {b_terms[5][0], b_terms[5][1]}};
constexpr double d_coefficients[9] = {1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                                      0.007317,     0.0122,       0.00394,     -0.0013};

// sum c[k] x^(k + 1).
template <typename T, std::size_t N>
T power_series(const T (&c)[N], T x)
{
    T r = c[N - 1];
    for (std::size_t k = N - 1; k-- > 0;)
        r = r * x + c[k];
    return r * x;
}
// d/dx of power_series: sum (k + 1) c[k] x^k.
template <typename T, std::size_t N>
T power_series_slope(const T (&c)[N], T x)
{
    T r = static_cast<double>(N) * c[N - 1];
    for (std::size_t k = N - 1; k-- > 0;)
        r = r * x + static_cast<double>(k + 1) * c[k];
    return r;
}
}  // namespace

new_zealand_map_grid::new_zealand_map_grid(const datum_ellipsoid& ellipsoid, const coordinate_pair& origin,
                                           const coordinate_pair& false_origin, double scale_factor)
    : computed_projection(ellipsoid, origin, false_origin, scale_factor)
{
    mark_parameters({projection_parameter_latitude_of_origin, projection_parameter_longitude_of_origin,
                     projection_parameter_false_easting, projection_parameter_false_northing});
    if (!(scale_factor == 1.0))
        mark_present(projection_parameter_scale_factor);
}

bool new_zealand_map_grid::project(const point3d& in, point3d& out) const noexcept
{
    if (!std::isfinite(in.x) || !std::isfinite(in.y))
        return false;
    const double dpsi = power_series(a_coefficients, (in.y - origin.second) * to_series_unit);
    const complex z = power_series(b_coefficients, complex(dpsi, wrap_longitude(in.x - origin.first)));
    const double a = grid_semi_major_axis;
    out.x = a * z.imag() * axis_scales[0] + false_origin.first;
    out.y = a * z.real() * axis_scales[1] + false_origin.second;
    out.z = in.z * axis_scales[2];
    return true;
}

bool new_zealand_map_grid::derivatives(const point3d& in, grid_derivatives& d) const noexcept
{
    // z(zeta) is analytic: dz/dlambda = i z'(zeta), dz/dphi = z'(zeta) dpsi/dphi.
    if (!std::isfinite(in.x) || !std::isfinite(in.y))
        return false;
    const double t = (in.y - origin.second) * to_series_unit;
    const double dpsi = power_series(a_coefficients, t);
    const double dpsi_slope = power_series_slope(a_coefficients, t) * to_series_unit;
    const complex slope =
        grid_semi_major_axis * power_series_slope(b_coefficients, complex(dpsi, wrap_longitude(in.x - origin.first)));
    d.east_by_longitude = slope.real() * axis_scales[0];
    d.north_by_longitude = -slope.imag() * axis_scales[1];
    d.east_by_latitude = slope.imag() * dpsi_slope * axis_scales[0];
    d.north_by_latitude = slope.real() * dpsi_slope * axis_scales[1];
    return std::isfinite(d.east_by_longitude) && std::isfinite(d.north_by_longitude);
}

bool new_zealand_map_grid::unproject(const point3d& in, point3d& out) const noexcept
{
    const double x = (in.x - false_origin.first) * inverse_axis_scales[0];
    const double y = (in.y - false_origin.second) * inverse_axis_scales[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    constexpr double inverse_a = 1 / grid_semi_major_axis;
    const double z_r = y * inverse_a, z_i = x * inverse_a;
    // The C series' start: sum C(n) z^n.
    double zr = c_terms[5][0], zi = c_terms[5][1];
    for (int k = 4; k >= 0; --k) {
        const double r = zr * z_r - zi * z_i + c_terms[k][0], i = zr * z_i + zi * z_r + c_terms[k][1];
        zr = r, zi = i;
    }
    {
        const double r = zr * z_r - zi * z_i, i = zr * z_i + zi * z_r;
        zr = r, zi = i;
    }
    // Newton on f(zeta) = sum B(n) zeta^n - z, in real arithmetic (no library complex division).
    // Convergence is quadratic from the C series' start (within 1e-2): after a step below 1e-8
    // the error is of the order of its square, below 1e-15 (a nanometre on the grid); two steps
    // mostly do.
    for (int n = 0; n < 10; ++n) {
        double fr = b_terms[5][0], fi = b_terms[5][1];
        double sr = 6 * fr, si = 6 * fi;
        for (int k = 4; k >= 0; --k) {
            const double br = b_terms[k][0], bi = b_terms[k][1];
            const double nfr = fr * zr - fi * zi + br, nfi = fr * zi + fi * zr + bi;
            const double nsr = sr * zr - si * zi + (k + 1) * br, nsi = sr * zi + si * zr + (k + 1) * bi;
            fr = nfr, fi = nfi, sr = nsr, si = nsi;
        }
        const double gr = fr * zr - fi * zi - z_r, gi = fr * zi + fi * zr - z_i;
        const double inverse_norm = 1 / (sr * sr + si * si);
        const double step_r = (gr * sr + gi * si) * inverse_norm, step_i = (gi * sr - gr * si) * inverse_norm;
        if (!std::isfinite(step_r) || !std::isfinite(step_i))
            return false;
        zr -= step_r;
        zi -= step_i;
        if (std::fabs(step_r) + std::fabs(step_i) < 1e-8)
            break;
    }
    out.x = wrap_longitude(origin.first + zi);
    // The D series inverts the A series to about 1e-11 (0.3 mm at the grid's edges): Newton on
    // the A series makes the latitude its exact pre-image, to convergence (the slope of the D
    // series stands for 1 / A'; after a step below 1e-8 the error is below 1e-15, one step mostly).
    double t = power_series(d_coefficients, zr);
    const double inverse_slope = power_series_slope(d_coefficients, zr);
    for (int n = 0; n < 8; ++n) {
        const double step = (power_series(a_coefficients, t) - zr) * inverse_slope;
        t -= step;
        if (!(std::fabs(step) >= 1e-8))
            break;
    }
    constexpr double from_series_unit = 1 / to_series_unit;
    out.y = origin.second + t * from_series_unit;
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

std::unique_ptr<transform> new_zealand_map_grid::clone() const
{
    return std::make_unique<new_zealand_map_grid>(*this);
}

std::unique_ptr<transform> new_zealand_map_grid::inverse() const
{
    return std::make_unique<reverse_new_zealand_map_grid>(*this);
}

}  // namespace Zel::geo2
