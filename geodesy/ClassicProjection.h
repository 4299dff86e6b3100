#pragma once
// The classic map projections: the common base with its convergence and scale
// factors (the geodesy library's closed forms where it computes the method, the
// step between two forwarded points otherwise), the factory from projection type codes,
// and the projection classes (Transverse Mercator family, cylindrical,
// conic, azimuthal, tangent plane, New Zealand Map Grid) and the local grid.
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicPoints.h"
#include "geodesy/EllipsoidFormulas.h"
#include "geodesy/ProjectionCorrectionGrid.h"

class CEllipsoid;
namespace Zel::geo2 {
class map_projection;
class transform;
}  // namespace Zel::geo2

// Line factor request and result flags of ComputeLineFactors.
namespace LineFactor {
inline constexpr int kLineScale = 0x01;
inline constexpr int kPerpendicularScale = 0x02;
inline constexpr int kConvergence1 = 0x10;
inline constexpr int kCorrection1 = 0x20;
inline constexpr int kConvergence2 = 0x40;
inline constexpr int kCorrection2 = 0x80;
}  // namespace LineFactor

struct LineFactors {
    double lineScale = 0.0, perpendicularScale = 0.0;
    double convergence1 = 0.0, correction1 = 0.0, convergence2 = 0.0, correction2 = 0.0;
};

class CProjection : public CGridMapping {
public:
    explicit CProjection(const CEllipsoid* ellipsoid) : m_ellipsoid(ellipsoid) {}
    ~CProjection() override = default;
    CProjection(const CProjection&) = delete;
    CProjection& operator=(const CProjection&) = delete;

    virtual void Setup() {}
    virtual std::string GetName() const = 0;
    virtual std::int32_t GetZone() const { return kInvalidUtmZone; }
    virtual bool IsConformal() const { return false; }
    virtual bool IsLocalGrid() const { return false; }
    virtual void ApplyGridCorrection(CGridPoint& point, bool forward) const;
    CGridPoint& Forward(const CGeographicPoint& in, CGridPoint& out) const override;
    CGeographicPoint& Inverse(const CGridPoint& in, CGeographicPoint& out) const override;
    virtual CGridPoint& GlobalToLocal(CGridPoint& point) const { return point; }
    virtual CGridPoint& LocalToGlobal(CGridPoint& point) const { return point; }
    virtual double GetConvergence(const CGeographicPoint& point) const;
    // Returns the flags of what was computed.
    virtual int ComputeLineFactors(int flags, const CGridPoint& p1, const CGridPoint& p2, LineFactors& out) const;
    virtual double GetLineScaleFactor(const CGridPoint& p1, const CGridPoint& p2) const;
    virtual double GetPointScaleFactor(const CGeographicPoint& point) const;
    // True when GetPointScaleFactor is a closed formula rather than a 100 m step.
    virtual bool HasAnalyticScale() const { return m_library != nullptr; }
    // Why the definition gives no points (the ellipsoid, or a parameter the method refuses);
    // empty when it is sound.
    const std::string& Problem() const { return m_problem; }
    virtual std::ostream& Describe(std::ostream& out) const;

    // Parameters p1 to p5 (angles in radians).
    double latitudeOfOrigin = 0.0;
    double longitudeOfOrigin = 0.0;
    double falseEasting = 0.0;
    double falseNorthing = 0.0;
    double scaleFactor = 1.0;

    const CEllipsoid* Ellipsoid() const { return m_ellipsoid; }
    void AttachCorrectionGrid(std::unique_ptr<CProjectionCorrectionGrid> grid) { m_grid = std::move(grid); }
    const CProjectionCorrectionGrid* CorrectionGrid() const { return m_grid.get(); }
    // Metres per unit of the grid coordinates (the survey unit); 1 by default.
    void SetMetresPerUnit(double factor) { m_metresPerUnit = factor > 0.0 ? factor : 1.0; }
    double MetersToUnits(double metres) const { return metres / m_metresPerUnit; }

protected:
    // The class formulas: (latitude, longitude) to (northing, easting) and
    // back; false leaves the output record as it was. By default the geodesy
    // library's form of the method that Setup chose (UseLibraryForm).
    virtual bool Project(double phi, double lambda, double& northing, double& easting) const;
    virtual bool Unproject(double northing, double easting, double& phi, double& lambda) const;
    // Computes the method with the geodesy library's projection (exact on the
    // method's domain, with closed-form convergence and scales); a definition the
    // library refuses leaves no form and its reason in Problem().
    void UseLibraryForm(std::unique_ptr<Zel::geo2::map_projection> form);
    void ClearLibraryForm();
    double E() const;
    // The convergence rule on two forwarded points, the second 6 m north.
    double ConvergenceFromStep(const CGeographicPoint& point) const;
    double BasePointScaleFactor(const CGeographicPoint& point) const;
    // Base description lines plus the extra lines of a class.
    std::ostream& DescribeBase(std::ostream& out) const;

    const CEllipsoid* m_ellipsoid = nullptr;
    std::unique_ptr<CProjectionCorrectionGrid> m_grid;
    double m_metresPerUnit = 1.0;
    std::shared_ptr<const Zel::geo2::map_projection> m_library;
    std::shared_ptr<const Zel::geo2::transform> m_libraryInverse;
    std::string m_problem;
};

// Output longitude normalisation: false when the value lies beyond 3 pi.
bool NormalizeOutputLongitude(double lambda, double& out);
// A sign character ("-" or blank) and the degree-minute-second text without hemisphere.
std::string SignedDmsText(double angle);

// Opens the correction grid of a shift's file for the factory (by default the
// easting/northing grid pair of the shift catalogue's entry).
using CorrectionGridOpener = std::unique_ptr<CProjectionCorrectionGrid> (*)(std::int32_t shiftId, std::int32_t method);

struct ProjectionParameters {
    std::int32_t type = 0;
    std::int32_t localGridKind = 0;
    std::int32_t gridShiftId = 0;
    std::int32_t gridMethod = 0;
    std::array<double, 7> p{};       // p1..p7
    std::array<double, 12> local{};  // local group, then global group
};

// A ready projection (wrapped in a local grid for kinds 1001 and 1002), or null for an unknown type.
std::unique_ptr<CProjection> CreateProjection(const ProjectionParameters& parameters, const CEllipsoid* ellipsoid);
// From the geodetic set-up block: type (byte 0), local grid kind (4), p1..p7 (8),
// local grid parameters (72), correction grid shift id (228) and method (230).
std::unique_ptr<CProjection> CreateProjectionFromSetupBlock(std::span<const std::uint8_t> block,
                                                            const CEllipsoid* ellipsoid);
std::unique_ptr<CProjection> CreateProjectionWithoutCorrectionGrid(ProjectionParameters parameters,
                                                                   const CEllipsoid* ellipsoid);

// --- Transverse Mercator family.

// The transverse Mercator by Krueger's series to sixth order in n (the geodesy
// library's), Cassini-Soldner and American Polyconic likewise.
class ProjTM : public CProjection {
public:
    ProjTM(const CEllipsoid* ellipsoid, std::int32_t variant);
    void Setup() override;
    std::string GetName() const override;
    std::int32_t GetZone() const override;
    bool IsConformal() const override { return true; }

    std::int32_t variant;
};

class ProjCassini : public ProjTM {
public:
    explicit ProjCassini(const CEllipsoid* ellipsoid) : ProjTM(ellipsoid, 1) {}
    void Setup() override;
    std::string GetName() const override { return "Cassini-Soldner"; }
    bool IsConformal() const override { return false; }
};

class ProjPolyconic : public ProjTM {
public:
    explicit ProjPolyconic(const CEllipsoid* ellipsoid) : ProjTM(ellipsoid, 1) {}
    void Setup() override;
    std::string GetName() const override { return "American Polyconic"; }
    bool IsConformal() const override { return false; }
};

// --- Cylindrical.

class ProjMercator : public CProjection {
public:
    explicit ProjMercator(const CEllipsoid* ellipsoid);
    void Setup() override;
    std::string GetName() const override { return "Mercator"; }
    bool IsConformal() const override { return true; }
    std::ostream& Describe(std::ostream& out) const override;

    double scaledRadius = 1.0;
};

class ProjOblMercator : public CProjection {
public:
    ProjOblMercator(const CEllipsoid* ellipsoid, std::int32_t variant);
    void Setup() override;
    std::string GetName() const override;
    bool IsConformal() const override { return true; }
    std::ostream& Describe(std::ostream& out) const override;

    std::int32_t variant;
    double azimuth = 0.0;    // of the central line
    double skewAngle = 0.0;  // rectified
};

class ProjRectangular : public CProjection {
public:
    explicit ProjRectangular(const CEllipsoid* ellipsoid);
    void Setup() override;
    std::string GetName() const override;
    double GetConvergence(const CGeographicPoint&) const override { return 0.0; }
    // Along the meridian: R k0 / M (phi), M the meridian radius of the ellipsoid.
    double GetPointScaleFactor(const CGeographicPoint& point) const override;
    bool HasAnalyticScale() const override { return true; }
    std::ostream& Describe(std::ostream& out) const override;

    std::int32_t variant = 0;
    double radius = 6371000.0;
    double referenceLatitude = 0.0;
    double cosReferenceLatitude = 1.0;

protected:
    double m_rk = 0.0;  // R k0
};

// --- Conic.

class ProjLambert1 : public CProjection {
public:
    ProjLambert1(const CEllipsoid* ellipsoid, std::int32_t variant);
    void Setup() override;
    std::string GetName() const override;
    bool IsConformal() const override { return true; }
    std::ostream& Describe(std::ostream& out) const override;

    std::int32_t variant;
    double standardParallel1 = 0.0;

protected:
    // The west-orientated form: the easting mirrored about the false easting.
    bool Project(double phi, double lambda, double& northing, double& easting) const override;
    bool Unproject(double northing, double easting, double& phi, double& lambda) const override;
    // The cone through the two standard parallels with the scale factor (the one parallel twice
    // for the 1SP forms); the false easting left to Project for the west-orientated form.
    void UseCone(double parallel1, double parallel2);

    // The cone's apex in the grid (the pole of the cone's hemisphere).
    double m_apexEasting = 0.0, m_apexNorthing = 0.0;
    bool m_southCone = false;
};

class ProjLambert2 : public ProjLambert1 {
public:
    ProjLambert2(const CEllipsoid* ellipsoid, std::int32_t variant);
    void Setup() override;
    std::string GetName() const override;
    std::ostream& Describe(std::ostream& out) const override;

    double standardParallel2 = 0.0;
};

class ProjAlbers : public CProjection {
public:
    explicit ProjAlbers(const CEllipsoid* ellipsoid);
    void Setup() override;
    std::string GetName() const override { return "Albers Equal Area"; }
    std::ostream& Describe(std::ostream& out) const override;

    double standardParallel1 = 0.0, standardParallel2 = 0.0;
};

// --- Azimuthal.

class ProjLambert : public CProjection {
public:
    explicit ProjLambert(const CEllipsoid* ellipsoid);
    void Setup() override;
    std::string GetName() const override { return "Lambert Azimuthal Equal Area"; }

    std::int32_t variant = 0;  // 0 oblique, 1 north polar, 2 south polar
};

class ProjStereo : public CProjection {
public:
    explicit ProjStereo(const CEllipsoid* ellipsoid);
    void Setup() override;
    std::string GetName() const override;
    bool IsConformal() const override { return true; }
    std::ostream& Describe(std::ostream& out) const override;

    std::int32_t variant = 0;  // 0 oblique, 1 north polar, 2 south polar
    double standardParallel = 0.0;
};

// The correction between pseudo RD and RD coordinates.
class IRdCorrection {
public:
    virtual ~IRdCorrection() = default;
    virtual void PseudoRdToRd(double& easting, double& northing) const = 0;
    virtual void RdToPseudoRd(double& easting, double& northing) const = 0;
};

// The RD projection: the oblique stereographic, corrected from pseudo RD to RD.
// Without a correction it gives the plain stereographic (pseudo RD) coordinates.
class ProjRDNAPTRANS : public ProjStereo {
public:
    ProjRDNAPTRANS(const CEllipsoid* ellipsoid, std::unique_ptr<IRdCorrection> correction = nullptr);
    void ApplyGridCorrection(CGridPoint& point, bool forward) const override;
    bool HasCorrection() const { return m_correction != nullptr; }

protected:
    std::unique_ptr<IRdCorrection> m_correction;
};

// --- Tangent plane and New Zealand Map Grid.

class ProjTangent : public CProjection {
public:
    explicit ProjTangent(const CEllipsoid* ellipsoid);
    void Setup() override;
    std::string GetName() const override { return "Tangent Plane"; }
    CGridPoint& Forward(const CGeographicPoint& in, CGridPoint& out) const override;
    CGeographicPoint& Inverse(const CGridPoint& in, CGeographicPoint& out) const override;
    double GetConvergence(const CGeographicPoint&) const override { return orientation; }
    int ComputeLineFactors(int flags, const CGridPoint& p1, const CGridPoint& p2, LineFactors& out) const override;
    double GetLineScaleFactor(const CGridPoint&, const CGridPoint&) const override { return scaleFactor; }
    double GetPointScaleFactor(const CGeographicPoint&) const override { return scaleFactor; }
    std::ostream& Describe(std::ostream& out) const override;

    double originHeight = 0.0;
    double orientation = 0.0;
};

class ProjNZMG : public CProjection {
public:
    explicit ProjNZMG(const CEllipsoid* ellipsoid) : CProjection(ellipsoid) {}
    void Setup() override;
    std::string GetName() const override { return "New Zealand Map Grid"; }
    bool IsConformal() const override { return true; }
};

// --- Local grid.

class CLocalGrid : public CProjection {
public:
    explicit CLocalGrid(std::unique_ptr<CProjection> projection);
    void Setup() override;
    std::string GetName() const override;
    bool IsConformal() const override { return m_projection && m_projection->IsConformal(); }
    bool IsLocalGrid() const override { return true; }
    CGridPoint& Forward(const CGeographicPoint& in, CGridPoint& out) const override;
    CGeographicPoint& Inverse(const CGridPoint& in, CGeographicPoint& out) const override;
    CGridPoint& GlobalToLocal(CGridPoint& point) const override;
    CGridPoint& LocalToGlobal(CGridPoint& point) const override;
    double GetConvergence(const CGeographicPoint& point) const override;
    int ComputeLineFactors(int flags, const CGridPoint& p1, const CGridPoint& p2, LineFactors& out) const override;
    double GetLineScaleFactor(const CGridPoint& p1, const CGridPoint& p2) const override;
    double GetPointScaleFactor(const CGeographicPoint& point) const override;
    bool HasAnalyticScale() const override { return m_projection && m_projection->HasAnalyticScale(); }
    std::ostream& Describe(std::ostream& out) const override;

    void SetLocalReference(double le, double ln, double lh, double azimuth, double eastingScale, double northingScale,
                           double heightScale);
    void SetGlobalReference(double ge, double gn, double gh, double azimuth, double eastingScale, double northingScale,
                            double heightScale);
    // Two common points (kind 1002) from the twelve local grid parameters.
    void SetCommonPoints(std::span<const double, 12> p);

    struct Definition {
        double e = 0, n = 0, h = 0;
        double e2 = 0, n2 = 0, h2 = 0;
        double distance = 0, azimuth = 0, third = 0;
        double sE = 1, sN = 1, sH = 1;
    };
    Definition GetLocalDefinition() const;
    Definition GetGlobalDefinition() const;
    const CProjection* Wrapped() const { return m_projection.get(); }

    std::int32_t variant = 0;

protected:
    bool Project(double, double, double&, double&) const override { return false; }
    bool Unproject(double, double, double&, double&) const override { return false; }

    double m_LN = 0, m_LE = 0, m_LH = 0, m_GN = 0, m_GE = 0, m_GH = 0;
    double m_dl = 0, m_azl = 0, m_rot = 0, m_dg = 0, m_azg = 0, m_spare = 0;
    double m_sN = 1, m_sE = 1, m_sH = 1;
    double m_meanScale = 1;
    // The engineering grid of these values, both ways (Setup).
    std::shared_ptr<const Zel::geo2::transform> m_toLocal, m_toGlobal;
    std::unique_ptr<CProjection> m_projection;
};
