/*
 * Turns one item of the document into label and value rows on a PropertySheet. A row method finds
 * its block, decodes it with ReadRecord and passes the result on, either as a RecordTable through
 * AddTable and PaneValue or as finished text straight to the sheet. Blocks that belong to the item
 * come through OwnBlock, while settings of the whole survey, such as heights, units and the
 * projection, are looked up in the document's item array. Rows and separators reach the sheet in
 * call order, so a method that moves a call also moves what the user sees.
 */
#pragma once
// The properties pane's row builder over one item, shared by the files that
// build the rows of each group of item types; not part of the views' interface.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/DredgeRecords.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/RecordedRecords.h"
#include "database/codecs/ReferenceStationRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "foundation/bytes/LittleEndian.h"
#include "document/SubBlockFields.h"
#include "document/TamsoraDoc.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/text/LatLonFormat.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicProjection.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/ShiftMethods.h"
#include "platform/units/SurveyUnits.h"
#include "soundvelocity/ProfileItem.h"
#include "survey/tides/AttStationPageModel.h"
#include "systems/drivers/MultibeamDevices.h"
#include "systems/drivers/SideScanDevice.h"
#include "views/core/DocumentCommands.h"
#include "views/core/PropertySheet.h"
#include "views/records/RowText.h"
#include "views/records/SounderRows.h"
#include "views/records/GeneralRows.h"
#include "views/records/HeightRows.h"
#include "views/records/NodeRows.h"
#include "views/records/ObservationRows.h"
#include "views/records/PositionRows.h"
#include "views/records/ProfileRows.h"
#include "views/records/RecordRead.h"
#include "views/records/ReferenceStationRows.h"
#include "views/records/SensorRows.h"
#include "views/records/TideRows.h"

namespace Zel::Views::pane {

namespace geodetic = Zel::geo2::codecs;

inline std::string Int(std::int32_t v) { return std::to_string(v); }

// The result is null when the item holds no block of this type, so callers test it before they
// decode it.
inline const sP2Block* OwnBlock(const sItemData& item, ItemBlockType type) { return subblockfields::Block(item, type); }

// The survey datum is the datum record stored under id 1. The other two keys stay at -1, as in the
// other lookups by id. The result can be null, which DatumParentRows checks.
inline const sP2Block* SurveyDatum(const CItemDataArray& items)
{
    return subblockfields::FindByKeys(items, recDatum, 1, -1, -1);
}

// The document, item, context and sheet are held by reference, so all four must outlive the
// builder. The struct is an aggregate: a brace list fills its members in the order declared here,
// and reordering them changes what such a list means. Rows go out through the sheet; document and
// item are read only.
struct Builder {
    const CTamsoraDoc& doc;
    const sItemData& item;
    const PaneContext& ctx;
    PaneFormats f;
    PropertySheet& s;
    std::string unit;  // survey unit abbreviation

    // Dereferences the block without a test, so it may be called only with a block that was found.
    std::string SurveyText(const sP2Block* b) { return Shown(ReadRecord<Codecs::SurveyTextRecord>(*b).text); }

    void GeneralRows();

    void PredefinedRows();

    void UnitRows();

    void WktRows();

    const sP2Block* Node(ItemBlockType type, std::int32_t id);

    void NodeRows(std::int32_t id, const std::string& text);

    void LinkRows();

    void UtcToGpsRows();

    void SubBottomRows();

    void MtxNodeRows();

    void FixedNodeRows(std::int32_t id);

    // The angle passes through ShownDms before it is formatted. PaneValue has a separate form,
    // StoredDms, that leaves this step out and formats the record as it is stored.
    std::string Dms(const DmsRecord& angle) const { return FormatDmsRecord(ShownDms(angle), 5, f.fineGeographic); }
    // The false argument selects longitude; PaneValue makes the same call with true for a
    // latitude.
    std::string Longitude(double degrees) const { return FormatLatLong(degrees, false, 5, f.fineGeographic); }

    // ---- datums ----
    void DatumParentRows();

    void DatumRows();

    // The rows of a table the pane shows, in the pane's number forms; `hook` writes the rows at its hooks.
    void AddTable(const RecordTable& table, const RowHook& hook = {});

    // Only makes text and leaves the sheet alone, which lets AddTable call it twice for a row with
    // two values.
    std::string PaneValue(const RecordRow& row) const;

    void DatumShiftRows();

    // ---- heights ----
    void HeightDatumRows();

    void WaterLevelModelRows();

    void DtmModeRows();

    // ---- projections ----
    bool ProjectionSummaryRows();

    void GridSummaryRows();

    void ProjectionRows();

    // ---- systems ----
    void SystemRows();

    // ---- observations ----
    void ObservationRows();

    // Reads the document's settings, not the pane context. PaneValue uses it for GeoFormatDms
    // rows, where the other angle forms use the fixed format 5.
    std::int32_t ctxGeoFormat() const { return doc.settings.formats.geoFormat; }

    void SlotRows(const std::string& slot1, const std::string& slot2);

    void TargetRows();

    void SideScanChannelRows();

    void ReferenceStationRows();

    // ---- velocity profiles and objects ----
    void VelocityProfileRows();

    void ObjectRows();

    struct BundleObs {
        std::int32_t nodeId = 0;
        std::string name;
        float x = 0, y = 0, z = 0;
        std::string description, detail1, detail2;
        std::int32_t kind = 0;
    };

    void BundleNodeTable(std::int32_t objectId);

    void SingleBeamRows();

    void LocalGridRows();

    // ---- USBL, motion sensor, positioning and pulse systems ----
    std::string Degrees() const { return GetUnitDisplayAbbreviation(3, false, doc.units); }

    void UsblRows();

    void MotionSensorRows();

    void PositioningRows();

    void PulseSystemRows();

    // ---- echo sounders and sonars ----
    void MultibeamRows();

    // The beam, tilt and range corrections of a multibeam whose driver has them.
    void BeamAndTiltRows(const Codecs::MultibeamRecord& m);

    void MultiTransducerRows();

    void SideScanRows();

    void AdcpRows();

    // ---- dredging systems ----
    void DredgingRows();

    // ---- Admiralty tide-table node ----
    void TideTableNodeRows();

    void Dispatch(std::int32_t type);
};

}  // namespace Zel::Views::pane
