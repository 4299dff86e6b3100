#pragma once
// A device-independent bitmap read from a Windows bitmap file (".bmp",
// ".dib"): its info header, colour table and pixel bits, the palette made of
// its colour table, and its pixels as 32-bit colours for drawing. The file is
// outside data: every size taken from its headers is checked against the
// bytes present before anything is allocated, and a file that does not hold
// what its headers promise is refused without touching the bitmap read before.
//
// Layouts (little-endian): file header 14 bytes ("BM", u32 file size, two u16
// reserved, u32 offset of the bits); info header 40 bytes or the older core
// header 12 bytes (u32 size, u16 width, u16 height, u16 planes, u16 bit count);
// colour table of 4-byte (blue, green, red, 0) entries, or 3-byte ones after a
// core header; rows of pixels padded to 4 bytes, bottom row first unless the
// height is negative. Compressions: 0 none, 1 RLE8, 2 RLE4, 3 bit fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zel::Controls {

class IFileChooser;

struct DibInfoHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows top to bottom
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};
enum : std::uint32_t { kDibRgb = 0, kDibRle8 = 1, kDibRle4 = 2, kDibBitFields = 3 };

struct DibColour {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    bool operator==(const DibColour&) const = default;
};
// One entry of a logical palette, without flags.
struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const PaletteEntry&) const = default;
};

class Dib {
public:
    static constexpr std::size_t kFileHeaderSize = 14;
    static constexpr std::size_t kInfoHeaderSize = 40;
    static constexpr std::size_t kCoreHeaderSize = 12;
    // The filter of the open dialog of Load.
    static constexpr const char* kOpenFilter = "Image files (*.DIB, *.BMP)|*.DIB;*.BMP|All files (*.*)|*.*||";

    // Reads the bitmap file held in `data`. On failure the bitmap stays as it
    // was, the result is false and `why` (when given) says what was wrong.
    bool Read(const std::uint8_t* data, std::size_t size, std::string* why = nullptr);
    // Reads the file at `path` the same way; false also when it cannot be opened.
    bool ReadFile(const std::string& path, std::string* why = nullptr);
    // With an empty name first asks for a file (Cancel: false). Tells the user
    // "Failed to open file" or "Failed to load file" through the prompt.
    bool Load(const std::string& path, IFileChooser* chooser = nullptr);

    bool IsEmpty() const { return m_bits.empty(); }
    int GetWidth() const { return m_header.width; }
    // The number of rows (the header's height without its sign).
    int GetHeight() const;
    bool IsTopDown() const { return m_header.height < 0; }
    // Entries of the colour table.
    int GetNumColors() const { return static_cast<int>(m_colours.size()); }
    const DibInfoHeader& Header() const { return m_header; }
    const std::vector<DibColour>& ColourTable() const { return m_colours; }
    const std::vector<std::uint8_t>& Bits() const { return m_bits; }

    // The logical palette of the colour table; false (and nothing) without colours.
    bool CreatePalette(std::vector<PaletteEntry>& palette) const;
    // The pixels as 0xFFRRGGBB, rows top to bottom, GetWidth() per row; false
    // for an empty bitmap or one this drawing does not know (bit counts other
    // than 1, 4, 8, 16, 24 and 32, other compressions, more pixels than 2^29).
    // Pixels a run-length stream leaves out are black; colour indexes beyond
    // the table are black.
    bool ToArgb(std::vector<std::uint32_t>& pixels) const;

private:
    DibInfoHeader m_header;
    std::vector<DibColour> m_colours;
    std::uint32_t m_masks[3] = {0, 0, 0};  // red, green, blue of a bit-field bitmap
    std::vector<std::uint8_t> m_bits;
};

}  // namespace Zel::Controls
