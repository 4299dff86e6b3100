/*
 * Builds small container files byte by byte and reads them back, so the reader is checked against
 * the layout itself. Plain and Extended make 32-byte record headers, kHeader supplies the text
 * block before them, and Write puts the bytes in a temporary file. The usual path is Open,
 * ReadHeader, then NextRecord for a tag and size, with SkipRecord passing over any data before the
 * next record.
 */
#include "cad/geometry/sd/SdContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Zel::SdContainer;
namespace fs = std::filesystem;

// Record headers written by hand from the layout.
std::string BigEndian(std::uint64_t v, int bytes)
{
    std::string s;
    // Shifting the value gives the same bytes on any host: 10640 in four bytes becomes 00 00 29
    // 90.
    for (int i = bytes - 1; i >= 0; --i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}
// The name fills bytes 15 to 23 of the 32, and byte 10 stays zero, unlike in Extended. A negative
// size is stored as two's complement, so -5 becomes FF FF FF FB.
std::string Plain(std::int32_t tag, std::int32_t size)
{
    std::string h = BigEndian(static_cast<std::uint32_t>(tag), 4) + BigEndian(static_cast<std::uint32_t>(size), 4);
    h += std::string(24, '\0');
    h.replace(15, 9, "NAME12345");
    return h;
}
// Byte 10 is set to 1, and byte 12 gives the byte order of the tag and both sizes. The 64-bit size
// takes bytes 15 to 22, where a plain header has its name. Each replacement keeps the length, so
// the header stays at 32 bytes.
std::string Extended(std::int32_t tag, std::int32_t size32, std::int64_t size64, bool little)
{
    std::string h(32, '\0');
    std::string tag_bytes = BigEndian(static_cast<std::uint32_t>(tag), 4);
    std::string size_bytes = BigEndian(static_cast<std::uint32_t>(size32), 4);
    std::string size64_bytes = BigEndian(static_cast<std::uint64_t>(size64), 8);
    if (little) {
        std::reverse(tag_bytes.begin(), tag_bytes.end());
        std::reverse(size_bytes.begin(), size_bytes.end());
        std::reverse(size64_bytes.begin(), size64_bytes.end());
    }
    h.replace(0, 4, tag_bytes);
    h.replace(4, 4, size_bytes);
    h[10] = 1;
    h[12] = little ? 1 : 0;
    h.replace(15, 8, size64_bytes);
    return h;
}

const std::string kHeader = "%% TDR 2.1 Binary\nfree line one\nfree line two\n%%\f\n";

std::string Write(const std::string& name, const std::string& bytes)
{
    const fs::path p = fs::path(testing::TempDir()) / name;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a caller opens the path.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

TEST(SdContainer, HeaderStatus)
{
    const std::string zgf = "\x81ZGF\r\n\x1A\n";
    // Status 0 needs a closing record, 1 is for input without the text header, 2 for version 3.0,
    // and 3 for a missing end of header or closing record. SD_CLOSING_A closes only with size 0:
    // one byte of data turns 0 into 3.
    struct Case {
        const char* label;
        std::string bytes;
        int status;
    } const cases[] = {
        {"closed by SD_END", kHeader + Plain(10640, 3) + "abc" + Plain(999999999, 0), 0},
        {"closed by SD_CLOSING_A size 0", kHeader + Plain(10572, 0), 0},
        {"SD_CLOSING_A with data does not close", kHeader + Plain(10572, 1) + "x", 3},
        {"closed by SD_CLOSING_C size 77", kHeader + Plain(10625, 77) + std::string(77, 'x'), 0},
        {"no closing record", kHeader + Plain(10640, 0), 3},
        {"plain zgf", zgf, 1},
        {"empty file", "", 1},
        {"version 3.0", "%% TDR 3.0 Binary\n%%\f\n" + Plain(999999999, 0), 2},
        {"no end of header", "%% TDR 2.1 Binary\nline\n", 3},
    };
    for (const Case& c : cases) {
        SdContainer sd(true);
        ASSERT_EQ(sd.Open(Write("status.sd", c.bytes), "rb"), 0) << c.label;
        EXPECT_EQ(sd.ReadHeader(false, false), c.status) << c.label;
    }
}

TEST(SdContainer, RecordsAndTheEmbeddedZgf)
{
    const std::string model = "\x81ZGF\r\n\x1A\n" + std::string(5, 'z');
    const std::string file = kHeader + Plain(10640, 4) + "head" +
                             Extended(1600, -1, static_cast<std::int64_t>(model.size()), true) + model +
                             Extended(999999999, 0, 0, false);
    SdContainer sd(true);
    ASSERT_EQ(sd.Open(Write("model.sd", file), "rb"), 0);
    ASSERT_EQ(sd.ReadHeader(false, false), 0);
    EXPECT_EQ(sd.Signature(), "TDR");
    EXPECT_EQ(sd.Version(), "2.1");
    EXPECT_TRUE(sd.IsBinary());
    EXPECT_EQ(sd.HeaderLines(), (std::vector<std::string>{"free line one\n", "free line two\n"}));
    EXPECT_EQ(sd.RecordsOffset(), static_cast<std::int64_t>(kHeader.size()));
    std::int64_t size = 0;
    EXPECT_EQ(sd.NextRecord(&size), SdContainer::SD_GEOMODEL);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(sd.RecordName(), "NAME12345");
    sd.SkipRecord();
    EXPECT_EQ(sd.NextRecord(&size), SdContainer::SD_GEOMODEL_DATA) << "a 32-bit size of -1 uses the 64-bit size";
    EXPECT_EQ(size, static_cast<std::int64_t>(model.size()));
    // The header text is 50 bytes, so the model data starts at 50 + 32 + 4 + 32 = 118.
    EXPECT_EQ(sd.DataOffset(), static_cast<std::int64_t>(kHeader.size() + 32 + 4 + 32));
    sd.SkipRecord();
    EXPECT_EQ(sd.NextRecord(&size), SdContainer::SD_END);
    EXPECT_EQ(sd.NextRecord(&size), SdContainer::kNoRecord);
    EXPECT_EQ(sd.Close(), 0);
    EXPECT_EQ(sd.Close(), -1);
}

TEST(SdContainer, PlainHeaderIsBigEndianAndNegativeSizesHaveNoData)
{
    // The explicit length 8 is needed because the literal contains zero bytes; 29 4C is 10572 with
    // the high byte first.
    const std::string file = kHeader + std::string("\x00\x00\x29\x4C\x00\x00\x00\x00", 8) + std::string(24, '\0') +
                             Plain(10640, -5) + Plain(999999999, 0);
    SdContainer sd(true);
    ASSERT_EQ(sd.Open(Write("plain.sd", file), "rb"), 0);
    ASSERT_EQ(sd.ReadHeader(true, false), 0);
    std::int64_t size = -1;
    // None of these records has data, so NextRecord can follow NextRecord with no SkipRecord
    // between.
    EXPECT_EQ(sd.NextRecord(&size), 10572);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(sd.NextRecord(&size), 10640);
    EXPECT_EQ(size, 0) << "a plain header has no 64-bit size to use";
    EXPECT_EQ(sd.NextRecord(&size), SdContainer::SD_END);
}

TEST(SdContainer, AsciiModeReadsNoRecords)
{
    SdContainer sd(true);
    ASSERT_EQ(sd.Open(Write("ascii.sd", "%% TDR 2.1 ascii\n%%\f\n" + Plain(999999999, 0)), "rb"), 0);
    sd.ReadHeader(true, false);
    EXPECT_FALSE(sd.IsBinary());
    EXPECT_EQ(sd.NextRecord(), SdContainer::kNoRecord);
}

TEST(SdContainer, LongHeaderLinesAreCut)
{
    // A piece holds at most 126 characters; the next one, X, is dropped, and the rest of the line
    // becomes an entry of its own.
    const std::string longline = std::string(126, 'a') + "Xrest\n";
    SdContainer sd(true);
    ASSERT_EQ(sd.Open(Write("long.sd", "%% TDR 2.1 Binary\n" + longline + "%%\f\n"), "rb"), 0);
    sd.ReadHeader(true, false);
    EXPECT_EQ(sd.HeaderLines(), (std::vector<std::string>{std::string(126, 'a'), "rest\n"}));
}

TEST(SdContainer, OpenFailuresAndSizeLimit)
{
    SdContainer sd(true);
    EXPECT_EQ(sd.Open((fs::path(testing::TempDir()) / "missing.sd").string(), "rb"), -1);
    // The limit is inclusive: 10 bytes open, while 11 return -2.
    SdContainer small(true, 10);
    EXPECT_EQ(small.Open(Write("big.sd", std::string(11, 'x')), "rb"), -2);
    EXPECT_EQ(small.Open(Write("ok.sd", std::string(10, 'x')), "rb"), 0);
}

TEST(SdContainer, CloseRewritesTheVersionOfAFileGrownPastTheLimit)
{
    const std::string path = Write("grown.sd", "old contents");
    {
        SdContainer sd(true, 50);
        ASSERT_EQ(sd.Open(path, "w+b"), 0);
        // The 50-byte header plus 40 bytes exceeds the limit of 50, so Close changes 2.1 to 3.0.
        // Both are three characters long, so nothing after them moves.
        const std::string bytes = kHeader + std::string(40, 'r');
        sd.Write(bytes.data(), bytes.size());
        sd.ReadHeader(true, false);
        sd.Close();
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "%% TDR 3.0 Binary\nfree line one\nfree line two\n%%\f\n" + std::string(40, 'r'));
}

TEST(SdContainer, TagNamesAndHelpers)
{
    std::string name;
    EXPECT_EQ(SdContainer::TagName(4711, name), 3);
    EXPECT_EQ(name, "UNKNOWN TAG ID: 4711");
    EXPECT_EQ(SdContainer::TagName(1600, name), 1600);
    EXPECT_EQ(name, "SD_GEOMODEL_DATA");

    unsigned char b[] = {1, 2, 3, 4, 5, 6};
    // Three items of two bytes are each reversed in place; items of one byte, as in the later
    // call, stay as they are.
    Zel::ReverseBytes(b, 2, 3);
    EXPECT_EQ(std::string(b, b + 6), std::string("\2\1\4\3\6\5", 6));
    Zel::ReverseBytes(b, 1, 6);
    EXPECT_EQ(b[0], 2);

    EXPECT_LT(Zel::CompareNoCase(nullptr, "a"), 0);
    EXPECT_GT(Zel::CompareNoCase("a", nullptr), 0);
    EXPECT_EQ(Zel::CompareNoCase("Binary", "BINARY"), 0);

    // The slash comes back as an underscore, so the prefix stays within the file name. The
    // function creates the file, which is why the test removes it.
    const std::string t = Zel::TempFileName("sd../");
    ASSERT_FALSE(t.empty());
    EXPECT_TRUE(fs::exists(t));
    EXPECT_EQ(fs::path(t).filename().string().rfind("sd.._", 0), 0u);
    fs::remove(t);
}

}  // namespace
