/*
 * Checks how the header list reads, edits and writes the records of block 33, and how the queries
 * built on those records behave. File images are made in memory, read into a CHdrList through
 * ReadImage, changed, and written through WriteList, whose result BlockData takes apart for byte
 * comparison. An image starts with a 4-byte block count and an 8-byte block header, id before
 * size, so the first entry starts at byte 12. A current entry has 9 bytes before its data and a
 * 4-byte link behind it; the offsets patched into images below follow from that.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"
#include "database/records/ItemRecord.h"
#include "database/records/HdrList.h"
#include "database/records/SurveyUnitRecord.h"
#include "database/tests/FixtureBuilder.h"
#include "platform/units/SurveyUnits.h"

#include <gtest/gtest.h>
#include <tamsora/WriteFault.h>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using fixture::Builder;
using fixture::Bytes;
using fixture::Record;
namespace le = Zel::le;

// The data of the first block `id` of a file image.
Bytes BlockData(const Bytes& image, std::int32_t id)
{
    CZELFile f;
    f.OpenMemory(image);
    // A missing block gives an empty result, just as a block without data does, so two equal
    // results prove something only if one image is known to hold the block.
    if (!f.FindBlock(id))
        return {};
    // The file stands at the block's header after the search. Reading the header moves it on to
    // the data, so the read below starts at the first data byte.
    sBlockHeader h;
    f.ReadBlockHeader(h);
    Bytes data(h.DataSize());
    f.Read(data.data(), data.size());
    return data;
}

// False means that the read failed. Entries that were complete before the failure can still be in
// the list, and the reason is in GetLastError.
bool ReadImage(CHdrList& list, const Bytes& image, int mode = hdrReadOnly, Zel::SurveyUnits* units = nullptr)
{
    CZELFile f;
    f.OpenMemory(image);
    return list.Read(f, false, mode, units);
}

Bytes WriteList(CHdrList& list, bool clearLinks = false)
{
    CZELFile f;
    f.OpenMemory();
    // The leading word is the block count, 1 for the one block written here. Without it the block
    // header would not stand at byte 4, where it is in the other images.
    f.WriteInt32(1);
    list.Write(f, clearLinks);
    return f.MemoryContent();
}

// The size comes from the caller because a raw pointer carries none. It must be the true size of
// the record, since the span is built from it as given.
std::int32_t I32(const std::uint8_t* data, std::size_t size, std::size_t off)
{
    return le::I32(std::span<const std::uint8_t>(data, size), off);
}

// A size of 0 is the answer for record 100, which occurs with various sizes, and also for -5, 0
// and 273. The lookup does not fail for such ids, so a caller has to handle 0 itself.
TEST(HeaderList, RecordSizesFollowTheTable)
{
    struct Case {
        HeaderRecordId id;
        int size;
    } cases[] = {
        {135, 1},     {74, 3},  {151, 8}, {13, 72}, {153, 48}, {228, 1192}, {233, 1280}, {270, 2060}, {166, 28080},
        {169, 28064}, {272, 4}, {100, 0}, {83, 0},  {263, 0},  {0, 0},      {273, 0},    {-5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetHeaderRecordSize(c.id), c.size) << c.id;
}

TEST(HeaderList, CurrentBlockRoundTripsByteForByte)
{
    const Bytes image = fixture::CurrentTemplate();
    CHdrList list;
    ASSERT_TRUE(ReadImage(list, image));
    EXPECT_EQ(list.CountEntries(13), 2);
    EXPECT_EQ(list.FindEntry(100, 1)->flag, 3);
    EXPECT_EQ(list.FindEntry(100, 1)->Size(), 7);
    // Comparing the whole block also covers flags, links and the order of the entries, which the
    // checks above touch only in part.
    EXPECT_EQ(BlockData(WriteList(list), 33), BlockData(image, 33));

    CHdrList copy(list);
    EXPECT_EQ(BlockData(WriteList(copy), 33), BlockData(image, 33));
}

TEST(HeaderList, BadInputFailsWithAClearMessageAndKeepsEarlierEntries)
{
    struct Case {
        const char* name;
        Bytes image;
        int entriesKept;
        const char* message;
    };
    Bytes pastBlock = Builder().Header(151, fixture::Version(700, 18)).Header(100, Bytes(16, 1)).Build();
    // Size field of the second entry claims 1 GiB.
    le::SetI32(pastBlock, 4 + 8 + 21, 0x40000000);
    Bytes negative = Builder().Header(100, Bytes(4, 1)).Build();
    // Byte 12 is the size field of the first entry, right behind the block count and the block
    // header.
    le::SetI32(negative, 12, -8);
    Bytes truncated = Builder().Header(151, fixture::Version(700, 18)).Header(13, Bytes(72, 0)).Build();
    // The block now claims more bytes than the file has. Record 151 is still complete, yet no
    // entry is kept: the failure concerns the block as a whole.
    truncated.resize(truncated.size() - 20);
    // The number in each case is how many entries precede the bad one and stay in the list. In the
    // first case record 153 stays and record 151 is refused with 12 bytes, as the table gives it
    // 8. An old entry has no size field and takes its size from the table, so record 100, which
    // has 0 there, cannot be read.
    Case cases[] = {
        {"wrong size", Builder().Header(153, fixture::SurveyUnit("m", 1)).Header(151, Bytes(12, 0)).Build(), 1,
         "Unsupported header record in file memory: record 151 of 12 bytes, its size is 8 bytes"},
        {"no header block", Builder().Block(35, Bytes(4, 0)).Build(), 0, "No header records found in file memory"},
        {"length past block", pastBlock, 1, "Header record 100 runs past its block in file memory"},
        {"negative size", negative, 0,
         "Unsupported header record in file memory: record 100 of -8 bytes, a size below 0"},
        {"truncated file", truncated, 0, "Header records run past the end of file memory"},
        {"old id without size", Builder().OldHeader(151, fixture::Version(6, 20)).OldHeader(100, Bytes(4, 0)).Build(),
         1,
         "Unsupported header record in file memory: record 100, whose size an entry without a size field cannot "
         "give"},
        {"count above 10000", Builder().Header(151, fixture::Version(700, 18)).Count(10001).Build(), 0,
         "Damaged file memory: more than 10000 blocks"},
    };
    for (const auto& c : cases) {
        CHdrList list;
        EXPECT_FALSE(ReadImage(list, c.image)) << c.name;
        EXPECT_EQ(static_cast<int>(list.GetCount()), c.entriesKept) << c.name;
        EXPECT_EQ(list.GetLastError(), c.message) << c.name;
    }
}

TEST(HeaderList, LinksAreClearedWithoutRecordedDataAndTrailingBytesIgnored)
{
    Bytes image = Builder().Header(151, fixture::Version(700, 18), 40).Header(13, Bytes(72, 0), 7).Build();
    // Three stray bytes behind the last entry of block 33.
    image.insert(image.end(), {0xAA, 0xBB, 0xCC});
    // The size field of the block has to grow with the image, or the stray bytes would lie outside
    // block 33. Three bytes are fewer than the 9 an entry starts with, so they cannot be taken for
    // one.
    le::SetI32(image, 8, le::I32(image, 8) + 3);
    CHdrList list;
    ASSERT_TRUE(ReadImage(list, image));
    ASSERT_EQ(list.GetCount(), 2u);
    for (const auto& e : list.Entries())
        EXPECT_EQ(e->link, -1);
    const Bytes written = BlockData(WriteList(list), 33);
    // The link of the first entry follows its 9 leading bytes and 8 data bytes, at byte 17 of the
    // block.
    EXPECT_EQ(le::I32(written, 9 + 8), -1);

    // With block 7 the links stay.
    image = Builder().Header(151, fixture::Version(700, 18), 40).Block(7, Bytes(4, 0)).Build();
    CHdrList recorded;
    ASSERT_TRUE(ReadImage(recorded, image));
    EXPECT_EQ(recorded.FindEntry(151, 1)->link, 40);
    // With clearLinks the written link is -1 even though the list itself holds 40.
    EXPECT_EQ(le::I32(BlockData(WriteList(recorded, true), 33), 17), -1);
}

TEST(HeaderList, OldBlockIsReadAndCurrentBlockWins)
{
    // An old entry carries two links but no flag, which therefore reads as 0. The second link
    // stays 4 although this image has no block 7.
    Bytes image =
        Builder().OldHeader(151, fixture::Version(6, 20), 3, 4).OldHeader(139, Record(4).F32(0, 15.0f)).Build();
    CHdrList list;
    ASSERT_TRUE(ReadImage(list, image));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.FindEntry(151, 1)->secondLink, 4);
    EXPECT_EQ(list.FindEntry(151, 1)->flag, 0);
    EXPECT_EQ(list.GetGpsUtcCorrection(), 15.0);

    // The old block is skipped as a whole when a current one exists, not merged with it: record
    // 151 is missing from the result and only the current 139 is left.
    image = Builder().OldHeader(151, fixture::Version(6, 20)).Header(139, Record(4).F32(0, 37.0f)).Build();
    CHdrList both;
    ASSERT_TRUE(ReadImage(both, image));
    EXPECT_EQ(both.GetCount(), 1u);
    EXPECT_EQ(both.CountEntries(139), 1);
}

TEST(HeaderList, EntryOperationsAndCachedValues)
{
    CHdrList list;
    // An empty list already answers with defaults, 18 seconds and a factor of 1.0, so callers need
    // not check for the records first.
    EXPECT_EQ(list.GetGpsUtcCorrection(), 18.0);
    EXPECT_EQ(list.GetLengthUnitFactor(), 1.0);
    const Bytes gps = Record(4).F32(0, 37.0f);
    list.AddEntry(139, 4, gps.data());
    EXPECT_EQ(list.GetGpsUtcCorrection(), 37.0);
    EXPECT_TRUE(list.DeleteNthEntry(139, 1));
    // Deleting the record does not bring back the default of 18. The value was taken over when the
    // record was added and is kept apart from the entries.
    EXPECT_EQ(list.GetGpsUtcCorrection(), 37.0);
    EXPECT_FALSE(list.DeleteNthEntry(139, 1));
    // Positions count from 1, so 0 finds nothing. The same holds for FindNthEntry below.
    EXPECT_FALSE(list.DeleteNthEntry(139, 0));

    for (int i = 0; i < 3; ++i)
        list.AddEntry(13, 72, Record(72).I32(0, i + 1).bytes().data());
    int counted = 0;
    // A search that fails still reports how many entries with the id it met: 3, although the fifth
    // was asked for.
    EXPECT_EQ(list.FindNthEntry(13, 5, &counted), nullptr);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(I32(list.GetNthData(13, 2), 72, 0), 2);
    EXPECT_EQ(list.FindNthEntry(13, 0), nullptr);
    // The 99 shows that a failed search leaves the caller's link untouched.
    std::int32_t link = 99;
    EXPECT_EQ(list.FindNthEntryWithLink(13, 4, link), nullptr);
    EXPECT_EQ(link, 99);

    for (int key : {5, 5, 6})
        list.AddEntry(269, 12, Record(12).I32(0, key).bytes().data());
    // For record 269 the second argument is compared with the first word of the data. Of the keys
    // 5, 5 and 6, two entries go and one stays.
    list.DeleteEntries(269, 5);
    EXPECT_EQ(list.CountEntries(269), 1);
    // For record 13 the key does not narrow the deletion: the first words are 1, 2 and 3, none of
    // them 5, yet all three entries go.
    list.DeleteEntries(13, 5);
    EXPECT_EQ(list.CountEntries(13), 0);

    // Sub-lists are copies; writing back keeps their order and size.
    list.AddEntry(13, 72, Record(72).I32(0, 7).bytes().data());
    list.AddEntry(13, 72, Record(72).I32(0, 8).bytes().data());
    CHdrSubList sub(13, list, 72);
    ASSERT_EQ(sub.GetCount(), 2u);
    // The swap and the added record give the order 8, 7, 9. The list sees none of this until
    // ReplaceEntries takes the sub-list over.
    std::swap(sub[0], sub[1]);
    sub.Add(72, Record(72).I32(0, 9).bytes().data());
    ASSERT_TRUE(list.ReplaceEntries(sub, 13, 72));
    EXPECT_EQ(I32(list.GetNthData(13, 1), 72, 0), 8);
    EXPECT_EQ(I32(list.GetNthData(13, 3), 72, 0), 9);
    CHdrSubList empty(77, list, 4);
    EXPECT_TRUE(empty.IsEmpty());
    // Replacing with an empty sub-list deletes the entries of the id passed here, 13, and not
    // those of the 77 the sub-list was made for. Other ids, such as 269, stay.
    ASSERT_TRUE(list.ReplaceEntries(empty, 13, 72));
    EXPECT_EQ(list.CountEntries(13), 0);
    EXPECT_EQ(list.CountEntries(269), 1);
}

// A list rebuilt through ClearForRefill holds what a new list given the same entries holds,
// whatever the reused entries held before (sizes up and down, more entries than before).
TEST(HeaderList, RefilledListEqualsANewOne)
{
    struct Add {
        HeaderRecordId id;
        std::int32_t size;
        bool source;
        std::int32_t link;
    };
    // Set against the three entries of 100 bytes refilled later, 72 and 4 shrink an entry, 200
    // grows one, and the last two need entries of their own. Record 9 is added without source
    // data, so bytes left over from the earlier record would show up there.
    const Add adds[] = {
        {13, 72, true, -1}, {139, 4, true, 5}, {9, 200, false, -1}, {77, 0, false, 3}, {13, 8, true, -1}};
    const Bytes source = Record(200).I32(0, 37).F32(4, 2.5f).bytes();
    auto fill = [&](CHdrList& list) {
        for (const Add& a : adds)
            list.AddEntry(a.id, a.size, a.source ? source.data() : nullptr, a.link);
    };
    CHdrList fresh;
    fill(fresh);

    CHdrList refilled;
    for (int n = 0; n < 3; ++n)
        refilled.AddEntry(210, 100, Record(100).I32(0, 99).bytes().data(), 8);
    // The refill passes no values for these three fields. If reuse did not reset them, the
    // comparison with the fresh list would fail.
    for (const auto& e : refilled.Entries()) {
        e->flag = 4;
        e->secondLink = 6;
        e->filePosition = 1234;
    }
    // The list counts as empty from here on, while its old entries wait to be reused by the adds
    // that follow. Spare ones can be released only after the last add, when it is known which are
    // left over.
    refilled.ClearForRefill();
    EXPECT_TRUE(refilled.IsEmpty());
    fill(refilled);
    refilled.ReleaseSpareEntries();

    ASSERT_EQ(refilled.GetCount(), fresh.GetCount());
    for (std::size_t n = 0; n < fresh.GetCount(); ++n) {
        const sHdrEntry& a = *fresh.Entries()[n];
        const sHdrEntry& b = *refilled.Entries()[n];
        EXPECT_EQ(b.recordId, a.recordId) << n;
        EXPECT_EQ(b.data, a.data) << n;
        EXPECT_EQ(b.link, a.link) << n;
        EXPECT_EQ(b.secondLink, a.secondLink) << n;
        EXPECT_EQ(b.filePosition, a.filePosition) << n;
        EXPECT_EQ(b.flag, a.flag) << n;
    }
    EXPECT_EQ(refilled.GetGpsUtcCorrection(), fresh.GetGpsUtcCorrection());
}

TEST(HeaderList, IntegrityCheckListsBadEntries)
{
    // The process id in the name keeps test runs that overlap from writing to the same report.
    const auto path = std::filesystem::temp_directory_path() / ("hdr-integrity-" + std::to_string(::getpid()));
    CHdrList list;
    list.AddEntry(151, 8);
    EXPECT_TRUE(list.CheckIntegrity(path.string()));
    // An id of 0 and a size of 0 are each reported. Positions in the report count from 1, so the
    // good record 151 is entry 1 and the bad ones are 2 and 3.
    list.AddEntry(0, 4);
    list.AddEntry(100, 0);
    EXPECT_FALSE(list.CheckIntegrity(path.string()));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "pHdrEntry 2 Size 4 RecId 0 \npHdrEntry 3 Size 0 RecId 100 \n");
    {
        // A report that cannot be written is an error, and the last report stays.
        TamsoraTest::WriteFault fault("write", EIO);
        EXPECT_THROW(list.CheckIntegrity(path.string()), Zel::FileException);
    }
    // Reading the file again shows that the failed write neither emptied nor shortened the earlier
    // report.
    std::ifstream again(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), text);
    std::filesystem::remove(path);
}

TEST(HeaderList, BlobsAreCutIntoPiecesAndReadBackInAnyOrder)
{
    // The cases sit at the limit of 2048 bytes per piece. A payload of 2008 bytes fills one piece
    // exactly, 2009 puts 1 byte into a second, and 5000 makes 5040 bytes in all, split into 2048 +
    // 2048 + 944.
    struct Case {
        std::size_t payload;
        int pieces;
        int lastUsed;
    } cases[] = {
        // content type (4 + 32) + length (4) + payload
        {2048 - 40, 1, 2048},
        {2049 - 40, 2, 1},
        {5000, 3, 5040 - 4096},
    };
    for (const auto& c : cases) {
        CHdrList list;
        Bytes payload(c.payload);
        for (std::size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<std::uint8_t>(i * 7);
        list.WriteObjectBlob(3, kVesselShapeContentType, payload);
        ASSERT_EQ(list.CountEntries(270), c.pieces);
        // A piece record has 12 leading bytes and 2048 bytes of room, 2060 together. The word at 8
        // says how much of the room is used.
        EXPECT_EQ(I32(list.GetNthData(270, c.pieces), 2060, 8), c.lastUsed);
        std::string type;
        Bytes back;
        list.ReadObjectBlob(3, type, back);
        EXPECT_EQ(type, kVesselShapeContentType);
        EXPECT_EQ(back, payload);

        // Pieces in reverse order behind their directory.
        CHdrList reversed;
        reversed.AddEntry(269, 12, list.GetNthData(269, 1));
        // Every piece carries its own number, so the object must come out the same whatever order
        // the entries have.
        for (int i = c.pieces; i >= 1; --i)
            reversed.AddEntry(270, 2060, list.GetNthData(270, i));
        reversed.ReadObjectBlob(3, type, back);
        EXPECT_EQ(back, payload);
        if (c.pieces == 3) {
            // With the middle piece gone, the object is refused as a whole. Both outputs are
            // cleared, although they still held the result of the previous read.
            reversed.DeleteNthEntry(270, 2);
            reversed.ReadObjectBlob(3, type, back);
            EXPECT_TRUE(type.empty());
            EXPECT_TRUE(back.empty());
        }
    }
    CHdrList list;
    list.WriteObjectBlob(1, kWkt1ContentType, {});
    // An empty payload still takes one piece. Its 32 bytes are 4 for the length of the content
    // type, 24 for the type itself and 4 for the payload length.
    EXPECT_EQ(I32(list.GetNthData(269, 1), 12, 8), 32);
    EXPECT_EQ(I32(list.GetNthData(269, 1), 12, 4), 1);
    list.WriteObjectBlob(2, kWkt1ContentType, {1});
    list.WriteObjectBlob(4, kWkt1ContentType, {1});
    // Ids 1, 2 and 4 are in use, so the lowest gap is 3. Once object 2 is deleted the lowest gap
    // is 2, which means that ids of deleted objects are given out again.
    EXPECT_EQ(list.GetFreeObjectId(), 3);
    list.DeleteObjectBlob(2);
    EXPECT_EQ(list.CountEntries(269), 2);
    EXPECT_EQ(list.GetFreeObjectId(), 2);
}

TEST(HeaderList, MalformedBlobsAndEncodingsNeverOverAllocate)
{
    // A blob whose payload length announces 4 GiB.
    Bytes blob;
    Record dir(12);
    dir.I32(0, 1).I32(4, 1).I32(8, 12);
    Record piece(2060);
    // This is piece 0 of object 1 with 12 bytes used: a type length of 4, the text, and a payload
    // length of -1, which is 0xFFFFFFFF when read as unsigned. The text field of 5 bytes reaches
    // into byte 20, so the length has to be written after it.
    piece.I32(0, 1).I32(4, 0).I32(8, 12).I32(12, 4).Text(16, 5, "abcd").I32(20, -1);
    CHdrList list;
    list.AddEntry(269, 12, dir.bytes().data());
    list.AddEntry(270, 2060, piece.bytes().data());
    std::string type;
    Bytes payload;
    list.ReadObjectBlob(1, type, payload);
    EXPECT_TRUE(payload.empty());

    Bytes points;
    // The count announces 0x7FFFFFFF points while 2 bytes follow. It has to be compared with the
    // bytes at hand before it decides on any allocation.
    DecodeShapePoints(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1, 2}, points);
    EXPECT_TRUE(points.empty());
    std::string text;
    // A length of 3 with one character behind it gives an empty text, not the part that is there.
    DecodeText(Bytes{3, 0, 0, 0, 'a'}, text);
    EXPECT_TRUE(text.empty());
    Bytes bytes;
    EncodeText("WKT", bytes);
    DecodeText(bytes, text);
    EXPECT_EQ(text, "WKT");
}

TEST(HeaderList, ShapePointsLiveInOldObjectRecordsOrInBlobs)
{
    Bytes points(1200 * kShapePointSize);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = static_cast<std::uint8_t>(i);

    CHdrList old;
    // The old record keeps the object id at byte 40, the number of points at 76 and the points
    // from 80 on, with room for 1000. Of the 1200 points written below, the last 200 are dropped.
    old.AddEntry(166, 28080, Record(28080).I32(40, 5).bytes().data());
    old.WriteObjectShapePoints(5, points);
    Bytes back;
    old.ReadObjectShapePoints(5, back);
    EXPECT_EQ(back.size(), 1000 * kShapePointSize);
    EXPECT_EQ(I32(old.GetNthData(166, 1), 28080, 76), 1000);

    CHdrList none;
    // Without a record for object 5 nothing is stored, not even a blob that no object refers to.
    none.WriteObjectShapePoints(5, points);
    EXPECT_EQ(none.GetCount(), 0u);

    CHdrList current;
    current.AddEntry(267, 76, Record(76).I32(40, 5).bytes().data());
    current.WriteObjectShapePoints(5, points);
    // The second write replaces the blob instead of adding another. It is much shorter, 3 points
    // after 1200, so a piece left from the first write would be noticed.
    current.WriteObjectShapePoints(5, Bytes(points.begin(), points.begin() + 3 * kShapePointSize));
    EXPECT_EQ(current.CountEntries(269), 1);
    EXPECT_EQ(current.CountEntries(268), 1);
    current.ReadObjectShapePoints(5, back);
    EXPECT_EQ(back, Bytes(points.begin(), points.begin() + 3 * kShapePointSize));
}

TEST(HeaderList, ShapePointsOfTheCurrentFormTakePrecedence)
{
    // The two forms differ in both point count and fill byte, so the result tells which one was
    // read.
    const Bytes blobPoints(2 * kShapePointSize, 0xB0);
    const Bytes oldPoints(3 * kShapePointSize, 0x01);
    CHdrList both;
    both.AddEntry(267, 76, Record(76).I32(40, 5).bytes().data());
    both.WriteObjectShapePoints(5, blobPoints);
    both.AddEntry(166, 28080, Record(28080).I32(40, 5).I32(76, 3).bytes().data());
    // GetNthData points into the list's own record, so this copy changes the stored entry
    // directly.
    std::memcpy(both.GetNthData(166, 1) + 80, oldPoints.data(), oldPoints.size());
    Bytes back;
    both.ReadObjectShapePoints(5, back);
    EXPECT_EQ(back, blobPoints);

    // Writing keeps to the current form; the old record is left alone.
    const Bytes next(4 * kShapePointSize, 0x22);
    both.WriteObjectShapePoints(5, next);
    both.ReadObjectShapePoints(5, back);
    EXPECT_EQ(back, next);
    EXPECT_EQ(I32(both.GetNthData(166, 1), 28080, 76), 3);

    // Without a stored object the old record is read.
    CHdrList old;
    old.AddEntry(166, 28080, Record(28080).I32(40, 5).I32(76, 3).bytes().data());
    std::memcpy(old.GetNthData(166, 1) + 80, oldPoints.data(), oldPoints.size());
    old.ReadObjectShapePoints(5, back);
    EXPECT_EQ(back, oldPoints);
}

TEST(HeaderList, SettingsTextInWktRecord)
{
    CHdrList list;
    std::string text = "x";
    std::int32_t id = 0;
    // With no text stored, both outputs are still set: the old "x" is cleared and the id becomes
    // -1, which no stored object has.
    list.ReadSettingsText(text, id);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(id, -1);
    // This blob occupies id 1, so the settings text has to take the next free id, 2.
    list.WriteObjectBlob(1, kVesselShapeContentType, {1});
    list.WriteSettingsText("GEOGCS[\"WGS 84\"]");
    list.ReadSettingsText(text, id);
    EXPECT_EQ(text, "GEOGCS[\"WGS 84\"]");
    EXPECT_EQ(id, 2);
    list.WriteSettingsText("PROJCS[]");
    list.ReadSettingsText(text, id);
    EXPECT_EQ(text, "PROJCS[]");
    // Writing again replaced the text. The two directories belong to the vessel shape and the
    // text, and there is still one record 272.
    EXPECT_EQ(list.CountEntries(269), 2);
    EXPECT_EQ(list.CountEntries(272), 1);
}

TEST(HeaderList, VersionRecord)
{
    struct Case {
        Bytes version;
        bool empty;
        int build;
        const char* text;
    } cases[] = {
        {fixture::Version(6, 20), false, 2, "6.20.0002"},
        {fixture::Version(700, 18), false, 18, "7.00.0018"},
        {{}, false, 0, "< 6.20.0000"},
        {{}, true, 18, "7.00.0018"},
    };
    // The version record comes in two forms: 6 and 20 give version 6.20 with build 2, while 700
    // and 18 give version 7.00 with build 18. A list with entries but no version record counts as
    // older than 6.20 and has build 0. An empty list counts as current.
    for (const auto& c : cases) {
        CHdrList list;
        if (!c.version.empty())
            list.AddEntry(151, 8, c.version.data());
        else if (!c.empty)
            list.AddEntry(13, 72);
        EXPECT_EQ(list.GetFormatVersion(), c.build) << c.text;
        EXPECT_EQ(list.GetVersionText(), c.text);
    }
    CHdrList list;
    list.AddEntry(13, 72);
    // The argument decides whether an existing version may be replaced. With no record, false is
    // enough to add one; with 6.20 stored, false leaves it and true replaces it. The result is
    // false when nothing was changed, also if the version was current already.
    EXPECT_TRUE(list.SetCurrentVersion(false));
    EXPECT_EQ(list.GetFormatVersion(), 18);
    EXPECT_FALSE(list.SetCurrentVersion(true));
    EXPECT_TRUE(list.SetVersion(6, 20));
    EXPECT_FALSE(list.SetCurrentVersion(false));
    EXPECT_TRUE(list.SetCurrentVersion(true));
    EXPECT_EQ(list.CountEntries(151), 1);
}

TEST(HeaderList, DatumQueriesAndRepairs)
{
    CHdrList list;
    list.AddEntry(13, 72, fixture::Datum(2, "ITRF2014", "GRS 1980", 6378137.0, 1.0, 298.257222101).data());
    std::int32_t id = 0;
    // With false, the ITRF2014 datum is not accepted as WGS 84; with true, it stands in for it.
    EXPECT_FALSE(list.FindWgs84Datum(id, false));
    EXPECT_TRUE(list.FindWgs84Datum(id, true));
    EXPECT_EQ(id, 2);
    // An axis of 6378.137 in units of 1000 m equals 6378137 m, so the datum is recognised despite
    // its unit. The index of 0 is the id less one and not the position, as this is the second
    // record 13 in the list.
    list.AddEntry(13, 72, fixture::Datum(1, "WGS 84", "WGS 84", 6378.137, 1000.0, 298.257223563).data());
    EXPECT_TRUE(list.IsPrimaryDatumDefined());
    EXPECT_EQ(list.GetWgs84DatumIndex(false), 0);

    // Datum ids 1 and 2 make 0 and 1 the valid indices, so 5 and 2 are reset to 0 and 1 stays. The
    // owner at byte 8 is filled in with 44 from record 71. A second call finds nothing left to
    // repair and returns false.
    list.AddEntry(258, 712, Record(712).I32(32, 5).I32(36, 1).I32(308, 2).bytes().data());
    list.AddEntry(71, 84, Record(84).I32(0, 44).I32(16, 1).bytes().data());
    EXPECT_TRUE(list.ResetPositioningDatumReferences());
    const std::uint8_t* r = list.GetNthData(258, 1);
    EXPECT_EQ(I32(r, 712, 32), 0);
    EXPECT_EQ(I32(r, 712, 36), 1);
    EXPECT_EQ(I32(r, 712, 308), 0);
    EXPECT_EQ(I32(r, 712, 8), 44);
    EXPECT_FALSE(list.ResetPositioningDatumReferences());

    list.CreateDatumPairRecords();
    for (HeaderRecordId pair : {206, 188, 246, 247})
        EXPECT_EQ(list.CountEntries(pair), 1);
    EXPECT_TRUE(list.HasDatumPair(1, 2));
    // The new id has to reach record 13 and the pair records together, or the pairs would refer to
    // a datum that no longer exists. Record 71 refers to datum 1 and stays as it is.
    list.ReplaceDatumId(2, 7);
    EXPECT_TRUE(list.HasDatumPair(7, 1));
    EXPECT_NE(list.FindRecord13ById(7), nullptr);
    EXPECT_EQ(I32(list.GetNthData(71, 1), 84, 16), 1);

    list.AddEntry(247, 40, Record(40).I32(0, 3).I32(4, 4).I32(8, 2).F64(32, 1900.0).bytes().data());
    EXPECT_FALSE(list.SetPairEpoch(1900.0, false));
    EXPECT_TRUE(list.SetPairEpoch(2020.25, false));
    // The pair is stored as 3, 4 and found as 4, 3, so the order of the ids does not matter in the
    // lookup.
    EXPECT_EQ(le::F64(std::span<const std::uint8_t>(list.FindDatumEpochPair(4, 3), 40), 32), 2020.25);
}

// Each record kind keeps its datum id, datum indices or owner key in its own
// places; only those words change.
TEST(HeaderList, DatumAndOwnerIdsAreReplacedInTheirOwnWords)
{
    struct Case {
        HeaderRecordId id;
        std::size_t size;
        std::vector<std::size_t> datumIds;  // 1-based ids
        std::vector<std::size_t> indices;   // 0-based indices
        std::size_t owner;                  // SIZE_MAX: none
    };
    const Case cases[] = {
        {13, 72, {0}, {}, SIZE_MAX},
        {206, 88, {0, 4}, {}, SIZE_MAX},
        {247, 40, {0, 4}, {}, SIZE_MAX},
        {71, 84, {16}, {}, 0},
        {200, 112, {20}, {}, SIZE_MAX},
        {205, 664, {}, {16, 20, 292}, 0},
        {204, 688, {}, {32, 36, 308}, SIZE_MAX},
        {258, 712, {}, {32, 36, 308}, 8},
        {72, 84, {}, {}, 0},
        {130, 60, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Every word 0x55555555 but the ones the record's kind keeps the ids in.
        Record r(c.size);
        // The whole record is compared at the end. A word the replacement missed still holds 3, 2
        // or 40, and a filler word that was overwritten shows up too.
        for (std::size_t at = 0; at + 4 <= c.size; at += 4)
            r.I32(at, 0x55555555);
        for (std::size_t at : c.datumIds)
            r.I32(at, 3);
        for (std::size_t at : c.indices)
            r.I32(at, 2);
        if (c.owner != SIZE_MAX)
            r.I32(c.owner, 40);
        CHdrList list;
        list.AddEntry(c.id, static_cast<std::int32_t>(c.size), r.bytes().data());
        list.ReplaceDatumId(3, 9);
        list.ReplaceOwnerId(40, 41);
        Record expected = r;
        for (std::size_t at : c.datumIds)
            expected.I32(at, 9);
        // An index is the datum id less one, so replacing id 3 by 9 turns index 2 into 8.
        for (std::size_t at : c.indices)
            expected.I32(at, 8);
        if (c.owner != SIZE_MAX)
            expected.I32(c.owner, 41);
        const std::uint8_t* data = list.GetNthData(c.id, 1);
        EXPECT_EQ(Bytes(data, data + c.size), expected.bytes());
    }
}

TEST(HeaderList, RecordsOfASystemItem)
{
    CHdrList list;
    // The datum is found in two steps. The item's words at 68, 72 and 76 have to match the first
    // three words of a record 205, here 3, 4 and 5; then the record 71 with owner 3 gives datum 2.
    // With 6 as the third key no record 205 fits and the result is -1, although record 71 is still
    // there.
    list.AddEntry(205, 664, Record(664).I32(0, 3).I32(4, 4).I32(8, 5).bytes().data());
    list.AddEntry(71, 84, Record(84).I32(0, 3).I32(16, 2).bytes().data());
    list.AddEntry(219, 352, Record(352).I32(0, 0).I32(4, 6).I32(8, 7).bytes().data(), 12);
    sItemData item;
    item.type = typeSystem;
    item.sys.SetSystemType(12);
    item.sys.SetInt32(68, 3);
    item.sys.SetInt32(72, 4);
    item.sys.SetInt32(76, 5);
    EXPECT_EQ(list.GetDatumIdForItem(item), 2);
    item.sys.SetInt32(76, 6);
    EXPECT_EQ(list.GetDatumIdForItem(item), -1);

    // For this system type the words at 68 and 72 are matched with bytes 4 and 8 of record 219.
    // The link handed out is the one stored with the entry, 12.
    item.sys.SetSystemType(35);
    item.sys.SetInt32(68, 6);
    item.sys.SetInt32(72, 7);
    std::int32_t link = 0, code = 0;
    EXPECT_NE(list.FindRecord219ForItem(item, link, code), nullptr);
    EXPECT_EQ(link, 12);
    EXPECT_EQ(code, 85);
    // The system keys are unchanged, but an item of another type must not be matched by them.
    item.type = typeObject;
    EXPECT_EQ(list.FindRecord219ForItem(item, link, code), nullptr);
}

TEST(HeaderList, ObjectRecordsAreCollectedWithKinds)
{
    CHdrList list;
    list.AddEntry(267, 76, Record(76).Text(4, 36, "Vessel").I32(40, 5).bytes().data());
    // Record 197 is no object of its own. It adds the kind 10 and the value 2.5 to object 5, so
    // four entries give three objects.
    list.AddEntry(197, 104, Record(104).I32(0, 5).I32(4, 10).F32(12, 2.5f).bytes().data());
    list.AddEntry(229, 88, Record(88).I32(0, -1).Text(4, 36, "Bundle").bytes().data());
    list.AddEntry(169, 28064, Record(28064).I32(40, 250).bytes().data());
    std::vector<Bytes> objects;
    list.CollectObjectRecords(objects);
    ASSERT_EQ(objects.size(), 3u);
    struct Expect {
        std::int32_t id;
        std::int32_t kind;
        const char* name;
    } expected[] = {{5, 10, "Vessel"}, {-1, 102, "Bundle"}, {250, 1, ""}};
    // An object record starts with its own size, 384. Without a record 197 the kind depends on the
    // source record: 102 for record 229 and 1 for record 169.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(le::I32(objects[i], 0), 384);
        EXPECT_EQ(le::I32(objects[i], 8), expected[i].id);
        EXPECT_EQ(le::I32(objects[i], 308), expected[i].kind);
        EXPECT_EQ(le::RawText(objects[i], 12, 36), expected[i].name);
        EXPECT_EQ(le::I32(objects[i], 228), -1);
        EXPECT_EQ(le::F32(objects[i], 328), 1000.0f);
    }
    EXPECT_EQ(le::F64(objects[0], 232), 2.5);
}

TEST(HeaderList, UnitsGoOnlyToTheUnitsObjectGiven)
{
    const Bytes image = Builder().Header(153, fixture::SurveyUnit("US Survey Feet", 1200.0 / 3937.0)).Build();
    // This object is not passed to the read and must stay at metres, while the list still takes
    // its own factor from the record: 1200 / 3937 = 0.3048006.
    Zel::SurveyUnits document;
    CHdrList other;
    ASSERT_TRUE(ReadImage(other, image, hdrReadNormalise));
    EXPECT_EQ(document.GetUnitConstant(), Zel::UnitMeters);
    EXPECT_NEAR(other.GetLengthUnitFactor(), 0.3048006, 1e-7);
    EXPECT_EQ(other.GetUnitNameText(), "US Survey Feet");

    Zel::SurveyUnits units;
    CHdrList list;
    ASSERT_TRUE(ReadImage(list, image, hdrReadNormalise, &units));
    EXPECT_EQ(units.GetUnitConstant(), Zel::UnitUsSurveyFeet);
}

TEST(SurveyUnitRecord, NameAndFactorAtTheirOffsets)
{
    // Names are passed as UTF-8 but stored with one byte for this character: C3 9F becomes DF.
    // Name converts back, so raw record bytes must not be used as UTF-8 text.
    const Bytes made = SurveyUnitRecord::Make("Fu\xC3\x9F", 0.3048);  // "Fuß"
    ASSERT_EQ(made.size(), 48u);
    EXPECT_EQ(le::RawText(made, 0, 36), "Fu\xDF");  // legacy code page
    EXPECT_EQ(le::F64(made, 40), 0.3048);
    EXPECT_EQ(SurveyUnitRecord::Name(made), "Fu\xC3\x9F");
    EXPECT_EQ(SurveyUnitRecord::Factor(made), 0.3048);

    // The name field holds 35 characters and the terminator; bytes 36 to 39 stay zero.
    const Bytes cut = SurveyUnitRecord::Make(std::string(50, 'x'), 2.0);
    EXPECT_EQ(SurveyUnitRecord::Name(cut), std::string(35, 'x'));
    EXPECT_TRUE(std::all_of(cut.begin() + 35, cut.begin() + 40, [](std::uint8_t b) { return b == 0; }));

    const Bytes fixture = fixture::SurveyUnit("US Survey Feet", 1200.0 / 3937.0);
    EXPECT_EQ(SurveyUnitRecord::Name(fixture), "US Survey Feet");
    EXPECT_EQ(SurveyUnitRecord::Factor(fixture), 1200.0 / 3937.0);

    // Forty bytes cover the name but not the factor at bytes 40 to 47. Both getters require the
    // complete record, so Name throws as well.
    const Bytes shortRecord(40, 0);
    EXPECT_FALSE(SurveyUnitRecord::Holds(shortRecord));
    EXPECT_THROW(SurveyUnitRecord::Name(shortRecord), std::out_of_range);
    EXPECT_THROW(SurveyUnitRecord::Factor(shortRecord), std::out_of_range);
}

}  // namespace

// Entries read from a block hold their bytes in the block the list keeps: many of them (more
// than one chunk of the list's entry store), edited in place or to another size, deleted,
// copied with the list, moved with it and refilled, each keeps exactly its own bytes.
TEST(HeaderList, EntriesReadFromABlockKeepTheirOwnBytesThroughEdits)
{
    constexpr int kEntries = 9000;
    Builder builder;
    std::vector<Bytes> expected;
    for (int n = 0; n < kEntries; ++n) {
        // Sizes run from 0 to 12. The last byte holds the high part of n, so that entries with the
        // same size and fill, such as 1 and 3329, still differ.
        Bytes data(static_cast<std::size_t>(n % 13), static_cast<std::uint8_t>(n));
        if (!data.empty())
            data.back() = static_cast<std::uint8_t>(n >> 8);
        builder.Header(100, data, n);
        expected.push_back(data);
    }
    const Bytes image = builder.Build();
    CHdrList list;
    ASSERT_TRUE(ReadImage(list, image));
    ASSERT_EQ(list.GetCount(), static_cast<std::size_t>(kEntries));

    // The position is looked up at every call and shifts once an entry before it is deleted. For
    // that reason entry 5 is deleted after the other edits.
    auto entry = [&list](std::size_t n) { return list.Entries()[n].get(); };
    // In place, grown, emptied, replaced by a vector, shrunk.
    entry(1)->data.assign(expected[1].size(), 0xAB);
    expected[1].assign(expected[1].size(), 0xAB);
    entry(2)->data.resize(40, 7);
    expected[2].resize(40, 7);
    entry(3)->data.clear();
    expected[3].clear();
    entry(4)->data = Bytes{9, 8, 7};
    expected[4] = {9, 8, 7};
    // Shrunk in its part, then grown again: the bytes past the shrunk size are the new ones.
    for (std::size_t n : {11, 12}) {
        const Bytes shorter(expected[n].begin(), expected[n].begin() + 3);
        entry(n)->data.assign(shorter.begin(), shorter.end());
        EXPECT_EQ(entry(n)->data, shorter);
        expected[n] = shorter;
    }
    // The result is the 3 kept bytes and nine 5s. At 12 bytes it is one longer than the 11 the
    // entry was read with.
    entry(11)->data.resize(12, 5);
    expected[11].resize(12, 5);
    const Bytes other(20, 0x5A);
    entry(12)->data.assign(other.begin(), other.end());
    expected[12] = other;
    entry(10)->data.resize(4);
    expected[10].resize(4);
    ASSERT_TRUE(list.DeleteEntry(entry(5)));
    expected.erase(expected.begin() + 5);
    // A failed ASSERT_EQ leaves the lambda but not the test. Each stage therefore stops at its
    // first wrong entry, and later stages still run.
    auto check = [&expected](const CHdrList& l, const char* stage) {
        ASSERT_EQ(l.GetCount(), expected.size()) << stage;
        for (std::size_t n = 0; n < expected.size(); ++n)
            ASSERT_EQ(l.Entries()[n]->data, expected[n]) << stage << ", entry " << n;
    };
    check(list, "edited");

    // A copy writes into bytes of its own.
    CHdrList copy(list);
    // After the deletion, position 6 holds the entry read as number 7, which has 7 bytes, so byte
    // 0 exists.
    copy.Entries()[6]->data[0] = 0xEE;
    check(list, "after a write into the copy");
    EXPECT_EQ(copy.Entries()[6]->data[0], 0xEE);

    // Moved, and moved over a list holding entries of its own block.
    CHdrList moved(std::move(list));
    check(moved, "moved");
    CHdrList target;
    ASSERT_TRUE(ReadImage(target, image));
    target = std::move(moved);
    check(target, "move-assigned");
    // The copied entry has to outlive the list's entries with bytes of its own, as it is compared
    // after they are deleted.
    const sHdrEntry taken = *target.Entries()[7];
    target.DeleteAllEntries();
    EXPECT_EQ(taken.data, expected[7]);

    // Refilled in another order: same sizes reuse the block in place, others get their own.
    ASSERT_TRUE(ReadImage(target, image));
    expected.clear();
    target.ClearForRefill();
    // Sizes now run from 0 to 10 in another order. The first add, n = 8999, brings 62993 % 11 = 7
    // bytes for a place whose entry was read with none.
    for (int n = kEntries - 1; n >= 0; --n) {
        const Bytes data(static_cast<std::size_t>((n * 7) % 11), static_cast<std::uint8_t>(n + 1));
        target.AddEntry(100, static_cast<std::int32_t>(data.size()), data.data(), n);
        expected.push_back(data);
    }
    target.ReleaseSpareEntries();
    check(target, "refilled");

    // A read that fails after some entries keeps their bytes.
    Bytes cut = Builder().Header(100, Bytes{1, 2, 3}).Header(100, Bytes(16, 1)).Build();
    // The first entry takes 9 + 3 + 4 = 16 bytes, so this is the size field of the second one,
    // which then runs far past the block.
    le::SetI32(cut, 4 + 8 + 16, 0x40000000);
    CHdrList partial;
    EXPECT_FALSE(ReadImage(partial, cut));
    ASSERT_EQ(partial.GetCount(), 1u);
    EXPECT_EQ(partial.Entries()[0]->data, (Bytes{1, 2, 3}));
}
