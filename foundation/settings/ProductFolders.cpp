#include "foundation/settings/ProductFolders.h"

#include "foundation/settings/FileUtils.h"
#include "foundation/settings/OsUtils.h"
#include "foundation/settings/Registry.h"
#include "platform/Folders.h"

#include <charconv>
#include <dirent.h>
#include <map>
#include <stdexcept>
#include <sys/stat.h>

using Zel::SettingsRoot;
using Zel::SettingsStoreFor;

namespace {

struct FolderKind {
    int32_t root;
    const char* subFolder;
};

// Folder kinds 0..30: root kind and sub-folder.
const FolderKind kFolderKinds[kDataFolderKindCount] = {
    {0, "/Drivers/Settings"},
    {1, ""},
    {1, "/Drivers/Settings"},
    {1, "/Drivers/Definitions/Input"},
    {0, "/Drivers/Definitions/Input"},
    {1, "/Ini Files"},
    {1, "/Drivers/Definitions/Output"},
    {0, "/Drivers/Definitions/Output"},
    {1, "/XML/Driver"},
    {1, "/Drivers"},
    {0, "/Drivers"},
    {1, ""},
    {1, "/XML/Eventing"},
    {0, "/Eventing"},
    {1, ""},
    {1, "/Settings"},
    {0, "/Settings"},
    {2, "/Drivers/Settings"},
    {3, "/Drivers/Settings"},
    {0, ""},
    {2, "/CadIcons"},
    {4, "/CadIcons"},
    {1, ""},
    {2, "/Geo"},
    {4, "/Geo"},
    {3, "/Geo"},
    {3, "/Geo/Geoid"},
    {1, "/XML/Driver/Tide"},
    {2, "/Tide"},
    {3, "/Tide"},
    {1, "/Drivers/Schema"},
};

bool ExistsOnDisk(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case.
std::string FindEntryNoCase(const std::string& folder, const std::string& name)
{
    std::string found;
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (dir == nullptr)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        if (Zel::NoCaseEqual(entry->d_name, name)) {
            found = entry->d_name;
            if (found == name)
                break;  // the exact spelling wins
        }
    }
    ::closedir(dir);
    return found;
}

// `path` below `base` as it exists on disk, each part matched without regard
// to case; empty when some part does not exist.
std::string ResolveNoCase(const std::string& base, const std::string& relative)
{
    std::string path = base;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        if (end > start) {
            const std::string part = relative.substr(start, end - start);
            const std::string actual = FindEntryNoCase(path, part);
            if (actual.empty())
                return {};
            path += "/" + actual;
        }
        start = end + 1;
    }
    return path;
}

}  // namespace

bool GetProductRootFolder(int32_t rootKind, std::string& folder)
{
    switch (rootKind) {
    case 0:
    case 3: {
        // The user's data folder is created when missing, as the platform
        // does for its own folders; the product folder below it is not.
        const std::string data = Zel::DataHome();
        if (!Zel::MakeFolders(data))
            return false;
        folder = data + "/" + Zel::kMakerFolder + (rootKind == 0 ? "/Velmo" : "/Shared");
        return true;
    }
    case 1: folder = Zel::InstallPrefix() + "/share/" + Zel::kMakerFolder + "/Velmo"; return true;
    case 2:
    case 4: folder = Zel::InstallPrefix() + "/share/" + Zel::kMakerFolder; return true;
    default: folder.clear(); return true;
    }
}

bool GetDataFolderPath(int32_t folderKind, const std::string& fileName, std::string& path, bool create,
                       bool trailingSeparator)
{
    if (folderKind < 0 || folderKind >= kDataFolderKindCount)
        return false;
    std::string root;
    if (!GetProductRootFolder(kFolderKinds[folderKind].root, root) || root.empty())
        return false;
    std::string relative = kFolderKinds[folderKind].subFolder;
    if (!fileName.empty())
        relative += "/" + fileName;
    std::string result = root + relative;
    if (!ExistsOnDisk(result)) {
        // Folders copied from elsewhere may differ in case.
        const std::string actual = ResolveNoCase(root, relative);
        if (!actual.empty())
            result = actual;
    }
    if (create && !ExistsOnDisk(result))
        Zel::MakeFolders(result);
    const bool exists = ExistsOnDisk(result);
    if (trailingSeparator)
        result += "/";
    path = result;
    return exists;
}

bool GetDataFolder(int32_t folderKind, std::string& path, bool create, bool trailingSeparator)
{
    return GetDataFolderPath(folderKind, std::string(), path, create, trailingSeparator);
}

const DataFileCategoryInfo& GetDataFileCategory(int32_t category)
{
    static const std::map<int32_t, DataFileCategoryInfo> categories = {
        {kDriverCatalogues, {{11, 9, 10}, {"*/DRIVERS.IO", "*/DRIVERS.IO.json"}}},
        {kInputDriverDefinitions, {{5, 3, 4}, {"*.ini"}}},
        {kOutputDriverDefinitions, {{8, 6, 7}, {"*.XML"}}},
        {kEventingDefinitions, {{12, 13}, {"*.XML"}}},
        {kDriverSchemas, {{30}, {"*.json"}}},
    };
    const auto it = categories.find(category);
    if (it == categories.end())
        throw std::out_of_range("invalid map<K, T> key");
    return it->second;
}

namespace {
void ExistingFolders(std::vector<std::string>& folders, const std::vector<int32_t>& kinds)
{
    for (int32_t kind : kinds) {
        std::string folder;
        if (GetDataFolder(kind, folder, false, true))
            folders.push_back(folder);
    }
}
}  // namespace

void GetCategoryFolders(std::vector<std::string>& folders, int32_t category)
{
    try {
        ExistingFolders(folders, GetDataFileCategory(category).folderKinds);
    } catch (const std::invalid_argument&) {
    }
}

void CollectDataFiles(std::vector<std::string>& files, int32_t category, bool uniqueNames)
{
    std::vector<std::string> found;
    try {
        const DataFileCategoryInfo& info = GetDataFileCategory(category);
        std::vector<std::string> folders;
        GetCategoryFolders(folders, category);
        for (const auto& folder : folders)
            for (const auto& pattern : info.patterns)
                FindFiles(found, folder, pattern, false, true);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (!uniqueNames) {
        files.insert(files.end(), found.begin(), found.end());
        return;
    }
    // Names compare without regard to case, as on the system the files come from.
    std::map<std::string, std::string, Zel::NoCaseLess> byName;
    for (const auto& path : found)
        byName[GetPathFileName(path)] = path;
    for (const auto& entry : byName)
        files.push_back(entry.second);
}

bool FindFileInFolderKinds(std::string& path, const std::vector<int32_t>& folderKinds, const std::string& fileName)
{
    if (fileName.empty())
        return false;
    std::vector<std::string> folders;
    ExistingFolders(folders, folderKinds);
    std::vector<std::string> found;
    if (!FindFilesInFolders(found, folders, "*/" + fileName, false, true, true) || found.empty())
        return false;
    path = found.front();
    return true;
}

bool FindDriverSettingsFile(std::string& path, const std::string& fileName)
{
    return FindFileInFolderKinds(path, {2, 1, 8}, fileName);
}

bool FindSettingsFile(std::string& path, const std::string& fileName)
{
    return FindFileInFolderKinds(path, {16, 15, 14}, fileName);
}

// --- Help --------------------------------------------------------------------

std::string HelpLanguageSuffix(uint16_t languageId)
{
    switch (languageId & 0x3FF) {
    case 0x04: return "-zh";
    case 0x07: return "-de";
    case 0x09: return "-en";
    case 0x0A: return "-es";
    case 0x0C: return "-fr";
    case 0x13: return "-nl";
    case 0x19: return "-ru";
    default: return {};
    }
}

std::string GetHelpFilePathForLanguage(const std::string& defaultHelpPath, uint16_t languageId)
{
    const auto slash = defaultHelpPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : defaultHelpPath.substr(0, slash);
    std::string name = defaultHelpPath.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string extension = ".html";
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        extension = name.substr(dot);
        name.erase(dot);
    }
    const std::string base = folder + "/Help/" + name;
    const std::string localised = base + HelpLanguageSuffix(languageId) + extension;
    if (ExistsOnDisk(localised))
        return localised;
    const std::string english = base + "-en" + extension;
    if (ExistsOnDisk(english))
        return english;
    return base + extension;
}

std::string GetHelpFilePath(const std::string& defaultHelpPath)
{
    return GetHelpFilePathForLanguage(defaultHelpPath, GetUserInterfaceLanguage());
}

// --- Registry values of sibling products -------------------------------------

namespace {
const std::string kSiblingKey = "Software\\ZEL\\Dovlin\\2.0";

bool ReadFirst(const std::initializer_list<SettingsRoot>& roots, const char* name, std::string& value)
{
    for (SettingsRoot root : roots)
        if (ReadRegistryString(root, kSiblingKey, name, value))
            return true;
    return false;
}
}  // namespace

bool ReadRegistryString(SettingsRoot root, const std::string& key, const std::string& name, std::string& value)
{
    CZELRegistry reg{CZELRegistry::NoKey{}};
    return reg.OpenKeyPath(root, key, false) && reg.Read(name, value);
}

bool ReadRegistryDword(SettingsRoot root, const std::string& key, const std::string& name, uint32_t& value)
{
    CZELRegistry reg{CZELRegistry::NoKey{}};
    return reg.OpenKeyPath(root, key, false) && reg.Read(name, value);
}

bool ReadSiblingDataFolder(std::string& folder)
{
    return ReadFirst({HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}, "ZEL_DOVLIN2_DATA", folder);
}

bool ReadSiblingProgramPath(std::string& path)
{
    // The machine's 32-bit view is the machine root itself here.
    return ReadFirst({HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}, "ZEL_DOVLIN2_PATH", path);
}

bool WriteSiblingDataFolder(const std::string& folder)
{
    bool written = false;
    for (SettingsRoot root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        CZELRegistry reg(9, 0, root);
        written = reg.Write("ZEL_DOVLIN2_DATA", folder) || written;
    }
    return written;
}

bool CopyRegistryKey(const CZELRegistry& source, const CZELRegistry& target)
{
    if (Zel::NoCaseEqual(source.OpenKey(), target.OpenKey()))
        return false;
    auto& store = SettingsStoreFor(HKEY_CURRENT_USER);
    const auto copy = store.CopyKey(source.OpenKey());
    if (!copy)
        return false;
    const std::string targetKey = target.OpenKey();
    return store.Update([&](Zel::SettingsKey& root) {
        struct Merge {
            static void Into(Zel::SettingsKey& to, const Zel::SettingsKey& from)
            {
                for (const auto& [name, value] : from.values)
                    to.values[name] = value;
                for (const auto& [name, sub] : from.subKeys)
                    Into(to.Create(name), *sub);
            }
        };
        Merge::Into(root.Create(targetKey), *copy);
        return true;
    });
}

bool MoveSettingsForward()
{
    auto& store = SettingsStoreFor(HKEY_CURRENT_USER);
    const std::string current = BuildSettingsKeyPath(nullptr, nullptr, 2, 0);
    const std::string previous = BuildSettingsKeyPath(nullptr, nullptr, 1, 0);
    if (store.KeyExists(current) || !store.KeyExists(previous))
        return false;
    CZELRegistry from(1, 0);
    CZELRegistry to(2, 0);
    return CopyRegistryKey(from, to);
}

bool GetSurveyManagementInstallFolder(const std::string& product, double lowest, double highest, std::string& folder)
{
    if (product != "Melvar")
        throw std::invalid_argument("This function is not yet implemented for the passed product");
    auto& machine = SettingsStoreFor(HKEY_LOCAL_MACHINE);
    const std::string productKey = "SOFTWARE\\ZEL\\" + product;
    std::string best;
    double bestVersion = 0.0;
    for (const auto& name : machine.SubKeyNames(productKey)) {
        double version = 0.0;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), version);
        if (ec != std::errc() || end != name.data() + name.size() || version < lowest || version > highest)
            continue;
        if (best.empty() || version > bestVersion) {
            best = name;
            bestVersion = version;
        }
    }
    return !best.empty() && ReadRegistryString(HKEY_LOCAL_MACHINE, productKey + "\\" + best, "InstallDir", folder);
}

bool DeleteSettingsValue(const char* section, int32_t productType, int32_t componentType, const std::string& name)
{
    CZELRegistry reg{CZELRegistry::NoKey{}};
    return reg.OpenKeyPath(HKEY_CURRENT_USER, BuildSettingsKeyPath(section, nullptr, productType, componentType),
                           false) &&
           reg.DeleteValue(name);
}
