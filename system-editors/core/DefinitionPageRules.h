#pragma once
// The rules of the system definition page, without widgets: the system type
// list, the buttons per type, which input/output controls a driver shows, the
// serial byte frame, the free serial ports, the other types of a driver, the
// driver defaults, and the checks and writes of its save.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/core/SheetProtocol.h"
#include "systems/drivers/ComboList.h"

class CDriversIO;
class CItemData;
class CItemDataArray;
class CSystemRelations;
struct sSysEntry;

namespace Zel::SystemEditors {

// Driver entries above this value are user-defined drivers: the base
// driver's identifier times 1000 plus a number.
constexpr std::int32_t kUserDefinedDriverEntry = 9999999;
// The driver identifier of an entry value.
std::int32_t BaseDriverId(std::int32_t entryValue);

// One entry of the type list; the separator cannot be chosen.
struct SystemTypeEntry {
    std::string text;
    std::int32_t type = 0;
    int image = -1;
    bool separator = false;
    bool operator==(const SystemTypeEntry&) const = default;
};
inline constexpr const char* kTypeSeparatorText = "-------------------------------------------------";

// The type list: the offered types sorted by name, with the favourites and a
// separator in front when no related systems are pending. Type 18 only while
// `allowTimeSync` (the template has none, or the edited system is that one).
std::vector<SystemTypeEntry> BuildSystemTypeList(const CSystemRelations& relations, bool allowTimeSync);
// True when the template holds a system of type 18 other than the item at `editedIndex`.
bool HasOtherTimeSyncSystem(const CItemDataArray& items, int editedIndex);

// The page's title: "Edit System [name]", "New System" or "New System - Related System [name]".
std::string DefinitionPageTitle(std::int32_t recordType, const std::string& name, bool relatedPending);

// Back, Next and Finish for a system type on the definition page.
Zel::Controls::WizardButtons ButtonsForSystemType(std::int32_t systemType, bool driverHasSettings);

// Which timing rows a system type shows.
struct TimingRows {
    bool updateRate = false;
    bool latency = false;
};
TimingRows TimingRowsForSystemType(std::int32_t systemType);

// What the input/output group shows.
struct IoVisibility {
    std::string groupCaption = "I/O Parameters";
    bool serial = false;  // port, baud rate, data bits, stop bits, parity, byte frame
    bool ipPort = false;
    bool ipAddress = false;
    bool endpoint = false;
    bool systemCombo = false;
    std::string systemLabel;
    bool offsetCombo = false;
    bool updateRate = false;
    bool latency = false;       // the row and its note
    bool timingEnabled = true;  // false while the template holds recorded events
    bool eventDefinitions = false;
    bool controlledSystem = false;
    bool controlCheckVisible = false;
    bool controlCheckEnabled = false;
    bool acquiredBy = false;
    bool observationTime = false;
    bool filter = false;
    bool filterNote = false;
    bool dataOutput = false;
    bool discontinued = false;
    bool operator==(const IoVisibility&) const = default;
};
// `acquiredBy` is the acquired-by code chosen (-1 none), `observationTimeEntries`
// the entries of the observation-time list.
IoVisibility ComputeIoVisibility(const CDriversIO& drivers, std::int32_t driverId, std::int32_t systemType,
                                 std::int32_t acquiredBy, bool filterTicked, bool recordedEvents);

// "10 bits (1.042 ms)", "10.5 bits (1.094 ms)", or "N/A" without a port or baud rate.
std::string FormatByteFrame(bool serial, std::int32_t port, std::int32_t baudRate, std::int32_t dataBits,
                            std::int32_t stopBitsCode, std::int32_t parityCode);

// The acquired-by list, and the observation-time list for the driver's
// time-tag bits (the external time tag only when `externalOffered`).
ComboList AcquiredByList();
ComboList ObservationTimeList(std::int32_t timeTagBits, bool externalOffered);
// The entry chosen when the acquired-by choice changes: 4, else 2, else 1 (-1 none).
std::int32_t ObservationTimeAfterAcquiredByChange(const ComboList& list);
ComboList DataOutputList();

// The serial ports offered for a driver: `computerPorts` without 0 and
// without the ports of systems whose driver runs another executable with
// other arguments (a system on `editedPort` never blocks it).
std::vector<std::int32_t> FreeSerialPorts(const std::vector<std::int32_t>& computerPorts, const CItemDataArray& items,
                                          const CDriversIO& drivers, std::int32_t driverId, std::int32_t editedPort);

// The text listing the other system types the driver's executable serves; empty when none.
std::string OtherSystemTypesText(const CDriversIO& drivers, std::int32_t driverId);

// The values the page edits.
struct DefinitionValues {
    std::string name;
    std::int32_t type = -1;         // -1 no entry chosen
    std::int32_t driverEntry = -1;  // the driver entry's value; -1 none
    std::string eventFile;          // type 28: the chosen event definition file
    // Serial selections, -1 for none.
    std::int32_t port = -1, baudRate = -1, dataBits = -1, stopBits = -1, parity = -1;
    std::int32_t ipPort = 0;
    std::array<std::uint8_t, 4> ipAddress{};
    std::string endpoint;
    std::int32_t sourceSystem = -1;  // the system combo's item data
    std::int32_t offsetObservation = -1;
    bool filter = false;
    float updateRate = 0.0f;
    float latency = 0.0f;
    float carried = 0.0f;  // offset 36, carried unchanged
    bool observationTimeShown = false;
    std::int32_t observationTime = 0;
    std::int32_t acquiredBy = 0;
    std::int32_t controlledSystem = -1;
    bool controlFromVelmo = false;
    std::int32_t dataOutput = 0;
};

// Loads the values of a stored record (its I/O fields for its driver's kind).
DefinitionValues LoadDefinitionValues(const sSysEntry& record, const CDriversIO& drivers);

// Applies the driver's catalogue defaults to `values` (see the page); true
// when at least one applied. `freeInstance` is the next free instance number
// for network drivers of kind 5 without a port default. `readDefinitionEndpoint`
// gives the "Endpoint" of the definition file, when there is one.
bool ApplyDriverDefaults(DefinitionValues& values, const CDriversIO& drivers, std::int32_t driverId,
                         std::int32_t freeInstance, const std::vector<std::int32_t>& offeredBaudRates,
                         const std::optional<std::string>& definitionEndpoint);

// Fills the serial selections still unset (-1) after the driver's own
// defaults: the first offered port, 9600 baud (else the first offered rate),
// 8 data bits, one stop bit, no parity. True when one was filled.
bool ApplySerialDefaults(DefinitionValues& values, const std::vector<std::int32_t>& offeredPorts,
                         const std::vector<std::int32_t>& offeredBaudRates);

// An unset serial field: its name as the page labels it and its control.
struct UnsetField {
    std::string name;
    std::string control;
    bool operator==(const UnsetField&) const = default;
};
// The serial fields a serial driver's system would be saved without, in page order.
std::vector<UnsetField> UnsetSerialFields(const DefinitionValues& values);
// The question asked before such a system is saved, naming the fields.
std::string UnsetSerialFieldsQuestion(const std::vector<UnsetField>& fields);

// A failed check: the message and the control (object name) that gets the focus.
struct DefinitionFailure {
    std::string message;
    std::string control;
};

// What follows the refusal of an eventing system without an event definition file
// when none is offered: what such a file is and the folders it is read from.
std::string EventDefinitionFilesHint(const std::vector<std::string>& folders);
// The folders the user may put event definition files in, in search order.
std::vector<std::string> UserEventDefinitionFolders();

// The first check the values fail (name, type, driver, time tagging, event file), none when they pass.
std::optional<DefinitionFailure> CheckDefinitionValues(const DefinitionValues& values, const IoVisibility& shown);

// The question before a stored system's type is changed: what goes with the
// old type (its driver, port, baud rate and update rate as they are, which the
// new type's driver sets again, and the type's parameters), then "Change the type?".
std::string TypeChangeQuestion(const std::string& from, const std::string& to, const DefinitionValues& current);

// The outcome of a save.
struct DefinitionSaveResult {
    std::optional<DefinitionFailure> failure;
    bool userDefinedDriver = false;
    std::int32_t driverId = 0;
    bool itemsCleared = false;   // the type changed: the sub-items go
    bool baslerWarning = false;  // the camera runtime note is due
};

// Checks the values and, when they pass, writes them into the item's record
// and blocks. Nothing changes when a check fails. `ioVisible` is what the page
// showed (the update rate of type 15, the observation-time list).
DefinitionSaveResult SaveDefinitionValues(const DefinitionValues& values, CItemData& item, std::int32_t systemId,
                                          const CDriversIO& drivers, const IoVisibility& shown);

// The name and text limits of the record.
inline constexpr std::size_t kSystemNameBytes = 75;
inline constexpr std::size_t kSystemTextBytes = 260;

}  // namespace Zel::SystemEditors
