/*
 * Converts text between UTF-8, UTF-16, UTF-32 and single-byte code pages. UTF-8 input goes through
 * DecodeOne, which checks the shape of one sequence; its callers add their own rules on
 * surrogates, range and NUL, and AppendUtf8 or AppendUtf16 writes Unicode output. A code page is a
 * pair of tables, byte to code point and back, that does not change once it is in use. The shared
 * mutable state is the current legacy page: SetLegacyCodePage replaces it under a mutex, and the
 * ANSI converters hold it by a counted pointer, so a switch during a conversion leaves that
 * conversion on its old page.
 */
#include "foundation/charset/Charset.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

// Code points of the Windows-1252 bytes 0x80-0x9F; the five bytes the code
// page leaves undefined map to the value of the byte.
constexpr std::array<char16_t, 32> kCp1252High = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                                  0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

constexpr char kReplacement = '?';

// --- UTF-8 decoding ---------------------------------------------------------

enum class DecodeStatus { Ok, Malformed };

// Decodes the sequence at text[pos] (1 to 6 bytes). Stray continuation bytes,
// leads 0xC0/0xC1/0xFE/0xFF, missing or bad continuation bytes and overlong
// forms are malformed.
DecodeStatus DecodeOne(const std::string& text, std::size_t pos, char32_t& value, std::size_t& length)
{
    // Smallest value that needs each sequence length, indexed by that length; a smaller result is
    // an overlong form. E0 80 AF decodes to 0x2F, below the 0x800 of three bytes, so it is
    // malformed.
    static constexpr char32_t kMinimum[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        value = lead;
        length = 1;
        return DecodeStatus::Ok;
    }
    // Covers the continuation bytes 0x80-0xBF and also 0xC0 and 0xC1, whose two-byte forms could
    // only spell values below 0x80.
    if (lead < 0xC2)
        return DecodeStatus::Malformed;
    if (lead < 0xE0) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead < 0xF8) {
        length = 4;
        value = lead & 0x07;
    } else if (lead < 0xFC) {
        length = 5;
        value = lead & 0x03;
    } else if (lead < 0xFE) {
        length = 6;
        value = lead & 0x01;
    } else {
        return DecodeStatus::Malformed;
    }
    // pos must be below text.size(), so the subtraction cannot wrap. This has to come before the
    // loop, which reads up to text[pos + length - 1].
    if (text.size() - pos < length)
        return DecodeStatus::Malformed;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0) != 0x80)
            return DecodeStatus::Malformed;
        value = (value << 6) | (byte & 0x3F);
    }
    // Surrogates and values up to 0x7FFFFFFF still return Ok; limiting the range is left to the
    // caller. After Malformed, value and length hold nothing usable.
    return value < kMinimum[length] ? DecodeStatus::Malformed : DecodeStatus::Ok;
}

// Calls sink(value) for every sequence; malformed input throws.
template <class Sink>
void DecodeStrict(const std::string& text, Sink&& sink)
{
    // The sink runs before later bytes are checked, so it may have received values by the time a
    // throw comes. Callers collect into a local string, which the throw discards.
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t value = 0;
        std::size_t length = 0;
        if (DecodeOne(text, pos, value, length) != DecodeStatus::Ok)
            throw Zel::utf_encoding_error();
        sink(value);
        pos += length;
    }
}

// The rule DecodeScalars enforces by throwing, as a plain test for IsUtf8; the two must change
// together.
bool IsScalarValue(char32_t value) { return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF); }

// Strict Unicode scalar values: surrogates are malformed, values above
// 0x10FFFF outside the plane; NUL characters are dropped.
std::u32string DecodeScalars(const std::string& utf8)
{
    std::u32string result;
    // A character takes at least one byte, so the byte count is an upper bound.
    result.reserve(utf8.size());
    DecodeStrict(utf8, [&](char32_t value) {
        if (value >= 0xD800 && value <= 0xDFFF)
            throw Zel::utf_encoding_error();
        if (value > 0x10FFFF)
            throw Zel::unicode_plane_error();
        if (value != 0)
            result.push_back(value);
    });
    return result;
}

// Does no range check: a surrogate comes out as three bytes, and the last branch has room for 21
// bits, so callers must refuse larger values first. U+20AC gives 0xE0|2, 0x80|2, 0x80|0x2C, that
// is E2 82 AC.
void AppendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

// U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200,
// give 0xDE00. A surrogate value would pass as a lone unit, so callers exclude those.
void AppendUtf16(std::u16string& out, char32_t value)
{
    if (value < 0x10000) {
        out += static_cast<char16_t>(value);
    } else {
        const char32_t v = value - 0x10000;
        out += static_cast<char16_t>(0xD800 + (v >> 10));
        out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }
}

bool IsAscii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// --- Single-byte code pages -------------------------------------------------

struct CodePage {
    int32_t number = 0;
    // Every byte has an entry, so decoding cannot fail. BuildReverse must run after this table is
    // filled, or encoding finds no character at all.
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, char> fromUnicode;

    void BuildReverse()
    {
        // Counts down so that when several bytes share a code point the lowest one is written last
        // and wins.
        for (int byte = 255; byte >= 0; --byte)
            fromUnicode[toUnicode[byte]] = static_cast<char>(byte);
    }
};

std::shared_ptr<const CodePage> MakeCp1252()
{
    auto page = std::make_shared<CodePage>();
    page->number = 1252;
    // Outside 0x80-0x9F the code point equals the byte, so 0xE9 gives U+00E9, while 0x80 takes the
    // first table entry, U+20AC.
    for (int byte = 0; byte < 256; ++byte)
        page->toUnicode[byte] = byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
    page->BuildReverse();
    return page;
}

std::shared_ptr<const CodePage> MakeLatin1()
{
    auto page = std::make_shared<CodePage>();
    page->number = 28591;
    for (int byte = 0; byte < 256; ++byte)
        page->toUnicode[byte] = static_cast<char32_t>(byte);
    page->BuildReverse();
    return page;
}

// A single-byte code page through iconv; bytes it leaves undefined map to the
// value of the byte. Multi-byte code pages are refused.
std::shared_ptr<const CodePage> MakeIconvPage(int32_t number)
{
    const std::string name = "CP" + std::to_string(number);
    // Naming the byte order keeps a byte order mark out of the output, so one character is exactly
    // four bytes, lowest first, whatever the host.
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto page = std::make_shared<CodePage>();
    page->number = number;
    bool singleByte = true;
    for (int byte = 0; byte < 256 && singleByte; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[8] = {};
        char* inPtr = &in;
        auto* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Resets the conversion state so that a byte that failed cannot influence the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // EINVAL means the input ended inside a character. errno is meaningful only after a failed
        // call, hence the test of rc first.
        if (rc == static_cast<std::size_t>(-1) && errno == EINVAL) {
            singleByte = false;  // a lead byte of a multi-byte code page
        } else if (rc == static_cast<std::size_t>(-1) || sizeof out - outLeft != 4) {
            // Reached for a refused byte and also when the output is not exactly one code point;
            // the 8 bytes of room let two be noticed.
            page->toUnicode[byte] = static_cast<char32_t>(byte);
        } else {
            page->toUnicode[byte] =
                static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24));
        }
    }
    iconv_close(cd);
    if (!singleByte)
        return nullptr;
    page->BuildReverse();
    return page;
}

// Built on first use. A function-local static is initialised once even when threads race, so this
// page needs no mutex.
const std::shared_ptr<const CodePage>& Cp1252Page()
{
    static const std::shared_ptr<const CodePage> page = MakeCp1252();
    return page;
}

std::mutex g_codePageMutex;
std::shared_ptr<const CodePage> g_legacyPage;

// Returns a copy of the pointer taken under the lock, which keeps the page alive for the caller
// after SetLegacyCodePage has replaced it.
std::shared_ptr<const CodePage> LegacyPage()
{
    std::lock_guard lock(g_codePageMutex);
    if (!g_legacyPage)
        g_legacyPage = Cp1252Page();
    return g_legacyPage;
}

// Writes one byte per code point, so a character outside the 16-bit range costs one "?" and not
// two.
std::string EncodeSingleByte(const CodePage& page, const std::u32string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char32_t c : text) {
        const auto it = page.fromUnicode.find(c);
        result += it != page.fromUnicode.end() ? it->second : kReplacement;
    }
    return result;
}

std::string DecodeSingleByte(const CodePage& page, const std::string& bytes)
{
    std::string result;
    result.reserve(bytes.size() * 2);
    for (char c : bytes)
        AppendUtf8(result, page.toUnicode[static_cast<unsigned char>(c)]);
    return result;
}

}  // namespace

bool SetLegacyCodePage(int32_t codePage)
{
    // Stays null for zero, negative and unavailable numbers, which return before the shared page
    // is touched.
    std::shared_ptr<const CodePage> page;
    if (codePage == 1252)
        page = Cp1252Page();
    else if (codePage == 28591)
        page = MakeLatin1();
    else if (codePage > 0)
        page = MakeIconvPage(codePage);
    if (!page)
        return false;
    // The new page is already complete here, so converting threads wait only for the pointer swap
    // and not for iconv.
    std::lock_guard lock(g_codePageMutex);
    g_legacyPage = std::move(page);
    return true;
}

int32_t GetLegacyCodePage() { return LegacyPage()->number; }

std::u16string Utf8ToWide(const std::string& utf8)
{
    std::u16string result;
    result.reserve(utf8.size());
    for (char32_t c : DecodeScalars(utf8))
        AppendUtf16(result, c);
    return result;
}

bool IsUtf8(const std::string& text)
{
    // Runs the checks of DecodeScalars without building a result or throwing. Empty text is valid,
    // and so is NUL, though Utf8ToWide drops it.
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t value = 0;
        std::size_t length = 0;
        if (DecodeOne(text, pos, value, length) != DecodeStatus::Ok || !IsScalarValue(value))
            return false;
        pos += length;
    }
    return true;
}

std::string WideToUtf8(const std::u16string& utf16)
{
    std::string result;
    // Three bytes per unit is enough: a surrogate pair takes four bytes for two units.
    result.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            throw Zel::utf_encoding_error();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF)
                throw Zel::utf_encoding_error();
            // Consumes the low half, which the loop would otherwise meet as a stray. D83D DE00
            // gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            const char16_t low = utf16[++i];
            AppendUtf8(result, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00));
        } else {
            AppendUtf8(result, unit);
        }
    }
    return result;
}

std::string Ucs2ToUtf8(const std::u16string& ucs2)
{
    // A surrogate pair comes out as two three-byte sequences, six bytes in all, which Utf8ToWide
    // and IsUtf8 refuse.
    std::string result;
    result.reserve(ucs2.size() * 3);
    for (char16_t unit : ucs2)
        AppendUtf8(result, unit);
    return result;
}

std::u16string Utf8ToUcs2Lenient(const std::string& utf8)
{
    std::u16string result;
    result.reserve(utf8.size());
    DecodeStrict(utf8, [&](char32_t value) {
        // Tests the full value before the cut: U+0000 is dropped, while 0x200000 is kept as a unit
        // of 0. Malformed sequences still throw from DecodeStrict.
        if (value != 0)
            result.push_back(static_cast<char16_t>(value & 0xFFFF));
    });
    return result;
}

std::u32string Utf8ToUtf32(const std::string& utf8)
{
    std::u32string result;
    result.reserve(utf8.size());
    // Keeps NUL, surrogates and values up to 0x7FFFFFFF; those above 0x10FFFF cannot go back
    // through Utf32ToUtf8.
    DecodeStrict(utf8, [&](char32_t value) { result.push_back(value); });
    return result;
}

std::string Utf32ToUtf8(const std::u32string& utf32)
{
    std::string result;
    result.reserve(utf32.size() * 2);
    for (char32_t c : utf32) {
        // Only the upper limit is checked, which AppendUtf8 relies on; a surrogate passes and
        // becomes three bytes.
        if (c > 0x10FFFF)
            throw Zel::unicode_plane_error();
        AppendUtf8(result, c);
    }
    return result;
}

std::u16string Utf32ToUtf16(const std::u32string& utf32)
{
    std::u16string result;
    result.reserve(utf32.size());
    for (char32_t c : utf32) {
        // Both cases raise unicode_plane_error, whereas DecodeScalars reports a surrogate as
        // utf_encoding_error.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw Zel::unicode_plane_error();
        AppendUtf16(result, c);
    }
    return result;
}

std::string Utf8ToLatin1(const std::string& utf8)
{
    std::string result;
    result.reserve(utf8.size());
    for (char32_t c : DecodeScalars(utf8)) {
        // Latin-1 bytes equal the first 256 code points, so the cast below is the whole mapping.
        // U+20AC throws here instead of becoming "?".
        if (c > 0xFF)
            throw Zel::utf_encoding_error();
        result += static_cast<char>(c);
    }
    return result;
}

std::u16string Cp1252ToUtf16(const std::string& cp1252)
{
    std::u16string result;
    result.reserve(cp1252.size());
    const CodePage& page = *Cp1252Page();
    for (char c : cp1252)
        result += static_cast<char16_t>(page.toUnicode[static_cast<unsigned char>(c)]);
    return result;
}

std::string Cp1252ToUtf8(const std::string& cp1252) { return DecodeSingleByte(*Cp1252Page(), cp1252); }

// NUL characters vanish here because DecodeScalars drops them; Utf8ToAnsi keeps them.
std::string Utf8ToCp1252(const std::string& utf8) { return EncodeSingleByte(*Cp1252Page(), DecodeScalars(utf8)); }

std::string AnsiToUtf8(const std::string& ansi)
{
    if (IsAscii(ansi))
        return ansi;
    // The temporary pointer lives until the end of the full expression and so holds the page
    // through the conversion.
    return DecodeSingleByte(*LegacyPage(), ansi);
}

std::string Utf8ToAnsi(const std::string& utf8)
{
    if (IsAscii(utf8))
        return utf8;
    try {
        // Malformed sequences become one "?" per byte, as unmappable characters do.
        std::u32string text;
        text.reserve(utf8.size());
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            char32_t value = 0;
            std::size_t length = 0;
            if (DecodeOne(utf8, pos, value, length) == DecodeStatus::Ok) {
                text.push_back(value);
                pos += length;
            } else {
                text.push_back(U'\xFFFD');
                ++pos;
            }
        }
        return EncodeSingleByte(*LegacyPage(), text);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Could not reserve memory for UTF-8 to MCBS conversion.");
    }
}

std::string WStringToUtf8Std(const std::u16string& ucs2)
{
    // The whole text is checked first, since Ucs2ToUtf8 would encode a surrogate without
    // complaint.
    for (char16_t unit : ucs2)
        if (unit >= 0xD800 && unit <= 0xDFFF)
            throw std::range_error("bad conversion");
    return Ucs2ToUtf8(ucs2);
}

std::u16string Utf8ToWStringStd(const std::string& utf8)
{
    std::u16string result;
    result.reserve(utf8.size());
    try {
        DecodeStrict(utf8, [&](char32_t value) {
            // NUL is kept. A range_error thrown here passes the handler below, which takes
            // utf_encoding_error, a sibling under runtime_error.
            if (value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF))
                throw std::range_error("bad conversion");
            result.push_back(static_cast<char16_t>(value));
        });
    } catch (const Zel::utf_encoding_error&) {
        throw std::range_error("bad conversion");
    }
    return result;
}
