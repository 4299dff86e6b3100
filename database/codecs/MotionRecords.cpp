/*
 * Translates a motion sensor's stored block to and from MotionSensorRecord through one table that
 * pairs byte offsets with members. Read and WriteTo both walk that table, so a field has the same
 * place in both directions and a new one needs a single entry. Units are not converted on the way:
 * the numbers pass as the block holds them.
 */
#include "database/codecs/MotionRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

// An entry must start at or after the end of the one before it: the doubles at 40 and 48 take
// eight bytes each, and the 22 bytes of systemName from 72 end at 94, where slot starts. Bytes 178
// and 179, behind description, belong to no entry, nor do those from 224 to kSize.
const auto kMotionFields = std::tuple{
    Fields::Number{0, &MotionSensorRecord::created},
    Fields::Number{4, &MotionSensorRecord::objectId},
    Fields::Number{8, &MotionSensorRecord::number},
    Fields::Number{12, &MotionSensorRecord::nodeId},
    Fields::Number{16, &MotionSensorRecord::pitchConvention},
    Fields::Number{20, &MotionSensorRecord::rollConvention},
    Fields::Number{24, &MotionSensorRecord::heaveSign},
    Fields::Number{28, &MotionSensorRecord::rotationSequence},
    Fields::Number{32, &MotionSensorRecord::rotationUnit},
    Fields::Number{36, &MotionSensorRecord::heaveUnit},
    Fields::Number{40, &MotionSensorRecord::rotationFactor},
    Fields::Number{48, &MotionSensorRecord::heaveFactor},
    Fields::Number{56, &MotionSensorRecord::heaveFilterLength},
    Fields::Number{60, &MotionSensorRecord::heaveDelay},
    Fields::Number{64, &MotionSensorRecord::qualityRollPitch},
    Fields::Number{68, &MotionSensorRecord::qualityHeave},
    Fields::Text{72, MotionSensorRecord::kSystemNameCapacity, &MotionSensorRecord::systemName},
    Fields::Text{94, MotionSensorRecord::kSlotCapacity, &MotionSensorRecord::slot},
    Fields::Text{105, MotionSensorRecord::kDescriptionCapacity, &MotionSensorRecord::description},
    Fields::Number{180, &MotionSensorRecord::sdRollPitchCopy},
    Fields::Number{184, &MotionSensorRecord::sdRollPitch},
    Fields::Number{188, &MotionSensorRecord::sdHeaveFixed},
    Fields::Number{192, &MotionSensorRecord::sdHeaveVariable},
    Fields::Number{196, &MotionSensorRecord::pitchOffset},
    Fields::Number{200, &MotionSensorRecord::rollOffset},
    Fields::Number{204, &MotionSensorRecord::heaveOffset},
    Fields::Number{208, &MotionSensorRecord::sdPitchOffset},
    Fields::Number{212, &MotionSensorRecord::sdRollOffset},
    Fields::Number{216, &MotionSensorRecord::sdHeaveOffset},
    Fields::Number{220, &MotionSensorRecord::headingOffset},
};

}  // namespace

MotionSensorRecord MotionSensorRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<MotionSensorRecord>(b, kMotionFields);
}
// The entries at 180 and 184 are written from their own members, so the caller must set
// sdRollPitchCopy as well as sdRollPitch for the two to agree in the block.
void MotionSensorRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kMotionFields); }

}  // namespace Zel::Codecs
