/*
 * Turns sound velocity files into the items of a CVelocityProfile, with an optional report of
 * source lines and skipped lines. ReadProfileFile loads a file and hands its text to
 * ReadProfileContent, which picks a reader by format number: four formats have a reader of their
 * own, the others go line by line through ParseProfileLine. The readers deliver through a Sink,
 * which keeps profile and report in step. A line with a bad value is skipped with a reason, while
 * an exception discards the whole profile. ReadUserDefinedProfile takes a second path, where a
 * CDecoder driven by a layout supplies the records.
 */
#include "soundvelocity/SvpReaders.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <span>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "foundation/text/TextFormats.h"
#include "foundation/text/ZelTime.h"
#include "platform/Error.h"
#include "soundvelocity/LengthAngleUnits.h"
#include "soundvelocity/ValeportBinaryFile.h"
#include "foundation/text/WholeFile.h"

namespace Zel::Svp {

namespace {

// Multiplied onto depths given in feet by ReadThreeColumnFile, so that they end up in the same
// unit as depths given in metres.
const double kInternationalFoot = CLengthAngleUnits::LengthFactorOf(LengthInternationalFeet);

// Plain ASCII comparison, independent of the locale and valid for negative char values, for which
// std::isalpha would be undefined. The readers use it to pass over header lines.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The six characters that isspace accepts in the "C" locale. A NUL is not among them, so it stays
// inside a field and has to be looked for separately.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Changes ASCII letters only; bytes of multi-byte characters pass through unaltered, and positions
// found in the result also hold for the original text.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Whole days since the epoch times 86400, plus the seconds of the day: one day after the epoch at
// 01:00 gives 86400 + 3600 = 90000. A time whose seconds of the day are -1 or less counts as unset
// and gives 0, the same value the text parsers here use for "no time".
double UnixSeconds(const CZELTime& time)
{
    if (time.SecondsOfDay() <= -1.0)
        return 0.0;
    return (static_cast<double>(time.DayNumber()) - CZELTime::kUnixEpochDay) * 86400.0 + time.SecondsOfDay();
}

// A number at the start of `text` (after blanks) in the classic notation;
// `used` is the count of characters taken, 0 when there is no number. A number
// beyond the largest double sets `overflow` (and gives that largest value); one
// too small for a double gives 0.
double ScanNumber(std::string_view text, size_t& used, bool* overflow = nullptr)
{
    // Cleared before anything else, so that the early returns below leave a defined false.
    if (overflow != nullptr)
        *overflow = false;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    // The sign is taken by hand because std::from_chars refuses a leading '+'. The minus is put
    // back at the very end, so the range handling in between works on the magnitude alone.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Only plain decimal notation: no hexadecimal, infinity or NaN from a file.
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) {
        used = 0;
        return 0.0;
    }
    double value = 0.0;
    // from_chars ignores the locale and takes the longest number it can: "1490.10x" gives 1490.1
    // with 7 characters used. Whether the rest of the text is acceptable is left to the caller,
    // through `used`.
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    // Reached by a '.' without any digit, which passes the test of the first character above.
    if (r.ec == std::errc::invalid_argument) {
        used = 0;
        return 0.0;
    }
    used = static_cast<size_t>(r.ptr - text.data());
    // On this error from_chars leaves `value` as it was but still moves r.ptr past the number, so
    // `used` is right and the result has to be worked out here.
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small: the digits up to the exponent tell which.
        const std::string_view digits = text.substr(i, used - i);
        const size_t e = digits.find_first_of("eE");
        const std::string_view mantissa = digits.substr(0, e);
        long exponent = 0;
        if (e != std::string_view::npos) {
            std::string_view x = digits.substr(e + 1);
            const bool down = !x.empty() && x.front() == '-';
            if (!x.empty() && (x.front() == '-' || x.front() == '+'))
                x.remove_prefix(1);
            // The cap at 100000 keeps a very long exponent from overflowing the long; it is far
            // beyond the range of a double, so the decision below is the same.
            for (char c : x)
                exponent = std::min(exponent * 10 + (c - '0'), 100000L);
            if (down)
                exponent = -exponent;
        }
        // The power of ten of the first significant digit.
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        const size_t first = mantissa.find_first_of("123456789");
        // For "123.4e400" the point is at 3 and the first significant digit at 0, giving 2, and 2
        // + 400 is positive: too large. For "0.001e-400" the point is at 1 and the digit at 4,
        // giving -3, and -3 - 400 is negative: too small.
        const long place = first == std::string_view::npos ? 0
                           : first < point                 ? static_cast<long>(point - first) - 1
                                                           : -static_cast<long>(first - point);
        // The sign of the sum is enough, because the number is already known to lie outside the
        // range of a double on one side or the other.
        if (first != std::string_view::npos && place + exponent > 0) {
            value = std::numeric_limits<double>::max();
            if (overflow != nullptr)
                *overflow = true;
        } else {
            value = 0.0;
        }
    }
    return negative ? -value : value;
}

// A number field ends at a blank or the end of the text: "1490.10x" is no number.
bool EndsField(std::string_view text, size_t pos) { return pos >= text.size() || IsBlank(text[pos]); }

// A scanf-like scan of a line with conversions 's' (text of at most 15
// characters), 'd' (whole number) and 'f' (number); returns the numbers of
// the 'f' conversions and how many conversions succeeded; `stop` is where the
// first failed conversion began. A number with text right after it fails its
// conversion; one beyond the largest double sets `overflow` and fails too.
int ScanLine(std::string_view line, std::string_view pattern, std::vector<double>& numbers, size_t& stop,
             bool* overflow = nullptr)
{
    if (overflow != nullptr)
        *overflow = false;
    size_t pos = 0;
    int done = 0;
    stop = line.size();
    for (char conversion : pattern) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        // Set before each conversion, so after a failure it points at the field to blame. If the
        // line has run out it equals line.size(), by which ParseProfileLine tells a missing field
        // from a malformed one.
        stop = pos;
        if (pos >= line.size())
            return done;
        if (conversion == 's') {
            size_t n = 0;
            // Like scanf's %15s, a longer word is not skipped to its end; the rest goes to the
            // next conversion. "2021-07-15T12:34:56" has 19 characters, so one 's' takes
            // "2021-07-15T12:3" and the next takes "4:56".
            while (pos < line.size() && !IsBlank(line[pos]) && n < 15) {
                ++pos;
                ++n;
            }
        } else if (conversion == 'd') {
            // The whole number is checked and counted in the result, but not added to `numbers`;
            // the target string of a pattern therefore has no entry for it. "12.5" fails here,
            // since a '.' follows the digits.
            size_t i = pos;
            if (i < line.size() && (line[i] == '+' || line[i] == '-'))
                ++i;
            const size_t digits = i;
            while (i < line.size() && line[i] >= '0' && line[i] <= '9')
                ++i;
            if (i == digits || !EndsField(line, i))
                return done;
            pos = i;
        } else {
            size_t used = 0;
            bool beyond = false;
            const double value = ScanNumber(line.substr(pos), used, &beyond);
            // Tested before the range, so "1e999x" is reported as no number and not as one out of
            // range.
            if (used == 0 || !EndsField(line, pos + used))
                return done;
            if (beyond) {
                if (overflow != nullptr)
                    *overflow = true;
                return done;
            }
            numbers.push_back(value);
            pos += used;
        }
        ++done;
    }
    // With the whole pattern matched, `stop` is at the first text beyond it or at the end of the
    // line. ParseProfileLine does not object to such extra text.
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    stop = pos;
    return done;
}

// The text of a field for a reason: at most 20 characters.
std::string Quoted(std::string_view text)
{
    std::string shown(text.substr(0, 20));
    if (text.size() > 20)
        shown += "...";
    return "\"" + shown + "\"";
}

// The token at the start of `text` (up to a blank).
std::string_view Token(std::string_view text)
{
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]))
        ++end;
    return text.substr(0, end);
}

// The result is a view into the argument, so the text behind it must outlive the result.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A field of a column file: its number, 0 for an empty field; false, with the
// reason, for a field that is no number ("abc", "nan", "inf", "1490.10x") or
// one beyond the largest double.
bool FieldNumber(std::string_view piece, const char* name, double& value, std::string& reason)
{
    const std::string_view text = Trimmed(piece);
    value = 0.0;
    // An empty field succeeds with 0. In a velocity column that 0 later makes the readers skip the
    // line for its zero velocity.
    if (text.empty())
        return true;
    size_t used = 0;
    bool overflow = false;
    value = ScanNumber(text, used, &overflow);
    // The number has to fill the whole trimmed field: for "1490.10x" 7 of 8 characters are used,
    // which refuses it.
    if (used == text.size() && !overflow)
        return true;
    // Takes back a partly read or capped number, so that a caller never finds it beside a false
    // result.
    value = 0.0;
    reason = Quoted(text) + (overflow ? " is out of range (" : " is not a number (") + name + ")";
    return false;
}

// Commas part the fields like blanks do. In a line whose fields are parted by
// blanks, a field of digits, one comma and digits ("10,0 1490.00") may be a
// number with a decimal comma as well as two fields: such a line is refused,
// naming the field it begins. Empty when the line has no such field.
std::string DecimalCommaField(std::string_view line, const std::vector<const char*>& names)
{
    std::vector<std::string_view> tokens;
    for (size_t pos = 0; pos < line.size();) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        const size_t start = pos;
        while (pos < line.size() && !IsBlank(line[pos]))
            ++pos;
        if (pos > start)
            tokens.push_back(line.substr(start, pos - start));
    }
    // With a single token the commas are the only separators, as in "10,1490", so there is no
    // doubt and the line is accepted.
    if (tokens.size() < 2)
        return std::string();
    size_t field = 0;  // the field each token begins, commas counted as separators
    for (std::string_view token : tokens) {
        std::string_view digits = token;
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
            digits.remove_prefix(1);
        // Only a token with exactly one comma between two runs of digits matches. "10,1490.00" and
        // "1,2,3" do not, as a '.' or a further comma is left after the first one.
        const size_t comma = digits.find(',');
        const auto allDigits = [](std::string_view t) {
            return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (comma != std::string_view::npos && allDigits(digits.substr(0, comma)) &&
            allDigits(digits.substr(comma + 1)))
            return Quoted(token) + " is not a number (" + (field < names.size() ? names[field] : "field") +
                   "): a comma between digits in a line of blank-parted fields is neither read as a decimal point "
                   "nor as a separator";
        // A token stands for one field plus one more per comma. In "a,b 10,0" the first token
        // moves the count to 2, so the refused token is named after the third field.
        field += 1 + static_cast<size_t>(std::count(token.begin(), token.end(), ','));
        // A comma at either end of a token parts it from the next token, not a field of its own.
        if (token.back() == ',')
            --field;
    }
    return std::string();
}

// Where the samples of a read go, with the line each came from and the lines skipped.
struct Sink {
    // Both members refer to objects of the caller, so a Sink must not outlive the read it was made
    // for. The report may be null, which turns reporting off without the readers having to ask.
    CVelocityProfile& profile;
    SvpReadReport* report;

    // Item and line number are appended together, so entry i of sampleLines belongs to item i.
    // Readers must not push to the profile directly while a report is kept, or the two lists drift
    // apart.
    void Add(const CVelocityProfileItem& item, int line) const
    {
        profile.Items().push_back(item);
        if (report != nullptr)
            report->sampleLines.push_back(line);
    }
    void Skip(int line, std::string reason) const
    {
        if (report != nullptr)
            report->skipped.push_back({line, std::move(reason)});
    }
};

constexpr const char* kNulReason = "holds a NUL character";
constexpr const char* kZeroVelocityReason = "sound velocity 0";

// Empty pieces are kept, and n separators give n + 1 pieces, so a column keeps its index even when
// cells before it are empty. The result holds at least one piece, even for an empty line, which
// lets callers use pieces[0] without a test.
std::vector<std::string> SplitAt(const std::string& line, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t next = line.find(separator, start);
        pieces.push_back(line.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos)
            break;
        start = next + 1;
    }
    return pieces;
}

// The lines of a text: a line ends at LF, at CR LF or at a CR alone (the line
// ends of old Macintosh programs).
std::vector<std::string> Lines(std::string_view content)
{
    // Empty lines are kept, because the readers count lines for the report, but a line end at the
    // very end of the text adds none: "a\r\n\r\nb\n" gives "a", "" and "b".
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = content.size();
        lines.emplace_back(content.substr(start, end - start));
        start = end + 1;
        if (end < content.size() && content[end] == '\r' && start < content.size() && content[start] == '\n')
            ++start;
    }
    return lines;
}

// A run of exactly `count` digits at `pos`, advancing it; -1 when there is none.
int Digits(std::string_view text, size_t& pos, size_t count)
{
    // The subtraction needs pos <= text.size(), which holds as long as `pos` is advanced only over
    // characters that exist, as Digits and Skip do. On failure `pos` stays where it was.
    if (text.size() - pos < count)
        return -1;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return value;
}

// Takes at most one character, which may be any of those in `any`; at the end of the text or
// before another character `pos` stays put.
bool Skip(std::string_view text, size_t& pos, std::string_view any)
{
    if (pos < text.size() && any.find(text[pos]) != std::string_view::npos) {
        ++pos;
        return true;
    }
    return false;
}

// "2021-07-15 12:34:56.5", "2021-07-15T12:34:56", "20210715T123456" or
// "2021-07-15": seconds since 1970, 0 for any other text.
double DateTimeSeconds(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    size_t pos = 0;
    // Without any dash the text is read as a run of digits, and then nothing but a 'T' may part
    // date and time. The dashes found here also decide whether colons are accepted further down.
    const bool compact = text.size() >= 8 && text.find('-') == std::string_view::npos;
    const int year = Digits(text, pos, 4);
    const bool dashes = !compact && Skip(text, pos, "-");
    const int month = Digits(text, pos, 2);
    if (dashes && !Skip(text, pos, "-"))
        return 0.0;
    const int day = Digits(text, pos, 2);
    // Also catches the -1 of a failed Digits call for year, month or day, so those calls need no
    // test of their own. DaysInMonth is reached only with a month from 1 to 12.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > CZELTime::DaysInMonth(year, month))
        return 0.0;
    int hour = 0;
    int minute = 0;
    double seconds = 0.0;
    if (pos < text.size()) {
        if (!Skip(text, pos, dashes ? " T" : "T"))
            return 0.0;
        hour = Digits(text, pos, 2);
        const bool colons = dashes && Skip(text, pos, ":");
        minute = Digits(text, pos, 2);
        if (colons && !Skip(text, pos, ":"))
            return 0.0;
        const int whole = Digits(text, pos, 2);
        // A second of 60 is let through, as it occurs in a leap second. A -1 from any of the three
        // Digits calls fails here.
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || whole < 0 || whole > 60)
            return 0.0;
        seconds = whole;
        // Each further digit weighs a tenth of the one before: ".25" adds 2 x 0.1 and 5 x 0.01.
        if (Skip(text, pos, ".")) {
            double scale = 0.1;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                seconds += (text[pos++] - '0') * scale;
                scale /= 10.0;
            }
        }
        // Anything left over, such as a 'Z' or a zone offset, rejects the whole text instead of
        // being ignored.
        if (pos != text.size())
            return 0.0;
    }
    return UnixSeconds(CZELTime(year, month, day, hour, minute, seconds));
}

// The time of a "Date Time" line: the text after the first TAB.
double DateTimeOfLine(const std::string& line)
{
    // A line without a TAB is parsed as a whole; its "Date Time" label then makes the result 0.
    const size_t tab = line.find('\t');
    return DateTimeSeconds(tab == std::string::npos ? std::string_view(line) : std::string_view(line).substr(tab + 1));
}

// Reads the formats that have one sample per line. Each line is first tried as a sample; one that
// fails may still be a unit line or the time line, and is reported as skipped if it is neither and
// ParseProfileLine gave a reason. The result is true even when no line held a sample.
bool ReadLines(const Sink& sink, std::string_view content, int format)
{
    CVelocityProfile& profile = sink.profile;
    bool timeTaken = false;
    int number = 0;
    for (const std::string& line : Lines(content)) {
        ++number;
        CVelocityProfileItem item;
        int unit = 0;
        std::string reason;
        if (ParseProfileLine(format, line, item, unit, &reason)) {
            sink.Add(item, number);
        } else if (unit == 1 || unit == 2) {
            // The numbers themselves are not converted here; the profile merely records their
            // unit, and the last unit line of the file wins.
            profile.depthUnit = unit;
            profile.velocityUnit = unit;
        } else if (!timeTaken && line.find("Date Time") != std::string::npos) {
            profile.SetTime(DateTimeOfLine(line));
            // Set even if the text gave no usable time, so the first "Date Time" line decides.
            // Later ones fall through to the next test, which keeps them out of the report.
            timeTaken = true;
        } else if (!reason.empty() && line.find("Date Time") == std::string::npos) {
            sink.Skip(number, reason);
        }
    }
    return true;
}

// The order is bound to the `names` array in ReadColumnHeaderFile, which is indexed by these
// values: a new kind needs its name at the same place.
enum class Column { None, Conductivity, Temperature, Salinity, Velocity, Density, Depth, Pressure };

// Gives one kind per TAB-parted cell, so that index i fits cell i of each data row; unknown
// headings become None. The header has to be in upper case already, as the search distinguishes
// case.
std::vector<Column> ColumnKinds(const std::string& header)
{
    std::vector<Column> kinds;
    bool velocitySeen = false;
    for (const std::string& piece : SplitAt(header, '\t')) {
        Column kind = Column::None;
        const bool velocity = piece.find("SOUND VELOCITY") != std::string::npos;
        // The first match wins, so the order of the tests counts. The word PRESSURE has no M, so
        // an M in such a heading must come from something else, as in "PRESSURE M", and makes the
        // column a depth.
        if (piece.find("CONDUCTIVITY") != std::string::npos)
            kind = Column::Conductivity;
        else if (piece.find("TEMPERATURE") != std::string::npos)
            kind = Column::Temperature;
        else if (piece.find("SALINITY") != std::string::npos)
            kind = Column::Salinity;
        else if (velocity)
            kind = Column::Velocity;
        else if (piece.find("CALC. SOS") != std::string::npos && !velocitySeen)
            kind = Column::Velocity;
        else if (piece.find("DENSITY") != std::string::npos)
            kind = Column::Density;
        else if (piece.find("PRESSURE") != std::string::npos)
            kind = piece.find('M') != std::string::npos ? Column::Depth : Column::Pressure;
        else if (piece.find("DEPTH") != std::string::npos)
            kind = Column::Depth;
        // A "SOUND VELOCITY" column outranks "CALC. SOS" in either order. If it comes first, the
        // other column gets no kind; if it comes later, both are Velocity and its value, stored
        // second, overwrites the other.
        velocitySeen = velocitySeen || velocity;
        kinds.push_back(kind);
    }
    return kinds;
}

// Works in two phases: up to the column header it collects position lines, and after it each line
// is a data row, read by the kinds found in the header. If no header is ever found, the profile
// stays without items.
void ReadColumnHeaderFile(const Sink& sink, std::string_view content)
{
    CVelocityProfile& profile = sink.profile;
    std::vector<Column> kinds;
    bool headerFound = false;
    bool timeTaken = false;
    int number = 0;
    for (const std::string& line : Lines(content)) {
        ++number;
        if (line.empty())
            continue;
        if (!headerFound) {
            const std::string upper = Upper(line);
            const size_t date = upper.find("DATE");
            const size_t time = upper.find("TIME");
            if (date != std::string::npos && time != std::string::npos && date < time) {
                kinds = ColumnKinds(upper);
                // A line with DATE before TIME but without a single known column does not end the
                // search; a later header then replaces `kinds`.
                headerFound = std::any_of(kinds.begin(), kinds.end(), [](Column k) { return k != Column::None; });
            } else {
                // The present value is the fallback, so a line without the key changes nothing. A
                // key without a number makes ReadKeyValue throw, which ends the read of the whole
                // content.
                profile.latitude = ReadKeyValue("LATITUDE=", upper, profile.latitude);
                profile.longitude = ReadKeyValue("LONGITUDE=", upper, profile.longitude);
            }
            continue;
        }
        // Such rows are passed over without an entry in the report, unlike rows with a bad value.
        if (IsLetter(line[0]) || line[0] == '\n' || line[0] == '\t')
            continue;
        if (line.find('\0') != std::string::npos) {
            sink.Skip(number, kNulReason);
            continue;
        }
        const std::vector<std::string> pieces = SplitAt(line, '\t');
        if (!timeTaken) {
            // The first cell holds date and time parted by a blank. The first data row with such a
            // cell sets the profile time, whether or not its date turns out valid.
            const size_t blank = pieces[0].find(' ');
            if (blank != std::string::npos) {
                CZELTime when = ParseDateText(pieces[0].substr(0, blank));
                // A negative result from the time text becomes 0, so the date still counts, as the
                // start of that day.
                const double seconds = std::max(0.0, ParseTimeTextToSeconds(pieces[0].substr(blank + 1)));
                if (when.IsValid())
                    when = CZELTime(DayAndSeconds{when.DayNumber(), when.SecondsOfDay() + seconds});
                profile.SetTime(UnixSeconds(when));
                timeTaken = true;
            }
        }
        CVelocityProfileItem item;
        std::string reason;
        // Runs to the shorter of row and header: surplus cells are ignored, and missing ones leave
        // their values as the item was created. The first bad cell ends the loop, so the reason
        // names that one.
        for (size_t i = 0; i < pieces.size() && i < kinds.size() && reason.empty(); ++i) {
            if (kinds[i] == Column::None)
                continue;
            static const char* const names[] = {"",        "conductivity", "temperature", "salinity", "sound velocity",
                                                "density", "depth",        "pressure"};
            double value = 0.0;
            if (!FieldNumber(pieces[i], names[static_cast<int>(kinds[i])], value, reason))
                break;
            switch (kinds[i]) {
            case Column::Depth:
                item.depth = value;
                item.flags |= kSvpDepthValid;
                break;
            case Column::Velocity:
                item.velocity = value;
                item.flags |= kSvpVelocityValid;
                break;
            case Column::Temperature: item.temperature = value; break;
            case Column::Salinity: item.salinity = value; break;
            case Column::Conductivity: item.conductivity = value; break;
            // Below 200 the number is taken as the excess over 1000: 25.3 becomes 1025.3, while
            // 1025.3 stays as it is.
            case Column::Density: item.density = value < 200.0 ? value + 1000.0 : value; break;
            case Column::Pressure: item.pressure = value / 10.0; break;
            case Column::None: break;
            }
        }
        // The reason of a bad cell goes first: the loop stopped at that cell, perhaps before the
        // velocity column, so a test for zero would blame the wrong thing.
        if (!reason.empty())
            sink.Skip(number, reason);
        else if (item.velocity == 0.0)
            sink.Skip(number, kZeroVelocityReason);
        else
            sink.Add(item, number);
    }
}

// The first column holds decibars unless a "Pressure units:" line says metres or feet.
void ReadThreeColumnFile(const Sink& sink, std::string_view content)
{
    enum class Mode { Metres, Feet, Decibars } mode = Mode::Decibars;
    int number = 0;
    for (const std::string& line : Lines(content)) {
        ++number;
        if (line.empty())
            continue;
        // A unit line may stand anywhere and holds for the rows after it, not for those already
        // read.
        if (line.find("Pressure units:") != std::string::npos) {
            // The tests for a single letter work because "Pressure units:" itself contains neither
            // 'm' nor 'f'. "dBar" is looked for first, and a line that matches none of the three
            // leaves the mode unchanged.
            if (line.find("dBar") != std::string::npos)
                mode = Mode::Decibars;
            else if (line.find('m') != std::string::npos)
                mode = Mode::Metres;
            else if (line.find('f') != std::string::npos)
                mode = Mode::Feet;
            continue;
        }
        if (IsLetter(line[0]) || line[0] == '\n')
            continue;
        if (line.find('\0') != std::string::npos) {
            sink.Skip(number, kNulReason);
            continue;
        }
        // TABs are tried first, then blanks. Since SplitAt keeps empty pieces, two blanks in a row
        // make a fourth piece, and the line is refused instead of having its columns shifted.
        std::vector<std::string> pieces = SplitAt(line, '\t');
        if (pieces.size() != 3)
            pieces = SplitAt(line, ' ');
        if (pieces.size() != 3) {
            sink.Skip(number, "not 3 values parted by single TABs or blanks");
            continue;
        }
        const char* firstName = mode == Mode::Decibars ? "pressure" : "depth";
        double first = 0.0;
        CVelocityProfileItem item;
        std::string reason;
        // The || stops at the first field that fails, so `reason` tells about the leftmost bad
        // one.
        if (!FieldNumber(pieces[0], firstName, first, reason) ||
            !FieldNumber(pieces[1], "temperature", item.temperature, reason) ||
            !FieldNumber(pieces[2], "sound velocity", item.velocity, reason)) {
            sink.Skip(number, reason);
            continue;
        }
        switch (mode) {
        // Sets no depth flag: in this mode the item carries a pressure, and its depth is marked as
        // not given.
        case Mode::Decibars: item.pressure = first / 10.0; break;
        case Mode::Metres:
            item.depth = first;
            item.flags |= kSvpDepthValid;
            break;
        case Mode::Feet:
            item.depth = first * kInternationalFoot;
            item.flags |= kSvpDepthValid;
            break;
        }
        item.flags |= kSvpVelocityValid;
        // An empty velocity field was read as 0 and ends up here too.
        if (item.velocity != 0.0)
            sink.Add(item, number);
        else
            sink.Skip(number, kZeroVelocityReason);
    }
}

void ReadFiveColumnFile(const Sink& sink, std::string_view content)
{
    int number = 0;
    for (std::string line : Lines(content)) {
        ++number;
        if (line.empty() || IsLetter(line[0]) || line[0] == '\n')
            continue;
        std::erase(line, '\r');
        if (line.find('\0') != std::string::npos) {
            sink.Skip(number, kNulReason);
            continue;
        }
        // Tried with blanks first and then with TABs. All five columns must be there, although
        // just the third and fourth are used; the others serve to recognise the line.
        std::vector<std::string> pieces = SplitAt(line, ' ');
        if (pieces.size() != 5)
            pieces = SplitAt(line, '\t');
        if (pieces.size() != 5) {
            sink.Skip(number, "not 5 values parted by single blanks or TABs");
            continue;
        }
        CVelocityProfileItem item;
        std::string reason;
        double pressure = 0.0;
        // Velocity and pressure are the only values taken from a row; the depth flag stays unset,
        // as the format gives no depth.
        if (!FieldNumber(pieces[2], "sound velocity", item.velocity, reason) ||
            !FieldNumber(pieces[3], "pressure", pressure, reason)) {
            sink.Skip(number, reason);
            continue;
        }
        item.flags |= kSvpVelocityValid;
        item.pressure = pressure / 10.0;
        if (item.velocity != 0.0)
            sink.Add(item, number);
        else
            sink.Skip(number, kZeroVelocityReason);
    }
}

// Records are numbered from 1 in the report.
void ReadBinaryFile(const Sink& sink, std::string_view text)
{
    // The content is a text line ended by CR LF, then a fixed header, then records from an offset
    // counted from the start of the header. Each check that fails returns with the profile still
    // empty, which ReadProfileContent counts as a successful read without samples.
    CVelocityProfile& profile = sink.profile;
    const size_t crlf = text.find("\r\n");
    if (crlf == std::string_view::npos)
        return;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const size_t h = crlf + 2;
    // The first half makes sure that the unsigned subtraction in the second cannot wrap around.
    if (bytes.size() < h || bytes.size() - h < ValeportBinaryHeader::kSize)
        return;
    const ValeportBinaryHeader header = ValeportBinaryHeader::Read(bytes.subspan(h));
    // compare(4, ...) below throws std::out_of_range for a shorter string; with exactly 4
    // characters it compares an empty rest, which sorts first.
    if (header.ident.size() < 4)
        return;
    long offset = header.dataOffset;
    // The five characters from position 4 are compared by their order as text, not as a number:
    // "734A9" and "734B5" itself shorten the offset by 50, "734B6" does not.
    if (header.ident.compare(4, 5, "734B5") <= 0)
        offset -= 50;
    // An offset of at least 1 leaves a byte before the first record for the next check to look at.
    // The upper limit keeps `first` within the content or right at its end.
    if (offset < 1 || static_cast<size_t>(offset) > bytes.size() - h)
        return;
    const size_t first = h + static_cast<size_t>(offset);
    // The byte just before the first record has to be 0x03. Otherwise the offset is not trusted
    // and nothing is read, not even the position and time of the header.
    if (bytes[first - 1] != 0x03)
        return;
    profile.latitude = header.latitude;
    profile.longitude = header.longitude;
    const int year = header.century * 100 + header.year;
    const CZELTime when(year, header.month, header.day, header.hour, header.minute, header.second);
    profile.SetTime(UnixSeconds(when));
    // The flag works in reverse: at 0 the offset of the header is subtracted from each record's
    // pressure, at any other value the pressures are used as recorded.
    const double pressureOffset = header.pressureOffsetOff == 0 ? header.pressureOffset : 0.0;
    // The last 16 bytes of a file are never a record.
    constexpr size_t kRecord = ValeportBinaryRecord::kSize;
    int number = 0;
    // The size test comes first because the unsigned subtraction would wrap around in content
    // shorter than one record. The strict comparison also keeps every record wholly inside the
    // content.
    for (size_t pos = first; bytes.size() >= kRecord && pos < bytes.size() - kRecord; pos += kRecord) {
        ++number;
        const ValeportBinaryRecord record = ValeportBinaryRecord::Read(bytes.subspan(pos));
        CVelocityProfileItem item;
        item.velocity = record.velocity;
        item.flags |= kSvpVelocityValid;
        // The offset is taken off before the division, so it is in the unit of the recorded
        // pressure: 110 with an offset of 10 gives 10.
        item.pressure = (record.pressure - pressureOffset) / 10.0;
        item.temperature = record.temperature;
        // Values come straight from bytes and can be NaN or infinite. A NaN is not equal to 0, so
        // the zero test alone would let it into the profile.
        if (!std::isfinite(item.velocity) || !std::isfinite(item.pressure) || !std::isfinite(item.temperature))
            sink.Skip(number, "a value is not a number");
        else if (item.velocity == 0.0)
            sink.Skip(number, kZeroVelocityReason);
        else
            sink.Add(item, number);
    }
}

// Accepts both kinds of slash on every platform: "data/a.svp" and "data\a.svp" both give "a.svp".
// A path that ends in a slash gives "." and not an empty name.
std::string FileNamePart(const std::string& path)
{
    if (path.empty())
        return std::string();
    const char last = path.back();
    if (last == '/' || last == '\\')
        return ".";
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// An unknown number gives an empty string. So do 2, 6 and 7, although ParseProfileLine reads them:
// 2 and 6 like 1, and 7 like 3.
std::string SvpFormatName(int format)
{
    switch (format) {
    case 1: return "ASCII, AML, GMI (depth, speed)";
    case 3: return "AML SeaCast (date, time, depth, temperature, speed)";
    case 4: return "SeaBird (depth, speed, temperature, salinity)";
    case 5: return "Marimatech (count, depth, speed)";
    case 8: return "AML SmartView (time, depth, speed)";
    case 9: return "Datalog (date,time,cond,temp,depth,sal,dens,speed)";
    case 10: return "Comma Separated (depth,speed,temp,sal,cond,dens,pres)";
    case 11: return "ASCII (speed, depth)";
    case 13: return "CSV (date, time, speed, depth, temperature)";
    case 15: return "Valeport 000 format (automatic detection)";
    case 16: return "Valeport MiniSvp (pressure, temperature, speed)";
    case 17: return "AML SmartTalk scientific (date, time, pressure, speed)";
    case 18: return "Sippican XBT (depth, temperature, speed)";
    case 19: return "AML BaseX format (date, time, speed, pressure, battery)";
    case 20: return "Valeport binary format (time tick, speed, pressure, temperature)";
    default: return std::string();
    }
}

// Fills the empty fields that lie between two commas. Moving on by one character, not three, lets
// the second comma of a pair begin the next one: "1,,,2" becomes "1,0,,2" and then "1,0,0,2".
void FillEmptyCsvFields(std::string& line)
{
    size_t pos = 0;
    while ((pos = line.find(",,", pos)) != std::string::npos) {
        line.replace(pos, 2, ",0,");
        ++pos;
    }
}

// A missing key and a key without a value are different cases: the first gives the fallback, the
// second throws std::invalid_argument. Text after the number is allowed, so "54.5 N" gives 54.5.
double ReadKeyValue(const std::string& key, const std::string& line, double fallback)
{
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return fallback;
    size_t used = 0;
    bool overflow = false;
    const double value = ScanNumber(std::string_view(line).substr(at + key.size()), used, &overflow);
    if (used == 0)
        throw std::invalid_argument("No number after " + key);
    if (overflow)
        throw std::invalid_argument("The number after " + key + " is out of range");
    return value;
}

// A false result has three meanings: `unit` set to 1 or 2 for a unit line, a reason for a refused
// line, or neither for a line that holds no sample, such as a comment. `item` is written only on
// success, so a refused line leaves it unchanged.
bool ParseProfileLine(int format, const std::string& line, CVelocityProfileItem& item, int& unit, std::string* reason)
{
    unit = 0;
    std::string ignored;
    // Points at the caller's string or at a local one, so the code below can write a reason
    // without testing for null.
    std::string& why = reason != nullptr ? *reason : ignored;
    why.clear();
    if (line.empty())
        return false;
    std::string text = line;
    // Has to come before commas turn into blanks. "10,,1490" becomes "10 0 1490"; without the
    // filled 0 the two blanks would count as one gap, and the velocity would move up into the
    // place of the empty field.
    FillEmptyCsvFields(text);
    std::replace(text.begin(), text.end(), ',', ' ');

    // Pattern and where each number goes: d depth, v velocity, t temperature,
    // s salinity, c conductivity, r density, p pressure in decibars. `names`
    // names every conversion of the pattern for the reasons.
    const char* pattern = nullptr;
    // One letter for each 'f' of the pattern, in order. Conversions 's' and 'd' deliver no number
    // and so have no letter here, though they do have an entry in `names`.
    const char* targets = nullptr;
    std::vector<const char*> names;
    // 0 means that every named field is required; a format with optional fields at the end sets
    // its own count.
    size_t required = 0;
    switch (format) {
    case 1:
    case 2:
    case 6:
        pattern = "ff";
        targets = "dv";
        names = {"depth", "sound velocity"};
        break;
    case 11:
        pattern = "ff";
        targets = "vd";
        names = {"sound velocity", "depth"};
        break;
    case 3:
    case 7:
        pattern = "ssfff";
        targets = "dtv";
        names = {"date", "time", "depth", "temperature", "sound velocity"};
        break;
    case 4:
        // Comment lines return without a reason and so stay out of the report.
        if (line[0] == '*' || line[0] == '#')
            return false;
        pattern = "ffff";
        targets = "dvts";
        names = {"depth", "sound velocity", "temperature", "salinity"};
        break;
    case 5:
        pattern = "dff";
        targets = "dv";
        names = {"count", "depth", "sound velocity"};
        break;
    case 8:
        pattern = "sff";
        targets = "dv";
        names = {"time", "depth", "sound velocity"};
        break;
    case 9:
        if (IsLetter(line[0]) || line[0] == '\n')
            return false;
        pattern = "ssffffff";
        targets = "ctdsrv";
        names = {"date", "time", "conductivity", "temperature", "depth", "salinity", "density", "sound velocity"};
        break;
    case 10:
        pattern = "fffffff";
        targets = "dvtscrp";
        names = {"depth", "sound velocity", "temperature", "salinity", "conductivity", "density", "pressure"};
        // Depth and velocity are enough, so "10,1490" is a full sample; the other five fields may
        // be missing from the end of the line.
        required = 2;
        break;
    case 13:
        // A '#' line never gives a sample. Its text may name the unit, which goes back through
        // `unit`; "meters" is looked for before "feet".
        if (line[0] == '#') {
            const std::string lower = Lower(line);
            if (lower.find("meters") != std::string::npos)
                unit = 1;
            else if (lower.find("feet") != std::string::npos)
                unit = 2;
            return false;
        }
        pattern = "ssfff";
        targets = "vdt";
        names = {"date", "time", "sound velocity", "depth", "temperature"};
        break;
    case 17: {
        // Date, time, pressure, speed; some loggers write a text column before the pressure.
        std::vector<double> probe;
        size_t stop = 0;
        // Decides by the third field: "2021-07-15 12:00:00 10.5 1490.0" scans all 3 conversions
        // and has no text column, while with "abc" before the 10.5 the scan stops at 2. A line
        // with fewer than three fields also takes the longer pattern and is refused below as
        // incomplete.
        const bool textColumn = ScanLine(text, "ssf", probe, stop) < 3;
        if (textColumn) {
            pattern = "sssff";
            names = {"date", "time", "text", "pressure", "sound velocity"};
        } else {
            pattern = "ssff";
            names = {"date", "time", "pressure", "sound velocity"};
        }
        targets = "pv";
        break;
    }
    case 18:
        pattern = "fff";
        targets = "dtv";
        names = {"depth", "temperature", "sound velocity"};
        break;
    default: return false;
    }
    if (required == 0)
        required = names.size();
    // Checked after the switch, so that comment and header lines have already returned without a
    // reason.
    if (line.find('\0') != std::string::npos) {
        why = kNulReason;
        return false;
    }

    // Looks at the original line, because in `text` the commas are already blanks and the doubtful
    // field could no longer be recognised.
    if (const std::string comma = DecimalCommaField(line, names); !comma.empty()) {
        why = comma;
        return false;
    }
    std::vector<double> numbers;
    size_t stop = 0;
    bool overflow = false;
    const size_t done = static_cast<size_t>(ScanLine(text, pattern, numbers, stop, &overflow));
    // A field that is there but no number refuses the line, also past the required ones.
    if (done < names.size() && stop < text.size()) {
        // `done` counts successful conversions of every kind, and `names` has an entry for each
        // conversion, so names[done] is the field that failed.
        why = Quoted(Token(std::string_view(text).substr(stop))) +
              (overflow ? " is out of range (" : " is not a number (") + names[done] + ")";
        return false;
    }
    if (done < required) {
        // Here the line ended early, so the first missing field is named; `done` is below
        // `required` and thus a valid index.
        why = std::string("no ") + names[done];
        return false;
    }
    CVelocityProfileItem sample;
    bool hasDepth = false;
    // Pairs the numbers with their target letters by position; the '\0' test stops at the end of
    // the letters.
    for (size_t i = 0; i < numbers.size() && targets[i] != '\0'; ++i) {
        const double v = numbers[i];
        switch (targets[i]) {
        case 'd':
            sample.depth = v;
            hasDepth = true;
            break;
        case 'v': sample.velocity = v; break;
        case 't': sample.temperature = v; break;
        case 's': sample.salinity = v; break;
        case 'c': sample.conductivity = v; break;
        case 'r': sample.density = v; break;
        // Decibars become bars: 250 is stored as 25.
        case 'p': sample.pressure = v / 10.0; break;
        default: break;
        }
    }
    if (sample.velocity == 0.0) {
        why = kZeroVelocityReason;
        return false;
    }
    // The depth flag follows the pattern and not the value, so a depth of 0 at the surface still
    // counts as given. Format 17 is the one pattern without a depth; its samples carry a pressure
    // instead.
    sample.flags = static_cast<uint8_t>((hasDepth ? kSvpDepthValid : 0) | kSvpVelocityValid);
    item = sample;
    return true;
}

// Starts from an empty profile and report, and returns false only after an exception. Content
// without any sample gives true and an empty profile, as does an unknown format, for which
// ParseProfileLine refuses each line without a reason.
bool ReadProfileContent(CVelocityProfile& profile, std::string_view content, int format, SvpReadReport* report)
{
    profile.Reset();
    if (report != nullptr)
        *report = SvpReadReport();
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // In a text format the mark would stick to the first field and make it no number. Binary
    // content is left alone, since there the same bytes would be data.
    if (format != SvpFormatValeportBinary && content.starts_with(kByteOrderMark))
        content.remove_prefix(kByteOrderMark.size());
    const Sink sink{profile, report};
    try {
        switch (format) {
        case SvpFormatValeport000: ReadColumnHeaderFile(sink, content); break;
        case SvpFormatMiniSvp: ReadThreeColumnFile(sink, content); break;
        case SvpFormatBaseX: ReadFiveColumnFile(sink, content); break;
        case SvpFormatValeportBinary: ReadBinaryFile(sink, content); break;
        default: ReadLines(sink, content, format); break;
        }
    } catch (const std::exception& e) {
        // A damaged file leaves no half profile behind.
        Zel::LogHandledError(Zel::LogLevel::warning, "The sound velocity profile cannot be read", e);
        profile.Reset();
        if (report != nullptr)
            *report = SvpReadReport();
        return false;
    }
    return true;
}

// A folder, or a file that ReadLimitedFile refuses, throws ProfileFileError; a failure while
// reading the content gives false instead. Callers have to handle both.
bool ReadProfileFile(CVelocityProfile& profile, const std::string& path, int format, SvpReadReport* report)
{
    // Done here as well as in ReadProfileContent, so that the profile and report are already empty
    // when one of the throws below leaves the function.
    profile.Reset();
    if (report != nullptr)
        *report = SvpReadReport();
    std::string content;
    std::error_code ec;
    // The overload with an error code does not throw; a path that does not exist simply fails the
    // exists test below.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status))
        throw ProfileFileError(path + " is a folder, not a profile file");
    // A missing file reads as an empty one, as the formats decide.
    if (std::filesystem::exists(status)) {
        try {
            content = Zel::ReadLimitedFile(path, kMaxProfileFileBytes, "a profile file");
        } catch (const Zel::whole_file_error& e) {
            // Translated so that callers see a single exception type for a file that cannot be
            // used.
            throw ProfileFileError(e.what());
        }
    }
    if (!ReadProfileContent(profile, content, format, report))
        return false;
    // Set after the content is read, because ReadProfileContent resets the profile first. A failed
    // read leaves without setting them.
    profile.source = path;
    profile.name = FileNamePart(path);
    return true;
}

namespace {

// Decoded values are variants. A value that is neither a double nor an int32_t throws, and in
// ReadUserDefinedProfile that discards the whole profile, not just the line.
double NumberOf(const Zel::Format::ASCII::FieldValue& value)
{
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    if (const auto* i = std::get_if<int32_t>(&value))
        return *i;
    throw std::invalid_argument("not a number");
}

}  // namespace

// Reads a file by a layout of the user. `today` is passed in because a file may give times of day
// without a date. Unlike ReadProfileContent, a read without any item gives false.
bool ReadUserDefinedProfile(CVelocityProfile& profile, const std::string& path,
                            const Zel::Format::ASCII::CLayout& layout, const Zel::Format::ASCII::CalendarDate& today,
                            SvpReadReport* report)
{
    using namespace Zel::Format::ASCII;
    profile.Reset();
    if (report != nullptr)
        *report = SvpReadReport();
    const Sink sink{profile, report};
    // Maps each category to the id of its field, with -1 for a category the layout lacks. If
    // several fields share a category the last one counts; fields with a category outside the
    // range are ignored.
    int ids[SvpCategoryCount];
    std::fill(std::begin(ids), std::end(ids), -1);
    for (const CField& field : layout.fields)
        if (field.category >= 0 && field.category < SvpCategoryCount)
            ids[field.category] = field.id;
    // Created outside the try block, so an exception from opening the decoder reaches the caller
    // and is not turned into false.
    CDecoder decoder(path, &layout);
    decoder.SetToday(today);
    // Midnight at the start of `today`, in seconds since 1970, to be added to a bare time of day.
    const double todayStart = (CZELTime::DayNumberFromDate(today.year, today.month, today.day) -
                               static_cast<double>(CZELTime::kUnixEpochDay)) *
                              86400.0;
    bool timeTaken = false;
    DecodedRecord record;
    try {
        // A fresh record per line: a value missing from a line is never taken
        // from the line before it.
        while ((record.clear(), decoder.ReadRecord(record))) {
            if (record.empty()) {
                // A line of the row window that is not blank but did not decode.
                const int line = decoder.LineNumber();
                const std::string& text = decoder.GetCurrentLine();
                // Undecoded lines up to startRow and blank lines are passed over without an entry
                // in the report.
                if (line > layout.startRow && !Trimmed(text).empty())
                    sink.Skip(line, text.find('\0') != std::string::npos
                                        ? kNulReason
                                        : "does not match the layout \"" + layout.description + "\"");
                continue;
            }
            // Null means that the layout has no such category or that this line has no value for
            // it. The pointer leads into `record`, so it must not be kept past the next clear().
            auto value = [&](int category) -> const FieldValue* {
                const int id = ids[category];
                if (id < 0)
                    return nullptr;
                const auto it = record.find(id);
                return it == record.end() ? nullptr : &it->second;
            };
            if (!timeTaken) {
                const FieldValue* date = value(SvpCategoryDate);
                const FieldValue* time = value(SvpCategoryTime);
                double t = date != nullptr ? NumberOf(*date) : 0.0;
                if (time != nullptr) {
                    // With the date 1626307200 (2021-07-15) and a time of 1626352496, the
                    // remainder by 86400 is 45296, or 12:34:56. Adding the time whole would count
                    // the days since 1970 twice.
                    const double tod = NumberOf(*time);
                    // A pattern time already carries a day: beside a date only its time of day counts.
                    t += (date != nullptr && tod > 86400.0) ? std::fmod(tod, 86400.0) : tod;
                }
                // A sum of 0 counts as no time, and the next record is tried; the first positive
                // one is kept for the profile.
                if (t > 0.0) {
                    // A sum within one day can only be a time of day without a date: 45296 becomes
                    // 12:34:56 of `today`.
                    if (t <= 86400.0)
                        t += todayStart;
                    profile.SetTime(t);
                    timeTaken = true;
                }
            }
            // Each decoded record becomes one item, even when it lacks some of the fields; the
            // flags tell whether depth and velocity were really there.
            CVelocityProfileItem item;
            if (const FieldValue* v = value(SvpCategoryDepth)) {
                item.depth = NumberOf(*v);
                item.flags |= kSvpDepthValid;
            }
            if (const FieldValue* v = value(SvpCategoryVelocity)) {
                item.velocity = NumberOf(*v);
                item.flags |= kSvpVelocityValid;
            }
            if (const FieldValue* v = value(SvpCategoryTemperature))
                item.temperature = NumberOf(*v);
            if (const FieldValue* v = value(SvpCategorySalinity))
                item.salinity = NumberOf(*v);
            if (const FieldValue* v = value(SvpCategoryConductivity))
                item.conductivity = NumberOf(*v);
            if (const FieldValue* v = value(SvpCategoryDensity))
                item.density = NumberOf(*v);
            if (const FieldValue* v = value(SvpCategoryPressure))
                item.pressure = NumberOf(*v);
            sink.Add(item, decoder.LineNumber());
        }
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The sound velocity profile cannot be read", e);
        // Items added before the exception are dropped together with their line numbers, so no
        // part of a damaged file remains.
        profile.Reset();
        if (report != nullptr)
            *report = SvpReadReport();
        return false;
    }
    // When nothing was decoded the result is false but the report is kept, so the caller can still
    // show why lines were skipped.
    return !profile.Items().empty();
}

// Takes the local date of this moment as the day for files that hold times without a date; pass a
// date to the other overload for a result that can be repeated.
bool ReadUserDefinedProfile(CVelocityProfile& profile, const std::string& path,
                            const Zel::Format::ASCII::CLayout& layout, SvpReadReport* report)
{
    return ReadUserDefinedProfile(profile, path, layout, Zel::Format::ASCII::LocalToday(), report);
}

// A usable layout places its samples in the water column by depth or pressure, and gives either
// the velocity or, in its stead, temperature together with salinity or conductivity. Temperature
// alone is not enough.
bool IsValidSvpLayout(const Zel::Format::ASCII::CLayout& layout)
{
    bool has[SvpCategoryCount] = {};
    for (const auto& field : layout.fields)
        if (field.category >= 0 && field.category < SvpCategoryCount)
            has[field.category] = true;
    return (has[SvpCategoryDepth] || has[SvpCategoryPressure]) &&
           (has[SvpCategoryVelocity] ||
            (has[SvpCategoryTemperature] && (has[SvpCategorySalinity] || has[SvpCategoryConductivity])));
}

}  // namespace Zel::Svp
