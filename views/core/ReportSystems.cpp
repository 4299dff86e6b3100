// The remaining systems and their interfacing.
#include "views/core/ReportSections.h"

namespace Zel::Views::report {

// Prints nothing if the document has no dredge block. If it has some but none for this system, the
// null pointer is handed to DredgingLines, which still decides what lines appear.
void Sections::DredgingPrinter(const sSysEntry& e)
{
    if (!Any(recDredge))
        return;
    const sP2Block* d = FindByKeys(recDredge, e.SystemId(), -1, -1);
    for (const DredgeLine& line : DredgingLines(doc, d, f.length, f.angle, true)) {
        // The two calls differ in alignment: without a unit the value starts at the left of its
        // column, with a unit it is right-aligned so that the unit can follow it.
        if (line.unit.empty())
            w.PrintLabelValue(line.label, line.value, 5);
        else
            w.PrintLabelValueUnit(line.label, line.value, line.unit, 5);
    }
}

void Sections::ArpaPrinter(const sSysEntry& e)
{
    const sP2Block* b = FindByKeys(recArpa, e.SystemId(), -1, -1);
    if (!b) {
        Undefined();
        w.DrawRule();
        return;
    }
    const auto a = ReadRecord<Codecs::ArpaRecord>(*b);
    PrintTable(ArpaTable(doc, a), 3, [&](int) {
        // The object id decides where the node is looked up: below 1 the node is a fixed one,
        // otherwise it is a variable node. An id not found in the chosen table adds nothing.
        if (a.objectId < 1) {
            if (const sP2Block* n = FindByKeys(recFixedNode, a.nodeId, -1, -1))
                FixedNodePrinter(n, 3);
        } else if (const sP2Block* n = FindByKeys(recVariableNode, a.nodeId, -1, -1)) {
            VariableNodePrinter(n, {}, 3, false);
        }
    });
}

// Prints the multibeam table and, at its node hook, the details of one or two nodes. A system
// without a record is passed over without a word.
void Sections::MultibeamPrinter(const sSysEntry& e)
{
    if (!Any(recMultibeam))
        return;
    const sP2Block* b = FindByKeys(recMultibeam, e.SystemId(), -1, -1);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::MultibeamRecord>(*b);
    // With separate transmit and receive units there are two nodes to show; in the other setups
    // the transmit node stands for the whole system.
    const bool dual = m.setup == Codecs::MultibeamRecord::kSeparateTxRx;
    const auto table =
        MultibeamTable(doc, m, AccuracyAt(*b, Codecs::MultibeamRecord::kAccuracyOffset), {}, {}, e.Name());
    PrintTable(table, 5, [&](int hook) {
        if (hook != kMultibeamNodes)
            return;
        const auto nodePrinter = [&](std::int32_t id, const std::string& suffix) {
            if (const sP2Block* n = FindByKeys(recVariableNode, id, -1, -1))
                VariableNodePrinter(n, suffix, 5, false);
        };
        // A dual setup prints txNode marked "TX" and then rxNode marked "RX". A single setup
        // prints txNode with no suffix, as there is nothing to tell it from.
        nodePrinter(m.txNode, dual ? "TX" : "");
        if (dual)
            nodePrinter(m.rxNode, "RX");
    });
}

// Prints the table of the system and, from inside it, a list of the connected transducers. The
// transducers are separate blocks, tied to the system by its id.
void Sections::MultiTransducerPrinter(const sSysEntry& e)
{
    const sP2Block* b = FindByKeys(recMultiTransducer, e.SystemId(), -1, -1);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::MultiTransducerRecord>(*b);
    w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(e.Name())), 1);
    const auto table = MultiTransducerTable(doc, m, AccuracyAt(*b, Codecs::MultiTransducerRecord::kAccuracyOffset));
    PrintTable(table, 5, [&](int) {
        // Besides drawing the title, PrintHeading records it as the heading in force, so a list
        // that runs on to another page is continued under "Connected Nodes". Level 3 adds no blank
        // line before it.
        w.PrintHeading(3, "Connected Nodes", 0);
        subblockfields::ForEachBlock(doc.items, recTransducerNode, [&](const sP2Block& t, int) {
            const auto transducer = ReadRecord<Codecs::TransducerNodeRecord>(t);
            if (transducer.systemId != m.systemId)
                return;
            if (const sP2Block* n = FindByKeys(recVariableNode, transducer.node, -1, -1)) {
                const std::string name = NodeName(*n);
                // The name is drawn without advancing, so the slot lands on the same line in the
                // right half. An unnamed node still gets its slot line.
                if (!name.empty())
                    w.DrawTextAt(name, 1, false);
                w.PrintRightLabelValueUnit("Slot 1", Shown(transducer.slot), "");
                // Closing the block after a node lets a long list break between two nodes rather
                // than move to the next page as a whole.
                w.EndBlock(false);
            }
        });
        w.DrawRule();
    });
}

void Sections::SidescanPrinter(const sSysEntry& e)
{
    const sP2Block* b = FindByKeys(recSideScan, e.SystemId(), -1, -1);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::SideScanRecord>(*b);
    PrintTable(
        SideScanTable(doc, m, SideScanManufacturerName(m.manufacturer), SideScanModelName(m.manufacturer, m.model)), 5);
    // The beams of the first sonar of the template, as every channel shows them.
    const auto beams =
        ReadRecordOr<Codecs::SideScanRecord>(subblockfields::FirstOfType(doc.items, recSideScan)).maxBeams;
    // The channels are not matched against the system; the loop goes through the channel records
    // of the whole document.
    Each(recSideScanChannel, [&](const sP2Block& cb, int) {
        const auto c = ReadRecord<Codecs::SideScanChannelRecord>(cb);
        PrintTable(SideScanChannelTable(doc, c, SideScanSideName(c.orientation), beams), 5);
    });
}

// The system's own table depends on a matching record, the channel tables do not: they are printed
// even when that record is absent.
void Sections::SubBottomPrinter(const sSysEntry& e)
{
    if (const sP2Block* m = FindByKeys(recSubBottom, e.SystemId(), -1, -1))
        PrintTable(SubBottomTable(doc, ReadRecord<Codecs::ProfilerRecord>(*m)), 3);
    Each(recSubBottomChannel, [&](const sP2Block& cb, int) {
        PrintTable(SubBottomChannelTable(doc, ReadRecord<Codecs::ProfilerChannelRecord>(cb)), 5);
    });
}

void Sections::CurrentProfilerPrinter(const sSysEntry& e)
{
    const sP2Block* b = FindByKeys(recAdcp, e.SystemId(), -1, -1);
    if (!b) {
        Undefined();
        return;
    }
    const auto m = ReadRecord<Codecs::AdcpRecord>(*b);
    PrintTable(AdcpTable(doc, m), 5, [&](int) {
        // The node id does not say which kind of node it is, so the variable nodes are searched
        // first and the fixed ones after that.
        if (const sP2Block* variable = FindByKeys(recVariableNode, m.nodeId, -1, -1))
            VariableNodePrinter(variable, {}, 5, false);
        else if (const sP2Block* fixed = FindByKeys(recFixedNode, m.nodeId, -1, -1))
            FixedNodePrinter(fixed, 5);
    });
}

// Prints the driver table, then the settings that suit the kind of driver: serial, network or type
// zero. The kinds are tested in that order and the first match wins; a driver of no such kind gets
// just the closing rule.
void Sections::Interfacing(const sSysEntry& e)
{
    const CDriversIO& drivers = doc.drivers;
    const auto driver = e.DriverId();
    const std::string seconds = Symbol(8);
    PrintTable(SystemDriverTable(doc, e), 3);
    char buf[64];
    // Returns a copy of the buffer, so the lambda can be used again at once. The format must fit
    // the type of the value, hence the casts to double at the calls with "%7.3f"; 1.5 gives "
    // 1.500".
    const auto fmt = [&](const char* format, auto v) {
        std::snprintf(buf, sizeof buf, format, v);
        return std::string(buf);
    };
    const auto acquisition = [&] { PrintTable(AcquisitionTable(e), 3); };
    const auto slots = e.SlotCount();
    if (drivers.IsSerialDriver(driver)) {
        // Two settings a line: baud rate and data bits, parity and stop bits.
        const auto line = SerialLineTable(e.Port(), e.IoParam(0), e.IoParam(1), e.IoParam(2), e.IoParam(3));
        // Returns a reference into the local table, so it holds only as long as that table lives.
        const auto row = [&](SerialLineRow r) -> const RecordRow& { return line.rows[r]; };
        w.PrintLabelValueUnit(row(serialPort).label, row(serialPort).text, "", 3);
        // Passing false keeps the writer on the line, and the right-half call that follows
        // completes it. Swapping the flags or dropping one of the pair would shift the lines after
        // it.
        w.PrintLabelValueUnit(row(serialBaudRate).label, row(serialBaudRate).text, "", 3, false);
        w.PrintRightLabelValueUnit(row(serialDataBits).label, row(serialDataBits).text, "");
        w.PrintLabelValueUnit(row(serialParity).label, row(serialParity).text, "", 3, false);
        w.PrintRightLabelValueUnit(row(serialStopBits).label, row(serialStopBits).text, "");
        w.PrintLabelValueUnit("Update rate", fmt("%7.3f", static_cast<double>(e.UpdateRate())), seconds, 3, false);
        w.PrintRightLabelValueUnit("Latency", fmt("%7.3f", static_cast<double>(e.Latency())), seconds);
        w.DrawRule();
        acquisition();
        w.DrawRule();
        w.PrintLabelValueUnit("Number of slots", NumberOrNotSet(slots), "", 3);
    } else if (drivers.IsNetworkDriver(driver)) {
        // The switch value decides what the I/O parameters mean. Kinds 1 and 6 take parameter 0 as
        // an address, kinds 2 and 5 take parameter 2 as the id of another system, and kind 7 uses
        // the entry's second text.
        const auto kind = drivers.GetWinsocketSwitch(driver);
        const std::string address = IpAddressText(static_cast<std::uint32_t>(e.IoParam(0)));
        if (kind == 1) {
            w.PrintLabelValue("IP address", address, 3);
            w.PrintLabelValueUnit("Update rate", Formats::Fixed(e.UpdateRate(), 3), seconds, 3);
        } else if (kind == 2 || kind == 5) {
            const sSysEntry* other = doc.FindSystemEntry(e.IoParam(2));
            w.PrintLabelValue(kind == 2 ? "Output system" : "Cloned system", other ? other->Name() : "Unknown", 3);
        } else if (kind == 6) {
            w.PrintLabelValue("IP address", address, 3);
        } else if (kind == 7) {
            w.PrintLabelValue("Endpoint", e.Text2(), 3);
        }
        // The port leaves the line open for the latency. Kind 7 shows no port, so its latency
        // stands alone in the right half.
        if (kind != 7)
            w.PrintLabelValue("Port", NumberOrNotSet(e.Port()), 3, false);
        w.PrintRightLabelValueUnit("Latency", Formats::Fixed(e.Latency(), 3), seconds);
        w.DrawRule();
        acquisition();
        w.DrawRule();
        w.PrintLabelValue("Number of slots", NumberOrNotSet(slots), 3);
    } else if (drivers.IsDriverTypeZero(driver)) {
        const auto type = e.SystemType();
        if (type == 15 && drivers.GetWinsocketSwitch(driver) == 4) {
            w.PrintLabelValueUnit("Update rate", Formats::Fixed(e.UpdateRate(), 3), seconds, 3);
        } else if (type == 19 || type == 24 || type == 29) {
            w.PrintLabelValueUnit("Update rate", Formats::Fixed(e.UpdateRate(), 3), seconds, 3, false);
            w.PrintRightLabelValueUnit("Latency", Formats::Fixed(e.Latency(), 3), seconds);
            w.DrawRule();
            w.PrintLabelValue("Number of slots", NumberOrNotSet(slots), 3);
        }
    }
    w.DrawRule();
}

}  // namespace Zel::Views::report
