#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/epsg/dataset/EpsgPredefinedSources.h"

#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace Zel::geo2;
namespace fs = std::filesystem;

namespace {

std::string source_path(const std::string& relative)
{
    return std::string(TAMSORA_SOURCE_DIR) + "/" + relative;
}

std::string tables_script()
{
    return source_path("geodesy-lib/epsg/dataset/scripts/epsg_tables.sql");
}

fs::path scratch(const std::string& name)
{
    // One folder per process: test cases run as processes of their own, side by side.
    const fs::path dir = fs::path(TAMSORA_TEST_HOME) / ("epsg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

void write_text(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class EpsgFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path db = scratch("fixture.db");
        epsg_dataset_reader builder(db.string());
        ASSERT_TRUE(builder.rebuild_dataset(tables_script(), source_path("geodesy-lib/tests/data/epsg_fixture.sql")))
            << builder.last_error();
        reader = std::make_unique<epsg_dataset_reader>(db.string());
    }
    static void TearDownTestSuite() { reader.reset(); }
    static std::unique_ptr<epsg_dataset_reader> reader;
};

std::unique_ptr<epsg_dataset_reader> EpsgFixture::reader;

}  // namespace

TEST(EpsgNameKey, CasesAndPunctuation)
{
    struct row {
        const char* name;
        int mode;
        const char* key;
    };
    for (const row& r : {row{"WGS 84", 2, "wgs_84"}, row{"Greenwich (Paris)", 2, "greenwich_paris"},
                         row{"Greenwich (Paris)", 0, "Greenwich_Paris"},
                         row{"North American Datum 1983", 4, "North_American_Datum_1983"},
                         row{"Amersfoort / RD New", 4, "Amersfoort_RD_NEW"}, row{"__A__b__", 0, "_A_b"},
                         row{"Zone 5N (ftUS)", 2, "zone_5n_ftus"}, row{"lat of false origin", 4, "LAT_OF_False_Origin"},
                         row{"Bogot\xc3\xa1 1975", 1, "BOGOT_1975"}})
        EXPECT_EQ(epsg_dataset_reader::name_key("", r.name, r.mode), r.key) << r.name;
    std::string empty;
    EXPECT_FALSE(epsg_dataset_reader::make_name_key("KG_", empty, 0));
    EXPECT_EQ(empty, "");
    EXPECT_EQ(epsg_dataset_reader::name_key("KG_", "WGS 84", 0), "KG_WGS_84");
}

TEST(EpsgReader, MissingOrDamagedDatasetAnswersNothing)
{
    epsg_dataset_reader none("");
    EXPECT_FALSE(none.is_open());
    EXPECT_FALSE(none.is_loaded());
    EXPECT_EQ(none.last_error(), "");
    std::string errors;
    EXPECT_EQ(none.crs_to_wkt(4326, true, 0, errors), "");

    epsg_dataset_reader missing(scratch("absent.db").string());
    EXPECT_FALSE(missing.is_open());
    EXPECT_EQ(missing.last_error(), "SQLITE_CANTOPEN");

    const fs::path junk = scratch("junk.db");
    write_text(junk, std::string(4096, 'x'));
    epsg_dataset_reader damaged(junk.string());
    EXPECT_FALSE(damaged.is_open());
    EXPECT_EQ(damaged.last_error(), "SQLITE_NOTADB");
    std::string text;
    EXPECT_EQ(damaged.get_dataset_version(text), 0.0);
    EXPECT_EQ(damaged.find_crs_code_by_name("WGS 84"), 0);
}

TEST(EpsgReader, ScriptRunnerAndFailedRebuildKeepTheOldDataset)
{
    const fs::path db = scratch("rebuild.db");
    const fs::path first = scratch("first.sql");
    const fs::path second = scratch("second.sql");
    // A statement over three lines, a ";" inside a literal and a comment line.
    write_text(first, "-- table\nCREATE TABLE t (\n  a TEXT\n);\nINSERT INTO t VALUES ('x;\ny'); INSERT INTO t VALUES "
                      "('Colombia - region');\n");
    write_text(second, "INSERT INTO t VALUES ('z');\n");
    epsg_dataset_reader builder(db.string());
    ASSERT_TRUE(builder.rebuild_dataset(first.string(), second.string())) << builder.last_error();
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "SELECT group_concat(a, '|') FROM t;", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), "x; y|Colombia region|z");
        sqlite3_finalize(s);
        sqlite3_close(h);
    }
    const auto size = fs::file_size(db);
    // A failing second script reports failure and leaves the earlier file as it was.
    write_text(second, "INSERT INTO missing_table VALUES (1);\n");
    EXPECT_FALSE(builder.rebuild_dataset(first.string(), second.string()));
    EXPECT_EQ(builder.last_error().rfind("SQLITE_ERROR : no such table: missing_table", 0), 0u) << builder.last_error();
    EXPECT_EQ(fs::file_size(db), size);
    EXPECT_FALSE(fs::exists(db.string() + ".building"));
    // An unreadable script and one without a complete statement.
    EXPECT_EQ(builder.run_sql_script(nullptr, scratch("nothing.sql").string()), 1);
    EXPECT_EQ(builder.last_error(), "FILE_ERROR");
    write_text(second, "SELECT 1\n");
    EXPECT_EQ(builder.run_sql_script(nullptr, second.string()), 1);
}

TEST_F(EpsgFixture, CataloguesAndLookups)
{
    ASSERT_TRUE(reader->is_loaded()) << reader->last_error();
    std::string text;
    EXPECT_DOUBLE_EQ(reader->get_dataset_version(text), 10.076);
    EXPECT_EQ(text, "EPSG Geodetic Database v10.076, Release Date: 2022-08-31");

    datum_ellipsoid e;
    ASSERT_TRUE(reader->find_ellipsoid(0, "WGS 84", e));
    EXPECT_EQ(e.authority_code(), 7030);
    EXPECT_DOUBLE_EQ(e.semi_major_axis, 6378137.0);
    datum_meridian paris;
    ASSERT_TRUE(reader->find_prime_meridian(8903, "", paris));
    EXPECT_NEAR(paris.longitude * 57.29577951308232, 2.33722917, 1e-8);
    EXPECT_EQ(paris.name(), "Paris");

    EXPECT_EQ(reader->find_crs_code_by_name("WGS 84"), 4326);
    EXPECT_EQ(reader->find_crs_code_by_name("Amersfoort / RD New"), 28992);
    EXPECT_EQ(reader->find_crs_code_by_name("NAP height"), 5709);
    EXPECT_TRUE(reader->is_geographic_crs(4979));
    EXPECT_TRUE(reader->is_projected_crs(32631));
    EXPECT_EQ(reader->find_projected_crs_by_zone("31N", 4326, "UTM", "m"), 32631);
    EXPECT_EQ(reader->get_crs_kind(4978), "geocentric");
    EXPECT_EQ(reader->get_crs_area_code(28992), 1275);

    reader->load_areas();
    epsg_area area;
    ASSERT_TRUE(reader->find_area_by_code(1094, area));
    EXPECT_GT(area.east, 180.0);  // across the antimeridian: a continuous range
    ASSERT_TRUE(reader->area_contains_point("Fiji - onshore", area, -179.0, -17.0));
    ASSERT_TRUE(reader->find_area_by_name("Great Britain", area));
    EXPECT_EQ(area.authority_code(), 2792);
    // A name is bound, never pasted into the statement.
    EXPECT_FALSE(reader->find_area_by_name("x' OR '1'='1", area));
    EXPECT_FALSE(reader->find_area_by_name("'; DROP TABLE epsg_area; --", area));
    EXPECT_TRUE(reader->find_area_by_code(1262, area));
}

TEST_F(EpsgFixture, SystemsAsWkt)
{
    std::string errors;
    const std::string wgs84 = reader->crs_to_wkt(4326, false, 0, errors);
    EXPECT_EQ(wgs84,
              "GEOGCS[\"WGS 84\",DATUM[\"World_Geodetic_System_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563,"
              "AUTHORITY[\"EPSG\",\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\","
              "\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9102\"]],AUTHORITY[\"EPSG\",\"4326\"]]");
    EXPECT_EQ(errors, "");

    const std::string osgb = reader->crs_to_wkt(4277, true, 0, errors);
    EXPECT_NE(osgb.find("TOWGS84[446.448,-125.157,542.06,0.15,0.247,0.842,-20.489],SPHEROID["), std::string::npos)
        << osgb;

    const std::string rd = reader->crs_to_wkt(28992, true, 0, errors);
    EXPECT_EQ(rd.rfind("PROJCS[\"Amersfoort_RD_New\",GEOGCS[\"Amersfoort\"", 0), 0u) << rd;
    EXPECT_NE(rd.find("PROJECTION[\"Oblique_Stereographic\",AUTHORITY[\"EPSG\",\"9809\"]],PARAMETER[\"central_"
                      "meridian\",5.3876388888889],PARAMETER[\"false_easting\",155000],PARAMETER[\"false_northing\","
                      "463000],PARAMETER[\"latitude_of_origin\",52.1561605555556],PARAMETER[\"scale_factor\","
                      "0.9999079],UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AUTHORITY[\"EPSG\",\"28992\"]]"),
              std::string::npos)
        << rd;

    const std::string geocentric = reader->crs_to_wkt(4978, false, 0, errors);
    EXPECT_NE(geocentric.find("AXIS[\"geocentric x\",GEOCENTRICX],"), std::string::npos) << geocentric;
    EXPECT_NE(geocentric.find("UNIT[\"metre\",1,AUTHORITY[\"EPSG\",\"9001\"]],AUTHORITY[\"EPSG\",\"4978\"]]"),
              std::string::npos);

    const std::string compound = reader->crs_to_wkt(7415, false, 0, errors);
    EXPECT_NE(compound.find("VERT_CS[\"NAP_height\",VERT_DATUM[\"Normaal_Amsterdams_Peil\",2005,"), std::string::npos)
        << compound;
    EXPECT_NE(compound.find("AXIS[\"gravity-related height\",UP],UNIT[\"metre\""), std::string::npos);

    // NTF (Paris) takes its TOWGS84 through the Greenwich twin.
    errors.clear();
    const std::string ntf = reader->crs_to_wkt(4807, true, 0, errors);
    EXPECT_NE(ntf.find("TOWGS84[-168,-60,320,0,0,0,0]"), std::string::npos) << ntf << errors;
    EXPECT_NE(ntf.find("PRIMEM[\"Paris\",2.33722917"), std::string::npos);

    errors.clear();
    EXPECT_EQ(reader->crs_to_wkt(999999, true, 0, errors), "");
    EXPECT_EQ(errors, "");
    reader->crs_to_wkt(4326, true, 0, errors);
    EXPECT_EQ(errors, "No TOWGS84 found. ");
}

TEST_F(EpsgFixture, TransformationSearchAndIdentification)
{
    std::string version;
    // 1311 (accuracy 1 m) beats 1133 (10 m).
    EXPECT_EQ(reader->find_transformation(4230, 4326, 0, 2, version), 1311);
    EXPECT_EQ(version, "UKOOA-CO");
    // Found only the other way round: negated, to be applied in reverse.
    EXPECT_EQ(reader->find_transformation_either_way(4326, 4230, 0, 2, version), -1311);
    EXPECT_EQ(reader->find_transformation(4275, 4326, 0, 1, version), 15942);  // NTv2 allowed with every method
    EXPECT_EQ(reader->find_transformation(4275, 4326, 0, 2, version), 1193);

    for (epsg_code code : {4326, 4258, 28992, 32632, 27700, 7415, 5709}) {
        std::string errors;
        const std::string wkt = reader->crs_to_wkt(code, true, 0, errors);
        EXPECT_EQ(reader->identify_wkt(wkt), code) << wkt;
    }
    EXPECT_EQ(reader->identify_wkt("GEOGCS[\"ETRS89\",DATUM[\"x\"]]"), 4258);
    EXPECT_EQ(reader->identify_wkt("not wkt"), 0);
}

TEST_F(EpsgFixture, PredefinedSources)
{
    epsg_predefined_sources sources(*reader, [](int code) { return code == 7 ? std::string("MODEL") : ""; });
    EXPECT_NE(sources.crs_wkt(4277).find("TOWGS84["), std::string::npos);
    EXPECT_EQ(sources.crs_wkt(1), "");
    EXPECT_EQ(sources.shift_model_wkt(7), "MODEL");
    EXPECT_EQ(sources.geoid_model_wkt(7), "");
    EXPECT_EQ(sources.set_mode(1), 0);
    EXPECT_EQ(sources.crs_wkt(4326).rfind("GEOGCS[\"WGS 84\",DATUM[\"KD_World_Geodetic_System_1984\"", 0), 0u);
    EXPECT_EQ(sources.set_mode(0), 1);
}

#ifdef TAMSORA_EPSG_DATASET
TEST(EpsgFullDataset, LoadsAndWritesEverySupportedSystem)
{
    epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    ASSERT_TRUE(reader.is_loaded()) << reader.last_error();
    EXPECT_EQ(reader.find_crs_code_by_name("ETRS89 / UTM zone 32N"), 25832);
    int written = 0;
    int identified = 0;
    for (epsg_code code : {4326, 4258, 4230, 4277, 4289, 4807, 2154, 3857, 25832, 27700, 28992, 31370, 32631,
                           3035, 2056, 5514, 7405, 7415, 5701, 5709, 4978, 4979}) {
        std::string errors;
        const std::string wkt = reader.crs_to_wkt(code, true, 0, errors);
        if (wkt.empty())
            continue;
        ++written;
        identified += reader.identify_wkt(wkt) == code;
    }
    EXPECT_GE(written, 20);
    EXPECT_EQ(identified, written);
}
#endif

TEST_F(EpsgFixture, TransformationsAsWkt)
{
    std::string errors;
    const std::string forward = reader->transformation_to_wkt(1311, 0, errors);
    EXPECT_EQ(forward.rfind("TRANSFORM[\"ED50_to_WGS_84_18\",GEOGCS[\"ED50\"", 0), 0u) << forward;
    EXPECT_NE(forward.find("PARAM_MT[\"position_vector\",PARAMETER[\"dx\",-89.5],"), std::string::npos) << forward;
    EXPECT_NE(forward.find("PARAMETER[\"transformation_accuracy\",1],AUTHORITY[\"EPSG\",\"9606\"]],AUTHORITY[\"EPSG\","
                           "\"1311\"]]"),
              std::string::npos);
    EXPECT_LT(forward.find("GEOGCS[\"ED50\""), forward.find("GEOGCS[\"WGS 84\""));

    const std::string reverse = reader->transformation_to_wkt(-1311, 0, errors);
    EXPECT_LT(reverse.find("GEOGCS[\"WGS 84\""), reverse.find("GEOGCS[\"ED50\""));
    EXPECT_NE(reverse.find("PARAMETER[\"dx\",89.5],PARAMETER[\"dy\",93.8],PARAMETER[\"dz\",123.1],PARAMETER[\"ex\",0],"), std::string::npos) << reverse;
    EXPECT_NE(reverse.find("AUTHORITY[\"EPSG\",\"1311\"]]"), std::string::npos);

    const std::string ntv2 = reader->transformation_to_wkt(15942, 0, errors);
    EXPECT_NE(ntv2.find("PARAMETER[\"latitude_and_longitude_difference_file\",\"rgf93_ntf.gsb\"]"), std::string::npos)
        << ntv2;
    const std::string ntv2_method = reader->transformation_to_wkt(15942, 1, errors);
    EXPECT_NE(ntv2_method.find("METHOD[\"NTv2\"],PARAMETER[\"rgf93_ntf.gsb\",0]"), std::string::npos) << ntv2_method;
    EXPECT_EQ(errors, "");

    EXPECT_EQ(reader->transformation_to_wkt(424242, 0, errors), "");
    EXPECT_EQ(errors, "No transform found. ");

    // Time-dependent: the values at an epoch are value + rate x (epoch - reference epoch).
    errors.clear();
    EXPECT_EQ(reader->transformation_at_epoch_to_wkt(6276, 0, 1979.9, errors), "");
    EXPECT_EQ(errors, "");
    const std::string at_epoch = reader->transformation_at_epoch_to_wkt(6276, 0, 2020.0, errors);
    EXPECT_NE(at_epoch.find("PARAM_MT[\"Coordinate_Frame\","), std::string::npos) << at_epoch;
    // -84.68 mm + 1.42 mm/a x 26 a, in metres.
    EXPECT_NE(at_epoch.find("PARAMETER[\"dx\",-0.04776"), std::string::npos) << at_epoch;
    const std::string stored = reader->geocentric_transformation_to_wkt(6276, 0, errors);
    EXPECT_NE(stored.find("PARAM_MT[\"time_dependent_coordinate_frame\","), std::string::npos) << stored;
    EXPECT_NE(stored.find("PARAMETER[\"t_0\","), std::string::npos);
}

#ifdef TAMSORA_EPSG_DATASET
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include <cmath>
#include <set>
#include <sstream>

namespace {

const Zel::geo2::wkt::wkt_object* first_node(const Zel::geo2::wkt::wkt_object& node, const std::string& keyword)
{
    if (node.keyword == keyword)
        return &node;
    for (const auto& child : node.children)
        if (const auto* found = first_node(child, keyword))
            return found;
    return nullptr;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

// Differences of ellipsoid, prime meridian, units and projection parameters; empty when equal.
std::string compare_definitions(const Zel::geo2::wkt::wkt_object& ours, const Zel::geo2::wkt::wkt_object& peer)
{
    std::ostringstream out;
    if (ours.keyword != peer.keyword)
        out << "kind " << ours.keyword << " vs " << peer.keyword << "; ";
    for (const char* keyword : {"SPHEROID", "PRIMEM"}) {
        const auto* a = first_node(ours, keyword);
        const auto* b = first_node(peer, keyword);
        if (!a != !b) {
            out << keyword << " missing; ";
            continue;
        }
        if (a)
            for (int i = 1; i < b->value_count(); ++i)
                if (!near(a->get_double(i), b->get_double(i)))
                    out << keyword << " value " << i << " " << a->get_double(i) << " vs " << b->get_double(i) << "; ";
    }
    const auto unit_of = [](const Zel::geo2::wkt::wkt_object& node) {
        for (const auto& child : node.children)
            if (child.keyword == "UNIT")
                return child.get_double(1);
        return 0.0;
    };
    const auto* geog_a = first_node(ours, "GEOGCS");
    const auto* geog_b = first_node(peer, "GEOGCS");
    if (geog_a && geog_b && !near(unit_of(*geog_a), unit_of(*geog_b)))
        out << "angle unit; ";
    const auto* proj_a = first_node(ours, "PROJCS");
    const auto* proj_b = first_node(peer, "PROJCS");
    if (proj_a && proj_b) {
        if (!near(unit_of(*proj_a), unit_of(*proj_b)))
            out << "linear unit " << unit_of(*proj_a) << " vs " << unit_of(*proj_b) << "; ";
        for (const auto& parameter : proj_b->children) {
            if (parameter.keyword != "PARAMETER")
                continue;
            // The same parameter under the names of GDAL's conventions or of the EPSG dataset.
            static const std::multimap<std::string, std::string> aliases{
                {"latitude_of_center", "latitude_of_origin"},
                {"longitude_of_center", "central_meridian"},
                {"latitude_of_origin", "standard_parallel_1"},
                {"Latitude of natural origin", "latitude_of_origin"},
                {"Longitude of natural origin", "central_meridian"},
                {"Scale factor at natural origin", "scale_factor"},
                {"False easting", "false_easting"},
                {"False northing", "false_northing"},
                {"Latitude of standard parallel", "standard_parallel_1"},
                {"Longitude of origin", "central_meridian"},
                {"Easting at false origin", "false_easting"},
                {"Northing at false origin", "false_northing"}};
            std::set<std::string> names{parameter.get_string(0)};
            const auto range = aliases.equal_range(parameter.get_string(0));
            for (auto it = range.first; it != range.second; ++it)
                names.insert(it->second);
            bool found = false;
            for (const auto& mine : proj_a->children)
                if (!found && mine.keyword == "PARAMETER" && names.count(mine.get_string(0))) {
                    found = true;
                    if (!near(mine.get_double(1), parameter.get_double(1)))
                        out << parameter.get_string(0) << " " << mine.get_double(1) << " vs "
                            << parameter.get_double(1) << "; ";
                }
            // PROJ writes a scale factor of 1 that the dataset leaves out.
            const bool default_scale = parameter.get_string(0) == "scale_factor" && parameter.get_double(1) == 1.0;
            if (!found && parameter.get_double(1) != 0.0 && !default_scale)
                out << "no " << parameter.get_string(0) << "; ";
        }
    }
    const auto* vert_a = first_node(ours, "VERT_CS");
    const auto* vert_b = first_node(peer, "VERT_CS");
    if (vert_a && vert_b && !near(unit_of(*vert_a), unit_of(*vert_b)))
        out << "vertical unit; ";
    return out.str();
}

}  // namespace

// PROJ's WKT 1 of a sample of systems of every kind and method (scripts/epsg-oracle-sample.py):
// the texts built here carry the same definitions, and PROJ's texts are identified.
TEST(EpsgFullDataset, SystemsAgreeWithProj)
{
    epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    ASSERT_TRUE(reader.is_loaded());
    std::ifstream in(source_path("geodesy-lib/tests/data/epsg_oracle_wkt1.txt"));
    std::string line;
    int compared = 0;
    int unsupported = 0;
    std::string unsupported_list;
    while (std::getline(in, line)) {
        const std::size_t bar = line.find('|');
        const epsg_code code = std::stoll(line.substr(0, bar));
        const std::string peer_text = line.substr(bar + 1);
        EXPECT_EQ(reader.identify_wkt(peer_text), code);
        std::string errors;
        const std::string ours = reader.crs_to_wkt(code, false, 0, errors);
        if (ours.empty()) {
            ++unsupported;
            unsupported_list += std::to_string(code) + " ";
            continue;
        }
        const Zel::geo2::wkt::wkt_object a(ours);
        const Zel::geo2::wkt::wkt_object b(peer_text);
        ASSERT_FALSE(a.children.empty()) << ours;
        ASSERT_FALSE(b.children.empty()) << peer_text;
        EXPECT_EQ(compare_definitions(a.children.front(), b.children.front()), "") << code << "\n" << ours << "\n"
                                                                                  << peer_text;
        ++compared;
    }
    EXPECT_GE(compared, 400);
    std::cout << "compared " << compared << ", not supported " << unsupported << ": " << unsupported_list << "\n";
}
#endif
