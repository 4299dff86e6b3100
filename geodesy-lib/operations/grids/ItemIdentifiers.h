#pragma once

// 128-bit item identifiers written as hexadecimal text, and their 32-bit codes.

#include <boost/multiprecision/cpp_int.hpp>

#include <string>

namespace Zel::geo2 {

using item_identifier = boost::multiprecision::uint128_t;

// 0 for texts of at most two characters; "0x" is put in front unless present. A character that
// is no hexadecimal digit raises the bignum library's std::runtime_error.
item_identifier parse_hex_id(std::string text);
// The identifier clamped to 2^31 - 1.
int id_to_code(item_identifier id);

}  // namespace Zel::geo2
