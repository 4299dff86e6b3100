#pragma once
// Sea-water formulas (UNESCO depth and EOS-80 density, Leroy-Parthiot pressure,
// salinity from sound velocity), the geopotential-anomaly depth correction
// built from a profile, and the quantities an import derives from them.
// Pressure in bar, temperature in degrees Celsius, practical salinity, depth in metres.
#include <vector>

#include "soundvelocity/VelocityProfile.h"

namespace Zel::Svp {

// An additive depth correction in metres at a pressure in bar.
class IUnescoGPACorrection {
public:
    virtual double GetCorrection(double pressure) const = 0;
    virtual ~IUnescoGPACorrection() = default;
};

// UNESCO 1983 depth from pressure, plus the correction when one is given.
double DepthFromPressure(double pressure, double latitude, bool latInRadians, const IUnescoGPACorrection* corr);
// Leroy and Parthiot 1998.
double PressureFromDepth(double depth, double latitude, bool latInRadians);
// EOS-80 with T on the IPTS-68 scale; rho0 for p <= 0.
double SeaWaterDensity(double salinity, double t68, double pressure);
// EOS-80 from profile values: ITS-90 temperature, pressure in dbar; 0 on a zero denominator.
double SeaWaterDensityFromProfile(double t90, double pressureDbar, double salinity);
double SpecificVolumeAnomaly(double salinity, double t68, double pressure);
// Inverse fit of salinity to sound velocity (m/s), ITS-90 temperature and pressure in dbar; never below 0.
double SalinityFromSoundVelocity(double t90, double pressureDbar, double velocity);

// A bounded ring of (key, value) pairs.
template <typename K, typename V, int Tag>
class CGPRingBuffer {
public:
    virtual ~CGPRingBuffer() = default;

    void Reset(size_t capacity)
    {
        m_keys.assign(capacity, K{});
        m_values.assign(capacity, V{});
        m_newest = -1;
        m_count = 0;
    }
    void Push(K key, V value)
    {
        if (m_keys.empty())
            return;
        m_newest = (m_newest + 1) % static_cast<long>(m_keys.size());
        m_keys[static_cast<size_t>(m_newest)] = key;
        m_values[static_cast<size_t>(m_newest)] = value;
        if (m_count < m_keys.size())
            ++m_count;
    }
    size_t Count() const { return m_count; }
    size_t Capacity() const { return m_keys.size(); }
    // Entry i, oldest first.
    K Key(size_t i) const { return m_keys[Slot(i)]; }
    V Value(size_t i) const { return m_values[Slot(i)]; }

private:
    size_t Slot(size_t i) const
    {
        const size_t oldest = (static_cast<size_t>(m_newest) + 1 + m_keys.size() - m_count) % m_keys.size();
        return (oldest + i) % m_keys.size();
    }

    std::vector<K> m_keys = std::vector<K>(1);
    std::vector<V> m_values = std::vector<V>(1);
    long m_newest = -1;
    size_t m_count = 0;
};

// The geopotential-anomaly depth correction of a profile (UNESCO 1983).
class CUnescoGPAFromSvp : public IUnescoGPACorrection {
public:
    CUnescoGPAFromSvp() = default;
    explicit CUnescoGPAFromSvp(const CVelocityProfile& profile) { Build(profile); }
    // Rebuilds the table unless the profile equals the one it was built from.
    void Build(const CVelocityProfile& profile);
    double GetCorrection(double pressure) const override;
    const CGPRingBuffer<double, double, 1>& Table() const { return m_table; }

private:
    CVelocityProfile m_profile;
    CGPRingBuffer<double, double, 1> m_table;
    bool m_built = false;
};

// Sorts the profile by pressure, drops duplicate pressures and computes salinity
// and density as asked.
void ComputeSalinityAndDensity(CVelocityProfile& profile, bool salinity, bool density);
void ComputeDensity(CVelocityProfile& profile, double latitude);
// Depths from pressures less the offset, corrected for the geopotential anomaly,
// in survey units. A profile without salinity gets it from the sound velocity,
// sample by sample: the items keep their order and all stay.
void ComputeDepthsFromPressure(CVelocityProfile& profile, double pressureOffset, double latitude, double metresToUnits);

}  // namespace Zel::Svp
