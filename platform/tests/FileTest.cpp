/*
 * Exercises File first on real files in a scratch folder and then on a buffer in memory, and
 * expects the same seek, read and resize behaviour from both. The disk cases run through a fixture
 * that makes the folder before the test body and deletes it afterwards. Failures are seen in two
 * ways: Open fills in an error object, while the constructor and later operations throw.
 */
#include "platform/File.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace Zel {
namespace {

class FileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("file-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FileOnDisk, ReadsWritesSeeksAndTruncates)
{
    const std::string path = (dir / "data.bin").string();
    {
        File f(path, File::modeCreate | File::modeReadWrite);
        f.Write("abcdef", 6);
        EXPECT_EQ(f.GetLength(), 6u);
        // Offsets from the end are negative going back: 6 - 2 gives position 4, so two bytes are
        // left to read.
        EXPECT_EQ(f.Seek(-2, File::end), 4u);
        char buf[8] = {};
        EXPECT_EQ(f.Read(buf, 8), 2u);  // a short read at the end is no error
        EXPECT_EQ(std::string(buf, 2), "ef");
        EXPECT_EQ(f.Read(buf, 8), 0u);
        f.SetLength(3);
        EXPECT_EQ(f.GetLength(), 3u);
        f.Flush();
    }
    // modeNoTruncate keeps the content.
    File keep(path, File::modeCreate | File::modeNoTruncate | File::modeReadWrite);
    EXPECT_EQ(keep.GetLength(), 3u);
    EXPECT_EQ(keep.GetFileTitle(), "data.bin");
    keep.Close();
    EXPECT_FALSE(keep.IsOpen());
    char c;
    EXPECT_THROW(keep.Read(&c, 1), FileException);
}

TEST_F(FileOnDisk, OpenFailuresNameTheirCause)
{
    File f;
    FileException error(FileException::none, 0, "", "");
    EXPECT_FALSE(f.Open((dir / "missing" / "x").string(), File::modeRead, &error));
    EXPECT_EQ(error.GetCause(), FileException::fileNotFound);
    EXPECT_FALSE(f.Open(dir.string(), File::modeRead, &error));
    EXPECT_EQ(error.GetCause(), FileException::accessDenied);
    EXPECT_THROW(File((dir / "none").string(), File::modeRead), FileException);
}

TEST(MemoryFile, BehavesLikeAFile)
{
    File f;
    f.OpenMemory({1, 2, 3});
    EXPECT_EQ(f.Seek(5, File::begin), 5u);
    // Writing past the end fills the gap with zeros: three bytes, position 5, so bytes 3 and 4
    // become 0.
    f.Write("\x09", 1);
    EXPECT_EQ(f.MemoryContent(), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 9}));
    EXPECT_THROW(f.Seek(-7, File::current), FileException);
    // The rejected seek to 6 - 7 = -1 must leave the position where the write ended.
    EXPECT_EQ(f.GetPosition(), 6u);
    f.SetLength(2);
    f.SeekToBegin();
    std::uint8_t b[4] = {};
    EXPECT_EQ(f.Read(b, 4), 2u);
}

}  // namespace
}  // namespace Zel
