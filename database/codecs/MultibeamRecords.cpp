#include "database/codecs/MultibeamRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using M = MultibeamRecord;
const auto kMultibeamFields = std::tuple{
    Fields::Number{0, &M::created},
    Fields::Number{4, &M::systemId},
    Fields::Number{8, &M::maxBeams},
    Fields::Text{16, M::kSlotCapacity, &M::slot},
    Fields::Number{28, &M::setup},
    Fields::Number{32, &M::txNode},
    Fields::Number{36, &M::rxNode},
    Fields::Number{40, &M::txHeading},
    Fields::Number{44, &M::rxHeading},
    Fields::Number{48, &M::txRoll},
    Fields::Number{52, &M::rxRoll},
    Fields::Number{56, &M::txPitch},
    Fields::Number{60, &M::rxPitch},
    Fields::Number{64, &M::pitchStabilised},
    Fields::Number{68, &M::rollStabilised},
    Fields::Number{72, &M::heaveCompensated},
    Fields::Number{76, &M::velocitySource},
    Fields::Number{80, &M::velocity},
    Fields::Number{84, &M::beamAlong},
    Fields::Number{88, &M::beamAcross},
    Fields::Number{92, &M::minSteering},
    Fields::Number{96, &M::rangeObservation},
    Fields::Number{100, &M::headingObservation},
    Fields::Number{104, &M::rollObservation},
    Fields::Number{108, &M::pitchObservation},
    Fields::Number{112, &M::velocityObservation},
    Fields::Number{200, &M::beamCorrection},
    Fields::Number{204, &M::tiltCorrection},
    Fields::Number{208, &M::rangeCorrectionMode},
    Fields::Number{212, &M::manufacturer},
    Fields::Number{216, &M::model},
};

using R = MultibeamRangeRecord;
const auto kRangeFields = std::tuple{
    Fields::Number{0, &R::systemId},
    Fields::Number{16, &R::rangeCorrection},
    Fields::Number{24, &R::scale},
};

}  // namespace

M M::Read(std::span<const std::uint8_t> b) { return Fields::Read<M>(b, kMultibeamFields); }
void M::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kMultibeamFields); }
R R::Read(std::span<const std::uint8_t> b) { return Fields::Read<R>(b, kRangeFields); }
void R::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kRangeFields); }

}  // namespace Zel::Codecs
