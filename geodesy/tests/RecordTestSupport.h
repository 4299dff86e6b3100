/*
 * Each builder makes a zero-filled image of its record's fixed size, sets a few fields and returns
 * the bytes by value, so a field left unset reads as zero. Datum and projection images are written
 * field by field at their offsets, while a shift image is filled through the record codec's own
 * writer.
 */
#pragma once
// Builders of the geodetic record images used by the tests.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/bytes/LittleEndian.h"
#include "geodesy/ClassicRecords.h"

namespace classictest {

namespace le = Zel::le;
using Bytes = std::vector<std::uint8_t>;

inline Bytes DatumRecord(std::int32_t number, const std::string& name, const std::string& ellipsoid, double axis,
                         double invf, double factor = 1.0)
{
    using namespace ClassicRecord::Datum;
    Bytes r(kSize, 0);
    le::SetI32(r, kNumber, number);
    le::SetRawText(r, kName, kNameCapacity, name);
    le::SetRawText(r, kEllipsoidName, kEllipsoidNameCapacity, ellipsoid);
    le::SetF64(r, kAxis, axis);
    le::SetF64(r, kAxisFactor, factor);
    le::SetF64(r, kInverseFlattening, invf);
    return r;
}

inline Bytes ShiftRecord(std::int32_t first, std::int32_t second, std::int32_t code, std::int32_t method,
                         const std::vector<double>& parameters = {}, bool coordinateFrame = false)
{
    Zel::geo2::codecs::DatumShiftRecord s;
    s.source = first;
    s.target = second;
    s.convention = coordinateFrame ? 1 : 0;
    s.option = code;
    s.method = method;
    // Parameters come as three translations, three rotations and the scale: index 4 lands in
    // rotation[1], index 6 in scalePpm.
    const auto at = [&](std::size_t k) -> double& {
        return k < 3 ? s.translation[k] : k < 6 ? s.rotation[k - 3] : s.scalePpm;
    };
    // A shorter list leaves the rest at the codec's defaults; values past the seventh are ignored.
    for (std::size_t k = 0; k < parameters.size() && k < 7; ++k)
        at(k) = parameters[k];
    Bytes r(Zel::geo2::codecs::DatumShiftRecord::kSize, 0);
    s.WriteTo(r);
    return r;
}

inline Bytes ProjectionRecord(std::int32_t type, std::int16_t gridCode = 0, std::int16_t gridMethod = 0)
{
    using namespace ClassicRecord::Projection;
    Bytes r(kSize, 0);
    le::SetI32(r, kType, type);
    le::SetRawText(r, kName, kNameCapacity, "Projection");
    le::SetI16(r, kGridCode, gridCode);
    le::SetI16(r, kGridMethod, gridMethod);
    return r;
}

}  // namespace classictest
