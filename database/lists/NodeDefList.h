#pragma once
// Node definitions: 128-byte records in block 38 (older files: 112-byte records in block 6).
#include <cstdint>
#include <string>
#include <vector>

#include "database/codecs/DefinitionRecords.h"
#include "database/codesets/TreeControl.h"
#include "database/lists/RecordList.h"

class CHdrList;
class CObjDefList;

using NodeRecord = FixedRecord<128>;

using NodeDefFields = Zel::Codecs::NodeDefRecord;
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
    int CountByObject(std::int32_t objectId) const;
    bool HasZeroPositionNode(std::int32_t number) const;
    NodeRecord* FirstZeroPositionNode(std::int32_t objectId) const;
    // The node itself when its position is zero, else the reference node of its object.
    NodeRecord* ResolvePositionNode(std::int32_t number, const CObjDefList& objects) const;
    // Copies the nodes of a type, or of an object, from `source`; nodes whose number is
    // present are skipped (numbers below 1 are always copied). True when any was copied.
    bool CopyNodesOfType(const CNodeDefList& source, std::int32_t nodeType, bool emptyFirst);
    bool CopyNodesOfObject(const CNodeDefList& source, std::int32_t objectId, bool emptyFirst);
    // The nodes of an object as a view into this list (not copied, not owned).
    std::vector<NodeRecord*> NodesOfObject(std::int32_t objectId) const;
    // Selection entries (names by GetRecordName) of all nodes, or of one object when
    // `objectId` is above 0; `selected` gets the index of `selectNumber`, -1 when absent.
    std::vector<NodeChoice> GetChoices(std::int32_t objectId, std::int32_t selectNumber, int& selected) const;
    void GetNamesAndNumbers(std::int32_t objectId, std::vector<std::string>& names,
                            std::vector<std::int32_t>& numbers) const;
    void InsertObjectNodes(ITreeControl& tree, ITreeControl::Handle parent, std::int32_t objectId, int base) const;

    // Another node of the same object whose two other coordinates are within 0.001
    // of the given node's; the node itself when none; nullptr when it is not in the list.
    NodeRecord* FindCoincident(std::int32_t number, int axis) const;
    int CountCoincident(std::int32_t number, int axis) const;
    bool SortByAxis(int axis, bool descending);
    bool RebuildInObjectOrder(const CObjDefList& objects, int axis, bool descending);

    // Node links (header record 230): the number of the node of a link between
    // `objectId` and another object (-1 without records 230, 0 when none), their count,
    // and the nodes reachable from a node through the links.
    std::int32_t FindCrossLinkNode(const CHdrList& header, std::int32_t objectId) const;
    int CountCrossLinks(const CHdrList& header, std::int32_t objectId) const;
    void CopyLinkedNodes(const CHdrList& header, std::int32_t number, CNodeDefList& target) const;
};
