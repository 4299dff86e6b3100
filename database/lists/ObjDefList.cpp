/*
 * Keeps the object definitions: reads the block's records in any of several layouts, brings them
 * to the current one, and writes them back. ReadBlock determines the version record by record and
 * ConvertObjDef lays old fields over the defaults of InitObjectRecord. FixUp then completes the
 * objects from header records, so it has to run after both the list and the header are loaded.
 * Finding the object behind a system goes through the observations and the node list.
 */
#include "database/lists/ObjDefList.h"

#include "database/codecs/DredgeRecords.h"
#include "database/codesets/RecordNames.h"
#include "database/codesets/TypeCodes.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/ObsDefList.h"
#include "database/records/HdrList.h"

namespace {

// Indexed by record version 0 to 5. The sizes do not grow steadily, as version 4 is far smaller
// than version 3.
constexpr std::size_t kVersionSizes[] = {28060, 29288, 29296, 29432, 1424, ObjDefFields::kSize};

// Fallback for objects stored without a type: id 250 gives 1, id 350 gives 2, and an id outside
// the listed values and ranges stays at 0.
std::int32_t KindFromId(std::int32_t id)
{
    if (id == -2)
        return 101;
    if (id == -1)
        return 102;
    if (id >= 200 && id <= 299)
        return 1;
    if (id >= 300 && id <= 399)
        return 2;
    if (id >= 400 && id <= 499)
        return 3;
    return 0;
}

// Converts a stored record of `version` into the current layout.
ObjRecord ConvertObjDef(std::span<const std::uint8_t> raw, int version)
{
    // Starting from the defaults gives sensible values to fields that an old layout does not
    // supply. A current record overwrites them all.
    ObjRecord r = InitObjectRecord();
    if (version == ObjDefFields::kVersion) {
        std::copy(raw.begin(), raw.end(), r.bytes.begin());
        return r;
    }
    EditFields(r, [&](ObjDefFields& f) {
        ObjDefFields::ReadOld(raw, version, f);
        // Stamped after ReadOld, so the result carries the current size and version whatever the
        // old record held.
        f.size = static_cast<std::int32_t>(ObjRecord::kSize);
        f.version = ObjDefFields::kVersion;
        f.subVersion = 0;
    });
    return r;
}

}  // namespace

std::size_t ObjectRecordSizeOfVersion(int version) { return version >= 0 && version <= 5 ? kVersionSizes[version] : 0; }

ObjRecord InitObjectRecord()
{
    ObjRecord r;
    EditFields(r, [](ObjDefFields& f) {
        f.size = static_cast<std::int32_t>(ObjRecord::kSize);
        f.version = ObjDefFields::kVersion;
        // FixUp treats -1 in the first of these values as a setting to leave alone, so it must not
        // start at 0.
        f.values212.fill(-1);
        f.value224 = -1;
        f.index = -1;
        f.value252 = -1;
        f.value256 = -1;
        f.value260 = 5;
        f.pressure = 1.01325f;
        f.density = 1000.0f;
    });
    return r;
}

bool CObjDefList::WriteBlock(CZELFile& file)
{
    WriteRecords(file, blockObjectDefinitions, [](ObjRecord& r) {
        EditFields(r, [](ObjDefFields& f) {
            f.size = static_cast<std::int32_t>(ObjRecord::kSize);
            f.version = ObjDefFields::kVersion;
        });
    });
    return true;
}

bool CObjDefList::ReadBlock(CZELFile& file, bool hasHeader)
{
    sBlockHeader header;
    if (!file.ReadBlockHeader(header))
        return false;
    const std::uint64_t start = file.GetPosition();
    // The end is limited to what the file still holds, so a header that promises too much cannot
    // lead past the end of the file.
    const std::uint64_t end = start + std::min<std::uint64_t>(header.DataSize(), file.RemainingBytes());
    std::vector<std::uint8_t> raw;
    while (file.GetPosition() < end) {
        // Version 2 is assumed when the records have no head of their own, or when the head does
        // not hold a matching version and size.
        int version = 2;
        if (hasHeader) {
            std::array<std::uint8_t, 8> head{};
            if (file.Read(head.data(), head.size()) != head.size())
                break;
            // The head is part of the record, so the position goes back to let the full read below
            // include it.
            file.Seek(-static_cast<std::int64_t>(head.size()), Zel::File::current);
            std::int32_t size = 0;
            int v = 0;
            ObjDefFields::ReadHead(head, size, v);
            // Both values must agree: version 4 with size 1424 is accepted, while version 4 with
            // size 1000 is read as a version 2 record of 29296 bytes. The sign test comes before
            // the cast to an unsigned size.
            if (v >= 3 && v <= ObjDefFields::kVersion && size >= 0 &&
                ObjectRecordSizeOfVersion(v) == static_cast<std::size_t>(size))
                version = v;
        }
        const std::size_t size = ObjectRecordSizeOfVersion(version);
        // An incomplete record at the end is dropped, and the records read before it are kept.
        if (file.GetPosition() + size > end)
            break;
        raw.resize(size);
        if (file.Read(raw.data(), size) != size)
            break;
        ObjRecord r = ConvertObjDef(raw, version);
        EditFields(r, [](ObjDefFields& f) {
            if (f.type == 0)
                f.type = KindFromId(f.id);
        });
        Add(r);
    }
    return true;
}

void CObjDefList::FixUp(const CHdrList& header)
{
    for (auto& p : m_records) {
        ObjRecord& r = *p;
        EditFields(r, [&](ObjDefFields& f) {
            const std::int32_t id = f.id;
            const std::uint8_t* r197 = header.FindRecord197ById(id);
            const std::uint8_t* r213 = header.FindRecordByInt(recSquatParameters, 0, id);  // its objectId
            using Zel::Codecs::ObjectRecord;
            const ObjectRecord o197 = r197 ? ObjectRecord::Read({r197, ObjectRecord::kSize}) : ObjectRecord{};

            // The type in record 197 wins if it is set, then the object's own type, and the id
            // range is the last resort.
            if (r197 && o197.type != 0)
                f.type = o197.type;
            else if (f.type == 0)
                f.type = KindFromId(id);

            const bool vessel = IsVesselObjectType(f.type);
            if (!vessel || !r197) {
                f.value256 = -1;
            } else {
                // Only an unset value becomes 0; a value already stored for a vessel is kept.
                if (f.value256 == -1)
                    f.value256 = 0;
                f.heightAboveDraftReference = o197.heightAboveDraftReference;
            }
            // The method comes from the squat record, but a stored -1 stays even when that record
            // exists.
            if (!vessel || !r213)
                f.values212[0] = -1;
            else if (f.values212[0] != -1)
                f.values212[0] = Zel::Codecs::SquatParameters::Read({r213, Zel::Codecs::SquatParameters::kSize}).method;

            // Runs only while the first slot is empty, so ids already associated are kept. Scanned
            // ids above 1000000 are taken in order with 2 added, for example 1000005 becomes
            // 1000007, until the slots are full.
            if (f.associatedIds[0] == 0) {
                std::size_t next = 0;
                for (std::size_t i = 0; i < f.scannedIds.size() && next < f.associatedIds.size(); ++i) {
                    const std::int32_t v = f.scannedIds[i];
                    if (v > 1000000)
                        f.associatedIds[next++] = v + 2;
                }
            }
            // A density of zero gets the same default as a new record.
            if (f.density == 0.0f)
                f.density = 1000.0f;
        });
    }
}

std::int32_t CObjDefList::GetReferenceNodeNumber(std::int32_t objectId) const
{
    const ObjRecord* o = FindById(objectId);
    return o ? ReadFields(*o).referenceNode : -1;
}

// -1 means the object is not in the list, while 0 is an object whose type is not known.
std::int32_t CObjDefList::GetObjectType(std::int32_t objectId) const
{
    const ObjRecord* o = FindById(objectId);
    return o ? ReadFields(*o).type : -1;
}

ObjRecord* CObjDefList::FindFirstVessel() const
{
    // The vessel with id 1 is preferred over earlier vessels in the list.
    if (ObjRecord* r = FindFirst([](const ObjRecord& o) { return IsVesselObject(o.Bytes()) && ReadFields(o).id == 1; }))
        return r;
    if (ObjRecord* r = FindFirst([](const ObjRecord& o) { return IsVesselObject(o.Bytes()); }))
        return r;
    // Without a vessel the first object of any type is returned, so a caller that needs a vessel
    // must check the type.
    return m_records.empty() ? nullptr : m_records.front().get();
}

ObjRecord* CObjDefList::FindObjectOfSystem(std::int32_t systemId, const CObsDefList& observations,
                                           const CNodeDefList& nodes) const
{
    for (const auto& obs : observations) {
        const ObsDefFields o = ReadFields(*obs);
        if (o.systemId != systemId)
            continue;
        const std::int32_t number = o.node;
        if (number == -1)
            continue;
        const NodeRecord* node = nodes.FindById(number);
        // Nodes that are missing or that IsKnownPositionNode accepts do not identify the owner, so
        // the search goes on with the next observation.
        if (!node || IsKnownPositionNode(node->Bytes()))
            continue;
        // The first usable node decides. If its object is not in the list the result is null, and
        // later observations are not tried.
        return FindById(ReadFields(*node).objectId);
    }
    return nullptr;
}
