/*
 * Streams the catalogue through the pull reader and keeps the accepted records as rows of numbered
 * text columns. The constructor moves to the GEOIDMODELS tag and calls ReadRow until it returns
 * false, copying one reused row each time. ReadRow filters records by id, then takes columns from
 * attributes and child elements, with ColumnOf turning names into numbers. The reader's depth
 * tells it where a record ends.
 */
#include "foundation/xml/GeoidModelTable.h"

#include <charconv>
#include <fstream>

namespace {

// The whole text, blanks around it aside, as a decimal integer; 0 otherwise.
int32_t ParseId(const std::string& text)
{
    auto begin = text.find_first_not_of(" \t\r\n");
    auto end = text.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
    // here.
    if (*first == '+')
        ++first;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Parsing must reach the end of the trimmed text: " 42 " gives 42, while "12a" and a value too
    // large for int32_t give 0.
    if (ec != std::errc() || ptr != last)
        return 0;
    return value;
}

}  // namespace

std::string GeoidModelRow::Get(int32_t column) const
{
    for (const auto& [key, text] : m_columns)
        if (key == column)
            return text;
    return {};
}

int32_t GeoidModelRow::GetId() const { return ParseId(Get(GeoidModelTable::kId)); }

void GeoidModelRow::Set(int32_t column, const std::string& text)
{
    for (auto& [key, value] : m_columns) {
        if (key == column) {
            value = text;
            return;
        }
    }
    m_columns.emplace_back(column, text);
}

GeoidModelTable::GeoidModelTable(const std::filesystem::path& path)
{
    if (path.empty())
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return;
    Zel::xml::reader reader(file);
    reader.find_element("GEOIDMODELS");
    GeoidModelRow row;
    while (ReadRow(reader, row))
        m_rows.push_back(row);
}

int32_t GeoidModelTable::ColumnOf(const std::string& name)
{
    static const std::pair<const char*, int32_t> kColumns[] = {
        {"id", kId},
        {"GeoidName", kGeoidName},
        {"status", kStatus},
        {"epsg", kEpsg},
        {"method", kMethod},
        {"FileDatum", kFileDatum},
        {"DatumName", kDatumName},
        {"GeoidFile", kGeoidFile},
        {"FileOption", kFileOption},
        {"FileUnit", kFileUnit},
        {"CalcOption", kCalcOption},
        {"Mask", kMask},
        {"StDev", kStDev},
    };
    for (const auto& [text, column] : kColumns)
        if (name == text)
            return column;
    return -1;
}

bool GeoidModelTable::ReadRow(Zel::xml::reader& reader, GeoidModelRow& row)
{
    row.Clear();
    std::string id;
    int32_t number = 0;
    for (;;) {
        // The end tag of a root at depth 1 brings the depth to 0 and ends the search. After a
        // rejected record the next start tag is tried, whatever its depth, so that record's
        // children are examined too.
        if (!reader.next_element(1))
            return false;
        if (!reader.try_get_attribute("id", id) || id == "0" || id == "1" || id == "1000")
            continue;
        number = ParseId(id);
        // An id that does not parse arrives as 0 and fails both ranges, as do 999 and 1000.
        if ((number >= 2 && number <= 998) || (number >= 1001 && number <= 1998))
            break;
    }
    row.Set(kModelKind, number <= 998 ? "Geoid_Height_Model" : "Height_Correction_Model");
    row.Set(kId, id);
    std::string value;
    for (const char* name : {"epsg", "method", "status"})
        if (reader.try_get_attribute(name, value))
            row.Set(ColumnOf(name), value);

    // For a record at depth 2 the children start at depth 3, and the record's own end tag lowers
    // the depth to 1, which ends the loop.
    const int depth = reader.depth();
    while (reader.next_element(depth)) {
        std::string name = reader.local_name();
        if (name.empty())
            continue;
        std::string text = reader.read_text();
        int32_t column = ColumnOf(name);
        // The id comes from the record's attribute only.
        if (!text.empty() && column > kId)
            row.Set(column, text);
    }
    // A record that the input broke off inside is not a row.
    if (reader.depth() >= depth) {
        row.Clear();
        return false;
    }
    return true;
}
