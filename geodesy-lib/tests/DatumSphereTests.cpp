/*
 * Tests a sphere used as a datum figure, on its own and as the base of projections. A datum_sphere
 * carries a name, unit and area besides its radius, and falls back to metres and the whole world
 * when given unusable ones. A projection item turns it into an ellipsoid with equal axes and zero
 * eccentricity, and pseudo_mercator then takes its radius as the auxiliary sphere. Bad radii are
 * accepted at construction and refused when a point is projected.
 */
#include "TestAngles.h"
#include "geodesy-lib/definitions/DatumSphere.h"
#include "geodesy-lib/definitions/ProjectionItem.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/projections/Mercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Zel::geo2;

namespace {

// Used both for a new sphere and for one given an unusable area. The bounds are compared exactly,
// so the default must hold these very doubles and not degrees converted with a rounding error.
void expect_world_area(const datum_sphere& s)
{
    EXPECT_EQ(s.area().name(), "World");
    EXPECT_EQ(s.area().alias(), "");
    EXPECT_EQ(s.area().authority_name(), "EPSG");
    EXPECT_EQ(s.area().authority_code(), 1262);
    EXPECT_EQ(s.area().west, -pi);
    EXPECT_EQ(s.area().east, pi);
    EXPECT_EQ(s.area().south, -pi / 2);
    EXPECT_EQ(s.area().north, pi / 2);
}

// The definition part alone, without derived values.
struct bare_projection_item : projection_item {
    using projection_item::projection_item;
    void update() override {}
};
}  // namespace

TEST(DatumSphere, NamedSphereInMetresOverTheWorld)
{
    const datum_sphere s("spherical", 6371007.0);
    EXPECT_EQ(s.radius, 6371007.0);
    EXPECT_EQ(s.name(), "spherical");
    EXPECT_EQ(s.authority_name(), "");
    // -1 stands for a sphere that has no authority code.
    EXPECT_EQ(s.authority_code(), -1);
    EXPECT_EQ(s.status(), 0);
    EXPECT_EQ(s.unit().name(), unit_of_measure::meter().name());
    EXPECT_EQ(s.unit().authority_code(), 9001);
    EXPECT_EQ(s.unit().factor, 1.0);
    expect_world_area(s);

    // Copies keep every part; a sliced copy keeps the radius.
    const datum_sphere copy = s;
    EXPECT_EQ(copy.name(), "spherical");
    EXPECT_EQ(copy.radius, 6371007.0);
    const sphere plain = s;
    EXPECT_EQ(plain.radius, 6371007.0);
}

TEST(DatumSphere, UnsetUnitAndInvertedAreaFallBackToTheDefaults)
{
    datum_sphere s("ball", 1000.0);
    unit_of_measure unset = unit_of_measure::foot();
    // The unit still has the foot's name and code but no usable factor. set_unit must then store
    // the metre, code 9001, and not a foot with a repaired factor.
    unset.factor = 0.0;
    s.set_unit(unset);
    EXPECT_EQ(s.unit().authority_code(), 9001);

    s.set_area(radian_area(1.0, 0.5, -1.0, -0.5));
    expect_world_area(s);
}

TEST(DatumSphere, ProjectionItemTakesASphericalDatumEllipsoid)
{
    const datum_sphere s("Mean sphere", 6371007.0);
    // The arguments are the figure, the origin as longitude and latitude, the false origin and the
    // scale factor.
    const bare_projection_item item(s, {0.1, 0.2}, {500000.0, 1000000.0}, 0.9996);
    const datum_ellipsoid& e = item.get_ellipsoid();
    EXPECT_EQ(e.name(), "Mean sphere");
    EXPECT_EQ(e.semi_major_axis, 6371007.0);
    EXPECT_EQ(e.semi_minor_axis, 6371007.0);
    EXPECT_EQ(e.flattening, 0.0);
    EXPECT_EQ(e.eccentricity, 0.0);
    EXPECT_EQ(e.eccentricity_squared, 0.0);
    EXPECT_EQ(e.second_eccentricity_squared, 0.0);
    EXPECT_EQ(item.get_origin(), (coordinate_pair{0.1, 0.2}));
    EXPECT_EQ(item.get_false_origin(), (coordinate_pair{500000.0, 1000000.0}));
    EXPECT_EQ(item.get_scale_factor(), 0.9996);
    // The scale factor applies to the two horizontal axes; the third stays 1, so heights are not
    // scaled.
    EXPECT_EQ(item.get_axis_scales()[0], 0.9996);
    EXPECT_EQ(item.get_axis_scales()[1], 0.9996);
    EXPECT_EQ(item.get_axis_scales()[2], 1.0);
    // The auxiliary radius is a derived value, and the empty update() leaves it at 0.
    EXPECT_EQ(item.get_auxiliary_sphere_radius(), 0.0);
    EXPECT_EQ(item.get_variant(), 0);
    // The unit ids are present through the item's named units; every other id is unset.
    for (int id = 0; id < projection_parameter_count; ++id)
        EXPECT_EQ(item.is_present(id),
                  id >= projection_parameter_linear_unit_name && id <= projection_parameter_scale_unit_factor)
            << id;
}

TEST(DatumSphere, PseudoMercatorOnASphereAgreesWithProj)
{
    const datum_sphere s("spherical", 6371007.0);
    struct Case {
        coordinate_pair origin;
        coordinate_pair false_origin;
        double k0;
        double easting;
        double northing;
    };
    // echo "-100.333333333 24.381787 0 0" | cct -d 6 +proj=merc +R=6371007 [+lon_0=-90 +x_0=500000 +y_0=1000000
    // +k_0=0.9996]; +proj=webmerc +R=6371007 gives the same first row.
    const Case cases[] = {
        {{0.0, 0.0}, {0.0, 0.0}, 1.0, -11156569.897996, 2796869.942311},
        {{-90 * deg, 0.0}, {500000.0, 1000000.0}, 0.9996, -648555.898210, 3795751.194334},
    };
    const point3d g{-100.333333333 * deg, 24.381787 * deg, 12.5};
    // The second row follows from the first: its northing is 2796869.942 * 0.9996 + 1000000 =
    // 3795751.194. Its easting uses the longitude difference -10.333 degrees: 500000 - 1148555.898
    // = -648555.898.
    for (const Case& c : cases) {
        const pseudo_mercator p(s, c.origin, c.false_origin, c.k0);
        EXPECT_EQ(p.get_auxiliary_sphere_radius(), 6371007.0);
        EXPECT_EQ(p.get_variant(), 1);
        // A scale factor of 1 counts as not given, so the parameter is present in the second case
        // alone.
        EXPECT_EQ(p.is_present(projection_parameter_scale_factor), c.k0 != 1.0);
        const point3d out = p.forward(g);
        EXPECT_NEAR(out.x, c.easting, 1e-6);
        EXPECT_NEAR(out.y, c.northing, 1e-6);
        EXPECT_EQ(out.z, g.z);

        // The inverse is built twice, directly from the parameters and through inverse(). Both
        // must give identical doubles, so the comparison between them has no tolerance.
        const reverse_pseudo_mercator r(s, c.origin, c.false_origin, c.k0);
        const point3d back = r.forward(out);
        EXPECT_NEAR(back.x, g.x, 1e-14);
        EXPECT_NEAR(back.y, g.y, 1e-14);
        const point3d via_inverse = p.inverse()->forward(out);
        EXPECT_EQ(via_inverse.x, back.x);
        EXPECT_EQ(via_inverse.y, back.y);
    }
}

TEST(DatumSphere, PseudoMercatorStandardParallelFormOnASphere)
{
    const datum_sphere s("spherical", 6378137.0);
    const pseudo_mercator p(s, {0.0, 0.0}, 30 * deg, {0.0, 0.0}, 1.0);
    // The constructor chosen sets the variant: 1 for the form with an origin only, 2 when a
    // standard parallel is passed as well.
    EXPECT_EQ(p.get_variant(), 2);
    EXPECT_EQ(p.get_standard_parallel_1(), 30 * deg);
    EXPECT_TRUE(p.is_present(projection_parameter_standard_parallel_1));
    EXPECT_EQ(p.get_ellipsoid().name(), "spherical");
    EXPECT_EQ(p.get_auxiliary_sphere_radius(), 6378137.0);
    // On a sphere the pseudo-Mercator is conformal: equal scales 1/cos(phi).
    const auto [k, h] = p.point_scale({0.3, 60 * deg, 0});
    // 1 / cos(60°) = 2. The 30 degree parallel does not enter the scales; with it they would be
    // cos(30°) / cos(60°) = 1.73.
    EXPECT_NEAR(k, 2.0, 1e-12);
    EXPECT_NEAR(h, 2.0, 1e-12);
}

TEST(DatumSphere, PseudoMercatorOnAZeroSphereRefuses)
{
    for (double radius : {0.0, -6371007.0}) {
        // Building the projection must not throw, for a zero or a negative radius; the refusal
        // comes from forward, in either direction.
        const pseudo_mercator p(datum_sphere("bad", radius), {0.0, 0.0}, {0.0, 0.0}, 1.0);
        EXPECT_THROW(p.forward({0.1, 0.2, 0.0}), geo_error) << radius;
        EXPECT_THROW(p.inverse()->forward({1000.0, 2000.0, 0.0}), geo_error) << radius;
    }
}
