/*
 * Parses hexadecimal text into 128-bit numbers and saturates them to int codes.
 */
#include "geodesy-lib/operations/grids/ItemIdentifiers.h"

namespace Zel::geo2 {

item_identifier parse_hex_id(std::string text)
{
    if (text.size() <= 2)
        return 0;
    // Without the prefix the library would read the digits as decimal, or as octal after a leading
    // 0.
    if (!(text[0] == '0' && (text[1] == 'x' || text[1] == 'X')))
        text.insert(0, "0x");
    return item_identifier(text);
}

int id_to_code(item_identifier id)
{
    constexpr int largest = 2147483647;
    return id < item_identifier(largest) ? static_cast<int>(id) : largest;
}

}  // namespace Zel::geo2
