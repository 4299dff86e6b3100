#include "controls/core/IpAddress.h"

#include <cstdlib>

std::string IpAddressRangeMessage(int value)
{
    return std::to_string(value) + " is not a valid entry.  Please specify a value between 0 and 255 for this field.";
}

std::string IpAddressPartText(uint8_t value) { return std::to_string(static_cast<unsigned>(value)); }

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

IpAddressPaste PasteIpAddress(const std::string& text, int intoPart, bool noValidate)
{
    IpAddressPaste paste;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || intoPart < 0 || intoPart > 3)
        return paste;
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string trimmed = text.substr(first, last - first + 1);
    std::vector<std::string> parts(1);
    for (char c : trimmed) {
        if (c == '.')
            parts.emplace_back();
        else if (c >= '0' && c <= '9' && parts.back().size() < 3)
            parts.back() += c;
        else
            return paste;
    }
    for (const std::string& part : parts)
        if (part.empty())
            return paste;
    const int start = parts.size() == 4 ? 0 : intoPart;
    if (start + parts.size() > 4)
        return paste;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int value = PartValue(parts[i]);
        if (!noValidate && value > 255) {
            paste.failingPart = start + static_cast<int>(i);
            paste.message = IpAddressRangeMessage(value);
            return paste;
        }
    }
    paste.ok = true;
    paste.firstPart = start;
    paste.parts = std::move(parts);
    return paste;
}
