/*
 * Runs the document's object editing with scripted wizard results and checks what lands in the
 * item list. The usual test hands a finished item to `editors->Finish`, calls `doc->EditObject`
 * with mode 1 and index -1 for a new object, or mode 3 and an index for an existing one, and reads
 * the stored records back. Three things have to stay in step: the ids inside the object's records,
 * the counters in records 159 and 161, and the variable node (record 201) that refers to the
 * object. A cancelled wizard, or a result without an identity record, gives -1 and sends no hints.
 */
#include "document/tests/DocTestSupport.h"

using namespace doctest;
using svc::Blk;
using svc::Item;

namespace {

// The id stands twice in the identity record, in words 0 and 10, and again in word 0 of record
// 197; a new object is expected to come out of `EditObject` with the same three words filled.
sItemData OrdinaryObject(std::int32_t id, const std::string& name, std::int32_t objectType = 0)
{
    return Item(typeObject, {Blk(267).W(0, id).W(10, id).T(4, name), Blk(197).W(0, id).W(1, objectType).T(32, name)});
}

// Here words 0 and 10 differ in meaning: word 0 is the key and word 10 the running number, so the
// two can hold different values, unlike in an ordinary object.
sItemData Type2Object(std::int32_t key, std::int32_t number)
{
    return Item(typeObject, {Blk(168).W(0, key).W(10, number), Blk(197).W(1, 2).T(32, "Streamer")});
}

// Copies the four bytes instead of casting the pointer, since a byte buffer may not be read
// through a float pointer.
float Offset(const std::uint8_t* node, int word)
{
    float v;
    std::memcpy(&v, node + 4 * word, 4);
    return v;
}

}  // namespace

TEST_F(LauncherTest, FirstObjectOfAnEmptyTemplateAndItsReferenceNode)
{
    // Starts the node counter at 6, so the new node must get 7 and leave 7 behind in the counter.
    SetCounter(159, 1, 6);
    editors->Finish(Item(typeObject, {Blk(267).T(4, "Survey vessel long name"),
                                      Blk(197).T(32, "Survey vessel long name"), Blk(30, 80), Blk(31, 80), Blk(33, 80),
                                      Blk(213, 32), Blk(208).W(1, 9), Blk(208).W(1, 9), Blk(210, 64).W(1, 9)}));
    const int object = doc->EditObject(1, -1);
    ASSERT_EQ(object, counters + 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Counter(159, 0), 1);
    EXPECT_EQ(WordOf(object, 267, 0), 1);
    EXPECT_EQ(WordOf(object, 267, 10), 1);
    for (ItemBlockType type : {197, 30, 31, 33, 213})
        EXPECT_EQ(WordOf(object, type, 0), 1) << type;
    // Occurrences count from 1. Byte 4 is the low byte of word 1, where the wizard's result had 9.
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(GetItemRecordBlock(At(object), 208, n)[4], 1) << "every 208 takes the id in word 1";
    EXPECT_EQ(WordOf(object, 210, 1), 1);

    const int node = Last();
    ASSERT_EQ(node, object + 1);
    EXPECT_EQ(At(node).type, typeVariableNode);
    const std::uint8_t* r = GetItemRecordBlock(At(node), 201, 1);
    EXPECT_EQ(At(node).blocks->front().length, 56);
    EXPECT_EQ(WordOf(node, 201, 0), 1);
    EXPECT_EQ(WordOf(node, 201, 1), 7) << "node counter plus one";
    EXPECT_EQ(WordOf(node, 201, 7), 1);
    // Record 201 holds its name from byte 8, so 16 characters fill bytes 8 to 23 and the
    // terminator sits at byte 24.
    EXPECT_EQ(TextOf(node, 201, 8, 17), "Survey vessel lo") << "16 characters";
    EXPECT_EQ(r[24], 0) << "terminator";
    EXPECT_EQ(Offset(r, 8) + Offset(r, 9) + Offset(r, 10), 0.0f);
    EXPECT_EQ(Counter(159, 1), 7);
    // The object is announced before its node, matching their order in the list.
    EXPECT_EQ(hints, (Hints{{hintInsertItem, object}, {hintInsertItem, node}}));
}

TEST_F(LauncherTest, NextObjectIdIsAboveTheCounterAndEveryIdInUse)
{
    struct Case {
        std::vector<std::int32_t> inUse;
        std::int32_t counter;
        std::int32_t expected;
    };
    // The new id is the larger of the counter and the highest id in use, plus one: ids 1, 2, 7
    // with counter 3 give 8, while ids 1, 2 with counter 9 give 10.
    for (const Case& c : {Case{{1, 2, 7}, 3, 8}, Case{{1, 2}, 9, 10}, Case{{}, 0, 1}}) {
        // Cuts the list back to the counters item, so objects and nodes of the previous case don't
        // count as ids in use.
        doc->items.resize(static_cast<std::size_t>(counters) + 1);
        for (std::int32_t id : c.inUse)
            Add(OrdinaryObject(id, "O"));
        SetCounter(159, 0, c.counter);
        editors->Finish(Item(typeObject, {Blk(166).T(4, "New"), Blk(197).T(32, "New")}));
        const int object = doc->EditObject(1, -1);
        EXPECT_EQ(WordOf(object, 166, 0), c.expected);
        EXPECT_EQ(WordOf(object, 166, 10), c.expected);
        EXPECT_EQ(WordOf(object, 197, 0), c.expected);
        EXPECT_EQ(Counter(159, 0), c.expected);
    }
}

TEST_F(LauncherTest, BlobRecordsOfANewObjectTakeTheSmallestFreeKey)
{
    Add(Item(typeObject, {Blk(268).W(2, 1), Blk(269).W(0, 1)}));
    Add(Item(typeObject, {Blk(268).W(2, 3), Blk(269).W(0, 3)}));
    // The new 269 arrives with key 2, and both 270 records with a 9 that must be overwritten.
    editors->Finish(
        Item(typeObject, {Blk(267), Blk(197), Blk(268), Blk(269).W(0, 2), Blk(270).W(0, 9), Blk(270).W(0, 9)}));
    const int object = doc->EditObject(1, -1);
    // Keys 1 and 3 are in use, and so is the new object's own 2.
    EXPECT_EQ(WordOf(object, 268, 2), 4);
    // Word 0 of record 268 takes the object's id; the blob key goes to word 2 and is repeated in
    // word 0 of records 269 and 270, which ties the three together.
    EXPECT_EQ(WordOf(object, 268, 0), 1);
    EXPECT_EQ(WordOf(object, 269, 0), 4);
    EXPECT_EQ(GetItemRecordBlock(At(object), 270, 1)[0], 4);
    EXPECT_EQ(GetItemRecordBlock(At(object), 270, 2)[0], 4);
}

TEST_F(LauncherTest, ObjectsOfType2AreNumberedFrom300)
{
    SetCounter(161, 1, 0);
    // The new node takes its key from the object (55), not from this node counter.
    SetCounter(159, 1, 40);
    auto addType2 = [&] {
        editors->Finish(
            Item(typeObject, {Blk(168).W(0, 55), Blk(197).W(1, 2), Blk(54).W(0, 1), Blk(55), Blk(55), Blk(61)}));
        return doc->EditObject(1, -1);
    };
    const int first = addType2();
    EXPECT_EQ(WordOf(first, 168, 10), 300);
    EXPECT_EQ(Counter(161, 1), 300);
    // Word 0 takes the object's key 55 in place of the 1 it came with, and word 1 the assigned
    // number.
    EXPECT_EQ(WordOf(first, 54, 0), 55);
    EXPECT_EQ(WordOf(first, 54, 1), 300);
    EXPECT_EQ(WordOf(first, 61, 1), 300);
    EXPECT_EQ(GetItemRecordBlock(At(first), 55, 2)[4], 44) << "every 55 record: 300 = 0x12C";
    EXPECT_EQ(TextOf(first + 1, 201, 8), "Ref: 300");
    EXPECT_EQ(WordOf(first + 1, 201, 0), 55);
    EXPECT_EQ(WordOf(first + 1, 201, 7), 300);
    EXPECT_EQ(Counter(159, 0), 0) << "the object counter is not used";

    EXPECT_EQ(WordOf(addType2(), 168, 10), 301);
    EXPECT_EQ(WordOf(addType2(), 168, 10), 302);

    // Once no object holds 300 any more the numbering restarts there.
    doc->items.erase(doc->items.begin() + first);
    // The erase moved later items down by one, so `first` no longer points at this object's place;
    // the returned index is used instead. The erased object's node is still in the list and does
    // not keep 300 occupied.
    const int again = addType2();
    EXPECT_EQ(WordOf(again, 168, 10), 300);
    EXPECT_EQ(Counter(161, 1), 300);
    EXPECT_EQ(WordOf(addType2(), 168, 10), 301);
}

TEST_F(LauncherTest, ReferenceNodeNameOfAType2ObjectIsPaddedToThreeDigits)
{
    // The number is right-aligned in three places after "Ref: ", and a longer one such as 1234 is
    // written in full.
    for (const auto& [number, name] :
         std::vector<std::pair<std::int32_t, std::string>>{{7, "Ref:   7"}, {42, "Ref:  42"}, {1234, "Ref: 1234"}}) {
        const int object = Add(Type2Object(3, number));
        doc->UpdateObjectReferenceNode(1, object);
        EXPECT_EQ(TextOf(Last(), 201, 8), name);
    }
}

TEST_F(LauncherTest, ObjectsOfType13CountFromOne)
{
    // A negative counter must not carry on into the ids: the result is 1, not -4.
    SetCounter(159, 0, -5);
    editors->Finish(Item(typeObject, {Blk(229).T(4, "Bundle"), Blk(197).T(32, "Bundle")}));
    const int object = doc->EditObject(1, -1);
    EXPECT_EQ(WordOf(object, 229, 0), 1);
    EXPECT_EQ(WordOf(object, 197, 0), 1);
    EXPECT_EQ(Counter(159, 0), 1);
    EXPECT_EQ(WordOf(Last(), 201, 7), 1);
    EXPECT_EQ(TextOf(Last(), 201, 8), "Bundle");
}

TEST_F(LauncherTest, NewObjectWithoutIdentityRecordIsNotStored)
{
    const std::size_t before = doc->items.size();
    // Record 197 alone gives no place for an id; the other tests supply one of 267, 166, 168 or
    // 229 for that.
    editors->Finish(Item(typeObject, {Blk(197).T(32, "Nothing")}));
    EXPECT_EQ(doc->EditObject(1, -1), -1);
    EXPECT_EQ(doc->items.size(), before);
    EXPECT_TRUE(hints.empty());
}

TEST_F(LauncherTest, EditedObjectPassesItsIdAndRenamesItsReferenceNode)
{
    const int object = Add(OrdinaryObject(4, "Vessel"));
    // The tree item is not part of the wizard's result, so it has to survive the replacement of
    // the records.
    At(object).treeItem = 12;
    const int reference = Add(Item(typeVariableNode, {svc::VariableNode(10, 4, "Vessel")}));
    // Same object id and name as the first node, but with an offset of 1.0, so a match by id alone
    // would wrongly rename it.
    const int other = Add(Item(typeVariableNode, {svc::VariableNode(11, 4, "Vessel", 1.0f)}));

    // Several records come back with a stale id 1; the identity record's 4 must replace it. The
    // blob key 6 in word 2 of record 268 is kept and handed to 269 and 270, unlike for a new
    // object, which gets a fresh key.
    editors->Finish(
        Item(typeObject, {Blk(267).W(0, 4).W(10, 4).T(4, "Renamed survey ship"),
                          Blk(197).W(1, 0).T(32, "Renamed survey ship"), Blk(30, 80).W(0, 1), Blk(268).W(0, 1).W(2, 6),
                          Blk(269).W(0, 1), Blk(270).W(0, 1), Blk(208).W(1, 4), Blk(210, 64).W(1, 4)}));
    EXPECT_EQ(doc->EditObject(3, object), object);
    EXPECT_EQ(At(object).treeItem, 12);
    EXPECT_EQ(WordOf(object, 197, 0), 4);
    EXPECT_EQ(WordOf(object, 30, 0), 4);
    EXPECT_EQ(WordOf(object, 268, 0), 4);
    EXPECT_EQ(WordOf(object, 269, 0), 6);
    EXPECT_EQ(WordOf(object, 270, 0), 6);
    // Both records came from the wizard with 4 in word 1, so -99 stands for a record that is gone.
    EXPECT_EQ(WordOf(object, 208, 1), -99) << "208 and 210 only for object type 12";
    EXPECT_EQ(WordOf(object, 210, 1), -99);
    EXPECT_EQ(TextOf(reference, 201, 8), "Renamed survey s");
    EXPECT_EQ(TextOf(other, 201, 8), "Vessel") << "only the node at the origin";
    // The renamed node is refreshed before the object itself.
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, reference}, {hintRefreshItem, object}}));

    // Object type 12 keeps them.
    editors->Finish(Item(typeObject, {Blk(267).W(0, 4), Blk(197).W(1, 12), Blk(208).W(1, 4)}));
    doc->EditObject(3, object);
    EXPECT_EQ(WordOf(object, 208, 1), 4);
}

TEST_F(LauncherTest, CancelledObjectWizardChangesNothing)
{
    const int object = Add(OrdinaryObject(4, "Vessel"));
    // No result was scripted with `Finish`, so the wizard counts as cancelled, for an edit as well
    // as for a new object.
    EXPECT_EQ(doc->EditObject(3, object), -1);
    EXPECT_EQ(doc->EditObject(1, -1), -1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(hints.empty());
    EXPECT_EQ(Counter(159, 0), 0);
}
