#include "database/codecs/SystemBlockRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using P = SystemPresenceRecord;
const auto kPresenceFields = std::tuple{
    Fields::Number{0, &P::systemId},
};

using E = EventingRecord;
const auto kEventingFields = std::tuple{
    Fields::Number{0, &E::created},
    Fields::Number{4, &E::systemId},
};

using R = RawDataRecord;
const auto kRawDataFields = std::tuple{
    Fields::Number{0, &R::created},
    Fields::Number{4, &R::systemId},
};

using A = ArpaRecord;
const auto kArpaFields = std::tuple{
    Fields::Number{0, &A::systemId},
    Fields::Number{4, &A::objectId},
    Fields::Number{8, &A::nodeId},
    Fields::Number{16, &A::orientation},
};

using C = ClosureRecord;
const auto kClosureFields = std::tuple{
    Fields::Number{0, &C::systemId},
    Fields::Array{4, &C::ports},
};

using D = DeviceControlRecord;
const auto kDeviceControlFields = std::tuple{
    Fields::Number{0, &D::word0},
    Fields::Number{4, &D::systemId},
    Fields::Number{8, &D::controlled},
};

using SD = SystemDescriptionRecord;
const auto kDescriptionFields = std::tuple{
    Fields::Number{0, &SD::systemId},
    Fields::Chars{4, SD::kDescriptionSize, &SD::description},
};

using OC = OpticalCorrectionsRecord;
const auto kOpticalFields = std::tuple{
    Fields::Number{0, &OC::systemId},
    Fields::Array{4, &OC::corrections},
};

using RC = ReflectorCorrectionRecord;
const auto kReflectorFields = std::tuple{
    Fields::Number{0, &RC::systemId},
    Fields::Number{4, &RC::node},
    Fields::Number{8, &RC::length},
    Fields::Number{12, &RC::height},
};

}  // namespace

P P::Read(std::span<const std::uint8_t> b) { return Fields::Read<P>(b, kPresenceFields); }
void P::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kPresenceFields); }
E E::Read(std::span<const std::uint8_t> b) { return Fields::Read<E>(b, kEventingFields); }
void E::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kEventingFields); }
R R::Read(std::span<const std::uint8_t> b) { return Fields::Read<R>(b, kRawDataFields); }
void R::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kRawDataFields); }
A A::Read(std::span<const std::uint8_t> b) { return Fields::Read<A>(b, kArpaFields); }
void A::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kArpaFields); }
C C::Read(std::span<const std::uint8_t> b) { return Fields::Read<C>(b, kClosureFields); }
void C::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kClosureFields); }
D D::Read(std::span<const std::uint8_t> b) { return Fields::Read<D>(b, kDeviceControlFields); }
void D::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDeviceControlFields); }
SD SD::Read(std::span<const std::uint8_t> b) { return Fields::Read<SD>(b, kDescriptionFields); }
void SD::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kDescriptionFields); }
OC OC::Read(std::span<const std::uint8_t> b) { return Fields::Read<OC>(b, kOpticalFields); }
void OC::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kOpticalFields); }
RC RC::Read(std::span<const std::uint8_t> b) { return Fields::Read<RC>(b, kReflectorFields); }
void RC::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kReflectorFields); }

}  // namespace Zel::Codecs
