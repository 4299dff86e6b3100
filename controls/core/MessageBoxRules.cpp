#include "controls/core/MessageBoxRules.h"

#include "resources/strings/StringTable.h"

#include <algorithm>
#include <mutex>

namespace Zel::Controls {

MessageBoxButtons ButtonsFor(std::uint32_t flags)
{
    MessageBoxButtons out;
    const std::uint32_t set = flags & MB_TYPEMASK;
    const bool yesAll = flags & MBX_YESTOALL, noAll = flags & MBX_NOTOALL;
    auto yesNo = [&] {
        out.ids.push_back(IDYES);
        if (yesAll)
            out.ids.push_back(IDYESTOALL);
        out.ids.push_back(IDNO);
        if (noAll)
            out.ids.push_back(IDNOTOALL);
    };
    switch (set) {
    case MB_OKCANCEL: out.ids = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: out.ids = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL:
        yesNo();
        out.ids.push_back(IDCANCEL);
        break;
    case MB_YESNO: yesNo(); break;
    case MB_RETRYCANCEL: out.ids = {IDRETRY, IDCANCEL}; break;
    case MBX_CONTINUEABORT: out.ids = {IDCONTINUE, IDABORT}; break;
    default: out.ids = {IDOK}; break;
    }
    if (flags & MBX_HELP)
        out.ids.push_back(IDHELPBUTTON);
    const std::size_t wanted = (flags & MBX_DEFBUTTONMASK) >> 8;
    out.defaultIndex = wanted < out.ids.size() ? wanted : 0;
    const bool hasCancel = std::find(out.ids.begin(), out.ids.end(), IDCANCEL) != out.ids.end();
    const bool okOnly = out.ids.size() - ((flags & MBX_HELP) ? 1 : 0) == 1 && out.ids.front() == IDOK;
    out.escapeAnswer = hasCancel ? IDCANCEL : okOnly ? IDOK : 0;
    out.check = (flags & MBX_DONTASK)    ? MessageCheck::DontAsk
                : (flags & MBX_DONTTELL) ? MessageCheck::DontTell
                                         : MessageCheck::None;
    return out;
}

namespace {
struct FixedText {
    int id;
    int stringId;
    const char* text;
};
constexpr FixedText kTexts[] = {
    {IDOK, 9001, "OK"},
    {IDCANCEL, 9002, "Cancel"},
    {IDIGNORE, 9003, "&Ignore"},
    {IDRETRY, 9004, "&Retry"},
    {IDABORT, 9005, "&Abort"},
    {IDHELPBUTTON, 9006, "&Help"},
    {IDYES, 9007, "&Yes"},
    {IDNO, 9008, "&No"},
    {IDCONTINUE, 9009, "&Continue"},
    {-1, 9010, "Don't ask me again"},
    {-2, 9011, "Don't tell me again"},
    {IDYESTOALL, 9012, "Yes to &All"},
    {IDNOTOALL, 9013, "No to A&ll"},
};

std::string TextOf(int id, bool fixedTexts)
{
    for (const auto& t : kTexts)
        if (t.id == id) {
            if (!fixedTexts) {
                std::string loaded = Zel::Strings::GetString(t.stringId);
                if (!loaded.empty())
                    return loaded;
            }
            return t.text;
        }
    return {};
}

std::mutex g_helpMutex;
std::function<void(std::uint32_t)>& HelpHandler()
{
    static std::function<void(std::uint32_t)> handler;
    return handler;
}
}  // namespace

std::string ButtonText(int id, bool fixedTexts) { return TextOf(id, fixedTexts); }

std::string CheckText(MessageCheck check, bool fixedTexts)
{
    switch (check) {
    case MessageCheck::DontAsk: return TextOf(-1, fixedTexts);
    case MessageCheck::DontTell: return TextOf(-2, fixedTexts);
    case MessageCheck::None: break;
    }
    return {};
}

std::string CutToCharacters(const std::string& text, std::size_t characters)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;  // continuation byte
        if (count == characters)
            return text.substr(0, i);
        ++count;
    }
    return text;
}

std::string MessageCaption(const std::string& caption)
{
    std::string out = caption;
    if (out.empty())
        out = Zel::Strings::GetString(57344);
    if (out.empty())
        out = "Error";
    return CutToCharacters(out, 1023);
}

int MessageResult(int buttonId, MessageCheck check, bool ticked)
{
    if (!ticked)
        return buttonId;
    if (check == MessageCheck::DontAsk)
        return buttonId | static_cast<int>(MBX_RESULT_DONTASK);
    if (check == MessageCheck::DontTell)
        return buttonId | static_cast<int>(MBX_RESULT_DONTTELL);
    return buttonId;
}

PromptRequest MessageBoxRequest(const std::string& text, const std::string& caption, std::uint32_t flags)
{
    const MessageBoxButtons set = ButtonsFor(flags);
    const bool fixed = flags & MBX_FIXEDTEXTS;
    PromptRequest request;
    request.text = CutToCharacters(text, 1023);
    request.caption = MessageCaption(caption);
    request.style = flags & (MB_ICONMASK | MB_SYSTEMMODAL);
    for (int id : set.ids)
        request.buttons.push_back({id, ButtonText(id, fixed)});
    request.defaultButton = set.defaultIndex;
    request.escapeAnswer = set.escapeAnswer;
    request.checkText = CheckText(set.check, fixed);
    request.checked = set.check != MessageCheck::None && (flags & MBX_CHECKED);
    return request;
}

int ShowMessageBox(const std::string& text, const std::string& caption, std::uint32_t flags, std::uint32_t helpContext)
{
    if ((flags & MB_ICONMASK) == MB_ICONERROR && (flags & MB_SYSTEMMODAL))
        return Prompt().Show(CutToCharacters(text, 1023), MessageCaption(caption), flags & 0xFFFF);
    const MessageBoxButtons set = ButtonsFor(flags);
    PromptRequest request = MessageBoxRequest(text, caption, flags);
    for (;;) {
        const PromptAnswer answer = Prompt().ShowButtons(request);
        const bool known = std::find(set.ids.begin(), set.ids.end(), answer.button) != set.ids.end() ||
                           (answer.button == set.escapeAnswer && set.escapeAnswer != 0);
        if (answer.button == IDHELPBUTTON && known) {
            std::function<void(std::uint32_t)> handler;
            {
                std::lock_guard lock(g_helpMutex);
                handler = HelpHandler();
            }
            if (handler)
                handler(helpContext);
            request.checked = answer.checked;
            continue;
        }
        return MessageResult(answer.button, set.check, answer.checked);
    }
}

void SetMessageBoxHelpHandler(std::function<void(std::uint32_t context)> handler)
{
    std::lock_guard lock(g_helpMutex);
    HelpHandler() = std::move(handler);
}

int MessageTextWidthLimit(const MessageBoxMetrics& m)
{
    int limit = m.screenWidth / 2 + 100;
    if (m.iconWidth > 0)
        limit -= 4 * m.frameX + m.iconWidth;
    return limit;
}

MessageBoxLayout LayOutMessageBox(const MessageBoxMetrics& m, int textWidth, int textHeight, int buttonCount,
                                  int checkWidth)
{
    const int F = m.frameX, Fy = m.frameY, B = m.buttonX, By = m.buttonY;
    MessageBoxLayout out;
    const int w = std::min(textWidth, MessageTextWidthLimit(m)) + 12, h = textHeight + 5;
    out.text = {4 * F, 4 * F, 4 * F + w, 4 * F + h};
    out.width = out.text.right + 4 * F;
    out.height = std::max(out.text.bottom + 4 * F, 70);
    if (m.iconWidth > 0) {
        out.icon = {2 * F, 2 * F, 2 * F + m.iconWidth + 2, 2 * F + m.iconHeight + 2};
        out.text.left += m.iconWidth + 2 * F;
        out.text.right += m.iconWidth + 2 * F;
        out.width = out.text.right + 2 * F;
    }
    const int n = std::max(buttonCount, 1);
    const int rowTop = std::max(out.icon.bottom, out.text.bottom) + 2 * F;
    const int rowWidth = 2 * (F * (n - 1) + B * n);
    out.width = std::max(out.width, rowWidth + 8 * F);
    int x = (out.width - rowWidth) / 2;
    for (int i = 0; i < n; ++i) {
        out.buttons.push_back({x, rowTop, x + 2 * B, rowTop + By});
        x += 2 * B + 2 * F;
    }
    out.height = std::max(rowTop + By + 2 * Fy, 70);
    if (checkWidth > 0) {
        const int top = rowTop + 4 * F + By, left = 4 * F + 5;
        out.checkBox = {left, top, left + checkWidth * 4 / 3, top + m.checkBoxHeight};
        out.height = out.checkBox.bottom + 2 * F;
        out.width = std::max(out.width, out.checkBox.right);
    }
    return out;
}

}  // namespace Zel::Controls
