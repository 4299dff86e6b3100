#pragma once
// The HTML control's work on the HTML text itself: finding an element by its
// id or name, setting its text or a property of its style, the text shown
// (elements styled "display: none" left out, since the text browser knows no
// display property), what a clicked link does, and the header and footer of
// a printed page. Plain functions over the text, so that reports are filled
// and checked without a widget.
#include <cstddef>
#include <optional>
#include <string>

namespace Zel::Controls {

// Where an element lies in the text (byte offsets).
struct HtmlElement {
    std::string tag;              // lower case
    std::size_t start = 0;        // its '<'
    std::size_t startTagEnd = 0;  // after the start tag's '>'
    std::size_t innerEnd = 0;     // the end tag's '<' (startTagEnd without one)
    std::size_t end = 0;          // after the end tag's '>' (startTagEnd without one)
    bool hasEndTag = false;
};

// The `index`-th element (from 0, in text order) whose id or name attribute
// equals `id`; none when there is no such element. Comments, declarations and
// the contents of script, style, title and textarea are not searched.
std::optional<HtmlElement> FindHtmlElement(const std::string& html, const std::string& id, int index = 0);
// An attribute of the element's start tag (names without regard to case; the
// value as written, entities not decoded); none when absent.
std::optional<std::string> HtmlAttribute(const std::string& html, const HtmlElement& element, const std::string& name);

// Text as HTML: &, <, >, " escaped, line breaks as <br>.
std::string EscapeHtmlText(const std::string& text);

// The element's content becomes the text. False, and the HTML unchanged, when
// there is no such element or it has no end tag (an empty element, or one
// whose end the text leaves implicit).
bool SetHtmlElementText(std::string& html, const std::string& id, const std::string& text);
// The same with blanks removed at both ends, a single space for nothing left.
bool SetHtmlElementTextTrimmed(std::string& html, const std::string& id, const std::string& text);
// Sets one property of the element's style attribute (added when missing),
// keeping the others. False when there is no such element.
bool SetHtmlElementStyle(std::string& html, const std::string& id, const std::string& property,
                         const std::string& value);
// display: inline or none.
bool ShowHtmlElement(std::string& html, const std::string& id, bool show);
// page-break-before: always or auto.
bool SetHtmlPageBreakBefore(std::string& html, const std::string& id, bool on);
// The text without the elements whose style says display: none.
std::string HtmlForDisplay(const std::string& html);

// What a click on a link does.
enum class HtmlLinkKind {
    AppCommand,  // "app:" (any case): the program's own command, the text after the prefix
    Anchor,      // "#name": scroll to the anchor
    Document,    // a relative address or a file: address of an .htm or .html page: show it here
    Desktop,     // http, https, mailto and other file: addresses: open through the desktop
    Refused,     // anything else (other schemes are never followed)
};
struct HtmlLinkAction {
    HtmlLinkKind kind = HtmlLinkKind::Refused;
    std::string value;  // the command, the anchor name, or the address
};
HtmlLinkAction ClassifyHtmlLink(const std::string& href);

// The header and the footer of a printed page, in three parts each.
struct PrintBand {
    std::string left, centre, right;
    bool operator==(const PrintBand&) const = default;
};
// What the codes of a header or footer stand for.
struct PrintFields {
    std::string title;      // &w
    std::string address;    // &u
    std::string shortDate;  // &d
    std::string longDate;   // &D
    std::string time;       // &t
    std::string time24;     // &T
    int page = 1;           // &p
    int pages = 1;          // &P
};
inline constexpr const char* kPrintHeaderFormat = "&w &b &d &T &b Page &p of &P";
// The footer of the three parts: the first, a space, the second, then the third
// right-aligned after an empty centre.
std::string PrintFooterFormat(const std::string& first, const std::string& second, const std::string& third);
// Expands the codes; "&b" moves on to the centre, then to the right part, "&&" is
// one ampersand, other codes stay as written. The parts are trimmed.
PrintBand ExpandPrintFormat(const std::string& format, const PrintFields& fields);

}  // namespace Zel::Controls
