// Inverses at the poles: a grid point within rounding (1 mm) beyond a pole gives the pole; one
// further out is refused with an error naming the point and the limit.

#include "TestAngles.h"
#include "geodesy-lib/operations/GeoErrors.h"
#include "geodesy-lib/projections/Albers.h"
#include "geodesy-lib/projections/AuthalicQ.h"
#include "geodesy-lib/projections/Bonne.h"
#include "geodesy-lib/projections/EquidistantCylindrical.h"
#include "geodesy-lib/projections/LambertAzimuthal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

using namespace Zel::geo2;

namespace {

struct pole_case {
    const char* what;
    std::shared_ptr<map_projection> projection;
    point3d pole;     // a geographic point at the pole
    point3d outward;  // unit grid direction leading away from the ellipsoid at that point
    // The grid point of the pole where the forward gives none (the far pole of a polar Lambert
    // azimuthal is a circle); otherwise the forward of `pole`.
    std::optional<point3d> grid = std::nullopt;
};

// The grid direction from `from` towards `to`, as a unit vector.
point3d towards(const point3d& from, const point3d& to)
{
    const double d = std::hypot(to.x - from.x, to.y - from.y);
    return {(to.x - from.x) / d, (to.y - from.y) / d, 0.0};
}

}  // namespace

TEST(PoleInverses, RoundingGivesThePoleAndBeyondNamesThePointAndTheLimit)
{
    const datum_ellipsoid wgs = datum_ellipsoid::wgs_84();
    const datum_ellipsoid grs = datum_ellipsoid::grs_1980();
    auto albers = std::make_shared<albers_equal_area>(grs, coordinate_pair{-96 * deg, 23 * deg},
                                                      coordinate_pair{100.0, 200.0}, 1.0, 29.5 * deg, 45.5 * deg);
    // The pole is an arc about the cone's apex, which lies on the central meridian.
    const point3d albers_pole = albers->forward({-50 * deg, 90 * deg, 0});
    const point3d on_meridian = albers->forward({-96 * deg, 90 * deg, 0});
    const double dx = albers_pole.x - on_meridian.x;
    const double apex_y = (dx * dx + albers_pole.y * albers_pole.y - on_meridian.y * on_meridian.y) /
                          (2 * (albers_pole.y - on_meridian.y));
    const point3d apex{on_meridian.x, apex_y, 0.0};
    auto laea = std::make_shared<lambert_azimuthal_equal_area>(wgs, coordinate_pair{-40 * deg, 90 * deg},
                                                               coordinate_pair{2000.0, 3000.0}, 1.0);
    // The far pole of the north polar form: the circle of radius a sqrt(2 qp) about the origin,
    // here on the meridian 30 E (70 degrees from the central meridian).
    const double far_radius = wgs.semi_major_axis * std::sqrt(2 * authalic_q_of_sine(1.0, wgs.eccentricity));
    const point3d far_pole{2000.0 + far_radius * std::sin(70 * deg), 3000.0 - far_radius * std::cos(70 * deg), 0.0};
    const pole_case cases[] = {
        {"equidistant cylindrical north",
         std::make_shared<equidistant_cylindrical>(wgs, 0.0, 0.0, coordinate_pair{0.0, 0.0}),
         {10 * deg, 90 * deg, 0},
         {0, 1, 0}},
        {"equidistant cylindrical south, offset origin",
         std::make_shared<equidistant_cylindrical>(wgs, coordinate_pair{5 * deg, 30 * deg},
                                                   coordinate_pair{1000.0, 2000.0}, 1.0),
         {-20 * deg, -90 * deg, 0},
         {0, -1, 0}},
        {"equidistant cylindrical (spherical) north",
         std::make_shared<equidistant_cylindrical_spherical>(wgs, coordinate_pair{5 * deg, 10 * deg}, 30 * deg,
                                                             coordinate_pair{100.0, 200.0}, 1.0),
         {40 * deg, 90 * deg, 0},
         {0, 1, 0}},
        {"equidistant cylindrical (spherical) south",
         std::make_shared<equidistant_cylindrical_spherical>(wgs, coordinate_pair{5 * deg, 10 * deg}, 30 * deg,
                                                             coordinate_pair{100.0, 200.0}, 1.0),
         {40 * deg, -90 * deg, 0},
         {0, -1, 0}},
        {"Bonne north",
         std::make_shared<bonne>(grs, coordinate_pair{20 * deg, 45 * deg}, coordinate_pair{1000.0, 2000.0}, 0),
         {22 * deg, 90 * deg, 0},
         {0, 1, 0}},
        {"Albers north pole circle", albers, {-50 * deg, 90 * deg, 0}, towards(albers_pole, apex)},
        {"Lambert azimuthal (north polar) at the south pole",
         laea,
         {30 * deg, -90 * deg, 0},
         towards({2000.0, 3000.0, 0}, far_pole),
         far_pole},
    };
    for (const pole_case& c : cases) {
        const map_projection& p = *c.projection;
        const auto reverse = p.inverse();
        const point3d at_pole = c.grid ? *c.grid : p.forward(c.pole);
        const double sign = c.pole.y > 0 ? 1.0 : -1.0;
        const auto beyond = [&](double metres) {
            return point3d{at_pole.x + c.outward.x * metres, at_pole.y + c.outward.y * metres, 7.0};
        };
        EXPECT_NEAR(reverse->forward(at_pole).y, sign * std::numbers::pi / 2, 1e-12) << c.what;
        // Rounded to the millimetre: the pole itself.
        for (double rounding : {1e-4, 4e-4, 9e-4})
            EXPECT_EQ(reverse->forward(beyond(rounding)).y, sign * std::numbers::pi / 2) << c.what << " " << rounding;
        // Further out: refused, naming the point, the distance and the limit.
        const point3d far = beyond(0.0125);
        try {
            (void)reverse->forward(far);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const undefined_result& e) {
            const std::string text = e.what();
            char point[96];
            std::snprintf(point, sizeof point, "the point (%.4f, %.4f)", far.x, far.y);
            EXPECT_EQ(text.rfind(result_not_defined_message, 0), 0u) << text;
            EXPECT_NE(text.find(point), std::string::npos) << text;
            EXPECT_NE(text.find(sign > 0 ? "beyond the north pole" : "beyond the south pole"), std::string::npos)
                << text;
            EXPECT_NE(text.find("0.012"), std::string::npos) << text;  // 12.5 mm beyond, to the tenth of a mm
            EXPECT_NE(text.find("is limited to"), std::string::npos) << text;
            EXPECT_EQ(e.reason(), result_reason::outside_domain) << c.what;
        }
    }

    // The limit as a number: the quarter meridian of WGS 84 (GeographicLib 10001965.729 m).
    const equidistant_cylindrical world(wgs, 0.0, 0.0, {0.0, 0.0});
    try {
        (void)world.inverse()->forward({0.0, 10001966.0, 0});
        ADD_FAILURE() << "no error";
    } catch (const undefined_result& e) {
        EXPECT_STREQ(e.what(), "geo2::error: result not defined: the point (0.0000, 10001966.0000) lies 0.2707 m "
                               "beyond the north pole; the northing is limited to 10001965.7293");
    }
}
