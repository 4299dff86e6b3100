#pragma once
// The datum shift of a method code: the shift class of the method, configured
// from the shift, rotation point and datum records, its grids attached.
#include <cstdint>
#include <memory>
#include <span>

#include "geodesy/DatumShift.h"

// A new shift for the method code, configured from the records (206, 188,
// the two 72-byte datum records); null for a method without a class.
// `metresPerUnit`: the survey unit of the records' lengths.
std::unique_ptr<CDatumShift>
CreateDatumShift(std::int32_t shiftId, std::int32_t method, std::span<const std::uint8_t> shiftRecord,
                 std::span<const std::uint8_t> rotationPoint, std::span<const std::uint8_t> datum1,
                 std::span<const std::uint8_t> datum2, CEllipsoid* source, CEllipsoid* target,
                 const ProjectionParameters* definition, const DatumShiftCatalogues& catalogues);
// Over the shipped catalogues.
std::unique_ptr<CDatumShift> CreateDatumShift(std::int32_t shiftId, std::int32_t method,
                                              std::span<const std::uint8_t> shiftRecord,
                                              std::span<const std::uint8_t> rotationPoint,
                                              std::span<const std::uint8_t> datum1,
                                              std::span<const std::uint8_t> datum2, CEllipsoid* source,
                                              CEllipsoid* target, const ProjectionParameters* definition);
