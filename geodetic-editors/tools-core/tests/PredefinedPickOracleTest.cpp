// Every pick of the predefined and state-plane system dialogs against PROJ: the dialog's
// selection taken into the wizard's items, their blocks set up as the test of geodetic
// parameters sets them up, and points converted both ways with ellipsoidal heights.
//
// Oracle: PROJ (libproj, proj.db of proj-data). For a system with a transformation picked,
// PROJ runs that EPSG operation by its code (its own pipeline, in three dimensions) and the
// conversion of the system's EPSG code; a zone of the state-plane list is compared with the
// NAD83 system of its name, in its unit (a zone in feet makes the template's unit feet). Points: a 3 x 3 grid over the part of the system's area of use
// that the transformation's area of use covers (the system's area when nothing is picked or
// the two areas do not meet), heights from -200 m to 200 m.
// NTv2 grids: those of proj-data the catalogue names, as the build ships them in the program's
// shift folder; each must be shipped and checked through a pick.
// Tolerance: 1 mm in easting and northing, on the ground in latitude and longitude, and in
// height.
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/records/HdrList.h"
#include "database/records/ItemRecord.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/core/PredefinedSystems.h"
#include "geodetic-editors/tools-core/ClassicTestPointSetup.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/DatumShift.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftDataFiles.h"
#include "geodesy/ShiftGrids.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"
#include "WizardTestSupport.h"

#include "geodetic-editors/tools-core/tests/ProjOracle.h"

#if defined(TAMSORA_CRS_CATALOGUES) && TAMSORA_HAVE_PROJ

using namespace Zel::GeodeticEditors;
using namespace Zel::GeodeticTools;

namespace pickoracle {

using namespace projoracle;
using wizardtest::HeaderOf;
using wizardtest::NoSamples;

CItemDataArray MetreTemplate() { return wizardtest::UnitTemplate("Metres", 1.0); }

struct Tally {
    int picks = 0, points = 0, apart = 0;
    std::map<std::string, double> worst;  // by method of the pick
    std::map<std::string, std::string> worstAt;
    std::set<std::string> grids;  // the grid files checked
    void Note(const std::string& method, double d, const std::string& where)
    {
        if (!(d <= worst[method])) {
            worst[method] = d;
            worstAt[method] = where;
        }
    }
};

// One pick: the system (and transformation, 0 for none) through the dialog, the set-up and the
// test tool, against PROJ; a failure added when they differ.
void CheckPick(CPreDefCrdSys& catalogue, bool statePlane, int index, std::int32_t option, int systemCode, Proj& proj,
               Zel::ScriptedPrompt& prompt, Tally& t)
{
    CItemDataArray items = MetreTemplate();
    GeodeticWizardModel sheet(items, {});
    sheet.ResetHeightSettings();
    CItemData none;
    PredefinedSystemChoice choice(catalogue, statePlane, none, none, none, sheet.projectionItem, sheet.unitItem);
    choice.SelectSystem(index);
    choice.SelectOption(option);
    const std::string name = choice.SystemText(index);
    const CShiftInfo* shift = option > 0 ? catalogue.Shifts().FindShiftInfo(option) : nullptr;
    const std::string what = name + (shift ? " with " + ShiftDisplayName(*shift) : std::string(" alone"));
    // A zone in feet changes the template's unit: both questions answered yes.
    prompt.Clear();
    prompt.Push(Zel::IDYES);
    prompt.Push(Zel::IDYES);
    if (!choice.Accept() || !ApplyPredefinedSystem(sheet, choice, statePlane ? 1 : 2)) {
        ADD_FAILURE() << what << ": the pick is not taken";
        return;
    }
    if (choice.Option() != option) {
        ADD_FAILURE() << what << ": the dialog holds option " << choice.Option();
        return;
    }
    PJ* projection = proj.Projection(systemCode);
    PJ* operation = shift ? proj.Operation(shift->epsgCode) : nullptr;
    const Area area = Overlap(
        proj.AreaOf("EPSG:" + std::to_string(systemCode)),
        shift ? proj.AreaOf("urn:ogc:def:coordinateOperation:EPSG::" + std::to_string(shift->epsgCode)) : Area{});
    if (!projection || (shift && !operation)) {
        ADD_FAILURE() << what << ": PROJ cannot build it";
        return;
    }
    const Area points = area.valid ? area : proj.AreaOf("EPSG:" + std::to_string(systemCode));
    if (!area.valid)
        ++t.apart;  // offered though the two areas of use do not meet: over the system's own
    if (!points.valid) {
        ADD_FAILURE() << what << ": PROJ has no area of use";
        return;
    }
    NoSamples sampler;
    ClassicTestPointSetup setup(sampler, [](std::int32_t) { return std::string(); });
    setup.UseShiftCatalogues({&catalogue.Shifts(), &catalogue.Spheroids()});
    // Lengths in the survey unit, as PROJ gives the system's grid in its own unit.
    const double unit = sheet.MetresPerUnit();
    setup.SetMetresPerUnit(unit);
    if (!setup.Setup(HeaderOf(sheet))) {
        ADD_FAILURE() << what << ": the set-up fails";
        return;
    }
    // Slot 0: the system's datum; slot 1: the datum the transformation leads to.
    const int other = shift ? 1 : 0;
    // The direction PROJ runs the operation: from the system's datum when its name starts so.
    std::string from, to;
    const bool forwardFromSystem =
        !shift || (PublishedShiftDatums(*shift, from, to) && SameDatumName(from, setup.DatumName(0)));
    ++t.picks;
    // The test tool names what it applies, either way, whatever it converted last: the operation
    // by its name and code, or none.
    const std::string expected = shift ? ShiftDisplayName(*shift) : "None";
    for (const auto& [a, b] : {std::pair{0, other}, std::pair{other, 0}})
        if (const std::string shown = setup.DatumShiftText(a, b); shown != expected)
            ADD_FAILURE() << what << ": the test tool shows option \"" << shown << "\" for \"" << expected << "\"";
    if (shift && shift->method == 12)
        t.grids.insert(shift->file);
    const std::string method = shift && shift->method == 12 ? "NTv2 grid " + shift->file
                               : shift      ? (shift->parameters[3] == 0.0 && shift->parameters[4] == 0.0 &&
                                                  shift->parameters[5] == 0.0 && shift->parameters[6] == 0.0
                                                   ? "geocentric translations"
                                               : shift->coordinateFrame ? "coordinate frame"
                                                                        : "position vector")
                               : statePlane ? (unit == 1.0 ? "state plane, metres" : "state plane, feet")
                                            : "no shift";
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double lon = std::remainder(points.west + (i + 0.5) / 3 * (points.east - points.west), 360.0);
            const double lat = points.south + (j + 0.5) / 3 * (points.north - points.south);
            const double height = 100.0 * (i - j);
            // PROJ: the position on the system's datum and on the other one, the grid on the first.
            const PJ_COORD own = proj_coord(lon, lat, height, 0);
            PJ_COORD far = own;
            if (operation) {
                const PJ_COORD there =
                    proj_trans(operation, forwardFromSystem ? PJ_FWD : PJ_INV, proj_coord(lat, lon, height, 0));
                far = proj_coord(there.v[1], there.v[0], there.v[2], 0);
            }
            const PJ_COORD grid = proj_trans(projection, PJ_FWD, own);
            if (!std::isfinite(grid.xy.x) || !std::isfinite(far.lpz.lam))
                continue;
            ++t.points;
            std::ostringstream where;
            where.precision(12);
            where << what << " at " << lat << " " << lon << " h " << height;
            // The other datum's position to the grid and height on the system's datum.
            ClassicPoint p{far.lpz.phi * kDegree, far.lpz.lam * kDegree, far.lpz.z / unit};
            double d = INFINITY, dh = INFINITY;
            if (setup.ConvertPoint(p, CoordinateKind::kGeographic, CoordinateKind::kGrid, other, 0)) {
                d = std::hypot(p.first - grid.xy.x, p.second - grid.xy.y) * unit;
                dh = std::fabs(p.third * unit - height);
            }
            // And back: the grid with its height to the other datum.
            ClassicPoint q{grid.xy.x, grid.xy.y, height / unit};
            double db = INFINITY, dhb = INFINITY;
            if (setup.ConvertPoint(q, CoordinateKind::kGrid, CoordinateKind::kGeographic, 0, other)) {
                const double dlat = (q.first / kDegree - far.lpz.phi) * kMetresPerDegree;
                const double dlon = std::remainder(q.second / kDegree - far.lpz.lam, 360.0) * kMetresPerDegree *
                                    std::cos(far.lpz.phi * kDegree);
                db = std::hypot(dlat, dlon);
                dhb = std::fabs(q.third * unit - far.lpz.z);
            }
            const double worst = std::max({d, dh, db, dhb});
            t.Note(method, worst, where.str());
            if (!(worst <= kTolerance)) {
                ADD_FAILURE() << where.str() << ": to the grid " << d * 1e3 << " mm, height " << dh * 1e3
                              << " mm; back " << db * 1e3 << " mm, height " << dhb * 1e3 << " mm";
                return;  // one line per pick
            }
        }
    }
}

void Print(const char* what, const Tally& t)
{
    std::cout << what << ": " << t.picks << " picks, " << t.points << " points; " << t.apart
              << " picks whose areas of use do not meet, checked over the system's\n";
    for (const auto& [method, worst] : t.worst)
        std::cout << "  " << method << ": worst " << worst * 1e3 << " mm (" << t.worstAt.at(method) << ")\n";
}

}  // namespace pickoracle

using namespace pickoracle;

class PredefinedPickOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!proj.Ready())
            TAMSORA_ORACLE_MISSING("PROJ or its proj.db missing");
        if (!std::filesystem::exists(std::filesystem::path(kProjGrids) / "BETA2007.gsb"))
            TAMSORA_ORACLE_MISSING("proj-data's grid BETA2007.gsb missing");
        previous = Zel::SetPrompt(prompt);
        // The shift folder the build ships beside the catalogues.
        SetShiftDataFolders({std::string(TAMSORA_CRS_CATALOGUES)});
    }
    // The grid files of proj-data that the shift catalogue names.
    std::set<std::string> ProjDataGrids()
    {
        CShiftList shifts;
        EXPECT_TRUE(shifts.Load(std::string(TAMSORA_CRS_CATALOGUES) + "/DATUMSHIFTS.DAT"));
        std::set<std::string> files;
        for (const CShiftInfo& e : shifts.Entries())
            if (e.method == 12 && !e.file.empty() &&
                std::filesystem::exists(std::filesystem::path(kProjGrids) / e.file))
                files.insert(e.file);
        return files;
    }
    void TearDown() override
    {
        SetShiftDataFolders({});
        if (previous)
            Zel::SetPrompt(previous);
    }
    template <typename C>
    void Load(C& catalogue, const char* file)
    {
        const std::string data = std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/";
        catalogue.UseCatalogues(data + "DATUM.DAT", data + "SPHEROID.DAT",
                                std::string(TAMSORA_CRS_CATALOGUES) + "/DATUMSHIFTS.DAT");
        ASSERT_TRUE(catalogue.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/" + file));
    }
    Proj proj;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
};

TEST_F(PredefinedPickOracle, EveryPredefinedSystemWithEveryTransformationItOffersConvertsAsProjDoes)
{
    CPreDefined predefined;
    Load(predefined, "PREDEFINED.DAT");
    CItemData none;
    PredefinedSystemChoice list(predefined, false, none, none, none, none, none);
    Tally t;
    for (std::size_t i = 1; i < list.Systems().size(); ++i) {
        const CCrdSysInfo* system = list.Systems()[i].second;
        ASSERT_NE(system, nullptr);
        ASSERT_GT(system->epsgCode, 0) << system->name;
        list.SelectSystem(static_cast<int>(i));
        for (const auto& [text, option] : list.Options())
            CheckPick(predefined, false, static_cast<int>(i), option, system->epsgCode, proj, *prompt, t);
    }
    EXPECT_GT(t.picks, 1500);
    // Every grid of proj-data the catalogue names is shipped, offered and checked.
    const std::set<std::string> shipped = ProjDataGrids();
    EXPECT_TRUE(shipped.count("BETA2007.gsb"));
    for (const std::string& file : shipped) {
        EXPECT_TRUE(NTv2FileExists(file)) << file << " is not in the shipped shift folder";
        EXPECT_TRUE(t.grids.count(file)) << file << " is shipped but no pick offers it";
    }
    Print("predefined", t);
}

TEST_F(PredefinedPickOracle, EveryStatePlaneZoneConvertsAsItsNad83SystemDoes)
{
    CStatePlane zones;
    Load(zones, "STATEPLANE.DAT");
    CItemData none;
    PredefinedSystemChoice list(zones, true, none, none, none, none, none);
    Tally t;
    for (std::size_t i = 1; i < list.Systems().size(); ++i) {
        const CCrdSysInfo* zone = list.Systems()[i].second;
        std::string name = zone->name;
        name.erase(name.find_last_not_of(' ') + 1);
        const int code = proj.CodeOfName("NAD83 / " + name);
        if (code <= 0) {
            ADD_FAILURE() << name << ": no NAD83 system of that name";
            continue;
        }
        CheckPick(zones, true, static_cast<int>(i), 0, code, proj, *prompt, t);
    }
    EXPECT_GT(t.picks, 250);
    EXPECT_EQ(t.worst.size(), 2u);  // zones in metres and in feet
    Print("state plane", t);
}

#elif defined(TAMSORA_CRS_CATALOGUES)

TEST(PredefinedPickOracle, EveryPredefinedSystemWithEveryTransformationItOffersConvertsAsProjDoes)
{
    TAMSORA_ORACLE_MISSING("PROJ's header <proj.h> not found");
}

#endif
