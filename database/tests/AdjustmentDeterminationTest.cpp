#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/AdjustmentDetermination.h"
#include "database/records/HdrList.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

namespace le = Zel::le;

CAdjustDef Definition(std::int32_t id, std::int32_t referenceNode)
{
    std::string name = "d";
    name += std::to_string(id);
    CAdjustDef d(id, name);
    d.EditSettings([referenceNode](AdjSettingsFields& s) { s.referenceNode = referenceNode; });
    return d;
}

TEST(AdjustmentIds, MissingAndRepeatedIdsOfDefinitionsWithoutReferenceNode)
{
    // (id, reference node) -> expected id
    const std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> cases = {
        {0, -1, 1},                 // missing
        {3, -1, 3},                 // first holder keeps its id
        {3, -1, 2},                 // repeated
        {-1, -1, -1},               // the fixed-nodes definition
        {-1, -1, -1}, {-5, -1, 4},  // invalid
        {0, 2, 0},                  // with a reference node: left alone
        {3, 2, 3},
    };
    CAdjDefList list;
    for (const auto& [id, reference, expected] : cases)
        list.items.push_back(std::make_unique<CAdjustDef>(Definition(id, reference)));
    EXPECT_EQ(list.AssignMissingIds(), 3);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(list.items[i]->GetId(), std::get<2>(cases[i])) << "definition " << i;
    EXPECT_EQ(list.AssignMissingIds(), 0);
}

TEST(AdjustmentIds, ReadRenumbersBeforeLinking)
{
    CObsDefList observations;
    ObsRecord o{};
    EditFields(o, [&](auto& f) { f.number = 5; });
    ObsRecord* observation = observations.Add(o);
    CAdjDefList list;
    for (int i = 0; i < 2; ++i) {
        list.items.push_back(std::make_unique<CAdjustDef>(Definition(7, -1)));
        list.items.back()->SetLists(nullptr, nullptr, &observations, nullptr);
        ASSERT_TRUE(list.items.back()->UseObservation(observation));
    }
    CZELFile file;
    file.OpenMemory();
    list.Write(file);
    file.SeekToBegin();
    CAdjDefList back;
    back.SetLists(nullptr, nullptr, &observations, nullptr);
    ASSERT_TRUE(back.Read(file, true, true));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.items[0]->GetId(), 7);
    EXPECT_EQ(back.items[1]->GetId(), 1);
    for (const auto& d : back.items)
        EXPECT_TRUE(d->IsObservationUsed(observation));
}

// Objects 10 (vessel, reference node 1), 20 (towed fish), 30 (ROV), 40 (barge linked
// to the vessel's node 2), 50 and 60 (linked to each other, nothing observed).
class Determination : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto [id, reference] : {std::pair{10, 1}, {20, 3}, {30, 5}, {40, 7}, {50, 9}, {60, 10}}) {
            ObjRecord r = InitObjectRecord();
            EditFields(r, [&](auto& f) { f.id = id; });
            EditFields(r, [&](auto& f) { f.referenceNode = reference; });
            objects.Add(r);
        }
        for (auto [number, object] :
             {std::pair{1, 10}, {2, 10}, {3, 20}, {5, 30}, {7, 40}, {8, 40}, {9, 50}, {10, 60}}) {
            NodeRecord n{};
            EditFields(n, [&](auto& f) { f.number = number; });
            EditFields(n, [&](auto& f) { f.linkId = number; });
            EditFields(n, [&](auto& f) { f.type = 4; });
            EditFields(n, [&](auto& f) { f.objectId = object; });
            nodes.Add(n);
        }
        for (auto [a, b] : {std::pair{2, 7}, {9, 10}, {10, 9}})
            Link(a, b);
        def.SetLists(&objects, nullptr, &observations, &nodes);
        Use(20, 1, 0);
        secondGps = Use(20, 2, 0, entryPartner);
        Use(43, 1, 5);
        Use(44, 1, 5);
        Use(45, 1, 5, entryUnused);
        Use(40, 5, 0);
        Use(11, 5, 0);
        Use(43, 1, 3);  // dX alone does not place the fish
        Use(30, 9, 0);  // latitude without longitude
    }

    void Link(std::int32_t a, std::int32_t b)
    {
        std::vector<std::uint8_t> r(112, 0);
        le::SetI32(r, 0, a);
        le::SetI32(r, 4, b);
        header.AddEntry(230, 112, r.data());
    }

    ObsRecord* Use(std::int32_t type, std::int32_t node, std::int32_t node2, std::int32_t mode = entryUsed)
    {
        ObsRecord o{};
        EditFields(o, [&](auto& f) { f.number = static_cast<std::int32_t>(observations.GetCount()) + 1; });
        EditFields(o, [&](auto& f) { f.type = type; });
        EditFields(o, [&](auto& f) { f.node = node; });
        EditFields(o, [&](auto& f) { f.node2 = node2; });
        ObsRecord* r = observations.Add(o);
        EXPECT_TRUE(def.UseObservation(r));
        def.FindEntry(ReadFields(*r).number)->SetMode(mode);
        return r;
    }

    std::string Flags(std::int32_t objectId, const CHdrList* links) const
    {
        const ObjectDetermination d = GetObjectDetermination(def, objectId, objects, nodes, links);
        return std::string(d.position ? "P" : "-") + (d.height ? "H" : "-") + (d.heading ? "A" : "-");
    }

    CObjDefList objects;
    CNodeDefList nodes;
    CObsDefList observations;
    CHdrList header;
    CAdjustDef def{1, "Main"};
    ObsRecord* secondGps = nullptr;
};

TEST_F(Determination, DirectRelativeAndLinked)
{
    const auto all = AnalyseDetermination(def, objects, nodes, &header);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].objectId, 10);
    EXPECT_TRUE(all[0].IsComplete());
    EXPECT_EQ(Flags(10, &header), "PHA");  // GPS at two nodes (one a partner) gives heading
    EXPECT_EQ(Flags(20, &header), "---");
    EXPECT_EQ(Flags(30, &header), "PHA");  // USBL from a placed and oriented vessel
    EXPECT_EQ(Flags(40, &header), "PH-");  // linked: position and height, not heading
    EXPECT_EQ(Flags(50, &header), "---");  // a cycle of links with nothing observed ends
    EXPECT_EQ(Flags(60, &header), "---");
    EXPECT_EQ(Flags(40, nullptr), "---");  // without the links
    EXPECT_EQ(Flags(99, &header), "---");  // not an object of the list
}

TEST_F(Determination, HeadingGovernsWhatFollowsFromTheVessel)
{
    def.FindEntry(ReadFields(*secondGps).number)->SetMode(entryUnused);
    EXPECT_EQ(Flags(10, &header), "PH-");
    EXPECT_EQ(Flags(30, &header), "-HA");  // the USBL vector cannot be turned
    EXPECT_EQ(Flags(40, &header), "-H-");  // linked at a node other than the reference
    // Linked at the vessel's reference node the barge is placed without the heading.
    header.DeleteAllEntries();
    Link(1, 7);
    EXPECT_EQ(Flags(40, &header), "PH-");
}

}  // namespace
