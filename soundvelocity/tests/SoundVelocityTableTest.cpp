#include "soundvelocity/SoundVelocityTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Zel::Svp::CSoundVelocityTable;

std::unique_ptr<CSoundVelocityTable> Table(const std::vector<double>& depths, const std::vector<double>& velocities)
{
    auto table = std::make_unique<CSoundVelocityTable>();
    table->SetPairs(static_cast<int>(depths.size()), depths.data(), velocities.data());
    return table;
}

// An exact tracer through the same boundaries: circular arcs in each layer of
// constant gradient, straight lines where the gradient is 0 (Snell's law per layer).
struct Exact {
    double x = 0, z = 0, t = 0;
};

Exact ExactToDepth(const CSoundVelocityTable& table, double angleDeg, double depth)
{
    Exact e;
    const double p = std::sin(angleDeg * M_PI / 180.0) / table.BoundaryVelocity(0);
    for (int k = 0; k + 1 < table.BoundaryCount() && e.z < depth; ++k) {
        const double va = table.BoundaryVelocity(k);
        const double g = table.Gradient(k);
        const double h = std::min(table.Thickness(k), depth - e.z);
        const double vb = va + g * h;
        const double ta = std::asin(va * p);
        const double tb = std::asin(vb * p);
        if (p == 0.0)
            e.t += std::log(vb / va) / g;
        else
            e.t += std::log(std::tan(tb / 2) / std::tan(ta / 2)) / g;
        if (p != 0.0)
            e.x += (std::cos(ta) - std::cos(tb)) / (g * p);
        e.z += h;
    }
    return e;
}

TEST(SoundVelocityTable, ConstantWaterGivesStraightRays)
{
    auto table = Table({0, 50, 100}, {1500, 1500.01, 1500});
    ASSERT_EQ(table->BoundaryCount(), 2);
    EXPECT_EQ(table->BoundaryDepth(0), 100);  // the deepest pair replaces boundary 0
    EXPECT_EQ(table->BoundaryDepth(1), 1500);
    EXPECT_EQ(table->BoundaryVelocity(1), 1500.01);
    for (double angle : {0.0, 10.0, 30.0, 45.0, 60.0, 75.0})
        for (double t : {0.01, 0.1, 0.5}) {
            double x = 0;
            double z = 0;
            EXPECT_EQ(table->RayTrace(angle, t, x, z), 0);
            const double th = angle * M_PI / 180.0;
            // The closing layer rises 0.01 m/s over 1400 m: under a centimetre at 0.5 s.
            // The layer-time formula is exact as p goes to 0 only: 3 cm at 75°.
            EXPECT_NEAR(x, 1500 * t * std::sin(th), angle > 60 ? 0.03 : 0.01) << angle << " " << t;
            EXPECT_NEAR(z, 1500 * t * std::cos(th), 0.01) << angle << " " << t;
            EXPECT_TRUE(std::isfinite(x));
        }
}

TEST(SoundVelocityTable, LayeredProfileFollowsSnellsLaw)
{
    auto table =
        Table({0, 10, 30, 60, 100, 200, 400, 800, 1200}, {1520, 1518, 1510, 1495, 1490, 1488, 1486, 1484, 1486});
    // At the boundaries only the layer-time formula differs from the exact arcs;
    // inside a layer the depth is interpolated linearly in time as well.
    for (double angle : {0.0, 20.0, 45.0, 60.0})
        for (double depth : {10.0, 60.0, 200.0, 800.0, 1200.0, 150.0, 1000.0}) {
            const Exact e = ExactToDepth(*table, angle, depth);
            double x = 0;
            double z = 0;
            table->RayTrace(angle, e.t, x, z);
            const bool boundary = depth != 150.0 && depth != 1000.0;
            const double tol = boundary ? (angle <= 45.0 ? 0.05 : 0.15) : 0.5;
            EXPECT_NEAR(z, depth, tol) << angle << " " << depth;
            EXPECT_NEAR(x, e.x, tol) << angle << " " << depth;
            double mx = 0;
            double mz = 0;
            table->RayTrace(-angle, e.t, mx, mz);
            EXPECT_EQ(mx, -x);
            EXPECT_EQ(mz, z);
        }
}

TEST(SoundVelocityTable, TimeEndingInsideASecondLayerTakesItsFraction)
{
    auto table = Table({0, 100, 300}, {1500, 1510, 1490});
    ASSERT_EQ(table->BoundaryCount(), 4);
    const double p = std::sin(30 * 0.017453292519944444) / 1500;
    auto layerTime = [&](int k) {
        const double va = table->BoundaryVelocity(k);
        const double vb = table->BoundaryVelocity(k + 1);
        const double g = table->Gradient(k);
        return (std::asin(vb * p) - std::asin(va * p)) / (g * g * table->Thickness(k) * p) * std::log(vb / va);
    };
    const double t0 = layerTime(0);
    const double t1 = layerTime(1);
    double x = 0;
    double z = 0;
    table->RayTrace(30, t0 + 0.25 * t1, x, z);
    EXPECT_NEAR(z, 100 + 0.25 * 200, 1e-9);
    table->RayTrace(30, t0, x, z);
    EXPECT_NEAR(z, 100, 1e-9);
}

TEST(SoundVelocityTable, EdgeCasesHaveDefinedResults)
{
    // Angle 0: the vertical form, exact for a constant gradient.
    auto gradient = Table({0, 1000}, {1500, 1520});
    double x = 1;
    double z = 0;
    const double g = 20.0 / 1000.0;
    const double t = std::log(1520.0 / 1500.0) / g;
    gradient->RayTrace(0, t, x, z);
    EXPECT_EQ(x, 0.0);
    EXPECT_NEAR(z, 1000, 1e-9);
    gradient->RayTrace(0, t / 2, x, z);
    EXPECT_NEAR(z, 500, 1e-9);  // linear in time inside the layer

    // Beyond 90°: a straight ray at the first velocity, upwards.
    gradient->RayTrace(120, 0.1, x, z);
    EXPECT_NEAR(x, std::sin(120 * M_PI / 180) * 150, 1e-6);
    EXPECT_NEAR(z, -75, 1e-6);

    // Time left after the closing boundary continues straight at the last velocity.
    auto constant = Table({0, 100}, {1500, 1500});
    constant->RayTrace(0, 2.0, x, z);
    EXPECT_NEAR(z, 100 + 2.0 * 1500 - 100, 0.1);
    EXPECT_TRUE(std::isfinite(z));

    // A profile deeper than the fixed closing depth keeps positive layers.
    auto deep = Table({0, 1000, 2000, 3000}, {1500, 1490, 1495, 1510});
    ASSERT_EQ(deep->BoundaryCount(), 5);
    for (int k = 0; k + 1 < deep->BoundaryCount(); ++k)
        EXPECT_GT(deep->Thickness(k), 0) << k;
    const Exact e = ExactToDepth(*deep, 30, 3000);
    deep->RayTrace(30, e.t, x, z);
    EXPECT_NEAR(z, 3000, 0.1);
    EXPECT_NEAR(x, e.x, 0.1);

    // A ray that turns back stops where it runs level.
    auto turning = Table({0, 100}, {1500, 1700});
    EXPECT_EQ(turning->RayTrace(70, 1.0, x, z), CSoundVelocityTable::kTraceTurned);
    const double p = std::sin(70 * 0.017453292519944444) / 1500;
    EXPECT_NEAR(z, (1 / p - 1500) / 2.0, 1e-6);
    EXPECT_TRUE(std::isfinite(x));

    // Without layers: homogeneous water at the default velocity.
    auto single = Table({10}, {1490});
    EXPECT_EQ(single->BoundaryCount(), 0);
    single->RayTrace(0, 0.1, x, z);
    EXPECT_NEAR(z, 150, 1e-9);
}

TEST(SoundVelocityTable, BuildingTheLayers)
{
    // Pairs too close to the last boundary, at depth 0 or with velocity 0 are dropped.
    auto table = Table({0, 0.01, 5, 5.01, 8, 9, 20}, {1500, 1501, 1499, 1498, 1499.01, 0, 1495});
    std::vector<double> depths;
    for (int k = 0; k < table->BoundaryCount(); ++k)
        depths.push_back(table->BoundaryDepth(k));
    EXPECT_EQ(depths, (std::vector<double>{0, 5, 20, 1500}));

    // A transducer between two pairs carries the interpolated velocity.
    auto shallow = Table({0, 10, 20}, {1500, 1510, 1490});
    EXPECT_EQ(shallow->BuildLayers(5), 4);
    EXPECT_EQ(shallow->BoundaryDepth(0), 5);
    EXPECT_DOUBLE_EQ(shallow->BoundaryVelocity(0), 1505);
    EXPECT_EQ(shallow->BoundaryDepth(1), 10);

    // More than 1500 pairs: the first 1500 are kept.
    std::vector<double> d(1600);
    std::vector<double> v(1600);
    for (size_t i = 0; i < d.size(); ++i) {
        d[i] = 1600.0 - static_cast<double>(i);
        v[i] = 1500 + static_cast<double>(i % 7);
    }
    auto many = Table(d, v);
    EXPECT_EQ(many->PairCount(), 1500);
    EXPECT_EQ(many->PairDepth(0), 101);
    EXPECT_LE(many->BoundaryCount(), CSoundVelocityTable::kCapacity);

    CSoundVelocityTable fresh;
    EXPECT_EQ(fresh.BoundaryCount(), 2);
    fresh.SetDefaultVelocity(1480);  // a built table keeps its layers
    EXPECT_EQ(fresh.BoundaryVelocity(1), 1500);
    fresh.Clear(false);
    fresh.SetDefaultVelocity(1480);
    EXPECT_EQ(fresh.BoundaryCount(), 2);
    EXPECT_EQ(fresh.BoundaryVelocity(1), 1480);
}

}  // namespace
