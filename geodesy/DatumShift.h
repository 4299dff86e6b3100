#pragma once
// Classic datum shifts: the seven/ten-parameter transformation (base class),
// Molodensky, the grid shifts (NADCON/HARN, NTv2, OSTN) and the factory that
// builds one from a transformation's records. The Helmert and Molodensky
// shifts are computed by the geodesy library's affine and Molodensky transforms.
//
// A shift knows its two ellipsoids by address: a point on the source is moved
// forwards, one on the target backwards. The shift operations answer false
// when they did not convert the point (the output is then left as it was);
// Error() says why when a file or the grid was the cause.
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "geodesy-lib/operations/Affine.h"
#include "geodesy/ClassicPoints.h"

class CEllipsoid;
class CNadConGrid;
class CNTv2Grid;
class CEastNorthGrid;
class CProjection;
class CShiftList;
class CSpheroidList;
struct ProjectionParameters;

using CGeocentricPoint = CCartesianPoint;

class CDatumShift {
public:
    CDatumShift() = default;
    virtual ~CDatumShift();
    CDatumShift(const CDatumShift&) = delete;
    CDatumShift& operator=(const CDatumShift&) = delete;

    virtual bool LoadResources(const ProjectionParameters* definition);
    virtual bool SetVariant(std::int32_t shiftId);
    virtual bool Prepare();
    virtual bool GridToGeographic(const CGridPoint& in, CGeographicPoint& out);
    virtual bool GeographicToGrid(const CGeographicPoint& in, CGridPoint& out);
    virtual bool ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out);
    virtual bool ShiftGeographicToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out);
    virtual bool ShiftGeocentricToGeographic(const CGeocentricPoint& in, CGeographicPoint& out);
    virtual bool ShiftGeocentric(const CGeocentricPoint& in, CGeocentricPoint& out);
    virtual bool ReverseVector(const CGeocentricPoint& in, CGeocentricPoint& out);
    virtual void PrepareInverse();
    virtual bool IsIdentity() const;

    // Record 206 (88 bytes) and the rotation-point record 188 (40 bytes).
    void SetParameters(std::span<const std::uint8_t> record);
    void SetRotation(double factor, double rx, double ry, double rz);
    void SetCentre(std::int32_t mode, double x, double y, double z);
    void SetEllipsoids(const CEllipsoid* source, const CEllipsoid* target);
    // A built-in transformation: translations in metres (divided by `metresPerUnit`),
    // position-vector rotations in radians, scale factor, and the inverse scale of matrix kind 2.
    void SetBuiltIn(const double (&t)[3], const double (&rotations)[3], double scale, double inverseScale2,
                    double metresPerUnit);

    const CEllipsoid* Source() const { return m_source; }
    const CEllipsoid* Target() const { return m_target; }
    int ApplyMode() const { return m_applyMode; }
    void SetApplyMode(int mode) { m_applyMode = mode; }
    int Variant() const { return m_variant; }
    double Scale() const { return m_scale; }
    double InverseScale() const { return m_scaleInv; }
    std::array<double, 3> Rotations() const { return {m_rx, m_ry, m_rz}; }
    const std::string& Error() const { return m_error; }
    // The text of missing files (from the shift-file check) or of a damaged grid,
    // reported when a conversion needs the missing grid.
    void SetMissingText(std::string text) { m_missing = std::move(text); }

    // "Datumshift From ... To ..." with the parameters.
    std::ostream& Describe(std::ostream& out) const;

protected:
    // The library's affine of the current parameters (built on first use).
    const Zel::geo2::affine& Helmert();
    // Parameters changed: the affine and its way back are built again when next used.
    void ForgetHelmert();
    // Geographic <-> earth-centred on a point's own ellipsoid, with its HARN hook.
    bool ToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out);
    bool ToGeographic(const CGeocentricPoint& in, CGeographicPoint& out);
    const CEllipsoid* OtherEllipsoid(const CEllipsoid* e) const;

    const CEllipsoid* m_source = nullptr;
    const CEllipsoid* m_target = nullptr;
    int m_variant = 0;
    int m_applyMode = 0;
    int m_matrixKind = 0;
    int m_rotationUnit = 0;
    int m_frameConvention = 0;
    int m_centreMode = 0;
    double m_scale = 1.0;
    double m_rx = 0, m_ry = 0, m_rz = 0;
    double m_T[3] = {0, 0, 0};
    double m_Pc[3] = {0, 0, 0};
    double m_scaleInv = 1.0;
    std::unique_ptr<Zel::geo2::affine> m_helmert;
    std::unique_ptr<Zel::geo2::transform> m_back;  // made by PrepareInverse
    std::string m_error;
    std::string m_missing;
};

// A shift computed on geographic positions: earth-centred input is made
// geographic on its ellipsoid first, earth-centred output made from the result.
class CGeographicDatumShift : public CDatumShift {
public:
    bool ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out) override = 0;
    bool ShiftGeographicToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out) override;
    bool ShiftGeocentricToGeographic(const CGeocentricPoint& in, CGeographicPoint& out) override;
    bool ShiftGeocentric(const CGeocentricPoint& in, CGeocentricPoint& out) override;
};

// Abridged Molodensky, the deltas averaged over both ends (the library's).
class CMolodensky : public CGeographicDatumShift {
public:
    CMolodensky() { m_applyMode = 1; }
    bool SetVariant(std::int32_t shiftId) override;
    bool Prepare() override;
    bool ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out) override;

private:
    std::unique_ptr<Zel::geo2::transform> m_forward, m_back;
};

// Shared frame of the grid shifts: direction, heights, geocentric ends.
class CGridDatumShift : public CDatumShift {
public:
    CGridDatumShift() { m_applyMode = 1; }
    bool ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out) override;
    bool ShiftGeographicToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out) override;
    bool ShiftGeocentricToGeographic(const CGeocentricPoint& in, CGeographicPoint& out) override;
    bool ShiftGeocentric(const CGeocentricPoint& in, CGeocentricPoint& out) override;

protected:
    // Without a grid the shift is the seven-parameter one.
    virtual bool HasGrid() const = 0;
    // (latitude, longitude) of `point` moved onto `to`; false when it cannot be.
    virtual bool GridStep(CGeographicPoint& point, const CEllipsoid* to) = 0;
};

class CNadConShift : public CGridDatumShift {
public:
    bool Prepare() override;
    std::shared_ptr<CNadConGrid> grid;

protected:
    bool HasGrid() const override { return grid != nullptr; }
    bool GridStep(CGeographicPoint& point, const CEllipsoid* to) override;
};

class CNTv2Shift : public CGridDatumShift {
public:
    bool Prepare() override;
    std::shared_ptr<CNTv2Grid> grid;

protected:
    bool HasGrid() const override { return grid != nullptr; }
    bool GridStep(CGeographicPoint& point, const CEllipsoid* to) override;

private:
    const CEllipsoid* m_gridSource = nullptr;
    const CEllipsoid* m_gridTarget = nullptr;
};

// ETRS89 (GRS 80) <-> OSGB36 (Airy 1830) through National Grid coordinates.
class COSTNShift : public CGeographicDatumShift {
public:
    COSTNShift();
    ~COSTNShift() override;
    bool SetVariant(std::int32_t shiftId) override;
    bool LoadResources(const ProjectionParameters* definition) override;
    bool Prepare() override;
    bool GridToGeographic(const CGridPoint& in, CGeographicPoint& out) override;
    bool GeographicToGrid(const CGeographicPoint& in, CGridPoint& out) override;
    bool ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out) override;

    const std::string& EastFile() const { return m_eastFile; }
    const CEastNorthGrid* Grid() const { return m_grid.get(); }

private:
    const CEllipsoid* m_airy = nullptr;
    const CEllipsoid* m_grs80 = nullptr;
    std::unique_ptr<CProjection> m_airyProjection, m_grs80Projection;
    std::unique_ptr<CEastNorthGrid> m_grid;
    std::string m_eastFile, m_northFile;
};

// The catalogues the factory reads (loaded by the caller).
struct DatumShiftCatalogues {
    CShiftList* shifts = nullptr;
    CSpheroidList* spheroids = nullptr;
};
