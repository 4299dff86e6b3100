// Binary DXF read as ASCII DXF (see BinaryDxf.h).
#include "cad/dxf/BinaryDxf.h"

#include "cad/dxf/Document.h"
#include "cad/dxf/GroupCodes.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace Zel::cad::dxf::detail {

namespace {

constexpr std::string_view kBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

template <typename T>
T read_le(const std::string& b, std::size_t& pos)
{
    if (b.size() - pos < sizeof(T))
        throw dxf_error("DXF: unexpected end of binary file");
    T v;
    std::memcpy(&v, b.data() + pos, sizeof(T));
    pos += sizeof(T);
    return v;
}

}  // namespace

std::string binary_dxf_to_ascii(const std::string& b, progress_monitor* monitor)
{
    unsigned ticks = 0;
    std::size_t pos = kBinarySentinel.size();
    // R12 writes one-byte codes (255 escapes a two-byte code); later releases two bytes.
    const bool short_codes = b.size() > pos + 1 && b[pos] == 0 && b[pos + 1] == 'S';
    std::string out;
    out.reserve(b.size() * 2);
    char number[40];
    while (pos < b.size()) {
        if (monitor && ++ticks % 4096 == 0)
            monitor->check();
        int code;
        if (short_codes) {
            const auto c = read_le<std::uint8_t>(b, pos);
            code = c == 255 ? read_le<std::int16_t>(b, pos) : c;
        } else {
            code = read_le<std::int16_t>(b, pos);
        }
        out += std::to_string(code);
        out += '\n';
        switch (type_of_code(code)) {
        case value_type::string:
        case value_type::handle: {
            const void* z = std::memchr(b.data() + pos, '\0', b.size() - pos);
            if (!z)
                throw dxf_error("DXF: unterminated text in binary file");
            const std::size_t len = static_cast<const char*>(z) - (b.data() + pos);
            std::string_view v(b.data() + pos, len);
            // A line end inside a value would split the tag.
            for (char ch : v)
                out += ch == '\n' || ch == '\r' ? ' ' : ch;
            pos += len + 1;
            break;
        }
        case value_type::real: {
            const double d = read_le<double>(b, pos);
            const auto r = std::to_chars(number, number + sizeof number, d);
            out.append(number, r.ptr);
            break;
        }
        case value_type::int16: out += std::to_string(read_le<std::int16_t>(b, pos)); break;
        case value_type::int32: out += std::to_string(read_le<std::int32_t>(b, pos)); break;
        case value_type::int64: out += std::to_string(read_le<std::int64_t>(b, pos)); break;
        case value_type::boolean: out += std::to_string(read_le<std::uint8_t>(b, pos)); break;
        case value_type::binary: {
            const auto n = read_le<std::uint8_t>(b, pos);
            if (b.size() - pos < n)
                throw dxf_error("DXF: unexpected end of binary file");
            static constexpr char hex[] = "0123456789ABCDEF";
            for (std::size_t i = 0; i < n; ++i) {
                const auto byte = static_cast<unsigned char>(b[pos + i]);
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
            pos += n;
            break;
        }
        case value_type::unknown:
            throw dxf_error("DXF: unknown group code " + std::to_string(code) + " in binary file");
        }
        out += '\n';
    }
    return out;
}

bool is_binary_dxf(std::string_view bytes) { return bytes.substr(0, kBinarySentinel.size()) == kBinarySentinel; }

}  // namespace Zel::cad::dxf::detail
