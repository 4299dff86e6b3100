#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "document/tests/ServicesFixture.h"

using namespace svc;

namespace {

// A document with a small driver catalogue: two families served by one
// serial program, a time-synchronisation driver of the same program, and a
// network driver of network I/O kind 5.
class DriverFixture : public DocFixture {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("docq_drivers_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "drivers.io") << "120001,Nav,DrvNav.exe,00,0,1,,,\n"
                                                "30001,Motion,DrvNav.exe,00,0,1,,,\n"
                                                "180001,Time,DrvNav.exe,00,0,1,,,\n"
                                                "200001,Multibeam,DrvMb.exe,05,0,2,,,\n";
        doc.drivers.Load();
        ASSERT_TRUE(doc.drivers.LoadFile((folder / "drivers.io").string()));
        ASSERT_NE(doc.drivers.Find(30001), nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Word 6 of the system record is the port, or the instance number of a network system.
    static sItemData System(std::int32_t type, std::int32_t id, std::int32_t driver, std::int32_t word6)
    {
        sItemData item = SystemItem(type, id, "S" + std::to_string(id), driver);
        item.sys.SetPort(word6);
        return item;
    }

    std::filesystem::path folder;
};

TEST_F(DriverFixture, RelatedSystemsShareProgramAndPort)
{
    Add(System(12, 1, 120001, 3));
    Add(System(3, 2, 30001, 3));
    Add(System(3, 3, 30001, 4));    // another port
    Add(System(20, 4, 200001, 3));  // another program

    const CSystemRelations relations = doc.GetSystemRelations(0);
    EXPECT_EQ(relations.system.SystemId(), 1);
    EXPECT_EQ(relations.CountRelatedSystems(3), 1);
    ASSERT_NE(relations.GetRelatedSystem(0, 3), nullptr);
    EXPECT_EQ(relations.GetRelatedSystem(0, 3)->itemIndex, 1);

    // The motion family is in use; the time-synchronisation driver can be added.
    ASSERT_EQ(relations.CountRelatedSystems(2), 1);
    const CRelatedSystem* addable = relations.GetRelatedSystem(0, 2);
    EXPECT_EQ(addable->record.DriverId(), 180001);
    EXPECT_EQ(addable->record.SystemType(), 18);
    EXPECT_EQ(relations.GetRelatedSystem(1, 2), nullptr);
    EXPECT_EQ(relations.CountRelatedSystems(1), 2);

    // With a time-synchronisation system in the template it is not offered.
    Add(System(18, 5, 999999, 9));
    EXPECT_EQ(doc.GetSystemRelations(0).CountRelatedSystems(2), 0);

    EXPECT_EQ(doc.GetSystemRelations(-1).CountRelatedSystems(1), 0);
    EXPECT_EQ(doc.GetSystemRelations(99).CountRelatedSystems(1), 0);
}

TEST_F(DriverFixture, FreeInstanceNumberAmongNetworkKindFive)
{
    EXPECT_EQ(doc.GetFreeInstanceNumber(), 1);
    Add(System(20, 1, 200001, 1));
    Add(System(20, 2, 200001, 3));
    Add(System(12, 3, 120001, 2));  // a serial driver: its word 6 does not count
    EXPECT_EQ(doc.GetFreeInstanceNumber(), 2);
}

}  // namespace
