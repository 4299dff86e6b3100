#pragma once
// The rules of the driver-specific parameters page, without widgets: the
// presets of a driver, the preset the rows match, and the settings kept as
// key/value sub-blocks (256) of the system's item.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CGridRowContainer;
class CItemData;

namespace Zel::SystemEditors {

struct DriverPreset {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;  // row ID, value text
    bool operator==(const DriverPreset&) const = default;
};

// Reads the presets text ("Presets" with "Preset Name" and "ID Name Value"):
// presets without a name and pairs with an empty name or value are skipped.
// `error` receives the parser's message when the text is not well formed.
std::vector<DriverPreset> ReadDriverPresets(const std::string& text, std::string* error = nullptr);

// The position of the first preset whose every pair names a row holding that
// value text exactly; the last preset when none matches; -1 without presets.
int SelectMatchingPreset(const std::vector<DriverPreset>& presets, const CGridRowContainer& rows);
// Sets the rows named by the preset's pairs.
void ApplyPreset(const DriverPreset& preset, CGridRowContainer& rows);

// Sets the rows from the item's blocks 256 of that system, in block order.
void ApplyStoredSettings(const CItemData& item, std::int32_t systemId, CGridRowContainer& rows);
// Replaces every block 256 of the item by one per row (hidden rows too), in
// row order; keys and values are cut to 59 bytes on a character boundary.
void StoreSettings(const CGridRowContainer& rows, std::int32_t systemId, std::int32_t driverId, CItemData& item);

}  // namespace Zel::SystemEditors
