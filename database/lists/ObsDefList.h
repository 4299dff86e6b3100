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

using ObsRecord = FixedRecord<240>;

using ObsDefFields = Zel::Codecs::ObservationDefRecord;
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
    ObsRecord* FindBySystem(std::int32_t systemId, std::int32_t type) const { return FindNthBySystem(systemId, type, 1); }
    ObsRecord* FindNthBySystem(std::int32_t systemId, std::int32_t type, int n) const;
    ObsRecord* FindNthByType(std::int32_t type, int n) const;
    // Type, node and second node each tested only when above 0.
    ObsRecord* FindBySystemAndNodes(std::int32_t systemId, std::int32_t type, std::int32_t node,
                                    std::int32_t node2, bool derivedOnly = false) const;
    ObsRecord* FindByTypeAndNodes(std::int32_t type, std::int32_t node, std::int32_t node2,
                                  bool derivedOnly = false) const;
    // The first record whose node (first flag) or second node (second flag) is the node's number.
    ObsRecord* FindByNodeRecord(std::span<const std::uint8_t> node, bool first, bool second) const;
    // The record derived from / deriving `record`: 91 pairs with 51 or 88, 97 with 11.
    ObsRecord* FindPartner(const ObsRecord& record) const;
    // The n-th record of a system that is a position or an attitude observation.
    ObsRecord* FindNthPositionOrAttitude(std::int32_t systemId, int n) const;

    int CountByType(std::int32_t type) const;
    int CountBySystem(std::int32_t systemId) const;
    int CountByNodes(std::int32_t node, std::int32_t node2) const;

    void CopyBySystem(const CObsDefList& source, std::int32_t systemId);
    void CopyByType(const CObsDefList& source, std::int32_t type);
    void CopyByNodePair(const CObsDefList& source, std::int32_t node, std::int32_t node2);
    void CopyByNode(const CObsDefList& source, std::int32_t node, bool first, bool second);
    void CopyWithEmptyThirdText(const CObsDefList& source);
    void CopyByTypeOnObject(const CObsDefList& source, std::int32_t type, std::int32_t objectId,
                            const CNodeDefList& nodes);
    // Records whose two nodes lie on different objects, one of them `objectId`:
    // tested on the first node's object or (bySecond) on the second node's.
    void CopyCrossObject(const CObsDefList& source, std::int32_t objectId, const CNodeDefList& nodes, bool bySecond);

    // For the records of a system, skipping three observation numbers: how many of the
    // two short texts are empty; -1 for a system id below 1 or an empty reference text.
    int CountEmptyShortTexts(std::int32_t systemId, const std::string& reference, const std::int32_t (&skip)[3]) const;
    // Clears each of the two short texts of the system's records that equals `text`.
    void ClearShortTexts(std::int32_t systemId, const std::string& text);
    void RemoveSystemsNotIn(const std::vector<std::int32_t>& systemIds);

    // Tree entries.
    void InsertBySystem(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t systemId, int base) const;
    void InsertByNode(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t node, int base) const;
    // Nodes of an object: observations on any node of `objectId`.
    void InsertByObjectNodes(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t objectId,
                             const CNodeDefList& nodes, int base) const;
};

// Mode 1: every observation under `parent`; mode 0: per system (type 18 always
// skipped, type 16 with `skipOffsetSystems`), systems without observations removed.
void FillObservationTree(int mode, ITreeControl::Handle parent, ITreeControl& tree, const CObsDefList& observations,
                         const CSysDefList& systems, bool skipOffsetSystems);

// Calibration of observation values (constants c1, c2, scale s, quadratic q).
double CalibrateValue(double x, double c1, double c2, double s, double q);
double ReverseCalibrateValue(double y, double c1, double c2, double s, double q);
double CalibrateObservation(const ObsRecord& record, double x);
double ReverseCalibrateObservation(const ObsRecord& record, double y);
double ScaleObservation(const ObsRecord& record, double x);
double ScaleObservation(const CObsDefList& list, std::int32_t number, double x);
double ScaleValue(double x, double s);
// x × u2 / u1 (or x × u1 / u2 with `inverse`) when both sound velocities are set.
double SoundVelocityRatio(const ObsRecord& record, double x, bool inverse = false);
