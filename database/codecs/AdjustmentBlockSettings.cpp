#include "database/codecs/AdjustmentBlockSettings.h"

#include "foundation/bytes/FieldTable.h"

namespace Zel::Codecs {

namespace {

using ABS = AdjustmentBlockSettings;
const auto kAdjustmentBlockSettingsFields = std::tuple{
    Fields::PaddedText{0, 260, &ABS::name},
    Fields::PaddedText{260, 81, &ABS::text},
    Fields::Array{341, &ABS::numbers},
};
const auto kOldAdjustmentBlockSettingsFields = std::tuple{
    Fields::Text{0, 259, &ABS::name},
    Fields::Text{260, 16, &ABS::text},
    Fields::Array{277, &ABS::numbers},
};

}  // namespace

ABS ABS::Read(std::span<const std::uint8_t> b) { return Fields::Read<ABS>(b, kAdjustmentBlockSettingsFields); }
ABS ABS::ReadOld(std::span<const std::uint8_t> b) { return Fields::Read<ABS>(b, kOldAdjustmentBlockSettingsFields); }
void ABS::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdjustmentBlockSettingsFields); }

}  // namespace Zel::Codecs
