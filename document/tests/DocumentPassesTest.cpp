#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <map>
#include <vector>

#include "document/tests/DocTestSupport.h"
#include "document/PassTools.h"
#include "document/RecordingCategories.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/HeaderRecordSizes.h"

namespace document_passes_test {

using namespace doctest;

namespace {

sSysEntry System(std::int32_t id, std::int32_t type, std::int32_t driver, const char* name,
                 std::initializer_list<std::int32_t> keys = {}, std::int32_t port = 0)
{
    sSysEntry s;
    s.StampHeader();
    s.SetSystemId(id);
    s.SetSystemType(type);
    s.SetDriverId(driver);
    s.SetName(name);
    s.SetPort(port);
    int i = 0;
    for (std::int32_t k : keys)
        s.SetInt32(sSysEntry::OffSystemKeys + 4 * static_cast<std::size_t>(i++), k);
    return s;
}

std::vector<std::uint8_t> DriverSetting(std::int32_t system, const char* key, const char* value)
{
    std::vector<std::uint8_t> r(152, 0);
    std::memcpy(r.data(), &system, 4);
    std::memcpy(r.data() + 8, key, std::strlen(key));
    std::memcpy(r.data() + 68, value, std::strlen(value));
    return r;
}

void Add(CHdrList& h, HeaderRecordId id, const std::vector<std::uint8_t>& r)
{
    h.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
}

// An object's outline header (267) with its object id in words 0 and 10.
std::vector<std::uint8_t> OutlineHeaderOf(std::int32_t object)
{
    auto r = Record(76, {object});
    std::memcpy(r.data() + 40, &object, 4);
    return r;
}

// Gun array 5 towed by object 9 and attached to object 5 (record 168).
std::vector<std::uint8_t> GunArrayOf9()
{
    auto r = Record(28068, {9});
    const std::int32_t j = 5, attached = 5;
    std::memcpy(r.data() + 40, &j, 4);
    std::memcpy(r.data() + 44, &attached, 4);
    return r;
}

std::int32_t W(const std::uint8_t* p, int word)
{
    std::int32_t v;
    std::memcpy(&v, p + 4 * word, 4);
    return v;
}

const sItemData* SystemItem(const CTamsoraDoc& doc, std::int32_t id) { return doc.items.FindSystemItemById(id); }

}  // namespace

class PassesTest : public DocTest {
protected:
    std::unique_ptr<CTamsoraDoc> Open(TemplateWriter& w, const std::string& name = "t.db")
    {
        if (!w.header.FirstEntry(151))
            w.header.SetVersion(700, 18);
        w.Write(temp.File(name));
        auto doc = std::make_unique<CTamsoraDoc>(Host());
        EXPECT_TRUE(doc->OnOpenDocument(temp.File(name)));
        return doc;
    }
};

TEST_F(PassesTest, SystemsBecomeItemsWithTheirRecords)
{
    TemplateWriter w;
    // Two single-beam channels of one device: one item.
    auto a = System(11, 1, 10001, "Echo [1]", {5, 0, 0}, 3);
    auto b = System(12, 1, 10001, "Echo [2]", {5, 0, 0}, 3);
    b.SetText1("second channel");
    w.systems.Add(a);
    w.systems.Add(b);
    // A positioning system whose record 258 names datum 2 and no record 71.
    w.systems.Add(System(20, 12, 120001, "GNSS", {2, 7, 1}));
    auto r258 = Record(712, {0, 0, 2, 7, 1});
    Add(w.header, 258, r258);
    // A type without an item kind, and an observation of an undefined system.
    w.systems.Add(System(30, 7, 70001, "Streamer depth"));
    Add(w.header, 65, Record(104, {39, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 999}));
    Add(w.header, 256, DriverSetting(30, "KEY", "1"));

    auto doc = Open(w);
    const sItemData* echo = SystemItem(*doc, 11);
    ASSERT_NE(echo, nullptr);
    ASSERT_TRUE(echo->sysEntries);
    EXPECT_EQ(echo->sysEntries->size(), 2u);
    EXPECT_EQ(echo->sys.Name(), "Echo");
    EXPECT_EQ(SystemItem(*doc, 12), nullptr);

    const sItemData* gnss = SystemItem(*doc, 20);
    ASSERT_NE(gnss, nullptr);
    EXPECT_EQ(gnss->sys.SystemKey(0), 4);
    EXPECT_EQ(W(GetItemRecordBlock(*gnss, 258, 1), 2), 4);

    EXPECT_EQ(doc->LoadWarnings().size(), 2u);
    // The observation the tree cannot show and the report lists is named on open.
    ASSERT_FALSE(prompt->Questions().empty());
    EXPECT_EQ(prompt->Questions().back().text,
              "t.db holds observations of systems that are not defined. They are kept, saved with the template and "
              "listed in its report, but are not shown in the tree:\n"
              "Observation 500 refers to system 999, which is not defined");

    // Nothing is lost by a save: the kept system and observation come back.
    const std::string saved = temp.File("saved.db");
    ASSERT_TRUE(doc->OnSaveDocument(saved));
    CTamsoraDoc again(Host());
    ASSERT_TRUE(again.OnOpenDocument(saved));
    EXPECT_NE(again.sysDefs.FindById(30), nullptr);
    EXPECT_EQ(again.sysDefs.GetCount(), 4u);
    EXPECT_NE(again.header.FirstEntry(65), nullptr);
    EXPECT_NE(again.header.FirstEntry(256), nullptr);
}

TEST_F(PassesTest, SharedSystemIdsAreRenumberedOnOpenAndSaved)
{
    TemplateWriter w;
    w.systems.Add(System(40, 7, 70001, "Depth A"));
    w.systems.Add(System(40, 7, 70001, "Depth B"));
    w.systems.Add(System(1, 999, 200001, "Other"));
    w.systems.Add(System(40, 999, 200001, "Depth C"));
    auto doc = Open(w);
    ASSERT_EQ(QuestionTexts().size(), 1u);
    EXPECT_NE(QuestionTexts()[0].find("'Depth B': 40 to 2\n'Depth C': 40 to 3"), std::string::npos)
        << QuestionTexts()[0];
    EXPECT_TRUE(doc->IsModified());

    prompt->Clear();
    const std::string saved = temp.File("saved.db");
    ASSERT_TRUE(doc->OnSaveDocument(saved));
    CTamsoraDoc again(Host());
    ASSERT_TRUE(again.OnOpenDocument(saved));
    EXPECT_TRUE(QuestionTexts().empty());
    EXPECT_FALSE(again.IsModified());
    std::map<std::int32_t, std::string> byId;
    for (std::size_t i = 0; i < again.sysDefs.GetCount(); ++i)
        byId[again.sysDefs[i].SystemId()] = again.sysDefs[i].Name();
    EXPECT_EQ(byId,
              (std::map<std::int32_t, std::string>{{1, "Other"}, {2, "Depth B"}, {3, "Depth C"}, {40, "Depth A"}}));
}

// Systems of every type without an item kind come back from a save with their
// driver settings; one of system type 0 was once dropped by the save.
TEST_F(PassesTest, KeptSystemsOfEveryTypeSurviveASave)
{
    TemplateWriter w;
    const std::int32_t types[] = {0, 7, -3, 999};
    std::int32_t id = 40;
    for (const std::int32_t type : types) {
        w.systems.Add(System(id, type, 200001, "Kept"));
        Add(w.header, 256, DriverSetting(id, "RAW_BATHY", "1"));
        ++id;
    }
    auto doc = Open(w);
    EXPECT_EQ(doc->LoadWarnings().size(), std::size(types));
    const std::string saved = temp.File("saved.db");
    ASSERT_TRUE(doc->OnSaveDocument(saved));
    CTamsoraDoc again(Host());
    ASSERT_TRUE(again.OnOpenDocument(saved));
    EXPECT_EQ(again.sysDefs.GetCount(), std::size(types));
    id = 40;
    for (const std::int32_t type : types) {
        const sSysEntry* s = again.sysDefs.FindById(id);
        ASSERT_NE(s, nullptr) << type;
        EXPECT_EQ(s->SystemType(), type);
        ++id;
    }
    EXPECT_EQ(again.header.EntriesOf(256).size(), std::size(types));
    EXPECT_EQ(again.LoadWarnings().size(), std::size(types));
}

// Records gathered by key go to the first item of a key that several items
// share (duplicate ids of a damaged template): before, each item took them and
// wrote them back, and every open and save multiplied them.
TEST_F(PassesTest, RecordsGatheredByASharedKeyAreNotMultiplied)
{
    TemplateWriter w;
    w.systems.Add(System(50, stMultibeamEchosounder, 200001, "First"));
    w.systems.Add(System(50, stMultibeamEchosounder, 200001, "Second"));
    Add(w.header, 256, DriverSetting(50, "RAW_BATHY", "1"));
    Add(w.header, 256, DriverSetting(50, "RAW_WCD", "0"));
    const auto size193 = static_cast<std::size_t>(GetHeaderRecordSize(193));
    const auto size194 = static_cast<std::size_t>(GetHeaderRecordSize(194));
    Add(w.header, 193, Record(size193, {7}));
    Add(w.header, 193, Record(size193, {7}));
    for (int n = 0; n < 3; ++n)
        Add(w.header, 194, Record(size194, {7, n}));
    auto doc = Open(w);
    auto blocksOf = [](const CTamsoraDoc& d, std::int32_t type) {
        std::size_t count = 0;
        for (const sItemData& it : d.items)
            for (const sP2Block& b : docpass::Blocks(it))
                count += b.type == type ? 1 : 0;
        return count;
    };
    EXPECT_EQ(blocksOf(*doc, 256), 2u);
    EXPECT_EQ(blocksOf(*doc, 194), 3u);

    const std::string first = temp.File("first.db"), second = temp.File("second.db");
    ASSERT_TRUE(doc->OnSaveDocument(first));
    CTamsoraDoc again(Host());
    ASSERT_TRUE(again.OnOpenDocument(first));
    EXPECT_EQ(again.header.EntriesOf(256).size(), 2u);
    EXPECT_EQ(again.header.EntriesOf(194).size(), 3u);
    ASSERT_TRUE(again.OnSaveDocument(second));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

TEST_F(PassesTest, ReferenceStationOnAPositioningSystemGetsItsOwnStationSystem)
{
    TemplateWriter w;
    w.systems.Add(System(20, 12, 120001, "GNSS", {2, 7, 1}));
    Add(w.header, 159, Record(20, {0, 0, 0, 20, 0}));
    Add(w.header, 200, Record(112, {20, 1}));
    Add(w.header, 200, Record(112, {20, 2}));
    Add(w.header, 77, Record(84, {20, 1}));
    auto doc = Open(w);
    const sItemData* station = SystemItem(*doc, 21);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->sys.SystemType(), 13);
    EXPECT_EQ(W(doc->items.FindBlock(159, 1), 3), 21);
    int stations = 0;
    for (const auto& it : doc->items)
        if (it.type == typeDCS) {
            ++stations;
            EXPECT_EQ(W(GetItemRecordBlock(it, 200, 1), 0), 21);
        }
    EXPECT_EQ(stations, 2);
    EXPECT_EQ(W(doc->items.FindBlock(77, 1), 0), 20);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PassesTest, LeapSecondQuestionFollowsTheAnswer)
{
    TemplateWriter w;
    const float seventeen = 17.0f;
    std::vector<std::uint8_t> r(4);
    std::memcpy(r.data(), &seventeen, 4);
    Add(w.header, 139, r);
    prompt->Push(Zel::IDNO);
    auto doc = Open(w);
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("by 18 seconds"), std::string::npos);
    float stored;
    std::memcpy(&stored, doc->items.FindBlock(139, 1), 4);
    EXPECT_EQ(stored, 17.0f);
    EXPECT_EQ(doc->settings.timing.utc2gpsSeconds, 18);
    EXPECT_EQ(doc->settings.tree.selection[0], 139);

    prompt->Clear();
    prompt->Push(Zel::IDYES);
    auto yes = Open(w, "t2.db");
    std::memcpy(&stored, yes->items.FindBlock(139, 1), 4);
    EXPECT_EQ(stored, 18.0f);
    EXPECT_TRUE(yes->IsModified());
}

// A stored correction without whole seconds in the integer range differs from
// the table's value like any other (before, its conversion was undefined).
TEST_F(PassesTest, LeapSecondQuestionForStoredValuesOutsideTheIntegerRange)
{
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -6.51401e19f, 3e9f};
    int n = 0;
    for (const float value : values) {
        TemplateWriter w;
        std::vector<std::uint8_t> r(4);
        std::memcpy(r.data(), &value, 4);
        Add(w.header, 139, r);
        prompt->Clear();
        prompt->Push(Zel::IDYES);
        auto doc = Open(w, "range" + std::to_string(n++) + ".db");
        ASSERT_EQ(prompt->Questions().size(), 1u) << value;
        float stored;
        std::memcpy(&stored, doc->items.FindBlock(139, 1), 4);
        EXPECT_EQ(stored, 18.0f) << value;
        EXPECT_EQ(doc->settings.timing.utc2gpsSeconds, 18);
    }
}

TEST_F(PassesTest, PulseSystemUpgradeRunsOnce)
{
    TemplateWriter w;
    w.systems.Add(System(5, 18, 180001, "PPS"));
    auto doc = Open(w);
    EXPECT_NE(doc->header.FindRecordByInt(249, 4, 5), nullptr);
    EXPECT_NE(doc->header.FindRecord241ById(5), nullptr);
    EXPECT_EQ(doc->header.CountEntries(249), 1);
    EXPECT_FALSE(doc->UpgradePpsSystems());
    EXPECT_EQ(doc->header.CountEntries(249), 1);
}

TEST_F(PassesTest, SavePassesRebuildRecordingRecordsAndDriverSettings)
{
    TemplateWriter w;
    w.systems.Add(System(40, 20, 200001, "MBE with settings"));
    w.systems.Add(System(41, 20, 200002, "MBE without settings"));
    w.systems.Add(System(42, 20, 999999, "MBE of an unknown driver"));
    w.systems.Add(System(43, 44, 440001, "SBP"));
    Add(w.header, 256, DriverSetting(40, "RAW_BATHY", "1"));
    Add(w.header, 256, DriverSetting(40, "RAW_WCD", "0"));
    Add(w.header, 256, DriverSetting(41, "RAW_BATHY", "1"));
    Add(w.header, 256, DriverSetting(42, "RAW_BATHY", "1"));
    auto doc = Open(w);
    ASSERT_TRUE(doc->OnSaveDocument(temp.File("t.db")));
    const sItemData* with = SystemItem(*doc, 40);
    ASSERT_NE(with, nullptr);
    const std::uint8_t* r238 = GetItemRecordBlock(*with, 238, 1);
    ASSERT_NE(r238, nullptr);
    EXPECT_EQ(W(r238, 0), 1);
    EXPECT_EQ(W(r238, 1), 40);
    EXPECT_EQ(GetItemRecordBlock(*with, 240, 1), nullptr);
    EXPECT_EQ(GetItemRecordBlock(*with, 243, 1), nullptr);
    EXPECT_EQ(GetItemRecordBlock(*SystemItem(*doc, 41), 256, 1), nullptr) << "catalogue knows: no settings";
    EXPECT_NE(GetItemRecordBlock(*SystemItem(*doc, 42), 256, 1), nullptr) << "unknown driver: kept";
    EXPECT_EQ(GetItemRecordBlock(*SystemItem(*doc, 43), 238, 1), nullptr);
    // Record 126 per system and the special records.
    EXPECT_NE(doc->items.FindBlockByKeys(126, 40, -1, -1), nullptr);
    EXPECT_EQ(doc->header.CountEntries(131), 32);
    EXPECT_EQ(doc->header.CountEntries(74), 1);
}

// A system of id -1 keeps a record 126 of its own: the id is no wildcard that
// takes another system's record (which changed the file from save to save).
TEST_F(PassesTest, Record126OfSystemIdMinusOneIsItsOwn)
{
    TemplateWriter w;
    w.systems.Add(System(40, 20, 200001, "First"));
    w.systems.Add(System(-1, 20, 200001, "Minus one"));
    Add(w.header, 126, Record(static_cast<std::size_t>(GetHeaderRecordSize(126)), {40}));
    const std::string first = temp.File("first.db"), second = temp.File("second.db");
    ASSERT_TRUE(Open(w)->OnSaveDocument(first));
    CTamsoraDoc again(Host());
    ASSERT_TRUE(again.OnOpenDocument(first));
    std::vector<std::int32_t> owners;
    for (const sHdrEntry* e : again.header.EntriesOf(126))
        owners.push_back(docpass::Word(e, 0));
    EXPECT_EQ(owners, (std::vector<std::int32_t>{40, -1}));
    ASSERT_TRUE(again.OnSaveDocument(second));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

// Channels of one single-beam device with a duplicate system id: the later
// channel gets a free id on open and joins the device, so the items and the
// saved order do not change from one save to the next.
TEST_F(PassesTest, SinglebeamChannelsWithADuplicateIdSettleInOneSave)
{
    TemplateWriter w;
    w.systems.Add(System(11, 1, 10001, "Echo", {5, 0, 0}, 3));
    w.systems.Add(System(70, 7, 70001, "Kept"));
    w.systems.Add(System(11, 1, 10001, "Echo again", {5, 0, 0}, 3));
    w.systems.Add(System(12, 1, 10001, "Echo [2]", {5, 0, 0}, 3));
    auto doc = Open(w);
    std::vector<std::size_t> channels;
    for (const sItemData& it : doc->items)
        if (it.IsSystemItem())
            channels.push_back(it.sysEntries ? it.sysEntries->size() : 0);
    EXPECT_EQ(channels, (std::vector<std::size_t>{3}));
    const std::string first = temp.File("first.db"), second = temp.File("second.db");
    ASSERT_TRUE(doc->OnSaveDocument(first));
    CTamsoraDoc again(Host());
    ASSERT_TRUE(again.OnOpenDocument(first));
    ASSERT_TRUE(again.OnSaveDocument(second));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

// Which single-beam device a channel joins: the first (in item order) with a channel of the same
// driver, port and first key where one of the two has no first text, and without its system id.
TEST_F(PassesTest, SinglebeamChannelsJoinTheFirstDeviceThatTakesThem)
{
    struct Channel {
        std::int32_t id, port, key;
        const char* text;
    };
    const struct {
        const char* what;
        std::vector<Channel> channels;
        std::vector<std::size_t> devices;  // channels per system item, in item order
    } cases[] = {
        {"both with a text", {{11, 3, 5, "a"}, {12, 3, 5, "b"}}, {1, 1}},
        {"the second without", {{11, 3, 5, "a"}, {12, 3, 5, ""}}, {2}},
        {"the first without", {{11, 3, 5, ""}, {12, 3, 5, "b"}}, {2}},
        {"another port", {{11, 3, 5, ""}, {12, 4, 5, ""}}, {1, 1}},
        {"another first key", {{11, 3, 5, ""}, {12, 3, 6, ""}}, {1, 1}},
        {"the first of two devices", {{11, 3, 5, "a"}, {12, 3, 5, "b"}, {13, 3, 5, ""}}, {2, 1}},
        {"a device with a bare channel takes texts", {{11, 3, 5, ""}, {12, 3, 5, "b"}, {13, 3, 5, "c"}}, {3}},
        {"a device joined later by a bare channel",
         {{11, 3, 5, "a"}, {12, 3, 5, "b"}, {13, 3, 5, ""}, {14, 3, 5, "d"}},
         {3, 1}},
        {"another device between", {{11, 3, 5, "a"}, {20, 9, 5, "x"}, {12, 3, 5, ""}}, {2, 1}},
    };
    for (const auto& c : cases) {
        TemplateWriter w;
        for (const Channel& ch : c.channels) {
            auto s = System(ch.id, 1, 10001, "Echo", {ch.key, 0, 0}, ch.port);
            s.SetText1(ch.text);
            w.systems.Add(s);
        }
        auto doc = Open(w);
        std::vector<std::size_t> devices;
        for (const sItemData& it : doc->items)
            if (it.IsSystemItem())
                devices.push_back(it.sysEntries ? it.sysEntries->size() : 0);
        EXPECT_EQ(devices, c.devices) << c.what;
    }
}

TEST(RecordingCategoriesTest, ListsHoldTheCategoriesInOrder)
{
    EXPECT_EQ(RecordingCategories::All().size(), 10u);
    EXPECT_EQ(RecordingCategories::All().back(), "SYNC_RECORDING");
    EXPECT_EQ(RecordingCategories::WithoutSync().size(), 9u);
    EXPECT_EQ(RecordingCategories::Raw(),
              (std::vector<std::string>{"RAW_BATHY", "RAW_SNIP", "MIN_SNIP_WINDOW", "MAX_SNIP_WINDOW"}));
}

// The node of a broken link is named by its name field alone, also when the
// name fills the field and the node's object follows it.
TEST_F(PassesTest, DriverCheckNamesTheLinkedNodeByItsNameField)
{
    TemplateWriter w;
    auto node = Record(56, {0, 3});
    std::memcpy(node.data() + 8, "ABCDEFGHIJKLMNOPQRST", 20);
    const std::int32_t object = 0x41;
    std::memcpy(node.data() + 28, &object, 4);
    Add(w.header, 201, node);
    Add(w.header, 230, Record(112, {3, 4}));
    auto doc = Open(w);
    std::vector<std::string> warnings;
    doc->CollectDriverWarnings(warnings);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "Broken link found between ABCDEFGHIJKLMNOPQRST and an unknown node"),
              warnings.end());
}

TEST_F(PassesTest, DriverCheckReportsDredgingLinksAndDrivers)
{
    TemplateWriter w;
    w.systems.Add(System(50, 29, 290001, "Dredge"));
    Add(w.header, 207, [] {
        auto r = Record(552, {50});
        std::int32_t v = 77, s = -7;
        std::memcpy(r.data() + 36, &v, 4);  // word 9: back fill
        std::memcpy(r.data() + 48, &s, 4);  // word 12: eventing system 7
        return r;
    }());
    Add(w.header, 201, Record(56, {0, 3}));
    Add(w.header, 230, Record(112, {3, 4}));
    Add(w.header, 230, Record(112, {8, 9}));
    auto doc = Open(w);
    std::vector<std::string> warnings;
    doc->CollectDriverWarnings(warnings);
    ASSERT_GE(warnings.size(), 4u);
    EXPECT_EQ(warnings[0], "Dredging System 'Dredge' Back Fill Observation not found");
    EXPECT_EQ(warnings[1], "Dredging System 'Dredge' Status Eventing System not found");
    EXPECT_NE(warnings[2].find("Unable to find driver"), std::string::npos);
    EXPECT_EQ(warnings[3], "Broken link found between  and an unknown node");
    EXPECT_EQ(warnings[4], "Unknown Link found");

    const std::string joined = CTamsoraDoc::JoinDriverWarnings({"a", "b"});
    EXPECT_EQ(joined, "a\r\n" + std::string(48, '-') + "\r\nb\r\n");
    EXPECT_EQ(CTamsoraDoc::JoinDriverWarnings({"a"}), "a\r\n");
    // Without a dialog nobody answers: the program may close.
    EXPECT_TRUE(doc->CheckDriverWarnings());
}

// A driver warning names the object of its system: each system its own, the same object's
// name for both systems on it.
TEST_F(PassesTest, DriverWarningsNameTheObjectOfEachSystem)
{
    using Zel::Codecs::ObservationDefinitionRecord;
    TemplateWriter w;
    const auto outline = [](std::int32_t id, const char* name) {
        auto r = Record(76, {id});
        std::memcpy(r.data() + 4, name, std::strlen(name));
        std::memcpy(r.data() + 40, &id, 4);
        return r;
    };
    Add(w.header, 267, outline(5, "Vessel"));
    Add(w.header, 267, outline(6, "Barge"));
    Add(w.header, 201, Record(56, {5, 21, 0, 0, 0, 0, 0, 5}));
    Add(w.header, 201, Record(56, {6, 22, 0, 0, 0, 0, 0, 6}));
    const std::pair<std::int32_t, std::int32_t> systemNodes[] = {{101, 21}, {102, 22}, {103, 21}};
    for (const auto& [system, node] : systemNodes) {
        w.systems.Add(System(system, 5, 990000 + system, ("Gyro " + std::to_string(system)).c_str()));
        ObservationDefinitionRecord o;
        o.type = 94;
        o.id = system;
        o.node = node;
        o.toNode = o.link = -1;
        o.systemId = system;
        std::vector<std::uint8_t> r(ObservationDefinitionRecord::kSize, 0);
        o.WriteTo(r);
        Add(w.header, ObservationDefinitionRecord::kId, r);
    }
    auto doc = Open(w);
    std::vector<std::string> warnings;
    doc->CollectDriverWarnings(warnings);
    std::vector<std::string> named;
    for (const std::string& warning : warnings)
        if (warning.find("Unable to find driver") != std::string::npos)
            named.push_back(warning.substr(0, warning.find("\r\n")));
    EXPECT_EQ(named,
              (std::vector<std::string>{"System 'Gyro 101' on object 'Vessel'", "System 'Gyro 102' on object 'Barge'",
                                        "System 'Gyro 103' on object 'Vessel'"}));
}

TEST_F(PassesTest, ObjectsGatherTheirRecordsAndCountsAreWrittenBack)
{
    TemplateWriter w;
    Add(w.header, 267, OutlineHeaderOf(5));
    Add(w.header, 197, Record(104, {5, 12}));
    Add(w.header, 208, Record(112, {0, 5}));
    Add(w.header, 210, Record(64, {0, 5}));
    Add(w.header, 210, Record(64, {0, 6}));
    Add(w.header, 268, Record(400, {5, 0, 77}));
    Add(w.header, 269, Record(12, {77}));
    Add(w.header, 270, Record(2060, {77}));
    Add(w.header, 270, Record(2060, {78}));
    Add(w.header, 168, GunArrayOf9());
    Add(w.header, 61, Record(80, {9, 5}));
    Add(w.header, 55, Record(28, {9, 5}));
    Add(w.header, 54, Record(56, {9, 5}));
    Add(w.header, 57, Record(36, {9, 5}));
    Add(w.header, 55, Record(28, {9, 5}));
    Add(w.header, 57, Record(36, {9, 6}));
    for (int n = 1; n <= 3; ++n)
        Add(w.header, 201, Record(56, {0, n, 0, 0, 0, 0, 0, 5}));
    auto doc = Open(w);
    EXPECT_EQ(doc->state.objectsPresent, 1);
    std::vector<std::vector<std::int32_t>> objects;
    for (const auto& it : doc->items)
        if (it.type == typeObject) {
            objects.emplace_back();
            for (const sP2Block& b : docpass::Blocks(it))
                objects.back().push_back(b.type);
        }
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], (std::vector<std::int32_t>{267, 197, 208, 210, 268, 269, 270}));
    EXPECT_EQ(objects[1], (std::vector<std::int32_t>{168, 54, 55, 55, 57, 61}));

    ASSERT_TRUE(doc->OnSaveDocument(temp.File("t.db")));
    const std::uint8_t* r267 = doc->items.FindBlock(267, 1);
    EXPECT_EQ(W(r267, 12), 1) << "one object record 168 attached";
    EXPECT_EQ(W(r267, 18), 3) << "three variable nodes";
    const std::uint8_t* r168 = doc->items.FindBlock(168, 1);
    EXPECT_EQ(W(r168, 14), 3);
    EXPECT_EQ(W(r168, 15), 1) << "one record 57 in the item";

    // Systems mounted on the object's nodes: the record keeps the motion sensors (word 15)
    // before the USBL systems (word 16).
    auto mounted = [](std::int32_t type, std::int32_t id, const svc::Blk& block) {
        sItemData item = svc::SystemItem(type, id, "Mounted", 0, typeObjectSystem);
        item.sys.SetSystemKey(0, id);  // the keys of the system's records
        item.sys.SetSystemKey(1, 1);
        AddItemRecordBlock(&item, block.Type(), block.Bytes().data(), static_cast<std::int32_t>(block.Bytes().size()));
        return item;
    };
    doc->items.push_back(mounted(3, 31, svc::Blk(226).W(1, 31).W(2, 1).W(3, 1)));
    doc->items.push_back(mounted(2, 32, svc::Blk(202).W(0, 32).W(1, 1).W(12, 2)));
    doc->items.push_back(mounted(2, 33, svc::Blk(202).W(0, 33).W(1, 1).W(12, 3)));
    doc->items.push_back(mounted(11, 34, svc::Blk(65).W(1, 340).W(7, 1).W(11, 34)));
    doc->UpdateObjectCounts();
    r267 = doc->items.FindBlock(267, 1);
    EXPECT_EQ(W(r267, 14), 0) << "no echosounder";
    EXPECT_EQ(W(r267, 15), 1) << "one motion sensor";
    EXPECT_EQ(W(r267, 16), 2) << "two USBL systems";
    EXPECT_EQ(W(r267, 17), 1) << "one positioning system";
    EXPECT_EQ(W(r267, 18), 3) << "still three variable nodes";
}

// Each object counts what is on it alone: nodes and streamers of several objects, listed
// out of order, each go to their own object's header; an object with nothing gets zeros.
TEST_F(PassesTest, ObjectCountsBelongToTheirOwnObject)
{
    TemplateWriter w;
    const auto outline = [](std::int32_t id) {
        auto r = Record(76, {id});
        std::memcpy(r.data() + 40, &id, 4);
        return r;
    };
    for (std::int32_t o : {5, 6, 7}) {
        Add(w.header, 267, outline(o));
        Add(w.header, 197, Record(104, {o, 0}));
    }
    // Nodes: two on object 6, three on 5 and none on 7, interleaved.
    const std::int32_t nodeObjects[] = {6, 5, 5, 6, 5};
    for (int n = 0; n < 5; ++n)
        Add(w.header, 201, Record(56, {0, n + 1, 0, 0, 0, 0, 0, nodeObjects[n]}));
    auto doc = Open(w);
    ASSERT_TRUE(doc->OnSaveDocument(temp.File("t.db")));
    std::map<std::int32_t, std::int32_t> nodesOf;
    for (const auto& it : doc->items)
        if (const sP2Block* r267 = GetItemRecordBlockEntry(it, 267, 1))
            nodesOf[W(r267->Data(), 10)] = W(r267->Data(), 18);
    EXPECT_EQ(nodesOf, (std::map<std::int32_t, std::int32_t>{{5, 3}, {6, 2}, {7, 0}}));
}

// Record 78 is keyed by its node and system (words 2 and 3): a stored height is
// copied to its system on save, a system without one gets a new record named
// after the node, and the saved file reads back to the same bytes.
TEST_F(PassesTest, GnssHeightRecordsFollowTheirNodeAndSystem)
{
    using Zel::Codecs::GnssHeightRecord;
    using Zel::Codecs::VariableNode;
    TemplateWriter w;
    w.systems.Add(System(20, 12, 120001, "GNSS stored", {2, 7, 1}));
    w.systems.Add(System(21, 12, 120001, "GNSS new", {2, 7, 2}));
    Add(w.header, 258, Record(712, {0, 0, 2, 7, 1}));
    Add(w.header, 258, Record(712, {0, 0, 2, 7, 2}));
    VariableNode node;
    node.objectId = 5;
    node.nodeId = 7;
    node.name = "Antenna";
    std::vector<std::uint8_t> r201(static_cast<std::size_t>(GetHeaderRecordSize(VariableNode::kId)), 0);
    node.WriteTo(r201);
    Add(w.header, VariableNode::kId, r201);
    GnssHeightRecord stored;
    stored.objectId = 5;
    stored.nodeId = 7;
    stored.systemId = 20;
    stored.antennaHeight = 12.5;
    stored.nodeName = "Antenna";
    stored.source = "Levelled";
    std::vector<std::uint8_t> r78(GnssHeightRecord::kSize, 0);
    stored.WriteTo(r78);
    Add(w.header, GnssHeightRecord::kId, r78);

    const std::string first = temp.File("first.db"), second = temp.File("second.db");
    auto doc = Open(w);
    ASSERT_TRUE(doc->OnSaveDocument(first));
    const auto heightOf = [&](std::int32_t system) -> std::optional<GnssHeightRecord> {
        const std::uint8_t* b = GetItemRecordBlock(*SystemItem(*doc, system), GnssHeightRecord::kId, 1);
        if (!b)
            return std::nullopt;
        return GnssHeightRecord::Read({b, GnssHeightRecord::kSize});
    };
    const auto kept = heightOf(20);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->antennaHeight, 12.5);
    EXPECT_EQ(kept->source, "Levelled");
    const auto made = heightOf(21);
    ASSERT_TRUE(made);
    EXPECT_EQ((std::array{made->objectId, made->nodeId, made->systemId}), (std::array{5, 7, 21}));
    EXPECT_EQ(made->nodeName, "Antenna");
    EXPECT_EQ(made->antennaHeight, 0.0);

    CTamsoraDoc again(Host());
    ASSERT_TRUE(again.OnOpenDocument(first));
    EXPECT_EQ(again.header.CountEntries(GnssHeightRecord::kId), 2);
    ASSERT_TRUE(again.OnSaveDocument(second));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

// A stored record 78 is its system's on open, as a save leaves it, so that the
// reopened template reports the antenna heights the saved one did.
TEST_F(PassesTest, GnssHeightRecordsReachTheirSystemOnOpen)
{
    using Zel::Codecs::GnssHeightRecord;
    TemplateWriter w;
    w.systems.Add(System(20, 11, 110001, "GNSS stored", {2, 7, 1}));
    w.systems.Add(System(21, 11, 110001, "GNSS other", {2, 7, 2}));
    w.systems.Add(System(22, 5, 50001, "Gyro", {2, 7, 3}));
    for (const std::int32_t system : {20, 22}) {
        GnssHeightRecord stored;
        stored.objectId = 5;
        stored.nodeId = 7;
        stored.systemId = system;
        stored.antennaHeight = system == 20 ? 12.5 : 3.0;
        stored.nodeName = "Antenna";
        std::vector<std::uint8_t> r78(GnssHeightRecord::kSize, 0);
        stored.WriteTo(r78);
        Add(w.header, GnssHeightRecord::kId, r78);
    }
    auto doc = Open(w);
    const auto heightsOf = [&](std::int32_t system) {
        std::vector<double> heights;
        for (const sP2Block& b : docpass::Blocks(*SystemItem(*doc, system)))
            if (b.type == GnssHeightRecord::kId)
                heights.push_back(GnssHeightRecord::Read(b.Bytes()).antennaHeight);
        return heights;
    };
    EXPECT_EQ(heightsOf(20), std::vector<double>{12.5});
    EXPECT_TRUE(heightsOf(21).empty());
    EXPECT_TRUE(heightsOf(22).empty()) << "a gyro holds no antenna height";
}

// Device-control records hold 0 in their first word and the system in the
// second (their key): each reaches the item of its own system on open and is
// saved with it.
TEST_F(PassesTest, DeviceControlRecordsReachTheirOwnSystem)
{
    using Zel::Codecs::DeviceControlRecord;
    TemplateWriter w;
    w.systems.Add(System(0, 20, 200001, "System zero"));
    w.systems.Add(System(40, 20, 200001, "Controlled"));
    DeviceControlRecord control;
    control.systemId = 40;
    control.controlled = 1;
    std::vector<std::uint8_t> r(DeviceControlRecord::kSize, 0);
    control.WriteTo(r);
    Add(w.header, DeviceControlRecord::kId, r);
    auto doc = Open(w);
    const std::uint8_t* held = GetItemRecordBlock(*SystemItem(*doc, 40), DeviceControlRecord::kId, 1);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(DeviceControlRecord::Read({held, DeviceControlRecord::kSize}).controlled, 1);
    EXPECT_EQ(GetItemRecordBlock(*SystemItem(*doc, 0), DeviceControlRecord::kId, 1), nullptr);
    ASSERT_TRUE(doc->OnSaveDocument(temp.File("t.db")));
    CTamsoraDoc again(Host());
    ASSERT_TRUE(again.OnOpenDocument(temp.File("t.db")));
    EXPECT_EQ(again.header.CountEntries(DeviceControlRecord::kId), 1);
    EXPECT_NE(GetItemRecordBlock(*SystemItem(again, 40), DeviceControlRecord::kId, 1), nullptr);
}

// Variable nodes come back in the order they were saved in, save after save.
// A gun array saved before a vessel, a bundle between them: the objects come back in the
// order they were saved in, whatever their kinds.
TEST_F(PassesTest, ObjectsOfEveryKindKeepTheirOrderThroughSaveAndReopen)
{
    TemplateWriter w;
    Add(w.header, 168, GunArrayOf9());
    Add(w.header, 267, OutlineHeaderOf(5));
    Add(w.header, 197, Record(104, {5, 0}));
    Add(w.header, 267, OutlineHeaderOf(6));
    Add(w.header, 197, Record(104, {6, 0}));
    const auto order = [](const CTamsoraDoc& d) {
        std::vector<std::int32_t> kinds;
        for (const auto& it : d.items)
            if (it.type == typeObject)
                kinds.push_back(docpass::Blocks(it).front().type == 267
                                    ? W(GetItemRecordBlock(it, 267, 1), 0)
                                    : -static_cast<std::int32_t>(docpass::Blocks(it).front().type));
        return kinds;
    };
    auto doc = Open(w);
    const std::vector<std::int32_t> saved = order(*doc);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0], -168);
    for (const char* name : {"first.db", "second.db"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(doc->OnSaveDocument(temp.File(name)));
        auto reopened = std::make_unique<CTamsoraDoc>(Host());
        ASSERT_TRUE(reopened->OnOpenDocument(temp.File(name)));
        EXPECT_EQ(order(*reopened), saved);
        doc = std::move(reopened);
    }
}

TEST_F(PassesTest, VariableNodesKeepTheirOrderThroughSaveAndReopen)
{
    TemplateWriter w;
    Add(w.header, 267, OutlineHeaderOf(5));
    Add(w.header, 197, Record(104, {5, 0}));
    for (const int n : {3, 1, 2})
        Add(w.header, 201, Record(56, {0, n, 0, 0, 0, 0, 0, 5}));
    const auto order = [](const CTamsoraDoc& d) {
        std::vector<std::int32_t> ids;
        for (const auto& it : d.items)
            if (it.type == typeVariableNode)
                ids.push_back(W(GetItemRecordBlock(it, 201, 1), 1));
        return ids;
    };
    auto doc = Open(w);
    EXPECT_EQ(order(*doc), (std::vector<std::int32_t>{3, 1, 2}));
    for (const char* name : {"first.db", "second.db"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(doc->OnSaveDocument(temp.File(name)));
        EXPECT_EQ(order(*doc), (std::vector<std::int32_t>{3, 1, 2})) << "the save reorders nothing";
        auto reopened = std::make_unique<CTamsoraDoc>(Host());
        ASSERT_TRUE(reopened->OnOpenDocument(temp.File(name)));
        EXPECT_EQ(order(*reopened), (std::vector<std::int32_t>{3, 1, 2}));
        doc = std::move(reopened);
    }
}

// The driver check names every system whose driver the catalogue lacks, on an object or on the
// systems node, in item order; a system without a driver, one kept without an item kind and,
// in a template with recorded events, every system are left out.
TEST_F(PassesTest, DriverStatusNamesTheSystemsOfEveryItemKind)
{
    const struct {
        std::int32_t id, type, driver;
        bool named;
    } systems[] = {
        {101, 5, 990101, true},   // a gyro without observations: on the systems node
        {102, 1, 990102, true},   // a single-beam echo sounder: on an object
        {103, 22, 990103, true},  // a tide gauge
        {104, 18, 990104, true},  // a time synchronisation
        {105, 28, 990105, true},  // an eventing system
        {106, 12, 0, false},      // no driver
        {107, 4, 990107, false},  // no item kind: kept as stored
        {108, 20, 990108, true},  // a multibeam echo sounder
    };
    TemplateWriter w;
    std::vector<std::string> expected;
    for (const auto& s : systems) {
        const std::string name = "Sys " + std::to_string(s.id);
        w.systems.Add(System(s.id, s.type, s.driver, name.c_str(), {s.id, 1, 1}));
        if (s.named)
            expected.push_back("System '" + name + "' on object ''\r\nUnable to find driver '' (driver number " +
                               std::to_string(s.driver) + ").\r\nPlease select another suitable driver.");
    }
    auto doc = Open(w);
    ASSERT_EQ(SystemItem(*doc, 101)->type, typeSystem);
    ASSERT_EQ(SystemItem(*doc, 102)->type, typeObjectSystem);
    std::vector<std::string> warnings;
    doc->CollectDriverStatusWarnings(warnings);
    EXPECT_EQ(warnings, expected);

    // Recorded observation events: the drivers are not checked.
    w.after.push_back({7, {1, 2, 3, 4}});
    auto recorded = Open(w);
    ASSERT_EQ(recorded->kept.observationEvents, 1);
    warnings.clear();
    recorded->CollectDriverWarnings(warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace document_passes_test
