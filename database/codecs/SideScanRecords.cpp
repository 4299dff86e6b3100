#include "database/codecs/SideScanRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const auto kGeneralFields = std::tuple{
    Fields::Number{0, &SideScanRecord::systemId},       Fields::Number{4, &SideScanRecord::objectId},
    Fields::Number{8, &SideScanRecord::velocitySource}, Fields::Number{12, &SideScanRecord::velocity},
    Fields::Number{16, &SideScanRecord::manufacturer},  Fields::Number{20, &SideScanRecord::model},
    Fields::Number{24, &SideScanRecord::sidescanType},  Fields::Number{28, &SideScanRecord::multibeam},
    Fields::Number{32, &SideScanRecord::channels},      Fields::Number{36, &SideScanRecord::maxBeams},
};

const auto kSideScanChannelFields = std::tuple{
    Fields::Number{0, &SideScanChannelRecord::node},
    Fields::Number{4, &SideScanChannelRecord::systemId},
    Fields::Number{8, &SideScanChannelRecord::index},
    Fields::Number{12, &SideScanChannelRecord::slot},
    Fields::Number{16, &SideScanChannelRecord::heading},
    Fields::Number{20, &SideScanChannelRecord::roll},
    Fields::Number{24, &SideScanChannelRecord::pitch},
    Fields::Number{28, &SideScanChannelRecord::orientation},
    Fields::Number{32, &SideScanChannelRecord::beams},
    Fields::Number{36, &SideScanChannelRecord::frequency},
    Fields::Number{40, &SideScanChannelRecord::horizontalBeam},
    Fields::Number{44, &SideScanChannelRecord::verticalBeam},
    Fields::Number{48, &SideScanChannelRecord::tilt},
};

}  // namespace

SideScanRecord SideScanRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SideScanRecord>(b, kGeneralFields);
}
void SideScanRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kGeneralFields); }
SideScanChannelRecord SideScanChannelRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<SideScanChannelRecord>(b, kSideScanChannelFields);
}
void SideScanChannelRecord::WriteTo(std::span<std::uint8_t> b) const
{
    Fields::Write(*this, b, kSideScanChannelFields);
}

}  // namespace Zel::Codecs
