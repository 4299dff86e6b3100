/*
 * Exercises the library-wide settings: the XML file, the path and directory tables with their
 * macros, the data file search built on them, and the grid loaders that use that search.
 * settings::init names the file, reads load it or try again, and read_grid_settings carries the
 * values over into current_grid_settings(). All of this is state shared by the whole process, so
 * the tests that touch it run under a fixture that resets it on both sides. The last two tests
 * cover name tables and hexadecimal identifiers and need no fixture.
 */
#include "GridFixtures.h"

#include "geodesy-lib/operations/grids/GridLoader.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/ItemIdentifiers.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <gtest/gtest.h>

using namespace Zel::geo2;
namespace fs = std::filesystem;

namespace {

// Every test starts from empty tables and leaves them empty.
class LibrarySettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_library_settings();
        folder = grid_fixtures::scratch_folder("settings");
    }
    void TearDown() override
    {
        reset_library_settings();
        // read_grid_settings fills this object, so a fresh one is assigned here; otherwise a mask
        // of -888.5 read by one test could reach the next.
        current_grid_settings() = grid_settings();
        fs::remove_all(folder);
    }
    fs::path folder;
};

// Each entry serves a case: spaces around a number, an empty element, a macro followed by a
// backslash, a path that needs no macro, and only two directories, so that asking for a third
// finds nothing.
const char* full_settings = R"(<?xml version="1.0"?>
<geo_settings version="2.1" date="2026-12-17">
  <grid_dynamic_cell_edge>8</grid_dynamic_cell_edge>
  <grid_mask_value> -888.5 </grid_mask_value>
  <geoid_layer_name></geoid_layer_name>
  <paths>
    <public>$PUBLIC_PATH$</public>
    <project>$PUBLIC_PATH$\Projects</project>
    <elsewhere>/nowhere/at/all</elsewhere>
  </paths>
  <directories>
    <geoid>Geoid</geoid>
    <shift>Shift</shift>
  </directories>
</geo_settings>
)";

}  // namespace

TEST_F(LibrarySettingsTest, ReadsSettingsPathsAndMacrosFromTheFile)
{
    grid_fixtures::write_text(folder / "settings.xml", full_settings);
    EXPECT_TRUE(settings::init(folder.string(), "settings.xml"));
    EXPECT_EQ(settings::file_path(), folder.string() + "/settings.xml");
    // The default of 16 differs from the file's 8, so a silent fall-back would show. This read
    // also comes before the is_loaded, version and date checks, because a read is what loads a
    // file not yet loaded.
    EXPECT_EQ(get_setting_int("grid_dynamic_cell_edge", 16), 8);
    EXPECT_TRUE(settings::is_loaded());
    EXPECT_EQ(settings::version(), "2.1");
    EXPECT_EQ(settings::date(), "2026-12-17");
    EXPECT_EQ(get_setting_double("grid_mask_value", -999.0), -888.5);
    EXPECT_EQ(get_setting_int("grid_min_loaded_buffer", 2), 2);
    // An empty element is a section, not a setting.
    EXPECT_EQ(get_setting("geoid_layer_name", "GEOIDPOINTS"), "GEOIDPOINTS");
    // Settings the file lacks or leaves empty keep their initial values here, such as the layer
    // name and the distance of 1010.0.
    read_grid_settings();
    EXPECT_EQ(current_grid_settings().mask_value, -888.5);
    EXPECT_EQ(current_grid_settings().geoid_layer_name, "GEOIDPOINTS");
    EXPECT_EQ(current_grid_settings().tin_link_distance_m, 1010.0);

    // The macro stays unresolved until registered; then the path is its folder with slashes.
    EXPECT_EQ(get_data_path(path_public), "$PUBLIC_PATH$");
    EXPECT_EQ(get_data_path(path_other), "/nowhere/at/all/");
    set_path_macro("$PUBLIC_PATH$", "C:\\Data\\Public");
    EXPECT_EQ(get_data_path(path_public), "C:/Data/Public/");
    // Macros are expanded at lookup, not at load: the file was read before the macro was
    // registered. "$PUBLIC_PATH$\Projects" becomes "C:\Data\Public\Projects", then gets forward
    // slashes and a closing one.
    EXPECT_EQ(get_data_path(path_project), "C:/Data/Public/Projects/");
    EXPECT_EQ(get_data_directory(directory_geoid), "Geoid/");
    EXPECT_EQ(get_data_directory(directory_nadcon), "");
    EXPECT_EQ(get_data_folder(path_project, directory_shift), "C:/Data/Public/Projects/Shift/");
    // An unset directory empties the whole result instead of returning the bare base folder,
    // whereas directory 0 asks for the base folder itself.
    EXPECT_EQ(get_data_folder(path_project, directory_nadcon), "");
    EXPECT_EQ(get_data_folder(path_project, 0), "C:/Data/Public/Projects/");
    EXPECT_EQ(data_file_path(path_project, directory_geoid, "x.gtx"), "C:/Data/Public/Projects/Geoid/x.gtx");

    // Names without the "$" pair are no macros.
    set_path_macro("PUBLIC_PATH", "/elsewhere");
    EXPECT_EQ(get_data_path(path_public), "C:/Data/Public/");
}

TEST_F(LibrarySettingsTest, BadOrMissingFilesGiveDefaultsAndRetry)
{
    // No "date": never loaded, every read yields its default and tries again.
    grid_fixtures::write_text(folder / "settings.xml",
                              "<geo_settings version=\"1\"><grid_dynamic_cell_edge>4</grid_dynamic_cell_edge>"
                              "</geo_settings>");
    settings::init(folder.string(), "settings.xml");
    // The file does hold a 4, but nothing is taken from a file that was refused.
    EXPECT_EQ(get_setting_int("grid_dynamic_cell_edge", 16), 16);
    EXPECT_FALSE(settings::is_loaded());
    grid_fixtures::write_text(folder / "settings.xml",
                              "<geo_settings version=\"1\" date=\"x\"><grid_dynamic_cell_edge>4"
                              "</grid_dynamic_cell_edge></geo_settings>");
    // The file was rewritten under the same name with no second init, so the 4 can only come from
    // the read trying again.
    EXPECT_EQ(get_setting_int("grid_dynamic_cell_edge", 16), 4);

    // Not XML at all.
    grid_fixtures::write_text(folder / "broken.xml", "<geo_settings version=\"1\" date=\"x\"><a>1</b>");
    settings::init(folder.string(), "broken.xml");
    // The 1 inside the mismatched tags must not be picked up; the default 7 is returned.
    EXPECT_EQ(get_setting_int("a", 7), 7);

    // Unlike a malformed file, an absent one makes init itself throw. The message is compared in
    // full because it must name the path that was tried.
    try {
        settings::init(folder.string(), "absent.xml");
        FAIL() << "no error";
    } catch (const geo_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "settings::init - Cannot find geodetic settings file: '" + folder.string() + "/absent.xml'");
    }
    // Without any settings file the grid settings keep their initial values.
    reset_library_settings();
    read_grid_settings();
    const grid_settings& g = current_grid_settings();
    EXPECT_EQ(g.mask_value, -999.0);
    EXPECT_EQ(g.max_value_m, 1000000.0);
    EXPECT_EQ(g.tin_link_angle_deg, 160.0);
    EXPECT_EQ(g.area_layer_name, "GEOIDAREA");
}

TEST_F(LibrarySettingsTest, DataFileSearchOrderAndMacroExpansion)
{
    // The project folder stays without files, so every hit below proves that the search goes on
    // past a folder that lacks the name.
    for (const char* base : {"project", "support", "public"})
        fs::create_directories(folder / base / "Geoid");
    grid_fixtures::write_text(folder / "support" / "Geoid" / "both.gtx", "s");
    grid_fixtures::write_text(folder / "public" / "Geoid" / "both.gtx", "p");
    grid_fixtures::write_text(folder / "public" / "Geoid" / "only.gtx", "p");
    set_data_path(path_public, (folder / "public").string());
    set_data_path(path_support, (folder / "support").string());
    set_data_path(path_project, (folder / "project").string());
    set_data_path(path_other, "/ignored");
    // set_data_path has no effect on path_other; in the first test its value came from the
    // settings file.
    EXPECT_EQ(get_data_path(path_other), "");
    set_data_directory(directory_geoid, "Geoid");

    // Both folders hold this name, and the support folder wins over the public one.
    EXPECT_EQ(find_data_file("both.gtx", directory_geoid), (folder / "support/Geoid/both.gtx").string());
    EXPECT_EQ(find_data_file("only.gtx", directory_geoid), (folder / "public/Geoid/only.gtx").string());
    EXPECT_EQ(find_data_file("none.gtx", directory_geoid), "");
    EXPECT_EQ(find_data_folder("only.gtx"), (folder / "public/Geoid/").string());
    // Project, support and public each contribute their Geoid folder. The shift directory was
    // never set, so its list is empty.
    EXPECT_EQ(get_data_folders(directory_geoid).size(), 3u);
    EXPECT_TRUE(get_data_folders(directory_shift).empty());

    // A macro whose folder holds its own name is inserted once.
    set_path_macro("$LOOP$", "/a/$LOOP$/b");
    // The inserted folder gets its closing slash before the "y". Expanding the inserted text again
    // would never end.
    EXPECT_EQ(expand_path_macros("x$LOOP$y"), "x/a/$LOOP$/b/y");

    // Loaders resolve names through the folders; a case-blind and a backslash name are found too.
    gtx_loader l;
    l.set_file("ONLY.GTX");
    EXPECT_TRUE(l.file_found);
    // The loader reports the spelling found on disk, not the one asked for.
    EXPECT_EQ(l.file_name(), (folder / "public/Geoid/only.gtx").string());
    gtx_loader windows_name;
    // The folder part of this name does not exist here, so the file is found by its last
    // component, "only.gtx".
    windows_name.set_file("C:\\Data\\Geoid\\only.gtx");
    EXPECT_EQ(windows_name.file_name(), (folder / "public/Geoid/only.gtx").string());
}

TEST_F(LibrarySettingsTest, MissingFilesAreQuietUnlessTheSettingSaysOtherwise)
{
    gtx_loader quiet;
    quiet.set_file("absent.gtx");
    EXPECT_FALSE(quiet.file_found);
    // In quiet mode the loader keeps the name it was asked for; after the throw below, its name is
    // empty.
    EXPECT_EQ(quiet.file_name(), "absent.gtx");

    grid_fixtures::write_text(folder / "settings.xml",
                              "<geo_settings version=\"1\" date=\"d\"><loader_quiet_fail>0</loader_quiet_fail>"
                              "</geo_settings>");
    settings::init(folder.string(), "settings.xml");
    gtx_loader loud;
    try {
        loud.set_file("absent.gtx");
        FAIL() << "no error";
    } catch (const file_not_found& e) {
        EXPECT_STREQ(e.what(), "geo2::error: file 'absent.gtx' cannot be found");
    }
    EXPECT_EQ(loud.file_name(), "");
}

TEST(GridNames, FormatsKindsMethodsAndUnits)
{
    EXPECT_EQ(grid_file_format_from_name("NTV2"), 6);
    EXPECT_EQ(grid_file_format_from_name("gsb"), -1);
    // The round trip also proves that no two of the codes 0 to 20 share a name. Code 21 is the
    // first without one.
    for (int code = 0; code <= 20; ++code)
        EXPECT_EQ(grid_file_format_from_name(grid_file_format_name(code)), code);
    EXPECT_EQ(grid_file_format_name(21), "");
    EXPECT_EQ(grid_model_kind_name(4), "default");
    EXPECT_EQ(grid_model_kind_name(12), "Height Correction Model");
    EXPECT_EQ(grid_model_kind_from_name("grid shift model"), 3);
    // An unknown kind name gives 0, while the format, interpolation, shift method and unit lookups
    // give -1.
    EXPECT_EQ(grid_model_kind_from_name("other"), 0);
    EXPECT_EQ(interpolation_name(2), "tin");
    EXPECT_EQ(interpolation_from_name("Spline"), 1);
    EXPECT_EQ(interpolation_from_name("cubic"), -1);
    EXPECT_EQ(shift_method_from_name("spline"), 0);
    EXPECT_EQ(shift_method_from_name("TIN"), 1);
    EXPECT_EQ(shift_method_from_name("grid"), -1);
    // The name given out, "tin_shift", is not the "TIN" accepted above.
    EXPECT_EQ(shift_method_name(1), "tin_shift");
    EXPECT_EQ(grid_unit_kind_from_name("Meters"), 3);
    EXPECT_EQ(grid_unit_kind_from_name("metre"), 3);
    EXPECT_EQ(grid_unit_kind_from_name("furlongs"), -1);
    EXPECT_EQ(grid_unit_kind_of_format(format_eednnd), 3);
    EXPECT_EQ(grid_unit_kind_of_format(format_zgf), 4);
    EXPECT_EQ(grid_unit_kind_of_format(format_ntv2), 1);
    EXPECT_EQ(grid_unit_kind_of_format(-1), -1);
    EXPECT_EQ(grid_unit_kind_of_unit(unit_of_measure::arcsecond()), 2);
    EXPECT_EQ(grid_unit_kind_of_unit(unit_of_measure::foot()), -1);
    // An angular unit is replaced by the metre, factor 1.0; a linear one such as the foot is kept.
    EXPECT_EQ(linear_unit_or_metre(unit_of_measure::degree()).factor, 1.0);
    EXPECT_EQ(linear_unit_or_metre(unit_of_measure::foot()).factor, unit_of_measure::foot().factor);
    EXPECT_TRUE(is_tin_model_file("model.PRO"));
    EXPECT_TRUE(is_tin_model_file("a/b.zgfvom"));
    // The whole extension has to match: ".zgfvom" counts as a TIN model, ".zgf" does not.
    EXPECT_FALSE(is_tin_model_file("model.zgf"));
    EXPECT_FALSE(is_tin_model_file(""));
}

TEST(ItemIdentifiers, HexTextsAndCodes)
{
    // A short text counts as hexadecimal only with a leading "0" or "0x": "1f" gives 0, while
    // "0x1f" and "01f" give 1 * 16 + 15 = 31. The eight and thirty-two f's below are read without
    // a prefix.
    EXPECT_EQ(parse_hex_id("1f"), 0);
    EXPECT_EQ(parse_hex_id("0x"), 0);
    EXPECT_EQ(parse_hex_id("0x1f"), 31);
    EXPECT_EQ(parse_hex_id("01f"), 31);
    EXPECT_EQ(parse_hex_id("0X1F"), 31);
    EXPECT_EQ(parse_hex_id("ffffffff"), 4294967295u);
    // Codes are capped at the largest 32-bit signed integer, so 4294967295 becomes 2147483647
    // instead of wrapping to a negative number, while 2147483646 passes unchanged.
    EXPECT_EQ(id_to_code(parse_hex_id("ffffffff")), 2147483647);
    EXPECT_EQ(id_to_code(2147483646), 2147483646);
    EXPECT_EQ(id_to_code(2147483647), 2147483647);
    const item_identifier all = parse_hex_id(std::string(32, 'f'));
    // Thirty-two digits of four bits each set all 128 bits of the identifier.
    EXPECT_EQ(all, ~item_identifier(0));
    EXPECT_EQ(id_to_code(all), 2147483647);
    // A wrong digit after a valid prefix is an error, not the 0 that an unmarked text gives.
    EXPECT_THROW((void)parse_hex_id("0x1g"), std::runtime_error);
}
