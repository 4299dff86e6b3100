#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "database/records/HdrList.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/records/SurveyUnitRecord.h"
#include "geodesy/ChartDatum.h"
#include "geodesy/HeaderRecordIndex.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftDataFiles.h"
#include "geodesy/ShiftEpoch.h"
#include "geodesy/ShiftFiles.h"
#include "CatalogueTestSupport.h"
#include "RecordTestSupport.h"

namespace datum_trafo_test {

using namespace classictest;
namespace Point = ClassicRecord::Point;
namespace Node = ClassicRecord::FixedNode;

namespace {

const double kOsgbToWgs84[] = {446.448, -125.157, 542.06, 0.15, 0.247, 0.842, -20.489};  // EPSG 1314, PV

void Add(CHdrList& header, HeaderRecordId id, const Bytes& r)
{
    header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
}

Bytes Wgs84Datum(std::int32_t number) { return DatumRecord(number, "WGS 84", "WGS 84", 6378137.0, 298.257223563); }
Bytes OsgbDatum(std::int32_t number) { return DatumRecord(number, "OSGB36", "Airy 1830", 6377563.396, 299.3249646); }

Bytes HeightRecord(std::int32_t geoid, std::int32_t level)
{
    Bytes r(1192, 0);
    le::SetI32(r, 16 + 8, geoid);
    le::SetI32(r, 16 + 280, level);
    return r;
}

// A geographic fixed node at (lat, lon) in whole and decimal seconds.
Bytes GeographicNode(std::int32_t slot, int latD, int latM, float latS, char ns, int lonD, int lonM, float lonS,
                     char ew, double height)
{
    Bytes r(Node::kSize, 0);
    le::SetI32(r, Node::kId, 17);
    le::SetRawText(r, Node::kName, Node::kNameCapacity, "Pillar");
    le::SetI32(r, Node::kDatumSlot, slot);
    le::SetI32(r, Node::kLatitude, latD);
    le::SetI32(r, Node::kLatitude + 4, latM);
    le::SetF32(r, Node::kLatitude + 8, latS);
    le::SetU8(r, Node::kLatitude + 12, static_cast<std::uint8_t>(ns));
    le::SetI32(r, Node::kLongitude, lonD);
    le::SetI32(r, Node::kLongitude + 4, lonM);
    le::SetF32(r, Node::kLongitude + 8, lonS);
    le::SetU8(r, Node::kLongitude + 12, static_cast<std::uint8_t>(ew));
    le::SetF64(r, Node::kHeight, height);
    return r;
}

// OSGB 36 (the survey datum) and WGS 84, joined by EPSG 1314 from OSGB 36, with a projection.
CHdrList OsgbAndWgs84()
{
    const std::vector<double> parameters(std::begin(kOsgbToWgs84), std::end(kOsgbToWgs84));
    CHdrList header;
    Add(header, 13, OsgbDatum(1));
    Add(header, 13, Wgs84Datum(2));
    Add(header, 206, ShiftRecord(1, 2, 0, 0, parameters));
    Add(header, 16, ProjectionRecord(1));
    return header;
}

TEST(DatumTrafo, SetupFailures)
{
    struct Case {
        const char* what;
        std::vector<std::pair<HeaderRecordId, Bytes>> records;
        bool gnss;
        std::int32_t message;
    };
    const Case cases[] = {
        {"no survey datum", {{13, Wgs84Datum(2)}, {16, ProjectionRecord(1)}}, false, 43020},
        {"a sphere as survey datum",
         {{13, DatumRecord(1, "Sphere", "Sphere", 6371000.0, 0.0)}, {16, ProjectionRecord(1)}},
         false,
         43021},
        {"no projection", {{13, Wgs84Datum(1)}}, false, 43022},
        {"an unknown projection type", {{13, Wgs84Datum(1)}, {16, ProjectionRecord(77)}}, false, 43022},
        {"GNSS without WGS 84", {{13, OsgbDatum(1)}, {16, ProjectionRecord(1)}}, true, 43028},
        {"GNSS without a shift to WGS 84",
         {{13, OsgbDatum(1)}, {13, Wgs84Datum(2)}, {16, ProjectionRecord(1)}},
         true,
         43028},
    };
    for (const Case& c : cases) {
        CHdrList header;
        for (const auto& [id, r] : c.records)
            Add(header, id, r);
        CChartDatum chart;
        EXPECT_FALSE(chart.SetupChartDatum(HeaderRecordIndex(header), c.gnss, 0, 1, 0)) << c.what;
        EXPECT_EQ(chart.LastMessage(), c.message) << c.what;
        EXPECT_FALSE(chart.IsValid()) << c.what;
        EXPECT_EQ(chart.StateWord(), CChartDatum::kModelsNotBuilt) << c.what;
    }
}

TEST(DatumTrafo, SetupSelectsTheDatumsAndTheAlternateDatumOption)
{
    CHdrList header;
    Add(header, 13, OsgbDatum(1));
    Add(header, 13, DatumRecord(2, "WGS 84", "WGS 84", 6378137.0 / 0.3048, 298.257223563, 0.3048));
    Add(header, 206, ShiftRecord(2, 1, 0, 0));
    Add(header, 16, ProjectionRecord(3));
    CChartDatum chart;
    EXPECT_EQ(chart.StateWord(), CChartDatum::kModelsNotBuilt);
    ASSERT_TRUE(chart.SetupChartDatum(HeaderRecordIndex(header), true, 0, 1, 2));
    EXPECT_EQ(chart.PrimarySlot(), 0);
    EXPECT_EQ(chart.SecondarySlot(), 1);
    EXPECT_EQ(chart.Wgs84Slot(), 1);
    EXPECT_EQ(chart.OptionFlags(), 1u) << "a GNSS system lets conversions use the WGS 84 datum";
    EXPECT_EQ(chart.StateWord(), 0u);
    EXPECT_EQ(chart.SetUseAlternateDatum(false), 0u);
    EXPECT_EQ(chart.OptionFlags(), 0u);

    // Selections outside the used slots fall back to the survey datum and the WGS 84 datum.
    ASSERT_TRUE(chart.Setup(HeaderRecordIndex(header), false, 7, -5, 0));
    EXPECT_EQ(chart.PrimarySlot(), 0);
    EXPECT_EQ(chart.SecondarySlot(), 1);
}

TEST(DatumTrafo, ChartDatumStateNamesTheModelsThatAreNotAvailable)
{
    // Without a geoid (id 0 or below) a level model is not used at all.
    const std::tuple<std::int32_t, std::int32_t, std::uint32_t> cases[] = {
        {0, 1000, 0u}, {1, 1000, 0u}, {5, 1000, 0x400u}, {900, 1900, 0xC00u}, {-2, 1500, 0u}, {1, 1500, 0x800u}};
    for (const auto& [geoid, level, state] : cases) {
        CHdrList header;
        Add(header, 13, Wgs84Datum(1));
        Add(header, 16, ProjectionRecord(1));
        Add(header, 228, HeightRecord(geoid, level));
        CChartDatum chart;
        ASSERT_TRUE(chart.SetupChartDatum(HeaderRecordIndex(header), false, 0, 1, 0));
        EXPECT_EQ(chart.StateWord(), state) << geoid << " " << level;
        EXPECT_EQ((chart.StateWord() & 0xfff0u) != 0, state != 0u);
    }
}

// The projection's name is in the record's legacy code page and comes out in UTF-8 once.
TEST(DatumTrafo, SetupTakesTheProjectionNameInUtf8)
{
    CHdrList header;
    Add(header, 13, Wgs84Datum(1));
    Bytes projection = ProjectionRecord(1);
    le::SetRawText(projection, ClassicRecord::Projection::kName, ClassicRecord::Projection::kNameCapacity,
                   "Grille \xe9t\xe9");
    Add(header, 16, projection);
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), false, 0, 1, 0));
    EXPECT_EQ(trafo.ProjectionName(), "Grille \xc3\xa9t\xc3\xa9");
}

// Oracle: PROJ 9 `cct -d 6 +proj=cart +ellps=WGS84` of (-1.5, 52.25, 100):
// 3911723.049779 -102432.072982 5019960.657878.
TEST(DatumTrafo, ConvertsAGeographicNodeToEarthCentredCoordinates)
{
    CHdrList header;
    Add(header, 13, Wgs84Datum(1));
    Add(header, 16, ProjectionRecord(1));
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), false, 0, 1, 0));
    std::array<std::uint8_t, 128> point{};
    ASSERT_EQ(trafo.ConvertPointToWgs84Record(GeographicNode(0, 52, 15, 0.0f, 'N', 1, 30, 0.0f, 'W', 100.0), point), 1);
    EXPECT_EQ(le::I32(point, Point::kId), 17);
    EXPECT_EQ(le::RawText(point, Point::kName, Point::kNameCapacity), "Pillar");
    EXPECT_EQ(point[Point::kMarker], 1);
    EXPECT_EQ(point[Point::kOrigin], 25);
    EXPECT_EQ(point[Point::kKind], 2);
    EXPECT_EQ(le::I32(point, Point::kClass), 2);
    EXPECT_EQ(le::I32(point, Point::kReference), -2);
    EXPECT_EQ(le::I32(point, Point::kDatum), 0);
    EXPECT_NEAR(le::F64(point, Point::kFirst), 3911723.049779, 1e-5);
    EXPECT_NEAR(le::F64(point, Point::kSecond), -102432.072982, 1e-5);
    EXPECT_NEAR(le::F64(point, Point::kThird), 5019960.657878, 1e-5);

    // Without its parameter record the projection has scale 0 and converts no grid node.
    Bytes grid = GeographicNode(0, 52, 15, 0.0f, 'N', 1, 30, 0.0f, 'W', 100.0);
    le::SetI32(grid, Node::kKind, 1);
    EXPECT_EQ(trafo.ConvertPointToWgs84Record(grid, point), 0);
    EXPECT_EQ(le::I32(point, Point::kId), 17);
    EXPECT_EQ(le::F64(point, Point::kFirst), 0.0);
}

// Oracle: PROJ 9 `cct -d 6 +proj=pipeline +step +proj=cart +ellps=airy +step [+inv] +proj=helmert
// +x=446.448 +y=-125.157 +z=542.06 +rx=0.15 +ry=0.247 +rz=0.842 +s=-20.489 +convention=position_vector`
// of (-1.5, 52.25, 100): forward 3911714.730014 -102532.837114 5020026.566884,
// with +inv 3910969.248619 -102311.348739 5019157.646656.
TEST(DatumTrafo, ConvertsAcrossTheHelmertShiftToTheWgs84Datum)
{
    const std::vector<double> parameters(std::begin(kOsgbToWgs84), std::end(kOsgbToWgs84));
    struct Case {
        Bytes shift;
        double x, y, z;
    };
    const Case cases[] = {
        {ShiftRecord(1, 2, 0, 0, parameters), 3911714.730014, -102532.837114, 5020026.566884},
        {ShiftRecord(2, 1, 0, 0, parameters), 3910969.248619, -102311.348739, 5019157.646656},
    };
    for (const Case& c : cases) {
        CHdrList header;
        Add(header, 13, OsgbDatum(1));
        Add(header, 13, Wgs84Datum(2));
        Add(header, 206, c.shift);
        Add(header, 16, ProjectionRecord(1));
        CDatumTrafo trafo;
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
        std::array<std::uint8_t, 128> point{};
        const Bytes node = GeographicNode(0, 52, 15, 0.0f, 'N', 1, 30, 0.0f, 'W', 100.0);
        ASSERT_EQ(trafo.ConvertPointToWgs84Record(node, point), 1);
        EXPECT_EQ(le::I32(point, Point::kDatum), 1) << "computed on the WGS 84 datum";
        EXPECT_NEAR(le::F64(point, Point::kFirst), c.x, 1e-3);
        EXPECT_NEAR(le::F64(point, Point::kSecond), c.y, 1e-3);
        EXPECT_NEAR(le::F64(point, Point::kThird), c.z, 1e-3);

        // Without the alternate datum the node stays on the survey datum.
        trafo.SetUseAlternateDatum(false);
        ASSERT_EQ(trafo.ConvertPointToWgs84Record(node, point), 1);
        EXPECT_EQ(le::I32(point, Point::kDatum), 0);
    }
}

// A geographic node on the WGS 84 datum moved onto the survey datum (OSGB 36) before it is
// given grid coordinates. Oracle: PROJ 9 `cct -d 9 +proj=pipeline +step +proj=cart +ellps=WGS84
// +step +inv +proj=helmert (EPSG 1314 as above) +step +inv +proj=cart +ellps=airy` of
// (-1.5, 52.25, 0): -1.498521714 52.249596952.
TEST(DatumTrafo, MovesAGeographicNodeOntoAnotherDatum)
{
    const auto degrees = [](const Bytes& r, std::size_t at) {
        const double v = le::I32(r, at) + le::I32(r, at + 4) / 60.0 + le::F32(r, at + 8) / 3600.0;
        const char h = static_cast<char>(r[at + 12]);
        return h == 'S' || h == 'W' ? -v : v;
    };
    const CHdrList header = OsgbAndWgs84();
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));

    Bytes node = GeographicNode(1, 52, 15, 0.0f, 'N', 1, 30, 0.0f, 'W', 100.0);
    ASSERT_TRUE(trafo.MovePointRecordToDatum(node, 0));
    EXPECT_EQ(le::I32(node, Node::kDatumSlot), 0);
    EXPECT_NEAR(degrees(node, Node::kLatitude), 52.249596952, 1e-8);
    EXPECT_NEAR(degrees(node, Node::kLongitude), -1.498521714, 1e-8);
    EXPECT_EQ(le::F64(node, Node::kHeight), 100.0) << "the node height stays";
    // And back: each way starts at height 0 on its datum, so the round trip is within 5e-8
    // degrees (5 mm), not exact.
    ASSERT_TRUE(trafo.MovePointRecordToDatum(node, 1));
    EXPECT_NEAR(degrees(node, Node::kLatitude), 52.25, 5e-8);
    EXPECT_NEAR(degrees(node, Node::kLongitude), -1.5, 5e-8);

    // A grid node, or datums no shift joins, leave the record as it was.
    Bytes grid = GeographicNode(1, 52, 15, 0.0f, 'N', 1, 30, 0.0f, 'W', 100.0);
    le::SetI32(grid, Node::kKind, 1);
    const Bytes gridBefore = grid;
    EXPECT_FALSE(trafo.MovePointRecordToDatum(grid, 0));
    EXPECT_EQ(grid, gridBefore);
    CHdrList unjoined;
    Add(unjoined, 13, OsgbDatum(1));
    Add(unjoined, 13, Wgs84Datum(2));
    Add(unjoined, 206, ShiftRecord(2, 1, 53, 6));  // OSTN02: a grid transformation
    Add(unjoined, 16, ProjectionRecord(1));
    CDatumTrafo grids;
    ASSERT_TRUE(grids.Setup(HeaderRecordIndex(unjoined), true, 0, 1, 0));
    Bytes other = GeographicNode(1, 52, 15, 0.0f, 'N', 1, 30, 0.0f, 'W', 100.0);
    const Bytes otherBefore = other;
    EXPECT_FALSE(grids.MovePointRecordToDatum(other, 0));
    EXPECT_EQ(other, otherBefore);
}

TEST(DatumTrafo, AShiftItCannotApplyLeavesThePointUnconverted)
{
    CHdrList header;
    Add(header, 13, OsgbDatum(1));
    Add(header, 13, Wgs84Datum(2));
    Add(header, 206, ShiftRecord(2, 1, 53, 6));  // OSTN02: a grid transformation
    Add(header, 16, ProjectionRecord(1));
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
    std::array<std::uint8_t, 128> point{};
    EXPECT_EQ(trafo.ConvertPointToWgs84Record(GeographicNode(0, 52, 0, 0.0f, 'N', 1, 0, 0.0f, 'W', 0.0), point), 0);
    EXPECT_EQ(le::F64(point, Point::kFirst), 0.0);
}

// A set-up of datum 1 and WGS 84 as datum 2, joined by one shift record.
CHdrList ShiftSetup(const Bytes& survey, const Bytes& shift)
{
    CHdrList header;
    Add(header, 13, survey);
    Add(header, 13, Wgs84Datum(2));
    Add(header, 206, shift);
    Add(header, 16, ProjectionRecord(1));
    return header;
}

TEST(DatumTrafo, MolodenskyShiftOfTheSetupAgreesWithProj)
{
    // cct +proj=molodensky +abridged +ellps=intl +da=-251 +df=-1.41927e-05 +dx=-87 +dy=-98 +dz=-121
    struct Case {
        double lat, lon, h, lat2, lon2, h2;
    } cases[] = {{52.1, 4.2, 100, 52.0992021555, 4.1986667515, 140.9196857057},
                 {40.2, -3.1, 0, 40.1988305331, -3.1012045073, 72.5276422628}};
    const Bytes ed50 = DatumRecord(1, "ED50", "International 1924", 6378388.0, 297.0);
    for (const double unit : {1.0, 0.3048}) {
        // In feet the records' lengths are in feet; the result must be the same.
        CHdrList header = ShiftSetup(ed50, ShiftRecord(1, 2, 0, 11, {-87 / unit, -98 / unit, -121 / unit}));
        if (unit != 1.0)
            Add(header, recSurveyUnit, SurveyUnitRecord::Make("Foot", unit));
        CDatumTrafo trafo;
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), false, 0, 1, 0));
        for (const Case& c : cases) {
            ClassicPoint p{c.lat, c.lon, c.h / unit};
            ASSERT_TRUE(trafo.ConvertPoint(p, 0, 0, 0, 1, false)) << trafo.LastShiftError();
            EXPECT_NEAR(p.first, c.lat2, 5e-7);
            EXPECT_NEAR(p.second, c.lon2, 5e-7);
            ClassicPoint back = p;
            ASSERT_TRUE(trafo.ConvertPoint(back, 0, 0, 1, 0, false));
            EXPECT_NEAR(back.first, c.lat, 1e-8);
            EXPECT_NEAR(back.second, c.lon, 1e-8);
        }
    }
}

TEST(DatumTrafo, GridShiftOfTheSetupUsesTheGridOrFailsWithTheFileMessage)
{
    const Bytes ntf = DatumRecord(1, "NTF", "Clarke 1880 (IGN)", 6378249.2, 293.4660212936269);
    TempFolder data, catalogue;
    std::filesystem::create_directories(data.path / "Shift");
    SetShiftDataFolders({data.path.string()});
    CShiftList shifts;
    ASSERT_TRUE(shifts.Load(catalogue.Write("DATUMSHIFTS.DAT", "V1\n9001,F,12,0,0,ntf_r93,NTF to RGF93,1\n")));
    CSpheroidList spheroids;
    ASSERT_TRUE(spheroids.Load(ShippedFile("SPHEROID.DAT")));

    // The grid file is missing: the conversion fails naming it, the point stays.
    {
        CDatumTrafo trafo;
        trafo.UseShiftCatalogues({&shifts, &spheroids});
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(ShiftSetup(ntf, ShiftRecord(1, 2, 9001, 12))), false, 0, 1, 0));
        ClassicPoint p{48.85, 2.35, 0.0};
        EXPECT_FALSE(trafo.ConvertPoint(p, 0, 0, 0, 1, false));
        EXPECT_EQ(p.first, 48.85);
        EXPECT_NE(trafo.LastShiftError().find("ntf_r93"), std::string::npos) << trafo.LastShiftError();
        std::array<std::uint8_t, 128> point{};
        trafo.SetUseAlternateDatum(true);
        EXPECT_EQ(trafo.ConvertPointToWgs84Record(GeographicNode(0, 48, 51, 0.0f, 'N', 2, 21, 0.0f, 'E', 0.0), point),
                  0);
        // The required-file flags are gathered only when the set-up reports.
        EXPECT_EQ(trafo.RequiredFileFlags(), 0u);
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(ShiftSetup(ntf, ShiftRecord(1, 2, 9001, 12))), false, 0, 1, 1));
        EXPECT_EQ(trafo.RequiredFileFlags(), static_cast<std::uint32_t>(ShiftFileCheck::kFilesMissing));
    }

    const std::string gsb = "/usr/share/proj/ntf_r93.gsb";
    if (std::filesystem::exists(gsb)) {
        std::filesystem::create_symlink(gsb, data.path / "Shift" / "ntf_r93.gsb");
        CDatumTrafo trafo;
        trafo.UseShiftCatalogues({&shifts, &spheroids});
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(ShiftSetup(ntf, ShiftRecord(1, 2, 9001, 12))), false, 0, 1, 0));
        // cct +proj=hgridshift +grids=ntf_r93.gsb; the WGS 84 datum stands in for RGF93 (GRS 80).
        ClassicPoint p{48.85, 2.35, 12.5};
        ASSERT_TRUE(trafo.ConvertPoint(p, 0, 0, 0, 1, false)) << trafo.LastShiftError();
        EXPECT_NEAR(p.first, 48.8499335626, 1e-8);
        EXPECT_NEAR(p.second, 2.3492955937, 1e-8);
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(ShiftSetup(ntf, ShiftRecord(1, 2, 9001, 12))), false, 0, 1, 1));
        EXPECT_EQ(trafo.RequiredFileFlags(), 0u) << "the grid is there";
        ASSERT_TRUE(trafo.ConvertPoint(p, 0, 0, 1, 0, false));
        EXPECT_NEAR(p.first, 48.85, 1e-9);
        EXPECT_NEAR(p.second, 2.35, 1e-9);
        // Outside the grid: refused.
        ClassicPoint outside{10.0, 2.0, 0.0};
        EXPECT_FALSE(trafo.ConvertPoint(outside, 0, 0, 0, 1, false));
    }
    SetShiftDataFolders({});
}

Bytes EpochRecord(std::int32_t kind, double t0, double t, double dynamic)
{
    Bytes r(40, 0);
    le::SetI32(r, 8, kind);
    le::SetF64(r, 16, t0);
    le::SetF64(r, 24, t);
    le::SetF64(r, 32, dynamic);
    return r;
}

TEST(ShiftEpoch, CarriesTheParametersToTheEpochOfUse)
{
    struct Case {
        std::int32_t kind;
        double t0, t, dynamic;
        std::int32_t result;
        double added;
    };
    const Case cases[] = {
        {0, 2010.0, 2020.5, 0.0, 0, 0.0},      {1, 2010.0, 2020.5, 0.0, 1, 0.0105}, {2, 2010.0, 2020.5, 0.0, 2, 0.0105},
        {2, 2010.0, 2020.5, 2015.0, 2, 0.005}, {1, 1899.9, 2020.5, 0.0, 4, 0.0},    {1, 2010.0, 2010.0, 0.0, 4, 0.0},
        {1, 2010.0, 1900.0, 2020.0, 4, 0.0},   {3, 2010.0, 2020.5, 0.0, 3, 0.0},
    };
    Bytes shift = ShiftRecord(2, 1, 60, 20, {1.0, 2.0, 3.0, 0.1, 0.2, 0.3, 0.5});
    Bytes rates = ShiftRecord(2, 1, 60, 20, {0.001, 0.0, 0.0, 0.0, 0.0, 0.0, 0.002});
    Bytes point(40, 0);
    le::SetF64(point, 16, 3900000.0);
    for (const Case& c : cases) {
        std::array<std::uint8_t, 88> shiftOut{};
        std::array<std::uint8_t, 40> pointOut{};
        EXPECT_EQ(
            PropagateShiftToEpoch(shiftOut, pointOut, shift, point, rates, EpochRecord(c.kind, c.t0, c.t, c.dynamic)),
            c.result)
            << c.kind << " " << c.t0 << " " << c.t;
        EXPECT_NEAR(le::F64(shiftOut, 32), 1.0 + c.added, 1e-12);
        EXPECT_NEAR(le::F64(shiftOut, 80), 0.5 + 2.0 * c.added, 1e-12);
        EXPECT_EQ(le::F64(shiftOut, 40), 2.0);
        EXPECT_EQ(le::F64(pointOut, 16), 3900000.0);
        EXPECT_EQ(le::I32(shiftOut, 20), 20);
    }
}

}  // namespace

namespace {

// The British National Grid parameters (record 17): origin 49 N 2 W, k0, FE, FN.
Bytes NationalGridParameters()
{
    Bytes r(64, 0);
    le::SetI32(r, 4, 49);
    le::SetU8(r, 4 + 12, 'N');
    le::SetI32(r, 20, 2);
    le::SetU8(r, 20 + 12, 'W');
    le::SetF64(r, 40, -100000.0);
    le::SetF64(r, 48, 400000.0);
    le::SetF64(r, 56, 0.9996012717);
    return r;
}

}  // namespace

// Oracle: PROJ 9.1.1 `cct -d 6 +proj=pipeline +step +inv +proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717
// +x_0=400000 +y_0=-100000 +ellps=airy +step +proj=cart +ellps=airy +step +proj=helmert (EPSG 1314 as above)
// +convention=position_vector` of (433938.158586, 289280.164194, 100): 3889691.375787 -101956.237069 5037008.005723.
TEST(DatumTrafo, GridNodeThroughTheProjectionAndTheShift)
{
    const std::vector<double> parameters(std::begin(kOsgbToWgs84), std::end(kOsgbToWgs84));
    CHdrList header;
    Add(header, 13, OsgbDatum(1));
    Add(header, 13, Wgs84Datum(2));
    Add(header, 206, ShiftRecord(1, 2, 0, 0, parameters));
    Add(header, 16, ProjectionRecord(3));
    Add(header, 17, NationalGridParameters());
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
    ASSERT_NE(trafo.SlotProjection(0), nullptr);
    EXPECT_EQ(trafo.SlotProjection(0)->GetName(), "Transverse Mercator (North Orientated)");

    Bytes node = GeographicNode(0, 0, 0, 0.0f, 'N', 0, 0, 0.0f, 'E', 100.0);
    le::SetI32(node, Node::kKind, 1);
    le::SetF64(node, Node::kEasting, 433938.158586);
    le::SetF64(node, Node::kNorthing, 289280.164194);
    std::array<std::uint8_t, 128> point{};
    ASSERT_EQ(trafo.ConvertPointToWgs84Record(node, point), 1);
    EXPECT_NEAR(le::F64(point, Point::kFirst), 3889691.375787, 1e-3);
    EXPECT_NEAR(le::F64(point, Point::kSecond), -101956.237069, 1e-3);
    EXPECT_NEAR(le::F64(point, Point::kThird), 5037008.005723, 1e-3);

    // The grid node gets its angles (52 30 N, 1 30 W), and back to the grid.
    ASSERT_TRUE(trafo.ConvertPointRecord(node));
    EXPECT_EQ(le::I32(node, Node::kLatitude), 52);
    EXPECT_EQ(le::I32(node, Node::kLatitude + 4), 30);
    EXPECT_NEAR(le::F32(node, Node::kLatitude + 8), 0.0f, 1e-4);
    EXPECT_EQ(node[Node::kLatitude + 12], 'N');
    EXPECT_EQ(le::I32(node, Node::kLongitude), 1);
    EXPECT_EQ(le::I32(node, Node::kLongitude + 4), 30);
    EXPECT_EQ(node[Node::kLongitude + 12], 'W');
    le::SetI32(node, Node::kKind, 0);
    le::SetF64(node, Node::kEasting, 0.0);
    ASSERT_TRUE(trafo.ConvertPointRecord(node));
    // Float seconds hold about 1e-6 s: 0.03 mm.
    EXPECT_NEAR(le::F64(node, Node::kEasting), 433938.158586, 1e-3);
    EXPECT_NEAR(le::F64(node, Node::kNorthing), 289280.164194, 1e-3);
    EXPECT_EQ(le::F64(node, Node::kHeight), 100.0);

    // A latitude just short of a whole degree is written as that degree.
    le::SetI32(node, Node::kKind, 1);
    CGeographicPoint g(trafo.SlotProjection(0)->Ellipsoid());
    g.latitude = (51 + 59 / 60.0 + 59.999999 / 3600.0) * kClassicPi / 180.0;
    g.longitude = -kClassicPi / 90.0;
    CGridPoint grid;
    trafo.SlotProjection(0)->Forward(g, grid);
    le::SetF64(node, Node::kEasting, grid.easting);
    le::SetF64(node, Node::kNorthing, grid.northing);
    ASSERT_TRUE(trafo.ConvertPointRecord(node));
    EXPECT_EQ(le::I32(node, Node::kLatitude), 52);
    EXPECT_EQ(le::I32(node, Node::kLatitude + 4), 0);
    EXPECT_EQ(le::F32(node, Node::kLatitude + 8), 0.0f);
}

namespace {

// OSGB36 survey datum (British National Grid) and WGS 84 joined by EPSG 1314.
void NationalGridSetup(CHdrList& header)
{
    const std::vector<double> parameters(std::begin(kOsgbToWgs84), std::end(kOsgbToWgs84));
    Add(header, 13, OsgbDatum(1));
    Add(header, 13, Wgs84Datum(2));
    Add(header, 206, ShiftRecord(1, 2, 0, 0, parameters));
    Add(header, 16, ProjectionRecord(3));
    Add(header, 17, NationalGridParameters());
}

}  // namespace

// Oracle: PROJ 9.1.1 cct through the pipeline of the grid-node test (TM on Airy, cart, Helmert EPSG 1314
// position vector, cart WGS 84), forward and with the steps reversed.
TEST(PointConversion, EveryKindThroughTheProjectionAndTheShiftAgainstProj)
{
    CHdrList header;
    NationalGridSetup(header);
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
    using namespace CoordinateKind;
    struct Case {
        ClassicPoint in;
        int from, to, source, target;
        double first, second, third, tolerance;
    };
    const Case cases[] = {
        {{433938.158586, 289280.164194, 100.0},
         kGrid,
         kGeographic,
         0,
         1,
         52.500373803,
         -1.501487959,
         148.859993869,
         1e-8},
        {{433938.158586, 289280.164194, 100.0},
         kGrid,
         kCartesian,
         0,
         1,
         3889691.375787,
         -101956.237069,
         5037008.005723,
         1e-3},
        {{433938.158586, 289280.164194, 100.0},
         kMapGrid,
         kCartesian,
         0,
         1,
         3889691.375787,
         -101956.237069,
         5037008.005723,
         1e-3},
        {{53.1, -1.2, 45.0}, kGeographic, kGrid, 1, 0, 453662.545197, 356165.528331, -3.975728, 1e-3},
        {{53.1, -1.2, 45.0}, kGeographic, kGrid, -1, 0, 453662.545197, 356165.528331, -3.975728, 1e-3},
        {{3800000.0, -80000.0, 5100000.0}, kCartesian, kGrid, 1, 0, 452777.572795, 399383.383767, -3878.508314, 1e-3},
        // On one datum: the national grid point's angles.
        {{433938.158586, 289280.164194, 100.0}, kGrid, kGeographic, 0, 0, 52.5, -1.5, 100.0, 1e-8},
    };
    for (const Case& c : cases) {
        ClassicPoint p = c.in;
        const std::optional<double> change = trafo.ConvertPoint(p, c.from, c.to, c.source, c.target, false);
        ASSERT_TRUE(change) << c.from << "->" << c.to;
        const double tolerance = c.to == kGeographic ? c.tolerance : 1e-3;
        EXPECT_NEAR(p.first, c.first, tolerance) << c.from << "->" << c.to;
        EXPECT_NEAR(p.second, c.second, tolerance) << c.from << "->" << c.to;
        EXPECT_NEAR(p.third, c.third, 1e-3) << c.from << "->" << c.to;
        EXPECT_NEAR(*change, c.third - c.in.third, 1e-3);
    }

    // Round trip grid -> WGS 84 cartesian -> grid: the shift and the cartesian steps are exact, the projection's
    // series round trip holds about 0.1 mm.
    ClassicPoint p{433938.158586, 289280.164194, 100.0};
    ASSERT_TRUE(trafo.ConvertPoint(p, kGrid, kCartesian, 0, 1, false));
    ASSERT_TRUE(trafo.ConvertPoint(p, kCartesian, kGrid, 1, 0, false));
    EXPECT_NEAR(p.first, 433938.158586, 1e-4);
    EXPECT_NEAR(p.second, 289280.164194, 1e-4);
    EXPECT_NEAR(p.third, 100.0, 1e-6);
}

TEST(PointConversion, EdgeCasesLeaveThePointOrNormaliseIt)
{
    CHdrList header;
    NationalGridSetup(header);
    CDatumTrafo trafo;
    using namespace CoordinateKind;
    ClassicPoint p{52.0, 365.0, 0.0};
    EXPECT_FALSE(trafo.ConvertPoint(p, kGeographic, kGeographic, 0, 0, false)) << "nothing built";
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));

    ASSERT_TRUE(trafo.ConvertPoint(p, kGeographic, kGeographic, 0, 0, false));
    EXPECT_NEAR(p.second, 5.0, 1e-12);
    EXPECT_EQ(p.first, 52.0);

    // The centre of the earth converts as a point on the equator.
    ClassicPoint centre{0.0, 0.0, 0.05}, onEquator{6377563.396, 0.0, 0.05};
    ASSERT_TRUE(trafo.ConvertPoint(centre, kCartesian, kGeographic, 0, 0, false));
    ASSERT_TRUE(trafo.ConvertPoint(onEquator, kCartesian, kGeographic, 0, 0, false));
    EXPECT_NEAR(centre.first, onEquator.first, 1e-12);
    EXPECT_NEAR(centre.second, onEquator.second, 1e-12);
    EXPECT_NEAR(centre.third, onEquator.third, 1e-9);

    const ClassicPoint start{433938.0, 289280.0, 10.0};
    struct Case {
        int from, to, source, target;
    };
    const Case refused[] = {
        {kGrid, 5, 0, 0},            // unknown kind
        {kMapGrid, kMapGrid, 0, 0},  // map grid to map grid needs a datum change
        {kGrid, kMapGrid, 0, 0},     // no local grid
        {kMapGrid, kGrid, 0, 0},
    };
    for (const Case& c : refused) {
        ClassicPoint q = start;
        EXPECT_FALSE(trafo.ConvertPoint(q, c.from, c.to, c.source, c.target, false)) << c.from << "->" << c.to;
        EXPECT_EQ(q.first, start.first);
        EXPECT_EQ(q.second, start.second);
        EXPECT_EQ(q.third, start.third);
    }
    // A selector of a datum that is not built resolves to the primary datum.
    EXPECT_EQ(trafo.ResolveDatum(3), 0);
    EXPECT_EQ(trafo.ResolveDatum(-1), 1);
    EXPECT_EQ(trafo.ResolveDatum(-2), 1);
    EXPECT_EQ(trafo.ResolveDatum(-7), 0);
    trafo.SetUseAlternateDatum(false);
    EXPECT_EQ(trafo.ResolveDatum(-1), 0);

    // Two set-ups of one template are equal until a selection changes.
    CDatumTrafo other;
    ASSERT_TRUE(other.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
    trafo.SetUseAlternateDatum(true);
    EXPECT_TRUE(trafo == other);
    other.SelectDatums(1, 0);
    EXPECT_FALSE(trafo == other);
    EXPECT_EQ(other.PrimarySlot(), 1);
    other.SelectDatums(7, -5);
    EXPECT_EQ(other.PrimarySlot(), 0);
    EXPECT_EQ(other.SecondarySlot(), 1);
    EXPECT_TRUE(trafo == other);
    other.Reverse();
    EXPECT_EQ(other.PrimarySlot(), 1);
    EXPECT_EQ(other.SecondarySlot(), 0);
    other.RebuildDefault();
    EXPECT_TRUE(trafo == other);

    double e = 433938.158586, n = 289280.164194;
    ASSERT_TRUE(trafo.ConvertCoordinates(&e, &n, nullptr, kGrid, kGeographic, 0, 0, false));
    EXPECT_NEAR(e, 52.5, 1e-8);
    EXPECT_NEAR(n, -1.5, 1e-8);
}

// Oracle: PROJ 9.1.1 `proj -V +proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000
// +ellps=airy` at 53.1 N 1.2 W: convergence 0.63976282 degrees, point scale 0.99963648.
TEST(PointConversion, GridFactorsOfTheNationalGrid)
{
    CHdrList header;
    NationalGridSetup(header);
    CDatumTrafo trafo;
    const ClassicPoint p{53.1, -1.2, 0.0};
    EXPECT_EQ(trafo.ComputeScaleFactor(p, CoordinateKind::kGeographic, 0, false), 1.0);
    EXPECT_EQ(trafo.GetConvergence(0, false), 0.0);
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
    EXPECT_EQ(trafo.GetScaleFactor(0), 1.0) << "1 until computed";
    EXPECT_NEAR(trafo.ComputeScaleFactor(p, CoordinateKind::kGeographic, 0, false), 0.99963648, 1e-8);
    EXPECT_NEAR(trafo.GetConvergence(0, false), 0.63976282, 1e-8);
    EXPECT_NEAR(trafo.GetConvergence(0, true), 0.63976282 * kClassicPi / 180.0, 1e-10);
    EXPECT_EQ(trafo.GetScaleFactorEast(0), trafo.GetScaleFactorNorth(0));

    // From the grid the same point gives the same factors.
    ClassicPoint grid = p;
    ASSERT_TRUE(trafo.ConvertPoint(grid, CoordinateKind::kGeographic, CoordinateKind::kGrid, 0, 0, false));
    ASSERT_TRUE(trafo.ComputeConvergence(grid, CoordinateKind::kGrid, 0, false));
    EXPECT_NEAR(trafo.GetConvergence(0, false), 0.63976282, 1e-8);
}

// The scale factors of projections that are not conformal are taken along the two grid axes.
// Oracle: PROJ 9.1.1 `proj -f %.9f` of the definitions below, differentiated at the point (steps
// of 1e-3 and 3e-4 degrees agree to 1e-10), the ground steps east and north turned into grid
// steps and the scale of each grid axis read back: LAEA (EPSG:3035's definition) at 38.7 N 9.1 W
// 0.99615737935 along easting and 1.00353098926 along northing (`proj -V`: h 0.99757315,
// k 1.00277257); Polyconic (EPSG:5880's) at 23.55 S 46.63 W 1.00001215424 and 1.00697766722.
TEST(PointConversion, ScalesOfProjectionsThatAreNotConformalAreAlongTheGridAxes)
{
    using namespace Zel::geo2::codecs;
    struct Case {
        const char* name;
        std::int32_t type;
        double lat0, lon0, falseEasting, falseNorthing, lat, lon, east, north;
    };
    const Case cases[] = {
        {"LAEA", 18, 52.0, 10.0, 4321000.0, 3210000.0, 38.7, -9.1, 0.99615737935, 1.00353098926},
        {"Polyconic", 17, 0.0, -54.0, 5000000.0, 10000000.0, -23.55, -46.63, 1.00001215424, 1.00697766722},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHdrList header;
        Add(header, 13, classictest::DatumRecord(1, "ETRS89", "GRS 1980", 6378137.0, 298.257222101));
        Add(header, 16, classictest::ProjectionRecord(c.type));
        const auto parameters = [&](auto p, std::int32_t block) {
            p.latitude = DmsOf(c.lat0, true);
            p.longitude = DmsOf(c.lon0, false);
            p.falseEasting = c.falseEasting;
            p.falseNorthing = c.falseNorthing;
            p.scale = 1.0;
            Add(header, block, p.ToImage());
        };
        if (c.type == 18)
            parameters(StereographicParams{}, blockStereographic);
        else
            parameters(MercatorParams{}, blockMercator);
        CDatumTrafo trafo;
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 0, 0));
        ASSERT_TRUE(trafo.ComputeGridFactors({c.lat, c.lon, 0.0}, CoordinateKind::kGeographic, 1, 0, 0, false));
        EXPECT_NEAR(trafo.GetScaleFactorEast(0), c.east, 1e-8);
        EXPECT_NEAR(trafo.GetScaleFactorNorth(0), c.north, 1e-8);
    }
}

// Oracles: GeographicLib 2.1.2 GeodSolve (WGS 84) and CartConvert.
TEST(SetupComputations, GeodesicsLocalLevelAndEarthRotationOnADatum)
{
    CHdrList header;
    NationalGridSetup(header);
    CDatumTrafo trafo;
    double distance = 0.0, azimuth = 0.0, back = 0.0;
    EXPECT_FALSE(trafo.GeodesicInverse(52.5, -1.5, 53.1, -1.2, distance, azimuth, back, 1, false));
    EXPECT_EQ(trafo.GetCapabilities(), 0);
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
    EXPECT_EQ(trafo.GetCapabilities(), 6);

    // GeodSolve -i: 52.5 -1.5 53.1 -1.2 -> azi1 16.73975794861, azi2 16.97872040506, s12 69767.911877.
    ASSERT_TRUE(trafo.GeodesicInverse(52.5, -1.5, 53.1, -1.2, distance, azimuth, back, 1, false));
    EXPECT_NEAR(distance, 69767.911877, 1e-4);
    EXPECT_NEAR(azimuth, 16.73975794861, 1e-8);
    EXPECT_NEAR(back, 16.97872040506 + 180.0, 1e-8);
    // GeodSolve: 52.5 -1.5 30 100000 -> 53.27587128660 -0.75047970400 azi2 30.59772696392.
    double latitude = 0.0, longitude = 0.0;
    ASSERT_TRUE(trafo.GeodesicDirect(52.5, -1.5, 30.0, 100000.0, latitude, longitude, back, 1, false));
    EXPECT_NEAR(latitude, 53.27587128660, 1e-9);
    EXPECT_NEAR(longitude, -0.75047970400, 1e-9);
    EXPECT_NEAR(back, 30.59772696392 + 180.0, 1e-8);

    // Grid geodesics: out and back along the same line on the national grid (the projection's series round
    // trip holds about 0.1 mm: 1e-6 degrees over 5 km).
    const ClassicPoint start{433938.158586, 289280.164194, 12.0};
    ClassicPoint end;
    ASSERT_TRUE(trafo.GridDirect(start, 45.0, 5000.0, end, 0, false));
    EXPECT_EQ(end.third, 12.0);
    ASSERT_TRUE(trafo.GridInverse(start, end, distance, azimuth, 0, false));
    EXPECT_NEAR(distance, 5000.0, 1e-4);
    EXPECT_NEAR(azimuth, 45.0, 1e-6);

    // CartConvert: 52.5 -1.5 100 -> 3889697.277971 -101855.307849 5036943.920166 (WGS 84); 100 m up from the
    // ellipsoid point is (0, 0, 100) in east, north, up.
    const double up[3] = {std::cos(52.5 * kClassicPi / 180) * std::cos(-1.5 * kClassicPi / 180),
                          std::cos(52.5 * kClassicPi / 180) * std::sin(-1.5 * kClassicPi / 180),
                          std::sin(52.5 * kClassicPi / 180)};
    const ClassicPoint first{3889697.277971 - 100.0 * up[0], -101855.307849 - 100.0 * up[1],
                             5036943.920166 - 100.0 * up[2]};
    ClassicPoint second{3889697.277971, -101855.307849, 5036943.920166};
    ASSERT_TRUE(trafo.LocalLevelDifference(first, second, 1));
    EXPECT_NEAR(second.first, 0.0, 1e-6);
    EXPECT_NEAR(second.second, 0.0, 1e-6);
    EXPECT_NEAR(second.third, 100.0, 1e-6);

    EXPECT_NEAR(trafo.EarthRotationVertical({90.0, 0.0, 0.0}, CoordinateKind::kGeographic, 0, false),
                7.2921151467e-05 * 180.0 / kClassicPi, 1e-15);
    EXPECT_EQ(trafo.EarthRotationVertical({0.0, 10.0, 0.0}, CoordinateKind::kGeographic, 0, false), 0.0);
    EXPECT_NEAR(AuthalicRadius(6378137.0, 6356752.314245), 6371007.18, 0.01);
    EXPECT_NEAR(RootMeanSquare(1.0004, 0.9996), std::sqrt((1.0004 * 1.0004 + 0.9996 * 0.9996) / 2.0), 1e-15);
}

TEST(SetupComputations, GridDistancesDifferencesAndFileDatums)
{
    CHdrList header;
    NationalGridSetup(header);
    CDatumTrafo trafo;
    const ClassicPoint a{433938.0, 289280.0, 10.0}, b{436938.0, 293280.0, 15.0};
    EXPECT_EQ(trafo.GridDistance(a, b, CoordinateKind::kGrid, 0, false), 0.0);
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), false, 0, 1, 0));
    EXPECT_NEAR(trafo.GridDistance(a, b, CoordinateKind::kGrid, 0, false), 5000.0, 1e-6);
    // Grid to grid on one datum runs through the projection and back (1e-7 m).
    ClassicPoint d = b;
    ASSERT_TRUE(trafo.GridDifference(a, d, CoordinateKind::kGrid, 0, false));
    EXPECT_NEAR(d.first, 3000.0, 1e-6);
    EXPECT_NEAR(d.second, 4000.0, 1e-6);
    EXPECT_NEAR(d.third, 5.0, 1e-9);
    std::int32_t zone = -1;
    EXPECT_FALSE(trafo.GetUtmZone(zone)) << "type 3 is no UTM";
    EXPECT_EQ(zone, 0);
    EXPECT_EQ(trafo.FindFileDatumSlot(0), 0);
    EXPECT_EQ(trafo.FindFileDatumSlot(-2), 1);
    EXPECT_EQ(trafo.FindFileDatumSlot(-3), -999) << "no GRS 80 datum";
    EXPECT_EQ(trafo.FindFileDatumSlot(5), -999);
}

TEST(SetupBlock, HoldsTheSetupAndRebuildsItWithoutTheTemplate)
{
    CHdrList header;
    NationalGridSetup(header);
    Add(header, 228, HeightRecord(0, 1000));
    Add(header, 13, DatumRecord(3, "ED50", "International 1924", 6378388.0, 297.0));
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
    const SetupBlockImage block = trafo.WorkingBlock();
    EXPECT_EQ(trafo.SavedBlock(), block);
    EXPECT_TRUE(trafo.WorkingBlockEquals(block));
    namespace B = SetupBlock;
    EXPECT_EQ(le::I32(block, B::kProjectionType), 3);
    EXPECT_EQ(le::F64(block, B::kParameters + 16), 400000.0) << "p3 is the false easting";
    EXPECT_EQ(le::F64(block, B::kParameters + 24), -100000.0) << "p4 the false northing";
    EXPECT_EQ(le::I32(block, B::kDatums), 1);
    EXPECT_EQ(le::I32(block, B::kDatums + 72), 2);
    EXPECT_EQ(le::I32(block, B::kShifts), 1);
    EXPECT_EQ(le::I32(block, B::kShifts + 4), 2);
    EXPECT_EQ(le::I32(block, B::kWgs84Slot), 1);
    EXPECT_EQ(le::U32(block, B::kOptions), 1u);
    EXPECT_EQ(le::U32(block, B::kRecord139), 0x41900000u) << "18.0f without record 139";
    EXPECT_EQ(le::F64(block, B::kLengthFactor), 1.0);

    // The same conversion from a set-up built from the block alone.
    Bytes node = GeographicNode(0, 0, 0, 0.0f, 'N', 0, 0, 0.0f, 'E', 100.0);
    le::SetI32(node, Node::kKind, 1);
    le::SetF64(node, Node::kEasting, 433938.158586);
    le::SetF64(node, Node::kNorthing, 289280.164194);
    std::array<std::uint8_t, 128> expected{}, point{};
    ASSERT_EQ(trafo.ConvertPointToWgs84Record(node, expected), 1);
    CDatumTrafo fromBlock;
    ASSERT_TRUE(fromBlock.SetupFromBlock(block, 0, 1));
    EXPECT_TRUE(fromBlock == trafo);
    ASSERT_EQ(fromBlock.ConvertPointToWgs84Record(node, point), 1);
    EXPECT_EQ(point, expected);

    // Reverse exchanges the datums; Reset drops the selections and restores the saved block.
    ASSERT_TRUE(fromBlock.Reverse(block));
    EXPECT_EQ(fromBlock.PrimarySlot(), 1);
    EXPECT_EQ(fromBlock.SecondarySlot(), 0);
    EXPECT_FALSE(fromBlock == trafo) << "other selections";
    fromBlock.SetGeographicGrid(true);
    fromBlock.Reset();
    EXPECT_EQ(fromBlock.PrimarySlot(), 0);
    EXPECT_FALSE(fromBlock.IsGeographicGrid());
    EXPECT_TRUE(fromBlock.WorkingBlockEquals(block));
    fromBlock.RebuildDefault();
    EXPECT_EQ(fromBlock.SecondarySlot(), 1) << "the WGS 84 datum";
    EXPECT_TRUE(fromBlock == trafo);

    // A block without a survey datum loads nothing; Clear empties both blocks.
    SetupBlockImage empty{};
    EXPECT_FALSE(fromBlock.SetupFromBlock(empty, 0, 1));
    EXPECT_FALSE(fromBlock.IsValid());
    EXPECT_FALSE(fromBlock.SetupFromBlock(std::span<const std::uint8_t>(block).first(100), 0, 1));
    trafo.Clear();
    EXPECT_FALSE(trafo.IsValid());
    EXPECT_EQ(trafo.SavedBlock(), empty);
    EXPECT_EQ(trafo.ConvertPointToWgs84Record(node, point), 0);

    SetupBlockImage scratch = block;
    EXPECT_TRUE(ClearSetupBlock(scratch));
    EXPECT_EQ(scratch, empty);
    EXPECT_FALSE(ClearSetupBlock({}));
}

TEST(SetupBlock, CopiesBuildTheirOwnObjects)
{
    CHdrList header;
    NationalGridSetup(header);
    auto original = std::make_unique<CChartDatum>();
    ASSERT_TRUE(original->SetupChartDatum(HeaderRecordIndex(header), true, 0, 1, 0));
    CChartDatum copy(*original);
    EXPECT_TRUE(copy.SameAs(*original));
    EXPECT_NE(copy.SlotProjection(0), original->SlotProjection(0));
    CChartDatum assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.SameAs(*original));
    original.reset();  // nothing of it is used by the copies

    Bytes node = GeographicNode(0, 52, 30, 0.0f, 'N', 1, 30, 0.0f, 'W', 100.0);
    std::array<std::uint8_t, 128> a{}, b{};
    ASSERT_EQ(copy.ConvertPointToWgs84Record(node, a), 1);
    ASSERT_EQ(assigned.ConvertPointToWgs84Record(node, b), 1);
    EXPECT_EQ(a, b);
    EXPECT_NEAR(le::F64(a, Point::kFirst), 3889691.375787, 1e-3);

    CChartDatum empty;
    assigned = empty;
    EXPECT_FALSE(assigned.IsValid());
}

TEST(SetupBlock, HeightReferenceFlagsJoinTheRequiredFiles)
{
    // A catalogue with a WGS 84 geoid model whose file is not there.
    struct Catalogue : IHeightModelCatalogue {
        std::string File(std::int32_t id) const override { return id == 5 ? "missing-egm.gtx" : ""; }
        std::int32_t FileDatum(std::int32_t id) const override { return id == 5 ? -2 : 0; }
        double Accuracy(std::int32_t) const override { return 0.0; }
        std::string DatumName(std::int32_t) const override { return {}; }
        std::string ShortName(std::int32_t) const override { return {}; }
        bool FileIsValid(std::int32_t, std::string&) const override { return false; }
    };
    SetHeightModelCatalogue(std::make_shared<Catalogue>());
    Bytes height(1192, 0);
    le::SetI32(height, 16 + 8, 5);
    EXPECT_EQ(HeightReferenceCheckFlags(std::span<const std::uint8_t>(height).subspan(16, 576), HeightModelCatalogue()),
              0x404u);

    CHdrList header;
    NationalGridSetup(header);
    Add(header, 228, height);
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), false, 0, 1, 0))
        << "the WGS 84 datum is joined to the survey datum";
    EXPECT_EQ(trafo.RequiredFileFlags(), 0x400u) << "low four bits cleared";
    EXPECT_EQ(le::U32(trafo.WorkingBlock(), SetupBlock::kRequiredFiles), 0x400u);

    CHdrList alone;
    Add(alone, 13, OsgbDatum(1));
    Add(alone, 16, ProjectionRecord(3));
    Add(alone, 17, NationalGridParameters());
    Add(alone, 228, height);
    EXPECT_FALSE(trafo.Setup(HeaderRecordIndex(alone), false, 0, 1, 0));
    EXPECT_EQ(trafo.LastMessage(), GeodeticMessage::kChartDatumNeedsWgs84);
    SetHeightModelCatalogue(nullptr);
}

// A height typed on the ellipsoid of another datum than the position's (vertical code -(d + 1):
// datum d): the position goes onto that datum and the point is earth-centred there, both ways.
// Oracle: PROJ 9 cct, the position converted between the datums through EPSG 1314 (PV) at height
// 0, then `+proj=cart` on the height's ellipsoid at 100 m (and the Helmert step onto WGS 84 for
// an OSGB 36 ellipsoid): (-1.5, 52.25).
TEST(DatumTrafo, EarthCentresTheHeightOnTheEllipsoidItWasTypedOn)
{
    struct Case {
        const char* what;
        std::int32_t slot, vertical;
        bool alternate;
        std::int32_t datum;
        double x, y, z;
    };
    const Case cases[] = {
        {"OSGB 36 position, WGS 84 height", 0, -2, true, 1, 3911684.963031, -102532.058646, 5019988.109930},
        {"WGS 84 position, OSGB 36 height", 1, -1, true, 1, 3911752.816112, -102432.849828, 5019999.112635},
        {"the same on the survey datum", 1, -1, false, 0, 3911380.079940, -102322.105489, 5019564.656646},
        // The node's own ellipsoid (code 0, or its own datum named): as the helmert test above.
        {"own ellipsoid", 0, 0, true, 1, 3911714.730014, -102532.837114, 5020026.566884},
        {"own datum named", 0, -1, true, 1, 3911714.730014, -102532.837114, 5020026.566884},
        // A datum the set-up does not hold: the node's own ellipsoid.
        {"unknown datum", 0, -5, true, 1, 3911714.730014, -102532.837114, 5020026.566884},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CHdrList header = OsgbAndWgs84();
        CDatumTrafo trafo;
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
        trafo.SetUseAlternateDatum(c.alternate);
        Bytes node = GeographicNode(c.slot, 52, 15, 0.0f, 'N', 1, 30, 0.0f, 'W', 100.0);
        le::SetI32(node, Node::kDatumSlot + Zel::geo2::codecs::HeightReferenceRecord::kGeoidModelAt, c.vertical);
        std::array<std::uint8_t, 128> point{};
        ASSERT_EQ(trafo.ConvertPointToWgs84Record(node, point), 1);
        EXPECT_EQ(le::I32(point, Point::kDatum), c.datum);
        EXPECT_NEAR(le::F64(point, Point::kFirst), c.x, 1e-4);
        EXPECT_NEAR(le::F64(point, Point::kSecond), c.y, 1e-4);
        EXPECT_NEAR(le::F64(point, Point::kThird), c.z, 1e-4);
    }
}

namespace {

// A tangent plane on OSGB 36: origin (lat, lon), height of the origin, delta easting and northing, orientation.
void TangentPlaneSetup(CHdrList& header, double lat, double lon, double originHeight, double dE, double dN,
                       double orientation)
{
    const std::vector<double> parameters(std::begin(kOsgbToWgs84), std::end(kOsgbToWgs84));
    Add(header, 13, OsgbDatum(1));
    Add(header, 13, Wgs84Datum(2));
    Add(header, 206, ShiftRecord(1, 2, 0, 0, parameters));
    Add(header, 16, ProjectionRecord(12));
    Bytes r(72, 0);
    const auto angle = [&](std::size_t at, double degrees, char positive, char negative) {
        const double a = std::fabs(degrees);
        const int d = static_cast<int>(a), m = static_cast<int>((a - d) * 60.0);
        le::SetI32(r, at, d);
        le::SetI32(r, at + 4, m);
        le::SetF32(r, at + 8, static_cast<float>((a - d - m / 60.0) * 3600.0));
        le::SetU8(r, at + 12, static_cast<std::uint8_t>(degrees < 0 ? negative : positive));
    };
    angle(0, lat, 'N', 'S');
    angle(16, lon, 'E', 'W');
    le::SetF64(r, 32, originHeight);
    le::SetF64(r, 40, orientation);
    le::SetF64(r, 48, dN);
    le::SetF64(r, 56, dE);
    le::SetF64(r, 64, 1.0);
    Add(header, 21, r);
}

}  // namespace

// A grid point's height is the ellipsoidal height on both ways through a tangent plane: the grid of a
// geographic point converts back to that point, whatever its height and the origin's.
// Oracle: PROJ 9.1.1 cct `+proj=cart +ellps=airy +step +proj=topocentric +lat_0 +lon_0 +h_0 +ellps=airy
// +step +proj=affine` (s11 = s22 = cos a, s12 = -sin a, s21 = sin a, offsets -(c dE - s dN), -(s dE + c dN)).
TEST(PointConversion, TangentPlaneGridConvertsBackToItsGeographicPoint)
{
    using namespace CoordinateKind;
    struct Case {
        double originHeight, dE, dN, orientation;
        ClassicPoint geographic;
        double easting, northing;
    };
    const Case cases[] = {
        {100.0, 1000.0, 2000.0, 30.0, {51.58, -0.38, -42.85}, 2883.719599, 9640.038782},
        {100.0, 1000.0, 2000.0, 30.0, {51.2, -0.1, 250.0}, 40994.040319, -17091.096595},
        {0.0, 0.0, 0.0, 0.0, {51.58, -0.38, 0.0}, 8317.449591, 8906.718555},
        {0.0, 0.0, 0.0, 0.0, {51.77, -0.5, 35.0}, 0.0, 30037.719949},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.geographic.first << " " << c.geographic.second << " h0 "
                                        << c.originHeight);
        CHdrList header;
        TangentPlaneSetup(header, 51.5, -0.5, c.originHeight, c.dE, c.dN, c.orientation);
        CDatumTrafo trafo;
        ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(header), true, 0, 1, 0));
        ClassicPoint p = c.geographic;
        ASSERT_TRUE(trafo.ConvertPoint(p, kGeographic, kGrid, 0, 0, false));
        EXPECT_NEAR(p.first, c.easting, 1e-4);
        EXPECT_NEAR(p.second, c.northing, 1e-4);
        EXPECT_DOUBLE_EQ(p.third, c.geographic.third);
        ASSERT_TRUE(trafo.ConvertPoint(p, kGrid, kGeographic, 0, 0, false));
        EXPECT_NEAR(p.first, c.geographic.first, 1e-10);  // 0.01 mm
        EXPECT_NEAR(p.second, c.geographic.second, 1e-10);
        EXPECT_NEAR(p.third, c.geographic.third, 1e-6);
    }
}

}  // namespace datum_trafo_test
