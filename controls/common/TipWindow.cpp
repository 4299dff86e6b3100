/*
 * A tool tip window that lists label and value rows beside a point of its parent. Rows are
 * gathered with AddRow, then ShowAt measures them, places the window and shows it. ComputeSize
 * also stores the line height and label width for the painting.
 */
#include "controls/common/TipWindow.h"

#include <QPainter>

#include "controls/core/TipPlacement.h"

namespace {
QString Shown(const QString& label) { return label.isEmpty() ? QString(" ") : label; }
}  // namespace

TipWindow::TipWindow(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName("tipWindow");
    // Keeps the active window and its keyboard focus as they are when the tip appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
}

int TipWindow::AddRow(const QString& label, const QString& value)
{
    m_rows.emplace_back(label, value);
    return 1;
}

void TipWindow::ClearRows() { m_rows.clear(); }

QSize TipWindow::ComputeSize()
{
    const QFontMetrics metrics(font());
    int width = 0;
    m_labelWidth = 0;
    m_lineHeight = metrics.height();
    if (m_rows.empty()) {
        width = metrics.horizontalAdvance(tr("No Data"));
    } else {
        for (const auto& [label, value] : m_rows) {
            width = std::max(width, metrics.horizontalAdvance(Shown(label) + value));
            m_labelWidth = std::max(m_labelWidth, metrics.horizontalAdvance(Shown(label)));
        }
    }
    // Without rows there is still one line, for the "No Data" text.
    const int lines = m_rows.empty() ? 1 : static_cast<int>(m_rows.size());
    return QSize(width + 8, lines * m_lineHeight + 2);
}

void TipWindow::ShowAt(int x, int y, int placement)
{
    // An empty tip is taken off the screen rather than shown with "No Data".
    if (m_rows.empty()) {
        hide();
        return;
    }
    const QSize size = ComputeSize();
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const Zel::Controls::TipPoint at =
        Zel::Controls::PlaceTip(x, y, size.width(), size.height(), placement, owner->width(), owner->height());
    // PlaceTip works in the parent's coordinates, but a tool tip is a top-level window and needs
    // global ones.
    setGeometry(QRect(owner->mapToGlobal(QPoint(at.x, at.y)), size));
    if (isHidden())
        show();
    // Needed when only the texts changed and the geometry did not.
    update();
}

void TipWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.setFont(font());
    const QFontMetrics metrics(font());
    if (m_rows.empty()) {
        p.drawText(QPoint(0, metrics.ascent()), tr("No Data"));
    } else {
        // The line height is still 0 if the window is painted before ShowAt has measured it; all
        // rows would then land on top of each other.
        if (m_lineHeight == 0)
            ComputeSize();
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const int top = static_cast<int>(i) * m_lineHeight;
            const QString label = Shown(m_rows[i].first);
            // Labels end at valueX() and values start there, so the rows line up along that edge.
            p.drawText(QPoint(valueX() - metrics.horizontalAdvance(label), top + metrics.ascent()), label);
            p.drawText(QPoint(valueX(), top + metrics.ascent()), m_rows[i].second);
        }
    }
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    // A one-pixel pen draws the right and bottom lines just outside the rectangle given, so it is
    // made one smaller to keep them visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
