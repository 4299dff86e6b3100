/*
 * Checks how tide stations, their admiralty and harmonics entries and strategy results behave as
 * byte records and when merged. Several tests store an object into a byte vector and load it
 * again, some after patching or cutting the bytes so that an old, unknown or damaged record is
 * read. Many expectations rest on exact byte positions and sizes, so a change to the record layout
 * means new offsets here. The merge tests leave the bytes aside and compare fields after assign.
 */
#include "survey/tides/TideStation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace Zel;
using namespace Zel::Tides;
using ::testing::HasSubstr;

namespace {

std::vector<std::uint8_t> Store(const ISerializable& object)
{
    std::vector<std::uint8_t> bytes;
    ByteVectorArchive archive(bytes);
    object.serialize_to(archive);
    return bytes;
}

// The bytes come in by value, so a caller can pass the same buffer again, as the version loop
// does. An archive exception is left to escape and fails the test.
template <typename T>
T Load(std::vector<std::uint8_t> bytes)
{
    T object;
    ByteVectorArchive archive(bytes);
    object.serialize_from(archive);
    return object;
}

// Returns the exception text, or an empty string when the read succeeds, so a refusal shows as a
// non-empty result. The code is written just on a throw, which is why callers preset it to 0.
std::string LoadError(ISerializable& object, std::vector<std::uint8_t> bytes, int* code = nullptr)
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

// Fills both entries whatever the kind, so a test can tell which one was stored: the other comes
// back as zeros. Values in the last slots, such as phase[53] and seasonal[11], show that the
// arrays are carried to their end.
CTideStation SampleStation(std::int32_t kind)
{
    CTideStation s(kind);
    s.name = "Harwich";
    s.number = 123;
    s.letter = 'A';
    s.extra_1 = 1.5;
    s.latitude = 51.95;
    s.longitude = 1.28;
    s.time_zone = -3.5;
    s.admiralty.z0 = 2.1;
    s.admiralty.phase = {10, 20, 30, 40};
    s.admiralty.amplitude = {1, 2, 3, 4};
    s.admiralty.shallow_first = {5, 6};
    s.admiralty.shallow_second = {7, 8};
    s.admiralty.seasonal[11] = 0.25;
    s.admiralty.station_name = "Harwich";
    s.harmonics.phase[53] = 99.0;
    s.harmonics.shallow_second[25] = 0.5;
    return s;
}

void Append(std::vector<std::uint8_t>& bytes, const void* data, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + n);
}

}  // namespace

TEST(TideStationTest, DefaultsAndKindOfConstruction)
{
    CTideStation s(5);
    // A kind of 5 falls back to 0, while 3 is kept.
    EXPECT_EQ(s.kind, 0);
    EXPECT_EQ(CTideStation(3).kind, 3);
    EXPECT_EQ(s.version, 3);
    EXPECT_EQ(s.number, 999);
    EXPECT_EQ(s.letter, '-');
    EXPECT_EQ(s.admiralty.entry_option, 1);
    EXPECT_EQ(s.admiralty.entry_version, 1);
}

TEST(TideStationTest, StationsRoundTripWithTheEntryOfTheirKind)
{
    for (std::int32_t kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(kind);
        const CTideStation s = SampleStation(kind);
        const auto bytes = Store(s);
        EXPECT_EQ(bytes[0], 3);
        const auto back = Load<CTideStation>(bytes);
        // Comparing the bytes also covers stored fields that have no expectation of their own.
        EXPECT_EQ(Store(back), bytes);
        EXPECT_EQ(back.letter, 'A');
        EXPECT_EQ(back.kind, kind);
        if (kind == 3) {
            EXPECT_EQ(back.harmonics.phase[53], 99.0);
            // Kind 3 stores the harmonics entry, so the z0 of 2.1 set by SampleStation is not in
            // the bytes.
            EXPECT_EQ(back.admiralty.z0, 0.0);
        } else {
            EXPECT_EQ(back.admiralty.phase[3], 40.0);
            EXPECT_EQ(back.harmonics.phase[53], 0.0);
        }
    }
    // Header: version, name "Harwich", number, six float64, kind; then the entry; then the letter.
    const std::size_t header = 1 + 8 + 4 + 48 + 4;
    // The header is 65 bytes. The admiralty entry adds 242: version, option, an eight-byte station
    // name, an empty string, z0, three counts followed by 4 pairs, 2 pairs and 12 months, and two
    // float64. With the letter that makes 308.
    EXPECT_EQ(Store(SampleStation(2)).size(), header + (1 + 4 + 8 + 1 + 8 + 4 + 4 * 16 + 4 + 2 * 16 + 4 + 96 + 16) + 1);
    // Both strings are empty here, one byte apiece, and the pair counts are 54 and 26: 65 + 1419 +
    // 1 = 1485 bytes.
    EXPECT_EQ(Store(SampleStation(3)).size(),
              header + (1 + 4 + 1 + 1 + 8 + 4 + 54 * 16 + 4 + 26 * 16 + 4 + 96 + 16) + 1);
}

TEST(TideStationTest, OlderRecordsReadWithoutLetterAndWriteAsVersionThree)
{
    auto bytes = Store(SampleStation(2));
    bytes.pop_back();  // no letter in versions 1 and 2
    for (std::uint8_t version : {1, 2}) {
        // The same bytes serve both versions. The object keeps the version it was read with, yet
        // storing it writes 3 and appends the default letter.
        bytes[0] = version;
        const auto s = Load<CTideStation>(bytes);
        EXPECT_EQ(s.version, version);
        EXPECT_EQ(s.letter, '-');
        const auto again = Store(s);
        EXPECT_EQ(again[0], 3);
        EXPECT_EQ(again.back(), '-');
    }
}

TEST(TideStationTest, UnknownVersionsAndOversizedCountsAreRefused)
{
    auto bytes = Store(SampleStation(2));
    // 0 and 4 are the direct neighbours of the accepted range 1 to 3.
    for (std::uint8_t version : {0, 4}) {
        bytes[0] = version;
        CTideStation s;
        int code = 0;
        EXPECT_THAT(LoadError(s, bytes, &code), HasSubstr("Tide File - Version unknown"));
        EXPECT_EQ(code, 7);
    }

    CAdmiraltyTideEntry entry;
    auto entryBytes = Store(entry);
    entryBytes[0] = 2;
    CAdmiraltyTideEntry read;
    EXPECT_THAT(LoadError(read, entryBytes), HasSubstr("AdmiraltyTideEntry - Version unknown"));
    CHarmonicsTideEntry harmonics;
    auto hBytes = Store(harmonics);
    hBytes[0] = 0;
    EXPECT_THAT(LoadError(harmonics, hBytes), HasSubstr("HarmonicsTideEntry - Version unknown"));

    // A main count of 5 in an admiralty entry would write past its four constituents.
    entryBytes = Store(entry);
    // The main count starts at byte 15, after the version, the option, two empty strings of one
    // byte each and z0.
    const std::size_t countOffset = 1 + 4 + 1 + 1 + 8;
    const std::int32_t five = 5;
    std::memcpy(&entryBytes[countOffset], &five, 4);
    int code = 0;
    EXPECT_THAT(LoadError(read, entryBytes, &code), HasSubstr("AdmiraltyTideEntry - count out of range"));
    EXPECT_EQ(code, 7);
    // A negative count must be refused as well; the test accepts whatever message comes with it.
    const std::int32_t negative = -1;
    std::memcpy(&entryBytes[countOffset], &negative, 4);
    EXPECT_NE(LoadError(read, entryBytes), "");
}

TEST(TideStationTest, SmallerStoredCountsLeaveTheRestAtZero)
{
    // A record put together by hand in reading order, with counts 1, 0 and 2, 75 bytes long.
    std::vector<std::uint8_t> b;
    const std::uint8_t one = 1, zeroLength = 0;
    const std::int32_t option = 7, main = 1, shallow = 0, months = 2;
    const double z0 = 1.25, g = 45.0, h = 0.5, jan = 0.1, feb = 0.2, x1 = 3.0, x2 = 4.0;
    Append(b, &one, 1);
    Append(b, &option, 4);
    Append(b, &zeroLength, 1);
    Append(b, &zeroLength, 1);
    Append(b, &z0, 8);
    Append(b, &main, 4);
    Append(b, &g, 8);
    Append(b, &h, 8);
    Append(b, &shallow, 4);
    Append(b, &months, 4);
    Append(b, &jan, 8);
    Append(b, &feb, 8);
    Append(b, &x1, 8);
    Append(b, &x2, 8);
    const auto e = Load<CAdmiraltyTideEntry>(b);
    EXPECT_EQ(e.entry_option, 7);
    EXPECT_EQ(e.phase[0], 45.0);
    EXPECT_EQ(e.phase[1], 0.0);
    EXPECT_EQ(e.seasonal[1], 0.2);
    EXPECT_EQ(e.seasonal[2], 0.0);
    // The last field comes out right if the reader takes exactly as many values as the counts say;
    // reading full arrays would run past the end of the record.
    EXPECT_EQ(e.entry_extra_2, 4.0);
}

TEST(TideStationTest, ShortStringLengthsOfLongNames)
{
    CTideStation s;
    // 254 is the longest name whose length fits the single byte. At 255 that byte becomes a marker
    // and a two-byte length follows, low byte first: 255, then 255 and 0, with the text starting
    // at index 4.
    s.name = std::string(254, 'n');
    auto bytes = Store(s);
    EXPECT_EQ(bytes[1], 254);
    EXPECT_EQ(bytes[2], 'n');
    s.name = std::string(255, 'n');
    bytes = Store(s);
    EXPECT_EQ(bytes[1], 255);
    EXPECT_EQ(bytes[2], 255);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 'n');
    EXPECT_EQ(Load<CTideStation>(bytes).name, s.name);
}

TEST(TideStationTest, MergeTakesWhatTheOtherVersionCarries)
{
    CTideStation target = SampleStation(2);
    target.country = "UK";
    CTideStation source;
    source.version = 0;
    source.name = "Dover";
    source.number = 42;
    source.latitude = 10.0;
    source.kind = 3;
    source.comment = "c";
    source.extra_2 = 2e9;  // out of range: kept
    source.admiralty.z0 = 9.0;
    // From version 0 the target takes name, number and comment, while its latitude, kind, z0 and
    // country stay.
    target.assign(source);
    EXPECT_EQ(target.version, 3);
    EXPECT_EQ(target.name, "Dover");
    EXPECT_EQ(target.number, 42);
    EXPECT_EQ(target.letter, '-');
    EXPECT_EQ(target.comment, "c");
    EXPECT_EQ(target.latitude, 51.95);
    EXPECT_EQ(target.kind, 2);
    EXPECT_EQ(target.admiralty.z0, 2.1);
    EXPECT_EQ(target.country, "UK");

    CTideStation v3 = SampleStation(3);
    v3.country = "NL";
    // 999 is also the default number, yet it is copied like other values and replaces 123.
    v3.number = 999;
    // 91 is out of range for a latitude, so the target keeps 5.0, whereas the time zone of 15 is
    // taken.
    v3.latitude = 91.0;
    v3.time_zone = 15.0;
    CTideStation other = SampleStation(2);
    other.latitude = 5.0;
    other.assign(v3);
    EXPECT_EQ(other.number, 999);
    EXPECT_EQ(other.letter, 'A');
    EXPECT_EQ(other.country, "NL");
    EXPECT_EQ(other.latitude, 5.0);
    EXPECT_EQ(other.time_zone, 15.0);
    EXPECT_EQ(other.kind, 3);
    EXPECT_EQ(other.harmonics.phase[53], 99.0);

    CTideStation v1 = SampleStation(2);
    // Version 1 carries neither letter nor country, so both are ignored even though they are set
    // here; the entry is still merged.
    v1.version = 1;
    v1.country = "BE";
    CTideStation fromV1;
    fromV1.assign(v1);
    EXPECT_EQ(fromV1.letter, '-');
    EXPECT_EQ(fromV1.country, "");
    EXPECT_EQ(fromV1.admiralty.phase[2], 30.0);

    CTideStation v7 = SampleStation(2);
    // An unknown version puts name and number back to their defaults but leaves the harmonics
    // entry as it was.
    v7.version = 7;
    CTideStation fromV7 = SampleStation(3);
    fromV7.assign(v7);
    EXPECT_EQ(fromV7.name, "");
    EXPECT_EQ(fromV7.number, 999);
    EXPECT_EQ(fromV7.harmonics.phase[53], 99.0);

    fromV7.name = "self";
    // Assigning a station to itself must not reset the name on the way.
    fromV7.assign(fromV7);
    EXPECT_EQ(fromV7.name, "self");
}

TEST(TideStationTest, EntryMergeOnlyFromVersionOne)
{
    CAdmiraltyTideEntry source;
    source.z0 = 3.0;
    source.seasonal[0] = 1.0;
    CAdmiraltyTideEntry target;
    target.assign(source);
    EXPECT_EQ(target.z0, 3.0);
    EXPECT_EQ(target.seasonal[0], 1.0);
    // With another entry version the target is zeroed; it does not keep the 3.0 from the first
    // merge.
    source.entry_version = 2;
    target.assign(source);
    EXPECT_EQ(target.z0, 0.0);
}

TEST(TideStationTest, SetLetterAndNameRules)
{
    CTideStation s;
    EXPECT_TRUE(s.set_letter('z'));
    // A refused character leaves the previous letter in place.
    EXPECT_FALSE(s.set_letter('1'));
    EXPECT_EQ(s.letter, 'z');
    s.set_name("");
    s.set_name("A");
    // An empty name does not replace one that is already set.
    s.set_name("");
    EXPECT_EQ(s.name, "A");
}

TEST(TideStationTest, StrategyResultRoundTripsAndReadsVersionOne)
{
    CTideStrategyResult r;
    r.time = CZELTime(2024, 5, 6, 7, 8, 9.5);
    r.result_id_1 = 1;
    r.result_code_2 = -2;
    r.result_value_3 = 3.5;
    r.result_id_4 = 4;
    r.result_value_7 = 7.25;
    const auto bytes = Store(r);
    EXPECT_EQ(bytes.size(), 4u + 12 + 16 + 24 + 8 + 32 + 12 + 8);
    const auto back = Load<CTideStrategyResult>(bytes);
    EXPECT_TRUE(back.equals(r));
    EXPECT_FALSE(back.second_time.IsValid());
    EXPECT_EQ(Store(back), bytes);

    auto v1 = bytes;
    // Version 1 ends 20 bytes earlier, at 116 - 20 = 96. result_value_7 lies before the cut and is
    // still read; result_id_4 lies behind it and stays 0.
    v1.resize(bytes.size() - 20);
    v1[0] = 1;
    const auto old = Load<CTideStrategyResult>(v1);
    EXPECT_EQ(old.result_value_7, 7.25);
    EXPECT_EQ(old.result_id_4, 0u);

    auto v3 = bytes;
    v3[0] = 3;
    CTideStrategyResult refused;
    EXPECT_THAT(LoadError(refused, v3),
                HasSubstr("Unsupported version in Zel::Tides::CTideStrategyResult::serialize_from"));

    CTideStrategyResult nan = r;
    nan.result_value_1 = std::nan("");
    // NaN compares unequal to itself, so a result holding one differs even from its own clone.
    EXPECT_FALSE(nan.equals(nan.clone()));
    EXPECT_TRUE(r.not_equals(nan));
}
