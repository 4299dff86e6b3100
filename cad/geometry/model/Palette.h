#pragma once
// Colour conversions and the two palettes: the 256-entry AutoCAD colour index table and the
// 16-entry EGA table. A packed property colour holds red in bits 0-7, green 8-15, blue 16-23
// and alpha 24-31; a packed palette colour is 0x00RRGGBB.
#include "cad/geometry/Color.h"

#include <array>
#include <cstdint>
#include <functional>

namespace Zel {

color RgbaFromPackedColor(std::uint32_t packed);
// Each component below 0 gives 0, above 1 gives 255, else the integer part of v * 255.
std::array<std::uint8_t, 4> ToRgba8(const color& c);

// Throw std::out_of_range "vga_color: palette index must be 0..255" above 255.
color vga_color(std::uint32_t index);
color vga_color(std::uint32_t index, const color& fallback);
std::uint32_t vga_packed_color(std::uint32_t index);
std::uint32_t vga_packed_color(std::uint32_t index, std::uint32_t fallback);
// Throw std::out_of_range "ega_color: palette index must be 0..15" above 15.
color ega_color(std::uint32_t index);
color ega_color(std::uint32_t index, const color& fallback);
std::uint32_t ega_packed_color(std::uint32_t index);
std::uint32_t ega_packed_color(std::uint32_t index, std::uint32_t fallback);

// The entry nearest in red, green and blue (the first of equal ones); 0 when n <= 0.
std::uint32_t nearest_palette_index(const color& c, int n, const std::function<color(std::uint32_t)>& palette);
std::uint32_t nearest_vga_index(const color& c);
std::uint32_t nearest_ega_index(const color& c);

}  // namespace Zel
