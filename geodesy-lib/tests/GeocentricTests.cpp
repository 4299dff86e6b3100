/*
 * Checks the transform chain and the conversion between geographic and geocentric coordinates
 * against hand-made sums, values printed by CartConvert and the way back through the inverse. Two
 * small transforms that touch x alone make the order of a chain visible in simple arithmetic.
 * Geographic points hold longitude, latitude and height in x, y and z, with the angles in radians.
 * The last tests settle refusals: a bad single point throws, while a batch call leaves NaN in the
 * bad point.
 */
#include "TestAngles.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/operations/Geocentric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

using namespace Zel::geo2;

namespace {

// Scales x by a factor; its inverse divides.
class scale_x : public transform {
public:
    explicit scale_x(double f) : factor(f) {}
    point3d forward(const point3d& in) const override { return {in.x * factor, in.y, in.z}; }
    std::unique_ptr<transform> clone() const override { return std::make_unique<scale_x>(factor); }
    std::unique_ptr<transform> inverse() const override { return std::make_unique<scale_x>(1.0 / factor); }
    // The kinds carry the factor cut to a whole number, so a test can tell which step stands at an
    // end: factor 2 gives 102 and 202, its inverse 0.5 gives 100 and 200.
    int source_kind() const override { return 100 + static_cast<int>(factor); }
    int target_kind() const override { return 200 + static_cast<int>(factor); }
    double factor;
};

// Shifts x by an amount; its inverse shifts back. Both kinds are left to the base class, and a
// chain ending in this step is expected to report target kind 0.
class add_x : public transform {
public:
    explicit add_x(double d) : delta(d) {}
    point3d forward(const point3d& in) const override { return {in.x + delta, in.y, in.z}; }
    std::unique_ptr<transform> clone() const override { return std::make_unique<add_x>(delta); }
    std::unique_ptr<transform> inverse() const override { return std::make_unique<add_x>(-delta); }
    double delta;
};
}  // namespace

TEST(Combine, AppliesInOrderAndInvertsInReverseOrder)
{
    const combine empty;
    EXPECT_EQ(empty.forward({1, 2, 3}), (point3d{1, 2, 3}));
    EXPECT_EQ(empty.source_kind(), 0);
    EXPECT_EQ(empty.target_kind(), 0);
    EXPECT_EQ(static_cast<const combine&>(*empty.inverse()).size(), 0u);

    // Both arguments are temporaries that die at the end of this line, so the chain has to keep
    // copies of its own.
    combine chain(scale_x(2.0), add_x(3.0));  // (x * 2) + 3
    EXPECT_EQ(chain.forward({1, 0, 0}).x, 5.0);
    EXPECT_EQ(chain.source_kind(), 102);
    EXPECT_EQ(chain.target_kind(), 0);
    auto inverse = chain.inverse();
    EXPECT_EQ(inverse->forward({5, 0, 0}).x, 1.0);
    EXPECT_EQ(chain.forward({1, 0, 0}).x, 5.0);  // unchanged
    chain.reverse();
    EXPECT_EQ(chain.forward({5, 0, 0}).x, 1.0);
    EXPECT_EQ(chain.target_kind(), 200);  // the inverted scale, 1/2, comes last
    // After the reversal, step 0 is the shift by -3. With that gone and +1 put in front, x = 1
    // becomes (1 + 1) * 0.5 = 1.
    chain.erase(0);
    EXPECT_EQ(chain.size(), 1u);
    chain.insert(0, std::make_unique<add_x>(1.0));
    EXPECT_EQ(chain.forward({1, 0, 0}).x, 1.0);
    EXPECT_EQ(chain.type_code(), four_cc("comb"));
}

TEST(Geocentric, ForwardAgreesWithCartConvert)
{
    // CartConvert lists latitude before longitude, the points here the other way round, so its
    // first two numbers appear swapped below.
    const geographic_to_geocentric wgs(datum_ellipsoid::wgs_84());
    // CartConvert -p 9: "53.80939444444444 2.12955 73" -> 3771793.967641783 140253.341899613 5124304.349350536.
    const point3d p = wgs.forward({2.12955 * deg, 53.80939444444444 * deg, 73.0});
    EXPECT_NEAR(p.x, 3771793.967641783, 1e-8);
    EXPECT_NEAR(p.y, 140253.341899613, 1e-8);
    EXPECT_NEAR(p.z, 5124304.349350536, 1e-8);
    // CartConvert -p 9: "-89.9 45 100" -> 7898.076358920 7898.076358920 -6356842.566957005.
    const point3d s = wgs.forward({45 * deg, -89.9 * deg, 100.0});
    EXPECT_NEAR(s.x, 7898.076358920, 1e-8);
    EXPECT_NEAR(s.z, -6356842.566957005, 1e-8);

    const geographic_to_geocentric grs(datum_ellipsoid::grs_1980());
    EXPECT_EQ(grs.forward({0, 0, 0}), (point3d{6378137.0, 0.0, 0.0}));
    EXPECT_EQ(grs.inverse()->forward({6378137.0, 0.0, 0.0}), (point3d{0.0, 0.0, 0.0}));
    EXPECT_EQ(grs.method_code(), 9602);
    EXPECT_EQ(grs.inverse()->method_code(), -9602);
    EXPECT_EQ(grs.inverse()->method_name(), "Geocentric to Geographic");
    EXPECT_EQ(grs.inverse()->type_code(), four_cc("ctog"));
}

TEST(Geocentric, InverseIsExactOnAndNearTheAxisAndTheEquator)
{
    const ellipsoid e = datum_ellipsoid::wgs_84();
    const geocentric_to_geographic inv(e);
    const double b = e.semi_minor_axis;
    // On the axis.
    const point3d north = inv.forward({0, 0, b});
    EXPECT_EQ(north.x, 0.0);
    EXPECT_EQ(north.y, pi / 2);
    EXPECT_NEAR(north.z, 0.0, 1e-9);
    const point3d south = inv.forward({0, 0, -b});
    EXPECT_EQ(south.y, -pi / 2);
    EXPECT_NEAR(south.z, 0.0, 1e-9);
    // CartConvert -r -p 12: "0.01 0 b" -> 89.999999910469654 0 0 (height to 1e-10 m), and
    // "0.001 0 -b" -> -89.999999991046963.
    const point3d near_axis = inv.forward({0.01, 0, b});
    EXPECT_NEAR(near_axis.y / deg, 89.999999910469654, 1e-13);
    EXPECT_NEAR(near_axis.z, 0.0, 1e-9);
    const point3d closer = inv.forward({0.001, 0, -b});
    EXPECT_NEAR(closer.y / deg, -89.999999991046963, 1e-13);
    EXPECT_NEAR(closer.z, 0.0, 1e-9);
    // Just off the equatorial plane the latitude is that of the point, not 0.
    const point3d equator = inv.forward({6378137.0, 0.0, 0.0005});
    // Distance from the plane over the meridian radius: 0.0005 / 6335439 is about 7.9e-11 radians,
    // far more than the tolerance.
    EXPECT_NEAR(equator.y, 0.0005 / e.meridian_radius(0.0), 1e-15);
    EXPECT_NEAR(equator.z, 0.0, 1e-9);
    const point3d centre = inv.forward({0, 0, 0});
    // No direction is preferred at the centre; the expected answer is a point under the equator,
    // hence the height -a and not -b.
    EXPECT_EQ(centre.y, 0.0);
    EXPECT_EQ(centre.z, -e.semi_major_axis);
}

TEST(Geocentric, RoundTripsAtAllLatitudesAndHeights)
{
    const ellipsoid e = datum_ellipsoid::bessel_1841();
    const geographic_to_geocentric fwd(e);
    const geocentric_to_geographic inv(e);
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> lon(-pi, pi), lat(-pi / 2, pi / 2), height(-10000.0, 40000000.0);
    double worst_angle = 0.0, worst_height = 0.0;
    for (int i = 0; i < 20000; ++i) {
        // One latitude in ten lies within 6e-9 radians of a pole, on the side the random sign
        // picks; i = 0 is the pole itself. Two heights in three are shrunk to between -1 and 4000
        // metres.
        const point3d g{lon(random), i % 10 == 0 ? std::copysign(pi / 2 - 1e-9 * (i % 7), lat(random)) : lat(random),
                        i % 3 == 0 ? height(random) : height(random) * 1e-4};
        const point3d r = inv.forward(fwd.forward(g));
        // The remainder makes -pi and pi count as the same longitude. The cosine shrinks the
        // difference towards the poles, where longitude loses its meaning and would otherwise
        // swamp the result.
        const double dl = std::fabs(std::remainder(r.x - g.x, 2 * pi)) * std::cos(g.y);
        worst_angle = std::fmax(worst_angle, std::fmax(dl, std::fabs(r.y - g.y)));
        worst_height = std::fmax(worst_height, std::fabs(r.z - g.z) / std::fmax(1.0, std::fabs(g.z) * 1e-9));
    }
    EXPECT_LT(worst_angle, 1e-14);
    EXPECT_LT(worst_height, 1e-6);
}

TEST(Geocentric, BadInputIsRefused)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const geographic_to_geocentric fwd(datum_ellipsoid::wgs_84());
    EXPECT_THROW(fwd.forward({0.1, 1.6, 0}), undefined_result);
    EXPECT_THROW(fwd.forward({nan, 0.1, 0}), undefined_result);
    EXPECT_THROW(fwd.inverse()->forward({1e6, nan, 0}), undefined_result);
    // The same array is input and output, so this covers conversion in place as well.
    point3d batch[2] = {{0.1, 0.2, 0.0}, {0.1, 0.2, nan}};
    EXPECT_EQ(fwd.forward_array(batch, batch, 2), 1u);
    EXPECT_TRUE(std::isnan(batch[1].z));
    EXPECT_FALSE(std::isnan(batch[0].z));
}

TEST(Geocentric, UnusableFiguresAreRefused)
{
    // Building the conversion and its inverse from an undefined figure works; the refusal comes
    // when a point is converted.
    const geographic_to_geocentric none(datum_ellipsoid::undefined("x"));
    EXPECT_THROW(none.forward({0.1, 0.2, 0}), undefined_result);
    EXPECT_THROW(none.inverse()->forward({6378137.0, 0.0, 0.0}), undefined_result);
}
