// CDatumTrafo's set-up: the records of a template loaded into the datum slots
// and shift entries, checked, and the projections and shift engines built on them.
#include "geodesy/DatumTrafo.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "database/codecs/TemplateRecords.h"
#include "database/codecs/HelmertParameters.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/Conversions.h"
#include "database/records/SurveyUnitRecord.h"
#include "foundation/text/Log.h"
#include "geodesy/ClassicHelmert.h"
#include "geodesy/ClassicRecordFixes.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/DatumShiftFactory.h"
#include "geodesy/HeightReference.h"
#include "geodesy/ProjectionRecords.h"
#include "geodesy/ProjectionTypes.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftEpoch.h"
#include "geodesy/ShiftFiles.h"
#include "geodesy/ShiftMethods.h"

using namespace ClassicRecord;
using Zel::Codecs::UtcToGpsRecord;
using Zel::geo2::codecs::DatumRecord;
using Zel::geo2::codecs::DatumShiftRecord;
using Zel::geo2::codecs::RotationPointRecord;
using Zel::geo2::codecs::ShiftSource;
using Zel::geo2::codecs::ShiftTarget;

namespace {

// The first `size` bytes of the record, empty when it is absent or shorter.
std::span<const std::uint8_t> Sized(RecordView r, std::size_t size)
{
    return r.size() >= size ? r.first(size) : std::span<const std::uint8_t>();
}

// A copy of the first `size` bytes of the record; empty when it is absent or shorter.
std::vector<std::uint8_t> CopyOf(RecordView r, std::size_t size)
{
    const auto part = Sized(r, size);
    return std::vector<std::uint8_t>(part.begin(), part.end());
}

// The first datum slot that the rating gives `level`, -1 when none.
template <typename Rate>
int FirstRated(std::span<const RecordView> datums, Rate rate, int level)
{
    // Keeps the lowest datum number seen, so the order of the records does not matter: numbers 4
    // and 2 with the same rating give slot 1. Slots count from 0, datum numbers from 1.
    int best = -1;
    std::int32_t bestNumber = 0;
    for (const RecordView e : datums) {
        const auto d = Sized(e, DatumRecord::kSize);
        if (d.empty())
            continue;
        const std::int32_t number = DatumRecord::Read(d).id;
        if (number < 1 || number > CDatumTrafo::kSlotCount || rate(d) != level)
            continue;
        if (best < 0 || number < bestNumber) {
            best = number - 1;
            bestNumber = number;
        }
    }
    return best;
}

// Direction does not matter: a shift from 2 to 1 also joins 1 and 2. The arguments are datum
// numbers, one higher than the slots.
bool HasShiftBetween(const RecordIndex& header, std::int32_t a, std::int32_t b)
{
    for (const RecordView e : RecordsOf(header, recDatumShift)) {
        const auto s = Sized(e, DatumShiftRecord::kSize);
        if (s.empty())
            continue;
        const std::int32_t x = ShiftSource(s), y = ShiftTarget(s);
        if ((x == a && y == b) || (x == b && y == a))
            return true;
    }
    return false;
}

}  // namespace

// Puts the object back to its empty state, so that Setup starts without leftovers from an earlier
// header. The length factor becomes 1, which leaves lengths unscaled when no survey unit is given.
void CDatumTrafo::Release()
{
    m_valid = false;
    m_message = 0;
    m_options = 0;
    m_requiredFiles = 0;
    m_primary = m_secondary = 0;
    m_wgs84Slot = -1;
    m_usedSlots = 0;
    m_projectionType = 0;
    m_projectionName.clear();
    m_heightReferences = {};
    m_geographicGrid = false;
    m_mapGridOnly = {};
    m_lengthFactor = 1.0;
    // Stands until Setup finds a UtcToGpsRecord and stores the bits of its GPS minus UTC value
    // here.
    m_record139 = 0x41900000u;
    for (auto& slot : m_slots)
        slot.fill(0);
    // The shift engines go first, then the projections, then the ellipsoids: both of the former
    // were created with pointers to the ellipsoids and must not outlive them.
    m_shifts.clear();
    m_projectionParameters = {};
    for (auto& p : m_projections)
        p.reset();
    for (auto& e : m_ellipsoids)
        e.reset();
    m_factors = {};
}

// Creates an ellipsoid and a projection for each usable slot; the others keep null pointers, which
// the rest of the class takes as not built. Scaling is done on a copy, so the stored parameters
// stay in the survey unit and a rebuild does not scale them twice. With a length factor of 0.3048,
// a p[2] of 500000 becomes 152400 metres.
void CDatumTrafo::BuildProjections()
{
    // Grid values are in the survey unit; the projections work in metres.
    ProjectionParameters pp = m_projectionParameters;
    pp.p[2] *= m_lengthFactor;
    pp.p[3] *= m_lengthFactor;
    if (pp.type == 12)
        pp.p[5] *= m_lengthFactor;  // origin height
    // The local grid's points too: every value of two common points, the point and its
    // height in each group of point and azimuth (azimuths and scales have no unit).
    for (std::size_t at = 0; at < std::size(pp.local); ++at)
        if (pp.localGridKind == 1002 || (pp.localGridKind == 1001 && at % 6 < 3))
            pp.local[at] *= m_lengthFactor;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!SlotIsUsable(slot))
            continue;
        const auto s = std::span<const std::uint8_t>(m_slots[static_cast<std::size_t>(slot)]);
        auto ellipsoid = std::make_unique<CEllipsoid>(CEllipsoid::FromDatumRecord(s));
        // Moving the unique_ptr afterwards does not move the ellipsoid itself, so the pointer
        // handed to the projection stays good.
        m_projections[static_cast<std::size_t>(slot)] = CreateProjection(pp, ellipsoid.get());
        m_ellipsoids[static_cast<std::size_t>(slot)] = std::move(ellipsoid);
    }
}

// Brings the shift to its epoch, turns the lengths into metres and builds the transformation both
// ways. Rotations and scale do not depend on the length unit and are taken as they are. The
// entry's records are only read; the results of the propagation go to the local buffers.
void CDatumTrafo::BuildHelmert(ShiftEntry& e, std::int32_t method) const
{
    using Zel::geo2::codecs::DatumShiftRecord;
    using Zel::geo2::codecs::HelmertParameters;
    using Zel::geo2::codecs::RotationPointRecord;
    std::array<std::uint8_t, DatumShiftRecord::kSize> working{};
    std::array<std::uint8_t, RotationPointRecord::kSize> point{};
    // Other methods get empty spans, so rates that happen to be stored with such a shift have no
    // effect.
    const bool rated = IsTimeDependentShiftMethod(method);
    PropagateShiftToEpoch(working, point, e.shift, e.rotationPoint,
                          rated ? std::span<const std::uint8_t>(e.rates) : std::span<const std::uint8_t>(),
                          rated ? std::span<const std::uint8_t>(e.epochs) : std::span<const std::uint8_t>());
    const HelmertParameters h = HelmertParameters::From(DatumShiftRecord::Read(working));
    ClassicHelmertTerms terms;
    for (std::size_t i = 0; i < 3; ++i)
        terms.translation[i] = h.translation[i] * m_lengthFactor;
    terms.rotation = h.rotation;
    terms.scale = h.scale;
    terms.inverseScale = h.InverseScale();
    terms.matrixKind = h.matrixKind;
    // Only the ten-parameter methods turn about their rotation point.
    const RotationPointRecord centre = RotationPointRecord::Read(point);
    terms.centred =
        (method == ShiftMethod::kMolodensky10 || method == ShiftMethod::kTimeDependent10) && centre.used == 1;
    if (terms.centred)
        terms.centre = {centre.x * m_lengthFactor, centre.y * m_lengthFactor, centre.z * m_lengthFactor};
    std::unique_ptr<Zel::geo2::affine> helmert = ClassicHelmertAffine(terms);
    // The way back is derived first, because the move on the next line empties the local pointer.
    e.helmertBack = ClassicHelmertWayBack(*helmert);
    e.helmert = std::move(helmert);
}

// Gives each shift entry what it needs to transform points: Helmert methods get their matrices,
// other methods an engine from CreateDatumShift. The ellipsoids must already exist, so
// BuildProjections has to run before this.
void CDatumTrafo::BuildShiftEngines()
{
    using namespace ClassicRecord;
    // The shipped catalogues, loaded once per set-up and only when a method needs them.
    std::unique_ptr<CShiftList> shippedShifts;
    std::unique_ptr<CSpheroidList> shippedSpheroids;
    DatumShiftCatalogues catalogues = m_catalogues;
    for (ShiftEntry& e : m_shifts) {
        const DatumShiftRecord rec = DatumShiftRecord::Read(e.shift);
        const std::int32_t method = rec.method;
        if (IsHelmertShiftMethod(method)) {
            BuildHelmert(e, method);
            continue;
        }
        // Records name datums from 1, slots count from 0. A shift from a datum to itself, or one
        // with an end outside the slots or without an ellipsoid, gets no engine here and does not
        // stop the others.
        const int a = rec.source - 1, b = rec.target - 1;
        if (a < 0 || b < 0 || a >= kSlotCount || b >= kSlotCount || a == b ||
            !m_ellipsoids[static_cast<std::size_t>(a)] || !m_ellipsoids[static_cast<std::size_t>(b)])
            continue;
        if (!catalogues.shifts) {
            shippedShifts = std::make_unique<CShiftList>();
            shippedShifts->Load();
            catalogues.shifts = shippedShifts.get();
        }
        if (!catalogues.spheroids) {
            shippedSpheroids = std::make_unique<CSpheroidList>();
            shippedSpheroids->Load();
            catalogues.spheroids = shippedSpheroids.get();
        }
        // The ellipsoids here are in metres: lengths of the records follow.
        std::vector<std::uint8_t> shift = e.shift;
        DatumShiftRecord scaled = rec;
        for (double& v : scaled.translation)
            v *= m_lengthFactor;
        scaled.WriteTo(shift);
        std::vector<std::uint8_t> point = e.rotationPoint;
        // The rotation point is optional: CopyOf leaves the vector empty when the header has none,
        // and Read must not be given a short record.
        if (point.size() >= RotationPointRecord::kSize) {
            RotationPointRecord centre = RotationPointRecord::Read(point);
            for (double* v : {&centre.x, &centre.y, &centre.z})
                *v *= m_lengthFactor;
            centre.WriteTo(point);
        }
        e.engine =
            CreateDatumShift(rec.option, method, shift, point, m_slots[static_cast<std::size_t>(a)],
                             m_slots[static_cast<std::size_t>(b)], m_ellipsoids[static_cast<std::size_t>(a)].get(),
                             m_ellipsoids[static_cast<std::size_t>(b)].get(), nullptr, catalogues);
    }
}

const CProjection* CDatumTrafo::SlotProjection(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_projections[static_cast<std::size_t>(slot)].get() : nullptr;
}

// Returns false in every case, so that a check can end with `return Fail(...)`. The message number
// is kept even when report level 0 leaves the log silent.
bool CDatumTrafo::Fail(std::int32_t message, int reportLevel)
{
    m_valid = false;
    m_message = message;
    if (reportLevel > 0)
        ZLog::LogMessage(ZLog::Warning, "%s", GetGeodeticMessage(message).c_str());
    return false;
}

// The guard for building and selecting: the axis must exceed 1 and the inverse flattening must be
// positive. NaN fails both comparisons, so such a record is refused too.
bool CDatumTrafo::SlotIsUsable(int slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    const DatumRecord d = DatumRecord::Read(m_slots[static_cast<std::size_t>(slot)]);
    return d.semiMajorAxis > 1.0 && d.inverseFlattening > 0.0;
}

// Loads the header in dependent steps: unit and datums, shifts, projection, height references,
// then the checks and the building. Any failed check ends through Fail with m_valid false. Slot 0,
// datum number 1, is the survey datum and must be usable.
bool CDatumTrafo::Setup(const RecordIndex& header, bool hasGnssSystem, int primary, int secondary, int reportLevel)
{
    Release();
    m_saved = {};
    if (const auto r = Sized(FirstRecordOf(header, UtcToGpsRecord::kId), UtcToGpsRecord::kSize); !r.empty())
        m_record139 = std::bit_cast<std::uint32_t>(UtcToGpsRecord::Read(r).gpsMinusUtc);
    if (const RecordView unit = FirstRecordOf(header, recSurveyUnit); SurveyUnitRecord::Holds(unit)) {
        const double factor = SurveyUnitRecord::Factor(unit);
        // A zero, negative or non-finite factor is ignored and the 1 from Release stays; otherwise
        // it would ruin every scaled length.
        if (std::isfinite(factor) && factor > 0.0)
            m_lengthFactor = factor;
    }
    if (FindRecordWithInt(header, recDatum, 0, 1).empty())
        return Fail(GeodeticMessage::kNoSurveyDatum, reportLevel);

    const std::span<const RecordView> datums = RecordsOf(header, recDatum);
    // Preference runs from a WGS 84 datum rated 2, to an ITRF datum rated 2, to a WGS 84 datum
    // rated 1. The raw records are rated here because the slots are not filled yet.
    m_wgs84Slot = FirstRated(datums, ClassifyWgs84Datum, 2);
    if (m_wgs84Slot < 0)
        m_wgs84Slot = FirstRated(datums, ClassifyItrfDatum, 2);
    if (m_wgs84Slot < 0)
        m_wgs84Slot = FirstRated(datums, ClassifyWgs84Datum, 1);
    if (hasGnssSystem) {
        // When the survey datum itself is the WGS 84 one, slot 0, no shift is needed. Otherwise
        // one must join the two, in either direction; the slot is raised by 1 to give the datum
        // number.
        if (m_wgs84Slot < 0 || (m_wgs84Slot > 0 && !HasShiftBetween(header, m_wgs84Slot + 1, 1)))
            return Fail(GeodeticMessage::kGnssNeedsWgs84, reportLevel);
        m_options |= kUseAlternateDatum;
    }

    for (const RecordView e : datums) {
        const auto d = Sized(e, DatumRecord::kSize);
        if (d.empty())
            continue;
        const std::int32_t number = DatumRecord::Read(d).id;
        if (number < 1 || number > kSlotCount)
            continue;
        // If two records carry the same number, the later one overwrites the earlier. The repair
        // changes the slot's copy, not the header.
        auto& slot = m_slots[static_cast<std::size_t>(number - 1)];
        std::copy(d.begin(), d.end(), slot.begin());
        RepairDatumAxisFactor(slot);
    }
    if (!SlotIsUsable(0))
        return Fail(GeodeticMessage::kNoSurveyEllipsoid, reportLevel);

    for (const RecordView e : RecordsOf(header, recDatumShift)) {
        const auto s = Sized(e, DatumShiftRecord::kSize);
        if (s.empty())
            continue;
        if (m_shifts.size() >= static_cast<std::size_t>(SetupBlock::kShiftEntries))
            break;  // the set-up block holds four shift entries
        const std::int32_t a = ShiftSource(s), b = ShiftTarget(s);
        // The accompanying records are looked up by the same source and target pair. Those that
        // are missing become empty vectors, and later steps test the size before reading them.
        ShiftEntry entry;
        entry.shift.assign(s.begin(), s.end());
        entry.rates = CopyOf(FindRecordByPair(header, recDatumEpoch, a, b), DatumShiftRecord::kSize);
        entry.rotationPoint = CopyOf(FindRecordByPair(header, recDatumShiftParameters, a, b), Auxiliary::kSize);
        entry.epochs = CopyOf(FindRecordByPair(header, recDatumEpochPair, a, b), Auxiliary::kSize);
        m_shifts.push_back(std::move(entry));
    }

    using Zel::geo2::codecs::LocalGridHeader;
    using Zel::geo2::codecs::ProjectionHeader;
    if (const auto p = Sized(FirstRecordOf(header, recProjection), ProjectionHeader::kSize); !p.empty()) {
        const ProjectionHeader projection = ProjectionHeader::Read(p);
        m_projectionType = projection.type;
        m_projectionName = projection.name;  // the codec gives UTF-8
    }
    // A local grid's name stands for the projection's.
    if (const auto g = Sized(FirstRecordOf(header, recLocalGrid), LocalGridHeader::kSize); !g.empty()) {
        const LocalGridHeader grid = LocalGridHeader::Read(g);
        if (grid.kind != 0)
            m_projectionName = grid.name;
    }
    if (m_projectionType == 0 || GetProjectionTypeName(m_projectionType).empty())
        return Fail(GeodeticMessage::kInvalidProjection, reportLevel);
    // Must come before CompleteShiftCopies, which can add a correction grid to these parameters.
    m_projectionParameters = ReadProjectionParameters(header);
    if (const auto h = Sized(FirstRecordOf(header, recHeightLevel), HeightReference::kSize); !h.empty())
        for (std::size_t k = 0; k < 2; ++k) {
            const auto part =
                h.subspan(HeightReference::kFirst + k * HeightReference::kPartSize, HeightReference::kPartSize);
            std::copy(part.begin(), part.end(), m_heightReferences[k].begin());
        }
    CompleteShiftCopies();
    // The order matters: GatherRequiredFiles assigns m_requiredFiles, while CheckHeightReferences
    // adds bits to it. The other way round, the height model flags would be lost.
    if (reportLevel > 0)
        GatherRequiredFiles();
    if (!CheckHeightReferences(header, reportLevel))
        return false;
    BuildFromState();
    // Needs the count of used slots that BuildFromState has just made.
    SelectDatums(primary, secondary);
    m_valid = true;
    // Taken last, so a set-up that fails a check leaves m_saved in its cleared state.
    m_saved = WorkingBlock();
    return true;
}

// Rebuilds the objects from the stored records and parameters without reading a header.
// Projections are dropped before the ellipsoids they refer to, and created again before the shift
// engines, which skip datums without an ellipsoid.
void CDatumTrafo::BuildFromState()
{
    for (auto& p : m_projections)
        p.reset();
    for (auto& e : m_ellipsoids)
        e.reset();
    BuildProjections();
    BuildShiftEngines();
    // The used slots run from slot 0 to the first one without a datum.
    m_usedSlots = 0;
    // Counting stops at the first gap: with slots 0 and 1 filled and slot 2 empty the count is 2,
    // whatever follows.
    while (m_usedSlots < kSlotCount && DatumRecord::Read(m_slots[static_cast<std::size_t>(m_usedSlots)]).id != 0)
        ++m_usedSlots;
}

// A request inside the used slots is taken, and -2 asks for the WGS 84 slot. With three used slots
// and WGS 84 in slot 2, (-2, 0) selects 2 and 0, while (0, -1) selects 0 and 2. Without a WGS 84
// slot, (0, -1) selects 0 and 1.
void CDatumTrafo::SelectDatums(int primary, int secondary)
{
    const int n = m_usedSlots, w = m_wgs84Slot;
    if (primary >= 0 && primary < n)
        m_primary = primary;
    else if (primary == -2 && w >= 1)
        m_primary = w;
    else
        m_primary = 0;
    if (secondary >= 0 && secondary < n)
        m_secondary = secondary;
    else if (secondary == -2 || w > 0)
        m_secondary = w >= 1 ? w : 0;
    else
        m_secondary = n > 1 ? 1 : 0;
    // A datum without an ellipsoid falls back: the primary to slot 0, the secondary to the primary.
    if (!SlotIsUsable(m_primary))
        m_primary = 0;
    if (!SlotIsUsable(m_secondary))
        m_secondary = m_primary;
    // Stored factors belong to points computed under the former selection, so they are cleared for
    // all slots.
    for (auto& f : m_factors)
        f = GridFactors{};
}

// Validity is tested after Reset, because only a valid state has slots to select from. The survey
// datum becomes primary; the secondary is the WGS 84 slot, else slot 1 if used, else slot 0.
void CDatumTrafo::RebuildDefault()
{
    Reset();
    if (m_valid)
        SelectDatums(0, m_wgs84Slot > 0 ? m_wgs84Slot : m_usedSlots > 1 ? 1 : 0);
}

// The same test as SlotIsUsable, but on a record supplied by the caller, whose length must
// therefore be checked before it is read.
bool CDatumTrafo::IsSlotValid(std::span<const std::uint8_t> datum, int slot)
{
    if (slot < 0 || slot >= kSlotCount || datum.size() < DatumRecord::kSize)
        return false;
    const DatumRecord d = DatumRecord::Read(datum);
    return d.semiMajorAxis > 1.0 && d.inverseFlattening > 0.0;
}

// Completes the copies held in m_shifts from the shift catalogue; the header's records stay as
// they are. It has to run before the engines are built, since they are made from these copies.
void CDatumTrafo::CompleteShiftCopies()
{
    CShiftList& shifts = Shifts();
    for (ShiftEntry& e : m_shifts) {
        if (e.shift.size() < DatumShiftRecord::kSize)
            continue;
        if (e.rates.size() >= DatumShiftRecord::kSize)
            CompleteShiftParameterRecord(shifts, e.shift, e.rates);
        else
            CompleteShiftRecord(shifts, e.shift);
        // An RD stereographic projection without a correction grid takes the shift's.
        if (m_projectionType == 14 && m_projectionParameters.gridShiftId == 0) {
            using Zel::geo2::codecs::ProjectionHeader;
            // A scratch record carries the answer: SetDefaultCorrectionGrid works on projection
            // bytes, and only the grid id and method are read back from it.
            std::array<std::uint8_t, ProjectionHeader::kSize> projection{};
            ProjectionHeader rd;
            rd.type = 14;
            rd.metresPerUnit = 0;
            rd.WriteTo(projection);
            SetDefaultCorrectionGrid(shifts, e.shift, projection);
            const ProjectionHeader withGrid = ProjectionHeader::Read(projection);
            m_projectionParameters.gridShiftId = withGrid.gridOption;
            m_projectionParameters.gridMethod = withGrid.gridMethod;
        }
    }
}

// `which` is 0 for all slots, 1 for the primary and 2 for the secondary; other values change
// nothing. The flag is stored inverted, and it stays with the slot when another datum is selected
// later.
void CDatumTrafo::UseLocalGrids(bool on, int which)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool chosen = which == 0 || (which == 1 && slot == m_primary) || (which == 2 && slot == m_secondary);
        if (chosen)
            m_mapGridOnly[static_cast<std::size_t>(slot)] = !on;
    }
}

// Collects the file flags of the projection's grid, the datums and the shifts. Ids of 0 or below
// need no file and are skipped.
void CDatumTrafo::GatherRequiredFiles()
{
    std::uint32_t flags = 0;
    auto check = [this, &flags](std::int32_t shiftId) {
        if (shiftId > 0)
            flags |= static_cast<std::uint32_t>(CheckShiftFiles(Shifts(), shiftId, 0));
    };
    if (m_projectionType != 14)
        check(m_projectionParameters.gridShiftId);
    for (const auto& slot : m_slots) {
        const DatumRecord d = DatumRecord::Read(slot);
        // A meridian offset's id is a prime meridian code and needs no file.
        if (d.id != 0 && d.shiftMethod != 8900)
            check(d.shiftId);
    }
    for (std::size_t k = 0; k < m_shifts.size() && k < 4; ++k) {
        const std::span<const std::uint8_t> r(m_shifts[k].shift);
        // A pair of zeros marks the end of the entries, so those after it are not examined.
        if (ShiftSource(r) == 0 && ShiftTarget(r) == 0)
            break;
        check(DatumShiftRecord::Read(r).option);
    }
    // The lowest four bits are not kept as file flags; CheckHeightReferences clears them as well.
    m_requiredFiles = flags & ~0xFu;
}

// The first height reference can make the set-up fail. The second is examined only from report
// level 2 and at most logs a warning.
bool CDatumTrafo::CheckHeightReferences(const RecordIndex& header, int reportLevel)
{
    // A height model on the WGS 84 or a continental datum needs that datum
    // and a shift between it and the survey datum.
    const IHeightModelCatalogue& catalogue = HeightModelCatalogue();
    const bool wgs84Joined = m_wgs84Slot == 0 || (m_wgs84Slot > 0 && HasShiftBetween(header, m_wgs84Slot + 1, 1));
    const std::uint32_t first = HeightReferenceCheckFlags(m_heightReferences[0], catalogue);
    m_requiredFiles |= first;
    if ((first & kHeightReferenceNeedsWgs84) && !wgs84Joined) {
        m_requiredFiles &= ~0xFu;
        return Fail(GeodeticMessage::kChartDatumNeedsWgs84, reportLevel);
    }
    if (reportLevel >= 2) {
        const std::uint32_t second = HeightReferenceCheckFlags(m_heightReferences[1], catalogue);
        m_requiredFiles |= second;
        // Strict only when the model files themselves are there.
        if ((second & kHeightReferenceNeedsWgs84) && (second & 0xCCC0u) == 0 && !wgs84Joined)
            ZLog::LogMessage(ZLog::Warning, "%s", GetGeodeticMessage(GeodeticMessage::kWaterLevelNeedsWgs84).c_str());
    }
    m_requiredFiles &= ~0xFu;
    return true;
}

// Compares the data and the selected slots, not the projections or engines built from them, so two
// objects set up separately can be equal.
bool CDatumTrafo::operator==(const CDatumTrafo& other) const
{
    return m_valid == other.m_valid && WorkingBlock() == other.WorkingBlock() && m_primary == other.m_primary &&
           m_secondary == other.m_secondary;
}

// Returns the remaining options with this flag masked out, not its former state: if no other
// option is set the result is 0, whether the flag was switched on or off.
std::uint32_t CDatumTrafo::SetUseAlternateDatum(bool use)
{
    if (use)
        m_options |= kUseAlternateDatum;
    else
        m_options &= ~kUseAlternateDatum;
    return m_options & ~kUseAlternateDatum;
}

// Code 0 gives slot 0 and -2 gives slot 1. Code -3 searches for the first usable datum that rates
// at least 2 as GRS 80. Other codes, and a search without a match, give -999, which is no slot
// index and must be tested for before use.
int CDatumTrafo::FindFileDatumSlot(std::int32_t code) const
{
    if (code == 0)
        return 0;
    if (code == -2)
        return 1;
    if (code == -3)
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (SlotIsUsable(slot) && ClassifyGrs80Datum(m_slots[static_cast<std::size_t>(slot)]) >= 2)
                return slot;
    return -999;
}
