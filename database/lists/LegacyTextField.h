#pragma once
// Text fields of record images: UTF-8 in memory, the legacy code page in the record.
#include <cstddef>
#include <span>
#include <string>

#include "foundation/bytes/LittleEndian.h"
#include "foundation/archive/MfcArchive.h"
#include "foundation/charset/Charset.h"

inline std::string GetLegacyText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t capacity)
{
    return AnsiToUtf8(Zel::le::RawText(record, offset, capacity));
}

// Stores at most capacity - 1 bytes (cut on a character boundary) and zero-fills the rest.
inline void SetLegacyText(std::span<std::uint8_t> record, std::size_t offset, std::size_t capacity,
                          const std::string& utf8)
{
    Zel::le::SetRawText(record, offset, capacity, Zel::ToLegacyField(utf8, capacity - 1));
}
