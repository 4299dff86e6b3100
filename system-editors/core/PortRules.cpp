/*
 * Finds the serial port records of a template and reads, compares or rewrites their port and line
 * settings. Everything that touches the document goes through ForEachSystemRecord, whose visiting
 * order decides which record of an item wins or is reported first. The question functions only
 * build text and the move and renumber functions write, so a caller asks first and applies
 * afterwards. PortMoveQuestion and MovePort use the same record filter and the same defaults and
 * must stay in step, or the question would announce something other than what happens. The item
 * index passed to each callback is what groups several records into one system.
 */
#include "system-editors/core/PortRules.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "controls/core/SheetFields.h"
#include "document/TemplateModel.h"
#include "systems/drivers/ComPorts.h"

namespace Zel::SystemEditors {

namespace {

// The upper bound serves the increment as well as the start number.
constexpr std::int32_t kStartLow = 1, kStartHigh = 5000;

// Calls `f(record, itemIndex)` for the system records in port-record order;
// the records are writable when `doc` is.
template <typename Doc, typename F>
void ForEachSystemRecord(Doc& doc, F f)
{
    for (std::size_t i = 0; i < doc.items.size(); ++i) {
        // `auto&` takes over the constness of `doc`, so a callback on a const document cannot
        // change a record.
        auto& item = doc.items[i];
        if (!IsSystemItemType(item.type))
            continue;
        if (item.sysEntries)
            for (sSysEntry& entry : *item.sysEntries)
                f(entry, i);
        // The item's own record comes after its entries. FindPortParameters depends on this order,
        // since the last match within an item wins there.
        f(item.sys, i);
    }
}

// The port number alone is not enough: a record whose driver is not serial is left out even if it
// holds a positive port. The kind of driver is looked up in the document's driver list.
bool IsPortRecord(const TemplateModel& doc, const sSysEntry& record)
{
    return record.Port() > 0 && doc.drivers.IsSerialDriver(record.DriverId());
}

LineParameters ParametersOf(const sSysEntry& record)
{
    // The order must match the fields of LineParameters (baud, data bits, stop bits, parity); all
    // four are plain integers, so a swap would compile unnoticed.
    return {record.BaudRate(), record.DataBits(), record.StopBits(), record.Parity()};
}

void SetParameters(sSysEntry& record, const LineParameters& p)
{
    record.SetBaudRate(p.baud);
    record.SetDataBits(p.dataBits);
    record.SetStopBits(p.stopBits);
    record.SetParity(p.parity);
}

}  // namespace

std::vector<std::int32_t> UsedSerialPorts(const TemplateModel& doc)
{
    // The set both removes repeats and sorts: records on ports 3, 1 and 3 give 1, 3.
    std::set<std::int32_t> ports;
    ForEachSystemRecord(doc, [&](const sSysEntry& r, std::size_t) {
        if (IsPortRecord(doc, r))
            ports.insert(r.Port());
    });
    return {ports.begin(), ports.end()};
}

// `p` is left as it was when no record matches, so callers can preset it.
bool FindPortParameters(const TemplateModel& doc, std::int32_t port, LineParameters& p)
{
    std::optional<std::size_t> found;
    ForEachSystemRecord(doc, [&](const sSysEntry& r, std::size_t item) {
        // The first match fixes the item, and later matches count only inside that item, each
        // overwriting `p`. With an entry at 4800 baud and the own record at 9600 on the same port
        // the result is 9600; a later item on that port is ignored.
        if ((found && *found != item) || !IsPortRecord(doc, r) || r.Port() != port)
            return;
        found = item;
        p = ParametersOf(r);
    });
    return found.has_value();
}

// Only -1 counts as not set; any other value, 0 included, is kept.
void FillDefaultParameters(LineParameters& p)
{
    if (p.baud == -1)
        p.baud = 9600;
    if (p.dataBits == -1)
        p.dataBits = 8;
    // A code, not a number of bits: 0 stands for one stop bit, as in the table of
    // LineParametersText.
    if (p.stopBits == -1)
        p.stopBits = 0;
    if (p.parity == -1)
        p.parity = 0;
}

std::vector<PortShare> OtherSettingsOnPort(const TemplateModel& doc, std::int32_t port,
                                           const LineParameters& parameters, int skipItem)
{
    std::vector<PortShare> out;
    std::optional<std::size_t> lastItem;
    ForEachSystemRecord(doc, [&](const sSysEntry& r, std::size_t item) {
        // An empty `lastItem` equals no index, so the first item is not skipped by mistake.
        // Records of one item follow each other, so remembering the last reported item is enough
        // to list each system once.
        if (static_cast<int>(item) == skipItem || lastItem == item || !IsPortRecord(doc, r) || r.Port() != port)
            return;
        const LineParameters theirs = ParametersOf(r);
        // Compared as stored, without filling in defaults: a baud rate of -1 differs from 9600
        // here.
        if (theirs == parameters)
            return;
        // Set only for a reported record, so an item whose first record agrees is still listed
        // when a later one differs.
        lastItem = item;
        out.push_back({r.Name(), theirs});
    });
    return out;
}

std::vector<std::string> OtherProgramsOnPort(const TemplateModel& doc, std::int32_t port, std::int32_t driverId,
                                             int skipItem)
{
    std::vector<std::string> out;
    // Programs are compared by executable and arguments, so two driver numbers with the same
    // command line count as one program and raise no conflict.
    const std::string own = doc.drivers.GetExecutableAndArguments(driverId);
    std::optional<std::size_t> lastItem;
    ForEachSystemRecord(doc, [&](const sSysEntry& r, std::size_t item) {
        if (static_cast<int>(item) == skipItem || lastItem == item || !IsPortRecord(doc, r) || r.Port() != port ||
            doc.drivers.GetExecutableAndArguments(r.DriverId()) == own)
            return;
        lastItem = item;
        out.push_back(r.Name());
    });
    return out;
}

// The parts appear as baud, data bits, parity, stop bits, which is not the field order. Baud -1,
// data bits 7, stop bits code 2 and parity code 1 give "7 data bits, odd parity, 2 stop bits".
std::string LineParametersText(const LineParameters& p)
{
    static const char* const kParity[] = {"no parity", "odd parity", "even parity", "mark parity", "space parity"};
    static const char* const kStopBits[] = {"1 stop bit", "1.5 stop bits", "2 stop bits"};
    std::vector<std::string> parts;
    if (p.baud > 0)
        parts.push_back(std::to_string(p.baud) + " baud");
    if (p.dataBits > 0)
        parts.push_back(std::to_string(p.dataBits) + " data bits");
    // The range test also guards the table index; it must grow with the table. The same holds for
    // the stop bits below.
    if (p.parity >= 0 && p.parity <= 4)
        parts.push_back(kParity[p.parity]);
    if (p.stopBits >= 0 && p.stopBits <= 2)
        parts.push_back(kStopBits[p.stopBits]);
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text.empty() ? "no settings" : text;
}

// Expects at least one share: the opening sentence is written without looking at the list.
std::string PortShareQuestion(std::int32_t port, const LineParameters& parameters, const std::vector<PortShare>& shares,
                              const std::string& ask)
{
    std::string text =
        ComPortLabel(static_cast<std::uint32_t>(port)) + " is used by other systems at other settings:\n";
    for (const PortShare& s : shares)
        text += "\n\"" + s.system + "\": " + LineParametersText(s.parameters);
    text += "\n\nThis system: " + LineParametersText(parameters) +
            ".\nA port runs at one setting for all its systems.\n\n" + ask;
    return text;
}

std::string PortMoveQuestion(const TemplateModel& doc, std::int32_t oldPort, std::int32_t newPort,
                             const LineParameters& parameters)
{
    if (oldPort <= 0 || newPort <= 0)
        return {};
    // Defaults are filled in before comparing, as MovePort does, so the settings shown are the
    // ones that will be written.
    LineParameters p = parameters;
    FillDefaultParameters(p);
    std::string moved, sharing;
    bool changes = false;
    std::set<std::size_t> movedItems, sharingItems;
    std::set<std::pair<std::size_t, std::string>> lines;  // each line of an item once
    ForEachSystemRecord(doc, [&](const sSysEntry& r, std::size_t item) {
        if (!IsPortRecord(doc, r) || r.Port() != oldPort)
            return;
        movedItems.insert(item);
        const LineParameters before = ParametersOf(r);
        // With two different ports any record found is a change; on the same port only differing
        // settings are.
        changes = changes || before != p || oldPort != newPort;
        const std::string line = "\n\"" + r.Name() + "\": " + LineParametersText(before) +
                                 (before == p ? " (kept)" : " -> " + LineParametersText(p));
        // The item index is part of the key, so two systems with the same name and settings each
        // get a line, while identical records inside one item share one.
        if (lines.insert({item, line}).second)
            moved += line;
    });
    // Needs a second pass because `movedItems` must be complete first: a system may use the new
    // port in one record and the old port in a later one, and it should not be listed as a
    // stranger on the new port.
    if (newPort != oldPort)
        ForEachSystemRecord(doc, [&](const sSysEntry& r, std::size_t item) {
            if (!IsPortRecord(doc, r) || r.Port() != newPort || movedItems.count(item) || sharingItems.count(item))
                return;
            sharingItems.insert(item);
            const LineParameters theirs = ParametersOf(r);
            sharing += "\n\"" + r.Name() + "\": " + LineParametersText(theirs);
        });
    if (!changes && sharing.empty())
        return {};
    const std::string from = ComPortLabel(static_cast<std::uint32_t>(oldPort));
    const std::string to = ComPortLabel(static_cast<std::uint32_t>(newPort));
    std::string text = (oldPort == newPort ? "The systems on " + from + " get new settings:\n"
                                           : "The systems on " + from + " move to " + to + ":\n") +
                       moved;
    if (!sharing.empty())
        text += "\n\n" + to + " is used by other systems already:\n" + sharing +
                "\n\nBoth share the port afterwards; a port runs at one setting for all its systems.";
    return text + (sharing.empty() ? "\n\nChange them?" : "\n\nMove the systems anyway?");
}

// Counts records, not systems: an item with two entries and its own record on the old port adds 3.
int MovePort(TemplateModel& doc, std::int32_t oldPort, std::int32_t newPort, const LineParameters& parameters)
{
    if (oldPort <= 0 || newPort <= 0)
        return 0;
    LineParameters p = parameters;
    FillDefaultParameters(p);
    int changed = 0;
    ForEachSystemRecord(doc, [&](sSysEntry& r, std::size_t) {
        if (!IsPortRecord(doc, r) || r.Port() != oldPort)
            return;
        const LineParameters before = ParametersOf(r);
        // A record that already has the target port and settings is neither written nor counted.
        if (before == p && oldPort == newPort)
            return;
        r.SetPort(newPort);
        SetParameters(r, p);
        ++changed;
    });
    return changed;
}

std::optional<std::uint32_t> ParseDottedAddress(const std::string& text)
{
    std::uint32_t address = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (p == end || *p != '.')
                return std::nullopt;
            ++p;
        }
        unsigned value = 0;
        const auto [next, ec] = std::from_chars(p, end, value);
        // from_chars takes no sign or blank for an unsigned value, and the length test refuses
        // more than three digits even if the value is small, such as "0001". Leading zeros within
        // three digits are read as decimal, so "010" is 10.
        if (ec != std::errc{} || next == p || next - p > 3 || value > 255)
            return std::nullopt;
        // Each number pushes the earlier ones up a byte: 1, 2, 3 and 4 end as 0x01020304.
        address = (address << 8) | value;
        p = next;
    }
    // Anything after the fourth number, even a blank, makes the text invalid.
    if (p != end)
        return std::nullopt;
    return address;
}

// An empty result means the choice is accepted. Only the parts switched on are checked, in the
// order start, increment, address, and the first failure is the one reported.
std::optional<RenumberRefusal> CheckRenumber(const RenumberChoice& c)
{
    if (c.renumber) {
        const auto start = Zel::Controls::ParseFieldInteger(c.start);
        if (!start || *start < kStartLow || *start > kStartHigh)
            return RenumberRefusal{
                Zel::Controls::NamedFieldMessage("Start at", Zel::Controls::IntegerRangeMessage(kStartLow, kStartHigh)),
                RenumberField::Start};
        // An increment of 0 would give every system the same port.
        const auto increment = Zel::Controls::ParseFieldInteger(c.increment);
        if (!increment || *increment < 1 || *increment > kStartHigh)
            return RenumberRefusal{
                Zel::Controls::NamedFieldMessage("Increment", Zel::Controls::IntegerRangeMessage(1, kStartHigh)),
                RenumberField::Increment};
    }
    if (c.changeAddresses) {
        const auto address = ParseDottedAddress(c.address);
        // Renumber treats these same two values in a record as an address to leave alone.
        if (!address || *address == 0 || *address == 0xFFFFFFFFu)
            return RenumberRefusal{"Please enter a valid IP address.", RenumberField::Address};
    }
    return std::nullopt;
}

int Renumber(TemplateModel& doc, const RenumberChoice& c)
{
    // Checked again here because the lines below dereference the parsed values without testing
    // them; a refused choice changes nothing.
    if (CheckRenumber(c))
        return 0;
    std::int32_t running = c.renumber ? *Zel::Controls::ParseFieldInteger(c.start) : 0;
    const std::int32_t increment = c.renumber ? *Zel::Controls::ParseFieldInteger(c.increment) : 0;
    const std::uint32_t address = c.changeAddresses ? *ParseDottedAddress(c.address) : 0;
    int changed = 0;
    // The item that used the running number last; none is a value no item index takes.
    constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);
    std::size_t lastRenumbered = kNoItem;
    ForEachSystemRecord(doc, [&](sSysEntry& r, std::size_t item) {
        // A new item takes the next number once the previous one used the running one.
        if (lastRenumbered != kNoItem && lastRenumbered != item) {
            // Advances once per item that used a number, not per record. With start 100 and
            // increment 1, a system with two serial records gets 100 for both, a network system
            // after it uses none, and the next serial system gets 101.
            running += increment;
            lastRenumbered = kNoItem;
        }
        const std::int32_t driver = r.DriverId();
        if (doc.drivers.IsSerialDriver(driver)) {
            // A record without a port keeps it unset, so no two items share a port.
            if (r.Port() <= 0)
                return;
            // Tracks whether any value really differs, so a record that already matches is
            // rewritten but not counted.
            bool touched = false;
            if (c.renumber) {
                touched = touched || r.Port() != running;
                r.SetPort(running);
                lastRenumbered = item;
            }
            if (c.changeParameters) {
                const LineParameters before = ParametersOf(r);
                touched = touched || !(before == c.parameters);
                SetParameters(r, c.parameters);
            }
            changed += touched ? 1 : 0;
        } else if (doc.drivers.IsNetworkDriver(driver) && c.changeAddresses) {
            std::uint8_t* bytes = r.Bytes().data() + sSysEntry::OffIoParams;  // the IP address
            // The bytes hold the first number of the address first, the same order
            // ParseDottedAddress produces, so the two values can be compared directly.
            const std::uint32_t old = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                      (std::uint32_t{bytes[2]} << 8) | bytes[3];
            if (old == 0 || old == 0xFFFFFFFFu || old == address)
                return;
            // The shifts run 24, 16, 8, 0, the reverse of the assembly above.
            for (int i = 0; i < 4; ++i)
                bytes[i] = static_cast<std::uint8_t>(address >> (24 - 8 * i));
            ++changed;
        }
    });
    return changed;
}

std::vector<std::string> LocalAddresses(const std::vector<NetworkAdapterInfo>& adapters)
{
    std::vector<std::string> out;
    for (const NetworkAdapterInfo& a : adapters)
        if (!a.ipAddresses.empty() && a.ipAddresses.front() != "0.0.0.0")
            out.push_back(a.ipAddresses.front());
    std::stable_sort(out.begin(), out.end());
    return out;
}

}  // namespace Zel::SystemEditors
