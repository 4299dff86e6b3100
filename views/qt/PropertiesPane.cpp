#include "views/qt/PropertiesPane.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>

#include "document/TamsoraDoc.h"
#include "views/core/ShiftCatalogueNames.h"

namespace Zel::Views {

PropertiesPane::PropertiesPane(CTamsoraDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    setObjectName("propertiesPane");
    m_textFont = QApplication::font();
    const QFontInfo info(m_textFont);
    const int h = std::max(1, info.pixelSize());
    m_metrics.line = h * 3 / 2;
    m_metrics.margin = h / 2;
    m_metrics.spacing = h / 4;
    m_metrics.heading = 2 * m_metrics.line;
    m_headingFont = m_textFont;
    m_headingFont.setBold(true);
    m_headingFont.setPixelSize(2 * h);
    viewport()->setBackgroundRole(QPalette::Base);
    m_shifts = DocumentShiftCatalogue(doc);
    m_context.shifts = m_shifts.get();
}

void PropertiesPane::OnUpdate(int hint, int index)
{
    if (hint != hintSelectionChanged || index == -1)
        return;
    m_index = index;
    Refresh();
}

void PropertiesPane::Refresh()
{
    try {
        m_sheet = BuildPropertySheet(m_doc, m_index, m_context);
    } catch (const std::exception&) {
        m_sheet = {};  // a formatter's failure leaves the pane blank rather than ending the program
    }
    ++m_builds;
    UpdateScrollBars();
    viewport()->update();
}

QSize PropertiesPane::Render(QPainter* p, int width) const
{
    if (m_sheet.Empty())
        return {0, 0};
    const Metrics& m = m_metrics;
    const QFontMetrics tf(m_textFont);
    const QFontMetrics hf(m_headingFont);
    int bottom = 0;
    int right = 0;
    // Heading band.
    const QString heading = QString::fromStdString(m_sheet.HeadingLine());
    const int bandHeight = m.heading + m.spacing;
    if (p) {
        p->setPen(palette().color(QPalette::WindowText));
        p->fillRect(QRect(0, 0, std::max(width, 1), bandHeight), palette().color(QPalette::Button));
        p->drawRect(QRect(0, 0, std::max(width, 1) - 1, bandHeight - 1));
        p->setFont(m_headingFont);
        p->drawText(QPoint(m.margin, m.spacing / 2 + hf.ascent()), heading);
    }
    right = m.margin + hf.horizontalAdvance(heading);
    bottom = bandHeight + m.margin;

    // Rows: label, value and extra columns, the last two wrapping at the right edge.
    const auto fitWidth = [&](int c) { return c < width ? width - c : 5; };
    const auto measure = [&](int c, auto pick, bool wrap) {
        int widest = 0;
        for (const PropertyRow& r : m_sheet.rows) {
            const std::string& t = pick(r);
            if (r.IsSeparator() || t.empty())
                continue;
            const QRect rect = tf.boundingRect(QRect(c, 0, fitWidth(c), 1 << 20),
                                               wrap ? Qt::TextWordWrap : Qt::TextSingleLine, QString::fromStdString(t));
            widest = std::max(widest, rect.width());
        }
        return widest > 0 ? widest + 2 * m.margin : 0;
    };
    const int c1 = m.margin;
    const int w1 = measure(c1, [](const PropertyRow& r) -> const std::string& { return r.label; }, false);
    const int c2 = c1 + w1;
    const int w2 = measure(c2, [](const PropertyRow& r) -> const std::string& { return r.value; }, true);
    const int c3 = c2 + w2;
    int t = bottom;
    if (p)
        p->setFont(m_textFont);
    for (const PropertyRow& r : m_sheet.rows) {
        if (r.IsSeparator()) {
            if (p)
                p->drawLine(0, t - m.spacing / 2, width, t - m.spacing / 2);
            t += m.spacing;
            continue;
        }
        int h = m.line;
        const auto wrapped = [&](int c, const std::string& text) {
            if (text.empty())
                return 0;
            const QRect rect(c, t, fitWidth(c), 1 << 20);
            const QRect used = tf.boundingRect(rect, Qt::TextWordWrap, QString::fromStdString(text));
            if (p)
                p->drawText(QRect(c, t, fitWidth(c), used.height()), Qt::TextWordWrap, QString::fromStdString(text));
            return used.height();
        };
        if (p)
            p->drawText(QPoint(c1, t + tf.ascent()), QString::fromStdString(r.label));
        h = std::max(h, wrapped(c2, r.value));
        h = std::max(h, wrapped(c3, r.extra));
        t += h + m.spacing;
    }
    right = std::max(right, c3 + measure(c3, [](const PropertyRow& r) -> const std::string& { return r.extra; }, true));
    bottom = t;

    // Table columns side by side.
    if (!m_sheet.tables.empty()) {
        bottom += m.line;
        int e = 0, tableHeight = 0;
        for (const PropertyColumn& column : m_sheet.tables) {
            const int left = e + m.margin;
            int y = bottom, widest = 0;
            for (const std::string& cell : column) {
                const QString text = QString::fromStdString(cell).trimmed();
                if (text == "=" || text == "-") {
                    if (p) {
                        const int at = y - m.spacing / 2;
                        if (text == "=") {
                            p->drawLine(0, at - 1, width, at - 1);
                            p->drawLine(0, at + 1, width, at + 1);
                        } else {
                            p->drawLine(0, at, width, at);
                        }
                    }
                    y += m.spacing;
                    continue;
                }
                if (p)
                    p->drawText(QPoint(left, y + tf.ascent()), QString::fromStdString(cell));
                widest = std::max(widest, tf.horizontalAdvance(QString::fromStdString(cell)));
                y += m.line + m.spacing;
            }
            e = left + m.margin + widest;
            tableHeight = std::max(tableHeight, y - bottom);
        }
        right = std::max(right, e + m.margin);
        bottom += tableHeight;
    }
    return {right, bottom};
}

void PropertiesPane::UpdateScrollBars()
{
    const QSize content = Render(nullptr, viewport()->width());
    m_contentHeight = content.height();
    m_contentWidth = content.width();
    const QSize client = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - client.height()));
    verticalScrollBar()->setPageStep(client.height());
    verticalScrollBar()->setSingleStep(m_metrics.line + m_metrics.spacing);
    horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
}

void PropertiesPane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    Render(&painter, viewport()->width());
}

void PropertiesPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

}  // namespace Zel::Views
