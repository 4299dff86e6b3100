#pragma once
// The int32 key words of records of many kinds, at the offsets their codecs name
// (a codec's kKeyAt or kIdAt, a DatumReferenceLayout's offsets): for the finders
// and patchers that compare or replace one key across records. A record too short
// for the word has none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/bytes/LittleEndian.h"

namespace Zel::Codecs {

inline constexpr std::size_t kKeyWordSize = 4;
// Where a key that leads its record stands.
inline constexpr std::size_t kLeadingKeyAt = 0;

inline bool HasKeyWord(std::span<const std::uint8_t> b, std::size_t offset)
{
    return offset <= b.size() && b.size() - offset >= kKeyWordSize;
}

inline std::optional<std::int32_t> KeyWord(std::span<const std::uint8_t> b, std::size_t offset)
{
    if (!HasKeyWord(b, offset))
        return std::nullopt;
    return le::Get<std::int32_t>(b, offset);
}

// The word (std::out_of_range for a record too short).
inline std::int32_t ReadKeyWord(std::span<const std::uint8_t> b, std::size_t offset)
{
    return le::Get<std::int32_t>(b, offset);
}

// Replaces the word when it is `from`; true when it was.
inline bool ReplaceKeyWord(std::span<std::uint8_t> b, std::size_t offset, std::int32_t from, std::int32_t to)
{
    if (KeyWord(b, offset) != from)
        return false;
    le::Put<std::int32_t>(b, offset, to);
    return true;
}

// Sets the word (std::out_of_range for a record too short).
inline void SetKeyWord(std::span<std::uint8_t> b, std::size_t offset, std::int32_t value)
{
    le::Put<std::int32_t>(b, offset, value);
}

}  // namespace Zel::Codecs
