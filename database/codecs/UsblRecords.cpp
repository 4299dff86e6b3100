#include "database/codecs/UsblRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using S = UsblSystemRecord;
const auto kSystemFields = std::tuple{
    Fields::Number{0, &S::objectId},
    Fields::Number{4, &S::number},
    Fields::Number{8, &S::qualityIndicator},
    Fields::Number{12, &S::zSign},
    Fields::Number{16, &S::headingOffsetNegated},
    Fields::Number{20, &S::pitchOffsetNegated},
    Fields::Number{24, &S::rollOffsetNegated},
    Fields::Number{28, &S::delaysApplied},
    Fields::Number{32, &S::velocityCalibrated},
    Fields::Number{36, &S::headingCorrections},
    Fields::Number{40, &S::pitchCorrections},
    Fields::Number{44, &S::rollCorrections},
    Fields::Number{48, &S::referenceNode},
};

using T = UsblTransducerRecord;
const auto kTransducerFields = std::tuple{
    Fields::Number{0, &T::objectId},
    Fields::Number{4, &T::number},
    Fields::Number{8, &T::transducerNode},
    Fields::Number{12, &T::sdKind},
    Fields::Number{16, &T::sdHorizontalOrAngle},
    Fields::Number{20, &T::sdHorizontalCopy},
    Fields::Number{24, &T::sdVerticalOrRange},
    Fields::Number{28, &T::headingOffset},
    Fields::Number{32, &T::pitchOffset},
    Fields::Number{36, &T::rollOffset},
    Fields::Number{40, &T::sdHeadingOffset},
    Fields::Number{44, &T::sdPitchOffset},
    Fields::Number{48, &T::sdRollOffset},
    Fields::Number{52, &T::usedVelocity},
    Fields::Number{56, &T::calibratedVelocity},
    Fields::Number{60, &T::unit},
    Fields::Number{64, &T::turnAroundDelay},
    Fields::Number{68, &T::usblKind},
};

using Q = UsblQualityRecord;
const auto kQualityFields = std::tuple{
    Fields::Number{0, &Q::objectId},
    Fields::Number{4, &Q::number},
    Fields::Text{8, Q::kDescriptionCapacity, &Q::description},
};

using G = UsblTargetRecord;
const auto kTargetFields = std::tuple{
    Fields::Number{0, &G::created},
    Fields::Number{4, &G::objectId},
    Fields::Number{8, &G::number},
    Fields::Number{12, &G::node},
    Fields::Text{16, G::kSlotCapacity, &G::slot1},
    Fields::Text{27, G::kSlotCapacity, &G::slot2},
};

using O = UsblTargetOldRecord;
const auto kTargetOldFields = std::tuple{
    Fields::Number{0, &O::objectId},
    Fields::Number{4, &O::number},
    Fields::Number{8, &O::node},
    Fields::Text{12, O::kSlotCapacity, &O::slot1},
    Fields::Text{23, O::kSlotCapacity, &O::slot2},
};

}  // namespace

S S::Read(std::span<const std::uint8_t> b) { return Fields::Read<S>(b, kSystemFields); }
void S::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kSystemFields); }
T T::Read(std::span<const std::uint8_t> b) { return Fields::Read<T>(b, kTransducerFields); }
void T::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTransducerFields); }
Q Q::Read(std::span<const std::uint8_t> b) { return Fields::Read<Q>(b, kQualityFields); }
void Q::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kQualityFields); }
G G::Read(std::span<const std::uint8_t> b) { return Fields::Read<G>(b, kTargetFields); }
void G::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTargetFields); }
O O::Read(std::span<const std::uint8_t> b) { return Fields::Read<O>(b, kTargetOldFields); }
void O::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTargetOldFields); }

}  // namespace Zel::Codecs
