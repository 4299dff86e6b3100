/*
 * Builds synthetic shift records, ellipsoids and grid files, runs them through the datum shift
 * classes and compares the results with stored PROJ figures or closed formulas. Small builders
 * make the record bytes, Make hands them to CreateDatumShift, and the shift is then called
 * forwards and, in many tests, backwards through the same method. Grid tests first write or link
 * their files in a DataFolder, which sets the shared search folders, so it must exist before a
 * grid is opened. Ellipsoids are told apart by address, so a test must keep them alive while a
 * shift or point refers to them.
 */
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/DatumShift.h"
#include "geodesy/DatumShiftFactory.h"
#include "geodesy/Ellipsoid.h"
#include "geodesy/GeodeticMessages.h"
#include "geodesy/PolynomialShifts.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftDataFiles.h"
#include "geodesy/ShiftFiles.h"
#include "geodesy/ShiftGrids.h"
#include "geodesy-lib/tests/GridFixtures.h"
#include "CatalogueTestSupport.h"
#include "ProjTable.h"
#include "RecordTestSupport.h"

namespace datum_shift_test {

using namespace classictest;

namespace {

// Points hold radians while the test tables hold degrees: multiply by kDeg on the way in, divide
// by it on the way out.
constexpr double kDeg = kClassicPi / 180.0;

// Takes latitude before longitude, in degrees, with the height in metres passed through. The point
// keeps the pointer it is given, and that address later decides the direction of the shift.
CGeographicPoint Geo(const CEllipsoid* e, double latDeg, double lonDeg, double h)
{
    CGeographicPoint p(e);
    p.latitude = latDeg * kDeg;
    p.longitude = lonDeg * kDeg;
    p.height = h;
    return p;
}

// Auxiliary record for the rotation centre: a flag, then three little-endian doubles 8 bytes
// apart. Bytes not set here stay zero, so Rotation(0) is a record with no centre defined.
Bytes Rotation(std::int32_t flag, double x = 0, double y = 0, double z = 0)
{
    Bytes r(ClassicRecord::Auxiliary::kSize, 0);
    le::SetI32(r, ClassicRecord::Auxiliary::kPointDefined, flag);
    le::SetF64(r, ClassicRecord::Auxiliary::kPointX, x);
    le::SetF64(r, ClassicRecord::Auxiliary::kPointX + 8, y);
    le::SetF64(r, ClassicRecord::Auxiliary::kPointX + 16, z);
    return r;
}

// The parameter order is dX, dY, dZ in metres, RX, RY, RZ in arc-seconds, then the scale in ppm.
// Callers may pass fewer: three values give a pure translation and an empty list an identity.
Bytes Helmert(const std::vector<double>& p, int matrixKind, bool coordinateFrame = false)
{
    Bytes r = ShiftRecord(1, 2, 0, 0, p, coordinateFrame);
    // ShiftRecord is not given the matrix kind, so the record is decoded, changed in that one
    // field and written back over the same bytes.
    auto s = Zel::geo2::codecs::DatumShiftRecord::Read(r);
    s.inversion = matrixKind;
    s.WriteTo(r);
    return r;
}

// The source and target ellipsoids of most tests. Shifts get pointers to these two members, so a
// Pair has to be declared before the shift and must not be copied or moved in between.
struct Pair {
    CEllipsoid intl{"International 1924", 6378388.0, 297.0};
    CEllipsoid wgs{"WGS 84", 6378137.0, 298.257223563};
};

// Passes empty datum records and empty catalogues, which is enough for shifts that work from
// parameters alone. Tests that look up grid files by shift number call CreateDatumShift
// themselves.
std::unique_ptr<CDatumShift> Make(std::int32_t method, const Bytes& record, Pair& pair, const Bytes& rot = Rotation(0),
                                  std::int32_t shiftId = 1)
{
    return CreateDatumShift(shiftId, method, record, rot, {}, {}, &pair.intl, &pair.wgs, nullptr, {});
}

// A folder with the data subfolders of the shift files, installed as the search folder.
struct DataFolder {
    TempFolder folder;
    DataFolder()
    {
        std::filesystem::create_directories(folder.path / "Shift");
        std::filesystem::create_directories(folder.path / "NadCon");
        // The subfolders are made first, so the search folder is complete when it is installed.
        // The setting is global: two DataFolder objects alive at once would replace each other's
        // folder.
        SetShiftDataFolders({folder.path.string()});
    }
    // This body runs before the member folder is destroyed, so the search list is emptied while
    // the directory's owner still exists, and the next test starts without a search folder.
    ~DataFolder() { SetShiftDataFolders({}); }
    std::string Path(const std::string& sub, const std::string& name) const
    {
        return (folder.path / sub / name).string();
    }
};

// Writes the raw 4-byte floats in the byte order of the machine, without a length or separator.
void WriteFloats(std::ofstream& out, const std::vector<float>& v)
{
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
}

// NADCON pair: ncols x nrows from (xmin, ymin), values f(lon, lat) in arc-seconds.
void WriteNadCon(const std::string& path, int ncols, int nrows, float xmin, float dx, float ymin, float dy,
                 double (*f)(double, double))
{
    std::ofstream out(path, std::ios::binary);
    // The header is padded to the length of a data record: one 4-byte number plus ncols floats,
    // 104 bytes for 25 columns. The fields below end at byte 96, so ncols must be at least 23 or
    // the copies run past the buffer.
    std::vector<std::uint8_t> header(4 * (ncols + 1), 0);
    // Copies the 23 letters without a terminator; the bytes from there to offset 64 stay zero.
    std::memcpy(header.data(), "NADCON EXTRACTED REGION", 23);
    const std::int32_t ints[3] = {ncols, nrows, 1};
    std::memcpy(header.data() + 64, ints, 12);
    // Five floats at offset 76, directly after the three integers at 64: longitude start and step,
    // latitude start and step, then a zero.
    const float floats[5] = {xmin, dx, ymin, dy, 0.0f};
    std::memcpy(header.data() + 76, floats, 20);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // Rows run from south to north and each begins with its number counted from 1. A 25 x 7 file
    // thus has 8 records of 104 bytes, 832 bytes in all.
    for (int r = 0; r < nrows; ++r) {
        const std::int32_t number = r + 1;
        out.write(reinterpret_cast<const char*>(&number), 4);
        std::vector<float> row(ncols);
        for (int c = 0; c < ncols; ++c)
            row[c] = static_cast<float>(f(xmin + c * dx, ymin + r * dy));
        WriteFloats(out, row);
    }
}

// Linear in both coordinates, so bilinear interpolation must reproduce it between nodes as well.
// At (-99.37, 30.81) it gives 0.5 + 0.1575 - 0.10125 = 0.55625 arc-seconds.
double LatShift(double x, double y) { return 0.5 + 0.25 * (x + 100.0) - 0.125 * (y - 30.0); }
// Longitude shifts count positive to the west, so the tests subtract them. At (-99.37, 30.81) the
// value is -1 + 0.315 + 0.2025 = -0.4825, which moves the point 0.4825 arc-seconds east.
double LonShift(double x, double y) { return -1.0 + 0.5 * (x + 100.0) + 0.25 * (y - 30.0); }
// Large shifts of both signs: node differences that single precision does not hold.
double Wavy(double x, double y) { return 3.7 + 1000.0 * std::sin(7.0 * x) * std::cos(5.0 * y); }

}  // namespace

TEST(DatumShift, FactoryBuildsTheClassOfEachMethod)
{
    Pair pair;
    const Bytes zero = Helmert({}, 0);
    // Method numbers for which no shift object is made; callers get a null pointer and not an
    // identity shift.
    for (std::int32_t method : {9, 13, 14, 15, 17, 19, 21, 31, -1})
        EXPECT_EQ(Make(method, zero, pair), nullptr) << method;
    for (std::int32_t method : {0, 4, 5, 8, 10, 20, 30, 8900}) {
        auto shift = Make(method, zero, pair);
        ASSERT_NE(shift, nullptr) << method;
        // typeid yields the dynamic type through a reference to a polymorphic class. This checks
        // for exactly the base class, which a dynamic_cast could not do because it also accepts
        // derived classes.
        const CDatumShift& made = *shift;
        EXPECT_EQ(typeid(made), typeid(CDatumShift)) << method;
        EXPECT_TRUE(shift->IsIdentity());
        EXPECT_EQ(shift->ApplyMode(), 0);
    }
    // The temporary unique_ptr lives until the end of the full expression, so the raw pointer is
    // still valid when it is compared with null.
    EXPECT_NE(dynamic_cast<CMolodensky*>(Make(11, zero, pair).get()), nullptr);
    EXPECT_NE(dynamic_cast<CED50WGS84Sea*>(Make(1, zero, pair).get()), nullptr);
    EXPECT_NE(dynamic_cast<COSIOSNIShift*>(Make(7, zero, pair).get()), nullptr);
    EXPECT_NE(dynamic_cast<CNadConShift*>(Make(2, zero, pair).get()), nullptr);
    EXPECT_NE(dynamic_cast<CNTv2Shift*>(Make(12, zero, pair).get()), nullptr);
    auto ostn = Make(16, zero, pair);
    ASSERT_NE(dynamic_cast<COSTNShift*>(ostn.get()), nullptr);
    EXPECT_EQ(ostn->ApplyMode(), 2);
}

TEST(DatumShift, CoordinateFrameArcSecondIsStoredNegatedAndPrintedBack)
{
    Pair pair;
    auto shift = Make(0, Helmert({1, 2, 3, 1, 0, 0, 0}, 0, true), pair);
    // One arc-second is pi / 648000 = 4.848e-6 rad, and the coordinate frame convention turns the
    // opposite way from the stored one, hence the minus sign. Describe has to undo both the unit
    // and the sign to print 1" again.
    EXPECT_DOUBLE_EQ(shift->Rotations()[0], -4.84813681109536e-6);
    std::ostringstream text;
    shift->Describe(text);
    EXPECT_EQ(text.str(), "Datumshift From International 1924 To WGS 84\n dX: 1 dY: 2 dZ: 3\n"
                          "Coordinate Frame Rotation:  RX: 1\" RY: 0\" RZ: 0\"\nscale: 0 ppm\n");
}

TEST(DatumShift, SevenParametersAgreeWithProjHelmert)
{
    // cct: cart intl | helmert +exact (position vector) | inv cart WGS84
    struct Case {
        double lat, lon, h, lat2, lon2, h2;
    } cases[] = {{52.1, 4.2, 100, 52.0993913691, 4.1983414708, 156.9773315880},
                 {40.2, -3.1, 0, 40.1989790867, -3.1014081493, 88.5840935484},
                 {60.3, 12.5, 50, 60.2998160746, 12.4981896691, 90.4030640209}};
    Pair pair;
    // The matrix kind selects how the rotation matrix and its inverse are formed: 0 exact, 1
    // small-angle with an exact inverse, 2 small-angle with a first-order inverse.
    for (int kind : {0, 1, 2}) {
        auto shift = Make(0, Helmert({-87, -98, -121, 1.2, -0.6, 0.3, 2.5}, kind), pair);
        for (const Case& c : cases) {
            CGeographicPoint out;
            ASSERT_TRUE(shift->ShiftGeographic(Geo(&pair.intl, c.lat, c.lon, c.h), out));
            EXPECT_EQ(out.ellipsoid, &pair.wgs);
            // The small-angle matrices differ from the exact one by ~1e-11 relative.
            const double tol = kind == 0 ? 1e-9 : 2e-7;
            EXPECT_NEAR(out.latitude / kDeg, c.lat2, tol);
            EXPECT_NEAR(out.longitude / kDeg, c.lon2, tol);
            EXPECT_NEAR(out.height, c.h2, kind == 0 ? 1e-4 : 2e-2);
            CGeographicPoint back;
            // The same call goes backwards because out now carries the target ellipsoid; there is
            // no direction argument.
            ASSERT_TRUE(shift->ShiftGeographic(out, back));
            EXPECT_EQ(back.ellipsoid, &pair.intl);
            if (kind == 2) {
                // The first-order inverse does not return exactly.
                EXPECT_GT(std::fabs(back.height - c.h), 1e-5);
            } else {
                EXPECT_NEAR(back.latitude / kDeg, c.lat, 1e-11);
                EXPECT_NEAR(back.height, c.h, 1e-6);
            }
        }
    }
}

TEST(DatumShift, TenParametersTurnAboutTheCentre)
{
    Pair pair;
    for (int kind : {0, 1}) {
        // The last argument defines the centre near which the test point lies, with an arm of only
        // (100, 200, 300) m.
        auto shift = Make(10, Helmert({10, -20, 30, 2, 1, -3, 5}, kind), pair, Rotation(1, 3900000, 300000, 5000000));
        CGeocentricPoint p;
        p.ellipsoid = &pair.intl;
        p.x = 3900100;
        p.y = 300200;
        p.z = 5000300;
        CGeocentricPoint q, back;
        ASSERT_TRUE(shift->ShiftGeocentric(p, q));
        // Near the centre the shift is T (the rotation acts on a short arm).
        EXPECT_NEAR(q.x - p.x, 10, 0.01);
        ASSERT_TRUE(shift->ShiftGeocentric(q, back));
        EXPECT_NEAR(back.x, p.x, 1e-6);
        EXPECT_NEAR(back.y, p.y, 1e-6);
        EXPECT_NEAR(back.z, p.z, 1e-6);
    }
}

TEST(DatumShift, ForeignEllipsoidIsNotTransformed)
{
    Pair pair;
    // Same name, axis and flattening as pair.intl but another object: equal values do not make it
    // the shift's source.
    CEllipsoid twin("International 1924", 6378388.0, 297.0);
    auto shift = Make(0, Helmert({-87, -98, -121}, 0), pair);
    // Filled beforehand with recognisable values, so the check after the refused call can tell
    // that the output was left alone.
    CGeographicPoint out = Geo(&pair.wgs, 1, 2, 3);
    EXPECT_FALSE(shift->ShiftGeographic(Geo(&twin, 50, 5, 0), out));
    EXPECT_DOUBLE_EQ(out.latitude, 1 * kDeg);
}

TEST(DatumShift, MolodenskyAgreesWithProjAbridged)
{
    struct Case {
        double lat, lon, h, lat2, lon2, h2;
    } cases[] = {{52.1, 4.2, 100, 52.0992021555, 4.1986667515, 140.9196857057},
                 {40.2, -3.1, 0, 40.1988305331, -3.1012045073, 72.5276422628},
                 {60.3, 12.5, 50, 60.2995836222, 12.4986102855, 74.3614020418},
                 {35.0, -120.0, 10, 34.9976689994, -120.0002885703, 266.6918378357}};
    Pair pair;
    auto shift = Make(11, Helmert({-87, -98, -121}, 0), pair);
    for (const Case& c : cases) {
        CGeographicPoint out, back;
        ASSERT_TRUE(shift->ShiftGeographic(Geo(&pair.intl, c.lat, c.lon, c.h), out));
        // PROJ evaluates once, we average both ends: a few centimetres at most.
        EXPECT_NEAR(out.latitude / kDeg, c.lat2, 5e-7);
        EXPECT_NEAR(out.longitude / kDeg, c.lon2, 5e-7);
        EXPECT_NEAR(out.height, c.h2, 0.05);
        ASSERT_TRUE(shift->ShiftGeographic(out, back));
        // The way back is held to about 1 mm, far tighter than the comparison with PROJ: averaging
        // both ends makes the two directions nearly symmetric.
        EXPECT_NEAR(back.latitude / kDeg, c.lat, 1e-8);
        EXPECT_NEAR(back.longitude / kDeg, c.lon, 1e-8);
    }
}

// The seven- and ten-parameter shifts and Molodensky against PROJ over the globe
// (data/proj-datum-shifts.txt, written by data/make-proj-tables.py), forwards from the source
// and backwards from PROJ's target, each within 0.1 mm or within what its prescribed formula
// gives:
// - matrix kind 0, the exact rotation Rz·Ry·Rx, against PROJ's helmert +exact, which composes
//   the three rotations in another order: they differ by products of two rotations (0.12 mm);
// - kind 1, the small-angle matrix and its exact inverse, against PROJ's linearised helmert;
// - kind 2, the same matrix forwards; backwards the first-order inverse (scale 2 - s, the
//   transposed matrix, the translation negated but not rotated), which misses by about
//   |w|·|T| + |w|²·a for rotations w and translation T;
// - ten parameters about the centre, kind 1, against PROJ's molobadekas;
// - Molodensky: the abridged formula (EPSG 9605) averaged over both ends, against the mean of
//   PROJ's abridged deltas at the source and at the shifted point; PROJ's single evaluation at
//   the source is within a centimetre.
TEST(DatumShift, AgreesWithProjTablesOverTheGlobe)
{
    const std::vector<ProjTableRow> rows = ReadProjTable("proj-datum-shifts.txt");
    if (rows.empty())
        TAMSORA_ORACLE_MISSING("geodesy/tests/data/proj-datum-shifts.txt (make-proj-tables.py)");
    Pair pair;
    const std::vector<double> seven{-87, -98, -121, 1.2, -0.6, 0.3, 2.5};
    // The rotation vector is 1.375" long, so w is 6.67e-6 rad; the translation t is 178.4 m long.
    const double w = std::hypot(1.2, -0.6, 0.3) * 4.84813681109536e-6, t = std::hypot(-87.0, -98.0, -121.0);
    // Bound for the first-order inverse: w * t gives 1.19 mm and w * w * a gives 0.28 mm, together
    // about 1.5 mm.
    const double first_order = w * t + w * w * 6378388.0;
    // One comparison: a shift, the name of the table rows it is checked against, and the limits
    // for each direction. Because it owns its shift through a unique_ptr it can only be moved, so
    // the loop below takes it by reference.
    struct method {
        std::unique_ptr<CDatumShift> shift;
        const char* table;
        double forward_tolerance, backward_tolerance;  // metres; backward < 0: not checked
    };
    method methods[] = {
        {Make(0, Helmert(seven, 0), pair), "helmert_exact", 2e-4, 2e-4},
        {Make(0, Helmert(seven, 1), pair), "helmert", 1e-4, 1e-4},
        {Make(0, Helmert(seven, 2), pair), "helmert", 1e-4, first_order},
        {Make(10, Helmert(seven, 1), pair, Rotation(1, 3900000, 300000, 5000000)), "badekas", 1e-4, 1e-4},
        {Make(11, Helmert(seven, 0), pair), "molodensky_averaged", 1e-4, -1},
        {Make(11, Helmert(seven, 0), pair), "molodensky_once", 1e-2, -1},
    };
    // The largest of the latitude, longitude and height differences, in metres.
    const auto distance = [](const CGeographicPoint& p, double lat, double lon, double h) {
        const double a = 6378137.0;
        // Folds the difference into -pi to pi. Without it, 179.9999 against -179.9999 degrees
        // would count as almost a full circle instead of 0.0002 degrees.
        const double dlon = std::remainder(p.longitude - lon * kDeg, 2 * kClassicPi);
        // Angles become metres on a sphere of radius a. The cosine narrows longitude differences
        // towards the poles, where a large angle is a short distance.
        return std::max({std::fabs(p.latitude - lat * kDeg) * a, std::fabs(dlon) * a * std::cos(p.latitude),
                         std::fabs(p.height - h)});
    };
    for (method& m : methods) {
        double forward = 0.0, backward = 0.0;
        int count = 0;
        for (const ProjTableRow& row : rows) {
            if (row.name != m.table)
                continue;
            // Source latitude, longitude and height, then the same three for PROJ's target. The
            // assertion guards the indexing up to v[5].
            ASSERT_EQ(row.values.size(), 6u);
            const std::vector<double>& v = row.values;
            CGeographicPoint out, back;
            ASSERT_TRUE(m.shift->ShiftGeographic(Geo(&pair.intl, v[0], v[1], v[2]), out));
            EXPECT_EQ(out.ellipsoid, &pair.wgs);
            const double there = distance(out, v[3], v[4], v[5]);
            forward = std::max(forward, there);
            EXPECT_LE(there, m.forward_tolerance) << m.table << " at " << v[0] << ", " << v[1];
            if (m.backward_tolerance > 0) {
                // Starts from PROJ's target and not from out, so that a forward error cannot
                // cancel against the same error on the way back.
                ASSERT_TRUE(m.shift->ShiftGeographic(Geo(&pair.wgs, v[3], v[4], v[5]), back));
                EXPECT_EQ(back.ellipsoid, &pair.intl);
                const double here = distance(back, v[0], v[1], v[2]);
                backward = std::max(backward, here);
                EXPECT_LE(here, m.backward_tolerance) << m.table << " back at " << v[0] << ", " << v[1];
            }
            ++count;
        }
        // A table name that matches no rows would otherwise pass without comparing anything.
        EXPECT_GE(count, 48) << m.table;
        // For the Molodensky entries the backward figure stays at 0 because it is not measured.
        std::cout << "[ figures  ] " << m.table << ": forward " << forward << " m, backward " << backward << " m\n";
    }
}

TEST(ShiftGrids, NTv2ThroughTheClassicPathAgreesWithProjHgridshift)
{
    const std::string gsb = "/usr/share/proj/ntf_r93.gsb";
    if (!std::filesystem::exists(gsb))
        TAMSORA_ORACLE_MISSING("proj-data grid not installed");
    DataFolder data;
    // Shift is the subfolder used for NTv2 files. The catalogue entry below names the grid without
    // its extension, so the lookup has to complete ntf_r93 to this file name.
    std::filesystem::create_symlink(gsb, data.Path("Shift", "ntf_r93.gsb"));
    TempFolder catalogue;
    CShiftList shifts;
    ASSERT_TRUE(shifts.Load(catalogue.Write("DATUMSHIFTS.DAT", "V1\n9001,F,12,0,0,ntf_r93,NTF to RGF93,1\n")));

    CEllipsoid clarke("Clarke 1880 (IGN)", 6378249.2, 293.4660212936269);
    CEllipsoid grs("GRS 1980", 6378137.0, 298.257222101);
    // The number 9001 ties the shift to its catalogue entry, and through it to the grid file. The
    // Helmert parameters are empty, so all movement comes from the grid.
    auto shift =
        CreateDatumShift(9001, 12, Helmert({}, 0), Rotation(0), {}, {}, &clarke, &grs, nullptr, {&shifts, nullptr});
    ASSERT_NE(shift, nullptr);
    // cct +proj=hgridshift +grids=ntf_r93.gsb
    struct Case {
        double lat, lon, lat2, lon2;
    } cases[] = {{48.85, 2.35, 48.8499335626, 2.3492955937},
                 {43.2, -1.5, 43.1999645319, -1.5008169261},
                 {50.1, 7.9, 50.0999173853, 7.8994728700},
                 {42.5, 5.2, 42.5000449708, 5.1994743967}};
    for (const Case& c : cases) {
        CGeographicPoint out, back;
        ASSERT_TRUE(shift->ShiftGeographic(Geo(&clarke, c.lat, c.lon, 12.5), out)) << shift->Error();
        EXPECT_EQ(out.ellipsoid, &grs);
        // 0.1 mm is about 1e-9 degrees.
        EXPECT_NEAR(out.latitude / kDeg, c.lat2, 1e-9);
        EXPECT_NEAR(out.longitude / kDeg, c.lon2, 1e-9);
        // The grid moves latitude and longitude only; the height must come through unchanged.
        EXPECT_DOUBLE_EQ(out.height, 12.5);
        // The reverse returns the start point.
        ASSERT_TRUE(shift->ShiftGeographic(out, back));
        EXPECT_NEAR(back.latitude / kDeg, c.lat, 1e-11);
        EXPECT_NEAR(back.longitude / kDeg, c.lon, 1e-11);
    }
    // Outside the grid: refused, nothing silently unshifted.
    CGeographicPoint out;
    EXPECT_FALSE(shift->ShiftGeographic(Geo(&clarke, 10.0, 2.0, 0), out));
}

// NTv2 files come in either byte order: the same grid read from both, in each unit of the format.
TEST(ShiftGrids, NTv2InEitherByteOrderGivesTheSameGrid)
{
    // Limits are south, north, east, west, then the two steps. East is the smaller number because
    // NTv2 longitudes count positive to the west. The lambda returns the latitude shift first,
    // then the longitude shift, for column c and row r.
    grid_fixtures::ntv2_subgrid parent{
        "PARENT", "NONE", 0, 7200, -3600, 3600, 1800, 1800, [](int c, int r) {
            return std::pair{0.5f + 0.25f * static_cast<float>(r), 0.125f * static_cast<float>(c)};
        }};
    // Lies inside the parent with half its step, so the file also carries a parent and child link.
    grid_fixtures::ntv2_subgrid child{
        "CHILD", "PARENT", 1800, 3600, 0, 1800, 900, 900, [](int c, int r) {
            return std::pair{-0.5f * static_cast<float>(c), 0.75f + static_cast<float>(r)};
        }};
    const struct {
        const char* unit;
        double toSeconds;
    } cases[] = {{"SECONDS", 1.0}, {"MINUTES", 60.0}, {"DEGREES", 3600.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const auto little = CNTv2Grid::FromBytes(grid_fixtures::ntv2_file({parent, child}, -1, c.unit), "little");
        const auto big = CNTv2Grid::FromBytes(grid_fixtures::ntv2_file({parent, child}, -1, c.unit, true), "big");
        ASSERT_EQ(little->Method(), 12) << little->Error();
        ASSERT_EQ(big->Method(), 12) << big->Error();
        ASSERT_EQ(big->SubGrids().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const Ntv2SubGrid &a = little->SubGrids()[i], &b = big->SubGrids()[i];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.parent, a.parent);
            EXPECT_EQ(b.children, a.children);
            // Compared exactly: byte order must not change a single bit, and both files go through
            // the same unit conversion.
            EXPECT_EQ(std::tie(b.south, b.north, b.east, b.west, b.latInc, b.lonInc),
                      std::tie(a.south, a.north, a.east, a.west, a.latInc, a.lonInc));
            EXPECT_EQ(b.shifts.columns, a.shifts.columns);
            // The form with four iterators also fails when the two grids differ in length.
            EXPECT_TRUE(std::equal(b.shifts.begin(), b.shifts.end(), a.shifts.begin(), a.shifts.end()));
        }
        const Ntv2SubGrid& first = big->SubGrids()[0];
        EXPECT_EQ(first.name, "PARENT");
        // The file's limits are in its own unit and are held in seconds: 7200 read as MINUTES
        // becomes 432000. The 5 rows follow from 7200 / 1800 + 1, in any unit.
        EXPECT_EQ(first.north, 7200 * c.toSeconds);
        EXPECT_EQ(first.rows, 5);
        EXPECT_EQ(first.columns, 5);
        // Column 0, row 1 of the parent: 0.5 + 0.25 * 1 = 0.75 in the file's unit, here converted
        // to seconds.
        EXPECT_FLOAT_EQ(static_cast<float>(first.shifts.at(0, 1).x), static_cast<float>(0.75 * c.toSeconds));
        EXPECT_EQ(big->SubGrids()[1].parent, "PARENT");
        // Children are held as indexes into SubGrids(), so the child in second place is 1.
        EXPECT_EQ(first.children, std::vector<int>{1});
        // The second argument is the semi-minor axis in metres, not the inverse flattening.
        EXPECT_TRUE(big->MatchesTargetEllipsoid(6378137.0, 6356752.314));
        // 0.2 degrees is 720 seconds, south of the child's lower limit of 1800 in each unit, so
        // the parent's values are used.
        double lat = 0.2 * kDeg, lon = 0.1 * kDeg, lat2 = lat, lon2 = lon;
        ASSERT_TRUE(little->Forward(lat, lon));
        ASSERT_TRUE(big->Forward(lat2, lon2));
        EXPECT_EQ(lat2, lat);
        EXPECT_EQ(lon2, lon);
    }
}

TEST(ShiftFiles, MissingGridFailsWithTheCheckMessage)
{
    DataFolder data;
    TempFolder catalogue;
    CShiftList shifts;
    ASSERT_TRUE(
        shifts.Load(catalogue.Write("DATUMSHIFTS.DAT", "V1\n9002,F,12,0,0,gone.GSB,Gone,1\n9003,F,2,0,0,conus,Conus,1\n"
                                                       "9004,F,15,0,3,grid,Grid,1\n9005,A,0,0,0,,Helmert,1\n")));
    std::string message;
    // The message is an output that each call with argument 2 replaces, and a successful check
    // empties it, so the same string can be reused.
    EXPECT_EQ(CheckShiftFiles(shifts, 9002, 2, &message), ShiftFileCheck::kFilesMissing);
    EXPECT_EQ(message, "Shift file gone.GSB was not found in the Velmo search paths.\n\n" + GetGeodeticMessage(43000));
    // NADCON: one line naming both files even when one exists.
    std::ofstream(data.Path("NadCon", "conus.las")) << "x";
    EXPECT_EQ(CheckShiftFiles(shifts, 9003, 2, &message), ShiftFileCheck::kFilesMissing);
    EXPECT_EQ(message.substr(0, message.find('\n')),
              "NADCON Files conus.las and conus.los were not found in the Velmo search paths.");
    // One byte of content is enough: the check looks for the files and does not read them as
    // grids.
    std::ofstream(data.Path("NadCon", "conus.los")) << "x";
    EXPECT_EQ(CheckShiftFiles(shifts, 9003, 2, &message), 0);
    EXPECT_TRUE(message.empty());
    // With 0 as the third argument the result code is returned without a message; with 2 the text
    // is written too.
    EXPECT_EQ(CheckShiftFiles(shifts, 4242, 0, &message), ShiftFileCheck::kUnknownShift);
    EXPECT_TRUE(message.empty());
    EXPECT_EQ(CheckShiftFiles(shifts, 4242, 2, &message), ShiftFileCheck::kUnknownShift);
    EXPECT_EQ(message.substr(0, message.find('\n')), "Invalid shift model defined");
    EXPECT_EQ(CheckShiftFiles(shifts, 8901, 2, &message), 0);  // Greenwich: no file
    EXPECT_EQ(CheckShiftFiles(shifts, 9005, 2, &message), 0);
    // Shift 0 and 8901 are not in the loaded catalogue and still pass, unlike the unknown number
    // 4242.
    EXPECT_EQ(CheckShiftFiles(shifts, 0, 2, &message), 0);

    std::int32_t method;
    std::string first, second;
    // Returns how many files the shift needs and fills in their names; -1 means an unknown shift,
    // with method also set to -1.
    EXPECT_EQ(GetRequiredShiftFiles(shifts, 9002, method, first, second), 1);
    EXPECT_EQ(first, "gone.GSB");
    EXPECT_EQ(GetRequiredShiftFiles(shifts, 9004, method, first, second), 2);
    EXPECT_EQ(first + " " + second, "gridE.bin gridN.bin");
    EXPECT_EQ(GetRequiredShiftFiles(shifts, 4242, method, first, second), -1);
    EXPECT_EQ(method, -1);
    // Takes a method instead of a shift number: these names are fixed and need no catalogue.
    EXPECT_EQ(GetFixedShiftFiles(16, first, second), 2);
    EXPECT_EQ(first + " " + second, "OSTN15E.BIN OSTN15N.BIN");
    // The last argument chooses between the general name of the method and the name from the
    // catalogue entry.
    EXPECT_EQ(GetShiftCaption(shifts, 9002, 12, false), "NTv2 Shift");
    EXPECT_EQ(GetShiftCaption(shifts, 9002, 12, true), "Gone");

    // A conversion that needs the missing grid fails with that message.
    CEllipsoid a("A", 6378249.2, 293.4660212936269), b("B", 6378137.0, 298.257222101);
    // Creating the shift succeeds although its grid is missing; the failure appears on first use.
    // The translation of 100 m is there to show that the parameters do not stand in for the grid.
    auto shift =
        CreateDatumShift(9002, 12, Helmert({100, 0, 0}, 0), Rotation(0), {}, {}, &a, &b, nullptr, {&shifts, nullptr});
    CGeographicPoint out = Geo(&b, 1, 1, 1);
    EXPECT_FALSE(shift->ShiftGeographic(Geo(&a, 45, 2, 0), out));
    EXPECT_EQ(out.latitude, 1 * kDeg);
    EXPECT_EQ(shift->Error(),
              "Shift file gone.GSB was not found in the Velmo search paths.\n\n" + GetGeodeticMessage(43000));
}

TEST(ShiftGrids, NadConInterpolatesBilinearlyAndInverts)
{
    DataFolder data;
    const std::string las = data.Path("NadCon", "test.las"), los = data.Path("NadCon", "test.los");
    // Covers longitudes -100 to -94 and latitudes 30 to 31.5. The files must be written before the
    // grid object below is built from their base name.
    WriteNadCon(las, 25, 7, -100.0f, 0.25f, 30.0f, 0.25f, LatShift);
    WriteNadCon(los, 25, 7, -100.0f, 0.25f, 30.0f, 0.25f, LonShift);
    CNadConGrid grid("test", 2);
    ASSERT_EQ(grid.Method(), 2) << grid.Error();
    // Only the base name counts: folder and extension are dropped, and test.las and test.los are
    // looked up.
    EXPECT_TRUE(NadConFilesExist("folder/test.ignored"));
    // Linear values: bilinear interpolation is exact.
    const double x = -99.37, y = 30.81;
    double lat = y * kDeg, lon = x * kDeg;
    ASSERT_TRUE(grid.Forward(lat, lon));
    EXPECT_NEAR(lat / kDeg, y + LatShift(x, y) / 3600.0, 1e-11);
    EXPECT_NEAR(lon / kDeg, x - LonShift(x, y) / 3600.0, 1e-11);
    // Forward and Reverse change their arguments in place, so this starts from the shifted point.
    ASSERT_TRUE(grid.Reverse(lat, lon));
    EXPECT_NEAR(lat / kDeg, y, 1e-10);
    EXPECT_NEAR(lon / kDeg, x, 1e-10);
    // 0.5 % of a spacing west of the grid takes column 0; 1 % or more fails.
    lat = 30.5 * kDeg;
    lon = (-100.0 - 0.00125) * kDeg;
    ASSERT_TRUE(grid.Forward(lat, lon));
    // The shift is taken at the grid's edge: LatShift(-100, 30.5) = 0.5 - 0.0625 = 0.4375
    // arc-seconds.
    EXPECT_NEAR(lat / kDeg, 30.5 + LatShift(-100.0 + 1e-6, 30.5) / 3600.0, 1e-9);
    lat = 30.5 * kDeg;
    // 0.0026 is 1.04 % of the 0.25 degree spacing, just past the limit. The refused call must
    // leave lat as it was.
    lon = (-100.0 - 0.0026) * kDeg;
    EXPECT_FALSE(grid.Forward(lat, lon));
    EXPECT_DOUBLE_EQ(lat, 30.5 * kDeg);

    // NAD27 (Clarke 1866) to NAD83 goes forward, and back.
    CEllipsoid clarke("Clarke 1866", 6378206.4, 294.9786982139), grs("GRS 1980", 6378137.0, 298.257222101);
    // Put together by hand without the factory: the grid and both ellipsoids have to be set before
    // Prepare is called.
    CNadConShift shift;
    shift.grid = std::make_shared<CNadConGrid>("test", 2);
    shift.SetEllipsoids(&clarke, &grs);
    ASSERT_TRUE(shift.Prepare());
    CGeographicPoint out, back;
    ASSERT_TRUE(shift.ShiftGeographic(Geo(&clarke, y, x, 7.0), out));
    EXPECT_NEAR(out.latitude / kDeg, y + LatShift(x, y) / 3600.0, 1e-11);
    EXPECT_DOUBLE_EQ(out.height, 7.0);
    ASSERT_TRUE(shift.ShiftGeographic(out, back));
    EXPECT_NEAR(back.longitude / kDeg, x, 1e-10);

    // The file's single-precision nodes are interpolated in double precision in every cell.
    WriteNadCon(las, 25, 7, -100.0f, 0.25f, 30.0f, 0.25f, Wavy);
    WriteNadCon(los, 25, 7, -100.0f, 0.25f, 30.0f, 0.25f, Wavy);
    // A new object is needed to read the rewritten files, as the earlier one was built from the
    // linear values.
    CNadConGrid wavy("test", 2);
    ASSERT_EQ(wavy.Method(), 2) << wavy.Error();
    // Fractions of a cell eastwards (t) and northwards (s). The four node weights are 0.28, 0.12,
    // 0.42 and 0.18, which add up to 1.
    const double t = 0.3, s = 0.6;
    double worst = 0.0;
    // 25 x 7 nodes enclose 24 x 6 cells.
    for (int c = 0; c < 24; ++c)
        for (int r = 0; r < 6; ++r) {
            const double x0 = -100.0 + 0.25 * c, y0 = 30.0 + 0.25 * r;
            // Rounds to float as the file does, then goes on in double, so only the interpolation
            // is compared. Multiples of 0.25 are exact in both types, so the node positions agree
            // too.
            const auto node = [](double nx, double ny) { return double(static_cast<float>(Wavy(nx, ny))); };
            const double expected = node(x0, y0) * (1 - t) * (1 - s) + node(x0 + 0.25, y0) * t * (1 - s) +
                                    node(x0, y0 + 0.25) * (1 - t) * s + node(x0 + 0.25, y0 + 0.25) * t * s;
            double la = (y0 + 0.25 * s) * kDeg, lo = (x0 + 0.25 * t) * kDeg;
            ASSERT_TRUE(wavy.Forward(la, lo));
            worst = std::max(worst, std::fabs((la / kDeg - (y0 + 0.25 * s)) * 3600.0 - expected));
        }
    // Single precision misses by up to 4e-5".
    EXPECT_LT(worst, 1e-9);
}

TEST(ShiftGrids, DamagedNadConPairsAreRefusedWithTheirName)
{
    DataFolder data;
    const std::string las = data.Path("NadCon", "bad.las"), los = data.Path("NadCon", "bad.los");
    WriteNadCon(las, 25, 7, -100.0f, 0.25f, 30.0f, 0.25f, LatShift);
    // The next float above 0.25 is the smallest possible difference in spacing, so the two headers
    // are required to match exactly.
    WriteNadCon(los, 25, 7, -100.0f, 0.25f, 30.0f, std::nextafter(0.25f, 1.0f), LonShift);
    CNadConGrid mismatch("bad", 2);
    EXPECT_EQ(mismatch.Method(), -1);
    EXPECT_NE(mismatch.Error().find("differ"), std::string::npos);
    EXPECT_NE(mismatch.Error().find("bad.las"), std::string::npos);
    WriteNadCon(los, 25, 7, -100.0f, 0.25f, 30.0f, 0.25f, LonShift);
    // Cuts the file inside its first data row: 104 bytes of header and 96 of the row's 104 remain.
    std::filesystem::resize_file(los, 200);
    CNadConGrid shortFile("bad", 2);
    EXPECT_EQ(shortFile.Method(), -1);
    EXPECT_NE(shortFile.Error().find("shorter"), std::string::npos);
    double lat = 0.5, lon = -1.7;
    // A grid that failed to load refuses points as well, so a caller that skips the Method() check
    // gets no unshifted result reported as success.
    EXPECT_FALSE(shortFile.Forward(lat, lon));
    CNadConGrid missing("nothing", 3);
    EXPECT_EQ(missing.Error(), "NADCON grid: cannot open nothing.las");
}

TEST(ShiftGrids, MeridianOffsetRotates)
{
    // Without arguments the offset is zero, and the exact comparisons below require that nothing
    // is even rounded.
    CMeridianOffset greenwich;
    double lon = 1.0, x = 3.0, y = 4.0;
    greenwich.Forward(lon);
    greenwich.Rotate(x, y);
    EXPECT_EQ(lon, 1.0);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
    CMeridianOffset paris("Paris", 2.33722917);
    paris.Rotate(x, y);
    paris.RotateBack(x, y);
    EXPECT_NEAR(x, 3.0, 1e-12);
    EXPECT_NEAR(y, 4.0, 1e-12);

    // With +0.1 rad attached, pi - 0.05 points to pi + 0.05 and comes back normalised.
    CEllipsoid e("E", 6378137.0, 298.257223563);
    // The offset is given in degrees, hence the division by kDeg.
    e.AttachMeridian(std::make_shared<CMeridianOffset>("M", 0.1 / kDeg));
    double X, Y, Z, phi, lambda, h;
    e.GeographicToCartesian(0.3, kClassicPi - 0.05, 10.0, X, Y, Z);
    EXPECT_LT(X, 0.0);
    // Y is negative only if the offset was applied: without it, pi - 0.05 lies in the quadrant
    // with positive Y.
    EXPECT_LT(Y, 0.0);
    e.CartesianToGeographic(X, Y, Z, phi, lambda, h);
    // The arctangent gives -pi + 0.05; taking off 0.1 leaves -pi - 0.05, which needs a full turn
    // added to come back as pi - 0.05.
    EXPECT_NEAR(lambda, kClassicPi - 0.05, 1e-12);
}

TEST(ShiftGrids, FactoryAttachesNadConAndHarnGridsOrReportsTheirFiles)
{
    DataFolder data;
    WriteNadCon(data.Path("NadCon", "conus.las"), 25, 7, -100.0f, 0.25f, 30.0f, 0.25f, LatShift);
    WriteNadCon(data.Path("NadCon", "conus.los"), 25, 7, -100.0f, 0.25f, 30.0f, 0.25f, LonShift);
    TempFolder catalogue;
    CShiftList shifts;
    CSpheroidList spheroids;
    // In these entries the method is followed by the numbers of the source and target spheroids,
    // which refer to the spheroid list loaded below: 3 is Clarke 1866 and 24 is GRS 1980.
    ASSERT_TRUE(
        shifts.Load(catalogue.Write("DATUMSHIFTS.DAT", "V1\n9003,F,2,3,24,conus,NAD27 to NAD83,1\n"
                                                       "9004,F,3,24,0,conus,HARN,1\n9005,F,2,3,24,gone,Gone,1\n")));
    ASSERT_TRUE(spheroids.Load(catalogue.Write("SPHEROID.DAT", "V1\n3*Clarke 1866*6378206.4*294.9786982139\n"
                                                               "24*GRS 1980*6378137*298.257222101\n")));
    const Bytes nad27 = DatumRecord(1, "NAD27", "Clarke 1866", 6378206.4, 294.9786982139);
    const Bytes nad83 = DatumRecord(2, "NAD83", "GRS 1980", 6378137.0, 298.257222101);
    CEllipsoid clarke("Clarke 1866", 6378206.4, 294.9786982139), grs("GRS 1980", 6378137.0, 298.257222101);
    const DatumShiftCatalogues catalogues{&shifts, &spheroids};

    auto nadcon =
        CreateDatumShift(9003, 2, Helmert({}, 0), Rotation(0), nad27, nad83, &clarke, &grs, nullptr, catalogues);
    CGeographicPoint out;
    ASSERT_TRUE(nadcon->ShiftGeographic(Geo(&clarke, 30.81, -99.37, 0), out)) << nadcon->Error();
    EXPECT_NEAR(out.latitude / kDeg, 30.81 + LatShift(-99.37, 30.81) / 3600.0, 1e-11);

    auto gone =
        CreateDatumShift(9005, 2, Helmert({}, 0), Rotation(0), nad27, nad83, &clarke, &grs, nullptr, catalogues);
    EXPECT_FALSE(gone->ShiftGeographic(Geo(&clarke, 30.81, -99.37, 0), out));
    EXPECT_EQ(gone->Error().substr(0, gone->Error().find('\n')),
              "NADCON Files gone.las and gone.los were not found in the Velmo search paths.");

    // HARN: the grid sits in the GRS 1980 ellipsoid's hook; a seven-parameter shift around it.
    CEllipsoid harnGrs("GRS 1980", 6378137.0, 298.257222101), wgs("WGS 84", 6378137.0, 298.257223563);
    const Bytes wgsDatum = DatumRecord(3, "WGS 84", "WGS 84", 6378137.0, 298.257223563);
    auto harn =
        CreateDatumShift(9004, 3, Helmert({}, 0), Rotation(0), nad83, wgsDatum, &harnGrs, &wgs, nullptr, catalogues);
    ASSERT_NE(harnGrs.AttachedGrid(), nullptr);
    ASSERT_TRUE(harn->ShiftGeographic(Geo(&harnGrs, 30.81, -99.37, 0), out)) << harn->Error();
    // Identity parameters: the point is the grid's reverse (geographic -> earth-centred direction).
    double lat = 30.81 * kDeg, lon = -99.37 * kDeg;
    // The expected point comes from the attached grid itself, so this checks where the grid is
    // applied and in which direction, not its interpolation.
    harnGrs.AttachedGrid()->Reverse(lat, lon);
    // 1e-10 rad is about 0.6 mm, which leaves room for the 0.1 mm difference between the polar
    // axes of GRS 1980 and WGS 84.
    EXPECT_NEAR(out.latitude, lat, 1e-10);
    EXPECT_NEAR(out.longitude, lon, 1e-10);
}

}  // namespace datum_shift_test
