#include "geodesy/PointRecords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "database/file/LittleEndian.h"
#include "foundation/charset/Charset.h"
#include "geodesy/AngleRecords.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumTrafo.h"
#include "geodesy/SetupMatrices.h"

namespace le = Zel::le;
using namespace ClassicRecord;
namespace C = ControlPointField;
namespace O = PolarObservationField;
namespace P = PositionField;
using Zel::geo2::codecs::FixedNodeRecord;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

void StartPointRecord(std::span<std::uint8_t> point, std::int32_t id, const std::string& name, std::int32_t cls,
                      std::uint8_t origin, std::uint8_t kind, std::int32_t reference, std::int32_t datum)
{
    std::fill(point.begin(), point.begin() + Point::kSize, std::uint8_t{0});
    le::SetI32(point, Point::kId, id);
    le::SetRawText(point, Point::kName, Point::kNameCapacity, name.substr(0, 60));
    le::SetU8(point, Point::kMarker, 1);
    le::SetU8(point, Point::kOrigin, origin);
    le::SetU8(point, Point::kKind, kind);
    le::SetI32(point, Point::kClass, cls);
    le::SetI32(point, Point::kReference, reference);
    le::SetI32(point, Point::kDatum, datum);
}

void SetValues(std::span<std::uint8_t> point, double a, double b, double c)
{
    le::SetF64(point, Point::kFirst, a);
    le::SetF64(point, Point::kSecond, b);
    le::SetF64(point, Point::kThird, c);
}

ClassicPoint Values(std::span<const std::uint8_t> point)
{
    return {le::F64(point, Point::kFirst), le::F64(point, Point::kSecond), le::F64(point, Point::kThird)};
}

struct PartOffsets {
    std::size_t first, second, third, firstCopy, secondCopy;
};

PartOffsets Part(int part)
{
    if (part == 0)
        return {P::kLatitude, P::kLongitude, P::kEllipsoidalHeight, P::kLatitudeCopy, P::kLongitudeCopy};
    return {P::kEasting, P::kNorthing, P::kGridHeight, P::kEastingCopy, P::kNorthingCopy};
}

} // namespace

bool FillPointRecordFromTestPoint(std::span<std::uint8_t> point, std::span<const std::uint8_t> testPoint)
{
    if (point.size() < Point::kSize || testPoint.size() < FixedNodeRecord::kSize)
        return false;
    const FixedNodeRecord node = FixedNodeRecord::Read(testPoint);
    StartPointRecord(point, node.id, Utf8ToAnsi(node.name), PointRecordClass::kTestPoint, 0,
                     static_cast<std::uint8_t>(node.kind), -2, node.heights.datum);
    if (node.kind == 0)
        SetValues(point, SignedDegrees(node.latitude), SignedDegrees(node.longitude), node.height);
    else
        SetValues(point, node.easting, node.northing, node.height);
    return true;
}

bool FillPointRecordFromPolarObservation(std::span<std::uint8_t> point, std::span<const std::uint8_t> observation,
                                         bool polar)
{
    if (point.size() < Point::kSize || observation.size() < O::kSize)
        return false;
    StartPointRecord(point, le::I32(observation, O::kId), le::RawText(observation, O::kName, O::kNameCapacity),
                     PointRecordClass::kPolarObservation, 25, 2, le::I32(observation, O::kReference), -1);
    const double r = le::F32(observation, O::kRange), b = le::F32(observation, O::kBearing);
    const double h = le::F32(observation, O::kHeight);
    const double sr = le::F32(observation, O::kRangeSd), sbDegrees = le::F32(observation, O::kBearingSd);
    if (polar) {
        const double sb = sbDegrees * kDegree, s = std::sin(b * kDegree), c = std::cos(b * kDegree);
        SetValues(point, r * s, r * c, h);
        le::SetF32(point, Point::kFirstSd, static_cast<float>(std::sqrt(r * r * c * c * sb * sb + sr * sr * s * s)));
        le::SetF32(point, Point::kSecondSd, static_cast<float>(std::sqrt(sr * sr * c * c + r * r * s * s * sb * sb)));
    } else {
        SetValues(point, r, b, h);
        le::SetF32(point, Point::kFirstSd, static_cast<float>(sr));
        le::SetF32(point, Point::kSecondSd, static_cast<float>(sbDegrees));
    }
    le::SetU32(point, Point::kObservationWord, le::U32(observation, O::kWord));
    return true;
}

bool FillPointRecordFromControlPoint(std::span<std::uint8_t> point, std::span<const std::uint8_t> control)
{
    if (point.size() < Point::kSize || control.size() < C::kSize)
        return false;
    StartPointRecord(point, le::I32(control, C::kId), le::RawText(control, C::kName, C::kNameCapacity),
                     PointRecordClass::kControlPoint, 25, 0, -2, le::I32(control, C::kDatumNumber) - 1);
    SetValues(point, DmsDegrees(control, C::kLatitude), DmsDegrees(control, C::kLongitude), le::F32(control, C::kHeight));
    return true;
}

bool WritePointToTestPointRecord(std::span<std::uint8_t> testPoint, const ClassicPoint& value, int kind, bool radians)
{
    if (testPoint.size() < FixedNodeRecord::kSize)
        return false;
    FixedNodeRecord node = FixedNodeRecord::Read(testPoint);
    if (kind == 0) {
        const double f = radians ? 1.0 / kDegree : 1.0;
        node.latitude = DmsFromDegrees(value.first * f, true);
        node.longitude = DmsFromDegrees(value.second * f, false);
    } else if (kind == 1 || kind == 9) {
        node.easting = value.first;
        node.northing = value.second;
    } else {
        return false;
    }
    node.height = value.third;
    node.WriteTo(testPoint);
    return true;
}

bool ReadControlPoint(std::span<const std::uint8_t> control, double& latitude, double& longitude, double& height,
                      bool radians)
{
    if (control.size() < C::kSize)
        return false;
    const double f = radians ? kDegree : 1.0;
    latitude = DmsDegrees(control, C::kLatitude) * f;
    longitude = DmsDegrees(control, C::kLongitude) * f;
    height = le::F32(control, C::kHeight);
    return true;
}

bool WriteControlPoint(std::span<std::uint8_t> control, double latitude, double longitude, double height, bool radians)
{
    if (control.size() < C::kSize)
        return false;
    const double f = radians ? 1.0 / kDegree : 1.0;
    PutDmsDegrees(control, C::kLatitude, latitude * f, true);
    PutDmsDegrees(control, C::kLongitude, longitude * f, false);
    le::SetF32(control, C::kHeight, static_cast<float>(height));
    return true;
}

void ClearPositionPart(std::span<std::uint8_t> position, int part)
{
    if (position.size() < P::kSize)
        return;
    WritePositionPart(position, part, ClassicPoint{});
    if (part == 1) {
        le::SetF32(position, P::kConvergence, 0.0f);
        le::SetF64(position, P::kScaleEast, 1.0);
        le::SetF64(position, P::kScaleNorth, 1.0);
    }
}

bool ReadPositionPart(std::span<const std::uint8_t> position, int part, ClassicPoint& value)
{
    if (position.size() < P::kSize || (part != 0 && part != 1))
        return false;
    const PartOffsets o = Part(part);
    value = {le::F64(position, o.first), le::F64(position, o.second), le::F64(position, o.third)};
    return true;
}

bool WritePositionPart(std::span<std::uint8_t> position, int part, const ClassicPoint& value)
{
    if (position.size() < P::kSize || (part != 0 && part != 1))
        return false;
    const PartOffsets o = Part(part);
    le::SetF64(position, o.first, value.first);
    le::SetF64(position, o.second, value.second);
    le::SetF64(position, o.third, value.third);
    le::SetF64(position, o.firstCopy, value.first);
    le::SetF64(position, o.secondCopy, value.second);
    return true;
}

bool IsPositionValid(std::span<const std::uint8_t> position)
{
    if (position.size() < P::kSize || le::I16(position, P::kFlag) == 0)
        return false;
    for (std::size_t at : {P::kLatitude, P::kLongitude, P::kEasting, P::kNorthing})
        if (le::F64(position, at) != 0.0)
            return true;
    return false;
}

// ---- CDatumTrafo -----------------------------------------------------------------------

int CDatumTrafo::ComputationSlot() const
{
    return (m_wgs84Slot >= 0 && (m_options & kUseAlternateDatum) && m_wgs84Slot == m_secondary) ? m_secondary
                                                                                                 : m_primary;
}

int CDatumTrafo::ConvertControlPointToWgs84Record(std::span<const std::uint8_t> control,
                                                  std::span<std::uint8_t> point) const
{
    if (!FillPointRecordFromControlPoint(point, control))
        return 0;
    const int target = ComputationSlot();
    ClassicPoint p = Values(point);
    le::SetU8(point, Point::kKind, 2);
    le::SetI32(point, Point::kDatum, target);
    const int source = le::I32(control, C::kDatumNumber) - 1;
    if (!ConvertPoint(p, CoordinateKind::kGeographic, CoordinateKind::kCartesian, source, target, false)) {
        SetValues(point, 0.0, 0.0, 0.0);
        return 0;
    }
    SetValues(point, p.first, p.second, p.third);
    return 1;
}

bool CDatumTrafo::ConvertPointRecordTo(std::span<std::uint8_t> point, int kind) const
{
    if (point.size() < Point::kSize)
        return false;
    const std::int32_t cls = le::I32(point, Point::kClass);
    if (cls != PointRecordClass::kControlPoint && cls != PointRecordClass::kTestPoint)
        return false;
    const int from = le::U8(point, Point::kKind);
    if (from == kind)
        return true;
    const int target = ComputationSlot();
    ClassicPoint p = Values(point);
    if (!ConvertPoint(p, from, kind, le::I32(point, Point::kDatum), target, false))
        return true;
    SetValues(point, p.first, p.second, p.third);
    le::SetI32(point, Point::kDatum, target);
    le::SetU8(point, Point::kKind, static_cast<std::uint8_t>(kind));
    le::SetU8(point, Point::kOrigin, 25);
    return true;
}

bool CDatumTrafo::ConvertPointRecordList(std::span<const std::span<std::uint8_t>> points, int kind) const
{
    bool any = false;
    for (const std::span<std::uint8_t>& p : points)
        any = ConvertPointRecordTo(p, kind) || any;
    return any;
}

bool CDatumTrafo::GridDifferenceOfRecords(std::span<const std::uint8_t> first, std::span<std::uint8_t> second,
                                          int datum) const
{
    if (first.size() < Point::kSize || second.size() < Point::kSize)
        return false;
    ClassicPoint b = Values(second);
    if (!GridDifference(Values(first), b, CoordinateKind::kCartesian, datum, false))
        return false;
    SetValues(second, b.first, b.second, b.third);
    return true;
}

bool CDatumTrafo::LocalLevelDifferenceOfRecords(std::span<const std::uint8_t> first, std::span<std::uint8_t> second,
                                                int datum) const
{
    if (first.size() < Point::kSize || second.size() < Point::kSize)
        return false;
    ClassicPoint b = Values(second);
    if (!LocalLevelDifference(Values(first), b, datum))
        return false;
    SetValues(second, b.first, b.second, b.third);
    return true;
}

bool CDatumTrafo::ComputeRecordConvergence(std::span<const std::uint8_t> point, int datum)
{
    return point.size() >= Point::kSize &&
           ComputeConvergence(Values(point), CoordinateKind::kCartesian, datum, false);
}

bool CDatumTrafo::ComputeRecordGridFactors(std::span<const std::uint8_t> point, int datum)
{
    return point.size() >= Point::kSize &&
           ComputeGridFactors(Values(point), CoordinateKind::kCartesian, datum, false);
}

double CDatumTrafo::ComputeRecordScaleFactor(std::span<const std::uint8_t> point, int datum)
{
    return point.size() >= Point::kSize ? ComputeScaleFactor(Values(point), CoordinateKind::kCartesian, datum, false)
                                        : 1.0;
}

bool CDatumTrafo::PositionFactors(std::span<std::uint8_t> position, int slot, std::span<const std::uint8_t> factors)
{
    if (factors.size() >= P::kSize) {
        le::SetF32(position, P::kConvergence, le::F32(factors, P::kConvergence));
        le::SetF64(position, P::kScaleEast, le::F64(factors, P::kScaleEast));
        le::SetF64(position, P::kScaleNorth, le::F64(factors, P::kScaleNorth));
        return true;
    }
    ClassicPoint geographic;
    ReadPositionPart(position, 0, geographic);
    if (!ComputeGridFactors(geographic, CoordinateKind::kGeographic, slot, false))
        return false;
    le::SetF32(position, P::kConvergence, static_cast<float>(GetConvergence(slot, false)));
    le::SetF64(position, P::kScaleEast, GetScaleFactorEast(slot));
    le::SetF64(position, P::kScaleNorth, GetScaleFactorNorth(slot));
    return true;
}

bool CDatumTrafo::PositionGeoToGrid(std::span<std::uint8_t> position, int datum, std::span<const std::uint8_t> factors)
{
    ClassicPoint p;
    if (!ReadPositionPart(position, 0, p))
        return false;
    p.second = NormalizeClassicLongitude(p.second * kDegree) / kDegree;
    const int slot = ResolveDatum(datum);
    if (!ConvertPoint(p, CoordinateKind::kGeographic, CoordinateKind::kGrid, slot, slot, false))
        return false;
    WritePositionPart(position, 1, p);
    return PositionFactors(position, slot, factors);
}

bool CDatumTrafo::PositionGridToGeo(std::span<std::uint8_t> position, int datum, std::span<const std::uint8_t> factors)
{
    ClassicPoint p;
    if (!ReadPositionPart(position, 1, p))
        return false;
    const int slot = ResolveDatum(datum);
    if (!ConvertPoint(p, CoordinateKind::kGrid, CoordinateKind::kGeographic, slot, slot, false))
        return false;
    WritePositionPart(position, 0, p);
    return PositionFactors(position, slot, factors);
}

double CDatumTrafo::ComputePositionWgs84(std::span<std::uint8_t> position, int part)
{
    if (position.size() < P::kSize || m_wgs84Slot < 0)
        return 0.0;
    ClassicPoint p;
    if (!ReadPositionPart(position, part == 1 ? 1 : 0, p))
        return 0.0;
    const std::optional<double> change =
        ConvertPoint(p, part == 1 ? CoordinateKind::kGrid : CoordinateKind::kGeographic, CoordinateKind::kGeographic,
                     0, -2, false);
    if (!change)
        return 0.0;
    le::SetF64(position, P::kWgs84Latitude, p.first);
    le::SetF64(position, P::kWgs84Longitude, p.second);
    le::SetF64(position, P::kWgs84Height, p.third);
    return *change;
}

bool CDatumTrafo::UpdatePositionFromGrid(std::span<std::uint8_t> position, double k)
{
    if (position.size() < P::kSize)
        return false;
    const double d = le::F32(position, P::kOffsetDistance);
    if (d == 0.0 || k == 0.0)
        return false;
    const double bearing = le::F32(position, P::kOffsetBearing) * kDegree;
    ClassicPoint grid;
    ReadPositionPart(position, 1, grid);
    grid.first += d * k * std::sin(bearing);
    grid.second += d * k * std::cos(bearing);
    WritePositionPart(position, 1, grid);
    if (!PositionGridToGeo(position, 0))
        return false;
    for (std::size_t at : {P::kWgs84Latitude, P::kWgs84Longitude, P::kWgs84Height})
        le::SetF64(position, at, 0.0);
    if (m_wgs84Slot >= 0)
        ComputePositionWgs84(position, 0);
    return true;
}

double CDatumTrafo::ConvertPositionPart(std::span<std::uint8_t> position, int fromPart, int toPart, int source,
                                        int target)
{
    ClassicPoint p;
    if (!ReadPositionPart(position, fromPart, p) || (toPart != 0 && toPart != 1))
        return 0.0;
    if (source == -1)
        source = m_secondary;
    if (target == -1)
        target = m_primary;
    const std::optional<double> change =
        ConvertPoint(p, fromPart == 1 ? CoordinateKind::kGrid : CoordinateKind::kGeographic,
                     toPart == 1 ? CoordinateKind::kGrid : CoordinateKind::kGeographic, source, target, false);
    if (!change)
        return 0.0;
    WritePositionPart(position, toPart, p);
    return *change;
}

bool CDatumTrafo::FillPositionRecordFromPoint(std::span<std::uint8_t> position, std::span<const std::uint8_t> point,
                                              int datum)
{
    if (position.size() < P::kSize || point.size() < Point::kSize)
        return false;
    std::fill(position.begin(), position.begin() + P::kSize, std::uint8_t{0});
    le::SetI32(position, P::kRecordSize, static_cast<std::int32_t>(P::kSize));
    le::SetI16(position, P::kRecordTag, P::kTag);
    le::SetI32(position, P::kId, le::I32(point, Point::kFirstWord));
    le::SetF64(position, P::kScaleEast, 1.0);
    le::SetF64(position, P::kScaleNorth, 1.0);
    const int slot = ResolveDatum(datum);
    ClassicPoint geographic = Values(point);
    if (!ConvertPoint(geographic, CoordinateKind::kCartesian, CoordinateKind::kGeographic, slot, slot, false))
        return false;
    WritePositionPart(position, 0, geographic);
    le::SetI16(position, P::kFlag, 1);
    for (std::size_t at : {P::kReducedHeight, P::kChartHeight, P::kGridHeight})
        le::SetF64(position, at, geographic.third);
    PositionGeoToGrid(position, slot);
    ClassicPoint grid;
    ReadPositionPart(position, 1, grid);
    grid.third = geographic.third;
    WritePositionPart(position, 1, grid);
    if (m_wgs84Slot >= 0)
        ComputePositionWgs84(position, 0);
    return true;
}

bool CDatumTrafo::FillPositionRecordFromSource(std::span<std::uint8_t> position, const SourcePosition& source,
                                               int datum)
{
    if (position.size() < P::kSize)
        return false;
    std::array<std::uint8_t, Point::kSize> point{};
    le::SetI32(point, Point::kFirstWord, source.id);
    SetValues(point, source.x, source.y, source.z);
    const auto header = [&] {
        le::SetI32(position, P::kRecordSize, static_cast<std::int32_t>(P::kSize));
        le::SetI16(position, P::kRecordTag, P::kTag);
        le::SetI32(position, P::kId, source.id);
        for (std::size_t k = 0; k < 3; ++k)
            le::SetI32(position, P::kSourceWords + 4 * k, source.words[k]);
    };
    if (source.pointCount < 3) {
        std::fill(position.begin(), position.begin() + P::kSize, std::uint8_t{0});
        header();
        return false;
    }
    if (!FillPositionRecordFromPoint(position, point, datum)) {
        header();
        return false;
    }
    header();
    // The orientation in the local level, then turned by the grid convergence.
    double level[16];
    MakeLocalLevelRotation(level, 4, le::F64(position, P::kLatitude) * kDegree,
                           le::F64(position, P::kLongitude) * kDegree, source.orientation.data());
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            le::SetF64(position, P::kLocalLevelMatrix + 8 * (3 * i + j), level[4 * i + j]);
    double top[9], turned[9];
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            top[3 * i + j] = level[4 * i + j];
    MakeAxisRotation(turned, 3, le::F32(position, P::kConvergence), false, 0, 1, top);
    for (std::size_t k = 0; k < 9; ++k)
        le::SetF64(position, P::kOrientationMatrix + 8 * k, turned[k]);
    return true;
}
