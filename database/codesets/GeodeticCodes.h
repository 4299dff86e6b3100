#pragma once
// Geodetic code sets (coordinate types, datum and height references, tide
// strategy ids, filter types), the reversal of datum shift parameters, and
// the initialisation and classification of height model records.
#include <cstdint>
#include <string>

// Datum shift parameter record (88 bytes).
namespace DatumShiftRecord {
constexpr std::size_t kSize = 88;
constexpr std::size_t OffFromId = 0;
constexpr std::size_t OffToId = 4;
constexpr std::size_t OffConvention = 8;  // 1: rotations taken with the opposite sign
constexpr std::size_t OffRotationUnit = 12;  // 1: microradians, else arc seconds
constexpr std::size_t OffMethod = 24;  // 1, 2 translations; -1 small-angle; else full rotation matrix
constexpr std::size_t OffTranslation = 32;  // three doubles, metres
constexpr std::size_t OffRotation = 56;     // three doubles
constexpr std::size_t OffScale = 80;        // ppm
} // namespace DatumShiftRecord

// Shift accumulator record (40 bytes).
namespace ShiftAccumulatorRecord {
constexpr std::size_t kSize = 40;
constexpr std::size_t OffFromId = 0;
constexpr std::size_t OffToId = 4;
constexpr std::size_t OffMode = 8;  // 0 reverse, 1 accumulate
constexpr std::size_t OffValues = 16;  // three doubles
} // namespace ShiftAccumulatorRecord

std::string GetCoordinateTypeName(std::int32_t code, bool upper = false);
std::string GetCoordinateTypeShortName(std::int32_t code, bool upper = false);
std::string GetDatumRefName(std::int32_t ref, bool upper = false);
std::string GetHeightRefName(std::int32_t ref, bool upper = false);
std::string GetTideStrategyName(std::int32_t id);
std::string GetResourceCodeName(std::int32_t code);
std::string GetFilterTypeName(std::int32_t filterType);

// Reverses datum shift records in place (any pointer may be null): see the
// accumulator's mode; ids are exchanged after the first record's ids.
// `resultIds` receives the exchanged pair (two int32).
void ReverseDatumShiftPair(std::uint8_t* first, std::uint8_t* accumulator, std::uint8_t* second,
                           std::int32_t* resultIds);
// Reverses one shift record in place.
void ReverseDatumShift(std::uint8_t* shift, std::int32_t* resultIds);

// Height model record (576 bytes).
void InitHeightModelEntry(std::uint8_t* record, std::int32_t id, std::int32_t packedModel, double a, double b);
std::int32_t GetHeightModelKind(const std::uint8_t* record, std::int32_t headerRecordId);

// The value, or 0 when it is -1.
std::int32_t ValueOrZero(const std::int32_t* value);
// Three 16-byte times at 16, 32 and 56: true when all are set and the third
// lies strictly between the first and the second.
bool IsTimeWithinWindow(const std::uint8_t* record);
