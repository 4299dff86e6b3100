#pragma once
// Shared pieces of the document tests: a host with a fixed clock, fixed host
// facts and scripted editors, a scripted prompt, a temporary folder, a writer
// of template files from header records, system records and extra blocks, and
// a document with recorded view hints for the launcher tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "database/file/ZelFile.h"
#include "platform/Prompt.h"
#include "resources/strings/StringTable.h"
#include "tamsora/TestPaths.h"

namespace doctest {

namespace fs = std::filesystem;

class FixedClock : public Zel::Doc::IClock {
public:
    SYSTEMTIME now{2024, 5, 3, 17, 12, 30, 45, 0};
    SYSTEMTIME NowUtc() const override { return now; }
};

class FixedFacts : public Zel::Doc::IHostFacts {
public:
    std::string ProductVersion() const override { return "8.0.0"; }
    std::string FileVersion() const override { return "8.0.0.1"; }
    std::array<std::uint8_t, kOsRecordSize> OsVersionRecord() const override
    {
        std::array<std::uint8_t, kOsRecordSize> r{};
        r[0] = static_cast<std::uint8_t>(kOsRecordSize);
        r[4] = 6;
        return r;
    }
};

class FixedLeapSeconds : public Zel::Doc::ILeapSeconds {
public:
    std::int32_t seconds = 18;
    bool Lookup(const SYSTEMTIME&, std::int32_t& s, SYSTEMTIME& entry) const override
    {
        s = seconds;
        entry = SYSTEMTIME{2017, 1, 0, 1, 0, 0, 0, 0};
        return true;
    }
};

// The editors of the launchers, scripted: every run is recorded; an editor
// finishes with the next queued item (the ATT sheet takes two: fixed node,
// then station) and cancels when the queue is empty.
class ScriptedItemEditors : public Zel::Doc::IItemEditors {
public:
    struct Call {
        std::string editor;
        int mode = 0;
        int index = -1;
        std::int32_t extra = 0;  // system id of the station wizard, fixed node item of the ATT sheet
    };
    std::vector<Call> calls;
    std::deque<std::unique_ptr<CItemData>> results;
    // The UTC-to-GPS dialog: the value shown, and the value entered (none: Cancel).
    float utcShown = 0.0f;
    std::optional<float> utcAnswer;
    // The velocity-profile dialog: the settings given, and those it leaves after OK.
    Zel::Doc::ProfileImportSettings profileGiven;
    Zel::Doc::ProfileImportSettings profileAnswer;
    // The station wizard: the counter and slots it was given.
    std::int32_t stationCounterGiven = 0;
    std::int32_t slotsGiven = 0;

    // Queues a deep copy of `record` as the next editor's item.
    void Finish(const sItemData& record) { results.push_back(std::make_unique<CItemData>(record)); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls)
            names.push_back(c.editor);
        return names;
    }

    Zel::Doc::EditedItem RunGeneralSheet(const EditorContext&) override { return Run({"general", 3, -1}); }
    Zel::Doc::EditorEnd RunUtcToGpsDialog(float& seconds) override
    {
        calls.push_back({"utc"});
        utcShown = seconds;
        if (!utcAnswer)
            return Zel::Doc::EditorEnd::Cancel;
        seconds = *utcAnswer;
        return Zel::Doc::EditorEnd::Finish;
    }
    Zel::Doc::EditedItem RunVelocityProfileDialog(int mode, const EditorContext&, int index,
                                                  Zel::Doc::ProfileImportSettings& settings) override
    {
        profileGiven = settings;
        Zel::Doc::EditedItem e = Run({"profile", mode, index});
        if (e.Finished())
            settings = profileAnswer;
        return e;
    }
    Zel::Doc::EditedItem RunLinkDialog(const EditorContext&, int mode, int index) override
    {
        return Run({"link", mode, index});
    }
    Zel::Doc::EditedItem RunReferenceStationWizard(int mode, const EditorContext&, int index, std::int32_t systemId,
                                                   std::int32_t& lastStationId, std::int32_t slots) override
    {
        stationCounterGiven = lastStationId;
        slotsGiven = slots;
        Zel::Doc::EditedItem e = Run({"station", mode, index, systemId});
        if (e.Finished() && mode == 1)
            ++lastStationId;
        return e;
    }
    Zel::Doc::EditedItem RunObjectWizard(int mode, const EditorContext&, int index) override
    {
        return Run({"object", mode, index});
    }
    Zel::Doc::EditedItem RunVariableNodeDialog(const EditorContext&, int mode, int index) override
    {
        return Run({"variable node", mode, index});
    }
    Zel::Doc::EditedItem RunFixedNodeSheet(const EditorContext&, int mode, int index) override
    {
        return Run({"fixed node", mode, index});
    }
    Zel::Doc::AttStationEdit RunAttStationSheet(const EditorContext&, int mode, int index, int fixedNodeIndex) override
    {
        calls.push_back({"att", mode, index, fixedNodeIndex});
        Zel::Doc::AttStationEdit e;
        if (results.size() < 2)
            return e;
        e.fixedNode = Take();
        e.station = Take();
        e.end = Zel::Doc::EditorEnd::Finish;
        return e;
    }

private:
    std::unique_ptr<CItemData> Take()
    {
        std::unique_ptr<CItemData> item = std::move(results.front());
        results.pop_front();
        return item;
    }
    Zel::Doc::EditedItem Run(Call call)
    {
        calls.push_back(std::move(call));
        Zel::Doc::EditedItem e;
        if (results.empty())
            return e;
        e.item = Take();
        e.end = Zel::Doc::EditorEnd::Finish;
        return e;
    }
};

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tamsora-doc-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string File(const std::string& name) const { return (fs::path(path) / name).string(); }
    fs::path path;
};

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
    for (std::int32_t i = 0; i < count && f.ReadBlockHeader(h); ++i) {
        out.emplace_back(h.id, h.size);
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
        count += 3;
        for (const auto& b : after)
            raw(b);
        f.SeekToBegin();
        f.WriteInt32(count);
        f.Close();
    }
};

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

// A project with fixed answers; its settings broadcasts are recorded.
class FixedProject : public Zel::Doc::IProject {
public:
    std::string wkt, current;
    std::vector<std::uint32_t> broadcasts;
    std::string Name() const override { return "Harbour"; }
    std::string CrsWkt() const override { return wkt; }
    std::string CurrentDatabasePath() const override { return current; }
    void BroadcastSettings(std::uint32_t parameter) override { broadcasts.push_back(parameter); }
};

// Takes a coordinate-system text over as a height record whose two parts differ,
// and keeps the texts it was given.
class CrsTakingGeodesy : public Zel::Doc::IGeodesyServices {
public:
    std::vector<std::string> applied;
    void ApplyProjectCrsText(CHdrList& header, const std::string& wkt) override
    {
        applied.push_back(wkt);
        std::vector<std::uint8_t> r(1192, 0);
        r[16] = 1;
        header.AddEntry(228, 1192, r.data());
    }
};

class DocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        previous = Zel::SetPrompt(prompt);
    }
    void TearDown() override { Zel::SetPrompt(previous); }

    Zel::Doc::DocumentHost Host()
    {
        Zel::Doc::DocumentHost h;
        h.clock = clock;
        h.facts = std::make_shared<FixedFacts>();
        h.leapSeconds = leap;
        h.itemEditors = editors;
        h.driverCataloguePath = std::string(TAMSORA_TEST_DATA_DIR) + "/document/drivers.io.json";
        return h;
    }
    std::unique_ptr<CTamsoraDoc> NewDocument()
    {
        auto doc = std::make_unique<CTamsoraDoc>(Host());
        doc->state.buildDefaults = 1;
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
    std::shared_ptr<ScriptedItemEditors> editors = std::make_shared<ScriptedItemEditors>();
    TempFolder temp;
};

// An empty document (no open, no passes) whose view hints are recorded, with
// an item of the id counters: 159 (last object, node, observation, system and
// station ids) and 161 (word 1: the last number of an object of type 2).
class LauncherTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        doc = std::make_unique<CTamsoraDoc>(Host());
        doc->onUpdateViews = [this](int hint, int index) { hints.emplace_back(hint, index); };
        counters = Add(svc::Item(typeLastIdentifiers, {svc::Blk(159), svc::Blk(161)}));
    }
    int Add(sItemData record)
    {
        doc->items.push_back(std::move(record));
        return static_cast<int>(doc->items.size()) - 1;
    }
    sItemData& At(int index) { return doc->items[static_cast<std::size_t>(index)]; }
    // Word `word` of the item's first block of `type` (-99 without one).
    std::int32_t WordOf(int index, ItemBlockType type, int word)
    {
        const std::uint8_t* b = GetItemRecordBlock(At(index), type, 1);
        if (!b)
            return -99;
        std::int32_t v;
        std::memcpy(&v, b + 4 * word, 4);
        return v;
    }
    std::string TextOf(int index, ItemBlockType type, std::size_t offset, std::size_t capacity = 80)
    {
        const std::uint8_t* b = GetItemRecordBlock(At(index), type, 1);
        if (!b)
            return "?";
        const char* p = reinterpret_cast<const char*>(b + offset);
        return std::string(p, strnlen(p, capacity));
    }
    void SetCounter(ItemBlockType type, int word, std::int32_t value)
    {
        std::memcpy(GetItemRecordBlock(At(counters), type, 1) + 4 * word, &value, 4);
    }
    std::int32_t Counter(ItemBlockType type, int word) { return WordOf(counters, type, word); }
    int Last() const { return static_cast<int>(doc->items.size()) - 1; }
    using Hints = std::vector<std::pair<int, int>>;

    std::unique_ptr<CTamsoraDoc> doc;
    Hints hints;
    int counters = -1;
};

}  // namespace doctest
