/*
 * Moves points between a source and a target ellipsoid, in either direction. The base class goes
 * over geocentric coordinates with a Helmert transform; other classes replace that by a Molodensky
 * step, a latitude and longitude grid, or a grid of eastings and northings. Direction is found by
 * comparing the point's ellipsoid pointer with the stored ones, so points must carry the very
 * objects given to SetEllipsoids(). Parameters and ellipsoids come first, then LoadResources() or
 * Prepare() where a class has them, then the shifts. Failures return false, often with a text in
 * m_error.
 */
#include "geodesy/DatumShift.h"

#include <cmath>
#include <limits>

#include "database/codecs/HelmertParameters.h"
#include "foundation/bytes/LittleEndian.h"
#include "geodesy-lib/operations/Molodensky.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicHelmert.h"
#include "geodesy/ClassicLibraryForms.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/EastNorthGrid.h"
#include "geodesy/Ellipsoid.h"
#include "geodesy/GeodeticMessages.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftFiles.h"
#include "geodesy/ShiftGrids.h"
#include "geodesy/ShiftMethods.h"

namespace le = Zel::le;

namespace {

// Applies the ellipsoid's attached HARN grid (method 3 only); false when a grid is
// attached but cannot shift the point (left unchanged).
bool ApplyAttachedGrid(const CEllipsoid& ellipsoid, CGeographicPoint& point, bool forward)
{
    const CNadConGrid* grid = ellipsoid.AttachedGrid();
    if (!grid)
        return true;
    // A grid that could not be loaded moves nothing: the point cannot be converted.
    if (grid->Method() < 0)
        return false;
    if (grid->Method() != ShiftMethod::kHarn)
        return true;
    // The grid works on copies, so a failed call leaves the point as it was.
    double phi = point.latitude, lambda = point.longitude;
    if (!(forward ? grid->Forward(phi, lambda) : grid->Reverse(phi, lambda)))
        return false;
    point.latitude = phi;
    point.longitude = NormalizeClassicLongitude(lambda);
    return true;
}

const double kArcSecond = Zel::geo2::codecs::RadiansPerRotationUnit(Zel::geo2::codecs::kRotationArcSeconds);
// Put into results before a projection is called, so that a call that writes nothing is noticed by
// the isfinite tests.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// ---------------------------------------------------------------- base

CDatumShift::~CDatumShift() = default;

// The base answers no to what a subclass may offer: files, variants, preparation and grid
// coordinates.
bool CDatumShift::LoadResources(const ProjectionParameters*) { return false; }
bool CDatumShift::SetVariant(std::int32_t) { return false; }
bool CDatumShift::Prepare() { return false; }
bool CDatumShift::GridToGeographic(const CGridPoint&, CGeographicPoint&) { return false; }
bool CDatumShift::GeographicToGrid(const CGeographicPoint&, CGridPoint&) { return false; }

void CDatumShift::SetEllipsoids(const CEllipsoid* source, const CEllipsoid* target)
{
    // Only the addresses are kept, so both ellipsoids must outlive their use here. State that
    // subclasses derive from them is not renewed by this call; Prepare() or LoadResources() has to
    // follow a change.
    m_source = source;
    m_target = target;
}

const CEllipsoid* CDatumShift::OtherEllipsoid(const CEllipsoid* e) const
{
    if (e && e == m_source)
        return m_target;
    if (e && e == m_target)
        return m_source;
    return nullptr;
}

void CDatumShift::SetParameters(std::span<const std::uint8_t> record)
{
    using Zel::geo2::codecs::DatumShiftRecord;
    using Zel::geo2::codecs::HelmertParameters;
    if (record.size() < DatumShiftRecord::kSize)
        return;
    const DatumShiftRecord shift = DatumShiftRecord::Read(record);
    const HelmertParameters p = HelmertParameters::From(shift);
    for (std::size_t i = 0; i < 3; ++i)
        m_T[i] = p.translation[i];
    // Another stored kind keeps the current one.
    if (shift.inversion >= 0 && shift.inversion <= 2)
        m_matrixKind = p.matrixKind;
    m_rotationUnit = shift.rotationUnit;
    // Only the lowest bit counts, so 3 gives 1 and 2 gives 0. It steers the sign and label in
    // Describe() and is not passed on by Helmert().
    m_frameConvention = shift.convention & 1;
    SetRotation(1.0, p.rotation[0], p.rotation[1], p.rotation[2]);
    // A scale of 0 keeps the current one; as a divisor below it would give infinity.
    if (p.scale != 0.0)
        m_scale = p.scale;
    // Kind 2 inverts to first order: a scale of 1.00001 gives 0.99999, where the exact reciprocal
    // is about 0.9999900001.
    m_scaleInv = m_matrixKind == 2 ? 2.0 - m_scale : 1.0 / m_scale;
    m_centreMode = 0;
    for (double& c : m_Pc)
        c = 0.0;
}

void CDatumShift::SetBuiltIn(const double (&t)[3], const double (&rotations)[3], double scale, double inverseScale2,
                             double metresPerUnit)
{
    // The translations are divided by this unit: 100 with 0.3048 metres per unit becomes about
    // 328.08. Zero, a negative value or NaN counts as 1.
    const double unit = metresPerUnit > 0.0 ? metresPerUnit : 1.0;
    for (int i = 0; i < 3; ++i) {
        m_T[i] = t[i] / unit;
        m_Pc[i] = 0.0;
    }
    m_centreMode = 0;
    m_frameConvention = 0;
    SetRotation(1.0, rotations[0], rotations[1], rotations[2]);
    m_scale = scale;
    // m_matrixKind is read but not set here, so it must be right before this call; inverseScale2
    // matters for kind 2 only.
    m_scaleInv = m_matrixKind == 2 ? inverseScale2 : 1.0 / scale;
}

void CDatumShift::SetRotation(double factor, double rx, double ry, double rz)
{
    m_rx = factor * rx;
    m_ry = factor * ry;
    m_rz = factor * rz;
    ForgetHelmert();
}

void CDatumShift::SetCentre(std::int32_t mode, double x, double y, double z)
{
    ForgetHelmert();
    if (mode == 0) {
        m_centreMode = 0;
        for (double& c : m_Pc)
            c = 0.0;
    } else if (mode == 1) {
        m_centreMode = 1;
        m_Pc[0] = x;
        m_Pc[1] = y;
        m_Pc[2] = z;
    }
}

void CDatumShift::ForgetHelmert()
{
    // Both go together, because m_back is derived from the forward transform. Code that changes
    // translation, rotation, scale, matrix kind or centre must get here, or the old transform
    // stays in use.
    m_helmert.reset();
    m_back.reset();
}

const Zel::geo2::affine& CDatumShift::Helmert()
{
    // Built on first use and then kept, so a setter may drop the transform before it has filled in
    // all the fields. The returned reference ends with the next ForgetHelmert().
    if (!m_helmert) {
        ClassicHelmertTerms terms;
        terms.translation = {m_T[0], m_T[1], m_T[2]};
        terms.rotation = {m_rx, m_ry, m_rz};
        terms.scale = m_scale;
        terms.inverseScale = m_scaleInv;
        terms.matrixKind = m_matrixKind;
        terms.centred = m_centreMode == 1;
        terms.centre = {m_Pc[0], m_Pc[1], m_Pc[2]};
        m_helmert = ClassicHelmertAffine(terms);
    }
    return *m_helmert;
}

void CDatumShift::PrepareInverse()
{
    // Kind 2 keeps its first-order way back and inverse scale.
    if (m_matrixKind != 2)
        m_scaleInv = 1.0 / m_scale;
    // The result may be null when there is no way back; ShiftGeocentric() tests for it.
    m_back = ClassicHelmertWayBack(Helmert());
}

bool CDatumShift::ShiftGeocentric(const CGeocentricPoint& in, CGeocentricPoint& out)
{
    // The source is tested first, so a point goes forward if both ellipsoids are the same object.
    // A point without an ellipsoid, or on a third one, is refused.
    const bool forward = in.ellipsoid && in.ellipsoid == m_source;
    if (!forward && !(in.ellipsoid && in.ellipsoid == m_target))
        return false;
    if (!forward && !m_back)
        PrepareInverse();
    const Zel::geo2::transform* step = forward ? &Helmert() : m_back.get();
    if (!step)
        return false;
    const Zel::geo2::point3d r = step->forward(Zel::geo2::point3d{in.x, in.y, in.z});
    out.x = r.x;
    out.y = r.y;
    out.z = r.z;
    out.ellipsoid = forward ? m_target : m_source;
    return true;
}

bool CDatumShift::ReverseVector(const CGeocentricPoint& in, CGeocentricPoint& out)
{
    Zel::geo2::point3d v{in.x, in.y, in.z};
    // Without a centre, and for kinds other than 2, the vector goes through the inverse of
    // rotation and scale alone, with no translation set, and is then negated. For kind 2, or with
    // a centre, it is only negated: (10, -20, 30) becomes (-10, 20, -30).
    if (m_matrixKind != 2 && m_centreMode == 0) {
        // The linear part of the way back.
        ClassicHelmertTerms linear;
        linear.rotation = {m_rx, m_ry, m_rz};
        linear.scale = m_scale;
        linear.matrixKind = m_matrixKind;
        const std::unique_ptr<Zel::geo2::transform> back = ClassicHelmertWayBack(*ClassicHelmertAffine(linear));
        if (!back)
            return false;
        v = back->forward(v);
    } else if (m_matrixKind != 2 && m_centreMode != 1) {
        return false;
    }
    out.x = -v.x;
    out.y = -v.y;
    out.z = -v.z;
    out.ellipsoid = m_target;
    return true;
}

bool CDatumShift::IsIdentity() const
{
    // Exact comparisons, so the smallest rotation already counts as a shift. The centre is left
    // out since it has no effect without a rotation or a change of scale.
    return m_scale == 1.0 && m_T[0] == 0.0 && m_T[1] == 0.0 && m_T[2] == 0.0 && m_rx == 0.0 && m_ry == 0.0 &&
           m_rz == 0.0;
}

bool CDatumShift::ToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out)
{
    if (!in.ellipsoid)
        return false;
    CGeographicPoint copy = in;
    // An attached HARN grid is undone before the conversion, and ToGeographic() applies the other
    // ellipsoid's grid after it, so the Helmert step in between works on coordinates without a
    // HARN shift.
    if (!ApplyAttachedGrid(*in.ellipsoid, copy, false)) {
        m_error = m_missing.empty() ? "the point lies outside the HARN grid" : m_missing;
        return false;
    }
    out = CGeocentricPoint(copy);
    return true;
}

bool CDatumShift::ToGeographic(const CGeocentricPoint& in, CGeographicPoint& out)
{
    if (!in.ellipsoid)
        return false;
    CGeographicPoint result(in);
    if (!ApplyAttachedGrid(*in.ellipsoid, result, true)) {
        m_error = m_missing.empty() ? "the point lies outside the HARN grid" : m_missing;
        return false;
    }
    out = result;
    return true;
}

bool CDatumShift::ShiftGeographicToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out)
{
    CGeocentricPoint g;
    if (!ToGeocentric(in, g))
        return false;
    return ShiftGeocentric(g, out);
}

bool CDatumShift::ShiftGeocentricToGeographic(const CGeocentricPoint& in, CGeographicPoint& out)
{
    CGeocentricPoint g;
    if (!ShiftGeocentric(in, g))
        return false;
    return ToGeographic(g, out);
}

bool CDatumShift::ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out)
{
    CGeocentricPoint g;
    if (!ShiftGeographicToGeocentric(in, g))
        return false;
    return ToGeographic(g, out);
}

std::ostream& CDatumShift::Describe(std::ostream& out) const
{
    out << "Datumshift From " << (m_source ? m_source->Name() : std::string()) << " To "
        << (m_target ? m_target->Name() : std::string()) << '\n';
    out << " dX: " << m_T[0] << " dY: " << m_T[1] << " dZ: " << m_T[2] << '\n';
    // Rotations are held in the position vector sense and change sign for the coordinate frame
    // text: a stored m_rz of one arc second prints as 1 or as -1.
    const double sign = m_frameConvention == 1 ? -1.0 : 1.0;
    out << (m_frameConvention == 1 ? "Coordinate Frame Rotation: " : "Position Vector Rotation: ");
    out << " RX: " << sign * m_rx / kArcSecond << '"' << " RY: " << sign * m_ry / kArcSecond << '"'
        << " RZ: " << sign * m_rz / kArcSecond << '"' << '\n';
    out << "scale: " << (m_scale - 1.0) * 1e6 << " ppm" << '\n';
    return out;
}

// ---------------------------------------------------------------- geographic shifts

bool CGeographicDatumShift::ShiftGeographicToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out)
{
    // Here the geographic shift is the basic step and the geocentric forms wrap it, the reverse of
    // CDatumShift. A subclass must supply its own ShiftGeographic(): the base version calls
    // ShiftGeographicToGeocentric() and would come back here without end.
    CGeographicPoint g;
    if (!ShiftGeographic(in, g))
        return false;
    out = CGeocentricPoint(g);
    return true;
}

bool CGeographicDatumShift::ShiftGeocentricToGeographic(const CGeocentricPoint& in, CGeographicPoint& out)
{
    if (!in.ellipsoid)
        return false;
    return ShiftGeographic(CGeographicPoint(in), out);
}

bool CGeographicDatumShift::ShiftGeocentric(const CGeocentricPoint& in, CGeocentricPoint& out)
{
    if (!in.ellipsoid)
        return false;
    return ShiftGeographicToGeocentric(CGeographicPoint(in), out);
}

// ---------------------------------------------------------------- Molodensky

bool CMolodensky::SetVariant(std::int32_t)
{
    m_variant = 3;
    return true;
}

bool CMolodensky::Prepare()
{
    if (!m_source || !m_target)
        return false;
    // Only the translations enter; rotation and scale have no part in this shift.
    // ShiftGeographic() calls Prepare() only while m_forward is empty, so new translations or
    // ellipsoids need another call from outside.
    m_forward = std::make_unique<Zel::geo2::molodensky_abridged>(
        LibraryEllipsoid(*m_source), LibraryEllipsoid(*m_target), Zel::geo2::point3d{m_T[0], m_T[1], m_T[2]}, true);
    m_back = m_forward->inverse();
    return true;
}

bool CMolodensky::ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out)
{
    const bool forward = in.ellipsoid && in.ellipsoid == m_source;
    if (!forward && !(in.ellipsoid && in.ellipsoid == m_target)) {
        if (&out != &in)
            out = in;  // a point on another datum passes through
        return false;
    }
    if (!m_forward && !Prepare())
        return false;
    // The library point holds longitude as x and latitude as y, so the results are taken from r in
    // that order too.
    const Zel::geo2::point3d r =
        (forward ? *m_forward : *m_back).forward(Zel::geo2::point3d{in.longitude, in.latitude, in.height});
    CGeographicPoint result = in;
    result.latitude = r.y;
    result.longitude = NormalizeClassicLongitude(r.x);
    result.height = r.z;
    result.ellipsoid = forward ? m_target : m_source;
    out = result;
    return true;
}

// ---------------------------------------------------------------- grid shifts

bool CGridDatumShift::ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out)
{
    if (!HasGrid())
        return CDatumShift::ShiftGeographic(in, out);
    const CEllipsoid* to = OtherEllipsoid(in.ellipsoid);
    if (!to)
        return false;
    CGeographicPoint p = in;
    // GridStep() changes p in place and may fail halfway, so it gets a copy. p keeps its old
    // ellipsoid until afterwards, because the step reads the direction from it. Neither grid step
    // below changes the height.
    if (!GridStep(p, to))
        return false;
    p.longitude = NormalizeClassicLongitude(p.longitude);
    p.ellipsoid = to;
    out = p;
    return true;
}

bool CGridDatumShift::ShiftGeographicToGeocentric(const CGeographicPoint& in, CGeocentricPoint& out)
{
    if (!HasGrid())
        return CDatumShift::ShiftGeographicToGeocentric(in, out);
    CGeographicPoint g;
    if (!ShiftGeographic(in, g))
        return false;
    out = CGeocentricPoint(g);
    return true;
}

bool CGridDatumShift::ShiftGeocentricToGeographic(const CGeocentricPoint& in, CGeographicPoint& out)
{
    if (!HasGrid())
        return CDatumShift::ShiftGeocentricToGeographic(in, out);
    if (!in.ellipsoid)
        return false;
    return ShiftGeographic(CGeographicPoint(in), out);
}

bool CGridDatumShift::ShiftGeocentric(const CGeocentricPoint& in, CGeocentricPoint& out)
{
    if (!HasGrid())
        return CDatumShift::ShiftGeocentric(in, out);
    if (!in.ellipsoid)
        return false;
    return ShiftGeographicToGeocentric(CGeographicPoint(in), out);
}

bool CNadConShift::Prepare() { return grid != nullptr; }

bool CNadConShift::GridStep(CGeographicPoint& point, const CEllipsoid* to)
{
    if (grid->Method() < 0) {
        m_error = m_missing.empty() ? grid->Error() : m_missing;
        return false;
    }
    const CEllipsoid* from = point.ellipsoid;
    // Three steps in fixed order: undo the HARN grid of the starting ellipsoid, apply the NADCON
    // grid, then apply the HARN grid of the other one. A shift the opposite way thereby undoes
    // them last to first.
    if (!ApplyAttachedGrid(*from, point, false)) {
        m_error = "the point lies outside the HARN grid";
        return false;
    }
    bool forward;
    // Forward leads away from the Clarke 1866 side. A full match of the starting ellipsoid decides
    // first, then one of the other ellipsoid, which means the reverse way. If neither matches, a
    // start that does not rate as WGS 84 goes forward.
    if (from->MatchesClarke1866() == 2)
        forward = true;
    else if (to->MatchesClarke1866() == 2)
        forward = false;
    else
        forward = from->MatchesWgs84() == 0;  // the NAD83 side passes the WGS 84 rating
    double phi = point.latitude, lambda = point.longitude;
    if (!(forward ? grid->Forward(phi, lambda) : grid->Reverse(phi, lambda))) {
        m_error = "the point lies outside the NADCON grid";
        return false;
    }
    point.latitude = phi;
    point.longitude = NormalizeClassicLongitude(lambda);
    if (!ApplyAttachedGrid(*to, point, true)) {
        m_error = "the point lies outside the HARN grid";
        return false;
    }
    return true;
}

bool CNTv2Shift::Prepare()
{
    if (!grid || !m_source || !m_target)
        return false;
    auto sourceOf = [&](const CEllipsoid* e) {
        return grid->MatchesSourceEllipsoid(e->A() * e->UnitFactor(), e->B() * e->UnitFactor());
    };
    auto targetOf = [&](const CEllipsoid* e) {
        return grid->MatchesTargetEllipsoid(e->A() * e->UnitFactor(), e->B() * e->UnitFactor());
    };
    // Finds out which ellipsoid is on the grid's source side, since the grid may run opposite to
    // this shift. With a grid from Bessel to GRS 80, m_source on GRS 80 and m_target on Bessel,
    // the second test swaps the roles, and points on m_source then use Reverse(). If nothing
    // matches, the given order is taken.
    if (sourceOf(m_source)) {
        m_gridSource = m_source;
        m_gridTarget = m_target;
    } else if (targetOf(m_source) || sourceOf(m_target)) {
        m_gridSource = m_target;
        m_gridTarget = m_source;
    } else {
        m_gridSource = m_source;
        m_gridTarget = m_target;
    }
    return true;
}

bool CNTv2Shift::GridStep(CGeographicPoint& point, const CEllipsoid*)
{
    if (grid->Method() < 0) {
        m_error = m_missing.empty() ? grid->Error() : m_missing;
        return false;
    }
    // Set up on first use; the roles then stay until Prepare() runs again.
    if (!m_gridSource)
        Prepare();
    double phi = point.latitude, lambda = point.longitude;
    bool done;
    if (point.ellipsoid == m_gridSource)
        done = grid->Forward(phi, lambda);
    else if (point.ellipsoid == m_gridTarget)
        done = grid->Reverse(phi, lambda);
    else
        return false;
    if (!done) {
        m_error = "the point lies outside the NTv2 grid";
        return false;
    }
    point.latitude = phi;
    point.longitude = lambda;
    return true;
}

// ---------------------------------------------------------------- OSTN

COSTNShift::COSTNShift() { m_applyMode = 2; }
COSTNShift::~COSTNShift() = default;

bool COSTNShift::SetVariant(std::int32_t shiftId)
{
    // Each variant has its own pair of files. An id not listed leaves variant and files as they
    // are, so the result then depends on an earlier call. LoadResources() reads both and must come
    // later.
    if (shiftId == 53 || shiftId == 1039) {
        m_variant = 1;
        GetFixedShiftFiles(6, m_eastFile, m_northFile);
    } else if (shiftId == 55 || shiftId == 7708) {
        m_variant = 2;
        GetFixedShiftFiles(16, m_eastFile, m_northFile);
    }
    return m_variant == 1 || m_variant == 2;
}

bool COSTNShift::LoadResources(const ProjectionParameters* definition)
{
    // Dropped first, so a failed reload cannot leave a projection or grid of the former set-up in
    // use.
    m_airyProjection.reset();
    m_grs80Projection.reset();
    m_grid.reset();
    ProjectionParameters pp;
    if (definition) {
        pp = *definition;
    } else {
        // The National Grid.
        pp.p = {49.0 * kClassicPi / 180.0, -2.0 * kClassicPi / 180.0, 400000.0, -100000.0, 0.9996012717, 0.0, 0.0};
    }
    pp.type = 3;
    // The grid shift named in the definition is cleared, because this class applies the grid
    // itself and it would otherwise count twice.
    pp.gridShiftId = 0;
    pp.gridMethod = 0;
    // One set of projection parameters serves both ellipsoids, whichever is source or target; the
    // grid then corrects between the two sets of eastings and northings. Only a full match, rated
    // 2, counts.
    for (const CEllipsoid* e : {m_source, m_target}) {
        if (!e)
            continue;
        if (e->MatchesAiry1830() == 2)
            m_airyProjection = CreateProjectionWithoutCorrectionGrid(pp, e);
        else if (e->MatchesGrs80() == 2)
            m_grs80Projection = CreateProjectionWithoutCorrectionGrid(pp, e);
    }
    if (m_variant == 1 || m_variant == 2) {
        const std::int32_t method = m_variant == 2 ? 16 : 6;
        m_grid = std::make_unique<CEastNorthGrid>(m_eastFile, m_northFile, -999.0, method);
        // A grid that failed to load is kept with its negative method. The result below can still
        // be true; the conversions then fail one by one and report m_missing.
        if (m_grid->Method() < 0) {
            std::string message;
            if (CheckShiftFiles(method, m_eastFile, m_northFile, 2, message) != 0)
                m_missing = message;
            else
                m_missing = m_grid->Error();
        }
    }
    return m_airyProjection && m_grs80Projection && m_grid;
}

bool COSTNShift::Prepare()
{
    // Sorts the pair by shape, so the shift can be set up in either order; one of each is needed.
    for (const CEllipsoid* e : {m_source, m_target}) {
        if (!e)
            continue;
        if (e->MatchesAiry1830() == 2)
            m_airy = e;
        else if (e->MatchesGrs80() == 2)
            m_grs80 = e;
    }
    return m_airy && m_grs80;
}

bool COSTNShift::GeographicToGrid(const CGeographicPoint& in, CGridPoint& out)
{
    if (!m_grid || !m_grs80Projection || !m_airyProjection) {
        m_error = m_missing.empty() ? "the OSTN shift is not set up" : m_missing;
        return false;
    }
    if (m_grid->Method() < 0) {
        m_error = m_missing.empty() ? m_grid->Error() : m_missing;
        return false;
    }
    CGridPoint gp;
    gp.northing = gp.easting = kNaN;
    // The GRS 80 projection comes first, then the grid moves the plane coordinates to the Airy
    // side. The point's own ellipsoid is not tested here, so the caller must pass one on GRS 80.
    m_grs80Projection->Forward(in, gp);
    double e = gp.easting, n = gp.northing;
    if (!std::isfinite(e) || !std::isfinite(n) || !m_grid->Forward(e, n)) {
        m_error = "the point lies outside the OSTN grid";
        return false;
    }
    out.northing = n;
    out.easting = e;
    out.height = in.height;
    out.ellipsoid = m_airy;
    // A borrowed pointer: it is good until LoadResources() runs again or this object is destroyed.
    out.projection = m_airyProjection.get();
    return true;
}

bool COSTNShift::GridToGeographic(const CGridPoint& in, CGeographicPoint& out)
{
    if (!m_grid || !m_grs80Projection) {
        m_error = m_missing.empty() ? "the OSTN shift is not set up" : m_missing;
        return false;
    }
    if (m_grid->Method() < 0) {
        m_error = m_missing.empty() ? m_grid->Error() : m_missing;
        return false;
    }
    double e = in.easting, n = in.northing;
    // The opposite order of GeographicToGrid(): the grid is undone first and the GRS 80 projection
    // inverted after.
    if (!m_grid->Reverse(e, n)) {
        m_error = "the point lies outside the OSTN grid";
        return false;
    }
    CGridPoint gp;
    gp.easting = e;
    gp.northing = n;
    gp.height = in.height;
    gp.ellipsoid = m_grs80;
    gp.projection = m_grs80Projection.get();
    CGeographicPoint g(m_grs80);
    g.latitude = g.longitude = kNaN;
    m_grs80Projection->Inverse(gp, g);
    // A NaN still in place means that the projection gave no result; out is then untouched.
    if (!std::isfinite(g.latitude) || !std::isfinite(g.longitude))
        return false;
    g.height = in.height;
    g.ellipsoid = m_grs80;
    out = g;
    return true;
}

bool COSTNShift::ShiftGeographic(const CGeographicPoint& in, CGeographicPoint& out)
{
    if (!m_airy || !m_grs80 || !m_airyProjection)
        return false;
    // From GRS 80 the path is projection, grid, then the inverse Airy projection; from Airy it is
    // the Airy projection, then GridToGeographic(). Both ways apply the grid to plane coordinates.
    if (in.ellipsoid == m_grs80) {
        CGridPoint gp;
        if (!GeographicToGrid(in, gp))
            return false;
        CGeographicPoint g(m_airy);
        g.latitude = g.longitude = kNaN;
        m_airyProjection->Inverse(gp, g);
        if (!std::isfinite(g.latitude))
            return false;
        g.height = in.height;
        g.ellipsoid = m_airy;
        out = g;
        return true;
    }
    if (in.ellipsoid != m_airy)
        return false;
    CGridPoint gp;
    gp.northing = gp.easting = kNaN;
    m_airyProjection->Forward(in, gp);
    if (!std::isfinite(gp.northing))
        return false;
    gp.height = in.height;
    // GridToGeographic() puts the result on GRS 80 and carries over the height set above.
    return GridToGeographic(gp, out);
}
