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

std::vector<std::uint32_t> OfferedComPorts(const std::vector<std::uint32_t>& found)
{
    std::vector<std::uint32_t> ports(found.begin(), found.end());
    ports.insert(ports.end(), std::begin(kUsualComPorts), std::end(kUsualComPorts));
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    ports.erase(std::remove(ports.begin(), ports.end(), 0u), ports.end());
    return ports;
}

std::uint32_t ParseComPort(const std::string& typed)
{
    // Blanks around the text do not count; the list's "COMn (device)" is read by its number.
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    std::string text = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    if (const auto open = text.find(" ("); open != std::string::npos && text.back() == ')')
        text.resize(open);
    const bool com = text.size() > 3 && (text[0] == 'C' || text[0] == 'c') && (text[1] == 'O' || text[1] == 'o') &&
                     (text[2] == 'M' || text[2] == 'm');
    if (com || (text[0] >= '0' && text[0] <= '9')) {
        // A number as Windows writes it, with or without "COM": decimal, no leading zero.
        const std::string digits = com ? text.substr(3) : text;
        if (digits.size() > 4 || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return 0;
        const auto number = static_cast<std::uint32_t>(std::stoul(digits));
        return number >= 1 && number <= kHighestComNumber ? number : 0;
    }
    if (text.compare(0, 5, "/dev/") == 0)
        text = text.substr(5);
    return ComPortNumberFromDevice(text);
}

std::string ComPortLabel(std::uint32_t number)
{
    const std::string device = ComPortDevicePath(number);
    const std::string com = "COM" + std::to_string(number);
    return device.empty() ? com : com + " (" + device + ")";
}
