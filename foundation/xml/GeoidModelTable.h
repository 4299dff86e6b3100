#pragma once
// GeoidModelTable: the geoid and height-model catalogue "GEOIDMODELS.xml"
// read into a flat table, one row of numbered text columns per accepted
// model record, in file order.
#include "foundation/xml/XmlReader.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class GeoidModelRow {
public:
    // The column's text; empty when absent.
    std::string Get(int32_t column) const;
    // Column 0 as a decimal integer; 0 when it does not parse.
    int32_t GetId() const;
    // Replaces the column's text or appends the column.
    void Set(int32_t column, const std::string& text);
    void Clear() { m_columns.clear(); }
    const std::vector<std::pair<int32_t, std::string>>& Columns() const { return m_columns; }

private:
    std::vector<std::pair<int32_t, std::string>> m_columns;
};

class GeoidModelTable {
public:
    enum Column : int32_t {
        kId = 0,
        kGeoidName = 1,
        kStatus = 2,
        kEpsg = 4,
        kMethod = 6,
        kFileDatum = 7,
        kDatumName = 11,
        kGeoidFile = 14,
        kFileOption = 15,
        kFileUnit = 16,
        kCalcOption = 18,
        kMask = 20,
        kStDev = 26,
        kModelKind = 27,
    };

    // An empty path, a file that cannot be opened or one without a catalogue
    // give an empty table; a malformed file gives the rows before the fault.
    explicit GeoidModelTable(const std::filesystem::path& path);

    // The next accepted record below the reader's position; false when none.
    static bool ReadRow(Zel::xml::reader& reader, GeoidModelRow& row);
    // The column of a record attribute or child element name; -1 for others.
    static int32_t ColumnOf(const std::string& name);

    const std::vector<GeoidModelRow>& Rows() const { return m_rows; }
    std::size_t size() const { return m_rows.size(); }
    const GeoidModelRow& operator[](std::size_t index) const { return m_rows[index]; }

private:
    std::vector<GeoidModelRow> m_rows;
};
