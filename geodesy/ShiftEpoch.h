#pragma once
// Seven datum-shift parameters carried to the epoch of use.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

inline constexpr std::int32_t kShiftNotPropagated = 4;

// Copies the shift record (206) into `shiftOut` and the rotation point (188)
// into `pointOut`; for epoch kind 1 or 2 of the epoch record (247) adds
// rate (246) x (t - t0) to each of the seven parameters. Returns the epoch
// kind when the parameters were carried, 4 when the epochs do not allow it
// (t0 before 1900, no epoch of use after 1900, t equal to t0), any other kind
// unchanged. Records too short for their fields count as absent.
std::int32_t PropagateShiftToEpoch(std::array<std::uint8_t, 88>& shiftOut, std::array<std::uint8_t, 40>& pointOut,
                                   std::span<const std::uint8_t> shift, std::span<const std::uint8_t> rotationPoint,
                                   std::span<const std::uint8_t> rates, std::span<const std::uint8_t> epochs);
// The same step under its other name.
inline constexpr auto& PropagateShiftParametersToEpoch = PropagateShiftToEpoch;

class CDatumShift;
class CEllipsoid;
struct ProjectionParameters;
struct DatumShiftCatalogues;

// The shift of the method built from the records carried to their epoch of use.
std::unique_ptr<CDatumShift>
CreateDatumShiftAtEpoch(std::int32_t shiftId, std::int32_t method, std::span<const std::uint8_t> shift,
                        std::span<const std::uint8_t> rotationPoint, std::span<const std::uint8_t> rates,
                        std::span<const std::uint8_t> epochs, std::span<const std::uint8_t> datum1,
                        std::span<const std::uint8_t> datum2, CEllipsoid* source, CEllipsoid* target,
                        const ProjectionParameters* definition, const DatumShiftCatalogues& catalogues);
