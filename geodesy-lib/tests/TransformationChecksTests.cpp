/*
 * Tests the helpers around transformation texts: reading and writing the list of excluded codes,
 * trimming and comparing WKT trees, and checking whether a transformation can be set up. The tests
 * that touch the list file share a fixture that points the public data path at a scratch folder.
 * The WKT tests work on literal texts alone. The last test reads the EPSG dataset and is compiled
 * only when TAMSORA_EPSG_DATASET is defined. Where geoid or shift catalogues are required, empty
 * lists are passed, so they contribute no models.
 */
#include "tamsora/TestPaths.h"
#include "geodesy-lib/definitions/wkt/TransformationChecks.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Zel::geo2;
using Zel::geo2::wkt::wkt_object;

namespace {

// Gives a test an empty public folder of its own; the process id in the name keeps runs at the
// same time apart.
class ExclusionListFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("exclusion_list_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root);
        // Settings are shared by the process, so what earlier tests left is cleared before the
        // public path is set.
        reset_library_settings();
        set_data_path(path_public, root.string());
    }
    void TearDown() override
    {
        reset_library_settings();
        std::filesystem::remove_all(root);
    }
    // Returns the exact bytes, since binary mode leaves line ends alone; a file that cannot be
    // opened gives an empty string.
    std::string list_text() const
    {
        std::ifstream in(root / "transformation_exclusion_list.dat", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path root;
};

// Static because a reference is returned: the list must outlive the call. Both parameters of
// geoid_model_list can be given this same object.
model_info_list<wkt::geoid_model_info>& no_geoids()
{
    static model_info_list<wkt::geoid_model_info> none([] { return std::vector<wkt::geoid_model_entry>(); });
    return none;
}

}  // namespace

TEST(ExclusionList, LinesGiveTheirFirstField)
{
    // The 77 put in beforehand must vanish: parsing replaces the set and does not add to it.
    std::set<std::int32_t> codes{77};
    parse_transformation_exclusion_list("# ZEL Exclusion list - Version 1.0\n1234, a reason, more\n#5678, skipped\n"
                                        "\n  -15, sign\r\nno digits here\n",
                                        codes);
    // Lines beginning with # give no code, blanks ahead of -15 are skipped, and the text after the
    // comma is ignored. The 0 comes from a line that has no number to offer.
    EXPECT_EQ(codes, (std::set<std::int32_t>{-15, 0, 1234}));
}

TEST_F(ExclusionListFolder, WrittenWhereItIsReadBack)
{
    EXPECT_EQ(exclusion_list_output_path(), (root / "transformation_exclusion_list.dat").string());
    epsg_dataset_reader closed("");
    wkt::geoid_model_list geoids(no_geoids(), no_geoids());
    wkt::shift_model_list shifts([] { return std::vector<wkt::shift_model_entry>(); });
    ASSERT_TRUE(write_transformation_exclusion_list(closed, geoids, shifts));
    // With no models to report, writing still succeeds and leaves the header as the whole file.
    EXPECT_EQ(list_text(), "# ZEL Exclusion list - Version 1.0\n");

    std::ofstream(root / "transformation_exclusion_list.dat") << "# header\n1613, x not found. \n8\n";
    std::set<std::int32_t> codes;
    read_transformation_exclusion_list(codes);
    EXPECT_EQ(codes, (std::set<std::int32_t>{8, 1613}));
    // The set still holds 8 and 1613 here; a missing file must empty it, not leave the old codes
    // standing.
    std::filesystem::remove(root / "transformation_exclusion_list.dat");
    read_transformation_exclusion_list(codes);
    EXPECT_TRUE(codes.empty());

    // A folder or a list past the limit is not read: no codes, and nothing thrown.
    std::filesystem::create_directory(root / "transformation_exclusion_list.dat");
    // Filled again so that the empty result shows the set was cleared and not merely left
    // untouched.
    codes = {1};
    read_transformation_exclusion_list(codes);
    EXPECT_TRUE(codes.empty());
    std::filesystem::remove(root / "transformation_exclusion_list.dat");
    std::ofstream(root / "transformation_exclusion_list.dat") << "1613, x\n";
    // The file grows to one byte past the limit while its first line stays a valid entry, so the
    // empty result is due to the size and not to the text.
    std::filesystem::resize_file(root / "transformation_exclusion_list.dat", max_exclusion_list_bytes + 1);
    read_transformation_exclusion_list(codes);
    EXPECT_TRUE(codes.empty());
    std::filesystem::remove(root / "transformation_exclusion_list.dat");

    // The parent folder does not exist, so the file cannot be created, and the function reports
    // that by returning false.
    set_data_path(path_public, (root / "missing" / "deeper").string());
    EXPECT_FALSE(write_transformation_exclusion_list(closed, geoids, shifts));
}

TEST(WktCleanUp, AuthoritiesMetadataAndNodes)
{
    wkt_object t(
        R"(GEOGCS["a",DATUM["d",SPHEROID["s",1,2,AUTHORITY["EPSG","7030"]]],AUTHORITY["ZEL","5"],AUTHORITY["EPSG","4326"]])");
    // The parsed object is a nameless holder whose children are the top-level nodes of the text;
    // the GEOGCS is the first of them.
    wkt_object& g = t.children.front();
    EXPECT_TRUE(remove_zel_authority(g));
    // The result tells whether something was removed, so a second call on the same node gives
    // false.
    EXPECT_FALSE(remove_zel_authority(g));
    EXPECT_TRUE(remove_epsg_authority(g));
    // Removing the EPSG authority touched only the node's own, while count also looks into nested
    // nodes and still finds 7030. The call to remove_authorities below reaches that one too.
    EXPECT_EQ(g.count("AUTHORITY"), 1);  // the ellipsoid's
    EXPECT_TRUE(remove_authorities(t));
    EXPECT_FALSE(remove_authorities(t));
    // This DATUM has a SPHEROID besides its name and therefore stays.
    EXPECT_TRUE(remove_name_only_nodes(t, "DATUM") == false);
    wkt_object bare(R"(X[DATUM["only"],DATUM["full",SPHEROID["s",1,2]]])");
    EXPECT_TRUE(remove_name_only_nodes(bare, "DATUM"));
    EXPECT_EQ(bare.count("DATUM"), 1);
    EXPECT_TRUE(remove_nodes(bare, "SPHEROID"));

    wkt_object root(R"(GEOGCS["a"],METADATA["m"])");
    wkt_object taken;
    EXPECT_FALSE(take_trailing_metadata(root.children.front(), taken));  // a named node
    // Taking moves the node out: it is copied into taken and leaves the root, which is why the
    // removal that follows finds nothing.
    EXPECT_TRUE(take_trailing_metadata(root, taken));
    EXPECT_EQ(taken.name(), "m");
    EXPECT_FALSE(remove_trailing_metadata(root));
    EXPECT_TRUE(replace_trailing_metadata(root, taken));
    // The first replacement had nothing to replace and appended m; this one puts n in its place,
    // so the root ends with two children and not three.
    EXPECT_TRUE(replace_trailing_metadata(root, wkt_object(R"(METADATA["n"])").children.front()));
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children.back().name(), "n");
}

TEST(WktCompare, KindsModesAndFiles)
{
    EXPECT_TRUE(
        is_time_dependent_transformation(wkt_object(R"(TRANSFORM[PARAM_MT["time_dependent_position_vector"]])")));
    EXPECT_FALSE(is_time_dependent_transformation(wkt_object(R"(TRANSFORM[PARAM_MT["Position_Vector"]])")));
    EXPECT_TRUE(is_geocentric(wkt_object(R"(TRANSFORM[GEOCCS["g"]])")));
    EXPECT_FALSE(is_geocentric(wkt_object(R"(GEOGCS["g"])")));

    // The two texts differ in the system's name, the unit's name, the authority, and the radius by
    // 1e-7 m. The comparisons below show which of these count in each mode.
    const std::string a =
        R"(GEOGCS["A",DATUM["D",SPHEROID["S",6378137,298.257223563]],UNIT["degree",0.0174532925199433],AUTHORITY["EPSG","1"]])";
    const std::string b =
        R"(GEOGCS["B",DATUM["D",SPHEROID["S",6378137.0000001,298.257223563]],UNIT["deg",0.0174532925199433]])";
    EXPECT_TRUE(wkt_equal(a, a, true));
    EXPECT_FALSE(wkt_equal(a, b, false));  // the authority
    EXPECT_TRUE(wkt_equal_ignoring_metadata(a, b));
    EXPECT_FALSE(wkt_equal_ignoring(a, b, {"AUTHORITY", "UNIT"}, true));  // names count when strict
    // When not strict, the PROJECTION_NAME and DATUM that only the first text has make no
    // difference, even with no keyword listed to ignore.
    EXPECT_TRUE(wkt_equal_ignoring(R"(P["p",PROJECTION_NAME["x"],DATUM["d"]])", R"(P["p"])", {}, false));

    // Files are collected from every PARAM_MT in the order of the text; a parameter of another
    // name gives none.
    EXPECT_EQ(
        model_files_in_wkt(
            R"(TRANSFORM[PARAM_MT["m",PARAMETER["geoid_model_file","a.gtx"]],PARAM_MT["n",PARAMETER["other","x"],PARAMETER["geoid_model_file","b.gtx"]]])"),
        (std::vector<std::string>{"a.gtx", "b.gtx"}));
}

#ifdef TAMSORA_EPSG_DATASET
TEST(TransformationChecks, DatasetTextsCompoundsAndReplacement)
{
    epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    ASSERT_TRUE(reader.is_open());
    wkt::geoid_model_list geoids(no_geoids(), no_geoids());
    wkt::shift_model_list shifts([] { return std::vector<wkt::shift_model_entry>(); });

    // A compound the dataset lacks is made of its parts.
    const wkt_object compound = compound_crs_wkt(reader, 4326, 5714);
    ASSERT_FALSE(compound.children.empty());
    EXPECT_EQ(compound.children.front().keyword, "COMPD_CS");
    // In the joined name spaces have become underscores, and a plus sign stands between the two
    // parts.
    EXPECT_NE(compound.children.front().name().find("84_+_MSL"), std::string::npos) << compound.to_text(false);
    EXPECT_EQ(compound.children.front().count("GEOGCS") + compound.children.front().count("VERT_CS"), 2);
    // If one part cannot be found the result is an object without children, so callers have to
    // test for that before using front.
    EXPECT_TRUE(compound_crs_wkt(reader, 4326, 1).children.empty());

    // A geocentric translation of the dataset sets up.
    const std::string helmert = transformation_wkt(reader, geoids, shifts, 1075);
    ASSERT_FALSE(helmert.empty());
    // An empty string means the transformation could be set up; otherwise the text is the reason,
    // as with the grid file below.
    EXPECT_EQ(check_coordinate_manager(wkt_object(helmert)), "") << helmert;

    // Its ED50 given by another system; a text without TRANSFORM gives nothing.
    const std::string replaced = replace_geographic_crs(helmert, reader, 4258, 4230);
    EXPECT_NE(replaced.find("ETRS89"), std::string::npos) << replaced;
    // Searches for the GEOGCS node and not for the bare name, which may still occur elsewhere,
    // such as in the transformation's title.
    EXPECT_EQ(replaced.find("GEOGCS[\"ED50\""), std::string::npos) << replaced;
    EXPECT_EQ(replace_geographic_crs(R"(GEOGCS["a"])", reader, 4258, 4230), "");

    std::string error;
    const std::string wgs = reader.crs_to_wkt(4326, false, 0, error);
    const std::string matched = find_matching_geographic_crs(wgs, helmert, reader);
    EXPECT_NE(matched.find("WGS"), std::string::npos) << matched;
    // The transformation does not have 4258 on either side, so no match is found and the text is
    // empty.
    EXPECT_EQ(find_matching_geographic_crs(reader.crs_to_wkt(4258, false, 0, error), helmert, reader), "");

    // A grid transformation whose file is not installed names the file.
    const std::string grid = transformation_wkt(reader, geoids, shifts, 1313);
    const std::string reason = check_coordinate_manager(wkt_object(grid));
    EXPECT_NE(reason.find(" not found. "), std::string::npos) << reason << "\n" << grid;

    // A vertical transformation's compound of WGS 84 and its vertical system.
    const wkt_object vertical(vertical_transformation_wkt(reader, geoids, 7001));
    // The pointer leads into vertical, which must stay alive while it is used; it is null when the
    // text has no VERT_CS.
    const wkt_object* vert = vertical.find("VERT_CS");
    ASSERT_NE(vert, nullptr) << vertical.to_text(false);
}
#endif
