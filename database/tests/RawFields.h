#pragma once
// Test helpers: little-endian fields of record images the caller knows the size of.
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/bytes/LittleEndian.h"

namespace rawfields {

template <typename T>
void Put(std::uint8_t* r, std::size_t o, T v)
{
    Zel::le::Put<T>(std::span<std::uint8_t>(r + o, sizeof v), 0, v);
}

template <typename T>
T Get(const std::uint8_t* r, std::size_t o)
{
    return Zel::le::Get<T>(std::span<const std::uint8_t>(r + o, sizeof(T)), 0);
}

template <typename T>
void Put(std::vector<std::uint8_t>& r, std::size_t o, T v)
{
    Zel::le::Put<T>(r, o, v);
}

template <typename T>
T Get(const std::vector<std::uint8_t>& r, std::size_t o)
{
    return Zel::le::Get<T>(r, o);
}

}  // namespace rawfields
