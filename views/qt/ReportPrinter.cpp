#include "views/qt/ReportPrinter.h"

#include <QDate>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <algorithm>

#include "document/TamsoraDoc.h"
#include "platform/FileReplace.h"
#include "platform/WriteGuard.h"
#include "views/core/PredefinedSystemNames.h"
#include "views/core/ShiftCatalogueNames.h"
#include "views/core/TemplateReport.h"

namespace Zel::Views {
namespace {

QFont ReportFont(const QPaintDevice& device, bool bold)
{
    QFont font("Arial");
    font.setPixelSize(std::max(1, device.logicalDpiY() * 10 / 72));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

ReportMetrics MetricsFor(QPaintDevice& device)
{
    const QFont normal = ReportFont(device, false);
    const QFont bold = ReportFont(device, true);
    const QFontMetrics nm(normal, &device);
    const QFontMetrics bm(bold, &device);
    ReportMetrics m;
    m.pageWidth = device.width();
    m.pageHeight = device.height();
    m.lineHeight = bm.height() + bm.leading();
    m.avgCharWidth = bm.averageCharWidth();
    m.textWidth = [nm, bm](const std::string& text, bool isBold) {
        return (isBold ? bm : nm).horizontalAdvance(QString::fromStdString(text));
    };
    return m;
}

Qt::Alignment AlignOf(ReportAlign a)
{
    switch (a) {
    case ReportAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ReportAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

void PaintReportPage(QPainter& p, const ReportLayout& l, int page, int pageCount)
{
    if (page < 1 || page > static_cast<int>(l.pages.size()))
        return;
    QPaintDevice* device = p.device();
    const QFont normal = ReportFont(*device, false);
    const QFont bold = ReportFont(*device, true);
    const int lh = l.metrics.lineHeight;
    p.save();
    p.setPen(QPen(Qt::black, 1));
    // Header line: title left, page text right, the date centred when it fits.
    p.setFont(normal);
    const QRect header(l.left, 2 * lh, l.right - l.left, lh);
    const QString pageText = QString("Page %1 of %2").arg(page).arg(pageCount);
    p.drawText(header, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(l.title));
    p.drawText(header, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, pageText);
    p.drawLine(l.left, 3 * lh, l.right, 3 * lh);
    const QFontMetrics nm(normal, device);
    const int freeLeft = l.left + nm.horizontalAdvance(QString::fromStdString(l.title)) + 2 * l.gap;
    const int freeRight = l.right - nm.horizontalAdvance(pageText) - 2 * l.gap;
    const std::string iso = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    for (const std::string& candidate : {iso + "   ", iso}) {
        const int w = nm.horizontalAdvance(QString::fromStdString(candidate));
        if (w < freeRight - freeLeft) {
            p.drawText(QRect(freeLeft, 2 * lh, freeRight - freeLeft, lh), Qt::AlignCenter,
                       QString::fromStdString(candidate));
            break;
        }
    }
    const ReportPage& slice = l.pages[static_cast<std::size_t>(page - 1)];
    if (!slice.runningHeading.empty()) {
        const int y = l.top - lh - lh / 2;
        p.drawText(QRect(l.columns[1], y, l.columns[9] - l.columns[1], lh), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(slice.runningHeading + " (continued)"));
        p.drawLine(l.columns[0], y + lh, l.columns[9], y + lh);
    }
    // Footer rule.
    p.drawLine(l.left, l.bottom + lh, l.right, l.bottom + lh);
    // The page's slice of the report.
    p.setClipRect(QRect(l.left, l.top, l.right - l.left, slice.end - slice.start));
    const int offset = l.top - slice.start;
    for (std::size_t i = slice.firstItem; i < slice.lastItem; ++i) {
        const ReportItem& item = l.items[i];
        const int y = item.y + offset;
        if (item.kind == ReportItem::Rule) {
            p.setPen(QPen(Qt::black, item.penWidth));
            p.drawLine(item.x1, y, item.x2, y);
            continue;
        }
        p.setPen(QPen(Qt::black, 1));
        p.setFont(item.bold ? bold : normal);
        p.drawText(QRect(item.x1, y, item.x2 - item.x1, lh), AlignOf(item.align) | Qt::TextSingleLine,
                   QString::fromStdString(item.text));
    }
    p.restore();
}

bool PrintTemplateReport(CTamsoraDoc& doc, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const auto shifts = DocumentShiftCatalogue(doc);
    const auto predefined = ShippedPredefinedSystems();
    const ReportLayout layout = BuildTemplateReport(doc, MetricsFor(printer), shifts.get(), nullptr, predefined.get());
    const int count = static_cast<int>(layout.pages.size());
    int first = 1, last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage())
            return false;
        PaintReportPage(painter, layout, page, count);
    }
    return painter.end();
}

bool PrintTemplateToFile(CTamsoraDoc& doc, QPrinter& printer, const std::string& target, std::string* error)
{
    if (const std::string refusal = Zel::WriteRefusal(target); !refusal.empty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QTemporaryFile scratch;
    if (!scratch.open()) {
        if (error)
            *error = "No temporary file for the report.";
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(scratch.fileName());
    const bool printed = PrintTemplateReport(doc, printer);
    // The printer keeps the user's choice for the next print.
    printer.setOutputFileName(QString::fromStdString(target));
    if (!printed) {
        if (error)
            *error = "The report could not be printed to \"" + target + "\".";
        return false;
    }
    scratch.seek(0);
    const QByteArray bytes = scratch.readAll();
    try {
        Zel::ReplaceFileContent(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
    return true;
}

bool PrintTemplateTo(CTamsoraDoc& doc, const std::string& target, std::string* error)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = QString::fromStdString(target);
    if (name.endsWith(".pdf", Qt::CaseInsensitive))
        return PrintTemplateToFile(doc, printer, target, error);
    {
        const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
        if (info.isNull()) {
            if (error)
                *error = name.isEmpty() ? "No default printer is installed."
                                        : "The printer \"" + target + "\" does not exist.";
            return false;
        }
        printer.setPrinterName(info.printerName());
    }
    if (!PrintTemplateReport(doc, printer)) {
        if (error)
            *error = "The report could not be printed to \"" + target + "\".";
        return false;
    }
    return true;
}

}  // namespace Zel::Views
