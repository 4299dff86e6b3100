/*
 * Holds the text format tables by value type and carries out the edits on a layout's field list. A
 * format code has meaning only together with its value type, so the name and pattern lookups first
 * pick a table through RowsOf. AddField passes the new field through NormalizeFormatType, whose
 * ranges repeat the codes of the tables by hand: a new code has to go into both places, or it is
 * replaced by the default of its type. Fields are addressed by ID, which stays the same while
 * positions change, and new IDs are counted up from maxFieldId.
 */
#include "soundvelocity/ascii/Layout.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Zel::Format::ASCII {

namespace {

struct FormatRow {
    int32_t code;
    const char* name;
    const char* pattern;  // latitude pattern for angles
    // Filled for angles, where a longitude needs three digits of degrees and a latitude two;
    // nullptr makes GetFormatPatterns fall back on pattern.
    const char* longitudePattern;
};

constexpr FormatRow kReal[] = {{30, "x", "%.0lf", nullptr},      {31, "x.x", "%.1lf", nullptr},
                               {32, "x.xx", "%.2lf", nullptr},   {33, "x.xxx", "%.3lf", nullptr},
                               {34, "x.xxxx", "%.4lf", nullptr}, {35, "x.xxxxx", "%.5lf", nullptr}};
// Code 24 stands here with "%X" and in kDate with "%x", so a code cannot be looked up without its
// value type.
constexpr FormatRow kTime[] = {{20, "Sec since 1970", "%.2lf", nullptr},
                               {21, "HHMMSS", "%H:%M:%S", nullptr},
                               {24, "Local settings", "%X", nullptr},
                               {100, "HHMMSS", "%H%M%S", nullptr},
                               {101, "HH:MM:SS", "%H:%M:%S", nullptr},
                               {102, "HH/MM/SS", "%H/%M/%S", nullptr},
                               {103, "Seconds since 1970", "%lf", nullptr},
                               {104, "HHMM", "%H%M", nullptr},
                               {105, "HH:MM", "%H:%M", nullptr},
                               {106, "HH/MM", "%H/%M", nullptr}};
constexpr FormatRow kDate[] = {{22, "DDMMYY(YY)", "%d/%m/%Y", nullptr}, {23, "(YY)YYMMDD", "%Y/%m/%d", nullptr},
                               {24, "Local settings", "%x", nullptr},   {50, "DD/MM/YYYY", "%d/%m/%Y", nullptr},
                               {51, "DD-MM-YYYY", "%d-%m-%Y", nullptr}, {52, "DD:MM:YYYY", "%d:%m:%Y", nullptr},
                               {53, "MM/DD/YYYY", "%m/%d/%Y", nullptr}, {54, "MM-DD-YYYY", "%m-%d-%Y", nullptr},
                               {55, "MM:DD:YYYY", "%m:%d:%Y", nullptr}, {56, "YYYY/MM/DD", "%Y/%m/%d", nullptr},
                               {57, "YYYY-MM-DD", "%Y-%m-%d", nullptr}, {58, "YYYY:MM:DD", "%Y:%m:%d", nullptr}};
constexpr FormatRow kValueList[] = {{40, "X,Y", nullptr, nullptr},
                                    {41, "X,Y,Z", nullptr, nullptr},
                                    {42, "Lat,Lon", nullptr, nullptr},
                                    {43, "Lon,Lat", nullptr, nullptr}};
constexpr FormatRow kColour[] = {{200, "Integer", "%d", nullptr},
                                 {201, "A,R,G,B", "%1c,%1c,%1c,%1c", nullptr},
                                 {202, "R,G,B,A", "%1c,%1c,%1c,%1c", nullptr},
                                 {203, "R,G,B", "%1c,%1c,%1c", nullptr},
                                 {204, "EGA (0-15)", "%d", nullptr},
                                 {205, "VGA (0-255)", "%d", nullptr}};
// Codes 12 to 15 carry the same patterns as 156, 157, 150 and 152, the codes
// ConvertLegacyFormatType turns them into. Code 10 has a name but no pattern, so GetFormatPatterns
// leaves it out.
constexpr FormatRow kAngle[] = {{10, "Auto Detect", nullptr, nullptr},
                                {11, "NMEA", "%02d%10.7lf,%1c", "%03d%10.7lf,%1c"},
                                {12, "DMS", "%2d;%02.2d;%08.5lf %1c", "%3d;%02.2d;%08.5lf %1c"},
                                {13, "DMM", "%2d;%010.7lf %1c", "%3d;%010.7lf %1c"},
                                {14, "DDD", "%13.9lf", "%14.9lf"},
                                {15, "Radians", "%12.10lf", "%12.10lf"},
                                {150, "DDD.ddd", "%13.9lf", "%14.9lf"},
                                {151, "DDD.dddH", "%13.9lf %1c", "%14.9lf %1c"},
                                {152, "Radians", "%12.10lf", "%12.10lf"},
                                {153, "Radians Hemisphere", "%12.10lf %1c", "%12.10lf %1c"},
                                {154, "DDD;MM;SS.ss", "%2d;%02.2d;%08.5lf", "%3d;%02.2d;%08.5lf"},
                                {155, "DDD;MM.mm", "%2d;%010.7lf", "%3d;%010.7lf"},
                                {156, "DDD;MM;SS.ssH", "%2d;%02.2d;%08.5lf %1c", "%3d;%02.2d;%08.5lf %1c"},
                                {157, "DDD;MM.mmH", "%2d;%010.7lf %1c", "%3d;%010.7lf %1c"},
                                {158, "DDD:MM:SS.ss", "%2d:%02.2d:%08.5lf", "%3d:%02.2d:%08.5lf"},
                                {159, "DDD:MM.mm", "%2d:%010.7lf", "%3d:%010.7lf"},
                                {160, "DDD:MM:SS.ssH", "%2d:%02.2d:%08.5lf %1c", "%3d:%02.2d:%08.5lf %1c"},
                                {161, "DDD:MM.mmH", "%2d:%010.7lf %1c", "%3d:%010.7lf %1c"},
                                {162, "DDD/MM/SS.ss", "%2d/%02.2d/%08.5lf", "%3d/%02.2d/%08.5lf"},
                                {163, "DDD/MM.mm", "%2d/%010.7lf", "%3d/%010.7lf"},
                                {164, "DDD/MM/SS.ssH", "%2d/%02.2d/%08.5lf %1c", "%3d/%02.2d/%08.5lf %1c"},
                                {165, "DDD/MM.mmH", "%2d/%010.7lf %1c", "%3d/%010.7lf %1c"}};

// Taking the array by reference lets the compiler deduce N, so the row count follows the table
// when rows are added.
template <size_t N>
std::pair<const FormatRow*, size_t> Rows(const FormatRow (&rows)[N])
{
    return {rows, N};
}

std::pair<const FormatRow*, size_t> RowsOf(int32_t valueType)
{
    switch (valueType) {
    case Real: return Rows(kReal);
    case Time: return Rows(kTime);
    case Date: return Rows(kDate);
    case Latitude:
    case Longitude: return Rows(kAngle);
    case ValueList: return Rows(kValueList);
    case Colour: return Rows(kColour);
    // Skip, Integer and Text have no formats; the count of 0 keeps the callers' loops off the null
    // pointer.
    default: return {nullptr, 0};
    }
}

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

const CategoryInfo* CCategoryContainer::Find(int32_t index) const
{
    const auto it = m_categories.find(index);
    return it == m_categories.end() ? nullptr : &it->second;
}

// An ID of -1 asks for a new one. With maxFieldId at 4 such a field gets 5; a field that brings ID
// 9 raises the maximum to 9, so the next new one gets 10. The value type must be set beforehand,
// because it decides which format codes are kept.
void CLayout::AddField(const CField& field)
{
    fields.push_back(field);
    CField& added = fields.back();
    if (added.id == -1)
        added.id = ++maxFieldId;
    else
        maxFieldId = std::max(maxFieldId, added.id);
    added.formatType = NormalizeFormatType(added.valueType, added.formatType);
}

int CLayout::IndexOfField(int32_t id) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// The new field takes the position of the field with beforeId, which moves one place down with all
// that follow. An unknown beforeId inserts nothing and gives -1.
int CLayout::InsertField(const CField& field, int32_t beforeId)
{
    const int at = IndexOfField(beforeId);
    if (at < 0)
        return -1;
    // Inserting may move the whole vector in memory, so the ID is set through the returned
    // iterator and not through an older one.
    auto it = fields.insert(fields.begin() + at, field);
    if (it->id == -1)
        it->id = ++maxFieldId;
    return at;
}

// An unknown ID changes nothing. maxFieldId is not lowered, so the ID of a removed field is not
// given to a later one.
void CLayout::RemoveField(int32_t id)
{
    const int at = IndexOfField(id);
    if (at >= 0)
        fields.erase(fields.begin() + at);
}

// Returns the position of the field after the call: 0 when it is already first, -1 when the ID is
// unknown.
int CLayout::MoveFieldUp(int32_t id)
{
    const int at = IndexOfField(id);
    if (at <= 0)
        return at;
    std::swap(fields[static_cast<size_t>(at)], fields[static_cast<size_t>(at - 1)]);
    return at - 1;
}

int CLayout::MoveFieldDown(int32_t id)
{
    const int at = IndexOfField(id);
    if (at < 0 || at + 1 >= static_cast<int>(fields.size()))
        return at;
    std::swap(fields[static_cast<size_t>(at)], fields[static_cast<size_t>(at + 1)]);
    return at + 1;
}

// Matters for fixed columns alone; a layout with a separator passes at once, as does one without
// fields. The end column is exclusive: fields from 1 to 5 and from 5 to 8 go together, while 1 to
// 5 and 4 to 8 clash at column 4.
bool CLayout::CheckColumns() const
{
    if (separation > 0)
        return true;
    std::set<int64_t> used;
    for (const CField& field : fields) {
        if (field.length <= 0)
            return false;
        // Columns beyond any line length a layout can describe are refused,
        // so a damaged field never marks billions of columns.
        if (static_cast<int64_t>(field.end) - field.start > 100000)
            return false;
        for (int64_t c = field.start; c < field.end; ++c)
            if (!used.insert(c).second)
                return false;
    }
    return true;
}

int32_t CLayout::FieldIdOfCategory(int32_t category) const
{
    for (const CField& field : fields)
        if (field.category == category)
            return field.id;
    return -1;
}

// The result is one character long, "," for 44. A separation of 0 gives a string holding one NUL
// character, not an empty string.
std::string CLayout::SeparationText() const { return std::string(1, static_cast<char>(separation)); }

bool GetFormatNames(int32_t valueType, std::map<int32_t, std::string>& names)
{
    const auto [rows, n] = RowsOf(valueType);
    for (size_t i = 0; i < n; ++i)
        names[rows[i].code] = rows[i].name;
    return !names.empty();
}

bool GetFormatPatterns(int32_t valueType, std::map<int32_t, std::string>& patterns)
{
    if (valueType == ValueList)
        return true;
    const auto [rows, n] = RowsOf(valueType);
    for (size_t i = 0; i < n; ++i) {
        // Longitude prefers its own pattern; latitude and the other types use the common one.
        const char* pattern =
            valueType == Longitude && rows[i].longitudePattern ? rows[i].longitudePattern : rows[i].pattern;
        if (pattern != nullptr)
            patterns[rows[i].code] = pattern;
    }
    return true;
}

// A Real field with code 32 keeps it, but the same code on a Date field becomes 56. Old codes such
// as 12 or 22 count as valid and are not converted here. Types without formats get 0.
int32_t NormalizeFormatType(int32_t valueType, int32_t f)
{
    switch (valueType) {
    case Real: return InRange(f, 30, 35) ? f : 32;
    case Time: return (f == 20 || f == 21 || f == 24 || InRange(f, 100, 106)) ? f : 101;
    case Date: return (f == 22 || f == 23 || f == 24 || InRange(f, 50, 58)) ? f : 56;
    case Latitude:
    case Longitude: return (InRange(f, 11, 15) || InRange(f, 150, 165)) ? f : 156;
    case ValueList: return InRange(f, 40, 43) ? f : 40;
    case Colour: return InRange(f, 200, 205) ? f : 200;
    default: return 0;
    }
}

// Needs no value type, because each old code listed belongs to one type: 12 to 15 to angles, 20
// and 21 to times, 22 and 23 to dates. When the result is false, converted is left untouched, so a
// caller can preset it with the code itself.
bool ConvertLegacyFormatType(int32_t f, int32_t& converted)
{
    switch (f) {
    case 12: converted = 156; return true;
    case 13: converted = 157; return true;
    case 14: converted = 150; return true;
    case 15: converted = 152; return true;
    case 20: converted = 103; return true;
    case 21: converted = 101; return true;
    case 22: converted = 50; return true;
    case 23: converted = 56; return true;
    default: return false;
    }
}

}  // namespace Zel::Format::ASCII
