#include "database/codecs/HistoryRecords.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"
#include "database/records/HisList.h"
#include "database/records/StoredObjects.h"
#include "database/tests/CodecCases.h"
#include "database/tests/FixtureBuilder.h"

#include <gtest/gtest.h>

namespace {

using fixture::Builder;
using fixture::Bytes;
using fixture::Record;
namespace le = Zel::le;

int ReadHistory(CHisList& list, const Bytes& image)
{
    CZELFile f;
    f.OpenMemory(image);
    return list.Read(f);
}

Bytes WriteHistory(const CHisList& list)
{
    CZELFile f;
    f.OpenMemory();
    f.WriteInt32(1);
    EXPECT_EQ(list.Write(f), 35);
    return f.MemoryContent();
}

TEST(HistoryList, EmptyHistoryWritesTwentyZeroedSlots)
{
    CHisList list;
    EXPECT_EQ(ReadHistory(list, Builder().Block(33, {}).Build()), 0);
    EXPECT_EQ(list.GetUsedCount(), 0);
    const Bytes image = WriteHistory(list);
    ASSERT_EQ(image.size(), 4u + 8 + 11280);
    EXPECT_EQ(le::I32(image, 8), 11280);
    EXPECT_EQ(std::count(image.begin() + 12, image.end(), 0), 11280);
}

TEST(HistoryList, CurrentBlockRoundTripsAndOldBlockIsConverted)
{
    const Bytes image = fixture::CurrentTemplate();
    CHisList list;
    EXPECT_EQ(ReadHistory(list, image), 35);
    EXPECT_EQ(list.GetUsedCount(), 1);
    EXPECT_EQ(list.GetEntry(2).User(), "surveyor");
    EXPECT_EQ(list.GetEntry(2).FirstTime().wYear, 2024);
    const Bytes written = WriteHistory(list);
    CZELFile a, b;
    a.OpenMemory(image);
    b.OpenMemory(written);
    ASSERT_TRUE(a.FindBlock(35));
    ASSERT_TRUE(b.FindBlock(35));
    const auto pa = a.GetPosition(), pb = b.GetPosition();
    EXPECT_TRUE(std::equal(image.begin() + static_cast<long>(pa), image.begin() + static_cast<long>(pa) + 8 + 11280,
                           written.begin() + static_cast<long>(pb)));

    CHisList old;
    EXPECT_EQ(ReadHistory(old, fixture::OldGenerationTemplate()), 8);
    const sHisEntry& slot = old.GetEntry(3);
    EXPECT_EQ(slot.Version(), 0);
    EXPECT_EQ(slot.Action(), 3);
    EXPECT_EQ(slot.Key(), 11);
    EXPECT_EQ(slot.Comment(), "abc");
    EXPECT_EQ(slot.FirstTime(), slot.LastTime());
}

TEST(HistoryList, SlotsOutsideTheActionsAreDropped)
{
    Bytes block = fixture::Concat({Record(564).I32(4, 0), Record(564).I32(4, 20), Record(564).I32(0, 1).I32(4, 5)});
    // A short tail ends the loop.
    block.resize(block.size() + 100, 0xEE);
    CHisList list;
    ASSERT_EQ(ReadHistory(list, Builder().Block(35, block).Build()), 35);
    EXPECT_EQ(list.GetUsedCount(), 1);
    EXPECT_EQ(list.GetEntry(5).Version(), 1);
    EXPECT_THROW(list.GetEntry(20), std::invalid_argument);
    EXPECT_THROW(list.GetEntry(-1), std::invalid_argument);
}

TEST(HistoryList, StampingKeepsTheFirstTimeAndCountsOnce)
{
    CHisList list;
    SYSTEMTIME early{2001, 1, 1, 1, 0, 0, 0, 0};
    list.SetEntry(2, 1, &early);
    list.SetEntry(2, 2);
    list.SetEntry(2, 3);
    EXPECT_EQ(list.GetUsedCount(), 1);
    EXPECT_EQ(list.GetEntry(2).FirstTime(), early);
    EXPECT_GE(list.GetEntry(2).LastTime().wYear, 2024);
    EXPECT_EQ(list.GetEntry(2).Key(), 3);

    list.SetEntry(20, 1);
    list.SetEntry(0, 1);
    EXPECT_EQ(list.GetUsedCount(), 1);

    const std::string user = "J\xC3\xBCrgen \xE2\x82\xAC \xE4\xB8\xAD";  // Jürgen € 中
    const std::string comment(400, 'x');
    list.SetTexts(4, &user, &comment);
    EXPECT_EQ(list.GetUsedCount(), 2);
    EXPECT_EQ(list.GetEntry(4).User(), "J\xC3\xBCrgen \xE2\x82\xAC ?");
    EXPECT_EQ(list.GetEntry(4).Comment(), std::string(259, 'x'));
    EXPECT_EQ(list.GetEntry(4).bytes[44 + 1], 0xFC);  // the user text starts at 44
    list.SetTexts(6, nullptr);
    EXPECT_EQ(list.GetUsedCount(), 2);
    list.ClearEntry(4);
    EXPECT_EQ(list.GetUsedCount(), 1);
    EXPECT_EQ(list.GetEntry(4), sHisEntry{});
}

// The used count is the number of slots holding an entry: a slot read with a
// version other than 1, or read twice, counts once, also when a save stamps it.
// Before, such a slot counted again at each stamp and the count changed from
// save to save.
TEST(HistoryList, UsedCountCountsEachSlotOnce)
{
    const Bytes block = fixture::Concat(
        {Record(564).I32(0, 69).I32(4, 2), Record(564).I32(0, 1).I32(4, 3), Record(564).I32(0, 1).I32(4, 3).I32(8, 7)});
    CHisList list;
    ASSERT_EQ(ReadHistory(list, Builder().Block(35, block).Build()), 35);
    EXPECT_EQ(list.GetUsedCount(), 2);
    EXPECT_EQ(list.GetEntry(3).Key(), 7) << "the later record of an action wins";
    const SYSTEMTIME now{2024, 5, 3, 17, 12, 30, 45, 0};
    list.SetEntry(CHisList::kSaveAction, 0, &now, false);
    list.SetEntry(CHisList::kSaveAction, 0, &now, true);
    EXPECT_EQ(list.GetUsedCount(), 2);
    EXPECT_EQ(list.GetEntry(2).Version(), 1);

    CHisList again;
    ASSERT_EQ(ReadHistory(again, WriteHistory(list)), 35);
    EXPECT_EQ(again.GetUsedCount(), 2);
    again.SetEntry(CHisList::kSaveAction, 0, &now, true);
    EXPECT_EQ(WriteHistory(again), WriteHistory(list));

    again.ClearEntry(3);
    EXPECT_EQ(again.GetUsedCount(), 1);
}

struct Settings : Zel::ISerializable {
    std::int32_t value = 0;
    std::string name;
    void serialize_to(Zel::IArchive& ar) const override { ar.write_int32(1).write_int32(value).write_string(name); }
    void serialize_from(Zel::IArchive& ar) override
    {
        std::int32_t version = 0;
        ar.read_int32(version);
        if (version != 1)
            ar.raise_error(Zel::kArchiveErrorRead, "Unsupported version in Settings::serialize_from");
        ar.read_int32(value).read_string(name);
    }
};

TEST(StoredObjects, SerializedBlockRoundTripAndBadBlocks)
{
    CZELFile f;
    f.OpenMemory();
    f.WriteInt32(1);
    Settings s;
    s.value = 42;
    s.name = "adcp";
    ASSERT_TRUE(WriteSerializedBlock(f, 41, s));
    Settings back;
    ASSERT_TRUE(ReadSerializedBlock(f, 41, back));
    EXPECT_EQ(back.value, 42);
    EXPECT_EQ(back.name, "adcp");
    EXPECT_FALSE(ReadSerializedBlock(f, 44, back));

    Bytes truncated = f.MemoryContent();
    truncated.resize(truncated.size() - 1);
    f.OpenMemory(truncated);
    EXPECT_FALSE(ReadSerializedBlock(f, 41, back));

    f.OpenMemory(Builder().Block(41, Bytes{2, 0, 0, 0}).Build());
    EXPECT_THROW(ReadSerializedBlock(f, 41, back), Zel::IArchiveException);
    CZELFile closed;
    EXPECT_FALSE(WriteSerializedBlock(closed, 41, s));
    EXPECT_FALSE(ReadSerializedBlock(closed, 41, back));
}

}  // namespace

namespace {

TEST(HistoryRecords, FieldsOwnTheirBytes)
{
    using codec_cases::Number;
    using codec_cases::Text;
    using Zel::Codecs::HistorySlotRecord;
    using Zel::Codecs::OldHistoryRecord;
    codec_cases::Check<HistorySlotRecord>({
        Number("version", 0, &HistorySlotRecord::version),
        Number("action", 4, &HistorySlotRecord::action),
        Number("key", 8, &HistorySlotRecord::key),
        {"first", 12, 16,
         [](const HistorySlotRecord& r, Zel::le::ConstBytes b) {
             return r.first.time.wYear == Zel::le::U16(b, 12) && r.first.time.wMilliseconds == Zel::le::U16(b, 26);
         },
         [](HistorySlotRecord& r) { r.first.time.wDay ^= 0x0F0F; }},
        {"last", 28, 16,
         [](const HistorySlotRecord& r, Zel::le::ConstBytes b) { return r.last.time.wMonth == Zel::le::U16(b, 30); },
         [](HistorySlotRecord& r) { r.last.time.wSecond ^= 0x0F0F; }},
        Text("user", 44, 260, &HistorySlotRecord::user),
        Text("comment", 304, 260, &HistorySlotRecord::comment),
    });
    // The old record: its time is the same 16 bytes, at 4.
    const auto fixture = codec_cases::Fixture(OldHistoryRecord::kSize);
    const OldHistoryRecord old = OldHistoryRecord::Read(fixture);
    EXPECT_EQ(old.action, 0x04030201);
    EXPECT_EQ(old.time.time.wYear, 0x0605);
    EXPECT_EQ(old.time.time.wMilliseconds, 0x1413);
    EXPECT_EQ(old.key, 0x18171615);
    EXPECT_EQ(old.comment.size(), 76u);
}

}  // namespace
