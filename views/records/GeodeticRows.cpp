#include "views/records/GeodeticRows.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/file/LittleEndian.h"
#include "document/DocBlockAccess.h"
#include "document/TamsoraDoc.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/ShiftMethods.h"
#include "views/records/RecordRead.h"

namespace Zel::Views {

RecordTable DatumTable(const CTamsoraDoc& doc, const Zel::geo2::codecs::DatumRecord& d, const ShiftEntry* shift)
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
        t.Number("Prime meridian", 0.0, RowForm::Longitude, {}, RowShown::PaneOnly);
    }
    t.Separator();
    const double a = d.semiMajorAxis, factor = d.metresPerUnit, invf = d.inverseFlattening;
    const std::string axisUnit = doc.GetUnitAbbreviationForFactor(factor, false);
    t.Number("Conversion factor to metres", factor, RowForm::Decimals15);
    t.Number("Semi-major axis (a)", a, RowForm::Coordinate, axisUnit);
    t.Number("Semi-minor axis (b)", SemiMinorAxis(a, invf), RowForm::Coordinate, axisUnit);
    t.Number("Inverse flattening (1/f)", invf, RowForm::Decimals12);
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

RecordTable ShiftParameterTable(const std::array<double, 7>& values, const std::string& lengthUnit,
                                const std::string& rotationUnit, const std::string& scaleUnit)
{
    static const char* const kLabels[] = {"X shift (dX)",    "Y shift (dY)",    "Z shift (dZ)",
                                          "X rotation (Rx)", "Y rotation (Ry)", "Z rotation (Rz)"};
    RecordTable t;
    for (std::size_t i = 0; i < 6; ++i)
        t.Number(kLabels[i], values[i], i < 3 ? RowForm::Coordinate : RowForm::FineCoordinate,
                 i < 3 ? lengthUnit : rotationUnit);
    t.Number("Scale correction (ppm)", values[6], RowForm::Ppm, scaleUnit);
    t.Separator();
    return t;
}

std::array<double, 7> ShiftValues(const Zel::geo2::codecs::DatumShiftRecord& shift)
{
    const auto& t = shift.translation;
    const auto& r = shift.rotation;
    return {t[0], t[1], t[2], r[0], r[1], r[2], shift.scalePpm};
}

double MercatorTrueScaleLatitude(const CItemDataArray& items, double k0)
{
    const sP2Block* datum = docblock::FindByKeys(items, recDatum, 1, -1, -1);
    const double invf = datum ? ReadRecord<Zel::geo2::codecs::DatumRecord>(*datum).inverseFlattening : 0.0;
    const double e = invf != 0.0 ? std::sqrt(EccentricityFromInverseFlattening(invf, true)) : 0.0;
    // Beyond a scale factor of 1 the parallel is the equator.
    return Zel::geo2::latitude_from_scale(std::min(std::fabs(k0), 1.0), e, 1.0) * (180.0 / std::numbers::pi);
}

DmsRecord ShownDms(DmsRecord angle)
{
    if (!angle.hemisphere)
        angle.hemisphere = 'N';
    return angle;
}

EcefPoint FixedNodeEcef(const CTamsoraDoc& doc, const sP2Block* node)
{
    std::array<std::uint8_t, ClassicRecord::Point::kSize> point{};
    const auto& geodesy = doc.Host().geodesy;
    if (node && node->Data() && node->length > 0 && geodesy)
        geodesy->ConvertFixedNodeToWgs84(node->Data(), static_cast<std::size_t>(node->length), point.data(),
                                         point.size());
    namespace Point = ClassicRecord::Point;
    return {le::I32(point, Point::kDatum), le::F64(point, Point::kFirst), le::F64(point, Point::kSecond),
            le::F64(point, Point::kThird)};
}

DtmMode DtmModeOf(std::int32_t stored)
{
    switch (stored) {
    case 0: return DtmMode::Absolute;
    case 1: return DtmMode::Relative;
    case 2: return DtmMode::AbsoluteEachBeam;
    default: return DtmMode::Other;
    }
}

int StandardParallelCount(std::int32_t projectionType)
{
    switch (projectionType) {
    case 6: case 19: case 21: case 22: return 2;
    case 5: case 20: return 1;
    default: return 0;
    }
}

}  // namespace Zel::Views
