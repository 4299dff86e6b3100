#pragma once
// Field access to little-endian record images. Every access is checked
// against the span, so a record of the wrong size can never be read or
// written past its end; a violation throws std::out_of_range.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/text/SystemTime.h"

namespace Zel::le {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// Out of line, so that the check itself is inlined into every field access.
[[noreturn, gnu::cold, gnu::noinline]] inline void ThrowOutOfRange(std::size_t size, std::size_t offset,
                                                                   std::size_t width)
{
    throw std::out_of_range("Record field at " + std::to_string(offset) + " (" + std::to_string(width) +
                            " bytes) outside a record of " + std::to_string(size) + " bytes");
}

inline void CheckRange(std::size_t size, std::size_t offset, std::size_t width)
{
    if (offset > size || width > size - offset) [[unlikely]]
        ThrowOutOfRange(size, offset, width);
}

// Always inlined: at a constant offset an access is one checked load or store.
template <typename T>
[[gnu::always_inline]] inline T Get(ConstBytes s, std::size_t offset)
{
    static_assert(std::is_trivially_copyable_v<T>);
    CheckRange(s.size(), offset, sizeof(T));
    if constexpr (std::is_floating_point_v<T>) {
        using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        return std::bit_cast<T>(Get<U>(s, offset));
    } else {
        std::make_unsigned_t<T> v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(s[offset + i]) << (8 * i));
        return static_cast<T>(v);
    }
}

template <typename T>
[[gnu::always_inline]] inline void Put(Bytes s, std::size_t offset, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    CheckRange(s.size(), offset, sizeof(T));
    if constexpr (std::is_floating_point_v<T>) {
        using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
        Put<U>(s, offset, std::bit_cast<U>(value));
    } else {
        auto v = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            s[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

inline std::int32_t I32(ConstBytes s, std::size_t o) { return Get<std::int32_t>(s, o); }
inline std::uint32_t U32(ConstBytes s, std::size_t o) { return Get<std::uint32_t>(s, o); }
inline std::int16_t I16(ConstBytes s, std::size_t o) { return Get<std::int16_t>(s, o); }
inline std::uint16_t U16(ConstBytes s, std::size_t o) { return Get<std::uint16_t>(s, o); }
inline std::uint8_t U8(ConstBytes s, std::size_t o) { return Get<std::uint8_t>(s, o); }
inline float F32(ConstBytes s, std::size_t o) { return Get<float>(s, o); }
inline double F64(ConstBytes s, std::size_t o) { return Get<double>(s, o); }

inline void SetI32(Bytes s, std::size_t o, std::int32_t v) { Put(s, o, v); }
inline void SetU32(Bytes s, std::size_t o, std::uint32_t v) { Put(s, o, v); }
inline void SetI16(Bytes s, std::size_t o, std::int16_t v) { Put(s, o, v); }
inline void SetU16(Bytes s, std::size_t o, std::uint16_t v) { Put(s, o, v); }
inline void SetU8(Bytes s, std::size_t o, std::uint8_t v) { Put(s, o, v); }
inline void SetF32(Bytes s, std::size_t o, float v) { Put(s, o, v); }
inline void SetF64(Bytes s, std::size_t o, double v) { Put(s, o, v); }

// A 16-byte system-time record: year, month, day of week, day, hour, minute,
// second and milliseconds, each uint16.
inline constexpr std::size_t kSystemTimeSize = 16;

inline SYSTEMTIME SystemTime(ConstBytes s, std::size_t o)
{
    CheckRange(s.size(), o, kSystemTimeSize);
    SYSTEMTIME t;
    std::uint16_t* fields[] = {&t.wYear, &t.wMonth,  &t.wDayOfWeek, &t.wDay,
                               &t.wHour, &t.wMinute, &t.wSecond,    &t.wMilliseconds};
    for (std::size_t i = 0; i < 8; ++i)
        *fields[i] = U16(s, o + 2 * i);
    return t;
}

inline void SetSystemTime(Bytes s, std::size_t o, const SYSTEMTIME& t)
{
    CheckRange(s.size(), o, kSystemTimeSize);
    const std::uint16_t fields[] = {t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                                    t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
    for (std::size_t i = 0; i < 8; ++i)
        SetU16(s, o + 2 * i, fields[i]);
}

// Copies `count` bytes between record images, both ranges checked.
inline void Copy(Bytes dst, std::size_t dstOffset, ConstBytes src, std::size_t srcOffset, std::size_t count)
{
    CheckRange(dst.size(), dstOffset, count);
    CheckRange(src.size(), srcOffset, count);
    if (count)
        std::memmove(dst.data() + dstOffset, src.data() + srcOffset, count);
}

inline void Fill(Bytes dst, std::size_t offset, std::size_t count, std::uint8_t value = 0)
{
    CheckRange(dst.size(), offset, count);
    if (count)
        std::memset(dst.data() + offset, value, count);
}

// The raw bytes of a zero-terminated text field of `capacity` bytes (without the terminator).
inline std::string RawText(ConstBytes s, std::size_t offset, std::size_t capacity)
{
    CheckRange(s.size(), offset, capacity);
    std::size_t n = 0;
    while (n < capacity && s[offset + n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(s.data() + offset), n);
}

// Stores raw bytes into a text field of `capacity` bytes: at most capacity - 1
// bytes, zero-filled behind them.
inline void SetRawText(Bytes s, std::size_t offset, std::size_t capacity, std::string_view text)
{
    CheckRange(s.size(), offset, capacity);
    if (capacity == 0)
        return;
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(s.data() + offset, text.data(), n);
    std::memset(s.data() + offset + n, 0, capacity - n);
}

}  // namespace Zel::le
