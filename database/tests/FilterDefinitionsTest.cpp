/*
 * Tests the position and observation filter records from single field offsets up to whole lists
 * stored in blocks. Position filters start from the initialised defaults, are changed by decoding,
 * editing and encoding the raw bytes, and then go through normalisation, lookups or a block read.
 * Reading is tried with and without the peek flag, which decides whether the stored version is
 * looked at or the old 136-byte layout is assumed. Observation filters get the same list and block
 * checks, plus one on a truncated block.
 */
#include "database/codecs/FilterRecords.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"
#include "database/lists/FiltDefList.h"
#include "database/lists/NodeDefList.h"
#include "database/tests/CodecCases.h"
#include "database/tests/FixtureBuilder.h"

#include <gtest/gtest.h>

namespace {

namespace le = Zel::le;
using fixture::Bytes;
using Filter = Zel::Codecs::PositionFilterRecord;
using ObservationFilter = Zel::Codecs::ObservationFilterRecord;

// The result has no keys yet, so IsValidPositionFilter rejects it until a test sets both.
PosFilterRecord Defaults()
{
    PosFilterRecord r;
    InitPositionFilter(r);
    return r;
}

// Returns a decoded copy; changing it does not touch the record, which is what Edit is for.
Filter Fields(const PosFilterRecord& r) { return Filter::Read(r.bytes); }

// Decodes the record, lets the callback change the fields and encodes them back into the same
// bytes. Nothing is normalised on the way, so a test can store out-of-range values on purpose.
template <typename Change>
void Edit(PosFilterRecord& r, Change change)
{
    Filter f = Fields(r);
    change(f);
    f.WriteTo(r.bytes);
}

// Gives the raw bytes of one 264-byte record, ready to be joined into a block. The version is
// written as passed, even one the reader refuses.
Bytes CurrentRecord(std::int32_t k1, std::int32_t k2, std::uint8_t major = 3, std::uint8_t minor = 1)
{
    PosFilterRecord r = Defaults();
    Edit(r, [&](Filter& f) {
        f.key1 = k1;
        f.key2 = k2;
        f.major = major;
        f.minor = minor;
    });
    return Bytes(r.bytes.begin(), r.bytes.end());
}

TEST(FilterCodecs, EveryFieldFromItsOwnBytes)
{
    using namespace codec_cases;
    using P = Filter;
    // Each row ties a member to its byte offset in the stored record, so a member that moves must
    // fail here even if reading and writing still agree with each other. Offsets without a row,
    // such as 40, are not covered.
    std::vector<Field<P>> rows = {
        Number("size", 0, &P::size),
        Number("major", 4, &P::major),
        Number("minor", 5, &P::minor),
        Number("key1", 8, &P::key1),
        Number("key2", 12, &P::key2),
        Number("mask", 16, &P::mask),
        Number("flags", 20, &P::flags),
        Number("length24", 24, &P::length24),
        Number("value32", 32, &P::value32),
        Number("count44", 44, &P::count44),
        Number("value48", 48, &P::value48),
        Number("value56", 56, &P::value56),
        Number("length64", 64, &P::length64),
        Number("length72", 72, &P::length72),
        Number("length80", 80, &P::length80),
        Number("factor88", 88, &P::factor88),
        Number("length96", 96, &P::length96),
        Number("factor104", 104, &P::factor104),
        Number("length112", 112, &P::length112),
        Number("ref1", 120, &P::ref1),
        Number("ref2", 124, &P::ref2),
        Number("ref3", 128, &P::ref3),
        Number("mask2", 132, &P::mask2),
        Number("length136", 136, &P::length136),
        Number("length144", 144, &P::length144),
        Number("length152", 152, &P::length152),
        Number("bit1Angle", 160, &P::bit1Angle),
        Number("bit2Value", 168, &P::bit2Value),
        Number("bit3Value", 176, &P::bit3Value),
        Number("bit1Number", 184, &P::bit1Number),
        Number("bit2Number", 188, &P::bit2Number),
        Number("bit3Number", 192, &P::bit3Number),
        Number("count196", 196, &P::count196),
        Number("length200", 200, &P::length200),
        Number("value208", 208, &P::value208),
        Number("count216", 216, &P::count216),
        Number("flags2", 220, &P::flags2),
        Number("value224", 224, &P::value224),
        Number("value232", 232, &P::value232),
        Number("value240", 240, &P::value240),
        Number("value252", 252, &P::value252),
        Number("value256", 256, &P::value256),
        Number("marker", 260, &P::marker),
    };
    Check(rows);
    using O = ObservationFilter;
    // Nothing is checked for the four bytes at 8, between the observation id and the flags.
    Check(std::vector<Field<O>>{Number("key1", 0, &O::key1), Number("observationId", 4, &O::observationId),
                                Number("flags", 12, &O::flags)});
}

// Wraps the data in a block 32 and reads it back as a list. The list is returned even when reading
// fails, so a caller that cares must pass ok.
CFiltDefList ReadBlock(const Bytes& data, bool peek, bool* ok = nullptr)
{
    CZELFile file;
    file.OpenMemory(fixture::Builder().Block(32, data).Build());
    // ASSERT_TRUE cannot be used here, because it returns without a value and this function
    // returns a list.
    EXPECT_TRUE(file.FindBlock(32));
    CFiltDefList list;
    const bool result = list.ReadBlock(file, peek);
    if (ok)
        *ok = result;
    return list;
}

TEST(PositionFilters, DefaultsAreNormalisedAndValid)
{
    const PosFilterRecord r = Defaults();
    const Filter f = Fields(r);
    EXPECT_EQ(f.size, 264);
    EXPECT_EQ(f.flags, 0x1100u);
    // Second flags: repaired to 0x1100, then both nibbles of 1 become 2 for a record
    // without components and without level settings.
    EXPECT_EQ(f.flags2, 0x2200u);
    // -2 is the mark for no reference; 0 is not used for that.
    EXPECT_EQ(f.ref1, -2);
    EXPECT_EQ(f.marker, 10);
    EXPECT_DOUBLE_EQ(f.length136, 0.1);
    EXPECT_FALSE(IsValidPositionFilter(&r));  // keys not set
    PosFilterRecord keyed = r;
    Edit(keyed, [](Filter& k) {
        k.key1 = 1;
        k.key2 = 2;
    });
    EXPECT_TRUE(IsValidPositionFilter(&keyed));
}

TEST(PositionFilters, VersionsByPeek)
{
    bool ok = false;
    // Two versions share one block, 3.1 and 3.2; both must be accepted.
    CFiltDefList l = ReadBlock(fixture::Concat({CurrentRecord(1, 2), CurrentRecord(3, 4, 3, 2)}), true, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(l.GetCount(), 2u);
    EXPECT_NE(l.FindByKeys(3, 4), nullptr);
    EXPECT_EQ(Fields(l[1]).minor, 1);  // stored as 3.1 after conversion

    // Major version 4 is refused, and the failure shows only in the return value.
    ReadBlock(CurrentRecord(1, 2, 4, 0), true, &ok);
    EXPECT_FALSE(ok);

    // Without the peek flag a current record is read as the 136-byte version 0 layout.
    l = ReadBlock(fixture::Concat({CurrentRecord(1, 2), Bytes(8, 0)}), false, &ok);
    EXPECT_TRUE(ok);
    // 264 + 8 padding bytes are 272, exactly two records of 136.
    EXPECT_EQ(l.GetCount(), 2u);
    EXPECT_EQ(Fields(l[0]).key1, 264);  // its first int32 (the size) taken as the first key
}

TEST(PositionFilters, Version0Conversion)
{
    fixture::Record old(136);
    // These are version 0 offsets, which differ from the current ones: the mask is at 8 instead of
    // 16, and the int32 at 24 ends up as bit 0 of the flags.
    old.I32(0, 7).I32(4, 8).U32(8, 3).F64(16, 0.3).I32(24, 1).F64(64, 0.7).I32(40, 0).I32(72, 5).I32(96, 20);
    old.F64(88, 0.2).F64(104, 6.0).F64(112, 40.0).F64(120, 2.0);
    bool ok = false;
    CFiltDefList l = ReadBlock(old.bytes(), false, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(l.GetCount(), 1u);
    const Filter r = Fields(l[0]);
    EXPECT_EQ(r.key1, 7);
    EXPECT_EQ(r.key2, 8);
    EXPECT_EQ(r.mask, 3u);
    EXPECT_DOUBLE_EQ(r.length24, 0.3);
    EXPECT_EQ(r.flags & 1u, 1u);
    EXPECT_DOUBLE_EQ(r.value48, 0.7);
    EXPECT_EQ(r.ref1, -2);  // int32 at 40 is 0: references stay none
    EXPECT_EQ(r.ref2, -2);
    EXPECT_EQ(r.ref3, -2);
    EXPECT_EQ(r.count196, 20);
    EXPECT_EQ(r.count216, 10);
    EXPECT_DOUBLE_EQ(r.value232, 40.0);
}

TEST(PositionFilters, NormalisationLimits)
{
    PosFilterRecord r = Defaults();
    // The values break the limits deliberately; Edit stores them as they are, so only the call
    // below can correct them.
    Edit(r, [](Filter& f) {
        f.count196 = 5000;
        f.value224 = 5.0;
        f.value232 = 2.0;
        f.bit1Angle = 400.0;
        f.value256 = 4;
        f.mask = 5;
        f.flags = 0x0200 | 2 | 1;
    });
    NormalizePositionFilter(r);
    const Filter f = Fields(r);
    EXPECT_EQ(f.count196, 3600);
    EXPECT_DOUBLE_EQ(f.value232, 30.0);
    // An angle of 400 is reset to 0, not wrapped to 40.
    EXPECT_DOUBLE_EQ(f.bit1Angle, 0.0);
    EXPECT_EQ(f.value252, 4);
    // 0x0203 becomes 0x1102: the nibbles 0 and 2 both turn into 1, and of the low bits 3 only 2
    // remains.
    EXPECT_EQ(f.flags, 0x1100u | 2u);  // nibble repaired, bit 0 cleared by bit 1
}

TEST(PositionFilters, ListOperations)
{
    CFiltDefList a;
    PosFilterRecord r = Defaults();
    Edit(r, [](Filter& f) {
        f.key1 = 1;
        f.key2 = 2;
    });
    a.Add(r);
    // A zero key is no wildcard: the list holds (1, 2), yet (0, 2) finds nothing.
    EXPECT_EQ(a.FindByKeys(0, 2), nullptr);
    EXPECT_NE(a.FindByKeys(1, 2), nullptr);
    CFiltDefList b = a;
    EXPECT_EQ(a.Compare(b), 0);
    // Assigning the list copied its records, so this edit leaves a unchanged. With equal counts
    // but different contents Compare gives 999; once b is longer it gives -1.
    Edit(b[0], [](Filter& f) { f.key2 = 3; });
    EXPECT_EQ(a.Compare(b), 999);
    b.Add(r);
    EXPECT_EQ(a.Compare(b), -1);

    CNodeDefList nodes;
    NodeRecord n{};
    EditFields(n, [&](auto& f) { f.number = 11; });
    EditFields(n, [&](auto& f) { f.objectId = 2; });
    nodes.Add(n);
    // The second key is matched through the node list: node 11 belongs to object 2, which leads to
    // filter (1, 2). Node 12 is not in the list, so there is no object to match.
    EXPECT_NE(a.FindForNode(1, 11, nodes), nullptr);
    EXPECT_EQ(a.FindForNode(1, 12, nodes), nullptr);

    CZELFile file;
    file.OpenMemory();
    ASSERT_TRUE(a.WriteBlock(file));
    file.SeekToBegin();
    CFiltDefList back;
    // The peek flag is needed because the block was written in the current layout, not in version
    // 0.
    ASSERT_TRUE(back.ReadBlock(file, true));
    EXPECT_EQ(back.Compare(a), 0);
}

TEST(PositionFilters, LevelsAndComponents)
{
    EXPECT_EQ(GetFilterLevelA(0.05), 0);
    EXPECT_EQ(GetFilterLevelA(0.06), 1);
    // Levels do not simply rise with the value: 0.05 still gives level 0 and 0.06 gives 1, but
    // zero is a case of its own with level 2.
    EXPECT_EQ(GetFilterLevelA(0.0), 2);
    EXPECT_EQ(GetFilterLevelA(5.0), 4);
    EXPECT_EQ(GetFilterLevelB(1.5), 3);
    EXPECT_DOUBLE_EQ(GetFilterLevelValueB(4), 2.5);
    EXPECT_TRUE(IsComponentAllowed(1, 0, 0));
    EXPECT_FALSE(IsComponentAllowed(1, 1, 5));
    EXPECT_FALSE(IsComponentAllowed(9, 1, 0));
    EXPECT_TRUE(IsComponentAllowed(13, 3, 3));
    EXPECT_FALSE(IsComponentAllowed(12, 2, 1));
    PosFilterRecord r = Defaults();
    // 13 is 8 + 4 + 1, so several mask bits are set at once.
    Edit(r, [](Filter& f) { f.mask = 13; });
    EXPECT_TRUE(UsesLevelSettings(&r));
    EXPECT_TRUE(HasComponent2(&r));
    EXPECT_FALSE(HasComponent1Or3Only(&r));
    // A null record is allowed and counts as not using level settings.
    EXPECT_FALSE(UsesLevelSettings(nullptr));
}

TEST(PositionFilters, ClearReferences)
{
    PosFilterRecord r = Defaults();
    Edit(r, [](Filter& f) {
        // 14 is 8 + 4 + 2, one flag bit for each of the three references.
        f.flags |= 14;
        f.ref1 = f.ref2 = f.ref3 = 3;
        f.bit1Number = f.bit2Number = f.bit3Number = 3;
        f.bit3Value = 1.0;
    });
    ClearFilterReferences(r, 8);
    // Clearing with 8 removes only that bit, 14 - 8 = 6, and resets the third reference and its
    // value; the first reference stays.
    EXPECT_EQ(Fields(r).flags & 14u, 6u);
    EXPECT_EQ(Fields(r).ref3, -2);
    EXPECT_EQ(Fields(r).ref1, 3);
    EXPECT_DOUBLE_EQ(Fields(r).bit3Value, 0.0);
    ClearFilterReferences(r, 14);
    EXPECT_EQ(Fields(r).flags & 14u, 0u);
    EXPECT_EQ(Fields(r).bit1Number, 0);
    EXPECT_EQ(Fields(r).ref2, -2);
}

TEST(ObservationFilters, BlockAndQueries)
{
    CObsFiltDefList l;
    ObsFilterRecord r{};
    ObservationFilter f;
    f.key1 = 1;
    f.observationId = 77;
    f.WriteTo(r.bytes);
    l.Add(r);
    // The same f is reused, so the second record differs only in key1 and shares observation 77.
    f.key1 = 2;
    f.WriteTo(r.bytes);
    l.Add(r);
    l.SetEnabled(77, true);
    // Enabling goes by observation id alone and does not stop at the first match, as the second
    // record has its flag too.
    EXPECT_EQ(ObservationFilter::Read(l[1].bytes).flags, 1u);
    EXPECT_EQ(l.FindByObservation(0), nullptr);
    // The lookup returns a pointer to the record inside the list, not to a copy.
    EXPECT_EQ(l.FindByKeys(2, 77), &l[1]);

    CZELFile file;
    file.OpenMemory();
    l.WriteBlock(file);
    EXPECT_EQ(le::I32(file.MemoryContent(), 0), 19);
    // 8 bytes of block header, then two records of 72 bytes.
    EXPECT_EQ(file.MemoryContent().size(), 8u + 144);
    file.SeekToBegin();
    CObsFiltDefList back;
    ASSERT_TRUE(back.ReadBlock(file));
    EXPECT_EQ(back.Compare(l), 0);

    auto cut = file.MemoryContent();
    // 144 - 10 leaves 134 bytes of data: one whole record and 62 bytes of the next. Reading
    // reports failure but keeps the whole record.
    cut.resize(cut.size() - 10);
    CZELFile damaged;
    damaged.OpenMemory(cut);
    CObsFiltDefList partial;
    EXPECT_FALSE(partial.ReadBlock(damaged));
    EXPECT_EQ(partial.GetCount(), 1u);
}

}  // namespace
