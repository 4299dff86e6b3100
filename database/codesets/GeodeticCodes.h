#pragma once
// Geodetic code sets (coordinate types, datum and height references, tide
// strategy ids, filter types), the reversal of datum shift parameters, and
// the initialisation and classification of height model records.
#include <cstdint>
#include <span>
#include <string>

std::string GetCoordinateTypeName(std::int32_t code, bool upper = false);
std::string GetCoordinateTypeShortName(std::int32_t code, bool upper = false);
std::string GetDatumRefName(std::int32_t ref, bool upper = false);
std::string GetHeightRefName(std::int32_t ref, bool upper = false);
std::string GetTideStrategyName(std::int32_t id);
std::string GetResourceCodeName(std::int32_t code);
std::string GetFilterTypeName(std::int32_t filterType);

// Reverses datum shift records (206 or 246) in place; any may be empty. The
// accumulator (a rotation point record, 188) says by its flag what is done:
// 0 reverse, 1 accumulate the first record's translations. The ids are
// exchanged after the first record's ids; `resultIds` receives the exchanged
// pair (two int32).
void ReverseDatumShiftPair(std::span<std::uint8_t> first, std::span<std::uint8_t> accumulator,
                           std::span<std::uint8_t> second, std::int32_t* resultIds);
// Reverses one shift record in place.
void ReverseDatumShift(std::span<std::uint8_t> shift, std::int32_t* resultIds);

// Height model record (576 bytes).
void InitHeightModelEntry(std::span<std::uint8_t> record, std::int32_t id, std::int32_t packedModel, double a,
                          double b);
std::int32_t GetHeightModelKind(std::span<const std::uint8_t> record, std::int32_t headerRecordId);

// The value, or 0 when it is -1.
std::int32_t ValueOrZero(const std::int32_t* value);
// The three times of a time window record (Zel::Codecs::TimeWindow): true when
// all are set and the time lies strictly between the start and the end.
bool IsTimeWithinWindow(std::span<const std::uint8_t> record);
