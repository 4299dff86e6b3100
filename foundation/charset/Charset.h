#pragma once
// Conversions between the encodings the program meets.
//
// Text in memory is UTF-8 std::string; UTF-16 is std::u16string and UTF-32
// std::u32string. Legacy binary formats carry text in a single-byte "ANSI"
// code page, which is a setting (SetLegacyCodePage, default 1252); convert to
// and from it only at those boundaries. Characters a code page cannot hold
// become "?", never silently dropped.
//
// Strict converters throw Zel::utf_encoding_error or Zel::unicode_plane_error
// and return nothing partial; lenient ones never throw for content. Every
// UTF-8 decoder rejects overlong forms.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Zel {

class utf_encoding_error : public std::runtime_error {
public:
    utf_encoding_error() : std::runtime_error("invalid UTF encoding") {}
};

class unicode_plane_error : public std::runtime_error {
public:
    unicode_plane_error() : std::runtime_error("character value is outside the Unicode plane") {}
};

}  // namespace Zel

// The code page of AnsiToUtf8/Utf8ToAnsi (Windows code page number, default
// 1252). 1252 and 28591 (ISO-8859-1) are built in; other numbers are served by
// the C library's iconv as "CP<n>". Returns false, and keeps the current page,
// when the code page is not available.
bool SetLegacyCodePage(int32_t codePage);
int32_t GetLegacyCodePage();

// Strict UTF-8 -> UTF-16 (NUL characters are dropped).
std::u16string Utf8ToWide(const std::string& utf8);
// True when Utf8ToWide accepts the text: well-formed UTF-8 of Unicode scalar values.
bool IsUtf8(const std::string& text);
// Strict UTF-16 -> UTF-8 (surrogates must pair).
std::string WideToUtf8(const std::u16string& utf16);
// Each 16-bit unit encoded on its own as 1-3 bytes; never throws.
std::string Ucs2ToUtf8(const std::u16string& ucs2);
// As Utf8ToWide, but surrogate values are kept and values above 0xFFFF are
// cut to their low 16 bits.
std::u16string Utf8ToUcs2Lenient(const std::string& utf8);
// 1- to 6-byte sequences decoded to their value.
std::u32string Utf8ToUtf32(const std::string& utf8);
std::string Utf32ToUtf8(const std::u32string& utf32);
std::u16string Utf32ToUtf16(const std::u32string& utf32);
// UTF-8 -> ISO-8859-1; a character above 0xFF throws Zel::utf_encoding_error.
std::string Utf8ToLatin1(const std::string& utf8);

// Windows-1252 (the five undefined bytes map to the code point of the same value).
std::u16string Cp1252ToUtf16(const std::string& cp1252);
std::string Cp1252ToUtf8(const std::string& cp1252);
// Strict UTF-8 in; characters without a byte become "?".
std::string Utf8ToCp1252(const std::string& utf8);

// Legacy code page <-> UTF-8. ASCII text is copied unchanged. AnsiToUtf8
// never throws; Utf8ToAnsi turns malformed UTF-8 and unmappable characters
// into "?".
std::string AnsiToUtf8(const std::string& ansi);
std::string Utf8ToAnsi(const std::string& utf8);

// UCS-2 <-> UTF-8: a surrogate unit, or a character above 0xFFFF, throws
// std::range_error("bad conversion").
std::string WStringToUtf8Std(const std::u16string& ucs2);
std::u16string Utf8ToWStringStd(const std::string& utf8);
