#include "database/codecs/SystemBlockRecords.h"

#include "database/codecs/FieldTable.h"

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

}  // namespace Zel::Codecs
