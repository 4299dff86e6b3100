// The rows of sounder accuracies, multibeam, multi-transducer, side-scan, ADCP and dredging
// systems and tide-table nodes, and the choice of rows by item type.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

// The table calls back at its hooks. kMultibeamNodes inserts the transducer nodes; any other hook
// inserts the dynamic observations followed by the beam and tilt corrections.
void Builder::MultibeamRows()
{
    const sP2Block* b = OwnBlock(item, recMultibeam);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::MultibeamRecord>(*b);
    const bool dual = m.setup == Codecs::MultibeamRecord::kSeparateTxRx;
    const auto table = MultibeamTable(doc, m, AccuracyAt(*b, Codecs::MultibeamRecord::kAccuracyOffset),
                                      MultibeamManufacturerName(m.manufacturer), MultibeamModelName(m.model), {});
    AddTable(table, [&](int hook) {
        if (hook == kMultibeamNodes) {
            // With separate transmit and receive heads both nodes are listed and labelled.
            // Otherwise only txNode is shown, without a label, and rxNode is ignored.
            NodeRows(m.txNode, dual ? "TX" : "");
            if (dual)
                NodeRows(m.rxNode, "RX");
            return;
        }
        bool any = false;
        // The order of this array is the order of the rows. An id of 0 or less is skipped, and so
        // is an id whose observation is not in the document.
        const std::pair<std::int32_t, const char*> dynamics[] = {
            {m.headingObservation, "Dynamic heading"},
            {m.rollObservation, "Dynamic roll"},
            {m.pitchObservation, "Dynamic pitch"},
            {m.rangeObservation, "Dynamic offsets"},
            {m.velocityObservation, "Sound velocity for beam angle"}};
        for (const auto& [id, label] : dynamics)
            if (id > 0)
                if (const sP2Block* o = subblockfields::FindByKeys(doc.items, recObservation, id, -1, -1)) {
                    s.AddRow(ObservationName(*o), label);
                    any = true;
                }
        // The separator follows only if at least one observation row was written; otherwise the
        // section would begin with an empty division.
        if (any)
            s.AddSeparator();
        BeamAndTiltRows(m);
    });
}

// Adds nothing unless the driver of this system supports these corrections, whatever values the
// record holds. The multibeam record comes from MultibeamRows; the range record is read here.
void Builder::BeamAndTiltRows(const Codecs::MultibeamRecord& m)
{
    const auto F = [](float v) { return static_cast<double>(v); };
    const std::string deg = Degrees();
    if (doc.drivers.IsBeamAndTiltCmoEnabled(item.sys.DriverId())) {
        s.AddRow(f.Angle(F(m.beamCorrection), deg), "Beam angle correction");
        s.AddRow(f.Angle(F(m.tiltCorrection), deg), "Tilt angle correction");
        s.AddSeparator();
        const auto range = m.rangeCorrectionMode;
        s.AddRow(range == 0   ? "Not Used"
                 : range == 1 ? "Single correction for entire range"
                 : range == 2 ? "Advanced correction table"
                              : "???",
                 "Range correction");
        if (range == 1) {
            const sP2Block* c = OwnBlock(item, recMultibeamRange);
            const auto correction = ReadRecordOr<Codecs::MultibeamRangeRecord>(c);
            s.AddRow(c ? f.Length(correction.rangeCorrection, GetUnitDisplayAbbreviation(0, false, doc.units)) : "???",
                     "Overall range C-O");
            // The scale is a factor, so it is formatted without the unit that the offset above
            // carries.
            s.AddRow(c ? f.Length(correction.scale) : "???", "Overall range scale factor");
        }
        s.AddSeparator();
    }
}

void Builder::MultiTransducerRows()
{
    const sP2Block* b = OwnBlock(item, recMultiTransducer);
    if (!b)
        return;
    AddTable(MultiTransducerTable(doc, ReadRecord<Codecs::MultiTransducerRecord>(*b),
                                  AccuracyAt(*b, Codecs::MultiTransducerRecord::kAccuracyOffset)));
}

void Builder::SideScanRows()
{
    const sP2Block* b = OwnBlock(item, recSideScan);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::SideScanRecord>(*b);
    // The model name is looked up with the manufacturer as well, since the model number alone is
    // not enough for SideScanModelName.
    AddTable(
        SideScanTable(doc, m, SideScanManufacturerName(m.manufacturer), SideScanModelName(m.manufacturer, m.model)));
}

void Builder::AdcpRows()
{
    const sP2Block* b = OwnBlock(item, recAdcp);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::AdcpRecord>(*b);
    AddTable(AdcpTable(doc, m), [&](int) { NodeRows(m.nodeId, {}); });
}

// DredgingLines delivers finished lines, and this loop only turns them into rows. A unit is
// appended after a space when there is one: "12.5" with "m" becomes "12.5 m", while an empty unit
// leaves no trailing space.
void Builder::DredgingRows()
{
    const sP2Block* d = OwnBlock(item, recDredge);
    if (!d)
        return;
    for (const DredgeLine& line : DredgingLines(doc, d, f.lengthDecimals, f.angleDecimals, false)) {
        if (line.separator)
            s.AddSeparator();
        else
            s.AddRow(line.unit.empty() ? line.value : line.value + " " + line.unit, line.label);
    }
}

// The item is first turned into a station keeper; if that fails, nothing is shown. The keeper's
// kind and number then select the entry in the context's station list.
void Builder::TideTableNodeRows()
{
    const Tides::KeeperPtr keeper = Tides::MakeTideStationKeeperFromRecord(item);
    if (!keeper)
        return;
    const auto station = FindTideStationEntry(keeper->GetKind(), keeper->GetStationNumber(), ctx.tideStations);
    AddTable(TideStationTable(doc, *keeper, station, true));
}

// Chooses heading and rows by item type. An unlisted type changes nothing, and types 6, 21 and 22
// leave the heading as it was. The row methods return early when their block is missing, so a
// heading can stand without rows.
void Builder::Dispatch(std::int32_t type)
{
    switch (type) {
    case typeGeneral:
        s.heading = "Information";
        GeneralRows();
        break;
    case 6:
        PredefinedRows();
        UnitRows();
        WktRows();
        break;
    case 7:
        s.heading = "Predefined";
        PredefinedRows();
        break;
    case 8:
        s.heading = "Datums";
        DatumParentRows();
        break;
    case 9:
        s.heading = "Datum";
        DatumRows();
        break;
    case 11:
        s.heading = "Datum Shift";
        DatumShiftRows();
        break;
    // Shows together what types 13, 14 and 15 show one by one.
    case 12:
        s.heading = "Heights";
        HeightDatumRows();
        WaterLevelModelRows();
        DtmModeRows();
        break;
    case 13:
        s.heading = "Height Datum";
        HeightDatumRows();
        break;
    case 14:
        s.heading = "MWL Model";
        WaterLevelModelRows();
        break;
    case 15:
        s.heading = "DTM Mode";
        DtmModeRows();
        break;
    case 16:
        s.heading = "Projections";
        // The grid summary follows only when the projection summary returns true.
        if (ProjectionSummaryRows())
            GridSummaryRows();
        break;
    case 17:
        s.heading = "Projection";
        ProjectionRows();
        break;
    case 18:
        s.heading = "Local Grid";
        LocalGridRows();
        break;
    case 19:
        s.heading = "Unit Conversion";
        UnitRows();
        break;
    case 21: UtcToGpsRows(); break;
    case 22: VelocityProfileRows(); break;
    case 24:
        s.heading = "Object";
        ObjectRows();
        break;
    case 26:
    case 37:
        s.heading = "System";
        SystemRows();
        break;
    case 27:
    case 39:
        s.heading = "Observation";
        ObservationRows();
        break;
    case 29:
        s.heading = "Target";
        MtxNodeRows();
        break;
    case 28:
        TargetRows();
        // Set after the rows, so this heading stands even if a row method changed it.
        s.heading = "Target";
        break;
    case 30:
        s.heading = "Side-scan Sonar";
        SideScanChannelRows();
        break;
    case 38:
        s.heading = "Reference Station";
        ReferenceStationRows();
        break;
    case 31:
        s.heading = "Sub Bottom Profile channel";
        SubBottomRows();
        break;
    case 33:
        s.heading = "Node";
        // The -1 takes the place of the node id that sensor rows pass when they show a node of
        // their own.
        NodeRows(-1, {});
        break;
    case 35:
        s.heading = "Link";
        LinkRows();
        break;
    case 41:
        s.heading = "Fixed Node";
        FixedNodeRows(-1);
        break;
    case 42:
        s.heading = "Admiralty Tide Table Node";
        TideTableNodeRows();
        break;
    default: break;
    }
}

}  // namespace Zel::Views::pane
