// CDatumTrafo's set-up block: the loaded set-up written to one image and
// loaded again from it (SetupBlockCodec.h holds the layout).
#include "geodesy/DatumTrafo.h"

#include <algorithm>
#include <cmath>

#include "database/codecs/GeodeticRecords.h"
#include "foundation/charset/Charset.h"
#include "geodesy/ClassicPoints.h"
#include "geodesy/SetupBlockCodec.h"

using ClassicCodecs::SetupBlockRecord;
using Zel::geo2::codecs::ShiftSource;
using Zel::geo2::codecs::ShiftTarget;

// An object that is not valid gives the zero-initialised image, so WorkingBlockEquals then
// compares a block with zeros.
SetupBlockImage CDatumTrafo::WorkingBlock() const
{
    SetupBlockImage block{};
    if (!m_valid)
        return block;
    const ProjectionParameters& pp = m_projectionParameters;
    SetupBlockRecord r;
    r.projectionType = m_projectionType;
    r.localGridKind = pp.localGridKind;
    r.parameters = pp.p;
    r.localParameters = pp.local;
    r.projectionName = Utf8ToAnsi(m_projectionName);
    r.gridCode = static_cast<std::int16_t>(pp.gridShiftId);
    r.gridMethod = static_cast<std::int16_t>(pp.gridMethod);
    r.datums = m_slots;
    // Copies no more bytes than the image holds: a longer record is cut, and a shorter one leaves
    // the tail of the image as it was.
    const auto put = [](const std::vector<std::uint8_t>& record, auto& image) {
        std::copy_n(record.begin(), std::min(record.size(), image.size()), image.begin());
    };
    // The image has room for kShiftEntries shifts; entries beyond that are not written and so do
    // not survive a round trip through the block.
    for (std::size_t k = 0; k < m_shifts.size() && k < SetupBlockRecord::kShiftEntries; ++k) {
        put(m_shifts[k].shift, r.shifts[k]);
        put(m_shifts[k].rates, r.rates[k]);
        put(m_shifts[k].rotationPoint, r.rotationPoints[k]);
        put(m_shifts[k].epochs, r.epochs[k]);
    }
    r.heightReferences = m_heightReferences;
    r.wgs84Slot = m_wgs84Slot;
    r.options = m_options;
    r.requiredFiles = m_requiredFiles;
    r.record139 = m_record139;
    r.lengthFactor = m_lengthFactor;
    r.WriteTo(block);
    return block;
}

// Fills the stored fields only. The caller must still run BuildFromState and set m_valid, or call
// Release when this returns false, because a rejected block can leave its fields behind.
bool CDatumTrafo::DecodeBlock(std::span<const std::uint8_t> block)
{
    // Release comes before anything is read, so the datum pair and the catalogues are held here
    // and put back. They survive even when the block is too short.
    const int primary = m_primary, secondary = m_secondary;
    const DatumShiftCatalogues catalogues = m_catalogues;
    Release();
    m_catalogues = catalogues;
    m_primary = primary;
    m_secondary = secondary;
    if (block.size() < SetupBlockRecord::kSize)
        return false;
    const SetupBlockRecord r = SetupBlockRecord::Read(block);
    ProjectionParameters& pp = m_projectionParameters;
    m_projectionType = pp.type = r.projectionType;
    pp.localGridKind = r.localGridKind;
    pp.p = r.parameters;
    pp.local = r.localParameters;
    m_projectionName = AnsiToUtf8(r.projectionName);
    pp.gridShiftId = r.gridCode;
    pp.gridMethod = r.gridMethod;
    m_slots = r.datums;
    // A pair-table record of zeros is an absent record.
    const auto take = [](const auto& image) {
        return std::all_of(image.begin(), image.end(), [](std::uint8_t b) { return b == 0; })
                   ? std::vector<std::uint8_t>()
                   : std::vector<std::uint8_t>(image.begin(), image.end());
    };
    for (std::size_t k = 0; k < SetupBlockRecord::kShiftEntries; ++k) {
        ShiftEntry entry;
        entry.shift = take(r.shifts[k]);
        // The first entry without a shift, or with both datum numbers 0, ends the list, and later
        // entries are not looked at. The numbers count from 1, so 0 names no slot.
        if (entry.shift.empty() || (ShiftSource(entry.shift) == 0 && ShiftTarget(entry.shift) == 0))
            break;
        entry.rates = take(r.rates[k]);
        entry.rotationPoint = take(r.rotationPoints[k]);
        entry.epochs = take(r.epochs[k]);
        m_shifts.push_back(std::move(entry));
    }
    m_heightReferences = r.heightReferences;
    m_wgs84Slot = r.wgs84Slot;
    // Any index outside the slot table becomes -1, which the datum look-ups treat as "no such
    // slot".
    if (m_wgs84Slot < -1 || m_wgs84Slot >= kSlotCount)
        m_wgs84Slot = -1;
    m_options = r.options;
    m_requiredFiles = r.requiredFiles;
    m_record139 = r.record139;
    // Node coordinates are multiplied and divided by this factor, so zero, negative and non-finite
    // values become 1.0.
    m_lengthFactor = std::isfinite(r.lengthFactor) && r.lengthFactor > 0.0 ? r.lengthFactor : 1.0;
    return SlotIsUsable(0) && m_projectionType != 0;
}

// The saved block is cleared first, so after a failed set-up Reset cannot bring back the previous
// one.
bool CDatumTrafo::SetupFromBlock(std::span<const std::uint8_t> block, int primary, int secondary)
{
    m_saved = {};
    if (!DecodeBlock(block)) {
        Release();
        return false;
    }
    // Keeps the bytes as given, as the state Reset goes back to.
    std::copy_n(block.begin(), SetupBlock::kSize, m_saved.begin());
    BuildFromState();
    SelectDatums(primary, secondary);
    m_valid = true;
    return true;
}

// Replaces the working state but leaves m_saved alone, so Reset still returns to the block of the
// last set-up. A rejected block leaves the object released, not in its earlier state.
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

// Compares the first SetupBlock::kSize bytes: a shorter block is never equal, and bytes after the
// image are ignored.
bool CDatumTrafo::WorkingBlockEquals(std::span<const std::uint8_t> block) const
{
    const SetupBlockImage working = WorkingBlock();
    return block.size() >= SetupBlock::kSize && std::equal(working.begin(), working.end(), block.begin());
}

void CDatumTrafo::Reset()
{
    // DecodeBlock calls Release before it reads, so it is given a copy and does not depend on what
    // Release does to the members.
    const SetupBlockImage saved = m_saved;
    if (DecodeBlock(saved)) {
        BuildFromState();
        m_valid = true;
    } else {
        Release();
    }
    // Both outcomes end with slot 0 as primary and secondary; ConvertPoint then changes no datum
    // until another pair is selected.
    m_primary = m_secondary = 0;
    m_factors = {};
}

void CDatumTrafo::Clear()
{
    m_saved = {};
    Reset();
}

CDatumTrafo::CDatumTrafo(const CDatumTrafo& other) { *this = other; }

// Goes through the block: the other object's state is encoded, decoded here and built anew, so the
// built objects are not taken over from the source.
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
        // These two are not among the fields WorkingBlock writes, so they have to be copied by
        // hand.
        m_geographicGrid = other.m_geographicGrid;
        m_mapGridOnly = other.m_mapGridOnly;
        SelectDatums(other.m_primary, other.m_secondary);
    } else {
        Release();
        // A source that is not valid still hands over its saved block, so Reset works on the same
        // bytes in both objects.
        m_saved = other.m_saved;
    }
    m_message = other.m_message;
    return *this;
}

// Besides zeroing the caller's bytes this drops the current ellipsoid and projection, which lie
// outside the block. An empty block changes nothing and gives false.
bool ClearSetupBlock(std::span<std::uint8_t> block)
{
    if (block.empty())
        return false;
    std::fill(block.begin(), block.end(), 0);
    ReleaseCurrentEllipsoid();
    ReleaseCurrentProjection();
    return true;
}
