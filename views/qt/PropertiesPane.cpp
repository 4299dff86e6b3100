#include "views/qt/PropertiesPane.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>

#include "document/TamsoraDoc.h"
#include "platform/Error.h"
#include "views/core/ShiftCatalogueNames.h"

namespace Zel::Views {

PropertiesPane::PropertiesPane(CTamsoraDoc& doc, QWidget* parent) : QAbstractScrollArea(parent), m_doc(doc)
{
    setObjectName("propertiesPane");
    viewport()->setBackgroundRole(QPalette::Base);
    m_shifts = DocumentShiftCatalogue(doc);
    m_context.shifts = m_shifts.get();
}

const PropertiesPane::Fonts& PropertiesPane::TextFonts() const
{
    // Measured when first needed: the font database is read by the first text drawn, not here.
    if (!m_fonts) {
        Fonts& f = m_fonts.emplace();
        f.text = QApplication::font();
        const QFontInfo info(f.text);
        const int h = std::max(1, info.pixelSize());
        f.metrics.line = h * 3 / 2;
        f.metrics.margin = h / 2;
        f.metrics.spacing = h / 4;
        f.metrics.heading = 2 * f.metrics.line;
        f.heading = f.text;
        f.heading.setBold(true);
        f.heading.setPixelSize(2 * h);
    }
    return *m_fonts;
}

void PropertiesPane::OnUpdate(int hint, int index)
{
    if (hint != hintSelectionChanged || index == -1)
        return;
    m_index = index;
    Refresh();
}

void PropertiesPane::Follow(int index)
{
    m_index = index >= 0 && static_cast<std::size_t>(index) < m_doc.items.size() ? index : -1;
    Refresh();
}

void PropertiesPane::Refresh()
{
    m_shapes.clear();
    m_nodes.clear();
    m_isObject = false;
    try {
        m_sheet = BuildPropertySheet(m_doc, m_index, m_context);
        if (m_index >= 0 && static_cast<std::size_t>(m_index) < m_doc.items.size() &&
            m_doc.items[static_cast<std::size_t>(m_index)].type == typeObject) {
            m_isObject = true;
            m_shapes = LoadObjectOutline(m_doc.items[static_cast<std::size_t>(m_index)]);
            m_nodes = ObjectPreviewNodes(m_doc, m_doc.items[static_cast<std::size_t>(m_index)]);
        }
    } catch (const std::exception& e) {
        // A formatter's failure leaves the pane blank rather than ending the program.
        Zel::LogHandledError(Zel::LogLevel::error, "The item's properties cannot be shown", e);
        m_sheet = {};
    }
    ++m_builds;
    UpdateScrollBars();
    viewport()->update();
}

QSize PropertiesPane::Render(QPainter* p, int width) const
{
    if (m_sheet.Empty())
        return {0, 0};
    const Fonts& fonts = TextFonts();
    const Metrics& m = fonts.metrics;
    const QFontMetrics tf(fonts.text);
    const QFontMetrics hf(fonts.heading);
    int bottom = 0;
    int right = 0;
    // Heading band.
    const QString heading = QString::fromStdString(m_sheet.HeadingLine());
    const int bandHeight = m.heading + m.spacing;
    if (p) {
        p->setPen(palette().color(QPalette::WindowText));
        p->fillRect(QRect(0, 0, std::max(width, 1), bandHeight), palette().color(QPalette::Button));
        p->drawRect(QRect(0, 0, std::max(width, 1) - 1, bandHeight - 1));
        p->setFont(fonts.heading);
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
    const int w1 = measure(
        c1, [](const PropertyRow& r) -> const std::string& { return r.label; }, false);
    const int c2 = c1 + w1;
    const int w2 = measure(
        c2, [](const PropertyRow& r) -> const std::string& { return r.value; }, true);
    const int c3 = c2 + w2;
    int t = bottom;
    if (p)
        p->setFont(fonts.text);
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
    right = std::max(right, c3 + measure(
                                     c3, [](const PropertyRow& r) -> const std::string& { return r.extra; }, true));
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
    const Metrics& m = TextFonts().metrics;
    verticalScrollBar()->setSingleStep(m.line + m.spacing);
    horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
}

QRect PropertiesPane::PreviewRect() const
{
    // Only for objects whose text leaves room below it; never when the text is taller than the pane.
    const QSize client = viewport()->size();
    if (!m_isObject || m_contentHeight <= 0 || m_contentHeight >= client.height())
        return {};
    const QRect area(0, m_contentHeight, client.width(), client.height() - m_contentHeight);
    return area.width() > 10 && area.height() > 10 ? area : QRect();
}

namespace {

// The preview looks from the top: it draws the outlines that lie in one horizontal plane
// (every vertex at the height of the first; a NaN never matches). The stored visibility
// flag of a loaded outline is per-drawing state and says nothing here.
// A straight piece given another view of its own (starboard 3, aft 0) that it lies in is not drawn.
bool InTopView(const ObjectOutline& shape)
{
    for (const auto& v : shape.vertices)
        if (!(v.z == shape.vertices.front().z))
            return false;
    const auto planarIn = [&](auto axis) {
        return std::all_of(shape.vertices.begin(), shape.vertices.end(),
                           [&](const auto& v) { return axis(v) == axis(shape.vertices.front()); });
    };
    if (shape.ownView == 3 && planarIn([](const auto& v) { return v.x; }))
        return false;
    if (shape.ownView == 0 && planarIn([](const auto& v) { return v.y; }))
        return false;
    return true;
}

// A drawing's colour 7 is white on a dark background and black on a light one, as CAD
// programs draw it: a white or black pen close in lightness to the background takes the other.
QColor ContrastingPen(const QColor& pen, const QColor& background)
{
    const bool white = pen == QColor(Qt::white), black = pen == QColor(Qt::black);
    if ((white || black) && std::abs(pen.lightness() - background.lightness()) < 96)
        return white ? QColor(Qt::black) : QColor(Qt::white);
    return pen;
}

}  // namespace

void PropertiesPane::DrawPreview(QPainter& p, const QRect& area) const
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;  // the origin is always in view
    for (const ObjectOutline& shape : m_shapes) {
        if (!InTopView(shape))
            continue;
        for (const auto& v : shape.vertices) {
            minX = std::min(minX, double(v.x)), maxX = std::max(maxX, double(v.x));
            minY = std::min(minY, double(v.y)), maxY = std::max(maxY, double(v.y));
        }
    }
    for (const ObjectNodeEntry& n : m_nodes) {
        minX = std::min(minX, n.x), maxX = std::max(maxX, n.x);
        minY = std::min(minY, n.y), maxY = std::max(maxY, n.y);
    }
    const int line = TextFonts().metrics.line;
    const QRectF inner = QRectF(area).adjusted(line, line, -line, -line);
    const double w = std::max(maxX - minX, 1e-6), h = std::max(maxY - minY, 1e-6);
    const double scale = std::min(inner.width() / w, inner.height() / h);
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // Starboard to the right, bow up.
    const auto map = [&](double x, double y) {
        return QPointF(inner.center().x() + (x - cx) * scale, inner.center().y() - (y - cy) * scale);
    };
    const auto colour = [](std::int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area);
    for (const ObjectOutline& shape : m_shapes) {
        if (shape.vertices.empty() || !InTopView(shape))
            continue;
        QPolygonF polygon;
        for (const auto& v : shape.vertices)
            polygon << map(v.x, v.y);
        p.setPen(
            QPen(ContrastingPen(colour(shape.penColor), viewport()->palette().color(viewport()->backgroundRole())), 1));
        if (shape.closed) {
            QColor fill = colour(shape.fillColor);
            fill.setAlpha(60);
            p.setBrush(fill);
            p.drawPolygon(polygon);
        } else {
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(polygon);
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    for (const ObjectNodeEntry& n : m_nodes) {
        const QPointF at = map(n.x, n.y);
        p.drawLine(at + QPointF(-3, -3), at + QPointF(3, 3));
        p.drawLine(at + QPointF(-3, 3), at + QPointF(3, -3));
        p.drawText(at + QPointF(5, -3), QString::fromStdString(n.name));
    }
    // The origin mark.
    const QPointF origin = map(0, 0);
    p.setPen(QPen(Qt::red, 1));
    p.drawEllipse(origin, 4, 4);
    p.drawLine(origin + QPointF(-7, 0), origin + QPointF(7, 0));
    p.drawLine(origin + QPointF(0, -7), origin + QPointF(0, 7));
    p.restore();
}

void PropertiesPane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect preview = PreviewRect();
    painter.save();
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    Render(&painter, viewport()->width());
    painter.restore();
    if (!preview.isEmpty())
        DrawPreview(painter, preview);
}

void PropertiesPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

}  // namespace Zel::Views
