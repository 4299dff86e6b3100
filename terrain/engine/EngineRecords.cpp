// The engine's records: values and names, points, SETs, polylines and texts, and selection.
#include "terrain/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Zel::terrain {

// Gives null whenever Live does, so a caller must test the result before using it.
const Record* Engine::Find(int record) const { return Live(record); }

Record* Engine::FindMutable(int record) { return Live(record); }

int Engine::GetRecordValues(int record, RecordValues& values) const
{
    const Record* r = Live(record);
    if (!r)
        return kBadRecord;
    // The order is fixed: callers read the nine values by index, and RecordValues::type() relies
    // on the type being first. A new value cannot go in between.
    values.v = {r->type, r->layer, r->colour, r->deleted, r->linked, r->mark, r->value6, r->flags, r->ElementCount()};
    return kOk;
}

// The selector names one value per call and is not a mask to combine: 1 | 8 = 9 falls to the
// default case and gives kBadArgument. A refused call returns before the project is marked dirty.
int Engine::SetRecordValue(int record, int selector, int value)
{
    Record* r = Live(record);
    if (!r)
        return kBadRecord;
    switch (selector) {
    case 1: r->colour = value; break;
    case 8: r->linked = value; break;
    case 32: r->mark = value; break;
    // Replaces bit 7 alone and keeps the other flags: flags 0x05 with value 0xFF become 0x85, and
    // value 0 brings them back to 0x05.
    case 128: r->flags = (r->flags & ~0x80) | (value & 0x80); break;
    case 1024:
        // Record::layer is used as an index into the layer table, and ReadRecords refuses a
        // project with a layer out of range, so the index is checked before it is stored.
        if (!m_layers.Valid(value))
            return kBadLayer;
        r->layer = value;
        break;
    default: return kBadArgument;
    }
    m_dirty = true;
    return kOk;
}

int Engine::GetRecordName(int record, std::string& name) const
{
    const Record* r = Live(record);
    if (!r)
        return kBadRecord;
    name = r->name;
    return kOk;
}

// The name is cut at the same length that ReadRecords applies, so a saved name reads back
// unchanged.
int Engine::PutRecordName(int record, const std::string& name)
{
    return EditRecord(record, 0, [&](Record& r) {
        r.name = name.substr(0, kRecordNameLength);
        return kOk;
    });
}

int Engine::DeleteRecord(int record)
{
    return EditRecord(record, 0, [&](Record& r) {
        m_records.Delete(r);
        return kOk;
    });
}

// The whole record is duplicated by value first, with its name, attributes and geometry, and the
// store receives that duplicate. Points take the AddPoint path as in NewPtRec, other types take
// Add.
int Engine::CopyRecord(int record, int& copy)
{
    const Record* r = Live(record);
    if (!r)
        return kBadRecord;
    Record c = *r;
    copy = c.type == kPoint ? m_records.AddPoint(std::move(c)) : m_records.Add(std::move(c));
    m_dirty = true;
    return kOk;
}

int Engine::IsValidRecord(int record) const { return Live(record) ? kOk : kBadRecord; }

int Engine::IsValidPoint(int number) const { return m_records.HasPoint(number) ? kOk : kBadPoint; }

// ---- points ----

int Engine::NewPtRec(double x, double y, double z, int layer, int view, int& record)
{
    // The checks come before anything is stored, so a refused call leaves both the model and
    // `record` as they were.
    if (!m_open)
        return kNoContext;
    if (!m_layers.Valid(layer))
        return kBadLayer;
    if (view < 0 || view >= kViewCount)
        return kBadArgument;
    // The limit is the highest count allowed: with a limit of 500 the call succeeds at 499 objects
    // and is refused at 500.
    if (ObjectCount() >= m_limits[0])
        return kLimitReached;
    Record r;
    r.type = kPoint;
    r.layer = layer;
    r.view = view;
    // The colour is copied from the layer at this moment; a later change of the layer's colour
    // does not reach the record through this value.
    r.colour = m_layers[layer].settings.v[LayerSettings::kColour1];
    r.x = x;
    r.y = y;
    r.z = z;
    // pointNumber is still 0 in `r` here. NewPointArray, ConvertRec and OffsetCopy read the number
    // from the stored record after this call, so it has to come from AddPoint.
    record = m_records.AddPoint(std::move(r));
    m_dirty = true;
    return kOk;
}

int Engine::NewPointArray(const double* x, const double* y, const double* z, const std::vector<std::string>& labels,
                          int count, int layer, int view, int& runningIndex, std::vector<int>& numbers,
                          std::vector<int>& records)
{
    // The output lists start empty, but runningIndex continues from the caller's value. The first
    // failing point ends the call and the earlier ones stay: if the third of three fails, both
    // lists hold two entries and runningIndex has grown by 2.
    numbers.clear();
    records.clear();
    // The three coordinate arrays must hold at least `count` values each. A count of zero or less
    // creates nothing and returns kOk.
    for (int i = 0; i < count; ++i) {
        int record = 0;
        const int status = NewPtRec(x[i], y[i], z[i], layer, view, record);
        if (status != kOk)
            return status;
        Record& point = m_records.At(record);
        // There may be fewer labels than points; the remaining points keep an empty label. The cut
        // at 16 matches the one in ReadRecords.
        if (i < static_cast<int>(labels.size()))
            point.label = labels[static_cast<std::size_t>(i)].substr(0, 16);
        numbers.push_back(point.pointNumber);
        records.push_back(record);
        ++runningIndex;
    }
    return kOk;
}

int Engine::PtNum2PtRec(int number, int& record) const
{
    // Record handles start at 1, which leaves 0 free to mean that no record has this number.
    const int found = m_records.PointRecord(number);
    if (found == 0)
        return kBadPoint;
    record = found;
    return kOk;
}

int Engine::PtRec2PtNum(int record, int& number) const
{
    const Record* r = Live(record);
    if (!r || r->type != kPoint)
        return kBadRecord;
    number = r->pointNumber;
    return kOk;
}

int Engine::GetPtXyz(int record, double& x, double& y, double& z) const
{
    const Record* r = Live(record);
    if (!r || r->type != kPoint)
        return kBadRecord;
    x = r->x;
    y = r->y;
    z = r->z;
    return kOk;
}

int Engine::PutPtXyz(int record, double x, double y, double z)
{
    return EditRecord(record, 1 << kPoint, [&](Record& r) {
        r.x = x;
        r.y = y;
        r.z = z;
        return kOk;
    });
}

int Engine::SetPointLabel(int record, const std::string& label)
{
    Record* r = Live(record);
    if (!r || r->type != kPoint)
        return kBadRecord;
    r->label = label.substr(0, 16);
    return kOk;
}

// ---- sets and polylines ----

int Engine::NewSetRec(int layer, int view, const std::vector<int>& numbers, int& record)
{
    if (!m_open)
        return kNoContext;
    if (!m_layers.Valid(layer))
        return kBadLayer;
    // The empty list is refused, so a new SET starts with at least one entry. SetDelPt can still
    // empty it later.
    if (view < 0 || view >= kViewCount || numbers.empty())
        return kBadArgument;
    // The sign marks a radius point and is dropped for the check: entry -7 needs point 7. One
    // unknown number refuses the whole list before anything is stored.
    for (const int n : numbers)
        if (IsValidPoint(n < 0 ? -n : n) != kOk)
            return kBadPoint;
    if (ObjectCount() >= m_limits[0])
        return kLimitReached;
    Record r;
    r.type = kSet;
    r.layer = layer;
    r.view = view;
    r.colour = m_layers[layer].settings.v[LayerSettings::kColour1];
    r.entries = numbers;
    record = m_records.Add(std::move(r));
    m_dirty = true;
    return kOk;
}

int Engine::GetSetEntry(int record, int position, int& number) const
{
    const Record* r = Live(record);
    if (!r || r->type != kSet)
        return kBadRecord;
    // Positions count from 1: position 1 reads entries[0], while 0 and size + 1 are refused.
    if (position < 1 || position > static_cast<int>(r->entries.size()))
        return kBadArgument;
    number = r->entries[position - 1];
    return kOk;
}

int Engine::SetAddPt(int record, int position, int number)
{
    return EditRecord(record, 1 << kSet, [&](Record& r) {
        if (IsValidPoint(number < 0 ? -number : number) != kOk)
            return kBadPoint;
        const int count = static_cast<int>(r.entries.size());
        // The position is clamped, not refused. With 4 entries, 0 or 1 inserts at the front, 2
        // before the second entry, and kEndPosition gives min(99999, 4) = 4, the end. Testing for
        // zero and below first also keeps `position - 1` from overflowing.
        const int at = position <= 0 ? 0 : std::min(position - 1, count);
        r.entries.insert(r.entries.begin() + at, number);
        return kOk;
    });
}

int Engine::SetDelPt(int record, int first, int last)
{
    return EditRecord(record, 1 << kSet, [&](Record& r) {
        const int count = static_cast<int>(r.entries.size());
        // The range is 1-based and includes both ends: 2 to 3 erases indexes 1 and 2. Unlike
        // SetAddPt, a position outside the SET is refused. A range of 1 to count leaves an empty
        // SET.
        if (first < 1 || last < first || last > count)
            return kBadArgument;
        r.entries.erase(r.entries.begin() + (first - 1), r.entries.begin() + last);
        return kOk;
    });
}

int Engine::ReverseRec(int record)
{
    // The mask is 32 | 8 = 40, SET and polyline. The lambda takes whatever is not a SET as a
    // polyline, so a type added to the mask needs its own branch.
    return EditRecord(record, (1 << kSet) | (1 << kPline), [](Record& r) {
        if (r.type == kSet)
            std::reverse(r.entries.begin(), r.entries.end());
        else
            std::reverse(r.vertices.begin(), r.vertices.end());
        return kOk;
    });
}

// Closing means repeating the first element at the end. A record that is closed already gets no
// second copy, but the call still returns kOk and marks the project dirty.
int Engine::CloseRec(int record)
{
    Record* r = Live(record);
    if (!r)
        return kBadRecord;
    if (r->type == kSet) {
        if (r->entries.size() < 3)
            return kBadArgument;
        // The ends are compared without their signs, and the appended number is positive: 4, 7, 9
        // becomes 4, 7, 9, 4.
        if (std::abs(r->entries.front()) != std::abs(r->entries.back()))
            r->entries.push_back(std::abs(r->entries.front()));
    } else if (r->type == kPline) {
        if (r->vertices.size() < 3)
            return kBadArgument;
        const Vertex3 a = r->vertices.front(), b = r->vertices.back();
        // The heights take no part in the test: ends at the same x and y count as closed even when
        // z differs. The comparison is exact, without a tolerance.
        if (a.x != b.x || a.y != b.y)
            r->vertices.push_back(a);
    } else {
        return kBadRecord;
    }
    m_dirty = true;
    return kOk;
}

int Engine::NewPlineRec(const std::vector<Vertex3>& vertices, int layer, int view, int& record)
{
    if (!m_open)
        return kNoContext;
    if (!m_layers.Valid(layer))
        return kBadLayer;
    if (view < 0 || view >= kViewCount || vertices.empty())
        return kBadArgument;
    if (ObjectCount() >= m_limits[0])
        return kLimitReached;
    Record r;
    r.type = kPline;
    r.layer = layer;
    r.view = view;
    r.colour = m_layers[layer].settings.v[LayerSettings::kColour1];
    r.vertices = vertices;
    // The first vertex sets the elevation of the whole polyline, which ConvertRec later uses as
    // the height of its points. The check for an empty list above is what makes front() valid.
    r.elevation = vertices.front().z;
    record = m_records.Add(std::move(r));
    m_dirty = true;
    return kOk;
}

int Engine::NewTextRec(double x, double y, double height, const std::string& text, int layer, int view, int& record)
{
    if (!m_open)
        return kNoContext;
    if (!m_layers.Valid(layer))
        return kBadLayer;
    if (text.empty() || view < 0 || view >= kViewCount)
        return kBadArgument;
    Record r;
    r.type = kText;
    r.layer = layer;
    r.view = view;
    // Texts get a fixed colour, unlike points, SETs and polylines, which take theirs from the
    // layer.
    r.colour = 15;
    r.x = x;
    r.y = y;
    r.textHeight = height;
    r.text = text;
    record = m_records.Add(std::move(r));
    m_dirty = true;
    return kOk;
}

int Engine::ComputePolyseg(int record, Polyseg& out) const { return m_records.ComputePolyseg(record, out); }

// Sums the cross products of neighbouring vertices, which gives twice the signed area, and halves
// it at the end. No closing edge is added, so a ring has to repeat its first vertex: (0,0), (1,0),
// (1,1), (0,1), (0,0) sums to 2 and gives 1. `radii` needs an entry for each edge.
double Engine::PolysegArea(const Polyseg& p)
{
    double area = 0;
    const std::size_t n = p.vertices.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vertex3& a = p.vertices[i];
        const Vertex3& b = p.vertices[i + 1];
        area += a.x * b.y - b.x * a.y;
        const double r = p.radii[i];
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        // Radius 0 means a straight edge. A chord longer than the diameter fits no arc and would
        // take asin past 1 into NaN, so that edge counts as straight too.
        if (r != 0 && c <= 2 * std::fabs(r)) {
            // circular segment; positive radius bulges to the right of the chord
            const double half = std::asin(c / (2 * std::fabs(r)));
            const double segment = r * r * (2 * half - std::sin(2 * half)) / 2;
            area -= 2 * (r > 0 ? segment : -segment);
        }
    }
    return std::fabs(area) / 2;
}

// Adds the arc length 2 * r * asin(c / 2r) for curved edges and the chord for straight ones, with
// the same guard as PolysegArea. With r = 1 and c = 2 the edge counts pi, not 2. Fewer than two
// vertices give 0.
double Engine::PolysegLength(const Polyseg& p)
{
    double length = 0;
    for (std::size_t i = 0; i + 1 < p.vertices.size(); ++i) {
        const Vertex3& a = p.vertices[i];
        const Vertex3& b = p.vertices[i + 1];
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        const double r = std::fabs(p.radii[i]);
        length += r > 0 && c <= 2 * r ? 2 * r * std::asin(c / (2 * r)) : c;
    }
    return length;
}

int Engine::ConvertRec(int record, int toType, int layer, std::vector<int>& created)
{
    created.clear();
    const Record* r = Live(record);
    if (!r || r->type != kPline || toType != kSet)
        return kBadRecord;
    if (!m_layers.Valid(layer))
        return kBadLayer;
    const std::vector<Vertex3> vertices = r->vertices;
    const int view = r->view;
    // kNoElevation is a marker, not a height, so such a polyline gets its points at height 0.
    const double z = r->elevation == kNoElevation ? 0 : r->elevation;
    std::vector<int> numbers;
    for (const Vertex3& v : vertices) {
        int point = 0;
        const int status = NewPtRec(v.x, v.y, r->type == kPline ? z : v.z, layer, view, point);
        if (status != kOk)
            return status;
        numbers.push_back(m_records.At(point).pointNumber);
    }
    int set = 0;
    // `created` receives the SET alone, not the points made for it. A polyline without vertices
    // arrives here with no numbers and gets kBadArgument from NewSetRec.
    const int status = NewSetRec(layer, view, numbers, set);
    if (status == kOk)
        created.push_back(set);
    return status;
}

int Engine::OffsetCopy(int record, double offset, int& copy)
{
    Polyseg p;
    int status = ComputePolyseg(record, p);
    if (status != kOk)
        return status;
    const Record* r = Live(record);
    // Copied out before the loop, because NewPtRec adds records and `r` is not used after that.
    const int layer = r->layer, view = r->view;
    std::vector<int> numbers;
    const std::size_t n = p.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        // offset to the right of the travel direction, along the corner's mean normal
        double nx = 0, ny = 0;
        // Turns the travel direction (dx, dy) into its right-hand normal (dy, -dx): going east
        // gives (0, -1), south. Edges without length are skipped, which avoids dividing by zero.
        const auto add = [&](const Vertex3& a, const Vertex3& b) {
            const double l = std::hypot(b.x - a.x, b.y - a.y);
            if (l > 0) {
                nx += (b.y - a.y) / l;
                ny += -(b.x - a.x) / l;
            }
        };
        if (i + 1 < n)
            add(p.vertices[i], p.vertices[i + 1]);
        if (i > 0)
            add(p.vertices[i - 1], p.vertices[i]);
        const double l = std::hypot(nx, ny);
        // After normalising, a corner moves by exactly `offset` along the mean normal: east then
        // north sums to (1, -1), so offset 1 moves it by (0.707, -0.707). Where the path turns
        // straight back the normals cancel, and the point stays in place.
        if (l > 0) {
            nx /= l;
            ny /= l;
        }
        int point = 0;
        status =
            NewPtRec(p.vertices[i].x + offset * nx, p.vertices[i].y + offset * ny, p.vertices[i].z, layer, view, point);
        if (status != kOk)
            return status;
        numbers.push_back(m_records.At(point).pointNumber);
    }
    // The result is a SET of new points, also when the source is a polyline; the radii in `p` are
    // not carried over. A negative offset goes to the left.
    return NewSetRec(layer, view, numbers, copy);
}

// ---- selection ----

int Engine::SelectByType(int mask)
{
    // Replaces the previous selection. The mask has one bit per type: points and SETs together are
    // 2 | 32 = 34. Walking the handles upwards leaves the list sorted, which NextSelected needs.
    m_selection.clear();
    for (int i = 1; i <= ObjectCount(); ++i) {
        const Record* r = Live(i);
        if (r && (mask & (1 << r->type)))
            m_selection.push_back(i);
    }
    return kOk;
}

int Engine::SelectByLayer(const std::string& layer, int mask)
{
    // Cleared before the name is looked up, so an unknown layer leaves an empty selection.
    // SelectByView checks its view first, and a bad view keeps the old one.
    m_selection.clear();
    const int index = m_layers.Find(layer);
    if (index < 0)
        return kBadLayer;
    for (int i = 1; i <= ObjectCount(); ++i) {
        const Record* r = Live(i);
        if (r && r->layer == index && (mask & (1 << r->type)))
            m_selection.push_back(i);
    }
    return kOk;
}

int Engine::SelectByView(int view, int mask)
{
    if (view < 0 || view >= kViewCount)
        return kBadArgument;
    std::vector<int> kept;
    const bool narrow = !m_selection.empty();
    const std::vector<int> previous = m_selection;
    m_selection.clear();
    for (int i = 1; i <= ObjectCount(); ++i) {
        const Record* r = Live(i);
        if (r && r->view == view && (mask & (1 << r->type)))
            m_selection.push_back(i);
    }
    (void)narrow;
    (void)previous;
    return kOk;
}

// Finds the first selected handle not below `from`, by binary search in the ascending list. To
// walk the selection, pass the last result plus one: with 3, 7, 9 selected, 4 gives 7 and 10 gives
// kNotFound.
int Engine::NextSelected(int from, int& record) const
{
    const auto it = std::lower_bound(m_selection.begin(), m_selection.end(), from);
    if (it == m_selection.end())
        return kNotFound;
    record = *it;
    return kOk;
}

// Code 3 remembers the object count, and code 7 selects the live records added since. With a mark
// at 10 and 13 objects now, handles 11 to 13 are candidates.
int Engine::RecordStatusChange(int code)
{
    if (code == 3) {
        m_statusMark = ObjectCount();
        return kOk;
    }
    if (code == 7) {
        m_selection.clear();
        if (m_statusMark >= 0)
            for (int i = m_statusMark + 1; i <= ObjectCount(); ++i)
                if (Live(i))
                    m_selection.push_back(i);
        // The mark serves once. A second code 7 without a new code 3 returns kOk with an empty
        // selection.
        m_statusMark = -1;
        return kOk;
    }
    return kBadArgument;
}

}  // namespace Zel::terrain
