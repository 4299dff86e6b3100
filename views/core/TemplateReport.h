#pragma once
// The printed template report as data: the sections are laid out once into
// positioned primitives (texts in column rectangles, rules) over a report
// coordinate y, the pagination runs in the same pass, and each page then
// draws only its slice. The device side (fonts, printer) only measures and
// paints.
#include <string>

#include "views/core/ReportWriter.h"

class CTamsoraDoc;

namespace Zel::Tides {
struct AttStationEnvironment;
}

namespace Zel::Views {

class IShiftCatalogue;
class IPredefinedSystems;

// Builds the whole report of the document with the given device measures;
// `shifts` names the catalogue shifts (null: their lines are left out);
// `tideStations` tells where the tide-station file is looked for (null: the product folders);
// `predefined` names a predefined coordinate system and its EPSG code (null: "Predefined").
ReportLayout BuildTemplateReport(const CTamsoraDoc& doc, const ReportMetrics& metrics,
                                 const IShiftCatalogue* shifts = nullptr,
                                 const Tides::AttStationEnvironment* tideStations = nullptr,
                                 const IPredefinedSystems* predefined = nullptr);

}  // namespace Zel::Views
