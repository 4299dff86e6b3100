#include "database/codecs/TemplateRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using H = RecordHead;
const Fields::Number kHeadFirst{0, &H::first};
const auto kHeadFields = std::tuple{
    kHeadFirst,
    Fields::Number{4, &H::second},
};

using U = UtcToGpsRecord;
const auto kUtcToGpsFields = std::tuple{
    Fields::Number{0, &U::gpsMinusUtc},
};

using W = SettingsTextRecord;
const auto kSettingsTextFields = std::tuple{
    Fields::Number{0, &W::blobObjectId},
};

using S = SummaryRecord;
const auto kSummaryFields = std::tuple{
    Fields::Number{0, &S::objectCount},       Fields::Number{4, &S::relayCount},
    Fields::Number{8, &S::networkNodeCount},  Fields::Number{12, &S::datumCount},
    Fields::Number{16, &S::offsetConvention}, Fields::Number{24, &S::angleUnit},
};

using G = GnssHeightRecord;
const auto kGnssHeightFields = std::tuple{
    Fields::Number{4, &G::objectId},
    Fields::Number{8, &G::nodeId},
    Fields::Number{12, &G::systemId},
    Fields::Number{16, &G::antennaHeight},
    Fields::Text{24, G::kNodeNameCapacity, &G::nodeName},
    Fields::Text{82, G::kSourceCapacity, &G::source},
};

using MG = MagneticVariationGrid;
const auto kVariationGridFields = std::tuple{
    Fields::Array{0, &MG::date},
    Fields::Number{12, &MG::pointCount},
    Fields::Number{16, &MG::coordinateKind},
    Fields::Text{20, MG::kSourceCapacity, &MG::source},
};

using M = MagneticVariationRecord;
const auto kVariationFields = std::tuple{
    Fields::Number{0, &M::point},          Fields::Angle{8, &M::latitude},   Fields::Angle{24, &M::longitude},
    Fields::Number{40, &M::easting},       Fields::Number{48, &M::northing}, Fields::Number{56, &M::variation},
    Fields::Number{60, &M::secularChange},
};

using I = InstrumentCorrectionRecord;
const auto kCorrectionFields = std::tuple{
    Fields::Number{4, &I::node},
    Fields::Number{8, &I::systemId},
    Fields::Number{16, &I::correction},
    Fields::Text{24, I::kDescriptionCapacity, &I::description},
};

using L = ObservationLinksRecord;
const auto kLinksFields = std::tuple{
    Fields::Number{0, &L::systemId},
    Fields::Array{4, &L::observations},
};

using IC = IdCountersRecord;
const auto kIdCounterFields = std::tuple{
    Fields::Number{0, &IC::objects},  Fields::Number{4, &IC::nodes},     Fields::Number{8, &IC::observations},
    Fields::Number{12, &IC::systems}, Fields::Number{16, &IC::stations},
};

using NC = NumberCountersRecord;
const auto kNumberCounterFields = std::tuple{
    Fields::Number{0, &NC::streamers},
    Fields::Number{4, &NC::gunArrays},
    Fields::Number{8, &NC::towedBuoys},
};

using SR = SatelliteRecord;
const auto kSatelliteFields = std::tuple{
    Fields::Number{0, &SR::constellation},
    Fields::Number{4, &SR::number},
};

}  // namespace

H H::Read(std::span<const std::uint8_t> b) { return Fields::Read<H>(b, kHeadFields); }
void H::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kHeadFields); }
std::int32_t H::ReadFirst(std::span<const std::uint8_t> b) { return le::Get<std::int32_t>(b, kHeadFirst.offset); }
U U::Read(std::span<const std::uint8_t> b) { return Fields::Read<U>(b, kUtcToGpsFields); }
void U::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kUtcToGpsFields); }
W W::Read(std::span<const std::uint8_t> b) { return Fields::Read<W>(b, kSettingsTextFields); }
void W::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSettingsTextFields); }
S S::Read(std::span<const std::uint8_t> b) { return Fields::Read<S>(b, kSummaryFields); }
void S::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSummaryFields); }
G G::Read(std::span<const std::uint8_t> b) { return Fields::Read<G>(b, kGnssHeightFields); }
void G::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kGnssHeightFields); }

MG MG::Read(std::span<const std::uint8_t> b) { return Fields::Read<MG>(b, kVariationGridFields); }
void MG::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kVariationGridFields); }
M M::Read(std::span<const std::uint8_t> b) { return Fields::Read<M>(b, kVariationFields); }
void M::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kVariationFields); }
I I::Read(std::span<const std::uint8_t> b) { return Fields::Read<I>(b, kCorrectionFields); }
void I::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kCorrectionFields); }
L L::Read(std::span<const std::uint8_t> b) { return Fields::Read<L>(b, kLinksFields); }
void L::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kLinksFields); }
IC IC::Read(std::span<const std::uint8_t> b) { return Fields::Read<IC>(b, kIdCounterFields); }
void IC::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kIdCounterFields); }
NC NC::Read(std::span<const std::uint8_t> b) { return Fields::Read<NC>(b, kNumberCounterFields); }
void NC::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kNumberCounterFields); }
SR SR::Read(std::span<const std::uint8_t> b) { return Fields::Read<SR>(b, kSatelliteFields); }
void SR::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSatelliteFields); }

}  // namespace Zel::Codecs
