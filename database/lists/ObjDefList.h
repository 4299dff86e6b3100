#pragma once
// Object definitions: 384-byte records (version 5) in block 5; older record
// versions 0 to 4 are converted while reading.
#include <cstdint>

#include "database/lists/NodeDefList.h"
#include "database/lists/RecordList.h"

class CHdrList;
class CObsDefList;

using ObjRecord = FixedRecord<384>;

namespace ObjField {
constexpr std::size_t Size = 0;
constexpr std::size_t Version = 4;
constexpr std::size_t SubVersion = 5;
constexpr std::size_t Id = 8;
constexpr std::size_t Name = 12;
constexpr std::size_t NameCapacity = 36;
constexpr std::size_t ReferenceNode = 48;
constexpr std::size_t ScannedIds = 92;     // ten int32
constexpr std::size_t AssociatedIds = 132; // ten int32
constexpr std::size_t TideStrategy = 172;   // id of the tide strategy made from an old height definition
constexpr std::size_t Field212 = 212;      // four int32, -1 by default
constexpr std::size_t HeightModelCode = 228;  // versioned code of the height model (-1 without)
constexpr std::size_t Field232 = 232;      // double: the object record's height above the draft reference
constexpr std::size_t Index = 248;
constexpr std::size_t Field252 = 252;
constexpr std::size_t Field256 = 256;
constexpr std::size_t Field260 = 260;
constexpr std::size_t Type = 308;
constexpr std::size_t Field324 = 324;
constexpr std::size_t Pressure = 320;      // single
constexpr std::size_t Density = 328;       // single
}  // namespace ObjField

// Stored sizes of object record versions 0 to 5.
std::size_t ObjectRecordSizeOfVersion(int version);
// A record with the defaults of a new object.
ObjRecord InitObjectRecord();

class CObjDefList : public CRecordList<ObjRecord, ObjField::Id> {
public:
    using CRecordList::CRecordList;

    bool WriteBlock(CZELFile& file);
    // Reads the block whose header is at the current position; `hasHeader` says
    // whether records carry their size and version (else version 2 is assumed).
    bool ReadBlock(CZELFile& file, bool hasHeader);
    // The load fix-up against the header records 197 and 213.
    void FixUp(const CHdrList& header);

    ObjRecord* FindObjectOfNode(std::int32_t nodeNumber, const CNodeDefList& nodes) const;
    const std::uint8_t* FindReferenceNode(std::int32_t objectId, const CNodeDefList& nodes) const;
    // The node itself when its position is zero, else the reference node of its object.
    NodeRecord* ResolvePositionNode(std::int32_t nodeNumber, const CNodeDefList& nodes) const;
    std::int32_t GetReferenceNodeNumber(std::int32_t objectId) const;
    std::int32_t GetObjectType(std::int32_t objectId) const;
    bool HasReferenceNode(std::int32_t nodeNumber) const;
    int CountOfType(std::int32_t objectType) const;
    std::int32_t GetLargestIndex() const;
    std::int32_t GetSmallestIndex() const;
    ObjRecord* FindByIndex(std::int32_t index) const;
    ObjRecord* FindFirstVessel() const;
    ObjRecord* FindFirstPipeBundle() const;
    // The object of the node of the system's first observation whose node number is
    // not -1 and whose node is not a known-position node.
    ObjRecord* FindObjectOfSystem(std::int32_t systemId, const CObsDefList& observations,
                                  const CNodeDefList& nodes) const;
};
