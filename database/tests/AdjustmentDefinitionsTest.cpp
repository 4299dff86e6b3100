/*
 * Exercises adjustment definitions, tide containers, the conversion of old height definitions and
 * the object adjustment part, mostly by reading bytes back from memory files. Old formats are
 * assembled by hand at fixed offsets, so those tests pin the stored layout and not just the
 * agreement of writer and reader. Lists are handed over as pointers before anything is linked or
 * converted, and a file just written is rewound before it is read. Reading an object part also
 * fills a tide container through the converter, so both results are checked.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/lists/TideSettingsContainer.h"
#include "database/codecs/ZelFile.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/HeightDefConverter.h"
#include "database/tests/FixtureBuilder.h"

#include <gtest/gtest.h>

namespace adjustment_definitions_test {

namespace {

namespace le = Zel::le;
using namespace Zel::Tides;

ObsRecord Observation(std::int32_t number, std::int32_t type, float limit = 0.0f)
{
    ObsRecord o{};
    EditFields(o, [&](auto& f) { f.number = number; });
    EditFields(o, [&](auto& f) { f.type = type; });
    EditFields(o, [&](auto& f) { f.limit = limit; });
    return o;
}

// Writes `list` as the data of a memory file and reads it back.
CAdjDefList RoundTrip(CAdjDefList& list, CObsDefList* observations)
{
    CZELFile file;
    file.OpenMemory();
    list.Write(file);
    // Writing leaves the position behind the data, so the read has to start from the beginning
    // again.
    file.SeekToBegin();
    CAdjDefList back;
    // The observation list has to be in place before Read, which links the entries to it when its
    // last argument is true. With a null list, linking is switched off.
    back.SetLists(nullptr, nullptr, observations, nullptr);
    EXPECT_TRUE(back.Read(file, true, observations != nullptr));
    return back;
}

TEST(AdjustmentDefinitions, WriteReadAndLink)
{
    CObsDefList observations;
    // These pointers are compared with the linked entries further down, so the list must keep a
    // record at its address when more are added.
    ObsRecord* o1 = observations.Add(Observation(5, 30, 3.0f));
    ObsRecord* o2 = observations.Add(Observation(6, 20));
    CAdjDefList list;
    list.SetLists(nullptr, nullptr, &observations, nullptr);
    list.items.push_back(std::make_unique<CAdjustDef>(3, "Main"));
    list.items[0]->SetLists(nullptr, nullptr, &observations, nullptr);
    ASSERT_TRUE(list.items[0]->UseObservation(o1));
    ASSERT_TRUE(list.items[0]->UseObservation(o2));
    // UseObservation has already made an entry for o1, and an observation gets no second one.
    EXPECT_FALSE(list.items[0]->CreateEntry(o1));
    // Of the two lowest content flags, bit 0 must be set and bit 1 clear.
    EXPECT_EQ(list.items[0]->GetContentFlags() & 3u, 1u);

    CAdjDefList back = RoundTrip(list, &observations);
    ASSERT_EQ(back.GetCount(), 1u);
    const CAdjustDef& d = *back.items[0];
    EXPECT_EQ(d.GetName(), "Main");
    EXPECT_EQ(d.GetId(), 3);
    ASSERT_EQ(d.Entries().size(), 2u);
    // Linking restores the pointer to the same record in `observations`, while the stored field
    // keeps the number 5.
    EXPECT_EQ(d.Entries()[0]->observation, o1);
    EXPECT_EQ(d.Entries()[0]->Fields().observation, 5);
    EXPECT_TRUE(d.IsObservationUsed(o1));
    EXPECT_EQ(d.Entries()[0]->Fields().weighting & 0xFu, 1u);  // position components get nibble 1
    // The 3.0 is the limit given to o1, the type 30 observation.
    EXPECT_EQ(d.GetObservationLimit(30, false, true), 3.0f);
}

TEST(AdjustmentDefinitions, SettingsValidationOnRead)
{
    CAdjDefList list;
    auto d = std::make_unique<CAdjustDef>(1, "x");
    d->EditSettings([](AdjSettingsFields& s) {
        s.minimumLimit = 4.0f;
        s.value92 = 60.0f;
        s.referenceNode = 3;
        s.mode = 2;
        s.count96 = 0;
        s.position[0] = 6371000.0;
    });
    list.items.push_back(std::move(d));
    CAdjDefList back = RoundTrip(list, nullptr);
    const AdjSettingsFields r = back.items[0]->SettingsFields();
    // The minimum limit 4, mode 2 and count 0 do not survive and come back as 0, 0 and 10000,
    // while the 60 in value92 is kept. The test does not set value136 or unit itself.
    EXPECT_EQ(r.minimumLimit, 0.0f);
    EXPECT_EQ(r.value92, 60.0f);
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.count96, 10000);
    EXPECT_EQ(r.value136, -2);
    EXPECT_EQ(r.unit, 0);
}

TEST(AdjustmentDefinitions, OldFormatsAndDamage)
{
    // Format 2: 176-byte settings and 48-byte entries.
    std::vector<std::uint8_t> bytes{2};
    // Appends the low byte first, as the file stores integers: 77 would become 4D 00 00 00.
    auto put = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Number of definitions; the second put(1) below is the number of entries that follow the
    // settings.
    put(1);
    CAdjustDef proto(9, "old");
    bytes.insert(bytes.end(), proto.GetSettings().begin(), proto.GetSettings().end());
    put(1);
    std::vector<std::uint8_t> entry(48, 0);
    // In a 48-byte entry the observation number sits at offset 32 and the limit at 44.
    le::SetI32(entry, 32, 77);
    le::SetF32(entry, 44, 2.5f);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    CZELFile file;
    file.OpenMemory(bytes);
    CAdjDefList list;
    ASSERT_TRUE(list.Read(file, true, false));
    ASSERT_EQ(list.items[0]->Entries().size(), 1u);
    // Nothing was linked, so the number has to come from the stored entry itself.
    EXPECT_EQ(list.items[0]->Entries()[0]->ObservationNumber(), 77);
    EXPECT_EQ(list.items[0]->Entries()[0]->Fields().limit, 2.5f);

    // A count that the file cannot hold is refused without allocating it.
    std::vector<std::uint8_t> damaged{6, 0xFF, 0xFF, 0xFF, 0x7F};
    // After format byte 6, the count reads as 0x7FFFFFFF, or 2147483647 definitions, with no data
    // behind it.
    CZELFile d;
    d.OpenMemory(damaged);
    CAdjDefList dl;
    EXPECT_FALSE(dl.Read(d, true, false));
    // Of the last entry's 48 bytes 38 remain, which still cover the number at 32 but not the limit
    // at 44. Such a partial entry must fail the whole read.
    bytes.resize(bytes.size() - 10);
    CZELFile cut;
    cut.OpenMemory(bytes);
    EXPECT_FALSE(CAdjDefList{}.Read(cut, true, false));
}

TEST(AdjustmentDefinitions, EntryNormalisationAndLimits)
{
    CObsDefList observations;
    ObsRecord* o = observations.Add(Observation(1, 59));
    CAdjustDef d(1, "d");
    d.SetLists(nullptr, nullptr, &observations, nullptr);
    d.EditSettings([](AdjSettingsFields& s) { s.minimumLimit = 10.0f; });
    auto e = std::make_unique<sAdjEntry>(sAdjEntry::Defaults());
    e->Edit([&](auto& f) { f.weighting = 0x35; });
    e->Edit([&](auto& f) { f.limit = 4.0f; });
    e->Edit([&](auto& f) { f.limit2 = 0.0f; });
    e->observation = o;
    // The definition takes over the entry and `e` is null afterwards, so the checks go through
    // Entries().
    ASSERT_TRUE(d.AddEntry(std::move(e)));
    // For this type 59 observation 0x35 becomes 0x20: the low nibble 5 is cleared and of the upper
    // 3 only bit 0x20 stays.
    EXPECT_EQ(d.Entries()[0]->Fields().weighting, 0x20u);
    // A limit of 4 is raised to the definition's minimum of 10, but a limit of 0 is not raised, as
    // limit2 shows.
    EXPECT_EQ(d.Entries()[0]->Fields().limit, 10.0f);
    EXPECT_EQ(d.Entries()[0]->Fields().limit2, 0.0f);

    CAdjDefList empty;
    // With no definitions to ask, type 59 falls back to 60.
    EXPECT_EQ(empty.GetObservationLimit(59, false, false), 60.0f);
    CAdjDefList one;
    one.items.push_back(std::make_unique<CAdjustDef>(d));
    one.items[0]->Entries()[0]->Edit([&](auto& f) { f.limit = 0.0f; });
    // A limit of 0 in an entry is an answer of its own and must not be replaced by the default of
    // 60.
    EXPECT_EQ(one.GetObservationLimit(59, true, false), 0.0f);
}

TEST(AdjustmentDefinitions, StatusTexts)
{
    EXPECT_EQ(GetDopName(3), "TDOP");
    EXPECT_EQ(GetDopName(4), "VDOP");
    EXPECT_EQ(GetDopName(7), "N/A");
    // Bit 28 wins over bit 29: with both set, only the predicted mark appears.
    EXPECT_EQ(GetObservationStatusText((1u << 28) | (1u << 29), ", "), "[Predicted]");
    // The bracketed mark comes first, then the remaining texts, joined by the given separator.
    EXPECT_EQ(GetObservationStatusText((1u << 29) | 2u | (1u << 20), ", "), "[Old], Old data, No data");
    EXPECT_EQ(GetObservationStatusShortText(1u << 30), "Invalid");
    // 0x11 sets bits 0 and 4, giving two texts; the node number is added only to the singular one.
    // No bits at all give "OK".
    EXPECT_EQ(GetSolutionStatusText(0x11, "; ", 12), "No degrees of freedom; LSA singular at node 12");
    EXPECT_EQ(GetSolutionStatusText(0, "; "), "OK");
}

TEST(TideContainers, FreeIdsAndSerialisation)
{
    CTideSourcesContainer sources;
    EXPECT_EQ(sources.GetFreeId(), 1);
    for (std::int32_t id : {1, 2, 4}) {
        auto s = std::make_unique<CTideSourceObservation>();
        s->set_id(id);
        sources.push_back(std::move(s));
    }
    // The lowest gap is handed out, so 1, 2 and 4 give 3 and not 5.
    EXPECT_EQ(sources.GetFreeId(), 3);

    CTideSettingsContainer c;
    auto strategy = CreateTideStrategy(strategyGauge);
    strategy->set_name("Gauge");
    // The cast fits because the strategy was created as a gauge strategy. It has to come before
    // the move below, which leaves `strategy` null. Source 1 is the first free id of the empty
    // container, which the file source then gets.
    static_cast<CTideStrategyGauge*>(strategy.get())->add_source(1);
    c.AddTideStrategyWithFreeId(std::move(strategy));
    auto file = std::make_unique<CTideSourceFile>();
    file->set_file_path("tide.txt");
    file->set_node_id(8);
    c.AddTideSourceWithFreeId(std::move(file));
    std::vector<std::uint8_t> bytes;
    Zel::ByteVectorArchive out(bytes);
    c.serialize_to(out);
    CTideSettingsContainer back;
    Zel::ByteVectorArchive in(bytes);
    back.serialize_from(in);
    ASSERT_EQ(back.strategies().size(), 1u);
    EXPECT_EQ(back.strategies().items()[0]->get_name(), "Gauge");
    ASSERT_EQ(back.sources().size(), 1u);
    // The 8 is the node id set on the file source, not the source's own id.
    EXPECT_TRUE(back.sources().contains_file_source(8));

    bytes[4] = 0xFF;  // strategy count far beyond the archive
    bytes[5] = 0xFF;
    Zel::ByteVectorArchive bad(bytes);
    EXPECT_THROW(back.serialize_from(bad), Zel::IArchiveException);
    // The failed read must leave the container as it was, still holding the strategy from the read
    // before.
    EXPECT_EQ(back.strategies().size(), 1u);
}

// Builds an old height definition in which only type and stations vary; station slots that are not
// given stay zero.
OldHeightDefinition Height(std::int32_t type, std::initializer_list<std::int32_t> stations)
{
    OldHeightDefinition h{};
    h.type = type;
    h.sourceId = 2;
    h.value = 3;
    std::size_t i = 0;
    for (std::int32_t s : stations)
        h.stationIds[i++] = s;
    return h;
}

TEST(HeightDefinitionConversion, GaugeStrategies)
{
    CNodeDefList nodes;
    CTideStationList stations;
    stations.stations = {{10, 100, true}, {11, 101, true}};
    CAdjDefList adjustments;
    CTideSettingsContainer tides;
    CHeightDefConverter converter(&nodes, &stations, &adjustments, &tides);
    const std::int32_t first = converter.Convert(Height(1, {10, 11}));
    ASSERT_GT(first, 0);
    // Converting an equal definition again returns the id of the existing strategy, so the
    // container still holds one strategy and one source for each of the two stations.
    EXPECT_EQ(converter.Convert(Height(1, {10, 11})), first);
    EXPECT_EQ(tides.strategies().size(), 1u);
    EXPECT_EQ(tides.sources().size(), 2u);
    EXPECT_TRUE(tides.strategies().items()[0]->limit_enabled);  // default limit of code 59

    CTideSettingsContainer fresh;
    CHeightDefConverter unknown(&nodes, &stations, &adjustments, &fresh);
    // Stations 20 and 21 are not in the list. The result is 0, and no sources may be left behind
    // without a strategy.
    EXPECT_EQ(unknown.Convert(Height(1, {20, 21})), 0);
    EXPECT_TRUE(fresh.strategies().empty());
    EXPECT_TRUE(fresh.sources().empty());

    CHeightDefConverter missing(&nodes, nullptr, &adjustments, &fresh);
    // Without a station list even type -1 gives 0, although with a list it becomes a strategy, as
    // the version 1 entry further down shows. Type 7 gives 0 as well.
    EXPECT_EQ(missing.Convert(Height(-1, {})), 0);
    EXPECT_EQ(unknown.Convert(Height(7, {})), 0);
}

TEST(ObjectAdjustmentPart, Version5RoundTripAndOldVersion)
{
    CObjDefList objects;
    ObjRecord o = InitObjectRecord();
    EditFields(o, [&](ObjDefFields& f) {
        f.id = 4;
        f.values212[1] = 77;
        f.heightAboveDraftReference = 1.5;  // not in the part
        f.bytes240.fill(5);
        f.bytes352.fill(9);
    });
    objects.Add(o);
    CZELFile file;
    file.OpenMemory();
    WriteObjectAdjustmentPart(objects, file);
    // Version byte, entry count, object id and one 328-byte entry: 337 bytes in all.
    EXPECT_EQ(file.MemoryContent().size(), 1u + 4 + 4 + 328);

    CObjDefList target;
    // Entries find their object by id, so the target needs an object 4, here without the values
    // set above.
    ObjRecord blank = InitObjectRecord();
    EditFields(blank, [&](auto& f) { f.id = 4; });
    target.Add(blank);
    CNodeDefList nodes;
    CTideStationList stations;
    CAdjDefList adjustments;
    CTideSettingsContainer tides;
    CHeightDefConverter converter(&nodes, &stations, &adjustments, &tides);
    file.SeekToBegin();
    ASSERT_TRUE(ReadObjectAdjustmentPart(target, file, converter, true));
    const ObjDefFields read = ReadFields(target[0]);
    EXPECT_EQ(read.values212[1], 77);
    // The source had 1.5, but the part does not carry this field, so the target keeps its own 0.
    EXPECT_EQ(read.heightAboveDraftReference, 0.0);
    EXPECT_EQ(read.bytes240, (std::array<std::uint8_t, 8>{5, 5, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(read.bytes352.back(), 9);

    // Version 1: an entry of an unknown object is read and dropped; its height definition
    // (type -1, disabled) becomes a strategy.
    std::vector<std::uint8_t> v1{1, 1, 0, 0, 0, 99, 0, 0, 0};
    std::vector<std::uint8_t> entry(1228, 0);
    le::SetI32(entry, 120, -1);
    v1.insert(v1.end(), entry.begin(), entry.end());
    CZELFile old;
    old.OpenMemory(v1);
    ASSERT_TRUE(ReadObjectAdjustmentPart(target, old, converter, true));
    EXPECT_EQ(tides.strategies().size(), 1u);
    // The dropped entry must be consumed in full (9 + 1228 = 1237 bytes), or a following entry
    // would be read from the wrong place.
    EXPECT_EQ(old.GetPosition(), v1.size());

    v1.resize(v1.size() - 1);
    CZELFile cut;
    cut.OpenMemory(v1);
    EXPECT_FALSE(ReadObjectAdjustmentPart(target, cut, converter, true));
    // There are no entries here, so the version number 6 alone causes the refusal.
    std::vector<std::uint8_t> future{6, 0, 0, 0, 0};
    CZELFile f6;
    f6.OpenMemory(future);
    EXPECT_FALSE(ReadObjectAdjustmentPart(target, f6, converter, true));
}

// Entries of versions 2 and 4 as older files hold them: the object fields each version
// has, and in version 4 a computed height definition whose last fields sit behind them.
TEST(ObjectAdjustmentPart, OlderEntriesFromFixtureBytes)
{
    fixture::Record v4(1368);
    // Offset 40 holds the first scanned id, 1228 the index, 1304 the one-byte value324 and,
    // unaligned right behind it, 1305 the density.
    v4.U8(0, 7)
        .I32(40, 1000005)
        .I32(1196, 3)
        .I32(1228, 12)
        .I32(1244, 64)
        .F32(1300, 1.5f)
        .U8(1304, 200)
        .F32(1305, 1025.0f);
    // The height definition is split: type, source and value lie at 120 to 131, while the computed
    // value, mode and id start at 1329.
    v4.I32(120, strategyComputed).I32(124, 8).F32(128, 2.5f).F32(1329, 4.5f).I32(1333, 2).I32(1337, 9);
    fixture::Record v2(1236);
    v2.I32(40, 1000006).I32(1228, 13).I32(120, strategyDisabled);
    // The version 2 entry ends at 1236, before the offsets 1304 and 1305, so its expected 0 and
    // 1000 cannot come from the file.
    struct Case {
        std::uint8_t version;
        const fixture::Record& entry;
        std::int32_t scanned, index, value324;
        float density;
    } const cases[] = {
        {4, v4, 1000005, 12, 200, 1025.0f}, {2, v2, 1000006, 13, 0, 1000.0f},  // no fields from the value at 256 on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        std::vector<std::uint8_t> part{c.version, 1, 0, 0, 0, 4, 0, 0, 0};
        part.insert(part.end(), c.entry.bytes().begin(), c.entry.bytes().end());
        CObjDefList objects;
        ObjRecord o = InitObjectRecord();
        EditFields(o, [](ObjDefFields& f) { f.id = 4; });
        objects.Add(o);
        // Fresh lists for each case, so the single strategy counted below comes from this entry
        // alone.
        CNodeDefList nodes;
        CTideStationList stations;
        CAdjDefList adjustments;
        CTideSettingsContainer tides;
        CHeightDefConverter converter(&nodes, &stations, &adjustments, &tides);
        CZELFile file;
        file.OpenMemory(part);
        ASSERT_TRUE(ReadObjectAdjustmentPart(objects, file, converter, true));
        EXPECT_EQ(file.GetPosition(), part.size());
        const ObjDefFields f = ReadFields(objects[0]);
        EXPECT_EQ(f.scannedIds[0], c.scanned);
        EXPECT_EQ(f.index, c.index);
        EXPECT_EQ(f.value324, c.value324);
        EXPECT_EQ(f.density, c.density);
        ASSERT_EQ(tides.strategies().size(), 1u);
        // The object refers to its converted height definition by strategy id.
        EXPECT_EQ(f.tideStrategy, tides.strategies().items()[0]->get_id());
    }

    const OldHeightDefinition h = Zel::Codecs::ObjectAdjustmentEntry::ReadHeight(v4.bytes(), 4);
    EXPECT_EQ(h.type, strategyComputed);
    EXPECT_EQ(h.sourceId, 8);
    EXPECT_EQ(h.ValueAsSingle(), 2.5f);
    EXPECT_EQ(h.computedValue, 4.5f);
    EXPECT_EQ(h.computedMode, 2);
    EXPECT_EQ(h.computedId, 9);
    // The same bytes read as version 3 must ignore the 9 stored at 1337.
    EXPECT_EQ(Zel::Codecs::ObjectAdjustmentEntry::ReadHeight(v4.bytes(), 3).computedId, 0) << "version 4 only";
}

}  // namespace

}  // namespace adjustment_definitions_test
