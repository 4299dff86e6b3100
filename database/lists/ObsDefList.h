#pragma once
// Observation definitions: 240-byte records in block 40 (older files: 200-byte
// records in block 37, 192-byte records in block 4).
#include <cstdint>
#include <string>
#include <vector>

#include "database/codecs/DefinitionRecords.h"
#include "database/codesets/TreeControl.h"
#include "database/lists/RecordList.h"

class CNodeDefList;
class CSysDefList;

// The record, its named fields (through its codec) and its key.
using ObsDefFields = Zel::Codecs::ObservationDefRecord;
using ObsRecord = FixedRecord<ObsDefFields::kSize>;
inline ObsDefFields ReadFields(const ObsRecord& r) { return ObsDefFields::Read(r.bytes); }
inline std::int32_t ObsNumberOf(const ObsRecord& r) { return ObsDefFields::ReadNumber(r.bytes); }

class CObsDefList : public CRecordList<ObsRecord, &ObsNumberOf> {
public:
    using CRecordList::CRecordList;

    // Writes block 40; the working flag of every record is cleared first.
    bool WriteBlock(CZELFile& file);
    // Reads the block whose header is at the current position (40, 37 or 4).
    bool ReadBlock(CZELFile& file);

    ObsRecord* FindByObservationId(std::int32_t id) const;
    // By system, and by type when `type` is above 0; the n-th such record.
    ObsRecord* FindBySystem(std::int32_t systemId, std::int32_t type) const
    {
        return FindNthBySystem(systemId, type, 1);
    }
    ObsRecord* FindNthBySystem(std::int32_t systemId, std::int32_t type, int n) const;
    // Type, node and second node each tested only when above 0.
    ObsRecord* FindBySystemAndNodes(std::int32_t systemId, std::int32_t type, std::int32_t node, std::int32_t node2,
                                    bool derivedOnly = false) const;
    // The record derived from / deriving `record`: 91 pairs with 51 or 88, 97 with 11.
    ObsRecord* FindPartner(const ObsRecord& record) const;

    int CountByType(std::int32_t type) const;
    int CountBySystem(std::int32_t systemId) const;

    void CopyBySystem(const CObsDefList& source, std::int32_t systemId);

    void RemoveSystemsNotIn(const std::vector<std::int32_t>& systemIds);

    // Tree entries.
    void InsertBySystem(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t systemId, int base) const;
};

// Mode 1: every observation under `parent`; mode 0: per system (type 18 always
// skipped, type 16 with `skipOffsetSystems`), systems without observations removed.
void FillObservationTree(int mode, ITreeControl::Handle parent, ITreeControl& tree, const CObsDefList& observations,
                         const CSysDefList& systems, bool skipOffsetSystems);

// Calibration of observation values (constants c1, c2, scale s, quadratic q).
double CalibrateValue(double x, double c1, double c2, double s, double q);
double ReverseCalibrateValue(double y, double c1, double c2, double s, double q);
double CalibrateObservation(const ObsRecord& record, double x);
double ScaleObservation(const ObsRecord& record, double x);
double ScaleObservation(const CObsDefList& list, std::int32_t number, double x);
double ScaleValue(double x, double s);
