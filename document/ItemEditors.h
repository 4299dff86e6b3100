#pragma once
// The editors that the document's launchers run for the general settings,
// the UTC-to-GPS correction, velocity profiles, links, reference stations,
// objects and nodes, seen from the document: each gets what its constructor
// gets, runs modally and tells how it ended together with the item it
// produced. The user interface supplies the editors; the defaults here tell
// the user that the editor is not available and end as cancelled.
//
// Also the combo box that the combo-box launchers refill.
#include <cstdint>
#include <memory>
#include <string>

#include "database/items/ItemData.h"
#include "systems/drivers/ComboList.h"

struct EditorContext;

namespace Zel::Doc {

// How a modal editor ended: Finish of a sheet or OK of a dialog, or Cancel.
enum class EditorEnd { Cancel, Finish };

// What an editor hands back. After Finish `item` holds the editor's own copy
// of the item; the launcher takes its record with CItemData::DetachRecord.
struct EditedItem {
    EditorEnd end = EditorEnd::Cancel;
    std::unique_ptr<CItemData> item;

    bool Finished() const { return end == EditorEnd::Finish && item != nullptr; }
};

// The import settings of the velocity-profile dialog: given before it runs,
// read back after OK.
struct ProfileImportSettings {
    float depthInterval = 1.0f;
    std::int32_t format = 1;
};

// What the ATT station sheet hands back: its fixed node page's item (item
// type 41, record 204) and its station page's item (item type 42, record 244
// or 245).
struct AttStationEdit {
    EditorEnd end = EditorEnd::Cancel;
    std::unique_ptr<CItemData> fixedNode;
    std::unique_ptr<CItemData> station;

    bool Finished() const { return end == EditorEnd::Finish && fixedNode && station; }
};

class IItemEditors {
public:
    virtual ~IItemEditors() = default;

    // The general sheet.
    virtual EditedItem RunGeneralSheet(const EditorContext& context);
    // The UTC-to-GPS dialog; `seconds` is shown and, after OK, holds the new value.
    virtual EditorEnd RunUtcToGpsDialog(float& seconds);
    // The velocity-profile dialog; `settings` in, and out after OK.
    virtual EditedItem RunVelocityProfileDialog(int mode, const EditorContext& context, int index,
                                                ProfileImportSettings& settings);
    // The link dialog.
    virtual EditedItem RunLinkDialog(const EditorContext& context, int mode, int index);
    // The reference-station wizard for the system `systemId` (-1 when editing).
    // A new station takes its id by incrementing `lastStationId`, the counter
    // word of the template, in place. `slots` is the driver's number of slots.
    virtual EditedItem RunReferenceStationWizard(int mode, const EditorContext& context, int index,
                                                 std::int32_t systemId, std::int32_t& lastStationId,
                                                 std::int32_t slots);
    // The object wizard.
    virtual EditedItem RunObjectWizard(int mode, const EditorContext& context, int index);
    // The variable-node dialog; for a new node `index` is the object's item or -1.
    virtual EditedItem RunVariableNodeDialog(const EditorContext& context, int mode, int index);
    // The tide-table sheet with a single fixed-node page.
    virtual EditedItem RunFixedNodeSheet(const EditorContext& context, int mode, int index);
    // The tide-table sheet with the fixed-node page of the station's fixed node
    // (`fixedNodeIndex`, -1 for a new one) in front of the ATT station page.
    virtual AttStationEdit RunAttStationSheet(const EditorContext& context, int mode, int index, int fixedNodeIndex);
};

// A drop-down list of an editor, refilled by the combo-box launchers.
class IComboTarget {
public:
    virtual ~IComboTarget() = default;
    // Replaces the entries by `entries`, in order, with their item data.
    virtual void Fill(const ComboList& entries) = 0;
    // Selects the first entry whose item data is `data`; none when there is none.
    virtual void SelectData(std::int32_t data) = 0;
};

// The pages of a finished ATT station sheet as the node launcher stores them:
// the fixed node page's record 204 and the station page's record (244 or
// 245, read through the tide-station record keepers), both sharing their
// buffers with the pages' items.
struct AttStationPages {
    sP2Block fixedNode;
    sP2Block station;
};

}  // namespace Zel::Doc
