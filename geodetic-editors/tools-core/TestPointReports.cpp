/*
 * Turns one filled ReportData into a plain-text or an HTML report, collects such reports in a
 * file, and runs a coordinate file through a caller's conversion line by line. The text path joins
 * labelled lines, with SideLines writing both the source and the target. The HTML path copies a
 * template and sets its elements by id, with FillSide serving both sides through an id prefix.
 * ReportFile picks the path from the file extension when it is opened, so Open has to succeed
 * before Append can write.
 */
#include "geodetic-editors/tools-core/TestPointReports.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls/core/HtmlElements.h"
#include "foundation/text/StringFunctions.h"
#include "platform/FileReplace.h"

namespace Zel::GeodeticTools {

namespace {

using Zel::Controls::SetHtmlElementText;
using Zel::Controls::SetHtmlElementTextTrimmed;

// Pads on the left to 30 characters, so "12.5" gets 26 blanks before it. Longer text is not cut
// and pushes the end of its line to the right.
std::string Right30(const std::string& text) { return FormatString("%30s", text.c_str()); }

std::string Line(const char* label, const std::string& value)
{
    return std::string(label) + ": " + Right30(value) + " \n";
}

const char* const kRule = "-------------------------- \n";

// The labels are padded to one common length so that the colons line up; a new label needs the
// same padding.
void SideLines(std::string& out, const ReportSide& s, bool isSource)
{
    out += "\n";
    out += Line(isSource ? "Source Datum             " : "Target Datum             ", s.datum);
    out += Line("Datum Shift              ", s.option);
    out += "\n";
    out += Line("Vertical Datum           ", s.vertical);
    out += Line("Height Level             ", s.level);
    out += Line("Height Offset            ", s.offset);
    out += "\n";
    out += Line("Projection Grid          ", s.projection);
    out += "\n";
    out += Line("Latitude                 ", s.latitude);
    out += Line("Longitude                ", s.longitude);
    out += Line("Height                   ", s.height);
    out += "\n";
    // The target prints its grid block whatever its datum, the source just when it is on the
    // survey datum.
    if (!isSource || s.onSurveyDatum) {
        out += Line("Easting                  ", s.easting);
        out += Line("Northing                 ", s.northing);
        out += Line("Height                   ", s.gridHeight);
        out += "\n";
    }
    out += Line("MWLM Height              ", s.mwlm);
    out += "\n";
    // Unlike the grid block, this depends on the datum alone, so a target off the survey datum
    // shows easting and northing but no convergence.
    if (s.onSurveyDatum) {
        out += Line("Convergence              ", s.convergence);
        out += "\n";
    }
    out += Line("ECEF X                   ", s.x);
    out += Line("ECEF Y                   ", s.y);
    out += Line("ECEF Z                   ", s.z);
    out += "\n";
}

// "UTM (north)" becomes "UTM ", with the blank before the parenthesis kept; text without a
// parenthesis comes back whole.
std::string UpToParenthesis(const std::string& text)
{
    const std::size_t p = text.find('(');
    return p == std::string::npos ? text : text.substr(0, p);
}

// The prefix p selects the side: "Source" fills "Source_Datum", "Target" fills "Target_Datum". The
// template's ids must therefore match p plus these suffixes.
void FillSide(std::string& html, const std::string& p, const ReportSide& s)
{
    Zel::Controls::ShowHtmlElement(html, p + "_Section", true);
    SetHtmlElementTextTrimmed(html, p + "_Datum", s.datum);
    SetHtmlElementTextTrimmed(html, p + "_GeoShift", "");
    SetHtmlElementTextTrimmed(html, p + "_CartShift", "");
    SetHtmlElementTextTrimmed(html, p + "_GridShift", "");
    SetHtmlElementTextTrimmed(html, p + "_DatumShift", s.option);
    SetHtmlElementTextTrimmed(html, p + "_Height", s.vertical);
    SetHtmlElementTextTrimmed(html, p + "_Reduct", s.level);
    SetHtmlElementTextTrimmed(html, p + "_Offset", s.offset);
    SetHtmlElementTextTrimmed(html, p + "_Projection", UpToParenthesis(s.projection));
    SetHtmlElementTextTrimmed(html, p + "_GridE", s.easting);
    SetHtmlElementTextTrimmed(html, p + "_GridN", s.northing);
    SetHtmlElementTextTrimmed(html, p + "_GridH", s.gridHeight);
    // Off the survey datum the scales are blanked here, while the convergence below is passed on
    // as it stands.
    SetHtmlElementTextTrimmed(html, p + "_ScaleE", s.onSurveyDatum ? s.scaleEasting : std::string());
    SetHtmlElementTextTrimmed(html, p + "_ScaleN", s.onSurveyDatum ? s.scaleNorthing : std::string());
    SetHtmlElementTextTrimmed(html, p + "_LatDeg", s.latA);
    SetHtmlElementTextTrimmed(html, p + "_LonDeg", s.lonA);
    SetHtmlElementTextTrimmed(html, p + "_LatDMS", s.latB);
    SetHtmlElementTextTrimmed(html, p + "_LonDMS", s.lonB);
    SetHtmlElementTextTrimmed(html, p + "_GeoHgt", s.height);
    SetHtmlElementTextTrimmed(html, p + "_MSL", s.mwlm);
    SetHtmlElementTextTrimmed(html, p + "_ConvDeg", s.convergence);
    SetHtmlElementTextTrimmed(html, p + "_ConvDMS", s.convergenceAngle);
    SetHtmlElementTextTrimmed(html, p + "_CartX", s.x);
    SetHtmlElementTextTrimmed(html, p + "_CartY", s.y);
    SetHtmlElementTextTrimmed(html, p + "_CartZ", s.z);
}

std::string LowerCase(std::string text)
{
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void SetPredefinedSystem(ReportData& data, const std::string* name, std::int32_t zone)
{
    // A null name changes just the display text; predefinedName and predefinedZone keep what they
    // held.
    if (!name) {
        data.predefinedText = "Unknown Predefined System";
        return;
    }
    data.predefinedName = *name;
    data.predefinedText = *name;
    if (zone >= 1) {
        data.predefinedZone = "Zone " + std::to_string(zone);
        data.predefinedText += " / " + data.predefinedZone;
    }
}

std::string TextReport(const ReportData& d)
{
    std::string out = "\n";
    out += kRule;
    out += d.banner + " \n";
    out += kRule;
    out += "Test Geodetical Parameters \n";
    out += kRule;
    out += d.dateTime + " \n";
    out += kRule;
    out += "\n";
    out += "Database                 : " + d.databasePath + " \n";
    out += "\n";
    out += "Coordinate Unit          : " + d.unitName + " \n";
    out += "\n";
    out += kRule;
    out += "Source Datum And Positions \n";
    out += kRule;
    SideLines(out, d.source, true);
    out += kRule;
    out += "Target Datum And Positions \n";
    out += kRule;
    SideLines(out, d.target, false);
    out += "\n";
    return out;
}

const std::string& HtmlReportTemplate()
{
    // Built once, on the first call. The included file has to expand to an expression that can
    // initialise the string.
    static const std::string html =
#include "ReportTemplate.inc"
        ;
    return html;
}

std::string FillHtmlReport(const ReportData& d, bool printing)
{
    // Works on a copy, so the shared template stays unfilled for the next report.
    std::string html = HtmlReportTemplate();
    SetHtmlElementText(html, "hfName", d.applicationName);
    SetHtmlElementText(html, "hfCompany", d.companyName);
    SetHtmlElementText(html, "hfSoftware", d.productName);
    SetHtmlElementText(html, "hfVersion", d.versionText);
    Zel::Controls::ShowHtmlElement(html, "Header_Section", true);
    SetHtmlElementText(html, "Header_Database", d.databasePath);
    if (d.predefinedKind == 0) {
        SetHtmlElementText(html, "Header_PCS", "");
        Zel::Controls::ShowHtmlElement(html, "Header_PCS", false);
    } else {
        Zel::Controls::ShowHtmlElement(html, "Header_PCS", true);
        SetHtmlElementTextTrimmed(html, "Header_SysType", d.predefinedType);
        SetHtmlElementTextTrimmed(html, "Header_SysName", d.predefinedName);
        SetHtmlElementTextTrimmed(html, "Header_SysZone", d.predefinedZone);
        SetHtmlElementTextTrimmed(html, "Header_Predefined", d.predefinedText);
    }
    // Only 0 and 2 are told apart; 1 and any other value read as local grid.
    const char* kind = d.coordinateKind == 0   ? "Geographical Coordinates"
                       : d.coordinateKind == 2 ? "ECEF Cartesian Coordinates"
                                               : "Local Grid Coordinates";
    SetHtmlElementTextTrimmed(html, "Header_Coordinates",
                              std::string(kind) + " / " + d.unitName + " / " + d.angleUnitName);
    FillSide(html, "Source", d.source);
    FillSide(html, "Target", d.target);
    if (!printing)
        Zel::Controls::SetHtmlPageBreakBefore(html, "Target_Break", true);
    return html;
}

// Only the last extension counts: "a.HTML" is HTML, "a.html.txt" is text.
bool IsHtmlReportPath(const std::string& path)
{
    const std::string ext = LowerCase(std::filesystem::path(path).extension().string());
    return ext == ".htm" || ext == ".html";
}

bool ReportFile::Open(const std::string& path)
{
    // The file is emptied before any member changes, so after a failed Open a report file opened
    // earlier stays in use with its sections.
    try {
        Zel::ReplaceFileContent(path, {});
    } catch (const Zel::FileException& e) {
        m_error = e.what();
        return false;
    }
    m_error.clear();
    m_path = path;
    m_html = IsHtmlReportPath(path);
    m_open = true;
    m_sections.clear();
    return true;
}

// Success does not clear m_error, so LastError tells about this call only after it returned false.
bool ReportFile::Append(const ReportData& data)
{
    if (!m_open) {
        m_error = "no report file is open";
        return false;
    }
    if (!m_html) {
        try {
            Zel::AppendFileContent(m_path, TextReport(data));
        } catch (const Zel::FileException& e) {
            m_error = e.what();
            return false;
        }
        return true;
    }
    // One document: the head of the first report, the bodies of all of them.
    const std::string filled = FillHtmlReport(data, false);
    // Searching for '>' from "<body" onwards skips the tags of the head and keeps the body tag's
    // attributes in the head part. The template must contain both the opening and the closing body
    // tag, since the cuts below rely on these positions.
    const std::size_t bodyStart = filled.find('>', filled.find("<body")) + 1;
    const std::size_t bodyEnd = filled.rfind("</body>");
    m_sections.push_back(filled.substr(bodyStart, bodyEnd - bodyStart));
    // Head and tail are taken from the report being added; m_sections supplies the bodies in the
    // order they were appended, this one last.
    std::string document = filled.substr(0, bodyStart);
    for (const std::string& section : m_sections)
        document += section;
    document += filled.substr(bodyEnd);
    try {
        Zel::ReplaceFileContent(m_path, document);
    } catch (const Zel::FileException& e) {
        m_error = e.what();
        // Takes the unsaved section out again, so that a repeated Append does not write it twice.
        m_sections.pop_back();
        return false;
    }
    return true;
}

// Numbers fill the result from the front, and skipped tokens leave no gap: "P12 4.5;6" gives 4.5,
// 6, 0. A comma separates, so "4,5" gives 4 and 5.
std::array<double, 3> ParseCoordinateLine(const std::string& line)
{
    std::array<double, 3> values{0.0, 0.0, 0.0};
    std::size_t count = 0, i = 0;
    const auto separator = [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ';'; };
    while (i < line.size() && count < 3) {
        while (i < line.size() && separator(line[i]))
            ++i;
        if (i >= line.size())
            break;
        const char* start = line.c_str() + i;
        char* end = nullptr;
        double v = 0.0;
        // Without this test strtod would also accept words such as "nan" or "inf" as numbers.
        if (std::string_view("0123456789+-.").find(line[i]) != std::string_view::npos) {
            errno = 0;
            v = std::strtod(start, &end);
        }
        // The number must reach the end of its token: in "12abc" strtod stops at 'a', so the whole
        // token is skipped and 12 is not used.
        if (end && end != start && (*end == '\0' || separator(*end))) {
            values[count++] = v;
            i += static_cast<std::size_t>(end - start);
        } else {
            // The character at i is no separator here, so this moves on by at least one and the
            // outer loop ends.
            while (i < line.size() && !separator(line[i]))
                ++i;
        }
    }
    return values;
}

// Only the last extension goes: "site.v2.xyz" becomes "site.v2.geo.txt".
std::string ConvertedFilePath(const std::string& inputPath)
{
    std::filesystem::path p(inputPath);
    p.replace_extension();
    return p.string() + ".geo.txt";
}

FileConversionResult
ConvertCoordinateFile(const std::string& inputPath, const std::string& outputPath,
                      const std::function<std::optional<std::string>(double, double, double)>& convert)
{
    FileConversionResult result;
    std::ifstream in(inputPath, std::ios::binary);
    if (!in) {
        result.error = inputPath + " cannot be read: " + std::strerror(errno);
        return result;
    }
    std::string text;
    for (std::string line; std::getline(in, line);) {
        // Binary reading leaves the '\r' of "\r\n" line ends in place, so it is removed here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A blank line is not skipped: it is converted as 0, 0, 0, which keeps output line n
        // matched to input line n.
        const std::array<double, 3> v = ParseCoordinateLine(line);
        const std::optional<std::string> out = convert(v[0], v[1], v[2]);
        ++result.lines;
        if (!out)
            ++result.failed;
        text += (out ? *out : std::string("N/A")) + "\n";
    }
    try {
        // The output is written in one go after the last conversion. If that fails, the counts
        // stay filled in although opened is false.
        Zel::ReplaceFileContent(outputPath, text);
    } catch (const Zel::FileException& e) {
        result.error = e.what();
        return result;
    }
    // Set only once the output is written, so it stands for the whole run; an empty input also
    // gets here, with zero lines.
    result.opened = true;
    return result;
}

}  // namespace Zel::GeodeticTools
