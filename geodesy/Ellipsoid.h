#pragma once
// The classic ellipsoid: name, axes and eccentricities, the radii of
// curvature and the geographic / earth-centred conversions.
#include <cstdint>
#include <span>
#include <string>

class CEllipsoid {
public:
    CEllipsoid() = default;
    // invf 0 (or above 1000) is a sphere.
    CEllipsoid(std::string name, double semiMajorAxis, double inverseFlattening);
    // From a datum record (13, 72 bytes): axis times unit factor, divided by
    // `metresPerUnit` (the survey unit of record 153). Empty name and axes 0 for a short record.
    static CEllipsoid FromDatumRecord(std::span<const std::uint8_t> datum, double metresPerUnit = 1.0);

    const std::string& Name() const { return m_name; }
    double A() const { return m_a; }
    double B() const { return m_b; }
    double E2() const { return m_e2; }
    double Ep2() const { return m_ep2; }
    double InverseFlattening() const { return m_invf; }

    // s: sine of the latitude.
    double MeridianRadius(double s) const;
    double PrimeVerticalRadius(double s) const;
    double RadiusFactor(double s) const;

    void GeographicToCartesian(double phi, double lambda, double h, double& x, double& y, double& z) const;
    void CartesianToGeographic(double x, double y, double z, double& phi, double& lambda, double& h) const;

private:
    std::string m_name;
    double m_a = 0.0, m_b = 0.0, m_invf = 0.0, m_e2 = 0.0, m_ep2 = 0.0;
};
