// The system launcher: runs the system wizard on a new or an existing system
// and stores what it produced.
#include <stdexcept>

#include "database/codecs/ObservationRecords.h"
#include "document/SubBlockFields.h"
#include "document/LauncherRecords.h"
#include "document/SystemEditors.h"
#include "document/TamsoraDoc.h"

using namespace launch;

namespace {

// Words 2 to 4 (observations, systems, targets) of the wizard's copy of the
// id counters go back into the template's counter record.
void StoreIdCounters(const CItemDataArray& items, const std::array<std::int32_t, 5>& counters)
{
    const sP2Block* record = subblockfields::FirstOfType(items, recIdCounters);
    for (int word = 2; word <= 4; ++word)
        subblockfields::SetWord(record, word, counters[static_cast<std::size_t>(word)]);
}

// Every observation of the item takes the first 30 characters of the system's name.
void RenameObservations(const sItemData& item, const sSysEntry& system)
{
    if (!item.blocks)
        return;
    const std::string name = system.RawName();
    for (const sP2Block& block : *item.blocks)
        if (block.type == recObservation && block.data && block.length >= 0)
            Zel::Codecs::ObservationDefinitionRecord::WriteSystemName(block.Bytes(), name);
}

}  // namespace

int EditorLaunchers::EditSystem(int mode, int index, std::int32_t objectId)
{
    if (mode != kModeNew && mode != kModeEdit)
        return -1;
    if (mode == kModeEdit && !items.HoldsIndex(index))
        throw std::invalid_argument("item index out of range");
    sSysEntry before, after;
    if (mode == kModeEdit)
        before = items[static_cast<std::size_t>(index)].sys;

    std::unique_ptr<Zel::Doc::ISystemWizard> wizard =
        m_host.systemEditors->CreateSystemWizard(mode, ForEditors(), index, objectId);
    // The wizard has read the pending choice as it was built.
    relatedChoice.pending = 0;
    int result = -1;
    if (wizard && wizard->RunModal()) {
        SetModifiedFlag();
        sItemData record;
        wizard->Item().DetachRecord(record);
        StoreIdCounters(items, wizard->IdCounters());
        if (mode == kModeNew) {
            items.push_back(std::move(record));
            result = static_cast<int>(items.size()) - 1;
        } else {
            const sItemData& edited = items[static_cast<std::size_t>(index)];
            result = edited.IsSystemItem() && edited.sys.SystemId() == before.SystemId()
                         ? index
                         : items.FindSystemItemIndexById(before.SystemId());
            if (result < 0)
                result = index;
            after = record.sys;
            ReplaceItemRecord(result, std::move(record));
            UpdateAllViews(hintRefreshItem, result);
            UpdateAllViews(hintDeleteSubtree, result);
            // The tree took the old observations out of the items: those stored before the system moved it up.
            if (const int moved = items.FindSystemItemIndexById(after.SystemId()); moved >= 0)
                result = moved;
        }
        std::vector<int> added;
        for (std::unique_ptr<CItemData>& extra : wizard->AdditionalItems()) {
            if (!extra)
                continue;
            sItemData item;
            extra->DetachRecord(item);
            if (mode == kModeEdit)
                RenameObservations(item, after);
            items.push_back(std::move(item));
            added.push_back(static_cast<int>(items.size()) - 1);
        }
        if (mode == kModeNew)
            UpdateAllViews(hintInsertItem, result);
        for (int i : added)
            UpdateAllViews(hintInsertItem, i);
        useAlternateDatum = HasGnssSystem();
        m_host.geodesy->SetUseAlternateDatum(useAlternateDatum);
    }
    UpdateAllViews(hintSelectItem, result);

    if (result != -1) {
        if (mode == kModeNew) {
            // A copy: the systems added from the offer grow the item array.
            const sSysEntry created = items[static_cast<std::size_t>(result)].sys;
            OfferRelatedSystems(created, wizard->ObjectId());
        } else {
            PassChangesToRelatedSystems(before, after);
        }
    }
    systemRelations.Reset();
    return result;
}

void EditorLaunchers::EditOwningSystem(int mode, int index, const std::function<int(int)>& parentIndex)
{
    if ((mode != kModeNew && mode != kModeEdit) || !parentIndex || !items.HoldsIndex(index))
        return;
    // A damaged parent chain must not loop: no walk is longer than the array.
    int node = index;
    for (std::size_t steps = 0; steps < items.size(); ++steps) {
        node = parentIndex(node);
        if (!items.HoldsIndex(node))
            return;
        if (items[static_cast<std::size_t>(node)].IsSystemItem()) {
            EditSystem(mode, node, -1);
            return;
        }
    }
}
