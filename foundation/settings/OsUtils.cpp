#include "foundation/settings/OsUtils.h"

#include "foundation/bytes/FieldTable.h"

#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/SystemInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <grp.h>
#include <stdexcept>
#include <sys/utsname.h>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace {

// The leading decimal number of `text` from `pos`, advancing past it and one
// following separator.
uint32_t ReadNumber(const std::string& text, std::size_t& pos)
{
    uint32_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + static_cast<uint32_t>(text[pos++] - '0');
    if (pos < text.size() && text[pos] == '.')
        ++pos;
    else
        pos = text.size();
    return value;
}

}  // namespace

// --- Version record ------------------------------------------------------------

namespace {

namespace Fields = Zel::Codecs::Fields;

// Five uint32, the service pack text (kept as its bytes), three uint16 and two bytes.
constexpr std::size_t kServicePackAt = 20;
const auto kOsVersionFields = std::tuple{
    Fields::Number{0, &OsVersionInfo::size},
    Fields::Number{4, &OsVersionInfo::majorVersion},
    Fields::Number{8, &OsVersionInfo::minorVersion},
    Fields::Number{12, &OsVersionInfo::buildNumber},
    Fields::Number{16, &OsVersionInfo::platformId},
    Fields::Number{148, &OsVersionInfo::servicePackMajor},
    Fields::Number{150, &OsVersionInfo::servicePackMinor},
    Fields::Number{152, &OsVersionInfo::suiteMask},
    Fields::Number{154, &OsVersionInfo::productType},
    Fields::Number{155, &OsVersionInfo::reserved},
};
static_assert(kServicePackAt + sizeof OsVersionInfo::servicePack == 148);

}  // namespace

std::vector<uint8_t> EncodeOsVersionInfo(const OsVersionInfo& info)
{
    std::vector<uint8_t> out(kOsVersionInfoSize, 0);
    Fields::Write(info, out, kOsVersionFields);
    std::copy(std::begin(info.servicePack), std::end(info.servicePack), out.begin() + kServicePackAt);
    return out;
}

OsVersionInfo DecodeOsVersionInfo(const uint8_t* p)
{
    const Zel::le::ConstBytes image(p, kOsVersionInfoSize);
    OsVersionInfo info = Fields::Read<OsVersionInfo>(image, kOsVersionFields);
    std::memcpy(info.servicePack, image.data() + kServicePackAt, sizeof info.servicePack);
    info.servicePack[sizeof info.servicePack - 1] = '\0';
    return info;
}

void GetOsVersionInfo(OsVersionInfo& info)
{
    info = OsVersionInfo();
    utsname name{};
    if (uname(&name) != 0)
        return;
    const std::string release = name.release;
    std::size_t pos = 0;
    info.size = kOsVersionInfoSize;
    info.majorVersion = ReadNumber(release, pos);
    info.minorVersion = ReadNumber(release, pos);
    info.buildNumber = ReadNumber(release, pos);
    info.platformId = kPlatformIdLinux;
    info.productType = kProductTypeWorkstation;
    const std::string pretty = GetOsName();
    std::snprintf(info.servicePack, sizeof info.servicePack, "%s", pretty.c_str());
}

int32_t GetWindowsVersionCode(const OsVersionInfo& info)
{
    const uint32_t major = info.majorVersion;
    const uint32_t minor = info.minorVersion;
    switch (info.platformId) {
    case 0: return 310;
    case 1:
        if (major == 4 && minor == 0)
            return 400;
        if (major == 4 && minor == 10)
            return 410;
        if (major == 4 && minor == 90)
            return 490;
        return 0;
    case 2:
        if (major <= 4)
            return 499;
        if (major == 5)
            return minor == 0 ? 500 : minor == 1 ? 510 : minor == 2 ? 521 : 0;
        return static_cast<int32_t>(major * 100 + minor * 10 + (info.productType != kProductTypeWorkstation ? 1 : 0));
    default: return 0;
    }
}

std::string GetWindowsVersionNameOfCode(int32_t code)
{
    static const std::map<int32_t, const char*> names = {
        {310, "Windows 3.1"},         {400, "Windows 95"},
        {410, "Windows 98"},          {490, "Windows Me"},
        {499, "Windows NT"},          {500, "Windows 2000"},
        {510, "Windows XP"},          {520, "Windows XP 64-Bit"},
        {521, "Windows Server 2003"}, {522, "Windows Server 2003 R2"},
        {600, "Windows Vista"},       {601, "Windows Server 2008"},
        {610, "Windows 7"},           {611, "Windows Server 2008 R2"},
        {620, "Windows 8"},           {621, "Windows Server 2012"},
        {630, "Windows 8.1"},         {631, "Windows Server 2012 R2"},
        {1000, "Windows 10"},         {1001, "Windows Server 2016"},
    };
    const auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

std::string GetWindowsVersionName(const OsVersionInfo& info)
{
    return GetWindowsVersionNameOfCode(GetWindowsVersionCode(info));
}

std::string GetWindowsVersionNumber(const OsVersionInfo& info)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%u.%u.%u", info.majorVersion, info.minorVersion, info.buildNumber);
    return buffer;
}

std::string GetOsName()
{
    std::string pretty = Zel::OsReleasePrettyName();
    return pretty.empty() ? Zel::KernelName() : pretty;
}

// --- Language ----------------------------------------------------------------

uint16_t LanguageIdOfLocaleName(const std::string& locale)
{
    // Primary language ids of the Windows language table.
    static const std::map<std::string, uint16_t> primary = {
        {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07}, {"el", 0x08},
        {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10},
        {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
        {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F},
        {"id", 0x21}, {"uk", 0x22}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"vi", 0x2A},
    };
    std::string code;
    for (char c : locale) {
        if (c < 'a' || c > 'z') {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            else
                break;
        }
        code += c;
    }
    const auto it = primary.find(code);
    if (it == primary.end())
        return 0x09;
    return static_cast<uint16_t>(it->second | (0x01 << 10));  // default sub-language
}

uint16_t GetUserInterfaceLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return LanguageIdOfLocaleName(value);
    }
    return 0x09;
}

// --- Program and environment --------------------------------------------------

std::string GetEnvironmentString(const std::string& name)
{
    if (name.empty())
        return {};
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? value : "";
}

std::string GetProgramFileName(bool keepExtension)
{
    const std::string path = Zel::ExecutablePath();
    std::string name = path.substr(path.rfind('/') + 1);
    if (!keepExtension) {
        const auto dot = name.rfind('.');
        if (dot != std::string::npos)
            name.erase(dot);
    }
    return name;
}

std::string GetProgramPath(bool folderOnly)
{
    std::string path = Zel::ExecutablePath();
    if (folderOnly) {
        const auto slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    return path;
}

std::vector<std::string> GetCommandLineArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    std::string item;
    bool first = true;
    while (std::getline(in, item, '\0')) {
        if (!first)
            arguments.push_back(item);
        first = false;
    }
    return arguments;
}

std::string ExtractCommandLineArguments(const std::string& line)
{
    std::vector<std::size_t> quotes;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '"')
            quotes.push_back(i);
    if (line.empty() || line.back() != '"' || quotes.size() < 6) {
        const auto exe = line.find(".exe");
        if (exe == std::string::npos)
            return {};
        const std::size_t start = exe + 5;
        if (start >= line.size())
            return {};
        const auto first = line.find_first_not_of(' ', start);
        return first == std::string::npos ? std::string() : line.substr(first);
    }
    const std::size_t open = quotes[quotes.size() - 4];
    const std::size_t close = quotes[quotes.size() - 3];
    return line.substr(open + 1, close - open - 1);
}

// --- Screen ------------------------------------------------------------------

void KeepRectOnScreen(ScreenRect& rect, const std::vector<ScreenRect>& monitors, int32_t width, int32_t height)
{
    for (const auto& m : monitors)
        if (rect.left >= m.left && rect.left < m.right && rect.top >= m.top && rect.top < m.bottom)
            return;
    auto shift = [](int32_t& low, int32_t& high, int32_t limit) {
        if (low < 0) {
            high -= low;
            low = 0;
        } else if (high >= limit) {
            low -= high - limit;
            high = limit;
        }
    };
    shift(rect.left, rect.right, width);
    shift(rect.top, rect.bottom, height);
}

ScreenRect KeepRectOnScreenCopy(const ScreenRect& rect, const std::vector<ScreenRect>& monitors, int32_t width,
                                int32_t height)
{
    ScreenRect copy = rect;
    KeepRectOnScreen(copy, monitors, width, height);
    return copy;
}

// --- Processes ----------------------------------------------------------------

int32_t StartProcess(const std::string& programPath, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment)
{
    Zel::SpawnOptions options;
    options.program = programPath;
    options.arguments = arguments;
    if (!environment.empty())
        options.environment = environment;
    const pid_t pid = Zel::SpawnProcess(options);
    return pid > 0 ? static_cast<int32_t>(pid) : -1;
}

bool IsUserAdministrator()
{
    if (geteuid() == 0)
        return true;
    const int count = getgroups(0, nullptr);
    if (count < 0)
        throw std::system_error(errno, std::generic_category(), "getgroups");
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (count > 0 && getgroups(count, groups.data()) < 0)
        throw std::system_error(errno, std::generic_category(), "getgroups");
    for (const char* adminGroup : {"sudo", "wheel", "admin"}) {
        group entry{};
        group* result = nullptr;
        std::vector<char> buffer(16384);
        if (getgrnam_r(adminGroup, &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr)
            continue;
        if (std::find(groups.begin(), groups.end(), result->gr_gid) != groups.end())
            return true;
    }
    return false;
}

// --- Command-line parameters ----------------------------------------------------

std::string CmdLineParamName(eCmdLineParamKey key)
{
    static const char* const names[] = {"mode", "database", "project-settings", "export-format"};
    return key >= 0 && key < 4 ? names[key] : "";
}

std::string BuildCommandLineParams(const std::map<eCmdLineParamKey, std::string>& params)
{
    std::map<std::string, std::string> byName;
    for (const auto& [key, value] : params)
        byName[CmdLineParamName(key)] = value;
    std::string text;
    for (const auto& [name, value] : byName) {
        if (name.find('"') != std::string::npos || value.find('"') != std::string::npos)
            throw std::invalid_argument("One of the arguments names and/or values contains a quote (\")");
        text += "--" + name + "=\"" + value + "\" ";
    }
    return text;
}

void ParseCommandLineParams(const std::string& text, std::map<eCmdLineParamKey, std::string>& params)
{
    std::size_t pos = 0;
    while ((pos = text.find("--", pos)) != std::string::npos) {
        const std::size_t nameStart = pos + 2;
        const std::size_t equals = text.find('=', nameStart);
        if (equals == std::string::npos)
            break;
        const std::string name = text.substr(nameStart, equals - nameStart);
        std::string value;
        std::size_t next;
        if (equals + 1 < text.size() && text[equals + 1] == '"') {
            const std::size_t close = text.find('"', equals + 2);
            const std::size_t end = close == std::string::npos ? text.size() : close;
            value = text.substr(equals + 2, end - equals - 2);
            next = close == std::string::npos ? text.size() : close + 1;
        } else {
            const std::size_t end = std::min(text.find("--", equals + 1), text.size());
            value = text.substr(equals + 1, end - equals - 1);
            next = end;
        }
        int32_t key = -1;
        for (int32_t k = 0; k < 4; ++k)
            if (CmdLineParamName(static_cast<eCmdLineParamKey>(k)) == name)
                key = k;
        if (key < 0)
            throw std::invalid_argument("Supplied argument is not part of eCmdLineParamKey");
        params.emplace(static_cast<eCmdLineParamKey>(key), value);
        pos = next;
    }
}
