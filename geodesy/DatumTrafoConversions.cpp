// CDatumTrafo's conversions: points between coordinate kinds and datums, on
// the projections and across the shifts the set-up built.
#include "geodesy/DatumTrafo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "database/codesets/Conversions.h"
#include "foundation/charset/Charset.h"
#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy/AngleRecords.h"
#include "geodesy/ClassicPoints.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/PointCodecs.h"
#include "geodesy/ShiftMethods.h"

using namespace ClassicRecord;
using Zel::geo2::codecs::DatumRecord;
using Zel::geo2::codecs::DatumShiftRecord;
using Zel::geo2::codecs::FixedNodeRecord;
using Zel::geo2::codecs::ShiftSource;
using Zel::geo2::codecs::ShiftTarget;

// Gives radians, and writes the two results only on success. The slot's projection must exist; a
// kind 9 node on a slot without a local grid uses that projection as it is.
bool CDatumTrafo::GridNodeToGeographic(const FixedNodeRecord& node, int slot, double& latitude, double& longitude) const
{
    const CProjection* projection = SlotProjection(slot);
    if (!projection)
        return false;
    // Kind 9: the map grid under a local grid.
    if (node.kind == 9 && projection->IsLocalGrid())
        projection = static_cast<const CLocalGrid*>(projection)->Wrapped();
    if (!projection)
        return false;
    CGridPoint grid;
    // Node coordinates are in the set-up's length unit and the projection works in metres: with a
    // factor of 0.3048, a northing of 1000 goes in as 304.8. ConvertPointRecord divides by the
    // same factor on the way back.
    grid.northing = node.northing * m_lengthFactor;
    grid.easting = node.easting * m_lengthFactor;
    grid.projection = projection;
    CGeographicPoint geographic(projection->Ellipsoid());
    // Inverse reports nothing that is checked here. The NaN stays if it sets no latitude, and the
    // test below then catches the failure.
    geographic.latitude = std::nan("");
    projection->Inverse(grid, geographic);
    if (!std::isfinite(geographic.latitude) || !std::isfinite(geographic.longitude))
        return false;
    latitude = geographic.latitude;
    longitude = geographic.longitude;
    return true;
}

// Expects radians and metres. The slot is used as an index without a check, so the caller must
// pass a valid one.
bool CDatumTrafo::ToGeocentric(int slot, double latitude, double longitude, double height,
                               std::array<double, 3>& xyz) const
{
    const DatumRecord d = DatumRecord::Read(m_slots[static_cast<std::size_t>(slot)]);
    // The axis is stored in the datum's own unit and is brought to metres; the flattening is
    // stored as its inverse.
    const Zel::geo2::ellipsoid figure(d.semiMajorAxis * d.metresPerUnit, d.inverseFlattening);
    if (!figure.is_valid())
        return false;
    const Zel::geo2::geographic_to_geocentric step(figure);
    // The library point takes longitude first, the reverse of this method's arguments.
    const Zel::geo2::point3d in{longitude, latitude, height};
    Zel::geo2::point3d out;
    if (step.forward_array(&in, &out, 1) != 0)  // the count of points that failed
        return false;
    xyz = {out.x, out.y, out.z};
    return true;
}

// The first entry that joins the two slots, in either direction, decides the result: if it fails,
// later entries are not tried. There is no chaining through a third datum, and xyz changes only on
// success.
bool CDatumTrafo::ApplyShift(int from, int to, std::array<double, 3>& xyz) const
{
    for (const ShiftEntry& e : m_shifts) {
        const auto rec = std::span<const std::uint8_t>(e.shift);
        // Stored datum numbers count from 1, slots from 0. A record from 1 to 3 joins slots 0 and
        // 2, so a call from 2 to 0 matches it backwards.
        const int a = ShiftSource(rec) - 1, b = ShiftTarget(rec) - 1;
        const bool forward = a == from && b == to;
        if (!forward && !(a == to && b == from))
            continue;
        const std::int32_t method = DatumShiftRecord::Read(rec).method;
        m_shiftError.clear();
        if (!IsHelmertShiftMethod(method)) {
            if (!e.engine)
                return false;
            CGeocentricPoint in, out;
            // The engine is not told the direction by a flag: the source ellipsoid on the input
            // point carries it. The result must therefore sit on the target slot's own ellipsoid
            // object, compared by pointer, or the shift counts as failed.
            in.ellipsoid = m_ellipsoids[static_cast<std::size_t>(from)].get();
            in.x = xyz[0];
            in.y = xyz[1];
            in.z = xyz[2];
            if (!e.engine->ShiftGeocentric(in, out) ||
                out.ellipsoid != m_ellipsoids[static_cast<std::size_t>(to)].get()) {
                m_shiftError = e.engine->Error();
                return false;
            }
            if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
                return false;
            xyz = {out.x, out.y, out.z};
            return true;
        }
        // Each direction has its own prepared transform, so the way back also runs through
        // forward() below.
        const Zel::geo2::transform* step = forward ? e.helmert.get() : e.helmertBack.get();
        if (!step)
            return false;
        const Zel::geo2::point3d out = step->forward(Zel::geo2::point3d{xyz[0], xyz[1], xyz[2]});
        if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
            return false;
        xyz = {out.x, out.y, out.z};
        return true;
    }
    return false;
}

// Returns 1 for a converted point and 0 otherwise. What the output holds after a 0 depends on how
// far it got: untouched if it is too small, zeros if the node is too short, and otherwise a record
// without converted coordinates.
int CDatumTrafo::ConvertPointToWgs84Record(std::span<const std::uint8_t> node, std::span<std::uint8_t> point) const
{
    using ClassicCodecs::PointRecord;
    if (point.size() < PointRecord::kSize)
        return 0;
    std::fill(point.begin(), point.end(), 0);
    if (node.size() < FixedNodeRecord::kSize)
        return 0;
    const FixedNodeRecord r = FixedNodeRecord::Read(node);
    PointRecord out;
    out.id = r.id;
    out.name = Utf8ToAnsi(r.name);
    out.marker = 1;
    out.origin = 25;
    out.kind = 2;
    out.cls = 2;
    out.reference = -2;
    out.datum = ComputationSlot();
    // Written before the conversion is tried, so a node that cannot be converted still leaves its
    // id, name and datum in the record.
    out.WriteTo(point);
    const std::int32_t kind = r.kind;
    if (!m_valid || (kind != 0 && kind != 1 && kind != 9))
        return 0;
    // A node on a datum that is not one of the selected pair is read as if it were on the primary
    // one.
    int source = r.heights.datum;
    if (source != m_primary && source != m_secondary)
        source = m_primary;
    const double degree = std::numbers::pi / 180.0;
    double latitude = SignedDegrees(r.latitude) * degree;
    double longitude = SignedDegrees(r.longitude) * degree;
    if (kind != 0 && !GridNodeToGeographic(r, source, latitude, longitude))
        return 0;
    // The height is on the ellipsoid of the datum its vertical code names (-(d + 1): datum d; 0
    // and the height models: the node's own): the position goes onto that datum first, and the
    // point is earth-centred there.
    int ellipsoid = source;
    // A code of -3 gives d = 2. If that slot is not in use or not usable, the height stays on the
    // node's own ellipsoid.
    if (const std::int32_t code = r.heights.geoidModel; code < 0) {
        const int d = -code - 1;
        if (d != source && d < m_usedSlots && SlotIsUsable(d))
            ellipsoid = d;
    }
    if (ellipsoid != source) {
        // The height is zero here because only the position moves. The node's height already
        // belongs to the new ellipsoid and joins in ToGeocentric; sending it through the shift
        // would change it.
        ClassicPoint onEllipsoid{latitude, longitude, 0.0};
        if (!ConvertGeographicBetween(onEllipsoid, source, ellipsoid))
            return 0;
        latitude = onEllipsoid.first;
        longitude = onEllipsoid.second;
    }
    std::array<double, 3> xyz{};
    if (!ToGeocentric(ellipsoid, latitude, longitude, r.height * m_lengthFactor, xyz))
        return 0;
    // A point already on the output datum needs no shift, and asking for one would fail unless an
    // entry joined the slot to itself.
    if (ellipsoid != out.datum && !ApplyShift(ellipsoid, out.datum, xyz))
        return 0;
    out.first = xyz[0];
    out.second = xyz[1];
    out.third = xyz[2];
    out.WriteTo(point);
    return 1;
}

// Fills in the half of the node its kind does not supply: grid coordinates for a geographic node,
// latitude and longitude for a grid node. The kind stays the same, and the record is written back
// only on success.
bool CDatumTrafo::ConvertPointRecord(std::span<std::uint8_t> node) const
{
    if (!m_valid || node.size() < FixedNodeRecord::kSize)
        return false;
    FixedNodeRecord r = FixedNodeRecord::Read(node);
    const std::int32_t kind = r.kind;
    const int slot = r.heights.datum;
    const CProjection* projection = SlotProjection(slot);
    if (!projection)
        return false;
    const double degree = std::numbers::pi / 180.0;
    if (kind == 0) {
        CGeographicPoint geographic(projection->Ellipsoid());
        geographic.latitude = SignedDegrees(r.latitude) * degree;
        geographic.longitude = SignedDegrees(r.longitude) * degree;
        CGridPoint grid;
        // The NaNs stay in place if Forward sets no result, which is how a failed projection is
        // noticed.
        grid.northing = grid.easting = std::nan("");
        projection->Forward(geographic, grid);
        if (!std::isfinite(grid.northing) || !std::isfinite(grid.easting))
            return false;
        // Only nodes on the survey datum keep grid coordinates.
        r.northing = slot == 0 ? grid.northing / m_lengthFactor : 0.0;
        r.easting = slot == 0 ? grid.easting / m_lengthFactor : 0.0;
        r.WriteTo(node);
        return true;
    }
    if (kind != 1 && kind != 9)
        return false;
    double latitude = 0.0, longitude = 0.0;
    if (!GridNodeToGeographic(r, slot, latitude, longitude))
        return false;
    // The flag tells the angle packing whether it has a latitude (true) or a longitude (false).
    r.latitude = DmsFromDegrees(latitude / degree, true);
    r.longitude = DmsFromDegrees(longitude / degree, false);
    r.WriteTo(node);
    return true;
}

// Handles geographic nodes only. Grid coordinates in the record are left as they were, and the
// height takes no part: the position is moved at height 0.
bool CDatumTrafo::MovePointRecordToDatum(std::span<std::uint8_t> node, int slot) const
{
    if (!m_valid || node.size() < FixedNodeRecord::kSize)
        return false;
    FixedNodeRecord r = FixedNodeRecord::Read(node);
    if (r.kind != 0)
        return false;
    // Already on the wanted datum: success, with the record not rewritten.
    if (r.heights.datum == slot)
        return true;
    const double degree = std::numbers::pi / 180.0;
    ClassicPoint p{SignedDegrees(r.latitude) * degree, SignedDegrees(r.longitude) * degree, 0.0};
    // The test asks whether a result exists, not whether it is zero, so a height change of 0.0
    // still counts as success.
    if (!ConvertGeographicBetween(p, r.heights.datum, slot))
        return false;
    r.latitude = DmsFromDegrees(p.first / degree, true);
    r.longitude = DmsFromDegrees(p.second / degree, false);
    r.heights.datum = slot;
    r.WriteTo(node);
    return true;
}

namespace {

// A longitude within pi (and 1e-8) stays; one within 3 pi is brought back by a turn.
double NormaliseLongitude(double lambda)
{
    constexpr double kPi = std::numbers::pi;
    if (lambda >= -(kPi + 1e-8) && lambda <= kPi + 1e-8)
        return lambda;
    // A longitude of 3.5 becomes about -2.783. A value of 10 lies beyond 3 pi (about 9.425) and
    // falls through to the last line unchanged, as does a NaN.
    if (lambda > 0.0 && lambda <= 3.0 * kPi)
        return lambda - 2.0 * kPi;
    if (lambda < 0.0 && lambda >= -3.0 * kPi)
        return lambda + 2.0 * kPi;
    return lambda;
}

bool Finite(const ClassicPoint& p)
{
    return std::isfinite(p.first) && std::isfinite(p.second) && std::isfinite(p.third);
}

bool IsGridKind(int kind) { return kind == CoordinateKind::kGrid || kind == CoordinateKind::kMapGrid; }

}  // namespace

// Only the two selected slots can count as built, even if another slot holds an ellipsoid. The
// range tests must stand before the array access, which relies on them.
bool CDatumTrafo::IsBuilt(int slot) const
{
    return m_valid && (slot == m_primary || slot == m_secondary) && slot >= 0 && slot < kSlotCount &&
           m_ellipsoids[static_cast<std::size_t>(slot)] != nullptr;
}

// Takes a selector, not a slot, so an unselected datum falls back to the primary one. The object
// keeps ownership of the ellipsoid.
const CEllipsoid* CDatumTrafo::BuiltEllipsoid(int datum) const
{
    const int slot = ResolveDatum(datum);
    return IsBuilt(slot) ? m_ellipsoids[static_cast<std::size_t>(slot)].get() : nullptr;
}

// Turns a selector into one of the two selected slots, with the primary as the fallback. With
// slots 0 and 2 selected, selector 2 gives 2 and selector 1 gives 0. ModelDatumSlot is the variant
// that may go outside the pair.
int CDatumTrafo::ResolveDatum(int selector) const
{
    const auto isOneOf = [this](int slot) { return slot >= 0 && (slot == m_primary || slot == m_secondary); };
    if (selector >= 0)
        return isOneOf(selector) ? selector : m_primary;
    if (selector == -1)
        return (m_wgs84Slot >= 0 && (m_options & kUseAlternateDatum) && isOneOf(m_wgs84Slot)) ? m_wgs84Slot : m_primary;
    if (selector == -2 || selector == -3) {
        int stored = -1;
        // The primary is tried first and the loop stops at the first fit, so it wins when both
        // slots qualify.
        for (int slot : {m_primary, m_secondary}) {
            const auto s = std::span<const std::uint8_t>(m_slots[static_cast<std::size_t>(slot)]);
            if (selector == -2 && (ClassifyItrfDatum(s) == 2 || ClassifyWgs84Datum(s) == 2))
                stored = slot;
            else if (selector == -3 && ClassifyGrs80Datum(s) == 2)
                stored = slot;
            if (stored >= 0)
                break;
        }
        if (stored >= 0)
            return stored;
        // With no fit by classification, both selectors fall back to the WGS84 slot, but only if
        // it is one of the selected pair.
        if (m_wgs84Slot < 0)
            return m_primary;
        return isOneOf(m_wgs84Slot) ? m_wgs84Slot : m_primary;
    }
    return m_primary;
}

// Unwraps a local grid for the map-grid kind and also for any kind on a slot marked map-grid-only.
// The result can be null, which callers have to test.
const CProjection* CDatumTrafo::KindProjection(int slot, int kind) const
{
    const CProjection* projection = SlotProjection(slot);
    const bool mapGrid = kind == CoordinateKind::kMapGrid ||
                         (slot >= 0 && slot < kSlotCount && m_mapGridOnly[static_cast<std::size_t>(slot)]);
    if (projection && mapGrid && projection->IsLocalGrid())
        projection = static_cast<const CLocalGrid*>(projection)->Wrapped();
    return projection;
}

namespace {

// A grid point's height is its ellipsoidal height (GeographicToKind keeps it), but a plane whose axes
// follow the height (the tangent plane) takes its own third coordinate: correct that coordinate until the
// position found has the given height. A projection whose inverse passes the height through is done at
// once; a correction that does not settle keeps the first position.
void InverseAtHeight(const CProjection& projection, CGridPoint grid, double height, CGeographicPoint& out)
{
    constexpr double kTolerance = 1e-6;  // metres
    const CGeographicPoint first = out;
    for (int i = 0; i < 8; ++i) {
        if (!std::isfinite(out.height))
            break;
        if (std::fabs(out.height - height) <= kTolerance)
            return;
        // Adds the miss to the input: if 100 is wanted and the inverse gives 99.5, the plane's
        // third coordinate rises by 0.5 for the next round. The grid point is a copy, so the
        // caller's stays as it was.
        grid.height += height - out.height;
        out.latitude = out.longitude = std::nan("");
        projection.Inverse(grid, out);
        if (!std::isfinite(out.latitude) || !std::isfinite(out.longitude))
            break;
    }
    // Written as a negated comparison so that a NaN height also restores the first position. It
    // also judges the result of the eighth round, which the loop itself no longer tests.
    if (!(std::fabs(out.height - height) <= kTolerance))
        out = first;
}

}  // namespace

// The order of the input depends on the kind: latitude, longitude, height; or easting, northing,
// height; or x, y, z. Angles are in radians. The slot must have an ellipsoid, since neither the
// index nor the pointer is checked.
bool CDatumTrafo::KindToGeographic(int slot, int kind, const ClassicPoint& in, CGeographicPoint& out) const
{
    const CEllipsoid* ellipsoid = m_ellipsoids[static_cast<std::size_t>(slot)].get();
    out = CGeographicPoint(ellipsoid);
    if (kind == CoordinateKind::kGeographic || (IsGridKind(kind) && IsGeographicGrid())) {
        out.latitude = in.first;
        out.longitude = NormaliseLongitude(in.second);
        out.height = in.third;
        return true;
    }
    if (kind == CoordinateKind::kCartesian) {
        double x = in.first, y = in.second, z = in.third;
        // A point within 0.1 of the centre on all three axes is moved out to the equator by
        // setting x to the semi-major axis.
        if (std::fabs(x) < 0.1 && std::fabs(y) < 0.1 && std::fabs(z) < 0.1)
            x = ellipsoid->A();  // the centre has no geographic position
        ellipsoid->CartesianToGeographic(x, y, z, out.latitude, out.longitude, out.height);
        return std::isfinite(out.latitude) && std::isfinite(out.longitude) && std::isfinite(out.height);
    }
    const CProjection* projection = KindProjection(slot, kind);
    if (!projection)
        return false;
    CGridPoint grid;
    grid.easting = in.first;
    grid.northing = in.second;
    grid.height = in.third;
    grid.projection = projection;
    out.latitude = out.longitude = std::nan("");
    projection->Inverse(grid, out);
    // The height is refined only when the first inverse found a position. Whatever height that
    // leaves behind is replaced by the given one just below.
    if (std::isfinite(out.latitude) && std::isfinite(out.longitude))
        InverseAtHeight(*projection, grid, in.third, out);
    out.height = in.third;
    return std::isfinite(out.latitude) && std::isfinite(out.longitude);
}

// The reverse of KindToGeographic, with the same order of values and the same need for a built
// slot. On failure the output may already hold non-finite values, so callers pass a local point.
bool CDatumTrafo::GeographicToKind(int slot, int kind, const CGeographicPoint& in, ClassicPoint& out) const
{
    const CEllipsoid* ellipsoid = m_ellipsoids[static_cast<std::size_t>(slot)].get();
    if (kind == CoordinateKind::kGeographic || (IsGridKind(kind) && IsGeographicGrid())) {
        out = {in.latitude, in.longitude, in.height};
        return true;
    }
    if (kind == CoordinateKind::kCartesian) {
        ellipsoid->GeographicToCartesian(in.latitude, in.longitude, in.height, out.first, out.second, out.third);
        return Finite(out);
    }
    const CProjection* projection = KindProjection(slot, kind);
    if (!projection)
        return false;
    CGridPoint grid;
    grid.easting = grid.northing = std::nan("");
    projection->Forward(in, grid);
    // The height comes from the geographic point, not from the projected one, so it stays the
    // ellipsoidal height for a plane with its own third axis too.
    out = {grid.easting, grid.northing, in.height};
    return Finite(out);
}

// Only the first entry joining the two slots is judged, in either direction. A pair without an
// entry is not a null shift; ConvertPoint then tries ApplyShift, which fails for it.
bool CDatumTrafo::IsNullShift(int from, int to) const
{
    for (const ShiftEntry& e : m_shifts) {
        const auto rec = std::span<const std::uint8_t>(e.shift);
        const int a = ShiftSource(rec) - 1, b = ShiftTarget(rec) - 1;
        if (!((a == from && b == to) || (a == to && b == from)))
            continue;
        const DatumShiftRecord r = DatumShiftRecord::Read(rec);
        // Other methods are not settled by translation, rotation and scale alone, so zeros there
        // prove nothing about them.
        if (r.method != ShiftMethod::kHelmert && r.method != ShiftMethod::kMolodensky10)
            return false;
        const auto zero = [](double v) { return v == 0.0; };
        return std::all_of(r.translation.begin(), r.translation.end(), zero) &&
               std::all_of(r.rotation.begin(), r.rotation.end(), zero) && r.scalePpm == 0.0;
    }
    return false;
}

// Returns the change in the third value, or nothing on failure with the point left untouched.
// Between different kinds that change compares unlike values, for example a geocentric z with a
// height.
std::optional<double> CDatumTrafo::ConvertPoint(ClassicPoint& point, int fromKind, int toKind, int source, int target,
                                                bool radians) const
{
    if (!m_valid || !IsBuilt(m_primary))
        return std::nullopt;
    const auto known = [](int kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 9; };
    if (!known(fromKind) || !known(toKind))
        return std::nullopt;
    const int s = ResolveDatum(source), t = ResolveDatum(target);
    if (!IsBuilt(t) || !IsBuilt(s))
        return std::nullopt;
    const bool changesDatum = s != t && m_primary != m_secondary;
    // Without a datum change both halves of the conversion run on the target slot.
    const int from = changesDatum ? s : t;

    // The map grid under a local grid is only reachable where the local grid is.
    const auto hasLocalGrid = [this](int slot) {
        const CProjection* p = SlotProjection(slot);
        return p && p->IsLocalGrid();
    };
    if (fromKind == 1 && toKind == 9 && !hasLocalGrid(t))
        return std::nullopt;
    if (fromKind == 9 && toKind == 1 && !hasLocalGrid(t) && !hasLocalGrid(from))
        return std::nullopt;
    // Map grid to map grid on one datum is refused, while other same-kind requests go on through
    // the conversion.
    if (fromKind == 9 && toKind == 9 && !changesDatum)
        return std::nullopt;

    ClassicPoint in = point;
    // Grid kinds count as angles when the set-up's grid is geographic. Only the first two values
    // are scaled; the third is a height.
    const bool angular = [&](int kind) { return kind == 0 || (IsGridKind(kind) && IsGeographicGrid()); }(fromKind);
    if (angular && !radians) {
        in.first *= kDegree;
        in.second *= kDegree;
    }
    CGeographicPoint g;
    if (!KindToGeographic(from, fromKind, in, g))
        return std::nullopt;
    // Cartesian kinds are kept out because a zero shift leaves x, y, z as they are, while the same
    // latitude and longitude on another ellipsoid give different ones. Between the remaining kinds
    // the geocentric route would alter position and height whenever the ellipsoids differ.
    if (changesDatum && fromKind != CoordinateKind::kCartesian && toKind != CoordinateKind::kCartesian &&
        IsNullShift(from, t)) {
        // A null shift keeps latitude, longitude and height; only the ellipsoid they refer to changes.
        const CGeographicPoint same = g;
        g = CGeographicPoint(m_ellipsoids[static_cast<std::size_t>(t)].get());
        g.latitude = same.latitude;
        g.longitude = same.longitude;
        g.height = same.height;
    } else if (changesDatum) {
        std::array<double, 3> xyz{};
        m_ellipsoids[static_cast<std::size_t>(from)]->GeographicToCartesian(g.latitude, g.longitude, g.height, xyz[0],
                                                                            xyz[1], xyz[2]);
        if (!ApplyShift(from, t, xyz))
            return std::nullopt;
        g = CGeographicPoint(m_ellipsoids[static_cast<std::size_t>(t)].get());
        m_ellipsoids[static_cast<std::size_t>(t)]->CartesianToGeographic(xyz[0], xyz[1], xyz[2], g.latitude,
                                                                         g.longitude, g.height);
        // The shifted values already are the answer, so they are returned directly instead of
        // going to geographic and back.
        if (toKind == CoordinateKind::kCartesian) {
            const ClassicPoint result{xyz[0], xyz[1], xyz[2]};
            if (!Finite(result))
                return std::nullopt;
            const double change = result.third - point.third;
            point = result;
            return change;
        }
    }
    ClassicPoint out;
    if (!GeographicToKind(t, toKind, g, out))
        return std::nullopt;
    const bool angularOut = toKind == 0 || (IsGridKind(toKind) && IsGeographicGrid());
    if (angularOut && !radians) {
        out.first /= kDegree;
        out.second /= kDegree;
    }
    // Taken before the point is overwritten, since it needs the old third value.
    const double change = out.third - point.third;
    point = out;
    return change;
}

// For selectors -2 and -3 this can return any fitting slot in use, not just one of the selected
// pair. Other selectors, and a search without a hit, go to ResolveDatum.
int CDatumTrafo::ModelDatumSlot(int selector) const
{
    if (m_valid && (selector == -2 || selector == -3)) {
        const auto fits = [&](int slot) {
            if (!SlotIsUsable(slot))
                return false;
            const std::span<const std::uint8_t> d = m_slots[static_cast<std::size_t>(slot)];
            return selector == -2 ? ClassifyItrfDatum(d) == 2 || ClassifyWgs84Datum(d) == 2
                                  : ClassifyGrs80Datum(d) == 2;
        };
        for (int slot : {m_primary, m_secondary})
            if (fits(slot))
                return slot;
        // The WGS84 slot is accepted without a classification test, and for -2 only. It comes
        // after the selected pair but before the search through all used slots, where the lowest
        // fitting slot wins.
        if (selector == -2 && m_wgs84Slot >= 0 && SlotIsUsable(m_wgs84Slot))
            return m_wgs84Slot;
        for (int slot = 0; slot < m_usedSlots; ++slot)
            if (fits(slot))
                return slot;
    }
    return ResolveDatum(selector);
}

// Works between any two usable slots, selected or not, with angles in radians. It needs a shift
// entry that joins them directly. A zero shift gets no special treatment here, so differing
// ellipsoids still change latitude and height.
std::optional<double> CDatumTrafo::ConvertGeographicBetween(ClassicPoint& point, int from, int to) const
{
    if (!m_valid || !SlotIsUsable(from) || !SlotIsUsable(to))
        return std::nullopt;
    if (from == to)
        return 0.0;
    const CEllipsoid* source = m_ellipsoids[static_cast<std::size_t>(from)].get();
    const CEllipsoid* target = m_ellipsoids[static_cast<std::size_t>(to)].get();
    if (!source || !target)
        return std::nullopt;
    CGeographicPoint g;
    if (!KindToGeographic(from, CoordinateKind::kGeographic, point, g))
        return std::nullopt;
    std::array<double, 3> xyz{};
    source->GeographicToCartesian(g.latitude, g.longitude, g.height, xyz[0], xyz[1], xyz[2]);
    if (!ApplyShift(from, to, xyz))
        return std::nullopt;
    g = CGeographicPoint(target);
    target->CartesianToGeographic(xyz[0], xyz[1], xyz[2], g.latitude, g.longitude, g.height);
    ClassicPoint out;
    if (!GeographicToKind(to, CoordinateKind::kGeographic, g, out) || !Finite(out))
        return std::nullopt;
    const double change = out.third - point.third;
    point = out;
    return change;
}

// A missing third value counts as height 0 and its result is not stored, though the change is
// still returned. The caller's values are written only after a successful conversion.
std::optional<double> CDatumTrafo::ConvertCoordinates(double* first, double* second, double* third, int fromKind,
                                                      int toKind, int source, int target, bool radians) const
{
    if (!first || !second)
        return std::nullopt;
    ClassicPoint p{*first, *second, third ? *third : 0.0};
    const std::optional<double> change = ConvertPoint(p, fromKind, toKind, source, target, radians);
    if (change) {
        *first = p.first;
        *second = p.second;
        if (third)
            *third = p.third;
    }
    return change;
}
