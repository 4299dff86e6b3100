/*
 * Turns an icon number into a QIcon. Two layout icons are painted here, two numbers share the
 * style's warning icon, and other numbers give a null icon. For a layout, RegisteredIcon picks the
 * arrow's direction, and LayoutIcon collects the pixmaps that LayoutPixmap paints at two sizes.
 */
#include "soundvelocity-editors/RegisteredIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

namespace Zel::Format::ASCII::ui {

namespace {

// A sheet of text rows with an arrow across its left edge, into the sheet or out of it.
QPixmap LayoutPixmap(int size, bool into)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Coordinates below are on a 32 by 32 grid; at size 16 the factor is 0.5, so the 3-wide arrow
    // line becomes 1.5 pixels.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 3, 19, 26));
    p.setPen(QPen(QColor(90, 120, 160), 2));
    for (int row = 0; row < 5; ++row)
        p.drawLine(QPointF(14, 8 + 4.5 * row), QPointF(row % 2 ? 22 : 25, 8 + 4.5 * row));
    const QColor arrow = into ? QColor(30, 140, 60) : QColor(200, 90, 20);
    p.setPen(QPen(arrow, 3, Qt::SolidLine, Qt::RoundCap));
    const double from = into ? 2 : 16, to = into ? 16 : 2;
    p.drawLine(QPointF(from, 21), QPointF(to, 21));
    QPainterPath head;
    // The sign mirrors the head: inwards, to is 16, so the tip sits at 19 and the base at 12.
    const double dir = into ? 1 : -1;
    head.moveTo(to + 3 * dir, 21);
    head.lineTo(to - 4 * dir, 16);
    head.lineTo(to - 4 * dir, 26);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    p.drawPath(head);
    return pixmap;
}

QIcon LayoutIcon(bool into)
{
    QIcon icon;
    for (const int size : {16, 32})
        icon.addPixmap(LayoutPixmap(size, into));
    return icon;
}

}  // namespace

QIcon RegisteredIcon(int number)
{
    switch (number) {
    case kIconExportLayout: return LayoutIcon(false);
    case kIconImportLayout: return LayoutIcon(true);
    case 7105:
    case 7106: return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    default: return {};
    }
}

}  // namespace Zel::Format::ASCII::ui
