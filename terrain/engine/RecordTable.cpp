/*
 * Keeps records in a vector whose position plus one is the record number, beside a map from point
 * number to record number. Adding or deleting a point updates the map in step, while a bulk load
 * replaces the vector and rebuilds the map from it. Sets refer to points by point number, so their
 * geometry is resolved through that map.
 */
#include "terrain/engine/RecordTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Zel::terrain {

// The pointer reaches into the vector, so a later Add may invalidate it.
Record* RecordTable::Live(int record)
{
    if (record < 1 || record > Count())
        return nullptr;
    Record& r = At(record);
    return r.deleted ? nullptr : &r;
}

const Record* RecordTable::Live(int record) const { return const_cast<RecordTable*>(this)->Live(record); }

int RecordTable::Add(Record r)
{
    m_records.push_back(std::move(r));
    return Count();
}

int RecordTable::AddPoint(Record r)
{
    r.pointNumber = m_nextPointNumber++;
    // The number is read before the record is moved away, since the index needs it afterwards.
    const int number = r.pointNumber;
    const int record = Add(std::move(r));
    m_points[number] = record;
    return record;
}

void RecordTable::Delete(Record& r)
{
    if (r.type == kPoint)
        m_points.erase(r.pointNumber);
    r.deleted = 1;
}

void RecordTable::EraseLayer(int layer)
{
    for (Record& r : m_records)
        if (!r.deleted && r.layer == layer)
            r.deleted = 1;
    for (Record& r : m_records)
        if (r.layer > layer)
            --r.layer;
}

// Only the tail shrinks, so handles to live records stay valid: with 2 and 4 deleted out of four,
// the count becomes 3 and record 2 stays as an emptied slot. The next Add then reuses number 4.
void RecordTable::Compress()
{
    // Deleted records before live ones keep their numbers (attributes and callers hold record
    // handles) but lose their contents.
    while (!m_records.empty() && m_records.back().deleted)
        m_records.pop_back();
    for (Record& r : m_records)
        if (r.deleted) {
            Record emptied;
            emptied.type = r.type;
            emptied.layer = r.layer;
            emptied.deleted = r.deleted;
            emptied.view = r.view;
            emptied.pointNumber = r.pointNumber;
            r = std::move(emptied);
        }
}

int RecordTable::PointRecord(int number) const
{
    const auto it = m_points.find(number < 0 ? -number : number);
    return it == m_points.end() ? 0 : it->second;
}

int RecordTable::ComputePolyseg(int record, Polyseg& out) const
{
    const Record* r = Live(record);
    if (!r)
        return kBadRecord;
    out = {};
    if (r->type == kPline) {
        for (const Vertex3& v : r->vertices) {
            out.vertices.push_back(v);
            out.radii.push_back(0);
        }
    } else if (r->type == kSet) {
        for (const int e : r->entries) {
            if (e < 0)
                continue;  // radius points only shape the arcs, whose radius sits on the start
            const int rec = PointRecord(e);
            // On this return the output still holds the vertices gathered so far.
            if (rec == 0)
                return kBadPoint;
            const Record& p = At(rec);
            out.vertices.push_back({p.x, p.y, p.z});
            double radius = 0;
            const auto set = p.attributes.find("PointTML");
            if (set != p.attributes.end()) {
                const auto v = set->second.find("radius1");
                if (v != set->second.end())
                    radius = v->second.number;
            }
            out.radii.push_back(radius);
        }
    } else {
        return kBadRecord;
    }
    // Fewer than three vertices never count as closed; otherwise the two ends must coincide in x
    // and y, while z is ignored.
    if (out.vertices.size() >= 3) {
        const Vertex3& a = out.vertices.front();
        const Vertex3& b = out.vertices.back();
        out.closed = std::hypot(a.x - b.x, a.y - b.y) < 1e-9;
    }
    return kOk;
}

void RecordTable::Clear()
{
    m_records.clear();
    m_points.clear();
    m_nextPointNumber = 1;
}

void RecordTable::IndexPoints()
{
    m_points.clear();
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const Record& r = m_records[i];
        if (!r.deleted && r.type == kPoint)
            m_points[r.pointNumber] = static_cast<int>(i) + 1;
    }
}

void RecordTable::Assign(std::vector<Record> records, int nextPointNumber)
{
    m_records = std::move(records);
    m_nextPointNumber = nextPointNumber;
    IndexPoints();
    // The given number is only ever raised: 5 with a live point 9 becomes 10, so AddPoint can't
    // overwrite that point's index entry.
    for (const auto& [number, record] : m_points)
        m_nextPointNumber = std::max(m_nextPointNumber, number + 1);
}

// The next point number is left alone, so numbers handed out since the earlier state are not given
// out again.
void RecordTable::Restore(std::vector<Record> records)
{
    m_records = std::move(records);
    IndexPoints();
}

}  // namespace Zel::terrain
