/*
 * Holds the geodetic wizard's working copies of the database items and the operations that keep
 * them consistent with each other. The constructor sorts the items by type into lists and single
 * items and fills in a default projection and height item where none came. Lookups return spans
 * that view the bytes inside those items, so writing through a span edits the copy. Datums are
 * tied together by id, with id 1 marking the survey datum: shifts and reference stations store
 * ids, while positioning systems are matched through datum keys. Renumbering or deleting a datum
 * therefore has to go through the other lists as well.
 */
#include "geodetic-editors/core/GeodeticWizardModel.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/GeodeticCodes.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codesets/Conversions.h"
#include "database/records/ItemRecord.h"
#include "foundation/geometry/NumericFunctions.h"
#include "platform/Prompt.h"
#include "document/BlockRecords.h"

using namespace Zel::geo2::codecs;
using Zel::Codecs::ReferenceStationRecord;
// The datum record of the wizard (not the one of database/codesets/Conversions.h).
using GeoDatum = Zel::geo2::codecs::DatumRecord;

namespace Zel::GeodeticEditors {

namespace {

std::int32_t DatumId(std::span<const std::uint8_t> datum) { return GeoDatum::Read(datum).id; }

void SetDatumId(std::span<std::uint8_t> datum, std::int32_t id)
{
    subblockfields::EditIn<GeoDatum>(datum, [&](GeoDatum& r) { r.id = id; });
}

constexpr std::int32_t kSystemTypePositioning = 12;
// The blocks that make up one shift item. Each carries its own source and target id, so code that
// renumbers a shift has to go through all four.
const std::int32_t kShiftBlocks[] = {blockDatumShift, blockRotationPoint, blockShiftRates, blockShiftEpoch};

// The rates share the layout of the parameters. The other two ids get the size of the rotation
// point record.
std::size_t ShiftBlockSize(std::int32_t id)
{
    return id == blockDatumShift || id == blockShiftRates ? Zel::geo2::codecs::DatumShiftRecord::kSize
                                                          : RotationPointRecord::kSize;
}

// The positioning record of a system item: 258, else 205, else 73.
std::span<std::uint8_t> PositioningRecord(const CItemData& item, const DatumReferenceLayout** layout)
{
    // The first block found wins, so a newer record hides an older one in the same item. The
    // layout is set only on a hit and must not be used when the span comes back empty.
    for (std::int32_t id : {blockPositioning, blockPositioningOld, blockPositioningOldest}) {
        const DatumReferenceLayout* l = DatumReferenceLayoutOf(id);
        if (auto b = BlockOf(item, id, l->size); !b.empty()) {
            *layout = l;
            return b;
        }
    }
    return {};
}

std::string RightTrimmed(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

}  // namespace

// Returns a view of the item's first block with this id, not a copy, and it is writable although
// the item is const. Do not keep it across a change to the item's blocks. A missing block or one
// shorter than `size` gives an empty span, which callers test before reading; a longer block is
// returned whole. With size 0 the length is left to the caller.
std::span<std::uint8_t> BlockOf(const CItemData& item, std::int32_t id, std::size_t size)
{
    const sP2Block* b = GetItemRecordBlockEntry(item.Record(), id, 1);
    if (!b || !b->data || b->length < 0 || static_cast<std::size_t>(b->length) < size)
        return {};
    return b->Bytes();
}

std::span<std::uint8_t> AddZeroBlock(CItemData& item, std::int32_t id, std::size_t size)
{
    const std::vector<std::uint8_t> zeros(size, 0);
    item.AddBlock(id, zeros.data(), static_cast<std::int32_t>(size));
    // Block numbers count from 1, so the count after adding is the number of the new block: with
    // two of this id already there, n is 3.
    const int n = item.CountBlocks(id);
    const sP2Block* b = GetItemRecordBlockEntry(item.Record(), id, n);
    return b ? b->Bytes() : std::span<std::uint8_t>();
}

namespace {

// Decimals of the shortest text that reads back as `v`, at most 10.
int ShortestDecimals(double v)
{
    char text[64];
    // Without a precision, to_chars writes the shortest digits that read back exactly: 0.25 gives
    // 2 decimals, 12 gives 0, and 0.1 + 0.2 gives 17, which the cap turns into 10. A value too
    // long for the buffer in fixed form counts as 10.
    const auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    if (error != std::errc())
        return 10;
    const char* point = std::find(text, end, '.');
    return static_cast<int>(std::min<std::ptrdiff_t>(point == end ? 0 : end - point - 1, 10));
}

// The decimals a reversed transformation keeps of its translations, rotations and
// scale: those of the values reversed, at least six, nine and eight (1 µm and, for
// rotations in arc-seconds, 0.015 µm at the earth's surface). Further digits are
// noise of the arithmetic, which a reversal of a reversal would show.
class ReversalDecimals {
public:
    // Has to be built before the record is reversed, since it measures the values as they were
    // entered. A record that is too short leaves the object invalid, and Apply then does nothing.
    explicit ReversalDecimals(std::span<const std::uint8_t> record)
    {
        if (record.size() < Zel::geo2::codecs::DatumShiftRecord::kSize)
            return;
        const auto r = Zel::geo2::codecs::DatumShiftRecord::Read(record);
        // The three axes share the largest count: translations of 1.5, 2.25 and 3.1234567 are all
        // kept to 7 decimals.
        for (double t : r.translation)
            m_translation = std::max(m_translation, ShortestDecimals(t));
        for (double a : r.rotation)
            m_rotation = std::max(m_rotation, ShortestDecimals(a));
        m_scale = std::max(m_scale, ShortestDecimals(r.scalePpm));
        m_valid = true;
    }
    void Apply(std::span<std::uint8_t> record) const
    {
        if (!m_valid)
            return;
        subblockfields::Rewrite<Zel::geo2::codecs::DatumShiftRecord>(record, [&](auto& r) {
            for (double& t : r.translation)
                t = RoundToDecimals(t, m_translation);
            for (double& a : r.rotation)
                a = RoundToDecimals(a, m_rotation);
            r.scalePpm = RoundToDecimals(r.scalePpm, m_scale);
        });
    }

private:
    bool m_valid = false;
    int m_translation = 6, m_rotation = 9, m_scale = 8;
};

}  // namespace

// Reverses a shift in place, so that 3 to 1 becomes 1 to 3. Spans may be empty or too short, and
// such parts are left out. The parameters and rates are reversed in one call, and the epoch takes
// over the exchanged ids so that the blocks agree on the direction.
void CombineDatumShiftParameters(std::span<std::uint8_t> parameters, std::span<std::uint8_t> rotationPoint,
                                 std::span<std::uint8_t> rates, std::span<std::uint8_t> epoch)
{
    std::int32_t ids[2] = {0, 0};
    const bool withParameters = parameters.size() >= Zel::geo2::codecs::DatumShiftRecord::kSize;
    if (withParameters || rates.size() >= Zel::geo2::codecs::DatumShiftRecord::kSize) {
        // Measured before the reversal overwrites both records.
        const ReversalDecimals parameterDecimals(parameters), rateDecimals(rates);
        const auto round = [&] {
            parameterDecimals.Apply(parameters);
            rateDecimals.Apply(rates);
        };
        using Span = std::span<std::uint8_t>;
        ReverseDatumShiftPair(withParameters ? Span(parameters) : Span(),
                              rotationPoint.size() >= RotationPointRecord::kSize ? Span(rotationPoint) : Span(),
                              rates.size() >= Zel::geo2::codecs::DatumShiftRecord::kSize ? Span(rates) : Span(), ids);
        round();
        if (!withParameters) {
            // Only rates: their own ids exchanged.
            ids[0] = ShiftTarget(rates);
            // Both ids are read before SetShiftDatums writes either of them.
            ids[1] = ShiftSource(rates);
            SetShiftDatums(rates, ids[0], ids[1]);
        }
    }
    if (epoch.size() >= ShiftEpochRecord::kSize) {
        // With neither parameters nor rates there are no ids to take over, so the epoch exchanges
        // its own.
        if (!withParameters && rates.size() < Zel::geo2::codecs::DatumShiftRecord::kSize) {
            ids[0] = ShiftTarget(epoch);
            ids[1] = ShiftSource(epoch);
        }
        SetShiftDatums(epoch, ids[0], ids[1]);
    }
}

std::string DatumDisplayText(std::span<const std::uint8_t> datum)
{
    if (datum.size() < GeoDatum::kSize)
        return {};
    return RightTrimmed(GeoDatum::Read(datum).name);
}

// Copies the items, so the caller's array stays unchanged until the wizard's result is stored. Of
// the single items the last one of its type counts, and items of other types are passed over.
GeodeticWizardModel::GeodeticWizardModel(const CItemDataArray& items, GeodeticWizardEnvironment environment)
    : m_env(std::move(environment))
{
    for (const sItemData& item : items) {
        switch (item.type) {
        case typeDatum: datums.push_back(std::make_unique<CItemData>(item)); break;
        case typeDatumShift: shifts.push_back(std::make_unique<CItemData>(item)); break;
        case typeObjectSystem:
            // Other object systems are not kept, so the later checks and renumbering see
            // positioning systems alone.
            if (GetItemWord(item, 11) == kSystemTypePositioning)
                positioningSystems.push_back(std::make_unique<CItemData>(item));
            break;
        case typeDCS: referenceStations.push_back(std::make_unique<CItemData>(item)); break;
        case typeFixedNode: fixedNodes.push_back(std::make_unique<CItemData>(item)); break;
        case typeHeightDatum: heightItem.AssignRecord(item); break;
        case typeProjection: projectionItem.AssignRecord(item); break;
        case typeUnitConvention: unitItem.AssignRecord(item); break;
        default: break;
        }
    }
    // Type 0 means that no projection was assigned. The defaults are made after the loop because
    // the header takes its factor from the unit item, which may come late in the array.
    if (projectionItem.Record().type == 0)
        ResetProjectionItem();
    if (heightItem.Record().type == 0)
        ResetHeightSettings();
    UpdateDatumLevels();
}

// The unit record comes first, then the environment, then 1. A factor that is not above 0 is
// passed over, so callers can divide by the result.
double GeodeticWizardModel::MetresPerUnit() const
{
    if (auto u = GetUnitConvention(); !u.empty()) {
        const double f = UnitConventionRecord::Read(u).metresPerUnit;
        if (f > 0.0)
            return f;
    }
    return m_env.metresPerUnit > 0.0 ? m_env.metresPerUnit : 1.0;
}

ProjectionHeader GeodeticWizardModel::DefaultProjectionHeader() const
{
    ProjectionHeader h;
    h.metresPerUnit = MetresPerUnit();
    h.name = m_env.projectionText.substr(0, ProjectionHeader::kMaxName);
    return h;
}

LocalGridHeader GeodeticWizardModel::DefaultLocalGridHeader() const
{
    LocalGridHeader g;
    g.metresPerUnit = MetresPerUnit();
    g.name = "Local Construction Grid";
    return g;
}

// The size test keeps resize from lengthening a shorter list with zero page ids.
void GeodeticWizardModel::RemovePagesAfter(std::size_t count)
{
    if (m_pages.size() > count)
        m_pages.resize(count);
}

// Rebuilds the pages that follow `pageId`, since they depend on the choices made there. With two
// datums the path is datum, shift, then epoch if the method needs it, then the three closing
// pages. With one datum the closing pages follow the datum page directly, and with none nothing
// follows it.
void GeodeticWizardModel::UpdatePageSequence(int pageId, std::int32_t shiftMethod)
{
    const std::size_t n = datums.size();
    const auto addTail = [&] {
        for (int p : {pageOutput, pageProjection, pageLocalGrid})
            m_pages.push_back(p);
    };
    switch (pageId) {
    case pageDatum:
        // The numbers kept, 1, 2 and 3, are the positions of the datum, shift and epoch pages in
        // the sequence.
        RemovePagesAfter(1);
        if (n >= 2)
            m_pages.push_back(pageShift);
        else if (n == 1)
            addTail();
        break;
    case pageShift:
        RemovePagesAfter(2);
        // Methods 20 and 30 need the epoch page first; the closing pages are then added when that
        // page calls in.
        if (n >= 2 && (shiftMethod == 20 || shiftMethod == 30))
            m_pages.push_back(pageEpoch);
        else if (n >= 1)
            addTail();
        break;
    case pageEpoch:
        RemovePagesAfter(3);
        if (n >= 1)
            addTail();
        break;
    default: break;
    }
}

void GeodeticWizardModel::UpdateDatumLevels()
{
    wgs84Level = 0;
    continentalLevel = 0;
    for (std::size_t i = 0; i < datums.size(); ++i) {
        auto d = DatumRecordOf(i);
        if (d.empty())
            continue;
        // The highest level found among the datums counts, and 0 stays when none qualifies.
        wgs84Level = std::max({wgs84Level, ClassifyWgs84Datum(d), ClassifyItrfDatum(d)});
        continentalLevel = std::max(continentalLevel, ClassifyGrs80Datum(d));
    }
}

bool GeodeticWizardModel::HasWgs84OrItrfDatum(std::int32_t level)
{
    // A negative level stands for not yet computed and is worked out on demand.
    if (wgs84Level < 0)
        UpdateDatumLevels();
    // With exactly two datums a level of 1 is enough, whatever was asked. If the stored level is 1
    // and 2 is asked for, two datums give true and three give false.
    return datums.size() == 2 ? wgs84Level >= 1 : wgs84Level >= level;
}

bool GeodeticWizardModel::HasContinentalDatum(std::int32_t level)
{
    if (continentalLevel < 0)
        UpdateDatumLevels();
    return datums.size() == 2 ? continentalLevel >= 1 : continentalLevel >= level;
}

// One above the highest id in use rather than the number of datums, so a gap does not lead to a
// duplicate: ids 1, 2 and 5 give 6. Without datums it gives 1, the id of the survey datum.
std::int32_t GeodeticWizardModel::NextDatumId() const
{
    std::int32_t top = 0;
    for (std::size_t i = 0; i < datums.size(); ++i)
        if (auto d = DatumRecordOf(i); !d.empty())
            top = std::max(top, DatumId(d));
    return top + 1;
}

// An index outside the list throws, while a datum item without a usable record gives an empty
// span. Callers have to test for the second case.
std::span<std::uint8_t> GeodeticWizardModel::DatumRecordOf(std::size_t index) const
{
    if (index >= datums.size())
        throw std::invalid_argument("Datum index " + std::to_string(index) + " outside the datums");
    return BlockOf(*datums[index], recDatum, GeoDatum::kSize);
}

std::span<std::uint8_t> GeodeticWizardModel::FindSurveyDatum() const { return FindDatum(1); }

std::span<std::uint8_t> GeodeticWizardModel::FindDatum(std::int32_t id) const
{
    const int i = FindDatumIndex(id);
    return i < 0 ? std::span<std::uint8_t>() : DatumRecordOf(static_cast<std::size_t>(i));
}

int GeodeticWizardModel::FindDatumIndex(std::int32_t id) const
{
    for (std::size_t i = 0; i < datums.size(); ++i)
        if (auto d = DatumRecordOf(i); !d.empty() && DatumId(d) == id)
            return static_cast<int>(i);
    return -1;
}

// The direction does not matter: a shift from 3 to 1 is found for (1, 3) too. A caller that needs
// the direction has to read the source and target itself.
int GeodeticWizardModel::FindShiftIndex(std::int32_t a, std::int32_t b) const
{
    for (std::size_t i = 0; i < shifts.size(); ++i)
        if (auto s = BlockOf(*shifts[i], blockDatumShift, Zel::geo2::codecs::DatumShiftRecord::kSize); !s.empty()) {
            const std::int32_t x = ShiftSource(s), y = ShiftTarget(s);
            if ((x == a && y == b) || (x == b && y == a))
                return static_cast<int>(i);
        }
    return -1;
}

std::span<std::uint8_t> GeodeticWizardModel::FindShiftRecord(std::int32_t blockId, std::int32_t a, std::int32_t b) const
{
    // Compares the ids stored in the requested block itself, not those of the parameter block, so
    // each block has to be renumbered along with the others.
    for (const auto& item : shifts)
        if (auto s = BlockOf(*item, blockId, ShiftBlockSize(blockId)); !s.empty()) {
            const std::int32_t x = ShiftSource(s), y = ShiftTarget(s);
            if ((x == a && y == b) || (x == b && y == a))
                return s;
        }
    return {};
}

// Type 0 accepts a header of any type, a negative type none, and another type has to equal the
// stored one.
std::span<std::uint8_t> GeodeticWizardModel::GetProjectionHeader(std::int32_t type) const
{
    auto h = BlockOf(projectionItem, blockProjectionHeader, ProjectionHeader::kSize);
    if (h.empty() || type < 0 || (type != 0 && ProjectionHeader::Read(h).type != type))
        return {};
    return h;
}

std::span<std::uint8_t> GeodeticWizardModel::GetLocalGridHeader() const
{
    return BlockOf(projectionItem, blockLocalGrid, LocalGridHeader::kSize);
}

std::span<std::uint8_t> GeodeticWizardModel::GetUnitConvention() const
{
    return BlockOf(unitItem, blockUnitConvention, UnitConventionRecord::kSize);
}

std::span<std::uint8_t> GeodeticWizardModel::GetHeightSettings() const
{
    return BlockOf(heightItem, blockHeightSettings, HeightSettings::kSize);
}

// Returns false when there are no shifts at all, whatever the index, or when the item has no
// parameter block. With shifts present, an index outside the list throws.
bool GeodeticWizardModel::ClearShiftParameters(std::size_t index)
{
    if (shifts.empty())
        return false;
    if (index >= shifts.size())
        throw std::invalid_argument("Shift index " + std::to_string(index) + " outside the shifts");
    if (BlockOf(*shifts[index], blockDatumShift, Zel::geo2::codecs::DatumShiftRecord::kSize).empty())
        return false;
    // A block can be longer than its record, so only the record's own part is handed on for
    // clearing.
    for (std::int32_t id : kShiftBlocks)
        if (auto b = BlockOf(*shifts[index], id, ShiftBlockSize(id)); !b.empty())
            ClearShiftBlock(b.first(ShiftBlockSize(id)));
    return true;
}

// Checks first and changes last: the survey datum and datums still in use are refused, then the
// user is asked, and until the Yes nothing has been touched. Returns true only when the datum is
// gone, and later datums then move down one index.
bool GeodeticWizardModel::DeleteDatum(std::size_t index)
{
    auto d = DatumRecordOf(index);
    if (d.empty())
        return false;
    const std::int32_t id = DatumId(d);
    if (id == 1) {
        ShowMessage("The survey datum cannot be deleted.\nPlease select another survey datum if you wish to delete "
                    "this datum.",
                    "", MB_OK | MB_ICONERROR);
        return false;
    }
    // Datum keys of the datums whose key record names the deleted id.
    std::vector<std::int32_t> keys;
    // Positioning systems name a datum by key rather than id, so the keys belonging to the id are
    // collected first.
    for (const auto& item : datums)
        if (auto k = BlockOf(*item, blockDatumKey, DatumKeyRecord::kSize); !k.empty())
            if (DatumKeyRecord::Read(k).datumId == id)
                keys.push_back(DatumKeyRecord::Read(k).key);
    // These texts are assigned, not appended, so several users of one kind still give a single
    // line.
    std::string systems, stations, nodes;
    for (const auto& item : positioningSystems) {
        const DatumReferenceLayout* layout = nullptr;
        if (auto r = PositioningRecord(*item, &layout); !r.empty())
            if (std::find(keys.begin(), keys.end(), DatumReferenceKey(r, *layout)) != keys.end())
                systems = "Positioning system(s) defined on this datum\n";
    }
    // The wizard's own copies, so that changes made in this run count.
    for (const auto& item : referenceStations)
        if (auto r = BlockOf(*item, blockReferenceStation, 0); !r.empty())
            if (RecordKeysMatch(blockReferenceStation, r, -1, id, -1))
                stations = "Reference station(s) defined on this datum\n";
    for (const auto& item : fixedNodes)
        if (auto r = BlockOf(*item, blockFixedNode, 0); !r.empty())
            if (RecordKeysMatch(blockFixedNode, r, -1, id, -1))
                nodes = "Fixed node(s) defined on this datum\n";
    if (!systems.empty() || !stations.empty() || !nodes.empty()) {
        ShowMessage("The following items have been found connected to this datum:\n\n" + systems + stations + nodes +
                        "\nPlease correct these items before deleting this datum.",
                    "", MB_OK | MB_ICONERROR);
        return false;
    }
    if (ShowMessage("Are you sure you want to delete datum " + DatumDisplayText(d) + "?", "",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Runs from the end because erasing moves the later shifts down; a forward loop would skip the
    // one after each erased shift.
    for (std::size_t i = shifts.size(); i-- > 0;)
        if (auto s = BlockOf(*shifts[i], blockDatumShift, Zel::geo2::codecs::DatumShiftRecord::kSize); !s.empty())
            if (ShiftSource(s) == id || ShiftTarget(s) == id)
                shifts.erase(shifts.begin() + static_cast<std::ptrdiff_t>(i));
    datums.erase(datums.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// Puts one fresh height block in place of the whole item. A source that is missing or too short
// gives the initial settings instead.
void GeodeticWizardModel::ResetHeightSettings(std::span<const std::uint8_t> source)
{
    CItemData fresh(typeHeightDatum);
    std::vector<std::uint8_t> record(HeightSettings::kSize, 0);
    if (source.size() >= HeightSettings::kSize)
        std::copy_n(source.begin(), HeightSettings::kSize, record.begin());
    else
        InitHeightLevelRecord(record, 0);
    fresh.AddBlock(blockHeightSettings, record.data(), static_cast<std::int32_t>(record.size()));
    heightItem.AssignRecord(fresh.Record());
}

void GeodeticWizardModel::ResetProjectionItem(std::span<const std::uint8_t> header)
{
    // The header is copied before anything is deleted, because the caller may pass a view into
    // this very item. The local grid is set back to its default in either case.
    std::vector<std::uint8_t> h =
        header.size() >= ProjectionHeader::kSize
            ? std::vector<std::uint8_t>(header.begin(), header.begin() + ProjectionHeader::kSize)
            : DefaultProjectionHeader().ToImage();
    CItemData fresh(typeProjection);
    fresh.AddBlock(blockProjectionHeader, h.data(), static_cast<std::int32_t>(h.size()));
    std::vector<std::uint8_t> g = subblockfields::NewRecord(DefaultLocalGridHeader());
    fresh.AddBlock(blockLocalGrid, g.data(), static_cast<std::int32_t>(g.size()));
    // Keep the item's own words (id, name) when there is one.
    if (projectionItem.Record().type == typeProjection) {
        CItemData kept(projectionItem.Record());
        kept.DeleteAllBlocks();
        kept.AddBlock(blockProjectionHeader, h.data(), static_cast<std::int32_t>(h.size()));
        kept.AddBlock(blockLocalGrid, g.data(), static_cast<std::int32_t>(g.size()));
        projectionItem.AssignRecord(kept.Record());
    } else {
        projectionItem.AssignRecord(fresh.Record());
    }
}

// `kind` is the grid kind before the change. It is compared with the new one to decide whether the
// fixed nodes have to follow.
void GeodeticWizardModel::SetLocalGridHeader(std::span<const std::uint8_t> source, std::int32_t kind)
{
    // Copied first, since the source may be the block that is deleted below.
    std::vector<std::uint8_t> g(LocalGridHeader::kSize, 0);
    if (source.size() >= LocalGridHeader::kSize)
        std::copy_n(source.begin(), LocalGridHeader::kSize, g.begin());
    else
        subblockfields::Put(g, DefaultLocalGridHeader());
    // Deleting by type before adding leaves exactly one local grid block.
    projectionItem.DeleteBlocksOfType(blockLocalGrid);
    projectionItem.AddBlock(blockLocalGrid, g.data(), static_cast<std::int32_t>(g.size()));
    const std::int32_t newKind = LocalGridHeader::Read(g).kind;
    if (kind == newKind)
        return;
    for (const auto& node : fixedNodes)
        if (auto r = BlockOf(*node, blockFixedNode, FixedNodeRef::kSize); !r.empty()) {
            // Node kinds 1 and 9 trade places with the grid: when the new kind is 0, a node of
            // kind 1 becomes 9, and when a grid is chosen again, 9 goes back to 1. Other node
            // kinds stay as they are.
            const std::int32_t k = FixedNodeKind(r);
            if (newKind == 0 && k == 1)
                SetFixedNodeKind(r, 9);
            else if (newKind != 0 && k == 9)
                SetFixedNodeKind(r, 1);
        }
}

// Stays silent and returns false when no item that depends on a datum exists.
bool GeodeticWizardModel::WarnDatumChange() const
{
    if (fixedNodes.empty() && positioningSystems.empty() && referenceStations.empty())
        return false;
    ShowMessage("Datum definitions may have been automatically changed! \nPlease verify that Position Navigation "
                "system drivers, \nDifferential Corrections system drivers and Fixed Nodes \nare still using the "
                "correct horizontal and vertical datums. \nFailure to do so may result in incorrect survey "
                "positioning. ",
                "", MB_OK | MB_ICONWARNING);
    return true;
}

// Brings the key records in line after ids or names have changed. The key itself is left alone,
// because positioning systems refer to it.
void GeodeticWizardModel::SyncDatumKeys()
{
    for (const auto& item : datums) {
        auto d = BlockOf(*item, recDatum, GeoDatum::kSize);
        auto k = BlockOf(*item, blockDatumKey, DatumKeyRecord::kSize);
        if (d.empty() || k.empty())
            continue;
        const GeoDatum datum = GeoDatum::Read(d);
        subblockfields::EditIn<DatumKeyRecord>(k, [&](DatumKeyRecord& key) {
            key.datumId = datum.id;
            key.shortName = DatumKeyRecord::ForNewDatum(datum.id, datum.name).shortName;
        });
    }
}

// Makes `datum` the survey datum by exchanging its id with the present one. When no survey datum
// exists, it simply takes id 1. Returns true once the question has been put, after a No as well,
// and false when there was nothing to ask.
bool GeodeticWizardModel::SetSurveyDatum(bool makeSurvey, std::span<std::uint8_t> datum)
{
    if (datum.size() < GeoDatum::kSize || !makeSurvey)
        return false;
    // Kept in a variable because the record's id is overwritten below while the old one is still
    // needed for the other lists.
    const std::int32_t a = DatumId(datum);
    if (a == 1)
        return false;
    auto survey = FindSurveyDatum();
    if (survey.empty()) {
        SetDatumId(datum, 1);
        return false;
    }
    if (ShowMessage("Another datum has been defined as survey datum.\nAre you sure you want to change it?", "",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return true;
    SetDatumId(survey, a);
    SetDatumId(datum, 1);
    // Follows both id changes, since it copies the ids out of the datum records.
    SyncDatumKeys();

    for (std::size_t i = 0; i < shifts.size(); ++i) {
        auto p = BlockOf(*shifts[i], blockDatumShift, Zel::geo2::codecs::DatumShiftRecord::kSize);
        if (!p.empty() && ShiftSource(p) == a)
            CombineDatumShiftParameters(
                p, BlockOf(*shifts[i], blockRotationPoint, RotationPointRecord::kSize),
                BlockOf(*shifts[i], blockShiftRates, Zel::geo2::codecs::DatumShiftRecord::kSize),
                BlockOf(*shifts[i], blockShiftEpoch, ShiftEpochRecord::kSize));
        else
            ClearShiftParameters(i);
        for (std::int32_t id : kShiftBlocks)
            if (auto b = BlockOf(*shifts[i], id, ShiftBlockSize(id)); !b.empty())
                SetShiftDatums(b, a, 1);
    }
    for (const auto& item : positioningSystems)
        for (std::int32_t id : {blockPositioning, blockPositioningOld}) {
            const DatumReferenceLayout* l = DatumReferenceLayoutOf(id);
            if (auto r = BlockOf(*item, id, l->size); !r.empty()) {
                // Indices count from 0 where ids count from 1, so id 3 is passed as 2.
                SwapDatumIndices(r, *l, a - 1);
                break;
            }
        }
    for (const auto& item : referenceStations)
        if (auto r = BlockOf(*item, blockReferenceStation, ReferenceStationRecord::kSize); !r.empty()) {
            subblockfields::EditIn<ReferenceStationRecord>(r, [&](ReferenceStationRecord& station) {
                // Both directions are handled in one if and else: two separate tests would turn a
                // station just moved from 1 to `a` straight back to 1.
                if (station.datumId == 1)
                    station.datumId = a;
                else if (station.datumId == a)
                    station.datumId = 1;
            });
        }
    // Keeps the message to one showing, however many nodes are affected.
    bool told = false;
    const DatumReferenceLayout* nodeLayout = DatumReferenceLayoutOf(blockFixedNode);
    for (const auto& item : fixedNodes)
        if (auto r = BlockOf(*item, blockFixedNode, FixedNodeRef::kSize); !r.empty()) {
            const std::int32_t kind = FixedNodeKind(r);
            if (kind == 1 || kind == 9) {
                if (!told) {
                    ShowMessage("Fixed node(s) with projection grid position found.\nCoordinates will be converted "
                                "to geographicals.",
                                "", MB_OK | MB_ICONINFORMATION);
                    told = true;
                }
                // The kind becomes 0 only after the environment's function has reported success.
                // Without such a function, or when it fails, the node keeps its kind.
                if (m_env.convertNodeToGeographic && m_env.convertNodeToGeographic(r))
                    SetFixedNodeKind(r, 0);
            }
            SwapDatumIndices(r, *nodeLayout, a - 1);
        }
    return true;
}

// The id is taken as given, so the caller picks a free one, for example from NextDatumId. The key
// record is added along with the datum because the deletion check and SyncDatumKeys rely on it.
// The list holds pointers, so the returned reference outlives further appends and ends when this
// datum is deleted.
CItemData& GeodeticWizardModel::AppendDatum(const Zel::geo2::codecs::DatumRecord& datum)
{
    auto item = std::make_unique<CItemData>(typeDatum);
    const auto d = datum.ToImage();
    item->AddBlock(recDatum, d.data(), static_cast<std::int32_t>(d.size()));
    const auto k = DatumKeyRecord::ForNewDatum(datum.id, datum.name).ToImage();
    item->AddBlock(blockDatumKey, k.data(), static_cast<std::int32_t>(k.size()));
    datums.push_back(std::move(item));
    return *datums.back();
}

// Creates all four blocks at zero, so later code can find and fill them in place. It does not look
// for an existing shift between the two datums; FindShiftIndex tells whether there is one.
CItemData& GeodeticWizardModel::AppendShift(std::int32_t source, std::int32_t target)
{
    auto item = std::make_unique<CItemData>(typeDatumShift);
    for (std::int32_t id : kShiftBlocks) {
        std::vector<std::uint8_t> b(ShiftBlockSize(id), 0);
        // The ids go into each block, because FindShiftRecord matches on the block it is asked
        // for.
        SetShiftDatums(b, source, target);
        item->AddBlock(id, b.data(), static_cast<std::int32_t>(b.size()));
    }
    shifts.push_back(std::move(item));
    return *shifts.back();
}

}  // namespace Zel::GeodeticEditors
