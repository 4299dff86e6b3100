#pragma once
// The 16-byte angle records of the point records: int32 degrees, int32
// minutes, float seconds, hemisphere letter ("S"/"W", either case, negative).
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/text/LatLonFormat.h"

double DmsDegrees(std::span<const std::uint8_t> record, std::size_t at);
// Degrees to an angle record; seconds that round to 60 carry into the minutes and degrees.
void PutDmsDegrees(std::span<std::uint8_t> record, std::size_t at, double degrees, bool latitude);

// The same for an angle read through its record's codec.
double SignedDegrees(const DmsRecord& angle);
DmsRecord DmsFromDegrees(double degrees, bool latitude);
