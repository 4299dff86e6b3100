#pragma once
// The outputs of the test of geodetic parameters besides its fields: the text
// and HTML reports of the current test point, the file they go to, and the
// conversion of coordinate files line by line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zel::GeodeticTools {

// One side of a report: the texts of the dialog's lists, edits and results.
struct ReportSide {
    bool onSurveyDatum = true;
    std::string datum, option, vertical, level, offset, projection;
    std::string latitude, longitude, height;
    std::string easting, northing, gridHeight;
    std::string scaleEasting, scaleNorthing;
    std::string mwlm, convergence, convergenceAngle;
    std::string x, y, z;
    std::string latA, lonA, latB, lonB;  // report formats A and B
};

struct ReportData {
    std::string banner;    // product - company - country
    std::string dateTime;  // local date and time
    std::string databasePath;
    std::string unitName;  // the coordinate unit
    std::string applicationName, productName, companyName, versionText;
    std::int32_t predefinedKind = 0;  // of the height settings: 0 none, 1 state plane, 2 predefined, 3 GML
    std::string predefinedType, predefinedName, predefinedZone, predefinedText;
    std::int32_t coordinateKind = 0;
    std::string angleFormatText, angleUnitName;
    ReportSide source, target;
};

// The header's predefined system from its catalogue entry (none: not found):
// its name, "Zone %d" of a zone number of 1 or more, and the two joined by " / ".
void SetPredefinedSystem(ReportData& data, const std::string* name, std::int32_t zone);

// The text report of one test point (lines ended by "\n").
std::string TextReport(const ReportData& data);

// The report template: the elements by id that the report fills.
const std::string& HtmlReportTemplate();
// The template filled for one test point; `printing` leaves the page break off.
std::string FillHtmlReport(const ReportData& data, bool printing);

// Reports go to one file while the dialog is open. An HTML file (by its
// extension, .htm or .html in any case) holds one document: every save
// rewrites it with all reports so far, each report a section of its body,
// through Zel::ReplaceFileContent. A text file is appended to through
// Zel::AppendFileContent; a failed append adds nothing.
class ReportFile {
public:
    // Creates (truncates) the file; false when it cannot be written (LastError says why).
    bool Open(const std::string& path);
    bool IsOpen() const { return m_open; }
    bool IsHtml() const { return m_html; }
    const std::string& Path() const { return m_path; }
    // Appends one report; false when the file is not open or the write fails (LastError says why).
    bool Append(const ReportData& data);
    void Close()
    {
        m_open = false;
        m_sections.clear();
    }
    // Why the last Open or Append failed.
    const std::string& LastError() const { return m_error; }

private:
    bool m_open = false, m_html = false;
    std::string m_path;
    std::string m_error;
    std::vector<std::string> m_sections;
};

// True for a path whose extension is .htm or .html (no case).
bool IsHtmlReportPath(const std::string& path);

// Up to three numbers of a coordinate line: tokens that do not start a number
// (a point name such as "P12") are skipped; missing numbers are 0.
std::array<double, 3> ParseCoordinateLine(const std::string& line);
// "<input without extension>.geo.txt".
std::string ConvertedFilePath(const std::string& inputPath);

struct FileConversionResult {
    bool opened = false;
    std::size_t lines = 0, failed = 0;
    std::string error;  // why the input could not be read or the output not written
};
// Converts every line of the input into a line of the output; a line the
// set-up cannot convert is written as "N/A" and counted.
FileConversionResult
ConvertCoordinateFile(const std::string& inputPath, const std::string& outputPath,
                      const std::function<std::optional<std::string>(double, double, double)>& convert);

}  // namespace Zel::GeodeticTools
