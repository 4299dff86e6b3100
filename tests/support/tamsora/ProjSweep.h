#pragma once
// A projection method held against PROJ at a grid of points over its domain: forward, inverse,
// scale and convergence, and the refusals. Whichever engine is tested gives its forward, inverse
// and factors as functions; PROJ's definition gives the expected values. PROJ serves the tests
// only and is linked into them alone.
//
// Expected factors come from PROJ's forward, differentiated by the five-point stencil at two
// steps combined by Richardson extrapolation (proj_factors' own step of 1e-5 rad leaves up to 1e-8 degrees): convergence is the
// grid bearing of the meridian negated, h the scale along the meridian, k along the parallel.
// The inverse is held against the point PROJ's forward started from (its pre-image), as PROJ's
// own inverse is less accurate than that far from the origin; where the grid point has several
// pre-images (a pole, an antipode) our inverse must map forward onto the same grid point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#if !defined(TAMSORA_HAVE_PROJ) && __has_include(<proj.h>)
#define TAMSORA_HAVE_PROJ 1
#endif
#if TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

namespace proj_sweep {

constexpr double degree = std::numbers::pi / 180.0;

// One engine's form of a method; angles in radians, lengths in metres.
struct engine {
    // False where the method gives no point.
    std::function<bool(double lon, double lat, double& e, double& n)> forward;
    std::function<bool(double e, double n, double& lon, double& lat)> inverse;
    // Convergence (radians), scale along the parallel k and along the meridian h; null when the
    // engine answers neither. `single_scale`: the engine's one scale is h (k for conformal ones).
    std::function<bool(double lon, double lat, double& gamma, double& k, double& h)> factors;
    bool single_scale = false;
};

struct sweep_case {
    std::string name;
    std::string proj;                 // PROJ's definition
    double west, east, south, north;  // degrees
    double a, f;                      // the ellipsoid, for the radii of the scales
    // Points added to the grid (lon, lat in degrees): the origin, the pole of the definition...
    std::vector<std::pair<double, double>> extra = {};
    // Where PROJ refuses a point the engine must too; false for a method that answers beyond
    // PROJ's reach.
    bool strict_refusals = true;
    // PROJ's definition for the factors where the grid's axes are turned (south or west
    // orientated): convergence and scale as of the north-east grid. Empty: `proj`.
    std::string factors_proj = {};
    // False where PROJ itself is not exact on the equator (its spherical transverse Mercator
    // takes the northing by an arc cosine of a value close to 1, 9.5 cm off at 10 degrees).
    bool equator = true;
};

struct worst {
    int points = 0, refusals = 0;
    double forward = 0, inverse = 0, scale = 0, convergence = 0;  // metres, relative, degrees
    // Points PROJ refuses where the engine answers (strict_refusals false): inverse of forward.
    int round_trips = 0;
    double round_trip = 0;  // metres
};

inline std::string figure(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

inline void print(const std::string& engine_name, const std::string& name, const worst& w)
{
    std::printf("[ sweep    ] %-10s %-34s %4d points %3d refused  forward %.1e m  inverse %.1e m  scale %.1e  "
                "convergence %.1e deg",
                engine_name.c_str(), name.c_str(), w.points, w.refusals, w.forward, w.inverse, w.scale, w.convergence);
    if (w.round_trips > 0)
        std::printf("  beyond PROJ %d round trips %.1e m", w.round_trips, w.round_trip);
    std::printf("\n");
}

#if TAMSORA_HAVE_PROJ
namespace detail {

inline bool forward_of(PJ* peer, double lon, double lat, double& e, double& n)
{
    proj_errno_reset(peer);
    const PJ_COORD c = proj_trans(peer, PJ_FWD, proj_coord(lon, lat, 0, 0));
    e = c.xy.x;
    n = c.xy.y;
    return proj_errno(peer) == 0 && std::isfinite(e) && std::isfinite(n) && std::fabs(e) < 1e30 && std::fabs(n) < 1e30;
}

// PROJ's convergence and scales by the five-point stencil; false beside a pole or a break.
// `noise`: the reference's own rounding, relative, from the size of the coordinates against
// their change over the step (large where the meridian's image barely moves, beside a pole of an
// equal-area map).
inline bool factors_of(PJ* peer, double a, double f, double lon, double lat, double& gamma, double& k, double& h,
                       double& noise)
{
    const double step = std::min(1e-3, (std::numbers::pi / 2 - std::fabs(lat)) / 64);
    if (!(step > 1e-7))
        return false;
    double d[2][2], centre[2];
    if (!forward_of(peer, lon, lat, centre[0], centre[1]))
        return false;
    for (int axis = 0; axis < 2; ++axis) {
        double v[2][4], w[2][4];
        const double at[4] = {2, 1, -1, -2};
        for (int i = 0; i < 4; ++i) {
            const double dl = axis == 0 ? at[i] * step : 0.0, dp = axis == 1 ? at[i] * step : 0.0;
            if (!forward_of(peer, lon + dl, lat + dp, v[0][i], v[1][i]) ||
                !forward_of(peer, lon + 2 * dl, lat + 2 * dp, w[0][i], w[1][i]))
                return false;
        }
        for (int c = 0; c < 2; ++c) {
            // The five-point stencil at steps h and 2 h, combined by Richardson (sixth order).
            const double near = (-v[c][0] + 8 * v[c][1] - 8 * v[c][2] + v[c][3]) / (12 * step);
            const double far = (-w[c][0] + 8 * w[c][1] - 8 * w[c][2] + w[c][3]) / (24 * step);
            d[axis][c] = (16 * near - far) / 15;
            // A break (the antimeridian of the definition, a cut): the one-sided slopes disagree.
            const double ahead = v[c][1] - centre[c], behind = centre[c] - v[c][2];
            if (std::fabs(ahead - behind) > 0.1 * (std::fabs(ahead) + std::fabs(behind)) + 1e-3)
                return false;
        }
    }
    const double e2 = f * (2 - f), s = std::sin(lat), w = std::sqrt(1 - e2 * s * s);
    const double nu = a / w, rho = a * (1 - e2) / (w * w * w);
    const double size = std::max({std::fabs(centre[0]), std::fabs(centre[1]), a});
    const double along = std::min(std::hypot(d[0][0], d[0][1]), std::hypot(d[1][0], d[1][1]));
    noise = 8 * 2.2e-16 * size / (along * step);
    gamma = -std::atan2(d[1][0], d[1][1]);
    k = std::hypot(d[0][0], d[0][1]) / (nu * std::cos(lat));
    h = std::hypot(d[1][0], d[1][1]) / rho;
    return std::isfinite(gamma) && std::isfinite(k) && std::isfinite(h);
}

}  // namespace detail
#endif

// The grid of a case: `steps` + 1 longitudes and latitudes over its domain, the equator, the
// longitude 180 degrees from the first (the antimeridian of a central meridian) and the extras.
inline std::vector<std::pair<double, double>> grid(const sweep_case& c, int steps = 24)
{
    std::vector<double> lons, lats;
    for (int i = 0; i <= steps; ++i) {
        lons.push_back(c.west + (c.east - c.west) * i / steps);
        lats.push_back(c.south + (c.north - c.south) * i / steps);
    }
    if (c.equator && c.south < 0 && c.north > 0)
        lats.push_back(0.0);
    std::vector<std::pair<double, double>> points;
    for (const double lat : lats)
        for (const double lon : lons)
            points.emplace_back(lon, lat);
    points.insert(points.end(), c.extra.begin(), c.extra.end());
    return points;
}

// Runs one case; tolerances 0.1 mm, 1e-9 in scale, 1e-9 degrees in convergence (each widened by
// the reference's own rounding where that is larger, beside a pole of an equal-area map). `refuses`:
// PROJ refuses the definition, and so must the engine (its forward gives no point anywhere).
inline worst run(const std::string& engine_name, const sweep_case& c, const engine& ours, bool refuses = false)
{
    worst w;
#if TAMSORA_HAVE_PROJ
    SCOPED_TRACE(engine_name + " " + c.name + ": " + c.proj);
    PJ_CONTEXT* context = proj_context_create();
    proj_log_level(context, PJ_LOG_NONE);
    PJ* peer = proj_create(context, c.proj.c_str());
    PJ* factors_peer = c.factors_proj.empty() ? peer : proj_create(context, c.factors_proj.c_str());
    int failures = 0;
    const auto fail = [&](const std::string& what) {
        ADD_FAILURE() << c.name << " " << what;
        return ++failures < 8;
    };
    for (const auto& [lon_deg, lat_deg] : grid(c)) {
        // Longitudes as a user gives them, in [-180, 180].
        const double lon = std::remainder(lon_deg, 360.0) * degree, lat = std::clamp(lat_deg, -90.0, 90.0) * degree;
        const std::string at = "at " + std::to_string(lon_deg) + " " + std::to_string(lat_deg);
        double e = 0, n = 0, pe = 0, pn = 0;
        const bool answered = ours.forward(lon, lat, e, n);
        const bool expected = peer && detail::forward_of(peer, lon, lat, pe, pn);
        ++w.points;
        if (!expected) {
            ++w.refusals;
            if (answered && c.strict_refusals &&
                !fail(at + ": answered " + std::to_string(e) + " " + std::to_string(n) + " where PROJ refuses"))
                break;
            // Beyond PROJ's reach the engine's inverse must still be that of its forward.
            double rlon = 0, rlat = 0;
            if (answered && !c.strict_refusals) {
                ++w.round_trips;
                double round_trip = std::numeric_limits<double>::infinity();
                if (ours.inverse(e, n, rlon, rlat))
                    round_trip = std::max(std::fabs(rlat - lat),
                                          std::fabs(std::remainder(rlon - lon, 2 * std::numbers::pi)) * std::cos(lat)) *
                                 c.a;
                w.round_trip = std::max(w.round_trip, round_trip);
                if (!(round_trip <= 1e-4) &&
                    !fail(at + ": beyond PROJ's reach, forward and inverse " + std::to_string(rlon / degree) + " " +
                          std::to_string(rlat / degree) + " off by " + figure(round_trip) + " m"))
                    break;
            }
            continue;
        }
        if (!answered) {
            if (!fail(at + ": refused where PROJ gives " + std::to_string(pe) + " " + std::to_string(pn)))
                break;
            continue;
        }
        const double forward = std::max(std::fabs(e - pe), std::fabs(n - pn));
        w.forward = std::max(w.forward, forward);
        if (!(forward <= 1e-4) && !fail(at + ": forward " + std::to_string(e) + " " + std::to_string(n) + " against " +
                                        std::to_string(pe) + " " + std::to_string(pn)))
            break;

        double blon = 0, blat = 0;
        if (!ours.inverse(pe, pn, blon, blat)) {
            if (!fail(at + ": inverse refused"))
                break;
            continue;
        }
        const double dl = std::remainder(blon - lon, 2 * std::numbers::pi);
        double inverse = std::max(std::fabs(blat - lat), std::fabs(dl) * std::cos(lat)) * c.a;
        if (inverse > 1e-4) {
            // Another pre-image of the same grid point.
            double re = 0, rn = 0;
            if (ours.forward(blon, blat, re, rn) && std::max(std::fabs(re - pe), std::fabs(rn - pn)) <= 1e-4)
                inverse = std::max(std::fabs(re - pe), std::fabs(rn - pn));
        }
        w.inverse = std::max(w.inverse, inverse);
        if (!(inverse <= 1e-4) && !fail(at + ": inverse " + std::to_string(blon / degree) + " " +
                                        std::to_string(blat / degree) + " off by " + figure(inverse) + " m"))
            break;

        double rg = 0, rk = 0, rh = 0, gamma = 0, k = 0, h = 0, noise = 0;
        if (!ours.factors || std::fabs(lat_deg) > 89.9 ||
            !detail::factors_of(factors_peer, c.a, c.f, lon, lat, rg, rk, rh, noise))
            continue;
        if (!ours.factors(lon, lat, gamma, k, h)) {
            if (!fail(at + ": no factors"))
                break;
            continue;
        }
        const double dg = std::fabs(std::remainder(gamma - rg, 2 * std::numbers::pi)) / degree;
        const double dk = ours.single_scale ? 0.0 : std::fabs(k / rk - 1), dh = std::fabs(h / rh - 1);
        w.convergence = std::max(w.convergence, dg);
        w.scale = std::max({w.scale, dk, dh});
        const double allowed = 1e-9 + noise, allowed_degrees = 1e-9 + noise / degree;
        if (!(dg <= allowed_degrees && dk <= allowed && dh <= allowed) &&
            !fail(at + ": convergence " + std::to_string(gamma / degree) + " deg off by " + figure(dg) + ", k off by " +
                  figure(dk) + ", h by " + figure(dh)))
            break;
    }
    if (refuses) {
        EXPECT_EQ(w.refusals, w.points) << "PROJ refuses the definition";
    }
    if (factors_peer != peer)
        proj_destroy(factors_peer);
    proj_destroy(peer);
    proj_context_destroy(context);
    print(engine_name, c.name, w);
#else
    (void)engine_name;
    (void)c;
    (void)ours;
    (void)refuses;
#endif
    return w;
}

}  // namespace proj_sweep
