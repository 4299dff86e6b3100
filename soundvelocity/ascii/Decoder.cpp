#include "soundvelocity/ascii/Decoder.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <cstring>
#include <mutex>
#include <regex>
#include <stdexcept>

#include "foundation/text/ZelTime.h"
#include "platform/Error.h"

namespace Zel::Format::ASCII {

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;
// Angle tokens longer than this do not match: no angle text is that long, and
// the pattern matcher's effort grows with the token.
constexpr size_t kMaxAngleToken = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

// strtod in the classic locale over a NUL-free copy; `used` 0 when no number starts the text.
double ClassicStrtod(const std::string& text, size_t& used, bool& overflow)
{
    const std::string copy(text.c_str());
    char* end = nullptr;
    errno = 0;
    const double value = strtod_l(copy.c_str(), &end, ClassicLocale());
    used = static_cast<size_t>(end - copy.c_str());
    overflow = errno == ERANGE && std::isinf(value);
    return value;
}

std::string Trim(const std::string& text)
{
    size_t a = 0;
    size_t b = text.size();
    while (a < b && IsSpace(text[a]))
        ++a;
    while (b > a && IsSpace(text[b - 1]))
        --b;
    return text.substr(a, b - a);
}

// A small scanf over %d, %<w>d and %lf conversions and literal characters;
// the number of conversions made.
int Scan(const std::string& text, const char* pattern, int* ints, double* doubles)
{
    size_t pos = 0;
    int done = 0;
    int ni = 0;
    int nd = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%') {
            if (IsSpace(*p)) {
                while (pos < text.size() && IsSpace(text[pos]))
                    ++pos;
            } else if (pos < text.size() && text[pos] == *p) {
                ++pos;
            } else {
                return done;
            }
            continue;
        }
        ++p;
        size_t width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + static_cast<size_t>(*p++ - '0');
        while (pos < text.size() && IsSpace(text[pos]))
            ++pos;
        if (pos >= text.size())
            return done;
        if (*p == 'd') {
            const size_t limit = width == 0 ? text.size() : std::min(text.size(), pos + width);
            size_t i = pos;
            bool negative = false;
            if (i < limit && (text[i] == '+' || text[i] == '-'))
                negative = text[i++] == '-';
            const size_t digits = i;
            int64_t v = 0;
            while (i < limit && text[i] >= '0' && text[i] <= '9') {
                v = std::min<int64_t>(v * 10 + (text[i] - '0'), int64_t{1} << 40);
                ++i;
            }
            if (i == digits)
                return done;
            v = negative ? -v : v;
            ints[ni++] = static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
            pos = i;
        } else if (*p == 'l' && p[1] == 'f') {
            ++p;
            size_t used = 0;
            bool overflow = false;
            const double v = ClassicStrtod(text.substr(pos), used, overflow);
            if (used == 0)
                return done;
            doubles[nd++] = v;
            pos += used;
        } else {
            return done;
        }
        ++done;
    }
    return done;
}

// Seconds since 1970 of a date at midnight; parts outside any calendar are
// clamped first so that the day-number arithmetic cannot overflow.
double DateSeconds(int year, int month, int day)
{
    year = std::clamp(year, -1000000, 1000000);
    month = std::clamp(month, -1000, 1000);
    day = std::clamp(day, -1000000, 1000000);
    return (static_cast<double>(CZELTime::DayNumberFromDate(year, month, day)) - CZELTime::kUnixEpochDay) * 86400.0;
}

std::vector<std::string> PatternPieces(const std::string& pattern, const char* separators)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : pattern) {
        if (std::strchr(separators, c) != nullptr) {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Scans up to three doubles joined by `joint`; false for no pieces or more than three.
bool ScanPieces(const std::string& token, size_t count, char joint, double (&parts)[3])
{
    if (count == 0 || count > 3)
        return false;
    std::string pattern;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            pattern += joint;
        pattern += "%lf";
    }
    int ints[1];
    Scan(token, pattern.c_str(), ints, parts);
    return true;
}

int Truncated(double v)
{
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return static_cast<int>(v);
}

struct AnglePattern {
    const char* expression;
    enum Kind { Nmea, Dms, Dmm, Degrees, Radians } kind;
};

const std::regex& Compiled(const char* expression)
{
    static std::map<std::string, std::regex> cache;
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(expression);
    if (it == cache.end())
        it = cache.emplace(expression, std::regex(expression, std::regex::ECMAScript)).first;
    return it->second;
}

bool AnglePatternOf(int32_t code, AnglePattern& pattern)
{
    static const char* const kDms = R"(^([-+])?(\d+);(\d+);([\d.]+)\s*([ENSWensw])?$)";
    static const char* const kDmm = R"(^([-+])?(\d+);([\d.]+)\s*([ENSWensw])?$)";
    static const char* const kDeg = R"(^([-+])?([\d.]+)\s*([ENSWensw])?$)";
    switch (code) {
    case 11: pattern = {R"(^([\d.]+),([ENSWensw])$)", AnglePattern::Nmea}; return true;
    case 12:
    case 154:
    case 156: pattern = {kDms, AnglePattern::Dms}; return true;
    case 13:
    case 155:
    case 157: pattern = {kDmm, AnglePattern::Dmm}; return true;
    case 14:
    case 150:
    case 151: pattern = {kDeg, AnglePattern::Degrees}; return true;
    case 15:
    case 152:
    case 153: pattern = {kDeg, AnglePattern::Radians}; return true;
    case 158:
    case 160: pattern = {R"(^([-+])?(\d+):(\d+):([\d.]+)\s*([ENSWensw])?$)", AnglePattern::Dms}; return true;
    case 159:
    case 161: pattern = {R"(^([-+])?(\d+):([\d.]+)\s*([ENSWensw])?$)", AnglePattern::Dmm}; return true;
    case 162:
    case 164: pattern = {R"(^([-+])?(\d+)/(\d+)/([\d.]+)\s*([ENSWensw])?$)", AnglePattern::Dms}; return true;
    case 163:
    case 165: pattern = {R"(^([-+])?(\d+)/([\d.]+)\s*([ENSWensw])?$)", AnglePattern::Dmm}; return true;
    default: return false;
    }
}

double DecimalGroup(const std::string& group)
{
    size_t used = 0;
    bool overflow = false;
    const double v = ClassicStrtod(group, used, overflow);
    if (used == 0)
        throw std::invalid_argument("no number in " + group);
    return v;
}

double IntegerGroup(const std::string& group)
{
    int32_t v = 0;
    if (!ParseInteger(group, v))
        throw std::out_of_range("integer group " + group);
    return v;
}

// The value of a matched angle and its sign character.
double MatchAngle(const std::string& token, const AnglePattern& pattern, char& sign)
{
    std::smatch m;
    if (token.size() > kMaxAngleToken || !std::regex_match(token, m, Compiled(pattern.expression)))
        return 0.0;
    sign = '+';
    double value = 0.0;
    size_t letterGroup = 0;
    switch (pattern.kind) {
    case AnglePattern::Nmea: {
        const double v = DecimalGroup(m[1]);
        value = std::trunc(v / 100.0) + std::fmod(v, 100.0) / 60.0;
        sign = m[2].str()[0];
        return value;
    }
    case AnglePattern::Dms:
        value = IntegerGroup(m[2]) + IntegerGroup(m[3]) / 60.0 + DecimalGroup(m[4]) / 3600.0;
        letterGroup = 5;
        break;
    case AnglePattern::Dmm:
        value = IntegerGroup(m[2]) + DecimalGroup(m[3]) / 60.0;
        letterGroup = 4;
        break;
    case AnglePattern::Degrees:
        value = DecimalGroup(m[2]);
        letterGroup = 3;
        break;
    case AnglePattern::Radians:
        value = DecimalGroup(m[2]) * kRadiansToDegrees;
        letterGroup = 3;
        break;
    }
    if (m[letterGroup].matched)
        sign = m[letterGroup].str()[0];
    else if (m[1].matched)
        sign = m[1].str()[0];
    return value;
}

std::string Latin1ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

CalendarDate LocalToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool ParseInteger(const std::string& token, int32_t& value)
{
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    if (i >= token.size())
        return false;
    int64_t v = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        v = v * 10 + (token[i] - '0');
        if (v > 2147483648LL)
            return false;
    }
    v = negative ? -v : v;
    if (v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseReal(const std::string& token, double& value)
{
    size_t used = 0;
    bool overflow = false;
    const double v = ClassicStrtod(token, used, overflow);
    if (used == 0)
        return false;
    if (overflow)
        throw std::out_of_range("number out of range: " + token.substr(0, 40));
    // "nan" and "inf" are no measured values.
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ParseTimeByPattern(const std::string& token, const std::string& pattern, const CalendarDate& today, double& value)
{
    const std::vector<std::string> pieces = PatternPieces(pattern, ":%");
    double parts[3] = {0.0, 0.0, 0.0};
    if (!ScanPieces(token, pieces.size(), ':', parts))
        return false;
    int hours = 0;
    int minutes = 0;
    double seconds = 0.0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == "H")
            hours = Truncated(parts[i]);
        else if (pieces[i] == "M")
            minutes = Truncated(parts[i]);
        else if (pieces[i] == "S")
            seconds = std::isfinite(parts[i]) ? parts[i] : 0.0;
    }
    value = DateSeconds(today.year, today.month, today.day) + hours * 3600.0 + minutes * 60.0 + seconds;
    return true;
}

bool ParseDateByPattern(const std::string& token, const std::string& pattern, double& value)
{
    const std::vector<std::string> pieces = PatternPieces(pattern, "/%");
    double parts[3] = {0.0, 0.0, 0.0};
    if (!ScanPieces(token, pieces.size(), '/', parts))
        return false;
    int year = 0;
    int month = 0;
    int day = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == "Y")
            year = Truncated(parts[i]);
        else if (pieces[i] == "m")
            month = Truncated(parts[i]);
        else if (pieces[i] == "d")
            day = Truncated(parts[i]);
    }
    value = DateSeconds(year, month, day);
    return true;
}

bool ParseDate(const std::string& token, int32_t formatType, double& value)
{
    const char* pattern = nullptr;
    int order = 0;  // 0 day month year, 1 month day year, 2 year month day
    switch (formatType) {
    case 50: pattern = "%d/%d/%d"; break;
    case 51: pattern = "%d-%d-%d"; break;
    case 52: pattern = "%d:%d:%d"; break;
    case 53:
        pattern = "%d/%d/%d";
        order = 1;
        break;
    case 54:
        pattern = "%d-%d-%d";
        order = 1;
        break;
    case 55:
        pattern = "%d:%d:%d";
        order = 1;
        break;
    case 56:
        pattern = "%d/%d/%d";
        order = 2;
        break;
    case 57:
        pattern = "%d-%d-%d";
        order = 2;
        break;
    case 58:
        pattern = "%d:%d:%d";
        order = 2;
        break;
    default: return false;
    }
    int n[3] = {0, 0, 0};
    double unused[1];
    Scan(token, pattern, n, unused);
    int day = n[0];
    int month = n[1];
    int year = n[2];
    if (order == 1) {
        month = n[0];
        day = n[1];
    } else if (order == 2) {
        year = n[0];
        month = n[1];
        day = n[2];
    }
    if (year < 100)
        year += 2000;
    value = DateSeconds(year, month, day);
    return true;
}

bool ParseAngle(const std::string& token, int32_t formatType, double& value)
{
    if (formatType == 10) {
        value = 0.0;
        return true;
    }
    AnglePattern pattern{};
    if (!AnglePatternOf(formatType, pattern))
        return false;
    const std::string trimmed = Trim(token);
    char sign = '+';
    double v = 0.0;
    try {
        v = MatchAngle(trimmed, pattern, sign);
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The angle \"" + trimmed + "\" is read as 0", e);
        v = 0.0;
        sign = '+';
    }
    const char s = static_cast<char>(std::tolower(static_cast<unsigned char>(sign)));
    value = (s == '-' || s == 's' || s == 'w') ? -v : v;
    return true;
}

int32_t PackArgb(double red, double green, double blue, double alpha)
{
    auto channel = [](double v) { return static_cast<uint32_t>(static_cast<int>(v * 255.0)) & 0xFFu; };
    return static_cast<int32_t>(channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue));
}

PaletteColour ega_color(int32_t index)
{
    static const uint8_t kEga[16][3] = {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                                        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                                        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                                        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    if (static_cast<uint32_t>(index) > 15u)
        throw std::out_of_range("ega_color: palette index must be 0..15");
    const auto& c = kEga[index];
    return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0};
}

PaletteColour vga_color(int32_t index)
{
    if (static_cast<uint32_t>(index) > 255u)
        throw std::out_of_range("vga_color: palette index must be 0..255");
    if (index < 16)
        return ega_color(index);
    // The default palette of the 256-colour mode, in 6-bit steps.
    static const int kGrey[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                  0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
    if (index < 32) {
        const double g = kGrey[index - 16] / 63.0;
        return {g, g, g, 1.0};
    }
    if (index >= 248)
        return {0.0, 0.0, 0.0, 1.0};
    // Nine rings of 24 hues: three brightnesses of three saturations each.
    static const int kLevels[9][5] = {
        {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
        {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
        {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10}};
    const int ring = (index - 32) / 24;
    const int hue = (index - 32) % 24;
    const int* l = kLevels[ring];
    // Blue to magenta to red to yellow to green to cyan and back to blue.
    int r = 0;
    int g = 0;
    int b = 0;
    const int step = hue % 4;
    switch (hue / 4) {
    case 0:
        r = l[step];
        g = l[0];
        b = l[4];
        break;
    case 1:
        r = l[4];
        g = l[0];
        b = l[4 - step];
        break;
    case 2:
        r = l[4];
        g = l[step];
        b = l[0];
        break;
    case 3:
        r = l[4 - step];
        g = l[4];
        b = l[0];
        break;
    case 4:
        r = l[0];
        g = l[4];
        b = l[step];
        break;
    default:
        r = l[0];
        g = l[4 - step];
        b = l[4];
        break;
    }
    return {r / 63.0, g / 63.0, b / 63.0, 1.0};
}

CDecoder::CDecoder(const std::string& path, const CLayout* layout) : m_layout(layout), m_today(LocalToday())
{
    m_input.open(path, std::ios::in | std::ios::binary);
    m_separator = std::string(1, layout != nullptr ? static_cast<char>(layout->separation) : ' ');
}

CDecoder::~CDecoder() = default;

namespace {

// One line of a text: it ends at LF, at CR LF or at a CR alone. False at the end
// of the input.
bool ReadTextLine(std::istream& input, std::string& line)
{
    line.clear();
    std::streambuf* buffer = input.rdbuf();
    using traits = std::char_traits<char>;
    bool any = false;
    for (;;) {
        const traits::int_type c = buffer->sbumpc();
        if (traits::eq_int_type(c, traits::eof())) {
            input.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any;
        }
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            return true;
        }
        line.push_back(traits::to_char_type(c));
    }
}

}  // namespace

bool CDecoder::ReadRecord(DecodedRecord& record)
{
    if (m_layout == nullptr || m_layout->fields.empty())
        return false;
    std::string bytes;
    if (!m_input.good() || !ReadTextLine(m_input, bytes))
        return false;
    ++m_lineNumber;
    if (m_lineNumber == 0 && bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    if (m_lineNumber < m_layout->startRow)
        return true;
    if (m_layout->endRow > 0 && m_lineNumber > m_layout->endRow)
        return false;
    m_currentLine = Latin1ToUtf8(bytes);
    // A NUL character is no part of a text line: such a line gives no values.
    if (bytes.find('\0') != std::string::npos || !DecodeLine(m_currentLine, record))
        record.clear();
    return true;
}

bool CDecoder::DecodeLine(const std::string& line, DecodedRecord& record)
{
    if (m_layout == nullptr)
        return false;
    return m_layout->separation > 0 ? DecodeDelimited(line, record) : DecodeFixedColumns(line, record);
}

bool CDecoder::DecodeDelimited(const std::string& line, DecodedRecord& record)
{
    if (line.empty())
        return false;
    const char separator = m_separator[0];
    std::vector<std::string> tokens;
    if (IsSpace(separator)) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && line[i] == separator)
                ++i;
            if (i >= line.size())
                break;
            const size_t start = i;
            while (i < line.size() && line[i] != separator)
                ++i;
            tokens.push_back(line.substr(start, i - start));
        }
    } else {
        size_t start = 0;
        for (;;) {
            const size_t next = line.find(separator, start);
            tokens.push_back(line.substr(start, next == std::string::npos ? std::string::npos : next - start));
            if (next == std::string::npos)
                break;
            start = next + 1;
        }
    }
    try {
        const auto& fields = m_layout->fields;
        for (size_t i = 0; i < fields.size() && i < tokens.size(); ++i) {
            const CField& field = fields[i];
            if (field.valueType == ValueList) {
                DecodeValueList(std::vector<std::string>(tokens.begin() + static_cast<long>(i), tokens.end()), field,
                                record);
                return true;
            }
            std::string token = tokens[i];
            if (field.valueType == Date) {
                const size_t space = token.find(' ');
                if (space != std::string::npos)
                    token.erase(space);
            } else if (field.valueType != Text) {
                std::erase(token, ' ');
            }
            if (!DecodeField(token, field, record))
                return false;
        }
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The line \"" + line + "\" cannot be decoded", e);
        return false;
    }
    return true;
}

bool CDecoder::DecodeFixedColumns(const std::string& line, DecodedRecord& record)
{
    if (line.empty())
        return false;
    try {
        for (const CField& field : m_layout->fields) {
            if (field.length <= 0)
                continue;
            const int64_t last = static_cast<int64_t>(field.start) + field.length - 1;
            if (last > static_cast<int64_t>(line.size()))
                continue;
            if (field.start < 1)
                throw std::out_of_range("field starts before the line");
            DecodeField(line.substr(static_cast<size_t>(field.start - 1), static_cast<size_t>(field.length)), field,
                        record);
        }
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The line \"" + line + "\" cannot be decoded", e);
        return false;
    }
    return true;
}

bool CDecoder::DecodeField(const std::string& token, const CField& field, DecodedRecord& record)
{
    if (token.empty())
        return true;
    switch (field.valueType) {
    case Skip: return true;
    case Integer: {
        int32_t v = 0;
        if (!ParseInteger(token, v))
            return false;
        const double scaled = std::trunc(v * field.scaleFactor);
        record[field.id] = scaled > -2147483649.0 && scaled < 2147483648.0 ? static_cast<int32_t>(scaled) : 0;
        return true;
    }
    case Real: {
        double v = 0.0;
        if (!ParseReal(token, v))
            return false;
        record[field.id] = v * field.scaleFactor;
        return true;
    }
    case Text: record[field.id] = token; return true;
    case Time: {
        const int32_t code = field.formatType;
        if (code >= 107)
            return false;
        if (code <= 99) {
            double v = 0.0;
            if (!ParseTimeByPattern(token, field.formatString, m_today, v))
                return false;
            record[field.id] = v;
            return true;
        }
        int ints[2] = {0, 0};
        double d[1] = {0.0};
        double value = 0.0;
        switch (code) {
        case 100:
            Scan(token, "%2d%2d%lf", ints, d);
            value = ints[0] * 3600.0 + ints[1] * 60.0 + d[0];
            break;
        case 101:
            Scan(token, "%d:%d:%lf", ints, d);
            value = ints[0] * 3600.0 + ints[1] * 60.0 + d[0];
            break;
        case 102:
            Scan(token, "%d/%d/%lf", ints, d);
            value = ints[0] * 3600.0 + ints[1] * 60.0 + d[0];
            break;
        case 103:
            Scan(token, "%lf", ints, d);
            value = d[0];
            break;
        case 104:
            Scan(token, "%2d%2d", ints, d);
            value = ints[0] * 3600.0 + ints[1] * 60.0;
            break;
        case 105:
            Scan(token, "%d:%d", ints, d);
            value = ints[0] * 3600.0 + ints[1] * 60.0;
            break;
        default:
            Scan(token, "%d/%d", ints, d);
            value = ints[0] * 3600.0 + ints[1] * 60.0;
            break;
        }
        record[field.id] = value;
        return true;
    }
    case Date: {
        double v = 0.0;
        const bool ok = field.formatType <= 49 ? ParseDateByPattern(token, field.formatString, v)
                                               : ParseDate(token, field.formatType, v);
        if (!ok)
            return false;
        record[field.id] = v;
        return true;
    }
    case Latitude:
    case Longitude: {
        double v = 0.0;
        if (!ParseAngle(token, field.formatType, v))
            return false;
        record[field.id] = v;
        return true;
    }
    case Colour: {
        int32_t v = 0;
        switch (field.formatType) {
        case 200:
            if (!ParseInteger(token, v))
                return false;
            record[field.id] = v;
            return true;
        case 201:
        case 202:
        case 203: record[field.id] = int32_t{0}; return true;
        case 204:
        case 205: {
            if (!ParseInteger(token, v))
                return false;
            const PaletteColour c = field.formatType == 204 ? ega_color(v) : vga_color(v);
            record[field.id] = PackArgb(c.red, c.green, c.blue, c.alpha);
            return true;
        }
        default: return false;
        }
    }
    default: return false;
    }
}

bool CDecoder::DecodeValueList(const std::vector<std::string>& tokens, const CField& field, DecodedRecord& record)
{
    std::vector<double> values;
    for (const std::string& token : tokens) {
        size_t used = 0;
        bool overflow = false;
        const double v = ClassicStrtod(token, used, overflow);
        if (token.empty() || used != token.size() || overflow || IsSpace(token[0]))
            return false;
        values.push_back(v);
    }
    record[field.id] = values;
    return true;
}

int64_t CDecoder::GetFileLength()
{
    if (!m_input.good())
        return 0;
    if (m_fileLength == 0) {
        const auto here = m_input.tellg();
        m_input.seekg(0, std::ios::end);
        m_fileLength = static_cast<int64_t>(m_input.tellg());
        m_input.seekg(here);
    }
    return m_fileLength;
}

int64_t CDecoder::GetPosition()
{
    if (!m_input.good())
        return 0;
    return static_cast<int64_t>(m_input.tellg());
}

double CDecoder::GetProgress()
{
    if (!m_input.good() || m_fileLength == 0)
        return 0.0;
    return static_cast<double>(GetPosition()) / static_cast<double>(m_fileLength) * 100.0;
}

}  // namespace Zel::Format::ASCII
