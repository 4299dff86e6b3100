/*
 * Carries points between geographic and grid coordinates, and derives convergence and scale.
 * Forward projects and then applies the correction grid; Inverse takes the correction off first
 * and then unprojects, so the two mirror each other. Convergence and point scale come from the
 * library form where it gives them, otherwise from small steps through Forward, Inverse and the
 * geodesic solver. The factory picks a class by type code, fills its public fields, runs Setup,
 * and only then attaches a correction grid and wraps the result in a local grid.
 */
#include "geodesy/ClassicProjection.h"
#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/EastNorthGrid.h"

#include <atomic>
#include <cmath>
#include <exception>

#include "geodesy/SetupBlockCodec.h"
#include "geodesy/Ellipsoid.h"
#include "foundation/text/Log.h"

namespace {

constexpr double kPi = kClassicPi;
// The 1e-8 of slack keeps a longitude that rounding pushed just past 180 degrees from jumping to
// the other sign.
constexpr double kLongitudeBound = 3.141592663589793;  // pi + 1e-8
constexpr double kThreePi = 9.42477796076938;

std::atomic<CorrectionGridOpener> g_gridOpener{&OpenEastNorthCorrectionGrid};

std::string Dms(int kind, double angle)
{
    char text[24];
    return FormatRadiansDms(kind, angle, text, sizeof text);
}

}  // namespace

// Shifts by at most one turn: 3.5 becomes 3.5 - 6.2832 = -2.7832. Beyond 3 pi, and for NaN, which
// fails each comparison, it returns false and leaves `out` untouched.
bool NormalizeOutputLongitude(double lambda, double& out)
{
    if (lambda >= -kLongitudeBound && lambda <= kLongitudeBound)
        out = lambda;
    else if (lambda > kLongitudeBound && lambda <= kThreePi)
        out = lambda - 2.0 * kPi;
    else if (lambda < -kLongitudeBound && lambda >= -kThreePi)
        out = lambda + 2.0 * kPi;
    else
        return false;
    return true;
}

std::string SignedDmsText(double angle) { return (angle < 0.0 ? "-" : " ") + Dms(0, angle); }

Zel::geo2::datum_ellipsoid LibraryEllipsoid(const CEllipsoid& ellipsoid)
{
    return Zel::geo2::datum_ellipsoid(ellipsoid.Name(), ellipsoid.A(), ellipsoid.InverseFlattening());
}

void CProjection::ClearLibraryForm()
{
    m_library.reset();
    m_libraryInverse.reset();
}

// A refused form leaves both pointers empty, so the base Project and Unproject return false until
// another form is accepted.
void CProjection::UseLibraryForm(std::unique_ptr<Zel::geo2::map_projection> form)
{
    ClearLibraryForm();
    m_problem = form->problem();
    if (!m_problem.empty())
        return;
    // Taken while `form` still owns the projection; the move below leaves it null.
    m_libraryInverse = std::shared_ptr<const Zel::geo2::transform>(form->inverse());
    m_library = std::move(form);
}

bool CProjection::Project(double phi, double lambda, double& northing, double& easting) const
{
    if (!m_library)
        return false;
    // The library's x is the longitude and y the latitude, the reverse of this method's argument
    // order; on the way out x is the easting.
    const Zel::geo2::point3d in{lambda, phi, 0.0};
    Zel::geo2::point3d out;
    if (m_library->forward_array(&in, &out, 1) != 0 || !std::isfinite(out.x) || !std::isfinite(out.y))
        return false;
    easting = out.x;
    northing = out.y;
    return true;
}

bool CProjection::Unproject(double northing, double easting, double& phi, double& lambda) const
{
    if (!m_libraryInverse)
        return false;
    const Zel::geo2::point3d in{easting, northing, 0.0};
    Zel::geo2::point3d out;
    if (m_libraryInverse->forward_array(&in, &out, 1) != 0 || !std::isfinite(out.x) || !std::isfinite(out.y))
        return false;
    lambda = out.x;
    phi = out.y;
    return true;
}

double CProjection::E() const { return m_ellipsoid ? std::sqrt(m_ellipsoid->E2()) : 0.0; }

void CProjection::ApplyGridCorrection(CGridPoint& point, bool forward) const
{
    if (!m_grid || !m_grid->IsValid())
        return;
    if (forward)
        m_grid->ApplyForward(point.easting, point.northing);
    else
        m_grid->ApplyReverse(point.easting, point.northing);
}

// When Project fails, `out` comes back as it went in. On success its name and ellipsoid still stay
// the caller's.
CGridPoint& CProjection::Forward(const CGeographicPoint& in, CGridPoint& out) const
{
    double n = 0.0, e = 0.0;
    if (!Project(in.latitude, in.longitude, n, e))
        return out;
    out.northing = n;
    out.easting = e;
    out.height = in.height;
    out.projection = this;
    ApplyGridCorrection(out, true);
    return out;
}

CGeographicPoint& CProjection::Inverse(const CGridPoint& in, CGeographicPoint& out) const
{
    // The correction must come off before unprojecting, as the formulas know only uncorrected
    // coordinates; it works on a copy because `in` is const.
    CGridPoint copy = in;
    ApplyGridCorrection(copy, false);
    double phi = 0.0, lambda = 0.0;
    if (!Unproject(copy.northing, copy.easting, phi, lambda))
        return out;
    out.latitude = phi;
    NormalizeOutputLongitude(lambda, out.longitude);
    out.height = in.height;
    return out;
}

namespace {

// Convergence from the grid step of a point moved north.
double StepConvergence(double dE, double dN, double tolerance)
{
    // Over the 6 m step, less than 0.1 mm of easting (about 1.7e-5 rad or 3.4 arc seconds) counts
    // as none and gives exactly 0, or pi when the northing falls.
    if (std::fabs(dE) < tolerance)
        return std::atan2(0.0, dN);
    if (std::fabs(dN) < tolerance)
        return -std::atan2(dE, 0.0);
    // A step that drifts east is negative: dE = 0.06 with dN = 6 gives about -0.01 rad.
    return -std::atan2(dE, dN);
}

}  // namespace

double CProjection::ConvergenceFromStep(const CGeographicPoint& point) const
{
    CGeographicPoint north = point;
    north.latitude += kStep6m;
    CGridPoint a, b;
    Forward(point, a);
    Forward(north, b);
    return StepConvergence(b.easting - a.easting, b.northing - a.northing, MetersToUnits(0.0001));
}

// The closed form describes the bare projection, while the 6 m step goes through Forward and so
// also feels the correction grid.
double CProjection::GetConvergence(const CGeographicPoint& point) const
{
    if (m_library) {
        try {
            return m_library->convergence({point.longitude, point.latitude, 0.0});
        } catch (const std::exception&) {
            // No closed form at this point (a pole): the step.
        }
    }
    return ConvergenceFromStep(point);
}

// `out` is written field by field as factors are computed, so the rest keep the caller's values.
// The ellipsoid must be set, because the geodesic solver is handed the dereferenced pointer.
int CProjection::ComputeLineFactors(int flags, const CGridPoint& p1, const CGridPoint& p2, LineFactors& out) const
{
    using namespace LineFactor;
    // Coincident points have no bearing and no length to divide, so 0 comes back and `out` is
    // untouched.
    if (flags == 0 || (p1.northing == p2.northing && p1.easting == p2.easting))
        return 0;
    const double d = MetersToUnits(100.0);
    const double dE = p2.easting - p1.easting, dN = p2.northing - p1.northing;
    const double chord = std::sqrt(dE * dE + dN * dN);
    const double bearing = std::atan2(dE, dN);
    const bool wantLine = (flags & kLineScale) != 0;
    // Short means below 198 m, twice the 100 m step less 2 m. The slack lets the nominal 200 m
    // line of BasePointScaleFactor still count as long when its chord comes out slightly under 200
    // m.
    const bool shortLine = chord < 2.0 * d - MetersToUnits(2.0);
    int result = 0;
    CGeographicPoint g1(m_ellipsoid), g2(m_ellipsoid);
    bool have1 = false, have2 = false;
    if (flags & (kConvergence1 | kCorrection1)) {
        Inverse(p1, g1);
        have1 = true;
        out.convergence1 = ConvergenceFromStep(g1);
        result |= kConvergence1 | kCorrection1;
    }
    if (flags & kCorrection2) {
        Inverse(p2, g2);
        have2 = true;
        out.convergence2 = ConvergenceFromStep(g2);
        result |= kConvergence2 | kCorrection2;
    }
    if ((wantLine && !shortLine) || (flags & (kCorrection1 | kCorrection2))) {
        if (!have1)
            Inverse(p1, g1);
        if (!have2)
            Inverse(p2, g2);
        double s = 0.0, a1 = 0.0, a2 = 0.0;
        SolveGeodesicInverse(*m_ellipsoid, g1.latitude, g1.longitude, g2.latitude, g2.longitude, kTolMicro, s, a1, a2);
        if (wantLine && !shortLine) {
            // Grid length over ellipsoid length, a true scale only when the ellipsoid's axes use
            // the grid's unit: 1000.4 over 1000 gives 1.0004.
            out.lineScale = s == 0.0 ? 1.0 : chord / s;
            result |= kLineScale;
        }
        if (flags & kCorrection1) {
            // Grid bearing less the geodesic's azimuth brought to grid north: bearing 0.5000, a1
            // 0.5101 and convergence 0.0100 give -0.0001.
            out.correction1 = bearing - a1 + out.convergence1;
            NormalizeAngle(out.correction1);
        }
        if (flags & kCorrection2) {
            // a2 enters as the azimuth from p2 back to p1, so the bearing is turned by pi to match
            // it.
            out.correction2 = bearing - a2 - kPi + out.convergence2;
            NormalizeAngle(out.correction2);
        }
    }
    // On a short line small errors weigh heavily: 1 mm on 5 m is 2e-4, on 200 m only 5e-6. The
    // scale is therefore taken on a 200 m line centred on the midpoint.
    if ((wantLine && shortLine) || (flags & kPerpendicularScale)) {
        CGridPoint mid = p1;
        mid.northing += dN / 2.0;
        mid.easting += dE / 2.0;
        // Scale at the midpoint along grid bearing t: the points d behind and d ahead are
        // inverted, and 2d is divided by their geodesic distance.
        auto scaleAlong = [&](double t) {
            CGridPoint a = mid, b = mid;
            a.easting -= d * std::sin(t);
            a.northing -= d * std::cos(t);
            b.easting += d * std::sin(t);
            b.northing += d * std::cos(t);
            CGeographicPoint ga(m_ellipsoid), gb(m_ellipsoid);
            Inverse(a, ga);
            Inverse(b, gb);
            double s = 0.0, a1 = 0.0, a2 = 0.0;
            SolveGeodesicInverse(*m_ellipsoid, ga.latitude, ga.longitude, gb.latitude, gb.longitude, kTolMicro, s, a1,
                                 a2);
            return s == 0.0 ? 1.0 : 2.0 * d / s;
        };
        if (wantLine && shortLine) {
            out.lineScale = scaleAlong(bearing);
            result |= kLineScale;
        }
        if (flags & kPerpendicularScale) {
            out.perpendicularScale = scaleAlong(bearing + kPi / 2.0);
            result |= kPerpendicularScale;
        }
    }
    return result;
}

// Coincident points leave the flag unset and give 1.0 rather than the 0.0 that LineFactors starts
// with.
double CProjection::GetLineScaleFactor(const CGridPoint& p1, const CGridPoint& p2) const
{
    LineFactors f;
    return ComputeLineFactors(LineFactor::kLineScale, p1, p2, f) & LineFactor::kLineScale ? f.lineScale : 1.0;
}

// Measures between points 100 m south and north. The qualified call keeps to the base computation
// even where a subclass overrides ComputeLineFactors.
double CProjection::BasePointScaleFactor(const CGeographicPoint& point) const
{
    CGeographicPoint south = point, north = point;
    south.latitude -= kStep100m;
    north.latitude += kStep100m;
    CGridPoint a, b;
    Forward(south, a);
    Forward(north, b);
    LineFactors f;
    return CProjection::ComputeLineFactors(LineFactor::kLineScale, a, b, f) & LineFactor::kLineScale ? f.lineScale
                                                                                                     : 1.0;
}

double CProjection::GetPointScaleFactor(const CGeographicPoint& point) const
{
    // The scale along the meridian, as the 200 m step measures it (the one scale of a
    // conformal method).
    if (m_library) {
        try {
            return m_library->point_scale({point.longitude, point.latitude, 0.0}).second;
        } catch (const std::exception&) {
        }
    }
    return BasePointScaleFactor(point);
}

std::ostream& CProjection::DescribeBase(std::ostream& out) const
{
    out << "Projection:           " << GetName() << '\n';
    out << "Ellipsoid:            " << (m_ellipsoid ? m_ellipsoid->Name() : std::string()) << '\n';
    out << "Latitude of origin:   " << Dms(1, latitudeOfOrigin) << '\n';
    out << "Longitude of origin:  " << Dms(2, longitudeOfOrigin) << '\n';
    out << "False Easting:        " << falseEasting << '\n';
    out << "False Northing:       " << falseNorthing << '\n';
    out << "Scale factor:         " << scaleFactor << '\n';
    return out;
}

std::ostream& CProjection::Describe(std::ostream& out) const { return DescribeBase(out); }

// --- Factory.

std::unique_ptr<CProjection> CreateProjection(const ProjectionParameters& pp, const CEllipsoid* ellipsoid)
{
    const std::int32_t type = pp.type;
    const auto& p = pp.p;
    // A bad ellipsoid is refused before any class is built. A null one passes this test, and codes
    // outside 1 to 23 reach the default case without a log entry.
    if (ellipsoid && type >= 1 && type <= 23) {
        const std::string problem = ellipsoid->Problem();
        if (!problem.empty()) {
            ZLog::WriteMessage(0, ZLog::Warning,
                               "No projection on the ellipsoid \"" + ellipsoid->Name() + "\": " + problem);
            return nullptr;
        }
    }
    std::unique_ptr<CProjection> projection;
    // Set where a case fixes the origin at a pole, so that p[0] does not overwrite it below.
    bool keepLatitude = false;
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 23: {
        const std::int32_t variant = type == 1 ? 1 : type == 2 ? 2 : type == 23 ? 4 : 3;
        projection = std::make_unique<ProjTM>(ellipsoid, variant);
        break;
    }
    case 5:
    case 20: {
        auto l = std::make_unique<ProjLambert1>(ellipsoid, type == 20 ? 2 : 1);
        l->standardParallel1 = p[5];
        projection = std::move(l);
        break;
    }
    case 6:
    case 21:
    case 22: {
        auto l = std::make_unique<ProjLambert2>(ellipsoid, type == 21 ? 4 : type == 22 ? 5 : 0);
        l->standardParallel1 = p[5];
        l->standardParallel2 = p[6];
        projection = std::move(l);
        break;
    }
    case 7: projection = std::make_unique<ProjMercator>(ellipsoid); break;
    case 8: projection = std::make_unique<ProjCassini>(ellipsoid); break;
    case 9:
    case 13: {
        auto o = std::make_unique<ProjOblMercator>(ellipsoid, type == 13 ? 0 : 1);
        o->azimuth = p[5];
        o->skewAngle = p[6];
        projection = std::move(o);
        break;
    }
    case 10:
    case 14: {
        auto s = type == 14 ? std::make_unique<ProjRDNAPTRANS>(ellipsoid) : std::make_unique<ProjStereo>(ellipsoid);
        // For type 10 a nonzero p[5] is a standard parallel and makes the projection polar, its
        // sign choosing the pole: -1.2392 rad (-71 degrees) gives variant 2 with the origin at
        // -pi/2.
        if (type == 10 && p[5] != 0.0) {
            s->standardParallel = p[5];
            s->variant = p[5] > 0.0 ? 1 : 2;
            s->latitudeOfOrigin = p[5] > 0.0 ? kPi / 2.0 : -kPi / 2.0;
            keepLatitude = true;
        }
        projection = std::move(s);
        break;
    }
    case 11: projection = std::make_unique<ProjNZMG>(ellipsoid); break;
    case 12: {
        auto t = std::make_unique<ProjTangent>(ellipsoid);
        t->originHeight = p[5];
        t->orientation = p[6];
        projection = std::move(t);
        break;
    }
    case 15:
    case 16: {
        auto r = std::make_unique<ProjRectangular>(ellipsoid);
        // A parallel at a pole is handled like the equator, since its cosine would be 0. A p[5] of
        // 0.5236 (30 degrees) gives variant 1 and a cosine of 0.866.
        if (p[5] == 0.0 || std::fabs(p[5]) >= kPi / 2.0) {
            r->variant = 0;
            r->referenceLatitude = 0.0;
            r->cosReferenceLatitude = 1.0;
        } else {
            r->variant = 1;
            r->referenceLatitude = p[5];
            r->cosReferenceLatitude = std::cos(p[5]);
        }
        if (p[6] > 0.0)
            r->radius = p[6];
        projection = std::move(r);
        break;
    }
    case 17: projection = std::make_unique<ProjPolyconic>(ellipsoid); break;
    case 18: {
        auto l = std::make_unique<ProjLambert>(ellipsoid);
        // An origin within 2e-5 rad of a pole, about 4 arc seconds or 127 m, is moved exactly onto
        // it.
        if (std::fabs(p[0]) >= kPoleBound) {
            l->variant = p[0] > 0.0 ? 1 : 2;
            l->latitudeOfOrigin = p[0] > 0.0 ? kPi / 2.0 : -kPi / 2.0;
            keepLatitude = true;
        }
        projection = std::move(l);
        break;
    }
    case 19: {
        auto a = std::make_unique<ProjAlbers>(ellipsoid);
        a->standardParallel1 = p[5];
        a->standardParallel2 = p[6];
        projection = std::move(a);
        break;
    }
    default: return nullptr;
    }
    if (!keepLatitude)
        projection->latitudeOfOrigin = p[0];
    // Setup takes no arguments, so whatever it needs from these fields must be in place before it
    // runs. p[4] replaces the default scale of 1 even when it is 0.
    projection->longitudeOfOrigin = p[1];
    projection->falseEasting = p[2];
    projection->falseNorthing = p[3];
    projection->scaleFactor = p[4];
    projection->Setup();
    if (!projection->Problem().empty()) {
        ZLog::WriteMessage(0, ZLog::Warning, projection->GetName() + " cannot be set up: " + projection->Problem());
        return nullptr;
    }

    if (type == 14) {
        // No RD correction exists here; the user hears it once, the points are errors.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            ZLog::WriteMessage(0, ZLog::Warning,
                               "The RD correction grid is not available: RD coordinates cannot be computed");
    }
    // Both codes must be at least 1. When the opener returns no grid, the projection goes on
    // uncorrected.
    if (type != 14 && pp.gridShiftId >= 1 && pp.gridMethod >= 1) {
        if (const CorrectionGridOpener opener = g_gridOpener.load())
            if (auto grid = opener(pp.gridShiftId, pp.gridMethod))
                projection->AttachCorrectionGrid(std::move(grid));
    }

    // The wrapper takes ownership, so `projection` is null from here; the correction grid was
    // attached earlier and stays with the inner projection.
    if (pp.localGridKind == 1001 || pp.localGridKind == 1002) {
        auto local = std::make_unique<CLocalGrid>(std::move(projection));
        const auto& q = pp.local;
        if (pp.localGridKind == 1001) {
            // The first six values are the local group, the last six the global one; the height
            // scale is fixed at 1.
            local->SetLocalReference(q[0], q[1], q[2], q[3], q[4], q[5], 1.0);
            local->SetGlobalReference(q[6], q[7], q[8], q[9], q[10], q[11], 1.0);
        } else {
            local->SetCommonPoints(std::span<const double, 12>(q));
        }
        local->Setup();
        return local;
    }
    return projection;
}

std::unique_ptr<CProjection> CreateProjectionFromSetupBlock(std::span<const std::uint8_t> block,
                                                            const CEllipsoid* ellipsoid)
{
    using ClassicCodecs::SetupBlockRecord;
    // Tested before decoding; a longer block is accepted.
    if (block.size() < SetupBlockRecord::kProjectionSize)
        return nullptr;
    const SetupBlockRecord r = SetupBlockRecord::ReadProjection(block);
    ProjectionParameters pp;
    pp.type = r.projectionType;
    pp.localGridKind = r.localGridKind;
    pp.p = r.parameters;
    pp.local = r.localParameters;
    pp.gridShiftId = r.gridCode;
    pp.gridMethod = r.gridMethod;
    return CreateProjection(pp, ellipsoid);
}

std::unique_ptr<CProjection> CreateProjectionWithoutCorrectionGrid(ProjectionParameters parameters,
                                                                   const CEllipsoid* ellipsoid)
{
    // 0 fails the factory's test for codes of at least 1; the by-value copy leaves the caller's
    // parameters unchanged.
    parameters.gridShiftId = 0;
    parameters.gridMethod = 0;
    return CreateProjection(parameters, ellipsoid);
}
