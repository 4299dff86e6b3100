/*
 * Builds bitmap files in memory and checks how Dib reads, decodes and refuses them. Bmp::Bytes
 * turns a set of fields into file bytes, the Read helper passes them to Dib::Read, and ToArgb or
 * CreatePalette shows what was understood. Refusal comes at two stages: Dib::Read fails when the
 * sizes in the headers do not fit the bytes, while ToArgb fails for a bitmap that was read but
 * cannot be drawn. The last test works on real files, with a scripted chooser and a scripted
 * prompt in place of dialogs, and puts the former prompt back when done.
 */
#include "controls/core/Dib.h"

#include "controls/core/FileDialogRules.h"
#include "platform/Prompt.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace Zel::Controls;

namespace {

// A bitmap file put together field by field.
struct Bmp {
    std::uint32_t headerSize = 40;
    std::int32_t width = 1, height = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::uint32_t clrUsed = 0;
    std::vector<std::array<std::uint8_t, 3>> colours;  // red, green, blue
    // Written between the header and the colour table, so each mask also moves the pixel offset by
    // 4 bytes.
    std::vector<std::uint32_t> masks;                    // after the info header
    std::vector<std::uint8_t> bits;
    // Zero or more is written as it stands, here and in offset, which lets a test make the header
    // contradict the bytes that follow.
    std::int64_t fileSize = -1;  // -1: the real size
    std::int64_t offset = -1;    // -1: right after the colour table

    // Lays out file header, bitmap header, masks, colour table and pixel bytes in that order,
    // numbers low byte first. Nothing is checked: the caller supplies bits with the row padding
    // already in it, and colours may hold fewer entries than the header promises, which the tests
    // on short tables need.
    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> out;
        auto u16 = [&](unsigned v) {
            out.push_back(static_cast<std::uint8_t>(v));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        const bool core = headerSize == 12;
        const std::size_t tableBytes = colours.size() * (core ? 3 : 4);
        // For EightBit this is 14 + 40 + 0 + 1024 = 1078, and its 8 pixel bytes bring the file
        // size to 1086.
        const std::size_t bitsAt = 14 + headerSize + 4 * masks.size() + tableBytes;
        out.push_back('B');
        out.push_back('M');
        u32(static_cast<std::uint32_t>(fileSize >= 0 ? fileSize : static_cast<std::int64_t>(bitsAt + bits.size())));
        u32(0);
        u32(static_cast<std::uint32_t>(offset >= 0 ? offset : static_cast<std::int64_t>(bitsAt)));
        u32(headerSize);
        // The 12-byte header has 16-bit dimensions and ends after the bit count, so compression
        // and clrUsed have no effect on such a file.
        if (core) {
            u16(static_cast<unsigned>(width));
            u16(static_cast<unsigned>(height));
            u16(1);
            u16(bitCount);
        } else {
            u32(static_cast<std::uint32_t>(width));
            // A negative height keeps its bit pattern through the cast: -2 goes out as 0xFFFFFFFE,
            // which marks rows stored from the top.
            u32(static_cast<std::uint32_t>(height));
            u16(1);
            u16(bitCount);
            u32(compression);
            u32(0);
            u32(2835);
            u32(2835);
            u32(clrUsed);
            u32(0);
            // Fills a header size above 40 with zeros, so 108 gives 68 more bytes and the header
            // is as long as it claims. For 40 the loop does nothing.
            while (out.size() < 14 + headerSize)
                out.push_back(0);
        }
        for (std::uint32_t m : masks)
            u32(m);
        for (const auto& c : colours) {
            // The file holds blue, green, red, the reverse of the order in colours, and a fourth
            // zero byte unless the header is the 12-byte one.
            out.push_back(c[2]);
            out.push_back(c[1]);
            out.push_back(c[0]);
            if (!core)
                out.push_back(0);
        }
        out.insert(out.end(), bits.begin(), bits.end());
        return out;
    }
};

// Makes a table whose entry i is (i, 255 - i, 7), so a decoded colour tells its index and swapped
// channels show up: entry 5 is (5, 250, 7). With n above 256 the casts would wrap and entries
// would repeat.
std::vector<std::array<std::uint8_t, 3>> Greys(int n)
{
    std::vector<std::array<std::uint8_t, 3>> table;
    for (int i = 0; i < n; ++i)
        table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
    return table;
}

// Gives the 0xAARRGGBB value expected from ToArgb, with alpha 255. An argument above 255 would
// spill into the next channel.
std::uint32_t Rgb(unsigned r, unsigned g, unsigned b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The bytes live just for this call, so the Dib must hold what it needs by the time it returns;
// the tests query it afterwards.
bool Read(Dib& dib, const Bmp& bmp, std::string* why = nullptr)
{
    const auto bytes = bmp.Bytes();
    return dib.Read(bytes.data(), bytes.size(), why);
}

// An 8-bit 3 x 2 bitmap: bottom row indexes 1 2 3, top row 4 5 6, rows padded to 4 bytes.
Bmp EightBit()
{
    Bmp b;
    b.width = 3;
    b.height = 2;
    b.colours = Greys(256);
    b.bits = {1, 2, 3, 0, 4, 5, 6, 0};
    return b;
}

}  // namespace

TEST(Dib, EightBitWithPalette)
{
    Dib dib;
    ASSERT_TRUE(Read(dib, EightBit()));
    EXPECT_EQ(dib.GetWidth(), 3);
    EXPECT_EQ(dib.GetHeight(), 2);
    EXPECT_EQ(dib.GetNumColors(), 256);
    std::vector<PaletteEntry> palette;
    ASSERT_TRUE(dib.CreatePalette(palette));
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[5], (PaletteEntry{5, 250, 7}));
    std::vector<std::uint32_t> px;
    ASSERT_TRUE(dib.ToArgb(px));
    EXPECT_EQ(px, (std::vector<std::uint32_t>{Rgb(4, 251, 7), Rgb(5, 250, 7), Rgb(6, 249, 7),  // top row first
                                              Rgb(1, 254, 7), Rgb(2, 253, 7), Rgb(3, 252, 7)}));
}

TEST(Dib, AFailedReadKeepsTheEarlierBitmap)
{
    Dib dib;
    ASSERT_TRUE(Read(dib, EightBit()));
    auto bytes = EightBit().Bytes();
    // Spoils the signature and nothing else, so the refusal has a single cause.
    bytes[0] = 'X';
    std::string why;
    EXPECT_FALSE(dib.Read(bytes.data(), bytes.size(), &why));
    EXPECT_EQ(why, "The file does not start with \"BM\"");
    // Width, colour count and the 8 pixel bytes are those of the first read, which holds only if a
    // failed Read leaves the members alone.
    EXPECT_EQ(dib.GetWidth(), 3);
    EXPECT_EQ(dib.GetNumColors(), 256);
    EXPECT_EQ(dib.Bits().size(), 8u);
}

// Runs small bitmaps through Read and ToArgb. The want list goes from the top row down, whatever
// order the file stores the rows in, and colours is the count GetNumColors should report, 0 where
// there is no colour table.
TEST(Dib, FormatsDecodeToColours)
{
    struct Case {
        const char* label;
        Bmp bmp;
        int colours;
        std::vector<std::uint32_t> want;
    };
    std::vector<Case> cases;
    {
        // Old-style header, 4 bits, three-byte colour entries.
        Bmp b;
        b.headerSize = 12;
        b.width = 3;
        b.height = 1;
        b.bitCount = 4;
        b.colours = Greys(16);
        // Two pixels to a byte, high half first: 0x1F gives 1 and 15, 0x20 gives 2 and an unused
        // half. The 12 bits are padded to a row of 4 bytes.
        b.bits = {0x1F, 0x20, 0, 0};
        cases.push_back({"core 4-bit", b, 16, {Rgb(1, 254, 7), Rgb(15, 240, 7), Rgb(2, 253, 7)}});
    }
    {
        // 1 bit, top-down, two colours used of a table that says so.
        Bmp b;
        b.width = 9;
        b.height = -2;
        b.bitCount = 1;
        b.clrUsed = 2;
        b.colours = {{0, 0, 0}, {255, 255, 255}};
        // Nine pixels take two bytes, padded to 4 per row, and the highest bit is the leftmost
        // pixel. 0x80 0x80 sets pixels 0 and 8 of the top row, 0x01 0x00 sets pixel 7 of the
        // second.
        b.bits = {0x80, 0x80, 0, 0, 0x01, 0x00, 0, 0};
        const std::uint32_t k = Rgb(0, 0, 0), w = Rgb(255, 255, 255);
        cases.push_back({"1-bit top-down", b, 2, {w, k, k, k, k, k, k, k, w, k, k, k, k, k, k, k, w, k}});
    }
    {
        // 24 bits without a colour-used count: no colour table, and it loads.
        Bmp b;
        b.width = 2;
        b.height = 1;
        b.bitCount = 24;
        // Each pixel is stored blue, green, red, so 1 2 3 decodes to Rgb(3, 2, 1). Two zeros pad
        // the 6 bytes to 8.
        b.bits = {1, 2, 3, 4, 5, 6, 0, 0};
        cases.push_back({"24-bit", b, 0, {Rgb(3, 2, 1), Rgb(6, 5, 4)}});
    }
    {
        Bmp b;
        b.width = 2;
        b.height = 1;
        b.bitCount = 16;  // 5-5-5
        // The words are 0x7C00 and 0x001F, the full five bits of red and of blue. 31 has to widen
        // to 255; a plain shift by three would give 248.
        b.bits = {0x00, 0x7C, 0x1F, 0x00};
        cases.push_back({"16-bit", b, 0, {Rgb(255, 0, 0), Rgb(0, 0, 255)}});
    }
    {
        Bmp b;
        b.width = 1;
        b.height = 1;
        b.bitCount = 16;  // 5-6-5 bit fields
        b.compression = kDibBitFields;
        b.masks = {0xF800, 0x07E0, 0x001F};
        // The word 0x07E0 fills the six green bits, and 63 widens to 255. Read as 5-5-5 it would
        // be red 1 and green 31, so the case shows that the masks are used.
        b.bits = {0xE0, 0x07, 0, 0};
        cases.push_back({"16-bit fields", b, 0, {Rgb(0, 255, 0)}});
    }
    {
        Bmp b;
        b.width = 1;
        b.height = 1;
        b.bitCount = 32;
        b.compression = kDibBitFields;
        b.masks = {0x0000FF00, 0x00FF0000, 0xFF000000};
        // The word is 0x33221100, so the masks pick red 0x11, green 0x22 and blue 0x33. The lowest
        // byte belongs to no mask and must not show.
        b.bits = {0x00, 0x11, 0x22, 0x33};
        cases.push_back({"32-bit fields", b, 0, {Rgb(0x11, 0x22, 0x33)}});
    }
    {
        Bmp b;
        b.width = 1;
        b.height = 1;
        b.bitCount = 32;
        // Without masks the order is blue, green, red. The fourth byte, 0x99, must not reach the
        // alpha, which is expected to be 255.
        b.bits = {0x33, 0x22, 0x11, 0x99};
        cases.push_back({"32-bit", b, 0, {Rgb(0x11, 0x22, 0x33)}});
    }
    {
        // RLE8 of a 4 x 3 bitmap: a run of 3, end of line; absolute 3 pixels (padded);
        // end of line; move right 2; a run of 1; end of bitmap.
        Bmp b;
        b.width = 4;
        b.height = 3;
        b.compression = kDibRle8;
        b.clrUsed = 8;
        b.colours = Greys(8);
        // The stream fills rows from the bottom up: 5 5 5, then 1 2 3, then two skipped pixels and
        // a 7 in the top row.
        b.bits = {3, 5, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 0, 1, 7, 0, 1};
        // Pixels the stream passes over are expected black and not entry 0 of the table, which
        // would be Rgb(0, 255, 7).
        const std::uint32_t k = Rgb(0, 0, 0);
        const std::uint32_t c1 = Rgb(1, 254, 7), c2 = Rgb(2, 253, 7), c3 = Rgb(3, 252, 7), c5 = Rgb(5, 250, 7),
                            c7 = Rgb(7, 248, 7);
        cases.push_back({"RLE8", b, 8, {k, k, c7, k, c1, c2, c3, k, c5, c5, c5, k}});
    }
    {
        // RLE4 of a 6 x 1 bitmap: a run of 3 alternating 1 and 2, then 3 absolute pixels 3 4 5, end.
        Bmp b;
        b.width = 6;
        b.height = 1;
        b.bitCount = 4;
        b.compression = kDibRle4;
        b.colours = Greys(16);
        // The run 3, 0x12 gives 1 2 1. The absolute block packs 3 4 5 into 0x34 0x50, already an
        // even number of bytes, so no pad byte follows.
        b.bits = {3, 0x12, 0, 3, 0x34, 0x50, 0, 1};
        cases.push_back({"RLE4", b, 16,
                         {Rgb(1, 254, 7), Rgb(2, 253, 7), Rgb(1, 254, 7), Rgb(3, 252, 7), Rgb(4, 251, 7), Rgb(5, 250, 7)}});
    }
    {
        // Indexes beyond a short colour table are black.
        Bmp b;
        b.width = 2;
        b.height = 1;
        b.clrUsed = 1;
        b.colours = {{9, 9, 9}};
        b.bits = {0, 200, 0, 0};
        cases.push_back({"short table", b, 1, {Rgb(9, 9, 9), Rgb(0, 0, 0)}});
    }
    {
        // The header's file size is wrong, but every row is there.
        Bmp b = EightBit();
        // About a gigabyte is claimed for 1086 real bytes; the read has to go by the length it is
        // given.
        b.fileSize = 1 << 30;
        cases.push_back({"wrong file size", b, 256,
                         {Rgb(4, 251, 7), Rgb(5, 250, 7), Rgb(6, 249, 7), Rgb(1, 254, 7), Rgb(2, 253, 7), Rgb(3, 252, 7)}});
    }
    for (const auto& c : cases) {
        Dib dib;
        std::string why;
        ASSERT_TRUE(Read(dib, c.bmp, &why)) << c.label << ": " << why;
        EXPECT_EQ(dib.GetNumColors(), c.colours) << c.label;
        std::vector<std::uint32_t> px;
        ASSERT_TRUE(dib.ToArgb(px)) << c.label;
        EXPECT_EQ(px, c.want) << c.label;
    }
}

// The cases spoil sizes and counts in the EightBit file. Comparing the exact message shows which
// check caught the case, not merely that the read failed.
TEST(Dib, SizesFromTheHeadersAreCheckedAgainstTheFile)
{
    const auto with = [](auto change) {
        Bmp b = EightBit();
        change(b);
        return b;
    };
    const std::vector<std::uint8_t> whole = EightBit().Bytes();
    // prefix(40) leaves 26 of the 40 info header bytes, so the header size can be read but the
    // rest is cut. n must not exceed the 1086 bytes of whole.
    const auto prefix = [&](std::size_t n) { return std::vector<std::uint8_t>(whole.begin(), whole.begin() + n); };
    // Several rows aim at the arithmetic. A width and height of 0x7FFFFFFF need nearly 2^62 bytes,
    // far beyond 32 bits; INT32_MIN has no positive counterpart in 32 bits; 4294967295 entries of
    // 4 bytes overflow 32 bits as well. In the cut colour table 100 entries make 400 bytes, where
    // 8-bit pixels with clrUsed 0 call for 256 entries, 1024 bytes.
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"empty", {}, "The file is shorter than a bitmap file header (14 bytes)"},
        {"file header only", prefix(14), "The bitmap header is missing"},
        {"info header cut", prefix(40), "The bitmap info header is cut short"},
        {"version 4 header", with([](Bmp& b) { b.headerSize = 108; }).Bytes(),
         "Unknown bitmap header size 108 (40 or 12 expected)"},
        {"no width", with([](Bmp& b) { b.width = 0; }).Bytes(), "The bitmap has no pixels (width 0, height 2)"},
        {"negative width", with([](Bmp& b) { b.width = -3; }).Bytes(), "The bitmap has no pixels (width -3, height 2)"},
        {"no height", with([](Bmp& b) { b.height = 0; }).Bytes(), "The bitmap has no pixels (width 3, height 0)"},
        {"colour table cut", with([](Bmp& b) { b.colours.resize(100); b.bits.clear(); b.offset = 0; }).Bytes(),
         "The colour table of 256 entries runs past the end of the file"},
        {"colours used 2^32-1", with([](Bmp& b) { b.clrUsed = 0xFFFFFFFF; }).Bytes(),
         "The colour table of 4294967295 entries runs past the end of the file"},
        {"24 bits with colours used", with([](Bmp& b) { b.bitCount = 24; b.clrUsed = 1u << 24; b.colours.clear(); }).Bytes(),
         "The colour table of 16777216 entries runs past the end of the file"},
        {"offset beyond the end", with([](Bmp& b) { b.offset = 5000; }).Bytes(),
         "The pixel offset 5000 lies beyond the end of the file"},
        {"rows cut", with([](Bmp& b) { b.bits.resize(7); }).Bytes(),
         "The pixel data is cut short: 3 x 2 pixels of 8 bits, 7 bytes present"},
        {"huge dimensions", with([](Bmp& b) { b.width = 0x7FFFFFFF; b.height = 0x7FFFFFFF; }).Bytes(),
         "The pixel data is cut short: 2147483647 x 2147483647 pixels of 8 bits, 8 bytes present"},
        {"top-down minimum", with([](Bmp& b) { b.height = INT32_MIN; }).Bytes(),
         "The bitmap has no pixels (width 3, height -2147483648)"},
        {"bit count 0", with([](Bmp& b) { b.bitCount = 0; b.colours.clear(); }).Bytes(),
         "The pixel data is cut short: 3 x 2 pixels of 0 bits, 8 bytes present"},
        {"RLE without data", with([](Bmp& b) { b.compression = kDibRle8; b.bits.clear(); }).Bytes(),
         "The bitmap has no pixel data"},
        {"masks cut", with([](Bmp& b) { b.bitCount = 32; b.compression = kDibBitFields; b.colours.clear(); b.bits = {1, 2}; }).Bytes(),
         "The colour masks are cut short"},
    };
    for (const auto& c : cases) {
        Dib dib;
        std::string why;
        EXPECT_FALSE(dib.Read(c.bytes.data(), c.bytes.size(), &why)) << c.label;
        EXPECT_EQ(why, c.why) << c.label;
        EXPECT_TRUE(dib.IsEmpty()) << c.label;
    }
}

// These bitmaps pass Read and fail in ToArgb. Should Read start to refuse one, the ASSERT in the
// loop stops the test, as the case would then no longer reach the drawing rules.
TEST(Dib, DrawingRefusesWhatItCannotShow)
{
    const auto with = [](auto change) {
        Bmp b = EightBit();
        change(b);
        return b;
    };
    struct Case {
        const char* label;
        Bmp bmp;
    } cases[] = {
        {"2 bits", with([](Bmp& b) { b.bitCount = 2; b.colours = Greys(4); })},
        {"JPEG inside", with([](Bmp& b) { b.compression = 4; })},
        {"RLE8 top-down", with([](Bmp& b) { b.compression = kDibRle8; b.height = -2; })},
        {"RLE4 of 8 bits", with([](Bmp& b) { b.compression = kDibRle4; })},
        {"RLE far larger than its stream", with([](Bmp& b) {
             // 25 million pixels stand against a stream of 2 bytes that says just end of bitmap.
             // Compressed rows have no fixed length, so Read lets this pass and ToArgb has to
             // refuse it.
             b.compression = kDibRle8;
             b.width = 5000;
             b.height = 5000;
             b.bits = {0, 1};
         })},
        {"bit fields of 8 bits", with([](Bmp& b) { b.compression = kDibBitFields; })},
    };
    for (const auto& c : cases) {
        Dib dib;
        ASSERT_TRUE(Read(dib, c.bmp)) << c.label;
        std::vector<std::uint32_t> px;
        EXPECT_FALSE(dib.ToArgb(px)) << c.label;
    }
    Dib empty;
    std::vector<std::uint32_t> px;
    EXPECT_FALSE(empty.ToArgb(px));
    std::vector<PaletteEntry> palette;
    EXPECT_FALSE(empty.CreatePalette(palette));
}

TEST(Dib, LoadAsksForAFileAndTellsFailures)
{
    // The process id keeps test runs at the same time out of one another's folder.
    const fs::path dir = fs::temp_directory_path() / ("dib-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load opens it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    const std::string good = write("Good.bmp", EightBit().Bytes());
    // Fourteen bytes with the right signature: the file opens and passes the first check, but no
    // bitmap header follows.
    std::vector<std::uint8_t> header(14, 0);
    header[0] = 'B';
    header[1] = 'M';
    const std::string bad = write("Bad.bmp", header);

    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    // The former prompt is kept because the replacement is shared by the whole process; it goes
    // back in at the end of the test.
    auto previous = Zel::SetPrompt(prompt);
    ScriptedFileChooser chooser;
    // Answers are handed out in the order they were pushed, so the first Load is cancelled and the
    // second gets the good file.
    chooser.PushCancel();
    chooser.PushFile(good);

    Dib dib;
    EXPECT_FALSE(dib.Load("", &chooser));  // cancelled
    EXPECT_TRUE(dib.Load("", &chooser));
    EXPECT_EQ(dib.GetWidth(), 3);
    ASSERT_EQ(chooser.FileRequests().size(), 2u);
    EXPECT_TRUE(chooser.FileRequests()[0].open);
    EXPECT_EQ(chooser.FileRequests()[0].filter, Dib::kOpenFilter);
    // Cancelling is a choice and not a failure, so no message has been shown so far.
    EXPECT_TRUE(prompt->Questions().empty());

    // With a path given, no chooser is needed. The missing file and the folder fail on opening,
    // the cut file on reading, hence the two different texts below.
    EXPECT_FALSE(dib.Load((dir / "Missing.bmp").string()));
    EXPECT_FALSE(dib.Load(dir.string()));  // a folder
    EXPECT_FALSE(dib.Load(bad));
    EXPECT_EQ(dib.GetWidth(), 3);  // the earlier bitmap stays
    ASSERT_EQ(prompt->Questions().size(), 3u);
    EXPECT_EQ(prompt->Questions()[0].text, "Failed to open file");
    EXPECT_EQ(prompt->Questions()[1].text, "Failed to open file");
    EXPECT_EQ(prompt->Questions()[2].text, "Failed to load file");
    // The mask leaves just the button bits, so another icon would not fail this check.
    EXPECT_EQ(prompt->Questions()[2].style & Zel::MB_TYPEMASK, Zel::MB_OK);

    std::string why;
    // ReadFile gives the exact reason through why, where Load showed a general text. The pointer
    // may be left out, as in the last call.
    EXPECT_FALSE(dib.ReadFile(bad, &why));
    EXPECT_EQ(why, "The bitmap header is missing");
    EXPECT_TRUE(dib.ReadFile(good));
    Zel::SetPrompt(previous);
    fs::remove_all(dir);
}
