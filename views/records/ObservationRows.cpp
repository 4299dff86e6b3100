/*
 * Builds the rows of one observation's definition as a single list from which the pane and the
 * report each take their own. Where the views differ in order or wording, a row is either added
 * for one view or shared and given a report text. That text is set on the last row added, so each
 * ReportText call has to follow its row directly. The rows run from name and type through nodes,
 * unit and system to the two parts of a composite, with the report's propagation rows last.
 */
#include "views/records/ObservationRows.h"

#include <cstdio>

#include "database/codecs/ObservationRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "views/records/RecordRead.h"
#include "views/records/RowText.h"

namespace Zel::Views {

namespace {

// The format must take exactly one double. A result longer than 127 characters is cut to fit, not
// overrun.
std::string Printf(const char* format, double v)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string Blankless(const std::string& s) { return TrimRightBlanks(TrimLeftBlanks(s)); }

}  // namespace

RecordTable ObservationHeaderTable(const RecordSources& sources, const Codecs::ObservationDefinitionRecord& o,
                                   const Codecs::ObservationParametersRecord* q)
{
    RecordTable t;
    // A definition whose system is not found still gets a type name, looked up with system type 0.
    const sSysEntry* system = sources.queries.FindSystemEntry(o.systemId);
    const std::string typeName = GetObservationTypeName(o.type, false, system ? system->SystemType() : 0);
    t.Text(Blankless(Shown(o.name)), typeName, RowShown::ReportOnly);
    t.Text("Observation description", Shown(o.name), RowShown::PaneOnly);
    t.Text("Observation type", typeName, RowShown::PaneOnly);
    const auto node = [&](const char* label, std::int32_t id, bool pane, bool report) {
        // Leaves before a row is added. Otherwise the ReportText call below would overwrite the
        // text of the row before.
        if (!pane && !report)
            return;
        t.Text(label, sources.queries.GetNodeName(id),
               pane && report ? RowShown::Both
               : pane         ? RowShown::PaneOnly
                              : RowShown::ReportOnly);
        t.ReportText(Blankless(sources.queries.GetNodeName(id)));
    };
    node("'At' node", o.node, true, true);
    // An id of 7 gives a row in both views, 0 a row in the report alone and -1 no row. A positive
    // id is also non-negative, so these calls never make a row for the pane alone.
    node("'To' node 1", o.toNode, o.toNode > 0, o.toNode >= 0);
    node("'To' node 2", o.link, o.link > 0, o.link >= 0);
    const auto code = o.unit;
    // Codes 0 and 1 ask for unit names 1 and 2. Code 19 differs from the pane's choice further
    // down: the argument here is true, while the pane passes false and adds " / Second" itself.
    const std::string reportUnit = code == 0 || code == 1 ? sources.model.units.GetUnitName(code + 1)
                                   : code == 19           ? sources.unitContext.GetUnitName(true)
                                   : code == 25           ? sources.unitContext.GetUnitName(false)
                                                          : GetUnitDisplayName(code, false, sources.model.units);
    const bool unitInReport = o.type != 61 && o.type != 84 && o.type != 85;
    const char* unitLabel = "Measurement unit code";
    // The pane writes the unit after the propagation rows of codes 2, 8 and 9.
    const bool unitLater = code == 2 || code == 8 || code == 9;
    // For codes 2, 8 and 9 the two views need separate unit rows, as the report's comes before the
    // propagation rows and the pane's after them. Other codes share one row.
    if (unitInReport && unitLater)
        t.Text(unitLabel, reportUnit, RowShown::ReportOnly);
    const char* speedLabel = "Propagation speed";
    // Stored in its own speed unit (a length unit per second), shown in the survey unit per second.
    const double speed = q ? LengthToSurveyUnits(q->speed, q->speedUnit, sources.model.units) : 0.0;
    const char* frequencyLabel = "Comparison frequency";
    const char* laneLabel = "Lanewidth on baseline";
    if (unitLater) {
        // Without a parameter record the pane goes straight to the unit row, and the 0.0 standing
        // in for the speed is not shown. With one, code 8 gives speed, length unit and measurement
        // unit; code 2 puts two more rows before the last.
        if (q) {
            t.Text(speedLabel, Printf("%12.12f", speed), RowShown::PaneOnly);
            t.Text("Defined length unit", sources.model.units.GetUnitName(), RowShown::PaneOnly);
            if (code == 2) {
                // The pane labels `extra` by the unit code alone. The report labels the same field
                // by `extraKind`, at the end of the table.
                t.Text(frequencyLabel, Printf("%12.12f", q->extra), RowShown::PaneOnly);
                t.Text(laneLabel, Printf("%12.12f", q->scale), RowShown::PaneOnly);
            }
        }
        t.Text(unitLabel, GetUnitDisplayName(code, false, sources.model.units), RowShown::PaneOnly);
    } else {
        const std::string paneUnit = code == 0 || code == 1 ? sources.model.units.GetUnitName(code + 1)
                                     : code == 19           ? sources.unitContext.GetUnitName(false) + " / Second"
                                     : code == 25           ? sources.unitContext.GetUnitName(false)
                                                            : GetUnitDisplayName(code, false, sources.model.units);
        t.Text(unitLabel, paneUnit, unitInReport ? RowShown::Both : RowShown::PaneOnly);
        // Has no effect for types 61, 84 and 85, whose row is kept out of the report.
        t.ReportText(reportUnit);
    }
    t.Separator();
    t.Text("System description", Shown(o.systemName));
    t.ReportText(Blankless(Shown(o.systemName)));
    t.Separator();
    // The two observations a composite combines.
    if (const sP2Block* cb = subblockfields::FindByKeys(sources.model.items, recCompositeObservation, o.id, -1, -1)) {
        // A record cut short reads its missing ids as 0, and they are then looked up like others.
        const auto c = ReadRecord<Codecs::CompositeObservationRecord>(*cb);
        const auto observationName = [&](std::int32_t other) {
            const sP2Block* x = subblockfields::FindByKeys(sources.model.items, recObservation, other, -1, -1);
            // An observation that is not found and one whose name is blank both end up as
            // "Undefined".
            const std::string name = x ? Blankless(ObservationName(*x)) : "";
            return name.empty() ? std::string("Undefined") : name;
        };
        t.Text("Observation 1", observationName(c.first), RowShown::ReportOnly);
        t.Text("Observation 2", observationName(c.second), RowShown::ReportOnly);
        t.Text("Description", Shown(c.description), RowShown::ReportOnly);
    }
    // Depends only on the parameter record and not on the unit code, so the report gives the speed
    // even where the pane has no propagation rows.
    if (q) {
        const std::string length = sources.unitContext.GetUnitAbbreviation(false);
        // Twelve decimals fitted to twelve characters.
        t.Fixed(speedLabel, speed, 12, length + "/s", RowShown::ReportOnly);
        // Kinds other than 0 and 1, negative ones included, are written as the squared term
        // factor, which carries no unit.
        const auto lane = q->extraKind;
        if (lane == 0)
            t.Fixed(laneLabel, q->extra, 12, length, RowShown::ReportOnly);
        else if (lane == 1)
            t.Fixed(frequencyLabel, q->extra, 12, GetUnitDisplayAbbreviation(11, false, sources.model.units),
                    RowShown::ReportOnly);
        else
            t.Fixed("Squared term factor", q->extra, 12, {}, RowShown::ReportOnly);
    }
    return t;
}

}  // namespace Zel::Views
