#pragma once
// The launchers of the editors: each runs the editor of an item (general,
// small items, objects, nodes, systems, geodesy and heights) through the
// host's editors and stores what it produced.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/items/SystemRelations.h"
#include "document/ComboSources.h"
#include "document/DocumentContext.h"
#include "document/EditModes.h"
#include "document/EditorContext.h"
#include "document/GeodesySession.h"
#include "document/ItemEdits.h"
#include "document/ItemEditors.h"

class CTamsoraDoc;

class EditorLaunchers : public virtual TemplateModel,
                        protected virtual ItemQueries,
                        protected virtual ItemEdits,
                        protected virtual ItemTexts,
                        protected virtual UnitContext,
                        protected virtual ComboSources,
                        protected virtual DocumentContext,
                        protected virtual GeodesySession {
public:
    // ---- Launchers: general, small items, combo boxes, objects and nodes ----
    // `mode` is an EditMode. Each returns the stored index or -1.
    void EditGeneral();
    void EditUtcToGpsCorrection(int mode, int index);
    int EditVelocityProfile(int mode, int index);
    int EditLink(int mode, int index);
    int EditReferenceStation(int mode, int index);
    int EditObject(int mode, int index);
    int EditNodeItem(std::int32_t itemType, int mode, int index);
    // An editor's button beside its object or node combo box: asks first,
    // then creates (or edits) the item and refills and selects the combo box.
    // The combo box may be null; `skipOrigin` is the node filler's option.
    int NewObjectForCombo(Zel::Doc::IComboTarget* combo);
    int NewNodeForCombo(std::int32_t objectId, Zel::Doc::IComboTarget* combo, bool skipOrigin);
    void EditNodeForCombo(std::int32_t nodeId, Zel::Doc::IComboTarget* combo, bool skipOrigin);
    // Keeps the variable node at the object's origin in step with the object
    // item at `index`: kModeNew creates it, kModeEdit renames it.
    void UpdateObjectReferenceNode(int mode, int index);

    // ---- Launchers: systems and related systems --------------------------------
    int EditSystem(int mode, int index, std::int32_t objectId);
    // `parentIndex` gives the item index of a record's parent in the tree (-1 at the top).
    void EditOwningSystem(int mode, int index, const std::function<int(int)>& parentIndex);
    int EditRelatedSystem(int mode, int index, int position, std::int32_t objectId);
    // For the system wizard, once as it is built: the model of a new system.
    // A pending choice gives its system type (and the driver of the first
    // addable relation of that type) and is cleared; else the first addable
    // relation gives both. False when there is neither.
    bool TakeNewSystemModel(sSysEntry& model);

    // The relations of the system being edited: filled only during a system
    // command and empty between commands.
    CSystemRelations systemRelations;
    // The system type chosen for the next new system; its wizard clears `pending`.
    struct RelatedSystemChoice {
        std::int32_t systemType = 0;
        std::int32_t pending = 0;
    };
    RelatedSystemChoice relatedChoice;

    // ---- Launchers: geodesy and heights -----------------------------------------
    // kModeNew and kModeEdit; true after Finish. The index is not used.
    bool EditGeodeticConfiguration(int mode, int index);
    // Only in the geodetic editing mode.
    bool EditGeodeticConfigurationChecked(int mode, int index);
    // `itemType` (13, 14 or 15) chooses the page the height wizard opens at.
    bool EditHeightSettings(int mode, int index, std::int32_t itemType);

    // Runs the editors that follow a new or opened template: the geodetic
    // editor (legacy setting, no valid geodesy), then a first object and system.
    void RunFollowUpEditors();

    // What the host's editors are given: the template's data and the services of
    // the document that composes these launchers.
    EditorContext ForEditors();

protected:
    // Stores the record a node editor produced: new node ids, append or
    // replace, and the node's name carried over to the records that show it.
    // `pages` (ATT stations only) gives the fixed node page's record and the
    // station record; `secondRecord` is set for the station record.
    int ApplyNodeEditorResult(sItemData record, std::int32_t itemType, int mode, int index,
                              const Zel::Doc::AttStationPages* pages, bool secondRecord);
    // The document the editors work on: the one that composes these launchers.
    virtual CTamsoraDoc& Document() = 0;
    virtual ~EditorLaunchers() = default;

private:
    // Throws std::invalid_argument for an index outside the item array.
    void RequireItemIndex(int index) const;
    // The shared end of the small launchers: Finish stores the editor's item
    // (kModeNew appends, kModeEdit replaces) and tells the views.
    int StoreEditedItem(Zel::Doc::EditedItem& edit, int mode, int index);
    int AppendRecord(sItemData record, bool notify);
    // The node counter of the template's first id counter record plus one,
    // stored back.
    std::int32_t TakeNextNodeId();
    // The object launcher's steps after Finish: a new object's ids (returns
    // its index, -1 when the record has no identity record) and an edited
    // object's ids.
    int StoreNewObject(sItemData record);
    void FinishEditedObject(sItemData& item);
    void RenameTideObservations(std::int32_t fixedNodeId, const std::string& legacyName, std::vector<int>& refresh);

    void OfferRelatedSystems(const sSysEntry& created, std::int32_t objectId);
    void PassChangesToRelatedSystems(const sSysEntry& before, const sSysEntry& after);
};
