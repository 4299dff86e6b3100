/*
 * Decides how a label looks and what a click on it may open, without drawing or opening anything
 * itself. The functions share no state and work from their arguments alone. For a click,
 * LabelClickTarget builds the address and SafeDesktopTarget judges whether an address may go to
 * the desktop; neither calls the other, so chaining them is left to the caller.
 */
#include "controls/core/LabelRules.h"

#include <algorithm>
#include <cctype>

namespace Zel::Controls {

namespace {
bool HasPrefixNoCase(const std::string& text, const std::string& prefix)
{
    // The size test has to come first, since std::equal reads as many characters of text as prefix
    // holds.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}
}  // namespace

std::optional<std::string> SafeDesktopTarget(const std::string& target)
{
    std::size_t begin = target.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::nullopt;
    const std::size_t end = target.find_last_not_of(" \t\r\n");
    const std::string trimmed = target.substr(begin, end - begin + 1);
    // A line break or tab inside the trimmed text refuses the whole target. The bytes of UTF-8
    // letters are 0x80 and above, and pass because they are compared unsigned.
    if (std::any_of(trimmed.begin(), trimmed.end(), [](unsigned char c) { return c < 0x20; }))
        return std::nullopt;
    for (const char* scheme : {"http://", "https://", "mailto:", "file:"})
        if (HasPrefixNoCase(trimmed, scheme) && trimmed.size() > std::char_traits<char>::length(scheme))
            return trimmed;
    if (trimmed[0] == '/')
        return trimmed;
    return std::nullopt;
}

std::string LabelClickTarget(LabelLink kind, const std::string& linkTarget, const std::string& text)
{
    switch (kind) {
    case LabelLink::Hyperlink: return linkTarget.empty() ? text : linkTarget;
    case LabelLink::Mail: return "mailto:" + text;
    default: return {};
    }
}

std::vector<GradientStep> GradientSteps(int left, int right, std::uint32_t from, std::uint32_t to, int steps)
{
    const int width = std::max(0, right - left);
    // An empty or reversed range has width 0 and still gets one step, so the divisions below never
    // divide by zero.
    steps = std::max(1, std::min(steps, width));
    const int stepWidth = width / steps;
    auto component = [](std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); };
    int value[3], delta[3];
    for (int c = 0; c < 3; ++c) {
        value[c] = component(from, 8 * c) << 8;
        // Multiplied by 256 rather than shifted, as the difference may be negative. From 0 to 255
        // in 3 steps it is 21760, so the steps show 0, 85 and 170, one step short of the end
        // colour.
        delta[c] = (component(to, 8 * c) - component(from, 8 * c)) * 256 / steps;
    }
    std::vector<GradientStep> out;
    int x = left;
    for (int i = 0; i < steps; ++i) {
        // The last step takes the remainder: 0 to 10 in 3 steps has its edges at 3, 6 and 10.
        const int stepRight = i + 1 == steps ? right : x + stepWidth;
        out.push_back({x, stepRight + 1, static_cast<std::uint8_t>(value[0] >> 8),
                       static_cast<std::uint8_t>(value[1] >> 8), static_cast<std::uint8_t>(value[2] >> 8)});
        x = stepRight;
        for (int c = 0; c < 3; ++c)
            value[c] += delta[c];
    }
    return out;
}

LabelTextFormat TextFormatFor(LabelAlign align, bool centerImage, const std::string& text, bool margins)
{
    LabelTextFormat f;
    switch (align) {
    case LabelAlign::Center:
        f.horizontal = LabelTextFormat::Center;
        f.wordBreak = true;
        break;
    case LabelAlign::Right:
        f.horizontal = LabelTextFormat::Right;
        f.wordBreak = true;
        break;
    case LabelAlign::LeftNoWrap: break;
    default: f.wordBreak = true; break;
    }
    f.expandTabs = text.find('\t') != std::string::npos;
    if (centerImage) {
        const bool crlf = text.find("\r\n") != std::string::npos;
        if (margins) {
            if (!crlf) {
                f.verticalCenter = true;
                f.singleLine = true;
            }
        } else {
            // Starts over, dropping the alignment, word break and tab expansion chosen above.
            f = LabelTextFormat{};
            f.horizontal = LabelTextFormat::Center;
            f.verticalCenter = !crlf;
            f.singleLine = !crlf;
        }
    }
    return f;
}

std::uint32_t BlinkTextColour(bool blinkPhase, bool blinkText, std::uint32_t textColour,
                              std::optional<std::uint32_t> backgroundBrush)
{
    if (!blinkPhase && blinkText)
        return backgroundBrush.value_or(0);
    return textColour;
}

std::string CutFaceName(const std::string& face)
{
    if (face.size() <= 31)
        return face;
    std::size_t cut = 31;
    // Steps back over UTF-8 continuation bytes: if a two-byte letter fills bytes 30 and 31, the
    // cut moves to 30 and the letter is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(face[cut]) & 0xC0) == 0x80)
        --cut;
    return face.substr(0, cut);
}

}  // namespace Zel::Controls
