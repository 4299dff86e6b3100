/*
 * Carries the SeaBat 7k settings between the store's text keys and a Seabat7KState, and turns such
 * a state into the lists the page displays. The adapter's Load fills the state from one of two
 * stored layouts, and Save writes it back. The page model holds its own copy of the state. Its
 * Refresh asks the catalogue for the lists and corrects the state on the way, from device to tool
 * to option to packets, since later questions use the earlier choices. After a change to the
 * state, Refresh has to run again for the lists to follow.
 */
#include "systems/drivers/Seabat7KSettings.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "systems/drivers/DriverSettingsStore.h"

namespace Zel::Drivers {

namespace {

// SYNC_RECORDING has to stay last: Load's test for the full form leaves out the final entry, so
// that settings without this key still count as complete.
const char* const kKeys[] = {
    "SYSTEM",  "PROCESSING_TOOL", "PROCESSING_TOOL_OPTION", "RAW_BATHY",       "RAW_SNIP",
    "RAW_WCD", "MANUAL",          "MIN_SNIP_WINDOW",        "MAX_SNIP_WINDOW", "SYNC_RECORDING"};

// The store holds "0" where the state holds "None"; StoredPacket is the way back.
std::string PacketOrNone(const std::string& value) { return value == "0" ? kSeabatNone : value; }
std::string StoredPacket(const std::string& id) { return id == kSeabatNone ? "0" : id; }

int IndexOf(const std::vector<std::string>& list, const std::string& text)
{
    const auto it = std::find(list.begin(), list.end(), text);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Selects `text`, or the first entry when none is equal.
Seabat7KList Select(std::vector<std::string> texts, const std::string& text)
{
    // The index is found before `texts` is moved away. With {"A", "B"} and "C" entry 0 is
    // selected; an empty list keeps -1.
    Seabat7KList list;
    list.selected = IndexOf(texts, text);
    if (list.selected < 0 && !texts.empty())
        list.selected = 0;
    list.texts = std::move(texts);
    return list;
}

}  // namespace

// Both references are kept, so the store and the catalogue must outlive the adapter.
Seabat7KSettingsAdapter::Seabat7KSettingsAdapter(DriverSpecificSettingsStore& store, ISeabat7KDriverSettings& settings)
    : m_store(store), m_settings(settings)
{
    m_store.RetainOnly(std::set<std::string>(std::begin(kKeys), std::end(kKeys)));
}

// When the result is false the state is as the caller passed it.
bool Seabat7KSettingsAdapter::Load(Seabat7KState& s) const
{
    auto has = [&](const char* key) { return m_store.Get(key).has_value(); };
    auto get = [&](const char* key) { return m_store.Get(key).value_or(""); };
    // Nine keys are tested. A missing SYNC_RECORDING then reads as "" and gives `synchronise`
    // false.
    if (std::all_of(std::begin(kKeys), std::end(kKeys) - 1, [&](const char* k) { return has(k); })) {
        s.device = get("SYSTEM");
        s.tool = get("PROCESSING_TOOL");
        s.option = get("PROCESSING_TOOL_OPTION");
        s.bathyPacket = PacketOrNone(get("RAW_BATHY"));
        s.snippetPacket = PacketOrNone(get("RAW_SNIP"));
        s.waterColumnPacket = PacketOrNone(get("RAW_WCD"));
        s.manual = get("MANUAL") == "TRUE";
        s.minWindow = get("MIN_SNIP_WINDOW");
        s.maxWindow = get("MAX_SNIP_WINDOW");
        s.synchronise = get("SYNC_RECORDING") == "TRUE";
        return true;
    }
    // The older form has no device, tool or option. The device is left empty, which Refresh later
    // turns into "UNKNOWN" if the model was told that settings were read.
    if (has("RAW_BATHY") && has("RAW_SNIP") && has("MIN_SNIP_WINDOW") && has("MAX_SNIP_WINDOW")) {
        s.device.clear();
        s.bathyPacket = PacketOrNone(get("RAW_BATHY"));
        s.snippetPacket = PacketOrNone(get("RAW_SNIP"));
        // Without this key the water column packet stays what the caller put in the state, "None"
        // by default.
        if (has("RAW_WCD"))
            s.waterColumnPacket = PacketOrNone(get("RAW_WCD"));
        s.minWindow = get("MIN_SNIP_WINDOW");
        s.maxWindow = get("MAX_SNIP_WINDOW");
        // Tool and option are worked out from the three packets. The first match wins; without one
        // both are empty, and Refresh then picks replacements.
        const auto pairs = m_settings.FindCombinations(s.bathyPacket, s.snippetPacket, s.waterColumnPacket);
        s.tool = pairs.empty() ? std::string() : pairs.front().first;
        s.option = pairs.empty() ? std::string() : pairs.front().second;
        s.manual = false;
        s.synchronise = false;
        return true;
    }
    return false;
}

void Seabat7KSettingsAdapter::Save(const Seabat7KState& s)
{
    m_store.Set("SYSTEM", s.device);
    m_store.Set("PROCESSING_TOOL", s.tool);
    m_store.Set("PROCESSING_TOOL_OPTION", s.option);
    m_store.Set("RAW_BATHY", StoredPacket(s.bathyPacket));
    m_store.Set("RAW_SNIP", StoredPacket(s.snippetPacket));
    m_store.Set("RAW_WCD", StoredPacket(s.waterColumnPacket));
    m_store.Set("MANUAL", s.manual ? "TRUE" : "FALSE");
    m_store.Set("MIN_SNIP_WINDOW", s.minWindow);
    m_store.Set("MAX_SNIP_WINDOW", s.maxWindow);
    m_store.Set("SYNC_RECORDING", s.synchronise ? "TRUE" : "FALSE");
    // Has to come after the Set calls, whose values it writes out.
    m_store.Save();
}

Seabat7KPageModel::Seabat7KPageModel(ISeabat7KDriverSettings& settings, Seabat7KState state, bool settingsRead)
    : m_settings(settings), m_state(std::move(state)), m_settingsRead(settingsRead)
{
}

// The id is looked up before the state is touched, so an unknown name throws and changes nothing.
// A category other than bathymetry or snippets sets the water column packet.
void Seabat7KPageModel::ChoosePacket(std::int32_t category, const std::string& displayName)
{
    const std::string id = m_settings.GetPacketId(displayName);
    (category == kBathy     ? m_state.bathyPacket
     : category == kSnippet ? m_state.snippetPacket
                            : m_state.waterColumnPacket) = id;
}

// Each choice is checked and, if need be, replaced before the next list is asked for, so the order
// of the steps matters. The corrections stay in the state after the call.
Seabat7KView Seabat7KPageModel::Refresh()
{
    Seabat7KView view;
    Seabat7KState& s = m_state;
    try {
        // The custom name is set before the device list is fetched. Without stored settings an
        // empty device goes on to become the first one listed.
        if (s.device.empty() && m_settingsRead) {
            s.device = "UNKNOWN";
            m_settings.SetCustomDevice("UNKNOWN");
        }
        const std::vector<std::string> devices = m_settings.GetDevices();
        if (IndexOf(devices, s.device) < 0 && !devices.empty())
            s.device = devices.front();
        view.devices = Select(devices, s.device);

        // `choice` holds an id but the list holds display names, so the comparison is made on
        // names. A packet the device does not offer is reset to "None" in the state itself.
        auto packetList = [&](std::int32_t category, std::string& choice) {
            const std::vector<std::string> names =
                m_settings.GetPacketDisplayNames(m_settings.GetPacketsOfCategory(category, s.device));
            if (IndexOf(names, m_settings.GetPacketDisplayName(choice)) < 0)
                choice = kSeabatNone;
            return Select(names, m_settings.GetPacketDisplayName(choice));
        };
        // Manual mode ends here: the automatic lists stay empty, and tool and option keep their
        // values for a return to automatic mode.
        if (s.manual) {
            view.manualBathy = packetList(kBathy, s.bathyPacket);
            view.manualSnippets = packetList(kSnippet, s.snippetPacket);
            view.manualWaterColumn = packetList(kWaterColumn, s.waterColumnPacket);
            return view;
        }
        const std::vector<std::string> tools = m_settings.GetProcessingTools(s.device);
        if (IndexOf(tools, s.tool) < 0)
            s.tool = kSeabatNone;
        view.tools = Select(tools, s.tool);
        const std::vector<std::string> options = m_settings.GetToolOptions(s.device, s.tool);
        if (IndexOf(options, s.option) < 0 && !options.empty())
            s.option = options.front();
        view.options = Select(options, s.option);
        // A single option leaves nothing to choose, so it is taken silently above and the list is
        // not shown.
        view.optionsShown = options.size() >= 2;

        // Automatic mode has no bathymetry list. The packet follows the tool, or keeps its value
        // if the tool names none.
        if (const auto bathy = m_settings.GetToolPacketOfCategory(kBathy, s.tool, s.option))
            s.bathyPacket = *bathy;
        // A packet the tool requires is forced into the state and shown as one disabled entry.
        // Otherwise the device's packets are offered, enabled only if there are at least two.
        auto viewing = [&](std::int32_t category, std::string& choice) {
            if (const auto required = m_settings.GetToolPacketOfCategory(category, s.tool, s.option)) {
                choice = *required;
                Seabat7KList list;
                list.texts = {m_settings.GetPacketDisplayName(choice)};
                list.selected = 0;
                list.enabled = false;
                return list;
            }
            Seabat7KList list = packetList(category, choice);
            list.enabled = list.texts.size() > 1;
            return list;
        };
        view.snippets = viewing(kSnippet, s.snippetPacket);
        view.waterColumn = viewing(kWaterColumn, s.waterColumnPacket);
    } catch (const std::runtime_error& e) {
        // Lists filled before the failing lookup are still returned beside the message.
        view.error = "An error occurred: \"" + std::string(e.what()) + "\"";
    }
    return view;
}

std::string Seabat7KReadError(const std::string& what)
{
    return "A fatal error occurred while reading the driver specific settings dialog settings file: \"" + what +
           "\". As a result, the driver specific settings cannot be changed";
}

std::string Seabat7KConstructionError(const std::string& what)
{
    return "A fatal error constructing driver specific settings dialog: \"" + what +
           "\". As a result, the driver specific settings cannot be changed";
}

}  // namespace Zel::Drivers
