/*
 * Builds one row table that both views draw from, by marking rows for the pane, the report or
 * both. The station record gives position, heights and SD, while the datum and the administration
 * texts come from other blocks of the model, found through ids in the record. The administration
 * is looked up twice, once for the pane and once for the report, with different rules on gaps.
 */
#include "views/records/ReferenceStationRows.h"

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "views/records/RecordRead.h"

namespace Zel::Views {

RecordTable ReferenceStationTable(const RecordSources& sources, const Codecs::ReferenceStationRecord& r)
{
    namespace geodetic = Zel::geo2::codecs;
    RecordTable t;
    const std::string unit = sources.unitContext.GetUnitAbbreviation(false);
    t.Text("DCS name", Shown(r.name), RowShown::PaneOnly);
    const sP2Block* datum = subblockfields::FindByKeys(sources.model.items, recDatum, r.datumId, -1, -1);
    const std::int32_t datumId = datum ? ReadRecord<geodetic::DatumRecord>(*datum).id : 0;
    // Without a datum this row belongs to the report alone, and the ReportText call after it puts
    // "Undefined" in place of the empty text.
    t.Text("DCS datum", datum ? sources.texts.GetDatumText(datumId, recDatum, 0) : std::string(),
           datum ? RowShown::Both : RowShown::ReportOnly);
    t.ReportText(datum ? sources.texts.GetDatumText(datumId, recDatum, 1) : "Undefined");
    t.Dms("Latitude of correction source", r.latitude);
    t.Dms("Longitude of correction source", r.longitude);
    t.Number("Spheroidal height", r.height, RowForm::Coordinate, unit);
    t.Number("Geoid-ellipsoid separation", r.separation, RowForm::Coordinate, unit);
    const std::string model = Shown(r.geoidModel);
    // An empty model name leaves the row out of both views.
    if (!model.empty())
        t.Text("Geoidal model", model);
    t.Number("A-priori SD", r.sd, RowForm::Length, GetUnitDisplayAbbreviation(0, false, sources.model.units));
    t.Hook(kReferenceStationSlots);
    const char* systemOperator = "DCS system operator";
    const char* component = "DCS component name";
    const char* description = "DCS component description";
    if (const sP2Block* d =
            subblockfields::FindByKeys(sources.model.items, recReferenceStationAdmin, r.stationId, -1, -1)) {
        const auto admin = ReadRecord<Codecs::ReferenceStationAdminRecord>(*d);
        t.Separator();
        t.Text(systemOperator, Shown(admin.systemOperator), RowShown::PaneOnly);
        t.Text(component, Shown(admin.componentName), RowShown::PaneOnly);
        t.Text(description, Shown(admin.description), RowShown::PaneOnly);
    }
    subblockfields::ForEachBlock(sources.model.items, recReferenceStationAdmin, [&](const sP2Block& b, int) {
        const auto admin = ReadRecord<Codecs::ReferenceStationAdminRecord>(b);
        // The walk also passes the administration blocks of other stations, so they are dropped by
        // id.
        if (admin.stationId != r.stationId)
            return;
        const std::string op = Shown(admin.systemOperator), name = Shown(admin.componentName);
        // One missing name drops the whole record from the report: an operator without a component
        // gives no row, though the pane still shows it if it is the block found above.
        if (op.empty() || name.empty())
            return;
        t.Text(systemOperator, op, RowShown::ReportOnly);
        t.Text(component, name, RowShown::ReportOnly);
        if (const std::string text = Shown(admin.description); !text.empty())
            t.Text(description, text, RowShown::ReportOnly);
    });
    t.Separator();
    return t;
}

}  // namespace Zel::Views
