#pragma once
// Systems of a template served by one driver program: their relations, the
// difference groups of two system records and the copy of those groups, which
// is how an edit of one system is passed on to the related ones.
#include <cstdint>
#include <string>
#include <vector>

#include "database/records/ItemRecord.h"

class CItemDataArray;
class IDriverCatalogue;

// Difference groups of two system records.
enum SystemRecordGroup : std::uint32_t {
    groupIdentity = 0x1,
    groupDriver = 0x2,
    groupPort = 0x4,
    groupIoParameters = 0x8,
    groupTimeTag = 0x10,
    groupLatency = 0x20,
    groupUpdateRate = 0x40,
    groupName = 0x80,
    groupValue692 = 0x100,
    groupSourceIpFilter = 0x200,
};

class CRelatedSystem {
public:
    virtual ~CRelatedSystem() = default;
    sSysEntry record;
    std::int32_t itemIndex = -1;  // -1: a free slot (a driver the template has no system for)
};

class CSystemRelations {
public:
    CSystemRelations() { Reset(); }
    virtual ~CSystemRelations() = default;

    void Reset();
    // Kind 1 all, 2 free slots, 3 linked systems; others count 0.
    std::int32_t CountRelatedSystems(int kind) const;
    // The n-th (from 0) related system of `kind`, or nullptr.
    const CRelatedSystem* GetRelatedSystem(int n, int kind) const;
    std::vector<std::int32_t> GetFreeSlotDriverIds() const;
    CRelatedSystem GetFirstFreeSlot() const;
    bool HasFreeSlotOfType(std::int32_t systemType) const;

    sSysEntry system;
    std::vector<CRelatedSystem> related;
};

class CSystemRelationsFinder {
public:
    CSystemRelationsFinder(CSystemRelations& relations, const sSysEntry& system, const CItemDataArray& items,
                           const IDriverCatalogue& catalogue);
    virtual ~CSystemRelationsFinder() = default;

    void Compute();
    std::string GetListText(int kind) const;
    void GetListLabels(int kind, std::vector<std::string>& labels, std::vector<std::int32_t>& types) const;

private:
    CSystemRelations& m_relations;
    const CItemDataArray& m_items;
    const IDriverCatalogue& m_catalogue;
    bool m_allowTimeSynchronization = false;
};

bool IsRelatedSystem(const sSysEntry& a, const sSysEntry& b, const IDriverCatalogue& catalogue);
std::uint32_t CompareSystemRecords(const sSysEntry& a, const sSysEntry& b);
void CopySystemRecordParts(sSysEntry& destination, const sSysEntry& source, std::uint32_t mask);

// Passes the edit of a system (its record before and after) on to the linked related
// systems of `items`: asks first when the port or the source-IP filter changed,
// otherwise warns and applies. Returns the number of systems changed.
int PassEditToRelatedSystems(CItemDataArray& items, const sSysEntry& before, const sSysEntry& after,
                             const IDriverCatalogue& catalogue);
