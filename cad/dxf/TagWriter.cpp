#include "cad/dxf/TagWriter.h"

#include "cad/dxf/TextCodec.h"

#include <charconv>
#include <cmath>

namespace Zel::cad::dxf {

void tag_writer::code(int c)
{
    // Codes right-aligned in three columns, as most writers do.
    if (c >= 0 && c < 10)
        m_out += "  ";
    else if (c >= 10 && c < 100)
        m_out += ' ';
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, c);
    m_out.append(buffer, r.ptr);
    m_out += '\n';
}

void tag_writer::text(int c, std::string_view utf8)
{
    code(c);
    m_out += encode_file_text(utf8, m_utf8);
    m_out += '\n';
}

void tag_writer::raw(int c, std::string_view value)
{
    code(c);
    m_out += value;
    m_out += '\n';
}

void tag_writer::real(int c, double value)
{
    code(c);
    if (!std::isfinite(value))
        value = 0;
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, r.ptr);
    // A real always carries a decimal point or an exponent.
    if (std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)).find_first_of(".e") == std::string_view::npos)
        m_out += ".0";
    m_out += '\n';
}

void tag_writer::integer(int c, std::int64_t value)
{
    code(c);
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, r.ptr);
    m_out += '\n';
}

void tag_writer::handle(int c, std::uint64_t value)
{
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
