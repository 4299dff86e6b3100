// The named-colour file (Rgb.txt): "rrr ggg bbb name" lines, '!' comments.
#include "FuzzTarget.h"

#include "controls/core/ColourTables.h"

#include <string_view>

TAMSORA_FUZZ_TARGET(rgb_colours)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : ParseRgbText(text))
        if (entry.name.empty())
            __builtin_trap();
    return 0;
}
