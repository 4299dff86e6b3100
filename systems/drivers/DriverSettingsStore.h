#pragma once
// The driver-specific settings of one system: text key/value pairs kept in
// sub-blocks 256 of the system's item, loaded into an ordered map, edited,
// and written back as a whole.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

class CItemData;

class DriverSpecificSettingsStore {
public:
    static constexpr std::int32_t kBlockSize = 152;
    // Keys and values hold at most this many characters.
    static constexpr std::size_t kMaximumLength = 59;

    // Binds the item (which must outlive the store) and loads its settings.
    explicit DriverSpecificSettingsStore(CItemData& item);

    void Load();
    std::optional<std::string> Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    void RetainOnly(const std::set<std::string>& keys);
    // Replaces every sub-block 256 of the item by the pairs, in key order.
    void Save();

    const std::map<std::string, std::string>& Settings() const { return m_settings; }

private:
    CItemData& m_item;
    std::map<std::string, std::string> m_settings;
};
