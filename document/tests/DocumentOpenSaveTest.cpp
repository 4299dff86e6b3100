/*
 * Drives documents through new, open, save, Save As and New Database on real files in a temporary
 * folder, then checks the bytes on disk, the document's state and the questions asked. Input files
 * come from saving a default template, from TemplateWriter, or from bytes built by hand to be
 * damaged in one particular way. BlockList turns a saved file into pairs of block number and
 * length in bytes, which is how the tests follow block order. Locks last as long as a document
 * holds its file, so the lifetime and order of the document objects matter in many of these tests.
 */
#include <fstream>
#include <sys/stat.h>
#include <tamsora/Oracle.h>

#include "document/tests/DocTestSupport.h"
#include "foundation/text/StringFunctions.h"
#include "platform/tests/UnreadablePaths.h"
#include "tamsora/TestPaths.h"

using namespace doctest;

namespace {

// Keeps stored order and duplicates, so a comparison with this list also fails when items are
// merely reordered.
std::vector<std::int32_t> ItemTypes(const CTamsoraDoc& doc)
{
    std::vector<std::int32_t> t;
    for (const auto& it : doc.items)
        t.push_back(it.type);
    return t;
}

// Reads one 32-bit word of an item block by its index: word 21 is bytes 84 to 87. A missing block
// gives -12345, which no check here expects, so the test fails with a value instead of reading
// through null. The caller must keep the index inside the block. The memcpy makes the read valid
// whatever the alignment of the block.
std::int32_t BlockWord(const CTamsoraDoc& doc, std::int32_t type, int word)
{
    const std::uint8_t* b = doc.items.FindBlock(type, 1);
    if (!b)
        return -12345;
    std::int32_t v;
    std::memcpy(&v, b + 4 * word, 4);
    return v;
}

}  // namespace

TEST_F(DocTest, NewTemplateHoldsTheDefaultItems)
{
    auto doc = NewDocument();
    EXPECT_EQ(ItemTypes(*doc), (std::vector<std::int32_t>{typeMiscellaneous, typeMiscellaneous, typeMiscellaneous,
                                                          typeLastIdentifiers, typeUnitConvention, typeGeodeticParent,
                                                          typeUTCtoGPSCorrection, typeOffsetConvention, typeGeneral}));
    EXPECT_EQ(BlockWord(*doc, 151, 0), 700);
    EXPECT_EQ(BlockWord(*doc, 151, 1), 18);
    for (int w = 0; w < 5; ++w) {
        EXPECT_EQ(BlockWord(*doc, 159, w), 0);
        EXPECT_EQ(BlockWord(*doc, 161, w), 0);
    }
    EXPECT_NE(doc->items.FindBlock(271, 1), nullptr);
    // Offset word 4 is the one that starts at 1; the other six start at 0.
    const std::int32_t offsets[] = {0, 0, 0, 0, 1, 0, 0};
    for (int w = 0; w < 7; ++w)
        EXPECT_EQ(BlockWord(*doc, 24, w), offsets[w]);
    const auto* general = doc->items.FindBlock(176, 1);
    ASSERT_NE(general, nullptr);
    // Read as a C string, so the block has to hold a terminating zero after the name.
    EXPECT_STREQ(reinterpret_cast<const char*>(general), "No line name");
    EXPECT_EQ(BlockWord(*doc, 176, 21), 1);
    const auto* meta = doc->items.FindBlock(233, 1);
    ASSERT_NE(meta, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(meta + 608), "8.0.0 (8.0.0.1)");
    EXPECT_EQ(meta[868], 156);
    float utc;
    std::memcpy(&utc, doc->items.FindBlock(139, 1), 4);
    // Exact comparison is sound here, because 18 and the factor 1.0 below have exact binary forms.
    EXPECT_EQ(utc, 18.0f);
    const auto* unit = doc->items.FindBlock(153, 1);
    double factor;
    std::memcpy(&factor, unit + 40, 8);
    EXPECT_EQ(factor, 1.0);
    // A new template starts without a valid geodesy, and being new does not make it modified.
    EXPECT_EQ(doc->geodesyState.valid, 0);
    EXPECT_EQ(doc->state.newDocument, 1);
    EXPECT_FALSE(doc->IsModified()) << "nothing entered yet";
    EXPECT_GT(doc->drivers.Count(), 0u) << "a new template loads the driver catalogue";
    EXPECT_TRUE(prompt->Questions().empty());
}

// The open tells the host's progress of each step, from the read to the views, between one
// Begin and one End, and is "opening" all that time; a new template's passes are no task.
TEST_F(DocTest, OpenTellsItsProgressStepByStep)
{
    // Appends " idle" to a step that arrives while the document is not opening. One comparison of
    // the whole list then checks the order, the numbers and the opening state together.
    struct Recorder : Zel::Doc::IProgress {
        const CTamsoraDoc* doc = nullptr;
        std::vector<std::string> calls;
        void Begin() override { calls.push_back("begin"); }
        void Step(int done, int total) override
        {
            calls.push_back(std::to_string(done) + "/" + std::to_string(total) + (doc->IsOpening() ? "" : " idle"));
        }
        void End() override { calls.push_back("end"); }
    };
    const std::string path = temp.File("t.db");
    ASSERT_TRUE(NewDocument()->OnSaveDocument(path));
    auto recorder = std::make_shared<Recorder>();
    auto host = Host();
    host.progress = recorder;
    CTamsoraDoc doc(host);
    // The recorder has to exist before the document, since the host carries it, so the back
    // pointer can be set only now. It must be set before the open, whose steps read through it.
    recorder->doc = &doc;
    doc.state.buildDefaults = 1;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(recorder->calls.empty());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(doc.IsOpening());
    // Two steps come on top of the load passes. With 10 passes, for example, the list would be
    // begin, 1/12 up to 12/12, end.
    const int total = CTamsoraDoc::LoadPassCount() + 2;
    std::vector<std::string> expected{"begin"};
    for (int n = 1; n <= total; ++n)
        expected.push_back(std::to_string(n) + "/" + std::to_string(total));
    expected.push_back("end");
    EXPECT_EQ(recorder->calls, expected);

    // An open that fails ends its task too.
    recorder->calls.clear();
    EXPECT_FALSE(doc.OnOpenDocument(temp.File("missing.db")));
    EXPECT_FALSE(doc.IsOpening());
    const std::string notATemplate = temp.File("garbage.db");
    std::ofstream(notATemplate, std::ios::binary) << "not a template";
    EXPECT_FALSE(doc.OnOpenDocument(notATemplate));
    EXPECT_FALSE(doc.IsOpening());
    // Both failed opens write into the same list, and how far each one got is left open, so just
    // the first and last entries are checked.
    ASSERT_FALSE(recorder->calls.empty());
    EXPECT_EQ(recorder->calls.front(), "begin");
    EXPECT_EQ(recorder->calls.back(), "end");
}

TEST_F(DocTest, WithoutBuildDefaultsTheFirstDocumentStaysEmpty)
{
    CTamsoraDoc doc(Host());
    // Leaving buildDefaults unset is no error: the call still succeeds, but no default items are
    // made. Tests that need them set the flag before calling OnNewDocument.
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.items.empty());
}

TEST_F(DocTest, RoundTripOfTheDefaultTemplateIsStableAndMatchesTheGoldenFile)
{
    const std::string first = temp.File("first.db"), second = temp.File("second.db");
    {
        auto doc = NewDocument();
        ASSERT_TRUE(doc->OnSaveDocument(first));
        EXPECT_FALSE(doc->IsModified());
    }
    {
        // The scope above has destroyed the first document, so this open cannot run into a lock
        // held by it.
        CTamsoraDoc doc(Host());
        ASSERT_TRUE(doc.OnOpenDocument(first));
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.databasePath, first);
        ASSERT_TRUE(doc.OnSaveDocument(second));
    }
    const auto a = ReadBytes(first), b = ReadBytes(second);
    ASSERT_FALSE(a.empty());
    // Equal bytes show that loading and saving lose nothing and add nothing that varies from save
    // to save.
    EXPECT_EQ(a, b);
    EXPECT_EQ(BlockList(first).size(), 3u);
    EXPECT_EQ(BlockList(first)[0].first, 33);
    // Block 43 is written even when it has no content, so a default template still counts three
    // blocks.
    EXPECT_EQ(BlockList(first)[1], (std::pair<std::int32_t, std::int32_t>{43, 0}));
    EXPECT_EQ(BlockList(first)[2].first, 35);

    const std::string golden = std::string(TAMSORA_TEST_DATA_DIR) + "/document/default-template.db";
    // With the variable set, the fixture is rewritten first and the comparison below then passes
    // by itself. Such a run checks nothing, so look at the changed fixture before keeping it.
    if (std::getenv("TAMSORA_UPDATE_GOLDEN"))
        WriteBytes(golden, a);
    EXPECT_EQ(ReadBytes(golden), a) << "set TAMSORA_UPDATE_GOLDEN=1 to rewrite the fixture after a wanted change";
}

TEST_F(DocTest, SecondDocumentOnTheSameFileIsReadOnly)
{
    const std::string path = temp.File("shared.db");
    // The temporary document is destroyed at the end of this statement and holds no lock when the
    // next one opens the file.
    NewDocument()->OnSaveDocument(path);
    CTamsoraDoc first(Host()), second(Host());
    ASSERT_TRUE(first.OnOpenDocument(path));
    EXPECT_EQ(first.state.readOnly, 0);
    EXPECT_TRUE(prompt->Questions().empty());
    ASSERT_TRUE(second.OnOpenDocument(path));
    // A file in use is no failed open: the call succeeds and the document becomes read-only.
    EXPECT_EQ(second.state.readOnly, 1);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    // The message names the file and who holds it.
    const std::string said = prompt->Questions()[0].text;
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(said.rfind(Zel::Strings::GetString(42651), 0), 0u) << said;
    EXPECT_NE(said.find("\"" + path + "\" is in use by "), std::string::npos) << said;
    // Both documents live in this process, so the holder named in the message is the test's own
    // process number.
    EXPECT_NE(said.find("process " + std::to_string(::getpid())), std::string::npos) << said;

    // Closing a modified read-only document asks; Cancel keeps it open.
    second.SetModifiedFlag();
    prompt->Push(Zel::IDCANCEL);
    EXPECT_FALSE(second.SaveModified());
    // OK gives the changes up: closing may go on and the modified flag is cleared.
    prompt->Push(Zel::IDOK);
    EXPECT_TRUE(second.SaveModified());
    EXPECT_FALSE(second.IsModified());

    // The second document is still open on the file, yet the third gets write access. A read-only
    // document therefore holds no lock that keeps others out.
    first.OnCloseDocument();
    CTamsoraDoc third(Host());
    ASSERT_TRUE(third.OnOpenDocument(path));
    EXPECT_EQ(third.state.readOnly, 0);
}

TEST_F(DocTest, ReadOnlyFileOpensReadOnlyWithOneMessage)
{
    const std::string path = temp.File("ro.db");
    NewDocument()->OnSaveDocument(path);
    ::chmod(path.c_str(), 0444);
    // A process with root rights can write despite mode 0444, and then the read-only state under
    // test cannot be set up.
    if (::access(path.c_str(), W_OK) == 0)
        TAMSORA_ENVIRONMENT_SKIP("running with rights that ignore file modes");
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.state.readOnly, 1);
    // The missing write permission is reported once, with no lock message on top of it.
    EXPECT_EQ(prompt->Questions().size(), 1u);
}

TEST_F(DocTest, FailedOpensKeepThePreviousDocumentAndTheFile)
{
    const std::string good = temp.File("good.db");
    NewDocument()->OnSaveDocument(good);

    TemplateWriter newer;
    // Version 19 is one above the 18 that this program writes, so the file counts as newer and
    // gets its own message.
    newer.header.SetVersion(700, 19);
    newer.Write(temp.File("newer.db"));

    std::vector<std::uint8_t> truncated = ReadBytes(good);
    // The loss of 100 bytes at the end leaves the last block shorter than the length its header
    // gives.
    truncated.resize(truncated.size() - 100);
    WriteBytes(temp.File("truncated.db"), truncated);

    // One block is counted, and its header claims 0xFFFFFFF0 bytes, which is 4294967280 unsigned
    // or -16 signed, while no content follows. The length has to be refused whichever way it is
    // read.
    std::vector<std::uint8_t> forged = Record(4, {1});
    const auto head = Record(8, {5, static_cast<std::int32_t>(0xFFFFFFF0u)});
    forged.insert(forged.end(), head.begin(), head.end());
    WriteBytes(temp.File("forged.db"), forged);

    // Two bytes are fewer than the four of the block count.
    WriteBytes(temp.File("short.db"), {1, 0});

    // An empty message means that only the fixed opening words are compared, as the detail after
    // them differs from case to case.
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {"newer.db", FormatString(Zel::Strings::GetString(42344).c_str(), "newer.db")},
        {"truncated.db", ""},
        {"forged.db", ""},
        {"short.db", ""},
    };
    // One document goes through all the cases, so each failure has to leave it fit for the next
    // open, with its path, items and lock as they were after good.db.
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(good));
    const std::size_t items = doc.items.size();
    for (const auto& c : cases) {
        prompt->Clear();
        const std::string path = temp.File(c.name);
        const auto before = ReadBytes(path);
        EXPECT_FALSE(doc.OnOpenDocument(path)) << c.name;
        ASSERT_EQ(prompt->Questions().size(), 1u) << c.name;
        if (!c.message.empty())
            EXPECT_EQ(prompt->Questions()[0].text, c.message);
        else
            EXPECT_EQ(prompt->Questions()[0].text.rfind("Failed to open document.", 0), 0u) << c.name;
        EXPECT_EQ(ReadBytes(path), before) << c.name;
        EXPECT_EQ(doc.databasePath, good);
        EXPECT_EQ(doc.items.size(), items);
        EXPECT_TRUE(doc.HoldsDatabaseLock()) << "the previous lock is taken again";
    }
    // The failed opens released their locks.
    CTamsoraDoc other(Host());
    prompt->Clear();
    // A lock left behind by the failed open would add an "in use" message here and make two
    // questions instead of one.
    ASSERT_FALSE(other.OnOpenDocument(temp.File("newer.db")));
    EXPECT_EQ(prompt->Questions().size(), 1u) << "no lock message: the file is free";
}

TEST_F(DocTest, FilesThatHoldNoTemplateGetOneMessageSayingWhy)
{
    fs::create_directories(temp.path / "folder.db");
    WriteBytes(temp.File("zeros.db"), std::vector<std::uint8_t>(4096, 0));
    WriteBytes(temp.File("no-header.db"), Record(4, {2}));  // two blocks counted, none there
    NewDocument()->OnSaveDocument(temp.File("overcounted.db"));
    std::vector<std::uint8_t> overcounted = ReadBytes(temp.File("overcounted.db"));
    ASSERT_EQ(overcounted[0], 3);  // header, systems, history
    // The first byte is the low byte of the count. Raising 3 to 4 promises a block that is not
    // there, hence "block 4 of 4" in the expected message.
    overcounted[0] = 4;
    WriteBytes(temp.File("overcounted.db"), overcounted);

    const struct {
        const char* name;
        std::string detail;
    } cases[] = {
        {"folder.db", temp.File("folder.db") + " is a folder."},
        {"zeros.db", "holds no template"},
        {"no-header.db", "No header records found"},
        {"overcounted.db", "ends before the header of block 4 of 4"},
    };
    for (const auto& c : cases) {
        prompt->Clear();
        const std::string path = temp.File(c.name);
        // A fresh document for each case has no earlier file to go back to, so after the failure
        // it must hold no lock at all.
        CTamsoraDoc doc(Host());
        EXPECT_FALSE(doc.OnOpenDocument(path)) << c.name;
        ASSERT_EQ(prompt->Questions().size(), 1u) << c.name;
        const std::string text = prompt->Questions()[0].text;
        EXPECT_EQ(text.rfind("Failed to open document.", 0), 0u) << text;
        EXPECT_NE(text.find(c.detail), std::string::npos) << text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_FALSE(doc.HoldsDatabaseLock()) << c.name;
    }
    // A refused file is left as it was, even when it consists of zeros.
    EXPECT_EQ(ReadBytes(temp.File("zeros.db")), std::vector<std::uint8_t>(4096, 0));

    // Empty, or a count of 0 and nothing more: a new template; an empty file is named.
    WriteBytes(temp.File("empty.db"), {});
    WriteBytes(temp.File("count0.db"), Record(4, {0}));
    for (const char* name : {"empty.db", "count0.db"}) {
        prompt->Clear();
        CTamsoraDoc doc(Host());
        EXPECT_TRUE(doc.OnOpenDocument(temp.File(name))) << name;
        EXPECT_TRUE(doc.header.IsEmpty()) << name;
        if (std::string(name) == "empty.db") {
            ASSERT_EQ(prompt->Questions().size(), 1u);
            EXPECT_NE(prompt->Questions()[0].text.find("\"" + temp.File(name) + "\" is empty (0 bytes)"),
                      std::string::npos)
                << prompt->Questions()[0].text;
        } else {
            // Four bytes holding a count of 0 are not an empty file, so this one opens without a
            // message.
            EXPECT_TRUE(prompt->Questions().empty()) << name;
        }
    }
}

TEST_F(DocTest, UnreadableFileGetsOnlyTheReason)
{
    std::string path = temp.File("unreadable.db");
    NewDocument()->OnSaveDocument(path);
    ::chmod(path.c_str(), 0200);
    // Mode 0200 takes read permission from the owner, but not from a process with root rights,
    // which needs another kind of file.
    if (::access(path.c_str(), R_OK) == 0) {
        // Running as root, where file modes do not stop reading: a write-only kernel
        // setting is a regular file that root cannot read either.
        path = "/proc/sys/vm/compact_memory";
        if (::access(path.c_str(), F_OK) != 0 || ::access(path.c_str(), R_OK) == 0) {
            // On CI the lack of a suitable file is a failure, so the check cannot drop out there
            // unnoticed; elsewhere it is a skip.
            const char* ci = std::getenv("CI");
            if (ci && std::string(ci) == "true")
                FAIL() << "no unreadable file at hand for a process that file modes do not stop";
            GTEST_SKIP() << "file modes do not stop this process from reading and no unreadable file is at hand";
        }
    }
    prompt->Clear();
    CTamsoraDoc doc(Host());
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ASSERT_EQ(QuestionTexts(),
              std::vector<std::string>{"Failed to open document.\n\n" + path + " cannot be read: permission denied."});
    EXPECT_FALSE(doc.HoldsDatabaseLock());
}

TEST_F(DocTest, OldDatabaseIsUpgradedAfterConsentAndBackup)
{
    TemplateWriter old;
    // Version 17 is one below the current 18, which is enough to call for an upgrade.
    old.header.SetVersion(700, 17);
    const std::string path = temp.File("old.db");
    old.Write(path);
    const auto original = ReadBytes(path);

    CTamsoraDoc doc(Host());
    // No makes the open fail before anything is written: not even the Backup folder may exist
    // afterwards.
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(doc.OnOpenDocument(path));
    // The question names the folder the copy goes to.
    const std::string question = Zel::Strings::GetString(42341);
    // Rebuilds the expected question from the stored text. Everything from "\Database" through
    // "Backup." is replaced by the real folder in quotes and a full stop; the 7 skips the length
    // of "Backup." so that the rest of the sentence follows.
    const std::string named = question.substr(0, question.find("\\Database")) + "\"" + (temp.path / "Backup").string() +
                              "\"." + question.substr(question.find("Backup.") + 7);
    ASSERT_EQ(QuestionTexts(), std::vector<std::string>{named});
    EXPECT_FALSE(fs::exists(temp.path / "Backup"));

    prompt->Clear();
    prompt->Push(Zel::IDYES);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(QuestionTexts(), std::vector<std::string>{named});
    ASSERT_TRUE(fs::exists(temp.path / "Backup"));
    // The empty braces become a default-constructed directory iterator, which marks the end of the
    // listing.
    std::vector<fs::path> backups(fs::directory_iterator(temp.path / "Backup"), {});
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].filename(), "old.db_backup");  // the name the upgrade tools give it too
    EXPECT_EQ(ReadBytes(backups[0].string()), original);
    // The upgrade counts as a change, so the document is modified straight after the open although
    // nobody edited it.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetFormatVersion(), 18);

    // With recorded events the file opens without an upgrade.
    TemplateWriter recorded;
    recorded.header.SetVersion(700, 17);
    // Block 7 marks recorded events. It sets observationEvents, and the same version 17 that asked
    // above now opens without a question.
    recorded.after.push_back({7, {1, 2, 3, 4}});
    recorded.Write(temp.File("recorded.db"));
    prompt->Clear();
    CTamsoraDoc raw(Host());
    ASSERT_TRUE(raw.OnOpenDocument(temp.File("recorded.db")));
    EXPECT_TRUE(prompt->Questions().empty());
    EXPECT_EQ(raw.kept.observationEvents, 1);
    EXPECT_EQ(raw.GetFormatVersion(), 17) << "the version record of a raw-data file is kept";
}

TEST_F(DocTest, UnknownBlocksAreWrittenBackInOrderAfterTheHistory)
{
    TemplateWriter w;
    w.header.SetVersion(700, 18);
    w.before.push_back({5, {9, 9, 9}});
    w.after.push_back({39, {1, 2}});
    w.after.push_back({99, {7, 7, 7, 7, 7}});
    w.after.push_back({27, {0}});
    const std::string path = temp.File("kept.db");
    w.Write(path);
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const auto blocks = BlockList(path);
    // The lengths of blocks 33 and 35 are taken from the file itself, so just their places are
    // checked. Block 5 was put in through before and now follows the history, ahead of 39 and 99.
    // Block 27 is not among the blocks written back.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{
        {33, blocks[0].second}, {43, 0}, {35, blocks[2].second}, {5, 3}, {39, 2}, {99, 5}};
    EXPECT_EQ(blocks, expected);
}

// The file starts as 33, 43, 35, 7, 35 and ends as 0, 0, 0, 7, 33, 43, 35. The blocks ahead of the
// first event block stay in place with their numbers set to 0, and the current header, systems and
// history go behind it. The second 35 is replaced by the new one, which gives 3 + 1 + 3 = 7
// blocks.
TEST_F(DocTest, SaveKeepsTheRecordedPrefixUpToTheFirstEventBlock)
{
    TemplateWriter w;
    w.header.SetVersion(700, 18);
    w.after.push_back({7, {1, 2, 3}});
    w.after.push_back({35, std::vector<std::uint8_t>(20 * 564, 0)});
    const std::string path = temp.File("raw.db");
    w.Write(path);
    const auto blocksBefore = BlockList(path);  // 33, 43, 35, 7, 35
    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const auto blocks = BlockList(path);
    ASSERT_EQ(blocks.size(), 7u);
    // The number becomes 0 but the length stays, so a reader can still step over the old block to
    // reach the events.
    EXPECT_EQ(blocks[0], (std::pair<std::int32_t, std::int32_t>{0, blocksBefore[0].second}));
    EXPECT_EQ(blocks[1].first, 0);
    EXPECT_EQ(blocks[2].first, 0);
    EXPECT_EQ(blocks[3], (std::pair<std::int32_t, std::int32_t>{7, 3}));
    EXPECT_EQ(blocks[4].first, 33);
    EXPECT_EQ(blocks[5].first, 43);
    EXPECT_EQ(blocks[6].first, 35);
}

namespace {
// Stands in for the file dialogs. With target unset it returns an empty string, not an empty
// optional, and the document takes that as a cancelled choice. It also notes the suggested name
// before answering.
class FixedChooser : public Zel::Doc::IFileChooser {
public:
    std::string target;
    std::string suggested;  // the name the last choice started with
    std::optional<std::string> ChooseNewDatabase(const std::string& name) override
    {
        suggested = name;
        return target;
    }
    std::optional<std::string> ChooseSaveAsTarget(const std::string& name) override
    {
        suggested = name;
        return target;
    }
};
}  // namespace

// Save As starts on the template's own file; a template never saved suggests "New Database".
TEST_F(DocTest, SaveAsSuggestsTheTemplatesOwnFile)
{
    const std::string path = temp.File("harbour.db");
    NewDocument()->OnSaveDocument(path);
    auto chooser = std::make_shared<FixedChooser>();
    auto host = Host();
    host.files = chooser;
    CTamsoraDoc fresh(host);
    fresh.state.buildDefaults = 1;
    ASSERT_TRUE(fresh.OnNewDocument());
    EXPECT_FALSE(fresh.SaveDatabaseAs());  // the choice is cancelled: no target
    EXPECT_EQ(chooser->suggested, "New Database");
    CTamsoraDoc opened(host);
    ASSERT_TRUE(opened.OnOpenDocument(path));
    chooser->target = temp.File("copy.db");
    ASSERT_TRUE(opened.SaveDatabaseAs());
    // The suggestion is the full path of the opened file, noted before the save moved the document
    // to copy.db.
    EXPECT_EQ(chooser->suggested, path);
}

// Paths whose status cannot be read: open and New Database say which path and why, and go on.
TEST_F(DocTest, PathsWhoseStatusCannotBeReadAreReportedNotThrown)
{
    const auto paths = Zel::TestSupport::MakeUnreadablePaths(temp.path);
    auto chooser = std::make_shared<FixedChooser>();
    auto host = Host();
    host.files = chooser;
    for (const auto& u : paths) {
        SCOPED_TRACE(u.label);
        CTamsoraDoc doc(host);
        prompt->Clear();
        EXPECT_FALSE(doc.OnOpenDocument(u.path));
        ASSERT_EQ(QuestionTexts().size(), 1u);
        // Open reports the bare path, while New Database below puts it in quotes; the two searches
        // differ for that reason.
        EXPECT_NE(QuestionTexts()[0].find(u.path + " cannot be read: "), std::string::npos) << QuestionTexts()[0];
        prompt->Clear();
        chooser->target = u.path;
        EXPECT_FALSE(doc.NewDatabase());
        ASSERT_EQ(QuestionTexts().size(), 1u);
        EXPECT_NE(QuestionTexts()[0].find("\"" + u.path + "\" cannot be read: "), std::string::npos)
            << QuestionTexts()[0];
        EXPECT_TRUE(doc.databasePath.empty());
    }
    Zel::TestSupport::RestoreUnreadablePaths(temp.path);
}

TEST_F(DocTest, SaveAsMovesPathAndLockAndDropsRecordedEvents)
{
    TemplateWriter w;
    w.header.SetVersion(700, 18);
    w.after.push_back({7, {1, 2, 3}});
    const std::string path = temp.File("raw.db"), copy = temp.File("copy.db");
    w.Write(path);
    auto chooser = std::make_shared<FixedChooser>();
    chooser->target = copy;
    auto host = Host();
    host.files = chooser;
    CTamsoraDoc doc(host);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Save As asks before it drops the recorded events. No stops it before the copy is created, so
    // the target must not exist yet.
    prompt->Push(Zel::IDNO);
    EXPECT_FALSE(doc.SaveDatabaseAs());
    EXPECT_FALSE(fs::exists(copy));
    prompt->Push(Zel::IDYES);
    ASSERT_TRUE(doc.SaveDatabaseAs());
    EXPECT_EQ(doc.databasePath, copy);
    EXPECT_EQ(doc.state.title, "copy.db");
    for (const auto& b : BlockList(copy))
        EXPECT_NE(b.first, 7);
    // The event state goes with the blocks: the document no longer counts as raw data once it has
    // moved to the copy.
    EXPECT_EQ(doc.kept.observationEvents, 0);
    // The lock moved: the old file is free, the new one is held.
    CTamsoraDoc other(Host());
    prompt->Clear();
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_EQ(other.state.readOnly, 0);
    // The first document is still open and holds the copy's lock, so this open succeeds but is
    // read-only.
    ASSERT_TRUE(other.OnOpenDocument(copy));
    EXPECT_EQ(other.state.readOnly, 1);
}

TEST_F(DocTest, NewDatabaseNeverCutsAnExistingFile)
{
    const std::string existing = temp.File("existing.db");
    NewDocument()->OnSaveDocument(existing);
    const auto before = ReadBytes(existing);
    auto chooser = std::make_shared<FixedChooser>();
    chooser->target = existing;
    auto host = Host();
    host.files = chooser;
    CTamsoraDoc doc(host);
    ASSERT_TRUE(doc.NewDatabase());
    EXPECT_EQ(ReadBytes(existing), before);
    EXPECT_EQ(doc.databasePath, existing);
    // Nine is the default set from NewTemplateHoldsTheDefaultItems. The existing file was saved
    // from such a template, so the same count is right for both the existing and the fresh target.
    EXPECT_EQ(doc.items.size(), 9u);

    chooser->target = temp.File("fresh.db");
    CTamsoraDoc fresh(host);
    ASSERT_TRUE(fresh.NewDatabase());
    EXPECT_EQ(fresh.databasePath, chooser->target);
    EXPECT_EQ(fresh.items.size(), 9u);
}

TEST_F(DocTest, FailedSaveLeavesTheOldFileAndTheModifiedFlag)
{
    const std::string path = temp.File("keep.db");
    auto doc = NewDocument();
    ASSERT_TRUE(doc->OnSaveDocument(path));
    const auto before = ReadBytes(path);
    doc->SetModifiedFlag();
    // The parent folders do not exist, so the save cannot create its output there.
    const std::string missingFolder = temp.File("no/such/folder/x.db");
    EXPECT_FALSE(doc->OnSaveDocument(missingFolder));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadBytes(path), before);
    std::vector<fs::path> left(fs::directory_iterator(temp.path), {});
    // The one entry is keep.db itself; anything else left in this folder would raise the count.
    EXPECT_EQ(left.size(), 1u) << "no temporary file is left behind";
}

TEST_F(DocTest, OpenAndSaveRemoveTemporariesOfKilledSavesAndTheSaveKeepsTheMode)
{
    const std::string path = temp.File("kept.db");
    ASSERT_TRUE(NewDocument()->OnSaveDocument(path));
    ::chmod(path.c_str(), 0640);
    // The temporaries bear the database's full name, ".tmp-" and six characters. The braces make
    // an initializer list of strings that lives as long as the variable, so the loops below may go
    // over it.
    const auto orphans = {path + ".tmp-Ab12Cd", path + ".tmp-zz99yy"};
    for (const auto& orphan : orphans)
        WriteBytes(orphan, {1, 2, 3});
    // The same ending behind another database's name: the clean-up has to match the whole file
    // name, not just the ".tmp-" part.
    const std::string unrelated = temp.File("other.db.tmp-Ab12Cd");
    WriteBytes(unrelated, {4});

    CTamsoraDoc doc(Host());
    ASSERT_TRUE(doc.OnOpenDocument(path));
    for (const auto& orphan : orphans)
        EXPECT_FALSE(fs::exists(orphan)) << orphan;
    EXPECT_TRUE(fs::exists(unrelated));

    // Put down after the open, so the save is the one that has to remove it.
    WriteBytes(path + ".tmp-Ab12Cd", {1, 2, 3});
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(fs::exists(path + ".tmp-Ab12Cd"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions. The save must carry 0640 over
    // and not leave the file with default rights.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(DocTest, SaveSetsTheHistoryEntryOfTheSave)
{
    auto doc = NewDocument();
    ASSERT_TRUE(doc->OnSaveDocument(temp.File("h.db")));
    const sHisEntry& e = doc->history.GetEntry(2);
    EXPECT_EQ(e.Action(), 2);
    // The times can be compared exactly because they come from the fixture's clock. After a single
    // save, the first and last times are the same.
    EXPECT_EQ(e.FirstTime(), clock->now);
    EXPECT_EQ(e.LastTime(), clock->now);
}
