#pragma once
// Read-only queries over the template's items: items by type, nodes, objects
// and systems, and the datum classification of the geodetic records. None of
// them shows a message; absence is reported by the return value. Pointers
// returned into the item array, the header list or the sub-blocks stay valid
// only until the next change of that array.
#include <cstdint>
#include <string>
#include <vector>

#include "database/items/SystemRelations.h"
#include "document/TemplateModel.h"

// A node of an object with its offsets (CollectObjectNodes).
struct ObjectNodeEntry {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::string name;
};

// One outline of an object (LoadObjectShapes). Vertices are x, y, z in
// survey units.
struct ObjectOutline {
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        bool operator==(const Vertex&) const = default;
    };
    std::int32_t penColor = 0x00FF0000;  // blue as 0x00BBGGRR
    std::int32_t fillColor = 0x00FF0000;
    std::int32_t style = 0;
    std::int32_t visibleFlag = 1;
    bool closed = false;
    std::int32_t shapeType = 3;
    std::int32_t ownView = 10;  // the one view (code) it shows in when it lies in several views' planes; 10 none
    std::vector<Vertex> vertices;

    // Appends the first vertex again when there are at least 3 and the
    // outline is not closed yet.
    void Close();
};

class ItemQueries : public virtual TemplateModel {
public:
    int FindItemIndexByType(std::int32_t itemType) const;
    sSysEntry* FindSystemEntry(std::int32_t systemId);
    const sSysEntry* FindSystemEntry(std::int32_t systemId) const;
    sHdrEntry* FindHeaderEntry(std::int32_t recordId, std::int32_t key1, std::int32_t key2, std::int32_t key3) const;
    int FindNodeItemIndex(std::int32_t nodeId) const;
    std::uint8_t* GetNodeBlock(std::int32_t nodeId) const;
    std::int32_t GetNodeObjectId(int index) const;
    std::string GetNodeName(std::int32_t nodeId) const;
    std::uint8_t* FindVariableNodeByOffset(float x, float y, float z, std::int32_t objectId) const;
    std::int32_t GetReferenceNodeId(std::int32_t objectId) const;
    bool IsNodeAtOrigin(std::int32_t nodeId) const;
    void CollectObjectNodes(std::int32_t objectId, std::vector<ObjectNodeEntry>& nodes) const;

    std::string GetOwnerObjectName(std::int32_t objectId) const;
    std::int32_t GetObjectType(std::int32_t objectId) const;
    static std::int32_t GetObjectIdOfRecord(const sItemData& record);
    bool IsOrdinaryObject(std::int32_t objectId) const;
    bool IsObjectNameUnique(const std::string& name) const;
    int CountObjectsWith(std::int32_t objectType) const;
    static void LoadObjectShapes(std::int32_t objectId, const CHdrList& header, std::vector<ObjectOutline>& outlines);

    // A pure query: the object on which the system sits, -1 when unknown.
    std::int32_t GetSystemObjectId(const sSysEntry& system) const;
    bool HasGnssSystem() const;
    std::int32_t GetFreeInstanceNumber() const;
    // Empty for an index outside the array.
    CSystemRelations GetSystemRelations(int index) const;
    void CollectDriverSettingRecords(std::vector<std::vector<std::uint8_t>>& records, std::int32_t systemId) const;
    void FindTideStationItemsByKey(std::int32_t stationKey, std::vector<int>& indexes) const;

    // Datum classification of the geodetic records.
    std::int32_t FindWgs84DatumId() const;
    bool HasWgs84Datum(int requiredLevel) const;
    bool HasGrs80Datum(int requiredLevel) const;
};
