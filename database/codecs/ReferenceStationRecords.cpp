#include "database/codecs/ReferenceStationRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using R = ReferenceStationRecord;
const auto kFields = std::tuple{
    Fields::Number{0, &R::systemId},
    Fields::Number{4, &R::stationId},
    Fields::Text{8, R::kNameCapacity, &R::name},
    Fields::Number{20, &R::datumId},
    Fields::Angle{24, &R::latitude},
    Fields::Angle{40, &R::longitude},
    Fields::Number{56, &R::height},
    Fields::Number{60, &R::separation},
    Fields::Text{64, R::kModelCapacity, &R::geoidModel},
    Fields::Number{84, &R::sd},
    Fields::Text{88, R::kSlotCapacity, &R::slot1},
    Fields::Text{99, R::kSlotCapacity, &R::slot2},
};

using D = DgpsStationRecord;
const auto kDgpsFields = std::tuple{
    Fields::Number{0, &D::systemKey},
    Fields::Text{8, D::kNameCapacity, &D::name},
    Fields::Angle{24, &D::latitude},
    Fields::Angle{40, &D::longitude},
    Fields::Number{56, &D::height},
    Fields::Number{60, &D::separation},
    Fields::Text{64, D::kModelCapacity, &D::geoidModel},
};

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

R R::Read(std::span<const std::uint8_t> b) { return Fields::Read<R>(b, kFields); }
void R::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kFields); }

D D::Read(std::span<const std::uint8_t> b) { return Fields::Read<D>(b, kDgpsFields); }
void D::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDgpsFields); }

A A::Read(std::span<const std::uint8_t> b) { return Fields::Read<A>(b, kAdminFields); }

void A::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdminFields); }

C C::Read(std::span<const std::uint8_t> b) { return Fields::Read<C>(b, kChannelFields); }

void C::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kChannelFields); }

}  // namespace Zel::Codecs
