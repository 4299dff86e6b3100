#pragma once
// System definitions: 776-byte system records in block 43 (older files: 512-byte
// records in block 27, 148-byte records in block 2).
#include <cstdint>
#include <string>

#include "database/codesets/TypeCodes.h"
#include "database/codecs/SystemRecord.h"
#include "database/lists/RecordList.h"

struct sHdrEntry;

inline std::int32_t SystemIdOf(const sSysEntry& s) { return s.SystemId(); }

class CSysDefList : public CRecordList<sSysEntry, &SystemIdOf> {
public:
    using CRecordList::CRecordList;

    // Writes every record, stamped with size 776 and version 2, as block 43.
    bool WriteBlock(CZELFile& file);
    // Reads block 43, else block 27, else block 2, upgrading old records; false
    // when the file holds none of them.
    bool ReadBlock(CZELFile& file);

    // Systems of type 16, 41 or 46 whose key at 68 equals `key`.
    sSysEntry* FindOffsetSystemByKey(std::int32_t key) const { return FindByTypeAndKey(stOffset, key); }
    // The system id of the first system of a type, or of the system named `utf8Name`; -1 when none.
    std::int32_t GetSystemIdOfType(std::int32_t systemType) const;
    std::int32_t GetSystemIdByName(const std::string& utf8Name) const;
    // The system a header entry belongs to; -1 when none.
    std::int32_t GetSystemIdOfEntry(const sHdrEntry* entry) const;
    // Single-type lookups on the system keys (68, 72, 76); -1 when none.
    std::int32_t FindPositionNavigationSystem(std::int32_t k0, std::int32_t k1, std::int32_t k2) const;
    std::int32_t FindUsblSystem(std::int32_t k0, std::int32_t k1) const;
    std::int32_t FindPitchRollHeaveSystem(std::int32_t k0, std::int32_t k1) const;
    std::int32_t FindSinglebeamOrMagnetometerSystem(std::int32_t k0, std::int32_t k1) const;
    std::int32_t FindSinglebeamSystem(std::int32_t k0, std::int32_t k1) const;
    // The smallest unused system id from 1 to 999999; 0 when all are used.
    std::int32_t GetFreeSystemId() const;
    // Makes this list the same length as `other` and copies its records over this list's.
    void AssignRecords(const CSysDefList& other);
    // Appends the ASCII logger system unless a system of its driver exists.
    bool AddAsciiLoggerSystem(std::int32_t& newId);

private:
    sSysEntry* FindByTypeAndKey(std::int32_t type, std::int32_t key) const;
    std::int32_t FindByKeys(std::initializer_list<std::int32_t> types, std::initializer_list<std::int32_t> keys) const;
};
