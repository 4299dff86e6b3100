// Routes into the geodetic set-up beside the plain pick, against PROJ: a local construction
// grid over a state-plane zone in metre, foot and US-foot templates, typed in the template's
// unit or converted by a later change of the unit; a state-plane pick over the manual shift of
// another datum; a pick over a shift to a third datum and one over its own datum.
//
// Oracle: PROJ 9 (libproj, proj.db of proj-data). The zone is NAD83 / Arizona Central
// (EPSG:26949), PROJ's conversion from NAD83; the grid's turn about its common point is PROJ's
// affine step in metres,
//   +proj=affine +xoff=x0 +yoff=y0 +s11=cos a +s12=-sin a +s21=sin a +s22=cos a
// with a the projection azimuth less the construction azimuth (the construction grid's north
// lies along the projection azimuth). A pick's Phoenix is cs2cs EPSG:4269 EPSG:2223.
// Tolerance 1 mm, both directions.
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "database/codecs/GeodeticRecords.h"
#include "database/records/HdrList.h"
#include "database/records/ItemRecord.h"
#include "geodetic-editors/core/DatumPageRules.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/core/PredefinedSystems.h"
#include "geodetic-editors/tools-core/ClassicTestPointSetup.h"
#include "geodesy/CrdSysCatalogue.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"
#include "WizardTestSupport.h"

#if !defined(TAMSORA_HAVE_PROJ) && __has_include(<proj.h>)
#define TAMSORA_HAVE_PROJ 1
#endif
#if TAMSORA_HAVE_PROJ
#include <proj.h>
#endif

#if defined(TAMSORA_CRS_CATALOGUES) && TAMSORA_HAVE_PROJ

using namespace Zel::GeodeticEditors;
using namespace Zel::GeodeticTools;
using namespace Zel::geo2::codecs;

namespace setuproutes {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTolerance = 1e-3;  // metres
constexpr double kFoot = 0.3048, kUsFoot = 1200.0 / 3937.0;

CItemDataArray UnitTemplate(double metresPerUnit)
{
    return wizardtest::UnitTemplate(metresPerUnit == 1.0     ? "Metres"
                                    : metresPerUnit == kFoot ? "International Feet"
                                                             : "US Survey Feet",
                                    metresPerUnit);
}

using wizardtest::HeaderOf;
using wizardtest::NoSamples;

// PROJ from NAD83 (lon, lat in degrees) to a projected system, in its own unit.
class ProjSystem {
public:
    explicit ProjSystem(int code) : m_context(proj_context_create())
    {
        PJ* op = proj_create_crs_to_crs(m_context, "EPSG:4269", ("EPSG:" + std::to_string(code)).c_str(), nullptr);
        m_op = op ? proj_normalize_for_visualization(m_context, op) : nullptr;
        proj_destroy(op);
    }
    ~ProjSystem()
    {
        proj_destroy(m_op);
        proj_context_destroy(m_context);
    }
    ProjSystem(const ProjSystem&) = delete;
    ProjSystem& operator=(const ProjSystem&) = delete;
    bool Ready() const { return m_op != nullptr; }
    PJ_COORD Forward(double lat, double lon) const { return proj_trans(m_op, PJ_FWD, proj_coord(lon, lat, 0, 0)); }
    // PROJ's affine step, made once per set of parameters.
    PJ_COORD Affine(const std::string& definition, PJ_COORD c) const
    {
        PJ* affine = proj_create(m_context, definition.c_str());
        const PJ_COORD out = affine ? proj_trans(affine, PJ_FWD, c) : proj_coord(HUGE_VAL, HUGE_VAL, 0, 0);
        proj_destroy(affine);
        return out;
    }

private:
    PJ_CONTEXT* m_context = nullptr;
    PJ* m_op = nullptr;
};

class SetupRoutesOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zone.Ready())
            TAMSORA_ORACLE_MISSING("PROJ or its proj.db missing");
        previous = Zel::SetPrompt(prompt);
        for (CPreDefCrdSys* c : {static_cast<CPreDefCrdSys*>(&statePlane), static_cast<CPreDefCrdSys*>(&predefined)}) {
            const std::string data = std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/";
            c->UseCatalogues(data + "DATUM.DAT", data + "SPHEROID.DAT",
                             std::string(TAMSORA_CRS_CATALOGUES) + "/DATUMSHIFTS.DAT");
        }
        ASSERT_TRUE(statePlane.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/STATEPLANE.DAT"));
        ASSERT_TRUE(predefined.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/PREDEFINED.DAT"));
    }
    void TearDown() override
    {
        if (previous)
            Zel::SetPrompt(previous);
    }

    // A pick of the state-plane zone or predefined system (by EPSG code) with the option given,
    // every question answered yes.
    void Pick(GeodeticWizardModel& sheet, const std::string& zoneName, int code = 0, std::int32_t option = -1)
    {
        const bool state = code == 0;
        const int i1 = sheet.FindDatumIndex(1), i2 = sheet.FindDatumIndex(2), is = sheet.FindShiftIndex(1, 2);
        CItemData d1, d2, sh;
        if (i1 >= 0)
            d1.AssignRecord(sheet.datums[static_cast<std::size_t>(i1)]->Record());
        if (!state && i2 >= 0)
            d2.AssignRecord(sheet.datums[static_cast<std::size_t>(i2)]->Record());
        if (!state && is >= 0)
            sh.AssignRecord(sheet.shifts[static_cast<std::size_t>(is)]->Record());
        CPreDefCrdSys& catalogue = state ? static_cast<CPreDefCrdSys&>(statePlane) : predefined;
        PredefinedSystemChoice choice(catalogue, state, d1, d2, sh, sheet.projectionItem, sheet.unitItem);
        int index = -1;
        for (std::size_t i = 1; i < choice.Systems().size(); ++i) {
            const CCrdSysInfo* e = choice.Systems()[i].second;
            std::string name = e->name;
            name.erase(name.find_last_not_of(' ') + 1);
            if (state ? name == zoneName : e->epsgCode == code)
                index = static_cast<int>(i);
        }
        ASSERT_GT(index, 0) << zoneName << code;
        choice.SelectSystem(index);
        if (option >= 0)
            choice.SelectOption(option == 1 && choice.Options().size() > 1 ? choice.Options()[1].second : option);
        prompt->Clear();
        for (int k = 0; k < 4; ++k)
            prompt->Push(Zel::IDYES);
        ASSERT_TRUE(choice.Accept());
        ASSERT_TRUE(ApplyPredefinedSystem(sheet, choice, state ? 1 : 2));
    }

    // A change of the survey unit as the datum page's Edit Unit makes it, both questions yes.
    void EditUnit(GeodeticWizardModel& sheet, double factor)
    {
        prompt->Clear();
        prompt->Push(Zel::IDYES);
        prompt->Push(Zel::IDYES);
        double offset = 0.0;
        ASSERT_TRUE(ChangeSurveyUnit(sheet, "Unit", factor, &offset));
        ASSERT_EQ(sheet.MetresPerUnit(), factor);
    }

    ProjSystem zone{26949};
    CStatePlane statePlane;
    CPreDefined predefined;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
};

// The construction grid of either kind, with its values typed in the template's unit and the
// azimuth in degrees as the page shows them, then perhaps a change of the unit: the test tool's
// grid equals PROJ's zone turned by 30 degrees about the common point, both ways, and the page
// shows the typed values converted by the unit.
TEST_F(SetupRoutesOracle, ALocalGridTurnsByItsAzimuthInDegreesAndKeepsItsCommonPointInEveryUnit)
{
    const struct {
        const char* label;
        double unit;       // of the template, in which the values are typed
        const char* zone;  // the state-plane zone picked
        std::int32_t kind;
        double changeTo;  // the unit of a later Edit Unit, 0 for none
    } rows[] = {
        {"metres, point and azimuth", 1.0, "Arizona Central", 1001, 0.0},
        {"feet, point and azimuth", kFoot, "Arizona Central (ft)", 1001, 0.0},
        {"metres, then US feet, point and azimuth", 1.0, "Arizona Central", 1001, kUsFoot},
        {"feet, then metres, point and azimuth", kFoot, "Arizona Central (ft)", 1001, 1.0},
        {"US-foot template taking the metre zone, then feet", kUsFoot, "Arizona Central", 1001, kFoot},
        {"feet, two common points", kFoot, "Arizona Central (ft)", 1002, 0.0},
        {"metres, then feet, two common points", 1.0, "Arizona Central", 1002, kFoot},
    };
    // The common point: construction 1000 / 2000 in the unit typed, projection grid at 33.4 N 111.9 W.
    const PJ_COORD common = zone.Forward(33.4, -111.9);
    constexpr double kAzimuth = 30.0, kLocalE = 1000.0, kLocalN = 2000.0, kSpan = 1000.0;
    const double s = std::sin(kAzimuth * kDegree), c = std::cos(kAzimuth * kDegree);
    const struct {
        double lat, lon;
    } points[] = {{33.5, -112.0}, {33.45, -112.07}, {34.2, -111.5}, {32.3, -110.9}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        CItemDataArray items = UnitTemplate(r.unit);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        Pick(sheet, r.zone);
        // A US-foot template takes the metre zone in metres; the grid is typed in the unit then held.
        const double typed = sheet.MetresPerUnit();
        LocalGridState page;
        ChangeLocalGridType(sheet, page, r.kind);
        const double ge = common.xy.x / typed, gn = common.xy.y / typed;
        if (r.kind == 1001) {
            page.values = {kLocalE, kLocalN, 0, 0, 1, 1, ge, gn, 0, kAzimuth, 1, 1};
        } else {
            const double span = kSpan / typed;
            page.values = {kLocalE, kLocalN, 0, kLocalE, kLocalN + span, 0, ge, gn, 0, ge + span * s, gn + span * c, 0};
        }
        const std::array<double, 12> entered = page.values;
        ASSERT_TRUE(StoreLocalGrid(sheet, page, true));
        if (r.changeTo > 0.0)
            EditUnit(sheet, r.changeTo);
        const double unit = sheet.MetresPerUnit();

        // The page shows the values typed, their lengths converted by the unit.
        LocalGridState shown;
        LoadLocalGrid(sheet, shown);
        EXPECT_EQ(shown.type, r.kind);
        for (std::size_t k = 0; k < 12; ++k) {
            const bool length = r.kind == 1002 || k % 6 < 3;
            const double expected = length ? entered[k] * typed / unit : entered[k];
            EXPECT_NEAR(shown.values[k], expected, 1e-9 * std::max(1.0, std::fabs(expected))) << "value " << k;
        }

        NoSamples sampler;
        ClassicTestPointSetup setup(sampler, [](std::int32_t) { return std::string(); });
        setup.SetMetresPerUnit(unit);
        ASSERT_TRUE(setup.Setup(HeaderOf(sheet)));
        // PROJ's affine step in metres: the construction grid of the common point, turned.
        const double le = kLocalE * typed, ln = kLocalN * typed, x0 = common.xy.x, y0 = common.xy.y;
        char affine[400];
        std::snprintf(affine, sizeof affine,
                      "+proj=affine +xoff=%.10f +yoff=%.10f +s11=%.17g +s12=%.17g +s21=%.17g +s22=%.17g",
                      le - c * x0 + s * y0, ln - s * x0 - c * y0, c, -s, s, c);
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << p.lat << " " << p.lon);
            const PJ_COORD grid = zone.Forward(p.lat, p.lon);
            const PJ_COORD local = zone.Affine(affine, grid);
            ASSERT_TRUE(std::isfinite(local.xy.x));
            ClassicPoint q{p.lat * kDegree, p.lon * kDegree, 0.0};
            ASSERT_TRUE(setup.ConvertPoint(q, CoordinateKind::kGeographic, CoordinateKind::kGrid, 0, 0));
            EXPECT_NEAR(q.first * unit, local.xy.x, kTolerance);
            EXPECT_NEAR(q.second * unit, local.xy.y, kTolerance);
            ClassicPoint m{p.lat * kDegree, p.lon * kDegree, 0.0};
            ASSERT_TRUE(setup.ConvertPoint(m, CoordinateKind::kGeographic, CoordinateKind::kMapGrid, 0, 0));
            EXPECT_NEAR(m.first * unit, grid.xy.x, kTolerance);
            EXPECT_NEAR(m.second * unit, grid.xy.y, kTolerance);
            ClassicPoint back{local.xy.x / unit, local.xy.y / unit, 0.0};
            ASSERT_TRUE(setup.ConvertPoint(back, CoordinateKind::kGrid, CoordinateKind::kGeographic, 0, 0));
            EXPECT_NEAR((back.first / kDegree - p.lat) * 111e3, 0.0, kTolerance);
            EXPECT_NEAR((back.second / kDegree - p.lon) * 111e3 * std::cos(p.lat * kDegree), 0.0, kTolerance);
        }
        // The common point itself is the construction point typed.
        ClassicPoint at{33.4 * kDegree, -111.9 * kDegree, 0.0};
        ASSERT_TRUE(setup.ConvertPoint(at, CoordinateKind::kGeographic, CoordinateKind::kGrid, 0, 0));
        EXPECT_NEAR(at.first * unit, le, kTolerance);
        EXPECT_NEAR(at.second * unit, ln, kTolerance);
    }
}

// A pick puts its datum in place of another: every shift from or to the datum it replaced held
// values for that datum and starts afresh (all but the shift the pick brings); a shift of a datum
// it leaves as it was stays, its lengths converted to the pick's unit.
TEST_F(SetupRoutesOracle, APickClearsTheShiftsOfTheDatumItReplacesAndConvertsWhatItKeeps)
{
    const auto shiftOf = [](GeodeticWizardModel& sheet, std::int32_t a, std::int32_t b) {
        const int i = sheet.FindShiftIndex(a, b);
        EXPECT_GE(i, 0) << a << " to " << b;
        return i < 0 ? DatumShiftRecord{}
                     : DatumShiftRecord::Read(BlockOf(*sheet.shifts[static_cast<std::size_t>(i)], blockDatumShift,
                                                      DatumShiftRecord::kSize));
    };
    const auto typeShift = [](GeodeticWizardModel& sheet, std::int32_t a, std::int32_t b) {
        const int i = sheet.FindShiftIndex(a, b);
        ASSERT_GE(i, 0);
        auto block = BlockOf(*sheet.shifts[static_cast<std::size_t>(i)], blockDatumShift, DatumShiftRecord::kSize);
        DatumShiftRecord r = DatumShiftRecord::Read(block);
        // BD72 to WGS 84 typed as a manual seven-parameter shift, metres and arc-seconds.
        r.option = 0;
        r.method = 0;
        r.translation = {-106.8686, 52.2978, -103.7239};
        r.rotation = {0.3366, -0.457, 1.8422};
        r.scalePpm = -1.2747;
        r.WriteTo(block);
    };
    const auto cleared = [](const DatumShiftRecord& r) {
        return r.option == 0 && r.translation == std::array<double, 3>{} && r.rotation == std::array<double, 3>{} &&
               r.scalePpm == 0.0;
    };

    {
        SCOPED_TRACE("state plane over BD72's manual shift to WGS 84");
        CItemDataArray items = UnitTemplate(1.0);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        Pick(sheet, "", 31370, 1);
        typeShift(sheet, 1, 2);
        Pick(sheet, "Arizona Central (ft)");
        EXPECT_EQ(DatumRecord::Read(sheet.FindDatum(1)).name, "NAD83");
        EXPECT_TRUE(cleared(shiftOf(sheet, 1, 2)));
        // WGS 84 stays, its axis in feet.
        EXPECT_NEAR(DatumRecord::Read(sheet.FindDatum(2)).semiMajorAxis, 6378137.0 / kFoot, 1e-6);
        // Phoenix on WGS 84 to the zone: PROJ's NAD83 / Arizona Central (ft), with NAD83 to WGS 84 null.
        ProjSystem feet(2223);
        ASSERT_TRUE(feet.Ready());
        const PJ_COORD expected = feet.Forward(33.45, -112.07);
        NoSamples sampler;
        ClassicTestPointSetup setup(sampler, [](std::int32_t) { return std::string(); });
        setup.SetMetresPerUnit(kFoot);
        ASSERT_TRUE(setup.Setup(HeaderOf(sheet)));
        for (int from : {0, 1}) {
            ClassicPoint p{33.45 * kDegree, -112.07 * kDegree, 0.0};
            ASSERT_TRUE(setup.ConvertPoint(p, CoordinateKind::kGeographic, CoordinateKind::kGrid, from, 0));
            EXPECT_NEAR(p.first * kFoot, expected.xy.x * kFoot, kTolerance) << "from slot " << from;
            EXPECT_NEAR(p.second * kFoot, expected.xy.y * kFoot, kTolerance) << "from slot " << from;
        }
    }
    {
        SCOPED_TRACE("predefined over a shift from a third datum to the survey datum");
        CItemDataArray items = UnitTemplate(1.0);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        Pick(sheet, "", 31370, 1);
        AddDatum(sheet, NewDatum{"ED50", "International 1924", -1, -1, 6378388.0, 1.0, 297.0, false});
        typeShift(sheet, 3, 1);
        typeShift(sheet, 3, 2);
        Pick(sheet, "", 25832, 1);  // ETRS89 / UTM zone 32N with its shift to WGS 84
        EXPECT_EQ(DatumRecord::Read(sheet.FindDatum(1)).name, "ETRS89");
        EXPECT_TRUE(cleared(shiftOf(sheet, 3, 1)));
        // WGS 84 is WGS 84 still: the third datum's shift to it stays, and the pick's own is there.
        EXPECT_EQ(shiftOf(sheet, 3, 2).translation[0], -106.8686);
        EXPECT_GT(shiftOf(sheet, 1, 2).option, 0);
    }
    for (const int answer : {Zel::IDNO, Zel::IDYES}) {
        SCOPED_TRACE(answer == Zel::IDNO ? "a system on one datum over two, No to the deletion"
                                         : "a system on one datum over two, Yes to the deletion");
        CItemDataArray items = UnitTemplate(1.0);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        Pick(sheet, "", 31370, 1);
        prompt->Clear();
        prompt->Push(answer);
        CItemData none;
        PredefinedSystemChoice choice(predefined, false, none, none, none, sheet.projectionItem, sheet.unitItem);
        for (std::size_t i = 1; i < choice.Systems().size(); ++i)
            if (choice.Systems()[i].second->epsgCode == 32631)
                choice.SelectSystem(static_cast<int>(i));
        ASSERT_TRUE(choice.Accept());
        ASSERT_TRUE(ApplyPredefinedSystem(sheet, choice, 2));
        EXPECT_EQ(sheet.datums.size(), answer == Zel::IDNO ? 2u : 1u);
    }
    {
        SCOPED_TRACE("state plane in feet over its own datum in metres");
        CItemDataArray items = UnitTemplate(1.0);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        Pick(sheet, "Arizona Central");
        AddDatum(sheet, NewDatum{"WGS 84", "WGS 84", -1, -1, 6378137.0, 1.0, 298.257223563, false});
        typeShift(sheet, 2, 1);
        Pick(sheet, "Arizona Central (ft)");
        const DatumShiftRecord kept = shiftOf(sheet, 2, 1);
        EXPECT_NEAR(kept.translation[0], -106.8686 / kFoot, 1e-9);
        EXPECT_EQ(kept.rotation[2], 1.8422);
    }
}

// A predefined system in metres taken into a foot template converts the height offsets it does
// not bring, as a change of the unit itself does: 9.843 ft and 2.461 ft become 3.000 m and 0.750 m.
TEST_F(SetupRoutesOracle, APickInAnotherUnitConvertsTheHeightOffsetsAsEditUnitDoes)
{
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick ? "predefined NAD83 / Arizona Central, Not Used" : "Edit Unit");
        CItemDataArray items = UnitTemplate(kFoot);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        auto h = sheet.GetHeightSettings();
        HeightSettings settings = HeightSettings::Read(h);
        settings.input.offset = 9.843;
        settings.output.offset = 2.461;
        settings.WriteTo(h);
        if (pick)
            Pick(sheet, "", 26949, 0);
        else
            EditUnit(sheet, 1.0);
        EXPECT_EQ(sheet.MetresPerUnit(), 1.0);
        const HeightSettings now = HeightSettings::Read(sheet.GetHeightSettings());
        EXPECT_NEAR(now.input.offset, 9.843 * kFoot, 1e-12);
        EXPECT_NEAR(now.output.offset, 2.461 * kFoot, 1e-12);
    }
}

// The shift a predefined system preselects (and OK applies) is the most accurate one whose area
// of use (PROJ's) contains the system's, or where none does the one that covers most of it; never
// one of another country. Systems of the same definition open on the one the template names.
TEST_F(SetupRoutesOracle, APredefinedSystemPreselectsAShiftOfItsOwnArea)
{
    PJ_CONTEXT* context = proj_context_create();
    const auto areaOf = [&](const std::string& urn) {
        std::array<double, 4> a{};  // west, south, east, north
        PJ* p = proj_create(context, urn.c_str());
        const bool ok = p && proj_get_area_of_use(context, p, &a[0], &a[1], &a[2], &a[3], nullptr);
        proj_destroy(p);
        if (ok && a[2] < a[0])
            a[2] += 360.0;
        return ok ? a : std::array<double, 4>{NAN, NAN, NAN, NAN};
    };
    // The share of `inner` that `outer` covers, either taken a turn further where that covers more.
    const auto share = [](const std::array<double, 4>& outer, const std::array<double, 4>& inner) {
        double best = 0.0;
        for (double turn : {-360.0, 0.0, 360.0}) {
            const double w = std::min(outer[2], inner[2] + turn) - std::max(outer[0], inner[0] + turn);
            const double h = std::min(outer[3], inner[3]) - std::max(outer[1], inner[1]);
            if (w >= inner[2] - inner[0] - 1e-6 && h >= inner[3] - inner[1] - 1e-6)
                return 1.0;
            if (w > 0 && h > 0)
                best = std::max(best, w * h / ((inner[2] - inner[0]) * (inner[3] - inner[1])));
        }
        return best;
    };
    CItemData none;
    PredefinedSystemChoice list(predefined, false, none, none, none, none, none);
    const auto codeOfOption = [&] {
        const CShiftInfo* s = list.Option() > 0 ? predefined.Shifts().FindShiftInfo(list.Option()) : nullptr;
        return s ? s->epsgCode : 0;
    };
    const struct {
        int system, shift;
    } cases[] = {{3069, 1173}, {32084, 1181}, {2494, 15865}, {28423, 5044}, {31467, 1777}, {5677, 1777}};
    for (const auto& c : cases) {
        for (std::size_t i = 1; i < list.Systems().size(); ++i)
            if (list.Systems()[i].second->epsgCode == c.system)
                list.SelectSystem(static_cast<int>(i));
        ASSERT_EQ(list.Systems()[static_cast<std::size_t>(list.SelectedSystem())].second->epsgCode, c.system);
        EXPECT_EQ(codeOfOption(), c.shift) << "EPSG:" << c.system;
    }
    int preselected = 0, within = 0;
    for (std::size_t i = 1; i < list.Systems().size(); ++i) {
        list.SelectSystem(static_cast<int>(i));
        const int code = codeOfOption(), system = list.Systems()[i].second->epsgCode;
        if (code == 0)
            continue;
        ++preselected;
        const auto area = areaOf("EPSG:" + std::to_string(system));
        const double covered = share(areaOf("urn:ogc:def:coordinateOperation:EPSG::" + std::to_string(code)), area);
        within += covered == 1.0;
        // Where it does not contain the system, no shift offered does.
        double most = 0.0;
        for (const auto& [text, option] : list.Options())
            if (const CShiftInfo* s = option > 0 ? predefined.Shifts().FindShiftInfo(option) : nullptr)
                most = std::max(
                    most, share(areaOf("urn:ogc:def:coordinateOperation:EPSG::" + std::to_string(s->epsgCode)), area));
        EXPECT_GT(covered, 0.0) << "EPSG:" << system << " preselects EPSG:" << code << " of another area";
        EXPECT_GE(covered, most - 1e-9) << "EPSG:" << system << " preselects EPSG:" << code;
    }
    proj_context_destroy(context);
    EXPECT_GT(preselected, 500);
    std::cout << preselected << " systems preselect a shift, " << within << " of them one whose area contains theirs\n";

    // DHDN zone 3 and its north-east twin have one definition: the template's own opens.
    for (const int code : {31467, 5677}) {
        CItemDataArray items = UnitTemplate(1.0);
        GeodeticWizardModel sheet(items, {});
        sheet.ResetHeightSettings();
        Pick(sheet, "", code, 1);
        const HeightSettings held = HeightSettings::Read(sheet.GetHeightSettings());
        PredefinedSystemChoice again(predefined, false, *sheet.datums[0], *sheet.datums[1], *sheet.shifts[0],
                                     sheet.projectionItem, sheet.unitItem, held.predefinedId);
        EXPECT_EQ(again.Systems()[static_cast<std::size_t>(again.SelectedSystem())].second->epsgCode, code);
    }
}

}  // namespace setuproutes

#elif defined(TAMSORA_CRS_CATALOGUES)

TEST(SetupRoutesOracle, ALocalGridTurnsByItsAzimuthInDegreesAndKeepsItsCommonPointInEveryUnit)
{
    TAMSORA_ORACLE_MISSING("PROJ's header <proj.h> not found");
}

#endif
