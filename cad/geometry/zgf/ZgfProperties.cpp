#include "cad/geometry/zgf/ZgfProperties.h"

#include "cad/geometry/model/Palette.h"
#include "foundation/bytes/LittleEndian.h"

#include <span>

#include <map>

namespace Zel::zgf {

namespace {

enum class map_kind { ints, doubles, colours, strings };

struct property_tag {
    map_kind map;
    std::uint32_t file_tag;
    std::uint32_t key;
};

constexpr property_tag P(map_kind m, const char (&t)[5]) { return {m, tag(t), tag(t)}; }

constexpr property_tag P(map_kind m, const char (&t)[5], const char (&k)[5]) { return {m, tag(t), tag(k)}; }

constexpr property_tag N(std::uint32_t n) { return {map_kind::ints, n, n}; }

using enum map_kind;

// Writing order; the reader accepts these and 'lstx' for the key 'lstx'.
const property_tag kWriteOrder[] = {
    P(ints, "idnr"),
    P(ints, "hide"),
    P(ints, "gtyp"),
    P(ints, "styl"),
    P(ints, "cplx", "lstx"),
    P(ints, "lscp"),
    P(ints, "lecp"),
    P(ints, "ipre", "icid"),
    P(ints, "ital"),
    P(strings, "name"),
    P(strings, "text"),
    P(strings, "info"),
    P(strings, "hlnk"),
    P(strings, "clsc", "cscl"),
    P(doubles, "comd"),
    P(doubles, "scam"),
    P(doubles, "cmsc"),
    P(doubles, "zga1"),
    P(doubles, "zga2"),
    P(doubles, "time"),
    P(doubles, "tbrn"),
    P(doubles, "gbrn"),
    P(colours, "lcol"),
    P(colours, "fcol"),
    P(ints, "ffam"),
    P(ints, "fsla"),
    P(ints, "fwgt"),
    P(doubles, "fsiz"),
    P(colours, "fncl"),
    P(doubles, "lbag"),
    P(doubles, "lbar"),
    P(ints, "lblg"),
    P(ints, "lbal"),
    P(doubles, "lbas"),
    P(doubles, "lpox"),
    P(doubles, "lpoy"),
    P(ints, "lbpl"),
    P(ints, "lbhd"),
    P(strings, "icnn"),
    P(doubles, "icag"),
    P(doubles, "icar"),
    P(doubles, "ipox"),
    P(doubles, "ipoy"),
    P(ints, "icpl"),
    P(doubles, "htsd"),
    N(1400),
    N(1401),
    N(1402),
};

const property_tag* find_read_tag(std::uint32_t t)
{
    static const property_tag lstx = P(ints, "lstx");
    if (t == lstx.file_tag)
        return &lstx;
    for (const auto& p : kWriteOrder)
        if (p.file_tag == t)
            return &p;
    return nullptr;
}

template <typename T>
T get_le(const std::string& s, std::size_t at)
{
    if (at > s.size() || s.size() - at < sizeof(T))
        throw structure_error();
    return le::Get<T>(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()), at);
}

std::string get_string(const std::string& s, std::size_t& at)
{
    const auto n = get_le<std::uint32_t>(s, at);
    at += 4;
    if (n > s.size() - at)
        throw structure_error();
    std::string out = s.substr(at, n);
    at += n;
    return out;
}

std::uint8_t channel(float v) { return ToRgba8({v, 0, 0, 0})[0]; }

}  // namespace

std::string read_payload(file_iterator& it)
{
    const auto h = it.header();
    std::string out(h.size, '\0');
    it.stream().read(out.data(), static_cast<std::streamsize>(out.size()));
    if (static_cast<std::size_t>(it.stream().gcount()) != out.size())
        throw unexpected_eof_error();
    return out;
}

std::uint32_t pack_property_colour(const color& c)
{
    return (std::uint32_t{channel(c.alpha)} << 24) | (std::uint32_t{channel(c.red)} << 16) |
           (std::uint32_t{channel(c.green)} << 8) | channel(c.blue);
}

color unpack_property_colour(std::uint32_t v)
{
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f, static_cast<float>((v >> 24) & 0xFF) / 255.0f};
}

std::uint32_t pack_block_colour(const color& c)
{
    const auto b = ToRgba8(c);
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

color unpack_block_colour(std::uint32_t v) { return RgbaFromPackedColor(v); }

bool apply_property_block(file_iterator& it, cad::primitive& p)
{
    const std::uint32_t t = it.header().tag;
    if (t == tag("Idnr")) {
        p.id = get_le<std::uint32_t>(read_payload(it), 0);
        return true;
    }
    if (t == tag("cstm")) {
        const std::string s = read_payload(it);
        cad::custom_property_map list;
        if (!s.empty()) {
            const auto count = get_le<std::uint32_t>(s, 0);
            // Each entry takes at least 8 bytes: a larger count cannot fit the block.
            if (count > (s.size() - 4) / 8)
                throw structure_error();
            std::size_t at = 4;
            for (std::uint32_t i = 0; i < count; ++i) {
                std::string name = get_string(s, at);
                std::string value = get_string(s, at);
                list.get_or_insert(name) = std::move(value);
            }
        }
        p.customs = std::move(list);
        return true;
    }
    const property_tag* prop = find_read_tag(t);
    if (!prop)
        return false;
    const std::string s = read_payload(it);
    switch (prop->map) {
    case ints: p.ints.get_or_insert(prop->key) = get_le<std::int32_t>(s, 0); break;
    case doubles: p.doubles.get_or_insert(prop->key) = get_le<double>(s, 0); break;
    case colours: p.colours.get_or_insert(prop->key) = unpack_property_colour(get_le<std::uint32_t>(s, 0)); break;
    case strings: {
        std::string& value = p.strings.get_or_insert(prop->key);
        if (!s.empty())
            value = s;
        break;
    }
    }
    return true;
}

void write_property_blocks(payload_writer& out, const cad::primitive& p)
{
    if (p.id != 0)
        out.write_block(tag("Idnr"), 0, p.id);
    for (const auto& prop : kWriteOrder) {
        switch (prop.map) {
        case ints:
            if (const auto it = p.ints.find(prop.key); it != p.ints.end())
                out.write_block(prop.file_tag, 0, it->second);
            break;
        case doubles:
            if (const auto it = p.doubles.find(prop.key); it != p.doubles.end())
                out.write_block(prop.file_tag, 0, it->second);
            break;
        case colours:
            if (const auto it = p.colours.find(prop.key); it != p.colours.end())
                out.write_block(prop.file_tag, 0, pack_property_colour(it->second));
            break;
        case strings:
            if (const auto it = p.strings.find(prop.key); it != p.strings.end())
                out.write_block_bytes(prop.file_tag, 0, it->second);
            break;
        }
    }
    if (!p.customs.empty()) {
        std::map<std::string, std::string> dictionary;
        for (const auto& [name, value] : p.customs)
            dictionary.emplace(name, value);  // the first value of a repeated name
        std::vector<unsigned char> bytes;
        payload_writer w(bytes);
        w.write_dictionary(dictionary);
        out.write_block_bytes(tag("cstm"), 0, bytes);
    }
}

}  // namespace Zel::zgf
