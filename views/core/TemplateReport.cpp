/*
 * Runs the section builders over one ReportWriter, closes the pagination with Finish and hands the
 * finished layout to the caller.
 */
#include "views/core/TemplateReport.h"

#include "views/core/ReportSections.h"

namespace Zel::Views {

using report::Sections;

ReportLayout BuildTemplateReport(const CTamsoraDoc& doc, const ReportMetrics& metrics, const IShiftCatalogue* shifts,
                                 const Tides::AttStationEnvironment* tideStations, const IPredefinedSystems* predefined)
{
    ReportWriter writer(metrics);
    Sections sections{doc, writer, {}, shifts, tideStations, predefined};
    auto res = [&](int i) {
        return doc.settings.formats.resolutions[static_cast<std::size_t>(i)] < 0
                   ? 3
                   : doc.settings.formats.resolutions[static_cast<std::size_t>(i)];
    };
    // A negative resolution stands for three decimals, and geographic values are capped at six: -1
    // gives 3, 8 gives 6.
    sections.f.geo = std::min(res(0), 6);
    sections.f.angle = res(1);
    sections.f.length = res(2);
    sections.f.speed = res(3);
    sections.All();
    writer.Finish();
    writer.Layout().title = "Tamsora:  " + doc.databasePath;
    // Layout() returns a reference, so without the move the whole layout would be copied.
    return std::move(writer.Layout());
}

}  // namespace Zel::Views
