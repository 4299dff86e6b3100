/*
 * Pins down the byte layout of archive strings and counts. The tests write values into a byte
 * vector, check its size and leading bytes, and read it back through a second archive. Hand-made
 * byte vectors cover data that ends too early.
 */
#include "foundation/text/CompactEncoding.h"

#include <gtest/gtest.h>

namespace {

using Zel::ByteVectorArchive;

std::vector<uint8_t> WrittenString(const std::string& text)
{
    std::vector<uint8_t> bytes;
    ByteVectorArchive archive(bytes);
    Zel::WriteArchiveString(archive, text);
    return bytes;
}

TEST(CompactString, LengthPrefixForms)
{
    struct Case {
        std::size_t length;
        std::size_t prefix;
    };
    // The pairs sit on both sides of the limits: 254 is the last length with a one-byte prefix,
    // and 65533 the last with three bytes.
    const Case cases[] = {{0, 1}, {254, 1}, {255, 3}, {65533, 3}, {65534, 7}, {70000, 7}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        std::vector<uint8_t> bytes = WrittenString(text);
        ASSERT_EQ(bytes.size(), c.prefix + c.length) << c.length;
        ByteVectorArchive archive(bytes);
        // Old content shows that reading replaces the string instead of appending to it.
        std::string read = "old";
        Zel::ReadArchiveString(archive, read);
        EXPECT_EQ(read, text);
        EXPECT_EQ(archive.Remaining(), 0u);
    }
    EXPECT_EQ(WrittenString(std::string(255, 'a')).at(0), 255);
    const std::vector<uint8_t> medium = WrittenString(std::string(255, 'a'));
    // The length 255 is stored as 0x00FF with the low byte first, after the marker 0xFF.
    EXPECT_EQ(medium.at(1), 0xFF);
    EXPECT_EQ(medium.at(2), 0x00);
    const std::vector<uint8_t> large = WrittenString(std::string(65534, 'a'));
    // 65534 would look like a marker in two bytes, so the form is 0xFF, then 0xFFFF, then four
    // length bytes, low byte first.
    EXPECT_EQ(std::vector<uint8_t>(large.begin(), large.begin() + 7),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}));
}

TEST(CompactString, ReadStopsAtTheFirstNul)
{
    // The explicit length 4 keeps the NUL and the 'D'; without it the literal would end at "AB".
    std::vector<uint8_t> bytes = WrittenString(std::string("AB\0D", 4));
    // A sentinel after the string shows where reading stops.
    bytes.push_back(0x2A);
    ByteVectorArchive archive(bytes);
    std::string read;
    Zel::ReadArchiveString(archive, read);
    EXPECT_EQ(read, "AB");
    uint8_t next = 0;
    archive.read_uint8(next);  // the whole announced length was consumed
    EXPECT_EQ(next, 0x2A);
}

TEST(CompactString, ShortDataThrowsAndLeavesTheStringEmpty)
{
    // Announced lengths larger than the data, up to 4 GiB - 1.
    const std::vector<std::vector<uint8_t>> damaged = {
        {5, 'A', 'B'},
        {0xFF, 0x10},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'A'},
    };
    for (std::vector<uint8_t> bytes : damaged) {
        ByteVectorArchive archive(bytes);
        std::string read = "previous";
        try {
            Zel::ReadArchiveString(archive, read);
            ADD_FAILURE() << "no exception";
        } catch (const Zel::IArchiveException& e) {
            EXPECT_EQ(e.code(), 7);
        }
        EXPECT_EQ(read, "");
    }
}

TEST(CompactCount, PrefixForms)
{
    // 65535 is itself the marker for the long form, so it already needs 2 + 4 bytes.
    const std::pair<uint32_t, std::size_t> cases[] = {{0, 2}, {65534, 2}, {65535, 6}, {0xFFFFFFFFu, 6}};
    for (const auto& [count, size] : cases) {
        std::vector<uint8_t> bytes;
        ByteVectorArchive writer(bytes);
        Zel::WriteArchiveCount(writer, count);
        ASSERT_EQ(bytes.size(), size) << count;
        ByteVectorArchive reader(bytes);
        EXPECT_EQ(Zel::ReadArchiveCount(reader), count);
    }
    // The marker announces four bytes, but only one follows.
    std::vector<uint8_t> truncated{0xFF, 0xFF, 0x01};
    ByteVectorArchive reader(truncated);
    EXPECT_THROW(Zel::ReadArchiveCount(reader), Zel::IArchiveException);
}

}  // namespace
