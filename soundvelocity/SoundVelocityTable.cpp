/*
 * Turns depth and velocity pairs into layers of constant velocity gradient and traces a sound ray
 * down through them. SetPairs sorts and stores the pairs and builds layers for a transducer at
 * depth 0; BuildLayers can then be called again for another depth, since it reads the stored pairs
 * and leaves them unchanged. Layer i lies between boundaries i and i + 1, and its derived columns
 * are computed there once, so RayTrace only reads them. With fewer than two boundaries RayTrace
 * falls back to the default velocity.
 */
#include "soundvelocity/SoundVelocityTable.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Zel::Svp {

namespace {

constexpr double kDegreesToRadians = 0.017453292519944444;
// Applied to both velocity and depth differences between kept boundaries.
constexpr double kMinimumStep = 0.02;
// Two places stay free, one for the boundary at the transducer and one for the closing boundary,
// so the columns cannot overrun.
constexpr int kMostPairsTaken = CSoundVelocityTable::kCapacity - 2;

}  // namespace

void CSoundVelocityTable::Reset()
{
    m_defaultVelocity = 1500.0;
    m_transducerDepth = 0.0;
    Clear(true);
}

// With the default, the table becomes one layer of uniform velocity. Its gradient stays 0, which
// RayTrace handles as a straight ray.
void CSoundVelocityTable::Clear(bool withDefault)
{
    for (Column* column : {&m_pairDepth, &m_pairVelocity, &m_depth, &m_velocity, &m_gradient, &m_thickness,
                           &m_velocityStep, &m_gradientProduct, &m_logRatio})
        column->fill(0.0);
    m_pairCount = 0;
    m_boundaryCount = 0;
    if (!withDefault)
        return;
    const double v = m_defaultVelocity;
    m_pairDepth[0] = 0.0;
    m_pairVelocity[0] = v;
    m_pairDepth[1] = kClosingDepth;
    m_pairVelocity[1] = v;
    m_depth[0] = 0.0;
    m_velocity[0] = v;
    m_depth[1] = kClosingDepth;
    m_velocity[1] = v;
    m_thickness[0] = kClosingDepth;
    m_pairCount = 2;
    m_boundaryCount = 2;
}

void CSoundVelocityTable::SetDefaultVelocity(double v)
{
    m_defaultVelocity = v;
    // Existing layers are left alone; the new value then matters only to a later Clear(true) or a
    // trace without layers.
    if (m_boundaryCount <= 1)
        Clear(true);
}

void CSoundVelocityTable::SetPairs(int n, const double* depths, const double* velocities)
{
    if (m_boundaryCount > 1)
        Clear(false);
    // Pairs beyond the capacity are dropped in input order, before the sort, and a null array
    // counts as no pairs.
    m_pairCount = std::clamp(n, 0, kCapacity);
    if (depths == nullptr || velocities == nullptr)
        m_pairCount = 0;
    std::array<int, kCapacity> order{};
    std::iota(order.begin(), order.begin() + m_pairCount, 0);
    // Sorts indices so that depths and velocities stay matched and the caller's arrays are
    // untouched. Pairs of equal depth may end up in either order.
    std::sort(order.begin(), order.begin() + m_pairCount, [depths](int a, int b) { return depths[a] < depths[b]; });
    for (int i = 0; i < m_pairCount; ++i) {
        m_pairDepth[static_cast<size_t>(i)] = depths[order[static_cast<size_t>(i)]];
        m_pairVelocity[static_cast<size_t>(i)] = velocities[order[static_cast<size_t>(i)]];
    }
    BuildLayers(0.0);
}

int CSoundVelocityTable::BuildLayers(double t)
{
    m_transducerDepth = t;
    const int n = m_pairCount;
    if (n <= 1) {
        m_boundaryCount = 0;
        return 0;
    }
    const auto d = [this](int i) { return m_pairDepth[static_cast<size_t>(i)]; };
    const auto v = [this](int i) { return m_pairVelocity[static_cast<size_t>(i)]; };

    // Index of the first pair strictly below the transducer: 0 when it is above all pairs, n when
    // none lies deeper.
    int first = 0;
    if (t >= d(0)) {
        first = n;
        for (int i = 1; i < n; ++i)
            if (d(i) > t) {
                first = i;
                break;
            }
    }
    // Velocity at the transducer, held at the end values outside the pairs and linear between
    // them: (0, 1500) and (10, 1510) give 1504 at depth 4.
    double vt;
    if (t <= d(0)) {
        vt = v(0);
    } else if (t >= d(n - 1)) {
        vt = v(n - 1);
    } else {
        int j = 1;
        while (j < n - 1 && d(j) < t)
            ++j;
        // Equal depths would make the divisor zero, so the lower pair's velocity is taken.
        vt = d(j) == d(j - 1) ? v(j) : v(j - 1) + (t - d(j - 1)) / (d(j) - d(j - 1)) * (v(j) - v(j - 1));
    }

    m_depth[0] = t;
    m_velocity[0] = vt;
    int count = 1;
    int taken = 0;
    for (int k = first; k < n && taken < kMostPairsTaken; ++k) {
        const size_t last = static_cast<size_t>(count - 1);
        // The comparison is with the last boundary kept, not the previous pair, so small changes
        // add up until they exceed the step.
        if (std::fabs(v(k) - m_velocity[last]) < kMinimumStep || std::fabs(d(k) - m_depth[last]) < kMinimumStep)
            continue;
        if (d(k) == 0.0 || v(k) == 0.0)
            continue;
        m_depth[static_cast<size_t>(count)] = d(k);
        m_velocity[static_cast<size_t>(count)] = v(k);
        ++count;
        ++taken;
    }
    if (d(n - 1) > m_depth[static_cast<size_t>(count - 1)]) {
        m_depth[static_cast<size_t>(count - 1)] = d(n - 1);
        m_velocity[static_cast<size_t>(count - 1)] = v(n - 1);
    }
    // The closing layer continues the last velocity downwards. A profile reaching
    // below the fixed closing depth is closed the same distance below its end,
    // never above it.
    const double lastDepth = m_depth[static_cast<size_t>(count - 1)];
    m_depth[static_cast<size_t>(count)] = lastDepth < kClosingDepth ? kClosingDepth : lastDepth + kClosingDepth;
    // The extra 0.01 gives the closing layer a gradient other than zero, so RayTrace treats it
    // with its gradient formulas.
    m_velocity[static_cast<size_t>(count)] = m_velocity[static_cast<size_t>(count - 1)] + 0.01;
    ++count;

    for (int k = 0; k + 1 < count; ++k) {
        const size_t i = static_cast<size_t>(k);
        m_thickness[i] = m_depth[i + 1] - m_depth[i];
        const double g = m_thickness[i] != 0.0 ? (m_velocity[i + 1] - m_velocity[i]) / m_thickness[i] : 0.0;
        m_gradient[i] = g;
        // For 1500 to 1510 over a thickness of 10 the gradient is 1, the step 10, the product 10
        // and the log ratio ln(1510 / 1500), about 0.00664.
        m_velocityStep[i] = g * m_thickness[i];
        m_gradientProduct[i] = g * g * m_thickness[i];
        m_logRatio[i] = std::log(m_velocityStep[i] / m_velocity[i] + 1.0);
    }
    m_boundaryCount = count;
    return count;
}

// The angle is in degrees from the vertical and the time is one way; x and z are offsets from the
// transducer. Returns kTraceTurned if the ray levels out before the time is used up, otherwise
// kTraceDone.
int CSoundVelocityTable::RayTrace(double a, double travelTime, double& x, double& z) const
{
    x = 0.0;
    z = 0.0;
    const double theta = std::fabs(a) * kDegreesToRadians;
    const double s = std::sin(theta);
    // Without layers the water is taken as homogeneous at the default velocity.
    const double v0 = m_boundaryCount >= 2 ? m_velocity[0] : m_defaultVelocity;
    int result = kTraceDone;
    // Angles beyond 90 degrees, a table without layers and a start velocity that is not positive
    // get a straight ray. In the layered case a travel time of zero or less leaves both offsets at
    // 0.
    if (std::fabs(a) > 90.0 || m_boundaryCount < 2 || !(v0 > 0.0)) {
        x = s * v0 * travelTime;
        z = std::cos(theta) * v0 * travelTime;
    } else if (travelTime > 0.0) {
        // Snell's constant: sine over velocity stays the same in all layers, so the ray runs level
        // where the velocity reaches 1 / p. At 30 degrees from 1500 that is 3000.
        const double p = s / v0;
        double r = travelTime;
        double ve = v0;
        for (int k = 0; k + 1 < m_boundaryCount && r > 0.0; ++k) {
            const size_t i = static_cast<size_t>(k);
            const double va = m_velocity[i];
            const double vb = m_velocity[i + 1];
            const double g = m_gradient[i];
            const double h = m_thickness[i];
            // This test must come before the travel time, whose arcsine and square root need vb *
            // p below 1. The remaining time is dropped when the ray turns.
            if (vb * p >= 1.0) {
                // The ray turns inside this layer: it ends where it runs level.
                if (g != 0.0 && p > 0.0) {
                    x += std::sqrt(std::max(0.0, 1.0 - va * p * va * p)) / (g * p);
                    z += (1.0 / p - va) / g;
                }
                result = kTraceTurned;
                r = 0.0;
                break;
            }
            // Time to cross the whole layer. The general case divides the arc length, the change
            // of angle over g * p, by the mean velocity (vb - va) / ln(vb / va).
            double dt;
            if (g == 0.0)
                dt = h / (va * std::sqrt(1.0 - va * p * va * p));
            else if (p == 0.0)
                dt = m_logRatio[i] / g;  // vertical ray
            else
                dt = (std::asin(vb * p) - std::asin(va * p)) / (m_gradientProduct[i] * p) * m_logRatio[i];
            double gained;
            if (r >= dt) {
                r -= dt;
                ve = vb;
                gained = h;
            } else {
                // The time ends inside this layer, so depth and velocity are taken in proportion
                // to the time: half of dt gives half the thickness.
                const double f = r / dt;
                ve = va + (vb - va) * f;
                gained = h * f;
                r = 0.0;
            }
            // The horizontal part follows from the cosines at entry and exit. Without a gradient
            // it is depth times the tangent, and a vertical ray adds nothing.
            if (g != 0.0 && p != 0.0)
                x += (std::sqrt(1.0 - va * p * va * p) - std::sqrt(1.0 - ve * p * ve * p)) / (g * p);
            else if (g == 0.0)
                x += gained * va * p / std::sqrt(1.0 - va * p * va * p);
            z += gained;
        }
        if (r > 0.0) {
            // Time left below the closing boundary: a straight ray at the last velocity.
            const double sinE = std::min(1.0, ve * p);
            const double cosE = std::sqrt(1.0 - sinE * sinE);
            x += r * ve * sinE;
            z += r * ve * cosE;
        }
    }
    // The trace used the magnitude of the angle, so the side is restored here.
    if (a < 0.0)
        x = -x;
    return result;
}

}  // namespace Zel::Svp
