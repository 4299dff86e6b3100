#pragma once
// Dotted IPv4 addresses and the machine's network adapters.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Reads up to four dot-separated decimal numbers, each clamped to 0..255,
// into a value with the first number in the most significant byte
// (10.1.2.3 gives 0x0A010203); missing numbers and text that is not a number
// read as 0. Always true.
bool ParseIpAddress(uint32_t& address, const std::string& text);

// Adapter types, with the values of the classic adapter records.
inline constexpr uint32_t kAdapterTypeOther = 1;
inline constexpr uint32_t kAdapterTypeEthernet = 6;
inline constexpr uint32_t kAdapterTypeWireless = 71;

struct NetworkAdapterInfo {
    std::string name;         // the interface name, such as "eth0"
    std::string description;  // the driver's name, else the interface name
    uint32_t type = kAdapterTypeOther;
    std::array<uint8_t, 8> hardwareAddress{};
    uint32_t hardwareAddressLength = 0;
    std::vector<std::string> ipAddresses;  // dotted IPv4 addresses
    std::vector<std::string> ipMasks;      // their masks, in the same order
};

// One address of one interface, as the system lists them.
struct InterfaceAddress {
    std::string name;
    bool ipv4 = false;     // else a link-layer entry
    uint32_t address = 0;  // IPv4, most significant byte first
    uint32_t mask = 0;
    std::array<uint8_t, 8> hardwareAddress{};
    uint32_t hardwareAddressLength = 0;
};

// Builds the adapter records of `addresses` in the order they are listed,
// with each adapter's type from "<sysClassNet>/<name>": "type" 1 is
// Ethernet, or wireless when "wireless" or "phy80211" is present; loopback
// adapters are left out. With `ethernetOnly` only Ethernet adapters are kept.
// Replaces `adapters`; returns their number.
int32_t CollectNetworkAdapters(std::vector<NetworkAdapterInfo>& adapters,
                               const std::vector<InterfaceAddress>& addresses, const std::string& sysClassNet,
                               bool ethernetOnly);

// The machine's adapters (getifaddrs and /sys/class/net); 0 and an empty
// array when the system cannot list them.
int32_t GetNetworkAdapters(std::vector<NetworkAdapterInfo>& adapters, bool ethernetOnly);
