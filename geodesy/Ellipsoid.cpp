/*
 * Holds an ellipsoid's axes and derived eccentricities, and converts between geographic and
 * earth-centred coordinates with them. The constructor derives everything from the semi-major axis
 * and inverse flattening, with an inverse flattening of 0 standing for a sphere throughout.
 * Construction accepts unusable figures, so Problem should be asked before computing. Axes may be
 * in a survey unit; the unit factor leads back to metres, which the rating against well-known
 * ellipsoids needs. An attached prime meridian is added on the way to earth-centred coordinates
 * and taken off on the way back.
 */
#include "geodesy/Ellipsoid.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/MeridianOffset.h"

CEllipsoid::CEllipsoid(std::string name, double semiMajorAxis, double inverseFlattening)
    : m_name(std::move(name)), m_a(semiMajorAxis)
{
    // Above 1000 the flattening is too small to tell from a sphere.
    m_invf = (inverseFlattening > 0.0 && inverseFlattening <= 1000.0) ? inverseFlattening : 0.0;
    m_b = SemiMinorAxis(m_a, m_invf);
    // A sphere has no eccentricity.
    m_e2 = m_invf == 0.0 ? 0.0 : EccentricityFromInverseFlattening(m_invf, true);
    // The second eccentricity squared, e2 / (1 - e2): an e2 of 0.00669 gives about 0.00674.
    m_ep2 = m_e2 / (1.0 - m_e2);
}

std::string CEllipsoid::Problem() const
{
    const auto figure = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", v);
        return std::string(text);
    };
    // The negated comparison also catches NaN.
    if (!(m_a > 0.0) || !std::isfinite(m_a))
        return (m_invf == 0.0 ? "sphere radius " : "semi-major axis ") + figure(m_a) + " is not positive";
    // The flattening is 1 / m_invf, so an inverse of 0.5 would mean 2 and a negative semi-minor
    // axis.
    if (m_invf != 0.0 && !(m_invf > 1.0))
        return "inverse flattening " + figure(m_invf) + " gives a flattening of 1 or more (no semi-minor axis)";
    return {};
}

CEllipsoid CEllipsoid::FromDatumRecord(std::span<const std::uint8_t> datum, double metresPerUnit)
{
    using namespace ClassicRecord;
    if (datum.size() < Datum::kSize)
        return {};
    std::string name;
    // The name ends at the first zero byte or at the field's capacity, so a full field needs no
    // terminator.
    for (std::size_t i = 0; i < Datum::kEllipsoidNameCapacity && datum[Datum::kEllipsoidName + i] != 0; ++i)
        name.push_back(static_cast<char>(datum[Datum::kEllipsoidName + i]));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    const Zel::geo2::codecs::DatumRecord d = Zel::geo2::codecs::DatumRecord::Read(datum);
    // A factor that is zero or negative counts as 1. With a record in metres and 0.3048 metres per
    // unit, 6378137 becomes about 20925646.3. The inverse flattening is a ratio and is not scaled.
    const double factor = d.metresPerUnit > 0.0 ? d.metresPerUnit : 1.0;
    const double perUnit = metresPerUnit > 0.0 ? metresPerUnit : 1.0;
    CEllipsoid e(name, d.semiMajorAxis * factor / perUnit, d.inverseFlattening);
    e.SetUnitFactor(perUnit);
    return e;
}

namespace {
struct KnownRow {
    double a, invf;
    const char* begins;
    const char* contains;
};
// Indexed by the value of KnownEllipsoid, so the rows must keep the order of that enumeration.
constexpr KnownRow kKnown[] = {
    {6378137.0, 298.257223563, "WGS", "84"},
    {6378137.0, 298.257222101, "GRS", "80"},
    {6378388.0, 297.0, "Int", "1924"},
    {6378206.4, 294.9786982139, "Clarke", "1866"},
    {6377397.155, 299.1528128, "Bessel", "1841"},
    {6377563.396, 299.3249646, "Airy", "1830"},
    {6377340.189, 299.3249646, "Airy", "1849"},
};
}  // namespace

int CEllipsoid::Rate(KnownEllipsoid known) const
{
    const KnownRow& row = kKnown[static_cast<int>(known)];
    // Back to metres, the unit of the table.
    const double a = m_a * m_unitFactor;
    if (m_invf == 0.0)
        return a == 0.0 ? 255 : 0;  // a sphere's inverse flattening is infinite
    if (a == 0.0)
        return 255;
    // The tolerance is about 6.4 m on the axis. WGS 84 and GRS 80 differ by far less in both
    // figures, so either one rates at least 1 against the other and only the name can raise it to
    // 2.
    if (std::fabs(a - row.a) / row.a > 1e-6 || std::fabs(m_invf - row.invf) / row.invf > 1e-6)
        return 0;
    const std::string begins(row.begins);
    // Case matters here: the name must start with the first token and hold the second anywhere.
    if (m_name.compare(0, begins.size(), begins) == 0 && m_name.find(row.contains) != std::string::npos)
        return 2;
    return 1;
}

double CEllipsoid::MeridianRadius(double s) const
{
    const double w = 1.0 - m_e2 * s * s;
    // w * sqrt(w) is w to the power 3/2.
    return m_a * (1.0 - m_e2) / (w * std::sqrt(w));
}

double CEllipsoid::PrimeVerticalRadius(double s) const { return m_a / std::sqrt(1.0 - m_e2 * s * s); }

double CEllipsoid::RadiusFactor(double s) const { return std::sqrt(1.0 - m_e2 * s * s); }

void CEllipsoid::GeographicToCartesian(double phi, double lambda, double h, double& x, double& y, double& z) const
{
    // lambda is a by-value parameter, so the caller's longitude is not changed.
    if (m_meridian)
        lambda += m_meridian->Angle();
    const double n = PrimeVerticalRadius(std::sin(phi));
    x = (n + h) * std::cos(phi) * std::cos(lambda);
    y = (n + h) * std::cos(phi) * std::sin(lambda);
    z = (n * (1.0 - m_e2) + h) * std::sin(phi);
}

void CEllipsoid::CartesianToGeographic(double x, double y, double z, double& phi, double& lambda, double& h) const
{
    const double p2 = x * x + y * y;
    // Within about 0.03 units of the polar axis the longitude is undefined and set to 0, without
    // the meridian offset. The latitude is then a pole, or 0 at the earth's centre, where the
    // height is -a.
    if (p2 < 0.001) {
        phi = z > 0.001 ? kClassicPi / 2.0 : z < -0.001 ? -kClassicPi / 2.0 : 0.0;
        lambda = 0.0;
        h = phi == 0.0 ? -m_a : std::fabs(z) - m_b;
        return;
    }
    const double p = std::sqrt(p2);
    lambda = std::atan2(y, x);
    // Exact for a point on the surface, so the loop below has only the effect of the height to
    // work in.
    phi = std::atan2(z, p * (1.0 - m_e2));
    h = 0.0;
    // Height and latitude depend on each other and are refined in turn until both settle; after 50
    // rounds the last values are used.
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
    // p / c loses accuracy as the cosine nears 0, so beyond about 84.3 degrees the height comes
    // from z instead.
    h = std::fabs(c) > 0.1 ? p / c - n : z / s - n * (1.0 - m_e2);
    if (m_meridian) {
        lambda = NormalizeClassicLongitude(lambda - m_meridian->Angle());
    }
}
