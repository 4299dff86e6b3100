#include "database/codecs/ReferenceStationRecords.h"

#include "database/codecs/FieldTable.h"
#include "database/codecs/GeodeticRecords.h"

namespace Zel::Codecs {

namespace {

using R = ReferenceStationRecord;
const auto kFields = std::tuple{
    Fields::Number{0, &R::systemId},
    Fields::Number{4, &R::stationId},
    Fields::Text{8, R::kNameCapacity, &R::name},
    Fields::Number{20, &R::datumId},
    Fields::Number{56, &R::height},
    Fields::Number{84, &R::sd},
    Fields::Text{88, R::kSlotCapacity, &R::slot1},
    Fields::Text{99, R::kSlotCapacity, &R::slot2},
};
// The two angle records (Zel::geo2::codecs::ReadDms).
constexpr std::size_t kLatitudeAt = 24, kLongitudeAt = 40;

using A = ReferenceStationAdminRecord;
const auto kAdminFields = std::tuple{
    Fields::Number{0, &A::systemId},
    Fields::Number{4, &A::stationId},
    Fields::Text{8, A::kOperatorCapacity, &A::systemOperator},
    Fields::Text{27, A::kComponentCapacity, &A::componentName},
    Fields::Text{46, A::kDescriptionCapacity, &A::description},
};

using C = ReferenceStationChannelRecord;
const auto kChannelFields = std::tuple{
    Fields::Number{0, &C::stationId},
    Fields::Number{4, &C::satelliteSystem},
    Fields::Number{8, &C::channel},
};

}  // namespace

R R::Read(std::span<const std::uint8_t> b)
{
    R r = Fields::Read<R>(b, kFields);
    r.latitude = Zel::geo2::codecs::ReadDms(b, kLatitudeAt);
    r.longitude = Zel::geo2::codecs::ReadDms(b, kLongitudeAt);
    return r;
}

void R::WriteTo(std::span<std::uint8_t> b) const
{
    Fields::Write(*this, b, kFields);
    Zel::geo2::codecs::WriteDms(b, kLatitudeAt, latitude);
    Zel::geo2::codecs::WriteDms(b, kLongitudeAt, longitude);
}

A A::Read(std::span<const std::uint8_t> b) { return Fields::Read<A>(b, kAdminFields); }

void A::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdminFields); }

C C::Read(std::span<const std::uint8_t> b) { return Fields::Read<C>(b, kChannelFields); }

void C::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kChannelFields); }

}  // namespace Zel::Codecs
