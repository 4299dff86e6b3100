/*
 * Lowers a copy byte by byte, through unsigned char because tolower is undefined for other
 * negative values, and compares endings on such copies.
 */
#include "terrain/engine/NameText.h"

#include <cctype>

namespace Zel::terrain {

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && LowerAscii(text.substr(text.size() - end.size())) == LowerAscii(end);
}

}  // namespace Zel::terrain
