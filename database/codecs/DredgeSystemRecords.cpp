#include "database/codecs/DredgeSystemRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using M = DredgeMainRecord;
const auto kMainFields = std::tuple{
    Fields::Number{0, &M::systemId},
    Fields::Number{4, &M::created},
    Fields::Number{8, &M::headNode},
    Fields::Number{12, &M::head2Node},
    Fields::Number{16, &M::type},
    Fields::Number{20, &M::spudPoleNode},
    Fields::Number{24, &M::densityVelocity},
    Fields::Number{28, &M::tds},
    Fields::Number{32, &M::pmo},
    Fields::Number{36, &M::backfillObservation},
    Fields::Number{40, &M::grabSwitchObservation},
    Fields::Number{44, &M::bays},
    Fields::Number{48, &M::statusSource},
    Fields::Number{52, &M::triggers},
    Fields::Array{56, &M::triggerWords},
    Fields::Number{216, &M::headHeading},
    Fields::Number{220, &M::headPitch},
    Fields::Number{224, &M::headRoll},
    Fields::Number{228, &M::cleared},
    Fields::Number{232, &M::statusPairs},
    Fields::Array{236, &M::statusValues},
    Fields::Array{272, &M::statusStates},
    Fields::Number{308, &M::backfillArea},
    Fields::Number{312, &M::currentVelocityObservation},
    Fields::Number{316, &M::currentDirectionObservation},
};

using B = DredgeBayRecord;
const auto kBayFields = std::tuple{
    Fields::Number{4, &B::number},       Fields::Number{8, &B::systemId},   Fields::Number{12, &B::centreNode},
    Fields::Number{16, &B::volume},      Fields::Number{24, &B::length},    Fields::Number{32, &B::width},
    Fields::Number{40, &B::spareLength}, Fields::Number{48, &B::dumpShape}, Fields::Number{52, &B::switchObservation},
};

using P = DredgeProductionRecord;
const auto kProductionFields = std::tuple{
    Fields::Number{4, &P::systemId},       Fields::Number{8, &P::density1},        Fields::Number{12, &P::velocity1},
    Fields::Number{16, &P::pipeDiameter1}, Fields::Number{24, &P::pmoValve1},      Fields::Number{152, &P::density2},
    Fields::Number{156, &P::velocity2},    Fields::Number{160, &P::pipeDiameter2}, Fields::Number{168, &P::pmoValve2},
};

using G = DredgeGaussianRecord;
const auto kGaussianFields = std::tuple{
    Fields::Number{0, &G::created},
    Fields::Number{4, &G::systemId},
    Fields::Array{8, &G::observations},
    Fields::Number{36, &G::cellSize},
};

using T = DredgeTdsRecord;
const auto kTdsFields = std::tuple{
    Fields::Number{4, &T::systemId},
    Fields::Number{8, &T::objectId},
    Fields::Number{12, &T::mode},
    Fields::Number{16, &T::tdsObservation},
    Fields::Number{20, &T::volumeMode},
    Fields::Number{24, &T::displacementMode},
    Fields::Number{28, &T::volumeObservation},
    Fields::Number{32, &T::loadObservation},
    Fields::Number{36, &T::displacementObservation},
    Fields::Number{40, &T::levelSensors},
    Fields::Array{44, &T::levelObservations},
    Fields::Number{92, &T::draftSensors},
    Fields::Array{96, &T::draftObservations},
};

}  // namespace

M M::Read(std::span<const std::uint8_t> b) { return Fields::Read<M>(b, kMainFields); }
void M::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kMainFields); }
B B::Read(std::span<const std::uint8_t> b) { return Fields::Read<B>(b, kBayFields); }
void B::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kBayFields); }
P P::Read(std::span<const std::uint8_t> b) { return Fields::Read<P>(b, kProductionFields); }
void P::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kProductionFields); }
G G::Read(std::span<const std::uint8_t> b) { return Fields::Read<G>(b, kGaussianFields); }
void G::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kGaussianFields); }
T T::Read(std::span<const std::uint8_t> b) { return Fields::Read<T>(b, kTdsFields); }
void T::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTdsFields); }

}  // namespace Zel::Codecs
