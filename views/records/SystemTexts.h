#pragma once
// Texts of system settings the pane and the report write alike: acquisition
// and time sources, observation units, serial and network settings.
#include <cstdint>
#include <string>

#include "views/records/RecordRows.h"

struct TemplateModel;
class UnitContext;
struct sSysEntry;
namespace Zel::Codecs {
struct ObservationParametersRecord;
}

namespace Zel::Views {

// The "Acquired by" text of a system's acquisition code; empty for an unknown code.
std::string AcquisitionText(std::int32_t code);
// The "Observation time from" text of a system's time source code; empty for an unknown code.
std::string TimeSourceText(std::int32_t code);

// The abbreviation of an observation's measurement unit code: codes 0 and 1
// are the survey-unit library's units 1 (metres) and 2 (feet), 19 and 25 the
// template's length unit per second and length unit, others the unit tables'.
std::string ObservationUnitAbbreviation(const UnitContext& unitContext, std::int32_t code);

// A system's type, driver and driver program (the pane also its description).
// A driver the catalogue lacks is "Unknown driver (<id>)"; a known one carries
// the system's qualifier in brackets, after the description without its
// trailing blanks (the pane also cuts tabs and line ends).
RecordTable SystemDriverTable(const TemplateModel& model, const sSysEntry& system);

// Where a system's observations are acquired and timed; an unknown code is
// "Unknown" in the pane and empty in the report.
RecordTable AcquisitionTable(const sSysEntry& system);

// Serial and network settings as the pane and the report show them. A value
// that was never given (a negative port, slot count, baud rate or data bit
// count, or a baud rate of 0, as a 32-bit field read signed) is "not set".
inline constexpr const char* kNotSet = "not set";
// The number, or "not set" when it is negative.
std::string NumberOrNotSet(std::int32_t value);
// A baud rate or data bit count: the number, or "not set" when it is 0 or negative.
std::string PositiveOrNotSet(std::int32_t value);
// An IPv4 address stored as four bytes, first byte lowest: "192.168.1.50".
std::string IpAddressText(std::uint32_t stored);
// The serial byte frame: "10 bits (1.042 ms)" and the maximum transfer rate
// "960 bytes / second"; both "not set" while the baud rate or the data bits are.
struct SerialFrameTexts {
    std::string frame;
    std::string rate;
};
SerialFrameTexts SerialFrame(std::int32_t baud, std::int32_t dataBits, std::int32_t stopCode, std::int32_t parityCode);

// Bits one character occupies on a serial line: data bits, a start bit, the
// stop bits (code 1: 1.5, code 2: 2, else 1) and a parity bit for parity codes 1 to 4.
double SerialBitsPerCharacter(std::int32_t dataBits, std::int32_t stopCode, std::int32_t parityCode);

// The serial line of a system as rows: port, baud rate, data bits, stop bits
// (code 0 "1", 1 "1.5", 2 "2") and parity (0 to 4: none, odd, even, mark,
// space), each "not set" while negative; then, for the pane, the byte frame
// and the transfer rate. The report pairs them by these positions.
enum SerialLineRow { serialPort, serialBaudRate, serialDataBits, serialStopBits, serialParity };
RecordTable SerialLineTable(std::int32_t port, std::int32_t baud, std::int32_t dataBits, std::int32_t stopCode,
                            std::int32_t parityCode);

// The corrections of an observation's parameter record (68), in the unit of
// the observation's unit code: the order they apply in (pane only), the scale,
// the fixed and variable C-O (times the scale when it applies first), the
// squared term (pane only, when the record carries one), the a-priori SD and
// the quality indicator.
RecordTable ObservationCorrectionTable(const UnitContext& unitContext,
                                       const Codecs::ObservationParametersRecord& parameters, std::int32_t unitCode);

}  // namespace Zel::Views
