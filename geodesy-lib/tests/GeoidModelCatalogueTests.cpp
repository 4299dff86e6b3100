/*
 * These GoogleTest cases check how geoid model entries are read from WKT text, written back,
 * collected from folders and from the EPSG dataset, and looked up. Small builders assemble
 * TRANSFORM texts, which go straight into an entry's read or into files of a temporary folder that
 * the catalogue readers then list. The folder tests put the process id in the folder name and
 * remove the folder at the end. Problem lists and library settings are shared by the whole
 * process, so tests that use them empty or reset them around their own work. Cases that need real
 * EPSG data are compiled only when TAMSORA_EPSG_DATASET is defined.
 */
#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/VerticalDatumCatalogue.h"
#include "geodesy-lib/definitions/wkt/SharedResources.h"
#include "geodesy-lib/epsg/dataset/EpsgDatasetReader.h"
#include "geodesy-lib/epsg/dataset/EpsgPredefinedSources.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "tamsora/HandledErrors.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Zel::geo2;
using namespace Zel::geo2::wkt;

namespace {

// Serves as the horizontal system inside each built model and, on its own, as a well-formed text
// that must be refused for having no TRANSFORM.
const char* const kWgs84 =
    R"x(GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],AUTHORITY["EPSG","4326"]])x";

// Joins the parts in the order name, method, horizontal system, extra children, authorities.
// extra_children goes in verbatim with a comma on either side, so it may hold several siblings
// separated by commas but must not begin or end with one. An empty zel leaves the ZEL authority
// out altogether, which gives an entry without an identifier.
std::string model(const std::string& method, const std::string& extra_children, const std::string& zel)
{
    return R"x(TRANSFORM["EGM2008 (World)",)x" + method + "," + kWgs84 + "," + extra_children +
           R"x(,AUTHORITY["EPSG","3858"])x" + (zel.empty() ? "" : R"x(,AUTHORITY["ZEL",")x" + zel + R"x("])x") + "]";
}

// The full form of a method: PARAM_MT wrapped in CONCAT_MT, with a model name that differs from
// the file name. file_method below gives the bare PARAM_MT, so between them the tests cover both
// shapes.
const std::string kEgmMethod =
    R"x(CONCAT_MT[PARAM_MT["Geoid_Height_Model",PARAMETER["geoid_model_name","EGM08 (Global)"],PARAMETER["geoid_model_file","egm08_25.gtx"],PARAMETER["file_format","GTX"],PARAMETER["file_unit",UNIT["meter",1,AUTHORITY["EPSG","9001"]]],PARAMETER["data_mask",-88.5],PARAMETER["transformation_accuracy",0.05],AUTHORITY["EPSG","9661"]]])x";
const std::string kEgmVertical =
    R"x(VERT_CS["EGM2008 height",VERT_DATUM["EGM2008 geoid",2005],AUTHORITY["EPSG","3855"]])x";

// Gives a method with the file parameter only. With no geoid_model_name in the text, the entry
// takes the file name as its name.
std::string file_method(const std::string& file)
{
    return R"x(PARAM_MT["Geoid_Height_Model",PARAMETER["geoid_model_file",")x" + file + R"x("]])x";
}

}  // namespace

TEST(GeoidModelInfo, ReadsTheModelAndItsNames)
{
    geoid_model_info e;
    ASSERT_TRUE(e.read(model(kEgmMethod, kEgmVertical, "12345678")));
    EXPECT_EQ(e.name, "EGM08 (Global)");
    // The area is the bracketed part of the model name "EGM08 (Global)". The TRANSFORM's own name
    // carries "(World)", so a reader that took the area from there would fail here.
    EXPECT_EQ(e.area_name, "Global");
    EXPECT_EQ(e.display_name, "Global - EGM08 - EGM2008 + Vertical Offset");
    EXPECT_TRUE(e.has_vertical_offset);
    EXPECT_EQ(e.zel_id, model_id(12345678));
    // The eight decimal digits are kept as a number and flagged as a code; the hexadecimal
    // identifiers further down leave this flag false.
    EXPECT_TRUE(e.id_is_code);
    EXPECT_EQ(e.vertical_epsg_code, 3855);
    EXPECT_EQ(e.geographic_epsg_code, 4326);
    EXPECT_EQ(e.horizontal_epsg_code, 4326);
    EXPECT_EQ(e.transform_epsg_code, 3858);
    EXPECT_EQ(e.method_epsg_code, 9661);
    EXPECT_EQ(e.method_name, "Geoid_Height_Model");
    EXPECT_EQ(e.vertical_crs_name, "EGM2008 height");
    EXPECT_EQ(e.geoid_model_file, "egm08_25.gtx");
    EXPECT_EQ(e.file_format, "GTX");
    EXPECT_TRUE(e.has_data_mask);
    EXPECT_DOUBLE_EQ(e.data_mask, -88.5);
    EXPECT_TRUE(e.has_transformation_accuracy);
    EXPECT_DOUBLE_EQ(e.transformation_accuracy, 0.05);
    // "egm08_25" holds two groups of digits and the first one counts: 08 becomes 2008, while 25 is
    // passed over. The 2005 inside VERT_DATUM plays no part either.
    EXPECT_EQ(e.reference_year, 2008);  // "08" of the file name
    // Written back without the ZEL authority of the TRANSFORM.
    EXPECT_EQ(e.wkt_text().find("\"ZEL\""), std::string::npos);
    geoid_model_info again;
    // The written text must be readable again. Since the ZEL authority is gone from it, the second
    // entry has id 0, while its display name comes out the same.
    ASSERT_TRUE(again.read(e.wkt_text()));
    EXPECT_EQ(again.zel_id, model_id(0));
    EXPECT_EQ(again.display_name, e.display_name);

    // Only the TRANSFORM's own ZEL authority goes; a nested system keeps its authorities in place.
    const std::string nested =
        R"x(VERT_CS["EGM2008 height",VERT_DATUM["EGM2008 geoid",2005],AUTHORITY["ZEL","77"],AUTHORITY["EPSG","3855"]])x";
    // Each text is read, written and read again, and the two readings are compared with each other
    // rather than with fixed codes. The last two texts lack commas, closing quotes or brackets, so
    // taking out the authority has to cope with uneven nesting without disturbing the EPSG codes
    // around it.
    for (
        const std::string& text :
        {model(kEgmMethod, nested, "12345678"),
         // "ZEL" among the values of an EPSG authority names no ZEL authority.
         std::string(
             R"x(TRANSFORM[CONCAT_MT[PARAM_MT[]]GEOGCS[]VERT_CS[AUTHORITY["EPSG","5728"]],AUTHORITY["EPSG","572",ZEL]])x"),
         std::string(
             R"x(TRANSFORM[CONCAT_MT[PARAM_MT[]]GEOGCS[]VERT_CS[AUTHORITY["ZEL","1"EPSG]]AUTHORITY["EPSG","3"]])x")}) {
        ASSERT_TRUE(e.read(text)) << text;
        ASSERT_TRUE(again.read(e.wkt_text())) << e.wkt_text();
        EXPECT_EQ(again.vertical_epsg_code, e.vertical_epsg_code) << text;
        EXPECT_EQ(again.transform_epsg_code, e.transform_epsg_code) << text;
        EXPECT_EQ(again.zel_id, model_id(0)) << text;
    }
    // e still holds the last text of the loop, whose only ZEL authority sits inside VERT_CS and
    // must therefore survive the writing.
    EXPECT_NE(e.wkt_text().find(R"(VERT_CS[AUTHORITY["ZEL","1")"), std::string::npos) << e.wkt_text();
    // The well-formed case is read once more because the loop has overwritten e. Its nested
    // authorities must come out in their old order, 77 before 3855.
    ASSERT_TRUE(e.read(model(kEgmMethod, nested, "12345678")));
    EXPECT_NE(e.wkt_text().find(R"(AUTHORITY["ZEL","77"],AUTHORITY["EPSG","3855"]])"), std::string::npos)
        << e.wkt_text();

    // Hexadecimal identifiers, with or without 0x.
    ASSERT_TRUE(e.read(model(kEgmMethod, kEgmVertical, "0x1234567890A")));
    // Eleven hexadecimal digits make a value of 41 bits, so the identifier must be held in a type
    // wider than 32 bits; hence the ULL constant.
    EXPECT_EQ(e.zel_id, model_id(0x1234567890AULL));
    EXPECT_FALSE(e.id_is_code);
    // Without the 0x prefix it is the letter A that shows the text to be hexadecimal; both
    // spellings must give the same identifier.
    ASSERT_TRUE(e.read(model(kEgmMethod, kEgmVertical, "1234567890A")));
    EXPECT_EQ(e.zel_id, model_id(0x1234567890AULL));
}

TEST(GeoidModelInfo, FileNamesYearsAndRefusedTexts)
{
    // Two digits are completed to a year, 15 to 2015 but 97 to 1997. Four digits are taken as they
    // stand, so "g2012a" gives 2012 and not 2020. A name without digits gives -1.
    const struct {
        const char* file;
        int year;
    } years[] = {{"ABC_15.zgf", 2015}, {"geoid97.bin", 1997}, {"model.gtx", -1}, {"g2012a.bin", 2012}};
    for (const auto& c : years) {
        geoid_model_info e;
        ASSERT_TRUE(e.read(model(file_method(c.file), kEgmVertical, ""))) << c.file;
        EXPECT_EQ(e.name, c.file);
        EXPECT_EQ(e.reference_year, c.year) << c.file;
        // Neither the name nor the file appears here: for a model without a name of its own, the
        // display text is made from the TRANSFORM's name and the vertical system.
        EXPECT_EQ(e.display_name, "EGM2008 (World) - EGM2008 height - EGM2008 height");
    }

    // Two vertical systems: the first is the source, the second the one the entry keeps.
    geoid_model_info two;
    // Both systems travel in extra_children, joined by the comma after the first. "Local" has no
    // EPSG code, so finding 3855 and the second name shows that the first system was not kept.
    ASSERT_TRUE(
        two.read(model(file_method("a.zgf"), R"x(VERT_CS["Local",VERT_DATUM["L",2005]],)x" + kEgmVertical, "")));
    EXPECT_EQ(two.vertical_epsg_code, 3855);
    EXPECT_EQ(two.vertical_crs_name, "EGM2008 height");

    // Refused: no TRANSFORM, a part missing, a short ZEL code that is no number.
    geoid_model_info e;
    // Set before reading to show that a refused text does not touch the path of the entry.
    e.source_file = "/kept";
    // The "12x" text has a complete method and vertical system, and fails only by its identifier.
    // The empty name checked below thus shows that nothing read before the failure is left in the
    // entry.
    for (const std::string& text : {std::string(kWgs84), model(file_method("a.gtx"), R"x(UNIT["m",1])x", ""),
                                    model(kEgmMethod, kEgmVertical, "12x"), std::string("TRANSFORM[")}) {
        EXPECT_FALSE(e.read(text)) << text;
        EXPECT_EQ(e.zel_id, model_id(0));
        EXPECT_TRUE(e.name.empty());
        EXPECT_EQ(e.source_file, "/kept");
    }
}

// An entry file past the size of any model (sparse, never read) is left out of either model
// catalogue with a warning naming it; the entries beside it stay.
TEST(ModelCatalogues, OversizedEntriesAreLeftOutAndNamed)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("model_entries_" + std::to_string(::getpid()));
    // A failed ASSERT returns from the test before the removal at its end, so leftovers under the
    // same name are cleared first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.wkt") << model(file_method("a.gtx"), kEgmVertical, "7");
    const std::filesystem::path huge = folder / "huge.wkt";
    std::ofstream(huge) << model(file_method("h.gtx"), kEgmVertical, "8");
    // The file starts with a valid model, so its size is the only ground for leaving it out. One
    // byte over the limit is the smallest size refused: 1048576 + 1 = 1048577, the figure in the
    // warning. The stream above was a temporary and is already closed, so no later write can alter
    // the length.
    std::filesystem::resize_file(huge, text::max_model_entry_bytes + 1);
    const std::string warning = "A model catalogue entry is left out: " + huge.string() +
                                " holds 1048577 bytes, more than the 1 MiB of a model catalogue entry\n";
    {
        // Each reader gets a collector in its own block, so the comparison with a single warning
        // also shows that neither reader reports the file twice.
        const TamsoraTest::HandledErrors errors;
        const auto read = read_geoid_catalogue({folder.string()});
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->geoid_model_file, "a.gtx");
        EXPECT_EQ(errors.Joined(), warning);
    }
    {
        const TamsoraTest::HandledErrors errors;
        const auto shifts = read_shift_model_folders({folder.string()});
        ASSERT_EQ(shifts.size(), 1u);
        // The shift reader accepts the same a.wkt and keeps the path of the entry file at index 10
        // of its texts.
        EXPECT_EQ(shifts[0]->texts[10], (folder / "a.wkt").string());
        EXPECT_EQ(errors.Joined(), warning);
    }
    std::filesystem::remove_all(folder);
}

// Damaged entries are left out and each is named once, with its reason, for the program to say.
TEST(GeoidModelCatalogue, DamagedEntriesAreNamedOnce)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("geoid_damaged_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Taking the problems also empties the list. This call drops whatever earlier tests left
    // there, so that the count of three below belongs to this folder alone.
    take_geoid_catalogue_problems();
    const std::string good = model(file_method("egm96_15.gtx"), kEgmVertical, "7");
    std::ofstream(folder / "EGM96.wkt") << good;
    std::ofstream(folder / "garbage.wkt") << "\x01\xff PROJCS[";
    std::ofstream(folder / "empty.wkt").flush();
    // Half of a good text ends with its brackets still open, as a file cut off while being written
    // would.
    std::ofstream(folder / "cut.wkt") << good.substr(0, good.size() / 2);
    const auto read = read_geoid_catalogue({folder.string()});
    ASSERT_EQ(read.size(), 1u);
    std::vector<std::string> problems = take_geoid_catalogue_problems();
    std::sort(problems.begin(), problems.end());
    ASSERT_EQ(problems.size(), 3u);
    for (const char* name : {"cut.wkt", "empty.wkt", "garbage.wkt"})
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            // rfind with position 0 can match only at the start, so this tests for a prefix; the
            // message may go on after it.
            return p.rfind((folder / name).string() + ": left out: it is no geoid model entry", 0) == 0;
        })) << name;
    // The list was emptied above, yet reading the same folder again adds nothing: files already
    // named are remembered apart from the list of problems waiting to be taken.
    read_geoid_catalogue({folder.string()});
    EXPECT_TRUE(take_geoid_catalogue_problems().empty()) << "each file is named once";
    std::filesystem::remove_all(folder);
}

TEST(GeoidModelCatalogue, FoldersAndLookUps)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("geoid_models_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // A folder whose name ends in .wkt must not be taken for an entry. The files below add three
    // more cases to pass over: an upper-case extension, a further extension after .wkt, and a text
    // without a TRANSFORM. Only a.wkt remains.
    std::filesystem::create_directories(folder / "sub.wkt");
    std::ofstream(folder / "a.wkt") << model(file_method("a.gtx"), kEgmVertical, "7");
    std::ofstream(folder / "b.WKT") << model(file_method("b.gtx"), kEgmVertical, "8");
    std::ofstream(folder / "c.wkt.bak") << model(file_method("c.gtx"), kEgmVertical, "9");
    std::ofstream(folder / "d.wkt") << "no transform";
    const auto read = read_geoid_catalogue({folder.string()});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->geoid_model_file, "a.gtx");
    EXPECT_EQ(read[0]->source_file, (folder / "a.wkt").string());
    // The plain reader throws when a folder cannot be listed; read_geoid_folders, used next, turns
    // the same failure into a handled error and goes on with the other folders.
    EXPECT_THROW(read_geoid_catalogue({(folder / "missing").string()}), std::filesystem::filesystem_error);
    {
        // As the program reads its folders: the one that cannot be listed is named, the other kept.
        const TamsoraTest::HandledErrors errors;
        const std::string missing = (folder / "missing").string();
        const auto kept = read_geoid_folders({missing, folder.string()});
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0]->geoid_model_file, "a.gtx");
        ASSERT_EQ(errors.Texts().size(), 1u);
        EXPECT_EQ(errors.Texts()[0].rfind("The geoid folder " + missing + " is not read: ", 0), 0u) << errors.Joined();
        EXPECT_NE(errors.Texts()[0].find("No such file or directory"), std::string::npos) << errors.Joined();
    }

    int dataset_loads = 0;
    // Both lists take a function instead of entries, so reading can wait until it is needed; the
    // counter in the second one shows when that happens.
    model_info_list<geoid_model_info> folders([&] { return read_geoid_catalogue({folder.string()}); });
    model_info_list<geoid_model_info> dataset([&] {
        ++dataset_loads;
        auto e = std::make_shared<geoid_model_info>();
        // Uses id 7 on purpose, the same as a.gtx in the folder, to test which source wins. Id 20
        // exists in the dataset alone.
        e->read(model(file_method("x.gtx"), kEgmVertical, "7"));
        auto f = std::make_shared<geoid_model_info>();
        f->read(model(file_method("y.gtx"), kEgmVertical, "20"));
        return std::vector<geoid_model_entry>{e, f};
    });
    geoid_model_list list(folders, dataset);
    EXPECT_TRUE(list.empty());
    // Loading fills the list from the folders only; the dataset counter is still 0 after the first
    // look-up.
    list.load();
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list.find_by_id(7)->geoid_model_file, "a.gtx");  // the folder first
    EXPECT_EQ(dataset_loads, 0);
    // No folder entry has this file, so the search moves on to the dataset and loads it. The later
    // look-ups use what was loaded, and the count stays at 1.
    EXPECT_EQ(list.find_by_file("y.gtx")->zel_id, model_id(20));
    EXPECT_EQ(dataset_loads, 1);
    EXPECT_EQ(list.model_file(20), "y.gtx");
    // An unknown id gives an empty text, so callers of model_file need no null check.
    EXPECT_EQ(list.model_file(99), "");
    EXPECT_EQ(list.find_by_name("a.gtx")->zel_id, model_id(7));
    // Every entry here carries 3858, so the answer depends on order alone, and the folder entry
    // comes first.
    EXPECT_EQ(list.find_by_epsg_code(3858)->geoid_model_file, "a.gtx");
    // a.gtx, x.gtx and y.gtx: the two entries with id 7 are both listed, since precedence applies
    // to look-ups and does not remove duplicates.
    EXPECT_EQ(list.get_all().size(), 3u);
    // After clearing, get_all stays empty and does not load the sources again.
    list.clear();
    EXPECT_TRUE(list.get_all().empty());
    std::filesystem::remove_all(folder);
}

TEST(GeoidModelCatalogue, LatestModelOfAVerticalSystem)
{
    // Gives the year as a parameter, because file names such as "a" have no digits to take it
    // from. All entries share vertical system 3855, which leaves the year and the source to decide
    // between them.
    const auto entry = [](const std::string& file, const std::string& year) {
        auto e = std::make_shared<geoid_model_info>();
        const std::string method = R"x(PARAM_MT["Geoid_Height_Model",PARAMETER["geoid_model_file",")x" + file +
                                   R"x("],PARAMETER["reference_year",)x" + year + "]]";
        e->read(model(method, kEgmVertical, ""));
        return e;
    };
    model_info_list<geoid_model_info> folders([&] {
        return std::vector<geoid_model_entry>{entry("a", "2008"), entry("b", "2015")};
    });
    model_info_list<geoid_model_info> dataset([&] { return std::vector<geoid_model_entry>{entry("c", "2015")}; });
    geoid_model_list list(folders, dataset);
    list.load();
    epsg_dataset_reader reader("");
    ASSERT_NE(list.find_vertical(reader, 3855, -999, 0), nullptr);
    // Of a (2008), b (2015) and c (2015) the latest year wins, which rules out a; b and c tie, and
    // the folder entry is preferred to the dataset's.
    EXPECT_EQ(list.find_vertical(reader, 3855, -999, 0)->geoid_model_file, "b");
    EXPECT_EQ(list.find_vertical(reader, 5714, -999, 0), nullptr);
    // With a position, a dataset without areas holds none of them.
    EXPECT_EQ(list.find_vertical(reader, 3855, 5, 52), nullptr);
}

TEST(GeoidModelCatalogue, LocalModelsAreMadeFromTheFileName)
{
    // Not every number yields a local model: 901 gives an empty text, 1900 a height correction
    // method.
    EXPECT_EQ(local_model_method_wkt("a.zgf", 901), "");
    const std::string method = local_model_method_wkt("site.zgf", 1900);
    EXPECT_NE(
        method.find(
            R"x(PARAM_MT["Height_Correction_Model",PARAMETER["geoid_model_name","Height Level"],PARAMETER["geoid_model_file","site.zgf"])x"),
        std::string::npos)
        << method;
#ifdef TAMSORA_EPSG_DATASET
    epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    // With both sources empty, nothing can be found, so each entry returned below has been made on
    // the spot.
    model_info_list<geoid_model_info> none([] { return std::vector<geoid_model_entry>(); });
    geoid_model_list list(none, none);
    // The return type has to be spelled out: a lambda without it would return the reader by value
    // instead of a reference to the one above.
    const auto source = [&]() -> epsg_dataset_reader& { return reader; };
    // Backslashes count as separators on any platform, so only "site_a.zgf" remains of the path.
    const geoid_model_entry a = list.find_or_make(900, "D:\\Models\\site_a.zgf", source);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Geoid Height");
    EXPECT_EQ(a->display_name, "Geoid Height - Local Geoid Height Model - site_a.zgf");
    EXPECT_EQ(a->geoid_model_file, "site_a.zgf");
    EXPECT_EQ(a->zel_id, model_id(900));
    // Made entries are not kept in the list, so asking again with the same number and file gives a
    // different object. Compare such entries by content, not by pointer.
    EXPECT_NE(list.find_or_make(900, "D:/Models/site_a.zgf", source), a);  // a new entry each time
    const geoid_model_entry level = list.find_or_make(1900, "/m/level.zgf", source);
    EXPECT_EQ(level->vertical_epsg_code, 5714);
    // Id 7 is neither in the list nor a number for which a local model is made, so the answer is
    // null; callers must check for it.
    EXPECT_EQ(list.find_or_make(7, "x", source), nullptr);
#endif
}

TEST(GeoidModelInfo, GridModelParameters)
{
    // An entry that was never read converts without failing and shows its state by the code -1.
    EXPECT_EQ(geoid_model_info().to_grid_model_parameters().get_model_code(), -1);
    geoid_model_info e;
    ASSERT_TRUE(e.read(model(kEgmMethod, kEgmVertical, "4711")));
    e.source_file = "/models/geoid/egm2008.wkt";
    const grid_model_parameters p = e.to_grid_model_parameters();
    EXPECT_EQ(p.get_model_code(), 4711);
    // The kind follows the method: 11 for Geoid_Height_Model here, 12 for Height_Correction_Model
    // below.
    EXPECT_EQ(p.get_model_kind(), 11);
    EXPECT_EQ(p.get_geoid_model_file(), "egm08_25.gtx");
    // The folder is the parent of source_file, "/models/geoid" for this path. The second entry has
    // no source_file and so gets an empty folder.
    EXPECT_EQ(p.model_folder, "/models/geoid");
    EXPECT_EQ(p.authority_code(), 3858);
    EXPECT_TRUE(p.has_parameter(8));  // the WGS 84 ellipsoid of the horizontal system
    // The source name is that of the GEOGCS, "WGS 84", and not the DATUM's "WGS_1984"; the target
    // name likewise comes from the VERT_CS.
    EXPECT_EQ(p.source_datum_name, "WGS 84");
    EXPECT_EQ(p.target_datum_name, "EGM2008 height");
    EXPECT_TRUE(p.has_parameter(26));

    geoid_model_info level;
    ASSERT_TRUE(level.read(model(local_model_method_wkt("site.zgf", 1900), kEgmVertical, "1900")));
    EXPECT_EQ(level.to_grid_model_parameters().get_model_kind(), 12);
    EXPECT_EQ(level.to_grid_model_parameters().model_folder, "");
}

TEST(GeoidModelCatalogue, SharedDatasetAndPredefinedCatalogues)
{
    // Without a geoid dataset file among the geoid folders the dataset adds nothing.
    const auto folder = std::filesystem::temp_directory_path() / ("geoid_dataset_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Geoid");
    // The paths set below hold for the whole process. They are reset before use and again
    // afterwards, or later tests would look for their data in the removed folder.
    reset_library_settings();
    set_data_path(path_public, folder.string());
    set_data_directory(directory_geoid, "Geoid");
    EXPECT_TRUE(read_geoid_dataset().empty());
    // A dataset file that exists but lists no models must give the same empty result as no file at
    // all.
    std::ofstream(folder / "Geoid" / "GEOIDMODELS.xml") << "<GeoidModels></GeoidModels>";
    EXPECT_TRUE(read_geoid_dataset().empty());
    reset_library_settings();
    std::filesystem::remove_all(folder);

    predefined_catalogue& catalogue = default_predefined_catalogue();
    EXPECT_EQ(&catalogue, &default_predefined_catalogue());
}

#ifdef TAMSORA_EPSG_DATASET
// A catalogue as shipped: geoid models on several datum realisations and a height correction
// model, read through the EPSG dataset.
TEST(GeoidModelCatalogue, DatasetCatalogueReadsEveryModelThroughTheEpsgDataset)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("geoid_catalogue_" + std::to_string(::getpid()));
    fs::create_directories(root / "Geoid");
    // This folder is not cleared beforehand, so overwriting is allowed; otherwise a file left over
    // under the same name would make the copy throw.
    fs::copy_file(fs::path(TAMSORA_SOURCE_DIR) / "geodesy-lib/tests/data/GEOIDMODELS.xml",
                  root / "Geoid" / "GEOIDMODELS.xml", fs::copy_options::overwrite_existing);
    reset_library_settings();
    set_data_path(path_public, root.string());
    set_data_directory(directory_geoid, "Geoid");

    epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    ASSERT_TRUE(reader.is_loaded());
    epsg_predefined_sources dataset(reader);
    // Model 90 is held by a geoid folder: left out.
    const std::vector<geoid_model_entry> entries = read_geoid_dataset(dataset, [](int code) { return code == 90; });
    // The entries are complete by now, so settings and folder are cleaned up before the checks; a
    // failing ASSERT then leaves neither behind.
    reset_library_settings();
    fs::remove_all(root);
    ASSERT_EQ(entries.size(), 4u);
    struct expected {
        unsigned id;
        const char* file;
        std::int32_t geographic;
    };
    // The rows are compared by index, so the order of the entries is tested too. Each model has a
    // different geographic system, but all share one vertical system.
    const expected rows[] = {{5, "egm08_25.gtx", 4326},
                             {61, "g2018u0.bin", 4269},
                             {77, "nzgeoid2016.gtx", 4167},
                             {1010, "rotterdam_levels.gtx", 4258}};
    for (std::size_t i = 0; i < 4; ++i) {
        const geoid_model_info& e = *entries[i];
        EXPECT_EQ(e.zel_id, model_id(rows[i].id)) << i;
        EXPECT_EQ(e.geoid_model_file, rows[i].file) << i;
        EXPECT_EQ(e.geographic_epsg_code, rows[i].geographic) << i;
        EXPECT_EQ(e.vertical_epsg_code, 5714) << i;  // heights above mean sea level
        // Each entry's text reads again to the same model.
        geoid_model_info again;
        ASSERT_TRUE(again.read(e.wkt_text())) << e.wkt_text();
        EXPECT_EQ(again.geoid_model_file, e.geoid_model_file);
    }
    // Index 3 is model 1010, the height correction model among the four.
    EXPECT_NE(entries[3]->wkt_text().find("Height_Correction_Model"), std::string::npos);
    EXPECT_NE(entries[3]->wkt_text().find("Local Height Level"), std::string::npos);
}

TEST(VerticalDatumCatalogue, AnswersFromTheEpsgDataset)
{
    epsg_dataset_reader reader(TAMSORA_EPSG_DATASET);
    ASSERT_TRUE(reader.is_loaded());
    const epsg_vertical_datum_dataset dataset(reader);
    // Same datum and unit, but the last argument chooses the direction: true gives 5714, mean sea
    // level height, and false gives 5715, mean sea level depth.
    EXPECT_EQ(dataset.find_vertical_crs(5100, 9001, true), 5714);
    EXPECT_EQ(dataset.find_vertical_crs(5100, 9001, false), 5715);
    EXPECT_EQ(dataset.vertical_datum_wkt(5100).rfind("VERT_DATUM[\"Mean_Sea_Level\"", 0), 0u)
        << dataset.vertical_datum_wkt(5100);
    EXPECT_NE(dataset.unit_wkt(9002).find("AUTHORITY[\"EPSG\",\"9002\"]"), std::string::npos);
    unit_of_measure fathom;
    ASSERT_TRUE(dataset.find_unit(9014, fathom));
    // A fathom is six feet: 6 × 0.3048 = 1.8288 metres.
    EXPECT_NEAR(fathom.factor, 1.8288, 1e-12);

    const vertical_datum_catalogue catalogue(dataset);
    // The short name "MSL" leads to the same system 5714 that the datum code 5100 gave above.
    const std::string msl = catalogue.vertical_crs_wkt("MSL", 9001, true, false, "", 0, 0);
    EXPECT_EQ(msl.rfind("VERT_CS[\"MSL_height\"", 0), 0u) << msl;
    EXPECT_NE(msl.find("AUTHORITY[\"EPSG\",\"5714\"]"), std::string::npos) << msl;
    const std::string lat = catalogue.vertical_crs_wkt("LAT", 9001, true, false, "", 0, 0);
    EXPECT_NE(lat.find("AUTHORITY[\"EPSG\",\"1080\"]"), std::string::npos) << lat;

    // The shared catalogue is made once.
    EXPECT_EQ(&default_vertical_datum_catalogue(), &default_vertical_datum_catalogue());
    // The count is fixed, so adding or removing a catalogue entry means changing this number as
    // well.
    EXPECT_EQ(default_vertical_datum_catalogue().entries().size(), 38u);
}
#endif
