#include "geodesy-lib/projections/NewZealandMapGrid.h"

#include "geodesy-lib/operations/GeodeticHelpers.h"

#include <bit>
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
constexpr double b_terms[6][2] = {{0.7557853228, 0.0},       {0.249204646, 0.003371507}, {-0.001541739, 0.04105856},
                                  {-0.10162907, 0.01727609}, {-0.26623489, -0.36249218}, {-0.6870983, -1.1651967}};
constexpr double c_terms[6][2] = {{1.3231270439, 0.0},       {-0.577245789, -0.007809598}, {0.508307513, -0.112208952},
                                  {-0.15094762, 0.18200602}, {1.01418179, 1.64497696},     {1.9660549, 2.5127645}};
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

// The inverse is bound by the latency of its series: Estrin's scheme evaluates them in pairs
// of terms over powers of two of x, a chain of about log2(N) steps in place of N.
template <std::size_t P>
double power_of_two(double x)
{
    if constexpr (P == 1)
        return x;
    else {
        const double h = power_of_two<P / 2>(x);
        return h * h;
    }
}
// sum c[B + k] x^k, k < L.
template <std::size_t B, std::size_t L, std::size_t N>
double estrin(const double (&c)[N], double x)
{
    if constexpr (L == 1)
        return c[B];
    else {
        constexpr std::size_t h = std::bit_floor(L - 1);
        return estrin<B, h>(c, x) + power_of_two<h>(x) * estrin<B + h, L - h>(c, x);
    }
}
// sum c[k] x^(k + 1), as power_series.
template <std::size_t N>
double fast_power_series(const double (&c)[N], double x)
{
    return estrin<0, N>(c, x) * x;
}

// sum t[k] z^k for the six complex terms t, with z^2 and z^4 given.
struct complex_parts {
    double re, im;
};
inline complex_parts sum_of_six(const double (&t)[6][2], double zr, double zi, double z2r, double z2i, double z4r,
                                double z4i)
{
    const double p0r = t[0][0] + t[1][0] * zr - t[1][1] * zi, p0i = t[0][1] + t[1][0] * zi + t[1][1] * zr;
    const double p1r = t[2][0] + t[3][0] * zr - t[3][1] * zi, p1i = t[2][1] + t[3][0] * zi + t[3][1] * zr;
    const double p2r = t[4][0] + t[5][0] * zr - t[5][1] * zi, p2i = t[4][1] + t[5][0] * zi + t[5][1] * zr;
    return {(p0r + (z2r * p1r - z2i * p1i)) + (z4r * p2r - z4i * p2i),
            (p0i + (z2r * p1i + z2i * p1r)) + (z4r * p2i + z4i * p2r)};
}
// The B terms times their power, for the slope sum (k + 1) B(k) zeta^k.
constexpr double b_slope_terms[6][2] = {{1 * b_terms[0][0], 1 * b_terms[0][1]}, {2 * b_terms[1][0], 2 * b_terms[1][1]},
                                        {3 * b_terms[2][0], 3 * b_terms[2][1]}, {4 * b_terms[3][0], 4 * b_terms[3][1]},
                                        {5 * b_terms[4][0], 5 * b_terms[4][1]}, {6 * b_terms[5][0], 6 * b_terms[5][1]}};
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
    const double w2r = z_r * z_r - z_i * z_i, w2i = 2 * z_r * z_i;
    const double w4r = w2r * w2r - w2i * w2i, w4i = 2 * w2r * w2i;
    const complex_parts c = sum_of_six(c_terms, z_r, z_i, w2r, w2i, w4r, w4i);
    double zr = c.re * z_r - c.im * z_i, zi = c.re * z_i + c.im * z_r;
    // Newton on f(zeta) = sum B(n) zeta^n - z, in real arithmetic (no library complex division).
    // The C series' start is within 3e-5 over the grid's area, and a Newton step of size s leaves
    // an error of about 0.3 s^2. Once a step is below 3e-5, one more step on the same slope ends
    // the search: its error is about |f''/f'| times the last two errors, below 1e-14 (0.1 um on
    // the grid), without a second slope. Farther out, full steps go on until one is that small.
    for (int n = 0; n < 10; ++n) {
        double z2r = zr * zr - zi * zi, z2i = 2 * zr * zi;
        double z4r = z2r * z2r - z2i * z2i, z4i = 2 * z2r * z2i;
        const complex_parts f = sum_of_six(b_terms, zr, zi, z2r, z2i, z4r, z4i);
        const complex_parts slope = sum_of_six(b_slope_terms, zr, zi, z2r, z2i, z4r, z4i);
        const double sr = slope.re, si = slope.im;
        const double gr = f.re * zr - f.im * zi - z_r, gi = f.re * zi + f.im * zr - z_i;
        const double inverse_norm = 1 / (sr * sr + si * si);
        const double step_r = (gr * sr + gi * si) * inverse_norm, step_i = (gi * sr - gr * si) * inverse_norm;
        if (!std::isfinite(step_r) || !std::isfinite(step_i))
            return false;
        zr -= step_r;
        zi -= step_i;
        if (step_r * step_r + step_i * step_i < 9e-10) {
            z2r = zr * zr - zi * zi, z2i = 2 * zr * zi;
            z4r = z2r * z2r - z2i * z2i, z4i = 2 * z2r * z2i;
            const complex_parts h = sum_of_six(b_terms, zr, zi, z2r, z2i, z4r, z4i);
            const double hr = h.re * zr - h.im * zi - z_r, hi = h.re * zi + h.im * zr - z_i;
            zr -= (hr * sr + hi * si) * inverse_norm;
            zi -= (hi * sr - hr * si) * inverse_norm;
            break;
        }
    }
    out.x = wrap_longitude(origin.first + zi);
    // The D series inverts the A series to about 1e-11 (0.3 mm at the grid's edges): Newton on
    // the A series makes the latitude its exact pre-image, to convergence. The slope of the D
    // series to its fourth term stands for 1 / A' (within 0.1 % over the grid's area, where
    // |zr| < 0.2): after a step below 1e-8 the error is below 1e-14, one step mostly.
    double t = fast_power_series(d_coefficients, zr);
    const double inverse_slope =
        d_coefficients[0] + zr * (2 * d_coefficients[1] + zr * (3 * d_coefficients[2] + zr * 4 * d_coefficients[3]));
    for (int n = 0; n < 8; ++n) {
        const double step = (fast_power_series(a_coefficients, t) - zr) * inverse_slope;
        t -= step;
        if (!(std::fabs(step) >= 1e-8))
            break;
    }
    constexpr double from_series_unit = 1 / to_series_unit;
    out.y = origin.second + t * from_series_unit;
    out.z = in.z * inverse_axis_scales[2];
    return std::isfinite(out.x) && std::isfinite(out.y);
}

std::unique_ptr<transform> new_zealand_map_grid::clone() const { return std::make_unique<new_zealand_map_grid>(*this); }

std::unique_ptr<transform> new_zealand_map_grid::inverse() const
{
    return std::make_unique<reverse_new_zealand_map_grid>(*this);
}

}  // namespace Zel::geo2
