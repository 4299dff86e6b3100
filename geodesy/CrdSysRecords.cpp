// The template records of a catalogue system, and the search for the system a
// set-up's records describe.
#include <cmath>
#include <cstring>

#include "database/file/LittleEndian.h"
#include "database/records/SurveyUnitRecord.h"
#include "foundation/text/LatLonFormat.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/GeodeticItemRecords.h"
#include "platform/units/SurveyUnits.h"

namespace le = Zel::le;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr float kSecondsCarry = 59.999996185302734f;

void PutDms(Bytes& r, std::size_t at, double degrees, bool latitude)
{
    DmsRecord d;
    DegreesToDms(degrees, latitude, d, kSecondsCarry);
    le::SetI32(r, at, d.degrees);
    le::SetI32(r, at + 4, d.minutes);
    le::SetF32(r, at + 8, d.seconds);
    le::SetU8(r, at + 12, static_cast<std::uint8_t>(d.hemisphere));
}

double GetDms(std::span<const std::uint8_t> r, std::size_t at)
{
    const double v = std::abs(le::I32(r, at)) + std::abs(le::I32(r, at + 4)) / 60.0 +
                     std::fabs(static_cast<double>(le::F32(r, at + 8))) / 3600.0;
    const char h = static_cast<char>(std::toupper(le::U8(r, at + 12)));
    return h == 'S' || h == 'W' ? -v : v;
}

std::string Cut(const std::string& text, std::size_t length)
{
    return text.size() > length ? text.substr(0, length) : text;
}

bool MatchesAxes(const CSpheroidInfo& e, std::span<const std::uint8_t> datum)
{
    using namespace ClassicRecord;
    double factor = le::F64(datum, Datum::kAxisFactor);
    if (!(factor > 0.0))
        factor = 1.0;
    const double axis = le::F64(datum, Datum::kAxis) * factor;
    const double invf = le::F64(datum, Datum::kInverseFlattening);
    if (!(e.semiMajorAxis > 0.0) || std::fabs(axis / e.unitFactor - e.semiMajorAxis) / e.semiMajorAxis > 1e-10)
        return false;
    if (e.inverseFlattening == 0.0)
        return invf == 0.0;
    return std::fabs(invf - e.inverseFlattening) / e.inverseFlattening <= 3e-9;
}

// Size of the parameter record of a projection type; 0 when it has none here.
std::size_t ParameterRecordSize(std::int32_t type)
{
    return GeodeticItems::ParameterBlockSize(GeodeticItems::ParameterBlockOfType(type));
}

} // namespace

const CDatumShiftInfo* CPreDefCrdSys::SystemDatumShift(const CCrdSysInfo& system) const
{
    if (const CDatumShiftInfo* d = FindDatumShift(system.datumShift))
        return d;
    if (system.spheroid1 >= 0 && system.spheroid2 >= 0)
        return FindByDatumPair(system.spheroid2, system.spheroid1);
    return nullptr;
}

Bytes CPreDefCrdSys::FillPredefinedRecord(const CCrdSysInfo& system) const
{
    Bytes r(1192, 0);
    le::SetI32(r, 4, system.kind);
    le::SetI32(r, 8, system.id);
    le::SetI32(r, 12, system.code);
    le::SetI32(r, 24, system.valueCodeA);
    le::SetF64(r, 568, system.valueA);
    le::SetI32(r, 600, system.valueCodeB);
    le::SetF64(r, 1144, system.valueB);
    return r;
}

Bytes CPreDefCrdSys::FillUnitRecord(CCrdSysInfo& system) const
{
    const Zel::SurveyUnits units;
    if (system.unit != 14) {
        system.unitName = units.GetUnitName(system.unit);
        system.unitFactor = units.GetConvToMeters(system.unit);
    }
    if (system.unitName.empty())
        system.unitName = units.GetUnitName(system.unit);
    if (system.unitFactor == 0.0)
        system.unitFactor = 1.0;
    return SurveyUnitRecord::Make(system.unitName, system.unitFactor);
}

Bytes CPreDefCrdSys::FillDatumRecord(const CCrdSysInfo& system, std::int32_t number) const
{
    using namespace ClassicRecord;
    Bytes r(Datum::kSize, 0);
    const CDatumInfo* datum = m_datums.FindById(number == 1 ? system.datum1 : system.datum2);
    const CSpheroidInfo* spheroid = m_spheroids.FindById(number == 1 ? system.spheroid1 : system.spheroid2);
    if ((number != 1 && number != 2) || !datum || !spheroid)
        return r;
    const double unit = system.unitFactor > 0.0 ? system.unitFactor : 1.0;
    le::SetI32(r, Datum::kNumber, number);
    le::SetRawText(r, Datum::kName, Datum::kNameCapacity, Cut(datum->name, 18));
    le::SetRawText(r, Datum::kEllipsoidName, Datum::kEllipsoidNameCapacity, Cut(spheroid->name, 19));
    le::SetF64(r, Datum::kAxis, spheroid->semiMajorAxis / unit);
    le::SetF64(r, Datum::kAxisFactor, unit);
    le::SetF64(r, Datum::kInverseFlattening, spheroid->inverseFlattening);
    return r;
}

namespace {

void PutShiftHead(Bytes& r, const CCrdSysInfo& system, const CDatumShiftInfo& d)
{
    using namespace ClassicRecord;
    le::SetI32(r, Shift::kFirstDatum, system.GetSlotOfSpheroid(d.sourceRef));
    le::SetI32(r, Shift::kSecondDatum, system.GetSlotOfSpheroid(d.targetRef));
}

} // namespace

Bytes CPreDefCrdSys::FillDatumShiftRecord(const CCrdSysInfo& system) const
{
    using namespace ClassicRecord;
    Bytes r(Shift::kSize, 0);
    const CDatumShiftInfo* d = SystemDatumShift(system);
    if (!d)
        return r;
    PutShiftHead(r, system, *d);
    le::SetI32(r, Shift::kFlags, d->rotationConvention);
    le::SetI32(r, Shift::kRotationUnit, d->rotationUnit);
    le::SetI32(r, Shift::kCode, d->shift);
    le::SetI32(r, Shift::kMethod, d->shiftMethod);
    const CDatumShiftInfo::Value* v[7] = {&d->dX, &d->dY, &d->dZ, &d->Rx, &d->Ry, &d->Rz, &d->scale};
    for (std::size_t k = 0; k < 7; ++k)
        le::SetF64(r, Shift::kParameters + 8 * k, v[k]->value);
    return r;
}

Bytes CPreDefCrdSys::FillShiftRateRecord(const CCrdSysInfo& system) const
{
    using namespace ClassicRecord;
    Bytes r(Shift::kSize, 0);
    const CDatumShiftInfo* d = SystemDatumShift(system);
    if (!d)
        return r;
    PutShiftHead(r, system, *d);
    le::SetI32(r, Shift::kFlags, d->rotationConvention);
    le::SetI32(r, Shift::kRotationUnit, d->rotationUnit);
    le::SetI32(r, Shift::kCode, d->shift);
    le::SetI32(r, Shift::kMethod, d->shiftMethod);
    const CDatumShiftInfo::Value* v[7] = {&d->dX, &d->dY, &d->dZ, &d->Rx, &d->Ry, &d->Rz, &d->scale};
    for (std::size_t k = 0; k < 7; ++k)
        le::SetF64(r, Shift::kParameters + 8 * k, v[k]->rate);
    return r;
}

Bytes CPreDefCrdSys::FillRotationPointRecord(const CCrdSysInfo& system) const
{
    using namespace ClassicRecord;
    Bytes r(Auxiliary::kSize, 0);
    const CDatumShiftInfo* d = SystemDatumShift(system);
    if (!d)
        return r;
    PutShiftHead(r, system, *d);
    le::SetI32(r, Auxiliary::kPointDefined, d->hasRotationPoint);
    le::SetF64(r, Auxiliary::kPointX, d->Xp.value);
    le::SetF64(r, Auxiliary::kPointX + 8, d->Yp.value);
    le::SetF64(r, Auxiliary::kPointX + 16, d->Zp.value);
    return r;
}

Bytes CPreDefCrdSys::FillShiftEpochRecord(const CCrdSysInfo& system) const
{
    using namespace ClassicRecord;
    Bytes r(Auxiliary::kSize, 0);
    const CDatumShiftInfo* d = SystemDatumShift(system);
    if (!d)
        return r;
    PutShiftHead(r, system, *d);
    le::SetI32(r, Auxiliary::kEpochKind, d->epochKind);
    le::SetF64(r, Auxiliary::kReferenceEpoch, d->epoch0);
    le::SetF64(r, Auxiliary::kEpoch, d->epoch);
    return r;
}

Bytes CPreDefCrdSys::FillProjectionTypeRecord(const CCrdSysInfo& system) const
{
    using namespace ClassicRecord;
    Bytes r(Projection::kSize, 0);
    const CProjectionInfo* p = FindProjection(system.projection);
    if (!p)
        return r;
    le::SetI32(r, Projection::kType, p->type);
    le::SetF64(r, 8, p->unitFactor);
    le::SetRawText(r, Projection::kName, Projection::kNameCapacity, Cut(GetProjectionTypeString(p->type), 59));
    return r;
}

Bytes CPreDefCrdSys::FillProjectionParameterRecord(const CCrdSysInfo& system) const
{
    const CProjectionInfo* p = FindProjection(system.projection);
    if (!p)
        return {};
    const std::size_t size = ParameterRecordSize(p->type);
    if (size == 0)
        return {};
    Bytes r(size, 0);
    const double unit = p->unitFactor > 0.0 ? p->unitFactor : 1.0;
    switch (p->type) {
    case 1: case 2: case 3: case 4: case 23:
        le::SetI32(r, 0, p->type == 1 || p->type == 2 ? UtmZoneFromCentralMeridian(p->longitudeOfOrigin) : 0);
        PutDms(r, 4, p->latitudeOfOrigin, true);
        PutDms(r, 20, p->longitudeOfOrigin, false);
        le::SetF64(r, 40, p->falseNorthing);
        le::SetF64(r, 48, p->falseEasting);
        le::SetF64(r, 56, p->scaleFactor);
        break;
    case 7: case 11: case 17:
        PutDms(r, 0, p->latitudeOfOrigin, true);
        PutDms(r, 16, p->longitudeOfOrigin, false);
        le::SetF64(r, 32, p->falseNorthing);
        le::SetF64(r, 40, p->falseEasting);
        le::SetF64(r, 48, p->scaleFactor);
        break;
    case 9: case 13:
        PutDms(r, 0, p->latitudeOfOrigin, true);
        PutDms(r, 16, p->longitudeOfOrigin, false);
        le::SetF64(r, 64, p->parameter1);
        le::SetF64(r, 72, p->parameter2);
        le::SetF64(r, 80, p->falseNorthing);
        le::SetF64(r, 88, p->falseEasting);
        le::SetF64(r, 96, p->scaleFactor);
        break;
    case 12:
        PutDms(r, 0, p->latitudeOfOrigin, true);
        PutDms(r, 16, p->longitudeOfOrigin, false);
        le::SetF64(r, 32, p->parameter1 / unit);
        le::SetF64(r, 40, p->parameter2);
        le::SetF64(r, 48, p->falseNorthing / unit);
        le::SetF64(r, 56, p->falseEasting / unit);
        le::SetF64(r, 64, p->scaleFactor);
        break;
    case 10: case 14: case 18:
        PutDms(r, 0, p->latitudeOfOrigin, true);
        PutDms(r, 16, p->longitudeOfOrigin, false);
        le::SetF64(r, 32, p->falseNorthing);
        le::SetF64(r, 40, p->falseEasting);
        le::SetF64(r, 48, p->scaleFactor);
        PutDms(r, 56, p->parameter1, true);
        break;
    case 15: case 16:
        PutDms(r, 0, p->latitudeOfOrigin, true);
        PutDms(r, 16, p->longitudeOfOrigin, false);
        le::SetF64(r, 32, p->falseNorthing);
        le::SetF64(r, 40, p->falseEasting);
        le::SetF64(r, 48, p->scaleFactor);
        PutDms(r, 56, p->parameter1, true);
        le::SetF64(r, 88, p->parameter2);
        break;
    default:  // the conic record
        PutDms(r, 0, p->parameter1, true);
        PutDms(r, 16, p->parameter2, true);
        PutDms(r, 32, p->latitudeOfOrigin, true);
        PutDms(r, 48, p->longitudeOfOrigin, false);
        le::SetF64(r, 64, p->falseNorthing);
        le::SetF64(r, 72, p->falseEasting);
        le::SetF64(r, 80, p->scaleFactor);
        break;
    }
    return r;
}

const CCrdSysInfo* CPreDefCrdSys::FindMatchingCrdSys(std::span<const std::uint8_t> unit,
                                                     std::span<const std::uint8_t> datum1,
                                                     std::span<const std::uint8_t> datum2,
                                                     std::span<const std::uint8_t> shift,
                                                     std::span<const std::uint8_t> rotationPoint,
                                                     std::span<const std::uint8_t> projectionHeader,
                                                     std::span<const std::uint8_t> parameters) const
{
    using namespace ClassicRecord;
    if (!SurveyUnitRecord::Holds(unit) || datum1.size() < Datum::kSize || projectionHeader.size() < Projection::kSize)
        return nullptr;
    const double metresPerUnit = SurveyUnitRecord::Factor(unit);
    const bool withShift = datum2.size() >= Datum::kSize && shift.size() >= Shift::kSize;
    const std::int32_t type = le::I32(projectionHeader, Projection::kType);
    const double projectionUnit = le::F64(projectionHeader, 8);
    if (type < 1 || type > 23 || parameters.size() < ParameterRecordSize(type) || ParameterRecordSize(type) == 0)
        return nullptr;
    const auto& r = parameters;

    for (const CCrdSysInfo& system : m_systems.Entries()) {
        const CSpheroidInfo* s1 = m_spheroids.FindById(system.spheroid1);
        const CSpheroidInfo* s2 = system.spheroid2 > 0 ? m_spheroids.FindById(system.spheroid2) : nullptr;
        const CDatumShiftInfo* d = system.datumShift > 0 ? FindDatumShift(system.datumShift) : nullptr;
        const CShiftInfo* sh = system.shift > 0 ? m_shifts.FindShiftInfo(system.shift) : nullptr;
        const CProjectionInfo* p = FindProjection(system.projection);
        if (!s1 || (system.spheroid2 > 0 && !s2) || (system.datumShift > 0 && !d) || (system.shift > 0 && !sh) || !p)
            continue;
        if (metresPerUnit != system.unitFactor)
            continue;
        if (!withShift) {
            if (system.spheroid1 > 0 && !MatchesAxes(*s1, datum1))
                continue;
        } else {
            if (system.spheroid1 > 0 && !MatchesAxes(*s1, datum1) && !MatchesAxes(*s1, datum2))
                continue;
            if (s2 && !MatchesAxes(*s2, datum1) && !MatchesAxes(*s2, datum2))
                continue;
            const std::int32_t a = system.GetSpheroidId(le::I32(shift, Shift::kFirstDatum));
            const std::int32_t b = system.GetSpheroidId(le::I32(shift, Shift::kSecondDatum));
            if (d) {
                const double rotationFactor = le::I32(shift, Shift::kRotationUnit) == 1 ? 0.20626480624709634 : 1.0;
                double v[7];
                for (std::size_t k = 0; k < 7; ++k)
                    v[k] = le::F64(shift, Shift::kParameters + 8 * k);
                const std::int32_t convention = le::I32(shift, Shift::kFlags) & 1;
                const bool tenParameters = rotationPoint.size() >= Auxiliary::kSize &&
                                           le::I32(rotationPoint, Auxiliary::kPointDefined) == 1;
                const bool ok =
                    tenParameters
                        ? d->MatchesTenParameters(a, b, v[0], v[1], v[2], v[3], v[4], v[5], v[6], convention,
                                                  rotationFactor, projectionUnit,
                                                  le::F64(rotationPoint, Auxiliary::kPointX),
                                                  le::F64(rotationPoint, Auxiliary::kPointX + 8),
                                                  le::F64(rotationPoint, Auxiliary::kPointX + 16))
                        : d->MatchesSevenParameters(a, b, v[0], v[1], v[2], v[3], v[4], v[5], v[6], convention,
                                                    rotationFactor, projectionUnit);
                if (!ok)
                    continue;
            }
            if (sh && !sh->Matches(a, b, le::I32(shift, Shift::kCode)))
                continue;
        }
        bool match = false;
        switch (type) {
        case 1: case 2: case 3: case 4: case 23:
            match = p->Matches(GetDms(r, 4), GetDms(r, 20), le::F64(r, 48), le::F64(r, 40), le::F64(r, 56),
                               projectionUnit);
            break;
        case 7: case 11: case 17:
            match = p->Matches(GetDms(r, 0), GetDms(r, 16), le::F64(r, 40), le::F64(r, 32), le::F64(r, 48),
                               projectionUnit);
            break;
        case 9: case 13:
            match = p->MatchesWithScale(GetDms(r, 0), GetDms(r, 16), le::F64(r, 88), le::F64(r, 80), le::F64(r, 96),
                                        le::F64(r, 64), le::F64(r, 72), 0, projectionUnit);
            break;
        case 12:
            match = p->MatchesWithScale(GetDms(r, 0), GetDms(r, 16), le::F64(r, 56), le::F64(r, 48), le::F64(r, 64),
                                        le::F64(r, 32), le::F64(r, 40), 1, projectionUnit);
            break;
        case 10: case 14: case 18:
            match = p->MatchesWithScale(GetDms(r, 0), GetDms(r, 16), le::F64(r, 40), le::F64(r, 32), le::F64(r, 48),
                                        GetDms(r, 56), 0.0, 0, projectionUnit);
            break;
        case 15: case 16:
            match = p->MatchesWithScale(GetDms(r, 0), GetDms(r, 16), le::F64(r, 40), le::F64(r, 32), le::F64(r, 48),
                                        GetDms(r, 56), le::F64(r, 88), 0, projectionUnit);
            break;
        default:
            match = p->MatchesWithScale(GetDms(r, 32), GetDms(r, 48), le::F64(r, 72), le::F64(r, 64), le::F64(r, 80),
                                        GetDms(r, 0), GetDms(r, 16), 1, projectionUnit);
            break;
        }
        if (match)
            return &system;
    }
    return nullptr;
}
