#pragma once
// Names of definition records and tests of observation-type codes for
// membership in fixed groups.
#include <cstdint>
#include <span>
#include <string>

// The name text at byte 12 of a definition record (legacy code page on disk,
// returned as UTF-8); empty, or `defaultText`, for an empty record. An empty
// name stays empty, and a name is never read past the record's end.
std::string GetRecordName(std::span<const std::uint8_t> record);
std::string GetRecordName(std::span<const std::uint8_t> record, const std::string& defaultText);
// The long name text at byte 80.
std::string GetRecordLongName(std::span<const std::uint8_t> record);
std::string GetRecordLongName(std::span<const std::uint8_t> record, const std::string& defaultText);

// Observation types 20, 22 and 23.
bool IsGpsRangePhaseOrDopplerObservation(std::int32_t observationType);
// The observation types of the fixed list; bearings 10 to 13 only when
// `restrictBearings` is false.
bool IsListedObservationType(std::int32_t observationType, bool restrictBearings);
