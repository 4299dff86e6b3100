/*
 * Lets document tests run without a real clock, real host facts or a user. The fixture installs a
 * scripted prompt, builds hosts from the fakes below and keeps shared pointers to most of them, so
 * a test can change the time or read the recorded editor calls after the document exists. Template
 * files are written into a folder of the test's own and read back as bytes or as a list of blocks.
 */
#pragma once
// Shared pieces of the document tests: a host with a fixed clock and fixed
// host facts, a scripted prompt, a temporary folder and a writer of
// template files from header records, system records and extra blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/document/TamsoraDoc.h"
#include "database/file/ZelFile.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"

namespace doctest {

namespace fs = std::filesystem;

class FixedClock : public Zel::Doc::IClock {
public:
    SystemTime now{2024, 5, 3, 17, 12, 30, 45, 0};
    SystemTime NowUtc() const override { return now; }
};

class FixedFacts : public Zel::Doc::IHostFacts {
public:
    std::string ProductVersion() const override { return "8.0.0"; }
    std::string FileVersion() const override { return "8.0.0.1"; }
    std::array<std::uint8_t, kOsRecordSize> OsVersionRecord() const override
    {
        // Every byte other than 0 and 4 stays zero; byte 0 takes the low eight bits of the record
        // size.
        std::array<std::uint8_t, kOsRecordSize> r{};
        r[0] = static_cast<std::uint8_t>(kOsRecordSize);
        r[4] = 6;
        return r;
    }
};

class FixedLeapSeconds : public Zel::Doc::ILeapSeconds {
public:
    std::int32_t seconds = 18;
    // Succeeds for whatever time is asked, always with the same entry date; only the seconds can
    // be changed by a test.
    bool Lookup(const SystemTime&, std::int32_t& s, SystemTime& entry) const override
    {
        s = seconds;
        entry = SystemTime{2017, 1, 0, 1, 0, 0, 0, 0};
        return true;
    }
};

// Each editor notes its name and returns -1, so calls shows which editors ran and in what order.
// The argument of EditSystem is not recorded.
class RecordingEditors : public Zel::Doc::IEditorRunner {
public:
    std::vector<std::string> calls;
    int EditGeodeticConfiguration() override { calls.push_back("geodetic"); return -1; }
    int EditObject() override { calls.push_back("object"); return -1; }
    int EditSystem(std::int32_t) override { calls.push_back("system"); return -1; }
};

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "tamsora-doc-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    // Only joins the names; a subfolder in the name must be created by the test.
    std::string File(const std::string& name) const { return (fs::path(path) / name).string(); }
    fs::path path;
};

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The blocks of a file: id and size, in file order.
inline std::vector<std::pair<std::int32_t, std::int32_t>> BlockList(const std::string& path)
{
    CZELFile f;
    f.Open(path, Zel::File::modeRead);
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    const std::int32_t count = f.GetBlockCount();
    sBlockHeader h;
    // Stops at the first header that cannot be read, so a file with fewer blocks than its count
    // gives a shorter list.
    for (std::int32_t i = 0; i < count && f.ReadBlockHeader(h); ++i) {
        out.emplace_back(h.id, h.size);
        // Skips the block's data from the current position, which the header read has left at the
        // start of that data.
        f.Seek(h.size, Zel::File::current);
    }
    return out;
}

// A template file: header records, system records, then extra blocks.
struct TemplateWriter {
    CHdrList header;
    CSysDefList systems;
    std::vector<KeptBlock> before;  // written before block 33
    std::vector<KeptBlock> after;   // written after the history

    void Write(const std::string& path)
    {
        CZELFile f;
        f.Open(path, Zel::File::modeCreate | Zel::File::modeReadWrite);
        std::int32_t count = 0;
        // Holds the place of the block count, which is known only at the end and then written over
        // this zero.
        f.WriteInt32(0);
        auto raw = [&](const KeptBlock& b) {
            f.WriteBlockHeader(sBlockHeader{b.id, static_cast<std::int32_t>(b.data.size())});
            f.Write(b.data.data(), b.data.size());
            ++count;
        };
        for (const auto& b : before)
            raw(b);
        header.Write(f);
        systems.WriteBlock(f);
        CHisList().Write(f);
        // The header, system and history blocks count as one each; with one block before and two
        // after, the file's count is 1 + 3 + 2 = 6.
        count += 3;
        for (const auto& b : after)
            raw(b);
        f.SeekToBegin();
        f.WriteInt32(count);
        f.Close();
    }
};

// Places the words from offset 0 in the machine's byte order and leaves the rest zero: size 12
// with the word 7 gives four bytes of 7 and eight zero bytes. The words must fit, as the copy does
// not check the size.
inline std::vector<std::uint8_t> Record(std::size_t size, std::initializer_list<std::int32_t> words)
{
    std::vector<std::uint8_t> r(size, 0);
    std::size_t i = 0;
    for (std::int32_t w : words) {
        std::memcpy(r.data() + 4 * i, &w, 4);
        ++i;
    }
    return r;
}

class DocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        // The prompt is global to the program, so the former one is kept and put back in TearDown;
        // otherwise this test's script would reach later tests.
        previous = Zel::SetPrompt(prompt);
    }
    void TearDown() override { Zel::SetPrompt(previous); }

    // Clock, leap seconds and editors are the fixture's own objects, shared by every host made in
    // the test.
    Zel::Doc::DocumentHost Host()
    {
        Zel::Doc::DocumentHost h;
        h.clock = clock;
        h.facts = std::make_shared<FixedFacts>();
        h.leapSeconds = leap;
        h.editors = editors;
        h.driverCataloguePath = std::string(TAMSORA_TEST_DATA_DIR) + "/document/drivers.io.json";
        return h;
    }
    std::unique_ptr<CTamsoraDoc> NewDocument()
    {
        auto doc = std::make_unique<CTamsoraDoc>(Host());
        doc->buildDefaults = 1;
        // A failure here marks the test as failed but still returns the document.
        EXPECT_TRUE(doc->OnNewDocument());
        return doc;
    }
    std::vector<std::string> QuestionTexts() const
    {
        std::vector<std::string> t;
        for (const auto& q : prompt->Questions())
            t.push_back(q.text);
        return t;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    std::shared_ptr<Zel::IPrompt> previous;
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
    std::shared_ptr<FixedLeapSeconds> leap = std::make_shared<FixedLeapSeconds>();
    std::shared_ptr<RecordingEditors> editors = std::make_shared<RecordingEditors>();
    // The test framework builds a new fixture for each test, so tests never share this folder.
    TempFolder temp;
};

}  // namespace doctest
