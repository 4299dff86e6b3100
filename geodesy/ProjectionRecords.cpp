/*
 * Builds one ProjectionParameters from the raw header records. The projection record gives the
 * type, the type selects the parameter record and its layout, and the local grid record is read
 * last, whatever became of the parameters. Each record's size is tested before it is decoded, and
 * a short or absent one leaves its fields at their defaults. Without a usable projection record
 * nothing else is read.
 */
#include "geodesy/ProjectionRecords.h"
#include "foundation/text/LatLonFormat.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/HeaderRecordIds.h"

namespace codecs = Zel::geo2::codecs;

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// The sign comes from the hemisphere letter alone; signs on the parts are dropped. 30 degrees, 30
// minutes and 36 seconds give 30 + 0.5 + 0.01 = 30.51, which with S becomes -30.51 degrees or
// about -0.5325 radians. Any letter other than S or W, in either case, gives a positive angle.
double AngleRadians(const DmsRecord& d)
{
    const double value =
        std::abs(d.degrees) + std::abs(d.minutes) / 60.0 + std::fabs(StoredSeconds(d.seconds)) / 3600.0;
    const char hemisphere = d.hemisphere;
    const bool negative = hemisphere == 'S' || hemisphere == 's' || hemisphere == 'W' || hemisphere == 'w';
    return (negative ? -value : value) * kRadiansPerDegree;
}

// p1..p5: latitude and longitude of the origin (radians), false easting, false northing, scale.
template <typename Params>
void PutOrigin(const Params& r, ProjectionParameters& pp)
{
    pp.p[0] = AngleRadians(r.latitude);
    pp.p[1] = AngleRadians(r.longitude);
    pp.p[2] = r.falseEasting;
    pp.p[3] = r.falseNorthing;
    pp.p[4] = r.scale;
}

// p6 and p7 of each family; the parameter record is at least its size.
void ReadParameterRecord(std::int32_t type, std::span<const std::uint8_t> data, ProjectionParameters& pp)
{
    // Types that share a record layout share a case. A type without a case leaves the parameters
    // as they are.
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 23: PutOrigin(codecs::TransverseMercatorParams::Read(data), pp); break;
    case 5:
    case 20:
    case 6:
    case 19:
    case 21:
    case 22:
    case 8: {
        const auto c = codecs::ConicParams::Read(data);
        PutOrigin(c, pp);
        // Type 8 uses the conic layout but takes no parallel from it, and types 5 and 20 take only
        // the first, so p7 stays at its default even if the record holds a second one.
        if (type != 8)
            pp.p[5] = AngleRadians(c.parallel1);
        if (type != 8 && type != 5 && type != 20)
            pp.p[6] = AngleRadians(c.parallel2);
        break;
    }
    case 7:
    case 11:
    case 17: PutOrigin(codecs::MercatorParams::Read(data), pp); break;
    case 9:
    case 13: {
        const auto o = codecs::ObliqueMercatorParams::Read(data);
        PutOrigin(o, pp);
        // These angles are stored as plain degrees, not as degrees, minutes and seconds, so they
        // need only the factor.
        pp.p[5] = o.azimuth * kRadiansPerDegree;
        pp.p[6] = o.skewAngle * kRadiansPerDegree;
        break;
    }
    case 10:
    case 14:
    case 18: {
        const auto st = codecs::StereographicParams::Read(data);
        PutOrigin(st, pp);
        pp.p[5] = AngleRadians(st.standardParallel);
        break;
    }
    case 12: {
        const auto t = codecs::TangentPlaneParams::Read(data);
        pp.p[0] = AngleRadians(t.latitude);
        pp.p[1] = AngleRadians(t.longitude);
        pp.p[2] = t.deltaEasting;
        pp.p[3] = t.deltaNorthing;
        pp.p[4] = t.scale;
        // A height, so it is not converted to radians like the angles around it.
        pp.p[5] = t.heightMsl;
        pp.p[6] = t.orientation * kRadiansPerDegree;
        break;
    }
    case 15:
    case 16: {
        const auto e = codecs::EquirectangularParams::Read(data);
        PutOrigin(e, pp);
        pp.p[5] = AngleRadians(e.standardParallel);
        // The radius is a length and is passed on unchanged.
        pp.p[6] = e.radius;
        break;
    }
    default: break;
    }
}

}  // namespace

ProjectionParameters ReadProjectionParameters(const RecordIndex& header)
{
    ProjectionParameters pp;
    const RecordView projection = FirstRecordOf(header, recProjection);
    if (projection.size() < codecs::ProjectionHeader::kSize)
        return pp;
    const codecs::ProjectionHeader head = codecs::ProjectionHeader::Read(projection);
    pp.type = head.type;
    pp.gridShiftId = head.gridOption;
    pp.gridMethod = head.gridMethod;
    // A block id of 0 means that the type has no parameter record. Otherwise the size test below
    // is what ReadParameterRecord relies on, as it makes none itself.
    if (const std::int32_t block = codecs::ParameterBlockOfType(pp.type)) {
        const RecordView e = FirstRecordOf(header, block);
        // A parameter record shorter than its layout is not read (the parameters stay 0).
        if (e.size() >= codecs::ParameterBlockSize(block))
            ReadParameterRecord(pp.type, e, pp);
    }
    if (const RecordView local = FirstRecordOf(header, recLocalGrid); local.size() >= codecs::LocalGridHeader::kSize) {
        const codecs::LocalGridHeader g = codecs::LocalGridHeader::Read(local);
        pp.localGridKind = g.kind;
        const auto values = g.Values();
        // The copy has no bound of its own, so pp.local must have room for all that Values
        // returns. For kind 1001, entries 3 and 9, the same place in two groups of six, are then
        // scaled: 90 becomes about 1.5708.
        std::copy(values.begin(), values.end(), std::begin(pp.local));
        // The record keeps the azimuths of both groups in degrees; the local grid takes radians.
        if (g.kind == 1001)
            for (std::size_t at : {3u, 9u})
                pp.local[at] *= kRadiansPerDegree;
    }
    return pp;
}
