#pragma once
// Names and codes of the header record ids, the geodetic record ids, and the
// layouts of the recorded data records: which data record carries a header
// definition, record sizes, time stamp positions and short display texts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class CZELTime;

// The name of a record id, or its code ("iZ1003") when `code` is set;
// "Unsupported (<id>)" for ids outside 0 to 272.
std::string GetHeaderRecordName(std::int32_t id, bool code = false);
bool IsGeodeticHeaderRecordId(std::int32_t id);

// Records whose first two fields are int32: each record's second int32 mapped
// to the first int32 values, in list order; records too short for the two are skipped.
std::map<std::int32_t, std::vector<std::int32_t>>
BuildOrderedSet(const std::vector<std::span<const std::uint8_t>>& records);

// The recorded data record that carries the data of a header definition;
// `value` is the first int32 of the header entry's data. 0 when none.
std::int32_t GetDataRecordId(std::int32_t headerId, std::int32_t value);
// The data record code; format 1 gives "<value> (<text>)", format -1
// "<text> (<value>)", others the text alone.
std::string GetDataRecordCodeText(std::int32_t headerId, std::int32_t value, int format);

// Fixed size of a recorded data record and whether it has a variable tail;
// false (size 0) for ids without a layout.
bool GetDataRecordLayout(std::int32_t id, std::int32_t& size, bool& variable);
std::int32_t GetDataRecordFixedSize(std::int32_t id);
// The actual size of a record; the fixed size when `data` is empty. The
// record's own counts are read only when `data` holds them (else the fixed size).
std::int64_t GetDataRecordSize(std::int32_t id, std::span<const std::uint8_t> data = {});
// Offset of the record's 16-byte time stamp; -1 for ids without one.
int GetDataRecordTimeOffset(std::int32_t id);

// Reads the record's time stamp; false, leaving `time` unchanged, for ids
// without one or a record too short to hold it.
bool GetDataRecordTime(std::int32_t id, std::span<const std::uint8_t> record, CZELTime& time);
// Writes the time stamp (and, for some ids, a calendar copy of it).
bool SetDataRecordTime(std::int32_t id, std::span<std::uint8_t> record, const CZELTime& time);
// Zeroes the secondary time stamp of the six ids that carry one.
bool ClearDataRecordTimes(std::int32_t id, std::span<std::uint8_t> record);
// A short text for a record in listings.
std::string GetDataRecordDisplayText(std::int32_t id, std::span<const std::uint8_t> data);

// The header record id that describes the recorded data of an observation
// type, 0 when the type has none (position components give 258; 205 is the
// older alternative).
std::int32_t GetObservationHeaderRecordId(std::int32_t observationType);
