/*
 * Holds one survey's datum slots, shifts, projection and height references, and converts points
 * between geographic, earth-centred and grid coordinates and between datums. State comes from
 * header records (Setup) or from a packed block (SetupFromBlock, SetWorkingBlock); both ways go
 * through BuildFromState, which makes ellipsoids, projections and shift engines, and then
 * SelectDatums, which picks the primary and secondary slot. A point goes to geographic coordinates
 * on its own slot, through earth-centred ones if the datum changes, and on to the wanted kind.
 * Records and block keep lengths in the survey unit, while the built objects work in metres.
 * Copying, comparing and Reset go by the block, so a new field must be packed there or handled by
 * hand.
 */
#include "geodesy/DatumTrafo.h"

#include <cmath>
#include <numbers>

#include "database/file/LittleEndian.h"
#include "database/items/Conversions.h"
#include "database/records/HdrList.h"
#include "database/records/SurveyUnitRecord.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/Log.h"
#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/operations/Geocentric.h"
#include "geodesy/AngleRecords.h"
#include "geodesy/ClassicPoints.h"
#include "geodesy/ClassicRecordFixes.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/HeightReference.h"
#include "geodesy/ProjectionRecords.h"
#include "geodesy/ProjectionTypes.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftEpoch.h"
#include "geodesy/ShiftFiles.h"

namespace le = Zel::le;
using namespace ClassicRecord;
using Zel::geo2::codecs::DatumShiftRecord;
using Zel::geo2::codecs::FixedNodeRecord;
using Zel::geo2::codecs::RotationPointRecord;
using Zel::geo2::codecs::ShiftSource;
using Zel::geo2::codecs::ShiftTarget;

namespace {

// 180 degrees of 3600 seconds are 648000 seconds, so this is one arc second in radians.
constexpr double kArcSecond = std::numbers::pi / 648000.0;

// A null pointer gives an empty vector, which the rest of the class reads as an absent record. The
// size is not checked here: `data` must reach at least `size` bytes.
std::vector<std::uint8_t> CopyOf(const std::uint8_t* data, std::size_t size)
{
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

// The record's data when it has the size of its id, else null.
const std::uint8_t* Sized(const sHdrEntry* e, std::size_t size)
{
    return e && e->data.size() >= size ? e->data.data() : nullptr;
}

// The first datum slot that the rating gives `level`, -1 when none.
template <typename Rate>
int FirstRated(const std::vector<sHdrEntry*>& datums, Rate rate, int level)
{
    int best = -1;
    std::int32_t bestNumber = 0;
    for (const sHdrEntry* e : datums) {
        const std::uint8_t* d = Sized(e, Datum::kSize);
        if (!d)
            continue;
        // Datum numbers count from 1 and slots from 0. Numbers outside the slots are passed over,
        // so the result can index m_slots directly.
        const std::int32_t number = le::I32(std::span(d, Datum::kSize), Datum::kNumber);
        if (number < 1 || number > CDatumTrafo::kSlotCount || rate(d) != level)
            continue;
        // The lowest datum number wins, whatever the order of the entries in the header: with
        // datums 3 and 2 both rated `level`, the result is slot 1.
        if (best < 0 || number < bestNumber) {
            best = number - 1;
            bestNumber = number;
        }
    }
    return best;
}

// `a` and `b` are datum numbers counted from 1, not slots. The direction does not matter, because
// ApplyShift can run a shift both ways.
bool HasShiftBetween(const CHdrList& header, std::int32_t a, std::int32_t b)
{
    for (const sHdrEntry* e : header.EntriesOf(recDatumShift)) {
        const std::uint8_t* s = Sized(e, DatumShiftRecord::kSize);
        if (!s)
            continue;
        const auto span = std::span(s, DatumShiftRecord::kSize);
        const std::int32_t x = ShiftSource(span), y = ShiftTarget(span);
        if ((x == a && y == b) || (x == b && y == a))
            return true;
    }
    return false;
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Inverse by cofactors over the determinant. The matrices built in ApplyShift have the determinant
// 1 + rx² + ry² + rz², so with finite rotations they pass the test; `inv` is left untouched on
// failure.
bool Invert(const Matrix& m, Matrix& inv)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Going round the indices cyclically gives each cofactor its sign without an extra
            // factor of -1, and swapping rows and columns gives the transpose. For r=0, c=1 it
            // yields (m[2][1]·m[0][2] - m[2][2]·m[0][1]) / det.
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    return true;
}

} // namespace

// Brings the object back to an empty, invalid state. m_saved and m_catalogues are left alone: a
// caller that wants the saved block gone clears it itself, as Setup does.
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
    m_record139 = 0x41900000u;
    for (auto& slot : m_slots)
        slot.fill(0);
    // The order matters: shift engines and projections refer to the ellipsoids by address, so they
    // go first and the ellipsoids last.
    m_shifts.clear();
    m_projectionParameters = {};
    for (auto& p : m_projections)
        p.reset();
    for (auto& e : m_ellipsoids)
        e.reset();
    m_factors = {};
}

void CDatumTrafo::BuildProjections()
{
    // Grid values are in the survey unit; the projections work in metres.
    ProjectionParameters pp = m_projectionParameters;
    // The scaling is done on a copy. m_projectionParameters stays in the survey unit because
    // WorkingBlock packs it as it is; scaling the member would apply the factor again at the next
    // rebuild. With a factor of 0.3048, a p[2] of 1000 becomes 304.8 here.
    pp.p[2] *= m_lengthFactor;
    pp.p[3] *= m_lengthFactor;
    if (pp.type == 12)
        pp.p[5] *= m_lengthFactor;  // origin height
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // A slot passed over here keeps a null ellipsoid and projection, and the conversion
        // methods take that null as the sign that the slot cannot be used.
        if (!SlotIsUsable(slot))
            continue;
        const auto s = std::span<const std::uint8_t>(m_slots[static_cast<std::size_t>(slot)]);
        // The projection gets the bare address of the ellipsoid. Moving the unique_ptr into
        // m_ellipsoids afterwards does not move the object, so the address stays good.
        auto ellipsoid = std::make_unique<CEllipsoid>(CEllipsoid::FromDatumRecord(s));
        m_projections[static_cast<std::size_t>(slot)] = CreateProjection(pp, ellipsoid.get());
        m_ellipsoids[static_cast<std::size_t>(slot)] = std::move(ellipsoid);
    }
}

namespace {

// These four codes are computed from the record inside ApplyShift and get no engine. Methods 20
// and 30 also use the rates and epochs, 10 and 30 a rotation centre. Other codes go through
// CreateDatumShift.
bool IsHelmertFamily(std::int32_t method)
{
    return method == 0 || method == 10 || method == 20 || method == 30;
}

} // namespace

// Needs the ellipsoids from BuildProjections, since each engine is tied to two of them by address.
// An entry that cannot be built keeps a null engine, and ApplyShift then answers false for its
// datum pair.
void CDatumTrafo::BuildShiftEngines()
{
    using namespace ClassicRecord;
    // The shipped catalogues, loaded once per set-up and only when a method needs them.
    std::unique_ptr<CShiftList> shippedShifts;
    std::unique_ptr<CSpheroidList> shippedSpheroids;
    // A local copy, because it may come to point at the two catalogues owned by this call. Storing
    // those addresses in m_catalogues would leave them dangling on return.
    DatumShiftCatalogues catalogues = m_catalogues;
    for (ShiftEntry& e : m_shifts) {
        const DatumShiftRecord rec = DatumShiftRecord::Read(e.shift);
        const std::int32_t method = rec.method;
        if (IsHelmertFamily(method))
            continue;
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
        // Lengths are scaled in copies, so the entry itself keeps survey units for WorkingBlock.
        // The rotation centre below is treated the same way; rotations and scale have no length in
        // them and stay as read.
        DatumShiftRecord scaled = rec;
        for (double& v : scaled.translation)
            v *= m_lengthFactor;
        scaled.WriteTo(shift);
        std::vector<std::uint8_t> point = e.rotationPoint;
        if (point.size() >= RotationPointRecord::kSize) {
            RotationPointRecord centre = RotationPointRecord::Read(point);
            for (double* v : {&centre.x, &centre.y, &centre.z})
                *v *= m_lengthFactor;
            centre.WriteTo(point);
        }
        // The record's option serves as the shift id in the catalogues. The slots of source and
        // target must be given in the record's own order, as the engine takes the first ellipsoid
        // as its source.
        e.engine = CreateDatumShift(rec.option, method, shift, point,
                                    m_slots[static_cast<std::size_t>(a)], m_slots[static_cast<std::size_t>(b)],
                                    m_ellipsoids[static_cast<std::size_t>(a)].get(),
                                    m_ellipsoids[static_cast<std::size_t>(b)].get(), nullptr, catalogues);
    }
}

const CProjection* CDatumTrafo::SlotProjection(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_projections[static_cast<std::size_t>(slot)].get() : nullptr;
}

// Takes a node in the survey unit and gives radians. `latitude` and `longitude` are written only
// on success, so a caller's earlier values survive a failure.
bool CDatumTrafo::GridNodeToGeographic(const FixedNodeRecord& node, int slot, double& latitude,
                                       double& longitude) const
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
    grid.northing = node.northing * m_lengthFactor;
    grid.easting = node.easting * m_lengthFactor;
    grid.projection = projection;
    CGeographicPoint geographic(projection->Ellipsoid());
    // The result of Inverse is not looked at. A latitude it did not write is still NaN and is
    // caught by the test below.
    geographic.latitude = std::nan("");
    projection->Inverse(grid, geographic);
    if (!std::isfinite(geographic.latitude) || !std::isfinite(geographic.longitude))
        return false;
    latitude = geographic.latitude;
    longitude = geographic.longitude;
    return true;
}

// Returns false in every case so that a caller can leave with `return Fail(...)`. What was read so
// far stays in the members, but with m_valid false WorkingBlock gives zeros and the conversions
// refuse. Level 0 keeps the log quiet.
bool CDatumTrafo::Fail(std::int32_t message, int reportLevel)
{
    m_valid = false;
    m_message = message;
    if (reportLevel > 0)
        ZLog::LogMessage(ZLog::Warning, "%s", GetGeodeticMessage(message).c_str());
    return false;
}

// A slot filled with zeros fails both tests, and so does a NaN in either field. An inverse
// flattening of 0 is refused too. IsSlotValid applies the same limits to a record from outside, so
// change the two together.
bool CDatumTrafo::SlotIsUsable(int slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    const auto s = std::span<const std::uint8_t>(m_slots[static_cast<std::size_t>(slot)]);
    return le::F64(s, Datum::kAxis) > 1.0 && le::F64(s, Datum::kInverseFlattening) > 0.0;
}

// Reads the header in steps that build on each other and stops at the first one that fails.
// Nothing is built until the survey datum, the projection and the height references have passed,
// and m_saved is filled at the very end, so after a failure Reset gives an empty object.
bool CDatumTrafo::Setup(const CHdrList& header, bool hasGnssSystem, int primary, int secondary, int reportLevel)
{
    Release();
    m_saved = {};
    if (const std::uint8_t* r = Sized(header.FirstEntry(139), 4))
        m_record139 = le::U32(std::span(r, 4), 0);
    if (const sHdrEntry* unit = header.FirstEntry(recSurveyUnit); unit && SurveyUnitRecord::Holds(unit->data)) {
        const double factor = SurveyUnitRecord::Factor(unit->data);
        if (std::isfinite(factor) && factor > 0.0)
            m_lengthFactor = factor;
    }
    if (!header.FindRecord13ById(1))
        return Fail(GeodeticMessage::kNoSurveyDatum, reportLevel);

    const std::vector<sHdrEntry*> datums = header.EntriesOf(recDatum);
    // Three tries in falling order of confidence: a datum fully rated as WGS 84, then one fully
    // rated as ITRF, then one with the weaker WGS 84 rating. With none of them the slot stays -1.
    m_wgs84Slot = FirstRated(datums, ClassifyWgs84Datum, 2);
    if (m_wgs84Slot < 0)
        m_wgs84Slot = FirstRated(datums, ClassifyItrfDatum, 2);
    if (m_wgs84Slot < 0)
        m_wgs84Slot = FirstRated(datums, ClassifyWgs84Datum, 1);
    if (hasGnssSystem) {
        // Slot 0 is the survey datum itself and needs no shift. For another slot the search is by
        // datum number, hence the +1: slot 2 asks for a shift between datums 3 and 1.
        if (m_wgs84Slot < 0 || (m_wgs84Slot > 0 && !HasShiftBetween(header, m_wgs84Slot + 1, 1)))
            return Fail(GeodeticMessage::kGnssNeedsWgs84, reportLevel);
        m_options |= kUseAlternateDatum;
    }

    for (const sHdrEntry* e : datums) {
        const std::uint8_t* d = Sized(e, Datum::kSize);
        if (!d)
            continue;
        const std::int32_t number = le::I32(std::span(d, Datum::kSize), Datum::kNumber);
        // The datum number decides the slot, not the position in the header. Two records with the
        // same number share a slot, and the later one stays.
        if (number < 1 || number > kSlotCount)
            continue;
        auto& slot = m_slots[static_cast<std::size_t>(number - 1)];
        std::copy_n(d, Datum::kSize, slot.begin());
        // The repair works on the slot's copy; the header's record is left as it was.
        RepairDatumAxisFactor(slot.data());
    }
    if (!SlotIsUsable(0))
        return Fail(GeodeticMessage::kNoSurveyEllipsoid, reportLevel);

    for (const sHdrEntry* e : header.EntriesOf(recDatumShift)) {
        const std::uint8_t* s = Sized(e, DatumShiftRecord::kSize);
        if (!s)
            continue;
        if (m_shifts.size() >= static_cast<std::size_t>(SetupBlock::kShiftEntries))
            break;  // the set-up block holds four shift entries
        const auto span = std::span(s, DatumShiftRecord::kSize);
        const std::int32_t a = ShiftSource(span), b = ShiftTarget(span);
        if (m_shifts.size() >= static_cast<std::size_t>(SetupBlock::kShiftEntries))
            break;  // the set-up block holds four shift entries
        ShiftEntry entry;
        entry.shift = CopyOf(s, DatumShiftRecord::kSize);
        // The companion records belong to the same datum pair as the shift. One that the header
        // lacks becomes an empty vector, later packed as zeros. The rates have the size of a shift
        // record, the other two the smaller auxiliary size.
        entry.rates = CopyOf(header.FindRecord246ByPair(a, b), DatumShiftRecord::kSize);
        entry.rotationPoint = CopyOf(header.FindRecord188ByPair(a, b), Auxiliary::kSize);
        entry.epochs = CopyOf(header.FindRecord247ByPair(a, b), Auxiliary::kSize);
        m_shifts.push_back(std::move(entry));
    }

    using Zel::geo2::codecs::LocalGridHeader;
    using Zel::geo2::codecs::ProjectionHeader;
    if (const std::uint8_t* p = Sized(header.FirstEntry(recProjection), ProjectionHeader::kSize)) {
        const ProjectionHeader projection = ProjectionHeader::Read({p, ProjectionHeader::kSize});
        m_projectionType = projection.type;
        m_projectionName = AnsiToUtf8(projection.name);
    }
    // A local grid's name stands for the projection's.
    if (const std::uint8_t* g = Sized(header.FirstEntry(recLocalGrid), LocalGridHeader::kSize)) {
        const LocalGridHeader grid = LocalGridHeader::Read({g, LocalGridHeader::kSize});
        if (grid.kind != 0)
            m_projectionName = AnsiToUtf8(grid.name);
    }
    // Type 0 is what Release left, so this also catches a header without a projection record, as
    // well as a type that has no name.
    if (m_projectionType == 0 || GetProjectionTypeName(m_projectionType).empty())
        return Fail(GeodeticMessage::kInvalidProjection, reportLevel);
    m_projectionParameters = ReadProjectionParameters(header);
    if (const std::uint8_t* h = Sized(header.FirstEntry(recHeightLevel), HeightReference::kSize))
        for (std::size_t k = 0; k < 2; ++k)
            std::copy_n(h + HeightReference::kFirst + k * HeightReference::kPartSize, HeightReference::kPartSize,
                        m_heightReferences[k].begin());
    // Must follow the reading of projection and shifts and come before the file check: it can fill
    // in grid ids, and GatherRequiredFiles looks at those ids.
    CompleteShiftCopies();
    if (reportLevel > 0)
        GatherRequiredFiles();
    if (!CheckHeightReferences(header, reportLevel))
        return false;
    // BuildFromState counts m_usedSlots, which SelectDatums needs to judge a slot number. m_valid
    // has to be set before WorkingBlock is called, because an invalid object packs as zeros and
    // Reset would then lose the set-up.
    BuildFromState();
    SelectDatums(primary, secondary);
    m_valid = true;
    m_saved = WorkingBlock();
    return true;
}

// Expects m_shifts without engines from an earlier build, since those would refer to the
// ellipsoids dropped here. Its callers have all been through Release, directly or by DecodeBlock.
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
    // A gap ends the count. With datums 1 and 3 filled and 2 empty the result is 1, and
    // SelectDatums will not accept slot 2 by its plain number.
    while (m_usedSlots < kSlotCount &&
           le::I32(std::span<const std::uint8_t>(m_slots[static_cast<std::size_t>(m_usedSlots)]), 0) != 0)
        ++m_usedSlots;
}

// Packs the state in the layout DecodeBlock reads; the two must be changed together. An invalid
// object gives zeros throughout. The selection, m_geographicGrid, m_mapGridOnly and the message
// are not part of the block.
SetupBlockImage CDatumTrafo::WorkingBlock() const
{
    namespace B = SetupBlock;
    SetupBlockImage block{};
    if (!m_valid)
        return block;
    const ProjectionParameters& pp = m_projectionParameters;
    le::SetI32(block, B::kProjectionType, m_projectionType);
    le::SetI32(block, B::kLocalGridKind, pp.localGridKind);
    for (std::size_t k = 0; k < pp.p.size(); ++k)
        le::SetF64(block, B::kParameters + 8 * k, pp.p[k]);
    for (std::size_t k = 0; k < pp.local.size(); ++k)
        le::SetF64(block, B::kLocalParameters + 8 * k, pp.local[k]);
    le::SetRawText(block, B::kName, B::kNameSize, Utf8ToAnsi(m_projectionName));
    // Both values are stored in 16 bits, so an id has to stay within -32768 to 32767 to come back
    // unchanged.
    le::SetI16(block, B::kGridCode, static_cast<std::int16_t>(pp.gridShiftId));
    le::SetI16(block, B::kGridMethod, static_cast<std::int16_t>(pp.gridMethod));
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        std::copy(m_slots[slot].begin(), m_slots[slot].end(), block.begin() + B::kDatums + Datum::kSize * slot);
    // A short or empty record leaves zeros in the rest of its place, which `take` in DecodeBlock
    // turns back into an absent record.
    const auto put = [&block](const std::vector<std::uint8_t>& record, std::size_t at, std::size_t size) {
        std::copy_n(record.begin(), std::min(record.size(), size), block.begin() + static_cast<std::ptrdiff_t>(at));
    };
    for (std::size_t k = 0; k < m_shifts.size() && k < B::kShiftEntries; ++k) {
        put(m_shifts[k].shift, B::kShifts + DatumShiftRecord::kSize * k, DatumShiftRecord::kSize);
        put(m_shifts[k].rates, B::kRates + DatumShiftRecord::kSize * k, DatumShiftRecord::kSize);
        put(m_shifts[k].rotationPoint, B::kRotationPoints + Auxiliary::kSize * k, Auxiliary::kSize);
        put(m_shifts[k].epochs, B::kEpochs + Auxiliary::kSize * k, Auxiliary::kSize);
    }
    for (std::size_t k = 0; k < 2; ++k)
        std::copy(m_heightReferences[k].begin(), m_heightReferences[k].end(),
                  block.begin() + static_cast<std::ptrdiff_t>(B::kHeightReferences + HeightReference::kPartSize * k));
    le::SetI32(block, B::kWgs84Slot, m_wgs84Slot);
    le::SetU32(block, B::kOptions, m_options);
    le::SetU32(block, B::kRequiredFiles, m_requiredFiles);
    le::SetU32(block, B::kRecord139, m_record139);
    le::SetF64(block, B::kLengthFactor, m_lengthFactor);
    return block;
}

// Reads the members back but builds nothing and leaves m_valid false; the caller does both when
// the answer is true. On false the members may be half filled, so callers then use Release.
bool CDatumTrafo::DecodeBlock(std::span<const std::uint8_t> block)
{
    namespace B = SetupBlock;
    // Release sets the selection to 0, so it is carried across by hand. The slots may differ
    // afterwards, which is why SetWorkingBlock runs SelectDatums again.
    const int primary = m_primary, secondary = m_secondary;
    const DatumShiftCatalogues catalogues = m_catalogues;
    Release();
    m_catalogues = catalogues;
    m_primary = primary;
    m_secondary = secondary;
    // The one size check: the fixed offsets read below, and the subspans of `take`, rely on it.
    if (block.size() < B::kSize)
        return false;
    ProjectionParameters& pp = m_projectionParameters;
    m_projectionType = pp.type = le::I32(block, B::kProjectionType);
    pp.localGridKind = le::I32(block, B::kLocalGridKind);
    for (std::size_t k = 0; k < pp.p.size(); ++k)
        pp.p[k] = le::F64(block, B::kParameters + 8 * k);
    for (std::size_t k = 0; k < pp.local.size(); ++k)
        pp.local[k] = le::F64(block, B::kLocalParameters + 8 * k);
    m_projectionName = AnsiToUtf8(le::RawText(block, B::kName, B::kNameSize - 1));
    pp.gridShiftId = le::I16(block, B::kGridCode);
    pp.gridMethod = le::I16(block, B::kGridMethod);
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(B::kDatums + Datum::kSize * slot), Datum::kSize,
                    m_slots[slot].begin());
    // A pair-table record of zeros is an absent record.
    const auto take = [block](std::size_t at, std::size_t size) {
        const auto part = block.subspan(at, size);
        return std::all_of(part.begin(), part.end(), [](std::uint8_t b) { return b == 0; })
                   ? std::vector<std::uint8_t>()
                   : std::vector<std::uint8_t>(part.begin(), part.end());
    };
    for (std::size_t k = 0; k < B::kShiftEntries; ++k) {
        ShiftEntry entry;
        entry.shift = take(B::kShifts + DatumShiftRecord::kSize * k, DatumShiftRecord::kSize);
        // The first empty entry ends the list, as does one whose datum numbers are both 0. Entries
        // behind a gap are not read.
        if (entry.shift.empty() || (ShiftSource(entry.shift) == 0 && ShiftTarget(entry.shift) == 0))
            break;
        entry.rates = take(B::kRates + DatumShiftRecord::kSize * k, DatumShiftRecord::kSize);
        entry.rotationPoint = take(B::kRotationPoints + Auxiliary::kSize * k, Auxiliary::kSize);
        entry.epochs = take(B::kEpochs + Auxiliary::kSize * k, Auxiliary::kSize);
        m_shifts.push_back(std::move(entry));
    }
    for (std::size_t k = 0; k < 2; ++k)
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(B::kHeightReferences + HeightReference::kPartSize * k),
                    HeightReference::kPartSize, m_heightReferences[k].begin());
    m_wgs84Slot = le::I32(block, B::kWgs84Slot);
    // The slot is later used as an index, so a value outside -1 to kSlotCount - 1 is read as no
    // WGS 84 datum.
    if (m_wgs84Slot < -1 || m_wgs84Slot >= kSlotCount)
        m_wgs84Slot = -1;
    m_options = le::U32(block, B::kOptions);
    m_requiredFiles = le::U32(block, B::kRequiredFiles);
    m_record139 = le::U32(block, B::kRecord139);
    const double factor = le::F64(block, B::kLengthFactor);
    // The factor multiplies the lengths everywhere, so zero, a negative number, NaN or infinity is
    // replaced by 1, meaning metres.
    m_lengthFactor = std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
    return SlotIsUsable(0) && m_projectionType != 0;
}

// Sets up from a block and makes that block the one Reset returns to. A block that cannot be
// decoded leaves the object empty, with nothing saved.
bool CDatumTrafo::SetupFromBlock(std::span<const std::uint8_t> block, int primary, int secondary)
{
    m_saved = {};
    if (!DecodeBlock(block)) {
        Release();
        return false;
    }
    // The given bytes are saved as they came, not packed again from the members, so Reset starts
    // from the same input as this call.
    std::copy_n(block.begin(), SetupBlock::kSize, m_saved.begin());
    BuildFromState();
    SelectDatums(primary, secondary);
    m_valid = true;
    return true;
}

// Changes the working state without touching m_saved, so Reset goes back to the set-up before this
// call. The selection is kept where the new slots allow it. A block that cannot be decoded empties
// the object.
void CDatumTrafo::SetWorkingBlock(std::span<const std::uint8_t> block)
{
    const int primary = m_primary, secondary = m_secondary;
    if (!DecodeBlock(block)) {
        Release();
        return;
    }
    BuildFromState();
    m_valid = true;
    SelectDatums(primary, secondary);
}

// Compares bytes, so equal numbers stored differently, such as 0.0 and -0.0, count as different.
// Bytes beyond the block's size are ignored, and an invalid object equals a block of zeros.
bool CDatumTrafo::WorkingBlockEquals(std::span<const std::uint8_t> block) const
{
    const SetupBlockImage working = WorkingBlock();
    return block.size() >= SetupBlock::kSize && std::equal(working.begin(), working.end(), block.begin());
}

// Goes back to the saved block with both selections on slot 0. A saved block of zeros has no axis
// in slot 0, so it fails to decode and the object ends empty; Clear makes use of this.
void CDatumTrafo::Reset()
{
    const SetupBlockImage saved = m_saved;
    if (DecodeBlock(saved)) {
        BuildFromState();
        m_valid = true;
    } else {
        Release();
    }
    m_primary = m_secondary = 0;
    m_factors = {};
}

void CDatumTrafo::Clear()
{
    m_saved = {};
    Reset();
}

CDatumTrafo::CDatumTrafo(const CDatumTrafo& other) { *this = other; }

// Rebuilds from the packed block instead of copying members, because projections and engines hold
// addresses of their own object's ellipsoids. The catalogues are not duplicated: both objects
// point at the same ones.
CDatumTrafo& CDatumTrafo::operator=(const CDatumTrafo& other)
{
    if (this == &other)
        return *this;
    m_catalogues = other.m_catalogues;
    const SetupBlockImage working = other.WorkingBlock();
    if (other.m_valid && DecodeBlock(working)) {
        BuildFromState();
        m_valid = true;
        m_saved = other.m_saved;
        // These two are not in the block, and Release inside DecodeBlock has just cleared them, so
        // they are copied after decoding.
        m_geographicGrid = other.m_geographicGrid;
        m_mapGridOnly = other.m_mapGridOnly;
        SelectDatums(other.m_primary, other.m_secondary);
    } else {
        Release();
        m_saved = other.m_saved;
    }
    // Comes last because Release sets the message to 0 on both branches.
    m_message = other.m_message;
    return *this;
}

// Releases the current ellipsoid and projection along with zeroing the bytes. An empty span does
// neither and gives false.
bool ClearSetupBlock(std::span<std::uint8_t> block)
{
    if (block.empty())
        return false;
    std::fill(block.begin(), block.end(), 0);
    ReleaseCurrentEllipsoid();
    ReleaseCurrentProjection();
    return true;
}

// Accepts a slot number below m_usedSlots, or -2 for the WGS 84 slot. Any other primary becomes
// slot 0; any other secondary becomes the WGS 84 slot if that is above 0, else slot 1, else 0.
// With three used slots and WGS 84 in slot 2, (0, -1) selects 0 and 2; without a WGS 84 datum it
// selects 0 and 1.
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
    // Stored factors belong to a point computed under the earlier selection, so they are dropped.
    for (auto& f : m_factors)
        f = GridFactors{};
}

// Reset leaves both selections on slot 0. This then pairs the survey datum with WGS 84, or with
// slot 1 when WGS 84 is absent or is the survey datum itself.
void CDatumTrafo::RebuildDefault()
{
    Reset();
    if (m_valid)
        SelectDatums(0, m_wgs84Slot > 0 ? m_wgs84Slot : m_usedSlots > 1 ? 1 : 0);
}

bool CDatumTrafo::IsSlotValid(std::span<const std::uint8_t> datum, int slot)
{
    return slot >= 0 && slot < kSlotCount && datum.size() >= Datum::kSize && le::F64(datum, Datum::kAxis) > 1.0 &&
           le::F64(datum, Datum::kInverseFlattening) > 0.0;
}

// Fills up the shift copies held here from the catalogue; the header's records are not changed.
// When rates exist, shift and rates are completed together.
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
            // SetDefaultCorrectionGrid works on the bytes of a projection record, so a bare one of
            // type 14 is made for it and just the grid id and method are read back. Once a shift
            // has supplied an id other than 0, later shifts in the loop leave it alone.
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

// `which` is 0 for every slot, 1 for the primary and 2 for the secondary. The flag is kept per
// slot and stored the other way round (true means map grid only), so a later change of selection
// does not move it. KindProjection reads it.
void CDatumTrafo::UseLocalGrids(bool on, int which)
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool chosen = which == 0 || (which == 1 && slot == m_primary) || (which == 2 && slot == m_secondary);
        if (chosen)
            m_mapGridOnly[static_cast<std::size_t>(slot)] = !on;
    }
}

// Starts the flags afresh by assignment, whereas CheckHeightReferences adds to them, so this one
// must run first.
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
        const std::span<const std::uint8_t> d(slot);
        // A meridian offset's id is a prime meridian code and needs no file.
        if (le::I32(d, Datum::kNumber) != 0 && le::I16(d, Datum::kShiftMethod) != 8900)
            check(le::I16(d, Datum::kShiftCode));
    }
    for (std::size_t k = 0; k < m_shifts.size() && k < 4; ++k) {
        const std::span<const std::uint8_t> r(m_shifts[k].shift);
        if (ShiftSource(r) == 0 && ShiftTarget(r) == 0)
            break;
        check(DatumShiftRecord::Read(r).option);
    }
    // The lowest four bits are dropped before storing. CheckHeightReferences does the same after
    // adding its own flags.
    m_requiredFiles = flags & ~0xFu;
}

// The first height reference can fail the set-up when its datum is not joined to the survey datum.
// The second is looked at from report level 2 on, and leads to a warning at most.
bool CDatumTrafo::CheckHeightReferences(const CHdrList& header, int reportLevel)
{
    // A height model on the WGS 84 or a continental datum needs that datum
    // and a shift between it and the survey datum.
    const IHeightModelCatalogue& catalogue = HeightModelCatalogue();
    const bool wgs84Joined = m_wgs84Slot == 0 || (m_wgs84Slot > 0 && HasShiftBetween(header, m_wgs84Slot + 1, 1));
    const std::uint32_t first = HeightReferenceCheckFlags(m_heightReferences[0], catalogue);
    m_requiredFiles |= first;
    if ((first & kHeightReferenceNeedsWgs84) && !wgs84Joined) {
        // Masked here as well, so that the flags have the same form on the failing way out as on
        // the normal one.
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

// Two invalid objects pack to the same zeros, so they are equal if their selections are. The flags
// outside the block, m_geographicGrid and m_mapGridOnly, do not count.
bool CDatumTrafo::operator==(const CDatumTrafo& other) const
{
    return m_valid == other.m_valid && WorkingBlock() == other.WorkingBlock() && m_primary == other.m_primary &&
           m_secondary == other.m_secondary;
}

// The answer is the remaining options without this bit, whichever way it was set; it does not tell
// the new state. The bit decides what selector -1 means in ResolveDatum.
std::uint32_t CDatumTrafo::SetUseAlternateDatum(bool use)
{
    if (use)
        m_options |= kUseAlternateDatum;
    else
        m_options &= ~kUseAlternateDatum;
    return m_options & ~kUseAlternateDatum;
}

// `slot` must be in range; it is not checked. Angles are in radians and the height in metres, to
// match the axis, which is multiplied by its factor here.
bool CDatumTrafo::ToGeocentric(int slot, double latitude, double longitude, double height,
                               std::array<double, 3>& xyz) const
{
    const auto s = std::span<const std::uint8_t>(m_slots[static_cast<std::size_t>(slot)]);
    const Zel::geo2::ellipsoid figure(le::F64(s, Datum::kAxis) * le::F64(s, Datum::kAxisFactor),
                                      le::F64(s, Datum::kInverseFlattening));
    if (!figure.is_valid())
        return false;
    const Zel::geo2::geographic_to_geocentric step(figure);
    // The library's point takes longitude as x and latitude as y, the reverse of this class's
    // order.
    const Zel::geo2::point3d in{longitude, latitude, height};
    Zel::geo2::point3d out;
    if (step.forward_array(&in, &out, 1) != 0)  // the count of points that failed
        return false;
    xyz = {out.x, out.y, out.z};
    return true;
}

// Uses the first shift that joins the two slots, forwards or backwards. Shifts are not chained:
// with 1 to 0 and 0 to 2 present, a call from 1 to 2 gives false. `xyz` changes only on success.
// Both slots need their ellipsoids when an engine does the work.
bool CDatumTrafo::ApplyShift(int from, int to, std::array<double, 3>& xyz) const
{
    for (const ShiftEntry& e : m_shifts) {
        const auto rec = std::span<const std::uint8_t>(e.shift);
        const int a = ShiftSource(rec) - 1, b = ShiftTarget(rec) - 1;
        const bool forward = a == from && b == to;
        if (!forward && !(a == to && b == from))
            continue;
        const std::int32_t method = DatumShiftRecord::Read(rec).method;
        m_shiftError.clear();
        if (!IsHelmertFamily(method)) {
            if (!e.engine)
                return false;
            CGeocentricPoint in, out;
            // The engine tells the direction from the ellipsoid's address, so it has to be the
            // very object it was built with, not an equal one. The check of out.ellipsoid below
            // confirms that the point arrived on the target.
            in.ellipsoid = m_ellipsoids[static_cast<std::size_t>(from)].get();
            in.x = xyz[0];
            in.y = xyz[1];
            in.z = xyz[2];
            if (!e.engine->ShiftGeocentric(in, out) || out.ellipsoid != m_ellipsoids[static_cast<std::size_t>(to)].get()) {
                m_shiftError = e.engine->Error();
                return false;
            }
            if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
                return false;
            xyz = {out.x, out.y, out.z};
            return true;
        }
        std::array<std::uint8_t, 88> working{};
        std::array<std::uint8_t, 40> point{};
        // Brings the parameters to their epoch in working copies. Methods 0 and 10 pass empty
        // rates and epochs, so those take no part even when the entry holds them.
        PropagateShiftToEpoch(working, point, e.shift, e.rotationPoint,
                              method == 20 || method == 30 ? std::span<const std::uint8_t>(e.rates)
                                                           : std::span<const std::uint8_t>(),
                              method == 20 || method == 30 ? std::span<const std::uint8_t>(e.epochs)
                                                           : std::span<const std::uint8_t>());
        const DatumShiftRecord w = DatumShiftRecord::Read(working);
        const double p[7] = {w.translation[0], w.translation[1], w.translation[2], w.rotation[0],
                             w.rotation[1],    w.rotation[2],    w.scalePpm};
        const std::int32_t unit = w.rotationUnit;
        // Unit 0 is arc seconds, 1 microradians, and others are taken as radians. A rotation of
        // 0.5 in unit 0 becomes about 2.424e-6.
        const double angle = unit == 0 ? kArcSecond : unit == 1 ? 1e-6 : 1.0;
        // The two conventions differ in the sign of the rotations. Flipping it here lets one
        // matrix serve both.
        const double sign = (w.convention & 1) ? -1.0 : 1.0;  // coordinate frame
        const double rx = sign * p[3] * angle, ry = sign * p[4] * angle, rz = sign * p[5] * angle;
        // Parts per million: 2.5 gives 1.0000025.
        const double scale = 1.0 + p[6] * 1e-6;
        const std::array<double, 3> t{p[0] * m_lengthFactor, p[1] * m_lengthFactor, p[2] * m_lengthFactor};
        std::array<double, 3> c{};
        const RotationPointRecord centre = RotationPointRecord::Read(point);
        // Without a pivot `c` stays zero, and both formulas below become the plain seven-parameter
        // ones.
        const bool pivot = (method == 10 || method == 30) && centre.used == 1;
        if (pivot)
            c = {centre.x * m_lengthFactor, centre.y * m_lengthFactor, centre.z * m_lengthFactor};
        const Matrix r{{{1.0, -rz, ry}, {rz, 1.0, -rx}, {-ry, rx, 1.0}}};
        std::array<double, 3> out{};
        if (forward) {
            // The point is rotated and scaled about the centre, then the centre and the
            // translation are added back.
            for (int i = 0; i < 3; ++i)
                out[i] = c[i] + t[i] +
                         scale * (r[i][0] * (xyz[0] - c[0]) + r[i][1] * (xyz[1] - c[1]) + r[i][2] * (xyz[2] - c[2]));
        } else {
            // Undoes the forward steps in reverse order. The matrix is the small-angle form and
            // not an exact rotation, so its transpose would not quite undo it: with rotations of
            // 1e-5 the difference is about 1e-10, or 0.6 mm at the earth's surface. The true
            // inverse makes there and back agree.
            Matrix inv;
            if (!Invert(r, inv))
                return false;
            std::array<double, 3> d{};
            for (int i = 0; i < 3; ++i)
                d[i] = (xyz[i] - t[i] - c[i]) / scale;
            for (int i = 0; i < 3; ++i)
                out[i] = c[i] + inv[i][0] * d[0] + inv[i][1] * d[1] + inv[i][2] * d[2];
        }
        for (double v : out)
            if (!std::isfinite(v))
                return false;
        xyz = out;
        return true;
    }
    return false;
}

// Returns 1 when the earth-centred coordinates were written, else 0. After a 0 the id, name and
// class fields may already be filled while the coordinates are still zero, so callers must go by
// the return value.
int CDatumTrafo::ConvertPointToWgs84Record(std::span<const std::uint8_t> node, std::span<std::uint8_t> point) const
{
    if (point.size() < Point::kSize)
        return 0;
    std::fill(point.begin(), point.end(), 0);
    if (node.size() < FixedNodeRecord::kSize)
        return 0;
    const FixedNodeRecord r = FixedNodeRecord::Read(node);
    // The WGS 84 slot is the target only when the option is on and it is the secondary datum;
    // otherwise the point goes to the primary.
    const int target =
        (m_wgs84Slot >= 0 && (m_options & kUseAlternateDatum) && m_wgs84Slot == m_secondary) ? m_secondary : m_primary;
    le::SetI32(point, Point::kId, r.id);
    le::SetRawText(point, Point::kName, Point::kNameCapacity, Utf8ToAnsi(r.name));
    le::SetU8(point, Point::kMarker, 1);
    le::SetU8(point, Point::kOrigin, 25);
    le::SetU8(point, Point::kKind, 2);
    le::SetI32(point, Point::kClass, 2);
    le::SetI32(point, Point::kReference, -2);
    le::SetI32(point, Point::kDatum, target);
    const std::int32_t kind = r.kind;
    if (!m_valid || (kind != 0 && kind != 1 && kind != 9))
        return 0;
    // A node on a datum that is not selected is treated as lying on the primary; it is not
    // refused.
    int source = r.heights.datum;
    if (source != m_primary && source != m_secondary)
        source = m_primary;
    const double degree = std::numbers::pi / 180.0;
    // For kind 0 these are the position. For the grid kinds they are placeholders that
    // GridNodeToGeographic overwrites.
    double latitude = SignedDegrees(r.latitude) * degree;
    double longitude = SignedDegrees(r.longitude) * degree;
    if (kind != 0 && !GridNodeToGeographic(r, source, latitude, longitude))
        return 0;
    std::array<double, 3> xyz{};
    if (!ToGeocentric(source, latitude, longitude, r.height * m_lengthFactor, xyz))
        return 0;
    if (source != target && !ApplyShift(source, target, xyz))
        return 0;
    le::SetF64(point, Point::kFirst, xyz[0]);
    le::SetF64(point, Point::kSecond, xyz[1]);
    le::SetF64(point, Point::kThird, xyz[2]);
    return 1;
}

// Fills in the other half of a node in place: grid values from a geographic position, or the
// position from grid values. It stays on the node's own datum slot, whatever is selected, and
// makes no datum shift. On failure the record is left as it was.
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
        // Forward's result is not looked at; a value it did not write is still NaN and is caught
        // below.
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
    r.latitude = DmsFromDegrees(latitude / degree, true);
    r.longitude = DmsFromDegrees(longitude / degree, false);
    r.WriteTo(node);
    return true;
}

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// A longitude within pi (and 1e-8) stays; one within 3 pi is brought back by a turn.
double NormaliseLongitude(double lambda)
{
    constexpr double kPi = std::numbers::pi;
    // The margin keeps a longitude that rounding pushed just past 180 degrees from jumping to the
    // other side. A value of 270 degrees comes back as -90. Beyond three half-turns, or for NaN,
    // the value is returned unchanged.
    if (lambda >= -(kPi + 1e-8) && lambda <= kPi + 1e-8)
        return lambda;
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

} // namespace

// Every usable slot gets an ellipsoid, but only the two selected ones count as built here. A slot
// can therefore stop being built after another SelectDatums.
bool CDatumTrafo::IsBuilt(int slot) const
{
    return m_valid && (slot == m_primary || slot == m_secondary) && slot >= 0 && slot < kSlotCount &&
           m_ellipsoids[static_cast<std::size_t>(slot)] != nullptr;
}

const CEllipsoid* CDatumTrafo::BuiltEllipsoid(int datum) const
{
    const int slot = ResolveDatum(datum);
    return IsBuilt(slot) ? m_ellipsoids[static_cast<std::size_t>(slot)].get() : nullptr;
}

// Turns a selector into a slot, and the answer is one of the two selected. A request that cannot
// be met falls back to the primary without a sign of it. With primary 0, secondary 2, WGS 84 in
// slot 2 and the option on, selector 2 gives 2, -1 gives 2 and 1 gives 0.
int CDatumTrafo::ResolveDatum(int selector) const
{
    const auto isOneOf = [this](int slot) { return slot >= 0 && (slot == m_primary || slot == m_secondary); };
    if (selector >= 0)
        return isOneOf(selector) ? selector : m_primary;
    if (selector == -1)
        return (m_wgs84Slot >= 0 && (m_options & kUseAlternateDatum) && isOneOf(m_wgs84Slot)) ? m_wgs84Slot
                                                                                                : m_primary;
    if (selector == -2 || selector == -3) {
        int stored = -1;
        // The primary is tried first, so it wins when both slots match. If neither does, the WGS
        // 84 slot is used where it is selected, for -3 as well.
        for (int slot : {m_primary, m_secondary}) {
            const auto s = std::span<const std::uint8_t>(m_slots[static_cast<std::size_t>(slot)]);
            if (selector == -2 && (ClassifyItrfDatum(s.data()) == 2 || ClassifyWgs84Datum(s.data()) == 2))
                stored = slot;
            else if (selector == -3 && ClassifyGrs80Datum(s.data()) == 2)
                stored = slot;
            if (stored >= 0)
                break;
        }
        if (stored >= 0)
            return stored;
        if (m_wgs84Slot < 0)
            return m_primary;
        return isOneOf(m_wgs84Slot) ? m_wgs84Slot : m_primary;
    }
    return m_primary;
}

// The map grid is used when the kind asks for it or when UseLocalGrids has switched the local grid
// off for this slot. Wrapped() may give null, so callers test the result.
const CProjection* CDatumTrafo::KindProjection(int slot, int kind) const
{
    const CProjection* projection = SlotProjection(slot);
    const bool mapGrid = kind == CoordinateKind::kMapGrid ||
                         (slot >= 0 && slot < kSlotCount && m_mapGridOnly[static_cast<std::size_t>(slot)]);
    if (projection && mapGrid && projection->IsLocalGrid())
        projection = static_cast<const CLocalGrid*>(projection)->Wrapped();
    return projection;
}

// The order of the values depends on the kind: latitude and longitude in radians, but easting
// before northing in metres. Grid values are not scaled by m_lengthFactor here. `slot` must have
// its ellipsoid.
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
        // Moving x out to the equator makes a point of zeros come out as latitude 0, longitude 0
        // and height about 0, instead of failing.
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
    // Both are preset to NaN so that a position Inverse did not write is recognised as a failure.
    out.latitude = out.longitude = std::nan("");
    projection->Inverse(grid, out);
    // A grid point's height is carried through as it is; this overrides whatever Inverse left
    // there.
    out.height = in.third;
    return std::isfinite(out.latitude) && std::isfinite(out.longitude);
}

// The way back from KindToGeographic, with the same order and units. `out` can be overwritten even
// when the answer is false, so callers pass a local point.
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
    out = {grid.easting, grid.northing, in.height};
    return Finite(out);
}

// Returns the change of the third value, or nothing on failure, in which case `point` is
// untouched. Test whether there is a value, not the value itself: a change of 0.0 is a success.
// Grid and earth-centred values are in metres, angles in radians or degrees as `radians` says.
std::optional<double> CDatumTrafo::ConvertPoint(ClassicPoint& point, int fromKind, int toKind, int source,
                                                int target, bool radians) const
{
    if (!m_valid || !IsBuilt(m_primary))
        return std::nullopt;
    const auto known = [](int kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 9; };
    if (!known(fromKind) || !known(toKind))
        return std::nullopt;
    const int s = ResolveDatum(source), t = ResolveDatum(target);
    if (!IsBuilt(t) || !IsBuilt(s))
        return std::nullopt;
    // ResolveDatum has already turned selectors for other datums into the primary, so two
    // different selectors can still end on one slot and need no shift.
    const bool changesDatum = s != t && m_primary != m_secondary;
    const int from = changesDatum ? s : t;

    // The map grid under a local grid is only reachable where the local grid is.
    const auto hasLocalGrid = [this](int slot) {
        const CProjection* p = SlotProjection(slot);
        return p && p->IsLocalGrid();
    };
    // Going from grid to map grid needs a local grid on the target, the reverse one on either
    // side. Map grid to map grid on one datum is refused, although grid to grid on one datum goes
    // through.
    if (fromKind == 1 && toKind == 9 && !hasLocalGrid(t))
        return std::nullopt;
    if (fromKind == 9 && toKind == 1 && !hasLocalGrid(t) && !hasLocalGrid(from))
        return std::nullopt;
    if (fromKind == 9 && toKind == 9 && !changesDatum)
        return std::nullopt;

    ClassicPoint in = point;
    const bool angular = [&](int kind) { return kind == 0 || (IsGridKind(kind) && IsGeographicGrid()); }(fromKind);
    if (angular && !radians) {
        // Only the first two values are angles; the height is left as it is.
        in.first *= kDegree;
        in.second *= kDegree;
    }
    CGeographicPoint g;
    if (!KindToGeographic(from, fromKind, in, g))
        return std::nullopt;
    if (changesDatum) {
        // The shift works on earth-centred coordinates, so the position is taken there on the old
        // ellipsoid and back on the new one. This is also where the height changes.
        std::array<double, 3> xyz{};
        m_ellipsoids[static_cast<std::size_t>(from)]->GeographicToCartesian(g.latitude, g.longitude, g.height, xyz[0],
                                                                            xyz[1], xyz[2]);
        if (!ApplyShift(from, t, xyz))
            return std::nullopt;
        g = CGeographicPoint(m_ellipsoids[static_cast<std::size_t>(t)].get());
        m_ellipsoids[static_cast<std::size_t>(t)]->CartesianToGeographic(xyz[0], xyz[1], xyz[2], g.latitude,
                                                                         g.longitude, g.height);
        // The shifted coordinates are already the answer. Handing them out here avoids a needless
        // trip through geographic ones.
        if (toKind == CoordinateKind::kCartesian) {
            const ClassicPoint result{xyz[0], xyz[1], xyz[2]};
            if (!Finite(result))
                return std::nullopt;
            // The difference of the two third values. It is a change of height only when both
            // kinds carry a height there; with an earth-centred result it is z minus the input's
            // third value.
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
    const double change = out.third - point.third;
    point = out;
    return change;
}

// Looks wider than ResolveDatum: for -2 and -3 it tries the two selected slots, then for -2 the
// known WGS 84 slot, then every used slot. The answer may thus be a slot that is not selected;
// ConvertGeographicBetween can use such a slot, while ConvertPoint cannot.
int CDatumTrafo::ModelDatumSlot(int selector) const
{
    if (m_valid && (selector == -2 || selector == -3)) {
        const auto fits = [&](int slot) {
            if (!SlotIsUsable(slot))
                return false;
            const std::uint8_t* d = m_slots[static_cast<std::size_t>(slot)].data();
            return selector == -2 ? ClassifyItrfDatum(d) == 2 || ClassifyWgs84Datum(d) == 2
                                  : ClassifyGrs80Datum(d) == 2;
        };
        for (int slot : {m_primary, m_secondary})
            if (fits(slot))
                return slot;
        if (selector == -2 && m_wgs84Slot >= 0 && SlotIsUsable(m_wgs84Slot))
            return m_wgs84Slot;
        for (int slot = 0; slot < m_usedSlots; ++slot)
            if (fits(slot))
                return slot;
    }
    return ResolveDatum(selector);
}

// Takes slot numbers, not selectors, and any usable slot will do, selected or not. Angles are in
// radians in and out. The result is the change of height; equal slots give 0.0 and leave the point
// alone. There must be a shift that joins the two slots directly.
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

// Without `third` the height counts as 0, and the returned change is then the new height itself.
// The caller's values are written only on success.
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

// Stores the result for the target's slot, where GetConvergence picks it up. The scale factors of
// an earlier ComputeGridFactors are left standing, while that method clears the factors of both
// slots first.
bool CDatumTrafo::ComputeConvergence(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                                     bool radians)
{
    if (!m_valid || !IsBuilt(m_primary))
        return false;
    const int t = ResolveDatum(target);
    ClassicPoint g = point;
    if (!ConvertPoint(g, fromKind, CoordinateKind::kGeographic, source, target, radians))
        return false;
    // ConvertPoint answers in the unit that was asked for, but the projection wants radians.
    if (!radians) {
        g.first *= kDegree;
        g.second *= kDegree;
    }
    const CProjection* projection = KindProjection(t, gridKind == 9 ? 9 : 1);
    if (!projection)
        return false;
    CGeographicPoint geographic(m_ellipsoids[static_cast<std::size_t>(t)].get());
    geographic.latitude = g.first;
    geographic.longitude = g.second;
    geographic.height = g.third;
    m_factors[static_cast<std::size_t>(t)].convergence = projection->GetConvergence(geographic);
    return true;
}

bool CDatumTrafo::ComputeGridFactors(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                                     bool radians)
{
    if (!m_valid || !IsBuilt(m_primary))
        return false;
    // Cleared before the work starts, so a failure further down does not leave the factors of an
    // earlier point behind.
    for (int slot : {m_primary, m_secondary})
        m_factors[static_cast<std::size_t>(slot)] = GridFactors{};
    const int t = ResolveDatum(target);
    const int kind = gridKind == 9 ? 9 : 1;
    ClassicPoint g = point;
    if (!ConvertPoint(g, fromKind, CoordinateKind::kGeographic, source, target, radians))
        return false;
    if (!radians) {
        g.first *= kDegree;
        g.second *= kDegree;
    }
    const CProjection* projection = KindProjection(t, kind);
    // A geographic grid has no scale factor to compute, so the answer is false.
    if (!projection || IsGeographicGrid())
        return false;
    CGeographicPoint geographic(m_ellipsoids[static_cast<std::size_t>(t)].get());
    geographic.latitude = g.first;
    geographic.longitude = g.second;
    geographic.height = g.third;
    CGridPoint grid;
    grid.easting = grid.northing = std::nan("");
    projection->Forward(geographic, grid);
    if (!std::isfinite(grid.easting) || !std::isfinite(grid.northing))
        return false;
    GridFactors& f = m_factors[static_cast<std::size_t>(t)];
    if (projection->HasAnalyticScale()) {
        f.east = f.north = projection->GetPointScaleFactor(geographic);
    } else {
        constexpr double d = 100.0;  // metres: the projections work in metres
        // Measures the scale on a short line through the point, with 100 m on each side. For an
        // easting of 500000, the eastward line runs from 499900 to 500100. East and north are
        // measured apart because the scale can depend on direction.
        const auto ratio = [&](double de, double dn) {
            CGridPoint a = grid, b = grid;
            a.easting -= de;
            a.northing -= dn;
            b.easting += de;
            b.northing += dn;
            return projection->GetLineScaleFactor(a, b);
        };
        f.east = ratio(d, 0.0);
        f.north = ratio(0.0, d);
    }
    // A result that is not finite or is close to zero would spoil any distance divided by it, so 1
    // is used instead.
    if (!std::isfinite(f.east) || std::fabs(f.east) < 0.001)
        f.east = 1.0;
    if (!std::isfinite(f.north) || std::fabs(f.north) < 0.001)
        f.north = 1.0;
    f.convergence = projection->GetConvergence(geographic);
    return true;
}

// The answer 1.0 also stands for a failed computation. Call ComputeGridFactors when the difference
// matters.
double CDatumTrafo::ComputeScaleFactor(const ClassicPoint& point, int fromKind, int gridKind, int source, int target,
                                       bool radians)
{
    if (!ComputeGridFactors(point, fromKind, gridKind, source, target, radians))
        return 1.0;
    return GetScaleFactor(target);
}

// Reads what the last computation stored for this slot and computes nothing itself. SelectDatums
// clears it, so compute again after a change of selection.
double CDatumTrafo::GetConvergence(int datum, bool radians) const
{
    const int slot = ResolveDatum(datum);
    if (!IsBuilt(slot))
        return 0.0;
    const double c = m_factors[static_cast<std::size_t>(slot)].convergence;
    return radians ? c : c / kDegree;
}

// Differing factors are joined as a root mean square: 0.9996 east and 1.0004 north give
// 1.00000008. Equal ones are returned as they are, without rounding from the square root.
double CDatumTrafo::GetScaleFactor(int datum) const
{
    const int slot = ResolveDatum(datum);
    if (!IsBuilt(slot))
        return 1.0;
    const GridFactors& f = m_factors[static_cast<std::size_t>(slot)];
    return f.east == f.north ? f.east : std::sqrt((f.east * f.east + f.north * f.north) / 2.0);
}

double CDatumTrafo::GetScaleFactorEast(int datum) const
{
    const int slot = ResolveDatum(datum);
    return IsBuilt(slot) ? m_factors[static_cast<std::size_t>(slot)].east : 1.0;
}

double CDatumTrafo::GetScaleFactorNorth(int datum) const
{
    const int slot = ResolveDatum(datum);
    return IsBuilt(slot) ? m_factors[static_cast<std::size_t>(slot)].north : 1.0;
}

// Radius of the sphere with the same surface area as the ellipsoid. For axes 6378137 and
// 6356752.314 it is about 6371007.2. Expects a >= b > 0; a smaller `a` gives NaN. The test for a
// sphere avoids dividing by zero.
double AuthalicRadius(double a, double b)
{
    const double c = std::sqrt(a * a - b * b);
    if (c <= 0.0)
        return a;  // a sphere
    return std::sqrt((a * a + (b * b * a / c) * std::log((a + c) / b)) / 2.0);
}

double RootMeanSquare(double x, double y) { return std::sqrt((x * x + y * y) / 2.0); }

namespace {

constexpr double kGeodesicTolerance = 1.5696105811844187e-14;

} // namespace

// The distance is in metres along the ellipsoid, as the ellipsoids are built in metres. `f` turns
// degrees into radians on the way in and back on the way out, and is 1 when the caller uses
// radians. The outputs are untouched if the datum has no ellipsoid.
bool CDatumTrafo::GeodesicDirect(double latitude, double longitude, double azimuth, double distance,
                                 double& latitude2, double& longitude2, double& backAzimuth, int datum,
                                 bool radians) const
{
    const CEllipsoid* ellipsoid = BuiltEllipsoid(datum);
    if (!ellipsoid)
        return false;
    const double f = radians ? 1.0 : kDegree;
    SolveGeodesicDirect(*ellipsoid, latitude * f, longitude * f, azimuth * f,
                        distance, kGeodesicTolerance, latitude2, longitude2, backAzimuth);
    latitude2 /= f;
    longitude2 /= f;
    backAzimuth /= f;
    return true;
}

// The same handling of units as GeodesicDirect; the distance is a length and takes no factor.
bool CDatumTrafo::GeodesicInverse(double latitude1, double longitude1, double latitude2, double longitude2,
                                  double& distance, double& azimuth, double& backAzimuth, int datum,
                                  bool radians) const
{
    const CEllipsoid* ellipsoid = BuiltEllipsoid(datum);
    if (!ellipsoid)
        return false;
    const double f = radians ? 1.0 : kDegree;
    SolveGeodesicInverse(*ellipsoid, latitude1 * f, longitude1 * f,
                         latitude2 * f, longitude2 * f, kGeodesicTolerance, distance, azimuth, backAzimuth);
    azimuth /= f;
    backAzimuth /= f;
    return true;
}

// Takes the grid point to the ellipsoid, follows the geodesic there and projects the end point.
// The azimuth is therefore the geodesic's and not a grid bearing, as no convergence is applied,
// and the distance is measured on the ellipsoid. `result` is written last and may be the same
// object as `grid`.
bool CDatumTrafo::GridDirect(const ClassicPoint& grid, double azimuth, double distance, ClassicPoint& result,
                             int datum, bool radians) const
{
    ClassicPoint g = grid;
    if (!ConvertPoint(g, CoordinateKind::kGrid, CoordinateKind::kGeographic, datum, datum, true))
        return false;
    double latitude = 0.0, longitude = 0.0, back = 0.0;
    if (!GeodesicDirect(g.first, g.second, radians ? azimuth : azimuth * kDegree, distance, latitude, longitude, back,
                        datum, true))
        return false;
    ClassicPoint out{latitude, longitude, grid.third};
    if (!ConvertPoint(out, CoordinateKind::kGeographic, CoordinateKind::kGrid, datum, datum, true))
        return false;
    // The geodesic knows no height, so the starting point's is given to the end point exactly.
    out.third = grid.third;
    result = out;
    return true;
}

// The counterpart of GridDirect: geodesic distance in metres and the azimuth at the first point.
// For the plain distance in the grid use GridDistance. Everything inside runs in radians, and the
// azimuth alone is converted at the end.
bool CDatumTrafo::GridInverse(const ClassicPoint& grid1, const ClassicPoint& grid2, double& distance,
                              double& azimuth, int datum, bool radians) const
{
    ClassicPoint a = grid1, b = grid2;
    if (!ConvertPoint(a, CoordinateKind::kGrid, CoordinateKind::kGeographic, datum, datum, true) ||
        !ConvertPoint(b, CoordinateKind::kGrid, CoordinateKind::kGeographic, datum, datum, true))
        return false;
    double back = 0.0;
    if (!GeodesicInverse(a.first, a.second, b.first, b.second, distance, azimuth, back, datum, true))
        return false;
    if (!radians)
        azimuth /= kDegree;
    return true;
}

// Replaces `second` by the vector from `first` to it, in the order east, north, up at the first
// point. `datum` supplies the latitude and longitude for the axes; the difference itself is not
// shifted to that datum.
bool CDatumTrafo::LocalLevelDifference(const ClassicPoint& first, ClassicPoint& second, int datum) const
{
    ClassicPoint g = first;
    if (!ConvertPoint(g, CoordinateKind::kCartesian, CoordinateKind::kGeographic, -1, datum, true))
        return false;
    // The differences are taken first because `second` is overwritten below. At latitude 0 and
    // longitude 0, dx becomes up, dy east and dz north.
    const double dx = second.first - first.first, dy = second.second - first.second, dz = second.third - first.third;
    const double sf = std::sin(g.first), cf = std::cos(g.first), sl = std::sin(g.second), cl = std::cos(g.second);
    second.first = -sl * dx + cl * dy;
    second.second = -sf * cl * dx - sf * sl * dy + cf * dz;
    second.third = cf * cl * dx + cf * sl * dy + sf * dz;
    return true;
}

// The part of the earth's rotation about the local vertical: the full rate times the sine of the
// latitude. At 30 degrees that is 3.646e-5 radians, or 0.002089 degrees, per second. It is
// negative in the south, and 0.0 stands both for the equator and for a failed conversion.
double CDatumTrafo::EarthRotationVertical(const ClassicPoint& point, int kind, int datum, bool radians) const
{
    constexpr double kOmega = 7.2921151467e-05;  // radians per second
    ClassicPoint g = point;
    if (!ConvertPoint(g, kind, CoordinateKind::kGeographic, datum, datum, radians))
        return 0.0;
    const double latitude = radians ? g.first : g.first * kDegree;
    const double w = kOmega * std::sin(latitude);
    return radians ? w : w / kDegree;
}

// Brings both points into the grid of `datum`, reading them on the datum that selector -1 stands
// for, and puts their difference into `second`. Kinds other than the map grid are measured in the
// ordinary grid. On failure `second` is unchanged.
bool CDatumTrafo::GridDifference(const ClassicPoint& first, ClassicPoint& second, int kind, int datum,
                                 bool radians) const
{
    const int gridKind = kind == CoordinateKind::kMapGrid ? kind : CoordinateKind::kGrid;
    ClassicPoint a = first, b = second;
    if (!ConvertPoint(a, kind, gridKind, -1, datum, radians) || !ConvertPoint(b, kind, gridKind, -1, datum, radians))
        return false;
    second = {b.first - a.first, b.second - a.second, b.third - a.third};
    return true;
}

// A plane distance from the first two differences; height and scale factor play no part. The
// answer 0.0 means equal positions or a failed conversion. The copy is needed because
// GridDifference overwrites its second point.
double CDatumTrafo::GridDistance(const ClassicPoint& first, const ClassicPoint& second, int kind, int datum,
                                 bool radians) const
{
    ClassicPoint d = second;
    return GridDifference(first, d, kind, datum, radians) ? std::hypot(d.first, d.second) : 0.0;
}

// Under a local grid the zone of the wrapped projection is still filled in, but the answer is
// false. So `zone` can be other than 0 after a false, and the return value tells whether the
// coordinates are in that zone's own grid.
bool CDatumTrafo::GetUtmZone(std::int32_t& zone) const
{
    zone = 0;
    const CProjection* projection = IsBuilt(m_primary) ? SlotProjection(m_primary) : nullptr;
    if (!projection || (m_projectionType != 1 && m_projectionType != 2))
        return false;
    const bool local = projection->IsLocalGrid();
    if (local)
        projection = static_cast<const CLocalGrid*>(projection)->Wrapped();
    if (projection)
        zone = projection->GetZone();
    return !local;
}

// Code 0 is slot 0 and -2 is slot 1, without a check that the slot is filled; -3 searches for a
// usable GRS 80 datum. The answer -999 means none and must be tested for before it is used as an
// index.
int CDatumTrafo::FindFileDatumSlot(std::int32_t code) const
{
    if (code == 0)
        return 0;
    if (code == -2)
        return 1;
    if (code == -3)
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (SlotIsUsable(slot) && ClassifyGrs80Datum(m_slots[static_cast<std::size_t>(slot)].data()) >= 2)
                return slot;
    return -999;
}
