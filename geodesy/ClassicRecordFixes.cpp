/*
 * Completes and converts decoded copies of the fixed-size records and writes them back into the
 * caller's bytes. Spans that are too short and shifts the catalogue cannot resolve leave the
 * records unchanged. CompleteShiftParameterRecord builds on CompleteShiftRecord, and
 * AttachDatumShiftToDatum uses FindDatumSpheroidId to choose which datum receives the shift. A
 * shift needs its method filled in before it can be attached or decide a correction grid, because
 * both steps branch on that method. Nothing is kept between calls.
 */
#include "geodesy/ClassicRecordFixes.h"

#include <algorithm>
#include <limits>

#include "database/codecs/GeodeticRecords.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftMethods.h"

using Zel::geo2::codecs::DatumRecord;
using Zel::geo2::codecs::DatumShiftRecord;
using Zel::geo2::codecs::ProjectionHeader;

namespace {

// Shift records carry 32-bit ids and methods, while datum and projection records store them in 16
// bits. Callers test this before the narrowing cast, so 32767 passes and 32768 is refused.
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

}  // namespace

void CompleteShiftRecord(CShiftList& shifts, std::span<std::uint8_t> shift)
{
    if (shift.size() < DatumShiftRecord::kSize)
        return;
    DatumShiftRecord r = DatumShiftRecord::Read(shift);
    // A method other than 0 marks a record that is already complete, so a second call changes
    // nothing.
    if (r.option <= 0 || r.method != 0)
        return;
    std::int32_t newId = -1, method = -1;
    if (!shifts.GetShiftIdAndMethod(r.option, newId, method))
        return;
    r.option = newId;
    r.method = method;
    r.WriteTo(shift);
}

void CompleteShiftParameterRecord(CShiftList& shifts, std::span<std::uint8_t> shift, std::span<std::uint8_t> rates)
{
    // The shift is completed first and read again below, so the rates receive the catalogue's id
    // and method. The copy also takes place when the shift was already complete or its id is
    // unknown.
    CompleteShiftRecord(shifts, shift);
    if (shift.size() < DatumShiftRecord::kSize || rates.size() < DatumShiftRecord::kSize)
        return;
    // The rates take the shift's code, method, variant and reserved word.
    const DatumShiftRecord s = DatumShiftRecord::Read(shift);
    // Reading the rate record first preserves its remaining fields when the whole record is
    // written back.
    DatumShiftRecord r = DatumShiftRecord::Read(rates);
    r.option = s.option;
    r.method = s.method;
    r.inversion = s.inversion;
    r.reserved = s.reserved;
    r.WriteTo(rates);
}

std::int32_t FindDatumSpheroidId(const CSpheroidList& spheroids, std::span<const std::uint8_t> datum)
{
    if (datum.size() < DatumRecord::kSize)
        return -1;
    const DatumRecord d = DatumRecord::Read(datum);
    if (const CSpheroidInfo* s = spheroids.FindByName(d.ellipsoidName))
        return s->id;
    // The axis is compared in metres: 6378.137 with 1000 metres per unit is looked up as 6378137.
    const double axis = d.semiMajorAxis * d.metresPerUnit;
    if (const CSpheroidInfo* s = spheroids.FindByAxes(axis, d.inverseFlattening))
        return s->id;
    return -1;
}

bool AttachDatumShiftToDatum(CShiftList& shifts, const CSpheroidList& spheroids, std::span<std::uint8_t> shift,
                             std::span<std::uint8_t> datumA, std::span<std::uint8_t> datumB)
{
    if (shift.size() < DatumShiftRecord::kSize || datumA.size() < DatumRecord::kSize ||
        datumB.size() < DatumRecord::kSize)
        return false;
    DatumShiftRecord r = DatumShiftRecord::Read(shift);
    const std::int32_t id = r.option;
    const std::int32_t method = r.method;
    // All refusals come before the first write, so a false result means that the shift and both
    // datums are unchanged.
    if (!IsHarnOrMeridianShiftMethod(method) || !FitsInt16(id))
        return false;
    const CShiftInfo* info = shifts.FindShiftInfo(id);
    if (!info)
        return false;
    std::span<std::uint8_t> target;
    // Datum A is tested first and takes the shift when both datums have the same spheroid.
    if (info->firstSpheroidId == FindDatumSpheroidId(spheroids, datumA))
        target = datumA;
    else if (info->firstSpheroidId == FindDatumSpheroidId(spheroids, datumB))
        target = datumB;
    else
        return false;
    DatumRecord d = DatumRecord::Read(target);
    d.shiftId = static_cast<std::int16_t>(id);
    d.shiftMethod = static_cast<std::int16_t>(method);
    d.WriteTo(target);
    // With id 0 the emptied shift is also passed over by a later CompleteShiftRecord.
    r.option = 0;
    r.method = 0;
    r.WriteTo(shift);
    return true;
}

void SetDefaultCorrectionGrid(CShiftList& shifts, std::span<const std::uint8_t> shift,
                              std::span<std::uint8_t> projection)
{
    if (shift.size() < DatumShiftRecord::kSize || projection.size() < ProjectionHeader::kSize)
        return;
    ProjectionHeader header = ProjectionHeader::Read(projection);
    if (header.type != 14 || header.gridOption != 0 || header.gridMethod != 0)
        return;
    const DatumShiftRecord r = DatumShiftRecord::Read(shift);
    const std::int32_t method = r.method;
    const bool own = method == 4 || method == 5 || method == 8 || method == 9;
    // Shift id 12 with method 4 gives grid 112; the same id with method 3 gives 158.
    const std::int32_t grid = own ? r.option + 100 : 158;
    if (!FitsInt16(grid))
        return;
    std::int32_t id = -1, gridMethod = -1;
    // An unknown grid is still entered under its number, with method 0. The id returned by the
    // lookup is not used.
    if (!shifts.GetShiftIdAndMethod(grid, id, gridMethod) || !FitsInt16(gridMethod))
        gridMethod = 0;
    header.gridOption = static_cast<std::int16_t>(grid);
    header.gridMethod = static_cast<std::int16_t>(gridMethod);
    header.WriteTo(projection);
}

std::string GetDatumRecordText(std::span<const std::uint8_t> datum, std::uint32_t options, bool shiftName,
                               CShiftList& shifts)
{
    if (datum.size() < DatumRecord::kSize)
        return {};
    const DatumRecord d = DatumRecord::Read(datum);
    const std::string name = RightTrimmed(d.name);
    const std::int32_t method = d.shiftMethod;
    if (!(options & 1u) || !IsHarnOrMeridianShiftMethod(method))
        return name;
    const std::string annotation = GetShiftText(shifts, d.shiftId, method, shiftName);
    // Without a shift text the name keeps its own parentheses; they are cut off below just when
    // there is something to replace them.
    if (annotation.empty())
        return name;
    // "Datum (old)" with the shift text "X" becomes "Datum (X)". A name without "(" is kept whole,
    // since find then returns npos.
    return RightTrimmed(name.substr(0, name.find('('))) + " (" + annotation + ")";
}
