/*
 * Parses bitmap files held in memory and converts their pixels to opaque 32-bit ARGB, top row
 * first. ReadFile and Load both fetch a whole file and hand it to Read, which checks the headers,
 * colour table and pixel extent against the buffer before it stores anything. ToArgb and
 * CreatePalette then work on the stored header, colours, masks and bits alone. ToArgb relies on
 * Read having proved that uncompressed rows are complete, so its row loop has no bounds checks of
 * its own; the run-length branch checks its stream as it goes.
 */
#include "controls/core/Dib.h"

#include "controls/core/FileDialogRules.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Zel::Controls {

namespace {

// Putting the bytes together one by one works at odd addresses and on any host byte order, which
// matters because the header fields follow a 14-byte file header.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Returns false so that a caller can record the reason and leave in one statement; why may be
// null.
bool Fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

// Bytes of one row of pixels, padded to 4 bytes.
std::uint64_t RowStride(std::int32_t width, std::uint16_t bitCount)
{
    // Rounds the bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, so 16 bytes. The 64-bit width keeps the product from overflowing.
    return (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
}

std::uint64_t Rows(std::int32_t height)
{
    // A negative height marks rows stored top first. It is widened before the sign changes because
    // -INT32_MIN does not fit in 32 bits.
    return height < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(height))
                      : static_cast<std::uint64_t>(height);
}

constexpr std::uint32_t kBlack = 0xFF000000u;

std::uint32_t Argb(unsigned red, unsigned green, unsigned blue)
{
    return kBlack | (red << 16) | (green << 8) | blue;
}

// One colour of a bit-field pixel, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(std::uint32_t m) : mask(m)
    {
        // The mask 0x03E0 has five trailing zero bits and leaves 0x1F after the shift, so shift
        // and bits are both 5. A zero mask keeps bits at 0, and Of then returns 0 instead of
        // dividing by zero.
        if (mask) {
            shift = std::countr_zero(mask);
            bits = std::bit_width(mask >> shift);
        }
    }
    unsigned Of(std::uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const std::uint64_t value = (pixel & mask) >> shift;
        // Wider channels keep their top eight bits. Narrower ones are stretched so that the
        // largest value becomes 255: in five bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
        if (bits >= 8)
            return static_cast<unsigned>(value >> (bits - 8));
        return static_cast<unsigned>(value * 255 / ((1u << bits) - 1));
    }
};

}  // namespace

int Dib::GetHeight() const
{
    return static_cast<int>(Rows(m_header.height));
}

// Walks the buffer with pos, which moves on only after the bytes concerned were checked against
// size - pos. The difference cannot wrap, because pos never passes size. Results collect in locals
// until the end, so a failed read leaves the bitmap already held as it was.
bool Dib::Read(const std::uint8_t* data, std::size_t size, std::string* why)
{
    if (!data || size < kFileHeaderSize)
        return Fail(why, "The file is shorter than a bitmap file header (14 bytes)");
    if (U16(data) != 0x4D42)
        return Fail(why, "The file does not start with \"BM\"");
    const std::uint32_t offBits = U32(data + 10);
    std::size_t pos = kFileHeaderSize;
    if (size - pos < 4)
        return Fail(why, "The bitmap header is missing");

    DibInfoHeader h;
    bool core = false;
    const std::uint32_t headerSize = U32(data + pos);
    if (headerSize == kInfoHeaderSize) {
        if (size - pos < kInfoHeaderSize)
            return Fail(why, "The bitmap info header is cut short");
        const std::uint8_t* p = data + pos;
        h.size = U32(p);
        h.width = static_cast<std::int32_t>(U32(p + 4));
        h.height = static_cast<std::int32_t>(U32(p + 8));
        h.planes = U16(p + 12);
        h.bitCount = U16(p + 14);
        h.compression = U32(p + 16);
        h.sizeImage = U32(p + 20);
        h.xPelsPerMeter = static_cast<std::int32_t>(U32(p + 24));
        h.yPelsPerMeter = static_cast<std::int32_t>(U32(p + 28));
        h.clrUsed = U32(p + 32);
        h.clrImportant = U32(p + 36);
        pos += kInfoHeaderSize;
    } else if (headerSize == kCoreHeaderSize) {
        if (size - pos < kCoreHeaderSize)
            return Fail(why, "The bitmap core header is cut short");
        const std::uint8_t* p = data + pos;
        // The core header holds width and height as unsigned 16-bit numbers, so neither can be
        // negative here.
        h.width = U16(p + 4);
        h.height = U16(p + 6);
        h.planes = U16(p + 8);
        h.bitCount = U16(p + 10);
        core = true;
        pos += kCoreHeaderSize;
    } else {
        return Fail(why, "Unknown bitmap header size " + std::to_string(headerSize) + " (40 or 12 expected)");
    }
    // INT32_MIN is refused because its row count, 2147483648, would not fit in the int that
    // GetHeight returns.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
        return Fail(why, "The bitmap has no pixels (width " + std::to_string(h.width) + ", height " +
                             std::to_string(h.height) + ")");

    std::uint32_t masks[3] = {0, 0, 0};
    // The three masks lie between the info header and the colour table, so pos must step over them
    // before the colours are read.
    if (!core && h.compression == kDibBitFields && (h.bitCount == 16 || h.bitCount == 32)) {
        if (size - pos < 12)
            return Fail(why, "The colour masks are cut short");
        for (int i = 0; i < 3; ++i)
            masks[i] = U32(data + pos + 4 * static_cast<std::size_t>(i));
        pos += 12;
    }

    // The colour table: one entry per colour of a palette bitmap, or as many as
    // the header says are used. Bitmaps of more bits per pixel have none.
    std::uint64_t count = h.bitCount == 1 ? 2 : h.bitCount == 4 ? 16 : h.bitCount == 8 ? 256 : 0;
    // The header's count replaces the default and may be any 32-bit number. The check below is
    // done in 64 bits and comes before the vector is allocated, so a huge count fails instead of
    // claiming memory.
    if (!core && h.clrUsed != 0)
        count = h.clrUsed;
    const std::size_t entrySize = core ? 3 : 4;
    if (count * entrySize > size - pos)
        return Fail(why, "The colour table of " + std::to_string(count) + " entries runs past the end of the file");
    std::vector<DibColour> colours(static_cast<std::size_t>(count));
    for (auto& c : colours) {
        c.blue = data[pos];
        c.green = data[pos + 1];
        c.red = data[pos + 2];
        c.reserved = core ? 0 : data[pos + 3];
        pos += entrySize;
    }

    // The pixels: as many bytes as the rows need, or the compressed stream.
    if (offBits > size)
        return Fail(why, "The pixel offset " + std::to_string(offBits) + " lies beyond the end of the file");
    // The offset was just compared with size, so this cannot wrap; an offset equal to size leaves
    // 0 bytes.
    const std::uint64_t available = size - offBits;
    std::uint64_t need = 0;
    if (h.compression == kDibRgb || h.compression == kDibBitFields) {
        const std::uint64_t stride = RowStride(h.width, h.bitCount);
        const std::uint64_t rows = Rows(h.height);
        // Dividing available by stride avoids the product stride * rows, which could overflow. A
        // bit count of 0 gives stride 0 and must be turned away before the division.
        if (stride == 0 || stride > available || rows > available / stride)
            return Fail(why, "The pixel data is cut short: " + std::to_string(h.width) + " x " + std::to_string(rows) +
                                 " pixels of " + std::to_string(h.bitCount) + " bits, " + std::to_string(available) +
                                 " bytes present");
        need = stride * rows;
    } else {
        // A compressed stream has no length that follows from its dimensions. The header's size is
        // used when it is set and fits; otherwise everything from the pixel offset to the end is
        // taken.
        need = h.sizeImage != 0 && h.sizeImage <= available ? h.sizeImage : available;
        if (need == 0)
            return Fail(why, "The bitmap has no pixel data");
    }

    // Nothing below this point returns false, so header, colours, masks and bits change together.
    m_header = h;
    m_colours = std::move(colours);
    std::copy(std::begin(masks), std::end(masks), std::begin(m_masks));
    m_bits.assign(data + offBits, data + offBits + need);
    return true;
}

// Hands the reason for a failure back through why and shows no message, unlike Load.
bool Dib::ReadFile(const std::string& path, std::string* why)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return Fail(why, "Cannot open " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(why, "Cannot open " + path);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(why, "Cannot read " + path);
    return Read(bytes.data(), bytes.size(), why);
}

bool Dib::Load(const std::string& path, IFileChooser* chooser)
{
    std::string name = path;
    if (name.empty()) {
        FileDialog dialog(true, "", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kOpenFilter);
        // Cancelling the dialog returns false without a message; the bitmap held so far stays.
        if (dialog.DoModal(chooser) != IDOK)
            return false;
        name = dialog.GetPathName();
    }
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(name, ec))
        in.open(name, std::ios::binary);
    if (!in.is_open()) {
        Zel::ShowMessage("Failed to open file", "", MB_OK);
        return false;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Read gets no why here, so the user sees the same general text whatever the cause.
    if (in.bad() || !Read(bytes.data(), bytes.size())) {
        Zel::ShowMessage("Failed to load file", "", MB_OK);
        return false;
    }
    return true;
}

bool Dib::CreatePalette(std::vector<PaletteEntry>& palette) const
{
    // Without a colour table the caller's vector is left untouched; otherwise its old contents are
    // replaced.
    if (m_colours.empty())
        return false;
    palette.clear();
    palette.reserve(m_colours.size());
    for (const DibColour& c : m_colours)
        palette.push_back({c.red, c.green, c.blue});
    return true;
}

// Unsupported combinations of compression and bit count are refused before pixels is assigned, so
// on false the caller's vector keeps its contents.
bool Dib::ToArgb(std::vector<std::uint32_t>& pixels) const
{
    if (IsEmpty())
        return false;
    const std::uint64_t width = static_cast<std::uint64_t>(m_header.width);
    const std::uint64_t rows = Rows(m_header.height);
    // Width and rows are each at most about 2^31, so the product fits in 64 bits. The limit of
    // 2^29 pixels means 2 GiB of output at four bytes each.
    if (width * rows > (std::uint64_t{1} << 29))
        return false;
    const std::uint16_t bits = m_header.bitCount;
    const std::uint32_t compression = m_header.compression;
    const bool rle = compression == kDibRle8 || compression == kDibRle4;
    if (compression == kDibRgb) {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
    } else if (compression == kDibBitFields) {
        if (bits != 16 && bits != 32)
            return false;
    } else if (rle) {
        // Run-length bitmaps are stored bottom row first; a run of 255 pixels takes
        // two bytes, so a stream far smaller than its pixels is refused.
        if (bits != (compression == kDibRle8 ? 8 : 4) || IsTopDown() ||
            width * rows > 65536 + 256 * static_cast<std::uint64_t>(m_bits.size()))
            return false;
    } else {
        return false;
    }

    // A pixel may name an index past the end of a short colour table; it becomes black instead of
    // reading outside the vector.
    const auto colour = [this](std::size_t index) {
        if (index >= m_colours.size())
            return kBlack;
        const DibColour& c = m_colours[index];
        return Argb(c.red, c.green, c.blue);
    };
    // Starting with black gives a value to the pixels that a run-length stream skips or never
    // reaches.
    pixels.assign(static_cast<std::size_t>(width * rows), kBlack);

    if (rle) {
        const bool rle8 = compression == kDibRle8;
        const std::uint8_t* b = m_bits.data();
        const std::size_t n = m_bits.size();
        std::uint64_t x = 0, y = 0;  // y counts rows from the bottom
        // Pixels past the right edge are dropped, but x still advances; a new line starts only at
        // an end-of-line code. Row y = 0 lands in the last output row.
        const auto put = [&](std::size_t index) {
            if (x < width && y < rows)
                pixels[static_cast<std::size_t>((rows - 1 - y) * width + x)] = colour(index);
            ++x;
        };
        std::size_t i = 0;
        while (i + 1 < n && y < rows) {
            const unsigned count = b[i], value = b[i + 1];
            i += 2;
            if (count > 0) {
                // In the 4-bit form the two halves of the byte alternate, high half first: count 5
                // with value 0x12 gives 1, 2, 1, 2, 1.
                for (unsigned k = 0; k < count; ++k)
                    put(rle8 ? value : (k & 1) ? (value & 0xF) : (value >> 4));
                continue;
            }
            if (value == 0) {  // end of line
                x = 0;
                ++y;
            } else if (value == 1) {  // end of bitmap
                break;
            } else if (value == 2) {  // move right and up
                // The two distances need two more bytes; a stream that ends here keeps what was
                // drawn so far.
                if (i + 1 >= n)
                    break;
                x += b[i];
                y += b[i + 1];
                i += 2;
            } else {  // `value` pixels as they are, padded to two bytes
                // Five 4-bit pixels take (5 + 1) / 2 = 3 bytes plus one of padding, so i moves on
                // by 4.
                const std::size_t bytes = rle8 ? value : (value + 1) / 2;
                if (bytes > n - i)
                    break;
                for (unsigned k = 0; k < value; ++k)
                    put(rle8 ? b[i + k] : (k & 1) ? (b[i + k / 2] & 0xF) : (b[i + k / 2] >> 4));
                i += bytes + (bytes & 1);
            }
        }
        return true;
    }

    const std::uint64_t stride = RowStride(m_header.width, bits);
    // Without masks of their own, 16-bit pixels are read as five bits per colour and 32-bit pixels
    // as eight, with red highest.
    const Channel red(compression == kDibBitFields ? m_masks[0] : bits == 16 ? 0x7C00u : 0xFF0000u);
    const Channel green(compression == kDibBitFields ? m_masks[1] : bits == 16 ? 0x03E0u : 0x00FF00u);
    const Channel blue(compression == kDibBitFields ? m_masks[2] : bits == 16 ? 0x001Fu : 0x0000FFu);
    for (std::uint64_t r = 0; r < rows; ++r) {
        const std::uint8_t* src = m_bits.data() + r * stride;
        // Rows stored bottom first are turned over: of three rows, stored row 0 goes to output row
        // 2.
        std::uint32_t* dst = pixels.data() + (IsTopDown() ? r : rows - 1 - r) * width;
        for (std::uint64_t x = 0; x < width; ++x) {
            switch (bits) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 7 - 2 = 5.
            case 1: dst[x] = colour((src[x >> 3] >> (7 - (x & 7))) & 1); break;
            case 4: dst[x] = colour((x & 1) ? (src[x >> 1] & 0xF) : (src[x >> 1] >> 4)); break;
            case 8: dst[x] = colour(src[x]); break;
            case 16: {
                const std::uint32_t v = U16(src + 2 * x);
                dst[x] = Argb(red.Of(v), green.Of(v), blue.Of(v));
                break;
            }
            // The file holds blue, green, red, so the bytes are passed in reverse.
            case 24: dst[x] = Argb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            // Only 32-bit pixels get here, since other bit counts were refused above. Bits outside
            // the three masks are ignored, and Argb makes the result opaque.
            default: {
                const std::uint32_t v = U32(src + 4 * x);
                dst[x] = Argb(red.Of(v), green.Of(v), blue.Of(v));
                break;
            }
            }
        }
    }
    return true;
}

}  // namespace Zel::Controls
