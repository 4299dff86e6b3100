#pragma once
// Echosounder definitions: 768-byte records in block 23; files of database
// version below 15 hold the old 568-byte layout, read and written as such.
#include <cstdint>

#include "database/lists/RecordList.h"
#include "database/lists/RecordUpgrades.h"

class CHdrList;

using EsRecord = FixedRecord<kEchosounderSize>;
using EsDefFields = Zel::Codecs::EchosounderListFields;
inline EsDefFields ReadFields(const EsRecord& r) { return EsDefFields::Read(r.bytes); }
inline std::int32_t EsKeyOf(const EsRecord& r) { return EsDefFields::ReadKey(r.bytes); }

class CEsDtmDefList : public CRecordList<EsRecord, &EsKeyOf> {
public:
    static constexpr int kFirstCurrentVersion = 15;
    using CRecordList::CRecordList;

    void WriteBlock(CZELFile& file, int databaseVersion);
    // Reads the block whose header is at the current position.
    bool ReadBlock(CZELFile& file, int databaseVersion);
    // Load-time repair of out-of-range values.
    void Repair(const CHdrList& header);
};
