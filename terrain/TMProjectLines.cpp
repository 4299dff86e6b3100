/*
 * Edits the control points, arc radii and KP values of set records, whose points are addressed by
 * positions starting at 1. An arc is described by radius1 on the point where it starts, and can
 * also have a radius point at its centre, held between the arc's two ends under a negative point
 * number. RemoveRadiusPoints, RegenerateRadiusPoints and ConvertRadiusPointsOfSet go between these
 * two forms and keep the radiuspoints count in the line attributes in step. Inserting or deleting
 * shifts later positions, so such loops run from the end backwards or read the element count
 * again. KP values are a thousandth of the distance in coordinate units.
 */
#include "terrain/TMProjectFile.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Zel::terrain {

namespace {

// A run of positions in a set, both ends included, gathered first and deleted later.
struct CpRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// RegenerateRadiusPoints uses the angle with sine for x and cosine for y, so 0 has to point along
// +y.
double Bearing(double x1, double y1, double x2, double y2) { return DirectionRadians(x2 - x1, y2 - y1); }

}  // namespace

// Copies the selection into a list before returning, so callers may change records or select
// others while they walk the result.
std::vector<int> CTMProjectFile::SelectedRecords(int mask)
{
    std::vector<int> records;
    m_engine->SelectByType(mask);
    for (int from = 1, r = 0; m_engine->NextSelected(from, r) == kOk; from = r + 1)
        records.push_back(r);
    return records;
}

// Also fills info, which callers go on to use for the layer and element count.
bool CTMProjectFile::RequireSet(std::int32_t line, TMRecordInfo& info)
{
    return GetRecordInfo(line, info) && info.type == kSet;
}

// With evenUnread the count is written even if the line's attributes could not be read; without it
// such a line is left untouched.
void CTMProjectFile::StoreRadiusPointCount(std::int32_t line, std::int32_t count, bool evenUnread)
{
    TMLineAttributes a;
    if (ReadLineAttributes(line, a) || evenUnread) {
        a.radiuspoints = count;
        WriteLineAttributes(line, a);
    }
}

// Replaces -1 by the first or last position in the caller's variables: for 8 elements, -1 and -1
// become 1 and 8. A range with equal ends is refused because it contains no section to measure.
bool CTMProjectFile::SetRange(std::int32_t line, TMRecordInfo& info, std::int32_t& from, std::int32_t& to)
{
    if (!RequireSet(line, info))
        return false;
    if (from == -1)
        from = 1;
    if (to == -1)
        to = info.elementCount;
    return from != to;
}

// The new point starts as a copy of the one now at the position, and callers then move it. A
// position outside the set, such as the count plus one that ValidateSets passes, gives a point
// with default data instead.
bool CTMProjectFile::InsertSetPoint(std::int32_t line, std::int32_t position, bool asRadiusPoint)
{
    TMRecordInfo info;
    if (!RequireSet(line, info) || info.elementCount < 2)
        return false;
    TMRecordInfo pointInfo;
    pointInfo.layer = info.layer;
    pointInfo.colour = info.colour;
    TMSetPoint p;
    if (position >= 1 && position <= info.elementCount) {
        // A radius point has to stay directly behind the start of its arc, since
        // ConvertRadiusPointsOfSet takes the neighbours on either side as the arc's ends.
        if (GetSetPointNumber(line, position) < 0) {
            Show("Can not insert a new control point just before a radius point", MB_OK | MB_ICONWARNING);
            return false;
        }
        if (GetSetPointData(line, p, position))
            GetRecordInfo(p.record, pointInfo);
        // Link and comment belong to the copied point alone; its other properties carry over.
        pointInfo.hyperlink.clear();
        pointInfo.comment.clear();
    }
    if (asRadiusPoint)
        pointInfo.name = "RP";
    const int record = NewPoint(pointInfo, p);
    if (record < 0)
        return false;
    // The set refers to its points by point number, not record number, so the new record has to be
    // translated first.
    int number = 0;
    if (!Ok(m_engine->PtRec2PtNum(record, number)))
        return false;
    if (asRadiusPoint) {
        Ok(m_engine->SetRecordValue(record, 32, 0));
        // The minus sign is what marks a radius point: other methods here test for a number below
        // zero.
        number = -number;
    }
    return Ok(m_engine->SetAddPt(line, position, number));
}

// Deletes the positions first to last along with the radius points whose arcs lose an end. Sets of
// two points or fewer are refused, and a last below first means the single position first.
bool CTMProjectFile::DeleteSetPoints(std::int32_t line, std::int32_t first, std::int32_t last)
{
    TMRecordInfo info;
    if (!RequireSet(line, info))
        return false;
    const int count = info.elementCount;
    if (count <= 2 || first < 1 || first > count || last > count)
        return false;
    if (last < first)
        last = first;
    int k = 0;
    std::vector<int> doomed;
    for (int i = first; i <= last; ++i) {
        const int number = GetSetPointNumber(line, i);
        // Removing a radius point turns its arc into a straight section, so the radius on the
        // arc's start is cleared as well. k counts the radius points that go.
        if (number < 0 && i > 1) {
            TMSetPoint before;
            if (GetSetPointData(line, before, i - 1)) {
                before.attributes.radius1 = 0;
                SetSetPointData(line, before, i - 1);
            }
            ++k;
        }
        // The records are noted while the positions still hold; after SetDelPt the same positions
        // would name other points.
        int record = 0;
        if (m_engine->PtNum2PtRec(std::abs(number), record) == kOk)
            doomed.push_back(record);
    }
    // The range starts at the end of an arc, so the centre in front of it goes too. In a set of 5
    // with a radius point at 3, deleting 4 becomes deleting 3 to 4. The radius on point 2 stays,
    // which lets RegenerateRadiusPoints place a new centre.
    if (first > 2 && GetSetPointNumber(line, first - 1) < 0) {
        int record = 0;
        if (m_engine->PtNum2PtRec(-GetSetPointNumber(line, first - 1), record) == kOk)
            doomed.push_back(record);
        ++k;
        --first;
    }
    // The mirror case: the range ends on an arc's start, and the centre behind it has lost its
    // arc.
    if (last < count - 1 && GetSetPointNumber(line, last + 1) < 0) {
        int record = 0;
        if (m_engine->PtNum2PtRec(-GetSetPointNumber(line, last + 1), record) == kOk)
            doomed.push_back(record);
        ++k;
        ++last;
    }
    if (!Ok(m_engine->SetDelPt(line, first, last)))
        return false;
    // The point records go after the set has let go of them, so it does not refer to deleted
    // points in between.
    for (const int r : doomed)
        m_engine->DeleteRecord(r);
    TMLineAttributes a;
    if (ReadLineAttributes(line, a)) {
        a.radiuspoints -= k;
        WriteLineAttributes(line, a);
    }
    status = 0;
    return true;
}

// Takes out the radius points but leaves radius1 on the arc starts, so RegenerateRadiusPoints can
// build them again.
bool CTMProjectFile::RemoveRadiusPoints(std::int32_t line)
{
    TMRecordInfo info;
    if (!attributeDefinitionsLoaded || !RequireSet(line, info))
        return false;
    // Runs backwards because a deletion moves the later positions down, and those have been
    // handled already.
    for (int n = info.elementCount; n >= 1; --n) {
        const int number = GetSetPointNumber(line, n);
        if (number >= 0)
            continue;
        int record = 0;
        m_engine->PtNum2PtRec(-number, record);
        if (Ok(m_engine->SetDelPt(line, n, n)) && record > 0)
            m_engine->DeleteRecord(record);
    }
    StoreRadiusPointCount(line, 0, false);
    return true;
}

bool CTMProjectFile::RegenerateRadiusPoints(std::int32_t line)
{
    TMRecordInfo info;
    if (!attributeDefinitionsLoaded || !RequireSet(line, info))
        return false;
    RemoveRadiusPoints(line);
    // The removal may have shortened the set, so the element count is read again.
    GetRecordInfo(line, info);
    int k = 0;
    // Also backwards: a centre inserted at n + 1 leaves the positions below it as they were.
    for (int n = info.elementCount - 1; n >= 1; --n) {
        const int q = n + 1;
        TMSetPoint pn, pq;
        if (!GetSetPointData(line, pn, n) || !GetSetPointData(line, pq, q))
            continue;
        const double r = pn.attributes.radius1;
        if (r == 0)
            continue;
        const double c = std::hypot(pq.x - pn.x, pq.y - pn.y);
        const double beta = Bearing(pn.x, pn.y, pq.x, pq.y);
        // Half the chord over the radius is the sine of half the arc's angle. Outside -1 to 1 no
        // circle of that radius reaches both ends: chord 10 with radius 4 gives 1.25 and is
        // skipped.
        const double s = c * 0.5 / r;
        if (s < -1 || s > 1)
            continue;
        // From (0,0) to (0,10), beta is 0. Radius 10 gives s 0.5 and theta 60 degrees, hence a
        // centre at about (8.66, 5); radius -10 gives (-8.66, 5). The sign of the radius thus
        // chooses the side of the chord.
        const double theta = M_PI / 2 - std::asin(s) + beta;
        const double cx = pn.x + r * std::sin(theta), cy = pn.y + r * std::cos(theta);
        if (InsertSetPoint(line, q, true)) {
            TMSetPoint centre;
            if (GetSetPointData(line, centre, q)) {
                centre.x = cx;
                centre.y = cy;
                // The inserted point came with the data of the arc's end; resetting its attributes
                // keeps that point's radius and KP out of the centre, and setrec then ties it to
                // this line.
                centre.attributes = {};
                centre.attributes.setrec = line;
                SetSetPointData(line, centre, q);
                Ok(m_engine->SetRecordValue(centre.record, 32, 0));
            }
            ++k;
        }
    }
    StoreRadiusPointCount(line, k, false);
    return true;
}

bool CTMProjectFile::ClearRadii(std::int32_t line)
{
    TMRecordInfo info;
    if (!attributeDefinitionsLoaded || !RequireSet(line, info))
        return false;
    for (int i = 1; i <= info.elementCount; ++i) {
        TMSetPoint p;
        if (GetSetPointData(line, p, i) && p.attributes.radius1 != 0) {
            p.attributes.radius1 = 0;
            SetSetPointData(line, p, i);
        }
    }
    return true;
}

// Works the other way from RegenerateRadiusPoints: the radii are derived from where the radius
// points lie.
bool CTMProjectFile::ConvertRadiusPointsOfSet(std::int32_t line)
{
    TMRecordInfo info;
    if (!RequireSet(line, info))
        return false;
    // Old radii are cleared first, so a section without a radius point ends up straight.
    ClearRadii(line);
    int k = 0;
    for (int i = 1; i < info.elementCount; ++i) {
        if (GetSetPointNumber(line, i) >= 0 || i == 1)
            continue;
        TMSetPoint prev, rp, next;
        if (!GetSetPointData(line, prev, i - 1) || !GetSetPointData(line, rp, i) || !GetSetPointData(line, next, i + 1))
            continue;
        const double r = std::hypot(rp.x - prev.x, rp.y - prev.y);
        const int side = PointSideOfLine(prev.x, prev.y, next.x, next.y, rp.x, rp.y);
        // Size is the distance from start to centre, sign the side of the chord. A centre on the
        // chord itself, as in a half circle, has side 0; the plain distance is used then, because
        // a radius of 0 would mean a straight section.
        prev.attributes.radius1 = side != 0 ? side * r : r;
        SetSetPointData(line, prev, i - 1);
        ++k;
        // Together with the loop's own step this passes over the arc's end: after a radius point
        // at 3 the next one looked at is 5.
        ++i;
    }
    StoreRadiusPointCount(line, k, true);
    return true;
}

// Results for single sets are not collected; true means the attribute definitions were loaded and
// the operation was called for the selected sets.
bool CTMProjectFile::ForEachSet(bool (CTMProjectFile::*operation)(std::int32_t))
{
    if (!attributeDefinitionsLoaded)
        return false;
    for (const int line : SelectedRecords(1 << kSet))
        (this->*operation)(line);
    return true;
}

bool CTMProjectFile::ConvertRadiusPoints() { return ForEachSet(&CTMProjectFile::ConvertRadiusPointsOfSet); }

bool CTMProjectFile::RegenerateAllRadiusPoints() { return ForEachSet(&CTMProjectFile::RegenerateRadiusPoints); }

bool CTMProjectFile::RemoveAllRadiusPoints() { return ForEachSet(&CTMProjectFile::RemoveRadiusPoints); }

bool CTMProjectFile::ClearAllRadii() { return ForEachSet(&CTMProjectFile::ClearRadii); }

// With sameEnds a closed shape is not enough: the first and last entries must also be the same
// point number.
bool CTMProjectFile::IsSetClosed(std::int32_t line, bool sameEnds)
{
    Polyseg p;
    if (!Ok(m_engine->ComputePolyseg(line, p)))
        return false;
    if (!p.closed)
        return false;
    if (!sameEnds)
        return true;
    const Record* r = m_engine->Find(line);
    return r && r->type == kSet && r->entries.size() > 1 && r->entries.front() == r->entries.back();
}

bool CTMProjectFile::CloseSet(std::int32_t line)
{
    TMRecordInfo info;
    if (!RequireSet(line, info))
        return false;
    TMSetPoint p1;
    if (!GetSetPointData(line, p1, 1))
        return false;
    // Trailing points within 0.01 of the first are dropped before closing, so the closing section
    // does not start with a near-zero step. A deletion can take a radius point along, hence the
    // fresh count on each round. DeleteSetPoints refuses at two points, which ends the loop.
    while (true) {
        GetRecordInfo(line, info);
        if (info.elementCount <= 1)
            break;
        TMSetPoint last;
        if (!GetSetPointData(line, last, info.elementCount))
            break;
        if (ArcDistanceWithHeight(p1.x, p1.y, p1.z, last.x, last.y, last.z, 0) > 0.01)
            break;
        if (!DeleteSetPoints(line, info.elementCount, info.elementCount))
            break;
    }
    Ok(m_engine->CloseRec(line));
    return IsSetClosed(line, true);
}

// Walks the control points and skips radius points. With startKp 2, a point 500 units further on
// gets 2.5.
bool CTMProjectFile::ComputeKp(std::int32_t line, double startKp, std::int32_t from, std::int32_t to, bool use3D)
{
    TMRecordInfo info;
    if (!SetRange(line, info, from, to))
        return false;
    bool first = true;
    TMSetPoint previous;
    double kp = startKp;
    for (int i = from; i <= to; ++i) {
        if (GetSetPointNumber(line, i) < 0)
            continue;
        TMSetPoint p;
        if (!GetSetPointData(line, p, i))
            continue;
        if (first) {
            kp = startKp;
            first = false;
        } else {
            double d = std::hypot(p.x - previous.x, p.y - previous.y);
            const double r = previous.attributes.radius1;
            // The radius is taken from the previous point, where the arc starts. Chord 10 with
            // radius 5 gives 15.708, and radius -5 gives the same because both signs cancel. The
            // test keeps asin within its range; beyond it the chord length stands.
            if (r != 0 && std::fabs(d * 0.5 / r) <= 1)
                d = 2 * r * std::asin(d * 0.5 / r);
            // The height difference is joined to the length in plan as the other side of a right
            // angle: 3 along and 4 up give 5.
            if (use3D)
                d = std::sqrt(d * d + (p.z - previous.z) * (p.z - previous.z));
            kp += d * 0.001;
        }
        p.attributes.kp = kp;
        SetSetPointData(line, p, i);
        previous = p;
    }
    TMLineAttributes a;
    if (ReadLineAttributes(line, a)) {
        // A factor of 0 records that KP did not advance at all; ValidateSets takes 0 as a reason
        // to compute KP again.
        a.kpscalefactor = kp == startKp ? 0 : 1.0;
        WriteLineAttributes(line, a);
    } else if (attributeDefinitionsLoaded) {
        a.kpscalefactor = kp == startKp ? 0 : 1.0;
        WriteLineAttributes(line, a);
    }
    status = 0;
    return true;
}

// Spreads KP linearly from a at the start to b at the end. KP is first computed from 0, so the end
// value e is the length. For length 2, a 10 and b 14, f is 2 and the halfway point gets 2 * 1 + 10
// = 12.
bool CTMProjectFile::ScaleKp(std::int32_t line, double a, double b, std::int32_t from, std::int32_t to, bool use3D)
{
    if (!ComputeKp(line, 0, from, to, use3D))
        return false;
    TMRecordInfo info;
    // ComputeKp got copies of from and to, so a -1 has to be resolved here as well.
    if (!SetRange(line, info, from, to))
        return false;
    TMSetPoint end;
    if (!GetSetPointData(line, end, to))
        return false;
    const double e = end.attributes.kp;
    if (e == 0)
        return false;
    // Equal a and b ask for no scaling: both 0 sets the range to 0, while both 10 counts true
    // length from 10. When the span matches the length within 5e-6 the factor becomes exactly 1 or
    // -1, so rounding noise is not stored as a scale.
    double f = b - a;
    if (f == 0) {
        f = a == 0 ? 0 : 1;
    } else if (std::fabs(std::fabs(f) - std::fabs(e)) > 5e-6) {
        f = f / e;
        if (f == 0 && a != 0)
            f = 1;
    } else {
        f = (f < 0) != (e < 0) ? -1 : 1;
    }
    for (int i = from; i <= to; ++i) {
        TMSetPoint p;
        if (!GetSetPointData(line, p, i))
            continue;
        p.attributes.kp = f * p.attributes.kp + a;
        SetSetPointData(line, p, i);
    }
    TMLineAttributes la;
    ReadLineAttributes(line, la);
    la.kpscalefactor = f;
    WriteLineAttributes(line, la);
    return true;
}

bool CTMProjectFile::RemoveSmallSections(std::int32_t line, double m, std::int32_t from, std::int32_t to)
{
    TMRecordInfo info;
    if (!SetRange(line, info, from, to))
        return false;
    std::vector<CpRange> ranges;
    bool haveAnchor = false;
    TMSetPoint anchor;
    double anchorRadius = 0;
    int c = from + 1, e = 0;
    for (int i = from; i <= to; ++i) {
        if (GetSetPointNumber(line, i) < 0)
            continue;
        TMSetPoint p;
        if (!GetSetPointData(line, p, i))
            continue;
        if (!haveAnchor) {
            anchor = p;
            anchorRadius = 0;
            haveAnchor = true;
            continue;
        }
        // The distance is taken from the anchor, not from the point just before, so short steps
        // add up: with m 1 and points at 0, 0.6 and 1.2, the third is far enough and becomes the
        // next anchor.
        const double d = ArcDistanceWithHeight(anchor.x, anchor.y, anchor.z, p.x, p.y, p.z, anchorRadius);
        if (d <= m) {
            e = i - 1;
        } else {
            if (e > 0)
                ranges.push_back({c, e});
            anchor = p;
            anchorRadius = p.attributes.radius1;
            c = i;
            e = 0;
        }
    }
    // Later ranges go first, which keeps the positions in the earlier ones valid.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        DeleteSetPoints(line, it->first, it->last);
    // The deletions may have taken radius points with them, so the centres are built again from
    // the radii that remain.
    if (!ranges.empty())
        RegenerateRadiusPoints(line);
    return true;
}

// Repairs in an order that matters: sets with missing points are found and removed, then points
// are tested against the sets that are left, and KP is computed last on the surviving sets.
bool CTMProjectFile::ValidateSets()
{
    if (!attributeDefinitionsLoaded)
        return false;
    std::vector<int> lines = SelectedRecords(1 << kSet);
    std::vector<int> corrupt;
    for (const int line : lines) {
        TMRecordInfo info;
        if (!GetRecordInfo(line, info))
            continue;
        bool bad = false;
        for (int i = 1; i <= info.elementCount && !bad; ++i) {
            int record = 0;
            if (m_engine->PtNum2PtRec(std::abs(GetSetPointNumber(line, i)), record) != kOk) {
                char buffer[256];
                std::snprintf(buffer, sizeof buffer,
                              "Corrupted SET record (%d) on layer %s detected\nCan not find POINT (Cp %d/%d)\nSET will "
                              "be removed",
                              line, GetLayerName(info.layer).c_str(), i, info.elementCount);
                Show(buffer, MB_OK);
                corrupt.push_back(line);
                bad = true;
                break;
            }
            TMPointAttributes a;
            ReadPointAttributes(record, a);
            // setrec on a point names its owning set. It is brought into line here, since the
            // point pass below deletes points whose owner is not a good set.
            if (a.setrec != line) {
                a.setrec = line;
                WritePointAttributes(record, a);
            }
            const Record* pr = m_engine->Find(record);
            if (pr && pr->layer != info.layer) {
                TMRecordInfo pinfo;
                if (GetRecordInfo(record, pinfo)) {
                    pinfo.layer = info.layer;
                    ModifyRecord(record, pinfo);
                }
            }
        }
        if (bad)
            continue;
        // A set that uses one point for both ends gets further points carrying the first point's
        // data, except on DTM-linked layers.
        if (IsSetClosed(line, true) && !IsDtmLinkedCached(info.layer)) {
            TMSetPoint p1;
            if (GetSetPointData(line, p1, 1) && InsertSetPoint(line, info.elementCount + 1, false)) {
                TMRecordInfo now;
                GetRecordInfo(line, now);
                TMSetPoint last = p1;
                SetSetPointData(line, last, now.elementCount);
                if (now.elementCount > 1) {
                    TMRecordInfo empty;
                    empty.layer = info.layer;
                    TMSetPoint zero;
                    zero.attributes.setrec = line;
                    const int point = NewPoint(empty, zero);
                    int number = 0;
                    if (point > 0 && m_engine->PtRec2PtNum(point, number) == kOk &&
                        Ok(m_engine->SetAddPt(line, 0, number))) {
                        m_engine->PutPtXyz(point, p1.x, p1.y, p1.z);
                        TMPointAttributes a = p1.attributes;
                        WritePointAttributes(point, a);
                    }
                }
            }
        }
    }
    for (const int line : corrupt)
        m_engine->DeleteRecord(line);
    std::vector<int> good;
    for (const int line : lines)
        if (std::find(corrupt.begin(), corrupt.end(), line) == corrupt.end())
            good.push_back(line);

    for (const int point : SelectedRecords(1 << kPoint)) {
        const Record* pr = m_engine->Find(point);
        if (!pr)
            continue;
        TMPointAttributes a;
        const bool haveAttributes = ReadPointAttributes(point, a);
        if (pr->z == kNoElevation) {
            m_engine->PutPtXyz(point, pr->x, pr->y, 0);
            if (haveAttributes)
                WritePointAttributes(point, a);
        }
        // A setrec of 0 marks a point that belongs to no set and is kept. Any other value must
        // name a good set, so the points of the sets just removed go here.
        if (a.setrec != 0 && std::find(good.begin(), good.end(), a.setrec) == good.end())
            m_engine->DeleteRecord(point);
    }

    for (const int line : SelectedRecords(1 << kSet)) {
        TMLineAttributes a;
        if (!ReadLineAttributes(line, a) || a.kpscalefactor == 0) {
            ComputeKp(line, 0.0, -1, -1, false);
        } else {
            // A line that already has KP values is computed again only if it has a start station,
            // converted to KP by the same factor: 1500 becomes 1.5.
            const Record* r = m_engine->Find(line);
            if (r && r->startStation != 0)
                ComputeKp(line, r->startStation * 0.001, -1, -1, false);
        }
    }
    status = 0;
    return true;
}

bool CTMProjectFile::ConvertPlineToSet(std::int32_t polyline, std::int32_t /*engineArgument*/, bool toConvertedLayer,
                                       std::int32_t* newLine)
{
    TMRecordInfo info;
    if (!GetRecordInfo(polyline, info))
        return false;
    const int target = toConvertedLayer ? FindOrCreateLayer(kConvertedPlinesLayer) : info.layer;
    // The lock is lifted for the conversion. This has to happen before ConvertRec, because
    // SetLayerLocked selects by layer through GetLayerInfo.
    const bool wasLocked = IsLayerLocked(target);
    if (wasLocked)
        SetLayerLocked(target, false);
    Ok(m_engine->RecordStatusChange(3));
    std::vector<int> created;
    const int converted = m_engine->ConvertRec(polyline, kSet, target, created);
    m_engine->RecordStatusChange(7);
    // The new sets are taken from the selection present after the conversion. With several of
    // them, newLine ends up with the one of the highest record number.
    for (int from = 1, r = 0; m_engine->NextSelected(from, r) == kOk; from = r + 1) {
        const Record* rec = m_engine->Find(r);
        if (rec && rec->type == kSet) {
            SetRecordName(r, info.name);
            if (newLine)
                *newLine = r;
        }
    }
    // Locking again waits until the loop is done, since it replaces the selection being walked.
    if (wasLocked)
        SetLayerLocked(target, true);
    // Stored last because SetLayerLocked changes status on its way.
    status = converted;
    return converted == kOk;
}

bool CTMProjectFile::ReverseSet(std::int32_t line, bool flipKpDirection)
{
    TMRecordInfo info;
    if (!RequireSet(line, info))
        return false;
    // radii belong to the start of their arc: move each to the other end, sign inverted
    std::vector<TMSetPoint> points(static_cast<std::size_t>(info.elementCount));
    for (int i = 1; i <= info.elementCount; ++i)
        GetSetPointData(line, points[static_cast<std::size_t>(i - 1)], i);
    if (!Ok(m_engine->ReverseRec(line)))
        return false;
    std::vector<int> control;
    for (int i = 1; i <= info.elementCount; ++i)
        if (GetSetPointNumber(line, i) >= 0)
            control.push_back(i);
    std::vector<double> radii;
    // The radii are all read before the first is written; moving them in place would overwrite
    // values still needed.
    for (const int i : control) {
        TMSetPoint p;
        GetSetPointData(line, p, i);
        radii.push_back(p.attributes.radius1);
    }
    for (std::size_t k = 0; k < control.size(); ++k) {
        TMSetPoint p;
        GetSetPointData(line, p, control[k]);
        // After reversal, radii 0, 0, 5 become 0, -5, 0: the arc now starts at the middle point
        // and bends to the other side as seen in the new direction. The last control point starts
        // no section, so it gets 0.
        p.attributes.radius1 = k + 1 < control.size() ? -radii[k + 1] : 0;
        SetSetPointData(line, p, control[k]);
    }
    // Only the sign of the factor changes here; the KP values on the points stay as they are.
    if (flipKpDirection) {
        TMLineAttributes a;
        if (ReadLineAttributes(line, a)) {
            a.kpscalefactor = -a.kpscalefactor;
            WriteLineAttributes(line, a);
        }
    }
    return true;
}

// True for a real stretch only: 0 means no scale, and 1 or -1 within 1e-6 means true length,
// forwards or backwards.
bool CTMProjectFile::HasKpScale(double value) { return value != 0 && std::fabs(std::fabs(value) - 1) > 1e-6; }

// Gives 1.5 for 3 and 2, exactly -1 for 2 and -2, and 0 if either is zero, which avoids the
// division.
double CTMProjectFile::KpScaleRatio(double a, double b)
{
    if (a == 0 || b == 0)
        return 0;
    if (std::fabs(std::fabs(a) - std::fabs(b)) > 5e-6)
        return a / b;
    return (a < 0) != (b < 0) ? -1 : 1;
}

// A scale of 0 means the factor stored on the line; if that is 0 too, KP is simply computed from
// 0.
bool CTMProjectFile::ApplyKpScale(std::int32_t line, double scale)
{
    TMLineAttributes a;
    ReadLineAttributes(line, a);
    TMSetPoint first;
    if (!GetSetPointData(line, first, 1))
        return false;
    if (scale == 0) {
        if (a.kpscalefactor == 0)
            return ComputeKp(line, 0, -1, -1, false);
        scale = a.kpscalefactor;
    }
    if (scale == 1)
        return ComputeKp(line, first.attributes.kp, -1, -1, false);
    // Kept before ComputeKp runs, which resets the first point to 0. With start 10 and scale -1, a
    // point at length 2 gets KP 8.
    const double start = first.attributes.kp;
    if (!ComputeKp(line, 0, -1, -1, false))
        return false;
    TMRecordInfo info;
    GetRecordInfo(line, info);
    for (int i = 1; i <= info.elementCount; ++i) {
        TMSetPoint p;
        if (GetSetPointNumber(line, i) < 0 || !GetSetPointData(line, p, i))
            continue;
        p.attributes.kp = scale * p.attributes.kp + start;
        SetSetPointData(line, p, i);
    }
    // ComputeKp has written its own factor meanwhile, so the attributes are read again before the
    // real scale is set.
    ReadLineAttributes(line, a);
    a.kpscalefactor = scale;
    return WriteLineAttributes(line, a);
}

bool CTMProjectFile::SetKpValues(std::int32_t line, const double* values, std::int32_t count, std::int32_t from,
                                 std::int32_t to)
{
    // Scaling between the first and last value comes first: it sets the line's factor and gives a
    // sensible KP to points beyond the end of the list.
    if (count < 1 || !ScaleKp(line, values[0], values[count - 1], from, to, false))
        return false;
    TMRecordInfo info;
    SetRange(line, info, from, to);  // not empty: the scaling above needed the same range
    int k = 0;
    for (int i = from; i <= to && k < count; ++i) {
        TMSetPoint p;
        if (GetSetPointNumber(line, i) < 0 || !GetSetPointData(line, p, i))
            continue;
        // Values go to control points in order; a radius point uses none up.
        p.attributes.kp = values[k++];
        SetSetPointData(line, p, i);
    }
    return true;
}

std::int32_t CTMProjectFile::CreateOffsetLine(std::int32_t line, double offset, const std::string& prefix)
{
    TMRecordInfo info;
    if (!RequireSet(line, info))
        return -1;
    // The name ends in "(COPY)" for offset 0, otherwise in the offset rounded to a whole number:
    // 12.6 gives "(13)".
    int copy = 0;
    if (!Ok(m_engine->OffsetCopy(line, offset, copy)))
        return -1;
    char name[200];
    if (offset == 0)
        std::snprintf(name, sizeof name, "%s%s (COPY)", prefix.c_str(), info.name.c_str());
    else
        std::snprintf(name, sizeof name, "%s%s (%.0lf)", prefix.c_str(), info.name.c_str(), offset);
    SetRecordName(copy, name);
    std::vector<TMSetPoint> source;
    for (int i = 1; i <= info.elementCount; ++i) {
        TMSetPoint p;
        if (GetSetPointNumber(line, i) >= 0 && GetSetPointData(line, p, i))
            source.push_back(p);
    }
    TMRecordInfo copyInfo;
    GetRecordInfo(copy, copyInfo);
    // Attributes are paired by order, the copy's element i with the source's control point i,
    // stopping at the shorter of the two.
    for (int i = 1; i <= copyInfo.elementCount && i <= static_cast<int>(source.size()); ++i) {
        TMSetPoint p;
        if (!GetSetPointData(copy, p, i))
            continue;
        p.attributes = source[static_cast<std::size_t>(i - 1)].attributes;
        // The copied value still names the source line as owner.
        p.attributes.setrec = copy;
        SetSetPointData(copy, p, i);
    }
    return copy;
}

std::int32_t CTMProjectFile::CreateStationPoints(std::int32_t line, double interval, const std::string& prefix,
                                                 int decimals)
{
    Polyseg p;
    // Written this way round, the test also rejects NaN. An interval of 0 or less would never move
    // the loop forward.
    if (!(interval > 0) || !Ok(m_engine->ComputePolyseg(line, p)) || p.vertices.size() < 2)
        return 0;
    const Record* r = m_engine->Find(line);
    const int layer = r ? r->layer : currentLayer;
    decimals = std::clamp(decimals, 0, 6);
    std::int32_t made = 0;
    double walked = 0;
    double next = 0;
    for (std::size_t i = 0; i + 1 < p.vertices.size() && made < 100000; ++i) {
        const Vertex3& a = p.vertices[i];
        const Vertex3& b = p.vertices[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // next carries over from one segment to the next. With segments of 30 and 50 and interval
        // 20, the first yields 0 and 20, the second 40, 60 and 80; station 40 lies at t = 10 / 50
        // = 0.2. The small tolerance keeps rounding from losing a station right at the end, and a
        // segment of length 0 uses t = 0 instead of dividing.
        while (next <= walked + length + 1e-9 && made < 100000) {
            const double t = length > 0 ? (next - walked) / length : 0;
            char name[128];
            std::snprintf(name, sizeof name, "%s%.*f", prefix.c_str(), decimals, next);
            TMRecordInfo info;
            info.layer = layer;
            info.name = name;
            info.colour = 7;
            TMSetPoint sp;
            sp.x = a.x + t * (b.x - a.x);
            sp.y = a.y + t * (b.y - a.y);
            sp.z = a.z + t * (b.z - a.z);
            sp.attributes.kp = next * 0.001;
            if (NewPoint(info, sp) > 0)
                ++made;
            next += interval;
        }
        walked += length;
    }
    return made;
}

bool CTMProjectFile::ShiftPoint(std::int32_t line, std::int32_t position, double dx, double dy)
{
    TMSetPoint p;
    if (!GetSetPointData(line, p, position))
        return false;
    p.x += dx;
    p.y += dy;
    if (!SetSetPointData(line, p, position))
        return false;
    const Record* r = m_engine->Find(line);
    // A linked layer is linked again after the move, so that the DTM follows the new position.
    if (r && dtmLinkedLayers.count(r->layer)) {
        std::int32_t slot = 0;
        LinkDtm(r->layer, slot);
    }
    // Missing attribute definitions do not count as failure, because the point itself has been
    // moved by then.
    return RegenerateRadiusPoints(line) || !attributeDefinitionsLoaded;
}

bool CTMProjectFile::ShiftSet(std::int32_t line, double dx, double dy)
{
    TMRecordInfo info;
    if (!RequireSet(line, info))
        return false;
    for (int i = 1; i <= info.elementCount; ++i) {
        TMSetPoint p;
        // Radius points are passed over; RegenerateRadiusPoints derives them from the shifted ends
        // afterwards.
        if (GetSetPointNumber(line, i) < 0 || !GetSetPointData(line, p, i))
            continue;
        p.x += dx;
        p.y += dy;
        SetSetPointData(line, p, i);
    }
    if (dtmLinkedLayers.count(info.layer)) {
        std::int32_t slot = 0;
        LinkDtm(info.layer, slot);
    }
    RegenerateRadiusPoints(line);
    return true;
}

// Works on the segment's numbers alone. Chord 10 with radius 5 or -5 gives 15.708 along the arc; a
// radius too small for the chord falls back to the chord.
double CTMProjectFile::GetSegmentGeometry(const TMSegment& s, bool use3D, bool alongArc, double* direction)
{
    double d = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    if (alongArc && s.radius != 0 && std::fabs(d * 0.5 / s.radius) <= 1)
        d = std::fabs(2 * s.radius * std::asin(d * 0.5 / s.radius));
    if (use3D)
        d = std::sqrt(d * d + (s.z2 - s.z1) * (s.z2 - s.z1));
    // The direction is that of the chord, even if the length follows the arc.
    if (direction)
        *direction = DirectionRadians(s.x2 - s.x1, s.y2 - s.y1);
    return d;
}

}  // namespace Zel::terrain
