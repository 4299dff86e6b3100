/*
 * Exercises the two outline file formats, CSV text and binary point records, from single lines up
 * to whole files. The plain tests call the formatter and parser directly; the fixture tests write
 * files into a folder of their own, read them back and look at the messages the ScriptedPrompt
 * recorded. A read that fails gives an empty result and one message, whereas a read turned down
 * through the acceptPointCount callback gives an empty result and no message. Several tests rely
 * on the same rule: a point whose pen field marks it as first starts a new shape, and the points
 * after it belong to that shape.
 */
#include "objects/outline/OutlineFiles.h"

#include "platform/FileReplace.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Zel::Objects;
using namespace Zel::Objects::OutlineFiles;
namespace fs = std::filesystem;

namespace {

// The folder name joins the process id and the test's name, so tests running at the same time do
// not share files. GoogleTest builds a new fixture object for each test, so the prompt's list of
// questions starts empty, and TearDown removes the folder even after a fatal assertion in the test
// body.
class OutlineFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("outline_files_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode matters on both sides: "\r\n" and point records must reach the disk and come
        // back byte for byte.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        // A file that cannot be opened reads as an empty string, so a comparison with the expected
        // text still fails.
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    Zel::ScriptedPrompt prompt;
};

// The fourth vertex repeats the first, so the shape is already closed and takes four records in a
// file. Pen style 3 differs from the default 0, which lets a test notice a format that does not
// store the style.
CShapeList Triangle(ColorRef colour, bool filled)
{
    CShapeList list;
    CShape& s = list.AddNew();
    s.AddVertex(1, 2, 0);
    s.AddVertex(3, 2, 0);
    s.AddVertex(3, 5, 0);
    s.AddVertex(1, 2, 0);
    s.m_crPen = colour;
    s.m_bFilled = filled;
    s.m_nPenStyle = 3;
    return list;
}

// Wraps encoded records in a string so that Write can take them; the length travels with the
// string, so zero bytes do not cut it short.
std::string Bytes(const std::vector<OutlinePoint>& points)
{
    const auto b = EncodeOutlinePoints(points);
    return std::string(b.begin(), b.end());
}

}  // namespace

TEST(OutlineCsv, FormatLayoutsAndPenModes)
{
    // The members run x, y, z, first, filled, penStyle, colour, so 7 is the style and 255 the
    // colour. The CSV puts colour before style, hence "255,7" in the first expected line.
    const OutlinePoint first{1, 2, 0, 1, 1, 7, 255};
    const OutlinePoint other{1, 2, 0, 0, 1, 7, 255};
    // With PenUpZero the first point of a shape writes pen 0 and later points write 1; PenDownZero
    // swaps the two. The formatter writes style 7 as it is, although the parser accepts styles up
    // to 6.
    EXPECT_EQ(FormatCsvLine(first, CsvXYZPenFillColorStyle, PenUpZero), "1.000,2.000,0.000,0,1,255,7\n");
    EXPECT_EQ(FormatCsvLine(first, CsvXYPen, PenUpZero), "1.000,2.000,0\n");
    EXPECT_EQ(FormatCsvLine(other, CsvXYPen, PenUpZero), "1.000,2.000,1\n");
    EXPECT_EQ(FormatCsvLine(first, CsvXYPen, PenDownZero), "1.000,2.000,1\n");
    EXPECT_EQ(FormatCsvLine(other, CsvXYPen, PenDownZero), "1.000,2.000,0\n");
    EXPECT_EQ(FormatCsvLine(first, CsvXYPenColor, PenUpZero), "1.000,2.000,0,255\n");
    EXPECT_EQ(FormatCsvLine(first, CsvXYPenFillColorStyle, PenUpZero), "1.000,2.000,0,1,255,7\n");
    EXPECT_EQ(FormatCsvLine(first, CsvXYZPen, PenUpZero), "1.000,2.000,0.000,0\n");
    EXPECT_EQ(FormatCsvLine(first, CsvXYZPenColor, PenUpZero), "1.000,2.000,0.000,0,255\n");
    EXPECT_STREQ(CsvLayoutText(5), "X, Y, Z, pen, fill, color, style");
    EXPECT_STREQ(PenModeText(1), "pen down = 0; pen up = 1");
}

TEST(OutlineCsv, QuirkyLines)
{
    OutlinePoint p;
    // Text in front of a number is dropped from a field that a comma ends, so "X=1.5" gives 1.5
    // and "pen:0" becomes "0", which starts a shape.
    EXPECT_TRUE(ParseCsvLine("X=1.5,Y=2,pen:0,", p, CsvXYPen, PenUpZero));
    EXPECT_EQ(p.x, 1.5f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.first, 1);

    OutlinePoint q;
    EXPECT_TRUE(ParseCsvLine("X=1.5,Y=2,pen:0", q, CsvXYPen, PenUpZero));
    EXPECT_EQ(q.first, 0);  // the last field keeps its "pen:"

    // The nines show that a refused line leaves the point untouched; an accepted one then
    // overwrites it.
    OutlinePoint r{9, 9, 9, 1, 1, 1, 1};
    EXPECT_FALSE(ParseCsvLine("no comma here", r, CsvXYPen, PenUpZero));
    EXPECT_EQ(r.x, 9);
    EXPECT_TRUE(ParseCsvLine("4,5", r, CsvXYPen, PenUpZero));  // x, then the last field for y and pen
    EXPECT_EQ(r.x, 4);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.first, 0);

    // The line stops at the pen field. Its last "0" therefore also serves as fill, colour and
    // style, replacing the 1, 3 and 77 set here instead of leaving them in place.
    OutlinePoint s{0, 0, 0, 0, 1, 77, 3};
    EXPECT_TRUE(ParseCsvLine("1,2,3,0", s, CsvXYZPenFillColorStyle, PenUpZero));
    EXPECT_EQ(s.z, 3);
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(s.filled, 0);
    EXPECT_EQ(s.colour, 0u);
    EXPECT_EQ(s.penStyle, 0);

    OutlinePoint t;
    EXPECT_TRUE(ParseCsvLine("1,2, 0,", t, CsvXYPen, PenUpZero));
    EXPECT_EQ(t.first, 0);  // " 0" is not "0"
    // Under PenDownZero a "1" marks the first point.
    EXPECT_TRUE(ParseCsvLine("1,2,1,", t, CsvXYPen, PenDownZero));
    EXPECT_EQ(t.first, 1);

    OutlinePoint u;
    EXPECT_TRUE(ParseCsvLine("  -2.5e1 ,7,0,", u, CsvXYPen, PenUpZero));
    EXPECT_EQ(u.x, -25.0f);  // blanks around a number are no text
    OutlinePoint v;
    // 16777215 is 0xFFFFFF; it and style 6 are the highest values their fields accept.
    EXPECT_TRUE(ParseCsvLine("1,2,0,1,16777215,6", v, CsvXYPenFillColorStyle, PenUpZero));
    EXPECT_EQ(v.filled, 1);
    EXPECT_EQ(v.colour, 0xFFFFFFu);
    EXPECT_EQ(v.penStyle, 6);
}

// A coordinate that holds no number or lies beyond single precision refuses its line,
// naming the field; the whole text then gives no shape and names the line.
TEST(OutlineCsv, CoordinatesThatAreNotNumbersAreRefused)
{
    // Each case runs twice: alone through ParseCsvLine, which reports the bare problem, and as the
    // third line of a text, where ShapesFromCsvText adds the line number and a full stop.
    struct Case {
        const char* line;
        int layout;
        const char* problem;
    };
    // "inf" and "nan" are refused although the C library's strtod would read them. 3.5e38 fits a
    // double but lies above the largest float, about 3.4e38, and 1e400 exceeds both. Text after
    // the digits is refused, unlike text before them. In the last case five fields meet a
    // six-field layout, so 255 stands for both colour and style: valid as the first, out of range
    // as the second.
    const Case cases[] = {
        {"abc,def,1,", CsvXYPen, "X \"abc\" is not a number"},
        {"1,-,0,", CsvXYPen, "Y \"-\" is not a number"},
        {"1,2,1e400,0,", CsvXYZPen, "Z \"1e400\" is not within the range of an outline coordinate"},
        {"inf,2,0,", CsvXYPen, "X \"inf\" is not a number"},
        {"nan,2,0,", CsvXYPen, "X \"nan\" is not a number"},
        {"1,3.5e38,0,", CsvXYPen, "Y \"3.5e38\" is not within the range of an outline coordinate"},
        {"  -2.5e1xyz,7,0,", CsvXYPen, "X \"  -2.5e1xyz\" is not a number"},
        {"1,2m,0,", CsvXYPen, "Y \"2m\" is not a number"},
        // Fill 0 or 1, a colour 0x00BBGGRR, the styles 0 to 6, each whole.
        {"1,2,0,99999999999,", CsvXYPenColor, "Colour \"99999999999\" is outside 0 to 16777215"},
        {"1,2,0,16777216,", CsvXYPenColor, "Colour \"16777216\" is outside 0 to 16777215"},
        {"1,2,0,-1,", CsvXYPenColor, "Colour \"-1\" is outside 0 to 16777215"},
        {"1,2,0,red,", CsvXYPenColor, "Colour \"red\" is not a whole number"},
        {"1,2,0,2,255,0", CsvXYPenFillColorStyle, "Fill \"2\" is outside 0 to 1"},
        {"1,2,0,1.5,255,0", CsvXYPenFillColorStyle, "Fill \"1.5\" is not a whole number"},
        {"1,2,0,1,255,7", CsvXYPenFillColorStyle, "Style \"7\" is outside 0 to 6"},
        {"1,2,0,1,255,-1", CsvXYPenFillColorStyle, "Style \"-1\" is outside 0 to 6"},
        // A line that ends early: its last field stands for the later ones, as long as it fits them.
        {"1,2,0,1,255", CsvXYPenFillColorStyle, "Style \"255\" is outside 0 to 6 (the line ends before this field)"},
    };
    for (const Case& c : cases) {
        OutlinePoint p{9, 9, 9, 0, 0, 0, 0};
        std::string problem;
        EXPECT_FALSE(ParseCsvLine(c.line, p, c.layout, PenUpZero, &problem)) << c.line;
        EXPECT_EQ(problem, c.problem) << c.line;
        std::string where;
        // Two good rows come first so that a shape has started; before that point, a row that
        // cannot be read may be passed over as a header. Their third and fourth fields are equal,
        // so the pen field reads the same whether or not the layout has a Z.
        const CShapeList shapes =
            ShapesFromCsvText(std::string("0,0,0,0,\n1,1,1,1,\n") + c.line + "\n", c.layout, PenUpZero, &where);
        EXPECT_TRUE(shapes.IsEmpty()) << c.line;
        EXPECT_EQ(where, std::string("Line 3: ") + c.problem + ".") << c.line;
    }
}

// A header before the first shape is not data: the rows after it are read; text in a row
// once a shape has started still refuses the file with its line.
TEST(OutlineCsv, AHeaderBeforeTheFirstShapeIsPassedOver)
{
    // A case with an empty problem must yield its vertices; the one with a problem must yield
    // none, even though its first data row was good.
    struct Case {
        const char* text;
        int layout;
        int vertices;
        const char* problem;
    };
    const Case cases[] = {
        {"X,Y,pen\n0,0,0\n10,0,1\n10,5,1\n", CsvXYPen, 3, ""},
        {"Easting,Northing,Z,Pen\r\n0,0,0,0\r\n10,0,0,1\r\n", CsvXYZPen, 2, ""},
        {"# hull\nX,Y,Z,pen\n1,2,3,0\n", CsvXYZPen, 1, ""},
        {"X,Y,pen\n0,0,0\nX,Y,pen\n10,0,1\n", CsvXYPen, 0, "Line 3: X \"X\" is not a number."},
    };
    for (const Case& c : cases) {
        std::string problem;
        const CShapeList shapes = ShapesFromCsvText(c.text, c.layout, PenUpZero, &problem);
        EXPECT_EQ(shapes.GetVertexCount(), c.vertices) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
    // The header's text leaves nothing in the values a row does not carry.
    const CShapeList hull = ShapesFromCsvText("1.5,Y,Z,pen\n0,0,0\n", CsvXYZPen, PenUpZero);
    // The header's 1.5 is a valid X, and the line fails just at "Y", so a parser that kept what it
    // had read so far could carry 1.5 over. The data row has three fields for four columns: its
    // last 0 serves as both Z and pen, and so starts the shape.
    ASSERT_EQ(hull.GetVertexCount(), 1);
    EXPECT_EQ(hull.At(0).GetVertex(0).x, 0.0f);
}

TEST_F(OutlineFilesTest, CsvWriteAndReadEveryLayoutAndPenMode)
{
    const CShapeList tri = Triangle(255, true);
    // The loops use the raw numbers of the layouts and pen modes, so a new layout needs a higher
    // limit here and a look at the column conditions below.
    for (int layout = 0; layout < 6; ++layout)
        for (int pen = 0; pen < 2; ++pen) {
            const std::string name = "t" + std::to_string(layout) + std::to_string(pen) + ".csv";
            ASSERT_TRUE(WriteCsvFile(Path(name), tri, layout, pen, prompt));
            const std::string text = Read(name);
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << layout;
            // Empty ReadQuestions carry no callbacks, and the CSV read then goes ahead without
            // asking.
            auto back = ReadCsvFile(Path(name), layout, pen, {}, prompt);
            ASSERT_TRUE(back) << layout << pen;
            // One shape with four vertices: the repeated corner neither starts a second shape nor
            // gets another closing point added.
            ASSERT_EQ(back->GetCount(), 1u) << layout << pen;
            EXPECT_EQ(back->At(0).GetVertexCount(), 4);
            EXPECT_EQ(back->At(0).GetVertex(2).y, 5.0f);
            // Layouts 0 and 3 have no colour column, so the pen colour returns as 0. In the same
            // way just layouts 2 and 5 carry the fill flag.
            EXPECT_EQ(back->At(0).m_crPen, layout == 0 || layout == 3 ? 0u : 255u);
            EXPECT_EQ(back->At(0).m_bFilled, layout == 2 || layout == 5);
        }
    const std::string l3 = Read("t30.csv");
    EXPECT_EQ(l3, "1.000,2.000,0.000,0\n3.000,2.000,0.000,1\n3.000,5.000,0.000,1\n1.000,2.000,0.000,1\n");
    // Pen mode 1 writes the opposite digit, so the first point now ends in 1.
    EXPECT_EQ(Read("t31.csv").substr(0, 20), "1.000,2.000,0.000,1\n");
    EXPECT_TRUE(prompt.Questions().empty());
}

TEST_F(OutlineFilesTest, CsvCountRefusedAndMissingFile)
{
    // Pen 0 stands in rows 1 and 5, so the six points form two shapes, of four and two points. The
    // count offered to the callback is the total over the file, not per shape.
    Write("a.csv", "0,0,0\r\n1,0,1\r\n1,1,1\r\n0,0,1\r\n0,5,0\r\n1,5,1\r\n");
    int asked = -1;
    ReadQuestions q;
    q.acceptPointCount = [&](int n) {
        asked = n;
        return false;
    };
    EXPECT_FALSE(ReadCsvFile(Path("a.csv"), CsvXYPen, PenUpZero, q, prompt));
    EXPECT_EQ(asked, 6);
    auto ok = ReadCsvFile(Path("a.csv"), CsvXYPen, PenUpZero, {}, prompt);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->GetCount(), 2u);

    EXPECT_FALSE(ReadCsvFile(Path("none.csv"), CsvXYPen, PenUpZero, {}, prompt));
    // One question in total also proves that the refused read above added no message.
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, "Unable to open file: " + Path("none.csv"));

    // A bad row names its line; a file without the pen column says why nothing came.
    Write("bad.csv", "0,0,0\nabc,def,1\n");
    // Row 1 has started a shape, so "abc" counts as a data error and not as a header.
    EXPECT_FALSE(ReadCsvFile(Path("bad.csv"), CsvXYPen, PenUpZero, {}, prompt));
    EXPECT_EQ(prompt.Questions().back().text,
              "Unable to read from file: " + Path("bad.csv") + "\nLine 2: X \"abc\" is not a number.");
    // With two fields for three columns, the last one serves as Y and pen alike. It is 5 or 6
    // here, never "0", so no row starts a shape, and the message explains that instead of
    // reporting an unreadable file.
    Write("nopen.csv", "0,5\n1,5\n1,6\n");
    EXPECT_FALSE(ReadCsvFile(Path("nopen.csv"), CsvXYPen, PenUpZero, {}, prompt));
    EXPECT_EQ(prompt.Questions().back().text,
              "No shape in " + Path("nopen.csv") +
                  "\nNo line starts a shape: the pen field of a shape's first point is \"0\" (pen up = 0; pen "
                  "down = 1) in the chosen layout X, Y, pen.");
}

TEST_F(OutlineFilesTest, FailedWriteKeepsTheOldFile)
{
    Write("keep.csv", "old");
    // The hook is global and is asked at each step of a file replacement: a non-zero return makes
    // that step fail with that error number. Failing at "rename" means the new content has been
    // prepared but has not yet taken the old file's place.
    Zel::g_fileReplaceFault = [](std::string_view step) { return step == "rename" ? EIO : 0; };
    const bool failed = !WriteCsvFile(Path("keep.csv"), Triangle(1, false), 5, 0, prompt);
    const bool failedShp = !WritePointFile(Path("keep.shp"), Triangle(1, false), prompt);
    // The hook is cleared before any check runs, which is why the two results are held in
    // variables; left set, it would make writes in later tests fail.
    Zel::g_fileReplaceFault = nullptr;
    EXPECT_TRUE(failed);
    EXPECT_TRUE(failedShp);
    EXPECT_EQ(Read("keep.csv"), "old");
    ASSERT_EQ(prompt.Questions().size(), 2u);
    // rfind with position 0 tests for a prefix. The system's error text comes somewhere after it,
    // so it is searched for separately.
    EXPECT_EQ(prompt.Questions()[0].text.rfind("Could not create file " + Path("keep.csv") + "\n", 0), 0u);
    EXPECT_NE(prompt.Questions()[0].text.find(std::strerror(EIO)), std::string::npos) << prompt.Questions()[0].text;
}

TEST_F(OutlineFilesTest, PointFileRoundTrip)
{
    CShapeList list = Triangle(Rgb(10, 20, 30), true);
    CShape& line = list.AddNew();
    line.AddVertex(0, 0, 1);
    line.AddVertex(0, 7, 1);
    ASSERT_TRUE(WritePointFile(Path("a.shp"), list, prompt));
    // Four points of the triangle and two of the line, 28 bytes each, with no header around them.
    EXPECT_EQ(Read("a.shp").size(), 6u * 28u);
    int asked = 0;
    ReadQuestions q;
    q.acceptPointCount = [&](int n) {
        asked = n;
        return true;
    };
    auto back = ReadPointFile(Path("a.shp"), 1.0, q, prompt);
    ASSERT_TRUE(back);
    EXPECT_EQ(asked, 6);
    ASSERT_EQ(back->GetCount(), 2u);
    EXPECT_EQ(back->At(0).m_crPen, Rgb(10, 20, 30));
    // A record has room for one colour, which is used for both pen and fill on reading.
    EXPECT_EQ(back->At(0).m_crFill, Rgb(10, 20, 30));
    EXPECT_TRUE(back->At(0).m_bFilled);
    EXPECT_EQ(back->At(0).m_nPenStyle, 0);  // the pen style is not written
    EXPECT_EQ(back->At(1).GetVertex(1).y, 7.0f);
    // The point count went through the callback and left no question. No fileUnit callback is set,
    // so the unit is asked through the prompt.
    ASSERT_EQ(prompt.Questions().size(), 1u);
    EXPECT_EQ(prompt.Questions()[0].text, "Select the survey unit in which this file was saved");
}

TEST_F(OutlineFilesTest, PointFileUnitConvertsToTheSurveyUnit)
{
    Write("m.shp", Bytes({{0, 0, 0, 1, 0, 0, 0}, {3.048f, 0, 0, 0, 0, 0, 0}}));
    ReadQuestions q;
    // The callback gives the metres per unit of the file, and the second argument below those of
    // the survey: 3.048 × 1.0 / 0.3048 = 10 feet.
    q.fileUnit = [] { return std::optional<double>(1.0); };       // saved in metres
    auto feet = ReadPointFile(Path("m.shp"), 0.3048, q, prompt);  // a feet survey
    ASSERT_TRUE(feet);
    EXPECT_FLOAT_EQ(feet->At(0).GetVertex(1).x, 10.0f);
    // An empty optional means that no unit was chosen. The read still succeeds, and the
    // coordinates stay as stored.
    q.fileUnit = [] { return std::optional<double>(); };  // Cancel keeps the values
    auto kept = ReadPointFile(Path("m.shp"), 0.3048, q, prompt);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->At(0).GetVertex(1).x, 3.048f);
}

TEST_F(OutlineFilesTest, PointFileBadInput)
{
    const std::string two = Bytes({{0, 0, 0, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}});
    // Two records take 56 bytes; the odd byte at the end is ignored and both points are kept.
    Write("57.shp", two + "x");
    auto truncated = ReadPointFile(Path("57.shp"), 1.0, {}, prompt);
    ASSERT_TRUE(truncated);
    EXPECT_EQ(truncated->GetVertexCount(), 2);

    // An ESRI shapefile starts with a 100-byte header whose first four bytes hold 9994 in
    // big-endian order, 00 00 27 0A. The file is 156 bytes long, enough for five point records, so
    // its length alone would not give it away.
    std::string esri(100, '\0');
    esri[2] = 0x27;
    esri[3] = 0x0A;
    esri += two;
    // Strings with a stored length are needed, because the bytes contain zeros.
    struct Case {
        std::string name, bytes, why;
    };
    // 27 bytes are one short of a record, so the file counts as holding no point. Record numbers
    // start at 1 and byte positions at 0, so record 2 covers bytes 28 to 55. Infinity is reported
    // in the same words as NaN.
    const Case cases[] = {
        {"empty.shp", "", "no outline point"},
        {"short.shp", two.substr(0, 27), "no outline point"},
        {"esri.shp", esri, "an ESRI shapefile"},
        {"noflag.shp", Bytes({{0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0}}), "no shape"},
        {"nan.shp", Bytes({{NAN, 0, 0, 1, 0, 0, 0}}), "Record 1 (bytes 0 to 27): X is not a number"},
        {"inf.shp", Bytes({{0, 0, 0, 1, 0, 0, 0}, {1, INFINITY, 0, 0, 0, 0, 0}}),
         "Record 2 (bytes 28 to 55): Y is not a number"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.bytes);
        // Clearing the prompt for each case lets the check below demand exactly one message.
        prompt.Clear();
        EXPECT_FALSE(ReadPointFile(Path(c.name), 1.0, {}, prompt)) << c.name;
        ASSERT_EQ(prompt.Questions().size(), 1u) << c.name;
        EXPECT_EQ(prompt.Questions()[0].text, "Unable to read from file: " + Path(c.name) + "\n" + c.why);
        // The mask picks the icon bits out of the style, whose other bits can hold the buttons.
        EXPECT_EQ(prompt.Questions()[0].style & Zel::MB_ICONMASK, Zel::MB_ICONERROR);
    }
    prompt.Clear();
    EXPECT_FALSE(ReadPointFile(Path("missing.shp"), 1.0, {}, prompt));
    EXPECT_EQ(prompt.Questions().at(0).text, "Unable to open file: " + Path("missing.shp"));

    // Turning down the point count is the user's own choice, so no error appears. The unit
    // question is absent too, which shows that the count is settled first.
    ReadQuestions no;
    no.acceptPointCount = [](int) { return false; };
    prompt.Clear();
    EXPECT_FALSE(ReadPointFile(Path("57.shp"), 1.0, no, prompt));
    EXPECT_TRUE(prompt.Questions().empty());
}
