// The settings file installed with the program gives the library the folders
// it takes without one, so that a start with it reports nothing and finds the same data.
#include "GridFixtures.h"

#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace Zel::geo2;
namespace fs = std::filesystem;

namespace {

// Performs a complete start with the given folders and records what the library then answers. The
// reset comes first so that nothing of an earlier start shows in the result; settingsRead receives
// whether a settings file was read.
std::map<int, std::string> FoldersAfterStart(const library_folders& folders, bool& settingsRead)
{
    reset_library_settings();
    settingsRead = initialize_library(folders);
    std::map<int, std::string> out;
    for (int kind : {path_project, path_support, path_public, path_settings, path_program, path_app_data})
        out[kind] = get_data_path(kind);
    // Directory kinds are stored from 100 upwards so that they do not overwrite path kinds with
    // the same number.
    for (int kind : {directory_geoid, directory_shift, directory_nadcon, directory_setup})
        out[100 + kind] = get_data_directory(kind);
    return out;
}

}  // namespace

TEST(ShippedSettings, TheInstalledFileGivesTheFoldersOfAStartWithoutOne)
{
    const fs::path root = grid_fixtures::scratch_folder("shipped-settings");
    library_folders folders;
    // The first pair spells out its type, from which the element type of the braced list is
    // deduced.
    for (auto [field, name] : {std::pair{&folders.public_folder, "public"},
                               {&folders.program_folder, "program"},
                               {&folders.support_folder, "support"},
                               {&folders.project_folder, "project"},
                               {&folders.app_data_folder, "app-data"}}) {
        fs::create_directories(root / name);
        *field = (root / name).string() + "/";
    }
    // Both settings folders exist, and only one receives the file, so the file is the one
    // difference between the two starts besides the folder's name.
    fs::create_directories(root / "with" / "share");
    fs::create_directories(root / "without" / "share");
    fs::copy_file(fs::path(TAMSORA_SOURCE_DIR) / "geodesy-lib" / "data" / "settings.xml",
                  root / "with" / "share" / "settings.xml");

    bool read = false;
    library_folders without = folders;
    without.settings_folder = (root / "without" / "share").string() + "/";
    std::map<int, std::string> expected = FoldersAfterStart(without, read);
    EXPECT_FALSE(read);

    library_folders with = folders;
    with.settings_folder = (root / "with" / "share").string() + "/";
    const std::map<int, std::string> shipped = FoldersAfterStart(with, read);
    EXPECT_TRUE(read);
    EXPECT_TRUE(settings::is_loaded());
    EXPECT_EQ(settings::version(), "1");
    // The settings folder is the one the file was found in.
    expected[path_settings] = with.settings_folder;
    EXPECT_EQ(shipped, expected);
    EXPECT_EQ(shipped.at(path_public), folders.public_folder);
    EXPECT_EQ(shipped.at(100 + directory_geoid), "Geoid/");

    // The settings are shared by the whole process; without this reset later tests would start
    // with paths into the removed folder.
    reset_library_settings();
    fs::remove_all(root);
}
