// The rows of sounder accuracies, multibeam, multi-transducer, side-scan, ADCP and dredging
// systems and tide-table nodes, and the choice of rows by item type.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

void Builder::EchoSounderSdRows(const Codecs::AccuracyRecord& accuracy, double soundVelocity, std::int32_t velocityUnit,
                                std::int32_t systemType)
{
    AddTable(AccuracyTable(doc, accuracy, soundVelocity, velocityUnit, systemType));
}

void Builder::VelocitySourceRows(std::int32_t source, double given)
{
    if (source == 0)
        s.AddRow("Yes", "Use sound velocity from unit");
    else if (source == 1)
        s.AddRow(f.Speed(given, unit + "/s"), "Use given sound velocity");
    else if (source == 2)
        s.AddRow("Yes", "Use sound velocity from profile");
}

void Builder::MultibeamRows()
{
    const sP2Block* b = OwnBlock(item, recMultibeam);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::MultibeamRecord>(*b);
    const auto yesNo = [&](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
    const auto F = [](float v) { return static_cast<double>(v); };
    const std::string deg = Degrees();
    s.AddRow(MultibeamManufacturerName(m.manufacturer), "Manufacturer");
    s.AddRow(MultibeamModelName(m.model), "Model");
    s.AddSeparator();
    if (m.setup == Codecs::MultibeamRecord::kSeparateTxRx) {
        NodeRows(m.txNode, "TX");
        NodeRows(m.rxNode, "RX");
        s.AddSeparator();
        const auto pair = [&](float tx, float rx) { return "TX " + f.Angle(F(tx), deg) + ", RX " + f.Angle(F(rx), deg); };
        s.AddRow(pair(m.txRoll, m.rxRoll), "Roll offset");
        s.AddRow(pair(m.txPitch, m.rxPitch), "Pitch offset");
        s.AddRow(pair(m.txHeading, m.rxHeading), "Heading offset");
    } else {
        NodeRows(m.txNode, {});
        s.AddSeparator();
        s.AddRow(f.Angle(F(m.txRoll), deg), "Roll offset");
        s.AddRow(f.Angle(F(m.txPitch), deg), "Pitch offset");
        s.AddRow(f.Angle(F(m.txHeading), deg), "Heading offset");
    }
    s.AddSeparator();
    s.AddRow(yesNo(m.rollStabilised), "Unit is roll stabilized");
    s.AddRow(yesNo(m.pitchStabilised), "Unit is pitch stabilized");
    s.AddRow(yesNo(m.heaveCompensated), "Unit is heave compensated");
    if (F(m.minSteering) < 180.0) {
        s.AddRow("Yes", "Beam steering (flat transducer)");
        s.AddRow(f.Angle(F(m.minSteering), deg), "Minimum steering angle");
    } else {
        s.AddRow("No", "Beam steering (flat transducer)");
    }
    s.AddRow(f.Angle(F(m.beamAlong), deg), "Beam angle width along");
    s.AddRow(f.Angle(F(m.beamAcross), deg), "Beam angle width across");
    s.AddRow(Int(m.maxBeams), "Maximum number of beams per ping");
    s.AddSeparator();
    VelocitySourceRows(m.velocitySource, F(m.velocity));
    const std::string slot = Shown(m.slot);
    if (!slot.empty()) {
        s.AddSeparator();
        s.AddRow(slot, "Slot");
    }
    s.AddSeparator();
    bool any = false;
    const std::pair<std::int32_t, const char*> dynamics[] = {
        {m.headingObservation, "Dynamic heading"}, {m.rollObservation, "Dynamic roll"},
        {m.pitchObservation, "Dynamic pitch"},     {m.rangeObservation, "Dynamic offsets"},
        {m.velocityObservation, "Sound velocity for beam angle"}};
    for (const auto& [id, label] : dynamics)
        if (id > 0)
            if (const sP2Block* o = subblockfields::FindByKeys(doc.items, recObservation, id, -1, -1)) {
                s.AddRow(ObservationName(*o), label);
                any = true;
            }
    if (any)
        s.AddSeparator();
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
            s.AddRow(c ? f.Length(correction.scale) : "???", "Overall range scale factor");
        }
        s.AddSeparator();
    }
    // The velocity unit does not count for a multibeam: its accuracies are in survey units.
    EchoSounderSdRows(AccuracyAt(*b, Codecs::MultibeamRecord::kAccuracyOffset), F(m.velocity), 0, 20);
    s.AddSeparator();
}

void Builder::MultiTransducerRows()
{
    const sP2Block* b = OwnBlock(item, recMultiTransducer);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::MultiTransducerRecord>(*b);
    const auto yesNo = [&](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
    const std::string deg = Degrees();
    s.AddRow(doc.GetOwnerObjectName(m.objectId), "Object location");
    s.AddRow(Int(m.transducers), "Maximum number of transducers");
    s.AddSeparator();
    s.AddRow(f.Angle(m.headingOffset, deg), "Heading offset");
    s.AddRow(f.Angle(m.rollOffset, deg), "Roll offset");
    s.AddRow(f.Angle(m.pitchOffset, deg), "Pitch offset");
    s.AddRow(yesNo(m.rollStabilised), "Unit is roll stabilized");
    s.AddRow(yesNo(m.pitchStabilised), "Unit is pitch stabilized");
    s.AddRow(yesNo(m.heaveCompensated), "Unit is heave compensated");
    s.AddRow(f.Angle(m.beamWidth, deg), "Beam angle width");
    s.AddRow("1", "Maximum number of beams per ping");
    VelocitySourceRows(m.velocitySource, m.velocity);
    // Code 3 has no manual draft field in this record: shown as manually specified without a value.
    const auto draft = m.draftCorrection;
    s.AddRow(draft == 1 ? "Derived from node offsets" : draft == 3 ? "Manually specified" : "Not Corrected",
             "Draft Correction");
    const std::string slot = Shown(m.slot);
    if (!slot.empty()) {
        s.AddSeparator();
        s.AddRow(slot, "Slot");
    }
    s.AddSeparator();
    EchoSounderSdRows(AccuracyAt(*b, Codecs::MultiTransducerRecord::kAccuracyOffset), m.velocity, 0, 26);
    s.AddSeparator();
    const auto mode = m.bendingMode;
    s.AddRow(mode == 0   ? "No Correction Applied"
             : mode == 1 ? "Enabled - Absolute Input"
             : mode == 2 ? "Enabled - Delta Input (Obs 1 - Obs 2)"
                         : "Undefined",
             "Correction Mode");
}

void Builder::SideScanRows()
{
    const sP2Block* b = OwnBlock(item, recSideScan);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::SideScanRecord>(*b);
    s.AddRow(SideScanManufacturerName(m.manufacturer), "Manufacturer");
    s.AddRow(SideScanModelName(m.manufacturer, m.model), "Model");
    s.AddSeparator();
    s.AddRow(Int(m.maxBeams), "Number of beams");
    s.AddRow(Int(m.channels), "Number of channels");
    s.AddSeparator();
    std::string associated = "None (Stand Alone)";
    if (m.sidescanType != 1) {
        associated = "Undefined";
        if (const sP2Block* mb = subblockfields::FindByKeys(doc.items, recMultibeam, m.multibeam, -1, -1))
            if (const sSysEntry* e = doc.FindSystemEntry(ReadRecord<Codecs::MultibeamRecord>(*mb).systemId))
                associated = e->Name();
    }
    s.AddRow(associated, "Associated multibeam system");
    s.AddRow(doc.GetOwnerObjectName(m.objectId), "Object location");
    if (m.velocitySource == 0)
        s.AddRow("Yes", "Use sound velocity from unit");
    else if (m.velocitySource == 1)
        s.AddRow(f.Speed(m.velocity, unit + "/s"), "Use given sound velocity");
    s.AddSeparator();
}

void Builder::AdcpRows()
{
    const sP2Block* b = OwnBlock(item, recAdcp);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::AdcpRecord>(*b);
    const std::string deg = Degrees();
    s.AddSeparator();
    NodeRows(m.nodeId, {});
    s.AddSeparator();
    s.AddRow(f.Angle(m.roll, deg), "Roll offset");
    s.AddRow(f.Angle(m.pitch, deg), "Pitch offset");
    s.AddRow(f.Angle(m.heading, deg), "Heading offset");
    s.AddSeparator();
    s.AddRow(Int(m.maxCells), "Maximum number of depth cells");
    s.AddSeparator();
}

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

void Builder::TideTableNodeRows()
{
    const Tides::KeeperPtr keeper = Tides::MakeTideStationKeeperFromRecord(item);
    if (!keeper)
        return;
    s.AddRow(keeper->GetName(), "Node name");
    const int kind = keeper->GetKind();
    const auto station = FindTideStationEntry(kind, keeper->GetStationNumber(), ctx.tideStations);
    if (!station)
        return;
    s.AddRow(station->name, "Station Name");
    s.AddRow(Int(station->number), "Station ID");
    s.AddRow(GetUnitDisplayName(keeper->GetUnit(), false, doc.units), "ATT Unit");
    s.AddSeparator();
    s.AddRow(FormatLatLong(station->latitude, true, 5, f.fineGeographic), "Latitude");
    s.AddRow(FormatLatLong(station->longitude, false, 5, f.fineGeographic), "Longitude");
    const Tides::StationDate date = keeper->GetDate();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    s.AddRow(buf, "Date");
    s.AddRow(Int(keeper->GetTimeZone()), "Time Zone");
    s.AddRow(keeper->GetComment(), "Comment");
    s.AddSeparator();
    const std::string u = GetUnitDisplayAbbreviation(keeper->GetUnit(), true, doc.units);
    const std::string amplitudeUnit = "H [" + u + "]";
    const std::string phaseUnit = "g [" + SurveyUnits::GetDegreesAbbr() + "]";
    s.AddRow(amplitudeUnit, "", "Mean Level");
    s.AddRow(f.Length(keeper->GetMeanLevel()), "Z0 Height");
    s.AddSeparator();
    Tides::AttStationPageModel page(kind, Tides::AttStationEnvironment{});
    page.BuildRowLists();
    const auto rowsAfterMarker = [](const std::vector<std::int32_t>& list) {
        return std::vector<std::int32_t>(list.begin() + (list.empty() ? 0 : 1), list.end());
    };
    s.AddRow(amplitudeUnit, phaseUnit, "Harmonic Constants");
    for (const std::int32_t k : rowsAfterMarker(page.MainRows())) {
        const std::string name = keeper->GetConstituentName(k);
        if (name.empty() || keeper->GetConstituentAmplitude(k) == 0.0)
            continue;
        s.AddRow(f.Length(keeper->GetConstituentAmplitude(k)), f.Length(keeper->GetConstituentPhase(k)),
                 name + " Tide");
    }
    s.AddSeparator();
    const bool simplified = kind == Tides::TideStationRecordKeeper::kSimplifiedAtt;
    if (simplified)
        s.AddRow("F4 F6", "f4 f6", "Shallow Water Corrections");
    else
        s.AddRow(amplitudeUnit, phaseUnit, "Shallow Water Corrections");
    for (const std::int32_t k : rowsAfterMarker(page.ShallowRows())) {
        const std::string name = keeper->GetShallowWaterName(k);
        const double amplitude = keeper->GetShallowWaterSecond(k);
        if (name.empty() || amplitude == 0.0)
            continue;
        s.AddRow(f.Length(amplitude), f.Length(keeper->GetShallowWaterFirst(k)),
                 name + (simplified ? " Diurnal" : " Tide"));
    }
    s.AddSeparator();
    s.AddRow(amplitudeUnit, "", "Seasonal Changes");
    const std::vector<std::int32_t>& seasonal = page.SeasonalRows();
    for (std::size_t i = 1; i < seasonal.size(); ++i) {
        const std::int32_t m = seasonal[i];
        if (m < 0 || m > 11)
            continue;
        s.AddRow(f.Length(keeper->GetSeasonalCorrection(static_cast<int>(i) - 1)), TideMonthLabel(m));
    }
    s.AddSeparator();
}

void Builder::Dispatch(std::int32_t type)
{
    switch (type) {
    case typeGeneral: s.heading = "Information"; GeneralRows(); break;
    case 6: PredefinedRows(); UnitRows(); WktRows(); break;
    case 7: s.heading = "Predefined"; PredefinedRows(); break;
    case 8: s.heading = "Datums"; DatumParentRows(); break;
    case 9: s.heading = "Datum"; DatumRows(); break;
    case 11: s.heading = "Datum Shift"; DatumShiftRows(); break;
    case 12: s.heading = "Heights"; HeightDatumRows(); WaterLevelModelRows(); DtmModeRows(); break;
    case 13: s.heading = "Height Datum"; HeightDatumRows(); break;
    case 14: s.heading = "MWL Model"; WaterLevelModelRows(); break;
    case 15: s.heading = "DTM Mode"; DtmModeRows(); break;
    case 16: s.heading = "Projections"; if (ProjectionSummaryRows()) GridSummaryRows(); break;
    case 17: s.heading = "Projection"; ProjectionRows(); break;
    case 18: s.heading = "Local Grid"; LocalGridRows(); break;
    case 19: s.heading = "Unit Conversion"; UnitRows(); break;
    case 21: UtcToGpsRows(); break;
    case 22: VelocityProfileRows(); break;
    case 24: s.heading = "Object"; ObjectRows(); break;
    case 26: case 37: s.heading = "System"; SystemRows(); break;
    case 27: case 39: s.heading = "Observation"; ObservationRows(); break;
    case 29: s.heading = "Target"; MtxNodeRows(); break;
    case 28: TargetRows(); s.heading = "Target"; break;
    case 30: s.heading = "Side-scan Sonar"; SideScanChannelRows(); break;
    case 38: s.heading = "Reference Station"; ReferenceStationRows(); break;
    case 31: s.heading = "Sub Bottom Profile channel"; SubBottomRows(); break;
    case 33: s.heading = "Node"; NodeRows(-1, {}); break;
    case 35: s.heading = "Link"; LinkRows(); break;
    case 41: s.heading = "Fixed Node"; FixedNodeRows(-1); break;
    case 42: s.heading = "Admiralty Tide Table Node"; TideTableNodeRows(); break;
    default: break;
    }
}

}  // namespace Zel::Views::pane
