/*
 * Checks a map projection against PROJ by drawing seeded random positions over an area and
 * reporting each disagreement as a test failure. One helper judges forward, inverse and round trip
 * separately; the other starts from PROJ's grid coordinates and judges how close the inverse comes
 * to the position they were made from. Both stop after five failing points. Without PROJ they
 * report the oracle as missing, and the TAMSORA_HAVE_PROJ switch set here also reaches the files
 * that include this header.
 */
#pragma once

// PROJ as an oracle for the projection tests: one PROJ string, random points over an area,
// forward and inverse compared with ours.

#include "geodesy-lib/projections/MapProjection.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <cmath>
#include <exception>
#include <numbers>
#include <random>
#include <string>

#include "TestAngles.h"

#if !defined(TAMSORA_HAVE_PROJ) && __has_include(<proj.h>)
// Reached only when the build has not set the macro itself: a build that defines it as 0 keeps
// PROJ out even where proj.h is installed.
#define TAMSORA_HAVE_PROJ 1
#endif
#if TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

namespace proj_oracle {

using test_angles::deg;

struct area {
    double west, east, south, north;  // degrees
};

// Compares `p` (forward) and its inverse with PROJ's `definition` on `count` random points of
// `where`: forward within `metres`, inverse within `radians`, our round trip within 1e-9 degrees.
inline void compare(const Zel::geo2::map_projection& p, const std::string& definition, const area& where,
                    double metres = 1e-4, double radians = 1e-10, int count = 400)
{
#if TAMSORA_HAVE_PROJ
    PJ_CONTEXT* context = proj_context_create();
    PJ* peer = proj_create(context, definition.c_str());
    // ASSERT leaves this helper, not the test that called it, so a caller with further comparisons
    // goes on after a definition PROJ rejects.
    ASSERT_NE(peer, nullptr) << definition;
    const auto reverse = p.inverse();
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> lon(where.west, where.east), lat(where.south, where.north);
    int failures = 0;
    for (int i = 0; i < count && failures < 5; ++i) {
        // Braces evaluate left to right, so longitude is drawn before latitude and the fixed seed
        // repeats the same points. The height of 10 is there to be checked after the round trip.
        const Zel::geo2::point3d g{lon(random) * deg, lat(random) * deg, 10.0};
        const PJ_COORD expected = proj_trans(peer, PJ_FWD, proj_coord(g.x, g.y, 0, 0));
        Zel::geo2::point3d ours, back, round;
        try {
            ours = p.forward(g);
            back = reverse->forward({expected.xy.x, expected.xy.y, 10.0});
            round = reverse->forward(ours);
        } catch (const std::exception& e) {
            ADD_FAILURE() << definition << " at " << g.x / deg << ", " << g.y / deg << ": " << e.what();
            ++failures;
            continue;
        }
        // PROJ answers a point it cannot project with infinite coordinates, and the difference
        // then fails this comparison, so the area has to lie inside PROJ's domain.
        const bool fwd = std::fabs(ours.x - expected.xy.x) <= metres && std::fabs(ours.y - expected.xy.y) <= metres;
        EXPECT_TRUE(fwd) << definition << " at " << g.x / deg << ", " << g.y / deg << ": " << ours.x << " " << ours.y
                         << " against " << expected.xy.x << " " << expected.xy.y;
        const PJ_COORD back_expected = proj_trans(peer, PJ_INV, expected);
        // remainder folds whole turns: pi against -pi differs by 2 pi, which becomes 0 instead of
        // a failure at the antimeridian.
        const bool inv = std::fabs(std::remainder(back.x - back_expected.lp.lam, 2 * std::numbers::pi)) <= radians &&
                         std::fabs(back.y - back_expected.lp.phi) <= radians;
        EXPECT_TRUE(inv) << definition << " inverse at " << g.x / deg << ", " << g.y / deg << ": " << back.x << " "
                         << back.y << " against " << back_expected.lp.lam << " " << back_expected.lp.phi;
        // The height must come back exactly, while the angles get 1e-9 degrees, about 1.7e-11 rad.
        const bool trip = std::fabs(std::remainder(round.x - g.x, 2 * std::numbers::pi)) <= 1e-9 * deg &&
                          std::fabs(round.y - g.y) <= 1e-9 * deg && round.z == g.z;
        EXPECT_TRUE(trip) << definition << " round trip at " << g.x / deg << ", " << g.y / deg;
        failures += !(fwd && inv && trip);
    }
    proj_destroy(peer);
    proj_context_destroy(context);
#else
    (void)p;
    (void)definition;
    (void)where;
    (void)metres;
    (void)radians;
    (void)count;
    TAMSORA_ORACLE_MISSING("PROJ not found");
#endif
}

// Our inverse of PROJ's forward of `count` random points of `where` gives back the point within
// `radians` of latitude and of longitude times cos(latitude): the inverse checked against the
// exact pre-image, where PROJ's own inverse is less accurate than that.
inline void compare_inverse_to_preimage(const Zel::geo2::map_projection& p, const std::string& definition,
                                        const area& where, double radians, int count = 400)
{
#if TAMSORA_HAVE_PROJ
    PJ_CONTEXT* context = proj_context_create();
    PJ* peer = proj_create(context, definition.c_str());
    ASSERT_NE(peer, nullptr) << definition;
    const auto reverse = p.inverse();
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> lon(where.west, where.east), lat(where.south, where.north);
    int failures = 0;
    for (int i = 0; i < count && failures < 5; ++i) {
        const Zel::geo2::point3d g{lon(random) * deg, lat(random) * deg, 0.0};
        const PJ_COORD grid = proj_trans(peer, PJ_FWD, proj_coord(g.x, g.y, 0, 0));
        Zel::geo2::point3d back;
        try {
            back = reverse->forward({grid.xy.x, grid.xy.y, 0.0});
        } catch (const std::exception& e) {
            ADD_FAILURE() << definition << " at " << g.x / deg << ", " << g.y / deg << ": " << e.what();
            ++failures;
            continue;
        }
        // The cosine turns a longitude difference into arc along the parallel: at latitude 60 an
        // error of 2e-10 rad in longitude counts as 1e-10.
        const double dl = std::fabs(std::remainder(back.x - g.x, 2 * std::numbers::pi)) * std::cos(g.y);
        const bool ok = dl <= radians && std::fabs(back.y - g.y) <= radians;
        EXPECT_TRUE(ok) << definition << " inverse at " << g.x / deg << ", " << g.y / deg << ": " << back.x / deg << " "
                        << back.y / deg;
        failures += !ok;
    }
    proj_destroy(peer);
    proj_context_destroy(context);
#else
    (void)p;
    (void)definition;
    (void)where;
    (void)radians;
    (void)count;
    TAMSORA_ORACLE_MISSING("PROJ not found");
#endif
}

}  // namespace proj_oracle
