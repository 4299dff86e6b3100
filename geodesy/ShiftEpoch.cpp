/*
 * Moves the parameters of a datum shift from their reference epoch to another epoch with yearly
 * rates, then builds the shift from the result. CreateDatumShiftAtEpoch works on local copies that
 * PropagateShiftToEpoch fills, so the caller's records stay unchanged.
 */
#include "geodesy/ShiftEpoch.h"

#include <algorithm>
#include <type_traits>

#include "database/codecs/GeodeticRecords.h"
#include "geodesy/DatumShift.h"
#include "geodesy/DatumShiftFactory.h"

// Returns 1 or 2 when the parameters were moved, kShiftNotPropagated when a needed epoch or rate
// is missing or the epochs are equal, and otherwise the record's kind, or 0 for a short epoch
// record. Both outputs are filled in every case.
std::int32_t PropagateShiftToEpoch(std::array<std::uint8_t, 88>& shiftOut, std::array<std::uint8_t, 40>& pointOut,
                                   std::span<const std::uint8_t> shift, std::span<const std::uint8_t> rotationPoint,
                                   std::span<const std::uint8_t> rates, std::span<const std::uint8_t> epochs)
{
    // Zeroed first, so input shorter than a record is padded with zeros; longer input is cut off.
    shiftOut.fill(0);
    pointOut.fill(0);
    std::copy_n(shift.begin(), std::min(shift.size(), shiftOut.size()), shiftOut.begin());
    std::copy_n(rotationPoint.begin(), std::min(rotationPoint.size(), pointOut.size()), pointOut.begin());
    using Zel::geo2::codecs::DatumShiftRecord;
    using Zel::geo2::codecs::ShiftEpochRecord;
    static_assert(std::tuple_size_v<std::remove_reference_t<decltype(shiftOut)>> == DatumShiftRecord::kSize);
    if (epochs.size() < ShiftEpochRecord::kSize)
        return 0;
    const ShiftEpochRecord epoch = ShiftEpochRecord::Read(epochs);
    const std::int32_t kind = epoch.kind;
    if (kind != 1 && kind != 2)
        return kind;
    const double t0 = epoch.referenceEpoch;
    if (t0 < 1900.0)
        return kShiftNotPropagated;
    const double fixed = epoch.transformationEpoch;
    const double dynamic = epoch.shownEpoch;
    double t = 0.0;
    // Kind 2 prefers the shown epoch and falls back on the transformation epoch; kind 1 uses the
    // latter only. Values up to 1900 count as not set.
    if (kind == 2 && dynamic > 1900.0)
        t = dynamic;
    else if (fixed > 1900.0)
        t = fixed;
    else
        return kShiftNotPropagated;
    if (t - t0 == 0.0 || rates.size() < DatumShiftRecord::kSize)
        return kShiftNotPropagated;
    DatumShiftRecord propagated = DatumShiftRecord::Read(shiftOut);
    const DatumShiftRecord rate = DatumShiftRecord::Read(rates);
    for (std::size_t k = 0; k < 3; ++k) {
        // Linear in time: a rate of 0.002 from 2000.0 to 2010.5 adds 0.021.
        propagated.translation[k] += rate.translation[k] * (t - t0);
        propagated.rotation[k] += rate.rotation[k] * (t - t0);
    }
    propagated.scalePpm += rate.scalePpm * (t - t0);
    propagated.WriteTo(shiftOut);
    return kind;
}

std::unique_ptr<CDatumShift>
CreateDatumShiftAtEpoch(std::int32_t shiftId, std::int32_t method, std::span<const std::uint8_t> shift,
                        std::span<const std::uint8_t> rotationPoint, std::span<const std::uint8_t> rates,
                        std::span<const std::uint8_t> epochs, std::span<const std::uint8_t> datum1,
                        std::span<const std::uint8_t> datum2, CEllipsoid* source, CEllipsoid* target,
                        const ProjectionParameters* definition, const DatumShiftCatalogues& catalogues)
{
    std::array<std::uint8_t, 88> working{};
    std::array<std::uint8_t, 40> point{};
    // The result can be ignored: without propagation the copies hold the original parameters, and
    // the shift is built from those.
    PropagateShiftToEpoch(working, point, shift, rotationPoint, rates, epochs);
    return CreateDatumShift(shiftId, method, working, point, datum1, datum2, source, target, definition, catalogues);
}
