#include "platform/File.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace Zel {
namespace {

class BufferedFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("file-buffer-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "data.bin").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::uint8_t> OnDisk() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::vector<std::uint8_t> Pattern(std::size_t size, unsigned salt)
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 31 + salt) % 251);
        return bytes;
    }

    void MixedSequence(bool writeBehind);

    std::filesystem::path dir;
    std::string path;
};

// The same sequence of calls on a disk file and on a memory file gives the same
// answers and the same bytes; sizes run from single bytes to several buffers. Written
// behind (the disk writes started a MiB at a time, past seeks back), the bytes are the same.
TEST_F(BufferedFile, MixedSequenceMatchesAMemoryFile)
{
    for (const bool behind : {false, true})
        MixedSequence(behind);
}

void BufferedFile::MixedSequence(bool writeBehind)
{
    SCOPED_TRACE(writeBehind ? "written behind" : "written on close");
    File disk(path, File::modeCreate | File::modeReadWrite);
    disk.WriteBehind(writeBehind);
    File memory;
    memory.OpenMemory();
    std::mt19937 random(20261217);
    const std::size_t sizes[] = {1, 2, 4, 8, 13, 100, 4096, 65535, 65536, 65537, 150000};
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::size_t size = sizes[random() % std::size(sizes)];
        switch (random() % 7) {
        case 0:
        case 1: {
            const auto bytes = Pattern(size, static_cast<unsigned>(step));
            disk.Write(bytes.data(), bytes.size());
            memory.Write(bytes.data(), bytes.size());
            break;
        }
        case 2:
        case 3: {
            std::vector<std::uint8_t> a(size), b(size);
            const std::size_t na = disk.Read(a.data(), size);
            ASSERT_EQ(na, memory.Read(b.data(), size));
            ASSERT_TRUE(std::equal(a.begin(), a.begin() + na, b.begin()));
            break;
        }
        case 4: {
            const auto length = static_cast<std::int64_t>(memory.GetLength());
            const std::int64_t to = static_cast<std::int64_t>(random() % (length + 20));
            const auto from = static_cast<File::SeekPosition>(random() % 3);
            const std::int64_t target = from == File::begin     ? to
                                        : from == File::current ? to - static_cast<std::int64_t>(memory.GetPosition())
                                                                : to - length;
            ASSERT_EQ(disk.Seek(target, from), memory.Seek(target, from));
            break;
        }
        case 5:
            if (random() % 4 == 0) {
                const std::uint64_t length = random() % (memory.GetLength() + 100);
                disk.SetLength(length);
                memory.SetLength(length);
            }
            break;
        default:
            if (random() % 4 == 0)
                disk.Flush();
            break;
        }
        ASSERT_EQ(disk.GetPosition(), memory.GetPosition());
        ASSERT_EQ(disk.GetLength(), memory.GetLength());
    }
    disk.Close();
    EXPECT_EQ(OnDisk(), memory.MemoryContent());
}

TEST_F(BufferedFile, ReadsAcrossTheBufferBoundaryAndSeeksBack)
{
    const auto bytes = Pattern(200000, 7);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    File f(path, File::modeRead);
    std::vector<std::uint8_t> got;
    std::uint8_t chunk[7];
    for (std::size_t n; (n = f.Read(chunk, sizeof chunk)) > 0;)
        got.insert(got.end(), chunk, chunk + n);
    EXPECT_EQ(got, bytes);

    // Back into the region read last, then to just before the first boundary.
    std::uint8_t piece[40];
    for (const std::uint64_t at : {199990u, 65530u, 131050u, 10u}) {
        SCOPED_TRACE(at);
        ASSERT_EQ(f.Seek(static_cast<std::int64_t>(at), File::begin), at);
        const std::size_t n = f.Read(piece, sizeof piece);
        ASSERT_EQ(n, std::min<std::size_t>(sizeof piece, bytes.size() - at));
        EXPECT_TRUE(std::equal(piece, piece + n, bytes.begin() + static_cast<std::ptrdiff_t>(at)));
        EXPECT_EQ(f.GetPosition(), at + n);
    }
    EXPECT_EQ(f.Seek(-5, File::current), 45u);
    EXPECT_EQ(f.Read(piece, 1), 1u);
    EXPECT_EQ(piece[0], bytes[45]);
}

TEST_F(BufferedFile, PendingWritesAreSeenByReadsAndLength)
{
    File f(path, File::modeCreate | File::modeReadWrite);
    f.Write("header", 6);
    f.Write("body", 4);
    EXPECT_EQ(f.GetLength(), 10u);
    EXPECT_EQ(f.GetPosition(), 10u);
    f.SeekToBegin();
    char buf[16] = {};
    ASSERT_EQ(f.Read(buf, sizeof buf), 10u);
    EXPECT_EQ(std::string(buf, 10), "headerbody");

    // Overwrite in the middle after reading, then append past the end.
    f.Seek(2, File::begin);
    f.Write("XY", 2);
    EXPECT_EQ(f.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "er");
    f.Seek(12, File::begin);
    f.Write("!", 1);
    EXPECT_EQ(f.GetLength(), 13u);
    f.Close();
    const std::string expected("heXYerbody\0\0!", 13);
    EXPECT_EQ(OnDisk(), std::vector<std::uint8_t>(expected.begin(), expected.end()));

    // The destructor writes what is pending.
    {
        File g(path, File::modeCreate | File::modeWrite);
        g.Write("end", 3);
    }
    EXPECT_EQ(OnDisk(), (std::vector<std::uint8_t>{'e', 'n', 'd'}));
}

TEST_F(BufferedFile, WritingToAReadOnlyFileFailsAtTheWrite)
{
    std::ofstream(path) << "x";
    File f(path, File::modeRead);
    EXPECT_THROW(f.Write("y", 1), FileException);
    EXPECT_NO_THROW(f.Close());
}

class FullDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists("/dev/full"))
            TAMSORA_ORACLE_MISSING("no /dev/full");
    }
};

TEST_F(FullDevice, AWriteErrorSurfacesAtFlushOrClose)
{
    for (const bool flushFirst : {true, false}) {
        SCOPED_TRACE(flushFirst ? "Flush" : "Close");
        File f("/dev/full", File::modeWrite);
        f.Write("data", 4);
        try {
            if (flushFirst)
                f.Flush();
            else
                f.Close();
            ADD_FAILURE() << "no error";
        } catch (const FileException& e) {
            EXPECT_EQ(e.GetCause(), FileException::diskFull);
            EXPECT_EQ(e.GetFileName(), "/dev/full");
        }
        // Reported once; closing afterwards releases the file.
        EXPECT_NO_THROW(f.Close());
        EXPECT_FALSE(f.IsOpen());
    }
    // A large write fails at once, and a destructor with pending bytes does not throw.
    std::vector<std::uint8_t> big(200000, 1);
    File f("/dev/full", File::modeWrite);
    EXPECT_THROW(f.Write(big.data(), big.size()), FileException);
    f.Write("x", 1);
}

}  // namespace
}  // namespace Zel
