// The rows of echo sounders, USBL systems, motion sensors, positioning and pulse systems.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

// Counts n up from 1 until Block finds no further record, so a system with three transducers gets
// three tables.
void Builder::SingleBeamRows()
{
    for (int n = 1;; ++n) {
        const sP2Block* b = subblockfields::Block(item, recSingleBeam, n);
        if (!b)
            break;
        const auto c = ReadRecord<Codecs::TransducerRecord>(*b);
        AddTable(SingleBeamTable(doc, c, AccuracyAt(*b, Codecs::TransducerRecord::kAccuracyOffset)), [&](int) {
            // A transducer whose node is not in the document keeps its table but gets neither
            // separator nor node rows.
            if (const std::uint8_t* node = doc.GetNodeBlock(c.nodeId)) {
                s.AddSeparator();
                NodeRows(Codecs::VariableNode::Read({node, Codecs::VariableNode::kSize}).nodeId, {});
            }
        });
    }
}

// The system and positioning blocks are both required. The quality block is not tested here and
// goes to the table as OwnBlock returns it.
void Builder::UsblRows()
{
    const sP2Block* db = OwnBlock(item, recUsblSystem);
    const sP2Block* pb = OwnBlock(item, recUsblPositioning);
    if (!db || !pb)
        return;
    const auto d = ReadRecord<Codecs::UsblSystemRecord>(*db);
    const auto p = ReadRecord<Codecs::UsblTransducerRecord>(*pb);
    AddTable(UsblTable(doc, db, pb, OwnBlock(item, recUsblQuality)), [&](int hook) {
        // The reference node is listed only when it differs from the transducer node. With both
        // set to 4, node 4 appears once, at the transducer hook; ids below 1 add nothing.
        if (hook == usblReferenceNode && d.referenceNode >= 1 && d.referenceNode != p.transducerNode)
            NodeRows(d.referenceNode, {});
        else if (hook == usblTransducerNode && p.transducerNode >= 1)
            NodeRows(p.transducerNode, {});
    });
}

void Builder::MotionSensorRows()
{
    const sP2Block* b = OwnBlock(item, recMotionSensor);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::MotionSensorRecord>(*b);
    AddTable(MotionSensorTable(doc, m), [&](int) {
        if (m.nodeId > 0) {
            s.AddSeparator();
            NodeRows(m.nodeId, {});
        }
    });
}

// Three record types can hold the position. They are tried from recPositioning to
// recPositioningOldest, and at most one of A, B and E is non-null, so the later choices between
// them pick the same block.
void Builder::PositioningRows()
{
    const sP2Block* A = OwnBlock(item, recPositioning);
    const sP2Block* B = A ? nullptr : OwnBlock(item, recPositioningOld);
    const sP2Block* E = A || B ? nullptr : OwnBlock(item, recPositioningOldest);
    if (!A && !B && !E)
        return;
    const auto position = ReadPosition(A ? *A : B ? *B : *E);
    // The datum key is searched in the whole document, not in the item. Without it the method ends
    // before the position table too.
    const sP2Block* r = subblockfields::FindByKeys(doc.items, recDatumKey, position.datumId, -1, -1);
    if (!r)
        return;
    // Each text within its own field (one that fills its field has no terminator).
    const auto satellite = ReadRecord<geodetic::DatumKeyRecord>(*r);
    // An empty text adds no row, so its label does not stand alone.
    const auto optional = [&](const std::string& text, const char* label) {
        if (!text.empty())
            s.AddRow(text, label);
    };
    optional(satellite.shortName, "Satellite system name");
    optional(satellite.differentialOperator, "Differential system operator");
    optional(satellite.differentialName, "Differential system name");
    optional(satellite.software, "Software description, version number and additional information");
    s.AddSeparator();
    AddTable(PositionTable(doc, A ? *A : B ? *B : *E, item.sys.SlotCount()), [&](int) { NodeRows(position.node, {}); });
}

// Needs the time tag block; without it not even the adapter row is shown.
void Builder::PulseSystemRows()
{
    const sP2Block* p = OwnBlock(item, recPpsTimeTag);
    if (!p)
        return;
    s.AddSeparator();
    // The entry list may be null or empty, and both read as "Not Used". Otherwise the first entry
    // counts: port 3 gives "On COM3".
    const bool second = item.sysEntries && !item.sysEntries->empty();
    s.AddRow(second ? "On COM" + Int(item.sysEntries->front().Port()) : std::string("Not Used"), "Use ZEL PPS Adapter");
    const auto options = ReadRecord<Codecs::PpsOptionsRecord>(*p);
    const auto matching = options.method;
    // Any method other than 1, 2 or 3, including 0, is shown as "Not Used".
    s.AddRow(matching == 1   ? "Time tag arrives before the pulse"
             : matching == 2 ? "Time tag arrives after the pulse"
             : matching == 3 ? "Automatic Matching"
                             : "Not Used",
             "PPS time tag pulse matching");
    s.AddRow(options.clockSyncDisabled != 0 ? "Synchronization is DISABLED(!)" : "Synchronization is enabled",
             "Windows System Time Synchronization");
}

}  // namespace Zel::Views::pane
