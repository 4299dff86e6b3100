/*
 * Writes DXF tags, each a group code line followed by a value line, into a fixed stage that is
 * appended to the output text when the next piece does not fit. A writer reserves its largest
 * possible size through room, writes at the returned pointer and then advances m_staged by the
 * bytes used, so the pointer must not be kept across another room or flush. In counting mode the
 * tag methods only add to m_tags_counted.
 */
#include "cad/dxf/TagWriter.h"

#include "cad/dxf/TextCodec.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Zel::cad::dxf {

namespace {

// The code line of a tag: right-aligned in three columns, as most writers do. Returns the end.
char* put_code(char* out, int c)
{
    if (c >= 0 && c < 10) {
        *out++ = ' ';
        *out++ = ' ';
    } else if (c >= 10 && c < 100) {
        *out++ = ' ';
    }
    out = std::to_chars(out, out + 12, c).ptr;
    *out++ = '\n';
    return out;
}

}  // namespace

void tag_writer::code(int c)
{
    char* const p = room(16);
    m_staged += static_cast<std::size_t>(put_code(p, c) - p);
}

void tag_writer::bytes(std::string_view value)
{
    // A value above half the stage (4096 bytes) goes straight to the output; flushing first keeps
    // its code line, still staged, in front of it.
    if (value.size() > sizeof m_stage / 2) {
        flush();
        m_out += value;
        return;
    }
    char* const p = room(value.size());
    std::memcpy(p, value.data(), value.size());
    m_staged += value.size();
}

void tag_writer::text(int c, std::string_view utf8)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    code(c);
    bytes(encode_file_text(utf8, m_utf8));
    *room(1) = '\n';
    ++m_staged;
}

// The value is written unchecked and must hold no line end, or what follows the break would be
// read as the next group code.
void tag_writer::raw(int c, std::string_view value)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    code(c);
    bytes(value);
    *room(1) = '\n';
    ++m_staged;
}

void tag_writer::real(int c, double value)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    // Code and value formatted together in the stage.
    char* const buffer = room(64);
    char* p = put_code(buffer, c);
    // to_chars would spell these inf or nan, which is no DXF number.
    if (!std::isfinite(value))
        value = 0;
    char* const number = p;
    // Three bytes stay free for ".0" and the line end: 5 comes out as "5" and is completed to
    // "5.0", while 1e+30 stays as it is.
    p = std::to_chars(p, buffer + 64 - 3, value).ptr;
    // A real always carries a decimal point or an exponent.
    bool plain = true;
    for (const char* q = number; q < p; ++q)
        plain = plain && *q != '.' && *q != 'e';
    if (plain) {
        *p++ = '.';
        *p++ = '0';
    }
    *p++ = '\n';
    m_staged += static_cast<std::size_t>(p - buffer);
}

void tag_writer::integer(int c, std::int64_t value)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    char* const buffer = room(48);
    char* p = put_code(buffer, c);
    p = std::to_chars(p, buffer + 48 - 1, value).ptr;
    *p++ = '\n';
    m_staged += static_cast<std::size_t>(p - buffer);
}

void tag_writer::handle(int c, std::uint64_t value)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    raw(c, hex(value));
}

void tag_writer::point(int c, double x, double y, double z)
{
    real(c, x);
    real(c + 10, y);
    real(c + 20, z);
}

void tag_writer::point(int c, double x, double y)
{
    real(c, x);
    real(c + 10, y);
}

std::string tag_writer::hex(std::uint64_t value)
{
    // 64 bits take at most 16 hex digits; to_chars gives small letters, so 0x1af is raised to
    // "1AF".
    char buffer[20];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    std::string s(buffer, r.ptr);
    for (auto& ch : s)
        if (ch >= 'a' && ch <= 'f')
            ch = static_cast<char>(ch - 32);
    return s;
}

}  // namespace Zel::cad::dxf
