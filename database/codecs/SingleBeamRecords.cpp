#include "database/codecs/SingleBeamRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using T = TransducerRecord;
const auto kTransducerFields = std::tuple{
    Fields::Number{0, &T::created},
    Fields::Number{4, &T::objectId},
    Fields::Number{8, &T::channel},
    Fields::Number{12, &T::nodeId},
    Fields::Number{16, &T::usedVelocity},
    Fields::Number{20, &T::calibratedVelocity},
    Fields::Number{24, &T::unit},
    Fields::Number{28, &T::draftCorrection},
    Fields::Text{32, T::kNameCapacity, &T::name},
    Fields::Text{64, T::kSlotCapacity, &T::slot},
    Fields::Number{76, &T::roll},
    Fields::Number{80, &T::pitch},
    Fields::Number{84, &T::footprintBelow},
    Fields::Number{88, &T::footprintBelowCopy},
    Fields::Number{92, &T::heaveCompensated},
    Fields::Number{96, &T::beamWidth},
    Fields::Number{100, &T::footprintException},
    Fields::Number{188, &T::manualDraft},
    Fields::Number{192, &T::reprocessing},
};

using C = RawCalibrationRecord;
const auto kCalibrationFields = std::tuple{
    Fields::Number{4, &C::objectId},
    Fields::Number{8, &C::channel},
    Fields::Number{12, &C::factor},
};

using A = AdcpRecord;
const auto kAdcpFields = std::tuple{
    Fields::Number{4, &A::systemId},  Fields::Number{8, &A::objectId}, Fields::Number{12, &A::nodeId},
    Fields::Number{16, &A::heading},  Fields::Number{20, &A::pitch},   Fields::Number{24, &A::roll},
    Fields::Number{28, &A::maxCells}, Fields::Number{32, &A::cleared},
};

}  // namespace

T T::Read(std::span<const std::uint8_t> b) { return Fields::Read<T>(b, kTransducerFields); }
void T::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTransducerFields); }
C C::Read(std::span<const std::uint8_t> b) { return Fields::Read<C>(b, kCalibrationFields); }
void C::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kCalibrationFields); }
A A::Read(std::span<const std::uint8_t> b) { return Fields::Read<A>(b, kAdcpFields); }
void A::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdcpFields); }

}  // namespace Zel::Codecs
