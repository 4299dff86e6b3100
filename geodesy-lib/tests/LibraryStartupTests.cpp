/*
 * Starts, stops and restarts the geodesy library inside a private folder tree and checks which
 * folders it finds and when its lists are read. Environment variables steer the folder discovery,
 * the tests write small data files into the tree, and initialize_library then makes their contents
 * visible through the default lists until shutdown_library empties them. Those lists, the data
 * paths and the settings belong to the whole process, so the fixture resets them around each test,
 * and load counters are compared with a value taken beforehand. The last test needs none of this
 * and checks the list template on its own.
 */
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/SharedResources.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy-lib/operations/grids/LibraryStartup.h"
#include "foundation/text/WholeFile.h"
#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"
#include "platform/SettingsStore.h"
#include "tamsora/HandledErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace Zel::geo2;

namespace {

// Gives the text of one grid transformation from ED50 to WGS 84 in which just the last authority
// code varies, so files written with different codes hold distinct models. The two .grd files it
// names are not created by these tests; the model is listed all the same.
std::string shift_model(const std::string& zel_code)
{
    // The x in the raw string delimiter is needed because the text contains a parenthesis followed
    // by a quote, after "grid", which would end a plain raw string there.
    return R"x(TRANSFORM["ED50 to WGS 84 (grid)",GEOGCS["ED50",DATUM["European_Datum_1950",SPHEROID["International 1924",6378388,297]],AUTHORITY["EPSG","4230"]],GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],AUTHORITY["EPSG","4326"]],PARAM_MT["grid_shift",PARAMETER["coordinates","topocentric"],PARAMETER["easting_difference_file","e.grd"],PARAMETER["northing_difference_file","n.grd"],PARAMETER["transformation_accuracy",0.25,UNIT["metre",1]],AUTHORITY["EPSG","9615"]],AUTHORITY["EPSG","1311"],AUTHORITY["ZEL",")x" +
           zel_code + R"("]])";
}

// A private install prefix, user data and settings folder for the test's lifetime.
class LibraryStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart; the removal that
        // follows clears what an aborted run with the same id may have left.
        root = std::filesystem::temp_directory_path() / ("library_startup_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "config");
        // getenv gives null for a variable that is not set. Such a variable is not saved, and
        // TearDown leaves it unset instead of setting it to an empty value.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ZEL_INSTALL_PREFIX"})
            if (const char* v = std::getenv(name))
                saved.emplace_back(name, v);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("ZEL_INSTALL_PREFIX", (root / "prefix").c_str(), 1);
        reset_library_settings();
    }
    void TearDown() override
    {
        // The library is stopped while the variables still point into the private tree and the
        // tree still exists; both go away further down.
        shutdown_library();
        reset_library_settings();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ZEL_INSTALL_PREFIX"})
            ::unsetenv(name);
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        std::filesystem::remove_all(root);
    }
    // Writes one string value below the current user's ZEL key. The ASSERT macros need a function
    // returning void, and a failure leaves this helper but not the calling test.
    static void set_project_value(const std::string& name, const std::string& text)
    {
        Zel::SettingsValue v;
        v.type = Zel::SettingsType::String;
        v.data.assign(text.begin(), text.end());
        // The stored string carries its terminating zero, as registry strings do: "abc" is stored
        // as 4 elements.
        v.data.push_back(0);
        Zel::SettingsStore& store = Zel::SettingsStoreFor(Zel::SettingsRoot::CurrentUser);
        ASSERT_TRUE(store.CreateKey("Software\\ZEL"));
        ASSERT_TRUE(store.SetValue("Software\\ZEL", name, v));
    }

    std::filesystem::path root;
    std::vector<std::pair<std::string, std::string>> saved;
};

}  // namespace

TEST_F(LibraryStartup, ProjectFoldersFromTheUserSettings)
{
    EXPECT_EQ(read_project_folders().project_folder, "");
    set_project_value("ProjectSettingsFile 9", "D:\\Projects\\A\\project.xml");
    set_project_value("ProjectSupportFolder 9", "D:\\Support");
    // The settings file value is cut after its last separator and the support value is kept whole
    // with a slash added; in both, backslashes become forward slashes.
    project_folders p = read_project_folders();
    EXPECT_EQ(p.project_folder, "D:/Projects/A/");
    EXPECT_EQ(p.support_folder, "D:/Support/");

    // A value longer than a path can be is ignored; a file without folder gives no folder.
    set_project_value("ProjectSupportFolder 9", std::string(5000, 'x'));
    set_project_value("ProjectSettingsFile 9", "project.xml");
    p = try_read_project_folders();
    EXPECT_EQ(p.project_folder, "");
    EXPECT_EQ(p.support_folder, "");
}

TEST_F(LibraryStartup, DefaultFoldersStartAndStop)
{
    // Nothing below the prefix or the data folder exists yet, so discovery composes these names
    // without requiring the folders. The program folder falls back to the current directory.
    const library_folders f = discover_library_folders();
    EXPECT_EQ(f.public_folder, (root / "prefix/share/ZEL/Shared/Geo/").string());
    EXPECT_EQ(f.settings_folder, (root / "prefix/share/ZEL/").string());
    EXPECT_EQ(f.app_data_folder, (root / "data/ZEL/").string());
    EXPECT_EQ(f.program_folder, std::filesystem::current_path().string() + "/");

    // Without a settings file the discovered folders and the default sub-folders are used.
    std::filesystem::create_directories(root / "prefix/share/ZEL/Shared/Geo/Shift");
    std::filesystem::create_directories(root / "prefix/share/ZEL/Shared/Geo/NadCon");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the library reads it.
    std::ofstream(root / "prefix/share/ZEL/Shared/Geo/Shift/a.wkt") << shift_model("5");
    EXPECT_FALSE(library_initialized());
    initialize_library();
    EXPECT_TRUE(library_initialized());
    EXPECT_EQ(get_data_path(path_public), f.public_folder);
    EXPECT_EQ(get_data_path(path_app_data), f.app_data_folder);
    ASSERT_NE(find_tin_loader("zgf"), nullptr);
    // Counts the models in the shared shift list by accepting every one; each call asks the list
    // again, so the count follows later resets.
    const auto all = [] { return wkt::default_shift_model_list().find_all([](const auto&) { return true; }).size(); };
    EXPECT_EQ(all(), 1u);

    // A model added later is seen only after the lists were read again.
    std::ofstream(root / "prefix/share/ZEL/Shared/Geo/NadCon/b.wkt") << shift_model("6");
    EXPECT_EQ(all(), 1u);
    reset_model_lists();
    EXPECT_EQ(all(), 2u);

    // Starting again replaces the initializer and reads the lists afresh.
    initialize_library();
    EXPECT_TRUE(library_initialized());
    EXPECT_EQ(all(), 2u);

    shutdown_library();
    EXPECT_FALSE(library_initialized());
    // The files are still on disk, so the empty list shows that the stop cleared it.
    EXPECT_TRUE(wkt::default_shift_model_list().empty());
    shutdown_library();  // nothing started: harmless
    EXPECT_FALSE(library_initialized());
}

TEST_F(LibraryStartup, TheProgramDataFolderIsReadWithTheFirstLoadOfEachList)
{
    const std::filesystem::path program = root / "program";
    std::filesystem::create_directories(program / "Shift");
    std::ofstream(program / "Shift/p.wkt") << shift_model("7");
    // The counters keep running across the tests of one process, so the checks use the increase
    // and not the absolute number.
    const std::size_t geoids = wkt::default_geoid_model_list().times_loaded();
    const std::size_t shifts = wkt::default_shift_model_list().times_loaded();
    initialize_library(program.string());
    EXPECT_EQ(get_data_path(path_program_data), program.string() + "/");
    // Exactly one more load, together with the model being found, means the program folder was
    // known before the list was read. Setting the folder afterwards would cost a second load or
    // miss the model.
    EXPECT_EQ(wkt::default_geoid_model_list().times_loaded(), geoids + 1);
    EXPECT_EQ(wkt::default_shift_model_list().times_loaded(), shifts + 1);
    EXPECT_EQ(wkt::default_shift_model_list().find_all([](const auto&) { return true; }).size(), 1u)
        << "the program's model is in the first read";
}

TEST_F(LibraryStartup, ListsReadBeforeTheStartAreReadAgainFromItsFolders)
{
    // Read while the library was stopped (by code running after a shutdown): nothing.
    shutdown_library();
    // This marks the lists as loaded although they are empty, and a further load() does nothing on
    // a loaded list. The start therefore has to discard that state, or the program's model would
    // never appear.
    wkt::default_shift_model_list().load();
    wkt::default_geoid_model_list().load();
    ASSERT_TRUE(wkt::default_shift_model_list().empty());
    const std::filesystem::path program = root / "program";
    std::filesystem::create_directories(program / "Shift");
    std::ofstream(program / "Shift/p.wkt") << shift_model("7");
    const std::size_t geoids = wkt::default_geoid_model_list().times_loaded();
    initialize_library(program.string());
    EXPECT_EQ(wkt::default_geoid_model_list().times_loaded(), geoids + 1);
    EXPECT_EQ(wkt::default_shift_model_list().find_all([](const auto&) { return true; }).size(), 1u);
}

TEST_F(LibraryStartup, RefreshStoresTheProjectFolders)
{
    initialize_library();
    // The values are written after the start, so the paths checked below cannot come from it.
    set_project_value("ProjectSettingsFile 9", "/srv/projects/B/settings.xml");
    set_project_value("ProjectSupportFolder 9", "/srv/support");
    refresh_project_paths();
    EXPECT_EQ(get_data_path(path_project), "/srv/projects/B/");
    EXPECT_EQ(get_data_path(path_support), "/srv/support/");
}

TEST_F(LibraryStartup, SharedResourcesAreCreatedOnceAndFoundInTheSetupFolder)
{
    // Concurrent first calls get one object.
    std::vector<const void*> seen(8);
    {
        std::vector<std::thread> threads;
        // Each thread writes its own element of a vector that is not resized, so no lock is
        // needed; i is captured by value because the loop goes on changing it. The elements are
        // read after all threads have joined.
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, i] { seen[i] = &default_predefined_info_list(); });
        for (auto& t : threads)
            t.join();
    }
    for (const void* p : seen)
        EXPECT_EQ(p, seen.front());

    const std::filesystem::path setup = root / "prefix/share/ZEL/Shared/Geo/Setup";
    std::filesystem::create_directories(setup);
    {
        std::ofstream out(setup / "predefined_info.wkt", std::ios::binary);
        // Two of these lines count as records: the comment, the blank line and the line with two
        // fields are skipped. Binary mode keeps the mix of CRLF and LF endings as written.
        out << "#1|2|3|4|a comment|6|7|8\n\n"
            << "1|2|3|4|Name A|6|7|8\r\n"
            << "too|few\n"
            << "9|2|3|4|Name B|6|7|8\n";
        // An empty file is enough, since the test checks the path that is found and not the
        // contents.
        std::ofstream(setup / "EPSGGeodeticDataset.db") << "";
    }
    const auto read = load_predefined_info((setup / "predefined_info.wkt").string());
    EXPECT_EQ(read.size(), 2u);
    EXPECT_TRUE(load_predefined_info("").empty());

    initialize_library();
    EXPECT_EQ(epsg_dataset_path(), (setup / "EPSGGeodeticDataset.db").string());
    auto& list = default_predefined_info_list();
    EXPECT_TRUE(list.is_loaded());
    EXPECT_EQ(list.get_all().size(), 2u);
    // Copies the element instead of binding a reference, because the shutdown below empties the
    // list. The list object itself stays, so the reference to it can still be used afterwards.
    const auto kept = list.get_all().front();
    shutdown_library();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.is_loaded());
    EXPECT_NE(kept, nullptr);  // still valid after clear
}

// A folder, or a file past the size of any predefined-system file (sparse, never read), gives no
// records and a warning naming it with the cause; a missing file gives none silently.
TEST_F(LibraryStartup, UnreadablePredefinedFilesAreNamedWithTheirCause)
{
    const std::filesystem::path folder = root / "predefined_info.wkt";
    std::filesystem::create_directories(folder);
    const std::filesystem::path huge = root / "huge.wkt";
    std::ofstream(huge, std::ios::binary) << "1|2|3|4|Name A|6|7|8\n";
    // The limit is 64 MiB, 67108864 bytes, so this file is one byte too long. It begins with a
    // valid record, so an empty result comes from the size and not from the content.
    std::filesystem::resize_file(huge, wkt::max_predefined_file_bytes + 1);
    struct Case {
        std::filesystem::path path;
        std::string warning;
    };
    const Case cases[] = {
        {folder, "The predefined items are not read: " + folder.string() + " is a folder\n"},
        {huge, "The predefined items are not read: " + huge.string() +
                   " holds 67108865 bytes, more than the 64 MiB of a predefined-system file\n"},
        {root / "none.wkt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Created anew for each case and before the call, so that the joined text holds the
        // warnings of this case alone.
        const TamsoraTest::HandledErrors errors;
        EXPECT_TRUE(load_predefined_info(c.path.string()).empty());
        EXPECT_EQ(errors.Joined(), c.warning);
    }
    // The lower-level reader throws for the same folder for which load_predefined_info returns no
    // records and a warning.
    EXPECT_THROW(wkt::read_predefined_file(folder.string()), Zel::whole_file_error);
}

TEST(ModelInfoList, LoadClearAndFind)
{
    int loads = 0;
    // The loader refers to the counter above, which is declared first and so outlives the list.
    model_info_list<int> list([&] {
        ++loads;
        return std::vector<std::shared_ptr<int>>{std::make_shared<int>(3), std::make_shared<int>(4)};
    });
    EXPECT_TRUE(list.empty());  // reading does not load
    list.load();
    list.load();
    EXPECT_EQ(loads, 1);
    // The predicate gets the value, not the pointer: 3 fails the test, so the second element is
    // returned. With no match the result is a null pointer.
    EXPECT_EQ(*list.find_first([](int v) { return v > 3; }), 4);
    EXPECT_EQ(list.find_first([](int v) { return v > 9; }), nullptr);
    list.clear();
    EXPECT_TRUE(list.get_all().empty());
    // Clearing also drops the loaded state, so this load calls the loader a second time.
    list.load();
    EXPECT_EQ(loads, 2);

    model_info_list<int> no_loader;
    // Without a loader the list holds an empty std::function, and calling that throws.
    EXPECT_THROW(no_loader.load(), std::bad_function_call);
}
