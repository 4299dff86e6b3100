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
