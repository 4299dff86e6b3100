#pragma once

// Small locale-independent text helpers used by the definition items.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zel::geo2::text {

// One model a file: a WKT text of a few KiB.
inline constexpr std::uintmax_t max_model_entry_bytes = 1u << 20;

// The text of a model catalogue's entry file; nothing, with a warning naming the file and the
// cause, when it cannot be read or is past max_model_entry_bytes.
std::optional<std::string> read_model_entry(const std::string& file, std::string* problem = nullptr);

// ASCII case-insensitive containment; an empty fragment is always found.
bool contains_no_case(const std::string& text, const std::string& fragment);

// True when every word is contained (an empty list gives true).
bool contains_all_no_case(const std::string& text, const std::vector<std::string>& words);

bool equals_no_case(const std::string& a, const std::string& b);

// Fixed notation with exactly `decimals` digits after the point ("C" locale).
std::string fixed(double value, int decimals);

std::string integer(int value);

// The number the whole text holds (blanks around it allowed); `fallback` when it holds none.
double to_double(const std::string& text, double fallback);
int to_int(const std::string& text, int fallback);

// Up to `digits` significant digits, without trailing zeros: "0.9996", "100", "nan", "-inf".
std::string general(double value, int digits);

// The text without blanks (space, tab, line ends) at either end.
std::string trim_blanks(const std::string& text);

// ASCII lower case, whatever the locale.
std::string lower_ascii(std::string text);

}  // namespace Zel::geo2::text
