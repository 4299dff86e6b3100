#include "system-editors/core/DriverSettingsPageRules.h"

#include "controls/core/GridRows.h"
#include "controls/core/SheetFields.h"
#include "database/codecs/DriverSettingRecord.h"
#include "database/items/ItemData.h"

namespace Zel::SystemEditors {

namespace {

constexpr std::int32_t kSetting = 256;
constexpr std::size_t kSettingSize = DriverSettingRecord::kSize;
// The page stores keys and values of at most 59 bytes.
constexpr std::size_t kTextBytes = 59;

}  // namespace

int SelectMatchingPreset(const std::vector<DriverPreset>& presets, const CGridRowContainer& rows)
{
    for (std::size_t i = 0; i < presets.size(); ++i) {
        bool match = true;
        for (const auto& [id, value] : presets[i].values) {
            const ZGridRowBase* row = rows.FindRowById(id);
            if (!row || row->GetValueText() != value) {
                match = false;
                break;
            }
        }
        if (match)
            return static_cast<int>(i);
    }
    return static_cast<int>(presets.size()) - 1;
}

void ApplyPreset(const DriverPreset& preset, CGridRowContainer& rows)
{
    for (const auto& [id, value] : preset.values)
        if (ZGridRowBase* row = rows.FindRowById(id))
            row->SetValueFromText(value);
}

void ApplyStoredSettings(const CItemData& item, std::int32_t systemId, CGridRowContainer& rows)
{
    for (int n = 1;; ++n) {
        const std::uint8_t* block = item.GetBlock(kSetting, n);
        if (!block)
            break;
        const sP2Block* entry = GetItemRecordBlockEntry(item.Record(), kSetting, n);
        if (entry && static_cast<std::size_t>(entry->length) < kSettingSize)
            continue;  // too short to hold a setting
        const DriverSettingRecord setting =
            DriverSettingRecord::Read(std::span<const std::uint8_t>(block, kSettingSize));
        if (setting.systemId != systemId)
            continue;
        if (ZGridRowBase* row = rows.FindRowById(setting.key))
            row->SetValueFromText(setting.value);
    }
}

void StoreSettings(const CGridRowContainer& rows, std::int32_t systemId, std::int32_t driverId, CItemData& item)
{
    item.DeleteBlocksOfType(kSetting);
    for (const auto& row : rows.Rows) {
        DriverSettingRecord setting;
        setting.systemId = systemId;
        setting.driverId = driverId;
        setting.key = Zel::Controls::CutToFieldBytes(row->ID, kTextBytes);
        setting.value = Zel::Controls::CutToFieldBytes(row->GetValueText(), kTextBytes);
        const auto block = setting.Bytes();
        item.AddBlock(kSetting, block.data(), static_cast<std::int32_t>(block.size()));
    }
}

}  // namespace Zel::SystemEditors
