#include "geodesy/ClassicRecordFixes.h"

#include <algorithm>
#include <limits>

#include "database/file/LittleEndian.h"
#include "foundation/charset/Charset.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftMethods.h"

namespace le = Zel::le;
using namespace ClassicRecord;

namespace {

bool FitsInt16(std::int32_t v)
{
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

std::string RightTrimmed(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

} // namespace

void CompleteShiftRecord(CShiftList& shifts, std::span<std::uint8_t> shift)
{
    if (shift.size() < Shift::kSize)
        return;
    const std::int32_t id = le::I32(shift, Shift::kCode);
    if (id <= 0 || le::I32(shift, Shift::kMethod) != 0)
        return;
    std::int32_t newId = -1, method = -1;
    if (!shifts.GetShiftIdAndMethod(id, newId, method))
        return;
    le::SetI32(shift, Shift::kCode, newId);
    le::SetI32(shift, Shift::kMethod, method);
}

void CompleteShiftParameterRecord(CShiftList& shifts, std::span<std::uint8_t> shift, std::span<std::uint8_t> rates)
{
    CompleteShiftRecord(shifts, shift);
    if (shift.size() < Shift::kSize || rates.size() < Shift::kSize)
        return;
    le::Copy(rates, Shift::kCode, shift, Shift::kCode, 16);
}

std::int32_t FindDatumSpheroidId(const CSpheroidList& spheroids, std::span<const std::uint8_t> datum)
{
    if (datum.size() < Datum::kSize)
        return -1;
    const std::string name = AnsiToUtf8(le::RawText(datum, Datum::kEllipsoidName, Datum::kEllipsoidNameCapacity));
    if (const CSpheroidInfo* s = spheroids.FindByName(name))
        return s->id;
    const double axis = le::F64(datum, Datum::kAxis) * le::F64(datum, Datum::kAxisFactor);
    if (const CSpheroidInfo* s = spheroids.FindByAxes(axis, le::F64(datum, Datum::kInverseFlattening)))
        return s->id;
    return -1;
}

bool AttachDatumShiftToDatum(CShiftList& shifts, const CSpheroidList& spheroids, std::span<std::uint8_t> shift,
                             std::span<std::uint8_t> datumA, std::span<std::uint8_t> datumB)
{
    if (shift.size() < Shift::kSize || datumA.size() < Datum::kSize || datumB.size() < Datum::kSize)
        return false;
    const std::int32_t id = le::I32(shift, Shift::kCode);
    const std::int32_t method = le::I32(shift, Shift::kMethod);
    if (!IsHarnOrMeridianShiftMethod(method) || !FitsInt16(id))
        return false;
    const CShiftInfo* info = shifts.FindShiftInfo(id);
    if (!info)
        return false;
    std::span<std::uint8_t> target;
    if (info->firstSpheroidId == FindDatumSpheroidId(spheroids, datumA))
        target = datumA;
    else if (info->firstSpheroidId == FindDatumSpheroidId(spheroids, datumB))
        target = datumB;
    else
        return false;
    le::SetI16(target, Datum::kShiftCode, static_cast<std::int16_t>(id));
    le::SetI16(target, Datum::kShiftMethod, static_cast<std::int16_t>(method));
    le::SetI32(shift, Shift::kCode, 0);
    le::SetI32(shift, Shift::kMethod, 0);
    return true;
}

void SetDefaultCorrectionGrid(CShiftList& shifts, std::span<const std::uint8_t> shift,
                              std::span<std::uint8_t> projection)
{
    if (shift.size() < Shift::kSize || projection.size() < Projection::kSize)
        return;
    if (le::I32(projection, Projection::kType) != 14 || le::I16(projection, Projection::kGridCode) != 0 ||
        le::I16(projection, Projection::kGridMethod) != 0)
        return;
    const std::int32_t method = le::I32(shift, Shift::kMethod);
    const bool own = method == 4 || method == 5 || method == 8 || method == 9;
    const std::int32_t grid = own ? le::I32(shift, Shift::kCode) + 100 : 158;
    if (!FitsInt16(grid))
        return;
    std::int32_t id = -1, gridMethod = -1;
    if (!shifts.GetShiftIdAndMethod(grid, id, gridMethod) || !FitsInt16(gridMethod))
        gridMethod = 0;
    le::SetI16(projection, Projection::kGridCode, static_cast<std::int16_t>(grid));
    le::SetI16(projection, Projection::kGridMethod, static_cast<std::int16_t>(gridMethod));
}

std::string GetDatumRecordText(std::span<const std::uint8_t> datum, std::uint32_t options, bool shiftName,
                               CShiftList& shifts)
{
    if (datum.size() < Datum::kSize)
        return {};
    const std::string name = RightTrimmed(AnsiToUtf8(le::RawText(datum, Datum::kName, Datum::kNameCapacity)));
    const std::int32_t method = le::I16(datum, Datum::kShiftMethod);
    if (!(options & 1u) || !IsHarnOrMeridianShiftMethod(method))
        return name;
    const std::string annotation = GetShiftText(shifts, le::I16(datum, Datum::kShiftCode), method, shiftName);
    if (annotation.empty())
        return name;
    return RightTrimmed(name.substr(0, name.find('('))) + " (" + annotation + ")";
}
