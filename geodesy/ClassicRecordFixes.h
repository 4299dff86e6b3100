#pragma once
// Repairs of a template's geodetic records by the classic catalogues, and the
// display text of a datum record. Records are the fixed-size images of the
// header records 13 (72 bytes), 16 (80), 206 and 246 (88).
#include <cstdint>
#include <span>
#include <string>

class CShiftList;
class CSpheroidList;

// A shift (206) with a shift id above 0 and method 0 takes id and method from
// the catalogue; an id the catalogue does not know stays as it is.
void CompleteShiftRecord(CShiftList& shifts, std::span<std::uint8_t> shift);
// As CompleteShiftRecord, then copies id, method and the two words behind
// them (bytes 16 to 31) into the rate record (246).
void CompleteShiftParameterRecord(CShiftList& shifts, std::span<std::uint8_t> shift, std::span<std::uint8_t> rates);
// A HARN (3) or meridian (8900) shift moves into the datum record whose
// spheroid (found by ellipsoid name, else by axes) is the shift's first
// spheroid: that datum takes id and method at bytes 44 and 46, the shift's id
// and method become 0. True when it moved.
bool AttachDatumShiftToDatum(CShiftList& shifts, const CSpheroidList& spheroids, std::span<std::uint8_t> shift,
                             std::span<std::uint8_t> datumA, std::span<std::uint8_t> datumB);
// A projection of type 14 without a correction grid takes one from the shift:
// shift id + 100 for methods 4, 5, 8 and 9, else 158, with the catalogue's
// method of that grid (0 when the catalogue does not know it).
void SetDefaultCorrectionGrid(CShiftList& shifts, std::span<const std::uint8_t> shift,
                              std::span<std::uint8_t> projection);

// The spheroid id of a datum record: by its ellipsoid name, else by its axes; -1 when none.
std::int32_t FindDatumSpheroidId(const CSpheroidList& spheroids, std::span<const std::uint8_t> datum);

// The datum name right-trimmed; with option bit 0 and an attached HARN or
// meridian shift, the name up to its first "(" followed by the shift's text
// in parentheses. Empty for a missing record.
std::string GetDatumRecordText(std::span<const std::uint8_t> datum, std::uint32_t options, bool shiftName,
                               CShiftList& shifts);
