/*
 * Looks up colours in constant tables and finds the named colour nearest to a given one. Index
 * bases differ: the named and 16-colour tables count from 0, the object palettes from 1.
 * Out-of-range indices yield a fallback, an empty name or a wrapped entry, never an error. No
 * state is kept, so calls may come in any order.
 */
#include "foundation/misc/ColorPalettes.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

struct NamedColor {
    const char* name;
    COLORREF color;
};

// The position is the index that GetNamedColor and GetColorName take and FindClosestNamedColor
// returns, so reordering entries changes what existing indices mean. Red, 0x0800DB, reads as blue
// 08, green 00, red DB.
constexpr std::array<NamedColor, 24> kNamedColors = {{
    {"Black", 0x000000},        {"White", 0xFFFFFF},       {"Red", 0x0800DB},         {"Orange Red", 0x0066FF},
    {"Green", 0x088700},        {"Light Green", 0xB3D296}, {"Blue", 0xBB4600},        {"Light Blue", 0xFFF3B7},
    {"Cyan", 0xFFF0D0},         {"Light Cyan", 0xFFF5EF},  {"Dark Yellow", 0x00C3FF}, {"Yellow", 0x00D3FF},
    {"Khaki", 0xB4DBDD},        {"Brown", 0x426AA3},       {"Magenta", 0xB700FF},     {"Pink", 0xCBABFF},
    {"Beige", 0x93C3C3},        {"Gray", 0x808080},        {"Light Gray", 0xC0C0C0},  {"Steel Blue", 0xB48246},
    {"Bright Green", 0x00FF00}, {"Dark Brown", 0x004080},  {"Orange", 0x0080FF},      {"Purple", 0xB450AA},
}};

// Equals "Bright Green" at index 20, so the colour alone does not reveal an unknown index; an
// empty GetColorName does.
constexpr COLORREF kUnknownNamedColor = 0x00FF00;

// Object palettes of kinds 0, 2 and 3: indices 1 to 23, then the colour of
// any other index.
struct ObjectPalette {
    // Element 0 belongs to index 1.
    std::array<COLORREF, 23> colors;
    COLORREF fallback;
};

constexpr ObjectPalette kPalette0 = {{0x787387, 0x000072, 0x004672, 0x3E663A, 0x566A5A, 0x6E4600, 0x6E6A6A, 0x6E6A5E,
                                      0x6E6A5E, 0x005A69, 0x006473, 0x4A666E, 0x425E6E, 0x66006A, 0x6E5272, 0x6F6F6F,
                                      0x6F6F6F, 0x828282, 0x6E4600, 0x1C794D, 0x001C64, 0x0024B3, 0xC77CBF},
                                     0x000000};

constexpr ObjectPalette kPalette2 = {{0x0A0A0A, 0x0000CB, 0x0082FB, 0x008200, 0x5A5A00, 0xD78200, 0x5A0000, 0x3C0000,
                                      0x3C0000, 0x00D3FF, 0x00C3E6, 0x425256, 0x42464E, 0xDF00D7, 0x97008B, 0x322829,
                                      0x6F6F6F, 0x828282, 0xD78200, 0x007700, 0x002346, 0x004080, 0x803880},
                                     0xAAA0B9};

constexpr ObjectPalette kPalette3 = {{0x000000, 0x00005E, 0x004272, 0x004200, 0x2E3200, 0x5E4200, 0x2E0000, 0x1E0000,
                                      0x1E0000, 0x006473, 0x005A69, 0x262E32, 0x262A2E, 0x660066, 0x460046, 0x0F0C0D,
                                      0x141414, 0x282828, 0x5E4200, 0x004B00, 0x001224, 0x002F5E, 0x550055},
                                     0x414141};

// In blue-green-red order, entry 1 is a dark blue and entry 4 a dark red.
constexpr std::array<COLORREF, 16> kVgaColors = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

COLORREF PaletteColor(const ObjectPalette& palette, unsigned index)
{
    // The lower bound also keeps index - 1 from wrapping at 0. In kPalette2, index 1 gives
    // 0x0A0A0A, while 0 and 24 give 0xAAA0B9.
    return index >= 1 && index <= palette.colors.size() ? palette.colors[index - 1] : palette.fallback;
}

// Shifts 0, 8 and 16 pick red, green and blue. The result is signed so that differences between
// channels can go negative.
int Channel(COLORREF color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

}  // namespace

COLORREF GetDefaultObjectColor(unsigned index, unsigned paletteKind)
{
    // Kind 1 keeps the zero-based index, so 0 is Black there but the fallback in kinds 0, 2 and 3.
    switch (paletteKind) {
    case 0: return PaletteColor(kPalette0, index);
    case 1: return GetNamedColor(index);
    case 2: return PaletteColor(kPalette2, index);
    case 3: return PaletteColor(kPalette3, index);
    default: return 0;
    }
}

COLORREF GetNamedColor(unsigned index)
{
    return index < kNamedColors.size() ? kNamedColors[index].color : kUnknownNamedColor;
}

std::string GetColorName(unsigned index)
{
    return index < kNamedColors.size() ? std::string(kNamedColors[index].name) : std::string();
}

int FindClosestNamedColor(COLORREF color)
{
    int best = 0;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < kNamedColors.size(); ++i) {
        const COLORREF named = kNamedColors[i].color;
        int sum = 0;
        for (int shift : {0, 8, 16})
            sum += std::abs(Channel(color, shift) - Channel(named, shift));
        const double distance = sum / 3.0;
        // The first entry seeds the search, and the strict comparison keeps the lower index on a
        // tie. For 0x0000FF, Red differs by 36 + 0 + 8, a distance of 14.67, and beats Orange Red
        // at 34, so 2 is returned.
        if (i == 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

COLORREF GetVgaColor(int index)
{
    // Without this test the cast would wrap, and -1 would give entry 15, white. Index 17 gives
    // entry 1.
    if (index < 0)
        return 0x000000;
    return kVgaColors[static_cast<std::size_t>(index) % kVgaColors.size()];
}
