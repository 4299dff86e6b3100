// Windows bitmap files (the wizard pages' illustrations): read, turned into
// colours for drawing and into a palette, then read over by a cut copy, which
// must fail and keep the bitmap.
#include "FuzzTarget.h"

#include "controls/core/Dib.h"

#include <cstdlib>
#include <string>
#include <vector>

TAMSORA_FUZZ_TARGET(dib)
{
    Zel::Controls::Dib dib;
    std::string why;
    if (!dib.Read(data, size, &why))
        return 0;
    std::vector<std::uint32_t> pixels;
    if (dib.ToArgb(pixels) &&
        pixels.size() != static_cast<std::size_t>(dib.GetWidth()) * static_cast<std::size_t>(dib.GetHeight()))
        std::abort();
    std::vector<Zel::Controls::PaletteEntry> palette;
    dib.CreatePalette(palette);
    const auto width = dib.GetWidth();
    if (!dib.Read(data, 14) && dib.GetWidth() != width)
        std::abort();
    return 0;
}
