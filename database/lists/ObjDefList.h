#pragma once
// Object definitions: 384-byte records (version 5) in block 5; older record
// versions 0 to 4 are converted while reading.
#include <cstdint>

#include "database/codecs/DefinitionRecords.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/RecordList.h"

class CHdrList;
class CObsDefList;

// The record, its named fields (through its codec) and its key.
using ObjDefFields = Zel::Codecs::ObjectDefRecord;
using ObjRecord = FixedRecord<ObjDefFields::kSize>;
inline ObjDefFields ReadFields(const ObjRecord& r) { return ObjDefFields::Read(r.bytes); }
inline std::int32_t ObjIdOf(const ObjRecord& r) { return ObjDefFields::ReadId(r.bytes); }

using NodeRecord = FixedRecord<Zel::Codecs::NodeDefRecord::kSize>;  // as the node list declares it

// Stored sizes of object record versions 0 to 5.
std::size_t ObjectRecordSizeOfVersion(int version);
// A record with the defaults of a new object.
ObjRecord InitObjectRecord();

class CObjDefList : public CRecordList<ObjRecord, &ObjIdOf> {
public:
    using CRecordList::CRecordList;

    bool WriteBlock(CZELFile& file);
    // Reads the block whose header is at the current position; `hasHeader` says
    // whether records carry their size and version (else version 2 is assumed).
    bool ReadBlock(CZELFile& file, bool hasHeader);
    // The load fix-up against the header records 197 and 213.
    void FixUp(const CHdrList& header);

    std::int32_t GetReferenceNodeNumber(std::int32_t objectId) const;
    std::int32_t GetObjectType(std::int32_t objectId) const;
    ObjRecord* FindFirstVessel() const;
    // The object of the node of the system's first observation whose node number is
    // not -1 and whose node is not a known-position node.
    ObjRecord* FindObjectOfSystem(std::int32_t systemId, const CObsDefList& observations,
                                  const CNodeDefList& nodes) const;
};
