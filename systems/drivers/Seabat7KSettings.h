#pragma once
// The SeaBat 7k settings of a system: the ten driver-specific keys read and
// written through the settings store, and the choice lists the settings page
// shows (device, processing tool and option, packets), free of widgets.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "systems/drivers/Seabat7K.h"

class CItemData;
class DriverSpecificSettingsStore;

namespace Zel::Drivers {

struct Seabat7KState {
    std::string device;
    std::string tool = kSeabatNone;
    std::string option = kSeabatNone;
    std::string minWindow = "0";
    std::string maxWindow = "0";
    std::string bathyPacket = kSeabatNone;
    std::string snippetPacket = kSeabatNone;
    std::string waterColumnPacket = kSeabatNone;
    bool manual = false;
    bool synchronise = false;
};

class Seabat7KSettingsAdapter {
public:
    // Drops every key of the store that is not one of the ten.
    Seabat7KSettingsAdapter(DriverSpecificSettingsStore& store, ISeabat7KDriverSettings& settings);
    // The full form (nine keys) or the older form (four keys); false when neither is stored.
    bool Load(Seabat7KState& state) const;
    // Sets the ten keys and writes the store into the item.
    void Save(const Seabat7KState& state);

private:
    DriverSpecificSettingsStore& m_store;
    ISeabat7KDriverSettings& m_settings;
};

// A choice list: display texts, the selected entry, enabled.
struct Seabat7KList {
    std::vector<std::string> texts;
    int selected = -1;
    bool enabled = true;
};

// What the page shows after a refresh.
struct Seabat7KView {
    Seabat7KList devices, tools, options, waterColumn, snippets;  // automatic mode
    Seabat7KList manualBathy, manualWaterColumn, manualSnippets;  // manual mode
    bool optionsShown = false;
    std::string error;  // "An error occurred: ..." when a lookup failed
};

// The page's state over the catalogue; `settingsRead`: the item held settings.
class Seabat7KPageModel {
public:
    Seabat7KPageModel(ISeabat7KDriverSettings& settings, Seabat7KState state, bool settingsRead);
    Seabat7KView Refresh();
    Seabat7KState& State() { return m_state; }
    // A display name chosen in a packet list: the state takes its id.
    void ChoosePacket(std::int32_t category, const std::string& displayName);

private:
    ISeabat7KDriverSettings& m_settings;
    Seabat7KState m_state;
    bool m_settingsRead;
};

// The construction errors of the settings page, as the user reads them.
std::string Seabat7KReadError(const std::string& what);
std::string Seabat7KConstructionError(const std::string& what);

inline constexpr const char* kSeabat7KFile = "DrvSeabat7K.xml";

}  // namespace Zel::Drivers
