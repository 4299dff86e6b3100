#pragma once
// The serial ports of the computer as COM port numbers, listed from the tty
// class folder of sysfs without opening any port.
//
// Numbering: ttyS<k> is COM k+1, ttyUSB<k> COM 101+k, ttyACM<k> COM 201+k,
// ttyAMA<k> COM 301+k. A ttyS port whose "type" attribute is 0 has no
// hardware behind it and is left out.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kTtyClassFolder = "/sys/class/tty";

// Empties `ports` and appends the number of every port found, ascending.
// False when the folder cannot be read.
bool EnumerateComPorts(std::vector<std::uint32_t>& ports, const std::string& ttyClassFolder = kTtyClassFolder);

// The COM number of a tty device name ("ttyUSB0" gives 101); 0 for a name
// that is no serial port of the numbering above (also "ttyS01": the index is
// written without leading zeros).
std::uint32_t ComPortNumberFromDevice(const std::string& deviceName);
// The device path of a COM number ("/dev/ttyS0" for 1); empty outside the numbering.
std::string ComPortDevicePath(std::uint32_t number);

// The ports an acquisition computer usually has, whether or not this one has
// them: ttyS0 to ttyS3, ttyUSB0 to ttyUSB3 and ttyACM0 to ttyACM1.
inline constexpr std::uint32_t kUsualComPorts[] = {1, 2, 3, 4, 101, 102, 103, 104, 201, 202};
// The ports offered when a template is edited: those found on this computer
// and the usual ones, each once, ascending (0 left out).
std::vector<std::uint32_t> OfferedComPorts(const std::vector<std::uint32_t>& found);
// The highest COM number a port may be given by its number alone.
inline constexpr std::uint32_t kHighestComNumber = 9999;
// A port as the user types it: "COM5" (any case) or "5", a device "/dev/ttyUSB2" or
// "ttyUSB2", or the list's own text "COM101 (/dev/ttyUSB0)"; 0 when the text
// names no port a template can hold (an empty text, another device, a number
// out of range).
std::uint32_t ParseComPort(const std::string& text);
// The list text of a port: "COM101 (/dev/ttyUSB0)", or "COM<n>" outside the numbering.
std::string ComPortLabel(std::uint32_t number);
