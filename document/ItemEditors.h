#pragma once
// The editors that the document's launchers run for the general settings,
// the UTC-to-GPS correction, velocity profiles, links, reference stations,
// objects and nodes, seen from the document: each gets what its constructor
// gets, runs modally and tells how it ended together with the item it
// produced. The user interface supplies the editors; the defaults here tell
// the user that the editor is not available and end as cancelled.
//
// Also the combo box that the combo-box launchers refill, and the accessor of
// a tide station's record that the node launcher uses.
#include <cstdint>
#include <memory>
#include <string>

#include "database/items/ItemData.h"
#include "systems/drivers/ComboList.h"

class CTamsoraDoc;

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
    virtual EditedItem RunGeneralSheet(CTamsoraDoc& doc);
    // The UTC-to-GPS dialog; `seconds` is shown and, after OK, holds the new value.
    virtual EditorEnd RunUtcToGpsDialog(float& seconds);
    // The velocity-profile dialog; `settings` in, and out after OK.
    virtual EditedItem RunVelocityProfileDialog(int mode, CTamsoraDoc& doc, int index,
                                                ProfileImportSettings& settings);
    // The link dialog.
    virtual EditedItem RunLinkDialog(CTamsoraDoc& doc, int mode, int index);
    // The reference-station wizard for the system `systemId` (-1 when editing).
    // A new station takes its id by incrementing `lastStationId`, the counter
    // word of the template, in place. `slots` is the driver's number of slots.
    virtual EditedItem RunReferenceStationWizard(int mode, CTamsoraDoc& doc, int index, std::int32_t systemId,
                                                 std::int32_t& lastStationId, std::int32_t slots);
    // The object wizard.
    virtual EditedItem RunObjectWizard(int mode, CTamsoraDoc& doc, int index);
    // The variable-node dialog; for a new node `index` is the object's item or -1.
    virtual EditedItem RunVariableNodeDialog(CTamsoraDoc& doc, int mode, int index);
    // The tide-table sheet with a single fixed-node page.
    virtual EditedItem RunFixedNodeSheet(CTamsoraDoc& doc, int mode, int index);
    // The tide-table sheet with the fixed-node page of the station's fixed node
    // (`fixedNodeIndex`, -1 for a new one) in front of the ATT station page.
    virtual AttStationEdit RunAttStationSheet(CTamsoraDoc& doc, int mode, int index, int fixedNodeIndex);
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

// Name fields of records, in the legacy code page. A field that does not lie
// wholly inside the block reads empty and is not written.
// The text from `offset` up to its terminator, at most `maxChars` characters.
std::string GetRawField(const sP2Block* block, std::size_t offset, std::size_t maxChars);
// Clears `fieldSize` bytes at `offset`, then writes at most `maxChars`
// characters of `legacyText` (maxChars < fieldSize keeps a terminator).
void SetRawField(const sP2Block* block, std::size_t offset, std::size_t fieldSize, std::size_t maxChars,
                 const std::string& legacyText);

// A tide station's record (sub-block 244, simplified ATT, or 245, full
// harmonics), read and written in place. Without a record every getter gives
// -1 or an empty name and the setters do nothing.
class TideStationRecord {
public:
    TideStationRecord() = default;
    // The item's first 244 record, else its first 245 record.
    explicit TideStationRecord(const sItemData& item);
    // A record of type 244 or 245; any other block gives an empty accessor.
    explicit TideStationRecord(const sP2Block& block);

    bool IsValid() const { return m_block.data != nullptr; }
    ItemBlockType BlockType() const { return IsValid() ? m_block.type : 0; }
    // The node id of the fixed node the station belongs to.
    std::int32_t GetStationKey() const;
    void SetStationKey(std::int32_t key);
    // The station record's own id, drawn from the node counter.
    std::int32_t GetRecordId() const;
    void SetRecordId(std::int32_t id);
    // The name in the legacy code page, at most 16 characters.
    std::string GetRawName() const;
    void SetRawName(const std::string& legacyText);

private:
    sP2Block m_block;
};

// The pages of a finished ATT station sheet as the node launcher stores them:
// the fixed node page's record 204 and the station page's record, both
// sharing their buffers with the pages' items.
struct AttStationPages {
    sP2Block fixedNode;
    TideStationRecord station;
};

}  // namespace Zel::Doc
