#pragma once
// Reading short hexadecimal texts (for example colours written in hex).
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Zel {

class hex_error : public std::runtime_error {
public:
    hex_error() : std::runtime_error("illegal character in hex conversion") {}
};

class hex_overflow : public std::runtime_error {
public:
    hex_overflow() : std::runtime_error("value overflow in hex conversion") {}
};

// Digits 0-9, A-F, a-f only (no sign, blank or "0x"); at most 8 of them.
// The empty text gives 0. Throws hex_overflow for more than 8 characters and
// hex_error for any other character.
uint32_t hex_to_uint(const std::string& text);

}  // namespace Zel
