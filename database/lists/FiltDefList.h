#pragma once
// Filter definitions: position filters (264-byte records, block 32; older
// versions read from block 32 and block 20) and observation filters (72-byte
// records, block 19).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/lists/RecordList.h"

class CNodeDefList;
namespace Zel {
class SurveyUnits;
class MultiIPCBuffer;
}  // namespace Zel
class CIpcBufferSet;

using PosFilterRecord = FixedRecord<264>;
using ObsFilterRecord = FixedRecord<72>;

// Lengths of the records are in the survey unit of `units` (metres when null).
void InitPositionFilter(PosFilterRecord& record, const Zel::SurveyUnits* units = nullptr);
void NormalizePositionFilter(PosFilterRecord& record, const Zel::SurveyUnits* units = nullptr);
bool IsValidPositionFilter(const PosFilterRecord* record);
void ClearFilterReferences(PosFilterRecord& record, std::uint32_t mask);
void ClearFilterValues(PosFilterRecord& record, std::uint32_t mask);

bool HasAnyComponent(const PosFilterRecord* record);
bool HasHigherComponents(const PosFilterRecord* record);
bool HasComponent2(const PosFilterRecord* record);
bool HasComponent1Or3Only(const PosFilterRecord* record);
bool HasSecondComponents(const PosFilterRecord* record);
bool UsesLevelSettings(const PosFilterRecord* record);
bool IsComponentAllowed(std::uint32_t mask, int index, int count);

double GetFilterLevelValueA(int level, const Zel::SurveyUnits* units = nullptr);
double GetFilterLevelValueB(int level, const Zel::SurveyUnits* units = nullptr);
int GetFilterLevelA(double distance, const Zel::SurveyUnits* units = nullptr);
int GetFilterLevelB(double distance, const Zel::SurveyUnits* units = nullptr);
std::string GetComponentMaskName(std::uint32_t mask);
std::string GetFilterLevelName(double distance, const Zel::SurveyUnits* units = nullptr);
std::string GetFilterLevelText(std::uint32_t mask, double distance, const Zel::SurveyUnits* units = nullptr);

class CFiltDefList {
public:
    static constexpr std::int32_t kBlockId = 32;
    static constexpr std::int32_t kOldBlockId = 20;

    CFiltDefList() = default;
    CFiltDefList(const CFiltDefList& o) { *this = o; }
    CFiltDefList& operator=(const CFiltDefList& o);

    void DeleteAll() { m_records.clear(); }
    std::size_t GetCount() const { return m_records.size(); }
    PosFilterRecord& operator[](std::size_t i) { return *m_records[i]; }
    const PosFilterRecord& operator[](std::size_t i) const { return *m_records[i]; }
    PosFilterRecord* Add(const PosFilterRecord& r);
    bool Remove(const PosFilterRecord* r);

    PosFilterRecord* FindByKeys(std::int32_t key1, std::int32_t key2) const;
    PosFilterRecord* FindForNode(std::int32_t key1, std::int32_t nodeId, const CNodeDefList& nodes) const;
    std::int32_t Compare(const CFiltDefList& other) const;

    bool WriteBlock(CZELFile& file);
    // Reads the block whose header is at the current position. With `peek` every
    // record's version is looked at first; without it every record counts as version 0.
    bool ReadBlock(CZELFile& file, bool peek, const Zel::SurveyUnits* units = nullptr);

    // Record i (from 1) is element i of `buffer`; the count is the element count of buffer - 1.
    // Defined with the other shared-memory exchanges (database/file/IpcListExchange.cpp).
    bool ExportRecords(CIpcBufferSet& set, int buffer) const;
    bool ImportRecords(CIpcBufferSet& set, int buffer);

private:
    std::vector<std::unique_ptr<PosFilterRecord>> m_records;
};

class CObsFiltDefList {
public:
    static constexpr std::int32_t kBlockId = 19;

    CObsFiltDefList() = default;
    CObsFiltDefList(const CObsFiltDefList& o) { *this = o; }
    CObsFiltDefList& operator=(const CObsFiltDefList& o);

    void DeleteAll() { m_records.clear(); }
    std::size_t GetCount() const { return m_records.size(); }
    ObsFilterRecord& operator[](std::size_t i) { return *m_records[i]; }
    const ObsFilterRecord& operator[](std::size_t i) const { return *m_records[i]; }
    ObsFilterRecord* Add(const ObsFilterRecord& r);
    bool Remove(const ObsFilterRecord* r);

    ObsFilterRecord* FindByObservation(std::int32_t observationId) const;
    ObsFilterRecord* FindByKeys(std::int32_t key1, std::int32_t observationId) const;
    void SetEnabled(std::int32_t observationId, bool on);
    std::int32_t Compare(const CObsFiltDefList& other) const;

    bool WriteBlock(CZELFile& file);
    bool ReadBlock(CZELFile& file);
    bool ExportRecords(CIpcBufferSet& set, int buffer) const;
    bool ImportRecords(CIpcBufferSet& set, int buffer);

private:
    std::vector<std::unique_ptr<ObsFilterRecord>> m_records;
};
