/*
 * Compares, trims, formats and parses text by ASCII rules, and loads catalogue entry files. The
 * case-insensitive tests share one folding function, and both number parsers pass through the same
 * trimming step before std::from_chars. A text that does not parse gives the caller's fallback,
 * and no state is kept between calls.
 */
#include "geodesy-lib/definitions/TextHelpers.h"

#include "foundation/text/WholeFile.h"
#include "platform/Error.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace Zel::geo2::text {

namespace {
// Bytes outside A to Z pass unchanged, so accented UTF-8 letters match only in the same case.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool contains_no_case(const std::string& text, const std::string& fragment)
{
    // For two empty ranges std::search returns text.begin(), which equals text.end(), so without
    // this test an empty fragment would not be found in an empty text.
    if (fragment.empty())
        return true;
    auto it = std::search(text.begin(), text.end(), fragment.begin(), fragment.end(),
                          [](char a, char b) { return fold(a) == fold(b); });
    return it != text.end();
}

bool contains_all_no_case(const std::string& text, const std::vector<std::string>& words)
{
    return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return contains_no_case(text, w); });
}

bool equals_no_case(const std::string& a, const std::string& b)
{
    // The size test comes first because std::equal takes its length from a alone and would read
    // past a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

std::string fixed(double value, int decimals)
{
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals. A longer result takes the std::to_string path.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::to_string(value);
    return std::string(buffer, result.ptr);
}

std::string integer(int value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string general(double value, int digits)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (result.ec != std::errc())
        return std::to_string(value);
    return std::string(buffer, result.ptr);
}

}  // namespace Zel::geo2::text

namespace Zel::geo2::text {

namespace {
std::string_view trimmed(const std::string& text)
{
    std::string_view v(text);
    while (!v.empty() && (v.front() == ' ' || (v.front() >= '\t' && v.front() <= '\r')))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || (v.back() >= '\t' && v.back() <= '\r')))
        v.remove_suffix(1);
    // std::from_chars rejects a leading plus, so "+5" becomes "5". "+-5" keeps its plus and fails
    // instead of reading as -5.
    if (v.size() > 1 && v.front() == '+' && v[1] != '-')
        v.remove_prefix(1);
    return v;
}
}  // namespace

double to_double(const std::string& text, double fallback)
{
    const std::string_view v = trimmed(text);
    double value = 0.0;
    const auto result = std::from_chars(v.data(), v.data() + v.size(), value);
    // The end pointer test refuses partial numbers: "12.5m" stops at the m and gives the fallback,
    // as does an out-of-range "1e999".
    return result.ec == std::errc() && result.ptr == v.data() + v.size() && !v.empty() ? value : fallback;
}

int to_int(const std::string& text, int fallback)
{
    const std::string_view v = trimmed(text);
    int value = 0;
    const auto result = std::from_chars(v.data(), v.data() + v.size(), value);
    return result.ec == std::errc() && result.ptr == v.data() + v.size() && !v.empty() ? value : fallback;
}

std::string trim_blanks(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::string lower_ascii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::optional<std::string> read_model_entry(const std::string& file, std::string* problem)
{
    // Only whole_file_error becomes nullopt; other exceptions pass through. On success problem is
    // left untouched.
    try {
        return ReadLimitedFile(file, max_model_entry_bytes, "a model catalogue entry");
    } catch (const whole_file_error& e) {
        LogHandledError(LogLevel::warning, "A model catalogue entry is left out", e);
        if (problem)
            *problem = e.what();
        return std::nullopt;
    }
}

}  // namespace Zel::geo2::text
