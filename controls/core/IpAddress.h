#pragma once
// The rules of the IPv4 address field: four parts of up to three digits.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kIpAddressErrorCaption = "Error";
inline constexpr const char* kIpAddressMissingValue = "Missing value in IP address";
// "%d is not a valid entry.  Please specify a value between 0 and 255 for this field."
std::string IpAddressRangeMessage(int value);

// The text of one part ("%u").
std::string IpAddressPartText(uint8_t value);

struct IpAddressRead {
    bool ok = false;
    std::array<uint8_t, 4> bytes{};  // all 0 unless ok
    int32_t failingPart = 0;         // 1-4, 0 after success
    std::string message;             // why it failed
};
// Reads parts 1 to 4 in turn: an empty part or one above 255 fails.
IpAddressRead ReadIpAddress(const std::array<std::string, 4>& parts);

// What a character typed into a part does.
enum class IpAddressChar {
    Digit,     // inserted
    NextPart,  // space and ".": on to the next part, no range check
    Control,   // Backspace and other control characters: the edit's own
    Refuse,    // anything else: a beep
};
IpAddressChar ClassifyIpAddressChar(char32_t c);

// After a digit: a part holding three characters is complete; it moves on
// unless its value is above 255 and the field checks ranges.
enum class IpAddressPartEnd { Open, MoveOn, OutOfRange };
IpAddressPartEnd CompleteIpAddressPart(const std::string& text, bool noValidate, int& value);

// A text pasted into part `intoPart` (0-3). A whole dotted address (four
// parts) fills the field; fewer parts, or a bare number, fill the field from
// the part pasted into on. Surrounding blanks are ignored. A part above 255
// fails (unless `noValidate`) with the range message and that part's index;
// text that is no address, or that does not fit after the part, fails with
// an empty message (a beep).
struct IpAddressPaste {
    bool ok = false;
    int32_t firstPart = 0;           // the part the first pasted number goes into
    std::vector<std::string> parts;  // the texts for firstPart, firstPart + 1, ...
    int32_t failingPart = -1;        // 0-3 on a range failure
    std::string message;
};
IpAddressPaste PasteIpAddress(const std::string& text, int intoPart, bool noValidate);
