/*
 * Checks how a datum name becomes a system code and how the entries of a geoid model catalogue
 * become WKT transform texts. A stub source answers the requests for system definitions, so the
 * expected texts can be spelled out here. The catalogue test fills a temporary data folder, points
 * the shared library settings at it and reads the catalogue through them. It resets those settings
 * at both ends, because they outlive a single test.
 */
#include "geodesy-lib/definitions/wkt/GeoidModelTransforms.h"
#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {

// Answers every system by a GEOGCS named after its code; 5714 as a vertical system.
class code_sources : public predefined_sources {
public:
    std::string crs_wkt(int code) override
    {
        if (code == 5714)
            return R"(VERT_CS["MSL height",VERT_DATUM["Mean Sea Level",2005]])";
        // Puts the code into the text, so a check can tell which system was asked for: 4326 gives
        // GEOGCS["4326"].
        return "GEOGCS[\"" + std::to_string(code) + "\"]";
    }
    std::string transformation_wkt(int) override { return std::string(); }
    std::string shift_model_wkt(int) override { return std::string(); }
    std::string geoid_model_wkt(int) override { return std::string(); }
    int set_mode(int mode) override { return mode; }
};

}  // namespace

TEST(GeoidModelTransforms, DatumRealisationCodes)
{
    // Letter case is ignored, but the rest must match: "nad83" gives 4269, while "NAD83 " with its
    // trailing space falls back to 4326, as the empty name does. "ITRF" without a year gives the
    // same code as "itrf2008".
    const std::pair<const char*, int> cases[] = {{"NAD83", 4269},    {"nad83", 4269},    {"NZGD2000", 4167},
                                                 {"ITRF", 7911},     {"itrf2008", 7911}, {"ITRF2005", 7910},
                                                 {"ITRF2000", 7909}, {"ETRS89", 4258},   {"ITRF2014", 4326},
                                                 {"", 4326},         {"WGS 84", 4326},   {"NAD83 ", 4326}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(datum_realisation_code(name), code) << name;
}

TEST(GeoidModelTransforms, CatalogueEntriesBecomeTransforms)
{
    namespace fs = std::filesystem;
    code_sources sources;
    reset_library_settings();
    EXPECT_TRUE(geoid_model_transform_wkts(sources, nullptr).empty());  // no catalogue

    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("geoid_transforms_" + std::to_string(::getpid()));
    fs::create_directories(root / "Geoid");
    fs::copy_file(fs::path(TAMSORA_TEST_DATA_DIR) / "foundation" / "GEOIDMODELS.xml",
                  root / "Geoid" / "GEOIDMODELS.xml", fs::copy_options::overwrite_existing);
    set_data_path(path_project, root.string());
    set_data_directory(directory_geoid, "Geoid");

    // Entries 5 (geoid model), 1500 (height correction) and 2; the last is refused.
    const std::vector<std::string> texts = geoid_model_transform_wkts(sources, [](int code) { return code == 2; });
    // Stops the test here on a wrong count, since the checks below index both texts.
    ASSERT_EQ(texts.size(), 2u);
    // A reverse search from position 0 can match at the start alone, so this is a "begins with"
    // check.
    EXPECT_EQ(texts[0].rfind("TRANSFORM[\"EGM2008 2.5'\",PARAM_MT[\"Geoid_Height_Model\"", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("PARAMETER[\"geoid_model_file\",\"egm08_25.gtx\"]"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("]],GEOGCS[\"4326\"],VERT_CS[\"MSL height\""), std::string::npos) << texts[0];
    EXPECT_EQ(texts[0].find("Local Height Level"), std::string::npos);

    EXPECT_NE(texts[1].find("PARAM_MT[\"Height_Correction_Model\""), std::string::npos) << texts[1];
    const std::size_t level = texts[1].find("VERT_CS[\"Local Height Level\"");
    ASSERT_NE(level, std::string::npos) << texts[1];
    // A missing GEOGCS would give npos, the largest value, and so fail this comparison too.
    EXPECT_LT(texts[1].find("GEOGCS[\""), level);
    EXPECT_LT(level, texts[1].find("VERT_CS[\"MSL height\""));

    EXPECT_TRUE(geoid_model_transform_wkts(sources, [](int) { return true; }).empty());
    reset_library_settings();
    fs::remove_all(root);
}
