#include "database/codecs/MotionRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using M = MotionSensorRecord;
const auto kMotionFields = std::tuple{
    Fields::Number{0, &M::created},
    Fields::Number{4, &M::objectId},
    Fields::Number{8, &M::number},
    Fields::Number{12, &M::nodeId},
    Fields::Number{16, &M::pitchConvention},
    Fields::Number{20, &M::rollConvention},
    Fields::Number{24, &M::heaveSign},
    Fields::Number{28, &M::rotationSequence},
    Fields::Number{32, &M::rotationUnit},
    Fields::Number{36, &M::heaveUnit},
    Fields::Number{40, &M::rotationFactor},
    Fields::Number{48, &M::heaveFactor},
    Fields::Number{56, &M::heaveFilterLength},
    Fields::Number{60, &M::heaveDelay},
    Fields::Number{64, &M::qualityRollPitch},
    Fields::Number{68, &M::qualityHeave},
    Fields::Text{72, M::kSystemNameCapacity, &M::systemName},
    Fields::Text{94, M::kSlotCapacity, &M::slot},
    Fields::Text{105, M::kDescriptionCapacity, &M::description},
    Fields::Number{180, &M::sdRollPitchCopy},
    Fields::Number{184, &M::sdRollPitch},
    Fields::Number{188, &M::sdHeaveFixed},
    Fields::Number{192, &M::sdHeaveVariable},
    Fields::Number{196, &M::pitchOffset},
    Fields::Number{200, &M::rollOffset},
    Fields::Number{204, &M::heaveOffset},
    Fields::Number{208, &M::sdPitchOffset},
    Fields::Number{212, &M::sdRollOffset},
    Fields::Number{216, &M::sdHeaveOffset},
    Fields::Number{220, &M::headingOffset},
};

}  // namespace

M M::Read(std::span<const std::uint8_t> b) { return Fields::Read<M>(b, kMotionFields); }
void M::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kMotionFields); }

}  // namespace Zel::Codecs
