#include "database/codecs/AdjustmentRecords.h"

#include "database/codecs/FieldTable.h"

namespace Zel::Codecs {

namespace {

using AdjSettings = AdjustmentSettingsRecord;
const auto kAdjustmentSettingsFields = std::tuple{
    Fields::Text{0, AdjSettings::kNameCapacity, &AdjSettings::name},
    Fields::Number{52, &AdjSettings::id},
    Fields::Number{56, &AdjSettings::referenceId},
    Fields::Number{60, &AdjSettings::mode},
    Fields::Number{64, &AdjSettings::contentFlags},
    Fields::Number{68, &AdjSettings::flags},
    Fields::Number{72, &AdjSettings::count72},
    Fields::Number{76, &AdjSettings::value76},
    Fields::Number{80, &AdjSettings::value80},
    Fields::Number{84, &AdjSettings::value84},
    Fields::Number{88, &AdjSettings::minimumLimit},
    Fields::Number{92, &AdjSettings::value92},
    Fields::Number{96, &AdjSettings::count96},
    Fields::Number{129, &AdjSettings::unitsFlag},
    Fields::Number{130, &AdjSettings::unit},
    Fields::Number{131, &AdjSettings::kind},
    Fields::Number{136, &AdjSettings::value136},
    Fields::Array{144, &AdjSettings::position},
    Fields::Number{168, &AdjSettings::referenceNode},
};

using AdjEntry = AdjustmentEntryRecord;
const auto kAdjustmentEntryOldFields = std::tuple{
    Fields::Number{0, &AdjEntry::mode},
    Fields::Number{4, &AdjEntry::flags},
    Fields::Number{8, &AdjEntry::factor8},
    Fields::Number{12, &AdjEntry::factor12},
    Fields::Array{16, &AdjEntry::bytes16},
    Fields::Number{24, &AdjEntry::weighting},
    Fields::Number{28, &AdjEntry::aprioriSd},
    Fields::Number{32, &AdjEntry::observation},
    Fields::Number{44, &AdjEntry::limit},
};
const auto kAdjustmentEntryFields = std::tuple_cat(kAdjustmentEntryOldFields, std::tuple{
    Fields::Array{36, &AdjEntry::nodes},
    Fields::Number{48, &AdjEntry::limit2},
    Fields::Number{76, &AdjEntry::value76},
});

}  // namespace

AdjSettings AdjSettings::Read(std::span<const std::uint8_t> b) { return Fields::Read<AdjSettings>(b, kAdjustmentSettingsFields); }
void AdjSettings::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdjustmentSettingsFields); }

AdjEntry AdjEntry::Read(std::span<const std::uint8_t> b) { return Fields::Read<AdjEntry>(b, kAdjustmentEntryFields); }
void AdjEntry::WriteTo(std::span<std::uint8_t> b) const { Fields::Write(*this, b, kAdjustmentEntryFields); }
void AdjEntry::ReadOld(std::span<const std::uint8_t> b, AdjEntry& into)
{
    Fields::ReadInto(b, into, kAdjustmentEntryOldFields);
}

}  // namespace Zel::Codecs
