/*
 * Checks how systems that share a driver program and port are found and kept alike, and which
 * systems use a node. The tests build an item list in memory from small helpers, then run the
 * finder, the edit propagation or NodeUsageCheck on it. Questions to the user go through a global
 * prompt, so tests that trigger them install a scripted one first, read its recorded questions and
 * put the previous prompt back at the end.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemSearch.h"
#include "database/items/SystemRelations.h"
#include "database/items/WizardValidation.h"
#include "database/codesets/DriverCatalogue.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace le = Zel::le;

// The header is stamped before the fields are set. In these tests the driver id is mostly the type
// times 10000 plus a small number, as in 31 and 310001.
sSysEntry System(std::int32_t id, std::int32_t type, std::int32_t driver, std::int32_t port, const char* name)
{
    sSysEntry s;
    s.StampHeader();
    s.SetSystemId(id);
    s.SetSystemType(type);
    s.SetDriverId(driver);
    s.SetInt32(sSysEntry::OffPort, port);
    s.SetName(name);
    return s;
}

sItemData SystemItem(const sSysEntry& s)
{
    sItemData item;
    item.type = typeSystem;
    item.sys = s;
    return item;
}

CDriverCatalogue Catalogue()
{
    // The first three entries run the same command line apart from upper and lower case, so they
    // count as related. The last runs another program and must not appear.
    CDriverCatalogue c;
    c.entries = {{310001, "Gyro A", "gyro.exe -a", 0, 1},
                 {220001, "Gyro B", "GYRO.EXE -A", 0, 1},
                 {180001, "Misc", "gyro.exe -a", 0, 1},
                 {200001, "Other", "other.exe", 0, 1}};
    return c;
}

TEST(SystemRelations, RelatedSystemsAndFreeSlots)
{
    const CDriverCatalogue catalogue = Catalogue();
    CItemDataArray items;
    items.push_back(SystemItem(System(1, 31, 310001, 4, "Gyro one")));
    items.push_back(SystemItem(System(2, 22, 220001, 4, "Gyro two")));
    items.push_back(SystemItem(System(3, 22, 220001, 5, "Gyro other port")));
    CSystemRelations relations;
    CSystemRelationsFinder finder(relations, items[0].sys, items, catalogue);
    EXPECT_EQ(relations.CountRelatedSystems(3), 1);  // port 5 is not related
    // A free slot counts as one too: the driver is related, but no system uses it yet.
    EXPECT_EQ(relations.CountRelatedSystems(2), 1);  // driver 180001: no system of type 18 yet
    EXPECT_EQ(relations.CountRelatedSystems(4), 0);
    EXPECT_TRUE(relations.HasFreeSlotOfType(18));
    // The part before the bracket is the system's name, which is empty for a free slot.
    EXPECT_EQ(finder.GetListText(2), " [Misc]\n");
    EXPECT_EQ(finder.GetListText(3), "Gyro two [Gyro B]\n");

    // Neither the driver nor the port matches, yet a system of type 18 is enough to close the free
    // slot, and the count falls from 1 to 0.
    items.push_back(SystemItem(System(4, 18, 189999, 9, "Type 18")));
    CSystemRelations again;
    CSystemRelationsFinder second(again, items[0].sys, items, catalogue);
    EXPECT_EQ(again.CountRelatedSystems(2), 0);
}

TEST(SystemRelations, CompareAndCopy)
{
    sSysEntry a = System(1, 31, 310001, 4, "A");
    sSysEntry b = a;
    b.SetName("B");
    // The result is a mask of the groups that differ, so exactly one bit is expected here.
    EXPECT_EQ(CompareSystemRecords(a, b), std::uint32_t{groupName});
    b = a;
    // A -1 at offset 20 on the first side does not count as a difference from 7.
    a.SetInt32(20, -1);
    b.SetInt32(20, 7);
    EXPECT_EQ(CompareSystemRecords(a, b), 0u);
    b.SetInt32(12, 3);
    EXPECT_EQ(CompareSystemRecords(a, b), std::uint32_t{groupIoParameters});
    CopySystemRecordParts(a, b, groupIoParameters);
    // The value at 20 is copied with its group even though the comparison passed over it; the name
    // belongs to another group and stays.
    EXPECT_EQ(a.GetInt32(20), 7);
    EXPECT_EQ(a.GetInt32(12), 3);
    EXPECT_EQ(a.Name(), "A");
}

TEST(SystemRelations, EditIsPassedOn)
{
    const CDriverCatalogue catalogue = Catalogue();
    CItemDataArray items;
    items.push_back(SystemItem(System(1, 31, 310001, 4, "Gyro one")));
    items.push_back(SystemItem(System(2, 22, 220001, 4, "Gyro two")));
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    auto previous = Zel::SetPrompt(prompt);
    // Works on a copy, so that the item in the list still holds the values from before the edit.
    sSysEntry after = items[0].sys;
    after.SetInt32(12, 99);
    // Returns the number of systems changed. No answer was pushed, and the edit is still passed on
    // after one question.
    EXPECT_EQ(PassEditToRelatedSystems(items, items[0].sys, after, catalogue), 1);
    EXPECT_EQ(items[1].sys.GetInt32(12), 99);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("[I/O Parameters]"), std::string::npos);

    sSysEntry newPort = items[0].sys;
    // The port is already 4, so the filter byte is the only real difference.
    newPort.SetInt32(sSysEntry::OffPort, 4);
    newPort.bytes[sSysEntry::OffFilterSourceIp] = 1;
    // With the answer no, nothing is passed on: the count is 0 and the byte of the related system
    // stays 0.
    prompt->Push(Zel::IDNO);
    EXPECT_EQ(PassEditToRelatedSystems(items, items[0].sys, newPort, catalogue), 0);
    EXPECT_EQ(items[1].sys.bytes[sSysEntry::OffFilterSourceIp], 0);
    Zel::SetPrompt(previous);
}

sP2Block Block(ItemBlockType type, std::size_t size, std::initializer_list<std::pair<std::size_t, std::int32_t>> ints)
{
    sP2Block b;
    b.type = type;
    b.length = static_cast<std::int32_t>(size);
    // The trailing parentheses zero the array, so fields not listed in ints read as 0. The array
    // form of shared_ptr frees it with delete[].
    b.data = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[size]());
    for (auto [o, v] : ints)
        le::SetI32(b.Bytes(), o, v);
    return b;
}

sItemData ItemWith(std::int32_t type, std::vector<sP2Block> blocks)
{
    sItemData item;
    item.type = type;
    item.blocks = std::make_shared<P2BlockArray>(blocks.begin(), blocks.end());
    return item;
}

TEST(NodeUsage, SystemsNamingNodes)
{
    CItemDataArray items;
    // Object 5 has its id at 0. The variable nodes below repeat that 5 at 0 and have their own
    // ids, 11 and 12, at 4; the fixed node has its id at 0.
    items.push_back(ItemWith(typeObject, {Block(267, 76, {{0, 5}})}));
    items.push_back(ItemWith(typeVariableNode, {Block(201, 56, {{0, 5}, {4, 11}})}));
    items.push_back(ItemWith(typeVariableNode, {Block(201, 56, {{0, 5}, {4, 12}})}));
    items.push_back(ItemWith(typeFixedNode, {Block(204, 64, {{0, 12}})}));
    sItemData sensor = SystemItem(System(7, 10, 100001, 1, "Sensor"));
    // Both observations sit in the sensor's item, but the system id at 44 decides the owner. The
    // first belongs to system 7 and names nodes 11 and 12, the second belongs to system 8, the
    // sonar.
    sensor.blocks = std::make_shared<P2BlockArray>(
        P2BlockArray{Block(65, 104, {{44, 7}, {28, 11}, {32, 12}}), Block(65, 104, {{44, 8}, {28, 11}})});
    items.push_back(sensor);
    items.push_back(SystemItem(System(8, 26, 260001, 1, "Sonar")));
    items.back().blocks = std::make_shared<P2BlockArray>(P2BlockArray{Block(171, 40, {{4, 11}})});

    NodeUsageCheck check(items);
    // An index outside the list finds nothing and leaves the text empty.
    EXPECT_EQ(check.CollectUsers(-1), 0);
    EXPECT_EQ(check.GetUsers(), "");
    // Node 11: record 65 of system 7, record 171 of the sonar and the sonar's own record 65.
    EXPECT_EQ(check.CollectUsers(1), 3);
    EXPECT_EQ(check.GetUsers(), "Sensor (observation)\nSonar\nSonar (observation)");
    // Users are counted per node: three for node 11 and one for node 12. The sensor's first
    // observation names both and so counts twice.
    EXPECT_EQ(check.CollectUsers(0), 4);  // the object's nodes 11 and 12
    EXPECT_EQ(check.CollectUsers(3), 1);  // fixed node 12 through record 65 only
    EXPECT_EQ(check.CollectUsers(4), 0);  // a system item is not a node

    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    auto previous = Zel::SetPrompt(prompt);
    // Deletion is refused for a node in use, and the message lists its users.
    EXPECT_FALSE(CheckTreeItemDeletion(items, 1));
    EXPECT_NE(prompt->Questions().at(0).text.find("Sensor (observation)\nSonar"), std::string::npos);
    EXPECT_TRUE(ShowWizardValidationMessage(12));
    EXPECT_FALSE(ShowWizardValidationMessage(0));
    // Message 1 is a question, and the pushed yes lets the wizard go on.
    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(ShowWizardValidationMessage(1));
    EXPECT_EQ(prompt->Questions().back().text, "A valid observation is required.\nAre you sure you want to continue?");
    Zel::SetPrompt(previous);
}

// One system record naming (or not) the variable node 11 of object 5, per system
// kind whose records are found by system id or taken all.
TEST(NodeUsage, NodeFieldsOfSystemRecords)
{
    // The ints are pairs of byte offset and value, written into a zeroed block of the given size.
    // The last member is the number of users expected for node 11.
    struct Case {
        const char* what;
        std::int32_t systemType;
        std::int32_t systemId;
        ItemBlockType block;
        std::size_t size;
        std::vector<std::pair<std::size_t, std::int32_t>> ints;
        std::int32_t users;
    };
    // Most cases put the system's id 9 in the field that ties the record to its system and 11 in
    // one node field, so a wrong offset for either changes the count. The records 174 and 171 name
    // no system here and count merely for lying in the item. A node at 4 needs 8 bytes, so the
    // 4-byte transducer record gives 0.
    const Case cases[] = {
        {"dredge head", 29, 9, 207, 552, {{0, 9}, {8, 11}}, 1},
        {"dredge spud pole", 29, 9, 207, 552, {{0, 9}, {20, 11}}, 1},
        {"bay centre node", 29, 9, 217, 200, {{8, 9}, {12, 11}}, 1},
        // The bay's dredge id is no node: a dredge whose id is the node's names it not.
        {"bay of dredge 11", 29, 11, 217, 200, {{8, 11}, {12, 3}}, 0},
        {"multibeam receiver", 20, 9, 220, 360, {{4, 9}, {36, 11}}, 1},
        {"multibeam of another system", 20, 9, 220, 360, {{4, 8}, {36, 11}}, 0},
        {"ADCP", 45, 9, 262, 112, {{4, 9}, {12, 11}}, 1},
        {"ARPA", 33, 9, 185, 24, {{0, 9}, {8, 11}}, 1},
        {"side-scan channel", 27, 9, 174, 52, {{0, 11}}, 1},
        {"transducer node, short form", 26, 9, 171, 8, {{4, 11}}, 1},
        {"transducer record too short for its node", 26, 9, 171, 4, {{0, 9}}, 0},
        // Observations count whatever the system's type.
        {"gyro's observation at the node", 5, 9, 65, 104, {{44, 9}, {28, 11}}, 1},
        {"motion sensor's observation to the node", 3, 9, 65, 104, {{44, 9}, {28, 3}, {32, 11}}, 1},
        {"observation of another system", 5, 9, 65, 104, {{44, 8}, {28, 11}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItemDataArray items;
        items.push_back(ItemWith(typeVariableNode, {Block(201, 56, {{0, 5}, {4, 11}})}));
        sItemData system = SystemItem(System(c.systemId, c.systemType, c.systemType * 10000 + 1, 1, "S"));
        // The pairs are in a vector, which can't become an initializer_list, so the block starts
        // empty and is filled below.
        sP2Block b = Block(c.block, c.size, {});
        for (auto [o, v] : c.ints)
            le::SetI32(b.Bytes(), o, v);
        // Copying a block copies its shared pointer, so the values written through b are the ones
        // in the array.
        system.blocks = std::make_shared<P2BlockArray>(P2BlockArray{b});
        items.push_back(system);
        NodeUsageCheck check(items);
        EXPECT_EQ(check.CollectUsers(0), c.users);
    }
}

// A user that is an observation is named with it.
TEST(NodeUsage, ObservationsAreNamed)
{
    CItemDataArray items;
    items.push_back(ItemWith(typeVariableNode, {Block(201, 56, {{0, 5}, {4, 11}})}));
    sItemData gyro = SystemItem(System(9, 5, 50001, 1, "Gyro"));
    sP2Block observation = Block(65, 104, {{44, 9}, {28, 11}});
    // Gives the observation a name at offset 8. In the earlier tests these bytes are zero, which
    // yields the plain "(observation)".
    le::SetRawText(observation.Bytes(), 8, 16, "Heading");
    gyro.blocks = std::make_shared<P2BlockArray>(P2BlockArray{observation});
    items.push_back(gyro);
    NodeUsageCheck check(items);
    EXPECT_EQ(check.CollectUsers(0), 1);
    EXPECT_EQ(check.GetUsers(), "Gyro (observation Heading)");
}

}  // namespace
