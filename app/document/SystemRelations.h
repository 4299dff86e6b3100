#pragma once
// Related systems: the system items that share a system's driver program and
// connection, and the drivers of other families served by the same program
// that the template could add.
#include <cstdint>
#include <vector>

#include "database/items/ItemSearch.h"

class CDriversIO;

struct CRelatedSystem {
    sSysEntry record;
    std::int32_t itemIndex = -1;  // -1: not in the template yet (addable)
};

class CSystemRelations {
public:
    enum Kind : int { kindAll = 1, kindAddable = 2, kindExisting = 3 };

    void Reset();
    int CountRelatedSystems(int kind) const;
    // The n-th (from 0) entry of a kind; null past the end.
    const CRelatedSystem* GetRelated(int n, int kind) const;

    sSysEntry reference;
    std::vector<CRelatedSystem> entries;
    // The choice the system wizard takes for a new system.
    std::int32_t pendingSystemType = 0;
    std::int32_t pendingFlag = 0;

private:
    static bool IsOfKind(const CRelatedSystem& entry, int kind);
};

// Fills `relations` for a reference system record from the item array and
// the driver catalogue.
class CSystemRelationsFinder {
public:
    CSystemRelationsFinder(CSystemRelations& relations, const sSysEntry& reference, const CItemDataArray& items,
                           const CDriversIO& drivers);
};
