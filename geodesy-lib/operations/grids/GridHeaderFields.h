#pragma once

// The field tables of the grid file headers, in the manner of the record codecs' tables: each
// field of a header is declared once, with its offset and the struct member that holds it, and
// header_fields::read walks the table. Numbers are little-endian unless the reader asks for
// big-endian (GTX files come in both orders); character fields keep their bytes as stored,
// padding and zeros included. Every access is checked against the span (std::out_of_range).

#include "foundation/bytes/FieldTable.h"
#include "foundation/bytes/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

namespace Zel::geo2::header_fields {

enum class byte_order { little, big };

// A number of type T at `offset`: the record codecs' field.
using Codecs::Fields::Number;

// `size` bytes of text at `offset`, taken whole.
template <typename Header>
struct chars {
    std::size_t offset;
    std::size_t size;
    std::string Header::*member;
};
template <typename Header>
chars(std::size_t, std::size_t, std::string Header::*) -> chars<Header>;

template <typename Header, typename T>
void read_field(const Number<Header, T>& f, Header& h, le::ConstBytes b, byte_order order)
{
    if (order == byte_order::little) {
        h.*f.member = le::Get<T>(b, f.offset);
        return;
    }
    le::CheckRange(b.size(), f.offset, sizeof(T));
    std::array<std::uint8_t, sizeof(T)> reversed{};
    std::reverse_copy(b.begin() + static_cast<std::ptrdiff_t>(f.offset),
                      b.begin() + static_cast<std::ptrdiff_t>(f.offset + sizeof(T)), reversed.begin());
    h.*f.member = le::Get<T>(reversed, 0);
}

template <typename Header>
void read_field(const chars<Header>& f, Header& h, le::ConstBytes b, byte_order)
{
    le::CheckRange(b.size(), f.offset, f.size);
    (h.*f.member).assign(reinterpret_cast<const char*>(b.data() + f.offset), f.size);
}

template <typename Header, typename Table>
Header read(le::ConstBytes b, const Table& table, byte_order order = byte_order::little)
{
    Header h{};
    std::apply([&](const auto&... f) { (read_field(f, h, b, order), ...); }, table);
    return h;
}

}  // namespace Zel::geo2::header_fields
