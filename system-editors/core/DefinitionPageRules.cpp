/*
 * Decides what the system definition page offers, shows, defaults, checks and stores. A record is
 * loaded into DefinitionValues, driver and serial defaults may adjust them, and
 * SaveDefinitionValues checks them and writes them to the item. CDriversIO supplies the driver
 * facts that steer these steps, above all whether a driver is serial or network and, for network,
 * its winsocket switch. Loading and saving must branch on these facts alike, because the record
 * reuses the same fields for different settings. The IoVisibility passed to the check and the save
 * has to match the values, since hidden inputs are skipped or stored as neutral values.
 */
#include "system-editors/core/DefinitionPageRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "controls/core/SheetFields.h"
#include "database/codesets/TypeCodes.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/items/ItemData.h"
#include "database/items/ItemSearch.h"
#include "database/items/SystemRelations.h"
#include "document/BlockRecords.h"
#include "foundation/settings/ProductFolders.h"
#include "systems/drivers/ComPorts.h"
#include "systems/drivers/DriversIO.h"

namespace Zel::SystemEditors {

namespace {

constexpr std::int32_t kDeviceControl = Zel::Codecs::DeviceControlRecord::kId;

// An entry above the limit carries its driver id in the thousands, so integer division recovers
// it: 45003, if above the limit, gives 45. Entries up to the limit are driver ids already.
std::int32_t Reduce(std::int32_t v) { return v > kUserDefinedDriverEntry ? v / 1000 : v; }

bool IsOneOf(std::int32_t v, std::initializer_list<std::int32_t> set)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

// The presence block of a system type: type, length and its words.
struct PresenceBlock {
    // 0 means that the system type has no such block, and SaveDefinitionValues then adds none.
    std::int32_t block = 0;
    std::size_t length = 0;
};

// The record size chosen here has to belong to the record type that PresenceContent writes for the
// same system type, so a new case usually needs a change in both.
PresenceBlock PresenceBlockOf(std::int32_t systemType)
{
    using namespace Zel::Codecs;
    switch (systemType) {
    case 19: return {143, SystemPresenceRecord::kSize};
    case 21: return {147, SystemPresenceRecord::kSize};
    case 25: return {155, SystemPresenceRecord::kSize};
    case 28: return {EventingRecord::kId, EventingRecord::kSize};
    case 32:
    case 33: return {ArpaRecord::kId, ArpaRecord::kSize};
    case 34: return {187, SystemPresenceRecord::kSize};
    case 44: return {ProfilerRecord::kId, ProfilerRecord::kSize};
    case 45: return {AdcpRecord::kId, AdcpRecord::kSize};
    default: return {};
    }
}

std::vector<std::uint8_t> PresenceContent(std::int32_t systemType, std::size_t length, std::int32_t systemId,
                                          const CDriversIO& drivers, std::int32_t driverId)
{
    using namespace Zel::Codecs;
    // Zero-filled to the block's length, so bytes that the record does not write are 0.
    std::vector<std::uint8_t> data(length);
    switch (systemType) {
    case 28: {
        EventingRecord r;
        r.created = 1;
        r.systemId = systemId;
        subblockfields::Put(data, r);
        break;
    }
    case 44: {
        ProfilerRecord r;
        r.created = 1;
        r.systemId = systemId;
        subblockfields::Put(data, r);
        break;
    }
    case 32:
    case 33: {
        ArpaRecord r;
        r.systemId = systemId;
        r.objectId = -1;
        subblockfields::Put(data, r);
        break;
    }
    case 45: {
        AdcpRecord r;
        r.systemId = systemId;
        r.objectId = -1;
        // A 16-bit value widened to 32 bits.
        r.maxCells = static_cast<std::int16_t>(drivers.GetMaximumNumberOfBeams(driverId));
        subblockfields::Put(data, r);
        break;
    }
    // Serves types 19, 21, 25 and 34, whose blocks hold just the system id from here.
    default: {
        SystemPresenceRecord r;
        r.systemId = systemId;
        subblockfields::Put(data, r);
        break;
    }
    }
    return data;
}

}  // namespace

std::int32_t BaseDriverId(std::int32_t entryValue) { return Reduce(entryValue); }

bool HasOtherTimeSyncSystem(const CItemDataArray& items, int editedIndex)
{
    // The edited item is passed over so that a time sync system does not block itself. A negative
    // index excludes nothing, which suits a new system.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (static_cast<int>(i) != editedIndex && items[i].IsSystemItem() && items[i].sys.SystemType() == 18)
            return true;
    return false;
}

std::vector<SystemTypeEntry> BuildSystemTypeList(const CSystemRelations& relations, bool allowTimeSync)
{
    static constexpr std::int32_t kCandidates[] = {18, 5,  3,  12, 11, 13, 10, 24, 2,  31, 30, 22,
                                                   34, 1,  20, 26, 27, 35, 15, 17, 32, 33, 21, 28,
                                                   19, 23, 36, 29, 40, 42, 37, 38, 39, 44, 45};
    // Without related systems every type is offered; with them, only types that still have a free
    // slot in the relation.
    const bool noRelations = relations.related.empty();
    auto offered = [&](std::int32_t t) {
        if (t == 18 && !allowTimeSync)
            return false;
        return noRelations || relations.HasFreeSlotOfType(t);
    };
    std::vector<SystemTypeEntry> entries;
    for (std::int32_t t : kCandidates)
        if (offered(t))
            entries.push_back({GetSystemTypeName(t), t, t + 40, false});
    // Sorted by the shown text, so the order of the candidates above matters only between equal
    // texts.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SystemTypeEntry& a, const SystemTypeEntry& b) { return a.text < b.text; });
    if (!noRelations)
        return entries;
    // The free choice gets a short list on top, so these five types appear twice, above and below
    // the separator. Both lists go through the same test, which keeps type 18 out of both when
    // time sync is not allowed.
    std::vector<SystemTypeEntry> list;
    for (std::int32_t t : {12, 5, 3, 20, 18})
        if (offered(t))
            list.push_back({GetSystemTypeName(t), t, t + 40, false});
    // The separator's type of -1 is one that CheckDefinitionValues refuses, so it cannot be saved
    // as a system type.
    list.push_back({kTypeSeparatorText, -1, -1, true});
    list.insert(list.end(), entries.begin(), entries.end());
    return list;
}

std::string DefinitionPageTitle(std::int32_t recordType, const std::string& name, bool relatedPending)
{
    // Tested first, so a pending related system decides the title even when a record type is
    // given.
    if (relatedPending)
        return "New System - Related System [" + name + "]";
    if (recordType > 0)
        return "Edit System [" + name + "]";
    return "New System";
}

Zel::Controls::WizardButtons ButtonsForSystemType(std::int32_t systemType, bool driverHasSettings)
{
    if (IsOneOf(systemType, {19, 21, 25, 28, 32, 34}))
        return {false, false, true};
    // The one type here whose buttons depend on the driver as well.
    if (systemType == 15)
        return driverHasSettings ? Zel::Controls::WizardButtons{false, true, false}
                                 : Zel::Controls::WizardButtons{false, false, true};
    return {false, true, false};
}

// These rows are a starting point that ComputeIoVisibility applies in full to serial drivers only;
// network drivers and controlled systems follow rules of their own there.
TimingRows TimingRowsForSystemType(std::int32_t systemType)
{
    if (systemType == 2)
        return {false, true};
    if (IsOneOf(systemType, {13, 17, 18, 21}))
        return {false, false};
    if (IsOneOf(systemType, {15, 22, 32, 33, 34, 44}))
        return {true, false};
    return {true, true};
}

IoVisibility ComputeIoVisibility(const CDriversIO& drivers, std::int32_t driverId, std::int32_t systemType,
                                 std::int32_t acquiredBy, bool filterTicked, bool recordedEvents)
{
    IoVisibility v;
    const std::int32_t control = drivers.GetDeviceControl(driverId);
    // Control 2 shows the check box locked, while control 3 lets the user change it. Control 1
    // shows a controlled system instead, further down.
    v.controlCheckEnabled = control == 3;
    v.controlCheckVisible = driverId >= 1 && (control == 2 || control == 3);
    // The time choice appears only after an acquiring source above 0 is picked, since source 0
    // adds no time tags.
    if (drivers.GetTimeTagSupportFlags(driverId) != 0) {
        v.acquiredBy = true;
        v.observationTime = acquiredBy > 0;
    }
    const TimingRows rows = TimingRowsForSystemType(systemType);
    if (drivers.IsSerialDriver(driverId)) {
        v.groupCaption = "I/O Parameters";
        v.serial = true;
        v.updateRate = rows.updateRate;
        v.latency = rows.latency;
    } else if (drivers.IsNetworkDriver(driverId)) {
        // The switch decides which inputs a network driver has: 7 uses an endpoint in place of
        // port and address, and 0 shows no port.
        const std::int32_t kind = drivers.GetWinsocketSwitch(driverId);
        if (kind == 7) {
            v.groupCaption = "EndPoint Settings";
            v.endpoint = true;
        } else {
            v.groupCaption = "Socket Settings";
            v.ipPort = kind != 0;
            switch (kind) {
            case 1:
                v.ipAddress = true;
                v.updateRate = true;
                break;
            case 2:
                v.systemLabel = "Output system:";
                v.systemCombo = true;
                break;
            case 5:
                v.systemLabel = "Cloned system:";
                v.systemCombo = true;
                // An offset observation is offered only when the cloned system is of type 5, the
                // same type for which SaveDefinitionValues stores one.
                v.offsetCombo = systemType == 5;
                break;
            case 6:
                v.filter = true;
                // The address is needed only to filter by source, so it appears once the filter is
                // ticked.
                v.ipAddress = filterTicked;
                v.filterNote = filterTicked;
                break;
            default: break;
            }
        }
        // For network drivers the driver alone decides on the latency input; the type's latency
        // row is not used.
        v.latency = drivers.GetShowUdpLatencyInput(driverId);
    } else {
        if (drivers.IsDriverTypeZero(driverId) && (systemType == 15 || systemType == 22) &&
            drivers.GetWinsocketSwitch(driverId) == 4)
            v.updateRate = true;
        else if (systemType == 28)
            v.eventDefinitions = true;
    }
    // Repeated outside the branches so that type 28 shows its event definitions with serial and
    // network drivers too.
    if (systemType == 28)
        v.eventDefinitions = true;
    // Has to follow the branches above, which may have turned the update rate on.
    if (control == 1) {
        v.controlledSystem = true;
        v.updateRate = false;
    }
    v.dataOutput = drivers.CanOutputData(driverId);
    v.discontinued = (drivers.GetDriverStatus(driverId) & 1) != 0;
    // Recorded events lock the timing inputs but do not hide them.
    v.timingEnabled = !recordedEvents;
    return v;
}

std::string FormatByteFrame(bool serial, std::int32_t port, std::int32_t baudRate, std::int32_t dataBits,
                            std::int32_t stopBitsCode, std::int32_t parityCode)
{
    if (!serial || port <= 0 || baudRate <= 0)
        return "N/A";
    // One start bit is added to the data bits. Stop code 0 counts 1 bit, code 1 counts 1.5 and
    // code 2 counts 2; parity codes 1 to 4 add one bit more.
    double bits = dataBits + 1.0;
    bits += stopBitsCode == 1 ? 1.5 : stopBitsCode == 2 ? 2.0 : 1.0;
    if (parityCode >= 1 && parityCode <= 4)
        bits += 1.0;
    const double ms = 1000.0 / baudRate * bits;
    char text[64];
    // At 9600 baud with 8 data bits, stop code 0 and no parity this gives "10 bits (1.042 ms)". A
    // decimal is shown only for a fractional count: stop code 1 gives "10.5 bits (1.094 ms)".
    std::snprintf(text, sizeof text, bits != std::floor(bits) ? "%.1lf bits (%.3lf ms)" : "%.0lf bits (%.3lf ms)", bits,
                  ms);
    return text;
}

ComboList AcquiredByList()
{
    return {{"[Directly into Velmo] (No additional time tags)", 0},
            {"Teledyne Benthos C3D (Time Tagged)", 1},
            {"Teledyne Odom Hydrographic ES3 (Time Tagged)", 2},
            {"Teledyne Odom Hydrographic MB1 (Time Tagged)", 3},
            {"Tritech Gemini (framed message)", 4},
            {"Reson Remote IO (Time Tagged)", 5},
            {"CEE HydroSystems CEESCOPE POS (Time Tagged)", 6}};
}

ComboList ObservationTimeList(std::int32_t timeTagBits, bool externalOffered)
{
    // Each item's data equals the bit that offers it. Bits 5 give the items 1 and 4, or item 1
    // alone when the external tag is not offered.
    ComboList list;
    if (timeTagBits & 1)
        list.push_back({"I/O arrival time", 1});
    if (timeTagBits & 2)
        list.push_back({"Decoded from data (PPS)", 2});
    if (externalOffered && (timeTagBits & 4))
        list.push_back({"3rd Party Time tag", 4});
    return list;
}

std::int32_t ObservationTimeAfterAcquiredByChange(const ComboList& list)
{
    // Tries the external tag first, then the time decoded from the data, then the arrival time. An
    // empty list gives -1, which CheckDefinitionValues refuses while the input is shown.
    for (std::int32_t wanted : {4, 2, 1})
        for (const ComboItem& item : list)
            if (item.data == wanted)
                return wanted;
    return -1;
}

ComboList DataOutputList() { return {{"Enabled", 1}, {"Disabled", 2}, {"Redundancy based", 0}}; }

std::vector<std::int32_t> FreeSerialPorts(const std::vector<std::int32_t>& computerPorts, const CItemDataArray& items,
                                          const CDriversIO& drivers, std::int32_t driverId, std::int32_t editedPort)
{
    // The set sorts the ports and drops duplicates; port 0 is removed because it stands for no
    // port.
    std::set<std::int32_t> ports(computerPorts.begin(), computerPorts.end());
    ports.erase(0);
    const std::string own = drivers.GetExecutableAndArguments(driverId);
    auto drop = [&](const sSysEntry& entry) {
        const std::int32_t entryDriver = entry.DriverId();
        if (!drivers.IsSerialDriver(entryDriver))
            return;
        // Two cases keep a port on offer: a driver with the same executable and arguments may
        // share it, and the edited system must still find its own port in the list.
        if (drivers.GetExecutableAndArguments(entryDriver) == own || entry.Port() == editedPort)
            return;
        ports.erase(entry.Port());
    };
    for (const sItemData& item : items) {
        if (item.type != typeObjectSystem && item.type != typeSystem)
            continue;
        // An item with a list of entries is judged by that list alone; its single record counts
        // only when the list is absent or empty.
        if (item.sysEntries && !item.sysEntries->empty())
            for (const sSysEntry& entry : *item.sysEntries)
                drop(entry);
        else
            drop(item.sys);
    }
    return {ports.begin(), ports.end()};
}

std::string OtherSystemTypesText(const CDriversIO& drivers, std::int32_t driverId)
{
    const std::vector<std::int32_t> others = drivers.FindDriversWithSameExecutable(driverId);
    if (others.empty())
        return {};
    std::string text = "The driver \"" + drivers.GetDescription(driverId) + "\" with executable \"" +
                       drivers.GetExecutableName(driverId) + "\" also supports the following system types:\n\n";
    for (std::int32_t other : others) {
        std::string typeName = GetSystemTypeName(SystemTypeOfDriver(other));
        // Pads to 30 characters so that the descriptions line up; longer names are kept whole.
        if (typeName.size() < 30)
            typeName.resize(30, ' ');
        text += typeName + "\t\"" + drivers.GetDescription(other) + "\"\n";
    }
    return text;
}

// Leaves driverEntry, eventFile and controlFromVelmo at their defaults, so the caller has to fill
// them before the values are checked and saved. Settings of the other connection kinds keep their
// defaults too.
DefinitionValues LoadDefinitionValues(const sSysEntry& record, const CDriversIO& drivers)
{
    DefinitionValues v;
    const std::int32_t driverId = record.DriverId();
    v.name = record.Name();
    v.type = record.SystemType();
    v.acquiredBy = record.AcquiredBy();
    v.observationTime = record.ObservationTime();
    if (drivers.IsSerialDriver(driverId)) {
        v.port = record.Port();
        v.baudRate = record.IoParam(0);
        v.dataBits = record.IoParam(1);
        v.stopBits = record.IoParam(2);
        v.parity = record.IoParam(3);
    } else if (drivers.IsNetworkDriver(driverId)) {
        const std::int32_t kind = drivers.GetWinsocketSwitch(driverId);
        if (kind == 7) {
            v.endpoint = record.Text2();
        } else {
            v.filter = record.bytes[sSysEntry::OffFilterSourceIp] == 1;
            v.ipPort = record.Port();
            for (std::size_t k = 0; k < 4; ++k)
                v.ipAddress[k] = record.bytes[sSysEntry::OffIoParams + k];
            // For a serial driver the same two parameters hold the stop bits and the parity, which
            // is why the branch on the driver must come first.
            v.sourceSystem = record.IoParam(2);
            v.offsetObservation = record.IoParam(3);
        }
    }
    v.updateRate = record.UpdateRate();
    v.latency = record.Latency();
    v.carried = record.Carried();
    v.controlledSystem = record.ControlledSystem();
    v.dataOutput = record.DataOutput();
    return v;
}

// The result tells whether the driver itself supplied a default. A free instance or the endpoint
// of a definition changes the values without counting as one.
bool ApplyDriverDefaults(DefinitionValues& values, const CDriversIO& drivers, std::int32_t driverId,
                         std::int32_t freeInstance, const std::vector<std::int32_t>& offeredBaudRates,
                         const std::optional<std::string>& definitionEndpoint)
{
    bool applied = false;
    const bool serial = drivers.IsSerialDriver(driverId);
    const bool network = drivers.IsNetworkDriver(driverId);
    if (const auto ip = drivers.GetIpAddress(driverId)) {
        applied = true;
        if (network) {
            std::array<std::uint8_t, 4> parts{};
            std::size_t at = 0;
            // Parts missing at the end stay 0, and a part out of range becomes 0 without stopping
            // the rest: "10.0.300" gives 10.0.0.0.
            for (int k = 0; k < 4; ++k) {
                const std::size_t dot = ip->find('.', at);
                const std::string part = ip->substr(at, dot == std::string::npos ? std::string::npos : dot - at);
                // A part that is no number in 0..255 counts as 0, never as a wrapped value.
                const auto n = Zel::Controls::ParseFieldInteger(part);
                parts[static_cast<std::size_t>(k)] = n && *n >= 0 && *n <= 255 ? static_cast<std::uint8_t>(*n) : 0;
                if (dot == std::string::npos)
                    break;
                at = dot + 1;
            }
            values.ipAddress = parts;
        }
    }
    if (const auto port = drivers.GetPortNumber(driverId)) {
        applied = true;
        if (serial)
            values.port = *port;
        else if (network)
            values.ipPort = *port;
    } else if (network && drivers.GetWinsocketSwitch(driverId) == 5) {
        // A driver with switch 5 that names no port of its own gets the free instance number in
        // the port field, and the offset choice starts again at 0.
        values.ipPort = freeInstance;
        values.offsetObservation = 0;
    }
    if (const auto baud = drivers.GetBaudRate(driverId)) {
        applied = true;
        if (serial) {
            const bool offered =
                std::find(offeredBaudRates.begin(), offeredBaudRates.end(), *baud) != offeredBaudRates.end();
            // A rate that the page does not offer could not be shown in its list, so 9600 takes
            // its place.
            values.baudRate = offered ? *baud : 9600;
        }
    }
    if (const auto rate = drivers.GetMaximumUpdateRate(driverId)) {
        applied = true;
        values.updateRate = static_cast<float>(*rate);
    }
    if (const auto endpoint = drivers.GetEndpoint(driverId)) {
        applied = true;
        values.endpoint = *endpoint;
    }
    // The definition's endpoint wins over the driver's, but only where an endpoint is in use at
    // all.
    if (!values.endpoint.empty() && definitionEndpoint)
        values.endpoint = *definitionEndpoint;
    return applied;
}

bool ApplySerialDefaults(DefinitionValues& values, const std::vector<std::int32_t>& offeredPorts,
                         const std::vector<std::int32_t>& offeredBaudRates)
{
    bool applied = false;
    // Fills only fields that are still negative, so settings already made survive. A negative
    // default means there is nothing to offer and leaves the field unset.
    auto fill = [&applied](std::int32_t& field, std::int32_t value) {
        if (field >= 0 || value < 0)
            return;
        field = value;
        applied = true;
    };
    fill(values.port, offeredPorts.empty() ? -1 : offeredPorts.front());
    const bool has9600 = std::find(offeredBaudRates.begin(), offeredBaudRates.end(), 9600) != offeredBaudRates.end();
    // Prefers 9600, then the first offered rate; with no rates offered the field stays unset and
    // UnsetSerialFields reports it.
    fill(values.baudRate, has9600 ? 9600 : offeredBaudRates.empty() ? -1 : offeredBaudRates.front());
    fill(values.dataBits, 8);
    fill(values.stopBits, 0);
    fill(values.parity, 0);
    return applied;
}

std::vector<UnsetField> UnsetSerialFields(const DefinitionValues& values)
{
    std::vector<UnsetField> unset;
    if (values.port <= 0)
        unset.push_back({"Port", "port"});
    if (values.baudRate <= 0)
        unset.push_back({"Baud rate", "baudRate"});
    if (values.dataBits <= 0)
        unset.push_back({"Data bits", "dataBits"});
    // Stop bits and parity are codes in which 0 is a valid choice, so only a negative value is
    // unset. Port, baud rate and data bits have to be above 0.
    if (values.stopBits < 0)
        unset.push_back({"Stop bits", "stopBits"});
    if (values.parity < 0)
        unset.push_back({"Parity", "parity"});
    return unset;
}

std::string UnsetSerialFieldsQuestion(const std::vector<UnsetField>& fields)
{
    std::string names;
    // Joins the names as a sentence does: three fields read "Port, Baud rate and Parity are not
    // set", one reads "Parity is not set". The list must not be empty, or the sentence has no
    // subject.
    for (std::size_t i = 0; i < fields.size(); ++i)
        names += (i == 0 ? "" : i + 1 == fields.size() ? " and " : ", ") + fields[i].name;
    return names + (fields.size() == 1 ? " is" : " are") +
           " not set.\n\nOnline acquisition needs every serial setting; they can be set later with "
           "Options > Change Port I/O Parameters.\n\nSave the system anyway?";
}

namespace {

// The name without trailing blanks and tabs.
std::string TrimmedName(std::string name)
{
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    return name;
}

}  // namespace

std::string EventDefinitionFilesHint(const std::vector<std::string>& folders)
{
    std::string text =
        "\n\nNo event definition file was found. An event definition file describes the events and their "
        "classes (an .ini file with an [EventInfo] section, or an eventing .XML file); the suite's driver "
        "installation brings them, and one may be copied into";
    text += folders.size() == 1 ? " this folder:" : " one of these folders:";
    for (const std::string& folder : folders)
        text += "\n" + folder;
    return text + "\nThen come back to this page to choose it.";
}

std::vector<std::string> UserEventDefinitionFolders()
{
    // The user's own eventing and input definition folders (data folder kinds 13 and 4).
    std::vector<std::string> folders;
    for (const std::int32_t kind : {13, 4}) {
        std::string path;
        GetDataFolderPath(kind, "", path, false, false);
        if (!path.empty())
            folders.push_back(path);
    }
    return folders;
}

// Reports the first problem only. The second text of a failure names the field concerned, and an
// empty result means the values can be saved.
std::optional<DefinitionFailure> CheckDefinitionValues(const DefinitionValues& values, const IoVisibility& shown)
{
    // Uses the trimmed name, the form that is stored, so a name of blanks counts as empty.
    if (TrimmedName(values.name).empty())
        return DefinitionFailure{"Please enter a name", "name"};
    if (values.type < 0)
        return DefinitionFailure{"Please select a valid system type", "type"};
    if (values.driverEntry == -1)
        return DefinitionFailure{"Please select a valid driver", "driver"};
    // Checked only while the input is shown, as the user could not correct a hidden one.
    if (shown.observationTime && values.observationTime == -1)
        return DefinitionFailure{"Please select a valid time tagging option", "observationTime"};
    if (values.type == 28 && values.eventFile.empty())
        return DefinitionFailure{"Please select a valid event definition file", "eventDefinitions"};
    return std::nullopt;
}

DefinitionSaveResult SaveDefinitionValues(const DefinitionValues& values, CItemData& item, std::int32_t systemId,
                                          const CDriversIO& drivers, const IoVisibility& shown)
{
    DefinitionSaveResult result;
    // On a failure the function returns before it touches the item, so the page can stay open with
    // the old record intact.
    if ((result.failure = CheckDefinitionValues(values, shown)))
        return result;
    std::int32_t observationTime = 0, acquiredBy = 0;
    // When the time input is hidden both values are stored as 0, whatever the page still holds
    // from an earlier driver.
    if (shown.observationTime) {
        observationTime = values.observationTime;
        acquiredBy = values.acquiredBy;
    }

    // The record is edited as a copy and put back at the end, whereas blocks go straight into the
    // item. The previous type and driver have to be read before the setters below replace them.
    sSysEntry record = item.Record().sys;
    const std::int32_t previousType = record.SystemType();
    const std::int32_t previousDriver = record.DriverId();
    const std::int32_t driverId = Reduce(values.driverEntry);
    result.driverId = driverId;
    // Set only when the save switches to this driver, so saving the same system again does not
    // raise the warning.
    result.baslerWarning = drivers.GetExecutableName(driverId) == "DrvBaslerCameraUI" &&
                           drivers.GetExecutableName(previousDriver) != "DrvBaslerCameraUI";

    // The text is the event file for type 28, or else the mapped text of a user-defined entry. For
    // other systems it stays empty, which clears a text left by an earlier choice.
    std::string definition;
    if (values.type == 28) {
        definition = values.eventFile;
    } else if (values.driverEntry > kUserDefinedDriverEntry) {
        definition = drivers.LookupMappedText(values.driverEntry);
        result.userDefinedDriver = true;
    }
    const bool network = drivers.IsNetworkDriver(driverId);
    float latency = values.latency;
    // A latency that the page does not show must not act unseen, so it is reset; type 18 keeps its
    // value.
    if (network && !drivers.GetShowUdpLatencyInput(driverId) && values.type != 18)
        latency = 0.0f;
    float updateRate = values.updateRate;
    // Type 15 needs a positive rate wherever the rate can be entered: 0 is stored as 1.
    if (values.type == 15 && shown.updateRate && updateRate <= 0.0f)
        updateRate = 1.0f;

    // A new record is empty and needs its header before the first setter writes a field.
    if (record.Size() == 0)
        record.StampHeader();
    record.SetText1(Zel::Controls::CutToFieldBytes(definition, kSystemTextBytes));
    record.SetName(Zel::Controls::CutToFieldBytes(TrimmedName(values.name), kSystemNameBytes));
    record.SetSystemType(values.type);
    record.SetObservationTime(observationTime);
    record.SetUpdateRate(updateRate);
    record.SetLatency(latency);
    record.SetCarried(values.carried);
    record.SetDriverId(driverId);
    // A missing choice of -1 is stored as 0, the direct input without additional time tags.
    record.SetAcquiredBy(std::max(acquiredBy, 0));
    record.SetSystemId(systemId);
    record.SetSlotCount(drivers.GetNumberOfSlots(driverId));

    if (drivers.IsSerialDriver(driverId)) {
        // A negative value means unset and keeps what the record held, so serial settings may be
        // completed later.
        if (values.port >= 0)
            record.SetPort(values.port);
        if (values.baudRate >= 0)
            record.SetBaudRate(values.baudRate);
        if (values.dataBits >= 0)
            record.SetDataBits(values.dataBits);
        if (values.stopBits >= 0)
            record.SetStopBits(values.stopBits);
        if (values.parity >= 0)
            record.SetParity(values.parity);
    } else if (network) {
        const std::int32_t kind = drivers.GetWinsocketSwitch(driverId);
        if (kind == 7) {
            record.SetText2(Zel::Controls::CutToFieldBytes(values.endpoint, kSystemTextBytes));
        } else {
            // The filter byte has a meaning only for switch 6; other network drivers leave it as
            // it was.
            if (kind == 6)
                record.bytes[sSysEntry::OffFilterSourceIp] = values.filter ? 1 : 0;
            record.SetPort(values.ipPort);
            for (std::size_t k = 0; k < 4; ++k)
                record.bytes[sSysEntry::OffIoParams + k] = values.ipAddress[k];
        }
        record.SetSourceSystem(std::max(values.sourceSystem, 0));
        // -1 stands for no offset observation. Only type 5 with a positive choice stores one.
        std::int32_t offset = -1;
        if (values.type == 5 && values.offsetObservation > 0)
            offset = values.offsetObservation;
        record.SetOffsetObservation(offset);
    }

    // Only reports the change; the items of the old type are not removed here.
    result.itemsCleared = values.type != previousType;

    // Added once only: a block that is already there is kept with its content when the system is
    // saved again.
    if (const PresenceBlock presence = PresenceBlockOf(values.type);
        presence.block != 0 && item.CountBlocks(presence.block) == 0) {
        const auto data = PresenceContent(values.type, presence.length, systemId, drivers, driverId);
        item.AddBlock(presence.block, data.data(), static_cast<std::int32_t>(data.size()));
    }
    const std::int32_t control = drivers.GetDeviceControl(driverId);
    // Other control values leave a device control block that is already present untouched.
    if (control >= 1 && control <= 3) {
        std::array<std::uint8_t, Zel::Codecs::DeviceControlRecord::kSize> block{};
        Zel::Codecs::DeviceControlRecord r;
        r.systemId = systemId;
        // Control 3 follows the user's tick, while 1 and 2 are controlled in any case.
        r.controlled = control == 3 ? (values.controlFromVelmo ? 1 : 0) : 1;
        subblockfields::Put(block, r);
        // One block of the known size: an older one of whatever length is replaced.
        item.DeleteBlocksOfType(kDeviceControl);
        item.AddBlock(kDeviceControl, block.data(), static_cast<std::int32_t>(block.size()));
        if (control == 1)
            record.SetControlledSystem(values.controlledSystem);
    }
    if (drivers.CanOutputData(driverId))
        record.SetDataOutput(values.dataOutput);

    // Comes last because the controlled system and the data output are still set on the copy
    // above.
    item.Record().sys = record;
    return result;
}

std::string TypeChangeQuestion(const std::string& from, const std::string& to, const DefinitionValues& current)
{
    std::string now;
    // Puts a comma before each part but the first. Parts without a positive value are skipped:
    // with only the baud rate set the text reads "(now: 9600 baud)", and with none the bracket is
    // left out.
    const auto add = [&](const std::string& part) { now += (now.empty() ? "" : ", ") + part; };
    if (current.port > 0)
        add("port " + ComPortLabel(static_cast<std::uint32_t>(current.port)));
    if (current.baudRate > 0)
        add(std::to_string(current.baudRate) + " baud");
    if (current.updateRate > 0.0f)
        add("update rate " + Zel::Controls::FormatFieldReal(current.updateRate, 1, true) + " s");
    return "Changing the type from \"" + from + "\" to \"" + to +
           "\" gives the system a driver of the new type with that driver's settings" +
           (now.empty() ? std::string() : " (now: " + now + ")") +
           ", and removes what belongs to the old type: its nodes, object, standard deviations and other "
           "parameters.\n\nChange the type?";
}

}  // namespace Zel::SystemEditors
