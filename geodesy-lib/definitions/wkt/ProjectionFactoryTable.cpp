// The projection table of the projection factory: one builder per projection kind. A projection
// class joins the factory with one function here and one line in the table.

#include "geodesy-lib/definitions/wkt/ProjectionFactory.h"

#include "geodesy-lib/projections/Albers.h"
#include "geodesy-lib/projections/Bonne.h"
#include "geodesy-lib/projections/Cassini.h"
#include "geodesy-lib/projections/HotineObliqueMercator.h"
#include "geodesy-lib/projections/EquidistantCylindrical.h"
#include "geodesy-lib/projections/LambertAzimuthal.h"
#include "geodesy-lib/projections/LambertConic.h"
#include "geodesy-lib/projections/Mercator.h"
#include "geodesy-lib/projections/NewZealandMapGrid.h"
#include "geodesy-lib/projections/ObliqueStereographic.h"
#include "geodesy-lib/projections/PolarStereographic.h"
#include "geodesy-lib/projections/TangentPlane.h"
#include "geodesy-lib/projections/Polyconic.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <cmath>
#include <numbers>

namespace Zel::geo2::wkt {

namespace {

namespace k = projection_kinds;

// Like the other builders, takes its numbers through the request, so they are already in radians
// and metres. For central_meridian 15 degrees, false_easting 500000 m and scale_factor 0.9996 it
// passes (0.2618, 0), (500000, 0) and 0.9996; the parameters left out became 0.
std::unique_ptr<map_projection> build_transverse_mercator(const projection_request& r)
{
    return std::make_unique<transverse_mercator>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

// Passes the same values as the builder above, with no change of sign; the south orientation is
// told to the class by the last argument alone.
std::unique_ptr<map_projection> build_transverse_mercator_south(const projection_request& r)
{
    return std::make_unique<transverse_mercator_south>(r.ellipsoid, r.origin(), r.false_origin(), r.scale(),
                                                       projection_orientation_south);
}

// A scale_factor in the definition is passed on here too; without one the scale is 1.
std::unique_ptr<map_projection> build_pseudo_mercator(const projection_request& r)
{
    return std::make_unique<pseudo_mercator>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

// This constructor has no variant tag and takes a scale; the tagged ones used below take a
// standard parallel in its place.
std::unique_ptr<map_projection> build_mercator_scale(const projection_request& r)
{
    return std::make_unique<mercator>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

// The standard parallel sets the scale, so scale_factor is not read. A name can lead here without
// standard_parallel_1 being given, and the parallel is then 0, the equator.
std::unique_ptr<map_projection> build_mercator_standard_parallel(const projection_request& r)
{
    return std::make_unique<mercator>(r.ellipsoid, mercator::variant_b, r.angle("central_meridian"),
                                      r.angle("standard_parallel_1"), r.false_origin());
}

std::unique_ptr<map_projection> build_mercator_false_origin(const projection_request& r)
{
    // A name with "variant c" leads here whether or not latitude_of_false_origin is given, hence
    // the fallback. The test is for presence, so a false-origin latitude given as 0 is kept.
    const double latitude =
        r.has("latitude_of_false_origin") ? r.angle("latitude_of_false_origin") : r.angle("latitude_of_origin");
    return std::make_unique<mercator>(r.ellipsoid, mercator::variant_c,
                                      coordinate_pair{r.angle("central_meridian"), latitude},
                                      r.angle("standard_parallel_1"), r.false_origin());
}

// The origin as (central meridian, latitude of origin), or from the "_of_center" names when given.
coordinate_pair origin_or_centre(const projection_request& r)
{
    // One "_of_center" name is enough to choose centre(), and both coordinates then come from that
    // pair of names; they are not mixed with the origin names.
    return r.has("latitude_of_center") || r.has("longitude_of_center") ? r.centre() : r.origin();
}

// "latitude_of_false_origin" and "longitude_of_false_origin" where given.
coordinate_pair false_origin_position(const projection_request& r)
{
    // Each coordinate is replaced on its own. With central_meridian -99 and
    // latitude_of_false_origin 28 degrees, and no longitude_of_false_origin, the result is (-99,
    // 28) degrees, held in radians.
    coordinate_pair o = origin_or_centre(r);
    if (r.has("longitude_of_false_origin"))
        o.first = r.angle("longitude_of_false_origin");
    if (r.has("latitude_of_false_origin"))
        o.second = r.angle("latitude_of_false_origin");
    return o;
}

// With a single parallel, the latitude of origin is itself the standard parallel, and the scale
// applies along it.
std::unique_ptr<map_projection> build_lambert_1sp(const projection_request& r)
{
    return std::make_unique<lambert_conic_conformal_1sp>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

// The arguments match build_lambert_1sp exactly; the choice of class makes the difference.
std::unique_ptr<map_projection> build_lambert_1sp_west(const projection_request& r)
{
    return std::make_unique<lambert_conic_conformal_1sp_west>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

// Shared by the table entries for the three Lambert two-parallel forms and Albers. A class used
// here needs a constructor with this argument order; a mismatch shows up as a compile error when
// the table instantiates the template. The scale is 1 unless the definition gives one.
template <class Projection>
std::unique_ptr<map_projection> build_two_parallels(const projection_request& r)
{
    return std::make_unique<Projection>(r.ellipsoid, false_origin_position(r), r.false_origin(), r.scale(),
                                        r.angle("standard_parallel_1"), r.angle("standard_parallel_2"));
}

std::unique_ptr<map_projection> build_polar_stereographic_scale(const projection_request& r)
{
    // A latitude of origin off the pole with no scale factor is the standard parallel.
    const coordinate_pair origin = r.origin();
    // The inner fabs treats both poles alike, and the tolerance absorbs rounding in the conversion
    // from degrees. A latitude of 70 degrees is 1.2217 rad, about 0.349 from pi / 2, so without
    // scale_factor it is taken as the parallel; -90 degrees goes on to the scale form below.
    if (std::fabs(std::fabs(origin.second) - std::numbers::pi / 2) > 1e-9 && !r.has("scale_factor"))
        return std::make_unique<polar_stereographic>(r.ellipsoid, origin.first, origin.second, r.false_origin());
    // Passing the origin as one pair selects the scale constructor; the call above passes
    // longitude and latitude as separate numbers to select the standard-parallel one.
    return std::make_unique<polar_stereographic>(r.ellipsoid, origin, r.false_origin(), r.scale());
}

// The first name present wins, even if its value is 0. The last fallback serves definitions
// recognised by their variant letter alone, which may give the parallel as latitude_of_origin.
double standard_parallel(const projection_request& r)
{
    if (r.has("standard_parallel_1"))
        return r.angle("standard_parallel_1");
    if (r.has("latitude_of_standard_parallel"))
        return r.angle("latitude_of_standard_parallel");
    return r.angle("latitude_of_origin");
}

// The parallel fixes the scale, so scale_factor is not passed on.
std::unique_ptr<map_projection> build_polar_stereographic_standard_parallel(const projection_request& r)
{
    return std::make_unique<polar_stereographic>(r.ellipsoid, r.angle("central_meridian"), standard_parallel(r),
                                                 r.false_origin());
}

std::unique_ptr<map_projection> build_polar_stereographic_false_origin(const projection_request& r)
{
    const coordinate_pair fo = r.false_origin();
    // The two false coordinates must stay separate arguments: passed as a pair, they would select
    // the constructor used by build_polar_stereographic_standard_parallel, and the code would
    // still compile.
    return std::make_unique<polar_stereographic>(r.ellipsoid, r.angle("central_meridian"), standard_parallel(r),
                                                 fo.first, fo.second);
}

// Receives the stereographic names that projection_kind() has not already taken as polar.
std::unique_ptr<map_projection> build_stereographic(const projection_request& r)
{
    return std::make_unique<stereographic>(r.ellipsoid, origin_or_centre(r), r.false_origin(), r.scale());
}

// Definitions may give the centre under either set of names. A latitude_of_center of 52 and
// longitude_of_center of 10 degrees arrive as (0.1745, 0.9076), longitude first.
std::unique_ptr<map_projection> build_lambert_azimuthal(const projection_request& r)
{
    return std::make_unique<lambert_azimuthal_equal_area>(r.ellipsoid, origin_or_centre(r), r.false_origin(),
                                                          r.scale());
}

std::unique_ptr<map_projection> build_cassini(const projection_request& r)
{
    return std::make_unique<cassini_soldner>(r.ellipsoid, origin_or_centre(r), r.false_origin(), r.scale());
}

std::unique_ptr<map_projection> build_polyconic(const projection_request& r)
{
    return std::make_unique<american_polyconic>(r.ellipsoid, origin_or_centre(r), r.false_origin(), r.scale());
}

// Both Bonne kinds build the same class and differ only in the orientation argument. This
// constructor takes no scale.
std::unique_ptr<map_projection> build_bonne(const projection_request& r)
{
    return std::make_unique<bonne>(r.ellipsoid, r.origin(), r.false_origin(), projection_orientation_north);
}

std::unique_ptr<map_projection> build_bonne_south(const projection_request& r)
{
    return std::make_unique<bonne>(r.ellipsoid, r.origin(), r.false_origin(), projection_orientation_south);
}

std::unique_ptr<map_projection> build_equidistant_cylindrical(const projection_request& r)
{
    // This constructor has no place for a latitude of origin, so it is used only when that
    // latitude is absent or 0. Comparing exactly is enough, because a zero stays exactly 0 through
    // the unit conversion.
    if (r.has("standard_parallel_1") && r.angle("latitude_of_origin") == 0.0)
        return std::make_unique<equidistant_cylindrical>(r.ellipsoid, r.angle("central_meridian"),
                                                         r.angle("standard_parallel_1"), r.false_origin());
    return std::make_unique<equidistant_cylindrical>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

std::unique_ptr<map_projection> build_equidistant_cylindrical_spherical(const projection_request& r)
{
    // Here the constructor takes the parallel together with the whole origin and the scale, so no
    // test of the latitude is needed.
    if (r.has("standard_parallel_1"))
        return std::make_unique<equidistant_cylindrical_spherical>(
            r.ellipsoid, r.origin(), r.angle("standard_parallel_1"), r.false_origin(), r.scale());
    return std::make_unique<equidistant_cylindrical_spherical>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

// The rectified grid angle defaults to the azimuth.
double rectified_grid_angle(const projection_request& r)
{
    // Tests for presence, so a grid angle given as 0 is kept and not replaced by the azimuth.
    return r.has("rectified_grid_angle") ? r.angle("rectified_grid_angle") : r.angle("azimuth");
}

// Calls the constructor without a variant tag; build_hotine_centre passes the same values with
// variant_b.
std::unique_ptr<map_projection> build_hotine_two_angle(const projection_request& r)
{
    return std::make_unique<hotine_oblique_mercator>(r.ellipsoid, origin_or_centre(r), r.false_origin(), r.scale(),
                                                     r.angle("azimuth"), rectified_grid_angle(r));
}

std::unique_ptr<map_projection> build_hotine_centre(const projection_request& r)
{
    return std::make_unique<hotine_oblique_mercator>(r.ellipsoid, hotine_oblique_mercator::variant_b,
                                                     origin_or_centre(r), r.false_origin(), r.scale(),
                                                     r.angle("azimuth"), rectified_grid_angle(r));
}

std::unique_ptr<map_projection> build_hotine_right_angle(const projection_request& r)
{
    // Azimuth and rectified grid angle are both fixed at 90 degrees, so neither is read from the
    // definition.
    constexpr double right = std::numbers::pi / 2;
    return std::make_unique<hotine_oblique_mercator>(r.ellipsoid, hotine_oblique_mercator::variant_b,
                                                     origin_or_centre(r), r.false_origin(), r.scale(), right, right);
}

std::unique_ptr<map_projection> build_new_zealand_map_grid(const projection_request& r)
{
    return std::make_unique<new_zealand_map_grid>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

std::unique_ptr<map_projection> build_tangent_plane(const projection_request& r)
{
    // height_of_origin takes precedence; with neither name given the height is 0. length()
    // converts it to metres, so 100 in a foot of factor 0.3048 becomes 30.48.
    const double height = r.has("height_of_origin") ? r.length("height_of_origin") : r.length("ellipsoidal_height");
    return std::make_unique<tangent_plane>(r.ellipsoid, r.origin(), r.false_origin(), r.scale(), height,
                                           r.angle("azimuth"));
}

// Takes no parameters from the request: the class is constructed from the ellipsoid alone.
std::unique_ptr<map_projection> build_plate_carree(const projection_request& r)
{
    return std::make_unique<plate_carree>(r.ellipsoid);
}

// Each key appears once, so the order of the entries does not matter. A kind that
// projection_kind() can answer but that is left out here still compiles, and create() then returns
// null for it.
constexpr projection_table_entry table[] = {
    {k::transverse_mercator, &build_transverse_mercator},
    {k::transverse_mercator_south, &build_transverse_mercator_south},
    {k::pseudo_mercator, &build_pseudo_mercator},
    {k::mercator_scale, &build_mercator_scale},
    {k::mercator_standard_parallel, &build_mercator_standard_parallel},
    {k::mercator_false_origin, &build_mercator_false_origin},
    {k::lambert_1sp, &build_lambert_1sp},
    {k::lambert_1sp_west, &build_lambert_1sp_west},
    {k::lambert_2sp, &build_two_parallels<lambert_conic_conformal_2sp>},
    {k::lambert_2sp_belgium, &build_two_parallels<lambert_conic_conformal_2sp_belgium>},
    {k::lambert_2sp_michigan, &build_two_parallels<lambert_conic_conformal_2sp_michigan>},
    {k::albers_equal_area, &build_two_parallels<albers_equal_area>},
    {k::polar_stereographic_scale, &build_polar_stereographic_scale},
    {k::polar_stereographic_standard_parallel, &build_polar_stereographic_standard_parallel},
    {k::polar_stereographic_false_origin, &build_polar_stereographic_false_origin},
    {k::stereographic, &build_stereographic},
    {k::lambert_azimuthal_equal_area, &build_lambert_azimuthal},
    {k::cassini_soldner, &build_cassini},
    {k::american_polyconic, &build_polyconic},
    {k::bonne, &build_bonne},
    {k::bonne_south, &build_bonne_south},
    {k::equidistant_cylindrical, &build_equidistant_cylindrical},
    {k::equidistant_cylindrical_spherical, &build_equidistant_cylindrical_spherical},
    {k::plate_carree, &build_plate_carree},
    {k::new_zealand_map_grid, &build_new_zealand_map_grid},
    {k::tangent_plane, &build_tangent_plane},
    {k::hotine_two_angle, &build_hotine_two_angle},
    {k::hotine_centre, &build_hotine_centre},
    {k::hotine_right_angle, &build_hotine_right_angle},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const projection_table_entry> projection_table() { return table; }

}  // namespace Zel::geo2::wkt
