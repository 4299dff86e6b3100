#include "controls/core/HtmlElements.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace Zel::Controls {

namespace {

constexpr std::size_t npos = std::string::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TrimSpaces(const std::string& text, const char* blanks = " \t\r\n\f")
{
    const auto first = text.find_first_not_of(blanks);
    if (first == npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

struct Attribute {
    std::string name;  // lower case
    std::size_t start = 0, valueStart = 0, valueEnd = 0, end = 0;
};

struct Tag {
    bool isEnd = false;
    bool selfClosing = false;
    std::string name;  // lower case
    std::size_t start = 0;
    std::size_t attributesEnd = 0;  // the closing '>' or "/>"
    std::size_t close = 0;          // after the '>'
    std::vector<Attribute> attributes;

    const Attribute* Find(const std::string& attribute) const
    {
        for (const Attribute& a : attributes)
            if (a.name == attribute)
                return &a;
        return nullptr;
    }
};

bool IsVoid(const std::string& name)
{
    static const char* const kVoid[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::any_of(std::begin(kVoid), std::end(kVoid), [&](const char* v) { return name == v; });
}

bool IsRawText(const std::string& name)
{
    return name == "script" || name == "style" || name == "title" || name == "textarea";
}

// The next tag at or after `pos`; false when there is none (or the last one is
// not closed). Comments and declarations are passed over; after the start tag
// of a raw-text element `pos` moves to its end tag.
bool NextTag(const std::string& h, std::size_t& pos, Tag& tag)
{
    const std::size_t n = h.size();
    while (pos < n) {
        const std::size_t lt = h.find('<', pos);
        if (lt == npos)
            return false;
        if (h.compare(lt, 4, "<!--") == 0) {
            const auto e = h.find("-->", lt + 4);
            if (e == npos)
                return false;
            pos = e + 3;
            continue;
        }
        if (lt + 1 < n && (h[lt + 1] == '!' || h[lt + 1] == '?')) {
            const auto e = h.find('>', lt);
            if (e == npos)
                return false;
            pos = e + 1;
            continue;
        }
        std::size_t i = lt + 1;
        tag = Tag{};
        if (i < n && h[i] == '/') {
            tag.isEnd = true;
            ++i;
        }
        if (i >= n || !std::isalpha(static_cast<unsigned char>(h[i]))) {
            pos = lt + 1;  // a '<' in the text
            continue;
        }
        const std::size_t nameStart = i;
        while (i < n && (std::isalnum(static_cast<unsigned char>(h[i])) || h[i] == '-' || h[i] == ':'))
            ++i;
        tag.name = Lower(h.substr(nameStart, i - nameStart));
        tag.start = lt;
        for (;;) {
            while (i < n && IsSpace(h[i]))
                ++i;
            if (i >= n)
                return false;
            if (h[i] == '>') {
                tag.attributesEnd = i;
                tag.close = i + 1;
                break;
            }
            if (h[i] == '/' && i + 1 < n && h[i + 1] == '>') {
                tag.selfClosing = true;
                tag.attributesEnd = i;
                tag.close = i + 2;
                break;
            }
            Attribute a;
            a.start = i;
            while (i < n && !IsSpace(h[i]) && h[i] != '=' && h[i] != '>' &&
                   !(h[i] == '/' && i + 1 < n && h[i + 1] == '>'))
                ++i;
            if (i == a.start)
                ++i;  // a stray character
            a.name = Lower(h.substr(a.start, i - a.start));
            std::size_t j = i;
            while (j < n && IsSpace(h[j]))
                ++j;
            if (j < n && h[j] == '=') {
                ++j;
                while (j < n && IsSpace(h[j]))
                    ++j;
                if (j < n && (h[j] == '"' || h[j] == '\'')) {
                    const auto e = h.find(h[j], j + 1);
                    if (e == npos)
                        return false;
                    a.valueStart = j + 1;
                    a.valueEnd = e;
                    i = e + 1;
                } else {
                    a.valueStart = j;
                    while (j < n && !IsSpace(h[j]) && h[j] != '>')
                        ++j;
                    a.valueEnd = j;
                    i = j;
                }
            } else {
                a.valueStart = a.valueEnd = i;
            }
            a.end = i;
            tag.attributes.push_back(std::move(a));
        }
        pos = tag.close;
        if (!tag.isEnd && !tag.selfClosing && IsRawText(tag.name)) {
            const std::string close = "</" + tag.name;
            std::size_t e = pos;
            while ((e = h.find("</", e)) != npos && !StartsWithNoCase(h.substr(e, close.size()), close))
                e += 2;
            pos = e == npos ? n : e;
        }
        return true;
    }
    return false;
}

std::string Value(const std::string& h, const Attribute& a)
{
    return h.substr(a.valueStart, a.valueEnd - a.valueStart);
}

// The element that starts with `tag`, with its end tag when the text has one.
HtmlElement Complete(const std::string& h, const Tag& tag)
{
    HtmlElement e;
    e.tag = tag.name;
    e.start = tag.start;
    e.startTagEnd = e.innerEnd = e.end = tag.close;
    if (tag.selfClosing || IsVoid(tag.name))
        return e;
    int depth = 1;
    std::size_t pos = tag.close;
    Tag t;
    while (NextTag(h, pos, t)) {
        if (t.name != tag.name)
            continue;
        if (!t.isEnd && !t.selfClosing)
            ++depth;
        else if (t.isEnd && --depth == 0) {
            e.innerEnd = t.start;
            e.end = t.close;
            e.hasEndTag = true;
            break;
        }
    }
    return e;
}

// The start tag of the `index`-th element named `id`.
std::optional<Tag> FindStartTag(const std::string& h, const std::string& id, int index)
{
    if (index < 0 || id.empty())
        return std::nullopt;
    std::size_t pos = 0;
    Tag tag;
    int seen = 0;
    while (NextTag(h, pos, tag)) {
        if (tag.isEnd)
            continue;
        const Attribute* a = tag.Find("id");
        const Attribute* b = tag.Find("name");
        if ((a && Value(h, *a) == id) || (b && Value(h, *b) == id)) {
            if (seen++ == index)
                return tag;
        }
    }
    return std::nullopt;
}

using Declarations = std::vector<std::pair<std::string, std::string>>;

Declarations ParseStyle(const std::string& style)
{
    Declarations out;
    std::size_t from = 0;
    while (from <= style.size()) {
        const auto semi = style.find(';', from);
        const std::string part = style.substr(from, semi == npos ? npos : semi - from);
        const auto colon = part.find(':');
        if (colon != npos && !TrimSpaces(part.substr(0, colon)).empty())
            out.emplace_back(TrimSpaces(part.substr(0, colon)), TrimSpaces(part.substr(colon + 1)));
        if (semi == npos)
            break;
        from = semi + 1;
    }
    return out;
}

bool IsHidden(const std::string& h, const Tag& tag)
{
    const Attribute* style = tag.Find("style");
    if (!style)
        return false;
    for (const auto& [property, value] : ParseStyle(Value(h, *style)))
        if (Lower(property) == "display" && Lower(value) == "none")
            return true;
    return false;
}

}  // namespace

std::optional<HtmlElement> FindHtmlElement(const std::string& html, const std::string& id, int index)
{
    const auto tag = FindStartTag(html, id, index);
    if (!tag)
        return std::nullopt;
    return Complete(html, *tag);
}

std::optional<std::string> HtmlAttribute(const std::string& html, const HtmlElement& element, const std::string& name)
{
    std::size_t pos = element.start;
    Tag tag;
    if (!NextTag(html, pos, tag) || tag.start != element.start)
        return std::nullopt;
    const Attribute* a = tag.Find(Lower(name));
    if (!a)
        return std::nullopt;
    return Value(html, *a);
}

std::string EscapeHtmlText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\r':
            out += "<br>";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            break;
        case '\n': out += "<br>"; break;
        default: out += c;
        }
    }
    return out;
}

bool SetHtmlElementText(std::string& html, const std::string& id, const std::string& text)
{
    const auto element = FindHtmlElement(html, id);
    if (!element || !element->hasEndTag)
        return false;
    html.replace(element->startTagEnd, element->innerEnd - element->startTagEnd, EscapeHtmlText(text));
    return true;
}

bool SetHtmlElementTextTrimmed(std::string& html, const std::string& id, const std::string& text)
{
    const std::string trimmed = TrimSpaces(text, " \t");
    return SetHtmlElementText(html, id, trimmed.empty() ? std::string(" ") : trimmed);
}

bool SetHtmlElementStyle(std::string& html, const std::string& id, const std::string& property,
                         const std::string& value)
{
    const auto tag = FindStartTag(html, id, 0);
    if (!tag)
        return false;
    const Attribute* style = tag->Find("style");
    Declarations declarations = style ? ParseStyle(Value(html, *style)) : Declarations{};
    bool replaced = false;
    for (auto& [p, v] : declarations)
        if (Lower(p) == Lower(property)) {
            v = value;
            replaced = true;
        }
    if (!replaced)
        declarations.emplace_back(property, value);
    std::string text;
    for (const auto& [p, v] : declarations)
        text += (text.empty() ? "" : "; ") + p + ": " + v;
    std::string quoted;
    for (char c : text)
        quoted += c == '"' ? std::string("&quot;") : std::string(1, c);
    const std::string attribute = "style=\"" + quoted + "\"";
    if (style)
        html.replace(style->start, style->end - style->start, attribute);
    else
        html.insert(tag->attributesEnd, (tag->attributesEnd > 0 && IsSpace(html[tag->attributesEnd - 1]) ? "" : " ") +
                                            attribute + (tag->selfClosing ? " " : ""));
    return true;
}

bool ShowHtmlElement(std::string& html, const std::string& id, bool show)
{
    return SetHtmlElementStyle(html, id, "display", show ? "inline" : "none");
}

bool SetHtmlPageBreakBefore(std::string& html, const std::string& id, bool on)
{
    return SetHtmlElementStyle(html, id, "page-break-before", on ? "always" : "auto");
}

std::string HtmlForDisplay(const std::string& html)
{
    std::string out = html;
    std::size_t pos = 0;
    Tag tag;
    while (NextTag(out, pos, tag)) {
        if (tag.isEnd || !IsHidden(out, tag))
            continue;
        const HtmlElement element = Complete(out, tag);
        out.erase(element.start, element.end - element.start);
        pos = element.start;
    }
    return out;
}

HtmlLinkAction ClassifyHtmlLink(const std::string& href)
{
    const std::string link = TrimSpaces(href);
    if (link.empty())
        return {};
    if (StartsWithNoCase(link, "app:"))
        return {HtmlLinkKind::AppCommand, link.substr(4)};
    if (link[0] == '#')
        return {HtmlLinkKind::Anchor, link.substr(1)};
    std::string path = link.substr(0, link.find_first_of("?#"));
    const bool page = [&] {
        const std::string lower = Lower(path);
        return lower.size() > 4 && (lower.ends_with(".htm") || lower.ends_with(".html"));
    }();
    std::size_t i = 0;
    while (i < link.size() &&
           (std::isalnum(static_cast<unsigned char>(link[i])) || link[i] == '+' || link[i] == '.' || link[i] == '-'))
        ++i;
    const bool hasScheme =
        i > 0 && i < link.size() && link[i] == ':' && std::isalpha(static_cast<unsigned char>(link[0]));
    if (!hasScheme)
        return {page ? HtmlLinkKind::Document : HtmlLinkKind::Desktop, link};
    const std::string scheme = Lower(link.substr(0, i));
    if (scheme == "http" || scheme == "https" || scheme == "mailto")
        return {HtmlLinkKind::Desktop, link};
    if (scheme == "file")
        return {page ? HtmlLinkKind::Document : HtmlLinkKind::Desktop, link};
    return {HtmlLinkKind::Refused, link};
}

std::string PrintFooterFormat(const std::string& first, const std::string& second, const std::string& third)
{
    return first + " " + second + "&b &b" + third;
}

PrintBand ExpandPrintFormat(const std::string& format, const PrintFields& fields)
{
    std::string parts[3];
    int part = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '&' || i + 1 == format.size()) {
            parts[part] += c;
            continue;
        }
        const char code = format[++i];
        switch (code) {
        case 'w': parts[part] += fields.title; break;
        case 'u': parts[part] += fields.address; break;
        case 'd': parts[part] += fields.shortDate; break;
        case 'D': parts[part] += fields.longDate; break;
        case 't': parts[part] += fields.time; break;
        case 'T': parts[part] += fields.time24; break;
        case 'p': parts[part] += std::to_string(fields.page); break;
        case 'P': parts[part] += std::to_string(fields.pages); break;
        case '&': parts[part] += '&'; break;
        case 'b':
            if (part < 2)
                ++part;
            break;
        default: parts[part] += '&'; parts[part] += code;
        }
    }
    return {TrimSpaces(parts[0]), TrimSpaces(parts[1]), TrimSpaces(parts[2])};
}

}  // namespace Zel::Controls
