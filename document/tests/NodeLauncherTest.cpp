#include "document/tests/DocTestSupport.h"

using namespace doctest;
using svc::Blk;
using svc::Item;

namespace {

// A simplified ATT station record: station key (its fixed node) in word 3,
// record id in word 4, name from byte 20.
Blk Station(std::int32_t key, std::int32_t recordId, const std::string& name, ItemBlockType type = 244)
{
    return Blk(type).W(3, key).W(4, recordId).T(20, name);
}

// An observation record of kind 59 "Tide" (or another kind) on node `node`.
Blk Observation(std::int32_t kind, std::int32_t id, std::int32_t node, const std::string& name)
{
    // The name starts at byte 8 and has room for 16 characters; word 7 starts at byte 28, clear of
    // it.
    return Blk(65).W(0, kind).W(1, id).T(8, name).W(7, node);
}

}  // namespace

TEST_F(LauncherTest, NewAndCopiedNodesTakeTheNextNodeId)
{
    // Word 1 of record 159 holds the last node id given out, so the next node gets 31. Fixed and
    // variable nodes draw from this same counter.
    SetCounter(159, 1, 30);
    const int fixed = Add(Item(typeFixedNode, {svc::FixedNode(12, "Quay")}));

    // The editor hands back the source item with its id 12 unchanged, so the 31 checked below must
    // be set by the launcher after the editor closes.
    editors->Finish(At(fixed));
    const int copy = doc->EditNodeItem(typeFixedNode, 5, fixed);
    EXPECT_EQ(copy, Last());
    EXPECT_EQ(WordOf(copy, 204, 0), 31);
    EXPECT_EQ(WordOf(fixed, 204, 0), 12) << "the copied node keeps its id";
    EXPECT_EQ(editors->calls.back().mode, 5);
    EXPECT_EQ(editors->calls.back().index, fixed);

    editors->Finish(Item(typeVariableNode, {svc::VariableNode(0, 1, "GPS", 1.0f)}));
    const int variable = doc->EditNodeItem(typeVariableNode, 1, -1);
    EXPECT_EQ(WordOf(variable, 201, 1), 32);
    EXPECT_EQ(Counter(159, 1), 32);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(hints, (Hints{{hintInsertItem, copy}, {hintInsertItem, variable}}));

    // Cancel uses no id.
    EXPECT_EQ(doc->EditNodeItem(typeVariableNode, 1, -1), -1);
    EXPECT_EQ(Counter(159, 1), 32);
}

TEST_F(LauncherTest, NewAttStationUsesTwoNodeIds)
{
    SetCounter(159, 1, 50);
    editors->Finish(Item(typeFixedNode, {svc::FixedNode(0, "Harbour gauge")}));
    // Key, record id and name are left blank here. The launcher has to fill them from the fixed
    // node and the counter: 51 for the node, 52 for the station.
    editors->Finish(Item(typeAttNode, {Station(0, 0, "")}));
    const int station = doc->EditNodeItem(typeAttNode, 1, -1);
    EXPECT_EQ(editors->calls.back().extra, -1) << "a new station gets a new fixed node";
    ASSERT_EQ(station, Last());
    // The fixed node is inserted first, which puts it directly before its station.
    const int fixed = station - 1;
    EXPECT_EQ(At(fixed).type, typeFixedNode);
    EXPECT_EQ(WordOf(fixed, 204, 0), 51);
    EXPECT_EQ(WordOf(station, 244, 3), 51) << "the station belongs to its fixed node";
    EXPECT_EQ(WordOf(station, 244, 4), 52);
    EXPECT_EQ(TextOf(station, 244, 20, 16), "Harbour gauge");
    EXPECT_EQ(Counter(159, 1), 52);
    EXPECT_EQ(hints, (Hints{{hintInsertItem, station}})) << "the fixed node goes in without a hint";
}

TEST_F(LauncherTest, CopiedAttStationOpensOnItsFixedNode)
{
    SetCounter(159, 1, 60);
    // A second fixed node, so that a lookup that simply took the first one would fail. The right
    // node is the one whose id equals the station's key, 7.
    Add(Item(typeFixedNode, {svc::FixedNode(3, "Other")}));
    const int fixed = Add(Item(typeFixedNode, {svc::FixedNode(7, "Pier")}));
    const int station = Add(Item(typeAttNode, {Station(7, 8, "Pier", 245)}));

    editors->Finish(At(fixed));
    editors->Finish(At(station));
    const int copy = doc->EditNodeItem(typeAttNode, 5, station);
    // The editor is told the item index of the fixed node, not its id.
    EXPECT_EQ(editors->calls.back().extra, fixed);
    EXPECT_EQ(WordOf(copy - 1, 204, 0), 61);
    EXPECT_EQ(WordOf(copy, 245, 3), 61);
    EXPECT_EQ(WordOf(copy, 245, 4), 62);
    EXPECT_EQ(WordOf(station, 245, 3), 7) << "the original is untouched";
    EXPECT_EQ(WordOf(fixed, 204, 0), 7);
}

TEST_F(LauncherTest, RenamingAVariableNodeAtTheOriginRenamesItsObject)
{
    const int object = Add(Item(typeObject, {Blk(267).W(0, 4).W(10, 4), Blk(197).W(0, 4).T(32, "Vessel")}));
    const int origin = Add(Item(typeVariableNode, {svc::VariableNode(10, 4, "Vessel")}));
    // The offset of 3 keeps this node away from the origin of the same object, 4.
    const int offset = Add(Item(typeVariableNode, {svc::VariableNode(11, 4, "Bow", 0.0f, 3.0f)}));

    editors->Finish(Item(typeVariableNode, {svc::VariableNode(10, 4, "Survey ship")}));
    EXPECT_EQ(doc->EditNodeItem(typeVariableNode, 3, origin), origin);
    EXPECT_EQ(TextOf(object, 197, 32), "Survey ship");
    // The edited node is reported twice, and the hint list must match exactly, so an added hint
    // for the object would fail too.
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, origin}, {hintRefreshItem, origin}})) << "the object gets no hint";

    editors->Finish(Item(typeVariableNode, {svc::VariableNode(11, 4, "Stern", 0.0f, 3.0f)}));
    doc->EditNodeItem(typeVariableNode, 3, offset);
    EXPECT_EQ(TextOf(offset, 201, 8), "Stern");
    EXPECT_EQ(TextOf(object, 197, 32), "Survey ship") << "a node off the origin leaves the object's name";
}

TEST_F(LauncherTest, RenamingAFixedNodeRenamesItsTideObservationsAndStations)
{
    const int fixed = Add(Item(typeFixedNode, {svc::FixedNode(7, "Pier")}));
    const int tide = Add(Item(typeTideObservation, {Observation(59, 1, 7, "Pier")}));
    // This observation is on the right node but of another kind, and the next one is of the right
    // kind but on another node. Both must keep their names, since a rename needs kind and node to
    // match.
    const int otherKind = Add(Item(typeObservation, {Observation(1, 2, 7, "Range")}));
    const int otherNode = Add(Item(typeTideObservation, {Observation(59, 3, 8, "Dock")}));
    const int tide2 = Add(Item(typeTideObservation, {Observation(59, 4, 7, "Pier")}));
    const int station = Add(Item(typeAttNode, {Station(7, 9, "Pier")}));

    // The new name has 18 characters. The observation and station names hold 16, so " 2" is cut
    // off there and "North pier gauge" remains.
    editors->Finish(Item(typeFixedNode, {svc::FixedNode(7, "North pier gauge 2")}));
    EXPECT_EQ(doc->EditNodeItem(typeFixedNode, 3, fixed), fixed);
    EXPECT_EQ(TextOf(tide, 65, 8), "North pier gauge");
    EXPECT_EQ(TextOf(tide2, 65, 8), "North pier gauge");
    EXPECT_EQ(TextOf(otherKind, 65, 8), "Range");
    EXPECT_EQ(TextOf(otherNode, 65, 8), "Dock");
    EXPECT_EQ(TextOf(station, 244, 20, 16), "North pier gauge");
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, fixed},
                            {hintRefreshItem, fixed},
                            {hintRefreshItem, tide},
                            {hintRefreshItem, tide2},
                            {hintRefreshItem, station}}));
}

TEST_F(LauncherTest, EditedAttStationUpdatesItsFixedNodeAndObservations)
{
    SetCounter(159, 1, 70);
    const int fixed = Add(Item(typeFixedNode, {svc::FixedNode(7, "Pier")}));
    const int tide = Add(Item(typeTideObservation, {Observation(59, 1, 7, "Pier")}));
    // Record id 0 means that the station has none yet, so this edit takes the next one from the
    // counter, 70 + 1 = 71.
    const int station = Add(Item(typeAttNode, {Station(7, 0, "Pier")}));

    editors->Finish(Item(typeFixedNode, {svc::FixedNode(7, "Pier east").W(40, 123)}));
    // The station comes back with its old name. The checks below expect "Pier east", so the name
    // of the fixed node takes precedence.
    editors->Finish(Item(typeAttNode, {Station(7, 0, "Pier")}));
    EXPECT_EQ(doc->EditNodeItem(typeAttNode, 3, station), station);
    EXPECT_EQ(editors->calls.back().extra, fixed);
    EXPECT_EQ(TextOf(fixed, 204, 4), "Pier east");
    EXPECT_EQ(WordOf(fixed, 204, 40), 123) << "the whole fixed node record";
    EXPECT_EQ(WordOf(station, 244, 4), 71) << "a station without a record id gets one";
    EXPECT_EQ(TextOf(station, 244, 20, 16), "Pier east");
    EXPECT_EQ(TextOf(tide, 65, 8), "Pier east");
    // The station's own hints come first, then the fixed node, then the observation on it.
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, station},
                            {hintRefreshItem, station},
                            {hintRefreshItem, fixed},
                            {hintRefreshItem, tide}}));
}

TEST_F(LauncherTest, EditedAttStationWithoutItsFixedNodeStopsAfterItsOwnRecord)
{
    const int station = Add(Item(typeAttNode, {Station(7, 5, "Lost")}));
    editors->Finish(Item(typeFixedNode, {svc::FixedNode(7, "Lost")}));
    editors->Finish(Item(typeAttNode, {Station(7, 5, "Lost")}));
    // Here -1 does not mean cancelled: the station has already been refreshed once when the search
    // for fixed node 7 fails. No fixed node is inserted in its place, as the single hint shows.
    EXPECT_EQ(doc->EditNodeItem(typeAttNode, 3, station), -1);
    EXPECT_EQ(editors->calls.back().extra, -1);
    EXPECT_EQ(hints, (Hints{{hintRefreshItem, station}}));
}
