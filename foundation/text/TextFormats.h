#pragma once
// Display texts of dates, times, durations, distances, sizes and numbers,
// their readers, text splitting and the checksums of text sentences.
//
// Numbers are written with "." as the decimal point (printf under the "C"
// numeric locale that the program keeps). Only the functions named "...Locale"
// follow the user's locale (LC_TIME / LC_NUMERIC of the environment), and
// IsNumber/ExtractNumber accept the decimal point of the C library's current
// locale.
#include "foundation/text/ZelTime.h"

#include <cstdint>
#include <string>
#include <vector>

// --- Locale ------------------------------------------------------------------
// First character of the user's decimal separator; "." when unknown.
char GetLocaleDecimalPoint();

// --- Times and dates ---------------------------------------------------------
// Flags of FormatDateLocaleFlags / FormatTimeLocaleFlags (classic values).
inline constexpr uint32_t DATE_SHORTDATE = 0x1;
inline constexpr uint32_t DATE_LONGDATE = 0x2;
inline constexpr uint32_t DATE_YEARMONTH = 0x8;
inline constexpr uint32_t TIME_NOMINUTESORSECONDS = 0x1;
inline constexpr uint32_t TIME_NOSECONDS = 0x2;
inline constexpr uint32_t TIME_NOTIMEMARKER = 0x4;
inline constexpr uint32_t TIME_FORCE24HOURFORMAT = 0x8;

// "00:00:00" for a null or empty date; else the locale's short date,
// optionally followed by a blank and "HH:mm:ss".
std::string FormatSystemDateLocale(const SYSTEMTIME* time, bool withTime);
// "00:00:00" for a null record or hour, minute and second all 0; else
// "HH:mm:ss", optionally followed by a blank and the short date.
std::string FormatSystemTimeLocale(const SYSTEMTIME* time, bool withDate);
// As FormatSystemTimeLocale with 0-3 decimals of the second.
std::string FormatSystemTimeDecimals(const SYSTEMTIME* time, int32_t decimals, bool withDate);
// "00:00:00" for an empty date; else the short date, optionally a blank and
// the time with 0-3 decimals.
std::string FormatSystemDateTimeDecimals(const SYSTEMTIME* time, int32_t decimals, bool withTime);
// part 0: date "T" time; 1: date; 2: time "hh:mm:ss.fff+zz:00".
std::string FormatTimestampIso(const SYSTEMTIME& time, int32_t part, int32_t zoneHours);
// strftime pattern in the user's LC_TIME locale on whole seconds; "Invalid"
// for an invalid time, a time before 1970 or a failure.
std::string FormatTimePattern(const CZELTime& time, const std::string& pattern);
// Current UTC (local false) or local time of day "hh:mm:ss" with 0-3 decimals.
std::string FormatCurrentTimeDecimals(bool local, int32_t decimals);
std::string FormatCurrentDateLocale(bool local);
// Time picture of the classic form: h hh H HH m mm s ss t tt and 'quoted'
// literals. "Invalid" for an invalid time.
std::string FormatTimeLocale(const CZELTime& time, const std::string& picture);
std::string FormatDateLocaleFlags(const CZELTime& time, uint32_t dateFlags);
std::string FormatTimeLocaleFlags(const CZELTime& time, uint32_t timeFlags);
std::string FormatDateTimeLocaleFlags(const CZELTime& time, uint32_t dateFlags, uint32_t timeFlags);
// The user's short-date picture in the classic form ("dd/MM/yyyy").
std::string GetShortDatePicture();
// As CZELTime::FormatTimeOfDay; more than 3 decimals give all six digits.
std::string FormatTimeOfDayFromSystemTime(const SYSTEMTIME& time, int32_t decimals);
// "%05d %05.<n>lf" of day number and seconds.
std::string FormatDayAndSecondsText(const CZELTime& time, int32_t decimals);
std::string FormatDayAndSecondsText(const SYSTEMTIME& time, int32_t decimals);
// "yyyy-mm-dd " and the time of day; a time that rounds to midnight is
// written as 00:00:00 of the next day. "Invalid" for an invalid time.
std::string FormatDateAndTime(const CZELTime& time, int32_t decimals);
std::string FormatDateAndTime(const SYSTEMTIME& time, int32_t decimals);
// part 0: "yyyymmddhhmmss", 1: "yyyymmdd", 2: "hhmmss" (whole seconds,
// truncated); empty for an invalid time.
std::string FormatCompactDateTime(const CZELTime& time, int32_t part);

// "YYYY-MM-DD", "hh:mm:ss[.fff][+hh:mm]" or both joined by "T".
bool ParseIsoDateTime(const std::string& text, SYSTEMTIME& time, double* zoneHours = nullptr);
// Year, month, day (or the other orders) as numbers separated by non-digits,
// or 6 / 8 digits; true when all three were read.
bool ParseDateDigits(const std::string& text, SYSTEMTIME& time);
bool ParseDateDigitsDayFirst(const std::string& text, SYSTEMTIME& time);
bool ParseDateDigitsMonthFirst(const std::string& text, SYSTEMTIME& time);
// Hour, minute, second and milliseconds; true when hour and minute were read.
bool ParseTimeDigits(const std::string& text, SYSTEMTIME& time);
double ParseTimeToSeconds(const std::string& text);
bool ParseColonTime(const std::string& text, int32_t& hour, int32_t& minute, int32_t& second, int32_t& fraction);
// A date at 00:00:00; the invalid time for an empty text or an impossible date.
CZELTime ParseDateText(const std::string& text);
// A time of day on day number 0; the invalid time for an empty text.
CZELTime ParseTimeText(const std::string& text);
double ParseTimeTextToSeconds(const std::string& text);
bool IsValidSurveyDate(const DateRecord& date);
SYSTEMTIME ParseDottedNumbers(const std::string& text);

// --- Durations ---------------------------------------------------------------
// Styles 1-4 and any other value for the default "d hh:mm:ss" form.
std::string FormatDuration(const SYSTEMTIME& start, const SYSTEMTIME& end, int32_t style);
std::string FormatDurationSeconds(double seconds, bool wholeSeconds);

// --- Distances, sizes and numbers --------------------------------------------
// unit 0: NM, 1: m, 2: km, 3: m below 0.54 NM else NM; other: "".
std::string FormatDistance(double nauticalMiles, int32_t decimals, int32_t unit);
int32_t AutoDecimals(double value);
std::string FormatValueWithUnit(double value, int32_t decimals, const std::string& unit);
// The degree sign of the display texts (UTF-8).
inline constexpr const char* kDegreeSymbol = "\xC2\xB0";
std::string FormatAngleDegrees(double degrees, int32_t decimals);
std::string FormatByteSize(double bytes);
std::string FormatByteSizeShort(int32_t bytes);
std::string FormatSizeLocale(uint64_t bytes, bool shortForm);
std::string FormatDoubleTrimZeros(double value, int32_t minimumDecimals);
std::string FormatFloatTrimZeros(float value, int32_t minimumDecimals);
void TrimTrailingZeros(std::string& text, int32_t minimumDecimals, char separator = '.');
bool IsNumber(const char* text);
bool IsNumber(const std::string& text);
bool ExtractNumber(const std::string& text, double& value);
// Chainage form "<hectometres><sign><metres>" of a value in kilometres.
std::string FormatSignedThousandths(double value, int32_t decimals);
std::string IntToBinaryString(uint32_t value);
uint32_t HexToInt(const std::string& text);
std::string FormatWithParentheses(const std::string& text, const char* detail);

// --- Texts -------------------------------------------------------------------
// The text without white space at both ends.
std::string TrimWhiteSpace(const std::string& text);
std::string ExtractBetween(const std::string& text, char open, char close);
int32_t SplitString(const std::string& text, char separator, std::vector<std::string>& fields, bool skipEmpty);
int32_t SplitAtAny(const std::string& text, const std::string& separators, std::vector<std::string>& fields, bool trim,
                   bool keepEmpty);
std::vector<std::string> SplitToVector(const std::string& text, char separator);
std::vector<std::string> SplitToVector(const std::string& text, const std::string& separator);
int32_t CountChar(const std::string& text, char c);
int32_t CountOccurrences(const std::string& text, char c);
std::string GetField(const std::string& text, int32_t index, char separator);
bool ContainsNoCase(const std::string& text, const std::string& part);
int CompareNoCaseFolded(const std::string& a, const std::string& b);
std::string PadToWidth(const std::string& text, int32_t width, bool cut, bool rightAligned);
// At most `maxChars` characters, cut at the last blank that keeps it short
// enough (hard cut when there is none); trailing blanks removed.
std::string ShortenAtBlank(const std::string& text, int32_t maxChars);

// Performance counter: a monotonic clock in nanoseconds.
int64_t ReadPerformanceCounter();
int64_t PerformanceCounterFrequency();
// (second - first) / frequency in seconds, to 0.00001 s.
double ElapsedSeconds(int64_t first, int64_t second);

// --- Checksums of text sentences ----------------------------------------------
// kind 0, 1: XOR of the bytes; 2: 8-bit sum; 3: CRC-16 (reflected CCITT
// polynomial, initial value 0, no final XOR); other: CRC-32 (IEEE).
uint32_t ComputeTextChecksum(const std::string& text, std::size_t start, int32_t kind);
void AppendTextChecksum(std::string& text, std::size_t start, int32_t kind);
bool VerifyNmeaChecksum(const std::string& text);
