#include "database/codecs/SystemBlockRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const auto kPresenceFields = std::tuple{
    Fields::Number{0, &SystemPresenceRecord::systemId},
};

const auto kEventingFields = std::tuple{
    Fields::Number{0, &EventingRecord::created},
    Fields::Number{4, &EventingRecord::systemId},
};

const auto kRawDataFields = std::tuple{
    Fields::Number{0, &RawDataRecord::created},
    Fields::Number{4, &RawDataRecord::systemId},
};

const auto kArpaFields = std::tuple{
    Fields::Number{0, &ArpaRecord::systemId},
    Fields::Number{4, &ArpaRecord::objectId},
    Fields::Number{8, &ArpaRecord::nodeId},
    Fields::Number{16, &ArpaRecord::orientation},
};

const auto kClosureFields = std::tuple{
    Fields::Number{0, &ClosureRecord::systemId},
    Fields::Array{4, &ClosureRecord::ports},
};

const auto kDeviceControlFields = std::tuple{
    Fields::Number{0, &DeviceControlRecord::word0},
    Fields::Number{4, &DeviceControlRecord::systemId},
    Fields::Number{8, &DeviceControlRecord::controlled},
};

const auto kDescriptionFields = std::tuple{
    Fields::Number{0, &SystemDescriptionRecord::systemId},
    Fields::Chars{4, SystemDescriptionRecord::kDescriptionSize, &SystemDescriptionRecord::description},
};

const auto kOpticalFields = std::tuple{
    Fields::Number{0, &OpticalCorrectionsRecord::systemId},
    Fields::Array{4, &OpticalCorrectionsRecord::corrections},
};

const auto kReflectorFields = std::tuple{
    Fields::Number{0, &ReflectorCorrectionRecord::systemId},
    Fields::Number{4, &ReflectorCorrectionRecord::node},
    Fields::Number{8, &ReflectorCorrectionRecord::length},
    Fields::Number{12, &ReflectorCorrectionRecord::height},
};

}  // namespace

SystemPresenceRecord SystemPresenceRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SystemPresenceRecord>(b, kPresenceFields);
}
void SystemPresenceRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kPresenceFields); }
EventingRecord EventingRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<EventingRecord>(b, kEventingFields);
}
void EventingRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kEventingFields); }
RawDataRecord RawDataRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<RawDataRecord>(b, kRawDataFields);
}
void RawDataRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kRawDataFields); }
ArpaRecord ArpaRecord::Read(std::span<const std::uint8_t> b) { return Fields::Read<ArpaRecord>(b, kArpaFields); }
void ArpaRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kArpaFields); }
ClosureRecord ClosureRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ClosureRecord>(b, kClosureFields);
}
void ClosureRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kClosureFields); }
DeviceControlRecord DeviceControlRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<DeviceControlRecord>(b, kDeviceControlFields);
}
void DeviceControlRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDeviceControlFields); }
SystemDescriptionRecord SystemDescriptionRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SystemDescriptionRecord>(b, kDescriptionFields);
}
void SystemDescriptionRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDescriptionFields); }
OpticalCorrectionsRecord OpticalCorrectionsRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<OpticalCorrectionsRecord>(b, kOpticalFields);
}
void OpticalCorrectionsRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kOpticalFields); }
ReflectorCorrectionRecord ReflectorCorrectionRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ReflectorCorrectionRecord>(b, kReflectorFields);
}
void ReflectorCorrectionRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kReflectorFields); }

}  // namespace Zel::Codecs
