/*
 * Carries one survey point from a source datum to a target datum through the ITestPointSetup it is
 * given, and turns each intermediate form into display text. Calculate first stores the selections
 * of both sides, then builds the source point in radians and survey units, finds its height
 * separation, derives its other forms and converts these to the target. ConvertLine reuses the
 * references and grids stored by that step, so the selections must have been taken before lines
 * are converted. The set-up is shared, mutable state: Separation configures it, and both
 * conversion routines reset it once their last call on it is done. ReadTestInputs parses typed
 * texts into the model's public entries, which are held in the coordinate unit.
 */
#include "geodetic-editors/tools-core/TestPointModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "controls/core/MaskedEdit.h"
#include "foundation/geometry/NumericFunctions.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"

namespace Zel::GeodeticTools {

namespace {

// Radians per degree: multiplying turns degrees into the radians the set-up works in, dividing
// turns them back for display.
constexpr double kPointDegree = std::numbers::pi / 180.0;
constexpr int kFactorDecimals = 12;

// Maps two selectable ids to the ids handed to the set-up: 999 becomes 900, 1999 becomes 1900, and
// other ids pass unchanged.
std::int32_t StoredModel(std::int32_t id) { return id == 999 ? 900 : id == 1999 ? 1900 : id; }

}  // namespace

// The set-up is kept by reference, so it must outlive the model. A negative surveyDatumIndex means
// there is no survey datum, and Separation then yields no value.
TestPointModel::TestPointModel(ITestPointSetup& setup, int resolution, std::int32_t surveyDatumIndex)
    : m_setup(setup), m_resolution(resolution), m_surveyDatumIndex(surveyDatumIndex)
{
}

// Leaves m_unitFactor alone, so the caller has to set the matching factor as well. Going from
// metres to feet the argument is 1 / 0.3048, and an entry of 100 becomes about 328.084. Result
// texts and the target point keep the old unit until the next Calculate. The offsets inside
// m_source and m_target are in the survey unit and need no rescaling.
void TestPointModel::RescaleLengths(double oldOverNew)
{
    for (double* v : {&sourceOffset, &targetOffset, &easting, &northing, &height, &gridHeight, &x, &y, &z})
        *v *= oldOverNew;
}

// The reference's offset is in the survey unit and the shown offsets are in the coordinate unit,
// so the unit factor must be set first. With a factor of 0.3048, an offset of 3.048 is shown as
// 10.
void TestPointModel::SetReferences(const TestHeightReference& reference)
{
    m_source = m_target = reference;
    sourceOffset = targetOffset = reference.offset / m_unitFactor;
}

std::int32_t TestPointModel::ReportFormatA() const { return angleFormat >= 5 && angleFormat <= 7 ? 7 : 2; }
std::int32_t TestPointModel::ReportFormatB() const { return angleFormat >= 5 && angleFormat <= 7 ? 5 : 0; }

// Rounds before printing and pads on the left to a width of resolution + 10, so that results line
// up. At resolution 3, 12.3456 gives "12.346" in a field of 13 characters. ValueText prints
// without the padding, for the edits.
std::string TestPointModel::Value(double v) const
{
    return FormatString("%*.*lf", m_resolution + 10, m_resolution, RoundToDecimals(v, m_resolution));
}

// Twice the resolution's decimals, at most the 12 a factor near 1 holds without binary noise.
std::string TestPointModel::Factor(double v) const
{
    // Resolution 3 gives 6 decimals; from resolution 6 upwards the limit of 12 applies.
    return FormatString("%*.*lf", m_resolution + 10, std::min(2 * m_resolution, kFactorDecimals), v);
}

std::string TestPointModel::ValueText(double value) const { return FormatString("%.*lf", m_resolution, value); }

std::string TestPointModel::LatitudeText() const { return FormatDmsText(latitude, angleFormat, true, LongFormats()); }

std::string TestPointModel::LongitudeText() const
{
    return FormatDmsText(longitude, angleFormat, false, LongFormats());
}

// Tells the kind that a run would use without changing sourceKind, whereas Calculate overwrites
// sourceKind by the same rule. It looks at the slot stored in m_source, not at a selection that is
// still to be taken.
std::int32_t TestPointModel::EffectiveSourceKind() const
{
    return m_source.slot != 0 && (sourceKind == 1 || sourceKind == 9) ? 0 : sourceKind;
}

std::string MissingChoice(const TestSideChoice& source, const TestSideChoice& target)
{
    // The source's four lists are checked before the target's, so with both the source grid and
    // the target datum missing the answer is "source grid".
    for (const auto& [side, choice] : {std::pair{"source", &source}, std::pair{"target", &target}}) {
        const std::pair<const std::optional<std::int32_t>*, const char*> lists[] = {
            {&choice->slot, "datum"},
            {&choice->geoidModel, "vertical datum"},
            {&choice->levelModel, "water level"},
            {&choice->grid, "grid"}};
        // The test asks whether the optional holds a value, so a selected id of 0 counts as a
        // selection.
        for (const auto& [value, name] : lists)
            if (!*value)
                return std::string(side) + " " + name;
    }
    return {};
}

// Stores one side's selections, or nothing at all when one is missing. Calculate passes the same
// member as shownOffset and offsetShown; that works because the first is taken by value.
bool TestPointModel::TakeChoice(const TestSideChoice& choice, TestHeightReference& reference, double shownOffset,
                                std::int32_t& grid, double& offsetShown)
{
    if (!choice.slot || !choice.geoidModel || !choice.levelModel || !choice.grid)
        return false;
    reference.slot = *choice.slot;
    reference.geoidModel = *choice.geoidModel;
    reference.levelModel = *choice.levelModel;
    // A model id below 1 means no vertical datum: the water level falls back to 1000 and the shown
    // offset is cleared, so an offset typed earlier is lost.
    if (reference.geoidModel < 1) {
        reference.levelModel = 1000;
        offsetShown = 0.0;
    } else {
        offsetShown = shownOffset;
    }
    // Back to the survey unit, the inverse of the division in SetReferences.
    reference.offset = offsetShown * m_unitFactor;
    grid = *choice.grid;
    return true;
}

// Returns the height separation of a reference at a point, in the survey unit. When there is none
// the result is 0 with valid false, so callers can add or subtract it without a test and need the
// flag only for display. The point is a copy because the correction call works on its argument in
// place. The set-up stays configured for this reference afterwards, which is why callers end with
// a Reset.
double TestPointModel::Separation(const TestHeightReference& reference, ClassicPoint point, int kind, int mode,
                                  bool& valid)
{
    valid = false;
    if (m_surveyDatumIndex < 0)
        return 0.0;
    // The ids are mapped on a copy, so the caller's reference keeps the ids that were selected.
    TestHeightReference stored = reference;
    stored.geoidModel = StoredModel(stored.geoidModel);
    stored.levelModel = StoredModel(stored.levelModel);
    if (m_setup.Configure(stored, true) == kNoValue)
        return 0.0;
    // The same slot is passed for both sides, so no datum change enters the separation.
    const double n =
        m_setup.ApplyHeightCorrection(point, kind, CoordinateKind::kGeographic, reference.slot, reference.slot, mode);
    if (n == kNoValue)
        return 0.0;
    valid = true;
    return n;
}

std::string TestPointModel::WaterLevelText(const TestHeightReference& side, double own, bool ownValid,
                                           const ClassicPoint& point, int kind, int mode)
{
    // Three cases: a side without a vertical datum has no water level text, a missing water level
    // model falls back to the side's own separation, and otherwise the model is evaluated at the
    // point.
    if (side.geoidModel < 1)
        return kNotAvailable;
    if (!m_waterLevel || m_waterLevel->geoidModel < 1)
        return ownValid ? Value(own / m_unitFactor) : kNotAvailable;
    // Only the slot is taken from the side; model ids and offset stay those of the water level
    // reference. The copy keeps m_waterLevel usable for the other side.
    TestHeightReference level = *m_waterLevel;
    level.slot = side.slot;
    bool valid = false;
    const double n = Separation(level, point, kind, mode, valid);
    return valid ? Value(n / m_unitFactor) : kNotAvailable;
}

void TestPointModel::GridFactors(const ClassicPoint& geographic, int grid, int slot, TestSideTexts& texts)
{
    double convergence = 0.0, scaleE = 0.0, scaleN = 0.0;
    texts.areaWarning.clear();
    // Factors are computed on slot 0 only. When the computation fails, the three values stay 0.
    if (slot == 0 && m_setup.ComputeGridFactors(geographic, CoordinateKind::kGeographic, grid, slot, slot)) {
        convergence = m_setup.Convergence(slot) / kPointDegree;
        scaleE = m_setup.ScaleEasting(slot);
        scaleN = m_setup.ScaleNorthing(slot);
        // Takes the scale that departs most from 1, so one bad axis is enough for a warning. With
        // 1.0004 and 0.985 it picks 0.985, whose departure of 0.015 exceeds kFarScale.
        const double scale = std::fabs(scaleE - 1.0) > std::fabs(scaleN - 1.0) ? scaleE : scaleN;
        // The test for a positive scale keeps values left at 0 from raising the warning, since 0
        // departs from 1 by more than the limit.
        if (scale > 0.0 && (std::fabs(convergence) > kFarConvergence || std::fabs(scale - 1.0) > kFarScale))
            texts.areaWarning = FormatString("The point lies far outside the area of the projection (convergence "
                                             "%.1f degrees, scale factor %.4f): its grid coordinates are of no use.",
                                             convergence, scale);
    }
    if (slot != 0) {
        texts.convergence = texts.scaleEasting = texts.scaleNorthing = kNotAvailable;
        texts.convergenceAngle.clear();
        return;
    }
    texts.convergence = Factor(convergence);
    texts.convergenceAngle = FormatLatLong(convergence, false, 8, false);
    texts.scaleEasting = Factor(scaleE);
    texts.scaleNorthing = Factor(scaleN);
}

// The source point in its other kinds from `own` (in its own kind) and its separation `ns`:
// the entries of the forms it converts to, the geographic and earth-centred points; false when
// a conversion fails.
bool TestPointModel::SourceForms(const ClassicPoint& own, double ns, int sourceSlot, ClassicPoint& geographic,
                                 ClassicPoint& ecef)
{
    using namespace CoordinateKind;
    const double f = m_unitFactor;
    bool sourceConverted = true;
    if (sourceKind == kGeographic) {
        // The entered height is above the vertical datum; adding the separation gives the height
        // the datum conversions need. With a unit factor of 1, a height of 10 and a separation of
        // 43 make 53, and subtracting 43 again further down restores heights above the vertical
        // datum.
        geographic = {own.first, own.second, own.third + ns};
        // Grid coordinates exist on slot 0 only. On another slot the grid entries keep their
        // earlier values, and SourceTexts does not show them.
        if (sourceSlot == 0) {
            ClassicPoint grid = geographic;
            sourceConverted = m_setup.ConvertPoint(grid, kGeographic, m_sourceGrid, sourceSlot, sourceSlot);
            if (sourceConverted) {
                easting = grid.first / f;
                northing = grid.second / f;
                gridHeight = (grid.third - ns) / f;
            }
        }
    } else if (sourceKind == kCartesian) {
        // Earth-centred input carries no height above a vertical datum, so the separation is not
        // added here; it is only taken off the geographic and grid heights derived from it.
        ClassicPoint p = own;
        bool valid = false;
        if (m_setup.ApplyHeightCorrection(p, kCartesian, kGeographic, sourceSlot, sourceSlot, 0) != kNoValue)
            valid = true;
        else {
            // The first attempt may have altered p, so the plain conversion starts again from the
            // entered point.
            p = own;
            valid = m_setup.ConvertPoint(p, kCartesian, kGeographic, sourceSlot, sourceSlot);
        }
        sourceConverted = valid;
        geographic = p;
        // The angle and height entries are replaced only by a good result; after a failure the
        // user's earlier values remain.
        if (valid) {
            DegreesToDms(p.first / kPointDegree, true, latitude, kSecondsLimit);
            DegreesToDms(p.second / kPointDegree, false, longitude, kSecondsLimit);
            height = (p.third - ns) / f;
        }
        if (sourceSlot == 0) {
            ClassicPoint grid = own;
            if (m_setup.ConvertPoint(grid, kCartesian, m_sourceGrid, sourceSlot, sourceSlot)) {
                easting = grid.first / f;
                northing = grid.second / f;
                gridHeight = (grid.third - ns) / f;
            }
        }
    } else {
        // The separation goes on before the conversion, so the geographic point comes out with its
        // height already on the datum.
        ClassicPoint p{own.first, own.second, own.third + ns};
        sourceConverted = m_setup.ConvertPoint(p, m_sourceGrid, kGeographic, sourceSlot, sourceSlot);
        if (sourceConverted) {
            DegreesToDms(p.first / kPointDegree, true, latitude, kSecondsLimit);
            DegreesToDms(p.second / kPointDegree, false, longitude, kSecondsLimit);
            height = (p.third - ns) / f;
        }
        geographic = p;
    }
    ecef = own;
    // A point entered as earth-centred is used as it is, which spares x, y and z a round trip
    // through other forms. For the other kinds they are derived from the geographic point, and a
    // failure here fails the whole source side.
    if (sourceKind != kCartesian) {
        ecef = geographic;
        if (sourceConverted && m_setup.ConvertPoint(ecef, kGeographic, kCartesian, sourceSlot, sourceSlot)) {
            x = ecef.first / f;
            y = ecef.second / f;
            z = ecef.third / f;
        } else {
            sourceConverted = false;
        }
    }
    return sourceConverted;
}

// The source side's grid factors and texts.
void TestPointModel::SourceTexts(const ClassicPoint& geographic, int sourceSlot, TestSideTexts& source)
{
    // Reads the entries that SourceForms has just updated, so it has to run after it.
    GridFactors(geographic, m_sourceGrid, sourceSlot, source);
    // On other slots the three grid texts keep their "N/A" default.
    if (sourceSlot == 0) {
        source.easting = ValueText(easting);
        source.northing = ValueText(northing);
        source.gridHeight = ValueText(gridHeight);
    }
    source.latitude = LatitudeText();
    source.longitude = LongitudeText();
    source.height = ValueText(height);
    source.x = ValueText(x);
    source.y = ValueText(y);
    source.z = ValueText(z);
    const bool longFormats = LongFormats();
    source.reportLatA = FormatDmsText(latitude, ReportFormatA(), true, longFormats);
    source.reportLonA = FormatDmsText(longitude, ReportFormatA(), false, longFormats);
    source.reportLatB = FormatDmsText(latitude, ReportFormatB(), true, longFormats);
    source.reportLonB = FormatDmsText(longitude, ReportFormatB(), false, longFormats);
}

// Returning 0 leaves the texts and the target point of the previous run in place, because results
// are collected in locals and stored at the very end.
int TestPointModel::Calculate(const TestSideChoice& sourceChoice, const TestSideChoice& targetChoice)
{
    using namespace CoordinateKind;
    if (!TakeChoice(sourceChoice, m_source, sourceOffset, m_sourceGrid, sourceOffset))
        return 0;
    if (!TakeChoice(targetChoice, m_target, targetOffset, m_targetGrid, targetOffset))
        return 0;
    const double f = m_unitFactor;
    const int sourceSlot = m_source.slot, targetSlot = m_target.slot;
    TestSideTexts source, target;
    source.ellipsoid = m_setup.EllipsoidName(sourceSlot);
    target.ellipsoid = m_setup.EllipsoidName(targetSlot);
    // Each side shows the shift as seen from itself, hence the swapped slots.
    source.option = m_setup.DatumShiftText(sourceSlot, targetSlot);
    target.option = m_setup.DatumShiftText(targetSlot, sourceSlot);
    // Grid input is possible on slot 0 only. The change of kind is permanent, and the run goes on
    // with the latitude, longitude and height entries.
    if (sourceSlot != 0 && (sourceKind == kGrid || sourceKind == kMapGrid))
        sourceKind = kGeographic;

    // Source separation, from the point in its own kind.
    ClassicPoint own;
    // From here on the point is in radians and survey units; entries and shown results are in the
    // coordinate unit, which is the reason for the factor f throughout.
    if (sourceKind == kGeographic)
        own = {DmsRecordToRadians(latitude), DmsRecordToRadians(longitude), height * f};
    else if (sourceKind == kGrid || sourceKind == kMapGrid)
        own = {easting * f, northing * f, gridHeight * f};
    else
        own = {x * f, y * f, z * f};
    // For grid input the set-up is given the selected grid's id in place of a coordinate kind.
    const int ownKind = sourceKind == kGeographic ? kGeographic : sourceKind == kCartesian ? kCartesian : m_sourceGrid;
    bool sourceValid = false;
    const double ns = Separation(m_source, own, ownKind, 0, sourceValid);
    source.mwlm = WaterLevelText(m_source, ns, sourceValid, own, ownKind, 0);

    ClassicPoint geographic, ecef;
    const bool sourceConverted = SourceForms(own, ns, sourceSlot, geographic, ecef);
    SourceTexts(geographic, sourceSlot, source);
    const bool longFormats = LongFormats();

    // The transformation to the target datum. A conversion that fails shows "N/A".
    // The target position comes from the source position itself, so that a null shift keeps its
    // numbers (through earth-centred coordinates a change of ellipsoid moves the height).
    ClassicPoint targetEcef = ecef, targetGeo = geographic;
    // The chained conditions stop at the first failure, and converted is true only when both the
    // earth-centred and the geographic conversion succeed.
    bool converted =
        sourceConverted && m_setup.ConvertPoint(targetEcef, kCartesian, kCartesian, sourceSlot, targetSlot);
    converted = converted && m_setup.ConvertPoint(targetGeo, kGeographic, kGeographic, sourceSlot, targetSlot);
    ClassicPoint targetGrid;
    bool gridConverted = false;
    // A failed projection clears gridConverted alone, so the geographic and earth-centred results
    // are still shown.
    if (converted && targetSlot == 0) {
        targetGrid = targetGeo;
        gridConverted = m_setup.ConvertPoint(targetGrid, kGeographic, m_targetGrid, targetSlot, targetSlot);
    }
    // A point the shift does not cover (outside its grid) says so beside the N/A fields.
    if (sourceConverted && !converted)
        target.areaWarning = "The point cannot be converted to the target datum: it lies outside the area the "
                             "datum shift (" +
                             TrimWhiteSpace(target.option) + ") covers.";
    // Without a conversion these fields keep their "N/A" default, as the geographic point would
    // not be a target position.
    if (converted) {
        target.latitude = FormatLatLong(targetGeo.first / kPointDegree, true, angleFormat, longFormats);
        target.longitude = FormatLatLong(targetGeo.second / kPointDegree, false, angleFormat, longFormats);
        target.reportLatA = FormatLatLong(targetGeo.first / kPointDegree, true, ReportFormatA(), longFormats);
        target.reportLonA = FormatLatLong(targetGeo.second / kPointDegree, false, ReportFormatA(), longFormats);
        target.reportLatB = FormatLatLong(targetGeo.first / kPointDegree, true, ReportFormatB(), longFormats);
        target.reportLonB = FormatLatLong(targetGeo.second / kPointDegree, false, ReportFormatB(), longFormats);
        target.x = FormatString("%*.*lf", m_resolution + 10, m_resolution, targetEcef.first / f);
        target.y = FormatString("%*.*lf", m_resolution + 10, m_resolution, targetEcef.second / f);
        target.z = FormatString("%*.*lf", m_resolution + 10, m_resolution, targetEcef.third / f);
        GridFactors(targetGeo, m_targetGrid, targetSlot, target);
    }

    // Target separation; without a survey datum no chart datum is configured on either side.
    bool targetValid = false;
    // The separation is taken at the converted position, with the target's own reference, so it
    // can run only after the datum conversion.
    const double nt = converted ? Separation(m_target, targetGeo, kGeographic, 2, targetValid) : 0.0;
    target.mwlm = converted ? WaterLevelText(m_target, nt, targetValid, targetGeo, kGeographic, 2) : kNotAvailable;
    if (converted) {
        // The reverse of the source side: the separation is subtracted to get from the datum's
        // height to one above the target vertical datum.
        target.height = Value((targetGeo.third - nt) / f);
        if (gridConverted) {
            target.easting = Value(targetGrid.first / f);
            target.northing = Value(targetGrid.second / f);
            target.gridHeight = Value((targetGrid.third - nt) / f);
        }
    }
    // Has to follow the last use of the set-up, since Separation leaves it configured for a height
    // reference.
    m_setup.Reset(true);
    // The numbers are stored even after a failure, so readers must test converted first, and
    // gridConverted before using the grid values.
    m_targetPoint = {converted,
                     gridConverted,
                     targetGeo.first / kPointDegree,
                     targetGeo.second / kPointDegree,
                     (targetGeo.third - nt) / f,
                     targetGrid.first / f,
                     targetGrid.second / f,
                     (targetGrid.third - nt) / f};
    m_sourceTexts = source;
    m_targetTexts = target;
    return 1;
}

// Converts three numbers by the stored references and grids, without touching the entries, texts
// or target point. The numbers are latitude, longitude and height for a geographic source (angles
// in decimal degrees), easting, northing and height for a grid, or x, y and z. No line is returned
// when a conversion it needs fails.
std::optional<std::string> TestPointModel::ConvertLine(double a, double b, double c)
{
    using namespace CoordinateKind;
    const double f = m_unitFactor;
    const int sourceSlot = m_source.slot, targetSlot = m_target.slot;
    // Same datum rule as in Calculate, but on a local, so that converting a file does not change
    // the model's source kind.
    const int kind = sourceSlot != 0 && (sourceKind == kGrid || sourceKind == kMapGrid) ? kGeographic : sourceKind;
    ClassicPoint own;
    int ownKind = kind;
    if (kind == kGeographic)
        own = {a * kPointDegree, b * kPointDegree, c * f};
    else if (kind == kCartesian)
        own = {a * f, b * f, c * f};
    else {
        own = {a * f, b * f, c * f};
        ownKind = m_sourceGrid;
    }
    bool valid = false;
    const double ns = Separation(m_source, own, ownKind, 0, valid);
    // The source position on its datum, geographic and earth-centred; the target's from each.
    ClassicPoint geo = own, ecef = own;
    bool ok = true;
    if (kind == kCartesian) {
        ok = m_setup.ConvertPoint(geo, kCartesian, kGeographic, sourceSlot, sourceSlot);
    } else {
        // Entered heights become heights on the datum before any conversion; earth-centred input
        // has none to correct.
        geo.third += ns;
        if (kind != kGeographic)
            ok = m_setup.ConvertPoint(geo, m_sourceGrid, kGeographic, sourceSlot, sourceSlot);
        // This copy must be taken while geo is still on the source datum, because geo itself is
        // moved to the target datum below.
        ecef = geo;
        ok = ok && m_setup.ConvertPoint(ecef, kGeographic, kCartesian, sourceSlot, sourceSlot);
    }
    ClassicPoint targetEcef = ecef;
    ok = ok && m_setup.ConvertPoint(targetEcef, kCartesian, kCartesian, sourceSlot, targetSlot);
    ok = ok && m_setup.ConvertPoint(geo, kGeographic, kGeographic, sourceSlot, targetSlot);
    ClassicPoint grid = geo;
    // A projection failure is kept apart from ok, as it matters only when the line is to be
    // written in grid coordinates.
    bool gridOk =
        ok && targetSlot == 0 && m_setup.ConvertPoint(grid, kGeographic, m_targetGrid, targetSlot, targetSlot);
    const double nt = ok ? Separation(m_target, geo, kGeographic, 2, valid) : 0.0;
    // Placed ahead of every return below, so a refused line also leaves the set-up reset for the
    // next one.
    m_setup.Reset(true);
    // The line keeps the kind of its input, except that a grid line becomes geographic when the
    // target is not on slot 0 and so has no grid.
    const int outKind = targetSlot != 0 && (kind == kGrid || kind == kMapGrid) ? kGeographic : kind;
    if (!ok || ((outKind == kGrid || outKind == kMapGrid) && !gridOk))
        return std::nullopt;
    if (outKind == kGeographic)
        return FormatString("%18.12lf,%18.12lf,%18.06lf", geo.first / kPointDegree, geo.second / kPointDegree,
                            geo.third - nt);
    if (outKind == kCartesian)
        return FormatString("%18.06lf,%18.06lf,%18.06lf", targetEcef.first, targetEcef.second, targetEcef.third);
    return FormatString("%18.06lf,%18.06lf,%18.06lf", grid.first, grid.second, grid.third - nt);
}

void TestPointModel::SetReferencePoint()
{
    // Splits decimal degrees into the form of the entries: 52.155172 is 52 degrees, 0.155172 * 60
    // = 9.31032 minutes, and 0.31032 * 60 = 18.6192 seconds, the same position as the entries'
    // defaults. Grid and earth-centred entries are not touched until a run derives them.
    DegreesToDms(kReferenceLatitude, true, latitude, kSecondsLimit);
    DegreesToDms(kReferenceLongitude, false, longitude, kSecondsLimit);
    height = 0.0;
}

// Settings hold lengths in the survey unit, so the unit factor must be set before loading. Grid
// height and height offsets are not part of the settings and keep their current values.
void TestPointModel::Load(const TestPointSettings& s)
{
    sourceKind = s.sourceKind;
    angleFormat = s.angleFormat;
    latitude = s.latitude;
    longitude = s.longitude;
    height = s.height / m_unitFactor;
    easting = s.easting / m_unitFactor;
    northing = s.northing / m_unitFactor;
    x = s.x / m_unitFactor;
    y = s.y / m_unitFactor;
    z = s.z / m_unitFactor;
}

// The inverse of Load: with the same unit factor, lengths saved and loaded again return to their
// values apart from rounding, and under another factor they stand for the same distance in the new
// unit.
TestPointSettings TestPointModel::Save() const
{
    TestPointSettings s;
    s.sourceKind = sourceKind;
    s.angleFormat = angleFormat;
    s.latitude = latitude;
    s.longitude = longitude;
    s.height = height * m_unitFactor;
    s.easting = easting * m_unitFactor;
    s.northing = northing * m_unitFactor;
    s.x = x * m_unitFactor;
    s.y = y * m_unitFactor;
    s.z = z * m_unitFactor;
    return s;
}

namespace {

// Accepts a text only when all of it is one finite number, so "12.5m" and "1,5" are refused.
std::optional<double> ReadNumber(const std::string& text)
{
    const std::string t = TrimWhiteSpace(text);
    // from_chars does not accept a leading plus sign, so it is skipped here.
    const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    // An overflowing text such as "1e999" is caught by the error code, while "inf" and "nan" do
    // parse and are stopped by the finite test.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The angle of a latitude or longitude text, or the reason it is refused.
std::optional<DmsRecord> ReadAngle(const std::string& text, bool latitude, std::string& problem)
{
    const char* field = latitude ? "Latitude" : "Longitude";
    const std::string t = TrimWhiteSpace(text);
    if (t.empty()) {
        problem = std::string(field) + ": enter a value.";
        return std::nullopt;
    }
    problem = CoordinateTextProblem(t, latitude);
    if (!problem.empty())
        return std::nullopt;
    // The text is known not to be empty here, so back() is valid. The cast to unsigned char is
    // needed because toupper is undefined for negative char values.
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
    // A letter of the other axis is refused, so "5;23;14 E" typed as a latitude is not taken for 5
    // degrees north.
    const bool otherAxis = latitude ? (last == 'E' || last == 'W') : (last == 'N' || last == 'S');
    DmsRecord r;
    double degrees = 0.0;
    // The text is parsed twice: decimal degrees serve the range check, and the degree, minute and
    // second record is what gets stored.
    if (otherAxis || !ParseLatLongText(t, degrees) || !ParseDmsText(t, r, latitude)) {
        problem = std::string(field) + " " + t + " is not an angle: give degrees;minutes;seconds and " +
                  (latitude ? "N or S." : "E or W.");
        return std::nullopt;
    }
    if (!(latitude ? IsLatitudeInRange(degrees) : IsLongitudeInRange(degrees))) {
        problem = CoordinateRangeMessage(latitude) + " (" + t + ").";
        return std::nullopt;
    }
    return r;
}

}  // namespace

// The kind decides which fields are required; it is not written to the model, so the caller sets
// sourceKind itself.
std::optional<TestInputRefusal> ReadTestInputs(TestPointModel& model, std::int32_t kind, const TestInputTexts& texts)
{
    using F = TestInputField;
    const bool geographic = kind == 0, grid = kind == 1 || kind == 9, cartesian = kind == 2;
    struct Number {
        F field;
        const char* label;
        const std::string* text;
        double* value;
        bool used;
    };
    // The order of this table decides which refusal is reported when several fields are bad, after
    // latitude and longitude. The two offsets are required for every kind.
    const Number numbers[] = {
        {F::Height, "Height", &texts.height, &model.height, geographic},
        {F::Easting, "Easting", &texts.easting, &model.easting, grid},
        {F::Northing, "Northing", &texts.northing, &model.northing, grid},
        {F::GridHeight, "Grid Height", &texts.gridHeight, &model.gridHeight, grid},
        {F::X, "ECEF X", &texts.x, &model.x, cartesian},
        {F::Y, "ECEF Y", &texts.y, &model.y, cartesian},
        {F::Z, "ECEF Z", &texts.z, &model.z, cartesian},
        {F::SourceOffset, "Source Height Offset", &texts.sourceOffset, &model.sourceOffset, true},
        {F::TargetOffset, "Target Height Offset", &texts.targetOffset, &model.targetOffset, true}};
    std::string problem;
    const std::optional<DmsRecord> latitude = ReadAngle(texts.latitude, true, problem);
    // An unreadable angle matters only for geographic input. The message has to be used before the
    // longitude is read, because that call overwrites it.
    if (!latitude && geographic)
        return TestInputRefusal{F::Latitude, problem};
    const std::optional<DmsRecord> longitude = ReadAngle(texts.longitude, false, problem);
    if (!longitude && geographic)
        return TestInputRefusal{F::Longitude, problem};
    // Runs parallel to the table: entry i holds the value read for numbers[i], or nothing when its
    // text did not read.
    std::optional<double> read[std::size(numbers)];
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        const Number& n = numbers[i];
        read[i] = ReadNumber(*n.text);
        if (!read[i] && n.used)
            return TestInputRefusal{n.field,
                                    std::string(n.label) + (TrimWhiteSpace(*n.text).empty()
                                                                ? ": enter a value."
                                                                : " " + TrimWhiteSpace(*n.text) + " is not a number.")};
    }
    // No refusal is possible past this point, so storing can begin without the risk of a
    // half-updated model.
    if (latitude)
        model.latitude = *latitude;
    if (longitude)
        model.longitude = *longitude;
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        if (read[i])
            *numbers[i].value = *read[i];
    return std::nullopt;
}

}  // namespace Zel::GeodeticTools
