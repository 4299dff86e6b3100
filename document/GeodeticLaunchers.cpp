// The geodetic configuration and height settings launchers: they run the
// geodetic editors, store the items they produce, set the chart datum up again
// and rebuild the geodetic text of the template.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <vector>

#include "document/SubBlockFields.h"
#include "document/GeodeticEditors.h"
#include "document/TamsoraDoc.h"
#include "database/records/SurveyUnitRecord.h"
#include "database/records/GeodesyServices.h"
#include "foundation/settings/Registry.h"
#include "foundation/text/Log.h"
#include "foundation/text/ZelTime.h"

namespace {

using Zel::Doc::GeodeticEditorEnd;

constexpr std::int32_t kProgramProduct = 2;
constexpr std::int32_t kProgramComponent = 1;

bool AcceptsMode(int mode) { return mode == kModeNew || mode == kModeEdit; }

// The program-wide "Suppress Message Boxes" value of the program key.
bool MessageBoxesSuppressed()
{
    CZELRegistry programKey(kProgramProduct, kProgramComponent);
    // If the read leaves the value alone, 0 keeps the message boxes on.
    std::int32_t value = 0;
    programKey.Read("Suppress Message Boxes", value);
    return value != 0;
}

// The log's message boxes for the length of a chart datum set-up: on unless
// suppressed, and off afterwards whatever the setting.
class MessageBoxWindow {
public:
    MessageBoxWindow() { ZLog::EnableMessageBoxes(!MessageBoxesSuppressed()); }
    ~MessageBoxWindow() { ZLog::EnableMessageBoxes(false); }
    // A copy's destructor would switch the boxes off while the first window is still open.
    MessageBoxWindow(const MessageBoxWindow&) = delete;
    MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;
};

void AddBlocks(CHdrList& list, const sItemData& item)
{
    if (!item.blocks)
        return;
    for (const sP2Block& b : *item.blocks)
        list.AddEntry(b.type, b.length, b.Data(), b.link);
}

// Appends an item record the editor handed back; hintInsertItem.
void AppendEditorItem(CTamsoraDoc& doc, CItemData& item, CHdrList& list)
{
    sItemData record;
    item.DetachRecord(record);
    // The blocks must be listed before the record is moved into the template, since the move gives
    // them away.
    AddBlocks(list, record);
    doc.items.push_back(std::move(record));
    doc.UpdateAllViews(hintInsertItem, static_cast<int>(doc.items.size()) - 1);
}

// Replaces the first item of `itemType` (hintRefreshItem), or appends the record when
// the template has none (hintInsertItem).
void StoreAsFirstOfType(CTamsoraDoc& doc, std::int32_t itemType, CItemData& item, CHdrList& list)
{
    const int index = doc.FindItemIndexByType(itemType);
    if (index < 0) {
        AppendEditorItem(doc, item, list);
        return;
    }
    sItemData record;
    item.DetachRecord(record);
    AddBlocks(list, record);
    // The new record takes the old one's index, so the positions of the other items do not change.
    doc.ReplaceItemRecord(index, std::move(record));
    doc.UpdateAllViews(hintRefreshItem, index);
}

// hintRefreshItem, then hintSelectItem, for the first item of `itemType` when there is one.
void RefreshAndSelectFirst(CTamsoraDoc& doc, std::int32_t itemType)
{
    if (const int index = doc.FindItemIndexByType(itemType); index >= 0) {
        doc.UpdateAllViews(hintRefreshItem, index);
        doc.UpdateAllViews(hintSelectItem, index);
    }
}

// Hint 4 lets the tree remove the item with its sub-tree; without a tree
// listening the document removes the item itself.
void RemoveItem(CTamsoraDoc& doc, int index)
{
    const std::size_t before = doc.items.size();
    doc.UpdateAllViews(hintDeleteItem, index);
    if (doc.items.size() == before)
        doc.DeleteItem(index);
}

// How a recomputed record goes back into the template's record of the same keys.
struct WriteBackRule {
    ItemBlockType type;
    std::size_t size;                              // bytes written at most
    bool allKeys;                                  // match all three keys, else only the first
    std::array<std::pair<int, int>, 2> keptWords;  // inclusive word ranges the template keeps; {0,-1} none
};

// The kept ranges count 4-byte words, both ends included: words 146 to 157 of a 258 are bytes 584
// to 631, and words 160 to 170 of a 204 are bytes 640 to 683.
constexpr WriteBackRule kWriteBackRules[] = {
    {258, 712, true, {{{146, 157}, {0, -1}}}},
    {205, 664, true, {{{142, 153}, {0, -1}}}},
    {200, 112, false, {{{0, -1}, {0, -1}}}},
    {204, 688, false, {{{146, 149}, {160, 170}}}},
};

// Finds the template's record with the same type and keys, overwrites its start with the
// recomputed bytes and then puts the kept words back. The record never changes its length, and one
// without a counterpart in the template is dropped, not added.
void WriteBack(CItemDataArray& items, const sP2Block& from, const WriteBackRule& rule)
{
    std::int32_t k1 = -1, k2 = -1, k3 = -1;
    GetRecordKeys(from.type, from.Bytes(), &k1, &k2, &k3);
    const sP2Block* to = rule.allKeys ? subblockfields::FindByKeys(items, from.type, k1, k2, k3)
                                      : subblockfields::FindByKeys(items, from.type, k1, -1, -1);
    // When both blocks share one buffer there is nothing to copy, and memcpy must not be given
    // overlapping ranges.
    if (!to || !to->data || !from.data || to->data == from.data)
        return;
    // The copy stops at the shortest of the three sizes: a rule of 712 with a source of 700 and a
    // target of 664 bytes copies 664. A negative length counts as 0.
    const std::size_t n = std::min({rule.size, static_cast<std::size_t>(std::max(from.length, 0)),
                                    static_cast<std::size_t>(std::max(to->length, 0))});
    std::vector<std::uint8_t> kept(to->data.get(), to->data.get() + to->length);
    std::memcpy(to->data.get(), from.data.get(), n);
    for (const auto& [first, last] : rule.keptWords) {
        const std::size_t begin = static_cast<std::size_t>(first) * 4;
        // Bytes from n onwards were not overwritten and need no restoring. With n = 600, words 160
        // to 170 begin at 640 and are skipped; the placeholder {0,-1} gives begin 0 and end 0 and
        // is skipped too.
        const std::size_t end = std::min(static_cast<std::size_t>(last + 1) * 4, n);
        if (begin < end)
            std::memcpy(to->data.get() + begin, kept.data() + begin, end - begin);
    }
}

// Blocks of a type without a rule are ignored, as are null holders and items without blocks.
void WriteBackRecords(CItemDataArray& items, const Zel::Doc::ItemDataList& records)
{
    for (const auto& holder : records) {
        if (!holder || !holder->Record().blocks)
            continue;
        for (const sP2Block& b : *holder->Record().blocks)
            for (const WriteBackRule& rule : kWriteBackRules)
                if (rule.type == b.type)
                    WriteBack(items, b, rule);
    }
}

const sP2Block* UnitRecordOf(const CItemData& item)
{
    const sP2Block* b = GetItemRecordBlockEntry(item.Record(), recSurveyUnit, 1);
    // A record too short for the full unit layout counts as missing, so the caller skips the unit
    // change.
    return subblockfields::Fits(b, 0, SurveyUnitRecord::kSize) ? b : nullptr;
}

CZELTime TimeOf(const SYSTEMTIME& t)
{
    // Milliseconds become a fraction of the second: 12 s and 250 ms give 12.25. The divisor must
    // stay a floating-point number, or the fraction would be lost.
    return CZELTime(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond + t.wMilliseconds / 1000.0);
}

}  // namespace

bool GeodesySession::IsGeodeticEditMode() const
{
    return settings.options.legacyGeodeticWizard != 0 || m_host.project->CrsWkt().empty();
}

bool EditorLaunchers::EditGeodeticConfigurationChecked(int mode, int index)
{
    // Outside the editing mode the wizard never opens; EditGeodeticConfiguration itself does not
    // test the mode.
    return IsGeodeticEditMode() && EditGeodeticConfiguration(mode, index);
}

// Runs the wizard and, after Finish, replaces the template's geodesy in a fixed order: old datums
// and shifts out, new items in, units changed, recomputed records written back, then chart datum
// and text rebuilt. Each stored item also adds its blocks to `list`, from which the last two steps
// work. Any end other than Finish leaves the items alone.
bool EditorLaunchers::EditGeodeticConfiguration(int mode, int)
{
    if (!AcceptsMode(mode))
        return false;
    m_host.geodesy->ResetModelLists();
    Zel::Doc::GeodeticWizardResult wizard;
    if (m_host.geodeticEditors->RunGeodeticWizard(ForEditors(), wizard) != GeodeticEditorEnd::Finish)
        return false;

    state.modified = true;
    // The configuration counts as not valid while items are being exchanged, which views notified
    // on the way can see; SetUpChartDatum sets the flag anew at the end.
    geodesyState.valid = 0;
    CHdrList list;
    // Going backwards keeps the lower indices right after a removal. The size is tested again
    // because a view may remove a whole sub-tree: if 8 items shrink to 4 at i = 7, then 6, 5 and 4
    // are skipped and 3 is tested next.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
        if (static_cast<std::size_t>(i) < items.size() && (items[static_cast<std::size_t>(i)].type == typeDatum ||
                                                           items[static_cast<std::size_t>(i)].type == typeDatumShift))
            RemoveItem(Document(), i);
    for (auto* group : {&wizard.datums, &wizard.datumShifts})
        for (auto& item : *group)
            if (item)
                AppendEditorItem(Document(), *item, list);
    if (wizard.projection)
        StoreAsFirstOfType(Document(), typeProjection, *wizard.projection, list);
    if (wizard.heightDatum)
        StoreAsFirstOfType(Document(), typeHeightDatum, *wizard.heightDatum, list);

    const int unitIndex = FindItemIndexByType(typeUnitConvention);
    // A unit convention only replaces an existing one; unlike the projection and height datum, it
    // is not appended when the template has none.
    if (unitIndex >= 0 && wizard.unitConvention) {
        // The unit change must come before the store, because oldUnit points into the template's
        // items and newUnit into the wizard's item, whose record the store detaches.
        const sP2Block* oldUnit = subblockfields::FirstOfType(items, recSurveyUnit);
        const sP2Block* newUnit = UnitRecordOf(*wizard.unitConvention);
        if (subblockfields::Fits(oldUnit, 0, SurveyUnitRecord::kSize) && newUnit)
            ChangeSurveyUnit(oldUnit->Data(), newUnit->Data());
        StoreAsFirstOfType(Document(), typeUnitConvention, *wizard.unitConvention, list);
    }

    // Written after ChangeSurveyUnit, so the wizard's values replace whatever that call left in
    // these records, except for the kept words.
    WriteBackRecords(items, wizard.systemParameters);
    WriteBackRecords(items, wizard.referenceStations);
    WriteBackRecords(items, wizard.fixedNodes);

    SetUpChartDatum(list);
    RefreshGeodeticText(list);

    RefreshAndSelectFirst(Document(), typeGeodeticParent);
    return true;
}

bool EditorLaunchers::EditHeightSettings(int mode, int, std::int32_t itemType)
{
    if (!AcceptsMode(mode))
        return false;
    std::unique_ptr<CItemData> heightDatum;
    if (m_host.geodeticEditors->RunHeightWizard(ForEditors(), itemType, heightDatum) != GeodeticEditorEnd::Finish)
        return false;

    state.modified = true;
    geodesyState.valid = 0;
    // The blocks gathered here are discarded: the list below is built from the stored items, which
    // by then include the new height datum.
    CHdrList unused;
    if (heightDatum)
        StoreAsFirstOfType(Document(), typeHeightDatum, *heightDatum, unused);

    CHdrList list;
    // Visits the items last to first, the order BuildGeodeticHeaderList uses too. Testing before
    // the decrement lets the unsigned index end at 0 and copes with an empty template.
    for (std::size_t i = items.size(); i-- > 0;) {
        switch (items[i].type) {
        case typeHeightDatum:
        case typeMslModel:
        case typeDatum:
        case typeDatumShift:
        case typeProjection:
        case typeLocalGrid:
        case typeDtmMode: AddBlocks(list, items[i]); break;
        default: break;
        }
    }
    RefreshGeodeticText(list);
    // A failed set-up does not undo the edit or change the return value; it shows only in
    // geodesyState.valid.
    SetUpChartDatum(list);

    RefreshAndSelectFirst(Document(), itemType);
    return true;
}

void GeodesySession::BuildGeodeticHeaderList(std::string& text, std::int32_t& id) const
{
    CHdrList list;
    for (std::size_t i = items.size(); i-- > 0;)
        if (items[i].type == typeGeodeticParent)
            AddBlocks(list, items[i]);
    list.ReadSettingsText(text, id);
}

bool GeodesySession::SetUpChartDatum(const CHdrList& list)
{
    bool ready = false;
    {
        // The inner block closes the window as soon as the set-up ends, even by an exception.
        const MessageBoxWindow messageBoxes;
        ready = m_host.geodesy->SetUpDatumTransformation(list, HasGnssSystem());
    }
    geodesyState.valid = ready ? 1 : 0;
    return ready;
}

void GeodesySession::RefreshGeodeticText(const CHdrList& list)
{
    // Fetches the stored text and its id first: the id lets the store below reuse the object id,
    // and the text decides whether an empty result may replace it.
    BuildGeodeticHeaderList(geodesyState.settingsText, geodesyState.settingsTextId);
    GeodeticRecordMap records;
    // Entries with the same record id are grouped in list order, so two shifts 206 become two
    // elements of records[206].
    for (const auto& e : list.Entries())
        records[e->recordId].emplace_back(e->data.begin(), e->data.end());

    const std::shared_ptr<IGeodesyLibrary> held = GeodesyLibrary();
    IGeodesyLibrary& library = *held;
    const bool started = !library.IsActive();
    if (started)
        library.Initialize();
    bool written = false;
    std::string wkt;
    try {
        GeodeticSetup setup;
        // When no set-up can be built from the records, CGeodesyLibraryService then writes an
        // empty text, the case the check further down catches.
        library.InitFromRecords(records, setup);
        wkt = library.WriteWkt(setup, "general", TimeOf(m_host.clock->NowUtc()));
        written = true;
    } catch (const std::exception& e) {
        ZLog::LogMessage(ZLog::Error, "The geodetic text could not be written: %s", e.what());
    }
    if (started)
        library.Shutdown();
    if (!written)
        return;
    // An empty text is still stored when there are no records, since it then describes them
    // correctly, or when there was no text to lose.
    if (wkt.empty() && !records.empty() && !geodesyState.settingsText.empty()) {
        // A library that cannot describe these records must not wipe the stored text.
        ZLog::LogMessage(ZLog::Warning, "The geodetic text was kept: no text could be written for the new set-up");
        return;
    }
    geodesyState.settingsText = wkt;
    StoreGeodeticText(geodesyState.settingsText, geodesyState.settingsTextId, true);
}
