/*
 * Checks how the document answers questions about its items: ids, names, types, owners and
 * positions found by reading words out of record blocks. It also covers a few steps that change
 * state, such as replacing, deleting and remembering an item. The tests build blocks by hand,
 * where W and F take a word index and T a byte offset, so the expected results depend on the
 * record layouts. Item indexes are positions in the order of the Add calls, while node, object and
 * system ids are stored inside the blocks.
 */
#include <gtest/gtest.h>

#include "document/tests/ServicesFixture.h"
#include "database/records/HdrList.h"

using namespace svc;

namespace {

// Inside this namespace the fixture hides the global ItemQueries, which is why calls to the
// latter's functions are written with a leading ::.
class ItemQueries : public DocFixture {};

TEST_F(ItemQueries, FindItemIndexByTypeIgnoresUndefinedAndDoNotUse)
{
    Add(Item(typeUndefined));
    Add(Item(typeDoNotUse));
    Add(Item(typeGeneral));
    EXPECT_EQ(doc.FindItemIndexByType(typeUndefined), -1);
    EXPECT_EQ(doc.FindItemIndexByType(typeDoNotUse), -1);
    EXPECT_EQ(doc.FindItemIndexByType(typeGeneral), 2);
    EXPECT_EQ(doc.FindItemIndexByType(typeDatum), -1);
}

TEST_F(ItemQueries, FindSystemEntryPrefersFurtherRecordsAndReturnsThemInPlace)
{
    Add(Item(typeGeneral));
    sItemData system = SystemItem(12, 7, "Own");
    // A copy with the same id 7, so only the name can tell which of the two entries the search
    // returned.
    sSysEntry further = system.sys;
    further.SetName("Further");
    system.sysEntries = std::make_shared<SysEntryArray>(SysEntryArray{further});
    Add(system);

    sSysEntry* found = doc.FindSystemEntry(7);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name(), "Further");
    // The result points at the stored entry, not at a copy: a change made through it shows up in
    // the item.
    found->SetName("Changed");
    EXPECT_EQ((*doc.items[1].sysEntries)[0].Name(), "Changed");
    EXPECT_EQ(doc.FindSystemEntry(8), nullptr);
}

TEST_F(ItemQueries, FindHeaderEntryMatchesKeysWithWildcards)
{
    const std::vector<std::uint8_t> a = Blk(206).W(0, 1).W(1, 2).Bytes();
    const std::vector<std::uint8_t> b = Blk(206).W(0, 2).W(1, 3).Bytes();
    doc.header.AddEntry(206, static_cast<std::int32_t>(a.size()), a.data());
    doc.header.AddEntry(206, static_cast<std::int32_t>(b.size()), b.data());
    // The three keys are compared with the record's leading words, and -1 matches anything. Key 2
    // skips the first record; three wildcards return the first one; keys 2 and 2 find nothing,
    // because word 1 of the second record is 3.
    ASSERT_NE(doc.FindHeaderEntry(206, 2, -1, -1), nullptr);
    EXPECT_EQ(doc.FindHeaderEntry(206, 2, -1, -1)->data, b);
    EXPECT_EQ(doc.FindHeaderEntry(206, -1, -1, -1)->data, a);
    EXPECT_EQ(doc.FindHeaderEntry(206, 2, 2, -1), nullptr);
}

TEST_F(ItemQueries, NodesByIdNameObjectAndOrigin)
{
    Add(Item(typeVariableNode, {VariableNode(5, 3, "Bow", 1.0f, 2.0f, 3.0f)}));
    Add(Item(typeVariableNode, {VariableNode(6, 3, "CRP")}));
    Add(Item(typeFixedNode, {FixedNode(9, "Benchmark")}));
    // This kind of node keeps its id in word 4 and its name at byte 20.
    Add(Item(typeAttNode, {Blk(244).W(3, 77).W(4, 10).T(20, "Harbour")}));

    EXPECT_EQ(doc.FindNodeItemIndex(5), 0);
    EXPECT_EQ(doc.FindNodeItemIndex(9), 2);
    EXPECT_EQ(doc.FindNodeItemIndex(10), 3);
    EXPECT_EQ(doc.FindNodeItemIndex(-1), -1);

    EXPECT_EQ(doc.GetNodeName(5), "Bow");
    EXPECT_EQ(doc.GetNodeName(9), "Benchmark");
    EXPECT_EQ(doc.GetNodeName(10), "Harbour");
    // Ids 0 and -1 belong to no item here; their names are fixed texts.
    EXPECT_EQ(doc.GetNodeName(0), "Ship's axis");
    EXPECT_EQ(doc.GetNodeName(-1), "Undefined");

    EXPECT_NE(doc.GetNodeBlock(5), nullptr);
    EXPECT_EQ(doc.GetNodeBlock(9), nullptr);  // a fixed node has no 201 block

    // Takes an item index, not a node id. -1 means that the node belongs to no object, -2 that
    // there is no such item.
    EXPECT_EQ(doc.GetNodeObjectId(0), 3);
    EXPECT_EQ(doc.GetNodeObjectId(2), -1);
    EXPECT_EQ(doc.GetNodeObjectId(3), -1);
    EXPECT_EQ(doc.GetNodeObjectId(4), -2);
    EXPECT_EQ(doc.GetNodeObjectId(-1), -2);

    EXPECT_EQ(doc.GetReferenceNodeId(3), 6);
    EXPECT_EQ(doc.GetReferenceNodeId(4), -1);
    EXPECT_TRUE(doc.IsNodeAtOrigin(6));
    EXPECT_FALSE(doc.IsNodeAtOrigin(5));
    // An unknown id is not at the origin either, so false does not prove that the node exists.
    EXPECT_FALSE(doc.IsNodeAtOrigin(42));
    // The last argument limits the search to one object, and -1 lifts the limit. The node sits on
    // object 3, so asking for object 4 finds nothing.
    EXPECT_NE(doc.FindVariableNodeByOffset(1.0f, 2.0f, 3.0f, -1), nullptr);
    EXPECT_EQ(doc.FindVariableNodeByOffset(1.0f, 2.0f, 3.0f, 4), nullptr);

    // The old entry must go: two results and not three show that the list is emptied before it is
    // filled.
    std::vector<ObjectNodeEntry> nodes{{9, 9, 9, "stale"}};
    doc.CollectObjectNodes(3, nodes);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].name, "Bow");
    EXPECT_DOUBLE_EQ(nodes[0].z, 3.0);
}

// A fixed node's name fills its 20-byte field without a terminator: the
// name ends with the field, before the coordinate kind behind it.
TEST_F(ItemQueries, FixedNodeNameEndsWithItsField)
{
    // The name takes bytes 4 to 23 and word 6 starts at byte 24. Reading on to the next zero byte
    // would add the 1 stored there as a 21st character.
    const std::string full(20, 'A');
    Add(Item(typeFixedNode, {Blk(204).W(0, 9).T(4, full).W(6, 1)}));
    EXPECT_EQ(doc.GetNodeName(9), full);
}

// A field beyond the end of a block must count as missing. Taken as zero, the absent offsets would
// put this node at the origin and make it a reference node.
TEST_F(ItemQueries, ShortBlocksReadAsAbsentFields)
{
    // A variable node record cut after its node id: no object id, no offsets.
    Add(Item(typeVariableNode, {Blk(201, 8).W(1, 5)}));
    // Eight bytes hold words 0 and 1 only, so the object id cannot be read and the result is the
    // same -2 as for a bad index.
    EXPECT_EQ(doc.GetNodeObjectId(0), -2);
    EXPECT_FALSE(doc.IsNodeAtOrigin(5));
    EXPECT_EQ(doc.GetReferenceNodeId(-1), -1);
    EXPECT_EQ(doc.GetNodeName(5), "");
}

TEST_F(ItemQueries, ObjectsNameTypeAndCounts)
{
    // The word that holds the object id depends on the kind of record: word 0 in 166 and 229, word
    // 10 in 167 and 168.
    Add(Item(typeObject, {Blk(166).W(0, 1).T(4, "Vessel"), Blk(197).W(0, 1).W(1, 10)}));
    Add(Item(typeObject, {Blk(167).W(10, 2).T(4, "Streamer"), Blk(197).W(0, 2).W(1, 7)}));
    Add(Item(typeObject, {Blk(229).W(0, 3).T(4, "Bundle")}));
    Add(Item(typeObject, {Blk(168).W(10, 4).T(4, "Guns")}));

    EXPECT_EQ(doc.GetOwnerObjectName(0), "Fixed Location");
    EXPECT_EQ(doc.GetOwnerObjectName(2), "Streamer");
    EXPECT_EQ(doc.GetOwnerObjectName(3), "Bundle");
    EXPECT_EQ(doc.GetOwnerObjectName(9), "");

    EXPECT_EQ(doc.GetObjectType(0), 101);
    EXPECT_EQ(doc.GetObjectType(2), 7);  // the 197 record wins over the 167 kind
    // Without a 197 record the type follows from the kind of record: 229 gives 13 and 168 gives 2.
    EXPECT_EQ(doc.GetObjectType(3), 13);
    EXPECT_EQ(doc.GetObjectType(4), 2);
    EXPECT_EQ(doc.GetObjectType(9), 0);
    EXPECT_FALSE(doc.IsOrdinaryObject(3));
    EXPECT_TRUE(doc.IsOrdinaryObject(1));

    EXPECT_EQ(::ItemQueries::GetObjectIdOfRecord(doc.items[1]), 2);
    EXPECT_EQ(::ItemQueries::GetObjectIdOfRecord(Item(typeObject)), -1);

    EXPECT_FALSE(doc.IsObjectNameUnique("Vessel"));
    // Names are compared with regard to case, so a different spelling counts as unique.
    EXPECT_TRUE(doc.IsObjectNameUnique("vessel"));

    // -1 counts objects of any type. The last check asks for 13, the type derived for the bundle,
    // and still gets 0 because the bundle has no 197 record.
    EXPECT_EQ(doc.CountObjectsWith(-1), 2);  // objects without a 197 record do not count
    EXPECT_EQ(doc.CountObjectsWith(10), 1);
    EXPECT_EQ(doc.CountObjectsWith(13), 0);
}

// One stored outline point: seven words of four bytes, 28 in all, with the coordinates first. A
// non-zero newOutline starts a new outline at this point.
std::vector<std::uint8_t> Point(float x, float y, float z, int newOutline, int closed, int style, int colour)
{
    return Blk(0, 28).F(0, x).F(1, y).F(2, z).W(3, newOutline).W(4, closed).W(5, style).W(6, colour).Bytes();
}

TEST(ObjectShapes, OutlinesFromStoredPoints)
{
    std::vector<std::uint8_t> points;
    auto add = [&](const std::vector<std::uint8_t>& p) { points.insert(points.end(), p.begin(), p.end()); };
    add(Point(9, 9, 9, 0, 0, 0, 0));  // before the first outline: dropped
    // Style, colour and the closed flag are taken from the point that opens the outline; the zeros
    // in the points after it change nothing.
    add(Point(0, 0, 0, 1, 1, 2, 0x123456));
    add(Point(1, 0, 0, 0, 0, 0, 0));
    add(Point(1, 1, 0, 0, 0, 0, 0));
    add(Point(5, 5, 0, 1, 1, 0, 7));  // closed with two vertices stays open
    add(Point(6, 5, 0, 0, 0, 0, 0));
    add(Point(6, 0, 0, 3, 0, 0, 0));  // a first flag of 3: a piece of the starboard view
    add(Point(6, 5, 0, 0, 0, 0, 0));

    // Word 19 holds the number of points, and the points follow directly at byte 80. Eight points
    // of 28 bytes reach up to byte 303, so the block has to be at least 304 bytes long for the
    // copy below.
    std::vector<std::uint8_t> record = Blk(166).W(10, 4).W(19, 8).Bytes();
    std::memcpy(record.data() + 80, points.data(), points.size());
    CHdrList list;
    list.AddEntry(166, static_cast<std::int32_t>(record.size()), record.data());

    // Starts with three empty outlines. Appending to them would give six, so the size check also
    // proves that old content is dropped.
    std::vector<ObjectOutline> outlines(3);
    ::ItemQueries::LoadObjectShapes(4, list, outlines);
    ASSERT_EQ(outlines.size(), 3u);
    // The flag that opens an outline decides its view: 1 gives 10, 3 gives 3.
    EXPECT_EQ(outlines[0].ownView, 10);
    EXPECT_EQ(outlines[2].ownView, 3);
    // Three stored points plus the repeated first one.
    EXPECT_EQ(outlines[0].vertices.size(), 4u);  // closed: the first vertex again
    EXPECT_EQ(outlines[0].vertices.back(), outlines[0].vertices.front());
    EXPECT_EQ(outlines[0].penColor, 0x123456);
    EXPECT_EQ(outlines[0].style, 2);
    EXPECT_EQ(outlines[0].visibleFlag, 0);
    EXPECT_EQ(outlines[0].shapeType, 0);
    EXPECT_EQ(outlines[1].vertices.size(), 2u);
}

TEST_F(ItemQueries, SystemObjectIdByRule)
{
    Add(Item(typeVariableNode, {VariableNode(5, 3, "Antenna")}));
    Add(Item(typeFixedNode, {FixedNode(8, "Shore")}));
    // Word 7 names the node and word 11 the system. For system 20 the path runs through node 5 to
    // object 3; for 21 it ends at a fixed node, which yields 0; node 99 does not exist.
    Add(Item(typeObservation, {Blk(65).W(1, 100).W(7, 5).W(11, 20)}));
    Add(Item(typeObservation, {Blk(65).W(1, 101).W(7, 8).W(11, 21)}));
    Add(Item(typeObservation, {Blk(65).W(1, 102).W(7, 99).W(11, 22)}));
    // Found through the system's two keys in words 1 and 2, with the node in word 3. The second
    // key counts too: 13 against the stored 12 finds nothing.
    Add(Item(typeMiscellaneous, {Blk(219).W(1, 11).W(2, 12).W(3, 5)}));
    // Word 1 is the system id and word 2 is already the object id, so no node is looked up.
    Add(Item(typeMiscellaneous, {Blk(221).W(1, 30).W(2, 6)}));
    Add(Item(typeMiscellaneous, {Blk(207).W(0, 40).W(2, 5).W(7, 1)}));

    auto system = [](std::int32_t type, std::int32_t id, std::int32_t k1 = 0, std::int32_t k2 = 0) {
        sSysEntry s;
        s.SetSystemType(type);
        s.SetSystemId(id);
        s.SetSystemKey(0, k1);
        s.SetSystemKey(1, k2);
        return s;
    };
    EXPECT_EQ(doc.GetSystemObjectId(system(11, 20)), 3);   // observation on a variable node
    EXPECT_EQ(doc.GetSystemObjectId(system(11, 21)), 0);   // on a fixed node
    EXPECT_EQ(doc.GetSystemObjectId(system(11, 22)), -1);  // on no node
    EXPECT_EQ(doc.GetSystemObjectId(system(11, 23)), -1);  // no observation
    EXPECT_EQ(doc.GetSystemObjectId(system(1, 1, 11, 12)), 3);
    EXPECT_EQ(doc.GetSystemObjectId(system(1, 1, 11, 13)), -1);
    EXPECT_EQ(doc.GetSystemObjectId(system(35, 1, 11, 12)), 11);  // word 1, directly
    EXPECT_EQ(doc.GetSystemObjectId(system(26, 30)), 6);
    EXPECT_EQ(doc.GetSystemObjectId(system(29, 40)), 3);   // through the 207 record's node
    EXPECT_EQ(doc.GetSystemObjectId(system(29, 41)), -1);  // no 207 record
    EXPECT_EQ(doc.GetSystemObjectId(system(4, 1)), -1);
}

// Asking for the object id must not write anything; storing it in the 225 record is a separate
// call. A second 225 record, placed earlier and owned by system 99, catches a store that simply
// takes the first one it meets.
TEST_F(ItemQueries, SystemObjectIdIsAQueryAndTheDredgeLinkAnExplicitStep)
{
    Add(Item(typeVariableNode, {VariableNode(5, 3, "Head")}));
    Add(Item(typeMiscellaneous, {Blk(225).W(1, 99).W(2, -1)}));  // another dredge's record
    sItemData dredge = SystemItem(29, 40, "Dredge");
    AddItemRecordBlock(&dredge, 207, Blk(207).W(0, 40).W(2, 5).W(7, 1).Bytes().data(), 552);
    AddItemRecordBlock(&dredge, 225, Blk(225).W(1, 40).W(2, -1).Bytes().data(), GetHeaderRecordSize(225));
    Add(dredge);

    EXPECT_EQ(doc.GetSystemObjectId(doc.items[2].sys), 3);
    // The last argument picks the occurrence over all items: 1 is the other dredge's record, 2 the
    // one added to this dredge.
    EXPECT_EQ(IntWord(225, 2, 1), -1);
    EXPECT_EQ(IntWord(225, 2, 2), -1);
    EXPECT_TRUE(doc.StoreDredgeObjectId(doc.items[2].sys));
    EXPECT_EQ(IntWord(225, 2, 1), -1);  // not the first 225 over all items
    EXPECT_EQ(IntWord(225, 2, 2), 3);
}

TEST_F(ItemQueries, GnssAndFreeInstanceNumber)
{
    // Both questions are first put to a document without items: no GNSS system is reported, and
    // numbering starts at 1.
    EXPECT_FALSE(doc.HasGnssSystem());
    EXPECT_EQ(doc.GetFreeInstanceNumber(), 1);
    Add(SystemItem(11, 1, "GNSS", 0, 26));
    EXPECT_TRUE(doc.HasGnssSystem());
}

TEST_F(ItemQueries, DriverSettingRecordsOfOneSystem)
{
    for (std::int32_t owner : {4, 5, 4}) {
        const std::vector<std::uint8_t> r =
            Blk(256).W(0, owner).W(1, static_cast<std::int32_t>(doc.header.GetCount())).Bytes();
        doc.header.AddEntry(256, static_cast<std::int32_t>(r.size()), r.data());
    }
    // Begins with one empty record; a result of two shows that the list is emptied first.
    std::vector<std::vector<std::uint8_t>> records(1);
    doc.CollectDriverSettingRecords(records, 4);
    ASSERT_EQ(records.size(), 2u);
    // Byte 4 is the low byte of word 1, so this is the record added third. The one in between
    // belongs to system 5 and is skipped.
    EXPECT_EQ(records[1][4], 2);
    EXPECT_EQ(records[0].size(), 152u);
}

TEST_F(ItemQueries, TideStationsByKeyOnePerKind)
{
    Add(Item(typeAttNode, {Blk(244).W(3, 7).W(4, 50)}));
    Add(Item(typeAttNode, {Blk(244).W(3, 7).W(4, 51)}));
    Add(Item(typeAttNode, {Blk(245).W(3, 7).W(4, 52)}));
    std::vector<int> indexes;
    // All three items have key 7 in word 3. The first two are both 244 records, so only the first
    // of them is taken; the 245 record is a different kind and is added as well.
    doc.FindTideStationItemsByKey(7, indexes);
    EXPECT_EQ(indexes, (std::vector<int>{0, 2}));
    indexes.clear();
    doc.FindTideStationItemsByKey(8, indexes);
    EXPECT_TRUE(indexes.empty());
}

TEST_F(ItemQueries, ReplaceKeepsTreeLinksAndDeleteMovesLaterItemsDown)
{
    sItemData first = Item(typeVariableNode, {VariableNode(1, 0, "A")});
    first.treeItem = 11;
    first.parent = 3;
    Add(first);
    Add(Item(typeFixedNode, {FixedNode(2, "B")}));

    sItemData replacement = Item(typeVariableNode, {VariableNode(1, 0, "C")});
    replacement.treeItem = 99;
    replacement.parent = 98;
    // Two items are stored, so index 2 is just past the end and is refused without a change.
    EXPECT_FALSE(doc.ReplaceItemRecord(2, replacement));
    EXPECT_TRUE(doc.ReplaceItemRecord(0, replacement));
    // The stored tree links stay, and the 99 and 98 of the replacement are ignored; only the
    // record content changes.
    EXPECT_EQ(doc.items[0].treeItem, 11);
    EXPECT_EQ(doc.items[0].parent, 3);
    EXPECT_EQ(doc.GetNodeName(1), "C");

    EXPECT_FALSE(doc.DeleteItem(-1));
    EXPECT_FALSE(doc.DeleteItem(2));
    EXPECT_TRUE(doc.DeleteItem(0));
    ASSERT_EQ(doc.items.size(), 1u);
    // The fixed node has moved from index 1 to 0, so indexes kept from before a deletion no longer
    // fit.
    EXPECT_EQ(doc.items[0].type, typeFixedNode);
}

TEST_F(ItemQueries, RememberedSelection)
{
    sItemData a = Item(typeVariableNode, {VariableNode(1, 0, "A")});
    a.treeItem = 101;
    sItemData b = Item(typeVariableNode, {VariableNode(2, 0, "B")});
    b.treeItem = 102;
    Add(Item(typeGeneral));
    Add(a);
    Add(b);

    EXPECT_FALSE(doc.RememberItemKeys(0));  // no sub-blocks
    EXPECT_TRUE(doc.RememberItemKeys(2));
    // The selection holds the block type, then the id of the node; keys that are not used are -1.
    EXPECT_EQ(doc.settings.tree.selection, (std::array<std::int32_t, 4>{201, 2, -1, -1}));

    std::int32_t handle = 0;
    // Returns false because the ids differ, yet still sets the handle. A caller has to look at the
    // result to tell a match from the fallback.
    EXPECT_FALSE(doc.MatchesRememberedItem(1, handle));
    EXPECT_EQ(handle, 101);  // the first item of the remembered type is the fallback
    EXPECT_TRUE(doc.MatchesRememberedItem(2, handle));
    EXPECT_EQ(handle, 102);

    // With every key at -1, any item of the remembered type matches, so the first variable node is
    // already a full match.
    doc.settings.tree.selection = {201, -1, -1, -1};
    handle = 0;
    EXPECT_TRUE(doc.MatchesRememberedItem(1, handle));
    EXPECT_EQ(handle, 101);

    doc.settings.tree.flags = 0xFFF6;  // bit 0 clear: never restore
    EXPECT_FALSE(doc.MatchesRememberedItem(1, handle));

    // An invalid index does more than fail: it resets the remembered selection to zeros.
    EXPECT_FALSE(doc.RememberItemKeys(-1));
    EXPECT_EQ(doc.settings.tree.selection, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(ItemQueries, TitleFromPathAndReadOnlyMark)
{
    doc.databasePath = "/data/projects/North.Sea.db";
    // Only the part after the last dot is cut off, so a dot inside the name survives. Both slash
    // and backslash end the directory part.
    EXPECT_EQ(doc.GetTitleFromPath(), "North.Sea");
    doc.databasePath = "C:\\Projects\\Survey.db";
    EXPECT_EQ(doc.GetTitleFromPath(), "Survey");

    doc.state.title = "Survey";
    // Without the read-only state the call leaves the title as it is.
    doc.MarkTitleReadOnly();
    EXPECT_EQ(doc.state.title, "Survey");
    doc.state.readOnly = 1;
    doc.MarkTitleReadOnly();
    EXPECT_EQ(doc.state.title, "Survey (Read-Only)");
}

}  // namespace
