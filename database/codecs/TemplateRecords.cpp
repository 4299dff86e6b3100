#include "database/codecs/TemplateRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const Fields::Number kHeadFirst{0, &RecordHead::first};
const auto kHeadFields = std::tuple{
    kHeadFirst,
    Fields::Number{4, &RecordHead::second},
};

const auto kUtcToGpsFields = std::tuple{
    Fields::Number{0, &UtcToGpsRecord::gpsMinusUtc},
};

const auto kSettingsTextFields = std::tuple{
    Fields::Number{0, &SettingsTextRecord::blobObjectId},
};

const auto kSummaryFields = std::tuple{
    Fields::Number{0, &SummaryRecord::objectCount},       Fields::Number{4, &SummaryRecord::relayCount},
    Fields::Number{8, &SummaryRecord::networkNodeCount},  Fields::Number{12, &SummaryRecord::datumCount},
    Fields::Number{16, &SummaryRecord::offsetConvention}, Fields::Number{24, &SummaryRecord::angleUnit},
};

const auto kGnssHeightFields = std::tuple{
    Fields::Number{4, &GnssHeightRecord::objectId},
    Fields::Number{8, &GnssHeightRecord::nodeId},
    Fields::Number{12, &GnssHeightRecord::systemId},
    Fields::Number{16, &GnssHeightRecord::antennaHeight},
    Fields::Text{24, GnssHeightRecord::kNodeNameCapacity, &GnssHeightRecord::nodeName},
    Fields::Text{82, GnssHeightRecord::kSourceCapacity, &GnssHeightRecord::source},
};

const auto kVariationGridFields = std::tuple{
    Fields::Array{0, &MagneticVariationGrid::date},
    Fields::Number{12, &MagneticVariationGrid::pointCount},
    Fields::Number{16, &MagneticVariationGrid::coordinateKind},
    Fields::Text{20, MagneticVariationGrid::kSourceCapacity, &MagneticVariationGrid::source},
};

const auto kVariationFields = std::tuple{
    Fields::Number{0, &MagneticVariationRecord::point},
    Fields::Angle{8, &MagneticVariationRecord::latitude},
    Fields::Angle{24, &MagneticVariationRecord::longitude},
    Fields::Number{40, &MagneticVariationRecord::easting},
    Fields::Number{48, &MagneticVariationRecord::northing},
    Fields::Number{56, &MagneticVariationRecord::variation},
    Fields::Number{60, &MagneticVariationRecord::secularChange},
};

const auto kCorrectionFields = std::tuple{
    Fields::Number{4, &InstrumentCorrectionRecord::node},
    Fields::Number{8, &InstrumentCorrectionRecord::systemId},
    Fields::Number{16, &InstrumentCorrectionRecord::correction},
    Fields::Text{24, InstrumentCorrectionRecord::kDescriptionCapacity, &InstrumentCorrectionRecord::description},
};

const auto kLinksFields = std::tuple{
    Fields::Number{0, &ObservationLinksRecord::systemId},
    Fields::Array{4, &ObservationLinksRecord::observations},
};

const auto kIdCounterFields = std::tuple{
    Fields::Number{0, &IdCountersRecord::objects},      Fields::Number{4, &IdCountersRecord::nodes},
    Fields::Number{8, &IdCountersRecord::observations}, Fields::Number{12, &IdCountersRecord::systems},
    Fields::Number{16, &IdCountersRecord::stations},
};

const auto kNumberCounterFields = std::tuple{
    Fields::Number{0, &NumberCountersRecord::streamers},
    Fields::Number{4, &NumberCountersRecord::gunArrays},
    Fields::Number{8, &NumberCountersRecord::towedBuoys},
};

const auto kSatelliteFields = std::tuple{
    Fields::Number{0, &SatelliteRecord::constellation},
    Fields::Number{4, &SatelliteRecord::number},
};

}  // namespace

RecordHead RecordHead::Read(std::span<const std::uint8_t> b) { return Fields::Read<RecordHead>(b, kHeadFields); }
void RecordHead::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kHeadFields); }
std::int32_t RecordHead::ReadFirst(std::span<const std::uint8_t> b)
{
    return le::Get<std::int32_t>(b, kHeadFirst.offset);
}
UtcToGpsRecord UtcToGpsRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<UtcToGpsRecord>(b, kUtcToGpsFields);
}
void UtcToGpsRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kUtcToGpsFields); }
SettingsTextRecord SettingsTextRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SettingsTextRecord>(b, kSettingsTextFields);
}
void SettingsTextRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSettingsTextFields); }
SummaryRecord SummaryRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SummaryRecord>(b, kSummaryFields);
}
void SummaryRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSummaryFields); }
GnssHeightRecord GnssHeightRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<GnssHeightRecord>(b, kGnssHeightFields);
}
void GnssHeightRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kGnssHeightFields); }

MagneticVariationGrid MagneticVariationGrid::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<MagneticVariationGrid>(b, kVariationGridFields);
}
void MagneticVariationGrid::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kVariationGridFields); }
MagneticVariationRecord MagneticVariationRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<MagneticVariationRecord>(b, kVariationFields);
}
void MagneticVariationRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kVariationFields); }
InstrumentCorrectionRecord InstrumentCorrectionRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<InstrumentCorrectionRecord>(b, kCorrectionFields);
}
void InstrumentCorrectionRecord::WriteTo(std::span<std::uint8_t> b) const
{
    Fields::Write(*this, b, kCorrectionFields);
}
ObservationLinksRecord ObservationLinksRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<ObservationLinksRecord>(b, kLinksFields);
}
void ObservationLinksRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kLinksFields); }
IdCountersRecord IdCountersRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<IdCountersRecord>(b, kIdCounterFields);
}
void IdCountersRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kIdCounterFields); }
NumberCountersRecord NumberCountersRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<NumberCountersRecord>(b, kNumberCounterFields);
}
void NumberCountersRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kNumberCounterFields); }
SatelliteRecord SatelliteRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SatelliteRecord>(b, kSatelliteFields);
}
void SatelliteRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSatelliteFields); }

}  // namespace Zel::Codecs
