/*
 * Runs geoid line models end to end on files written into a folder of their own: survey text is
 * imported, confirmed through a callback, written as a terrain project and loaded again to answer
 * heights. Most fixtures lie on a simple plane, so a height interpolated from the terrain model
 * can be compared with a formula. The catalogue scope must be in place before a model is built
 * from one of its codes, and the fixture's program folder before any project is opened.
 */
#include "heights/geoid/GeoidModel.h"
#include "heights/lines/GeoidLine.h"
#include "heights/tests/GeoidTestSupport.h"
#include "tamsora/TestPaths.h"
#include "terrain/TMProjectFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace GeoidTest;
namespace fs = std::filesystem;
using Zel::terrain::CTMProjectFile;
using Zel::terrain::TMRecordInfo;

namespace {

class LineModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The terrain program folder is a process-wide setting, so TearDown clears it again.
        // Naming the work folder after the running test keeps the files of different tests apart.
        Zel::terrain::SetTerrainProgramFolder(std::string(TAMSORA_SOURCE_DIR) + "/terrain/data");
        folder = NewFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        Zel::terrain::SetTerrainProgramFolder({});
        fs::remove_all(folder);
    }
    std::string File(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

// Makes a catalogue entry for a line model. The code is what a CGeoidModel is later constructed
// with, dataOption tells the kind of line data (30 for text, 31 for a project, 34 for SZ records)
// and method the way heights are calculated.
GeoidModelParameters LineSource(int code, int dataOption, int method = 30)
{
    GeoidModelParameters p = Model(code, "", 0, 0);
    p.calcOption = method;
    p.fileOption = 31;
    p.dataOption = dataOption;
    p.dataType = 0x4000;
    return p;
}

// Geoid heights rising by 1 mm per metre eastwards.
double Plane(double x) { return 1.0 + 0.001 * x; }

// Cross-sections every 100 m along x, with the left (2), centre (3) and right (4) line
// points at y 0, 50 and 100: "skip skip KP line skip skip x y z".
void WriteGeoidFile(const std::string& path)
{
    std::ofstream out(path);
    // Five sections of three points give the 15 points, 5 sets and 3 lines of the import summary.
    // Each line has five points and therefore four sections. The kilometre point rises by 0.1 for
    // 100 m.
    for (int k = 0; k <= 4; ++k)
        for (int n = 2; n <= 4; ++n) {
            const double x = 100.0 * k, y = 50.0 * (n - 2);
            out << "0 0 " << 0.1 * k << ' ' << n << " 0 0 " << x << ' ' << y << ' ' << Plane(x) << "\n";
        }
}

// Collects the records of type 5 on one layer in record order, which lets callers rely on the
// first and last entries. Record numbers start at 1, so the loop includes the object count itself.
std::vector<TMRecordInfo> SetsOn(CTMProjectFile& p, const std::string& layer)
{
    std::vector<TMRecordInfo> out;
    const int index = p.FindLayer(layer);
    for (int r = 1; r <= p.GetObjectCount(); ++r) {
        TMRecordInfo info;
        if (p.GetRecordInfo(r, info) && info.type == 5 && info.layer == index)
            out.push_back(info);
    }
    return out;
}

}  // namespace

TEST_F(LineModel, GeoidFileImportWrittenAsProjectAnswersHeightsOnItsTerrainModel)
{
    WriteGeoidFile(File("river.geoid"));
    CatalogueScope scope({LineSource(5, 30), LineSource(6, 31, 31)});
    std::vector<std::string> summaries;
    CGeoidModel model(5, 0, 30, "", 0.0, 0.0, false);
    model.SetReportErrors(true);
    // The callback must be set before ReadModel, which calls it with the summary and goes on or
    // gives up according to the answer. Collecting the texts in a vector also shows that it is
    // asked exactly once.
    model.SetConfirm([&](const std::string& text) {
        summaries.push_back(text);
        return true;
    });
    ASSERT_TRUE(model.ReadModel(-1, -1, File("river.geoid"), 0.0, 0.0));
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], "Number of points :     15 \n\nNumber of sets   :      5 \nNumber of lines  :      3 \n\n");
    CGeoidLine* lines = model.Lines();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->lineSet.lineCount, 3);
    EXPECT_EQ(lines->lineSet.lines[1].sections.size(), 4u);
    // The conversion project lives in the line object's own folder, not the current folder.
    const std::string work = lines->WorkFolder();
    ASSERT_FALSE(work.empty());
    EXPECT_NE(fs::path(work).parent_path(), fs::current_path());
    EXPECT_FALSE(fs::exists(fs::current_path() / kConversionProjectName));
    EXPECT_EQ(lines->CountLineObjects(-1), 5);

    const int bytes = model.WriteModel(File("river.pro"), nullptr, -1);
    EXPECT_GT(bytes, 0);
    EXPECT_EQ(bytes, static_cast<int>(fs::file_size(File("river.pro"))));
    EXPECT_EQ(model.Lines(), nullptr);  // a write ends the line data
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(model.GetHeight(250, 30, 0), -999.0);

    {
        CTMProjectFile written(File("river.pro").c_str(), true, false, true);
        ASSERT_EQ(written.status, 0);
        std::vector<std::string> names;
        for (const TMRecordInfo& r : SetsOn(written, "SURVEYLINES"))
            names.push_back(r.name);
        // (the project keeps names without trailing blanks)
        EXPECT_EQ(names,
                  (std::vector<std::string>{"river - Left / Right", "river - Center Line", "river - Right / Left"}));
        const auto geoid = SetsOn(written, "GEOIDPOINTS");
        ASSERT_EQ(geoid.size(), 6u);  // five cross lines and the outline
        EXPECT_EQ(geoid[0].name, "KP 0.000");
        EXPECT_EQ(geoid.back().name, "river - GEOID POINTS");
        EXPECT_TRUE(written.IsSetClosed(geoid.back().record, true));
    }

    // Loaded as a project line model: heights from the terrain model of the geoid points.
    CGeoidModel loaded(6, 0, 31, File("river.pro"), 2.0, 0.5, true);
    ASSERT_TRUE(loaded.IsValid());
    EXPECT_TRUE(loaded.UsesGridCoordinates());
    ASSERT_NE(loaded.Lines(), nullptr);
    EXPECT_EQ(loaded.Lines()->lineSet.lineCount, 3);
    EXPECT_EQ(loaded.Lines()->lineSet.lines[1].name, "river - Center Line");
    for (const auto& [x, y] : {std::pair{250.0, 30.0}, std::pair{120.0, 75.0}, std::pair{330.0, 60.0}})
        EXPECT_NEAR(loaded.GetHeight(x, y, 3.0), 0.5 + 2.0 * Plane(x) - 3.0, 1e-9) << x << ' ' << y;
    // The points reach from y = 0 to y = 100, so y = 500 is outside the terrain model and gives no
    // height instead of an extrapolated one.
    EXPECT_EQ(loaded.GetHeight(250, 500, 3.0), -999.0);
}

TEST_F(LineModel, TextAndSzImportsWithTheirSummaries)
{
    {
        std::ofstream out(File("track.txt"));
        for (int i = 0; i < 4; ++i)
            out << 10.0 * i << ' ' << 5.0 * i << ' ' << Plane(10.0 * i) << ' ' << i << "\n";
    }
    std::ofstream(File("empty.sz")) << "SZ0010 comment only\nSZ2015 12345\n";
    std::ofstream(File("two.sz")) << "SZ0010 first\nSZ0030 77\nSZ2015 150000\nSZ2006 100 200 300 400\nSZ2007 0 250\n";
    CatalogueScope scope({LineSource(5, 30), LineSource(7, 34)});

    struct Case {
        int id;
        std::string file;
        bool answer;
        bool result;
        std::string summary;
    };
    // The second case differs from the first just in the answer: the same summary is shown, but a
    // refusal makes ReadModel fail. The empty SZ file fails although the answer is yes, because it
    // holds no complete cross line. One SZ cross line counts as a set with two points but as no
    // line, since a line needs points from two cross lines to have a section.
    const Case cases[] = {
        {5, "track.txt", true, true,
         "Number of points :      4 \n\nNumber of sets   :      1 \nNumber of lines  :      1 \n\n"},
        {5, "track.txt", false, false,
         "Number of points :      4 \n\nNumber of sets   :      1 \nNumber of lines  :      1 \n\n"},
        {7, "empty.sz", true, false,
         "Number of points :      0 \n\nNumber of sets   :      0 \nNumber of lines  :      0 \n\n"},
        {7, "two.sz", true, true,
         "Number of points :      2 \n\nNumber of sets   :      1 \nNumber of lines  :      0 \n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.answer ? " ok" : " cancel"));
        // Starts empty for each case, so a match also proves that the callback was called, even
        // for an import without points.
        std::string summary;
        CGeoidModel model(c.id, 0, 30, "", 0.0, 0.0, false);
        model.SetReportErrors(true);
        model.SetConfirm([&](const std::string& text) {
            summary = text;
            return c.answer;
        });
        EXPECT_EQ(model.ReadModel(-1, -1, File(c.file), 0.0, 0.0), c.result);
        EXPECT_EQ(summary, c.summary);
    }

    // The SZ record's comment and value reach the cross line; a second import starts afresh.
    CGeoidModel sz(7, 0, 30, "", 0.0, 0.0, false);
    ASSERT_TRUE(sz.ReadModel(-1, -1, File("two.sz"), 0.0, 0.0));
    ASSERT_TRUE(sz.ReadModel(-1, -1, File("two.sz"), 0.0, 0.0));
    CTMProjectFile& project = *sz.Lines()->Project();
    const auto cross = SetsOn(project, "GEOIDPOINTS");
    // Still one set after two imports: the second replaces the first instead of adding to it.
    ASSERT_EQ(cross.size(), 1u);
    EXPECT_EQ(cross[0].name, "KP 1.500");
    EXPECT_EQ(cross[0].values[0], 77);
    std::string hyperlink, comment;
    ASSERT_TRUE(project.GetLinkAttributes(cross[0].record, hyperlink, comment));
    EXPECT_EQ(comment, "SZ0010 first");
    Zel::terrain::TMSetPoint end;
    // Points of a set are counted from 1, so 2 is the end point. The file holds hundredths, so 300
    // becomes x = 3.0 and 250 becomes z = 2.5; the kilometre point is 150000 / 100000 = 1.5.
    ASSERT_TRUE(project.GetSetPointData(cross[0].record, end, 2));
    EXPECT_DOUBLE_EQ(end.x, 3.0);
    EXPECT_DOUBLE_EQ(end.z, 2.5);
    EXPECT_DOUBLE_EQ(end.attributes.kp, 1.5);
    // The first attribute carries the point's value, which for SZ records equals its y (400 / 100
    // = 4), and the second repeats the kilometre point.
    EXPECT_DOUBLE_EQ(end.attributes.attr1, 4.0);
    EXPECT_DOUBLE_EQ(end.attributes.attr2, 1.5);
}

TEST_F(LineModel, LineProjectsAndTheirFaults)
{
    {
        // Only a geoid-point layer: no lines, but heights.
        CTMProjectFile p(File("points.pro").c_str(), true, false, false);
        // The layer name is in lower case here, and the model still takes its heights from this
        // layer.
        const int layer = p.FindOrCreateLayer("geoidpoints");
        const double x[4] = {0, 100, 0, 100}, y[4] = {0, 0, 100, 100},
                     z[4] = {Plane(0), Plane(100), Plane(0), Plane(100)};
        std::vector<std::int32_t> numbers, records;
        ASSERT_EQ(p.NewPoints(x, y, z, 4, numbers, records, layer), 4);
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
        CTMProjectFile e(File("empty.pro").c_str(), true, false, true);
        e.FindOrCreateLayer("GEOIDPOINTS");
        ASSERT_TRUE(e.SaveProject(nullptr, 1, false));
    }
    CatalogueScope scope({LineSource(6, 31, 31)});
    CGeoidModel model(6, 0, 31, File("points.pro"), 0.0, 0.0, true);
    ASSERT_TRUE(model.IsValid());
    EXPECT_EQ(model.Lines()->lineSet.lineCount, 0);
    // Four corner points suffice for a terrain model. They lie on the plane, so the height at x =
    // 60 is 1.06 whichever diagonal splits the square.
    EXPECT_NEAR(model.GetHeight(60, 40, 0), Plane(60), 1e-9);

    CGeoidLine line(File("empty.pro"));
    EXPECT_FALSE(line.ReadLineProject(File("empty.pro"), true));  // both layers without objects
    EXPECT_FALSE(line.ReadLineProject(File("missing.pro"), true));
    EXPECT_FALSE(line.SaveLineProject(File("out.pro"), true));  // nothing to save
    EXPECT_FALSE(fs::exists(File("out.pro")));
    // A file that cannot be loaded leaves an object that may still be asked: it reports itself as
    // invalid and answers -999.
    CGeoidModel missing(6, 0, 31, File("missing.pro"), 0.0, 0.0, true);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetHeight(60, 40, 0), -999.0);
}

TEST_F(LineModel, ProjectTinModels)
{
    {
        CTMProjectFile p(File("tin.pro").c_str(), true, false, true);
        const int layer = p.FindOrCreateLayer("GEOIDPOINTS");
        const double x[4] = {0, 100, 0, 100}, y[4] = {0, 0, 100, 100},
                     z[4] = {Plane(0), Plane(100), Plane(0), Plane(100)};
        std::vector<std::int32_t> numbers, records;
        ASSERT_EQ(p.NewPoints(x, y, z, 4, numbers, records, layer), 4);
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    // No catalogue scope is set up: the code 900, the method 32 and the path are enough for a
    // model that works on the project's points directly.
    CGeoidModel model(900, 0, 32, File("tin.pro"), 0.0, 0.0, true);
    ASSERT_TRUE(model.IsValid());
    EXPECT_NEAR(model.GetHeight(30, 70, 1.0), Plane(30) - 1.0, 1e-6);
    EXPECT_EQ(model.GetHeight(300, 70, 1.0), -999.0);
}

TEST_F(LineModel, RiverProfilesBecomeALineModelWithItsOwnOutline)
{
    {
        std::ofstream out(File("Section File.csv"));
        out << "Datum;Name;StromKm;Rechtsw;Hochw;Tiefe;Abschnitt;Hoehe;RNW;Station;Ufer;Code;Typ\n";
        // Three cross-sections 100 m apart, heights rising eastwards and northwards.
        for (int k = 0; k < 3; ++k) {
            const std::string y = std::to_string(1000 + 100 * k);
            // The last column takes the part of the line number, 2 for the left and 4 for the
            // right point. No centre points are given, yet three lines come back after loading.
            out << "d;S;1;500;" << y << ";0;A;" << k << ";0;0;;0;2\n";
            out << "d;S;1;700;" << y << ";0;A;" << k + 1 << ";0;0;;0;4\n";
        }
    }
    CatalogueScope scope({LineSource(5, 30), LineSource(6, 31, 31)});
    std::string summary;
    CGeoidModel model(5, 0, 30, "", 0.0, 0.0, false);
    model.SetReportErrors(true);
    model.SetConfirm([&](const std::string& text) {
        summary = text;
        return true;
    });
    ASSERT_TRUE(model.ReadModel(-1, -1, File("Section File.csv"), 0.0, 0.0));
    // Profile files have a summary of their own, counting cross lines instead of points, sets and
    // lines.
    EXPECT_EQ(summary, "Number of cross lines decode: 3 \n");
    ASSERT_GT(model.WriteModel(File("river.pro"), nullptr, -1), 0);

    CGeoidModel loaded(6, 0, 31, File("river.pro"), 0.0, 0.0, true);
    ASSERT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded.Lines()->lineSet.lineCount, 3);
    // z = (x - 500) / 200 + (y - 1000) / 100 between the sections
    EXPECT_NEAR(loaded.GetHeight(600, 1050, 0), 1.0, 1e-9);
    // Worked through: 50 / 200 + 120 / 100 = 0.25 + 1.2 = 1.45.
    EXPECT_NEAR(loaded.GetHeight(550, 1120, 0), 1.45, 1e-9);

    // Written again, the lines are stored anew beside those read: with the same kilometre
    // points, never scaled.
    ASSERT_GT(loaded.WriteModel(File("again.pro"), nullptr, -1), 0);
    // Gathers the distinct kilometre points of the survey lines. A set is used because the second
    // project holds the lines twice: duplicates collapse, and the comparison is about values, not
    // counts. Doubles are compared exactly, so even a small scaling would show.
    const auto kpsOn = [](const std::string& file) {
        CTMProjectFile p(file.c_str(), true, false, false);
        std::set<double> kps;
        for (const TMRecordInfo& line : SetsOn(p, "SURVEYLINES")) {
            std::vector<Zel::terrain::TMSegment> segments;
            p.GetSetPoints(line.record, segments);
            for (const auto& s : segments)
                kps.insert({s.kp1, s.kp2});
        }
        return kps;
    };
    const std::set<double> first = kpsOn(File("river.pro"));
    const std::set<double> second = kpsOn(File("again.pro"));
    EXPECT_EQ(second, first);
    // Guards the comparison above, which two sets holding a single equal value would pass without
    // proving anything.
    EXPECT_GT(first.size(), 1u) << "the fixture needs kilometre points to compare";
}
