/*
 * Lays out one receiver's position record for two views that want much the same facts in a
 * different order. Rows whose place differs are added twice, once for each view, so moving a call
 * moves the row in that view only. The block's type picks the layout: the current and old forms
 * have a height reference and SDs, the oldest just a datum.
 */
#include "views/records/PositionRows.h"

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/PositionRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "views/records/HeightRows.h"
#include "views/records/NodeRows.h"
#include "views/records/RecordRead.h"

namespace Zel::Views {

namespace geodetic = Zel::geo2::codecs;

RecordTable PositionTable(const RecordSources& sources, const sP2Block& block, std::int32_t slots)
{
    RecordTable t;
    // Bytes missing from a short block read as zero, so the fields below can be used without a
    // length check.
    const auto p = ReadPosition(block);
    const bool current = block.type == Codecs::PositionRecord::kId;
    const bool old = block.type == Codecs::PositionRecord::kOldId;
    const std::string unit = sources.unitContext.GetUnitAbbreviation(false);
    const char* numberLabel = "Receiver number";
    const char* nameLabel = "Receiver description";
    t.Text(numberLabel, std::to_string(p.receiver), RowShown::ReportOnly);
    t.Text(nameLabel, Shown(p.name), RowShown::ReportOnly);
    t.Text("Node identifier", sources.queries.GetNodeName(p.node), RowShown::ReportOnly);
    t.Text("Object location", sources.queries.GetOwnerObjectName(p.objectId), RowShown::ReportOnly);
    // An antenna without a variable node record has no a-priori SD of its own.
    const sP2Block* node = subblockfields::FindByKeys(sources.model.items, recVariableNode, p.node, -1, -1);
    // Appending for the report drops the offset rows meant for the pane alone and narrows the rest
    // to the report.
    t.Append(OffsetTable(sources.unitContext, p.nodeOffsets,
                         node ? std::optional(ReadRecord<Codecs::VariableNode>(*node).sd[2]) : std::nullopt),
             RowShown::ReportOnly);
    t.Rule(RowShown::ReportOnly);
    // Used once for each view, before the SDs for the pane and after them for the report, and only
    // for the two forms with a height reference. The block number passed on selects the texts.
    const auto heights = [&](RowShown shown, const std::string& offsetUnit) {
        const auto h = geodetic::HeightReferenceRecord::Read(p.heightReference);
        const std::int32_t kind = current ? 258 : 205;
        t.Text("Horizontal datum", sources.texts.GetDatumText(h.datum, kind, 0), shown);
        HeightReferenceRows(t, sources.texts, h, kind, offsetUnit, shown);
    };
    // The oldest form names its datum by its key, the datum id plus 3.
    const sP2Block* datum =
        current || old ? nullptr : subblockfields::FindByKeys(sources.model.items, recDatum, p.datumId - 3, -1, -1);
    // A stored key of 10 looks up datum 7, and the id is then taken from the record found. When
    // none is found, neither view gets a datum row and this 0 is not used.
    const std::int32_t datumId = datum ? ReadRecord<geodetic::DatumRecord>(*datum).id : 0;
    const char* datumLabel = "Position datum";
    if (current || old)
        heights(RowShown::PaneOnly, unit);
    else if (datum)
        t.Text(datumLabel, sources.texts.GetDatumText(datumId, recDatum, 0), RowShown::PaneOnly);
    t.Separator();
    const auto code = p.unit;
    // The pane's unit of a 258: the survey unit for codes 19, 25 and below 0.
    const bool surveyUnit = code == 25 || code == 19 || code < 0;
    // The two units differ only for a 258 with another code, such as 2, where the flag is false
    // here and true for the report. With code 19 or 25 both calls pass true, and the older forms
    // use the length unit in both views.
    const std::string paneUnit = current ? GetUnitDisplayAbbreviation(code, surveyUnit, sources.model.units) : unit;
    const std::string reportUnit = current ? GetUnitDisplayAbbreviation(code, true, sources.model.units) : unit;
    if (current || old) {
        // The report's unit is set on the last row, so it must follow its number directly.
        const auto sd = [&](const char* label, double v) {
            t.Number(label, v, RowForm::Coordinate, paneUnit);
            t.ReportUnit(reportUnit);
        };
        // The grid flag counts only for a 258; a 205 is labelled latitude and longitude whatever
        // it holds. On a grid the two fields also change places, the copy coming first as
        // Rechtswert.
        if (!current || p.gridFlag == 0) {
            sd("SD latitude", p.sdHorizontal);
            sd("SD longitude", p.sdHorizontalCopy);
        } else {
            sd("SD Rechtswert", p.sdHorizontalCopy);
            sd("SD Hochwert", p.sdHorizontal);
        }
        sd("SD height", p.sdVertical);
        t.Rule();
        // A 205 is named by unit code 0, not by its stored code.
        t.Text("Measurement unit", GetUnitDisplayName(current ? code : 0, false, sources.model.units),
               current ? RowShown::Both : RowShown::PaneOnly);
        t.Rule(current ? RowShown::Both : RowShown::PaneOnly);
        heights(RowShown::ReportOnly, reportUnit);
        t.Rule(RowShown::ReportOnly);
    } else if (datum) {
        t.Text(datumLabel, sources.texts.GetDatumText(datumId, recDatum, 1), RowShown::ReportOnly);
        t.Rule(RowShown::ReportOnly);
    }
    const std::string name = Shown(p.name);
    if (!name.empty())
        t.Text(nameLabel, name, RowShown::PaneOnly);
    t.Text(numberLabel, std::to_string(p.receiver), RowShown::PaneOnly);
    if (current || old) {
        // Needs both a text and a system with slots: a slot text with `slots` at 0 gives no row.
        const std::string slot = Shown(p.receiverText);
        if (!slot.empty() && slots > 0)
            t.Text("Slot", slot, RowShown::PaneOnly);
    }
    t.Separator();
    // The hook is a rule row that carries a number. Its number 0 is valid, as -1 marks a row
    // without a hook.
    t.Hook(kReceiverNode);
    t.Separator();
    return t;
}

}  // namespace Zel::Views
