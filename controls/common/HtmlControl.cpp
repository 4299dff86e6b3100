/*
 * Keeps a report as HTML text and renders a filtered copy of it in the browser. The text in m_html
 * is the master: the element setters edit it and call Show to render it again, and SaveHtml writes
 * it out, so nothing is read back from the rendered document. Clicked links come through
 * FollowLink, which sorts them and may load another page with Navigate. Printing works the other
 * way round: it clones the rendered document and lays the clone out for the printer.
 */
#include "controls/common/HtmlControl.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFile>
#include <QLayout>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextDocument>

#include <memory>

#include "controls/common/Labels.h"

namespace Zel::Controls {

HtmlControl::HtmlControl(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName("html");
    // With this off the browser loads nothing by itself on a click and just emits anchorClicked;
    // otherwise it would show a page that m_html and m_base know nothing of.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlControl::FollowLink);
}

HtmlControl* HtmlControl::CreateFromPlaceholder(QWidget* placeholder)
{
    if (!placeholder || !placeholder->parentWidget())
        return nullptr;
    QWidget* parent = placeholder->parentWidget();
    auto* html = new HtmlControl(parent);
    html->setObjectName(placeholder->objectName());
    // replaceWidget hands back the placeholder's old layout item, which is ours to delete. Null
    // means that no layout held the placeholder, and then its geometry is copied instead.
    QLayoutItem* replaced = parent->layout() ? parent->layout()->replaceWidget(placeholder, html) : nullptr;
    if (replaced)
        delete replaced;
    else
        html->setGeometry(placeholder->geometry());
    // isHidden rather than isVisible: before the dialog is shown every child counts as not
    // visible, which would hide the new control for good.
    html->setVisible(!placeholder->isHidden());
    delete placeholder;
    return html;
}

// Renders m_html again after a change. setHtml starts the view afresh, so the scroll position is
// taken before and put back after, and editing an element does not make the report jump.
void HtmlControl::Show()
{
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    document()->setBaseUrl(m_base);
    setHtml(QString::fromStdString(HtmlForDisplay(m_html)));
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void HtmlControl::SetDocumentText(const std::string& html, const QUrl& base)
{
    m_html = html;
    m_base = base;
    Show();
    // Show has just restored the old report's scroll position; a new report starts at the top.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// Loads a page into m_html, with the address resolved against the current page: from /r/a.html,
// "b.html#x" reads /r/b.html and scrolls to x. On failure the current report and its base stay as
// they were.
bool HtmlControl::Navigate(const QUrl& url)
{
    const QUrl target = m_base.isEmpty() ? url : m_base.resolved(url);
    if (!target.isLocalFile())
        return false;
    QFile file(target.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QUrl base = target;
    // The base is the page itself, without the section that happened to be asked for.
    base.setFragment({});
    SetDocumentText(bytes.toStdString(), base);
    // Has to follow SetDocumentText, which scrolls to the top.
    if (target.hasFragment())
        scrollToAnchor(target.fragment());
    return true;
}

void HtmlControl::FollowLink(const QUrl& url)
{
    // The link is classified as it was written, before it is resolved against the base.
    const HtmlLinkAction action = ClassifyHtmlLink(url.toString().toStdString());
    switch (action.kind) {
    case HtmlLinkKind::AppCommand: OnAppCmd(QString::fromStdString(action.value)); break;
    case HtmlLinkKind::Anchor: scrollToAnchor(QString::fromStdString(action.value)); break;
    case HtmlLinkKind::Document: Navigate(url); break;
    case HtmlLinkKind::Desktop: {
        // The desktop knows nothing of m_base, so a relative link is made absolute here; Navigate
        // does this for itself.
        const QUrl target = url.isRelative() && !m_base.isEmpty() ? m_base.resolved(url) : url;
        OpenLinkTarget(target.toString().toStdString());
        break;
    }
    case HtmlLinkKind::Refused: break;
    }
}

void HtmlControl::OnAppCmd(const QString& command) { emit appCommand(command); }

// Searches the kept text, not the rendered document.
std::optional<HtmlElement> HtmlControl::GetElement(const std::string& id, int index) const
{
    return FindHtmlElement(m_html, id, index);
}

// Changes the kept text first and renders just when that succeeded; on false the view is left
// alone. The three setters below work the same way.
bool HtmlControl::ShowElement(const std::string& id, bool show)
{
    if (!ShowHtmlElement(m_html, id, show))
        return false;
    Show();
    return true;
}

bool HtmlControl::SetPageBreakBefore(const std::string& id, bool on)
{
    if (!SetHtmlPageBreakBefore(m_html, id, on))
        return false;
    Show();
    return true;
}

bool HtmlControl::SetElementText(const std::string& id, const std::string& text)
{
    if (!SetHtmlElementText(m_html, id, text))
        return false;
    Show();
    return true;
}

bool HtmlControl::SetElementTextTrimmed(const std::string& id, const std::string& text)
{
    if (!SetHtmlElementTextTrimmed(m_html, id, text))
        return false;
    Show();
    return true;
}

bool HtmlControl::SaveHtml(QIODevice& file) const
{
    if (!file.isOpen() || !file.isWritable())
        return false;
    // A short write counts as a failure. The text goes out as kept, including the elements that
    // the view leaves out.
    return file.write(m_html.data(), static_cast<qint64>(m_html.size())) == static_cast<qint64>(m_html.size());
}

bool HtmlControl::Print(const QString& templateAddress, const QString& footer1, const QString& footer2,
                        const QString& footer3)
{
    if (templateAddress.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // The lambda is called on the spot, so `chosen` holds the answer and not a function. An
    // installed question takes the place of the dialog.
    const bool chosen = m_askPrinter ? m_askPrinter(printer, this) : [&] {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return false;
    return PrintTo(printer, footer1, footer2, footer3);
}

// Paints the document page by page between a header and a footer band. It works on a clone because
// the page size and paint device set here would otherwise change the layout on screen.
bool HtmlControl::PrintTo(QPrinter& printer, const QString& footer1, const QString& footer2, const QString& footer3)
{
    std::unique_ptr<QTextDocument> doc(document()->clone());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Text is measured in the printer's dots from here on; this and the page size must be set
    // before the pages are counted.
    doc->documentLayout()->setPaintDevice(&printer);
    QFont bandFont = doc->defaultFont();
    bandFont.setPointSizeF(8);
    painter.setFont(bandFont);
    const QFontMetricsF metrics(bandFont, &printer);
    // Each band is two text lines high, and the body gets what is left: a page 1000 high with
    // bands of 50 leaves 900.
    const double band = metrics.height() * 2;
    const QRectF page(0, 0, printer.width(), printer.height());
    const QSizeF body(page.width(), page.height() - 2 * band);
    doc->setPageSize(body);
    const int pages = doc->pageCount();

    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    PrintFields fields;
    fields.title = window()->windowTitle().toStdString();
    fields.address = m_base.toString().toStdString();
    fields.shortDate = locale.toString(now.date(), QLocale::ShortFormat).toStdString();
    fields.longDate = locale.toString(now.date(), QLocale::LongFormat).toStdString();
    fields.time = locale.toString(now.time(), QLocale::ShortFormat).toStdString();
    fields.time24 = now.time().toString("HH:mm").toStdString();
    fields.pages = pages;
    const std::string footer = PrintFooterFormat(footer1.toStdString(), footer2.toStdString(), footer3.toStdString());

    const auto drawBand = [&](const PrintBand& b, const QRectF& r) {
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(b.left));
        painter.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(b.centre));
        painter.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(b.right));
    };
    for (int i = 0; i < pages; ++i) {
        // begin() has already opened the first page, so a new one is started just between pages.
        if (i > 0)
            printer.newPage();
        // Set before the bands are expanded, as they may print the page number.
        fields.page = i + 1;
        drawBand(ExpandPrintFormat(kPrintHeaderFormat, fields), QRectF(0, 0, page.width(), band));
        drawBand(ExpandPrintFormat(footer, fields), QRectF(0, page.height() - band, page.width(), band));
        painter.save();
        // Shifts the document so that slice i lands below the header. With a band of 50 and a body
        // of 900, page index 1 moves by -850, which puts document position 900 at 50 on the paper.
        painter.translate(0, band - i * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * body.height(), body.width(), body.height());
        // The clip is in document coordinates, as it follows the translation, and keeps the
        // neighbouring slices out of the bands. restore() undoes both before the next page's
        // header is drawn.
        painter.setClipRect(context.clip);
        doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

}  // namespace Zel::Controls
