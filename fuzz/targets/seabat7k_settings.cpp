// The SeaBat 7k settings catalogue ("DrvSeabat7K.xml"): loaded, then every
// question the settings page asks is put to it for each device and tool.
#include "FuzzTarget.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "systems/drivers/Seabat7K.h"

TAMSORA_FUZZ_TARGET(seabat7k_settings)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<Zel::Drivers::Seabat7KXmlReader> reader;
    try {
        reader = std::make_unique<Zel::Drivers::Seabat7KXmlReader>(input);
    } catch (const std::runtime_error&) {
        return 0;
    }
    Zel::Drivers::Seabat7KDriverSettings settings(std::move(reader));
    settings.SetCustomDevice("UNKNOWN");
    try {
        for (const std::string& device : settings.GetDevices()) {
            for (const std::string& tool : settings.GetProcessingTools(device))
                for (const std::string& option : settings.GetToolOptions(device, tool))
                    for (std::int32_t category = 0; category < 4; ++category)
                        settings.GetToolPacketOfCategory(category, tool, option);
            for (std::int32_t category = 0; category < 4; ++category)
                settings.GetPacketDisplayNames(settings.GetPacketsOfCategory(category, device));
        }
        settings.FindCombinations("None", "None", "None");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
