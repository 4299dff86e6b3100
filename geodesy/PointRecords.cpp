/*
 * Fills and converts the byte records of points, control points, polar observations and positions.
 * The usual path is to check the span's size, read the bytes into a struct, change some members
 * and write the struct back, which keeps bytes the codec does not name. The free functions move
 * values between record types, and the CDatumTrafo methods pass them through ConvertPoint and the
 * grid factor functions. A position has a geographic part, 0, and a grid part, 1, and several
 * methods hand the same bytes on to one another, so a struct read before such a call is out of
 * date after it.
 */
#include "geodesy/PointRecords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/charset/Charset.h"
#include "geodesy/AngleRecords.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumTrafo.h"
#include "geodesy/PointCodecs.h"
#include "geodesy/SetupMatrices.h"

using ClassicCodecs::ControlPointRecord;
using ClassicCodecs::PointRecord;
using ClassicCodecs::PolarObservationRecord;
using ClassicCodecs::PositionRecord;
using Zel::geo2::codecs::FixedNodeRecord;

namespace {

// Multiplying by this turns degrees into radians, dividing turns radians into degrees.
constexpr double kDegree = std::numbers::pi / 180.0;

// A new point record: everything outside these fields is zero.
PointRecord StartedPoint(std::int32_t id, const std::string& name, std::int32_t cls, std::uint8_t origin,
                         std::uint8_t kind, std::int32_t reference, std::int32_t datum)
{
    PointRecord r;
    r.id = id;
    // The limit counts bytes of the name as it will be stored, after any conversion of its code
    // page.
    r.name = name.substr(0, 60);
    r.marker = 1;
    r.origin = origin;
    r.kind = kind;
    r.cls = cls;
    r.reference = reference;
    r.datum = datum;
    return r;
}

// WriteTo leaves unnamed bytes alone, so the record is zeroed first to drop what an earlier point
// left there. The caller must have checked the size.
void WriteNewPoint(std::span<std::uint8_t> point, const PointRecord& r)
{
    std::fill(point.begin(), point.begin() + PointRecord::kSize, std::uint8_t{0});
    r.WriteTo(point);
}

void SetValues(PointRecord& r, const ClassicPoint& p)
{
    r.first = p.first;
    r.second = p.second;
    r.third = p.third;
}

ClassicPoint Values(const PointRecord& r) { return {r.first, r.second, r.third}; }

ClassicPoint Values(std::span<const std::uint8_t> point) { return Values(PointRecord::Read(point)); }

// Writes new values into the point record's bytes.
void WriteValues(std::span<std::uint8_t> point, const ClassicPoint& p)
{
    // Reading first keeps the id, kind, datum and the rest; just the three values change.
    PointRecord r = PointRecord::Read(point);
    SetValues(r, p);
    r.WriteTo(point);
}

// Part 0 pairs latitude and longitude with the ellipsoidal height; another number gives the grid
// values with the grid height. The part is not checked here, so callers taking it from outside
// test it first.
ClassicPoint Part(const PositionRecord& r, int part)
{
    if (part == 0)
        return {r.latitude, r.longitude, r.ellipsoidalHeight};
    return {r.easting, r.northing, r.gridHeight};
}

// The record keeps these coordinates twice, and both places are set together so that they agree.
// Part reads the main ones, not the copies.
void SetPart(PositionRecord& r, int part, const ClassicPoint& value)
{
    if (part == 0) {
        r.latitude = r.latitudeCopy = value.first;
        r.longitude = r.longitudeCopy = value.second;
        r.ellipsoidalHeight = value.third;
    } else {
        r.easting = r.eastingCopy = value.first;
        r.northing = r.northingCopy = value.second;
        r.gridHeight = value.third;
    }
}

}  // namespace

bool FillPointRecordFromTestPoint(std::span<std::uint8_t> point, std::span<const std::uint8_t> testPoint)
{
    if (point.size() < PointRecord::kSize || testPoint.size() < FixedNodeRecord::kSize)
        return false;
    const FixedNodeRecord node = FixedNodeRecord::Read(testPoint);
    // The name is converted from UTF-8 because point records hold text in the legacy code page.
    // The origin stays 0 here, unlike the 25 of the two functions below.
    PointRecord r = StartedPoint(node.id, Utf8ToAnsi(node.name), PointRecordClass::kTestPoint, 0,
                                 static_cast<std::uint8_t>(node.kind), -2, node.heights.datum);
    // Kind 0 stores angle records, which become signed degrees; other kinds take easting and
    // northing as they are.
    if (node.kind == 0)
        SetValues(r, {SignedDegrees(node.latitude), SignedDegrees(node.longitude), node.height});
    else
        SetValues(r, {node.easting, node.northing, node.height});
    WriteNewPoint(point, r);
    return true;
}

// With `polar` the range and bearing are resolved into two components, otherwise they are stored
// unchanged with the bearing in degrees. The kind is 2 and the datum -1 in both cases.
bool FillPointRecordFromPolarObservation(std::span<std::uint8_t> point, std::span<const std::uint8_t> observation,
                                         bool polar)
{
    if (point.size() < PointRecord::kSize || observation.size() < PolarObservationRecord::kSize)
        return false;
    const PolarObservationRecord o = PolarObservationRecord::Read(observation);
    PointRecord r = StartedPoint(o.id, o.name, PointRecordClass::kPolarObservation, 25, 2, o.reference, -1);
    const double range = o.range, b = o.bearing, h = o.height;
    const double sr = o.rangeSd, sbDegrees = o.bearingSd;
    if (polar) {
        // The bearing counts clockwise from the second axis: range 100 at 30 degrees gives 50 and
        // about 86.6.
        const double sb = sbDegrees * kDegree, s = std::sin(b * kDegree), c = std::cos(b * kDegree);
        SetValues(r, {range * s, range * c, h});
        // Error propagation of range and bearing, with the bearing deviation in radians. For range
        // 100, bearing 90 degrees and deviations of 0.5 and 1 degree, the first component gets 0.5
        // from the range alone and the second about 1.75 from the bearing alone.
        r.firstSd = static_cast<float>(std::sqrt(range * range * c * c * sb * sb + sr * sr * s * s));
        r.secondSd = static_cast<float>(std::sqrt(sr * sr * c * c + range * range * s * s * sb * sb));
    } else {
        SetValues(r, {range, b, h});
        r.firstSd = static_cast<float>(sr);
        r.secondSd = static_cast<float>(sbDegrees);
    }
    r.observationWord = o.word;
    WriteNewPoint(point, r);
    return true;
}

bool FillPointRecordFromControlPoint(std::span<std::uint8_t> point, std::span<const std::uint8_t> control)
{
    if (point.size() < PointRecord::kSize || control.size() < ControlPointRecord::kSize)
        return false;
    const ControlPointRecord c = ControlPointRecord::Read(control);
    // The control point counts datums from 1 and the point record from 0, so number 1 becomes slot
    // 0.
    PointRecord r = StartedPoint(c.id, c.name, PointRecordClass::kControlPoint, 25, 0, -2, c.datumNumber - 1);
    SetValues(r, {SignedDegrees(c.latitude), SignedDegrees(c.longitude), c.height});
    WriteNewPoint(point, r);
    return true;
}

// Replaces the coordinates that belong to `kind`, and the height, in an existing test point. Kind
// 0 takes latitude and longitude, in radians if so flagged; 1 and 9 take easting and northing. The
// record's own kind is not changed.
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
        // The changes so far are in the local struct, so a refused kind leaves the bytes as they
        // were.
        return false;
    }
    node.height = value.third;
    node.WriteTo(testPoint);
    return true;
}

// The three outputs are untouched when the record is too short.
bool ReadControlPoint(std::span<const std::uint8_t> control, double& latitude, double& longitude, double& height,
                      bool radians)
{
    if (control.size() < ControlPointRecord::kSize)
        return false;
    const ControlPointRecord c = ControlPointRecord::Read(control);
    const double f = radians ? kDegree : 1.0;
    latitude = SignedDegrees(c.latitude) * f;
    longitude = SignedDegrees(c.longitude) * f;
    height = c.height;
    return true;
}

// Keeps the id, name and datum number. The height is stored as a float, so reading it back can
// differ slightly from the value passed in.
bool WriteControlPoint(std::span<std::uint8_t> control, double latitude, double longitude, double height, bool radians)
{
    if (control.size() < ControlPointRecord::kSize)
        return false;
    ControlPointRecord c = ControlPointRecord::Read(control);
    const double f = radians ? 1.0 / kDegree : 1.0;
    c.latitude = DmsFromDegrees(latitude * f, true);
    c.longitude = DmsFromDegrees(longitude * f, false);
    c.height = static_cast<float>(height);
    c.WriteTo(control);
    return true;
}

void ClearPositionPart(std::span<std::uint8_t> position, int part)
{
    if (position.size() < PositionRecord::kSize)
        return;
    WritePositionPart(position, part, ClassicPoint{});
    // The factors belong to the grid part and go back to neutral values: no convergence, and
    // scales of 1 rather than 0 because they are multipliers. The record is read after
    // WritePositionPart, since an earlier struct would bring the old coordinates back.
    if (part == 1) {
        PositionRecord r = PositionRecord::Read(position);
        r.convergence = 0.0f;
        r.scaleEast = 1.0;
        r.scaleNorth = 1.0;
        r.WriteTo(position);
    }
}

bool ReadPositionPart(std::span<const std::uint8_t> position, int part, ClassicPoint& value)
{
    if (position.size() < PositionRecord::kSize || (part != 0 && part != 1))
        return false;
    value = Part(PositionRecord::Read(position), part);
    return true;
}

// Just the chosen part changes. The other part, the WGS 84 values and the factors stay as they
// were until a caller works them out again.
bool WritePositionPart(std::span<std::uint8_t> position, int part, const ClassicPoint& value)
{
    if (position.size() < PositionRecord::kSize || (part != 0 && part != 1))
        return false;
    PositionRecord r = PositionRecord::Read(position);
    SetPart(r, part, value);
    r.WriteTo(position);
    return true;
}

bool IsPositionValid(std::span<const std::uint8_t> position)
{
    if (position.size() < PositionRecord::kSize)
        return false;
    const PositionRecord r = PositionRecord::Read(position);
    if (r.flag == 0)
        return false;
    // One coordinate other than zero is enough, so a point at latitude 0 and longitude 0 still
    // counts when its grid values are set. Heights are not considered.
    for (double v : {r.latitude, r.longitude, r.easting, r.northing})
        if (v != 0.0)
            return true;
    return false;
}

// ---- CDatumTrafo -----------------------------------------------------------------------

int CDatumTrafo::ComputationSlot() const
{
    // The secondary datum is chosen when the option is on and that datum is also the WGS 84 slot.
    // With primary 0 and both others 1, the result is 1 with the option and 0 without it.
    return (m_wgs84Slot >= 0 && (m_options & kUseAlternateDatum) && m_wgs84Slot == m_secondary) ? m_secondary
                                                                                                : m_primary;
}

// Returns 1 on success and 0 otherwise. The target is ComputationSlot(), so the result can lie on
// the primary datum. When the input is long enough but the conversion fails, the point is still
// written with kind 2 and the target datum, and its values are zero.
int CDatumTrafo::ConvertControlPointToWgs84Record(std::span<const std::uint8_t> control,
                                                  std::span<std::uint8_t> point) const
{
    if (!FillPointRecordFromControlPoint(point, control))
        return 0;
    const int target = ComputationSlot();
    PointRecord r = PointRecord::Read(point);
    ClassicPoint p = Values(r);
    r.kind = 2;
    r.datum = target;
    const int source = ControlPointRecord::Read(control).datumNumber - 1;
    const bool converted =
        ConvertPoint(p, CoordinateKind::kGeographic, CoordinateKind::kCartesian, source, target, false).has_value();
    SetValues(r, converted ? p : ClassicPoint{});
    r.WriteTo(point);
    return converted ? 1 : 0;
}

// True for a control or test point, including one that already has the kind or that ConvertPoint
// cannot convert; in those two cases the bytes, with their datum, stay as they are. Other classes
// and short records give false.
bool CDatumTrafo::ConvertPointRecordTo(std::span<std::uint8_t> point, int kind) const
{
    if (point.size() < PointRecord::kSize)
        return false;
    PointRecord r = PointRecord::Read(point);
    if (r.cls != PointRecordClass::kControlPoint && r.cls != PointRecordClass::kTestPoint)
        return false;
    if (r.kind == kind)
        return true;
    const int target = ComputationSlot();
    ClassicPoint p = Values(r);
    if (!ConvertPoint(p, r.kind, kind, r.datum, target, false))
        return true;
    SetValues(r, p);
    r.datum = target;
    r.kind = static_cast<std::uint8_t>(kind);
    r.origin = 25;
    r.WriteTo(point);
    return true;
}

bool CDatumTrafo::ConvertPointRecordList(std::span<const std::span<std::uint8_t>> points, int kind) const
{
    bool any = false;
    for (const std::span<std::uint8_t>& p : points)
        any = ConvertPointRecordTo(p, kind) || any;
    return any;
}

// The second record is both input and output: its values are replaced by the difference, while its
// kind and datum fields stay. Both points are taken as cartesian whatever kind they state.
bool CDatumTrafo::GridDifferenceOfRecords(std::span<const std::uint8_t> first, std::span<std::uint8_t> second,
                                          int datum) const
{
    if (first.size() < PointRecord::kSize || second.size() < PointRecord::kSize)
        return false;
    ClassicPoint b = Values(second);
    if (!GridDifference(Values(first), b, CoordinateKind::kCartesian, datum, false))
        return false;
    WriteValues(second, b);
    return true;
}

bool CDatumTrafo::LocalLevelDifferenceOfRecords(std::span<const std::uint8_t> first, std::span<std::uint8_t> second,
                                                int datum) const
{
    if (first.size() < PointRecord::kSize || second.size() < PointRecord::kSize)
        return false;
    ClassicPoint b = Values(second);
    if (!LocalLevelDifference(Values(first), b, datum))
        return false;
    WriteValues(second, b);
    return true;
}

bool CDatumTrafo::ComputeRecordConvergence(std::span<const std::uint8_t> point, int datum)
{
    return point.size() >= PointRecord::kSize &&
           ComputeConvergence(Values(point), CoordinateKind::kCartesian, datum, false);
}

// The factors stay in the object, to be read through GetConvergence, GetScaleFactorEast and
// GetScaleFactorNorth as PositionFactors does.
bool CDatumTrafo::ComputeRecordGridFactors(std::span<const std::uint8_t> point, int datum)
{
    return point.size() >= PointRecord::kSize &&
           ComputeGridFactors(Values(point), CoordinateKind::kCartesian, datum, false);
}

double CDatumTrafo::ComputeRecordScaleFactor(std::span<const std::uint8_t> point, int datum)
{
    // A record that is too short gives the neutral factor 1.
    return point.size() >= PointRecord::kSize
               ? ComputeScaleFactor(Values(point), CoordinateKind::kCartesian, datum, false)
               : 1.0;
}

// Takes the convergence and scales from `factors` when that span holds a whole position record,
// and otherwise computes them at the geographic part. That part must therefore be written before
// this is called, and the caller must have checked the position's size.
bool CDatumTrafo::PositionFactors(std::span<std::uint8_t> position, int slot, std::span<const std::uint8_t> factors)
{
    PositionRecord r = PositionRecord::Read(position);
    if (factors.size() >= PositionRecord::kSize) {
        const PositionRecord f = PositionRecord::Read(factors);
        r.convergence = f.convergence;
        r.scaleEast = f.scaleEast;
        r.scaleNorth = f.scaleNorth;
        r.WriteTo(position);
        return true;
    }
    if (!ComputeGridFactors(Part(r, 0), CoordinateKind::kGeographic, slot, false))
        return false;
    r.convergence = static_cast<float>(GetConvergence(slot, false));
    r.scaleEast = GetScaleFactorEast(slot);
    r.scaleNorth = GetScaleFactorNorth(slot);
    r.WriteTo(position);
    return true;
}

bool CDatumTrafo::PositionGeoToGrid(std::span<std::uint8_t> position, int datum, std::span<const std::uint8_t> factors)
{
    ClassicPoint p;
    if (!ReadPositionPart(position, 0, p))
        return false;
    // The longitude is normalised in radians and turned back to degrees for the conversion; the
    // stored longitude keeps its value.
    p.second = NormalizeClassicLongitude(p.second * kDegree) / kDegree;
    const int slot = ResolveDatum(datum);
    // Source and target are the same slot, so this changes the kind of coordinates but not the
    // datum.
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
    // The new geographic values must be in the record now, because PositionFactors reads them from
    // there.
    WritePositionPart(position, 0, p);
    return PositionFactors(position, slot, factors);
}

// Converts one part to geographic WGS 84 values and stores them beside the others. The result is
// the number ConvertPoint returns, and 0 also stands for a failure, in which case the record is
// unchanged.
double CDatumTrafo::ComputePositionWgs84(std::span<std::uint8_t> position, int part)
{
    if (position.size() < PositionRecord::kSize || m_wgs84Slot < 0)
        return 0.0;
    PositionRecord r = PositionRecord::Read(position);
    ClassicPoint p = Part(r, part == 1 ? 1 : 0);
    const std::optional<double> change = ConvertPoint(
        p, part == 1 ? CoordinateKind::kGrid : CoordinateKind::kGeographic, CoordinateKind::kGeographic, 0, -2, false);
    if (!change)
        return 0.0;
    r.wgs84Latitude = p.first;
    r.wgs84Longitude = p.second;
    r.wgs84Height = p.third;
    r.WriteTo(position);
    return *change;
}

// Moves the grid part by the record's own offset, scaled by `k`, then derives the geographic and
// WGS 84 values from it. The offset stays in the record, so a second call moves the position
// again.
bool CDatumTrafo::UpdatePositionFromGrid(std::span<std::uint8_t> position, double k)
{
    if (position.size() < PositionRecord::kSize)
        return false;
    PositionRecord r = PositionRecord::Read(position);
    const double d = r.offsetDistance;
    if (d == 0.0 || k == 0.0)
        return false;
    const double bearing = r.offsetBearing * kDegree;
    ClassicPoint grid = Part(r, 1);
    // An offset of 10 at bearing 90 degrees with k = 0.9996 adds 9.996 to the easting and
    // practically nothing to the northing.
    grid.first += d * k * std::sin(bearing);
    grid.second += d * k * std::cos(bearing);
    SetPart(r, 1, grid);
    // The moved grid part has to be in the bytes before PositionGridToGeo reads them, so it
    // remains there even if that conversion fails.
    r.WriteTo(position);
    if (!PositionGridToGeo(position, 0))
        return false;
    // PositionGridToGeo has changed the bytes, so the struct is read afresh. Clearing the WGS 84
    // values first keeps those of the old place from surviving when they cannot be computed again.
    r = PositionRecord::Read(position);
    r.wgs84Latitude = r.wgs84Longitude = r.wgs84Height = 0.0;
    r.WriteTo(position);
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
    // A source of -1 stands for the secondary datum and a target of -1 for the primary one. The
    // two parts may be the same, which changes just the datum. The factors are not updated here.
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

namespace {

// A zero-filled position record with its size, tag and id.
PositionRecord NewPosition(std::int32_t id)
{
    PositionRecord r;
    r.recordSize = static_cast<std::int32_t>(PositionRecord::kSize);
    r.tag = PositionField::kTag;
    r.id = id;
    return r;
}

}  // namespace

// Builds a position from a point taken as cartesian, whatever kind its record states. The id comes
// from the point's first word.
bool CDatumTrafo::FillPositionRecordFromPoint(std::span<std::uint8_t> position, std::span<const std::uint8_t> point,
                                              int datum)
{
    if (position.size() < PositionRecord::kSize || point.size() < PointRecord::kSize)
        return false;
    const PointRecord from = PointRecord::Read(point);
    PositionRecord r = NewPosition(from.firstWord);
    r.scaleEast = 1.0;
    r.scaleNorth = 1.0;
    // The empty record is written before the conversion, so a failure leaves a position with flag
    // 0, which IsPositionValid rejects, and not the previous contents.
    std::fill(position.begin(), position.begin() + PositionRecord::kSize, std::uint8_t{0});
    r.WriteTo(position);
    const int slot = ResolveDatum(datum);
    ClassicPoint geographic = Values(from);
    if (!ConvertPoint(geographic, CoordinateKind::kCartesian, CoordinateKind::kGeographic, slot, slot, false))
        return false;
    SetPart(r, 0, geographic);
    r.flag = 1;
    r.reducedHeight = r.chartHeight = r.gridHeight = geographic.third;
    // PositionGeoToGrid works on the bytes, so the geographic part goes out first and the struct
    // is read again afterwards.
    r.WriteTo(position);
    PositionGeoToGrid(position, slot);
    r = PositionRecord::Read(position);
    ClassicPoint grid = Part(r, 1);
    // The grid conversion stores a height of its own, which is replaced here by the height of the
    // geographic result.
    grid.third = geographic.third;
    SetPart(r, 1, grid);
    r.WriteTo(position);
    if (m_wgs84Slot >= 0)
        ComputePositionWgs84(position, 0);
    return true;
}

bool CDatumTrafo::FillPositionRecordFromSource(std::span<std::uint8_t> position, const SourcePosition& source,
                                               int datum)
{
    if (position.size() < PositionRecord::kSize)
        return false;
    PointRecord from;
    from.firstWord = source.id;
    SetValues(from, {source.x, source.y, source.z});
    // The source is packed into a temporary point record so that the point version above can do
    // the conversion.
    std::array<std::uint8_t, PointRecord::kSize> point{};
    from.WriteTo(point);
    // Stamps size, tag, id and source words onto the bytes as they are. It runs after the fill,
    // which zeroes the record and knows nothing of the source words, and also on the failing paths
    // so that the position can still be identified.
    const auto header = [&] {
        PositionRecord r = PositionRecord::Read(position);
        const PositionRecord h = NewPosition(source.id);
        r.recordSize = h.recordSize;
        r.tag = h.tag;
        r.id = h.id;
        r.sourceWords = source.words;
        r.WriteTo(position);
    };
    // Fewer than three points give no position: the record is emptied down to its header and the
    // result is false.
    if (source.pointCount < 3) {
        std::fill(position.begin(), position.begin() + PositionRecord::kSize, std::uint8_t{0});
        header();
        return false;
    }
    if (!FillPositionRecordFromPoint(position, point, datum)) {
        header();
        return false;
    }
    header();
    // The orientation in the local level, then turned by the grid convergence.
    PositionRecord r = PositionRecord::Read(position);
    double level[16];
    // This needs the latitude and longitude just computed, in radians, and the turn below needs
    // the convergence, so both come after the fill.
    MakeLocalLevelRotation(level, 4, r.latitude * kDegree, r.longitude * kDegree, source.orientation.data());
    double top[9], turned[9];
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            r.localLevel[3 * i + j] = top[3 * i + j] = level[4 * i + j];
    MakeAxisRotation(turned, 3, r.convergence, false, 0, 1, top);
    std::copy(std::begin(turned), std::end(turned), r.orientation.begin());
    r.WriteTo(position);
    return true;
}
