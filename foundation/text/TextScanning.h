#pragma once
// Character tests and trimming that the display texts and their readers share.
#include <cctype>
#include <string>

namespace text_formats {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline std::string RightTrimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

}  // namespace text_formats
