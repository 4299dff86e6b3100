/*
 * Checks how numbered folder kinds become paths, how data files are found in those folders, and
 * how settings are read from and moved between registry keys. The fixture points the data,
 * install, configuration and machine settings locations into one temporary folder, so the tests
 * neither read nor change the user's own. Many tests add files between expectations, so that each
 * step shows the next place in a search order taking over.
 */
#include "foundation/settings/ProductFolders.h"

#include "foundation/settings/Registry.h"
#include "platform/tests/TestFolder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using Zel::TestSupport::ScopedEnv;
using Zel::TestSupport::TempFolder;

// The folder is declared first because the environment members build their values from it. Members
// are destroyed in reverse order, so the old environment is back before the folder goes.
class ProductFoldersTest : public ::testing::Test {
protected:
    TempFolder dir;
    ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
    ScopedEnv prefix{"ZEL_INSTALL_PREFIX", dir / "prefix"};
    ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
    ScopedEnv machine{"ZEL_MACHINE_SETTINGS", dir / "machine.txt"};

    std::string Program() const { return dir / "prefix/share/ZEL/Velmo"; }
    std::string Documents() const { return dir / "data/ZEL/Velmo"; }

    // Creates the parent folders first, since opening a stream for writing does not create them.
    static void Touch(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "x";
    }
};

TEST_F(ProductFoldersTest, FolderKindsMapToTheirRoots)
{
    // Several kinds share the program folder itself. Kinds 17, 21 and 26 lie outside the Velmo
    // folder, directly under ZEL or its Shared folder.
    struct Case {
        int32_t kind;
        std::string path;
    } cases[] = {
        {1, Program() + "/"},
        {11, Program() + "/"},
        {14, Program() + "/"},
        {22, Program() + "/"},
        {0, Documents() + "/Drivers/Settings/"},
        {5, Program() + "/Ini Files/"},
        {17, dir / "prefix/share/ZEL/Drivers/Settings/"},
        {21, dir / "prefix/share/ZEL/CadIcons/"},
        {26, dir / "data/ZEL/Shared/Geo/Geoid/"},
        {30, Program() + "/Drivers/Schema/"},
    };
    for (const auto& c : cases) {
        std::string path;
        // The third argument asks for the folder to be created and the fourth for a closing slash.
        // A missing folder returns false but still fills in the path where it would be.
        EXPECT_FALSE(GetDataFolder(c.kind, path, false, true)) << c.kind;  // nothing exists yet
        EXPECT_EQ(path, c.path) << c.kind;
    }
    // Kinds outside 0 to 30 also return false, but leave the caller's string alone, even when
    // creation is asked for.
    std::string unchanged = "keep";
    EXPECT_FALSE(GetDataFolder(31, unchanged, true, false));
    EXPECT_FALSE(GetDataFolder(-1, unchanged, true, false));
    EXPECT_EQ(unchanged, "keep");

    std::string path;
    EXPECT_TRUE(GetDataFolder(13, path, true, false));
    EXPECT_EQ(path, Documents() + "/Eventing");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The folder exists by now but the file does not: the result is false, and the joined path is
    // still delivered.
    EXPECT_TRUE(GetDataFolderPath(13, "a.xml", path, false, false) == false);
    EXPECT_EQ(path, Documents() + "/Eventing/a.xml");
}

TEST_F(ProductFoldersTest, FoldersAndFilesAreFoundWithoutRegardToCase)
{
    // Folder and file are created in a spelling that differs from the one asked for. The paths
    // returned must carry the spelling on disk, since a file system that tells case apart would
    // not open any other.
    Touch(Documents() + "/drivers/SETTINGS/x.ini");
    std::string path;
    EXPECT_TRUE(GetDataFolder(0, path, false, false));
    EXPECT_EQ(path, Documents() + "/drivers/SETTINGS");
    EXPECT_TRUE(GetDataFolderPath(0, "X.INI", path, false, false));
    EXPECT_EQ(path, Documents() + "/drivers/SETTINGS/x.ini");
}

TEST_F(ProductFoldersTest, DriverCataloguesInTheDocumentsFolderOverrideInstalledOnes)
{
    Touch(Program() + "/DRIVERS.IO");
    Touch(Program() + "/Drivers/DRIVERS.IO.json");
    Touch(Documents() + "/Drivers/drivers.io");
    Touch(Documents() + "/Drivers/other.txt");

    std::vector<std::string> folders;
    GetCategoryFolders(folders, kDriverCatalogues);
    // The folder order matters: the documents folder comes last, and in the unique list below the
    // later file wins.
    EXPECT_EQ(folders, (std::vector<std::string>{Program() + "/", Program() + "/Drivers/", Documents() + "/Drivers/"}));

    std::vector<std::string> all;
    // Without the unique flag each matching file is listed in folder order, including two whose
    // names differ only in case. The file other.txt matches no catalogue name and is left out.
    CollectDataFiles(all, kDriverCatalogues, false);
    EXPECT_EQ(all, (std::vector<std::string>{Program() + "/DRIVERS.IO", Program() + "/Drivers/DRIVERS.IO.json",
                                             Documents() + "/Drivers/drivers.io"}));
    std::vector<std::string> unique;
    CollectDataFiles(unique, kDriverCatalogues, true);
    // Names are compared without regard to case, so drivers.io from the documents folder displaces
    // the installed DRIVERS.IO. DRIVERS.IO.json is a different name and stays.
    EXPECT_EQ(unique,
              (std::vector<std::string>{Documents() + "/Drivers/drivers.io", Program() + "/Drivers/DRIVERS.IO.json"}));
}

TEST_F(ProductFoldersTest, UnknownCategoriesRaiseOutOfRange)
{
    EXPECT_EQ(GetDataFileCategory(kDriverSchemas).folderKinds, (std::vector<int32_t>{30}));
    try {
        // 5 is a valid folder kind but not a category; the two sets of numbers are separate.
        GetDataFileCategory(5);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
    std::vector<std::string> out;
    EXPECT_THROW(GetCategoryFolders(out, 9), std::out_of_range);
    EXPECT_THROW(CollectDataFiles(out, -1, true), std::out_of_range);
}

TEST_F(ProductFoldersTest, SingleFilesAreLookedUpInKindOrder)
{
    Touch(Program() + "/Settings/Template.xml");
    Touch(Program() + "/Template.xml");
    std::string path;
    // The documents folder has no copy yet, so the search goes on to the installed Settings
    // folder. The copy added below then takes over.
    EXPECT_TRUE(FindSettingsFile(path, "template.XML"));
    EXPECT_EQ(path, Program() + "/Settings/Template.xml");  // kind 15 before 14
    Touch(Documents() + "/Settings/Template.xml");
    EXPECT_TRUE(FindSettingsFile(path, "Template.xml"));
    EXPECT_EQ(path, Documents() + "/Settings/Template.xml");    // kind 16 first
    // This lookup has its own folder and passes over the copies in both Settings folders.
    EXPECT_TRUE(FindDriverSettingsFile(path, "Template.xml"));  // kind 1, the program folder itself
    EXPECT_EQ(path, Program() + "/Template.xml");
    EXPECT_FALSE(FindSettingsFile(path, "Missing.xml"));
}

TEST_F(ProductFoldersTest, HelpFileFallsBackToEnglishThenThePlainName)
{
    const std::string exe = dir / "bin/tamsora.html";
    const std::string help = dir / "bin/Help/";
    // With no help file on disk the plain name is returned all the same, so a result does not
    // prove that the file exists.
    EXPECT_EQ(GetHelpFilePathForLanguage(exe, 0x0407), help + "tamsora.html");
    Touch(help + "tamsora-en.html");
    EXPECT_EQ(GetHelpFilePathForLanguage(exe, 0x0407), help + "tamsora-en.html");
    Touch(help + "tamsora-de.html");
    EXPECT_EQ(GetHelpFilePathForLanguage(exe, 0x0407), help + "tamsora-de.html");
    EXPECT_EQ(GetHelpFilePathForLanguage(exe, 0x0411), help + "tamsora-en.html");  // Japanese has no suffix
    // A program path without an extension leads to the same help file as one ending in .html.
    EXPECT_EQ(GetHelpFilePathForLanguage(dir / "bin/tamsora", 0x0407), help + "tamsora-de.html");

    // The suffix follows the primary language in the low ten bits, not the region: 0x0809 and
    // 0x0409 both reduce to 9, which is English. A language without a help translation gives an
    // empty suffix.
    const std::pair<uint16_t, const char*> suffixes[] = {{0x0804, "-zh"}, {0x0407, "-de"}, {0x0809, "-en"},
                                                         {0x0C0A, "-es"}, {0x040C, "-fr"}, {0x0413, "-nl"},
                                                         {0x0419, "-ru"}, {0x0410, ""}};
    for (const auto& [id, suffix] : suffixes)
        EXPECT_EQ(HelpLanguageSuffix(id), suffix) << id;

    // Austrian German has another identifier than the 0x0407 used above and must still find the
    // German file.
    ScopedEnv german("LC_ALL", "de_AT.UTF-8");
    EXPECT_EQ(GetHelpFilePath(exe), help + "tamsora-de.html");
}

TEST_F(ProductFoldersTest, SiblingProductValues)
{
    std::string folder;
    EXPECT_FALSE(ReadSiblingDataFolder(folder));
    // Only the user's root is writable here.
    EXPECT_TRUE(WriteSiblingDataFolder("/srv/dovlin"));
    EXPECT_TRUE(ReadSiblingDataFolder(folder));
    EXPECT_EQ(folder, "/srv/dovlin");

    // A second store on the machine settings file plays the installer, which puts in place the
    // values that the product functions then read.
    Zel::SettingsStore installer(dir / "machine.txt", false);
    const std::string exe = "/opt/dovlin/bin/dovlin";
    ASSERT_TRUE(installer.CreateKey("Software\\ZEL\\Dovlin\\2.0"));
    // The text is stored without a terminating zero byte, and the reader must still return exactly
    // these characters.
    ASSERT_TRUE(installer.SetValue("Software\\ZEL\\Dovlin\\2.0", "ZEL_DOVLIN2_PATH",
                                   {Zel::SettingsType::String, std::vector<uint8_t>(exe.begin(), exe.end())}));
    std::string path;
    EXPECT_TRUE(ReadSiblingProgramPath(path));
    EXPECT_EQ(path, exe);

    // The range 1.0 to 2.5 admits 1.5 and 2.0, and the higher one wins. 3.0 lies above it, and
    // "beta" is a key name that is not a number and must not disturb the search.
    for (const char* version : {"1.5", "2.0", "3.0", "beta"}) {
        const std::string key = std::string("SOFTWARE\\ZEL\\Melvar\\") + version;
        const std::string install = std::string("/opt/melvar-") + version;
        ASSERT_TRUE(installer.CreateKey(key));
        ASSERT_TRUE(installer.SetValue(
            key, "InstallDir", {Zel::SettingsType::String, std::vector<uint8_t>(install.begin(), install.end())}));
    }
    EXPECT_TRUE(GetSurveyManagementInstallFolder("Melvar", 1.0, 2.5, folder));
    EXPECT_EQ(folder, "/opt/melvar-2.0");
    EXPECT_FALSE(GetSurveyManagementInstallFolder("Melvar", 4.0, 5.0, folder));
    // An unknown product name raises an exception, while a known product without a matching
    // version just returns false.
    EXPECT_THROW(GetSurveyManagementInstallFolder("Velmo", 1.0, 2.0, folder), std::invalid_argument);
}

TEST_F(ProductFoldersTest, SettingsMoveForwardFromThePreviousVersion)
{
    // With no earlier settings there is nothing to move, and the call reports false.
    EXPECT_FALSE(MoveSettingsForward());
    {
        CZELRegistry old("tamsora", 1, 1);
        ASSERT_TRUE(old.Write("Width", int32_t{640}));
    }
    EXPECT_TRUE(MoveSettingsForward());
    CZELRegistry now("tamsora", 2, 1);
    int32_t width = 0;
    EXPECT_TRUE(now.Read("Width", width));
    EXPECT_EQ(width, 640);
    EXPECT_FALSE(MoveSettingsForward());  // the current key exists now

    CZELRegistry same("tamsora", 2, 1);
    // Both objects stand for the same key, and copying a key onto itself is refused.
    EXPECT_FALSE(CopyRegistryKey(now, same));
    // The value is deleted by key name and version, not through the open object, which must still
    // notice that it is gone.
    EXPECT_TRUE(DeleteSettingsValue("tamsora\\Settings", 2, 1, "Width"));
    EXPECT_FALSE(now.Read("Width", width));
    uint32_t value = 0;
    EXPECT_FALSE(
        ReadRegistryDword(HKEY_CURRENT_USER, "Software\\ZEL\\Velmo\\7.0\\Core\\tamsora\\Settings", "x", value));
    // The older key still holds 640: moving forward copies the settings, and the deletion above
    // touched only the current version.
    EXPECT_TRUE(
        ReadRegistryDword(HKEY_CURRENT_USER, "Software\\ZEL\\Velmo\\7.0\\Core\\tamsora\\Settings", "Width", value));
    EXPECT_EQ(value, 640u);
}

}  // namespace
