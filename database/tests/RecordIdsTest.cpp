/*
 * Checks the lookups that turn record ids into names, layouts, sizes, times and display texts, and
 * the searches that link header entries with data records and observations. Most tests build a
 * zeroed byte image, put a few values at fixed offsets and compare the result with a literal. The
 * offsets are therefore part of what is tested: a field moved in the record code shows up here as
 * a wrong size, time or text.
 */
#include "database/codesets/RecordIds.h"
#include "database/records/HeaderEntryQueries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "foundation/bytes/LittleEndian.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "foundation/text/ZelTime.h"

namespace {

std::vector<std::uint8_t> Zeros(std::size_t n) { return std::vector<std::uint8_t>(n, 0); }

// Takes a span so that it can write into a plain vector and into the data of a header entry alike.
void PutI32(std::span<std::uint8_t> r, std::size_t o, std::int32_t v) { Zel::le::SetI32(r, o, v); }
void PutU16(std::vector<std::uint8_t>& r, std::size_t o, std::uint16_t v) { Zel::le::SetU16(r, o, v); }

}  // namespace

TEST(RecordIds, NamesAndCodes)
{
    EXPECT_EQ(GetHeaderRecordName(151), "Version");
    // The flag asks for the code in place of the name. Ids outside the table give the same
    // "Unsupported" text with either setting.
    EXPECT_EQ(GetHeaderRecordName(151, true), "iZ1003");
    EXPECT_EQ(GetHeaderRecordName(0, true), "undef");
    EXPECT_EQ(GetHeaderRecordName(153), "Survey Unit");
    EXPECT_EQ(GetHeaderRecordName(139), "UTC to GPS");
    EXPECT_EQ(GetHeaderRecordName(272, true), "iH0110");
    EXPECT_EQ(GetHeaderRecordName(273), "Unsupported (273)");
    EXPECT_EQ(GetHeaderRecordName(-1, true), "Unsupported (-1)");
}

TEST(RecordIds, GeodeticIds)
{
    const std::vector<int> geodetic = {11, 12,  13,  15,  16,  17,  18,  19,  20,  21,  22,
                                       23, 139, 153, 188, 206, 228, 236, 237, 246, 247, 272};
    // Runs through every id from -1 to 273, so an id that is wrongly accepted fails as surely as
    // one that is missing.
    for (int id = -1; id <= 273; ++id) {
        const bool expected = std::find(geodetic.begin(), geodetic.end(), id) != geodetic.end();
        EXPECT_EQ(IsGeodeticHeaderRecordId(id), expected) << id;
    }

    CHdrList list;
    // Ten values make the 40 bytes passed to AddEntry; those after the first two are zero.
    const std::int32_t a[10] = {1, 2};
    const std::int32_t b[10] = {3, 2};
    list.AddEntry(188, 40, a);
    list.AddEntry(12, 64);
    list.AddEntry(14, 72);
    list.AddEntry(188, 40, b);
    const auto groups = GroupGeodeticHeaderRecords(list);
    // Ids 188 and 12 form the two groups. Id 14 is not geodetic and is dropped.
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups.at(188).size(), 2u);
    EXPECT_EQ(groups.count(14), 0u);

    // The second int32 of an entry is the key and the first is collected under it. Both entries
    // have 2 as their second value, so key 2 holds 1 and 3 in the order they were added.
    const auto set = BuildOrderedSet(groups.at(188));
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set.at(2), (std::vector<std::int32_t>{1, 3}));
}

TEST(RecordIds, DataRecordOfAHeaderDefinition)
{
    // The second argument chooses among the data records of one header id: for 258, -1 gives 98, 0
    // gives 165 and 3 gives 259. A header id without data records gives 0.
    EXPECT_EQ(GetDataRecordId(65, 60), 152);
    EXPECT_EQ(GetDataRecordId(65, 1), 94);
    EXPECT_EQ(GetDataRecordId(258, -1), 98);
    EXPECT_EQ(GetDataRecordId(258, 0), 165);
    EXPECT_EQ(GetDataRecordId(258, 3), 259);
    EXPECT_EQ(GetDataRecordId(219, 0), 85);
    EXPECT_EQ(GetDataRecordId(34, 0), 85);
    EXPECT_EQ(GetDataRecordId(1, 0), 0);

    sHdrEntry entry;
    entry.recordId = 219;
    entry.data = Zeros(72);
    // For id 219 the choosing value is the int32 at offset 0, here 2, which leads to 222.
    PutI32(entry.data, 0, 2);
    EXPECT_EQ(GetDataRecordIdOfEntry(entry), 222);
    entry.recordId = 73;  // value not taken from the data
    EXPECT_EQ(GetDataRecordIdOfEntry(entry), 98);
    entry.recordId = 219;
    entry.data.clear();  // an empty entry counts as value 0
    EXPECT_EQ(GetDataRecordIdOfEntry(entry), 85);

    // The last argument sets the form of the text: 1 puts the number before the code, -1 puts it
    // after, and 0 gives the code or word alone. Id 12 has no code for the value, so the bare
    // number remains.
    EXPECT_EQ(GetDataRecordCodeText(219, 2, 1), "2 (E1475)");
    EXPECT_EQ(GetDataRecordCodeText(219, 0, -1), "E14n0 (0)");
    EXPECT_EQ(GetDataRecordCodeText(65, 60, 0), "E8800");
    EXPECT_EQ(GetDataRecordCodeText(245, -1, 0), "Initial");
    EXPECT_EQ(GetDataRecordCodeText(245, 0, 0), "Suffix");
    EXPECT_EQ(GetDataRecordCodeText(258, -4, 0), "E620n");
    EXPECT_EQ(GetDataRecordCodeText(12, 7, 1), "7");
}

TEST(RecordIds, LayoutsAndSizes)
{
    std::int32_t size = -1;
    bool variable = true;
    EXPECT_TRUE(GetDataRecordLayout(145, size, variable));
    EXPECT_EQ(size, 40);
    EXPECT_TRUE(variable);
    EXPECT_TRUE(GetDataRecordLayout(259, size, variable));
    EXPECT_EQ(size, 288);
    EXPECT_FALSE(variable);
    // An unknown id returns false and also resets the size to 0, so no size from an earlier call
    // lingers.
    EXPECT_FALSE(GetDataRecordLayout(1, size, variable));
    EXPECT_EQ(size, 0);
    EXPECT_EQ(GetDataRecordFixedSize(235), 320);

    auto r145 = Zeros(40);
    // The count at 20 adds 32 bytes for each element: 40 + 3 * 32 = 136. Without the data only the
    // fixed 40 bytes can be given.
    PutU16(r145, 20, 3);
    EXPECT_EQ(GetDataRecordSize(145, r145), 136);
    EXPECT_EQ(GetDataRecordSize(145), 40);

    auto r148 = Zeros(136);
    // Two counts add to the fixed 136 bytes: each unit at 80 stands for nine 4-byte values, each
    // at 76 for one. That makes (18 + 5) * 4 + 136 = 228.
    PutI32(r148, 80, 2);
    PutI32(r148, 76, 5);
    EXPECT_EQ(GetDataRecordSize(148, r148), (2 * 9 + 5) * 4 + 136);
    auto r239 = Zeros(88);
    // Here the value at 80 is a plain byte count: 88 + 12 = 100.
    PutI32(r239, 80, 12);
    EXPECT_EQ(GetDataRecordSize(239, r239), 100);
    // A record too short to hold its counts is measured by its fixed size.
    EXPECT_EQ(GetDataRecordSize(239, std::span<const std::uint8_t>(r239.data(), 40)), 88);
    EXPECT_EQ(GetDataRecordSize(86, r239), 64);
}

TEST(RecordIds, RecordTimes)
{
    auto rec = Zeros(112);
    CZELTime t;
    // One hour and half a second after midnight, so the hour in the calendar copy must be 1 while
    // the half second survives only in the main time.
    t.SetFromDate(2024, 3, 1, 3600.5);
    EXPECT_TRUE(SetDataRecordTime(222, rec, t));
    CZELTime back;
    EXPECT_TRUE(GetDataRecordTime(222, rec, back));
    EXPECT_EQ(back.DayNumber(), t.DayNumber());
    EXPECT_DOUBLE_EQ(back.SecondsOfDay(), 3600.5);
    // The calendar copy at 34: year, month, day of week, day, hour.
    const std::uint16_t year = Zel::le::U16(rec, 34), month = Zel::le::U16(rec, 36), day = Zel::le::U16(rec, 40),
                        hour = Zel::le::U16(rec, 42);
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 1);
    EXPECT_EQ(hour, 1);

    // Record 83 keeps its time at 8 here.
    auto r83 = Zeros(64);
    EXPECT_TRUE(SetDataRecordTime(83, r83, t));
    EXPECT_EQ(Zel::le::I32(r83, 8), t.DayNumber());

    // Unknown ids and short records leave the time alone.
    CZELTime untouched;
    untouched.SetFromDate(2000, 1, 1, 0.0);
    // The image has 112 bytes, so the time of record 178 would lie past its end.
    EXPECT_FALSE(GetDataRecordTime(1, rec, untouched));
    EXPECT_FALSE(GetDataRecordTime(178, rec, untouched));  // time at 296
    EXPECT_EQ(untouched.DayNumber(), CZELTime::DayNumberFromDate(2000, 1, 1));
    EXPECT_FALSE(SetDataRecordTime(178, rec, t));

    // Record 242 with a zero int32 at 4 holds a calendar record at 48.
    auto r242 = Zeros(152);
    // The order is year, month, day of week, day, hour, minute, second, milliseconds. 23:59:58.500
    // is 82800 + 3540 + 58.5 = 86398.5 seconds of the day.
    const std::uint16_t cal[8] = {2023, 12, 0, 31, 23, 59, 58, 500};
    for (std::size_t i = 0; i < 8; ++i)
        Zel::le::SetU16(r242, 48 + 2 * i, cal[i]);
    CZELTime pps;
    EXPECT_TRUE(GetDataRecordTime(242, r242, pps));
    EXPECT_EQ(pps.DayNumber(), CZELTime::DayNumberFromDate(2023, 12, 31));
    EXPECT_NEAR(pps.SecondsOfDay(), 86398.5, 1e-9);

    auto r98 = Zeros(104);
    // Bytes 88 to 103 are made non-zero first, so that the zeros found at both ends must come from
    // the clearing.
    std::memset(r98.data() + 88, 0xAB, 16);
    EXPECT_TRUE(ClearDataRecordTimes(98, r98));
    EXPECT_EQ(r98[88], 0);
    EXPECT_EQ(r98[103], 0);
    EXPECT_FALSE(ClearDataRecordTimes(99, r98));
}

TEST(RecordIds, DisplayTexts)
{
    auto r = Zeros(64);
    // The five bytes include the terminating zero, which ends the text at offset 8.
    std::memcpy(r.data() + 8, "Gyro", 5);
    EXPECT_EQ(GetDataRecordDisplayText(65, r), "Gyro");
    EXPECT_EQ(GetDataRecordDisplayText(151, r), "--- Version Info");
    PutI32(r, 4, 17);
    EXPECT_EQ(GetDataRecordDisplayText(249, r), "PPS timetag 17");
    // A record without a text of its own falls back to its code.
    EXPECT_EQ(GetDataRecordDisplayText(12, r), "iH0101");
    // Texts beyond the record are empty, and an unterminated one stops at its end.
    EXPECT_EQ(GetDataRecordDisplayText(205, r), "");
    // Fills offset 16 to the end of the 64 bytes, leaving no terminator; the 48 characters must
    // come back without a read past the record.
    std::memset(r.data() + 16, 'x', 48);
    EXPECT_EQ(GetDataRecordDisplayText(220, r), std::string(48, 'x'));
}

TEST(RecordIds, HeaderRecordOfObservationType)
{
    EXPECT_EQ(GetObservationHeaderRecordId(1), 65);
    EXPECT_EQ(GetObservationHeaderRecordId(97), 65);
    // Types 13 and 89 have no header record, which is reported as 0.
    EXPECT_EQ(GetObservationHeaderRecordId(13), 0);
    EXPECT_EQ(GetObservationHeaderRecordId(21), 129);
    EXPECT_EQ(GetObservationHeaderRecordId(31), 258);
    EXPECT_EQ(GetObservationHeaderRecordId(47), 226);
    EXPECT_EQ(GetObservationHeaderRecordId(113), 262);
    EXPECT_EQ(GetObservationHeaderRecordId(89), 0);
}

TEST(RecordIds, HeaderEntryOfAnObservation)
{
    // Builds an observation with its own id at 4, the system at 8 and the type at 84; the type
    // decides which header id is searched.
    auto observation = [](std::int32_t type, std::int32_t id, std::int32_t system) {
        auto r = Zeros(240);
        PutI32(r, 4, id);
        PutI32(r, 8, system);
        PutI32(r, 84, type);
        return r;
    };
    CHdrList header;
    auto e65 = Zeros(72);
    PutI32(e65, 4, 21);
    // The first entry keeps id 0, so the search for 21 has to go past an entry of the right record
    // id.
    header.AddEntry(65, 72, Zeros(72).data());
    header.AddEntry(65, 72, e65.data());
    auto adcp = Zeros(64);
    PutI32(adcp, 4, 7);  // the ADCP system's id
    header.AddEntry(262, static_cast<std::int32_t>(adcp.size()), adcp.data());

    EXPECT_EQ(FindHeaderEntryOfObservation(observation(1, 21, 5), header, nullptr), header.Entries()[1].get());
    // In turn: an id no entry has, type 0, a negative id, a type without a header record and an
    // empty observation. Each must give null.
    EXPECT_EQ(FindHeaderEntryOfObservation(observation(1, 22, 5), header, nullptr), nullptr);
    EXPECT_EQ(FindHeaderEntryOfObservation(observation(0, 21, 5), header, nullptr), nullptr);
    EXPECT_EQ(FindHeaderEntryOfObservation(observation(1, -21, 5), header, nullptr), nullptr);
    EXPECT_EQ(FindHeaderEntryOfObservation(observation(13, 21, 5), header, nullptr), nullptr);
    EXPECT_EQ(FindHeaderEntryOfObservation({}, header, nullptr), nullptr);

    // Other records match through the system the entry belongs to.
    CSysDefList systems;
    sSysEntry system;
    system.SetSystemId(7);
    system.SetSystemType(45);
    systems.Add(system);
    const sHdrEntry* adcpEntry = header.Entries()[2].get();
    // The observation's id 1 plays no part here. Its system 7 is found in the list and matches the
    // 7 at offset 4 of the entry, so without a list there is no result.
    EXPECT_EQ(FindHeaderEntryOfObservation(observation(113, 1, 7), header, &systems), adcpEntry);
    EXPECT_EQ(FindHeaderEntryOfObservation(observation(113, 1, 8), header, &systems), nullptr);
    EXPECT_EQ(FindHeaderEntryOfObservation(observation(113, 1, 7), header, nullptr), nullptr);
}
