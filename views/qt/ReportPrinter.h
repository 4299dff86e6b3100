#pragma once
// Prints the template report: Arial 10 pt on the printer's device, laid out
// once (views/core/TemplateReport.h), then every page drawn from its slice.
#include <string>

class CTamsoraDoc;
class QPainter;
class QPrinter;

namespace Zel::Views {

struct ReportLayout;

// Lays the report out for `printer` and prints every page (or the printer's
// page range). False when nothing could be printed.
bool PrintTemplateReport(CTamsoraDoc& doc, QPrinter& printer);
// Draws page `page` (1-based) of a laid-out report.
void PaintReportPage(QPainter& painter, const ReportLayout& layout, int page, int pageCount);
// The command line's print target: a path ending in ".pdf" is written as a
// PDF file, any other name is a printer; empty is the default printer.
// False (with `error` set) when the printer does not exist or printing failed.
bool PrintTemplateTo(CTamsoraDoc& doc, const std::string& target, std::string* error);
// Prints the report with `printer`'s settings as a PDF file at `target`: written
// aside first and put in place by the write guard's replacement, so a failed
// print, or a target that is a template in use, leaves the file as it was.
bool PrintTemplateToFile(CTamsoraDoc& doc, QPrinter& printer, const std::string& target, std::string* error);

}  // namespace Zel::Views
