#pragma once
// Rules of the program's menus that are more than drawing: which item a typed
// character picks, and the least sizes of the items beside their images.
#include <string>
#include <vector>

namespace Zel::Controls {

struct MenuCharItem {
    std::string text;  // with '&' before the mnemonic, "&&" for an ampersand
    bool enabled = true;
};
// The mnemonic of a menu text: the character after the first single '&', lower
// case for ASCII letters; 0 for none. A character outside ASCII comes as its code point.
char32_t MenuMnemonic(const std::string& text);
// The first enabled item whose mnemonic is the typed character (letters without
// regard to case); -1 for none. Typing it runs that item even when a later one
// has the same mnemonic.
int FindMenuCharItem(const std::vector<MenuCharItem>& items, char32_t typed);

// Sizes of menu items with images of bitmapWidth x bitmapHeight pixels, when
// the menu's own item height is `menuHeight`; `effects`: the flat look with its
// image effects (7 pixels of room, else 4).
struct MenuItemMetrics {
    int imageColumnWidth = 0;  // image plus room
    int itemHeight = 0;        // least height of an item with text
    int separatorHeight = 0;
    bool operator==(const MenuItemMetrics&) const = default;
};
MenuItemMetrics MenuMetrics(int bitmapWidth, int bitmapHeight, int menuHeight, bool effects = true);

}  // namespace Zel::Controls
