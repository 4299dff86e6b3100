// Launchers of the general settings, the UTC-to-GPS correction, velocity
// profiles, links and reference stations, and the combo-box launchers.
#include <stdexcept>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/LauncherRecords.h"
#include "document/PassTools.h"
#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"

using namespace subblockfields;
using namespace launch;
using Zel::Codecs::IdCountersRecord;
using Zel::Doc::EditedItem;
using Zel::Doc::EditorEnd;

namespace {

bool IsNewOrEdit(int mode) { return mode == kModeNew || mode == kModeEdit; }

// Reads the id of a node item that was just stored: the fixed node block is tried first, then the
// variable node block.
std::int32_t NewNodeId(const sItemData& item)
{
    if (const sP2Block* b = Block(item, recFixedNode))
        return FieldOf(b, &Zel::geo2::codecs::FixedNodeRecord::id, -1);
    return FieldOf(Block(item, recVariableNode), &Zel::Codecs::VariableNode::nodeId, -1);
}

}  // namespace

// ---- Shared pieces ------------------------------------------------------------------

EditorContext EditorLaunchers::ForEditors() { return EditorContext{*this, *this, *this, *this, *this, *this, *this}; }

// Throws instead of returning a value, so the launchers call it before an editor opens and before
// they index `items`.
void EditorLaunchers::RequireItemIndex(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw std::invalid_argument("item index out of range");
}

// Returns the index of the new last item: with 5 items before the call, the result is 5. The item
// is in the list before the views are told, so they can look it up by that index.
int EditorLaunchers::AppendRecord(sItemData record, bool notify)
{
    items.push_back(std::move(record));
    const int index = static_cast<int>(items.size()) - 1;
    if (notify)
        UpdateAllViews(hintInsertItem, index);
    return index;
}

// Common end of the item launchers. Returns the index of the stored item, or -1 when the editor
// was cancelled or brought no item; the document is then not marked as modified. `index` matters
// only for an edit, since a new item goes to the end.
int EditorLaunchers::StoreEditedItem(EditedItem& edit, int mode, int index)
{
    if (!edit.Finished())
        return -1;
    SetModifiedFlag();
    sItemData record;
    edit.item->DetachRecord(record);
    if (mode == kModeNew)
        return AppendRecord(std::move(record), true);
    ReplaceItemRecord(index, std::move(record));
    UpdateAllViews(hintRefreshItem, index);
    return index;
}

// The counter holds the last id given out, so a counter of 12 gives 13 and is set to 13 at once.
// Each call uses up an id, even if no node is stored afterwards.
std::int32_t EditorLaunchers::TakeNextNodeId()
{
    const sP2Block* counters = FirstOfType(items, IdCountersRecord::kId);
    const std::int32_t id = FieldOf(counters, &IdCountersRecord::nodes, 0) + 1;
    SetField(counters, &IdCountersRecord::nodes, id);
    return id;
}

// ---- General settings -----------------------------------------------------------------

void EditorLaunchers::EditGeneral()
{
    EditedItem edit = m_host.itemEditors->RunGeneralSheet(ForEditors());
    if (edit.Finished()) {
        SetModifiedFlag();
        sItemData record;
        edit.item->DetachRecord(record);
        const int index = FindItemIndexByType(typeGeneral);
        ReplaceItemRecord(index, std::move(record));
        UpdateAllViews(hintRefreshItem, index);
    }
    // Runs after a cancelled sheet as well.
    RunFollowUpEditors();
}

// ---- Small items ----------------------------------------------------------------------

void EditorLaunchers::EditUtcToGpsCorrection(int mode, int index)
{
    if (!IsNewOrEdit(mode))
        return;
    using Zel::Codecs::UtcToGpsRecord;
    const sP2Block* record = FirstOfType(items, UtcToGpsRecord::kId);
    // The record's value, fraction included, comes first; the whole seconds of the settings serve
    // when the record gives none.
    float seconds = FieldOf(record, &UtcToGpsRecord::gpsMinusUtc, static_cast<float>(settings.timing.utc2gpsSeconds));
    if (m_host.itemEditors->RunUtcToGpsDialog(seconds) == EditorEnd::Finish) {
        SetModifiedFlag();
        SetField(record, &UtcToGpsRecord::gpsMinusUtc, seconds);
        // A value outside the integer range keeps the whole seconds in use.
        settings.timing.utc2gpsSeconds = docpass::WholeSeconds(seconds).value_or(settings.timing.utc2gpsSeconds);
    }
    if (index > 0 && static_cast<std::size_t>(index) < items.size())
        UpdateAllViews(hintRefreshItem, index);
}

int EditorLaunchers::EditVelocityProfile(int mode, int index)
{
    if (!IsNewOrEdit(mode))
        return -1;
    // A new profile has no item yet, so its index is passed on unchecked.
    if (mode == kModeEdit)
        RequireItemIndex(index);
    Zel::Doc::ProfileImportSettings profile{static_cast<float>(settings.profileImport.depthInterval),
                                            settings.profileImport.svpFormatIndex};
    EditedItem edit = m_host.itemEditors->RunVelocityProfileDialog(mode, ForEditors(), index, profile);
    // The import settings are taken over only together with a finished profile, so a cancelled
    // dialog leaves them as they were.
    if (edit.Finished()) {
        settings.profileImport.depthInterval = profile.depthInterval;
        settings.profileImport.svpFormatIndex = profile.format;
    }
    return StoreEditedItem(edit, mode, index);
}

int EditorLaunchers::EditLink(int mode, int index)
{
    if (!IsNewOrEdit(mode))
        return -1;
    if (mode == kModeEdit)
        RequireItemIndex(index);
    EditedItem edit = m_host.itemEditors->RunLinkDialog(ForEditors(), mode, index);
    return StoreEditedItem(edit, mode, index);
}

int EditorLaunchers::EditReferenceStation(int mode, int index)
{
    if (!IsNewOrEdit(mode))
        return -1;
    // Both modes need a valid index here: for a new station it is the item of the system to be
    // served, for an edit the station item itself.
    RequireItemIndex(index);
    const sItemData& item = items[static_cast<std::size_t>(index)];
    using Zel::Codecs::ReferenceStationRecord;
    const std::int32_t servedId =
        mode == kModeNew ? item.sys.SystemId()
                         : FieldOf(Block(item, ReferenceStationRecord::kId), &ReferenceStationRecord::systemId, -1);
    const sSysEntry* served = FindSystemEntry(servedId);
    // A station whose system is not in the list can still be edited, with 0 slots.
    const std::int32_t slots = served ? drivers.GetNumberOfSlots(served->DriverId()) : 0;

    const sP2Block* counters = FirstOfType(items, IdCountersRecord::kId);
    std::int32_t lastStationId = FieldOf(counters, &IdCountersRecord::stations, 0);
    EditedItem edit = m_host.itemEditors->RunReferenceStationWizard(
        mode, ForEditors(), index, mode == kModeNew ? servedId : -1, lastStationId, slots);
    // The counter is written back however the wizard ended, so an id it took is not given out
    // again. This comes before StoreEditedItem, which can change the item list that `counters` was
    // looked up in.
    SetField(counters, &IdCountersRecord::stations, lastStationId);
    return StoreEditedItem(edit, mode, index);
}

// ---- Combo boxes -------------------------------------------------------------------------

int EditorLaunchers::NewObjectForCombo(Zel::Doc::IComboTarget* combo)
{
    // Any answer but Yes, like a cancelled editor below, gives -1 and leaves the combo box alone.
    if (AskDoc(Zel::Strings::GetString(2198), Zel::MB_YESNO | Zel::MB_ICONQUESTION) != Zel::IDYES)
        return -1;
    const int index = EditObject(kModeNew, -1);
    if (index == -1)
        return -1;
    if (combo) {
        combo->Fill(FillObjectCombo(false, -1));
        combo->SelectData(index > 0 && static_cast<std::size_t>(index) < items.size()
                              ? GetObjectIdOfRecord(items[static_cast<std::size_t>(index)])
                              : -1);
    }
    return index;
}

int EditorLaunchers::NewNodeForCombo(std::int32_t objectId, Zel::Doc::IComboTarget* combo, bool skipOrigin)
{
    if (AskDoc(Zel::Strings::GetString(2249), Zel::MB_YESNO | Zel::MB_ICONQUESTION) != Zel::IDYES)
        return -1;
    int index;
    // Object id -1 stands for no object and leads to a fixed node; any other id leads to a
    // variable node.
    if (objectId == -1) {
        index = EditNodeItem(typeFixedNode, kModeNew, -1);
    } else {
        int objectItem = -1;
        // The first type that holds the id wins. If none does, objectItem stays -1 and the node
        // editor opens without an object item.
        for (ItemBlockType type : {recObject, recGunArray, recBundle})
            if (objectItem < 0)
                objectItem = items.FindItemIndexByKeys(type, objectId, -1, -1);
        index = EditNodeItem(typeVariableNode, kModeNew, objectItem);
    }
    if (index != -1 && combo) {
        combo->Fill(FillNodeCombo(objectId, skipOrigin));
        combo->SelectData(NewNodeId(items[static_cast<std::size_t>(index)]));
    }
    return index;
}

void EditorLaunchers::EditNodeForCombo(std::int32_t nodeId, Zel::Doc::IComboTarget* combo, bool skipOrigin)
{
    if (nodeId < 0)
        return;
    const int index = FindNodeItemIndex(nodeId);
    if (index < 0)
        return;
    EditNodeItem(items[static_cast<std::size_t>(index)].type, kModeEdit, index);
    // Asked after the edit, which may have given the node another object. -2 means that the item
    // yields no object, so there is no list to show; -1, a fixed node, still refills the box.
    const std::int32_t objectId = GetNodeObjectId(index);
    if (!combo || objectId == -2)
        return;
    combo->Fill(FillNodeCombo(objectId, skipOrigin));
    combo->SelectData(nodeId);
}
