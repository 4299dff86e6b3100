/*
 * Turns multi-line text with inline formatting codes into single positioned lines. mtext_lines
 * scans the text once, dropping or translating codes and starting a new entry at each break;
 * explode_mtext then gives each non-empty entry an anchor from the attachment, spacing and
 * rotation. The list holds at least one entry, which the height sum in explode_mtext relies on.
 */
#include "cad/dxf/MText.h"

#include <algorithm>
#include <cmath>

namespace Zel::cad::dxf {

std::vector<std::string> mtext_lines(std::string_view s)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{' || c == '}')
            continue;
        // A backslash that ends the text has no code after it and is kept as a character; this
        // also keeps the read of s[++i] in range.
        if (c != '\\' || i + 1 == s.size()) {
            lines.back() += c;
            continue;
        }
        const char code = s[++i];
        switch (code) {
        case 'P': lines.emplace_back(); break;
        case 'N': lines.emplace_back(); break;  // column break
        case '~': lines.back() += ' '; break;
        case '\\':
        case '{':
        case '}': lines.back() += code; break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k': break;
        case 'S': {
            // Stacked text "a^b", "a/b" or "a#b" up to ';': written as a/b.
            const std::size_t end = s.find(';', i + 1);
            std::string stacked(s.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
            std::replace(stacked.begin(), stacked.end(), '^', '/');
            std::replace(stacked.begin(), stacked.end(), '#', '/');
            lines.back() += stacked;
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        case 'A':
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'H':
        case 'h':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'W':
        case 'w':
        case 'p': {
            // Codes with an argument up to ';'.
            const std::size_t end = s.find(';', i + 1);
            i = end == std::string_view::npos ? s.size() : end;
            break;
        }
        default: lines.back() += code; break;
        }
    }
    return lines;
}

std::vector<text_line> explode_mtext(std::string_view text, const point& insert, double height, double spacing,
                                     int attachment, double rotation)
{
    const auto lines = mtext_lines(text);
    const double step = 5.0 / 3.0 * height * (spacing > 0 ? spacing : 1.0);
    // Attachment 6 gives column 2 and row 1; values outside 1 to 9 take the nearest valid one.
    const int column = (std::clamp(attachment, 1, 9) - 1) % 3;
    const int row = (std::clamp(attachment, 1, 9) - 1) / 3;
    const double total = height + step * static_cast<double>(lines.size() - 1);
    // Base line of the first line below the attachment point.
    const double first = row == 0 ? -height : row == 1 ? total / 2 - height : total - height;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    std::vector<text_line> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The index still counts a skipped line, so an empty line leaves its gap.
        if (lines[i].empty())
            continue;
        const double dy = first - step * static_cast<double>(i);
        out.push_back({lines[i], {insert.x - dy * s, insert.y + dy * c, insert.z}, column});
    }
    return out;
}

}  // namespace Zel::cad::dxf
