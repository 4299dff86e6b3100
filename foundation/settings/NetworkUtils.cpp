#include "foundation/settings/NetworkUtils.h"

#include <arpa/inet.h>
#include <fstream>
#include <ifaddrs.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string DottedAddress(uint32_t value)
{
    return std::to_string(value >> 24) + "." + std::to_string((value >> 16) & 0xFF) + "." +
           std::to_string((value >> 8) & 0xFF) + "." + std::to_string(value & 0xFF);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

int ReadIntFile(const std::string& path, int fallback)
{
    std::ifstream in(path);
    int value = fallback;
    if (!(in >> value))
        return fallback;
    return value;
}

std::string DriverName(const std::string& interfaceFolder)
{
    char target[512];
    const std::string link = interfaceFolder + "/device/driver";
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0)
        return {};
    const std::string path(target, static_cast<std::size_t>(n));
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

bool ParseIpAddress(uint32_t& address, const std::string& text)
{
    address = 0;
    std::size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            const std::size_t dot = text.find('.', pos);
            if (dot == std::string::npos)
                break;
            pos = dot + 1;
        }
        // A leading decimal number, as atoi reads it, clamped to a byte.
        std::size_t p = pos;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
            ++p;
        bool negative = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-'))
            negative = text[p++] == '-';
        int64_t value = 0;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
            value = value * 10 + (text[p++] - '0');
            if (value > 255)
                value = 256;  // saturate; only the clamp matters
        }
        const uint32_t byte = negative ? 0 : static_cast<uint32_t>(value > 255 ? 255 : value);
        address |= byte << (8 * (3 - part));
    }
    return true;
}

int32_t CollectNetworkAdapters(std::vector<NetworkAdapterInfo>& adapters,
                               const std::vector<InterfaceAddress>& addresses, const std::string& sysClassNet,
                               bool ethernetOnly)
{
    std::vector<NetworkAdapterInfo> found;
    auto adapterOf = [&](const std::string& name) -> NetworkAdapterInfo& {
        for (auto& adapter : found)
            if (adapter.name == name)
                return adapter;
        NetworkAdapterInfo adapter;
        adapter.name = name;
        const std::string folder = sysClassNet + "/" + name;
        const int type = ReadIntFile(folder + "/type", -1);
        if (type == ARPHRD_ETHER)
            adapter.type = (Exists(folder + "/wireless") || Exists(folder + "/phy80211")) ? kAdapterTypeWireless
                                                                                          : kAdapterTypeEthernet;
        else if (type == ARPHRD_LOOPBACK)
            adapter.type = 0;  // marks loopback, dropped below
        const std::string driver = DriverName(folder);
        adapter.description = driver.empty() ? name : driver;
        found.push_back(adapter);
        return found.back();
    };
    for (const auto& entry : addresses) {
        NetworkAdapterInfo& adapter = adapterOf(entry.name);
        if (entry.ipv4) {
            adapter.ipAddresses.push_back(DottedAddress(entry.address));
            adapter.ipMasks.push_back(DottedAddress(entry.mask));
        } else if (entry.hardwareAddressLength > 0) {
            adapter.hardwareAddress = entry.hardwareAddress;
            adapter.hardwareAddressLength = entry.hardwareAddressLength;
        }
    }
    adapters.clear();
    for (auto& adapter : found) {
        if (adapter.type == 0 || (ethernetOnly && adapter.type != kAdapterTypeEthernet))
            continue;
        adapters.push_back(std::move(adapter));
    }
    return static_cast<int32_t>(adapters.size());
}

int32_t GetNetworkAdapters(std::vector<NetworkAdapterInfo>& adapters, bool ethernetOnly)
{
    adapters.clear();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return 0;
    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        if (it->ifa_name == nullptr || it->ifa_addr == nullptr || (it->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        InterfaceAddress entry;
        entry.name = it->ifa_name;
        if (it->ifa_addr->sa_family == AF_INET) {
            entry.ipv4 = true;
            entry.address = ntohl(reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr);
            if (it->ifa_netmask != nullptr)
                entry.mask = ntohl(reinterpret_cast<const sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr);
        } else if (it->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
            entry.hardwareAddressLength = link->sll_halen <= 8 ? link->sll_halen : 8;
            for (uint32_t i = 0; i < entry.hardwareAddressLength; ++i)
                entry.hardwareAddress[i] = link->sll_addr[i];
        } else {
            continue;
        }
        addresses.push_back(entry);
    }
    ::freeifaddrs(list);
    return CollectNetworkAdapters(adapters, addresses, "/sys/class/net", ethernetOnly);
}
