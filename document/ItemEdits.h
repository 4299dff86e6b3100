#pragma once
// The small edits of the item list: replacing and deleting an item, the write
// that goes with a dredging system, and the remembered selection.
#include <cstdint>

#include "document/ItemQueries.h"

class ItemEdits : public virtual TemplateModel, protected virtual ItemQueries {
public:
    // The explicit write that goes with a dredging system (type 29): word 2
    // of the 225 record of the system's own item takes the object id found
    // through its node. True when a record was changed.
    bool StoreDredgeObjectId(const sSysEntry& system);

    bool ReplaceItemRecord(int index, sItemData record);
    bool DeleteItem(int index);

    bool RememberItemKeys(int index);
    bool MatchesRememberedItem(int index, std::int32_t& treeHandle) const;
};
