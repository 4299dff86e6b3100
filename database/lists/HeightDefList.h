#pragma once
// Height definitions: 16-byte records in block 31; the old blocks 24, 25, 28
// and 30 are converted, moving their references into the owning object.
#include <cstdint>

#include "database/codecs/DefinitionRecords.h"
#include "database/lists/RecordList.h"

class CObsDefList;
class CNodeDefList;
class CObjDefList;

using HeightRecord = FixedRecord<16>;
using HeightDefFields = Zel::Codecs::HeightDefRecord;
inline HeightDefFields ReadFields(const HeightRecord& r) { return HeightDefFields::Read(r.bytes); }
inline std::int32_t HeightSystemIdOf(const HeightRecord& r) { return HeightDefFields::ReadSystemId(r.bytes); }

class CHeightDefList : public CRecordList<HeightRecord, &HeightSystemIdOf> {
public:
    using CRecordList::CRecordList;

    bool WriteBlock(CZELFile& file);
    // Finds block `blockId` (31, or an old one) and reads it; the old forms update the
    // associated ids (and, from block 30, further fields) of the owning objects.
    bool ReadBlock(CZELFile& file, std::int32_t blockId, const CObsDefList* observations = nullptr,
                   const CNodeDefList* nodes = nullptr, CObjDefList* objects = nullptr);
};

// Stored record size of a height block id; 0 for other ids.
std::size_t HeightRecordSizeOfBlock(std::int32_t blockId);
