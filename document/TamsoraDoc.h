#pragma once
// The document: the open template database in memory. It opens and saves
// the file, locks the database while it is open, rebuilds its item list from
// the stored records after every open (and builds the default template for a
// new one) and flattens the items back before every save. Its services (item
// queries, texts, drop-down sources, units, the geodesy session, the editor
// launchers and the driver check) are types of their own that it composes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/ComboSources.h"
#include "document/DocumentContext.h"
#include "document/DriverCheck.h"
#include "document/EditorLaunchers.h"
#include "document/GeodesySession.h"
#include "document/ItemEdits.h"
#include "platform/WriteGuard.h"

class CZELFile;
namespace docpass {
class HeaderLookup;
}

// The document composes its parts as virtual bases: they share the one model
// and the one host of the document.
class CTamsoraDoc final : public virtual ItemQueries,
                          public virtual ItemEdits,
                          public virtual ItemTexts,
                          public virtual UnitContext,
                          public virtual ComboSources,
                          public virtual DocumentContext,
                          public virtual GeodesySession,
                          public virtual DriverCheck,
                          public virtual EditorLaunchers {
public:
    static constexpr std::int32_t kCurrentFormat = 18;
    static constexpr std::int32_t kCurrentRelease = 700;

    explicit CTamsoraDoc(Zel::Doc::DocumentHost host = {});
    ~CTamsoraDoc();

    // ---- Lifecycle ---------------------------------------------------------
    // Empties the document: items, record lists and kept blocks.
    void DeleteContents();
    bool HoldsDatabaseLock() const;
    // Releases the lock; the document stays as it is.
    void OnCloseDocument();
    // Asks about unsaved changes; false cancels the close. `save` runs the save
    // when the user asks for one (default: OnSaveDocument, or SaveDatabaseAs
    // for a new or read-only document).
    bool SaveModified();

    // ---- Open and save -------------------------------------------------------
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    // From the start of OnOpenDocument to its end: what runs meanwhile (a paint or a dialog's
    // event loop) sees a document being replaced, so start hooks wait for the end.
    bool IsOpening() const { return m_opening; }
    bool OnSaveDocument(const std::string& path);
    // Saves to the document's path (Save As for a new or read-only document).
    bool Save();
    bool NewDatabase();
    bool SaveDatabaseAs();
    // The format version of the header records (18 without a version record).
    int GetFormatVersion() const;

    // ---- Passes ----------------------------------------------------------------
    // The load builds the items from the records by the passes of kLoadPasses;
    // the save flattens them back by those of kSavePasses (OpenSave.cpp).
    // With `steps`, each pass is a step of the host's progress, counted from steps[0] of steps[1].
    void RunLoadPasses(std::array<int, 2> steps = {0, 0});
    static int LoadPassCount();
    bool UpgradePpsSystems();
    // Save passes that the report runs on an unsaved template too.
    void UpdateObjectCounts();
    void UpdateObjectSystemCounts();
    void UpdateOffsetConventionCounters();

    // What the save passes above would store, counted from the current items
    // (so a report of an unsaved template shows them too).
    struct OffsetConventionCounts {
        std::int32_t objects = 0, datums = 0;  // objects: identifiers below 300, as record 24 stores them
    };
    OffsetConventionCounts CountObjectsAndDatums() const;
    // Words 11 to 18 of an object's record 166/267: streamers, gun arrays, towed objects,
    // echo sounders, motion sensors, USBL systems, position systems, variable nodes,
    // of every object by object id (objects that carry nothing absent).
    using ObjectContents = std::unordered_map<std::int32_t, std::array<std::int32_t, 8>>;
    ObjectContents CountContentsOfObjects() const;
    // Words 12 to 15 of an object's record 168 (gun array): buoys (0), position systems,
    // variable nodes, and the item's records 57.
    std::array<std::int32_t, 4> CountGunArrayContents(const sItemData& gunArray) const;
    // The same from the contents of every object, counted once for many gun arrays.
    static std::array<std::int32_t, 4> CountGunArrayContents(const sItemData& gunArray, const ObjectContents& contents);

    // What the last open kept without an item kind of its own (systems of
    // types without one, observations of undefined systems): one text each.
    const std::vector<std::string>& LoadWarnings() const { return m_loadWarnings; }

    // The document as its editors see it (ForEditors).
    operator EditorContext() { return ForEditors(); }

private:
    // Takes the database lock for `path`; a database in use makes the document read-only.
    // A read-only document takes no lock: it marks the file as viewed.
    void LockDatabase(const std::string& path);
    void ReleaseDatabaseLock();
    // What kept the driver catalogue from loading: each file with its fault.
    std::string DriverCatalogueProblems() const;
    // Whether a save may replace the file at `path`: not one another program
    // holds; after a question, one changed on disk since it was read or one
    // that is read-only. A missing file may always be written.
    bool MayReplace(const std::string& path);

    // One pass of a load or save: its name, its step, and whether it may
    // share the header lookup of the passes around it.
    struct DocumentPass {
        const char* name;
        void (CTamsoraDoc::*run)();
        bool sharesLookup;
    };
    static const DocumentPass kLoadPasses[];
    static const DocumentPass kSavePasses[];
    // Tells every writer of this program that the template is open here.
    Zel::OpenTemplateMark m_openMark;
    void RunPasses(std::span<const DocumentPass> passes, std::array<int, 2> steps = {0, 0});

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
    void SetUpDatumTransformationForSystems();

    // Save passes, in kSavePasses; PrepareSave drops the blocks they make again before they run.
    void AttachRecord126ToSystems();
    void RebuildSystemNodeRecords();
    void RebuildRecordingRecords();
    void RebuildSpecialItems();
    void StripDriverSettings();

    bool LoadDriverCatalogue();
    // The message of a driver catalogue that did not load: the catalogue's text with
    // each file's fault in place of its guess at a cause.
    std::string DriverCatalogueFaultText() const;
    // Readies the header an open read: an empty one takes the project's coordinate
    // system; an older format is upgraded once the user agrees and a backup is made;
    // a newer one is refused. False stops the open; `markModified` is set when the
    // header changed.
    bool AcceptLoadedHeader(const std::string& path, CHdrList& loaded, bool events, bool& markModified);
    void WriteDatabase(const std::string& path);
    void WriteSystemDefinitions(CZELFile& file) const;
    void PrepareSave();
    // Of the opened systems that share a system id, the first keeps it and every later one
    // gets the smallest free id; tells the user which. True when an id changed.
    bool RenumberSharedSystemIds();
    // Moves the record of `item` to the end of the items; `item` is left without arrays.
    sItemData& AppendItem(CItemData& item);
    // One item of `itemType` per header record of `id`, holding a copy of it.
    void ItemPerRecord(HeaderRecordId id, std::int32_t itemType);
    // The header lookup of a pass: the one shared by the run of passes in
    // progress (with no record handed out yet), else `own` built afresh.
    docpass::HeaderLookup& PassLookup(std::optional<docpass::HeaderLookup>& own);
    // header.EntriesOf and header.FirstEntry, answered by the shared lookup when there is one.
    std::vector<sHdrEntry*> PassEntriesOf(HeaderRecordId id) const;
    sHdrEntry* PassFirstEntry(HeaderRecordId id) const;
    friend class SharedHeaderLookup;

    std::vector<std::string> m_loadWarnings;
    // Observations whose system is not defined: kept without a place in the tree, told on open.
    std::vector<std::string> m_undefinedSystemObservations;
    bool m_opening = false;
    // Set while a run of passes that adds and removes no header entry, and
    // rekeys every entry it changes, shares one lookup (SharedHeaderLookup).
    docpass::HeaderLookup* m_sharedLookup = nullptr;
    CTamsoraDoc& Document() override { return *this; }
};
