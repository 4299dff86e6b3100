// The rows of systems, observations, targets, reference stations and sound-velocity profiles.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

// Builds the pane from top to bottom: driver, status, connection, output, acquisition, slots, and
// last the section for the system type. The order of the calls is the order on screen, and
// separators are placed between the groups.
void Builder::SystemRows()
{
    const sSysEntry& e = item.sys;
    const auto driver = e.DriverId();
    const CDriversIO& drivers = doc.drivers;
    AddTable(SystemDriverTable(doc, e));
    // Two conditions must hold: the driver declares specific settings, and this item yields a text
    // for them.
    if (!drivers.GetDriverSpecificSettings(driver).empty()) {
        const std::string settings = CItemData(&item).GetDriverSettingsText();
        if (!settings.empty())
            s.AddRow(settings, "Driver specific settings");
    }
    // Only the lowest bit counts: status 1 or 3 shows the notice, status 2 does not.
    if (drivers.GetDriverStatus(driver) & 1) {
        s.AddSeparator();
        s.AddRow("This driver will be discontinued in one of the upcoming versions.", "Status");
    }
    s.AddSeparator();
    const std::string seconds = GetUnitDisplayAbbreviation(8, false, doc.units);
    // Shared by the connection branches below. The update rate is always written, the latency only
    // on request.
    const auto rates = [&](bool latency) {
        s.AddRow(f.Seconds(e.UpdateRate(), seconds), "Update rate");
        if (latency)
            s.AddRow(f.Seconds(e.Latency(), seconds), "Latency");
    };
    // The first matching branch wins, and a driver that is neither serial, network nor type zero
    // gets no rate rows. The meaning of IoParam depends on the branch: parameter 0 is the baud
    // rate on a serial line but the IP address for some network drivers.
    if (drivers.IsSerialDriver(driver)) {
        const auto baud = e.IoParam(0), dataBits = e.IoParam(1), stop = e.IoParam(2), parity = e.IoParam(3);
        AddTable(SerialLineTable(e.Port(), baud, dataBits, stop, parity));
        s.AddSeparator();
        rates(true);
    } else if (drivers.IsNetworkDriver(driver)) {
        const auto sw = drivers.GetWinsocketSwitch(driver);
        if (sw != 0)
            s.AddRow(NumberOrNotSet(e.Port()), "Port");
        if (sw == 1 || sw == 6) {
            s.AddRow(IpAddressText(static_cast<std::uint32_t>(e.IoParam(0))), "IP address");
        } else if (sw == 2 || sw == 5) {
            // For switches 2 and 5 parameter 2 identifies another system. If that system is not in
            // the document, the row is left out.
            if (const sSysEntry* other = doc.FindSystemEntry(e.IoParam(2)))
                s.AddRow(other->Name(), sw == 2 ? "Output system" : "Cloned system");
        } else if (sw == 7) {
            s.AddRow(e.Text2(), "Endpoint");
        }
        // For network drivers the driver decides whether latency is shown; serial and type zero
        // drivers always show it.
        rates(drivers.GetShowUdpLatencyInput(driver));
    } else if (drivers.IsDriverTypeZero(driver)) {
        rates(true);
    }
    if (drivers.CanOutputData(driver)) {
        static const char* kOutput[] = {"Redundancy based", "Enabled", "Disabled"};
        const auto code = e.DataOutput();
        // The range test comes before the array access, so a code such as -1 or 3 gives "Unknown"
        // and does not read outside kOutput.
        s.AddRow(code >= 0 && code <= 2 ? kOutput[code] : "Unknown", "Data output setting");
    }
    s.AddSeparator();
    AddTable(AcquisitionTable(e));
    s.AddSeparator();
    const auto slots = e.SlotCount();
    s.AddRow(NumberOrNotSet(slots), "Number of slots");
    s.AddSeparator();
    // Most cases hand over to a method that reads its own blocks from the item. Types 33, 35 and
    // 44 are short enough to be handled in place.
    switch (e.SystemType()) {
    case 1: SingleBeamRows(); break;
    case 2: UsblRows(); break;
    case 3: MotionSensorRows(); break;
    case 12: PositioningRows(); break;
    case 18: PulseSystemRows(); break;
    case 20: MultibeamRows(); break;
    case 26: MultiTransducerRows(); break;
    case 27: SideScanRows(); break;
    case 29: DredgingRows(); break;
    case 45: AdcpRows(); break;
    case 33:
        if (const sP2Block* b = OwnBlock(item, recArpa)) {
            const auto arpa = ReadRecord<Codecs::ArpaRecord>(*b);
            AddTable(ArpaTable(doc, arpa), [&](int) {
                // A positive object id means the node belongs to an object and is shown as a
                // variable node; otherwise the same id is looked up as a fixed node.
                if (arpa.objectId > 0)
                    NodeRows(arpa.nodeId, {});
                else
                    FixedNodeRows(arpa.nodeId);
                s.AddSeparator();
            });
        }
        break;
    case 35:
        // Type 35 uses the same record as single beam systems, but shows one block only, reduced
        // to slot and node. The slot row needs a slot count of at least 1.
        if (const sP2Block* b = OwnBlock(item, recSingleBeam)) {
            const auto transducer = ReadRecord<Codecs::TransducerRecord>(*b);
            if (slots >= 1)
                s.AddRow(Shown(transducer.slot), "Slot");
            if (const std::uint8_t* n = doc.GetNodeBlock(transducer.nodeId)) {
                s.AddSeparator();
                NodeRows(Codecs::VariableNode::Read({n, Codecs::VariableNode::kSize}).nodeId, {});
            }
            s.AddSeparator();
        }
        break;
    case 44:
        if (const sP2Block* b = OwnBlock(item, recSubBottom))
            AddTable(SubBottomTable(doc, ReadRecord<Codecs::ProfilerRecord>(*b)));
        break;
    default:
        break;  // the type sections of echo sounders, sonars, USBL, motion, positioning, pulse and dredging systems
    }
}

// Definition and parameters are both required. The unit code comes from the definition and is
// passed to the correction table, whose values come from the parameters.
void Builder::ObservationRows()
{
    const sP2Block* ob = OwnBlock(item, recObservation);
    const sP2Block* qb = OwnBlock(item, recObservationParameters);
    if (!ob || !qb)
        return;
    const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(*ob);
    const auto q = ReadRecord<Codecs::ObservationParametersRecord>(*qb);
    AddTable(ObservationHeaderTable(doc, o, &q));
    const auto code = o.unit;
    AddTable(ObservationCorrectionTable(doc, q, code));
    const auto level = q.referenceLevel;
    // Level 0 adds no row. Levels 1 to 4 index the array from 0, so 2 gives "Tide Corrected";
    // anything else, such as 5, is "Undefined".
    if (level != 0) {
        static const char* kLevel[] = {"Water Level", "Tide Corrected", "Heave Compensated", "Chart Datum"};
        s.AddSeparator();
        s.AddRow(level >= 1 && level <= 4 ? kLevel[level - 1] : "Undefined", "Reference level");
    }
    SlotRows(o.slot1, o.slot2);
    s.AddSeparator();
}

// Used for observations, targets and reference stations. An empty first slot ends the method, so a
// second slot is never shown alone and no separator is left behind.
void Builder::SlotRows(const std::string& slot1, const std::string& slot2)
{
    const std::string first = Shown(slot1);
    if (first.empty())
        return;
    s.AddSeparator();
    s.AddRow(first, "Slot 1");
    const std::string second = Shown(slot2);
    if (!second.empty())
        s.AddRow(second, "Slot 2");
}

// The old record type is consulted only when the item has no current one; ReadUsblTarget accepts
// either.
void Builder::TargetRows()
{
    const sP2Block* current = OwnBlock(item, recUsbl);
    const sP2Block* older = current ? nullptr : OwnBlock(item, recUsblOld);
    if (!current && !older)
        return;
    const UsblTarget target = ReadUsblTarget(current ? *current : *older);
    // The two lookups are independent: an id found among both fixed and variable nodes gets both
    // sets of rows.
    if (subblockfields::FindByKeys(doc.items, recFixedNode, target.node, -1, -1))
        FixedNodeRows(target.node);
    if (subblockfields::FindByKeys(doc.items, recVariableNode, target.node, -1, -1))
        NodeRows(target.node, {});
    SlotRows(target.slot1, target.slot2);
    s.AddSeparator();
}

void Builder::SideScanChannelRows()
{
    const sP2Block* b = OwnBlock(item, recSideScanChannel);
    if (!b)
        return;
    const auto c = ReadRecord<Codecs::SideScanChannelRecord>(*b);
    AddTable(SideScanChannelTable(doc, c, SideScanSideName(c.orientation), 0));
}

// The slots are written from the table's hook, so they appear inside the table and not after it.
void Builder::ReferenceStationRows()
{
    const sP2Block* b = OwnBlock(item, recReferenceStation);
    if (!b)
        return;
    const auto r = ReadRecord<Codecs::ReferenceStationRecord>(*b);
    AddTable(ReferenceStationTable(doc, r), [&](int) { SlotRows(r.slot1, r.slot2); });
}

void Builder::VelocityProfileRows()
{
    const sP2Block* h = OwnBlock(item, recSoundVelocity);
    if (!h)
        return;
    // The number of entries is counted from the item's blocks and not taken from the header. A
    // null block list counts as 0.
    std::size_t entries = 0;
    if (item.blocks)
        for (const sP2Block& b : *item.blocks)
            entries += b.type == recSoundVelocityEntry ? 1 : 0;
    AddTable(VelocityProfileTable(doc, ReadRecord<Codecs::VelocityProfileHeader>(*h), entries));
    s.AddSeparator();
}

}  // namespace Zel::Views::pane
