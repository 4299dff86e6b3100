/*
 * Formats, parses, compares and edits texts without keeping any state of its own. Number output
 * goes through one stream set to the classic locale, and number input through std::from_chars
 * after a shared step that skips what from_chars does not accept. Comparisons that ignore case
 * fold copies of both texts and compare those, so the caller's strings stay as they are. Where
 * UTF-8 and UTF-16 versions of an edit exist, both call the same template and differ only in how a
 * character is folded. Printf-style calls all end in FormatStringV.
 */
#include "foundation/text/StringFunctions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cwctype>
#include <locale>
#include <sstream>

#include "foundation/charset/Charset.h"
#include "platform/Error.h"

namespace {

// Case folding through the global locale, byte by byte.
char FoldChar(const std::ctype<char>& facet, char c) { return facet.tolower(c); }

// Folds one UTF-16 unit and always returns exactly one, so a folded text keeps its length.
char16_t FoldChar(char16_t c)
{
    if (c < 0x80)
        return static_cast<char16_t>(std::tolower(static_cast<unsigned char>(c)));
    // Half of a surrogate pair is no character by itself, so pairs pass through unfolded.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const auto folded = std::towlower(static_cast<wint_t>(c));
    // A lower-case form that does not fit one unit is dropped and the original kept.
    return folded <= 0xFFFF ? static_cast<char16_t>(folded) : c;
}

std::string Folded(const std::string& text)
{
    // The facet belongs to the global locale; the reference is valid as long as that locale keeps
    // it.
    const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
    std::string result(text);
    for (char& c : result)
        c = FoldChar(facet, c);
    return result;
}

std::u16string Folded(const std::u16string& text)
{
    std::u16string result(text);
    for (char16_t& c : result)
        c = FoldChar(c);
    return result;
}

// An empty ending matches every text. The size test comes first because the subtraction below
// would wrap around for a longer ending.
template <class String>
bool EndsWithFolded(const String& text, const String& ending)
{
    if (ending.size() > text.size())
        return false;
    return Folded(text.substr(text.size() - ending.size())) == Folded(ending);
}

template <class String>
void ReplaceAllImpl(String& text, const String& search, const String& replacement)
{
    if (search.empty())
        return;
    // The search resumes behind the inserted text; otherwise replacing "a" with "aa" would never
    // end.
    for (std::size_t pos = text.find(search); pos != String::npos; pos = text.find(search, pos + replacement.size())) {
        text.replace(pos, search.size(), replacement);
    }
}

// Changes the text only when it returns true: "Plan.TXT" with ".txt" and ".bak" becomes
// "Plan.bak". An empty ending appends the replacement.
template <class String>
bool ReplaceEndingNoCaseImpl(String& text, const String& ending, const String& replacement)
{
    if (!EndsWithFolded(text, ending))
        return false;
    text.replace(text.size() - ending.size(), ending.size(), replacement);
    return true;
}

template <class String>
String JoinPathImpl(const String& folder, const String& name)
{
    if (folder.empty())
        return name;
    // A folder that already ends with the name, in any case, is returned as it is: "/data/Log" and
    // "log" give "/data/Log". An empty name also ends here.
    if (EndsWithFolded(folder, name))
        return folder;
    const auto last = folder.back();
    if (last == '/' || last == '\\')
        return folder + name;
    // Keeps the folder's own style: a backslash if it contains one, otherwise "/".
    const typename String::value_type separator = folder.find('\\') != String::npos ? '\\' : '/';
    return folder + separator + name;
}

// For 1234.5678 and a precision of 3, fixed gives "1234.568", scientific "1.235e+03" and any other
// value of floatField the general "1.23e+03".
std::string StreamNumber(double value, int32_t precision, int32_t floatField)
{
    std::ostringstream stream;
    // Without this the stream would use the global locale, which may bring another decimal point
    // and digit grouping.
    stream.imbue(std::locale::classic());
    if (floatField == kFloatFieldScientific)
        stream << std::scientific;
    else if (floatField == kFloatFieldFixed)
        stream << std::fixed;
    stream.precision(precision);
    stream << value;
    return stream.str();
}

// Skips leading white space and a '+' that from_chars does not accept.
const char* NumberStart(const std::string& text, bool& ok)
{
    const char* p = text.c_str();
    // The cast is needed because isspace is undefined for negative char values. The terminating
    // zero ends the loop.
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    ok = true;
    if (*p == '+') {
        ++p;
        // from_chars accepts a "-", so "+-5" would be read as -5 if a second sign were not refused
        // here. Callers must check `ok` before using the result.
        ok = *p != '-' && *p != '+';
    }
    return p;
}

}  // namespace

// --- Formatting -------------------------------------------------------------

std::string FormatStringV(const char* format, va_list args)
{
    if (format == nullptr)
        return {};
    // Most texts fit the stack buffer and are formatted once.
    char buffer[256];
    // vsnprintf uses up its argument list, so the first pass works on a copy and leaves `args` for
    // a possible second one.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    // `length` leaves out the terminating zero: 255 characters still fit the buffer, 256 need the
    // second pass.
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(length));
    std::string result(static_cast<std::size_t>(length), '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another zero.
    std::vsnprintf(result.data(), result.size() + 1, format, args);
    return result;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

std::u16string FormatWStringV(const char16_t* format, va_list args)
{
    if (format == nullptr)
        return {};
    try {
        // The formatting itself is done in UTF-8 and only its result goes back to UTF-16. Both
        // conversions stay inside the try block.
        const std::string narrow = WideToUtf8(format);
        return Utf8ToWide(FormatStringV(narrow.c_str(), args));
    } catch (const std::runtime_error& e) {
        // The encoding errors of the format or of the text it made.
        Zel::LogHandledError(Zel::LogLevel::warning, "A UTF-16 text cannot be formatted", e);
        return {};
    }
}

std::u16string FormatWString(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string result = FormatWStringV(format, args);
    va_end(args);
    return result;
}

// --- Numbers to text --------------------------------------------------------

std::string DoubleToFixedString(double value, int32_t decimals)
{
    return StreamNumber(value, decimals, kFloatFieldFixed);
}

std::string DoubleToString(double value, int32_t precision, int32_t floatField)
{
    return StreamNumber(value, precision, floatField);
}

std::u16string FloatToFixedWString(float value, int32_t decimals)
{
    // The float is widened to double first, so many decimals show its binary value: 1.1f at ten
    // decimals gives "1.1000000238".
    return Utf8ToWide(StreamNumber(value, decimals, kFloatFieldFixed));
}

std::string FloatToString(float value, int32_t precision, int32_t floatField)
{
    return StreamNumber(value, precision, floatField);
}

std::u16string FloatToWString(float value, int32_t precision, int32_t floatField)
{
    return Utf8ToWide(StreamNumber(value, precision, floatField));
}

std::string IntToString(int32_t value) { return std::to_string(value); }

std::string Int64ToString(int64_t value) { return std::to_string(value); }

std::u16string Int64ToWString(int64_t value) { return Utf8ToWide(std::to_string(value)); }

// --- Text to numbers --------------------------------------------------------

int32_t StringToInt(const std::string& text, int32_t defaultValue)
{
    bool ok = false;
    const char* first = NumberStart(text, ok);
    int32_t value = 0;
    // Stops at the first character that is no digit, so "12abc" gives 12. A number beyond int32
    // sets `ec` and the default is returned.
    const auto [end, ec] = std::from_chars(first, text.c_str() + text.size(), value, 10);
    return ok && ec == std::errc() && end != first ? value : defaultValue;
}

double StringToDouble(const std::string& text, double defaultValue)
{
    bool ok = false;
    const char* first = NumberStart(text, ok);
    const char* last = text.c_str() + text.size();
    double value = 0.0;
    // Hexadecimal floating point ("0x1.8p1"), as the C conversion reads it.
    const bool negative = *first == '-';
    // from_chars expects hexadecimal digits without "0x", so the sign and prefix are skipped here
    // and the sign is put back afterwards: "-0x1.8p1" is -(1.5 * 2), that is -3.
    const char* digits = first + (negative ? 1 : 0);
    if (ok && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        const auto [end, ec] = std::from_chars(digits + 2, last, value, std::chars_format::hex);
        // With no hexadecimal digit after the "x", the text goes on to the decimal reading, which
        // takes just the "0".
        if (end != digits + 2)
            return ec == std::errc() ? (negative ? -value : value) : defaultValue;
    }
    // This form reads fixed and exponent notation, and also "inf" and "nan".
    const auto [end, ec] = std::from_chars(first, last, value);
    return ok && ec == std::errc() && end != first ? value : defaultValue;
}

int32_t ExtractLastNumber(const std::string& text, int32_t defaultValue)
{
    // Same result as a whole-text match of ".*?([0-9]+)[^0-9]*": the last run
    // of digits, with no line terminator before it.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Searches from the end. In "ab12cd345x" it finds the "5"; base() then points just behind it,
    // and the second search moves back to the "3", so the run is "345".
    const auto lastDigit = std::find_if(text.rbegin(), text.rend(), isDigit);
    if (lastDigit == text.rend())
        return defaultValue;
    const auto runEnd = lastDigit.base();
    const auto runStart = std::find_if_not(lastDigit, text.rend(), isDigit).base();
    // A line break after the run does no harm; one anywhere before it gives the default.
    if (std::find_if(text.begin(), runStart, [](char c) { return c == '\n' || c == '\r'; }) != runStart)
        return defaultValue;
    // A run too large for int32 also gives the default.
    return StringToInt(std::string(runStart, runEnd), defaultValue);
}

// --- Comparisons and searches -----------------------------------------------

bool StringsEqual(const std::string& a, const std::string& b, bool ignoreCase)
{
    // Folding keeps the length, so texts of different sizes are told apart without making folded
    // copies.
    return ignoreCase ? a.size() == b.size() && Folded(a) == Folded(b) : a == b;
}

bool StringsEqualNormalized(const std::string& a, const std::string& b, bool ignoreCase, bool removeWhiteSpace,
                            bool removePunctuation)
{
    const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
    // Takes its text by value, so the characters are erased from a copy. With all three options
    // on, "A-1 b" equals "a1B".
    auto normalized = [&](std::string text) {
        std::erase_if(text, [&](char c) {
            return (removeWhiteSpace && facet.is(std::ctype_base::space | std::ctype_base::blank, c)) ||
                   (removePunctuation && facet.is(std::ctype_base::punct, c));
        });
        return text;
    };
    return StringsEqual(normalized(a), normalized(b), ignoreCase);
}

bool ContainsString(const std::string& text, const std::string& part, bool ignoreCase)
{
    // An empty part is found in every text, with or without case.
    if (ignoreCase)
        return Folded(text).find(Folded(part)) != std::string::npos;
    return text.find(part) != std::string::npos;
}

bool ContainsStrings(const std::string& text, const std::vector<std::string>& parts, bool all, bool ignoreCase)
{
    auto contains = [&](const std::string& part) { return ContainsString(text, part, ignoreCase); };
    // With no parts at all, "any" is false.
    return all ? std::all_of(parts.begin(), parts.end(), contains) : std::any_of(parts.begin(), parts.end(), contains);
}

bool StartsWith(const std::string& text, const std::string& prefix, bool ignoreCase)
{
    if (prefix.size() > text.size())
        return false;
    // The sizes were compared first, so the cut has exactly the prefix's length; an empty prefix
    // matches every text.
    return StringsEqual(text.substr(0, prefix.size()), prefix, ignoreCase);
}

bool StartsWithAny(const std::string& text, const std::vector<std::string>& prefixes, bool ignoreCase)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return StartsWith(text, prefix, ignoreCase); });
}

bool EndsWith(const std::string& text, const std::string& ending, bool ignoreCase)
{
    if (ending.size() > text.size())
        return false;
    return StringsEqual(text.substr(text.size() - ending.size()), ending, ignoreCase);
}

bool VectorContains(const std::vector<std::string>& values, const std::string& text)
{
    return std::find(values.begin(), values.end(), text) != values.end();
}

// --- Substrings and editing -------------------------------------------------

std::string RightString(const std::string& text, std::size_t count)
{
    // Without this test a count larger than the text would make the subtraction wrap around.
    return count >= text.size() ? text : text.substr(text.size() - count);
}

std::string StringFrom(const std::string& text, std::size_t position)
{
    // substr throws for a position beyond the end; here that gives an empty text.
    return position >= text.size() ? std::string() : text.substr(position);
}

void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    ReplaceAllImpl(text, search, replacement);
}

void ReplaceAll(std::u16string& text, const std::u16string& search, const std::u16string& replacement)
{
    ReplaceAllImpl(text, search, replacement);
}

bool ReplaceEndingNoCase(std::string& text, const std::string& ending, const std::string& replacement)
{
    return ReplaceEndingNoCaseImpl(text, ending, replacement);
}

bool ReplaceEndingNoCase(std::u16string& text, const std::u16string& ending, const std::u16string& replacement)
{
    return ReplaceEndingNoCaseImpl(text, ending, replacement);
}

std::string WildcardToRegex(const std::string& pattern)
{
    // An empty pattern stands for "*" and so becomes ".*".
    const std::string source = pattern.empty() ? std::string("*") : pattern;
    std::string result;
    // Each character yields at most two, so the result never has to grow.
    result.reserve(source.size() * 2);
    for (char c : source) {
        switch (c) {
        case '?': result += '.'; break;
        case '*': result += ".*"; break;
        // These characters have a meaning of their own in an expression and get a backslash to
        // stand for themselves: "a?.t*" becomes "a.\.t.*".
        case '\\':
        case '^':
        case '.':
        case '$':
        case '|':
        case '(':
        case ')':
        case '[':
        case ']':
        case '+':
        case '/':
            result += '\\';
            result += c;
            break;
        default: result += c;
        }
    }
    return result;
}

int32_t FindInStringArray(const std::vector<std::string>& values, const std::string& text)
{
    // Exact comparison; the first of several equal texts gives the index.
    const auto it = std::find(values.begin(), values.end(), text);
    return it == values.end() ? -1 : static_cast<int32_t>(it - values.begin());
}

void SortStringArrayNoCase(std::vector<std::string>& values)
{
    // Stable, so texts that differ only in case keep their order: "b", "A", "a" becomes "A", "a",
    // "b". Each comparison folds both texts anew, which costs time on long lists.
    std::stable_sort(values.begin(), values.end(),
                     [](const std::string& a, const std::string& b) { return Folded(a) < Folded(b); });
}

std::string ToLowerCopy(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// --- Paths as text ----------------------------------------------------------

std::string NormalizePathSlashes(const std::string& path, bool trailingSeparator)
{
    const auto& facet = std::use_facet<std::ctype<char>>(std::locale());
    auto isSpace = [&](char c) { return facet.is(std::ctype_base::space, c); };
    const auto first = std::find_if_not(path.begin(), path.end(), isSpace);
    const auto last = std::find_if_not(path.rbegin(), path.rend(), isSpace).base();
    // For an empty or all-blank text the forward search ends at the end and the backward one at
    // the beginning. Returning here also ensures that back() below has a character to read.
    if (first >= last)
        return {};
    std::string result(first, last);
    std::replace(result.begin(), result.end(), '\\', '/');
    if (trailingSeparator) {
        if (result.back() != '/')
            result += '/';
    } else if (result.back() == '/') {
        result.pop_back();
    }
    return result;
}

std::string JoinPath(const std::string& folder, const std::string& name) { return JoinPathImpl(folder, name); }

std::u16string JoinPath(const std::u16string& folder, const std::u16string& name) { return JoinPathImpl(folder, name); }
