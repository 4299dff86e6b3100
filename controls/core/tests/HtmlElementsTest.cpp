/*
 * Exercises functions that work directly on HTML text: finding an element by id or name, changing
 * its text or style, dropping hidden elements for display, sorting links by what a click does, and
 * expanding print headers. FindHtmlElement returns offsets into the string it searched, and the
 * setters edit that string in place. An element found before an edit therefore no longer fits
 * afterwards, and the tests look it up again each time. The link and print tests need no page and
 * run from tables.
 */
#include "controls/core/HtmlElements.h"

#include <gtest/gtest.h>

using namespace Zel::Controls;

namespace {

// The title, the script and the comment each contain id="total" as a decoy that must not be found.
// The real elements mix quoting styles, an unquoted id, upper-case attribute names and tags that
// are never closed.
const std::string kReport = "<!DOCTYPE html><html><head><title>id=\"total\"</title>\n"
                            "<script>var s = '<span id=\"total\">';</script></head>\n"
                            "<body><!-- <p id=\"total\">old</p> -->\n"
                            "<h1 id='title' class=big>Report</h1>\n"
                            "<table><tr><td id=total>1</td><td name=\"total\">2</td></tr></table>\n"
                            "<div id=\"outer\"><div>inner</div><div>more</div></div>\n"
                            "<img id=\"logo\" src=\"logo.png\"><br id=\"gap\"/><p id=\"open\">no end tag\n"
                            "<span ID=\"Case\" style=\"color: red; DISPLAY : none\">hidden</span>\n"
                            "</body></html>";

// Takes the text between the end of the start tag and innerEnd. The string must be the one the
// element was found in, since the offsets mean nothing in another.
std::string Inner(const std::string& html, const HtmlElement& e)
{
    return html.substr(e.startTagEnd, e.innerEnd - e.startTagEnd);
}

}  // namespace

TEST(HtmlElements, FindsElementsByIdOrName)
{
    // index counts matches from 0 in document order, with id and name matches in one sequence.
    // That makes the second td number 1 for total, and 2 or -1 finds nothing.
    struct Case {
        const char* id;
        int index;
        bool found;
        const char* tag;
        bool hasEndTag;
        const char* inner;
    } cases[] = {
        {"title", 0, true, "h1", true, "Report"},
        {"total", 0, true, "td", true, "1"},  // not in the title, script or comment
        {"total", 1, true, "td", true, "2"},  // the second by its name
        {"total", 2, false, "", false, ""},
        {"total", -1, false, "", false, ""},
        {"outer", 0, true, "div", true, "<div>inner</div><div>more</div>"},  // nested alike tags
        {"logo", 0, true, "img", false, ""},
        {"gap", 0, true, "br", false, ""},
        {"open", 0, true, "p", false, ""},
        {"Case", 0, true, "span", true, "hidden"},
        {"case", 0, false, "", false, ""},  // ids are compared exactly
        {"", 0, false, "", false, ""},
        {"missing", 0, false, "", false, ""},
    };
    for (const auto& c : cases) {
        const auto e = FindHtmlElement(kReport, c.id, c.index);
        ASSERT_EQ(e.has_value(), c.found) << c.id << " " << c.index;
        if (!e)
            continue;
        EXPECT_EQ(e->tag, c.tag) << c.id;
        EXPECT_EQ(e->hasEndTag, c.hasEndTag) << c.id;
        // For an element without an end tag the inner range is empty, so the paragraph open gives
        // no text although words follow it.
        EXPECT_EQ(Inner(kReport, *e), c.inner) << c.id;
    }
    const auto title = FindHtmlElement(kReport, "title");
    // Attribute names match in any case, unlike ids. A missing attribute is nullopt and not an
    // empty string.
    EXPECT_EQ(HtmlAttribute(kReport, *title, "CLASS"), "big");
    EXPECT_EQ(HtmlAttribute(kReport, *title, "style"), std::nullopt);
}

TEST(HtmlElements, SetsTextAndStyles)
{
    std::string html = kReport;
    // Markup characters are escaped so that the text can't add tags, and a line break becomes a br
    // tag.
    EXPECT_TRUE(SetHtmlElementText(html, "title", "Sound <velocity> & \"depth\"\nline 2"));
    EXPECT_EQ(Inner(html, *FindHtmlElement(html, "title")), "Sound &lt;velocity&gt; &amp; &quot;depth&quot;<br>line 2");
    // The whole inner range is replaced, so both nested div elements go with it.
    EXPECT_TRUE(SetHtmlElementText(html, "outer", "flat"));
    EXPECT_EQ(Inner(html, *FindHtmlElement(html, "outer")), "flat");

    // A missing element, or one without an end tag, changes nothing.
    for (const char* id : {"missing", "logo", "open"}) {
        const std::string before = html;
        EXPECT_FALSE(SetHtmlElementText(html, id, "x")) << id;
        EXPECT_EQ(html, before) << id;
    }

    // Blanks and tabs are cut at both ends only; the double blank within "a  b" stays. A text with
    // nothing left is written as a single blank.
    struct Trimmed {
        const char* text;
        const char* shown;
    } trims[] = {{"  12.5 m\t", "12.5 m"}, {"   ", " "}, {"", " "}, {"a  b", "a  b"}};
    for (const auto& t : trims) {
        ASSERT_TRUE(SetHtmlElementTextTrimmed(html, "total", t.text));
        EXPECT_EQ(Inner(html, *FindHtmlElement(html, "total")), t.shown) << "'" << t.text << "'";
    }

    // Styles: added, replaced in place, other properties kept.
    std::string page = "<p id=a>x</p><p id=b style='color: red;'>y</p><img id=c src='i.png'/>";
    EXPECT_TRUE(ShowHtmlElement(page, "a", false));
    EXPECT_TRUE(ShowHtmlElement(page, "b", false));
    EXPECT_TRUE(ShowHtmlElement(page, "c", false));
    EXPECT_EQ(page, "<p id=a style=\"display: none\">x</p><p id=b style=\"color: red; display: none\">y</p>"
                    "<img id=c src='i.png' style=\"display: none\" />");
    // Showing again sets display to inline instead of removing the property. Page breaks work the
    // same way, with auto as the off value.
    EXPECT_TRUE(ShowHtmlElement(page, "b", true));
    EXPECT_TRUE(SetHtmlPageBreakBefore(page, "a", true));
    EXPECT_EQ(page,
              "<p id=a style=\"display: none; page-break-before: always\">x</p>"
              "<p id=b style=\"color: red; display: inline\">y</p><img id=c src='i.png' style=\"display: none\" />");
    EXPECT_TRUE(SetHtmlPageBreakBefore(page, "a", false));
    EXPECT_NE(page.find("page-break-before: auto"), std::string::npos);
    const std::string before = page;
    EXPECT_FALSE(ShowHtmlElement(page, "zz", false));
    EXPECT_FALSE(SetHtmlPageBreakBefore(page, "zz", true));
    EXPECT_EQ(page, before);
}

TEST(HtmlElements, HiddenElementsAreLeftOutOfTheDisplay)
{
    // The span in the report is written with "DISPLAY : none", so the property must be recognised
    // in upper case and with a blank before the colon.
    EXPECT_EQ(HtmlForDisplay(kReport).find("hidden"), std::string::npos);
    EXPECT_NE(HtmlForDisplay(kReport).find("Report"), std::string::npos);
    // The hidden span contains another span, so removal must run to the matching end tag; stopping
    // at the first one would leave "d</span>" behind. The img has no end tag, so only the tag
    // itself goes and f stays.
    std::string html = "<p>a<span id=s>b<span>c</span>d</span>e</p><img id=i src=x.png>f";
    ASSERT_TRUE(ShowHtmlElement(html, "s", false));
    ASSERT_TRUE(ShowHtmlElement(html, "i", false));
    EXPECT_EQ(HtmlForDisplay(html), "<p>ae</p>f");
    // HtmlForDisplay returns a new text and leaves html complete, which is why the hidden span can
    // be brought back.
    ASSERT_TRUE(ShowHtmlElement(html, "s", true));
    EXPECT_EQ(HtmlForDisplay(html), "<p>a<span id=s style=\"display: inline\">b<span>c</span>d</span>e</p>f");
    // Unclosed markup neither loops nor throws.
    for (const char* broken : {"<p id=\"x", "<p id=x style=display:none", "<!-- x", "<", "<p id=x>", "a < b <3"}) {
        std::string text = broken;
        HtmlForDisplay(text);
        SetHtmlElementText(text, "x", "y");
        ShowHtmlElement(text, "x", false);
    }
}

TEST(HtmlElements, WhatALinkDoes)
{
    using K = HtmlLinkKind;
    // The value loses its prefix for app commands and its # for anchors; the other kinds keep the
    // whole href.
    struct Case {
        const char* href;
        K kind;
        const char* value;
    } cases[] = {
        {"app:refresh", K::AppCommand, "refresh"},
        {"APP:Refresh", K::AppCommand, "Refresh"},
        {" app:print ", K::AppCommand, "print"},
        {"#totals", K::Anchor, "totals"},
        {"other.html", K::Document, "other.html"},
        {"sub/page.HTM#part", K::Document, "sub/page.HTM#part"},
        {"file:///data/report.html", K::Document, "file:///data/report.html"},
        {"file:///data/report.pdf", K::Desktop, "file:///data/report.pdf"},
        {"notes.txt", K::Desktop, "notes.txt"},
        {"https://example.com/a.html", K::Desktop, "https://example.com/a.html"},
        {"http://example.com", K::Desktop, "http://example.com"},
        {"mailto:a@b.example", K::Desktop, "mailto:a@b.example"},
        {"javascript:alert(1)", K::Refused, "javascript:alert(1)"},
        {"ftp://host/x", K::Refused, "ftp://host/x"},
        {"", K::Refused, ""},
    };
    // The ending alone does not decide. A local .html file is a Document, even with a #part after
    // it, but an https address ending in .html still goes to the desktop.
    for (const auto& c : cases) {
        const HtmlLinkAction a = ClassifyHtmlLink(c.href);
        EXPECT_EQ(a.kind, c.kind) << c.href;
        EXPECT_EQ(a.value, c.value) << c.href;
    }
}

TEST(HtmlElements, PrintHeaderAndFooter)
{
    PrintFields f;
    f.title = "Survey report";
    f.address = "file:///r.html";
    f.shortDate = "17/12/2026";
    f.longDate = "17 December 2026";
    f.time = "2:05 PM";
    f.time24 = "14:05";
    f.page = 2;
    f.pages = 3;
    // The bands are left, centre and right, and each &b moves on to the next one. A doubled &&
    // gives one &, while an unknown code such as &x and a lone & at the end stay as typed.
    struct Case {
        std::string format;
        PrintBand want;
    } cases[] = {
        {kPrintHeaderFormat, {"Survey report", "17/12/2026 14:05", "Page 2 of 3"}},
        {PrintFooterFormat("Template", "Harbour.db", "Tamsora 8.0"), {"Template Harbour.db", "", "Tamsora 8.0"}},
        {"&u&b&D &t&b&b&p", {"file:///r.html", "17 December 2026 2:05 PM", "2"}},  // a third &b stays on the right
        {"A && B &x &", {"A & B &x &", "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandPrintFormat(c.format, f), c.want) << c.format;
}
