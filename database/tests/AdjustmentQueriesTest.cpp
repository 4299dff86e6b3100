/*
 * Checks the questions a definition answers about its observations: which objects, systems and
 * nodes they use, filtered by entry mode. One fixture builds small object, node and observation
 * lists, and the definition resolves an observation to an object through its node numbers.
 * Observations differ in type, system and mode, so that a query matching on too little gives a
 * wrong answer. Links between objects come from a separate header list passed to the query.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/records/ItemRecord.h"
#include "database/lists/AdjDefList.h"
#include "database/records/HdrList.h"

#include <gtest/gtest.h>

namespace {

namespace le = Zel::le;

// Objects 10, 20, 30, 50 and 60; node 4 is fixed, node 6 belongs to an object
// missing from the object list. Observations, by entry mode:
//   used:    11 GPS (system 7) at node 1 (object 10); 14 echo sounder (system 8) from
//            node 5 (object 30) to fixed node 4
//   partner: 12 USBL from node 1 (object 10) to node 3 (object 20)
//   unused:  13 height aiding (system 9) at node 3 (object 20)
class AdjustmentQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::int32_t id : {10, 20, 30, 50, 60}) {
            ObjRecord o = InitObjectRecord();
            EditFields(o, [&](auto& f) { f.id = id; });
            objects.Add(o);
        }
        AddNode(1, 10, 3);
        AddNode(2, 10, 3);
        AddNode(3, 20, 3);
        AddNode(4, 0, 2);
        AddNode(5, 30, 3);
        // Object 40 is left out of the object list on purpose, so this node leads to no known
        // object.
        AddNode(6, 40, 3);
        AddNode(7, 50, 3);
        AddNode(8, 60, 3);
        // The observation list is still empty here; the definition gets its address, and the
        // records are added below.
        def.SetLists(&objects, nullptr, &observations, &nodes);
        ASSERT_TRUE(def.UseObservation(AddObservation(11, 21, 7, 1, 0)));
        ObsRecord* usbl = AddObservation(12, 44, 7, 1, 3);
        ASSERT_TRUE(def.UseObservation(usbl));
        // Entries are found by observation number. UseObservation has to come first, since it
        // creates the entry whose mode is changed here.
        def.FindEntry(12)->SetMode(entryPartner);
        // Creates the entry without switching it on, which gives the fixture its unused
        // observation.
        ASSERT_TRUE(def.SetObservationDefault(AddObservation(13, 71, 9, 3, 0)));
        ASSERT_TRUE(def.UseObservation(AddObservation(14, 50, 8, 5, 4)));
        // An entry without an observation never counts.
        auto loose = std::make_unique<sAdjEntry>(sAdjEntry::Defaults());
        loose->Edit([&](auto& f) { f.observation = 99; });
        loose->SetMode(entryUsed);
        // Pushed in directly, as there is no observation to pass to UseObservation. Its mode is
        // used, so the mode filter alone does not exclude it.
        def.Entries().push_back(std::move(loose));
    }

    void AddNode(std::int32_t number, std::int32_t objectId, std::int32_t type)
    {
        NodeRecord n{};
        EditFields(n, [&](auto& f) { f.number = number; });
        // Link ids are ten times the node number, so a query that confuses the two finds nothing.
        EditFields(n, [&](auto& f) { f.linkId = number * 10; });
        EditFields(n, [&](auto& f) { f.type = type; });
        EditFields(n, [&](auto& f) { f.objectId = objectId; });
        nodes.Add(n);
    }

    ObsRecord* AddObservation(std::int32_t number, std::int32_t type, std::int32_t system, std::int32_t node,
                              std::int32_t node2)
    {
        ObsRecord o{};
        EditFields(o, [&](auto& f) { f.number = number; });
        EditFields(o, [&](auto& f) { f.type = type; });
        EditFields(o, [&](auto& f) { f.systemId = system; });
        EditFields(o, [&](auto& f) { f.node = node; });
        EditFields(o, [&](auto& f) { f.node2 = node2; });
        return observations.Add(o);
    }

    // Only the id is set, which is what a query compares with the system id of the observations.
    static sSysEntry System(std::int32_t id)
    {
        sSysEntry s;
        s.SetSystemId(id);
        return s;
    }

    CObjDefList objects;
    CNodeDefList nodes;
    CObsDefList observations;
    // Declared after the lists it points to, so it is destroyed before them.
    CAdjustDef def{1, "Queries"};
};

TEST_F(AdjustmentQueries, ObservationKindsByObjectAndMode)
{
    struct Case {
        const char* what;
        // A member pointer lets one table drive four queries with the same signature; object id 0
        // stands for any object.
        bool (CAdjustDef::*query)(std::int32_t, std::int32_t) const;
        std::int32_t objectId;
        std::int32_t mode;
        bool expected;
    };
    const Case cases[] = {
        {"GPS at object", &CAdjustDef::UsesObjectPosition, 10, entryUsed, true},
        {"GPS any object", &CAdjustDef::UsesObjectPosition, 0, entryUsed, true},
        {"GPS other object", &CAdjustDef::UsesObjectPosition, 20, entryUsed, false},
        {"GPS other mode", &CAdjustDef::UsesObjectPosition, 10, entryUnused, false},
        {"USBL node is a position obs", &CAdjustDef::UsesObjectPosition, 10, entryPartner, true},
        {"USBL second node", &CAdjustDef::UsesObjectUsbl, 20, entryPartner, true},
        {"USBL first node only", &CAdjustDef::UsesObjectUsbl, 10, entryPartner, false},
        {"USBL other mode", &CAdjustDef::UsesObjectUsbl, 20, entryUsed, false},
        {"height aiding", &CAdjustDef::UsesHeightAiding, 20, entryUnused, true},
        {"height aiding other object", &CAdjustDef::UsesHeightAiding, 10, entryUnused, false},
        {"height aiding other mode", &CAdjustDef::UsesHeightAiding, 20, entryUsed, false},
        {"fixed node", &CAdjustDef::UsesHeightOrFixedNode, 30, entryUsed, true},
        {"GPS type 21 is no height", &CAdjustDef::UsesHeightOrFixedNode, 10, entryUsed, false},
        {"fixed node other mode", &CAdjustDef::UsesHeightOrFixedNode, 30, entryPartner, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((def.*c.query)(c.objectId, c.mode), c.expected) << c.what;

    // A height observation needs no fixed node.
    ASSERT_TRUE(def.UseObservation(AddObservation(15, 32, 7, 2, 0)));
    // Observation 15 is of type 32 at node 2, which belongs to object 10. It has to be added after
    // the loop, because the table expects false for this same query.
    EXPECT_TRUE(def.UsesHeightOrFixedNode(10, entryUsed));
}

TEST_F(AdjustmentQueries, SystemRecordWithPositionFilter)
{
    // GPS type 21 is no position observation; the USBL partner is.
    EXPECT_TRUE(def.UsesSystemRecord(System(7), entryUsed, false));
    // With the last argument true only position observations count, and type 21 is not among them
    // here. UsesObjectPosition does accept type 21 at object 10, so the two queries do not share
    // one set of types.
    EXPECT_FALSE(def.UsesSystemRecord(System(7), entryUsed, true));
    EXPECT_TRUE(def.UsesSystemRecord(System(7), entryPartner, true));
    EXPECT_FALSE(def.UsesSystemRecord(System(7), entryUnused, false));
    EXPECT_TRUE(def.UsesSystemRecord(System(8), entryUsed, false));
    // The echo sounder is in use, but its type 50 is no position observation.
    EXPECT_FALSE(def.UsesSystemRecord(System(8), entryUsed, true));
    EXPECT_TRUE(def.UsesSystemRecord(System(9), entryUnused, false));
    EXPECT_FALSE(def.UsesSystemRecord(System(5), entryUsed, false));
}

TEST_F(AdjustmentQueries, ObjectOfNodeAndLinkedObjects)
{
    // No observation names node 2 itself; it counts because its object is used through another
    // node.
    EXPECT_TRUE(def.UsesNodeObject(2));   // object 10 through node 1
    EXPECT_TRUE(def.UsesNodeObject(5));   // object 30
    EXPECT_FALSE(def.UsesNodeObject(4));  // fixed node, no object
    EXPECT_FALSE(def.UsesNodeObject(6));  // object not in the list
    EXPECT_FALSE(def.UsesNodeObject(7));  // object 50 has no observations
    EXPECT_FALSE(def.UsesNodeObject(99));

    CHdrList header;
    EXPECT_FALSE(def.UsesLinkedObjects(50, header));
    // Node 7 (object 50) links to node 8 (object 60), which links to node 3 (object 20).
    std::uint8_t link[112]{};
    // A link record holds the link id of the linked node at offset 0 and that of its target at 4,
    // so 70 and 80 mean nodes 7 and 8.
    le::SetI32(std::span<std::uint8_t>(link), 0, 70);
    le::SetI32(std::span<std::uint8_t>(link), 4, 80);
    header.AddEntry(230, 112, link);
    // The link leads to object 60, which has no observations either, so one step is not enough.
    EXPECT_FALSE(def.UsesLinkedObjects(50, header));
    le::SetI32(std::span<std::uint8_t>(link), 0, 80);
    le::SetI32(std::span<std::uint8_t>(link), 4, 30);
    header.AddEntry(230, 112, link);
    // The second link continues from node 8 to node 3. Object 20 has observations, so the chain
    // 50, 60, 20 must be followed to its end.
    EXPECT_TRUE(def.UsesLinkedObjects(50, header));
    // The object's own use does not count as a linked one.
    EXPECT_FALSE(def.UsesLinkedObjects(20, CHdrList{}));

    CAdjustDef unbound(2, "Unbound");
    // Without SetLists there are no nodes or objects to look up, and the queries answer false.
    EXPECT_FALSE(unbound.UsesNodeObject(2));
    EXPECT_FALSE(unbound.UsesLinkedObjects(50, header));
}

}  // namespace
