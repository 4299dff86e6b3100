#pragma once
// The working copy of the system wizard, without widgets: the system's item
// record with its sub-blocks, the items that belong to the system, the copy
// of the template's identifier counters and the choices the pages share.
// Nothing reaches the document before the launcher takes it after Finish.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/core/SheetProtocol.h"
#include "controls/core/SystemWizardPages.h"
#include "database/items/ItemData.h"
#include "document/EditorContext.h"

namespace Zel::SystemEditors {

class SystemSheetModel {
public:
    // Mode 1 creates a system, mode 3 edits the system item at `index`
    // (std::invalid_argument for an index outside the items); another mode
    // leaves the working item empty.
    SystemSheetModel(int mode, const EditorContext& context, int index, std::int32_t objectId);

    int mode() const { return m_mode; }
    // The parts of the document a page uses; each reaches the template's data too.
    const EditorContext& context() const { return m_context; }
    TemplateModel& templateModel() const { return m_context.model; }
    ItemQueries& queries() const { return m_context.queries; }
    ItemTexts& texts() const { return m_context.texts; }
    UnitContext& unitContext() const { return m_context.unitContext; }
    ComboSources& comboSources() const { return m_context.comboSources; }
    EditorLaunchers& launchers() const { return m_context.launchers; }
    int itemIndex() const { return m_index; }

    // The pages for the type and driver of the working record; drops the
    // driver settings (blocks 256) when the driver has no settings text.
    Zel::Controls::SystemPageList AddPagesForSystemType();

    // Deletes every item of the items array.
    void ClearItems() { items.clear(); }
    // The first sub-block of `type` of the item at `index` of the items array; null when none.
    std::uint8_t* GetItemBlock(std::int32_t type, int index) const;
    // Appends an observation item (blocks 65 and 68, fresh identifiers from
    // counter word 2) for every item of the system's generic driver definition
    // file (record text at 156) that belongs to the system type and maps to an
    // observation type; with `withNumber` above 0 the item's slot number is
    // kept in block 65. Shows the information box of the system type first;
    // other system types add nothing. True when at least one was added.
    bool AddObservationsFromDriverDefinition(int withNumber);
    // Deletes the dredging blocks the main dredging block (207) does not switch on.
    void RemoveSwitchedOffDredgeBlocks();
    // Cancel: the working item's sub-blocks go at once.
    void Discard();

    // False when the template has no identifier counter record (block 159).
    bool HasCounters() const { return m_hasCounters; }

    std::int32_t objectSelection = -1;
    std::int32_t systemId = 0;
    bool userDefinedDriver = false;
    std::int32_t driverId = 0;
    Zel::Controls::IdCounters counters;
    CItemData item;
    std::vector<std::unique_ptr<CItemData>> items;

private:
    int m_mode;
    EditorContext m_context;
    int m_index;
    bool m_hasCounters = false;
};

// The observation type fed by item `number` (its position in the definition
// file, from 1) of kind `kind` of a generic driver of a system of `systemType`;
// 0 when the item feeds none.
std::int32_t ObservationTypeForDefinitionItem(std::int32_t kind, std::int32_t systemType, std::int32_t number);

// The name of a new related system: the base name with " [<new type name>]"
// appended and every "[<base type name>]" removed, at most 75 characters
// (legacy code page).
std::string RelatedSystemName(const std::string& legacyBaseName, std::int32_t baseType, std::int32_t newType);

}  // namespace Zel::SystemEditors
