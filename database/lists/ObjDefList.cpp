#include "database/lists/ObjDefList.h"

#include "database/codecs/DredgeRecords.h"
#include "database/codesets/RecordNames.h"
#include "database/codesets/TypeCodes.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/ObsDefList.h"
#include "database/records/HdrList.h"

namespace le = Zel::le;
using namespace ObjField;

namespace {

std::int32_t I(const ObjRecord& r, std::size_t off) { return le::I32(r.bytes, off); }

constexpr std::size_t kVersionSizes[] = {28060, 29288, 29296, 29432, 1424, 384};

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
ObjRecord Convert(std::span<const std::uint8_t> raw, int version)
{
    ObjRecord r = InitObjectRecord();
    if (version == 5) {
        std::copy(raw.begin(), raw.end(), r.bytes.begin());
        return r;
    }
    // Object fields up to 171 keep their offsets.
    le::Copy(r.bytes, Id, raw, Id, 172 - Id);
    if (version == 4) {
        // The old height definition sits at 172 to 1247 and 1384 to 1395; the later
        // object fields follow from 1248.
        le::Copy(r.bytes, 172, raw, 1248, 136);
        le::Copy(r.bytes, 308, raw, 1396, 28);
    }
    le::SetI32(r.bytes, Size, static_cast<std::int32_t>(ObjRecord::kSize));
    r.bytes[Version] = 5;
    r.bytes[SubVersion] = 0;
    return r;
}

}  // namespace

std::size_t ObjectRecordSizeOfVersion(int version)
{
    return version >= 0 && version <= 5 ? kVersionSizes[version] : 0;
}

ObjRecord InitObjectRecord()
{
    ObjRecord r;
    le::SetI32(r.bytes, Size, static_cast<std::int32_t>(ObjRecord::kSize));
    r.bytes[Version] = 5;
    for (std::size_t off = Field212; off < Field212 + 16; off += 4)
        le::SetI32(r.bytes, off, -1);
    le::SetI32(r.bytes, Index, -1);
    le::SetI32(r.bytes, Field252, -1);
    le::SetI32(r.bytes, Field256, -1);
    le::SetI32(r.bytes, Field260, 5);
    le::SetF32(r.bytes, Pressure, 1.01325f);
    le::SetF32(r.bytes, Density, 1000.0f);
    return r;
}

bool CObjDefList::WriteBlock(CZELFile& file)
{
    WriteRecords(file, blockObjectDefinitions, [](ObjRecord& r) {
        le::SetI32(r.bytes, Size, static_cast<std::int32_t>(ObjRecord::kSize));
        r.bytes[Version] = 5;
    });
    return true;
}

bool CObjDefList::ReadBlock(CZELFile& file, bool hasHeader)
{
    sBlockHeader header;
    if (!file.ReadBlockHeader(header))
        return false;
    const std::uint64_t start = file.GetPosition();
    const std::uint64_t end = start + std::min<std::uint64_t>(header.DataSize(), file.RemainingBytes());
    std::vector<std::uint8_t> raw;
    while (file.GetPosition() < end) {
        int version = 2;
        if (hasHeader) {
            std::array<std::uint8_t, 8> head{};
            if (file.Read(head.data(), head.size()) != head.size())
                break;
            file.Seek(-8, Zel::File::current);
            const std::int32_t size = le::I32(head, Size);
            const int v = head[4];
            if ((v == 5 && size == 384) || (v == 4 && size == 1424) || (v == 3 && size == 29432))
                version = v;
        }
        const std::size_t size = ObjectRecordSizeOfVersion(version);
        if (file.GetPosition() + size > end)
            break;
        raw.resize(size);
        if (file.Read(raw.data(), size) != size)
            break;
        ObjRecord r = Convert(raw, version);
        if (I(r, Type) == 0)
            le::SetI32(r.bytes, Type, KindFromId(I(r, Id)));
        Add(r);
    }
    return true;
}

void CObjDefList::FixUp(const CHdrList& header)
{
    for (auto& p : m_records) {
        ObjRecord& r = *p;
        const std::int32_t id = I(r, Id);
        const std::uint8_t* r197 = header.FindRecord197ById(id);
        const std::uint8_t* r213 = header.FindRecordByInt(recSquatParameters, 0, id);  // its objectId
        using Zel::Codecs::ObjectRecord;
        const ObjectRecord o197 = r197 ? ObjectRecord::Read({r197, ObjectRecord::kSize}) : ObjectRecord{};

        if (r197 && o197.type != 0)
            le::SetI32(r.bytes, Type, o197.type);
        else if (I(r, Type) == 0)
            le::SetI32(r.bytes, Type, KindFromId(id));

        const bool vessel = IsVesselObjectType(I(r, Type));
        if (!vessel || !r197) {
            le::SetI32(r.bytes, Field256, -1);
        } else {
            if (I(r, Field256) == -1)
                le::SetI32(r.bytes, Field256, 0);
            le::SetF64(r.bytes, Field232, o197.heightAboveDraftReference);
        }
        if (!vessel || !r213)
            le::SetI32(r.bytes, Field212, -1);
        else if (I(r, Field212) != -1)
            le::SetI32(r.bytes, Field212,
                       Zel::Codecs::SquatParameters::Read({r213, Zel::Codecs::SquatParameters::kSize}).method);

        if (I(r, AssociatedIds) == 0) {
            std::size_t next = AssociatedIds;
            for (std::size_t off = ScannedIds; off < ScannedIds + 40 && next < AssociatedIds + 40; off += 4) {
                const std::int32_t v = I(r, off);
                if (v > 1000000) {
                    le::SetI32(r.bytes, next, v + 2);
                    next += 4;
                }
            }
        }
        if (le::F32(r.bytes, Density) == 0.0f)
            le::SetF32(r.bytes, Density, 1000.0f);
    }
}

ObjRecord* CObjDefList::FindObjectOfNode(std::int32_t nodeNumber, const CNodeDefList& nodes) const
{
    const std::int32_t objectId = nodes.GetObjectId(nodeNumber);
    return objectId == -1 ? nullptr : FindById(objectId);
}

const std::uint8_t* CObjDefList::FindReferenceNode(std::int32_t objectId, const CNodeDefList& nodes) const
{
    const ObjRecord* o = FindById(objectId);
    if (!o)
        return nullptr;
    const NodeRecord* n = nodes.FindById(I(*o, ReferenceNode));
    return n ? n->data() : nullptr;
}

NodeRecord* CObjDefList::ResolvePositionNode(std::int32_t nodeNumber, const CNodeDefList& nodes) const
{
    NodeRecord* node = nodes.FindById(nodeNumber);
    if (!node || nodes.HasZeroPositionNode(nodeNumber))
        return node;
    const ObjRecord* o = FindById(nodes.GetObjectId(nodeNumber));
    return o ? nodes.FindById(I(*o, ReferenceNode)) : nullptr;
}

std::int32_t CObjDefList::GetReferenceNodeNumber(std::int32_t objectId) const
{
    const ObjRecord* o = FindById(objectId);
    return o ? I(*o, ReferenceNode) : -1;
}

std::int32_t CObjDefList::GetObjectType(std::int32_t objectId) const
{
    const ObjRecord* o = FindById(objectId);
    return o ? I(*o, Type) : -1;
}

bool CObjDefList::HasReferenceNode(std::int32_t nodeNumber) const
{
    return FindFirst([=](const ObjRecord& r) { return I(r, ReferenceNode) == nodeNumber; }) != nullptr;
}

int CObjDefList::CountOfType(std::int32_t objectType) const
{
    return CountIf([=](const ObjRecord& r) { return I(r, Type) == objectType; });
}

std::int32_t CObjDefList::GetLargestIndex() const
{
    std::int32_t largest = -1;
    for (const auto& r : m_records)
        largest = std::max(largest, I(*r, Index));
    return largest;
}

std::int32_t CObjDefList::GetSmallestIndex() const
{
    std::int32_t smallest = -1;
    for (const auto& r : m_records) {
        const std::int32_t v = I(*r, Index);
        if (v != -1 && (smallest == -1 || v < smallest))
            smallest = v;
    }
    return smallest;
}

ObjRecord* CObjDefList::FindByIndex(std::int32_t index) const
{
    return FindFirst([=](const ObjRecord& r) { return I(r, Index) == index; });
}

ObjRecord* CObjDefList::FindFirstVessel() const
{
    if (ObjRecord* r = FindFirst([](const ObjRecord& o) { return IsVesselObject(o.data()) && I(o, Id) == 1; }))
        return r;
    if (ObjRecord* r = FindFirst([](const ObjRecord& o) { return IsVesselObject(o.data()); }))
        return r;
    return m_records.empty() ? nullptr : m_records.front().get();
}

ObjRecord* CObjDefList::FindFirstPipeBundle() const
{
    return FindFirst([](const ObjRecord& o) { return IsPipeBundleObject(o.data()); });
}

ObjRecord* CObjDefList::FindObjectOfSystem(std::int32_t systemId, const CObsDefList& observations,
                                           const CNodeDefList& nodes) const
{
    for (const auto& obs : observations) {
        if (le::I32(obs->bytes, ObsField::SystemId) != systemId)
            continue;
        const std::int32_t number = le::I32(obs->bytes, ObsField::Node);
        if (number == -1)
            continue;
        const NodeRecord* node = nodes.FindById(number);
        if (!node || IsKnownPositionNode(node->data()))
            continue;
        return FindById(le::I32(node->bytes, NodeField::ObjectId));
    }
    return nullptr;
}
