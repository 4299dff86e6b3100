#pragma once
// Anchor definitions (284-byte records in block 39; old 168-byte records in
// block 29) and the output definitions stored inside block 34.
#include <cstdint>
#include <string>
#include <vector>

#include "database/codecs/DefinitionRecords.h"
#include "database/lists/RecordList.h"

using AnchorRecord = FixedRecord<284>;

using AnchorDefFields = Zel::Codecs::AnchorDefRecord;
inline AnchorDefFields ReadFields(const AnchorRecord& r) { return AnchorDefFields::Read(r.bytes); }
inline std::int32_t AnchorIdOf(const AnchorRecord& r) { return AnchorDefFields::ReadId(r.bytes); }

class CAnchorDefList : public CRecordList<AnchorRecord, &AnchorIdOf> {
public:
    using CRecordList::CRecordList;

    bool operator==(const CAnchorDefList& other) const;
    bool operator!=(const CAnchorDefList& other) const { return !(*this == other); }

    void WriteBlock(CZELFile& file);
    // Reads the block whose header is at the current position (39, or 29 converted).
    bool ReadBlock(CZELFile& file);
};

// The anchor's name as UTF-8 (stored in the legacy code page, at most 49 bytes).
std::string GetAnchorName(const AnchorRecord& record);
void SetAnchorName(AnchorRecord& record, const std::string& utf8);

// Whether any of the twelve counters is above 0.
bool HasAnchorCounters(const AnchorRecord& record);

class COutputDef {
public:
    std::int32_t values[4] = {0, 0, 0, 0};

    std::int32_t Id() const { return values[0]; }
    void Reset() { *this = COutputDef{}; }
    bool operator==(const COutputDef&) const = default;

    // Element version byte 1 and four values.
    void Write(CZELFile& file) const;
    // With `hasVersion` a version byte first: 0 gives three values (the fourth 0), 1 four,
    // others leave the element at its defaults. Without it, three values.
    // False on a short read.
    bool Read(CZELFile& file, bool hasVersion);
};

class COutputDefList {
public:
    static constexpr std::uint8_t kListVersion = 2;
    // Counts above this are refused as damaged.
    static constexpr std::int32_t kMaxCount = 10000;

    std::vector<COutputDef> items;

    const COutputDef* FindById(std::int32_t id) const;
    // List version byte 2, int32 count, then each element.
    void WriteBlock(CZELFile& file) const;
    // False for a negative count, a count above 10000, or a short read.
    bool ReadBlock(CZELFile& file, bool hasListVersion);
};
