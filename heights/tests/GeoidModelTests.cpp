/*
 * Drives CGeoidModel through its whole life: small model files are written byte by byte, read with
 * ReadModel or LoadModel, asked for heights, written out and loaded again. The expected heights
 * can be worked out by hand from the node values. A catalogue entry must be installed before a
 * model with its id is built, because method and file name come from there. GetHeight subtracts
 * its third argument from the model value and answers -999.0 where it has none, so a zero third
 * argument shows the bare model value.
 */
#include "tamsora/TestPaths.h"
#include "GeoidTestSupport.h"

#include "heights/geoid/GeoidImport.h"
#include "heights/geoid/GeoidModel.h"
#include "heights/geoid/GeoidPlugins.h"
#include "heights/geoid/GeoidTin.h"
#include "heights/geoid/GeoidVocabulary.h"

#include "cad/geometry/zgf/ZgfWriter.h"
#include "cad/geometry/FourCC.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/WriteFault.h>

#include <cmath>
#include <random>

#if __has_include(<proj.h>)
#include <proj.h>
// Stays undefined without the PROJ header; an undefined name counts as 0 in the #if below, so only
// the peer comparison drops out.
#define HEIGHTS_TESTS_HAVE_PROJ 1
#endif

using namespace GeoidTest;
namespace fs = std::filesystem;

namespace {

const std::string kEgm96 = "/usr/share/proj/egm96_15.gtx";

// A catalogue entry for importing `data` of layout `dataOption`.
GeoidModelParameters Source(int code, int dataOption, int dataType, const std::string& data, int method = 10)
{
    // Method 11 is reached through interpolation code 1, the default 10 through code 0. The model
    // file stays empty since an import reads dataFile.
    GeoidModelParameters p = Model(code, "", 0, method == 11 ? 1 : 0);
    p.dataOption = dataOption;
    p.dataType = dataType;
    p.dataFile = data;
    p.dataUnit = 0;
    return p;
}

// NGS grid over 40..41 N by 0.5 and 10..11.5 E by 0.5, value 10 * row + column, rows from the south.
Bytes NgsGrid()
{
    // The header takes 44 bytes (four doubles, three int32) in the order south, west, latitude
    // step, longitude step, rows, columns, byte-order flag. The values run from 0 at 40 N 10 E to
    // 23 at 41 N 11.5 E.
    Bytes b;
    b.f64(40).f64(10).f64(0.5).f64(0.5).i32(3).i32(4).i32(1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            b.f32(static_cast<float>(10 * r + c));
    return b;
}

std::vector<std::string> Lines(const fs::path& path)
{
    // getline removes the line feed only, so a carriage return stays at the end of the line and
    // can be checked. A file that cannot be opened gives an empty list.
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

}  // namespace

TEST(GeoidModel, Egm96AgreesWithProjVgridshift)
{
    if (!fs::exists(kEgm96))
        TAMSORA_ORACLE_MISSING(kEgm96 << " missing");
    CatalogueScope scope({Model(5, "egm96_15.gtx", 9, 0)});
    // With false as the last argument the model is not ready yet and LoadModel has to follow; the
    // tests that pass true expect a valid model straight from the constructor.
    CGeoidModel model(5, 0, -1, "", 0.0, 0.0, false);
    ASSERT_TRUE(model.LoadModel(-1, -1, kEgm96, 0.0, 0.0, -1));
    ASSERT_TRUE(model.IsValid());
    EXPECT_FALSE(model.UsesGridCoordinates());
    // The file is big-endian; it is read node by node, never into memory.
    EXPECT_EQ(model.Grid()->byteOrder, -1);
    EXPECT_FALSE(model.Grid()->HasValues());
    // At a quarter of a degree 180 degrees need 180 / 0.25 + 1 = 721 rows, both poles included,
    // while 360 degrees need 1440 columns, because the column at the full circle would repeat the
    // first.
    EXPECT_EQ(model.Grid()->nodes1, 721);
    EXPECT_EQ(model.Grid()->nodes2, 1440);
#if HEIGHTS_TESTS_HAVE_PROJ
    PJ_CONTEXT* context = proj_context_create();
    // With multiplier 1 the forward operation adds the grid value to the input height, so a height
    // of 0 returns the grid value itself, with the sign that GetHeight uses.
    PJ* peer = proj_create(context, ("+proj=vgridshift +grids=" + kEgm96 + " +multiplier=1").c_str());
    ASSERT_NE(peer, nullptr);
    // The fixed seed repeats the same points in each run, so a failure can be reproduced.
    std::mt19937_64 random(38);
    std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-90.0, 90.0);
    // The hand-picked points lie on and on both sides of the 180 degree meridian and at the pole,
    // places that random points would hardly hit.
    std::vector<std::pair<double, double>> points = {{0, 0}, {179.9, 12.3}, {-179.99, -45.1}, {180.0, 60.0}, {5, 90}};
    for (int i = 0; i < 400; ++i)
        points.emplace_back(lon(random), lat(random));
    constexpr double deg = M_PI / 180.0;
    for (const auto& [x, y] : points) {
        const double n = model.GetHeight(y, x, 0.0);
        // PROJ wants longitude first and in radians, GetHeight latitude first and in degrees; the
        // result stands in the third coordinate.
        const PJ_COORD c = proj_trans(peer, PJ_FWD, proj_coord(x * deg, y * deg, 0, 0));
        ASSERT_NE(n, -999.0) << x << " " << y;
        EXPECT_NEAR(n, c.v[2], 1e-4) << x << " " << y;
    }
    // The transformation goes before the context it was created in.
    proj_destroy(peer);
    proj_context_destroy(context);
#endif
    EXPECT_NEAR(model.GetHeight(0.0, 0.0, 10.0), 17.1616 - 10.0, 1e-3);
    EXPECT_NEAR(model.GetHeight(0.0, 360.0, 0.0), 17.1616, 1e-3);  // longitudes wrap
}

TEST(GeoidModel, ConstructionIdsAndManualModels)
{
    CatalogueScope scope({Model(5, "a.gtx"), Model(1001, "b.gtx"), Model(1500, "c.gtx")});
    // A plain id of a level entry gives kind 1 even though the second argument is 0; that argument
    // matters for packed ids.
    CGeoidModel level(1500, 0, -1, "", 0.0, 0.0, false);
    EXPECT_EQ(level.Kind(), 1);
    // One int carries two ids, the level model in the upper 16 bits and the geoid in the lower:
    // 1001 * 65536 + 5 = 65601541. The second argument picks the half, 0 for id 5 and 1 for id
    // 1001.
    const int packed = (1001 << 16) | 5;
    CGeoidModel geoid(packed, 0, -1, "", 0.0, 0.0, false);
    EXPECT_EQ(geoid.ModelId(), 5);
    EXPECT_EQ(geoid.Kind(), 0);
    CGeoidModel levelOfPair(packed, 1, -1, "", 0.0, 0.0, false);
    EXPECT_EQ(levelOfPair.ModelId(), 1001);
    EXPECT_EQ(levelOfPair.Kind(), 1);
    CGeoidModel named(5, 0, -1, "/given/name.gtx", 0.0, 0.0, false);
    EXPECT_EQ(named.ModelFile(), "a.gtx");  // a grid model takes the catalogue's file
    CGeoidModel unset(-3, 0, -1, "", 0.0, 0.0, false);
    EXPECT_EQ(unset.GetHeight(1, 2, 3), -999.0);

    CGeoidModel manual(1, 0, 0, "", 1.0, 2.5, true);
    EXPECT_TRUE(manual.IsValid());
    // 1.5 is the 2.5 given at construction less the 1.0 passed here.
    EXPECT_DOUBLE_EQ(manual.GetHeight(10, 20, 1.0), 1.5);
    CGeoidModel coefficients(5, 0, 12, "", 0.0, 0.0, false);
    // This 0.0 looks like a real height, unlike -999.0, so a caller has to ask IsValid to tell
    // them apart.
    EXPECT_EQ(coefficients.GetHeight(1, 2, 3), 0.0);  // methods not served keep the last result
    EXPECT_FALSE(coefficients.IsValid());
    // A failed load keeps id and method.
    EXPECT_FALSE(named.LoadModel(-1, -1, "/nowhere/x.gtx", 0.0, 0.0, -1));
    EXPECT_EQ(named.ModelId(), 5);
    EXPECT_EQ(named.Method(), 10);
}

TEST(GeoidModel, GridImportWriteAndLoadKeepTheOrientation)
{
    const fs::path folder = NewFolder("ngs");
    WriteBytes(folder / "grid.ngs", NgsGrid().data);
    // ReadModel gets no format argument; the layout comes from the entry's dataOption, here 13 for
    // NGS. LoadModel instead takes the format code as its last argument.
    CatalogueScope scope({Source(5, 13, 0x8000, (folder / "grid.ngs").string())});
    CGeoidModel source(5, 0, -1, "", 0.0, 0.0, false);
    ASSERT_TRUE(source.ReadModel(-1, -1, (folder / "grid.ngs").string(), 0.0, 0.0));
    ASSERT_TRUE(source.Grid()->HasValues());
    // The return value is the number of bytes written: six 4-byte limits make 24, and 3 x 4 nodes
    // of 4 bytes make 48, together 72.
    EXPECT_EQ(source.WriteModel((folder / "own.bin").string(), nullptr, 10), 24 + 4 * 12);
    EXPECT_EQ(fs::file_size(folder / "own.bin"), 24u + 4 * 12);

    CGeoidModel loaded(5, 0, -1, "", 0.0, 0.0, false);
    ASSERT_TRUE(loaded.LoadModel(-1, -1, (folder / "own.bin").string(), 0.0, 0.0, 10));
    EXPECT_EQ(loaded.Grid()->nodes1, 3);
    EXPECT_EQ(loaded.Grid()->nodes2, 4);
    // Checking each node, not just one corner, catches a grid that comes back flipped in one
    // direction or with rows and columns swapped.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(loaded.GetHeight(40 + 0.5 * r, 10 + 0.5 * c, 0.0), 10 * r + c) << r << " " << c;
    // The middle of the cell with corners 0, 1, 10 and 11 gives their mean, 5.5.
    EXPECT_DOUBLE_EQ(loaded.GetHeight(40.25, 10.25, 0.0), 5.5);

    // The NGS file itself as the model file, and the limits rule.
    CGeoidModel ngs(5, 0, -1, "", 0.0, 0.0, false);
    ASSERT_TRUE(ngs.LoadModel(-1, -1, (folder / "grid.ngs").string(), 0.0, 0.0, 13));
    // The north-east node holds 23, less the 1.0 passed as height.
    EXPECT_DOUBLE_EQ(ngs.GetHeight(41.0, 11.5, 1.0), 22.0);
    // The tolerance around the grid is a fraction of a step. 0.05 of a step below the minimum
    // (39.975) still answers with the border value, 0.11 of a step (39.945) does not, and at the
    // maximum side 0.1 of a step (11.55) is already outside.
    EXPECT_DOUBLE_EQ(ngs.GetHeight(40.0 - 0.05 * 0.5, 10.0, 0.0), 0.0);  // answered at the minimum
    EXPECT_EQ(ngs.GetHeight(40.0 - 0.11 * 0.5, 10.0, 0.0), -999.0);
    EXPECT_EQ(ngs.GetHeight(40.5, 11.5 + 0.1 * 0.5, 0.0), -999.0);

    // Sub-grid writes: inside gives the requested nodes; beyond the grid nothing is written.
    const double inside[6] = {40.5, 41.0, 0.5, 10.5, 11.0, 0.5};
    // The six numbers are minimum, maximum and step of latitude, then of longitude. 40.5..41 and
    // 10.5..11 by 0.5 give 2 x 2 nodes, so 24 + 16 = 40 bytes.
    EXPECT_EQ(source.WriteModel((folder / "part.bin").string(), inside, 10), 24 + 4 * 4);
    CGeoidModel part(5, 0, -1, "", 0.0, 0.0, false);
    ASSERT_TRUE(part.LoadModel(-1, -1, (folder / "part.bin").string(), 0.0, 0.0, 10));
    // Row 2, column 1 of the source grid holds 10 * 2 + 1 = 21, so the cut kept each value at its
    // own position.
    EXPECT_DOUBLE_EQ(part.GetHeight(41.0, 10.5, 0.0), 21.0);
    EXPECT_DOUBLE_EQ(part.GetHeight(40.5, 11.0, 0.0), 12.0);
    std::ofstream(folder / "kept.bin") << "old";
    // Only the southern limit, 39.5, lies outside the grid, and that alone refuses the whole
    // write.
    const double beyond[6] = {39.5, 41.0, 0.5, 10.5, 11.0, 0.5};
    EXPECT_EQ(source.WriteModel((folder / "kept.bin").string(), beyond, 10), 0);
    EXPECT_EQ(Lines(folder / "kept.bin"), std::vector<std::string>{"old"});
    // A write that fails on the way or at the end keeps the old file and no temporary one.
    for (const char* step : {"create", "write", "flush", "rename"}) {
        // The fault is made anew in each pass, so one step at a time fails with EIO. The window is
        // the one that succeeded above, which leaves the fault as the reason for the 0.
        TamsoraTest::WriteFault fault(step, EIO);
        EXPECT_EQ(source.WriteModel((folder / "kept.bin").string(), inside, 10), 0) << step;
        EXPECT_EQ(Lines(folder / "kept.bin"), std::vector<std::string>{"old"}) << step;
        EXPECT_TRUE(TamsoraTest::LeftTemporaries(folder).empty()) << step;
    }

    // Text export of the imported grid.
    ASSERT_EQ(source.ExportModelText(), 12);
    const auto lines = Lines(folder / "kept.bin.txt");
    // Six lines of limits come before the twelve node values, which is why the first value stands
    // at index 6 and the last at 17.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "000000000001    40.000000000000\r");
    EXPECT_EQ(lines[6], "000000000001     0.000000\r");  // in the order the import holds them
    EXPECT_EQ(lines[17], "000000000012    23.000000\r");
    fs::remove_all(folder);
}

TEST(GeoidModel, BinaryModelFilesAndTheirFaults)
{
    const fs::path folder = NewFolder("binary");
    CatalogueScope scope({Model(5, "x.gtx")});
    // Each call builds a new model, so nothing carries over from an earlier file, and a refused
    // file comes back as a null pointer. The name matters as well as the bytes, since the model
    // sees the path.
    auto load = [&](const char* name, const Bytes& bytes, int format, std::string* log = nullptr) {
        WriteBytes(folder / name, bytes.data);
        auto m = std::make_unique<CGeoidModel>(5, 0, -1, "", 0.0, 0.0, false);
        if (!m->LoadModel(-1, -1, (folder / name).string(), 0.0, 0.0, format))
            return std::unique_ptr<CGeoidModel>();
        return m;
    };
    // GTX big-endian with a no-data node; the vertcon rule.
    Bytes gtx{{}, true};
    // The rows run from the south: 1 and 2 at latitude 50, then the no-data value and 4 at
    // latitude 51.
    gtx.f64(50).f64(5).f64(1).f64(1).i32(2).i32(2).f32(1).f32(2).f32(-88.8888f).f32(4);
    auto g = load("big.gtx", gtx, 28);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->GetHeight(50, 5, 0), 1.0);
    EXPECT_DOUBLE_EQ(g->GetHeight(50, 6, 0), 2.0);
    EXPECT_DOUBLE_EQ(g->GetHeight(51, 5.2, 0), -999.0);  // only a missing node near
    // The two southern corners are present and the point lies on the line between them, so 1 + 0.4
    // * (2 - 1) = 1.4 needs nothing from the northern row.
    EXPECT_DOUBLE_EQ(g->GetHeight(50.0, 5.4, 0), 1.4);   // on the edge of the present corners
    auto v = load("my_VertCon.gtx", gtx, 28);
    ASSERT_TRUE(v);
    // The bytes are the same as before; the file name alone, in whatever case it is spelt here,
    // multiplies the value by -0.001, so 2 becomes -0.002.
    EXPECT_DOUBLE_EQ(v->GetHeight(50, 6, 0), -0.002);
    // A header that promises more nodes than the file holds.
    Bytes shortGtx;
    // 200 x 200 nodes would need 160000 bytes behind the header, and only 4 follow.
    shortGtx.f64(50).f64(5).f64(1).f64(1).i32(200).i32(200).f32(1);
    EXPECT_FALSE(load("short.gtx", shortGtx, 28));
    // NRCan: integers scaled by 1 / factor, 9999 x factor is no value.
    Bytes nrcan;
    // The limits south, north, west, east and both steps are in arc seconds: 40 * 3600 = 144000 is
    // 40 degrees and 1800 is half a degree, which gives 2 x 2 nodes.
    nrcan.i32(40 * 3600)
        .i32(40 * 3600 + 1800)
        .i32(10 * 3600)
        .i32(10 * 3600 + 1800)
        .u16(1800)
        .u16(1800)
        .i16(0)
        .i16(0)
        .f64(1000)
        .i16(4);
    // The values begin at byte 80, so the unused rest of the header is filled with zeros; without
    // it they would be read from the wrong place.
    while (nrcan.data.size() < 80)
        nrcan.data.push_back(0);
    // The first value belongs to the north-west node. With factor 1000, 12345 becomes 12.345 and
    // 9999000 = 9999 * 1000 marks the north-east node as empty.
    nrcan.i32(12345).i32(9999000).i32(1000).i32(2000);
    auto n = load("c.byn", nrcan, 17);
    ASSERT_TRUE(n);
    EXPECT_DOUBLE_EQ(n->GetHeight(40.5, 10.0, 0), 12.345);
    EXPECT_DOUBLE_EQ(n->GetHeight(40.0, 10.0, 0), 1.0);
    EXPECT_DOUBLE_EQ(n->GetHeight(40.5, 10.5, 0), -999.0);
    Bytes nrcanBad = nrcan;
    // Byte 32 is the low byte of the value size; 8 in place of 4 announces a width that the loader
    // refuses.
    nrcanBad.data[32] = 8;
    EXPECT_FALSE(load("bad.byn", nrcanBad, 17));
    // Surfer: one row is refused; NGS big-endian is refused.
    Bytes surfer;
    surfer.text("DSBB").i16(2).i16(1).f64(0).f64(1).f64(0).f64(0).f64(0).f64(0).f32(1).f32(2);
    EXPECT_FALSE(load("one.grd", surfer, 19));
    Bytes ngsBig{{}, true};
    ngsBig.f64(40).f64(10).f64(0.5).f64(0.5).i32(1).i32(1).i32(1).f32(1);
    EXPECT_FALSE(load("big.ngs", ngsBig, 13));
    // An own grid whose header is in degrees.
    Bytes own;
    // 50..51 by 0.25 and 2..3 by 0.5 give 5 x 3 = 15 nodes. The loader turns degrees into arc
    // seconds, so the steps read back as 0.25 * 3600 = 900 and 0.5 * 3600 = 1800.
    own.f32(50).f32(51).f32(0.25f).f32(2).f32(3).f32(0.5f);
    for (int i = 0; i < 15; ++i)
        own.f32(static_cast<float>(i));
    auto o = load("deg.bin", own, 10);
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->Grid()->header[2], 900.0f);
    EXPECT_FLOAT_EQ(o->Grid()->header[5], 1800.0f);
    EXPECT_DOUBLE_EQ(o->GetHeight(51, 2, 0), 0.0);  // the first value is the north-west node
    EXPECT_DOUBLE_EQ(o->GetHeight(50, 3, 0), 14.0);
    fs::remove_all(folder);
}

TEST(GeoidModel, FourByFourReproducesQuadraticsAndFallsBack)
{
    const fs::path folder = NewFolder("spline");
    // Own grid 20..22 by 0.25 (9 rows), 0..2 by 0.25 (9 columns), from the north.
    auto q = [](double lat, double lon) {
        return 3.0 + 0.4 * lat - 0.3 * lon + 0.05 * lat * lat + 0.02 * lat * lon - 0.07 * lon * lon;
    };
    Bytes own;
    own.f32(20 * 3600.f).f32(22 * 3600.f).f32(900).f32(0).f32(2 * 3600.f).f32(900);
    // Counting r down writes latitude 22 first, as the own layout expects its northern row at the
    // start.
    for (int r = 8; r >= 0; --r)
        for (int c = 0; c < 9; ++c)
            own.f32(static_cast<float>(q(20 + 0.25 * r, 0.25 * c)));
    WriteBytes(folder / "q.bin", own.data);
    GeoidModelParameters p = Model(5, "q.bin", 0, 1);
    CatalogueScope scope({p});
    CGeoidModel model(5, 0, -1, "", 0.0, 0.0, false);
    // Interpolation code 1 in the entry has selected the 4 x 4 method before a file is loaded.
    ASSERT_EQ(model.Method(), 11);
    ASSERT_TRUE(model.LoadModel(-1, -1, (folder / "q.bin").string(), 0.0, 0.0, 10));
    std::mt19937 random(3);
    // The ranges stay more than one cell inside the grid, so all 16 nodes exist. Latitude 20.3
    // lies in the cell 20.25..20.5, and its outer rows are 20.0 and 20.75.
    std::uniform_real_distribution<double> lat(20.3, 21.7), lon(0.3, 1.7);
    for (int i = 0; i < 100; ++i) {
        const double y = lat(random), x = lon(random);
        // The nodes hold values of about 31 to 36 as 4-byte floats, so an exact match cannot be
        // expected.
        EXPECT_NEAR(model.GetHeight(y, x, 0.0), q(y, x), 2e-5) << y << " " << x;
    }
    // Next to the border the corner interpolation answers (bilinear).
    const double border = model.GetHeight(20.1, 1.1, 0.0);
    const double a = q(20, 1), b = q(20.25, 1), c = q(20, 1.25), d = q(20.25, 1.25);
    // Latitude 20.1 is 0.1 / 0.25 = 0.4 of the way through the cell 20..20.25, and longitude 1.1
    // is 0.4 of the way through 1..1.25; 0.16 is the product of both.
    EXPECT_NEAR(border, a + (b - a) * 0.4 + (c - a) * 0.4 + (a - b - c + d) * 0.16, 1e-5);
    fs::remove_all(folder);
}

TEST(GeoidModel, TextImports)
{
    const fs::path folder = NewFolder("text");
    // The header is spread over two lines: latitudes 48..50, longitudes 2..8, steps 0.5 and 1. The
    // 99 after it must not be taken as the first node value.
    std::ofstream(folder / "ll.txt") << "48 50 2\n8 0.5 1.0 99\n";
    {
        std::ofstream out(folder / "ll.txt", std::ios::app);
        // Commas and line ends both separate the 35 values, seven to a line, matching 5 rows of 7
        // columns.
        for (int i = 0; i < 35; ++i)
            out << i << (i % 7 == 6 ? "\n" : ", ");
    }
    std::ofstream(folder / "list.llh") << "151.25 -33.5 10\n151.5 -33.5 11\n151.25 -33.25 12\n";
    // The header announces 7 x 5 nodes for 2..8 and 48..50, but only four numbers follow it.
    std::ofstream(folder / "bad.ign") << "2 8 48 50 1 0.5 2 0 0 1 0.3\n1 0.1 2 0.1\n";
    // Each node value is followed by a second number, 0.1, that must be skipped: eight numbers
    // make four nodes.
    std::ofstream(folder / "good.ign") << "2 3 48 49 1 1 2 0 1 1 0.5\n1 0.1 2 0.1 3 0.1 4 0.1\n";
    const std::string geo = "GEO   12.345 S34 10 30.000 E150 20 15.000 more text here";
    std::ofstream(folder / "aus.txt") << geo << "\nGEO short\n";
    CatalogueScope scope(
        {Source(5, 11, 0x4000, ""), Source(6, 14, 0x4000, ""), Source(7, 18, 0x4000, ""), Source(8, 15, 0x4000, "")});

    CGeoidModel ll(5, 0, -1, "", 0.0, 0.0, false);
    ASSERT_TRUE(ll.ReadModel(-1, -1, (folder / "ll.txt").string(), 0.0, 0.0));
    const CGeoidGrid& g = *ll.Grid();
    EXPECT_EQ(g.nodes1, 5);
    EXPECT_EQ(g.nodes2, 7);
    EXPECT_DOUBLE_EQ(g.limits[2], 0.5);
    EXPECT_DOUBLE_EQ(g.GetNodeValue(g.NodeIndexAt(50, 2)), 0.0);  // the first value is north-west
    EXPECT_DOUBLE_EQ(g.GetNodeValue(g.NodeIndexAt(48, 8)), 34.0);

    CGeoidModel llh(6, 0, -1, "", 0.0, 0.0, false);
    ASSERT_TRUE(llh.ReadModel(-1, -1, (folder / "list.llh").string(), 0.0, 0.0));
    const CGeoidGrid& h = *llh.Grid();
    EXPECT_DOUBLE_EQ(h.limits[0], -33.5);  // read as longitude, latitude
    EXPECT_DOUBLE_EQ(h.limits[3], 151.25);
    EXPECT_DOUBLE_EQ(h.GetNodeValue(h.NodeIndexAt(-33.25, 151.25)), 12.0);
    // Three listed points span a 2 x 2 grid, and the node without a point is filled with the
    // no-value mark.
    EXPECT_DOUBLE_EQ(h.GetNodeValue(h.NodeIndexAt(-33.25, 151.5)), -999.0);  // the missing point

    CGeoidModel ign(7, 0, -1, "", 0.0, 0.0, false);
    EXPECT_FALSE(ign.ReadModel(-1, -1, (folder / "bad.ign").string(), 0.0, 0.0));
    // The same object reads a good file after a refused one, so a failed import must not leave it
    // unusable.
    ASSERT_TRUE(ign.ReadModel(-1, -1, (folder / "good.ign").string(), 0.0, 0.0));
    EXPECT_EQ(ign.Grid()->nodeCount, 4);
    // The fourth value, 4, plus the 0.5 that ends the header.
    EXPECT_DOUBLE_EQ(ign.Grid()->GetNodeValue(3), 4.5);  // the offset is added

    AusGeoidRecord r;
    ASSERT_TRUE(ParseAusGeoidLine(geo, r));
    EXPECT_DOUBLE_EQ(r.height, 12.345);
    // The letter S turns the sign of the whole angle, not of the degrees alone: 34 + 10/60 +
    // 30/3600 = 34.175, negated.
    EXPECT_NEAR(r.latitude, -(34 + 10 / 60.0 + 30 / 3600.0), 1e-12);
    EXPECT_NEAR(r.longitude, 150 + 20 / 60.0 + 15 / 3600.0, 1e-12);
    // The record needs 41 characters to the end of the longitude seconds; 39 cut them off at 15.0.
    EXPECT_FALSE(ParseAusGeoidLine(geo.substr(0, 39), r));
    // Blanks and commas both separate. Parsing ends at the x: -3e2 before it counts as -300, the 4
    // after it is lost.
    EXPECT_EQ(ParseGeoidNumbers("1.5,2 -3e2x 4"), (std::vector<double>{1.5, 2, -300}));
    fs::remove_all(folder);
}

TEST(GeoidModel, PluginsFromTheTrustedFolderOnly)
{
#ifdef TAMSORA_TEST_GEOID_PLUGIN_DIR
    // The folder has to be set before the catalogue entry is used, because the plug-in is looked
    // up there.
    SetGeoidPluginFolder(TAMSORA_TEST_GEOID_PLUGIN_DIR);
    GeoidModelParameters p = Model(5, "C:\\Program Files\\Velmo\\testgeoid.dll");
    p.calcOption = 1;
    p.fileOption = 1;
    p.dataOption = 1;
    p.calcFunction = "TestGeoidHeight";
    p.minMaxFunction = "TestGeoidLimits";
    CatalogueScope scope({p});
    const CGeoidInfo info(5);
    // Only the file name is kept from the full path in the entry, so the folder written in a
    // catalogue plays no part.
    EXPECT_EQ(info.GeoidFile, "testgeoid.dll");
    EXPECT_DOUBLE_EQ(info.GridMax1, 50.0);  // from the plug-in's limits function
    EXPECT_EQ(info.StorageOrder, -1);

    CGeoidModel model(5, 0, -1, "", 0.0, 0.0, true);
    ASSERT_TRUE(model.IsValid());
    // The plug-in returns 10 + 0.1 * latitude + 0.01 * longitude, here 14.6, less the height 1.0.
    EXPECT_NEAR(model.GetHeight(45, 10, 1.0), 10 + 4.5 + 0.1 - 1.0, 1e-12);
    // Latitude 51 lies above the maximum of 50 that the limits function reported.
    EXPECT_EQ(model.GetHeight(51, 10, 0), -999.0);

    // Written as a Surfer grid and read back.
    const fs::path folder = NewFolder("plugin");
    CGeoidModel reader(5, 0, -1, "", 0.0, 0.0, false);
    ASSERT_TRUE(reader.ReadModel(-1, -1, "testgeoid.dll", 0.0, 0.0));
    const int bytes = reader.WriteModel((folder / "plugin.grd").string(), nullptr, 19);
    // A Surfer header is 4 + 2 + 2 + 6 * 8 = 56 bytes, followed by 5 x 5 floats.
    EXPECT_EQ(bytes, 56 + 4 * 5 * 5);
    EXPECT_EQ(fs::file_size(folder / "plugin.grd"), 56u + 100);
    // Method 10 as third argument makes this a grid model, although entry 5 describes a plug-in.
    CGeoidModel surfer(5, 0, 10, "", 0.0, 0.0, false);
    ASSERT_TRUE(surfer.LoadModel(-1, 10, (folder / "plugin.grd").string(), 0.0, 0.0, 19));
    EXPECT_NEAR(surfer.GetHeight(42.5, 15, 0), 10 + 4.25 + 0.15, 1e-5);

    // Any other place is refused.
    std::string message;
    EXPECT_EQ(GeoidPluginPath("/tmp/testgeoid.so", &message), "");
    EXPECT_NE(message.find("not in the trusted plug-in folder"), std::string::npos);
    EXPECT_EQ(GeoidPluginPath("../testgeoid.so", &message), "");
    EXPECT_EQ(GeoidPluginPath("test geoid.dll", &message), "");
    EXPECT_NE(GeoidPluginPath(std::string(TAMSORA_TEST_GEOID_PLUGIN_DIR) + "/testgeoid.so"), "");
    EXPECT_EQ(GeoidPlugin::Open("testgeoid.dll", "NoSuchFunction", &message), nullptr);
    // An empty folder switches plug-ins off, even for the name that worked above. The setting is
    // global, so this also clears it for later tests.
    SetGeoidPluginFolder({});
    EXPECT_EQ(GeoidPluginPath("testgeoid.dll"), "");
    fs::remove_all(folder);
#else
    TAMSORA_ORACLE_MISSING("no test plug-in");
#endif
}

TEST(GeoidModel, TinModelsFromZgfFiles)
{
    namespace cad = Zel::cad;
    const fs::path folder = NewFolder("tin");
    cad::group root;
    cad::group& points = root.add_group();
    points.strings.get_or_insert(Zel::four_cc("name")) = "GEOIDPOINTS";
    auto cloud = std::make_unique<cad::point_cloud>();
    // The heights form the plane z = x / 10000, so the result does not depend on how the points
    // are joined into triangles.
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c)
            cloud->points.push_back({c * 100.0, r * 100.0, 0.01 * c});
    points.children.push_back(std::move(cloud));
    Zel::zgf::write_file(folder / "Site.ZGFVOM", root);

    CGeoidModel model(900, 0, -1, (folder / "Site.ZGFVOM").string(), 0.0, 0.0, true);
    ASSERT_TRUE(model.IsValid());
    EXPECT_TRUE(model.UsesGridCoordinates());
    // The first argument is x here, not latitude: 250 / 10000 = 0.025, while 420 would have given
    // 0.042.
    EXPECT_NEAR(model.GetHeight(250, 420, 10), 0.025 - 10, 1e-9);
    EXPECT_EQ(model.GetHeight(5000, 420, 10), -999.0);
    EXPECT_EQ(TinFormatFromExtension("a.zgf"), 42);
    EXPECT_EQ(TinFormatFromExtension("a.pro"), 41);
    EXPECT_EQ(TinFormatFromExtension("a.tin"), 40);
    EXPECT_EQ(TinFormatFromExtension("a.gtx"), -1);
    CGeoidModel missing(900, 0, -1, (folder / "none.zgf").string(), 0.0, 0.0, true);
    EXPECT_FALSE(missing.IsValid());
    fs::remove_all(folder);
}

TEST(GeoidModel, BinaryImportsAndWorkFiles)
{
    const fs::path folder = NewFolder("imports");
    // IfE: degrees, minutes, seconds x 10^4 as int32; int32 values.
    Bytes ife;
    // Six angles of three int32 each: south 50, north 51, west 2, east 3, and two steps of 30
    // minutes, which gives 3 x 3 nodes.
    for (int v : {50, 0, 0, 51, 0, 0, 2, 0, 0, 3, 0, 0, 0, 30, 0, 0, 30, 0})
        ife.i32(v);
    for (int i = 0; i < 9; ++i)
        ife.i32(i);
    WriteBytes(folder / "g.ife", ife.data);
    // Surfer: rows from the south.
    Bytes surfer;
    surfer.text("DSBB").i16(3).i16(2).f64(2).f64(3).f64(50).f64(51).f64(0).f64(0);
    for (int i = 0; i < 6; ++i)
        surfer.f32(static_cast<float>(i));
    WriteBytes(folder / "g.grd", surfer.data);
    // GTX, big-endian.
    Bytes gtx{{}, true};
    gtx.f64(50).f64(2).f64(1).f64(1).i32(2).i32(2).f32(1).f32(2).f32(3).f32(4);
    WriteBytes(folder / "g.gtx", gtx.data);
    // NGA: a record length that is not one of the two grids.
    Bytes nga;
    nga.i32(4000).f32(1);
    WriteBytes(folder / "g.nga", nga.data);
    // Projected text header and OSTN02 rows.
    std::ofstream(folder / "en.txt") << "1000 1200 100 5000 5100 100\n1 2 3\n4 5 6\n";
    std::ofstream(folder / "ostn.csv") << "point,east,north\n1,1000,2000,10.5,-20.25,50.5,1\n2,1100,2000,11,21,51,1\n"
                                          "3,1000,2100,12,22,52,1\n4,1100,2100,13,23,53,1\n";
    CatalogueScope scope({Source(5, 12, 0x8000, ""), Source(6, 19, 0x8000, ""), Source(7, 28, 0x8000, ""),
                          Source(8, 16, 0x8000, ""), Source(9, 20, 0x4000, ""), Source(10, 23, 0x4000, ""),
                          Source(11, 27, 0x8000, "")});
    auto import = [&](int id, const char* name) {
        auto m = std::make_unique<CGeoidModel>(id, 0, -1, "", 0.0, 0.0, false);
        // The work folder must be set before the import, since the OSTN02 reader writes its binary
        // file there.
        m->SetWorkFolder(folder.string());
        return m->ReadModel(-1, -1, (folder / name).string(), 0.0, 0.0) ? std::move(m) : nullptr;
    };
    auto i = import(5, "g.ife");
    ASSERT_TRUE(i);
    EXPECT_DOUBLE_EQ(i->Grid()->limits[2], 0.5);
    EXPECT_DOUBLE_EQ(i->Grid()->GetNodeValue(i->Grid()->NodeIndexAt(51, 2)), 0.0);
    EXPECT_DOUBLE_EQ(i->Grid()->GetNodeValue(i->Grid()->NodeIndexAt(50, 3)), 8.0);
    auto s = import(6, "g.grd");
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->Grid()->GetNodeValue(s->Grid()->NodeIndexAt(50, 2)), 0.0);  // south-west first
    EXPECT_DOUBLE_EQ(s->Grid()->GetNodeValue(s->Grid()->NodeIndexAt(51, 3)), 5.0);
    auto g = import(7, "g.gtx");
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->Grid()->GetNodeValue(g->Grid()->NodeIndexAt(51, 3)), 4.0);
    EXPECT_FALSE(import(8, "g.nga"));
    EXPECT_FALSE(import(11, "g.gtx"));  // NTv2 geoid layout: not supported
    auto e = import(9, "en.txt");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Grid()->axisFlag, 1);
    // Projected grids take easting first: 1000..1200 by 100 gives three columns, 5000..5100 by 100
    // two rows.
    EXPECT_DOUBLE_EQ(e->Grid()->GetNodeValue(e->Grid()->NodeIndexAt(1000, 5100)),
                     1.0);  // rows of northing from the top
    EXPECT_DOUBLE_EQ(e->Grid()->GetNodeValue(e->Grid()->NodeIndexAt(1200, 5000)), 6.0);
    auto o = import(10, "ostn.csv");
    ASSERT_TRUE(o);
    EXPECT_DOUBLE_EQ(o->Grid()->GetNodeValue(o->Grid()->NodeIndexAt(1100, 2100)), 53.0);
    ASSERT_TRUE(fs::exists(folder / "OSTN02E.BIN"));
    // The eastings 1000 and 1100 and northings 2000 and 2100 make four nodes: 24 bytes of limits
    // and 16 of values.
    EXPECT_EQ(fs::file_size(folder / "OSTN02E.BIN"), 24u + 4 * 4);
    // The written import reads back as an own grid of the projected layout.
    ASSERT_GT(e->WriteModel((folder / "en.bin").string(), nullptr, 20), 0);
    CGeoidModel en(9, 0, 10, "", 0.0, 0.0, false);
    ASSERT_TRUE(en.LoadModel(-1, -1, (folder / "en.bin").string(), 0.0, 0.0, 20));
    // Northing 5050 lies halfway between the nodes 2 and 5 of column 1100, hence 3.5.
    EXPECT_DOUBLE_EQ(en.GetHeight(1100, 5050, 0.0), 3.5);
    fs::remove_all(folder);
}
