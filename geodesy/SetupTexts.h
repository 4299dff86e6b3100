#pragma once
// Texts that describe a classic geodetic set-up: names of datums, spheroids,
// datum shifts and projections, and the caption and value rows of their
// parameters. Records are the fixed-size images of the header records 13
// (datum, 72 bytes), 16 (projection, 80) and 206 (datum shift, 88).
#include <cstdint>
#include <span>
#include <string>

class CShiftList;
class CDatumTrafo;

// The English text of a caption id of the set-up texts; empty when unknown.
std::string SetupCaption(std::int32_t id);

// Trailing blanks of both removed; "name <detail>" for style 2, "name [detail]"
// for style 3, "name (detail)" otherwise; the name alone for an empty detail.
std::string CombineNameAndDetail(std::string_view name, std::string_view detail, int style);

// The datum name; with flags bit 0 and an attached HARN or meridian shift, the
// name up to its first "(" with the shift text in round brackets.
std::string DescribeDatum(std::span<const std::uint8_t> datum, std::uint32_t flags, bool shiftName, CShiftList& shifts);
// The same on the spheroid (ellipsoid) name of the datum record.
std::string DescribeSpheroid(std::span<const std::uint8_t> datum, std::uint32_t flags, bool shiftName,
                             CShiftList& shifts);
// "<datum> to <datum>"; with flags bit 1 and a common shift method, the text up
// to its first "(" with the shift text in angle brackets. Empty when a record
// or a datum name is missing.
std::string DescribeDatumShift(std::span<const std::uint8_t> shift, std::span<const std::uint8_t> first,
                               std::span<const std::uint8_t> second, std::uint32_t flags, bool shiftName,
                               CShiftList& shifts);
// The projection record's name; with flags bit 0 and a correction-grid method,
// the grid's shift text in round brackets.
std::string DescribeProjection(std::span<const std::uint8_t> projection, std::uint32_t flags, bool shiftName,
                               CShiftList& shifts);
std::string DescribeProjectionType(std::int32_t type, std::int32_t shiftId, std::int32_t method, std::uint32_t flags,
                                   bool shiftName, CShiftList& shifts);
// The projection type at a position 1 to 23 of the projection list; -1 elsewhere.
std::int32_t ProjectionTypeAtListPosition(int position);

// The set-up's names: "Survey Datum" for an empty or unknown slot; "Undefined"
// for an empty spheroid, shift or projection.
std::string GetSetupDatumName(const CDatumTrafo& setup, int slot);
std::string GetSetupSpheroidName(const CDatumTrafo& setup, int slot);
std::string GetSetupShiftText(const CDatumTrafo& setup, int entry);
std::string GetSetupProjectionName(const CDatumTrafo& setup, std::string_view detail = {});
