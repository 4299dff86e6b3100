#include "geodesy/Ellipsoid.h"

#include <cmath>
#include <utility>

#include "database/file/LittleEndian.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecords.h"

namespace le = Zel::le;

CEllipsoid::CEllipsoid(std::string name, double semiMajorAxis, double inverseFlattening)
    : m_name(std::move(name)), m_a(semiMajorAxis)
{
    // Above 1000 the flattening is too small to tell from a sphere.
    m_invf = (inverseFlattening > 0.0 && inverseFlattening <= 1000.0) ? inverseFlattening : 0.0;
    m_b = SemiMinorAxis(m_a, m_invf);
    // A sphere has no eccentricity.
    m_e2 = m_invf == 0.0 ? 0.0 : EccentricityFromInverseFlattening(m_invf, true);
    m_ep2 = m_e2 / (1.0 - m_e2);
}

CEllipsoid CEllipsoid::FromDatumRecord(std::span<const std::uint8_t> datum, double metresPerUnit)
{
    using namespace ClassicRecord;
    if (datum.size() < Datum::kSize)
        return {};
    std::string name;
    for (std::size_t i = 0; i < Datum::kEllipsoidNameCapacity && datum[Datum::kEllipsoidName + i] != 0; ++i)
        name.push_back(static_cast<char>(datum[Datum::kEllipsoidName + i]));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    double factor = le::F64(datum, Datum::kAxisFactor);
    if (!(factor > 0.0))
        factor = 1.0;
    const double perUnit = metresPerUnit > 0.0 ? metresPerUnit : 1.0;
    return CEllipsoid(name, le::F64(datum, Datum::kAxis) * factor / perUnit, le::F64(datum, Datum::kInverseFlattening));
}

double CEllipsoid::MeridianRadius(double s) const
{
    const double w = 1.0 - m_e2 * s * s;
    return m_a * (1.0 - m_e2) / (w * std::sqrt(w));
}

double CEllipsoid::PrimeVerticalRadius(double s) const
{
    return m_a / std::sqrt(1.0 - m_e2 * s * s);
}

double CEllipsoid::RadiusFactor(double s) const
{
    return std::sqrt(1.0 - m_e2 * s * s);
}

void CEllipsoid::GeographicToCartesian(double phi, double lambda, double h, double& x, double& y, double& z) const
{
    const double n = PrimeVerticalRadius(std::sin(phi));
    x = (n + h) * std::cos(phi) * std::cos(lambda);
    y = (n + h) * std::cos(phi) * std::sin(lambda);
    z = (n * (1.0 - m_e2) + h) * std::sin(phi);
}

void CEllipsoid::CartesianToGeographic(double x, double y, double z, double& phi, double& lambda, double& h) const
{
    const double p2 = x * x + y * y;
    if (p2 < 0.001) {
        phi = z > 0.001 ? kClassicPi / 2.0 : z < -0.001 ? -kClassicPi / 2.0 : 0.0;
        lambda = 0.0;
        h = std::fabs(z) - m_b;
        return;
    }
    const double p = std::sqrt(p2);
    lambda = std::atan2(y, x);
    phi = std::atan2(z, p * (1.0 - m_e2));
    h = 0.0;
    for (int i = 0; i < 50; ++i) {
        const double s = std::sin(phi);
        const double n = PrimeVerticalRadius(s);
        const double nextH = p / std::cos(phi) - n;
        const double next = std::atan2(z, p * (1.0 - m_e2 * n / (n + nextH)));
        const bool settled = std::fabs(next - phi) < 1e-13 && std::fabs(nextH - h) < 1e-6;
        phi = next;
        h = nextH;
        if (settled)
            break;
    }
    // The height of the final latitude.
    const double s = std::sin(phi), c = std::cos(phi);
    const double n = PrimeVerticalRadius(s);
    h = std::fabs(c) > 0.1 ? p / c - n : z / s - n * (1.0 - m_e2);
}
