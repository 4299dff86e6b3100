#pragma once
// The HTML control: a text browser that shows an HTML report in a dialog,
// fills its elements by id (controls/core/HtmlElements.h), saves and prints it.
// It keeps the report's text and shows it without the hidden elements. Links
// to "app:" hand their command to the program and stay on the page; anchors
// scroll; local pages open in place; http, https, mailto and other file
// addresses open through the desktop (OpenLinkTarget); nothing else is
// followed. Printing lays the pages out with Qt and draws the header
// "&w &b &d &T &b Page &p of &P" and the footer of the caller's three parts.
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>

#include "controls/core/HtmlElements.h"

class QIODevice;
class QPrinter;

namespace Zel::Controls {

class HtmlControl : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlControl(QWidget* parent = nullptr);

    // Puts a new control in place of `placeholder` (its layout slot or its
    // geometry, its object name) and deletes the placeholder; none without one.
    static HtmlControl* CreateFromPlaceholder(QWidget* placeholder);

    // The report's text; relative links and images resolve against `base`.
    void SetDocumentText(const std::string& html, const QUrl& base = {});
    // Reads a local page; false when it cannot be read.
    bool Navigate(const QUrl& url);
    const std::string& DocumentText() const { return m_html; }
    const QUrl& BaseUrl() const { return m_base; }

    std::optional<HtmlElement> GetElement(const std::string& id, int index = 0) const;
    bool ShowElement(const std::string& id, bool show);
    bool SetPageBreakBefore(const std::string& id, bool on);
    bool SetElementText(const std::string& id, const std::string& text);
    bool SetElementTextTrimmed(const std::string& id, const std::string& text);

    // Writes the report's text to an open file; false when it is not open for writing.
    bool SaveHtml(QIODevice& file) const;

    // Prints after asking for a printer; false for an empty template address (the
    // address only says that printing is wanted: Qt lays the pages out) or when
    // the user cancels.
    bool Print(const QString& templateAddress, const QString& footer1, const QString& footer2, const QString& footer3);
    // Prints on `printer` without asking; false when it cannot be painted on.
    bool PrintTo(QPrinter& printer, const QString& footer1, const QString& footer2, const QString& footer3);
    // How Print asks for a printer (by default the print dialog); tests answer themselves.
    using PrinterQuestion = std::function<bool(QPrinter& printer, QWidget* parent)>;
    void SetPrinterQuestion(PrinterQuestion question) { m_askPrinter = std::move(question); }

signals:
    // A link to "app:" with the text after the prefix.
    void appCommand(const QString& command);

protected:
    // The program's command of an "app:" link; by default emits appCommand.
    virtual void OnAppCmd(const QString& command);

private:
    void Show();
    void FollowLink(const QUrl& url);

    std::string m_html;
    QUrl m_base;
    PrinterQuestion m_askPrinter;
};

}  // namespace Zel::Controls
