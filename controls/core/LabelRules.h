#pragma once
// Rules of the self-painted labels and link statics: which targets a click may
// open, the gradient's steps, the text format from the label's style, the
// blinking text colour and the face name's length.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zel::Controls {

// The target as handed to the desktop when it is an http, https, mailto or file
// address or an absolute path; none for anything else (a program, a relative
// name, another scheme), which a click never opens.
std::optional<std::string> SafeDesktopTarget(const std::string& target);

enum class LabelLink { None, Hyperlink, Mail };
// What a click on a label opens: a hyperlink its target, or its text when the
// target is empty; a mail link "mailto:" and its text (the target is not used).
std::string LabelClickTarget(LabelLink kind, const std::string& linkTarget, const std::string& text);

struct GradientStep {
    int left, right;  // right is one past the step (the fill is one pixel wider)
    std::uint8_t red, green, blue;
};
// The gradient over [left, right) from `from` to `to` (0x00BBGGRR), in at most
// `steps` steps, never more than the width; 8-bit fixed-point interpolation.
std::vector<GradientStep> GradientSteps(int left, int right, std::uint32_t from, std::uint32_t to, int steps = 100);

enum class LabelAlign { Left, Center, Right, LeftNoWrap };
struct LabelTextFormat {
    enum H { Left, Center, Right } horizontal = Left;
    bool wordBreak = false;
    bool verticalCenter = false;
    bool singleLine = false;
    bool expandTabs = false;
};
// The format of a label's text; `margins` is the variant with a 4-pixel text
// margin, which keeps its alignment when centred vertically.
LabelTextFormat TextFormatFor(LabelAlign align, bool centerImage, const std::string& text, bool margins);

// The colour the text is drawn in: while blinking text is in its off phase,
// the background brush's colour (black without one), so that it vanishes.
std::uint32_t BlinkTextColour(bool blinkPhase, bool blinkText, std::uint32_t textColour,
                              std::optional<std::uint32_t> backgroundBrush);

// A font face name cut to the 31 bytes a font description holds, on a character boundary.
std::string CutFaceName(const std::string& face);

}  // namespace Zel::Controls
