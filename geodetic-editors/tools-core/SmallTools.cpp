/*
 * Holds the logic behind several small tools that do not depend on each other. The epoch model
 * keeps a decimal year and a calendar date side by side, and its callers decide which one follows
 * the other. The rotation model converts through an attitude matrix, and the resolution model maps
 * 1-based table rows to four stored values. The remaining functions build the leap-second rows and
 * the model file list, whose entries PreselectName and PreselectIndex match to the current file.
 */
#include "geodetic-editors/tools-core/SmallTools.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/geometry/AttMat3D.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "foundation/text/Utc2GpsTable.h"
#include "foundation/text/ZelTime.h"

namespace Zel::GeodeticTools {

namespace {

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF, which a plain char above 127 can be.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Noon lies half a day from either midnight, so a small rounding error in the decimal year cannot
// move DateOfDecimalYear to the neighbouring date.
double DecimalYearAtNoon(const CalendarDate& date)
{
    return CZELTime(date.year, date.month, date.day, 12, 0, 0.0).GetDecimalYear();
}

CalendarDate DateOfDecimalYear(double year)
{
    CZELTime t;
    t.SetFromDecimalYear(year);
    CalendarDate date;
    t.GetDate(date.year, date.month, date.day);
    return date;
}

void ReferenceEpochModel::Load(double storedEpoch)
{
    // A smaller value, such as 0, or a NaN keeps the year already held; the date is still brought
    // in line with it.
    if (storedEpoch >= kMinimumYear)
        m_year = storedEpoch;
    YearToDate();
}

void ReferenceEpochModel::DateToYear()
{
    // A year that lies in the date shown is that date's already (2000.0 is 1 January 2000):
    // it stays, so that the two sides never contradict each other.
    if (DateOfDecimalYear(m_year) != m_date)
        m_year = DecimalYearAtNoon(m_date);
}

void ReferenceEpochModel::YearToDate() { m_date = DateOfDecimalYear(m_year); }

void ReferenceEpochModel::Today(const CalendarDate& todayUtc)
{
    m_date = todayUtc;
    m_year = DecimalYearAtNoon(m_date);
}

bool ReferenceEpochModel::SetYear(double year)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // date does not follow here; that takes a call of YearToDate.
    if (!(year >= kMinimumYear && year <= kMaximumYear))
        return false;
    m_year = year;
    return true;
}

std::string ReferenceEpochModel::YearText(int resolutionGeo) const
{
    return FormatDoubleTrimZeros(m_year, std::max(resolutionGeo, 4));
}

int RotationAnglesModel::MiddleAngle(std::int32_t order)
{
    // HPR and RPH turn about the pitch axis second, HRP and PRH about the roll axis.
    const std::int32_t o = CheckedOrder(order);
    return o == 0 || o == 2 ? 1 : 0;
}

void RotationAnglesModel::Convert()
{
    CAttMat3D matrix;
    matrix.SetAngles(input.roll, input.pitch, input.heading, CheckedOrder(inputOrder));
    output.heading = input.heading;
    const double reference = input.heading;
    matrix.GetAngles(&output.roll, &output.pitch, &output.heading, &reference, CheckedOrder(outputOrder));
}

// The former output becomes the input and is converted again, so the new output may differ from
// the angles first entered. A middle angle beyond 90 degrees, for instance, comes back as other
// angles for the same attitude.
void RotationAnglesModel::Swap()
{
    std::swap(inputOrder, outputOrder);
    std::swap(input, output);
    Convert();
}

std::vector<std::pair<std::string, std::int32_t>> ResolutionModel::Choices()
{
    std::vector<std::pair<std::string, std::int32_t>> choices;
    for (std::int32_t v = 1; v <= 6; ++v)
        choices.emplace_back(FormatString("%d", v), v);
    return choices;
}

void ResolutionModel::EndEdit(int row, int column, const std::string& cellText)
{
    // Rows count from 1 while m_values counts from 0, so row 2 writes m_values[1]. Text that
    // matches no choice, such as "7", leaves the old value in place.
    if (row < 1 || row > 4 || column == -1)
        return;
    for (const auto& [text, data] : Choices())
        if (Lower(text) == Lower(cellText)) {
            m_values[static_cast<std::size_t>(row - 1)] = data;
            return;
        }
}

std::string ResolutionModel::CellText(int row) const
{
    return row >= 1 && row <= 4 ? FormatString("%d", m_values[static_cast<std::size_t>(row - 1)]) : std::string();
}

std::vector<LeapSecondRow> LeapSecondRows(const CUTC2GPSTable& table)
{
    std::vector<LeapSecondRow> rows;
    for (const CUTC2GPSTable::UTC2GPSEntry& e : table.Entries()) {
        const CZELTime from(SystemTimeToDateTime(e.ValidFrom));
        // The seconds are rounded to a whole number for display, so 18.0 reads "18 sec". Rows keep
        // the order of the table.
        rows.push_back({FormatString("%.0lf sec", e.Seconds), from.ToSimpleString() + " UTC"});
    }
    return rows;
}

std::vector<ModelFileEntry> ListModelFiles(const std::filesystem::path& folder, const std::string& extension)
{
    namespace fs = std::filesystem;
    std::vector<ModelFileEntry> entries;
    std::string wanted = Lower(extension);
    if (!wanted.empty() && wanted.front() == '.')
        wanted.erase(0, 1);
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code forms keep a missing or unreadable folder from throwing. An error ends the
    // loop, and the names found up to then are still listed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const fs::path& p = it->path();
        std::string ext = Lower(p.extension().string());
        if (!ext.empty())
            ext.erase(0, 1);
        // Both sides are in lower case and without a dot, so ".ABC" and "abc" ask for the same
        // files. An empty extension matches files that have none.
        if (ext == wanted)
            names.push_back(p.filename().string());
    }
    // Directory order is unspecified, so names are sorted before they are numbered. The comparison
    // is by byte value, which puts "Z" before "a".
    std::sort(names.begin(), names.end());
    std::int32_t data = 1;
    for (const std::string& name : names)
        entries.push_back({name, data++});
    if (entries.empty())
        entries.push_back({kNoFilesFound, -1});
    return entries;
}

std::string GeoidFolderText(const std::string& folder, const std::string& extension)
{
    std::string ext = extension;
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    const std::string files = "line database (*." + ext + ", one or three survey lines with height values)";
    std::string text;
    std::error_code ec;
    // The empty folder is handled first, as it means that no project is open. A folder that cannot
    // be queried gives the same text as one that does not exist.
    if (folder.empty())
        text = "No project is open, so there is no Geoid folder to look in. Start Tamsora with a project "
               "(tamsora --project <project settings file>) and copy the model's " +
               files + " into the Geoid folder of that project.";
    else if (!std::filesystem::is_directory(folder, ec))
        text = "Looked in the project's Geoid folder " + folder +
               ", which does not exist yet. To add a model, "
               "create the folder and copy the model's " +
               files + " into it.";
    else
        text = "Looked in the project's Geoid folder " + folder + ". To add a model, copy its " + files +
               " into this folder.";
    return text + " Geoid grids such as EGM96, which comes with Tamsora, are chosen from the list of geoid "
                  "models, not here.";
}

std::string PreselectName(const std::string& currentFile, const std::string& extension)
{
    // The folder part goes first, so a dot in a folder name is never taken for the extension. Only
    // the last dot counts after that: "x.y/Line.A.old" with "new" becomes "Line.A.new".
    const std::size_t slash = currentFile.find_last_of("/\\");
    std::string name = slash == std::string::npos ? currentFile : currentFile.substr(slash + 1);
    if (extension.empty())
        return name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return extension.front() == '.' ? name + extension : name + "." + extension;
}

int PreselectIndex(const std::vector<ModelFileEntry>& entries, const std::string& name)
{
    if (entries.empty())
        return -1;
    const std::string wanted = Lower(name);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Lower(entries[i].name).rfind(wanted, 0) == 0)
            return static_cast<int>(i);
    return 0;
}

}  // namespace Zel::GeodeticTools
