/*
 * Loads small pages into the HTML view, clicks links, changes elements by id and prints, then
 * compares the document text, the signals and the files written. A clicked link can go three ways:
 * an app link becomes a signal, a web link goes to the link opener, and a local page replaces the
 * current one. The fixture installs an opener that merely records its targets, so no browser
 * starts during the tests. The page text is the common measure: DocumentText() shows both what
 * changed and what must not.
 */
#include "controls/common/HtmlControl.h"

#include "controls/common/Labels.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Zel::Controls;

namespace {

// One link of each kind and three elements with ids. "app:" and "APP:" are spelled differently to
// show that the case of the scheme does not matter.
const char* const kReport = "<html><body><h1 id=\"title\">Title</h1>"
                            "<p><a href=\"app:refresh\">Refresh</a> <a href=\"APP:Print\">Print</a> "
                            "<a href=\"https://example.com/help\">Help</a> <a href=\"javascript:x()\">Script</a> "
                            "<a href=\"next.html\">Next</a></p>"
                            "<p>Total: <span id=\"total\">0</span></p><p id=\"note\">A note</p></body></html>";

// Clicks the link whose text is `text`.
void ClickLink(HtmlControl& html, const QString& text)
{
    // Finds the first occurrence, so a link's text must not appear earlier in the page.
    const QTextCursor found = html.document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(html.document());
    // One character into the link, so the click lands on its text and not on its edge.
    at.setPosition(found.selectionStart() + 1);
    const QPoint point = html.cursorRect(at).center();
    // The viewport receives the mouse events of a scrolling view, and cursorRect() is given in its
    // coordinates.
    QTest::mouseClick(html.viewport(), Qt::LeftButton, {}, point);
}

struct HtmlControlTest : ::testing::Test {
    std::vector<std::string> opened;
    void SetUp() override
    {
        SetLinkOpener([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    // The opener holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { SetLinkOpener(nullptr); }
};

}  // namespace

TEST_F(HtmlControlTest, AppLinksGoToTheProgramAndThePageStays)
{
    QTemporaryDir dir;
    QFile next(dir.filePath("next.html"));
    ASSERT_TRUE(next.open(QIODevice::WriteOnly));
    next.write("<p id=\"second\">Second page</p>");
    next.close();

    HtmlControl html;
    html.resize(600, 300);
    html.show();
    // No report.html is written; its path just serves as the base against which "next.html" is
    // resolved.
    html.SetDocumentText(kReport, QUrl::fromLocalFile(dir.filePath("report.html")));
    QSignalSpy commands(&html, &HtmlControl::appCommand);
    ClickLink(html, "Refresh");
    ClickLink(html, "Print");
    ASSERT_EQ(commands.count(), 2);
    // The signal carries the text after the colon with its case kept: "refresh" and "Print".
    EXPECT_EQ(commands[0][0].toString(), "refresh");
    EXPECT_EQ(commands[1][0].toString(), "Print");
    EXPECT_EQ(html.DocumentText(), kReport);

    ClickLink(html, "Help");
    ClickLink(html, "Script");
    // One entry after two clicks: the script link reaches neither the opener nor the page.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/help"});
    EXPECT_EQ(html.DocumentText(), kReport);

    ClickLink(html, "Next");  // a local page opens in place
    EXPECT_EQ(html.DocumentText(), "<p id=\"second\">Second page</p>");
    EXPECT_EQ(html.BaseUrl(), QUrl::fromLocalFile(dir.filePath("next.html")));
    EXPECT_FALSE(html.Navigate(QUrl("missing.html")));
    // Navigate() loads local pages only and refuses a web address, although a click on such a link
    // is passed to the opener.
    EXPECT_FALSE(html.Navigate(QUrl("https://example.com/x.html")));
}

TEST_F(HtmlControlTest, ElementsAreFilledShownAndHidden)
{
    HtmlControl html;
    html.SetDocumentText(kReport);
    EXPECT_TRUE(html.SetElementText("total", "12.50 m"));
    EXPECT_TRUE(html.toPlainText().contains("Total: 12.50 m"));
    EXPECT_TRUE(html.SetElementTextTrimmed("title", "   "));
    // The three blanks trim to nothing, and a single blank is stored in their place, so the
    // element does not end up empty.
    EXPECT_NE(html.DocumentText().find("<h1 id=\"title\"> </h1>"), std::string::npos);
    EXPECT_TRUE(html.ShowElement("note", false));
    EXPECT_FALSE(html.toPlainText().contains("A note"));
    EXPECT_TRUE(html.ShowElement("note", true));
    EXPECT_TRUE(html.toPlainText().contains("A note"));
    EXPECT_TRUE(html.SetPageBreakBefore("note", true));
    EXPECT_NE(html.DocumentText().find("page-break-before: always"), std::string::npos);
    ASSERT_TRUE(html.GetElement("note").has_value());
    EXPECT_EQ(html.GetElement("note")->tag, "p");

    const std::string before = html.DocumentText();
    EXPECT_FALSE(html.SetElementText("missing", "x"));
    EXPECT_FALSE(html.ShowElement("missing", false));
    EXPECT_FALSE(html.GetElement("missing").has_value());
    // An unknown id makes each of these calls fail and leaves the page exactly as it was.
    EXPECT_EQ(html.DocumentText(), before);

    // Never opened, so writing to it fails and SaveHtml() has to report that.
    QBuffer closed;
    EXPECT_FALSE(html.SaveHtml(closed));
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(html.SaveHtml(file));
    EXPECT_EQ(file.data().toStdString(), before);  // the text, hidden elements included
}

TEST_F(HtmlControlTest, TakesThePlaceOfAPlaceholder)
{
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("above"));
    auto* placeholder = new QLabel("report goes here");
    placeholder->setObjectName("c2001");
    layout->addWidget(placeholder);
    layout->addWidget(new QLabel("below"));
    // Turns null when the label is deleted, which a plain pointer could not show. After the call
    // below, `placeholder` must not be used again.
    QPointer<QLabel> watch(placeholder);

    HtmlControl* html = HtmlControl::CreateFromPlaceholder(placeholder);
    ASSERT_NE(html, nullptr);
    EXPECT_TRUE(watch.isNull());
    // The control takes over the name as well, so code that looks up "c2001" finds it.
    EXPECT_EQ(html->objectName(), "c2001");
    EXPECT_EQ(layout->indexOf(html), 1);
    EXPECT_EQ(dialog.findChild<HtmlControl*>("c2001"), html);

    // Without a layout, the position and size come from the placeholder itself.
    QWidget free;
    auto* loose = new QLabel(&free);
    loose->setGeometry(10, 20, 300, 200);
    HtmlControl* placed = HtmlControl::CreateFromPlaceholder(loose);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(HtmlControl::CreateFromPlaceholder(nullptr), nullptr);
}

TEST_F(HtmlControlTest, PrintsPagesWithHeaderAndFooter)
{
    QTemporaryDir dir;
    HtmlControl html;
    html.setWindowTitle("Report");
    std::string body = "<html><body>";
    for (int i = 0; i < 150; ++i)
        body += "<p>Line " + std::to_string(i) + "</p>";
    html.SetDocumentText(body + "</body></html>");

    EXPECT_FALSE(html.Print("", "a", "b", "c"));  // no template: nothing printed
    // Stands in for the printer dialog: false cancels the job, true prints with the settings made
    // in the callback.
    html.SetPrinterQuestion([](QPrinter&, QWidget*) { return false; });
    EXPECT_FALSE(html.Print("res://template.htm", "a", "b", "c"));  // cancelled

    const QString pdf = dir.filePath("out.pdf");
    html.SetPrinterQuestion([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    EXPECT_TRUE(html.Print("res://template.htm", "Template", "Harbour.db", "Tamsora"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Each page object contributes one such line; the line break keeps "/Type /Pages", the page
    // tree, out of the count.
    EXPECT_GT(bytes.count("/Type /Page\n"), 1);  // 150 paragraphs take more than one page
}
