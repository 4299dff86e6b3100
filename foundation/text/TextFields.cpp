// Text fields, padding and shortening, the performance counter and sentence checksums.
#include "foundation/text/TextFormats.h"

#include "foundation/misc/CheckedCast.h"
#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextScanning.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <optional>

// --- Texts -------------------------------------------------------------------

std::string TrimWhiteSpace(const std::string& text)
{
    // Finding no such character means the text is empty or all white space. That case has to
    // return first, because substr with npos as its start would throw.
    const auto begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(begin, end - begin + 1);
}

std::string ExtractBetween(const std::string& text, char open, char close)
{
    const std::size_t a = text.find(open);
    const std::size_t b = text.find(close);
    // Covers a missing character, nothing between the two, and a close that comes before the open;
    // it also keeps b - a - 1 from wrapping around in unsigned arithmetic.
    if (a == std::string::npos || b == std::string::npos || b <= a + 1)
        return {};
    return text.substr(a + 1, b - a - 1);
}

int32_t SplitString(const std::string& text, char separator, std::vector<std::string>& fields, bool skipEmpty)
{
    // Cleared before the text is read, so the text must not be an element of the same vector.
    fields.clear();
    // An empty text gives no fields at all, whatever skipEmpty says, whereas SplitToVector returns
    // one empty field for it.
    if (text.empty())
        return 0;
    for (auto& field : SplitToVector(text, separator))
        if (!skipEmpty || !field.empty())
            fields.push_back(std::move(field));
    return static_cast<int32_t>(fields.size());
}

// Splits at each single character of the separators, not at the whole string. With ";," the text
// "a;b," gives "a", "b" and a last empty field, which stays only if keepEmpty is set.
int32_t SplitAtAny(const std::string& text, const std::string& separators, std::vector<std::string>& fields, bool trim,
                   bool keepEmpty)
{
    fields.clear();
    if (text.empty())
        return 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of(separators, start);
        std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Trimming comes before the emptiness test, so a field of blanks alone counts as empty
        // when trim is set.
        if (trim)
            field = TrimWhiteSpace(field);
        if (keepEmpty || !field.empty())
            fields.push_back(field);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return static_cast<int32_t>(fields.size());
}

std::vector<std::string> SplitToVector(const std::string& text, char separator)
{
    return SplitToVector(text, std::string(1, separator));
}

std::vector<std::string> SplitToVector(const std::string& text, const std::string& separator)
{
    std::vector<std::string> fields;
    // An empty separator would be found at every start without moving it forward, and the loop
    // would never end; the whole text is returned as the one field instead.
    if (separator.empty())
        return {text};
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

int32_t CountChar(const std::string& text, char c)
{
    return static_cast<int32_t>(std::count(text.begin(), text.end(), c));
}

int32_t CountOccurrences(const std::string& text, char c) { return CountChar(text, c); }

std::string GetField(const std::string& text, int32_t index, char separator)
{
    // Tested before the cast below, which would turn a negative index into a huge one. An index
    // past the last field also gives an empty text.
    if (index < 0)
        return {};
    const auto fields = SplitToVector(text, separator);
    return static_cast<std::size_t>(index) < fields.size() ? fields[static_cast<std::size_t>(index)] : std::string();
}

bool ContainsNoCase(const std::string& text, const std::string& part) { return ContainsString(text, part, true); }

int CompareNoCaseFolded(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters because tolower is undefined for negative values, which bytes above 127
        // become where char is signed.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // All shared characters agree, so the shorter text sorts first: "ab" comes before "ABC".
    return a.size() < b.size() ? -1 : 1;
}

// Pads with blanks up to the width. A longer text is returned whole unless cut is set; then the
// aligned side survives, so "12345" at width 3 becomes "123", or "345" when right-aligned. A
// negative width counts as 0.
std::string PadToWidth(const std::string& text, int32_t width, bool cut, bool rightAligned)
{
    const std::size_t n = static_cast<std::size_t>(std::max(width, 0));
    if (text.size() >= n && !cut)
        return text;
    std::string padded = text;
    if (padded.size() < n)
        padded =
            rightAligned ? std::string(n - padded.size(), ' ') + padded : padded + std::string(n - padded.size(), ' ');
    if (padded.size() > n)
        padded = rightAligned ? padded.substr(padded.size() - n) : padded.substr(0, n);
    return padded;
}

std::string ShortenAtBlank(const std::string& text, int32_t maxChars)
{
    const std::size_t n = static_cast<std::size_t>(std::max(maxChars, 0));
    if (text.size() <= n)
        return text;
    // The search includes index n itself, since a blank there leaves exactly n characters before
    // it: "hello world" with 5 gives "hello". A blank at index 0 is not used, as cutting there
    // would leave nothing.
    std::size_t cut = text.rfind(' ', n);
    if (cut == std::string::npos || cut == 0)
        cut = n;
    return text_formats::RightTrimmed(text.substr(0, cut));
}

int64_t ReadPerformanceCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Must match the nanosecond ticks of ReadPerformanceCounter, because ElapsedSeconds divides by it.
int64_t PerformanceCounterFrequency() { return 1000000000; }

double ElapsedSeconds(int64_t first, int64_t second)
{
    const int64_t ticks = second - first;
    // One unit is 10000 ticks, and the integer division drops the remainder: 25999 ticks give 2
    // units, or 0.00002 s.
    const int64_t units = ticks / (PerformanceCounterFrequency() / 100000);
    return static_cast<double>(units) / 100000.0;
}

// --- Checksums -----------------------------------------------------------------

namespace {

// Builds the CRC of every single byte value, lowest bit first, so the checksum loops can take a
// byte at a time. The polynomial must be given in its bit-reversed form to suit the right shifts.
template <typename T, T Polynomial>
std::array<T, 256> ReflectedTable()
{
    std::array<T, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        T crc = static_cast<T>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<T>(crc & 1 ? (crc >> 1) ^ Polynomial : crc >> 1);
        table[i] = crc;
    }
    return table;
}

// Number of hex digits written for a kind. It has to stay in step with the value ranges of
// ComputeTextChecksum: one byte for 0 to 2, 16 bits for 3, 32 bits otherwise.
int ChecksumWidth(int32_t kind)
{
    if (kind >= 0 && kind <= 2)
        return 2;
    return kind == 3 ? 4 : 8;
}

}  // namespace

uint32_t ComputeTextChecksum(const std::string& text, std::size_t start, int32_t kind)
{
    // A start beyond the end is pulled back to it, so nothing is summed and each kind returns 0.
    const std::size_t from = std::min(start, text.size());
    uint32_t value = 0;
    switch (kind) {
    case 0:
    case 1:
        for (std::size_t i = from; i < text.size(); ++i)
            value ^= static_cast<unsigned char>(text[i]);
        return value;
    case 2:
        for (std::size_t i = from; i < text.size(); ++i)
            value += static_cast<unsigned char>(text[i]);
        return value & 0xFF;
    case 3: {
        // Built on the first call of this kind and reused afterwards; initialization of a local
        // static is thread-safe.
        static const auto table = ReflectedTable<uint16_t, 0x8408>();
        uint16_t crc = 0;
        for (std::size_t i = from; i < text.size(); ++i)
            crc = static_cast<uint16_t>((crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(text[i])) & 0xFF]);
        return crc;
    }
    default: {
        static const auto table = ReflectedTable<uint32_t, 0xEDB88320u>();
        uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = from; i < text.size(); ++i)
            crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(text[i])) & 0xFF];
        return crc ^ 0xFFFFFFFFu;
    }
    }
}

void AppendTextChecksum(std::string& text, std::size_t start, int32_t kind)
{
    // Computed before anything is appended, so the star and the digits do not enter their own
    // checksum.
    const uint32_t value = ComputeTextChecksum(text, start, kind);
    const int width = ChecksumWidth(kind);
    const std::string digits = FormatString("%0*X", width, value);
    // Kinds 2 and 3 append bare digits, the others put a star in front: an XOR of 5 is appended as
    // "*05".
    text += (kind == 2 || kind == 3) ? digits : "*" + digits;
}

bool VerifyNmeaChecksum(const std::string& text)
{
    if (text.empty() || text[0] != '$')
        return false;
    const std::size_t star = text.rfind('*');
    if (star == std::string::npos)
        return false;
    std::size_t end = star + 1;
    // Only the run of hex digits after the last star is read, so a line ending behind it does no
    // harm.
    while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end == star + 1)
        return false;
    uint32_t expected = 0;
    const auto result = std::from_chars(text.data() + star + 1, text.data() + end, expected, 16);
    // Fails when the digits exceed 32 bits.
    if (result.ec != std::errc())
        return false;
    uint32_t value = 0;
    // The XOR covers what lies between "$" and the star, both excluded. "$A*41" passes, as the
    // code of "A" is hex 41.
    for (std::size_t i = 1; i < star; ++i)
        value ^= static_cast<unsigned char>(text[i]);
    return value == expected;
}
