/*
 * Turns decoded general records into tables of label and value rows that serve both the pane and
 * the report. Each builder starts an empty table, adds rows in display order and returns it by
 * value. Where the two views differ, either the row is limited to one view, or a Report call right
 * after it replaces what the report writes. The order of the calls is therefore part of the
 * result.
 */
#include "views/records/GeneralRows.h"

#include <cstdio>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "document/TemplateModel.h"
#include "views/records/RecordRead.h"
#include "views/records/RecordTexts.h"
#include "views/records/RowText.h"

namespace Zel::Views {

namespace {

// A date row: the pane's text, shown there when the year is set, and the report's.
void DateRow(RecordTable& t, const char* label, const Codecs::StoredDate& date, RowShown shown)
{
    // A year of 0 drops the row from the pane but not from the report. With Both and year 0 the
    // row becomes ReportOnly; with PaneOnly and year 0 no row is added at all.
    const bool inPane = date[0] != 0 && shown != RowShown::ReportOnly;
    const bool inReport = shown != RowShown::PaneOnly;
    // Leaving here also keeps the ReportText call below from running without a row of its own.
    if (!inPane && !inReport)
        return;
    t.Text(label, StoredDateText(date[0], date[1], date[2]),
           inPane && inReport ? RowShown::Both
           : inPane           ? RowShown::PaneOnly
                              : RowShown::ReportOnly);
    t.ReportText(ReportDateText(date[0], date[1], date[2]));
}

}  // namespace

RecordTable LineNameTable(const Codecs::LineName& line)
{
    RecordTable t;
    t.Text("Line name", Shown(line.name));
    t.Text("Line sequence number", std::to_string(line.number));
    t.Text("Line description", Shown(line.text));
    return t;
}

RecordTable ProjectTable(const Codecs::ProjectRecord& project)
{
    RecordTable t;
    // One label serves two rows, each shown in a single view, because one row cannot stand at two
    // places in the order.
    const char* identifier = "Project identifier";
    t.Text(identifier, Shown(project.identifier), RowShown::PaneOnly);
    t.Text("Project name", Shown(project.name));
    t.Text(identifier, Shown(project.identifier), RowShown::ReportOnly);
    DateRow(t, "Start date of survey", project.start, RowShown::Both);
    DateRow(t, "End date of survey", project.end, RowShown::Both);
    return t;
}

RecordTable MediaTable(const Codecs::MediaRecord& media)
{
    RecordTable t;
    const char* issued = "Date of issue";
    DateRow(t, issued, media.issued, RowShown::PaneOnly);
    t.Text("Media label", Shown(media.label));
    DateRow(t, issued, media.issued, RowShown::ReportOnly);
    t.Text("Prepared by", Shown(media.preparedBy));
    t.Text("Format name", Shown(media.formatName));
    char buf[64];
    // The width of 4 pads short revisions on the left: 1 gives " 1.0", while 12.5 fills the field.
    std::snprintf(buf, sizeof buf, "%4.1f", static_cast<double>(media.formatRevision));
    t.Text("Format revision code", buf);
    return t;
}

const char* SurveyTextLabel(std::int32_t recordId)
{
    switch (recordId) {
    case recSurveyType: return "Survey type, location";
    case recClient: return "Client";
    case recGeophysicalContractor: return "Geophysical contractor";
    case recPositioningContractor: return "Positioning contractor";
    case recProcessingContractor: return "Processing contractor";
    default: return nullptr;
    }
}

RecordTable UtcToGpsTable(const Codecs::UtcToGpsRecord& correction)
{
    RecordTable t;
    t.Text("UTC to GPS time correction", FormatNumber(correction.gpsMinusUtc, 0, 3, "s"));
    return t;
}

RecordTable SurveyUnitTable(const TemplateModel& model, const Zel::geo2::codecs::UnitConventionRecord& unit)
{
    RecordTable t;
    t.Text("Survey unit name", model.units.GetUnitName());
    t.ReportText(unit.name);
    t.Number("Conversion factor to metres", model.units.GetConvToMeters(), RowForm::Decimals15);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15f", unit.metresPerUnit);
    // The report takes the string formatted here instead of a number, so its form has to change to
    // Text as well; a factor of 0.3048 reads 0.304800000000000.
    t.ReportForm(RowForm::Text);
    t.ReportText(buf);
    return t;
}

}  // namespace Zel::Views
