#pragma once
// The message box with the program's own buttons: which buttons a set of flags
// asks for, their texts, the default button, what Escape and Close do, the check
// box, the result bits and the box's layout in pixels. ShowMessageBox asks
// through the prompt in use (platform/Prompt.h), so tests script the answers.
#include "platform/Prompt.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zel::Controls {

// Flags of ShowMessageBox beyond the classic message-box styles: constants rather than an
// enumeration, so that they combine with the classic styles (an enumeration of their own).
inline constexpr std::uint32_t MBX_CONTINUEABORT = 0x8;    // button set: Continue, Abort
inline constexpr std::uint32_t MBX_DEFBUTTONMASK = 0xF00;  // 0x100 to 0x500: the second to the sixth button
inline constexpr std::uint32_t MBX_HELP = 0x4000;          // a Help button after the set
inline constexpr std::uint32_t MBX_DONTASK = 1u << 24;     // "Don't ask me again"
inline constexpr std::uint32_t MBX_DONTTELL = 1u << 25;    // "Don't tell me again" (only without MBX_DONTASK)
inline constexpr std::uint32_t MBX_YESTOALL = 1u << 26;    // Yes-to-All after Yes
inline constexpr std::uint32_t MBX_NOTOALL = 1u << 27;     // No-to-All after No
inline constexpr std::uint32_t MBX_FIXEDTEXTS = 1u << 28;  // fixed button texts, not the string table
inline constexpr std::uint32_t MBX_CHECKED = 1u << 29;     // the check box starts ticked
inline constexpr std::uint32_t MBX_NOSOUND = 1u << 31;
// Button ids beyond the classic answers, and the result bits of the check box.
enum : int { IDCONTINUE = 11, IDYESTOALL = 13, IDNOTOALL = 14, IDHELPBUTTON = 300, IDCHECKBOX = 5555 };
enum : std::uint32_t { MBX_RESULT_DONTASK = 1u << 24, MBX_RESULT_DONTTELL = 1u << 25 };

enum class MessageCheck { None, DontAsk, DontTell };

struct MessageBoxButtons {
    std::vector<int> ids;  // left to right, Help last
    std::size_t defaultIndex = 0;
    int escapeAnswer = 0;  // 0: Escape and Close are ignored (Close greyed)
    MessageCheck check = MessageCheck::None;
};

MessageBoxButtons ButtonsFor(std::uint32_t flags);
// The text of a button id (or IDCHECKBOX with its kind): string 9001 to 9013, or
// the fixed text when asked for or when the string is missing.
std::string ButtonText(int id, bool fixedTexts);
std::string CheckText(MessageCheck check, bool fixedTexts);
// The caption: the given one, else the program's title (string 57344), else "Error";
// at most 1023 characters.
std::string MessageCaption(const std::string& caption);
// At most the first 1023 characters of a UTF-8 text.
std::string CutToCharacters(const std::string& text, std::size_t characters);
// The id with bit 24 or 25 set for a ticked check box.
int MessageResult(int buttonId, MessageCheck check, bool ticked);

// The request the prompt is shown.
PromptRequest MessageBoxRequest(const std::string& text, const std::string& caption, std::uint32_t flags);

// Shows the box through the prompt in use and returns the button id with the
// check-box bits. The Help button keeps the box open: it calls the help handler
// with the help context and asks again.
int ShowMessageBox(const std::string& text, const std::string& caption, std::uint32_t flags, std::uint32_t helpContext);
// Replaces the handler of the Help button (none: Help does nothing).
void SetMessageBoxHelpHandler(std::function<void(std::uint32_t context)> handler);

// Layout in pixels. F, Fy: frame width and height; B, By: caption button size.
struct MessageBoxMetrics {
    int frameX = 4, frameY = 4, buttonX = 36, buttonY = 22;
    int screenWidth = 1920;
    int iconWidth = 0, iconHeight = 0;  // 0: no icon
    int checkBoxHeight = 16;
};
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};
struct MessageBoxLayout {
    PixelRect text, icon, checkBox;
    std::vector<PixelRect> buttons;
    int width = 0, height = 0;
};
// The widest the message may be before it wraps.
int MessageTextWidthLimit(const MessageBoxMetrics& m);
// `textWidth`/`textHeight`: the text measured wrapped at the limit; `checkWidth`: the
// label's one-line width (0: no check box).
MessageBoxLayout LayOutMessageBox(const MessageBoxMetrics& m, int textWidth, int textHeight, int buttonCount,
                                  int checkWidth);

}  // namespace Zel::Controls
