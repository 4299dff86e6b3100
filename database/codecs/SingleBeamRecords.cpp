#include "database/codecs/SingleBeamRecords.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

const auto kTransducerFields = std::tuple{
    Fields::Number{0, &TransducerRecord::created},
    Fields::Number{4, &TransducerRecord::objectId},
    Fields::Number{8, &TransducerRecord::channel},
    Fields::Number{12, &TransducerRecord::nodeId},
    Fields::Number{16, &TransducerRecord::usedVelocity},
    Fields::Number{20, &TransducerRecord::calibratedVelocity},
    Fields::Number{24, &TransducerRecord::unit},
    Fields::Number{28, &TransducerRecord::draftCorrection},
    Fields::Text{32, TransducerRecord::kNameCapacity, &TransducerRecord::name},
    Fields::Text{64, TransducerRecord::kSlotCapacity, &TransducerRecord::slot},
    Fields::Number{76, &TransducerRecord::roll},
    Fields::Number{80, &TransducerRecord::pitch},
    Fields::Number{84, &TransducerRecord::footprintBelow},
    Fields::Number{88, &TransducerRecord::footprintBelowCopy},
    Fields::Number{92, &TransducerRecord::heaveCompensated},
    Fields::Number{96, &TransducerRecord::beamWidth},
    Fields::Number{100, &TransducerRecord::footprintException},
    Fields::Number{188, &TransducerRecord::manualDraft},
    Fields::Number{192, &TransducerRecord::reprocessing},
};

const auto kCalibrationFields = std::tuple{
    Fields::Number{4, &RawCalibrationRecord::objectId},
    Fields::Number{8, &RawCalibrationRecord::channel},
    Fields::Number{12, &RawCalibrationRecord::factor},
};

const auto kAdcpFields = std::tuple{
    Fields::Number{4, &AdcpRecord::systemId},  Fields::Number{8, &AdcpRecord::objectId},
    Fields::Number{12, &AdcpRecord::nodeId},   Fields::Number{16, &AdcpRecord::heading},
    Fields::Number{20, &AdcpRecord::pitch},    Fields::Number{24, &AdcpRecord::roll},
    Fields::Number{28, &AdcpRecord::maxCells}, Fields::Number{32, &AdcpRecord::cleared},
};

}  // namespace

TransducerRecord TransducerRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<TransducerRecord>(b, kTransducerFields);
}
void TransducerRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kTransducerFields); }
RawCalibrationRecord RawCalibrationRecord::Read(std::span<const std::uint8_t> b)
{
    return Fields::Read<RawCalibrationRecord>(b, kCalibrationFields);
}
void RawCalibrationRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kCalibrationFields); }
AdcpRecord AdcpRecord::Read(std::span<const std::uint8_t> b) { return Fields::Read<AdcpRecord>(b, kAdcpFields); }
void AdcpRecord::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdcpFields); }

}  // namespace Zel::Codecs
