/*
 * Turns values into masked text and back for edit fields and grid cells. The engine keeps a kind,
 * a mask, a printf format derived from them, and the text; setters write the text through the
 * format and getters parse it again. The kind must be set before the mask and the mask before the
 * text, since each builds on the one before. The edit variant reads strictly, while the cell
 * variant takes what it can and counts any text as valid. Validate records whether the text can be
 * read; Refusal also checks calendar, clock and coordinate ranges and words the reason.
 */
#include "controls/core/MaskedEdit.h"

#include "foundation/text/Log.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Prompt.h"

bool IsNumberKind(MaskKind kind)
{
    return kind == MaskKind::Integer || kind == MaskKind::Float || kind == MaskKind::Double;
}

namespace {

// Whole-text integer: optional sign and digits only.
bool StrictInt(const std::string& text, int32_t& value)
{
    if (text.empty())
        return false;
    const std::size_t start = text[0] == '+' ? 1 : 0;
    // The plus is skipped by hand because from_chars does not take one; "+-5" must then be stopped
    // here, or it would read as -5.
    if (start == 1 && text.size() > 1 && text[1] == '-')
        return false;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data() + start, end, value);
    return r.ec == std::errc() && r.ptr == end;
}

template <typename T>
bool StrictReal(const std::string& text, T& value)
{
    if (text.empty())
        return false;
    const std::size_t start = text[0] == '+' ? 1 : 0;
    if (start == 1 && text.size() > 1 && text[1] == '-')
        return false;
    const char* end = text.data() + text.size();
    // Read into a local first, so that value changes only on success, unlike in StrictInt.
    T v{};
    const auto r = std::from_chars(text.data() + start, end, v, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which only the isfinite test turns away.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// The leading number of a text, as atoi and atof read it (0 when none).
int32_t LeadingInt(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    if (text[i] == '+')
        ++i;
    // Read in 64 bits and then clamped, so a number too large for the result saturates instead of
    // wrapping: "3000000000" gives 2147483647. The range error does the same for numbers beyond 64
    // bits, with the sign taken from the first character.
    int64_t value = 0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range)
        return text[i] == '-' ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    if (r.ec != std::errc())
        return 0;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double LeadingDouble(const std::string& text)
{
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0.0;
    if (text[i] == '+')
        ++i;
    double value = 0.0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    // Unlike LeadingInt, a number out of range becomes 0 and not the nearest limit, and so do
    // "inf" and "nan".
    return r.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// Two-argument printf with a format built at run time from a mask.
std::string Apply(const std::string& format, int32_t value)
{
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    // snprintf returns the length the full text would have had, so it is capped at what the buffer
    // really holds, less the closing zero.
    return n < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(n, sizeof buffer - 1));
}

std::string ApplyReal(const std::string& format, double value)
{
    // Larger than the buffer in Apply, since a double in fixed notation can have 309 digits before
    // its point.
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    return n < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(n, sizeof buffer - 1));
}

// Cell coordinate layouts: [latitude high, latitude normal, longitude high, longitude normal].
struct CellLayout {
    // Both arrays use the same index, and a mask must be as long as the text its format writes. In
    // "%010.7f" the width counts the point: 2 digits, the point and 7 decimals are the 10
    // characters of "##.#######".
    const char* mask[4];
    const char* format[4];
};
// Degrees, minutes and seconds, and degrees with decimal minutes, are the
// shared latitude/longitude formats 0 and 1; decimal degrees with a letter
// are the cell's own.
const CellLayout kCellDecimalDegrees = {
    {"##.######### N", "##.####### N", "###.######### E", "###.####### E"},
    {"%012.9f %c", "%010.7f %c", "%013.9f %c", "%011.7f %c"},
};

// CoordinateDeg would get code 0 here too, so callers must branch it off first, as SetCellMask and
// SetCoordinate do.
int32_t CellFormatCode(MaskKind kind) { return kind == MaskKind::CoordinateDm ? 1 : 0; }

}  // namespace

// Codes 5 and 6 share one kind. Code 0 and unknown codes give None, for which SetCellMask leaves
// the engine unchanged.
MaskKind CellMaskKind(int32_t code)
{
    switch (code) {
    case 1: return MaskKind::Text;
    case 2: return MaskKind::Integer;
    case 3: return MaskKind::Float;
    case 4: return MaskKind::Double;
    case 5:
    case 6: return MaskKind::CoordinateDms;
    case 7: return MaskKind::CoordinateDm;
    case 8: return MaskKind::CoordinateDeg;
    case 9: return MaskKind::Date;
    case 10: return MaskKind::Time;
    default: return MaskKind::None;
    }
}

std::string MaskedInvalidValueMessage(const std::string& text) { return "Invalid value " + text + ". Please check"; }

void WarnInvalidMaskedValue(const std::string& text)
{
    Zel::ShowMessage(MaskedInvalidValueMessage(text), ZLog::ApplicationName(), Zel::MB_OK | Zel::MB_ICONWARNING);
}

// Returns an empty string when nothing is wrong. Only the sign and the upper bounds of minutes and
// seconds are judged here; whether the text can be parsed, fits the axis and lies in range is left
// to GetCoordinate and Refusal.
std::string CoordinateTextProblem(const std::string& text, bool latitude)
{
    std::string t = TrimWhiteSpace(text);
    const std::string field = latitude ? "Latitude " : "Longitude ";
    const bool minus = !t.empty() && t[0] == '-';
    const char last = t.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
    const bool letter = last == 'N' || last == 'S' || last == 'E' || last == 'W';
    if (minus && letter)
        return field + t +
               ": a minus sign and a hemisphere letter together are ambiguous; give the hemisphere by its letter alone "
               "(" +
               (latitude ? "N or S" : "E or W") + ").";
    if (letter)
        t.pop_back();
    // Minutes and seconds are the parts after the first and second ";".
    const std::size_t first = t.find(';');
    // Decimal degrees have no ";" and therefore no minutes or seconds to check.
    if (first == std::string::npos)
        return {};
    const std::size_t second = t.find(';', first + 1);
    // With a single ";" the minutes run to the end of the text: "52;75 N" gives 75 and is refused.
    const double minutes =
        LeadingDouble(t.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    if (minutes >= 60.0)
        return field + TrimWhiteSpace(text) + ": minutes must be below 60.";
    if (second != std::string::npos && LeadingDouble(t.substr(second + 1)) >= 60.0)
        return field + TrimWhiteSpace(text) + ": seconds must be below 60.";
    return {};
}

// An empty text counts as blank too, as does a mask with only its dashes left; "0-0-0" does not.
bool IsBlankDate(const std::string& text) { return text.find_first_not_of(" -") == std::string::npos; }

std::string DateProblem(const MaskedDate& date, const std::string& text)
{
    // A zero date is accepted only when nothing was typed; a typed "0000-00-00" goes on and is
    // refused for its month.
    if (date.year == 0 && date.month == 0 && date.day == 0 && IsBlankDate(text))
        return {};
    const std::string field = "Date " + TrimWhiteSpace(text);
    // Must come before the table below, which is indexed by the month.
    if (date.month < 1 || date.month > 12)
        return field + " does not exist: the month must be between 1 and 12.";
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years, 1900 is not, so 29 February 1900 is refused with a limit of 28
    // days.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    if (date.day < 1 || date.day > days)
        return field + " does not exist: the day must be between 1 and " + std::to_string(days) + ".";
    return {};
}

std::string TimeProblem(const MaskedTime& time, const std::string& text)
{
    const std::string field = "Time " + TrimWhiteSpace(text);
    // The hours are judged first, so 25:70 is reported for its hours. 24:00 is refused as well.
    if (time.hours < 0 || time.hours > 23)
        return field + " does not exist: the hours must be between 0 and 23.";
    if (time.minutes < 0 || time.minutes > 59)
        return field + " does not exist: the minutes must be between 0 and 59.";
    return {};
}

bool MaskedEditEngine::plain() const
{
    return m_mask.empty() && (m_kind == MaskKind::None || m_kind == MaskKind::Text);
}

bool MaskedEditEngine::IsCellCoordinate() const
{
    return m_kind == MaskKind::CoordinateDms || m_kind == MaskKind::CoordinateDm || m_kind == MaskKind::CoordinateDeg;
}

// --- Masks ---------------------------------------------------------------------

void MaskedEditEngine::SetMask(const std::string& mask, bool precision) { SetMaskWithFormat(mask, 0, precision); }

// The cell variant has its own layouts and ignores coordinateFormat. In the edit variant dates and
// times have fixed masks whatever mask is passed, and for a kind without a case here nothing
// changes, so the kind must be set beforehand.
void MaskedEditEngine::SetMaskWithFormat(const std::string& mask, int32_t coordinateFormat, bool precision)
{
    if (m_variant == Variant::Cell) {
        SetCellMask(mask, precision);
        return;
    }
    switch (m_kind) {
    case MaskKind::Coordinate: SetCoordinateMask(mask, coordinateFormat, precision); break;
    case MaskKind::Date:
        // Year first: SetDate passes its arguments and GetDate reads the parts in this same order,
        // so the three must change together.
        m_format = "%4.4d-%2.2d-%2.2d";
        m_mask = "####-##-##";
        break;
    case MaskKind::Time:
        m_format = "%02d:%02d";
        m_mask = "##:##";
        break;
    case MaskKind::Integer:
    case MaskKind::Float:
    case MaskKind::Double: SetNumericMask(mask); break;
    default: break;
    }
}

void MaskedEditEngine::SetNumericMask(const std::string& mask)
{
    // A value loaded before the mask is shown again in the new format.
    double value = 0.0;
    const bool shown = ReadDouble(value);
    m_mask = mask;
    const int n = static_cast<int>(mask.size());
    bool sign = false;
    int points = 0, decimals = 0;
    // Decimals are counted after the first point only, and a second point ends the count.
    for (char c : mask) {
        if (c == '+')
            sign = true;
        else if (c == '.')
            ++points;
        else if ((c == '#' || c == '0' || c == 's') && points == 1)
            ++decimals;
    }
    // The whole mask length becomes the field width. "+##.##" has 6 characters and 2 decimals and
    // gives "%+6.2f", which shows 3.14159 as " +3.14".
    m_format = std::string("%") + (sign ? "+" : "") + std::to_string(n);
    if (m_kind == MaskKind::Integer) {
        m_format += "d";
    } else {
        if (decimals > 0)
            m_format += "." + std::to_string(decimals) + "f";
        else
            m_format += "." + std::to_string(std::max(0, n - 3)) + "lf";
        // Only the length of the mask is kept for reals; ShowNumber cuts the text to it.
        m_mask.assign(mask.size(), '#');
    }
    if (shown)
        ShowNumber(value, m_kind == MaskKind::Integer);
    Validate();
}

void MaskedEditEngine::SetCoordinateMask(const std::string& mask, int32_t coordinateFormat, bool precision)
{
    // The passed mask only tells the axis by its last letter; the mask and format in use come from
    // the shared latitude and longitude formats.
    m_latitude = !mask.empty() && mask.back() == 'N';
    m_coordinateFormat = coordinateFormat;
    m_precision = precision;
    m_format = GetLatLongFormatString(coordinateFormat, m_latitude, precision);
    m_mask = GetLatLongFormatMask(coordinateFormat, m_latitude, precision);
    DmsRecord zero;
    zero.hemisphere = m_latitude ? 'N' : 'E';
    // Replaces any text by the zero coordinate, so a value has to be loaded after the mask. The
    // format must already be set, or SetCoordinate would leave the text empty.
    SetCoordinate(zero);
}

// Sets the mask and format for a grid cell. Coordinates are reset to zero, but for the other kinds
// the present text is neither shown again nor validated, unlike in SetNumericMask, so the caller
// sets the text afterwards.
void MaskedEditEngine::SetCellMask(const std::string& mask, bool precision)
{
    if (m_kind == MaskKind::None)
        return;
    m_mask = mask;
    m_precision = precision;
    if (IsCellCoordinate()) {
        // A cell's mask may end in either letter of the latitude axis; anything else, an empty
        // mask included, means longitude.
        m_latitude = !mask.empty() && (mask.back() == 'N' || mask.back() == 'S');
        if (m_kind == MaskKind::CoordinateDeg) {
            // Picks the slot of CellLayout: a longitude in normal precision is 2 + 1 = 3,
            // "###.####### E".
            const int i = (m_latitude ? 0 : 2) + (precision ? 0 : 1);
            m_mask = kCellDecimalDegrees.mask[i];
            m_format = kCellDecimalDegrees.format[i];
        } else {
            const int32_t code = CellFormatCode(m_kind);
            m_mask = GetLatLongFormatMask(code, m_latitude, precision);
            m_format = GetLatLongFormatString(code, m_latitude, precision);
        }
        DmsRecord zero;
        zero.hemisphere = m_latitude ? 'N' : 'E';
        SetCoordinate(zero);
        return;
    }
    if (m_kind == MaskKind::Date) {
        m_mask = "##-##-####";
        // Day first, the reverse of the edit variant; SetDate and GetDate switch their order by
        // the variant to match.
        m_format = "%2.2d-%2.2d-%4.4d";
        return;
    }
    if (m_kind == MaskKind::Time) {
        m_mask = "##:##";
        m_format = "%02d:%02d";
        return;
    }
    const int n = static_cast<int>(mask.size());
    bool sign = false;
    int points = 0, decimals = 0;
    for (char c : mask) {
        if (c == '+')
            sign = true;
        else if (c == '.')
            ++points;
        else if ((c == '#' || c == '0' || c == 's') && points == 1)
            ++decimals;
    }
    // The width leaves out the decimals and one more character, so it is smaller than in
    // SetNumericMask: "##.##" gives "%2.2f" here and "%5.2f" there. 3.5 is then shown as "3.50"
    // without a leading blank.
    m_format = std::string("%") + (sign ? "+" : "") + std::to_string(std::max(0, n - decimals - 1));
    if (m_kind == MaskKind::Integer)
        m_format += "d";
    else if (decimals > 0)
        m_format += "." + std::to_string(decimals) + "f";
    else
        m_format += "." + std::to_string(std::max(0, n - 3)) + "lf";
}

// --- Setters -------------------------------------------------------------------

void MaskedEditEngine::ShowNumber(double value, bool integer)
{
    if (m_format.empty()) {
        // No mask yet: the plain number.
        m_text = integer ? std::to_string(static_cast<int32_t>(value))
                         : (m_kind == MaskKind::Float ? FormatFloatTrimZeros(static_cast<float>(value), 0)
                                                      : FormatDoubleTrimZeros(value, 0));
        return;
    }
    m_text = integer ? Apply(m_format, static_cast<int32_t>(value)) : ApplyReal(m_format, value);
    // Cut from the right, so the last digits go: 12345 under "###" becomes "123".
    // PrepareMaskedCellEditor measures the uncut length for this reason.
    if (m_text.size() > m_mask.size())
        m_text.resize(m_mask.size());
}

// Changes the kind but does not rebuild the format, so a mask set earlier must have been set for
// an integer. The same holds for SetFloat and SetDouble with a real.
void MaskedEditEngine::SetInt(int32_t value)
{
    m_kind = MaskKind::Integer;
    ShowNumber(value, true);
    Validate();
}

void MaskedEditEngine::SetFloat(float value)
{
    m_kind = MaskKind::Float;
    ShowNumber(static_cast<double>(value), false);
    Validate();
}

void MaskedEditEngine::SetDouble(double value)
{
    m_kind = MaskKind::Double;
    ShowNumber(value, false);
    Validate();
}

void MaskedEditEngine::SetCoordinate(const DmsRecord& input)
{
    // A cell keeps its kind, because that tells which of its three coordinate layouts is in use.
    if (m_variant == Variant::Edit)
        m_kind = MaskKind::Coordinate;
    // Without a mask there is no layout to write in, so the text is emptied rather than left at an
    // old value.
    if (m_format.empty()) {
        m_text.clear();
        Validate();
        return;
    }
    DmsRecord record = input;
    const char h = record.hemisphere;
    // A record without a hemisphere gets the positive letter of the field's axis. GetCoordinate
    // returns 0 for a cell text without a letter, so SetText fills it in by this path.
    if (h == 0 || h == ' ' || (m_variant == Variant::Edit && h == '0'))
        record.hemisphere = m_latitude ? 'N' : 'E';
    if (m_variant == Variant::Edit) {
        m_text = FormatDmsText(record, m_coordinateFormat, m_latitude, m_precision);
    } else if (m_kind == MaskKind::CoordinateDeg) {
        // Joins the parts into one number: 52 degrees, 30 minutes and 36 seconds give 52 + 0.5 +
        // 0.01 = 52.51.
        const double degrees = record.degrees + record.minutes / 60.0 + record.seconds / 3600.0;
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, m_format.c_str(), degrees, static_cast<unsigned char>(record.hemisphere));
        m_text = buffer;
    } else if (IsCellCoordinate()) {
        m_text = FormatDmsText(record, CellFormatCode(m_kind), m_latitude, m_precision);
    }
    Validate();
}

void MaskedEditEngine::SetDate(int32_t year, int32_t month, int32_t day)
{
    m_kind = MaskKind::Date;
    // Starts empty, so that without a format the text becomes empty.
    char buffer[96] = "";
    if (!m_format.empty()) {
        if (m_variant == Variant::Edit)
            std::snprintf(buffer, sizeof buffer, m_format.c_str(), year, month, day);
        else
            std::snprintf(buffer, sizeof buffer, m_format.c_str(), day, month, year);
    }
    m_text = buffer;
    Validate();
}

void MaskedEditEngine::SetTime(int32_t hours, int32_t minutes)
{
    m_kind = MaskKind::Time;
    char buffer[64] = "";
    if (!m_format.empty())
        std::snprintf(buffer, sizeof buffer, m_format.c_str(), hours, minutes);
    m_text = buffer;
    Validate();
}

// --- Readers -------------------------------------------------------------------

bool MaskedEditEngine::GetCoordinate(DmsRecord& record) const
{
    record = DmsRecord{};
    if (m_variant == Variant::Edit) {
        record.hemisphere = m_latitude ? 'N' : 'E';
        if (m_kind != MaskKind::Coordinate)
            return false;
        DmsRecord read;
        // The problem check comes first because it looks at the typed text, where a minus with a
        // letter or 75 minutes can still be seen.
        if (!CoordinateTextProblem(m_text, m_latitude).empty() || !ParseDmsText(m_text, read, m_latitude))
            return false;
        // A letter of the other axis is not taken for this one.
        const std::string t = TrimWhiteSpace(m_text);
        const char last = t.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
        const bool wrongAxis = m_latitude ? (last == 'E' || last == 'W') : (last == 'N' || last == 'S');
        if (wrongAxis)
            return false;
        record = read;
        return true;
    }
    record.hemisphere = 0;
    if (!IsCellCoordinate() || m_text.empty())
        return true;
    const std::string& t = m_text;
    const std::size_t space = t.find(' ');
    const std::string number = t.substr(0, space);
    const char letter = space != std::string::npos && space + 1 < t.size() ? t[space + 1] : 0;
    if (m_kind == MaskKind::CoordinateDms) {
        const std::size_t s1 = t.find(';');
        const std::size_t s2 = s1 == std::string::npos ? std::string::npos : t.find(';', s1 + 1);
        record.degrees = LeadingInt(t.substr(0, s1));
        // If there is no second ";", s2 is npos and the count runs past the end, so substr takes
        // the rest of the text.
        record.minutes = s1 == std::string::npos ? 0 : LeadingInt(t.substr(s1 + 1, s2 - s1 - 1));
        // The letter is looked for only behind the seconds: "52;30;36.5 N" gives 52, 30, 36.5 and
        // 'N', while "52;30 N" leaves the hemisphere 0.
        if (s2 != std::string::npos) {
            const std::size_t sp = t.find(' ', s2 + 1);
            record.seconds = static_cast<float>(LeadingDouble(t.substr(s2 + 1, sp - s2 - 1)));
            record.hemisphere = sp != std::string::npos && sp + 1 < t.size() ? t[sp + 1] : 0;
        }
    } else if (m_kind == MaskKind::CoordinateDm) {
        const std::size_t s1 = t.find(';');
        record.degrees = LeadingInt(t.substr(0, s1));
        const double minutes = s1 == std::string::npos ? 0.0 : LeadingDouble(t.substr(s1 + 1, space - s1 - 1));
        record.minutes = static_cast<int32_t>(minutes);
        // The fraction of the minutes becomes seconds: "52;30.5 N" gives 30 minutes and 30
        // seconds.
        record.seconds = static_cast<float>(60.0 * (minutes - record.minutes));
        record.hemisphere = letter;
    } else {
        const double degrees = LeadingDouble(number);
        // The cast drops the fraction, which is then carried down: 52.51 leaves 30.6 minutes, and
        // those leave about 36 seconds.
        record.degrees = static_cast<int32_t>(degrees);
        const double m = 60.0 * (degrees - record.degrees);
        record.minutes = static_cast<int32_t>(m);
        record.seconds = static_cast<float>(60.0 * (m - record.minutes));
        record.hemisphere = letter;
    }
    return true;
}

bool MaskedEditEngine::GetDate(MaskedDate& date) const
{
    date = MaskedDate{};
    // The mask's blanks alone are no date, as an empty text.
    if (IsBlankDate(m_text))
        return true;
    const std::string& t = m_text;
    const std::size_t d1 = t.find('-');
    const std::size_t d2 = d1 == std::string::npos ? std::string::npos : t.find('-', d1 + 1);
    const std::string first = t.substr(0, d1);
    const std::string second = d1 == std::string::npos ? std::string() : t.substr(d1 + 1, d2 - d1 - 1);
    std::string third = d2 == std::string::npos ? std::string() : t.substr(d2 + 1);
    // Lenient reading: a missing or unreadable part is 0, and the date is not checked against the
    // calendar.
    if (m_variant == Variant::Cell) {
        date.day = LeadingInt(first);
        date.month = LeadingInt(second);
        date.year = LeadingInt(third);
        return true;
    }
    third = third.substr(0, second.size());
    bool ok = true;
    auto part = [&ok](const std::string& text, int32_t& value) {
        if (!StrictInt(text, value)) {
            // StrictInt may have stored the start of a bad part, so it is cleared; the parts that
            // can be read are kept even though the result is false.
            value = 0;
            ok = false;
        }
    };
    part(first, date.year);
    part(second, date.month);
    part(third, date.day);
    return ok;
}

bool MaskedEditEngine::GetTime(MaskedTime& time) const
{
    time = MaskedTime{};
    // Only an empty text counts as no time. Unlike a blank date, the blanks around a lone colon
    // fail in the edit variant.
    if (m_text.empty())
        return true;
    const std::size_t colon = m_text.find(':');
    const std::string hours = m_text.substr(0, colon);
    const std::string minutes = colon == std::string::npos ? std::string() : m_text.substr(colon + 1, hours.size());
    if (m_variant == Variant::Cell) {
        time.hours = LeadingInt(hours);
        time.minutes = LeadingInt(minutes);
        return true;
    }
    bool ok = true;
    if (!StrictInt(hours, time.hours)) {
        time.hours = 0;
        ok = false;
    }
    if (!StrictInt(minutes, time.minutes)) {
        time.minutes = 0;
        ok = false;
    }
    return ok;
}

// Trimmed first, because the format pads a short number with leading blanks, which from_chars does
// not skip.
bool MaskedEditEngine::ReadInt(int32_t& value) const { return StrictInt(TrimWhiteSpace(m_text), value); }

bool MaskedEditEngine::ReadDouble(double& value) const { return StrictReal(TrimWhiteSpace(m_text), value); }

// Reads the text by its kind and writes it back in the mask's format. Numbers are read from their
// start, so "12abc" becomes 12 and "abc" becomes 0; a caller that must keep such a text has to
// check it beforehand, as PrepareMaskedCellEditor does.
void MaskedEditEngine::SetText(const std::string& text)
{
    switch (m_kind) {
    case MaskKind::Integer: ShowNumber(LeadingInt(text), true); break;
    case MaskKind::Float: ShowNumber(static_cast<float>(LeadingDouble(text)), false); break;
    case MaskKind::Double: ShowNumber(LeadingDouble(text), false); break;
    case MaskKind::Coordinate:
    case MaskKind::CoordinateDms:
    case MaskKind::CoordinateDm:
    case MaskKind::CoordinateDeg: {
        // Stored before reading, since GetCoordinate parses m_text. If it fails, the typed text
        // stays as it is and Validate marks it.
        m_text = text;
        DmsRecord record;
        if (GetCoordinate(record))
            SetCoordinate(record);
        break;
    }
    case MaskKind::Date: {
        m_text = text;
        MaskedDate date;
        // The mask's blanks stay, ready to be typed over: no date.
        if (!(IsBlankDate(text) && !text.empty()) && GetDate(date))
            SetDate(date.year, date.month, date.day);
        break;
    }
    case MaskKind::Time: {
        m_text = text;
        MaskedTime time;
        if (GetTime(time))
            SetTime(time.hours, time.minutes);
        break;
    }
    default: m_text = text; break;
    }
    // The setters have validated already, but a text kept as typed has not been checked until
    // here.
    Validate();
}

// Tells only whether the text can be read: "2024-13-45" is valid here and is refused by
// DateProblem through Refusal. An empty text is no valid number in the edit variant.
bool MaskedEditEngine::IsValidText(const std::string& text) const
{
    // A cell's text is judged by MaskedCellTextIsValue instead.
    if (m_variant == Variant::Cell)
        return true;
    const std::string t = TrimWhiteSpace(text);
    switch (m_kind) {
    case MaskKind::Integer: {
        int32_t v = 0;
        return StrictInt(t, v);
    }
    case MaskKind::Float: {
        float v = 0;
        return StrictReal(t, v);
    }
    case MaskKind::Double: {
        double v = 0;
        return StrictReal(t, v);
    }
    case MaskKind::Coordinate:
    case MaskKind::Date:
    case MaskKind::Time: {
        // The getters parse m_text, so a copy carries the text to test and this engine stays
        // untouched.
        MaskedEditEngine probe = *this;
        probe.m_text = t;
        DmsRecord c;
        MaskedDate d;
        MaskedTime h;
        return m_kind == MaskKind::Coordinate ? probe.GetCoordinate(c)
               : m_kind == MaskKind::Date     ? probe.GetDate(d)
                                              : probe.GetTime(h);
    }
    default: return true;
    }
}

// Returns the message to show, or an empty string when the text is accepted. It goes further than
// Validate, adding the range of coordinates, the calendar and the clock, and does not touch
// m_invalid.
std::string MaskedEditEngine::Refusal() const
{
    const std::string shown = TrimWhiteSpace(m_text);
    switch (m_kind) {
    case MaskKind::Coordinate: {
        // Asked before GetCoordinate, which fails on the same problems but could only give the
        // general message.
        if (std::string problem = CoordinateTextProblem(m_text, m_latitude); !problem.empty())
            return problem;
        DmsRecord record;
        if (!GetCoordinate(record))
            return MaskedInvalidValueMessage(m_text);
        const double degrees = DmsToDegrees(record);
        // The range is tested on the whole value in degrees, so minutes and seconds count towards
        // the limit.
        if (!(m_latitude ? IsLatitudeInRange(degrees) : IsLongitudeInRange(degrees)))
            return CoordinateRangeMessage(m_latitude);
        return {};
    }
    case MaskKind::Date: {
        MaskedDate date;
        if (!GetDate(date))
            return MaskedInvalidValueMessage(m_text);
        return DateProblem(date, m_text);
    }
    case MaskKind::Time: {
        MaskedTime time;
        if (!GetTime(time))
            return MaskedInvalidValueMessage(m_text);
        return TimeProblem(time, m_text);
    }
    default: return IsValidText(m_text) ? std::string() : MaskedInvalidValueMessage(m_text);
    }
}

// Keeps the verdict in m_invalid. Code that changes m_text directly has to call this afterwards,
// or the flag still speaks of the old text.
bool MaskedEditEngine::Validate()
{
    m_invalid = !IsValidText(m_text);
    return !m_invalid;
}
