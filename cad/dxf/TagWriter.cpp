#include "cad/dxf/TagWriter.h"

#include "cad/dxf/TextCodec.h"

#include <charconv>
#include <cmath>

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
    char buffer[16];
    m_out.append(buffer, put_code(buffer, c));
}

void tag_writer::text(int c, std::string_view utf8)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    code(c);
    m_out += encode_file_text(utf8, m_utf8);
    m_out += '\n';
}

void tag_writer::raw(int c, std::string_view value)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    code(c);
    m_out += value;
    m_out += '\n';
}

void tag_writer::real(int c, double value)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    // Code and value formatted together and appended at once.
    char buffer[64];
    char* p = put_code(buffer, c);
    if (!std::isfinite(value))
        value = 0;
    char* const number = p;
    p = std::to_chars(p, buffer + sizeof buffer - 3, value).ptr;
    // A real always carries a decimal point or an exponent.
    bool plain = true;
    for (const char* q = number; q < p; ++q)
        plain = plain && *q != '.' && *q != 'e';
    if (plain) {
        *p++ = '.';
        *p++ = '0';
    }
    *p++ = '\n';
    m_out.append(buffer, p);
}

void tag_writer::integer(int c, std::int64_t value)
{
    if (m_count_only) {
        ++m_tags_counted;
        return;
    }
    char buffer[48];
    char* p = put_code(buffer, c);
    p = std::to_chars(p, buffer + sizeof buffer - 1, value).ptr;
    *p++ = '\n';
    m_out.append(buffer, p);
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
    char buffer[20];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    std::string s(buffer, r.ptr);
    for (auto& ch : s)
        if (ch >= 'a' && ch <= 'f')
            ch = static_cast<char>(ch - 32);
    return s;
}

}  // namespace Zel::cad::dxf
