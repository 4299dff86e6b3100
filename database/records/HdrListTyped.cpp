// Typed finders and composite operations over header records.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <unordered_map>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/BlobRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/KeyWords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/RecordedLayouts.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Conversions.h"
#include "database/records/ItemRecord.h"
#include "database/lists/ObjDefList.h"
#include "database/records/HdrList.h"
#include "database/records/SurveyUnitRecord.h"
#include "foundation/charset/Charset.h"
#include "platform/units/SurveyUnits.h"

namespace {

using Zel::Codecs::OutlineHeader;
using Zel::Codecs::OutlineSettings;
// The two outline limits are borrowed from the codec of the old outline record, so that the direct
// byte copies below and OutlineHeader's own count accessors agree on where the points begin and
// how many fit.
constexpr std::size_t kShapePointsOffset = OutlineHeader::kOldPointsOffset;
constexpr std::int32_t kMaxShapePoints = OutlineHeader::kOldMaxPoints;
constexpr std::size_t kObjectRecordSize = ObjRecord::kSize;

using Zel::Codecs::KeyWord;
using Zel::Codecs::ReplaceKeyWord;

}  // namespace

// ---- Finders -------------------------------------------------------------

std::uint8_t* CHdrList::FindRecordByInt(HeaderRecordId id, std::size_t offset, std::int32_t value, bool mod,
                                        std::int32_t* link) const
{
    // With mod, both sides are compared in the form ReduceRecordKey gives them. The sought value
    // is reduced once here and each candidate inside the loop, so two ids that differ only in what
    // the reduction drops count as equal.
    if (mod)
        value = ReduceRecordKey(value);
    for (const auto& e : m_entries) {
        // KeyWord gives an optional. An entry of another type and an entry that yields no word at
        // this offset end up in the same empty case and are skipped, so the search goes on past
        // them.
        const auto word = e->recordId == id ? KeyWord(e->data, offset) : std::nullopt;
        if (!word)
            continue;
        std::int32_t v = *word;
        if (mod)
            v = ReduceRecordKey(v);
        if (v == value) {
            // The link is written on a hit only. After a miss the caller's variable keeps its
            // former value, so the returned pointer has to be tested first.
            if (link)
                *link = e->link;
            // The pointer reaches into the entry's own buffer, so writing through it changes the
            // list, even though the finder is const. It holds until that entry's data is
            // reallocated or the entry is deleted; adding other entries does not move it, as the
            // list holds its entries by pointer.
            return e->data.data();
        }
    }
    return nullptr;
}

// Shared search behind the typed finders: it decodes each entry of one type with Codec and returns
// the first one in list order that match accepts. Duplicates further back are not reported.
template <typename Codec, typename Match>
std::uint8_t* CHdrList::FindFirstOf(HeaderRecordId id, Match match, std::int32_t* link) const
{
    for (sHdrEntry* e : EntriesOf(id)) {
        // The length test comes before the decoding and also gives callers a guarantee: a non-null
        // result has at least Codec::kSize bytes. Callers rely on it when they wrap the bare
        // pointer in a span of that size.
        if (e->data.size() < Codec::kSize || !match(Codec::Read(e->data)))
            continue;
        if (link)
            *link = e->link;
        return e->data.data();
    }
    return nullptr;
}

std::uint8_t* CHdrList::FindRecord13ById(std::int32_t datumId) const
{
    using Zel::geo2::codecs::DatumRecord;
    return FindFirstOf<DatumRecord>(recDatum, [&](const DatumRecord& r) { return r.id == datumId; });
}

std::uint8_t* CHdrList::FindRecord241ById(std::int32_t id) const
{
    using Zel::Codecs::TimeSyncRecord;
    return FindFirstOf<TimeSyncRecord>(TimeSyncRecord::kId, [&](const TimeSyncRecord& r) { return r.systemId == id; });
}

std::uint8_t* CHdrList::FindRecord197ById(std::int32_t objectId) const
{
    using Zel::Codecs::ObjectRecord;
    return FindFirstOf<ObjectRecord>(ObjectRecord::kId, [&](const ObjectRecord& r) { return r.objectId == objectId; });
}

// Node ids are compared in reduced form, unlike the plain comparison for datums and objects. The
// sought key is reduced once outside the match, and the first node with the same reduced id wins.
std::uint8_t* CHdrList::FindRecord201ById(std::int32_t id) const
{
    using Zel::Codecs::VariableNode;
    const std::int32_t key = ReduceRecordKey(id);
    return FindFirstOf<VariableNode>(recVariableNode,
                                     [&](const VariableNode& r) { return ReduceRecordKey(r.nodeId) == key; });
}

std::uint8_t* CHdrList::FindRecord71ById(std::int32_t id) const
{
    using Zel::geo2::codecs::DatumKeyRecord;
    return FindFirstOf<DatumKeyRecord>(Zel::geo2::codecs::blockDatumKey,
                                       [&](const DatumKeyRecord& r) { return r.datumId == id; });
}

// The code is compared with the record's created field, not with an object or system id. The link
// output is passed on, so it too is set on a hit only.
std::uint8_t* CHdrList::FindRecord220ByCode(std::int32_t code, std::int32_t* link) const
{
    using Zel::Codecs::MultibeamRecord;
    return FindFirstOf<MultibeamRecord>(
        MultibeamRecord::kId, [&](const MultibeamRecord& r) { return r.created == code; }, link);
}

std::uint8_t* CHdrList::FindBlobDirectoryByObjectId(std::int32_t objectId) const
{
    using Zel::Codecs::BlobDirectory;
    return FindFirstOf<BlobDirectory>(recBlobDirectory, [&](const BlobDirectory& r) { return r.objectId == objectId; });
}

// Finds a record for a pair of datums in either direction: a search for (1, 2) also returns a
// record stored as (2, 1). A caller for whom the direction matters has to read source and target
// from the result.
std::uint8_t* CHdrList::FindRecordByPair(HeaderRecordId id, std::int32_t a, std::int32_t b) const
{
    for (const auto& e : m_entries) {
        // Only the common head with the two datum ids has to be present, because the same search
        // serves several record types with different bodies.
        if (e->recordId != id || e->data.size() < Zel::geo2::codecs::kShiftHeadSize)
            continue;
        const std::int32_t x = Zel::geo2::codecs::ShiftSource(e->data), y = Zel::geo2::codecs::ShiftTarget(e->data);
        if ((x == a && y == b) || (x == b && y == a))
            return e->data.data();
    }
    return nullptr;
}

// Looks a node up by its second object and its three offsets. The floats are compared exactly, so
// the arguments should be values taken from a record rather than recomputed ones; a NaN matches
// nothing.
std::uint8_t* CHdrList::FindRecord201ByValues(std::int32_t value, float a, float b, float c) const
{
    using Zel::Codecs::VariableNode;
    for (sHdrEntry* e : EntriesOf(recVariableNode)) {
        if (e->data.size() < VariableNode::kSize)
            continue;
        const VariableNode n = VariableNode::Read(e->data);
        if (n.objectId2 == value && n.offset[0] == a && n.offset[1] == b && n.offset[2] == c)
            return e->data.data();
    }
    return nullptr;
}

std::uint8_t* CHdrList::FindShapeRecord(std::int32_t objectId, HeaderRecordId id) const
{
    // A negative object id means any object: the first record of the type is returned without
    // looking at its owner.
    if (objectId < 0) {
        sHdrEntry* e = FirstEntry(id);
        return e ? e->data.data() : nullptr;
    }
    using Zel::Codecs::OutlineHeader;
    for (sHdrEntry* e : EntriesOf(id))
        if (e->data.size() >= OutlineHeader::kSize && OutlineHeader::Read(e->data).objectId2 == objectId)
            return e->data.data();
    return nullptr;
}

// An object can have several recShape records, told apart by slot, so both fields have to match. A
// negative object id skips both tests and gives the first recShape entry.
std::uint8_t* CHdrList::FindShapeDescriptor(std::int32_t objectId, std::int32_t slot) const
{
    if (objectId < 0) {
        sHdrEntry* e = FirstEntry(recShape);
        return e ? e->data.data() : nullptr;
    }
    for (sHdrEntry* e : EntriesOf(recShape)) {
        if (e->data.size() < OutlineSettings::kSize)
            continue;
        const OutlineSettings settings = OutlineSettings::Read(e->data);
        if (settings.objectId == objectId && settings.slot == slot)
            return e->data.data();
    }
    return nullptr;
}

// The low two bits of flags choose which end of a node link is tested: 1 the first node, 2 the
// second, 3 either. With neither bit set the answer is false for each record.
bool CHdrList::IsIdUsedInRecord230(std::int32_t id, int flags, const CHdrSubList* subList) const
{
    auto matches = [&](std::span<const std::uint8_t> r) {
        if (r.size() < 8)
            return false;
        const auto link = Zel::Codecs::NodeLink::Read(r);
        // The first node is compared as it stands, while the second is compared in reduced form on
        // both sides. An id can therefore match as the second node and not as the first.
        if ((flags & 1) && link.firstNodeId == id)
            return true;
        return (flags & 2) && ReduceRecordKey(link.secondNodeId) == ReduceRecordKey(id);
    };
    // A given sublist replaces the list as the place to search. The list's own links are not
    // consulted as well, even when the sublist has no match.
    if (subList)
        return std::any_of(subList->begin(), subList->end(), matches);
    for (const sHdrEntry* e : EntriesOf(recNodeLink))
        if (matches(e->data))
            return true;
    return false;
}

// ---- Shapes and texts ------------------------------------------------------

void CHdrList::ReadObjectShapePoints(std::int32_t objectId, std::vector<std::uint8_t>& points) const
{
    // One rule: the stored object of the current form takes precedence over an
    // old record 166 of the same object.
    points.clear();
    // The path of the current form runs from object id and slot to the descriptor, from there to
    // blobObjectId, and from the blob to the encoded points.
    if (const std::uint8_t* desc = FindShapeDescriptor(objectId, OutlineSettings::kShapePointsSlot)) {
        std::string type;
        std::vector<std::uint8_t> payload;
        ReadObjectBlob(OutlineSettings::Read({desc, OutlineSettings::kSize}).blobObjectId, type, payload);
        // The descriptor alone does not decide. When its blob has another content type or no
        // payload, control falls through to the old record, so an object can still get its old
        // points.
        if (type == kVesselShapeContentType && !payload.empty()) {
            DecodeShapePoints(payload, points);
            return;
        }
    }
    if (const std::uint8_t* shape = FindShapeRecord(objectId)) {
        std::span<const std::uint8_t> r(shape, static_cast<std::size_t>(GetHeaderRecordSize(recObjectOld)));
        const std::int32_t count = OutlineHeader::ReadOldPointCount(r);
        // Old points are copied as they are stored. WriteObjectShapePoints likewise copies the
        // caller's buffer unchanged into the old record, so the in-memory layout of points is that
        // of the old record, and only the blob form needs encoding and decoding.
        points.assign(r.begin() + kShapePointsOffset, r.begin() + kShapePointsOffset + count * kShapePointSize);
    }
}

// Stores the points in whichever form the object already uses. An object with neither a record 267
// nor an old record is left alone, and nothing is created for it.
void CHdrList::WriteObjectShapePoints(std::int32_t objectId, const std::vector<std::uint8_t>& points)
{
    // The buffer length is divided down to whole points, so a trailing partial point is not
    // counted for the old record.
    const std::int32_t count = static_cast<std::int32_t>(points.size() / kShapePointSize);
    // The current form when the object has its record 267, else the old record.
    std::uint8_t* shape = FindShapeRecord(objectId, recObject) ? nullptr : FindShapeRecord(objectId);
    if (shape) {
        std::span<std::uint8_t> r(shape, static_cast<std::size_t>(GetHeaderRecordSize(recObjectOld)));
        // The old record has a fixed number of places, so points beyond kMaxShapePoints are
        // dropped there. The blob form below has no such cut and takes the whole buffer.
        const std::int32_t stored = std::min(count, kMaxShapePoints);
        const std::size_t bytes = static_cast<std::size_t>(stored) * kShapePointSize;
        // The room is checked before the first byte is written, so the exception leaves both the
        // old points and the old count as they were.
        if (r.size() < kShapePointsOffset + bytes)
            throw std::out_of_range("Outline points outside the old outline record");
        std::copy_n(points.begin(), bytes, r.begin() + kShapePointsOffset);
        // The count is written after the points and holds the clipped number. Bytes of a longer
        // former outline may remain behind it, and ReadObjectShapePoints does not reach them
        // because it stops at the count.
        OutlineHeader::WriteOldPointCount(r, stored);
        return;
    }
    if (!FindShapeRecord(objectId, recObject))
        return;
    std::vector<std::uint8_t> bytes;
    EncodeShapePoints(points, bytes);
    if (std::uint8_t* desc = FindShapeDescriptor(objectId, OutlineSettings::kShapePointsSlot)) {
        // The descriptor stays as it is and its blob id is used again: the former blob is deleted
        // and the new one written under the same id, so nothing that refers to the id has to
        // change.
        const std::int32_t blobId = OutlineSettings::Read({desc, OutlineSettings::kSize}).blobObjectId;
        DeleteObjectBlob(blobId);
        WriteObjectBlob(blobId, kVesselShapeContentType, bytes);
        return;
    }
    // First outline of this object in the current form. The id is taken once and used for both the
    // blob and the new descriptor, which is what ties the two together.
    const std::int32_t blobId = GetFreeObjectId();
    WriteObjectBlob(blobId, kVesselShapeContentType, bytes);
    OutlineSettings settings = OutlineSettings::New(objectId);
    settings.blobObjectId = blobId;
    settings.WriteTo({AddEntry(recShape, OutlineSettings::kSize), OutlineSettings::kSize});
}

// Reads the text behind the recWkt record. The outputs are reset at the start, so each early
// return leaves an empty text and -1; the blob id is set only once a text has been decoded.
void CHdrList::ReadSettingsText(std::string& text, std::int32_t& blobObjectId) const
{
    text.clear();
    blobObjectId = -1;
    using Zel::Codecs::SettingsTextRecord;
    const sHdrEntry* e = FirstEntry(recWkt);
    if (!e || e->data.size() < SettingsTextRecord::kSize)
        return;
    const std::int32_t id = SettingsTextRecord::Read(e->data).blobObjectId;
    std::string type;
    std::vector<std::uint8_t> payload;
    ReadObjectBlob(id, type, payload);
    // A blob of another content type counts as no text. The id is then withheld too, so a caller
    // does not take a foreign blob for the settings text.
    if (type != kWkt1ContentType || payload.empty())
        return;
    DecodeText(payload, text);
    blobObjectId = id;
}

// With blobObjectId -1 the id already in the record is kept, or a free one is taken when there is
// no record. Any other value becomes the new id: with 12 in the record and 30 passed in, blob 12
// is deleted, the record is changed to 30 and the text goes into blob 30.
void CHdrList::WriteSettingsText(const std::string& text, std::int32_t blobObjectId)
{
    std::vector<std::uint8_t> bytes;
    EncodeText(text, bytes);
    using Zel::Codecs::SettingsTextRecord;
    if (sHdrEntry* e = FirstEntry(recWkt); e && e->data.size() >= SettingsTextRecord::kSize) {
        SettingsTextRecord r = SettingsTextRecord::Read(e->data);
        // The former blob has to go before r.blobObjectId is overwritten below, as the record is
        // the only place here that knows its id.
        DeleteObjectBlob(r.blobObjectId);
        if (blobObjectId == -1) {
            blobObjectId = r.blobObjectId;
        } else {
            r.blobObjectId = blobObjectId;
            r.WriteTo(e->data);
        }
    } else {
        if (blobObjectId == -1)
            blobObjectId = GetFreeObjectId();
        SettingsTextRecord{blobObjectId}.WriteTo(
            {AddEntry(recWkt, SettingsTextRecord::kSize), SettingsTextRecord::kSize});
    }
    // By now blobObjectId holds the final id in each branch, so one write serves them all.
    WriteObjectBlob(blobObjectId, kWkt1ContentType, bytes);
}

// ---- Objects -------------------------------------------------------------------

void CHdrList::CollectObjectRecords(std::vector<std::vector<std::uint8_t>>& objects) const
{
    // Builds one object definition per outline or bundle record, in list order. The vector is
    // refilled from scratch, and the list itself is only read.
    objects.clear();
    // The height model code is the same for the whole list, so it is worked out once and put into
    // each object. It stays -1 when there is no complete height level record.
    std::int32_t versionedCode = -1;
    using Zel::geo2::codecs::HeightSettings;
    if (const sHdrEntry* h = FirstEntry(recHeightLevel); h && h->data.size() >= HeightSettings::kSize) {
        const HeightSettings settings = HeightSettings::Read(h->data);
        versionedCode = PackModelCodes(settings.input.geoidModel, settings.input.levelModel);
    }

    // Builds one definition from an id, the raw name bytes and an optional record 197. Everything
    // the sources don't supply gets a fixed default, and the buffer starts as zeros, so bytes
    // outside the written fields are defined.
    auto add = [&](std::int32_t objectId, std::span<const std::uint8_t> name, const std::uint8_t* rec197) {
        using Zel::Codecs::ObjectDefRecord;
        std::vector<std::uint8_t> o(kObjectRecordSize, 0);
        ObjectDefRecord f;
        f.size = static_cast<std::int32_t>(kObjectRecordSize);
        f.version = ObjectDefRecord::kVersion;
        f.id = objectId;
        // The name is clipped to the target's capacity before it is converted, because the source
        // field may be wider than the one in the definition.
        f.name = Zel::Codecs::RecordTextFrom(name.first(std::min(name.size(), ObjectDefRecord::kNameCapacity)), 0);
        f.values212.fill(-1);
        f.value224 = -1;
        f.heightModelCode = versionedCode;
        f.index = -1;
        f.value252 = -1;
        f.value256 = 0;
        f.value260 = 5;
        std::int32_t kind = 0;
        if (rec197) {
            const auto r = Zel::Codecs::ObjectRecord::Read({rec197, Zel::Codecs::ObjectRecord::kSize});
            f.heightAboveDraftReference = r.heightAboveDraftReference;
            kind = r.type;
        }
        // A type of 0 means not stated, either because there is no record 197 or because that
        // record holds 0. The id then decides: -1 gives 102, 250 gives 1, 399 gives 2 and 400
        // gives 3. An id outside the listed values, such as 500, stays at 0.
        if (kind == 0) {
            if (objectId == -2)
                kind = 101;
            else if (objectId == -1)
                kind = 102;
            else if (objectId >= 200 && objectId <= 299)
                kind = 1;
            else if (objectId >= 300 && objectId <= 399)
                kind = 2;
            else if (objectId >= 400 && objectId <= 499)
                kind = 3;
        }
        f.type = kind;
        f.pressure = 1.01325f;
        f.density = 1000.0f;
        f.WriteTo(o);
        objects.push_back(std::move(o));
    };

    // The first record 197 of each object id, as FindRecord197ById finds it.
    std::unordered_map<std::int32_t, const std::uint8_t*> record197;
    // One pass builds an index, so the main loop needs no search through the list for each object.
    // try_emplace keeps the first record of an id and ignores later ones. The stored pointers stay
    // good because nothing is added or removed here.
    for (const auto& e : m_entries)
        if (e->recordId == Zel::Codecs::ObjectRecord::kId && e->data.size() >= Zel::Codecs::ObjectRecord::kSize)
            record197.try_emplace(Zel::Codecs::ObjectRecord::Read(e->data).objectId, e->data.data());
    const auto find197 = [&record197](std::int32_t objectId) -> const std::uint8_t* {
        const auto found = record197.find(objectId);
        return found == record197.end() ? nullptr : found->second;
    };

    for (const auto& e : m_entries) {
        switch (e->recordId) {
        // Records 166 to 169 and 267 begin with the outline header.
        case recObjectOld:
        case recObject:
        case recStreamer:
        case recGunArray:
        case recTowedBuoy: {
            const OutlineHeader h = OutlineHeader::Read(e->data);
            // Only the two object types look up a record 197. Streamers, gun arrays and towed
            // buoys pass null, so their type comes from the id ranges alone and a record 197 with
            // the same id does not affect them.
            const bool object = e->recordId == recObjectOld || e->recordId == recObject;
            const std::uint8_t* r197 = object ? find197(h.objectId2) : nullptr;
            add(h.objectId2,
                std::span<const std::uint8_t>(e->data).subspan(OutlineHeader::kNameOffset,
                                                               OutlineHeader::kNameCapacity),
                r197);
            break;
        }
        // Bundles have their own layout, with the id and name in other places, so they are read
        // through their own codec but end in the same definition.
        case recBundle: {
            using Zel::Codecs::BundleRecord;
            add(BundleRecord::Read(e->data).objectId,
                std::span<const std::uint8_t>(e->data).subspan(BundleRecord::kNameOffset, BundleRecord::kNameCapacity),
                nullptr);
        } break;
        default: break;
        }
    }
}

// ---- Units -----------------------------------------------------------------------

bool CHdrList::ApplyUnits(Zel::SurveyUnits& units) const
{
    // The result tells whether the list has a usable unit record, not whether its unit was
    // accepted.
    const sHdrEntry* e = FirstEntry(recSurveyUnit);
    bool found = false;
    if (e && SurveyUnitRecord::Holds(e->data)) {
        found = true;
        // When the stored name and factor are refused, the units go back to metres instead of
        // keeping what the caller had before, and the result is still true.
        if (!units.SetUnit(SurveyUnitRecord::Name(e->data), SurveyUnitRecord::Factor(e->data)))
            units.SetUnit(units.GetUnitName(Zel::UnitMeters), units.GetConvToMeters(Zel::UnitMeters));
    } else {
        units.SetUnit(units.GetUnitName(Zel::UnitMeters), units.GetConvToMeters(Zel::UnitMeters));
    }
    // The angle unit does not come from the record; it is set to degrees on each path.
    units.SetAngUnit(Zel::AngDegrees);
    return found;
}

std::string CHdrList::GetUnitNameText() const
{
    const sHdrEntry* e = FirstEntry(recSurveyUnit);
    if (e && SurveyUnitRecord::Holds(e->data))
        return SurveyUnitRecord::Name(e->data);
    return Zel::SurveyUnits().GetUnitName(Zel::UnitMeters);
}

// ---- Datums ---------------------------------------------------------------------

bool CHdrList::FindWgs84Datum(std::int32_t& datumId, bool allowItrf) const
{
    // Returns the smallest datum id whose record passes the given test, or -1 when none does.
    // Taking the smallest makes the choice independent of the order of the records.
    auto smallest = [&](auto rate) {
        std::int32_t best = -1;
        for (const sHdrEntry* e : EntriesOf(recDatum)) {
            if (e->data.size() < Zel::geo2::codecs::DatumRecord::kSize || !rate(e->data))
                continue;
            const std::int32_t id = Zel::geo2::codecs::DatumRecord::Read(e->data).id;
            if (best == -1 || id < best)
                best = id;
        }
        return best;
    };
    using Record = std::span<const std::uint8_t>;
    // The tests go from strong to weak. A WGS84 rating above 1 wins outright: with datums 3 and 5
    // both rated so, the answer is 3 and no ITRF rating is looked at.
    std::int32_t id = smallest([](Record d) { return ClassifyWgs84Datum(d) > 1; });
    // The ITRF fallback depends on allowItrf: with it a rating above 1 is needed, without it only
    // a rating of exactly 1 will do. The two cases exclude each other, so a datum accepted in one
    // is not accepted in the other.
    if (id == -1 && allowItrf)
        id = smallest([](Record d) { return ClassifyItrfDatum(d) > 1; });
    else if (id == -1)
        id = smallest([](Record d) { return ClassifyItrfDatum(d) == 1; });
    if (id == -1)
        return false;
    // The output is touched on success only.
    datumId = id;
    return true;
}

int CHdrList::GetWgs84DatumIndex(bool allowItrf) const
{
    std::int32_t id = -1;
    // Datum ids count from 1 and indices from 0, so datum 3 has index 2. The result -1 means that
    // there is no such datum.
    return FindWgs84Datum(id, allowItrf) ? id - 1 : -1;
}

void CHdrList::CreateDatumPairRecords()
{
    // One shift record of any pair is enough to leave the list as it is. This only fills in a list
    // without shifts; missing partners of existing shifts are the task of
    // NormalisePairConsistency.
    if (FirstEntry(recDatumShift))
        return;
    const auto datums = EntriesOf(recDatum);
    if (datums.size() < 2)
        return;
    using Zel::geo2::codecs::DatumRecord;
    // The pair comes from the first two datum records in list order, and further datums get no
    // records here. Both ids are read before the loop starts adding entries.
    const std::int32_t a = DatumRecord::Read(datums[0]->data).id, b = DatumRecord::Read(datums[1]->data).id;
    // The four types describe one pair together, so they are created together with the same source
    // and target. FindRecordByPair can then find each of them from the pair.
    for (HeaderRecordId id : {recDatumShift, recDatumShiftParameters, recDatumEpoch, recDatumEpochPair}) {
        const std::int32_t size = GetHeaderRecordSize(id);
        Zel::geo2::codecs::SetShiftDatums({AddEntry(id, size), static_cast<std::size_t>(size)}, a, b);
    }
}

bool CHdrList::ResetDatumReferences(HeaderRecordId id, bool patchOwner)
{
    // The layout is used without a null test, so id has to be a type that has one. The three
    // wrappers below pass such types.
    const Zel::geo2::codecs::DatumReferenceLayout* layout = Zel::geo2::codecs::DatumReferenceLayoutOf(id);
    const int datumCount = CountEntries(recDatum);
    // Without any datum record there is no index to fall back on, so the references are left as
    // they are.
    if (datumCount == 0)
        return false;
    const std::size_t size = static_cast<std::size_t>(GetHeaderRecordSize(id));
    bool changed = false;
    for (sHdrEntry* e : EntriesOf(id)) {
        if (e->data.size() != size)
            continue;
        for (std::size_t k = 0; k < layout->indexOffsets.size(); ++k) {
            const std::size_t at = layout->indexOffsets[k];
            // Indices count from 0, so with two datums 0 and 1 stay while 2 is reset to 0. KeyWord
            // gives an optional, and an empty one compares less than any number, so a place
            // without a word is passed over too.
            if (KeyWord(e->data, at) < datumCount)
                continue;
            Zel::Codecs::SetKeyWord(e->data, at, 0);
            changed = true;
            // The owner key goes with the first index only. Index 0 stands for datum id 1, so the
            // key comes from the record 71 of datum 1. Without such a record the key stays, though
            // the index has been reset.
            if (k == 0 && patchOwner)
                if (const std::uint8_t* r71 = FindRecord71ById(1))
                    Zel::Codecs::SetKeyWord(
                        e->data, layout->keyAt,
                        Zel::geo2::codecs::DatumKeyRecord::Read({r71, Zel::geo2::codecs::DatumKeyRecord::kSize}).key);
        }
    }
    return changed;
}

bool CHdrList::ResetPositioningDatumReferences()
{
    return ResetDatumReferences(Zel::geo2::codecs::blockPositioning, true);
}

bool CHdrList::ResetOldPositioningDatumReferences()
{
    return ResetDatumReferences(Zel::geo2::codecs::blockPositioningOld, true);
}

// Fixed nodes have only their indices reset; their key is left alone.
bool CHdrList::ResetFixedNodeDatumReferences() { return ResetDatumReferences(recFixedNode, false); }

bool CHdrList::SetPairEpoch(double epoch, bool force)
{
    // Years up to 1900.0 stand for no epoch. The same limit is used for the stored value below, so
    // an epoch accepted here is later recognised as set.
    if (epoch <= 1900.0)
        return false;
    bool changed = false;
    using Zel::geo2::codecs::ShiftEpochRecord;
    for (sHdrEntry* e : EntriesOf(recDatumEpochPair)) {
        if (e->data.size() < ShiftEpochRecord::kSize)
            continue;
        ShiftEpochRecord r = ShiftEpochRecord::Read(e->data);
        if (r.kind != 2)
            continue;
        // Without force only unset epochs are filled: a stored 0 becomes the new epoch while a
        // stored 2010.0 stays. The result is true only if a record was written.
        if (force || r.shownEpoch <= 1900.0) {
            r.shownEpoch = epoch;
            r.WriteTo(e->data);
            changed = true;
        }
    }
    return changed;
}

bool CHdrList::SetPairEpochNow(bool force)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    // The broken-down time is UTC, so the epoch does not depend on the time zone of the machine.
    gmtime_r(&t, &tm);
    const int year = tm.tm_year + 1900;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const double days = leap ? 366.0 : 365.0;
    // tm_yday counts from 0, so the start of 1 January gives exactly the year. Noon on 2 July of a
    // 365-day year gives 182 + 43200 / 86400 = 182.5 days, and 182.5 / 365 adds 0.5 to the year.
    const double dayOfYear = tm.tm_yday + (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
    return SetPairEpoch(year + dayOfYear / days, force);
}

void CHdrList::GetRecordWithTexts(std::int32_t ownerId, std::vector<std::uint8_t>& record241,
                                  std::vector<std::uint8_t>& record249, std::vector<std::uint8_t>& record251,
                                  int& found) const
{
    // The three buffers get their full length in zeros whatever is found, so a caller can decode
    // them without checking sizes and uses found to tell real content from blanks.
    record241.assign(72, 0);
    record249.assign(80, 0);
    record251.assign(80, 0);
    // A bit mask of the records found: 1, 2 and 4 in the order of the buffers. A result of 5 means
    // that the first and third were there and the second was not.
    found = 0;
    if (const std::uint8_t* r = FindRecordByInt(recPps, 4, ownerId)) {
        std::copy_n(r, 72, record241.begin());
        found |= 1;
    }
    if (const std::uint8_t* r = FindRecordByInt(recPpsTimeTag, 4, ownerId)) {
        std::copy_n(r, 80, record249.begin());
        found |= 2;
    }
    // This type is searched by the word at byte 8, the two before it by the word at byte 4.
    if (const std::uint8_t* r = FindRecordByInt(recPpsPulse, 8, ownerId)) {
        std::copy_n(r, 80, record251.begin());
        found |= 4;
    }
}

std::int32_t CHdrList::GetDatumIdForItem(const sSysEntry& system) const
{
    // The datum is reached in two steps: the item's three keys lead to a positioning record, and
    // that record's leading word leads to the record 71 that holds the datum id. A break at either
    // step gives -1.
    if (system.SystemType() != stPositionNavigation)
        return -1;
    const std::int32_t k0 = system.SystemKey(0), k1 = system.SystemKey(1), k2 = system.SystemKey(2);
    // The positioning record holds the three keys from its layout's key on.
    using Zel::Codecs::kKeyWordSize;
    auto keysAt = [&](const sHdrEntry& e, std::size_t off) {
        return KeyWord(e.data, off) == k0 && KeyWord(e.data, off + kKeyWordSize) == k1 &&
               KeyWord(e.data, off + 2 * kKeyWordSize) == k2;
    };
    const sHdrEntry* found = nullptr;
    for (const auto& e : m_entries) {
        const auto* layout = Zel::geo2::codecs::DatumReferenceLayoutOf(e->recordId);
        // Fixed nodes have a reference layout too but are not positioning systems, so they are
        // excluded by type. For the others the layout says where the keys start, which lets one
        // loop handle both the old and the current positioning form.
        if (layout && e->recordId != recFixedNode && keysAt(*e, layout->keyAt)) {
            found = e.get();
            break;
        }
    }
    if (!found)
        return -1;
    using Zel::geo2::codecs::DatumKeyRecord;
    const std::uint8_t* r71 =
        FindRecordByInt(Zel::geo2::codecs::blockDatumKey, 0, Zel::Codecs::RecordHead::ReadFirst(found->data));
    return r71 ? DatumKeyRecord::Read({r71, DatumKeyRecord::kSize}).datumId : -1;
}

// Matches the item's first key with the object and its second with the channel. The outputs link
// and code are set only together with a non-null result.
std::uint8_t* CHdrList::FindRecord219ForItem(const sSysEntry& system, std::int32_t& link, std::int32_t& code) const
{
    const std::int32_t type = system.SystemType();
    if (type != stSinglebeamEchosounder && type != stMagnetometer)
        return nullptr;
    using Zel::Codecs::TransducerRecord;
    for (sHdrEntry* e : EntriesOf(TransducerRecord::kId)) {
        if (e->data.size() < TransducerRecord::kSize)
            continue;
        const TransducerRecord t = TransducerRecord::Read(e->data);
        if (t.objectId != system.SystemKey(0) || t.channel != system.SystemKey(1))
            continue;
        link = e->link;
        // The code follows from the record's created field: 0 or less gives 85, a positive value
        // gives 222.
        code = t.created <= 0 ? 85 : 222;
        return e->data.data();
    }
    return nullptr;
}

std::int32_t CHdrList::GetDatumIdForItem(const sItemData& item) const
{
    // Only system items carry the keys that the lookup needs; any other item has no datum here.
    return item.IsSystemItem() ? GetDatumIdForItem(item.sys) : -1;
}

std::uint8_t* CHdrList::FindRecord219ForItem(const sItemData& item, std::int32_t& link, std::int32_t& code) const
{
    return item.IsSystemItem() ? FindRecord219ForItem(item.sys, link, code) : nullptr;
}

// Renames a datum in the datum record and in the records that refer to it. newId should not be in
// use yet: afterwards the references of the two datums could no longer be told apart, so swapping
// two ids needs a third one in between.
void CHdrList::ReplaceDatumId(std::int32_t oldId, std::int32_t newId)
{
    namespace geo = Zel::geo2::codecs;
    // Datum ids are 1-based; the positioning and fixed node records hold 0-based indices.
    auto replaceIndices = [&](sHdrEntry& e) {
        // Changing id 3 into 5 means changing index 2 into 4 here. The layout needs no null test
        // because only the three types listed in the switch below get this far.
        for (std::size_t at : geo::DatumReferenceLayoutOf(e.recordId)->indexOffsets)
            ReplaceKeyWord(e.data, at, oldId - 1, newId - 1);
    };
    for (auto& e : m_entries) {
        switch (e->recordId) {
        case recDatum: ReplaceKeyWord(e->data, geo::DatumRecord::kIdAt, oldId, newId); break;
        case recDatumShift:
        case recDatumShiftParameters:
        case recDatumEpoch:
        case recDatumEpochPair:
            // The renamed datum may stand on either side of a pair, so source and target are both
            // tried.
            ReplaceKeyWord(e->data, geo::AuxiliaryShiftLayout::kSourceAt, oldId, newId);
            ReplaceKeyWord(e->data, geo::AuxiliaryShiftLayout::kTargetAt, oldId, newId);
            break;
        case geo::blockDatumKey: ReplaceKeyWord(e->data, geo::DatumKeyRecord::kDatumIdAt, oldId, newId); break;
        case geo::blockReferenceStation:
            ReplaceKeyWord(e->data, geo::ReferenceStationRef::kDatumIdAt, oldId, newId);
            break;
        case geo::blockPositioningOld:
        case geo::blockFixedNode:
        case geo::blockPositioning: replaceIndices(*e); break;
        default: break;
        }
    }
}

void CHdrList::ReplaceOwnerId(std::int32_t oldId, std::int32_t newId)
{
    for (auto& e : m_entries) {
        // The owner's key leads the records 71, 72, 73, 130 and 205; 258 holds it further on.
        std::size_t off = SIZE_MAX;
        switch (e->recordId) {
        case recDatumKey:
        case recDgpsStation:
        case recPositioningOldest:
        case recGnssPositionZ621n:
        case recPositioningOld: off = Zel::Codecs::kLeadingKeyAt; break;
        case recPositioning: off = Zel::geo2::codecs::DatumReferenceLayoutOf(recPositioning)->keyAt; break;
        default: break;
        }
        // SIZE_MAX marks a type without an owner key. Zero could not serve as the marker, since it
        // is a possible offset for a key that leads its record.
        if (off != SIZE_MAX)
            ReplaceKeyWord(e->data, off, oldId, newId);
    }
}
