// The object launcher and the object's reference node.
#include <algorithm>
#include <set>

#include "database/codecs/BlobRecords.h"
#include "database/codecs/DredgeRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "document/BlockRecords.h"
#include "document/SubBlockFields.h"
#include "document/LauncherRecords.h"
#include "document/TamsoraDoc.h"
#include "foundation/text/StringFunctions.h"

using namespace subblockfields;
using namespace launch;
using namespace Zel::Codecs;
using Zel::Doc::EditedItem;

namespace {

// Runs the object wizard, stores its result as an object item and keeps a variable node that
// refers to that object. A new record gets its id or number first, is appended, and then the
// blocks that belong to it take the same keys. An edited record replaces the old one and its
// identity block passes the existing keys on again. The load joins these records by their keys
// alone, so a block left with a different key would not come back with its object. The reference
// node comes after the ids are settled, because it copies them.
constexpr std::int32_t kFirstType2Number = 300;
// Only objects of this type keep their head model blocks after an edit, and the load looks for
// those blocks only on type 12.
constexpr std::int32_t kObjectTypeWithDredgeRecords = 12;
// Both text block types share the ObjectText layout, so they are told apart by these numbers and
// not by a kId of the codec.
constexpr ItemBlockType kSteeredPointText = 30;
constexpr ItemBlockType kNavigationText = 31;

// Sets a field of every block of `type` the item holds.
template <typename Codec, typename T>
void SetEvery(const sItemData& item, ItemBlockType type, T Codec::*member, std::type_identity_t<T> value)
{
    if (!item.blocks)
        return;
    for (const sP2Block& b : *item.blocks)
        if (b.type == type)
            SetField(&b, member, value);
}

// The object id of the records that belong to an object: the object record,
// its texts, time correction, squat model and outline settings (the first of
// each) and every squat table entry, which the load finds by that id.
void SetCompanionObjectIds(const sItemData& item, std::int32_t id)
{
    SetEvery(item, SquatTableEntry::kId, &SquatTableEntry::objectId, id);
    SetField(Block(item, ObjectRecord::kId), &ObjectRecord::objectId, id);
    SetField(Block(item, kSteeredPointText), &ObjectText::objectId, id);
    SetField(Block(item, kNavigationText), &ObjectText::objectId, id);
    SetField(Block(item, ObjectTimeCorrection::kId), &ObjectTimeCorrection::objectId, id);
    SetField(Block(item, SquatParameters::kId), &SquatParameters::objectId, id);
    SetField(Block(item, OutlineSettings::kId), &OutlineSettings::objectId, id);
}

// The outline header of an object item: its 267 block, else its old 166 block.
const sP2Block* OutlineBlock(const sItemData& item)
{
    const sP2Block* b = Block(item, OutlineHeader::kId);
    return b ? b : Block(item, OutlineHeader::kOldId);
}

// Leaves a null block list, not an empty one, when the last block goes; the other helpers here
// test for null before they loop.
void DeleteBlocks(sItemData& item, std::initializer_list<ItemBlockType> types)
{
    if (!item.blocks)
        return;
    EraseBlocksIf(*item.blocks,
                  [&](const sP2Block& b) { return std::find(types.begin(), types.end(), b.type) != types.end(); });
    if (item.blocks->empty())
        item.blocks.reset();
}

// The object's name (the description of its object record) in the legacy
// code page, as far as node names go.
std::string ObjectName(const sItemData& object)
{
    // A missing object record gives an empty name.
    return FieldOf(Block(object, ObjectRecord::kId), &ObjectRecord::description, std::string())
        .substr(0, kNodeNameChars);
}

// The smallest key from 1 upwards that no 269 record of the template has.
std::int32_t FreeBlobKey(const CItemDataArray& items)
{
    std::set<std::int32_t> used;
    ForEachBlock(items, BlobDirectory::kId,
                 [&](const sP2Block& b, int) { used.insert(FieldOf(&b, &BlobDirectory::objectId, 0)); });
    // With keys 1, 2 and 4 in use the result is 3; with none in use it is 1. Gaps are filled, so a
    // key that has become free can be given out again.
    std::int32_t n = 1;
    while (used.count(n))
        ++n;
    return n;
}

// The companion records 269 and 270 of an object's 268 record take its key.
void PassBlobKey(const sItemData& item, std::int32_t key)
{
    // Only the first directory block takes the key, while the loop below gives it to every piece
    // long enough to hold a head.
    SetField(Block(item, BlobDirectory::kId), &BlobDirectory::objectId, key);
    if (!item.blocks)
        return;
    // A piece holds as many data bytes as it uses: only its head is the codec's.
    for (const sP2Block& b : *item.blocks)
        if (b.type == BlobPiece::kId && b.data && b.length >= static_cast<std::int32_t>(BlobPiece::kHeadSize)) {
            // The head is read, changed and written back in place, which leaves the data bytes
            // behind it untouched. The length test above is needed because taking the first
            // kHeadSize bytes of a shorter block is not allowed.
            const auto head = b.Bytes().first(BlobPiece::kHeadSize);
            BlobPiece piece = BlobPiece::Read(head);
            piece.objectId = key;
            piece.WriteTo(head);
        }
}

}  // namespace

// Returns the item index of the stored object, or -1 for another mode, an unfinished wizard or a
// new record of no known kind. The index is checked only for an edit, as a new object has none
// yet.
int EditorLaunchers::EditObject(int mode, int index)
{
    if (mode != kModeNew && mode != kModeEdit)
        return -1;
    if (mode == kModeEdit)
        RequireItemIndex(index);
    EditedItem edit = m_host.itemEditors->RunObjectWizard(mode, ForEditors(), index);
    if (!edit.Finished())
        return -1;
    SetModifiedFlag();
    sItemData record;
    edit.item->DetachRecord(record);
    if (mode == kModeNew) {
        const int stored = StoreNewObject(std::move(record));
        if (stored != -1) {
            UpdateAllViews(hintInsertItem, stored);
            UpdateObjectReferenceNode(kModeNew, stored);
        }
        return stored;
    }
    ReplaceItemRecord(index, std::move(record));
    // Works on the item now in the array, before the node and the views read it.
    FinishEditedObject(items[static_cast<std::size_t>(index)]);
    UpdateObjectReferenceNode(kModeEdit, index);
    UpdateAllViews(hintRefreshItem, index);
    return index;
}

// The identity block decides the kind, tested in the order outline, gun array, bundle. Each kind
// raises its counter as it takes a number.
int EditorLaunchers::StoreNewObject(sItemData record)
{
    const sP2Block* counters = FirstOfType(items, IdCountersRecord::kId);
    if (Block(record, OutlineHeader::kOldId) || Block(record, OutlineHeader::kId)) {
        std::int32_t largest = 0;
        for (const sItemData& item : items)
            if (item.type == typeObject)
                largest = std::max(largest, FieldOf(Block(item, ObjectRecord::kId), &ObjectRecord::objectId, 0));
        // Takes the higher of the counter and the ids in use: counter 7 with largest id 9 gives
        // 10, counter 12 with largest 9 gives 13.
        const std::int32_t id = std::max(FieldOf(counters, &IdCountersRecord::objects, 0), largest) + 1;
        SetField(counters, &IdCountersRecord::objects, id);
        for (ItemBlockType type : {OutlineHeader::kOldId, OutlineHeader::kId})
            Edit<OutlineHeader>(Block(record, type), [id](OutlineHeader& h) { h.objectId = h.objectId2 = id; });
        const int index = AppendRecord(record, false);
        SetCompanionObjectIds(record, id);
        SetEvery(record, HeadModelHeader::kId, &HeadModelHeader::objectId, id);
        SetEvery(record, HeadModelCell::kId, &HeadModelCell::objectId, id);
        // The outline settings carry a second key besides the object id. The load reads it from
        // here and finds the directory and the pieces by it, so all three must agree.
        if (const sP2Block* blob = Block(record, OutlineSettings::kId)) {
            const std::int32_t key = FreeBlobKey(items);
            SetField(blob, &OutlineSettings::blobObjectId, key);
            PassBlobKey(record, key);
        }
        return index;
    }
    if (const sP2Block* identity = Block(record, GunArray::kId)) {
        bool numberInUse = false;
        ForEachBlock(items, GunArray::kId, [&](const sP2Block& b, int) {
            numberInUse |= FieldOf(&b, &GunArray::arrayId, 0) == kFirstType2Number;
        });
        const sP2Block* numbers = FirstOfType(items, NumberCountersRecord::kId);
        // When no array has number 300 the new one gets 300; when one has it and the counter
        // stands at 304, the new one gets 305.
        const std::int32_t number =
            numberInUse ? FieldOf(numbers, &NumberCountersRecord::gunArrays, 0) + 1 : kFirstType2Number;
        SetField(numbers, &NumberCountersRecord::gunArrays, number);
        SetField(identity, &GunArray::arrayId, number);
        const int index = AppendRecord(record, false);
        const std::int32_t key = FieldOf(identity, &GunArray::towingObjectId, 0);
        // The array's records 54 to 61 all begin with the towing object and
        // the array number (the first of 54, 56 and 61; every 55, 57 to 60).
        auto setKeys = [&](const sP2Block& b) {
            // RecordHead covers just the two leading words, so one edit serves all these record
            // kinds and the rest of each record stays as it is. The load matches the records on
            // this pair.
            Edit<RecordHead>(&b, [&](RecordHead& h) {
                h.first = key;
                h.second = number;
            });
        };
        for (ItemBlockType type : {54, 56, 61})
            if (const sP2Block* b = Block(record, type))
                setKeys(*b);
        for (ItemBlockType type : {55, 57, 58, 59, 60})
            for (int n = 1; const sP2Block* b = Block(record, type, n); ++n)
                setKeys(*b);
        return index;
    }
    if (const sP2Block* identity = Block(record, BundleRecord::kId)) {
        // Bundles draw on the same counter as outline objects. A missing or negative counter
        // counts as 0, so the id is at least 1.
        const std::int32_t id = std::max(FieldOf(counters, &IdCountersRecord::objects, 0), 0) + 1;
        SetField(counters, &IdCountersRecord::objects, id);
        SetField(identity, &BundleRecord::objectId, id);
        const int index = AppendRecord(record, false);
        SetField(Block(record, ObjectRecord::kId), &ObjectRecord::objectId, id);
        return index;
    }
    // No identity block: nothing has been appended and no counter changed.
    return -1;
}

// Unlike a new object, an edited one keeps its numbers: they are read from the identity block and
// copied to the companions. Gun array records get no renumbering here.
void EditorLaunchers::FinishEditedObject(sItemData& item)
{
    if (const sP2Block* outline = OutlineBlock(item)) {
        SetCompanionObjectIds(item, FieldOf(outline, &OutlineHeader::objectId, 0));
        if (const sP2Block* blob = Block(item, OutlineSettings::kId))
            PassBlobKey(item, FieldOf(blob, &OutlineSettings::blobObjectId, 0));
    } else if (const sP2Block* b229 = Block(item, BundleRecord::kId)) {
        SetField(Block(item, ObjectRecord::kId), &ObjectRecord::objectId, FieldOf(b229, &BundleRecord::objectId, 0));
    }
    // An item without an object record reads as type -1 and so loses its head model blocks too.
    if (FieldOf(Block(item, ObjectRecord::kId), &ObjectRecord::type, -1) != kObjectTypeWithDredgeRecords)
        DeleteBlocks(item, {HeadModelHeader::kId, HeadModelCell::kId});
}

// For a new object this appends a node; for an edit it only renames the node at offset zero of the
// object, if there is one.
void EditorLaunchers::UpdateObjectReferenceNode(int mode, int index)
{
    if (mode != kModeNew && mode != kModeEdit)
        return;
    RequireItemIndex(index);
    const sItemData& object = items[static_cast<std::size_t>(index)];
    const sP2Block* outline = OutlineBlock(object);
    const sP2Block* b168 = Block(object, GunArray::kId);
    const sP2Block* b229 = Block(object, BundleRecord::kId);

    if (mode == kModeEdit) {
        // A gun array's node is named after its array number and not after an object description,
        // so there is no name to carry over.
        if (!outline && !b229)
            return;
        const std::int32_t objectId = GetObjectIdOfRecord(object);
        const std::uint8_t* origin = objectId != -1 ? FindVariableNodeByOffset(0.0f, 0.0f, 0.0f, objectId) : nullptr;
        if (!origin)
            return;
        const std::string name = ObjectName(object);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const sP2Block* node = Block(items[i], recVariableNode);
            // The search returned the node's data and not its item index, which the views need.
            // Comparing addresses finds that very node, even if another has equal contents.
            if (items[i].type == typeVariableNode && node && node->Data() == origin) {
                SetField(node, &VariableNode::name, name);
                UpdateAllViews(hintRefreshItem, static_cast<int>(i));
                return;
            }
        }
        return;
    }

    // These differ only for a gun array, where the owner is the towing object and the second word
    // is the array number.
    std::int32_t owner, objectWord;
    std::string name;
    if (outline) {
        owner = objectWord = FieldOf(outline, &OutlineHeader::objectId, 0);
        name = ObjectName(object);
    } else if (b168) {
        owner = FieldOf(b168, &GunArray::towingObjectId, 0);
        objectWord = FieldOf(b168, &GunArray::arrayId, 0);
        // The number is padded to three places: 300 gives "Ref: 300" and 7 gives "Ref:   7".
        name = FormatString("Ref: %3d", objectWord).substr(0, kNodeNameChars);
    } else if (b229) {
        owner = objectWord = FieldOf(b229, &BundleRecord::objectId, 0);
        name = ObjectName(object);
    } else {
        // Leaves before a node id is taken, so none is used up.
        return;
    }
    VariableNode reference;
    reference.objectId = owner;
    reference.nodeId = TakeNextNodeId();
    reference.name = name;
    reference.objectId2 = objectWord;
    const std::vector<std::uint8_t> bytes = NewRecord(reference);
    CItemData node(typeVariableNode);
    node.AddBlock(VariableNode::kId, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    sItemData record;
    node.DetachRecord(record);
    // Comes last because appending may move the items, after which the reference to the object
    // must not be used.
    AppendRecord(std::move(record), true);
}
