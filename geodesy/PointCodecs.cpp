/*
 * Maps four fixed-layout records to structs and back through tables that pair a byte offset with a
 * struct member. Read and WriteTo of a record share one table, so a field added there is handled
 * in both directions. Both pass through a helper that checks the span against the full record size
 * before the table is applied.
 */
#include "geodesy/PointCodecs.h"

#include "foundation/bytes/FieldTable.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/PointLayouts.h"

namespace ClassicCodecs {

namespace Fields = Zel::Codecs::Fields;

namespace {

using Pt = PointRecord;
namespace PtAt = ClassicRecord::Point;
// A member missing from this table would keep its default on reading and not reach the bytes on
// writing.
const auto kPointRecordFields = std::tuple{
    Fields::Number{PtAt::kFirstWord, &Pt::firstWord},
    Fields::Number{PtAt::kId, &Pt::id},
    Fields::Text{PtAt::kName, PtAt::kNameCapacity, &Pt::name},
    Fields::Number{PtAt::kMarker, &Pt::marker},
    Fields::Number{PtAt::kOrigin, &Pt::origin},
    Fields::Number{PtAt::kKind, &Pt::kind},
    Fields::Number{PtAt::kClass, &Pt::cls},
    Fields::Number{PtAt::kReference, &Pt::reference},
    Fields::Number{PtAt::kDatum, &Pt::datum},
    Fields::Number{PtAt::kFirst, &Pt::first},
    Fields::Number{PtAt::kSecond, &Pt::second},
    Fields::Number{PtAt::kThird, &Pt::third},
    Fields::Number{PtAt::kFirstSd, &Pt::firstSd},
    Fields::Number{PtAt::kSecondSd, &Pt::secondSd},
    Fields::Number{PtAt::kObservationWord, &Pt::observationWord},
};

using Cp = ControlPointRecord;
namespace CpAt = ControlPointField;
// The fields from the id on adjoin: the name fills bytes 8 to 19, the datum number 20 to 23, the
// two angle records 16 bytes each from 24 and 40, and the float height ends at 60, the record
// size.
const auto kControlPointFields = std::tuple{
    Fields::Number{CpAt::kId, &Cp::id},
    Fields::Text{CpAt::kName, CpAt::kNameCapacity, &Cp::name},
    Fields::Number{CpAt::kDatumNumber, &Cp::datumNumber},
    Fields::Angle{CpAt::kLatitude, &Cp::latitude},
    Fields::Angle{CpAt::kLongitude, &Cp::longitude},
    Fields::Number{CpAt::kHeight, &Cp::height},
};

using Po = PolarObservationRecord;
namespace PoAt = PolarObservationField;
// The name's 20 bytes from 8 end where the reference starts at 28; the last word at 52 ends the
// record at 56.
const auto kPolarObservationFields = std::tuple{
    Fields::Number{PoAt::kId, &Po::id},
    Fields::Text{PoAt::kName, PoAt::kNameCapacity, &Po::name},
    Fields::Number{PoAt::kReference, &Po::reference},
    Fields::Number{PoAt::kRange, &Po::range},
    Fields::Number{PoAt::kBearing, &Po::bearing},
    Fields::Number{PoAt::kHeight, &Po::height},
    Fields::Number{PoAt::kRangeSd, &Po::rangeSd},
    Fields::Number{PoAt::kBearingSd, &Po::bearingSd},
    Fields::Number{PoAt::kWord, &Po::word},
};

using Ps = PositionRecord;
namespace PsAt = PositionField;
// The order here is free, since each entry carries its own offset. The two matrices take 72 bytes
// each, so the orientation from 192 ends exactly at the reduced height at 264. Bytes without an
// entry, such as those from 376 on, are not held in the struct: they survive a read and write back
// to the same buffer, but not a copy through the struct into another one.
const auto kPositionRecordFields = std::tuple{
    Fields::Number{PsAt::kRecordSize, &Ps::recordSize},
    Fields::Number{PsAt::kRecordTag, &Ps::tag},
    Fields::Number{PsAt::kId, &Ps::id},
    Fields::Array{PsAt::kSourceWords, &Ps::sourceWords},
    Fields::Number{PsAt::kConvergence, &Ps::convergence},
    Fields::Number{PsAt::kFlag, &Ps::flag},
    Fields::Number{PsAt::kLatitudeCopy, &Ps::latitudeCopy},
    Fields::Number{PsAt::kLongitudeCopy, &Ps::longitudeCopy},
    Fields::Number{PsAt::kEastingCopy, &Ps::eastingCopy},
    Fields::Number{PsAt::kNorthingCopy, &Ps::northingCopy},
    Fields::Array{PsAt::kLocalLevelMatrix, &Ps::localLevel},
    Fields::Number{PsAt::kLatitude, &Ps::latitude},
    Fields::Number{PsAt::kLongitude, &Ps::longitude},
    Fields::Number{PsAt::kEasting, &Ps::easting},
    Fields::Number{PsAt::kNorthing, &Ps::northing},
    Fields::Array{PsAt::kOrientationMatrix, &Ps::orientation},
    Fields::Number{PsAt::kReducedHeight, &Ps::reducedHeight},
    Fields::Number{PsAt::kWgs84Latitude, &Ps::wgs84Latitude},
    Fields::Number{PsAt::kWgs84Longitude, &Ps::wgs84Longitude},
    Fields::Number{PsAt::kWgs84Height, &Ps::wgs84Height},
    Fields::Number{PsAt::kChartHeight, &Ps::chartHeight},
    Fields::Number{PsAt::kEllipsoidalHeight, &Ps::ellipsoidalHeight},
    Fields::Number{PsAt::kGridHeight, &Ps::gridHeight},
    Fields::Number{PsAt::kScaleEast, &Ps::scaleEast},
    Fields::Number{PsAt::kScaleNorth, &Ps::scaleNorth},
    Fields::Number{PsAt::kOffsetDistance, &Ps::offsetDistance},
    Fields::Number{PsAt::kOffsetBearing, &Ps::offsetBearing},
};

// The check asks for the full record even where the fields end sooner: the last position field
// ends at byte 372, yet 496 bytes are required.
template <typename Record, typename Table>
Record ReadWhole(std::span<const std::uint8_t> b, const Table& table)
{
    Zel::le::CheckRange(b.size(), 0, Record::kSize);
    return Fields::Read<Record>(b, table);
}

// The check comes before the first write, so a span that is too short is left unchanged.
template <typename Record, typename Table>
void WriteWhole(const Record& r, std::span<std::uint8_t> b, const Table& table)
{
    Zel::le::CheckRange(b.size(), 0, Record::kSize);
    Fields::Write(r, b, table);
}

}  // namespace

// Pt, Cp, Po and Ps are the aliases from above, so these lines define the members declared in the
// header.
Pt Pt::Read(std::span<const std::uint8_t> b) { return ReadWhole<Pt>(b, kPointRecordFields); }
void Pt::WriteTo(std::span<std::uint8_t> b) const { WriteWhole(*this, b, kPointRecordFields); }
Cp Cp::Read(std::span<const std::uint8_t> b) { return ReadWhole<Cp>(b, kControlPointFields); }
void Cp::WriteTo(std::span<std::uint8_t> b) const { WriteWhole(*this, b, kControlPointFields); }
Po Po::Read(std::span<const std::uint8_t> b) { return ReadWhole<Po>(b, kPolarObservationFields); }
void Po::WriteTo(std::span<std::uint8_t> b) const { WriteWhole(*this, b, kPolarObservationFields); }
Ps Ps::Read(std::span<const std::uint8_t> b) { return ReadWhole<Ps>(b, kPositionRecordFields); }
void Ps::WriteTo(std::span<std::uint8_t> b) const { WriteWhole(*this, b, kPositionRecordFields); }

}  // namespace ClassicCodecs
