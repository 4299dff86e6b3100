// The node, tide-station, sound-velocity and observation sections.
#include "views/core/ReportSections.h"

namespace Zel::Views::report {

int Sections::NodeTitle(const std::string& name, int column)
{
    if (column == 1) {
        w.DrawTextAt(name, 1);
        return 3;
    }
    w.PrintLabelValue("Node name", name, column);
    return column;
}

void Sections::FixedNodePrinter(const sP2Block* n, int column, bool withEcef)
{
    const auto node = ReadRecord<geodetic::FixedNodeRecord>(*n);
    const int a = NodeTitle(TrimRightBlanks(TrimLeftBlanks(node.name)), column);
    const auto kind = node.kind;
    const sP2Block* grid = subblockfields::FirstOfType(doc.items, recLocalGrid);
    const sP2Block* projection = subblockfields::FirstOfType(doc.items, recProjection);
    std::optional<std::string> named;
    if (kind == 1 && grid && ReadRecord<geodetic::LocalGridHeader>(*grid).kind != 0)
        named = ReadRecord<geodetic::LocalGridHeader>(*grid).name;
    else if ((kind == 1 || kind == 9) && projection)
        named = ReadRecord<geodetic::ProjectionHeader>(*projection).name;
    if (named)
        w.PrintLabelValue("Projection name", TrimRightBlanks(*named), a);
    const std::string L = LengthUnit();
    if (kind == 1 || kind == 9) {
        w.PrintLabelValueUnit("Easting", Crd(node.easting), L, a);
        w.PrintLabelValueUnit("Northing", Crd(node.northing), L, a);
    } else {
        DmsLineAt("Latitude", node.latitude, a);
        DmsLineAt("Longitude", node.longitude, a);
    }
    w.PrintLabelValueUnit("Height", Crd(node.height), L, a);
    const auto& heights = node.heights;
    const auto datum = heights.datum;
    w.PrintLabelValue("Node datum", doc.GetDatumText(datum, 204, 0), a);
    w.PrintLabelValue("Horizontal datum", doc.GetDatumText(datum, 204, 0), a);
    w.PrintLabelValueUnit("Station height", Crd(node.stationHeight), L, a);
    w.PrintLabelValueUnit("Instrument height", Crd(node.instrumentHeight), L, a);
    const auto ref = heights.geoidModel;
    const auto level = heights.levelModel;
    const std::string& refFile = heights.geoidFile;
    const std::string& levelFile = heights.levelFile;
    if (a > 5) {
        w.PrintLabelValue("Vertical datum", doc.GetHeightReferenceText(ref, datum, 204), a);
        w.PrintLabelValue("Height level", doc.GetLevelModelName(level), a);
    } else {
        w.PrintLabelValue("Vertical datum", doc.GetHeightReferenceText(ref, datum, 204), a, false);
        w.DrawTextAt(doc.GetGeoidModelFileText(ref, &refFile), a + 2);
        w.PrintLabelValue("Height level", doc.GetLevelModelName(level), a, false);
        w.DrawTextAt(doc.GetLevelModelFileText(level, &levelFile), a + 2);
    }
    w.PrintLabelValueUnit("Height offset", Crd(heights.offset), L, a);
    w.DrawRule();
    if (!withEcef)
        return;
    const EcefPoint ecef = FixedNodeEcef(doc, n);
    w.PrintLabelValue("Computation datum", doc.GetDatumText(ecef.datum, 204, 0), a);
    w.PrintLabelValueUnit("ECEF X", Crd(ecef.x), L, a);
    w.PrintLabelValueUnit("ECEF Y", Crd(ecef.y), L, a);
    w.PrintLabelValueUnit("ECEF Z", Crd(ecef.z), L, a);
    w.DrawRule();
}

void Sections::DmsLineAt(const std::string& label, const DmsRecord& angle, int column)
{
    std::string text = FormatDmsRecord(ShownDms(angle), 5, false), tail;
    SplitLastWord(text, tail);
    w.PrintLabelValueUnit(label, text, tail, column);
}

void Sections::VariableNodePrinter(const sP2Block* b, const std::string& suffix, int column, bool withObject)
{
    const auto n = ReadRecord<Codecs::VariableNode>(*b);
    std::string name = TrimRightBlanks(TrimLeftBlanks(Shown(n.name)));
    if (!suffix.empty())
        name += " - " + suffix;
    const int a = NodeTitle(name, column);
    if (withObject) {
        const std::string owner = TrimRightBlanks(TrimLeftBlanks(doc.GetOwnerObjectName(n.objectId2)));
        w.PrintLabelValue("Object location", owner.empty() ? "Undefined" : owner, a);
    }
    const std::string L = LengthUnit();
    w.PrintLabelValueUnit("X  (Stbd = Positive):", Len(n.offset[0]), L, a);
    w.PrintLabelValueUnit("Y  (Bow = Positive):", Len(n.offset[1]), L, a);
    w.PrintLabelValueUnit("Z  (Up = Positive):", Len(n.offset[2]), L, a);
    w.PrintLabelValueUnit("A-priori SD", Len(n.sd[2]), L, a);
    w.DrawRule();
}

void Sections::TideStationPrinter(const Tides::TideStationRecordKeeper& keeper, int column, bool withConstants)
{
    const int a = NodeTitle(TrimRightBlanks(TrimLeftBlanks(keeper.GetName())), column);
    const int kind = keeper.GetKind();
    const auto station = FindTideStationEntry(kind, keeper.GetStationNumber(), tides);
    w.PrintLabelValue("Station Name", station ? station->name : "Unknown", a);
    w.PrintLabelValue("Station ID", std::to_string(station ? station->number : keeper.GetStationNumber()), a);
    w.PrintLabelValue("ATT Unit", GetUnitDisplayName(keeper.GetUnit(), false, doc.units), a);
    w.DrawRule();
    // Without a file entry the position lines show what the node record holds.
    if (station) {
        DecimalLineAt("Latitude", station->latitude, true, a);
        DecimalLineAt("Longitude", station->longitude, false, a);
    } else {
        DmsRecordLine("Latitude", keeper.GetLatitude(), a);
        DmsRecordLine("Longitude", keeper.GetLongitude(), a);
    }
    const Tides::StationDate date = keeper.GetDate();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    w.PrintLabelValue("Date", buf, a);
    w.PrintLabelValue("Time Zone", std::to_string(keeper.GetTimeZone()), a);
    w.PrintLabelValue("Comment", keeper.GetComment(), a);
    w.DrawRule();
    if (!withConstants)
        return;
    const std::string H = "H [" + GetUnitDisplayAbbreviation(keeper.GetUnit(), true, doc.units) + "]";
    const std::string G = "g [" + SurveyUnits::GetDegreesAbbr() + "]";
    w.PrintLabelValueUnit("Mean Level", H, "", a);
    w.PrintLabelValueUnit("Z0 Height", Len(keeper.GetMeanLevel()), "", a);
    w.DrawRule();
    Tides::AttStationPageModel page(kind, Tides::AttStationEnvironment{});
    page.BuildRowLists();
    const auto afterMarker = [](const std::vector<std::int32_t>& list) {
        return std::vector<std::int32_t>(list.begin() + (list.empty() ? 0 : 1), list.end());
    };
    w.PrintLabelValuePair("Harmonic Constants", H, G, a);
    for (const std::int32_t k : afterMarker(page.MainRows())) {
        const std::string name = keeper.GetConstituentName(k);
        if (name.empty() || keeper.GetConstituentAmplitude(k) == 0.0)
            continue;
        w.PrintLabelValuePair(name + " Tide", Len(keeper.GetConstituentAmplitude(k)),
                              Len(keeper.GetConstituentPhase(k)), a);
    }
    w.DrawRule();
    const bool simplified = kind == Tides::TideStationRecordKeeper::kSimplifiedAtt;
    w.PrintLabelValuePair("Shallow Water Corrections", simplified ? "F4 F6" : H, simplified ? "f4 f6" : G, a);
    // Amplitude (F) under the first heading, phase (f) under the second, as in the pane.
    for (const std::int32_t k : afterMarker(page.ShallowRows())) {
        const std::string name = keeper.GetShallowWaterName(k);
        if (name.empty() || keeper.GetShallowWaterSecond(k) == 0.0)
            continue;
        w.PrintLabelValuePair(name + " Diurnal", Len(keeper.GetShallowWaterSecond(k)),
                              Len(keeper.GetShallowWaterFirst(k)), a);
    }
    w.DrawRule();
    w.PrintLabelValueUnit("Seasonal Changes", H, "", a);
    const std::vector<std::int32_t>& seasonal = page.SeasonalRows();
    for (std::size_t i = 1; i < seasonal.size(); ++i) {
        const std::int32_t m = seasonal[i];
        w.PrintLabelValueUnit(TideMonthLabel(m),
                              Len(keeper.GetSeasonalCorrection(static_cast<int>(i) - 1)), "", a);
    }
    w.DrawRule();
}

void Sections::AttNodes()
{
    int index = 0;
    for (const std::int32_t type : {Tides::kSimplifiedAttBlock, Tides::kFullHarmonicsBlock}) {
        const std::size_t size = static_cast<std::size_t>(
            type == Tides::kSimplifiedAttBlock ? Tides::kSimplifiedAttRecordSize : Tides::kFullHarmonicsRecordSize);
        Each(type, [&](const sP2Block& b, int) {
            // A short record is read as zero-filled to its full size.
            std::vector<std::uint8_t> record = PaddedBytes(b, size);
            const Tides::KeeperPtr keeper = Tides::MakeTideStationKeeperForKind(type, record);
            if (!keeper)
                return;
            TideStationPrinter(*keeper, 1, true);
            w.EndBlock(index++ == 0);
        });
    }
}

void Sections::DecimalLineAt(const std::string& label, double degrees, bool latitude, int column)
{
    std::string text = FormatLatLong(degrees, latitude, 5, false), tail;
    SplitLastWord(text, tail);
    w.PrintLabelValueUnit(label, text, tail, column);
}

void Sections::DmsRecordLine(const std::string& label, const DmsRecord& record, int column)
{
    std::string text = FormatDmsRecord(record, 5, false), tail;
    SplitLastWord(text, tail);
    w.PrintLabelValueUnit(label, text, tail, column);
}

void Sections::VelocityProfiles()
{
    int index = 0;
    for (const sItemData& item : doc.items) {
        if (item.type != Svp::kProfileItemType)
            continue;
        const sP2Block* h = subblockfields::Block(item, Svp::kProfileHeaderBlock);
        if (!h || !h->data)
            continue;
        const Svp::ProfileHeader header =
            Svp::ProfileHeader::Read(PaddedBytes(*h, static_cast<std::size_t>(Svp::kProfileHeaderSize)));
        std::string name;
        int image = 0;
        doc.GetItemText(item, &name, &image);
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(name)), 1);
        w.PrintLabelValue("Profile ID", std::to_string(header.profileId), 5);
        const auto angle = [](const Svp::ProfileAngle& a) {
            return DmsRecord{a.degrees, a.minutes, a.seconds, a.hemisphere};
        };
        DmsRecordLine("Profile latitude", angle(header.latitude), 5);
        DmsRecordLine("Profile longitude", angle(header.longitude), 5);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", header.year, header.month, header.day);
        w.PrintLabelValue("Profile date", buf, 5);
        std::snprintf(buf, sizeof buf, "%02d:%02d", header.hour, header.minute);
        w.PrintLabelValue("Profile time", buf, 5);
        w.DrawRule();
        const std::string L = LengthUnit(), V = LengthUnit() + "/s";
        w.PrintLabelValue("Depth unit", doc.GetUnitName(false), 5);
        w.PrintLabelValue("Velocity unit", doc.GetUnitName(false) + " / Second", 5);
        w.PrintLabelValueUnit("SD depth data", Len(header.sdDepth), L, 5);
        w.PrintLabelValueUnit("SD velocity data", Spd(header.sdVelocity), V, 5);
        w.DrawRule();
        CItemData copy(item);
        const std::vector<Svp::ProfilePair> pairs = Svp::CVelocityProfileItemModel(copy).Pairs();
        w.PrintLabelValue("Number of entries", std::to_string(pairs.size()), 5);
        w.EndBlock(index++ == 0);
        if (!pairs.empty()) {
            w.PrintTableRow({"", "Entry", "Depth", "Velocity"}, 3, 2);
            w.PrintTableRow({"", "", "[" + L + "]", "[" + V + "]"}, 3, 2);
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                w.PrintTableRow({"", std::to_string(i + 1), Len(pairs[i].depth), Spd(pairs[i].velocity)}, 3, 2);
                w.EndBlock(false);
            }
        }
        w.DrawRule();
        w.EndBlock(false);
    }
    if (index == 0)
        Closing(false, 0);
}

void Sections::OffsetConvention(int mode)
{
    const int n = Each(recSummary, [&](const sP2Block& block, int) {
        const auto b = ReadRecord<Codecs::SummaryRecord>(block);
        if (mode == 1) {
            static const char* kCounts[] = {"Number of survey vessels or objects", "Number of relay vessels or buoys",
                                            "Number of external network nodes",
                                            "Number of datums/ellipsoids defined"};
            // The objects and datums are counted from the items, as the next save will store them.
            const CTamsoraDoc::OffsetConventionCounts current = doc.CountObjectsAndDatums();
            const std::int32_t counts[] = {current.objects, b.relayCount, b.networkNodeCount, current.datums};
            for (int word = 0; word < 4; ++word)
                w.PrintLabelValue(kCounts[word], Count(counts[word]), 5);
        } else {
            w.PrintLabelValue("Offset mode", b.offsetConvention == 0 ? "Polar" : "Rectangular", 5);
            w.PrintLabelValue("Offset distances units", doc.units.GetUnitName(), 5);
            w.PrintLabelValue("Offset angles units", b.angleUnit == 0 ? "Degrees" : "Grads", 5);
        }
        w.DrawRule();
        w.EndBlock(true);
    });
    Closing(false, n);
}

void Sections::FixedNodes()
{
    Each(recFixedNode, [&](const sP2Block& b, int index) {
        FixedNodePrinter(&b, 1, true);
        w.EndBlock(index == 0);
    });
}

void Sections::VariableNodes()
{
    Each(recVariableNode, [&](const sP2Block& b, int index) {
        VariableNodePrinter(&b, {}, 1, true);
        w.EndBlock(index == 0);
    });
}

void Sections::Observations()
{
    Each(recObservation, [&](const sP2Block& b, int index) {
        const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
        const auto id = o.id;  // the observation's key
        const sSysEntry* system = doc.FindSystemEntry(o.systemId);
        const auto type = o.type;
        w.PrintLabelValue(TrimRightBlanks(TrimLeftBlanks(Shown(o.name))),
                          GetObservationTypeName(type, false, system ? system->SystemType() : 0), 5);
        const auto nodeName = [&](std::int32_t nid) { return TrimRightBlanks(TrimLeftBlanks(doc.GetNodeName(nid))); };
        w.PrintLabelValue("'At' node", nodeName(o.node), 5);
        if (o.toNode >= 0)
            w.PrintLabelValue("'To' node 1", nodeName(o.toNode), 5);
        if (o.link >= 0)
            w.PrintLabelValue("'To' node 2", nodeName(o.link), 5);
        const auto code = o.unit;
        const std::string unitName = code == 0 || code == 1 ? doc.units.GetUnitName(code + 1)
                                     : code == 19                ? doc.GetUnitName(true)
                                     : code == 25                ? doc.GetUnitName(false)
                                                                 : GetUnitDisplayName(code, false, doc.units);
        if (type != 61 && type != 84 && type != 85)
            w.PrintLabelValue("Measurement unit code", unitName, 5);
        w.PrintLabelValue("System description", TrimRightBlanks(TrimLeftBlanks(Shown(o.systemName))), 5);
        // The two observations a composite combines.
        if (const sP2Block* cb = subblockfields::FindByKeys(doc.items, recCompositeObservation, id, -1, -1)) {
            const auto c = ReadRecord<Codecs::CompositeObservationRecord>(*cb);
            const auto observationName = [&](std::int32_t other) {
                const sP2Block* x = subblockfields::FindByKeys(doc.items, recObservation, other, -1, -1);
                const std::string name = x ? TrimRightBlanks(TrimLeftBlanks(ObservationName(*x))) : "";
                return name.empty() ? std::string("Undefined") : name;
            };
            w.PrintLabelValue("Observation 1", observationName(c.first), 5);
            w.PrintLabelValue("Observation 2", observationName(c.second), 5);
            w.PrintLabelValue("Description", Shown(c.description), 5);
        }
        if (const sP2Block* qb = subblockfields::FindByKeys(doc.items, recObservationParameters, id, -1, -1)) {
            const auto q = ReadRecord<Codecs::ObservationParametersRecord>(*qb);
            const auto fixed = [](const char* format, double v, std::size_t width) {
                char buf[128];
                std::snprintf(buf, sizeof buf, format, v);
                return FitNumber(buf, width);
            };
            const std::string perSecond = LengthUnit() + "/s";
            w.PrintLabelValueUnit("Propagation speed", fixed("%12.12f", q.speed, 12), perSecond, 5);
            const auto lane = q.extraKind;
            const std::string laneValue = fixed("%12.12f", q.extra, 12);
            if (lane == 0)
                w.PrintLabelValueUnit("Lanewidth on baseline", laneValue, LengthUnit(), 5);
            else if (lane == 1)
                w.PrintLabelValueUnit("Comparison frequency", laneValue, Symbol(11), 5);
            else
                w.PrintLabelValueUnit("Squared term factor", laneValue, "", 5);
            PrintTable(ObservationCorrectionTable(doc, q, code), 5);
        }
        w.DrawRule();
        w.EndBlock(index == 0);
    });
}

}  // namespace Zel::Views::report
