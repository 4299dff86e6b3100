/*
 * Checks the parsing of dotted addresses and the building of a network adapter list. The collector
 * tests pass in made-up address records and a temporary folder laid out like sysfs, so their
 * results do not depend on the machine. The folder gives the type and the wireless mark, the
 * records give the addresses, and the two are joined by interface name. The last test asks the
 * real machine and so checks only what holds whatever adapters it has.
 */
#include "foundation/settings/NetworkUtils.h"

#include "platform/tests/TestFolder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using Zel::TestSupport::TempFolder;

TEST(NetworkUtils, DottedAddressesAreReadByteByByte)
{
    // Parsing never fails: a number above 255 becomes 255, a negative, missing or unreadable one
    // becomes 0, and a fifth is ignored. So "-5.7.x.9" gives the bytes 0, 7, 0, 9.
    const std::pair<const char*, uint32_t> cases[] = {
        {"10.1.2.3", 0x0A010203},
        {"192.168.1.300", 0xC0A801FF},
        {"10.1", 0x0A010000},
        {"", 0},
        {"abc", 0},
        {"-5.7.x.9", 0x00070009},
        {"1.2.3.4.5", 0x01020304},
        {" 8.99999999999.0.1", 0x08FF0001},
        {"255.255.255.255", 0xFFFFFFFF},
    };
    for (const auto& [text, value] : cases) {
        // The start value is not zero, so the empty text proves that the address is written.
        uint32_t address = 0xDEADBEEF;
        EXPECT_TRUE(ParseIpAddress(address, text));
        EXPECT_EQ(address, value) << text;
    }
}

class FakeSysfs {
public:
    explicit FakeSysfs(const std::string& root) : m_root(root) {}
    void Add(const std::string& name, int type, bool wireless = false)
    {
        const std::string folder = m_root + "/" + name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/type") << type << "\n";
        if (wireless)
            std::filesystem::create_directories(folder + "/wireless");
    }

private:
    std::string m_root;
};

InterfaceAddress Ipv4(const std::string& name, uint32_t address, uint32_t mask)
{
    InterfaceAddress a;
    a.name = name;
    a.ipv4 = true;
    a.address = address;
    a.mask = mask;
    return a;
}

TEST(NetworkUtils, AdaptersAreTypedAndFiltered)
{
    TempFolder dir;
    FakeSysfs sys(dir.Path());
    sys.Add("eth0", 1);
    sys.Add("wlan0", 1, true);
    sys.Add("lo", 772);
    sys.Add("tun0", 65534);
    // This record has a hardware address but no IPv4 address. It and the two IPv4 records for eth0
    // must merge into one adapter.
    InterfaceAddress mac;
    mac.name = "eth0";
    mac.hardwareAddress = {0x02, 0x42, 0xac, 0x11, 0x00, 0x02, 0, 0};
    mac.hardwareAddressLength = 6;
    const std::vector<InterfaceAddress> addresses = {mac,
                                                     Ipv4("eth0", 0x0A000005, 0xFFFFFF00),
                                                     Ipv4("eth0", 0x0A000006, 0xFFFF0000),
                                                     Ipv4("wlan0", 0xC0A80102, 0xFFFFFF00),
                                                     Ipv4("lo", 0x7F000001, 0xFF000000),
                                                     Ipv4("tun0", 0x0A080001, 0xFFFFFFFF)};

    std::vector<NetworkAdapterInfo> adapters;
    // Six records name four interfaces; without lo three remain, in the order the records first
    // name them.
    ASSERT_EQ(CollectNetworkAdapters(adapters, addresses, dir.Path(), false), 3);
    EXPECT_EQ(adapters[0].name, "eth0");
    EXPECT_EQ(adapters[0].type, kAdapterTypeEthernet);
    EXPECT_EQ(adapters[0].description, "eth0");
    EXPECT_EQ(adapters[0].ipAddresses, (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));
    EXPECT_EQ(adapters[0].ipMasks, (std::vector<std::string>{"255.255.255.0", "255.255.0.0"}));
    EXPECT_EQ(adapters[0].hardwareAddressLength, 6u);
    EXPECT_EQ(adapters[0].hardwareAddress[1], 0x42);
    EXPECT_EQ(adapters[1].type, kAdapterTypeWireless);
    EXPECT_EQ(adapters[2].type, kAdapterTypeOther);

    // The vector still holds the three adapters of the first call, so this also shows that results
    // are replaced and not appended.
    ASSERT_EQ(CollectNetworkAdapters(adapters, addresses, dir.Path(), true), 1);
    EXPECT_EQ(adapters[0].name, "eth0");
}

TEST(NetworkUtils, AWirelessOnlyMachineHasNoEthernetAdapters)
{
    TempFolder dir;
    FakeSysfs sys(dir.Path());
    sys.Add("wlp2s0", 1, true);
    // Three blank entries go in, so an empty vector afterwards proves that it is cleared even when
    // no adapter matches.
    std::vector<NetworkAdapterInfo> adapters(3);
    EXPECT_EQ(CollectNetworkAdapters(adapters, {Ipv4("wlp2s0", 0xC0A80102, 0xFFFFFF00)}, dir.Path(), true), 0);
    EXPECT_TRUE(adapters.empty());
    adapters.resize(2);
    EXPECT_EQ(CollectNetworkAdapters(adapters, {}, dir.Path(), false), 0);
    EXPECT_TRUE(adapters.empty());
}

TEST(NetworkUtils, TheMachinesAdaptersLeaveOutLoopback)
{
    std::vector<NetworkAdapterInfo> adapters;
    const int32_t count = GetNetworkAdapters(adapters, false);
    EXPECT_EQ(count, static_cast<int32_t>(adapters.size()));
    for (const auto& adapter : adapters)
        EXPECT_NE(adapter.name, "lo");
}

}  // namespace
