#include "geodesy/ShiftEpoch.h"

#include <algorithm>

#include "database/file/LittleEndian.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumShift.h"

namespace le = Zel::le;
using namespace ClassicRecord;

std::int32_t PropagateShiftToEpoch(std::array<std::uint8_t, 88>& shiftOut, std::array<std::uint8_t, 40>& pointOut,
                                   std::span<const std::uint8_t> shift, std::span<const std::uint8_t> rotationPoint,
                                   std::span<const std::uint8_t> rates, std::span<const std::uint8_t> epochs)
{
    shiftOut.fill(0);
    pointOut.fill(0);
    std::copy_n(shift.begin(), std::min(shift.size(), shiftOut.size()), shiftOut.begin());
    std::copy_n(rotationPoint.begin(), std::min(rotationPoint.size(), pointOut.size()), pointOut.begin());
    if (epochs.size() < Auxiliary::kSize)
        return 0;
    const std::int32_t kind = le::I32(epochs, Auxiliary::kEpochKind);
    if (kind != 1 && kind != 2)
        return kind;
    const double t0 = le::F64(epochs, Auxiliary::kReferenceEpoch);
    if (t0 < 1900.0)
        return kShiftNotPropagated;
    const double fixed = le::F64(epochs, Auxiliary::kEpoch);
    const double dynamic = le::F64(epochs, Auxiliary::kDynamicEpoch);
    double t = 0.0;
    if (kind == 2 && dynamic > 1900.0)
        t = dynamic;
    else if (fixed > 1900.0)
        t = fixed;
    else
        return kShiftNotPropagated;
    if (t - t0 == 0.0 || rates.size() < Shift::kSize)
        return kShiftNotPropagated;
    for (std::size_t k = 0; k < 7; ++k) {
        const std::size_t at = Shift::kParameters + 8 * k;
        le::SetF64(shiftOut, at, le::F64(shiftOut, at) + le::F64(rates, at) * (t - t0));
    }
    return kind;
}

std::unique_ptr<CDatumShift> CreateDatumShiftAtEpoch(std::int32_t shiftId, std::int32_t method,
                                                     std::span<const std::uint8_t> shift,
                                                     std::span<const std::uint8_t> rotationPoint,
                                                     std::span<const std::uint8_t> rates,
                                                     std::span<const std::uint8_t> epochs,
                                                     std::span<const std::uint8_t> datum1,
                                                     std::span<const std::uint8_t> datum2, CEllipsoid* source,
                                                     CEllipsoid* target, const ProjectionParameters* definition,
                                                     const DatumShiftCatalogues& catalogues)
{
    std::array<std::uint8_t, 88> working{};
    std::array<std::uint8_t, 40> point{};
    PropagateShiftToEpoch(working, point, shift, rotationPoint, rates, epochs);
    return CreateDatumShift(shiftId, method, working, point, datum1, datum2, source, target, definition, catalogues);
}
