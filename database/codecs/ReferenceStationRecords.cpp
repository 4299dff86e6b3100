#include "database/codecs/ReferenceStationRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const auto kFields = std::tuple{
    Fields::Number{0, &ReferenceStationRecord::systemId},
    Fields::Number{4, &ReferenceStationRecord::stationId},
    Fields::Text{8, ReferenceStationRecord::kNameCapacity, &ReferenceStationRecord::name},
    Fields::Number{20, &ReferenceStationRecord::datumId},
    Fields::Angle{24, &ReferenceStationRecord::latitude},
    Fields::Angle{40, &ReferenceStationRecord::longitude},
    Fields::Number{56, &ReferenceStationRecord::height},
    Fields::Number{60, &ReferenceStationRecord::separation},
    Fields::Text{64, ReferenceStationRecord::kModelCapacity, &ReferenceStationRecord::geoidModel},
    Fields::Number{84, &ReferenceStationRecord::sd},
    Fields::Text{88, ReferenceStationRecord::kSlotCapacity, &ReferenceStationRecord::slot1},
    Fields::Text{99, ReferenceStationRecord::kSlotCapacity, &ReferenceStationRecord::slot2},
};

const auto kDgpsFields = std::tuple{
    Fields::Number{0, &DgpsStationRecord::systemKey},
    Fields::Text{8, DgpsStationRecord::kNameCapacity, &DgpsStationRecord::name},
    Fields::Angle{24, &DgpsStationRecord::latitude},
    Fields::Angle{40, &DgpsStationRecord::longitude},
    Fields::Number{56, &DgpsStationRecord::height},
    Fields::Number{60, &DgpsStationRecord::separation},
    Fields::Text{64, DgpsStationRecord::kModelCapacity, &DgpsStationRecord::geoidModel},
};

const auto kAdminFields = std::tuple{
    Fields::Number{0, &ReferenceStationAdminRecord::systemId},
    Fields::Number{4, &ReferenceStationAdminRecord::stationId},
    Fields::Text{8, ReferenceStationAdminRecord::kOperatorCapacity, &ReferenceStationAdminRecord::systemOperator},
    Fields::Text{27, ReferenceStationAdminRecord::kComponentCapacity, &ReferenceStationAdminRecord::componentName},
    Fields::Text{46, ReferenceStationAdminRecord::kDescriptionCapacity, &ReferenceStationAdminRecord::description},
};

const auto kStationChannelFields = std::tuple{
    Fields::Number{0, &ReferenceStationChannelRecord::stationId},
    Fields::Number{4, &ReferenceStationChannelRecord::satelliteSystem},
    Fields::Number{8, &ReferenceStationChannelRecord::channel},
};

}  // namespace

ReferenceStationRecord ReferenceStationRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ReferenceStationRecord>(b, kFields);
}
void ReferenceStationRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kFields); }

DgpsStationRecord DgpsStationRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<DgpsStationRecord>(b, kDgpsFields);
}
void DgpsStationRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDgpsFields); }

ReferenceStationAdminRecord ReferenceStationAdminRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ReferenceStationAdminRecord>(b, kAdminFields);
}

void ReferenceStationAdminRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdminFields); }

ReferenceStationChannelRecord ReferenceStationChannelRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ReferenceStationChannelRecord>(b, kStationChannelFields);
}

void ReferenceStationChannelRecord::WriteTo(std::span<std::uint8_t> b) const
{
    Fields::Write(*this, b, kStationChannelFields);
}

}  // namespace Zel::Codecs
