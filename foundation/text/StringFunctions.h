#pragma once
// Stateless string helpers shared by the whole program: printf-style
// formatting, number <-> text conversions, comparisons, small substring
// functions and path texts.
//
// Text in memory is UTF-8 std::string; UTF-16 text is std::u16string.
// Numbers are printed and parsed independently of the locale ("." as the
// decimal point, no grouping). Case folding and the white-space and
// punctuation classes use the ctype facet of the global locale, character
// (byte, or UTF-16 unit) by character.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Float-field values accepted by DoubleToString and its twins.
inline constexpr int32_t kFloatFieldScientific = 4096;
inline constexpr int32_t kFloatFieldFixed = 8192;

// --- Formatting -------------------------------------------------------------
// printf-style formatting; an empty result or a formatting error gives "".
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);
// UTF-16 twins: the format is UTF-16, the arguments are those of printf
// (narrow %s arguments are UTF-8); the result is UTF-16 (empty, the reason logged, for no valid UTF).
std::u16string FormatWString(const char16_t* format, ...);
std::u16string FormatWStringV(const char16_t* format, va_list args);

// --- Numbers to text --------------------------------------------------------
std::string DoubleToFixedString(double value, int32_t decimals);
// floatField: kFloatFieldScientific, kFloatFieldFixed, anything else general
// (precision then counts significant digits).
std::string DoubleToString(double value, int32_t precision, int32_t floatField);
std::u16string FloatToFixedWString(float value, int32_t decimals);
std::string FloatToString(float value, int32_t precision, int32_t floatField);
std::u16string FloatToWString(float value, int32_t precision, int32_t floatField);
std::string IntToString(int32_t value);
std::string Int64ToString(int64_t value);
std::u16string Int64ToWString(int64_t value);

// --- Text to numbers --------------------------------------------------------
// Leading white space, optional sign, digits; trailing characters ignored.
// The default when no number can be read or it is out of range.
int32_t StringToInt(const std::string& text, int32_t defaultValue);
double StringToDouble(const std::string& text, double defaultValue);
// The last run of decimal digits in a single-line text, or the default.
int32_t ExtractLastNumber(const std::string& text, int32_t defaultValue);

// --- Comparisons and searches -----------------------------------------------
bool StringsEqual(const std::string& a, const std::string& b, bool ignoreCase);
bool StringsEqualNormalized(const std::string& a, const std::string& b, bool ignoreCase, bool removeWhiteSpace,
                            bool removePunctuation);
bool ContainsString(const std::string& text, const std::string& part, bool ignoreCase);
// all: every part occurs (true for no parts); otherwise any part occurs.
bool ContainsStrings(const std::string& text, const std::vector<std::string>& parts, bool all, bool ignoreCase);
bool StartsWith(const std::string& text, const std::string& prefix, bool ignoreCase);
bool StartsWithAny(const std::string& text, const std::vector<std::string>& prefixes, bool ignoreCase);
bool EndsWith(const std::string& text, const std::string& ending, bool ignoreCase);
bool VectorContains(const std::vector<std::string>& values, const std::string& text);

// --- Substrings and editing -------------------------------------------------
std::string RightString(const std::string& text, std::size_t count);
std::string StringFrom(const std::string& text, std::size_t position);
// Replaces every occurrence; the inserted text is not searched again.
// An empty search text changes nothing.
void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);
void ReplaceAll(std::u16string& text, const std::u16string& search, const std::u16string& replacement);
bool ReplaceEndingNoCase(std::string& text, const std::string& ending, const std::string& replacement);
bool ReplaceEndingNoCase(std::u16string& text, const std::u16string& ending, const std::u16string& replacement);
// Wildcards (* and ?) to an ECMAScript expression matching the same texts.
std::string WildcardToRegex(const std::string& pattern);
int32_t FindInStringArray(const std::vector<std::string>& values, const std::string& text);
void SortStringArrayNoCase(std::vector<std::string>& values);
std::string ToLowerCopy(const std::string& text);

// --- Paths as text ----------------------------------------------------------
// Trims, turns backslashes into "/" and adds or removes one trailing "/".
std::string NormalizePathSlashes(const std::string& path, bool trailingSeparator);
std::string JoinPath(const std::string& folder, const std::string& name);
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name);
