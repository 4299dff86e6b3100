// Every route into the geodetic set-up against PROJ, in metre, foot and US-foot templates: a
// predefined pick with every transformation it offers (the preselected one and "Not Used"
// included), a State Plane zone, a datum, projection and shift typed by hand, the survey unit
// changed both ways between m, ft and ftUS, a datum edited, both kinds of local grid, and a
// second pick over a first. Each route runs through the wizard's own rules on its copies, and
// each result is held three ways:
//  (a) the test tool (the test of geodetic parameters on the template's records) at 3 x 3
//      points inside the area, from the other datum's position with its ellipsoidal height to
//      the grid and back, against PROJ running the EPSG operation by its code (its own pipeline,
//      in three dimensions) or the pipeline the typed values define, and the system's
//      conversion (a local grid on top of it by its published similarity);
//  (b) every length and angle the pages show (projection origin, false easting and northing,
//      shift parameters, height offsets, local grid values) against the value typed or
//      published, converted by its unit;
//  (c) the set-up's text as the template keeps it and exports it: its transformation node with
//      the shift's parameters (and the EPSG code of a picked one), and its projected system read
//      by PROJ giving the same grid.
// Tolerance 1 mm (on the ground for latitude and longitude); an angle 1e-9 degrees.
// Oracle: PROJ (libproj, proj.db of proj-data).
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text/LatLonFormat.h"
#include "geodetic-editors/core/DatumPageRules.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/core/PredefinedSystems.h"
#include "geodetic-editors/core/ProjectionFamilies.h"
#include "geodetic-editors/core/ShiftPageRules.h"
#include "geodetic-editors/tools-core/ClassicTestPointSetup.h"
#include "geodetic-editors/tools-core/TestPointModel.h"
#include "geodetic-editors/tools-core/tests/ProjOracle.h"
#include "geodetic-editors/tools-core/tests/WizardTestSupport.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/GeodesyLibraryAdapter.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftDataFiles.h"
#include "foundation/text/ZelTime.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"
#include "tamsora/TestPaths.h"

#if defined(TAMSORA_CRS_CATALOGUES) && TAMSORA_HAVE_PROJ

using namespace Zel::GeodeticEditors;
using namespace Zel::GeodeticTools;
using namespace projoracle;
using wizardtest::HeaderOf;
using wizardtest::UnitTemplate;
namespace codecs = Zel::geo2::codecs;

namespace routeoracle {

// Failures of the routes, counted for the table.
int g_failures = 0;
inline const char* Counted()
{
    ++g_failures;
    return "";
}
#define ROUTE_FAILURE() ADD_FAILURE() << ::routeoracle::Counted()

struct Unit {
    const char* label;
    int code;  // of the survey-unit library
    double Metres() const { return Zel::SurveyUnits().GetConvToMeters(code); }
    std::string Name() const { return Zel::SurveyUnits().GetUnitName(code); }
};
const Unit kMetre{"m", Zel::UnitMeters}, kFoot{"ft", Zel::UnitInternationalFeet},
    kUsFoot{"ftUS", Zel::UnitUsSurveyFeet};

// A local grid as typed: construction column, then projection column (lengths in metres here,
// typed in the survey unit; azimuths in degrees).
struct LocalGridTyped {
    std::int32_t kind = 0;
    std::array<double, 12> values{};
};

// What PROJ says the route must give, and what the pages must show.
struct Expected {
    std::string system;             // PROJ: "EPSG:code" or a definition of the grid in metres
    int operation = 0;              // EPSG operation from the survey datum's side, or
    std::string pipeline;           // a pipeline (lat, lon, h in degrees) from the survey datum
    bool fromSurveyDatum = true;    // the operation runs from the survey datum
    std::array<double, 7> shift{};  // published or typed: metres, arc-seconds, ppm
    bool hasShift = false;
    int shiftCode = 0;             // the EPSG code the text must carry; 0 none
    std::string gridFile;          // the NTv2 file of a grid shift
    std::string pairFrom, pairTo;  // the direction the shift was published or typed in
    // Latitude and longitude of the origin (degrees), false easting and northing (metres) as
    // typed; none: PROJ's of the EPSG system.
    std::optional<std::array<double, 4>> origin;
    LocalGridTyped localGrid;
    std::optional<std::pair<double, double>> heightOffsets;  // chart datum, water level (metres)
    double unit = 1.0;                                       // metres per survey unit after the route
    Area area;
    int systemCode = 0;        // the EPSG system picked; 0 none
    bool preselected = false;  // the transformation is the one the dialog preselected
};

// The wizard's state for one route and its catalogues.
struct Context {
    CPreDefined& predefined;
    CStatePlane& statePlane;
    Zel::ScriptedPrompt& prompt;
    GeodeticWizardModel& sheet;
    const Unit& unit;  // of the template
    Expected expected;
    std::string failure;
    void Yes(int n = 4)
    {
        for (int i = 0; i < n; ++i)
            prompt.Push(Zel::IDYES);
    }
};

// The system of `code` (or of `name` for a State Plane zone) through its dialog, with `option`
// (-1: the one the dialog preselects).
bool Pick(Context& c, bool statePlane, int code, const std::string& name, std::int32_t option)
{
    CPreDefCrdSys& catalogue = statePlane ? static_cast<CPreDefCrdSys&>(c.statePlane) : c.predefined;
    CItemData none;
    GeodeticWizardModel& s = c.sheet;
    PredefinedSystemChoice choice(catalogue, statePlane, s.datums.empty() ? none : *s.datums[0],
                                  s.datums.size() > 1 ? *s.datums[1] : none, s.shifts.empty() ? none : *s.shifts[0],
                                  s.projectionItem, s.unitItem);
    int index = -1;
    for (std::size_t i = 1; i < choice.Systems().size() && index < 0; ++i) {
        const CCrdSysInfo* e = choice.Systems()[i].second;
        std::string n = e->name;
        n.erase(n.find_last_not_of(' ') + 1);
        if ((code > 0 && e->epsgCode == code) || (!name.empty() && n == name))
            index = static_cast<int>(i);
    }
    if (index < 0) {
        c.failure = "no system " + std::to_string(code) + " " + name;
        return false;
    }
    choice.SelectSystem(index);
    if (option >= 0)
        choice.SelectOption(option);
    c.Yes();
    if (!choice.Accept() || !ApplyPredefinedSystem(c.sheet, choice, statePlane ? 1 : 2)) {
        c.failure = "the pick is not taken";
        return false;
    }
    const CCrdSysInfo* entry = choice.Entry();
    c.expected.unit = entry->unitFactor > 0.0 ? entry->unitFactor : c.expected.unit;
    c.expected.systemCode = entry->epsgCode;
    c.expected.preselected = option < 0;
    c.expected.hasShift = false;
    c.expected.operation = 0;
    c.expected.pipeline.clear();
    c.expected.shiftCode = 0;
    c.expected.gridFile.clear();
    c.expected.localGrid = {};
    if (const CShiftInfo* shift = choice.Option() > 0 ? catalogue.Shifts().FindShiftInfo(choice.Option()) : nullptr) {
        c.expected.operation = shift->epsgCode;
        c.expected.shiftCode = shift->epsgCode;
        c.expected.hasShift = true;
        if (shift->method == 12)
            c.expected.gridFile = shift->file;
        for (std::size_t i = 0; i < 7; ++i)
            c.expected.shift[i] = shift->parameters[i];
        std::string from, to;
        PublishedShiftDatums(*shift, from, to);
        const auto survey = codecs::DatumRecord::Read(c.sheet.DatumRecordOf(0));
        c.expected.fromSurveyDatum = SameDatumName(from, survey.name);
        c.expected.pairFrom = from;
        c.expected.pairTo = to;
    }
    c.expected.origin.reset();
    return true;
}

// ED50 / UTM zone 31N typed by hand: the datums from the datum dialog, the projection page's
// rows, the shift page's values (EPSG:1133's translations with a rotation and scale of our own).
const std::array<double, 7> kTypedShift{-87.0, -98.0, -121.0, 0.5, -0.3, 0.2, 1.5};
bool TypeByHand(Context& c)
{
    GeodeticWizardModel& s = c.sheet;
    const double f = s.MetresPerUnit();
    c.Yes();
    AddDatum(s, {"ED50", "International 1924", -1, -1, 6378388.0 / f, f, 297.0, true});
    AddDatum(s, {"WGS 84", "WGS 84", -1, -1, 6378137.0 / f, f, 298.257223563, false});
    codecs::ProjectionHeader header = s.DefaultProjectionHeader();
    header.type = 3;
    header.name = "ED50 / TM 3 E";
    s.ResetProjectionItem(header.ToImage());
    ProjectionRows rows;
    rows.type = 3;
    rows.metresPerUnit = f;
    ExchangeParameters(s.projectionItem, rows, true, false);
    DegreesToDms(0.0, true, rows.angles[0], kSecondsLimit);
    DegreesToDms(3.0, false, rows.angles[1], kSecondsLimit);
    rows.numbers[2] = 500000.0 / f;
    rows.numbers[3] = 0.0;
    rows.numbers[4] = 0.9996;
    if (!ExchangeParameters(s.projectionItem, rows, false, true)) {
        c.failure = "the projection page refuses its rows";
        return false;
    }
    // The pair "ED50 to WGS 84".
    ShiftSettings settings;
    ShiftPageState page;
    for (const DatumPairEntry& e : DatumPairEntries(s, false))
        if (e.text == "ED50 to WGS 84")
            LoadDatumPair(s, page, e.key, settings);
    if (page.pairKey < 0) {
        c.failure = "no pair ED50 to WGS 84";
        return false;
    }
    PickShiftOption(s, page, nullptr);
    page.convention = 0;  // position vector
    page.rotationUnit = 0;
    for (std::size_t i = 0; i < 7; ++i)
        page.values[i] = i < 3 ? kTypedShift[i] / f : kTypedShift[i];
    if (!StoreShiftPage(s, page, settings)) {
        c.failure = "the shift page does not store";
        return false;
    }
    Expected& x = c.expected;
    x.system = "+proj=tmerc +lat_0=0 +lon_0=3 +k=0.9996 +x_0=500000 +y_0=0 +ellps=intl +units=m";
    x.pipeline = "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
                 "+step +proj=cart +ellps=intl +step +proj=helmert +x=-87 +y=-98 +z=-121 +rx=0.5 +ry=-0.3 "
                 "+rz=0.2 +s=1.5 +convention=position_vector +step +inv +proj=cart +ellps=WGS84 "
                 "+step +proj=unitconvert +xy_in=rad +xy_out=deg +step +proj=axisswap +order=2,1";
    x.operation = 0;
    x.systemCode = 0;
    x.preselected = false;
    x.fromSurveyDatum = true;
    x.shift = kTypedShift;
    x.hasShift = true;
    x.shiftCode = 0;
    x.pairFrom = "ED50";
    x.pairTo = "WGS 84";
    x.origin = std::array<double, 4>{0.0, 3.0, 500000.0, 0.0};
    x.unit = f;
    x.area = {0.5, 44.0, 5.5, 51.0, true};
    return true;
}

// One datum and its projection typed by hand: the datum dialog's values, the projection page's
// origin, false easting and northing and scale.
struct TypedProjection {
    const char* datum;
    const char* ellipsoid;
    double a, invf;
    std::int32_t type;
    double lat0, lon0, falseEasting, falseNorthing, scale;
    const char* system;  // PROJ's
    Area area;
};
bool TypeProjection(Context& c, const TypedProjection& p)
{
    GeodeticWizardModel& s = c.sheet;
    const double f = s.MetresPerUnit();
    c.Yes();
    AddDatum(s, {p.datum, p.ellipsoid, -1, -1, p.a / f, f, p.invf, true});
    codecs::ProjectionHeader header = s.DefaultProjectionHeader();
    header.type = p.type;
    header.name = std::string(p.datum) + " grid";
    s.ResetProjectionItem(header.ToImage());
    ProjectionRows rows;
    rows.type = p.type;
    rows.metresPerUnit = f;
    ExchangeParameters(s.projectionItem, rows, true, false);
    DegreesToDms(p.lat0, true, rows.angles[0], kSecondsLimit);
    DegreesToDms(p.lon0, false, rows.angles[1], kSecondsLimit);
    rows.numbers[2] = p.falseEasting / f;
    rows.numbers[3] = p.falseNorthing / f;
    rows.numbers[4] = p.scale;
    if (!ExchangeParameters(s.projectionItem, rows, false, true)) {
        c.failure = "the projection page refuses its rows";
        return false;
    }
    Expected& x = c.expected;
    x = Expected{};
    x.system = p.system;
    x.origin = std::array<double, 4>{p.lat0, p.lon0, p.falseEasting, p.falseNorthing};
    x.unit = f;
    x.area = p.area;
    return true;
}
// The RD grid (type 14: the oblique stereographic with the RD correction), which without its
// correction library is EPSG:28992's pseudo RD; a Lambert azimuthal equal-area (EPSG:3035's) and
// a polyconic grid (EPSG:5880's), neither conformal.
const TypedProjection kRd{"Amersfoort", "Bessel 1841",     6377397.155,      299.1528128,
                          14,           52.15616055555555, 5.38763888888889, 155000.0,
                          463000.0,     0.9999079,         "EPSG:28992",     {3.5, 50.8, 7.1, 53.4, true}};
const TypedProjection kLaea{"ETRS89",  "GRS 1980", 6378137.0,   298.257222101,
                            18,        52.0,       10.0,        4321000.0,
                            3210000.0, 1.0,        "EPSG:3035", {-9.5, 36.0, 30.0, 60.0, true}};
const TypedProjection kPolyconic{
    "SIRGAS 2000", "GRS 1980", 6378137.0,  298.257222101, 17,          0.0,
    -54.0,         5000000.0,  10000000.0, 1.0,           "EPSG:5880", {-60.0, -30.0, -40.0, 0.0, true}};

bool ChangeUnit(Context& c, const Unit& to)
{
    c.Yes();
    double offset = 0.0;
    ChangeSurveyUnit(c.sheet, to.Name(), to.Metres(), &offset);
    if (std::fabs(c.sheet.MetresPerUnit() - to.Metres()) > 1e-15) {
        c.failure = std::string("the unit stays ") + std::to_string(c.sheet.MetresPerUnit());
        return false;
    }
    c.expected.unit = to.Metres();
    return true;
}

// The survey datum edited with the values it has.
bool EditSurveyDatum(Context& c)
{
    const auto d = codecs::DatumRecord::Read(c.sheet.DatumRecordOf(0));
    c.Yes();
    EditDatum(c.sheet, 0,
              {d.name, d.ellipsoidName, -1, -1, d.semiMajorAxis, d.metresPerUnit, d.inverseFlattening, true});
    return true;
}

// A local grid over NAD83 / Arizona Central (EPSG:26949) typed on the construction grid page.
bool TypeLocalGrid(Context& c, std::int32_t kind)
{
    GeodeticWizardModel& s = c.sheet;
    const double f = s.MetresPerUnit();
    LocalGridState state;
    LoadLocalGrid(s, state);
    ChangeLocalGridType(s, state, kind);
    state.description = "Site grid";
    LocalGridTyped& typed = c.expected.localGrid;
    typed.kind = kind;
    if (kind == 1001)
        typed.values = {1000.0, 2000.0, 0.0, 0.0, 1.0, 1.0, 199105.1096, 271665.8766, 0.0, 30.0, 1.0, 1.0};
    else
        typed.values = {1000.0,      2000.0,      0.0, 1500.0,      2866.025404, 0.0,
                        199105.1096, 271665.8766, 0.0, 199605.1096, 271665.8766, 0.0};
    for (std::size_t i = 0; i < 12; ++i) {
        const bool length = kind == 1002 || !(i == 3 || i == 4 || i == 5 || i == 9 || i == 10 || i == 11);
        state.values[i] = length ? typed.values[i] / f : typed.values[i];
    }
    c.Yes();
    if (!StoreLocalGrid(s, state, true)) {
        c.failure = "the construction grid page refuses its values";
        return false;
    }
    return true;
}

// ---- the oracle ----------------------------------------------------------------------------

// PROJ's grid of `system` from a position (lon, lat in degrees), in metres; false where it has none.
class Grid {
public:
    Grid(PJ_CONTEXT* context, const std::string& system)
    {
        PJ* crs = proj_create(context, system.c_str());
        if (crs && proj_get_type(crs) == PJ_TYPE_PROJECTED_CRS) {
            PJ* geographic = proj_crs_get_geodetic_crs(context, crs);
            PJ* op = proj_create_crs_to_crs_from_pj(context, geographic, crs, nullptr, nullptr);
            m_pj = op ? proj_normalize_for_visualization(context, op) : nullptr;
            PJ* cs = proj_crs_get_coordinate_system(context, crs);
            double factor = 1.0;
            if (cs &&
                proj_cs_get_axis_info(context, cs, 0, nullptr, nullptr, nullptr, &factor, nullptr, nullptr, nullptr))
                m_metres = factor;
            for (PJ* p : {cs, op, geographic})
                proj_destroy(p);
        } else if (crs) {
            // A definition: the conversion itself, fed degrees.
            m_pj = proj_create(context, ("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " +
                                         system.substr(system.find("+proj=")))
                                            .c_str());
        }
        proj_destroy(crs);
    }
    ~Grid() { proj_destroy(m_pj); }
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    bool Ready() const { return m_pj != nullptr; }
    bool Forward(double lon, double lat, double& e, double& n) const
    {
        const PJ_COORD g = proj_trans(m_pj, PJ_FWD, proj_coord(lon, lat, 0, 0));
        e = g.xy.x * m_metres;
        n = g.xy.y * m_metres;
        return std::isfinite(e) && std::isfinite(n);
    }

    // Convergence (degrees, the grid bearing of the meridian negated) and the scales along the grid's
    // easting and northing axes, from the forward's derivatives on an ellipsoid (a, f).
    bool Factors(double lon, double lat, double a, double f, double& convergence, double& east, double& north) const
    {
        constexpr double step = 1e-5;  // degrees
        double e[4], n[4];
        const double at[4][2] = {{step, 0}, {-step, 0}, {0, step}, {0, -step}};
        for (int i = 0; i < 4; ++i)
            if (!Forward(lon + at[i][0], lat + at[i][1], e[i], n[i]))
                return false;
        const double e2 = f * (2 - f), s = std::sin(lat * kDegree), w = std::sqrt(1 - e2 * s * s);
        const double nu = a / w, rho = a * (1 - e2) / (w * w * w), d = 2 * step * kDegree;
        // Grid steps per metre east and north on the ground.
        const double j[2][2] = {{(e[0] - e[1]) / d / (nu * std::cos(lat * kDegree)), (e[2] - e[3]) / d / rho},
                                {(n[0] - n[1]) / d / (nu * std::cos(lat * kDegree)), (n[2] - n[3]) / d / rho}};
        const double det = j[0][0] * j[1][1] - j[0][1] * j[1][0];
        // Ground metres per grid step along each axis: the columns of the inverse.
        east = 1.0 / std::hypot(j[1][1] / det, -j[1][0] / det);
        north = 1.0 / std::hypot(-j[0][1] / det, j[0][0] / det);
        convergence = -std::atan2(j[0][1], j[1][1]) / kDegree;
        return std::isfinite(east) && std::isfinite(north) && std::isfinite(convergence);
    }

private:
    PJ* m_pj = nullptr;
    double m_metres = 1.0;
};

// The published similarity of a local grid, from the projection's grid to the construction grid.
void ToLocal(const LocalGridTyped& g, double& e, double& n)
{
    const auto& v = g.values;
    double rotation = 0.0, se = 1.0, sn = 1.0;
    if (g.kind == 1001) {
        rotation = (v[9] - v[3]) * kDegree;
        se = v[4] / v[10];
        sn = v[5] / v[11];
    } else {
        const double azl = std::atan2(v[3] - v[0], v[4] - v[1]), azg = std::atan2(v[9] - v[6], v[10] - v[7]);
        rotation = azg - azl;
        se = sn = std::hypot(v[3] - v[0], v[4] - v[1]) / std::hypot(v[9] - v[6], v[10] - v[7]);
    }
    const double de = e - v[6], dn = n - v[7];
    e = (std::cos(rotation) * de - std::sin(rotation) * dn) * se + v[0];
    n = (std::sin(rotation) * de + std::cos(rotation) * dn) * sn + v[1];
}

struct Figures {
    int points = 0;
    double grid = 0, back = 0, height = 0, fields = 0, text = 0;  // metres (text: the read-back grid)
    double scale = 0, convergence = 0;                            // relative; degrees
};

std::string Trim(std::string s)
{
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The node that starts at `at` ("KEYWORD[...]"), brackets matched.
std::string NodeAt(const std::string& text, std::size_t at)
{
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"')
            quoted = !quoted;
        else if (!quoted && ch == '[')
            ++depth;
        else if (!quoted && ch == ']' && --depth == 0)
            return text.substr(at, i - at + 1);
    }
    return {};
}

// A measured parameter of a node, in its unit's factor: PARAMETER["name",value,UNIT["..",factor...
std::optional<double> Parameter(const std::string& node, const std::string& name)
{
    const std::string key = "PARAMETER[\"" + name + "\",";
    const std::size_t at = node.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const std::string param = NodeAt(node, at);
    double value = std::strtod(param.c_str() + key.size(), nullptr);
    const std::size_t unit = param.find("UNIT[\"");
    if (unit != std::string::npos) {
        const std::size_t comma = param.find("\",", unit);
        value *= std::strtod(param.c_str() + comma + 2, nullptr);
    }
    return value;
}

// (a), (b) and (c) of one route; a failure added where they differ.
void Check(const std::string& what, Context& c, Proj& proj, PJ_CONTEXT* context, Figures& figures)
{
    Expected& x = c.expected;
    GeodeticWizardModel& s = c.sheet;
    const double f = s.MetresPerUnit();
    // The unit of the set-up.
    if (std::fabs(f - x.unit) > 1e-15)
        ROUTE_FAILURE() << what << ": the survey unit is " << f << " m, not " << x.unit;
    Grid system(context, x.system);
    PJ* operation = nullptr;
    std::unique_ptr<PJ, decltype(&proj_destroy)> typed(nullptr, &proj_destroy);
    if (x.operation > 0)
        operation = proj.Operation(x.operation);
    else if (!x.pipeline.empty())
        typed.reset(proj_create(context, x.pipeline.c_str())), operation = typed.get();
    if (!system.Ready() || ((x.operation > 0 || !x.pipeline.empty()) && !operation)) {
        ROUTE_FAILURE() << what << ": PROJ cannot build " << x.system << " / " << x.operation << x.pipeline;
        return;
    }

    // The points: inside the system's area and the operation's.
    if (x.systemCode > 0) {
        const Area own = proj.AreaOf("EPSG:" + std::to_string(x.systemCode));
        const Area op = x.operation > 0
                            ? proj.AreaOf("urn:ogc:def:coordinateOperation:EPSG::" + std::to_string(x.operation))
                            : Area{};
        const Area both = Overlap(own, op);
        if (both.valid)
            x.area = both;
        // What the dialog preselects is a transformation for the system's area.
        const double lon = (own.west + own.east) / 2, lat = (own.south + own.north) / 2;
        if (x.preselected && op.valid && own.valid &&
            !(op.west <= lon && lon <= op.east && op.south <= lat && lat <= op.north))
            ROUTE_FAILURE() << what << ": the preselected EPSG:" << x.operation << " (" << op.west << " " << op.south
                            << " " << op.east << " " << op.north << ") is not for the system's area (centre " << lat
                            << " " << lon << ")";
    }

    // (a) The test tool.
    GridFileSampler sampler;
    ClassicTestPointSetup setup(sampler, [](std::int32_t) { return std::string(); });
    setup.UseShiftCatalogues({&c.predefined.Shifts(), &c.predefined.Spheroids()});
    setup.SetMetresPerUnit(f);
    if (!setup.Setup(HeaderOf(s))) {
        ROUTE_FAILURE() << what << ": the set-up fails";
        return;
    }
    const int other = operation ? 1 : 0;
    const auto survey = codecs::DatumRecord::Read(s.DatumRecordOf(0));
    const double a = survey.semiMajorAxis * survey.metresPerUnit;
    const double flattening = survey.inverseFlattening > 0 ? 1 / survey.inverseFlattening : 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double lon = x.area.west + (i + 0.5) / 3 * (x.area.east - x.area.west);
            const double lat = x.area.south + (j + 0.5) / 3 * (x.area.north - x.area.south);
            const double h = 100.0 * (i - j);
            PJ_COORD far = proj_coord(lat, lon, h, 0);
            if (operation)
                far = proj_trans(operation, x.fromSurveyDatum ? PJ_FWD : PJ_INV, far);
            double e = 0, n = 0;
            if (!system.Forward(lon, lat, e, n) || !std::isfinite(far.v[0]))
                continue;
            if (x.localGrid.kind)
                ToLocal(x.localGrid, e, n);
            ++figures.points;
            std::ostringstream where;
            where.precision(12);
            where << what << " at " << lat << " " << lon << " h " << h;
            // The other datum's position to the grid, heights on the datums.
            TestPointModel to(setup, 6, 0);
            to.sourceKind = 0;
            DegreesToDms(far.v[0], true, to.latitude, kSecondsLimit);
            DegreesToDms(far.v[1], false, to.longitude, kSecondsLimit);
            to.height = far.v[2] / f;
            double dGrid = INFINITY, dHeight = INFINITY, dBack = INFINITY;
            if (to.Calculate({other, 0, 1000, 1}, {0, 0, 1000, 1}) == 1 && to.TargetPoint().gridConverted) {
                dGrid = std::hypot(to.TargetPoint().easting * f - e, to.TargetPoint().northing * f - n);
                dHeight = std::fabs(to.TargetPoint().gridHeight * f - h);
                // The grid factors it shows, but for a local grid (its rotation and scales on top).
                double convergence = 0, east = 0, north = 0;
                if (!x.localGrid.kind && system.Factors(lon, lat, a, flattening, convergence, east, north)) {
                    const TestSideTexts& t = to.TargetTexts();
                    const double dScale = std::max(std::fabs(std::stod(t.scaleEasting) - east),
                                                   std::fabs(std::stod(t.scaleNorthing) - north));
                    const double dConvergence = std::fabs(std::stod(t.convergence) - convergence);
                    figures.scale = std::max(figures.scale, dScale);
                    figures.convergence = std::max(figures.convergence, dConvergence);
                    if (!(dScale <= 1e-8) || !(dConvergence <= 1e-7))
                        ROUTE_FAILURE() << where.str() << ": scale easting " << t.scaleEasting << " northing "
                                        << t.scaleNorthing << " convergence " << t.convergence << " for " << east << " "
                                        << north << " " << convergence;
                }
            }
            // And back.
            TestPointModel back(setup, 6, 0);
            back.sourceKind = 1;
            back.easting = e / f;
            back.northing = n / f;
            back.gridHeight = h / f;
            if (back.Calculate({0, 0, 1000, 1}, {other, 0, 1000, 1}) == 1 && back.TargetPoint().converted) {
                const TestTargetPoint& t = back.TargetPoint();
                const double dlat = (t.latitude - far.v[0]) * kMetresPerDegree;
                const double dlon =
                    std::remainder(t.longitude - far.v[1], 360.0) * kMetresPerDegree * std::cos(far.v[0] * kDegree);
                dBack = std::hypot(dlat, dlon);
                dHeight = std::max(dHeight, std::fabs(t.height * f - far.v[2]));
            }
            figures.grid = std::max(figures.grid, dGrid);
            figures.back = std::max(figures.back, dBack);
            figures.height = std::max(figures.height, dHeight);
            if (!(std::max({dGrid, dBack, dHeight}) <= kTolerance)) {
                ROUTE_FAILURE() << where.str() << ": to the grid " << dGrid * 1e3 << " mm, back " << dBack * 1e3
                                << " mm, height " << dHeight * 1e3 << " mm";
                i = j = 3;
            }
        }

    // (b) What the pages show.
    const auto field = [&](const std::string& name, double shown, double expected, bool length) {
        const double d = length ? std::fabs(shown * f - expected) : std::fabs(shown - expected);
        if (length)
            figures.fields = std::max(figures.fields, d);
        if (!(d <= (length ? kTolerance : 1e-9)))
            ROUTE_FAILURE() << what << ": " << name << " shows " << shown << (length ? " units" : " degrees")
                            << ", expected " << (length ? expected / f : expected);
    };
    if (x.hasShift) {
        ShiftSettings settings;
        ShiftPageState page;
        for (const DatumPairEntry& e : DatumPairEntries(s, false)) {
            const std::size_t to = e.text.find(" to ");
            if (page.pairKey < 0 && to != std::string::npos && SameDatumName(e.text.substr(0, to), x.pairFrom) &&
                SameDatumName(e.text.substr(to + 4), x.pairTo))
                LoadDatumPair(s, page, e.key, settings);
        }
        if (page.pairKey < 0)
            ROUTE_FAILURE() << what << ": the shift page offers no pair " << x.pairFrom << " to " << x.pairTo;
        for (std::size_t k = 0; k < 3 && page.pairKey >= 0; ++k)
            field("shift translation " + std::to_string(k + 1), page.values[k], x.shift[k], true);
        for (std::size_t k = 3; k < 7 && page.pairKey >= 0; ++k)
            field("shift parameter " + std::to_string(k + 1),
                  k == 6 ? page.values[k] : page.values[k] * RotationFactor(page.rotationUnit), x.shift[k], false);
    }
    if (auto header = s.GetProjectionHeader(); !header.empty()) {
        std::array<double, 4> origin{};
        bool known = false;
        if (x.origin) {
            origin = *x.origin;
            known = true;
        } else if (PJ* crs = proj_create(context, x.system.c_str())) {
            PJ* conversion = proj_crs_get_coordoperation(context, crs);
            for (int k = 0; conversion && k < proj_coordoperation_get_param_count(context, conversion); ++k) {
                const char* code = nullptr;
                double value = 0, factor = 1;
                proj_coordoperation_get_param(context, conversion, k, nullptr, nullptr, &code, &value, nullptr, &factor,
                                              nullptr, nullptr, nullptr, nullptr);
                const int epsg = code ? std::atoi(code) : 0;
                const int slot = epsg == 8801 || epsg == 8821 || epsg == 8811   ? 0
                                 : epsg == 8802 || epsg == 8822 || epsg == 8812 ? 1
                                 : epsg == 8806 || epsg == 8826 || epsg == 8816 ? 2
                                 : epsg == 8807 || epsg == 8827 || epsg == 8817 ? 3
                                                                                : -1;
                if (slot >= 0)
                    origin[static_cast<std::size_t>(slot)] = slot < 2 ? value * factor / kDegree : value * factor;
            }
            known = conversion != nullptr;
            proj_destroy(conversion);
            proj_destroy(crs);
        }
        ProjectionRows rows;
        rows.type = codecs::ProjectionHeader::Read(header).type;
        rows.metresPerUnit = f;
        CItemData copy(s.projectionItem.Record());
        if (known && ExchangeParameters(copy, rows, true, false)) {
            field("latitude of origin", DmsRecordToDegrees(rows.angles[0]), origin[0], false);
            field("longitude of origin", DmsRecordToDegrees(rows.angles[1]), origin[1], false);
            field("false easting", rows.numbers[2], origin[2], true);
            field("false northing", rows.numbers[3], origin[3], true);
        }
    }
    if (!x.hasShift) {
        // No shift was picked or typed: none may be left over from before.
        for (const auto& item : s.shifts) {
            const auto p = BlockOf(*item, codecs::blockDatumShift, codecs::DatumShiftRecord::kSize);
            if (p.empty())
                continue;
            const auto r = codecs::DatumShiftRecord::Read(p);
            const double size = std::hypot(r.translation[0], r.translation[1], r.translation[2]) +
                                std::hypot(r.rotation[0], r.rotation[1], r.rotation[2]) + std::fabs(r.scalePpm);
            if (size != 0.0 && c.sheet.FindDatum(r.source).size() && c.sheet.FindDatum(r.target).size()) {
                figures.fields =
                    std::max(figures.fields, std::hypot(r.translation[0], r.translation[1], r.translation[2]) * f);
                ROUTE_FAILURE() << what << ": a shift is left over between datums " << r.source << " and " << r.target
                                << ": " << r.translation[0] << " " << r.translation[1] << " " << r.translation[2]
                                << " units";
            }
        }
    }
    if (x.heightOffsets) {
        const auto h = codecs::HeightSettings::Read(s.GetHeightSettings());
        field("chart datum offset", h.output.offset, x.heightOffsets->first, true);
        field("water level offset", h.input.offset, x.heightOffsets->second, true);
    }
    if (x.localGrid.kind) {
        LocalGridState state;
        LoadLocalGrid(s, state);
        for (std::size_t k = 0; k < 12; ++k) {
            const bool length =
                x.localGrid.kind == 1002 || !(k == 3 || k == 4 || k == 5 || k == 9 || k == 10 || k == 11);
            field("local grid value " + std::to_string(k + 1), state.values[k], x.localGrid.values[k], length);
        }
    }

    // (c) The set-up's text as the template keeps it.
    CGeodesyLibraryAdapter library;
    library.UseShiftCatalogue(&c.predefined.Shifts());
    GeodeticRecordMap records;
    const CHdrList header = HeaderOf(s);
    for (const auto& e : header.Entries())
        records[e->recordId].emplace_back(e->data.begin(), e->data.end());
    GeodeticSetup written;
    library.InitFromRecords(records, written);
    const std::string text = library.WriteWkt(written, "general", CZELTime());
    if (x.hasShift) {
        const std::size_t at = text.find("TRANSFORM[");
        const std::string node = at == std::string::npos ? std::string() : NodeAt(text, at);
        if (node.empty()) {
            ROUTE_FAILURE() << what << ": the text has no transformation: " << text;
        } else {
            if (!x.gridFile.empty() && node.find("\"" + x.gridFile + "\"") == std::string::npos)
                ROUTE_FAILURE() << what << ": the text's transformation does not name " << x.gridFile << ": " << node;
            for (std::size_t k = 0; k < 3 && x.gridFile.empty(); ++k) {
                const std::optional<double> v = Parameter(node, std::string("d") + "xyz"[k]);
                if (!v || !(std::fabs(std::fabs(*v) - std::fabs(x.shift[k])) <= kTolerance))
                    ROUTE_FAILURE() << what << ": the text's d"
                                    << "xyz"[k] << " is " << (v ? *v : NAN) << " m for " << x.shift[k] << ": " << node;
            }
            if (x.shiftCode > 0 &&
                node.find("AUTHORITY[\"EPSG\",\"" + std::to_string(x.shiftCode) + "\"]]") == std::string::npos)
                ROUTE_FAILURE() << what << ": the text's transformation lacks EPSG:" << x.shiftCode << ": " << node;
        }
    }
    const std::size_t projected = text.find("PROJCS[");
    if (projected == std::string::npos) {
        ROUTE_FAILURE() << what << ": the text has no projected system: " << text;
        return;
    }
    Grid read(context, NodeAt(text, projected));
    if (!read.Ready()) {
        ROUTE_FAILURE() << what << ": PROJ cannot read " << NodeAt(text, projected);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const double lon = x.area.west + (i + 0.5) / 3 * (x.area.east - x.area.west);
        const double lat = x.area.south + (i + 0.5) / 3 * (x.area.north - x.area.south);
        double e = 0, n = 0, e2 = 0, n2 = 0;
        if (!system.Forward(lon, lat, e, n))
            continue;
        const double d = read.Forward(lon, lat, e2, n2) ? std::hypot(e2 - e, n2 - n) : INFINITY;
        figures.text = std::max(figures.text, d);
        if (!(d <= kTolerance))
            ROUTE_FAILURE() << what << ": the text's projection is " << d * 1e3 << " mm off at " << lat << " " << lon;
    }
}

}  // namespace routeoracle

namespace geodetic_route_oracle_test {

using namespace routeoracle;

class GeodeticRouteOracle : public ::testing::Test {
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
        const std::string data = std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/";
        for (CPreDefCrdSys* c : {static_cast<CPreDefCrdSys*>(&predefined), static_cast<CPreDefCrdSys*>(&statePlane)})
            c->UseCatalogues(data + "DATUM.DAT", data + "SPHEROID.DAT",
                             std::string(TAMSORA_CRS_CATALOGUES) + "/DATUMSHIFTS.DAT");
        ASSERT_TRUE(predefined.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/PREDEFINED.DAT"));
        ASSERT_TRUE(statePlane.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/STATEPLANE.DAT"));
        StartGeodesyLibrary();
    }
    void TearDown() override
    {
        SetShiftDataFolders({});
        proj_context_destroy(context);
        if (previous)
            Zel::SetPrompt(previous);
    }
    Proj proj;
    PJ_CONTEXT* context = proj_context_create();
    CPreDefined predefined;
    CStatePlane statePlane;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::shared_ptr<Zel::IPrompt> previous;
};

TEST_F(GeodeticRouteOracle, EveryRouteInEveryUnitGivesProjsNumbers)
{
    // A route: its steps on the wizard's copies, from a template in `unit`; false stops it.
    struct Route {
        std::string name;
        std::function<bool(Context&)> steps;
    };
    const auto pick = [](int code, std::int32_t option, Area area) {
        return [=](Context& c) {
            if (!Pick(c, false, code, "", option))
                return false;
            c.expected.system = "EPSG:" + std::to_string(code);
            c.expected.area = area;
            return true;
        };
    };
    const Area belgium{3.0, 50.0, 5.5, 51.3, true}, france{0.5, 44.0, 5.5, 51.0, true},
        arizona{-113.0, 32.5, -111.0, 34.5, true};
    std::vector<Route> routes;
    // Every option 31370 and 23031 offer, the preselected one and "Not Used" with them.
    for (const auto& [code, area] : {std::pair{31370, belgium}, std::pair{23031, france}}) {
        CItemData none;
        PredefinedSystemChoice list(predefined, false, none, none, none, none, none);
        for (std::size_t i = 1; i < list.Systems().size(); ++i)
            if (list.Systems()[i].second->epsgCode == code) {
                list.SelectSystem(static_cast<int>(i));
                break;
            }
        routes.push_back({"predefined " + std::to_string(code) + " preselected", pick(code, -1, area)});
        for (const auto& [text, option] : list.Options())
            routes.push_back({"predefined " + std::to_string(code) + " " + text, pick(code, option, area)});
    }
    const auto statePlaneZone = [=](const std::string& zone, int code) {
        return [=](Context& c) {
            if (!Pick(c, true, 0, zone, 0))
                return false;
            c.expected.system = "EPSG:" + std::to_string(code);
            c.expected.area = arizona;
            return true;
        };
    };
    routes.push_back({"state plane Arizona Central (ft)", statePlaneZone("Arizona Central (ft)", 2223)});
    routes.push_back({"state plane Arizona Central", statePlaneZone("Arizona Central", 26949)});
    // Height offsets typed in the template's unit (the chart datum 0.75 m, the water level 3 m),
    // then a system in metres picked.
    routes.push_back({"offsets, then predefined 26949", [=](Context& c) {
                          const double f = c.sheet.MetresPerUnit();
                          StoreInputHeightReference(c.sheet, {1, "", 1000, "", 3.0 / f});
                          StoreOutputHeightReference(c.sheet, {1, "", 1000, "", 0.75 / f}, 0);
                          c.expected.heightOffsets = std::pair{0.75, 3.0};
                          return pick(26949, -1, arizona)(c);
                      }});
    routes.push_back({"by hand", TypeByHand});
    for (const auto& [name, typed] : {std::pair{"RD by hand", &kRd}, std::pair{"LAEA by hand", &kLaea},
                                      std::pair{"polyconic by hand", &kPolyconic}})
        routes.push_back({name, [typed](Context& c) { return TypeProjection(c, *typed); }});
    // A null shift (ETRS89 to WGS 84 (1), EPSG:1149) keeps the numbers.
    routes.push_back({"predefined 25831 preselected", pick(25831, -1, france)});
    routes.push_back({"by hand, datum edited", [](Context& c) { return TypeByHand(c) && EditSurveyDatum(c); }});
    for (const Unit* to : {&kMetre, &kFoot, &kUsFoot}) {
        routes.push_back({std::string("by hand, unit to ") + to->label,
                          [to](Context& c) { return TypeByHand(c) && ChangeUnit(c, *to); }});
        routes.push_back({std::string("predefined 31370 (3), unit to ") + to->label,
                          [=](Context& c) { return pick(31370, 309, belgium)(c) && ChangeUnit(c, *to); }});
    }
    // Feet and back, metres and back.
    routes.push_back({"by hand, unit to ft and to ftUS",
                      [](Context& c) { return TypeByHand(c) && ChangeUnit(c, kFoot) && ChangeUnit(c, kUsFoot); }});
    routes.push_back({"by hand, unit to ftUS and to m",
                      [](Context& c) { return TypeByHand(c) && ChangeUnit(c, kUsFoot) && ChangeUnit(c, kMetre); }});
    for (std::int32_t kind : {1001, 1002})
        for (int code : {26949, 2223}) {
            // 2223, in feet, is a State Plane zone.
            const auto system = [=](Context& c) {
                return code == 2223 ? statePlaneZone("Arizona Central (ft)", 2223)(c) : pick(code, -1, arizona)(c);
            };
            const std::string name = "local grid " + std::to_string(kind) + " on " + std::to_string(code);
            routes.push_back({name, [=](Context& c) { return system(c) && TypeLocalGrid(c, kind); }});
            routes.push_back({name + ", unit to ftUS", [=](Context& c) {
                                  return system(c) && TypeLocalGrid(c, kind) && ChangeUnit(c, kUsFoot);
                              }});
        }
    // What the dialog preselects for systems whose datum has transformations for several countries.
    routes.push_back({"predefined 3069 preselected", pick(3069, -1, {-92.9, 42.5, -86.8, 47.1, true})});
    routes.push_back({"predefined 31467 preselected", pick(31467, -1, {7.5, 47.3, 10.5, 55.1, true})});
    // A grid shift: DHDN to WGS 84 (4) through BETA2007.
    routes.push_back({"predefined 31467 DHDN to WGS 84 (4)", pick(31467, 459, {7.5, 47.3, 10.5, 55.1, true})});
    routes.push_back({"predefined 2494 preselected", pick(2494, -1, {133.5, 42.0, 136.5, 70.0, true})});
    // A second pick over a first, both ways.
    routes.push_back({"state plane over BD72 by hand", [=](Context& c) {
                          return pick(31370, 309, belgium)(c) && statePlaneZone("Arizona Central (ft)", 2223)(c);
                      }});
    routes.push_back({"state plane over a shift typed by hand",
                      [=](Context& c) { return TypeByHand(c) && statePlaneZone("Arizona Central (ft)", 2223)(c); }});
    routes.push_back({"predefined 23031 (1) over state plane", [=](Context& c) {
                          return statePlaneZone("Arizona Central (ft)", 2223)(c) && pick(23031, 301, france)(c);
                      }});
    routes.push_back({"predefined 23031 over 31370",
                      [=](Context& c) { return pick(31370, 309, belgium)(c) && pick(23031, -1, france)(c); }});

    struct Row {
        std::string route;
        const Unit* unit;
        Figures figures;
        bool built;
        int failures;
    };
    std::vector<Row> table;
    for (const Route& r : routes)
        for (const Unit* unit : {&kMetre, &kFoot, &kUsFoot}) {
            const std::string what = r.name + " [" + unit->label + "]";
            CItemDataArray items = UnitTemplate(unit->Name(), unit->Metres());
            GeodeticWizardEnvironment environment;
            environment.metresPerUnit = unit->Metres();
            GeodeticWizardModel sheet(items, environment);
            sheet.ResetHeightSettings();
            Context c{predefined, statePlane, *prompt, sheet, *unit, {}, {}};
            c.expected.unit = unit->Metres();
            prompt->Clear();
            const int before = g_failures;
            Row row{r.name, unit, {}, false, 0};
            if (!r.steps(c)) {
                ROUTE_FAILURE() << what << ": " << c.failure;
            } else {
                row.built = true;
                Check(what, c, proj, context, row.figures);
            }
            row.failures = g_failures - before;
            table.push_back(row);
        }
    // The table for the note: route, unit, points, worst differences (mm), failures.
    std::cout << "route oracle: " << routes.size()
              << " routes x 3 units; differences in mm, scale relative, "
                 "convergence in degrees\n";
    for (const Row& row : table)
        std::printf("  %-48s %-4s %2d pts  grid %8.4f  back %8.4f  height %8.4f  scale %7.1e  convergence %7.1e  "
                    "fields %8.4f  text %8.4f  %s\n",
                    row.route.c_str(), row.unit->label, row.figures.points, row.figures.grid * 1e3,
                    row.figures.back * 1e3, row.figures.height * 1e3, row.figures.scale, row.figures.convergence,
                    row.figures.fields * 1e3, row.figures.text * 1e3,
                    !row.built     ? "NOT BUILT"
                    : row.failures ? "FAILS"
                                   : "ok");
}

}  // namespace geodetic_route_oracle_test

#elif defined(TAMSORA_CRS_CATALOGUES)

TEST(GeodeticRouteOracle, EveryRouteInEveryUnitGivesProjsNumbers)
{
    TAMSORA_ORACLE_MISSING("PROJ's header <proj.h> not found");
}

#endif
