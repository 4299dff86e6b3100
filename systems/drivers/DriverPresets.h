#pragma once
// The named presets a driver declares in the catalogue (driver_specific_presets):
// "Presets" holding "Preset Name" elements, each holding "ID Name Value" pairs
// that set the driver's setting rows.
#include <string>
#include <utility>
#include <vector>

struct DriverPreset {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;  // row ID, value text
    bool operator==(const DriverPreset&) const = default;
};

// Reads the presets text: presets without a name and pairs with an empty name
// or value are skipped; file order is kept. `error` receives the parser's
// message when the text is not well formed (and nothing is read).
std::vector<DriverPreset> ReadDriverPresets(const std::string& text, std::string* error = nullptr);
