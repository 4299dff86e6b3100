#pragma once
// Text fields of the records: UTF-8 in memory, the legacy code page in the record.
#include <cstddef>
#include <string>

#include "foundation/archive/MfcArchive.h"
#include "foundation/charset/Charset.h"

inline std::string FromLegacyText(const std::string& raw) { return AnsiToUtf8(raw); }

// The raw text of a field of `capacity` bytes: at most capacity - 1 bytes, cut on a
// character boundary.
inline std::string ToLegacyText(const std::string& utf8, std::size_t capacity)
{
    return Zel::ToLegacyField(utf8, capacity - 1);
}
