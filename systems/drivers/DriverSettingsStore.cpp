/*
 * Holds the settings of one system in a sorted map between reading them from the item's sub-blocks
 * and writing them back. Edits change only the map; the item keeps its old blocks until Save
 * replaces them. Set and Get shorten the key in the same way, so a key that is too long still
 * finds the value stored under it.
 */
#include "systems/drivers/DriverSettingsStore.h"

#include "database/codecs/DriverSettingRecord.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/items/ItemData.h"
#include "foundation/charset/Charset.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// At most 59 characters, never cut inside a UTF-8 sequence.
std::string Cut(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) are not counted, so a cut falls only in front of a
        // character's first byte: 60 two-byte characters give back the first 118 bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (count == DriverSpecificSettingsStore::kMaximumLength)
            return text.substr(0, i);
        ++count;
    }
    return text;
}

}  // namespace

DriverSpecificSettingsStore::DriverSpecificSettingsStore(CItemData& item) : m_item(item) { Load(); }

void DriverSpecificSettingsStore::Load()
{
    m_settings.clear();
    const std::int32_t systemId = m_item.Record().sys.SystemId();
    // Block numbers start at 1, and the first number without a block ends the loop.
    for (int n = 1;; ++n) {
        const std::uint8_t* block = m_item.GetBlock(recDriverSetting, n);
        if (!block)
            break;
        const sP2Block* entry = GetItemRecordBlockEntry(m_item.Record(), recDriverSetting, n);
        if (entry && entry->length < kBlockSize)
            continue;  // too short to hold a setting
        const DriverSettingRecord setting = DriverSettingRecord::Read(std::span<const std::uint8_t>(block, kBlockSize));
        if (setting.systemId != systemId)
            continue;
        // When two blocks carry the same key, the later one wins.
        m_settings[setting.key] = setting.value;
    }
}

std::optional<std::string> DriverSpecificSettingsStore::Get(const std::string& key) const
{
    const auto it = m_settings.find(Cut(key));
    if (it == m_settings.end())
        return std::nullopt;
    return it->second;
}

void DriverSpecificSettingsStore::Set(const std::string& key, const std::string& value)
{
    m_settings[Cut(key)] = Cut(value);
}

void DriverSpecificSettingsStore::RetainOnly(const std::set<std::string>& keys)
{
    std::erase_if(m_settings, [&keys](const auto& pair) { return !keys.count(pair.first); });
}

void DriverSpecificSettingsStore::Save()
{
    m_item.DeleteBlocksOfType(recDriverSetting);
    const std::int32_t systemId = m_item.Record().sys.SystemId();
    const std::int32_t driverId = m_item.Record().sys.DriverId();
    for (const auto& [key, value] : m_settings) {
        DriverSettingRecord setting;
        setting.systemId = systemId;
        setting.driverId = driverId;
        setting.key = key;
        setting.value = value;
        const auto block = setting.Bytes();
        m_item.AddBlock(recDriverSetting, block.data(), kBlockSize);
    }
}
