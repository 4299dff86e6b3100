#include "controls/core/MenuRules.h"

#include <algorithm>

namespace Zel::Controls {

namespace {

char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

// The code point that starts at text[i] (a lone continuation byte stands for itself).
char32_t DecodeAt(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (i + static_cast<std::size_t>(extra) >= text.size())
        extra = 0;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        c = (c << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    return c;
}

}  // namespace

char32_t MenuMnemonic(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;  // an ampersand shown as such
            continue;
        }
        if (text[i + 1] == '\t')
            return 0;
        return Lower(DecodeAt(text, i + 1));
    }
    return 0;
}

int FindMenuCharItem(const std::vector<MenuCharItem>& items, char32_t typed)
{
    const char32_t wanted = Lower(typed);
    if (wanted == 0)
        return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].enabled && MenuMnemonic(items[i].text) == wanted)
            return static_cast<int>(i);
    return -1;
}

MenuItemMetrics MenuMetrics(int bitmapWidth, int bitmapHeight, int menuHeight, bool effects)
{
    const int extra = effects ? 7 : 4;
    MenuItemMetrics m;
    m.imageColumnWidth = bitmapWidth + extra;
    m.itemHeight = std::max(menuHeight, extra + bitmapHeight);
    m.separatorHeight = std::max(menuHeight / 2, (extra + bitmapHeight) / 2);
    return m;
}

}  // namespace Zel::Controls
