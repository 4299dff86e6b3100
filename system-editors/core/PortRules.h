#pragma once
// The port commands' rules, free of Qt: the serial systems of one COM port
// moved to another with new line parameters, and all ports renumbered (with
// one set of line parameters and one IP address for the network systems).
//
// Port records: the system records of the system items whose driver reads a
// serial port and whose port is set, visited in item order, inside an item
// its further entries first and its own record last.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/settings/NetworkUtils.h"

struct TemplateModel;

namespace Zel::SystemEditors {

// Baud rate, data bits, stop bits code, parity code; -1 not set.
struct LineParameters {
    std::int32_t baud = -1, dataBits = -1, stopBits = -1, parity = -1;
    bool operator==(const LineParameters&) const = default;
};

// The distinct ports of the port records, ascending.
std::vector<std::int32_t> UsedSerialPorts(const TemplateModel& doc);
// Takes the parameters of the port records of `port` of the first item that
// has one (its own record winning over its entries); false when none has.
bool FindPortParameters(const TemplateModel& doc, std::int32_t port, LineParameters& parameters);
// 9600 baud, 8 data bits, one stop bit, no parity where not set.
void FillDefaultParameters(LineParameters& parameters);
// What moving `oldPort` to `newPort` at `parameters` (defaults where not set)
// changes, as a question: each system moved with its settings before and
// after, and the systems already on the new port, which then share it;
// empty when nothing changes.
std::string PortMoveQuestion(const TemplateModel& doc, std::int32_t oldPort, std::int32_t newPort,
                             const LineParameters& parameters);
// Gives every port record of `oldPort` the new port and parameters; the number of records changed.
int MovePort(TemplateModel& doc, std::int32_t oldPort, std::int32_t newPort, const LineParameters& parameters);

// A system on a serial port at other line settings than a system to be saved on it.
struct PortShare {
    std::string system;  // its name
    LineParameters parameters;
};
// The port records of `port` whose line settings differ from `parameters`,
// one per system (its first such record), in item order; the item `skipItem`
// (the system being edited, -1 none) is left out.
std::vector<PortShare> OtherSettingsOnPort(const TemplateModel& doc, std::int32_t port,
                                           const LineParameters& parameters, int skipItem);
// The systems on serial port `port` whose driver runs another program than
// driver `driverId` (one port serves one driver program), each once, in item
// order; the item `skipItem` is left out.
std::vector<std::string> OtherProgramsOnPort(const TemplateModel& doc, std::int32_t port, std::int32_t driverId,
                                             int skipItem);
// "9600 baud, 8 data bits, no parity, 1 stop bit"; a field not set is left out.
std::string LineParametersText(const LineParameters& parameters);
// The question before a system is saved (or systems are moved) on a port that
// others use at other settings: the port, their names and settings, and `ask`.
std::string PortShareQuestion(std::int32_t port, const LineParameters& parameters, const std::vector<PortShare>& shares,
                              const std::string& ask = "Save the system anyway?");

struct RenumberChoice {
    bool renumber = true;
    bool changeParameters = false;
    bool changeAddresses = true;
    std::string start = "100";
    std::string increment = "1";
    LineParameters parameters{115200, 8, 0, 0};
    std::string address;
};

// Which field a refusal concerns.
enum class RenumberField { Start, Increment, Address };
struct RenumberRefusal {
    std::string message;
    RenumberField field;
};

// Refuses a start outside 1 to 5000, an increment that is not a whole number
// of at least 1, and (when addresses change) a text that is not a dotted IPv4
// address or is 0.0.0.0 or 255.255.255.255.
std::optional<RenumberRefusal> CheckRenumber(const RenumberChoice& choice);
// Applies a checked choice; the number of records changed.
int Renumber(TemplateModel& doc, const RenumberChoice& choice);
// A strict dotted IPv4 address: four numbers 0 to 255; the first number in the top byte.
std::optional<std::uint32_t> ParseDottedAddress(const std::string& text);
// The first address of each adapter, without 0.0.0.0, sorted as text.
std::vector<std::string> LocalAddresses(const std::vector<NetworkAdapterInfo>& adapters);

}  // namespace Zel::SystemEditors
