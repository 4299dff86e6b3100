/*
 * Feeds byte strings through string streams to check mark detection, UTF-16 conversion and the
 * refusals of ReadTextStream. ReadTextFile is covered here only for paths that cannot be read as
 * files.
 */
#include "foundation/json/TextFile.h"

#include "foundation/text/FileOpenError.h"
#include "tamsora/TestPaths.h"

#include <gtest/gtest.h>

#include <sstream>

using Zel::ReadTextStream;

namespace {

std::string Read(const std::string& bytes)
{
    std::istringstream in(bytes);
    return ReadTextStream(in);
}

}  // namespace

TEST(ReadTextStream, MarksAndEncodings)
{
    struct Case {
        std::string bytes;
        std::string expected;
    };
    // Strings with zero bytes pass an explicit length, because construction from a plain literal
    // would stop at the first zero. The mark before "abc" is a separate literal since a, b and c
    // are hex digits and would extend the escape. Unmarked bytes such as \xFF come back unchanged
    // even though they are not valid UTF-8.
    const Case cases[] = {
        {"", ""},
        {"x", "x"},
        {"\xFF", "\xFF"},
        {"plain \xE9 bytes", "plain \xE9 bytes"},
        {"\xEF\xBB\xBF"
         "abc",
         "abc"},
        {"\xEF\xBB\xBF", ""},
        {std::string("\xFE\xFF\x00\x41", 4), "A"},
        {std::string("\xFF\xFE\x41\x00\xE9\x00", 6), "A\xC3\xA9"},
        // An odd last byte is dropped.
        {std::string("\xFF\xFE\x41\x00\x42", 5), "A"},
        // A surrogate pair becomes one four-byte character.
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {std::string("\xFF\xFE\x00\x00", 4), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Read(c.bytes), c.expected);
    }
}

TEST(ReadTextStream, RefusesUtf32BadUtf16AndFailedStreams)
{
    // Both byte orders are refused once anything follows the mark, even the two bytes of the first
    // row, which are no whole UTF-32 unit.
    for (const std::string& bytes :
         {std::string("\xFF\xFE\x00\x00\x41\x00", 6), std::string("\x00\x00\xFE\xFF\x00\x00\x00\x41", 8)}) {
        try {
            Read(bytes);
            FAIL();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "UTF32 is not supported yet");
        }
    }
    // An unpaired surrogate.
    EXPECT_THROW(Read(std::string("\xFF\xFE\x3D\xD8\x41\x00", 6)), std::exception);

    std::istringstream failed("text");
    // The text is still unread, but a stream that arrives failed must raise an error and not pass
    // for empty.
    failed.setstate(std::ios::failbit);
    try {
        ReadTextStream(failed);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot read text from stream");
    }
}

TEST(ReadTextStream, ReadsFromTheCurrentPosition)
{
    std::istringstream in("skip\xEF\xBB\xBFrest");
    // Skips "skip", so the mark is recognised at the current position and not only at the stream's
    // beginning.
    in.seekg(4);
    EXPECT_EQ(ReadTextStream(in), "rest");
}

TEST(ReadTextFile, MissingFileThrowsFileOpenError)
{
    std::filesystem::path missing = std::filesystem::path(TAMSORA_TEST_DATA_DIR) / "foundation" / "none.txt";
    EXPECT_THROW(Zel::ReadTextFile(missing), Zel::file_open_error);
    // A directory exists but is no regular file.
    EXPECT_THROW(Zel::ReadTextFile(std::filesystem::path(TAMSORA_TEST_DATA_DIR)), std::exception);
}
