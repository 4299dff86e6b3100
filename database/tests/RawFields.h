#pragma once
// Test helpers: unaligned fields of record images in host (little-endian) order.
#include <cstdint>
#include <cstring>
#include <vector>

namespace rawfields {

template <typename T>
void Put(std::uint8_t* r, std::size_t o, T v)
{
    std::memcpy(r + o, &v, sizeof v);
}

template <typename T>
T Get(const std::uint8_t* r, std::size_t o)
{
    T v;
    std::memcpy(&v, r + o, sizeof v);
    return v;
}

template <typename T>
void Put(std::vector<std::uint8_t>& r, std::size_t o, T v)
{
    Put(r.data(), o, v);
}

template <typename T>
T Get(const std::vector<std::uint8_t>& r, std::size_t o)
{
    return Get<T>(r.data(), o);
}

} // namespace rawfields
