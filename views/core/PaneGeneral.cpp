// The rows of the general records, nodes and node links.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

std::string unit;  // survey unit abbreviation

void Builder::Date(const Codecs::StoredDate& date, const std::string& label)
{
    if (date[0] == 0)
        return;
    s.AddRow(StoredDateText(date[0], date[1], date[2]), label);
}

void Builder::GeneralRows()
{
    if (const sP2Block* b = OwnBlock(item, recLineName)) {
        const auto line = ReadRecord<Codecs::LineName>(*b);
        s.AddRow(Shown(line.name), "Line name");
        s.AddRow(Int(line.number), "Line sequence number");
        s.AddRow(Shown(line.text), "Line description");
    }
    if (const sP2Block* b = OwnBlock(item, recProject)) {
        s.AddSeparator();
        const auto project = ReadRecord<Codecs::ProjectRecord>(*b);
        s.AddRow(Shown(project.identifier), "Project identifier");
        s.AddRow(Shown(project.name), "Project name");
        Date(project.start, "Start date of survey");
        Date(project.end, "End date of survey");
    }
    if (const sP2Block* b = OwnBlock(item, recSurveyType)) {
        s.AddSeparator();
        s.AddRow(SurveyText(b), "Survey type, location");
    }
    static const std::pair<ItemBlockType, const char*> kParties[] = {
        {recClient, "Client"},
        {recGeophysicalContractor, "Geophysical contractor"},
        {recPositioningContractor, "Positioning contractor"},
        {recProcessingContractor, "Processing contractor"}};
    bool separated = false;
    for (const auto& [type, label] : kParties)
        if (const sP2Block* b = OwnBlock(item, type)) {
            if (!separated)
                s.AddSeparator();
            separated = true;
            s.AddRow(SurveyText(b), label);
        }
    if (const sP2Block* b = OwnBlock(item, recMedia)) {
        s.AddSeparator();
        const auto media = ReadRecord<Codecs::MediaRecord>(*b);
        Date(media.issued, "Date of issue");
        s.AddRow(Shown(media.label), "Media label");
        s.AddRow(Shown(media.preparedBy), "Prepared by");
        s.AddRow(Shown(media.formatName), "Format name");
        char buf[64];
        std::snprintf(buf, sizeof buf, "%4.1f", static_cast<double>(media.formatRevision));
        s.AddRow(buf, "Format revision code");
    }
    s.AddSeparator();
    if (ctx.advancedUserSupport) {
        if (const sP2Block* v = subblockfields::FirstOfType(doc.items, recVersion)) {
            const auto version = ReadRecord<Codecs::VersionRecord>(*v);
            const auto a = static_cast<std::int32_t>(version.first);
            const auto b = static_cast<std::int32_t>(version.second);
            s.AddRow(Int(a), "Velmo Version");
            s.AddRow(Int(b), "Database Version");
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.2f.%04d",
                          static_cast<double>(static_cast<float>(static_cast<std::uint32_t>(a)) / 100.0f), b);
            s.AddRow(buf, "Db Version");
        } else {
            s.AddRow("< 6.20.0000", "Db Version");
        }
        s.AddSeparator();
    }
}

void Builder::PredefinedRows()
{
    const sP2Block* b = subblockfields::FirstOfType(doc.items, recHeightLevel);
    if (!b)
        return;
    const auto settings = ReadRecord<geodetic::HeightSettings>(*b);
    const auto kind = settings.predefinedKind;
    const auto number = settings.predefinedId;
    if (kind == 0) {
        s.AddRow("Not Defined", "Predefined system");
    } else if (kind == 1 || kind == 2) {
        s.AddRow(kind == 1 ? "U.S. State Plane Coordinate System" : "Predefined Coordinate System",
                 "Predefined system type");
        if (ctx.predefined)
            if (auto entry = ctx.predefined->Find(kind, number)) {
                s.AddRow(entry->name, "Predefined system name");
                if (entry->zone > 0)
                    s.AddRow(Int(entry->zone), "Predefined system zone");
            }
    }
    s.AddSeparator();
}

void Builder::UnitRows()
{
    if (!subblockfields::FirstOfType(doc.items, recSurveyUnit))
        return;
    s.AddRow(doc.units.GetUnitName(), "Survey unit name");
    s.AddRow(f.Decimals15(doc.units.GetConvToMeters()), "Conversion factor to metres");
    s.AddSeparator();
}

void Builder::WktRows()
{
    const sP2Block* b = subblockfields::FirstOfType(doc.items, recWkt);
    s.AddRow(Int(b ? ReadRecord<Codecs::SettingsTextRecord>(*b).blobObjectId : -1), "WKT blob");
    std::string text;
    std::int32_t id = -1;
    doc.BuildGeodeticHeaderList(text, id);
    s.AddRow(LayoutWkt(text), "WKT string");
}

const sP2Block* Builder::Node(ItemBlockType type, std::int32_t id)
{
    if (id == -1)
        return OwnBlock(item, type);
    return subblockfields::FindByKeys(doc.items, type, id, -1, -1);
}

void Builder::NodeRows(std::int32_t id, const std::string& text)
{
    const sP2Block* b = Node(recVariableNode, id);
    if (!b)
        return;
    const auto n = ReadRecord<Codecs::VariableNode>(*b);
    s.AddRow(doc.GetOwnerObjectName(n.objectId2), "Object location");
    std::string name = Shown(n.name);
    if (!text.empty())
        name += " - " + text;
    s.AddRow(name, "Node name");
    s.AddRow(f.Length(n.offset[0], unit), "X  (Stbd = Positive):");
    s.AddRow(f.Length(n.offset[1], unit), "Y  (Bow = Positive):");
    s.AddRow(f.Length(n.offset[2], unit), "Z  (Up = Positive):");
    s.AddRow(f.Length(n.sd[2], unit), "A-priori SD");
    if (id == -1)
        s.AddSeparator();
}

void Builder::LinkRows()
{
    const sP2Block* l = OwnBlock(item, recNodeLink);
    if (!l)
        return;
    const auto link = ReadRecord<Codecs::NodeLink>(*l);
    for (int k = 0; k < 2; ++k)
        if (const sP2Block* b = subblockfields::FindByKeys(doc.items, recVariableNode, k == 0 ? link.firstNodeId : link.secondNodeId, -1, -1)) {
            const auto n = ReadRecord<Codecs::VariableNode>(*b);
            s.AddRow(doc.GetOwnerObjectName(n.objectId2), k == 0 ? "Object 1" : "Object 2");
            s.AddRow(Shown(n.name), k == 0 ? "Node 1" : "Node 2");
        }
    s.AddSeparator();
}

void Builder::UtcToGpsRows()
{
    if (const sP2Block* b = OwnBlock(item, recUtcToGps)) {
        s.AddRow(f.Seconds(ReadRecord<Codecs::UtcToGpsRecord>(*b).gpsMinusUtc, "s"), "UTC to GPS time correction");
        s.AddSeparator();
    }
}

void Builder::SubBottomRows()
{
    const sP2Block* b = OwnBlock(item, recSubBottomChannel);
    if (!b)
        return;
    const auto channel = ReadRecord<Codecs::ProfilerChannelRecord>(*b);
    s.AddRow(Shown(channel.slot), "Slot ID");
    s.AddSeparator();
    if (const sP2Block* n = subblockfields::FindByKeys(doc.items, recVariableNode, channel.nodeId, -1, -1)) {
        s.AddRow(NodeName(*n), "Node name");
        s.AddSeparator();
    }
}

void Builder::MtxNodeRows()
{
    const sP2Block* b = OwnBlock(item, recTransducerNode);
    if (!b)
        return;
    const auto transducer = ReadRecord<Codecs::TransducerNodeRecord>(*b);
    const std::int32_t nodeId = transducer.node;
    if (subblockfields::FindByKeys(doc.items, recFixedNode, nodeId, -1, -1))
        FixedNodeRows(nodeId);
    else if (subblockfields::FindByKeys(doc.items, recVariableNode, nodeId, -1, -1))
        NodeRows(nodeId, {});
    const std::string slot = Shown(transducer.slot);
    if (!slot.empty()) {
        s.AddSeparator();
        s.AddRow(slot, "Slot 1");
    }
    s.AddSeparator();
}

void Builder::FixedNodeRows(std::int32_t id)
{
    const sP2Block* n = Node(recFixedNode, id);
    if (!n)
        return;
    const auto node = ReadRecord<geodetic::FixedNodeRecord>(*n);
    s.AddRow(node.name, "Node name");
    const bool grid = node.kind == 1 || node.kind == 9;
    s.AddRow(grid ? "Projection Grid Coordinates" : "Geographical Coordinates", "Coordinate type");
    std::string projection = "Not Applicable";
    const sP2Block* p236 = subblockfields::FirstOfType(doc.items, recLocalGrid);
    const sP2Block* p16 = subblockfields::FirstOfType(doc.items, recProjection);
    if (node.kind == 1 && p236 && ReadRecord<geodetic::LocalGridHeader>(*p236).kind != 0)
        projection = ReadRecord<geodetic::LocalGridHeader>(*p236).name;
    else if (grid && p16)
        projection = ReadRecord<geodetic::ProjectionHeader>(*p16).name;
    s.AddRow(projection, "Projection name");
    if (grid) {
        s.AddRow(f.Coordinate(node.easting, unit), "Easting");
        s.AddRow(f.Coordinate(node.northing, unit), "Northing");
    } else {
        s.AddRow(FormatDmsRecord(ShownDms(node.latitude), ctxGeoFormat(), f.fineGeographic), "Latitude");
        s.AddRow(FormatDmsRecord(ShownDms(node.longitude), ctxGeoFormat(), f.fineGeographic), "Longitude");
    }
    s.AddRow(f.Coordinate(node.height, unit), "Height");
    const auto& heights = node.heights;
    s.AddRow(doc.GetDatumText(heights.datum, 204, 0), "Node datum");
    s.AddSeparator();
    s.AddRow(doc.GetDatumText(heights.datum, 204, 0), "Horizontal datum");
    s.AddRow(f.Coordinate(node.stationHeight, unit), "Station height");
    s.AddRow(f.Coordinate(node.instrumentHeight, unit), "Instrument height");
    s.AddRow(doc.GetHeightReferenceText(heights.geoidModel, heights.datum, 204), "Vertical datum");
    s.AddRow(doc.GetGeoidModelFileText(heights.geoidModel, &heights.geoidFile), "Height file");
    s.AddRow(doc.GetLevelModelName(heights.levelModel), "Height level");
    s.AddRow(doc.GetLevelModelFileText(heights.levelModel, &heights.levelFile), "Height file");
    s.AddRow(f.Coordinate(heights.offset, unit), "Height offset");
    s.AddSeparator();
    const EcefPoint ecef = FixedNodeEcef(doc, n);
    s.AddRow(doc.GetDatumText(ecef.datum, 204, 0), "Computation datum");
    s.AddRow(f.Coordinate(ecef.x, unit), "ECEF X");
    s.AddRow(f.Coordinate(ecef.y, unit), "ECEF Y");
    s.AddRow(f.Coordinate(ecef.z, unit), "ECEF Z");
    if (id == -1)
        s.AddSeparator();
}

}  // namespace Zel::Views::pane
