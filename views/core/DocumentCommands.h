#pragma once
// The document commands of the main menu that need no editor: the chart
// datum's state, the WKT export of the geodetic configuration and the
// places of the help and the drivers manual.
#include <functional>
#include <optional>
#include <string>

class CTamsoraDoc;
class DocumentContext;
class GeodesySession;
struct TemplateModel;

namespace Zel::Views {

// The chart datum carries height settings (any of the state bits 0xfff0).
bool ChartDatumHasHeightState(const DocumentContext& surroundings);
// Tells the chart datum whether the template holds a GNSS system.
void TellChartDatumGnss(CTamsoraDoc& doc, bool hasGnss);

// "<export folder>/<database name>.wkt": the project's export folder, else
// the database's own folder.
std::string DefaultWktExportPath(const TemplateModel& model);
// The geodetic configuration as the export writes it: laid out when
// "ExportWktFormatted" is on.
std::string WktExportText(const GeodesySession& session);
// Nested WKT elements on lines of their own, indented by four blanks per level.
std::string LayoutWkt(const std::string& wkt);
// Whether there is a geodetic configuration to export; when not, says so.
bool CanExportWkt(const GeodesySession& session);
// Writes the export to `path` (the old file stays until the new one is
// complete) and reports success or failure; true when written. Without a
// geodetic configuration nothing is written (see CanExportWkt).
bool ExportWkt(const GeodesySession& session, const std::string& path);
// Whether an export may write `path`: never over the open template's file
// (through any name or link); a refusal is said, naming the file.
bool MayExportTo(const TemplateModel& model, const std::string& path);
// The target of an export, asked with the proposed path; none: Cancel.
using ExportTargetChooser = std::function<std::optional<std::string>(const std::string& proposed)>;
// File > Export > XML: offers to save a modified template (a read-only one
// exports its last saved state; a new one is saved through Save As), then
// asks for the target (proposing "<template>.xml" beside it), exports the
// database's header records there and names the file written; a failure is reported with its reason. True when exported.
bool ExportXml(CTamsoraDoc& doc, const ExportTargetChooser& chooseTarget);

// A document opened in the desktop's viewer: a URL, or a file and whether it exists.
struct DocumentLocation {
    std::string location;
    bool isUrl = false;
    bool exists = false;
};
// The drivers manual: the program key's "Drivers Manual" value (a file name
// in the program's Help folder, or a URL); without one, the HTML summary in
// the driver catalogue's folder; else "Drivers-and-Interfacing.chm".
DocumentLocation DriversManualLocation();
// The program's help: the program key's "Help File" value, "tamsora.html" by
// default, in the "Help" folder beside the program or under share/ZEL.
DocumentLocation HelpLocation();

}  // namespace Zel::Views
