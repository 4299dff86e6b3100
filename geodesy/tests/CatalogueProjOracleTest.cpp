// Every generated predefined and state-plane system against PROJ: the catalogue entry's
// template records, set up as the test of geodetic parameters sets them up, convert
// WGS 84 positions over the system's area of use to its grid (through the system's own
// datum shift when it has one) as PROJ does for the system's EPSG code.
//
// Oracle: PROJ (libproj, proj.db of proj-data). The datum shift is the EPSG Helmert
// transformation the catalogue generator takes (the most accurate non-deprecated one of
// the geographic system to WGS 84 by EPSG 9603, 9606 or 9607 whose area of use contains
// the system's, else the one covering most of it), applied inverse by PROJ
// from its EPSG code; the projection is PROJ's conversion of the projected system.
// Tolerance 1 mm in easting and northing.
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "database/codesets/HeaderRecordIds.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/records/HdrList.h"
#include "geodesy/ChartDatum.h"
#include "geodesy/HeaderRecordIndex.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/HeightReference.h"
#include "CatalogueTestSupport.h"
#include "tamsora/TestPaths.h"

#if !defined(TAMSORA_HAVE_PROJ) && __has_include(<proj.h>)
#define TAMSORA_HAVE_PROJ 1
#endif
#if TAMSORA_HAVE_PROJ
#include <proj.h>
#include <sqlite3.h>
#endif

using classictest::ShippedFile;

#if defined(TAMSORA_CRS_CATALOGUES) && TAMSORA_HAVE_PROJ

namespace catalogue_oracle {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTolerance = 1e-3;  // metres
const char* const kProjDb = "/usr/share/proj/proj.db";
const char* const kEgm96 = "/usr/share/proj/egm96_15.gtx";

// The records a chosen catalogue entry puts into a template, as header records.
CHdrList TemplateOf(const CPreDefCrdSys& catalogue, const CCrdSysInfo& entry)
{
    CHdrList header;
    const auto add = [&](HeaderRecordId id, const std::vector<std::uint8_t>& r) {
        if (!r.empty())
            header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
    };
    CCrdSysInfo system = entry;
    add(Zel::geo2::codecs::blockUnitConvention, catalogue.FillUnitRecord(system));
    add(recDatum, catalogue.FillDatumRecord(system, 1));
    if (system.datum2 > 0) {
        add(recDatum, catalogue.FillDatumRecord(system, 2));
        add(Zel::geo2::codecs::blockDatumShift, catalogue.FillDatumShiftRecord(system));
        add(Zel::geo2::codecs::blockRotationPoint, catalogue.FillRotationPointRecord(system));
    }
    const auto projection = catalogue.FillProjectionTypeRecord(system);
    add(Zel::geo2::codecs::blockProjectionHeader, projection);
    const std::int32_t type = Zel::geo2::codecs::ProjectionHeader::Read(projection).type;
    add(Zel::geo2::codecs::ParameterBlockOfType(type), catalogue.FillProjectionParameterRecord(system));
    return header;
}

// PROJ's side: the projected system of an EPSG code, the shift of its geographic system
// to WGS 84, and sample points over its area of use.
class ProjOracle {
public:
    ProjOracle() : m_context(proj_context_create())
    {
        if (sqlite3_open_v2(kProjDb, &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~ProjOracle()
    {
        sqlite3_close(m_db);
        proj_context_destroy(m_context);
    }
    ProjOracle(const ProjOracle&) = delete;
    ProjOracle& operator=(const ProjOracle&) = delete;

    bool Ready() const { return m_context && m_db; }

    // The EPSG code of a projected system by its name; 0 when none or several.
    int CodeOfName(const std::string& name) const
    {
        int code = 0, found = 0;
        const std::size_t end = name.find_last_not_of(' ');
        Query("SELECT code FROM projected_crs WHERE auth_name = 'EPSG' AND deprecated = 0 AND name = ?",
              name.substr(0, end + 1), [&](sqlite3_stmt* s) {
                  code = sqlite3_column_int(s, 0);
                  ++found;
              });
        return found == 1 ? code : 0;
    }

    struct Case {
        std::string failure;             // why PROJ has no answer; empty otherwise
        std::vector<double> lons, lats;  // degrees on WGS 84, or on the system's own datum unshifted
        std::vector<double> eastings, northings;
        int shiftCode = 0;
    };

    // PROJ's grid coordinates of `count` x `count` points over the area of use of EPSG
    // `code`, from WGS 84 (through the Helmert shift when `shifted`, else taken on the
    // system's own geographic system).
    Case Expected(int code, bool shifted, int count) const
    {
        Case c;
        PJ* crs = proj_create(m_context, ("EPSG:" + std::to_string(code)).c_str());
        if (!crs) {
            c.failure = "no EPSG:" + std::to_string(code);
            return c;
        }
        double west = 0, south = 0, east = 0, north = 0;
        PJ* geographic = proj_crs_get_geodetic_crs(m_context, crs);
        const char* geographicCode = geographic ? proj_get_id_code(geographic, 0) : nullptr;
        PJ* conversion =
            geographic ? proj_create_crs_to_crs_from_pj(m_context, geographic, crs, nullptr, nullptr) : nullptr;
        PJ* projection = conversion ? proj_normalize_for_visualization(m_context, conversion) : nullptr;
        PJ* shift = nullptr;
        if (!proj_get_area_of_use(m_context, crs, &west, &south, &east, &north, nullptr) || !projection ||
            !geographicCode) {
            c.failure = "PROJ has no area or conversion for EPSG:" + std::to_string(code);
        } else if (shifted) {
            const Box area{west, south, east < west ? east + 360.0 : east, north};
            c.shiftCode = HelmertToWgs84(std::atoi(geographicCode), &area);
            PJ* op = c.shiftCode
                         ? proj_create(m_context,
                                       ("urn:ogc:def:coordinateOperation:EPSG::" + std::to_string(c.shiftCode)).c_str())
                         : nullptr;
            shift = op ? proj_normalize_for_visualization(m_context, op) : nullptr;
            proj_destroy(op);
            if (!shift)
                c.failure = "no Helmert shift of EPSG:" + std::string(geographicCode) + " to WGS 84";
        }
        if (c.failure.empty()) {
            if (east < west)
                east += 360.0;
            for (int i = 0; i < count; ++i) {
                for (int j = 0; j < count; ++j) {
                    const double fx = (i + 0.5) / count, fy = (j + 0.5) / count;
                    double lon = west + fx * (east - west), lat = south + fy * (north - south);
                    lon = std::remainder(lon, 360.0);
                    PJ_COORD g = proj_coord(lon, lat, 0, 0);
                    if (shift)
                        g = proj_trans(shift, PJ_INV, g);
                    const PJ_COORD grid = proj_trans(projection, PJ_FWD, g);
                    if (!std::isfinite(grid.xy.x) || !std::isfinite(grid.xy.y))
                        continue;
                    c.lons.push_back(lon);
                    c.lats.push_back(lat);
                    c.eastings.push_back(grid.xy.x);
                    c.northings.push_back(grid.xy.y);
                }
            }
        }
        for (PJ* p : {shift, projection, conversion, geographic, crs})
            proj_destroy(p);
        return c;
    }

    struct Box {
        double west, south, east, north;  // degrees, east beyond west across the antimeridian
    };
    // The share of `inner` that `outer` covers (1: contains it), either a turn further.
    static double Share(const Box& outer, const Box& inner)
    {
        double best = 0.0;
        const double width = inner.east - inner.west, height = inner.north - inner.south;
        for (double turn : {-360.0, 0.0, 360.0}) {
            const double w = std::min(outer.east, inner.east + turn) - std::max(outer.west, inner.west + turn);
            const double h = std::min(outer.north, inner.north) - std::max(outer.south, inner.south);
            if (w < -1e-9 || h < -1e-9)
                continue;
            if (w >= width - 1e-9 && h >= height - 1e-9)
                return 1.0;
            if (width > 0 && height > 0)
                best = std::max(best, std::max(w, 0.0) * std::max(h, 0.0) / (width * height));
        }
        return best;
    }

    // The Helmert transformation the generator takes for a system over `area`: the most
    // accurate (none last, then the lowest code) whose area of use contains the system's;
    // when none does, the one covering most of it; never one apart from it. Without an area,
    // the most accurate of all.
    int HelmertToWgs84(int geographic, const Box* area = nullptr) const
    {
        int code = 0;
        double best = 0.0;
        Query("SELECT h.code, e.west_lon, e.south_lat, e.east_lon, e.north_lat FROM helmert_transformation_table h "
              "LEFT JOIN usage u ON u.object_table_name = 'helmert_transformation' AND u.object_auth_name = "
              "h.auth_name AND u.object_code = h.code "
              "LEFT JOIN extent e ON e.auth_name = u.extent_auth_name AND e.code = u.extent_code "
              "WHERE h.auth_name = 'EPSG' "
              "AND h.source_crs_auth_name = 'EPSG' AND h.source_crs_code = CAST(? AS INTEGER) "
              "AND h.target_crs_auth_name = 'EPSG' AND h.target_crs_code = 4326 AND h.deprecated = 0 "
              "AND h.method_auth_name = 'EPSG' AND h.method_code IN (9603, 9606, 9607) "
              "ORDER BY h.accuracy IS NULL, h.accuracy, h.code",
              std::to_string(geographic), [&](sqlite3_stmt* s) {
                  Box box{sqlite3_column_double(s, 1), sqlite3_column_double(s, 2), sqlite3_column_double(s, 3),
                          sqlite3_column_double(s, 4)};
                  if (box.east < box.west)
                      box.east += 360.0;
                  const double share = area ? Share(box, *area) : 1.0;
                  if (share > best) {
                      best = share;
                      code = sqlite3_column_int(s, 0);
                  }
              });
        return code;
    }

    // PROJ's pipeline from ellipsoidal heights on a geographic system (EPSG code; latitude,
    // longitude in degrees) through its Helmert shift to WGS 84 and a WGS 84 geoid grid to
    // heights above the geoid: the shift's own pipeline in three dimensions, vgridshift in
    // place of keeping the height. Null when PROJ cannot build it.
    PJ* HeightPipeline(int geographic, const std::string& grid) const
    {
        const int shift = HelmertToWgs84(geographic);
        PJ* op =
            shift ? proj_create(m_context, ("urn:ogc:def:coordinateOperation:EPSG::" + std::to_string(shift)).c_str())
                  : nullptr;
        const char* text = op ? proj_as_proj_string(m_context, op, PJ_PROJ_5, nullptr) : nullptr;
        std::string pipeline = text ? text : "";
        proj_destroy(op);
        const std::string push = " +step +proj=push +v_3", pop = " +step +proj=pop +v_3";
        const std::size_t a = pipeline.find(push), b = pipeline.find(pop);
        if (a == std::string::npos || b == std::string::npos)
            return nullptr;
        pipeline.replace(b, pop.size(), " +step +proj=vgridshift +grids=" + grid + " +multiplier=-1");
        pipeline.erase(a, push.size());
        return proj_create(m_context, pipeline.c_str());
    }

private:
    template <typename Row>
    void Query(const char* sql, const std::string& text, Row row) const
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            return;
        sqlite3_bind_text(s, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            row(s);
        sqlite3_finalize(s);
    }

    PJ_CONTEXT* m_context = nullptr;
    sqlite3* m_db = nullptr;
};

struct Tally {
    int systems = 0, points = 0;
    double worst = 0.0;
    std::string worstAt;
};

// Runs every entry of a catalogue through the classic set-up against PROJ; `codeOf`
// gives the EPSG code of an entry (0: not compared).
template <typename CodeOf>
Tally CompareCatalogue(const CPreDefCrdSys& catalogue, const ProjOracle& proj, CodeOf codeOf, int grid)
{
    Tally t;
    for (const CCrdSysInfo& entry : catalogue.Systems().Entries()) {
        const int code = codeOf(entry);
        if (code <= 0) {
            ADD_FAILURE() << entry.name << ": no EPSG code to compare with";
            continue;
        }
        const bool shifted = entry.datum2 > 0;
        const ProjOracle::Case expected = proj.Expected(code, shifted, grid);
        if (!expected.failure.empty()) {
            ADD_FAILURE() << entry.name << ": " << expected.failure;
            continue;
        }
        CChartDatum setup;
        if (!setup.Setup(HeaderRecordIndex(TemplateOf(catalogue, entry)), false, 0, 1, 0)) {
            ADD_FAILURE() << entry.name << " (EPSG:" << code << "): the set-up fails, message " << setup.LastMessage();
            continue;
        }
        const int source = shifted ? 1 : 0;
        setup.SelectDatums(source, 0);
        ++t.systems;
        // The set-up computes in metres; PROJ gives the grid in the system's unit.
        const double unit = entry.unitFactor > 0.0 ? entry.unitFactor : 1.0;
        for (std::size_t i = 0; i < expected.lons.size(); ++i) {
            ClassicPoint p{expected.lats[i] * kDegree, expected.lons[i] * kDegree, 0.0};
            const bool converted = setup.ConvertPoint(p, 0, 1, source, 0, true).has_value();
            const double d =
                converted ? std::hypot(p.first - expected.eastings[i] * unit, p.second - expected.northings[i] * unit)
                          : INFINITY;
            ++t.points;
            if (!(d <= t.worst) && converted) {
                t.worst = d;
                t.worstAt = entry.name;
            }
            if (!(d <= kTolerance)) {
                std::ostringstream where;
                where.precision(10);
                where << entry.name << " (EPSG:" << code << ", shift EPSG:" << expected.shiftCode << ") at "
                      << expected.lats[i] << " " << expected.lons[i] << ": " << p.first << " " << p.second
                      << " against PROJ " << expected.eastings[i] << " " << expected.northings[i];
                ADD_FAILURE() << where.str();
                break;  // one line per system
            }
        }
    }
    return t;
}

// The shipped geoid model as the program's catalogue gives it: EGM96 (model 96) on WGS 84.
class ShippedGeoidModels final : public IHeightModelCatalogue {
public:
    static constexpr std::int32_t kEgm96Id = 96;
    std::string File(std::int32_t id) const override { return id == kEgm96Id ? kEgm96 : ""; }
    std::int32_t FileDatum(std::int32_t id) const override { return id == kEgm96Id ? -2 : 0; }
    double Accuracy(std::int32_t) const override { return 1.0; }
    std::string DatumName(std::int32_t id) const override { return id == kEgm96Id ? "EGM96 (Global)" : ""; }
    std::string ShortName(std::int32_t id) const override { return id == kEgm96Id ? "EGM96" : ""; }
    bool FileIsValid(std::int32_t id, std::string& message) const override
    {
        message.clear();
        return id == kEgm96Id;
    }
};

struct GeoidCatalogueInUse {
    GeoidCatalogueInUse() { SetHeightModelCatalogue(std::make_shared<ShippedGeoidModels>()); }
    ~GeoidCatalogueInUse() { SetHeightModelCatalogue(nullptr); }
    GeoidCatalogueInUse(const GeoidCatalogueInUse&) = delete;
    GeoidCatalogueInUse& operator=(const GeoidCatalogueInUse&) = delete;
};

// The chart datum "EGM96 (Global)" on `slot`, configured as the test tool does: only that
// slot selected.
void UseEgm96On(CChartDatum& chart, int slot)
{
    chart.SelectDatums(slot, slot);
    chart.ConfigureDirect(slot, ShippedGeoidModels::kEgm96Id, "", 1000, "", 0.0, true);
}

// The height above the chart datum of UseEgm96On's slot from an ellipsoidal height on it
// (`up` false), or the ellipsoidal height from one above EGM96 (`up`).
double Egm96Height(CChartDatum& chart, int slot, ClassicPoint p, bool up)
{
    const double total = chart.ApplyHeightCorrection(p, 0, 0, slot, slot, true, up ? 1 : 2);
    return total == CChartDatum::kMissing || (chart.StateWord() & CChartDatum::kNoGeoidValue) ? NAN : p.third;
}

}  // namespace catalogue_oracle

using namespace catalogue_oracle;

class CatalogueOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!proj.Ready())
            TAMSORA_ORACLE_MISSING("PROJ or " << kProjDb << " missing");
    }
    template <typename C>
    void Load(C& catalogue, const char* file)
    {
        catalogue.UseCatalogues(ShippedFile("DATUM.DAT"), ShippedFile("SPHEROID.DAT"), ShippedFile("DATUMSHIFTS.DAT"));
        ASSERT_TRUE(catalogue.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/" + file));
    }
    ProjOracle proj;
};

TEST_F(CatalogueOracle, EveryPredefinedSystemConvertsAsProjDoesForItsEpsgCode)
{
    CPreDefined predefined;
    Load(predefined, "PREDEFINED.DAT");
    const Tally t = CompareCatalogue(
        predefined, proj, [](const CCrdSysInfo& e) { return e.epsgCode; }, 2);
    EXPECT_GT(t.systems, 900);
    std::cout << "predefined: " << t.systems << " systems, " << t.points << " points, worst " << t.worst * 1e3
              << " mm (" << t.worstAt << ")\n";
}

TEST_F(CatalogueOracle, EveryStatePlaneZoneConvertsAsProjDoesForItsNad83System)
{
    CStatePlane zones;
    Load(zones, "STATEPLANE.DAT");
    const Tally t = CompareCatalogue(
        zones, proj, [&](const CCrdSysInfo& e) { return proj.CodeOfName("NAD83 / " + e.name); }, 3);
    EXPECT_GT(t.systems, 250);
    std::cout << "state plane: " << t.systems << " zones, " << t.points << " points, worst " << t.worst * 1e3 << " mm ("
              << t.worstAt << ")\n";
}

// The chart datum "EGM96 (Global)" on the OSGB36 set-up of EPSG 27700: the geoid is applied
// on WGS 84, the ellipsoid its grid refers to, through the system's datum shift.
// Oracle: PROJ's pipeline of EPSG 1314 in three dimensions with vgridshift egm96_15.gtx
// (multiplier -1) on the WGS 84 side, from OSGB36 ellipsoidal heights; 1 mm.
TEST_F(CatalogueOracle, Egm96HeightsOnAnOsgb36SetUpFollowTheShiftToWgs84)
{
    if (!std::filesystem::exists(kEgm96))
        TAMSORA_ORACLE_MISSING(kEgm96 << " missing");
    CPreDefined predefined;
    Load(predefined, "PREDEFINED.DAT");
    const CCrdSysInfo* bng = nullptr;
    for (const CCrdSysInfo& e : predefined.Systems().Entries())
        if (e.epsgCode == 27700)
            bng = &e;
    ASSERT_NE(bng, nullptr);
    GeoidCatalogueInUse catalogue;
    CChartDatum chart;
    ASSERT_TRUE(chart.Setup(HeaderRecordIndex(TemplateOf(predefined, *bng)), false, 0, 1, 0));
    GeoidProjectFolders folders;
    folders.subFolder.clear();
    folders.projectFolder = std::filesystem::path(kEgm96).parent_path().string();
    chart.SetProjectFolders(folders, {});
    PJ* pipeline = proj.HeightPipeline(4277, "egm96_15.gtx");
    ASSERT_NE(pipeline, nullptr);

    // WGS 84 / EGM96 to OSGB36 / EGM96, as the test tool takes them: the same vertical datum on
    // both sides keeps the height, also where the shift changes ellipsoidal heights by 1.4 km.
    const struct {
        double latitude, longitude, height;
    } same[] = {{53.0, -1.0, 100.0}, {60.0, -(179.0 + 59.0 / 60.0 + 59.0 / 3600.0), 0.0}, {-45.0, 170.0, 0.0}};
    for (const auto& c : same) {
        ClassicPoint p{c.latitude * kDegree, c.longitude * kDegree, 0.0};
        UseEgm96On(chart, 1);
        p.third = Egm96Height(chart, 1, {p.first, p.second, c.height}, true);
        chart.SelectDatums(1, 0);
        ASSERT_TRUE(chart.ConvertPoint(p, 0, 0, 1, 0, true)) << c.latitude << " " << c.longitude;
        UseEgm96On(chart, 0);
        EXPECT_NEAR(Egm96Height(chart, 0, p, false), c.height, 1e-3) << c.latitude << " " << c.longitude;
    }

    // A grid over the model's area (the globe) and the longitudes beside the grid's seam at
    // 180 degrees: OSGB36 ellipsoidal height 50 m to EGM96 heights, and back.
    std::vector<std::pair<double, double>> points;  // latitude, longitude
    for (double lat = -80.0; lat <= 80.0; lat += 20.0)
        for (double lon = -180.0; lon <= 180.0; lon += 30.0)
            points.emplace_back(lat, lon);
    for (double lon : {-179.999722, -179.99, 179.9999, 179.99, 179.875})
        points.emplace_back(60.0, lon);
    double worst = 0.0;
    UseEgm96On(chart, 0);
    for (const auto& [lat, lon] : points) {
        const double expected = proj_trans(pipeline, PJ_FWD, proj_coord(lat, lon, 50.0, 0.0)).xyz.z;
        const double height = Egm96Height(chart, 0, {lat * kDegree, lon * kDegree, 50.0}, false);
        const double back = Egm96Height(chart, 0, {lat * kDegree, lon * kDegree, expected}, true);
        EXPECT_NEAR(height, expected, 1e-3) << lat << " " << lon;
        EXPECT_NEAR(back, 50.0, 1e-3) << lat << " " << lon;
        worst = std::max({worst, std::fabs(height - expected), std::fabs(back - 50.0)});
    }
    proj_destroy(pipeline);
    std::cout << "EGM96 on OSGB36: " << std::size(same) << " + " << points.size() << " points, worst " << worst * 1e3
              << " mm\n";
}

#elif defined(TAMSORA_CRS_CATALOGUES)

TEST(CatalogueOracle, EveryPredefinedSystemConvertsAsProjDoesForItsEpsgCode)
{
    TAMSORA_ORACLE_MISSING("PROJ's header <proj.h> not found");
}

#endif
