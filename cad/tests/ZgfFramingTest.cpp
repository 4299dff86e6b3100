/*
 * Tests both directions of the zgf block format against bytes assembled by hand, so that a mistake
 * shared by reader and writer cannot hide. The small helpers build tags, numbers and whole blocks;
 * the reading tests wrap such bytes in a string stream and step a file_iterator through them,
 * descending into hierarchical blocks. The central rule is that a block must fit inside its range,
 * be it the stream, a given length or the parent block. The last test runs the writers and
 * compares their output with the same helpers.
 */
#include "cad/geometry/zgf/BinaryWrite.h"
#include "cad/geometry/zgf/FileIterator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zgf_framing_test {

namespace {

using namespace Zel::zgf;
using Bytes = std::string;

// Little-endian pieces written by hand, independently of the project's writer.
Bytes U16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
Bytes U32(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>(v >> 24)};
}
// Tags appear reversed in the file: 'grup' is 70 75 72 67.
Bytes Tag(const char (&t)[5]) { return {t[3], t[2], t[1], t[0]}; }
// The header takes 10 bytes: 4 for the tag, 2 for flags and 4 for the size, which counts the
// payload only. A block with 4 bytes of payload is 14 long.
Bytes Block(const char (&t)[5], std::uint16_t flags, const Bytes& payload)
{
    return Tag(t) + U16(flags) + U32(static_cast<std::uint32_t>(payload.size())) + payload;
}
// The first byte carries the version in its low seven bits, with the high bit set: 0x81 is version
// 1 and 0xFF is 127.
const Bytes kSignature("\x81ZGF\r\n\x1A\n", 8);

// Reads each top-level header without descending, and returns an empty string if the walk reaches
// the end. A length of 0 lets the iterator run to the end of the stream.
std::string ErrorOf(const Bytes& file)
{
    std::istringstream in(file);
    try {
        file_iterator it(in, 0, 0);
        for (file_iterator end = it.end(); !(it == end); it.next())
            it.header();
    } catch (const read_error& e) {
        return e.what();
    }
    return "";
}

TEST(ZgfFraming, Signature)
{
    struct Case {
        const char* label;
        Bytes bytes;
        const char* error;
        int version;
    } const cases[] = {
        {"version 1", kSignature, "", 1},
        {"version 127", Bytes("\xFFZGF\r\n\x1A\n", 8), "", 127},
        {"high bit clear", Bytes("\x01ZGF\r\n\x1A\n", 8), "file stream does not start with a zgf header", 0},
        {"seven bytes", kSignature.substr(0, 7), "file stream does not start with a zgf header", 0},
        {"wrong letters", Bytes("\x81ZGG\r\n\x1A\n", 8), "file stream does not start with a zgf header", 0},
        {"wrong line ends", Bytes("\x81ZGF\n\r\x1A\n", 8), "file stream does not start with a zgf header", 0},
        {"empty", Bytes(), "file stream does not start with a zgf header", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.bytes), c.error) << c.label;
        // Where an error is expected the constructor would throw again, so there is no version to
        // read.
        if (*c.error)
            continue;
        std::istringstream in(c.bytes);
        file_iterator it(in, 0, 0);
        EXPECT_EQ(it.version(), c.version) << c.label;
        EXPECT_TRUE(it == it.end()) << "a signature alone is an empty file";
    }
}

TEST(ZgfFraming, BlockSizesAgainstTheRange)
{
    const Bytes lcol = Block("lcol", 0, U32(0xFF00FF00));
    // In the last case the inner block claims 6 bytes but its parent ends after 2. The four bytes
    // behind the parent would complete it, so the error appears only if the child is held to the
    // parent's range and not to the stream's end.
    struct Case {
        const char* label;
        Bytes bytes;
        const char* error;
    } const cases[] = {
        {"payload to the end exactly", kSignature + lcol, ""},
        {"one byte short", kSignature + lcol.substr(0, lcol.size() - 1), "file stream ends unexpectedly"},
        {"header cut", kSignature + lcol.substr(0, 7), "file stream ends unexpectedly"},
        {"tag cut", kSignature + Bytes("pu", 2), "file stream ends unexpectedly"},
        {"fixed-size tag cut", kSignature + Tag("Colr") + Bytes("\1\2\3", 3), "file stream ends unexpectedly"},
        {"huge size", kSignature + Tag("name") + U16(0) + U32(0xFFFFFFFF) + "abc", "file stream ends unexpectedly"},
        {"child past its parent", kSignature + Block("grup", 1, Block("name", 0, "abcdef").substr(0, 12)) + "xyzw",
         "file stream ends unexpectedly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        std::istringstream in(c.bytes);
        try {
            file_iterator it(in, 0, 0);
            for (file_iterator end = it.end(); !(it == end); it.next())
                if (file_iterator::is_hierarchical(it.header())) {
                    // The descent is needed because the parent's own size is valid and the
                    // top-level walk alone would find nothing wrong.
                    file_iterator child = it.descend();
                    for (file_iterator ce = child.end(); !(child == ce); child.next())
                        child.header();
                }
        } catch (const read_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
    }
}

TEST(ZgfFraming, FixedSizeTagsHaveFourByteHeaders)
{
    // 'Colr' takes 8 bytes in all, 'lcol' 14; 'Data' takes the rest of its range.
    const Bytes file = kSignature + Tag("Colr") + U32(7) + Block("lcol", 0, U32(9)) + Tag("Font") + "abcdef" +
                       Block("grup", 1, Tag("Data") + "xyz") + Tag("Data") + "12345";
    std::istringstream in(file);
    file_iterator it(in, 0, 0);
    struct Seen {
        std::string tag;
        std::uint16_t flags;
        std::uint32_t size;
        std::int64_t payload;
    };
    std::vector<Seen> seen;
    for (file_iterator end = it.end(); !(it == end); it.next()) {
        const block_header h = it.header();
        // position() is the stream offset of the payload, not of the block's tag.
        seen.push_back({tag_to_string(h.tag), h.flags, h.size, it.position()});
        if (file_iterator::is_hierarchical(h)) {
            file_iterator child = it.descend();
            const block_header ch = child.header();
            seen.push_back({tag_to_string(ch.tag), ch.flags, ch.size, child.position()});
        }
    }
    // Stops here on a wrong count, as the loop below indexes six entries.
    ASSERT_EQ(seen.size(), 6u);
    // Offsets add up from the 8 byte signature: Colr's payload starts at 8 + 4 = 12 and ends at
    // 16, lcol's at 16 + 10 = 26 and ends at 30, Font's at 34. The child in grup starts 4 bytes
    // after its parent's payload, at 54.
    const Seen expected[] = {{"Colr", 0, 4, 12}, {"lcol", 0, 4, 26}, {"Font", 0, 6, 34},
                             {"grup", 1, 7, 50}, {"Data", 0, 3, 54}, {"Data", 0, 5, 61}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].tag, expected[i].tag) << i;
        EXPECT_EQ(seen[i].flags, expected[i].flags) << i;
        EXPECT_EQ(seen[i].size, expected[i].size) << i;
        EXPECT_EQ(seen[i].payload, expected[i].payload) << i;
    }
    // 'Data' in an unbounded sequence has no size.
    std::istringstream bare(Tag("Data") + "zz");
    // Starts directly on a tag, so no signature is expected.
    file_iterator b = file_iterator::without_signature(bare, 0, 0);
    EXPECT_EQ(b.header().size, 2u);  // bounded by the stream's end
}

TEST(ZgfFraming, DescendAndRanges)
{
    const Bytes file = kSignature + Block("name", 0, "ab") + Block("grup", 1, "") + "trailing";
    std::istringstream in(file);
    // The length counts from the start offset and includes the signature: 38 bytes less the 8 of
    // the trailing text leaves 30.
    file_iterator it(in, 0, static_cast<std::int64_t>(file.size() - 8));
    // The failed descent must leave the iterator where it was, since the second attempt and next()
    // go on from the same block.
    EXPECT_THROW(it.descend(), descend_error);
    try {
        it.descend();
    } catch (const descend_error& e) {
        EXPECT_STREQ(e.what(), "cannot descend into non-hierarchical block");
    }
    it.next();
    file_iterator child = it.descend();
    EXPECT_TRUE(child == child.end()) << "an empty hierarchical block";
    it.next();
    EXPECT_TRUE(it == it.end()) << "the bytes after the range are never read";

    // Embedded at an offset, with a length.
    const Bytes outer = "prefix" + file;
    std::istringstream in2(outer);
    // Starts behind the 6 byte prefix and covers the signature and the 12 byte name block, so the
    // following grup is out of range and next() arrives at the end.
    file_iterator e(in2, 6, static_cast<std::int64_t>(8 + 12));
    EXPECT_EQ(tag_to_string(e.header().tag), "name");
    e.next();
    EXPECT_TRUE(e == e.end());

    std::istringstream other(file);
    file_iterator o(other, 0, 0);
    // The two iterators read different streams, and assignment between them is refused.
    EXPECT_THROW(o = e, std::runtime_error);
}

TEST(ZgfFraming, SkipStaysInsideThePayload)
{
    const Bytes file = kSignature + Block("vert", 0, Bytes(16, 'x'));
    std::istringstream in(file);
    file_iterator it(in, 0, 0);
    // The offset counts from the start of the payload, and 4 + 12 = 16 reaches its end exactly.
    // One byte more throws, as do a start before the block and a negative count.
    EXPECT_EQ(it.skip(4, 12), 12);
    EXPECT_EQ(static_cast<std::int64_t>(in.tellg()), 8 + 10 + 4);
    EXPECT_THROW(it.skip(4, 13), unexpected_eof_error);
    EXPECT_THROW(it.skip(-11, 1), unexpected_eof_error);
    EXPECT_THROW(it.skip(0, -1), unexpected_eof_error);
}

TEST(ZgfFraming, TagToString)
{
    EXPECT_EQ(tag_to_string(tag("grup")), "grup");
    // 1400 is 0x578, so its bytes are 0, 0, 5 and 0x78, the letter x. Bytes that are not letters
    // appear as spaces, as the exclamation mark does below.
    EXPECT_EQ(tag_to_string(1400), "   x");
    EXPECT_EQ(tag_to_string(0x6E616D65), "name");
    EXPECT_EQ(tag_to_string(tag("a b!")), "a b ");
}

TEST(ZgfFraming, WritersProduceTheSameBytesAsByHand)
{
    using Writer = Zel::binary_write<std::vector<unsigned char>, Zel::write_elastic_buffer>;
    std::vector<unsigned char> child_bytes;
    {
        Writer child(child_bytes);
        // Idnr has the short header, so the flags argument leaves no trace and the block is 4 + 4
        // = 8 bytes.
        child.write_block(tag("Idnr"), 0, std::uint32_t{7});
        child.write_block(tag("lcol"), 0, std::uint32_t{0xFF7F7F7F});
        child.write_block_bytes(tag("name"), 0, std::string("Layer"));
    }
    std::string out;
    Zel::binary_write<std::string, Zel::write_elastic_buffer> w(out);
    for (unsigned char c : kSignature)
        w.write(static_cast<std::uint8_t>(c));
    // The finished child bytes become the payload, so the parent's size is known when its header
    // is written. The inner scope has ended the child writer by then.
    w.write_block_bytes(tag("grup"), 1, child_bytes);
    // A number serves as the tag here. 2.5 is 0x4004000000000000 as a double, so the little-endian
    // bytes end in 04 40.
    w.write_block(1400, 0, 2.5);
    const Bytes expected =
        kSignature +
        Block("grup", 1, Tag("Idnr") + U32(7) + Block("lcol", 0, U32(0xFF7F7F7F)) + Block("name", 0, "Layer")) +
        U32(1400) + U16(0) + U32(8) + Bytes("\0\0\0\0\0\0\x04\x40", 8);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(child_bytes.size(), 8u + 14u + 15u) << "elastic buffer holds exactly the bytes written";

    std::string s;
    Zel::binary_write<std::string, Zel::write_elastic_buffer> ws(s);
    ws.write_string("abc");
    ws.write_counted(std::vector<double>{1.0});
    ws.write_counted(std::vector<Zel::vertex3d<double, double>>{{1, 2, 3}});
    // Entries come out sorted by key, whatever the order given. Each takes 4 + 1 + 4 + 1 = 10
    // bytes after the 4 byte count.
    ws.write_dictionary({{"b", "2"}, {"a", "1"}});
    const Zel::vertex<double> v{1, 2};
    // Raw output has no count in front: two doubles, 16 bytes.
    ws.write_raw(&v, 1);
    ws.write(std::int32_t{-2});
    ws.write(1.5f);
    EXPECT_EQ(s.size(), 7u + 12u + 28u + (4 + 2 * 10) + 16u + 4u + 4u);
    EXPECT_EQ(s.substr(0, 7), U32(3) + "abc");
    // The dictionary starts at 7 + 12 + 28 = 47, behind the string and the two counted vectors.
    EXPECT_EQ(s.substr(47, 24), U32(2) + U32(1) + "a" + U32(1) + "1" + U32(1) + "b" + U32(1) + "2");
    EXPECT_EQ(s.substr(s.size() - 8), U32(0xFFFFFFFE) + U32(0x3FC00000));

    // A fixed buffer refuses to write past its end; a stream writer refuses a failed stream.
    std::string small(3, '\0');
    Zel::binary_write<std::string, Zel::write_unchecked_buffer> u(small);
    // Four bytes do not fit into three, and the error takes the place of a write past the buffer.
    EXPECT_THROW(u.write(std::uint32_t{1}), std::length_error);
    std::ofstream closed;
    // Sets the failed state by hand, so the test needs no path that cannot be opened.
    closed.setstate(std::ios::failbit);
    try {
        Zel::binary_write<std::ofstream, Zel::write_stream> bad(closed);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot open stream for writing");
    }
    std::ostringstream os;
    Zel::binary_write<std::ostream, Zel::write_stream> ok(os);
    ok.write_block(tag("Colr"), 0, std::uint32_t{1});
    EXPECT_EQ(os.str(), Tag("Colr") + U32(1));
}

}  // namespace

}  // namespace zgf_framing_test
