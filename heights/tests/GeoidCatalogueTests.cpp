/*
 * Checks the geoid vocabulary, the model descriptions, the grid header readers, the model lists
 * and the file lookups against small files and catalogues made on the spot. Tests that need files
 * create a folder, and most of these point the data folders at it and put models into a
 * CatalogueScope before calling the code. The data folders are shared state that outlives a test,
 * so those tests clear them before deleting their folder. Expected ids and flags depend on which
 * catalogue files were really created.
 */
#include "GeoidTestSupport.h"

#include "database/codecs/GeodeticRecords.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "heights/geoid/GeoidList.h"
#include "heights/geoid/GeoidVocabulary.h"

#include <gtest/gtest.h>

using namespace GeoidTest;
namespace fs = std::filesystem;

TEST(GeoidVocabulary, CodesKeywordsAndPredicates)
{
    EXPECT_EQ(ParseGeoidFormat("LLLLDD"), 11);
    EXPECT_EQ(ParseGeoidFormat("ostn02"), 23);
    // Code 31 is also what LineFormatFromExtension returns for this extension.
    EXPECT_EQ(ParseGeoidFormat("pro"), 31);  // the line format comes first
    EXPECT_EQ(ParseGeoidFormat("nothing"), -1);
    EXPECT_EQ(ParseGeoidMethod("TIN"), 32);
    EXPECT_EQ(ParseGeoidStatus("Invalid"), 3);
    EXPECT_EQ(ParseGeoidUnit("meters"), 2);
    EXPECT_EQ(ParseGeoidFileType("text"), 0x4000);
    EXPECT_EQ(ParseGeoidDatum(""), 0);
    EXPECT_EQ(ParseGeoidDatum("grs80"), -3);
    EXPECT_EQ(GeoidFormatText(13).text, "binary (National Geodetic Survey, Silver Spring, MD, USA)");
    EXPECT_EQ(GeoidMethodText(31).text, "VuvuvEzuza project support");
    EXPECT_EQ(GeoidDatumText(-2).text, "WGS84 Datum");
    // Code 28 must have a text, while the unknown code 99 must still return an entry, one with an
    // empty keyword, instead of failing.
    EXPECT_FALSE(GeoidFormatText(28).text.empty());
    EXPECT_TRUE(GeoidFormatText(99).keyword.empty());

    // The second argument can overturn the datum: -3 passes with false and fails with true. Datum
    // 0 is not continental with either value.
    EXPECT_TRUE(IsWgs84FileDatum(-3, false));
    EXPECT_FALSE(IsWgs84FileDatum(-3, true));
    EXPECT_FALSE(IsContinentalFileDatum(0, false));
    EXPECT_FALSE(IsContinentalFileDatum(0, true));
    EXPECT_TRUE(IsContinentalFileDatum(-2, false));
    EXPECT_FALSE(IsUsableStatus(-1));
    EXPECT_TRUE(IsUsableStatus(1));
    EXPECT_TRUE(IsGeographicGridFormat(28));
    EXPECT_FALSE(IsGeographicGridFormat(20));
    EXPECT_TRUE(IsProjectedGridFormat(26));
    EXPECT_TRUE(IsLineFormat(35));
    EXPECT_TRUE(IsTinFormat(42));
    EXPECT_TRUE(IsProjectModelMethod(31));
    // The extension is matched in upper case too, and only in the last path component, so the
    // folder "dir.pro" below does not count.
    EXPECT_TRUE(IsProjectFileName("C:\\a\\b.PRO"));
    EXPECT_FALSE(IsProjectFileName(""));
    EXPECT_FALSE(IsProjectFileName("dir.pro/file"));
}

TEST(GeoidInfo, BuiltInsDefaultsAndLibraryEntries)
{
    const fs::path folder = NewFolder("info");
    SetGeoidDataFolders({folder.string()});
    fs::create_directories(folder / "Geoid");
    // One byte is enough for the file to be found but not for a header to be read, which keeps the
    // catalogue's mask in force.
    std::ofstream(folder / "Geoid" / "north.gtx") << "x";
    GeoidModelParameters level = Model(1500, "D:\\models\\north.gtx");
    level.areaName = "North Sea";
    level.hasStDev = true;
    level.stDev = 0.04;
    level.hasMask = true;
    level.mask = -88.5;
    level.wgs84Ellipsoid = true;
    GeoidModelParameters aus = Model(7, "", 13);
    aus.formatCode = LibraryGeoidFormatCode("ausgeoid");
    aus.interpolationCode = 2;
    aus.grs80Ellipsoid = true;
    CatalogueScope scope({level, aus, Model(1000, "x.gtx"), Model(4, "/m/five.bin", 0, 1)});

    // None of these ids is in the catalogue or built in. Each must fall back to the ellipsoid
    // entry with id 0, and -999 marks the grid size as unset.
    for (int id : {-5, 2500, 999}) {
        const CGeoidInfo e(id);
        EXPECT_EQ(e.id, 0) << id;
        EXPECT_EQ(e.GeoidName, "Datum Ellipsoid");
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.GridRows, -999);
    }
    const CGeoidInfo manual(1);
    EXPECT_EQ(manual.DatumName, "Manual Height Offset");
    EXPECT_EQ(manual.ShortName, "Manual Offset");
    EXPECT_DOUBLE_EQ(manual.StDev, 0.1);
    const CGeoidInfo local(900);
    // These are the codes the vocabulary test ties to words: 32 is the method "TIN", 42 a TIN
    // format and unit 2 "meters".
    EXPECT_EQ(local.CalcOption, 32);
    EXPECT_EQ(local.FileOption, 42);
    EXPECT_EQ(local.FileUnit, 2);
    EXPECT_EQ(local.FileType, 0x8000);
    EXPECT_DOUBLE_EQ(local.StDev, 0.05);
    EXPECT_TRUE(IsBuiltInGeoidModelId(1900));
    EXPECT_FALSE(IsBuiltInGeoidModelId(2));

    const CGeoidInfo n(1500);
    EXPECT_TRUE(n.IsId(1500));
    EXPECT_EQ(n.status, 1);
    EXPECT_EQ(n.FileOption, 28);
    EXPECT_EQ(n.FileUnit, 0);
    // The two ellipsoid switches of the catalogue entries show up as file datums: wgs84Ellipsoid
    // as -2 here, grs80Ellipsoid as -3 for model 7.
    EXPECT_EQ(n.FileDatum, -2);
    // Built from the file name without its extension and the area name; model 7 has no file and
    // shows its name instead.
    EXPECT_EQ(n.ShortName, "north (North Sea)");
    EXPECT_EQ(n.GeoidName, "Model 1500");
    // The catalogue names a folder on drive D, but the file is found by its name in the Geoid
    // subfolder of the data folder.
    EXPECT_EQ(n.GeoidFile, (folder / "Geoid" / "north.gtx").string());
    EXPECT_DOUBLE_EQ(n.Mask, -88.5);  // the file is too short for a header
    EXPECT_DOUBLE_EQ(n.StDev, 0.04);

    const CGeoidInfo a(7);
    EXPECT_EQ(a.FileOption, 10);
    EXPECT_EQ(a.CalcOption, 32);
    EXPECT_EQ(a.FileDatum, -3);
    EXPECT_EQ(a.ShortName, "Model 7");                                            // no file: the name
    EXPECT_EQ(CGeoidInfo(1000).DatumName, "No Height Level Correction Applied");  // a library 1000 is the built-in
    EXPECT_EQ(CGeoidInfo(4).CalcOption, 11);
    // Deviations combine as the root of the sum of squares: 0.1 for the manual offset and 0.04 for
    // model 1500 give the root of 0.0116, about 0.108.
    EXPECT_NEAR(GetCombinedGeoidModelStDev(1, 1500), std::sqrt(0.01 + 0.0016), 1e-12);
    SetGeoidDataFolders({});
    fs::remove_all(folder);
}

TEST(GeoidInfo, GridHeadersOfTheModelFormats)
{
    const fs::path folder = NewFolder("headers");
    // Axis 1 is the latitude or first coordinate, axis 2 the longitude or second. A rejected
    // header with rows 0 is checked only for its result and byte order.
    struct Case {
        const char* name;
        int format;
        Bytes bytes;
        bool ok;
        double min1, max1, step1, min2, max2, step2;
        int rows, cols, byteOrder;
    };
    Bytes gtx;
    // Origin, steps and counts are stored and the maximum is derived: -90 + 180 * 1 = 90 and -180
    // + 360 * 1 = 180.
    gtx.f64(-90).f64(-180).f64(1).f64(1).i32(181).i32(361);
    Bytes gtxBig{{}, true};
    gtxBig.f64(-90).f64(-180).f64(1).f64(1).i32(181).i32(361);
    Bytes own;
    // Extents and steps are in seconds of arc and no counts are stored. They follow as (55 - 50) /
    // 0.25 + 1 = 21 rows and (8 - 2) / 0.5 + 1 = 13 columns.
    own.f32(50 * 3600.f).f32(55 * 3600.f).f32(0.25f * 3600).f32(2 * 3600.f).f32(8 * 3600.f).f32(0.5f * 3600);
    Bytes lllldd;
    // The same grid as above, but with both steps after the four limits, so a reader that mixed up
    // formats 10 and 11 would fail here.
    lllldd.f32(50 * 3600.f).f32(55 * 3600.f).f32(2 * 3600.f).f32(8 * 3600.f).f32(0.25f * 3600).f32(0.5f * 3600);
    Bytes ngs;
    // 350 + 8 * 0.25 = 352: the eastern limit is the plain sum and is not wrapped at 360.
    ngs.f64(40).f64(350).f64(0.5).f64(0.25).i32(5).i32(9).i32(1);
    Bytes ngsBig{{}, true};
    ngsBig.f64(40).f64(350).f64(0.5).f64(0.25).i32(5).i32(9).i32(1);
    Bytes nga;
    // 34560 is 4 * 8640, and the case expects 8640 steps round the full circle: 8640 + 1 columns
    // and 8640 / 2 + 1 = 4321 rows from pole to pole. The value 4000 below must be refused.
    nga.i32(34560);
    Bytes ngaBad;
    ngaBad.i32(4000);
    Bytes nrcan;
    // Limits and steps are whole seconds of arc: 1800 is 0.5 degrees and 3600 is 1 degree, giving
    // 5 / 0.5 + 1 = 11 rows and 10 / 1 + 1 = 11 columns.
    nrcan.i32(40 * 3600)
        .i32(45 * 3600)
        .i32(-80 * 3600)
        .i32(-70 * 3600)
        .u16(1800)
        .u16(3600)
        .i16(0)
        .i16(0)
        .f64(1000)
        .i16(4);
    Bytes surfer;
    // Columns come before rows and x before y, so the reader has to exchange the axes. Steps come
    // from the counts: (52 - 50) / (3 - 1) = 1 and (10 - 0) / (5 - 1) = 2.5.
    surfer.text("DSBB").i16(5).i16(3).f64(0).f64(10).f64(50).f64(52).f64(0).f64(0);
    Bytes surferOneRow;
    // One row leaves no interval to divide the extent by, so the header must be refused.
    surferOneRow.text("DSBB").i16(5).i16(1).f64(0).f64(10).f64(50).f64(52).f64(0).f64(0);
    Bytes ife;
    // Each value is a triple of degrees, minutes and seconds; 0, 15, 0 is the 0.25 degree step and
    // 0, 30, 0 the 0.5 degree one.
    for (int v : {50, 0, 0, 55, 0, 0, 2, 0, 0, 8, 0, 0, 0, 15, 0, 0, 30, 0})
        ife.i32(v);
    Bytes eednnd;
    // Limits of a projected grid are taken as they stand, without the division by 3600 used for
    // formats 10 and 11.
    eednnd.f32(1000).f32(2000).f32(100).f32(5000).f32(5500).f32(50);

    // A byte order of -1 is expected for b.gtx, which reads well, and also for the refused gb.ngs
    // and x.nga, so the flag alone does not show that a header was accepted.
    std::vector<Case> cases = {
        {"a.gtx", 28, gtx, true, -90, 90, 1, -180, 180, 1, 181, 361, 0},
        {"b.gtx", 28, gtxBig, true, -90, 90, 1, -180, 180, 1, 181, 361, -1},
        {"own.bin", 10, own, true, 50, 55, 0.25, 2, 8, 0.5, 21, 13, 0},
        {"ll.bin", 11, lllldd, true, 50, 55, 0.25, 2, 8, 0.5, 21, 13, 0},
        {"g.ngs", 13, ngs, true, 40, 42, 0.5, 350, 352, 0.25, 5, 9, 0},
        {"gb.ngs", 13, ngsBig, false, 0, 0, 0, 0, 0, 0, 0, 0, -1},
        {"w.nga", 16, nga, true, -90, 90, 360.0 / 8640, 0, 360, 360.0 / 8640, 4321, 8641, 0},
        {"x.nga", 16, ngaBad, false, -90, 90, 0, 0, 360, 0, -999, -999, -1},
        {"c.byn", 17, nrcan, true, 40, 45, 0.5, -80, -70, 1, 11, 11, 0},
        {"s.grd", 19, surfer, true, 50, 52, 1, 0, 10, 2.5, 3, 5, 0},
        {"s1.grd", 19, surferOneRow, false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"i.ife", 12, ife, true, 50, 55, 0.25, 2, 8, 0.5, 21, 13, 0},
        {"e.bin", 20, eednnd, true, 1000, 2000, 100, 5000, 5500, 50, 11, 11, 0},
    };
    for (Case& c : cases) {
        WriteBytes(folder / c.name, c.bytes.data);
        CGeoidInfo e;
        e.FileOption = c.format;
        e.GeoidFile = (folder / c.name).string();
        EXPECT_EQ(e.ReadGridHeader(), c.ok) << c.name;
        // Must run before the counts are compared, as several of these headers store none.
        e.UpdateGridSize();
        EXPECT_EQ(e.ByteOrderFlag, c.byteOrder) << c.name;
        // x.nga is refused too but goes on, because its row count of -999 asks for the remaining
        // fields to be compared.
        if (!c.ok && c.rows == 0)
            continue;
        EXPECT_NEAR(e.GridMin1, c.min1, 1e-9) << c.name;
        EXPECT_NEAR(e.GridMax1, c.max1, 1e-9) << c.name;
        EXPECT_NEAR(e.GridStep1, c.step1, 1e-9) << c.name;
        EXPECT_NEAR(e.GridMin2, c.min2, 1e-9) << c.name;
        EXPECT_NEAR(e.GridMax2, c.max2, 1e-9) << c.name;
        EXPECT_NEAR(e.GridStep2, c.step2, 1e-9) << c.name;
        EXPECT_EQ(e.GridRows, c.rows) << c.name;
        EXPECT_EQ(e.GridCols, c.cols) << c.name;
    }
    // NRCan: factor and mask; GTX: the vertcon rule.
    CGeoidInfo n;
    n.FileOption = 17;
    n.GeoidFile = (folder / "c.byn").string();
    n.ReadGridHeader();
    // The header holds 1000 and the factor is its reciprocal.
    EXPECT_DOUBLE_EQ(n.Factor, 0.001);
    EXPECT_DOUBLE_EQ(n.Mask, 9.999);
    // The bytes are the same as in a.gtx, which leaves the file name to mark this grid for the
    // vertcon rule.
    WriteBytes(folder / "MyVCNgrid.gtx", gtx.data);
    CGeoidInfo v;
    v.FileOption = 28;
    v.GeoidFile = (folder / "MyVCNgrid.gtx").string();
    v.ReadGridHeader();
    EXPECT_DOUBLE_EQ(v.Factor, -0.001);
    EXPECT_DOUBLE_EQ(v.Mask, -88.8888);
    v.ReadGridHeader();
    EXPECT_DOUBLE_EQ(v.Factor, -0.001);  // not twice
    // A short own header keeps the extents but sets the layout.
    WriteBytes(folder / "short.bin", {1, 2, 3});
    CGeoidInfo s;
    s.FileOption = 25;
    s.GeoidFile = (folder / "short.bin").string();
    // A true result does not prove that extents were read: three bytes cannot hold even one float,
    // and the call still succeeds.
    EXPECT_TRUE(s.ReadGridHeader());
    EXPECT_EQ(s.AxisFlag, 1);
    EXPECT_DOUBLE_EQ(s.GridMin1, -90.0);
    // Unknown formats and a missing file.
    s.FileOption = 42;
    EXPECT_FALSE(s.ReadGridHeader());
    s.FileOption = 28;
    s.GeoidFile = (folder / "none.gtx").string();
    std::string error;
    EXPECT_FALSE(s.ReadGridHeader(&error));
    EXPECT_NE(error.find("none.gtx"), std::string::npos);
    fs::remove_all(folder);
}

TEST(GeoidList, IterationFiltersAndFillers)
{
    const fs::path folder = NewFolder("list");
    SetGeoidDataFolders({folder.string()});
    fs::create_directories(folder / "Geoid");
    std::ofstream(folder / "Geoid" / "five.gtx") << "x";
    // Only five.gtx exists on disk. Model 2000 appears in none of the lists below, and 900 is
    // listed once although it is both built in and in the catalogue.
    CatalogueScope scope({Model(5, "five.gtx"), Model(6, "six.gtx"), Model(1001, ""), Model(1002, "lvl.gtx"),
                          Model(900, "x.zgf"), Model(2000, "")});

    // The list is a cursor: First has to come before Next, and an id that fails IsValidId ends the
    // walk.
    auto ids = [](int kind, int first, int only, bool usable) {
        CGeoidList list(kind, first, only, usable);
        std::vector<int> out;
        for (int id = list.First(); CGeoidList::IsValidId(id); id = list.Next())
            out.push_back(id);
        return out;
    };
    // Kind 0 lists ids below 1000, kind 1 those from 1000 and kind 2 both. The second argument is
    // the lowest id wanted, so 2 skips the entries 0 and 1. Id 1000 is listed for kind 1 but not
    // for kind 2.
    EXPECT_EQ(ids(0, 0, -1, false), (std::vector<int>{0, 1, 5, 6, 900}));
    EXPECT_EQ(ids(0, 1, -1, false), (std::vector<int>{1, 5, 6, 900}));
    EXPECT_EQ(ids(0, 2, -1, false), (std::vector<int>{5, 6, 900}));
    EXPECT_EQ(ids(2, 0, -1, false), (std::vector<int>{0, 1, 5, 6, 900, 1001, 1002, 1900}));
    EXPECT_EQ(ids(1, 1000, -1, false), (std::vector<int>{1000, 1001, 1002, 1900}));
    EXPECT_EQ(ids(1, 1001, -1, false), (std::vector<int>{1001, 1002, 1900}));
    // Limiting the list to model 5 drops model 6, while the built-in 0, 1 and 900 remain.
    EXPECT_EQ(ids(0, 0, 5, false), (std::vector<int>{0, 1, 5, 900}));
    // Usable only: six.gtx and lvl.gtx are missing; a model without file stays.
    EXPECT_EQ(ids(2, 0, -1, true), (std::vector<int>{0, 1, 5, 900, 1001, 1900}));
    EXPECT_EQ(ids(5, 0, -1, false), std::vector<int>{});

    GeoidComboEntries box;
    EXPECT_FALSE(FillGeoidModelCombo(nullptr, 0, -1, false, false));
    ASSERT_TRUE(FillGeoidModelCombo(&box, 1, -1, false, true));
    EXPECT_EQ(box.front(), (GeoidComboEntry{"Manual Height Offset", 1}));
    EXPECT_EQ(box[1], (GeoidComboEntry{"Model 5", 5}));
    // The same box is filled again; a level entry at the front shows that the old entries were
    // replaced, not added to.
    ASSERT_TRUE(FillLevelModelCombo(&box, 1000, -1, false, false));
    EXPECT_EQ(box.front(), (GeoidComboEntry{"No Level Correction", 1000}));
    {
        // Hides the catalogue above until the end of this block. Model 7 is not in it, so the
        // limit matches nothing.
        CatalogueScope none({});
        ASSERT_TRUE(FillGeoidModelCombo(&box, 2, 7, false, true));
        ASSERT_EQ(box.size(), 1u);  // only 900 stays: the built-ins are fixed
        EXPECT_EQ(box[0].data, 900);
        ASSERT_TRUE(FillHeightModelCombo(&box, 2, -1, false, false));
        EXPECT_EQ(box[0].data, 900);
    }

    // Model files of a folder, never by changing the current folder.
    const fs::path cwd = fs::current_path();
    fs::create_directories(folder / "files");
    std::ofstream(folder / "files" / "b.zgfvom") << "x";
    // Created after b and with an upper-case extension, to show that the order does not come from
    // creation and that the extension matches in either case.
    std::ofstream(folder / "files" / "a.ZGFVOM") << "x";
    std::ofstream(folder / "files" / "c.pro") << "x";
    ASSERT_TRUE(FillModelFileCombo(&box, (folder / "files").string(), {"pro", "zgfvom"}, nullptr));
    // Entries follow the order of the extensions asked for, then the file names, and their data
    // counts from 1 across all extensions.
    EXPECT_EQ(box, (GeoidComboEntries{{"c.pro", 1}, {"a.ZGFVOM", 2}, {"b.zgfvom", 3}}));
    GeoidModelFolders project;
    // This folder was never created. The call still succeeds and leaves one entry with data -1, so
    // a caller has to check the data before using a selection.
    ASSERT_TRUE(FillModelFileCombo(&box, (folder / "empty").string(), {"pro"}, &project));
    EXPECT_EQ(box, (GeoidComboEntries{{"No height model files available", -1}}));
    ASSERT_TRUE(FillModelFileCombo(&box, "", {"pro"}, nullptr));
    EXPECT_EQ(box, (GeoidComboEntries{{"No Files Found", -1}}));
    EXPECT_EQ(fs::current_path(), cwd);
    SetGeoidDataFolders({});
    fs::remove_all(folder);
}

TEST(GeoidList, CaptionsResolutionAndChecks)
{
    const fs::path folder = NewFolder("checks");
    SetGeoidDataFolders({folder.string()});
    fs::create_directories(folder / "Geoid");
    fs::create_directories(folder / "project" / "Geoid");
    std::ofstream(folder / "Geoid" / "five.gtx") << "x";
    std::ofstream(folder / "project" / "Geoid" / "site.zgfvom") << "x";
    GeoidModelParameters dash = Model(5, "five.gtx");
    dash.name = "Region - Five";
    CatalogueScope scope({dash, Model(6, "six.gtx"), Model(1002, "lvl.gtx")});
    GeoidModelFolders project;
    project.projectFolder = (folder / "project").string();

    // The text before " - " in the model's name is kept and the file name replaces the rest. Model
    // 1 has no such prefix and shows the file name alone.
    EXPECT_EQ(FormatGeoidModelCaption(5, "D:\\x\\file.gtx", true), "Region - file.gtx");
    EXPECT_EQ(FormatGeoidModelCaption(1, "/x/file.gtx", true), "file.gtx");
    EXPECT_EQ(FormatGeoidModelCaption(1, "", false), "Manual Offset");

    // The string is both input and output: the old folder is dropped, .pro becomes .zgfvom and the
    // file is found in the project's Geoid folder.
    std::string file = "C:\\old\\site.pro";
    EXPECT_EQ(ResolveGeoidModelFile(900, file, &project, 0), 0);
    EXPECT_EQ(file, (folder / "project" / "Geoid" / "site.zgfvom").string());
    file = "SITE.ZGFVOM";  // a name from Windows in other letter case
    EXPECT_EQ(ResolveGeoidModelFile(900, file, &project, 0), 0);
    EXPECT_EQ(file, (folder / "project" / "Geoid" / "site.zgfvom").string());
    file = "other.pro";
    // Not found gives 0x400, yet the name has already been changed to the new extension.
    EXPECT_EQ(ResolveGeoidModelFile(900, file, &project, 0), 0x400);
    EXPECT_EQ(file, "other.zgfvom");
    file.clear();
    EXPECT_EQ(ResolveGeoidModelFile(900, file, &project, 0), 0);

    EXPECT_EQ(CheckHeightModels(1, 1000, "", "", &project, 1), 0);
    EXPECT_EQ(CheckHeightModels(2, 1000, "", "", &project, 0), 0x4);
    EXPECT_EQ(CheckHeightModels(5, 1000, "", "", &project, 2), 0x4);
    // Results are sums of bits: 0x400 for a missing model file, 0x40 for a geoid model not in the
    // catalogue and 0x80 for such a level model. Bit 0x4 is common to the calls from model 2 down
    // to the end of this block.
    EXPECT_EQ(CheckHeightModels(6, 1000, "", "", &project, 2), 0x404);
    EXPECT_EQ(CheckHeightModels(7, 1000, "", "", &project, 2), 0x44);
    EXPECT_EQ(CheckHeightModels(1, 1500, "", "", &project, 2), 0x84);
    EXPECT_EQ(CheckHeightModels(900, 1000, "site.zgfvom", "", &project, 2), 0x4);
    EXPECT_EQ(CheckHeightModels(900, 1000, "gone.zgfvom", "", &project, 2), 0x404);

    std::string message;
    // This form reports the file problem without the 0x4 bit seen above.
    EXPECT_EQ(CheckHeightModelFiles(1, 1002, "", "", &project, message, 2), 0x400);
    EXPECT_NE(message.find("Geoid file lvl.gtx was not found"), std::string::npos);
    const std::string tail = "Survey Datum will be used for Chart Datum or Mean Water Level Model.\n\nPlease verify";
    EXPECT_NE(message.find(tail), std::string::npos);
    // The message still holds the previous text, so the empty result checked next shows that the
    // call clears it.
    EXPECT_EQ(CheckHeightModelFiles(1, 1500, "", "", &project, message, 2), 0x80);
    EXPECT_EQ(message, "");

    // The record form checks the reference's model codes, not the datum ids beside them.
    struct ReferenceCase {
        std::int32_t fileDatum, geoidModel, levelModel;
        int flags;
    };
    for (const ReferenceCase& c :
         {ReferenceCase{1, 6, 1000, 0x404}, ReferenceCase{6, 0, 1000, 0}, ReferenceCase{1500, 1, 1500, 0x84}}) {
        Zel::geo2::codecs::HeightReferenceRecord r;
        r.geoidFileDatum = r.levelFileDatum = c.fileDatum;
        r.geoidModel = c.geoidModel;
        r.levelModel = c.levelModel;
        // The check receives a bare pointer without a length, so the buffer must have the full
        // record size.
        std::vector<std::uint8_t> reference(Zel::geo2::codecs::HeightReferenceRecord::kSize, 0);
        r.WriteTo(reference);
        EXPECT_EQ(CheckHeightModels(reference.data(), &project, 2), c.flags) << c.geoidModel << " " << c.levelModel;
    }

    // Checking one model uses the same bits: 0x40 when it is not in the catalogue, 0x400 when its
    // file is missing.
    EXPECT_EQ(CheckGeoidModelFile(7, "", &project, 0), 0x40);
    EXPECT_EQ(CheckGeoidModelFile(6, "", &project, 0), 0x400);
    EXPECT_EQ(CheckGeoidModelFile(5, "", &project, 0), 0);
    EXPECT_EQ(CheckGeoidModelFile(900, "gone.zgfvom", &project, 0), 0x400);
    SetGeoidDataFolders({});
    fs::remove_all(folder);
}

TEST(GeoidFiles, PathsOfMessagesAndLookups)
{
    // Root and file name stay, and the dots use the path's own kind of separator. A relative path
    // is reduced to its file name.
    EXPECT_EQ(AbbreviatePath("C:\\a\\b\\c\\model.gtx"), "C:\\...\\model.gtx");
    EXPECT_EQ(AbbreviatePath("/usr/share/proj/egm96_15.gtx"), "/.../egm96_15.gtx");
    EXPECT_EQ(AbbreviatePath("dir/model.gtx"), "model.gtx");
    EXPECT_EQ(AbbreviatePath("model.gtx"), "model.gtx");
    // A file that is not found comes back as its bare name, not as an empty string.
    EXPECT_EQ(LocateGeoidModelFileInDataFolders("C:\\x\\Plug.DLL", ""), "Plug.DLL");
    EXPECT_EQ(LocateGeoidModelFile("", nullptr), "");
    // The dot belongs to the folder, so the extension is appended and nothing is replaced.
    EXPECT_EQ(ReplaceGeoidFileExtension("a.b/c", "zgf"), "a.b/c.zgf");
}
