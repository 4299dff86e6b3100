#pragma once
// Variable-length encodings of string lengths and element counts, written
// through the typed slots of any archive.
//
// String length n: uint8 n (n < 255); uint8 255 + uint16 n (n < 65534);
// uint8 255 + uint16 65535 + uint32 n otherwise. Count c: uint16 c
// (c < 65535); uint16 65535 + uint32 c otherwise.
#include <cstdint>
#include <string>

#include "foundation/archive/Archive.h"

namespace Zel {

// Writes the length prefix and the characters (no terminator).
void WriteArchiveString(IArchive& archive, const std::string& value);
// Reads a string; the result ends before the first NUL byte. On a read past
// the end the archive's error propagates and the string is left empty.
void ReadArchiveString(IArchive& archive, std::string& value);

void WriteArchiveCount(IArchive& archive, uint32_t count);
uint32_t ReadArchiveCount(IArchive& archive);

}  // namespace Zel
