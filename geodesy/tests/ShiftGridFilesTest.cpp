/*
 * Checks correction grids read from files, polynomial datum shifts, ellipsoid ratings and message
 * texts against known numbers. The grid tests write small binary files into a temporary folder and
 * register it as the search folder, so lookup, header checks and interpolation all run on real
 * files. Their node values follow linear formulas, so the expected result at any point inside can
 * be computed directly. Shifts built through CreateDatumShift run both ways through one method,
 * and the ellipsoid that a point refers to decides the direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicPoints.h"
#include "geodesy/DatumShift.h"
#include "geodesy/DatumShiftFactory.h"
#include "geodesy/EastNorthGrid.h"
#include "geodesy/Ellipsoid.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/GeodeticMessages.h"
#include "geodesy/PolynomialShifts.h"
#include "geodesy/ShiftDataFiles.h"
#include "CatalogueTestSupport.h"
#include "RecordTestSupport.h"

namespace shift_grid_files_test {

using namespace classictest;

namespace {

constexpr double kDeg = kClassicPi / 180.0;

// The search folders set here outlive the object unless they are reset, so a test keeps its
// DataFolder alive while it looks up files by name. The destructor body runs before the folder
// member is destroyed, so the search list never points at a folder that is already gone.
struct DataFolder {
    TempFolder folder;
    DataFolder()
    {
        std::filesystem::create_directories(folder.path / "Shift");
        SetShiftDataFolders({folder.path.string()});
    }
    ~DataFolder() { SetShiftDataFolders({}); }
    std::string Path(const std::string& name) const { return (folder.path / "Shift" / name).string(); }
};

// Linear in both coordinates, so bilinear interpolation between nodes gives the formula's own
// value apart from float rounding. At 412345.6, 287654.3 this is 95 + 4.1235 + 0.8630 = 99.9864.
double EastValue(double e, double n) { return 95.0 + 1e-5 * e + 3e-6 * n; }
double NorthValue(double e, double n) { return -70.0 + 2e-6 * e + 2e-5 * n; }

// Row-major, rows from north to south, each from west to east.
void WriteEastNorth(const std::string& base, float xmin, float xmax, float dx, float ymin, float ymax, float dy)
{
    // Both ends are nodes, hence the + 1: 700000 / 10000 + 1 = 71 columns. Rounding guards against
    // a float quotient just below a whole number, which a plain cast would cut by one.
    const int nc = static_cast<int>(std::lround((xmax - xmin) / dx)) + 1;
    const int nr = static_cast<int>(std::lround((ymax - ymin) / dy)) + 1;
    for (int k = 0; k < 2; ++k) {
        std::ofstream out(base + (k == 0 ? "E.BIN" : "N.BIN"), std::ios::binary);
        // Six floats in the byte order of the machine, 24 bytes, identical in both files. The node
        // values follow directly.
        const float header[6] = {xmin, xmax, dx, ymin, ymax, dy};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        // j counts rows from the south, so it runs downwards to put the northernmost row first.
        for (int j = nr - 1; j >= 0; --j)
            for (int i = 0; i < nc; ++i) {
                const double e = xmin + i * dx, n = ymin + j * dy;
                const float v = static_cast<float>(k == 0 ? EastValue(e, n) : NorthValue(e, n));
                out.write(reinterpret_cast<const char*>(&v), 4);
            }
    }
}

}  // namespace

TEST(EastNorthGrid, CorrectsAndReversesOnLinearValues)
{
    DataFolder data;
    WriteEastNorth(data.Path("TEST15"), 0.0f, 700000.0f, 10000.0f, 0.0f, 1250000.0f, 10000.0f);
    EXPECT_TRUE(EastNorthFilesExist("TEST15"));
    EXPECT_FALSE(EastNorthFilesExist("OTHER"));
    CEastNorthGrid grid("TEST15", -999.0, 16);
    ASSERT_EQ(grid.Method(), 16) << grid.Error();
    EXPECT_EQ(grid.Columns(), 71);
    EXPECT_EQ(grid.Rows(), 126);
    // Row-major: the first value is the north-west node.
    EXPECT_FLOAT_EQ(grid.ReadNode(1, 0, 125), static_cast<float>(EastValue(0, 1250000)));
    // The first argument picks the value: 1 is the east correction, while 3 gives 0 instead of a
    // node. The formulas give 95 and -70 at this node, so 0 cannot come from either file.
    EXPECT_FLOAT_EQ(grid.ReadNode(3, 0, 0), 0.0f);

    double e = 412345.6, n = 287654.3;
    ASSERT_TRUE(grid.Forward(e, n));
    EXPECT_NEAR(e, 412345.6 + EastValue(412345.6, 287654.3), 1e-3);
    EXPECT_NEAR(n, 287654.3 + NorthValue(412345.6, 287654.3), 1e-3);
    // Starts from the corrected position that Forward left in e and n, so the tolerance covers the
    // errors of both directions.
    ASSERT_TRUE(grid.Reverse(e, n));
    EXPECT_NEAR(e, 412345.6, 2e-3);
    EXPECT_NEAR(n, 287654.3, 2e-3);

    // The last column is inside; a millimetre further east is not.
    double edgeE = 700000.0, edgeN = 5000.0;
    EXPECT_TRUE(grid.Forward(edgeE, edgeN));
    edgeE = 700000.001;
    edgeN = 5000.0;
    EXPECT_FALSE(grid.Forward(edgeE, edgeN));
    // A refused point keeps its coordinates, so a caller never sees a half-applied correction.
    EXPECT_EQ(edgeE, 700000.001);
}

TEST(EastNorthGrid, NoDataNodesAndDamagedFiles)
{
    DataFolder data;
    // 3 x 2 nodes, row-major from the north: the south-west node has no value.
    for (const char* half : {"E", "N"}) {
        std::ofstream out(data.Path(std::string("nd") + half + ".bin"), std::ios::binary);
        // Six header floats, then the north row 1, 1, 1 and the south row. The no-data value is
        // written as -999.00005f, which as a float is about -999.00006 and not -999.0, so the
        // reader has to compare with a tolerance.
        const float values[12] = {0, 20, 10, 0, 10, 10, 1, 1, 1, -999.00005f, 1, 1};
        out.write(reinterpret_cast<const char*>(values), sizeof values);
    }
    CEastNorthGrid grid(data.Path("ndE.bin"), data.Path("ndN.bin"), -999.0, 15);
    ASSERT_EQ(grid.Method(), 15) << grid.Error();
    // The north-east corner node. Its cell spans 10 to 20 east and has 1 at all four nodes, so the
    // easting becomes 20 + 1.
    double e = 20.0, n = 10.0;  // on a node next to the no-data node
    EXPECT_TRUE(grid.Forward(e, n));
    EXPECT_DOUBLE_EQ(e, 21.0);
    e = 5.0;
    n = 5.0;  // the cell holds the no-data node
    // The whole cell is refused. Interpolating at its centre would give (1 + 1 + 1 - 999) / 4 =
    // -249, a plausible-looking but meaningless correction.
    EXPECT_FALSE(grid.Forward(e, n));
    EXPECT_EQ(e, 5.0);

    // Headers that differ, a zero spacing, a short file.
    {
        std::ofstream out(data.Path("ndN.bin"), std::ios::binary);
        // The column spacing is 5 here and 10 in the east file, so the two files describe
        // different nodes.
        const float values[12] = {0, 20, 5, 0, 10, 10, 1, 1, 1, 1, 1, 1};
        out.write(reinterpret_cast<const char*>(values), sizeof values);
    }
    CEastNorthGrid differ(data.Path("ndE.bin"), data.Path("ndN.bin"), -999.0, 15);
    EXPECT_EQ(differ.Method(), -1);
    EXPECT_NE(differ.Error().find("ndE.bin"), std::string::npos);
    // 30 bytes leave the 24-byte header whole but only one and a half node values. The same file
    // is then passed for both halves, so the headers agree and the missing data must cause the
    // failure.
    std::filesystem::resize_file(data.Path("ndE.bin"), 30);
    CEastNorthGrid shortFile(data.Path("ndE.bin"), data.Path("ndE.bin"), -999.0, 15);
    EXPECT_EQ(shortFile.Method(), -1);
    CEastNorthGrid missing("OSTN15", -999.0, 16);
    EXPECT_EQ(missing.Error(), "correction grid: cannot open OSTN15E.bin");
}

TEST(OstnShift, NationalGridThroughTheCorrectionGrid)
{
    DataFolder data;
    WriteEastNorth(data.Path("OSTN15"), 0.0f, 700000.0f, 10000.0f, 0.0f, 1250000.0f, 10000.0f);
    CEllipsoid grs("GRS 1980", 6378137.0, 298.257222101), airy("Airy 1830", 6377563.396, 299.3249646);
    // Id 7708 with method 16 gives a COSTNShift that loads the OSTN15 pair from the search folder,
    // here filled with the linear test values.
    auto shift =
        CreateDatumShift(7708, 16, ShiftRecord(1, 2, 7708, 16), Bytes(40, 0), {}, {}, &grs, &airy, nullptr, {});
    ASSERT_NE(shift, nullptr);
    auto* ostn = dynamic_cast<COSTNShift*>(shift.get());
    EXPECT_EQ(ostn->EastFile(), "OSTN15E.BIN");
    CGeographicPoint in(&grs);
    in.latitude = 50.0 * kDeg;
    in.longitude = -2.0 * kDeg;
    in.height = 45.0;
    CGridPoint grid;
    ASSERT_TRUE(shift->GeographicToGrid(in, grid)) << shift->Error();
    // cct tmerc (National Grid) on GRS80 gives 400000.0000, 11175.0631.
    EXPECT_NEAR(grid.easting, 400000.0 + EastValue(400000.0, 11175.0631), 1e-3);
    EXPECT_NEAR(grid.northing, 11175.0631 + NorthValue(400000.0, 11175.0631), 1e-3);
    EXPECT_EQ(grid.ellipsoid, &airy);
    CGeographicPoint osgb, back;
    ASSERT_TRUE(shift->ShiftGeographic(in, osgb));
    EXPECT_EQ(osgb.ellipsoid, &airy);
    EXPECT_DOUBLE_EQ(osgb.height, 45.0);
    // The same call now goes back, because osgb refers to the Airy ellipsoid.
    ASSERT_TRUE(shift->ShiftGeographic(osgb, back));
    EXPECT_EQ(back.ellipsoid, &grs);
    // 1e-8 degrees of latitude is about a millimetre on the ground.
    EXPECT_NEAR(back.latitude / kDeg, 50.0, 1e-8);
    EXPECT_NEAR(back.longitude / kDeg, -2.0, 1e-8);
    // Outside the grid: refused, not just re-projected.
    in.latitude = 40.0 * kDeg;
    EXPECT_FALSE(shift->ShiftGeographic(in, osgb));

    // Another id loads no grid; files missing: the check's message.
    auto other = CreateDatumShift(99, 16, ShiftRecord(1, 2, 99, 16), Bytes(40, 0), {}, {}, &grs, &airy, nullptr, {});
    EXPECT_EQ(dynamic_cast<COSTNShift*>(other.get())->Grid(), nullptr);
    // Removing one file of the pair is enough to make the shift unusable.
    std::filesystem::remove(data.Path("OSTN15N.BIN"));
    auto missing = CreateDatumShift(55, 16, ShiftRecord(1, 2, 55, 16), Bytes(40, 0), {}, {}, &grs, &airy, nullptr, {});
    // Back inside the grid area, so the failure below can only come from the missing file.
    in.latitude = 50.0 * kDeg;
    EXPECT_FALSE(missing->ShiftGeographic(in, osgb));
    // Only the first line of the message is compared; without a line break, find returns npos and
    // substr takes the whole text.
    EXPECT_EQ(missing->Error().substr(0, missing->Error().find('\n')),
              "OSTN15 Files OSTN15E.BIN and OSTN15N.BIN were not found in the Velmo search paths.");
}

TEST(PolynomialShifts, NorthSeaReproducesTheWorkedExample)
{
    // ED50 52 30 30 N, 2 E -> ED87 52 30 29.9887 N, 2 00 00.0353 E.
    double lat = (52.0 + 30.0 / 60 + 30.0 / 3600) * kDeg, lon = 2.0 * kDeg;
    // The polynomial changes its arguments in place, so the start values are kept to measure the
    // shift. In the worked example the latitude falls by 0.0113 seconds, 0.0113 / 3600 = 3.14e-6
    // degrees, which agrees with the finer value expected below.
    const double lat0 = lat, lon0 = lon;
    NorthSeaPolynomial(lat, lon, true);
    EXPECT_NEAR((lat - lat0) / kDeg, -3.12958e-6, 5e-12);
    EXPECT_NEAR((lon - lon0) / kDeg, 9.80126e-6, 5e-12);
}

TEST(PolynomialShifts, NorthSeaBandsAndRoundTrip)
{
    CEllipsoid wgs("WGS 84", 6378137.0, 298.257223563), ed50("International 1924", 6378388.0, 297.0);
    // Each id is run at three latitudes. The forward check is loose, 0.003 degrees or about 330 m,
    // and only catches a wrong sign or unit; the round trip is held to 1e-6 degrees, about 0.1 m.
    for (std::int32_t id : {1, 101, 201}) {
        auto shift = CreateDatumShift(id, 1, ShiftRecord(1, 2, id, 1), Bytes(40, 0), {}, {}, &wgs, &ed50, nullptr, {});
        for (double latDeg : {55.0, 63.0, 66.0}) {
            CGeographicPoint in(&wgs), out, back;
            in.latitude = latDeg * kDeg;
            in.longitude = 3.0 * kDeg;
            in.height = 20.0;
            ASSERT_TRUE(shift->ShiftGeographic(in, out));
            EXPECT_EQ(out.ellipsoid, &ed50);
            // ED50 lies about 100 m from WGS 84 here.
            EXPECT_NEAR(out.latitude / kDeg, latDeg, 0.003);
            ASSERT_TRUE(shift->ShiftGeographic(out, back));
            EXPECT_EQ(back.ellipsoid, &wgs);
            EXPECT_NEAR(back.latitude / kDeg, latDeg, 1e-6) << id << " " << latDeg;
            EXPECT_NEAR(back.longitude / kDeg, 3.0, 1e-6);
        }
    }
}

TEST(PolynomialShifts, IrishGridPolynomialAndInverse)
{
    double lat = 53.5 * kDeg, lon = -7.7 * kDeg;
    IrishPolynomial(lat, lon);
    EXPECT_NEAR(lat / kDeg, 53.5002119, 1e-7);
    EXPECT_NEAR(lon / kDeg, -7.7007806, 1e-7);
    // Undoes the shift just made in lat and lon, so the original position must come back; 1e-10
    // radians is under a millimetre.
    ASSERT_TRUE(IrishPolynomialInverse(lat, lon));
    EXPECT_NEAR(lat, 53.5 * kDeg, 1e-10);
    EXPECT_NEAR(lon, -7.7 * kDeg, 1e-10);
    // Outside the area the correction of the clamped position is added.
    double a = 50.0 * kDeg, b = -12.0 * kDeg, c = 51.38333333333333 * kDeg, d = -10.55 * kDeg;
    IrishPolynomial(a, b);
    IrishPolynomial(c, d);
    EXPECT_NEAR(a - 50.0 * kDeg, c - 51.38333333333333 * kDeg, 1e-15);
    EXPECT_NEAR(b + 12.0 * kDeg, d + 10.55 * kDeg, 1e-15);

    // Helmert EPSG 1953 for the height; the polynomial agrees with it within 0.3 m.
    CEllipsoid grs("GRS 1980", 6378137.0, 298.257222101), irish("Airy Modified 1849", 6377340.189, 299.3249646);
    // Without Helmert parameters in the record the polynomial moves only the position, and the
    // height of 30 passes through unchanged.
    auto plain = CreateDatumShift(1, 7, ShiftRecord(1, 2, 1, 7), Bytes(40, 0), {}, {}, &irish, &grs, nullptr, {});
    CGeographicPoint in(&irish), out;
    in.latitude = 53.5 * kDeg;
    in.longitude = -7.7 * kDeg;
    in.height = 30.0;
    ASSERT_TRUE(plain->ShiftGeographic(in, out));
    EXPECT_EQ(out.ellipsoid, &grs);
    EXPECT_DOUBLE_EQ(out.height, 30.0);
    EXPECT_NEAR(out.latitude / kDeg, 53.5002119, 1e-7);
    Bytes helmert = ShiftRecord(1, 2, 1, 7, {482.5, -130.6, 564.6, -1.042, -0.214, -0.631, 8.15}, true);
    auto withHeights = CreateDatumShift(1, 7, helmert, Bytes(40, 0), {}, {}, &irish, &grs, nullptr, {});
    ASSERT_TRUE(withHeights->ShiftGeographic(in, out));
    // With the seven parameters in the record the height is shifted too, by more than a metre.
    EXPECT_GT(std::fabs(out.height - 30.0), 1.0);
}

TEST(ClassicEllipsoid, RatingsMessagesAndGravity)
{
    CEllipsoid wgs("WGS 84", 6378137.0, 298.257223563), grs("GRS 1980", 6378137.0, 298.257222101);
    // The rating is 2 when name and figures match and 1 when only the figures do. WGS 84 and GRS
    // 1980 differ by 1.5e-6 in inverse flattening, close enough for a 1.
    EXPECT_EQ(wgs.MatchesWgs84(), 2);
    EXPECT_EQ(wgs.MatchesGrs80(), 1);
    EXPECT_EQ(grs.MatchesWgs84(), 1);
    EXPECT_EQ(grs.MatchesGrs80(), 2);
    CEllipsoid hayford("Hayford", 6378388.0, 297.0), intl("International 1924", 6378388.0, 297.0);
    EXPECT_EQ(hayford.MatchesInternational1924(), 1);
    EXPECT_EQ(intl.MatchesInternational1924(), 2);
    CEllipsoid sphere("Sphere", 6371000.0, 0.0);
    EXPECT_EQ(sphere.MatchesWgs84(), 0);
    EXPECT_EQ(sphere.MatchesAiry1830(), 0);
    // An axis of 0 gives 255, a value apart from the ratings 0 to 2. It is not zero, so a plain
    // truth test would read it as a match.
    EXPECT_EQ(CEllipsoid("Zero", 0.0, 297.0).MatchesInternational1924(), 255);

    double phi, lambda, h;
    // The centre of the earth has no defined latitude; the result is fixed at 0, with the height
    // one semi-major axis below the surface.
    wgs.CartesianToGeographic(0, 0, 0, phi, lambda, h);
    EXPECT_EQ(phi, 0.0);
    EXPECT_EQ(h, -6378137.0);
    // Half a millimetre from the axis counts as on it: the latitude is exactly a quarter turn and
    // the height is measured from the polar semi-axis.
    wgs.CartesianToGeographic(0.0005, 0, 7000000, phi, lambda, h);
    EXPECT_EQ(phi, kClassicPi / 2);
    EXPECT_DOUBLE_EQ(h, 7000000 - wgs.B());

    // A number without a text gives an empty string.
    EXPECT_EQ(GetGeodeticMessage(43030), "");
    EXPECT_EQ(GetGeodeticMessage(43020), "No Survey Datum defined");
    EXPECT_EQ(FormatGeodeticMessage(43005, {"NADCON", "a.las", "a.los"}),
              "NADCON Files a.las and a.los were not found in the Velmo search paths.");
    // At the pole the sine is 1, so the terms simply add up, to about 9.83218; at the equator only
    // the leading constant remains.
    EXPECT_DOUBLE_EQ(NormalGravity(90.0, false), 9.780318 * (1 + 0.0052788 + 0.0000236));
    EXPECT_DOUBLE_EQ(NormalGravity(0.0, true), 9.780318);
}

}  // namespace shift_grid_files_test
