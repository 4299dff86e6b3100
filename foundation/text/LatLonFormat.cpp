#include "foundation/text/LatLonFormat.h"

#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// Texts per code: [latitude normal, latitude high, longitude normal, longitude high].
struct FormatTexts {
    const char* text[4];
};

const FormatTexts kNames[kLatLongFormatCount] = {
    {{"dd;mm;ss.sss H", "dd;mm;ss.sssss H", "ddd;mm;ss.sss H", "ddd;mm;ss.sssss H"}},
    {{"dd;mm.mmmmm H", "dd;mm.mmmmmmm H", "ddd;mm.mmmmm H", "ddd;mm.mmmmmmm H"}},
    {{"+dd.ddddddd", "+dd.ddddddddd", "+ddd.ddddddd", "+ddd.ddddddddd"}},
    {{"dddmmss.sssH", "dddmmss.sssH", "dddmmss.sssH", "dddmmss.sssH"}},
    {{"dd;mm;ss.s H", "dd;mm;ss.s H", "ddd;mm;ss.s H", "ddd;mm;ss.s H"}},
    {{"dd;mm;ss.sssss H", "dd;mm;ss.sssssss H", "ddd;mm;ss.sssss H", "ddd;mm;ss.sssssss H"}},
    {{"dd;mm.mmmmmmm H", "dd;mm.mmmmmmmmm H", "ddd;mm.mmmmmmm H", "ddd;mm.mmmmmmmmm H"}},
    {{"+dd.ddddddddd", "+dd.ddddddddddd", "+ddd.ddddddddd", "+ddd.ddddddddddd"}},
    {{"+dd;mm;ss.sss", "+dd;mm;ss.sssss", "+ddd;mm;ss.sss", "+ddd;mm;ss.sssss"}},
    {{"+dd;mm.mmmmm", "+dd;mm.mmmmmmm", "+ddd;mm.mmmmm", "+ddd;mm.mmmmmmm"}},
    {{"dd;mm;ss.sssH", "dd;mm;ss.sssssH", "ddd;mm;ss.sssH", "ddd;mm;ss.sssssH"}},
    {{"+dd;mm;ss.sssss", "+dd;mm;ss.sssssss", "+ddd;mm;ss.sssss", "+ddd;mm;ss.sssssss"}},
    {{"ddmm.mmmmmm,H", "ddmm.mmmmmm,H", "dddmm.mmmmmm,H", "dddmm.mmmmmm,H"}},
    {{"dd mm.mmmmH", "dd mm.mmmmH", "ddd mm.mmmmH", "ddd mm.mmmmH"}},
    {{"+r.rrrrrrrrrr", "+r.rrrrrrrrrrrr", "+r.rrrrrrrrrr", "+r.rrrrrrrrrrrr"}},
};

const FormatTexts kMasks[kLatLongFormatCount] = {
    {{"##;##;##.### N", "##;##;##.##### N", "###;##;##.### E", "###;##;##.##### E"}},
    {{"##;##.##### N", "##;##.####### N", "###;##.##### E", "###;##.####### E"}},
    {{"###.#######", "###.#########", "####.#######", "####.#########"}},
    {{"#######.###N", "#######.###N", "#######.###E", "#######.###E"}},
    {{"##;##;##.# N", "##;##;##.# N", "###;##;##.# E", "###;##;##.# E"}},
    {{"##;##;##.##### N", "##;##;##.####### N", "###;##;##.##### E", "###;##;##.####### E"}},
    {{"##;##.####### N", "##;##.######### N", "###;##.####### E", "###;##.######### E"}},
    {{"###.#########", "###.###########", "####.#########", "####.###########"}},
    {{"###;##;##.###", "###;##;##.#####", "####;##;##.###", "####;##;##.#####"}},
    {{"###;##.#####", "###;##.#######", "####;##.#####", "####;##.#######"}},
    {{"##;##;##.###N", "##;##;##.#####N", "###;##;##.###E", "###;##;##.#####E"}},
    {{"###;##;##.#####", "###;##;##.#######", "####;##;##.#####", "####;##;##.#######"}},
    {{"####.######,N", "####.######,N", "#####.######,E", "#####.######,E"}},
    {{"## ##.####N", "## ##.####N", "### ##.####E", "### ##.####E"}},
    {{"##.##########", "##.############", "##.##########", "##.############"}},
};

const FormatTexts kFormats[kLatLongFormatCount] = {
    {{"%2d;%02.2d;%06.3lf %1c", "%2d;%02.2d;%08.5lf %1c", "%3d;%02.2d;%06.3lf %1c", "%3d;%02.2d;%08.5lf %1c"}},
    {{"%2d;%08.5lf %1c", "%2d;%010.7lf %1c", "%3d;%08.5lf %1c", "%3d;%010.7lf %1c"}},
    {{"%11.7lf", "%13.9lf", "%12.7lf", "%14.9lf"}},
    {{"%3.3d%2.2d%06.3lf%1c", "%3.3d%2.2d%06.3lf%1c", "%3.3d%2.2d%06.3lf%1c", "%3.3d%2.2d%06.3lf%1c"}},
    {{"%2d;%2.2d;%04.1lf %1c", "%2d;%2.2d;%04.1lf %1c", "%3d;%2.2d;%04.1lf %1c", "%3d;%2.2d;%04.1lf %1c"}},
    {{"%2d;%02.2d;%08.5lf %1c", "%2d;%02.2d;%010.7lf %1c", "%3d;%02.2d;%08.5lf %1c", "%3d;%02.2d;%010.7lf %1c"}},
    {{"%2d;%010.7lf %1c", "%2d;%012.9lf %1c", "%3d;%010.7lf %1c", "%3d;%012.9lf %1c"}},
    {{"%13.9lf", "%15.11lf", "%14.9lf", "%16.11lf"}},
    {{"%+3d;%02.2d;%06.3lf", "%+3d;%02.2d;%08.5lf", "%+4d;%02.2d;%06.3lf", "%+4d;%02.2d;%08.5lf"}},
    {{"%+3d;%08.5lf", "%+3d;%010.7lf", "%+4d;%08.5lf", "%+4d;%010.7lf"}},
    {{"%02d;%02.2d;%06.3lf%1c", "%02d;%02.2d;%08.5lf%1c", "%03d;%02.2d;%06.3lf%1c", "%03d;%02.2d;%08.5lf%1c"}},
    {{"%+3d;%02.2d;%08.5lf", "%+3d;%02.2d;%010.7lf", "%+4d;%02.2d;%08.5lf", "%+4d;%02.2d;%010.7lf"}},
    {{"%2d%09.6lf,%1c", "%2d%09.6lf,%1c", "%3d%09.6lf,%1c", "%3d%09.6lf,%1c"}},
    {{"%2d %07.4lf%1c", "%2d %07.4lf%1c", "%3d %07.4lf%1c", "%3d %07.4lf%1c"}},
    {{"%13.10lf", "%15.12lf", "%13.10lf", "%15.12lf"}},
};

std::string Lookup(const FormatTexts* table, int32_t code, bool latitude, bool high)
{
    if (code < 0 || code >= kLatLongFormatCount)
        return {};
    return table[code].text[(latitude ? 0 : 2) + (high ? 1 : 0)];
}

bool IsNegativeLetter(char c) { return c == 'S' || c == 'W' || c == 's' || c == 'w'; }

bool IsLatitudeLetter(char c) { return c == 'N' || c == 'S' || c == 'n' || c == 's'; }

// Whole-text conversions: an optional "+", then a number and nothing else.
bool StrictInt(const std::string& text, int& value)
{
    const std::size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data() + start, end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool StrictDouble(const std::string& text, double& value)
{
    const std::size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data() + start, end, value, std::chars_format::general);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// |angle|, or 0 for an angle no display form can hold.
double DisplayMagnitude(double angle)
{
    const double x = std::fabs(angle);
    return x < 1.0e9 ? x : 0.0;
}

void EraseFirst(std::string& text, std::size_t position) { text.erase(position, 1); }

}  // namespace

std::string GetLatLongFormatName(int32_t code, bool latitude, bool highPrecision)
{
    return Lookup(kNames, code, latitude, highPrecision);
}

std::string GetLatLongFormatMask(int32_t code, bool latitude, bool highPrecision)
{
    return Lookup(kMasks, code, latitude, highPrecision);
}

std::string GetLatLongFormatString(int32_t code, bool latitude, bool highPrecision)
{
    return Lookup(kFormats, code, latitude, highPrecision);
}

float GetLatLongCarryLimit(int32_t code, bool high)
{
    switch (code) {
    case 0:
    case 8:
    case 10: return high ? 59.999995f : 59.9995f;
    case 1:
    case 9: return high ? 59.999997f : 59.9997f;
    case 2: return high ? 3599.9999982f : 3599.99982f;
    case 3: return 59.9995f;
    case 4: return 59.95f;
    case 5:
    case 11: return high ? 59.99999995f : 59.999995f;
    case 6: return high ? 59.99999997f : 59.999997f;
    case 7: return high ? 3599.999999982f : 3599.9999982f;
    case 12: return 59.99997f;
    case 13: return 59.997f;
    case 14: return high ? 0.9999999999995f : 0.99999999995f;
    default: return 59.999995f;
    }
}

void FillLatLongFormatCombo(std::vector<LatLongFormatItem>& items, int32_t mode)
{
    items.clear();
    const bool high = mode > 1;
    for (int32_t code : {5, 0, 6, 1, 7, 2}) {
        if ((code == 5 || code == 6 || code == 7) && mode == 0)
            continue;
        items.push_back({GetLatLongFormatName(code, false, high), code});
    }
}

void DegreesToDms(double angle, bool latitude, DmsRecord& record, float limit)
{
    const double x = DisplayMagnitude(angle);
    const double degrees = std::floor(x);
    const double m = (x - degrees) * 60.0;
    const double minutes = std::floor(m);
    record.degrees = static_cast<int32_t>(degrees);
    record.minutes = static_cast<int32_t>(minutes);
    record.seconds = static_cast<float>((m - minutes) * 60.0);
    if (record.seconds >= limit) {
        record.seconds = 0.0f;
        ++record.minutes;
    }
    if (record.minutes >= 60) {
        record.minutes = 0;
        ++record.degrees;
    }
    record.hemisphere = latitude ? (angle >= 0.0 ? 'N' : 'S') : (angle >= 0.0 ? 'E' : 'W');
}

std::string FormatLatLong(double angle, bool latitude, int32_t code, bool highPrecision)
{
    if (code < 0 || code >= kLatLongFormatCount || !std::isfinite(angle))
        return {};
    // The decimal forms write the angle itself: a record's float seconds
    // would lose the last digits these formats show.
    if (code == 2 || code == 7 || code == 14) {
        const std::string format = GetLatLongFormatString(code, latitude, highPrecision);
        return FormatString(format.c_str(), code == 14 ? angle * kDegreesToRadians : angle);
    }
    DmsRecord record;
    DegreesToDms(angle, latitude, record, GetLatLongCarryLimit(code, highPrecision));
    return FormatDmsText(record, code, latitude, highPrecision);
}

std::string FormatDmsText(const DmsRecord& record, int32_t code, bool latitude, bool highPrecision)
{
    if (code < 0 || code >= kLatLongFormatCount)
        return {};
    const std::string format = GetLatLongFormatString(code, latitude, highPrecision);
    const char* f = format.c_str();
    const double seconds = record.seconds;
    const double minutes = record.minutes + seconds / 60.0;
    const int letter = static_cast<unsigned char>(record.hemisphere);
    std::string text;
    switch (code) {
    case 0:
    case 3:
    case 4:
    case 5:
    case 10: return FormatString(f, record.degrees, record.minutes, seconds, letter);
    case 1:
    case 6:
    case 12:
    case 13: return FormatString(f, record.degrees, minutes, letter);
    case 2:
    case 7: return FormatString(f, DmsRecordToDegrees(record));
    case 14: return FormatString(f, DmsRecordToRadians(record));
    case 8:
    case 11: text = FormatString(f, record.degrees, record.minutes, seconds); break;
    default: text = FormatString(f, record.degrees, minutes); break;  // 9
    }
    if (IsNegativeLetter(record.hemisphere))
        std::replace(text.begin(), text.end(), '+', '-');
    return text;
}

std::string FormatDmsRecord(const DmsRecord& record, int32_t code, bool highPrecision)
{
    return FormatDmsText(record, code, IsLatitudeLetter(record.hemisphere), highPrecision);
}

double StoredSeconds(float seconds)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    double value = seconds;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, value);
    return value;
}

double DmsToDegrees(const DmsRecord& record)
{
    const double value = record.degrees + record.minutes / 60.0 + StoredSeconds(record.seconds) / 3600.0;
    return IsNegativeLetter(record.hemisphere) ? -value : value;
}

double DmsRecordToDegrees(const DmsRecord& record) { return DmsToDegrees(record); }

double DmsRecordToRadians(const DmsRecord& record) { return DmsToDegrees(record) * kDegreesToRadians; }

double DmsToRadians(double degrees, double minutes, double seconds, char sign)
{
    const double value = ((seconds / 60.0 + minutes) / 60.0 + degrees) * kDegreesToRadians;
    return sign == '-' || IsNegativeLetter(sign) ? -value : value;
}

bool IsValidLatitudeDms(const DmsRecord& record)
{
    return IsLatitudeLetter(record.hemisphere) && IsLatitudeInRange(DmsToDegrees(record));
}

bool IsValidLongitudeDms(const DmsRecord& record)
{
    const char c = record.hemisphere;
    const bool letter = c == 'E' || c == 'W' || c == 'e' || c == 'w';
    return letter && IsLongitudeInRange(DmsToDegrees(record));
}

bool IsLatitudeInRange(double degrees) { return degrees >= -90.0 && degrees <= 90.0; }

bool IsLongitudeInRange(double degrees) { return degrees >= -180.0 && degrees <= 180.0; }

std::string CoordinateRangeMessage(bool latitude)
{
    return latitude ? "Latitude must be between 90 degrees North and 90 degrees South"
                    : "Longitude must be between 180 degrees East and 180 degrees West";
}

bool ParseLatLongText(const std::string& text, double& degrees)
{
    std::string t = TrimWhiteSpace(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    bool negative = false;
    if (!t.empty() && t[0] == '-') {
        negative = true;
        EraseFirst(t, 0);
    }
    if (!t.empty() && std::string("NSEW").find(t.back()) != std::string::npos) {
        if (t.back() == 'S' || t.back() == 'W')
            negative = !negative;
        t.pop_back();
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = t.find(';', start);
        parts.push_back(TrimWhiteSpace(t.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    double d = 0.0, m = 0.0, s = 0.0;
    int wholeDegrees = 0, wholeMinutes = 0;
    switch (parts.size()) {
    case 1:
        if (!StrictDouble(parts[0], d))
            return false;
        break;
    case 2:
        if (!StrictInt(parts[0], wholeDegrees) || !StrictDouble(parts[1], m))
            return false;
        d = wholeDegrees;
        break;
    case 3:
        if (!StrictInt(parts[0], wholeDegrees) || !StrictInt(parts[1], wholeMinutes) || !StrictDouble(parts[2], s))
            return false;
        d = wholeDegrees;
        m = wholeMinutes;
        break;
    default: return false;
    }
    if (d < 0.0 || m < 0.0 || s < 0.0)
        return false;
    const double value = d + m / 60.0 + s / 3600.0;
    degrees = negative ? -value : value;
    return true;
}

bool ParseDmsText(const std::string& text, DmsRecord& record, bool latitude)
{
    record = DmsRecord{};
    record.hemisphere = latitude ? 'N' : 'E';
    double value = 0.0;
    // Past a full turn the record's whole degrees would not hold the angle (1e39 read as 0).
    if (!ParseLatLongText(text, value) || !(std::fabs(value) <= 360.0))
        return false;
    DegreesToDms(value, latitude, record, 59.999996f);
    return true;
}

namespace {

// The shared reader of ParseLatitudeText and ParseLongitudeText.
bool ParseHemisphereText(const std::string& text, char negativeLetter, char positiveLetter, double lowest,
                         double highest, bool checkSigned, double& degrees)
{
    std::string t = text;
    bool negative = false;
    auto findLetter = [&t](char upper) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(upper)));
        const std::size_t a = t.find(upper, 1);
        const std::size_t b = t.find(lower, 1);
        return std::min(a, b);
    };
    if (const std::size_t s = findLetter(negativeLetter); s != std::string::npos) {
        EraseFirst(t, s);
        negative = true;
    } else if (const std::size_t minus = t.find('-'); minus != std::string::npos) {
        EraseFirst(t, minus);
        negative = true;
    } else if (const std::size_t n = findLetter(positiveLetter); n != std::string::npos) {
        EraseFirst(t, n);
    }
    std::replace(t.begin(), t.end(), ',', '.');
    t = TrimWhiteSpace(t);
    double value = 0.0;
    const std::size_t blank = t.find(' ');
    if (blank == std::string::npos) {
        if (!StrictDouble(t, value))
            return false;
    } else {
        double d = 0.0, m = 0.0;
        if (!StrictDouble(TrimWhiteSpace(t.substr(0, blank)), d) ||
            !StrictDouble(TrimWhiteSpace(t.substr(blank + 1)), m) || m < 0.0 || m >= 60.0)
            return false;
        value = d + m / 60.0;
    }
    const double signedValue = negative ? -value : value;
    const double checked = checkSigned ? signedValue : value;
    if (checked < lowest || checked > highest)
        return false;
    degrees = signedValue;
    return true;
}

// Reads up to `count` decimal numbers, each starting at a digit.
std::vector<double> DecimalRuns(const std::string& text, std::size_t count)
{
    std::vector<double> values;
    std::size_t i = 0;
    while (i < text.size() && values.size() < count) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        double value = 0.0;
        const auto result =
            std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
        values.push_back(value);
        i = static_cast<std::size_t>(result.ptr - text.data());
    }
    return values;
}

bool SignOfText(const std::string& text)
{
    const std::size_t at = text.find_first_of("nNeEsSwW+-");
    return at != std::string::npos && (text[at] == '-' || IsNegativeLetter(text[at]));
}

}  // namespace

bool ParseLatitudeText(const std::string& text, double& degrees)
{
    return ParseHemisphereText(text, 'S', 'N', -90.0, 90.0, true, degrees);
}

bool ParseLongitudeText(const std::string& text, double& degrees)
{
    return ParseHemisphereText(text, 'W', 'E', -180.0, 360.0, false, degrees);
}

double ParseSignedDms(const std::string& text)
{
    std::vector<double> v = DecimalRuns(text, 3);
    v.resize(3, 0.0);
    const double value = (v[2] / 60.0 + v[1]) / 60.0 + v[0];
    return SignOfText(text) ? -value : value;
}

double ParseSignedDegrees(const std::string& text)
{
    const std::vector<double> v = DecimalRuns(text, 1);
    const double value = v.empty() ? 0.0 : v[0];
    return SignOfText(text) ? -value : value;
}

namespace {

// Whole degrees and minutes rounded to `decimals`, carried into the degrees.
void DegreesAndMinutes(double angle, int32_t decimals, int& degrees, double& minutes)
{
    const double x = DisplayMagnitude(angle);
    double d = std::floor(x);
    const double scale = std::pow(10.0, std::clamp(decimals, 0, 12));
    double m = std::floor((x - d) * 60.0 * scale + 0.5) / scale;
    if (m >= 60.0) {
        m -= 60.0;
        d += 1.0;
    }
    degrees = static_cast<int>(d);
    minutes = m;
}

std::string MinutesPart(const char* outer, double angle, int32_t decimals, char positive, char negative)
{
    const int n = std::clamp(decimals, 0, 12);
    const int width = n < 1 ? 2 : n + 3;
    const std::string format = FormatString(outer, width, n);
    int degrees = 0;
    double minutes = 0.0;
    DegreesAndMinutes(angle, n, degrees, minutes);
    return FormatString(format.c_str(), degrees, minutes, angle < 0.0 ? negative : positive);
}

std::string WithFormat(double angle, const char* format, char positive, char negative)
{
    if (!format)
        return {};
    const double x = DisplayMagnitude(angle);
    const double degrees = std::floor(x);
    return FormatString(format, static_cast<int>(degrees), (x - degrees) * 60.0, angle < 0.0 ? negative : positive);
}

}  // namespace

std::string FormatLatLongMinutesPair(double latitude, double longitude, int32_t decimals)
{
    return MinutesPart("%%02d %%0%d.%dlf %%c", latitude, decimals, 'N', 'S') + "  " +
           MinutesPart("%%03d %%0%d.%dlf %%c", longitude, decimals, 'E', 'W');
}

std::string FormatLatitudeWithFormat(double angle, const char* format) { return WithFormat(angle, format, 'N', 'S'); }

std::string FormatLongitudeWithFormat(double angle, const char* format) { return WithFormat(angle, format, 'E', 'W'); }

std::string FormatDmsSemicolon(double angle, int32_t decimals, bool latitude)
{
    const char letter = angle < 0.0 ? (latitude ? 'S' : 'W') : (latitude ? 'N' : 'E');
    const int n = std::clamp(decimals, 0, 12);
    const double x = DisplayMagnitude(angle);
    int degrees = static_cast<int>(std::floor(x));
    const double m = (x - degrees) * 60.0;
    int minutes = static_cast<int>(std::floor(m));
    double seconds = (m - minutes) * 60.0;
    if (seconds >= 60.0 - 0.5 * std::pow(10.0, -n)) {
        seconds -= 60.0;
        ++minutes;
    }
    if (minutes >= 60) {
        minutes -= 60;
        ++degrees;
    }
    return FormatString("%2d;%02d;%0*.*lf%c", degrees, minutes, n < 1 ? 2 : n + 3, n, std::fabs(seconds), letter);
}
