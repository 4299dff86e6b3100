/*
 * Converts text between the encodings of DXF files and UTF-8. Reading first settles the bytes
 * (ASCII, valid UTF-8, a code page through iconv, or Windows-1252 as the last resort) and then
 * resolves the \U+XXXX escapes, so escapes work whatever the encoding. Writing does the reverse
 * with escapes alone and needs no code page. The %% codes are a separate step that the caller
 * applies to decoded text. The one state kept between calls is an iconv converter per thread.
 */
#include "cad/dxf/TextCodec.h"

#include "foundation/charset/Charset.h"

#include <cerrno>
#include <charconv>
#include <iconv.h>
#include <memory>

namespace Zel::cad::dxf {

namespace {

void append_utf8(std::string& out, char32_t c) { out += Utf32ToUtf8(std::u32string(1, c)); }

bool is_ascii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The iconv name of a $DWGCODEPAGE value; empty for Windows-1252 and unknown names.
std::string iconv_name(std::string_view page)
{
    std::string upper;
    for (char c : page)
        upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    // A view into upper, which must stay alive and unchanged while the digits are parsed.
    std::string_view digits;
    if (upper.rfind("ANSI_", 0) == 0)
        digits = std::string_view(upper).substr(5);
    else if (upper.rfind("DOS", 0) == 0)
        digits = std::string_view(upper).substr(3);
    int number = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole rest must be a number: "ansi_932" gives "CP932" and "DOS850" gives "CP850", while
    // "ANSI_932x" gives the empty name.
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || number == 1252)
        return {};
    return "CP" + std::to_string(number);
}

struct iconv_closer {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// Bytes of a code page through iconv; false when the page is unknown or the bytes do not
// convert.
bool convert(std::string_view raw, const std::string& name, std::string& out)
{
    // Opening a converter for each text would be slow, so the last one is kept; one per thread,
    // because a converter carries state and cannot be used by two threads at once.
    thread_local std::string cached_name;
    thread_local std::unique_ptr<void, iconv_closer> cached;
    if (!cached || cached_name != name) {
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1))
            return false;
        cached.reset(cd);
        cached_name = name;
    }
    iconv_t cd = static_cast<iconv_t>(cached.get());
    // Returns the converter to its initial state, which an earlier text that failed halfway may
    // have left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Four bytes is the longest UTF-8 sequence, so the output has room for one such character per
    // input byte.
    std::string result(raw.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(raw.data());
    std::size_t in_left = raw.size();
    char* o = result.data();
    std::size_t out_left = result.size();
    // out is still untouched here, so the caller can fall back to another encoding.
    if (iconv(cd, &in, &in_left, &o, &out_left) == static_cast<std::size_t>(-1))
        return false;
    result.resize(result.size() - out_left);
    out = std::move(result);
    return true;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of "\U+XXXX" at s[i], or -1.
long escape_at(std::string_view s, std::size_t i)
{
    // The length test comes first and also covers an i at the end of s, so callers may ask without
    // checking.
    if (i + 7 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
        return -1;
    long v = 0;
    for (std::size_t k = 3; k < 7; ++k) {
        const int h = hex_value(s[i + k]);
        if (h < 0)
            return -1;
        // For \U+00B0 the digits 0, 0, 11, 0 build up to 11 * 16 = 176.
        v = v * 16 + h;
    }
    return v;
}

std::string replace_escapes(std::string_view s)
{
    if (s.find("\\U+") == std::string_view::npos && s.find("\\u+") == std::string_view::npos)
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        long v = escape_at(s, i);
        if (v < 0) {
            out += s[i++];
            continue;
        }
        i += 7;
        if (v >= 0xD800 && v <= 0xDBFF) {
            const long low = escape_at(s, i);
            // A high and a low surrogate join into one character: D83D and DE00 give 0x10000 +
            // 0xF400 + 0x200 = 0x1F600. Without a low partner only the first escape is consumed,
            // and the next one is read on its own.
            if (low >= 0xDC00 && low <= 0xDFFF) {
                v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
                i += 7;
            } else {
                v = 0xFFFD;
            }
        } else if (v >= 0xDC00 && v <= 0xDFFF) {
            v = 0xFFFD;
        }
        // An escaped zero is dropped, so that no NUL character gets into the text.
        if (v != 0)
            append_utf8(out, static_cast<char32_t>(v));
    }
    return out;
}

}  // namespace

std::string decode_file_text(std::string_view raw, bool utf8, std::string_view code_page)
{
    std::string text;
    if (is_ascii(raw)) {
        text.assign(raw);
    } else if (utf8 && IsUtf8(std::string(raw))) {
        text.assign(raw);
    } else {
        // The code page does not count for a file marked UTF-8: its malformed texts get the empty
        // name and so go to Windows-1252.
        const std::string name = utf8 ? std::string() : iconv_name(code_page);
        if (name.empty() || !convert(raw, name, text))
            text = Cp1252ToUtf8(std::string(raw));
    }
    return replace_escapes(text);
}

std::string decode_text(std::string_view s)
{
    if (s.find("%%") == std::string_view::npos)
        return std::string(s);
    std::string out(s);
    const auto replace = [&out](char lower, std::string_view with) {
        const char upper = static_cast<char>(lower - 32);
        for (std::size_t i = 0; (i = out.find("%%", i)) != std::string::npos;) {
            if (i + 2 < out.size() && (out[i + 2] == lower || out[i + 2] == upper)) {
                out.replace(i, 3, with);
                i += with.size();
            } else {
                // Moves on by one byte only, since the code may start at the second sign: "%%%d"
                // becomes a percent sign and a degree sign.
                ++i;
            }
        }
    };
    replace('d', "\xC2\xB0");
    replace('p', "\xC2\xB1");
    replace('c', "\xE2\x88\x85");
    return out;
}

std::string encode_file_text(std::string_view utf8, bool utf8_file)
{
    std::string out;
    out.reserve(utf8.size());
    if (utf8_file || is_ascii(utf8)) {
        for (char c : utf8)
            out += c == '\n' || c == '\r' ? ' ' : c;
        return out;
    }
    const std::u32string wide = Utf8ToUtf32(std::string(utf8));
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto escape = [&out](char32_t u) {
        out += "\\U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(u >> shift) & 15];
    };
    for (char32_t c : wide) {
        if (c == '\n' || c == '\r')
            out += ' ';
        else if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x10000)
            escape(c);
        else {
            // The inverse of the pairing in replace_escapes: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            escape(0xD800 + ((c - 0x10000) >> 10));
            escape(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

}  // namespace Zel::cad::dxf
