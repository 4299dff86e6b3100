#include "database/codecs/SideScanRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using G = SideScanRecord;
const auto kGeneralFields = std::tuple{
    Fields::Number{0, &G::systemId},      Fields::Number{4, &G::objectId},      Fields::Number{8, &G::velocitySource},
    Fields::Number{12, &G::velocity},     Fields::Number{16, &G::manufacturer}, Fields::Number{20, &G::model},
    Fields::Number{24, &G::sidescanType}, Fields::Number{28, &G::multibeam},    Fields::Number{32, &G::channels},
    Fields::Number{36, &G::maxBeams},
};

using C = SideScanChannelRecord;
const auto kChannelFields = std::tuple{
    Fields::Number{0, &C::node},       Fields::Number{4, &C::systemId},        Fields::Number{8, &C::index},
    Fields::Number{12, &C::slot},      Fields::Number{16, &C::heading},        Fields::Number{20, &C::roll},
    Fields::Number{24, &C::pitch},     Fields::Number{28, &C::orientation},    Fields::Number{32, &C::beams},
    Fields::Number{36, &C::frequency}, Fields::Number{40, &C::horizontalBeam}, Fields::Number{44, &C::verticalBeam},
    Fields::Number{48, &C::tilt},
};

}  // namespace

G G::Read(std::span<const std::uint8_t> b) { return Fields::Read<G>(b, kGeneralFields); }
void G::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kGeneralFields); }
C C::Read(std::span<const std::uint8_t> b) { return Fields::Read<C>(b, kChannelFields); }
void C::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kChannelFields); }

}  // namespace Zel::Codecs
