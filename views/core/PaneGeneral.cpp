// The rows of the general records, nodes and node links.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

std::string unit;  // survey unit abbreviation

// Each group depends on its own block, and a group that is missing leaves out its separator too.
// The line name comes first and so has none ahead of it.
void Builder::GeneralRows()
{
    if (const sP2Block* b = OwnBlock(item, recLineName))
        AddTable(LineNameTable(ReadRecord<Codecs::LineName>(*b)));
    if (const sP2Block* b = OwnBlock(item, recProject)) {
        s.AddSeparator();
        AddTable(ProjectTable(ReadRecord<Codecs::ProjectRecord>(*b)));
    }
    if (const sP2Block* b = OwnBlock(item, recSurveyType)) {
        s.AddSeparator();
        s.AddRow(SurveyText(b), SurveyTextLabel(recSurveyType));
    }
    // The four party blocks form one group, so only the first one found writes the separator. With
    // just a client and a processing contractor the result is one separator and two rows; with
    // none of the four there is no separator at all.
    bool separated = false;
    for (const ItemBlockType type :
         {recClient, recGeophysicalContractor, recPositioningContractor, recProcessingContractor})
        if (const sP2Block* b = OwnBlock(item, type)) {
            if (!separated)
                s.AddSeparator();
            separated = true;
            s.AddRow(SurveyText(b), SurveyTextLabel(type));
        }
    if (const sP2Block* b = OwnBlock(item, recMedia)) {
        s.AddSeparator();
        AddTable(MediaTable(ReadRecord<Codecs::MediaRecord>(*b)));
    }
    s.AddSeparator();
    if (ctx.advancedUserSupport) {
        // The version belongs to the document, so it is searched in all items and not in the one
        // shown.
        if (const sP2Block* v = subblockfields::FirstOfType(doc.items, recVersion)) {
            const auto version = ReadRecord<Codecs::VersionRecord>(*v);
            const auto a = static_cast<std::int32_t>(version.first);
            const auto b = static_cast<std::int32_t>(version.second);
            s.AddRow(Int(a), "Velmo Version");
            s.AddRow(Int(b), "Database Version");
            char buf[64];
            // The first number carries major and minor version as hundredths, and the second is
            // padded to at least four digits: 620 and 12 give "6.20.0012".
            std::snprintf(buf, sizeof buf, "%.2f.%04d",
                          static_cast<double>(static_cast<float>(static_cast<std::uint32_t>(a)) / 100.0f), b);
            s.AddRow(buf, "Db Version");
        } else {
            // Without a version block there is no number to show, so the row gives an upper bound
            // instead.
            s.AddRow("< 6.20.0000", "Db Version");
        }
        s.AddSeparator();
    }
}

// Kind 0 gives a single row, kinds 1 and 2 give the type and, if found, the name; another kind
// leaves only the closing separator. Without a height level block nothing is written, not even
// that separator.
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
        // The catalogue is optional and may lack the entry. The type row above then stands alone.
        // A zone is shown only when it is above 0.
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
    const sP2Block* b = subblockfields::FirstOfType(doc.items, recSurveyUnit);
    if (!b)
        return;
    AddTable(SurveyUnitTable(doc, ReadRecord<geodetic::UnitConventionRecord>(*b)));
    s.AddSeparator();
}

void Builder::WktRows()
{
    const sP2Block* b = subblockfields::FirstOfType(doc.items, recWkt);
    // The id row comes from the stored block and shows -1 when there is none. The string below
    // does not depend on that block: the document builds it on each call.
    s.AddRow(Int(b ? ReadRecord<Codecs::SettingsTextRecord>(*b).blobObjectId : -1), "WKT blob");
    std::string text;
    std::int32_t id = -1;
    doc.BuildGeodeticHeaderList(text, id);
    s.AddRow(LayoutWkt(text), "WKT string");
}

// An id of -1 means the block of the shown item itself; another value finds the block anywhere in
// the document by its first key. The result is null if there is no match.
const sP2Block* Builder::Node(ItemBlockType type, std::int32_t id)
{
    if (id == -1)
        return OwnBlock(item, type);
    return subblockfields::FindByKeys(doc.items, type, id, -1, -1);
}

// Serves two uses. For the item's own node (-1) it closes the group with a separator; for a node
// looked up by id it leaves that to the caller, which may add rows of its own, as MtxNodeRows does
// with the slot.
void Builder::NodeRows(std::int32_t id, const std::string& text)
{
    const sP2Block* b = Node(recVariableNode, id);
    if (!b)
        return;
    AddTable(VariableNodeTable(doc, ReadRecord<Codecs::VariableNode>(*b), text, true));
    if (id == -1)
        s.AddSeparator();
}

void Builder::LinkRows()
{
    const sP2Block* l = OwnBlock(item, recNodeLink);
    if (!l)
        return;
    const auto link = ReadRecord<Codecs::NodeLink>(*l);
    // Each end is resolved by itself. If the first node no longer exists, its two rows are left
    // out and the second end still appears as "Object 2" and "Node 2".
    for (int k = 0; k < 2; ++k)
        if (const sP2Block* b = subblockfields::FindByKeys(doc.items, recVariableNode,
                                                           k == 0 ? link.firstNodeId : link.secondNodeId, -1, -1)) {
            const auto n = ReadRecord<Codecs::VariableNode>(*b);
            s.AddRow(doc.GetOwnerObjectName(n.objectId2), k == 0 ? "Object 1" : "Object 2");
            s.AddRow(Shown(n.name), k == 0 ? "Node 1" : "Node 2");
        }
    s.AddSeparator();
}

void Builder::UtcToGpsRows()
{
    if (const sP2Block* b = OwnBlock(item, recUtcToGps)) {
        AddTable(UtcToGpsTable(ReadRecord<Codecs::UtcToGpsRecord>(*b)));
        s.AddSeparator();
    }
}

void Builder::SubBottomRows()
{
    const sP2Block* b = OwnBlock(item, recSubBottomChannel);
    if (!b)
        return;
    AddTable(SubBottomChannelTable(doc, ReadRecord<Codecs::ProfilerChannelRecord>(*b)));
}

void Builder::MtxNodeRows()
{
    const sP2Block* b = OwnBlock(item, recTransducerNode);
    if (!b)
        return;
    const auto transducer = ReadRecord<Codecs::TransducerNodeRecord>(*b);
    const std::int32_t nodeId = transducer.node;
    // A fixed node wins over a variable node with the same id. Both helpers get the real id and
    // not -1, so they add no separator and the slot can follow in the same group. If neither
    // exists, only the slot and the separators remain.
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

// Follows the same -1 rule as NodeRows, but hands the table the block itself and not a decoded
// record.
void Builder::FixedNodeRows(std::int32_t id)
{
    const sP2Block* n = Node(recFixedNode, id);
    if (!n)
        return;
    AddTable(FixedNodeTable(doc, *n, true));
    if (id == -1)
        s.AddSeparator();
}

}  // namespace Zel::Views::pane
