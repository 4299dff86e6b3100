#include "database/codecs/SurveyDataRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {
namespace {

using SurveyLine = LineDataRecord;
const auto kLineFields = std::tuple{
    Fields::Number{4, &SurveyLine::coordinateKind},
    Fields::Number{40, &SurveyLine::easting},
    Fields::Number{48, &SurveyLine::northing},
    Fields::Number{68, &SurveyLine::lengthUnit},
};

using SurveyWaypoint = WaypointRecord;
const auto kWaypointFields = std::tuple{
    Fields::Number{40, &SurveyWaypoint::easting},
    Fields::Number{48, &SurveyWaypoint::northing},
};

using SvpHeader = VelocityProfileHeader;
const auto kProfileFields = std::tuple{
    Fields::Number{0, &SvpHeader::profileId},     Fields::Array{4, &SvpHeader::date},
    Fields::Number{16, &SvpHeader::hour},         Fields::Number{20, &SvpHeader::minute},
    Fields::Number{24, &SvpHeader::seconds},      Fields::Angle{32, &SvpHeader::latitude},
    Fields::Angle{48, &SvpHeader::longitude},     Fields::Number{64, &SvpHeader::depthUnit},
    Fields::Number{68, &SvpHeader::velocityUnit}, Fields::Number{92, &SvpHeader::sdDepth},
    Fields::Number{96, &SvpHeader::sdVelocity},
};

using SvpPoint = VelocityProfilePoint;
const auto kPairFields = std::tuple{
    Fields::Number{0, &SvpPoint::profileId},
    Fields::Number{4, &SvpPoint::depth},
    Fields::Number{8, &SvpPoint::velocity},
};

}  // namespace

SurveyLine SurveyLine::Read(std::span<const std::uint8_t> b) { return Fields::Read<SurveyLine>(b, kLineFields); }
void SurveyLine::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kLineFields); }
SurveyWaypoint SurveyWaypoint::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SurveyWaypoint>(b, kWaypointFields);
}
void SurveyWaypoint::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kWaypointFields); }
SvpHeader SvpHeader::Read(std::span<const std::uint8_t> b) { return Fields::Read<SvpHeader>(b, kProfileFields); }
void SvpHeader::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kProfileFields); }
SvpPoint SvpPoint::Read(std::span<const std::uint8_t> b) { return Fields::Read<SvpPoint>(b, kPairFields); }
void SvpPoint::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kPairFields); }

}  // namespace Zel::Codecs
