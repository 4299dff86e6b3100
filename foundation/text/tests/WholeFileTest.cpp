/*
 * Checks the reading of a whole file under a size limit, both the content returned and the exact
 * error message. The fixture creates files in a folder of its own, and Outcome turns success and
 * failure alike into one string, so a case is just a path, a limit and a text.
 */
#include "foundation/text/WholeFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The folder is named after the process id and removed with all its contents after each test, so
// the tests can use fixed file names.
class LimitedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("limited-file-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(m_folder / name, std::ios::binary) << content;
        return m_folder / name;
    }
    // The message of the error ReadLimitedFile throws, or "read: <content>".
    static std::string Outcome(const fs::path& path, std::uintmax_t limit)
    {
        // Just the reader's own error type is caught. Any other exception passes through and fails
        // the test, so it cannot pass for an expected message.
        try {
            return "read: " + Zel::ReadLimitedFile(path, limit, "a test file");
        } catch (const Zel::whole_file_error& e) {
            return e.what();
        }
    }

    fs::path m_folder;
};

TEST_F(LimitedFileTest, ReadsUpToTheLimitAndNamesTheFileAndCauseOtherwise)
{
    const fs::path text = Write("text.txt", "0123456789");
    const fs::path empty = Write("empty.txt", "");
    const fs::path big = Write("big.bin", "");
    // 3 * 1048576 + 1 = 3145729 bytes, one more than 3 MiB.
    fs::resize_file(big, (std::uintmax_t{3} << 20) + 1);  // sparse: nothing is written
    const std::string folder = m_folder.string();
    struct Case {
        fs::path path;
        std::uintmax_t limit;
        std::string outcome;
    };
    // The limit is inclusive: 10 bytes pass with a limit of 10 and fail with 9, and an empty file
    // passes with 0. The message gives the limit in the largest unit that fits it evenly, so 2048
    // reads 2 KiB and 9 stays in bytes. A folder and a missing file have causes of their own.
    const Case cases[] = {
        {text, 10, "read: 0123456789"},
        {empty, 0, "read: "},
        {text, 9, folder + "/text.txt holds 10 bytes, more than the 9 bytes of a test file"},
        {big, 3 << 20, folder + "/big.bin holds 3145729 bytes, more than the 3 MiB of a test file"},
        {big, 2048, folder + "/big.bin holds 3145729 bytes, more than the 2 KiB of a test file"},
        {m_folder, 100, folder + " is a folder"},
        {m_folder / "missing.txt", 100, folder + "/missing.txt cannot be read: No such file or directory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Outcome(c.path, c.limit), c.outcome) << c.path;
}

// What never ends (a device) or may never begin (a FIFO nobody writes to) is refused before
// it is read, so the read can neither run on nor wait.
TEST_F(LimitedFileTest, AnEndlessFileOrAPipeIsRefusedBeforeItIsRead)
{
    const std::string notRegular = " cannot be read: it is not a regular file (a pipe, a device or a socket)";
    // The limit is of no help in telling these apart: the refusal depends on the kind of file, not
    // on its size.
    EXPECT_EQ(Outcome("/dev/zero", 100000), "/dev/zero" + notRegular);
    const std::string fifo = (m_folder / "pipe").string();
    // Opening a FIFO for reading normally blocks until a writer opens it, so a reader that opened
    // it first would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(Outcome(fifo, 100000), fifo + notRegular);
}

}  // namespace
