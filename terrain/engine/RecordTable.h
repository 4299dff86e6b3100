#pragma once
// The records of a terrain project, numbered from 1, with the index of point numbers to
// their records. A deleted record keeps its number until the project is compressed.
#include "terrain/engine/EngineTypes.h"

#include <map>
#include <vector>

namespace Zel::terrain {

class RecordTable {
public:
    int Count() const { return static_cast<int>(m_records.size()); }
    // The record of that number unless it is deleted; null otherwise.
    Record* Live(int record);
    const Record* Live(int record) const;
    // Any record by its number, deleted or not (1..Count()).
    Record& At(int record) { return m_records[static_cast<std::size_t>(record - 1)]; }
    const Record& At(int record) const { return m_records[static_cast<std::size_t>(record - 1)]; }
    const std::vector<Record>& All() const { return m_records; }

    // Appends a record; returns its number.
    int Add(Record r);
    // Appends a point record under the next point number; returns its record number.
    int AddPoint(Record r);
    // Marks a record deleted; a point leaves the index.
    void Delete(Record& r);
    // Marks every record of a layer deleted and moves the records of later layers down one.
    void EraseLayer(int layer);
    // Drops deleted records at the end and empties the others.
    void Compress();

    int NextPointNumber() const { return m_nextPointNumber; }
    // The record of a point number (its sign ignored); 0 when none.
    int PointRecord(int number) const;
    bool HasPoint(int number) const { return m_points.count(number) > 0; }

    // The vertices of a SET (its control points) or PLINE, with each element's radius.
    int ComputePolyseg(int record, Polyseg& out) const;

    void Clear();
    // Takes the records of a project file; the next point number passes every point's.
    void Assign(std::vector<Record> records, int nextPointNumber);
    // Takes back an earlier state of the records.
    void Restore(std::vector<Record> records);

private:
    void IndexPoints();

    std::vector<Record> m_records;
    std::map<int, int> m_points;  // point number -> record
    int m_nextPointNumber = 1;
};

}  // namespace Zel::terrain
