/*
 * Follows grid shift models from WKT text to look-up. A TRANSFORM text is parsed into a
 * shift_model_info, a shift_model_list gathers such entries through a loader callback, and the
 * list is then searched by id, pair of systems, file key or transformation code. Parsing and
 * searching are first tested apart, the searches on entries built by hand. The last test joins
 * them by loading model files from a scratch folder in several threads. A list is empty until load
 * is called, and empty again after clear.
 */
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace shift_model_catalogue_tests {

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {

// Only the ZEL code and the two file names vary. The fixed parts (4230 to 4326, method 9615,
// transformation 1311, accuracy 0.25) are repeated in the expectations below, so change both
// together.
std::string model_text(const std::string& zel_code, const std::string& east, const std::string& north)
{
    // The x delimiter is needed because the name ends in (grid)", and a plain raw string would
    // stop at that bracket and quote.
    return R"x(TRANSFORM["ED50 to WGS 84 (grid)",GEOGCS["ED50",DATUM["European_Datum_1950",SPHEROID["International 1924",6378388,297]],AUTHORITY["EPSG","4230"]],GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],AUTHORITY["EPSG","4326"]],PARAM_MT["grid_shift",PARAMETER["coordinates","topocentric"],PARAMETER["easting_difference_file","grids/)x" +
           east + R"("],PARAMETER["northing_difference_file","grids/)" + north +
           R"("],PARAMETER["transformation_accuracy",0.25,UNIT["metre",1]],AUTHORITY["EPSG","9615"]],AUTHORITY["EPSG","1311"],AUTHORITY["ZEL",")" +
           zel_code + R"("]])";
}

// Sets the fields the look-ups compare and leaves the others at their defaults.
shift_model_entry entry(int source, int target, std::uint32_t priority, const std::string& area, model_id id)
{
    auto e = std::make_shared<shift_model_info>();
    e->source_code = source;
    e->target_code = target;
    e->priority = priority;
    e->area_name = area;
    e->id = id;
    return e;
}

}  // namespace

TEST(ShiftModelCatalogue, ReadsModelInformation)
{
    shift_model_info e(model_text("12", "nsE.grd", "nsN.grd"));
    // The id is taken from the ZEL authority, not from the EPSG code 1311 beside it.
    EXPECT_EQ(e.id, model_id(12));
    EXPECT_TRUE(e.id_is_code);
    EXPECT_EQ(e.name, "ED50 to WGS 84 (grid)");
    // Several EPSG authorities stand in the text and the nesting tells them apart: 1311 belongs to
    // the TRANSFORM, 9615 to its PARAM_MT.
    EXPECT_EQ(e.transformation_code, 1311);
    EXPECT_EQ(e.method_code, 9615);
    EXPECT_EQ(e.source_code, 4230);
    EXPECT_EQ(e.target_code, 4326);
    EXPECT_EQ(e.texts[6], "ED50");
    EXPECT_EQ(e.texts[8], "WGS 84");
    EXPECT_NEAR(e.source_ellipsoid.inverse_flattening(), 297, 1e-9);
    EXPECT_TRUE(e.has_accuracy);
    EXPECT_EQ(e.accuracy, 0.25);
    // Easting and northing files differing only in E and N give one key.
    EXPECT_EQ(e.file_key, "ns");
    EXPECT_FALSE(e.texts[9].empty());
    // The names differ at X and Y, and the key ends ahead of that letter, so the shared tail
    // 2C.grd is left out.
    EXPECT_EQ(shift_model_info(model_text("12", "abcX2C.grd", "abcY2C.grd")).file_key, "abc");

    shift_model_info negative(model_text("-12", "a.grd", "b.grd"));
    EXPECT_EQ(negative.id, model_id(0) - 12);
    shift_model_info hex(model_text("0x00000ABCDE", "a.grd", "b.grd"));
    EXPECT_FALSE(hex.id_is_code);
    EXPECT_EQ(hex.id, model_id(0xABCDE));
    // Digits beyond 128 bits are lost, as in every other item identifier.
    shift_model_info wide(model_text("fedcb" + std::string(27, '0') + "abcde", "a.grd", "b.grd"));
    // The code has 5 + 27 + 5 = 37 hex digits and 128 bits hold 32, so the leading fedcb falls off
    // and abcde remains behind the zeros.
    EXPECT_EQ(wide.id, model_id(0xABCDE));
    EXPECT_EQ(id_to_code(wide.id), 0xABCDE);
    shift_model_info bad;
    // Codes that are neither decimal nor hexadecimal, and a text without a TRANSFORM, make read
    // return false.
    EXPECT_FALSE(bad.read(model_text("1x", "a.grd", "b.grd")));
    EXPECT_FALSE(bad.read(model_text("nothexadecimal", "a.grd", "b.grd")));
    EXPECT_FALSE(bad.read("GEOGCS[\"x\"]"));

    // Parameters for the grid machinery.
    e.texts[10] = "/models/ns.wkt";
    const grid_model_parameters p = e.to_grid_model_parameters();
    EXPECT_EQ(p.get_model_code(), 12);
    EXPECT_EQ(p.get_model_kind(), 3);
    EXPECT_EQ(p.get_geoid_model_file(), "ns");
    EXPECT_EQ(p.model_folder, "/models");
    EXPECT_EQ(p.authority_code(), 1311);
    EXPECT_TRUE(p.has_parameter(8));
    EXPECT_EQ(p.source_datum_name, "ED50");
    EXPECT_TRUE(p.has_parameter(10));
    EXPECT_EQ(shift_model_info().to_grid_model_parameters().get_model_code(), 0);
    EXPECT_FALSE(shift_model_info().to_grid_model_parameters().has_parameter(14));

    // A projected model: the PROJCS with the grid and the ZEL identifier.
    shift_model_info projected(
        R"(TRANSFORM["RD grid",PROJCS["Amersfoort / RD New",GEOGCS["Amersfoort",DATUM["d",SPHEROID["Bessel 1841",6377397.155,299.1528128]]],PROJECTION["Oblique Stereographic"],AUTHORITY["EPSG","28992"]],PARAM_MT["grid_shift",PARAMETER["coordinates","topocentric"],PARAMETER["easting_difference_file","rdE.grd"],PARAMETER["northing_difference_file","rdN.grd"]],AUTHORITY["ZEL","7"]])");
    EXPECT_EQ(projected.projected_code, 28992);
    EXPECT_EQ(projected.texts[5], "Amersfoort / RD New");
    // The grid's system joins both names and carries the ZEL identifier; the EPSG code 28992 is
    // dropped from it.
    EXPECT_NE(projected.texts[9].find("PROJCS[\"Amersfoort / RD New - RD grid\""), std::string::npos)
        << projected.texts[9];
    EXPECT_EQ(projected.texts[9].find("28992"), std::string::npos);
    EXPECT_NE(projected.texts[9].find("AUTHORITY[\"ZEL\",\"7\"]"), std::string::npos);
}

TEST(ShiftModelCatalogue, ListLookUps)
{
    int loads = 0;
    // The second callback is the area test: Europe holds every point, another area only longitudes
    // above zero. At longitude -5 the North Sea entry is therefore out.
    shift_model_list list(
        [&loads] {
            ++loads;
            return std::vector<shift_model_entry>{entry(4230, 4326, 1, "North Sea", 1),
                                                  entry(4326, 4230, 5, "Europe", 2), entry(4230, 4326, 5, "Europe", 3)};
        },
        [](const std::string& area, double lon, double) { return area == "Europe" || lon > 0; });
    EXPECT_TRUE(list.empty());
    list.load();
    list.load();
    // The second load found the list filled and did not run the loader again.
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list.find(2)->priority, 5u);
    EXPECT_EQ(list.find(99), nullptr);

    // Either direction; the larger priority, the first on a tie.
    EXPECT_EQ(list.find_best(4326, 4230, -5, 55)->id, model_id(2));
    // Entries 2 and 3 both have priority 5. Entry 2 wins as the first in loader order, although it
    // is stored as 4326 to 4230.
    EXPECT_EQ(list.find_best(4230, 4326, -5, 55)->id, model_id(2));
    EXPECT_EQ(list.find_best(4230, 4326, -999, 55)->id, model_id(2));
    EXPECT_EQ(list.find_best(4230, 4000, -999, 55), nullptr);

    // Shared ownership keeps this entry alive when the list lets go of its own.
    const shift_model_entry kept = list.find(1);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(kept->area_name, "North Sea");  // still valid
    list.load();
    EXPECT_EQ(loads, 2);
}

TEST(ShiftModelCatalogue, FolderLoaderAndConcurrentReaders)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("shift_models_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The unnamed stream is destroyed at the end of the statement, so the file is written out and
    // closed before the list reads the folder.
    std::ofstream(folder / "a.wkt") << model_text("5", "aE.grd", "aN.grd");
    std::ofstream(folder / "b.WKT") << "not wkt";
    // A valid model under another extension: it must not be counted, which leaves a.wkt as the one
    // entry.
    std::ofstream(folder / "c.txt") << model_text("6", "cE.grd", "cN.grd");
    shift_model_list list([&] { return read_shift_model_folders({folder.string()}); });
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            // Four threads may load at once; whichever runs the loader, each must find the model
            // as soon as its own load returns.
            list.load();
            EXPECT_NE(list.find_by_file("a"), nullptr);
        });
    // Joined before the list is examined and the folder removed; destroying a thread that is still
    // joinable would end the program.
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(list.find_all([](const shift_model_info&) { return true; }).size(), 1u);
    EXPECT_EQ(list.file_of(5), "a");
    EXPECT_EQ(list.find_by_code(1311)->texts[10], (folder / "a.wkt").string());
    std::filesystem::remove_all(folder);
}

}  // namespace shift_model_catalogue_tests
