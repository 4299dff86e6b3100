/*
 * Checks the block file layout against bytes put together by hand: a 32-bit count, then blocks of
 * an id, a size and the data. PutI32 and Image build those bytes without the code under test, so
 * an error in it cannot hide in the expected value. The file tests load such an image with
 * OpenMemory or write one with BeginBlock and EndBlock, then compare the position or the whole
 * content. One test goes through a real file on disk, and the last two cover the little-endian
 * field functions.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/codecs/ZelFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The step through uint32_t gives a negative value its two's complement bytes, lowest first: -2
// becomes FE FF FF FF.
void PutI32(Bytes& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// A file image: count, then the given blocks {id, data}.
Bytes Image(std::int32_t count, const std::vector<std::pair<std::int32_t, Bytes>>& blocks)
{
    Bytes b;
    // The count is written as given and not compared with the blocks, so tests can build files
    // that count too many or too few.
    PutI32(b, count);
    for (const auto& [id, data] : blocks) {
        PutI32(b, id);
        PutI32(b, static_cast<std::int32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

std::int32_t I32At(const Bytes& b, std::size_t off) { return Zel::le::I32(b, off); }

TEST(BlockFile, EmptyFileFindsNothingAndClearsNothing)
{
    CZELFile f;
    f.OpenMemory(Image(0, {}));
    sBlockHeader h;
    EXPECT_FALSE(f.GetFirstBlockHeader(h));
    for (std::int32_t id : {0, 1, 33, 44})
        EXPECT_FALSE(f.FindBlock(id));
    EXPECT_EQ(f.GetPosition(), 0u);
    // Clearing must not write when there is nothing to clear: the four count bytes are compared
    // below.
    f.ClearBlocksOfType(0);
    f.ClearBlocksExceptEvents();
    EXPECT_EQ(f.MemoryContent(), Image(0, {}));
}

TEST(BlockFile, FindTakesFirstOfDuplicatesAndSeesRetiredBlocks)
{
    CZELFile f;
    // The blocks start at 4 (8 + 2 bytes), 14 (8 + 3), 25 (8 + 1) and 34.
    f.OpenMemory(Image(4, {{5, {1, 2}}, {0, {9, 9, 9}}, {33, {7}}, {33, {8, 8}}}));
    ASSERT_TRUE(f.FindBlock(33));
    // The position is that of the header, not of the data, so ReadBlockHeader can follow at once.
    EXPECT_EQ(f.GetPosition(), 4u + 10 + 11);
    sBlockHeader h;
    ASSERT_TRUE(f.ReadBlockHeader(h));
    // Size 1 tells the first block 33 from the second, which holds two bytes.
    EXPECT_EQ(h.size, 1);
    ASSERT_TRUE(f.FindBlock(0));
    EXPECT_EQ(f.GetPosition(), 14u);
    EXPECT_FALSE(f.FindBlock(7));
    // A search that finds no match ends at position 0, not where the last find left it.
    EXPECT_EQ(f.GetPosition(), 0u);
}

TEST(BlockFile, CountAboveLimitIsRefusedBySearchOnly)
{
    CZELFile f;
    f.OpenMemory(Image(10001, {{33, {1}}}));
    EXPECT_FALSE(f.FindBlock(33));
    // The search stops right behind the count, hence 4, while GetBlockCount still reports the
    // stored number. 10000 is the largest count a search accepts, even when the file holds just
    // one block.
    EXPECT_EQ(f.GetPosition(), 4u);
    EXPECT_EQ(f.GetBlockCount(), 10001);
    f.OpenMemory(Image(10000, {{33, {1}}}));
    EXPECT_TRUE(f.FindBlock(33));
}

TEST(BlockFile, WalkSeesOnlyCountedBlocksAndRecountRepairs)
{
    CZELFile f;
    // The count says 2 but three blocks are stored, so block 40 stays out of reach until the
    // recount.
    f.OpenMemory(Image(2, {{5, {1}}, {0, {2, 2}}, {40, {}}}));
    std::vector<std::int32_t> ids;
    const std::int32_t n = f.GetBlockCount();
    sBlockHeader h;
    for (std::int32_t i = 0; i < n; ++i) {
        // GetNextBlockHeader goes on from the block read before, so a walk has to begin with
        // GetFirstBlockHeader.
        if (!(i == 0 ? f.GetFirstBlockHeader(h) : f.GetNextBlockHeader(h)))
            break;
        ids.push_back(h.id);
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{5, 0}));
    EXPECT_FALSE(f.FindBlock(40));
    // A position in the middle of the count field shows that RecountBlocks returns to where it was
    // called.
    f.Seek(3, Zel::File::begin);
    f.RecountBlocks();
    EXPECT_EQ(f.GetPosition(), 3u);
    EXPECT_EQ(f.GetBlockCount(), 3);
    EXPECT_TRUE(f.FindBlock(40));
}

TEST(BlockFile, BeginEndBlockWritesHeaderAndLeavesPositionBehindData)
{
    CZELFile f;
    f.OpenMemory();
    f.WriteInt32(2);
    std::uint64_t start = f.BeginBlock();
    f.EndBlock(start, 0, 31);
    EXPECT_EQ(f.GetPosition(), 12u);
    start = f.BeginBlock();
    const std::uint8_t data[] = {1, 2, 3};
    f.Write(data, 3);
    // BeginBlock returns the start of the data, behind the 8 bytes kept for the header: 23 - 20 =
    // 3 is the size without the header.
    f.EndBlock(start, f.GetPosition() - start, 33);
    EXPECT_EQ(f.GetPosition(), 23u);
    EXPECT_EQ(f.MemoryContent(), Image(2, {{31, {}}, {33, {1, 2, 3}}}));
}

TEST(BlockFile, ClearingRetiresBlocksInPlace)
{
    const Bytes original = Image(4, {{7, {1}}, {33, {2, 2}}, {15, {3}}, {33, {4}}});
    CZELFile f;
    f.OpenMemory(original);
    // Retiring sets the id to 0 and leaves size and data, so no block moves and the length stays
    // the same.
    f.ClearBlocksOfType(33);
    Bytes expected = Image(4, {{7, {1}}, {0, {2, 2}}, {15, {3}}, {0, {4}}});
    EXPECT_EQ(f.MemoryContent(), expected);
    f.OpenMemory(original);
    // For this image the result is the same as above: blocks 7 and 15 are spared, both blocks 33
    // are retired.
    f.ClearBlocksExceptEvents();
    expected = Image(4, {{7, {1}}, {0, {2, 2}}, {15, {3}}, {0, {4}}});
    EXPECT_EQ(f.MemoryContent(), expected);
}

TEST(BlockFile, CopyBlockCopiesHeaderAndDataAndRefusesTruncatedBlocks)
{
    CZELFile src;
    src.OpenMemory(Image(2, {{31, {}}, {33, {5, 6, 7}}}));
    Zel::File dst;
    dst.OpenMemory();
    EXPECT_TRUE(src.CopyBlock(&dst, 31));
    EXPECT_TRUE(src.CopyBlock(&dst, 33));
    EXPECT_FALSE(src.CopyBlock(&dst, 12));
    EXPECT_FALSE(src.CopyBlock(nullptr, 33));
    Bytes expected = Image(0, {{31, {}}, {33, {5, 6, 7}}});
    // A copied block has no count in front, so the four count bytes of the image are cut off.
    expected.erase(expected.begin(), expected.begin() + 4);
    EXPECT_EQ(dst.MemoryContent(), expected);

    // A block claiming 2 GiB in a tiny file is refused before anything is allocated.
    Bytes bad = Image(1, {{33, {1}}});
    // Bytes 8 to 11 are the size field, behind the count and the id; FF FF FF 7F is 2147483647.
    bad[8] = 0xFF, bad[9] = 0xFF, bad[10] = 0xFF, bad[11] = 0x7F;
    src.OpenMemory(bad);
    dst.OpenMemory();
    EXPECT_FALSE(src.CopyBlock(&dst, 33));
    EXPECT_TRUE(dst.MemoryContent().empty());
}

TEST(BlockFile, BlocksAfterEventsAreCollectedWithTheirHeaders)
{
    CZELFile f;
    // Collecting starts behind block 7. Block 33 is left out, and block 16 without data still
    // gives its 8 header bytes.
    f.OpenMemory(Image(4, {{33, {1}}, {7, {2}}, {13, {3, 3}}, {16, {}}}));
    std::vector<Bytes> blocks;
    ASSERT_TRUE(f.ReadBlocksAfterEvents(blocks));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], (Bytes{13, 0, 0, 0, 2, 0, 0, 0, 3, 3}));
    EXPECT_EQ(blocks[1], (Bytes{16, 0, 0, 0, 0, 0, 0, 0}));

    f.OpenMemory(Image(1, {{33, {1}}}));
    EXPECT_FALSE(f.ReadBlocksAfterEvents(blocks));
    // The vector still held two blocks from the call before, so a failed call must empty it.
    EXPECT_TRUE(blocks.empty());

    Bytes truncated = Image(2, {{7, {}}, {13, {1, 2, 3, 4}}});
    // The last block announces 4 bytes and has 2. That throws, while a file without block 7 only
    // returns false.
    truncated.resize(truncated.size() - 2);
    f.OpenMemory(truncated);
    EXPECT_THROW(f.ReadBlocksAfterEvents(blocks), Zel::FileException);
}

TEST(BlockFile, ChainedRecordsLinkForward)
{
    CZELFile f;
    f.OpenMemory();
    f.WriteInt32(1);
    const std::uint64_t base = f.BeginBlock();
    // -1 means that no record is written yet. WriteChainedRecord updates both, as offsets from
    // base.
    std::int32_t first = -1, last = -1;
    Bytes rec(12, 0);
    Zel::le::SetI32(rec, 0, -1);
    for (int i = 0; i < 3; ++i) {
        rec[4] = static_cast<std::uint8_t>(i);
        f.WriteChainedRecord(rec.data(), rec.size(), first, last, base);
        if (i == 0) {
            EXPECT_EQ(first, 0);
            EXPECT_EQ(last, 0);
        }
    }
    f.EndBlock(base, f.GetPosition() - base, 7);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 24);
    const Bytes& b = f.MemoryContent();
    // The data starts at 12, so the next fields lie at 12, 24 and 36. Writing a record also sets
    // the link of the one before it, which was -1 until then.
    EXPECT_EQ(I32At(b, 12), 12);
    EXPECT_EQ(I32At(b, 24), 24);
    EXPECT_EQ(I32At(b, 36), -1);
}

TEST(BlockFile, VersionInformationAndBlockNames)
{
    CZELFile f;
    f.OpenMemory(Image(1, {{26, {0x2A, 0, 0, 0}}}));
    EXPECT_EQ(f.GetVersionInformation(), 42);
    f.OpenMemory(Image(1, {{33, {1}}}));
    // Without a block 26 the version is 0, not an error.
    EXPECT_EQ(f.GetVersionInformation(), 0);
    EXPECT_EQ(CZELFile::GetBlockTypeName(0), "Unused block type");
    EXPECT_EQ(CZELFile::GetBlockTypeName(33), "Header Definitions");
    EXPECT_EQ(CZELFile::GetBlockTypeName(44), "Tide Definitions");
    EXPECT_EQ(CZELFile::GetBlockTypeName(45), "Unknown block type");
    EXPECT_EQ(CZELFile::GetBlockTypeName(-1), "Unknown block type");
}

TEST(BlockFile, DiskFileRaisesFileExceptionsAndRoundTrips)
{
    const auto dir = std::filesystem::temp_directory_path() / ("blockfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "t.db").string();
    {
        CZELFile f(path, Zel::File::modeCreate | Zel::File::modeReadWrite);
        f.WriteInt32(1);
        const auto start = f.BeginBlock();
        const std::uint8_t data[] = {9, 8};
        f.Write(data, 2);
        f.EndBlock(start, 2, 35);
        f.Close();
    }
    CZELFile f(path, Zel::File::modeRead);
    // 4 bytes of count, 8 of header and 2 of data.
    EXPECT_EQ(f.GetLength(), 14u);
    EXPECT_TRUE(f.FindBlock(35));
    EXPECT_EQ(f.GetFileTitle(), "t.db");
    EXPECT_THROW(f.Write("x", 1), Zel::FileException);
    EXPECT_THROW(f.Seek(-1, Zel::File::begin), Zel::FileException);
    f.Close();
    try {
        CZELFile missing((dir / "none.db").string(), Zel::File::modeRead);
        FAIL();
    } catch (const Zel::FileException& e) {
        EXPECT_EQ(e.GetCause(), Zel::FileException::fileNotFound);
    }
    std::filesystem::remove_all(dir);
}

TEST(LittleEndian, FieldsAreCheckedAgainstTheRecord)
{
    Bytes r(10, 0);
    // An odd offset is allowed: the double takes bytes 1 to 8.
    Zel::le::SetF64(r, 1, 1.5);
    EXPECT_EQ(Zel::le::F64(r, 1), 1.5);
    // Offset 6 is the last place for four bytes in a record of ten; 7 throws below.
    Zel::le::SetI32(r, 6, -2);
    EXPECT_EQ(r[6], 0xFE);
    EXPECT_EQ(r[9], 0xFF);
    EXPECT_THROW(Zel::le::I32(r, 7), std::out_of_range);
    EXPECT_THROW(Zel::le::SetI16(r, 9, 1), std::out_of_range);
    Zel::le::SetRawText(r, 0, 4, "abcdef");
    // The field is four bytes wide and the last one is kept for the closing zero.
    EXPECT_EQ(Zel::le::RawText(r, 0, 4), "abc");
}

TEST(LittleEndian, SystemTimeIsEightLittleEndianWords)
{
    Bytes r(20, 0);
    const SYSTEMTIME t{2024, 5, 5, 12, 23, 59, 58, 999};
    Zel::le::SetSystemTime(r, 4, t);
    EXPECT_EQ(r[4], 0xE8);  // 2024 = 0x07E8
    EXPECT_EQ(r[5], 0x07);
    EXPECT_EQ(Zel::le::U16(r, 4 + 6), 12);  // day after the day of week
    EXPECT_EQ(Zel::le::U16(r, 4 + 14), 999);
    EXPECT_EQ(Zel::le::SystemTime(r, 4), t);
    // Eight words need 16 bytes: 4 + 16 fills the record of 20 exactly, 5 + 16 does not fit.
    EXPECT_THROW(Zel::le::SystemTime(r, 5), std::out_of_range);
    EXPECT_THROW(Zel::le::SetSystemTime(r, 5, t), std::out_of_range);
}

}  // namespace
