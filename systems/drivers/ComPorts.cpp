#include "systems/drivers/ComPorts.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fstream>

namespace {

struct Family {
    const char* prefix;
    std::uint32_t first;  // COM number of index 0
};

// Longest prefixes first, so that "ttyS" does not take "ttySX" names of other families.
constexpr Family kFamilies[] = {{"ttyUSB", 101}, {"ttyACM", 201}, {"ttyAMA", 301}, {"ttyS", 1}};
constexpr std::uint32_t kFamilySpan = 100;

// A device index as the kernel writes it: decimal, no leading zero ("00" and
// "01" name no port, or another device than the one listed would be opened).
bool IsDeviceIndex(const std::string& text)
{
    return !text.empty() && text.size() <= 3 && (text == "0" || text[0] != '0') &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A ttyS port without a UART reports type 0.
bool HasHardware(const std::string& folder, const std::string& name)
{
    std::ifstream type(folder + "/" + name + "/type");
    if (!type)
        return true;
    int value = -1;
    type >> value;
    return !type || value != 0;
}

}  // namespace

std::uint32_t ComPortNumberFromDevice(const std::string& deviceName)
{
    for (const Family& family : kFamilies) {
        const std::size_t length = std::strlen(family.prefix);
        if (deviceName.compare(0, length, family.prefix) != 0)
            continue;
        const std::string digits = deviceName.substr(length);
        if (!IsDeviceIndex(digits))
            return 0;
        const std::uint32_t index = static_cast<std::uint32_t>(std::stoul(digits));
        return index < kFamilySpan ? family.first + index : 0;
    }
    return 0;
}

std::string ComPortDevicePath(std::uint32_t number)
{
    for (const Family& family : kFamilies)
        if (number >= family.first && number < family.first + kFamilySpan)
            return std::string("/dev/") + family.prefix + std::to_string(number - family.first);
    return {};
}

bool EnumerateComPorts(std::vector<std::uint32_t>& ports, const std::string& ttyClassFolder)
{
    ports.clear();
    DIR* dir = ::opendir(ttyClassFolder.c_str());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const std::uint32_t number = ComPortNumberFromDevice(name);
        if (number == 0)
            continue;
        if (name.compare(0, 4, "ttyS") == 0 && number < 101 && !HasHardware(ttyClassFolder, name))
            continue;
        ports.push_back(number);
    }
    ::closedir(dir);
    std::sort(ports.begin(), ports.end());
    return true;
}
