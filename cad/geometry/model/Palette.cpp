/*
 * Builds two constant colour tables at compile time and converts between packed colours, float
 * colours and table indices. Lookups come in pairs: one throws for an index past the end, the
 * other returns the caller's fallback. The float lookups read the same packed entries as the
 * integer ones, so both forms agree. The way back from a colour to an index is a linear scan that
 * reads its palette through a callback and so is not tied to these tables.
 */
#include "cad/geometry/model/Palette.h"

#include <limits>
#include <stdexcept>

namespace Zel {

namespace {

// Channels are not masked: a value above 255 would spill into the channel to its left.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; }

// The colour index wheel of entries 10..249: 24 hues 15 degrees apart from red, each in five
// brightness steps, saturated then pale (its lowest channel at two thirds of the brightness).
// Channels between the lowest and the highest follow the HSV hexcone, truncated.
constexpr std::uint32_t wheel_entry(int index)
{
    constexpr int brightness[5] = {255, 189, 129, 104, 79};
    const int i = index - 10;
    const int hue = i / 10;
    const int step = (i % 10) / 2;
    const bool pale = (i % 2) == 1;
    const int v = brightness[step];
    const int m = pale ? (2 * v + 1) / 3 : 0;  // round(2v / 3)
    const int sector = hue / 4;
    const int within = hue % 4;  // quarters of the 60-degree sector
    // Multiplying before the integer division keeps the precision: 255 * 3 / 4 is 191, while 255 /
    // 4 * 3 would be 189. At within = 0, rise equals m and fall equals v, so neighbouring sectors
    // join without a jump.
    const int rise = m + (v - m) * within / 4;
    const int fall = m + (v - m) * (4 - within) / 4;
    int r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = v, g = rise, b = m; break;
    case 1: r = fall, g = v, b = m; break;
    case 2: r = m, g = v, b = rise; break;
    case 3: r = m, g = fall, b = v; break;
    case 4: r = rise, g = m, b = v; break;
    default: r = v, g = m, b = fall; break;
    }
    return rgb(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(b));
}

constexpr std::array<std::uint32_t, 256> make_vga()
{
    std::array<std::uint32_t, 256> t{};
    constexpr std::uint32_t fixed[10] = {rgb(0, 0, 0),     rgb(255, 0, 0),    rgb(255, 255, 0), rgb(0, 255, 0),
                                         rgb(0, 255, 255), rgb(0, 0, 255),    rgb(255, 0, 255), rgb(255, 255, 255),
                                         rgb(65, 65, 65),  rgb(128, 128, 128)};
    for (int i = 0; i < 10; ++i)
        t[static_cast<std::size_t>(i)] = fixed[i];
    for (int i = 10; i < 250; ++i)
        t[static_cast<std::size_t>(i)] = wheel_entry(i);
    constexpr std::uint32_t greys[6] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i)
        t[static_cast<std::size_t>(250 + i)] = rgb(greys[i], greys[i], greys[i]);
    return t;
}

constexpr std::array<std::uint32_t, 256> kVga = make_vga();
// Stops the build when a change to the wheel arithmetic shifts a pale falling, a pale rising or a
// saturated rising channel.
static_assert(kVga[249] == rgb(79, 53, 59) && kVga[21] == rgb(255, 191, 170) && kVga[20] == rgb(255, 63, 0));

// Bits 0, 1 and 2 of the index switch on blue, green and red at 170, and bit 3 adds 85 to all
// three. Entry 6 is the exception, with green at 85 instead of 170.
constexpr std::array<std::uint32_t, 16> kEga = {
    rgb(0, 0, 0),     rgb(0, 0, 170),     rgb(0, 170, 0),    rgb(0, 170, 170),  rgb(170, 0, 0),   rgb(170, 0, 170),
    rgb(170, 85, 0),  rgb(170, 170, 170), rgb(85, 85, 85),   rgb(85, 85, 255),  rgb(85, 255, 85), rgb(85, 255, 255),
    rgb(255, 85, 85), rgb(255, 85, 255),  rgb(255, 255, 85), rgb(255, 255, 255)};

// Red sits in the high byte here but in the low byte of RgbaFromPackedColor, so the two are not
// interchangeable: 0x00FF0000 is opaque red here and blue with alpha 0 there.
color from_entry(std::uint32_t e)
{
    return {static_cast<float>((e >> 16) & 0xFF) / 255.0f, static_cast<float>((e >> 8) & 0xFF) / 255.0f,
            static_cast<float>(e & 0xFF) / 255.0f, 1.0f};
}

template <std::size_t N>
std::uint32_t entry(const std::array<std::uint32_t, N>& table, std::uint32_t index, const char* message)
{
    if (index >= N)
        throw std::out_of_range(message);
    return table[index];
}

std::uint8_t channel(float v)
{
    if (!(v >= 0))  // below 0, or not a number
        return 0;
    if (v > 1)
        return 255;
    // Both limits are tested first because converting a float outside the range of the integer
    // type is undefined. The fraction is dropped: 0.5 gives 127.
    return static_cast<std::uint8_t>(v * 255);
}

}  // namespace

color RgbaFromPackedColor(std::uint32_t p)
{
    return {static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>((p >> 16) & 0xFF) / 255.0f, static_cast<float>((p >> 24) & 0xFF) / 255.0f};
}

std::array<std::uint8_t, 4> ToRgba8(const color& c)
{
    return {channel(c.red), channel(c.green), channel(c.blue), channel(c.alpha)};
}

std::uint32_t vga_packed_color(std::uint32_t index)
{
    return entry(kVga, index, "vga_color: palette index must be 0..255");
}

// The fallback comes back as given, so a caller can pass a value that no table entry has to
// recognise an index out of range.
std::uint32_t vga_packed_color(std::uint32_t index, std::uint32_t fallback)
{
    return index < kVga.size() ? kVga[index] : fallback;
}

color vga_color(std::uint32_t index) { return from_entry(vga_packed_color(index)); }

color vga_color(std::uint32_t index, const color& fallback)
{
    return index < kVga.size() ? from_entry(kVga[index]) : fallback;
}

std::uint32_t ega_packed_color(std::uint32_t index)
{
    return entry(kEga, index, "ega_color: palette index must be 0..15");
}

std::uint32_t ega_packed_color(std::uint32_t index, std::uint32_t fallback)
{
    return index < kEga.size() ? kEga[index] : fallback;
}

color ega_color(std::uint32_t index) { return from_entry(ega_packed_color(index)); }

color ega_color(std::uint32_t index, const color& fallback)
{
    return index < kEga.size() ? from_entry(kEga[index]) : fallback;
}

// Compares squared distances, which order the entries as the true ones would without a square
// root. Alpha plays no part.
std::uint32_t nearest_palette_index(const color& c, int n, const std::function<color(std::uint32_t)>& palette)
{
    float best = std::numeric_limits<float>::max();
    std::uint32_t result = 0;
    for (int i = 0; i < n; ++i) {
        const color e = palette(static_cast<std::uint32_t>(i));
        const float dr = e.red - c.red, dg = e.green - c.green, db = e.blue - c.blue;
        const float d = dr * dr + dg * dg + db * db;
        // Nothing can be nearer than an exact match, so the scan stops. Pure red is entry 1 as
        // well as entry 10 of the 256-entry table; entry 1 is returned.
        if (d == 0)
            return static_cast<std::uint32_t>(i);
        if (d < best) {
            best = d;
            result = static_cast<std::uint32_t>(i);
        }
    }
    return result;
}

std::uint32_t nearest_vga_index(const color& c)
{
    // The lambda picks the one-argument overload; the bare name vga_color is ambiguous as a
    // std::function.
    return nearest_palette_index(c, 256, [](std::uint32_t i) { return vga_color(i); });
}

std::uint32_t nearest_ega_index(const color& c)
{
    return nearest_palette_index(c, 16, [](std::uint32_t i) { return ega_color(i); });
}

}  // namespace Zel
