/*
 * Puts bitmap files together in memory and checks what ReadBitmap makes of them: the pixels, the
 * colour table, or an empty image with the reason for the refusal. Bmp holds the header fields and
 * turns them into bytes, so a test sets only what differs from a 1 x 1 image of 8 bits. Greys
 * fills a colour table and Colour gives the same entry as a QRgb, which lets expected pixels be
 * written as table indexes. The last two tests go through files on disk, and LoadBitmap there also
 * asks through a scripted file chooser and reports through a scripted prompt.
 */
#include "controls/common/BitmapFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/core/FileDialogRules.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"

using namespace Zel::Controls;

namespace {

// A bitmap file put together field by field.
struct Bmp {
    // 12 selects the short header in Bytes(); any other value gets the fields of the 40-byte one.
    std::uint32_t headerSize = 40;
    // A negative height means rows stored top down, as in the 1-bit case. The short header has
    // only 16 bits for each of the two.
    std::int32_t width = 1, height = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    // 0 stands for the full table of the bit depth, 256 entries for 8 bits. It is not taken from
    // colours, so a shorter table needs both set, as in the RLE case with 8.
    std::uint32_t clrUsed = 0;
    std::vector<std::array<std::uint8_t, 3>> colours;  // red, green, blue
    std::vector<std::uint8_t> bits;
    // A value from 0 up goes into the header as it is, which lets a test claim a size the bytes do
    // not have.
    std::int64_t fileSize = -1;  // -1: the real size

    QByteArray Bytes() const
    {
        QByteArray out;
        // The format stores numbers low byte first; taking them apart by shifts gives this order
        // whatever the byte order of the machine.
        auto u16 = [&](unsigned v) {
            out.append(static_cast<char>(v & 0xFF));
            out.append(static_cast<char>((v >> 8) & 0xFF));
        };
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        const bool core = headerSize == 12;
        // The pixels start after the 14-byte file header, the second header and the table: 14 + 40
        // + 256 * 4 = 1078 for EightBit(), 14 + 12 + 16 * 3 = 74 for the 4-bit case.
        const std::size_t bitsAt = 14 + headerSize + colours.size() * (core ? 3 : 4);
        out.append("BM");
        u32(static_cast<std::uint32_t>(fileSize >= 0 ? fileSize : static_cast<std::int64_t>(bitsAt + bits.size())));
        u32(0);
        u32(static_cast<std::uint32_t>(bitsAt));
        u32(headerSize);
        if (core) {
            u16(static_cast<unsigned>(width));
            u16(static_cast<unsigned>(height));
            u16(1);
            u16(bitCount);
        } else {
            u32(static_cast<std::uint32_t>(width));
            u32(static_cast<std::uint32_t>(height));
            u16(1);
            u16(bitCount);
            u32(compression);
            u32(0);
            u32(2835);
            u32(2835);
            u32(clrUsed);
            u32(0);
        }
        // Entries are stored blue, green, red, with a fourth byte of zero except after the short
        // header.
        for (const auto& c : colours) {
            out.append(static_cast<char>(c[2]));
            out.append(static_cast<char>(c[1]));
            out.append(static_cast<char>(c[0]));
            if (!core)
                out.append('\0');
        }
        for (std::uint8_t b : bits)
            out.append(static_cast<char>(b));
        return out;
    }
};

// Red rises while green falls and blue is fixed, so swapped channels or a wrong index show up:
// entry 5 is (5, 250, 7). Has to match Colour().
std::vector<std::array<std::uint8_t, 3>> Greys(int n)
{
    std::vector<std::array<std::uint8_t, 3>> table;
    for (int i = 0; i < n; ++i)
        table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
    return table;
}

QRgb Colour(int i) { return qRgb(i, 255 - i, 7); }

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

// Goes row by row from the top. pixel() looks indexes up in the colour table, so images of
// different depths compare alike.
std::vector<QRgb> Pixels(const QImage& image)
{
    std::vector<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.push_back(image.pixel(x, y));
    return out;
}

// The local QFile is closed, and its buffer written out, when the function returns, so the caller
// can open the path at once.
QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

}  // namespace

TEST(BitmapFile, EightBitWithItsPaletteAndSize)
{
    std::string why;
    const QImage image = ReadBitmap(EightBit().Bytes(), &why);
    ASSERT_FALSE(image.isNull()) << why;
    EXPECT_EQ(image.size(), QSize(3, 2));
    ASSERT_EQ(image.colorTable().size(), 256);
    EXPECT_EQ(image.colorTable()[5], Colour(5));
    // The file stores the bottom row first, so 4 5 6 come out before 1 2 3.
    EXPECT_EQ(Pixels(image), (std::vector<QRgb>{Colour(4), Colour(5), Colour(6), Colour(1), Colour(2), Colour(3)}));
}

TEST(BitmapFile, FormatsOfTheIllustrations)
{
    struct Case {
        const char* label;
        Bmp bmp;
        int colours;
        std::vector<QRgb> want;
    };
    std::vector<Case> cases;
    {
        // Old-style header, 4 bits, three-byte colour entries.
        Bmp b;
        b.headerSize = 12;
        b.width = 3;
        b.bitCount = 4;
        b.colours = Greys(16);
        // Two pixels to a byte, high half first: 0x1F is 1 and 15, 0x20 is 2 and an unused half.
        // Two zero bytes pad the row to 4.
        b.bits = {0x1F, 0x20, 0, 0};
        cases.push_back({"core 4-bit", b, 16, {Colour(1), Colour(15), Colour(2)}});
    }
    {
        // 1 bit, top-down, two colours used.
        Bmp b;
        b.width = 9;
        b.height = -2;
        b.bitCount = 1;
        b.clrUsed = 2;
        b.colours = {{0, 0, 0}, {255, 255, 255}};
        // The highest bit is the leftmost pixel. 9 pixels take two bytes plus two of padding: 0x80
        // 0x80 sets pixels 0 and 8, 0x01 0x00 sets pixel 7.
        b.bits = {0x80, 0x80, 0, 0, 0x01, 0x00, 0, 0};
        const QRgb k = qRgb(0, 0, 0), w = qRgb(255, 255, 255);
        cases.push_back({"1-bit top-down", b, 2, {w, k, k, k, k, k, k, k, w, k, k, k, k, k, k, k, w, k}});
    }
    {
        Bmp b;
        b.width = 2;
        b.bitCount = 24;
        // No table here: each pixel is stored blue, green, red, so 1, 2, 3 gives qRgb(3, 2, 1).
        // Two zero bytes fill the 6 bytes up to 8.
        b.bits = {1, 2, 3, 4, 5, 6, 0, 0};
        cases.push_back({"24-bit", b, 0, {qRgb(3, 2, 1), qRgb(6, 5, 4)}});
    }
    for (const Case& c : cases) {
        std::string why;
        const QImage image = ReadBitmap(c.bmp.Bytes(), &why);
        ASSERT_FALSE(image.isNull()) << c.label << ": " << why;
        EXPECT_EQ(image.colorTable().size(), c.colours) << c.label;
        EXPECT_EQ(Pixels(image), c.want) << c.label;
    }

    // RLE8 of a 4 x 3 bitmap: a run of 3, end of line; absolute 3 pixels (padded); end of
    // line; move right 2; a run of 1; end of bitmap. Rows bottom up.
    Bmp rle;
    rle.width = 4;
    rle.height = 3;
    rle.compression = 1;
    rle.clrUsed = 8;
    rle.colours = Greys(8);
    rle.bits = {3, 5, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 0, 1, 7, 0, 1};
    std::string why;
    const QImage image = ReadBitmap(rle.Bytes(), &why);
    ASSERT_FALSE(image.isNull()) << why;
    EXPECT_EQ(image.colorTable().size(), 8);
    // After the move right by 2 the run of 7 lands at x = 2 of the row read last, which is the top
    // one. Pixels the codes skip are not checked.
    EXPECT_EQ(image.pixel(2, 0), Colour(7));
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(image.pixel(x, 1), Colour(x + 1));
        EXPECT_EQ(image.pixel(x, 2), Colour(5));
    }
}

TEST(BitmapFile, WhatIsNoBitmapIsRefusedWithItsReason)
{
    // 1086 bytes: the 1078 before the pixels and two rows of 4. The cut cases below count from
    // this.
    const QByteArray whole = EightBit().Bytes();
    Bmp notBm = EightBit();
    QByteArray renamed = notBm.Bytes();
    renamed[0] = 'X';
    Bmp longer = EightBit();
    // 1 << 30 is 1073741824. All rows are there, so this is refused for the size in the header
    // alone.
    longer.fileSize = 1 << 30;
    struct Case {
        const char* label;
        QByteArray bytes;
        std::string why;
    } cases[] = {
        {"empty", {}, "The file is shorter than a bitmap file header (14 bytes)"},
        {"not BM", renamed, "The file does not start with \"BM\""},
        {"rows cut", whole.left(whole.size() - 1), "The file ends after 1085 of the 1086 bytes its header gives"},
        {"file size beyond the file", longer.Bytes(),
         "The file ends after 1086 of the 1073741824 bytes its header gives"},
        {"no pixels", whole.left(14 + 40 + 1024), "The file ends after 1078 of the 1086 bytes its header gives"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_TRUE(ReadBitmap(c.bytes, &why).isNull()) << c.label;
        EXPECT_EQ(why, c.why) << c.label;
    }
}

// The illustrations of every format the wizard pages use (files of other programs).
TEST(BitmapFile, ReadsTheSampleBitmaps)
{
    const QDir folder(QString(TAMSORA_TEST_DATA_DIR) + "/bitmaps");
    const QStringList names = folder.entryList({"*.bmp"}, QDir::Files);
    // Without the count, an empty or wrong folder would let the loop pass with nothing read.
    ASSERT_EQ(names.size(), 8);
    for (const QString& name : names) {
        std::string why;
        const QImage image = ReadBitmapFile(folder.filePath(name), &why);
        EXPECT_FALSE(image.isNull()) << name.toStdString() << ": " << why;
    }
    std::string why;
    EXPECT_TRUE(ReadBitmapFile(folder.filePath("missing.bmp"), &why).isNull());
    EXPECT_EQ(why, "Cannot open " + folder.filePath("missing.bmp").toStdString());
}

TEST(BitmapFile, LoadAsksForAFileAndTellsFailures)
{
    QTemporaryDir dir;
    const std::string good = Write(dir, "Good.bmp", EightBit().Bytes()).toStdString();
    const std::string bad = Write(dir, "Bad.bmp", EightBit().Bytes().left(20)).toStdString();

    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    auto previous = Zel::SetPrompt(prompt);
    ScriptedFileChooser chooser;
    // The answers are used up in this order: the first LoadBitmap with an empty path gets the
    // cancel, the second the file.
    chooser.PushCancel();
    chooser.PushFile(good);

    QImage image;
    EXPECT_FALSE(LoadBitmap(image, "", &chooser));  // cancelled
    EXPECT_TRUE(LoadBitmap(image, "", &chooser));
    EXPECT_EQ(image.size(), QSize(3, 2));
    ASSERT_EQ(chooser.FileRequests().size(), 2u);
    EXPECT_TRUE(chooser.FileRequests()[0].open);
    EXPECT_EQ(chooser.FileRequests()[0].filter, kBitmapOpenFilter);
    // Cancelling is not a failure, so the user has been told nothing up to here.
    EXPECT_TRUE(prompt->Questions().empty());

    // Each failure tells the user and keeps the bitmap loaded before.
    EXPECT_FALSE(LoadBitmap(image, dir.filePath("Missing.bmp").toStdString()));
    EXPECT_FALSE(LoadBitmap(image, dir.path().toStdString()));  // a folder
    // The first 20 bytes open as a file but hold no whole bitmap, so the message differs from the
    // two before, where opening already failed.
    EXPECT_FALSE(LoadBitmap(image, bad));
    EXPECT_EQ(image.size(), QSize(3, 2));
    const auto asked = prompt->Questions();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "Failed to open file");
    EXPECT_EQ(asked[1].text, "Failed to open file");
    EXPECT_EQ(asked[2].text, "Failed to load file");
    Zel::SetPrompt(previous);
}
