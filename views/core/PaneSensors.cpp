// The rows of echo sounders, USBL systems, motion sensors, positioning and pulse systems.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

void Builder::SingleBeamRows()
{
    for (int n = 1;; ++n) {
        const sP2Block* b = subblockfields::Block(item, recSingleBeam, n);
        if (!b)
            break;
        const auto c = ReadRecord<Codecs::TransducerRecord>(*b);
        AddTable(SingleBeamTable(doc, c, AccuracyAt(*b, Codecs::TransducerRecord::kAccuracyOffset)), [&](int) {
            if (const std::uint8_t* node = doc.GetNodeBlock(c.nodeId)) {
                s.AddSeparator();
                NodeRows(Codecs::VariableNode::Read({node, Codecs::VariableNode::kSize}).nodeId, {});
            }
        });
    }
}

void Builder::UsblRows()
{
    const sP2Block* db = OwnBlock(item, recUsblSystem);
    const sP2Block* pb = OwnBlock(item, recUsblPositioning);
    if (!db || !pb)
        return;
    const auto d = ReadRecord<Codecs::UsblSystemRecord>(*db);
    const auto p = ReadRecord<Codecs::UsblTransducerRecord>(*pb);
    AddTable(UsblTable(doc, db, pb, OwnBlock(item, recUsblQuality)), [&](int hook) {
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

void Builder::PositioningRows()
{
    const sP2Block* A = OwnBlock(item, recPositioning);
    const sP2Block* B = A ? nullptr : OwnBlock(item, recPositioningOld);
    const sP2Block* E = A || B ? nullptr : OwnBlock(item, recPositioningOldest);
    if (!A && !B && !E)
        return;
    const auto position = ReadPosition(A ? *A : B ? *B : *E);
    const sP2Block* r = subblockfields::FindByKeys(doc.items, recDatumKey, position.datumId, -1, -1);
    if (!r)
        return;
    const auto optional = [&](std::size_t at, const char* label) {
        const std::string text = subblockfields::Text(r, at);
        if (!text.empty())
            s.AddRow(text, label);
    };
    optional(4, "Satellite system name");
    optional(20, "Differential system operator");
    optional(39, "Differential system name");
    optional(50, "Software description, version number and additional information");
    s.AddSeparator();
    if (A || B) {
        const auto h = geodetic::HeightReferenceRecord::Read(position.heightReference);
        const std::int32_t kind = A ? 258 : 205;
        s.AddRow(doc.GetDatumText(h.datum, kind, 0), "Horizontal datum");
        s.AddRow(doc.GetHeightReferenceText(h.geoidModel, h.datum, kind), "Vertical datum");
        s.AddRow(doc.GetGeoidModelFileText(h.geoidModel, &h.geoidFile), "Height file");
        s.AddRow(doc.GetLevelModelName(h.levelModel), "Height level");
        s.AddRow(doc.GetLevelModelFileText(h.levelModel, &h.levelFile), "Height file");
        s.AddRow(f.Coordinate(h.offset, unit), "Height offset");
    } else if (const sP2Block* d = subblockfields::FindByKeys(doc.items, recDatum, position.datumId - 3, -1, -1)) {
        s.AddRow(doc.GetDatumText(ReadRecord<geodetic::DatumRecord>(*d).id, recDatum, 0), "Position datum");
    }
    s.AddSeparator();
    if (A) {
        const auto code = position.unit;
        const bool surveyUnit = code == 25 || code == 19 || code < 0;
        const std::string u = GetUnitDisplayAbbreviation(code, surveyUnit, doc.units);
        if (position.gridFlag == 0) {
            s.AddRow(f.Coordinate(position.sdHorizontal, u), "SD latitude");
            s.AddRow(f.Coordinate(position.sdHorizontalCopy, u), "SD longitude");
        } else {
            s.AddRow(f.Coordinate(position.sdHorizontalCopy, u), "SD Rechtswert");
            s.AddRow(f.Coordinate(position.sdHorizontal, u), "SD Hochwert");
        }
        s.AddRow(f.Coordinate(position.sdVertical, u), "SD height");
        s.AddSeparator();
        s.AddRow(GetUnitDisplayName(code, false, doc.units), "Measurement unit");
        s.AddSeparator();
    } else if (B) {
        s.AddRow(f.Coordinate(position.sdHorizontal, unit), "SD latitude");
        s.AddRow(f.Coordinate(position.sdHorizontalCopy, unit), "SD longitude");
        s.AddRow(f.Coordinate(position.sdVertical, unit), "SD height");
        s.AddSeparator();
        s.AddRow(GetUnitDisplayName(0, false, doc.units), "Measurement unit");
        s.AddSeparator();
    }
    const std::string receiver = Shown(position.name);
    if (!receiver.empty())
        s.AddRow(receiver, "Receiver description");
    s.AddRow(Int(position.receiver), "Receiver number");
    if (A || B) {
        const std::string slot = Shown(position.receiverText);
        if (!slot.empty() && item.sys.GetInt32(48) > 0)
            s.AddRow(slot, "Slot");
    }
    s.AddSeparator();
    NodeRows(position.node, {});
    s.AddSeparator();
}

void Builder::PulseSystemRows()
{
    const sP2Block* p = OwnBlock(item, recPpsTimeTag);
    if (!p)
        return;
    s.AddSeparator();
    const bool second = item.sysEntries && !item.sysEntries->empty();
    s.AddRow(second ? "On COM" + Int(item.sysEntries->front().Port()) : std::string("Not Used"), "Use ZEL PPS Adapter");
    const auto options = ReadRecord<Codecs::PpsOptionsRecord>(*p);
    const auto matching = options.method;
    s.AddRow(matching == 1   ? "Time tag arrives before the pulse"
             : matching == 2 ? "Time tag arrives after the pulse"
             : matching == 3 ? "Automatic Matching"
                             : "Not Used",
             "PPS time tag pulse matching");
    s.AddRow(options.clockSyncDisabled != 0 ? "Synchronization is DISABLED(!)" : "Synchronization is enabled",
             "Windows System Time Synchronization");
}

}  // namespace Zel::Views::pane
