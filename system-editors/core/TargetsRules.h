#pragma once
// The rules of the targets page, without widgets: the sub-items a system
// lists (USBL targets, reference stations, transducer nodes), their slots,
// new entries and the check of the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CItemData;

namespace Zel::SystemEditors {

// What the page lists for a system type (2, 13 or 26; others list nothing).
struct TargetListKind {
    std::int32_t itemType = 0;  // 28, 38 or 29; 0 none
    std::string name;           // "USBL Targets", "Reference Stations", "Transducer Nodes"
};
TargetListKind TargetListKindFor(std::int32_t systemType);

// One listed entry.
struct TargetEntry {
    int index = -1;           // in the items array
    std::int32_t nodeId = 0;  // targets and transducer nodes
    std::string slot1, slot2;
    bool olderForm = false;  // a USBL target held in block 128
};
// The entries of the items array that hold the entry block of the kind, in order.
std::vector<TargetEntry> CollectTargets(const std::vector<std::unique_ptr<CItemData>>& items, std::int32_t itemType);

// A new USBL target (item type 28, block 260) and a new transducer node (29, block 171).
std::unique_ptr<CItemData> NewUsblTarget(std::int32_t objectId, std::int32_t number, std::int32_t nodeId);
std::unique_ptr<CItemData> NewTransducerNode(std::int32_t mtxSystemId, std::int32_t nodeId);

// Writes slot texts (at most 10 bytes each) into the block the entry came
// from; slot 2 only with two slots or more (never for transducer nodes).
void SetTargetSlots(CItemData& entry, std::int32_t itemType, std::int32_t slotCount, const std::string& slot1,
                    const std::string& slot2);

// The check of the list when the wizard moves on. `ask` shows a Yes/No
// question and gives true for Yes; `warn` shows a warning. True: go on.
// Slots are compared as pairs, and a Yes to a missing slot goes on to the
// check of repeated slots.
bool CheckTargetList(const std::vector<TargetEntry>& entries, std::int32_t itemType, std::int32_t slotCount,
                     const std::function<bool(const std::string&)>& ask,
                     const std::function<void(const std::string&)>& warn);

}  // namespace Zel::SystemEditors
