/*
 * Writes small datum, spheroid and shift catalogues into a temporary folder, loads them with the
 * three list classes, and checks the entries, lookups and error texts that result. The usual path
 * is Load, which fills the entries and the errors, then the Find calls on what was kept. The shift
 * list can also answer from built-in shifts when nothing is loaded. Further tests load the shipped
 * files and check that the ids in them resolve across the lists. Expected ids, counts and line
 * numbers follow from the literal text of a test, so adding a line to that text moves them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "geodesy/CatalogueFolder.h"
#include "geodesy/CatalogueText.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftMethods.h"
#include "CatalogueTestSupport.h"

using classictest::ShippedFile;
using classictest::TempFolder;

namespace {

TEST(DatumCatalogue, ReadsVersionOneRecordsWithTheirOptionalTail)
{
    TempFolder temp;
    CDatumList list;
    // The text has CRLF line ends, a comment and an empty line. None may become an entry, and the
    // carriage return after 9 must not spoil the last number.
    ASSERT_TRUE(list.Load(temp.Write("DATUM.DAT", "V1\r\n# comment\r\n\r\n4*OSGB36 *1*6277*9\r\n"
                                                  "7*Amersfoort*2*6289\r\n3*ED50*7\r\n")));
    ASSERT_EQ(list.Entries().size(), 3u);
    const CDatumInfo& a = list.Entries()[0];
    EXPECT_EQ(a.id, 4);
    EXPECT_EQ(a.name, "OSGB36 ");
    EXPECT_EQ(a.spheroidId, 1);
    EXPECT_EQ(a.aliasId, 6277);
    EXPECT_EQ(a.extraCode, 9);
    // The tail comes in three lengths: with both fields present they are read, with the alias
    // alone the extra code is 0, and with neither both are -1. The two short forms thus stay
    // distinguishable.
    EXPECT_EQ(list.Entries()[1].extraCode, 0) << "a line that ends after the alias id";
    EXPECT_EQ(list.Entries()[2].aliasId, -1);
    EXPECT_EQ(list.Entries()[2].extraCode, -1);
    EXPECT_TRUE(list.Errors().empty());

    EXPECT_EQ(list.FindById(6289), &list.Entries()[1]) << "found by its alias";
    // The name search ignores case and outer blanks: the query has two leading spaces, the stored
    // name a trailing one. Blanks inside a name do count, so "ED 50" does not find ED50 below.
    EXPECT_EQ(list.FindByName("  osgb36"), &list.Entries()[0]);
    EXPECT_EQ(list.FindById(99), nullptr);
    EXPECT_EQ(list.FindByName("ED 50"), nullptr);
}

// Without a version mark the first line is still consumed as the header, so "Lost" vanishes and
// WGS 84 becomes record 1. The comment and the empty line take no number, which makes ED50 record
// 2.
TEST(DatumCatalogue, VersionZeroNumbersTheRecordsAndAFirstRecordLineIsTheHeader)
{
    TempFolder temp;
    CDatumList list;
    ASSERT_TRUE(list.Load(temp.Write("v0.DAT", "Lost*1\nWGS 84*23\n# skipped\n\nED50*7*0\n")));
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[0].id, 1);
    EXPECT_EQ(list.Entries()[0].name, "WGS 84");
    EXPECT_EQ(list.Entries()[1].id, 2);
    // ED50 is stored with alias 0, so this lookup has a candidate it must refuse.
    EXPECT_EQ(list.FindById(0), nullptr) << "an alias of 0 never matches";
}

TEST(DatumCatalogue, BadLinesAreNamedAndLeftOutWithoutShiftingTheNumbering)
{
    TempFolder temp;
    CDatumList list;
    ASSERT_TRUE(list.Load(temp.Write("DATUM.DAT", "V0\nA*x\nB\nC*3\nD*4*seven\nE*5\n")));
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[0].id, 3);
    EXPECT_EQ(list.Entries()[1].id, 5);
    ASSERT_EQ(list.Errors().size(), 3u);
    EXPECT_EQ(list.Errors()[0], "DATUM.DAT line 2: the spheroid id is not a whole number");
    EXPECT_EQ(list.Errors()[1], "DATUM.DAT line 3: a datum needs a name and a spheroid id");
    EXPECT_EQ(list.Errors()[2], "DATUM.DAT line 5: the alias id is not a whole number");
}

TEST(DatumCatalogue, AMissingFileGivesAnEmptyList)
{
    TempFolder temp;
    CDatumList list;
    ASSERT_TRUE(list.Load(temp.Write("DATUM.DAT", "V1\n1*WGS 84*23\n")));
    // The list is full from the load before, so a failed load must also clear it; otherwise the
    // entries of the earlier file would pass for those of the new one.
    EXPECT_FALSE(list.Load((temp.path / "none.DAT").string()));
    EXPECT_TRUE(list.Entries().empty());
}

// A folder, or a file past the size of any catalogue (sparse, never read), loads nothing and
// is named with its cause; a missing file is no error.
TEST(ClassicCatalogues, FoldersAndOversizedFilesAreNamedWithTheirCause)
{
    TempFolder temp;
    const std::string folder = (temp.path / "DATUM.DAT").string();
    std::filesystem::create_directory(folder);
    const std::string huge = temp.Write("SPHEROID.DAT", "V1\n1*WGS 84*6378137.0*298.257223563\n");
    // One byte past the limit is the smallest size to be refused. The literal 16777217 in the
    // expected text is 16 * 1024 * 1024 + 1, so changing the limit means changing that text too.
    std::filesystem::resize_file(huge, ClassicCatalogue::kMaxFileBytes + 1);
    const std::string missing = (temp.path / "none.DAT").string();
    const std::string tooLarge = huge + " holds 16777217 bytes, more than the 16 MiB of a geodesy catalogue";
    struct Case {
        std::string path;
        std::string error;  // empty: none
    };
    const Case cases[] = {{folder, folder + " is a folder"}, {huge, tooLarge}, {missing, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An empty error stands for an empty error list, so a missing file must fail to load
        // without leaving a message.
        const std::vector<std::string> expected =
            c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error};
        CDatumList datums;
        EXPECT_FALSE(datums.Load(c.path));
        EXPECT_EQ(datums.Errors(), expected);
        CSpheroidList spheroids;
        EXPECT_FALSE(spheroids.Load(c.path));
        EXPECT_EQ(spheroids.Errors(), expected);
        CShiftList shifts;
        EXPECT_FALSE(shifts.Load(c.path));
        EXPECT_EQ(shifts.Errors(), expected);
        EXPECT_TRUE(shifts.Entries().empty());
    }
}

TEST(SpheroidCatalogue, CompletesSpheresAndFindsEntriesByAxes)
{
    TempFolder temp;
    CSpheroidList list;
    // The sphere line gives an inverse flattening of 1000.5, yet the entry must end up with 0 and
    // equal axes: so slight a flattening is taken as none.
    const std::string file =
        temp.Write("SPHEROID.DAT", "V1\n23*WGS 84*6378137*298.257223563*7030\n"
                                   "40*Sphere*6371000*1000.5\n24*GRS 1980*6378137*298.257222101\n");
    ASSERT_TRUE(list.Load(file));
    // The second load must replace the entries; appending would give six instead of three.
    ASSERT_TRUE(list.Load(file)) << "loading twice gives the same list";
    ASSERT_EQ(list.Entries().size(), 3u);
    const CSpheroidInfo& sphere = list.Entries()[1];
    EXPECT_EQ(sphere.inverseFlattening, 0.0);
    EXPECT_EQ(sphere.semiMinorAxis, sphere.semiMajorAxis);
    // The minor axis is derived as a * (1 - 1/f): 6378137 * (1 - 1/298.257223563) gives about
    // 6356752.3142.
    EXPECT_NEAR(list.Entries()[0].semiMinorAxis, 6356752.314245179, 1e-6);

    // The axis may differ by 6e-7 m but not by 0.01 m. WGS 84 and GRS 1980 share the axis and
    // differ by about 1.5e-6 in inverse flattening, so a wider tolerance there could confuse the
    // two.
    EXPECT_EQ(list.FindByAxes(6378137.0000006, 298.257223563)->id, 23);
    EXPECT_EQ(list.FindByAxes(6378137.0, 298.257222101)->id, 24);
    EXPECT_EQ(list.FindByAxes(6378137.01, 298.257223563), nullptr);
    EXPECT_EQ(list.FindByAxes(6371000.0, 0.0)->id, 40);
    EXPECT_EQ(list.FindByAxes(6371000.0, 298.0), nullptr);
    EXPECT_EQ(list.FindById(7030)->id, 23);
    EXPECT_EQ(list.FindByName("grs 1980")->id, 24);
}

TEST(SpheroidCatalogue, RejectsAxesThatAreNoFigure)
{
    TempFolder temp;
    CSpheroidList list;
    // An inverse flattening of 0 marks a sphere and is allowed, but 0.5 would give a minor axis of
    // a * (1 - 2), a negative length. Of the five records the last alone describes a figure.
    ASSERT_TRUE(list.Load(temp.Write("SPHEROID.DAT", "V1\n1*Zero*0*300\n2*Flat*6378137*0.5\n3*Text*abc*300\n"
                                                     "4*Short*6378137\n5*Good*6378137*300\n")));
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0].id, 5);
    ASSERT_EQ(list.Errors().size(), 4u);
    EXPECT_EQ(list.Errors()[0], "SPHEROID.DAT line 2: the semi-major axis is not a positive number");
    EXPECT_EQ(list.Errors()[1], "SPHEROID.DAT line 3: the inverse flattening is neither 0 nor a number above 1");
    EXPECT_EQ(list.Errors()[3],
              "SPHEROID.DAT line 5: a spheroid needs a name, a semi-major axis and an inverse flattening");
}

TEST(ShiftCatalogue, ReadsEntriesMeridiansGridsAndPublishedParameters)
{
    TempFolder temp;
    CShiftList list;
    ASSERT_TRUE(list.Load(temp.Write("DATUMSHIFTS.DAT",
                                     "# before the header\nV1\n"
                                     "8903,A,8900,0,0,,Paris,2.201395\n"
                                     "700,F,15,7,6,grid.bin,Correction,0.02\n"
                                     "302,A,0,1,23,,OSGB36 to WGS 84 (6),2,1314,PV,446.448,-125.157,542.06,0.15,0.247,"
                                     "0.842,-20.489\n")));
    ASSERT_TRUE(list.Errors().empty());
    const CShiftInfo* paris = list.FindShiftInfo(8903);
    ASSERT_NE(paris, nullptr);
    EXPECT_EQ(paris->method, 8900);
    EXPECT_EQ(paris->parameterCount, 1);
    // The file value packs degrees, minutes and seconds: 2.201395 is 2 degrees 20 minutes 13.95
    // seconds, about 2.337208 in decimal degrees. Read as a plain decimal it would be off by more
    // than 0.13 degrees.
    EXPECT_NEAR(paris->value, 2.0 + 20.0 / 60.0 + 13.95 / 3600.0, 1e-9);
    const CShiftInfo* grid = list.FindShiftInfo(700);
    EXPECT_EQ(grid->kind, 2);
    // In a grid line the fifth field holds the projection type, so 6 lands there and the second
    // spheroid stays 0. The Helmert line below has its second spheroid, 23, in the same place.
    EXPECT_EQ(grid->projectionType, 6);
    EXPECT_EQ(grid->secondSpheroidId, 0);
    EXPECT_EQ(grid->file, "grid.bin");
    const CShiftInfo* osgb = list.FindShiftInfo(302);
    EXPECT_EQ(osgb->kind, 1);
    EXPECT_EQ(osgb->parameterCount, 7);
    EXPECT_EQ(osgb->projectionType, 0);
    EXPECT_TRUE(osgb->hasParameters);
    EXPECT_EQ(osgb->epsgCode, 1314);
    EXPECT_FALSE(osgb->coordinateFrame);
    EXPECT_EQ(osgb->parameters[6], -20.489);
    // The entry lists spheroid 1 first and 23 second; the match also holds with the pair reversed,
    // but not with another spheroid.
    EXPECT_TRUE(osgb->Matches(23, 1, 302));
    EXPECT_FALSE(osgb->Matches(23, 2, 302));
}

// A version 0 line goes straight from the letter to the two spheroid ids, so the method stays -1
// while the entry still reports seven parameters. The line of shift 400 is lost as the header.
TEST(ShiftCatalogue, VersionZeroHasNoMethodAndLosesADataLineTakenAsHeader)
{
    TempFolder temp;
    CShiftList list;
    ASSERT_TRUE(list.Load(temp.Write("old.DAT", "400,A,7,23,,Lost,1\n401,A,7,23,,Kept,1\n")));
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0].id, 401);
    EXPECT_EQ(list.Entries()[0].method, -1);
    EXPECT_EQ(list.Entries()[0].parameterCount, 7);
}

TEST(ShiftCatalogue, BadLinesAreNamed)
{
    TempFolder temp;
    CShiftList list;
    ASSERT_TRUE(
        list.Load(temp.Write("DATUMSHIFTS.DAT", "V1\nx,A,0,1,2,,N,1\n5,A,0,1\n6,A,0,1,2,,N,1,9,XY,1,2,3,4,5,6,7\n"
                                                "7,A,0,1,2,,N,1,9,PV,1,2\n8,A,0,1,2,,N,1\n")));
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0].id, 8);
    ASSERT_EQ(list.Errors().size(), 4u);
    EXPECT_EQ(list.Errors()[0], "DATUMSHIFTS.DAT line 2: the shift id is not a whole number");
    EXPECT_EQ(list.Errors()[1], "DATUMSHIFTS.DAT line 3: a shift needs 8 fields");
    EXPECT_EQ(list.Errors()[2], "DATUMSHIFTS.DAT line 4: the convention is neither PV nor CF");
    EXPECT_EQ(list.Errors()[3],
              "DATUMSHIFTS.DAT line 5: the published parameters need an EPSG code, a convention and seven numbers");
}

TEST(ShiftCatalogue, UnlistedIdsComeFromTheBuiltInShifts)
{
    CShiftList list;  // nothing loaded
    const CShiftInfo* grid = list.FindShiftInfo(157);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->method, 15);
    EXPECT_EQ(grid->projectionType, 6);
    EXPECT_EQ(grid->name, "BD72/LB72 correctiegrid (Belgium)");
    EXPECT_EQ(list.FindShiftInfo(157), grid) << "found again in the list";
    const CShiftInfo* paris = list.FindShiftInfo(8903);
    ASSERT_NE(paris, nullptr);
    EXPECT_EQ(paris->name, "Paris");
    // This is the built-in value, 2 degrees 20 minutes 14.025 seconds. It differs from the 13.95
    // seconds of the file line used above, so it also tells which source answered.
    EXPECT_NEAR(paris->value, 2.33722917, 1e-8);

    // Starting from 0 shows that a failed lookup writes -1 to both outputs instead of leaving them
    // alone.
    std::int32_t id = 0, method = 0;
    EXPECT_FALSE(list.GetShiftIdAndMethod(12345, id, method));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(method, -1);
    EXPECT_TRUE(list.GetShiftIdAndMethod(52, id, method));
    EXPECT_EQ(method, 5);
    // The flag selects the long text. Without it shift 52 gives a short name, while a prime
    // meridian gives its own name.
    EXPECT_EQ(GetShiftText(list, 52, 5, false), "RDNAPTRANS");
    EXPECT_EQ(GetShiftText(list, 52, 5, true), "ETRS89 to RD (RDNAPTRANS 2004)");
    EXPECT_EQ(GetShiftText(list, 8903, 8900, false), "Paris");
}

// Each catalogue reads by default the shipped file of its kind, from the catalogue folder.
TEST(ShippedCatalogues, AreWhereTheCataloguesLookByDefault)
{
    namespace fs = std::filesystem;
    const std::pair<std::string, const char*> cases[] = {
        {CDatumList::DefaultPath(), "DATUM.DAT"},
        {CSpheroidList::DefaultPath(), "SPHEROID.DAT"},
        {CShiftList::DefaultPath(), "DATUMSHIFTS.DAT"},
    };
    for (const auto& [path, shipped] : cases) {
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(ClassicCatalogueFolder())) << path;
        EXPECT_EQ(fs::path(path).filename(), shipped);
        // Presence is checked through ShippedFile, since the shift catalogue may be one the build
        // generates in another folder.
        EXPECT_TRUE(fs::is_regular_file(ShippedFile(shipped))) << shipped;
    }
}

// The shipped catalogues read without errors and refer to each other consistently.
TEST(ShippedCatalogues, AreConsistent)
{
    CSpheroidList spheroids;
    CDatumList datums;
    CShiftList shifts;
    ASSERT_TRUE(spheroids.Load(ShippedFile("SPHEROID.DAT")));
    ASSERT_TRUE(datums.Load(ShippedFile("DATUM.DAT")));
    ASSERT_TRUE(shifts.Load(ShippedFile("DATUMSHIFTS.DAT")));
    EXPECT_TRUE(spheroids.Errors().empty());
    EXPECT_TRUE(datums.Errors().empty());
    EXPECT_TRUE(shifts.Errors().empty());
    EXPECT_GE(spheroids.Entries().size(), 10u);
    EXPECT_GE(datums.Entries().size(), 10u);
    EXPECT_GE(shifts.Entries().size(), 10u);

    std::set<std::int32_t> ids;
    for (const CDatumInfo& d : datums.Entries()) {
        EXPECT_NE(spheroids.FindById(d.spheroidId), nullptr) << d.name;
        // The insert reports false for an id already seen, which catches two datums with the same
        // number.
        EXPECT_TRUE(ids.insert(d.id).second) << d.name;
    }
    for (const CShiftInfo& s : shifts.Entries()) {
        EXPECT_NE(spheroids.FindById(s.firstSpheroidId), nullptr) << s.name;
        EXPECT_NE(spheroids.FindById(s.secondSpheroidId), nullptr) << s.name;
        EXPECT_TRUE(s.hasParameters) << s.name;
        // Built-in shifts answer for ids that are not listed, so a shipped entry reusing such an
        // id would stand in for the built-in one.
        EXPECT_FALSE(IsBuiltInShiftCode(s.id) || IsMeridianShiftId(s.id)) << s.name;
    }
    // The spheroids that the built-in shifts name.
    const std::pair<int, const char*> builtIn[] = {{1, "Airy 1830"}, {2, "Bessel 1841"}, {7, "International 1924"},
                                                   {23, "WGS 84"},   {24, "GRS 1980"},   {30, "Airy Modified 1849"}};
    for (const auto& [id, name] : builtIn)
        EXPECT_EQ(spheroids.FindById(id)->name, name);
    EXPECT_EQ(spheroids.FindByAxes(6378137.0, 298.257223563)->id, 23);
    EXPECT_EQ(spheroids.FindById(7030)->id, 23) << "the EPSG code is the alias";
    EXPECT_EQ(datums.FindById(6326)->name, "WGS 84");
}

}  // namespace

// The pair comes from the entry's name, split at " to " after outer blanks and a closing number
// such as "(20)" are dropped. There is no pair if the entry has no published parameters, the name
// has no " to ", or nothing stands before it.
TEST(ShiftCatalogue, APublishedTransformationNamesItsTwoDatums)
{
    const struct {
        const char* name;
        bool published;
        const char* from;  // null: no datum pair
        const char* to;
    } rows[] = {
        {"ED50 to WGS 84 (1)", true, "ED50", "WGS 84"},
        {"Pulkovo 1942 to WGS 84 (20)", true, "Pulkovo 1942", "WGS 84"},
        {"  OSGB36 to WGS 84  ", true, "OSGB36", "WGS 84"},
        {"ED50 to WGS 84 (1)", false, nullptr, nullptr},  // a method entry, not a published one
        {"Helmert 7-Parameter Transformation", true, nullptr, nullptr},
        {" to WGS 84 (1)", true, nullptr, nullptr},
    };
    for (const auto& r : rows) {
        CShiftInfo e;
        e.name = r.name;
        e.hasParameters = r.published;
        std::string from, to;
        ASSERT_EQ(PublishedShiftDatums(e, from, to), r.from != nullptr) << r.name;
        if (r.from) {
            EXPECT_EQ(from, r.from);
            EXPECT_EQ(to, r.to);
        }
    }
    // Unlike the list's name search, this comparison ignores blanks inside the name as well as
    // case. Names that are empty or blank never match, not even each other, so two unnamed datums
    // are not taken for the same one.
    EXPECT_TRUE(SameDatumName("WGS 84", "wgs84"));
    EXPECT_TRUE(SameDatumName("Pulkovo 1942", "PULKOVO1942"));
    EXPECT_FALSE(SameDatumName("ED50", "ED87"));
    EXPECT_FALSE(SameDatumName("", " "));
}
