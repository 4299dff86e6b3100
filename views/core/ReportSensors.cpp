// The sensor systems: echo sounders, reference stations, USBL, motion sensors.
#include "views/core/ReportSections.h"

namespace Zel::Views::report {

// Looks up the system's record by its first two keys. With no single-beam block in the document at
// all it prints "Undefined" and a rule; when such blocks exist but none carries these keys, it
// prints nothing.
void Sections::SingleBeamPrinter(const sSysEntry& e)
{
    if (!Any(recSingleBeam)) {
        Undefined();
        w.DrawRule();
        return;
    }
    const sP2Block* b = FindByKeys(recSingleBeam, e.SystemKey(0), e.SystemKey(1), -1);
    if (!b)
        return;
    const auto c = ReadRecord<Codecs::TransducerRecord>(*b);
    // The node block may be missing. An empty optional then stands for it, and the branch below
    // falls back to "Undefined" and node id 0.
    const std::uint8_t* nodeBytes = doc.GetNodeBlock(c.nodeId);
    const auto node =
        nodeBytes ? std::optional(Codecs::VariableNode::Read({nodeBytes, Codecs::VariableNode::kSize})) : std::nullopt;
    // This system type gets a location description in place of the transducer table: owner object,
    // node name and, if the node has a variable node block, its details. The return keeps it from
    // reaching the table below.
    if (e.SystemType() == 35) {
        const std::int32_t nodeId = node ? node->nodeId : 0;
        w.PrintLabelValue("Object location", node ? doc.GetOwnerObjectName(node->objectId2) : "Undefined", 3);
        w.PrintLabelValue("'At' node", doc.GetNodeName(nodeId), 3);
        if (const sP2Block* n = FindByKeys(recVariableNode, nodeId, -1, -1))
            VariableNodePrinter(n, {}, 3, true);
        return;
    }
    w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(c.name))), 1);
    // The accuracy is read straight from the raw block at a fixed offset, so the block pointer is
    // needed here as well as the decoded record.
    PrintTable(SingleBeamTable(doc, c, AccuracyAt(*b, Codecs::TransducerRecord::kAccuracyOffset)), 5);
}

// Prints one table per station and ends a writer block after it, so a page break can fall between
// two stations. The first station is flagged as the first of its section, which makes a page that
// starts with it carry no running heading.
void Sections::ReferenceStations()
{
    Each(recReferenceStation, [&](const sP2Block& b, int index) {
        const auto r = ReadRecord<Codecs::ReferenceStationRecord>(b);
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(r.name))), 1);
        PrintTable(ReferenceStationTable(doc, r), 5);
        w.DrawRule();
        w.EndBlock(index == 0);
    });
}

// Prints just the offsets of a node, for use inside the tables of other systems. An id without a
// variable node block prints nothing.
void Sections::VariableNodeOffsets(std::int32_t nodeId)
{
    if (const sP2Block* b = FindByKeys(recVariableNode, nodeId, -1, -1))
        PrintTable(NodeOffsetTable(doc, ReadRecord<Codecs::VariableNode>(*b)), 5);
}

// Joins three blocks that share the same key pair: the system, its positioning and its quality.
void Sections::UsblPrinter(const sSysEntry& e)
{
    if (!Any(recUsblSystem)) {
        Undefined();
        w.DrawRule();
        return;
    }
    const auto k1 = e.SystemKey(0), k2 = e.SystemKey(1);
    const sP2Block* db = FindByKeys(recUsblSystem, k1, k2, -1);
    const sP2Block* pb = FindByKeys(recUsblPositioning, k1, k2, -1);
    const sP2Block* q = FindByKeys(recUsblQuality, k1, k2, -1);
    // The name heads the table when the system block itself was found; the table is printed either
    // way.
    if (db)
        w.DrawTextAt(TrimRightBlanks(e.Name()), 1);
    // The callback answers to the transducer node hook alone, and puts the offsets of that node at
    // its place in the table.
    PrintTable(UsblTable(doc, db, pb, q), 5, [&](int hook) {
        if (hook == usblTransducerNode)
            VariableNodeOffsets(ReadRecord<Codecs::UsblTransducerRecord>(*pb).transducerNode);
    });
    w.DrawRule();
}

// Lists the targets whose object id and number equal the system's first two keys. The count of
// printed targets decides at the end whether "Undefined" is needed.
void Sections::UsblTargets(const sSysEntry& e)
{
    const bool current = Any(recUsbl);
    int printed = 0;
    // Targets come from one of two block types: 260 if the document has a recUsbl block, otherwise
    // 128. ReadUsblTarget turns either into the same structure, so the rest of the loop need not
    // tell them apart.
    subblockfields::ForEachBlock(doc.items, current ? 260 : 128, [&](const sP2Block& b, int) {
        const UsblTarget t = ReadUsblTarget(b);
        if (t.objectId != e.SystemKey(0) || t.number != e.SystemKey(1))
            return;
        // A variable node is tried before a fixed one. A target whose node is neither is left
        // before the counter is raised, so a system with such targets alone still ends in
        // "Undefined".
        if (const sP2Block* v = FindByKeys(recVariableNode, t.node, -1, -1)) {
            const auto node = ReadRecord<Codecs::VariableNode>(*v);
            w.PrintLabelValue(Shown(node.name), doc.GetOwnerObjectName(node.objectId2), 5);
        } else if (const sP2Block* fx = FindByKeys(recFixedNode, t.node, -1, -1)) {
            w.DrawTextAt(ReadRecord<geodetic::FixedNodeRecord>(*fx).name, 1);
        } else {
            return;
        }
        ++printed;
        const std::string slot2 = Shown(t.slot2);
        // Slot 2 goes first because it fills the right half without advancing; Slot 1 then fills
        // the left half of the same line and moves down.
        if (!slot2.empty())
            w.PrintRightLabelValueUnit("Slot 2", slot2, "", false);
        if (e.SlotCount() > 0)
            w.PrintLabelValueUnit("Slot 1", Shown(t.slot1), "", 3);
    });
    w.DrawRule();
    if (printed == 0) {
        Undefined();
        w.DrawRule();
    }
}

void Sections::MotionSensorPrinter(const sSysEntry& e)
{
    if (!Any(recMotionSensor)) {
        Undefined();
        w.DrawRule();
        return;
    }
    const sP2Block* b = FindByKeys(recMotionSensor, e.SystemKey(0), e.SystemKey(1), -1);
    // Unlike the single-beam printer, a system without a matching record still gets its closing
    // rule here.
    if (!b) {
        w.DrawRule();
        return;
    }
    const auto m = ReadRecord<Codecs::MotionSensorRecord>(*b);
    w.DrawTextAt(TrimRightBlanks(e.Name()), 1);
    PrintTable(MotionSensorTable(doc, m), 5, [&](int) {
        // Ids below 1 mean that no node is set, so the lookup is skipped for them.
        if (m.nodeId >= 1 && FindByKeys(recVariableNode, m.nodeId, -1, -1))
            VariableNodeOffsets(m.nodeId);
    });
    w.DrawRule();
}

// Prints the slots of an observation on one line. With two slots, Slot 2 is put in the right half
// without advancing and Slot 1 then completes the line; with one slot just Slot 1 appears, and
// with none no line is used.
void Sections::SlotLines(std::int32_t slots, const std::string& slot1, const std::string& slot2)
{
    if (slots > 1)
        w.PrintRightLabelValueUnit("Slot 2", Shown(slot2), "", false);
    if (slots >= 1)
        w.PrintLabelValueUnit("Slot 1", Shown(slot1), "", 3);
}

void Sections::ConnectedObservations(const sSysEntry& e)
{
    const auto slots = e.SlotCount();
    Each(recObservation, [&](const sP2Block& b, int) {
        const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
        if (o.systemId != e.SystemId())
            return;
        // The system type is passed on because the name of an observation type is looked up with
        // it; 0 stands in if the entry is not found.
        const sSysEntry* system = doc.FindSystemEntry(o.systemId);
        w.PrintLabelValue(TrimRightBlanks(TrimLeftBlanks(Shown(o.name))),
                          GetObservationTypeName(o.type, false, system ? system->SystemType() : 0), 5);
        SlotLines(slots, o.slot1, o.slot2);
    });
    w.DrawRule();
}

// Works in two passes: first it collects the nodes used by the system's observations, then it
// prints them with their corrections and antenna heights.
void Sections::ConnectedNodes(const sSysEntry& e)
{
    std::vector<std::int32_t> nodes;
    Each(recObservation, [&](const sP2Block& b, int) {
        const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
        if (o.systemId != e.SystemId())
            return;
        for (const auto id : {o.node, o.toNode, o.link}) {
            // Keeps the order of first use and drops repeats: observations on nodes 4, 7 and then
            // 7, 9 give 4, 7, 9. Ids that are neither a fixed nor a variable node are dropped too,
            // so an id in the list is known to resolve in the second pass.
            if (id > 0 && std::find(nodes.begin(), nodes.end(), id) == nodes.end() &&
                (FindByKeys(recFixedNode, id, -1, -1) || FindByKeys(recVariableNode, id, -1, -1)))
                nodes.push_back(id);
        }
    });
    if (nodes.empty()) {
        Undefined();
        w.DrawRule();
        return;
    }
    // These flags tell "the document has no such records" from "this node has none". In the first
    // case the correction line is left out; in the second it reads "Undefined".
    const bool corrections = Any(Codecs::InstrumentCorrectionRecord::kId),
               antennas = Any(Codecs::GnssHeightRecord::kId);
    for (const auto id : nodes) {
        if (const sP2Block* fx = FindByKeys(recFixedNode, id, -1, -1)) {
            w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(ReadRecord<geodetic::FixedNodeRecord>(*fx).name)), 1);
        } else if (const sP2Block* v = FindByKeys(recVariableNode, id, -1, -1)) {
            const auto node = ReadRecord<Codecs::VariableNode>(*v);
            w.PrintLabelValue(TrimRightBlanks(TrimLeftBlanks(Shown(node.name))), doc.GetOwnerObjectName(node.objectId2),
                              5);
        }
        if (corrections) {
            // Corrections belong to a node within a system, so both ids form the key. The same
            // node may have another correction under a different system.
            if (const sP2Block* c = FindByKeys(Codecs::InstrumentCorrectionRecord::kId, id, e.SystemId(), -1)) {
                const auto r = ReadRecord<Codecs::InstrumentCorrectionRecord>(*c);
                w.PrintLabelValueUnit("Instrument correction", FitNumber(Len(r.correction), kValueWidth), "", 5);
                if (!r.description.empty())
                    w.PrintLabelValue("Instrument description", Shown(r.description), 5);
            } else {
                w.PrintLabelValue("Instrument correction", "Undefined", 5);
            }
        }
        // A node without an antenna height is passed over silently, unlike a missing correction.
        if (antennas)
            if (const sP2Block* a = FindByKeys(Codecs::GnssHeightRecord::kId, id, e.SystemId(), -1)) {
                const auto r = ReadRecord<Codecs::GnssHeightRecord>(*a);
                w.PrintLabelValue("Node identifier", TrimRightBlanks(TrimLeftBlanks(doc.GetNodeName(r.nodeId))), 5);
                w.PrintLabelValueUnit("Ellipsoidal height of antenna", Crd(r.antennaHeight), LengthUnit(), 5);
                if (!r.source.empty())
                    w.PrintLabelValue("Description of source of value", Shown(r.source), 5);
            }
    }
    w.DrawRule();
}

}  // namespace Zel::Views::report
