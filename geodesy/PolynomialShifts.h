#pragma once
// Regional polynomial datum shifts: North Sea ED50 (WGS 84 <-> ED50 through
// ED87) and the Irish Grid (ETRS89 <-> Irish Grid datum).
#include "geodesy/DatumShift.h"
#include "geodesy/Ellipsoid.h"

// ED87 -> ED50 (adding) or back (subtracting) at the given position; radians.
void NorthSeaPolynomial(double& latitude, double& longitude, bool subtract);
// Irish Grid datum -> ETRS89; radians.
void IrishPolynomial(double& latitude, double& longitude);
// ETRS89 -> Irish Grid datum by iteration (at most 50 steps, 1e-10 rad); false without convergence.
bool IrishPolynomialInverse(double& latitude, double& longitude);

class CED50WGS84Sea : public CDatumShift {
public:
    CED50WGS84Sea();
    bool SetVariant(std::int32_t shiftId) override;
    bool Prepare() override;
    bool ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out) override;
    bool ShiftGeographicToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out) override;
    bool ShiftGeocentricToGeographic(const CGeocentricPoint& in, CGeographicPoint& out) override;
    bool ShiftGeocentric(const CGeocentricPoint& in, CGeocentricPoint& out) override;

private:
    CEllipsoid m_ed87;
    const CEllipsoid* m_wgs84 = nullptr;
    const CEllipsoid* m_ed50 = nullptr;
    CDatumShift m_north;
    CDatumShift m_ogp;
};

class COSIOSNIShift : public CGeographicDatumShift {
public:
    COSIOSNIShift() { m_applyMode = 1; }
    bool Prepare() override;
    bool ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out) override;

private:
    const CEllipsoid* m_irish = nullptr;
    const CEllipsoid* m_grs80 = nullptr;
};
