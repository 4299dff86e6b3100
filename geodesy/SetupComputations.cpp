// Line computations, the alternate datum and the shift-entry checks of a set-up.
#include <cmath>
#include <numbers>

#include "foundation/bytes/LittleEndian.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumTrafo.h"
#include "geodesy/ShiftMethods.h"

namespace le = Zel::le;
using namespace ClassicRecord;

// Both points are first converted to grid coordinates on the requested datum. They are then scaled
// to metres and passed to the projection, which computes the factors named by mask. The result
// order in out is line scale, perpendicular scale, convergence1, correction1, convergence2,
// correction2. A missing projection, a geographic grid or a failed conversion of either point
// returns false.
bool CDatumTrafo::GridLineComputation(const ClassicPoint& first, const ClassicPoint& second, std::array<double, 6>& out,
                                      int mask, int kind, int datum, bool radians) const
{
    // Filled before the early returns, because the wrappers below copy elements out even when the
    // computation fails. They then deliver scale 1 and angle 0.
    out = {1.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    const int slot = ResolveDatum(datum);
    // Every kind other than kMapGrid is worked in kGrid, so both points end up in the coordinates
    // that the chosen projection belongs to.
    const int gridKind = kind == CoordinateKind::kMapGrid ? kind : CoordinateKind::kGrid;
    const CProjection* projection = IsBuilt(slot) ? KindProjection(slot, gridKind) : nullptr;
    if (!projection || IsGeographicGrid())
        return false;
    // ConvertPoint overwrites the point it is given, so the caller's points are copied first.
    ClassicPoint a = first, b = second;
    if (!ConvertPoint(a, kind, gridKind, -1, datum, radians) || !ConvertPoint(b, kind, gridKind, -1, datum, radians))
        return false;
    // The projections work in metres.
    CGridPoint p1, p2;
    p1.projection = p2.projection = projection;
    p1.easting = a.first * m_lengthFactor;
    p1.northing = a.second * m_lengthFactor;
    p2.easting = b.first * m_lengthFactor;
    p2.northing = b.second * m_lengthFactor;
    LineFactors f;
    const int done = projection->ComputeLineFactors(mask, p1, p2, f);
    // The returned bits tell which factors were obtained. A factor whose bit is clear gets its
    // neutral value, not the content of f.
    out = {(done & LineFactor::kLineScale) ? f.lineScale : 1.0,
           (done & LineFactor::kPerpendicularScale) ? f.perpendicularScale : 1.0,
           (done & LineFactor::kConvergence1) ? f.convergence1 : 0.0,
           (done & LineFactor::kCorrection1) ? f.correction1 : 0.0,
           (done & LineFactor::kConvergence2) ? f.convergence2 : 0.0,
           (done & LineFactor::kCorrection2) ? f.correction2 : 0.0};
    // One bit stands for each pair of angles: 0x10 for elements 2 and 3, 0x40 for elements 4 and
    // 5. With mask 0x31 a convergence of 0.01 rad becomes about 0.573 degrees, while the scales
    // are left as they are. A new caller has to request convergence and correction together to fit
    // this test.
    if (!radians) {
        constexpr double toDegrees = 180.0 / std::numbers::pi;
        if (mask & 0x10) {
            out[2] *= toDegrees;
            out[3] *= toDegrees;
        }
        if (mask & 0x40) {
            out[4] *= toDegrees;
            out[5] *= toDegrees;
        }
    }
    return true;
}

// Mask 0x01 requests no angles, so radians matters here only for the conversion of the points.
bool CDatumTrafo::GridLineFirst(const ClassicPoint& first, const ClassicPoint& second, double& lineScale, int kind,
                                int datum, bool radians) const
{
    std::array<double, 6> out{};
    const bool ok = GridLineComputation(first, second, out, 0x01, kind, datum, radians);
    lineScale = out[0];
    return ok;
}

// Mask 0x30 holds the 0x10 bit, so elements 2 and 3 arrive in degrees unless radians is set.
bool CDatumTrafo::GridLineAngles(const ClassicPoint& first, const ClassicPoint& second, double& convergence,
                                 double& correction, int kind, int datum, bool radians) const
{
    std::array<double, 6> out{};
    const bool ok = GridLineComputation(first, second, out, 0x30, kind, datum, radians);
    convergence = out[2];
    correction = out[3];
    return ok;
}

bool CDatumTrafo::GridLineFirstAndAngles(const ClassicPoint& first, const ClassicPoint& second, double& lineScale,
                                         double& convergence, double& correction, int kind, int datum,
                                         bool radians) const
{
    std::array<double, 6> out{};
    const bool ok = GridLineComputation(first, second, out, 0x31, kind, datum, radians);
    lineScale = out[0];
    convergence = out[2];
    correction = out[3];
    return ok;
}

// 0xF3 contains both 0x10 and 0x40, so the angles of both pairs follow the radians setting.
bool CDatumTrafo::GridLineAll(const ClassicPoint& first, const ClassicPoint& second, std::array<double, 6>& out,
                              int kind, int datum, bool radians) const
{
    return GridLineComputation(first, second, out, 0xF3, kind, datum, radians);
}

// The converted point is delivered through m_scratch, which is why the method is not const. After
// a failure m_scratch still holds its earlier content, so the return value must be tested before
// it is read.
bool CDatumTrafo::ToAlternateDatum(const ClassicPoint& point, int kind, int datum, bool radians)
{
    ClassicPoint copy = point;
    if (!ConvertPoint(copy, kind, kind, datum, -2, radians))
        return false;
    m_scratch = copy;
    return true;
}

// ---- Shift-entry checks ----------------------------------------------------------------

const CEllipsoid* CDatumTrafo::CheckedEllipsoid(int slot) const
{
    // Only the two active slots are accepted. Callers test the pointer for null before they ask
    // for a rating.
    if (!m_valid || (slot != m_primary && slot != m_secondary))
        return nullptr;
    // The secondary's ellipsoid when the slot is the secondary, then the primary's.
    const int first = slot == m_secondary ? m_secondary : m_primary;
    // A secondary slot that is not built falls through to the primary, so a rating can then
    // describe the primary's ellipsoid.
    if (IsBuilt(first))
        return m_ellipsoids[static_cast<std::size_t>(first)].get();
    return IsBuilt(m_primary) ? m_ellipsoids[static_cast<std::size_t>(m_primary)].get() : nullptr;
}

// True when the entry's stored method is one of methods. The primary must be built even when slot
// names the secondary, and slot is only checked for being active: it does not select the entry.
bool CDatumTrafo::EntryMethodIs(int slot, int entry, std::initializer_list<std::int32_t> methods) const
{
    if (!m_valid || !IsBuilt(m_primary) || (slot != m_primary && slot != m_secondary))
        return false;
    const auto shift = ShiftEntryRecord(entry);
    // An entry number out of range gives an empty span, so this test also covers it before the
    // record is read.
    if (shift.size() < Zel::geo2::codecs::DatumShiftRecord::kSize)
        return false;
    const std::int32_t method = Zel::geo2::codecs::DatumShiftRecord::Read(shift).method;
    for (std::int32_t m : methods)
        if (m == method)
            return true;
    return false;
}

// The lists overlap on purpose of the tests: method 20 passes as seven-parameter and
// time-dependent, method 30 as ten-parameter and time-dependent.
bool CDatumTrafo::IsSevenParameterEntry(int slot, int entry) const { return EntryMethodIs(slot, entry, {0, 20}); }
bool CDatumTrafo::IsTenParameterEntry(int slot, int entry) const { return EntryMethodIs(slot, entry, {10, 30}); }
bool CDatumTrafo::IsTimeDependentEntry(int slot, int entry) const { return EntryMethodIs(slot, entry, {20, 30}); }
bool CDatumTrafo::IsMeridianEntry(int slot, int entry) const
{
    return EntryMethodIs(slot, entry, {ShiftMethod::kMeridian});
}

bool CDatumTrafo::IsNorthSeaEntry(int slot, int entry) const
{
    const CEllipsoid* e = CheckedEllipsoid(slot);
    return e && EntryMethodIs(slot, entry, {1}) && (e->MatchesInternational1924() >= 2 || e->MatchesWgs84() >= 1);
}

// The entry must carry exactly the method asked for. Asking for 4 on an entry with method 5 gives
// false, although both are in the accepted group.
bool CDatumTrafo::IsRdnaptransEntry(int slot, int entry, std::int32_t method) const
{
    if (method != 4 && method != 5 && method != 8 && method != 9)
        return false;
    const CEllipsoid* e = CheckedEllipsoid(slot);
    return e && EntryMethodIs(slot, entry, {method}) && (e->MatchesGrs80() >= 2 || e->MatchesBessel1841() >= 2);
}

bool CDatumTrafo::IsOstnEntry(int slot, int entry, std::int32_t method) const
{
    if (method != 6 && method != 16)
        return false;
    const CEllipsoid* e = CheckedEllipsoid(slot);
    return e && EntryMethodIs(slot, entry, {method}) && (e->MatchesGrs80() >= 2 || e->MatchesAiry1830() >= 2);
}

bool CDatumTrafo::IsOsiEntry(int slot, int entry) const
{
    const CEllipsoid* e = CheckedEllipsoid(slot);
    return e && EntryMethodIs(slot, entry, {7}) && (e->MatchesGrs80() >= 2 || e->MatchesAiry1849() >= 2);
}

// The level is a lower bound: a rating of 2 also satisfies level 1.
bool CDatumTrafo::HasWgs84Rating(int slot, int level) const
{
    const CEllipsoid* e = CheckedEllipsoid(slot);
    return e && e->MatchesWgs84() >= level;
}

bool CDatumTrafo::HasGrs80Rating(int slot, int level) const
{
    const CEllipsoid* e = CheckedEllipsoid(slot);
    return e && e->MatchesGrs80() >= level;
}

// The grid condition is met by any grid attached to the ellipsoid; its kind is not examined here.
bool CDatumTrafo::IsGrs80WithModelKind3(int slot) const
{
    const CEllipsoid* e = CheckedEllipsoid(slot);
    return e && e->MatchesGrs80() >= 1 && e->AttachedGrid() != nullptr;
}

// Besides the ellipsoid rating, this needs two different active slots and a CNadConShift entry
// between them. The direction of the entry does not matter.
bool CDatumTrafo::IsClarkeOrGrs80WithShiftKind2(int slot) const
{
    const CEllipsoid* e = CheckedEllipsoid(slot);
    if (!e || !(e->MatchesClarke1866() >= 2 || e->MatchesGrs80() >= 1) || m_primary == m_secondary)
        return false;
    for (const ShiftEntry& entry : m_shifts) {
        if (entry.shift.size() < Zel::geo2::codecs::DatumShiftRecord::kSize)
            continue;
        const auto rec = std::span<const std::uint8_t>(entry.shift);
        // Records number the datums from 1 and slots count from 0, so source 1 and target 2 mean
        // slots 0 and 1.
        const int a = Zel::geo2::codecs::ShiftSource(rec) - 1, b = Zel::geo2::codecs::ShiftTarget(rec) - 1;
        const bool joins = (a == m_primary && b == m_secondary) || (a == m_secondary && b == m_primary);
        // The cast gives null for another engine type and also for an entry without an engine, so
        // such entries are passed over.
        if (joins && dynamic_cast<const CNadConShift*>(entry.engine.get()))
            return true;
    }
    return false;
}
