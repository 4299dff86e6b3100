/*
 * Builds the datum, projection, datum shift and local grid rows for the pane and the report, along
 * with the small geodetic helpers they need. Projection builders mostly begin with the shared
 * OriginTable rows and add the scale, parallels or angles of their own type. Datum shifts take a
 * longer path: ShiftValues flattens a record into seven numbers, ShiftParameterTable turns these
 * into rows, and DatumShiftTable combines the parameters, rotation centre, rates and epochs.
 * Report calls amend the row added just before them, so a new row must not be put between a row
 * and its Report calls.
 */
#include "views/records/GeodeticRows.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numbers>

#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/Units.h"
#include "foundation/bytes/LittleEndian.h"
#include "document/SubBlockFields.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy/PointCodecs.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftMethods.h"
#include "database/codecs/HelmertParameters.h"
#include "views/records/RowText.h"
#include "views/records/RecordRead.h"

namespace Zel::Views {

// The shift entry may be null. A meridian shift names its own prime meridian and longitude;
// otherwise Greenwich is written, preceded by the datum option when there is an entry.
RecordTable DatumTable(const UnitContext& unitContext, const Zel::geo2::codecs::DatumRecord& d, const ShiftEntry* shift)
{
    RecordTable t;
    t.Text("Spheroid name", d.ellipsoidName);
    t.Separator();
    if (shift && d.shiftMethod == ShiftMethod::kMeridian) {
        t.Text("Prime meridian", shift->name);
        t.Number("Prime meridian", shift->longitude, RowForm::Longitude);
    } else {
        if (shift) {
            t.Text("Datum option", shift->name);
            t.Separator();
        }
        t.Text("Prime meridian", "Greenwich");
        // The report gets only the name Greenwich; the zero longitude is a pane row.
        t.Number("Prime meridian", 0.0, RowForm::Longitude, {}, RowShown::PaneOnly);
    }
    t.Separator();
    const double a = d.semiMajorAxis, factor = d.metresPerUnit, invf = d.inverseFlattening;
    // The axes are labelled with the unit of the datum's own factor, which need not be the survey
    // unit.
    const std::string axisUnit = unitContext.GetUnitAbbreviationForFactor(factor, false);
    t.Number("Conversion factor to metres", factor, RowForm::Decimals15);
    t.Number("Semi-major axis (a)", a, RowForm::Coordinate, axisUnit);
    t.Number("Semi-minor axis (b)", SemiMinorAxis(a, invf), RowForm::Coordinate, axisUnit);
    t.Number("Inverse flattening (1/f)", invf, RowForm::Decimals12);
    // An inverse flattening of 0 stands for a sphere, so the flattening is 0 and the division is
    // avoided. An inverse of 300 gives 0.003333333333333.
    t.Number("Flattening (f)", invf != 0.0 ? 1.0 / invf : 0.0, RowForm::Decimals15, {}, RowShown::PaneOnly);
    t.Number("First eccentricity (e)", EccentricityFromInverseFlattening(invf, false), RowForm::Decimals15, {},
             RowShown::PaneOnly);
    t.Number("First eccentricity squared (e**2)", EccentricityFromInverseFlattening(invf, true), RowForm::Decimals15);
    t.Number("Second eccentricity (e')", SecondEccentricityFromInverseFlattening(invf, false), RowForm::Decimals15, {},
             RowShown::PaneOnly);
    t.Number("Second eccentricity squared (e'**2)", SecondEccentricityFromInverseFlattening(invf, true),
             RowForm::Decimals15);
    t.Separator();
    return t;
}

namespace {

// Copies the rows as they are, keeping the view each one is shown in.
void Append(RecordTable& to, const RecordTable& rows)
{
    to.rows.insert(to.rows.end(), rows.rows.begin(), rows.rows.end());
}

}  // namespace

RecordTable TransverseMercatorTable(const Zel::geo2::codecs::TransverseMercatorParams& p, std::int32_t type,
                                    const std::string& unit)
{
    RecordTable t;
    // Only these two types carry a zone. It is written with at least two digits, so zone 5 reads
    // 05, and its central meridian is computed from the number and not read from the record.
    if (type == 1 || type == 2) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%2.2d", p.zone);
        t.Text("UTM zone number", buf);
        t.Number("UTM central meridian", UtmZoneCentralMeridian(p.zone), RowForm::HemisphereLongitude);
    }
    Append(t, OriginTable(p, unit, unit));
    t.Number("Scale factor at longitude of origin", p.scale, RowForm::Decimals12);
    return t;
}

RecordTable ConicTable(const Zel::geo2::codecs::ConicParams& p, std::int32_t type, const std::string& unit)
{
    RecordTable t = OriginTable(p, unit, {});
    t.Number("Scale factor at standard parallel", p.scale, RowForm::Decimals12);
    // The count comes from the projection type, not from the stored angles: type 5 writes the
    // first parallel, type 6 both, and a type that StandardParallelCount doesn't know writes
    // neither, even if the record holds values.
    const int parallels = StandardParallelCount(type);
    if (parallels >= 1)
        t.Dms("Latitude of (first) standard parallel", p.parallel1);
    if (parallels >= 2)
        t.Dms("Latitude of second standard parallel", p.parallel2);
    return t;
}

RecordTable StereographicTable(const Zel::geo2::codecs::StereographicParams& p, const std::string& unit)
{
    RecordTable t = OriginTable(p, unit, {});
    // The angle goes through ShownDms first, so that a parallel without a hemisphere letter can be
    // converted. A result of exactly 0 means no standard parallel: the scale then belongs to the
    // grid origin and the latitude row is left out.
    const bool parallel = DmsToDegrees(ShownDms(p.standardParallel)) != 0.0;
    t.Number(parallel ? "Scale factor at standard parallel" : "Scale factor at grid origin", p.scale,
             RowForm::Decimals12);
    if (parallel)
        t.Dms("Latitude of standard parallel", p.standardParallel);
    return t;
}

RecordTable EquirectangularTable(const Zel::geo2::codecs::EquirectangularParams& p, const std::string& unit)
{
    RecordTable t = OriginTable(p, unit, {});
    t.Number("Scale factor at grid origin", p.scale, RowForm::Decimals12);
    t.Dms("Latitude of standard parallel", p.standardParallel);
    t.Number("Mean radius of the earth sphere", p.radius, RowForm::Coordinate, unit);
    // The empty unit applies to the radius row alone, and only in the report.
    t.ReportUnit({});
    return t;
}

RecordTable TangentPlaneTable(const UnitContext& unitContext, const Zel::geo2::codecs::TangentPlaneParams& p,
                              std::int32_t type, double metresPerUnit, const std::string& unit)
{
    const double F = metresPerUnit;
    // The record holds these lengths in its own unit, and the factor brings them to metres: with
    // 0.3048, an easting of 1000 becomes 304.8.
    const double dE = F * p.deltaEasting, dN = F * p.deltaNorthing, height = F * p.heightMsl;
    const double a = p.orientation;
    // The orientation is in degrees, while the library functions take radians.
    const double sa = std::sin(a * std::numbers::pi / 180.0), ca = std::cos(a * std::numbers::pi / 180.0);
    const std::string metres = GetUnitDisplayAbbreviation(0, false, unitContext.units);
    const std::string paneUnit = type == 12 ? metres : unit;
    const std::string reportUnit = F == 1.0 ? metres : unitContext.GetUnitAbbreviationForFactor(F, false);
    RecordTable t;
    t.Dms("Latitude of tangential point", p.latitude);
    t.Dms("Longitude of tangential point", p.longitude);
    const auto offset = [&](const char* label, double v) {
        t.Number(label, v, RowForm::Coordinate, paneUnit);
        t.ReportUnit(reportUnit);
    };
    offset("Delta Easting of grid origin", dE);
    offset("Delta Northing of grid origin", dN);
    // These two rows describe the reverse offset, from the grid origin to the tangential point,
    // turned into the grid's axes. With dE 100 and dN 50, an orientation of 0 gives -100 and -50,
    // and one of 90 gives 50 and -100.
    offset("Grid Easting of tangential point", sa * dN - ca * dE);
    offset("Grid Northing of tangential point", -sa * dE - ca * dN);
    t.Number("Scale factor at tangential point", p.scale, RowForm::Decimals12);
    t.Number("Height of MSL at tangential point", height, RowForm::Coordinate, paneUnit);
    t.ReportUnit(metres);
    t.Number("Grid orientation angle", a, RowForm::FineCoordinate,
             GetUnitDisplayAbbreviation(3, false, unitContext.units));
    return t;
}

// The values must come in the order ShiftValues gives: three translations, three rotations, then
// the scale. The resulting rows keep that order and end with a separator, and AddShiftParameters
// relies on these positions.
RecordTable ShiftParameterTable(const std::array<double, 7>& values, const std::string& lengthUnit,
                                const std::string& rotationUnit, const std::string& scaleUnit)
{
    static const char* const kLabels[] = {"X shift", "Y shift", "Z shift", "X rotation", "Y rotation", "Z rotation"};
    static const char* const kHeads[] = {" (dX)", " (dY)", " (dZ)", " (Rx)", " (Ry)", " (Rz)"};
    RecordTable t;
    for (std::size_t i = 0; i < 6; ++i) {
        t.Number(std::string(kLabels[i]) + kHeads[i], values[i], i < 3 ? RowForm::Coordinate : RowForm::FineCoordinate,
                 i < 3 ? lengthUnit : rotationUnit);
        // The pane's label carries the symbol, as in "X shift (dX)"; the report's is the plain "X
        // shift".
        t.ReportLabel(kLabels[i]);
    }
    // This has to come before the scale row is added, as it concerns the six rows just written:
    // the report sets each translation beside its rotation.
    t.ReportHalves(6);
    t.Number("Scale correction (ppm)", values[6], RowForm::Ppm, scaleUnit);
    t.ReportLabel("Scale correction");
    t.Separator();
    return t;
}

namespace {

// The shift parameters with their units in each view (the pane's `paneSuffix` and the report's
// `reportSuffix` after each unit), each translation beside its rotation in the report.
void AddShiftParameters(RecordTable& t, const std::array<double, 7>& values, const std::string& lengthUnit,
                        const std::string& rotationUnit, const std::string& scaleUnit, const std::string& paneSuffix,
                        const std::string& reportSuffix)
{
    const RecordTable p =
        ShiftParameterTable(values, lengthUnit + paneSuffix, rotationUnit + paneSuffix, scaleUnit + paneSuffix);
    const std::string units[] = {lengthUnit,   lengthUnit,   lengthUnit, rotationUnit,
                                 rotationUnit, rotationUnit, scaleUnit};
    // Positions 0 to 6 are the parameters and match the units array; the separator after them gets
    // no unit. With an empty pane suffix no report unit is set, and the report suffix isn't used.
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
        t.rows.push_back(p.rows[i]);
        if (i < 7 && !paneSuffix.empty())
            t.ReportUnit(units[i] + reportSuffix);
    }
    t.rows.back().shown = RowShown::Both;  // the rule after them
}

// The record's parameters are the published entry's, in its direction, unit and convention.
bool HoldsPublishedValues(const TemplateModel& model, const Zel::geo2::codecs::DatumShiftRecord& r, const ShiftEntry& e)
{
    // A datum that isn't among the template's items gives an empty name.
    const auto name = [&](std::int32_t id) {
        const sP2Block* d = subblockfields::FindByKeys(model.items, recDatum, id, -1, -1);
        return d ? ReadRecord<Zel::geo2::codecs::DatumRecord>(*d).name : std::string();
    };
    const std::string from = name(r.source), to = name(r.target);
    // The record may run from the entry's first datum to its second (1) or back (-1). Any other
    // pair of names gives 0, and the values then cannot count as the published ones.
    const double direction = SameDatumName(from, e.fromDatum) && SameDatumName(to, e.toDatum)   ? 1.0
                             : SameDatumName(from, e.toDatum) && SameDatumName(to, e.fromDatum) ? -1.0
                                                                                                : 0.0;
    if (direction == 0.0)
        return false;
    // The comparison is made in metres and arc seconds, so the record's translations and rotations
    // are converted from their own units first.
    const double metres = model.units.GetConvToMeters();
    const double arcSeconds = Zel::geo2::codecs::ArcSecondsPerRotationUnit(r.rotationUnit);
    // The two rotation conventions differ only in the sign of the rotations. A position vector
    // record with 0.5 therefore equals a coordinate frame entry with -0.5 in the same direction;
    // translations and scale are compared without this sign.
    const double sign = (r.convention == 1) == e.coordinateFrame ? 1.0 : -1.0;
    // The way back is the negated parameters, which a reversal rounds in its translations and scale.
    const double translationTolerance = direction > 0.0 ? 1e-4 : 0.05;
    // On the way back a published translation of -87 still matches a stored 87.04, as 0.04 is
    // within 0.05; in the forward direction the limit is 0.0001. Rotations keep one limit for both
    // directions.
    const double scaleTolerance = direction > 0.0 ? 1e-6 : 1e-3;
    for (std::size_t i = 0; i < 3; ++i) {
        // Written as a negated "within tolerance", so that a NaN counts as a mismatch.
        if (!(std::fabs(r.translation[i] * metres - direction * e.parameters[i]) <= translationTolerance))
            return false;
        if (!(std::fabs(sign * r.rotation[i] * arcSeconds - direction * e.parameters[3 + i]) <= 1e-6))
            return false;
    }
    return std::fabs(r.scalePpm - direction * e.parameters[6]) <= scaleTolerance;
}

}  // namespace

// Returns an empty string when there is no catalogue, the method is neither a common nor a
// meridian shift, or the option isn't found. DatumShiftTable can take the text as its option, from
// which it reads the name of a rotation centre.
std::string DatumShiftOption(const TemplateModel& model, const Zel::geo2::codecs::DatumShiftRecord& shift,
                             const IShiftCatalogue* shifts)
{
    if (!shifts || !(IsCommonShiftMethod(shift.method) || IsMeridianShiftMethod(shift.method)))
        return {};
    const auto e = shifts->Find(shift.option);
    if (!e)
        return {};
    const std::string name = Trim(e->name);
    // Only published entries are compared. An unpublished one is named as it is, whatever values
    // the record holds.
    return e->published && !HoldsPublishedValues(model, shift, *e) ? "Own values, not those of " + name : name;
}

// Point, rates and epochs are optional parts of the records. Each adds its rows only when present,
// and without epochs the table ends after the parameters, centre and rates.
RecordTable DatumShiftTable(const UnitContext& unitContext, const DatumShiftRecords& records, const std::string& option)
{
    const auto& p = records.shift;
    RecordTable t;
    t.Text("Rotation convention", p.convention == 1 ? "Coordinate frame rotation" : "Position vector rotation");
    static const char* const kMatrix[] = {"Affine Rotation Matrix", "Small Angles (Helmert RA)",
                                          "Small Angles (Variant RC)"};
    // The range check guards the array index; a stored value outside 0 to 2 reads "Undefined".
    t.Text("Rotation matrix", p.inversion >= 0 && p.inversion <= 2 ? kMatrix[p.inversion] : "Undefined");
    const int rotationCode = RotationUnitKind(p.rotationUnit);
    t.Text("Rotation units", GetUnitDisplayName(rotationCode, false, unitContext.units));
    t.Text("Shift units", unitContext.units.GetUnitName(), RowShown::PaneOnly);
    t.Rule();
    const std::string length = unitContext.GetUnitAbbreviation(false);
    const std::string rotation = GetUnitDisplayAbbreviation(rotationCode, false, unitContext.units);
    const std::string scale = GetUnitDisplayAbbreviation(34, false, unitContext.units);
    AddShiftParameters(t, ShiftValues(p), length, rotation, scale, {}, {});
    if (const auto& c = records.point) {
        if (c->used == 0) {
            t.Text("Rotation center point", "Not Defined");
        } else {
            // A centre named by the option: "... via <centre>".
            const auto via = option.find(" via ");
            // The 5 is the length of " via ", so "A to B via C" gives "C". The text must also have
            // something before " via "; otherwise the row says only "Defined".
            t.Text("Rotation center point", via != std::string::npos && via > 0 ? option.substr(via + 5) : "Defined");
            const char* const labels[] = {"X rotation point", "Y rotation point", "Z rotation point"};
            const char* const heads[] = {" (Xp)", " (Yp)", " (Zp)"};
            const double values[] = {c->x, c->y, c->z};
            for (std::size_t i = 0; i < 3; ++i) {
                t.Number(std::string(labels[i]) + heads[i], values[i], RowForm::Coordinate, length);
                t.ReportLabel(labels[i]);
            }
        }
        t.Rule();
    }
    const bool timeDependent = IsTimeDependentShiftMethod(p.method);
    // Without a rates record these stay zero, so the array can be read in either case.
    const auto rates = records.rates ? ShiftValues(*records.rates) : std::array<double, 7>{};
    // The rates share the parameter rows but get a per-year suffix. A rates record is passed over
    // when the method isn't time dependent.
    if (records.rates && timeDependent)
        AddShiftParameters(t, rates, length, rotation, scale, " / year", "/yr");
    const auto& e = records.epochs;
    if (!e)
        return t;
    // Values from 1900 on are taken as years and written as numbers; lower ones mean that no year
    // is set, and the given word stands instead. A reference epoch of 2010 is shown as a number,
    // one of 0 as "Defined".
    const auto epoch = [&](const std::string& label, double v, const char* word) {
        if (v >= 1900.0)
            t.Number(label + (label == "Reference epoch" ? " (t0)" : " (t)"), v, RowForm::Coordinate);
        else
            t.Text(label + (label == "Reference epoch" ? " (t0)" : " (t)"), word);
        t.ReportLabel(label);
    };
    if (e->kind < 1) {
        t.Text("Reference epoch (t0)", "Not Defined");
        t.ReportLabel("Reference epoch");
    } else {
        epoch("Reference epoch", e->referenceEpoch, "Defined");
        // Kind 1 has a fixed transformation epoch; any higher kind is shown as dynamic.
        if (e->kind == 1)
            epoch("Transformation epoch", e->transformationEpoch, "Fixed");
        else
            epoch("Dynamic Epoch", e->shownEpoch, "Dynamic");
        // Concerns the two epoch rows just added, which the report sets side by side.
        t.ReportHalves(2);
    }
    t.Rule();
    // The pane: the parameters at the epoch the shift is applied at.
    const double t0 = e->referenceEpoch, at = e->kind == 1 ? e->transformationEpoch : e->shownEpoch;
    // Kind 1 gets this block even when its epoch isn't a year, and then shows the parameters
    // unchanged. Kind 2 gets it only with an epoch after 1900, and higher kinds get none.
    if (records.rates && timeDependent && (e->kind == 1 || (e->kind == 2 && at > 1900.0))) {
        auto values = ShiftValues(p);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (t0 >= 1900.0 && at > 1900.0 && at != t0)
                values[i] += rates[i] * (at - t0);
        RecordTable applied;
        AddShiftParameters(applied, values, length, rotation, scale, {}, {});
        t.Append(applied, RowShown::PaneOnly);
    }
    return t;
}

// Sets the order that the shift tables depend on: X, Y and Z translation, X, Y and Z rotation,
// then scale. Rates records use it too, so a parameter and its rate share an index.
std::array<double, 7> ShiftValues(const Zel::geo2::codecs::DatumShiftRecord& shift)
{
    const auto& t = shift.translation;
    const auto& r = shift.rotation;
    return {t[0], t[1], t[2], r[0], r[1], r[2], shift.scalePpm};
}

// Finds the latitude, in degrees, at which a Mercator projection with scale k0 at the equator has
// a scale of 1. The sign of k0 is dropped. On a sphere the factor is the cosine of the latitude,
// so 0.5 corresponds to 60 degrees.
double MercatorTrueScaleLatitude(const CItemDataArray& items, double k0)
{
    const sP2Block* datum = subblockfields::FindByKeys(items, recDatum, 1, -1, -1);
    // A missing datum and an inverse flattening of 0 both lead to an eccentricity of 0, that is,
    // to a sphere.
    const double invf = datum ? ReadRecord<Zel::geo2::codecs::DatumRecord>(*datum).inverseFlattening : 0.0;
    const double e = invf != 0.0 ? std::sqrt(EccentricityFromInverseFlattening(invf, true)) : 0.0;
    // Beyond a scale factor of 1 the parallel is the equator.
    return Zel::geo2::latitude_from_scale(std::min(std::fabs(k0), 1.0), e, 1.0) * (180.0 / std::numbers::pi);
}

// Fills a missing hemisphere letter with N and leaves the degrees alone. The angle is passed by
// value, so the caller's record doesn't change.
DmsRecord ShownDms(DmsRecord angle)
{
    if (!angle.hemisphere)
        angle.hemisphere = 'N';
    return angle;
}

EcefPoint FixedNodeEcef(const RecordSources& sources, const sP2Block* node)
{
    // The buffer starts zeroed because the conversion is skipped when the node, its data or the
    // geodesy service is missing; the point is then read from those zeros.
    std::array<std::uint8_t, ClassicRecord::Point::kSize> point{};
    const auto& geodesy = sources.surroundings.Host().geodesy;
    if (node && node->Data() && node->length > 0 && geodesy)
        geodesy->ConvertFixedNodeToWgs84(node->Data(), static_cast<std::size_t>(node->length), point.data(),
                                         point.size());
    // The conversion gives metres; the rows show the survey unit.
    const auto p = ClassicCodecs::PointRecord::Read(point);
    // A factor of 0 or less is replaced by 1, which leaves the metres as they are and avoids
    // dividing by zero. With 0.3048, a coordinate of 304.8 becomes 1000.
    const double perUnit = sources.model.units.GetConvToMeters() > 0.0 ? sources.model.units.GetConvToMeters() : 1.0;
    return {p.datum, p.first / perUnit, p.second / perUnit, p.third / perUnit};
}

// Any stored value other than 0, 1 or 2 gives Other, so callers needn't check the range first.
DtmMode DtmModeOf(std::int32_t stored)
{
    switch (stored) {
    case 0: return DtmMode::Absolute;
    case 1: return DtmMode::Relative;
    case 2: return DtmMode::AbsoluteEachBeam;
    default: return DtmMode::Other;
    }
}

// ConicTable uses the count to decide which parallels to write: 1 means the first alone, and 0 is
// also the answer for types not listed here.
int StandardParallelCount(std::int32_t projectionType)
{
    switch (projectionType) {
    case 6:
    case 19:
    case 21:
    case 22: return 2;
    case 5:
    case 20: return 1;
    default: return 0;
    }
}

namespace geodetic = Zel::geo2::codecs;

// The header may be null, which leaves an "Undefined" type row for the pane and a separator.
RecordTable ProjectionHeaderTable(const geodetic::ProjectionHeader* header, const IShiftCatalogue* shifts)
{
    RecordTable t;
    const char* typeLabel = "Projection type";
    if (!header) {
        t.Text(typeLabel, "Undefined", RowShown::PaneOnly);
        t.Separator();
        return t;
    }
    const auto type = header->type;
    t.Text(typeLabel, GetProjectionTypeString(type));
    t.Text("Projection name", header->name);
    // The option row needs a correction grid, a catalogue and an entry found in it; if one of them
    // is lacking, the row and its separator are left out without a message.
    if (header->gridMethod == ShiftMethod::kCorrectionGrid && shifts)
        if (auto e = shifts->Find(header->gridOption)) {
            t.Separator();
            t.Text("Projection option", e->name);
        }
    t.Separator();
    // Type 12 shows a factor of 1 whatever the record holds, in keeping with TangentPlaneTable,
    // which labels that type's pane lengths in metres.
    t.Number("Conversion factor to metres", type == 12 ? 1.0 : header->metresPerUnit, RowForm::Decimals15);
    t.Separator();
    return t;
}

RecordTable MercatorTable(const TemplateModel& model, const geodetic::MercatorParams& p, std::int32_t type,
                          const std::string& unit)
{
    RecordTable t = OriginTable(p, unit, {});
    const double k0 = p.scale;
    const char* scaleLabel = "Scale factor at latitude of origin";
    // The scale row is added twice, once for each view: the report has it straight after the
    // origin rows, the pane after the standard parallel rows below.
    t.Number(scaleLabel, k0, RowForm::Decimals12, {}, RowShown::ReportOnly);
    // Type 7 is also described by its standard parallel. The latitude is derived from k0, and the
    // scale there is 1 by definition.
    if (type == 7) {
        t.Rule();
        t.Number("Latitude of standard parallel", MercatorTrueScaleLatitude(model.items, k0),
                 RowForm::HemisphereLatitude);
        t.Number("Scale factor at standard parallel", 1.0, RowForm::Decimals12);
    }
    t.Number(scaleLabel, k0, RowForm::Decimals12, {}, RowShown::PaneOnly);
    return t;
}

RecordTable ObliqueMercatorTable(const geodetic::ObliqueMercatorParams& p, const std::string& unit)
{
    RecordTable t = OriginTable(p, unit, {});
    t.Number("Scale factor at grid origin", p.scale, RowForm::Decimals15);
    t.ReportForm(RowForm::Decimals12);
    // An angle is given with its equivalent a full turn away: 30 degrees comes with -330, and -45
    // with 315. An angle of 0 has no second form.
    const auto bearing = [&](const char* label, double angle) {
        const std::string first = FormatLatLong(angle, false, 8, true);
        const std::string other = angle > 0   ? FormatLatLong(angle - 360.0, false, 8, true)
                                  : angle < 0 ? FormatLatLong(angle + 360.0, false, 8, true)
                                              : std::string();
        t.Text(label, other.empty() ? first : first + " / " + other);
        // The pane joins both forms in one text with a slash, while the report keeps them apart,
        // the second in the row's reportSecond.
        t.ReportText(first);
        t.rows.back().reportSecond = other;
    };
    bearing("Bearing of initial line of projection", p.azimuth);
    bearing("Angle from rectified to skew grid", p.skewAngle);
    return t;
}

// A null grid leaves just an "Undefined" row for the pane. The summary flag only adds a separator
// after the type row.
RecordTable LocalGridTable(const UnitContext& unitContext, const geodetic::LocalGridHeader* grid, bool summary)
{
    RecordTable t;
    const char* typeLabel = "Construction grid type";
    if (!grid) {
        t.Text(typeLabel, "Undefined", RowShown::PaneOnly);
        return t;
    }
    char buf[32];
    // The kind is padded with zeros to four digits, so 12 reads 0012.
    std::snprintf(buf, sizeof buf, "%4.4d", grid->kind);
    // The pane stops at a grid of type 0.
    const bool inPane = grid->kind != 0;
    // For kind 0 the pane reads "Not Applicable" and the report 0000.
    t.Text(typeLabel, inPane ? buf : "Not Applicable");
    t.ReportText(buf);
    const RowShown shown = inPane ? RowShown::Both : RowShown::ReportOnly;
    if (summary && inPane)
        t.Separator();
    const char* nameLabel = "Construction grid name";
    // The report has the name before the factor and leaves out an empty one; the pane has it after
    // the factor, even when it is empty.
    if (!grid->name.empty())
        t.Text(nameLabel, grid->name, RowShown::ReportOnly);
    const double factor = grid->metresPerUnit;
    t.Number("Conversion factor to metres", factor, RowForm::Decimals15, {}, shown);
    t.ReportUnit(unitContext.GetUnitAbbreviationForFactor(factor, false));
    if (inPane)
        t.Text(nameLabel, grid->name, RowShown::PaneOnly);
    t.Rule(RowShown::ReportOnly);
    return t;
}

}  // namespace Zel::Views
