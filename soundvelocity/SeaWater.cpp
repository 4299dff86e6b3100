/*
 * Computes density, salinity, pressure and depth of sea water and fills them into velocity
 * profiles. The density functions share Eos80, and SpecificVolumeAnomaly is built on density;
 * CUnescoGPAFromSvp integrates that anomaly over pressure into a table which DepthFromPressure
 * consults through IUnescoGPACorrection. The profile functions at the end apply these formulas to
 * each item. Pressures are in bar except where a parameter is named pressureDbar, so callers
 * multiply by 10 for those.
 */
#include "soundvelocity/SeaWater.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/geometry/NumericFunctions.h"
#include "geodesy/ClassicFormulas.h"
#include "soundvelocity/LengthAngleUnits.h"

namespace Zel::Svp {

namespace {

double Gravity(double latitude, bool radians) { return NormalGravity(latitude, radians); }

double PureWaterDensity(double t)
{
    return 999.842594 +
           t * (6.793952e-2 + t * (-9.095290e-3 + t * (1.001685e-4 + t * (-1.120083e-6 + t * 6.536332e-9))));
}

// rho0 and K of EOS-80 (UNESCO 1981); s15 is S^1.5 as the caller takes it.
struct Eos80Terms {
    // Density at zero pressure, in kg/m3.
    double rho0;
    // Secant bulk modulus at the given pressure, in bar like the pressure it is divided into.
    double k;
};

Eos80Terms Eos80(double s, double s15, double t, double p)
{
    const double rho0 = PureWaterDensity(t) +
                        s * (0.824493 + t * (-4.0899e-3 + t * (7.6438e-5 + t * (-8.2467e-7 + t * 5.3875e-9)))) +
                        s15 * (-5.72466e-3 + t * (1.0227e-4 - t * 1.6546e-6)) + 4.8314e-4 * s * s;
    const double kw = 19652.21 + t * (148.4206 + t * (-2.327105 + t * (1.360477e-2 - t * 5.155288e-5)));
    const double k0 = kw + s * (54.6746 + t * (-0.603459 + t * (1.09987e-2 - t * 6.1670e-5))) +
                      s15 * (7.944e-2 + t * (1.6483e-2 - t * 5.3009e-4));
    const double aw = 3.239908 + t * (1.43713e-3 + t * (1.16092e-4 - t * 5.77905e-7));
    const double a = aw + s * (2.2838e-3 + t * (-1.0981e-5 - t * 1.6078e-6)) + 1.91075e-4 * s15;
    const double bw = 8.50935e-5 + t * (-6.12293e-6 + t * 5.2787e-8);
    const double b = bw + s * (-9.9348e-7 + t * (2.0816e-8 + t * 9.1697e-10));
    return {rho0, k0 + p * (a + p * b)};
}

}  // namespace

double DepthFromPressure(double p, double latitude, bool latInRadians, const IUnescoGPACorrection* corr)
{
    // With gravity near 9.806, 100 bar gives 9704.3 / 9.807, about 989.5 m before any correction.
    double depth = ((((-1.82e-11 * p + 2.279e-7) * p - 0.0022512) * p + 97.2659) * p) /
                   (Gravity(latitude, latInRadians) + 1.092e-5 * p);
    if (corr != nullptr)
        depth += corr->GetCorrection(p);
    return depth;
}

double PressureFromDepth(double z, double latitude, bool latInRadians)
{
    // The quotient scales the polynomial for local gravity and is 1 where gravity equals 9.80612;
    // there 1000 m gives about 101.06 bar.
    return (Gravity(latitude, latInRadians) - 2e-5 * z) / (9.80612 - 2e-5 * z) *
           ((((2.8e-18 * z - 1.25e-12) * z + 2.465e-7) * z + 0.100818) * z);
}

double SeaWaterDensity(double s, double t68, double p)
{
    // Taking the magnitude keeps the square root defined for a negative salinity.
    const double s15 = std::fabs(s) * std::sqrt(std::fabs(s));
    const Eos80Terms e = Eos80(s, s15, t68, p);
    if (p <= 0.0)
        return e.rho0;
    return e.rho0 / (1.0 - p / e.k);
}

double SeaWaterDensityFromProfile(double t90, double pressureDbar, double s)
{
    const double t68 = ToIpts68(t90);
    const double p = pressureDbar / 10.0;
    // Here a salinity of zero or less drops the S^1.5 terms, unlike SeaWaterDensity, which uses
    // the magnitude.
    const double s15 = s <= 0.0 ? 0.0 : s * std::sqrt(s);
    const Eos80Terms e = Eos80(s, s15, t68, p);
    if (e.k == 0.0)
        return 0.0;
    const double denominator = 1.0 - p / e.k;
    if (denominator == 0.0)
        return 0.0;
    return e.rho0 / denominator;
}

// Difference in specific volume from water of salinity 35 at 0 degrees and the same pressure; it
// is zero for exactly that water.
double SpecificVolumeAnomaly(double s, double t68, double p)
{
    return 1.0 / SeaWaterDensity(s, t68, p) - 1.0 / SeaWaterDensity(35.0, 0.0, p);
}

double SalinityFromSoundVelocity(double t, double pressureDbar, double c)
{
    const double dc = c - 1402.388;
    const double p = pressureDbar * 0.1019716213;
    const double s =
        0.7496886 * dc - 4.590177e-7 * dc * dc * dc + 2.07763e-4 * t * t * t + 0.00844492 * t * t - 3.795205 * t +
        8.181107e-6 * p * p - 0.1138847 * p +
        (0.007396912 * t - 6.079194e-5 * t * t - 1.524996e-4 * p - 1.20099e-7 * p * p - 3.571553e-6 * p * t) * dc +
        (9.210438e-6 * t + 8.665778e-7 * p) * dc * dc + 4.027739e-7 * t * p * p - 9.014334e-4 * p * t;
    return s < 0.0 ? 0.0 : s;
}

void CUnescoGPAFromSvp::Build(const CVelocityProfile& profile)
{
    if (m_built && profile == m_profile)
        return;
    m_profile = profile;
    m_built = true;
    CVelocityProfile work(profile);
    // Sorting and dropping equal pressures leaves strictly rising keys, which the bisection in
    // GetCorrection depends on. The work is done on a copy because m_profile must stay equal to
    // the input for the next comparison.
    work.SortByField(SvpPressure);
    work.RemoveDuplicates(SvpPressure);
    // The capacity equals the number of pushes, so the ring does not wrap and lose the shallowest
    // entries.
    m_table.Reset(work.Items().size());
    double d = 0.0;
    double p0 = 0.0;
    double a0 = 0.0;
    bool first = true;
    for (const auto& item : work.Items()) {
        const double p = item.pressure;
        const double t68 = ToIpts68(item.temperature);
        // The integral starts at zero pressure, where the first sample's water is assumed to reach
        // up to the surface.
        if (first)
            a0 = SpecificVolumeAnomaly(item.salinity, t68, 0.0);
        first = false;
        const double a = SpecificVolumeAnomaly(item.salinity, t68, p);
        // Trapezoid rule, with 100000 turning bar into pascal. A steady anomaly of 1e-6 over 100
        // bar adds 10 J/kg, which divided by 9.8 is about 1.02 m.
        d += (p - p0) * 100000.0 * (a + a0) / 2.0;
        m_table.Push(p, d / 9.8);
        p0 = p;
        a0 = a;
    }
}

// Outside the table the nearest end value is held, not extrapolated, and an empty table corrects
// nothing. Inside, bisection narrows to two neighbouring entries, or to a single one when p equals
// a key.
double CUnescoGPAFromSvp::GetCorrection(double p) const
{
    const size_t n = m_table.Count();
    if (n == 0)
        return 0.0;
    if (p < m_table.Key(0))
        return m_table.Value(0);
    if (p > m_table.Key(n - 1))
        return m_table.Value(n - 1);
    size_t lo = 0;
    size_t hi = n - 1;
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        if (p > m_table.Key(mid))
            lo = mid;
        else if (p < m_table.Key(mid))
            hi = mid;
        else
            lo = hi = mid;
    }
    return InterpolateLinearClamped(m_table.Key(lo), m_table.Key(hi), m_table.Value(lo), m_table.Value(hi), p);
}

// A requested salinity replaces the stored one. For density alone a stored salinity is kept, and
// only a value of 0 is taken as missing and filled from the velocity. The sorting and removal
// change the caller's profile even when neither is asked.
void ComputeSalinityAndDensity(CVelocityProfile& profile, bool salinity, bool density)
{
    if (profile.Items().empty())
        return;
    profile.SortByField(SvpPressure);
    profile.RemoveDuplicates(SvpPressure);
    for (auto& item : profile.Items()) {
        const double t = item.temperature;
        const double p = item.pressure * 10.0;
        double s = 0.0;
        if (salinity) {
            s = SalinityFromSoundVelocity(t, p, item.velocity);
            item.salinity = s;
        } else if (density) {
            s = item.salinity;
            if (s == 0.0) {
                s = SalinityFromSoundVelocity(t, p, item.velocity);
                item.salinity = s;
            }
        }
        if (density)
            item.density = SeaWaterDensityFromProfile(t, p, s);
    }
}

void ComputeDensity(CVelocityProfile& profile, double latitude)
{
    for (auto& item : profile.Items()) {
        // A pressure of exactly 0 counts as missing and is derived from the depth for this
        // calculation only; the item keeps its 0.
        const double p = item.pressure != 0.0 ? item.pressure : PressureFromDepth(item.depth, latitude, false);
        item.density = SeaWaterDensity(item.salinity, ToIpts68(item.temperature), p);
    }
}

void ComputeDepthsFromPressure(CVelocityProfile& profile, double pressureOffset, double latitude, double metresToUnits)
{
    if (profile.Items().empty())
        return;
    bool standardOcean = false;
    // A mean of exactly 0 is the sign that the profile has no salinity; otherwise the stored
    // values are used as they are.
    if (profile.GetStatistic(SvpSalinity, kSvpStatMean) == 0.0) {
        for (auto& item : profile.Items())
            item.salinity = SalinityFromSoundVelocity(item.temperature, item.pressure * 10.0, item.velocity);
        // A salinity that no sea water has (0 to 42; a file without temperatures read at 0 degrees
        // gives 60 and more) means the water is not known: the depths are then those of the
        // standard ocean (35, 0 degrees), which the formula gives without its correction.
        standardOcean = std::any_of(profile.Items().begin(), profile.Items().end(),
                                    [](const auto& item) { return !(item.salinity >= 0.0 && item.salinity <= 42.0); });
        // One implausible or NaN sample is enough to discard the derived salinities of the whole
        // profile.
        if (standardOcean)
            for (auto& item : profile.Items())
                item.salinity = 0.0;
    }
    // Built only after the salinities are filled in, since the anomaly depends on them. Left empty
    // for the standard ocean, which passes a null correction.
    std::optional<CUnescoGPAFromSvp> correction;
    if (!standardOcean)
        correction.emplace(profile);
    for (auto& item : profile.Items()) {
        item.depth = metresToUnits * DepthFromPressure(item.pressure - pressureOffset, latitude, false,
                                                       correction ? &*correction : nullptr);
        item.flags |= kSvpDepthValid;
    }
}

}  // namespace Zel::Svp
