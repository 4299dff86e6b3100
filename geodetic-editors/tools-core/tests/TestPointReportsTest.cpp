// The text and HTML reports of a test point, the report file, and the
// conversion of coordinate files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "geodetic-editors/tools-core/TestPointReports.h"
#include "geodetic-editors/tools-core/tests/ToolTestSupport.h"
#include "tamsora/TestPaths.h"
#include "tamsora/WriteFault.h"

using namespace Zel::GeodeticTools;
namespace fs = std::filesystem;

namespace {

// Resolves under the source tree, so a rewrite with the update variable set lands in the same
// files that the comparison reads.
fs::path Golden(const char* name)
{
    return fs::path(TamsoraTest::SourceDir()) / "geodetic-editors/tools-core/tests/golden" / name;
}

// Set TAMSORA_UPDATE_GOLDEN to rewrite the golden files from the current output.
void ExpectGolden(const std::string& text, const char* name)
{
    // Only the variable's presence counts, so even the value 0 rewrites. The unnamed stream is
    // closed at the end of its statement, so the read below sees the complete new file.
    if (std::getenv("TAMSORA_UPDATE_GOLDEN"))
        std::ofstream(Golden(name), std::ios::binary) << text;
    EXPECT_EQ(text, tooltest::ReadFile(Golden(name))) << name;
}

// Fixed texts throughout, the date included, so the golden output does not depend on the clock.
// The angle brackets in the database path put characters that are special in HTML into the page.
ReportData Fixture()
{
    ReportData d;
    d.banner = "Velmo - ZEL - The Netherlands";
    d.dateTime = "17-12-2026 12:00:00";
    d.databasePath = "/surveys/north <sea>.tdb";
    d.unitName = "Meter";
    d.applicationName = "Tamsora";
    d.productName = "Tamsora";
    d.companyName = "ZEL";
    d.versionText = "8.0.1.0";
    d.coordinateKind = 1;
    d.angleFormatText = "DD MM SS.sss";
    d.angleUnitName = "Degrees";
    ReportSide& s = d.source;
    // The values are matched to ReportSide's members by position. Nearly all are strings, so
    // adding or moving a member there can shift the values after it without a compile error.
    s = {true,
         "ED50",
         "7-Parameter",
         "ED50",
         "None",
         "0.000",
         "Transverse Mercator (North Orientated)",
         "52 09 47.899 N",
         "5 22 59.087 E",
         "25.000",
         "663000.000",
         "5782000.000",
         "25.000",
         "0.999855",
         "0.999855",
         "N/A",
         "1.902144",
         "1 54 07.72",
         "3903538.135",
         "367829.951",
         "5014088.659",
         "52.16330525",
         "5.38307967",
         "52 09 47.89890 N",
         "005 22 50.86683 E"};
    // The copy has to follow the source's list; the lines below then change only what differs for
    // the target.
    d.target = s;
    ReportSide& t = d.target;
    t.onSurveyDatum = false;
    t.datum = "WGS 84";
    t.vertical = "EGM96";
    t.easting = t.northing = t.gridHeight = t.convergence = t.scaleEasting = t.scaleNorthing = "N/A";
    t.convergenceAngle.clear();
    t.mwlm = "43.286";
    return d;
}

}  // namespace

TEST(TestPointReports, GoldenTextAndHtml)
{
    const ReportData d = Fixture();
    ExpectGolden(TextReport(d), "report.txt");
    ExpectGolden(FillHtmlReport(d, false), "report.htm");
    // Printing leaves the page break off; the file's copy breaks before the next report.
    EXPECT_NE(FillHtmlReport(d, true).find("id=\"Target_Break\" style=\"page-break-before: auto\""), std::string::npos);

    // On another datum the source grid lines and its convergence are left out; the target's are always written.
    ReportData other = d;
    // Only the flag changes and the source's texts stay filled, so whatever the report now leaves
    // out is due to the flag.
    other.source.onSurveyDatum = false;
    const std::string text = TextReport(other);
    EXPECT_EQ(text.find("663000.000"), text.rfind("663000.000")) << "only the target's easting";
    // 27 spaces and the three characters of N/A make a value column of 30, followed by one space.
    // The target's line is present although its own onSurveyDatum is false as well.
    EXPECT_NE(text.find("Easting                  : " + std::string(27, ' ') + "N/A \n"), std::string::npos);
}

TEST(TestPointReports, ReportFileByExtension)
{
    const fs::path folder = fs::temp_directory_path() / "tamsora-reports" / "htm-folder";
    fs::create_directories(folder);
    // The extension is compared without regard to case.
    EXPECT_TRUE(IsHtmlReportPath("a/report.HTM"));
    EXPECT_TRUE(IsHtmlReportPath("report.html"));
    EXPECT_FALSE(IsHtmlReportPath((folder / "report.txt").string())) << "a folder named htm does not count";

    ReportFile text;
    ASSERT_TRUE(text.Open((folder / "report.txt").string()));
    ASSERT_TRUE(text.Append(Fixture()));
    ASSERT_TRUE(text.Append(Fixture()));
    // Text reports follow each other directly: the file is exactly the two report texts joined,
    // with no separator or header of its own.
    EXPECT_EQ(tooltest::ReadFile(folder / "report.txt"), TextReport(Fixture()) + TextReport(Fixture()));
    // Each fault lasts for one pass of the loop. The expected content stays at two reports in both
    // passes, so bytes left behind by the first failure would also show up in the second.
    for (const char* step : {"append write", "append flush"}) {
        // A failed append adds nothing; a failed rewrite keeps the document as it was.
        TamsoraTest::WriteFault fault(step, EIO);
        EXPECT_FALSE(text.Append(Fixture())) << step;
        // The error has to name both the file and the system's reason.
        EXPECT_NE(text.LastError().find((folder / "report.txt").string()), std::string::npos) << text.LastError();
        EXPECT_NE(text.LastError().find(std::strerror(EIO)), std::string::npos) << text.LastError();
        EXPECT_EQ(tooltest::ReadFile(folder / "report.txt"), TextReport(Fixture()) + TextReport(Fixture())) << step;
    }

    // Two HTML reports: one document with two report sections.
    ReportFile html;
    ASSERT_TRUE(html.Open((folder / "report.htm").string()));
    ASSERT_TRUE(html.Append(Fixture()));
    ASSERT_TRUE(html.Append(Fixture()));
    const std::string document = tooltest::ReadFile(folder / "report.htm");
    // Equal first and last positions mean that the tag is not repeated; different positions, as
    // for the section id below, mean that it occurs at least twice.
    EXPECT_EQ(document.find("<html>"), document.rfind("<html>"));
    EXPECT_EQ(document.find("</body>"), document.rfind("</body>"));
    EXPECT_NE(document.find("id=\"Source_Section\""), document.rfind("id=\"Source_Section\""));
    EXPECT_NE(document.find("page-break-before: always"), std::string::npos);
    {
        // An HTML append replaces the whole document through a rename. When that step fails, the
        // old document must still be there and no temporary file may stay in the folder.
        TamsoraTest::WriteFault fault("rename", EIO);
        EXPECT_FALSE(html.Append(Fixture()));
        EXPECT_NE(html.LastError().find("rename"), std::string::npos) << html.LastError();
    }
    EXPECT_EQ(tooltest::ReadFile(folder / "report.htm"), document);
    EXPECT_TRUE(TamsoraTest::LeftTemporaries(folder).empty());

    ReportFile closed;
    EXPECT_FALSE(closed.Append(Fixture()));
    EXPECT_EQ(closed.LastError(), "no report file is open");
    // A missing folder is reported by Open itself and not put off until the first Append.
    EXPECT_FALSE(closed.Open((folder / "missing-folder" / "r.txt").string()));
    EXPECT_NE(closed.LastError().find(std::strerror(ENOENT)), std::string::npos) << closed.LastError();
    fs::remove_all(folder.parent_path());
}

TEST(TestPointReports, CoordinateLines)
{
    struct Case {
        const char* line;
        std::array<double, 3> values;
    };
    // Blanks, commas and semicolons all separate values. A first word that is not entirely a
    // number, such as 12abc, is taken as a name and skipped, which leaves 1 and 2 with 0 for the
    // missing third value. Values after the third are ignored: "+1e3 -.5 7 8" gives 1000, -0.5 and
    // 7.
    const Case cases[] = {
        {"52.1 5.2 10", {52.1, 5.2, 10.0}},
        {"  52.1,5.2;10  ", {52.1, 5.2, 10.0}},
        {"P12 431500.25 6120000.5 -3.5", {431500.25, 6120000.5, -3.5}},  // a point name is skipped
        {"12abc 1 2", {1.0, 2.0, 0.0}},
        {"", {0.0, 0.0, 0.0}},
        {"1 2", {1.0, 2.0, 0.0}},
        {"+1e3 -.5 7 8", {1000.0, -0.5, 7.0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCoordinateLine(c.line), c.values) << c.line;
    EXPECT_EQ(ConvertedFilePath("/data/points.txt"), "/data/points.geo.txt");
    // The dot in data.v2 belongs to the folder and must not be taken for the start of an
    // extension.
    EXPECT_EQ(ConvertedFilePath("/data.v2/points"), "/data.v2/points.geo.txt");
}

TEST(TestPointReports, FileConversion)
{
    const fs::path folder = fs::temp_directory_path() / "tamsora-conversion";
    fs::create_directories(folder);
    // Four lines: one ending in CR LF, an empty one, one with a point name and one that the
    // callback refuses. The final line break does not start a fifth.
    std::ofstream(folder / "in.txt") << "52.1 5.2 10\r\n\nP7 1 2 3\nfail 9 9 9\n";
    const FileConversionResult r =
        ConvertCoordinateFile((folder / "in.txt").string(), ConvertedFilePath((folder / "in.txt").string()),
                              [](double a, double b, double c) -> std::optional<std::string> {
                                  // Stands for a point that cannot be converted; only the last
                                  // line has 9 as its first value.
                                  if (a == 9.0)
                                      return std::nullopt;
                                  return std::to_string(a) + "|" + std::to_string(b) + "|" + std::to_string(c);
                              });
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.lines, 4u);
    EXPECT_EQ(r.failed, 1u);
    // Every input line yields one output line, so line n of both files belongs together: the empty
    // line is converted as three zeros and the refused one becomes N/A. The six decimals come from
    // std::to_string.
    EXPECT_EQ(tooltest::ReadFile(folder / "in.geo.txt"), "52.100000|5.200000|10.000000\n0.000000|0.000000|0.000000\n"
                                                         "1.000000|2.000000|3.000000\nN/A\n");
    const FileConversionResult none =
        ConvertCoordinateFile((folder / "none.txt").string(), (folder / "none.geo.txt").string(),
                              [](double, double, double) { return std::optional<std::string>(); });
    EXPECT_FALSE(none.opened);
    EXPECT_EQ(none.error, (folder / "none.txt").string() + " cannot be read: " + std::strerror(ENOENT));
    // An input that cannot be read must not leave an empty output file behind.
    EXPECT_FALSE(fs::exists(folder / "none.geo.txt"));
    fs::remove_all(folder);
}
