#include "controls/core/IpAddress.h"

#include <cstdlib>

std::string IpAddressRangeMessage(int value)
{
    return std::to_string(value) +
           " is not a valid entry.  Please specify a value between 0 and 255 for this field.";
}

std::string IpAddressPartText(uint8_t value)
{
    return std::to_string(static_cast<unsigned>(value));
}

namespace {

// The parts hold digits only; a part is at most three of them.
int PartValue(const std::string& text)
{
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 99999)
            break;
    }
    return value;
}

}  // namespace

IpAddressRead ReadIpAddress(const std::array<std::string, 4>& parts)
{
    IpAddressRead read;
    std::array<uint8_t, 4> bytes{};
    for (int i = 0; i < 4; ++i) {
        if (parts[i].empty()) {
            read.failingPart = i + 1;
            read.message = kIpAddressMissingValue;
            return read;
        }
        const int value = PartValue(parts[i]);
        if (value > 255) {
            read.failingPart = i + 1;
            read.message = IpAddressRangeMessage(value);
            return read;
        }
        bytes[i] = static_cast<uint8_t>(value);
    }
    read.ok = true;
    read.bytes = bytes;
    return read;
}

IpAddressChar ClassifyIpAddressChar(char32_t c)
{
    if (c >= '0' && c <= '9')
        return IpAddressChar::Digit;
    if (c == '\t' || c == '\r' || c == ' ' || c == '.')
        return IpAddressChar::NextPart;
    if (c < 0x20 || c == 0x7F)
        return IpAddressChar::Control;
    return IpAddressChar::Refuse;
}

IpAddressPartEnd CompleteIpAddressPart(const std::string& text, bool noValidate, int& value)
{
    value = PartValue(text);
    if (text.size() < 3)
        return IpAddressPartEnd::Open;
    return !noValidate && value > 255 ? IpAddressPartEnd::OutOfRange : IpAddressPartEnd::MoveOn;
}
