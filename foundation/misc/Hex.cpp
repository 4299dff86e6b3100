/*
 * Converts hexadecimal text to a 32-bit number, checking the length first so that the accumulation
 * cannot overflow.
 */
#include "foundation/misc/Hex.h"

namespace Zel {

uint32_t hex_to_uint(const std::string& text)
{
    // Leading zeros count too, so "000000001" is refused.
    if (text.size() > 8)
        throw hex_overflow();
    uint32_t value = 0;
    for (char c : text) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else
            throw hex_error();
        // "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace Zel
