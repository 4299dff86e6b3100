/*
 * Tests a reader of the EPSG dataset kept in SQLite: name keys, lookups, WKT writing and
 * identification, transformation search, callers' queries and file export. The fixture builds one
 * database from the table script and a small data script, and its tests share one static reader on
 * it, so a setting such as the user area outlives the test that made it within a process. Plain
 * tests open readers of their own, often on an empty path, to reach what works without a database.
 * With TAMSORA_EPSG_DATASET defined, further tests load that dataset and hold the written
 * definitions, and projected points where proj.h is found, against PROJ.
 */
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/epsg/dataset/EpsgPredefinedSources.h"
#include "geodesy-lib/definitions/wkt/WktObject.h"

#include "tamsora/TestPaths.h"
#include "tamsora/WriteFault.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

using namespace Zel::geo2;
namespace fs = std::filesystem;

namespace {

std::string source_path(const std::string& relative) { return std::string(TAMSORA_SOURCE_DIR) + "/" + relative; }

std::string tables_script() { return source_path("geodesy-lib/epsg/dataset/scripts/epsg_tables.sql"); }

// Makes the folder but not the file, so a caller can use the result as a path that does not exist
// yet, as absent.db does. Repeated calls are fine because create_directories accepts a folder that
// is already there.
fs::path scratch(const std::string& name)
{
    // One folder per process: test cases run as processes of their own, side by side.
    const fs::path dir = fs::path(TAMSORA_TEST_HOME) / ("epsg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller reads it. Opening it this way cuts off older content, and binary mode keeps
// each "\n" as a single byte.
void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The reader belongs to the whole suite because building the database means running two SQL
// scripts. Tests must therefore not rely on a fresh reader: last_error() and the user area carry
// over from whatever ran before in the same process.
class EpsgFixture : public ::testing::Test {
protected:
    // The builder lives only inside this function, and the shared reader then opens the finished
    // file afresh. When the build fails, ASSERT_TRUE returns at once, so reader stays null and the
    // builder's message is the one to look at.
    static void SetUpTestSuite()
    {
        const fs::path db = scratch("fixture.db");
        epsg_dataset_reader builder(db.string());
        ASSERT_TRUE(builder.rebuild_dataset(tables_script(), source_path("geodesy-lib/tests/data/epsg_fixture.sql")))
            << builder.last_error();
        reader = std::make_unique<epsg_dataset_reader>(db.string());
    }
    // Destroys the reader when the suite ends instead of leaving it to static destruction at
    // process exit, where the order relative to other statics is hard to control.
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
    // The mode picks the letter case: 0 keeps it, 1 raises it, 2 lowers it, and 4 capitalises
    // longer words but writes short ones such as RD, New and of in capitals. Runs of blanks and
    // punctuation become one underscore, a leading one stays and a trailing one goes: "__A__b__"
    // gives "_A_b". The two bytes of the accented letter vanish without leaving an underscore.
    for (const row& r : {row{"WGS 84", 2, "wgs_84"}, row{"Greenwich (Paris)", 2, "greenwich_paris"},
                         row{"Greenwich (Paris)", 0, "Greenwich_Paris"},
                         row{"North American Datum 1983", 4, "North_American_Datum_1983"},
                         row{"Amersfoort / RD New", 4, "Amersfoort_RD_NEW"}, row{"__A__b__", 0, "_A_b"},
                         row{"Zone 5N (ftUS)", 2, "zone_5n_ftus"}, row{"lat of false origin", 4, "LAT_OF_False_Origin"},
                         row{"Bogot\xc3\xa1 1975", 1, "BOGOT_1975"}})
        EXPECT_EQ(epsg_dataset_reader::name_key("", r.name, r.mode), r.key) << r.name;
    std::string empty;
    // An empty name is refused before the prefix is added. Otherwise "KG_" alone would become a
    // key that every nameless entry shares.
    EXPECT_FALSE(epsg_dataset_reader::make_name_key("KG_", empty, 0));
    EXPECT_EQ(empty, "");
    EXPECT_EQ(epsg_dataset_reader::name_key("KG_", "WGS 84", 0), "KG_WGS_84");
}

TEST(EpsgReader, MissingOrDamagedDatasetAnswersNothing)
{
    // An empty path opens no database, and that alone is not an error: last_error() stays empty
    // until something is asked of the reader, and then it turns to SQLITE_MISUSE.
    epsg_dataset_reader none("");
    EXPECT_FALSE(none.is_open());
    EXPECT_FALSE(none.is_loaded());
    EXPECT_EQ(none.last_error(), "");
    std::string errors;
    EXPECT_EQ(none.crs_to_wkt(4326, true, 0, errors), "");
    EXPECT_EQ(none.last_error(), "SQLITE_MISUSE");

    epsg_dataset_reader missing(scratch("absent.db").string());
    EXPECT_FALSE(missing.is_open());
    EXPECT_EQ(missing.last_error(), "SQLITE_CANTOPEN");

    const fs::path junk = scratch("junk.db");
    write_text(junk, std::string(4096, 'x'));
    epsg_dataset_reader damaged(junk.string());
    // SQLite does not look at a file's header when it opens it. For is_open() to be false here,
    // the reader must also have tried to read from the file.
    EXPECT_FALSE(damaged.is_open());
    // SQLite's code for this case is 26, one past the last low code that result_code_name() can
    // name, so the name part is UNKNOWN_ERROR and the useful part is SQLite's own text after the
    // colon.
    EXPECT_EQ(damaged.last_error(), "UNKNOWN_ERROR : file is not a database");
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
        // A plain SQLite handle checks the file independently of the reader's own code. The block
        // ends with the handle closed, so that no second connection is open when the next rebuild
        // replaces the file.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "SELECT group_concat(a, '|') FROM t;", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        // The runner changes text inside literals: the line break in 'x;\ny' comes back as a
        // space, and "Colombia - region" loses its hyphen. The semicolon in the literal must not
        // end the statement, and z shows that the second script ran on the database the first one
        // made.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), "x; y|Colombia region|z");
        sqlite3_finalize(s);
        sqlite3_close(h);
    }
    const auto size = fs::file_size(db);
    // A failing second script reports failure and leaves the earlier file as it was.
    write_text(second, "INSERT INTO missing_table VALUES (1);\n");
    EXPECT_FALSE(builder.rebuild_dataset(first.string(), second.string()));
    // rfind with position 0 can match only at the very start, so comparing with 0 is a prefix
    // test. SQLite's message may go on after the table name.
    EXPECT_EQ(builder.last_error().rfind("SQLITE_ERROR : no such table: missing_table", 0), 0u) << builder.last_error();
    EXPECT_EQ(fs::file_size(db), size);
    EXPECT_TRUE(TamsoraTest::LeftTemporaries(db.parent_path()).empty());
    // So does a failing replacement, with its cause.
    write_text(second, "INSERT INTO t VALUES ('w');\n");
    // The fault object lives for one pass of the loop, so one step's failure is gone before the
    // next is set up. Each pass needs the system's text for EIO in the error, the old file at its
    // old size, and no temporary file left in the folder.
    for (const char* step : {"create", "flush", "rename"}) {
        TamsoraTest::WriteFault fault(step, EIO);
        EXPECT_FALSE(builder.rebuild_dataset(first.string(), second.string())) << step;
        EXPECT_NE(builder.last_error().find(std::strerror(EIO)), std::string::npos) << step << builder.last_error();
        EXPECT_EQ(fs::file_size(db), size) << step;
        EXPECT_TRUE(TamsoraTest::LeftTemporaries(db.parent_path()).empty()) << step;
    }
    // An unreadable script and one without a complete statement.
    EXPECT_EQ(builder.run_sql_script(nullptr, scratch("nothing.sql").string()), 1);
    EXPECT_EQ(builder.last_error(), "FILE_ERROR");
    // Without a closing semicolon "SELECT 1" does not count as a complete statement, so again
    // nothing is sent to the null handle and the run reports failure.
    write_text(second, "SELECT 1\n");
    EXPECT_EQ(builder.run_sql_script(nullptr, second.string()), 1);
}

TEST_F(EpsgFixture, CataloguesAndLookups)
{
    ASSERT_TRUE(reader->is_loaded()) << reader->last_error();
    std::string text;
    // The version comes back in two forms: the return value is the number taken from "v10.076",
    // and the argument receives the full text with the release date.
    EXPECT_DOUBLE_EQ(reader->get_dataset_version(text), 10.076);
    EXPECT_EQ(text, "EPSG Geodetic Database v10.076, Release Date: 2022-08-31");

    datum_ellipsoid e;
    // Catalogue entries can be found by either key. Code 0 means search by name, as here, while
    // the prime meridian below is found by its code with an empty name.
    ASSERT_TRUE(reader->find_ellipsoid(0, "WGS 84", e));
    EXPECT_EQ(e.authority_code(), 7030);
    EXPECT_DOUBLE_EQ(e.semi_major_axis, 6378137.0);
    datum_meridian paris;
    ASSERT_TRUE(reader->find_prime_meridian(8903, "", paris));
    // The longitude is held in radians, so it is multiplied by 180/pi, about 57.2958, before it is
    // compared with the meridian's value in degrees.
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
    // The area runs on past 180 instead of wrapping, so the point must be shifted before the
    // comparison: -179 + 360 = 181, which lies within 176.81 to 181.85.
    ASSERT_TRUE(reader->area_contains_point("Fiji - onshore", area, -179.0, -17.0));
    ASSERT_TRUE(reader->find_area_by_name("Great Britain", area));
    EXPECT_EQ(area.authority_code(), 2792);
    // A name is bound, never pasted into the statement.
    EXPECT_FALSE(reader->find_area_by_name("x' OR '1'='1", area));
    EXPECT_FALSE(reader->find_area_by_name("'; DROP TABLE epsg_area; --", area));
    // A further lookup in the area table still succeeds, which shows that the text with DROP TABLE
    // was treated as a name that matches nothing.
    EXPECT_TRUE(reader->find_area_by_code(1262, area));
}

TEST_F(EpsgFixture, SystemsAsWkt)
{
    std::string errors;
    // The second argument asks for TOWGS84. With false no shift is looked for and errors stays
    // empty, whereas the same system written with true at the end of this test gives "No TOWGS84
    // found. ".
    const std::string wgs84 = reader->crs_to_wkt(4326, false, 0, errors);
    EXPECT_EQ(
        wgs84,
        "GEOGCS[\"WGS 84\",DATUM[\"World_Geodetic_System_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563,"
        "AUTHORITY[\"EPSG\",\"7030\"]],AUTHORITY[\"EPSG\",\"6326\"]],PRIMEM[\"Greenwich\",0,AUTHORITY[\"EPSG\","
        "\"8901\"]],UNIT[\"degree\",0.0174532925199433,AUTHORITY[\"EPSG\",\"9102\"]],AUTHORITY[\"EPSG\",\"4326\"]]");
    EXPECT_EQ(errors, "");

    const std::string osgb = reader->crs_to_wkt(4277, true, 0, errors);
    // The search text ends in "SPHEROID[" to fix the position as well as the seven values: TOWGS84
    // must stand between the datum's name and its ellipsoid.
    EXPECT_NE(osgb.find("TOWGS84[446.448,-125.157,542.06,0.15,0.247,0.842,-20.489],SPHEROID["), std::string::npos)
        << osgb;

    const std::string rd = reader->crs_to_wkt(28992, true, 0, errors);
    EXPECT_EQ(rd.rfind("PROJCS[\"Amersfoort_RD_New\",GEOGCS[\"Amersfoort\"", 0), 0u) << rd;
    // The parameters appear in alphabetical order of their WKT names, from central_meridian to
    // scale_factor, followed by the linear unit and the system's own code. Writing them in another
    // order would break this literal though the meaning were the same.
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
    // System 4807 has no shift of its own in use here. The three values belong to operation 1193
    // from 4275 to 4326, the one the transformation search below returns for that pair, and the
    // rotations and scale are filled up with zeros.
    const std::string ntf = reader->crs_to_wkt(4807, true, 0, errors);
    EXPECT_NE(ntf.find("TOWGS84[-168,-60,320,0,0,0,0]"), std::string::npos) << ntf << errors;
    EXPECT_NE(ntf.find("PRIMEM[\"Paris\",2.33722917"), std::string::npos);

    errors.clear();
    // An unknown code gives an empty text and no message, so callers have to test the text itself.
    // A known system that lacks a shift is the opposite case: it has a message.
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
    // The fourth argument sets which methods may win. For the same pair of systems, 1 lets the
    // grid-based 15942 come first, while 2 leaves it out and returns 1193.
    EXPECT_EQ(reader->find_transformation(4275, 4326, 0, 1, version), 15942);  // NTv2 allowed with every method
    EXPECT_EQ(reader->find_transformation(4275, 4326, 0, 2, version), 1193);

    // A round trip: the text written for a code must be identified as that same code. The list
    // mixes geographic, projected, compound and vertical systems, since each kind takes its own
    // way through writing and identification.
    for (epsg_code code : {4326, 4258, 28992, 32632, 27700, 7415, 5709}) {
        std::string errors;
        const std::string wkt = reader->crs_to_wkt(code, true, 0, errors);
        EXPECT_EQ(reader->identify_wkt(wkt), code) << wkt;
    }
    // There is no AUTHORITY node and the datum's name says nothing, so the system's name alone has
    // to lead to 4258.
    EXPECT_EQ(reader->identify_wkt("GEOGCS[\"ETRS89\",DATUM[\"x\"]]"), 4258);
    EXPECT_EQ(reader->identify_wkt("not wkt"), 0);
}

TEST_F(EpsgFixture, PredefinedSources)
{
    // The callback knows only model 7. shift_model_wkt(7) hands its text on, while
    // geoid_model_wkt(7) stays empty, so the callback must not be used to answer for geoid models.
    epsg_predefined_sources sources(*reader, [](int code) { return code == 7 ? std::string("MODEL") : ""; });
    EXPECT_NE(sources.crs_wkt(4277).find("TOWGS84["), std::string::npos);
    EXPECT_EQ(sources.crs_wkt(1), "");
    EXPECT_EQ(sources.shift_model_wkt(7), "MODEL");
    EXPECT_EQ(sources.geoid_model_wkt(7), "");
    // set_mode() returns the mode it replaces, first 0 and then 1, so a caller can put the earlier
    // one back. In mode 1 the datum's name is written with the prefix KD_.
    EXPECT_EQ(sources.set_mode(1), 0);
    EXPECT_EQ(sources.crs_wkt(4326).rfind("GEOGCS[\"WGS 84\",DATUM[\"KD_World_Geodetic_System_1984\"", 0), 0u);
    EXPECT_EQ(sources.set_mode(0), 1);
}

TEST(EpsgReader, TextUtilitiesAndResultCodes)
{
    // The codes lie on both sides of each gap in the table: 0 to 25 is the low range, 100 and 101
    // stand apart, and 1000 is the reader's own addition for file errors. Neighbours such as 26
    // and 1001, and negative numbers, must fall through to UNKNOWN_ERROR and not index past a
    // table.
    for (const auto& [code, name] : std::vector<std::pair<int, const char*>>{{0, "SQLITE_OK"},
                                                                             {1, "SQLITE_ERROR"},
                                                                             {25, "SQLITE_RANGE"},
                                                                             {26, "UNKNOWN_ERROR"},
                                                                             {100, "SQLITE_ROW"},
                                                                             {101, "SQLITE_DONE"},
                                                                             {1000, "FILE_ERROR"},
                                                                             {1001, "UNKNOWN_ERROR"},
                                                                             {-1, "UNKNOWN_ERROR"}})
        EXPECT_EQ(epsg_dataset_reader::result_code_name(code), name) << code;
    EXPECT_EQ(epsg_dataset_reader::epsg_authority_text(4326), "AUTHORITY[\"EPSG\",\"4326\"]");
    EXPECT_EQ(epsg_dataset_reader::epsg_authority_text(-5), "AUTHORITY[\"EPSG\",\"-5\"]");
    EXPECT_EQ(epsg_dataset_reader::quote_text("WGS 84"), "\"WGS 84\"");
    EXPECT_EQ(epsg_dataset_reader::quote("a\"b"), "\"a\"\"b\"");  // a quote cannot end the text
    // An empty search text counts as found in any text, and letter case matters, so callers who
    // want a loose match must fold the case themselves.
    EXPECT_TRUE(epsg_dataset_reader::contains("abc", ""));
    EXPECT_FALSE(epsg_dataset_reader::contains("abc", "C"));
    std::string text = "a__b___c_";
    // Works in place and shortens each run to one character. A single underscore at the end stays,
    // unlike in name_key(), which drops it.
    epsg_dataset_reader::collapse_repeats(text, '_');
    EXPECT_EQ(text, "a_b_c_");
    std::string key = "xy_plane_rotation";
    epsg_dataset_reader::rename_xy_plane_rotation(key);
    EXPECT_EQ(key, "rectified_grid_angle");
    EXPECT_EQ(epsg_dataset_reader::format_number(0.9996), "0.9996");
    std::map<std::string, epsg_code> keys{{"a b", 1}, {"ab", 2}, {"c d e", 3}};
    // For each key with blanks a second one without them is added, unless it is taken: "a b" would
    // give "ab", which already means 2 and must keep that meaning, while "c d e" gains "cde" with
    // the same code 3.
    epsg_dataset_reader::add_keys_without_spaces(keys);
    EXPECT_EQ(keys, (std::map<std::string, epsg_code>{{"a b", 1}, {"ab", 2}, {"c d e", 3}, {"cde", 3}}));

    epsg_dataset_reader closed("");
    // On a reader without a database each kind of query has its own empty answer: 0 for codes, ""
    // for texts and nullptr for rows. Callers can thus go on without asking is_open() first.
    EXPECT_EQ(closed.select_single_code("coord_ref_sys_code", 0, "datum_code", epsg_table::crs, ""), 0);
    EXPECT_EQ(closed.select_single_text("coord_ref_sys_code", 0, "coord_ref_sys_name", epsg_table::crs, ""), "");
    EXPECT_EQ(closed.select_crs_row(4326), nullptr);
}

TEST(EpsgReader, BuiltInTables)
{
    const epsg_dataset_reader reader("");
    // These tables are part of the program and need no database, hence the empty path. The counts
    // pin their size, so adding or removing an entry means changing the number here too.
    EXPECT_EQ(reader.datum_name_aliases().size(), 78u);
    EXPECT_EQ(reader.wkt_datum_names().size(), 32u);
    EXPECT_EQ(reader.wkt_parameter_keys().size(), 19u);
    EXPECT_EQ(reader.unsupported_conversion_methods().size(), 14u);
    EXPECT_FALSE(reader.unsupported_conversion_methods().count(9833));
    EXPECT_EQ(reader.datum_name_aliases().at("Hj\xc3\xb6rsey 1955"), "Hjorsey 1955");
    EXPECT_FALSE(reader.datum_name_aliases().count("ireland tm 1965"));

    EXPECT_EQ(epsg_dataset_reader::projection_parameter_key(1038), "scale_factor");
    for (epsg_code code : {8803, 8820, 8834, 1037})
        EXPECT_EQ(epsg_dataset_reader::projection_parameter_key(code), "") << code;
    EXPECT_EQ(epsg_dataset_reader::transformation_method_key(9607), "coordinate_frame");
    EXPECT_EQ(epsg_dataset_reader::transformation_method_key(1038), "coordinate_frame");
    EXPECT_EQ(epsg_dataset_reader::transformation_method_key(9614), "");
    EXPECT_EQ(reader.library_parameter_key("Scale_Difference"), "ppm");
    EXPECT_EQ(reader.library_parameter_key("False_Easting"), "false_easting");

    struct row {
        epsg_code method;
        const char* name;
        epsg_code code;
    };
    // The same WKT name means different EPSG parameters under different methods: False_Easting is
    // 8806 for 9807 and 9812 but 8816 for 9815. A code must therefore be looked up together with
    // its method. Case and blanks in the name do not matter, and an unknown name gives 0.
    for (const row& r :
         {row{9807, "False_Easting", 8806}, row{9812, "False_Easting", 8806}, row{9815, "False_Easting", 8816},
          row{1044, "Central_Meridian", 8802}, row{1051, "Scale_Factor", 1038}, row{9822, "latitude_of_origin", 8821},
          row{9829, "central meridian", 8833}, row{9819, "standard_parallel_1", 8818}, row{9807, "zone_width", 8831},
          row{9807, "no such parameter", 0}})
        EXPECT_EQ(reader.epsg_parameter_code(r.method, r.name), r.code) << r.method << " " << r.name;

    // The lookup is case-sensitive: the lower-case name gives 9003, while "US survey foot" and
    // "Foot" give 0. Plurals and short forms such as metres, deg and grads are entries of their
    // own.
    EXPECT_EQ(epsg_dataset_reader::unit_code_from_name("us survey foot"), 9003);
    EXPECT_EQ(epsg_dataset_reader::unit_code_from_name("US survey foot"), 0);
    EXPECT_EQ(epsg_dataset_reader::unit_code_from_name("Foot"), 0);
    EXPECT_EQ(epsg_dataset_reader::unit_code_from_name("metres"), 9001);
    EXPECT_EQ(epsg_dataset_reader::unit_code_from_name("deg"), 9102);
    EXPECT_EQ(epsg_dataset_reader::unit_code_from_name("grads"), 9105);

    std::string name = "ETRS89";
    for (const auto& [given, translated] :
         std::vector<std::pair<std::string, std::string>>{{"ETRS89", "European Terrestrial Reference System 1989"},
                                                          {"D_ED50", "European Datum 1950"},
                                                          {"NAD 1983 HARN", "NAD 83 High Accuracy Reference Network "},
                                                          {"NAD_83", "North American Datum  1983"},
                                                          {"Dutch Datum (RD)", "Amersfoort"},
                                                          {"D_European_1950", "European Datum 1950"}}) {
        name = given;
        // The name is changed in place, so each given text is copied first. The expected texts are
        // exact down to their blanks: one ends in a blank and "North American Datum  1983" holds
        // two in a row, and the lookups that follow a translation see them as they are.
        reader.translate_datum_name(name);
        EXPECT_EQ(name, translated) << given;
    }
}

TEST_F(EpsgFixture, VerticalNamesAndProjectionMethods)
{
    struct row {
        const char* name;
        epsg_code datum;
        epsg_code crs;
    };
    // Datum and system are searched separately, and either may be missing: DHHN2016 finds a datum
    // but no system, "N60 height" a system but no datum. A unit in the name counts, since "(ftUS)"
    // leads to 6360 and the plain name to 5703, both on datum 5103. Stray blanks, underscores and
    // lower case, as in " nap_", are forgiven.
    for (const row& r :
         {row{"EGM2008 height", 1027, 3855}, row{"EGM96", 5171, 5773}, row{"ODN Orkney", 5138, 5740},
          row{"Ordnance Datum Newlyn (Offshore)", 1164, 7707}, row{"DHHN2016", 1170, 0}, row{"N60 height", 0, 5717},
          row{"Dansk Normal Nul", 5132, 0}, row{"DVR90", 5206, 5799}, row{"NAVD88 height (ftUS)", 5103, 6360},
          row{"NAVD88 height", 5103, 5703}, row{" nap_", 5109, 5709}, row{"Normaal Amsterdams Peil", 5109, 5709},
          row{"no such height", 0, 0}}) {
        EXPECT_EQ(reader->find_vertical_datum_code_by_name(r.name), r.datum) << r.name;
        EXPECT_EQ(reader->find_vertical_crs_code_by_name(r.name), r.crs) << r.name;
    }
    // Datum, unit and the final flag must all fit. Turning the flag alone from true to false
    // changes the answer from 6360 to 0, with no fall-back to a near match.
    EXPECT_EQ(reader->vertical_crs_for_datum(5103, 9003, true), 6360);
    EXPECT_EQ(reader->vertical_crs_for_datum(5103, 9003, false), 0);

    EXPECT_EQ(reader->wkt_projection_name(9826), "Lambert_Conformal_Conic_1SP_West");
    EXPECT_EQ(reader->projection_display_name(9826), "Lambert Conformal Conic 1SP WEST");
    EXPECT_EQ(reader->projection_display_name(1044), "Mercator Variant C");
    // Adding 2^32 leaves the low 32 bits equal to 9807. If the code were cut to 32 bits anywhere
    // on the way, this lookup would wrongly find Transverse Mercator.
    EXPECT_EQ(reader->wkt_projection_name(9807 + (epsg_code(1) << 32)), "");
    EXPECT_EQ(reader->wkt_projection_name(9615), "Ntv2");  // the method's own name as a key
    using codes = std::vector<epsg_code>;
    // One WKT name can stand for several EPSG methods, so the result is a list, and its order is
    // part of the expectation: Mercator gives 9805 before 9804 and 1044. A name that is too short
    // to decide, such as "Lambert", gives an empty list.
    for (const auto& [name, expected] :
         std::vector<std::pair<std::string, codes>>{{"Transverse Mercator (South Orientated)", {9808}},
                                                    {"Gauss-Kruger", {9807, 9824}},
                                                    {"Mercator", {9805, 9804, 1044}},
                                                    {"Lambert Conformal Conic", {9801, 9802, 9826, 9841, 9803}},
                                                    {"Lambert", {}},
                                                    {"New Zealand Map Grid", {9811}},
                                                    {"Oblique_Stereographic", {9809}},
                                                    {"NTv2", {9615}},
                                                    {"nothing known", {}}})
        EXPECT_EQ(reader->candidate_method_codes(name), expected) << name;

    // The list starts with a 1 to show that the parameter codes are appended and what the caller
    // already had is kept.
    codes parameters{1};
    reader->method_parameter_codes(9807, parameters);
    EXPECT_EQ(parameters, (codes{1, 8801, 8802, 8805, 8806, 8807}));

    // False easting over 400000..500000 in the rows of method 9807; longitudes over -180..360.
    std::map<epsg_code, double> given{{8801, 0.0}, {8802, 359.0}, {8805, 0.9996}, {8806, 500000.0}};
    // Code 8807 has not been given yet, and a missing parameter is reported by name. The longitude
    // of 359 draws no complaint because it lies within -180 to 360.
    EXPECT_EQ(reader->check_parameter_ranges(9807, given, 0), "False_Northing parameter is missing. ");
    given[8807] = 0.0;
    given[8806] = -1.0;
    given[8801] = 50.0;
    // The last argument picks the wording: 1 uses the WKT names, 0 the names of the EPSG dataset.
    // The messages follow the order of the codes, 8801 before 8806, whatever order the values were
    // set in.
    EXPECT_EQ(reader->check_parameter_ranges(9807, given, 1),
              "latitude_of_origin is above the maximum normals. false_easting is below the minimum normals. ");
    EXPECT_EQ(reader->check_parameter_ranges(9807, given, 0),
              "Latitude of natural origin is above the maximum normals. False easting is below the minimum normals. ");

    epsg_code method = 0;
    std::map<epsg_code, double> values;
    // Two of the four parameters do not arrive in the result: "bogus", which has no EPSG code, and
    // the scale factor of 1. Code that reads the map must therefore cope with an absent 8805.
    reader->read_projection_wkt(
        wkt::wkt_object(
            "PROJCS[\"x\",GEOGCS[\"g\"],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"false_easting\","
            "500000],PARAMETER[\"central_meridian\",3],PARAMETER[\"bogus\",1],PARAMETER[\"scale_factor\",1]]"),
        method, values);
    EXPECT_EQ(method, 9807);
    EXPECT_EQ(values, (std::map<epsg_code, double>{{8806, 500000.0}, {8802, 3.0}}));
}

TEST_F(EpsgFixture, SearchesAndAreas)
{
    EXPECT_EQ(reader->select_crs_row(999999), nullptr);
    // A found row comes back as a statement that already stands on it, so its columns can be read
    // without another step. The caller owns the statement and must finalize it; a null result
    // leaves nothing to finalize.
    sqlite3_stmt* row = reader->select_crs_row(4326);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(epsg_dataset_reader::column_text(row, 1), "WGS 84");
    EXPECT_EQ(epsg_dataset_reader::column_text(row, 8), "");  // null
    sqlite3_finalize(row);
    row = reader->select_datum_row(6289);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(epsg_dataset_reader::column_text(row, 1), "Amersfoort");
    sqlite3_finalize(row);
    // Three systems on the WGS 84 datum: no single answer.
    EXPECT_EQ(reader->select_single_code("datum_code", 6326, "coord_ref_sys_code", epsg_table::crs, ""), 0);
    EXPECT_EQ(reader->select_codes("datum_code", 6326, "coord_ref_sys_code", epsg_table::crs, "").size(), 3u);
    EXPECT_EQ(reader->select_single_text("coord_ref_sys_code", 4326, "coord_ref_sys_name", epsg_table::crs, ""),
              "WGS 84");
    // Words outside the schema never reach a statement.
    EXPECT_EQ(reader->select_single_code("coord_ref_sys_code", 4326, "datum_code", epsg_table::crs,
                                         "1=1; DROP TABLE epsg_area"),
              0);
    EXPECT_EQ(reader->last_error(), "SQLITE_MISUSE : refused query words");
    EXPECT_TRUE(reader->select_codes("coord_ref_sys_code OR 1=1", 4326, "datum_code", epsg_table::crs, "").empty());

    using name_catalogue = epsg_dataset_reader::name_catalogue;
    // The prefixes GCS_, KG_ and D_ are taken off before the search, and blanks and underscores
    // count as equal. If nothing is left after the prefix, as with "D_", the answer is 0.
    EXPECT_EQ(reader->code_for_name(name_catalogue::geographic_2d, "GCS_WGS_84"), 4326);
    EXPECT_EQ(reader->code_for_name(name_catalogue::geographic_2d, "KG_WGS 84"), 4326);
    EXPECT_EQ(reader->code_for_name(name_catalogue::geodetic_datum, "D_Amersfoort"), 6289);
    EXPECT_EQ(reader->code_for_name(name_catalogue::geodetic_datum, "D_"), 0);
    EXPECT_EQ(reader->compound_crs_code(28992, 5709), 7415);
    EXPECT_EQ(reader->vertical_crs_code(5103, "UP", 9003), 6360);
    EXPECT_EQ(reader->vertical_crs_code(5103, "down", 9001), 0);  // no system condition: two rows
    // The same wide search that finds two rows for datum 5103 finds one for 5109, so this call has
    // an answer although the direction asked for does not fit.
    EXPECT_EQ(reader->vertical_crs_code(5109, "down", 9001), 5709);

    using pairs = std::vector<std::pair<epsg_code, epsg_code>>;
    // Each method is searched in turn and the results are not made unique. As 9807 is listed
    // twice, each of its two systems appears twice, while 9809 adds nothing for base system 4326.
    // The second number of a pair is the conversion's code.
    EXPECT_EQ(reader->projected_crs_candidates(4326, {9807, 9809, 9807}),
              (pairs{{32631, 16031}, {32631, 16031}, {32632, 16032}, {32632, 16032}}));

    // Method 9804 gets its missing parameters filled in: the two entries given here stay and three
    // are added, which makes five.
    std::map<std::string, double> table{{"UNIT", 9001.0}, {"false_easting", 0.0}};
    epsg_dataset_reader::normalise_projection_parameters({9804}, table);
    EXPECT_EQ(table.size(), 5u);
    table = {
        {"central_meridian", 10.0}, {"standard_parallel_1", 60.0}, {"standard_parallel_2", 40.0}, {"azimuth", 30.0}};
    // For method 9820 the central meridian is renamed longitude_of_center, the azimuth of 30 is
    // copied to rectified_grid_angle and also kept, and the standard parallels 60 and 40 are put
    // in ascending order, so that the first becomes 40 and the second 60.
    epsg_dataset_reader::normalise_projection_parameters({9820}, table);
    EXPECT_EQ(table, (std::map<std::string, double>{{"azimuth", 30.0},
                                                    {"longitude_of_center", 10.0},
                                                    {"rectified_grid_angle", 30.0},
                                                    {"standard_parallel_1", 40.0},
                                                    {"standard_parallel_2", 60.0}}));

    // This lists the candidates by ascending code and does not rank them, so 1133 stands before
    // 1311 although find_transformation() prefers the latter for its accuracy.
    EXPECT_EQ(reader->transformations_between(4230, 4326), (std::vector<epsg_code>{1133, 1311}));
    // A reverse Helmert is listed negated, a reverse grid never.
    EXPECT_EQ(reader->transformations_between(4326, 4275), (std::vector<epsg_code>{-1193}));

    // A negative code describes the same dataset entry as the positive one: the title shows 1311
    // without its sign and names the systems in their stored order.
    const auto summary = reader->transformation_summary(-1311);
    EXPECT_EQ(summary.title, "EPSG Code 1311 : ED50 to WGS 84 (18) : UKOOA-CO");
    EXPECT_EQ(summary.area, "Europe - common offshore");
    EXPECT_EQ(summary.accuracy, "1");
    EXPECT_EQ(summary.wkt.rfind("TRANSFORM[", 0), 0u);

    // The result is the share of the first area that the second one covers, so swapping the
    // arguments can change it. Code 0 counts as covering everything, while an area that is not in
    // the dataset covers nothing.
    EXPECT_DOUBLE_EQ(reader->area_overlap(1275, 1275), 1.0);
    EXPECT_DOUBLE_EQ(reader->area_overlap(0, 1275), 1.0);
    EXPECT_DOUBLE_EQ(reader->area_overlap(1275, 424242), 0.0);
    EXPECT_DOUBLE_EQ(reader->area_overlap(1933, 1935), 0.0);  // sharing an edge only
    // The user area is kept in the reader and is addressed by the code 100000 from then on. It is
    // given in -180 to 180, unlike the stored Fiji area, which runs on to 181.85.
    reader->set_user_area(-180.0, -170.0, -25.0, -10.0);
    const double fiji = (181.85 - 176.81) * (-12.42 + 20.81);
    // Both ranges have to be brought to the same turn. The common strip is -180 to -178.15, or
    // 1.85 degrees of Fiji's 5.04; the latitudes lie wholly inside the user area and cancel, which
    // leaves about 0.367.
    EXPECT_NEAR(reader->area_overlap(1094, 100000), (-178.15 + 180.0) * (-12.42 + 20.81) / fiji, 1e-12);
    double longitude = 0.0;
    double latitude = 0.0;
    // The centre is the middle of the continuous range: (176.81 + 181.85) / 2 = 179.33. With the
    // eastern edge written as -178.15, the mean would fall near 0 degrees, on the wrong side of
    // the globe.
    reader->area_centre(1094, longitude, latitude);
    EXPECT_NEAR(longitude, 179.33, 1e-9);
    EXPECT_NEAR(latitude, -16.615, 1e-9);

    epsg_code offset_code = 0;
    double offset = 0.0;
    ASSERT_TRUE(reader->find_vertical_offset(5701, 5709, offset_code, offset));
    EXPECT_EQ(offset_code, 7009);
    EXPECT_DOUBLE_EQ(offset, 0.3048);  // stored in feet
    // One stored operation serves both orders. Swapping the systems turns the sign of the code and
    // of the offset together, so callers must not negate the value again when they see a negative
    // code. The offset is in metres: 1 foot is 0.3048.
    ASSERT_TRUE(reader->find_vertical_offset(5709, 5701, offset_code, offset));
    EXPECT_EQ(offset_code, -7009);
    EXPECT_DOUBLE_EQ(offset, -0.3048);
    std::vector<epsg_code> horizontal;
    std::vector<epsg_code> vertical{1};
    // Both lists are replaced: the 1 put into vertical beforehand is gone. This differs from
    // query_codes() and method_parameter_codes(), which append.
    ASSERT_TRUE(reader->list_transformations(horizontal, vertical));
    EXPECT_EQ(vertical, (std::vector<epsg_code>{3858, 3859, 7009}));
    EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 1311), 1);
}

// A caller's query reads the dataset with bound values; nothing else gets through.
TEST_F(EpsgFixture, CallersQueryOnlyReadsTheDataset)
{
    std::vector<epsg_code> codes{1};
    ASSERT_TRUE(reader->query_codes("SELECT coord_op_code FROM epsg_coordoperation WHERE source_crs_code=? AND "
                                    "target_crs_code=? ORDER BY coord_op_code;",
                                    codes, {5709, 5701}));
    EXPECT_EQ(codes, (std::vector<epsg_code>{1, 7009}));  // appended
    // Blanks around the statement and a semicolon at its end are accepted. What follows the first
    // statement must be empty, as the refused queries below show.
    ASSERT_TRUE(reader->query_codes("  SELECT 5 ;  ", codes));
    EXPECT_EQ(codes.back(), 5);
    // A name bound as a value is text, never SQL.
    codes.clear();
    ASSERT_TRUE(reader->query_codes("SELECT coord_ref_sys_code FROM epsg_coordinatereferencesystem WHERE "
                                    "coord_ref_sys_name=?;",
                                    codes, {0}));
    EXPECT_TRUE(codes.empty());
    // Each entry pairs a query with a part of the error it must cause. The statement's form, its
    // rights and its number of parameters are checked before rows are read, so the endless
    // recursive query ends with SQLITE_AUTH at once. The five-fold join is plain reading and has
    // to be stopped while it runs: 100 rows would already mean 10^10 combinations.
    const struct {
        const char* sql;
        std::vector<epsg_code> parameters;
        const char* error;
    } refused[] = {
        {"SELECT 1; DELETE FROM epsg_area;", {}, "more than one statement"},
        {"SELECT 1; SELECT 2", {}, "more than one statement"},
        {"DELETE FROM epsg_area;", {}, "SQLITE_AUTH"},
        {"ATTACH DATABASE '/tmp/x.db' AS x;", {}, "SQLITE_AUTH"},
        {"PRAGMA writable_schema=1;", {}, "SQLITE_AUTH"},
        {"SELECT name FROM sqlite_master;", {}, "SQLITE_AUTH"},
        {"SELECT load_extension('x');", {}, "not authorized"},
        {"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT x FROM n;", {}, "SQLITE_AUTH"},
        {"SELECT coord_op_code FROM epsg_coordoperation WHERE source_crs_code=?;", {}, "wrong number"},
        {"SELECT 1;", {4326}, "wrong number"},
        {"SELEC 1;", {}, "SQLITE_ERROR"},
        {"", {}, "no statement"},
        {"SELECT COUNT(*) FROM epsg_coordoperationparamvalue a, epsg_coordoperationparamvalue b, "
         "epsg_coordoperationparamvalue c, epsg_coordoperationparamvalue d, epsg_coordoperationparamvalue e;",
         {},
         "query too long"},
    };
    for (const auto& r : refused) {
        // The list is set to one code before each query, so a size of 1 afterwards shows that a
        // refused query has added nothing, not even rows read before it was stopped.
        codes.assign({7});
        EXPECT_FALSE(reader->query_codes(r.sql, codes, r.parameters)) << r.sql;
        EXPECT_NE(reader->last_error().find(r.error), std::string::npos) << r.sql << ": " << reader->last_error();
        EXPECT_EQ(codes.size(), 1u) << r.sql;
    }
    // The reader works on after a refusal.
    EXPECT_EQ(reader->select_single_code("coord_ref_sys_code", 4326, "datum_code", epsg_table::crs, ""), 6326);
    epsg_dataset_reader closed("");
    EXPECT_FALSE(closed.query_codes("SELECT 1;", codes));
}

TEST_F(EpsgFixture, IdentificationOfWktWithoutCodes)
{
    wkt_identification id;
    const std::string utm =
        "PROJCS[\"some UTM\",GEOGCS[\"WGS 84\",DATUM[\"x\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
        "UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
        "PARAMETER[\"central_meridian\",9],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
        "PARAMETER[\"false_northing\",0],UNIT[\"Meter\",1]]";
    // The name "some UTM" matches nothing, so the system is found through its base, its method and
    // its parameters. The central meridian decides between the zones: 32 x 6 - 183 = 9, hence
    // 32632 and not 32631 with its 3 degrees.
    EXPECT_TRUE(reader->identify_wkt(utm, id));
    EXPECT_EQ(id.projected_crs, 32632);
    EXPECT_EQ(id.geographic_crs, 4326);
    EXPECT_EQ(id.geocentric_crs, 4978);
    EXPECT_EQ(id.projection_method, 9807);
    EXPECT_EQ(id.horizontal_unit, 9001);
    EXPECT_EQ(id.area, 2062);

    const std::string compound =
        "COMPD_CS[\"x\",PROJCS[\"Amersfoort / RD New\",GEOGCS[\"Amersfoort\",DATUM[\"D_Amersfoort\"]],"
        "PROJECTION[\"Oblique_Stereographic\"]],VERT_CS[\"some height\",VERT_DATUM[\"NAP\",2005],"
        "AXIS[\"H\",up],UNIT[\"metre\",1]]]";
    // Each half is identified by itself and then combined. The projected half is found by name,
    // the vertical one through its datum NAP with axis up and unit metre, and the pair 28992 and
    // 5709 leads to 7415. Neither "x" nor "some height" helps.
    EXPECT_TRUE(reader->identify_wkt(compound, id));
    EXPECT_EQ(id.compound_crs, 7415);
    EXPECT_EQ(id.vertical_datum, 5109);
    EXPECT_EQ(id.vertical_crs, 5709);
    EXPECT_EQ(id.vertical_unit, 9001);
    EXPECT_EQ(id.projection_method, 9809);
    EXPECT_EQ(id.area, 1275);

    // By datum name (translated), and a geocentric system by name.
    EXPECT_TRUE(reader->identify_wkt("GEOGCS[\"mine\",DATUM[\"D_ED50\"]]", id));
    EXPECT_EQ(id.geographic_crs, 4230);
    EXPECT_EQ(id.geodetic_datum, 6230);
    EXPECT_FALSE(reader->identify_wkt("GEOCCS[\"ETRS89\",DATUM[\"x\"]]", id));  // no horizontal system
    EXPECT_EQ(id.geocentric_crs, 4936);
    EXPECT_EQ(id.geographic_crs, 4258);
    // A fitted system gives false even though the system it is fitted to is known. The flag tells
    // this case apart from a text that was not recognised.
    EXPECT_FALSE(reader->identify_wkt("FITTED_CS[\"f\",PARAM_MT[\"x\"],GEOGCS[\"WGS 84\"]]", id));
    EXPECT_TRUE(id.fitted);
    EXPECT_FALSE(reader->identify_wkt("", id));

    EXPECT_EQ(reader->geocentric_crs_of(28992, "projected"), 0);  // Amersfoort has no 3-D chain here
    EXPECT_EQ(reader->geocentric_crs_of(4326, "geographic 2D"), 4978);
    EXPECT_EQ(reader->geographic_2d_crs_of(4936, "geocentric"), 4258);
    EXPECT_EQ(reader->related_geographic_2d_crs(4978, "geocentric"), 4326);
    // For a compound system the datum of the horizontal half is returned, 6289, and not the
    // vertical datum 5109.
    EXPECT_EQ(reader->datum_code_of_crs(7415), 6289);
    epsg_code conversion = 0;
    std::string name;
    ASSERT_TRUE(reader->projection_conversion_of(27700, conversion, name));
    EXPECT_EQ(conversion, 19916);
    EXPECT_EQ(name, "British National Grid");
    const wkt::wkt_object projected("PROJCS[\"p\",UNIT[\"foot\",0.3048]]");
    const wkt::wkt_object geographic("GEOGCS[\"g\",UNIT[\"x\",0.0174532925199433]]");
    // A parsed text is a holder whose first child is the root node, hence children.front(). The
    // node is passed along with the factor because its UNIT stands for a length in a PROJCS and
    // for an angle in a GEOGCS.
    EXPECT_EQ(reader->unit_code_by_factor(0.3048, &projected.children.front()), 9002);
    EXPECT_EQ(reader->unit_code_by_factor(0.0174532925199433, &geographic.children.front()), 9102);
    // The unit is called "x", so its name cannot help, and the factor pi/180 alone has to lead to
    // the degree.
    EXPECT_EQ(reader->unit_code_of_wkt(&geographic.children.front()), 9102);
}

TEST_F(EpsgFixture, VerticalTransformationsTemplatesAndNullTranslations)
{
    std::string errors;
    const std::string geoid = reader->vertical_transformation_to_wkt(3858, 0, false, errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(geoid.rfind("TRANSFORM[\"WGS_84_to_EGM2008_height_1\",PARAM_MT[\"Geoid_Height_Model\",PARAMETER["
                          "\"geoid_model_file\",\"us_nga_egm08_25.gtx\"],PARAMETER[\"file_format\",\"GTX\"],PARAMETER["
                          "\"interpolation_method\",\"spline\"],PARAMETER[\"transformation_accuracy\",1],AUTHORITY["
                          "\"EPSG\",\"9665\"]],GEOGCS[\"WGS_84\",",
                          0),
              0u)
        << geoid;
    EXPECT_NE(geoid.find("],VERT_CS[\"EGM2008_height\""), std::string::npos);
    // The text holds several AUTHORITY nodes, among them the method's 9665. Comparing the tail
    // makes sure that the transformation's own code closes the whole.
    const std::string closing = ",AUTHORITY[\"EPSG\",\"3858\"]]";
    EXPECT_EQ(geoid.substr(geoid.size() - closing.size()), closing);
    // A negative code asks for the reverse direction. This geoid model has none, so the text is
    // the same as for 3858 and the message is the sole sign that the wish was not met.
    EXPECT_EQ(reader->vertical_transformation_to_wkt(-3858, 0, false, errors), geoid);
    EXPECT_EQ(errors, "Not Reversible. Original order used. ");
    errors.clear();
    const std::string flat = reader->vertical_transformation_to_wkt(3858, 1, true, errors);
    // In format 1 the model file becomes the name of a parameter whose value is 0. The NTv2 file
    // in TransformationsAsWkt is written the same way.
    EXPECT_NE(flat.find("METHOD[\"Geoid_Height_Model\"],PARAMETER[\"us_nga_egm08_25.gtx\",0],GEOGCS[\"WGS 84\""),
              std::string::npos)
        << flat;
    const std::string upper = reader->vertical_transformation_to_wkt(3859, 0, false, errors);
    // A file format that cannot be told is left out of the text and reported in errors, so a
    // reader of the WKT is not given a wrong one.
    EXPECT_EQ(upper.find("file_format"), std::string::npos);
    EXPECT_EQ(errors, "File format unknown. ");

    errors.clear();
    const std::string offset = reader->vertical_transformation_to_wkt(-7009, 0, false, errors);
    EXPECT_EQ(errors, "");
    EXPECT_NE(offset.find("PARAM_MT[\"Fixed_Height_Offset\",PARAMETER[\"vertical_offset\",-0.3048],"),
              std::string::npos)
        << offset;
    // Reversing has to change two things together: the order of the two vertical systems and the
    // sign of the offset. Here ODN comes first and the offset is -0.3048.
    EXPECT_LT(offset.find("VERT_CS[\"ODN_height\""), offset.find("VERT_CS[\"NAP_height\""));
    EXPECT_EQ(reader->vertical_transformation_to_wkt(424242, 0, false, errors), "");
    EXPECT_EQ(errors, "No transform found. ");

    errors.clear();
    // This writes a template for a method, with all values at 0 and a name chosen by the caller.
    // Format 0 uses short names such as dx and adds the accuracy and the method's code, while
    // format 1 uses the long axis names and leaves both out.
    const std::string helmert = reader->method_to_wkt("T", 0, 9603, 4230, 4326, errors);
    // The comparison starts at PARAM_MT to pass over the two system definitions. If the word were
    // missing, find would give npos and substr would throw, which fails the test as well.
    EXPECT_EQ(helmert.substr(helmert.find("PARAM_MT")),
              "PARAM_MT[\"geocentric_translation\",PARAMETER[\"dx\",0],PARAMETER[\"dy\",0],PARAMETER[\"dz\",0],"
              "PARAMETER[\"transformation_accuracy\",0],AUTHORITY[\"EPSG\",\"9603\"]]]");
    const std::string geog = reader->method_to_wkt("T", 1, 9603, 4230, 4326, errors);
    EXPECT_EQ(geog.substr(geog.find("METHOD")),
              "METHOD[\"geocentric_translation\"],PARAMETER[\"X_Axis_Translation\",0],PARAMETER[\"Y_Axis_"
              "Translation\",0],PARAMETER[\"Z_Axis_Translation\",0]]");
    EXPECT_NE(reader->method_to_wkt("T", 0, 1035, 4230, 4326, errors).find("PARAM_MT[\"geocentric_translation\","),
              std::string::npos);
    EXPECT_EQ(errors, "");
    // Method 9614 has no key, as transformation_method_key() shows in BuiltInTables, so no
    // template can be written and the usual message is set.
    EXPECT_EQ(reader->method_to_wkt("T", 0, 9614, 4230, 4326, errors), "");
    EXPECT_EQ(errors, "No transform found. ");

    errors.clear();
    // Between a system and itself there is nothing to translate, so the text is empty and, as the
    // check further down shows, no error is recorded.
    EXPECT_EQ(reader->null_transformation_to_wkt(0, 4326, 4326, errors), "");
    const std::string null = reader->null_transformation_to_wkt(1, 4230, 4326, errors);
    EXPECT_EQ(null.rfind("GEOGTRAN[\"ED50_TO_WGS_84\",GEOGCS[\"ED50\"", 0), 0u) << null;
    EXPECT_EQ(null.substr(null.find("METHOD")),
              "METHOD[\"Geocentric_Translation\"],PARAMETER[\"X_Axis_Translation\",0],PARAMETER[\"Y_Axis_Translation\","
              "0],PARAMETER[\"Z_Axis_Translation\",0]]");
    const std::string null0 = reader->null_transformation_to_wkt(0, 4230, 4326, errors);
    EXPECT_EQ(null0.substr(null0.find("PARAM_MT")),
              "PARAM_MT[\"geocentric_translation\",PARAMETER[\"dx\",0],PARAMETER[\"dy\",0],PARAMETER[\"dz\",0],"
              "PARAMETER[\"transformation_accuracy\",0],AUTHORITY[\"EPSG\",\"9603\"]]]");
    EXPECT_EQ(errors, "");
    EXPECT_EQ(reader->crs_pair_to_wkt(4326, 4258, {}, {}, errors),
              reader->crs_to_wkt(4326, false, 0, errors) + "," + reader->crs_to_wkt(4258, false, 0, errors));
    // The parts are joined by commas in a fixed order: source, target, the transformations by
    // code, and then the null translations for the given pairs. The last part equals null0, which
    // was written in format 0 for the same pair.
    EXPECT_EQ(reader->crs_pair_to_wkt(4326, 4258, {1311}, {{4230, 4326}}, errors),
              reader->crs_to_wkt(4326, false, 0, errors) + "," + reader->crs_to_wkt(4258, false, 0, errors) + "," +
                  reader->geocentric_transformation_to_wkt(1311, 0, errors) + "," + null0);
}

TEST_F(EpsgFixture, ListingLinesAndNamingOfTrees)
{
    sqlite3_stmt* rows = nullptr;
    // Literal rows allow name clashes that the dataset need not contain. Column 0 is the code,
    // column 1 the name, and column 6 the code of the base system used in the 3-D case below.
    ASSERT_EQ(sqlite3_prepare_v2(reader->connection_handle(),
                                 "SELECT 1001,'N',0,0,0,0,0,0 UNION ALL SELECT 1002,'N',0,0,0,0,0,0 UNION ALL "
                                 "SELECT 1003,'N',0,0,0,0,0,0;",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    std::vector<std::string> lines;
    std::multiset<std::string> used;
    // The first N is listed as it is, and later ones get their code added, N_1002 and N_1003. The
    // set of used names is passed on to the next calls, so clashes are found across kinds too. The
    // statement is read to its end but stays the caller's to finalize.
    reader->crs_listing_lines(lines, rows, "geographic 2D", used);
    sqlite3_finalize(rows);
    EXPECT_EQ(lines, (std::vector<std::string>{"GEOGCS[\"N\",AUTHORITY[\"EPSG\",\"1001\"]]",
                                               "GEOGCS[\"N_1002\",AUTHORITY[\"EPSG\",\"1002\"]]",
                                               "GEOGCS[\"N_1003\",AUTHORITY[\"EPSG\",\"1003\"]]"}));
    ASSERT_EQ(sqlite3_prepare_v2(reader->connection_handle(),
                                 "SELECT 4937,'N',0,0,0,0,4258,0 UNION ALL SELECT 4938,'M',0,0,0,0,0,0;", -1, &rows,
                                 nullptr),
              SQLITE_OK);
    lines.clear();
    // N is in the set from the first listing, so the 3-D system becomes N_3D and carries its
    // base's code 4258 and not its own 4937. M, with a base of 0, gives no line.
    reader->crs_listing_lines(lines, rows, "geographic 3D", used);
    sqlite3_finalize(rows);
    EXPECT_EQ(lines, (std::vector<std::string>{"GEOGCS[\"N_3D\",AUTHORITY[\"EPSG\",\"4258\"]]"}));
    ASSERT_EQ(sqlite3_prepare_v2(reader->connection_handle(), "SELECT 5514,'K / Krovak',0,0,0,0,0,19952;", -1, &rows,
                                 nullptr),
              SQLITE_OK);
    lines.clear();
    // A system that is not listed must not reserve its name either: this row gives no line, and
    // the set of used names stays without it.
    reader->crs_listing_lines(lines, rows, "projected", used);
    sqlite3_finalize(rows);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(used.count("K / Krovak"));

    wkt::wkt_object tree("COMPD_CS[\"c\",PROJCS[\"p\",GEOGCS[\"g\",AUTHORITY[\"EPSG\",\"4326\"]],PARAMETER[\"model_"
                         "datum_name\",\"p\"]],VERT_CS[\"v\"]]");
    wkt::wkt_object& root = tree.children.front();
    // A node that already has a code keeps it: the GEOGCS stays at 4326 although 4258 is offered.
    // The other codes are added as last children, and the 0 for the vertical system means that it
    // gets none.
    EXPECT_TRUE(epsg_dataset_reader::add_epsg_authorities(&root, 4258, 28992, 7415, 0));
    EXPECT_EQ(root.to_text(false),
              "COMPD_CS[\"c\",PROJCS[\"p\",GEOGCS[\"g\",AUTHORITY[\"EPSG\",\"4326\"]],PARAMETER[\"model_datum_name\","
              "\"p\"],AUTHORITY[\"EPSG\",\"28992\"]],VERT_CS[\"v\"],AUTHORITY[\"EPSG\",\"7415\"]]");
    EXPECT_FALSE(epsg_dataset_reader::add_epsg_authority(nullptr, 1));
    EXPECT_FALSE(epsg_dataset_reader::add_epsg_authority_to_kind(&root, "VERT_CS", 0));

    std::map<std::string, std::string> renames;
    // The new names are looked up by the codes in the tree, and each change is noted as old name
    // to new name. VERT_CS "v" has no code and so does not appear in the map.
    reader->use_epsg_names(&root, renames);
    EXPECT_EQ(renames, (std::map<std::string, std::string>{
                           {"c", "Amersfoort / RD New + NAP height"}, {"g", "WGS 84"}, {"p", "Amersfoort / RD New"}}));
    wkt::wkt_object other("PROJCS[\"p\",PARAMETER[\"model_datum_name\",\"p\"],DATUM[\"p\"]]");
    // The noted changes are carried over to a second tree. The system's name and the value of
    // model_datum_name are replaced, but DATUM "p" stays as it is, although its text is the same.
    EXPECT_TRUE(epsg_dataset_reader::apply_names(&other.children.front(), renames));
    EXPECT_EQ(other.children.front().to_text(false),
              "PROJCS[\"Amersfoort / RD New\",PARAMETER[\"model_datum_name\",\"Amersfoort / RD New\"],DATUM[\"p\"]]");

    std::string projection;
    std::map<std::string, double> parameters;
    // The variable projection takes the error text of this call for want of another string; it
    // gets its real value from projection_of_wkt() in the next line.
    const wkt::wkt_object rd(reader->crs_to_wkt(28992, false, 0, projection));
    epsg_dataset_reader::projection_of_wkt(&rd, projection, parameters);
    EXPECT_EQ(projection, "Oblique_Stereographic");
    EXPECT_DOUBLE_EQ(parameters.at("false_easting"), 155000.0);
}

TEST_F(EpsgFixture, CoordinateSystemFileExport)
{
    const fs::path file = scratch("systems.txt");
    // The target exists beforehand, so the checks on the beginning and the end of the file also
    // show that the export replaces old content instead of adding to it.
    write_text(file, "old content that is longer than anything the export writes there at all");
    reader->write_coordinate_system_file(file.string());
    std::ifstream in(file);
    // The extra parentheses around the first argument are needed. Without them the line would
    // declare a function named text instead of a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<Kornwalder Coordinate System File Version - Version 2.0>\n<dir=\"Geographic Coordinate "
                         "Systems\">\n",
                         0),
              0u);
    // Each level of folders is indented by one more tab, with the area's name as the inner folder.
    // Systems are thus found by kind first and by area second.
    EXPECT_NE(text.find("\t<dir=\"Netherlands\">\n\t\tGEOGCS[\"Amersfoort\",AUTHORITY[\"EPSG\",\"4289\"]]\n\t</dir>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<dir=\"Vertical Coordinate Systems\">\n"), std::string::npos);
    EXPECT_NE(text.find("\t<dir=\"USA - Texas\">\n\t\tVERT_CS[\"NAVD88_height_ftUS\",AUTHORITY[\"EPSG\",\"6360\"]]\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t<dir=\"USA - CONUS\">\n\t\tVERT_CS[\"NAVD88_height\",AUTHORITY[\"EPSG\",\"5703\"]]\n"),
              std::string::npos);
    // The 3-D name WGS 84 was listed once already: extended, with its base's code.
    EXPECT_NE(text.find("GEOGCS[\"WGS_84_3D\",AUTHORITY[\"EPSG\",\"4978\"]]"), std::string::npos);
    EXPECT_NE(text.find("<dir=\"Compound Coordinate Systems\">\n\t<dir=\"Netherlands\">\n\t\tCOMPD_CS["),
              std::string::npos);
    // "</dir>\n" has seven characters, so this makes sure that the last folder is closed and the
    // file was written to its end.
    EXPECT_EQ(text.substr(text.size() - 7), "</dir>\n");
    std::size_t opened = 0;
    std::size_t closed = 0;
    // "<dir=" does not occur within "</dir>", so the two loops count separate things. Raising p
    // after each hit moves the search past it; otherwise the same place would be found forever.
    for (std::size_t p = 0; (p = text.find("<dir=", p)) != std::string::npos; ++p)
        ++opened;
    for (std::size_t p = 0; (p = text.find("</dir>", p)) != std::string::npos; ++p)
        ++closed;
    EXPECT_EQ(opened, closed);
    // scratch() makes the process's folder but not "no-such-folder", so the file cannot be created
    // there. The error has to name the path, since the function itself returns nothing that the
    // caller could test.
    const std::string missing = (scratch("no-such-folder") / "x.txt").string();
    reader->write_coordinate_system_file(missing);
    EXPECT_EQ(reader->last_error().rfind("FILE_ERROR : ", 0), 0u) << reader->last_error();
    EXPECT_NE(reader->last_error().find(missing), std::string::npos) << reader->last_error();

    // A failed write keeps the old file and leaves no temporary file.
    const std::string before = text;
    for (const char* step : {"write", "flush", "rename"}) {
        TamsoraTest::WriteFault fault(step, EIO);
        reader->write_coordinate_system_file(file.string());
        EXPECT_NE(reader->last_error().find(std::strerror(EIO)), std::string::npos) << step << reader->last_error();
        std::ifstream again(file);
        // The default-made iterator {} marks the end of the stream. The whole content is compared,
        // not just the size, so even a partly written file of equal length would be noticed.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before) << step;
        EXPECT_TRUE(TamsoraTest::LeftTemporaries(file.parent_path()).empty()) << step;
    }
}

#ifdef TAMSORA_EPSG_DATASET
TEST(EpsgFullDataset, LoadsAndWritesEverySupportedSystem)
{
    epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    ASSERT_TRUE(reader.is_loaded()) << reader.last_error();
    EXPECT_EQ(reader.find_crs_code_by_name("ETRS89 / UTM zone 32N"), 25832);
    int written = 0;
    int identified = 0;
    for (epsg_code code : {4326,  4258,  4230, 4277, 4289, 4807, 2154, 3857, 25832, 27700, 28992,
                           31370, 32631, 3035, 2056, 5514, 7405, 7415, 5701, 5709,  4978,  4979}) {
        std::string errors;
        const std::string wkt = reader.crs_to_wkt(code, true, 0, errors);
        // An empty text means that the system is not supported and is no failure by itself. The
        // limit below allows two of the 22 codes to be empty, and each one that is written must
        // also be identified.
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
    // The reverse has all signs turned, so -89.5 becomes 89.5. The zero rotation must still be
    // written as 0: plain negation of a double gives -0, which would be printed with its sign.
    EXPECT_NE(
        reverse.find("PARAMETER[\"dx\",89.5],PARAMETER[\"dy\",93.8],PARAMETER[\"dz\",123.1],PARAMETER[\"ex\",0],"),
        std::string::npos)
        << reverse;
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
    // This epoch gives an empty text without a message, unlike an unknown code, which sets "No
    // transform found. ". Callers therefore have to test the text and cannot rely on errors.
    EXPECT_EQ(reader->transformation_at_epoch_to_wkt(6276, 0, 1979.9, errors), "");
    EXPECT_EQ(errors, "");
    const std::string at_epoch = reader->transformation_at_epoch_to_wkt(6276, 0, 2020.0, errors);
    EXPECT_NE(at_epoch.find("PARAM_MT[\"Coordinate_Frame\","), std::string::npos) << at_epoch;
    // -84.68 mm + 1.42 mm/a x 26 a, in metres.
    EXPECT_NE(at_epoch.find("PARAMETER[\"dx\",-0.04776"), std::string::npos) << at_epoch;
    // Without an epoch the values are not worked out. The text then keeps the time-dependent
    // method and the reference epoch t_0, so that a later reader can apply the rates.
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

// Searches depth first, starting with the node itself, and returns the first hit or nullptr. The
// pointer leads into the given tree and is valid no longer than that tree.
const Zel::geo2::wkt::wkt_object* first_node(const Zel::geo2::wkt::wkt_object& node, const std::string& keyword)
{
    if (node.keyword == keyword)
        return &node;
    for (const auto& child : node.children)
        if (const auto* found = first_node(child, keyword))
            return found;
    return nullptr;
}

// The tolerance is relative for large values and absolute below 1: for 6378137 it is about 0.0064,
// for a degree's factor of 0.01745 it is 1e-9. It is scaled by b, so the peer's value belongs in
// second place.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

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
        // When one node is null here, both are, because the case of a single missing one has left
        // the loop above. Values are compared from 1 on, as value 0 is the name, which each side
        // may spell differently.
        if (a)
            for (int i = 1; i < b->value_count(); ++i)
                if (!near(a->get_double(i), b->get_double(i)))
                    out << keyword << " value " << i << " " << a->get_double(i) << " vs " << b->get_double(i) << "; ";
    }
    // Looks at direct children only. Inside a PROJCS a full search would meet the angle unit of
    // the GEOGCS before the projection's own linear unit. A node without a unit gives 0.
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
        // The loop runs over the peer's parameters, so one that occurs on our side alone is not
        // reported. Missing ones are, within the limits set at the end of the loop.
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
            // The accepted names are the peer's own and its direct aliases. Aliases are not
            // followed further: latitude_of_center also accepts latitude_of_origin, but not
            // standard_parallel_1, which is an alias of the latter.
            std::set<std::string> names{parameter.get_string(0)};
            const auto range = aliases.equal_range(parameter.get_string(0));
            for (auto it = range.first; it != range.second; ++it)
                names.insert(it->second);
            bool found = false;
            for (const auto& mine : proj_a->children)
                if (!found && mine.keyword == "PARAMETER" && names.count(mine.get_string(0))) {
                    found = true;
                    if (!near(mine.get_double(1), parameter.get_double(1)))
                        out << parameter.get_string(0) << " " << mine.get_double(1) << " vs " << parameter.get_double(1)
                            << "; ";
                }
            // PROJ writes a scale factor of 1 that the dataset leaves out.
            const bool default_scale = parameter.get_string(0) == "scale_factor" && parameter.get_double(1) == 1.0;
            // A missing parameter matters only if its value does: a false easting of 0 or a scale
            // factor of 1 changes nothing in the projection, so leaving it out is no difference.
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
        // Each line holds a code, a bar and PROJ's text. Splitting at the first bar leaves any
        // later one in the WKT alone.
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
        // These have to be ASSERTs: calling front() on an empty list is undefined, so the test
        // must end here if either text could not be parsed.
        ASSERT_FALSE(a.children.empty()) << ours;
        ASSERT_FALSE(b.children.empty()) << peer_text;
        EXPECT_EQ(compare_definitions(a.children.front(), b.children.front()), "") << code << "\n"
                                                                                   << ours << "\n"
                                                                                   << peer_text;
        ++compared;
    }
    // The lower limit keeps the test from passing without having tested anything. If the sample
    // file were missing, the loop would not run once and compared would be 0.
    EXPECT_GE(compared, 400);
    std::cout << "compared " << compared << ", not supported " << unsupported << ": " << unsupported_list << "\n";
}
#endif

#if defined(TAMSORA_EPSG_DATASET) && __has_include(<proj.h>)
#include "geodesy-lib/definitions/wkt/WktReader.h"
#include "geodesy-lib/projections/MapProjection.h"

#include <proj.h>

#include <iostream>
#include <numbers>
#include <random>

namespace {

// The three lists run in parallel, with one entry per axis in the order in which PROJ takes and
// returns the coordinates. A factor turns the axis unit into radians or metres.
struct peer_axes {
    std::vector<std::string> directions;
    std::vector<std::string> abbreviations;
    std::vector<double> factors;
};

peer_axes axes_of(PJ_CONTEXT* context, const PJ* crs)
{
    peer_axes axes;
    PJ* cs = proj_crs_get_coordinate_system(context, crs);
    // Without a coordinate system the count is 0 and all three lists come back empty, so callers
    // that index them depend on having passed a valid system.
    const int count = cs ? proj_cs_get_axis_count(context, cs) : 0;
    for (int i = 0; i < count; ++i) {
        const char* direction = nullptr;
        const char* abbreviation = nullptr;
        double factor = 1.0;
        proj_cs_get_axis_info(context, cs, i, nullptr, &abbreviation, &direction, &factor, nullptr, nullptr, nullptr);
        // The texts belong to PROJ's object, so they are copied into strings before
        // proj_destroy(cs) below; keeping the pointers would leave them dangling. A null text is
        // stored as an empty one.
        axes.directions.emplace_back(direction ? direction : "");
        axes.abbreviations.emplace_back(abbreviation ? abbreviation : "");
        axes.factors.push_back(factor);
    }
    proj_destroy(cs);
    return axes;
}

}  // namespace

// Points projected through the written WKT (read back by the library) and through PROJ's own
// definition of the same code agree within 0.1 mm.
TEST(EpsgFullDataset, ProjectedPointsAgreeWithProj)
{
    epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    ASSERT_TRUE(reader.is_loaded());
    PJ_CONTEXT* context = proj_context_create();
    std::ifstream in(source_path("geodesy-lib/tests/data/epsg_oracle_wkt1.txt"));
    std::string line;
    // The fixed seed makes each run draw the same points, so a failure can be repeated.
    std::mt19937_64 random(32);
    int systems = 0;
    int points = 0;
    std::string not_built;
    std::string differing;
    while (std::getline(in, line)) {
        const epsg_code code = std::stoll(line.substr(0, line.find('|')));
        if (!reader.is_projected_crs(code))
            continue;
        std::string errors;
        const wkt::wkt_object tree(reader.crs_to_wkt(code, false, 0, errors));
        const wkt::wkt_object* projcs = tree.find("PROJCS");
        const wkt::wkt_object* spheroid = tree.find("SPHEROID");
        const wkt::wkt_object* geogcs = tree.find("GEOGCS");
        if (!projcs || !spheroid || !geogcs)
            continue;
        wkt::wkt_reader wkt_reader;
        datum_ellipsoid ellipsoid;
        ASSERT_TRUE(wkt_reader.read_spheroid(*spheroid, ellipsoid)) << code;
        const wkt::wkt_object* angle = geogcs->find_child("UNIT");
        const unit_of_measure angular(angle ? angle->get_double(1) : 0.0174532925199433, 2);
        const std::unique_ptr<map_projection> ours = wkt_reader.read_projection(*projcs, ellipsoid, angular);
        if (!ours) {
            not_built += std::to_string(code) + " ";
            continue;
        }
        // The method is reached in two steps: the system's row gives the code of its conversion,
        // and the conversion's row gives the code of the method.
        const epsg_code conversion =
            reader.select_single_code("coord_ref_sys_code", code, "projection_conv_code", epsg_table::crs, "");
        const epsg_code method = reader.select_single_code("coord_op_code", conversion, "coord_op_method_code",
                                                           epsg_table::coordinate_operation, "");
        // PROJ's equidistant cylindrical is spherical (ours follows EPSG's ellipsoidal formula, checked
        // below), and its Laborde grid is the original Laborde series where ours is a Hotine grid.
        if (method == 1028 || method == 9813) {
            differing += std::to_string(code) + " (" + std::to_string(method) + ") ";
            continue;
        }
        const epsg_code base =
            reader.select_single_code("coord_ref_sys_code", code, "source_geogcrs_code", epsg_table::crs, "");
        // The source is the projected system's own base, so both sides share one datum. PROJ then
        // applies the projection without a datum shift, which would hide or imitate differences in
        // the formulas.
        PJ* source = proj_create(context, ("EPSG:" + std::to_string(base)).c_str());
        PJ* target = proj_create(context, ("EPSG:" + std::to_string(code)).c_str());
        PJ* peer =
            source && target ? proj_create_crs_to_crs_from_pj(context, source, target, nullptr, nullptr) : nullptr;
        ASSERT_NE(peer, nullptr) << code;
        const peer_axes in_axes = axes_of(context, source);
        const peer_axes out_axes = axes_of(context, target);
        double meridian = 0.0;
        double meridian_factor = 1.0;
        PJ* pm = proj_get_prime_meridian(context, source);
        proj_prime_meridian_get_parameters(context, pm, &meridian, &meridian_factor, nullptr);
        proj_destroy(pm);
        epsg_area area;
        ASSERT_TRUE(reader.find_area_by_code(reader.get_crs_area_code(code), area)) << code;
        // The area's eastern edge may exceed 180, which keeps west below east as the distribution
        // requires. Longitudes above 180 can therefore be drawn for areas across the antimeridian.
        std::uniform_real_distribution<double> lon(area.west, area.east), lat(area.south, area.north);
        ++systems;
        int failures = 0;
        // Three failures end the work on a system, so that one wrong definition does not fill the
        // log with twenty messages.
        for (int i = 0; i < 20 && failures < 3; ++i) {
            // Areas are given from Greenwich, but the projection counts from the system's own
            // prime meridian. For Paris, 5 degrees becomes 5 - 2.33722917 = 2.66277083 degrees,
            // here in radians.
            const double longitude = lon(random) * std::numbers::pi / 180.0 - meridian * meridian_factor;
            const double latitude = lat(random) * std::numbers::pi / 180.0;
            PJ_COORD input = proj_coord(0, 0, 0, 0);
            // PROJ expects the values in the order and units of the system's axes. Dividing by the
            // factor turns radians into those units: a latitude of 54 degrees becomes 60 on an
            // axis in grads.
            for (std::size_t a = 0; a < 2; ++a)
                input.v[a] = (in_axes.directions[a] == "north" ? latitude : longitude) / in_axes.factors[a];
            const PJ_COORD output = proj_trans(peer, PJ_FWD, input);
            // PROJ marks a point it cannot project with HUGE_VAL. Such points are passed over and
            // count neither as compared nor as failed.
            if (!std::isfinite(output.v[0]) || output.v[0] == HUGE_VAL)
                continue;
            double east = 0.0;
            double north = 0.0;
            const auto& d = out_axes.directions;
            // Polar grids name both axes north or south: the abbreviation tells them apart.
            const bool by_name = (d[0] == "north" || d[0] == "south") == (d[1] == "north" || d[1] == "south");
            for (std::size_t a = 0; a < 2; ++a) {
                const double v = output.v[a] * out_axes.factors[a];
                const bool is_east = by_name ? out_axes.abbreviations[a] == "E" || out_axes.abbreviations[a] == "X"
                                             : d[a] == "east" || d[a] == "west";
                // Only the south-orientated methods give westing and southing themselves; other
                // grids with such axes are written without them and give easting and northing.
                const bool south_orientated = method == 9808 || method == 9828;
                // A southing of 1200000 becomes a northing of -1200000 here, so that it can be
                // compared with the library's result. The sign stays for methods 9808 and 9828 and
                // where the axes are told apart by name.
                const double sign = !by_name && !south_orientated && (d[a] == "west" || d[a] == "south") ? -1.0 : 1.0;
                (is_east ? east : north) = sign * v;
            }
            point3d mine;
            try {
                // forward() takes longitude before latitude, in radians, whatever the axis order
                // of the system. An exception is counted as a failure of this point and does not
                // end the test.
                mine = ours->forward({longitude, latitude, 0.0});
            } catch (const std::exception& e) {
                ADD_FAILURE() << code << " at " << longitude * 180 / std::numbers::pi << ", "
                              << latitude * 180 / std::numbers::pi << ": " << e.what();
                ++failures;
                continue;
            }
            ++points;
            const bool same = std::fabs(mine.x - east) <= 1e-4 && std::fabs(mine.y - north) <= 1e-4;
            if (!same)
                ++failures;
            EXPECT_TRUE(same) << code << " " << reader.cached_crs_name(code) << " at "
                              << longitude * 180 / std::numbers::pi << ", " << latitude * 180 / std::numbers::pi << ": "
                              << mine.x << " " << mine.y << " against " << east << " " << north;
        }
        // The three objects are released for each system, before the context they were created in,
        // which is destroyed after the loop. proj_destroy accepts null.
        proj_destroy(peer);
        proj_destroy(source);
        proj_destroy(target);
    }
    proj_context_destroy(context);
    EXPECT_GE(systems, 250);
    std::cout << "projected systems " << systems << ", points " << points << ", not built: " << not_built
              << ", not compared: " << differing << "\n";

    // EPSG's example for the equidistant cylindrical projection (WGS 84, 55N 10E).
    std::string errors;
    const wkt::wkt_object plate(reader.crs_to_wkt(4087, false, 0, errors));
    wkt::wkt_reader wkt_reader;
    datum_ellipsoid ellipsoid;
    ASSERT_TRUE(wkt_reader.read_spheroid(*plate.find("SPHEROID"), ellipsoid));
    const auto cylindrical =
        wkt_reader.read_projection(*plate.find("PROJCS"), ellipsoid, unit_of_measure(0.0174532925199433, 2));
    ASSERT_TRUE(cylindrical);
    const point3d p = cylindrical->forward({10.0 * std::numbers::pi / 180.0, 55.0 * std::numbers::pi / 180.0, 0.0});
    EXPECT_NEAR(p.x, 1113194.91, 0.01);
    // The northing is the length of the meridian arc on the ellipsoid. On a sphere with the same
    // radius, 6378137 x 0.9599311 would give about 6122572, some 25 km more, so this value tells
    // the two formulas apart. The easting would be the same in both.
    EXPECT_NEAR(p.y, 6097230.31, 0.01);
}
#endif
