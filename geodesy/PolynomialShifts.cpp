/*
 * Converts points between WGS 84 and ED50, and between the GRS 80 and Airy 1849 ellipsoids, using
 * library polynomials for latitude and longitude and the geocentric shifts of CDatumShift for the
 * rest. Prepare finds the ellipsoids and must succeed before either class can shift a point. The
 * North Sea class passes through ED87 and picks its method by latitude and m_variant; its other
 * two shift methods delegate to ShiftGeographicToGeocentric and ShiftGeocentricToGeographic. The
 * Irish class takes the position from the polynomial and, in variant 1, the height from the
 * geocentric shift.
 */
#include "geodesy/PolynomialShifts.h"

#include <cmath>
#include <memory>

#include "geodesy-lib/operations/NorwayOffshore.h"
#include "geodesy-lib/operations/Polynomial.h"
#include "geodesy-lib/operations/PolynomialOperation.h"
#include "geodesy/ClassicFormulas.h"

namespace {
constexpr double kToRadians = 0.017453292519943295;
constexpr double kToDegrees = 57.29577951308232;
// 62 and 65 degrees in radians, the limits of the band in which variant 1 blends two methods.
constexpr double k62 = 1.0821041362364843;
constexpr double k65 = 1.1344640137963142;

// The library's OSi/OSNI polynomial: clamped to Ireland, in degrees.
const Zel::geo2::transformation_poly_operation& IrishOperation()
{
    // Created on the first call and kept until the program ends. The cast to a reference throws
    // std::bad_cast if the operation has another type.
    static const std::unique_ptr<Zel::geo2::operation> made =
        Zel::geo2::make_osi_osni_polynomial(nullptr)->create_operation();
    return dynamic_cast<const Zel::geo2::transformation_poly_operation&>(*made);
}
}  // namespace

// The library point carries longitude in x and latitude in y, so the two swap places on the way in
// and out.
void NorthSeaPolynomial(double& latitude, double& longitude, bool subtract)
{
    // The library adds in the ED50 to ED87 direction.
    const Zel::geo2::point3d p = Zel::geo2::apply_north_sea_polynomial({longitude, latitude, 0.0}, subtract);
    latitude = p.y;
    longitude = p.x;
}

void IrishPolynomial(double& latitude, double& longitude)
{
    const Zel::geo2::point3d p = IrishOperation().evaluate({longitude * kToDegrees, latitude * kToDegrees, 0.0});
    latitude = p.y * kToRadians;
    longitude = p.x * kToRadians;
}

// Fixed-point iteration: the guess starts at the target, and each step subtracts the amount by
// which its forward image misses. If the polynomial added a constant 3e-5, the first miss would be
// 3e-5 and the second about 0, ending the loop on the second pass. The miss is tested before the
// step, so the returned guess is the one that met the limit, about 0.6 mm on the ground. On
// failure the arguments keep their input values.
bool IrishPolynomialInverse(double& latitude, double& longitude)
{
    double x = latitude, y = longitude;
    for (int i = 0; i < 50; ++i) {
        double px = x, py = y;
        IrishPolynomial(px, py);
        const double dx = px - latitude, dy = py - longitude;
        if (std::fabs(dx) <= 1e-10 && std::fabs(dy) <= 1e-10) {
            latitude = x;
            longitude = NormalizeClassicLongitude(y);
            return true;
        }
        x -= dx;
        y -= dy;
    }
    return false;
}

// ---------------------------------------------------------------- North Sea

CED50WGS84Sea::CED50WGS84Sea() : m_ed87("International 1924", 6378388.0, 6378388.0 / (6378388.0 - 6356911.946))
{
    m_applyMode = 1;
}

bool CED50WGS84Sea::SetVariant(std::int32_t shiftId)
{
    // Ids 0 and 1 give variant 1, 101 gives 2, and 2 gives 3. Variant 2 uses the polynomial at
    // every latitude; the others use it up to 62 degrees, beyond which 3 changes to m_ogp and 1
    // blends towards m_north.
    m_variant = shiftId <= 1 ? 1 : shiftId == 101 ? 2 : 3;
    return true;
}

bool CED50WGS84Sea::Prepare()
{
    m_wgs84 = m_ed50 = nullptr;
    bool wgsIsTarget = true;
    for (const CEllipsoid* e : {m_source, m_target}) {
        if (!e)
            continue;
        if (e->MatchesInternational1924() == 2)
            m_ed50 = e;
        else if (e->MatchesWgs84() > 0) {
            m_wgs84 = e;
            wgsIsTarget = e == m_target;
        }
    }
    // The built-in translations are metres; the ellipsoids are in the survey unit.
    const double unit = m_wgs84 ? m_wgs84->UnitFactor() : (m_source ? m_source->UnitFactor() : 1.0);
    // With a unit of 0.3048 the radius becomes about 20926469.8. The last argument is a ratio of
    // lengths, about 297, and needs no conversion.
    m_ed87 = CEllipsoid("International 1924", 6378388.0 / unit, 6378388.0 / (6378388.0 - 6356911.946));
    m_ed87.SetUnitFactor(unit);
    // The base shift covers only ED87 and WGS 84. The two branches are opposite directions: the
    // six offsets change sign and the two factors, whose product is 1 to about 1e-13, swap places.
    if (wgsIsTarget) {
        SetEllipsoids(&m_ed87, m_wgs84);
        SetBuiltIn({-82.981, -99.719, -110.709}, {-5.076e-7, 1.503e-7, 3.898e-7}, 0.9999996857, 1.0000003143, unit);
    } else {
        SetEllipsoids(m_wgs84, &m_ed87);
        SetBuiltIn({82.981048, 99.718943, 110.709098}, {5.076e-7, -1.503e-7, -3.898e-7}, 1.0000003143, 0.9999996857,
                   unit);
    }
    // These two shifts link ED50 and ED87; the methods below call them with points on either
    // ellipsoid.
    m_north.SetEllipsoids(m_ed50, &m_ed87);
    m_north.SetBuiltIn({-1.51, -0.84, -3.5}, {-1.893e-6, -6.87e-7, -2.764e-6}, 1.000000609, 0.999999391, unit);
    m_ogp.SetEllipsoids(m_ed50, &m_ed87);
    m_ogp.SetBuiltIn({-33.66, 42.788, 0.15}, {4.837e-6, 4.3148e-6, -4.8355e-6}, 0.9999967943, 1.0000032057000001, unit);
    return m_ed50 && m_wgs84;
}

bool CED50WGS84Sea::ShiftGeocentricToGeographic(const CGeocentricPoint& in, CGeographicPoint& out)
{
    if (!m_wgs84 || !m_ed50 || in.ellipsoid != m_wgs84)
        return false;
    CGeocentricPoint g;
    // The qualified call is needed: this class's own ShiftGeocentric calls back into this method
    // for WGS 84 input and would recurse without end.
    if (!CDatumShift::ShiftGeocentric(in, g))
        return false;
    const CGeographicPoint p(g);
    CGeographicPoint result(m_ed50);
    // The ED87 latitude selects the method here; in the opposite direction it is the ED50
    // latitude.
    if (p.latitude <= k62 || m_variant == 2) {
        double phi = p.latitude, lambda = p.longitude;
        NorthSeaPolynomial(phi, lambda, false);
        result.latitude = phi;
        result.longitude = NormalizeClassicLongitude(lambda);
        result.height = p.height;
    } else if (m_variant == 1 && p.latitude >= k65) {
        CGeocentricPoint q;
        if (!m_north.ShiftGeocentric(g, q))
            return false;
        result = CGeographicPoint(q);
    } else if (m_variant == 3) {
        CGeocentricPoint q;
        if (!m_ogp.ShiftGeocentric(g, q))
            return false;
        result = CGeographicPoint(q);
    } else {
        // Interpolates between the shifted band edges at the point's longitude. At 63 degrees w0
        // is 2/3 and w1 is 1/3, so edges moved by a and b give 63 + (2a + b) / 3 degrees. The
        // weights reach 1 and 0 at the limits, so the result joins the neighbouring methods
        // without a jump.
        const double w0 = (k65 - p.latitude) / (k65 - k62), w1 = (p.latitude - k62) / (k65 - k62);
        double aphi = k62, alam = p.longitude;
        NorthSeaPolynomial(aphi, alam, false);
        CGeographicPoint top(&m_ed87);
        top.latitude = k65;
        top.longitude = p.longitude;
        top.height = p.height;
        CGeocentricPoint q;
        if (!m_north.ShiftGeocentric(CGeocentricPoint(top), q))
            return false;
        const CGeographicPoint qg(q);
        result.latitude = w1 * qg.latitude + w0 * aphi;
        result.longitude = NormalizeClassicLongitude(w1 * qg.longitude + w0 * alam);
        result.height = w1 * qg.height + w0 * p.height;
    }
    result.ellipsoid = m_ed50;
    out = result;
    return true;
}

bool CED50WGS84Sea::ShiftGeographicToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out)
{
    if (!m_wgs84 || !m_ed50 || in.ellipsoid != m_ed50)
        return false;
    CGeocentricPoint g;
    const double phi0 = in.latitude;
    if (phi0 <= k62 || m_variant == 2) {
        CGeographicPoint p(&m_ed87);
        double phi = in.latitude, lambda = in.longitude;
        NorthSeaPolynomial(phi, lambda, true);
        p.latitude = phi;
        p.longitude = NormalizeClassicLongitude(lambda);
        p.height = in.height;
        g = CGeocentricPoint(p);
    } else if ((m_variant == 1 && phi0 >= k65) || m_variant == 3) {
        if (!(m_variant == 3 ? m_ogp : m_north).ShiftGeocentric(CGeocentricPoint(in), g))
            return false;
    } else {
        // The same blend from ED50, with the polynomial subtracted. It yields an ED87 point, which
        // the base shift then takes to WGS 84.
        const double w0 = (k65 - phi0) / (k65 - k62), w1 = (phi0 - k62) / (k65 - k62);
        double aphi = k62, alam = in.longitude;
        NorthSeaPolynomial(aphi, alam, true);
        CGeographicPoint top(m_ed50);
        top.latitude = k65;
        top.longitude = in.longitude;
        top.height = in.height;
        CGeocentricPoint q;
        if (!m_north.ShiftGeocentric(CGeocentricPoint(top), q))
            return false;
        const CGeographicPoint qg(q);
        CGeographicPoint p(&m_ed87);
        p.latitude = w1 * qg.latitude + w0 * aphi;
        p.longitude = NormalizeClassicLongitude(w1 * qg.longitude + w0 * alam);
        p.height = w1 * qg.height + w0 * in.height;
        g = CGeocentricPoint(p);
    }
    return CDatumShift::ShiftGeocentric(g, out);
}

bool CED50WGS84Sea::ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out)
{
    if (!in.ellipsoid)
        return false;
    if (in.ellipsoid->MatchesWgs84() == 0) {
        CGeocentricPoint g;
        if (!ShiftGeographicToGeocentric(in, g))
            return false;
        out = CGeographicPoint(g);
        return true;
    }
    return ShiftGeocentricToGeographic(CGeocentricPoint(in), out);
}

bool CED50WGS84Sea::ShiftGeocentric(const CGeocentricPoint& in, CGeocentricPoint& out)
{
    if (!in.ellipsoid)
        return false;
    if (in.ellipsoid->MatchesWgs84() == 0)
        return ShiftGeographicToGeocentric(CGeographicPoint(in), out);
    CGeographicPoint g;
    if (!ShiftGeocentricToGeographic(in, g))
        return false;
    out = CGeocentricPoint(g);
    return true;
}

// ---------------------------------------------------------------- Irish Grid

bool COSIOSNIShift::Prepare()
{
    for (const CEllipsoid* e : {m_source, m_target}) {
        if (!e)
            continue;
        if (e->MatchesAiry1849() == 2)
            m_irish = e;
        else if (e->MatchesGrs80() == 2)
            m_grs80 = e;
    }
    // Variant 0 passes the height through unchanged; variant 1 derives it from the geocentric
    // shift.
    m_variant = IsIdentity() ? 0 : 1;
    return m_irish && m_grs80;
}

bool COSIOSNIShift::ShiftGeographic(const CGeographicPoint& q, CGeographicPoint& out)
{
    if (!m_irish || !m_grs80 || (q.ellipsoid != m_irish && q.ellipsoid != m_grs80))
        return false;
    double height = q.height;
    if (m_variant == 1) {
        CGeocentricPoint h;
        if (!CDatumShift::ShiftGeocentric(CGeocentricPoint(q), h))
            return false;
        height = CGeographicPoint(h).height;
    }
    CGeographicPoint result = q;
    double phi = q.latitude, lambda = q.longitude;
    if (q.ellipsoid == m_grs80) {
        // The polynomial runs from the Irish datum to GRS 80, so this direction has to iterate and
        // can fail.
        if (!IrishPolynomialInverse(phi, lambda)) {
            m_error = "the Irish Grid polynomial does not converge";
            return false;
        }
        result.ellipsoid = m_irish;
    } else {
        IrishPolynomial(phi, lambda);
        lambda = NormalizeClassicLongitude(lambda);
        result.ellipsoid = m_grs80;
    }
    result.latitude = phi;
    result.longitude = lambda;
    result.height = height;
    // The polynomial position differs slightly from that of the geocentric shift, so shifting back
    // may miss the input height. Half the miss is added: for input 100, shifted 45 and returned
    // 99.98, the result is 45.01.
    if (m_variant == 1) {
        CGeocentricPoint back;
        if (!CDatumShift::ShiftGeocentric(CGeocentricPoint(result), back))
            return false;
        const double h2 = CGeographicPoint(back).height;
        result.height = height + (q.height - h2) * 0.5;
    }
    out = result;
    return true;
}
