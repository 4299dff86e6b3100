/*
 * Turns the text of page fields into numbers and back, fits texts to their record fields and words
 * the messages for refused input. Parsing is left to ReadNumberEntry, and an empty optional means
 * the entry was refused. Functions that count or test characters first decode UTF-8 to UTF-32, so
 * that one element is one character. FieldNameFromLabel supplies the name that NamedFieldMessage
 * puts before a message.
 */
#include "controls/core/SheetFields.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "foundation/charset/Charset.h"
#include "foundation/text/NumberEntry.h"
#include "foundation/text/TextFormats.h"

namespace Zel::Controls {

using Zel::NumberEntry;
using Zel::NumberField;
using Zel::NumberWidth;
using Zel::ReadNumberEntry;

std::optional<std::int32_t> ParseFieldInteger(const std::string& text)
{
    // The infinite bounds set no range of their own; the Int32 width is what keeps the value fit
    // for the cast below.
    const NumberEntry e = ReadNumberEntry(text, NumberField{{}, -HUGE_VAL, HUGE_VAL, NumberWidth::Int32});
    if (!e)
        return std::nullopt;
    return static_cast<std::int32_t>(*e.value);
}

std::optional<double> ParseFieldReal(const std::string& text) { return ReadNumberEntry(text, NumberField{}).value; }

std::optional<double> ParseFieldSingle(const std::string& text)
{
    return ReadNumberEntry(text, NumberField{{}, -HUGE_VAL, HUGE_VAL, NumberWidth::Single}).value;
}

std::string FormatFieldReal(double value, int minimumDecimals, bool singlePrecision)
{
    std::string s;
    if (singlePrecision) {
        // A float shows no more decimals than it carries.
        s = FormatFloatTrimZeros(static_cast<float>(value), minimumDecimals);
    } else {
        // Large enough for any double: the longest has 309 digits before the point, plus sign,
        // point and ten decimals.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.10f", value);
        s = buffer;
    }
    const auto dot = s.find('.');
    if (dot == std::string::npos)
        return s;
    // Trimming stops at `keep`, just behind the point or the minimum decimals, so zeros of the
    // whole part survive. With minimum 2, "2.5000000000" becomes "2.50"; with minimum 0,
    // "100.0000000000" becomes "100." and then loses its point. A negative minimum counts as 0.
    const std::size_t keep = dot + 1 + static_cast<std::size_t>(minimumDecimals > 0 ? minimumDecimals : 0);
    while (s.size() > keep && s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::string CutToFieldBytes(const std::string& text, std::size_t maxBytes)
{
    // Every character is one byte in Windows-1252 (one without a byte is stored as "?").
    const std::u32string chars = Utf8ToUtf32(text);
    std::u32string kept;
    for (char32_t c : chars) {
        // Counts characters, not UTF-8 bytes: "é€x" cut to 2 keeps "é€", which is five bytes of
        // UTF-8. A limit of 0 gives an empty text.
        if (kept.size() >= maxBytes)
            break;
        kept.push_back(c);
    }
    return Utf32ToUtf8(kept);
}

// Counts the same way as CutToFieldBytes, so a text is left whole by the cut exactly when this is
// at most `maxBytes`.
std::size_t FieldBytes(const std::string& text) { return Utf8ToUtf32(text).size(); }

std::string FieldLengthMessage(std::size_t maxBytes)
{
    return "At most " + std::to_string(maxBytes) + (maxBytes == 1 ? " character" : " characters");
}

std::string CharactersOutsideCodePage(const std::string& text)
{
    std::u32string out;
    for (char32_t c : Utf8ToUtf32(text)) {
        // ASCII needs no check, and a character already listed is not listed twice.
        if (c < 0x80 || out.find(c) != std::u32string::npos)
            continue;
        const std::string one = Utf32ToUtf8(std::u32string(1, c));
        // A character the code page lacks does not survive the way there and back, whether it was
        // replaced by "?" or by a similar letter.
        if (AnsiToUtf8(Utf8ToAnsi(one)) != one)
            out.push_back(c);
    }
    return Utf32ToUtf8(out);
}

// Expects at least one character; an empty list would leave the sentence without a subject.
std::string CodePageMessage(const std::string& characters)
{
    std::string listed;
    for (char32_t c : Utf8ToUtf32(characters)) {
        if (!listed.empty())
            listed += ", ";
        listed += Utf32ToUtf8(std::u32string(1, c));
    }
    const std::int32_t page = GetLegacyCodePage();
    const std::string name = page == 1252 ? "Windows-1252" : "code page " + std::to_string(page);
    return listed + (Utf8ToUtf32(characters).size() == 1 ? " is" : " are") + " not in " + name +
           " and cannot be stored here";
}

std::string ControlCharactersToBlanks(const std::string& text)
{
    // Decoding comes first because the values 0x80 to 0x9f are also ordinary trailing bytes in
    // UTF-8: "À" is C3 80 and would be damaged by a test on bytes. Each character is replaced
    // singly, so CR LF becomes two blanks and the character count stays the same.
    std::u32string chars = Utf8ToUtf32(text);
    for (char32_t& c : chars)
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029)
            c = U' ';
    return Utf32ToUtf8(chars);
}

std::string IntegerFieldMessage() { return "Please enter an integer."; }
std::string RealFieldMessage() { return "Please enter a number."; }

std::string IntegerRangeMessage(std::int64_t low, std::int64_t high)
{
    return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

std::string RealRangeMessage(double low, double high)
{
    // Limits are written without padding, so 0.5 and 10 appear as "0.5" and "10".
    return "Please enter a number between " + FormatFieldReal(low, 0) + " and " + FormatFieldReal(high, 0) + ".";
}

std::string FieldNameFromLabel(const std::string& labelText)
{
    std::string name;
    for (std::size_t i = 0; i < labelText.size(); ++i) {
        if (labelText[i] == '&') {
            // The second "&" is consumed here, so it is not taken for a mnemonic of its own; a
            // lone "&" at the end is dropped.
            if (i + 1 < labelText.size() && labelText[i + 1] == '&')
                name += labelText[++i];
            continue;
        }
        name += labelText[i];
    }
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Blanks and markers go in any order and number. A label of markers only gives an empty name,
    // for which NamedFieldMessage adds no prefix.
    while (!name.empty() && (blank(name.back()) || name.back() == ':' || name.back() == '*'))
        name.pop_back();
    std::size_t first = 0;
    while (first < name.size() && blank(name[first]))
        ++first;
    return name.substr(first);
}

std::string NamedFieldMessage(const std::string& fieldName, const std::string& message)
{
    // The colon is part of the comparison, so a message that merely begins with the same word
    // still gets its prefix.
    if (fieldName.empty() || message.compare(0, fieldName.size() + 1, fieldName + ":") == 0)
        return message;
    // The casts to unsigned char are needed because bytes of UTF-8 text can be negative as char,
    // which the character tests do not allow.
    std::string text = message;
    // "Please ..." reads on as "please ..."; a word in capitals ("IP ...") stays.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return fieldName + ": " + text;
}

}  // namespace Zel::Controls
