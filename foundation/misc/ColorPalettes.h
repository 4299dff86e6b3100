#pragma once
// Fixed colour tables of the colour pickers: 24 named colours, three further
// object palettes of 23 colours and the classic 16-colour palette.
// Colours are COLORREF values 0x00BBGGRR (red in the low byte).
#include <cstdint>
#include <string>

using COLORREF = uint32_t;

// Palette kind 1: the named colours; kinds 0, 2 and 3: the object palettes
// (index 1 to 23, a fallback colour for other indices); other kinds: 0.
COLORREF GetDefaultObjectColor(unsigned index, unsigned paletteKind);
// Named colour 0 to 23; 0x00FF00 for any other index.
COLORREF GetNamedColor(unsigned index);
// Name of colour 0 to 23; empty for any other index.
std::string GetColorName(unsigned index);
// Index of the nearest named colour (mean absolute channel difference; ties
// go to the lower index).
int FindClosestNamedColor(COLORREF color);
// The 16-colour palette; indices wrap modulo 16, negative ones give black.
COLORREF GetVgaColor(int index);
