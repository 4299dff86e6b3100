#pragma once
// The suite's data folders by kind, data files by category (copies in the
// user's data folders override installed ones), the help file path and the
// registry values shared with sibling products.
//
// Roots on Linux (each movable through its environment variable):
//   0  $XDG_DATA_HOME/ZEL/Velmo          (the suite's documents folder)
//   1  <install prefix>/share/ZEL/Velmo  (the installed program's own data)
//   2  <install prefix>/share/ZEL        (the suite's common files)
//   3  $XDG_DATA_HOME/ZEL/Shared         (shared documents)
//   4  as 2 (there is no 32-bit variant)
// The install prefix follows ZEL_INSTALL_PREFIX. Paths use "/"; folder and
// file names are matched without regard to case.
#include "platform/SettingsStore.h"

#include <cstdint>
#include <string>
#include <vector>

bool GetProductRootFolder(int32_t rootKind, std::string& folder);

enum DataFolderKind : int32_t { kDataFolderKindCount = 31 };

// The path of a folder kind with `fileName` (may be empty) appended;
// optionally created, optionally with a trailing "/". Returns whether the
// path exists; an unknown kind gives false and leaves `path` unchanged.
bool GetDataFolderPath(int32_t folderKind, const std::string& fileName, std::string& path, bool create,
                       bool trailingSeparator);
bool GetDataFolder(int32_t folderKind, std::string& path, bool create, bool trailingSeparator);

enum DataFileCategory : int32_t {
    kDriverCatalogues = 0,
    kInputDriverDefinitions = 1,
    kOutputDriverDefinitions = 2,
    kEventingDefinitions = 3,
    kDriverSchemas = 4,
};

struct DataFileCategoryInfo {
    std::vector<int32_t> folderKinds;  // in search order
    std::vector<std::string> patterns;
};
// Raises std::out_of_range("invalid map<K, T> key") for an unknown category.
const DataFileCategoryInfo& GetDataFileCategory(int32_t category);
// Appends the existing folders of the category (trailing "/"), in search order.
void GetCategoryFolders(std::vector<std::string>& folders, int32_t category);
// Appends the category's files; with `uniqueNames` one file per name (a later
// folder of the search order wins), in ascending order of name.
void CollectDataFiles(std::vector<std::string>& files, int32_t category, bool uniqueNames);

// The first file named `fileName` in the folders of `folderKinds`, in order.
bool FindFileInFolderKinds(std::string& path, const std::vector<int32_t>& folderKinds, const std::string& fileName);
bool FindDriverSettingsFile(std::string& path, const std::string& fileName);  // kinds 2, 1, 8
bool FindSettingsFile(std::string& path, const std::string& fileName);        // kinds 16, 15, 14

// "-de", "-en", ... for the primary language of a language id; "" for others.
std::string HelpLanguageSuffix(uint16_t languageId);
// The help file of the program whose default help path is `defaultHelpPath`:
// <folder>/Help/<name><language suffix><extension> when it exists, else the
// "-en" one when that exists, else <folder>/Help/<name><extension>. The
// extension is that of the default path (".html" when it has none).
std::string GetHelpFilePath(const std::string& defaultHelpPath);
// The same for a given language id.
std::string GetHelpFilePathForLanguage(const std::string& defaultHelpPath, uint16_t languageId);

// --- Registry values of sibling products -------------------------------------

// "ZEL_DOVLIN2_DATA" under Software\ZEL\Dovlin\2.0: current user, then machine.
bool ReadSiblingDataFolder(std::string& folder);
// Writes it for the current user and the machine; true when either succeeds.
bool WriteSiblingDataFolder(const std::string& folder);
// "ZEL_DOVLIN2_PATH": current user, then machine.
bool ReadSiblingProgramPath(std::string& path);

class CZELRegistry;
// Copies every value and sub-key of the source provider's key into the target
// provider's key (both current user); nothing when they name the same key.
bool CopyRegistryKey(const CZELRegistry& source, const CZELRegistry& target);
// Copies Software\ZEL\Velmo\7.0 to Software\ZEL\Velmo\8.0 when only the
// former exists; true when it copied.
bool MoveSettingsForward();
// The "InstallDir" of the highest version between `lowest` and `highest` of
// the survey-management product "Melvar" under the machine key
// "SOFTWARE\ZEL\<product>"; another product raises std::invalid_argument.
bool GetSurveyManagementInstallFolder(const std::string& product, double lowest, double highest, std::string& folder);
// Reads a string (at most 259 characters) or a 32-bit value of any key.
bool ReadRegistryString(Zel::SettingsRoot root, const std::string& key, const std::string& name, std::string& value);
bool ReadRegistryDword(Zel::SettingsRoot root, const std::string& key, const std::string& name, uint32_t& value);
// Deletes one value of the current user's settings key of a section.
bool DeleteSettingsValue(const char* section, int32_t productType, int32_t componentType, const std::string& name);
