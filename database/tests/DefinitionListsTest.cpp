/*
 * Checks that the definition lists turn blocks of current and older layouts into current records,
 * write them back, repair them and answer queries. Most tests build a block image in memory, open
 * it through CZELFile, let a list read it, and then look at record bytes by offset with the
 * little-endian helpers. Where the block must be found first, Positioned does so before ReadBlock
 * is called. Written goes the other way and returns the data a list writes, without the block
 * header. An offset that differs between the input and the checks is the conversion being tested.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"
#include "database/codesets/Conversions.h"
#include "database/lists/AnchorDefList.h"
#include "database/lists/EsDtmDefList.h"
#include "database/lists/HeightDefList.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/ObjDefList.h"
#include "database/lists/ObsDefList.h"
#include "database/lists/RecordUpgrades.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/tests/FixtureBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using fixture::Builder;
using fixture::Bytes;
using fixture::Record;
namespace le = Zel::le;

// Positions a memory file at block `id` of `image`.
struct Positioned {
    // Lives as long as the struct and keeps its read position, so ReadBlock can be called on it
    // directly after construction.
    CZELFile file;
    Positioned(const Bytes& image, std::int32_t id)
    {
        // A block that is not found is reported with its id, but construction goes on, since a
        // constructor cannot contain a fatal assertion.
        file.OpenMemory(image);
        EXPECT_TRUE(file.FindBlock(id)) << id;
    }
};

Bytes Repeat(std::initializer_list<Bytes> records) { return fixture::Concat(records); }

// Wraps raw record bytes as a list entry. The bytes must not be longer than the entry's own
// storage, because std::copy does not check the destination.
sSysEntry System(const Bytes& b)
{
    sSysEntry s;
    std::copy(b.begin(), b.end(), s.bytes.begin());
    return s;
}

// A written block's data.
template <typename Write>
Bytes Written(Write write)
{
    CZELFile f;
    f.OpenMemory();
    write(f);
    const Bytes& b = f.MemoryContent();
    // Drops the 8 byte block header. Offset 0 of the result is therefore offset 0 of the first
    // record.
    return Bytes(b.begin() + 8, b.end());
}

TEST(RecordUpgrades, SystemTypeCodes)
{
    // Input on the left, expected result on the right. Short codes are widened: 4203 becomes 42 *
    // 10000 + 3 = 420003. The same arithmetic turns -21474836 into -214748 * 10000 - 36 =
    // -2147480036, just inside int32, while -21474900 would need -2147490000 and is kept. Some
    // codes have their own mapping and change the type too, such as 1057 with type 5.
    struct Case {
        std::int32_t driver;
        std::uint8_t version;
        std::int32_t type;
        std::int32_t newDriver;
        std::int32_t newType;
    } cases[] = {
        {1057, 0, 5, 300003, 30},
        {100057, 0, 5, 300003, 30},
        {1057, 1, 5, 1057, 5},
        {100072, 0, 7, 312001, 7},
        {100083, 0, 7, 310006, 31},
        {4203, 0, 42, 420003, 42},
        {310001, 0, 31, 310001, 31},
        // Damaged negative codes: mapped while the result fits an int32, kept beyond.
        {-21474836, 0, 31, -2147480036, 31},
        {-21474900, 0, 31, -21474900, 31},
        {-2106523600, 0, 31, -2106523600, 31},
        {-1, 0, 5, -1, 5},
    };
    for (const auto& c : cases) {
        sSysEntry s = System(fixture::SystemRecord(1, c.type, c.driver, "S"));
        s.bytes[4] = c.version;
        // The return value says that the entry already had version 1 or later. It does not say
        // whether a code was changed: the version 0 entries return false whether they are mapped
        // or kept.
        EXPECT_EQ(UpgradeSystemTypeCode(s), c.version >= 1) << c.driver;
        EXPECT_EQ(s.DriverId(), c.newDriver) << c.driver;
        EXPECT_EQ(s.SystemType(), c.newType) << c.driver;
    }
    std::vector<sSysEntry> list{System(fixture::SystemRecord(1, 3, 30181, "a")),
                                System(fixture::SystemRecord(2, 3, 5, "b"))};
    // True reports that a code was replaced. The second call finds 30169 in place of 30181, has
    // nothing to do and returns false, so repeating the step does no harm.
    EXPECT_TRUE(ReplaceRetiredTypeCodes(list));
    EXPECT_EQ(list[0].DriverId(), 30169);
    EXPECT_FALSE(ReplaceRetiredTypeCodes(list));
}

// A template whose only block is a system record of version 0 with a driver id far
// below any code (fuzz/corpus/block_file/system-driver-overflow.db).
TEST(RecordUpgrades, UnmappableDriverIdOfAnOldSystemIsKept)
{
    Bytes record = fixture::SystemRecord(1, 31, -2106523600, "S");
    // Version 0 is what makes the upgrade look at the driver id at all; a record of version 1 or
    // later would pass through unchanged and prove nothing.
    le::SetI16(record, 4, 0);
    const Bytes image = Builder().Block(blockSystemDefinitions, record).Build();
    // 4 bytes at the start of the file, 8 of block header and 776 of record.
    ASSERT_EQ(image.size(), 788u);
    CZELFile file;
    file.OpenMemory(image);
    CSysDefList systems;
    ASSERT_TRUE(systems.ReadBlock(file));
    ASSERT_EQ(systems.GetCount(), 1u);
    // Widening would give about -210 billion, far outside int32, so the id must come through the
    // block read unchanged.
    EXPECT_EQ(systems[0].DriverId(), -2106523600);
    EXPECT_EQ(systems[0].SystemType(), 31);
}

TEST(RecordUpgrades, EchosounderConversionBuildsFlagsAndMatchesTheOldWriter)
{
    std::array<std::uint8_t, kEchosounderOldSize> old{};
    // Bit 0x40 is set in addition and must not arrive in the new flags word at offset 760, which
    // is expected to be exactly 0x30003.
    le::SetI32(old, 12, 0x30003 | 0x40);
    EchosounderRecord r = ConvertEchosounderRecord(old);
    // The converted record carries its new length and version, 768 and 1, where the old one has
    // 568 in its length field.
    EXPECT_EQ(le::I32(r, 0), 768);
    EXPECT_EQ(le::I16(r, 4), 1);
    EXPECT_EQ(le::U32(r, 760), 0x30003u);

    // Old -> new -> old keeps every field the old layout has.
    Record src(kEchosounderOldSize);
    // Neighbouring values are mostly distinct, so two fields swapped by a conversion would show up
    // as a difference.
    src.I32(0, 568)
        .I32(4, 7)
        .I32(8, 1)
        .I32(12, 0x10002)
        .I32(16, 1)
        .I32(20, 33)
        .F64(24, 2.5)
        .F64(32, 0.25)
        .I32(40, 1)
        .Text(44, 17, "probe")
        .Text(61, 227, "file.txt")
        .I32(288, 4)
        .I32(292, 5)
        .I32(304, 6)
        .I32(308, 1)
        .F64(312, 7.5)
        .F64(320, 8.5)
        .I32(328, 1)
        .U8(332, 1)
        .U8(333, 9)
        .I32(352, 1)
        .I32(376, 1)
        .I32(392, 1)
        .Text(396, 31, "unit")
        .U8(427, 3)
        .I32(428, 11)
        .F64(448, 12.5)
        .I32(460, 1)
        .I32(500, 1)
        .I32(504, 13)
        .I32(532, 1)
        .I32(544, 14)
        .F64(552, 15.5)
        .I32(564, 16);
    std::array<std::uint8_t, kEchosounderOldSize> in{};
    std::copy(src.bytes().begin(), src.bytes().end(), in.begin());
    const EchosounderRecord converted = ConvertEchosounderRecord(in);
    std::array<std::uint8_t, kEchosounderOldSize> back{};
    ConvertEchosounderToOld(converted, back);
    // Compares all 568 bytes, gaps between the fields included, so the way back must not leave
    // anything in a position the old record did not use.
    EXPECT_EQ(Bytes(back.begin(), back.end()), src.bytes());
}

// Covers the way a system list treats its own layout, first unchanged and then with damaged heads,
// and after that two older block layouts.
TEST(SystemList, ReadsCurrentAndOldBlocksAndWritesStampedRecords)
{
    const Bytes current = fixture::CurrentTemplate();
    CSysDefList list;
    CZELFile f;
    f.OpenMemory(current);
    ASSERT_TRUE(list.ReadBlock(f));
    ASSERT_EQ(list.GetCount(), 2u);
    // The name is returned as UTF-8: the two bytes C3 A9 are one accented letter.
    EXPECT_EQ(list.FindById(2)->Name(), "Gyro \xC3\xA9");
    CZELFile g;
    g.OpenMemory(current);
    // The second file fetches the block's raw data without the list. FindBlock stops at the
    // header, so the header has to be read first to learn the data size and to reach the data.
    g.FindBlock(43);
    sBlockHeader h;
    g.ReadBlockHeader(h);
    Bytes original(h.DataSize());
    g.Read(original.data(), original.size());
    // Reading and writing a current block has to be lossless byte for byte, including parts of the
    // records that have no accessor.
    EXPECT_EQ(Written([&](CZELFile& out) { list.WriteBlock(out); }), original);

    // A wrong length and version in memory must not reach the file; the writer stamps 776 and 2
    // over the 5 and the 9.
    list[0].SetInt32(0, 5);
    list[0].bytes[4] = 9;
    const Bytes stamped = Written([&](CZELFile& out) { list.WriteBlock(out); });
    EXPECT_EQ(le::I32(stamped, 0), 776);
    EXPECT_EQ(le::I16(stamped, 4), 2);

    // Block 27 (512 bytes) and block 2 (148 bytes): ids and names move by 8 bytes.
    Record old512(512);
    // The system id stands at 56 and the name at 72 in this layout.
    old512.I32(20, 31).I32(24, 1010).I32(56, 9).Text(72, 76, "Old gyro").I32(428, 4);
    Record old148(148);
    old148.I32(20, 12).I32(24, 120245).I32(56, 3).Text(72, 76, "Old GPS");
    for (auto [id, rec] : {std::pair{27, old512.bytes()}, std::pair{2, old148.bytes()}}) {
        CSysDefList old;
        CZELFile in;
        // The record is stored twice, so the reader must also step by the right old length to find
        // the second one.
        in.OpenMemory(Builder().Block(id, Repeat({rec, rec})).Build());
        ASSERT_TRUE(old.ReadBlock(in));
        ASSERT_EQ(old.GetCount(), 2u);
        EXPECT_EQ(old[0].Size(), 776);
        EXPECT_EQ(old[0].Version(), 2);
        if (id == 27) {
            EXPECT_EQ(old[0].SystemId(), 9);
            // Converted records carry version 2, so the type-code upgrade leaves them alone.
            EXPECT_EQ(old[0].DriverId(), 1010);
            EXPECT_EQ(old[0].Name(), "Old gyro");
            // This value does not follow the 8 byte shift: it moves from offset 428 of the old
            // record to 692.
            EXPECT_EQ(old[0].GetInt32(692), 4);
        } else {
            // Here the driver id does change, from 120245 to 120231, although the converted record
            // carries version 2 as well.
            EXPECT_EQ(old[0].DriverId(), 120231);
        }
    }
    CSysDefList none;
    CZELFile empty;
    // A file whose single block is an empty block 33 yields no systems, which ReadBlock reports as
    // false.
    empty.OpenMemory(Builder().Block(33, {}).Build());
    EXPECT_FALSE(none.ReadBlock(empty));
}

// The records a block read adds sit in the list's store: more than one chunk of them keep
// their contents through removals, additions, copies and moves of the list.
TEST(SystemList, RecordsOfABlockReadSurviveRemovalsCopiesAndMoves)
{
    constexpr int kSystems = 600;
    Bytes records;
    for (int n = 1; n <= kSystems; ++n) {
        const Bytes r = fixture::SystemRecord(n, 5, 1010, "System " + std::to_string(n));
        records.insert(records.end(), r.begin(), r.end());
    }
    const Bytes image = Builder().Block(blockSystemDefinitions, records).Build();
    // ASSERT_TRUE inside the lambda leaves only the lambda, so the count check after the first
    // call is what stops the test if nothing was read.
    auto read = [&image](CSysDefList& list) {
        CZELFile f;
        f.OpenMemory(image);
        ASSERT_TRUE(list.ReadBlock(f));
    };
    auto names = [](const CSysDefList& list) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list.GetCount(); ++i)
            out.push_back(list[i].Name());
        return out;
    };
    CSysDefList list;
    read(list);
    ASSERT_EQ(list.GetCount(), static_cast<std::size_t>(kSystems));
    // Removal by pointer comes first and takes out system 300. The predicate then removes the
    // other multiples of 100, so 594 of the 600 systems remain before one is added.
    ASSERT_TRUE(list.Remove(list.FindById(300)));
    list.RemoveIf([](const sSysEntry& s) { return s.SystemId() % 100 == 0; });
    // System 601 is added after the removals and has to appear at the end, with the order of the
    // remaining records unchanged.
    list.Add(System(fixture::SystemRecord(kSystems + 1, 5, 1010, "Added")));
    std::vector<std::string> expected;
    for (int n = 1; n <= kSystems; ++n)
        if (n % 100 != 0)
            expected.push_back("System " + std::to_string(n));
    expected.push_back("Added");
    EXPECT_EQ(names(list), expected);

    CSysDefList copy(list);
    // Changing the copy must leave the source as it was, which shows that the two lists do not
    // share records.
    copy[0].SetName("Changed");
    EXPECT_EQ(names(list), expected);
    CSysDefList moved(std::move(list));
    EXPECT_EQ(names(moved), expected);
    CSysDefList target;
    // The target is filled before the move assignment, so its own 600 records have to give way to
    // the 595 moved ones and not be joined with them.
    read(target);
    target = std::move(moved);
    EXPECT_EQ(names(target), expected);
    target.DeleteAll();
    EXPECT_TRUE(target.IsEmpty());
    // A list that was moved into and then emptied must still be able to take a complete block.
    read(target);
    EXPECT_EQ(target.GetCount(), static_cast<std::size_t>(kSystems));
}

// Three systems with the ids 1, 2 and 4 serve the lookups, the table of header entries and the
// comparison at the end.
TEST(SystemList, QueriesAndEntryOwnership)
{
    CSysDefList list;
    EXPECT_EQ(list.GetFreeSystemId(), 1);
    for (std::int32_t id : {1, 2, 4})
        list.Add(System(fixture::SystemRecord(id, id == 4 ? 12 : 2, 310000 + id, "Sys" + std::to_string(id))));
    // The lowest gap is returned, here 3 between 2 and 4; an empty list gives 1.
    EXPECT_EQ(list.GetFreeSystemId(), 3);
    // Systems 4 and 2 get reference numbers at 68, 72 and 76, so that header entries without a
    // system id can be matched to them: 7, 8, 9 lead to system 4, and 5, 6 to system 2.
    list[2].SetInt32(68, 7);
    list[2].SetInt32(72, 8);
    list[2].SetInt32(76, 9);
    list[1].SetInt32(68, 5);
    list[1].SetInt32(72, 6);
    EXPECT_EQ(list.GetSystemIdByName("Sys2"), 2);
    EXPECT_EQ(list.GetSystemIdOfType(12), 4);
    EXPECT_EQ(list.GetSystemIdOfType(99), -1);

    // The record id decides where the owner is looked for. Records 69, 208, 217, 78 and 65 hold
    // the system id itself, at offsets 0, 4, 8, 12 and 44. Records 205 and 258 hold three
    // reference numbers, 128 and 260 hold two. Record 226 contains the same pair as 260 at the
    // same offsets and still has no owner, so the contents alone are not enough.
    struct Case {
        HeaderRecordId id;
        Bytes data;
        std::int32_t system;
    } cases[] = {
        {69, Record(76).I32(0, 2), 2},
        {208, Record(112).I32(4, 1), 1},
        {217, Record(200).I32(8, 4), 4},
        {78, Record(104).I32(12, 2), 2},
        {65, Record(104).I32(44, 1), 1},
        {205, Record(664).I32(0, 7).I32(4, 8).I32(8, 9), 4},
        {258, Record(712).I32(8, 7).I32(12, 8).I32(16, 9), 4},
        {128, Record(36).I32(0, 5).I32(4, 6), 2},
        {260, Record(72).I32(4, 5).I32(8, 6), 2},
        {226, Record(312).I32(4, 5).I32(8, 6), -1},
        {262, Record(112).I32(4, 2), -1},
        {13, Record(72).I32(0, 1), -1},
    };
    for (const auto& c : cases) {
        sHdrEntry e;
        e.recordId = c.id;
        e.data = c.data;
        EXPECT_EQ(list.GetSystemIdOfEntry(&e), c.system) << c.id;
    }
    EXPECT_EQ(list.GetSystemIdOfEntry(nullptr), -1);

    std::int32_t added = 0;
    EXPECT_TRUE(list.AddAsciiLoggerSystem(added));
    // The new system gets 5, one past the highest id, and not the free id 3 that GetFreeSystemId
    // reports.
    EXPECT_EQ(added, 5);
    EXPECT_EQ(list.FindById(5)->Name(), "ASCII Logger");
    EXPECT_EQ(list.FindById(5)->SystemType(), 15);
    // A second logger is refused, so the call may be repeated without filling the list.
    EXPECT_FALSE(list.AddAsciiLoggerSystem(added));

    CSysDefList copy(list);
    // Compare has several kinds of result: 0 for equal lists, 999 here once an entry has system id
    // 0, 1 after one entry's contents differ, and the difference in length when the counts differ.
    EXPECT_EQ(copy.Compare(list), 0);
    copy[0].SetSystemId(0);
    EXPECT_EQ(copy.Compare(list), 999);
    // The id is put back first, so that the next result comes from the changed value at 700 alone.
    copy[0].SetSystemId(1);
    copy[0].SetInt32(700, 1);
    EXPECT_EQ(copy.Compare(list), 1);
    CSysDefList shorter;
    shorter.Add(list[0]);
    // One entry against four gives 1 - 4 = -3.
    EXPECT_EQ(shorter.Compare(list), -3);
    shorter.AssignRecords(list);
    EXPECT_EQ(shorter.Compare(list), 0);
}

// The 200 byte layout of block 37 and the 192 byte layout of block 4 both become current records,
// with different shifts and different fields reset.
TEST(ObservationList, OldBlocksAreConverted)
{
    Record old200(200);
    old200.I32(0, 3)
        .I32(4, 30)
        .I32(8, 2)
        .Text(12, 61, "Range")
        .U8(73, 1)
        .U8(74, 1)
        .I32(84, 1)
        .I32(100, 77)
        .F64(128, 0.5)
        .I32(152, 11)
        .I32(156, 12)
        .Text(160, 11, "A")
        .Text(171, 11, "B")
        .Text(182, 14, "C")
        .F32(196, 2.0f);
    Record old192(192);
    old192.I32(0, 4).I32(84, 14).U8(74, 1).I32(92, 5).I32(152, 21).Text(156, 11, "X");
    CObsDefList list;
    Positioned a(Builder().Block(37, old200).Build(), 37);
    ASSERT_TRUE(list.ReadBlock(a.file));
    Positioned b(Builder().Block(4, old192).Build(), 4);
    // The second read adds to the list and does not replace what the first one brought, hence two
    // records below.
    ASSERT_TRUE(list.ReadBlock(b.file));
    ASSERT_EQ(list.GetCount(), 2u);
    const auto& r = list[0].bytes;
    EXPECT_EQ(le::RawText(r, 12, 61), "Range");
    // Some old contents are dropped on purpose: byte 73 and the integer at 100 are reset, while
    // byte 74 survives from this layout.
    EXPECT_EQ(r[73], 0);
    EXPECT_EQ(r[74], 1);
    EXPECT_EQ(le::I32(r, 100), 0);
    EXPECT_EQ(le::F64(r, 128), 0.5);
    EXPECT_EQ(le::I32(r, 152), 0);
    // The fields behind the inserted space move by 8 bytes: 152 to 160, 156 to 164, the texts from
    // 160 to 168 and 182 to 190, and the float from 196 to 204.
    EXPECT_EQ(le::I32(r, 160), 11);
    EXPECT_EQ(le::I32(r, 164), 12);
    EXPECT_EQ(le::RawText(r, 168, 11), "A");
    EXPECT_EQ(le::RawText(r, 190, 14), "C");
    EXPECT_EQ(le::F32(r, 204), 2.0f);
    const auto& s = list[1].bytes;
    // Records of block 4 also lose byte 74 and the integer at 92, which tells this conversion
    // apart from the one for block 37.
    EXPECT_EQ(s[74], 0);
    EXPECT_EQ(le::I32(s, 92), 0);
    EXPECT_EQ(le::I32(s, 160), 21);
    // The text moves by 12 bytes here, from 156 to 168, because this layout has one integer less
    // before it.
    EXPECT_EQ(le::RawText(s, 168, 11), "X");
    // The 192 byte record has no such float, so the conversion fills in 10.
    EXPECT_EQ(le::F32(s, 204), 10.0f);

    // The working flag is cleared on writing.
    list[1].bytes[73] = 1;
    const Bytes out = Written([&](CZELFile& f) { list.WriteBlock(f); });
    // Current records are 240 bytes long, so this is byte 73 of the second record, the one set
    // just above.
    EXPECT_EQ(out[240 + 73], 0);
    // The second record was built without an id, yet looking up 0 must not return it: 0 means no
    // observation.
    EXPECT_EQ(list.FindById(0), nullptr);
}

// The four observations form two pairs, in which the second member carries the negated id of the
// first: 5 and -5, 7 and -7.
TEST(ObservationList, QueriesAndCalibration)
{
    auto obs = [](std::int32_t number, std::int32_t id, std::int32_t system, std::int32_t type, std::int32_t node,
                  std::int32_t node2) {
        ObsRecord r;
        le::SetI32(r.bytes, 0, number);
        le::SetI32(r.bytes, 4, id);
        le::SetI32(r.bytes, 8, system);
        le::SetI32(r.bytes, 76, node);
        le::SetI32(r.bytes, 80, node2);
        le::SetI32(r.bytes, 84, type);
        return r;
    };
    CObsDefList list;
    list.Add(obs(0, 5, 1, 51, 1, 0));
    list.Add(obs(1, -5, 1, 91, 1, 2));
    list.Add(obs(2, 7, 2, 11, 3, 0));
    list.Add(obs(3, -7, 2, 97, 3, 0));
    EXPECT_EQ(list.FindById(0), nullptr);
    EXPECT_EQ(list.CountBySystem(1), 2);
    // System 0 and type -1 are not valid search values and give -1, which callers can tell from a
    // count of 0.
    EXPECT_EQ(list.CountBySystem(0), -1);
    EXPECT_EQ(list.CountByType(-1), -1);
    EXPECT_EQ(list.FindPartner(list[1]), &list[0]);
    EXPECT_EQ(list.FindPartner(list[3]), &list[2]);
    // The partner is found from the negative id to the positive one, not the other way round.
    EXPECT_EQ(list.FindPartner(list[0]), nullptr);
    EXPECT_EQ(list.FindBySystemAndNodes(1, 0, 1, 2), &list[1]);
    // With the last argument set the result is list[1], although list[0] holds the nodes 1 and 0
    // exactly.
    EXPECT_EQ(list.FindBySystemAndNodes(1, 0, 1, 0, true), &list[1]);
    // The count is one-based: 2 asks for the second observation of system 2.
    EXPECT_EQ(list.FindNthBySystem(2, 0, 2), &list[3]);
    CObsDefList some;
    some.CopyBySystem(list, 2);
    EXPECT_EQ(some.GetCount(), 2u);
    list.RemoveSystemsNotIn({2});
    EXPECT_EQ(list.GetCount(), 2u);

    // (4 + 1) * 2 = 10: the constant is added before scaling, so the reverse has to divide first
    // and subtract afterwards.
    EXPECT_DOUBLE_EQ(ReverseCalibrateValue(10.0, 1.0, 0.0, 2.0, 0.0), 4.0);
    for (double x : {0.5, 3.0, -2.0}) {
        const double y = CalibrateValue(x, 0.1, 0.2, 1.5, 0.01);
        // With a quadratic term the reverse is the solution of an equation, so it is compared with
        // a tolerance and not exactly.
        EXPECT_NEAR(ReverseCalibrateValue(y, 0.1, 0.2, 1.5, 0.01), x, 1e-9) << x;
    }
    // A scale of 0 does not wipe out the value: 2 + 1 = 3 is returned, and the quadratic factor 5
    // has no part in it.
    EXPECT_DOUBLE_EQ(CalibrateValue(2.0, 1.0, 0.0, 0.0, 5.0), 3.0);
    // An equation such as x * x + x = -1000 has no real root. The result must still be a finite
    // number and not the NaN that the square root of a negative number gives.
    EXPECT_TRUE(std::isfinite(ReverseCalibrateValue(-1000.0, 0.0, 0.0, 1.0, 1.0)));
}

// Stands in for the tree control and records each inserted item with its parent, so the shape of
// the tree can be checked without a window.
class RecordingTree : public ITreeControl {
public:
    std::map<Handle, Handle> parentOf;
    std::map<Handle, std::string> text;
    // Handles start at 1 because 0 is the parent of top-level items.
    Handle next = 1;
    Handle InsertItem(const std::string& t, int, int, Handle parent, const void*) override
    {
        parentOf[next] = parent;
        text[next] = t;
        return next++;
    }
    bool HasChildren(Handle item) const override
    {
        for (const auto& [child, parent] : parentOf)
            if (parent == item)
                return true;
        return false;
    }
    // Removes the item alone. Children of a deleted item would stay recorded under its handle.
    void DeleteItem(Handle item) override { parentOf.erase(item), text.erase(item); }
};

// One system has no observations, one has an observation and is shown, and one has an observation
// but is of the offset type, so both reasons for leaving a system out are covered.
TEST(ObservationList, TreeHasNoSystemWithoutObservations)
{
    CSysDefList systems;
    systems.Add(System(fixture::SystemRecord(1, 31, 310001, "Gyro")));
    systems.Add(System(fixture::SystemRecord(2, 12, 120001, "GPS")));
    systems.Add(System(fixture::SystemRecord(3, 18, 180001, "Offsets")));
    CObsDefList obs;
    ObsRecord r;
    le::SetI32(r.bytes, 0, 1);
    le::SetI32(r.bytes, 8, 2);
    le::SetRawText(r.bytes, 12, 61, "Position");
    obs.Add(r);
    // The same observation is added again under the offset system, so that system is missing from
    // the tree for its type and not for lack of observations.
    le::SetI32(r.bytes, 8, 3);
    obs.Add(r);
    RecordingTree tree;
    FillObservationTree(0, 0, tree, obs, systems, false);
    // Two items are the GPS system and its one observation.
    ASSERT_EQ(tree.text.size(), 2u);
    int topLevel = 0;
    for (const auto& [item, parent] : tree.parentOf) {
        if (parent == 0) {
            ++topLevel;
            EXPECT_TRUE(tree.HasChildren(item));
        }
    }
    EXPECT_EQ(topLevel, 1) << "the GPS system; the offset system is never shown";
    RecordingTree flat;
    FillObservationTree(1, 0, flat, obs, systems, false);
    EXPECT_EQ(flat.text.size(), 2u);
}

// The link id is the number plus 100, which is how the cross links in the test below refer to
// nodes: 103 means node 3.
NodeRecord Node(std::int32_t number, std::int32_t object, std::int32_t type, double x, double y, double z)
{
    NodeRecord r;
    le::SetI32(r.bytes, 0, number);
    le::SetI32(r.bytes, 4, number + 100);
    le::SetI32(r.bytes, 76, type);
    le::SetI32(r.bytes, 80, object);
    le::SetF64(r.bytes, 88, x);
    le::SetF64(r.bytes, 96, y);
    le::SetF64(r.bytes, 104, z);
    return r;
}

TEST(NodeList, OldBlockSortingCoincidenceAndLinks)
{
    Record old(112);
    old.I32(0, 9)
        .I32(4, 109)
        .I32(8, 5)
        .Text(12, 61, "Antenna")
        .I32(76, 5)
        .I32(80, 1)
        .I32(84, 77)
        .F64(88, 1.0)
        .F64(104, 3.0);
    CNodeDefList list;
    Positioned p(Builder().Block(6, old).Build(), 6);
    ASSERT_TRUE(list.ReadBlock(p.file));
    ASSERT_EQ(list.GetCount(), 1u);
    // The old record has 77 here, which is not taken over; the converted node gets -1 as if the
    // value were not set.
    EXPECT_EQ(le::I32(list[0].bytes, 84), -1);
    EXPECT_EQ(le::F64(list[0].bytes, 104), 3.0);
    EXPECT_EQ(list.GetSatelliteNumber(9), 5);
    // Node 0 means no node and gives 0, while a number that is not in the list gives -1.
    EXPECT_EQ(list.GetSatelliteNumber(0), 0);
    EXPECT_EQ(list.GetSatelliteNumber(10), -1);

    CNodeDefList nodes;
    nodes.Add(Node(1, 1, 0, 5.0, 0.0, 0.0));
    nodes.Add(Node(2, 1, 0, 1.0, 2.0, 0.0));
    nodes.Add(Node(3, 1, 0, 1.0005, 1.0, 0.0));
    nodes.Add(Node(4, 2, 0, 5.0, 2.0, 0.0));
    // Node 1 has no coinciding neighbour in its object and is returned itself. Node 4 has the same
    // x and z but belongs to object 2.
    EXPECT_EQ(nodes.FindCoincident(1, 1), nodes.FindById(1));
    // Node 3 counts as coinciding with node 2: x differs by 0.0005 and z is equal, and the
    // different y of 1.0 and 2.0 does not matter here.
    EXPECT_EQ(nodes.FindCoincident(2, 1), nodes.FindById(3));
    EXPECT_EQ(nodes.CountCoincident(2, 1), 1);
    EXPECT_EQ(nodes.FindCoincident(42, 0), nullptr);
    ASSERT_TRUE(nodes.SortByAxis(0, false));
    std::vector<std::int32_t> order;
    for (const auto& n : nodes)
        order.push_back(le::I32(n->bytes, 0));
    // Nodes 3 and 2 are in the order of y, although the x of node 3 is larger by 0.0005: x values
    // that close count as equal. Nodes 1 and 4 share x = 5 and are likewise ordered by y.
    EXPECT_EQ(order, (std::vector<std::int32_t>{3, 2, 1, 4}));

    CHdrList header;
    // Without cross link entries in the header the answer is -1. With entries present but none for
    // the object it is 0, as for object 7 below.
    EXPECT_EQ(nodes.FindCrossLinkNode(header, 1), -1);
    header.AddEntry(230, 112, Record(112).I32(0, 101).I32(4, 10104).bytes().data());
    header.AddEntry(230, 112, Record(112).I32(0, 104).I32(4, 103).bytes().data());
    // The argument is an object, not a node: node 4, with link id 104, is the one node of object
    // 2. Object 1 counts two links, through 101 and 103.
    EXPECT_EQ(nodes.FindCrossLinkNode(header, 2), 4);
    EXPECT_EQ(nodes.CountCrossLinks(header, 1), 2);
    EXPECT_EQ(nodes.FindCrossLinkNode(header, 7), 0);
    CNodeDefList reached;
    nodes.CopyLinkedNodes(header, 1, reached);
    EXPECT_EQ(reached.GetCount(), 2u);

    int selected = -2;
    // The choices are the three nodes of object 1. The index of node 2 comes back in selected,
    // which starts at -2 so that an unset result cannot pass for an index.
    const auto choices = nodes.GetChoices(1, 2, selected);
    EXPECT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[static_cast<std::size_t>(selected)].number, 2);
}

// Three object versions in one block end up in the same 384 byte form; the gaps are then filled
// from header entries.
TEST(ObjectList, VersionsAreReadAndFixedUp)
{
    Record v5 = Record(384);
    v5.I32(0, 384).U8(4, 5).I32(8, 1).Text(12, 36, "Ship").I32(48, 3).I32(92, 1000005).F32(328, 0.0f);
    Record v4(1424);
    v4.I32(0, 1424).U8(4, 4).I32(8, 250).Text(12, 36, "Tow").I32(1248, 44).I32(1396, 0);
    Record v2(29296);
    // This record of 29296 bytes carries neither a length nor a version, so the reader has to
    // recognise it by other means to get its contents right.
    v2.I32(8, 301).Text(12, 36, "Gun");
    CObjDefList list;
    Positioned p(Builder().Block(5, fixture::Concat({v5, v4, v2})).Build(), 5);
    ASSERT_TRUE(list.ReadBlock(p.file, true));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(le::I32(list[1].bytes, 0), 384);
    EXPECT_EQ(list[1].bytes[4], 5);
    EXPECT_EQ(le::I32(list[1].bytes, 172), 44);
    // A missing type is filled in while reading, with 1 for object 250 and 2 for object 301.
    EXPECT_EQ(le::I32(list.FindById(250)->bytes, 308), 1);
    EXPECT_EQ(le::I32(list.FindById(301)->bytes, 308), 2);
    EXPECT_EQ(le::RawText(list[2].bytes, 12, 36), "Gun");
    EXPECT_EQ(le::I32(list[2].bytes, 212), -1);

    CHdrList header;
    // Both header entries name object 1 in their first integer, which is how FixUp connects them
    // with the ship.
    header.AddEntry(197, 104, Record(104).I32(0, 1).I32(4, 10).F32(12, 3.5f).bytes().data());
    header.AddEntry(213, 32, Record(32).I32(0, 1).I32(28, 66).bytes().data());
    // The 0 leaves room for the 66 from entry 213, which FixUp must bring in below.
    le::SetI32(list[0].bytes, 212, 0);
    list.FixUp(header);
    const auto& ship = list[0].bytes;
    EXPECT_EQ(le::I32(ship, 308), 10);
    EXPECT_EQ(le::I32(ship, 256), 0);
    EXPECT_EQ(le::F64(ship, 232), 3.5);
    EXPECT_EQ(le::I32(ship, 212), 66);
    EXPECT_EQ(le::I32(ship, 132), 1000007);
    // A density of 0 is replaced by 1000.
    EXPECT_EQ(le::F32(ship, 328), 1000.0f);
    EXPECT_EQ(list.FindFirstVessel(), &list[0]);
    EXPECT_EQ(list.GetReferenceNodeNumber(1), 3);
    EXPECT_EQ(list.GetObjectType(99), -1);

    // A record that runs past its block ends the read without a crash.
    Bytes cut = Builder().Block(5, v4).Build();
    // Offset 8 is the size in the block header, after 4 bytes of file start and the 4 byte block
    // id. With 1000 there, the record's own length of 1424 reaches past the block.
    le::SetI32(cut, 8, 1000);
    cut.resize(4 + 8 + 1000);
    CObjDefList partial;
    Positioned q(cut, 5);
    // The read still reports success, but the incomplete record is not added.
    ASSERT_TRUE(partial.ReadBlock(q.file, true));
    EXPECT_EQ(partial.GetCount(), 0u);
}

// The version number passed to reading and writing selects the layout: 14 gives the old records,
// 18 the current ones.
TEST(EchosounderList, OldVersionsReadAndWriteTheOldLayout)
{
    CEsDtmDefList list;
    EsRecord r;
    r.bytes = InitEchosounderRecord();
    le::SetI32(r.bytes, 8, 1);
    le::SetI32(r.bytes, 760, 0x1000 | 0x8000);
    list.Add(r);
    // A second record with key 0 is written too, to show that such records are not skipped in
    // either direction.
    le::SetI32(r.bytes, 8, 0);
    list.Add(r);
    const Bytes old = Written([&](CZELFile& f) { list.WriteBlock(f, 14); });
    EXPECT_EQ(old.size(), 2 * kEchosounderOldSize);
    CEsDtmDefList back;
    Positioned p(Builder().Block(23, old).Build(), 23);
    ASSERT_TRUE(back.ReadBlock(p.file, 14));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(le::I32(back[0].bytes, 8), 1);
    EXPECT_EQ(le::I32(back[1].bytes, 8), 0);
    // 0x1000 and 0x8000 both survive the detour through the old layout, which has no flags word of
    // this form.
    EXPECT_EQ(le::U32(back[0].bytes, 760), 0x9000u);

    const Bytes current = Written([&](CZELFile& f) { list.WriteBlock(f, 18); });
    EXPECT_EQ(current.size(), 2 * kEchosounderSize);

    le::SetI32(back[0].bytes, 412, 300);
    le::SetF64(back[0].bytes, 424, 0.0);
    le::SetF64(back[0].bytes, 432, 2000.0);
    // Repair replaces unusable values by defaults: 300 becomes 0, a factor of 0 becomes 1, and
    // 2000 becomes 0.5. With an empty header, flag 0x8000 is dropped as well and 0x1000 stays.
    back.Repair(CHdrList{});
    EXPECT_EQ(le::I32(back[0].bytes, 412), 0);
    EXPECT_EQ(le::F64(back[0].bytes, 424), 1.0);
    EXPECT_EQ(le::F64(back[0].bytes, 432), 0.5);
    EXPECT_EQ(le::U32(back[0].bytes, 760), 0x1000u);
}

// The old height record names system 7 and no object. The lists built here supply the path: an
// observation of system 7 uses node 2, and node 2 belongs to object 1.
TEST(HeightList, OldBlocksMoveTheirReferencesIntoTheObject)
{
    CObsDefList obs;
    ObsRecord o;
    le::SetI32(o.bytes, 0, 1);
    le::SetI32(o.bytes, 8, 7);
    le::SetI32(o.bytes, 76, 2);
    obs.Add(o);
    CNodeDefList nodes;
    nodes.Add(Node(2, 1, 0, 0, 0, 0));
    CObjDefList objects;
    ObjRecord object = InitObjectRecord();
    le::SetI32(object.bytes, 8, 1);
    // A value already in the object, 99, has to give way to the reference from the height record.
    le::SetI32(object.bytes, 132, 99);
    objects.Add(object);

    Record old(336);
    old.I32(0, 7).I32(4, 3).I32(16, 55).I32(24, 66).I32(320, 1).I32(328, 0);
    CHeightDefList list;
    CZELFile f;
    f.OpenMemory(Builder().Block(24, old).Build());
    // The three lists are needed for old blocks because their references move out of the height
    // record; the object list is changed by this read.
    ASSERT_TRUE(list.ReadBlock(f, 24, &obs, &nodes, &objects));
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(le::I32(list[0].bytes, 0), 16);
    EXPECT_EQ(list[0].bytes[4], 1);
    EXPECT_EQ(le::I32(list[0].bytes, 8), 7);
    EXPECT_EQ(le::I32(list[0].bytes, 12), 3);
    EXPECT_EQ(le::I32(objects[0].bytes, 132), 55);
    // The 55 at offset 16 reaches the object, the 66 at offset 24 does not. The integers at 320
    // and 328 are 1 and 0 in this record.
    EXPECT_EQ(le::I32(objects[0].bytes, 136), 0);
    EXPECT_EQ(list.FindById(7), &list[0]);
    EXPECT_EQ(Written([&](CZELFile& out) { list.WriteBlock(out); }).size(), 16u);
}

TEST(AnchorList, CurrentAndOldRecordsAndOutputDefinitions)
{
    CAnchorDefList anchors;
    AnchorRecord a;
    le::SetI32(a.bytes, 76, 1);
    anchors.Add(a);
    le::SetI32(a.bytes, 76, 2);
    anchors.Add(a);
    const Bytes block = Written([&](CZELFile& f) { anchors.WriteBlock(f); });
    // Two records of 284 bytes.
    EXPECT_EQ(block.size(), 568u);
    CAnchorDefList back;
    Positioned p(Builder().Block(39, block).Build(), 39);
    ASSERT_TRUE(back.ReadBlock(p.file));
    EXPECT_TRUE(back == anchors);
    EXPECT_EQ(back.FindById(2), &back[1]);
    EXPECT_EQ(back.FindById(0), nullptr);
    EXPECT_FALSE(HasAnchorCounters(back[0]));
    // Offset 240 lies in the counter area; a single value other than 0 there is enough for the
    // anchor to have counters.
    le::SetI32(back[0].bytes, 240, 1);
    EXPECT_TRUE(HasAnchorCounters(back[0]));
    EXPECT_TRUE(back != anchors);

    Record old(168);
    // The name is deliberately 60 characters long; the conversion keeps 49 of them.
    old.Text(0, 76, std::string(60, 'n')).I32(76, 4).I32(80, 9).I32(84, 5).I32(112, 6).F64(120, 1.5).F64(160, 2.5);
    CAnchorDefList converted;
    Positioned q(Builder().Block(29, old).Build(), 29);
    ASSERT_TRUE(converted.ReadBlock(q.file));
    const auto& r = converted[0].bytes;
    EXPECT_EQ(le::RawText(r, 0, 76), std::string(49, 'n'));
    SetAnchorName(converted[0], "Bo\xC3\xAB \xE2\x82\xAC");
    // The two UTF-8 bytes of the third character are stored as the single byte 0xEB, and reading
    // the name turns it back into UTF-8. The reference r shows the change because it refers to the
    // same record.
    EXPECT_EQ(r[2], 0xEB);
    EXPECT_EQ(GetAnchorName(converted[0]), "Bo\xC3\xAB \xE2\x82\xAC");
    EXPECT_EQ(le::I32(r, 76), 4);
    // The 9 from the old record is not carried over, while the integers next to it keep their
    // offsets.
    EXPECT_EQ(le::I32(r, 80), 0);
    EXPECT_EQ(le::I32(r, 84), 5);
    EXPECT_EQ(le::I32(r, 112), 6);
    // The doubles move 4 bytes forward, from 120 to 116 and from 160 to 156.
    EXPECT_EQ(le::F64(r, 116), 1.5);
    EXPECT_EQ(le::F64(r, 156), 2.5);

    COutputDefList outputs;
    for (int i = 1; i <= 3; ++i)
        outputs.items.push_back(COutputDef{{i, 2, 3, 4}});
    CZELFile f;
    f.OpenMemory();
    outputs.WriteBlock(f);
    EXPECT_EQ(f.MemoryContent().size(), 56u);
    // Writing leaves the position at the end, so the file has to be rewound before the same data
    // can be read.
    f.SeekToBegin();
    COutputDefList read;
    ASSERT_TRUE(read.ReadBlock(f, true));
    EXPECT_EQ(read.items, outputs.items);
    EXPECT_EQ(read.FindById(3), &read.items[2]);

    // Version 1 is a version byte, a count and three integers per item. The fourth value did not
    // exist yet and is read as 0, so the second item is 10, 11, 12, 0.
    Bytes v1{1};
    fixture::PutI32(v1, 2);
    for (int v : {7, 8, 9, 10, 11, 12})
        fixture::PutI32(v1, v);
    f.OpenMemory(v1);
    ASSERT_TRUE(read.ReadBlock(f, true));
    // Two items and not five: reading replaces the items left from the read before.
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[1], (COutputDef{{10, 11, 12, 0}}));

    // The count promises 9000 items that are not there. The read has to refuse it, and the same
    // holds for the count of -1 below, which would become enormous as an unsigned number.
    Bytes huge{2};
    fixture::PutI32(huge, 9000);
    f.OpenMemory(huge);
    EXPECT_FALSE(read.ReadBlock(f, true));
    Bytes negative{2};
    fixture::PutI32(negative, -1);
    f.OpenMemory(negative);
    EXPECT_FALSE(read.ReadBlock(f, true));
}

}  // namespace
