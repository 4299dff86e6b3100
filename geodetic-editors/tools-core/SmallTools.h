#pragma once
// The Qt-free state of the small geodetic tools of the main window: the
// reference-epoch and rotation-angle calculators, the display resolutions,
// the leap-second rows of the UTC-to-GPS dialog and the file list of the
// height model line database.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class CUTC2GPSTable;

namespace Zel::GeodeticTools {

// ---- Reference epoch --------------------------------------------------------

struct CalendarDate {
    int year = 2000, month = 1, day = 1;
    bool operator==(const CalendarDate&) const = default;
};

// The decimal year of a date at 12:00:00.000.
double DecimalYearAtNoon(const CalendarDate& date);
// The calendar date of a decimal year.
CalendarDate DateOfDecimalYear(double year);

class ReferenceEpochModel {
public:
    static constexpr double kMinimumYear = 1900.0;
    static constexpr double kMaximumYear = 9999.0;

    // A stored "DatumEpoch" of 1900 or more replaces the default 2000; the date follows the year.
    void Load(double storedEpoch);
    double Save() const { return m_year; }

    // The shown date at noon to the year; a year within the shown date stays as it is.
    void DateToYear();
    void YearToDate();  // the year to the shown date
    void Today(const CalendarDate& todayUtc);

    // The year as edited; false (nothing changed) outside 1900 to 9999.
    bool SetYear(double year);
    void SetDate(const CalendarDate& date) { m_date = date; }
    double Year() const { return m_year; }
    const CalendarDate& Date() const { return m_date; }
    // The year with at least "Resolution Geo" decimals and never fewer than 4.
    std::string YearText(int resolutionGeo) const;

private:
    double m_year = 2000.0;
    CalendarDate m_date;
};

// ---- Rotation angles -----------------------------------------------------------

// Rotation orders in list order; the item data is the index.
inline constexpr std::array<const char*, 4> kRotationOrderNames = {"HPR", "HRP", "RPH", "PRH"};

struct RotationAngles {
    double roll = 0.0, pitch = 0.0, heading = 0.0;
};

class RotationAnglesModel {
public:
    std::int32_t inputOrder = 0;
    std::int32_t outputOrder = 2;
    RotationAngles input, output;

    // The input angles in the input order to the output angles in the output
    // order, through the attitude matrix (the input heading guides the singular case).
    void Convert();
    // Exchanges the two sides (orders and angles) and converts.
    void Swap();
    // Roll and pitch -180..180, heading -180..360; the angle of the middle rotation of an
    // order (MiddleAngle: 0 roll, 1 pitch) -90..90, beyond which the angles name the
    // attitude of other angles and convert to those.
    static bool RollInRange(double v) { return v >= -180.0 && v <= 180.0; }
    static int MiddleAngle(std::int32_t order);
    static bool MiddleInRange(double v) { return v >= -90.0 && v <= 90.0; }
    static bool HeadingInRange(double v) { return v >= -180.0 && v <= 360.0; }
    // An order code outside 0..3 becomes the first order.
    static std::int32_t CheckedOrder(std::int32_t order) { return order >= 0 && order <= 3 ? order : 0; }
};

// ---- Resolutions ---------------------------------------------------------------

inline constexpr std::array<const char*, 4> kResolutionLabels = {"Geodetic Parameters", "Angle Parameters",
                                                                 "Length Parameters", "Speed Parameters"};

class ResolutionModel {
public:
    explicit ResolutionModel(const std::array<std::int32_t, 4>& values) : m_values(values) {}
    // The choices of a value cell: "1" to "6", item data 1 to 6.
    static std::vector<std::pair<std::string, std::int32_t>> Choices();
    // End of an edit in (row, column): rows 1 to 4 take the item data of the
    // choice whose text equals the cell text (no case); -1 and other rows do nothing.
    void EndEdit(int row, int column, const std::string& cellText);
    std::string CellText(int row) const;
    const std::array<std::int32_t, 4>& Values() const { return m_values; }

private:
    std::array<std::int32_t, 4> m_values;
};

// ---- Leap seconds ---------------------------------------------------------------

struct LeapSecondRow {
    std::string seconds;    // "%.0lf sec"
    std::string validFrom;  // "%s UTC"
};
std::vector<LeapSecondRow> LeapSecondRows(const CUTC2GPSTable& table);

// ---- Height model line database ---------------------------------------------

inline constexpr const char* kNoFilesFound = "No Files Found";

struct ModelFileEntry {
    std::string name;
    std::int32_t data = -1;  // 1, 2, ... in list order; -1 the "No Files Found" entry
};
// The regular files of `folder` whose extension is `extension` (no dot, compared
// without case), sorted by name; one "No Files Found" entry when there are none.
// The process's current folder is never changed.
std::vector<ModelFileEntry> ListModelFiles(const std::filesystem::path& folder, const std::string& extension);
// What the dialog tells under its list: the folder it looks in (the Geoid folder of
// the project; none without a project) and how a model file gets there.
std::string GeoidFolderText(const std::string& folder, const std::string& extension);
// The current file's name (either separator) without its extension, with the given one.
std::string PreselectName(const std::string& currentFile, const std::string& extension);
// The first entry that begins with the name (no case), else 0; -1 for an empty list.
int PreselectIndex(const std::vector<ModelFileEntry>& entries, const std::string& name);

}  // namespace Zel::GeodeticTools
