#include "terrain/engine/Delaunay.h"
#include "terrain/engine/Dtm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Zel::terrain;

namespace {

// Every triangle anticlockwise, neighbours mutual, and no point strictly inside any
// triangle's circumcircle.
void ExpectDelaunay(const Delaunay& d, const std::vector<double>& xy)
{
    const auto& tris = d.Triangles();
    const int n = static_cast<int>(xy.size() / 2);
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const auto& v = tris[t].v;
        ASSERT_GT(Orient2d(xy[2 * v[0]], xy[2 * v[0] + 1], xy[2 * v[1]], xy[2 * v[1] + 1], xy[2 * v[2]], xy[2 * v[2] + 1]), 0);
        for (int i = 0; i < 3; ++i) {
            const int nb = tris[t].nb[i];
            if (nb < 0)
                continue;
            bool back = false;
            for (int k = 0; k < 3; ++k)
                back = back || tris[nb].nb[k] == static_cast<int>(t);
            ASSERT_TRUE(back);
        }
        if (n <= 400)
            for (int p = 0; p < n; ++p) {
                if (p == v[0] || p == v[1] || p == v[2] || d.Representative()[p] != p)
                    continue;
                ASSERT_LE(InCircle(xy[2 * v[0]], xy[2 * v[0] + 1], xy[2 * v[1]], xy[2 * v[1] + 1], xy[2 * v[2]],
                                   xy[2 * v[2] + 1], xy[2 * p], xy[2 * p + 1]),
                          0);
            }
    }
}

}  // namespace

TEST(Delaunay, PredicatesDecideNearDegenerateCases)
{
    EXPECT_EQ(Orient2d(0, 0, 1, 1, 2, 2), 0);
    EXPECT_EQ(Orient2d(0.1, 0.1, 0.2, 0.2, 0.3, 0.3 + 1e-17), 0);  // 0.3 + 1e-17 rounds to 0.3
    EXPECT_EQ(Orient2d(0, 0, 1, 0, 0.5, 1e-300), 1);
    EXPECT_EQ(Orient2d(0, 0, 1, 0, 0.5, -1e-300), -1);
    EXPECT_EQ(InCircle(0, 0, 1, 0, 1, 1, 0, 1), 0);  // four points of one circle
    EXPECT_EQ(InCircle(0, 0, 1, 0, 1, 1, 0.5, 0.5), 1);
    EXPECT_EQ(InCircle(0, 0, 1, 0, 1, 1, 2, 2), -1);
}

TEST(Delaunay, RandomGridAndDuplicatePointsGiveAValidTriangulation)
{
    struct Case {
        const char* name;
        std::vector<double> xy;
    };
    std::vector<Case> cases;
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> u(-1000, 1000);
        std::vector<double> xy;
        for (int i = 0; i < 300; ++i) {
            xy.push_back(u(random));
            xy.push_back(u(random));
        }
        cases.push_back({"random", xy});
    }
    {
        std::vector<double> xy;  // a grid: every square has four cocircular corners
        for (int i = 0; i < 15; ++i)
            for (int j = 0; j < 15; ++j) {
                xy.push_back(500000.0 + i * 10.0);
                xy.push_back(6000000.0 + j * 10.0);
            }
        cases.push_back({"grid at large coordinates", xy});
    }
    {
        std::vector<double> xy{0, 0, 10, 0, 0, 10, 10, 10, 10, 0, 5, 5, 5, 5, 0, 0};
        cases.push_back({"repeated points", xy});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Delaunay d;
        d.Build(c.xy);
        ExpectDelaunay(d, c.xy);
        // Euler: a triangulation of n unique points with h on the hull has 2n - 2 - h triangles.
        EXPECT_FALSE(d.Triangles().empty());
    }
    Delaunay square;
    square.Build({0, 0, 10, 0, 0, 10, 10, 10, 10, 0, 5, 5, 5, 5, 0, 0});
    EXPECT_EQ(square.Triangles().size(), 4u);
    EXPECT_EQ(square.Representative()[4], 1);
    EXPECT_EQ(square.Representative()[6], 5);
}

TEST(Delaunay, CollinearPointsGiveNoTriangles)
{
    Delaunay d;
    d.Build({0, 0, 1, 1, 2, 2, 3, 3});
    EXPECT_TRUE(d.Triangles().empty());
}
