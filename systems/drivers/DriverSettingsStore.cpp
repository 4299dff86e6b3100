#include "systems/drivers/DriverSettingsStore.h"

#include "database/file/LittleEndian.h"
#include "database/items/ItemData.h"
#include "foundation/charset/Charset.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kKeyOffset = 8;
constexpr std::size_t kValueOffset = 68;
constexpr std::size_t kTextField = 60;

// At most 59 characters, never cut inside a UTF-8 sequence.
std::string Cut(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (count == DriverSpecificSettingsStore::kMaximumLength)
            return text.substr(0, i);
        ++count;
    }
    return text;
}

std::string ReadText(const std::uint8_t* block, std::size_t offset)
{
    const char* text = reinterpret_cast<const char*>(block + offset);
    return AnsiToUtf8(std::string(text, strnlen(text, kTextField)));
}

void WriteText(std::span<std::uint8_t> block, std::size_t offset, const std::string& utf8)
{
    std::string legacy = Utf8ToAnsi(utf8);
    legacy.resize(std::min(legacy.size(), kTextField - 1));
    std::memcpy(block.data() + offset, legacy.data(), legacy.size());
}

}  // namespace

DriverSpecificSettingsStore::DriverSpecificSettingsStore(CItemData& item) : m_item(item)
{
    Load();
}

void DriverSpecificSettingsStore::Load()
{
    m_settings.clear();
    const std::int32_t systemId = m_item.Record().sys.SystemId();
    for (int n = 1;; ++n) {
        const std::uint8_t* block = m_item.GetBlock(recDriverSetting, n);
        if (!block)
            break;
        const sP2Block* entry = GetItemRecordBlockEntry(m_item.Record(), recDriverSetting, n);
        if (entry && entry->length < kBlockSize)
            continue;  // too short to hold a setting
        const std::int32_t owner = Zel::le::I32(std::span<const std::uint8_t>(block, 4), 0);
        if (owner != systemId)
            continue;
        m_settings[ReadText(block, kKeyOffset)] = ReadText(block, kValueOffset);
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
        std::array<std::uint8_t, kBlockSize> block{};
        Zel::le::Put<std::int32_t>(block, 0, systemId);
        Zel::le::Put<std::int32_t>(block, 4, driverId);
        WriteText(block, kKeyOffset, key);
        WriteText(block, kValueOffset, value);
        m_item.AddBlock(recDriverSetting, block.data(), kBlockSize);
    }
}
