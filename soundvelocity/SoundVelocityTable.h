#pragma once
// Layers of constant sound-velocity gradient below a transducer, and the path of
// an acoustic ray through them. Depths downwards, in one length unit throughout.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Zel::Svp {

class CSoundVelocityTable {
public:
    static constexpr int kCapacity = 1500;
    // Depth of the closing boundary of a table whose last boundary lies above it.
    static constexpr double kClosingDepth = 1500.0;

    // Results of RayTrace.
    static constexpr int kTraceDone = 0;
    static constexpr int kTraceTurned = 1;  // the ray turned back (v p reached 1); x, z at the turning point

    CSoundVelocityTable() { Reset(); }

    void Reset();
    void Clear(bool withDefault);
    void SetDefaultVelocity(double v);
    void SetPairs(int n, const double* depths, const double* velocities);
    int BuildLayers(double transducerDepth);
    // Horizontal distance x and depth z below the transducer reached after
    // `travelTime` along a ray launched `angleDeg` off nadir.
    int RayTrace(double angleDeg, double travelTime, double& x, double& z) const;

    int PairCount() const { return m_pairCount; }
    int BoundaryCount() const { return m_boundaryCount; }
    double PairDepth(int i) const { return m_pairDepth[static_cast<std::size_t>(i)]; }
    double BoundaryDepth(int k) const { return m_depth[static_cast<std::size_t>(k)]; }
    double BoundaryVelocity(int k) const { return m_velocity[static_cast<std::size_t>(k)]; }
    double Gradient(int k) const { return m_gradient[static_cast<std::size_t>(k)]; }
    double Thickness(int k) const { return m_thickness[static_cast<std::size_t>(k)]; }

private:
    using Column = std::array<double, kCapacity>;
    Column m_pairDepth{};
    Column m_pairVelocity{};
    Column m_depth{};
    Column m_velocity{};
    Column m_gradient{};
    Column m_thickness{};
    Column m_velocityStep{};
    Column m_gradientProduct{};
    Column m_logRatio{};
    double m_defaultVelocity = 1500.0;
    double m_transducerDepth = 0.0;
    int32_t m_pairCount = 0;
    int32_t m_boundaryCount = 0;
};

}  // namespace Zel::Svp
