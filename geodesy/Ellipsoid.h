#pragma once
// The classic ellipsoid: name, axes and eccentricities, the radii of
// curvature and the geographic / earth-centred conversions.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class CNadConGrid;
class CMeridianOffset;

// The well-known ellipsoids the ratings compare with.
enum class KnownEllipsoid { Wgs84, Grs80, International1924, Clarke1866, Bessel1841, Airy1830, Airy1849 };

class CEllipsoid {
public:
    CEllipsoid() = default;
    // invf 0 (or above 1000) is a sphere.
    CEllipsoid(std::string name, double semiMajorAxis, double inverseFlattening);
    // From a datum record (13, 72 bytes): axis times unit factor, divided by
    // `metresPerUnit` (the survey unit of record 153). Empty name and axes 0 for a short record.
    static CEllipsoid FromDatumRecord(std::span<const std::uint8_t> datum, double metresPerUnit = 1.0);

    const std::string& Name() const { return m_name; }
    // Why no coordinate can be computed on the ellipsoid, naming the parameter (a semi-major
    // axis or sphere radius that is not positive, a flattening of 1 or more); empty when sound.
    std::string Problem() const;
    double A() const { return m_a; }
    double B() const { return m_b; }
    double E2() const { return m_e2; }
    double Ep2() const { return m_ep2; }
    double InverseFlattening() const { return m_invf; }
    double Flattening() const { return m_invf == 0.0 ? 0.0 : 1.0 / m_invf; }
    // Metres per unit of the axes (never 0).
    double UnitFactor() const { return m_unitFactor; }
    void SetUnitFactor(double metresPerUnit) { m_unitFactor = metresPerUnit > 0.0 ? metresPerUnit : 1.0; }

    // 0 parameters differ, 1 parameters agree (1e-6 relative), 2 parameters and
    // both name tokens agree, 255 a compared value is zero. A sphere rates 0.
    int Rate(KnownEllipsoid known) const;
    int MatchesWgs84() const { return Rate(KnownEllipsoid::Wgs84); }
    int MatchesGrs80() const { return Rate(KnownEllipsoid::Grs80); }
    int MatchesInternational1924() const { return Rate(KnownEllipsoid::International1924); }
    int MatchesClarke1866() const { return Rate(KnownEllipsoid::Clarke1866); }
    int MatchesBessel1841() const { return Rate(KnownEllipsoid::Bessel1841); }
    int MatchesAiry1830() const { return Rate(KnownEllipsoid::Airy1830); }
    int MatchesAiry1849() const { return Rate(KnownEllipsoid::Airy1849); }

    // Hooks: a HARN grid applied around the earth-centred conversions of the
    // datum's shifts, and the datum's prime meridian (applied inside the
    // geographic / earth-centred conversions). Copies share them.
    void AttachGrid(std::shared_ptr<CNadConGrid> grid) { m_grid = std::move(grid); }
    void AttachMeridian(std::shared_ptr<CMeridianOffset> meridian) { m_meridian = std::move(meridian); }
    const CNadConGrid* AttachedGrid() const { return m_grid.get(); }
    const CMeridianOffset* Meridian() const { return m_meridian.get(); }

    // s: sine of the latitude.
    double MeridianRadius(double s) const;
    double PrimeVerticalRadius(double s) const;
    double RadiusFactor(double s) const;

    void GeographicToCartesian(double phi, double lambda, double h, double& x, double& y, double& z) const;
    void CartesianToGeographic(double x, double y, double z, double& phi, double& lambda, double& h) const;

private:
    std::string m_name;
    double m_a = 0.0, m_b = 0.0, m_invf = 0.0, m_e2 = 0.0, m_ep2 = 0.0;
    double m_unitFactor = 1.0;
    std::shared_ptr<CNadConGrid> m_grid;
    std::shared_ptr<CMeridianOffset> m_meridian;
};
