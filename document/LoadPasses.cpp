// The pulse-system upgrade and the passes that build the special, geodetic
// and general items from the header records.
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/KeyWords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "document/BlockRecords.h"
#include "document/PassLookups.h"
#include "document/SharedHeaderLookup.h"
#include "document/PassTools.h"
#include "document/TamsoraDoc.h"
#include "database/codesets/TypeCodes.h"
#include "database/records/SurveyUnitRecord.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/ZelTime.h"
#include "platform/MemoryAdvice.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"

using namespace docpass;
using subblockfields::Edit;
using subblockfields::FieldOf;
using subblockfields::RecordOf;
using subblockfields::SetField;
using Zel::Codecs::IdCountersRecord;
using Zel::Codecs::NewRecord;
using Zel::Codecs::NumberCountersRecord;
using Zel::Codecs::UtcToGpsRecord;
using Zel::geo2::codecs::DatumShiftRecord;

namespace {

// Both bounds are inclusive, and 0 comes back when no key lies in the range. With keys 12, 40 and
// 205 and the range 1 to 99 the result is 40.
std::int32_t HighestObjectIdIn(const CObjDefList& list, std::int32_t low, std::int32_t high)
{
    std::int32_t best = 0;
    for (std::size_t i = 0; i < list.GetCount(); ++i) {
        const std::int32_t id = CObjDefList::KeyOf(list[i]);
        if (id >= low && id <= high)
            best = std::max(best, id);
    }
    return best;
}

// The first word of a record of any kind; 0 for a record too short to hold it.
std::int32_t FirstWord(const sHdrEntry* e)
{
    return e->data.size() >= sizeof(std::int32_t) ? Zel::Codecs::RecordHead::ReadFirst(e->data) : 0;
}

// The search starts at 0, so records too short for a first word, or with a negative one, cannot
// change the result; with no record of that id it is 0.
std::int32_t HighestFirstWord(const CHdrList& header, HeaderRecordId id)
{
    std::int32_t best = 0;
    for (const sHdrEntry* e : header.EntriesOf(id))
        best = std::max(best, FirstWord(e));
    return best;
}

// The passes that extend an item find it this way. The first match wins, and -1 tells the caller
// that no such item has been appended yet.
int FirstItemOfType(const CItemDataArray& items, std::int32_t type)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].type == type)
            return static_cast<int>(i);
    return -1;
}

// Milliseconds are not carried over; the text is built from whole seconds.
std::string TimeText(const SYSTEMTIME& t)
{
    return CZELTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, static_cast<double>(t.wSecond)).ToIsoString();
}

}  // namespace

// The passes make this their last use of the working item, because its record is taken over into
// items.
sItemData& CTamsoraDoc::AppendItem(CItemData& item) { return items.emplace_back(item.TakeRecord()); }

// Each time synchronization system not yet done gets an options record and a rewritten or new time
// record. Where its driver has an integrated PPS mode, it also gets a companion pulse system and a
// record linking the two. Returns true when at least one system was upgraded.
bool CTamsoraDoc::UpgradePpsSystems()
{
    using Zel::Codecs::KeyWord;
    using Zel::Codecs::TimeSyncRecord;
    // Owners with a time-tag record (249, owner at 4) or a pulse link (251, owner at 8) are done;
    // the first time record (241) of each owner is the one the upgrade rewrites. Taken in one walk:
    // the entries the upgrade adds belong to owners it has done.
    std::unordered_set<std::int32_t> done;
    // The values point straight into the entries' data, so the loop below must not remove or
    // resize a time record while it adds other entries.
    std::unordered_map<std::int32_t, std::uint8_t*> timeRecords;
    for (const auto& e : header.Entries()) {
        if (e->recordId == recPpsTimeTag || e->recordId == recPpsPulse) {
            if (const auto owner = KeyWord(e->data, e->recordId == recPpsTimeTag ? 4 : 8))
                done.insert(*owner);
        } else if (e->recordId == TimeSyncRecord::kId && e->data.size() >= TimeSyncRecord::kSize) {
            // try_emplace leaves a pointer already stored for the system alone, which is what
            // makes the first time record win.
            timeRecords.try_emplace(TimeSyncRecord::Read(e->data).systemId, e->data.data());
        }
    }
    bool changed = false;
    sHdrEntry* ids = nullptr;
    std::optional<std::int32_t> highestSystem;
    // Companions are appended to sysDefs inside the loop. Fixing the count beforehand keeps the
    // walk to the systems that were there at the start.
    const std::size_t count = sysDefs.GetCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (sysDefs[i].SystemType() != stTimeSynchronization)
            continue;
        const std::int32_t pulseId = sysDefs[i].SystemId();
        // The insert is both test and mark: it fails for an owner found in the header, and also
        // for a second system with an id already handled in this loop.
        if (!done.insert(pulseId).second)
            continue;
        std::int32_t driver = sysDefs[i].DriverId();
        // The replacement has to be settled first, because the mode lookups below go by the driver
        // id. A replacement of 0 means the driver stays as it is.
        if (const std::int32_t replacement = CDriversIO::GetReplacementDriverId(driver); replacement != 0) {
            driver = replacement;
            sysDefs[i].SetDriverId(driver);
        }
        const std::int32_t ppsMode = CDriversIO::GetIntegratedPpsMode(driver);
        std::int32_t companionId = 0;
        if (ppsMode != 0) {
            // The counter entry and the highest system id are looked up when the first companion
            // is needed; later companions go on from the values kept here.
            if (!highestSystem) {
                ids = header.FirstEntry(recIdCounters);
                highestSystem = 0;
                for (std::size_t k = 0; k < sysDefs.GetCount(); ++k)
                    highestSystem = std::max(*highestSystem, sysDefs[k].SystemId());
            }
            // Taking the larger of counter and highest id avoids a clash when the counter lags
            // behind. With a counter of 7 and a highest id of 9 the companion becomes 10, and the
            // next one 11.
            companionId = std::max(FieldOf(ids, &IdCountersRecord::systems, 0), *highestSystem) + 1;
            highestSystem = companionId;
            sSysEntry companion;
            companion.SetSystemId(companionId);
            companion.SetSystemType(stPpsPulse);
            companion.SetDriverId(430001);
            companion.SetPort(ppsMode);
            companion.SetBaudRate(1200);
            companion.SetDataBits(8);
            companion.SetRawName("PPS Pulse System");
            sysDefs.Add(companion);
            SetField(ids, &IdCountersRecord::systems, companionId);
            Zel::Codecs::PpsAdapterLinkRecord link;
            link.adapterId = companionId;
            link.systemId = pulseId;
            const auto r = NewRecord(link);
            header.AddEntry(link.kId, static_cast<std::int32_t>(r.size()), r.data());
        }
        // This record is written for drivers without an integrated mode too; companion and method
        // are then both 0.
        Zel::Codecs::PpsOptionsRecord options;
        options.systemId = pulseId;
        options.adapterId = companionId;
        options.method = companionId != 0 ? drivers.GetSearchGateMode(driver) : 0;
        const auto r = NewRecord(options);
        header.AddEntry(options.kId, static_cast<std::int32_t>(r.size()), r.data());
        const auto found = timeRecords.find(pulseId);
        // A stored time record is overwritten in place, otherwise an entry of the full size is
        // added. The map admits only records of at least kSize bytes, so the span below stays
        // within the data in both cases.
        std::uint8_t* e241 =
            found != timeRecords.end() ? found->second : header.AddEntry(TimeSyncRecord::kId, TimeSyncRecord::kSize);
        TimeSyncRecord{0, pulseId, companionId}.WriteTo(std::span<std::uint8_t>(e241, TimeSyncRecord::kSize));
        changed = true;
    }
    return changed;
}

// The passes of a load in their order. Those marked shared add and remove no
// header entry and rekey each one they change: one lookup serves a run of them.
const CTamsoraDoc::DocumentPass CTamsoraDoc::kLoadPasses[] = {
    {"record 215", &CTamsoraDoc::AddRecord215Item, false},
    {"record 149", &CTamsoraDoc::AddRecord149Item, false},
    {"version", &CTamsoraDoc::AddVersionItem, false},
    {"last identifiers", &CTamsoraDoc::AddLastIdentifiersItem, false},
    {"identifier ranges", &CTamsoraDoc::AddIdentifierRanges, false},
    {"record 271", &CTamsoraDoc::AddRecord271, false},
    {"geodetic record upgrade", &CTamsoraDoc::UpgradeGeodeticRecords, false},
    {"unit convention", &CTamsoraDoc::AddUnitConventionItem, false},
    {"geodetic items", &CTamsoraDoc::BuildGeodeticItems, false},
    {"velocity profiles", &CTamsoraDoc::BuildVelocityProfileItems, true},
    {"UTC to GPS", &CTamsoraDoc::BuildUtcToGpsItem, true},
    {"offset convention", &CTamsoraDoc::AddOffsetConventionItem, true},
    {"general", &CTamsoraDoc::AddGeneralItem, true},
    {"general records", &CTamsoraDoc::AttachGeneralRecords, true},
    {"old general records", &CTamsoraDoc::AttachOldGeneralRecords, true},
    {"meta information", &CTamsoraDoc::AttachMetaInformation, true},
    {"objects", &CTamsoraDoc::BuildObjectItems, true},
    {"variable nodes", &CTamsoraDoc::BuildVariableNodeItems, true},
    {"fixed nodes", &CTamsoraDoc::BuildFixedNodeItems, true},
    {"ATT nodes", &CTamsoraDoc::BuildAttNodeItems, true},
    {"observations", &CTamsoraDoc::BuildObservationItems, true},
    {"links", &CTamsoraDoc::BuildLinkItems, true},
    {"systems", &CTamsoraDoc::BuildSystemItems, true},
    {"record 231 of systems", &CTamsoraDoc::AttachRecord231ToSystems, true},
    {"USBL targets", &CTamsoraDoc::BuildUsblTargetItems, true},
    {"side-scan channels", &CTamsoraDoc::BuildSssChannelItems, true},
    {"reference stations", &CTamsoraDoc::BuildReferenceStationItems, true},
    {"multi-transducer nodes", &CTamsoraDoc::BuildMtxNodeItems, true},
    {"sub-bottom channels", &CTamsoraDoc::BuildSbpChannelItems, true},
    {"datum transformation of the systems", &CTamsoraDoc::SetUpDatumTransformationForSystems, true},
};

// Runs the passes in table order and manages the lookup they share. steps holds the steps done and
// the total; it is passed by value, so the caller's copy does not advance. A total of 0 or less
// turns progress reports off.
void CTamsoraDoc::RunPasses(std::span<const DocumentPass> passes, std::array<int, 2> steps)
{
    // A pass not marked shared may add entries, so the lookup is dropped before it runs, and the
    // next marked pass builds a new one from the header as it then stands. In kLoadPasses one
    // lookup lasts from the velocity profiles to the end.
    std::optional<SharedHeaderLookup> shared;
    for (const DocumentPass& pass : passes) {
        if (!pass.sharesLookup)
            shared.reset();
        else if (!shared)
            shared.emplace(*this);
        (this->*pass.run)();
        // The count is raised before the report, so with steps starting at {0, 30} the first pass
        // reports 1 of 30 after it has run.
        if (steps[1] > 0)
            m_host.progress->Step(++steps[0], steps[1]);
    }
}

// Counted from the table itself, so a pass added there is included here without a second edit.
int CTamsoraDoc::LoadPassCount() { return static_cast<int>(std::size(kLoadPasses)); }

// The reservation must precede the advice, which applies to the address range items has at that
// moment; growing past the capacity would move the items elsewhere. With 300 header entries and 12
// systems there is room for 328 more items, 16 of them for passes that make an item without a
// stored record.
void CTamsoraDoc::RunLoadPasses(std::array<int, 2> steps)
{
    // Roughly one item per header record and system record.
    items.reserve(items.size() + header.GetCount() + sysDefs.GetCount() + 16);
    // Filled once, item by item: large pages spare a page fault every five items.
    Zel::AdviseLargePages(items.data(), items.capacity() * sizeof(sItemData));
    RunPasses(kLoadPasses, steps);
}

// The current record kind is preferred and the old kind is a fallback; with neither, a new
// four-word record is made. The item is therefore appended in all three cases.
void CTamsoraDoc::AddRecord215Item()
{
    CItemData item(typeMiscellaneous);
    if (const sHdrEntry* e = header.FirstEntry(recFix))
        AddCopy(item, e);
    else if (const sHdrEntry* old = header.FirstEntry(recFixOld))
        AddCopy(item, old);
    else
        AddNew(item, recFix, Words(4, {}));
    AppendItem(item);
}

// Works like the pass for record 215, but has no older record kind to fall back on.
void CTamsoraDoc::AddRecord149Item()
{
    CItemData item(typeMiscellaneous);
    if (const sHdrEntry* e = header.FirstEntry(recHeartbeat))
        AddCopy(item, e);
    else
        AddNew(item, recHeartbeat, Words(4, {}));
    AppendItem(item);
}

void CTamsoraDoc::AddVersionItem()
{
    CItemData item(typeMiscellaneous);
    using Zel::Codecs::VersionRecord;
    const VersionRecord current{kCurrentRelease, kCurrentFormat};
    if (sHdrEntry* e = header.FirstEntry(VersionRecord::kId)) {
        // The edit changes the header entry itself and comes before the copy, so header and item
        // carry the same version. With kept.observationEvents set, the stored version goes into
        // the item unchanged.
        if (!kept.observationEvents)
            Edit<VersionRecord>(e, [&](VersionRecord& r) { r = current; });
        AddCopy(item, e);
    } else {
        AddNew(item, VersionRecord::kId, NewRecord(current));
    }
    AppendItem(item);
}

// Stored counters are copied as they are; without them the counters are derived from the highest
// ids in use. The next two passes extend this item, so it has to be appended before they run.
void CTamsoraDoc::AddLastIdentifiersItem()
{
    CItemData item(typeLastIdentifiers);
    if (const sHdrEntry* e = header.FirstEntry(recIdCounters)) {
        AddCopy(item, e);
    } else {
        std::int32_t systems = 0;
        for (std::size_t i = 0; i < sysDefs.GetCount(); ++i)
            systems = std::max(systems, sysDefs[i].SystemId());
        // Fixed and variable nodes draw their ids from one series, so one counter must cover both.
        // With fixed nodes up to 14 and variable nodes up to 20 it becomes 20.
        const std::int32_t nodes =
            std::max(HighestFirstWord(header, recFixedNode), HighestFirstWord(header, recVariableNode));
        // Only object ids 1 to 99 count here; the ranges from 200 to 499 have their own counters
        // in the identifier ranges pass.
        const IdCountersRecord counters{HighestObjectIdIn(objDefs, 1, 99), nodes,
                                        HighestFirstWord(header, recObservation), systems,
                                        HighestFirstWord(header, 200)};
        AddNew(item, IdCountersRecord::kId, NewRecord(counters));
    }
    AppendItem(item);
}

// Adds the number counters to the last identifiers item and does nothing when that item is absent.
// Without a stored record, object keys 203, 207 and 310 give the counters 207, 310 and 0.
void CTamsoraDoc::AddIdentifierRanges()
{
    const int index = FirstItemOfType(items, typeLastIdentifiers);
    if (index < 0)
        return;
    CItemData item(&items[static_cast<std::size_t>(index)]);
    if (const sHdrEntry* e = header.FirstEntry(recNumberCounters))
        AddCopy(item, e);
    else
        AddNew(
            item, NumberCountersRecord::kId,
            NewRecord(NumberCountersRecord{HighestObjectIdIn(objDefs, 200, 299), HighestObjectIdIn(objDefs, 300, 399),
                                           HighestObjectIdIn(objDefs, 400, 499)}));
    // Only the block list is written back; the other fields of the stored item keep their values.
    items[static_cast<std::size_t>(index)].blocks = item.Record().blocks;
}

// Extends the same item as the identifier ranges pass, and by the table order its block comes
// after theirs. Without a stored record a new one of 32 words is added.
void CTamsoraDoc::AddRecord271()
{
    const int index = FirstItemOfType(items, typeLastIdentifiers);
    if (index < 0)
        return;
    CItemData item(&items[static_cast<std::size_t>(index)]);
    if (const sHdrEntry* e = header.FirstEntry(recLastIdTable))
        AddCopy(item, e);
    else
        AddNew(item, recLastIdTable, Words(32, {}));
    items[static_cast<std::size_t>(index)].blocks = item.Record().blocks;
}

// Changes the header entries in place and adds none, so the walk over the entries stays valid. It
// must run before the geodetic items are built, because these copy the header records as they find
// them.
void CTamsoraDoc::UpgradeGeodeticRecords()
{
    auto& geo = *m_host.geodesy;
    geo.LoadCatalogues();
    for (const auto& entry : header.Entries()) {
        sHdrEntry& e = *entry;
        if (e.recordId == recProjection) {
            // The grid choice needs a datum shift beside the projection. The first shift in the
            // header is used, and without one the projection is left alone.
            if (sHdrEntry* shift = header.FirstEntry(recDatumShift))
                geo.SetDefaultCorrectionGrid(shift->data.data(), e.data.data());
        } else if (e.recordId == recDatumShift) {
            // This runs before the record is read below, so the ids used for the datum lookup come
            // from the completed bytes.
            geo.CompleteShiftMethod(e.data.data());
            if (const auto shift = RecordOf<DatumShiftRecord>(&e)) {
                std::uint8_t* a = header.FindRecord13ById(shift->source);
                std::uint8_t* b = header.FindRecord13ById(shift->target);
                // The move needs both ends of the shift. If either datum is not in the header, the
                // shift record stays as completed above.
                if (a && b)
                    geo.MoveShiftIntoDatum(e.data.data(), a, b);
            }
        } else if (e.recordId == recDatumEpoch) {
            if (sHdrEntry* shift = header.FirstEntry(recDatumShift)) {
                // Called before the shift is read for the field copy, so that the copy sees the
                // shift as this call leaves it.
                geo.CompleteAndCopyShiftMethod(shift->data.data(), e.data.data());
                // The rates take the shift's convention, units, option and method.
                if (const auto from = RecordOf<DatumShiftRecord>(shift))
                    Edit<DatumShiftRecord>(&e, [&](DatumShiftRecord& r) {
                        r.convention = from->convention;
                        r.rotationUnit = from->rotationUnit;
                        r.option = from->option;
                        r.method = from->method;
                        r.inversion = from->inversion;
                        r.reserved = from->reserved;
                    });
            }
        }
    }
}

// Sets the document's working units as well as building the item, and so has to run before the
// geodetic pass, which uses units.
void CTamsoraDoc::AddUnitConventionItem()
{
    CItemData item(typeUnitConvention);
    std::string name;
    double factor = 1.0;
    if (const sHdrEntry* e = header.FirstEntry(recSurveyUnit)) {
        AddCopy(item, e);
        // A record that does not hold a valid unit is still copied to the item, while the document
        // goes on with the factor 1.0 set above.
        if (SurveyUnitRecord::Holds(e->data)) {
            name = SurveyUnitRecord::Name(e->data);
            factor = SurveyUnitRecord::Factor(e->data);
        }
    } else {
        // Name and factor come from the first unit of the table and also go into the new record,
        // so the item and the working unit agree.
        name = units.GetUnitName(Zel::SurveyUnits::kFirstUnit);
        factor = units.GetConvToMeters(Zel::SurveyUnits::kFirstUnit);
        AddNew(item, recSurveyUnit, SurveyUnitRecord::Make(name, factor));
    }
    units.SetUnit(name, factor);
    units.SetAngUnit(Zel::AngDegrees);
    AppendItem(item);
}

// Builds an item for each datum, shift and height record, and one item for the whole projection.
// It then stores the settings text and sets up the transformation if the records form a complete
// set.
void CTamsoraDoc::BuildGeodeticItems()
{
    // The state counts as not valid until the check at the end succeeds; an incomplete set of
    // records leaves it at 0.
    geodesyState.valid = 0;
    int datums = 0, shifts = 0, heights = 0;
    for (const sHdrEntry* e : header.EntriesOf(recDatum)) {
        CItemData item(typeDatum);
        AddCopy(item, e);
        using Zel::geo2::codecs::DatumKeyRecord;
        using Zel::geo2::codecs::DatumRecord;
        DatumKeyRecord key;
        key.datumId = FieldOf(e, &DatumRecord::id, 0);
        // The key is derived from the id by a fixed offset: datum 5 gets key 8, and a record too
        // short for an id gets key 3.
        key.key = key.datumId + 3;
        std::vector<std::uint8_t> r71 = key.ToImage();
        DatumKeyRecord::CopyShortName(r71, e->data);
        AddNew(item, Zel::geo2::codecs::blockDatumKey, r71);
        AppendItem(item);
        ++datums;
    }
    for (const sHdrEntry* e : header.EntriesOf(recDatumShift)) {
        CItemData item(typeDatumShift);
        AddCopy(item, e);
        // A shift that cannot be read is still appended and counted; the lookups below then use
        // the source and target of a default record.
        const DatumShiftRecord shift = RecordOf<DatumShiftRecord>(e).value_or(DatumShiftRecord{});
        for (HeaderRecordId id : {188, 246, 247})
            AddCopy(item, FindHeaderEntry(id, shift.source, shift.target, -1));
        AppendItem(item);
        ++shifts;
    }
    for (const sHdrEntry* e : header.EntriesOf(recHeightLevel)) {
        CItemData item(typeHeightDatum);
        AddCopy(item, e);
        AppendItem(item);
        ++heights;
    }
    const bool projection = header.FirstEntry(recProjection) != nullptr;
    if (projection) {
        CItemData item(typeProjection);
        // The list sets the order of the blocks within the item, and the first header entry of
        // each kind is the one used.
        for (HeaderRecordId id : {16, 236, 17, 18, 19, 20, 21, 22, 237})
            AddCopy(item, header.FirstEntry(id));
        AppendItem(item);
    }
    std::string text;
    std::int32_t textId = -1;
    header.ReadSettingsText(text, textId);
    geodesyState.settingsText = text;
    geodesyState.settingsTextId = textId;
    // The last argument keeps the views from being told about this item.
    StoreGeodeticText(text, textId, false);

    // Each shift joins two datums, so a connected set without loops has one shift fewer than
    // datums. Three datums with two shifts pass; three with three do not, and valid stays 0.
    if (datums >= 1 && datums == shifts + 1 && heights >= 1 && projection) {
        // If the header's units cannot be applied, the first unit of the table replaces what the
        // unit convention pass had set.
        if (!header.ApplyUnits(units)) {
            units.SetUnit(units.GetUnitName(Zel::SurveyUnits::kFirstUnit),
                          units.GetConvToMeters(Zel::SurveyUnits::kFirstUnit));
        }
        units.SetAngUnit(Zel::AngDegrees);
        geodesyState.valid = SetUpDatumTransformation() ? 1 : 0;
    }
}

// Encodes the text into blob records and keeps them in a single geodetic parent item, replaced if
// present and appended otherwise. An id of -1 asks for a free one, which the caller gets back
// through the reference.
void GeodesySession::StoreGeodeticText(const std::string& text, std::int32_t& id, bool notify)
{
    if (id == -1) {
        // The text travels as object-blob records: take an id that no stored
        // or edited object uses.
        CHdrList used;
        for (const sItemData& item : items)
            for (const sP2Block& b : Blocks(item))
                if (b.type == recBlobDirectory)
                    used.AddEntry(recBlobDirectory, b.length, b.Data());
        // In the geodetic pass of a load the object items are not built yet, so the ids of stored
        // objects must be gathered from the header as well.
        for (const sHdrEntry* e : header.EntriesOf(recBlobDirectory))
            used.AddEntry(recBlobDirectory, e->Size(), e->data.data());
        id = used.GetFreeObjectId();
    }
    ReadGeodeticSetup(text);
    // The text is encoded into a list of its own, and its entries go into the item; the document's
    // header does not receive them here.
    CHdrList encoded;
    encoded.WriteSettingsText(text, id);
    CItemData item(typeGeodeticParent);
    for (const auto& e : encoded.Entries())
        AddCopy(item, e.get());
    sItemData record;
    item.DetachRecord(record);
    const int index = FirstItemOfType(items, typeGeodeticParent);
    if (index < 0) {
        items.push_back(std::move(record));
        if (notify)
            UpdateAllViews(hintInsertItem, static_cast<int>(items.size()) - 1);
        return;
    }
    // Replacing in place keeps the item's index, so the indexes of the other items hold too.
    ReplaceItemRecord(index, std::move(record));
    if (notify)
        UpdateAllViews(hintRefreshItem, index);
}

bool GeodesySession::SetUpDatumTransformation()
{
    // The systems are asked for on each call, so the same header can give another result once they
    // have been read.
    return m_host.geodesy->SetUpDatumTransformation(header, HasGnssSystem());
}

// The geodetic items are set up before the systems are read: a template with a satellite
// navigation system computes on its WGS 84 datum, as it did when it was edited.
void CTamsoraDoc::SetUpDatumTransformationForSystems()
{
    // A set that failed before is not tried again, and without a satellite system the earlier
    // result stands. The pass must follow the systems pass for the question to have an answer.
    if (geodesyState.valid == 1 && HasGnssSystem())
        geodesyState.valid = SetUpDatumTransformation() ? 1 : 0;
}

// Each profile item holds the profile record first and then the points that carry the same first
// word. own is declared here because PassLookup may need a place for a lookup that lasts through
// the whole pass.
void CTamsoraDoc::BuildVelocityProfileItems()
{
    std::optional<HeaderLookup> own;
    HeaderLookup& lookup = PassLookup(own);
    for (const sHdrEntry* e : PassEntriesOf(recSoundVelocity)) {
        CItemData item(typeVelocityProfile);
        AddCopy(item, e);
        // A profile (193) and its points (194) are keyed by their first word.
        for (const sHdrEntry* p : lookup.Where(194, 0, FirstWord(e)))
            if (lookup.Take(p))
                AddCopy(item, p);
        AppendItem(item);
    }
}

// Unless kept.observationEvents is set, the offset for the current time is looked up and compared
// with the stored one, and the user is told of a difference. The item is built last, so it takes
// up a value changed on the way.
void CTamsoraDoc::BuildUtcToGpsItem()
{
    sHdrEntry* stored = PassFirstEntry(recUtcToGps);
    if (!kept.observationEvents) {
        std::int32_t seconds = 18;
        SYSTEMTIME entry;
        // If the lookup fails, the settings and the stored record stay as they are and no message
        // appears.
        if (m_host.leapSeconds->Lookup(m_host.clock->NowUtc(), seconds, entry)) {
            settings.timing.utc2gpsSeconds = seconds;
            settings.timing.utc2gpsTime = CZELTime(entry.wYear, entry.wMonth, entry.wDay, entry.wHour, entry.wMinute,
                                                   static_cast<double>(entry.wSecond));
            // A stored record too short to read counts as 0 seconds, and so differs from a
            // looked-up offset of 18.
            float value = 0.0f;
            if (stored && stored->data.size() >= UtcToGpsRecord::kSize)
                value = UtcToGpsRecord::Read(stored->data).gpsMinusUtc;
            const std::optional<std::int32_t> storedSeconds = WholeSeconds(value);
            // An empty optional is unequal to every number, so a stored value without whole
            // seconds also leads to the message, which then shows 0. Without a stored record there
            // is nothing to compare and no message.
            if (stored && storedSeconds != seconds) {
                const std::string when = TimeText(entry);
                const int storedValue = storedSeconds.value_or(0);
                // A read-only document gets a notice without a question, and its stored record is
                // not changed.
                if (state.readOnly) {
                    Zel::ShowMessage(
                        FormatString(Zel::Strings::GetString(42831).c_str(), when.c_str(), seconds, storedValue),
                        m_host.facts->ApplicationName(), Zel::MB_OK | Zel::MB_ICONWARNING);
                } else {
                    const int answer =
                        Zel::ShowMessage(FormatString(Zel::Strings::GetString(42830).c_str(), when.c_str(), seconds,
                                                      storedValue, seconds),
                                         m_host.facts->ApplicationName(), Zel::MB_YESNO | Zel::MB_ICONWARNING);
                    if (answer == Zel::IDYES) {
                        if (stored->data.size() >= UtcToGpsRecord::kSize) {
                            UtcToGpsRecord{static_cast<float>(seconds)}.WriteTo(stored->data);
                            // This pass runs under the shared lookup and has just changed an
                            // entry's data, so the lookup must rekey it. The pointer is null when
                            // no shared lookup is in use.
                            if (m_sharedLookup)
                                m_sharedLookup->Rekey(stored);
                        }
                        state.modified = true;
                    }
                }
                // Reached after either message, whatever the answer was.
                settings.tree.selection[0] = 139;
            }
        }
    }
    CItemData item(typeUTCtoGPSCorrection);
    if (stored) {
        AddCopy(item, stored);
    } else {
        std::vector<std::uint8_t> r(UtcToGpsRecord::kSize, 0);
        // The new record takes the offset from the settings, which is the looked-up one if the
        // lookup succeeded.
        UtcToGpsRecord{static_cast<float>(settings.timing.utc2gpsSeconds)}.WriteTo(r);
        AddNew(item, recUtcToGps, r);
    }
    AppendItem(item);
}

// Without a stored summary record the item gets a default one, so later code finds a block in it.
void CTamsoraDoc::AddOffsetConventionItem()
{
    CItemData item(typeOffsetConvention);
    if (const sHdrEntry* e = PassFirstEntry(recSummary))
        AddCopy(item, e);
    else
        AddNew(item, Zel::Codecs::SummaryRecord::kId, NewRecord(Zel::Codecs::SummaryRecord{}));
    AppendItem(item);
}

// The three passes that follow attach their records to this item and do nothing without it, so it
// must be appended first.
void CTamsoraDoc::AddGeneralItem()
{
    CItemData item(typeGeneral);
    using Zel::Codecs::LineName;
    if (const sHdrEntry* e = PassFirstEntry(LineName::kId)) {
        AddCopy(item, e);
    } else {
        LineName line;
        line.name = "No line name";
        line.number = 1;
        AddNew(item, LineName::kId, NewRecord(line));
    }
    AppendItem(item);
}

// All line records go in before the waypoint records, whatever their order in the header.
void CTamsoraDoc::AttachGeneralRecords()
{
    const int index = FirstItemOfType(items, typeGeneral);
    if (index < 0)
        return;
    CItemData item(&items[static_cast<std::size_t>(index)]);
    for (const sHdrEntry* e : PassEntriesOf(recLineData))
        AddCopy(item, e);
    for (const sHdrEntry* e : PassEntriesOf(recWaypointData))
        AddCopy(item, e);
    items[static_cast<std::size_t>(index)].blocks = item.Record().blocks;
}

void CTamsoraDoc::AttachOldGeneralRecords()
{
    const int index = FirstItemOfType(items, typeGeneral);
    if (index < 0)
        return;
    CItemData item(&items[static_cast<std::size_t>(index)]);
    // The walk goes by entry rather than by record id, so records of the kinds 2 to 8 keep their
    // stored order among each other.
    for (const auto& e : header.Entries())
        if (e->recordId >= 2 && e->recordId <= 8)
            AddCopy(item, e.get());
    items[static_cast<std::size_t>(index)].blocks = item.Record().blocks;
}

// With kept.observationEvents set, the stored record is attached as it is. Otherwise it is rebuilt
// with the running program's version and operating system.
void CTamsoraDoc::AttachMetaInformation()
{
    const int index = FirstItemOfType(items, typeGeneral);
    if (index < 0)
        return;
    CItemData item(&items[static_cast<std::size_t>(index)]);
    const sHdrEntry* e = PassFirstEntry(recMetaData);
    if (kept.observationEvents) {
        AddCopy(item, e);
    } else {
        using Zel::Codecs::MetaDataProgram;
        // The buffer has the full record size and starts at zero, so a shorter stored record is
        // padded and a longer one cut.
        std::vector<std::uint8_t> r(MetaDataProgram::kSize, 0);
        if (e)
            std::memcpy(r.data(), e->data.data(), std::min(e->data.size(), r.size()));
        const auto& facts = *m_host.facts;
        // Reading first and then replacing two fields lets the rest of the stored program data
        // pass through to the new record.
        MetaDataProgram program = MetaDataProgram::Read(r);
        program.productText =
            Utf8ToAnsi(FormatString("%s (%s)", facts.ProductVersion().c_str(), facts.FileVersion().c_str()));
        static_assert(Zel::Doc::IHostFacts::kOsRecordSize == MetaDataProgram::kOsBlockSize);
        program.osBlock = facts.OsVersionRecord();
        program.WriteTo(r);
        item.AddBlock(MetaDataProgram::kId, r.data(), static_cast<std::int32_t>(r.size()));
        // AddBlock was given bytes alone, so the links and the flag are carried over separately;
        // back() is the block just added.
        if (e) {
            // The rebuilt record keeps the stored record's links.
            auto& b = item.Record().blocks->back();
            b.link = e->link;
            b.secondLink = e->secondLink;
            b.flag = e->flag;
        }
    }
    items[static_cast<std::size_t>(index)].blocks = item.Record().blocks;
}
