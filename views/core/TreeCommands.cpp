/*
 * Turns a record and its place in the item tree into menu entries, a launcher call, the object for
 * a new system, the request for a new node, or the text that refuses a deletion. Control branches
 * on the record's type, and where the surroundings matter the record is mapped to its tree node
 * and on to the parent's record. Menu and dispatch each test the geodetic edit mode for
 * themselves, so a new item type or a changed condition has to be considered in both switches.
 * Nothing is kept between calls; edits go out through IItemLaunchers.
 */
#include "views/core/TreeCommands.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "database/codecs/ObjectRecords.h"
#include "document/ItemQueries.h"
#include "database/codesets/TypeCodes.h"
#include "database/items/SystemRelations.h"
#include "database/items/WizardValidation.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "foundation/text/StringFunctions.h"
#include "views/core/ItemTree.h"
#include "views/core/RecordAccess.h"
#include "views/core/ViewStrings.h"

namespace Zel::Views {

namespace {

// Bounds check for callers to whom a bad index is an error. ObjectMayCarrySystems and
// ContextObjectId test the range themselves, because they answer it with false or a fallback
// instead of an exception. The result refers into the document's items rather than to a copy.
const sItemData& RecordAt(const ItemQueries& doc, int record)
{
    if (record < 0 || static_cast<std::size_t>(record) >= doc.items.size())
        throw std::invalid_argument("item index out of range");
    return doc.items[static_cast<std::size_t>(record)];
}

// The record of a node's parent node; -1 without one.
int ParentRecord(const ItemTree& tree, int record)
{
    // A record without a node in the tree ends at -1 just like a top-level one, so callers need
    // only one test.
    const TreeNode* n = tree.Node(tree.HandleOf(record));
    return n ? tree.RecordOf(n->parent) : -1;
}

MenuEntry Entry(int id) { return MenuEntry{id, ContextMenuText(id), {}, {}}; }
MenuEntry Separator() { return MenuEntry{}; }

constexpr int kRelatedAddable = 2;
constexpr int kRelatedExisting = 3;
constexpr int kMaxRelatedEntries = 10;

// One list of related-system entries: at most ten, in relation order for
// their ids, shown sorted by `key` (stable, so equal keys keep id order).
void AppendRelatedEntries(std::vector<MenuEntry>& out, std::vector<std::pair<std::string, MenuEntry>> entries)
{
    // Leaving here keeps a lone separator out of the menu when there is nothing to list.
    if (entries.empty())
        return;
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.push_back(Separator());
    for (auto& e : entries)
        out.push_back(std::move(e.second));
}

void AddRelatedSystemEntries(const ItemQueries& doc, int record, std::vector<MenuEntry>& out)
{
    const CSystemRelations relations = doc.GetSystemRelations(record);
    std::vector<std::pair<std::string, MenuEntry>> existing, addable;
    // The position n serves both as the relation's index and as the offset of the command id, and
    // the first null ends the list. Sorting later changes only the order shown: with "Gyro" at 0
    // and "Compass" at 1, Compass appears first but still carries cmdEditRelatedFirst + 1.
    for (int n = 0; n < kMaxRelatedEntries; ++n) {
        const CRelatedSystem* r = relations.GetRelatedSystem(n, kRelatedExisting);
        if (!r)
            break;
        const std::string name = r->record.Name();
        existing.emplace_back(name, MenuEntry{cmdEditRelatedFirst + n,
                                              FormatString(ViewString(kStrEditRelated).c_str(), name.c_str(),
                                                           GetSystemTypeName(r->record.SystemType()).c_str()),
                                              {},
                                              {}});
    }
    // Same numbering as above but from cmdNewRelatedFirst. The sort key is the type name, so
    // several drivers of one type stay in relation order.
    for (int n = 0; n < kMaxRelatedEntries; ++n) {
        const CRelatedSystem* r = relations.GetRelatedSystem(n, kRelatedAddable);
        if (!r)
            break;
        const std::string typeName = GetSystemTypeName(r->record.SystemType());
        addable.emplace_back(typeName, MenuEntry{cmdNewRelatedFirst + n,
                                                 FormatString(ViewString(kStrNewRelated).c_str(), typeName.c_str(),
                                                              doc.drivers.GetDescription(r->record.DriverId()).c_str()),
                                                 {},
                                                 {}});
    }
    AppendRelatedEntries(out, std::move(existing));
    AppendRelatedEntries(out, std::move(addable));
}

}  // namespace

// Serves the fixed commands; the related-system entries get their texts in
// AddRelatedSystemEntries, since those contain names. The ampersand marks the access key of the
// menu entry.
std::string ContextMenuText(int id)
{
    switch (id) {
    case cmdEdit: return "&Edit";
    case cmdCopy: return "&Copy";
    case cmdDelete: return "&Delete";
    case cmdNewSystem: return "New &System";
    case cmdNewNode: return "New &Node";
    case cmdNewAttStation: return "New &ATT Station";
    case cmdNewReferenceStation: return "New &Reference Station";
    case cmdEditGeodeticParameters: return "Edit &Geodetic Parameters";
    case cmdEditGeneralContext: return "Edit General &Information";
    case cmdNewVelocityProfileContext: return "New &Velocity Profile";
    case cmdNewObjectContext: return "New &Object";
    case cmdNewLinkContext: return "New &Link";
    default: return {};
    }
}

bool ObjectMayCarrySystems(const ItemQueries& doc, int objectRecord)
{
    // An index out of range answers false, which lets callers pass the -1 of ParentRecord straight
    // in.
    if (objectRecord < 0 || static_cast<std::size_t>(objectRecord) >= doc.items.size())
        return false;
    const sP2Block* p =
        GetItemRecordBlockEntry(doc.items[static_cast<std::size_t>(objectRecord)], recObjectParameters, 1);
    // An object without a parameters block has no type to exclude it, so it counts as able to
    // carry systems.
    if (!p)
        return true;
    // Two closed ranges qualify: 3 and 10 pass, 4 and 9 do not, and neither does a negative type.
    const std::int32_t kind = Zel::Codecs::ObjectRecord::ReadType(p->Bytes());
    return (kind >= 0 && kind <= 3) || (kind >= 10 && kind <= 15);
}

std::vector<MenuEntry> ContextMenuEntries(const ItemQueries& doc, const ItemTree& tree, int record,
                                          bool geodeticEditMode, bool chartDatumHasHeightState)
{
    const sItemData& r = RecordAt(doc, record);
    std::vector<MenuEntry> out;
    // An id of 0 in the lists below stands for a separator.
    auto add = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            out.push_back(id ? Entry(id) : Separator());
    };
    switch (r.type) {
    case typeSurveyParent:
        if (geodeticEditMode)
            add({cmdEditGeodeticParameters});
        add({cmdEditGeneralContext});
        // A new profile is offered only while the document has no such block yet.
        if (!doc.items.FindBlock(recSoundVelocity, 1))
            add({0, cmdNewVelocityProfileContext});
        break;
    case typeGeneral:
    case typeMslModel:
    case typeDtmMode:
    case typeUTCtoGPSCorrection:
    case typeObservation:
    case typeTideObservation: add({cmdEdit}); break;
    case typeGeodeticParent:
    case typeDatumParent:
    case typeDatum:
    case typeDatumShiftParent:
    case typeDatumShift:
    case typeHeightParent:
    case typeProjectionParent:
    case typeProjection:
    case typeLocalGrid:
        if (geodeticEditMode)
            add({cmdEdit});
        break;
    case typeHeightDatum:
        // The height datum has a second way in: with a height state for the chart datum it can be
        // edited outside geodetic mode too, where DispatchEditItem sends it to the height
        // settings.
        if (geodeticEditMode || chartDatumHasHeightState)
            add({cmdEdit});
        break;
    case typeVelocityProfile:
    case typeObjectLink:
    case typeDCS: add({cmdEdit, 0, cmdDelete}); break;
    case typeObjectParent: add({cmdNewObjectContext, cmdNewSystem, cmdNewNode}); break;
    case typeObject:
        add({cmdEdit});
        if (ObjectMayCarrySystems(doc, record))
            add({0, cmdNewSystem, cmdNewNode});
        add({0, cmdDelete});
        break;
    case typeObjectSystemParent:
        // This node stands below its object, so the object's type decides. Without a parent the
        // check fails and the menu stays empty.
        if (ObjectMayCarrySystems(doc, ParentRecord(tree, record)))
            add({cmdNewSystem});
        break;
    case typeObjectSystem:
    case typeSystem:
        add({cmdEdit, 0, cmdDelete});
        // Related entries follow Delete, with up to two groups that bring their own separators;
        // the reference station comes last.
        AddRelatedSystemEntries(doc, record, out);
        if (r.sys.SystemType() == stDifferentialCorrections)
            add({0, cmdNewReferenceStation});
        break;
    case typeUSBLTarget:
    case typeMTXNode: add({cmdDelete}); break;
    case typeObjectNodeParent:
        if (ObjectMayCarrySystems(doc, ParentRecord(tree, record)))
            add({cmdNewNode});
        break;
    case typeVariableNode: {
        add({cmdEdit});
        const sP2Block* node = GetItemRecordBlockEntry(r, recVariableNode, 1);
        // A node whose offsets are zero gets no Delete entry. One without a node block does get
        // it, because the test needs the block to exist.
        if (!(node && HasZeroOffsets(node->Bytes())))
            add({0, cmdDelete});
        break;
    }
    case typeObjectLinkParent: add({cmdNewLinkContext}); break;
    case typeSystemParent: add({cmdNewSystem}); break;
    case typeFixedNodeParent: add({cmdNewNode, cmdNewAttStation}); break;
    case typeFixedNode:
    case typeAttNode: add({cmdEdit, 0, cmdCopy, 0, cmdDelete}); break;
    default: break;
    }
    return out;
}

void DispatchEditItem(const ItemQueries& doc, const ItemTree& tree, IItemLaunchers& launchers, int mode, int record,
                      bool geodeticEditMode)
{
    const sItemData& r = RecordAt(doc, record);
    switch (r.type) {
    case typeGeneral: launchers.EditGeneral(); break;
    case typeGeodeticParent:
    case typeDatumParent:
    case typeDatum:
    case typeDatumShiftParent:
    case typeDatumShift:
    case typeHeightParent:
    case typeProjectionParent:
    case typeProjection:
    case typeLocalGrid:
        // The mode is tested again here because a double-click arrives without passing through the
        // menu.
        if (geodeticEditMode)
            launchers.EditGeodeticConfiguration(mode, record);
        break;
    case typeHeightDatum:
    case typeMslModel:
    case typeDtmMode:
        // Outside geodetic mode these three still open an editor, the height settings, which also
        // needs the item type to tell them apart.
        if (geodeticEditMode)
            launchers.EditGeodeticConfiguration(mode, record);
        else
            launchers.EditHeightSettings(mode, record, r.type);
        break;
    case typeUTCtoGPSCorrection: launchers.EditUtcToGpsCorrection(mode, record); break;
    case typeVelocityProfile: launchers.EditVelocityProfile(mode, record); break;
    case typeObject: launchers.EditObject(mode, record); break;
    // The node itself has nothing to edit, so the given mode and record are dropped and a new
    // system is started.
    case typeObjectSystemParent: launchers.EditSystem(kModeNew, -1, -1); break;
    case typeObjectSystem:
    case typeSystem: launchers.EditSystem(mode, record, -1); break;
    case typeObservation:
    // The launcher gets a function for climbing the tree instead of the tree itself. It captures
    // the tree by reference, so it must not be kept beyond the tree's lifetime.
    case typeTideObservation:
        // The nearest system or object-system ancestor in the tree owns the observation.
        launchers.EditOwningSystem(mode, record, [&tree](int child) { return ParentRecord(tree, child); });
        break;
    case typeVariableNode:
    case typeFixedNode:
    case typeAttNode: launchers.EditNodeItem(r.type, mode, record); break;
    case typeObjectLink: launchers.EditLink(mode, record); break;
    case typeDCS: launchers.EditReferenceStation(mode, record); break;
    default: break;
    }
}

std::int32_t ContextObjectId(const ItemQueries& doc, const ItemTree& tree, int selectedHandle)
{
    // The fallback is the id of the document's sole object. With none or several the choice would
    // be ambiguous, and it becomes -1.
    std::int32_t fallback = -1;
    int objects = 0;
    for (const auto& r : doc.items)
        if (r.type == typeObject) {
            ++objects;
            fallback = FirstBlockKey1(r);
        }
    if (objects != 1)
        fallback = -1;
    const int record = tree.RecordOf(selectedHandle);
    if (record < 0 || static_cast<std::size_t>(record) >= doc.items.size())
        return fallback;
    // Passes a missing parent on as -1 so that the item lookup is not reached with a negative
    // index.
    auto idOf = [&](int rec) { return rec >= 0 ? FirstBlockKey1(doc.items[static_cast<std::size_t>(rec)]) : -1; };
    switch (doc.items[static_cast<std::size_t>(record)].type) {
    case typeObject: return idOf(record);
    case typeObjectSystemParent: return idOf(ParentRecord(tree, record));
    // An object's system lies two levels down: its parent is the systems node, and that node's
    // parent is the object.
    case typeObjectSystem: {
        const int parent = ParentRecord(tree, record);
        return idOf(parent >= 0 ? ParentRecord(tree, parent) : -1);
    }
    default: return fallback;
    }
}

NewNodeRequest NewNodeFor(const ItemQueries& doc, const ItemTree& tree, int selectedHandle)
{
    // Unlike ContextObjectId, a selection without a valid record throws here instead of falling
    // back.
    const int record = tree.RecordOf(selectedHandle);
    const sItemData& r = RecordAt(doc, record);
    switch (r.type) {
    // A variable node asked for on the collective node has no object yet, hence -1; on an object
    // or its nodes branch the request carries the object's record.
    case typeObjectParent: return {typeVariableNode, -1};
    case typeObject: return {typeVariableNode, record};
    case typeObjectNodeParent: return {typeVariableNode, ParentRecord(tree, record)};
    case typeFixedNodeParent: return {typeFixedNode, -1};
    default: return {};
    }
}

// ---- Usage check -----------------------------------------------------------------------

NodeUsage CountNodeUses(const ItemQueries& doc, int record)
{
    // Called for its range check alone, so that a bad index throws before the usage check runs.
    RecordAt(doc, record);
    NodeUsageCheck check(doc.items);
    NodeUsage usage;
    usage.count = check.CollectUsers(record);
    const std::string& users = check.GetUsers();
    // Splits the users at line breaks, with or without a final one. For "A\nB", A ends at 1 and B
    // at the text's size 3; the position then becomes 4 and the loop stops.
    for (std::size_t at = 0; at < users.size();) {
        const std::size_t end = std::min(users.find('\n', at), users.size());
        usage.systemNames.push_back(users.substr(at, end - at));
        at = end + 1;
    }
    return usage;
}

std::string DeleteRefusalMessage(const ItemQueries& doc, int record)
{
    const NodeUsage usage = CountNodeUses(doc, record);
    if (usage.count == 0)
        return {};
    std::string names;
    for (const auto& n : usage.systemNames)
        names += n + "\n";
    // Drops the last line break, since the message texts put their own closing characters after
    // the names.
    if (!names.empty())
        names.pop_back();
    const bool object = RecordAt(doc, record).type == typeObject;
    // The singular texts take just the name, the plural ones the count and then the names, so
    // arguments and texts have to change together.
    if (usage.count == 1)
        return FormatString(ViewString(object ? kStrObjectNodeUsedOnce : kStrNodeUsedOnce).c_str(), names.c_str());
    return FormatString(ViewString(object ? kStrObjectNodesUsed : kStrNodeUsed).c_str(), usage.count, names.c_str());
}

}  // namespace Zel::Views
