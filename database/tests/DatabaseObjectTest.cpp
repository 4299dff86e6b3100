/*
 * Tests whole database files: loading and saving, upgrade, errors and backups, the walk over
 * recorded observations, geodetic text and the definitions derived from header records. Helpers
 * such as History, ObservationChain and RecordedDatabase build file images, TempFolder puts them
 * on disk, and the tests read them back through CZELContainer, CZELDatabase or CDbIterator.
 * Failures are checked by kind, file, block and cause, and after a refused write the file must
 * hold its old bytes. Some tests install a prompt or a geodesy library for the whole process and
 * put the former one back at the end.
 */
#include "database/codecs/ObservationRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/RecordIds.h"
#include "database/records/HeaderEntryQueries.h"
#include "database/file/BlockFileQueries.h"
#include "database/file/DatabaseContainers.h"
#include "database/file/DbIterator.h"
#include "database/file/RecordedChain.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/AnchorDefList.h"
#include "database/lists/FixDef.h"
#include "database/file/DbMetaInformation.h"
#include "database/file/DerivedDefinitions.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/file/ZelDatabase.h"
#include "database/records/GeodeticText.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "database/tests/FixtureBuilder.h"
#include "foundation/text/Log.h"
#include "tamsora/TestPaths.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
namespace le = Zel::le;
using fixture::Builder;
using fixture::Bytes;
using fixture::Record;

// A folder for one test, removed with its content when the object goes. Process id and counter
// keep folders of parallel runs and of several objects apart. FileCount shows whether a save left
// a temporary file behind.
class TempFolder {
public:
    TempFolder()
    {
        m_path = fs::temp_directory_path() / ("dbwhole-" + std::to_string(::getpid()) + "-" + std::to_string(++s_n));
        // A folder left by an earlier process with the same id would spoil FileCount.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string p = (m_path / name).string();
        // The stream is a temporary object, so the file is written out and closed before the path
        // is returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    static Bytes Read(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        // Stream buffer iterators take the bytes as they are and skip no white space. A file that
        // does not open gives an empty result.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    const fs::path& Path() const { return m_path; }
    std::size_t FileCount() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_path), fs::directory_iterator{}));
    }

private:
    fs::path m_path;
    static inline int s_n = 0;
};

Bytes HeaderRecord(HeaderRecordId id) { return Bytes(static_cast<std::size_t>(GetHeaderRecordSize(id)), 0); }

// Builds the history block of 20 slots with 564 bytes each. Slot 2 gets action 2 and a time at 12,
// slot 3 the given action and a time at 28; both times are 1 January of their year. With action 0
// slot 3 stays empty. The day is written two words after the month because the day of week lies
// between them.
Bytes History(std::int32_t action, std::uint16_t lastYear, std::uint16_t saveYear = 2020)
{
    Bytes h(20 * 564, 0);
    le::SetI32(h, 8, 2);
    le::SetI32(h, 564 * 2 + 4, 2);
    le::SetU16(h, 564 * 2 + 12, saveYear);
    le::SetU16(h, 564 * 2 + 14, 1);
    le::SetU16(h, 564 * 2 + 18, 1);
    if (action) {
        le::SetI32(h, 564 * 3 + 4, action);
        le::SetU16(h, 564 * 3 + 28, lastYear);
        le::SetU16(h, 564 * 3 + 30, 1);
        le::SetU16(h, 564 * 3 + 34, 1);
    }
    return h;
}

// A chain of 56-byte long-form observation records at offsets 0, 56, ...; `links`
// overrides the next offsets.
Bytes ObservationChain(int count, double firstSecond, std::vector<std::int32_t> links = {})
{
    Bytes block;
    for (int i = 0; i < count; ++i) {
        Record r(56);
        // For three records without links the next offsets are 56, 112 and -1. Links {56, 56} make
        // record 1, which starts at 56, point to itself.
        const std::int32_t next = i < static_cast<int>(links.size()) ? links[i] : (i + 1 < count ? (i + 1) * 56 : -1);
        // Numbers count up from 100 and the seconds from firstSecond, all on day 9000, so a test
        // can tell from either which record it got.
        r.I32(0, next).I32(4, 100 + i).I32(32, 9000).F64(40, firstSecond + i);
        block.insert(block.end(), r.bytes().begin(), r.bytes().end());
    }
    return block;
}

// Builds a recorded database with one chain of observations under header record 215. The two years
// steer the collection tests: files with different saveYear count as recorded with different
// templates, and lastYear decides which recording comes first.
Bytes RecordedDatabase(int records, double firstSecond, std::uint16_t lastYear = 2021,
                       std::vector<std::int32_t> links = {}, std::uint16_t saveYear = 2020)
{
    Builder b;
    // The last 0 is the offset of the first record in block 7, where the chain starts.
    b.Header(151, fixture::Version(700, 18)).Header(215, HeaderRecord(215), 0);
    b.Block(35, History(3, lastYear, saveYear));
    b.Block(7, ObservationChain(records, firstSecond, std::move(links)));
    b.Block(43, Bytes{});
    return b.Build();
}

TEST(DatabaseObject, TemplateRoundTripGoesThroughATemporaryFile)
{
    TempFolder dir;
    const std::string path = dir.Write("t.db", fixture::CurrentTemplate());
    CZELContainer c;
    ASSERT_TRUE(c.Load(path, true));
    EXPECT_EQ(c.database.GetVersion(), 18);
    // The vessel's position, motion (41) and tide (46) systems are added.
    ASSERT_EQ(c.systems.GetCount(), 5u);
    EXPECT_EQ(c.systems[2].SystemType(), 16);
    EXPECT_EQ(c.systems[2].SystemKey(0), 5);
    EXPECT_EQ(c.systems[3].SystemType(), 41);
    EXPECT_EQ(c.systems[4].SystemType(), 46);
    // One change in fix and one in snippets show after the second load that the container's state
    // was written, not a copy of the old file.
    c.fix.Mode = 5;
    c.snippets.items.resize(1);
    // The save puts a new file in place of the old one, which must take over this unusual set of
    // permissions.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(c.Save(path, false));
    EXPECT_EQ(dir.FileCount(), 1u);  // no temporary file left
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(CZELDatabase::GetFileKind(path), kindTemplate);

    CZELContainer back;
    ASSERT_TRUE(back.Load(path, true));
    EXPECT_EQ(back.fix.Mode, 5);
    EXPECT_EQ(back.snippets.items.size(), 1u);
    // The added systems are now stored in the file, and loading must not add them a second time.
    EXPECT_EQ(back.systems.GetCount(), 5u);
    EXPECT_EQ(back.header.GetCount(), c.header.GetCount());
    EXPECT_EQ(back.monitor.Bytes(), (Bytes{9, 8, 7, 6, 5}));
}

TEST(DatabaseObject, RefusedWriteLeavesTheFile)
{
    TempFolder dir;
    const Bytes original = fixture::CurrentTemplate();
    const std::string path = dir.Write("t.db", original);
    CZELDatabase db;
    CHdrList header;
    CHisList history;
    CSysDefList systems;
    CObjDefList objects;
    // Only the four core lists are bound. WriteAll must notice this before it touches the file, as
    // the comparison with the original bytes shows.
    db.BindCoreLists(&header, &history, &systems, &objects, nullptr, nullptr);
    ASSERT_TRUE(db.OpenFile(path, DatabaseAccess::write));
    EXPECT_FALSE(db.WriteAll());  // further lists not bound
    // The status is a set of flags, so the one of interest is masked out.
    EXPECT_EQ(db.GetStatus() & statusRestFailed, statusRestFailed);
    EXPECT_EQ(db.GetLastError().failure, DatabaseFailure::notReady);
    EXPECT_EQ(db.GetLastError().cause, "not every list is bound");
    EXPECT_EQ(TempFolder::Read(path), original);
    EXPECT_EQ(dir.FileCount(), 1u);
}

// A database of format 8 keeps its adjustment block without the version byte that the
// writer puts first: saving it without an upgrade would give a file that does not read.
TEST(DatabaseObject, OldFormatIsNotSavedWithoutAnUpgrade)
{
    TempFolder dir;
    const Bytes original = TempFolder::Read(std::string(TAMSORA_TEST_DATA_DIR) + "/database/format-8-adjustments.db");
    // Read gives nothing for a missing file, so this stops the test when the test data is not
    // found.
    ASSERT_FALSE(original.empty());
    const std::string path = dir.Write("old.db", original);
    CZELDatabase db;
    // The refusal comes from the format number of the file, before a temporary file or a changed
    // byte could be left.
    EXPECT_FALSE(db.Rewrite(path, nullptr));
    EXPECT_EQ(db.GetLastError().failure, DatabaseFailure::notReady);
    EXPECT_EQ(db.GetLastError().cause, "a database of format 8 must be upgraded before it is saved");
    EXPECT_EQ(TempFolder::Read(path), original);
    EXPECT_EQ(dir.FileCount(), 1u);
}

// Block 34 of a format-10 template whose object part still holds an old gauge height definition:
// this layer knows no tide stations to convert it with, so rewriting and upgrading keep the block
// as it was read, the definition and the stations it names with it.
TEST(DatabaseObject, RewriteAndUpgradeKeepTheAdjustmentBlockAsRead)
{
    CZELFile parts;
    parts.OpenMemory();
    // The first parts come from the program's own writers with empty lists behind the layout byte;
    // the object part is then added by hand, since it has to hold the old definition.
    const std::uint8_t layout = 2;
    parts.Write(&layout, 1);
    CAdjDefList().Write(parts);
    CFixDef().WriteBlock(parts);
    COutputDefList().WriteBlock(parts);
    Bytes block34 = parts.MemoryContent();
    fixture::Record entry(1368);
    entry.I32(120, 1).I32(124, 8).F32(128, 2.5f).I32(132, 10).I32(136, 11);  // gauge on stations 10 and 11
    const Bytes part{4, 1, 0, 0, 0, 4, 0, 0, 0};
    block34.insert(block34.end(), part.begin(), part.end());
    block34.insert(block34.end(), entry.bytes().begin(), entry.bytes().end());
    block34.resize(block34.size() + 464, 0);
    Builder old;
    old.Header(151, fixture::Version(700, 10)).Block(43, Bytes{}).Block(34, block34);
    // Gives the data of block 34 without its header. A file that does not open or has no such
    // block gives nothing, which then fails the comparison with block34.
    auto blockOf = [](const std::string& path) {
        CZELFile file;
        std::uint64_t start = 0, size = 0;
        if (!file.Open(path, Zel::File::modeRead) || !LocateBlock(file, 34, start, size))
            return Bytes{};
        Bytes bytes(size);
        file.Seek(static_cast<std::int64_t>(start), Zel::File::begin);
        file.Read(bytes.data(), bytes.size());
        return bytes;
    };
    TempFolder dir;
    const std::string rewritten = dir.Write("rewritten.db", old.Build());
    CZELDatabase db;
    ASSERT_TRUE(db.Rewrite(rewritten, nullptr)) << db.GetLastError().Text();
    EXPECT_EQ(blockOf(rewritten), block34);
    // The upgrade starts from a fresh image, not from the file rewritten above, so each path is
    // tested alone.
    const std::string upgraded = dir.Write("upgraded.db", old.Build());
    // Starts with a value other than 0, so that the 0 below must come from Upgrade.
    std::int32_t code = -1;
    ASSERT_TRUE(db.Upgrade(upgraded, 0, code)) << db.GetLastError().Text();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(blockOf(upgraded), block34);
    CHdrList header;
    // The format number has gone up to the current one although block 34 kept its bytes.
    ASSERT_TRUE(db.ReadHeaderOnly(upgraded, header));
    EXPECT_EQ(header.GetFormatVersion(), CZELDatabase::kCurrentVersion);
}

TEST(DatabaseObject, VersionCheck)
{
    TempFolder dir;
    Builder newer;
    // 19 is one above the newest format this program knows.
    newer.Header(151, fixture::Version(700, 19));
    const std::string path = dir.Write("n.db", newer.Build());
    CZELContainer c;
    EXPECT_FALSE(c.Load(path, true));
    EXPECT_EQ(c.database.GetStatus() & statusVersionRefused, statusVersionRefused);
    EXPECT_TRUE(CZELDatabase::IsNewerVersion(path));
    EXPECT_FALSE(CZELDatabase::IsCurrentVersion(path));
}

// The database asks nothing itself: the upgrade question goes to the caller's
// confirmation, which asks it through the prompt.
TEST(DatabaseObject, UpgradeQuestionGoesToTheCaller)
{
    TempFolder dir;
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    // The prompt belongs to the whole process, so the former one is kept and put back at the end.
    auto previous = Zel::SetPrompt(prompt);
    Builder older;
    older.Header(151, fixture::Version(700, 10));
    const std::string oldPath = dir.Write("o.db", older.Build());
    const bool boxes = ZLog::MessageBoxesEnabled();

    CZELContainer reporting;
    reporting.report = DatabaseReport::log;
    // Any answer but yes counts as a refusal.
    reporting.confirm = [](const std::string& question) {
        return Zel::ShowMessage(question, ZLog::ApplicationName(),
                                Zel::MB_YESNO | Zel::MB_ICONQUESTION | Zel::MB_SYSTEMMODAL) == Zel::IDYES;
    };
    // The answer has to be queued before Load, because the question is asked while Load runs.
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(reporting.Load(oldPath, true));
    EXPECT_EQ(reporting.database.GetStatus() & statusUpgradeDeclined, statusUpgradeDeclined);
    EXPECT_EQ(reporting.database.GetLastError().failure, DatabaseFailure::declined);
    EXPECT_EQ(reporting.database.GetLastError().cause, "the upgrade from format version 10 to 18 was declined");
    ASSERT_EQ(prompt->Questions().size(), 1u);
    const std::string question = prompt->Questions()[0].text;
    EXPECT_EQ(question.rfind("Database format needs to be upgraded to a new version", 0), 0u);
    // The question ends with the path in square brackets; the 2 stands for the brackets.
    EXPECT_EQ(question.substr(question.size() - oldPath.size() - 2), "[" + oldPath + "]");

    prompt->Push(Zel::IDYES);
    EXPECT_TRUE(reporting.Load(oldPath, true));
    // Questions keeps the first question, so two means that this load asked exactly once.
    EXPECT_EQ(prompt->Questions().size(), 2u);

    // Without a confirmation an older file is read without a question; no process-wide
    // message-box setting changes on the way.
    CZELContainer quiet;
    quiet.report = DatabaseReport::log;
    EXPECT_TRUE(quiet.Load(oldPath, true));
    EXPECT_EQ(prompt->Questions().size(), 2u);
    // Compared with the setting read at the start, before any of the three loads.
    EXPECT_EQ(ZLog::MessageBoxesEnabled(), boxes);
    Zel::SetPrompt(previous);
}

// Every failure names the file, the block where one applies, and the cause.
TEST(DatabaseObject, FailuresCarryTheirReason)
{
    TempFolder dir;
    Builder newer;
    newer.Header(151, fixture::Version(700, 19));
    Builder cut;
    cut.Header(151, fixture::Version(700, 18)).Block(43, Bytes{}).Block(42, Bytes{9, 8, 7, 6, 5});
    Bytes cutBytes = cut.Build();
    // The last block announces 5 bytes; cutting 3 leaves the 2 that the error text must name.
    cutBytes.resize(cutBytes.size() - 3);
    Builder damaged;
    damaged.Header(151, fixture::Version(700, 18)).Block(43, Bytes{}).Block(34, Bytes{2, 0xFF, 0xFF});
    const std::string text = "a text file, not a database";

    const struct {
        const char* name;
        Bytes bytes;  // empty: no file
        DatabaseFailure failure;
        std::int32_t block;
        std::string cause;  // contained in the cause
    } cases[] = {
        {"missing.db", {}, DatabaseFailure::notFound, -1, "No such file or directory"},
        {"text.db", Bytes(text.begin(), text.end()), DatabaseFailure::notDatabase, -1,
         "no header block: it is not a template or recorded database"},
        {"newer.db", newer.Build(), DatabaseFailure::newerVersion, -1, "format version 19 is newer than version 18"},
        {"cut.db", cutBytes, DatabaseFailure::damaged, 42, "the block announces 5 bytes, but only 2 are left"},
        {"damaged.db", damaged.Build(), DatabaseFailure::damaged, 34, ""},
    };
    // Each case gets its own container, so no error of the case before can pass for the expected
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.bytes.empty() ? (dir.Path() / c.name).string() : dir.Write(c.name, c.bytes);
        CZELContainer container;
        EXPECT_FALSE(container.Load(path, true));
        const DatabaseError& error = container.database.GetLastError();
        EXPECT_EQ(error.failure, c.failure);
        // The path is checked in full, also for the file that does not exist.
        EXPECT_EQ(error.file, path);
        EXPECT_EQ(error.block, c.block);
        EXPECT_NE(error.cause.find(c.cause), std::string::npos) << error.cause;
        EXPECT_FALSE(error.cause.empty());
    }

    CZELContainer container;
    const std::string path = dir.Write("cut.db", cutBytes);
    EXPECT_FALSE(container.Load(path, true));
    // Text puts together the action, the path, the block number with its type name, and the cause.
    EXPECT_EQ(container.database.GetLastError().Text(),
              "Read database \"" + path +
                  "\" failed (block 42 Monitor Definitions: the block announces 5 bytes, but only 2 are left in the "
                  "file)");

    std::string message;
    CZELDatabase db;
    // The file never opens here, so the text speaks of opening instead of reading and names no
    // block.
    EXPECT_FALSE(db.UpgradeWithMessage((dir.Path() / "missing.db").string(), 0, message));
    EXPECT_EQ(message, "Unable to load database\n\nOpen database \"" + (dir.Path() / "missing.db").string() +
                           "\" failed (No such file or directory)");
}

TEST(DatabaseObject, WriteFailuresCarryTheirReason)
{
    TempFolder dir;
    const Bytes original = fixture::CurrentTemplate();
    const std::string path = dir.Write("t.db", original);
    CZELContainer c;
    ASSERT_TRUE(c.Load(path, true));

    // The attribute refuses the write (whoever runs the test).
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(c.Save(path, false));
    EXPECT_EQ(c.database.GetLastError().failure, DatabaseFailure::readOnlyFile);
    EXPECT_EQ(c.database.GetLastError().file, path);
    EXPECT_EQ(c.database.GetLastError().cause, "the file is read-only");
    // Without the permission back, the next save would stop at the read-only check and not reach
    // the size limit.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

    // The system refuses the bytes: files may not grow past 16 bytes.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. When the
    // signal is ignored, the write fails with EFBIG instead.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    // Only the soft limit goes down; the hard limit stays, so the process may raise the soft one
    // again.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here and checked after the limit is back, because output that the
    // test itself sends to a file falls under the limit too.
    const bool saved = c.Save(path, false);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(saved);
    const DatabaseError& error = c.database.GetLastError();
    EXPECT_EQ(error.failure, DatabaseFailure::writeFailed);
    EXPECT_EQ(error.file, path);
    EXPECT_EQ(error.cause, std::strerror(EFBIG));
    EXPECT_EQ(error.Text(), "Save database \"" + path + "\" failed (" + std::strerror(EFBIG) + ")");
    // The bytes that failed went to the temporary file: the database is untouched, and that file
    // is gone again.
    EXPECT_EQ(TempFolder::Read(path), original);
    EXPECT_EQ(dir.FileCount(), 1u);
}

TEST(DatabaseObject, RecordedDataStaysInPlace)
{
    TempFolder dir;
    const Bytes original = RecordedDatabase(3, 10.0);
    const std::string path = dir.Write("r.db", original);
    CZELContainer c;
    ASSERT_TRUE(c.Load(path, true));
    EXPECT_EQ(c.database.GetKind(), kindRecorded);
    ASSERT_TRUE(c.Save(path, false));
    const Bytes written = TempFolder::Read(path);
    // Header block (id 33) and history (35) retired; block 7 and all before it kept in size.
    CZELFile f;
    f.OpenMemory(written);
    ASSERT_TRUE(f.FindBlock(7));
    const std::uint64_t blockStart = f.GetPosition();
    // FindBlock gives the place of the header, so the block ends 8 header bytes and three records
    // of 56 bytes later.
    const std::size_t end7 = static_cast<std::size_t>(blockStart) + 8 + 3 * 56;
    ASSERT_GE(written.size(), end7);
    // Both images are compared at the same offset, so this shows that the block neither changed
    // nor moved. The links inside it count from its own start, and header entries point into it.
    EXPECT_TRUE(std::equal(written.begin() + static_cast<std::ptrdiff_t>(blockStart),
                           written.begin() + static_cast<std::ptrdiff_t>(end7),
                           original.begin() + static_cast<std::ptrdiff_t>(blockStart)));
    EXPECT_EQ(le::I32(written, 4), 0);  // first block retired
    CZELContainer back;
    // The old header block now has id 0, so the search for the header passes it and reaches the
    // one just written.
    ASSERT_TRUE(back.Load(path, true));
    EXPECT_EQ(back.header.GetFormatVersion(), 18);
}

TEST(DatabaseObject, IntegrityAndBackups)
{
    TempFolder dir;
    Bytes image = fixture::CurrentTemplate();
    const std::string good = dir.Write("g.db", image);
    // A single byte behind the last block is enough to take the file's kind away.
    image.push_back(0);
    const std::string trailing = dir.Write("x.db", image);
    EXPECT_EQ(CZELDatabase::GetFileKind(good), kindTemplate);
    DatabaseError kindError;
    EXPECT_EQ(CZELDatabase::GetFileKind(trailing, &kindError), 0);
    EXPECT_EQ(kindError.file, trailing);
    EXPECT_EQ(kindError.failure, DatabaseFailure::damaged);
    EXPECT_NE(kindError.cause.find("1 bytes follow the last of"), std::string::npos) << kindError.cause;

    std::string error, first, second;
    ASSERT_TRUE(BackupDatabase(good, error, &first));
    EXPECT_EQ(fs::path(first).filename(), "g.db_backup");
    const Bytes firstBytes = TempFolder::Read(first);
    // The source is changed between the two backups, so a first backup that was replaced would
    // show in its bytes.
    dir.Write("g.db", Bytes{1, 0, 0, 0});
    ASSERT_TRUE(BackupDatabase(good, error, &second));
    EXPECT_EQ(fs::path(second).filename(), "g-2.db_backup");
    EXPECT_EQ(TempFolder::Read(first), firstBytes);  // the older backup is never replaced
    // The third argument may be left out; the error text is still filled in.
    EXPECT_FALSE(BackupDatabase((dir.Path() / "missing.db").string(), error));
    EXPECT_NE(error.find("Backup database \""), std::string::npos);
}

TEST(DatabaseObject, ObservationIds)
{
    const struct {
        // The arguments in order, then the expected id. Type 21 with a = 4 and c = 7 gives 21 *
        // 1000000 + 7 * 1000 + 4 = 21007004. Related types share a base and differ in the last
        // digit: type 38 with a = 6 gives 37 * 1000000 + 6 * 10 + 1 = 37000061.
        std::int32_t t, a, b, c, id;
    } cases[] = {{0, 1, 2, 3, 0},
                 {11, 1, 2, 3, 11000002},
                 {21, 4, 0, 7, 21007004},
                 {69, 0, 0, 5, 30000051},
                 {38, 6, 0, 0, 37000061},
                 {71, 2, 0, 3, 71030002},
                 {45, 2, 0, 1, 43010022},
                 {48, 0, 0, 4, 46000042},
                 {112, 0, 0, 9, 112000009},
                 {14, 1, 1, 1, -1},
                 // Ids that do not fit an int32 are refused; the largest that fit are kept.
                 {37, 211048364, 0, 0, 2147483640},
                 {39, 211048364, 0, 0, 2147483642},
                 {38, 214748365, 0, 0, -1},
                 {37, -218448365, 0, 0, -1},
                 {11, 0, 2147483647, 0, -1},
                 {11, 0, 2136483647, 0, 2147483647},
                 {21, 0, 0, 2147483, -1},
                 {30, 0, 0, -2147483647 - 1, -1},
                 {71, 0, 0, 214748, -1},
                 {45, 2147483647, 0, 0, -1},
                 {48, 0, 0, 210148365, -1},
                 {112, 0, 0, 2147483647, -1}};
    for (const auto& c : cases) {
        // The third argument is passed by reference and can be changed, so it needs a copy that is
        // not const.
        std::int32_t b = c.b;
        EXPECT_EQ(ComputeObservationId(c.t, c.a, b, c.c), c.id) << c.t;
    }
    std::int32_t b = 5;
    EXPECT_EQ(ComputeObservationId(33, 2, b, 0), 33005002);
    // For type 33 the value goes into the id, 33000000 + 5 * 1000 + 2, and the caller's variable
    // is set to 0.
    EXPECT_EQ(b, 0);
    // 3000000 * 1000 alone is above 2147483647, so there is no id; the variable is set to 0 all
    // the same.
    b = 3000000;
    EXPECT_EQ(ComputeObservationId(33, 2, b, 0), -1);
    EXPECT_EQ(b, 0);
}

// A variable node numbered 214748365 on the vessel: its offset observations get no id,
// and the template reads (fuzz/corpus/database_read/node-number-overflow.db).
TEST(DatabaseObject, NodeNumberBeyondTheOffsetIdsReads)
{
    TempFolder dir;
    Builder b;
    b.Header(151, fixture::Version(700, 18))
        .Header(267, Record(76).I32(0, 5).Text(4, 36, "Vessel").I32(40, 5))
        .Header(recVariableNode, Record(56).I32(0, 5).I32(4, 214748365));
    CZELContainer c;
    ASSERT_TRUE(c.Load(dir.Write("n.db", b.Build()), true)) << c.database.GetLastError().Text();
    int offsets = 0;
    for (const auto& o : c.observations) {
        // 214748365 * 10 is 2147483650, three more than an int32 can hold, so the offset types 37
        // to 39 get -1 in place of an id.
        const std::int32_t type = ReadFields(*o).type;
        if (type < 37 || type > 39)
            continue;
        ++offsets;
        EXPECT_EQ(ReadFields(*o).node, 214748365);
        EXPECT_EQ(ReadFields(*o).id, -1);
    }
    // Without this count the test would also pass if the node gave no observations at all.
    EXPECT_EQ(offsets, 3);
}

TEST(RecordedQueries, ObservationTimeRangeAndBadLinks)
{
    CHdrList header;
    // Four records numbered 100 to 103 at the seconds 10 to 13.
    const Bytes image = RecordedDatabase(4, 10.0);
    CZELFile f;
    f.OpenMemory(image);
    ASSERT_TRUE(header.Read(f));
    std::int32_t n1 = 0, n2 = 0;
    SYSTEMTIME t1{}, t2{};
    ASSERT_TRUE(GetObservationTimeRange(f, header, n1, t1, n2, t2));
    EXPECT_EQ(n1, 100);
    EXPECT_EQ(n2, 103);
    EXPECT_EQ(t2.wSecond, 13);

    for (std::vector<std::int32_t> links :
         {std::vector<std::int32_t>{56, 56}, std::vector<std::int32_t>{56, 112, 56}}) {
        // A self link and a backward link end the walk with an error, after the records read.
        CZELFile bad;
        bad.OpenMemory(RecordedDatabase(3, 10.0, 2021, links));
        EXPECT_FALSE(GetObservationTimeRange(bad, header, n1, t1, n2, t2));
        // The record with the bad link still counts: with {56, 56} record 1 is the last one read
        // and n2 is 99 + 2 = 101; with {56, 112, 56} it is 102.
        EXPECT_EQ(n2, 99 + static_cast<std::int32_t>(links.size()));
    }
    CZELDatabase db;
    db.OpenMemory(image);
    CZELTime first, found;
    std::int32_t number = 0;
    ASSERT_TRUE(db.GetFirstObservation(header, first, number));
    EXPECT_EQ(number, 100);
    EXPECT_DOUBLE_EQ(first.SecondsOfDay(), 10.0);
    // 11.5 lies between two records, so the search must go on to the one at second 12, number 102.
    DayAndSeconds at{9000, 11.5};
    ASSERT_TRUE(db.FindObservationAtOrAfter(header, CZELTime(at), found, number));
    EXPECT_EQ(number, 102);
    // Behind the last record, at second 13, there is nothing to find.
    at.seconds = 99.0;
    EXPECT_FALSE(db.FindObservationAtOrAfter(header, CZELTime(at), found, number));
}

TEST(RecordedQueries, HistoryEntryOnClosedFile)
{
    TempFolder dir;
    const std::string path = dir.Write("h.db", fixture::CurrentTemplate());
    const auto size = fs::file_size(path);
    AddHistoryEntry(path, 5, 42);
    // The entry goes into a slot of the existing history block, so the file does not grow.
    EXPECT_EQ(fs::file_size(path), size);
    CZELFile f;
    ASSERT_TRUE(f.Open(path, Zel::File::modeRead));
    CHisList h;
    ASSERT_EQ(h.Read(f), 35);
    bool found = false;
    // The test does not fix which slot takes the entry and looks through all from 1 on.
    for (int i = 1; i < CHisList::kSlots; ++i)
        found = found || (h.GetEntry(i).Action() == 5 && h.GetEntry(i).Key() == 42);
    EXPECT_TRUE(found);

    Builder noHistory;
    noHistory.Header(151, fixture::Version(700, 18));
    const std::string p2 = dir.Write("n.db", noHistory.Build());
    AddHistoryEntry(p2, 4, 1);
    CZELFile f2;
    ASSERT_TRUE(f2.Open(p2, Zel::File::modeRead));
    // The file had only its header block; the second one is the history block that the call added.
    EXPECT_EQ(f2.GetBlockCount(), 2);
    CHisList h2;
    EXPECT_EQ(h2.Read(f2), 35);
    // There is no result to check: a missing file must simply not raise an exception.
    AddHistoryEntry((dir.Path() / "missing.db").string(), 4, 1);
}

TEST(RecordedQueries, DurationUnitAndDump)
{
    Builder b;
    Record meta(1280);
    // Day 100 at 10 s to day 101 at 20 s: 86400 + 20 - 10 = 86410 seconds.
    meta.I32(16, 100).F64(24, 10.0).I32(56, 101).F64(64, 20.0);
    b.Header(151, fixture::Version(700, 18)).Header(233, meta.bytes());
    CZELFile f;
    f.OpenMemory(b.Build());
    EXPECT_DOUBLE_EQ(GetRecordingDuration(f), 86410.0);
    EXPECT_EQ(GetDatabaseVersion(f), 18);
    std::vector<std::string> lines;
    DumpBlockFile(f, [&](const std::string& l) { lines.push_back(l); });
    ASSERT_GE(lines.size(), 3u);
    // Both header records lie in one block, so the dump counts 1.
    EXPECT_EQ(lines.front(), "---------- ZEL File contains 1 blocks ----------");
    EXPECT_EQ(lines.back(), "---------- ZEL File end -------------------------");

    TempFolder dir;
    std::string unit;
    ReadSurveyUnitName(unit, dir.Write("u.db", fixture::CurrentTemplate()));
    EXPECT_EQ(unit, "Meters");
}

TEST(DatabaseIterator, WalksFilesInTurn)
{
    TempFolder dir;
    // File a holds the seconds 12 to 14 and b 11 to 13, so they overlap. Although b is given
    // second, it ended in the earlier year and comes first.
    const std::string a = dir.Write("a.db", RecordedDatabase(3, 12.0, 2021));
    const std::string b = dir.Write("b.db", RecordedDatabase(3, 11.0, 2020));
    CZELContainerCollection collection;
    ASSERT_TRUE(collection.Open({a, b}, DatabaseAccess::read, true, 0));
    ASSERT_EQ(collection.GetCount(), 2u);
    EXPECT_EQ(collection[0].database.GetTitle(), "b.db");  // ended earlier

    // An iterator takes records from open files only; a closed one gives iterNotOpen, as a later
    // test shows.
    for (std::size_t i = 0; i < 2; ++i)
        ASSERT_TRUE(collection[i].database.OpenFile(collection[i].database.GetPath(), DatabaseAccess::read));
    CDbIterator all(collection, 215, 1);
    // Before the first Next there is no current file.
    EXPECT_EQ(all.GetCurrentFileName(), "none");
    int count = 0;
    while (all.Next())
        ++count;
    // Without the boundary skip the overlapping seconds 12 and 13 are delivered twice, once from
    // each file.
    EXPECT_EQ(count, 6);
    EXPECT_EQ(all.GetProgress(), 100);
    EXPECT_EQ(all.GetCurrentFileName(), "a.db");

    CDbIterator skipping;
    // With the skip, records of the next file that are not later than the end of the file before
    // are left out.
    skipping.SetBoundarySkip(true);
    for (std::size_t i = 0; i < 2; ++i)
        skipping.AddFile(collection[i].header.FindEntry(215, 1), collection[i].database);
    ASSERT_TRUE(skipping.Start());
    count = 0;
    while (skipping.Next())
        ++count;
    EXPECT_EQ(count, 4);  // b: 11, 12, 13; of a (12, 13, 14) only 14
}

namespace {

// A recording of two observations (ids 3 and 7, type 1): `firstId`'s definition comes first
// in the header; only observation 7 has records, `count` of them from `firstSecond`.
Bytes ObservationRecording(std::int32_t firstId, int count, double firstSecond, std::uint16_t lastYear)
{
    const auto definition = [](std::int32_t id) {
        Zel::Codecs::ObservationDefinitionRecord d;
        d.type = 1;
        d.id = id;
        Bytes data = HeaderRecord(Zel::Codecs::ObservationDefinitionRecord::kId);
        d.WriteTo(data);
        return data;
    };
    // Size and time offset of the records are asked for by this id, so the chain below follows the
    // program's own layout for it.
    const std::int32_t dataId = 94;  // the recorded data of a type-1 definition
    std::int32_t size = 0;
    bool variable = false;
    EXPECT_TRUE(GetDataRecordLayout(dataId, size, variable));
    const auto time = static_cast<std::size_t>(GetDataRecordTimeOffset(dataId));
    Bytes chain;
    for (int i = 0; i < count; ++i) {
        Record r(static_cast<std::size_t>(size));
        // The day is stored at the time offset and the seconds eight bytes behind it. The next
        // offset counts in whole records and ends with -1.
        r.I32(0, i + 1 < count ? (i + 1) * size : -1).I32(time, 9000).F64(time + 8, firstSecond + i);
        chain.insert(chain.end(), r.bytes().begin(), r.bytes().end());
    }
    // Whichever of 3 and 7 was not given comes second.
    const std::int32_t secondId = firstId == 3 ? 7 : 3;
    // Only the entry of observation 7 points to the chain, with offset 0; the one of observation 3
    // gets -1. With firstId 3 the first entry of record 65 is therefore the wrong one to walk.
    Builder b;
    b.Header(151, fixture::Version(700, 18))
        .Header(65, definition(firstId), firstId == 7 ? 0 : -1)
        .Header(65, definition(secondId), secondId == 7 ? 0 : -1);
    b.Block(35, History(3, lastYear));
    b.Block(7, chain);
    b.Block(43, Bytes{});
    return b.Build();
}

// An observation definition (240 bytes): its id at 4, its type at 84.
Bytes ObservationOfType(std::int32_t type, std::int32_t id)
{
    Bytes r(240, 0);
    le::SetI32(r, 4, id);
    le::SetI32(r, 84, type);
    return r;
}

}  // namespace

// An observation definition finds its own header entry in each file, wherever the file keeps
// it; a definition without one in a file leaves nothing to walk.
TEST(DatabaseIterator, FollowsAnObservationIntoEachFile)
{
    TempFolder dir;
    const std::string a = dir.Write("a.db", ObservationRecording(3, 3, 20.0, 2021));
    const std::string b = dir.Write("b.db", ObservationRecording(7, 2, 10.0, 2020));
    CZELContainerCollection collection;
    ASSERT_TRUE(collection.Open({a, b}, DatabaseAccess::read, true, 0));
    ASSERT_EQ(collection.GetCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        ASSERT_TRUE(collection[i].database.OpenFile(collection[i].database.GetPath(), DatabaseAccess::read));

    // Observation 7 is the second entry of record 65 in a and the first in b, so one entry number
    // cannot serve both files.
    const Bytes seventh = ObservationOfType(1, 7);
    CDbIterator it(collection, seventh);
    std::vector<double> seconds;
    while (it.Next())
        seconds.push_back(it.LastTime().SecondsOfDay());
    // The two records of b come first because it ended in 2020; the three of a follow.
    EXPECT_EQ(seconds, (std::vector<double>{10.0, 11.0, 20.0, 21.0, 22.0}));
    EXPECT_EQ(it.GetStatus(), iterOk);
    EXPECT_EQ(it.GetCurrentFileName(), "a.db");

    // Observation 3 is defined but has no records, 9 is in no file, and 7 with type 0 does not fit
    // the stored type 1. All three must end the same way.
    for (const Bytes& other : {ObservationOfType(1, 3), ObservationOfType(1, 9), ObservationOfType(0, 7)}) {
        CDbIterator none(collection, other);
        EXPECT_FALSE(none.Next());
        EXPECT_EQ(none.GetStatus(), iterNoDefinition);
    }

    // Reading each file once beforehand changes nothing of the walk.
    for (const bool preRead : {false, true}) {
        CDbIterator walk;
        for (std::size_t i = 0; i < 2; ++i) {
            CZELFile& f = collection[i].database;
            // The entry is looked up anew in the header of each file, the step that the
            // constructor used above does by itself.
            const sHdrEntry* entry =
                FindHeaderEntryOfObservation(seventh, collection[i].header, &collection[i].systems);
            ASSERT_TRUE(walk.AddFile(entry, f, true, preRead)) << preRead;
        }
        // An iterator filled with AddFile has to be started before the first Next.
        ASSERT_TRUE(walk.Start());
        std::vector<double> again;
        while (walk.Next())
            again.push_back(walk.LastTime().SecondsOfDay());
        EXPECT_EQ(again, seconds) << preRead;
        // This file was never opened. AddFile must refuse it with or without reading ahead,
        // although the entry passed to it comes from a good header.
        CZELFile closed;
        EXPECT_FALSE(walk.AddFile(collection[0].header.FindEntry(65, 1), closed, true, preRead));
        EXPECT_EQ(walk.GetStatus(), iterNotOpen) << preRead;
    }
}

TEST(DatabaseIterator, SelfOrBackwardLinkEndsWithStatus4)
{
    for (const auto& links : {std::vector<std::int32_t>{56, 56}, std::vector<std::int32_t>{56, 112, 56}}) {
        CZELFile f;
        f.OpenMemory(RecordedDatabase(3, 10.0, 2021, links));
        CHdrList header;
        ASSERT_TRUE(header.Read(f));
        CDbIterator it(f, header, 215, 1);
        int count = 0;
        // The limit of 10 ends the loop in case a link leads round in a circle.
        while (it.Next() && count < 10)
            ++count;
        // The record that holds the bad link is not delivered: {56, 56} gives one record and {56,
        // 112, 56} gives two. GetObservationTimeRange, by contrast, still counts it.
        EXPECT_EQ(count, static_cast<int>(links.size()) - 1);
        EXPECT_EQ(it.GetStatus(), iterBadRecord);
    }
}

TEST(DatabaseCollection, RejectsFilesWithoutRecordingOrOtherTemplate)
{
    TempFolder dir;
    const std::string a = dir.Write("a.db", RecordedDatabase(1, 1.0, 2021, {}, 2020));
    // Saved in 2019 while a was saved in 2020, which makes it a recording from another template.
    const std::string other = dir.Write("o.db", RecordedDatabase(1, 1.0, 2022, {}, 2019));
    const std::string none = dir.Write("t.db", fixture::CurrentTemplate());
    CZELContainerCollection c;
    const std::string missing = (dir.Path() / "m.db").string();
    // One usable file is enough for Open to succeed; the refused ones are only listed.
    ASSERT_TRUE(c.Open({a, other, none, missing}, DatabaseAccess::read, true, 0));
    EXPECT_EQ(c.GetCount(), 1u);
    // Names and reasons are two lists in the same order, that of the files given to Open.
    EXPECT_EQ(c.RejectedNames(), (std::vector<std::string>{other, none, missing}));
    EXPECT_EQ(c.RejectionReasons(),
              (std::vector<std::string>{"it was recorded with another template", "nothing was recorded in it",
                                        "Open database \"" + missing + "\" failed (No such file or directory)"}));
    SYSTEMTIME start{};
    ASSERT_TRUE(c.GetStartTime(start));
    // The start comes from the history of the one file kept; the refused one with 2022 has no say.
    EXPECT_EQ(start.wYear, 2021);
}

TEST(MetaInformation, ProductTextAndSystemBlock)
{
    CDbMetaInformation info;
    info.productTextOverride = std::string(300, 'p');
    std::string text;
    ASSERT_TRUE(info.GetProductText(text));
    EXPECT_EQ(text.size(), 300u);
    std::array<std::uint8_t, 1280> record{};
    info.UpdateRecord(record);
    // The text itself keeps all 300 characters, but in the record it is cut: byte 608 + 258 is the
    // last character and the next one the closing zero.
    EXPECT_EQ(record[608 + 258], 'p');
    EXPECT_EQ(record[608 + 259], 0);
    CDbMetaInformation::OsBlock os{};
    EXPECT_TRUE(info.GetOsVersion(os));
    EXPECT_NE(le::U32(os, 4), 0u);
}

// A geodesy library with answers set by the test. ReadWkt takes every text except "bad",
// FormatRecords hands out a copy of produced, and LastError returns reports even after a success,
// so an import that worked can still have something to report.
class ConvertingLibrary : public CTextGeodesyLibrary {
public:
    GeodeticRecordMap produced;
    std::string reports;
    std::string LastError() const override { return reports; }
    bool ReadWkt(const std::string& text, GeodeticSetup& setup) override
    {
        setup.wkt = text;
        return text != "bad";
    }
    bool FormatRecords(const GeodeticSetup&, GeodeticRecordMap& records) override
    {
        records = produced;
        return true;
    }
};

TEST(GeodeticText, StandInKeepsTheText)
{
    CHdrList header;
    CZELFile f;
    f.OpenMemory(fixture::CurrentTemplate());
    ASSERT_TRUE(header.Read(f));
    const std::size_t before = header.GetCount();
    EXPECT_FALSE(ImportGeodeticText(header, false, ""));
    ASSERT_TRUE(ImportGeodeticText(header, false, "GEOGCRS[\"x\"]"));
    std::string text;
    std::int32_t id = -1;
    header.ReadSettingsText(text, id);
    EXPECT_EQ(text, "GEOGCRS[\"x\"]");
    EXPECT_EQ(header.CountEntries(13), 2);  // records untouched
    // The text gets header entries of its own, so the number grows while both records 13 stay.
    EXPECT_GT(header.GetCount(), before);
    EXPECT_FALSE(EnsureGeodeticText(header));
    std::string exported;
    ASSERT_TRUE(ExportGeodeticText(header, exported));
    EXPECT_EQ(exported, "GEOGCRS[\"x\"]");
}

TEST(GeodeticText, ReplacingDeletesTheGeodeticRecordsButTheHeightLevels)
{
    const std::int32_t replaced[] = {153, 13, 206, 188, 246, 247, 16, 236, 17, 18, 19, 20, 21, 22, 237};
    const std::int32_t kept[] = {228, 11, 12, 15, 23, 139, 197, 272};
    CHdrList header;
    for (std::int32_t id : replaced)
        header.AddEntry(id, 16);
    for (std::int32_t id : kept)
        header.AddEntry(id, 16);
    // 206 is among the deleted ids but comes back with two new records, so its count is 2 while
    // the others fall to 0.
    ReplaceGeodeticRecords(header, {{206, {Bytes(16, 7), Bytes(16, 8)}}});
    for (std::int32_t id : replaced)
        EXPECT_EQ(header.CountEntries(id), id == 206 ? 2 : 0) << id;
    for (std::int32_t id : kept)
        EXPECT_EQ(header.CountEntries(id), 1) << id;
    // The new records keep the order in which they were given.
    EXPECT_EQ(header.FirstEntry(206)->data, Bytes(16, 7));
}

TEST(GeodeticText, ADroppedDatumIsShownAndReplacesNothingUnlessTheUserAgrees)
{
    auto library = std::make_shared<ConvertingLibrary>();
    // The library makes one record 13 and the header holds two, so the count afterwards shows
    // whether the replacement took place.
    library->produced[13] = {Bytes(72, 1)};
    library->reports = ": dropping geodetic_datum: ED50:2 (no transform)";
    auto previous = SetGeodesyLibrary(library);
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    auto previousPrompt = Zel::SetPrompt(prompt);
    for (const int answer : {Zel::IDNO, Zel::IDYES}) {
        CHdrList header;
        header.AddEntry(13, 72);
        header.AddEntry(13, 72);
        // The prompt is used again in each round; clearing it makes the expected number of
        // questions 1 both times.
        prompt->Clear();
        prompt->Push(answer);
        EXPECT_EQ(ImportGeodeticText(header, false, "ok"), answer == Zel::IDYES);
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_NE(prompt->Questions()[0].text.find("ED50:2 (no transform)"), std::string::npos)
            << prompt->Questions()[0].text;
        EXPECT_EQ(header.CountEntries(13), answer == Zel::IDYES ? 1 : 2);
    }
    // Other reports are logged, not asked.
    library->reports = ": vertical_model.variant() returned deprecated value: gvid_geoid_model";
    // No answer is queued this time, since the import must not ask.
    prompt->Clear();
    CHdrList header;
    EXPECT_TRUE(ImportGeodeticText(header, false, "ok"));
    EXPECT_TRUE(prompt->Questions().empty());
    Zel::SetPrompt(previousPrompt);
    SetGeodesyLibrary(previous);
}

TEST(GeodeticText, ReplaceAndHeightLevelMerge)
{
    auto library = std::make_shared<ConvertingLibrary>();
    Bytes level(1192, 0);
    le::SetI32(level, 16 + 8, 2);
    // The level model of the part that starts at 16. It is changed to 1002 further down to show
    // that the commit no longer fits.
    le::SetI32(level, 16 + 280, 1001);
    library->produced[13] = {Bytes(72, 1)};
    library->produced[228] = {level};
    auto previous = SetGeodesyLibrary(library);
    CHdrList header;
    header.AddEntry(13, 72);
    header.AddEntry(13, 72);
    header.AddEntry(100, 4);
    // A text the library cannot read must fail before any record is deleted.
    EXPECT_FALSE(ImportGeodeticText(header, false, "bad"));
    EXPECT_EQ(header.CountEntries(13), 2);
    ASSERT_TRUE(ImportGeodeticText(header, true, "ok"));
    EXPECT_EQ(header.CountEntries(13), 1);
    // Record 100 is not a geodetic one and stays.
    EXPECT_EQ(header.CountEntries(100), 1);
    ASSERT_EQ(header.CountEntries(228), 1);
    EXPECT_TRUE(IsHeightLevelCommitted(header));
    EXPECT_EQ(le::I32(header.FirstEntry(228)->data, 8), -999);
    // Changing the record after the commit makes the committed state out of date until
    // CommitHeightLevel takes over the new value.
    le::SetI32(header.FirstEntry(228)->data, 16 + 280, 1002);
    EXPECT_FALSE(IsHeightLevelCommitted(header));
    ASSERT_NE(CommitHeightLevel(header), nullptr);
    EXPECT_TRUE(IsHeightLevelCommitted(header));
    // The library serves the whole process; left in place, it would answer for the tests that
    // follow.
    SetGeodesyLibrary(previous);
}

}  // namespace

namespace {

TEST(DerivedDefinitions, ObservationsAndNodesFromHeaderRecords)
{
    // Each group of header records feeds another kind of derived item, and the order in which
    // those items are listed is part of what is checked. The systems are referred to by their
    // number in block 43: 1 is the logger, 2 the gyro.
    Builder b;
    b.Header(151, fixture::Version(700, 18))
        .Header(147, Record(static_cast<std::size_t>(GetHeaderRecordSize(147))).I32(0, 2).bytes())
        .Header(147, Record(static_cast<std::size_t>(GetHeaderRecordSize(147))).I32(0, 1).bytes())
        .Header(221, Record(static_cast<std::size_t>(GetHeaderRecordSize(221))).I32(4, 2).bytes())
        .Header(204, Record(static_cast<std::size_t>(GetHeaderRecordSize(204))).I32(0, 7).bytes())
        .Header(200, Record(static_cast<std::size_t>(GetHeaderRecordSize(200))).I32(0, 1).bytes())
        .Header(78, Record(static_cast<std::size_t>(GetHeaderRecordSize(78))).I32(8, 7).bytes())  // node 7
        .Header(267, Record(76).I32(0, 5).Text(4, 36, "Vessel").I32(40, 5).bytes())
        .Header(201, Record(static_cast<std::size_t>(GetHeaderRecordSize(201))).I32(0, 5).I32(4, 11).bytes())
        .Header(140, Record(static_cast<std::size_t>(GetHeaderRecordSize(140))).I32(0, 2).I32(4, 5).bytes());
    b.Block(43, fixture::Concat(
                    {fixture::SystemRecord(1, 15, 150133, "Logger"), fixture::SystemRecord(2, 31, 310001, "Gyro")}));
    TempFolder dir;
    const std::string path = dir.Write("d.db", b.Build());
    CZELContainer c;
    ASSERT_TRUE(c.ReadSelected(path, containerDerived));
    int offsets = 0;
    for (const auto& o : c.observations)
        offsets += ReadFields(*o).type == 37;
    EXPECT_EQ(offsets, 1);  // node 11 of the vessel
    EXPECT_EQ(c.systems.FindOffsetSystemByKey(5) != nullptr, true);
    EXPECT_EQ(le::I32(c.header.FirstEntry(140)->data, 4), -1);  // not a system of driver 100081
    ASSERT_EQ(c.observations.GetCount(), 38u);                  // 32 corrections of the differential source first
    // The 38 observations are 32 corrections, then one each of the types 40, 73 and 55, and last
    // the three offsets of node 11.
    EXPECT_EQ(ReadFields(c.observations[0]).type, 33);
    EXPECT_EQ(ReadFields(c.observations[31]).text2, "32");
    EXPECT_EQ(ReadFields(c.observations[32]).name, "Height Node Node 7");
    EXPECT_EQ(ReadFields(c.observations[32]).type, 40);
    const auto& first = c.observations[33];
    EXPECT_EQ(ReadFields(first).type, 73);
    EXPECT_EQ(ReadFields(first).name, "Gyro");
    EXPECT_EQ(ReadFields(first).id, 73000000 + 0);
    EXPECT_EQ(ReadFields(c.observations[34]).type, 55);  // first record 147 only
    EXPECT_EQ(ReadFields(c.observations[34]).systemId, 2);
    ASSERT_EQ(c.nodes.GetCount(), 35u);  // fixed node, variable node, 32 satellites, differential source
    // Fixed and variable node take the places 0 and 1 and the satellites 2 to 33, so place 33
    // holds PRN 32.
    EXPECT_EQ(ReadFields(c.nodes[0]).type, 2);
    EXPECT_EQ(ReadFields(c.nodes[33]).name, "GNSS PRN 32");
}

}  // namespace

namespace {

TEST(DerivedDefinitions, LinksAndMagnetometers)
{
    auto sized = [](HeaderRecordId id) { return Record(static_cast<std::size_t>(GetHeaderRecordSize(id))); };
    Builder b;
    b.Header(151, fixture::Version(700, 18))
        .Header(201, sized(201).I32(0, 5).I32(4, 11).bytes())
        .Header(201, sized(201).I32(0, 5).I32(4, 12).bytes())
        .Header(128, sized(128).I32(4, 11).I32(8, 12).bytes());
    b.Block(43, Bytes{});
    TempFolder dir;
    CZELContainer c;
    ASSERT_TRUE(c.ReadSelected(dir.Write("l.db", b.Build()), containerDerived));
    std::vector<std::string> names;
    for (const auto& o : c.observations)
        names.push_back(ReadFields(*o).name);
    // Record 128 links the nodes 11 and 12 and gives three observations. The file has no record
    // 267 for the vessel, so the two nodes add no offset observations of their own.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "USBL X Node 11 to Node 12");
    EXPECT_EQ(names[2], "USBL Z Node 11 to Node 12");
    EXPECT_EQ(ReadFields(c.observations[1]).type, 44);
}

}  // namespace

namespace {

// Each sensor record gives its observations the node its own layout holds.
TEST(DerivedDefinitions, ObservationsTakeTheNodesOfTheirRecords)
{
    // Every record gets the full size listed for its id, so a field read from a wrong place gives
    // a wrong value and not a short record.
    auto sized = [](HeaderRecordId id) { return Record(static_cast<std::size_t>(GetHeaderRecordSize(id))); };
    Builder b;
    b.Header(151, fixture::Version(700, 18))
        .Header(226, sized(226).I32(4, 5).I32(8, 1).I32(12, 21).bytes())  // motion sensor on node 21
        .Header(219, sized(219).I32(4, 5).I32(8, 1).I32(12, 22).bytes())  // transducer on node 22
        .Header(260, sized(260).I32(4, 5).I32(8, 3).I32(12, 23).bytes())  // target node 23 of USBL 3
        .Header(195, sized(195).I32(8, 23).I32(68, 1).bytes())            // layback to node 23
        .Header(221, sized(221).I32(4, 7).bytes())                        // multi-transducer system 7
        .Header(171, sized(171).I32(0, 7).I32(4, 21).bytes())
        .Header(171, sized(171).I32(0, 8).I32(4, 22).bytes())
        .Header(171, sized(171).I32(0, 7).I32(4, 23).bytes());
    b.Block(43, Bytes{});
    TempFolder dir;
    CZELContainer c;
    ASSERT_TRUE(c.ReadSelected(dir.Write("n.db", b.Build()), containerDerived));
    // Gives the first observation of a type or null. The pointer belongs to the container's list
    // and holds only as long as that list does.
    auto find = [&](std::int32_t type) -> const ObsRecord* {
        for (const auto& o : c.observations)
            if (ReadFields(*o).type == type)
                return o.get();
        return nullptr;
    };
    const struct {
        std::int32_t type, node, node2;
    } cases[] = {
        {46, 21, -1},
        {48, 21, -1},  // pitch and heave of record 226
        {50, 22, -1},  // depth of record 219
        {73, -1, -1},  // record 221 has no node
    };
    for (const auto& k : cases) {
        const ObsRecord* o = find(k.type);
        // The test must stop here when the type is absent, because the pointer is used in the next
        // lines.
        ASSERT_NE(o, nullptr) << k.type;
        EXPECT_EQ(ReadFields(*o).node, k.node) << k.type;
        EXPECT_EQ(ReadFields(*o).node2, k.node2) << k.type;
    }
    for (const std::int32_t type : {43, 44, 45}) {  // the components of record 260 reach its target node
        ASSERT_NE(find(type), nullptr) << type;
        // 23 is named by record 260 as target and by record 195 as layback node; the latter also
        // puts LAYBACK in front of the names.
        EXPECT_EQ(ReadFields(*find(type)).node2, 23) << type;
        EXPECT_EQ(ReadFields(*find(type)).name.rfind("LAYBACK ", 0), 0u) << type;
    }
    // The record 171 of system 8 must not be counted.
    EXPECT_EQ(ReadFields(*find(73)).transducerCount, 2);  // the two records 171 of system 7
}

// A library in use stays alive when another one is installed meanwhile.
TEST(GeodesyServices, ALibraryInUseOutlivesItsReplacement)
{
    auto installed = std::make_shared<CTextGeodesyLibrary>();
    // A weak pointer can see whether the library still lives without keeping it alive itself.
    const std::weak_ptr<IGeodesyLibrary> watch = installed;
    // The move gives up the test's own reference, so that only the installed one and held remain.
    auto previous = SetGeodesyLibrary(std::move(installed));
    const std::shared_ptr<IGeodesyLibrary> held = GeodesyLibrary();
    EXPECT_EQ(held, watch.lock());
    // This drops the installed reference, and from here on held alone keeps the library alive.
    SetGeodesyLibrary(previous);
    EXPECT_FALSE(watch.expired());
    GeodeticSetup setup;
    EXPECT_TRUE(held->ReadWkt("GEOGCS[\"x\"]", setup));
    EXPECT_NE(GeodesyLibrary(), held);
}

}  // namespace
