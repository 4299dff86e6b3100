// Convergence and point scale of every projection method against an outside reference: GeographicLib
// where it has the method (transverse Mercator, Lambert conic, polar stereographic, Albers), PROJ
// elsewhere. Over each method's domain and close to its origin (where the convergence is tiny but not
// zero): convergence within 1e-9 degrees, scales along the meridian (h) and the parallel (k) within
// 1e-9 relative; the positions are compared with PROJ on the same points.
//
// PROJ's proj_factors differentiates with a second-order step of 1e-5 rad, which leaves up to about
// 1e-8 degrees and 3e-9 in scale (more beside a pole); so PROJ's forward is differentiated here by the
// fourth-order five-point stencil (step 1e-4 rad, truncation and rounding below 1e-11), and
// proj_factors is held to 1e-7 as a check on that.
#include "ProjOracle.h"

#include "geodesy-lib/projections/Albers.h"
#include "geodesy-lib/projections/Bonne.h"
#include "geodesy-lib/projections/Cassini.h"
#include "geodesy-lib/projections/EquidistantCylindrical.h"
#include "geodesy-lib/projections/HotineObliqueMercator.h"
#include "geodesy-lib/projections/LambertAzimuthal.h"
#include "geodesy-lib/projections/LambertConic.h"
#include "geodesy-lib/projections/Mercator.h"
#include "geodesy-lib/projections/NewZealandMapGrid.h"
#include "geodesy-lib/projections/ObliqueStereographic.h"
#include "geodesy-lib/projections/PolarStereographic.h"
#include "geodesy-lib/projections/Polyconic.h"
#include "geodesy-lib/projections/TangentPlane.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#if TAMSORA_HAVE_GEOGRAPHICLIB
#include <GeographicLib/AlbersEqualArea.hpp>
#include <GeographicLib/LambertConformalConic.hpp>
#include <GeographicLib/PolarStereographic.hpp>
#include <GeographicLib/TransverseMercator.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace projection_factors_tests {

using namespace Zel::geo2;
using proj_oracle::deg;

namespace {

// Convergence (radians), scale along the parallel k and along the meridian h at (lon, lat) radians.
struct factors {
    // Order and sign matter: initialisers give the parallel scale before the meridian one, as the
    // pair from point_scale does, and a positive convergence means that grid north lies clockwise
    // of true north.
    double convergence, k, h;
};
using reference = std::function<factors(double lon, double lat)>;

// One row of the comparison table. Rows are filled by position in cases(), so the order of the
// fields is part of the table. make is a factory rather than a finished object, so the projection
// is built when its row is run and the row stays copyable although it yields a unique_ptr.
struct factors_case {
    const char* name;
    std::function<std::unique_ptr<map_projection>()> make;
    const char* proj;         // PROJ's definition: positions, and the factors when `geographiclib` is empty
    reference geographiclib;  // GeographicLib's factors, where it has the method
    proj_oracle::area where;
    // Where the projection's origin is a pole, the row gives a point away from it, because at a
    // pole the meridian has no single direction and so the convergence no single value.
    double origin_lon, origin_lat;   // degrees: points within 1e-6 .. 1e-2 degrees of it are added
    // Last and defaulted, so a row mentions it only to switch the convergence comparison off;
    // position and both scales are still compared.
    bool fixed_convergence = false;  // the method answers its grid rotation, whatever the position
};

// At namespace scope, so the lambdas in the table use these ellipsoids without capturing them.
const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
// The flattening itself, not its inverse, because that is what GeographicLib's constructors take.
constexpr double grs_f = 1 / 298.257222101;

#if TAMSORA_HAVE_PROJ
// Convergence and scales from PROJ's forward, differentiated by the five-point stencil.
factors differentiate(PJ* peer, const ellipsoid& e, double lon, double lat)
{
    // The outer stencil points lie two steps away, so a quarter of the distance to the pole keeps
    // them at most halfway there. At latitude 89.99 the distance is 1.75e-4 rad and the step
    // shrinks to 4.4e-5; further than 4e-4 rad from a pole the full 1e-4 applies. A latitude
    // exactly at a pole would give step 0 and a division 0 / 0.
    const double step = std::min(1e-4, (std::numbers::pi / 2 - std::fabs(lat)) / 4);
    // Derivatives of easting and northing per radian in one direction. The caller passes the step
    // for one angle and 0 for the other, since the divisor below uses step itself and not dl or
    // dp.
    const auto slope = [&](double dl, double dp) {
        double v[2][4];
        // This order is tied to the weights in d: f[0] is the value two steps ahead and f[3] two
        // steps behind.
        const double at[4] = {2, 1, -1, -2};
        for (int i = 0; i < 4; ++i) {
            const PJ_COORD c = proj_trans(peer, PJ_FWD, proj_coord(lon + at[i] * dl, lat + at[i] * dp, 0, 0));
            v[0][i] = c.xy.x;
            v[1][i] = c.xy.y;
        }
        // For a straight line f = x the weights give (-2 + 8 + 8 - 2) / 12 = 1, and for a cubic
        // they give -8 + 8 + 8 - 8 = 0, so the third-order error cancels.
        const auto d = [&](const double(&f)[4]) { return (-f[0] + 8 * f[1] - 8 * f[2] + f[3]) / (12 * step); };
        return std::make_pair(d(v[0]), d(v[1]));
    };
    // The derivatives along the parallel serve k; those along the meridian serve both h and the
    // convergence.
    const auto [e_lambda, n_lambda] = slope(step, 0.0);
    const auto [e_phi, n_phi] = slope(0.0, step);
    const double s = std::sin(lat);
    // atan2(east, north) is the clockwise bearing of the meridian's image on the grid, and the
    // convergence is its opposite: an image leaning west, say -0.01 east for 1 north, gives +0.01
    // rad. Each scale is grid length over ground length per radian, so k divides by the radius of
    // the parallel and h by the meridian's radius of curvature.
    return {-std::atan2(e_phi, n_phi),
            std::hypot(e_lambda, n_lambda) / (e.prime_vertical_radius_from_sine(s) * std::cos(lat)),
            std::hypot(e_phi, n_phi) / e.meridian_radius_from_sine(s)};
}
#endif

#if TAMSORA_HAVE_GEOGRAPHICLIB
// GeographicLib's gamma and k in degrees and azimuthal scale; h = k for the conformal methods.
reference conformal(std::function<void(double lon, double lat, double& gamma, double& k)> f)
{
    // Captures f by value: the GeographicLib object lives inside f, so the returned function
    // carries it along after cases() has returned.
    return [f](double lon, double lat) {
        double gamma = 0.0, k = 0.0;
        // Angles arrive in radians and GeographicLib works in degrees, so they are divided by deg
        // going in and gamma is multiplied by it coming out.
        f(lon / deg, lat / deg, gamma, k);
        return factors{gamma * deg, k, k};
    };
}
#endif

// Builds the table anew on each call. The rows judged by GeographicLib drop out without that
// library; the others have an empty reference and take their factors from the stencil on PROJ's
// forward. Both definitions in a row must describe the same projection, since positions come from
// the PROJ string in each case.
std::vector<factors_case> cases()
{
    std::vector<factors_case> c;
#if TAMSORA_HAVE_GEOGRAPHICLIB
    using namespace GeographicLib;
    // The area reaches 6 degrees to either side of the central meridian at 3. The false easting is
    // not given to GeographicLib, because only gamma and k are taken from it.
    c.push_back({"transverse mercator",
                 [] {
                     return std::make_unique<transverse_mercator>(wgs, coordinate_pair{3 * deg, 0.0},
                                                                  coordinate_pair{500000.0, 0.0}, 0.9996);
                 },
                 "+proj=tmerc +lon_0=3 +k=0.9996 +x_0=500000 +ellps=WGS84",
                 conformal([tm = TransverseMercator(wgs.semi_major_axis, 1 / 298.257223563, 0.9996)](
                               double lon, double lat, double& g, double& k) {
                     double x, y;
                     // Forward takes the central meridian, then latitude before longitude, the
                     // reverse of the order used elsewhere here.
                     tm.Forward(3, lat, lon, x, y, g, k);
                 }),
                 {-3, 9, -80, 84},
                 3,
                 0});
    // The last argument, 1.0, is the scale on the two standard parallels, where GeographicLib and
    // our class must agree.
    c.push_back({"lambert conic 2sp",
                 [] {
                     return std::make_unique<lambert_conic_conformal_2sp>(grs, coordinate_pair{3 * deg, 46.5 * deg},
                                                                          coordinate_pair{700000.0, 6600000.0}, 1.0,
                                                                          49 * deg, 44 * deg);
                 },
                 "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80",
                 conformal([lcc = LambertConformalConic(grs.semi_major_axis, grs_f, 49, 44, 1.0)](
                               double lon, double lat, double& g, double& k) {
                     double x, y;
                     lcc.Forward(3, lat, lon, x, y, g, k);
                 }),
                 {-30, 40, 5, 85},
                 3,
                 46.5});
    // A cone opening the other way: with a southern standard parallel the convergence changes sign
    // against the northern case, so a sign taken for granted shows up here.
    c.push_back({"lambert conic 1sp south",
                 [] {
                     return std::make_unique<lambert_conic_conformal_1sp>(grs, coordinate_pair{-60 * deg, -30 * deg},
                                                                          coordinate_pair{0.0, 0.0}, 0.9996);
                 },
                 "+proj=lcc +lat_0=-30 +lat_1=-30 +lon_0=-60 +k_0=0.9996 +ellps=GRS80",
                 conformal([lcc = LambertConformalConic(grs.semi_major_axis, grs_f, -30, 0.9996)](
                               double lon, double lat, double& g, double& k) {
                     double x, y;
                     lcc.Forward(-60, lat, lon, x, y, g, k);
                 }),
                 {-120, 0, -85, 10},
                 -60,
                 -30});
    // The extra points surround longitude 30 at latitude 89.99 instead of the pole. The largest
    // offset, -1e-2, moves the latitude by +0.005 to 89.995, which still stops short of 90.
    c.push_back({"polar stereographic",
                 [] {
                     return std::make_unique<polar_stereographic>(grs, coordinate_pair{0.0, 90 * deg},
                                                                  coordinate_pair{2000000.0, 2000000.0}, 0.994);
                 },
                 "+proj=stere +lat_0=90 +lon_0=0 +k_0=0.994 +x_0=2000000 +y_0=2000000 +ellps=GRS80",
                 conformal([ps = PolarStereographic(grs.semi_major_axis, grs_f, 0.994)](double lon, double lat,
                                                                                        double& g, double& k) {
                     double x, y;
                     // true selects the north pole. There is no central meridian argument:
                     // GeographicLib measures from longitude 0, which is why the row uses 0 as
                     // well.
                     ps.Forward(true, lat, lon, x, y, g, k);
                 }),
                 {-180, 180, 0, 89.99},
                 30,
                 89.99});
    // An equal-area method is not conformal, so this row bypasses conformal() and does its own
    // conversion of degrees.
    c.push_back({"albers",
                 [] {
                     return std::make_unique<albers_equal_area>(grs, coordinate_pair{-96 * deg, 23 * deg},
                                                                coordinate_pair{0.0, 0.0}, 1.0, 29.5 * deg, 45.5 * deg);
                 },
                 "+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +ellps=GRS80",
                 [aea = AlbersEqualArea(grs.semi_major_axis, grs_f, 29.5, 45.5, 1.0)](double lon, double lat) {
                     double x, y, g, k;
                     aea.Forward(-96, lat / deg, lon / deg, x, y, g, k);
                     // Areas are kept, so h * k = 1 and the meridian scale is the reciprocal of
                     // the azimuthal one.
                     return factors{g * deg, k, 1 / k};
                 },
                 {-170, -20, -60, 89.99},
                 -96,
                 23});
#endif
    // The first row compared by the stencil. The area spans a full turn around longitude 10, so
    // longitudes between 180 and 190 reach both sides without being normalised first.
    c.push_back({"mercator",
                 [] {
                     return std::make_unique<mercator>(wgs, coordinate_pair{10 * deg, 0.0},
                                                       coordinate_pair{100.0, 200.0}, 0.997);
                 },
                 "+proj=merc +lon_0=10 +k_0=0.997 +x_0=100 +y_0=200 +ellps=WGS84",
                 nullptr,
                 {-170, 190, -85, 85},
                 10,
                 0});
    // sterea is the double projection through a conformal sphere; PROJ's plain stere is a
    // different method off the pole and would not match in position.
    c.push_back({"oblique stereographic",
                 [] {
                     return std::make_unique<stereographic>(grs, coordinate_pair{5.3876 * deg, 52.1562 * deg},
                                                            coordinate_pair{155000.0, 463000.0}, 0.9999079);
                 },
                 "+proj=sterea +lat_0=52.1562 +lon_0=5.3876 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=GRS80",
                 nullptr,
                 {-40, 50, 10, 89},
                 5.3876,
                 52.1562});
    // no_uoff selects variant A, which counts its false coordinates from the natural origin
    // instead of the projection centre. The azimuth 323.1301 is 360 - 36.8699, so the initial line
    // runs to the north-west.
    c.push_back({"hotine a",
                 [] {
                     return std::make_unique<hotine_oblique_mercator>(grs, coordinate_pair{-133.6667 * deg, 57 * deg},
                                                                      coordinate_pair{5000000.0, -5000000.0}, 0.9999,
                                                                      323.1301 * deg, 323.1301 * deg);
                 },
                 "+proj=omerc +no_uoff +lat_0=57 +lonc=-133.6667 +alpha=323.1301 +gamma=323.1301 +k=0.9999 "
                 "+x_0=5000000 +y_0=-5000000 +ellps=GRS80",
                 nullptr,
                 {-150, -115, 45, 70},
                 -133.6667,
                 57});
    // Variant B, hence no no_uoff. The azimuth and the rectified grid angle differ by 53.3158 -
    // 53.1301 = 0.1857 degrees, so using one in place of the other cannot pass.
    c.push_back({"hotine b",
                 [] {
                     return std::make_unique<hotine_oblique_mercator>(
                         grs, hotine_oblique_mercator::variant_b, coordinate_pair{115 * deg, 4 * deg},
                         coordinate_pair{590476.87, 442857.65}, 0.99984, 53.3158 * deg, 53.1301 * deg);
                 },
                 "+proj=omerc +lat_0=4 +lonc=115 +alpha=53.3158 +gamma=53.1301 +k=0.99984 +x_0=590476.87 "
                 "+y_0=442857.65 +ellps=GRS80",
                 nullptr,
                 {95, 135, -15, 25},
                 115,
                 4});
    // At azimuth 90 the peer is PROJ's somerc, a method of its own without azimuth parameters, so
    // the limiting case is compared with separate formulas.
    c.push_back({"hotine b azimuth 90",
                 [] {
                     return std::make_unique<hotine_oblique_mercator>(
                         datum_ellipsoid::bessel_1841(), hotine_oblique_mercator::variant_b,
                         coordinate_pair{7.439583 * deg, 46.952405 * deg}, coordinate_pair{600000.0, 200000.0}, 1.0,
                         90 * deg, 90 * deg);
                 },
                 "+proj=somerc +lat_0=46.952405 +lon_0=7.439583 +k_0=1 +x_0=600000 +y_0=200000 +ellps=bessel",
                 nullptr,
                 {-10, 25, 35, 60},
                 7.439583,
                 46.952405});
    // Covers 90 degrees to either side of the origin's meridian. The northern limit of 89.99 is
    // close enough to the pole for the stencil to shorten its step.
    c.push_back({"lambert azimuthal oblique",
                 [] {
                     return std::make_unique<lambert_azimuthal_equal_area>(grs, coordinate_pair{10 * deg, 52 * deg},
                                                                           coordinate_pair{4321000.0, 3210000.0}, 1.0);
                 },
                 "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80",
                 nullptr,
                 {-80, 100, -10, 89.99},
                 10,
                 52});
    // The origin is the south pole, but the extra points lie around latitude -60 on the central
    // meridian, where the convergence is defined and as small as the offset in longitude.
    c.push_back({"lambert azimuthal polar",
                 [] {
                     return std::make_unique<lambert_azimuthal_equal_area>(grs, coordinate_pair{0.0, -90 * deg},
                                                                           coordinate_pair{0.0, 0.0}, 1.0);
                 },
                 "+proj=laea +lat_0=-90 +lon_0=0 +ellps=GRS80",
                 nullptr,
                 {-180, 180, -89.99, 30},
                 0,
                 -60});
    // The area stops just inside 90 degrees from the central meridian: -61.33 - 90 = -151.33 and
    // -61.33 + 90 = 28.67. h and k differ here, so exchanging them would show.
    c.push_back({"cassini",
                 [] {
                     return std::make_unique<cassini_soldner>(grs, coordinate_pair{-61.33 * deg, 10.44 * deg},
                                                              coordinate_pair{430000.0, 325000.0}, 1.0);
                 },
                 "+proj=cass +lat_0=10.44 +lon_0=-61.33 +x_0=430000 +y_0=325000 +ellps=GRS80",
                 nullptr,
                 {-151, 28, -89, 89},
                 -61.33,
                 10.44});
    // The origin lies on the equator, where the general formulas contain the cotangent of the
    // latitude. The smallest offset puts a point 5e-7 degrees from it, close to that singularity.
    c.push_back({"polyconic",
                 [] {
                     return std::make_unique<american_polyconic>(grs, coordinate_pair{-54 * deg, 0.0},
                                                                 coordinate_pair{5000000.0, 10000000.0}, 1.0);
                 },
                 "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=GRS80",
                 nullptr,
                 {-144, 36, -89, 89},
                 -54,
                 0});
    // The method is a polynomial fitted to New Zealand, so the area stays around the islands, and
    // the ellipsoid has to be the International 1924 one.
    c.push_back({"new zealand map grid",
                 [] {
                     return std::make_unique<new_zealand_map_grid>(datum_ellipsoid::international_1924(),
                                                                   coordinate_pair{173 * deg, -41 * deg},
                                                                   coordinate_pair{2510000.0, 6023150.0}, 1.0);
                 },
                 "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl",
                 nullptr,
                 {165, 180, -48, -33},
                 173,
                 -41});
    // PROJ takes the standard parallel as lat_1, our class as the latitude of its origin pair;
    // both count northing from it. The last constructor argument is an orientation, not a scale as
    // in most rows.
    c.push_back({"bonne",
                 [] {
                     return std::make_unique<bonne>(datum_ellipsoid::bessel_1841(),
                                                    coordinate_pair{-8 * deg, 39.5 * deg},
                                                    coordinate_pair{1000.0, 2000.0}, projection_orientation_north);
                 },
                 "+proj=bonne +lat_1=39.5 +lon_0=-8 +x_0=1000 +y_0=2000 +ellps=bessel",
                 nullptr,
                 {-120, 100, -80, 85},
                 -8,
                 39.5});
    // The area stays well within the hemisphere facing the origin, since an orthographic view
    // cannot show points beyond its horizon. The final true leaves the convergence out of the
    // comparison, because the class answers its grid rotation, 0 here.
    c.push_back({"tangent plane",
                 [] {
                     return std::make_unique<tangent_plane>(grs, coordinate_pair{4 * deg, 52 * deg},
                                                            coordinate_pair{0.0, 0.0}, 1.0, 0.0, 0.0);
                 },
                 "+proj=ortho +lat_0=52 +lon_0=4 +ellps=GRS80",
                 nullptr,
                 {-40, 45, 15, 85},
                 4,
                 52,
                 true});
    return c;
}

}  // namespace

// For each row, our position, convergence and scales are compared with the reference at 300 random
// and 4 near-origin points, and the inverse is then asked for the same factors. The largest
// deviations are printed even when the row passes.
TEST(ProjectionFactors, ConvergenceAndScalesAgreeWithTheirOracles)
{
#if !TAMSORA_HAVE_PROJ
    TAMSORA_ORACLE_MISSING("PROJ not found");
#elif !TAMSORA_HAVE_GEOGRAPHICLIB
    // Without GeographicLib the whole comparison is reported as missing, including the rows that
    // need PROJ alone.
    TAMSORA_ORACLE_MISSING("GeographicLib not found");
#else
    PJ_CONTEXT* context = proj_context_create();
    for (const factors_case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<map_projection> p = c.make();
        PJ* peer = proj_create(context, c.proj);
        ASSERT_NE(peer, nullptr);
        std::vector<point3d> points;
        // Seeded inside the loop, so adding or removing a row leaves the points of the others
        // unchanged.
        std::mt19937_64 random(151);
        std::uniform_real_distribution<double> lon(c.where.west, c.where.east), lat(c.where.south, c.where.north);
        for (int i = 0; i < 300; ++i)
            points.push_back({lon(random) * deg, lat(random) * deg, 0.0});
        // Both signs occur, so points fall on both sides of the central meridian. For an origin at
        // (3, 46.5) the offset -1e-2 gives (2.99, 46.505).
        for (const double offset : {1e-6, -3e-5, 4e-4, -1e-2})
            points.push_back({(c.origin_lon + offset) * deg, (c.origin_lat - offset / 2) * deg, 0.0});
        double worst_position = 0.0, worst_convergence = 0.0, worst_scale = 0.0, worst_proj_factors = 0.0;
        int failures = 0;
        for (const point3d& g : points) {
            const PJ_COORD expected = proj_trans(peer, PJ_FWD, proj_coord(g.x, g.y, 0, 0));
            const factors f =
                c.geographiclib ? c.geographiclib(g.x, g.y) : differentiate(peer, p->get_ellipsoid(), g.x, g.y);
            // A second, coarser opinion, taken for each row whichever reference supplied f.
            const PJ_FACTORS pf = proj_factors(peer, proj_coord(g.x, g.y, 0, 0));
            if (!std::isfinite(expected.xy.x) || !std::isfinite(f.h) || !std::isfinite(f.k))
                continue;  // beyond the oracle's own domain
            point3d grid;
            double gamma = 0.0;
            std::pair<double, double> scale;
            try {
                // All three calls share one try, so an exception from any of them counts as one
                // failure for the point, and the sixth failure ends the row's loop.
                grid = p->forward(g);
                gamma = p->convergence(g);
                scale = p->point_scale(g);
            } catch (const std::exception& e) {
                ADD_FAILURE() << g.x / deg << " " << g.y / deg << ": " << e.what();
                if (++failures > 5)
                    break;
                continue;
            }
            const double position = std::hypot(grid.x - expected.xy.x, grid.y - expected.xy.y);
            // remainder folds whole turns, needed near a polar origin where 180 and -180 degrees
            // are the same convergence. Dividing by deg makes dg degrees, the unit of its limit.
            const double dg = c.fixed_convergence
                                  ? 0.0
                                  : std::fabs(std::remainder(gamma - f.convergence, 2 * std::numbers::pi)) / deg;
            // Left in radians, unlike dg, since it is merged below with relative scale errors and
            // held to a single limit of 1e-7.
            const double coarse_gamma =
                c.fixed_convergence ? 0.0
                                    : std::fabs(std::remainder(gamma - pf.meridian_convergence, 2 * std::numbers::pi));
            const double coarse = std::max({coarse_gamma, std::fabs(scale.first / pf.parallel_scale - 1),
                                            std::fabs(scale.second / pf.meridional_scale - 1)});
            worst_proj_factors = std::max(worst_proj_factors, coarse);
            // point_scale gives the parallel scale first and the meridian scale second; exchanging
            // them would pass for conformal rows and fail for the others.
            const double dk = std::fabs(scale.first / f.k - 1), dh = std::fabs(scale.second / f.h - 1);
            worst_position = std::max(worst_position, position);
            worst_convergence = std::max(worst_convergence, dg);
            worst_scale = std::max({worst_scale, dk, dh});
            // Beyond the oracle's noise (1e-11 rad), a tiny convergence keeps its sign.
            const bool tiny_kept =
                c.fixed_convergence || !(std::fabs(f.convergence) > 1e-11) || gamma * f.convergence > 0;
            // The sign check adds to dg near its limit: against a reference of 1.5e-11 rad, or
            // 8.6e-10 degrees, a convergence rounded to 0 passes dg <= 1e-9 but gives a product of
            // 0 and fails. The limits written with <= reject NaN, while !(coarse > 1e-7) lets a
            // NaN from the coarser check through.
            const bool ok = position <= 1e-4 && dg <= 1e-9 && dk <= 1e-9 && dh <= 1e-9 && tiny_kept && !(coarse > 1e-7);
            EXPECT_TRUE(ok) << "at " << g.x / deg << " " << g.y / deg << ": position " << position << " m, convergence "
                            << gamma / deg << " against " << f.convergence / deg << " deg, k " << scale.first
                            << " against " << f.k << ", h " << scale.second << " against " << f.h;
            // Leaves the loop over the points, not the row: the inverse is still checked and the
            // summary still printed.
            if (!ok && ++failures > 5)
                break;
        }
        // The reverse twin answers for a geographic position as the forward class.
        const std::unique_ptr<transform> reverse = p->inverse();
        // inverse() returns a transform, so the cast reaches the map_projection side of it; the
        // pointer is valid while reverse lives.
        const auto* twin = dynamic_cast<const map_projection*>(reverse.get());
        ASSERT_NE(twin, nullptr);
        // Takes longitude and latitude even from the inverse, whose own forward expects grid
        // coordinates. Equality is exact because both directions should evaluate the same
        // formulas.
        EXPECT_EQ(twin->convergence(points.back()), p->convergence(points.back()));
        EXPECT_EQ(twin->point_scale(points.back()), p->point_scale(points.back()));
        std::printf("%-28s position %.2e m  convergence %.2e deg  scale %.2e  (proj_factors %.2e)\n", c.name,
                    worst_position, worst_convergence, worst_scale, worst_proj_factors);
        // Each peer goes before the context it was created in, which is shared by all rows.
        proj_destroy(peer);
    }
    proj_context_destroy(context);
#endif
}

// Compares with the formulas directly, so it runs without any outside library.
TEST(ProjectionFactors, EllipsoidalEquidistantCylindricalHasItsClosedForms)
{
    // EPSG's ellipsoidal form (PROJ's eqc is the spherical one): E = nu1 cos(phi1) dlambda and
    // N = M(phi), so h = 1 and k = nu1 cos(phi1) / (nu cos(phi)), with no convergence.
    const equidistant_cylindrical p(wgs, 0.0, 30 * deg, {0.0, 0.0});
    const double s1 = std::sin(30 * deg);
    // Radius of the parallel at 30 degrees. Each parallel is drawn with this one length, so k is
    // above 1 poleward of 30 degrees and below 1 towards the equator; at 60 it is about cos(30) /
    // cos(60) = 1.73.
    const double parallel = wgs.prime_vertical_radius_from_sine(s1) * std::cos(30 * deg);
    // Runs from -89 to 86.2 in 25 steps and so stays off the poles, where cos(phi) = 0 would make
    // k infinite.
    for (double lat = -89.0; lat <= 89.0; lat += 7.3) {
        const point3d g{12 * deg, lat * deg, 0.0};
        const double k = parallel / (wgs.prime_vertical_radius_from_sine(std::sin(g.y)) * std::cos(g.y));
        EXPECT_EQ(p.convergence(g), 0.0) << lat;
        // The ratio makes the tolerance relative, which matters because k grows to nearly 50 at
        // latitude -89.
        EXPECT_NEAR(p.point_scale(g).first / k, 1.0, 1e-14) << lat;
        EXPECT_NEAR(p.point_scale(g).second, 1.0, 1e-14) << lat;
    }
}

}  // namespace projection_factors_tests
