/*
 * Exercises the shared buffers from plain resizing up to block tables and rings, with a second
 * buffer object or a forked child acting as the other program. Layout changes need the exclusive
 * lock, so the tests take it, change the layout and check sizes, counters and contents by numbers
 * worked out from the 24-byte header and 56-byte descriptors. Some tests write raw bytes into the
 * mapped block to imitate damage, and expect an exception instead of an access outside it. The
 * fixture gives each test its own buffer name and removes the shared objects afterwards.
 */
#include "foundation/ipc/IpcBuffer.h"
#include "foundation/text/ZelTime.h"
#include "platform/tests/Deadline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace Zel {
namespace {

class IpcBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep parallel runs and neighbouring tests from
        // attaching to the same buffer.
        m_name = std::string("tamsora_test_") + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override
    {
        // POSIX shared memory outlives the process, so the objects are removed by name. A resize
        // starts a new generation with its own object, hence the loop; a test that goes past
        // generation 31 needs a higher bound.
        SharedMemoryBlock::Remove(m_name + "_MNGT");
        for (int g = 0; g < 32; ++g)
            SharedMemoryBlock::Remove(m_name + "_" + std::to_string(g));
    }
    // Runs `body` in a child process; true when it returned true.
    static bool InChild(const std::function<bool()>& body)
    {
        // A failed expectation in the child would not reach the parent's test result, so the body
        // reports through its return value, which becomes the exit code. _exit skips the exit
        // handlers and static destructors inherited from the test program; objects local to the
        // body are already destroyed by then.
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(body() ? 0 : 1);
        int status = 0;
        if (!Zel::TestSupport::WaitForChild(pid, &status)) {
            ADD_FAILURE() << "the child has not ended";
            return false;
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::string m_name;
};

TEST_F(IpcBufferTest, FirstBufferCreatesEmptyHeaderOthersAttachAndFollowResizes)
{
    MultiIPCBuffer first(m_name);
    ASSERT_TRUE(first.LockShared(1000));
    // A new buffer is just the header: 24 bytes and no descriptors.
    EXPECT_EQ(first.DataSize(), 24u);
    EXPECT_EQ(first.Generation(), 1u);
    EXPECT_EQ(first.GetBlockCount(), 0u);
    EXPECT_FALSE(first.GetTime().IsValid());
    first.Unlock();

    EXPECT_TRUE(InChild([&] {
        MultiIPCBuffer other(m_name);
        if (!other.Lock(1000) || other.GetBlockCount() != 0)
            return false;
        other.AddBlock(7, 100);
        // The pointer is fetched after AddBlock, which moves the buffer to a new generation and so
        // to another mapping; an earlier pointer would not follow.
        std::memcpy(other.GetBlockData(0), "hello", 5);
        return other.Unlock();
    }));

    // This object still maps generation 1; taking the lock is what makes it follow the child's
    // resize.
    ASSERT_TRUE(first.LockShared(1000));
    EXPECT_EQ(first.Generation(), 2u);
    ASSERT_EQ(first.GetBlockCount(), 1u);
    EXPECT_EQ(first.GetBlockId(0), 7);
    EXPECT_EQ(std::memcmp(first.GetBlockData(0), "hello", 5), 0);
    EXPECT_EQ(first.GetChangeCounter(), 2u);  // the layout change and the release after writing
    first.Unlock();
}

// A data block may shrink to nothing and grow again (fuzz/corpus/shared_memory/empty-data-block.bin).
TEST_F(IpcBufferTest, ResizeToNothingAndBack)
{
    ResizableIPCBuffer buffer(m_name);
    ASSERT_TRUE(buffer.Lock(1000));
    buffer.Resize(8);
    std::memcpy(buffer.Data(), "abcdefgh", 8);
    // With size 0 there is no mapping to point at, so Data() is null and must not be used before
    // the next growth.
    buffer.Resize(0);
    EXPECT_EQ(buffer.DataSize(), 0u);
    EXPECT_EQ(buffer.Data(), nullptr);
    buffer.Resize(4);
    ASSERT_EQ(buffer.DataSize(), 4u);
    // The common prefix of 0 and 4 bytes is empty, so the new bytes are zero and nothing of
    // "abcdefgh" comes back.
    EXPECT_EQ(std::memcmp(buffer.Data(), "\0\0\0\0", 4), 0);
    buffer.Unlock();
}

TEST_F(IpcBufferTest, AddAndRemoveBlocksMoveDataAreas)
{
    MultiIPCBuffer buffer(m_name);
    ASSERT_TRUE(buffer.Lock(-1));
    EXPECT_EQ(buffer.AddBlock(1, 100), 0u);
    EXPECT_EQ(buffer.AddBlock(2, 50, 10), 1u);
    std::memset(buffer.GetBlockData(1), 0x5A, 50);
    // 24 + 112 + 150 = 286 bytes: header, two descriptors, then the data areas of 100 and 50
    // bytes.
    EXPECT_EQ(buffer.DataSize(), 24u + 2 * 56 + 150);
    // Without a record size the block counts as one record of its full 100 bytes.
    EXPECT_EQ(buffer.GetRecordSize(0), 100u);
    EXPECT_EQ(buffer.FindBlock(2), 1u);
    // An unknown id gives the block count, here 2, so callers must compare the result with the
    // count before using it as an index.
    EXPECT_EQ(buffer.FindBlock(99), 2u);

    buffer.RemoveBlock(0);
    ASSERT_EQ(buffer.GetBlockCount(), 1u);
    EXPECT_EQ(buffer.GetBlockId(0), 2);
    // One descriptor is left, so the data part starts at 24 + 56 = 80, and the remaining area has
    // moved from data offset 100 to 0.
    EXPECT_EQ(buffer.GetBlockData(0), buffer.Data() + 24 + 56);  // data offset 0
    // The last of the 50 bytes shows that the whole area was moved, not just its start.
    EXPECT_EQ(buffer.GetBlockData(0)[49], 0x5A);
    EXPECT_THROW(buffer.GetBlockId(1), std::out_of_range);
    try {
        buffer.GetBlockSize(1);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "IPCBuffer: Invalid block index");
    }
    buffer.Unlock();
}

// Each writer's section moves the header counter as the layout operation defines it: adding counts
// itself and the release; removing and resizing count only at the release; an unchanged size nothing.
TEST_F(IpcBufferTest, HeaderChangeCounterPerLayoutOperation)
{
    struct Case {
        const char* label;
        std::function<void(MultiIPCBuffer&)> change;
        std::uint32_t step;
    };
    // The cases run in this order on one buffer and build on each other. Block ids go from 1, 2, 3
    // to 1, 2, 3, 4, then 1, 3, 4, then 1, 3. Index 1 is therefore id 3 when it grows from 60 to
    // 80 bytes, and index 0 is the ring, cut from 40 to 20 and then asked for 20 again. Moving a
    // case changes what the later ones test.
    const Case cases[] = {
        {"add a block", [](MultiIPCBuffer& b) { b.AddBlock(4, 30); }, 2},
        {"remove a middle block", [](MultiIPCBuffer& b) { b.RemoveBlock(b.FindBlock(2)); }, 1},
        {"remove the last block", [](MultiIPCBuffer& b) { b.RemoveBlock(b.GetBlockCount() - 1); }, 1},
        {"grow a block", [](MultiIPCBuffer& b) { b.ResizeBlock(1, 80, true); }, 1},
        {"shrink a ring block", [](MultiIPCBuffer& b) { b.ResizeBlock(0, 20, false); }, 1},
        {"resize to the same size", [](MultiIPCBuffer& b) { b.ResizeBlock(0, 20, false); }, 0},
        {"grow a ring record", [](MultiIPCBuffer& b) { b.AddRingRecord(0, "0123456789ab", 12); }, 1},
    };
    MultiIPCBuffer buffer(m_name);
    ASSERT_TRUE(buffer.Lock(-1));
    buffer.AddRingBlock(1, 40, 10);
    buffer.AddBlock(2, 50);
    buffer.AddBlock(3, 60);
    ASSERT_TRUE(buffer.Unlock());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(buffer.Lock(1000));
        // Read before the change and again only after the release, because the release itself may
        // count.
        const std::uint32_t before = buffer.GetChangeCounter();
        c.change(buffer);
        ASSERT_TRUE(buffer.Unlock());
        ASSERT_TRUE(buffer.LockShared(1000));
        EXPECT_EQ(buffer.GetChangeCounter() - before, c.step);
        buffer.Unlock();
    }
}

TEST_F(IpcBufferTest, RingWrapsAndGrowsRecordsKeepingThem)
{
    MultiIPCBuffer buffer(m_name);
    ASSERT_TRUE(buffer.Lock(-1));
    // 40 bytes in records of 10 make a capacity of 4.
    const auto ring = buffer.AddRingBlock(5, 40, 10);
    EXPECT_TRUE(buffer.IsRingBlock(ring));
    EXPECT_EQ(buffer.GetNewestRecordIndex(ring), 4u);  // empty: the capacity
    for (char c = 'a'; c <= 'e'; ++c) {
        const std::string record(10, c);
        buffer.AddRingRecord(ring, record.data(), 10);
    }
    // Records a to d fill slots 0 to 3 and e overwrites a in slot 0. The fill count stays at the
    // capacity of 4, the next write goes to slot 1, and the newest record is the one before it,
    // slot 0.
    EXPECT_EQ(buffer.GetFillCount(ring), 4u);
    EXPECT_EQ(buffer.GetWriteIndex(ring), 1u);
    EXPECT_EQ(buffer.GetNewestRecordIndex(ring), 0u);
    EXPECT_EQ(buffer.GetRecord(ring, 0)[0], 'e');

    const std::string head = "0123456789", tail = "XY";
    // The two parts are joined into one record of 12 bytes, too long for 10. The records grow to
    // 13 bytes, one more than the length, and the block to 4 * 13 = 52. The new record takes slot
    // 1, where b was.
    buffer.AddRingRecord(ring, head.data(), 10, tail.data(), 2);
    EXPECT_EQ(buffer.GetBlockSize(ring), 52u);
    EXPECT_EQ(buffer.GetRecordSize(ring), 13u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetRecord(ring, 1)), 12), "0123456789XY");
    // Record c now starts at byte 26 instead of 20, so growing has to move the records apart and
    // zero the added bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetRecord(ring, 2)), 10), std::string(10, 'c'));
    EXPECT_EQ(buffer.GetRecord(ring, 2)[10], 0);
    EXPECT_THROW(buffer.GetRecord(ring, 4), std::out_of_range);
    buffer.Unlock();
}

// A ring block without room for one record grows to hold it; a plain block cannot take
// ring records.
TEST_F(IpcBufferTest, RingWithoutRoomGrowsForItsFirstRecord)
{
    MultiIPCBuffer buffer(m_name);
    ASSERT_TRUE(buffer.Lock(-1));
    // Size 0 gives a capacity of 0, so there is no slot to write to until the block has grown.
    const auto ring = buffer.AddRingBlock(5, 0, 16);
    buffer.AddRingRecord(ring, "0123456789", 10);
    ASSERT_EQ(buffer.GetFillCount(ring), 1u);
    EXPECT_GE(buffer.GetBlockSize(ring), buffer.GetRecordSize(ring));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.GetRecord(ring, 0)), 10), "0123456789");
    const auto plain = buffer.AddBlock(6, 4, 4);
    // Ten bytes do not fit the 4-byte record, and a plain block is not enlarged for them.
    EXPECT_THROW(buffer.AddRingRecord(plain, "0123456789", 10), IpcBuffer::AddError);
    buffer.Unlock();
}

TEST_F(IpcBufferTest, BlockTimesRaiseTheHeaderTime)
{
    MultiIPCBuffer buffer(m_name);
    ASSERT_TRUE(buffer.Lock(-1));
    buffer.AddBlock(1, 8);
    buffer.AddBlock(2, 8);
    buffer.SetBlockTime(0, CZELTime(2024, 5, 1, 12, 0, 0.0));
    buffer.SetBlockTime(1, CZELTime(2024, 4, 1, 12, 0, 0.0));
    // The header keeps the latest block time: setting block 1 to April does not pull it back from
    // May.
    EXPECT_EQ(buffer.GetTime().DayNumber(), CZELTime(2024, 5, 1, 12, 0, 0.0).DayNumber());
    CZELTime none;
    none.SetInvalid();
    // An invalid time is accepted and reads back as day number 0.
    buffer.SetBlockTime(1, none);
    EXPECT_EQ(buffer.GetBlockTime(1).DayNumber(), 0);
    buffer.Unlock();
}

TEST_F(IpcBufferTest, WriterExcludesReadersAndReadersShare)
{
    // Two buffer objects hold separate locks, as two processes would.
    MultiIPCBuffer buffer(m_name);
    MultiIPCBuffer other(m_name);
    ASSERT_TRUE(buffer.Lock(-1));
    // flock() locks belong to the open file, not to the process, so two objects in one process do
    // exclude each other. The short time-out lets the refused attempts return instead of waiting
    // for a release that this same thread makes later.
    EXPECT_FALSE(other.LockShared(50));
    EXPECT_FALSE(other.Lock(50));
    EXPECT_FALSE(other.IsLocked());
    buffer.Unlock();
    ASSERT_TRUE(buffer.LockShared(-1));
    EXPECT_TRUE(other.LockShared(1000));
    other.Unlock();
    // One remaining reader is enough to keep a writer out.
    EXPECT_FALSE(other.Lock(50));
    buffer.Unlock();
    EXPECT_TRUE(other.Lock(1000));
    EXPECT_FALSE(other.Unlock() && other.Unlock());  // a second release finds nothing held
}

TEST_F(IpcBufferTest, DamagedCountFromAnotherProcessIsRefused)
{
    MultiIPCBuffer buffer(m_name);
    ASSERT_TRUE(buffer.Lock(-1));
    buffer.AddBlock(1, 8);
    // The count is stored at the start of the header. 200 descriptors would need 24 + 200 * 56 =
    // 11224 bytes, while this block has 24 + 56 + 8 = 88.
    buffer.Data()[0] = 200;  // a count far beyond the block
    EXPECT_THROW(buffer.GetBlockCount(), std::runtime_error);
    buffer.Data()[0] = 1;
    // Byte 48 of a descriptor starts its data offset; 100 lies outside the data part of 8 bytes.
    buffer.Data()[24 + 48] = 100;  // a data offset beyond the block
    EXPECT_THROW(buffer.GetBlockData(0), std::runtime_error);
    // The layout is put right before the release.
    buffer.Data()[24 + 48] = 0;
    buffer.Unlock();
}

// A data block shorter than the header is refused, not read past
// (fuzz/corpus/shared_memory/short-header.bin).
TEST_F(IpcBufferTest, DataBlockShorterThanTheHeaderIsRefused)
{
    MultiIPCBuffer buffer(m_name);
    ASSERT_TRUE(buffer.Lock(-1));
    // 18 bytes is less than the 24-byte header, but a plain resize does not check for that.
    buffer.Resize(18);
    buffer.Unlock();
    // Locking still succeeds on the short block; the refusal comes when the header is used.
    ASSERT_TRUE(buffer.Lock(-1));
    EXPECT_THROW(buffer.GetBlockCount(), std::runtime_error);
    EXPECT_THROW(buffer.GetChangeCounter(), std::runtime_error);
    EXPECT_THROW(buffer.GetTime(), std::runtime_error);
    EXPECT_THROW(buffer.AddBlock(1, 8), std::runtime_error);
    EXPECT_EQ(buffer.DataSize(), 18u);
    buffer.Unlock();
}

// Data areas that overlap or leave gaps cannot be moved: resizing and removing a block
// refuse such a layout and leave it as it is (fuzz/corpus/shared_memory/overlapping-data-areas.bin).
TEST_F(IpcBufferTest, DataAreasOutOfLineAreNotMoved)
{
    // In line, the second area has offset 8 and size 8 in a data part of 16 bytes. Offset 0 puts
    // it over the first area, size 4 at offset 8 leaves the last 4 bytes unused, and offset 12
    // leaves bytes 8 to 11 unused.
    const struct {
        const char* layout;
        std::uint32_t secondOffset, secondSize;
    } cases[] = {{"overlapping", 0, 8}, {"with a gap", 8, 4}, {"beyond the first", 12, 4}};
    for (const auto& c : cases) {
        MultiIPCBuffer buffer(m_name);
        ASSERT_TRUE(buffer.Lock(-1));
        // The passes share one buffer name, so blocks still there from an earlier pass are dropped
        // first.
        while (buffer.GetBlockCount() > 0)
            buffer.RemoveBlock(0);
        buffer.AddBlock(1, 8);
        buffer.AddBlock(2, 8);
        // The second descriptor follows the header and the first one, at byte 80. Its size is at
        // byte 4 and its data offset at byte 48.
        std::uint8_t* second = buffer.Data() + 24 + 56;
        std::memcpy(second + 4, &c.secondSize, 4);
        std::memcpy(second + 48, &c.secondOffset, 4);
        const std::uint32_t size = buffer.DataSize();
        // Even the last block is refused, although no area after it would have to move.
        EXPECT_THROW(buffer.ResizeBlock(1, 100, true), std::runtime_error) << c.layout;
        EXPECT_THROW(buffer.ResizeBlock(0, 2, true), std::runtime_error) << c.layout;
        EXPECT_THROW(buffer.RemoveBlock(0), std::runtime_error) << c.layout;
        // The check comes before any change, so a refused call leaves both the size and the table
        // as they were.
        EXPECT_EQ(buffer.DataSize(), size) << c.layout;
        EXPECT_EQ(buffer.GetBlockCount(), 2u) << c.layout;
        // Little-endian 8 for both size and offset restores the valid layout, which the removal
        // below needs.
        std::memcpy(second + 4, "\x08\0\0\0", 4);
        std::memcpy(second + 48, "\x08\0\0\0", 4);
        buffer.RemoveBlock(1);  // in line again
        EXPECT_EQ(buffer.GetBlockCount(), 1u) << c.layout;
        buffer.Unlock();
    }
}

TEST(SharedMemoryBlock, NamesAreSanitised)
{
    EXPECT_EQ(SharedMemoryBlock::ObjectName("a/b\\c d"), "/a_b_c_d");
    // Dots are kept characters, so ".." gets a leading underscore instead of a replacement;
    // otherwise the object would be named "/..".
    EXPECT_EQ(SharedMemoryBlock::ObjectName(".."), "/_..");
}

}  // namespace
}  // namespace Zel
