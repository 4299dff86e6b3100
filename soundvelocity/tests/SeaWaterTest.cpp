#include "soundvelocity/SeaWater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

using namespace Zel::Svp;

TEST(SeaWater, UnescoDepthAndLeroyParthiotPressureMatchThePublishedCheckValues)
{
    // UNESCO Technical Paper 44 (Fofonoff and Millard 1983): 10000 dbar at 30° is 9712.653 m.
    EXPECT_NEAR(DepthFromPressure(1000.0, 30.0, false, nullptr), 9712.653, 0.0005);
    EXPECT_NEAR(DepthFromPressure(100.0, 45.0, false, nullptr), 989.500, 0.0005);
    EXPECT_NEAR(DepthFromPressure(1000.0, M_PI / 6.0, true, nullptr), 9712.653, 0.0005);
    EXPECT_NEAR(PressureFromDepth(989.500, 45.0, false), 100.000, 0.001);
    // The two formulas are not exact inverses: 0.01 bar at full ocean depth.
    EXPECT_NEAR(PressureFromDepth(9712.653, 30.0, false), 1000.0, 0.01);
    for (double lat : {0.0, 45.0, 90.0}) {
        EXPECT_EQ(PressureFromDepth(0.0, lat, false), 0.0);
        EXPECT_EQ(DepthFromPressure(0.0, lat, false, nullptr), 0.0);
    }
}

TEST(SeaWater, Eos80DensityMatchesTheUnesco1981CheckValues)
{
    // UNESCO Technical Paper 38 (1981), table of check values; p in bar, T68.
    struct Case {
        double s, t, p, rho;
    };
    for (const Case& c : {Case{0, 5, 0, 999.96675}, Case{0, 5, 1000, 1044.12802}, Case{0, 25, 0, 997.04796},
                          Case{0, 25, 1000, 1037.90204}, Case{35, 5, 0, 1027.67547}, Case{35, 5, 1000, 1069.48914},
                          Case{35, 25, 0, 1023.34306}, Case{35, 25, 1000, 1062.53817}, Case{35, 0, 0, 1028.10633}})
        EXPECT_NEAR(SeaWaterDensity(c.s, c.t, c.p), c.rho, 2e-5) << c.s << " " << c.t << " " << c.p;
    // The profile form takes T90 and dbar.
    EXPECT_NEAR(SeaWaterDensityFromProfile(25.0 / 1.00024, 10000.0, 35.0), 1062.53817, 2e-5);
    // A negative salinity takes S^1.5 as 0 there, where the plain form takes |S|^1.5.
    EXPECT_TRUE(std::isfinite(SeaWaterDensityFromProfile(5.0, 0.0, -1.0)));
    EXPECT_NE(SeaWaterDensityFromProfile(5.0, 0.0, -1.0), SeaWaterDensity(-1.0, 5.0 * 1.00024, 0.0));
    for (double p : {0.0, 100.0, 1000.0})
        EXPECT_EQ(SpecificVolumeAnomaly(35.0, 0.0, p), 0.0);
}

// UNESCO 1983 (Chen and Millero 1977) sound speed, p in bar, T68, from the
// published coefficient tables (Fofonoff and Millard, Technical Paper 44).
double Poly(double x, std::initializer_list<double> c)
{
    double v = 0.0;
    double xn = 1.0;
    for (double k : c) {
        v += k * xn;
        xn *= x;
    }
    return v;
}

double ChenMillero(double s, double t, double p)
{
    const double cw = Poly(t, {1402.388, 5.03711, -5.80852e-2, 3.3420e-4, -1.47800e-6, 3.1464e-9}) +
                      Poly(t, {0.153563, 6.8982e-4, -8.1788e-6, 1.3621e-7, -6.1185e-10}) * p +
                      Poly(t, {3.1260e-5, -1.7107e-6, 2.5974e-8, -2.5335e-10, 1.0405e-12}) * p * p +
                      Poly(t, {-9.7729e-9, 3.8504e-10, -2.3643e-12}) * p * p * p;
    const double a = Poly(t, {1.389, -1.262e-2, 7.164e-5, 2.006e-6, -3.21e-8}) +
                     Poly(t, {9.4742e-5, -1.2580e-5, -6.4885e-8, 1.0507e-8, -2.0122e-10}) * p +
                     Poly(t, {-3.9064e-7, 9.1041e-9, -1.6002e-10, 7.988e-12}) * p * p +
                     Poly(t, {1.100e-10, 6.649e-12, -3.389e-13}) * p * p * p;
    const double b = -1.922e-2 - 4.42e-5 * t + (7.3637e-5 + 1.7945e-7 * t) * p;
    const double d = 1.727e-3 - 7.9836e-6 * p;
    return cw + a * s + b * s * std::sqrt(s) + d * s * s;
}

TEST(SeaWater, SalinityFromSoundVelocityInvertsTheUnescoSoundSpeed)
{
    // The oracle itself against its published check value.
    ASSERT_NEAR(ChenMillero(40, 40, 1000), 1731.995, 0.0005);
    // The fit is within 0.1 psu of Chen-Millero in ocean water (S 30-40,
    // T 0-30 °C, up to 5000 dbar), wider outside.
    for (double s : {30.0, 35.0, 40.0})
        for (double t : {0.0, 10.0, 20.0, 30.0})
            for (double dbar : {0.0, 1000.0, 5000.0}) {
                const double c = ChenMillero(s, t * 1.00024, dbar / 10.0);
                EXPECT_NEAR(SalinityFromSoundVelocity(t, dbar, c), s, 0.1) << s << " " << t << " " << dbar;
            }
    EXPECT_NEAR(SalinityFromSoundVelocity(35, 10000, ChenMillero(5, 35 * 1.00024, 1000)), 5, 2.0);
    EXPECT_EQ(SalinityFromSoundVelocity(0.0, 0.0, 1300.0), 0.0);
}

CVelocityProfileItem Cast(double pressure, double s, double t)
{
    CVelocityProfileItem item;
    item.pressure = pressure;
    item.salinity = s;
    item.temperature = t;
    item.velocity = 1500.0;
    return item;
}

TEST(SeaWater, GeopotentialAnomalyCorrection)
{
    CVelocityProfile standard;
    standard.Items() = {Cast(50, 35, 0), Cast(10, 35, 0), Cast(100, 35, 0)};
    const CUnescoGPAFromSvp zero(standard);
    for (double p : {0.0, 10.0, 33.0, 100.0, 500.0})
        EXPECT_EQ(zero.GetCorrection(p), 0.0) << p;

    // Two layers of warm water, integrated by hand with the trapezoid rule.
    CVelocityProfile warm;
    warm.Items() = {Cast(20, 35, 10), Cast(10, 35, 10), Cast(10, 35, 10)};
    const CUnescoGPAFromSvp gpa(warm);
    const double t68 = 10.0 * 1.00024;
    auto delta = [t68](double p) { return 1.0 / SeaWaterDensity(35, t68, p) - 1.0 / SeaWaterDensity(35, 0, p); };
    const double d1 = 10e5 * (delta(0) + delta(10)) / 2.0;
    const double d2 = d1 + 10e5 * (delta(10) + delta(20)) / 2.0;
    ASSERT_EQ(gpa.Table().Count(), 2u);
    EXPECT_DOUBLE_EQ(gpa.GetCorrection(10), d1 / 9.8);
    EXPECT_DOUBLE_EQ(gpa.GetCorrection(20), d2 / 9.8);
    EXPECT_DOUBLE_EQ(gpa.GetCorrection(15), (d1 + d2) / 2.0 / 9.8);
    EXPECT_DOUBLE_EQ(gpa.GetCorrection(5), d1 / 9.8);  // above the first sample: no extrapolation
    EXPECT_DOUBLE_EQ(gpa.GetCorrection(99), d2 / 9.8);
    EXPECT_GT(d1, 0.0);  // warm water is lighter: the column stands higher
    EXPECT_NEAR(DepthFromPressure(20, 0, false, &gpa) - DepthFromPressure(20, 0, false, nullptr), d2 / 9.8, 1e-12);
}

TEST(SeaWater, RingBufferKeepsTheNewestEntries)
{
    CGPRingBuffer<double, double, 1> ring;
    EXPECT_EQ(ring.Capacity(), 1u);
    ring.Reset(2);
    ring.Push(1, 10);
    ring.Push(2, 20);
    ring.Push(3, 30);
    ASSERT_EQ(ring.Count(), 2u);
    EXPECT_EQ(ring.Key(0), 2);
    EXPECT_EQ(ring.Value(1), 30);
}

TEST(SeaWater, DepthsFromPressureKeepTheOrderAndEverySample)
{
    // A down-cast and an up-cast without salinity: deriving salinity must not
    // sort or thin out the profile, so the cast can still be split afterwards.
    CVelocityProfile cast;
    for (double p : {0.5, 1.0, 2.0, 1.0, 0.5}) {
        CVelocityProfileItem item = Cast(p, 0, 10);
        item.velocity = 1490.0;
        cast.Items().push_back(item);
    }
    ComputeDepthsFromPressure(cast, 0.0, 45.0, 1.0 / 0.3048);
    ASSERT_EQ(cast.Items().size(), 5u);
    EXPECT_TRUE(cast.HasUpcast());
    for (const auto& item : cast.Items()) {
        EXPECT_TRUE(item.flags & kSvpDepthValid);
        EXPECT_GT(item.salinity, 20.0);
    }
    EXPECT_NEAR(cast.Items()[2].depth, 19.8 / 0.3048, 0.2);
    EXPECT_EQ(cast.Items()[1].depth, cast.Items()[3].depth);

    CVelocityProfile pressureSorted = cast;
    ComputeSalinityAndDensity(pressureSorted, true, true);
    ASSERT_EQ(pressureSorted.Items().size(), 3u);
    EXPECT_EQ(pressureSorted.Items()[2].pressure, 2.0);
    EXPECT_GT(pressureSorted.Items()[0].density, 1000.0);

    CVelocityProfile byDepth;
    CVelocityProfileItem item = Cast(0, 35, 25);
    item.depth = 9712.653 / 1.0;
    byDepth.Items().push_back(item);
    ComputeDensity(byDepth, 30.0);
    EXPECT_NEAR(byDepth.Items()[0].density, SeaWaterDensity(35, 25 * 1.00024, PressureFromDepth(9712.653, 30, false)),
                1e-9);
}

}  // namespace
