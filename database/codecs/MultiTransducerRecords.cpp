#include "database/codecs/MultiTransducerRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using M = MultiTransducerRecord;
const auto kMtxFields = std::tuple{
    Fields::Number{0, &M::created},
    Fields::Number{4, &M::systemId},
    Fields::Number{8, &M::objectId},
    Fields::Number{12, &M::transducers},
    Fields::Text{20, M::kSlotCapacity, &M::slot},
    Fields::Number{32, &M::headingOffset},
    Fields::Number{40, &M::rollOffset},
    Fields::Number{48, &M::pitchOffset},
    Fields::Number{56, &M::pitchStabilised},
    Fields::Number{60, &M::rollStabilised},
    Fields::Number{64, &M::heaveCompensated},
    Fields::Number{68, &M::velocitySource},
    Fields::Number{72, &M::velocity},
    Fields::Number{80, &M::draftCorrection},
    Fields::Number{84, &M::beamWidth},
    Fields::Number{176, &M::bendingMode},
    Fields::Number{180, &M::bendingObservation1},
    Fields::Number{184, &M::bendingObservation2},
    Fields::Number{188, &M::bendingUnit},
};

using P = BendingPointRecord;
const auto kPointFields = std::tuple{
    Fields::Number{0, &P::systemId}, Fields::Number{4, &P::node},        Fields::Number{8, &P::index},
    Fields::Number{12, &P::input},   Fields::Number{16, &P::correction},
};

using N = TransducerNodeRecord;
constexpr Fields::Number kNode{4, &N::node};
const auto kNodeFields = std::tuple{
    Fields::Number{0, &N::systemId},
    kNode,
    Fields::Text{16, N::kSlotCapacity, &N::slot},
};
static_assert(kNode.offset + sizeof(N::node) == N::kNodeEnd);

}  // namespace

M M::Read(std::span<const std::uint8_t> b) { return Fields::Read<M>(b, kMtxFields); }
void M::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kMtxFields); }
P P::Read(std::span<const std::uint8_t> b) { return Fields::Read<P>(b, kPointFields); }
void P::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kPointFields); }
N N::Read(std::span<const std::uint8_t> b) { return Fields::Read<N>(b, kNodeFields); }
void N::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kNodeFields); }
std::int32_t N::ReadNode(std::span<const std::uint8_t> b) { return Fields::Read<N>(b, std::tuple{kNode}).node; }

}  // namespace Zel::Codecs
