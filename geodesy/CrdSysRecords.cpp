// The template records of a catalogue system, and the search for the system a
// set-up's records describe.
#include <cmath>
#include <cstring>

#include "database/records/SurveyUnitRecord.h"
#include "database/codecs/HelmertParameters.h"
#include "foundation/text/LatLonFormat.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/CrdSysCatalogue.h"
#include "database/codecs/GeodeticRecords.h"
#include "platform/units/SurveyUnits.h"

namespace codecs = Zel::geo2::codecs;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Translates between catalogue systems and the fixed byte records of a template, in both
// directions. The Fill methods look up the datum, spheroid, shift and projection that a system
// refers to by id, and write them into zero-filled images through the record codecs.
// FindMatchingCrdSys goes the other way: it decodes a set-up's records and walks the systems until
// one agrees in unit, spheroids, shift and projection. Both directions group projection types into
// the same record layouts, so a type moved in one switch has to move in the other. They also share
// the unit factor kept in the system, which FillUnitRecord can change.
constexpr float kSecondsCarry = 59.999996185302734f;

// The carry limit passed on is the largest float below 60, so it is exact at the float precision
// of the constant.
DmsRecord Dms(double degrees, bool latitude)
{
    DmsRecord d;
    DegreesToDms(degrees, latitude, d, kSecondsCarry);
    return d;
}

// Signed degrees of an angle block; the sign comes from the letter alone.
double Degrees(const DmsRecord& d)
{
    // The magnitudes are taken without sign, so a stored minus never counts twice with the letter:
    // 40, 30, 0 with 'W' gives -40.5, and -40, 30, 0 with 'N' gives +40.5. The letter may be in
    // either case; one other than S or W leaves the angle positive.
    const double v = std::abs(d.degrees) + std::abs(d.minutes) / 60.0 + std::fabs(StoredSeconds(d.seconds)) / 3600.0;
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(d.hemisphere)));
    return h == 'S' || h == 'W' ? -v : v;
}

// Tells whether a datum record describes this spheroid, by axis and inverse flattening only; names
// and ids are not compared, so a renamed datum still matches.
bool MatchesAxes(const CSpheroidInfo& e, std::span<const std::uint8_t> datum)
{
    const codecs::DatumRecord record = codecs::DatumRecord::Read(datum);
    double factor = record.metresPerUnit;
    // Written as a negated comparison so that NaN, as well as zero and negative factors, falls
    // back to metres.
    if (!(factor > 0.0))
        factor = 1.0;
    const double axis = record.semiMajorAxis * factor;
    const double invf = record.inverseFlattening;
    // The record's axis is brought to metres and then to the entry's unit before comparing. The
    // tolerance is relative: for an axis of 6378137 it allows about 0.0006. An entry without a
    // positive axis never matches, which also keeps the division valid.
    if (!(e.semiMajorAxis > 0.0) || std::fabs(axis / e.unitFactor - e.semiMajorAxis) / e.semiMajorAxis > 1e-10)
        return false;
    // Zero inverse flattening stands for a sphere. It is settled here by an exact test because the
    // relative comparison below would divide by zero.
    if (e.inverseFlattening == 0.0)
        return invf == 0.0;
    // For an inverse flattening near 298.257 this allows a difference of about 9e-7, enough to
    // absorb rounding yet still tell closely related ellipsoids apart.
    return std::fabs(invf - e.inverseFlattening) / e.inverseFlattening <= 3e-9;
}

// Size of the parameter record of a projection type; 0 when it has none here.
std::size_t ParameterRecordSize(std::int32_t type)
{
    return Zel::geo2::codecs::ParameterBlockSize(Zel::geo2::codecs::ParameterBlockOfType(type));
}

}  // namespace

// The shift named by id wins. The spheroid pair is tried only when that id finds nothing and both
// spheroids are set, as unset ids are -1. The result can be null, and it may run opposite to the
// system's own order, so callers take the direction from the entry's sourceRef and targetRef.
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
    // Only these fields are set; the rest of the image stays zero.
    Bytes r(codecs::HeightSettings::kSize, 0);
    // Decoding the zeroed image gives a struct whose untouched fields write back as zero. The
    // other Fill methods use the same read, set, write pattern.
    codecs::HeightSettings h = codecs::HeightSettings::Read(r);
    h.predefinedKind = system.kind;
    h.predefinedId = system.id;
    h.predefinedCode = system.code;
    h.output.geoidModel = system.valueCodeA;
    h.output.offset = system.valueA;
    h.input.geoidModel = system.valueCodeB;
    h.input.offset = system.valueB;
    h.WriteTo(r);
    return r;
}

// Takes the system by non-const reference because it stores the resolved name and factor there.
// FillDatumRecord scales the axis by that factor and FindMatchingCrdSys compares it exactly, so
// call this before them when the system's unit has changed.
Bytes CPreDefCrdSys::FillUnitRecord(CCrdSysInfo& system) const
{
    const Zel::SurveyUnits units;
    // Unit 14 keeps the name and factor the system already carries; for other units the unit table
    // overwrites both. The two checks below then fill an empty name and replace a zero factor by
    // 1, so the record never holds a zero factor.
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
    Bytes r(codecs::DatumRecord::kSize, 0);
    const CDatumInfo* datum = m_datums.FindById(number == 1 ? system.datum1 : system.datum2);
    const CSpheroidInfo* spheroid = m_spheroids.FindById(number == 1 ? system.spheroid1 : system.spheroid2);
    // The look-ups above treat a number other than 1 as 2, so this test is what stops an invalid
    // number from yielding datum 2. A missing datum or spheroid also gives the all-zero record
    // rather than a half-filled one.
    if ((number != 1 && number != 2) || !datum || !spheroid)
        return r;
    const double unit = system.unitFactor > 0.0 ? system.unitFactor : 1.0;
    codecs::DatumRecord d = codecs::DatumRecord::Read(r);
    d.id = number;
    d.name = datum->name;
    d.ellipsoidName = spheroid->name;
    // The axis is stored in the system's unit, with the factor beside it. With a unit of 0.3048,
    // 6378137 becomes about 20925646.33, and MatchesAxes multiplies it back to 6378137.
    d.semiMajorAxis = spheroid->semiMajorAxis / unit;
    d.metresPerUnit = unit;
    d.inverseFlattening = spheroid->inverseFlattening;
    d.WriteTo(r);
    return r;
}

namespace {

// The shift record of a catalogue shift, with its values or their rates per year.
Bytes ShiftRecord(const CCrdSysInfo& system, const CDatumShiftInfo& d, double CDatumShiftInfo::Value::*part)
{
    // The pointer to member picks which half of each Value is written: with &Value::rate,
    // d.dX.*part reads d.dX.rate. The value record and the rate record therefore share one layout
    // and the same slots, convention and method.
    Bytes r(codecs::DatumShiftRecord::kSize, 0);
    codecs::DatumShiftRecord s = codecs::DatumShiftRecord::Read(r);
    // The entry refers to spheroids by id, while the record refers to them by their slot in this
    // system. FindMatchingCrdSys undoes this with GetSpheroidId.
    s.source = system.GetSlotOfSpheroid(d.sourceRef);
    s.target = system.GetSlotOfSpheroid(d.targetRef);
    s.convention = d.rotationConvention;
    s.rotationUnit = d.rotationUnit;
    s.option = d.shift;
    s.method = d.shiftMethod;
    s.translation = {d.dX.*part, d.dY.*part, d.dZ.*part};
    s.rotation = {d.Rx.*part, d.Ry.*part, d.Rz.*part};
    s.scalePpm = d.scale.*part;
    s.WriteTo(r);
    return r;
}

}  // namespace

Bytes CPreDefCrdSys::FillDatumShiftRecord(const CCrdSysInfo& system) const
{
    const CDatumShiftInfo* d = SystemDatumShift(system);
    return d ? ShiftRecord(system, *d, &CDatumShiftInfo::Value::value) : Bytes(codecs::DatumShiftRecord::kSize, 0);
}

Bytes CPreDefCrdSys::FillShiftRateRecord(const CCrdSysInfo& system) const
{
    const CDatumShiftInfo* d = SystemDatumShift(system);
    return d ? ShiftRecord(system, *d, &CDatumShiftInfo::Value::rate) : Bytes(codecs::DatumShiftRecord::kSize, 0);
}

Bytes CPreDefCrdSys::FillRotationPointRecord(const CCrdSysInfo& system) const
{
    Bytes r(codecs::RotationPointRecord::kSize, 0);
    const CDatumShiftInfo* d = SystemDatumShift(system);
    if (!d)
        return r;
    codecs::RotationPointRecord p = codecs::RotationPointRecord::Read(r);
    p.source = system.GetSlotOfSpheroid(d->sourceRef);
    p.target = system.GetSlotOfSpheroid(d->targetRef);
    // FindMatchingCrdSys compares the rotation point only when this flag is exactly 1; with
    // another value it treats the shift as a seven-parameter one.
    p.used = d->hasRotationPoint;
    p.x = d->Xp.value;
    p.y = d->Yp.value;
    p.z = d->Zp.value;
    p.WriteTo(r);
    return r;
}

Bytes CPreDefCrdSys::FillShiftEpochRecord(const CCrdSysInfo& system) const
{
    Bytes r(codecs::ShiftEpochRecord::kSize, 0);
    const CDatumShiftInfo* d = SystemDatumShift(system);
    if (!d)
        return r;
    codecs::ShiftEpochRecord e = codecs::ShiftEpochRecord::Read(r);
    e.source = system.GetSlotOfSpheroid(d->sourceRef);
    e.target = system.GetSlotOfSpheroid(d->targetRef);
    e.kind = d->epochKind;
    e.referenceEpoch = d->epoch0;
    e.transformationEpoch = d->epoch;
    e.WriteTo(r);
    return r;
}

Bytes CPreDefCrdSys::FillProjectionTypeRecord(const CCrdSysInfo& system) const
{
    Bytes r(codecs::ProjectionHeader::kSize, 0);
    const CProjectionInfo* p = FindProjection(system.projection);
    if (!p)
        return r;
    codecs::ProjectionHeader h = codecs::ProjectionHeader::Read(r);
    h.type = p->type;
    // This is the projection's own unit factor, which may differ from the survey unit of the
    // system.
    h.metresPerUnit = p->unitFactor;
    h.name = GetProjectionTypeString(p->type);
    h.WriteTo(r);
    return r;
}

Bytes CPreDefCrdSys::FillProjectionParameterRecord(const CCrdSysInfo& system) const
{
    const CProjectionInfo* p = FindProjection(system.projection);
    if (!p)
        return {};
    const std::size_t size = ParameterRecordSize(p->type);
    // An empty result means there is no projection or no record for its type. That differs from
    // the other Fill methods, which return a zeroed record of full size.
    if (size == 0)
        return {};
    Bytes r(size, 0);
    const double unit = p->unitFactor > 0.0 ? p->unitFactor : 1.0;
    const DmsRecord latitude = Dms(p->latitudeOfOrigin, true);
    const DmsRecord longitude = Dms(p->longitudeOfOrigin, false);
    // The origin, false origin and scale most parameter records share.
    const auto setOrigin = [&](auto& params) {
        params.latitude = latitude;
        params.longitude = longitude;
        params.falseNorthing = p->falseNorthing;
        params.falseEasting = p->falseEasting;
        params.scale = p->scaleFactor;
    };
    switch (p->type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 23: {
        codecs::TransverseMercatorParams t = codecs::TransverseMercatorParams::Read(r);
        // Only types 1 and 2 get a zone, derived from the central meridian; the others in this
        // group store 0. The search does not compare the zone.
        t.zone = p->type == 1 || p->type == 2 ? UtmZoneFromCentralMeridian(p->longitudeOfOrigin) : 0;
        setOrigin(t);
        t.WriteTo(r);
        break;
    }
    case 7:
    case 11:
    case 17: {
        codecs::MercatorParams m = codecs::MercatorParams::Read(r);
        setOrigin(m);
        m.WriteTo(r);
        break;
    }
    case 9:
    case 13: {
        codecs::ObliqueMercatorParams o = codecs::ObliqueMercatorParams::Read(r);
        setOrigin(o);
        o.azimuth = p->parameter1;
        o.skewAngle = p->parameter2;
        o.WriteTo(r);
        break;
    }
    case 12: {
        codecs::TangentPlaneParams t = codecs::TangentPlaneParams::Read(r);
        // The origin is set by hand because this record names its offsets differently, and because
        // its height and offsets are divided by the projection unit. The orientation and scale are
        // not.
        t.latitude = latitude;
        t.longitude = longitude;
        t.heightMsl = p->parameter1 / unit;
        t.orientation = p->parameter2;
        t.deltaNorthing = p->falseNorthing / unit;
        t.deltaEasting = p->falseEasting / unit;
        t.scale = p->scaleFactor;
        t.WriteTo(r);
        break;
    }
    case 10:
    case 14:
    case 18: {
        codecs::StereographicParams st = codecs::StereographicParams::Read(r);
        setOrigin(st);
        // Parameter 1 is an angle in degrees here, so it is converted to an angle block, unlike
        // the azimuth of types 9 and 13, which is stored as a plain number.
        st.standardParallel = Dms(p->parameter1, true);
        st.WriteTo(r);
        break;
    }
    case 15:
    case 16: {
        codecs::EquirectangularParams e = codecs::EquirectangularParams::Read(r);
        setOrigin(e);
        e.standardParallel = Dms(p->parameter1, true);
        e.radius = p->parameter2;
        e.WriteTo(r);
        break;
    }
    // A type gets here when it has a parameter record but no case of its own, so a new type with
    // another layout needs its own case or it is written as a conic.
    default: {  // the conic record
        codecs::ConicParams c = codecs::ConicParams::Read(r);
        c.parallel1 = Dms(p->parameter1, true);
        c.parallel2 = Dms(p->parameter2, true);
        setOrigin(c);
        c.WriteTo(r);
        break;
    }
    }
    return r;
}

// Returns a pointer into the catalogue's own list, so it is valid only as long as that list is.
// Null means that a required record is too short, the type has no parameter record, or no system
// agrees.
const CCrdSysInfo*
CPreDefCrdSys::FindMatchingCrdSys(std::span<const std::uint8_t> unit, std::span<const std::uint8_t> datum1,
                                  std::span<const std::uint8_t> datum2, std::span<const std::uint8_t> shift,
                                  std::span<const std::uint8_t> rotationPoint,
                                  std::span<const std::uint8_t> projectionHeader,
                                  std::span<const std::uint8_t> parameters, std::int32_t preferredId) const
{
    if (!SurveyUnitRecord::Holds(unit) || datum1.size() < codecs::DatumRecord::kSize ||
        projectionHeader.size() < codecs::ProjectionHeader::kSize)
        return nullptr;
    const double metresPerUnit = SurveyUnitRecord::Factor(unit);
    // A shift counts only when both the second datum and the shift record are present at full
    // size; otherwise both are ignored.
    const bool withShift =
        datum2.size() >= codecs::DatumRecord::kSize && shift.size() >= codecs::DatumShiftRecord::kSize;
    const codecs::ProjectionHeader header = codecs::ProjectionHeader::Read(projectionHeader);
    const std::int32_t type = header.type;
    const double projectionUnit = header.metresPerUnit;
    // The size check comes before the records are decoded in the loop, and the zero test rejects
    // types for which an empty span would otherwise pass as long enough.
    if (type < 1 || type > 23 || parameters.size() < ParameterRecordSize(type) || ParameterRecordSize(type) == 0)
        return nullptr;
    const auto& r = parameters;
    const codecs::DatumShiftRecord shiftRecord =
        withShift ? codecs::DatumShiftRecord::Read(shift) : codecs::DatumShiftRecord{};
    const bool tenParameters = rotationPoint.size() >= codecs::RotationPointRecord::kSize &&
                               codecs::RotationPointRecord::Read(rotationPoint).used == 1;
    const codecs::RotationPointRecord point =
        tenParameters ? codecs::RotationPointRecord::Read(rotationPoint) : codecs::RotationPointRecord{};

    const CCrdSysInfo* first = nullptr;
    for (const CCrdSysInfo& system : m_systems.Entries()) {
        const CSpheroidInfo* s1 = m_spheroids.FindById(system.spheroid1);
        const CSpheroidInfo* s2 = system.spheroid2 > 0 ? m_spheroids.FindById(system.spheroid2) : nullptr;
        const CDatumShiftInfo* d = system.datumShift > 0 ? FindDatumShift(system.datumShift) : nullptr;
        // This look-up can add built-in entries to the mutable shift list, so the method may
        // change the catalogue object although it is const.
        const CShiftInfo* sh = system.shift > 0 ? m_shifts.FindShiftInfo(system.shift) : nullptr;
        const CProjectionInfo* p = FindProjection(system.projection);
        // A reference above 0 that cannot be resolved drops the system, while 0 or below means it
        // has none. The first spheroid and the projection are always required.
        if (!s1 || (system.spheroid2 > 0 && !s2) || (system.datumShift > 0 && !d) || (system.shift > 0 && !sh) || !p)
            continue;
        // An exact comparison of doubles: the set-up must hold the very factor stored in the
        // system, as a rounded one does not match.
        if (metresPerUnit != system.unitFactor)
            continue;
        // Without a shift in the set-up, only the first spheroid is checked. A system that defines
        // its own shift still qualifies.
        if (!withShift) {
            if (system.spheroid1 > 0 && !MatchesAxes(*s1, datum1))
                continue;
        } else {
            // Either datum record may hold either spheroid, since a set-up can list its two datums
            // in the opposite order from the catalogue.
            if (system.spheroid1 > 0 && !MatchesAxes(*s1, datum1) && !MatchesAxes(*s1, datum2))
                continue;
            if (s2 && !MatchesAxes(*s2, datum1) && !MatchesAxes(*s2, datum2))
                continue;
            const std::int32_t a = system.GetSpheroidId(shiftRecord.source);
            const std::int32_t b = system.GetSpheroidId(shiftRecord.target);
            // A published transformation picked for the system, rather than its default.
            const CShiftInfo* picked = shiftRecord.option > 0 ? m_shifts.FindShiftInfo(shiftRecord.option) : nullptr;
            // When the set-up uses a published transformation that fits the system's spheroid
            // pair, neither its parameters nor its option are compared with the system's default
            // shift; otherwise choosing another transformation would hide the system.
            const bool published = picked && picked->hasParameters && picked->Matches(a, b, shiftRecord.option);
            if (d && !published) {
                const double rotationFactor = Zel::geo2::codecs::ArcSecondsPerRotationUnit(shiftRecord.rotationUnit);
                const auto& t = shiftRecord.translation;
                const auto& rot = shiftRecord.rotation;
                // Only the lowest bit of the convention takes part in the comparison.
                const std::int32_t convention = shiftRecord.convention & 1;
                const bool ok =
                    tenParameters
                        ? d->MatchesTenParameters(a, b, t[0], t[1], t[2], rot[0], rot[1], rot[2], shiftRecord.scalePpm,
                                                  convention, rotationFactor, projectionUnit, point.x, point.y, point.z)
                        : d->MatchesSevenParameters(a, b, t[0], t[1], t[2], rot[0], rot[1], rot[2],
                                                    shiftRecord.scalePpm, convention, rotationFactor, projectionUnit);
                if (!ok)
                    continue;
            }
            if (sh && !published && !sh->Matches(a, b, shiftRecord.option))
                continue;
        }
        bool match = false;
        switch (type) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 23: {
            const auto t = codecs::TransverseMercatorParams::Read(r);
            match = p->Matches(Degrees(t.latitude), Degrees(t.longitude), t.falseEasting, t.falseNorthing, t.scale,
                               projectionUnit);
            break;
        }
        case 7:
        case 11:
        case 17: {
            const auto m = codecs::MercatorParams::Read(r);
            match = p->Matches(Degrees(m.latitude), Degrees(m.longitude), m.falseEasting, m.falseNorthing, m.scale,
                               projectionUnit);
            break;
        }
        case 9:
        case 13: {
            const auto o = codecs::ObliqueMercatorParams::Read(r);
            match = p->MatchesWithScale(Degrees(o.latitude), Degrees(o.longitude), o.falseEasting, o.falseNorthing,
                                        o.scale, o.azimuth, o.skewAngle, 0, projectionUnit);
            break;
        }
        case 12: {
            const auto t = codecs::TangentPlaneParams::Read(r);
            // The flag 1 marks the height as a length to be scaled by the unit, in keeping with
            // FillProjectionParameterRecord, which divides it by that unit.
            match = p->MatchesWithScale(Degrees(t.latitude), Degrees(t.longitude), t.deltaEasting, t.deltaNorthing,
                                        t.scale, t.heightMsl, t.orientation, 1, projectionUnit);
            break;
        }
        case 10:
        case 14:
        case 18: {
            const auto st = codecs::StereographicParams::Read(r);
            match = p->MatchesWithScale(Degrees(st.latitude), Degrees(st.longitude), st.falseEasting, st.falseNorthing,
                                        st.scale, Degrees(st.standardParallel), 0.0, 0, projectionUnit);
            break;
        }
        case 15:
        case 16: {
            const auto e = codecs::EquirectangularParams::Read(r);
            match = p->MatchesWithScale(Degrees(e.latitude), Degrees(e.longitude), e.falseEasting, e.falseNorthing,
                                        e.scale, Degrees(e.standardParallel), e.radius, 0, projectionUnit);
            break;
        }
        default: {
            const auto c = codecs::ConicParams::Read(r);
            match = p->MatchesWithScale(Degrees(c.latitude), Degrees(c.longitude), c.falseEasting, c.falseNorthing,
                                        c.scale, Degrees(c.parallel1), Degrees(c.parallel2), 1, projectionUnit);
            break;
        }
        }
        // Without a preferred id the first match ends the search. With one, the walk goes on and
        // the earliest match is kept as a fallback: if systems 5 and 8 both match, a preferred id
        // of 8 returns 8, and a preferred id of 7 returns 5 after the whole list.
        if (match && (preferredId <= 0 || system.id == preferredId))
            return &system;
        if (match && !first)
            first = &system;
    }
    return first;
}
