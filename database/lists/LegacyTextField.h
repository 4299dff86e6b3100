#pragma once
// Text fields of the records: UTF-8 in memory, the legacy code page in the record.
#include <cstddef>
#include <span>
#include <string>

#include "database/file/LittleEndian.h"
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

inline std::string FromLegacyText(const std::string& raw) { return AnsiToUtf8(raw); }

// The raw text of a field of `capacity` bytes: at most capacity - 1 bytes, cut on a
// character boundary.
inline std::string ToLegacyText(const std::string& utf8, std::size_t capacity)
{
    return Zel::ToLegacyField(utf8, capacity - 1);
}
