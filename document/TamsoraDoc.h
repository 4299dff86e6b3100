#pragma once
// The document: the open template database in memory. It opens and saves
// the file, locks the database while it is open, rebuilds its item list from
// the stored records after every open (and builds the default template for a
// new one), flattens the items back before every save, and checks the
// drivers of the set-up before the program closes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/DocumentHost.h"
#include "document/ComboSources.h"
#include "document/EditModes.h"
#include "document/ItemEdits.h"
#include "document/ItemEditors.h"

class CZELFile;
namespace docpass {
class HeaderLookup;
}

// View hints sent after document changes.
enum DocumentHint : int {
    hintRebuildTree = 1,
    hintRefreshItem = 2,
    hintInsertItem = 3,
    hintDeleteItem = 4,
    hintDeleteSubtree = 5,
    hintSelectItem = 6,
    hintSelectionChanged = 7,
    hintRestoreSelection = 8,
};

// The services are virtual bases: they share the one model of the document.
class CTamsoraDoc : public virtual ItemQueries,
                    public virtual ItemEdits,
                    public virtual ItemTexts,
                    public virtual UnitContext,
                    public virtual ComboSources {
public:
    static constexpr std::int32_t kCurrentFormat = 18;
    static constexpr std::int32_t kCurrentRelease = 700;

    explicit CTamsoraDoc(Zel::Doc::DocumentHost host = {});
    ~CTamsoraDoc();

    Zel::Doc::DocumentHost& Host() { return m_host; }
    const Zel::Doc::DocumentHost& Host() const { return m_host; }

    // Views listen here: (hint, item index or -1).
    std::function<void(int, int)> onUpdateViews;
    void UpdateAllViews(int hint, int index = -1) const;

    // ---- Lifecycle ---------------------------------------------------------
    // Empties the document: items, record lists and kept blocks.
    void DeleteContents();
    // Takes the database lock for `path`; a database in use makes the document read-only.
    void LockDatabase(const std::string& path);
    void ReleaseDatabaseLock();
    bool HoldsDatabaseLock() const;
    // Releases the lock; the document stays as it is.
    void OnCloseDocument();
    // Asks about unsaved changes; false cancels the close. `save` runs the save
    // when the user asks for one (default: OnSaveDocument, or SaveDatabaseAs
    // for a new or read-only document).
    bool SaveModified();
    bool IsModified() const { return modified; }
    void SetModifiedFlag(bool on = true) { modified = on; }

    // ---- Open and save -------------------------------------------------------
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    // Saves to the document's path (Save As for a new or read-only document).
    bool Save();
    bool NewDatabase();
    bool SaveDatabaseAs();
    // After a take-over of the project's coordinate system.
    void CheckVerticalDatumAgainstMwlm();
    // Outside the geodetic editing mode, makes the project's coordinate-system text
    // the settings text of `list` (empty header records of a new template) and
    // rebuilds their geodetic records from it; true when it did.
    bool TakeProjectCoordinateSystem(CHdrList& list);
    // Runs the editors that follow a new or opened template: the geodetic
    // editor (legacy setting, no valid geodesy), then a first object and system.
    void RunFollowUpEditors();
    // The format version of the header records (18 without a version record).
    int GetFormatVersion() const;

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
    // Stores the record a node editor produced: new node ids, append or
    // replace, and the node's name carried over to the records that show it.
    // `pages` (ATT stations only) gives the fixed node page's record and the
    // station record; `secondRecord` is set for the station record.
    int ApplyNodeEditorResult(sItemData record, std::int32_t itemType, int mode, int index,
                              const Zel::Doc::AttStationPages* pages, bool secondRecord);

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

public:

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
    // The chart datum uses the alternate datum: set while the template holds
    // a satellite navigation system.
    bool useAlternateDatum = false;

private:
    void OfferRelatedSystems(const sSysEntry& created, std::int32_t objectId);
    void PassChangesToRelatedSystems(const sSysEntry& before, const sSysEntry& after);

public:

    // ---- Launchers: geodesy and heights -----------------------------------------
    // kModeNew and kModeEdit; true after Finish. The index is not used.
    bool EditGeodeticConfiguration(int mode, int index);
    // Only in the geodetic editing mode.
    bool EditGeodeticConfigurationChecked(int mode, int index);
    // The template's geodesy is edited here (the geodetic wizard): when the legacy
    // geodetic wizard setting is on, and whenever no project supplies a coordinate
    // system (the program runs without the suite's project, or its project has none).
    bool IsGeodeticEditMode() const;
    // `itemType` (13, 14 or 15) chooses the page the height wizard opens at.
    bool EditHeightSettings(int mode, int index, std::int32_t itemType);
    // The geodetic text held by the geodetic parent items (last item first);
    // empty and -1 when they hold none.
    void BuildGeodeticHeaderList(std::string& text, std::int32_t& id) const;
    // Replaces the first geodetic parent item (or appends one) with an item
    // holding only `text`; an id of -1 takes a free object id and returns it.
    // `notify` sends hintRefreshItem for a replaced item, hintInsertItem for an appended one.
    void StoreGeodeticText(const std::string& text, std::int32_t& id, bool notify);
    // Reads the text into the geodesy library's set-up (geodeticSetup). A text it cannot
    // read is kept unchanged; geodeticTextProblem and the log say why.
    void ReadGeodeticSetup(const std::string& text);
    // The geodetic text as the geodesy library writes the set-up; the stored text when
    // the library holds no set-up of it.
    std::string GeodeticWktText() const;
    // Stores the library's text of the set-up (at save), when it differs from the stored text.
    void WriteBackGeodeticText();
    // Sets the chart datum up from geodetic header records, with the log's
    // message boxes on only while it runs (and only when not suppressed), and
    // takes its state as the geodetic-configuration-valid flag.
    bool SetUpChartDatum(const CHdrList& list);
    // Rebuilds the geodetic text from geodetic header records (the geodesy
    // library's WKT of them, stamped now) and stores it, views notified.
    void RefreshGeodeticText(const CHdrList& list);

    // ---- Passes ----------------------------------------------------------------
    // The load builds the items from the records by the passes of kLoadPasses;
    // the save flattens them back by those of kSavePasses (OpenSave.cpp).
    void RunLoadPasses();
    bool UpgradePpsSystems();
    bool SetUpDatumTransformation();
    // Save passes that the report runs on an unsaved template too.
    void UpdateObjectCounts();
    void UpdateObjectSystemCounts();
    void UpdateOffsetConventionCounters();

    // What the save passes above would store, counted from the current items
    // (so a report of an unsaved template shows them too).
    struct OffsetConventionCounts {
        std::int32_t objects = 0, datums = 0;
    };
    OffsetConventionCounts CountObjectsAndDatums() const;
    // Words 11 to 18 of an object's record 166/267: streamers, gun arrays, towed objects,
    // echo sounders, motion sensors, USBL systems, position systems, variable nodes.
    std::array<std::int32_t, 8> CountObjectContents(std::int32_t objectId) const;
    // Words 12 to 15 of an object's record 168 (gun array): buoys (0), position systems,
    // variable nodes, and the item's records 57.
    std::array<std::int32_t, 4> CountGunArrayContents(const sItemData& gunArray) const;

    // ---- Driver check ----------------------------------------------------------
    bool CheckDriverWarnings();
    void CollectDriverWarnings(std::vector<std::string>& warnings) const;
    void CollectDriverStatusWarnings(std::vector<std::string>& warnings) const;
    static std::string JoinDriverWarnings(const std::vector<std::string>& warnings);

    // What the last open kept without an item kind of its own (systems of
    // types without one, observations of undefined systems): one text each.
    const std::vector<std::string>& LoadWarnings() const { return m_loadWarnings; }

private:
    // One pass of a load or save: its name, its step, and whether it may
    // share the header lookup of the passes around it.
    struct DocumentPass {
        const char* name;
        void (CTamsoraDoc::*run)();
        bool sharesLookup;
    };
    static const DocumentPass kLoadPasses[];
    static const DocumentPass kSavePasses[];
    void RunPasses(std::span<const DocumentPass> passes);

    // Load passes.
    void AddRecord215Item();
    void AddRecord149Item();
    void AddVersionItem();
    void AddLastIdentifiersItem();
    void AddIdentifierRanges();
    void AddRecord271();
    void UpgradeGeodeticRecords();
    void AddUnitConventionItem();
    void BuildGeodeticItems();
    void BuildVelocityProfileItems();
    void BuildUtcToGpsItem();
    void AddOffsetConventionItem();
    void AddGeneralItem();
    void AttachGeneralRecords();
    void AttachOldGeneralRecords();
    void AttachMetaInformation();
    void BuildObjectItems();
    void BuildVariableNodeItems();
    void BuildFixedNodeItems();
    void BuildAttNodeItems();
    void BuildObservationItems();
    void BuildLinkItems();
    void BuildSystemItems();
    void AttachRecord231ToSystems();
    void BuildUsblTargetItems();
    void BuildSssChannelItems();
    void BuildReferenceStationItems();
    void BuildMtxNodeItems();
    void BuildSbpChannelItems();

    // Save passes.
    void AttachRecord126ToSystems();
    void RebuildSystemNodeRecords();
    void RebuildRecordingRecords();
    void RebuildSpecialItems();
    void StripDriverSettings();

    bool LoadDriverCatalogue();
    void WriteDatabase(const std::string& path);
    void WriteSystemDefinitions(CZELFile& file) const;
    void PrepareSave();
    // Of the opened systems that share a system id, the first keeps it and every later one
    // gets the smallest free id; tells the user which. True when an id changed.
    bool RenumberSharedSystemIds();
    bool BackupDatabase(const std::string& path, std::string& error) const;
    sItemData& AppendItem(CItemData& item);
    // One item of `itemType` per header record of `id`, holding a copy of it.
    void ItemPerRecord(HeaderRecordId id, std::int32_t itemType);
    void ShowDocMessage(const std::string& text, unsigned style) const;
    int AskDoc(const std::string& text, unsigned style) const;
    // The header lookup of a pass: the one shared by the run of passes in
    // progress (with no record handed out yet), else `own` built afresh.
    docpass::HeaderLookup& PassLookup(std::optional<docpass::HeaderLookup>& own);
    // header.EntriesOf and header.FirstEntry, answered by the shared lookup when there is one.
    std::vector<sHdrEntry*> PassEntriesOf(HeaderRecordId id) const;
    sHdrEntry* PassFirstEntry(HeaderRecordId id) const;
    friend class SharedHeaderLookup;

    Zel::Doc::DocumentHost m_host;
    std::vector<std::string> m_loadWarnings;
    // Set while a run of passes that adds and removes no header entry, and
    // rekeys every entry it changes, shares one lookup (SharedHeaderLookup).
    docpass::HeaderLookup* m_sharedLookup = nullptr;
};
