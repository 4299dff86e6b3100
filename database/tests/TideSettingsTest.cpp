/*
 * Checks the tide strategies, the tide sources and the container that holds both, mainly through
 * the exact bytes they store. Writer spells out expected or older records field by field, Store
 * gives the bytes of an object, and ErrorOf reads bytes back and turns an archive exception into
 * text. The later tests cover how the container gives out ids, what remains after a failed read,
 * and the earlier block form that is still accepted.
 */
#include "database/lists/TideSettingsContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace tide_settings_test {

using namespace Zel;
using namespace Zel::Tides;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Gives the record of the object alone. The type code that precedes a strategy or source inside a
// container is not part of it.
template <typename T>
Bytes Store(const T& object)
{
    Bytes bytes;
    ByteVectorArchive archive(bytes);
    object.serialize_to(archive);
    return bytes;
}

// Each call appends one field and returns the writer, so a record reads as a chain. Numbers are
// copied in the byte order of the machine, which makes the expected bytes little-endian on a
// little-endian host. Str puts a 4-byte length before the characters and adds no terminator, so
// "off" takes 7 bytes.
struct Writer {
    Bytes bytes;
    Writer& I32(std::int32_t v)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + 4);
        return *this;
    }
    Writer& F32(float v)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + 4);
        return *this;
    }
    Writer& F64(double v)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + 8);
        return *this;
    }
    Writer& Bool(bool v)
    {
        bytes.push_back(v ? 1 : 0);
        return *this;
    }
    Writer& Str(const std::string& s)
    {
        I32(static_cast<std::int32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A disabled strategy as it stands in a container: type code, base version, name, id and the
    // version of the strategy's own part, 21 bytes in all.
    Writer& Disabled(std::int32_t id) { return I32(strategyDisabled).I32(1).Str("d").I32(id).I32(1); }
};

// Returns an empty string when the read succeeds, and then leaves code as it was. Only archive
// exceptions are caught, so one of another type fails the test. The bytes come by value because
// the archive needs a vector it may change.
std::string ErrorOf(ISerializable& object, Bytes bytes, int* code = nullptr)
{
    ByteVectorArchive archive(bytes);
    try {
        object.serialize_from(archive);
    } catch (const IArchiveException& e) {
        if (code)
            *code = e.code();
        return e.what();
    }
    return {};
}

}  // namespace

TEST(TideSettings, StrategyDefaultsFactoryAndEquality)
{
    EXPECT_EQ(CTideStrategyFile().limit, 300.0f);
    EXPECT_EQ(CTideStrategyGauge().limit, 60.0f);
    EXPECT_EQ(CTideStrategyClosest().limit, 60.0f);
    const CTideStrategyComputed computed;
    EXPECT_EQ(computed.computed_value, 10.0f);
    EXPECT_EQ(computed.computed_mode, 1);
    EXPECT_EQ(computed.limit, 60.0f);
    EXPECT_EQ(computed.source_id, -1);
    EXPECT_EQ(computed.computed_id, -1);
    // These codes have no class, and the factory answers them with null instead of throwing.
    for (std::int32_t bad : {0, 3, -4})
        EXPECT_FALSE(CreateTideStrategy(bad));
    for (std::int32_t good : {1, 2, -1, -2, -3, -9})
        EXPECT_EQ(CreateTideStrategy(good)->get_type(), good);

    CTideStrategyGauge gauge;
    CTideStrategyClosest closest;
    EXPECT_FALSE(gauge.equals(closest));
    gauge.add_source(1);
    gauge.add_source(2);
    auto copy = gauge.clone();
    EXPECT_TRUE(copy->equals(gauge));
    // The copy owns its source list, so changing it leaves gauge with 1, 2. The same ids in the
    // order 2, 1 make the two unequal, so the order of sources counts.
    auto& list = static_cast<CTideStrategyWithSources&>(*copy);
    list.clear_sources();
    list.add_source(2);
    list.add_source(1);
    EXPECT_TRUE(copy->not_equals(gauge));
    CTideStrategyComputed nan;
    nan.value = std::nanf("");
    // NaN never compares equal to itself, so a strategy holding one differs even from its own
    // clone.
    EXPECT_FALSE(nan.equals(*nan.clone()));
    EXPECT_TRUE(CTideStrategyMWLM().equals(CTideStrategyMWLM()));
}

TEST(TideSettings, StrategyRecords)
{
    CTideStrategyDisabled disabled;
    disabled.set_id(3);
    disabled.set_name("off");
    EXPECT_EQ(Store(disabled), Writer().I32(1).Str("off").I32(3).I32(1).bytes);

    CTideStrategyClosest closest;
    closest.set_name("c");
    closest.set_id(4);
    closest.set_source_id(7);
    closest.set_value(1.5f);
    closest.set_limit_enabled(true);
    closest.set_limit(30);
    closest.set_closest_option(9);
    closest.add_source(5);
    // After the base part (version, name, id) come the own version 2, source id, value, limit
    // flag, limit, closest option, and last the number of sources with their ids.
    EXPECT_EQ(Store(closest),
              Writer().I32(1).Str("c").I32(4).I32(2).I32(7).F32(1.5f).Bool(true).F32(30).I32(9).I32(1).I32(5).bytes);

    // A version-1 gauge record carries two groups that are read and dropped.
    CTideStrategyGauge gauge;
    gauge.set_name("g");
    gauge.set_source_id(2);
    gauge.set_value(0.5f);
    gauge.set_limit(20);
    gauge.add_source(8);
    // The dropped values are the two 99s after the source value and the three flag and number
    // pairs after the limit. They differ from what gauge holds, so a shifted read would show in
    // the comparison.
    const Bytes v1 = Writer()
                         .I32(1)
                         .Str("g")
                         .I32(0)
                         .I32(1)
                         .I32(2)
                         .F32(0.5f)
                         .F32(99)
                         .I32(99)
                         .Bool(false)
                         .F32(20)
                         .Bool(true)
                         .F32(1)
                         .Bool(true)
                         .F32(2)
                         .Bool(true)
                         .F32(3)
                         .I32(1)
                         .I32(8)
                         .bytes;
    CTideStrategyGauge read;
    Bytes v1copy = v1;
    ByteVectorArchive in1(v1copy);
    read.serialize_from(in1);
    EXPECT_TRUE(read.equals(gauge));
    // Storing what was read from version 1 gives the current form, the same bytes as a gauge
    // filled by hand.
    EXPECT_EQ(Store(read), Store(gauge));

    CTideStrategyComputed computed;
    computed.computed_id = 5;
    auto bytes = Store(computed);
    // That makes 41 bytes. The first 16 are the base version, the length of the empty name, the id
    // and the strategy's own version.
    EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 4 + 4 * 4 + 1 + 4 + 4);
    CTideStrategyComputed back;
    EXPECT_EQ(ErrorOf(back, bytes), "");
    EXPECT_TRUE(back.equals(computed));

    auto gaugeBytes = Store(gauge);
    int code = 0;
    // Byte 0 is the low byte of the base version, so the base class refuses the record before the
    // gauge part is reached.
    gaugeBytes[0] = 2;
    EXPECT_THAT(ErrorOf(read, gaugeBytes, &code),
                HasSubstr("Unsupported version in Zel::Tides::CTideStrategyBase::serialize_from"));
    EXPECT_EQ(code, 7);
    gaugeBytes = Store(gauge);
    // Offset 13 skips the base version (4), the name "g" with its length (5) and the id (4). It
    // hits the low byte of the gauge's own version, so the message now names the gauge class.
    gaugeBytes[4 + 5 + 4] = 3;
    EXPECT_THAT(ErrorOf(read, gaugeBytes), HasSubstr("Zel::Tides::CTideStrategyGauge::serialize_from"));
    auto computedBytes = Store(computed);
    // The empty name takes only its 4-byte length, so the own version starts at offset 12 here.
    computedBytes[4 + 4 + 4] = 2;
    EXPECT_THAT(ErrorOf(back, computedBytes), HasSubstr("Zel::Tides::CTideStrategyComputed::serialize_from"));
    CTideStrategyMWLM mwlm;
    auto mwlmBytes = Store(mwlm);
    // This record ends with its own version word, and the last byte is the high byte of it, so the
    // version becomes a very large number.
    mwlmBytes.back() = 2;
    EXPECT_THAT(ErrorOf(mwlm, mwlmBytes), HasSubstr("Zel::Tides::CTideStrategyMWLM::serialize_from"));
}

TEST(TideSettings, SourceRecordsMatchingAndDump)
{
    CTideSourceObservation observation;
    observation.set_id(2);
    observation.set_observation_id(7);
    // A version 1 observation record stops after the observation id. The clipping and filtering
    // values checked below are therefore the defaults, not stored data.
    const Bytes v1 = Writer().I32(1).I32(2).I32(1).I32(7).bytes;
    CTideSourceObservation read;
    EXPECT_EQ(ErrorOf(read, v1), "");
    EXPECT_EQ(read.clipping().minimum, -10.0);
    EXPECT_EQ(read.clipping().maximum, 10.0);
    EXPECT_FALSE(read.filtering().enabled);
    EXPECT_EQ(read.filtering().filter_setting, 2);
    EXPECT_EQ(read.filtering().filter_value, 0.2);
    const Bytes v2 = Writer()
                         .I32(1)
                         .I32(2)
                         .I32(2)
                         .I32(7)
                         .I32(0)
                         .Bool(false)
                         .F64(-10)
                         .F64(10)
                         .I32(2)
                         .Bool(false)
                         .I32(2)
                         .F64(0.2)
                         .bytes;
    // Storing writes version 2, with the defaults spelled out after the observation id.
    EXPECT_EQ(Store(read), v2);
    EXPECT_TRUE(read.equals(observation));

    // The clipping part starts at 16 and takes 21 bytes: a word, a flag byte and two doubles. The
    // filtering part follows at 37. A changed leading word in either part does not make the read
    // fail.
    Bytes otherWords = v2;
    otherWords[16] = 9;       // clipping word
    otherWords[16 + 21] = 5;  // filtering word
    EXPECT_EQ(ErrorOf(read, otherWords), "");
    Bytes v3 = v2;
    // Offset 8 lies past the base version and the id, at the version of the observation part.
    v3[8] = 3;
    EXPECT_THAT(ErrorOf(read, v3), HasSubstr("Zel::Tides::CTideSourceObservation::serialize_from"));

    CTideSourceFile a, b;
    a.set_id(1);
    b.set_id(2);
    for (auto* f : {&a, &b}) {
        f->set_node_id(4);
        f->set_file_path("tide.txt");
    }
    // matches ignores the id and compares type and content, while equals also wants the same id. A
    // file source on node 4 and an observation source on observation 4 share a number but do not
    // match, whichever side asks.
    EXPECT_TRUE(a.matches(b));
    EXPECT_FALSE(a.equals(b));
    CTideSourceObservation four;
    four.set_observation_id(4);
    EXPECT_FALSE(a.matches(four));
    EXPECT_FALSE(four.matches(a));
    EXPECT_EQ(Store(a), Writer().I32(1).I32(1).I32(1).I32(4).Str("tide.txt").bytes);
    Bytes fileV2 = Store(a);
    fileV2[8] = 2;
    CTideSourceFile f;
    EXPECT_THAT(ErrorOf(f, fileV2), HasSubstr("Zel::Tides::CTideSourceFile::serialize_from"));
    fileV2 = Store(a);
    // Version 0 is refused as well, and by the base class, since the first word belongs to it.
    fileV2[0] = 0;
    EXPECT_THAT(ErrorOf(f, fileV2), HasSubstr("Zel::Tides::CTideSourceBase::serialize_from"));

    std::ostringstream dump;
    a.dump(dump);
    EXPECT_EQ(dump.str(),
              "===================\nCTideSourceBase\n_id: 1\nCTideSourceFile\n_node_id: 4\n_file_path: tide.txt\n");
    std::ostringstream dumpObs;
    observation.dump(dumpObs);
    EXPECT_THAT(dumpObs.str(), HasSubstr("CTideSourceObservation\n_observation_id: 7\n"));
    EXPECT_FALSE(CreateTideSource(3));
}

TEST(TideSettings, ContainerStoredFormAndIdentifiers)
{
    CTideSettingsContainer empty;
    Bytes bytes;
    ASSERT_TRUE(SaveTideSettings(empty, bytes));
    // Three words: version 1, no strategies and no sources.
    EXPECT_EQ(bytes, (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Both carry 5: the second gets the smallest free id.
    CTideSettingsContainer c;
    ASSERT_TRUE(LoadTideSettings(Writer().I32(1).I32(2).Disabled(5).Disabled(5).I32(0).bytes, c));
    EXPECT_EQ(c.strategies().items()[0]->get_id(), 5);
    EXPECT_EQ(c.strategies().items()[1]->get_id(), 1);
    // Id 0 counts as unset, so the first strategy gets 1. The stored 1 of the second is then
    // taken, and it moves on to 2. Loading into the used container also replaces what it held.
    ASSERT_TRUE(LoadTideSettings(Writer().I32(1).I32(2).Disabled(0).Disabled(1).I32(0).bytes, c));
    EXPECT_EQ(c.strategies().items()[0]->get_id(), 1);
    EXPECT_EQ(c.strategies().items()[1]->get_id(), 2);

    // A type code without a class stops the read; the strategies before it stay.
    const Bytes badType = Writer().I32(1).I32(3).Disabled(1).I32(0).I32(1).I32(1).I32(1).I32(1).bytes;
    EXPECT_FALSE(LoadTideSettings(badType, c));
    EXPECT_EQ(c.strategies().size(), 1u);
    EXPECT_TRUE(c.sources().empty());
    int code = 0;
    CTideSettingsContainer d;
    // LoadTideSettings reports only false, so the record is read directly here to see the message
    // and the code, 1 for an unknown type against 7 for a bad version.
    EXPECT_THAT(ErrorOf(d, badType, &code),
                HasSubstr("Failed to create CTideStrategyBase in Zel::Tides::CTideSettingsContainer::serialize_from"));
    EXPECT_EQ(code, 1);

    auto gauge = std::make_unique<CTideStrategyGauge>();
    gauge->set_id(9);
    CTideSettingsContainer gaps;
    // An id that is set and free is kept; the unused ids below 9 do not matter.
    EXPECT_EQ(gaps.AddTideStrategyWithFreeId(std::move(gauge))->get_id(), 9);

    // Round trip of a filled container.
    CTideSettingsContainer full;
    auto g = CreateTideStrategy(strategyGauge);
    g->set_name("Gauge");
    static_cast<CTideStrategyWithSources&>(*g).add_source(1);
    full.AddTideStrategyWithFreeId(std::move(g));
    full.AddTideStrategyWithFreeId(CreateTideStrategy(strategyComputed));
    auto file = std::make_unique<CTideSourceFile>();
    file->set_node_id(8);
    file->set_file_path("t.txt");
    full.AddTideSourceWithFreeId(std::move(file));
    full.AddTideSourceWithFreeId(std::make_unique<CTideSourceObservation>());
    Bytes stored;
    ASSERT_TRUE(SaveTideSettings(full, stored));
    CTideSettingsContainer back;
    ASSERT_TRUE(LoadTideSettings(stored, back));
    Bytes again;
    SaveTideSettings(back, again);
    EXPECT_EQ(again, stored);
    ASSERT_EQ(back.sources().size(), 2u);
    // Sources are numbered apart from strategies: the second source has id 2 although two
    // strategies were added before it.
    EXPECT_EQ(back.sources().items()[1]->get_id(), 2);

    Bytes wrong = stored;
    wrong[0] = 2;
    EXPECT_FALSE(LoadTideSettings(wrong, back));
}

TEST(TideSettings, TemplatesOfTheEarlierFormStillOpen)
{
    // Version, one gauge strategy (type, id, name, ten parameter words, source
    // ids), one file source (type, id, node, file name).
    const Bytes earlier = Writer()
                              .I32(1)
                              .I32(1)
                              .I32(strategyClosest)
                              .I32(3)
                              .Str("Closest")
                              .I32(4)
                              .I32(6)
                              .F32(45)
                              .Bool(true)
                              .I32(2)
                              .I32(0)
                              .F32(0)
                              .I32(0)
                              .F32(0)
                              .I32(0)
                              .I32(1)
                              .I32(1)
                              .I32(1)
                              .I32(sourceFile)
                              .I32(1)
                              .I32(8)
                              .Str("tide.txt")
                              .bytes;
    CTideSettingsContainer c;
    // Both forms begin with the word 1, so that word alone cannot tell them apart. Here the id
    // stands before the name and the records carry no versions of their own.
    ASSERT_TRUE(LoadTideSettings(earlier, c));
    ASSERT_EQ(c.strategies().size(), 1u);
    const CTideStrategyBase& s = *c.strategies().items()[0];
    EXPECT_EQ(s.get_type(), strategyClosest);
    EXPECT_EQ(s.get_id(), 3);
    EXPECT_EQ(s.get_name(), "Closest");
    EXPECT_EQ(s.source_id, 4);
    // The earlier form holds this value as an integer, so the word 6 has to be converted and not
    // taken over bit by bit.
    EXPECT_EQ(s.value, 6.0f);
    EXPECT_EQ(s.limit, 45.0f);
    EXPECT_TRUE(s.limit_enabled);
    EXPECT_EQ(s.closest_option, 2u);
    EXPECT_EQ(static_cast<const CTideStrategyWithSources&>(s).sources(), (std::vector<std::int32_t>{1}));
    ASSERT_EQ(c.sources().size(), 1u);
    // The cast gives null for another source class, so this also checks that the type code led to
    // the right one.
    const auto* file = dynamic_cast<const CTideSourceFile*>(c.sources().items()[0].get());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->get_node_id(), 8);
    EXPECT_EQ(file->get_file_path(), "tide.txt");

    // Saved again, the block takes the stored form and reads back the same.
    Bytes stored;
    SaveTideSettings(c, stored);
    // Equal bytes would mean that the load below only reads the earlier form once more.
    EXPECT_NE(stored, earlier);
    CTideSettingsContainer back;
    ASSERT_TRUE(LoadTideSettings(stored, back));
    EXPECT_TRUE(back.strategies().items()[0]->equals(s));
}

}  // namespace tide_settings_test
