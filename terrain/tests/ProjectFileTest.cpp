/*
 * Saves projects, opens them again and checks what survives, including cases with locks, failed
 * writes, damaged tables and unusable attribute definitions. Most tests write inside an inner
 * block so that the first project object or stream is gone before the path is opened again.
 * Outcomes are read from the status field, from the questions the prompt has collected, or from
 * the reason text that ProjectStore fills in. Some tests go below CTMProjectFile and use
 * ProjectStore, ProbeLock or SQLite directly, to create states that the class itself would not
 * write.
 */
#include "TerrainTestSupport.h"

#include "terrain/engine/LockFile.h"
#include "terrain/engine/ProjectStore.h"

#include <tamsora/WriteFault.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace Zel::terrain;

namespace {

// Two free points and a survey line of three points on "SURVEYLINES", with names,
// attributes and a comment.
void Populate(CTMProjectFile& p)
{
    // The ASSERT macros in this helper leave only the helper when they fail; the calling test
    // carries on with a partly filled project.
    TMRecordInfo info;
    info.layer = p.FindOrCreateLayer("POINTS");
    info.name = "P1";
    info.colour = 3;
    info.comment = "first point";
    TMSetPoint sp;
    sp.x = 100;
    sp.y = 200;
    sp.z = -3.5;
    sp.attributes.attr1 = 7;
    sp.attributes.attr2 = 8;
    ASSERT_GT(p.NewPoint(info, sp), 0);
    // info and sp are reused, so P2 shares the layer, colour, comment and attributes of P1 and
    // differs in name and x.
    info.name = "P2";
    sp.x = 110;
    ASSERT_GT(p.NewPoint(info, sp), 0);
    const double x[3] = {0, 100, 100}, y[3] = {0, 0, 200}, z[3] = {1, 2, 3};
    // The line turns a right angle at its middle point, (100, 0). Its three points become records
    // of their own, so the project ends up with six records.
    const int line = p.NewSetFromArrays(x, y, z, 3, "Line A", p.FindLayer("SURVEYLINES"), 9);
    ASSERT_GT(line, 0);
    ASSERT_TRUE(p.PutLinkAttributes(line, "http://example.org/a", "a comment"));
}

// Holds a project as plain text, so that two states compare with == and a failed check prints the
// lines that differ.
struct Snapshot {
    std::vector<std::string> layers;
    std::vector<std::string> records;
};

Snapshot Take(CTMProjectFile& p)
{
    Snapshot s;
    for (int i = 0; i < p.GetNumLayers(); ++i)
        s.layers.push_back(p.GetLayerName(i));
    // Numbers without a readable record are skipped, but the number is part of the text, so
    // records that moved to another number show up as a difference.
    for (int r = 1; r <= p.GetObjectCount(); ++r) {
        TMRecordInfo info;
        if (!p.GetRecordInfo(r, info))
            continue;
        std::string text = std::to_string(r) + " " + p.GetRecordTypeName(info.type) + " " + info.name + " layer " +
                           std::to_string(info.layer) + " colour " + std::to_string(info.colour) + " n " +
                           std::to_string(info.elementCount) + " [" + info.hyperlink + "|" + info.comment + "]";
        if (info.type == kPoint) {
            TMSetPoint sp;
            p.GetPointData(r, sp);
            // std::to_string writes a double with six decimals, so smaller differences between two
            // projects do not show here.
            text += " " + std::to_string(sp.x) + " " + std::to_string(sp.y) + " " + std::to_string(sp.z) + " kp " +
                    std::to_string(sp.attributes.kp) + " setrec " + std::to_string(sp.attributes.setrec) + " a " +
                    std::to_string(sp.attributes.attr1) + " " + std::to_string(sp.attributes.attr2);
        }
        if (info.type == kSet)
            for (int k = 1; k <= info.elementCount; ++k)
                text += " " + std::to_string(p.GetSetPointNumber(r, k));
        s.records.push_back(text);
    }
    return s;
}

}  // namespace

TEST_F(TerrainTest, NewProjectGetsSurveyLinesLayerAndMetres)
{
    CTMProjectFile p(File("new.pro").c_str(), true, true, true);
    ASSERT_EQ(p.status, 0);
    EXPECT_TRUE(p.attributeDefinitionsLoaded);
    EXPECT_EQ(p.GetNumLayers(), 2);
    EXPECT_EQ(p.GetLayerName(1), "SURVEYLINES");
    EXPECT_EQ(p.currentLayer, 1);
    EXPECT_EQ(p.GetUnitName(), "Meters");
    EXPECT_FLOAT_EQ(p.GetVersion(true), 5.12f);
    // Adding the default layer must not count as a change, or a project nobody has edited would
    // look unsaved.
    EXPECT_FALSE(p.IsDirty());

    // Only the last flag differs from the project above: without it there is no SURVEYLINES layer,
    // and layer 0 is the current one.
    CTMProjectFile bare(File("bare.pro").c_str(), true, true, false);
    EXPECT_EQ(bare.GetNumLayers(), 1);
    EXPECT_EQ(bare.currentLayer, 0);
}

TEST_F(TerrainTest, WrittenProjectReadsBackTheSame)
{
    Snapshot before;
    {
        CTMProjectFile p(File("lines.pro").c_str(), true, true, true);
        Populate(p);
        p.SetUnitFactor(0.3048);
        // A null path saves to the path the project was opened with. The lock is held just for the
        // write, so afterwards neither the status nor the .plk file shows one.
        ASSERT_TRUE(p.SaveProject(nullptr, 1, true));
        before = Take(p);  // saving validates the lines, which gives them KP values
        EXPECT_EQ(p.lockStatus, kNotLocked);
        EXPECT_FALSE(std::filesystem::exists(File("lines.plk")));
    }
    CTMProjectFile q(File("lines.pro").c_str(), true, true, true);
    ASSERT_EQ(q.status, 0);
    const Snapshot after = Take(q);
    EXPECT_EQ(after.layers, before.layers);
    EXPECT_EQ(after.records, before.records);
    EXPECT_EQ(q.GetUnitName(), "Feet");
    ProjectHeader header;
    q.ReadProjectHeader(header);
    EXPECT_FLOAT_EQ(header.version, 1.0f);
    EXPECT_EQ(header.value1, 5);
    EXPECT_EQ(header.value2, 700);
    // Opening a sound, unlocked project must not ask the user anything.
    EXPECT_TRUE(prompt->Questions().empty());
}

TEST_F(TerrainTest, AWriteThatStopsHalfWayLeavesTheLastSavedProject)
{
    {
        CTMProjectFile p(File("safe.pro").c_str(), true, false, true);
        Populate(p);
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    // What a writer killed during its transaction leaves: its half-written file beside the
    // project and its lock.
    {
        std::ofstream(File("safe.pro.tmp99999")) << "SQLite format 3\0 half";
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete on disk before the project is opened.
        std::ofstream(File("safe.plk")) << "someone@elsewhere 99999\nLocked for Write\n";
    }
    CTMProjectFile q(File("safe.pro").c_str(), true, true, true);
    // A write lock does not stop the project from being opened: status stays 0, while lockStatus
    // and one question tell of the lock.
    ASSERT_EQ(q.status, 0);
    EXPECT_EQ(q.lockStatus, kLockedForWrite);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("Temporarily locked for writing by another process"), std::string::npos);
    EXPECT_EQ(Take(q).records.size(), 6u);  // 2 points, 3 line points, the line
    // The foreign lock keeps saving off; a stale read lock does not.
    EXPECT_FALSE(q.SaveProject(nullptr, 1, false));
    std::ofstream(File("safe.plk")) << "someone@elsewhere 99999\nLocked for Read\n";
    // The save goes through despite the read lock and takes the leftover lock file away with it.
    EXPECT_TRUE(q.SaveProject(nullptr, 1, false));
    EXPECT_FALSE(std::filesystem::exists(File("safe.plk")));
}

// Only the head of a lock file is read: a huge one (here 1 GiB, sparse) is judged by its first
// two lines as quickly as a small one.
TEST_F(TerrainTest, AHugeLockFileIsJudgedByItsFirstLines)
{
    struct Case {
        std::string head;
        int status;
    };
    // The first line names the owner and the second the state, with either kind of line end. Where
    // no state can be read from the head, the result is kLockedOtherUser, so an unreadable lock
    // still counts as one.
    const Case cases[] = {
        {"someone@elsewhere 1\nLocked for Write\n", kLockedForWrite},
        {"someone@elsewhere 1\r\nLocked for Read\r\n", kLockedForRead},
        {"", kLockedOtherUser},
        {std::string(5000, 'x') + "\nLocked for Write\n", kLockedOtherUser},  // the state is past the head
    };
    for (const Case& c : cases) {
        // Opening the stream cuts the file back to nothing, so the padding of the previous case is
        // gone before the new head is written and the file is stretched again.
        std::ofstream(File("huge.plk"), std::ios::binary) << c.head;
        std::filesystem::resize_file(File("huge.plk"), std::uintmax_t{1} << 30);
        EXPECT_EQ(ProbeLock(File("huge.pro")), c.status) << c.head.substr(0, 40);
    }
    std::filesystem::remove(File("huge.plk"));
}

TEST_F(TerrainTest, AFailedWriteKeepsTheProjectAndNamesTheCause)
{
    {
        CTMProjectFile p(File("kept.pro").c_str(), true, false, true);
        Populate(p);
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    // The extra layer is exported from a project object that is not saved, so it exists in content
    // but not in the file. Finding it after a failed write would mean that the old file had been
    // replaced.
    Engine::Content content;
    {
        CTMProjectFile p(File("kept.pro").c_str(), true, false, true);
        p.FindOrCreateLayer("NOT SAVED");
        p.GetEngine().ExportContent(content);
    }
    // Failures are injected at three stages of a write: creating the temporary file, flushing it,
    // and renaming it over the project.
    for (const char* step : {"create", "flush", "rename"}) {
        SCOPED_TRACE(step);
        std::string reason;
        {
            // The fault lasts as long as this object, so its block has to end before the project
            // is opened again below.
            TamsoraTest::WriteFault fault(step, EIO);
            EXPECT_EQ(ProjectStore::Write(File("kept.pro"), content, &reason), kFileError);
        }
        // The reason has to name both the file and the system's own error text, and no temporary
        // file may stay behind.
        EXPECT_NE(reason.find(File("kept.pro")), std::string::npos) << reason;
        EXPECT_NE(reason.find(std::strerror(EIO)), std::string::npos) << reason;
        EXPECT_TRUE(TamsoraTest::LeftTemporaries(folder).empty());
        CTMProjectFile q(File("kept.pro").c_str(), true, false, true);
        ASSERT_EQ(q.status, 0);
        EXPECT_LT(q.FindLayer("NOT SAVED"), 0);
    }
}

// A table with a value out of range or pointing nowhere refuses the project and is named.
TEST_F(TerrainTest, ADamagedTableIsNamedInTheRefusal)
{
    {
        CTMProjectFile p(File("tables.pro").c_str(), true, false, true);
        Populate(p);
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    struct Case {
        const char* table;
        const char* damage;
    };
    // Layer indices moved up by 5 no longer start at 0, and layer 99 does not exist. Set entries
    // hold point numbers, which start at 1, so 0 refers to nothing. Record 999 lies far beyond the
    // six records that Populate makes.
    const Case cases[] = {
        {"project", "UPDATE project SET value = 0 WHERE key = 'unit_factor'"},
        {"layers", "UPDATE layers SET idx = idx + 5"},
        {"records", "UPDATE records SET layer = 99"},
        {"set_entries", "UPDATE set_entries SET number = 0"},
        {"vertices", "INSERT INTO vertices VALUES (1, 0, 0, 0, 0)"},
        {"attributes", "INSERT INTO attributes VALUES (999, 'set', 'name', 0, '')"},
        {"raw_attributes", "INSERT INTO raw_attributes VALUES (999, 'set', x'00')"},
        {"dtm_layers", "INSERT INTO dtm_layers VALUES (99, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string path = File(std::string(c.table) + ".pro");
        // The damage goes into a fresh copy for each table, so one case cannot be refused because
        // of another's damage.
        std::filesystem::copy_file(File("tables.pro"), path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.damage, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // The connection is closed before the read, so ProjectStore finds the finished change and
        // no open handle on the file.
        sqlite3_close(db);
        ProjectContent content;
        std::string reason;
        EXPECT_EQ(ProjectStore::Read(path, content, &reason), kFormatError);
        EXPECT_EQ(reason, "\"" + path + "\": table " + c.table + " holds a missing or out-of-range value");
        // A refused read leaves the content empty, so a caller cannot go on with half a project.
        EXPECT_TRUE(content.records.empty());
    }
    ProjectContent content;
    // The undamaged source still reads, which ties the refusals above to the damage. A null reason
    // is allowed.
    EXPECT_EQ(ProjectStore::Read(File("tables.pro"), content, nullptr), kOk);
    EXPECT_FALSE(content.records.empty());
}

TEST_F(TerrainTest, DamagedProjectFileIsRefused)
{
    {
        std::ofstream(File("junk.pro")) << "not a project";
    }
    CTMProjectFile p(File("junk.pro").c_str(), true, true, true);
    EXPECT_NE(p.status, 0);
    // The words in brackets are SQLite's own message for a file without a database header.
    EXPECT_EQ(p.GetEngine().LastFileError(),
              "\"" + File("junk.pro") + "\": not a terrain project (file is not a database)");
    ASSERT_EQ(prompt->Questions().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this checks how the text
    // starts without fixing the rest.
    EXPECT_EQ(prompt->Questions()[0].text.rfind("Could not open project file ", 0), 0u);
}

TEST_F(TerrainTest, MissingProjectStartsFromTheTemplateBesideIt)
{
    {
        // The template is made without the survey layer, so its absence in the copy shows where
        // the content came from.
        CTMProjectFile t(File("Template.pro").c_str(), true, false, false);
        t.FindOrCreateLayer("FROM TEMPLATE");
        t.SetUnitFactor(0.304800609601);
        ASSERT_TRUE(t.SaveProject(nullptr, 1, false));
    }
    // copy.pro does not exist yet, so the template supplies its layers and unit. The last flag is
    // true here, yet no SURVEYLINES layer is added: the template's content takes precedence.
    CTMProjectFile p(File("copy.pro").c_str(), true, false, true);
    ASSERT_EQ(p.status, 0);
    EXPECT_GE(p.FindLayer("from template"), 0);
    EXPECT_LT(p.FindLayer("SURVEYLINES"), 0);
    EXPECT_EQ(p.GetUnitName(), "Feet");
}

TEST_F(TerrainTest, SavePathsKeepTheirCaseAndGetTheProjectExtension)
{
    CTMProjectFile p(File("a.pro").c_str(), true, false, true);
    // The known extensions are recognised in either case and left as given. Another extension is
    // kept and .pro is added behind it, so Lines.dat becomes Lines.dat.pro and not Lines.pro.
    const struct {
        std::string given, written;
    } cases[] = {{"UPPER.PRO", "UPPER.PRO"}, {"Lines.dat", "Lines.dat.pro"}, {"backup.~pr", "backup.~pr"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(p.SaveProject(File(c.given).c_str(), 1, false)) << c.given;
        // Saving under a new name also moves the open project to that path.
        EXPECT_EQ(p.path, File(c.written));
        EXPECT_TRUE(std::filesystem::exists(File(c.written)));
    }
}

TEST_F(TerrainTest, LockTextsAndUnitNames)
{
    for (int code = 0; code <= 7; ++code)
        EXPECT_FALSE(CTMProjectFile::LockStatusText(code).empty());
    EXPECT_EQ(CTMProjectFile::LockStatusText(5), "Temporarily locked for reading by another process");
    // A code without a text of its own gets a general sentence instead of an empty string.
    EXPECT_EQ(CTMProjectFile::LockStatusText(9), "No lock status information available");
    // Only a dot after the last slash starts an extension. In the second case the dot belongs to
    // the folder b.c, so .plk is appended and the folder stays as it is.
    EXPECT_EQ(LockFilePath("/a/b.c/name.pro"), "/a/b.c/name.plk");
    EXPECT_EQ(LockFilePath("/a/b.c/name"), "/a/b.c/name.plk");

    CTMProjectFile p(File("units.pro").c_str(), true, false, true);
    // Both the international foot, 0.3048, and the slightly longer US survey foot are called Feet,
    // while 0.3 is too far from either and counts as user-defined.
    const struct {
        double factor;
        const char* name;
    } units[] = {{1.0, "Meters"}, {0.3048, "Feet"}, {0.304800609601219, "Feet"}, {0.3, "User-Defined"}};
    for (const auto& u : units) {
        p.SetUnitFactor(u.factor);
        EXPECT_EQ(p.GetUnitName(), u.name);
    }
}

TEST_F(TerrainTest, MissingAttributeDefinitionsAreReportedAndAttributesRefused)
{
    // The program folder is pointed at the test's own folder, which holds no definition file.
    SetTerrainProgramFolder(folder.string());
    CTMProjectFile p(File("noattr.pro").c_str(), true, false, true);
    // Missing definitions do not keep the project from opening; they cost the attributes and one
    // message.
    EXPECT_EQ(p.status, 0);
    EXPECT_FALSE(p.attributeDefinitionsLoaded);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "Could not find attribute definition file " + folder.string() +
                                               "/DiveVarovuriDododiz.adf" +
                                               "\nThis file should be located in the Velmo program folder");
    TMPointAttributes a;
    EXPECT_FALSE(p.ReadPointAttributes(1, a));
}

// An attribute definition file that cannot be used is reported with its file and cause, and
// the attributes are refused as without one.
TEST_F(TerrainTest, UnusableAttributeDefinitionsAreReportedWithTheirCause)
{
    SetTerrainProgramFolder(folder.string());
    const std::string adf = folder.string() + "/DiveVarovuriDododiz.adf";
    struct Case {
        const char* name;
        std::string content;
        std::uintmax_t size;  // the file is then made this long (sparse)
        std::string message;
    };
    // The limit is 1 MiB, 1048576 bytes, so the second file is one byte too long. Its text alone
    // would be valid, which leaves the size as the cause.
    const Case cases[] = {
        {"bad line", "set A\n x float\n", 0, adf + ": line 2: unknown kind float"},
        {"too large", "set A\n", (1u << 20) + 1,
         adf + " holds 1048577 bytes, more than the 1 MiB of an attribute definition file"},
    };
    for (const Case& c : cases) {
        std::ofstream(adf, std::ios::binary) << c.content;
        // A size of 0 leaves the file as long as its content.
        if (c.size)
            std::filesystem::resize_file(adf, c.size);
        // Questions pile up in the prompt, so they are cleared to let the count of 1 below hold
        // for this case alone.
        prompt->Clear();
        CTMProjectFile p(File("adf.pro").c_str(), true, false, true);
        EXPECT_EQ(p.status, 0) << c.name;
        EXPECT_FALSE(p.attributeDefinitionsLoaded) << c.name;
        ASSERT_EQ(prompt->Questions().size(), 1u) << c.name;
        EXPECT_EQ(prompt->Questions()[0].text, "Could not read attribute definition file " + c.message) << c.name;
        TMPointAttributes a;
        EXPECT_FALSE(p.ReadPointAttributes(1, a));
    }
}

TEST(AttributeDefinitions, BadLinesAreRefusedWithTheirNumber)
{
    std::vector<AttributeDefinition> defs;
    std::string error;
    // A set line opens a definition and the indented lines below it add fields; lines starting
    // with # are skipped. A raw set gives a byte count in place of fields.
    EXPECT_TRUE(ParseAttributeDefinitions("set A\n x double\n# c\nset B raw 8\n", defs, error));
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[1].rawSize, 8);
    // In order: a field before any set, an unknown kind, a text of length 0, a negative raw size,
    // and a field inside a raw set.
    const char* bad[] = {"x double\n", "set A\n x float\n", "set A\n t text 0\n", "set B raw -1\n",
                         "set B raw 8\n x int\n"};
    for (const char* text : bad)
        EXPECT_FALSE(ParseAttributeDefinitions(text, defs, error)) << text;
}

TEST_F(TerrainTest, CompressDropsDeletedRecordsAtTheEndAndEmptiesTheOthers)
{
    const std::string path = File("compress.pro");
    std::int32_t first = 0, middle = 0, kept = 0, last = 0;
    {
        CTMProjectFile p(path.c_str(), true, false, true);
        const double x[4] = {0, 10, 20, 30}, y[4] = {0, 0, 0, 0}, z[4] = {1, 2, 3, 4};
        std::vector<std::int32_t> numbers, records;
        ASSERT_EQ(p.NewPoints(x, y, z, 4, numbers, records, p.FindOrCreateLayer("POINTS")), 4);
        first = records[0], middle = records[1], kept = records[2], last = records[3];
        // The name and comment are given to the record before it is deleted, so that there is
        // distinctive text to look for in the saved file.
        ASSERT_TRUE(p.SetRecordName(middle, "gone"));
        ASSERT_TRUE(p.PutLinkAttributes(middle, "", "a comment"));
        ASSERT_TRUE(p.DeleteRecord(middle));
        ASSERT_TRUE(p.DeleteRecord(last));
        ASSERT_TRUE(p.CompressProject(false));
        // The count is also the highest record number. Four records with the second and fourth
        // deleted leave three: the last slot can go, but dropping the second would renumber the
        // third.
        EXPECT_EQ(p.GetObjectCount(), kept);  // the trailing deleted record is gone
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    // The deleted record before a live one keeps its number but not its contents.
    std::ifstream in(path, std::ios::binary);
    // The raw bytes are searched because SQLite keeps text readable in its pages, so deleted
    // contents would show even where no query returns them.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("gone"), std::string::npos);
    EXPECT_EQ(bytes.find("a comment"), std::string::npos);
    CTMProjectFile reopened(path.c_str(), true, false, true);
    ASSERT_EQ(reopened.status, 0);
    EXPECT_EQ(reopened.GetObjectCount(), kept);
    // The slot still counts towards the total but holds no valid record.
    EXPECT_FALSE(reopened.IsValidRecord(middle));
    TMSetPoint p;
    ASSERT_TRUE(reopened.GetRecordPoint(first, p));  // live records keep their handles
    EXPECT_DOUBLE_EQ(p.z, 1.0);
    ASSERT_TRUE(reopened.GetRecordPoint(kept, p));
    EXPECT_DOUBLE_EQ(p.z, 3.0);
}
