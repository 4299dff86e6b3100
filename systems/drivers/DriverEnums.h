#pragma once
// The enumerated values of the driver catalogue: the names "drivers.io.json"
// writes and the numbers the program works with. The schema documents that
// ship with the catalogue (and the test catalogue) carry exactly these
// tables; a test checks that they agree.
#include <cstdint>
#include <span>
#include <string_view>

namespace DriversIO::Enums {

struct Name {
    std::string_view name;
    std::int32_t value;
};

// "driver_type": the kind of I/O port a driver needs.
inline constexpr std::int32_t kDriverTypeManual = 0;
inline constexpr std::int32_t kDriverTypeSerial = 1;
inline constexpr std::int32_t kDriverTypeNetwork = 2;
inline constexpr std::int32_t kDriverTypeNone = 3;
inline constexpr Name kDriverType[] = {{"manual", 0}, {"serial", 1}, {"network", 2}, {"none", 3}};

// "deprecation_status": bit 1 deprecated, bit 2 no longer supported.
inline constexpr Name kDeprecationStatus[] = {
    {"supported", 0}, {"deprecated", 1}, {"unsupported", 2}, {"deprecated_unsupported", 3}};

// "winsocket_switch": the kind of network connection.
inline constexpr std::int32_t kWinsocketSdk = 0;
inline constexpr std::int32_t kWinsocketAddressAndPort = 1;
inline constexpr std::int32_t kWinsocketOutput = 2;
inline constexpr std::int32_t kWinsocketPortOnly = 3;
inline constexpr std::int32_t kWinsocketClone = 5;
inline constexpr std::int32_t kWinsocketAddressAndPortAlt = 6;
inline constexpr std::int32_t kWinsocketOpcUa = 7;
inline constexpr Name kWinsocketSwitch[] = {{"sdk", 0},   {"address_and_port", 1},     {"output", 2}, {"port_only", 3},
                                            {"clone", 5}, {"address_and_port_alt", 6}, {"opc_ua", 7}};

// Motion-sensor conventions.
inline constexpr Name kRotationSequence[] = {{"roll_pitch_heading", 0}, {"pitch_roll_heading", 1}};
inline constexpr Name kRollConvention[] = {{"port_up_positive", 0}, {"starboard_up_positive", 1}};
inline constexpr Name kPitchConvention[] = {{"bow_up_positive", 0}, {"bow_down_positive", 1}};
inline constexpr Name kHeaveConvention[] = {{"up_positive", 0}, {"down_positive", 1}};

// "head": the transducer heads of a multibeam.
inline constexpr Name kHead[] = {{"single", 0}, {"dual", 1}};

// "sidescan_type".
inline constexpr Name kSidescanType[] = {{"generic", 0}, {"single_frequency", 1}, {"dual_frequency", 2}};

// "usbl_type".
inline constexpr Name kUsblType[] = {{"generic", 0}, {"inverted", 1}, {"long_baseline", 2}};

// "search_gate_mode" of pulse-per-second systems.
inline constexpr Name kSearchGateMode[] = {{"off", 0}, {"fixed", 1}, {"tracking", 2}};

// "device_control".
inline constexpr Name kDeviceControl[] = {{"none", 0}, {"start_stop", 1}, {"full", 2}};

// "baud_rate": the rate itself.
inline constexpr Name kBaudRate[] = {{"110", 110},       {"300", 300},       {"600", 600},       {"1200", 1200},
                                     {"2400", 2400},     {"4800", 4800},     {"9600", 9600},     {"14400", 14400},
                                     {"19200", 19200},   {"38400", 38400},   {"56000", 56000},   {"57600", 57600},
                                     {"115200", 115200}, {"128000", 128000}, {"230400", 230400}, {"256000", 256000},
                                     {"460800", 460800}, {"921600", 921600}};

// "heave_corrected" of single-beam echo sounders.
inline constexpr Name kHeaveCorrected[] = {{"not_corrected", 0}, {"corrected", 1}, {"selectable", 2}};

// "sd_type" of USBL systems (default 1).
inline constexpr Name kSdType[] = {{"absolute", 0}, {"relative", 1}};

// "orientation" of a side-scan channel: the side codes of the side-scan tables.
inline constexpr Name kOrientation[] = {{"port", 0}, {"starboard", 1}, {"forward", 2}, {"backward", 3}};

// "supported_depth_units": the unit codes of the program (0 metres, 1 feet).
inline constexpr Name kDepthUnit[] = {{"meters", 0}, {"feet", 1}, {"fathoms", 2}};

struct Enumeration {
    std::string_view path;  // the key of the catalogue
    std::span<const Name> names;
};

// Every enumerated key of the catalogue with its names.
inline constexpr Enumeration kEnumerations[] = {
    {"driver_type", kDriverType},
    {"deprecation_status", kDeprecationStatus},
    {"winsocket_switch", kWinsocketSwitch},
    {"rotation_sequence", kRotationSequence},
    {"roll_convention", kRollConvention},
    {"pitch_convention", kPitchConvention},
    {"heave_convention", kHeaveConvention},
    {"head", kHead},
    {"sidescan_type", kSidescanType},
    {"usbl_type", kUsblType},
    {"search_gate_mode", kSearchGateMode},
    {"device_control", kDeviceControl},
    {"baud_rate", kBaudRate},
    {"heave_corrected", kHeaveCorrected},
    {"sd_type", kSdType},
    {"orientation", kOrientation},
    {"supported_depth_units", kDepthUnit},
};

}  // namespace DriversIO::Enums
