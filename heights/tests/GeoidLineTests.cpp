/*
 * Checks the line import and line geometry in memory, with a string in place of the file and a
 * recorder in place of the terrain project. An import pulls text lines from a reader, hands cross
 * lines to the project and fills up to three survey lines in the set. Further tests order those
 * lines, store them in the project and draw the outline around them. Coordinates are chosen so
 * that midpoints and offsets can be checked by eye.
 */
#include "heights/lines/GeoidLines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Records the cross lines an import makes.
struct Recorder : GeoidLineProject {
    struct Cross {
        std::string name;
        std::vector<GeoidLinePoint> points;
        std::string comment;
        std::int32_t value = 0;
        int kind = 0;
        bool closed = false;
    };
    std::vector<Cross> cross;
    int NewSet(const std::string& name, int kind, const GeoidLinePoint& start, const GeoidLinePoint& end,
               const std::string& comment, std::int32_t value) override
    {
        // The braces follow the field order of Cross, so value comes before kind, unlike in the
        // parameter list. closed is left at false until CloseSet is called.
        cross.push_back({name, {start, end}, comment, value, kind});
        return static_cast<int>(cross.size()) - 1;
    }
    bool CloseSet(int set) override
    {
        cross.at(static_cast<std::size_t>(set)).closed = true;
        return true;
    }
    bool AppendPoint(int line, const GeoidLinePoint& p) override
    {
        cross.at(static_cast<std::size_t>(line)).points.push_back(p);
        return true;
    }
};

std::function<bool(std::string&)> Reader(const std::string& text)
{
    // The stream is shared because std::function needs a callable that can be copied and a string
    // stream cannot be. Copies of the reader therefore continue from the same position.
    auto in = std::make_shared<std::istringstream>(text);
    return [in](std::string& line) { return static_cast<bool>(std::getline(*in, line)); };
}

}  // namespace

TEST(GeoidLines, FormatsFromExtensions)
{
    // Case does not matter, and a dot in a folder name is not taken for an extension:
    // "dir.txt\\file" has none and gives -1, as does an extension that belongs to no line format.
    const std::pair<const char*, int> cases[] = {{"a.TXT", 30},         {"a.dat", 30}, {"b.pro", 31}, {"c.zel", 32},
                                                 {"d.geoid", 33},       {"e.SZ", 34},  {"f.csv", 35}, {"g", -1},
                                                 {"dir.txt\\file", -1}, {"h.gtx", -1}};
    for (const auto& [name, format] : cases)
        EXPECT_EQ(LineFormatFromExtension(name), format) << name;
    EXPECT_EQ(CrossLineName(1.23456), "KP 1.235");
}

TEST(GeoidLines, TextPointsMakeOneCentreLineAndCrossLines)
{
    GeoidLineSet set;
    Recorder project;
    GeoidLineCounts counts;
    ASSERT_TRUE(set.Import(30, Reader("0 0 1.5 0.1\n"), project, counts));
    EXPECT_TRUE(project.cross.empty());  // one point: no cross line
    // Columns are x, y, z, kilometre point and an optional value, 7 in the second row. The set is
    // used for a second time: four points give three sections, so the single point of the first
    // import is not carried over.
    ASSERT_TRUE(set.Import(30, Reader("0 0 1.5 0.1\n10 0 1.6 0.2 7\n20 0 1.7 0.3\nno numbers\n"), project, counts));
    ASSERT_EQ(project.cross.size(), 1u);
    EXPECT_EQ(project.cross[0].name, "KP 0.100");
    ASSERT_EQ(project.cross[0].points.size(), 4u);  // the line without numbers is the point (0, 0, 0)
    EXPECT_DOUBLE_EQ(project.cross[0].points[1].value, 7.0);
    EXPECT_EQ(set.lineCount, 1);
    EXPECT_EQ(set.lines[0].name, "Center Line ");
    EXPECT_EQ(set.lines[0].sections.size(), 3u);
    EXPECT_TRUE(set.HasLines());
}

TEST(GeoidLines, GeoidFilesFillTheThreeLinesInOrder)
{
    // Columns: two skipped, KP, line number, two skipped, x, y, z; each cross section is 2, 3, 4.
    std::string text;
    for (int k = 0; k < 3; ++k)
        for (int n : {2, 3, 4})
            text += "0 0 " + std::to_string(k * 0.1) + " " + std::to_string(n) + " 0 0 " + std::to_string(100 * k) +
                    " " + std::to_string(10 * (n - 3)) + " " + std::to_string(n) + "\n";
    GeoidLineSet set;
    Recorder project;
    GeoidLineCounts counts;
    ASSERT_TRUE(set.Import(33, Reader(text), project, counts));
    EXPECT_EQ(counts.points, 9);
    ASSERT_EQ(project.cross.size(), 3u);
    EXPECT_EQ(project.cross[0].points.size(), 3u);
    EXPECT_EQ(set.lines[0].sections.size(), 2u);
    EXPECT_DOUBLE_EQ(set.lines[0].sections[0].z1, 2.0);
    EXPECT_DOUBLE_EQ(set.lines[1].sections[0].z1, 3.0);
    EXPECT_DOUBLE_EQ(set.lines[2].sections[0].z1, 4.0);
}

TEST(GeoidLines, SzRecordsAndTheBuiltCentreLine)
{
    // SZ2015 gives the kilometre point, 12345 / 100000 = 0.12345, SZ2006 x and y of both ends and
    // SZ2007 their heights, all in hundredths. SZ0010 and SZ0030 supply the comment and value of
    // the cross line.
    const std::string text = "SZ0000 ignored\nSZ0010 first cross line\nSZ0030 42\n"
                             "SZ2015 12345\nSZ2006 100 200 300 400\nSZ2007 0 150\n"
                             "SZ2015 22345\nSZ2006 110 1200 310 1400\nSZ2007 0 250\n";
    GeoidLineSet set;
    Recorder project;
    GeoidLineCounts counts;
    ASSERT_TRUE(set.Import(34, Reader(text), project, counts));
    ASSERT_EQ(project.cross.size(), 2u);
    EXPECT_EQ(project.cross[0].name, "KP 0.123");
    EXPECT_EQ(project.cross[0].comment, "SZ0010 first cross line");
    EXPECT_EQ(project.cross[0].value, 42);
    EXPECT_DOUBLE_EQ(project.cross[0].points[0].x, 1.0);
    EXPECT_DOUBLE_EQ(project.cross[0].points[1].y, 4.0);
    EXPECT_DOUBLE_EQ(project.cross[0].points[1].z, 1.5);
    EXPECT_DOUBLE_EQ(project.cross[0].points[0].value, 2.0);
    EXPECT_DOUBLE_EQ(project.cross[0].points[1].value, 4.0);
    // Lines 0 and 2 come from the records; the centre line is built between them.
    ASSERT_EQ(set.lines[1].sections.size(), 1u);
    // Midpoint of the two ends: (1 + 3) / 2 = 2 and (2 + 4) / 2 = 3, then (12 + 14) / 2 = 13 at
    // the second cross line.
    EXPECT_DOUBLE_EQ(set.lines[1].sections[0].x1, 2.0);
    EXPECT_DOUBLE_EQ(set.lines[1].sections[0].y1, 3.0);
    EXPECT_DOUBLE_EQ(set.lines[1].sections[0].y2, 13.0);
    EXPECT_TRUE(set.HasLines());

    GeoidLineSet none;
    // Without an SZ2007 record the cross line has no heights and nothing is imported. Format 32 is
    // refused because it cannot be read as text lines.
    EXPECT_FALSE(none.Import(34, Reader("SZ2015 1\nSZ2006 1 2 3 4\n"), project, counts));
    EXPECT_FALSE(none.Import(32, Reader("x"), project, counts));
}

TEST(GeoidLines, OrderingPutsTheMiddleLineInTheCentre)
{
    GeoidLineSet set;
    set.AllocateDefaultLines(3);
    // Two points make one section; the first call merely sets the start of the line.
    auto fill = [&](std::size_t i, double y) {
        set.lines[i].AddPoint(0, y, 0, 0, 0, 0);
        set.lines[i].AddPoint(100, y, 0, 0.1, 0, 0);
    };
    fill(0, 20);   // right
    fill(1, -20);  // left
    fill(2, 0);    // centre
    EXPECT_TRUE(set.OrderLines());
    EXPECT_DOUBLE_EQ(set.lines[1].sections[0].y1, 0.0);
    // Two loaded lines become lines 0 and 2 with a midline between.
    GeoidLineSet two;
    two.AllocateDefaultLines(3);
    // Three lines are allocated but two count as loaded, which is the state that makes OrderLines
    // build the missing one.
    two.lineCount = 2;
    two.lines[0].AddPoint(0, 10, 1, 0, 0, 0);
    two.lines[0].AddPoint(100, 10, 1, 0.1, 0, 0);
    two.lines[1].AddPoint(0, -10, 3, 0, 0, 0);
    two.lines[1].AddPoint(100, -10, 3, 0.1, 0, 0);
    two.lines[1].AddPoint(200, -10, 3, 0.2, 0, 0);
    EXPECT_TRUE(two.OrderLines());
    EXPECT_EQ(two.lineCount, 3);
    EXPECT_EQ(two.lines[2].sections.size(), 1u);  // the longer line lost its extra section
    ASSERT_EQ(two.lines[1].sections.size(), 1u);
    EXPECT_DOUBLE_EQ(two.lines[1].sections[0].y2, 0.0);
    // The midline averages heights as well: (1 + 3) / 2 = 2.
    EXPECT_DOUBLE_EQ(two.lines[1].sections[0].z2, 2.0);
    // Three lines end at index 2, so a swap with index 3 is refused.
    EXPECT_FALSE(two.SwapLines(0, 3));
}

TEST(GeoidLines, SurveyLinesAndTheirOutlineInTheProject)
{
    // Left line at y = 10, centre at 0, right at -10, each two sections along x.
    GeoidLineSet set;
    set.AllocateDefaultLines(3);
    const double ys[3] = {10, 0, -10};
    for (std::size_t l = 0; l < 3; ++l)
        for (int k = 0; k < 3; ++k)
            set.lines[l].AddPoint(100.0 * k, ys[l], 1.0 + l, 0.1 * k, 0, 0);
    Recorder project;
    // The set name comes from the file name alone: folder, also with backslashes, and extension
    // are dropped.
    set.StoreLinesInProject(project, "C:\\data\\river.geoid");
    ASSERT_EQ(project.cross.size(), 3u);
    EXPECT_EQ(project.cross[0].name, "river - Left / Right");
    EXPECT_EQ(project.cross[1].name, "river - Center Line ");
    EXPECT_EQ(project.cross[1].kind, 1);
    EXPECT_EQ(project.cross[2].points.size(), 3u);
    EXPECT_EQ(LineKindColour(1), 11);
    EXPECT_EQ(LineKindColour(5), 12);
    EXPECT_EQ(LineKindColour(7), 14);

    const int outline = set.BuildLineOutline(project, "river.geoid", 5, 2);
    // The result is the number that NewSet gave: the three survey lines took 0 to 2, so the
    // outline is 3.
    ASSERT_EQ(outline, 3);
    const Recorder::Cross& o = project.cross[3];
    EXPECT_EQ(o.name, "river - GEOID POINTS");
    EXPECT_EQ(o.kind, 5);
    EXPECT_TRUE(o.closed);
    // Line 0 moved away from line 2 (north by 5), the turn beyond its end, line 2 moved south.
    ASSERT_EQ(o.points.size(), 3u + 3u + 2u + 2u);
    EXPECT_NEAR(o.points[0].x, 0.0, 1e-12);
    EXPECT_NEAR(o.points[0].y, 15.0, 1e-12);
    EXPECT_NEAR(o.points[2].y, 15.0, 1e-12);
    EXPECT_NEAR(o.points[3].x, 198.0, 1e-12);  // the extension of 2 beyond the end
    // The outer lines lie at 10 and -10 and are moved outwards by 5, so every outline point, those
    // of the turns included, must be 15 away from the centre line.
    for (const GeoidLinePoint& p : o.points) {
        EXPECT_LE(std::abs(p.y), 15.0 + 1e-9);
        EXPECT_GE(std::abs(p.y), 15.0 - 1e-9);
    }
    GeoidLineSet one;
    one.AllocateDefaultLines(1);
    // One line has no opposite side to enclose, so no outline is made; -1 cannot be confused with
    // a set number, which starts at 0.
    EXPECT_EQ(one.BuildLineOutline(project, "x", 5, 2), -1);
}
