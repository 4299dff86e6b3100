#pragma once
// The geodetic validation messages (43000 to 43029).
#include <initializer_list>
#include <string>
#include <string_view>

// The text of a message id; empty outside the table.
std::string GetGeodeticMessage(int id);
// The text with its "%s" placeholders replaced by `args` in order (plain text, never a format).
std::string FormatGeodeticMessage(int id, std::initializer_list<std::string_view> args);
