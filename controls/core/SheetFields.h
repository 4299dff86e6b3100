#pragma once
// Reading and writing the values of page fields: numbers parsed whatever the
// locale (an entry that is not a number is refused, never taken as 0), and
// texts cut to the bytes of their record field.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Zel::Controls {

// The field rule of ReadNumberEntry (foundation/text/NumberEntry.h) without limits.
// A whole number: blanks around it allowed, an optional sign, digits only;
// empty when the text is not one or lies outside int32.
std::optional<std::int32_t> ParseFieldInteger(const std::string& text);
// A decimal number with "." as separator ("1.5", "-.5", "1e3"); empty when
// the text is not one, or is infinite or not a number.
std::optional<double> ParseFieldReal(const std::string& text);
// As ParseFieldReal for a single-precision field: empty too beyond what a float holds
// (1e39 is refused, never stored as +inf); the value is the float the record keeps.
std::optional<double> ParseFieldSingle(const std::string& text);

// A real as a field shows it: "%.10lf" (double) or as FormatFloatTrimZeros
// (float: six decimals at most, no more than read back as the same float)
// with trailing zeros removed, keeping at least `minimumDecimals` (no
// separator when no decimal is left).
std::string FormatFieldReal(double value, int minimumDecimals, bool singlePrecision = false);

// The longest prefix of the UTF-8 `text` whose Windows-1252 form fits in
// `maxBytes` bytes, cut at a character boundary.
std::string CutToFieldBytes(const std::string& text, std::size_t maxBytes);
// The number of bytes of the UTF-8 `text` in Windows-1252 (one per character).
std::size_t FieldBytes(const std::string& text);
// What a field limited to `maxBytes` shows of its limit: "At most 16 characters".
std::string FieldLengthMessage(std::size_t maxBytes);
// The characters of the UTF-8 `text` that the legacy code page (Windows-1252)
// has no byte for, each once, in their order; empty when it holds them all.
std::string CharactersOutsideCodePage(const std::string& text);
// The refusal of such characters: "Ł, Ω are not in Windows-1252 and cannot be stored here".
std::string CodePageMessage(const std::string& characters);
// `text` with tabs, line breaks and other control characters each replaced by a blank.
std::string ControlCharactersToBlanks(const std::string& text);

// The message texts of a failed field, as the classic data exchange words them.
std::string IntegerFieldMessage();  // "Please enter an integer."
std::string RealFieldMessage();     // "Please enter a number."
std::string IntegerRangeMessage(std::int64_t low, std::int64_t high);
std::string RealRangeMessage(double low, double high);

// The name of a field from the text of its label: mnemonic "&" removed ("&&"
// gives "&"), blanks and a trailing ":" or "*" marker removed ("P&ort
// number:" gives "Port number", "&Tilt *:" gives "Tilt").
std::string FieldNameFromLabel(const std::string& labelText);
// A message that names its field: "Port number: please enter an integer.".
// The message is returned as it is when the name is empty or the message
// already starts with "<name>:".
std::string NamedFieldMessage(const std::string& fieldName, const std::string& message);

}  // namespace Zel::Controls
