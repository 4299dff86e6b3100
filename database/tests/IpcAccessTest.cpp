#include "database/codecs/FilterRecords.h"
#include "database/codecs/IpcRecords.h"
#include "database/file/IpcBufferAccess.h"
#include "database/file/IpcListExchange.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/lists/FiltDefList.h"
#include "database/lists/SnippetSettings.h"
#include "database/records/HdrList.h"
#include "database/tests/CodecCases.h"
#include "foundation/ipc/IpcBuffer.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

namespace le = Zel::le;

class IpcAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_name = "tamsora_dbwhole_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override
    {
        Zel::SharedMemoryBlock::Remove(m_name + "_MNGT");
        for (int g = 0; g < 64; ++g)
            Zel::SharedMemoryBlock::Remove(m_name + "_" + std::to_string(g));
    }
    std::string m_name;
};

TEST_F(IpcAccessTest, ElementsNumberedFromOneAndChecked)
{
    CIpcBufferSet writer(m_name, 1);
    EXPECT_FALSE(writer.WriteElement(1, 1, "x"));  // not locked
    ASSERT_TRUE(writer.Lock());
    const std::uint32_t sizes[2] = {8, 4};
    const std::int32_t ids[2] = {10, CIpcBufferSet::kWholeSizeBufferId};
    const std::uint32_t counts[2] = {3, 4};
    ASSERT_TRUE(writer.DefineBuffers(2, sizes, ids, counts));
    const char eight[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_TRUE(writer.WriteElement(1, 3, eight));
    EXPECT_FALSE(writer.WriteElement(1, 4, eight));
    EXPECT_FALSE(writer.WriteElement(1, 0, eight));
    EXPECT_FALSE(writer.WriteElement(3, 1, eight));
    ASSERT_TRUE(writer.SetElementCount(1, 3));
    EXPECT_EQ(writer.GetUsedBytes(1), 24);
    EXPECT_EQ(writer.GetUsedBytes(2), 16);  // whole-size buffer
    EXPECT_TRUE(writer.WriteElementResize(2, 1, "0123456789", 10));
    EXPECT_EQ(writer.GetElementSize(2), 10u);
    ASSERT_TRUE(writer.Unlock());

    CIpcBufferSet reader(m_name, 0);
    EXPECT_TRUE(reader.HasBuffers());
    ASSERT_TRUE(reader.Lock());
    char out[8] = {};
    ASSERT_TRUE(reader.ReadElement(1, 3, out));
    EXPECT_EQ(std::string(out, 8), "abcdefgh");
    EXPECT_EQ(reader.GetElementCount(1), 3);
    EXPECT_FALSE(reader.WriteElement(1, 1, eight));  // opened for reading
    reader.Unlock();
    EXPECT_EQ(ProbeBufferSet(m_name), 2);
}

// Copies of no bytes touch no memory: an empty buffer or a size of 0 with no destination
// (fuzz/corpus/shared_memory/copy-out-of-empty-buffer.bin).
TEST_F(IpcAccessTest, CopiesOfNothingNeedNoMemory)
{
    CIpcBufferSet set(m_name, 1);
    ASSERT_TRUE(set.Lock());
    const std::uint32_t sizes[2] = {4, 4};
    const std::int32_t ids[2] = {1, 2};
    const std::uint32_t counts[2] = {0, 2};
    ASSERT_TRUE(set.DefineBuffers(2, sizes, ids, counts));
    EXPECT_TRUE(set.CopyOut(1, nullptr, 16));
    EXPECT_TRUE(set.CopyOut(2, nullptr, 0));
    EXPECT_TRUE(set.CopyAt(1, 0, nullptr, 16));
    EXPECT_TRUE(set.CopyAt(2, 8, nullptr, 4));
    EXPECT_FALSE(set.CopyAt(2, 9, "x", 1));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(set.ReadBytes(1, bytes));
    EXPECT_TRUE(bytes.empty());
    set.Unlock();
}

TEST_F(IpcAccessTest, ListsRoundTripWithoutPointers)
{
    CIpcBufferSet set(m_name, 1);
    ASSERT_TRUE(set.Lock());
    const std::uint32_t sizes[3] = {1, 1, 1};
    const std::int32_t ids[3] = {1, 2, 3};
    const std::uint32_t counts[3] = {1, 1, 1};
    ASSERT_TRUE(set.DefineBuffers(3, sizes, ids, counts));

    CHdrList header;
    header.AddEntry(151, 8);
    header.AddEntry(100, 3, "abc", 77);
    ASSERT_TRUE(SaveHdrListToIpcBuffer(header, set, 1));
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(set.ReadBytes(1, image));
    ASSERT_EQ(image.size(), 2 * kIpcHeaderEntrySize + 8 + 3);
    EXPECT_EQ(le::U32(image, 0), 0u);  // the data pointer's place stays zero
    CHdrList back;
    ASSERT_TRUE(LoadHdrListFromIpcBuffer(back, set, 1));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.Entries()[1]->link, 77);
    EXPECT_EQ(back.Entries()[1]->data, (std::vector<std::uint8_t>{'a', 'b', 'c'}));

    // A damaged size in the shared image is refused, nothing appended.
    le::SetI32(image, 8, 1 << 30);
    ASSERT_TRUE(set.WriteBytes(1, image, 2));
    CHdrList damaged;
    EXPECT_FALSE(LoadHdrListFromIpcBuffer(damaged, set, 1));
    EXPECT_EQ(damaged.GetCount(), 0u);

    CSnippetSettingsArray snippets;
    snippets.items.resize(2);
    snippets.items[1].keyId = 9;
    ASSERT_TRUE(SaveSnippetsToIpcBuffer(snippets, set, 2));
    CSnippetSettingsArray snippetsBack;
    ASSERT_TRUE(LoadSnippetsFromIpcBuffer(snippetsBack, set, 2));
    EXPECT_EQ(snippetsBack, snippets);

    CFiltDefList filters;
    PosFilterRecord r;
    InitPositionFilter(r);
    Zel::Codecs::PositionFilterRecord keys = Zel::Codecs::PositionFilterRecord::Read(r.bytes);
    keys.key1 = 1;
    keys.key2 = 2;
    keys.WriteTo(r.bytes);
    filters.Add(r);
    ASSERT_TRUE(filters.ExportRecords(set, 3));
    CFiltDefList filtersBack;
    ASSERT_TRUE(filtersBack.ImportRecords(set, 3));
    EXPECT_EQ(filtersBack.Compare(filters), 0);

    // An image shorter than the element size is refused and the buffer keeps its records.
    const std::vector<std::uint8_t> whole(PosFilterRecord::kSize, 7), cut(PosFilterRecord::kSize - 1, 7);
    EXPECT_FALSE(set.WriteRecords(3, {whole, cut}, PosFilterRecord::kSize));
    CFiltDefList kept;
    ASSERT_TRUE(kept.ImportRecords(set, 3));
    EXPECT_EQ(kept.Compare(filters), 0);
    set.Unlock();
}

}  // namespace

namespace {

TEST(IpcRecords, FieldsOwnTheirBytes)
{
    using codec_cases::Number;
    using Zel::Codecs::IpcHeaderEntry;
    codec_cases::Check<IpcHeaderEntry>({
        Number("recordId", 4, &IpcHeaderEntry::recordId),
        Number("size", 8, &IpcHeaderEntry::size),
        Number("link", 12, &IpcHeaderEntry::link),
        Number("secondLink", 16, &IpcHeaderEntry::secondLink),
        Number("filePosition", 20, &IpcHeaderEntry::filePosition),
        Number("flag", 24, &IpcHeaderEntry::flag),
    });
    using Zel::Codecs::IpcOutputDefinition;
    codec_cases::Check<IpcOutputDefinition>(codec_cases::Elements("values", 0, &IpcOutputDefinition::values));
}

}  // namespace
