#pragma once
// Node definitions: 128-byte records in block 38 (older files: 112-byte records in block 6).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/codecs/DefinitionRecords.h"
#include "database/codesets/TreeControl.h"
#include "database/lists/RecordList.h"

class CHdrList;

// The record, its named fields (through its codec) and its key.
using NodeDefFields = Zel::Codecs::NodeDefRecord;
using NodeRecord = FixedRecord<NodeDefFields::kSize>;
inline NodeDefFields ReadFields(const NodeRecord& r) { return NodeDefFields::Read(r.bytes); }
inline std::int32_t NodeNumberOf(const NodeRecord& r) { return NodeDefFields::ReadNumber(r.bytes); }

// An entry of a node selection list: the node's name and number.
struct NodeChoice {
    std::string text;
    std::int32_t number = 0;
};

class CNodeDefList : public CRecordList<NodeRecord, &NodeNumberOf> {
public:
    using CRecordList::CRecordList;
    // Copies of `other`'s records (all, or those of `objectId`); with `keep` the
    // records already held stay.
    void CopyFrom(const CNodeDefList& other, bool keep);
    void CopyFrom(const CNodeDefList& other, bool keep, std::int32_t objectId);
    using CRecordList::CopyFrom;

    bool WriteBlock(CZELFile& file);
    // Reads the block whose header is at the current position (38 or 6).
    bool ReadBlock(CZELFile& file);

    NodeRecord* FindByLinkId(std::int32_t linkId) const;
    // Satellite number of a node of type 5: 0 for numbers below 1, -1 when absent.
    std::int32_t GetSatelliteNumber(std::int32_t number) const;
    std::int32_t GetObjectId(std::int32_t number) const;
    // The nodes of an object as a view into this list (not copied, not owned).
    std::vector<NodeRecord*> NodesOfObject(std::int32_t objectId) const;
    // Selection entries (names by GetRecordName) of all nodes, or of one object when
    // `objectId` is above 0; `selected` gets the index of `selectNumber`, -1 when absent.
    std::vector<NodeChoice> GetChoices(std::int32_t objectId, std::int32_t selectNumber, int& selected) const;

    // Another node of the same object whose two other coordinates are within 0.001
    // of the given node's; the node itself when none; nullptr when it is not in the list.
    NodeRecord* FindCoincident(std::int32_t number, int axis) const;
    int CountCoincident(std::int32_t number, int axis) const;
    bool SortByAxis(int axis, bool descending);
    // Sorts by the axis, then regroups the nodes object by object in the order of
    // `objectIds`, then by node type; false (nothing done) below two objects or nodes.
    bool RebuildInObjectOrder(std::span<const std::int32_t> objectIds, int axis, bool descending);

    // Node links (header record 230): the number of the node of a link between
    // `objectId` and another object (-1 without records 230, 0 when none), their count,
    // and the nodes reachable from a node through the links.
    std::int32_t FindCrossLinkNode(const CHdrList& header, std::int32_t objectId) const;
    int CountCrossLinks(const CHdrList& header, std::int32_t objectId) const;
    void CopyLinkedNodes(const CHdrList& header, std::int32_t number, CNodeDefList& target) const;
};
