// Every projection method of the library against PROJ at a grid of points over its domain
// (tests/support/tamsora/ProjSweep.h): the poles, a latitude of origin of +-90 degrees, the
// equator, the antimeridian, points beyond 90 degrees from the central meridian, azimuths of 0 and
// 90 degrees, cones close to a cylinder, spheres, scale factors other than 1 and false origins;
// and the definitions PROJ refuses.
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/ProjSweep.h>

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
#include "geodesy-lib/projections/TransverseMercator.h"

#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace projection_sweep_tests {

namespace library_sweep {

using namespace Zel::geo2;
// Library constructors take radians, hence the factor on their angles. PROJ strings and sweep
// windows stay in degrees.
constexpr double deg = proj_sweep::degree;

// Pairs a PROJ definition with a factory for the matching library projection. Nothing ties the two
// together, so a changed parameter has to be changed in both.
struct library_case {
    proj_sweep::sweep_case sweep;
    std::function<std::unique_ptr<map_projection>()> make;
    bool factors = true;  // false: the scales refer to another ellipsoid than PROJ's
};

// Wraps a projection and its inverse as the callbacks the sweep calls. The lambdas hold references
// to both arguments, so these must outlive the returned engine.
proj_sweep::engine engine_of(const map_projection& p, const transform& reverse)
{
    proj_sweep::engine e;
    e.forward = [&p](double lon, double lat, double& x, double& y) {
        point3d out;
        const point3d in{lon, lat, 0.0};
        // A nonzero return counts as no answer, and so does a NaN or infinite result further down,
        // even when the call itself reports success.
        if (p.forward_array(&in, &out, 1) != 0)
            return false;
        x = out.x;
        y = out.y;
        return std::isfinite(x) && std::isfinite(y);
    };
    // The inverse is a transform of its own, so its forward direction leads from the plane back to
    // longitude and latitude.
    e.inverse = [&reverse](double x, double y, double& lon, double& lat) {
        point3d out;
        const point3d in{x, y, 0.0};
        if (reverse.forward_array(&in, &out, 1) != 0)
            return false;
        lon = out.x;
        lat = out.y;
        return std::isfinite(lon) && std::isfinite(lat);
    };
    // point_scale fills k first and h second. An exception becomes a plain false, so a point
    // without factors does not abort the sweep.
    e.factors = [&p](double lon, double lat, double& gamma, double& k, double& h) {
        try {
            gamma = p.convergence({lon, lat, 0.0});
            std::tie(k, h) = p.point_scale({lon, lat, 0.0});
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    return e;
}

const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
const datum_ellipsoid intl = datum_ellipsoid::international_1924();
const datum_ellipsoid bessel = datum_ellipsoid::bessel_1841();
const datum_ellipsoid clarke = datum_ellipsoid::clarke_1866();
// The last argument is the inverse flattening, and the spheres pass 0.
const datum_ellipsoid sphere_6371("sphere", 6371000.0, 0.0);
const datum_ellipsoid sphere_6371007("sphere", 6371007.0, 0.0);

// Since 1 - e^2 equals (b/a)^2, the root is b/a and the result is (a - b)/a. For WGS 84, e^2 =
// 0.00669438 gives 0.00335281; a sphere gives 0.
double flattening(const datum_ellipsoid& e) { return 1.0 - std::sqrt(1.0 - e.eccentricity_squared); }

// The ellipsoid is given twice, as text for PROJ and as e for the sweep's axis and flattening, and
// both must name the same figure. The window is in degrees and may pass 180 so that west stays
// below east; extra holds further points as longitude, latitude.
proj_sweep::sweep_case sc(const std::string& name, const std::string& proj, const datum_ellipsoid& e, double west,
                          double east, double south, double north, std::vector<std::pair<double, double>> extra = {})
{
    return {name, proj, west, east, south, north, e.semi_major_axis, flattening(e), std::move(extra)};
}

std::vector<library_case> cases()
{
    std::vector<library_case> c;
    // Leaves factors at its default of true. A case that needs another setting changes c.back()
    // straight after its own add, before the next one is appended.
    const auto add = [&c](proj_sweep::sweep_case s, std::function<std::unique_ptr<map_projection>()> make) {
        c.push_back({std::move(s), std::move(make)});
    };
    // Transverse Mercator: a UTM zone over the whole globe (PROJ answers beyond 90 degrees), a
    // southern origin with k0 and a false origin. PROJ's tmerc is the same sixth-order series,
    // so it is the oracle of the series to 90 degrees from the central meridian; the series
    // itself leaves the exact projection beyond 65 degrees on the equator (0.2 mm there, 5 mm at
    // 70, 0.3 m at 75). Where PROJ stops (|eta'| > 2.62) the inverse is held to the forward.
    add(sc("tmerc utm 32", "+proj=utm +zone=32 +ellps=WGS84", wgs, -81, 99, -90, 90,
           {{99, -90}, {-171, 90}, {189, 30}}),
        [] {
            // Zone 32 has its central meridian at 32 * 6 - 183 = 9 degrees. The window reaches 90
            // degrees to either side, and the extra longitudes -171 and 189 both lie 180 degrees
            // away from it.
            return std::make_unique<transverse_mercator>(wgs, coordinate_pair{9 * deg, 0.0},
                                                         coordinate_pair{500000.0, 0.0}, 0.9996);
        });
    c.back().sweep.strict_refusals = false;  // PROJ stops where |eta| > 2.62 (86 degrees at the equator)
    // The window is 25 +- 90 degrees. The library takes the origin as longitude, latitude, while
    // the PROJ string names lat_0 first.
    add(sc("tmerc south origin k0", "+proj=tmerc +lat_0=-30 +lon_0=25 +k=0.9999 +x_0=-1000 +y_0=20000 +ellps=clrk66",
           clarke, -65, 115, -90, 90),
        [] {
            return std::make_unique<transverse_mercator>(clarke, coordinate_pair{25 * deg, -30 * deg},
                                                         coordinate_pair{-1000.0, 20000.0}, 0.9999);
        });
    c.back().sweep.strict_refusals = false;
    // The window stays within 60 degrees of the meridian at 3. The extra points add 90 degrees
    // (93), 180 degrees (-177) and both poles.
    add(sc("tmerc sphere", "+proj=tmerc +lat_0=10 +lon_0=3 +k=0.9996 +x_0=500000 +y_0=-100 +R=6371000", sphere_6371,
           -57, 63, -89, 88, {{93, 40}, {-177, -20}, {3, 90}, {3, -90}}),
        [] {
            return std::make_unique<transverse_mercator>(sphere_6371, coordinate_pair{3 * deg, 10 * deg},
                                                         coordinate_pair{500000.0, -100.0}, 0.9996);
        });
    c.back().sweep.strict_refusals = false;
    c.back().sweep.equator = false;  // PROJ's spherical form is 9.5 cm off there
    // A full turn around 110 degrees, from -70 to 290. Latitudes stop at 85 because the northing
    // grows without bound towards the poles.
    add(sc("mercator k0", "+proj=merc +lon_0=110 +k=0.997 +x_0=3900000 +y_0=900000 +ellps=bessel", bessel, -70, 290,
           -85, 85),
        [] {
            return std::make_unique<mercator>(bessel, coordinate_pair{110 * deg, 0.0},
                                              coordinate_pair{3900000.0, 900000.0}, 0.997);
        });
    add(sc("mercator sphere", "+proj=merc +lon_0=-30 +R=6371000", sphere_6371, -210, 150, -85, 85), [] {
        return std::make_unique<mercator>(sphere_6371, coordinate_pair{-30 * deg, 0.0}, coordinate_pair{0.0, 0.0}, 1.0);
    });
    // The scale of 1.0 is neutral here, as the parallels at 49 and 44 set the cone. The north pole
    // is its apex and belongs to the window; the south pole lies at infinity, so the window ends
    // at -89.
    add(sc("lcc 2sp", "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80", grs,
           -177, 183, -89, 90),
        [] {
            return std::make_unique<lambert_conic_conformal_2sp>(grs, coordinate_pair{3 * deg, 46.5 * deg},
                                                                 coordinate_pair{700000.0, 6600000.0}, 1.0, 49 * deg,
                                                                 44 * deg);
        });
    // Parallels at 0.5 and 2 degrees give a cone constant of only about sin(1.25 degrees) = 0.022,
    // so differences between nearly equal terms lose digits most easily here.
    add(sc("lcc 2sp near equator", "+proj=lcc +lat_0=0 +lon_0=0 +lat_1=0.5 +lat_2=2 +ellps=GRS80", grs, -180, 180, -60,
           90),
        [] {
            return std::make_unique<lambert_conic_conformal_2sp>(grs, coordinate_pair{0.0, 0.0},
                                                                 coordinate_pair{0.0, 0.0}, 1.0, 0.5 * deg, 2 * deg);
        });
    // The mirror image of the northern cones: the apex is the south pole, so the window includes
    // -90 and stops short of the north pole.
    add(sc("lcc 1sp south k0", "+proj=lcc +lat_0=-30 +lat_1=-30 +lon_0=-60 +k_0=0.9996 +x_0=10 +y_0=20 +ellps=GRS80",
           grs, -240, 120, -90, 80),
        [] {
            return std::make_unique<lambert_conic_conformal_1sp>(grs, coordinate_pair{-60 * deg, -30 * deg},
                                                                 coordinate_pair{10.0, 20.0}, 0.9996);
        });
    // Both poles are in the window because an equal-area cone maps each of them to a finite arc,
    // unlike the conformal cones above.
    add(sc("albers", "+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +x_0=10 +y_0=20 +ellps=GRS80", grs, -276,
           84, -90, 90),
        [] {
            return std::make_unique<albers_equal_area>(grs, coordinate_pair{-96 * deg, 23 * deg},
                                                       coordinate_pair{10.0, 20.0}, 1.0, 29.5 * deg, 45.5 * deg);
        });
    // With +no_uoff PROJ counts the false origin from the natural origin of the oblique line, not
    // from the projection centre. It therefore pairs with the constructor that takes no variant
    // argument; the cases below pass variant_b.
    add(sc("hotine a",
           "+proj=omerc +no_uoff +lat_0=57 +lonc=-133.6667 +alpha=323.1301 +gamma=323.1301 +k=0.9999 "
           "+x_0=5000000 +y_0=-5000000 +ellps=GRS80",
           grs, -170, -100, 30, 85),
        [] {
            return std::make_unique<hotine_oblique_mercator>(grs, coordinate_pair{-133.6667 * deg, 57 * deg},
                                                             coordinate_pair{5000000.0, -5000000.0}, 0.9999,
                                                             323.1301 * deg, 323.1301 * deg);
        });
    // PROJ computes this grid with its separate Swiss method, somerc, so the oracle does not share
    // the Hotine formulas. Azimuth and rectified grid angle are both 90 degrees.
    add(sc("hotine b azimuth 90 (LV03)",
           "+proj=somerc +lat_0=46.9524055555556 +lon_0=7.43958333333333 +k_0=1 +x_0=600000 +y_0=200000 +ellps=bessel",
           bessel, -20, 35, 30, 65, {{7.5, 47}}),
        [] {
            return std::make_unique<hotine_oblique_mercator>(
                bessel, hotine_oblique_mercator::variant_b,
                coordinate_pair{7.43958333333333 * deg, 46.9524055555556 * deg}, coordinate_pair{600000.0, 200000.0},
                1.0, 90 * deg, 90 * deg);
        });
    // With the centre on the equator and an azimuth of 90 degrees, the initial line runs along the
    // equator itself.
    add(sc("hotine b equatorial centre", "+proj=omerc +lat_0=0 +lonc=10 +alpha=90 +gamma=90 +k=1 +ellps=GRS80", grs,
           -20, 40, -40, 40),
        [] {
            return std::make_unique<hotine_oblique_mercator>(grs, hotine_oblique_mercator::variant_b,
                                                             coordinate_pair{10 * deg, 0.0}, coordinate_pair{0.0, 0.0},
                                                             1.0, 90 * deg, 90 * deg);
        });
    // Azimuth 0 lays the initial line along the meridian at 20 degrees. The window extends 20
    // degrees to either side of it.
    add(sc("hotine b azimuth 0", "+proj=omerc +lat_0=30 +lonc=20 +alpha=0 +gamma=0 +k=0.9999 +ellps=WGS84", wgs, 0, 40,
           -10, 70),
        [] {
            return std::make_unique<hotine_oblique_mercator>(wgs, hotine_oblique_mercator::variant_b,
                                                             coordinate_pair{20 * deg, 30 * deg},
                                                             coordinate_pair{0.0, 0.0}, 0.9999, 0.0, 0.0);
        });
    // Cassini: PROJ's and the method's series fold (the easting stops growing along the
    // parallel) from 84.6 degrees from the central meridian at 60 degrees of latitude; within 84
    // they are a map.
    add(sc("cassini", "+proj=cass +lat_0=10.44 +lon_0=-61.33 +x_0=430000 +y_0=325000 +ellps=GRS80", grs, -145.33, 22.67,
           -89, 89, {{-61.33, 90}, {0, -90}}),
        [] {
            // The window is -61.33 +- 84 degrees, exactly the limit given above. The regular
            // latitudes end at 89, so the two poles come in as extra points.
            return std::make_unique<cassini_soldner>(grs, coordinate_pair{-61.33 * deg, 10.44 * deg},
                                                     coordinate_pair{430000.0, 325000.0}, 1.0);
        });
    // The equator needs its own branch in this projection, because the radius of a parallel's arc
    // grows with cot(latitude) and is infinite there. The window is -54 +- 90 degrees.
    add(sc("polyconic", "+proj=poly +lat_0=0 +lon_0=-54 +x_0=5000000 +y_0=10000000 +ellps=intl", intl, -144, 36, -89,
           89, {{-46.63, -23.55}, {-54, 89.9}}),
        [] {
            return std::make_unique<american_polyconic>(intl, coordinate_pair{-54 * deg, 0.0},
                                                        coordinate_pair{5000000.0, 10000000.0}, 1.0);
        });
    add(sc("oblique stereographic",
           "+proj=sterea +lat_0=52.1562 +lon_0=5.3876 +k=0.9999079 +x_0=155000 +y_0=463000 "
           "+ellps=bessel",
           bessel, -85, 95, -30, 90),
        [] {
            return std::make_unique<stereographic>(bessel, coordinate_pair{5.3876 * deg, 52.1562 * deg},
                                                   coordinate_pair{155000.0, 463000.0}, 0.9999079);
        });
    // The window is a full turn around 150 degrees. It also contains the antipode of the origin,
    // longitude -30 and latitude 35, where a stereographic projection has no finite image.
    add(sc("oblique stereographic sphere", "+proj=sterea +lat_0=-35 +lon_0=150 +k=0.9999 +R=6371000", sphere_6371, -30,
           330, -90, 50),
        [] {
            return std::make_unique<stereographic>(sphere_6371, coordinate_pair{150 * deg, -35 * deg},
                                                   coordinate_pair{0.0, 0.0}, 0.9999);
        });
    // The origin sits on the pole but the oblique class is used, not polar_stereographic, so its
    // formulas have to cope with a cosine of latitude that vanishes at the origin.
    add(sc("oblique stereographic at 90", "+proj=sterea +lat_0=90 +lon_0=0 +k=0.994 +x_0=2e6 +y_0=2e6 +ellps=GRS80",
           grs, -180, 180, -30, 90, {{0, 89}, {0, 0}}),
        [] {
            return std::make_unique<stereographic>(grs, coordinate_pair{0.0, 90 * deg},
                                                   coordinate_pair{2000000.0, 2000000.0}, 0.994);
        });
    // The southern counterpart, with a central meridian of 30 degrees to show that longitudes are
    // counted from it. PROJ's scale defaults to 1, which the factory passes explicitly.
    add(sc("oblique stereographic at -90", "+proj=sterea +lat_0=-90 +lon_0=30 +ellps=intl", intl, -150, 210, -90, 30),
        [] {
            return std::make_unique<stereographic>(intl, coordinate_pair{30 * deg, -90 * deg},
                                                   coordinate_pair{0.0, 0.0}, 1.0);
        });
    // Here the scale of 0.994 at the pole is given directly. The variant b case that follows gives
    // a standard parallel instead.
    add(sc("polar stereographic a", "+proj=stere +lat_0=90 +lon_0=0 +k=0.994 +x_0=2e6 +y_0=2e6 +ellps=intl", intl, -180,
           180, -30, 90, {{45, 85}, {2, -1}}),
        [] {
            return std::make_unique<polar_stereographic>(intl, coordinate_pair{0.0, 90 * deg},
                                                         coordinate_pair{2000000.0, 2000000.0}, 0.994);
        });
    add(sc("polar stereographic b", "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=0 +ellps=WGS84", wgs, -180, 180, -90,
           30),
        [] {
            // No scale and no latitude of origin are passed. The parallel at -71 degrees is the
            // only latitude given, so its sign alone can select the south pole.
            return std::make_unique<polar_stereographic>(wgs, 0.0, -71 * deg, coordinate_pair{0.0, 0.0});
        });
    // The extra points reach the north pole along two longitudes, 0 and 77. Both have to give the
    // same plane position, from which no longitude can be recovered.
    add(sc("laea oblique", "+proj=laea +lat_0=45 +lon_0=0 +ellps=GRS80", grs, -180, 180, -85, 90, {{0, 90}, {77, 90}}),
        [] {
            return std::make_unique<lambert_azimuthal_equal_area>(grs, coordinate_pair{0.0, 45 * deg},
                                                                  coordinate_pair{0.0, 0.0}, 1.0);
        });
    // A full turn around 10 degrees, from -170 to 190, with a false origin. The extra points add
    // one at 64.1 degrees north and the pole on the central meridian.
    add(sc("laea etrs89", "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80", grs, -170, 190, -80,
           90, {{-21.9, 64.1}, {10, 90}}),
        [] {
            return std::make_unique<lambert_azimuthal_equal_area>(grs, coordinate_pair{10 * deg, 52 * deg},
                                                                  coordinate_pair{4321000.0, 3210000.0}, 1.0);
        });
    // The antipode of the origin lies at longitude 160 on the equator, where the azimuth is
    // undefined. The window of -20 +- 179 degrees stops one degree short of it on both sides.
    add(sc("laea equatorial", "+proj=laea +lat_0=0 +lon_0=-20 +ellps=WGS84", wgs, -199, 159, -89.99, 89.99), [] {
        return std::make_unique<lambert_azimuthal_equal_area>(wgs, coordinate_pair{-20 * deg, 0.0},
                                                              coordinate_pair{0.0, 0.0}, 1.0);
    });
    // The south pole is the antipode here and spreads over the whole outer circle of the map, yet
    // the window includes it.
    add(sc("laea north polar", "+proj=laea +lat_0=90 +lon_0=0 +ellps=GRS80", grs, -180, 180, -90, 90), [] {
        return std::make_unique<lambert_azimuthal_equal_area>(grs, coordinate_pair{0.0, 90 * deg},
                                                              coordinate_pair{0.0, 0.0}, 1.0);
    });
    add(sc("laea south polar sphere", "+proj=laea +lat_0=-90 +lon_0=0 +R=6371000", sphere_6371, -180, 180, -90, 90),
        [] {
            return std::make_unique<lambert_azimuthal_equal_area>(sphere_6371, coordinate_pair{0.0, -90 * deg},
                                                                  coordinate_pair{0.0, 0.0}, 1.0);
        });
    // The method is a polynomial fitted to New Zealand, so the window stays small. The extra point
    // at -176.63 is 183.37 degrees east, just 10.37 from the origin once the longitude is wrapped.
    add(sc("new zealand map grid", "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl", intl, 165,
           182, -48, -33, {{-176.63, -44}}),
        [] {
            return std::make_unique<new_zealand_map_grid>(intl, coordinate_pair{173 * deg, -41 * deg},
                                                          coordinate_pair{2510000.0, 6023150.0}, 1.0);
        });
    // The factory passes GRS 80 while PROJ and the sweep keep the International ellipsoid.
    // Agreement therefore requires the projection to compute with its own ellipsoid and not with
    // the one it is given.
    add(sc("new zealand map grid, grs80 given",
           "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl", intl, 165, 182, -48, -33),
        [] {
            return std::make_unique<new_zealand_map_grid>(grs, coordinate_pair{173 * deg, -41 * deg},
                                                          coordinate_pair{2510000.0, 6023150.0}, 1.0);
        });
    c.back().factors = false;
    add(sc("equidistant cylindrical sphere", "+proj=eqc +lat_ts=30 +lon_0=10 +x_0=100 +y_0=200 +R=6371007",
           sphere_6371007, -170, 190, -90, 90),
        [] {
            // This class takes a datum_sphere and has the parallel of true scale as a separate
            // argument. At 30 degrees, east-west distances are multiplied by cos 30 = 0.866.
            return std::make_unique<equidistant_cylindrical_spherical>(datum_sphere("sphere", 6371007.0),
                                                                       coordinate_pair{10 * deg, 0.0}, 30 * deg,
                                                                       coordinate_pair{100.0, 200.0}, 1.0);
        });
    // PROJ's lat_1 is the latitude of the library's origin pair. The window is -8 +- 179 degrees
    // and leaves out both poles.
    add(sc("bonne", "+proj=bonne +lat_1=39.5 +lon_0=-8 +x_0=1000 +y_0=2000 +ellps=bessel", bessel, -187, 171, -89, 89),
        [] {
            return std::make_unique<bonne>(bessel, coordinate_pair{-8 * deg, 39.5 * deg},
                                           coordinate_pair{1000.0, 2000.0}, projection_orientation_north);
        });
    return c;
}

}  // namespace library_sweep

TEST(ProjectionSweep, EveryMethodAgreesWithProjOverItsDomain)
{
#if !TAMSORA_HAVE_PROJ
    TAMSORA_ORACLE_MISSING("PROJ not found");
#else
    using namespace library_sweep;
    for (const library_case& c : cases()) {
        // p and reverse are named locals because the engine only refers to them and they have to
        // live until run returns.
        const std::unique_ptr<map_projection> p = c.make();
        const std::unique_ptr<transform> reverse = p->inverse();
        proj_sweep::engine e = engine_of(*p, *reverse);
        // Takes the callback away, so that scales belonging to different ellipsoids are not
        // compared.
        if (!c.factors)
            e.factors = nullptr;
        proj_sweep::run("library", c.sweep, e);
    }
#endif
}

// The definitions PROJ refuses give no point: UTM on a sphere, an oblique stereographic whose
// conformal sphere cannot be built.
TEST(ProjectionSweep, DefinitionsProjRefusesGiveNoPoint)
{
#if !TAMSORA_HAVE_PROJ
    TAMSORA_ORACLE_MISSING("PROJ not found");
#else
    using namespace library_sweep;
    // The third argument is a / (a - b) with b = 0.9, or about 1.00009, which makes the flattening
    // 0.99991. Being a local, thin is captured by its factory; the other ellipsoids are visible at
    // namespace scope.
    const datum_ellipsoid thin("thin", 9999.0, 9999.0 / (9999.0 - 0.9));
    const std::vector<library_case> refused = {
        {sc("utm on a sphere", "+proj=utm +zone=31 +R=6371000", sphere_6371, -3, 9, -80, 84),
         [] {
             // The sphere alone must not cause the refusal: the tmerc sphere case above uses the
             // same sphere, meridian and scale and has to work. It differs in its latitude of
             // origin, 10 degrees, and its false northing, -100.
             return std::make_unique<transverse_mercator>(sphere_6371, coordinate_pair{3 * deg, 0.0},
                                                          coordinate_pair{500000.0, 0.0}, 0.9996);
         }},
        {sc("oblique stereographic on a = 9999, b = 0.9", "+proj=sterea +lat_0=45 +a=9999 +b=0.9", thin, -30, 30, 0,
            80),
         [thin] {
             return std::make_unique<stereographic>(thin, coordinate_pair{0.0, 45 * deg}, coordinate_pair{0.0, 0.0},
                                                    1.0);
         }},
    };
    for (const library_case& c : refused) {
        const std::unique_ptr<map_projection> p = c.make();
        EXPECT_FALSE(p->problem().empty()) << c.sweep.name;
        // inverse() has to return an object even for a refused definition, since it is
        // dereferenced in the next step.
        const std::unique_ptr<transform> reverse = p->inverse();
        proj_sweep::run("library", c.sweep, engine_of(*p, *reverse), true);
    }
#endif
}

}  // namespace projection_sweep_tests
